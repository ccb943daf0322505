// The busiest tick of the summoning kings' and the mice's fights: on the
// sample's first dungeon stage, every king of dungeon 4 (the largest caps)
// and the three mice at once, each with its summons called up to its cap
// and kept alive (their HP kept high), the mice's crops grown and the
// shots of their fans and bites in the air. One tick of the enemies and
// their attacks per iteration, with the pool's living enemies and the live
// attacks as counters.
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

namespace {

constexpr int32_t KING_SLIME = 23, MOUSE_PANEL = 24, KING_KNIGHT = 49, KING_BAT = 54, KING_PUMPKIN = 55,
                  MOUSE_BRAVE = 59, MOUSE_TUNNY = 60;

// Keeps every record alive and awake; the mice spin (their fans) in turn.
void keepTheFightGoing(int32_t tick) {
    for (Enemy& e : gEnemies) {
        if (e.state != ENEMY_ALIVE) continue;
        e.neverDormant = 1;
        if (e.hp < 1.0e5f) e.hp = e.maxHp = e.shownHp = 1.0e6f;
        bool mouse = e.kind == MOUSE_PANEL || e.kind == MOUSE_BRAVE || e.kind == MOUSE_TUNNY;
        if (mouse && aiState(e) == 0 && tick % 70 == 0) {
            aiState(e) = 3;
            aiFrames(e) = 0;
        }
    }
}

}  // namespace

static void BM_BossSummonsBusiestTick(benchmark::State& state) {
    if (!bootOnFirstDungeonStage()) {
        state.SkipWithError("the dungeon stage did not load");
        return;
    }
    resetEnemies();
    seedRandom(7);
    gRun.dungeonIndex = 4;
    const Vector3 start = gFloorPlan.floorStartPos;
    const int32_t BOSSES[] = {KING_SLIME, KING_BAT, KING_PUMPKIN, KING_KNIGHT, MOUSE_PANEL, MOUSE_BRAVE, MOUSE_TUNNY};
    int32_t i = 0;
    for (int32_t kind : BOSSES) {
        float a = (float)i++ * 0.9f;
        Enemy* e = spawnEnemy(start.x + 6.0f * sinf(a), start.y, start.z + 6.0f * cosf(a), kind);
        if (e) aiState(*e) = 0;
    }
    gParty.positions[0] = start;
    // The summons come: the kings' waves and guards, the crops.
    for (int32_t t = 0; t < 1200; ++t) {
        keepTheFightGoing(t);
        updateEnemies();
        updateAttackObjects();
    }
    int32_t tick = 0;
    for (auto _ : state) {
        keepTheFightGoing(tick++);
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
BENCHMARK(BM_BossSummonsBusiestTick)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
