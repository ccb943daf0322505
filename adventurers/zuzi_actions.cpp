// Zuzi's attack and skill routines: the two-blow combo, the rush, the grab
// with the combo it opens, and Berserk.
#include "adventurers/action_routines.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/attack_geometry.h"
#include "adventurers/dungeon_control_steps.h"
#include "adventurers/hero_attacks.h"
#include "adventurers/voice_bags.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field.h"

namespace {


// hitFlags: the attack button pressed again, and a hit of this action.
constexpr int32_t HIT_PRESSED_AGAIN = 1;
// runZuAttack moves to the second blow only when hitFlags equals both bits together (1|2 = 3); a
// value of 1 alone means the button was pressed again but nothing has landed yet.
constexpr int32_t HIT_LANDED = 2;

// The grab combo's blows by randomInt & 3.
constexpr int32_t COMBO_MOTIONS[4] = {MOTION_ZUZI_JAB, MOTION_ZUZI_HOOK, MOTION_ZUZI_KNEE, MOTION_ZUZI_ELBOW};

}  // namespace

// The frame counter is advanced before anything is tested, so the first tick is frame 1; the fist
// leaves on frame 7.
void runZuAttack(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) restartMotion(party, MOTION_ATTACK);
    if (frame == 7) {
        playSoundEffect(SOUND_LUNGE);
        playBagVoice(ZUZI_ATTACK_VOICES, 6);
        spawnHeroAttack(party, ATTACK_FIST, -1);
    }
    // The press is recorded on every tick, even before the fist spawns, so an early press still
    // counts once a hit lands.
    if (pressedButtons(party) & BUTTON_CONFIRM) party.hitFlags |= HIT_PRESSED_AGAIN;
    // Pressed again and landed: the second blow follows.
    if (frame >= 17 && party.hitFlags == (HIT_PRESSED_AGAIN | HIT_LANDED)) {
        // Flags, critical and frame are all cleared so runZuAttack2 starts at frame 1 and rolls
        // its own critical there.
        party.hitFlags = 0;
        party.critical = 0;
        party.actionState = ACTION_SECOND_ATTACK;
        party.actionFrame = 0;
        return;
    }
    // The combo check comes first, so from frame 17 a landed combo wins over the cancel window; a
    // true return means another action took over, and the end check must be skipped.
    if (frame >= 8 && runCancelWindow(party)) return;
    if (frame >= 25) endAction(party);
}

// The critical rolled on frame 1 picks both the voice on frame 6 and the attack kind spawned on
// frame 14.
void runZuAttack2(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ZUZI_SECOND_BLOW);
        party.attackWord = 1;
        rollCritical(party);
    }
    if (frame == 6) {
        if (party.critical == 1) {
            playCriticalFlourish(party);
            playBagVoice(ZUZI_CRITICAL_VOICES, 4);
        } else {
            playBagVoice(ZUZI_SECOND_VOICES, 7);
        }
    }
    if (frame == 14) {
        playSoundEffect(SOUND_HEAVY_SWING);
        spawnHeroAttack(party, party.critical == 1 ? ATTACK_FIST_SECOND_CRITICAL : ATTACK_FIST_SECOND, -1);
    }
    // The cancel window opens one tick after the blow leaves on frame 14.
    if (frame >= 15 && runCancelWindow(party)) return;
    if (frame >= 30) endAction(party);
}

// The rush: a jump forward with a swing that follows her.
void runZuSkill1(PartyState& party) {
    // These tests read actionFrame before it is advanced, so actionTimer is held at 2 for frames
    // 1..50 and invincibility lasts for frames 1..60.
    party.actionTimer = 0;
    if (party.actionFrame < 60) raiseInvincibility(party, 1);
    if (party.actionFrame < 50) party.actionTimer = 2;
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ZUZI_STANCE);
        playBagVoice(ZUZI_RUSH_VOICES, 3);
    }
    if (frame >= 16) setMotion(party.motions[0], MOTION_ATTACK);
    // The upward push comes on the same frame that stepDashStrike starts, so the jump and the
    // forward strike begin together.
    if (frame == 22) party.velocity.y = 0.4f;
    if (frame == 24) {
        playSoundEffect(SOUND_SWING);
        spawnHeroAttack(party, ATTACK_FIST_DASH_STRIKE, -1);
        playSoundEffect(SOUND_WHOOSH);
    }
    if (frame >= 22 && frame <= 45) stepDashStrike(party, 2.0f, 1.2f, 0.3f);
    if (frame >= 60) {
        party.actionTimer = 0;
        endAction(party);
    }
}

