// The attack objects' pool and their tick: every live object moves, runs
// the rule of its kind (adventurers/attack_kinds.cpp), which resolves its
// hits, and meets the walls. Main thread.
#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/attack_geometry.h"
#include "adventurers/attack_kinds.h"
#include "adventurers/hit_broad_phase.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/screen_mapping.h"
#include "engine/sound.h"
#include "field/field_state.h"

// Slots whose kind is 0 are free: allocAttackObject reuses them and updateAttackObjects skips
// them.
AttackObject gAttackObjects[ATTACK_OBJECT_POOL_SIZE];
CombatState gCombat;

// Each slot's serial is set to its own index here, while allocAttackObject later gives slots
// serials from gCombat.attackSerial instead.
void resetAttackObjects() {
    for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i) {
        gAttackObjects[i] = AttackObject{};
        gAttackObjects[i].serial = i;
    }
    gCombat = CombatState{};
}

// This is a post-increment, so it returns the current counter and then advances it. Two calls in a
// row give n and n+1.
int32_t takeAttackSerial() { return gCombat.attackSerial++; }

// Takes the first slot whose kind is 0 and returns nullptr when none is free. The -1 fields mark
// "none". The caller must set a non-zero kind, or the next call hands out the same slot again.
AttackObject* allocAttackObject() {
    for (AttackObject& a : gAttackObjects) {
        if (a.kind != 0) continue;
        a = AttackObject{};
        a.anchor = -1;
        a.ownerParty = -1;
        a.ownerEnemy = -1;
        a.pointIndex = -1;
        a.power = 1.0f;
        a.lifeScale = 1.0f;
        a.orientation = matrixIdentity();
        a.scale = 1.0f;
        a.homingTarget = -1;
        a.serial = takeAttackSerial();
        return &a;
    }
    return nullptr;
}

namespace {

float length(Vector3 a) { return sqrtf(a.x * a.x + a.y * a.y + a.z * a.z); }
// Clearing kind frees the slot at once, and updateAttackObjects skips it from the next check on.
void end(AttackObject& a) { a.kind = 0; }
void effect(Vector3 p, int32_t definition, float scale) {
    spawnEffect(nullptr, p.x, p.y, p.z, definition, scale, EFFECT_LIFETIME_DEFAULT, 0.0f, EFFECT_ATTACH_FREE);
}
void effectSet(Vector3 p, int32_t set, float scale) {
    spawnEffectSet(nullptr, p.x, p.y, p.z, set, scale, EFFECT_LIFETIME_DEFAULT, 0.0f, EFFECT_ATTACH_FREE);
}
void effectObject(Vector3 p, int32_t kind, float scale, int32_t count) {
    spawnEffectObject(nullptr, p.x, p.y, p.z, kind, scale, count);
}

// ---- The wall stage.

bool endsWithSparks(int32_t kind) {
    switch (kind) {
    case ATTACK_SWORD_SWING: case ATTACK_THRUST: case ATTACK_BOLT: case ATTACK_SPIN_SLASH: case ATTACK_CRITICAL_SLASH:
    case ATTACK_LANCE_SPIN: case ATTACK_ASSASSIN_STRIKE: case ATTACK_ASSASSIN_CRITICAL: case ATTACK_DARK_STRIKE:
    case ATTACK_DARK_CRITICAL: case ATTACK_HELD_BEAM:
        return true;
    default:
        return false;
    }
}

// Casts a segment one velocity long from start. For party-owned objects, start sits 0.2 of a
// velocity behind the position. A lance thrust at age 8 starts at position − velocity +
// 0.6·velocity, which is 0.4 of a velocity back.
void wallStage(AttackObject& a) {
    Vector3 start = a.position;
    if (a.ownerParty >= 0) {
        start = sub(a.position, mul(a.velocity, 0.2f));
        if (a.kind == ATTACK_LANCE_THRUST)
            start = add(sub(a.position, a.velocity), mul(a.velocity, (float)(a.age - 6) * 0.3f));
    }
    float t = 0.0f;
    CollisionHit hitRecord{};
    // With no hit along the segment, the object is left as it was.
    if (!castMapSegment(start.x, start.y, start.z, a.velocity.x, a.velocity.y, a.velocity.z, &t, &hitRecord)) return;
    int32_t surface = hitSurface(hitRecord);
    if (surface != SURFACE_SOLID && surface != SURFACE_CLIFF) return;
    Vector3 at = add(start, mul(a.velocity, t));
    // Enemy-owned objects never strike breakables and never spark; they only end here, or are
    // re-aged in the spit case.
    if (a.ownerParty < 0) {
        if (a.kind == ATTACK_OPPONENT_BOLT) effect(a.position, 20, 0.8f);
        if (a.kind == ATTACK_SPIT) a.age = 112;   // the shard shatters eight ticks later
        else end(a);
        return;
    }
    // A candidate from 1 to BREAKABLE_OBJECT_MAX names breakable candidate − 1. Candidate 0 or
    // anything out of range falls through to the kind effects.
    int32_t i = hitRecord.candidate;
    if (i >= 1 && i - 1 < BREAKABLE_OBJECT_MAX) {
        const BreakableObjects& b = gBreakableObjects;
        // Breakables with 100 or more hits left are not struck, so they only clang.
        if (b.hitsLeft[i - 1] < 100) {
            strikeBreakableObject(i - 1);
        }
        // Because this check comes after the strike, a strike that leaves zero destroys the object
        // in the same tick.
        if (b.hitsLeft[i - 1] == 0) {
            destroyBreakableObject(i - 1);
        } else {
            playSoundEffect(SOUND_CLANG);
            effectSet(at, 1, 0.3f);
        }
        end(a);
        return;
    }
    if (endsWithSparks(a.kind)) {
        effectObject(at, EFFECT_GUARD_SPARKS, 0.2f, 1);
        effectObject(at, EFFECT_GUARD_GLOW, 0.2f, 1);
        playSoundEffect(SOUND_SPARKS);
        if (a.kind != ATTACK_HELD_BEAM) end(a);   // the held beam sparks on
        return;
    }
    switch (a.kind) {
    case ATTACK_FIST: case ATTACK_FIST_SECOND: case ATTACK_FIST_DASH_STRIKE: case ATTACK_GRAB: case ATTACK_GRAB_BLOW:
    case ATTACK_GRAB_FINISH:
        playSoundEffect(SOUND_STAMP);
        effectSet(at, 1, 0.3f);
        break;
    case ATTACK_ARROW_WEAK: case ATTACK_ARROW: case ATTACK_ARROW_SPREAD: case ATTACK_ARROW_FIVE: case ATTACK_ARROW_SIX:
    case ATTACK_ARROW_EIGHT:
        playSoundEffect(SOUND_STONE);
        effectSet(at, 1, 0.3f);
        break;
    case ATTACK_SCATTER_FAN: effect(a.position, 20, 0.8f); break;
    case ATTACK_AIMED_FAN: effect(a.position, 20, 1.0f); break;
    default: effectSet(at, 1, 0.3f); break;
    }
    end(a);
}

}  // namespace

