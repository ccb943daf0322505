// dungeon/enemies.h: the enemy pool of a dungeon floor (the enemy kinds'
// records and numbers are in the front door): the per-frame update, movement,
// damage and the dying sequences. The floor logic fills and moves them; the
// field drawing reads them. Main thread only.
#pragma once

#include "dungeon/dungeon.h"

// A freed record is passed over for this many of allocEnemy's scans.
constexpr int32_t ENEMY_REUSE_SCANS = 20;

bool isSkinnedKind(int32_t kind);
// The enemy's kind row; an empty row for a kind outside the table.
const EnemyKind& enemyKindOf(const Enemy& e);
// A golem (61 or 64) and its right and left arms at one point, all waiting
// (ai[0] 8) for the floor script; the arms are carried by this golem's own
// record. Returns the golem, or null when the pool had no room for it.
Enemy* spawnGolemGroup(float x, float y, float z, int32_t golemKind);
bool isGolemArm(int32_t kind);   // 62, 63, 65, 66

// Takes amount from the enemy's HP with popups (label flags: bits 1, 2, 4,
// 8), small pickups for a labelled hit and the kinds' damage hooks; kills
// it at an HP below 1 unless a kill delay holds it at 0.
void damageEnemy(Enemy& e, int32_t amount, int32_t flags);
// Movement of one record against the map, the character and its home.
void moveEnemy(Enemy& e);
// One frame of a dying record; frees it at its sequence's end.
void updateDyingEnemy(Enemy& e);
// Boss endings' shared steps.
void stepBossDeathBurst(Enemy& e);
// Another living enemy of the same kind; with none, every living enemy
// turns dying and the result is null.
Enemy* endFightIfLastOfKind(Enemy& e);
void clearBossArena(Enemy& e, int32_t frame);
// The enemies' animation alone, while an event or the pause runs over the field.
void tickEnemyAnimations();
// The motion-range row (start, end, hold) of a 3D kind's motion id; an id
// past the kind's table holds its last row.
struct EnemyMotionRange {
    int32_t start;
    int32_t end;
    int32_t hold;   // 1: held at its last frame; 0: loops
};
EnemyMotionRange enemyMotionRange(int32_t kind, int32_t motion);

// The 20 items of the random drop classes, cheapest first.
constexpr int32_t RANDOM_DROP_COUNT = 20;
extern const int32_t RANDOM_DROP_IDS[RANDOM_DROP_COUNT];

// ---- The behaviours (dungeon/enemy_behaviours.h holds the routines).
// One frame of a living record's behaviour: the routine of its kind and
// variant, then gravity.
void thinkEnemy(Enemy& e);
// The kinds' damage hooks.
void onDuelThiefDamaged(Enemy& e);
void onGlyphDamaged(Enemy& e);
void onAlmaDamaged(Enemy& e);
void onArmgolemDamaged(Enemy& e);

// Takes a free record that has waited out its reuse scans and resets every
// field to its spawn default; null when none is free.
Enemy* allocEnemy();
// The level of a kind on the current floor (dungeon, floor, Boss Rush).
int32_t getFloorEnemyLevel(int32_t kind);
// All four slots' motions at once, cross-faded as setEnemyMotion.
void setEnemyMotion4(Enemy& e, int32_t a, int32_t b, int32_t c, int32_t d);
// Turns yaw toward the controlled character by at most step.
void turnEnemyTowardPlayer(Enemy& e, float step);
