// The Lapis Ruins from its start (the tower's run saved it, see
// campaign.h), played to its last floor and the story's end: the final
// floor's fight won, the last day's report and its debt, the ending's save,
// and that save taken up into endless play.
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
// fought by the pad in a test of its own) and would take many days of trips,
// which the story's last days do not hold. Walked to the last row.
constexpr int32_t LAPIS_RUINS = 4;
constexpr int32_t LAPIS_RUINS_DEEPEST = 94;

void ruinsWalked(GameState& game) {
    if (game.deepestFloors[LAPIS_RUINS] < LAPIS_RUINS_DEEPEST) game.deepestFloors[LAPIS_RUINS] = LAPIS_RUINS_DEEPEST;
}

// The last row: four floors and the last.
constexpr int32_t LAST_ROW_FLOORS = 5;
constexpr int32_t FINAL_FLOOR = 99;
// The story's last day (0-based): its night's report pays the last debt and
// the ending follows.
constexpr int32_t STORY_LAST_DATE = 35;
constexpr int32_t LAST_DEBT = 500000;
constexpr int32_t ENDING_SLOT = 1;
constexpr uint32_t ENDLESS_SEED = SEED + 1;

}  // namespace

// From the Lapis Ruins' start (the tower's run saved it, on the town map),
// its earlier trips made (see ruinsWalked), the scripted expedition goes to
// the guild and into the ruins at their last row: four floors passed in a
// hurry, and on the last floor up the corridor to the crystal, through the
// coin stream and the scenes, the armgolem fought by the pad until it falls,
// and the finale, which ends the run as cleared. Home, the town plays the
// story's delivery; the scripted player keeps the shop to the last day's
// report, whose payment is the last debt. The ending's scenes play, her True
// Card is given, "Save the game?" is answered yes and the endless game
// saved; a fresh start takes that slot up from the title into endless play.
TEST_F(Campaign, TheLapisRuinsFloorsToTheFinalFloorAndTheEndingSave) {
    ASSERT_TRUE(bootOnStart(LAPIS_RUINS_START, ruinsWalked));
    const GameState& game = runningGameState();
    ASSERT_TRUE(storyFlag(FLAG_FIFTH_DUNGEON_OPEN));
    ExpeditionResult ruins = scriptedExpedition(LAST_ROW_FLOORS, EXPEDITION_HURRIES);
    EXPECT_TRUE(ruins.entered);
    EXPECT_FALSE(ruins.defeated);
    EXPECT_EQ(game.deepestFloors[LAPIS_RUINS], FINAL_FLOOR);
    EXPECT_TRUE(storyFlag(FLAG_FINAL_BOSS_MET)) << "the armgolem came";
    EXPECT_TRUE(storyFlag(FLAG_STORY_FLOOR_CLEARED)) << "the armgolem fell and the finale played";
    EXPECT_TRUE(storyFlag(FLAG_ADVENTURER_7_AVAILABLE)) << "the delivery brought the eighth adventurer";
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP) << "home to the town";

    ScriptedPlayerOptions play;
    play.lastDate = STORY_LAST_DATE;
    ScriptedPlayerRun days = playScriptedDays(play);
    printScriptedDays(days, "The Lapis Ruins' last floor to the ending");
    EXPECT_STREQ(days.failure, "");
    EXPECT_FALSE(days.paymentMissed);
    ASSERT_GT(days.dayCount, 0);
    const ScriptedDay& last = days.days[days.dayCount - 1];
    EXPECT_EQ(last.date, STORY_LAST_DATE);
    EXPECT_EQ(last.quota, LAST_DEBT);
    EXPECT_EQ(last.paid, LAST_DEBT);
    ASSERT_EQ(gGameMode, GAME_MODE_ENDING_SAVE) << "the last debt paid, the ending";

    // The ending: its scenes, her True Card, and the endless game saved.
    ASSERT_TRUE(playEndingSave(ENDING_SLOT));
    const GameState& endless = gSaveImage.slots[ENDING_SLOT];
    EXPECT_EQ(endless.playMode, PLAY_MODE_ENDLESS);
    EXPECT_EQ(endless.storyFlags[FLAG_ENDLESS], 1);
    EXPECT_EQ(endless.storyFlags[FLAG_STORY_FLOOR_CLEARED], 1);
    EXPECT_EQ(endless.storyFlags[FLAG_ADVENTURER_CARD + 0], 1) << "Vuror's True Card";
    expectNoMessageBoxes();
    harnessShutdown();

    // A fresh start, and the title's Load takes the slot up: endless play.
    HarnessOptions options;
    options.seed = ENDLESS_SEED;
    ASSERT_TRUE(harnessLoadSavedSlot(options, ENDING_SLOT));
    const GameState& loaded = runningGameState();
    EXPECT_EQ(loaded.playMode, PLAY_MODE_ENDLESS);
    EXPECT_EQ(loaded.date, STORY_LAST_DATE + 1);
    EXPECT_EQ(gGameMode, GAME_MODE_FIELD);
}
