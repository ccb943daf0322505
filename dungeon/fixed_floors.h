// dungeon/fixed_floors.h: each dungeon's fixed floors and bosses: the set-up
// the floor start runs for the current floor, and the floor scripts (their
// words are gFloorScript).
#pragma once
#include <cstdint>

#include "dungeon/dungeon.h"

// The fixed-floor set-up of the current floor of dungeon 0 .. 5.
void setupFloorDungeon0();
void setupFloorDungeon1();
void setupFloorDungeon2();
void setupFloorDungeon3();
void setupFloorDungeon4();
void setupFloorDungeon5();
// The boss music a dungeon floor starts with (the deep floors of the last
// dungeon have it from the start). The sound update reads the flag every
// frame, so the floor's start sets it on the main thread, not in the set-ups,
// which run on the loader thread.
int32_t floorStartBossMusic();
void resetSequenceTimer();
// The gates of a generated floor and the boss-floor line-up: mode 0 places
// no gates, 1 the arena's magic circle and return gate (hidden until the
// floor is cleared), 2 the Boss Rush's one gate.
void placeFloorEntrances(int32_t mode);

// The common sequence of a boss floor while its script is in step 0: the
// banner at 30, the camera's look at the arena and the start voice at 240,
// then, from 61 on, the gates (revealGates 1) once no enemy record is in use.
void updateBossFloorSequence(int32_t revealGates);
// The chosen adventurer's battle-start voice (none for some).
void playAdventurerStartVoice();

// The dungeon-2 boss floor and its falling-block rooms, bout by bout;
// noStory 1 skips its events and story flags (survival, the Boss Rush).
void updateGardenBossFloor(int32_t noStory);

// The frame script of dungeon 0 .. 4, and of dungeon 5 and above (the
// Boss Rush floors too): once per field frame on a dungeon floor.
void runDungeon0Script();
void runDungeon1Script();
void runDungeon2Script();
void runDungeon3Script();
void runDungeon4Script();
void runDungeon5Script();

// The guild's first-departure events, asked before each departure-screen
// tick: 0 nothing to show, 1 an event was started (or its turn has passed),
// 2 the first-departure events are over and the screen leaves for town.
int32_t startDepartureEvent();
