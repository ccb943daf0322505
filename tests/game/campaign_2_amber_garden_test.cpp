// The Amber Garden from its start (the Jade Way's run saved it, see
// campaign.h), played to its last boss and on to the Obsidian Tower's
// opening, where the game saves the tower's start.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/story_flags.h"
#include "story/story.h"
#include "tests/game/campaign.h"
#include "tests/harness/scripted_player.h"
#include "tests/temp_folder.h"

using namespace campaign;

namespace {

bool towerOpen() { return storyFlag(FLAG_FOURTH_DUNGEON_OPEN) != 0; }

// Days the scripted player is given, and the garden's floors.
constexpr int32_t GARDEN_DAYS = 6;
constexpr int32_t GARDEN_FLOORS = 30;
// The first and the second weeks' payments are due at the reports of these
// dates (0-based).
constexpr int32_t FIRST_PAYMENT_DATE = 7;
constexpr int32_t SECOND_PAYMENT_DATE = 14;

}  // namespace

// From the Amber Garden's start (the Jade Way's run saved it) the scripted
// player keeps the shop, looks in at the town's marked places each phase
// and goes into the garden at noon on her way to its last boss, from its
// first row: its floors passed by the pad (the crab of its twentieth floor
// struck on its face), the archer beaten in her three bouts, her staging
// read as a player reads it, and home through the way the arena opens. She
// plays on until the story opens the Obsidian Tower (a stranger at the
// plaza, the assassin's visit, the swordsman's news). The second week's
// debt falls due on the way or after, and the first's too when the Jade
// Way's run opened the garden within the first week.
TEST_F(Campaign, TheAmberGardensFloorsToItsLastBossBeatenAndTheObsidianTowerOpens) {
    ASSERT_TRUE(bootOnStart(AMBER_GARDEN_START));
    const GameState& game = runningGameState();
    ASSERT_TRUE(storyFlag(FLAG_THIRD_DUNGEON_OPEN));
    const int32_t paymentsDue = game.date <= FIRST_PAYMENT_DATE ? 2 : 1;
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
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP);
    expectNoMessageBoxes();

    // Saved by the game's own writer and kept: the tower's start.
    TempFolder folder("campaign");
    EXPECT_NE(saveStart(OBSIDIAN_TOWER_START, folder), "") << "written and sealed by the game's writer";

    // The second week's debt is paid on its day: among the garden's days, or
    // from the tower's start by the shop's days to the payment day's report,
    // kept as a story-following player keeps them.
    int32_t paid = days.paymentsMade;
    if (game.date <= SECOND_PAYMENT_DATE) {
        ScriptedPlayerOptions shop;
        shop.visitMarkedPlaces = true;
        shop.lastDate = SECOND_PAYMENT_DATE;
        ScriptedPlayerRun toPayment = playScriptedDays(shop);
        printScriptedDays(toPayment, "The tower's start to the second payment");
        EXPECT_STREQ(toPayment.failure, "");
        EXPECT_FALSE(toPayment.paymentMissed);
        paid += toPayment.paymentsMade;
    }
    EXPECT_EQ(paid, paymentsDue) << "the second week's 30,000 paid";
}
