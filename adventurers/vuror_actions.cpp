// Vuror's attack and skill routines: the sword swing, the spinning hop and
// the planted guard strike.
#include "adventurers/action_routines.h"

#include "adventurers/adventurers.h"
#include "adventurers/hero_attacks.h"
#include "adventurers/voice_bags.h"
#include "engine/sound.h"

namespace {



constexpr float SPIN_STEP = 0.41887903f;   // a full turn over frames 5..19

}  // namespace

void runVuAttack(PartyState& party) {
    // actionFrame is pre-incremented, so the first tick of an action runs frame 1; each routine
    // keys its steps to exact frame numbers.
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ATTACK);
        party.attackWord = 1;
        rollCritical(party);
    }
    if (frame == 3) playCriticalFlourish(party);
    if (frame == 4) {
        playSoundEffect(SOUND_SWING);
        // The critical rolled at frame 1 decides both the voice and the attack spawned here.
        if (party.critical == 1) {
            playBagVoice(VUROR_CRITICAL_VOICES, 3);
            spawnHeroAttack(party, ATTACK_CRITICAL_SLASH, -1);
        } else {
            playBagVoice(VUROR_ATTACK_VOICES, 3);
            spawnHeroAttack(party, ATTACK_SWORD_SWING, -1);
        }
    }
    // From frame 5 the cancel window may take over; when it returns true, the rest of this tick is
    // skipped, including the frame-30 end.
    if (frame >= 5 && runCancelWindow(party)) return;
    if (frame >= 30) endAction(party);
}

void runVuSkill1(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ATTACK);
        playBagVoice(VUROR_SKILL_VOICES, 2);
        raiseInvincibility(party, 30);
    }
    if (frame == 5) {
        playSoundEffect(SOUND_SPIN);
        spawnHeroAttack(party, ATTACK_SPIN_SLASH, -1);
        // Upward velocity at the start of the spin gives the hop.
        party.velocity.y = 0.3f;
    }
    if (frame >= 5 && frame <= 19) party.facing += SPIN_STEP;
    // The spin ends at frame 19, but the action runs on until frame 35.
    if (frame >= 35) endAction(party);
}

void runVuSkill2(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ATTACK);
        playBagVoice(VUROR_SKILL_VOICES, 2);
        raiseInvincibility(party, 30);
    }
    if (frame == 4) playSoundEffect(SOUND_GUARD);
    if (frame == 12) spawnHeroAttack(party, ATTACK_SLASH_WAVE, -1);
    // Zeroed every tick, which holds the hero in place for the whole guard strike.
    party.velocity.x = 0.0f;
    party.velocity.z = 0.0f;
    if (frame >= 30) endAction(party);
}
