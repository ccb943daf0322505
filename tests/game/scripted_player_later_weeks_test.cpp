// The scripted player past the first two weeks: from the Obsidian Tower's
// start (the campaign's save, on the second payment's day) a player who
// follows the story, looking in at the town's marked places each phase, and
// keeps the shop, her stock growing with her purse. Prints its money by day.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/campaign.h"
#include "tests/harness/scripted_player.h"

namespace {

// 0-based payment days: the second, third and fourth weeks'.
constexpr int32_t SECOND_PAYMENT_DATE = 14;
constexpr int32_t THIRD_PAYMENT_DATE = 21;
constexpr int32_t FOURTH_PAYMENT_DATE = 28;
// What the shop held on the third payment's day while its player bought no
// good dearer than 1,000 gold: about 23,000.
constexpr int32_t THIRD_PAYMENT_DAY_MONEY_BEFORE = 23000;

}  // namespace

// Played to the fourth week's payment, or to the first payment that falls
// short. The third week's 80,000 is not yet earned by her: the run checks
// the second payment and that her third week earns at least half again what
// it did with the first weeks' cheap goods.
TEST(ScriptedPlayer, FromTheTowersStartTheSecondDebtIsPaidAndTheThirdWeeksTradeGrows) {
    ASSERT_TRUE(campaign::bootOnStart(campaign::OBSIDIAN_TOWER_START));
    ASSERT_LE(runningGameState().date, SECOND_PAYMENT_DATE);
    ScriptedPlayerOptions play;
    play.visitMarkedPlaces = true;
    play.lastDate = FOURTH_PAYMENT_DATE;
    const ScriptedPlayerRun run = playScriptedDays(play);
    printScriptedDays(run, "the tower's start toward the fourth payment");
    EXPECT_STREQ(run.failure, "");
    EXPECT_GE(run.paymentsMade, 1) << "the second week's 30,000 paid";
    int32_t thirdDayMoney = 0;
    for (int32_t i = 0; i < run.dayCount; ++i)
        if (run.days[i].date == THIRD_PAYMENT_DATE) thirdDayMoney = run.days[i].money;
    EXPECT_GT(2 * thirdDayMoney, 3 * THIRD_PAYMENT_DAY_MONEY_BEFORE) << "the third week's trade grew with the purse";
    harnessShutdown();
}
