// Dedar's attack and skill routines: the claw strike (quicker under Dark
// Soul), the rush, the shadow and Dark Soul itself.
#include "adventurers/action_routines.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/attack_geometry.h"
#include "adventurers/hero_attacks.h"
#include "adventurers/voice_bags.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field.h"

namespace {


// Kinds 109 and 110 (critical); Dark Soul's strikes are two kinds higher.
constexpr int32_t DARK_SOUL_KIND_STEP = 2;

// Spawns an effect owned by the party at p with the default lifetime, passing attach through.
void effectAt(PartyState& party, Vector3 p, int32_t definition, float scale, int32_t attach = 0) {
    spawnEffect(&party, p.x, p.y, p.z, definition, scale, EFFECT_LIFETIME_DEFAULT, 0.0f, attach);
}

}  // namespace

// Under Dark Soul the strike is twice as fast: the swing lands on frame 4 instead of 8, and the
// action ends at 15 instead of 30, with no cancel window. The critical is rolled on frame 1. The
// attack voice plays only when it missed, while a critical adds its flourish and a voice at the
// swing.
void runDeAttack(PartyState& party) {
    bool darkSoul = party.darkSoulTimer > 0;
    // Dark Soul does not run out in the middle of a strike.
    if (darkSoul && party.darkSoulTimer < 2) party.darkSoulTimer = 2;
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ATTACK);
        rollCritical(party);
        if (party.critical != 1) playDeVoice(DEDAR_VOICE_ATTACK);
    }
    if (frame == (darkSoul ? 4 : 8)) {
        playSoundEffect(SOUND_SWING);
        int32_t kind = ATTACK_ASSASSIN_STRIKE;
        if (party.critical == 1) {
            playCriticalFlourish(party);
            playBagVoice(DEDAR_CRITICAL_VOICES, 6);
            kind = ATTACK_ASSASSIN_CRITICAL;
        }
        // Under Dark Soul both the normal and the critical kind are shifted by
        // DARK_SOUL_KIND_STEP.
        spawnHeroAttack(party, darkSoul ? kind + DARK_SOUL_KIND_STEP : kind, -1);
    }
    if (darkSoul) {
        if (frame >= 15) endAction(party);
        return;
    }
    // From frame 5 the cancel window may end the strike early, and this call then stops.
    if (frame >= 5 && runCancelWindow(party)) return;
    if (frame >= 30) endAction(party);
}

// The rush: she gathers herself, then crosses the room in a dark streak.
void runDeSkill1(PartyState& party) {
    party.actionTimer = 0;
    if (party.actionFrame < 65) {
        raiseInvincibility(party, 1);
        party.actionTimer = 2;
    }
    int32_t frame = ++party.actionFrame;
    float h = party.facing;
    if (frame == 1) {
        party.velocity.x = 0.0f;
        party.velocity.z = 0.0f;
        effectAt(party, party.positions[0], PARTICLE_DARK_MIST, 1.0f);
        effectAt(party, leaderPoint(party, 2.0f), PARTICLE_FLASH, 1.2f);
        playDeVoice(DEDAR_VOICE_RUSH);
        restartMotion(party, MOTION_DEDAR_GATHER);
        playSoundEffect(SOUND_RUSH_START);
    }
    if (frame >= 30) setMotion(party.motions[0], MOTION_ATTACK);
    if (frame == 20) playSoundEffect(SOUND_THUNDER);
    if (frame == 30) spawnHeroAttack(party, ATTACK_PULL, -1);
    if (frame >= 30 && frame <= 39) {
        setGroundVelocity(party, 0.8f, h);
        party.afterimageTimer = 20;
    }
    if (frame >= 30 && frame <= 49 && frame % 3 == 0) {
        // Streaks start 20 units back along her heading from leaderPoint at height 2, jittered by
        // up to 1.5 on each axis, and follow the party's velocity.
        Vector3 p = vec3Subtract(leaderPoint(party, 2.0f), vec3Scale(dir(h), 20.0f));
        p.x += (randomUnit() - 0.5f) * 3.0f;
        p.y += (randomUnit() - 0.5f) * 3.0f;
        p.z += (randomUnit() - 0.5f) * 3.0f;
        effectAt(party, p, PARTICLE_STREAK, 1.8f, EFFECT_ATTACH_PARTY_VELOCITY);
    }
    if (frame >= 65) endAction(party);
}

// The shadow: a strike that falls from above her.
void runDeSkill2(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_DEDAR_SHADOW);
        raiseInvincibility(party, 30);
        playVoice(DEDAR_SHADOW_VOICES[0]);
        playSoundEffect(SOUND_SHADOW);
        effectAt(party, party.positions[0], PARTICLE_SHADOW_POOL, 1.0f);
        spawnHeroAttack(party, ATTACK_BLACK_HOLE, -1);
    }
    if (frame >= 80) endAction(party);
}

// Dark Soul: 480 ticks of quicker strikes that hit harder; no skill starts meanwhile.
void runDeSkill3(PartyState& party) {
    if (party.actionFrame < 20) raiseInvincibility(party, 1);
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_DEDAR_SHADOW);
        raiseInvincibility(party, 30);
    }
    if (frame == 2) {
        playDeVoice(DEDAR_VOICE_DARK_SOUL);
        party.darkSoulTimer = 480;
        Vector3 crown = leaderPoint(party, 3.0f);
        effectAt(party, crown, PARTICLE_AURA_RISING, 1.5f);
        effectAt(party, crown, PARTICLE_AURA_CROWN, 1.5f);
        effectAt(party, party.positions[0], PARTICLE_SHADOW_POOL, 1.5f);
        startCameraShake(32, 4, 4, 1.0f);
        playSoundEffect(SOUND_DARK_SOUL);
    }
    if (frame >= 40) endAction(party);
}
