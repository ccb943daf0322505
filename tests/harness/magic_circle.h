// tests/harness/magic_circle.h: a floor's way on, taken as a player takes
// it: the shown magic circle stepped on and "Go to the next floor?"
// answered yes with the pad. For the tests whose fight is not the point
// (the way to the circle is the fight tests' business).
#pragma once
#include <cstdint>

#include "dungeon/dungeon.h"

// The first magic circle in the pool that is not hidden, or null.
const FloorObject* shownMagicCircle();

// Ticks with the pad idle, answering any scene or box with a press every
// other tick, while busy holds (at most limit ticks); false when it still did.
bool runWhileAnswering(bool (*busy)(), int32_t limit);

// Sets her down on the shown circle and answers its prompt with the pad for
// at most limit ticks; true once the next floor's index is current (false
// with no circle shown).
bool takeShownCircle(int32_t limit);
