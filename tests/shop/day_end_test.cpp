// The end of day: the quota of every week, the report's points and rank,
// the week's payment and where it leads, and the item choice after a run
// with the day's score it adds. The report and the choice run through
// their own update over the running game, with buttons pressed per tick.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "economy_fixture.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field_state.h"
#include "shop/day_end.h"
#include "shop/item_list.h"
#include "shop/storage.h"

// --- the quota ---------------------------------------------------------------------------

struct QuotaCase {
    // The play mode written into the game before the quota is read; date is the day asked about,
    // and want is the full quota with the divide flag clear.
    int32_t playMode;
    int32_t date;
    // With FLAG_QUOTA_DIVIDED set the loop expects want / 100 in integer division, so 10000
    // becomes 100 and 7000000 becomes 70000.
    int32_t want;
};

// Story play by the week's last day (the payment day), survival by the week.
const QuotaCase QUOTA_CASES[] = {
    {PLAY_MODE_STORY, 0, 10000},         // day 0 pays on day 7
    {PLAY_MODE_STORY, 1, 10000},         {PLAY_MODE_STORY, 7, 10000},
    {PLAY_MODE_STORY, 8, 30000},         {PLAY_MODE_STORY, 14, 30000},
    {PLAY_MODE_STORY, 15, 80000},        {PLAY_MODE_STORY, 21, 80000},
    {PLAY_MODE_STORY, 22, 200000},       {PLAY_MODE_STORY, 28, 200000},
    {PLAY_MODE_STORY, 29, 500000},       {PLAY_MODE_STORY, 35, 500000},
    {PLAY_MODE_NEW_GAME_PLUS, 3, 10000}, {PLAY_MODE_NEW_GAME_PLUS, 30, 500000},
    {PLAY_MODE_SURVIVAL, 0, 20000},      {PLAY_MODE_SURVIVAL, 6, 20000},
    {PLAY_MODE_SURVIVAL, 7, 80000},      {PLAY_MODE_SURVIVAL, 14, 200000},
    {PLAY_MODE_SURVIVAL, 21, 500000},    {PLAY_MODE_SURVIVAL, 28, 1000000},
    {PLAY_MODE_SURVIVAL, 35, 2000000},   {PLAY_MODE_SURVIVAL, 42, 3000000},
    {PLAY_MODE_SURVIVAL, 49, 4000000},   {PLAY_MODE_SURVIVAL, 76, 7000000},
};

// The fixture adds nothing to EconomyTest; it only groups the quota tests on the fixture's game
// state.
class QuotaTest : public EconomyTest {};

// Each case runs twice, once with the flag clear and once with it set.
TEST_F(QuotaTest, EveryWeekOwesItsOwnQuota) {
    for (const QuotaCase& c : QUOTA_CASES) {
        game().playMode = c.playMode;
        game().date = c.date;
        // The flag is cleared again on every pass because the previous case left it at 1.
        game().storyFlags[FLAG_QUOTA_DIVIDED] = 0;
        EXPECT_EQ(getQuota(), c.want) << "play " << c.playMode << " date " << c.date;
        game().storyFlags[FLAG_QUOTA_DIVIDED] = 1;
        EXPECT_EQ(getQuota(), c.want / 100) << "flag 14, play " << c.playMode << " date " << c.date;
    }
}

// quotaFor takes the mode, a date, the week's last day and the divide flag. Rows 65 and 66 share
// date 5, so the third argument alone moves the quota from 10000 to 30000.
TEST_F(QuotaTest, TheWeeksLastDayDecidesInStoryPlay) {
    // A last day of 0 gives 300, a value that no row of the weekly table holds.
    EXPECT_EQ(quotaFor(PLAY_MODE_STORY, 0, 0, false), 300) << "a last day of 0";
    EXPECT_EQ(quotaFor(PLAY_MODE_STORY, 5, 8, false), 10000);
    EXPECT_EQ(quotaFor(PLAY_MODE_STORY, 5, 9, false), 30000);
    EXPECT_EQ(quotaFor(PLAY_MODE_STORY, 5, 30, false), 500000);
    // A last day of 300 with the flag set gives 5000, which is 500000 / 100, so days past the
    // fifth week stay on the top story quota.
    EXPECT_EQ(quotaFor(PLAY_MODE_STORY, 5, 300, true), 5000);
    // Date 8 belongs to the second week, so getQuota records 14 as its payment day even though the
    // test ignores the quota it returns.
    game().date = 8;
    getQuota();
    EXPECT_EQ(game().weekEndDay, 14) << "the payment day is kept in the game";
}

