// Zirezuz's attack and skill routines: the magic bolt, charged while the
// attack button is held, the four spells and the warp to another room.
#include "adventurers/action_routines.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/dungeon_control.h"
#include "adventurers/hero_attacks.h"
#include "adventurers/motion.h"
#include "adventurers/voice_bags.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "field/field.h"
#include "field/field_state.h"

namespace {




// Charge ticks from which the released bolt is the charged one.
constexpr int32_t FULL_CHARGE = 45;
constexpr int32_t SPARK_CHARGE = 10;
constexpr int32_t BARRAGE_SP = 3;

// A tick with the attack button held: the charge grows, the heading follows the pad.
void chargeBolt(PartyState& party) {
    setMotion(party.motions[0], MOTION_ZIREZUZ_RAISE);
    party.holdCharge += 1;
    const Vector3& l = party.positions[0];
    if (party.holdCharge == SPARK_CHARGE) playSoundEffect(SOUND_PROMPT);
    if (party.holdCharge >= SPARK_CHARGE) spawnEffectObject(nullptr, l.x, l.y + 2.0f, l.z, EFFECT_CHARGE_SPARK, 0.05f, 1);
    if (party.holdCharge == FULL_CHARGE) {
        playSoundEffect(SOUND_CHARGED);
        spawnEffectObject(nullptr, l.x, party.groundHeights[0], l.z, EFFECT_CHARGE_RING, 1.0f, 3);
    }
    getPadDirection(party);
}

// The bolt of a short charge; true when a skill took over.
bool castBolt(PartyState& party, int32_t frame) {
    if (frame == 1) {
        // Cleared here, so a press on the next tick charges again.
        party.attackWord = 0;
        party.holdCharge = 0;
        setMotion(party.motions[0], MOTION_ATTACK);
        splashIfInWater(party);
    }
    if (frame == 4) {
        if (party.critical == 1) {
            playCriticalFlourish(party);
            playBagVoice(ZIREZUZ_CRITICAL_VOICES, 4);
        } else {
            playBagVoice(ZIREZUZ_ATTACK_VOICES, 4);
        }
    }
    if (frame == 12) {
        playSoundEffect(SOUND_SWING);
        spawnHeroAttack(party, ATTACK_BOLT, -1);
    }
    return frame >= 13 && runCancelWindow(party);
}

void castChargedBolt(PartyState& party, int32_t frame) {
    if (frame == 1) {
        setMotion(party.motions[0], MOTION_ATTACK);
        splashIfInWater(party);
        if (party.critical == 1) {
            playCriticalFlourish(party);
            playBagVoice(ZIREZUZ_CHARGED_CRITICAL_VOICES, 2);
        } else {
            playBagVoice(ZIREZUZ_CHARGED_VOICES, 2);
        }
    }
    if (frame == 20) spawnHeroAttack(party, ATTACK_CHARGED_BOLT, -1);
    if (frame >= 35) {
        party.attackWord = 0;
        party.holdCharge = 0;
    }
}

// A spell's first 30 ticks are safe from harm; the frame is the one before
// this tick's step.
void guardSpell(PartyState& party) {
    if (party.actionFrame < 30) raiseInvincibility(party, 1);
}

// A spell begins: a line, the casting circle, the raised staff.
void castSpell(PartyState& party) {
    playBagVoice(ZIREZUZ_SKILL_VOICES, 5);
    castCircle(party);
    restartMotion(party, MOTION_ZIREZUZ_RAISE);
}

}  // namespace

void runZiAttack(PartyState& party) {
    if ((heldButtons(party) & BUTTON_CONFIRM) && party.attackWord == 0) {
        chargeBolt(party);
        return;
    }
    int32_t frame = ++party.actionFrame;
    if (frame == 1) rollCritical(party);
    party.attackWord = 1;
    if (party.holdCharge < FULL_CHARGE) {
        if (castBolt(party, frame)) return;
    } else {
        castChargedBolt(party, frame);
    }
    if (frame >= 35) endAction(party);
}

