/*
 * Opens and closes the overlay screens (pause menu, results, item choice) over the running scene
 * and draws the screen effects around them. These are the overlay transition, a frozen-frame fade
 * and an afterimage, each driven by a per-frame step counter. stepScreenEffects advances the
 * frozen frame, the afterimage and openCounter. stepOverlayRenderCounter advances renderCounter,
 * which drawOverlayTransition reads. With both offscreen targets available, the captured screen in
 * target texture 0 is faded and blurred; otherwise a tinted quad stands in.
 */
#include "engine/overlay_screen.h"

#include <cmath>
#include <numbers>

#include "engine/colours.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/render_states.h"
#include "engine/save_file.h"
#include "engine/scene_hooks.h"
#include "engine/scene_pictures.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "engine/story_flags.h"

OverlayScreenState gOverlayScreen;
// 0 when idle; from 1 it steps once per frame, and reaching 32 returns it to 0.
int32_t gFrozenFrameStep;
int32_t gAfterimageStep;
// The step at which the afterimage ends; startAfterimage sets it.
int32_t gAfterimageLength = 32;
int32_t gScreenCaptured;
TextureSlot gAfterimageTexture;
TextureSlot gTransitionTexture;
// Non-null while a capture is open; restoreCapturedTarget sets these back as the render target and
// nulls them.
GfxSurface* gSavedRenderTarget;
GfxSurface* gSavedDepthSurface;

constexpr int32_t FROZEN_FRAME_END = 32;
constexpr int32_t STRIP_HEIGHT = 256;
constexpr uint32_t STRIP_CLEAR = 0xFF0000C8;
constexpr uint32_t BLUR_CLEAR_PAUSE = 0xFF173C8C;
constexpr uint32_t BLUR_CLEAR_OTHER = 0xFF3C3C3C;
constexpr uint32_t BLUR_LAYER_COLOUR = 0x14DCDCDC;   // alpha 20, grey 220
constexpr int32_t BLUR_LAYERS = 12;

// While opening, a counter climbs to 12 and stays; while closing it runs on
// to 20 and wraps to 0.
static void advanceOpenCounter(int32_t& counter) {
    // 0 means idle and stays 0. Closing from 12, the counter steps 13 to 19, and the step that
    // reaches 20 sets it to 0.
    if (counter <= 0) return;
    ++counter;
    if (gOverlayScreen.opening) {
        if (counter > OVERLAY_OPEN_COUNT) counter = OVERLAY_OPEN_COUNT;
    } else if (counter >= OVERLAY_CLOSED_COUNT) {
        counter = 0;
    }
}

void stepScreenEffects() {
    // Each effect steps only once started: a frozen frame started at 1 is back to 0 after 31
    // steps.
    if (gFrozenFrameStep > 0 && ++gFrozenFrameStep >= FROZEN_FRAME_END) gFrozenFrameStep = 0;
    if (gAfterimageStep > 0 && ++gAfterimageStep >= gAfterimageLength) gAfterimageStep = 0;
    advanceOpenCounter(gOverlayScreen.openCounter);
}

void stepOverlayRenderCounter() { advanceOpenCounter(gOverlayScreen.renderCounter); }

void startFrozenFrameFade() { gFrozenFrameStep = 1; }

void startAfterimage(int32_t length) {
    // Refused while an overlay is open or still closing.
    if (gOverlayScreen.openCounter != 0) return;
    gAfterimageStep = 1;
    gAfterimageLength = length;
}

void clearOverlayOpening() { gOverlayScreen.opening = 0; }

// Modes whose scenes never take an overlay: game over, ending, the save
// after the ending and the opening.
static bool modeRefusesOverlay(int32_t mode) {
    return mode == GAME_MODE_GAME_OVER || mode == GAME_MODE_ENDING || mode == GAME_MODE_ENDING_SAVE ||
           mode == GAME_MODE_OPENING;
}

