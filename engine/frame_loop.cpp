/*
 * Runs the game's paced loop. runFrame measures elapsed time in thirds of a millisecond, runs one
 * or more ticks per drawn frame according to gFrameSkip, and then draws with renderFrame.
 * updateTick steps loaders, play time, movies, the overlay screen switch, pending stage changes,
 * the current mode through the gGameModes table, the shown day phase and the fade. renderFrame
 * picks a render target, draws the mode or the overlay, event scenes, the fade and indicators,
 * presents, and rebuilds textures after a lost device. The parts share state through globals such
 * as gGameMode, gOverlayScreen, gEventReady and gStageChange.
 */
#include "engine/frame_loop.h"

#include "engine/colours.h"
#include "engine/debug_text.h"
#include "engine/device.h"
#include "engine/fades.h"
#include "engine/glyph_cache.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/movie.h"
#include "engine/overlay_screen.h"
#include "engine/save_file.h"
#include "engine/scene_hooks.h"
#include "engine/scene_pictures.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "engine/stage_index.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/step_times.h"

// Frame periods in thirds of a millisecond, indexed by frame skip. At 0, 50 thirds is a 60th of a
// second with one tick; at 1, 100 thirds gives 30 frames a second with two ticks each.
const uint32_t FRAME_PERIODS[FRAME_SKIP_MAX + 1] = {50, 100, 150, 250, 500};

// Indexes gGameModes; values outside the table make updates and draws do nothing.
int32_t gGameMode;
// Counts only ticks that reach the end of updateTick, whereas gUpdateCount counts every call.
int32_t gTickCounter;
int32_t gUpdateCount;
int32_t gFrameCounter;
// The shown day phase, eased toward runningGameState().dayPhase.
float gTimeOfDay;
uint32_t gMeasuredFps;

// Cleared to in every mode except the field, which uses its stage's colour.
constexpr uint32_t CLEAR_COLOR_DEFAULT = 0xFF17F0FF;

// Pacing: the time of the last run frame (ms) and the remainder carried
// from it (thirds of a millisecond).
struct FramePacing {
    uint32_t lastFrameMs;
    // Carrying the remainder keeps the average period exact: with a 50-third period, frames 17 ms
    // apart give 51 and then 52 thirds, leaving 1 and then 2.
    uint32_t restThirds;
    // Frame-rate measurement.
    uint32_t framesDrawn;
    uint32_t framesAtMeasure;
    // The start of the current measurement window, more than a second long.
    uint32_t measureMs;
};
static FramePacing sPacing;

// Empty until the game fills it at start-up; modes 4 and 12 stay empty.
GameModeEntry gGameModes[GAME_MODE_COUNT];

// Null for out-of-range modes, and every caller then skips its work.
static const GameModeEntry* currentModeEntry() {
    if (gGameMode < 0 || gGameMode >= GAME_MODE_COUNT) return nullptr;
    return &gGameModes[gGameMode];
}

// Milliseconds truncated to 32 bits, which wrap after about 49.7 days; the pacing arithmetic
// tolerates the wrap.
uint32_t getTimeMs() { return (uint32_t)(gClock->nowMicros() / 1000); }

// Starts the pacing from now, so the first frame waits a full period. The tick counters are left
// alone; resetFrameLoopState clears those.
void resetFrameLoop() {
    sPacing.lastFrameMs = getTimeMs();
    sPacing.restThirds = 0;
    sPacing.framesDrawn = 0;
    sPacing.framesAtMeasure = 0;
    sPacing.measureMs = sPacing.lastFrameMs;
    gFrameCounter = 0;
    gMeasuredFps = 0;
    gTimeOfDay = 0.0f;
}

