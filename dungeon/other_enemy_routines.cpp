// dungeon/other_enemy_routines.cpp: the behaviour routines and damage hooks
// of the kinds whose behaviours are still to come. Each stands in with the
// least its caller needs: the enemy stands where it is (the dispatch still
// makes it fall) and a hit changes nothing beyond its HP.
#include "dungeon/enemy_behaviours.h"

// The caterpillar boss.
void thinkCaterpillar(Enemy&) {}
// The crabs.
void thinkCrab(Enemy&) {}
// The jellyfish.
void thinkJellyfish(Enemy&) {}
// The devil hand.
void thinkDevilHand(Enemy&) {}
// The alma held by the fixed floor's script.
void holdEnemyA(Enemy&) {}
// The wren held by the fixed floor's script.
void holdEnemyB(Enemy&) {}
// The primeval body held by its floor's script.
void holdEnemyFlagged(Enemy&) {}

