// dungeon/enemy_behaviours.h: the enemies' behaviour routines, one per
// family of kinds, which thinkEnemy (dungeon/enemies.h) picks by kind and
// variant, and the steering steps they share. A routine only steers: it
// writes the record's velocity, heading, motion and behaviour words, starts
// attacks and effects and plays sounds; moveEnemy moves it and thinkEnemy
// applies gravity after it. ai[0] is a routine's state, ai[1] the frames
// spent in it (cleared on every change of state); the hit resolution clears
// ai[0..2] on most hits, so most routines start over from state 0. Main
// thread only.
#pragma once

#include "dungeon/enemies.h"
#include "dungeon/enemy_words.h"

// ---- The steps the routines share. "The player" is the controlled
// character; distances and bearings are horizontal.
const Vector3& playerPosition();
float distanceToPlayer(const Enemy& e);
// atan2(player x - x, player z - z): the heading that faces the player.
float bearingToPlayer(const Enemy& e);
// Exactly on the ground (moveEnemy snaps a landing record onto it).
bool enemyOnGround(const Enemy& e);
// velocity x += a sin yaw, z += a cos yaw.
void accelerateEnemy(Enemy& e, float a);
// No map surface along the segment.
bool segmentFree(float x, float y, float z, float dx, float dy, float dz);
// Turns toward (aimX, aimZ) along one map axis: the larger of the two
// offsets is kept, then up to 20 tries of a random quarter heading, or on a
// coin the kept axis, stopping at the first whose segment of length reach
// at height lift is free; after 20 blocked tries the last heading stays.
void axisPick(Enemy& e, float aimX, float aimZ, float reach, float lift);
// Heads for a random point on a circle of that radius around the player.
void ringAim(Enemy& e, float radius);
// Up to 20 ring aims, stopping at the first whose segment of length reach
// at height lift is free.
void ringAimWithWallTest(Enemy& e, float radius, float reach, float lift);
// Accelerates by a on the frames whose counter c has 1 <= c - start < length.
void walkWindow(Enemy& e, int32_t counter, int32_t start, int32_t length, float a);
// A walk in straight stretches along the map's axes (wait frames standing,
// then walk frames plus a random extra); 1 on the frame it turned to face a
// player lined up along a row or column (within 1.5 of the line, farther
// than 2 and nearer than lineUpRange), which counts only from lineUpDelay
// frames into a stretch and after `stretches` whole stretches; else 0.
int32_t wanderStep(Enemy& e, float lineUpRange, int32_t lineUpDelay, float speed, int32_t waitFrames,
                   int32_t walkFrames, int32_t stretches);

// ---- Routines of the dispatch itself.
void thinkKoboldHover(Enemy& e);   // kobold, variant 3: released above the ground
void thinkBatDash(Enemy& e);       // bats, variant 3: sent out by the glyph

// ---- The walking kinds (dungeon/walking_enemies.cpp).
void thinkSlime(Enemy& e);
void thinkWanderCharge(Enemy& e);   // the kinds without a routine of their own
void thinkKnight(Enemy& e);
void thinkRabbit(Enemy& e);
void thinkMushroom(Enemy& e);       // variant 0
void thinkRoper(Enemy& e);
void thinkKobold(Enemy& e);         // variants 0 to 2
void thinkWanderer(Enemy& e);

// ---- The flying kinds (dungeon/flying_enemies.cpp).
void thinkBat(Enemy& e);              // variants other than 3
void thinkBee(Enemy& e);
void thinkBomb(Enemy& e);             // ai[0] 8: a spawner's 240-frame wait first
void thinkPumpkin(Enemy& e);          // variant 0: the dropper
void thinkPumpkinVariant1(Enemy& e);  // the spinner
void thinkPumpkinVariant2(Enemy& e);  // variants 2 and up: the bouncer
void thinkGhost(Enemy& e);            // variant 0: the teleporter
void thinkGhostVariant(Enemy& e);
void thinkSalamander(Enemy& e);       // kind 34, released by the floor timer