// Returns 1 both while waiting and after a frame. It returns 0 only when there is no graphics
// device, and by then the ticks have already run.
int runFrame() {
    // Out-of-range settings would index past the period table.
    int32_t fs = gFrameSkip < 0 ? 0 : (gFrameSkip > FRAME_SKIP_MAX ? FRAME_SKIP_MAX : gFrameSkip);
    uint32_t now = getTimeMs();
    // Unsigned arithmetic: the clock may wrap.
    uint32_t acc = 3 * now - 3 * sPacing.lastFrameMs + sPacing.restThirds;
    // Input is polled once a 60th has passed, even while a longer frame-skip period is still
    // running.
    if (acc >= FRAME_PERIODS[0]) pollInput();

    uint32_t period = FRAME_PERIODS[fs];
    if (acc < period) {
        // Sleeps only when more than 10 thirds remain, and at most 5 ms at a time: with period 50,
        // acc 20 sleeps 5 ms and acc 35 sleeps 2 ms. Otherwise the next call checks again without
        // sleeping.
        if (acc < period - 10) {
            uint32_t d = period - acc - 10;
            uint32_t sleepMs = d > 10 ? 5 : d / 3 + 1;
            gClock->sleepMicros((uint64_t)sleepMs * 1000);
        }
        return 1;
    }
    // After a stall only the remainder within one period is kept, so the
    // game runs one frame instead of catching up in a burst.
    sPacing.lastFrameMs = now;
    sPacing.restThirds = acc % period;

    // fs + 1 ticks per drawn frame, each followed by a sound update.
    for (int32_t i = 0; i <= fs; ++i) {
        updateTick();
        updateSound();
    }
    if (!gOpenGraphics || !gGfxDevice) return 0;
    renderFrame();
    ++gFrameCounter;
    // The raw input bits are cleared only after a drawn frame, once all ticks of that frame have
    // seen them.
    gInputState[0].raw = 0;
    gInputState[1].raw = 0;
    return 1;
}

// On the tick after an event loads, a fade-in starts if the loader mode asks for one. When
// stepEvent reports that the event is over, the ready flag is cleared, event textures are
// released, the blackout is dropped and an end fade starts, all before the queued-event hook runs.
void runEventStep() {
    if (gEventJustLoaded == 1) {
        if (gEventLoaderMode == EVENT_LOADER_FADE_IN_BOTH || gEventLoaderMode == EVENT_LOADER_FADE_IN_CUT_OUT)
            startFadeIn(0, 17);
        gEventJustLoaded = 0;
    }
    if (gGameMode == GAME_MODE_FIELD) callHook(gSceneHooks.fieldEventTick);
    // Without a stepEvent hook a ready event never finishes here.
    if (gEventReady == 1 && gSceneHooks.stepEvent && gSceneHooks.stepEvent() != 0) {
        gEventReady = 0;
        releaseEventTextures();
        gBlackout = 0;
        if (gEventLoaderMode == EVENT_LOADER_FADE_IN_BOTH || gEventLoaderMode == EVENT_LOADER_FADE_IN_AT_END)
            startFadeIn(0, 17);
        else if (gEventLoaderMode == EVENT_LOADER_CUT_OUT_AT_END || gEventLoaderMode == EVENT_LOADER_FADE_IN_CUT_OUT)
            startFadeOut(0, 3);
        callHook(gSceneHooks.updateQueuedEvent);
    }
}

// Null for out-of-range overlay kinds, which then neither update nor draw.
static const OverlayKindEntry* currentOverlayKind() {
    int32_t kind = gOverlayScreen.kind;
    return kind >= 0 && kind < OVERLAY_KIND_COUNT ? &gOverlayKinds[kind] : nullptr;
}

// The overlay's tick also steps any running event before the overlay's own update.
static void runOverlayStep() {
    runEventStep();
    if (const OverlayKindEntry* overlay = currentOverlayKind()) callHook(overlay->update);
}

// In modes marked eventGate, a ready event takes the place of the mode's own update for that tick.
static void runModeUpdate() {
    const GameModeEntry* entry = currentModeEntry();
    if (!entry) return;
    if (entry->prelude) callHook(gSceneHooks.modePrelude);
    if (entry->eventGate && gEventReady) {
        runEventStep();
        return;
    }
    if (entry->update) entry->update();
}

