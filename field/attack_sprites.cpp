// field/attack_sprites.cpp: the attack objects' sprites of the world
// effects pass: shots and blasts facing the camera, streaks along their
// flight, beams, and marks lying on the floor.
#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/colours.h"
#include "engine/device.h"
#include "engine/screen_mapping.h"
#include "field/effect_cells.h"
#include "field/effect_draw.h"
#include "field/effect_passes.h"
#include "field/effect_sprites.h"

namespace {

int32_t minInt(int32_t a, int32_t b) { return a < b ? a : b; }

// The full-width stretch of a beam, then its fade over 15 ticks.
float fadingBeam(int32_t age, int32_t fullFrom, int32_t fadeFrom) {
    // A result of -1 means no beam at this age, and callers skip any negative width. With fadeFrom
    // 90, age 97 gives 0.02 - 0.02 * 7 / 15 (about 0.0107), and from age 105 the beam is gone.
    if (age < fullFrom) return -1.0f;
    if (age < fadeFrom) return 0.02f;
    if (age < fadeFrom + 15) return 0.02f - 0.02f * (float)(age - fadeFrom) / 15.0f;
    return -1.0f;
}

// Kinds 30, 136 and 154 grow from a thin line from age 60 and fade from
// their own age on.
float growingBeam(int32_t age, int32_t fadeFrom) {
    // Ages 0 to 59 give a 0.001 line. From age 60 the width ramps by 0.019 over 15 ticks, so at
    // age 75 it reaches the full 0.02 that fadingBeam then holds until fadeFrom.
    if (age < 60) return 0.001f;
    if (age < 75) return 0.001f + 0.019f * (float)(age - 60) / 15.0f;
    return fadingBeam(age, 75, fadeFrom);
}

void facing(GfxDevice* d, const EffectVertex* q, const AttackObject& a, float s, bool spin) {
    // With spin, the quad is first rolled by a.roll and then turned toward the camera; s scales
    // all three axes alike.
    Matrix4 turn = spin ? matrixMultiply(matrixRotationZ(a.roll), gBillboardMatrix) : gBillboardMatrix;
    drawEffectQuad(d, q, turnedScaledAt(turn, s, s, s, a.position.x, a.position.y, a.position.z));
}

void ground(GfxDevice* d, const EffectVertex* q, const AttackObject& a, float s) {
    drawEffectQuad(d, q, turnedScaledAt(matrixRotationX(PI / 2.0f), s, s, s, a.position.x, a.position.y, a.position.z));
}

// Flat on the floor, its length along the heading.
void turnedGround(GfxDevice* d, const EffectVertex* q, const AttackObject& a, float sx, float sy) {
    // sx stretches x and sy stretches both y and z; the quad is turned by the negated yaw about Z
    // before it is laid flat and moved to the object.
    Matrix4 w = matrixMultiply(matrixScaling(sx, sy, sy), matrixRotationZ(-a.yaw));
    w = matrixMultiply(matrixMultiply(w, matrixRotationX(PI / 2.0f)), matrixTranslation(a.position.x, a.position.y, a.position.z));
    drawEffectQuad(d, q, w);
}

// Its length along the flight, its face toward the camera.
void streak(GfxDevice* d, const EffectVertex* q, const AttackObject& a, float sx, float sy, float sz) {
    Matrix4 base;
    makeAttackBillboardMatrix(a, &base);
    drawEffectQuad(d, q, matrixMultiply(matrixMultiply(matrixScaling(sx, sy, sz), matrixRotationX(PI / 2.0f)), base));
}

// A half quad from the object along its flight (backward for a negative
// length), 512 w wide and 256 L long.
void beam(GfxDevice* d, const EffectVertex* q, const AttackObject& a, float w, float length) {
    Matrix4 base;
    makeAttackBillboardMatrix(a, &base);
    drawEffectQuad(d, q, matrixMultiply(matrixScaling(w, w, length), base));
}

// gEffectQuad with a cell and a colour.
EffectVertex* cellQuad(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, bool flipped = false) {
    // Every call rewrites the one shared gEffectQuad and returns it, so each quad must be drawn
    // before the next cellQuad call.
    setQuadCell(gEffectQuad, x, y, w, h, flipped);
    setQuadColour(gEffectQuad, colour);
    return gEffectQuad;
}
EffectVertex* cellQuad(const EffectCell& cell, uint32_t colour, bool flipped = false) {
    return cellQuad(cell.x, cell.y, cell.w, cell.h, colour, flipped);
}
EffectVertex* prebuilt(EffectVertex* q, uint32_t colour) {
    // Recolours the given prebuilt quad in place, and the colour stays on that quad until the next
    // prebuilt call for it.
    setQuadColour(q, colour);
    return q;
}

void drawShotPicture(GfxDevice* d, const AttackObject& a) {
    float size = a.scale;
    // The grey is computed once for every kind; the kinds that test g <= 0 treat such a value as
    // faded out, and the rest ignore the grey.
    int32_t g = attackSpriteGrey(a.kind, a.age);
    switch (a.kind) {
    case ATTACK_SPIT: {
        if (g <= 0) return;
        float s = size * 0.002f;
        // The spit faces along its own pitch and yaw, tipped a further PI / 5 about X, rather than
        // toward the camera.
        Matrix4 turn = matrixMultiply(matrixMultiply(matrixRotationX(a.pitch), matrixRotationY(a.yaw)),
                                      matrixRotationX(PI / 5.0f));
        drawEffectQuad(d, cellQuad(SHOT_CELL_BURST, greyColour(g)),
                       turnedScaledAt(turn, s, s, s, a.position.x, a.position.y, a.position.z));
        break;
    }
    case ATTACK_BOMB_BLAST: case ATTACK_FAN_SPREAD:
        if (g <= 0) return;
        ground(d, cellQuad(SHOT_CELL_BURST, rgbColour(g / 3, g / 3, g)), a, size * 0.002f);
        break;
    case ATTACK_GHOST_TRAP: {
        if (g <= 0) return;
        float s = 0.001f * (float)a.age;
        ground(d, prebuilt(gCellQuads[0], greyColour(g)), a, s < 0.004f ? s : 0.004f);
        break;
    }
    case ATTACK_GHOST_SHOT:
        streak(d, prebuilt(gCellQuads[0], WHITE), a, size * 0.004f, size * 0.004f, size * 0.004f);
        break;
    case ATTACK_BOUNCING_BALL:
        if (g <= 0) return;
        facing(d, cellQuad(SHOT_CELL_SPARK, greyColour(g)), a, size * 0.004f, true);
        break;
    case ATTACK_PUMPKIN_BEAM: case ATTACK_HAND_BEAM: case ATTACK_SWEEP_BEAM:
        if (g <= 0) return;
        facing(d, prebuilt(gCellQuads[0], greyColour(g)), a, size * 0.005f, false);
        break;
    case ATTACK_CHARGED_BOLT:
    case ATTACK_ORBIT: facing(d, prebuilt(gCellQuads[0], WHITE), a, size * 0.005f, false); break;
    case ATTACK_SLASH_WAVE: turnedGround(d, cellQuad(SHOT_CELL_SLASH, WHITE), a, size * 0.016f, size * 0.01f); break;
    case ATTACK_VOLLEY: turnedGround(d, cellQuad(SHOT_CELL_ARROW, WHITE), a, size * 0.002f, size * 0.006f); break;
    case ATTACK_LANCE_THRUST: case ATTACK_LANCE_FLURRY: {
        float sx = size * 0.001f * (a.kind == ATTACK_LANCE_FLURRY ? 1.8f : 1.0f);
        // From age 10 the width loses a quarter of its size each tick: age 10 keeps 0.75, age 12
        // keeps 0.25, and at age 13 it reaches 0.
        if (a.age >= 10) sx *= 1.0f - (float)(a.age - 9) / 4.0f;
        if (sx <= 0.0f) return;   // narrowed to nothing
        turnedGround(d, cellQuad(SHOT_CELL_NEEDLE, WHITE), a, sx, size * 0.01f);
        break;
    }
    case ATTACK_BARRAGE: case ATTACK_METEOR: case ATTACK_OPPONENT_HEAVY_SHOT: case ATTACK_AIMED_LOB:
        if (a.kind == ATTACK_METEOR && a.variant == 1) return;   // landed
        streak(d, cellQuad(SHOT_CELL_SHARD, WHITE, true), a, size * 0.003f, size * 0.01f, size * 0.01f);
        break;
    case ATTACK_ARROW_SPREAD: case ATTACK_BOUNCING_ARROW: case ATTACK_ARROW_RAIN: case ATTACK_LOBBED_ARROW:
    case ATTACK_ARROW_EIGHT:
        streak(d, cellQuad(SHOT_CELL_ARROW, WHITE, true), a, size * 0.002f, size * 0.02f, size * 0.02f);
        break;
    default: break;
    }
}

void drawEffectPicture(GfxDevice* d, const AttackObject& a) {
    float size = a.scale;
    switch (a.kind) {
    case ATTACK_SPIKE: case ATTACK_DRIFTING_BALL: {
        int32_t g = attackSpriteGrey(a.kind, a.age);
        if (g <= 0) return;
        uint32_t colour = a.kind == ATTACK_SPIKE ? rgbColour(g, g / 4, g / 4) : rgbColour(g / 4, g, g / 4);
        // The frame picks a 32 x 32 column of the burst row, so frame 3 starts at texel x 96.
        // Spikes are tinted red and drifting balls green, with the other channels at a quarter of
        // g.
        facing(d, cellQuad(32 * attackSpriteFrame(a.kind, a.age), EFFECT_BURST_ROW, 32, 32, colour), a, size * 0.004f, true);
        break;
    }
    case ATTACK_BUBBLE_FAN: case ATTACK_OPPONENT_VOLLEY: {
        int32_t g = attackSpriteGrey(a.kind, a.age);
        if (a.age < 0 || g <= 0) return;
        facing(d, cellQuad(32 * attackSpriteFrame(a.kind, a.age), EFFECT_FLARE_ROW, 32, 32, greyColour(g)), a, size * 0.008f, true);
        break;
    }
    case ATTACK_PUMPKIN_BEAM: case ATTACK_HAND_BEAM: case ATTACK_SWEEP_BEAM: case ATTACK_FALLING_STRIKE:
    case ATTACK_WHIRL: case ATTACK_SCREECH: case ATTACK_GOLEM_BREATH: case ATTACK_GREAT_SPELL_BREATH: {
        // Each kind's width comes from attackBeamWidth, and a negative width means the beam is not
        // shown at this age.
        float width = attackBeamWidth(a.kind, a.age, a.variant);
        if (width < 0.0f) return;
        if (a.kind == ATTACK_SCREECH || a.kind == ATTACK_GOLEM_BREATH || a.kind == ATTACK_GREAT_SPELL_BREATH) {
            // The breaths use the second half quad, at 0.7 of the scaled width and with a length
            // equal to the object's scale.
            beam(d, prebuilt(gHalfGroundQuads[1], WHITE), a, width * size * 0.7f, size);
        } else if (a.kind == ATTACK_FALLING_STRIKE || a.kind == ATTACK_WHIRL) {
            // Here the width is not multiplied by the scale. The falling strike reaches a.scale
            // backward, and the whirl has a fixed length of 0.02.
            beam(d, prebuilt(gHalfGroundQuads[0], WHITE), a, width * 0.1f,
                 a.kind == ATTACK_FALLING_STRIKE ? -size : 0.02f);
        } else {
            beam(d, prebuilt(gHalfGroundQuads[0], WHITE), a, width * size * 0.1f, 0.6f);
        }
        break;
    }
    default: break;
    }
}

void drawDark(GfxDevice* d, const AttackObject& a) {
    if (a.kind == ATTACK_BLACK_HOLE) {
        facing(d, prebuilt(gCellQuads[0], WHITE), a, blotScale(a.age), false);
    } else if (a.kind == ATTACK_DARK_WHIRL) {
        float width = attackBeamWidth(ATTACK_DARK_WHIRL, a.age, 0);
        if (width < 0.0f) return;
        beam(d, prebuilt(gHalfGroundQuads[0], WHITE), a, 0.1f * width, a.scale);
    }
}

}  // namespace

