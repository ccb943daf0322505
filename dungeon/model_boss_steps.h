// dungeon/model_boss_steps.h: steps the 3D-model bosses of the arena share:
// summoning into the arena around (-40, -40), firing from a point other than
// the body, and the pool counts their summons wait on. Main thread only.
#pragma once

#include "dungeon/enemy_behaviours.h"

constexpr float ARENA_X = -40.0f;
constexpr float ARENA_Z = -40.0f;
constexpr int32_t SIDE_PARTY = 1;   // the enemies' attacks hit the party

// An angle brought into [-pi, pi].
float wrapAngle(float a);
// The bearing to the player less the heading, in [-pi, pi].
float bearingOffset(const Enemy& e);
// Records of the pool that are in use (alive or dying), and alive.
int32_t enemiesInUse();
int32_t enemiesAlive();
int32_t enemiesAliveOfKind(int32_t kind);
// A summon of kind at a random point 2 to 10 from the arena's centre and at
// least 10 from the player (up to `tries` draws of distance, then angle; the
// last point drawn when none is that far), at height y, marked summoned;
// null when the pool is full.
Enemy* summonIntoArena(int32_t kind, float y, int32_t tries);
// Starts the attack as if the body stood at `from` facing `yaw`.
void fireFrom(Enemy& e, int32_t attackKind, const Vector3& from, float yaw);
// The named frame's point when the last drawing wrote it, else the body.
Vector3 attachPoint(const Enemy& e, int32_t point);
