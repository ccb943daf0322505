/*
 * Handles the main window's events on the main thread: activation gates frames and input, a close
 * may ask before quitting, Escape opens the pause menu or closes an idle title, menu commands go
 * to handleCommand, and resizing keeps the shape when locked. MENU_SHORTCUTS is the key table
 * createMainWindow hands to the window. applyAspectLock and scaledWindowRect work on outer
 * rectangles as left, top, right, bottom, adding the frame, caption and menu from WindowMetrics to
 * the client size. Quitting takes two steps: a close event may ask, then closeMainWindow posts the
 * quit event that messageLoopStep ends on.
 */
#include "game/window_proc.h"

#include <algorithm>

#include "engine/config_index.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "engine/settings.h"
#include "field/field.h"
#include "game/startup.h"
#include "story/story.h"
#include "story/story_state.h"

// Nonzero unless the window is minimised; messageLoopStep runs frames only while it is set.
int32_t gAppActive;

const WindowShortcut MENU_SHORTCUTS[] = {
    {'q', WINDOW_MOD_CTRL, MENU_EXIT},
    {'t', WINDOW_MOD_CTRL, MENU_RETURN_TO_TITLE},
    {'a', WINDOW_MOD_CTRL, MENU_ASPECT_LOCK},
    {'1', WINDOW_MOD_CTRL, MENU_SCALE_50},
    {'2', WINDOW_MOD_CTRL, MENU_SCALE_100},
    {'3', WINDOW_MOD_CTRL, MENU_SCALE_150},
    {'4', WINDOW_MOD_CTRL, MENU_SCALE_200},
    {'5', WINDOW_MOD_CTRL, MENU_SCALE_300},
    {WINDOW_KEY_F1, WINDOW_MOD_NONE, MENU_ABOUT},
    // The effect editor's bank saves; with the editor off the first returns
    // to the title like Ctrl+T and the others do nothing.
    {'1', WINDOW_MOD_CTRL | WINDOW_MOD_SHIFT, MENU_RETURN_TO_TITLE},
    {'2', WINDOW_MOD_CTRL | WINDOW_MOD_SHIFT, MENU_SAVE_EFFECTS_2},
    {'3', WINDOW_MOD_CTRL | WINDOW_MOD_SHIFT, MENU_SAVE_EFFECTS_3},
    {'4', WINDOW_MOD_CTRL | WINDOW_MOD_SHIFT, MENU_SAVE_EFFECTS_4},
};
const int32_t MENU_SHORTCUT_COUNT = sizeof MENU_SHORTCUTS / sizeof MENU_SHORTCUTS[0];

// エフェクトデータ１を保存しました (and ２, ３, ４): the effect editor's bank saves.
static const char* const EFFECT_SAVED_TEXTS[4] = {
    "\x83\x47\x83\x74\x83\x46\x83\x4E\x83\x67\x83\x66\x81\x5B\x83\x5E\x82\x50\x82\xF0\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD",
    "\x83\x47\x83\x74\x83\x46\x83\x4E\x83\x67\x83\x66\x81\x5B\x83\x5E\x82\x51\x82\xF0\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD",
    "\x83\x47\x83\x74\x83\x46\x83\x4E\x83\x67\x83\x66\x81\x5B\x83\x5E\x82\x52\x82\xF0\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD",
    "\x83\x47\x83\x74\x83\x46\x83\x4E\x83\x67\x83\x66\x81\x5B\x83\x5E\x82\x53\x82\xF0\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD",
};

static const char ABOUT_TEXT[] =
    "Tollivand v.1.108\n"
    "\n"
    "Keyboard shortcuts:\n"
    "Ctrl+T  Return to Title Screen\n"
    "Ctrl+Q  Exit\n"
    "Ctrl+A  Fix window aspect ratio\n"
    "Ctrl+1..5  Display scaling 50% / 100% / 150% / 200% / 300%\n"
    "F1  About\n"
    "Ctrl+Shift+1..4  Save effect bank 1..4 (effect editor on)";

