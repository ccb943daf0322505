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
    case ATTACK_BODY: case ATTACK_SLIME_BODY: case ATTACK_CHARGE: case ATTACK_KNIGHT_CHARGE: case ATTACK_BODY_BLOW:
    case ATTACK_CONTACT: case ATTACK_THIEF_BLOW: case ATTACK_BEE_STING: case ATTACK_DEATH_BLAST: case ATTACK_ROPER_BODY:
    case ATTACK_SALAMANDER_BODY:
    case ATTACK_LUNGE: case ATTACK_PUMPKIN_BEAM: case ATTACK_SPIT: case ATTACK_SPIKE: case ATTACK_DRIFTING_BALL:
    case ATTACK_BOUNCING_BALL: case ATTACK_BUBBLE: case ATTACK_SLAM: case ATTACK_ARROW: case ATTACK_SLASH_WAVE:
    case ATTACK_THROW:
    case ATTACK_KOBOLD_THROW: case ATTACK_BOMB_BLAST: case ATTACK_FALLING_STRIKE: case ATTACK_GHOST_TRAP:
    case ATTACK_GHOST_SHOT: case ATTACK_LOBBED_ARROW: case ATTACK_HAND_BEAM: case ATTACK_SCREECH:
    case ATTACK_LOBBED_SHOT: case ATTACK_LINGERING_BURST:
    case ATTACK_DASH_BODY: case ATTACK_SWEEP_BEAM: case ATTACK_GREAT_SPELL: case ATTACK_GREAT_SPELL_BREATH:
    case ATTACK_OPPONENT_HEAVY_SHOT: case ATTACK_OPPONENT_RAPID_SHOT: case ATTACK_AIMED_LOB:
        return 1;
    case ATTACK_GLYPH_SLASH: case ATTACK_GLYPH_SLASH_ENRAGED: case ATTACK_ARROW_SPREAD:
        return 3;
    case ATTACK_FAN_SPREAD:
        return 5;
    case ATTACK_OPPONENT_BOLT: case ATTACK_OPPONENT_VOLLEY:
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
    a.wallCheck = a.kind == ATTACK_AIMED_LOB ? 0 : 1;
    a.roll = turn();
    a.age = -i;   // one after another, a tick apart
    int32_t m = i % 32, u = m % 8 - 4, v = m / 8;
    float speed = 0.0f, vy = 0.0f;
    switch (a.kind) {
    case ATTACK_OPPONENT_BOLT:
        a.yaw = f + (randomUnit() - 0.5f) * 0.3f;
        speed = 0.5f;
        vy = randomUnit() * 0.01f - 0.1f;
        a.power = 0.125f;
        a.scale = 0.15f;
        break;
    case ATTACK_OPPONENT_HEAVY_SHOT:
        a.yaw = f;
        speed = 0.12f;
        vy = 0.35f;
        break;
    case ATTACK_OPPONENT_RAPID_SHOT:
        a.yaw = f + (randomUnit() - 0.5f) * (PI / 2.0f);
        speed = 0.3f;
        a.power = 0.5f;
        a.scale = 0.8f;
        a.pitch = f;
        break;
    case ATTACK_OPPONENT_VOLLEY:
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
    case ATTACK_CONTACT: a.power = 0.2f; break;
    case ATTACK_DEATH_BLAST: a.power = 3.0f; break;
    case ATTACK_CHARGE: case ATTACK_KNIGHT_CHARGE: case ATTACK_THIEF_BLOW: case ATTACK_BEE_STING:
    case ATTACK_LUNGE: a.yaw = f; break;
    case ATTACK_GLYPH_SLASH: case ATTACK_GLYPH_SLASH_ENRAGED:
        a.yaw = f;
        a.variant = i - 1;
        break;
    case ATTACK_GREAT_SPELL:
        a.yaw = f;
        a.scale = 1.8f;
        break;
    case ATTACK_BOMB_BLAST:
        a.position = up(at, 0.25f);
        a.pitch = lobPitch();
        a.yaw = f;
        a.hitRadius = 20.0f;
        break;
    case ATTACK_GHOST_TRAP:
        a.position = ahead(at, f, (randomUnit() + 1.0f) * 4.0f, 0.2f);
        a.pitch = lobPitch();
        a.yaw = f;
        break;
    case ATTACK_PUMPKIN_BEAM: case ATTACK_HAND_BEAM: case ATTACK_SCREECH: case ATTACK_SWEEP_BEAM:
    case ATTACK_GREAT_SPELL_BREATH:
        a.position = up(at, 1.0f);
        a.origin = up(at, 0.9f);
        a.velocity = mul(dir(w), 2.0f);
        if (a.kind == ATTACK_GREAT_SPELL_BREATH) {
            a.scale = 1.8f;
            a.power = 10.0f;
        }
        break;
    case ATTACK_SPIT:
        a.velocity = mul(dir(f), shardSpeed(e.kind));
        // The golems throw from their raised hand.
        if (e.kind == KIND_GOLD_GOLEM || e.kind == KIND_SILVER_GOLEM) a.position = ahead(at, f, 1.5f, 1.5f);
        else a.position = up(add(at, mul(a.velocity, 3.0f)), 1.5f);
        a.pitch = lobPitch();
        a.yaw = f;
        a.hitRadius = 20.0f;
        a.wallCheck = 1;
        break;
    case ATTACK_SPIKE: {
        float t = w + (randomUnit() - 0.5f) * 0.6283185f;
        float s = (randomUnit() + 1.0f) * 0.025f;
        a.position = up(at, 1.8f);
        a.velocity = {s * sinf(t), 0.02f, s * cosf(t)};
        a.roll = turn();
        a.hitRadius = 20.0f;
        break;
    }
    case ATTACK_DRIFTING_BALL: {
        float s = randomUnit() * 0.07f + 0.1f;
        a.position = ahead(at, w, 2.5f, 8.8f);
        a.velocity = {s * sinf(w), s - randomUnit() * 0.3f, s * cosf(w)};
        a.roll = turn();
        a.scale = 2.0f;
        break;
    }
    case ATTACK_BOUNCING_BALL: {
        float s = randomUnit() * 0.2f + 0.02f;
        a.position = ahead(at, w, 2.5f, 4.8f);
        a.velocity = {s * sinf(w), -randomUnit() * s, s * cosf(w)};
        a.roll = turn();
        break;
    }
    case ATTACK_BUBBLE: {
        float t = turn();
        float s = randomUnit() * 0.0125f + 0.1f;
        if (e.kind == KIND_CRAB_BLACK) s *= 1.5f;
        float vy = randomUnit() * 0.8f + 0.2f;
        a.velocity = {s * sinf(t), vy, s * cosf(t)};
        a.roll = turn();
        a.scale = 0.2f;
        break;
    }
    case ATTACK_SLASH_WAVE: case ATTACK_THROW:
        a.position = ahead(at, f, 0.3f, a.kind == ATTACK_SLASH_WAVE ? 0.7f : 0.08f);
        a.velocity = mul(dir(f), 0.5f);
        a.yaw = f;
        a.hitRadius = 0.5f;
        a.wallCheck = a.kind == ATTACK_SLASH_WAVE ? 1 : 0;
        break;
    case ATTACK_KOBOLD_THROW:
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
    case ATTACK_GHOST_SHOT:
        a.velocity = mul(dir(f), 0.2f);
        a.position = up(add(at, mul(a.velocity, 3.0f)), 1.5f);
        a.pitch = lobPitch();
        a.yaw = f;
        a.hitRadius = 1.0f;
        break;
    case ATTACK_FAN_SPREAD: {
        float t = f + FAN_SPREAD[i];
        a.position = up(at, 0.25f);
        a.velocity = mul(dir(t), 0.3f);
        a.pitch = lobPitch();
        a.yaw = t;
        a.hitRadius = 20.0f;
        a.variant = i;
        break;
    }
    case ATTACK_ARROW: case ATTACK_ARROW_SPREAD: {
        float t = f + ARROW_SPREAD[i];
        a.position = ahead(at, t, 0.8f, 1.4f);
        a.velocity = mul(dir(t), 0.5f);
        a.yaw = t;
        a.scale = 0.4f;
        a.hitRadius = 0.5f;
        a.wallCheck = 1;
        break;
    }
    case ATTACK_FALLING_STRIKE: {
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
    case ATTACK_LOBBED_ARROW: lobAtLeader(a, up(at, 3.0f), 0.3f, 0.04f, 0.5f); break;
    case ATTACK_LOBBED_SHOT: lobAtLeader(a, ahead(at, f, 1.0f, 2.0f), 0.7f, 0.08f, 0.2f); break;
    case ATTACK_OPPONENT_BOLT: case ATTACK_OPPONENT_HEAVY_SHOT: case ATTACK_OPPONENT_RAPID_SHOT:
    case ATTACK_OPPONENT_VOLLEY: case ATTACK_AIMED_LOB: golemWeaponShot(a, e, f, i); break;
    default: break;
    }
}

}  // namespace

void spawnEnemyAttack(const Enemy& enemy, int32_t kind, int32_t side) {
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
