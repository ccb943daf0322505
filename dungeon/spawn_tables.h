// dungeon/spawn_tables.h: which enemies a dungeon floor holds: the boss
// tests used across the dungeon code and the initial placement of a floor's
// enemies, run by the floor start on the scene loader thread.
#pragma once

#include "dungeon/dungeon.h"

// The initial enemies of a new floor.
void spawnFloorEnemies();
// Scatters the floor range's enemies over the rooms.
void populateFloor();
// 23, 24, 25, 27, 28, 41, 43, 49, 54, 55 and 59..73.
bool isBossKind(int32_t kind);
// The item a kind drops from slot 0..2 on this floor: the floor row's first
// entry of that kind and variant, else of that kind; -1 none.
int32_t getKindDropItem(int32_t kind, int32_t slot, int32_t variant);

// Enemies placed at fixed points of a stage: per stage a list of rows read
// in order, up to a start delay of PLACEMENT_END; PLACEMENT_SKIP rows are
// passed over. Filled in the program, only read.
constexpr int32_t PLACEMENT_STAGES = 20;
constexpr int32_t PLACEMENT_ROWS = 100;
constexpr int32_t PLACEMENT_END = -1;
constexpr int32_t PLACEMENT_SKIP = -2;
struct PlacementEntry {
    int32_t startDelay;   // otherwise the units' freezeTimer
    float x, y, z;
    int32_t kind;
    int32_t count;
    int32_t level;
};
extern PlacementEntry gPlacementTable[PLACEMENT_STAGES][PLACEMENT_ROWS];
// The current stage's placed enemies, on the first call of a floor only;
// called every frame by the enemies' update.
void spawnPlacedEnemies();
