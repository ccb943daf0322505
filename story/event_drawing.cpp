/*
 * Draws one frame of the running event from the event player's state, back to front: the
 * background model, the background picture with its light flicker, the script's sprites, the
 * sliding panel, the balloon with its name plate and cursor, the typewriter text, the fade and the
 * skip hint. drawEventScene draws nothing until gEventReady is 1, so the slots that
 * loadEventTextures fills are not read while the loader writes them. The message window is drawn
 * before the text each frame, so its confirm cursor follows the completeness that the text worked
 * out one frame earlier. The pure helpers at the end hold the anchor, balloon-edge and fade
 * arithmetic.
 */
#include "story/event_drawing.h"

#include <cmath>

#include "engine/colours.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/loaders.h"
#include "engine/math.h"
#include "engine/meshes.h"
#include "engine/random.h"
#include "engine/render_states.h"
#include "engine/scene_pictures.h"
#include "engine/textures.h"
#include "engine/window_pop.h"
#include "field/field.h"
#include "story/event.h"
#include "story/event_script.h"
#include "story/story.h"

EventSheets gEventSheets;

namespace {

constexpr float EVENT_FOV = PI / 4.0f;
constexpr float EVENT_FAR = 59000.0f;
constexpr float EVENT_EYE_Z = 5000.0f;
constexpr SpriteSource SYSTEM_WHITE = {1, 1, 7, 7};
constexpr SpriteSource SLIDE_PANEL = {0, 0, 640, 160};
constexpr SpriteSource BALLOON = {0, 0, 416, 176};
constexpr SpriteSource BALLOON_LOW = {0, 176, 416, 352};
constexpr float BALLOON_WIDTH = 416.0f;
constexpr float BALLOON_HEIGHT = 176.0f;
constexpr int32_t CURSOR_SIZE = 64;

// The RGB stays white and alpha goes into the top byte, so 128 gives 0x80FFFFFF and the quad
// changes only in opacity.
uint32_t withAlphaByte(int32_t alpha) { return (uint32_t)alpha << 24 | 0x00FFFFFFu; }

// Scripts may place things anywhere; the sprite batch turns positions into
// ints, so they are kept within a range that cast can hold.
float screenClamp(float v) { return v < -32768.0f ? -32768.0f : v > 32768.0f ? 32768.0f : v; }
// Truncated toward zero into 0..255; a value beyond (or NaN) cannot overflow the cast.
int32_t byteOf(float v) { return v >= 0.0f ? (v < 255.0f ? (int32_t)v : 255) : 0; }

// Each call draws a fresh offset in -16..15, so a rumbling layer jitters differently every frame.
// A rumble of zero gives no offset and draws no random number.
int32_t shake(int32_t rumble) { return rumble != 0 ? (randomInt() & 31) - 16 : 0; }

// Returns null for an index outside the picture table, so a sprite with a bad picture number is
// skipped instead of being read out of range.
const EventPicture* pictureAt(int32_t index) {
    return index >= 0 && index < EVENT_PICTURE_MAX ? &gEventResources.pictures[index] : nullptr;
}

void quad(float x, float y, float w, float h, const SpriteSource& src, const TextureSlot& slot, uint32_t argb) {
    SpriteDest dst = {x, y, w, h};
    addSpriteQuad(dst, src, slot, argb);
}

// Sets its own 3D state each frame: no lighting, fog or depth, linear filtering, and a 4:3
// projection to match the 640 x 480 screen.
void drawBackgroundMesh() {
    if (!gGfxDevice) return;
    GfxDevice* d = gGfxDevice;
    d->setRenderState(GFX_RS_CULLMODE, GFX_CULL_CCW);
    d->setTextureStageState(0, GFX_TSS_MINFILTER, GFX_FILTER_LINEAR);
    d->setTextureStageState(0, GFX_TSS_MAGFILTER, GFX_FILTER_LINEAR);
    d->setVertexFormat(MESH_VERTEX_FORMAT);
    d->lightEnable(0, false);
    d->setRenderState(GFX_RS_LIGHTING, 0);
    d->setRenderState(GFX_RS_FOGENABLE, 0);
    d->setRenderState(GFX_RS_ZENABLE, 0);
    d->setRenderState(GFX_RS_ZWRITEENABLE, 0);
    d->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Matrix4 projection = matrixPerspectiveFovRH(EVENT_FOV, 4.0f / 3.0f, 1.0f, EVENT_FAR);
    Matrix4 view = matrixLookAtRH({0.0f, 0.0f, EVENT_EYE_Z}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    d->setTransform(GFX_TS_PROJECTION, projection.m);
    d->setTransform(GFX_TS_VIEW, view.m);
    // Only the first model is drawn; further ones are loaded and kept.
    if (gEventScriptCounts.meshes > 0 && gEventResources.meshes[0].mesh.vertices) {
        // Mirrors x, which also reverses each triangle's winding as the counter-clockwise cull set
        // above sees it.
        Matrix4 world = matrixScaling(-1.0f, 1.0f, 1.0f);
        d->setTransform(GFX_TS_WORLD, world.m);
        drawMeshObject(&gEventResources.meshes[0].mesh);
    }
}

void drawLight() {
    EventSceneState& e = gEventScene;
    if (!e.lightOn) return;
    ++e.lightCounter;
    // The sine's -1..1 becomes 0..2 times the amplitude, so an amplitude of 60 gives alpha 0 to
    // 120. byteOf clamps larger swings to 255.
    float level = (std::sin((float)e.lightCounter * e.lightFrequency) + 1.0f) * e.lightAmplitude;
    int32_t alpha = byteOf(level);
    bindSpriteTexture(gSystemTexture);
    quad(0, 0, 640, 480, SYSTEM_WHITE, gSystemTexture, withAlphaByte(alpha));
    flushSprites();
}

void drawBackground() {
    EventSceneState& e = gEventScene;
    // Only the backgrounds this script registered are loaded; another
    // number draws none.
    int32_t count = gEventScriptCounts.backgrounds < EVENT_BACKGROUND_MAX ? gEventScriptCounts.backgrounds : EVENT_BACKGROUND_MAX;
    if (e.background < 0 || e.background >= count) return;
    int32_t index = e.background;
    const TextureSlot& slot = gEventResources.backgrounds[index].texture;
    bindSpriteTexture(slot);
    // With no offset and no speed, the picture's left 640 columns are drawn still.
    // backgroundRumble shakes only the scrolling branch.
    if (e.scrollOffset == 0 && e.scrollSpeed == 0) {
        quad(0, 0, 640, 480, {0, 0, 640, 480}, slot, WHITE);
    } else {
        float y = (float)shake(e.backgroundRumble);
        // scrollOffset is in thousandths of a pixel: -250500 gives -250, and copies at -250, 774
        // and -1274 cover the screen. The three copies cover 0..640 for any off from -1024 to
        // 1024.
        float off = (float)(e.scrollOffset / 1000);
        const SpriteSource src = {0, 0, 1024, 480};
        quad(off, y, 1024, 480, src, slot, WHITE);
        quad(off + 1024, y, 1024, 480, src, slot, WHITE);
        quad(off - 1024, y, 1024, 480, src, slot, WHITE);
    }
    flushSprites();
    drawLight();
}

void setSpriteBlend(int32_t blend) {
    if (!gGfxDevice) return;
    // The value joins two choices. An ADD_ first part adds the sprite onto the screen instead of
    // alpha-blending it, and an _ADD second part adds the vertex colour to the texel instead of
    // multiplying it.
    bool additive = blend == EVENT_BLEND_ADD_SHADE || blend == EVENT_BLEND_ADD_ADD;
    bool addColour = blend == EVENT_BLEND_NORMAL_ADD || blend == EVENT_BLEND_ADD_ADD;
    gGfxDevice->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    gGfxDevice->setRenderState(GFX_RS_DESTBLEND, additive ? GFX_BLEND_ONE : GFX_BLEND_INVSRCALPHA);
    setSpriteColourOp(addColour ? GFX_TOP_ADD : GFX_TOP_MODULATE);
}

// color holds red, green, blue and alpha as floats. Each is clamped to 0..255 and packed as ARGB,
// so {255, 128, 0, 200} gives 0xC8FF8000.
uint32_t spriteColour(const EventSprite& s) {
    uint32_t c[4];
    for (int32_t ch = 0; ch < 4; ++ch) c[ch] = (uint32_t)byteOf(s.color[ch]);
    return c[3] << 24 | c[0] << 16 | c[1] << 8 | c[2];
}

void drawSprites() {
    for (const EventSprite& s : gEventSprites) {
        const EventPicture* p = pictureAt(s.picture);
        // A picture slot with no name has no texture loaded, so its sprites are skipped like
        // invisible ones. Blend and texture can differ per sprite, hence one flush each.
        if (!s.visible || !p || p->name[0] == 0) continue;
        float w = (float)p->width, h = (float)p->height;
        setSpriteBlend(s.blend);
        bindSpriteTexture(p->texture);
        SpriteDest dst = {screenClamp(s.x), screenClamp(std::trunc(s.y)) + (float)shake(gEventScene.spriteRumble),
                          w + 0.5f, h + 0.5f};
        const SpriteSource src = {0, 0, w, h};
        if (s.facing == 1) addSpriteQuadMirrored(dst, src, p->texture, spriteColour(s));
        else addSpriteQuad(dst, src, p->texture, spriteColour(s));
        flushSprites();
    }
}

// The balloon's anchor for the speaking sprite.
float speakerAnchor() {
    int32_t speaker = gEventScene.speakerSprite;
    // A speaker index out of range falls back to sprite 0. A sprite without a picture anchors as
    // if its picture were 0 wide.
    const EventSprite& s = gEventSprites[speaker >= 0 && speaker < EVENT_SPRITE_MAX ? speaker : 0];
    const EventPicture* p = pictureAt(s.picture);
    return screenClamp(speakerAnchorX(p ? p->width : 0, s.x, s.facing, s.center));
}

// Draws the balloon, the name plate and the cursor; returns the text's anchor.
float drawMessageWindow(float px) {
    EventSceneState& e = gEventScene;
    float a = screenClamp((float)e.windowY);
    int32_t style = e.balloonStyle;
    px = balloonLeft(px, style);
    // With no window shown nothing is drawn, but the anchor still comes back 80 past the left
    // edge, so the text keeps its place.
    if (e.windowCounter <= 0) return px + 80;

    // The pop curve scales the balloon about its own centre: at scaleX 0.5 it is 208 wide and
    // starts 104 right of px.
    WindowPop pop = computeWindowPopCurve(e.windowCounter, e.messageFirstLine == -1 ? 1 : 0);
    if (style != 2) {
        bindSpriteTexture(gEventSheets.window);
        SpriteDest dst = {px + BALLOON_WIDTH / 2 - BALLOON_WIDTH / 2 * pop.scaleX,
                          (a + BALLOON_HEIGHT / 2) - BALLOON_HEIGHT / 2 * pop.scaleY, BALLOON_WIDTH * pop.scaleX,
                          BALLOON_HEIGHT * pop.scaleY};
        uint32_t argb = withAlphaByte(pop.alpha);
        if (style == -1) addSpriteQuad(dst, BALLOON, gEventSheets.window, argb);
        else if (style == 0) addSpriteQuad(dst, BALLOON_LOW, gEventSheets.window, argb);
        else addSpriteQuadMirrored(dst, BALLOON, gEventSheets.window, argb);
    }
    px += 80;
    flushSprites();

    // The plate fades in after the balloon: windowCounter 5 gives 60, 6 gives 120, and 9 or more
    // gives 255. At 4 or below, the plate and the cursor are both skipped.
    int32_t plateAlpha = (e.windowCounter - 4) * 60;
    if (plateAlpha > 255) plateAlpha = 255;
    if (style == 2 || e.messageFirstLine == -1 || plateAlpha <= 0) return px;
    uint32_t argb = withAlphaByte(plateAlpha);
    // The low balloon (style 0) shows no name plate. Style 1 puts the plate 72 right of the text
    // anchor, the other styles 56.
    if (style != 0) {
        bindSpriteTexture(gEventSheets.names);
        quad(style == 1 ? px + 72 : px + 56, a + 12, EVENT_NAME_PLATE_WIDTH, EVENT_NAME_PLATE_HEIGHT,
             eventNamePlateCell(e.plateCell), gEventSheets.names, argb);
        flushSprites();
    }
    if (e.textComplete) {
        // keyCursorCounter / 5 runs 0..19, and steps 5..19 show frame 0. So the arrow plays its
        // five frames over 25 ticks and then rests for 75, a 100-tick cycle.
        int32_t frame = (e.keyCursorCounter / 5) % 20;
        if (frame > 4) frame = 0;
        ++e.keyCursorCounter;
        float top = (float)(CURSOR_SIZE * frame);
        bindSpriteTexture(gEventSheets.window);
        quad(px + 256, a + 104, CURSOR_SIZE, CURSOR_SIZE, {416, top, 416 + CURSOR_SIZE, top + CURSOR_SIZE},
             gEventSheets.window, argb);
        flushSprites();
    }
    return px;
}

// The typewriter text; it decides when the text counts as complete.
void drawMessageText(float px) {
    EventSceneState& e = gEventScene;
    if (e.messageFirstLine == -1) return;
    if (e.newMessage) {
        e.revealCounter = 1;
        e.newMessage = 0;
    }
    e.textComplete = 1;
    // Nothing shows for the first four ticks, then textSpeed / 32 per tick. revealCounter 20 with
    // textSpeed 16 gives a budget of 8.
    float budget = (float)(e.revealCounter - 4) * (float)e.textSpeed / 32.0f;
    if (budget <= 0.0f) {
        e.textComplete = 0;
        return;
    }
    float a = screenClamp((float)e.windowY);
    for (int32_t i = 0; i < e.messageLineCount; ++i) {
        int32_t line = e.messageFirstLine + i;
        if (line < 0 || line >= EVENT_MESSAGE_LINE_MAX) break;
        // px - 16 puts the text 64 right of the balloon's left edge (80 - 16), which is
        // EVENT_TEXT_LEFT. Each call returns what it drew, and that is taken off the budget.
        budget -= (float)drawTextPartial(px - 16, a + EVENT_TEXT_TOP + (float)(EVENT_LINE_SPACING * i), gEventMessageLines[line],
                                         WHITE, 1.0f, (int32_t)budget);
        // If a line leaves 2 or less of the budget, the text is still incomplete. So the cursor
        // appears only once the budget is clearly larger than the text.
        if (budget <= 2.0f) e.textComplete = 0;
        if (budget <= 0.0f) break;
    }
}

void drawScreenFade() {
    EventSceneState& e = gEventScene;
    if (e.fadeMode == EVENT_FADE_NONE) return;
    int32_t level = eventFadeLevel(e.fadeMode, e.fadeCounter, e.fadeLength);
    // The fade colour's own alpha is scaled by the level, so 0xFF000000 at level 128 draws black
    // at alpha 128.
    uint32_t alpha = (e.fadeColor >> 24) * (uint32_t)level / 255;
    bindSpriteTexture(gSystemTexture);
    quad(0, 0, 640, 480, SYSTEM_WHITE, gSystemTexture, alpha << 24 | (e.fadeColor & 0x00FFFFFFu));
    flushSprites();
}

}  // namespace

float speakerAnchorX(int32_t pictureWidth, float x, int32_t facing, float center) {
    // The half width uses integer division: width 201 at x 100 gives a middle of 200. A center of
    // 20 then gives 220 facing left and 180 otherwise.
    float middle = (float)(pictureWidth / 2) + x;
    return facing == 0 ? middle + center : middle - center;
}

float balloonLeft(float anchor, int32_t style) {
    // Style -1 puts 384 of the 416-wide balloon left of the anchor. Style 0 reaches 64 left, and
    // all other styles 32.
    if (style == -1) return anchor - 384;
    if (style == 0) return anchor - 64;
    return anchor - 32;
}

int32_t eventFadeLevel(int32_t mode, int32_t counter, int32_t length) {
    if (mode == EVENT_FADE_NONE) return 0;
    // A fade of no length is over before it is drawn.
    int64_t covered = length > 0 ? (int64_t)counter * 255 / length : 255;
    if (covered > 255) covered = 255;
    if (covered < 0) covered = 0;
    // Counter 10 of 40 gives 63, so a fade-out covers 63 and a fade-in 192. The int64 product
    // keeps counter * 255 from overflowing.
    return mode == EVENT_FADE_OUT ? (int32_t)covered : 255 - (int32_t)covered;
}

void loadEventTextures() {
    loadTextureToGroup(TEXTURE_GROUP_EVENT, gEventSheets.window, EVENT_WINDOW_SHEET, EVENT_SHEET_SIZE, EVENT_SHEET_SIZE);
    loadTextureToGroup(TEXTURE_GROUP_EVENT, gEventSheets.names, EVENT_NAME_SHEET, EVENT_SHEET_SIZE, EVENT_SHEET_SIZE);
    // A model still held (a reload after a device reset) is kept as it is.
    for (int32_t i = 0; i < gEventScriptCounts.meshes && i < EVENT_MESH_MAX; ++i) {
        EventMesh& m = gEventResources.meshes[i];
        if (!m.mesh.vertices) loadMesh(&m.mesh, m.name, 0);
    }
    // Backgrounds are loaded again on each call at the fixed 1024 x 512. Pictures load at their
    // own size, and only where a name is set.
    for (int32_t i = 0; i < gEventScriptCounts.backgrounds && i < EVENT_BACKGROUND_MAX; ++i) {
        EventBackground& b = gEventResources.backgrounds[i];
        loadTextureToGroup(TEXTURE_GROUP_EVENT, b.texture, b.name, EVENT_BACKGROUND_WIDTH, EVENT_BACKGROUND_HEIGHT);
    }
    for (EventPicture& p : gEventResources.pictures)
        if (p.name[0]) loadTextureToGroup(TEXTURE_GROUP_EVENT, p.texture, p.name, p.width, p.height);
}

void resetEventDrawing() { gEventSheets = EventSheets{}; }

int32_t getEventBackgroundCount() { return gEventScriptCounts.backgrounds; }

void drawEventScene() {
    // While the event's pictures load on the loader thread its slots are
    // being written; the scene is drawn once it runs.
    if (gEventReady != 1) return;
    if (gGfxDevice) set2DRenderStates();
    drawEvent();
    if (gEventScene.skipQuestionOpen) {
        drawYesNoWindow();
        drawPointer();
    }
}

void drawEvent() {
    EventSceneState& e = gEventScene;
    // Back to front: the fade is drawn after the text, so it covers the text, but the skip hint is
    // drawn over the fade.
    drawBackgroundMesh();
    if (gGfxDevice) set2DRenderStates();
    drawBackground();
    drawSprites();
    // What follows draws with the 2D set-up's blend, whatever the sprites used.
    if (gGfxDevice) set2DRenderStates();
    if (e.slidePanelCounter != -1) {
        bindSpriteTexture(gEventSheets.window);
        // The panel rises as its counter grows: 0 puts it at 480, below the screen, 80 at 160, and
        // 120 at the top. A counter of -1 hides it.
        quad(0, (float)((120 - e.slidePanelCounter) * 4), 640, 160, SLIDE_PANEL, gEventSheets.window, WHITE);
        flushSprites();
    }
    float textX = drawMessageWindow(speakerAnchor());
    flushSprites();
    drawMessageText(textX);
    drawScreenFade();
    // The hint is held back for the first two frames and while the script has skipping turned off.
    if (e.framesRun > 1 && !e.skipOff) {
        bindSpriteTexture(gDataWindowTexture);
        quad(EVENT_SKIP_HINT_X, EVENT_SKIP_HINT_Y, EVENT_SKIP_HINT.right - EVENT_SKIP_HINT.left,
             EVENT_SKIP_HINT.bottom - EVENT_SKIP_HINT.top, EVENT_SKIP_HINT, gDataWindowTexture, WHITE);
        flushSprites();
    }
}