// The grab: she lunges; a catch turns the action into the grab combo.
void runZuSkill2(PartyState& party) {
    // One tick of invincibility is raised again on every tick, which keeps her guarded for the
    // whole grab.
    raiseInvincibility(party, 1);
    int32_t frame = ++party.actionFrame;
    if (frame == 1) restartMotion(party, MOTION_ZUZI_STANCE);
    if (frame == 4) spawnHeroAttack(party, ATTACK_GRAB, -1);
    // The afterimage timer is reset to 20 on each lunging tick, so the trail fades over about 20
    // ticks after frame 39.
    if (frame <= 39) {
        setGroundVelocity(party, 0.25f, party.facing);
        party.afterimageTimer = 20;
    }
    if (frame >= 60) endAction(party);
}

// Berserk: 600 ticks of stronger blows and lighter wounds.
void runZuSkill3(PartyState& party) {
    // actionFrame is read before it is advanced, which covers frames 1..20; frame 1 also raises 30
    // ticks.
    if (party.actionFrame < 20) raiseInvincibility(party, 1);
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ZUZI_STANCE);
        playBagVoice(ZUZI_BERSERK_VOICES, 3);
        raiseInvincibility(party, 30);
    }
    if (frame == 2) {
        playSoundEffect(SOUND_CAST);
        party.berserkTimer = 600;
        const Vector3& l = party.positions[0];
        spawnEffectObject(nullptr, l.x, party.groundHeights[0], l.z, EFFECT_SKILL_RING, 1.0f, 1);
    }
    if (frame >= 40) endAction(party);
}

// The grab combo: seven blows on the caught enemy, then the finishing throw.
void runZuSkill4(PartyState& party) {
    raiseInvincibility(party, 1);
    int32_t frame = ++party.actionFrame;
    if (frame == 1) restartMotion(party, MOTION_ZUZI_STANCE);
    // A new motion starts on frames 25, 35 and so on up to 85, and frame 85 uses the second-blow
    // motion; blows land on frames 18, 28 and so on up to 78, which makes seven.
    if (frame >= 16 && frame <= 89) {
        if (frame % 10 == 5) restartMotion(party, frame >= 81 ? MOTION_ZUZI_SECOND_BLOW : COMBO_MOTIONS[randomInt() & 3]);
        // Frame 88 would also match % 10 == 8, so the else-if keeps it from spawning a plain blow
        // alongside the finisher.
        if (frame == 88) {
            playSoundEffect(SOUND_HEAVY_SWING);
            spawnHeroAttack(party, ATTACK_GRAB_FINISH, -1);
        } else if (frame % 10 == 8) {
            playSoundEffect(SOUND_LUNGE);
            spawnHeroAttack(party, ATTACK_GRAB_BLOW, -1);
            playBagVoice(ZUZI_ATTACK_VOICES, 6);
        }
    }
    // The 30-tick hit stop starts one frame before the finishing attack on frame 88.
    if (frame == 87) {
        startHitStop(30);
        playSoundEffect(SOUND_CHIME);
        Vector3 p = leaderPoint(party, 2.0f);
        spawnEffect(&party, p.x, p.y, p.z, PARTICLE_FLASH, 1.2f, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
    }
    if (frame == 90) {
        playBagVoice(ZUZI_FINISH_VOICES, 2);
        Vector3 p = vec3Add(leaderPoint(party, 1.4f), vec3Scale(dir(spriteAngle(party)), 0.3f));
        spawnEffectObject(&party, p.x, p.y, p.z, EFFECT_ROCK_FOUNTAIN, 0.2f, 1);
        playSoundEffect(SOUND_WHOOSH);
        playSoundEffect(SOUND_QUAKE);
        startCameraShake(16, 8, 8, 1.0f);
        spawnEffectSet(nullptr, p.x, p.y, p.z, EFFECT_SET_BURST, 1.2f, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
    }
    // Velocity is zeroed through the whole combo, so neither the blows nor the knockback move her
    // off the caught enemy.
    if (frame >= 22 && frame <= 105) {
        party.velocity.x = 0.0f;
        party.velocity.z = 0.0f;
    }
    if (frame >= 120) endAction(party);
}
