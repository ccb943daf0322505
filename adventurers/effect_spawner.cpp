// adventurers/effect_spawner.cpp: the start recipes the effect-object table
// names for each kind of the field's hard-coded effect objects: where each
// object starts, how it moves off and turns, how long it waits, and its
// per-kind words (how many objects one request makes is the kind's row too).
// The random draws run in the recipe's order, one object after the other, so
// every run repeats.
#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/device.h"
#include "engine/math.h"
#include "engine/random.h"
#include "field/field.h"

namespace {

constexpr float EIGHTH_TURN = TWO_PI / 8.0f;

float r() { return randomUnit(); }
float direction() { return TWO_PI * randomUnit(); }
// A random animation phase 20..119.
int32_t phase() { return 20 + randomInt() % 100; }

void setVelocity(EffectObject& o, float x, float y, float z) {
    o.velocity[0] = x;
    o.velocity[1] = y;
    o.velocity[2] = z;
}
void move(EffectObject& o, float x, float y, float z) {
    o.position[0] += x;
    o.position[1] += y;
    o.position[2] += z;
}
// Moves the object along its velocity by that many ticks' worth.
void moveAlong(EffectObject& o, float ticks) {
    move(o, ticks * o.velocity[0], ticks * o.velocity[1], ticks * o.velocity[2]);
}
void randomAngles(EffectObject& o) {
    for (float& a : o.angles) a = direction();
}

// The burst: out in a random horizontal direction with a random up or down
// speed, started k ticks' worth of that motion away from the point.
void burst(EffectObject& o, float s, float c, float k) {
    float f = r() + c;
    float t = direction();
    setVelocity(o, s * f * sinf(t), 3.0f * s * (r() - 0.5f), s * f * cosf(t));
    moveAlong(o, k);
}

// Leaves, snow, wind and rising motes: a point near the camera's side of
// the request, pushed back along the flight so the object drifts through
// the view.
void weather(EffectObject& o, int32_t j) {
    int32_t kind = o.kind;
    float toCamera = 15.0f, flight = 0.0f;
    switch (kind) {
    case EFFECT_SNOW: {
        float vx = 0.05f * (r() - 0.5f);
        float vy = -0.25f * (0.21f * r() + 0.1f);
        float vz = 0.05f * (r() - 0.5f);
        setVelocity(o, vx, vy, vz);
        float t = direction(), radius = 30.0f * r();
        move(o, radius * sinf(t), -5.0f * r(), radius * cosf(t));
        flight = 200.0f;
        o.paramB = 400;
        break;
    }
    case EFFECT_LEAVES: {
        float f = 0.015f * r() + 0.0125f;
        setVelocity(o, f, -0.05f - 0.05f * r(), 0.0f);
        float t = direction(), radius = 20.0f * r();
        move(o, radius * sinf(t), 10.0f * (r() - 0.5f), radius * cosf(t));
        toCamera = 0.0f;
        flight = 100.0f;
        o.paramB = 100;
        o.frame = -j;
        break;
    }
    case EFFECT_WIND: {
        setVelocity(o, 0.1f * r() + 0.2f, 0.0f, 0.0f);
        float x = 20.0f * (r() - 0.5f), z = 20.0f * (r() - 0.5f);
        move(o, x, 10.0f * r(), z);
        toCamera = 5.0f;
        flight = 60.0f;
        o.frame = -j;
        break;
    }
    default: {   // embers and bubbles: rising
        setVelocity(o, 0.0f, 0.25f * (0.1f * r() + 0.2f), 0.0f);
        float x = 20.0f * (r() - 0.5f), z = 20.0f * (r() - 0.5f);
        move(o, x, 0.0f, z);
        o.frame = -j;
        break;
    }
    }
    float yaw = -gCamera.yaw;
    move(o, toCamera * sinf(yaw), 0.0f, toCamera * cosf(yaw));
    moveAlong(o, -flight);
    if (kind == EFFECT_SNOW && r() < 0.5f) {
        // From the far end of the path, falling upward.
        moveAlong(o, 400.0f);
        o.velocity[1] = -o.velocity[1];
        o.paramB = 200;
    }
    randomAngles(o);
}

// Motes spread along the leader's heading.
void leaderMotes(EffectObject& o, float s) {
    float d = gParty.facing;
    float f = 1.8f * (r() - 0.5f);
    move(o, f * (0.1f * sinf(d) + cosf(d)), r(), f * (0.1f * cosf(d) + sinf(d)));
    float vx = 0.03f * (r() - 0.5f);
    float vy = 0.06f * (r() - 0.5f);
    float vz = 0.03f * (r() - 0.5f);
    setVelocity(o, vx, vy, vz);
    o.offset[1] = 0.015f * r();
    o.scale = s * (r() + 0.5f);
    if (o.kind == EFFECT_OBJECT_MOTES) o.paramB = 65 + (randomInt() & 31);
}

// A flat ring slice standing up, turned by its angle x.
void ringSlice(EffectObject& o, float s, int32_t j) {
    o.angles[2] = PI / 2.0f;
    o.paramB = randomInt() & 255;
    if (o.kind == EFFECT_TWIN_RINGS) {
        o.angles[0] = (float)j * PI + PI / 2.0f;
    } else if (o.kind == EFFECT_TURNING_SLICE) {
        o.angles[0] = PI / 4.0f;
        o.velocity[0] = 0.2f * (r() + 0.2f);
        o.position[1] += 0.5f * s * (r() - 1.0f);
    } else {   // the impact rings
        o.angles[0] = direction();
        o.velocity[0] = 0.2f * (r() + 0.2f);
        o.position[1] += 4.0f * s * (r() - 0.5f);
    }
}

// The rock and ice fountains; the rocks lean the way their owner faces.
void fountain(EffectObject& o, float s, const void* owner) {
    float f = 1.5f * (r() + 0.5f);
    float up = r() * PI / 2.0f;
    float t = direction();
    float lift = o.kind == EFFECT_ROCK_FOUNTAIN ? r() + 1.0f : r() + 1.5f;
    setVelocity(o, s * f * cosf(up) * sinf(t), s * f * sinf(up) * lift, s * f * cosf(up) * cosf(t));
    randomAngles(o);
    if (o.kind == EFFECT_ICE_FOUNTAIN) {
        o.scale = s * (r() + 0.5f) / 2.0f;
    } else {
        // Without an owner there is no facing to lean to.
        if (owner) {
            float e = (float)static_cast<const PartyState*>(owner)->motions[0].direction * EIGHTH_TURN;
            o.velocity[0] += 0.2f * sinf(e);
            o.velocity[2] += 0.2f * cosf(e);
        }
        moveAlong(o, 3.0f);
        o.scale = s * (r() + 0.5f);
    }
    o.paramA = phase();
}

}  // namespace

