// Rerado's attack and skill routines: the dagger thrust (her clones thrust
// with her), the clone, the dash strike and the throw.
#include "adventurers/action_routines.h"

#include "adventurers/adventurers.h"
#include "adventurers/hero_attacks.h"
#include "adventurers/voice_bags.h"
#include "engine/sound.h"

namespace {



constexpr int32_t CLONE_LIFETIME = 600;

// A clone in the first free entry, in the lowest slot that no live clone
// made at the same heading holds; with all five alive nothing happens.
void makeClone(PartyState& party) {
    GhostImage* clone = nullptr;
    for (GhostImage& c : party.clones)
        if (c.timer == 0) {
            clone = &c;
            break;
        }
    if (!clone) return;
    int32_t slot = 0;
    for (int32_t j = 0; j < PARTY_GHOST_COUNT; ++j) {
        bool used = false;
        for (const GhostImage& c : party.clones)
            if (c.timer > 0 && c.angleOffset == party.facing && c.slot == j) used = true;
        if (!used) {
            slot = j;
            break;
        }
    }
    clone->slot = slot;
    clone->timer = CLONE_LIFETIME;
    clone->angleOffset = party.facing;
    playSoundEffect(SOUND_CLONE);
}

}  // namespace

void runReAttack(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ATTACK);
        rollCritical(party);
    }
    if (frame == 4) {
        playSoundEffect(SOUND_SWING);
        if (party.critical == 1) {
            playCriticalFlourish(party);
            playReVoice(RERADO_VOICE_SHOUT);
        } else {
            playReVoice(RERADO_VOICE_ATTACK);
        }
        spawnHeroAttack(party, ATTACK_THRUST, -1);
        // The clones' update later this tick counts it out and they thrust too.
        party.cloneShotTimer = 1;
    }
    if (frame >= 5 && runCancelWindow(party)) return;
    if (frame >= 20) endAction(party);
}

void runReSkill1(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        playBagVoice(RERADO_SHOUT_VOICES, 2);
        raiseInvincibility(party, 30);
    }
    if (frame < 10) return;
    makeClone(party);
    party.cloneShotTimer = 0;
    endAction(party);
}

void runReSkill2(PartyState& party) {
    party.actionTimer = 0;
    if (party.actionFrame < 30) {
        raiseInvincibility(party, 1);
        party.actionTimer = 2;
    }
    int32_t frame = ++party.actionFrame;
    if (frame == 1) restartMotion(party, MOTION_RERADO_DASH);
    if (frame == 5) {
        playBagVoice(RERADO_DASH_VOICES, 2);
        playSoundEffect(SOUND_SWING);
        spawnHeroAttack(party, ATTACK_DASH_STRIKE, -1);
        playSoundEffect(SOUND_WHOOSH);
    }
    if (frame < 30) stepDashStrike(party, 3.0f, 1.5f, 0.5f);
    if (frame >= 35) endAction(party);
}

void runReSkill3(PartyState& party) {
    setMotion(party.motions[0], MOTION_ATTACK);
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        playBagVoice(RERADO_THROW_VOICES, 2);
        raiseInvincibility(party, 30);
    }
    if (frame == 8) {
        playSoundEffect(SOUND_THROW);
        spawnHeroAttack(party, ATTACK_THROW, -1);
    }
    if (frame >= 30) endAction(party);
}