// The client height follows the width at 640:480. Both frames are taken off the dragged width,
// three quarters of the rest is the client height, and the frames, menu and caption are added
// back. For example, width 1296 with frame 8, menu 20 and caption 24 gives (1296-16)*480/640 =
// 960, so h = 1020.
void applyAspectLock(int32_t edge, int32_t rect[4], const WindowMetrics& m) {
    int32_t h = (rect[2] - rect[0] - 2 * m.frame) * 480 / 640 + 2 * m.frame + m.menu + m.caption;
    // Side and bottom drags move the bottom edge. Top drags move the top edge and, if it would go
    // above 0, pin the top at 0 with the bottom at h; other edges are left alone.
    switch (edge) {
    case WINDOW_EDGE_LEFT:
    case WINDOW_EDGE_RIGHT:
    case WINDOW_EDGE_BOTTOM_LEFT:
    case WINDOW_EDGE_BOTTOM_RIGHT:
    case WINDOW_EDGE_BOTTOM:
        rect[3] = rect[1] + h;
        break;
    case WINDOW_EDGE_TOP:
    case WINDOW_EDGE_TOP_LEFT:
    case WINDOW_EDGE_TOP_RIGHT:
        rect[1] = rect[3] - h;
        if (rect[1] < 0) {
            rect[1] = 0;
            rect[3] = h;
        }
        break;
    default:
        break;
    }
}

// k counts halves of the screen size: k = 3 turns a 640x480 screen into a 960x720 client.
void scaledWindowRect(int32_t k, int32_t screenW, int32_t screenH, const WindowMetrics& m, const int32_t usable[4],
                      int32_t rect[4]) {
    int32_t extraW = 2 * m.frame, extraH = m.caption + m.menu + 2 * m.frame;
    int32_t clientW = screenW * k / 2;
    int32_t clientH = screenH * k / 2;
    // A step larger than the desktop takes the largest size of the screen's
    // shape that fits instead.
    int32_t roomW = usable[2] - usable[0] - extraW, roomH = usable[3] - usable[1] - extraH;
    // For example, a usable 1280x720 with frame 4, caption 20 and menu 20 leaves 1272x672. k = 4
    // on 640x480 wants 1280x960, which is too big. Width 1272 gives height 954, still over 672, so
    // the height becomes 672 and the width 896. Without positive room the wanted size stays.
    if (roomW > 0 && roomH > 0 && (clientW > roomW || clientH > roomH)) {
        clientW = roomW;
        clientH = clientW * screenH / screenW;
        if (clientH > roomH) {
            clientH = roomH;
            clientW = clientH * screenW / screenH;
        }
    }
    int32_t outerW = clientW + extraW, outerH = clientH + extraH;
    // The top-left corner stays unless the window would then reach past the
    // desktop's right or bottom edge; it never goes above or left of it.
    rect[0] = std::max(std::min(rect[0], usable[2] - outerW), usable[0]);
    rect[1] = std::max(std::min(rect[1], usable[3] - outerH), usable[1]);
    rect[2] = rect[0] + outerW;
    rect[3] = rect[1] + outerH;
}

static void scaleWindow(int32_t k) {
    int32_t usable[4];
    gWindow->usableArea(usable);
    int32_t rect[4];
    // The current top-left corner is the starting point, and only the size changes.
    gWindow->getPosition(&rect[0], &rect[1]);
    scaledWindowRect(k, gScreenSize.width, gScreenSize.height, gWindow->metrics(), usable, rect);
    gWindow->setOuterRect(rect);
}

const char RETURN_TO_TITLE_QUESTION[] = "Return to the title screen?\nProgress since the last save will be lost.";
const char RETURN_TO_TITLE_CAPTION[] = "TITLE?";

// Like the quit, the return to the title asks first in a window, unless
// nothing would be lost: the title and the opening have no game to lose.
static bool returnToTitleConfirmed() {
    if (!gWindowed || gGameMode == GAME_MODE_TITLE || gGameMode == GAME_MODE_OPENING) return true;
    return showMessageBox(RETURN_TO_TITLE_QUESTION, RETURN_TO_TITLE_CAPTION, MESSAGE_BOX_YES_NO) == MESSAGE_BOX_ANSWER_YES;
}

static void closeMainWindow() {
    // The window itself is destroyed at the end of shut-down, after the
    // device that draws into it.
    gWindow->getPosition(&gWindowPos[0], &gWindowPos[1]);
    WindowEvent quit = {};
    quit.kind = WINDOW_EVENT_QUIT;
    quit.a = 0;
    windowPostEvent(quit);
}

