// tests/harness/campaign_starts.h: saved games at the points of the story
// where a player sets out from the town map, for the whole-game tests that
// play on from there (harnessBootSavedGame's change functions).
#pragma once
#include <cstdint>

#include "engine/save_file.h"

// A New Game's second morning as the first day leaves it: the story flags
// and seen scenes of a player who stocked, traded and slept through the
// first day, and the morning's scene that sends her to the adventurers'
// guild (flags 51 and 52). She has walked out of the shop and saved on the
// town map, as a player may.
constexpr int32_t SECOND_MORNING_DATE = 2;
constexpr int32_t SECOND_MORNING_MONEY = 1568;
void secondMorning(GameState& game);

// The Jade Way's floors, to the thief's arena.
constexpr int32_t JADE_WAY_FLOORS = 15;

// Boots on the saved game that change makes (the harness's seed given) and
// waits for its town map; true once the map is up.
bool bootOnTownMap(uint32_t seed, void (*change)(GameState&));
