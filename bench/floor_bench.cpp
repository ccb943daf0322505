// Dungeon floors: the generator alone on a few grid sizes, and a whole floor
// start (the generator, the party, the decorations, gates and chests over
// the sample's collision blocks) on a booted game standing on a dungeon
// stage. Both run on the calling thread, as the loader thread runs them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/random.h"
#include "engine/stage_index.h"
#include "bench/dungeon_stage.h"
#include "tests/harness/harness.h"

// dungeon, floor: 5 x 5 (dungeon 0), 7 x 5 (dungeon 1), 7 or 9 square (dungeon 4).
static void BM_GenerateFloor(benchmark::State& state) {
    StageRecord stage;
    stage.maptype = 1;
    StageRecord* previous = gCurrentStage;
    gCurrentStage = &stage;
    gRun.dungeonIndex = (int32_t)state.range(0);
    gFloorIndex = (int32_t)state.range(1);
    seedRandom(1);
    for (auto _ : state) {
        generateFloor();
        benchmark::DoNotOptimize(gFloorGrid.mapGrid);
    }
    gCurrentStage = previous;
}
BENCHMARK(BM_GenerateFloor)->Args({0, 3})->Args({1, 12})->Args({4, 60});

static void BM_StartFloor(benchmark::State& state) {
    harnessBoot(HarnessOptions{});
    const InputScriptStep START[] = {{0, 0}, {10, BUTTON_CONFIRM}, {12, 0}};
    harnessRunTicks(160, START, 3);
    int32_t stage = -1;
    for (int32_t s = 0; s < gStageCount; ++s)
        if (gStages[s].stageCode == 11) stage = s;
    gRun.dungeonIndex = 4;
    requestStageChange(stage, 0, 0, 41);
    harnessRunTicks(20);
    if (gGameMode != GAME_MODE_FIELD || isSceneLoading() || gStageIndex != stage) {
        state.SkipWithError("the dungeon stage did not load");
        harnessShutdown();
        return;
    }
    for (auto _ : state) {
        startFloor();
        benchmark::DoNotOptimize(gFloorStart.floorTimeLimit);
    }
    harnessShutdown();
}
BENCHMARK(BM_StartFloor)->Unit(benchmark::kMicrosecond);

// One tick of a full enemy pool thinking on a real floor (the sample's
// first dungeon stage, its collision blocks under them): 128 enemies around
// the party, all awake, with the attacks they start flying and resolving.
// Argument 0: walking kinds of the first floors; 1: those mixed with the
// flyers, the bouncing and spinning pumpkins, a burrowing mushroom, ghosts
// and a golem turret. Their HP is kept high so the pool stays full while it
// is measured.
static void BM_EnemiesThinkOnAFloor(benchmark::State& state) {
    if (!bootOnFirstDungeonStage()) {
        state.SkipWithError("the dungeon stage did not load");
        return;
    }
    resetEnemies();
    seedRandom(7);
    const Vector3 start = gFloorPlan.floorStartPos;
    struct KindVariant {
        int32_t kind, variant;
    };
    static const KindVariant WALKING[12] = {{0, 0},  {1, 0},  {2, 0},  {4, 0},  {13, 0}, {16, 0},
                                            {17, 0}, {19, 0}, {22, 0}, {31, 0}, {44, 0}, {46, 0}};
    static const KindVariant MIXED[12] = {{0, 0},  {6, 0},  {7, 0},  {10, 0}, {13, 1}, {15, 0},
                                          {15, 1}, {15, 2}, {37, 0}, {52, 0}, {53, 1}, {35, 0}};
    const KindVariant* kinds = state.range(0) == 0 ? WALKING : MIXED;
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; i++) {
        float a = (float)i * 0.37f, r = 3.0f + (float)(i % 12);
        Enemy* e = spawnEnemy(start.x + r * sinf(a), start.y, start.z + r * cosf(a), kinds[i % 12].kind);
        if (!e) break;
        e->variant = kinds[i % 12].variant;
        e->hp = e->maxHp = e->shownHp = 1.0e6f;
        e->neverDormant = 1;
    }
    gParty.positions[0] = start;
    for (auto _ : state) {
        updateEnemies();
        updateAttackObjects();
        benchmark::DoNotOptimize(gEnemies[0].position);
    }
    int32_t alive = 0, attacks = 0;
    for (const Enemy& e : gEnemies) alive += e.state == ENEMY_ALIVE;
    for (const AttackObject& o : gAttackObjects) attacks += o.kind != 0;
    state.counters["alive"] = alive;
    state.counters["attacks"] = attacks;
    harnessShutdown();
}
BENCHMARK(BM_EnemiesThinkOnAFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