// Always returns 1. Play time counts before the loading check, so it keeps running during loads
// and movies.
int updateTick() {
    ++gUpdateCount;
    pollLoaderThread();
    pollSaveWrite();
    // The play time stops at its largest value rather than wrapping to "unused".
    int32_t& playTicks = runningGameState().playTicks;
    if (gGameMode != GAME_MODE_TITLE && playTicks < INT32_MAX) ++playTicks;
    ageGlyphCache();
    // While a scene loads, only the screen effects step: the input edges, the fade and
    // gTickCounter all stand still.
    if (gSceneLoading) {
        stepScreenEffects();
        return 1;
    }
    gShowLoading = 0;
    deriveInputEdges(gInputState[0]);
    deriveInputEdges(gInputState[1]);

    // While a movie plays, only the confirm button is checked, and modes, the overlay and fades do
    // not advance.
    if (pollMedia()) {
        if (gInputState[0].pressed & BUTTON_CONFIRM) {
            stopMedia();
            gCurrentTrack = -1;
            callHook(gSceneHooks.movieSkipped);
        }
        return 1;
    }
    // The menu button toggles the overlay screen everywhere except the title and during scene
    // loads.
    if ((gInputState[0].pressed & BUTTON_MENU) && !isSceneLoading() && gGameMode != GAME_MODE_TITLE) toggleOverlayScreen(0);
    // With frame skip several ticks of one frame see the counter at 3; the
    // overlay's scene and loader start on the first of them only.
    if (gOverlayScreen.openCounter == OVERLAY_SWITCH_COUNT && gGameMode != GAME_MODE_OVERLAY) {
        gGameMode = GAME_MODE_OVERLAY;
        callHook(gSceneHooks.openOverlayScreen);
        startSceneLoader();
    }
    callHook(gSceneHooks.stepItemListSlide);

    // A stage change waits for the fade-out, stepping it each tick while the rest of the game
    // stands still. The tick it completes switches the stage and floor, starts the world loader
    // and, unless held, begins a fade-in of 17 ticks.
    if (gStageChange.pending) {
        if (!isFadeOutDone()) {
            stepTransition();
            return 1;
        }
        gStageChange.sameStage = gStageIndex == gStageChange.nextStage;
        gStageIndex = gStageChange.nextStage;
        gFloorIndex = gStageChange.entryFloor;
        startWorldLoader();
        if (!gStageChange.holdFadeIn) startFadeIn(gStageChange.fadeInKind, 17);
        gStageChange.pending = 0;
        return 1;
    }

    // While the overlay is opening or open, the mode does not update; the overlay itself steps
    // only once it has become the mode and its counter has passed 3.
    if (gOverlayScreen.openCounter > 0) {
        if (gGameMode == GAME_MODE_OVERLAY && gOverlayScreen.openCounter > 3) runOverlayStep();
    } else {
        runModeUpdate();
    }

    // The shown day phase only eases forward; a new day starts from below.
    float phase = (float)runningGameState().dayPhase;
    // With dayPhase 2 and a shown 0.5, the value jumps to 1.0 and then climbs by 0.005 a tick,
    // taking 200 ticks per phase, and it never goes past 3.5.
    if (gTimeOfDay < phase) {
        if (gTimeOfDay < phase - 1.0f) gTimeOfDay = phase - 1.0f;
        gTimeOfDay += 0.005f;
        if (gTimeOfDay > phase) gTimeOfDay = phase;
        if (gTimeOfDay > 3.5f) gTimeOfDay = 3.5f;
    }
    // The fade steps once per tick, after the mode's update.
    stepTransition();
    ++gTickCounter;
    return 1;
}

// Render counters 4 to 12 are those during which the overlay draws in place of the mode.
static bool overlayCovers(int32_t counter) { return counter >= 4 && counter <= 12; }

// Modes whose own draw gives way to an event's background pictures.
static bool modeYieldsToEventBackground(int32_t mode) {
    switch (mode) {
    case GAME_MODE_GAME_OVER:
    case GAME_MODE_ENDING:
    case GAME_MODE_MARKET:
    case GAME_MODE_ENDING_SAVE:
    case GAME_MODE_WORLD_MAP:
    case GAME_MODE_DEPARTURE:
    case GAME_MODE_CHURCH:
    case GAME_MODE_PLAZA:
    case GAME_MODE_TAVERN:
    case GAME_MODE_PLAZA_IDLE: return true;
    default: return false;
    }
}

