// dungeon/enemies.cpp: the enemy pool: taking and spawning records, the
// floor's reset, enemy levels, the motion channels of 3D-model enemies and
// the turn toward the character.
#include "dungeon/enemies.h"

#include <cmath>
#include <cstring>

#include "adventurers/adventurers_state.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"

// Taken by allocEnemy in index order, so the lowest free record whose timers have run out is used
// first.
Enemy gEnemies[ENEMY_POOL_SIZE];
EnemySpawnState gEnemySpawnState;

bool isSkinnedKind(int32_t kind) {
    return kind >= 0 && kind < ENEMY_KIND_CAPACITY && gEnemyKinds[kind].modelKind == ENEMY_MODEL_SKINNED;
}

// A kind outside 0..ENEMY_KIND_CAPACITY-1 reads a zero-filled kind instead of the table, so a
// spawn of it gets a baseHp of 0 and therefore 0 HP.
const EnemyKind& enemyKindOf(const Enemy& e) {
    static const EnemyKind NONE = {};
    return e.kind >= 0 && e.kind < ENEMY_KIND_CAPACITY ? gEnemyKinds[e.kind] : NONE;
}

bool isGolemArm(int32_t kind) {
    return kind == KIND_GOLEM_RIGHT || kind == KIND_GOLEM_LEFT || kind == KIND_GOLEM_DARK_RIGHT ||
           kind == KIND_GOLEM_DARK_LEFT;
}

// The level row of dungeon d at floor f.
static int32_t dungeonLevel(int32_t d, int32_t f) {
    // Worked example: dungeon 2, floor 7 gives 7 / 3 + 6 = 8. Dungeon 5 restarts its count at
    // floor 30, so floor 32 gives 2 * 1.7 + 50 = 53.4, truncated to 53.
    switch (d) {
    case 0: return f;
    case 1: return f / 2 + 2;
    case 2: return f / 3 + 6;
    case 3: return f / 4 + 16;
    case 4: return f / 5 + 25;
    case 5: return static_cast<int32_t>(static_cast<float>(f >= 30 ? f - 30 : f) * 1.7f + 50.0f);
    default: return 0;
    }
}

int32_t getFloorEnemyLevel(int32_t kind) {
    int32_t level;
    int32_t course = gRun.bossRushCourse;
    // In a Boss Rush the course picks the dungeon row and the floor maps by 5 * f - 145: floor 30
    // reads row 5, floor 31 row 10. Course 0 or anything above 4 gives level 0.
    if (course >= 0) level = course >= 1 && course <= 4 ? dungeonLevel(course, 5 * gFloorIndex - 145) : 0;
    else level = dungeonLevel(gRun.dungeonIndex, gFloorIndex);
    // A wisp's level rises one per five time-out spawns, capped at the larger of twice the level
    // and the level plus 10. From level 8, 30 spawns give 14, and 60 spawns give 20, which is cut
    // to 18.
    if (kind == KIND_WISP) {
        int32_t raised = level + gTimeOut.timeOutSpawns / 5;
        int32_t cap = 2 * level > level + 10 ? 2 * level : level + 10;
        level = raised < cap ? raised : cap;
    }
    return level;
}

float getEnemyLevelScale(int32_t kind) {
    int32_t level = getFloorEnemyLevel(kind);
    // Level 20 gives a scale of 3.0; from level 50 the step grows, so level 50 gives 7.0.
    return 1.0f + static_cast<float>(level) * (level >= 50 ? 0.12f : 0.1f);
}

// Every field a spawn starts from; state, kind, position, home and the HP
// words stay as the record held them.
static void resetRecord(Enemy& e, int32_t index) {
    // The whole record is copied before the memset so that the kept words survive it.
    Enemy kept = e;
    memset(static_cast<void*>(&e), 0, sizeof e);
    e.state = kept.state;
    e.kind = kept.kind;
    e.position = kept.position;
    e.home = kept.home;
    e.hp = kept.hp;
    e.shownHp = kept.shownHp;
    e.maxHp = kept.maxHp;
    // After the memset, a serial of 0 would look like a recorded attack; -1 marks an empty slot.
    for (int32_t& serial : e.hitSerials) serial = -1;
    e.firstThink = 1;
    e.index = index;
    e.alpha = 255;
    e.groundHeight = -1000.0f;
    e.sizeFactor = e.hitSize = e.scaleX = e.scaleY = 1.0f;
    e.parent = -1;
    e.mapFlag = 1;
    // This is computed for kind 0; spawnEnemy recomputes it for the real kind.
    e.level = getFloorEnemyLevel(0);
    setMotion(e.motion, MOTION_STAND);
}

Enemy* allocEnemy() {
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; i++) {
        Enemy& e = gEnemies[i];
        // A record still counting a respawn is never taken, even though it is free.
        if (e.state != ENEMY_FREE || e.respawnTimer != 0) continue;
        // The reuse wait drops by one only on scans that reach the record. A record freed with 3
        // is skipped twice and taken on the third scan.
        if (e.reuseTimer > 0) e.reuseTimer--;
        if (e.reuseTimer > 0) continue;
        gEnemySpawnState.spawnCount++;
        resetRecord(e, i);
        return &e;
    }
    // A full pool gives nullptr, and every caller here checks for it.
    return nullptr;
}