// The field's rules, each later one overriding the ruling before it.
static int32_t fieldRuling(int32_t kind) {
    int32_t ruling = gSceneHooks.fieldOverlayRuling ? gSceneHooks.fieldOverlayRuling(kind) : OVERLAY_ALLOW;
    const uint8_t* flags = runningGameState().storyFlags;
    // A silent refusal plays no sound; toggleOverlayScreen plays the refusal sound only for
    // OVERLAY_REFUSE.
    if (flags[FLAG_STORY_VISIT]) ruling = OVERLAY_REFUSE_SILENT;
    if (flags[FLAG_EVENT_0_8_DUE]) ruling = OVERLAY_REFUSE_SILENT;
    if (flags[FLAG_EVENT_9_1_DUE]) ruling = OVERLAY_REFUSE;
    if (flags[FLAG_STANDING_WALKER]) ruling = OVERLAY_REFUSE;
    return ruling;
}

static void releaseOverlayPictures(int32_t kind) {
    if (kind == OVERLAY_PAUSE_MENU) releasePauseTextures();
    else if (kind == OVERLAY_RESULTS) releaseResultsTextures();
    else releaseItemSelectTextures();
}

static void openOverlay(int32_t kind) {
    // Opens only from idle. It cuts any afterimage and keeps the mode and pointer so that
    // closeOverlay can restore them.
    if (gOverlayScreen.openCounter != 0) return;
    gAfterimageStep = 0;
    if (kind == OVERLAY_PAUSE_MENU) playSoundEffect(SOUND_MENU_OPEN);
    OverlayScreenState& o = gOverlayScreen;
    o.savedMode = gGameMode;
    o.pointerShown = isPointerShown() ? 1 : 0;
    getPointerPosition(&o.pointerX, &o.pointerY);
    o.openCounter = 1;
    o.renderCounter = 1;
    o.opening = 1;
    callHook(gSceneHooks.saveOverlayScene);
}

static void closeOverlay(int32_t kind) {
    OverlayScreenState& o = gOverlayScreen;
    // Closing waits until the open count is reached. Clearing opening lets both counters run on to
    // 20 and wrap, which plays the closing transition.
    if (o.openCounter < OVERLAY_OPEN_COUNT) return;
    gGameMode = o.savedMode;
    callHook(gSceneHooks.leaveOverlayScene);
    hidePointer();
    releaseOverlayPictures(kind);
    o.opening = 0;
    if (o.pointerShown) setPointerPosition(o.pointerX, o.pointerY);
    callHook(gSceneHooks.restoreOverlayScene);
}

void toggleOverlayScreen(int32_t kind) {
    OverlayScreenState& o = gOverlayScreen;
    // While an overlay is shown or still counting, another kind is refused with a sound; the same
    // kind goes on to close it.
    if ((gGameMode == GAME_MODE_OVERLAY || o.openCounter > 0) && kind != o.kind) {
        playSoundEffect(SOUND_REFUSED);
        return;
    }
    if (gPartLoading) return;
    o.kind = kind;
    int32_t ruling = modeRefusesOverlay(gGameMode) ? OVERLAY_REFUSE : OVERLAY_ALLOW;
    // When an event is ready, the hook may take the press as a skip request and sound a
    // confirmation; otherwise the overlay is refused.
    if (gEventReady) {
        if (gSceneHooks.requestEventSkip && gSceneHooks.requestEventSkip()) {
            playSoundEffect(SOUND_CONFIRM);
            return;
        }
        ruling = OVERLAY_REFUSE;
    } else if (isDialogActive()) {
        ruling = OVERLAY_REFUSE;
    } else if (gGameMode == GAME_MODE_FIELD) {
        ruling = fieldRuling(kind);
    }
    if (ruling == OVERLAY_REFUSE) playSoundEffect(SOUND_REFUSED);
    if (ruling != OVERLAY_ALLOW) return;

    // A fade holds back only the pause menu; the scenes open the others.
    if ((gFadeState != 0 || gFrozenFrameStep != 0) && kind == OVERLAY_PAUSE_MENU) return;
    if (gSceneHooks.runEndHoldsOverlay && gSceneHooks.runEndHoldsOverlay(kind)) return;
    gFrozenFrameStep = 0;
    // Which way the toggle goes is decided by the game mode alone.
    if (gGameMode != GAME_MODE_OVERLAY) openOverlay(kind);
    else closeOverlay(kind);
}

