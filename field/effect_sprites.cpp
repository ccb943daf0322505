// field/effect_sprites.cpp: the effect objects' sprites of the world effects
// pass: sparks, streaks, rings, fences, swarms, trails and smoke.
#include <cmath>
#include <initializer_list>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/colours.h"
#include "engine/device.h"
#include "engine/screen_mapping.h"
#include "engine/stage_index.h"
#include "field/effect_cells.h"
#include "field/effect_draw.h"
#include "field/effect_objects.h"
#include "field/effect_passes.h"
#include "field/effect_sprites.h"
#include "field/field.h"
#include "field/field_state.h"

namespace {

using Obj = EffectObject;

int32_t minInt(int32_t a, int32_t b) { return a < b ? a : b; }
// Caps a linear ramp at top: rise(16, 10, 255) = 160, and from age 16 on rise(16, age, 255) stays
// at 255.
int32_t rise(int32_t step, int32_t age, int32_t top) { return minInt(step * age, top); }
// 255 until the age passes `from`, then the fade 511 - 32 age and the like.
int32_t fadeAfter(int32_t age, int32_t from, int32_t value) { return age >= from ? value : 255; }

Vector3 at(const Obj& o) { return Vector3{o.position[0], o.position[1], o.position[2]}; }
// Hands the turn, the per-axis scale and the position to turnedScaledAt, so each sprite's world
// matrix is built in one call.
Matrix4 placed(const Matrix4& turn, float sx, float sy, float sz, const Vector3& p) {
    return turnedScaledAt(turn, sx, sy, sz, p.x, p.y, p.z);
}

// Writes the cell and colour into the one shared gEffectQuad and returns it, so each caller draws
// it before the next cellQuad call overwrites it.
EffectVertex* cellQuad(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    setQuadCell(gEffectQuad, x, y, w, h);
    setQuadColour(gEffectQuad, colour);
    return gEffectQuad;
}
EffectVertex* cellQuad(const EffectCell& cell, uint32_t colour) { return cellQuad(cell.x, cell.y, cell.w, cell.h, colour); }
// Colours only the first `vertices` entries; the ring slices colour 20 vertices and then draw 18
// of them.
void stripColour(EffectVertex* strip, int32_t vertices, uint32_t colour) {
    for (int32_t i = 0; i < vertices; ++i) strip[i].colour = colour;
}
// A channel of the stage's smoke colour at strength g of 255.
int32_t smokeChannel(int32_t c, int32_t g) {
    // Scales a stage colour channel by the strength and clamps it into 0..255: c = 200 at g = 128
    // gives 25600 / 255 = 100.
    int32_t v = c * g / 255;
    return v < 0 ? 0 : minInt(v, 255);
}
// Recolours a prebuilt quad in place. The colour stays on that shared quad, so every user sets it
// again before drawing.
EffectVertex* prebuilt(EffectVertex* q, uint32_t colour) {
    setQuadColour(q, colour);
    return q;
}

// With zTurn the object's z angle is multiplied in ahead of the camera-facing turn, which spins
// the sprite within its own plane.
void facing(GfxDevice* d, const EffectVertex* q, const Obj& o, float s, bool zTurn) {
    Matrix4 turn = zTurn ? matrixMultiply(matrixRotationZ(o.angles[2]), gBillboardMatrix) : gBillboardMatrix;
    drawEffectQuad(d, q, placed(turn, s, s, s, at(o)));
}
// The quarter turn about x lays the quad flat before it is scaled and placed at the object.
void ground(GfxDevice* d, const EffectVertex* q, const Obj& o, float s) {
    drawEffectQuad(d, q, placed(matrixRotationX(PI / 2.0f), s, s, s, at(o)));
}
// Scale, then the quarter turn about x, then the velocity-aligned basis. This stretches the quad
// along the flight line; callers pass the length as both sy and sz.
void streak(GfxDevice* d, const EffectVertex* q, const Obj& o, float sx, float sy, float sz) {
    Matrix4 base;
    makeEffectBillboardMatrix(o, &base);
    drawEffectQuad(d, q, matrixMultiply(matrixMultiply(matrixScaling(sx, sy, sz), matrixRotationX(PI / 2.0f)), base));
}
// Displaced in the billboard's own units before it is turned and scaled.
void displacedFacing(GfxDevice* d, const EffectVertex* q, const Obj& o, float s, float dx, float dz) {
    // The offset is scaled with the sprite. The snowflake's 1000 units at s = 0.001 * scale end up
    // about `scale` world units from the object.
    Matrix4 turn = matrixMultiply(matrixTranslation(dx, 0.0f, dz), gBillboardMatrix);
    drawEffectQuad(d, q, placed(turn, s, s, s, at(o)));
}

// The rings' fade: the charge ring never fades, the skill ring and the fading
// pulse rings after age 30, the pulse rings after 230.
float ringFade(int32_t kind, int32_t age) {
    // The fade drops 0.05 a frame: a skill ring at age 40 draws at half grey and is gone from age
    // 50, because the grey then turns zero or negative.
    if ((kind == EFFECT_SKILL_RING || kind == EFFECT_FADING_PULSE_RINGS) && age > 30) return 1.0f - 0.05f * (float)(age - 30);
    if (kind == EFFECT_PULSE_RINGS && age > 230) return 1.0f - 0.05f * (float)(age - 230);
    return 1.0f;
}

// The layer ages of the ground and shock rings: the first delayed by 14.
int32_t layerAge(int32_t layer, int32_t age) { return layer == 0 ? age - 14 : age; }

// A streak of the effect picture that narrows from `from`, for kinds 105,
// 53, 44, 99, 120 and 67: the width w, or 0 or below for nothing.
float narrowing(float w0, int32_t age, int32_t from) {
    // Thins by 0.001 a frame after `from`: narrowing(0.02, 30, 16) = 0.006, and at age 36 the
    // width reaches 0, so the caller skips it.
    return age >= from + 1 ? w0 - 0.001f * (float)(age - from) : w0;
}

// The turned strips' world transforms: the matrices in the order given.
Matrix4 chain(std::initializer_list<Matrix4> ms) {
    // Starts from identity and multiplies left to right, so the first matrix in the list is the
    // innermost.
    Matrix4 w = matrixIdentity();
    for (const Matrix4& m : ms) w = matrixMultiply(w, m);
    return w;
}
Matrix4 turnX(const Obj& o) { return matrixRotationX(o.angles[0]); }
Matrix4 turnY(const Obj& o) { return matrixRotationY(o.angles[1]); }
Matrix4 turnZ(const Obj& o) { return matrixRotationZ(o.angles[2]); }
Matrix4 placedAt(const Obj& o) { return matrixTranslation(o.position[0], o.position[1], o.position[2]); }

}  // namespace