// --- points and rank ---------------------------------------------------------------------

struct PointsCase {
    // The first five fields feed reportPoints; sold, bought and found are counts from the day's
    // logs.
    int32_t profit, quota, sold, bought, found;
    // The expected points and the rank that reportRank gives for those points.
    int32_t points, rank;
};

// Ranks in these rows and in the boundary checks below: 81 and up is 0, 61 to 80 is 1, 41 to 60 is
// 2, 21 to 40 is 3, and 20 or less is 4. For example 1367 against 10000 gives 41 points and rank
// 2, and 1366 gives 40 points and rank 3.
const PointsCase POINTS_CASES[] = {
    {0, 10000, 3, 4, 5, 90, 0},              // 30 + 30 + 30
    {2000, 10000, 0, 0, 0, 60, 2},           // 2,000 x 100 / 3,333 = 60
    {2000, 10000, 0, 0, 1, 66, 1},
    {1000, 10000, 1, 0, 0, 40, 3},
    {1366, 10000, 0, 0, 0, 40, 3},
    {1367, 10000, 0, 0, 0, 41, 2},
    {-5000, 10000, 2, 0, 0, 20, 4},          // a loss counts as no profit
    {700, 300, 0, 0, 0, 700, 0},
    {2000000000, 300, 0, 0, 0, 2000000000, 0},   // profit x 100 needs 64 bits
    {INT32_MAX, 3, 0, 0, 0, INT32_MAX, 0},       // quota 300 under flag 14: held at the top
    {30000000, 30000, 0, 0, 0, 300000, 0},
    {100, 30000, 1, 1, 1, 24, 3},            // 1 + 10 + 7 + 6, each term truncated
};

// The points are checked first and then ranked, so a wrong rank is reported together with the
// points it came from.
TEST(DayReport, PointsAndRankFollowProfitQuotaAndLogs) {
    for (const PointsCase& c : POINTS_CASES) {
        int32_t points = reportPoints(c.profit, c.quota, c.sold, c.bought, c.found);
        EXPECT_EQ(points, c.points) << "profit " << c.profit << " quota " << c.quota;
        EXPECT_EQ(reportRank(points), c.rank) << "profit " << c.profit << " quota " << c.quota;
    }
    // Each pair of checks sits on one side of a rank boundary: 81 and 80 split rank 0 from rank 1,
    // 61 is the lowest rank 1, 21 the lowest rank 3 and 20 the highest rank 4.
    EXPECT_EQ(reportRank(81), 0);
    EXPECT_EQ(reportRank(80), 1);
    EXPECT_EQ(reportRank(61), 1);
    EXPECT_EQ(reportRank(21), 3);
    EXPECT_EQ(reportRank(20), 4);
}

// --- the report and the payment ----------------------------------------------------------------

