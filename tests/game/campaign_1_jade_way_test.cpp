// The scripted player's expeditions, played by the pad from the town map:
// the second morning's first run into the Hall of Trials and the shop days
// after it, to the Jade Way's start, which the game saves; and the Jade Way
// from that save, played to its last boss and on, by shop days and the
// town's marked places, to the Amber Garden's opening, where the game saves
// the garden's start (see campaign.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
#include "tests/game/campaign.h"
#include "tests/harness/buttons.h"
#include "tests/harness/campaign_starts.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/harness/scripted_expedition.h"
#include "tests/harness/scripted_player.h"
#include "tests/temp_folder.h"

using namespace campaign;

namespace {

bool gardenOpen() { return storyFlag(FLAG_THIRD_DUNGEON_OPEN) != 0; }

// Days the scripted player is given to reach the garden's opening.
constexpr int32_t STORY_DAYS = 10;

// The Jade Way's start: the morning of the day after the guild's day of
// rest, the trial's finds sold and two days' trade in the purse.
constexpr int32_t JADE_WAY_DATE = SECOND_MORNING_DATE + 2;
bool jadeWayDay() { return runningGameState().date >= JADE_WAY_DATE; }

struct FirstRun {
    ExpeditionResult result;
    uint64_t checksum;
};

FirstRun playFirstRun() {
    FirstRun run{};
    if (!bootOnTownMap(runSeed(), secondMorning)) {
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
    expectNoMessageBoxes();
    harnessShutdown();

    FirstRun again = playFirstRun();
    EXPECT_EQ(again.checksum, first.checksum) << "the run repeats";
    EXPECT_EQ(again.result.itemsFound, r.itemsFound);
    harnessShutdown();
}

// From the second morning the first run clears the trial, and the scripted
// player keeps the shop (looking in at the town's marked places each phase)
// until the Jade Way's start, where the game's own writer saves it; the
// adventurer is at the level the trial left her, the money what the days
// made.
TEST_F(Campaign, TheHallOfTrialsAndTheDaysAfterItToTheJadeWaysStart) {
    ASSERT_TRUE(bootOnTownMap(runSeed(), secondMorning));
    const GameState& game = runningGameState();
    ExpeditionResult trial = scriptedExpedition(5);
    EXPECT_FALSE(trial.defeated);
    EXPECT_EQ(game.storyFlags[FLAG_TRIAL_CLEARED], 1) << "the trial's way home was taken";
    ScriptedPlayerOptions play;
    play.visitMarkedPlaces = true;
    play.until = jadeWayDay;
    play.lastDate = JADE_WAY_DATE;
    ScriptedPlayerRun days = playScriptedDays(play);
    printScriptedDays(days, "From the trial to the Jade Way's start");
    EXPECT_STREQ(days.failure, "");
    ASSERT_TRUE(jadeWayDay());
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP);
    EXPECT_GT(game.money, SECOND_MORNING_MONEY) << "the days' trade";
    printf("Jade Way's start: day %d, phase %d, %d gold, level %d\n", game.date, game.dayPhase, game.money,
           game.adventurers[0].level);
    expectNoMessageBoxes();
    TempFolder folder("campaign");
    EXPECT_NE(saveStart(JADE_WAY_START, folder), "") << "written and sealed by the game's writer";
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
// Then the scripted player keeps the shop, looking in at the town's marked
// places each phase, until the story opens the Amber Garden: the thief
// comes, trusts the shop by its deals, joins, drinks to it at the tavern
// and comes back. The game's own writer saves it there, on the town map;
// kept, it is the garden's start, and continued from it the game goes on
// as the run left it.
TEST_F(Campaign, TheJadeWaysFloorsToItsLastBossBeatenAndTheAmberGardenOpens) {
    ASSERT_TRUE(bootOnStart(JADE_WAY_START));
    const GameState& game = runningGameState();
    ExpeditionResult first = scriptedExpedition(5);
    EXPECT_TRUE(first.entered);
    EXPECT_FALSE(first.defeated);
    // One floor may be left with enemies she could not get at.
    EXPECT_GE(first.floorsCleared, 4);
    EXPECT_GT(first.itemsFound, 0);
    EXPECT_EQ(game.deepestFloors[1], 4) << "home from the first boss floor";
    EXPECT_EQ(game.adventurers[0].returns, 1) << "through the return gate";
    EXPECT_EQ(game.dayPhase, 2);
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP);

    ExpeditionResult second = scriptedExpedition(JADE_WAY_FLOORS);
    EXPECT_TRUE(second.entered) << "the guild is open in the evening";
    EXPECT_EQ(gDepartureScreen.floorCursor, 1) << "the row from floor 6";
    EXPECT_FALSE(second.defeated);
    // One floor may be left with enemies she could not get at.
    EXPECT_GE(second.floorsCleared, JADE_WAY_FLOORS - 6);
    EXPECT_GT(second.itemsFound, 0);
    EXPECT_EQ(game.storyFlags[FLAG_DUNGEON_1_BOSS_BEATEN], 1) << "the thief was beaten";
    EXPECT_EQ(game.deepestFloors[1], JADE_WAY_FLOORS - 1);
    EXPECT_EQ(game.adventurers[0].clears, 2) << "the trial's and this one";
    EXPECT_EQ(game.dayPhase, 4) << "the day's phases are over";
    EXPECT_EQ(gGameMode, GAME_MODE_FIELD) << "home to the shop for the night";
    expectNoMessageBoxes();


    ScriptedPlayerOptions play;
    play.visitMarkedPlaces = true;
    play.until = gardenOpen;
    play.lastDate = game.date + STORY_DAYS;
    ScriptedPlayerRun days = playScriptedDays(play);
    printScriptedDays(days, "From the thief's fall to the Amber Garden");
    EXPECT_STREQ(days.failure, "");
    EXPECT_FALSE(days.paymentMissed);
    EXPECT_TRUE(storyFlag(FLAG_ADVENTURER_1_AVAILABLE)) << "the thief joined";
    ASSERT_TRUE(gardenOpen()) << "the thief came back";
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP);
    expectNoMessageBoxes();

