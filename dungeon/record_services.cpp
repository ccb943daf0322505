// dungeon/record_services.cpp: the services through which other folders
// change the dungeon's records (the run, the banner, the mini-map's marks,
// the placed blocks, the number popups, the pickups, the breakable objects
// and the enemies), each the lines it replaced.
#include "dungeon/dungeon.h"

void startHitStop(int32_t frames) { gRun.hitStopTimer = frames; }

void showLastHit(int32_t enemy, int32_t frames) {
    gRun.lastHitValue = enemy;
    gRun.lastHitTimer = frames;
}

void endRun(int32_t how) { gRun.runEndState = how; }

void armGatePrompt() { gRun.gatePrompt = 1; }

void takeTrailDue() { gRun.trailDue = 0; }

void clearRunEnd() {
    gRun.runEndState = 0;
    gRun.runEndTimer = 0;
}

void countRunEndFrame(int32_t last) {
    if (gRun.runEndTimer < last) gRun.runEndTimer++;
}

void startConditionBanner() { gConditionBanner.counter = 1; }

int32_t advanceConditionBanner() { return ++gConditionBanner.counter; }

void closeConditionTicker() {
    gConditionBanner.counter = 0;
    gConditionBanner.tickerDone = 1;
}

void markMapCellVisited(int32_t row, int32_t column) { gFloorGrid.mapGrid[row][column].flags = 1; }

void markLayoutCellSeen(int32_t cell) { gLayoutCells.floorCellSeen[cell] = 1; }

void placeShopBlockModels(int32_t rugModel, const int32_t* tableModels) {
    for (int32_t i = 1; i < PLACED_GROUP_A_MAX; ++i) gPlacedBlocks.blockId[i] = rugModel;
    for (int32_t i = 0; i < PLACED_GROUP_B_MAX; ++i) gPlacedBlocks.blockId[PLACED_GROUP_B_FIRST + i] = tableModels[i];
}

void clearNumberPopups() {
    for (NumberPopup& popup : gNumberPopups) popup.timer = 0;
}

void freePickupAt(int32_t pickup) { freePickup(gPickups[pickup]); }

void clearPickups() {
    for (Pickup& p : gPickups) freePickup(p);
}

void strikeBreakableObject(int32_t object) {
    gBreakableObjects.flashTimer[object] = 30;
    gBreakableObjects.hitsLeft[object]--;
}

void countDownBreakableFlash(int32_t object) {
    if (gBreakableObjects.flashTimer[object] > 0) --gBreakableObjects.flashTimer[object];
}

void pullEnemy(int32_t enemy, Vector3 by) { gEnemies[enemy].velocity = vec3Add(gEnemies[enemy].velocity, by); }

void paralyseEnemy(int32_t enemy, int32_t ticks) { gEnemies[enemy].paralysis = ticks; }

void setEnemyBehaviourState(int32_t enemy, int32_t state) { aiState(gEnemies[enemy]) = state; }