void startHitSparks(EffectObject& o, float s, int32_t, int32_t, const void*) {
    burst(o, s, 1.2f, 3.0f);
    o.paramA = phase();
}

void startConfetti(EffectObject& o, float s, int32_t, int32_t, const void*) {
    float f = 0.02f * (r() + 1.2f);
    float t = direction();
    setVelocity(o, s * f * sinf(t), -0.2f * s * (r() + 2.5f), s * f * cosf(t));
    moveAlong(o, 3.0f);
    randomAngles(o);
    o.paramA = randomInt() % 1000;
    o.paramB = 100 + randomInt() % 100;
}

// The count carries the heading, in 65536ths of a radian.
void startDashStreaks(EffectObject& o, float s, int32_t count, int32_t, const void*) {
    float a = (float)count / 65536.0f;
    float f = 0.2f * (r() + 1.2f);
    setVelocity(o, -s * f * sinf(a), 0.0f, -s * f * cosf(a));
    float x = 15.0f * s * (r() - 0.5f), y = 15.0f * s * (r() - 0.5f), z = 15.0f * s * (r() - 0.5f);
    move(o, x, y, z);
    o.paramA = phase();
}

// Placed 40 ticks back along its flight, as an offset from the leader that
// the update follows.
void startChargeSpark(EffectObject& o, float s, int32_t, int32_t, const void*) {
    burst(o, s, 1.2f, -40.0f);
    for (int32_t a = 0; a < 3; ++a) o.offset[a] = -40.0f * o.velocity[a];
    o.paramA = phase();
}

void startUpburst(EffectObject& o, float s, int32_t, int32_t, const void*) {
    float radius = 2.0f * s * (r() + 2.2f);
    setVelocity(o, 0.0f, 3.0f * s * (r() + 0.5f), 0.0f);
    float t = direction();
    o.angles[1] = t;
    move(o, radius * sinf(t), -8.0f * s, radius * cosf(t));
    o.paramA = phase();
}

void startFountain(EffectObject& o, float s, int32_t, int32_t, const void* owner) { fountain(o, s, owner); }

// The count names what the orbs home on.
void startHomingOrbs(EffectObject& o, float s, int32_t count, int32_t, const void*) {
    burst(o, s, 0.5f, 0.0f);
    o.scale = s * (r() + 1.0f);
    o.paramA = 16 + (randomInt() & 15);
    o.paramB = count;
}

void startSplashDrops(EffectObject& o, float s, int32_t, int32_t, const void*) {
    float f = 3.0f * (r() + 1.5f);
    float t = direction();
    setVelocity(o, 0.1f * s * f * sinf(t), 1.5f * s * (r() + 0.5f), 0.1f * s * f * cosf(t));
    move(o, s * f * sinf(t), 0.0f, s * f * cosf(t));
    o.scale = s * (r() + 1.0f);
    o.paramA = 16 + (randomInt() & 15);
}

void startConvergedStreak(EffectObject& o, float, int32_t, int32_t, const void*) {
    o.angles[1] = direction();
    o.angles[2] = direction();
}

