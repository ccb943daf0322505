// field/particles.cpp: emitting, moving and drawing the particles, and
// playing the effect sets' timed slots.
#include "field/particles.h"

#include <climits>
#include <cmath>

#include "adventurers/adventurers.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/screen_mapping.h"
#include "field/effect_banks.h"
#include "field/effect_images.h"
#include "field/effect_meshes.h"
#include "field/field.h"
#include "field/hud.h"

// Particle pool. A record is free while its definition is -1. Spawns take the lowest free records
// first, and gParticlesInUse counts the started ones, so the update and draw loops can stop once
// they have met that many live records.
Particle gParticles[PARTICLE_POOL_SIZE];
int32_t gParticlesInUse;
// Running effect sets. An instance is free while its set is -1. fireSets steps each running
// instance's frame once per tick.
EffectSetInstance gEffectSetInstances[EFFECT_SET_INSTANCE_COUNT];

namespace {


// Truncated toward zero, held to the int range (the banks' floats are
// outside bytes).
int32_t truncated(float value) {
    // The NaN test (value != value) gives 0. Values at or below -2^31 give -INT32_MAX, and values
    // at or above 2^31 give INT32_MAX. Example: -3.7f gives -3, and 7.5f gives 7.
    if (!(value > -2147483648.0f)) return value != value ? 0 : -INT32_MAX;
    if (value >= 2147483648.0f) return INT32_MAX;
    return (int32_t)value;
}

// The count never drops below zero: a particle a test filled by hand was
// never counted.
void endParticle(Particle& p) {
    p.definition = -1;
    if (gParticlesInUse > 0) --gParticlesInUse;
}

// Only a gauge-attached particle with nonzero gravity flies to the gauge. Such a particle is
// exempt from the lifetime ending in updateParticles and from the fall in drawParticle. It ends
// only on arrival.
bool homes(const Particle& p) { return p.attachKind == EFFECT_ATTACH_GAUGE && p.gravity != 0.0f; }

// The followed owner's position; a particle given no owner follows nothing.
Vector3 ownerPosition(const Particle& p) {
    // An enemy owner is read through its position. Any other owner is read as a PartyState's first
    // position, so the owner passed at spawn must match the attach kind.
    if (!p.owner) return Vector3{0.0f, 0.0f, 0.0f};
    if (p.attachKind == EFFECT_ATTACH_ENEMY) return static_cast<const Enemy*>(p.owner)->position;
    return static_cast<const PartyState*>(p.owner)->positions[0];
}

void startParticle(Particle& p, const EffectDefinition& d, const void* owner, float x, float y, float z,
                   int32_t definition, float scale, int32_t lifetime, float angle, int32_t attachKind, int32_t screen,
                   int32_t k) {
    // The record is reset first, so offset, velocity, angles and the animation counters start from
    // Particle{} for every shape the switch below leaves alone.
    p = Particle{};
    p.image = d.image;
    p.type = d.type;
    p.acceleration = d.acceleration;
    p.gravity = d.gravity;
    p.sizeGrowth = d.sizeGrowth;
    p.particleXYRatio = d.particleXYRatio;
    p.speedXYRatio = d.speedXYRatio;
    p.alphaRiseTime = d.alphaRiseTime;
    p.alphaFallTime = d.alphaFallTime;
    p.drawMethod = d.drawMethod;
    p.appearMode = d.appearMode;
    p.size = d.initialSize;
    // A positive lifetime from the caller overrides the definition's vanishTime. Zero or a
    // negative value keeps vanishTime.
    p.lifetime = lifetime > 0 ? lifetime : d.vanishTime;
    // lifeExtra is added to the lifetime in the ending test and delays the fall in drawParticle. A
    // spread of 0 or less adds nothing.
    p.lifeExtra = d.vanishSpread > 0 ? randomInt() % d.vanishSpread : 0;
    p.scale = scale * d.overallScale;
    p.position[0] = p.origin[0] = x;
    p.position[1] = p.origin[1] = y;
    p.position[2] = p.origin[2] = z;
    p.owner = owner;
    p.attachKind = attachKind;
    p.screen = screen;
    p.definition = definition;

    switch (p.type) {
    case PARTICLE_SHAPE_TUMBLED:
    case PARTICLE_SHAPE_SWEEP:
        for (float& a : p.angles) a = randomUnit() * TWO_PI;
        break;
    case PARTICLE_SHAPE_TURNED:
        p.angles[1] = angle;
        break;
    case PARTICLE_SHAPE_RING_A:
    case PARTICLE_SHAPE_RING_B:
    case PARTICLE_SHAPE_DOME:
        p.angles[1] = randomUnit() * TWO_PI;
        // For ring and dome shapes, velocity[1] is a spin: updateParticles adds it to angles[1]
        // each tick instead of moving the particle.
        p.velocity[1] = d.initialSpeed * 0.1f;
        break;
    // Sits on a circle of radius initialSpeed around (x, z). Example: initialSpeed 2 and a = 0
    // give offset (0, 0, 2).
    case PARTICLE_SHAPE_ON_RING: {
        float a = randomUnit() * TWO_PI;
        p.offset[0] = d.initialSpeed * sinf(a);
        p.offset[2] = d.initialSpeed * cosf(a);
        p.position[0] = x + p.offset[0];
        p.position[2] = z + p.offset[2];
        break;
    }
    default:
        break;
    }

    if (p.type == PARTICLE_SHAPE_SPRAY || p.type == PARTICLE_SHAPE_STREAK) {
        // Velocity-attached sprays and streaks take the owner's velocity, scaled by the particle's
        // scale. The party kinds read a PartyState and the enemy kind reads an Enemy.
        if (owner && (attachKind == EFFECT_ATTACH_PARTY_VELOCITY || attachKind == EFFECT_ATTACH_PARTY_VELOCITY_B)) {
            const Vector3& v = static_cast<const PartyState*>(owner)->velocity;
            p.velocity[0] = v.x * p.scale;
            p.velocity[1] = v.y * p.scale;
            p.velocity[2] = v.z * p.scale;
        } else if (owner && attachKind == EFFECT_ATTACH_ENEMY_VELOCITY) {
            const Vector3& v = static_cast<const Enemy*>(owner)->velocity;
            p.velocity[0] = v.x * p.scale;
            p.velocity[1] = v.y * p.scale;
            p.velocity[2] = v.z * p.scale;
        } else {
            // Heading b picks the direction around the vertical axis. Angle a splits r between
            // horizontal (h) and vertical (v), weighted by speedXYRatio; the division by 0.5 makes
            // a ratio of 0.5 leave each part at full r. speedYBias shifts the vertical part.
            // Example: ratio 0.5 gives h = sin(a)·r.
            float a = randomUnit() * TWO_PI;
            float b = randomUnit() * TWO_PI;
            float r = (randomUnit() + 1.2f) * d.initialSpeed * 0.1f;
            float h = sinf(a) * (1.0f - d.speedXYRatio) * r / 0.5f;
            float v = (cosf(a) + d.speedYBias) * d.speedXYRatio * r / 0.5f;
            p.velocity[0] = sinf(b) * h * p.scale;
            p.velocity[1] = v * p.scale;
            p.velocity[2] = cosf(b) * h * p.scale;
        }
        // The particle starts three velocity steps ahead of the emitter point.
        p.position[0] = x + 3.0f * p.velocity[0];
        p.position[1] = y + 3.0f * p.velocity[1];
        p.position[2] = z + 3.0f * p.velocity[2];
    }
    // A negative age holds the k-th particle of a burst back by k·appearTime ticks. While
    // negative, it is not moved or drawn but still ages. Example: appearTime 2.5 and k = 3 give
    // age -7.
    p.age = -truncated((float)k * d.appearTime);
}

// Flies an overlay particle to the merchant gauge; true on arrival.
bool homeOnGauge(Particle& p, int32_t index) {
    // Homing waits until age passes 30 + index % 4, which staggers neighbouring records by up to 3
    // ticks. Each tick then adds a step of 10% of the gap in x and y and 20% in z, with the step
    // held to length 0.1.
    if (p.age <= 30 + index % 4) return false;
    p.gravity *= 0.8f;
    float d[3], step[3];
    for (int32_t i = 0; i < 3; ++i) d[i] = GAUGE_TARGET[i] - p.position[i];
    step[0] = 0.1f * d[0];
    step[1] = 0.1f * d[1];
    step[2] = 0.2f * d[2];
    float stepLength = sqrtf(step[0] * step[0] + step[1] * step[1] + step[2] * step[2]);
    if (stepLength > 0.1f)
        for (float& s : step) s = s * 0.1f / stepLength;
    for (int32_t i = 0; i < 3; ++i) p.velocity[i] += step[i];
    // After age 40 the velocity is damped by 1 - (age - 40)·0.002, held at no less than 0.97.
    // Example: age 45 gives 0.99, and age 55 or more gives 0.97. The speed is then held to 1.
    if (p.age > 40) {
        float f = 1.0f - (float)(p.age - 40) * 0.002f;
        if (f < 0.97f) f = 0.97f;
        for (float& v : p.velocity) v *= f;
    }
    float speed = sqrtf(p.velocity[0] * p.velocity[0] + p.velocity[1] * p.velocity[1] + p.velocity[2] * p.velocity[2]);
    if (speed > 1.0f)
        for (float& v : p.velocity) v /= speed;
    float distance = sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // d was taken from the position this tick's move already reached. The new velocity takes
    // effect on the next tick. Falling below the target's y also counts as arrival.
    return distance < 0.5f || p.position[1] < GAUGE_TARGET[1];
}

// On each tick, each running instance fires every slot whose startFrame equals the current frame.
// Screen instances add the slot offset in 640x480 pixels and then map to overlay space, ignoring
// z, owner and angle. After EFFECT_SET_FRAMES frames the instance is freed.
void fireSets() {
    for (EffectSetInstance& s : gEffectSetInstances) {
        if (s.set < 0) continue;
        const EffectSet& set = gEffectBanks.sets[s.set];
        for (int32_t slot = 0; slot < EFFECT_SET_SLOTS; ++slot) {
            if (set.effect[slot] == -1 || set.startFrame[slot] != s.frame) continue;
            const float* at = set.position[slot];
            float scale = s.scale * set.scale[slot];
            if (s.screen)
                spawnParticles(nullptr, overlayX(s.x + at[0]), overlayY(s.y + at[1]), OVERLAY_Z, set.effect[slot],
                               scale, s.lifetime, 0.0f, s.attachKind, 1);
            else
                spawnParticles(s.owner, s.x + at[0], s.y + at[1], s.z + at[2], set.effect[slot], scale, s.lifetime,
                               s.angle, s.attachKind, 0);
        }
        if (++s.frame >= EFFECT_SET_FRAMES) s.set = -1;
    }
}

void startSet(const void* owner, float x, float y, float z, int32_t set, float scale, int32_t lifetime, float angle,
              int32_t attachKind, int32_t screen) {
    // An out-of-range set is ignored. The first free instance is taken; with none free, the set is
    // dropped.
    if (set < 0 || set >= EFFECT_COUNT) return;
    for (EffectSetInstance& s : gEffectSetInstances) {
        if (s.set != -1) continue;
        // The 0 is the frame, so slots with startFrame 0 fire on the next updateParticles.
        s = EffectSetInstance{owner, x, y, z, set, scale, lifetime, angle, attachKind, 0, screen};
        return;
    }
}

// ---- drawing ----

struct Cell {
    float x, y, w, h;
};

// Animated images lay their frames in rows across a 256-wide sheet. Example: a cell 64 wide gives
// 4 columns, so frame 5 lands one cell right and one cell down.
Cell imageCell(const Particle& p) {
    const EffectImage& row = gEffectImages[p.image];
    Cell c = {row.x0, row.y0, row.x1, row.y1};
    if (row.frames > 1) {
        int32_t columns = truncated(256.0f / c.w);
        if (columns < 1) columns = 1;   // a cell wider than the sheet: one column
        c.x += (float)(p.animFrame % columns) * c.w;
        c.y += (float)(p.animFrame / columns) * c.h;
    }
    return c;
}

void drawStrip(const EffectVertex* vertices, int32_t triangles, const Matrix4& world) {
    gGfxDevice->setTransform(GFX_TS_WORLD, world.m);
    // A strip of N triangles reads N + 2 vertices.
    gGfxDevice->drawPrimitiveUP(GFX_PT_TRIANGLESTRIP, triangles, vertices, (int32_t)sizeof(EffectVertex));
}

Matrix4 scaled(float x, float y, float z, const Matrix4& turn, const float* at) {
    // The order is scale, then the given turn, then the move to at.
    return matrixMultiply(matrixMultiply(matrixScaling(x, y, z), turn), matrixTranslation(at[0], at[1], at[2]));
}

// UVs are inset half a texel on the 256-texel sheet, and mirrored swaps the left and right u. The
// result is written into the shared gParticleQuad, so each draw must fill it just before
// drawStrip.
void flatQuad(const Cell& c, uint32_t colour, bool mirrored) {
    float u0 = (c.x + 0.5f) / 256.0f, u1 = (c.x + c.w - 0.5f) / 256.0f;
    if (mirrored) {
        float t = u0;
        u0 = u1;
        u1 = t;
    }
    float v0 = (c.y + 0.5f) / 256.0f, v1 = (c.y + c.h - 0.5f) / 256.0f;
    const float u[4] = {u0, u0, u1, u1}, v[4] = {v0, v1, v0, v1};
    for (int32_t i = 0; i < 4; ++i) {
        gParticleQuad[i].u = u[i];
        gParticleQuad[i].v = v[i];
    }
    setQuadColour(gParticleQuad, colour);
}

// Fills pairs first to first + pairs - 1, two vertices each, across the cell's left and right
// edges. v steps down by vStep texels per pair.
void setStripPairs(EffectVertex* strip, int32_t first, int32_t pairs, const Cell& c, float vStep, uint32_t colour) {
    float left = (c.x + 0.5f) / 256.0f, right = (c.x + c.w - 0.5f) / 256.0f;
    for (int32_t j = 0; j < pairs; ++j) {
        float v = (c.y + 0.5f + (float)j * vStep) / 256.0f;
        EffectVertex* a = &strip[2 * (first + j)];
        a[0].u = left;
        a[1].u = right;
        a[0].v = a[1].v = v;
        a[0].colour = a[1].colour = colour;
    }
}

// Alpha rises linearly over alphaRiseTime, then falls by whole steps of 255 / alphaFallTime per
// tick once age passes lifetime + lifeExtra - alphaFallTime. Example: fall 10, lifetime 30,
// lifeExtra 0 and age 25 give 255 - 5·25 = 130.
void drawParticle(const Particle& p, int32_t index) {
    // The fade value, by the rise and the fall.
    // Wide: an ageless particle's age grows without bound.
    int64_t a = 255;
    if (p.alphaRiseTime > 0 && p.age < p.alphaRiseTime) a = (int64_t)p.age * 255 / p.alphaRiseTime;
    int64_t fallen = (int64_t)p.age - p.lifeExtra - p.lifetime + p.alphaFallTime;
    if (!homes(p) && p.alphaFallTime > 0 && fallen > 0) a -= fallen * (255 / p.alphaFallTime);
    if (a < 0) return;
    // appearMode 1 keeps full brightness and shrinks the size by the fade. appearMode 0 keeps the
    // size and dims the colour. Any other mode does both.
    int32_t light = p.appearMode == 1 ? 255 : (int32_t)a;
    float fade = p.appearMode == 0 ? 1.0f : (float)a / 255.0f;
    Cell c = imageCell(p);
    float k = p.scale * p.size * fade;
    float ratio = p.particleXYRatio;
    const float* at = p.position;

    switch (p.type) {
    case PARTICLE_SHAPE_SPRAY:
    case PARTICLE_SHAPE_ON_RING: {
        // Odd pool indices draw mirrored.
        flatQuad(c, 0xFF000000u + (uint32_t)light * 0x010101u, index % 2 == 1);
        float side = (1.0f - ratio) * k * 0.006f;
        drawStrip(gParticleQuad, 2, scaled(side, ratio * k * 0.006f, side, gBillboardMatrix, at));
        break;
    }
    case PARTICLE_SHAPE_STREAK: {
        // Width starts at 0.02 and thins by 0.001 per tick after 8 shown ticks, so from 28 shown
        // ticks the streak is not drawn.
        float w = 0.02f;
        int32_t shown = p.age - p.lifeExtra;
        if (shown > 8) w -= 0.001f * (float)(shown - 8);
        if (w <= 0.0f) return;
        Vector3 from = {at[0], at[1], at[2]};
        Vector3 toward = {at[0] + p.velocity[0], at[1] + p.velocity[1], at[2] + p.velocity[2]};
        Vector3 up = vec3Subtract(gCamera.eye, from);
        Vector3 forward = vec3Subtract(toward, from);
        // No motion to lie along, or seen straight along it: no streak.
        if (vec3Length(forward) == 0.0f || vec3Length(vec3Cross(up, forward)) == 0.0f) return;
        Matrix4 align;
        // The inverse of a look-at from the particle toward its next step, with up toward the
        // camera eye, lays the quad along the motion.
        if (!matrixInverse(matrixLookAtRH(from, toward, up), &align, nullptr)) return;
        flatQuad(c, 0xFF000000u + (uint32_t)light * 0x010101u, index % 2 == 1);
        float length = ratio * k * 0.04158f;
        Matrix4 world = matrixMultiply(matrixScaling((1.0f - ratio) * k * 0.1176f * w, length, 2.0f * length),
                                       matrixRotationX(HALF_PI));
        drawStrip(gParticleQuad, 2, matrixMultiply(world, align));
        break;
    }
    case PARTICLE_SHAPE_BILLBOARD:
        flatQuad(c, 0xFF000000u + (uint32_t)light * 0x010101u, false);
        drawStrip(gParticleQuad, 2, scaled(k * 0.003f, k * 0.003f, k * 0.003f, gBillboardMatrix, at));
        break;
    case PARTICLE_SHAPE_TUMBLED: {
        flatQuad(c, 0xFF000000u + (uint32_t)light * 0x010101u, false);
        Matrix4 turn = matrixMultiply(matrixMultiply(matrixRotationY(p.angles[1]), matrixRotationX(p.angles[0])),
                                      matrixRotationZ(p.angles[2]));
        float s = k * 0.003f;
        drawStrip(gParticleQuad, 2,
                  matrixMultiply(matrixMultiply(turn, matrixScaling(s, s, s)), matrixTranslation(at[0], at[1], at[2])));
        break;
    }
    case PARTICLE_SHAPE_GROUND:
        flatQuad(c, 0xFF000000u + (uint32_t)light * 0x010101u, false);
        drawStrip(gParticleQuad, 2, scaled(k * 0.003f, k * 0.003f, k * 0.003f, matrixRotationX(HALF_PI), at));
        break;
    case PARTICLE_SHAPE_TURNED:
        flatQuad(c, 0xFF000000u + (uint32_t)light * 0x010101u, false);
        drawStrip(gParticleQuad, 2, scaled(k * 0.003f, k * 0.003f, k * 0.003f, matrixRotationY(p.angles[1]), at));
        break;
    case PARTICLE_SHAPE_SWEEP: {
        // The arc grows by 2 vertices per tick up to 32, shrinks by 2 per tick after age 24, and
        // slides its start after age 16. Example: age 30 gives n = 20, first 22 and light down by
        // 96.
        if (p.age >= 40) return;
        int32_t n = 2 * p.age < 32 ? 2 * p.age : 32;
        if (p.age > 24) n += 2 * (24 - p.age);
        if (n < 4) return;
        int32_t first = 8;
        if (p.age > 16) first = p.age - 8 < 32 ? p.age - 8 : 32;
        if (p.age > 24) light += (24 - p.age) * 16;
        if (light < 0) return;
        int32_t pairs = n / 2;
        // Pairs are clipped so the slice never runs past SWEEP_ARC_PAIRS.
        if (first + pairs > SWEEP_ARC_PAIRS) pairs = SWEEP_ARC_PAIRS - first;
        setStripPairs(gSweepArcStrip, first, pairs, c, c.h / (float)(n / 2), 0xFF000000u + (uint32_t)light * 0x010101u);
        float f = p.scale * 0.02f * fade * p.size;
        Matrix4 turn = matrixMultiply(matrixMultiply(matrixRotationX(p.angles[0]), matrixRotationZ(p.angles[2])),
                                      matrixRotationY(p.angles[1]));
        drawStrip(&gSweepArcStrip[2 * first], 2 * pairs - 2, scaled((1.0f - ratio) * f, ratio * f, ratio * f, turn, at));
        break;
    }
    case PARTICLE_SHAPE_RING_A:
    case PARTICLE_SHAPE_RING_B:
    case PARTICLE_SHAPE_DOME: {
        uint32_t colour = 0xFF000000u + (uint32_t)light * 0x010101u;
        float side = (1.0f - ratio) * k * 0.02352f;
        // Height is scaled by speedXYRatio / 0.5, so a ratio of 0.5 leaves it unchanged.
        Matrix4 world = scaled(side, ratio * k * 0.0378f * p.speedXYRatio / 0.5f, side, matrixRotationY(p.angles[1]), at);
        if (p.type != PARTICLE_SHAPE_DOME) {
            EffectVertex* strip = p.type == PARTICLE_SHAPE_RING_A ? gRingStripA : gRingStripB;
            setStripPairs(strip, 0, RING_STRIP_PAIRS, c, (c.h - 1.0f) / 39.0f, colour);
            drawStrip(strip, 2 * RING_STRIP_PAIRS - 2, world);
            break;
        }
        for (int32_t b = 0; b < DOME_BANDS; ++b) {
            // Each dome band maps a quarter of the cell's width. Neighbouring bands overlap by one
            // texel.
            Cell band = {c.x + (float)b * (c.w - 1.0f) / 4.0f, c.y, (c.w - 1.0f) / 4.0f + 1.0f, c.h};
            setStripPairs(gDomeStrips[b], 0, DOME_BAND_PAIRS, band, (c.h - 1.0f) / 19.0f, colour);
            drawStrip(gDomeStrips[b], 2 * DOME_BAND_PAIRS - 2, world);
        }
        break;
    }
    default:
        flatQuad(c, 0xFF000000u + (uint32_t)light * 0x010101u, false);
        drawStrip(gParticleQuad, 2,
                  matrixMultiply(matrixScaling(k * 0.003f, k * 0.003f, k * 0.003f), matrixTranslation(at[0], at[1], at[2])));
        break;
    }
}

}  // namespace

