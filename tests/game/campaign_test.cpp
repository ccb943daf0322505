// The scripted player's expeditions, played by the pad from the town map:
// the second morning's first run into the Hall of Trials, and the story's
// dungeons from the saved games a player has at their start, each played to
// its last boss.
#include <gtest/gtest.h>

#include <cstdint>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "game/state_checksum.h"
#include "platform/window.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/campaign_starts.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/harness/scripted_expedition.h"

namespace {

constexpr uint32_t SEED = 20261212;

struct FirstRun {
    ExpeditionResult result;
    uint64_t checksum;
};

FirstRun playFirstRun() {
    FirstRun run{};
    if (!bootOnTownMap(SEED, secondMorning)) {
        ADD_FAILURE() << "the saved second morning did not come up on the town map";
        return run;
    }
    run.result = scriptedExpedition(5);
    run.checksum = headlessStateChecksum();
    return run;
}

}  // namespace

// The second morning's scene sends her to the adventurers' guild: its first
// visits play their scenes, the first adventurer is hired for nothing and,
// before the dungeon map is offered, "Depart!" goes straight to the Hall of
// Trials. Its four floors are cleared by the pad, the trial's chest opens
// the way home on the fifth, and she comes home with what the chests gave;
// the same seed and pad repeat the run to its checksum.
TEST(ScriptedExpedition, TheSecondMorningsFirstRunClearsTheTrialAndComesHomeWithItems) {
    FirstRun first = playFirstRun();
    const ExpeditionResult& r = first.result;
    const GameState& game = runningGameState();
    EXPECT_TRUE(r.entered);
    EXPECT_FALSE(r.defeated);
    EXPECT_EQ(r.floorsCleared, 5);
    EXPECT_GT(r.itemsFound, 0);
    EXPECT_EQ(game.storageCount, r.itemsFound) << "nothing was stored before";
    EXPECT_EQ(game.storyFlags[FLAG_TRIAL_CLEARED], 1) << "the trial's way home was taken";
    EXPECT_EQ(game.storyFlags[FLAG_ADVENTURERS_GUILD_CALLS], 0) << "the guild's first visits are over";
    EXPECT_EQ(game.deepestFloors[0], 4);
    EXPECT_EQ(game.adventurers[0].adventures, 1);
    EXPECT_EQ(game.money, SECOND_MORNING_MONEY) << "the trial's adventurer is hired for nothing";
    EXPECT_EQ(gGameMode, GAME_MODE_WORLD_MAP) << "home to the town map at noon";
    EXPECT_EQ(game.dayPhase, 2);
    for (int32_t i = 0; i < gHeadlessMessageBoxes.count; ++i)
        ADD_FAILURE() << gHeadlessMessageBoxes.boxes[i].caption << ": " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();

    FirstRun again = playFirstRun();
    EXPECT_EQ(again.checksum, first.checksum) << "the run repeats";
    EXPECT_EQ(again.result.itemsFound, r.itemsFound);
    harnessShutdown();
}

// From the Jade Way's start the scripted player goes into the newest
// dungeon the map offers, from its first row. A short trip first: five
// floors wanted, so on the first boss floor, once the boss is down, she
// opens the return gate and goes home with the bag, and the dungeon
// remembers the floor reached. Setting out again the same evening, the
// block list takes her on from the row after it: ten floors by the pad,
// the second boss floor passed, and on the last floor the thief's duel won;
// the way home opens and she takes it, home to the shop at the day's end.
// It is her first meeting with the thief: his scenes play, he leaps down
// from the arena's north wall, and the fight is the pad's.
TEST(Campaign, TheJadeWaysFloorsToItsLastBossBeatenAndHome) {
    ASSERT_TRUE(bootOnTownMap(SEED, jadeWayStart));
    const GameState& game = runningGameState();
    ExpeditionResult first = scriptedExpedition(5);
    EXPECT_TRUE(first.entered);
    EXPECT_FALSE(first.defeated);
    EXPECT_EQ(first.floorsCleared, 5);
    EXPECT_GT(first.itemsFound, 0);
    EXPECT_EQ(game.deepestFloors[1], 4) << "home from the first boss floor";
    EXPECT_EQ(game.adventurers[0].returns, 1) << "through the return gate";
    EXPECT_EQ(game.dayPhase, 2);
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP);

    ExpeditionResult second = scriptedExpedition(JADE_WAY_FLOORS);
    EXPECT_TRUE(second.entered) << "the guild is open in the evening";
    EXPECT_EQ(gDepartureScreen.floorCursor, 1) << "the row from floor 6";
    EXPECT_FALSE(second.defeated);
    EXPECT_EQ(second.floorsCleared, JADE_WAY_FLOORS - 5);
    EXPECT_GT(second.itemsFound, 0);
    EXPECT_EQ(game.storyFlags[FLAG_DUNGEON_1_BOSS_BEATEN], 1) << "the thief was beaten";
    EXPECT_EQ(game.deepestFloors[1], JADE_WAY_FLOORS - 1);
    EXPECT_EQ(game.adventurers[0].clears, 2) << "the trial's and this one";
    EXPECT_EQ(game.dayPhase, 4) << "the day's phases are over";
    EXPECT_EQ(gGameMode, GAME_MODE_FIELD) << "home to the shop for the night";
    for (int32_t i = 0; i < gHeadlessMessageBoxes.count; ++i)
        ADD_FAILURE() << gHeadlessMessageBoxes.boxes[i].caption << ": " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
}
