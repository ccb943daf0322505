// dungeon/record_services.cpp: the services through which other folders
// change the dungeon's records (the run, the banner, the mini-map's marks,
// the placed blocks, the number popups, the pickups, the breakable objects,
// the enemies and the floor objects), each the lines it replaced.
#include "dungeon/dungeon.h"

#include "adventurers/adventurers.h"
#include "dungeon/enemies.h"
#include "engine/skin_models.h"
#include "field/field.h"

// Overwrites any hit stop still running rather than adding to it.
void startHitStop(int32_t frames) { gRun.hitStopTimer = frames; }

// Keeps the value passed as enemy in lastHitValue and restarts its timer; a newer call replaces
// the older one.
void showLastHit(int32_t enemy, int32_t frames) {
    gRun.lastHitValue = enemy;
    gRun.lastHitTimer = frames;
}

// Leaves runEndTimer as it stands; only clearRunEnd zeroes both.
void endRun(int32_t how) { gRun.runEndState = how; }

void armGatePrompt() { gRun.gatePrompt = 1; }

void takeTrailDue() { gRun.trailDue = 0; }

void clearRunEnd() {
    gRun.runEndState = 0;
    gRun.runEndTimer = 0;
}

// Adds one per call until the timer equals last, then holds; with last 60 it stops at 60 however
// many more frames are counted.
void countRunEndFrame(int32_t last) {
    if (gRun.runEndTimer < last) gRun.runEndTimer++;
}

// The first advanceConditionBanner after this returns 2, since it increments before returning.
void startConditionBanner() { gConditionBanner.counter = 1; }

int32_t advanceConditionBanner() { return ++gConditionBanner.counter; }

void closeConditionTicker() {
    gConditionBanner.counter = 0;
    gConditionBanner.tickerDone = 1;
}

// Row and column index the grid directly; the caller keeps them in range.
void markMapCellVisited(int32_t row, int32_t column) { gFloorGrid.mapGrid[row][column].flags = 1; }

void markLayoutCellSeen(int32_t cell) { gLayoutCells.floorCellSeen[cell] = 1; }

// Group A gets the rug model from index 1, leaving index 0 as it was; tableModels must hold
// PLACED_GROUP_B_MAX ids.
void placeShopBlockModels(int32_t rugModel, const int32_t* tableModels) {
    for (int32_t i = 1; i < PLACED_GROUP_A_MAX; ++i) gPlacedBlocks.blockId[i] = rugModel;
    for (int32_t i = 0; i < PLACED_GROUP_B_MAX; ++i) gPlacedBlocks.blockId[PLACED_GROUP_B_FIRST + i] = tableModels[i];
}

// A zero timer marks a popup free: startPopup reuses any whose timer is not above zero.
void clearNumberPopups() {
    for (NumberPopup& popup : gNumberPopups) popup.timer = 0;
}

// freePickup ignores a slot already free and never takes the counts below zero, so a second free
// of one slot changes nothing.
void freePickupAt(int32_t pickup) { freePickup(gPickups[pickup]); }

void clearPickups() {
    for (Pickup& p : gPickups) freePickup(p);
}

// The 30-frame flash runs down through countDownBreakableFlash; each strike takes one from
// hitsLeft.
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

// hitSerials is a ring: once ENEMY_HIT_SERIALS serials are stored, each new one overwrites the
// oldest.
void markEnemyHitBy(int32_t enemy, int32_t serial) {
    Enemy& e = gEnemies[enemy];
    e.hitSerials[e.hitSerialNext] = serial;
    e.hitSerialNext = (e.hitSerialNext + 1) % ENEMY_HIT_SERIALS;
}

void stunEnemy(int32_t enemy, int32_t frames) { gEnemies[enemy].hitStun = frames; }

// State 6 is the crab's knocked-over state; with the step and its reused frame counter zeroed, the
// next think clamps the counter to 30 and launches the throw.
void flipCrab(int32_t enemy) {
    Enemy& e = gEnemies[enemy];
    aiState(e) = 6;
    aiFrames(e) = crabTurnedOver(e) = crabWalkDirection(e) = 0;
}