void spawnParticles(const void* owner, float x, float y, float z, int32_t definition, float scale, int32_t lifetime,
                    float angle, int32_t attachKind, int32_t screen) {
    // Out-of-range definitions are ignored. At least one particle starts, even if the count is 0.
    if (definition < 0 || definition >= EFFECT_COUNT) return;
    const EffectDefinition& d = gEffectBanks.definitions[definition];
    int32_t count = d.count > 0 ? d.count : 1;
    // A full pool has no record to give, so none is looked for.
    if (gParticlesInUse >= PARTICLE_POOL_SIZE) return;
    int32_t started = 0;
    for (int32_t i = 0; i < PARTICLE_POOL_SIZE; ++i) {
        if (gParticles[i].definition != -1) continue;
        // started is passed as k, so each particle in the burst gets the next appearance delay.
        startParticle(gParticles[i], d, owner, x, y, z, definition, scale, lifetime, angle, attachKind, screen, started);
        ++gParticlesInUse;
        if (++started == count) return;
    }
    // Every record was looked at and is in use, whatever the count said.
    gParticlesInUse = PARTICLE_POOL_SIZE;
}

void spawnEffect(const void* owner, float x, float y, float z, int32_t definition, float scale, int32_t lifetime,
                 float angle, int32_t attachKind) {
    spawnParticles(owner, x, y, z, definition, scale, lifetime, angle, attachKind, 0);
}