void startGatheringStreaks(EffectObject& o, float s, int32_t, int32_t j, const void*) {
    float f = 0.2f * (r() + 1.2f);
    float t = direction();
    setVelocity(o, s * f * sinf(t), 0.5f * s * (r() - 0.5f), s * f * cosf(t));
    moveAlong(o, 20.0f);
    o.frame = -j;
    o.paramA = phase();
}

void startGuardSparks(EffectObject& o, float, int32_t, int32_t, const void*) {
    float f = 0.6f * (r() + 0.2f);
    float t = direction();
    setVelocity(o, f * sinf(t), 0.8f * (r() - 0.2f), f * cosf(t));
}

// The count is the rings' colour mode.
void startSkillRing(EffectObject& o, float, int32_t count, int32_t, const void*) { o.variant = count; }

// The count names the attack object it rises with, or -1.
void startSkillArch(EffectObject& o, float, int32_t count, int32_t, const void*) {
    o.angles[1] = direction();
    o.angles[2] = direction();
    for (float& v : o.velocity) v = 0.03f * (r() - 0.5f);
    o.paramB = count;
}

void startRingSlice(EffectObject& o, float s, int32_t, int32_t j, const void*) { ringSlice(o, s, j); }

void startLeaderMotes(EffectObject& o, float s, int32_t, int32_t, const void*) { leaderMotes(o, s); }

// Beside the fairy, along her facing.
void startSparkle(EffectObject& o, float, int32_t, int32_t, const void*) {
    float f = r() - 0.5f;
    float e = (float)gParty.motions[2].direction * EIGHTH_TURN;
    move(o, f * cosf(e), r() - 0.5f, f * sinf(e));
    for (float& v : o.velocity) v = 0.03f * (r() - 0.5f);
}

void startRisingSparkles(EffectObject& o, float, int32_t, int32_t j, const void*) {
    float f = r() + 0.5f;
    float t = direction();
    move(o, f * (0.1f * sinf(t) + cosf(t)), r(), f * (0.1f * cosf(t) + sinf(t)));
    float vx = 0.03f * (r() - 0.5f);
    float vy = 0.1f * (r() + 0.2f);
    float vz = 0.03f * (r() - 0.5f);
    setVelocity(o, vx, vy, vz);
    o.frame = -2 * (2 + j);
}

void startTurned(EffectObject& o, float, int32_t, int32_t, const void*) { o.angles[2] = direction(); }

void startGuardGlow(EffectObject& o, float, int32_t count, int32_t, const void*) { o.paramA = count; }

void startGrassBurst(EffectObject& o, float s, int32_t, int32_t j, const void*) {
    float vx = 0.3f * s * (r() - 0.5f);
    float vy = 0.2f * s * (r() + 0.5f);
    float vz = 0.3f * s * (r() - 0.5f);
    setVelocity(o, vx, vy, vz);
    randomAngles(o);
    o.frame = -j;
}

void startLeafBurst(EffectObject& o, float s, int32_t, int32_t j, const void*) {
    float x = 0.3f * s * (r() - 0.5f), z = 0.3f * s * (r() - 0.5f);
    setVelocity(o, x, 0.0f, z);
    float radius = 6.0f * r() + 1.0f;
    float t = direction();
    move(o, radius * sinf(t), 2.0f * (r() - 0.5f), radius * cosf(t));
    randomAngles(o);
    o.frame = -j;
}

void startWeather(EffectObject& o, float, int32_t, int32_t j, const void*) { weather(o, j); }

// Fewer than ten drops stay low.
void startDroplets(EffectObject& o, float, int32_t count, int32_t j, const void*) {
    float vx = 0.7f * (r() - 0.5f);
    float vy = 0.98f * (r() + 0.5f);
    float vz = 0.7f * (r() - 0.5f);
    setVelocity(o, vx, vy, vz);
    o.frame = -j;
    o.paramA = (randomInt() & 15) - 2;
    if (count < 10) {
        o.velocity[1] *= 0.7f;
        o.variant = 0;
    } else {
        o.variant = 1;
    }
}

void startImpactSpray(EffectObject& o, float, int32_t, int32_t j, const void*) {
    float vx = 3.2f * (r() - 0.5f);
    float vy = 0.8f * (r() + 0.1f);
    float vz = 3.2f * (r() - 0.5f);
    setVelocity(o, vx, vy, vz);
    o.frame = -j;
}

void startRipple(EffectObject& o, float, int32_t, int32_t, const void*) {
    setVelocity(o, 0.02f, 0.002f, 0.0f);
    o.frame = -(randomInt() % 24);
}

void startPuff(EffectObject& o, float, int32_t, int32_t, const void*) {
    float f = 0.5f * r();
    float t = direction();
    setVelocity(o, f * sinf(t), 0.5f * (r() - 0.5f), f * cosf(t));
    o.angles[2] = direction();
}

// Kinds that start where they are placed, at rest: the spawner's common part
// (position, scale, owner, zeroed motion) is their whole start.
void startAsPlaced(EffectObject&, float, int32_t, int32_t, const void*) {}
