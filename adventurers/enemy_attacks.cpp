// The attack objects enemies and traps start: a request fills free pool
// records, in pool order, with its kind's starting state and leaves the
// rest (flight, hits, the end) to the kind's rule in attack_kinds.cpp.
// The enemy behaviours call these at fixed frames of their routines. Main
// thread.
#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/attack_geometry.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/math.h"
#include "engine/random.h"
#include "platform/log.h"

namespace {

// The golem-weapon shots never leave within this angle of straight ahead (+z).
constexpr float GOLEM_SHOT_SWING = 2.5132741f;   // 0.8 pi

// Enemy kinds whose throws differ.

// The spreads of the multi-object kinds, by object.
constexpr float ARROW_SPREAD[3] = {0.0f, -0.18f, 0.18f};
constexpr float FAN_SPREAD[5] = {0.0f, -0.38f, 0.38f, -0.56f, 0.56f};

// Ahead of p by d along angle t, raised by h.
Vector3 ahead(Vector3 p, float t, float d, float h) { return up(add(p, mul(dir(t), d)), h); }
float turn() { return randomUnit() * TWO_PI; }
// The slight upward tilt of the thrown shards and orbs.
float lobPitch() { return atan2f(0.1f, 0.5f); }
// The heading from p toward q on the ground plane.
float headingToward(Vector3 p, Vector3 q) { return atan2f(q.x - p.x, q.z - p.z); }

// The objects one request of a kind makes; 0 for a kind no enemy attacks with.
int32_t enemyAttackCount(int32_t kind) {
    switch (kind) {
    case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 20:
    case 21: case 30: case 31: case 33: case 37: case 38: case 43: case 70: case 78: case 81: case 83:
    case 86: case 90: case 104: case 107: case 108: case 132: case 136: case 137: case 150: case 151:
    case 153: case 154: case 156: case 158: case 161: case 162: case 164:
        return 1;
    case 22: case 23: case 79:
        return 3;
    case 152:
        return 5;
    case 160: case 163:
        return 8;
    default:
        return 0;
    }
}

// The crystal shard's speed by the thrower's kind.
float shardSpeed(int32_t enemyKind) {
    switch (enemyKind) {
    case KIND_BAT_GREEN: return 0.12f;
    case KIND_BAT_BLUE: return 0.14f;
    case KIND_BAT_RED: return 0.16f;
    case KIND_SILVER_GOLEM: return 0.15f;
    case KIND_GOLD_GOLEM: return 0.2f;
    default: return 0.1f;
    }
}

// Kinds 132 and 150: lobbed toward the leader, faster the farther she is.
void lobAtLeader(AttackObject& a, Vector3 start, float spread, float extraSpeed, float scale) {
    Vector3 leader = gParty.positions[0];
    float dx = leader.x - start.x, dz = leader.z - start.z;
    float d = fminf(fmaxf(sqrtf(dx * dx + dz * dz), 5.0f), 30.0f);
    a.position = start;
    a.yaw = headingToward(start, leader) + (randomUnit() - 0.5f) * spread;
    float speed = d * 0.01f + randomUnit() * extraSpeed;
    a.velocity = {speed * sinf(a.yaw), 0.4f, speed * cosf(a.yaw)};
    a.scale = scale;
    a.hitRadius = 0.5f;
}

// Kinds 160..164: the golem's weapon shots, thrown from the enemy's hands.
void golemWeaponShot(AttackObject& a, const Enemy& e, float f, int32_t i) {
    float shiftX = 0.0f, shiftZ = 0.0f;
    if (e.motion.direction == 0) shiftX = -0.41f;
    else if (e.motion.direction == 4) shiftX = 0.41f;
    else shiftZ = -0.1f;
    Vector3 shift = {shiftX, 0.0f, shiftZ};
    a.position = add(ahead(e.position, f, 1.2f, 1.3f), shift);
    a.origin = add(ahead(e.position, f, 0.8f, 1.3f), shift);
    a.scale = 0.3f;
    a.hitRadius = 0.5f;
    a.wallCheck = a.kind == 164 ? 0 : 1;
    a.roll = turn();
    a.age = -i;   // one after another, a tick apart
    int32_t m = i % 32, u = m % 8 - 4, v = m / 8;
    float speed = 0.0f, vy = 0.0f;
    switch (a.kind) {
    case 160:
        a.yaw = f + (randomUnit() - 0.5f) * 0.3f;
        speed = 0.5f;
        vy = randomUnit() * 0.01f - 0.1f;
        a.power = 0.125f;
        a.scale = 0.15f;
        break;
    case 161:
        a.yaw = f;
        speed = 0.12f;
        vy = 0.35f;
        break;
    case 162:
        a.yaw = f + (randomUnit() - 0.5f) * (PI / 2.0f);
        speed = 0.3f;
        a.power = 0.5f;
        a.scale = 0.8f;
        a.pitch = f;
        break;
    case 163:
        a.yaw = f + (0.0025f * (float)v + 0.015f * (float)u) * PI;
        speed = 0.25f;
        a.power = 0.5f;
        if (i > 0) a.variant = 1;
        break;
    default: {   // 164, aimed at the leader but never straight ahead
        Vector3 leader = gParty.positions[0];
        a.yaw = f;
        if (leader.x != a.position.x || leader.z != a.position.z)
            a.yaw = headingToward(a.position, leader) + (randomUnit() - 0.5f) * 0.2f;
        if (a.yaw > 0.0f && a.yaw < GOLEM_SHOT_SWING) a.yaw = GOLEM_SHOT_SWING;
        else if (a.yaw < 0.0f && a.yaw > -GOLEM_SHOT_SWING) a.yaw = -GOLEM_SHOT_SWING;
        speed = 0.15f;
        vy = 0.35f;
        break;
    }
    }
    a.velocity = {speed * sinf(a.yaw), vy, speed * cosf(a.yaw)};
}

// The kind's starting state over the defaults, for the i-th object of the
// request. Kinds not named here start with the defaults alone.
void shapeEnemyAttack(AttackObject& a, const Enemy& e, int32_t i) {
    const Vector3 at = e.position;
    const float f = (float)e.motion.direction * TWO_PI / 8.0f;   // the sprite's facing
    const float w = e.yaw;
    switch (a.kind) {
    case 15: a.power = 0.2f; break;
    case 18: a.power = 3.0f; break;
    case 12: case 13: case 16: case 17: case 21: a.yaw = f; break;
    case 22: case 23:
        a.yaw = f;
        a.variant = i - 1;
        break;
    case 156:
        a.yaw = f;
        a.scale = 1.8f;
        break;
    case 90:
        a.position = up(at, 0.25f);
        a.pitch = lobPitch();
        a.yaw = f;
        a.hitRadius = 20.0f;
        break;
    case 107:
        a.position = ahead(at, f, (randomUnit() + 1.0f) * 4.0f, 0.2f);
        a.pitch = lobPitch();
        a.yaw = f;
        break;
    case 30: case 136: case 137: case 154: case 158:
        a.position = up(at, 1.0f);
        a.origin = up(at, 0.9f);
        a.velocity = mul(dir(w), 2.0f);
        if (a.kind == 158) {
            a.scale = 1.8f;
            a.power = 10.0f;
        }
        break;
    case 31:
        a.velocity = mul(dir(f), shardSpeed(e.kind));
        // The golems throw from their raised hand.
        if (e.kind == KIND_GOLD_GOLEM || e.kind == KIND_SILVER_GOLEM) a.position = ahead(at, f, 1.5f, 1.5f);
        else a.position = up(add(at, mul(a.velocity, 3.0f)), 1.5f);
        a.pitch = lobPitch();
        a.yaw = f;
        a.hitRadius = 20.0f;
        a.wallCheck = 1;
        break;
    case 33: {
        float t = w + (randomUnit() - 0.5f) * 0.6283185f;
        float s = (randomUnit() + 1.0f) * 0.025f;
        a.position = up(at, 1.8f);
        a.velocity = {s * sinf(t), 0.02f, s * cosf(t)};
        a.roll = turn();
        a.hitRadius = 20.0f;
        break;
    }
    case 37: {
        float s = randomUnit() * 0.07f + 0.1f;
        a.position = ahead(at, w, 2.5f, 8.8f);
        a.velocity = {s * sinf(w), s - randomUnit() * 0.3f, s * cosf(w)};
        a.roll = turn();
        a.scale = 2.0f;
        break;
    }
    case 38: {
        float s = randomUnit() * 0.2f + 0.02f;
        a.position = ahead(at, w, 2.5f, 4.8f);
        a.velocity = {s * sinf(w), -randomUnit() * s, s * cosf(w)};
        a.roll = turn();
        break;
    }
    case 43: {
        float t = turn();
        float s = randomUnit() * 0.0125f + 0.1f;
        if (e.kind == KIND_CRAB_BLACK) s *= 1.5f;
        float vy = randomUnit() * 0.8f + 0.2f;
        a.velocity = {s * sinf(t), vy, s * cosf(t)};
        a.roll = turn();
        a.scale = 0.2f;
        break;
    }
    case 81: case 83:
        a.position = ahead(at, f, 0.3f, a.kind == 81 ? 0.7f : 0.08f);
        a.velocity = mul(dir(f), 0.5f);
        a.yaw = f;
        a.hitRadius = 0.5f;
        a.wallCheck = a.kind == 81 ? 1 : 0;
        break;
    case 86:
        a.position = ahead(at, f, 1.5f, 1.8f);
        a.velocity = {0.3f * sinf(f), 0.15f, 0.3f * cosf(f)};
        a.pitch = turn();
        a.roll = turn();
        a.orientation = matrixMultiply(matrixRotationX(a.roll), matrixRotationY(a.pitch));
        a.yaw = f;
        a.scale = 0.15f;
        a.hitRadius = 0.5f;
        a.wallCheck = 1;
        break;
    case 108:
        a.velocity = mul(dir(f), 0.2f);
        a.position = up(add(at, mul(a.velocity, 3.0f)), 1.5f);
        a.pitch = lobPitch();
        a.yaw = f;
        a.hitRadius = 1.0f;
        break;
    case 152: {
        float t = f + FAN_SPREAD[i];
        a.position = up(at, 0.25f);
        a.velocity = mul(dir(t), 0.3f);
        a.pitch = lobPitch();
        a.yaw = t;
        a.hitRadius = 20.0f;
        a.variant = i;
        break;
    }
    case 78: case 79: {
        float t = f + ARROW_SPREAD[i];
        a.position = ahead(at, t, 0.8f, 1.4f);
        a.velocity = mul(dir(t), 0.5f);
        a.yaw = t;
        a.scale = 0.4f;
        a.hitRadius = 0.5f;
        a.wallCheck = 1;
        break;
    }
    case 104: {
        // Out of the sky near the thrower, down onto a point near the leader.
        float rho = (randomUnit() + 0.5f) * 4.0f;
        float theta = turn();
        a.position = ahead(at, theta, rho, 20.0f);
        float rhoAim = (randomUnit() + 0.5f) * 8.0f;
        float thetaAim = turn();
        a.origin = ahead(gParty.positions[0], thetaAim, rhoAim, 0.0f);
        a.velocity = {(a.origin.x - a.position.x) / 10.0f, (a.origin.y - a.position.y) / 10.0f,
                      (a.origin.z - a.position.z) / 10.0f};
        a.scale = 0.6f;
        break;
    }
    case 132: lobAtLeader(a, up(at, 3.0f), 0.3f, 0.04f, 0.5f); break;
    case 150: lobAtLeader(a, ahead(at, f, 1.0f, 2.0f), 0.7f, 0.08f, 0.2f); break;
    case 160: case 161: case 162: case 163: case 164: golemWeaponShot(a, e, f, i); break;
    default: break;
    }
}

}  // namespace