// Zero when no hook is set, so the mode's own draw is kept.
static int32_t eventBackgroundCount() {
    return gSceneHooks.eventBackgroundCount ? gSceneHooks.eventBackgroundCount() : 0;
}

// An afterimage, a frozen frame at step 2, or an overlay at render counter 2 draws into off-screen
// surface 0, keeping the saved depth surface. Otherwise counters 3 to 12 leave the target
// uncleared, the field clears to its stage's colour, and other modes clear to the default.
static void chooseRenderTarget() {
    bool wantCapture = gAfterimageStep > 0 || gFrozenFrameStep == 2 || gOverlayScreen.renderCounter == 2;
    // Without the off-screen targets the frame is drawn straight to the back
    // buffer, and the effects draw their plain fallbacks.
    if (wantCapture && offscreenTargetsInUse()) {
        gSavedRenderTarget = gGfxDevice->getRenderTarget();
        gSavedDepthSurface = gGfxDevice->getDepthStencilSurface();
        gGfxDevice->setRenderTarget(gRenderTargetSurfaces[0], gSavedDepthSurface);
        gScreenCaptured = 1;
        gGfxDevice->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, BLACK, 1.0f, 0);
        gGfxDevice->setTransform(GFX_TS_PROJECTION, gCamera.projection.m);
        return;
    }
    int32_t counter = gOverlayScreen.renderCounter;
    if (counter >= 3 && counter <= 12) return;
    if (gGameMode == GAME_MODE_FIELD) {
        if (!gCurrentStage) return;
        const int32_t* c = gCurrentStage->backcolor;
        // Each component is masked to a byte: backcolor {10, 20, 300} gives 0xFF0A142C.
        uint32_t argb = 0xFF000000u | (uint32_t)(c[0] & 0xFF) << 16 | (uint32_t)(c[1] & 0xFF) << 8 | (uint32_t)(c[2] & 0xFF);
        gGfxDevice->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, argb, 1.0f, 0);
        return;
    }
    gGfxDevice->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, CLEAR_COLOR_DEFAULT, 1.0f, 0);
}

// Returns whether the mode's draw already drew the afterimage.
static bool drawCurrentMode() {
    // The field draws normally with no event, and with an event it draws its under-event view only
    // when the event has no background pictures. Yielding modes hide their own draw behind an
    // event's backgrounds. The result is true only for a field draw whose hook exists and flags
    // drawsAfterimage.
    const GameModeEntry* entry = currentModeEntry();
    if (!entry) return false;
    if (gGameMode == GAME_MODE_FIELD) {
        if (!gEventReady) {
            callHook(entry->draw);
            return entry->draw && entry->drawsAfterimage;
        }
        if (eventBackgroundCount() == 0) callHook(gSceneHooks.drawFieldUnderEvent);
        drawBlackout();
        callHook(gSceneHooks.drawEventScene);
        return false;
    }
    bool yields = modeYieldsToEventBackground(gGameMode);
    bool hidden = yields && gEventReady && eventBackgroundCount() > 0;
    if (!hidden) callHook(entry->draw);
    if (yields) {
        drawBlackout();
        if (gEventReady) callHook(gSceneHooks.drawEventScene);
    }
    return false;
}

// For the overlay, the overlay's pictures are reloaded, then those of the mode it interrupted; a
// saved mode that is itself the overlay, or is out of range, reloads nothing more.
void reloadCurrentModeTextures() {
    int32_t mode = gGameMode;
    if (mode == GAME_MODE_OVERLAY) {
        // The overlay's own pictures, then those of the scene it interrupted.
        if (const OverlayKindEntry* overlay = currentOverlayKind()) callHook(overlay->reload);
        mode = gOverlayScreen.savedMode;
    }
    if (mode < 0 || mode >= GAME_MODE_COUNT || mode == GAME_MODE_OVERLAY) return;
    callHook(gGameModes[mode].reload);
}