void openPauseMenu() { toggleOverlayScreen(OVERLAY_PAUSE_MENU); }
void openResultsScreen() { toggleOverlayScreen(OVERLAY_RESULTS); }
void openItemSelectScreen() { toggleOverlayScreen(OVERLAY_ITEM_CHOICE); }

int32_t afterimageAlpha(int32_t step, int32_t length) {
    const double pi = std::numbers::pi;
    // For length 32, step 1 gives 255 - floor(19.6) = 236 and step 16 gives 255 - 200 = 55, so the
    // alpha dips to its lowest halfway through and climbs back.
    return 255 - (int32_t)std::floor(200.0 * std::sin(pi * (double)step / (double)length));
}

int32_t transitionAlpha(int32_t counter) {
    // The alpha rises 22 per count and caps at 255 from count 12. Past the open count it drops 32
    // per count: count 19 gives 255 - 224 = 31.
    int32_t a = 22 * counter;
    if (a > 255) a = 255;
    if (counter > OVERLAY_OPEN_COUNT) a -= 32 * (counter - OVERLAY_OPEN_COUNT);
    return a;
}

bool offscreenTargetsInUse() {
    // Both targets and gSfNoUse at 0; otherwise the transition falls back to the tinted quad and
    // the captured effects are skipped.
    return gSfNoUse == 0 && gRenderTargetSurfaces[0] && gRenderTargetSurfaces[1];
}

// Ends a capture: the frame drawn so far is in the screen-size target.
static void restoreCapturedTarget() {
    if (!gSavedRenderTarget) return;
    gGfxDevice->setRenderTarget(gSavedRenderTarget, gSavedDepthSurface);
    gSavedRenderTarget = nullptr;
    gSavedDepthSurface = nullptr;
}

static void setLinearFiltering() {
    gGfxDevice->setTextureStageState(0, GFX_TSS_MAGFILTER, GFX_FILTER_LINEAR);
    gGfxDevice->setTextureStageState(0, GFX_TSS_MINFILTER, GFX_FILTER_LINEAR);
}

// One quad over the whole screen of the target's whole picture.
static void drawFullScreen(GfxTexture* texture, const TextureSlot& slot, const SpriteSource& src, uint32_t argb) {
    gGfxDevice->setTexture(0, texture);
    SpriteDest dst = {0.0f, 0.0f, 640.0f, 480.0f};
    addSpriteQuad(dst, src, slot, argb);
    flushSprites();
}

static void drawCapturedScreen(int32_t alpha) {
    // alpha goes in the top byte over a white tint, so the capture shows its own colours.
    drawFullScreen(gRenderTargetTextures[0], gAfterimageTexture, SpriteSource{0.0f, 0.0f, 640.0f, 480.0f},
                   (uint32_t)alpha << 24 | 0x00FFFFFFu);
}