void spawnEnemyAttack(Enemy& enemy, int32_t kind, int32_t side) {
    int32_t count = enemyAttackCount(kind);
    // A kind without a starting state would fly off from the enemy's feet
    // with whatever rule it has; the request is refused instead.
    if (count == 0) {
        logLine("enemy attack of unknown kind %d not started", kind);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        AttackObject* a = allocAttackObject();
        if (!a) return;   // a full pool drops the rest of the request
        a->kind = kind;
        a->side = side;
        a->ownerEnemy = enemy.index;
        a->position = enemy.position;
        a->orientation = enemy.orientation;
        shapeEnemyAttack(*a, enemy, i);
    }
}

void spawnTrapAttack(int32_t kind, float x, float y, float z, float angle) {
    if (kind != TRAP_ROCK && kind != TRAP_ARROW) {
        logLine("trap attack of unknown kind %d not started", kind);
        return;
    }
    AttackObject* a = allocAttackObject();
    if (!a) return;
    a->kind = kind;
    a->side = ATTACK_SIDE_TRAP;
    a->position = {x, y, z};
    if (kind == TRAP_ROCK) {
        a->pitch = turn();
        a->roll = turn();
        a->orientation = matrixMultiply(matrixRotationX(a->roll), matrixRotationY(a->pitch));
        a->position.y += 2.0f;
        a->roll = turn();   // drawn again: the matrix keeps the first roll
        a->scale = 0.6f;
    } else {
        a->yaw = turn();
        a->orientation = matrixRotationY(a->yaw);
        a->velocity = mul(dir(angle), 0.2f);
        a->scale = 0.3f;
    }
}
