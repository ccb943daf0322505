// tests/harness/floor_sight.h: what a player sees of a dungeon floor, for the
// players who may act only on what is on the screen (the novice's trips) and
// for the tests of what a floor shows: a point lies on the 640 x 480 screen
// the floor's camera shows, in front of it, with nothing of the floor's map
// between the heroine and it at her waist.
#pragma once
#include "engine/math.h"

// From where she stands, through the camera as it was last drawn.
bool inPlayersSight(const Vector3& point);
// From a spot she might stand on, through the camera that would follow her
// there (the follow camera's framing as it is now, settled on the spot).
bool inSightFrom(const Vector3& spot, const Vector3& point);
