// dungeon/final_floor.h: the last floor of the deepest dungeon (floor index
// 99 of dungeon 4): the corridor walk, the coin stream into the crystal, the
// boss's entrance and fight, and the staged ending that returns the run to
// town as cleared. The words are gFinalFloor (dungeon/dungeon_state.h) and
// gFloorScript's state and timer. spinFinalFloorBlock is in dungeon/dungeon.h.
#pragma once

#include "dungeon/dungeon.h"

// The floor's set-up, instead of the generic one; run by the dungeon-4
// fixed-floor set-up (on the loader thread, with the floor start).
void setupFinalFloor();
// One frame of the floor, from the dungeon-4 frame script (main thread),
// which then adds 1 to the script's timer.
void updateFinalFloor();
