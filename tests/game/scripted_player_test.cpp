// Whole weeks of a new game played by the harness's scripted player, by the
// pad only, from the title's New Game: a player who stocks, haggles and buys
// at the market pays the weeks' debts; one who only stocks and opens cannot.
// Each prints its money by day.
#include <gtest/gtest.h>

#include "engine/save_file.h"
#include "tests/harness/harness.h"
#include "tests/harness/scripted_player.h"

namespace {

constexpr uint32_t SEED = 20240611;
// Two weeks: the first day's scenes move the date on, so its report is the
// second day's (date 1); the second week's payment is on date 14.
constexpr int32_t SECOND_PAYMENT_DATE = 14;
constexpr int32_t FIRST_PAYMENT_DATE = 7;
constexpr int32_t REPORTS_IN_TWO_WEEKS = SECOND_PAYMENT_DATE;
// A noon's run into the dungeon: at most two floors, then home.
constexpr int32_t EXPEDITION_FLOORS = 2;

ScriptedPlayerRun playFromTheTitle(const ScriptedPlayerOptions& options) {
    HarnessOptions boot;
    boot.seed = SEED;
    EXPECT_EQ(harnessBoot(boot), STARTUP_OK);
    ScriptedPlayerRun run = playScriptedGame(options);
    harnessShutdown();
    return run;
}

}  // namespace

TEST(ScriptedPlayer, TheFirstTwoWeeksPayBothDebts) {
    ScriptedPlayerOptions options;
    options.lastDate = SECOND_PAYMENT_DATE;
    options.expeditionFloors = EXPEDITION_FLOORS;
    const ScriptedPlayerRun run = playFromTheTitle(options);
    printScriptedDays(run, "scripted player");
    EXPECT_STREQ(run.failure, "");
    EXPECT_EQ(run.dayCount, REPORTS_IN_TWO_WEEKS);
    EXPECT_GT(run.marketTrips, 0);
    EXPECT_GT(run.floorsCleared, 0) << "the dungeon was entered";
    EXPECT_FALSE(run.paymentMissed);
    EXPECT_EQ(run.paymentsMade, 2) << "both weeks' debts paid";
}

// The first week in the shop and the market, twice: the same seed and pad
// give the same run (the expedition repeats by its own test).
TEST(ScriptedPlayer, AWeekRepeatsToItsChecksum) {
    ScriptedPlayerOptions options;
    options.lastDate = FIRST_PAYMENT_DATE;
    const ScriptedPlayerRun run = playFromTheTitle(options);
    ASSERT_STREQ(run.failure, "");
    const ScriptedPlayerRun again = playFromTheTitle(options);
    EXPECT_STREQ(again.failure, "");
    EXPECT_EQ(again.ticks, run.ticks);
    EXPECT_EQ(again.dayCount, run.dayCount);
    EXPECT_EQ(again.checksum, run.checksum);
}

TEST(ScriptedPlayer, APlayerWhoOnlyStocksAndOpensMissesTheFirstPayment) {
    ScriptedPlayerOptions options;
    options.haggle = false;
    options.market = false;
    options.lastDate = SECOND_PAYMENT_DATE;
    const ScriptedPlayerRun run = playFromTheTitle(options);
    printScriptedDays(run, "passive player");
    EXPECT_STREQ(run.failure, "");
    EXPECT_TRUE(run.paymentMissed);
    EXPECT_EQ(run.paymentsMade, 0);
    ASSERT_GT(run.dayCount, 0);
    EXPECT_EQ(run.days[run.dayCount - 1].date, FIRST_PAYMENT_DATE) << "the first payment day";
}