void raiseEnemyGuard(int32_t enemy) {
    Enemy& e = gEnemies[enemy];
    setMotion(e.motion, MOTION_KNIGHT_GUARD);
    aiFrames(e) = 0;
    aiState(e) = 4;
}

void flinchEnemy(int32_t enemy, int32_t frames) { gEnemies[enemy].flinchTimer = frames; }

void flashEnemyWhite(int32_t enemy, int32_t frames) { gEnemies[enemy].motion.whiteFlash = frames; }

void startEnemySplit(int32_t enemy) { gEnemies[enemy].motion.splitTimer = 1; }

void holdEnemyKill(int32_t enemy, int32_t frames) { gEnemies[enemy].killDelay = frames; }

// hitStun is read here: a positive one stops the enemy dead in its stand motion, otherwise it
// takes the defeated motion and this velocity. A guardMode of 2 halves the flinch already set, and
// only enemies not placed by a trap restart their behaviour.
void knockEnemyBack(int32_t enemy, Vector3 velocity) {
    Enemy& e = gEnemies[enemy];
    if (e.guardMode == 2) e.flinchTimer /= 2;
    if (e.trapSpawned == 0) restartBehaviour(e);
    if (e.hitStun > 0) {
        e.velocity = {0.0f, 0.0f, 0.0f};
        setMotion(e.motion, MOTION_STAND);
    } else {
        setMotion(e.motion, MOTION_DEFEATED);
        e.velocity = velocity;
    }
}

void woundEnemy(int32_t enemy, int32_t amount, int32_t flags) { damageEnemy(gEnemies[enemy], amount, flags); }

void playEnemyMotion(int32_t enemy, int32_t motion) { setMotion(gEnemies[enemy].motion, motion); }

void healEnemy(int32_t enemy, int32_t amount, int32_t frames) {
    gEnemies[enemy].healAmount = amount;
    gEnemies[enemy].healTimer = frames;
}

// Clearing the written bits first makes attachPoint fall back to the body for any bone this export
// does not reach.
void exportBonesToEnemy(int32_t enemy) {
    gEnemies[enemy].attachWritten = 0;   // the bones this export writes, for the crystals drawn after it
    setBoneExportTarget(&gEnemies[enemy]);
}

// The point is the translation in elements 12 to 14, with the ground under it kept per bone; a
// null enemy or a bone outside the export range is ignored.
void exportEnemyBone(void* enemy, int32_t bone, const Matrix4& combined) {
    if (!enemy || bone < 0 || bone >= MODEL_EXPORT_BONES) return;
    Enemy& e = *static_cast<Enemy*>(enemy);
    e.attachMatrix[bone] = combined;
    Vector3& at = e.attachPos[bone];
    at = Vector3{combined.m[12], combined.m[13], combined.m[14]};
    findGroundUnder(at.x, at.y, at.z, &e.attachGround[bone]);
    e.attachWritten |= 1 << bone;
}

// The same ring as markEnemyHitBy over FLOOR_OBJECT_RECENT_HITS serials; each hit restarts a
// 5-frame shake.
void markFloorObjectHitBy(int32_t object, int32_t serial) {
    FloorObject& o = gFloorObjects[object];
    o.recentAttacks[o.recentIndex] = serial;
    o.recentIndex = (o.recentIndex + 1) % FLOOR_OBJECT_RECENT_HITS;
    o.shakeFrames = 5;
}

void stopFloorObjectShake(int32_t object) { gFloorObjects[object].shakeFrames = 0; }

void chipFloorObject(int32_t object) { gFloorObjects[object].hitPoints -= 1; }

void openFloorObject(int32_t object) { gFloorObjects[object].state = FLOOR_OBJECT_OPENED; }

void activateFloorObject(int32_t object) { gFloorObjects[object].state = FLOOR_OBJECT_ACTIVE; }

void keepChestShut(int32_t object) { gFloorObjects[object].hitPoints = 1; }

void markFloorObjectBroken(int32_t object) { gFloorObjects[object].wasHit = 1; }