namespace {

// A single food category: 4000 is the category's unknown row, and 4001 and 4002 are the bread and
// the royal tart that the item choice tests put in the bag.
const char ITEMS[] =
    ":Food\n"
    "4000 Unknown Food#-1#0#0#0#0#Food###t\n"
    "4001 Bread+bread#10#20#0#0#0#Food Plan###t\n"
    "4002 Royal Tart+royal tarts#900#30#0#0#0#Food Swtt Sobr###t\n";

// Item ids of the bread and tart rows in ITEMS.
constexpr int32_t BREAD = 4001;
constexpr int32_t TART = 4002;

class DayReportTest : public EconomyTest {
protected:
    // Leaves every screen state reset, with the overlay already open on the results screen and the
    // field as the mode it returns to.
    void SetUp() override {
        EconomyTest::SetUp();
        loadItems(ITEMS);
        resetFades();
        resetOverlayScreen();
        resetDayReportState();
        resetItemChoiceState();
        resetItemListState();
        resetBagState();
        // The game is set as though the overlay had finished opening, so the report's update runs
        // from the first tick.
        gGameMode = GAME_MODE_OVERLAY;
        gOverlayScreen.savedMode = GAME_MODE_FIELD;
        gOverlayScreen.openCounter = OVERLAY_OPEN_COUNT;
        gOverlayScreen.kind = OVERLAY_RESULTS;
        // No run end is in progress unless a test sets one, as the item choice tests do.
        gRun.runEndState = gRun.runEndTimer = 0;
        // A fixed seed so that any random step in the screens repeats from run to run.
        seedRandom(3);
        // No button is held when a test begins.
        press(0);
    }
    // The loader thread that tick may have used is closed before the base fixture tears down the
    // game.
    void TearDown() override {
        closeLoaderThread();
        EconomyTest::TearDown();
    }
    // One tick: the fade moves, then the report runs.
    static void tick(void (*update)(), uint16_t buttons = 0) {
        // A scene the report starts plays out at once: its loader finishes
        // and the event ends, as a script of a single "end:" would.
        if (gEventReady) {
            // The loader is waited for and polled before the flag is cleared, so the scene is
            // fully loaded when the report's update next runs.
            waitForLoaderThread();
            pollLoaderThread();
            gEventReady = 0;
        }
        // The buttons count for this tick only; press(0) after the update releases them, so one
        // tick is one press.
        press(buttons);
        // The fade and the item list slide move before the update, so the update sees this tick's
        // transition state.
        stepTransition();
        stepItemListSlide();
        update();
        press(0);
    }
    // Ticks until the condition holds, at most `limit`; false when it never did.
    static bool runUntil(void (*update)(), const std::function<bool()>& done, int32_t limit = 2000,
                         uint16_t buttons = 0) {
        // done is checked before each tick, so a condition that already holds costs no tick.
        for (int32_t i = 0; i < limit; i++) {
            if (done()) return true;
            tick(update, buttons);
        }
        // After limit ticks the condition is checked one last time, so it can still be met on the
        // final tick.
        return done();
    }
};

}  // namespace

// Profit is 12000 - 10000 = 2000 against the first week's 10000; 2000 x 100 / 3333 truncates to 60
// points, which is rank 2.
TEST_F(DayReportTest, OpeningAddsTheScoreAndRanksTheDay) {
    game().money = 12000;
    game().dayStartMoney = 10000;
    game().dayScore = 40;
    game().totalScore = 100;
    game().date = 3;
    // Opening alone computes the figures and adds the day's 40 to the total of 100; no tick runs
    // in this test.
    openDayReport();
    const DayReportState& r = gDayReport;
    EXPECT_EQ(r.quota, 10000);
    EXPECT_EQ(r.profit, 2000);
    EXPECT_EQ(r.rank, 2) << "60 points";
    EXPECT_EQ(game().totalScore, 140);
    EXPECT_EQ(r.totalBefore, 100);
    EXPECT_EQ(r.reportDay, 3);
}

