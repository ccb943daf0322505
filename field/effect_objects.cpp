// field/effect_objects.cpp: the effect objects' pool, its spawner (each
// object started by its kind's recipe) and its tick (each object moved and
// ended by its kind's row), the weapon trail and the clearing of every
// effect pool.
#include "field/effect_objects.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/math.h"
#include "field/effect_meshes.h"
#include "field/field.h"
#include "field/particles.h"
#include "platform/log.h"

EffectObject gEffectObjects[EFFECT_OBJECT_POOL_SIZE];
int32_t gEffectObjectsInUse;
TrailHistory gTrailHistory;

namespace {

constexpr int32_t TRAIL_END = 18;

// The count never drops below zero: a record a test filled by hand was never
// counted.
void endEffectObject(EffectObject& o) {
    o.kind = -1;
    if (gEffectObjectsInUse > 0) --gEffectObjectsInUse;
}

void advanceTrail(EffectObject& o) {
    const Enemy& source = gEnemies[0];
    const Vector3* edges[2] = {&source.attachPos[0], &source.attachPos[1]};
    for (int32_t h = 0; h < 6; ++h) {
        float* points = gTrailHistory.points[h];
        for (int32_t i = TRAIL_HISTORY_POINTS - 1; i > 0; --i) points[i] = points[i - 1];
        points[0] = (&edges[h / 3]->x)[h % 3];
    }
    if (o.frame >= 2) {
        int32_t n = o.frame + 1 < TRAIL_HISTORY_POINTS ? o.frame + 1 : TRAIL_HISTORY_POINTS;
        float k[6][SPLINE_MAX_POINTS];
        for (int32_t h = 0; h < 6; ++h) solveSpline(gTrailHistory.points[h], n, k[h]);
        for (int32_t j = 0; j < TRAIL_STRIP_PAIRS; ++j) {
            float t = (float)(j * n) / (float)TRAIL_STRIP_PAIRS;
            float value[6];
            for (int32_t h = 0; h < 6; ++h) value[h] = evalSpline(t, gTrailHistory.points[h], n, k[h]);
            EffectVertex& a = gTrailStrip[2 * j];
            EffectVertex& b = gTrailStrip[2 * j + 1];
            a.x = value[0];
            a.y = value[1];
            a.z = value[2];
            b.x = value[3];
            b.y = value[4];
            b.z = value[5];
        }
    }
    if (++o.frame == TRAIL_END) endEffectObject(o);
}

}  // namespace

void updateEffectObjects() {
    updateParticles();
    for (EffectObject& o : gEffectObjects) {
        if (o.kind == -1 || o.kind == EFFECT_WEAPON_TRAIL) continue;
        if (effectObjectRow(o.kind).step(o)) endEffectObject(o);
    }
}

void spawnEffectObject(const void* owner, float x, float y, float z, int32_t kind, float scale, int32_t count) {
    const EffectObjectRow& row = effectObjectRow(kind);
    int32_t wanted = row.fixedCount;
    if (row.countRule == SPAWN_COUNT) wanted = count;
    if (row.countRule == SPAWN_AT_LEAST_ONE) wanted = count > 1 ? count : 1;
    if (!row.recipe) {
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
        row.recipe(o, scale, count, made, owner);
        ++made;
    }
    // Every record was looked at and is in use, whatever the count said.
    gEffectObjectsInUse = EFFECT_OBJECT_POOL_SIZE;
}

void updateTrails() {
    for (EffectObject& o : gEffectObjects)
        if (o.kind == EFFECT_WEAPON_TRAIL) advanceTrail(o);
}

void solveSpline(const float* points, int32_t count, float* k) {
    if (count <= 0) return;
    k[0] = k[count - 1] = 0.0f;
    if (count < 3) return;
    // Forward sweep over the inner knots, then back substitution.
    float diagonal[SPLINE_MAX_POINTS], rhs[SPLINE_MAX_POINTS];
    for (int32_t i = 1; i < count - 1; ++i) {
        diagonal[i] = 4.0f;
        rhs[i] = (points[i + 1] - points[i]) - (points[i] - points[i - 1]);
        if (i > 1) {
            float m = 1.0f / diagonal[i - 1];
            diagonal[i] -= m;
            rhs[i] -= m * rhs[i - 1];
        }
    }
    for (int32_t i = count - 2; i >= 1; --i) k[i] = (rhs[i] - k[i + 1]) / diagonal[i];
}

float evalSpline(float t, const float* points, int32_t count, const float* k) {
    if (count <= 0) return 0.0f;
    if (count == 1) return points[0];
    int32_t lo = 0, hi = count - 1;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        if ((float)mid < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    int32_t s0 = lo - 1 < 0 ? 0 : lo - 1;
    float s = t - (float)s0;
    float dy = points[s0 + 1] - points[s0];
    return points[s0] + s * (dy - (2.0f * k[s0] + k[s0 + 1])) + s * s * 3.0f * k[s0] +
           s * s * s * (k[s0 + 1] - k[s0]);
}

void resetEffectObjects() {
    for (EffectObject& e : gEffectObjects) {
        e = EffectObject{};
        e.kind = -1;
    }
    gEffectObjectsInUse = 0;
    gTrailHistory = TrailHistory{};
}

void resetEffects(int32_t all) {
    takeTrailDue();
    clearEffectPools();
    for (EffectObject& e : gEffectObjects) e.kind = -1;
    gEffectObjectsInUse = 0;
    freeAttackObjects();
    clearNumberPopups();
    if (all)
        clearPickups();
}
