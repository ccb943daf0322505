// The scripted player's expeditions, played by the pad from the town map:
// the second morning's first run into the Hall of Trials, and the story's
// dungeons from the saved games a player has at their start, each played to
// its last boss and on, by shop days and the town's marked places, to the
// next dungeon's opening. There the game's own writer saves the game, and
// that save, kept beside this file (tests/game/campaign/), is the next
// dungeon's start. The Jade Way's start is made here; the saves after it
// are written by the runs before them, anew, one after the other, by
//   TOLLI_WRITE_CAMPAIGN_SAVES=1 build/test/tests/tests_game --gtest_filter='Campaign.*'
// (without it a run's save goes into a folder of its own and is read back).
#include <gtest/gtest.h>

#include <cstdint>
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
#include "tests/harness/buttons.h"
#include "tests/harness/campaign_starts.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/harness/scripted_expedition.h"
#include "tests/harness/scripted_player.h"
#include "tests/temp_folder.h"

namespace {

constexpr uint32_t SEED = 20261212;

// The saves at the dungeons' openings (tests/game/campaign/).
constexpr char AMBER_GARDEN_START[] = "amber_garden_start.txt";
std::string campaignFixture(const char* name) { return std::string(TOLLI_SOURCE_DIR "/tests/game/campaign/") + name; }

// The garden's earlier trips, which the scripted player does not make yet
// (the crabs of its first floors turn her blows aside, and the jellyfish of
// its fifth boss floor is not beaten by the pad): walked to that floor,
// Vuror grown on the way.
constexpr int32_t AMBER_GARDEN_DEEPEST = 24;
constexpr int32_t AMBER_GARDEN_LEVEL = 35;

void gardenWalked(GameState& game) {
    game.deepestFloors[2] = AMBER_GARDEN_DEEPEST;
    AdventurerRecord& vuror = game.adventurers[0];
    if (vuror.level >= AMBER_GARDEN_LEVEL) return;
    vuror.level = AMBER_GARDEN_LEVEL;
    vuror.experience = getExpForLevel(AMBER_GARDEN_LEVEL);
    vuror.nextLevelExp = getExpForLevel(AMBER_GARDEN_LEVEL + 1);
}

bool gardenOpen() { return storyFlag(FLAG_THIRD_DUNGEON_OPEN) != 0; }
bool towerOpen() { return storyFlag(FLAG_FOURTH_DUNGEON_OPEN) != 0; }

void expectNoMessageBoxes() {
    for (int32_t i = 0; i < gHeadlessMessageBoxes.count; ++i)
        ADD_FAILURE() << gHeadlessMessageBoxes.boxes[i].caption << ": " << gHeadlessMessageBoxes.boxes[i].text;
}

// Days the scripted player is given, and the garden's floors.
constexpr int32_t STORY_DAYS = 10;
constexpr int32_t GARDEN_DAYS = 6;
constexpr int32_t GARDEN_FLOORS = 30;

bool settleOnTownMap() {
    for (int32_t t = 0; t < 200 && (gGameMode != GAME_MODE_WORLD_MAP || isSceneLoading()); ++t) holdButtons(0, 1);
    return gGameMode == GAME_MODE_WORLD_MAP;
}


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

class Campaign : public ::testing::Test {
protected:
    void TearDown() override { harnessShutdown(); }
};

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
// Then the scripted player keeps the shop, looking in at the town's marked
// places each phase, until the story opens the Amber Garden: the thief
// comes, trusts the shop by its deals, joins, drinks to it at the tavern
// and comes back. The game's own writer saves it there, on the town map;
// kept, it is the garden's start, and continued from it the game goes on
// as the run left it.
TEST_F(Campaign, TheJadeWaysFloorsToItsLastBossBeatenAndTheAmberGardenOpens) {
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
    // One floor may be left with enemies she could not get at.
    EXPECT_GE(second.floorsCleared, JADE_WAY_FLOORS - 6);
    EXPECT_GT(second.itemsFound, 0);
    EXPECT_EQ(game.storyFlags[FLAG_DUNGEON_1_BOSS_BEATEN], 1) << "the thief was beaten";
    EXPECT_EQ(game.deepestFloors[1], JADE_WAY_FLOORS - 1);
    EXPECT_EQ(game.adventurers[0].clears, 2) << "the trial's and this one";
    EXPECT_EQ(game.dayPhase, 4) << "the day's phases are over";
    EXPECT_EQ(gGameMode, GAME_MODE_FIELD) << "home to the shop for the night";
    for (int32_t i = 0; i < gHeadlessMessageBoxes.count; ++i)
        ADD_FAILURE() << gHeadlessMessageBoxes.boxes[i].caption << ": " << gHeadlessMessageBoxes.boxes[i].text;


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
    const std::string fixture = getenv("TOLLI_WRITE_CAMPAIGN_SAVES") ? campaignFixture(AMBER_GARDEN_START)
                                                                     : folder.file(AMBER_GARDEN_START);
    ASSERT_TRUE(harnessSaveSlotFixture(fixture.c_str()));
    static GameState ended, kept;
    ended = game;
    ASSERT_TRUE(readSlotFixture(fixture.c_str(), kept));
    EXPECT_EQ((uint32_t)kept.checksum, slotChecksum(kept)) << "sealed by the game's writer";
    RecordProperty("fixtureBytes", (int)std::filesystem::file_size(fixture));
    harnessShutdown();

    // Continued from that save, the game is where the run left it.
    HarnessOptions options;
    options.seed = SEED;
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

// From the Amber Garden's start (the Jade Way's run saved it), its earlier
// trips made (see gardenWalked), the scripted player keeps the shop, looks
// in at the town's marked places each phase and goes into the garden at
// noon on her way to its last boss: its last row's floors passed by the
// pad, the archer beaten in her three bouts, her staging read as a player
// reads it, and home through the way the arena opens. She plays on until
// the story opens the Obsidian Tower (a stranger at the plaza, the
// assassin's visit, the swordsman's news).
TEST_F(Campaign, TheAmberGardensFloorsToItsLastBossBeatenAndTheObsidianTowerOpens) {
    HarnessOptions options;
    options.seed = SEED;
    ASSERT_TRUE(harnessBootSlotFixture(options, campaignFixture(AMBER_GARDEN_START).c_str(), gardenWalked));
    ASSERT_TRUE(settleOnTownMap());
    const GameState& game = runningGameState();
    ASSERT_TRUE(gardenOpen());
    ScriptedPlayerOptions play;
    play.expeditionFloors = GARDEN_FLOORS;
    play.expeditionPace = EXPEDITION_HURRIES;
    play.expeditionEveryDays = 1;
    play.visitMarkedPlaces = true;
    play.until = towerOpen;
    play.lastDate = game.date + GARDEN_DAYS;
    ScriptedPlayerRun days = playScriptedDays(play);
    printScriptedDays(days, "The Amber Garden to the Obsidian Tower");
    EXPECT_STREQ(days.failure, "");
    EXPECT_FALSE(days.paymentMissed);
    EXPECT_EQ(game.deepestFloors[2], GARDEN_FLOORS - 1);
    EXPECT_TRUE(storyFlag(FLAG_GARDEN_BOSS_BEATEN)) << "the archer was beaten";
    EXPECT_TRUE(storyFlag(FLAG_EVENT_7_4_SEEN)) << "the assassin came";
    ASSERT_TRUE(towerOpen()) << "the swordsman brought the news";
    EXPECT_EQ(gGameMode, GAME_MODE_WORLD_MAP);
    expectNoMessageBoxes();
}
