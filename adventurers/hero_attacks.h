// adventurers/hero_attacks.h: the attack objects the party's side creates.
// Main thread.
#pragma once
#include <cstdint>

struct PartyState;

// Creates the attack objects of kind for the leader (anchor -1) or a clone
// (0..4), in the first free records of the pool, each with the next serial;
// a full pool cuts the request short. A kind or anchor the party's side
// does not have makes nothing and is logged.
void spawnHeroAttack(PartyState& party, int32_t kind, int32_t anchor);