void drawGroundRings(GfxDevice* d, const EffectObject& o, int32_t) {
    for (int32_t layer = 0; layer < 2; ++layer) {
        // Layer 0 runs 14 frames behind layer 1, half the 28-frame cycle, so the two rings pulse
        // alternately.
        int32_t t = layerAge(layer, o.frame);
        int32_t g = ringLayerGrey(o.kind, o.frame, t);
        if (g <= 0) continue;
        // Grows from 0.0015 to 0.015 times the scale over each 28-frame cycle, then snaps back.
        float s = (0.0005f * (float)(t % 28) + 0.0015f) * o.scale;
        // Variant 0 is green, 1 yellow, 2 orange, and any other value blue, each at the layer's
        // grey.
        uint32_t colour = o.variant == 0   ? rgbColour(g / 4, g, g / 4)
                          : o.variant == 1 ? rgbColour(g, g, g / 4)
                          : o.variant == 2 ? rgbColour(g, g / 2, g / 4)
                                           : rgbColour(g / 2, g / 2, g);
        Matrix4 w = matrixMultiply(matrixScaling(s, s, s), matrixRotationX(PI / 2.0f));
        // Lifted 0.2 above the object so the flat ring sits over the ground.
        w = matrixMultiply(w, matrixTranslation(o.position[0], o.position[1] + 0.2f, o.position[2]));
        drawEffectQuad(d, cellQuad(SHOT_CELL_RING, colour), w);
    }
}

void drawShockRings(GfxDevice* d, const EffectObject& o, int32_t) {
    float k = o.scale * 0.025f;
    // All four funnels share one matrix: uniform scale, a slow spin of 0.03 radians a frame about
    // y, then the object's position.
    Matrix4 world = matrixMultiply(matrixMultiply(matrixScaling(k, k, k), matrixRotationY(0.03f * (float)o.frame)),
                                   matrixTranslation(o.position[0], o.position[1], o.position[2]));
    for (int32_t ring = 0; ring < 4; ++ring) {
        // Rings 0 and 1 use the delayed layer and rings 2 and 3 the undelayed one, so each pair
        // pulses together.
        int32_t t = layerAge(ring < 2 ? 0 : 1, o.frame);
        int32_t g = ringLayerGrey(o.kind, o.frame, t);
        if (g <= 0) continue;
        float e = (float)(t % 28) * o.scale * 0.08f;
        bool odd = ring % 2 == 1;
        // Even rings are upright cylinders of radius 64 and height 160e. Odd rings flare from 96
        // out to 64e + 96 at height 96e: with e = 0.8, that is 147.2 at height 76.8.
        float rIn = odd ? 96.0f : 64.0f, rOut = odd ? 64.0f * e + 96.0f : 64.0f, top = odd ? 96.0f * e : 160.0f * e;
        uint32_t colour = o.variant == 0   ? rgbColour(g / 2, g, g / 2)
                          : o.variant == 1 ? greyColour(g)
                          : o.variant == 2 ? rgbColour(g, g / 2, g / 2)
                                           : rgbColour(g / 2, g / 2, g);
        for (int32_t j = 0; j < 10; ++j) {
            // Ten spokes at steps of 2π/9, written as top/bottom vertex pairs into gFunnelStrip.
            float a = 2.0f * PI * (float)j / 9.0f;
            EffectVertex& hi = gFunnelStrip[2 * j];
            EffectVertex& lo = gFunnelStrip[2 * j + 1];
            hi.x = rOut * sinf(a), hi.y = top, hi.z = rOut * cosf(a);
            lo.x = rIn * sinf(a), lo.y = 0.0f, lo.z = rIn * cosf(a);
            hi.colour = lo.colour = colour;
        }
        // The strip is drawn with 18 of its vertices, under the funnel matrix built above.
        drawEffectStrip(d, gFunnelStrip, 18, world);
    }
}

