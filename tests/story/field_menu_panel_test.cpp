// The pause menu's pages as drawn on a booted game, read through a
// capturing device.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "engine/scene_pictures.h"
#include "engine/story_flags.h"
#include "story/field_menu.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/engine/capturing_device.h"
#include "tests/story/title_fixture.h"

// The party page shows the adventurer panel of the HUD (HP and SP with their
// figures) under the stats: every quad drawn from the panel's sheet lies on
// the screen.
using FieldMenuPartyPage = TitleGame;

TEST_F(FieldMenuPartyPage, ShowsTheAdventurerPanelOnTheScreen) {
    GameState& saved = playedSlot(3);
    saved.storyFlags[FLAG_ADVENTURER_AVAILABLE + 0] = 1;
    testSaveImage().header.lastSaveSlot = 3;
    boot();
    chooseEntry(TITLE_LOAD);
    run(TITLE_WINDOW_SLIDE);
    tapButtons(BUTTON_CONFIRM, 0);
    // The loaded game's scene has finished loading: its loader thread uploads
    // pictures through the device this test swaps for a moment below.
    ASSERT_TRUE(runUntil(
        [] { return gGameMode != GAME_MODE_TITLE && !isDialogActive() && !isSceneLoading() && !isLoaderThreadRunning(); },
        200));

    gOverlayScreen.kind = OVERLAY_PAUSE_MENU;
    openFieldMenu();
    ASSERT_GT(gFieldMenu.entryCount, 0);
    ASSERT_EQ(gFieldMenu.entryIds[0], MENU_PARTY);
    gFieldMenu.menuCursor = 0;
    gFieldMenu.pageOpen = 1;
    gFieldMenu.pageSlide = 10;

    GfxDevice* real = gGfxDevice;
    CapturingDevice capture(real);
    gGfxDevice = &capture;
    drawFieldMenu();
    gGfxDevice = real;
    gOverlayScreen = OverlayScreenState{};

    int32_t panelQuads = 0;
    for (const DrawnQuad& q : capture.quads) {
        if (q.texture != gHpMpBaseTexture.texture) continue;
        ++panelQuads;
        EXPECT_GE(q.top, 0.0f);
        EXPECT_LE(q.bottom, 480.0f);
        EXPECT_GE(q.left, 0.0f);
        EXPECT_LE(q.right, 640.0f);
    }
    // The back, two bars, the frame, two labels, the figures "80/80" and
    // "20/20", the portrait and a skill.
    EXPECT_GE(panelQuads, 16);
}
