// dungeon/traps.cpp: the floor's traps: arrows, stones, released monsters,
// sleep gas, a slick, a bomb and a warp, sprung near the controlled
// character, by trap chests and by an adventurer's skill.
#include "dungeon/traps.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_files.h"
#include "dungeon/enemies.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"

constexpr int32_t CONDITION_TRAPS_ARMED = 21;  // unarmed traps spring as well
constexpr float TRAP_REACH = 6.0f;
constexpr float TRAP_CHEST_SENSE = 3.0f;
constexpr int32_t RERADO = 1;                  // the adventurer who senses trap chests
constexpr int32_t TRAP_HIT_COOLDOWN = 60;
constexpr float WALL_PROBE_HEIGHT = 0.5f;

constexpr int32_t SPARKLE_RING = 16;
constexpr float GAS_REACH = 12.0f;
constexpr int32_t SLEEP_FRAMES = 180;
constexpr int32_t SLICK_FRAMES = 1800;
constexpr int32_t AILMENT_SLOW = 0;      // movement halved
constexpr int32_t AILMENT_SLIPPERY = 1;

static float horizontalDistance(const Vector3& a, float x, float z) {
    float dx = a.x - x, dz = a.z - z;
    return sqrtf(dx * dx + dz * dz);
}

// The distance from (x, z) along heading a that stays clear of walls: the
// reach, or the given share of the way to the first wall.
static float clearReach(float x, float z, float a, float reach, float wallShare) {
    float dx = reach * sinf(a), dz = reach * cosf(a);
    float t = 1.0f;
    CollisionHit hit{};
    if (!castMapSegment(x, WALL_PROBE_HEIGHT, z, dx, 0.0f, dz, &t, &hit)) return reach;
    return reach * t * wallShare;
}

// Sixteen sparkles around the point, the sign of a gas, a slick or a warp.
static void sparkleRing(float x, float z) {
    for (int32_t k = 0; k < SPARKLE_RING; k++) {
        float a = static_cast<float>(k) * PI / 4.0f + PI / 4.0f;
        float d = 3.0f + 3.0f * randomUnit();
        float px = x + d * sinf(a), pz = z + d * cosf(a);
        pz += (randomUnit() - 0.5f) * 0.5f;
        px += (randomUnit() - 0.5f) * 0.5f;
        spawnEffectObject(nullptr, px, 0.5f, pz, EFFECT_DUST_PUFF, 0.75f, 1);
    }
}

static void fireArrows(float x, float z) {
    constexpr float DISTANCES[3] = {15.0f, 18.0f, 21.0f};
    for (float d : DISTANCES) {
        float a = 2.0f * PI * randomUnit();
        spawnTrapAttack(TRAP_ARROW, x + d * sinf(a), 0.0f, z + d * cosf(a), a + PI);
    }
}

static void dropStones(float x, float z, float baseHeight) {
    for (int32_t i = 0; i < 20; i += 2) {
        float a = 2.0f * PI * randomUnit();
        float d = 2.0f + 6.0f * randomUnit();
        float h = baseHeight + static_cast<float>(i) + 4.0f * randomUnit();
        spawnTrapAttack(TRAP_ROCK, x + d * sinf(a), h, z + d * cosf(a), 0.0f);
    }
}

// One slime per quarter, as far out as the walls allow but never on top of
// the character; a quarter with no such spot stays empty.
static void releaseSlimes(float x, float z) {
    constexpr int32_t TRIES = 10;
    const Vector3& c = gParty.positions[0];
    for (int32_t q = 0; q < 4; q++) {
        float a = PI / 4.0f + static_cast<float>(q) * PI / 2.0f;
        for (int32_t t = 0; t < TRIES; t++, a += PI / 4.0f) {
            float d = clearReach(x, z, a, 9.0f, 0.8f);
            float px = x + d * sinf(a), pz = z + d * cosf(a);
            if (horizontalDistance(c, px, pz) < 3.0f) continue;
            spawnEnemy(px, 0.0f, pz, KIND_SLIME_BLUE);
            break;
        }
    }
}