// One tick switches the camera to scripted and moves its target a fifth of the way toward x = z =
// 0: x goes from 10 to 8 and z from -5 to -4.
TEST_F(DayReportTest, TheShopStaysInViewFromFurtherAndLower) {
    game().date = 3;
    openDayReport();
    gFieldCamera.cameraMode = CAMERA_FOLLOW;
    gFieldCamera.cameraTarget = Vector3{10.0f, 1.0f, -5.0f};
    tick(updateDayReport);
    EXPECT_EQ(gFieldCamera.cameraMode, CAMERA_SCRIPTED);
    EXPECT_FLOAT_EQ(gFieldCamera.cameraOffsets.distance, 22.0f);
    EXPECT_FLOAT_EQ(gFieldCamera.cameraOffsets.elevation, -17.5f);
    EXPECT_FLOAT_EQ(gFieldCamera.cameraOffsets.height, 0.0f);
    EXPECT_FLOAT_EQ(gFieldCamera.cameraTarget.x, 8.0f) << "a fifth of the way toward the middle";
    EXPECT_FLOAT_EQ(gFieldCamera.cameraTarget.z, -4.0f);
    // The field camera is global, so it is reset to keep later tests free of this one's settings.
    resetFieldCamera();
}

// A separate fixture name groups the effect pool tests; they share DayReportTest's setup.
class EffectObjectDayReport : public DayReportTest {};

// Behind the report the effect objects move on, every slot counted as live.
TEST_F(EffectObjectDayReport, EveryTickMovesThemWithAllSlotsCounted) {
    // The object is filled after openDayReport because opening empties the pools, as the next test
    // shows.
    game().date = 3;
    openDayReport();
    EffectObject& o = gEffectObjects[0];
    o.kind = 1;
    o.velocity[0] = 1.0f;
    tick(updateDayReport);
    // The count is the whole pool size, although only slot 0 was given a kind.
    EXPECT_EQ(gWorldDraw.effectCounts.effectObjects, EFFECT_OBJECT_POOL_SIZE);
    EXPECT_FLOAT_EQ(o.position[0], 1.0f);
    EXPECT_EQ(o.frame, 1);
    // The pools are global, so they are reset after the test.
    resetEffects(1);
    resetFieldCamera();
}

// The day's effects end with it: the report opens on empty pools, the
// pickups lying in the shop included.
TEST_F(EffectObjectDayReport, OpeningClearsEveryEffectAndPickup) {
    // One slot in each of five pools is filled before opening.
    game().date = 3;
    gEffectObjects[5].kind = 1;
    gPickups[2].kind = 3;
    gAttackObjects[7].kind = 40;
    gNumberPopups[0].timer = 12;
    gParticles[9].definition = 4;
    openDayReport();
    // The cleared value differs by pool: -1 for the effect object, pickup and particle, and 0 for
    // the attack object kind and the popup timer.
    EXPECT_EQ(gEffectObjects[5].kind, -1);
    EXPECT_EQ(gPickups[2].kind, -1);
    EXPECT_EQ(gAttackObjects[7].kind, 0);
    EXPECT_EQ(gNumberPopups[0].timer, 0);
    EXPECT_EQ(gParticles[9].definition, -1);
    resetFieldCamera();
}

// Profit is 12345 - 10000 = 2345; the count-up has to reach it exactly.
TEST_F(DayReportTest, TheCountUpReachesProfitAndScoreWithoutPassingThem) {
    game().money = 12345;
    game().dayStartMoney = 10000;
    game().dayScore = 57;
    game().date = 3;
    openDayReport();
    int32_t lastProfit = 0;
    // The predicate also checks on every tick that the shown profit never exceeds 2345 and never
    // goes down; it stops once the report's timer has started.
    ASSERT_TRUE(runUntil(updateDayReport, [&] {
        EXPECT_LE(gDayReport.shownProfit, 2345);
        EXPECT_GE(gDayReport.shownProfit, lastProfit);
        lastProfit = gDayReport.shownProfit;
        return gDayReport.timer > 0;
    }));
    EXPECT_EQ(gDayReport.shownProfit, 2345);
    EXPECT_EQ(gDayReport.shownScore, 57);
    // Confirm before timer 131 does nothing; after it the day moves on.
    tick(updateDayReport, BUTTON_CONFIRM);
    EXPECT_EQ(game().date, 3);
    ASSERT_TRUE(runUntil(updateDayReport, [] { return gDayReport.timer >= 131; }));
    tick(updateDayReport, BUTTON_CONFIRM);
    // The confirm after timer 131 moves the date on by one.
    EXPECT_EQ(game().date, 4);
    EXPECT_EQ(gDayReport.paymentDay, 0) << "day 3 is no payment day";
    EXPECT_NE(gDayReport.leaving, 0);
}

