// dungeon/pickups.h: gems and items lying on a floor (the pool is in
// dungeon/dungeon_state.h).
#pragma once

#include "dungeon/dungeon.h"

// One frame of the pickups' flight and collection.
void updatePickups();
// The plus level of a sprayed item for a draw r: r mod 100 below 50 +0,
// below 70 +1, below 85 +2, below 95 +3, else +4. Pure.
int32_t plusForRoll(int32_t r);

// One item (kind: item id + 7) rising out of a chest at a point into the
// bag, in the first free pickup slot; false when all are taken.
bool dropPickup(const void* owner, float x, float y, float z, int32_t kind);
// sprayDropsWithPlus (dungeon/dungeon.h) with every plus given, or drawn at
// random (plus -1).
void sprayDrops(const void* owner, float x, float y, float z, int32_t kind, int32_t count, float speed,
                int32_t itemFlags, int32_t callerWord, int32_t frozen, int32_t plus);
void sprayDropsRandomPlus(const void* owner, float x, float y, float z, int32_t kind, int32_t count, float speed,
                          int32_t itemFlags, int32_t callerWord);
