// tests/harness/novice_player.h: a newcomer who plays the first weeks of a
// new game by the pad, beside the scripted player (tests/harness/
// scripted_player.h), whose pad work it shares. It knows only what the
// screen shows a new player: the prices the market and the lists show, the
// visitor's offers, the debt on the guild's notice, what the adventurer
// wears and its own HP. It follows the lessons, sets out what it bought
// (the storage list's first good), haggles by the first counter lesson's
// rule with the offers the visitors' lines name, buys again at the market
// once the storage has little left to set out (first a weapon or armour
// better than the adventurer's when its money beyond the coming debt pays
// for one, then as many goods as the shelves hold, in each kind the
// dearest its money spread over the kinds pays and buyers have wanted), and
// twice a week takes the guild's first adventurer into the first dungeon
// with the better pieces packed and put on (noviceExpedition in
// tests/harness/scripted_expedition.h). Nothing here draws a random number,
// so a run repeats to its checksum.
#pragma once
#include <cstdint>

#include "tests/harness/scripted_player.h"

// The newcomer's habits, for the tests that quote them.
constexpr int32_t NOVICE_TRIP_EVERY_DAYS = 4;   // into the dungeon twice a week
constexpr int32_t NOVICE_TRIP_FLOORS = 5;       // the first dungeon's floors, to its way home
constexpr int32_t NOVICE_DUNGEON = 0;
constexpr int32_t NOVICE_ADVENTURER = 0;         // the guild's free swordsman

// Its trips, as they came home.
constexpr int32_t NOVICE_TRIPS_MAX = 16;
struct NoviceTrips {
    ExpeditionResult trips[NOVICE_TRIPS_MAX];
    int32_t packed[NOVICE_TRIPS_MAX] = {};   // the better pieces of gear packed for each
    int32_t count = 0;
};

// Plays, on a game booted to its title, New Game and then day after day
// until the report of lastDate has closed or a payment fell short; the
// trips made into trips when given.
ScriptedPlayerRun playNoviceGame(int32_t lastDate, NoviceTrips* trips = nullptr);