// Money and start money are equal, so the day's profit is 0, and day 7 owes the first week's
// 10000.
TEST_F(DayReportTest, FiveThousandAgainstTenThousandPaysAllAndEndsTheLoop) {
    game().money = game().dayStartMoney = 5000;
    game().date = 7;   // the first week's payment day
    // This order's days left is expected to drop to 1 by the time the day ends.
    game().orders[0] = OrderRecord{1, 0, 2, 0, 0, 2};
    openDayReport();
    ASSERT_TRUE(runUntil(updateDayReport, [] { return gDayReport.timer >= 131; }));
    tick(updateDayReport, BUTTON_CONFIRM);
    // The confirm marks day 7 as a payment day and as short, since 5000 is less than 10000; the
    // date has already moved to 8.
    ASSERT_EQ(gDayReport.paymentDay, 1);
    EXPECT_EQ(gDayReport.paymentShort, 1);
    EXPECT_EQ(game().date, 8);
    // The payment is done once payEndFrame is set; all 5000 are paid and money is left at 0.
    ASSERT_TRUE(runUntil(updateDayReport, [] { return gDayReport.payEndFrame > 0; }));
    EXPECT_EQ(game().money, 0);
    EXPECT_EQ(gDayReport.paid, 5000);
    EXPECT_EQ(gDayReport.paidShort, 1);
    // After the board has shaken, confirm leaves; the fade-out ends the day.
    ASSERT_TRUE(runUntil(
        updateDayReport, [] { return gDayReport.leaving != 0; }, 2000, BUTTON_CONFIRM));
    ASSERT_TRUE(runUntil(updateDayReport, [] { return gGameMode != GAME_MODE_OVERLAY; }));
    // A short payment ends in game over with gDayEndUnpaid set, and it does not count as the final
    // day.
    EXPECT_EQ(gGameMode, GAME_MODE_GAME_OVER);
    EXPECT_EQ(gDayEndUnpaid, 1);
    EXPECT_EQ(gDayEndFinal, 0);
    EXPECT_EQ(game().orders[0].daysLeft, 1) << "the orders count down";
    EXPECT_EQ(game().dayPhase, 0);
}

// Day 14 owes the second week's 30000, so 45000 is enough.
TEST_F(DayReportTest, AFullPaymentKeepsTheRestAndOpensTheShop) {
    game().money = game().dayStartMoney = 45000;
    game().date = 14;   // the second week's payment day
    openDayReport();
    ASSERT_TRUE(runUntil(updateDayReport, [] { return gDayReport.timer >= 131; }));
    tick(updateDayReport, BUTTON_CONFIRM);
    ASSERT_EQ(gDayReport.paymentDay, 1);
    EXPECT_EQ(gDayReport.paymentShort, 0);
    ASSERT_TRUE(runUntil(updateDayReport, [] { return gDayReport.payEndFrame > 0; }));
    EXPECT_EQ(gDayReport.paid, 30000) << "the second week owes 30,000";
    // Only the quota is paid: 45000 - 30000 leaves 15000.
    EXPECT_EQ(game().money, 15000);
    EXPECT_EQ(gDayReport.paidShort, 0);
    ASSERT_TRUE(runUntil(
        updateDayReport, [] { return gDayReport.leaving != 0; }, 2000, BUTTON_CONFIRM));
    ASSERT_TRUE(runUntil(updateDayReport, [] { return gGameMode != GAME_MODE_OVERLAY; }));
    // Once the payment is met, the shop opens again instead of the game ending.
    EXPECT_EQ(gGameMode, GAME_MODE_FIELD) << "the shop opens again";
    EXPECT_EQ(gDayEndUnpaid, 0);
    EXPECT_EQ(game().date, 15);
    EXPECT_EQ(game().dayStartMoney, 15000) << "the new day counts from the money left";
}