// The projectile streaks: streaks that thin out, each kind its size, fade and cell.
void drawProjectileStreak(GfxDevice* d, const EffectObject& o, int32_t slot) {
    int32_t age = o.frame;
    if (age < 0) return;
    // Base width and length. Kinds without their own branch start thinning after age 8 and vanish
    // at age 28.
    float w = 0.02f, l = 0.015f;
    if (o.kind == EFFECT_HANGING_STREAK) {
        if (age > 16) w = 0.02f - 0.001f * (float)(age - 16);
    } else if (o.kind == EFFECT_WIDENING_STREAKS) {
        w = 0.1f;
        // Widening streaks start five times wider. After age 8 they lose 0.01 of width a frame
        // while the length gains the same, and they are gone by age 18.
        if (age > 8) w = 0.1f - 0.01f * (float)(age - 8), l = 0.015f + 0.01f * (float)(age - 8);
    } else if (age > 8) {
        w = 0.02f - 0.001f * (float)(age - 8);
    }
    if (w <= 0.0f) return;
    float ws = w * o.scale * 0.294f, ls = l * o.scale * 6.93f;
    if (o.kind == EFFECT_BROAD_STREAKS) ws *= 1.5f, ls *= 0.8f;
    if (o.kind == EFFECT_NARROW_STREAKS) ws *= 0.125f;
    if (o.kind == EFFECT_DASH_STREAKS) ws *= 0.125f, ls *= 0.5f;
    if (o.kind == EFFECT_LONG_STREAKS) ls *= 3.0f;
    // Long streaks rise 32 a frame, then fall 32 a frame after 16: age 20 gives 255 - 128 = 127.
    // Hanging streaks rise 16 a frame. All others hold 255 to age 8 and are gone by age 16.
    int32_t g = o.kind == EFFECT_LONG_STREAKS   ? (age > 16 ? rise(32, age, 255) + 32 * (16 - age) : rise(32, age, 255))
                : o.kind == EFFECT_HANGING_STREAK ? rise(16, age, 255)
                               : fadeAfter(age, 9, 511 - 32 * age);
    if (g <= 0) return;
    EffectVertex* q = gStripeQuads[1];
    // Default cell is gStripeQuads[1]. Widening streaks alternate between two cells by pool slot
    // parity.
    switch (o.kind) {
    case EFFECT_HIT_SPARKS: case EFFECT_NARROW_STREAKS: q = gCellQuads[2]; break;
    case EFFECT_PILLAR_STREAKS: q = gPillarQuad; break;
    case EFFECT_WIDENING_STREAKS: q = slot % 2 == 0 ? gCellQuads[0] : gCellQuads[4]; break;
    case EFFECT_LONG_STREAKS: case EFFECT_DASH_STREAKS: q = gCellQuads[0]; break;
    case EFFECT_HIT_SPARKS_THIN: case EFFECT_BROAD_STREAKS: case EFFECT_STRIPE_STREAKS: q = gStripeQuads[0]; break;
    case EFFECT_HANGING_STREAK: q = gHangingQuad; break;
    default: break;
    }
    streak(d, prebuilt(q, greyColour(minInt(g, 255))), o, ws, ls, 2.0f * ls);
}

// The sparkles: each kind its own size and fade.
void drawSparkle(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    // Large sparkles are 1.5 times the base size of 0.005 * scale.
    float s = o.scale * 0.005f * (o.kind == EFFECT_SPARKLE_LARGE ? 1.5f : 1.0f);
    int32_t g;
    switch (o.kind) {
    case EFFECT_SPARKLE_FLASH:
        // Full grey to age 16, then 32 less a frame, gone at age 24; three times the size.
        g = age > 16 ? 255 - 32 * (age - 16) : 255;
        s *= 3.0f;
        break;
    case EFFECT_GATHERING_SPARKLE: {
        float q = (float)age / 30.0f;
        // Grows to full size over 30 frames and wobbles by up to ±0.0012 on top of that.
        s = (q < 1.0f ? q : 1.0f) * 0.005f * o.scale + 0.0012f * sinf(0.2f * (float)age);
        // Dim 127 to age 150, then 2 * age - 173: 129 at age 151, reaching 255 at age 214.
        g = age > 150 ? minInt(2 * age - 173, 255) : 127;
        break;
    }
    case EFFECT_OBJECT_MOTES: {
        // Ramps 4 a frame to 128 at age 32, then holds 127.
        int32_t h = 4 * age <= 128 ? 4 * age : 127;
        // In the last 32 frames before paramB the value falls 4 a frame: with paramB = 100, age 90
        // gives 127 + 40 - 128 = 39, so g = 19.
        if (age > o.paramB - 32) h += 4 * (o.paramB - age) - 128;
        g = h / 2;
        break;
    }
    // Rises 8 a frame to 255 at age 32, then drops 32 a frame after age 40, gone at age 48.
    case EFFECT_SPARKLE_SLOW: g = age > 40 ? rise(8, age, 255) + 32 * (40 - age) : rise(8, age, 255); break;
    // Fades 4 a frame from 127 and is gone at age 32.
    default: g = 127 - 4 * age; break;   // 31, 100
    }
    if (g <= 0) return;
    facing(d, prebuilt(gCellQuads[2], greyColour(minInt(g, 255))), o, s, true);
}

