// The end of a shop day through the real frame loop: after the scripted
// day the results overlay opens over the shop, its loader's end opens the
// report, the report counts up and draws on the sample pictures, and a
// confirm ends the day: the next morning's counters, the orders one day
// nearer and the shop back in view.
#include <gtest/gtest.h>

#include <algorithm>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/overlay_screen.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "field/field_state.h"
#include "platform/window.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/harness/shop_day.h"

TEST(DayReportWholeGame, TheReportEndsTheDayAndTheShopComesBack) {
    HarnessOptions options;
    options.seed = 20240611;
    ASSERT_TRUE(harnessOpenShopDay(options));
    int32_t ticks = 0;
    while (!shopDayClosed() && ticks < SHOP_DAY_MAX_TICKS) {
        holdButtons(shopDayButtons(ticks), 1);
        ticks++;
    }
    ASSERT_TRUE(shopDayClosed());
    GameState& game = runningGameState();
    game.orders[3] = OrderRecord{1, 0, 2, 4, 0, 2};
    const int32_t date = game.date;
    const int32_t total = game.totalScore + game.dayScore;
    const int32_t boxes = gHeadlessMessageBoxes.total;

    openResultsScreen();
    harnessRunTicks(20);
    ASSERT_EQ(gGameMode, GAME_MODE_OVERLAY);
    EXPECT_EQ(game.totalScore, total) << "the report has opened";
    EXPECT_EQ(gDayReport.profit, game.money - game.dayStartMoney);

    // The player confirms every other tick until the shop is back.
    int32_t reportTicks = 0;
    while (gGameMode == GAME_MODE_OVERLAY && reportTicks < 2000) {
        holdButtons(reportTicks % 2 ? BUTTON_CONFIRM : 0, 1);
        reportTicks++;
    }
    ASSERT_EQ(gGameMode, GAME_MODE_FIELD) << "after " << reportTicks << " ticks";
    EXPECT_GT(reportTicks, 131) << "the report waits for its rank before a confirm ends it";
    EXPECT_EQ(game.date, date + 1);
    EXPECT_EQ(game.dayPhase, 0);
    EXPECT_EQ(game.dayStartMoney, game.money);
    EXPECT_EQ(game.dayScore, 0);
    EXPECT_EQ(game.dayLogCounts[0], 0);
    EXPECT_EQ(game.orders[3].daysLeft, 1);
    EXPECT_EQ(gHeadlessMessageBoxes.total, boxes) << "no file was missing";
    harnessShutdown();
}

namespace {

void nightOfTheFirstWeeksLastDay(GameState& game) {
    game.date = 7;
    game.dayPhase = 3;
    game.money = 12000;
    game.storyFlags[FLAG_SELLERS] = 1;
}

}  // namespace

// The payment board shows the top bar over the report: its gold goes down
// with every step of the payment, and shows what is left once it is made.
TEST(DayReportWholeGame, ThePaymentBoardsMoneyFollowsThePayment) {
    HarnessOptions options;
    options.seed = 20240611;
    ASSERT_TRUE(harnessBootSavedGame(options, nightOfTheFirstWeeksLastDay));
    gShopFloor.shopFloorState = SHOP_FLOOR_OPEN;
    beginShopDay();
    int32_t ticks = 0;
    while (gGameMode != GAME_MODE_OVERLAY && ticks < SHOP_DAY_MAX_TICKS) holdButtons(shopDayButtons(ticks++), 1);
    ASSERT_EQ(gGameMode, GAME_MODE_OVERLAY) << "the night's report opens after its visitors";
    const GameState& game = runningGameState();

    // Confirms reach the board; then the payment runs untouched.
    for (ticks = 0; !gDayReport.paymentDay && ticks < 2000; ++ticks) holdButtons(ticks % 2 ? BUTTON_CONFIRM : 0, 1);
    ASSERT_TRUE(gDayReport.paymentDay);
    const int32_t before = game.money;
    ASSERT_EQ(gHud.moneyShown, before) << "the bar has caught up with the night's takings";
    int32_t steps = 0, apart = 0;
    for (ticks = 0; gDayReport.payEndFrame == 0 && ticks < 2000; ++ticks) {
        int32_t paid = gDayReport.paid;
        harnessRunTicks(1);
        steps += gDayReport.paid != paid;
        apart += gHud.moneyShown != game.money;
    }
    ASSERT_GT(gDayReport.payEndFrame, 0);
    ASSERT_FALSE(gDayReport.paidShort);
    EXPECT_GT(steps, 10) << "the board counts the payment up";
    EXPECT_EQ(apart, 0) << "ticks the bar's gold stood apart from the gold while the board counted";
    EXPECT_EQ(game.money, before - gDayReport.quota);
    EXPECT_EQ(gHud.moneyShown, game.money) << "the bar shows what is left once the week is paid";
    harnessShutdown();
}
