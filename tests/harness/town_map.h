// tests/harness/town_map.h: the town map by the pad, as a player reads it:
// the cursor stepped across the map's places to the one wanted and chosen.
#pragma once
#include <cstdint>

// On the town map once it takes choices: the cursor to the place and a
// confirm; false when the cursor did not reach it. What the place then
// shows is the caller's to play.
bool chooseTownPlace(int32_t place);