// Eight slimes on a ring that circle the trap point.
static void releaseOrbitingSlimes(float x, float z) {
    for (int32_t k = 0; k < 8; k++) {
        float a = static_cast<float>(k) * 2.0f * PI / 8.0f;
        Enemy* e = spawnEnemy(x + 10.0f * sinf(a), 0.0f, z + 10.0f * cosf(a), KIND_SLIME_BLUE);
        if (!e) continue;
        e->trapSpawned = 1;
        e->orbitSlot = k;
        e->orbitCentre = Vector3{x, 0.0f, z};
    }
}

static void sleepGas(float x, float z) {
    sparkleRing(x, z);
    if (horizontalDistance(gParty.positions[0], x, z) <= GAS_REACH) afflictLeader(AILMENT_SLOW, SLEEP_FRAMES);
    for (Enemy& e : gEnemies) {
        bool standing = e.state == ENEMY_ALIVE || (e.state == ENEMY_DYING && e.kicked);
        if (!standing || e.dormancy != ENEMY_AWAKE || e.busy) continue;
        if (horizontalDistance(e.position, x, z) <= GAS_REACH) e.paralysis = SLEEP_FRAMES;
    }
}

// A red bomb already beaten, so that it goes off like one kicked away.
static void dropBomb(float x, float z) {
    float a = PI / 4.0f;
    float d = clearReach(x, z, a, 9.0f, 1.0f);
    Enemy* e = spawnEnemy(x + d * sinf(a), 0.5f, z + d * cosf(a), KIND_BOMB_RED);
    if (!e) return;
    e->state = ENEMY_DYING;
    e->hp = 0.0f;
    e->kicked = 1;
    e->trapSpawned = 2;
    setMotion(e->motion, MOTION_BOMB_LIT);
}

int32_t triggerTrap(float x, float z, int32_t kind) {
    if (storyFlag(FLAG_NO_ENEMIES) || tryItemEffect2508()) return 0;
    switch (kind) {
    case 1: fireArrows(x, z); break;
    case 2: dropStones(x, z, 15.0f); break;
    case 3: dropStones(x, z, 11.0f); break;
    case 4: releaseSlimes(x, z); break;
    case 5: releaseOrbitingSlimes(x, z); break;
    case 6: sleepGas(x, z); break;
    case 8:
        sparkleRing(x, z);
        afflictLeader(AILMENT_SLIPPERY, SLICK_FRAMES);
        break;
    case 9: dropBomb(x, z); break;
    case 10:
        sparkleRing(x, z);
        startWarp();
        break;
    default: break;
    }
    return 1;
}

// Rerado warns of a trap chest she stands near.
static void senseTrapChests() {
    if (gChosenAdventurer != RERADO) return;
    const Vector3& c = gParty.positions[0];
    for (const FloorObject& o : gFloorObjects) {
        if (o.kind != FLOOR_OBJECT_TRAP_CHEST || o.state == FLOOR_OBJECT_HIDDEN) continue;
        if (horizontalDistance(c, o.position.x, o.position.z) >= TRAP_CHEST_SENSE) continue;
        warnOfTrapChest();
    }
}

void checkTrapProximity() {
    // The floor plan is laid on every stage; only a dungeon floor's traps
    // are live (the heroine walks her shop over the same cells).
    if (!isDungeonStage(gCurrentStage)) return;
    senseTrapChests();
    const Vector3& c = gParty.positions[0];
    for (TrapEntry& trap : gFloorPlan.trapList) {
        if (trap.kind == 0) continue;
        if (!trap.armed && !isFloorConditionActive(CONDITION_TRAPS_ARMED)) continue;
        if (horizontalDistance(c, trap.position.x, trap.position.z) > TRAP_REACH) continue;
        if (triggerTrap(trap.position.x, trap.position.z, trap.kind)) {
            holdLeaderHits(TRAP_HIT_COOLDOWN);
            playVoice(TRAP_VOICE);
        }
        trap.kind = 0;   // a trap springs once; a blocked one is spent as well
    }
}
