// field/world_effects.cpp: drawWorldEffects, the world-space effects of the
// field in their fixed order of groups (particles, magic circles, swing
// arcs, the attack and effect sprites, the paralysis marks, snow, glows,
// dark blobs, smoke and motes), each with its blending and picture.
#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/colours.h"
#include "engine/device.h"
#include "engine/frame_loop.h"
#include "engine/scene_pictures.h"
#include "engine/screen_mapping.h"
#include "field/effect_cells.h"
#include "field/effect_draw.h"
#include "field/effect_objects.h"
#include "field/effect_passes.h"
#include "field/effect_sprites.h"
#include "field/field_state.h"
#include "field/particles.h"
#include "field/resources.h"
#include "field/world_renderer.h"

namespace {

constexpr float WORLD_EFFECTS_LATE_FAR = 500.0f;   // the marks, snow, sprites and smoke after the arcs
constexpr int32_t SWING_SAMPLES = 100;

Vector3 at(const EffectObject& o) { return Vector3{o.position[0], o.position[1], o.position[2]}; }

// The floor's magic circles (floor-object kind 8), flat and turning slowly;
// a hidden one (state 3) shows none.
void drawMagicCircles(GfxDevice* d) {
    for (const FloorObject& f : gFloorObjects) {
        if (f.kind != FLOOR_OBJECT_MAGIC_CIRCLE || f.state == FLOOR_OBJECT_HIDDEN) continue;
        bindTextureCached(gMagicCircleTexture.texture);
        float s = f.size.x * 0.024f;
        setQuadColour(gCircleQuad, WHITE);
        drawEffectQuad(d, gCircleQuad,
                       turnedScaledAt(matrixRotationY((float)gTickCounter * 0.02f), s, s, s, f.position.x, f.position.y,
                                      f.position.z));
    }
}

bool isSwingKind(int32_t kind) {
    switch (kind) {
    case ATTACK_SWORD_SWING: case ATTACK_THRUST: case ATTACK_BOLT: case ATTACK_THIEF_BLOW: case ATTACK_GLYPH_SLASH:
    case ATTACK_SPIN_SLASH: case ATTACK_CRITICAL_SLASH: case ATTACK_LANCE_SPIN:
    case ATTACK_ASSASSIN_STRIKE: return true;
    default: return false;
    }
}

// The eight-way facing of the attack's owner: the enemy's for kinds 16 and
// 22, the party member's for the others; 0 without one.
int32_t ownerFacing(const AttackObject& a) {
    if (a.kind == ATTACK_THIEF_BLOW || a.kind == ATTACK_GLYPH_SLASH) {
        return a.ownerEnemy >= 0 && a.ownerEnemy < ENEMY_POOL_SIZE ? gEnemies[a.ownerEnemy].motion.direction : 0;
    }
    return a.ownerParty == 0 ? gParty.motions[0].direction : 0;
}

// The arc's plane: turned a quarter about z to one side or the other by the
// owner's facing (kind 4 stands upright), then to the heading.
Matrix4 arcTurn(const AttackObject& a) {
    int32_t f = ownerFacing(a);
    float z = PI / 2.0f;
    switch (a.kind) {
    case ATTACK_THRUST: case ATTACK_THIEF_BLOW: z = f >= 1 && f <= 3 ? -PI / 2.0f : PI / 2.0f; break;
    case ATTACK_SWORD_SWING: case ATTACK_GLYPH_SLASH: case ATTACK_CRITICAL_SLASH:
    case ATTACK_ASSASSIN_STRIKE: z = f >= 5 && f <= 7 ? -PI / 2.0f : PI / 2.0f; break;
    case ATTACK_BOLT: return matrixRotationY(a.yaw);
    default: break;
    }
    return matrixMultiply(matrixRotationZ(z), matrixRotationY(a.yaw));
}

float swingAngle(int32_t kind, float u) {
    switch (kind) {
    case ATTACK_SWORD_SWING: case ATTACK_CRITICAL_SLASH: return 1.3f * PI * u - PI / 2.0f;
    case ATTACK_THRUST: case ATTACK_THIEF_BLOW: return 0.8f * PI * u;
    case ATTACK_GLYPH_SLASH: case ATTACK_ASSASSIN_STRIKE: return 1.2f * PI * u - 0.3f * PI;
    case ATTACK_BOLT: return 0.6f * PI * u - 0.1f * PI;
    default: return 2.5f * PI * u - 0.1f * PI;   // 34, 103
    }
}

float swingRadius(int32_t kind) {
    switch (kind) {
    case ATTACK_SWORD_SWING: case ATTACK_CRITICAL_SLASH: return 2.5f;
    case ATTACK_ASSASSIN_STRIKE: return 3.5f;
    case ATTACK_SPIN_SLASH: return 3.0f;
    case ATTACK_LANCE_SPIN: return 4.5f;
    default: return 2.0f;
    }
}

float swingBaseScale(int32_t kind, float size) {
    if (kind == ATTACK_SWORD_SWING || kind == ATTACK_CRITICAL_SLASH || kind == ATTACK_ASSASSIN_STRIKE)
        return size * 0.0025f;
    if (kind == ATTACK_SPIN_SLASH || kind == ATTACK_LANCE_SPIN) return size * 0.003f;
    return size * 0.0018f;
}

// Up to a hundred small spinning quads along a circle around the anchor:
// the window of samples follows the swing's head.
void drawSwingArc(GfxDevice* d, const AttackObject& a) {
    SwingWindow w = swingWindow(a.kind, a.age);
    if (w.last < w.first) return;
    EffectVertex* q = gSwingQuads[a.kind == ATTACK_SPIN_SLASH || a.kind == ATTACK_CRITICAL_SLASH ? 1 : 0];
    setQuadColour(q, WHITE);
    float s = swingBaseScale(a.kind, a.scale);
    float radius = swingRadius(a.kind);
    Matrix4 turn = arcTurn(a);
    Matrix4 spin = matrixMultiply(matrixRotationZ(0.2f * (float)a.age), gBillboardMatrix);
    for (int32_t t = w.first, j = 1; t <= w.last; ++t, ++j) {
        float size = swingSampleSize(a.kind, j, w.c, t, s);
        float angle = swingAngle(a.kind, (float)t / 99.0f);
        Vector3 o = vec3TransformCoord(Vector3{0.0f, (radius + 0.5f) * cosf(angle), radius * sinf(angle)}, turn);
        drawEffectQuad(d, q, turnedScaledAt(spin, size, size, size, a.origin.x + o.x, a.origin.y + o.y, a.origin.z + o.z));
    }
}

void drawSwingArcs(GfxDevice* d, int32_t count) {
    for (int32_t i = 0; i < count && i < ATTACK_OBJECT_POOL_SIZE; ++i)
        if (isSwingKind(gAttackObjects[i].kind)) drawSwingArc(d, gAttackObjects[i]);
}

// Two marks, one on each side of the controlled character, while it is
// paralysed.
void drawParalysisMarks(GfxDevice* d) {
    if (gParty.ailmentTimers[0] == 0) return;
    bindTextureCached(gMahiTexture.texture);
    setQuadColour(gEffectQuad, WHITE);
    int32_t k = (gParty.tick / 4) % PARALYSIS_FRAME_COUNT;
    if (k < 0) k += PARALYSIS_FRAME_COUNT;
    float x = (float)(PARALYSIS_FRAME_WIDTH * k);
    setQuadUv(gEffectQuad, (x + 0.5f) / 256.0f, 1.0f / 128.0f, (x + 31.5f) / 256.0f, 127.0f / 128.0f);
    const Vector3& p = gParty.positions[0];
    for (int32_t i = 0; i < 2; ++i) {
        float m = i == 0 ? 1.0f : -1.0f;
        drawEffectQuad(d, gEffectQuad,
                       turnedScaledAt(gBillboardMatrix, m * 0.002f, 0.008f, 0.002f, p.x + (float)(4 * i - 2) * 0.5f,
                                      p.y + 1.5f, p.z));
    }
}

// The falling leaves and flakes of kind 79: fading in, pulsing, and fading
// out once past their time.
void drawSnow(GfxDevice* d, int32_t count) {
    bindTextureCached(gSnowTexture.texture);
    for (int32_t i = 0; i < count; ++i) {
        const EffectObject& o = gEffectObjects[i];
        if (o.kind != EFFECT_LEAVES) continue;
        int32_t age = o.frame;
        int32_t g = (age * 8 < 128 ? age * 8 : 128) + (int32_t)(64.0f * sinf(0.05f * (float)age));
        if (g < 0) g = 0;
        if (age > o.paramB) g += 8 * (o.paramB - age);
        if (g <= 0) continue;
        float s = o.scale * 0.003f;
        setQuadColour(gPictureQuad, greyColour(g < 255 ? g : 255));
        Matrix4 turn = matrixMultiply(matrixRotationZ(o.angles[2]), gBillboardMatrix);
        Vector3 p = at(o);
        drawEffectQuad(d, gPictureQuad, turnedScaledAt(turn, s, s, s, p.x, p.y, p.z));
    }
}

// One camera-facing cell quad of the effect picture per object of a kind.
void drawCellSprites(GfxDevice* d, int32_t count, int32_t kind, int32_t cell, float factor, bool zTurn,
                     int32_t (*grey)(int32_t age)) {
    for (int32_t i = 0; i < count; ++i) {
        const EffectObject& o = gEffectObjects[i];
        if (o.kind != kind) continue;
        int32_t g = grey(o.frame);
        if (g <= 0) continue;
        bindTextureCached(gEffectTexture.texture);
        float s = o.scale * factor;
        setQuadColour(gCellQuads[cell], greyColour(g < 255 ? g : 255));
        Matrix4 turn = zTurn ? matrixMultiply(matrixRotationZ(o.angles[2]), gBillboardMatrix) : gBillboardMatrix;
        Vector3 p = at(o);
        drawEffectQuad(d, gCellQuads[cell], turnedScaledAt(turn, s, s, s, p.x, p.y, p.z));
    }
}

int32_t glowGrey(int32_t age) { return age <= 4 ? 8 : 2 * (8 - age); }
int32_t blobGrey(int32_t) { return 255; }
int32_t moteGrey(int32_t age) {
    int32_t g = 4 * age < 128 ? 4 * age : 128;
    return age >= 65 ? g + 2 * (64 - age) : g;
}

}  // namespace