Enemy* spawnEnemy(float x, float y, float z, int32_t kind) {
    Enemy* e = allocEnemy();
    if (!e) return nullptr;
    randomUnit();   // drawn and unused: the draws that follow keep their place
    e->state = ENEMY_ALIVE;
    e->freezeTimer = 0;
    e->phase = randomInt() & 63;
    e->position = e->home = Vector3{x, y, z};
    e->kind = kind;
    e->level = getFloorEnemyLevel(kind);
    // Kind and level must be set first. For example, baseHp 50 at level 10 gives 50 * 3 = 150.
    float maxHp = static_cast<float>(enemyKindOf(*e).baseHp) * (1.0f + 0.2f * static_cast<float>(e->level));
    // With the weak-enemies flag, that 150 becomes 15.
    if (runningGameState().storyFlags[FLAG_WEAK_ENEMIES]) maxHp *= 0.1f;
    e->maxHp = e->hp = e->shownHp = maxHp;
    aiState(*e) = 0;
    e->yaw = PI;
    return e;
}

void resetEnemies() {
    // Only the state and both timers are cleared; the rest of each record stays as it was.
    for (Enemy& e : gEnemies) e.state = e.respawnTimer = e.reuseTimer = 0;
    EnemySpawnState& s = gEnemySpawnState;
    s.placedOnce = 0;
    s.spawnSerial = 0;
    for (int32_t i = 0; i < ENEMY_PLACEMENT_SLOTS; i++) s.placementOrder[i] = i;
    // Eight draws, each swapping slot i with a slot from 0..7, keep placementOrder a permutation.
    for (int32_t i = 0; i < ENEMY_PLACEMENT_SLOTS; i++) {
        int32_t j = randomInt() & 7;
        int32_t t = s.placementOrder[i];
        s.placementOrder[i] = s.placementOrder[j];
        s.placementOrder[j] = t;
    }
}

void resetEnemyPool() {
    memset(static_cast<void*>(gEnemies), 0, sizeof gEnemies);
    // A zeroed parent would name record 0, so every record gets -1.
    for (Enemy& e : gEnemies) e.parent = -1;
    gEnemySpawnState = EnemySpawnState{};
}

void setEnemyMotion(Enemy& e, int32_t motion) {
    // Asking again for the motion already playing does not restart it.
    if (e.motionIds[0][e.activeChannel] == motion) return;
    e.activeChannel ^= 1;
    // The picture starts at the old channel and fades over ten frames.
    e.blend = e.activeChannel == 0 ? 1.0f : 0.0f;
    // The new motion goes into the channel that was not playing; blend weighs channel 1, hence 1.0
    // when the new channel is 0.
    e.motionIds[0][e.activeChannel] = motion;
    e.motionTimes[0][e.activeChannel] = 0.0f;
}

void setEnemyMotion4(Enemy& e, int32_t a, int32_t b, int32_t c, int32_t d) {
    const int32_t ids[ENEMY_MOTION_SLOTS] = {a, b, c, d};
    int32_t active = e.activeChannel, next = active ^ 1;
    bool same = true;
    for (int32_t s = 0; s < ENEMY_MOTION_SLOTS; s++) same = same && e.motionIds[s][active] == ids[s];
    // Returns early only when all four slots already match.
    if (same) return;
    for (int32_t s = 0; s < ENEMY_MOTION_SLOTS; s++) {
        // A part whose motion stays keeps playing seamlessly.
        e.motionTimes[s][next] = e.motionIds[s][active] == ids[s] ? e.motionTimes[s][active] : 0.0f;
        e.motionIds[s][next] = ids[s];
    }
    e.activeChannel = next;
    e.blend = next == 0 ? 1.0f : 0.0f;
}

// Into [-pi, pi] by whole turns.
static float wrapAngle(float a) {
    while (a > PI) a -= 2.0f * PI;
    while (a < -PI) a += 2.0f * PI;
    return a;
}

void turnEnemyTowardPlayer(Enemy& e, float step) {
    const Vector3& p = gParty.positions[0];
    // A yaw of 0 faces +z, since the x difference is the first argument.
    float target = atan2f(p.x - e.position.x, p.z - e.position.z);
    e.yaw = wrapAngle(e.yaw);
    float d = e.yaw - target;
    // The yaw snaps when the gap is within one step on either side of the ±pi seam.
    if (fabsf(d) < step || fabsf(d) > 2.0f * PI - step) {
        e.yaw = target;
    } else {
        // The yaw turns the shorter way. With yaw 3.0, target -3.0 and step 0.1, it grows to 3.1,
        // then past pi, and wraps to about -3.08.
        bool grow = target > e.yaw ? target - e.yaw < PI : d >= PI;
        e.yaw += grow ? step : -step;
    }
    e.yaw = wrapAngle(e.yaw);
}

Enemy* spawnGolemGroup(float x, float y, float z, int32_t golemKind) {
    constexpr int32_t WAITING = 8;
    Enemy* golem = spawnEnemy(x, y, z, golemKind);
    if (!golem) return nullptr;
    aiState(*golem) = WAITING;
    int32_t right = golemKind == KIND_GOLEM_DARK ? KIND_GOLEM_DARK_RIGHT : KIND_GOLEM_RIGHT;
    // The second arm is the kind after the right arm's.
    for (int32_t arm : {right, right + 1}) {
        Enemy* e = spawnEnemy(x, y, z, arm);
        // An arm the pool has no room for is skipped; the golem is returned all the same.
        if (!e) continue;
        aiState(*e) = WAITING;
        e->mapFlag = 0;   // the golem's dot stands for the whole group
        // The golem's own record, wherever the pool placed it, not record 0.
        e->parent = golem->index;
    }
    return golem;
}
