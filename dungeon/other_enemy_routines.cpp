// dungeon/other_enemy_routines.cpp: the behaviour routines and damage hooks
// of the kinds whose behaviours are still to come. Each stands in with the
// least its caller needs: the enemy stands where it is (the dispatch still
// makes it fall) and a hit changes nothing beyond its HP.
#include "dungeon/enemy_behaviours.h"

// A trap's minions circling their trap.
void thinkOrbitingMinion(Enemy&) {}
// The mushrooms that burrow (variant 1).
void thinkMushroomVariant1(Enemy&) {}
// The mushrooms that scatter spores (variant 2).
void thinkMushroomVariant2(Enemy&) {}
// The ordinary bats.
void thinkBat(Enemy&) {}
// The bees.
void thinkBee(Enemy&) {}
// The pumpkin, variant 0.
void thinkPumpkin(Enemy&) {}
// The pumpkin, variant 1.
void thinkPumpkinVariant1(Enemy&) {}
// The pumpkin, variants 2 and up.
void thinkPumpkinVariant2(Enemy&) {}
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
// The story's event creature (kind 29).
void thinkEventCreature(Enemy&) {}
// The wren.
void thinkWren(Enemy&) {}
// The salamander.
void thinkSalamander(Enemy&) {}
// The gold and silver golems.
void thinkStoneGolem(Enemy&) {}
// The bombs.
void thinkBomb(Enemy&) {}
// The alma boss.
void thinkAlma(Enemy&) {}
// The hydra and the father.
void thinkHydra(Enemy&) {}
// The king knight boss.
void thinkKingKnight(Enemy&) {}
// The ghosts, variant 0.
void thinkGhost(Enemy&) {}
// The ghosts' other variants.
void thinkGhostVariant(Enemy&) {}
// The king bat boss.
void thinkKingBat(Enemy&) {}
// The king pumpkin boss.
void thinkKingPumpkin(Enemy&) {}
// The golem bosses.
void thinkGolem(Enemy&) {}
// The caterpillar boss.
void thinkCaterpillar(Enemy&) {}
// The crabs.
void thinkCrab(Enemy&) {}
// The jellyfish.
void thinkJellyfish(Enemy&) {}
// The devil hand.
void thinkDevilHand(Enemy&) {}
// The armgolem and its core.
void thinkArmgolem(Enemy&) {}
// The armgolem's hands.
void thinkArmgolemHand(Enemy&) {}
// The alma held by the fixed floor's script.
void holdEnemyA(Enemy&) {}
// The wren held by the fixed floor's script.
void holdEnemyB(Enemy&) {}
// The primeval body held by its floor's script.
void holdEnemyFlagged(Enemy&) {}

// The rerado's damage hook.
void onReradoDamaged(Enemy&) {}
// The alma's damage hook.
void onAlmaDamaged(Enemy&) {}
// The armgolem's damage hook.
void onArmgolemDamaged(Enemy&) {}