SwingWindow swingWindow(int32_t kind, int32_t age) {
    int32_t n = 10;
    if (kind == ATTACK_THRUST || kind == ATTACK_THIEF_BLOW) n = 8;
    if (kind == ATTACK_GLYPH_SLASH || kind == ATTACK_CRITICAL_SLASH || kind == ATTACK_ASSASSIN_STRIKE) n = 12;
    if (kind == ATTACK_SPIN_SLASH || kind == ATTACK_LANCE_SPIN) n = 16;
    // The head stops at the arc's end: the window then rests on its last
    // half until the swing ends.
    float head = (float)age * (100.0f / (float)n);
    if (head > (float)SWING_SAMPLES) head = (float)SWING_SAMPLES;
    // Whole samples t of 0..99 with head - 50 <= t <= head.
    float lo = std::ceil(head - 50.0f), hi = std::floor(head);
    int32_t first = lo < 0.0f ? 0 : (lo > 99.0f ? 100 : (int32_t)lo);
    int32_t last = hi > 99.0f ? 99 : (hi < 0.0f ? -1 : (int32_t)hi);
    int32_t samples = last >= first ? last - first + 1 : 0;
    return SwingWindow{first, last, samples + 1};
}

float swingSampleSize(int32_t kind, int32_t j, int32_t c, int32_t t, float s) {
    float f = (float)j / (float)c;
    bool thin = kind == ATTACK_GLYPH_SLASH || kind == ATTACK_ASSASSIN_STRIKE;
    float q = ((thin ? f / 2.0f : f) + 0.2f) * s * 1.8f;
    if (t > 75) q = q * (float)(SWING_SAMPLES - t) / 25.0f;
    if (thin && q < 0.0005f) q = 0.0005f;
    return q;
}