// Acts only once the device can be reset. It waits for the loader, releases all textures, resets,
// and then reloads system, mode and event textures in that order; a failed reset leaves gDeviceOk
// at 0, so the next frame tries again.
static void recoverLostDevice() {
    if (gGfxDevice->testCooperativeLevel() != GFX_DEVICE_NOT_RESET) return;
    // A loader may still be creating textures in the groups released here.
    waitForLoaderThread();
    callHook(gSceneHooks.releaseAllTextures);
    if (gGfxDevice->reset(gPresentParams) != GFX_OK) return;   // tried again next frame
    gDeviceOk = 1;
    loadSystemTextures();
    reloadCurrentModeTextures();
    if (gEventReady) callHook(gSceneHooks.loadEventTextures);
}

static void measureFrameRate() {
    ++sPacing.framesDrawn;
    uint32_t now = getTimeMs();
    uint32_t elapsed = now - sPacing.measureMs;
    if (elapsed > 1000) {
        // Integer frames per second over the window: 62 frames in 1010 ms gives 61.
        gMeasuredFps = (sPacing.framesDrawn - sPacing.framesAtMeasure) * 1000 / elapsed;
        sPacing.framesAtMeasure = sPacing.framesDrawn;
        sPacing.measureMs = now;
    }
}

void renderFrame() {
    // The movie stands in for the whole frame, as its window covered the screen.
    if (pollMedia()) {
        // If the device is lost, recovery is tried in the same call.
        if (gDeviceOk) drawMovieFrame();
        if (!gDeviceOk) recoverLostDevice();
        return;
    }
    // Screen effects and the overlay's render counter step once per drawn frame here; during loads
    // updateTick steps the effects instead.
    stepScreenEffects();
    stepOverlayRenderCounter();

    if (gDeviceOk) {
        gSpriteVertexCount = 0;
        gScreenCaptured = 0;
        chooseRenderTarget();
        gGfxDevice->setRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
        gGfxDevice->beginScene();

        int32_t counter = gOverlayScreen.renderCounter;
        bool afterimageDrawn = false;
        // The draw order is fixed: the mode, the afterimage, the overlay and its event, the
        // loading band, then the fade cover over all of them, with the loading indicator and the
        // field's end overlay above the fade.
        if (!gShowLoading && !overlayCovers(counter)) afterimageDrawn = drawCurrentMode();
        if (!afterimageDrawn) drawAfterimage();
        if (overlayCovers(counter) && !gShowLoading) {
            if (const OverlayKindEntry* overlay = currentOverlayKind()) callHook(overlay->draw);
            if (gEventReady) callHook(gSceneHooks.drawEventScene);
        }
        if (gGameMode == GAME_MODE_FIELD || overlayCovers(counter)) callHook(gSceneHooks.drawLoadingBand);
        drawTransitionOverlay();
        drawLoadingIndicator();
        if (gGameMode == GAME_MODE_FIELD) callHook(gSceneHooks.drawFieldOverlayEnd);

        gGfxDevice->setRenderState(GFX_RS_CULLMODE, GFX_CULL_CCW);
        if (gDispFps == 0) drawFpsCounter();
        gGfxDevice->setTexture(0, nullptr);
        gGfxDevice->endScene();
        // A device lost at present is recovered below, in this same call.
        if (gGfxDevice->present() == GFX_DEVICE_LOST) gDeviceOk = 0;
        // gFrameCounter rises only after renderFrame returns, so this marks the first presented
        // frame.
        if (gFrameCounter == 0) stepTimeMark("firstFramePresented");
    }
    if (!gDeviceOk) recoverLostDevice();
    // Counts every call that gets past the movie, including frames not drawn because the device
    // was lost.
    measureFrameRate();
}

// Zeroes the pacing, lastFrameMs included, so the next runFrame finds a whole period elapsed and
// runs a frame at once unless resetFrameLoop is called first.
void resetFrameLoopState() {
    gGameMode = GAME_MODE_TITLE;
    gTickCounter = 0;
    gUpdateCount = 0;
    gFrameCounter = 0;
    gTimeOfDay = 0.0f;
    gMeasuredFps = 0;
    sPacing = FramePacing{};
}
