/*
 * Collects gems within 1.5 of the leader into the chosen adventurer's experience, and records the
 * nearest other pickup in reach as the party's nearestPickup, or -1 when there is none. One pass
 * over the pickup pool does both, and a single level-up check follows.
 */
#include "adventurers/gem_collection.h"

#include <cmath>

#include "adventurers/dungeon_control_steps.h"
#include "adventurers/party.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/story_flags.h"

void collectGems() {
    PartyState& party = gParty;
    party.nearestPickup = -1;
    float c = 10.0f;
    bool collected = false;
    const Vector3& p = party.positions[0];
    AdventurerRecord& record = chosenAdventurerRecord();
    for (int32_t i = 0; i < PICKUP_POOL_SIZE; i++) {
        const Pickup& q = gPickups[i];
        if (q.kind < 0 || q.state == PICKUP_RISING) continue;
        bool gem = q.kind <= PICKUP_GEM_LAST;
        // A gem waits while the gem queue's last slot is taken or until it is 31 ticks old.
        if (gem && (party.gemQueue[PARTY_GEM_QUEUE - 1] != -1 || q.age < 31)) continue;
        float dx = q.x - p.x;
        float dy = q.y - p.y;
        float dz = q.z - p.z;
        float m = std::sqrt(dx * dx + dy * dy + dz * dz);
        // c starts at 10 and shrinks to each non-gem taken, so a gem at 1.2 is skipped after a
        // non-gem at 1.0.
        if (!(m < 1.5f && m < c)) continue;
        if (gem) {
            playSoundEffect(SOUND_PICKUP);
            freePickupAt(i);
            if (party.hp > 0.0f) {
                // For example, a gain of 10 doubles to 20 under floor condition 2, and the story
                // flag replaces either with 100.
                int32_t gain = q.callerWord == 1 ? 1 : 10;
                if (isFloorConditionActive(2)) gain *= 2;
                if (runningGameState().storyFlags[FLAG_GEM_EXPERIENCE_100]) gain = 100;
                record.experience += gain;
            }
            collected = true;
        } else {
            party.nearestPickup = i;
            c = m;
        }
    }
    // This is checked once per pass, so several gems still bring at most one levelUp call here.
    if (collected && record.experience >= record.nextLevelExp) levelUp(record);
}