void spawnScreenEffect(float px, float py, int32_t definition, float scale, int32_t lifetime, int32_t attachKind) {
    spawnParticles(nullptr, overlayX(px), overlayY(py), OVERLAY_Z, definition, scale, lifetime, 0.0f, attachKind, 1);
}

void spawnEffectSet(const void* owner, float x, float y, float z, int32_t set, float scale, int32_t lifetime,
                    float angle, int32_t attachKind) {
    startSet(owner, x, y, z, set, scale, lifetime, angle, attachKind, 0);
}

void spawnScreenEffectSet(float px, float py, int32_t set, float scale, int32_t lifetime, int32_t attachKind) {
    startSet(nullptr, px, py, OVERLAY_Z, set, scale, lifetime, 0.0f, attachKind, 1);
}

// Sets fire first, so particles they start join this same tick's pass.
void updateParticles() {
    fireSets();
    // Only as far as the last record in use: they gather at the front.
    const int32_t inUse = gParticlesInUse;
    for (int32_t i = 0, live = 0; i < PARTICLE_POOL_SIZE && live < inUse; ++i) {
        Particle& p = gParticles[i];
        if (p.definition == -1) continue;
        ++live;
        const EffectImage& row = gEffectImages[p.image];
        ++p.animTick;
        if (row.interval > 0 && p.animTick >= row.interval) {
            p.animTick = 0;
            // After the last frame, loop 1 wraps to 0; any other value holds the final frame.
            if (++p.animFrame >= row.frames) p.animFrame = row.loop == 1 ? 0 : (row.frames > 0 ? row.frames - 1 : 0);
        }
        bool arrived = false;
        if (p.age >= 0) {
            // Owner-attached particles accumulate their motion in offset and are placed at origin
            // plus owner plus offset, so they follow the owner.
            if (p.attachKind == EFFECT_ATTACH_PARTY || p.attachKind == EFFECT_ATTACH_ENEMY) {
                Vector3 at = ownerPosition(p);
                for (int32_t a = 0; a < 3; ++a) p.offset[a] += p.velocity[a];
                p.position[0] = p.origin[0] + at.x + p.offset[0];
                p.position[1] = p.origin[1] + at.y + p.offset[1];
                p.position[2] = p.origin[2] + at.z + p.offset[2];
            } else if (p.type >= PARTICLE_SHAPE_RING_A && p.type <= PARTICLE_SHAPE_DOME) {
                p.angles[1] += p.velocity[1];
            } else {
                for (int32_t a = 0; a < 3; ++a) p.position[a] += p.velocity[a];
            }
            // Velocity is damped and gravity applied after the move, so both take effect on the
            // next tick.
            for (float& v : p.velocity) v *= p.acceleration;
            p.velocity[1] += p.gravity;
            if (homes(p)) arrived = homeOnGauge(p, i);
            p.size += p.sizeGrowth;
        }
        // An ageless particle's age stops at its maximum rather than wrap.
        if (p.age < INT32_MAX) ++p.age;
        if (arrived) {
            endParticle(p);
            startGaugeShake();
            continue;
        }
        // A lifetime of -1 and homing particles never end by age.
        if (homes(p) || p.lifetime == -1) continue;
        // A particle ends once age - lifeExtra reaches its lifetime, or when its size shrinks to
        // zero or below.
        if ((int64_t)p.age - p.lifeExtra >= p.lifetime || p.size <= 0.0f) endParticle(p);
    }
}

