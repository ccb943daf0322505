// The rules of the attack objects' kinds: one row of kinds per rule, in
// the order the rules are tested. Main thread.
#include "adventurers/attack_kinds.h"

#include <cmath>

#include "adventurers/adventurers_state.h"
#include "adventurers/attack_geometry.h"
#include "adventurers/bag.h"
#include "adventurers/hero_attacks.h"
#include "adventurers/hit_broad_phase.h"
#include "adventurers/motion.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/frame_loop.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/screen_mapping.h"
#include "engine/sound.h"
#include "field/field_state.h"

namespace {


// Plain Euclidean length. It is used to cap speeds, to split trails and to normalise the black
// hole's pull.
float length(Vector3 a) { return sqrtf(a.x * a.x + a.y * a.y + a.z * a.z); }

// Rules anchored on the party re-read this every tick, so their objects move with member 0.
Vector3 leader() { return gParty.positions[0]; }
// The leader's eight-way facing index, from her sprite direction.
int32_t facingIndex() { return gParty.motions[0].direction; }

// Returns null only for an index outside the enemy pool, such as -1 on party-side objects. It does
// not check that the enemy is alive.
const Enemy* ownerOf(const AttackObject& a) {
    return (a.ownerEnemy >= 0 && a.ownerEnemy < ENEMY_POOL_SIZE) ? &gEnemies[a.ownerEnemy] : nullptr;
}

// The enemy's attack as if it stood at a point (a trail it leaves behind):
// started from a copy, so the enemy itself never moves.
void spawnEnemyAttackAt(const Enemy& enemy, Vector3 at, int32_t kind, int32_t side) {
    // Only the position differs. The kind, yaw and every other field the spawner reads come from
    // the owner.
    Enemy there = enemy;
    there.position = at;
    spawnEnemyAttack(there, kind, side);
}

// Freeing a slot only zeroes its kind. Its other fields keep their values until the slot is
// reused.
void end(AttackObject& a) { a.kind = 0; }
// Ends the object once its age reaches the given value and reports whether it did. With endAt(a,
// 20), age 19 keeps the object and age 20 frees it.
bool endAt(AttackObject& a, int32_t age) {
    if (a.age < age) return false;
    end(a);
    return true;
}
// An object of the party's side ends when the character was hit.
bool stunEnd(AttackObject& a) {
    // Any nonzero stun timer counts, however long it is.
    if (gParty.stunTimer == 0) return false;
    end(a);
    return true;
}
// An enemy's object ends with its owner's life.
bool ownerEnd(AttackObject& a) {
    // Ends the object when the owner's index is out of range or the owner is not ENEMY_ALIVE.
    // Callers dereference ownerOf only after this returns false, when the owner is known to exist.
    const Enemy* o = ownerOf(a);
    if (o && o->state == ENEMY_ALIVE) return false;
    end(a);
    return true;
}
// Kinds that wait while their age is negative stand still meanwhile.
bool held(AttackObject& a) {
    // Subtracting one velocity step per tick is what keeps a waiting object in place.
    if (a.age >= 0) return false;
    a.position = sub(a.position, a.velocity);
    return true;
}

// A negative result from classifyPoint for the point and margin counts as in view.
bool inView(Vector3 p, float margin) { return classifyPoint(p.x, p.y, p.z, margin) < 0; }
// Both ends are inclusive, so between(a.age, 80, 159) covers 80 ticks.
bool between(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Reorders the arguments into spawnEffect's order. By default the effect has no owner and no
// attachment.
void effect(Vector3 p, int32_t definition, float scale, int32_t lifetime = EFFECT_LIFETIME_DEFAULT,
            const void* owner = nullptr, int32_t attach = EFFECT_ATTACH_FREE, float angle = 0.0f) {
    spawnEffect(owner, p.x, p.y, p.z, definition, scale, lifetime, angle, attach);
}
// Same as effect, but owned by and attached to the party record.
void effectOnParty(Vector3 p, int32_t definition, float scale, int32_t lifetime = EFFECT_LIFETIME_DEFAULT,
                   float angle = 0.0f) {
    effect(p, definition, scale, lifetime, &gParty, EFFECT_ATTACH_PARTY, angle);
}
void effectSet(Vector3 p, int32_t set, float scale, const void* owner = nullptr, int32_t attach = 0) {
    spawnEffectSet(owner, p.x, p.y, p.z, set, scale, EFFECT_LIFETIME_DEFAULT, 0.0f, attach);
}
void effectObject(Vector3 p, int32_t kind, float scale, int32_t count) {
    spawnEffectObject(nullptr, p.x, p.y, p.z, kind, scale, count);
}
// One fixed camera shake shared by the pillar, the meteors and the lance drop.
void shake() { startCameraShake(10, 4, 4, 1.0f); }

// A result of 0 means no hit, and rules treat any nonzero result as a hit. thrownRock also tells 1
// apart from 2.
int32_t hit(AttackObject& a) { return resolveAttackHit(a); }
// Up to n targets, one per call, while the calls hit.
void hits(AttackObject& a, int32_t n) {
    for (int32_t i = 0; i < n && a.kind != 0; ++i)
        if (hit(a) == 0) break;
}
// A beam tested along its length: n steps of its velocity, then back.
void sweep(AttackObject& a, int32_t n, bool testFirst, float viewMargin = -1.0f) {
    // Tests n points along the velocity. With testFirst the points run from p to p + (n-1)v,
    // otherwise from p + v to p + nv. The last line moves the object back to p in both cases. For
    // example, n = 20 without testFirst tests p+v through p+20v. The broad phase is told the first
    // and last tested points beforehand.
    Vector3 first = testFirst ? a.position : add(a.position, a.velocity);
    expectHitsAlong(a, first, add(first, mul(a.velocity, (float)(n - 1))));
    for (int32_t i = 0; i < n; ++i) {
        if (!testFirst) a.position = add(a.position, a.velocity);
        // A negative margin skips the view test. Only whirl passes one, so only its sweep ignores
        // points off screen.
        if (viewMargin < 0.0f || inView(a.position, viewMargin)) hit(a);
        if (testFirst) a.position = add(a.position, a.velocity);
    }
    a.position = sub(a.position, mul(a.velocity, (float)n));
}
// The ground under the object, kept in its record; true when found.
bool groundUnder(AttackObject& a, float* height) {
    // The ground record is stored in the object and the floor height is returned through the
    // pointer. When no ground is found the height is left untouched.
    if (!findGroundUnder(a.position.x, a.position.y, a.position.z, &a.ground)) return false;
    *height = a.ground.floorHeight;
    return true;
}
// A fresh serial lets targets that were already hit be hit again. Rules call this on a fixed
// period for long-lived objects.
void freshSerial(AttackObject& a) { a.serial = takeAttackSerial(); }
// Relies on the kinds from ATTACK_ASSASSIN_STRIKE to ATTACK_DARK_CRITICAL being contiguous. Those
// swings sit 2 units up and all others sit 1 unit up.
float swingHeight(int32_t kind) { return kind >= ATTACK_ASSASSIN_STRIKE && kind <= ATTACK_DARK_CRITICAL ? 2.0f : 1.0f; }

// ---- The rules, one per row of kinds. Each returns false when its tick
// skips the wall stage.

bool enemyBeam(AttackObject& a, int32_t) {
    // After ownerEnd returns false the owner exists and is alive, so the dereference that follows
    // is sound.
    if (ownerEnd(a)) return true;
    const Enemy& o = *ownerOf(a);
    float d = o.yaw;
    // Hand owners fire from their attachment point 1 at scale 3, turned 0.3 outward (the left hand
    // turns by -0.3). Every other owner fires from 1.5 units ahead of the object's origin.
    if (o.kind == KIND_ARMGOLEM_RIGHT_HAND || o.kind == KIND_ARMGOLEM_LEFT_HAND || o.kind == KIND_DEVIL_HAND) {
        a.scale = 3.0f;
        a.position = o.attachPos[1];
        d = o.yaw + (o.kind == KIND_ARMGOLEM_LEFT_HAND ? -0.3f : 0.3f);
    } else {
        a.position = add(a.origin, mul(dir(o.yaw), 1.5f));
    }
    a.velocity = dir(d);
    if (a.kind == ATTACK_PUMPKIN_BEAM && a.age == 4) playSoundEffect(SOUND_BEAM_CHARGE);
    if (a.kind == ATTACK_PUMPKIN_BEAM && a.age == 75) playSoundEffect(SOUND_BEAM_FIRE);
    // The radius and the last firing age depend on the kind. The pumpkin beam fires at ages 75..89
    // in 30 steps and ends at 105. The hand beam fires at 75..134 in 40 steps and ends at 150. The
    // sweep beam fires at 75..334 and ends at 350. A nonzero variant never fires and only follows
    // the owner.
    a.hitRadius = a.kind == ATTACK_PUMPKIN_BEAM ? -0.5f : (a.kind == ATTACK_HAND_BEAM ? 1.0f : 0.5f);
    int32_t last = a.kind == ATTACK_PUMPKIN_BEAM ? 89 : (a.kind == ATTACK_HAND_BEAM ? 134 : 334);
    if (a.variant == 0 && between(a.age, 75, last)) sweep(a, a.kind == ATTACK_PUMPKIN_BEAM ? 30 : 40, true);
    endAt(a, a.kind == ATTACK_PUMPKIN_BEAM ? 105 : (a.kind == ATTACK_HAND_BEAM ? 150 : 350));
    return true;
}

bool enemyBreath(AttackObject& a, int32_t) {
    if (ownerEnd(a)) return true;
    const Enemy& o = *ownerOf(a);
    // Turns the owner's eight-way direction into radians. Direction 2, for example, becomes PI/2.
    float ang = (float)o.motion.direction * 2.0f * PI / 8.0f;
    // The screech sits 2 units out from the owner, and other breaths sit 5 units times their
    // scale.
    float r = a.kind == ATTACK_SCREECH ? 2.0f : 5.0f * a.scale;
    a.position = add(o.position, mul(dir(ang), r));
    a.position.y = o.position.y + 2.0f * a.scale;
    a.velocity = dir(ang);
    // Flame particles start at age 11. They grow with s = age * 0.02 until it is capped at 1 from
    // age 50.
    if (a.kind == ATTACK_SCREECH && a.age >= 11) {
        float s = fminf((float)a.age * 0.02f, 1.0f);
        Vector3 p = add(a.position, mul(dir(randomUnit() * 2.0f * PI), 3.0f));
        p.y = a.position.y + (randomUnit() - 0.5f) * 6.0f;
        effect(p, PARTICLE_FLAME, 0.8f * s);
        effect(add(a.position, mul(dir(ang), 0.5f)), 65, 5.0f * s);
    }
    if (a.age == 80) playSoundEffect(SOUND_BREATH);
    a.hitRadius = 2.5f;
    // Ages 80..159 sweep 20 steps, stepping before each test, so the nearest tested point is one
    // step ahead of the mouth.
    if (between(a.age, 80, 159)) sweep(a, 20, false);
    endAt(a, 175);
    return true;
}

bool heroBreath(AttackObject& a, int32_t) {
    if (stunEnd(a)) return true;
    // Placed on the leader rather than an enemy: 3.5 * scale ahead and 2 * scale up, along the
    // object's own yaw.
    a.position = add(leader(), mul(dir(a.yaw), 3.5f * a.scale));
    a.position.y = leader().y + 2.0f * a.scale;
    a.velocity = dir(a.yaw);
    if (a.age == 80) {
        playSoundEffect(SOUND_BREATH);
        startCameraShake(10, 4, 4, 1.0f);
    }
    a.hitRadius = 2.5f;
    // Unlike the enemy breath, this sweep also tests the starting point.
    if (between(a.age, 80, 159)) sweep(a, 20, true);
    endAt(a, 175);
    return true;
}

// The great bow's arrow: it sinks to its height, tilts down from flat and
// rises away; returns its height.
float bowHeight(AttackObject& a, float top, int32_t riseAge, int32_t tiltAge, float floor) {
    // The height falls 0.3 per tick from top, never below floor. From riseAge it climbs 0.6 per
    // tick from floor. With top 10 and floor 1, it reaches the floor at age 30. The pitch stays at
    // -PI/2 until tiltAge and then rises about 0.0785 per tick, reaching flat 20 ticks later.
    float h = fmaxf(top - 0.3f * (float)a.age, floor);
    if (a.age >= riseAge) h = (float)(a.age - riseAge) * 0.6f + floor;
    a.pitch = -PI / 2.0f;
    if (a.age >= tiltAge) a.pitch = fminf((float)(a.age - tiltAge) * 0.0785398f - PI / 2.0f, 0.0f);
    return h;
}

bool enemyBow(AttackObject& a, int32_t) {
    // Only an out-of-range owner ends this object. It does not use ownerEnd's alive test.
    const Enemy* o = ownerOf(a);
    if (!o) {
        end(a);
        return true;
    }
    float h = bowHeight(a, 10.0f, 190, 26, a.scale);
    a.position = sub(o->position, mul(dir(a.yaw), 1.5f * a.scale));
    // The height from bowHeight is multiplied by the scale again here, whereas heroBow adds it
    // unscaled.
    a.position.y = o->position.y + h * a.scale;
    if (between(a.age, 33, 162)) {
        // The effect offset is relative to the owner, because the effects are attached to it.
        Vector3 at = {5.0f * a.scale * sinf(a.yaw), 2.0f * a.scale, 5.0f * a.scale * cosf(a.yaw)};
        effect(at, 106, a.scale, EFFECT_LIFETIME_DEFAULT, o, EFFECT_ATTACH_ENEMY);
        effect(at, 110, a.scale, EFFECT_LIFETIME_DEFAULT, o, EFFECT_ATTACH_ENEMY);
        if (a.age % 3 == 0) effect(at, 111, a.scale, EFFECT_LIFETIME_DEFAULT, o, EFFECT_ATTACH_ENEMY);
    }
    if (a.age == 1) {
        playSoundEffect(SOUND_GREAT_BOW);
        // The breath spawned here is run by the enemyBreath rule from the owner.
        spawnEnemyAttack(*o, ATTACK_GREAT_SPELL_BREATH, ATTACK_SIDE_ENEMY);
    }
    endAt(a, 200);
    return true;
}

bool heroBow(AttackObject& a, int32_t) {
    if (stunEnd(a)) return true;
    // Uses higher and later timings than enemyBow. It flattens at age 56 and does not rise until
    // age 365.
    float h = bowHeight(a, 15.0f, 365, 36, 2.0f * a.scale);
    a.position = sub(leader(), mul(dir(a.yaw), 1.5f * a.scale));
    a.position.y = leader().y + h;
    if (between(a.age, 123, 364)) {
        Vector3 at = {3.5f * a.scale * sinf(a.yaw), 2.0f * a.scale, 3.5f * a.scale * cosf(a.yaw)};
        effectOnParty(at, 106, a.scale);
        effectOnParty(at, 110, a.scale);
        if (a.age % 3 == 0) effectOnParty(at, 111, a.scale);
    }
    if (a.age == 130) playSoundEffect(SOUND_GREAT_BOW);
    // At age 200 the bow fires a golem breath from the party, which the heroBreath rule runs.
    if (a.age == 200) spawnHeroAttack(gParty, ATTACK_GOLEM_BREATH, -1);
    endAt(a, 390);
    return true;
}

bool strikeCaller(AttackObject& a, int32_t) {
    // Each caller waits until age 20 + 4 * variant (variant 3 fires at age 32), which staggers the
    // strikes. It then records its variant as gParty.strikeOrdinal, spawns one falling strike and
    // frees itself.
    if (4 * a.variant != a.age - 20) return true;
    gParty.strikeOrdinal = a.variant;
    spawnHeroAttack(gParty, ATTACK_FALLING_STRIKE, -1);
    end(a);
    return true;
}

bool strike(AttackObject& a, int32_t) {
    // Enemy-side strikes run 20 ticks later. With h = 20 they hit at ages 20..79 and end at 95.
    int32_t h = a.side == ATTACK_SIDE_ENEMY ? 20 : 0;
    if (a.age == 1) effectOnParty(a.origin, PARTICLE_CIRCLE_GLOW, 1.0f, 100);
    if (a.age == h + 10) playSoundEffect(SOUND_BEAM_FIRE);
    if (a.age == h + 30) effect(a.origin, 0, 0.8f);
    if (a.age == h + 40) {
        playSoundEffect(SOUND_STRIKE);
        effect(a.origin, 14, 0.2f);
    }
    // Undoing the velocity step holds the strike in place until age h + 20.
    if (a.age < h + 20) a.position = sub(a.position, a.velocity);
    a.hitRadius = a.side == ATTACK_SIDE_ENEMY ? 0.2f : 1.0f;
    if (between(a.age, h, h + 59)) hit(a);
    endAt(a, h + 75);
    return true;
}

bool whirl(AttackObject& a, int32_t) {
    if (stunEnd(a)) return true;
    // Undoing the velocity every tick keeps the whirl where it was spawned. The sweep below still
    // reaches along the velocity.
    a.position = sub(a.position, a.velocity);
    if (a.age == 1) {
        effectOnParty(a.position, 17, 1.0f, EFFECT_LIFETIME_DEFAULT, a.yaw);
        if (a.kind == ATTACK_WHIRL) effectOnParty(a.position, 18, 1.0f);
    }
    // Raises the object's wallCheck flag every tick.
    a.wallCheck = 1;
    if (a.age % 4 == 0) {
        // The party's velocity holds 0.2 of the whirl's velocity only around this spawn call and
        // is zeroed right after it, so the party itself never moves.
        gParty.velocity = mul(a.velocity, 0.2f);
        Vector3 p = sub(a.position, mul(dir((float)facingIndex() * 2.0f * PI / 8.0f), 5.0f));
        p.x += (randomUnit() - 0.5f) * 3.0f;
        p.y += (randomUnit() - 0.5f) * 2.0f;
        p.z += (randomUnit() - 0.5f) * 3.0f;
        effect(p, 44, 1.8f, EFFECT_LIFETIME_DEFAULT, &gParty, EFFECT_ATTACH_PARTY_VELOCITY_B);
        gParty.velocity = {0.0f, 0.0f, 0.0f};
    }
    a.hitRadius = a.kind == ATTACK_WHIRL ? 0.0f : 0.7f;
    // Sweeps 20 steps at ages 0..39, testing only points within view at margin 1.
    if (between(a.age, 0, 39)) sweep(a, 20, true, 1.0f);
    endAt(a, 55);
    return true;
}

bool enemySwing(AttackObject& a, int32_t) {
    const Enemy* o = ownerOf(a);
    // Ends as soon as the owner is gone or its aiState is no longer 1.
    if (!o || aiState(*o) != 1) {
        end(a);
        return true;
    }
    a.position = up(add(o->position, dir(a.yaw)), 1.0f);
    // The origin sits 0.4 * variant behind the owner. Only variant 0 hits, at ages 6..9, striking
    // up to five targets per tick.
    a.origin = up(sub(o->position, mul(dir(a.yaw), 0.4f * (float)a.variant)), 1.0f);
    a.hitRadius = 1.5f;
    if (a.variant == 0 && between(a.age, 6, 9)) hits(a, 5);
    endAt(a, 20);
    return true;
}

bool heroSwing(AttackObject& a, int32_t) {
    if (stunEnd(a)) return true;
    float lift = swingHeight(a.kind);
    // An anchor in 0..PARTY_GHOST_COUNT-1 swings from that clone's position, and any other value
    // swings from the leader.
    if (a.anchor >= 0 && a.anchor < PARTY_GHOST_COUNT) {
        Vector3 c = gParty.clones[a.anchor].position;
        a.position = up(add(c, dir(a.yaw)), lift);
        a.origin = up(c, 1.0f);
    } else {
        a.position = up(add(leader(), dir(a.yaw)), lift);
        a.origin = up(sub(leader(), mul(dir(a.yaw), 0.4f * (float)a.variant)), 1.0f);
    }
    // The lance spin's effect circles 4 units out, turning half a radian per tick of age.
    if (a.kind == ATTACK_LANCE_SPIN)
        effectOnParty(add(a.position, mul(dir((float)a.age / 2.0f), 4.0f)), 13, 1.0f);
    switch (a.kind) {
    case ATTACK_SWORD_SWING: case ATTACK_CRITICAL_SLASH: a.hitRadius = 2.0f; break;
    case ATTACK_THRUST: case ATTACK_BOLT: a.hitRadius = 1.5f; break;
    case ATTACK_SPIN_SLASH: a.hitRadius = 3.5f; break;
    case ATTACK_LANCE_SPIN: a.hitRadius = 5.5f; break;
    default: a.hitRadius = 2.5f; break;
    }
    // The loop from hits() is written out here so that each blow can be paid back.
    if (a.variant == 0 && between(a.age, 6, 9)) {
        for (int32_t i = 0; i < 5 && a.kind != 0; ++i) {
            if (hit(a) == 0) break;
            // The soul-drinking blade pays part of each blow back as SP.
            if (a.kind == ATTACK_BOLT && gCombat.lastDamage >= 1) {
                // A tenth of the damage, at least 1: 35 damage gives 3 SP and 5 damage gives 1.
                // Each blow overwrites the amount and restarts the 30-tick timer, so only the last
                // blow of a tick is paid.
                gParty.delayedSpAmount = gCombat.lastDamage / 10 > 1 ? gCombat.lastDamage / 10 : 1;
                gParty.delayedSpTimer = 30;
            }
        }
    }
    endAt(a, 20);
    return true;
}

bool heldBeam(AttackObject& a, int32_t) {
    if (stunEnd(a)) return true;
    // The held beam lasts only while the party stays in ACTION_ATTACK.
    if (a.kind == ATTACK_HELD_BEAM && gParty.actionState != ACTION_ATTACK) {
        end(a);
        return true;
    }
    // The reach starts at 0.5 and grows 0.2 per tick, capped at 2 by age 8. The recoil's reach
    // follows a sine to about 2.97 at age 19 and is 3 from age 20. The fixed beam is always 2.5,
    // and the held beam uses 0.9 of the base reach.
    float l = fminf((float)a.age * 0.2f + 0.5f, 2.0f);
    if (a.kind == ATTACK_RECOIL) l = a.age < 20 ? sinf((float)a.age * PI / 40.0f) * 2.5f + 0.5f : 3.0f;
    if (a.kind == ATTACK_FIXED_BEAM) l = 2.5f;
    if (a.kind == ATTACK_HELD_BEAM) l *= 0.9f;
    a.position = up(add(leader(), mul(dir(a.yaw), l)), 1.0f);
    // Facing 0 shifts the point 0.4 toward -x, facing 4 shifts it toward +x, and every other
    // facing shifts it +0.4 along z.
    int32_t f = facingIndex();
    if (f == 0) a.position.x -= 0.4f;
    else if (f == 4) a.position.x += 0.4f;
    else a.position.z += 0.4f;
    if (a.kind == ATTACK_FIXED_BEAM && a.age == 1)
        effectSet({a.position.x, 0.0f, a.position.z}, 6, 1.0f, &gParty, EFFECT_ATTACH_PARTY);
    // The held beam hits the same target again every five ticks.
    if (a.kind == ATTACK_HELD_BEAM && a.age % 5 == 4) freshSerial(a);
    a.hitRadius = a.kind == ATTACK_RECOIL ? 0.5f : (a.kind == ATTACK_FIXED_BEAM ? 1.5f : 1.0f);
    // Only the held beam keeps hitting, up to age 19999, and it has no age limit here. The others
    // hit at ages 4..19 and end at 30.
    if (between(a.age, 4, a.kind == ATTACK_HELD_BEAM ? 19999 : 19)) hits(a, 5);
    if (a.kind != ATTACK_HELD_BEAM) endAt(a, 30);
    // The held beam skips the wall stage except on the ticks that renewed its serial.
    return a.kind != ATTACK_HELD_BEAM || a.age % 5 == 4;
}

bool grab(AttackObject& a, int32_t) {
    if (stunEnd(a)) return true;
    a.position = up(add(leader(), dir(a.yaw)), 1.0f);
    a.origin = up(leader(), 1.0f);
    a.hitRadius = 0.5f;
    // The first target caught switches the party into the fourth skill action from frame 0 and
    // frees the grab. A miss keeps trying until age 36.
    if (hit(a)) {
        gParty.actionState = ACTION_SKILL_FIRST + 3;
        gParty.actionFrame = 0;
        end(a);
        return true;
    }
    endAt(a, 36);
    return true;
}

bool dashHit(AttackObject& a, int32_t) {
    // The hit lasts only while the party is free and dashing. stunEnd is checked last and frees
    // the object too.
    if (gParty.actionState != ACTION_FREE || gParty.dashing == 0 || stunEnd(a)) {
        end(a);
        return true;
    }
    a.position = up(add(leader(), mul(dir(a.yaw), 0.5f)), 1.0f);
    a.hitRadius = 0.5f;
    if (!hit(a)) return true;
    PartyState& p = gParty;
    // A hit ends the dash, and its recoil depends on the kind. A crash stuns for 45 ticks with a
    // voice, a thud and a shake. A bump stuns for 15 ticks.
    p.dashing = p.dashWindow = p.dashDirection = 0;
    float f;
    if (a.kind == ATTACK_DASH_CRASH) {
        playDamageVoice(0);
        playSoundEffect(SOUND_THUD);
        p.stunTimer = 45;
        p.actionState = ACTION_STUNNED;
        setMotion(p.motions[0], MOTION_STUNNED);
        startCameraShake(8, 4, 4, 0.5f);
        f = 1.4f;
    } else {
        p.stunTimer = 15;
        p.actionState = ACTION_STUNNED;
        f = 0.8f;
    }
    // Knocks the party back against the dash heading and up by 0.3. With f = 1.4 the horizontal
    // push is 0.14.
    p.velocity = {-0.1f * f * sinf(a.yaw), 0.3f, -0.1f * f * cosf(a.yaw)};
    end(a);
    return true;
}

bool heroBlow(AttackObject& a, int32_t) {
    if (stunEnd(a)) return true;
    a.position = up(add(leader(), dir(a.yaw)), 1.0f);
    a.origin = up(leader(), 1.0f);
    // The flash sits 1 unit higher for every kind except the plain fist.
    if (a.age == 2) effectObject(up(a.position, a.kind == ATTACK_FIST ? 0.0f : 1.0f), EFFECT_SHOT_FLASH, 1.8f, 1);
    a.hitRadius = a.kind == ATTACK_GRAB_FINISH ? 2.5f : 1.5f;
    // Hits at ages 2..5, up to five targets per tick.
    if (between(a.age, 2, 5)) hits(a, 5);
    endAt(a, 20);
    return true;
}

bool growingShot(AttackObject& a, int32_t) {
    // The scale grows 0.03 per tick up to 1.5. The radius follows it as 0.1 * scale - 0.5, which
    // is -0.35 at the cap.
    a.scale = fminf(a.scale + 0.03f, 1.5f);
    a.hitRadius = 0.1f * a.scale - 0.5f;
    hit(a);
    // The age test runs only while the hit left the object alive.
    if (a.kind != 0) endAt(a, 120);
    return true;
}

bool seekingOrb(AttackObject& a, int32_t) {
    if (ownerEnd(a)) return true;
    a.scale = fminf(a.scale + 0.03f, 2.0f);
    a.hitRadius = 0.1f * a.scale + 0.5f;
    // Steers toward the leader between age 10 * variant + 30 (exclusive) and 120, using gain 0.003
    // and damping 0.95. Variant 2 starts steering after age 50.
    if (10 * a.variant + 30 < a.age && a.age < 120) {
        a.velocity.x = (a.velocity.x + (leader().x - a.position.x) * 0.003f) * 0.95f;
        a.velocity.z = (a.velocity.z + (leader().z - a.position.z) * 0.003f) * 0.95f;
    }
    // At age 120 it bursts: effects, a sound, one hit from 1 unit higher, and then the object is
    // freed.
    if (a.age >= 120) {
        effect(a.position, 7, 1.5f, 30);
        effect(up(a.position, -1.0f), 11, 1.0f);
        playSoundEffect(SOUND_ORB);
        a.position.y += 1.0f;
        hit(a);
        end(a);
    }
    return true;
}

bool iceShard(AttackObject& a, int32_t) {
    a.hitRadius = 0.1f * a.scale - 0.5f;
    hit(a);
    if (a.kind != 0) endAt(a, 200);
    return true;
}

bool delayedBlast(AttackObject& a, int32_t) {
    // Goes off at age 45 and then tests every tick until it ends at 155.
    if (a.age == 45) {
        playSoundEffect(SOUND_ORB);
        effect(up(a.position, 1.5f), 7, 1.5f, 120);
    }
    if (a.age >= 45) hit(a);
    if (a.kind != 0) endAt(a, 155);
    return true;
}

bool trapRock(AttackObject& a, int32_t) {
    // Gravity is 0.02 per tick with 0.95 damping. The orientation is reset to identity each tick
    // while pitch and roll keep adding up.
    a.velocity.y = (a.velocity.y - 0.02f) * 0.95f;
    a.pitch += 0.05f;
    a.roll += 0.03f;
    a.orientation = matrixIdentity();
    // The variant counts ticks since the first landing. Landing sets it to 1, it reaches 30
    // twenty-nine ticks later and the rock is freed. Only a rock that has not yet landed can hit.
    if (a.variant >= 1) a.variant++;
    float g;
    if (groundUnder(a, &g) && a.velocity.y < 0.0f && a.position.y <= g + 0.5f * a.scale) {
        a.position.y = g + 0.5f * a.scale;
        // Each landing bounces back at 0.8 of the fall speed. Only the first landing shakes the
        // camera and plays the sound.
        a.velocity.y *= -0.8f;
        if (a.variant == 0) {
            a.variant = 1;
            startCameraShake(4, 4, 4, 1.0f);
            playSoundEffect(SOUND_HEAVY_LANDING);
        }
    }
    a.hitRadius = 1.2f * a.scale;
    if (a.variant == 0) hit(a);
    if (a.variant >= 30) end(a);
    else endAt(a, 300);
    return true;
}

bool trapBlade(AttackObject& a, int32_t) {
    // Spins 0.15 radians per tick and tests every tick. The variant is never changed here, so the
    // age limit of 1200 is what ends it.
    a.yaw += 0.15f;
    a.hitRadius = 1.0f;
    hit(a);
    if (a.variant >= 100) end(a);
    else endAt(a, 1200);
    return true;
}

bool driftingSpell(AttackObject& a, int32_t) {
    a.scale += 0.002f;
    a.roll += 0.03f;
    a.hitRadius = 0.1f * a.scale;
    // The spike hits until age 71 and ends at 80. The drifting ball hits until 247 and ends at
    // 256, so both spend their last eight ticks harmless.
    if (a.age < (a.kind == ATTACK_SPIKE ? 72 : 248)) hit(a);
    endAt(a, a.kind == ATTACK_SPIKE ? 80 : 256);
    return true;
}

bool tumble(AttackObject& a) {
    a.pitch += 0.05f;
    a.roll += 0.03f;
    // Rebuilds the orientation from roll and pitch every tick. The result is always true and is
    // ignored.
    a.orientation = matrixMultiply(matrixRotationX(a.roll), matrixRotationY(a.pitch));
    return true;
}

bool fallingRock(AttackObject& a, int32_t index) {
    if (a.variant != 1) {
        tumble(a);
        a.velocity.y -= 0.02f;
        float g;
        // On landing the rock stops, sets variant 1 so it no longer falls or tumbles, and jumps to
        // age 40. That leaves it hitting until 71 and ending at 80.
        if (groundUnder(a, &g) && a.velocity.y < 0.0f && a.position.y < g + 0.5f * a.scale) {
            a.position.y = g + 0.5f * a.scale;
            a.velocity = {0.0f, 0.0f, 0.0f};
            a.variant = 1;
            a.age = 40;
            effect(a.position, 7, 1.5f, 32);
            effect(up(a.position, -1.0f), 11, 1.0f);
            // Only rocks in odd pool slots play the landing sound, which halves the sounds of a
            // shower.
            if (index % 2 == 1) playSoundEffect(SOUND_FALLING_ROCK);
        }
    }
    a.hitRadius = 0.2f * a.scale;
    if (a.age < 72) hit(a);
    endAt(a, 80);
    return true;
}

bool bouncingSpell(AttackObject& a, int32_t) {
    a.scale += 0.002f;
    a.roll += 0.03f;
    float g;
    // A downward bounce reverses the vertical speed in full, so the spell keeps bouncing until it
    // ends at 160.
    if (groundUnder(a, &g) && a.velocity.y < 0.0f && a.position.y < g + 0.5f * a.scale) {
        a.position.y = g + 0.5f * a.scale;
        a.velocity.y = -a.velocity.y;
    }
    a.hitRadius = 0.2f * a.scale;
    if (a.age < 152) hit(a);
    endAt(a, 160);
    return true;
}

float bodyRadius(const Enemy& o) {
    // The two mushroom kinds use a fixed -0.8. Otherwise the radius follows the kind's push
    // radius. With a push radius of 1.4, hitSize 1 and scale 1, it is (1.4 + 0.1 - 1.5) - 0.3 =
    // -0.3.
    if (o.kind == KIND_MUSHROOM_RED || o.kind == KIND_MUSHROOM_VIOLET) return -0.8f;
    const EnemyKind& row = gEnemyKinds[o.kind];
    return (row.pushRadius + 0.1f - 1.5f) * o.hitSize * row.scale - 0.3f;
}
void placeOnBody(AttackObject& a, const Enemy& o) {
    const EnemyKind& row = gEnemyKinds[o.kind];
    a.position = o.position;
    // Sits at half the kind's centre height, scaled by the enemy's hitSize and the kind's scale.
    a.position.y = o.position.y + o.hitSize * row.centreHeight * row.scale * 0.5f;
}

bool bodyAttack(AttackObject& a, int32_t) {
    // Has no age limit and follows the owner's body until ownerEnd frees it.
    if (ownerEnd(a)) return true;
    const Enemy& o = *ownerOf(a);
    placeOnBody(a, o);
    a.hitRadius = bodyRadius(o);
    // The grab heals its owner by what it took.
    if (hit(a) && a.kind == ATTACK_ROPER_BODY) healEnemy(a.ownerEnemy, gCombat.lastDamage, 30);
    return true;
}

bool bodyBlow(AttackObject& a, int32_t) {
    if (ownerEnd(a)) return true;
    const Enemy& o = *ownerOf(a);
    placeOnBody(a, o);
    // The bee sting uses radius 0 and every other body blow follows bodyRadius. A body blow lives
    // for 7 ticks.
    a.hitRadius = a.kind == ATTACK_BEE_STING ? 0.0f : bodyRadius(o);
    hit(a);
    if (a.kind != 0) endAt(a, 7);
    return true;
}

bool frontBlow(AttackObject& a, int32_t) {
    const Enemy* o = ownerOf(a);
    // Without an owner the blow stays where it was spawned.
    if (o) a.position = up(add(o->position, mul(dir(o->yaw), 2.0f)), 2.0f);
    a.hitRadius = (a.kind == ATTACK_LUNGE && o && o->kind == KIND_DUEL_THIEF) ? 0.0f : 0.5f;
    // The knight's charge hits only at ages 5..8. Other front blows hit at 0..14, and all of them
    // end at 40.
    if (a.kind == ATTACK_KNIGHT_CHARGE ? between(a.age, 5, 8) : between(a.age, 0, 14)) hit(a);
    if (a.kind != 0) endAt(a, 40);
    return true;
}

bool thunder(AttackObject& a, int32_t) {
    if (a.age == 1) effect(a.position, PARTICLE_SLAM_GATHER, 2.5f);
    if (a.age == 40) {
        effect(up(a.position, 4.0f), PARTICLE_SLAM_PILLAR, 2.0f);
        effect(a.position, PARTICLE_SLAM_RING, 1.5f);
        effect(a.position, PARTICLE_SLAM_DUST, 1.5f);
        playSoundEffect(SOUND_THUNDER);
    }
    a.hitRadius = 3.0f;
    // Gathers at age 1, strikes at age 40, hits at ages 40..47 and ends at 60.
    if (between(a.age, 40, 47)) hit(a);
    endAt(a, 60);
    return true;
}

bool fireTrail(AttackObject& a, int32_t) {
    // Effects appear at ground height 0 on odd ages. The trail hits every tick for 800 ticks.
    if (a.age % 2 == 1) effect({a.position.x, 0.0f, a.position.z}, 86, 1.0f);
    a.hitRadius = 1.0f;
    hit(a);
    endAt(a, 800);
    return true;
}

bool burst(AttackObject& a, int32_t) {
    const Enemy* o = ownerOf(a);
    // Without an owner the kind reads as -1 and the defaults apply: radius 2, one target and a
    // 15-tick life. Each owner kind listed below changes these. Kinds 37..40 hit up to 20 targets
    // in one tick.
    int32_t ok = o ? o->kind : -1;
    int32_t n = 1, endAge = 15;
    a.hitRadius = 2.0f;
    if (ok == 49) {
        a.hitRadius = 3.0f;
        endAge = 8;
    } else if (ok == 15) {
        a.hitRadius = 1.0f;
        endAge = 1;
    } else if (ok >= 37 && ok <= 40) {
        a.hitRadius = 4.0f;
        n = 20;
        endAge = 1;
    } else if (ok >= 61 && ok <= 66) {
        a.hitRadius = 3.5f;
        endAge = 5;
    } else if (ok == 70 || ok == 71) {
        a.hitRadius = 1.0f;
        endAge = 1;
    } else if (ok == 68 || ok == 69) {
        a.hitRadius = 1.15f * gEnemyKinds[ok].scale;
        endAge = 1;
    } else if (ok == 67) {
        // The owner is known here, because only a present owner can have kind 67.
        a.position = up(add(o->position, mul(dir(o->yaw), 2.0f)), 2.0f);
        a.hitRadius = 3.5f;
        endAge = 60;
    } else if (ok == 24 || ok == 59 || ok == 60) {
        // Kinds 24, 59 and 60 widen to 8.5 once aiFrames reaches 100.
        a.hitRadius = aiFrames(*o) >= 100 ? 8.5f : 6.5f;
    }
    hits(a, n);
    if (a.kind != 0) endAt(a, endAge);
    return true;
}

bool lunge(AttackObject& a, int32_t) {
    const Enemy* o = ownerOf(a);
    // Only the three mouse kinds are re-placed in front of their owner. Every other contact stays
    // where it spawned and lasts until age 1.
    if (o && (o->kind == KIND_MOUSE_PANEL || o->kind == KIND_MOUSE_BRAVE || o->kind == KIND_MOUSE_TUNNY))
        a.position = up(add(o->position, mul(dir(o->yaw), 0.5f)), 1.0f);
    a.hitRadius = 1.5f;
    hit(a);
    if (a.kind != 0) endAt(a, 1);
    return true;
}

bool vortex(AttackObject& a, int32_t) {
    // A party-side vortex lasts 120 ticks when a boss is on the floor, and 600 ticks otherwise.
    int32_t b = (a.side != ATTACK_SIDE_ENEMY && hasBossOnFloor()) ? 120 : 600;
    float t = (float)a.age;
    a.scale = 0.005f;
    // The scale is 0.005 until age 45, then grows 0.001 per tick to 0.015 with a 2% wobble. From
    // age b - 45 it shrinks and reaches 0 at b - 30.
    if (a.age >= 45) a.scale = fminf(0.005f + (t - 45.0f) * 0.001f, 0.015f) * (1.0f + 0.02f * sinf((t - 45.0f) * 0.04f));
    if (a.age >= b - 45) a.scale = fmaxf(0.015f - (t - (float)b + 45.0f) * 0.001f, 0.0f);
    if (a.age < 30) {
        a.velocity.x *= 0.92f;
        a.velocity.z *= 0.92f;
    }
    if (a.age >= 46) a.velocity.x = a.velocity.z = 0.0f;
    // The radius is 1.9 at full scale, about 0.63 at 0.005, and falls to 0 as the vortex closes.
    a.hitRadius = a.scale * 1.9f / 0.015f;
    // Hits only at full size. With b = 120 that is ages 46..74.
    if (between(a.age, 46, b - 46)) hit(a);
    endAt(a, b);
    return true;
}

bool thrust(AttackObject& a, int32_t) {
    if (stunEnd(a)) return true;
    // The reach is 1 + 0.2 per tick, plus roll as extra reach, and would cap at 4. The thrust ends
    // at age 14, at 3.8.
    float l = fminf((float)a.age * 0.2f + 1.0f, 4.0f);
    a.position = add(leader(), mul(dir(a.yaw), l + a.roll));
    a.position.y = leader().y + 1.3f;
    // The flurry uses pitch as a sideways offset, not as an angle.
    if (a.kind == ATTACK_LANCE_FLURRY) a.position = add(a.position, mul(dir(a.yaw + PI / 2.0f), a.pitch));
    int32_t f = facingIndex();
    if (f == 0 || f == 4) a.position.x += 0.7f;
    else if (f == 2 || f == 6) a.position.z += 0.3f;
    a.origin = up(leader(), 1.0f);
    a.hitRadius = a.kind == ATTACK_LANCE_FLURRY ? 1.6f : 1.3f;
    if (between(a.age, 6, 9)) hits(a, 5);
    endAt(a, 14);
    return true;
}

Vector3 turned(Vector3 v, float yaw, float roll, float pitch) {
    // About y, then z, then x.
    Vector3 r = {v.x * cosf(yaw) + v.z * sinf(yaw), v.y, -v.x * sinf(yaw) + v.z * cosf(yaw)};
    r = {r.x * cosf(roll) - r.y * sinf(roll), r.x * sinf(roll) + r.y * cosf(roll), r.z};
    return {r.x, r.y * cosf(pitch) - r.z * sinf(pitch), r.y * sinf(pitch) + r.z * cosf(pitch)};
}

bool orbitShot(AttackObject& a, int32_t) {
    // Before launch the age never passes 100, so the shot keeps circling.
    if (a.age < 200) {
        a.scale = 0.5f;
        if (a.age > 100) a.age = 100;
        // Launches when the party's attack reaches frame 10. It jumps to age 200, which leaves it
        // 200 ticks of flight before the 400 limit.
        if (gParty.actionState == ACTION_ATTACK && gParty.actionFrame == 10) a.age = 200;
    }
    a.pitch += 0.04f;
    a.yaw += 0.04f;
    a.roll += 0.04f;
    if (a.age < 200) {
        // The orbit radius grows 0.1 per tick up to 3 at age 30, at a height of 1.1 above the
        // leader.
        Vector3 off = turned({0.0f, 0.0f, fminf((float)a.age * 0.1f, 3.0f)}, a.yaw, a.roll, a.pitch);
        a.position = up(add(leader(), off), 1.1f);
    } else {
        a.scale = fminf(a.scale + 0.05f, 0.8f);
        findHomingTarget(a, 0.6f, 0.03f, 0.05f, 0.96f, -1);
        // After launch it homes and renews its serial every 30 ticks, so it can strike the same
        // target again.
        if (a.age % 30 == 29) freshSerial(a);
    }
    a.hitRadius = 0.3f;
    effectObject(a.position, EFFECT_SHOT_BURST, 0.3f * a.scale, 1);
    // Any hit, before or after launch, bursts the shot and frees it.
    if (hit(a)) {
        effectObject(a.position, EFFECT_DROPLETS, 0.3f * a.scale, 12);
        end(a);
        return true;
    }
    endAt(a, 400);
    return true;
}

bool icePillar(AttackObject& a, int32_t) {
    a.hitRadius = 3.0f;
    if (a.age < 70) {
        // Until age 70 the pillar sinks 5 units per tick, and its drift slows from age 50.
        a.position.y -= 5.0f;
        if (a.age >= 50) {
            a.velocity.x *= 0.95f;
            a.velocity.z *= 0.95f;
        }
    } else {
        a.velocity.x = a.velocity.z = 0.0f;
        a.scale = 1.5f;
        // From age 70 it rises 0.8 per tick from -5 and stops at 0 from age 77. From age 285 it
        // shrinks 0.1 per tick.
        a.position.y = fminf((float)(a.age - 70) * 0.8f - 5.0f, 0.0f);
        if (a.age >= 285) a.scale = 1.5f - (float)(a.age - 280) * 0.1f;
    }
    if (a.age == 70) {
        playSoundEffect(SOUND_ICE_PILLAR);
        effectObject({a.position.x, 0.0f, a.position.z}, EFFECT_ICE_FOUNTAIN, 0.4f, 1);
        shake();
    }
    if (between(a.age, 68, 73)) {
        int32_t step = a.age - 68;
        // Ages 68..73 cycle through effects 39, 40 and 41, and odd steps get a 96-tick lifetime.
        effect({a.position.x, 0.5f, a.position.z}, 39 + step % 3, 1.0f, step % 2 ? 96 : EFFECT_LIFETIME_DEFAULT);
    }
    if (a.age >= 70) {
        float ang = randomUnit() * 2.0f * PI, r = randomUnit() * 2.0f;
        effect({a.position.x + r * sinf(ang), randomUnit() * 5.0f, a.position.z + r * cosf(ang)}, 42, 1.0f);
    }
    if (a.age >= 10 && a.age % 4 == 0) {
        float ang = randomUnit() * 2.0f * PI, r = randomUnit() * 1.25f;
        effect({a.position.x + r * sinf(ang), 0.0f, a.position.z + r * cosf(ang)}, 43, 1.0f);
    }
    // A fresh serial every 10 ticks lets it strike the same target repeatedly.
    if (a.age % 10 == 0) freshSerial(a);
    // Each hit shortens the pillar's life.
    if (between(a.age, 70, 289) && inView(a.position, 0.0f) && hit(a)) {
        // This tick skips the age check.
        a.age += 25;
        return true;
    }
    endAt(a, 300);
    return true;
}

bool bouncingOrb(AttackObject& a, int32_t) {
    a.scale = 0.2f;
    // Rises for 8 * variant + 30 ticks, accelerating upward by 0.03, then homes until age 8 *
    // variant + 100.
    int32_t rise = 8 * a.variant + 30;
    if (a.age <= rise) a.velocity.y += 0.03f;
    if (rise < a.age && a.age < 8 * a.variant + 100) findHomingTarget(a, 0.3f, 0.03f, 0.005f, 0.96f, -1);
    effectObject(a.position, EFFECT_SPINNING_STAR, 0.4f, 1);
    float s = length(a.velocity);
    // Caps the speed at 0.3. A speed of 0.6, for example, is halved.
    if (s > 0.3f) a.velocity = mul(a.velocity, 0.3f / s);
    if (a.age % 30 == 29) freshSerial(a);
    a.hitRadius = 0.3f;
    // Only a party-side orb hits, and only from age 31.
    if (a.age >= 31 && a.side == ATTACK_SIDE_PARTY && hit(a)) {
        effectObject(a.position, EFFECT_DROPLETS, 0.3f * a.scale, 12);
        if (a.bouncesLeft < 1) {
            end(a);
            return true;
        }
        // With bounces left, it pops up at 0.5 and restarts from age 0, so the rise and homing run
        // again.
        a.velocity.y = 0.5f;
        a.age = 0;
        a.bouncesLeft--;
    }
    endAt(a, 150);
    return true;
}

bool bubble(AttackObject& a, int32_t index) {
    if (held(a)) return true;
    a.scale += 0.01f;
    a.velocity.x *= 0.99f;
    a.velocity.z *= 0.99f;
    const Enemy* o = ownerOf(a);
    // Each volley bubble drops its trail at age 60 + slot % 15, once. The bubble in slot 17 drops
    // it at age 62, which staggers the trails of a volley.
    if (a.kind == ATTACK_OPPONENT_VOLLEY && a.variant == 0 && o && index % 15 == a.age - 60) {
        // The bubble drops a fire trail where it floats.
        spawnEnemyAttackAt(*o, {a.position.x, 0.0f, a.position.z}, ATTACK_LINGERING_BURST, ATTACK_SIDE_ENEMY);
    }
    // Only variant 0 hits, and a hit pops the bubble.
    if (a.variant == 0 && hit(a)) {
        end(a);
        return true;
    }
    endAt(a, 90);
    return true;
}

bool boomerang(AttackObject& a, int32_t) {
    if (a.kind == ATTACK_BOOMERANG && stunEnd(a)) return true;
    a.yaw += 0.2f;
    // The boomerang turns back after age 20 and the opponent's rapid shot after age 60. The rapid
    // shot homes on its owner, or on itself when the owner is gone, so it is freed at once.
    int32_t after = a.kind == ATTACK_BOOMERANG ? 20 : 60;
    if (a.age > after) {
        Vector3 thrower = leader();
        if (a.kind == ATTACK_OPPONENT_RAPID_SHOT) {
            const Enemy* o = ownerOf(a);
            thrower = o ? o->position : a.position;
        }
        float dx = thrower.x - a.position.x, dz = thrower.z - a.position.z;
        float l = sqrtf(dx * dx + dz * dz);
        // Caught within 1.5 units of the thrower.
        if (l < 1.5f) {
            end(a);
            return true;
        }
        if (l > 1.0f) {
            dx /= l;
            dz /= l;
        }
        // The pull toward the thrower grows with age: 0.003 at age 21, 0.081 at age 60. The speed
        // is then capped at 0.3 and damped by 0.98.
        float g = (float)(a.age - 20) * 0.002f + 0.001f;
        a.velocity.x += g * dx;
        a.velocity.z += g * dz;
        float s = sqrtf(a.velocity.x * a.velocity.x + a.velocity.z * a.velocity.z);
        if (s > 0.3f) {
            a.velocity.x *= 0.3f / s;
            a.velocity.z *= 0.3f / s;
        }
        a.velocity.x *= 0.98f;
        a.velocity.z *= 0.98f;
    }
    if (a.kind == ATTACK_BOOMERANG) {
        // A boomerang hit skips the age check for that tick. The rapid shot hits only after age
        // 60.
        if (hit(a)) return true;
    } else if (a.age > 60) {
        hit(a);
    }
    endAt(a, 4000);
    return true;
}

bool blackHole(AttackObject& a, int32_t) {
    // Stun ends the black hole only before age 70.
    if (a.age < 70 && stunEnd(a)) return true;
    if (a.age == 30) playSoundEffect(SOUND_VOLLEY);
    // Launches at age 60 at 0.15 along its yaw, sinking 0.02. It slows by 0.98 per tick and stops
    // from age 181.
    if (a.age == 60) {
        playSoundEffect(SOUND_BLACK_HOLE);
        a.velocity = mul(dir(a.yaw), 0.15f);
        a.velocity.y = -0.02f;
    }
    if (a.age >= 181) a.velocity = {0.0f, 0.0f, 0.0f};
    else a.velocity = mul(a.velocity, 0.98f);
    // Four serial renewals give up to five rounds of hits on one target.
    if (a.age == 120 || a.age == 160 || a.age == 200 || a.age == 240) freshSerial(a);
    if (between(a.age, 81, 269)) {
        // The swirl effect appears every 5 ticks at first and every tick from age 160 on.
        int32_t k = a.age < 100 ? 5 : a.age < 120 ? 4 : a.age < 140 ? 3 : a.age < 160 ? 2 : 1;
        if (a.age % k == 0) effectOnParty(a.position, 31, 1.0f + randomUnit());
        if (a.age % 2 == 0) effectOnParty(a.position, 32, 1.0f);
    }
    a.hitRadius = 1.5f;
    if (between(a.age, 81, 284)) {
        for (const Enemy& e : gEnemies) {
            // Pulls each live, awake enemy without the noPlayerBlock flag 0.03 per tick toward the
            // hole.
            if (e.dormancy >= 1 || e.state != ENEMY_ALIVE || e.noPlayerBlock != 0) continue;
            Vector3 d = sub(a.position, e.position);
            float l = length(d);
            if (l > 0.0f) pullEnemy(static_cast<int32_t>(&e - gEnemies), mul(d, 0.03f / l));
        }
        if (hit(a) && gCombat.lastDamage >= 1) {
            // Heals half the damage, at least 1, 30 ticks later. Each hit overwrites the amount.
            gParty.delayedHpAmount = gCombat.lastDamage / 2 > 1 ? gCombat.lastDamage / 2 : 1;
            gParty.delayedHpTimer = 30;
        }
    }
    endAt(a, 300);
    return true;
}

bool meteor(AttackObject& a, int32_t) {
    // Variant 0 is falling. It sets hitCheckRan every falling tick but does not hit.
    if (a.variant == 0) {
        a.velocity.y -= 0.01f;
        gCombat.hitCheckRan = 1;
        float g = 0.0f;
        // The aimed lob takes the ground as height 0 without looking it up.
        bool found = a.kind == ATTACK_AIMED_LOB || groundUnder(a, &g);
        // Lands within 0.3 above the ground, settles 1 unit up and sets variant 1. From then on it
        // hits every tick with a radius set by its kind until 130.
        if (found && a.velocity.y < 0.0f && g + 0.3f >= a.position.y) {
            a.position.y = g + 1.0f;
            a.velocity = {0.0f, 0.0f, 0.0f};
            shake();
            playSoundEffect(SOUND_EXPLOSION);
            playSoundEffect(SOUND_VOLLEY);
            effectSet({a.position.x, 0.0f, a.position.z}, 5,
                      a.kind == ATTACK_OPPONENT_HEAVY_SHOT ? 1.5f : (a.kind == ATTACK_AIMED_LOB ? 4.0f : 1.0f));
            a.variant++;
        }
    } else {
        a.hitRadius = a.kind == ATTACK_OPPONENT_HEAVY_SHOT ? 4.0f : (a.kind == ATTACK_AIMED_LOB ? 8.0f : 2.0f);
        hit(a);
    }
    endAt(a, 130);
    return true;
}

void meteorImpact(AttackObject& a) {
    shake();
    playSoundEffect(SOUND_EXPLOSION);
    effect(a.position, 46, 0.8f);
    effect(a.position, 68, 0.8f);
    effect(a.position, 50, 0.8f);
    // Age 200 moves the lance into its after-impact branch, which hits with radius 2 and frees it
    // once the age passes 230.
    a.age = 200;
}

bool lanceDrop(AttackObject& a, int32_t) {
    if (held(a)) return true;
    if (a.age > 200) {
        a.age += 1;   // after the impact the age runs at double speed
        a.hitRadius = 2.0f;
        hit(a);
        if (a.age > 230) end(a);
        return true;
    }
    Vector3 from = sub(a.position, a.velocity);
    if (a.age == 1) effectObject(a.position, EFFECT_SPINNING_STAR, 0.5f, 1);
    if (a.variant > 0) a.variant++;
    // Homing starts at age 21 and keeps the same target. The first lock starts the variant
    // counting, so homing stops 39 ticks after locking.
    if (a.age >= 21 && a.variant < 40) {
        a.homingTarget = findHomingTarget(a, 0.6f, 0.03f, 0.05f, 0.96f, a.homingTarget);
        if (a.homingTarget >= 0 && a.variant == 0) a.variant = 1;
    }
    float l = length(a.velocity);
    // Spaces the trail about 0.1 apart between the previous and current position. At speed 0.35
    // that gives 3 effects, and always at least 1.
    int32_t n = (int32_t)(l / 0.1f);
    if (n < 1) n = 1;
    for (int32_t i = 0; i < n; ++i) effect(add(from, mul(a.velocity, (float)(i + 1) / (float)n)), 58, 0.25f);
    float g;
    if (groundUnder(a, &g) && a.position.y <= g + 1.0f) {
        a.position.y = g + 1.0f;
        a.velocity = {0.0f, 0.0f, 0.0f};
        meteorImpact(a);
        return true;
    }
    if (a.age >= 6) {
        // Tests a second point 0.5 lower when the first misses.
        bool struck = hit(a) != 0;
        if (!struck) {
            a.position.y -= 0.5f;
            struck = hit(a) != 0;
            a.position.y += 0.5f;
        }
        if (struck) {
            effect(a.position, 58, 2.25f);
            meteorImpact(a);
            return true;
        }
    }
    endAt(a, 130);
    return true;
}

bool shot(AttackObject& a, int32_t) {
    bool delayed = a.kind == ATTACK_FAN_SHOTS || a.kind == ATTACK_SCATTER_FAN || a.kind == ATTACK_AIMED_FAN;
    // The three fan kinds wait while their age is negative, and a stun cancels them.
    if (delayed && a.age < 0) {
        a.position = sub(a.position, a.velocity);
        if (gParty.stunTimer != 0) end(a);
        return true;
    }
    if (delayed && a.age == 1) {
        effectOnParty(sub(a.position, a.velocity), 16, 1.0f);
        effectOnParty(a.origin, 19, 0.7f);
    }
    bool arrow = (a.kind >= ATTACK_ARROW_WEAK && a.kind <= ATTACK_ARROW_FIVE) || a.kind == ATTACK_ARROW_SIX ||
                 a.kind == ATTACK_ARROW_EIGHT;
    if (arrow && a.age == 1) effectOnParty(a.position, 9, 0.4f);
    // Only the weak arrow drops, by 0.01 per tick.
    if (a.kind == ATTACK_ARROW_WEAK) a.velocity.y -= 0.01f;
    if (a.kind == ATTACK_VOLLEY) {
        Vector3 p = {a.position.x + 12.0f * a.velocity.x, a.position.y, a.position.z + 12.0f * a.velocity.z};
        effectOnParty(p, 36, 1.0f);
    }
    // Leaving the view frees the shot.
    if (!inView(a.position, 0.0f)) {
        end(a);
        return true;
    }
    if (a.kind == ATTACK_SLASH_WAVE) {
        Vector3 kept = a.position;
        a.hitRadius = 1.2f;
        for (int32_t i = 0; i < 3 && a.kind != 0; ++i) {
            // Tests three points spaced one unit apart along (cos yaw, 0, sin yaw) and then
            // restores the position.
            a.position = add(kept, mul({cosf(a.yaw), 0.0f, sinf(a.yaw)}, (float)(i - 1)));
            hit(a);   // only a parry ends the arrow
        }
        a.position = kept;
        if (a.kind != 0) endAt(a, 60);
        return true;
    }
    // The volley passes through targets. Other shots are freed on their first hit, and the charged
    // bolt pays back SP like the soul-drinking blade.
    if (a.kind == ATTACK_VOLLEY) {
        a.hitRadius = 1.0f;
        hit(a);
    } else {
        a.hitRadius = (arrow || a.kind == ATTACK_CHARGED_BOLT) ? 0.5f : 0.0f;
        if (hit(a)) {
            if (a.kind == ATTACK_CHARGED_BOLT) {
                gParty.delayedSpAmount = gCombat.lastDamage / 10 > 1 ? gCombat.lastDamage / 10 : 1;
                gParty.delayedSpTimer = 30;
            }
            end(a);
            return true;
        }
    }
    endAt(a, 120);
    return true;
}

bool thrownRock(AttackObject& a, int32_t) {
    tumble(a);
    a.velocity.y -= 0.01f;
    if (a.variant > 0) a.variant++;
    float g;
    if (groundUnder(a, &g) && a.velocity.y < 0.0f && a.position.y <= g + 0.3f) {
        // The first ground contact bounces the rock, at half the vertical speed and 0.7 of the
        // ground speed, and plays the sound. Whether a bounce has already happened is captured
        // before the count rises, so the next contact frees it.
        bool again = a.variant >= 1;
        a.position.y = g + 0.3f;
        a.velocity.y *= -0.5f;
        a.velocity.x *= 0.7f;
        a.velocity.z *= 0.7f;
        if (a.variant == 0) playSoundEffect(a.kind == ATTACK_KOBOLD_THROW ? SOUND_BOUNCE : SOUND_HEAVY_LANDING);
        a.variant++;
        if (again) {
            end(a);
            return true;
        }
    }
    gCombat.hitCheckRan = 1;
    // Hits only before its first bounce. A result of 1 frees it.
    a.hitRadius = -0.15f;
    if (a.variant == 0) {
        int32_t r = hit(a);
        if (r == 1) {
            end(a);
            return true;
        }
        // A guarded rock flies back and falls.
        if (r == 2) a.variant = 1;
    }
    endAt(a, 120);
    return true;
}

bool enemyShot(AttackObject& a, int32_t) {
    // While its age is negative the shot waits, and its owner flinching cancels it.
    if (a.age < 0) {
        a.position = sub(a.position, a.velocity);
        const Enemy* o = ownerOf(a);
        if (o && o->flinchTimer != 0) end(a);
        return true;
    }
    if (a.age == 1) {
        effect(sub(a.position, a.velocity), 16, 1.0f);
        effect(a.origin, 19, 0.7f);
    }
    if (!inView(a.position, 0.0f)) {
        end(a);
        return true;
    }
    a.hitRadius = 0.0f;
    if (hit(a)) {
        end(a);
        return true;
    }
    endAt(a, 120);
    return true;
}

bool droppedStone(AttackObject& a, int32_t) {
    if (a.variant == 0) {
        a.velocity.y -= 0.01f;
        float g;
        // Landing within 0.2 of the ground ends the stone with a sound and effects.
        if (groundUnder(a, &g) && a.velocity.y < 0.0f && a.position.y <= g + 0.2f) {
            a.position.y = g + 0.2f;
            a.velocity = {0.0f, -0.01f, 0.0f};
            playSoundEffect(SOUND_STONE);
            effectSet(a.position, 1, 0.3f);
            end(a);
            return true;
        }
        a.hitRadius = -0.15f;
        // Only a result of 1 ends it, so other results let it keep falling.
        if (hit(a) == 1) {
            end(a);
            return true;
        }
    } else {
        // With a nonzero variant, only the vertical velocity is subtracted each tick.
        a.position.y -= a.velocity.y;
    }
    endAt(a, 300);
    return true;
}

bool nova(AttackObject& a, int32_t) {
    // A single ring of radius 8 around the leader, lasting 5 ticks.
    a.position = up(leader(), 0.5f);
    a.hitRadius = 8.0f;
    hit(a);
    endAt(a, 5);
    return true;
}

bool skillSwing(AttackObject& a, int32_t) {
    // Lasts only while the party is in one of the four skill action states.
    if (gParty.actionState < ACTION_SKILL_FIRST || gParty.actionState > ACTION_SKILL_FIRST + 3) {
        end(a);
        return true;
    }
    float r = a.kind == ATTACK_FIST_DASH_STRIKE ? 2.0f : 3.0f, h = a.kind == ATTACK_FIST_DASH_STRIKE ? 1.2f : 1.5f;
    // Aims along gParty.facing, not along the object's yaw.
    a.position = up(add(leader(), mul(dir(gParty.facing), r)), h);
    a.hitRadius = a.kind == ATTACK_FIST_DASH_STRIKE ? 1.5f : 2.0f;
    hit(a);
    endAt(a, 25);
    return true;
}

bool pull(AttackObject& a, int32_t) {
    // Records where the leader stood at age 1.
    if (a.age == 1) a.origin = up(leader(), 1.5f);
    a.position = up(leader(), 1.5f);
    a.hitRadius = 2.0f;
    if (a.age == 20) {
        // At age 20, twenty tests step 5% each from the leader's current spot back toward her spot
        // at age 1. Together they cover about 64% of the way.
        for (int32_t i = 0; i < 20; ++i) {
            hit(a);
            a.position.x += 0.05f * (a.origin.x - a.position.x);
            a.position.z += 0.05f * (a.origin.z - a.position.z);
        }
    }
    endAt(a, 35);
    return true;
}

// Satellites spread around the leader until age 100, then wait there with
// their age held; the seventh waiting one launches every waiting one at once
// (one by one, the count would drop below seven after the first), and one
// still spreading out stays behind. A waiting satellite counts its waiting
// ticks in `variant` (its bounce counter once launched), so that with fewer
// than seven it ends when it has lived 400 ticks.
bool satellite(AttackObject& a, int32_t index) {
    constexpr int32_t WAIT_AGE = 100, LAUNCHED_AGE = 200, LIFE = 400, LAUNCH_COUNT = 7;
    auto waiting = [](const AttackObject& s) {
        return s.kind == ATTACK_SATELLITE && s.age >= WAIT_AGE && s.age < LAUNCHED_AGE;
    };
    if (a.age < LAUNCHED_AGE) {
        a.scale = 0.5f;
        if (a.age > WAIT_AGE) {
            a.age = WAIT_AGE;
            a.variant++;
        }
        // n counts the satellites not yet launched, and rank counts those in earlier slots. Rank 2
        // of 4 takes the angle PI, plus the shared spin.
        int32_t n = 0, rank = 0, ready = 0;
        for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i) {
            const AttackObject& s = gAttackObjects[i];
            if (s.kind != ATTACK_SATELLITE || s.age >= LAUNCHED_AGE) continue;
            if (i < index) rank++;
            n++;
            ready += waiting(s);
        }
        // Launches every waiting satellite with 0.24 speed along the party's facing and 0.1
        // upward. This satellite carries on into its first flight step in the same tick.
        if (a.age >= WAIT_AGE && ready >= LAUNCH_COUNT) {
            for (AttackObject& s : gAttackObjects) {
                if (!waiting(s)) continue;
                s.age = LAUNCHED_AGE;
                s.variant = 0;
                s.velocity = mul(dir(gParty.facing), 0.24f);
                s.velocity.y = 0.1f;
            }
        } else {
            // A waiting satellite's variant reaching 300 means it has waited 300 ticks.
            if (a.age >= WAIT_AGE && WAIT_AGE + a.variant >= LIFE) {
                end(a);
                return true;
            }
            // The target angle turns 0.04 per tick with gTickCounter, and the yaw eases toward it
            // by 0.08. The radius grows to 3 at age 30, 2.1 units up.
            a.yaw = turnToward(a.yaw, 2.0f * PI * (float)rank / (float)n + 0.04f * (float)gTickCounter, 0.08f);
            a.position = up(add(leader(), mul(dir(a.yaw), fminf((float)a.age * 0.1f, 3.0f))), 2.1f);
            return true;
        }
    }
    a.velocity.y -= 0.01f;
    float g;
    // Each bounce lifts it to 1 above the ground and halves its vertical speed. The third bounce,
    // or any hit, frees it.
    if (groundUnder(a, &g) && a.velocity.y < 0.0f && a.position.y <= g + 0.3f) {
        a.position.y = g + 1.0f;
        a.velocity.y *= -0.5f;
        if (++a.variant >= 3) {
            end(a);
            return true;
        }
    }
    a.hitRadius = 0.3f;
    if (hit(a)) {
        end(a);
        return true;
    }
    endAt(a, 400);
    return true;
}

// ---- The kind table: the rows in the order their rules are tested.
struct AttackKindRule {
    // A row holds at most 15 kinds. Unused entries are zero, and kind 0 marks a free slot, so it
    // can never be listed.
    int16_t kinds[15];   // 0 ends the list
    bool (*rule)(AttackObject& a, int32_t index);
};

// A kind listed in two rows maps to the later row, because building the index overwrites earlier
// entries.
constexpr AttackKindRule ATTACK_KIND_RULES[] = {
    {{ATTACK_PUMPKIN_BEAM, ATTACK_HAND_BEAM, ATTACK_SWEEP_BEAM}, enemyBeam},
    {{ATTACK_SCREECH, ATTACK_GREAT_SPELL_BREATH}, enemyBreath},
    {{ATTACK_GOLEM_BREATH}, heroBreath},
    {{ATTACK_GREAT_SPELL}, enemyBow},
    {{ATTACK_ARROW_RAIN}, strikeCaller},
    {{ATTACK_FALLING_STRIKE}, strike},
    {{ATTACK_WHIRL, ATTACK_DARK_WHIRL}, whirl},
    {{ATTACK_THIEF_BLOW, ATTACK_GLYPH_SLASH, ATTACK_GLYPH_SLASH_ENRAGED}, enemySwing},
    {{ATTACK_SWORD_SWING, ATTACK_THRUST, ATTACK_BOLT, ATTACK_SPIN_SLASH, ATTACK_CRITICAL_SLASH, ATTACK_LANCE_SPIN,
      ATTACK_ASSASSIN_STRIKE, ATTACK_ASSASSIN_CRITICAL, ATTACK_DARK_STRIKE, ATTACK_DARK_CRITICAL}, heroSwing},
    {{ATTACK_RECOIL, ATTACK_HELD_BEAM, ATTACK_FIXED_BEAM}, heldBeam},
    {{ATTACK_GRAB}, grab},
    {{ATTACK_DASH_CRASH, ATTACK_DASH_BUMP}, dashHit},
    {{ATTACK_FIST, ATTACK_FIST_SECOND, ATTACK_FIST_SECOND_CRITICAL, ATTACK_GRAB_BLOW, ATTACK_GRAB_FINISH}, heroBlow},
    {{ATTACK_SPIT}, growingShot},
    {{ATTACK_BOMB_BLAST, ATTACK_FAN_SPREAD}, seekingOrb},
    {{ATTACK_GHOST_SHOT}, iceShard},
    {{ATTACK_GHOST_TRAP}, delayedBlast},
    {{TRAP_ROCK}, trapRock},
    {{TRAP_ARROW}, trapBlade},
    {{ATTACK_SPIKE, ATTACK_DRIFTING_BALL}, driftingSpell},
    {{ATTACK_BUBBLE}, fallingRock},
    {{ATTACK_BOUNCING_BALL}, bouncingSpell},
    {{ATTACK_BODY, ATTACK_SLIME_BODY, ATTACK_ROPER_BODY, ATTACK_SALAMANDER_BODY, ATTACK_DASH_BODY}, bodyAttack},
    {{ATTACK_CHARGE, ATTACK_BEE_STING}, bodyBlow},
    {{ATTACK_KNIGHT_CHARGE, ATTACK_LUNGE}, frontBlow},
    {{ATTACK_SLAM}, thunder},
    {{ATTACK_LINGERING_BURST}, fireTrail},
    {{ATTACK_BODY_BLOW, ATTACK_DEATH_BLAST}, burst},
    {{ATTACK_CONTACT}, lunge},
    {{ATTACK_THROW}, vortex},
    {{ATTACK_LANCE_THRUST, ATTACK_LANCE_FLURRY}, thrust},
    {{ATTACK_ORBIT}, orbitShot},
    {{ATTACK_MAGIC_BEAM}, icePillar},
    {{ATTACK_BOUNCING_ARROW}, bouncingOrb},
    {{ATTACK_BUBBLE_FAN, ATTACK_OPPONENT_VOLLEY}, bubble},
    {{ATTACK_BOOMERANG, ATTACK_OPPONENT_RAPID_SHOT}, boomerang},
    {{ATTACK_BLACK_HOLE}, blackHole},
    {{ATTACK_METEOR, ATTACK_OPPONENT_HEAVY_SHOT, ATTACK_AIMED_LOB}, meteor},
    {{ATTACK_LANCE_DROP}, lanceDrop},
    {{ATTACK_ARROW_WEAK, ATTACK_ARROW, ATTACK_ARROW_SPREAD, ATTACK_ARROW_FIVE, ATTACK_ARROW_SIX, ATTACK_ARROW_EIGHT,
      ATTACK_VOLLEY, ATTACK_SLASH_WAVE, ATTACK_CHARGED_BOLT, ATTACK_BARRAGE, ATTACK_FAN_SHOTS, ATTACK_SCATTER_FAN,
      ATTACK_AIMED_FAN, ATTACK_WIDE_SHOT}, shot},
    {{ATTACK_KOBOLD_THROW, ATTACK_LOBBED_SHOT}, thrownRock},
    {{ATTACK_OPPONENT_BOLT}, enemyShot},
    {{ATTACK_LOBBED_ARROW}, droppedStone},
    {{ATTACK_MAGIC_BLAST}, nova},
    {{ATTACK_FIST_DASH_STRIKE, ATTACK_DASH_STRIKE}, skillSwing},
    {{ATTACK_PULL}, pull},
    {{ATTACK_GOLEM_GREAT_SPELL}, heroBow},
    {{ATTACK_SATELLITE}, satellite},
};

// Only kinds 1..255 can have a rule. int8_t row numbers allow at most 127 rows.
constexpr int32_t ATTACK_KIND_LIMIT = 256;
struct KindIndex {
    int8_t row[ATTACK_KIND_LIMIT];
};
// -1 means no rule. The index is built in a constant expression, so a listed kind of 256 or more
// stops the build instead of writing past the array.
constexpr KindIndex buildKindIndex() {
    KindIndex k{};
    for (int8_t& r : k.row) r = -1;
    int32_t n = (int32_t)(sizeof ATTACK_KIND_RULES / sizeof ATTACK_KIND_RULES[0]);
    for (int32_t i = 0; i < n; ++i)
        for (int16_t kind : ATTACK_KIND_RULES[i].kinds)
            if (kind > 0) k.row[kind] = (int8_t)i;
    return k;
}
constexpr KindIndex KIND_INDEX = buildKindIndex();

}  // namespace

// The index is the object's slot in gAttackObjects, which satellite's rank count assumes. An
// unknown or out-of-range kind frees the object and skips the wall stage.
bool runAttackKindRule(AttackObject& a, int32_t index) {
    int32_t row = (a.kind > 0 && a.kind < ATTACK_KIND_LIMIT) ? KIND_INDEX.row[a.kind] : -1;
    // A kind without a rule has nothing to do on the field.
    if (row < 0) {
        a.kind = 0;
        return false;
    }
    return ATTACK_KIND_RULES[row].rule(a, index);
}
