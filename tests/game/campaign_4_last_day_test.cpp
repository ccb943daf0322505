// The story's last day from its morning (see campaign.h), played to the last
// payment and the ending: the ending's save is the start of endless play.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "story/story.h"
#include "tests/game/campaign.h"
#include "tests/harness/scripted_player.h"

using namespace campaign;

namespace {

constexpr int32_t LAST_DEBT = 500000;
constexpr int32_t ENDING_SLOT = 1;
// The True Card goes to the adventurer with the most trips: Vuror, who made
// every one of them.
constexpr int32_t VUROR = 0;

}  // namespace

// From the last day's morning on the town map, the Lapis Ruins not yet open,
// the scripted player keeps the shop to the night's report, which pays the
// last debt. The ending's scenes play, the True Card is given, "Save the
// game?" is answered yes and the endless game saved; that slot, kept as
// endless play's start, is taken up by a fresh start from the title: endless
// play on the day after the last.
TEST_F(Campaign, TheLastDaysPaymentMadeTheEndingSavesAndEndlessPlayBegins) {
    ASSERT_TRUE(bootOnStart(LAST_DAY_START));
    const GameState& game = runningGameState();
    ASSERT_EQ(game.date, STORY_LAST_DATE);
    ASSERT_FALSE(storyFlag(FLAG_FIFTH_DUNGEON_OPEN)) << "the ruins open only after the story's end";

    ScriptedPlayerOptions play;
    play.lastDate = STORY_LAST_DATE;
    ScriptedPlayerRun days = playScriptedDays(play);
    printScriptedDays(days, "The story's last day");
    EXPECT_STREQ(days.failure, "");
    EXPECT_FALSE(days.paymentMissed);
    ASSERT_EQ(days.dayCount, 1);
    EXPECT_EQ(days.days[0].date, STORY_LAST_DATE);
    EXPECT_EQ(days.days[0].quota, LAST_DEBT);
    EXPECT_EQ(days.days[0].paid, LAST_DEBT);
    ASSERT_EQ(gGameMode, GAME_MODE_ENDING_SAVE) << "the last debt paid, the ending";

    // The ending: its scenes, the True Card, and the endless game saved.
    ASSERT_TRUE(playEndingSave(ENDING_SLOT));
    const GameState& endless = gSaveImage.slots[ENDING_SLOT];
    EXPECT_EQ(endless.playMode, PLAY_MODE_ENDLESS);
    EXPECT_EQ(endless.storyFlags[FLAG_ENDLESS], 1);
    EXPECT_EQ(endless.storyFlags[FLAG_ADVENTURER_CARD + VUROR], 1) << "Vuror's True Card";
    EXPECT_EQ(endless.storyFlags[FLAG_FIFTH_DUNGEON_OPEN], 0);
    TempFolder folder("campaign");
    const std::string kept = keepStart(ENDLESS_START, ENDING_SLOT, folder);
    ASSERT_NE(kept, "") << "the ending's slot kept as endless play's start";
    expectNoMessageBoxes();
    harnessShutdown();

    // A fresh start, and the title's Load takes the slot up: endless play.
    HarnessOptions options;
    options.seed = runSeed() + 1;  // a fresh start: another seed than the day's
    ASSERT_TRUE(harnessBootSlotFixture(options, kept.c_str()));
    const GameState& loaded = runningGameState();
    EXPECT_EQ(loaded.playMode, PLAY_MODE_ENDLESS);
    EXPECT_EQ(loaded.date, STORY_LAST_DATE + 1);
    EXPECT_EQ(gGameMode, GAME_MODE_FIELD);
    expectNoMessageBoxes();
}