void drawParticles(int32_t drawMethod, int32_t screen) {
    if (!gGfxDevice) return;
    // Drawn group by group, each in pool order. The pool is walked once for
    // the particles of this pass, and only as far as the last one in use
    // (records are taken lowest first, so they gather at the front); the
    // groups then walk only those.
    static int16_t drawn[PARTICLE_POOL_SIZE];
    int32_t count = 0;
    for (int32_t i = 0, live = 0; i < PARTICLE_POOL_SIZE && live < gParticlesInUse; ++i) {
        const Particle& p = gParticles[i];
        if (p.definition == -1) continue;
        ++live;
        if (p.drawMethod != drawMethod || p.screen != screen || p.age < 0) continue;
        // Indices are stored as int16_t, so PARTICLE_POOL_SIZE must stay at or below 32767.
        drawn[count++] = static_cast<int16_t>(i);
    }
    // Each texture group's texture is bound only for particles whose image is in that group.
    for (int32_t g = 0; g < gEffectGroupCount && count > 0; ++g) {
        for (int32_t k = 0; k < count; ++k) {
            const Particle& p = gParticles[drawn[k]];
            if (gEffectImages[p.image].group != g) continue;
            bindTextureCached(gEffectImageTextures[g].texture);
            drawParticle(p, drawn[k]);
        }
    }
}

// Every particle and every set instance is reset and marked free with -1, and the in-use count is
// zeroed.
void clearEffectPools() {
    for (Particle& p : gParticles) {
        p = Particle{};
        p.definition = -1;
    }
    gParticlesInUse = 0;
    for (EffectSetInstance& s : gEffectSetInstances) {
        s = EffectSetInstance{};
        s.set = -1;
    }
}
