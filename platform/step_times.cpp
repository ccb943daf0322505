#include "platform/step_times.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/thread.h"

namespace {

struct StepTimes {
    std::chrono::steady_clock::time_point origin;
    bool on;
};
// Set while the program's statics are made, so the marks count the
// loading of the libraries after it but not before.
const StepTimes STEP_TIMES = {std::chrono::steady_clock::now(), getenv("TOLLI_STEP_TIMES") != nullptr};

}  // namespace

void stepTimeMark(const char* name) {
    if (!STEP_TIMES.on) return;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - STEP_TIMES.origin).count();
    fprintf(stderr, "step-time %s %s %.2f\n", threadIsMain() ? "main" : "worker", name, ms);
}
