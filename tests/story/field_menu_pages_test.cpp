// The pause menu's pages on a booted game, opened with the pad: the options
// page changes the voice level without a sound, and the party page, drawn
// by the real device, shows the worn equipment, the availability badges,
// the hint plate and, in the skill view, the unlocked skills' cells.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "adventurers/adventurers_state.h"
#include "platform/audio.h"
#include "engine/dialogs.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "engine/save_file.h"
#include "engine/settings.h"
#include "engine/story_flags.h"
#include "platform/file_requests.h"
#include "shop/shop.h"
#include "story/field_menu.h"
#include "story/options_window.h"
#include "story/pause_cells.h"
#include "story/story.h"
#include "story/story_files.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

// Confirms through scenes and questions every other tick until done.
template <typename Condition>
bool playUntil(Condition done, int32_t limit) {
    for (int32_t t = 0; t < limit; ++t) {
        if (done()) return true;
        holdButtons((gEventReady != 0 || isDialogActive()) && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    }
    return done();
}

// Vuror is for hire (by the story, and by her True Card), at level 1 with
// a sword in her hand and nothing else on.
void vurorAtHand(GameState& game) {
    game.storyFlags[FLAG_ADVENTURER_AVAILABLE + 0] = 1;
    game.storyFlags[FLAG_ADVENTURER_CARD + 0] = 1;
    for (int32_t& key : game.adventurers[0].equipment) key = ITEM_KEY_NONE;
    game.adventurers[0].equipment[0] = makeItemKey(1, 0, 0);
    game.adventurers[0].level = 0;
}

// Boots on the saved game and opens the pause menu over the shop floor.
void openMenu(const GfxBackend* gfx, void (*change)(GameState&)) {
    HarnessOptions options;
    options.seed = 4242;
    options.gfx = gfx;
    options.audio = &AUDIO_HEADLESS;
    ASSERT_TRUE(harnessBootSavedGame(options, change));
    ASSERT_TRUE(playUntil([] { return gGameMode == GAME_MODE_FIELD && !isSceneLoading() &&
                                      gShopFloor.shopFloorState == SHOP_FLOOR_WALKING; },
                          400));
    ASSERT_GE(harnessPlayScenesThrough(), 0);
    openPauseMenu();
    ASSERT_TRUE(playUntil([] { return gGameMode == GAME_MODE_OVERLAY && gOverlayScreen.openCounter >= OVERLAY_OPEN_COUNT; },
                          100));
    holdButtons(0, 2);
}

// Moves the column's cursor to the entry and opens its page.
void openPage(int32_t entry) {
    for (int32_t i = 0; i < 8 && gFieldMenu.entryIds[gFieldMenu.menuCursor] != entry; ++i) tapButtons(BUTTON_DOWN, 2);
    ASSERT_EQ(gFieldMenu.entryIds[gFieldMenu.menuCursor], entry);
    tapButtons(BUTTON_CONFIRM, 2);
    ASSERT_TRUE(playUntil([] { return gFieldMenu.pageSlide == 10; }, 60));
    holdButtons(0, 2);
}

bool voiceSampleAsked() {
    for (int32_t i = 0; i < fileRequestKept(); ++i)
        if (strstr(fileRequestAt(i).path, "00sa_sys01a")) return true;
    return false;
}

TEST(FieldMenuPages, AVoiceLevelChangeInTheMenuPlaysNothing) {
    ASSERT_NO_FATAL_FAILURE(openMenu(&GFX_RECORDING, nullptr));
    ASSERT_NO_FATAL_FAILURE(openPage(MENU_OPTIONS));
    tapButtons(BUTTON_DOWN, 2);
    tapButtons(BUTTON_DOWN, 2);
    ASSERT_EQ(gFieldMenu.optionsRow, OPTION_ROW_VOICE);
    const int32_t before = gOptionVoiceLevel;
    fileRequestsRecord(true);
    tapButtons(before > 0 ? BUTTON_LEFT : BUTTON_RIGHT, 4);
    EXPECT_NE(gOptionVoiceLevel, before);
    EXPECT_EQ(gFieldMenu.optionsState, 1);
    EXPECT_FALSE(voiceSampleAsked()) << "the voice clip is the title's feedback only";
    fileRequestsRecord(false);
    harnessShutdown();
}

// Sums of the colour channels over a rectangle of the frame.
struct Tint {
    int64_t r = 0, g = 0, b = 0;
};
Tint tintOf(const std::vector<uint32_t>& frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Tint t;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            uint32_t p = frame[(size_t)y * 640 + x];
            t.r += p >> 16 & 0xFF;
            t.g += p >> 8 & 0xFF;
            t.b += p & 0xFF;
        }
    return t;
}

TEST(FieldMenuPages, ThePartyPageShowsEquipmentBadgesHintAndUnlockedSkills) {
    ASSERT_NO_FATAL_FAILURE(openMenu(&GFX_HEADLESS, vurorAtHand));
    ASSERT_EQ(gFieldMenu.entryIds[0], MENU_PARTY);
    ASSERT_NO_FATAL_FAILURE(openPage(MENU_PARTY));
    holdButtons(0, 1);
    std::vector<uint32_t> summary(640 * 480);
    ASSERT_TRUE(harnessReadFrame(summary.data(), 640, 480));

    // The badges: the story's green one and the True Card's amber one.
    Tint story = tintOf(summary, 330, 12, 430, 28), card = tintOf(summary, 458, 12, 558, 28);
    EXPECT_GT(story.g, story.r) << "story badge";
    EXPECT_GT(card.r, card.b) << "True Card badge";
    // The sword on the first equipment row, nothing on the second.
    Tint worn = tintOf(summary, 320, 298, 600, 326), bare = tintOf(summary, 320, 327, 600, 355);
    EXPECT_GT(worn.r + worn.g + worn.b, bare.r + bare.g + bare.b + 20000) << "the first slot's icon and name";
    // The hint plate over the menu's fixed plate.
    Tint hint = tintOf(summary, 380, 436, 612, 460);

    // Confirm: the skill view. Vuror's skill rows stand at 288 and 368; the
    // first is open (the lit cell), the second still locked.
    tapButtons(BUTTON_CONFIRM, 2);
    ASSERT_EQ(gFieldMenu.detailShown, 1);
    holdButtons(0, 1);
    std::vector<uint32_t> skills(640 * 480);
    ASSERT_TRUE(harnessReadFrame(skills.data(), 640, 480));
    Tint open = tintOf(skills, 140, 296, 500, 360), locked = tintOf(skills, 140, 376, 500, 440);
    EXPECT_GT(open.r, locked.r + 200000) << "the unlocked skill's cell";
    Tint board = tintOf(skills, 380, 436, 612, 460);
    EXPECT_NE(hint.r + hint.g + hint.b, board.r + board.g + board.b) << "the hint plate only under the summary";
    harnessShutdown();
}

}   // namespace