// The blurred backdrop, built once when the transition starts: the captured
// screen shrunk into the strip's left half, then the strip laid twelve times
// over the screen-size target, each layer a little more zoomed.
static void buildBlurredBackdrop(int32_t kind) {
    GfxSurface* backBuffer = gGfxDevice->getBackBuffer();
    GfxSurface* depth = gGfxDevice->getDepthStencilSurface();

    // First pass: the captured screen is shrunk into the strip target.
    gGfxDevice->setRenderTarget(gRenderTargetSurfaces[1], depth);
    gGfxDevice->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, STRIP_CLEAR, 1.0f, 0);
    gGfxDevice->setTransform(GFX_TS_PROJECTION, gCamera.projection.m);
    gGfxDevice->setTexture(0, gRenderTargetTextures[0]);
    // The strip has a fixed size, so the quad is given in its pixels.
    addSpriteQuadPixels(SpriteDest{0.0f, 0.0f, 640.0f, (float)STRIP_HEIGHT}, SpriteSource{0.0f, 0.0f, 640.0f, 480.0f},
                        gAfterimageTexture, WHITE);
    flushSprites();
    gGfxDevice->setRenderTarget(backBuffer, depth);

    gGfxDevice->setRenderTarget(gRenderTargetSurfaces[0], depth);
    gGfxDevice->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, kind == OVERLAY_PAUSE_MENU ? BLUR_CLEAR_PAUSE : BLUR_CLEAR_OTHER,
                      1.0f, 0);
    gGfxDevice->setTransform(GFX_TS_PROJECTION, gCamera.projection.m);
    gGfxDevice->setTexture(0, gRenderTargetTextures[1]);
    for (int32_t i = 0; i < BLUR_LAYERS; ++i) {
        // The inset grows by layer: 4 to 48 for the pause menu and 4 to 26 otherwise. Each source
        // rectangle loses w at the sides and w/2 top and bottom, so every layer stretches a
        // smaller middle over the screen. At alpha 20 the twelve layers add up to a zoom blur.
        float w = (float)(kind == OVERLAY_PAUSE_MENU ? 4 * i + 4 : 2 * i + 4);
        SpriteDest dst = {0.0f, 0.0f, 640.0f, 480.0f};
        addSpriteQuad(dst, SpriteSource{w, w / 2.0f, 640.0f - w, (float)STRIP_HEIGHT - w / 2.0f}, gTransitionTexture,
                      BLUR_LAYER_COLOUR);
    }
    flushSprites();
    gGfxDevice->setRenderTarget(backBuffer, depth);
}

void drawOverlayTransition() {
    int32_t c = gOverlayScreen.renderCounter;
    bool offscreen = offscreenTargetsInUse();
    if (c > 1) {
        // At count 2 the saved target is put back, so what was drawn into the capture stays in
        // target texture 0.
        if (c == 2 && offscreen) restoreCapturedTarget();
        set2DRenderStates();
        setLinearFiltering();
        if (c > 2 && !offscreen) {
            // 16 per count reaches 256 at count 16, so the alpha is capped at 255.
            int32_t a = 16 * c > 255 ? 255 : 16 * c;
            drawFullScreen(gSystemTexture.texture, gSystemTexture, SpriteSource{1.0f, 1.0f, 7.0f, 7.0f},
                           (uint32_t)a << 24 | 0x5Fu);
        } else if (c > 2) {
            // The backdrop is rebuilt only at the switch count; every count past 2 fades the
            // captured screen by transitionAlpha.
            if (c == OVERLAY_SWITCH_COUNT) buildBlurredBackdrop(gOverlayScreen.kind);
            drawCapturedScreen(transitionAlpha(c));
        }
    }
    if (gFrozenFrameStep > 1 && offscreen) {
        if (gFrozenFrameStep == 2) restoreCapturedTarget();
        set2DRenderStates();
        // The frame is opaque at step 2 and then loses 8 per step: step 3 gives 231 and step 31
        // gives 7.
        drawCapturedScreen(gFrozenFrameStep == 2 ? 255 : 255 - 8 * gFrozenFrameStep);
    }
}

void drawAfterimage() {
    // The transition is drawn first; the afterimage follows only when started and only with the
    // offscreen targets.
    drawOverlayTransition();
    if (!offscreenTargetsInUse() || gAfterimageStep <= 0) return;
    set2DRenderStates();
    restoreCapturedTarget();
    drawCapturedScreen(afterimageAlpha(gAfterimageStep, gAfterimageLength));
}

void resetOverlayScreen() {
    // Back to the start-of-process values, including the default afterimage length of 32.
    gOverlayScreen = OverlayScreenState{};
    gFrozenFrameStep = 0;
    gAfterimageStep = 0;
    gAfterimageLength = 32;
    gScreenCaptured = 0;
    gSavedRenderTarget = nullptr;
    gSavedDepthSurface = nullptr;
}
