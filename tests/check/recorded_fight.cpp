// tollivand-fight: the recorded fight (tests/harness/fight_driver.h,
// fightRecordedFloor) run headless, printing its checksums as they are
// recorded in tests/game/recorded_fight.checksum. The suite checks the
// record under g++; CI runs this program from its clang build and compares,
// so a run repeats to the same checksums under both compilers. Exit 2 when
// the floor did not come up.
#include <cstdio>
#include <string>

#include "tests/harness/fight_driver.h"
#include "tests/harness/harness.h"

int main() {
    RecordedFight run = fightRecordedFloor();
    harnessShutdown();
    if (run.fight.enemies == 0) {
        fprintf(stderr, "tollivand-fight: the recorded floor did not come up\n");
        return 2;
    }
    fputs(formatRecordedFight(run).c_str(), stdout);
    return 0;
}
