// The attack objects' broad phase. An enemy's box bounds every point its
// hit test tries, each widened by the reach and height it is tried with, so
// an object outside the box, widened by the object's own reach, cannot hit
// it. The boxes are taken at the start of the tick: what they read (body
// centres, attach points, kinds, hit sizes) changes only in the enemies'
// own update, their drawing and when a record is taken from the pool, which
// the spawn count tells.
#include "adventurers/hit_broad_phase.h"

#include <cmath>

#include "dungeon/dungeon.h"

namespace {

constexpr float INF = INFINITY;

struct BroadPhase {
    bool enabled = true;
    bool active;
    int32_t spawnCount;   // gEnemySpawnState.spawnCount when the boxes were taken
    float minX[ENEMY_POOL_SIZE], maxX[ENEMY_POOL_SIZE];
    float minY[ENEMY_POOL_SIZE], maxY[ENEMY_POOL_SIZE];
    float minZ[ENEMY_POOL_SIZE], maxZ[ENEMY_POOL_SIZE];
    // The last region's list, good for any position inside it at that reach
    // (widened by across and upDown).
    bool listValid;
    Vector3 regionLo, regionHi;
    float reach, across, upDown;
    int32_t count;
    int16_t list[ENEMY_POOL_SIZE];
    // Of those, the ones a position inside the region may hit.
    int32_t pointCount;
    int16_t pointList[ENEMY_POOL_SIZE];
};
BroadPhase sBroad;

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float larger(float a, float b) { return a > b ? a : b; }
// Of finite numbers.
float largest(Vector3 v) { return larger(larger(fabsf(v.x), fabsf(v.y)), fabsf(v.z)); }

// A margin far wider than the rounding of the hit test's arithmetic at
// these magnitudes, so that no hit the test finds falls outside a box.
float margin(float magnitude) { return 1e-3f + 1e-5f * magnitude; }

void setBox(int32_t i, Vector3 lo, Vector3 hi) {
    BroadPhase& b = sBroad;
    b.minX[i] = lo.x;
    b.minY[i] = lo.y;
    b.minZ[i] = lo.z;
    b.maxX[i] = hi.x;
    b.maxY[i] = hi.y;
    b.maxZ[i] = hi.z;
}

void takeBox(int32_t i) {
    const Enemy& e = gEnemies[i];
    // A record whose numbers a box cannot hold is always tried.
    if (e.kind < 0 || e.kind >= ENEMY_KIND_CAPACITY) return setBox(i, {-INF, -INF, -INF}, {INF, INF, INF});
    const EnemyKind& row = gEnemyKinds[e.kind];
    EnemyHitPoint points[ENEMY_HIT_POINTS_MAX];
    int32_t n = enemyHitPoints(e, points);
    Vector3 lo{INF, INF, INF}, hi{-INF, -INF, -INF};
    for (int32_t k = 0; k < n; ++k) {
        const Vector3& p = *points[k].at;
        float reach = points[k].radius * row.hitRadius * row.scale;
        float height = points[k].radius * row.centreHeight * row.scale;
        lo = {fminf(lo.x, p.x - reach), fminf(lo.y, p.y - height), fminf(lo.z, p.z - reach)};
        hi = {fmaxf(hi.x, p.x + reach), fmaxf(hi.y, p.y + height), fmaxf(hi.z, p.z + reach)};
        if (!std::isfinite(p.x - reach) || !std::isfinite(p.x + reach) || !std::isfinite(p.y - height) ||
            !std::isfinite(p.y + height) || !std::isfinite(p.z - reach) || !std::isfinite(p.z + reach))
            return setBox(i, {-INF, -INF, -INF}, {INF, INF, INF});
    }
    if (n == 0) return setBox(i, lo, hi);   // nothing to hit: an empty box
    float m = margin(larger(largest(lo), largest(hi)));
    setBox(i, {lo.x - m, lo.y - m, lo.z - m}, {hi.x + m, hi.y + m, hi.z + m});
}

void takeBoxes() {
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) takeBox(i);
    sBroad.spawnCount = gEnemySpawnState.spawnCount;
    sBroad.listValid = false;
}

