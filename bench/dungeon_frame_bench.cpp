// One drawn frame of a dungeon floor in a fight at its busiest, on the
// headless OpenGL device (Mesa's software renderer): the Hall of Trials'
// first floor reached the way a run reaches it, 128 enemies around the
// heroine, and the attack-object and effect-object pools full of swings,
// beams, shots, sparks, smoke, rings and trails; beside it the same floor
// with its enemies alone. At 640 x 480 and at 1280 x 960; the shop floor's
// frame is in shop_frame_bench.
// Wall time, as Mesa renders on its own threads.
#include <benchmark/benchmark.h>

#include "bench/busiest_floor.h"
#include "tests/harness/harness.h"

// range(2): 1 fills both effect pools too, 0 leaves the 128 enemies alone.
static void BM_DungeonFloorFrame(benchmark::State& state) {
    if (!reachFloor((int32_t)state.range(0), (int32_t)state.range(1))) {
        state.SkipWithError("the floor did not come up");
        harnessShutdown();
        return;
    }
    fillEnemies();
    if (state.range(2)) fillFight();
    for (auto _ : state) {
        renderFrame();
        benchmark::DoNotOptimize(gFrameCounter);
    }
    state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    countFramePasses(state);
    harnessShutdown();
}
BENCHMARK(BM_DungeonFloorFrame)
    ->Args({640, 480, 0})
    ->Args({640, 480, 1})
    ->Args({1280, 960, 0})
    ->Args({1280, 960, 1})
    ->UseRealTime();

BENCHMARK_MAIN();