    // Saved by the game's own writer and kept: the garden's start.
    TempFolder folder("campaign");
    const std::string fixture = saveStart(AMBER_GARDEN_START, folder);
    ASSERT_NE(fixture, "") << "written and sealed by the game's writer";
    static GameState ended;
    ended = game;
    harnessShutdown();

    // Continued from that save, the game is where the run left it.
    HarnessOptions options;
    options.seed = runSeed();
    ASSERT_TRUE(harnessBootSlotFixture(options, fixture.c_str()));
    EXPECT_EQ(gGameMode, GAME_MODE_WORLD_MAP);
    const GameState& loaded = runningGameState();
    for (int32_t f = 0; f < STORY_FLAG_COUNT; ++f) EXPECT_EQ(loaded.storyFlags[f], ended.storyFlags[f]) << "flag " << f;
    for (int32_t e = 0; e < SEEN_EVENT_COUNT; ++e) EXPECT_EQ(loaded.seenEvents[e], ended.seenEvents[e]) << "event " << e;
    EXPECT_EQ(loaded.date, ended.date);
    EXPECT_EQ(loaded.dayPhase, ended.dayPhase);
    EXPECT_EQ(loaded.money, ended.money);
    EXPECT_EQ(loaded.storageCount, ended.storageCount);
    EXPECT_EQ(loaded.deepestFloors[1], JADE_WAY_FLOORS - 1);
    EXPECT_EQ(loaded.adventurers[0].level, ended.adventurers[0].level);
    EXPECT_EQ(loaded.adventurers[0].experience, ended.adventurers[0].experience);
}
