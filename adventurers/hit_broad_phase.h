// adventurers/hit_broad_phase.h: the enemies an attack object's hit test
// must try. During the attack objects' tick every enemy's reach is kept as a
// box; a test tries, in pool order, only the enemies whose box the object
// can touch, so it finds the same first hit as a scan of the whole pool.
// Private to adventurers/. Main thread.
#pragma once
#include <cstdint>

#include "adventurers/adventurers.h"
#include "dungeon/dungeon_state.h"

// The points an enemy is hit at, in the order they are tried, with the
// radius each is tried with (a crab's body, then its legs and claws).
constexpr int32_t ENEMY_HIT_POINTS_MAX = 7;
struct EnemyHitPoint {
    const Vector3* at;
    float radius;
    bool centre;
};
int32_t enemyHitPoints(const Enemy& e, EnemyHitPoint* out);

// The boxes hold from begin to end (the attack objects' tick); an enemy taken
// from the pool in between renews them. Outside, every test scans the pool.
void beginHitBroadPhase();
void endHitBroadPhase();
// The stretch an object is about to be tested along (a beam's sweep), so
// that its steps share one list of candidates.
void expectHitsAlong(const AttackObject& a, Vector3 from, Vector3 to);
// The pool indices to try for a at its position, ascending; -1 when every
// enemy is to be tried.
int32_t hitCandidates(const AttackObject& a, const int16_t** list);
// Off, every test scans the whole pool (to compare the two).
void setHitBroadPhase(bool enabled);