static void handleCommand(int32_t command) {
    // Client size in halves of the screen size, one per scale command: 50% is 1, 300% is 6.
    static const int32_t SCALE_HALVES[5] = {1, 2, 3, 4, 6};
    switch (command) {
    case MENU_EXIT: {
        WindowEvent close = {};
        close.kind = WINDOW_EVENT_CLOSE;
        // Exit posts a close event rather than quitting, so it passes the same question as the
        // window's close box.
        windowPostEvent(close);
        break;
    }
    case MENU_RETURN_TO_TITLE:
        // Ctrl+T and Ctrl+Shift+1 share this command, so with the editor on either one saves bank
        // 0 instead of returning to the title.
        if (gEffectEditorOn) {
            if (saveEffectBank(0)) showMessageBox(EFFECT_SAVED_TEXTS[0], "system", MESSAGE_BOX_OK);
        } else if (returnToTitleConfirmed()) {
            returnToTitle();
        }
        break;
    case MENU_ASPECT_LOCK:
        gWindowAspectLock = gWindowAspectLock ? 0 : 1;
        gWindow->setCommandChecked(MENU_ASPECT_LOCK, gWindowAspectLock == 1);
        break;
    case MENU_SCALE_50:
    case MENU_SCALE_100:
    case MENU_SCALE_150:
    case MENU_SCALE_200:
    case MENU_SCALE_300:
        scaleWindow(SCALE_HALVES[command - MENU_SCALE_50]);
        break;
    case MENU_ABOUT:
        showMessageBox(ABOUT_TEXT, "About", MESSAGE_BOX_OK);
        break;
    case MENU_SAVE_EFFECTS_2:
    case MENU_SAVE_EFFECTS_3:
    case MENU_SAVE_EFFECTS_4:
        if (gEffectEditorOn) {
            // Commands 2 to 4 become banks 1 to 3, which index EFFECT_SAVED_TEXTS too; the
            // subtraction needs the three commands to be consecutive.
            int32_t bank = command - MENU_SAVE_EFFECTS_2 + 1;
            if (saveEffectBank(bank)) showMessageBox(EFFECT_SAVED_TEXTS[bank], "system", MESSAGE_BOX_OK);
        }
        break;
    default:
        break;
    }
}

void mainWndProc(const WindowEvent& event) {
    switch (event.kind) {
    case WINDOW_EVENT_ACTIVATE:
        // Frames keep running while the window is merely inactive; only a nonzero event.b stops
        // them.
        gAppActive = event.b == 0 ? 1 : 0;
        // Deactivated without being minimised lets the devices go; any other
        // change takes them back.
        setInputAcquired(!(event.a == 0 && event.b == 0));
        break;
    case WINDOW_EVENT_CLOSE:
        // There is no question in full screen, after the title's own quit choice, or for a forced
        // close.
        if (gWindowed && !gTitle.quitChosen && event.a != WINDOW_CLOSE_FORCED) {
            int32_t answer = showMessageBox("Do you really want to quit the game?", "EXIT?", MESSAGE_BOX_YES_NO);
            if (answer != MESSAGE_BOX_ANSWER_YES) break;
        }
        closeMainWindow();
        break;
    case WINDOW_EVENT_KEY_DOWN:
        // Escape is ignored while a scene loads. Outside the title it opens the pause menu; on an
        // idle title it posts a close event, which may still ask.
        if (event.a != WINDOW_KEY_ESCAPE || isSceneLoading()) break;
        if (gGameMode != GAME_MODE_TITLE) {
            openPauseMenu();
        } else if (isTitleIdle()) {
            WindowEvent close = {};
            close.kind = WINDOW_EVENT_CLOSE;
            windowPostEvent(close);
        }
        break;
    case WINDOW_EVENT_COMMAND:
        handleCommand(event.a);
        break;
    case WINDOW_EVENT_SIZING:
        // With the lock off, the drag's rectangle is left as the window proposed it.
        if (gWindowAspectLock == 1) {
            int32_t rect[4] = {event.rect[0], event.rect[1], event.rect[2], event.rect[3]};
            applyAspectLock(event.a, rect, gWindow->metrics());
            gWindow->setOuterRect(rect);
        }
        break;
    default:
        break;
    }
}

