// Endless play from the ending's save (the last day's run saved it, see
// campaign.h): mornings in the shop until the whole cast knows it and the
// Lapis Ruins open, then the ruins' last floor and the story's last fight.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "story/story.h"
#include "tests/game/campaign.h"
#include "tests/harness/scripted_expedition.h"
#include "tests/harness/scripted_player.h"

using namespace campaign;

namespace {

// The ruins' earlier trips, which the scripted player does not make here:
// its ninety-five floors before the last row hold eleven boss floors (the
// king pumpkin, the jellyfish, the golems, the black crab and more, each
// fought by the pad in a test of its own) and would take many days of trips.
// Walked to the last row.
constexpr int32_t LAPIS_RUINS = 4;
constexpr int32_t LAPIS_RUINS_DEEPEST = 94;

void ruinsWalked(GameState& game) {
    if (game.deepestFloors[LAPIS_RUINS] < LAPIS_RUINS_DEEPEST) game.deepestFloors[LAPIS_RUINS] = LAPIS_RUINS_DEEPEST;
}

bool ruinsOpen() { return storyFlag(FLAG_FIFTH_DUNGEON_OPEN); }

// Mornings of endless play the player is given to see the ruins open.
constexpr int32_t ENDLESS_DAYS = 4;
// The last row: four floors and the last.
constexpr int32_t LAST_ROW_FLOORS = 5;
constexpr int32_t FINAL_FLOOR = 99;

}  // namespace

// From endless play's start (on the shop floor, the day after the story's
// last), the scripted player keeps the shop, looking out at the town each
// phase; on a morning the shop plays the whole cast's scenes and the Lapis
// Ruins open, and she stays on the town map. The scripted expedition goes to
// the guild and into the ruins at their last row: four floors passed in a
// hurry, and on the last floor up the corridor to the crystal, through the
// coin stream and the scenes, the armgolem fought by the pad until it falls,
// and the finale, which ends the run as cleared. Home, the town plays the
// story's delivery, which brings the eighth adventurer.
TEST_F(Campaign, TheLapisRuinsOpenInEndlessPlayAndTheirFinalFloorIsWon) {
    HarnessOptions options;
    options.seed = runSeed();
    ASSERT_TRUE(harnessBootSlotFixture(options, fixture(ENDLESS_START).c_str(), ruinsWalked));
    const GameState& game = runningGameState();
    ASSERT_EQ(game.playMode, PLAY_MODE_ENDLESS);
    ASSERT_EQ(game.date, STORY_LAST_DATE + 1);
    ASSERT_FALSE(ruinsOpen());
    ASSERT_TRUE(castGathered()) << "the days after the tower gathered the cast";

    ScriptedPlayerOptions play;
    play.lastDate = STORY_LAST_DATE + ENDLESS_DAYS;
    play.visitMarkedPlaces = true;
    play.until = ruinsOpen;
    ScriptedPlayerRun days = playScriptedDays(play);
    printScriptedDays(days, "Endless play to the Lapis Ruins' opening");
    EXPECT_STREQ(days.failure, "");
    ASSERT_TRUE(ruinsOpen()) << "date " << game.date;
    EXPECT_NE(game.seenEvents[EVENT_CAST_GATHERED.major * 60 + EVENT_CAST_GATHERED.minor], 0);
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP) << "out on the town map";

    ExpeditionResult ruins = scriptedExpedition(LAST_ROW_FLOORS, EXPEDITION_HURRIES);
    EXPECT_TRUE(ruins.entered);
    EXPECT_FALSE(ruins.defeated);
    EXPECT_EQ(game.deepestFloors[LAPIS_RUINS], FINAL_FLOOR);
    EXPECT_TRUE(storyFlag(FLAG_FINAL_BOSS_MET)) << "the armgolem came";
    EXPECT_TRUE(storyFlag(FLAG_STORY_FLOOR_CLEARED)) << "the armgolem fell and the finale played";
    EXPECT_TRUE(storyFlag(FLAG_ADVENTURER_7_AVAILABLE)) << "the delivery brought the eighth adventurer";
    EXPECT_EQ(gGameMode, GAME_MODE_WORLD_MAP) << "home to the town";
    EXPECT_EQ(game.playMode, PLAY_MODE_ENDLESS);
    expectNoMessageBoxes();
}
