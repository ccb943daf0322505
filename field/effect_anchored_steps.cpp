// field/effect_anchored_steps.cpp: the steps of the effect objects that
// follow something: the controlled character (H), an enemy (E, the one
// paramB names), an attack object, a floor object, the party's skill point
// or its model slots; and the orbs that home on H or E.
#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "field/effect_steps.h"

using namespace effect_step;

namespace {

const Vector3& hero() { return gParty.positions[0]; }
// E: the enemy paramB names; null for an index outside the pool.
const Enemy* enemyOf(const EffectObject& o) {
    return o.paramB >= 0 && o.paramB < ENEMY_POOL_SIZE ? &gEnemies[o.paramB] : nullptr;
}

Vector3 rotated(Vector3 v, const Matrix4& first, const Matrix4& second) {
    return vec3TransformCoord(vec3TransformCoord(v, first), second);
}

// The homing orbs fly toward a target once their frame reaches paramA.
bool homeOn(EffectObject& o, const Vector3& target) {
    step(o);
    damp(o, 0.97f);
    Vector3 d = vec3Subtract(target, positionOf(o));
    bool near = vec3Length(d) < 3.0f;
    bool steering = o.frame >= o.paramA;
    if (steering)
        for (int32_t a = 0; a < 3; ++a) o.velocity[a] = o.velocity[a] * 0.97f + (&d.x)[a] * 0.02f;
    bool ended = age(o, 64);
    return ended || (steering && near);
}

// The skill's arches and emitter hang at its anchor.
void atSkillPoint(EffectObject& o) { place(o, gParty.skillPoint, 0.0f, 2.5f, 0.0f); }

}  // namespace

// The enemy's charge spark closes in on its enemy; one whose enemy is gone ends.
bool chargeSpark(EffectObject& o) {
    Vector3 at = hero();
    if (o.kind == EFFECT_ENEMY_CHARGE_SPARK) {
        const Enemy* e = enemyOf(o);
        if (!e) return true;
        at = e->position;
    }
    for (int32_t a = 0; a < 3; ++a) o.offset[a] += o.velocity[a];
    place(o, at, o.offset[0], o.offset[1] + 2.0f, o.offset[2]);
    return age(o, 24);
}

bool heroGroundStar(EffectObject& o) {
    place(o, hero(), 0.0f, 0.1f, 0.0f);
    return age(o, 48);
}

// The rising star floats up and off, the sinking one down.
bool twinStar(EffectObject& o) {
    bool rising = o.kind == EFFECT_RISING_TWIN_STAR;
    if (o.frame >= 0) {
        for (int32_t a = 0; a < 3; ++a) o.offset[a] += o.velocity[a];
        o.velocity[1] += rising ? 0.002f : -0.002f;
        place(o, hero(), o.offset[0], o.offset[1], o.offset[2]);
        damp(o, 0.97f);
    }
    return age(o, rising ? 32 : 48);
}

bool risingFlame(EffectObject& o) {
    if (o.frame >= 0) {
        o.offset[1] += o.velocity[1];
        o.velocity[1] += 0.004f;
        place(o, hero(), o.offset[0], o.offset[1], o.offset[2]);
        damp(o, 0.97f);
    }
    return age(o, 48);
}

// The charge ring lasts while the gauge is held above 44, the skill ring 100 ticks.
bool skillRing(EffectObject& o) {
    o.position[0] = hero().x;
    o.position[1] = gParty.skillHeight;
    o.position[2] = hero().z;
    if (o.kind == EFFECT_CHARGE_RING) {
        ++o.frame;
        return gParty.skillGauge <= 44;
    }
    return age(o, 100);
}

bool drainOrbs(EffectObject& o) { return homeOn(o, vec3Add(hero(), Vector3{0.0f, 2.0f, 0.0f})); }

bool orbsToEnemy(EffectObject& o) {
    const Enemy* e = enemyOf(o);
    if (!e) return true;
    return homeOn(o, vec3Add(e->position, Vector3{0.0f, 2.0f, 0.0f}));
}

bool shotCompanion(EffectObject& o) {
    if (o.paramB < 0 || o.paramB >= ATTACK_OBJECT_POOL_SIZE) return true;
    place(o, gAttackObjects[o.paramB].position, o.velocity[0], o.velocity[1], o.velocity[2]);
    return age(o, 13);
}

// Counts while its floor object is hit; the piece and the glow fall, the
// ground glow stays.
bool floorObjectMark(EffectObject& o) {
    if (o.paramA < 0 || o.paramA >= FLOOR_OBJECT_MAX) return true;
    if (gFloorObjects[o.paramA].wasHit == 1) {
        ++o.paramB;
        if (o.kind != EFFECT_OBJECT_GROUND_GLOW) {
            o.position[1] += o.scale * o.velocity[1];
            o.velocity[1] -= 0.03f;
        }
    }
    ++o.frame;
    return o.paramB == 60;
}

