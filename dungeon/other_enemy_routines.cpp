// dungeon/other_enemy_routines.cpp: the behaviour routines and damage hooks
// of the kinds whose behaviours are still to come. Each stands in with the
// least its caller needs: the enemy stands where it is (the dispatch still
// makes it fall) and a hit changes nothing beyond its HP.
#include "dungeon/enemy_behaviours.h"

// The king slime boss.
void thinkKingSlime(Enemy&) {}
// The mouse bosses.
void thinkMouse(Enemy&) {}
// The rerado boss.
void thinkRerado(Enemy&) {}
// The zazuru boss.
void thinkZazuru(Enemy&) {}
// The glyph boss.
void thinkGlyph(Enemy&) {}
// The alma boss.
void thinkAlma(Enemy&) {}
// The king knight boss.
void thinkKingKnight(Enemy&) {}
// The king bat boss.
void thinkKingBat(Enemy&) {}
// The king pumpkin boss.
void thinkKingPumpkin(Enemy&) {}
// The golem bosses.
void thinkGolem(Enemy&) {}
// The armgolem and its core.
void thinkArmgolem(Enemy&) {}
// The armgolem's hands.
void thinkArmgolemHand(Enemy&) {}

// The rerado's damage hook.
void onReradoDamaged(Enemy&) {}
// The alma's damage hook.
void onAlmaDamaged(Enemy&) {}
// The armgolem's damage hook.
void onArmgolemDamaged(Enemy&) {}
