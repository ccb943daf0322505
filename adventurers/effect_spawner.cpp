// adventurers/effect_spawner.cpp: spawnEffectObject, the start state of the
// field's hard-coded effect objects. Each kind is a fixed recipe: how many
// objects one request makes, where each starts, how it moves off and turns,
// how long it waits, and its per-kind words. The random draws run in the
// recipe's order, one object after the other, so every run repeats.
#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/device.h"
#include "engine/random.h"
#include "field/field.h"
#include "platform/log.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 2.0f * PI;
constexpr float EIGHTH_TURN = TWO_PI / 8.0f;

// How many objects a request makes: a fixed number, the count (none for a
// count of 0 or less: nothing asked), or the count but at least one.
enum CountRule : int32_t { COUNT_FIXED, COUNT_ARGUMENT, COUNT_AT_LEAST_ONE };
struct KindCount {
    CountRule rule;
    int32_t fixed;
};

// N for a kind; rule COUNT_FIXED with 0 objects marks a kind no recipe knows.
KindCount kindCount(int32_t kind) {
    switch (kind) {
    case 1: case 2: case 3: case 15: return {COUNT_FIXED, 8};
    case 115: case 50: return {COUNT_FIXED, 2};
    case 67: return {COUNT_FIXED, 24};
    case 150: case 151: return {COUNT_FIXED, 64};
    case 117: case 147: case 152: case 44: return {COUNT_FIXED, 32};
    case 78: return {COUNT_FIXED, 3};
    case 41: return {COUNT_FIXED, 14};
    case 45: return {COUNT_FIXED, 20};
    case 146: case 99: case 53: case 96: case 65: case 98: case 33: case 85: case 31:
    case 4: case 28: case 95: case 112: case 25: case 46: case 68: case 148: case 42: case 17:
        return {COUNT_FIXED, 1};
    case 51: case 69: case 109: case 21: case 22: case 24: case 63: case 79: case 86: case 88: case 16: case 145:
        return {COUNT_ARGUMENT, 0};
    case 5: case 14: case 43: case 59: case 92: case 111: return {COUNT_AT_LEAST_ONE, 0};
    default: return {COUNT_FIXED, 0};
    }
}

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
void weather(EffectObject& o, int32_t kind, int32_t j) {
    float toCamera = 15.0f, flight = 0.0f;
    switch (kind) {
    case 88: {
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
    case 79: {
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
    case 24: {
        setVelocity(o, 0.1f * r() + 0.2f, 0.0f, 0.0f);
        float x = 20.0f * (r() - 0.5f), z = 20.0f * (r() - 0.5f);
        move(o, x, 10.0f * r(), z);
        toCamera = 5.0f;
        flight = 60.0f;
        o.frame = -j;
        break;
    }
    default: {   // 63, 86: rising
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
    if (kind == 88 && r() < 0.5f) {
        // From the far end of the path, falling upward.
        moveAlong(o, 400.0f);
        o.velocity[1] = -o.velocity[1];
        o.paramB = 200;
    }
    randomAngles(o);
}

// Motes spread along the leader's heading.
void leaderMotes(EffectObject& o, int32_t kind, float s) {
    float d = gParty.facing;
    float f = 1.8f * (r() - 0.5f);
    move(o, f * (0.1f * sinf(d) + cosf(d)), r(), f * (0.1f * cosf(d) + sinf(d)));
    float vx = 0.03f * (r() - 0.5f);
    float vy = 0.06f * (r() - 0.5f);
    float vz = 0.03f * (r() - 0.5f);
    setVelocity(o, vx, vy, vz);
    o.offset[1] = 0.015f * r();
    o.scale = s * (r() + 0.5f);
    if (kind == 109) o.paramB = 65 + (randomInt() & 31);
}

// A flat ring slice standing up, turned by its angle x.
void ringSlice(EffectObject& o, int32_t kind, float s, int32_t j) {
    o.angles[2] = PI / 2.0f;
    o.paramB = randomInt() & 255;
    if (kind == 50) {
        o.angles[0] = (float)j * PI + PI / 2.0f;
    } else if (kind == 85) {
        o.angles[0] = PI / 4.0f;
        o.velocity[0] = 0.2f * (r() + 0.2f);
        o.position[1] += 0.5f * s * (r() - 1.0f);
    } else {   // 51
        o.angles[0] = direction();
        o.velocity[0] = 0.2f * (r() + 0.2f);
        o.position[1] += 4.0f * s * (r() - 0.5f);
    }
}

// The debris fountains 150 and 151; 150 leans the way its owner faces.
void fountain(EffectObject& o, int32_t kind, float s, const void* owner) {
    float f = 1.5f * (r() + 0.5f);
    float up = r() * PI / 2.0f;
    float t = direction();
    float lift = kind == 150 ? r() + 1.0f : r() + 1.5f;
    setVelocity(o, s * f * cosf(up) * sinf(t), s * f * sinf(up) * lift, s * f * cosf(up) * cosf(t));
    randomAngles(o);
    if (kind == 151) {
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

void recipe(EffectObject& o, int32_t kind, float s, int32_t count, int32_t j, const void* owner) {
    switch (kind) {
    case 1: case 2: case 3:
        burst(o, s, 1.2f, 3.0f);
        o.paramA = phase();
        break;
    case 146: {
        float f = 0.02f * (r() + 1.2f);
        float t = direction();
        setVelocity(o, s * f * sinf(t), -0.2f * s * (r() + 2.5f), s * f * cosf(t));
        moveAlong(o, 3.0f);
        randomAngles(o);
        o.paramA = randomInt() % 1000;
        o.paramB = 100 + randomInt() % 100;
        break;
    }
    case 115: {
        float a = (float)count / 65536.0f;
        float f = 0.2f * (r() + 1.2f);
        setVelocity(o, -s * f * sinf(a), 0.0f, -s * f * cosf(a));
        float x = 15.0f * s * (r() - 0.5f), y = 15.0f * s * (r() - 0.5f), z = 15.0f * s * (r() - 0.5f);
        move(o, x, y, z);
        o.paramA = phase();
        break;
    }
    case 99:
        // Placed 40 ticks back along its flight, as an offset from the
        // leader that the update follows.
        burst(o, s, 1.2f, -40.0f);
        for (int32_t a = 0; a < 3; ++a) o.offset[a] = -40.0f * o.velocity[a];
        o.paramA = phase();
        break;
    case 67: {
        float radius = 2.0f * s * (r() + 2.2f);
        setVelocity(o, 0.0f, 3.0f * s * (r() + 0.5f), 0.0f);
        float t = direction();
        o.angles[1] = t;
        move(o, radius * sinf(t), -8.0f * s, radius * cosf(t));
        o.paramA = phase();
        break;
    }
    case 150: case 151: fountain(o, kind, s, owner); break;
    case 117: case 147: case 152:
        burst(o, s, 0.5f, 0.0f);
        o.scale = s * (r() + 1.0f);
        o.paramA = 16 + (randomInt() & 15);
        o.paramB = count;
        break;
    case 78: {
        float f = 3.0f * (r() + 1.5f);
        float t = direction();
        setVelocity(o, 0.1f * s * f * sinf(t), 1.5f * s * (r() + 0.5f), 0.1f * s * f * cosf(t));
        move(o, s * f * sinf(t), 0.0f, s * f * cosf(t));
        o.scale = s * (r() + 1.0f);
        o.paramA = 16 + (randomInt() & 15);
        break;
    }
    case 53:
        o.angles[1] = direction();
        o.angles[2] = direction();
        break;
    case 44: {
        float f = 0.2f * (r() + 1.2f);
        float t = direction();
        setVelocity(o, s * f * sinf(t), 0.5f * s * (r() - 0.5f), s * f * cosf(t));
        moveAlong(o, 20.0f);
        o.frame = -j;
        o.paramA = phase();
        break;
    }
    case 41: {
        float f = 0.6f * (r() + 0.2f);
        float t = direction();
        setVelocity(o, f * sinf(t), 0.8f * (r() - 0.2f), f * cosf(t));
        break;
    }
    case 65: case 98: o.variant = count; break;
    case 33:
        o.angles[1] = direction();
        o.angles[2] = direction();
        for (float& v : o.velocity) v = 0.03f * (r() - 0.5f);
        o.paramB = count;
        break;
    case 50: case 51: case 85: ringSlice(o, kind, s, j); break;
    case 69: case 109: leaderMotes(o, kind, s); break;
    case 31: {
        float f = r() - 0.5f;
        float e = (float)gParty.motions[2].direction * EIGHTH_TURN;
        move(o, f * cosf(e), r() - 0.5f, f * sinf(e));
        for (float& v : o.velocity) v = 0.03f * (r() - 0.5f);
        break;
    }
    case 45: {
        float f = r() + 0.5f;
        float t = direction();
        move(o, f * (0.1f * sinf(t) + cosf(t)), r(), f * (0.1f * cosf(t) + sinf(t)));
        float vx = 0.03f * (r() - 0.5f);
        float vy = 0.1f * (r() + 0.2f);
        float vz = 0.03f * (r() - 0.5f);
        setVelocity(o, vx, vy, vz);
        o.frame = -2 * (2 + j);
        break;
    }
    case 4: case 28: case 95: case 112: o.angles[2] = direction(); break;
    case 42: o.paramA = count; break;
    case 21: {
        float vx = 0.3f * s * (r() - 0.5f);
        float vy = 0.2f * s * (r() + 0.5f);
        float vz = 0.3f * s * (r() - 0.5f);
        setVelocity(o, vx, vy, vz);
        randomAngles(o);
        o.frame = -j;
        break;
    }
    case 22: {
        float x = 0.3f * s * (r() - 0.5f), z = 0.3f * s * (r() - 0.5f);
        setVelocity(o, x, 0.0f, z);
        float radius = 6.0f * r() + 1.0f;
        float t = direction();
        move(o, radius * sinf(t), 2.0f * (r() - 0.5f), radius * cosf(t));
        randomAngles(o);
        o.frame = -j;
        break;
    }
    case 24: case 63: case 79: case 86: case 88: weather(o, kind, j); break;
    case 16: case 145: {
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
        break;
    }
    case 15: {
        float vx = 3.2f * (r() - 0.5f);
        float vy = 0.8f * (r() + 0.1f);
        float vz = 3.2f * (r() - 0.5f);
        setVelocity(o, vx, vy, vz);
        o.frame = -j;
        break;
    }
    case 17:
        setVelocity(o, 0.02f, 0.002f, 0.0f);
        o.frame = -(randomInt() % 24);
        break;
    case 5: case 14: case 43: case 59: case 92: case 111: {
        float f = 0.5f * r();
        float t = direction();
        setVelocity(o, f * sinf(t), 0.5f * (r() - 0.5f), f * cosf(t));
        o.angles[2] = direction();
        break;
    }
    default: break;   // 25, 46, 68, 96, 148: the defaults
    }
}

}  // namespace

void spawnEffectObject(const void* owner, float x, float y, float z, int32_t kind, float scale, int32_t count) {
    KindCount n = kindCount(kind);
    int32_t wanted = n.fixed;
    if (n.rule == COUNT_ARGUMENT) wanted = count;
    if (n.rule == COUNT_AT_LEAST_ONE) wanted = count > 1 ? count : 1;
    if (n.rule == COUNT_FIXED && n.fixed == 0) {
        logLine("spawnEffectObject: effect kind %d has no recipe; nothing started", kind);
        return;
    }
    // A full pool has no record to give, so none is looked for.
    if (gEffectObjectsInUse >= EFFECT_OBJECT_POOL_SIZE) return;
    int32_t made = 0;
    for (EffectObject& o : gEffectObjects) {
        if (made >= wanted) return;
        if (o.kind != -1) continue;
        ++gEffectObjectsInUse;
        o.owner = owner;
        o.position[0] = x;
        o.position[1] = y;
        o.position[2] = z;
        // A freed record still holds its last object's words; none of them
        // may leak into the new one.
        for (int32_t a = 0; a < 3; ++a) o.velocity[a] = o.angles[a] = o.offset[a] = 0.0f;
        o.frame = 0;
        o.variant = o.paramA = o.paramB = 0;
        o.kind = kind;
        o.scale = scale;
        recipe(o, kind, scale, count, made, owner);
        ++made;
    }
    // Every record was looked at and is in use, whatever the count said.
    gEffectObjectsInUse = EFFECT_OBJECT_POOL_SIZE;
}