// Twelve sprites drifting around the object.
void drawPrizeSwarm(GfxDevice* d, const EffectObject& o, int32_t) {
    static const float BASE[4][2] = {{-0.25f, 0.25f}, {0.25f, 0.15f}, {-0.25f, -0.15f}, {0.2f, -0.25f}};
    int32_t age = o.frame;
    // Holds 128 to age 100, then 8 * (116 - age): 120 at age 101 and nothing from age 116.
    int32_t g = age >= 101 ? 8 * (116 - age) : 128;
    if (g <= 0) return;
    float s = o.scale * 0.001f;
    // All twelve copies share one colour, so the quad is coloured once before the loop.
    prebuilt(gCellQuads[3], greyColour(minInt(g, 255)));
    for (int32_t i = 0; i < 12; ++i) {
        const float* q = BASE[i % 4];
        // Four base offsets repeat three times. Per-index phase shifts of 10 and 30 frames on the
        // sine and cosine keep the copies apart; depth is fixed at 0.5 in front of the object.
        Vector3 p = {o.position[0] + 0.5f * q[0] + 0.4f * sinf(0.05f * (float)(age + 10 * i)),
                     o.position[1] + 0.5f * q[1] + 0.4f * cosf(0.03f * (float)(age + 30 * i)), o.position[2] + 0.5f};
        drawEffectQuad(d, gCellQuads[3], placed(gBillboardMatrix, s, s, s, p));
    }
}

// Eight panels rising around the object.
void drawFence(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    // Quick fences are gone by age 16. Others hold 255 to age 16, then 383 - 8 * age: 247 at age
    // 17 and gone at age 48.
    int32_t g = o.kind == EFFECT_QUICK_FENCE ? fadeAfter(age, 9, 511 - 32 * age) : fadeAfter(age, 17, 383 - 8 * age);
    if (g <= 0) return;
    prebuilt(gMidQuad, greyColour(minInt(g, 255)));
    for (int32_t i = 0; i < 8; ++i) {
        float a = 2.0f * PI * (float)i / 8.0f;
        Vector3 p;
        float sy;
        if (o.kind == EFFECT_QUICK_FENCE) {
            // Quick panels sit on a unit circle, rising 0.1 a frame from 0.5 below the object,
            // with height growing 0.001 a frame.
            p = {o.position[0] + sinf(a), o.position[1] - 0.5f + 0.1f * (float)age, o.position[2] + cosf(a)};
            sy = 0.001f * (float)age + 0.005f;
        } else {
            float r = 22.0f * o.scale;
            p = {o.position[0] + r * sinf(a), o.position[1] - 0.5f + 0.01f * (float)age, o.position[2] + r * cosf(a)};
            // Slow panels sit at radius 22 * scale. Their height swells along a half sine that
            // peaks at age 28 (0.035) and is back to 0.005 at age 56.
            sy = 0.03f * sinf(PI * (float)age / 56.0f) + 0.005f;
        }
        // Each panel is turned by its own angle about y, so the eight panels form a ring.
        drawEffectQuad(d, gMidQuad, placed(matrixRotationY(a), o.scale * 0.04f, sy, o.scale * 0.1f, p));
    }
}

// ---- The turned strips.

void drawTwinRings(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    // Full at age 16, held to 48, then 16 less a frame, gone at age 64.
    int32_t g = age > 48 ? rise(16, age, 255) + 16 * (48 - age) : rise(16, age, 255);
    if (g <= 0) return;
    stripColour(gCurveStrip, 20, greyColour(g));
    float s = sc * 0.05f;
    drawEffectStrip(d, gCurveStrip, 18, chain({matrixScaling(s, s, s), turnX(o), turnY(o), turnZ(o), placedAt(o)}));
}

void drawPaleRingSlice(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    // Caps at 128 by age 16, fades 8 a frame after age 32, gone at age 48.
    int32_t g = age > 32 ? rise(8, age, 128) + 8 * (32 - age) : rise(8, age, 128);
    if (g <= 0) return;
    stripColour(gCurveStrip, 20, rgbColour(2 * g / 3, 2 * g / 3, g));
    // Thickness shrinks 0.002 a frame toward sc * 0.015, which it reaches at age 48. The turns go
    // x, z, y here, unlike the other slices.
    float a = 0.002f * (float)(48 - age) + sc * 0.015f;
    drawEffectStrip(d, gCurveStrip, 18, chain({matrixScaling(sc * 0.05f, a, a), turnX(o), turnZ(o), turnY(o), placedAt(o)}));
}