void runZiSkill1(PartyState& party) {
    guardSpell(party);
    int32_t frame = ++party.actionFrame;
    if (frame == 1) castSpell(party);
    if (frame >= 16) setMotion(party.motions[0], MOTION_ATTACK);
    if (frame == 24) {
        spawnHeroAttack(party, ATTACK_MAGIC_BLAST, -1);
        playSoundEffect(SOUND_WHOOSH);
        playSoundEffect(SOUND_QUAKE);
        startCameraShake(32, 4, 4, 1.0f);
        const Vector3& l = party.positions[0];
        spawnEffect(nullptr, l.x, l.y, l.z, PARTICLE_BLAST_CORE, 2.0f, -1, 0.0f, 0);
        spawnEffect(nullptr, l.x, l.y, l.z, PARTICLE_BLAST_SPRAY, 2.0f, -1, 0.0f, 0);
        spawnEffect(nullptr, l.x, l.y, l.z, PARTICLE_BLAST_DUST, 0.8f, -1, 0.0f, 0);
    }
    if (frame >= 60) endAction(party);
}

void runZiSkill2(PartyState& party) {
    guardSpell(party);
    int32_t frame = ++party.actionFrame;
    if (frame == 1) castSpell(party);
    if (frame >= 10) setMotion(party.motions[0], MOTION_ATTACK);
    if (frame == 26) {
        playSoundEffect(SOUND_BEAM);
        spawnHeroAttack(party, ATTACK_MAGIC_BEAM, -1);
    }
    if (frame >= 60) endAction(party);
}

void runZiSkill3(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        raiseInvincibility(party, 45);
        party.velocity.x = 0.0f;
        party.velocity.z = 0.0f;
        playBagVoice(ZIREZUZ_SKILL_VOICES, 5);
        castCircle(party);
    }
    setMotion(party.motions[0], MOTION_ATTACK);
    if (frame >= 5) getPadDirection(party);
    if (frame >= 16 && frame <= 54 && frame % 2 == 0) {
        spawnHeroAttack(party, ATTACK_BARRAGE, -1);
        if (frame % 4 == 0) playSoundEffect(SOUND_THRUST);
    }
    // Held on, the barrage goes on as long as each round is paid for.
    if (frame >= 54 && (heldButtons(party) & (BUTTON_CANCEL | BUTTON_SKILL_2)) && spendSp(party, BARRAGE_SP)) {
        party.actionFrame = 15;
        return;
    }
    if (frame >= 58) endAction(party);
}

void runZiSkill4(PartyState& party) {
    guardSpell(party);
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        castSpell(party);
        // The orbit of the last cast ends.
        for (AttackObject& a : gAttackObjects)
            if (a.kind == ATTACK_ORBIT) a.kind = 0;
    }
    if (frame >= 16) setMotion(party.motions[0], MOTION_ATTACK);
    if (frame == 32) spawnHeroAttack(party, ATTACK_ORBIT, -1);
    if (frame >= 60) endAction(party);
}

void runZiSkill5(PartyState& party) {
    raiseInvincibility(party, 60);
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        playVoice(ZIREZUZ_WARP_VOICE);
        castCircle(party);
        restartMotion(party, MOTION_ZIREZUZ_RAISE);
    }
    if (frame >= 16) setMotion(party.motions[0], MOTION_ATTACK);
    if (frame >= 10 && frame <= 59) party.positions[0].y = (float)(frame - 10) * 0.1f;
    if (frame == 20) playSoundEffect(SOUND_WARP);
    if (frame >= 30 && frame <= 59) deepenWorldFade();
    if (frame >= 60) liftWorldFade();
    if (frame == 55) warpToRandomCell();
    if (frame >= 60 && frame <= 109) {
        snapCamera();
        for (Vector3& p : party.positions) p.y = 5.5f - (float)(frame - 60) * 0.1f;
    }
    if (frame >= 110) endAction(party);
}
