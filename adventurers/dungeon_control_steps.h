// adventurers/dungeon_control_steps.h: what the parts of the player's
// control share: adventurers/dungeon_control.cpp (input, steering, actions,
// movement), party_status.cpp, gem_collection.cpp, time_limit.cpp and
// trail.cpp, and the action routines. Only those files include it.
#pragma once
#include <cstdint>

#include "engine/adventurer_record.h"

struct PartyState;

// Member 0's model on a dungeon floor, one per adventurer.
enum AdventurerModel : int32_t {
    MODEL_VUROR = 3,
    MODEL_RERADO = 27,
    MODEL_ZIREZUZ = 28,
    MODEL_ZAZURU = 30,
    MODEL_DODA = 31,
    MODEL_ZUZI = 40,
    MODEL_DEDAR = 41,
    MODEL_ZOZE = 42,
};

// The chosen adventurer 0..7 and its record in the running game.
int32_t chosenAdventurer();
AdventurerRecord& chosenAdventurerRecord();

// A splash around member 0: a ring, its sound and, unless the stage's water
// is small, four drops at the water's surface.
void playWaterSplash(PartyState& party);

inline void countDown(int32_t& timer) {
    if (timer > 0) timer--;
}