// The impact, red, wide and dark slices: each its own fade and colour.
void drawRingSlice(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    bool dark = o.kind == EFFECT_DARK_RING_SLICE, wide = o.kind == EFFECT_WIDE_RING_SLICE;
    // Fade start and rate: dark slices from 128 at 8 a frame (gone at age 160), wide from 24 at 32
    // a frame, and the others from 32 at 16 a frame (age 40 gives 127).
    int32_t e = dark ? 128 : wide ? 24 : 32;
    int32_t k = dark ? 8 : wide ? 32 : 16;
    int32_t g = age > e ? rise(16, age, 255) + k * (e - age) : rise(16, age, 255);
    // Wide slices draw at half grey, 127 at their peak.
    if (wide) g /= 2;
    if (g <= 0) return;
    uint32_t colour = dark ? rgbColour(g / 8, g / 8, g / 4)
                      : o.kind == EFFECT_RED_RING_SLICE ? rgbColour(g, g / 3, g / 3)
                                                        : greyColour(g);
    stripColour(gCurveStrip, 20, colour);
    // Thickness grows 0.0015 a frame from a base of 0.05 for wide slices and 0.002 for the others.
    float b = (0.0015f * (float)age + (wide ? 0.05f : 0.002f)) * sc;
    drawEffectStrip(d, gCurveStrip, 18, chain({matrixScaling(sc * 0.03f, b, b), turnX(o), turnY(o), turnZ(o), placedAt(o)}));
}

void drawSpiralBand(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    if (age < 0) return;
    // Caps at 95 from age 6 and never fades here.
    int32_t g = rise(16, age, 95);
    if (g <= 0) return;
    stripColour(gBandRingStrip, 20, rgbColour(2 * g / 3, 2 * g / 3, g));
    // Width follows paramB along a cosine with an 80-step period: 0.01 * sc at paramB 0, 0.08 +
    // 0.01 * sc at paramB 40.
    float sx = 0.04f * (1.0f - cosf((float)o.paramB * PI / 40.0f)) + sc * 0.01f;
    drawEffectStrip(d, gBandRingStrip, 18, chain({matrixScaling(sx, sc * 0.025f, sx), turnY(o), turnZ(o), placedAt(o)}));
}

// Grows with its attack object's age while it has one.
void drawSkillArch(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    int32_t g = age > 24 ? rise(32, age, 255) + 32 * (24 - age) : rise(32, age, 255);
    if (g <= 0) return;
    stripColour(gArchStrip, 10, rgbColour(g / 2, g, g / 2));
    // paramB is read as an attack pool index only when it lies inside the pool; otherwise the arch
    // keeps a fixed 0.002 * sc.
    bool linked = o.paramB >= 0 && o.paramB < ATTACK_OBJECT_POOL_SIZE;
    float s = linked ? (0.0002f * (float)gAttackObjects[o.paramB].age + 0.005f) * sc : 0.002f * sc;
    // The velocity is used here as an offset placed in the chain between the scale and the
    // object's turns.
    Matrix4 lift = matrixTranslation(o.velocity[0], o.velocity[1], o.velocity[2]);
    drawEffectStrip(d, gArchStrip, 8, chain({matrixScaling(s, s, s), lift, turnX(o), turnY(o), turnZ(o), placedAt(o)}));
}

// ---- The shot picture's rules.

void drawSnowFlake(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    int32_t g = rise(16, age, 255);
    // Over the last 8 frames before paramB the grey drops 8 a frame: with paramB = 100, age 100
    // gives 255 - 64 = 191.
    if (age >= o.paramB - 8) g += 8 * (o.paramB - age - 8);
    if (g <= 0) return;
    float ry = o.angles[1];
    // The flake is carried 1000 billboard units around a circle set by its y angle.
    displacedFacing(d, prebuilt(gPictureQuad, greyColour(g)), o, o.scale * 0.001f, 1000.0f * sinf(ry), 1000.0f * cosf(ry));
}

void drawEnemyOrb(GfxDevice* d, const EffectObject& o, int32_t) {
    // Plain white, unspun, with no fade.
    facing(d, prebuilt(gCellQuads[2], WHITE), o, o.scale * 0.005f, false);
}

void drawRisingFlame(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    if (age < 0) return;
    // Full from age 16, 239 at age 33, gone at age 48.
    int32_t g = age >= 33 ? rise(16, age, 255) + 16 * (32 - age) : rise(16, age, 255);
    if (g <= 0) return;
    float s = o.scale * 0.02f;
    Matrix4 turn = matrixMultiply(matrixRotationZ(o.angles[2]), gBillboardMatrix);
    // The negative y scale flips the cell. The tall quad is ten times longer than wide and spun by
    // the z angle.
    drawEffectQuad(d, cellQuad(SHOT_CELL_TALL, greyColour(g)), placed(turn, 0.4f * s, -4.0f * s, 0.4f * s, at(o)));
}