// Whether enemy i's box, widened by the object's reach (across) and by
// the part of it the height test takes (upDown), meets the region.
bool meets(int32_t i, Vector3 lo, Vector3 hi, float across, float upDown) {
    const BroadPhase& b = sBroad;
    return (hi.x > b.minX[i] - across) & (lo.x < b.maxX[i] + across) & (hi.z > b.minZ[i] - across) &
           (lo.z < b.maxZ[i] + across) & (hi.y > b.minY[i] - upDown) & (lo.y < b.maxY[i] + upDown);
}

// The enemies an object of this reach can hit from some point of the
// region; false when the numbers are not finite.
bool listFor(Vector3 lo, Vector3 hi, float reach) {
    BroadPhase& b = sBroad;
    b.listValid = false;
    if (!finite(lo) || !finite(hi) || !std::isfinite(reach)) return false;
    float m = margin(larger(largest(lo), largest(hi)) + fabsf(reach));
    float across = reach + m, upDown = 0.8f * reach + m;
    bool near[ENEMY_POOL_SIZE];
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) near[i] = meets(i, lo, hi, across, upDown);
    int32_t count = 0;
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
        b.list[count] = (int16_t)i;
        count += near[i];
    }
    b.count = count;
    b.regionLo = lo;
    b.regionHi = hi;
    b.reach = reach;
    b.across = across;
    b.upDown = upDown;
    b.listValid = true;
    return true;
}

bool inside(Vector3 p, Vector3 lo, Vector3 hi) {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool crab(int32_t kind) { return kind == KIND_CRAB || kind == KIND_CRAB_BLACK; }
bool jellyfish(int32_t kind) { return kind == KIND_JELLYFISH || kind == KIND_JELLYFISH_RED; }

}  // namespace

int32_t enemyHitPoints(const Enemy& e, EnemyHitPoint* out) {
    int32_t n = 0;
    if (crab(e.kind)) {
        out[n++] = {&e.centre, e.hitSize, true};
        for (int32_t k : {0, 1, 2, 3, 6, 7}) out[n++] = {&e.attachPos[k], e.hitSize / 2.0f, false};
    } else if (jellyfish(e.kind)) {
        for (int32_t k : {1, 2}) out[n++] = {&e.attachPos[k], e.hitSize / 2.0f, false};
    } else {
        out[n++] = {&e.centre, e.hitSize, true};
    }
    return n;
}

void beginHitBroadPhase() {
    if (!sBroad.enabled) return;
    takeBoxes();
    sBroad.active = true;
}

void endHitBroadPhase() {
    sBroad.active = false;
    sBroad.listValid = false;
}

void expectHitsAlong(const AttackObject& a, Vector3 from, Vector3 to) {
    if (!sBroad.active) return;
    if (sBroad.spawnCount != gEnemySpawnState.spawnCount) takeBoxes();
    // Widened a little: the steps add the velocity one at a time.
    if (!finite(from) || !finite(to)) return;
    float m = margin(larger(largest(from), largest(to)));
    listFor({fminf(from.x, to.x) - m, fminf(from.y, to.y) - m, fminf(from.z, to.z) - m},
            {fmaxf(from.x, to.x) + m, fmaxf(from.y, to.y) + m, fmaxf(from.z, to.z) + m}, a.hitRadius);
}

int32_t hitCandidates(const AttackObject& a, const int16_t** list) {
    BroadPhase& b = sBroad;
    if (!b.active) return -1;
    if (b.spawnCount != gEnemySpawnState.spawnCount) takeBoxes();
    Vector3 p = a.position;
    bool reuse = b.listValid && b.reach == a.hitRadius && inside(p, b.regionLo, b.regionHi);
    if (!reuse) {
        if (!listFor(p, p, a.hitRadius)) return -1;
        *list = b.list;
        return b.count;
    }
    int32_t count = 0;
    for (int32_t c = 0; c < b.count; ++c) {
        b.pointList[count] = b.list[c];
        count += meets(b.list[c], p, p, b.across, b.upDown);
    }
    b.pointCount = count;
    *list = b.pointList;
    return count;
}

void setHitBroadPhase(bool enabled) {
    sBroad.enabled = enabled;
    if (!enabled) endHitBroadPhase();
}