// --- the item choice ---------------------------------------------------------------------------

TEST_F(DayReportTest, AWholeBagAfterClearingFloorNineAddsThirtyAndFifty) {
    // The overlay is switched to the item choice screen; run end state 3 is the case the test
    // treats as a clear.
    gOverlayScreen.kind = OVERLAY_ITEM_CHOICE;
    game().dayScore = 5;
    game().dayPhase = 1;
    gRun.runEndState = 3;
    // With the timer at 119, the test runs the screen until the timer reaches 150 and the item
    // list has finished sliding in.
    gRun.runEndTimer = 119;
    gFloorIndex = 9;
    gRun.dungeonIndex = 1;
    // The bag holds an unidentified bread and a tart; the bag at departure already held a tart, so
    // only the bread counts as found.
    gBag[0] = makeItemKey(BREAD, ITEM_KEY_UNIDENTIFIED, 0);
    gBag[1] = itemKey(TART);
    gBagAtDeparture[0] = itemKey(TART);
    // After a clear, the start of the choice identifies the bag's items.
    startItemChoice();
    EXPECT_EQ(gBag[0], itemKey(BREAD)) << "identified after a clear";
    // The choice is ready once the timer reads 150 and the list slide has reached its last tick.
    ASSERT_TRUE(
        runUntil(updateItemChoice, [] { return gRun.runEndTimer == 150 && gItemList.slide == ITEM_LIST_SLIDE_TICKS; }));
    // After this clear the whole bag is kept, and the screen shows it without asking for a choice.
    EXPECT_EQ(gDayReport.wholeBag, 1);
    // Cancel leaves the screen, and the day's score is added as the screen closes.
    tick(updateItemChoice, BUTTON_CANCEL);
    ASSERT_NE(gDayReport.leaving, 0);
    ASSERT_TRUE(runUntil(updateItemChoice, [] { return gGameMode != GAME_MODE_OVERLAY; }));
    // The day's 5 plus the 30 and 50 named in the test.
    EXPECT_EQ(game().dayScore, 5 + 30 + 50);
    EXPECT_EQ(countItemInStorage(BREAD), 1);
    EXPECT_EQ(countItemInStorage(TART), 1);
    EXPECT_EQ(game().dayLogCounts[2], 1) << "only the bread was found";
    EXPECT_EQ(game().dayLogs[2][0], itemKey(BREAD));
    // The departure bag is emptied once the run's items are stored.
    EXPECT_EQ(gBagAtDeparture[0], ITEM_KEY_NONE);
    // Floor 9 becomes the deepest floor recorded for dungeon 1.
    EXPECT_EQ(game().deepestFloors[1], 9);
    // The day moves from phase 1 to phase 2, and play goes on to the world map.
    EXPECT_EQ(game().dayPhase, 2);
    EXPECT_EQ(gGameMode, GAME_MODE_WORLD_MAP);
    EXPECT_EQ(gRun.runEndState, 0);
}