void drawBubble(GfxDevice* d, const EffectObject& o, int32_t) {
    // Sways ±300 billboard units sideways on a sine of about 63 frames.
    displacedFacing(d, prebuilt(gSparkQuad, 0xFFC8C8C8u), o, o.scale * 0.0005f, 300.0f * sinf(0.1f * (float)o.frame), 0.0f);
}

void drawGroundWave(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    int32_t g = fadeAfter(age, 9, 511 - 32 * age);
    if (g <= 0) return;
    // Lies flat and widens 0.002 a frame on top of 0.01; it fades like the quick streaks and is
    // gone by age 16.
    ground(d, cellQuad(SHOT_CELL_WAVE, greyColour(g)), o, (0.002f * (float)age + 0.01f) * o.scale);
}

// ---- The effect picture's rules.

void drawWeaponTrail(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    if (age < 3) return;
    int32_t g = trailGrey(age);
    if (g <= 0) return;
    // The whole trail strip takes one grey. Its vertices are already in world space, hence the
    // identity matrix.
    for (EffectVertex& v : gTrailStrip) v.colour = greyColour(g);
    drawEffectStrip(d, gTrailStrip, 110, matrixIdentity());
}

void drawLongStreak(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    // Thins from age 97 and is gone at age 116. The grey drops 8 a frame after age 96: 247 at age
    // 97.
    float w = narrowing(0.02f, age, 96);
    int32_t g = fadeAfter(age, 97, 255 - 8 * (age - 96));
    if (w <= 0.0f || g < 0) return;
    streak(d, prebuilt(gCellQuads[0], greyColour(g)), o, w * sc * 0.084f, sc * 0.10395f, sc * 0.10395f);
}

void drawConvergedStreak(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    // Thins after age 16 and vanishes at age 36, before its grey fade from age 33 gets far.
    float w = narrowing(0.02f, age, 16);
    int32_t g = fadeAfter(age, 33, 255 - 16 * (age - 32));
    if (w <= 0.0f || g <= 0) return;
    streak(d, prebuilt(gCellQuads[2], greyColour(g)), o, w * sc * 0.154f, sc * 0.10395f, sc * 0.10395f);
}

void drawGatheringStreak(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    if (age < 0) return;
    // Starts wider (0.03) but at a tenth of the other streaks' length. It thins after age 8 and is
    // gone by age 16 through the grey.
    float w = narrowing(0.03f, age, 8);
    int32_t g = fadeAfter(age, 9, 511 - 32 * age);
    if (w <= 0.0f || g <= 0) return;
    streak(d, prebuilt(gCellQuads[2], greyColour(g)), o, w * sc * 0.0294f, sc * 0.010395f, sc * 0.010395f);
}

// The enemy's charge spark takes the streak cell, the hero's the star.
void drawChargeSpark(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    float w = narrowing(0.02f, age, 8);
    int32_t g = fadeAfter(age, 9, 511 - 32 * age);
    if (w <= 0.0f || g <= 0) return;
    // The kind picks the cell; both share the streak sizing and the fade that ends at age 16.
    streak(d, prebuilt(o.kind == EFFECT_CHARGE_SPARK ? gCellQuads[2] : gCellQuads[6], greyColour(g)), o,
           w * sc * 0.294f, sc * 0.10395f, sc * 0.10395f);
}

void drawUpburst(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    float w = narrowing(0.02f, age, 8);
    int32_t g = fadeAfter(age, 9, 511 - 32 * age);
    if (w <= 0.0f || g <= 0) return;
    float sx = w * sc * 0.294f;
    // Not camera-facing: turned only by the y angle, tall at 0.04725 * sc and thinning with age.
    drawEffectQuad(d, prebuilt(gStripeQuads[1], greyColour(g)), placed(matrixRotationY(o.angles[1]), sx, sc * 0.04725f, sx, at(o)));
}

void drawGuardSpark(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    float sc = o.scale;
    int32_t g = fadeAfter(age, 9, 511 - 32 * age);
    if (g <= 0) return;
    Matrix4 base;
    makeEffectBillboardMatrix(o, &base);
    // Velocity-aligned without the streak's quarter turn, scaled five times taller than wide.
    drawEffectQuad(d, prebuilt(gGroundCellQuad, greyColour(g)),
                   matrixMultiply(matrixScaling(sc * 0.002f, sc * 0.01f, sc * 0.01f), base));
}

// The shot flash fades from the start, the spinning star from 17 and the
// drain orbs not at all.
void drawGlowSprite(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    // Shot flash is 8 * (16 - age): 128 at birth and gone at age 16. Drain orbs stay 255. Stars
    // hold 128 to age 16, then 120 at 17 and gone at 32.
    int32_t g = o.kind == EFFECT_SHOT_FLASH    ? 8 * (16 - age)
                : o.kind == EFFECT_DRAIN_ORBS ? 255
                                              : (age >= 17 ? 8 * (32 - age) : 128);
    if (g <= 0 || age < 0) return;
    facing(d, prebuilt(o.kind == EFFECT_SHOT_FLASH ? gCellQuads[0] : gCellQuads[2], greyColour(minInt(g, 255))), o,
           o.scale * 0.01f, false);
}