float attackBeamWidth(int32_t kind, int32_t age, int32_t variant) {
    switch (kind) {
    case ATTACK_PUMPKIN_BEAM: return growingBeam(age, 90);
    case ATTACK_HAND_BEAM: return growingBeam(age, 135);
    case ATTACK_SWEEP_BEAM: return growingBeam(age, 335);
    case ATTACK_FALLING_STRIKE: {
        int32_t c = variant == 1 ? 20 : 0;
        // INT32_MIN makes the beam full at any age. It fades from age 60 (80 for variant 1) and is
        // gone 15 ticks later.
        return fadingBeam(age, INT32_MIN, c + 60);
    }
    case ATTACK_WHIRL:
    case ATTACK_DARK_WHIRL: return fadingBeam(age, INT32_MIN, 40);
    case ATTACK_SCREECH: case ATTACK_GOLEM_BREATH: case ATTACK_GREAT_SPELL_BREATH:
        // Full from 80, fading from 160 until it has no width left.
        if (age < 80) return -1.0f;
        if (age < 160) return 0.02f;
        return age < 175 ? 0.02f - 0.02f * (float)(age - 160) / 15.0f : -1.0f;
    default: return -1.0f;
    }
}

int32_t attackSpriteFrame(int32_t kind, int32_t age) {
    // A negative age shows the first frame. Flares step every 8 ticks and hold frame 7 from age
    // 56; the other kinds step every 3 ticks and hold frame 4 from age 12.
    if (age < 0) return 0;
    if (kind == ATTACK_BUBBLE_FAN || kind == ATTACK_OPPONENT_VOLLEY) return minInt(age / 8, 7);
    return minInt(age / 3, 4);
}