TEST_F(DayReportTest, ADefeatAtLevelFortyNineKeepsChosenItemsAndGrows) {
    // Run end state 1 is the defeat case: nothing is identified, and only the chosen items are
    // kept.
    gOverlayScreen.kind = OVERLAY_ITEM_CHOICE;
    game().merchantLevel = 49;
    game().dayPhase = 3;
    gRun.runEndState = 1;
    gRun.runEndTimer = 119;
    gFloorIndex = 2;
    gBag[0] = makeItemKey(TART, ITEM_KEY_UNIDENTIFIED, 0);
    gBag[1] = itemKey(BREAD);
    gBag[2] = itemKey(BREAD, 1);
    startItemChoice();
    // The unidentified tart keeps its unidentified key after a defeat.
    EXPECT_EQ(gBag[0], makeItemKey(TART, ITEM_KEY_UNIDENTIFIED, 0)) << "stays unidentified after a defeat";
    ASSERT_TRUE(
        runUntil(updateItemChoice, [] { return gRun.runEndTimer == 150 && gItemList.slide == ITEM_LIST_SLIDE_TICKS; }));
    EXPECT_EQ(gDayReport.wholeBag, 0);
    // Merchant level 49 gives three slots to fill.
    EXPECT_EQ(itemChoiceSlots(game().merchantLevel), 3);
    // Slot 1 takes the tart, slot 3 (up wraps past "Confirm") a bread.
    auto choose = [&](int32_t key) {
        // Confirm opens the list, the cursor jumps straight to the item, and a second confirm
        // takes it; the list then has at most 20 ticks to close.
        tick(updateItemChoice, BUTTON_CONFIRM);
        ASSERT_EQ(gItemChoice.listActive, 1);
        moveListCursorToItem(key);
        ASSERT_EQ(getSelectedListItemKey(), key);
        tick(updateItemChoice, BUTTON_CONFIRM);
        ASSERT_TRUE(runUntil(updateItemChoice, [] { return gItemChoice.listActive == 0; }, 20));
    };
    // Cursor 0 is "Confirm" and the slots are 1 to 3, so one press of down moves to slot 1.
    tick(updateItemChoice, BUTTON_DOWN);
    EXPECT_EQ(gItemChoice.cursor, 1);
    choose(makeItemKey(TART, ITEM_KEY_UNIDENTIFIED, 0));
    // Two presses of up from slot 1 go to 0 and then wrap to slot 3.
    tick(updateItemChoice, BUTTON_UP);
    tick(updateItemChoice, BUTTON_UP);
    EXPECT_EQ(gItemChoice.cursor, 3);
    choose(itemKey(BREAD));
    // chosenItems is indexed from slot 1, so slot 3's bread is at index 2.
    EXPECT_EQ(gItemChoice.chosenItems[0], makeItemKey(TART, ITEM_KEY_UNIDENTIFIED, 0));
    EXPECT_EQ(gItemChoice.chosenItems[2], itemKey(BREAD));
    // Down from slot 3 wraps to "Confirm", and confirm there ends the choice.
    tick(updateItemChoice, BUTTON_DOWN);
    EXPECT_EQ(gItemChoice.cursor, 0);
    tick(updateItemChoice, BUTTON_CONFIRM);
    ASSERT_TRUE(runUntil(updateItemChoice, [] { return gGameMode != GAME_MODE_OVERLAY; }));
    EXPECT_EQ(countItemInStorage(TART), 1);
    EXPECT_EQ(countItemInStorage(BREAD), 1);
    // Only the two chosen items reach storage; the second bread is not kept.
    EXPECT_EQ(countStoredItems(), 2) << "the rest of the bag is lost";
    // -30 and 5 x 2 + 5 first, then a growth term per kept item in slot
    // order, each truncated in turn: -15 + 10 = -5, -5 + 3.3166 -> -1.
    float score = static_cast<float>(-30 + 15) + std::sqrt(static_cast<float>(900 / 10 + 10));
    score = static_cast<float>(static_cast<int32_t>(score)) + std::sqrt(static_cast<float>(10 / 10 + 10));
    EXPECT_EQ(game().dayScore, static_cast<int32_t>(score));
    // Pinned to -1: -5 + 3.3166 = -1.68, which truncates toward zero to -1.
    EXPECT_EQ(game().dayScore, -1);
    // With an empty departure bag, both kept items count as found.
    EXPECT_EQ(game().dayLogCounts[2], 2) << "both kept items were found";
    // Phase 3 moves to phase 4, the last phase, and the shop opens.
    EXPECT_EQ(game().dayPhase, 4);
    EXPECT_EQ(gGameMode, GAME_MODE_FIELD) << "the shop opens after the last phase";
}
