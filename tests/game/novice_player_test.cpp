// The first two weeks of a new game played by the harness's novice, by the
// pad only and on what the screen shows a new player (tests/harness/
// novice_player.h): on the sample data a newcomer who follows the lessons,
// haggles by their rule and takes the guild's first adventurer into the first
// dungeon pays the first two debts, and its first trip, with the level-1
// swordsman in her starter gear, clears the first dungeon's floors, each
// floor's way on seen within two and a half minutes; later trips go in the
// better gear its money beyond the debt bought. It prints its money by day
// and how long each floor's way on took to see.
#include <gtest/gtest.h>

#include "tests/harness/harness.h"
#include "tests/harness/novice_player.h"

namespace {

constexpr uint32_t SEED = 20240611;
constexpr int32_t SECOND_PAYMENT_DATE = 14;
// The first dungeon's floors before its last, whose gate takes her home.
constexpr int32_t FIRST_DUNGEON_FLOORS = 4;
// The second trip, the first in gear bought at the market, is made on the
// sixth day, whose report is date 6.
constexpr int32_t FIRST_GEAR_TRIP_DATE = 6;
constexpr int32_t TICKS_A_SECOND = 60;
// Across seeds the way on of a first-dungeon floor is seen after 10 s to
// about 150 s of looking (the maze's size and where its way on lies); the
// recorded run stands for a newcomer's, not for its own seed's luck.
constexpr int32_t WAY_ON_FOUND_WITHIN = 150 * TICKS_A_SECOND;

ScriptedPlayerRun playFromTheTitle(int32_t lastDate, NoviceTrips* trips = nullptr) {
    HarnessOptions boot;
    boot.seed = SEED;
    EXPECT_EQ(harnessBoot(boot), STARTUP_OK);
    ScriptedPlayerRun run = playNoviceGame(lastDate, trips);
    harnessShutdown();
    return run;
}

}  // namespace

TEST(NovicePlayer, TheFirstTwoWeeksPayBothDebts) {
    NoviceTrips trips;
    const ScriptedPlayerRun run = playFromTheTitle(SECOND_PAYMENT_DATE, &trips);
    printScriptedDays(run, "novice");
    for (int32_t i = 0; i < trips.count; ++i) {
        const ExpeditionResult& t = trips.trips[i];
        printf("  trip %d: gear %d (%d pieces packed), %d floors passed, %d cleared, %d items home%s; the way on seen after",
               i + 1, t.gearStats, trips.packed[i], t.floorsPassed, t.floorsCleared, t.itemsFound,
               t.defeated ? ", beaten" : "");
        for (int32_t f = 0; f <= t.floorsPassed && f < EXPEDITION_FLOORS_NOTED; ++f)
            if (t.wayFoundTicks[f] < 0) printf(" -");
            else printf(" %.0f s", (double)t.wayFoundTicks[f] / TICKS_A_SECOND);
        printf("\n");
    }
    EXPECT_STREQ(run.failure, "");
    EXPECT_FALSE(run.paymentMissed);
    EXPECT_EQ(run.paymentsMade, 2) << "both weeks' debts paid";
    ASSERT_GT(trips.count, 0);
    // The first trip: the level-1 swordsman in the gear she was hired in,
    // through the first dungeon's floors to its way home.
    EXPECT_TRUE(trips.trips[0].entered);
    EXPECT_FALSE(trips.trips[0].defeated);
    EXPECT_GE(trips.trips[0].floorsPassed, FIRST_DUNGEON_FLOORS);
    EXPECT_EQ(trips.packed[0], 0) << "the first week's debt leaves nothing for gear before the first trip";
    // Later trips: the better pieces her money beyond the debt bought (or
    // the floors gave) packed and put on, so she goes in better gear.
    bool betterGear = false;
    for (int32_t i = 1; i < trips.count; ++i)
        betterGear |= trips.packed[i] > 0 && trips.trips[i].gearStats > trips.trips[0].gearStats;
    EXPECT_TRUE(betterGear) << "no trip went in better gear than the first's";
    // On every floor she looks the rooms over and has its way on on the
    // screen within two and a half minutes.
    for (int32_t i = 0; i < trips.count; ++i) {
        EXPECT_FALSE(trips.trips[i].defeated) << "trip " << i + 1;
        for (int32_t f = 0; f <= trips.trips[i].floorsPassed && f < EXPEDITION_FLOORS_NOTED; ++f) {
            EXPECT_GE(trips.trips[i].wayFoundTicks[f], 0) << "trip " << i + 1 << ", floor " << f + 1;
            EXPECT_LT(trips.trips[i].wayFoundTicks[f], WAY_ON_FOUND_WITHIN) << "trip " << i + 1 << ", floor " << f + 1;
        }
    }
}

// The first six days, the gear bought and the trip it is worn on among
// them, twice: the same seed and pad give the same run.
TEST(NovicePlayer, RepeatsToItsChecksum) {
    const ScriptedPlayerRun run = playFromTheTitle(FIRST_GEAR_TRIP_DATE);
    ASSERT_STREQ(run.failure, "");
    const ScriptedPlayerRun again = playFromTheTitle(FIRST_GEAR_TRIP_DATE);
    EXPECT_STREQ(again.failure, "");
    EXPECT_EQ(again.ticks, run.ticks);
    EXPECT_EQ(again.dayCount, run.dayCount);
    EXPECT_EQ(again.checksum, run.checksum);
}