bool convergingSpark(EffectObject& o) {
    if (o.frame >= 0) {
        float d = (float)(24 - o.frame) * o.velocity[0];
        Vector3 arm = rotated(Vector3{0.0f, 0.0f, d}, matrixRotationX(o.velocity[2]), matrixRotationY(o.velocity[1]));
        place(o, vec3Add(hero(), arm), 0.0f, 2.0f, 0.0f);
        o.velocity[2] += 0.05f;
    }
    if (!age(o, 24)) return false;
    spawnEffectObject(nullptr, o.position[0], o.position[1], o.position[2], EFFECT_CONVERGED_STREAK, 0.2f, 1);
    return true;
}

bool convergedStreak(EffectObject& o) {
    if (o.frame >= 0) {
        place(o, hero(), 0.0f, 2.0f, 0.0f);
        Vector3 v = rotated(Vector3{0.0f, 0.0f, 1.0f}, matrixRotationX(o.angles[2]), matrixRotationY(o.angles[1]));
        o.velocity[0] = v.x;
        o.velocity[1] = v.y;
        o.velocity[2] = v.z;
    }
    return age(o, 48);
}

bool orbitingMark(EffectObject& o) {
    Vector3 v = rotated(Vector3{0.0f, 1.0f, 1.0f}, matrixRotationY(o.angles[1]), matrixRotationZ(o.angles[2]));
    v = vec3TransformCoord(v, matrixRotationX(o.angles[0]));
    o.velocity[0] = v.x;
    o.velocity[1] = v.y;
    o.velocity[2] = v.z;
    o.angles[0] += (float)o.paramA * 0.0002f;
    o.angles[1] += (float)o.paramA * 0.0002f;
    Vector3 p = gParty.skillPoint;
    float h = gParty.facing;
    if (o.paramA >= 0 && o.paramA < PARTY_MODEL_SLOTS) {
        p = gParty.modelSlots[o.paramA].position;
        h = gParty.modelSlots[o.paramA].angle;
    }
    place(o, p, 0.5f * sinf(h), 1.5f, 0.5f * cosf(h));
    return age(o, 24);
}

bool spiralBand(EffectObject& o) {
    ++o.frame;
    if (o.frame >= 0) {
        o.angles[1] += o.velocity[0];
        float b = (float)o.paramB;
        float t = ((float)o.frame - 2.0f * b) * 0.04f;
        float r = (0.2f * b + 2.0f) * o.scale;
        o.position[0] = o.offset[0] + r * sinf(t);
        o.position[1] = o.offset[1] + (0.5f * b + o.velocity[1]) * o.scale;
        o.position[2] = o.offset[2] + r * cosf(t);
    }
    return o.frame == o.paramA * 270 / 100;
}

bool skillEmitter(EffectObject& o) {
    atSkillPoint(o);
    if (++o.frame % 4 == 0)
        spawnEffectObject(nullptr, o.position[0], o.position[1], o.position[2], EFFECT_SKILL_ARCH, 1.0f, -1);
    return gParty.skillActive == 0;
}

bool skillArch(EffectObject& o) {
    if (o.paramB != -1) atSkillPoint(o);
    o.angles[0] += 0.15f;
    o.velocity[0] = 0.0f;
    o.velocity[1] = 0.2f * cosf((float)o.frame * PI / 128.0f) + (float)(o.paramB - 127) * 0.002f -
                    0.005f * (float)o.frame;
    o.velocity[2] = 0.0f;
    if (age(o, 32)) return true;
    if (o.paramB == -1) return gParty.skillActive == 0;
    return o.paramB < 0 || o.paramB >= ATTACK_OBJECT_POOL_SIZE || gAttackObjects[o.paramB].kind == 0;
}

// The stun mark rides on its enemy while the enemy is held; then it bursts
// into one spark.
bool stunMark(EffectObject& o) {
    const Enemy* e = enemyOf(o);
    if (e && e->state != ENEMY_FREE && e->dormancy < 1) {
        place(o, e->centre, 0.0f, 0.0f, 0.0f);
        if (e->paralysis > 0 || e->hitStun > 0) return false;
    }
    spawnEffectObject(nullptr, o.position[0], o.position[1], o.position[2], EFFECT_HIT_SPARKS, 0.2f, 1);
    return true;
}

// From beside the camera to their place around the party, while the skill runs.
bool partyOrb(EffectObject& o) {
    float yaw = gCamera.yaw;
    const Vector3& h = hero();
    Vector3 s = {gCamera.target.x + 6.0f * sinf(0.76f * PI - yaw), h.y + 1.0f,
                 gCamera.target.z + 6.0f * cosf(0.76f * PI - yaw)};
    float c = (float)o.paramB * 2.0f * PI / 3.0f + PI - yaw;
    Vector3 g = {h.x + 1.5f * sinf(c), h.y + 0.5f, h.z + 1.5f * cosf(c)};
    float f = (float)o.frame * 0.08f;
    if (f > 1.0f) f = 1.0f;
    Vector3 at = vec3Add(s, vec3Scale(vec3Subtract(g, s), f));
    place(o, at, 0.0f, 2.0f * sinf(f * PI), 0.0f);
    ++o.frame;
    return gParty.skillActive == 0;
}
