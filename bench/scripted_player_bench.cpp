// A week of a new game played by the harness's scripted player
// (tests/harness/scripted_player.h), headless on the recording device: the
// first day's story, the shop's phases at the counter, the market trips, a
// noon in the dungeon and the first payment. The boot is not timed; the
// week is, whole. Reported as ticks a second, and the share of the 1/60 s
// tick budget a tick takes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/harness/harness.h"
#include "tests/harness/scripted_player.h"

using BenchClock = std::chrono::steady_clock;
constexpr double TICK_BUDGET_SECONDS = 1.0 / 60.0;
constexpr int32_t FIRST_PAYMENT_DATE = 7;
constexpr int32_t EXPEDITION_FLOORS = 2;

static void BM_ScriptedPlayerWeek(benchmark::State& state) {
    double seconds = 0.0;
    int64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HarnessOptions boot;
        boot.seed = 20240611;
        if (harnessBoot(boot) != STARTUP_OK) {
            state.ResumeTiming();
            state.SkipWithError("the game did not boot");
            break;
        }
        ScriptedPlayerOptions options;
        options.lastDate = FIRST_PAYMENT_DATE;
        options.expeditionFloors = EXPEDITION_FLOORS;
        state.ResumeTiming();
        BenchClock::time_point start = BenchClock::now();
        ScriptedPlayerRun run = playScriptedGame(options);
        seconds += std::chrono::duration<double>(BenchClock::now() - start).count();
        ticks += run.ticks;
        state.PauseTiming();
        harnessShutdown();
        state.ResumeTiming();
        if (run.failure[0]) {
            state.SkipWithError(run.failure);
            break;
        }
        benchmark::DoNotOptimize(run.checksum);
    }
    if (ticks == 0 || seconds <= 0.0) return;
    state.counters["ticks/week"] = benchmark::Counter(static_cast<double>(ticks) / state.iterations());
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks) / seconds);
    state.counters["budget"] = benchmark::Counter(seconds / static_cast<double>(ticks) / TICK_BUDGET_SECONDS);
}
BENCHMARK(BM_ScriptedPlayerWeek)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