void drawWorldEffects() {
    if (gRun.trailDue == 1) {
        takeTrailDue();
        updateTrails();
    }
    GfxDevice* d = gGfxDevice;
    if (!d) return;
    const EffectCounts& marks = gWorldDraw.effectCounts;
    int32_t attacks = marks.attackObjects < ATTACK_OBJECT_POOL_SIZE ? marks.attackObjects : ATTACK_OBJECT_POOL_SIZE;
    int32_t effects = marks.effectObjects < EFFECT_OBJECT_POOL_SIZE ? marks.effectObjects : EFFECT_OBJECT_POOL_SIZE;
    setParticleStates(d);
    d->setRenderState(GFX_RS_ZENABLE, 1);
    d->setRenderState(GFX_RS_ZWRITEENABLE, 0);
    // Method 4 darkens what lies behind it, method 0 adds.
    setBlend(d, GFX_BLEND_ZERO, GFX_BLEND_INVSRCCOLOR);
    drawParticles(4, 0);
    setBlend(d, GFX_BLEND_ONE, GFX_BLEND_ONE);
    drawParticles(0, 0);

    // Each batch below ends before the next change of states; within one,
    // only the picture changes, and that flushes the batch.
    setBlend(d, GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCCOLOR);
    d->setRenderState(GFX_RS_ZWRITEENABLE, 0);
    beginEffectBatch();
    drawMagicCircles(d);
    endEffectBatch();

    d->setRenderState(GFX_RS_ZWRITEENABLE, 0);
    bindTextureCached(gEffectShotTexture.texture);
    setBlend(d, GFX_BLEND_ONE, GFX_BLEND_ONE);
    beginEffectBatch();
    drawSwingArcs(d, attacks);
    drawAttackSprites(ATTACK_SPRITES_SHOT, attacks);
    drawEffectSprites(EFFECT_SPRITES_SHOT, effects);
    endEffectBatch();

    setWorldFarPlane(WORLD_EFFECTS_LATE_FAR);
    beginEffectBatch();
    drawParalysisMarks(d);
    drawSnow(d, effects);

    bindTextureCached(gEffectTexture.texture);
    drawAttackSprites(ATTACK_SPRITES_EFFECT, attacks);
    drawEffectSprites(EFFECT_SPRITES_EFFECT, effects);
    endEffectBatch();

    // Glows: the picture times the colour times four, over everything.
    d->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE4X);
    d->setRenderState(GFX_RS_ZENABLE, 0);
    beginEffectBatch();
    drawCellSprites(d, effects, EFFECT_GUARD_GLOW, 5, 0.2f, false, glowGrey);
    endEffectBatch();

    // Dark blobs darken what lies behind them.
    setBlend(d, GFX_BLEND_ZERO, GFX_BLEND_INVSRCCOLOR);
    beginEffectBatch();
    drawCellSprites(d, effects, EFFECT_TETHER_ORBS, 0, 0.005f, false, blobGrey);
    endEffectBatch();

    d->setRenderState(GFX_RS_ZENABLE, 1);
    d->setRenderState(GFX_RS_ZWRITEENABLE, 0);
    d->setRenderState(GFX_RS_ALPHABLENDENABLE, 1);
    d->setRenderState(GFX_RS_ALPHAREF, 0);
    setBlend(d, GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCCOLOR);
    d->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    drawParticles(2, 0);
    bindTextureCached(gEffectTexture.texture);
    beginEffectBatch();
    drawEffectSprites(EFFECT_SPRITES_SMOKE, effects);
    endEffectBatch();

    d->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_ZERO);
    bindTextureCached(gEffectTexture.texture);
    beginEffectBatch();
    drawAttackSprites(ATTACK_SPRITES_DARK, attacks);
    endEffectBatch();
    drawParticles(3, 0);

    d->setRenderState(GFX_RS_ZENABLE, 0);
    d->setRenderState(GFX_RS_ZWRITEENABLE, 0);
    setBlend(d, GFX_BLEND_ONE, GFX_BLEND_ONE);
    beginEffectBatch();
    drawCellSprites(d, effects, EFFECT_DEATH_MOTES, 3, 0.005f, true, moteGrey);
    endEffectBatch();
    gTextureCache = nullptr;
}
