/*
 * Shared helpers for boss steps: angle wrapping, enemy-pool counts, summoning minions into a ring
 * round the arena point, firing attacks from another point, and reading attach points with a
 * fallback to the body position.
 */
#include "dungeon/model_boss_steps.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "engine/random.h"

// Whole turns are removed until the angle lies in [-PI, PI]; for example, 4.0 becomes about
// -2.283.
float wrapAngle(float a) {
    while (a > PI) a -= 2.0f * PI;
    while (a < -PI) a += 2.0f * PI;
    return a;
}

float bearingOffset(const Enemy& e) { return wrapAngle(bearingToPlayer(e) - e.yaw); }

// Dying enemies count here but not in enemiesAlive.
int32_t enemiesInUse() {
    int32_t n = 0;
    for (const Enemy& e : gEnemies) n += e.state != ENEMY_FREE;
    return n;
}

int32_t enemiesAlive() {
    int32_t n = 0;
    for (const Enemy& e : gEnemies) n += e.state == ENEMY_ALIVE;
    return n;
}

int32_t enemiesAliveOfKind(int32_t kind) {
    int32_t n = 0;
    for (const Enemy& e : gEnemies) n += e.state == ENEMY_ALIVE && e.kind == kind;
    return n;
}

// With tries 0 the minion lands at the arena point; if no try clears 10 from the player, the last
// try stands.
Enemy* summonIntoArena(int32_t kind, float y, int32_t tries) {
    const Vector3& p = playerPosition();
    float x = ARENA_X, z = ARENA_Z;
    for (int32_t i = 0; i < tries; i++) {
        float d = 2.0f + 8.0f * randomUnit();
        float a = 2.0f * PI * randomUnit();
        x = ARENA_X + d * sinf(a);
        z = ARENA_Z + d * cosf(a);
        if (hypotf(x - p.x, z - p.z) >= 10.0f) break;
    }
    Enemy* minion = spawnEnemy(x, y, z, kind);
    if (minion) minion->summoned = 1;
    return minion;
}

// spawnEnemyAttack reads the enemy's own position and yaw, so they are borrowed and then restored.
void fireFrom(Enemy& e, int32_t attackKind, const Vector3& from, float yaw) {
    Vector3 at = e.position;
    float heading = e.yaw;
    e.position = from;
    e.yaw = yaw;
    spawnEnemyAttack(e, attackKind, SIDE_PARTY);
    e.position = at;
    e.yaw = heading;
}

Vector3 attachPoint(const Enemy& e, int32_t point) {
    // Each point has a bit in attachWritten; an unset bit or an index out of range falls back to
    // the position.
    if (point < 0 || point >= ENEMY_ATTACH_POINTS || !(e.attachWritten & (1 << point))) return e.position;
    return e.attachPos[point];
}
