// tests/harness/fight_driver.h: a player who fights a dungeon floor by the
// pad, shared by the whole-game fight tests. A run is begun the way the game
// begins one (beginExpedition, then the stage change into the floor) on a
// saved game (tests/harness/saved_game.h); the player then steers the
// adventurer with the pad from room to room to the nearest living enemy and
// swings when it is close, until no enemy of the floor is left or the run
// ends in defeat. The way through the floor is a lattice of points 2 apart
// over its rooms, each far enough from the walls and the floor's objects for
// her to stand on, joined where the floor between two neighbours is open;
// it is built once the floor has started and searched each tick from where
// she stands. Nothing here draws a random number, so a run repeats.
#pragma once
#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/save_file.h"
#include "tests/harness/harness.h"

struct Enemy;

// The player's habits, for the tests that steer her their own way.
constexpr float FIGHT_SWING_REACH = 2.5f;      // she swings at an enemy this near
constexpr int32_t FIGHT_STUCK_TICKS = 90;      // she has moved less than 1 in this long
constexpr int32_t FIGHT_UNSTICK_TICKS = 20;    // then walks a while in a direction of her own

// The run to begin: the saved game's seed and its change (null for none),
// the adventurer sent, and the dungeon and 0-based floor entered; the boot's
// options where the run is drawn (null: the seed's alone).
struct FightStart {
    uint32_t seed = 0;
    int32_t adventurer = 0;
    int32_t dungeon = 0;
    int32_t floor = 0;
    void (*change)(GameState& game) = nullptr;
    const HarnessOptions* options = nullptr;
};

// Boots the saved game, begins the run on the floor through its stage, waits
// through the floor's countdown (answering "Equip items in bag?") until she
// is free to move, and builds the way through the floor. False, with the
// reason on stderr, when the game or the floor did not come up.
bool startFightFloor(const FightStart& start);

// Builds the way through the floor the game has started some other way (by
// the pad, as the screen tour goes out), as startFightFloor does.
void mapFightFloor();

// Enemy records in the state.
int32_t countEnemies(int32_t state);
// The grid cell holds a room.
bool roomAt(int32_t col, int32_t row);
// Nothing of the floor's map between (x, z) and (x + dx, z + dz) at her
// waist, looked for both ways.
bool segmentOpen(float x, float z, float dx, float dz);
// The pad direction that turns her nearest toward (x, z).
uint16_t padToward(float x, float z);
// The living enemy fewest steps away (of those isTarget takes, when
// given), and in aim the point she heads for on her way to it; null when
// none is alive.
const Enemy* chooseTarget(Vector3& aim, bool (*isTarget)(const Enemy& e) = nullptr);
// The point she heads for on her way to goal.
Vector3 aimAt(const Vector3& goal);

struct FightResult {
    int32_t enemies = 0;       // alive when she was first free
    int32_t beaten = 0;        // enemies that began to die (a respawned one counts again)
    int32_t ticks = 0;         // of the fight, from her first free tick
    int32_t updates = 0;       // of the whole run (gUpdateCount)
    float hpAtStart = 0.0f;
    float hp = 0.0f;
    float damageTaken = 0.0f;  // the HP lost, tick by tick (a level-up refills it)
    bool cleared = false;
    bool defeated = false;
    uint64_t checksum = 0;     // the whole state's, at the end
};

// How a floor is fought where not every enemy is to be fought: a boss with
// parts no blow can hurt, figures that only stand by, a boss hit only at
// some points of its body.
struct FightPlan {
    int32_t tickLimit = 0;
    float swingReach = FIGHT_SWING_REACH;      // she swings at a target this near
    bool (*isTarget)(const Enemy& e) = nullptr;   // null: every living enemy
    bool (*done)() = nullptr;                  // null: no enemy alive or dying
    void (*afterTick)() = nullptr;             // looks at the game after each tick
    // The point of the target she goes for and measures her reach to; null:
    // its position.
    Vector3 (*strikePoint)(const Enemy& e) = nullptr;
};

// The Amber Garden's last floor, where the archer's duel wants her: while
// the archer fires from cover, up to her (the first bout) or to the block
// she hides in (a player who watched her go in), a blow at it when near;
// once she is found, on to the next room of the garden, where the next bout
// waits. None on any other floor, or in the last bout, fought in the open.
constexpr float ARCHER_GARDEN_BASES[3] = {-25.0f, 25.25f, 75.5f};   // each room's base z
struct StagedGoal {
    bool any = false;
    Vector3 at{};
    float reach = 0.0f;   // near enough from here
    bool swing = false;   // and a blow at it then
};
StagedGoal archerDuelGoal();

// The deepest dungeon's last floor, where its staging wants her: up the
// corridor to the crystal until the armgolem has come, then at its body
// (the only part whose fall ends the fight) with a blow from its reach,
// standing by while it pays for a sixth; after its fall, still through the
// finale. None on any other floor.
StagedGoal finalFloorGoal();

// Fights the started floor by the pad for at most tickLimit ticks. A beaten
// enemy may come back later (a respawn waits while she is far); the floor
// counts as cleared once none is alive or dying. The magic circle's
// question is answered no, to stay and fight. While the floor holds her
// (a boss's entrance, a scene) the pad rests. The run is left going.
FightResult fightFloor(const FightPlan& plan);
inline FightResult fightFloor(int32_t tickLimit, void (*afterTick)() = nullptr) {
    FightPlan plan;
    plan.tickLimit = tickLimit;
    plan.afterTick = afterTick;
    return fightFloor(plan);
}

// The fight whose checksums are recorded in tests/game/recorded_fight.checksum
// and checked under every compiler (the suite's g++ build, CI's clang one):
// the first adventurer on the Hall of Trials' first floor from seed 16,
// fought to its end. Beside the state's checksum, one of the effect objects
// alive after each tick (where they start and how they fly: drawing only,
// so the state's checksum does not see them). An empty result when the
// floor did not come up; the run is left going.
constexpr uint32_t RECORDED_FIGHT_SEED = 16;
constexpr int32_t RECORDED_FIGHT_TICK_LIMIT = 20000;
struct RecordedFight {
    FightResult fight;
    uint64_t effects = 0;
};
RecordedFight fightRecordedFloor();
// "checksum <hex>\neffects <hex>\n", as the record holds them.
std::string formatRecordedFight(const RecordedFight& run);