float blotScale(int32_t age) {
    // Grows 0.0025 per tick to the 0.15 cap at age 60, holds there, then loses 0.01 per tick from
    // age 286: age 290 gives 0.10 and age 300 gives 0. The result is a tenth of that, so at most
    // 0.015.
    float grow = 0.0025f * (float)age;
    if (grow > 0.15f) grow = 0.15f;
    if (age > 285) grow -= 0.01f * (float)(age - 285);
    return 0.1f * (grow > 0.0f ? grow : 0.0f);
}

int32_t attackSpriteGrey(int32_t kind, int32_t age) {
    // The fade-in rises 16 per tick of age and is full at 255 from age 16; it is negative for a
    // negative age.
    int32_t rise = minInt(16 * age, 255);
    switch (kind) {
    // Full until age 112, then 32 less per tick: age 113 gives 223, and from age 120 the value is
    // negative.
    case ATTACK_SPIT: case ATTACK_BOMB_BLAST: case ATTACK_FAN_SPREAD: return age >= 113 ? 255 - 32 * (age - 112) : 255;
    case ATTACK_GHOST_TRAP: {
        // This is the only kind clamped at 0 here. The other kinds can go negative, which the draw
        // functions treat as hidden.
        int32_t g = age >= 61 ? rise + 32 * (60 - age) : rise;
        return g > 0 ? g : 0;
    }
    // After age 128 the grey loses 8 per tick and is negative from age 160.
    case ATTACK_BOUNCING_BALL: return age > 128 ? rise + 8 * (128 - age) : rise;
    case ATTACK_PUMPKIN_BEAM: case ATTACK_HAND_BEAM: case ATTACK_SWEEP_BEAM: return rise;
    // Spikes fade from age 48 and are gone at 80; drifting balls fade from 224 and are gone at
    // 256.
    case ATTACK_SPIKE: return age > 48 ? rise + 8 * (48 - age) : rise;
    case ATTACK_DRIFTING_BALL: return age > 224 ? rise + 8 * (224 - age) : rise;
    case ATTACK_BUBBLE_FAN: case ATTACK_OPPONENT_VOLLEY: return age > 74 ? rise + 16 * (74 - age) : rise;
    default: return 255;
    }
}

void drawAttackSprites(int32_t group, int32_t count) {
    GfxDevice* d = gGfxDevice;
    if (!d) return;
    // Only the first count entries are walked, never past the pool, and kind 0 marks a free entry.
    // Any group other than the shot and effect passes draws the dark kinds.
    for (int32_t i = 0; i < count && i < ATTACK_OBJECT_POOL_SIZE; ++i) {
        const AttackObject& a = gAttackObjects[i];
        if (a.kind == 0) continue;
        if (group == ATTACK_SPRITES_SHOT) drawShotPicture(d, a);
        else if (group == ATTACK_SPRITES_EFFECT) drawEffectPicture(d, a);
        else drawDark(d, a);
    }
}
