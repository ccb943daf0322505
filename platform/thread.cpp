/*
 * Starts and joins a single worker thread per WorkerThread, records which thread counts as main,
 * and spreads the indexes of a job over this thread and short-lived helpers.
 */
#include "platform/thread.h"

#include <algorithm>
#include <atomic>
#include <system_error>

static std::thread::id sMainThread = std::this_thread::get_id();

int32_t gThreadStartRefusals;

bool threadStart(WorkerThread& worker, void (*fn)(void*), void* arg) {
    // A still-joinable std::thread must not be overwritten, so any earlier worker is waited for
    // first.
    threadJoin(worker);
    if (gThreadStartRefusals > 0) {
        --gThreadStartRefusals;
        return false;
    }
    try {
        worker.thread = std::thread(fn, arg);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void threadJoin(WorkerThread& worker) {
    if (worker.thread.joinable()) worker.thread.join();
}

void threadMarkMain() { sMainThread = std::this_thread::get_id(); }
bool threadIsMain() { return std::this_thread::get_id() == sMainThread; }

constexpr int32_t PARALLEL_THREADS_MAX = 16;

void parallelFor(int32_t count, int32_t maxThreads, void (*fn)(void*, int32_t), void* context) {
    if (count <= 0) return;
    std::atomic<int32_t> next{0};
    auto work = [&] {
        // The shared atomic counter hands out each index exactly once across all threads.
        for (int32_t i = next++; i < count; i = next++) fn(context, i);
    };
    int32_t cores = (int32_t)std::thread::hardware_concurrency();
    // Example: maxThreads 8, 4 cores, count 10 gives 3 helpers; a core count of 0 gives none.
    int32_t helpers = std::min({maxThreads, cores, PARALLEL_THREADS_MAX, count}) - 1;
    std::thread threads[PARALLEL_THREADS_MAX];
    int32_t started = 0;
    for (; started < helpers; ++started) {
        try {
            threads[started] = std::thread(work);
        } catch (const std::system_error&) {
            break;   // this thread does the rest
        }
    }
    work();
    for (int32_t t = 0; t < started; ++t) threads[t].join();
}
