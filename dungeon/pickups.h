// dungeon/pickups.h: gems and items lying on a floor (the pool is in
// dungeon/dungeon_state.h).
#pragma once

#include "dungeon/dungeon.h"

// One frame of the pickups' flight and collection.
void updatePickups();
// The plus level of a sprayed item for a draw r: r mod 100 below 50 +0,
// below 70 +1, below 85 +2, below 95 +3, else +4. Pure.
int32_t plusForRoll(int32_t r);