// ---- The kinds that place themselves (dungeon/special_enemies.cpp).
void thinkOrbitingMinion(Enemy& e);   // any kind a trap set circling
void thinkMushroomVariant1(Enemy& e); // burrows and surfaces every 140 frames
void thinkMushroomVariant2(Enemy& e); // rises once, then stands
void thinkStoneGolem(Enemy& e);

// ---- The story's creatures (dungeon/story_creatures.cpp): never fought.
void thinkWren(Enemy& e);             // starts its event once, met within 3
void thinkEventCreature(Enemy& e);    // kind 29: the next of four meetings, then it flees
void thinkHydra(Enemy& e);            // the hydra and the father: idle for their floor's sequence

// ---- The duel bosses: adventurers met as opponents.
// The thief and the archer (dungeon/duel_thief_archer.cpp).
void thinkDuelThief(Enemy& e);        // kind 25: leaps away after three quick hits
void thinkDuelArcher(Enemy& e);       // kind 27: staged by the dungeon-2 arena in three bouts
// The hovering kobolds the archer's blocks release.
constexpr int32_t ARCHER_KOBOLD_KIND = KIND_KOBOLD;
// ---- The model bosses of the arena (dungeon/sea_bosses.cpp,
// dungeon/crawler_bosses.cpp). Each waits in state 8 for its floor's script.
void thinkJellyfish(Enemy& e);        // kinds 70 and 71; the red one a phase ahead
void thinkCrab(Enemy& e);             // kinds 68 and 69
void thinkCaterpillar(Enemy& e);
void thinkDevilHand(Enemy& e);
// The ropers a jellyfish calls up, the bombs a crab throws in (the crab
// the first, the black crab any of them) and the bees the caterpillar
// keeps about it.
constexpr int32_t JELLYFISH_ROPER_KIND = KIND_ROPER_GREEN;
constexpr int32_t CRAB_BOMB_KINDS[4] = {KIND_BOMB_RED, KIND_BOMB_GREEN, KIND_BOMB_BLUE, KIND_BOMB_YELLOW};
constexpr int32_t CATERPILLAR_BEE_KIND = KIND_BEE_YELLOW;

// The glyph and alma (dungeon/duel_glyph_alma.cpp).
void thinkGlyph(Enemy& e);
void thinkAlma(Enemy& e);
// The bats of the glyph's swarm.
constexpr int32_t GLYPH_BAT_KIND = KIND_BAT_YELLOW;
// A new heading toward a random point 4 from the player, along the larger
// offset as a rule: up to 20 tries of a quarter turn or, two times in
// three, that offset, until a line of 4 at waist height is free.
void duelHeading(Enemy& e);

// ---- The golems and the armgolem (dungeon/golems.cpp).
void thinkGolem(Enemy& e);          // kinds 61 and 64, carrying their arms
void thinkArmgolem(Enemy& e);       // kind 73, and its core (74) riding along
void thinkArmgolemHand(Enemy& e);   // kinds 75 and 76

// ---- The summoning kings (dungeon/king_bosses.cpp): each enters in state 8.
void thinkKingSlime(Enemy& e);
void thinkKingBat(Enemy& e);
void thinkKingPumpkin(Enemy& e);
void thinkKingKnight(Enemy& e);
// Marks the kinds a boss of kind `boss` calls into its fight (a king's
// family, a mouse's mushrooms, a golem's stone golems, the sea bosses'
// ropers and bombs, the caterpillar's bees, the duels' kobolds and bats),
// so that the floor loads their pictures.
void markSummonedKinds(int32_t boss, int32_t flags[ENEMY_KIND_CAPACITY]);

// ---- The mouse bosses, kinds 24, 59 and 60 (dungeon/mouse_bosses.cpp).
void thinkMouse(Enemy& e);

// The fixed floors' holding routines (dungeon/final_floor.cpp): the enemy
// is not slowed by the player and hits pass over it.
void holdEnemyA(Enemy& e);
void holdEnemyB(Enemy& e);
void holdEnemyFlagged(Enemy& e);
// As holdEnemyFlagged, off the ground, sinking by 0.1 a frame down to 1.0.
void holdEnemySinking(Enemy& e);
