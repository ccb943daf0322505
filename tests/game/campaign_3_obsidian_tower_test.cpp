// The Obsidian Tower from its start (the garden's run saved it, see
// campaign.h), climbed by the pad to its top: its first departure's gate,
// its fifty floors, the golem and both of the glyph's duels.
#include <gtest/gtest.h>

#include <cstdint>

#include "adventurers/adventurers_state.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "story/story.h"
#include "tests/game/campaign.h"
#include "tests/harness/scripted_player.h"

using namespace campaign;

namespace {

bool towerClimbed() { return storyFlag(FLAG_EVENT_7_9_DUE) != 0; }

constexpr int32_t TOWER = 3;
constexpr int32_t TOWER_FLOORS = 50;
// Days the scripted player is given: the tower's start stands on the day
// before the second week's payment.
constexpr int32_t TOWER_DAYS = 2;

}  // namespace

// From the Obsidian Tower's start the scripted player keeps the shop, looks
// in at the town's marked places each phase and goes into the tower at noon
// on her way to its top: the first departure stages the tower's gate, then
// its floors are passed by the pad (the expedition in a hurry), the golem
// fought out, the glyph beaten in its first duel and in its last, and the
// tower's top ends the run as cleared; she comes home with the assassin's
// return due. The story's road on to the Lapis Ruins, past the second and
// third weeks' payments, is not played yet: a story-following player does
// not earn the second week's 30,000 from this start.
TEST_F(Campaign, TheObsidianTowersFloorsToItsLastBossBeatenAndHome) {
    ASSERT_TRUE(bootOnStart(OBSIDIAN_TOWER_START));
    const GameState& game = runningGameState();
    ASSERT_TRUE(storyFlag(FLAG_FOURTH_DUNGEON_OPEN));
    ASSERT_EQ(game.deepestFloors[TOWER], 0) << "the tower not yet entered";
    const int32_t startLevel = game.adventurers[0].level;
    ScriptedPlayerOptions play;
    play.expeditionFloors = TOWER_FLOORS;
    play.expeditionPace = EXPEDITION_HURRIES;
    play.expeditionEveryDays = 1;
    play.visitMarkedPlaces = true;
    play.until = towerClimbed;
    play.lastDate = game.date + TOWER_DAYS;
    ScriptedPlayerRun days = playScriptedDays(play);
    printScriptedDays(days, "The Obsidian Tower to its top");
    EXPECT_STREQ(days.failure, "");
    EXPECT_FALSE(days.paymentMissed);
    EXPECT_TRUE(storyFlag(FLAG_TOWER_FIRST_BLOCK)) << "the tower's gate was staged";
    EXPECT_TRUE(storyFlag(FLAG_TOWER_FIRST_DUEL_WON));
    EXPECT_EQ(game.deepestFloors[TOWER], TOWER_FLOORS - 1);
    ASSERT_TRUE(towerClimbed()) << "the glyph's last duel was won";
    EXPECT_FALSE(storyFlag(FLAG_TOWER_TOP)) << "the tower's top was left";
    EXPECT_GT(game.adventurers[0].level, startLevel) << "grown on the way";
    EXPECT_EQ(gGameMode, GAME_MODE_WORLD_MAP) << "home";
    expectNoMessageBoxes();
}
