/*
 * Advances the party's status by one tick. The leader's model adds ability bits, and the glow,
 * flash, ailment, buff and skill timers count down, with a cure-item chance while any ailment runs
 * and a balloon when a buff ends. Invincibility drops, and each member's motion advances at a
 * speed set by dashing or the dark soul timer. runDelayedHeals fires timed HP and SP heals, and
 * easeGauges moves the shown HP and SP toward the real values. updateStatusOfPlayer is the
 * per-tick entry on gParty.
 */
#include "adventurers/party_status.h"

#include <cstdio>

#include "adventurers/bag.h"
#include "adventurers/balloon.h"
#include "adventurers/dungeon_control.h"
#include "adventurers/dungeon_control_steps.h"
#include "adventurers/motion.h"
#include "adventurers/party.h"
#include "engine/debug_text.h"
#include "shop/shop.h"

namespace {

// These bits are OR'ed into abilityFlags every tick and are never cleared here.
int32_t abilityBitsOf(int32_t model) {
    switch (model) {
    case MODEL_RERADO: return 0xc9;
    case MODEL_ZIREZUZ: return 0x01;
    case MODEL_ZAZURU: return 0x01;
    case MODEL_DODA: return 0x85;
    case MODEL_ZUZI: return 0xa2;
    case MODEL_DEDAR: return 0x90;
    case MODEL_ZOZE: return 0;
    default: return 0x20;
    }
}

}  // namespace

void tickPartyStatus(PartyState& party) {
    party.abilityFlags |= abilityBitsOf(party.models[0]);

    countDown(party.levelGlowTimer);
    countDown(party.healGlowTimer);
    countDown(party.motions[0].whiteFlash);
    countDown(gDungeonControl.heroineCommentCooldown);

    // Ailments are checked before the countdown, so an ailment that ends this tick still gets a
    // cure try.
    bool ailing = false;
    for (int32_t& t : party.ailmentTimers) {
        if (t > 0) ailing = true;
        countDown(t);
    }
    if (ailing && tryItemEffect(ITEM_CURE, 5, 30))
        for (int32_t& t : party.ailmentTimers) t = 0;

    announceBrokenItem();

    // When several buffs end on the same tick, only the highest index is announced; the balloon
    // value is the matching item key shifted left by 6.
    int32_t ended = -1;
    for (int32_t k = 0; k < PARTY_BUFF_COUNT; k++)
        if (party.buffTimers[k] > 0 && --party.buffTimers[k] == 0) ended = k;
    if (ended >= 0) setBalloon(6, (ITEM_SPEED_MEDICINE + ended) << 6, 2, fairyBalloonSide(), 90);

    countDown(party.zazuruTimer);
    countDown(party.berserkTimer);
    countDown(party.darkSoulTimer);
    countDown(party.glideTimer);

    char line[32];
    std::snprintf(line, sizeof line, "MUTEKI %d  ", party.invincibility);
    printDebugText(44, 34, line);

    // Invincibility counts down only while the leader is unstunned and alive, and it stops at
    // -100.
    if (party.stunTimer == 0 && party.hp > 0.0f) {
        if (party.invincibility > -100) party.invincibility--;
        countDown(party.actionTimer);
    }
    countDown(party.dodgeTimer);

    party.pushFactor = 1.0f;

    for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++) {
        if (party.models[k] < 0) continue;
        float speed = 1.0f;
        // A dashing leader moves at double motion speed, while the dark soul timer doubles the
        // speed of every member.
        if ((k == 0 && party.dashing) || party.darkSoulTimer > 0) speed = 2.0f;
        advanceMotion(party.motions[k], party.models[k], speed);
    }
}

void updateStatusOfPlayer() { tickPartyStatus(gParty); }

// A timer of 0 is idle; a heal fires on the tick its timer counts from 1 down to 0.
void runDelayedHeals(PartyState& party) {
    if (party.delayedHpTimer > 0 && --party.delayedHpTimer == 0) {
        party.healGlowTimer = 20;
        healHp(party.delayedHpAmount, 1);
    }
    if (party.delayedSpTimer > 0 && --party.delayedSpTimer == 0) {
        party.healGlowTimer = 20;
        healSp(party.delayedSpAmount, 1);
    }
}

void easeGauges() {
    PartyState& party = gParty;
    // Each step is 1% of the maximum, so a full sweep takes about 100 ticks; a maximum of 500
    // moves 5 per tick.
    float hpStep = static_cast<float>(chosenMaxHp()) * 0.01f;
    if (party.hpShown < party.hp) {
        party.hpShown = party.hpShown + hpStep < party.hp ? party.hpShown + hpStep : party.hp;
        // gaugeSteps counts the ticks in a row the HP gauge has moved and goes back to 0 once it
        // matches.
        party.gaugeSteps++;
        party.gaugeRising = 1;
    } else if (party.hpShown > party.hp) {
        party.hpShown = party.hpShown - hpStep > party.hp ? party.hpShown - hpStep : party.hp;
        party.gaugeSteps++;
        party.gaugeRising = 0;
    } else {
        party.gaugeSteps = 0;
    }
    float spStep = static_cast<float>(chosenMaxSp()) * 0.01f;
    if (party.spShown < party.sp)
        party.spShown = party.spShown + spStep < party.sp ? party.spShown + spStep : party.sp;
    else if (party.spShown > party.sp)
        party.spShown = party.spShown - spStep > party.sp ? party.spShown - spStep : party.sp;
}
