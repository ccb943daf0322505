// Doda's attack and skill routines: the thrust, the charge, the flurry, the
// sweep and the stand.
#include "adventurers/action_routines.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/hero_attacks.h"
#include "adventurers/voice_bags.h"
#include "engine/sound.h"

namespace {

constexpr float SPIN_STEP = 0.41887903f;   // a full turn in fifteen ticks

// The start shared by the skills that open with motion 3 and a line.
void startLanceSkill(PartyState& party) {
    restartMotion(party, MOTION_ATTACK);
    playBagVoice(DODA_SKILL_VOICES, 3);
}

}  // namespace

void runDoAttack(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ATTACK);
        rollCritical(party);
    }
    if (frame == 10) playCriticalFlourish(party);
    if (frame == 16) {
        playSoundEffect(SOUND_THRUST);
        spawnHeroAttack(party, ATTACK_LANCE_THRUST, -1);
        if (party.critical == 1)
            playBagVoice(DODA_CRITICAL_VOICES, 4);
        else
            playBagVoice(DODA_ATTACK_VOICES, 5);
    }
    if (frame >= 17 && runCancelWindow(party)) return;
    if (frame >= 30) endAction(party);
}

// The charge: a dash with the spear held out, through the enemies' bodies.
void runDoSkill1(PartyState& party) {
    party.actionTimer = 0;
    if (party.actionFrame < 30) {
        raiseInvincibility(party, 1);
        party.actionTimer = 2;
    }
    int32_t frame = ++party.actionFrame;
    if (frame == 1) startLanceSkill(party);
    if (frame == 5) {
        playSoundEffect(SOUND_SWING);
        spawnHeroAttack(party, ATTACK_DASH_STRIKE, -1);
        playSoundEffect(SOUND_WHOOSH);
    }
    if (frame >= 6 && frame <= 29) stepDashStrike(party, 3.0f, 1.5f, 0.5f);
    if (frame >= 45) endAction(party);
}

// The flurry: a thrust every second tick, the motion restarted every eight.
void runDoSkill2(PartyState& party) {
    party.actionTimer = 0;
    if (party.actionFrame < 30) {
        raiseInvincibility(party, 1);
        party.actionTimer = 2;
    }
    int32_t frame = ++party.actionFrame;
    int32_t m = frame % 8;
    if (m == 1) restartMotion(party, MOTION_DODA_FLURRY);
    if (frame == 1) playBagVoice(DODA_SKILL_VOICES, 3);
    if (frame < 60 && m % 2 == 1) {
        spawnHeroAttack(party, ATTACK_LANCE_FLURRY, -1);
        if (m == 3) playSoundEffect(SOUND_THRUST);
    }
    if (frame >= 70) endAction(party);
}

// The sweep: a hop and one full turn with the spear out.
void runDoSkill3(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        startLanceSkill(party);
        raiseInvincibility(party, 10);
    }
    if (frame == 5) {
        playSoundEffect(SOUND_SWING);
        spawnHeroAttack(party, ATTACK_LANCE_SPIN, -1);
        playSoundEffect(SOUND_WHOOSH);
        party.velocity.y = 0.3f;
    }
    if (frame >= 5 && frame <= 19) party.facing += SPIN_STEP;
    if (frame >= 35) endAction(party);
}

// The stand: she plants her feet and the wave leaves at frame 12.
void runDoSkill4(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        startLanceSkill(party);
        raiseInvincibility(party, 30);
    }
    if (frame == 4) playSoundEffect(SOUND_GUARD);
    if (frame == 12) spawnHeroAttack(party, ATTACK_SLASH_WAVE, -1);
    party.velocity.x = 0.0f;
    party.velocity.z = 0.0f;
    if (frame >= 30) endAction(party);
}
