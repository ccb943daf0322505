// A saved game edited and resealed with numbers past their ends, continued
// the way a player continues one: the title's Load takes it up, the game
// start repairs its shelves, and the pad plays a run into the dungeon and the
// rest of the day through its night's report. Every number is held at its end
// on load and stays there at every step that raises it.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/save_file.h"
#include "platform/window.h"
#include "tests/game/campaign.h"
#include "tests/harness/campaign_starts.h"
#include "tests/harness/harness.h"
#include "tests/harness/scripted_expedition.h"
#include "tests/harness/scripted_player.h"

namespace {

// The second morning, its scores and every adventurer's run counters at the
// top of their words, the first shelf beyond every wall and the last at the
// far negative corner.
void hostileSecondMorning(GameState& game) {
    secondMorning(game);
    game.dayScore = INT32_MAX;
    game.totalScore = INT32_MAX - 1;
    for (AdventurerRecord& a : game.adventurers) a.adventures = a.defeats = a.returns = a.clears = INT32_MAX;
    game.shelfLayout[0] = {INT32_MAX, INT32_MAX};
    game.shelfLayout[SHELF_LAYOUT_COUNT - 1] = {INT32_MIN, INT32_MIN};
}

void expectRunCountersHeld(const GameState& game, const char* when) {
    for (int32_t j = 0; j < ADVENTURER_COUNT; ++j) {
        const AdventurerRecord& a = game.adventurers[j];
        EXPECT_EQ(a.adventures, RUN_COUNT_MAX) << when << ", adventurer " << j;
        EXPECT_EQ(a.defeats, RUN_COUNT_MAX) << when << ", adventurer " << j;
        EXPECT_EQ(a.returns, RUN_COUNT_MAX) << when << ", adventurer " << j;
        EXPECT_EQ(a.clears, RUN_COUNT_MAX) << when << ", adventurer " << j;
    }
}

}  // namespace

// The trial's run from the second morning: the departure, its chests and
// finds, its way home and the items taken into storage all raise a counter
// or the day's score; the night's report adds the day's score to the total.
TEST(HostileSave, ScoresAndRunCountersPastTheirEndsStayThereThroughARunAndTheNightsReport) {
    ASSERT_TRUE(bootOnTownMap(campaign::SEED, hostileSecondMorning));
    const GameState& game = runningGameState();
    EXPECT_EQ(game.dayScore, SCORE_MAX);
    EXPECT_EQ(game.totalScore, SCORE_MAX);
    expectRunCountersHeld(game, "loaded");
    // The shelves stood off the grid: the game start put the size's layout back.
    for (int32_t i = 0; i < SHELF_LAYOUT_COUNT; ++i) {
        EXPECT_EQ(game.shelfLayout[i].x, SHELF_LAYOUTS[game.shopSize][i].x) << "shelf " << i;
        EXPECT_EQ(game.shelfLayout[i].z, SHELF_LAYOUTS[game.shopSize][i].z) << "shelf " << i;
    }

    const ExpeditionResult run = scriptedExpedition(5);
    ASSERT_TRUE(run.entered);
    EXPECT_FALSE(run.defeated);
    EXPECT_GT(run.itemsFound, 0) << "chests were opened and their items taken home";
    expectRunCountersHeld(game, "home from the trial");
    EXPECT_EQ(game.dayScore, SCORE_MAX) << "the chests, the finds and the run's outcome";

    ScriptedPlayerOptions play;
    play.lastDate = game.date;
    const ScriptedPlayerRun day = playScriptedDays(play);
    EXPECT_STREQ(day.failure, "");
    ASSERT_EQ(day.dayCount, 1);
    EXPECT_EQ(game.totalScore, SCORE_MAX) << "the night's report";
    EXPECT_EQ(game.dayScore, 0) << "a new day";
    campaign::expectNoMessageBoxes();
    harnessShutdown();
}