// The flares: the drifting ones in their own cell, the others animated
// along the flare or the burst row.
void drawFlare(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    // The grey is halved: 127 through age 16, 119 at age 17, and from age 32 the halved value
    // truncates to 0 or below, so nothing is drawn.
    int32_t g = fadeAfter(age, 17, 511 - 16 * age) / 2;
    if (g <= 0) return;
    float s = (0.001f * (float)age + 0.01f) * o.scale;
    // Eight 32-pixel frames along the row, two game frames each, holding the last frame from age
    // 14. The max with 0 keeps a negative age on the first frame.
    int32_t f = minInt(age / 2, 7);
    EffectVertex* q = o.kind == EFFECT_DRIFTING_STAR   ? prebuilt(gCellQuads[2], greyColour(g))
                      : o.kind == EFFECT_DRIFTING_GOLD ? prebuilt(gCellQuads[3], greyColour(g))
                      : o.kind == EFFECT_DRIFTING_GLOW ? prebuilt(gCellQuads[0], greyColour(g))
                                                       : cellQuad(32 * (f > 0 ? f : 0),
                                                                  o.kind == EFFECT_BURST_SPARKS ? EFFECT_BURST_ROW : EFFECT_FLARE_ROW,
                                                                  32, 32, greyColour(g));
    facing(d, q, o, s, true);
}

void drawShotBurst(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    // Same eight-frame animation as the flares. The grey falls from 128 and is gone at age 16.
    int32_t g = 8 * (16 - age);
    if (g <= 0 || age < 0) return;
    int32_t f = minInt(age / 2, 7);
    facing(d, cellQuad(32 * f, EFFECT_BURST_ROW, 32, 32, greyColour(minInt(g, 255))), o, o.scale * 0.01f, true);
}

// The glow faces the camera, the ground glow lies flat; both dim once
// their floor object is hit.
void drawObjectGlow(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    // Pulses between 96 and 160 on a sine of about 63 frames.
    int32_t g = (int32_t)(32.0f * sinf(0.1f * (float)age) + 128.0f);
    // Once paramB counts up the glow dims linearly: paramB 30 halves it, and at 60 it is gone.
    if (o.paramB > 0) g = (int32_t)((float)g * (float)(60 - o.paramB) / 60.0f);
    if (g <= 0) return;
    EffectVertex* q = prebuilt(gCellQuads[5], greyColour(minInt(g, 255)));
    if (o.kind == EFFECT_OBJECT_GLOW)
        facing(d, q, o, o.scale * 0.01f, false);
    else
        ground(d, q, o, o.scale * 0.01f);
}

void drawEmber(GfxDevice* d, const EffectObject& o, int32_t) {
    // Same sway as the bubble, in the glow cell.
    displacedFacing(d, prebuilt(gCellQuads[5], 0xFFC8C8C8u), o, o.scale * 0.0005f, 300.0f * sinf(0.1f * (float)o.frame), 0.0f);
}

void drawConvergingSpark(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    if (age < 0) return;
    // Fixed size whatever the object's scale; the grey reaches 255 at age 8.
    facing(d, prebuilt(gCellQuads[2], greyColour(rise(32, age, 255))), o, 0.0025f, false);
}

void drawFallingGlow(GfxDevice* d, const EffectObject& o, int32_t) {
    float s = o.scale * (o.kind == EFFECT_SPLASH_DROPS ? 0.002f : 0.003f);
    // r is the frames left before paramA.
    int32_t r = o.paramA - o.frame;
    int32_t g = 255;
    // Over the last 8 frames size and grey fall together: r = 4 gives half size and grey 127, and
    // r = 0 draws nothing.
    if (r < 8) s = s * (float)r / 8.0f, g = 32 * r - 1;
    if (g <= 0 || s <= 0.0f) return;
    facing(d, prebuilt(gCellQuads[0], greyColour(g)), o, s, false);
}

void drawImpactFlash(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    int32_t g = fadeAfter(age, 9, 511 - 32 * age);
    if (g <= 0) return;
    // A blue-tinted flash that grows 0.001 a frame and is gone by age 16.
    facing(d, prebuilt(gCornerQuad, rgbColour(g / 4, g / 3, g)), o, (0.001f * (float)age + 0.04f) * o.scale, false);
}

void drawGrowingFlash(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    // Caps at 128 by age 8. From age 33 it loses 16 a frame: 112 at age 33, 0 at age 40.
    int32_t g = age >= 33 ? rise(16, age, 128) + 16 * (32 - age) : rise(16, age, 128);
    if (g <= 0) return;
    facing(d, prebuilt(gCornerQuad, greyColour(g)), o, (0.008f * (float)age + 0.01f) * o.scale, false);
}

void drawHeroGroundStar(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    int32_t g = age >= 33 ? rise(16, age, 255) + 16 * (32 - age) : rise(16, age, 255);
    if (g <= 0) return;
    // Flat on the ground at a fixed 0.1 * scale, fading out by age 48.
    ground(d, prebuilt(gCellQuads[2], greyColour(g)), o, o.scale * 0.1f);
}

