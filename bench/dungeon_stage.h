// bench/dungeon_stage.h: the set-up the enemy benchmarks share: the game
// booted headless, a new game begun from the title, and the first dungeon
// stage loaded over it (untimed).
#pragma once
#include "dungeon/dungeon_state.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/stage_index.h"
#include "tests/harness/harness.h"

// True once the first dungeon stage is the field's scene; false with the
// harness shut down when it did not load.
inline bool bootOnFirstDungeonStage() {
    harnessBoot(HarnessOptions{});
    const InputScriptStep START[] = {{0, 0}, {10, BUTTON_CONFIRM}, {12, 0}};
    harnessRunTicks(160, START, 3);
    int32_t stage = -1;
    for (int32_t s = 0; s < gStageCount; ++s)
        if (gStages[s].stageCode == 5) stage = s;
    gRun.dungeonIndex = 0;
    requestStageChange(stage, 0, 0, 0);
    harnessRunTicks(20);
    if (gGameMode != GAME_MODE_FIELD || isSceneLoading() || gStageIndex != stage) {
        harnessShutdown();
        return false;
    }
    return true;
}