// Passing -1 picks the nearest alive, awake, non-busy enemy closer than 10000 whose centre is
// classified below 0, and ignores distance 0. A target of 0 or more steers toward the stored
// a.target. Any other negative value only clamps the speed and is returned unchanged.
int32_t findHomingTarget(AttackObject& a, float maxSpeed, float maxSteer, float gain, float damping,
                         int32_t target) {
    int32_t chosen = target;
    bool steer = target >= 0;
    if (target == -1) {
        float best = 10000.0f;
        for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
            const Enemy& e = gEnemies[i];
            if (e.dormancy > 0 || e.busy != 0 || e.state != ENEMY_ALIVE) continue;
            if (classifyPoint(e.centre.x, e.centre.y, e.centre.z, 0.0f) >= 0) continue;
            float d = length(sub(e.centre, a.position));
            if (d < best && d > 0.0f) {
                best = d;
                chosen = i;
            }
        }
        if (chosen >= 0) {
            a.target = gEnemies[chosen].centre;
            steer = true;
        }
    }
    if (steer) {
        // Example with gain 0.1: an offset of (30,0,0) gives s = (3,0,0). With maxSteer 2 this
        // becomes (2,0,0). Velocity (1,0,0) with damping 0.9 then ends at (2.7,0,0).
        Vector3 s = mul(sub(a.target, a.position), gain);
        float l = length(s);
        if (l > maxSteer) s = mul(s, maxSteer / l);
        a.velocity = mul(add(a.velocity, s), damping);
    }
    float v = length(a.velocity);
    // The speed clamp applies even when nothing is steered.
    if (v > maxSpeed) a.velocity = mul(a.velocity, maxSpeed / v);
    return chosen;
}

// The order for each object is: move by velocity, age, run its kind's rule, then the wall stage.
// All of it sits between the broad-phase begin and end.
void updateAttackObjects() {
    beginHitBroadPhase();
    for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i) {
        AttackObject& a = gAttackObjects[i];
        if (a.kind == 0) continue;
        // Cleared for each object, so the wall stage runs only when this object's own rule sets
        // hitCheckRan to 1.
        gCombat.hitCheckRan = 0;
        // Moving first means the rule sees the new position, and age is 1 on an object's first
        // tick.
        a.position = add(a.position, a.velocity);
        a.age += 1;
        bool wall = runAttackKindRule(a, i);
        // The kind check matters because the rule may have ended the object.
        if (wall && a.kind != 0 && a.wallCheck != 0 && gCombat.hitCheckRan == 1) wallStage(a);
    }
    endHitBroadPhase();
}