void drawSkillEmitter(GfxDevice* d, const EffectObject& o, int32_t) {
    facing(d, prebuilt(gCellQuads[3], WHITE), o, 0.002f * o.scale, true);
}

void drawTwinStar(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    if (age < 0) return;
    // Size follows a half sine: sinking stars peak at age 12 and shrink to nothing at 24, the
    // others peak at 16 and are gone at 32.
    float s = o.scale * 0.02f * sinf(PI * (float)age / (o.kind == EFFECT_SINKING_TWIN_STAR ? 24.0f : 32.0f));
    facing(d, prebuilt(gPairQuads[0], WHITE), o, s, true);
}

void drawRisingSparkle(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    if (age < 0) return;
    // Peaks at age 16 and is back to zero size at age 32.
    facing(d, prebuilt(gPairQuads[1], WHITE), o, o.scale * 0.01f * sinf(PI * (float)age / 32.0f), true);
}

// ---- The smoke puffs.

void drawSmokePuff(GfxDevice* d, const EffectObject& o, int32_t) {
    int32_t age = o.frame;
    int32_t g = smokeGrey(o.kind, age);
    if (g <= 0) return;
    // Rising smoke grows 0.00015 a frame, the others 0.0004, all from 0.02.
    float grow = o.kind == EFFECT_RISING_SMOKE ? 0.00015f : 0.0004f;
    float s = (grow * (float)age + 0.02f) * o.scale * 0.8f;
    uint32_t colour = greyColour(g);
    switch (o.kind) {
    case EFFECT_MAGENTA_SMOKE: colour = rgbColour(g, 0, g); break;
    case EFFECT_RED_SMOKE: colour = rgbColour(g, g / 8, g / 8); break;
    case EFFECT_PALE_SMOKE: colour = rgbColour(minInt(3 * g / 2, 255), minInt(3 * g / 2, 255), minInt(2 * g, 255)); break;
    case EFFECT_STAGE_DUST: {
        // Stage dust takes the current stage's smoke colour scaled by the grey. Without a stage or
        // a colour table it stays grey.
        const int32_t* c = gCurrentStage ? gCurrentStage->smokecolor : nullptr;
        if (c) colour = rgbColour(smokeChannel(c[0], g), smokeChannel(c[1], g), smokeChannel(c[2], g));
        break;
    }
    default: break;
    }
    // The smoke row frame advances every three frames; see smokeFrame.
    facing(d, cellQuad(32 * smokeFrame(age), EFFECT_SMOKE_ROW, 32, 32, colour), o, s, true);
}


// Nothing before age 3. It then rises 64 a frame (64 at age 3, 255 at age 6) and from age 14 falls
// 64 a frame: 63 at age 17, gone at 18.
int32_t trailGrey(int32_t age) {
    if (age < 3) return 0;
    int32_t g = rise(64, age - 2, 255);
    if (age >= 14) g += 64 * (14 - age);
    return g;
}

int32_t ringLayerGrey(int32_t kind, int32_t age, int32_t t) {
    if (t < 0) return 0;
    int32_t p = t % 28;
    // Holds 96 over the first 17 frames of each 28-frame cycle, then falls 8 a frame to 8 at
    // position 27. ringFade then scales it.
    int32_t b = p <= 16 ? 96 : 8 * (28 - p);
    return (int32_t)((float)b * ringFade(kind, age));
}

int32_t smokeGrey(int32_t kind, int32_t age) {
    // Rising smoke holds 128 to age 112 and fades 8 a frame to 0 at age 128.
    if (kind == EFFECT_RISING_SMOKE) return age > 112 ? 8 * (128 - age) : 128;
    int32_t g = kind == EFFECT_PALE_SMOKE ? rise(8, age, 127) : 128;
    // Other smoke fades 8 a frame after age 16 and is gone at age 32. Pale smoke first climbs to
    // 127 by then.
    if (age > 16) g += 8 * (16 - age);
    return g;
}

// One frame per three ages, clamped to the row's frame range.
int32_t smokeFrame(int32_t age) { return age < 0 ? 0 : minInt(age / 3, EFFECT_SMOKE_FRAMES - 1); }

void drawEffectSprites(int32_t group, int32_t count) {
    GfxDevice* d = gGfxDevice;
    if (!d) return;
    // Walks the first `count` pool slots, never past the pool's end.
    for (int32_t i = 0; i < count && i < EFFECT_OBJECT_POOL_SIZE; ++i) {
        const Obj& o = gEffectObjects[i];
        // Kind -1 marks a free slot.
        if (o.kind == -1) continue;
        const EffectObjectRow& row = effectObjectRow(o.kind);
        // Any group other than shot or effect takes the row's smoke picture.
        EffectObjectPicture picture = group == EFFECT_SPRITES_SHOT     ? row.shotPicture
                                      : group == EFFECT_SPRITES_EFFECT ? row.effectPicture
                                                                       : row.smokePicture;
        // Kinds with no picture for this group draw nothing. The pool index goes in as the slot,
        // which the projectile streaks use to alternate cells.
        if (picture) picture(d, o, i);
    }
}
