// Zoze's attack and skill routines. Her attack is the shot of the arm part
// she wears (items 701..715), paid from her charge gauge; held, most shots
// repeat while the gauge lasts.
#include "adventurers/action_routines.h"

#include <cmath>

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
#include "engine/screen_mapping.h"
#include "engine/sound.h"
#include "shop/shop.h"

namespace {

constexpr int32_t NO_VOICE = -1;
constexpr int32_t SHOT_NONE = 0;         // a fresh party's, and a trap attack's


constexpr int32_t SKILL_STEPS_FROM = 60;   // the HUD's steps of her skill start here

// One arm part's shot: its kind, the line it may say (ZOZE_ATTACK_VOICES),
// the spread step it adds to holdCharge, its gauge cost and its sound; and
// from which frame a held button repeats it (0: it does not repeat so).
struct ZozeShot {
    int32_t kind;
    int32_t voice;
    int32_t spreadStep;
    int32_t gaugeCost;
    int32_t sound;
    int32_t repeatFrom;
};
// By item id 701..715; 714's kind is drawn by the control (PartyState::randomShot).
constexpr ZozeShot ZOZE_SHOTS[15] = {
    {ATTACK_RECOIL, 0, 0, 10, SOUND_ORB, 0},
    {ATTACK_SATELLITE, 0, 0, 10, SOUND_ORB, 0},
    {ATTACK_BOOMERANG, 0, 0, 5, SOUND_SHOT_SMALL, 0},
    {ATTACK_BUBBLE_FAN, 1, 4, 5, SOUND_VOLLEY, 19},
    {ATTACK_SCATTER_FAN, 1, 1, 3, SOUND_SHOT_RAPID, 17},
    {ATTACK_FAN_SHOTS, 1, 1, 2, SOUND_THRUST, 14},
    {ATTACK_HELD_BEAM, 0, 0, 5, SOUND_SHOT_BEAM, 0},
    {ATTACK_WIDE_SHOT, 1, 1, 1, SOUND_THRUST, 14},
    {ATTACK_WHIRL, 2, 0, 10, SOUND_SHOT_LAUNCH, 0},
    {ATTACK_METEOR, NO_VOICE, 0, 10, SOUND_SHOT_LAUNCH, 0},
    {ATTACK_DARK_WHIRL, 2, 0, 5, SOUND_SHOT_LAUNCH, 0},
    {ATTACK_FIXED_BEAM, NO_VOICE, 0, 10, SOUND_ORB, 0},
    {ATTACK_AIMED_FAN, 1, 1, 3, SOUND_SHOT_RAPID, 17},
    {SHOT_NONE, NO_VOICE, 0, 0, 0, 0},
    {ATTACK_LANCE_DROP, NO_VOICE, 4, 5, SOUND_SHOT_LAUNCH, 0},
};

// The row that fires a kind; null for a kind no arm part fires (no shot).
const ZozeShot* shotOfKind(int32_t kind) {
    for (const ZozeShot& s : ZOZE_SHOTS)
        if (s.kind == kind && kind != SHOT_NONE) return &s;
    return nullptr;
}

bool attackHeld(const PartyState& party) { return (heldButtons(party) & BUTTON_CONFIRM) != 0; }

// Frame 1: the worn arm part chooses the shot. Without one (or with another
// item) the last shot stays; 714 springs a trap ahead of her one time in eight.
void chooseShot(PartyState& party) {
    int32_t key = chosenAdventurerRecord().equipment[0];
    int32_t weapon = key == -1 ? -1 : key >> 6;
    if (weapon < ITEM_ZOZE_WEAPON_FIRST || weapon > ITEM_ZOZE_WEAPON_LAST) return;
    if (weapon == ITEM_ZOZE_WEAPON) {
        int32_t roll = randomInt() & 15;
        if (roll <= 1) {
            Vector3 at = vec3Add(party.positions[0], vec3Scale(dir(party.facing), 4.0f));
            triggerTrap(at.x, at.z, roll == 0 ? 1 : 3);
            party.shotKind = SHOT_NONE;   // the trap is this attack's shot
            return;
        }
        party.shotKind = party.randomShot;
        return;
    }
    const ZozeShot& row = ZOZE_SHOTS[weapon - ITEM_ZOZE_WEAPON_FIRST];
    party.shotKind = row.kind;
    if (row.voice != NO_VOICE && pickShuffled8() == 0) playVoice(ZOZE_ATTACK_VOICES[row.voice]);
}

// The nearest awake enemy in view (3D distance from the leader), or -1.
int32_t nearestEnemyInView(const Vector3& from) {
    int32_t chosen = -1;
    float best = 0.0f;
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
        const Enemy& e = gEnemies[i];
        if (e.state != ENEMY_ALIVE || e.dormancy != 0 || e.busy != 0) continue;
        if (classifyPoint(e.centre.x, e.centre.y, e.centre.z, 0.0f) >= 0) continue;
        float d = vec3Length(vec3Subtract(e.centre, from));
        if (d > 0.0f && (chosen == -1 || d < best)) {
            best = d;
            chosen = i;
        }
    }
    return chosen;
}

// Frame 10: the chosen shot with its cost and sound.
void fireShot(PartyState& party) {
    // Kept: her attack rolls no critical, so this branch answers only a
    // critical set from elsewhere.
    if (party.critical == 1) {
        playCriticalFlourish(party);
        playBagVoice(ZOZE_STRONG_VOICES, 2);
        spawnHeroAttack(party, ATTACK_CRITICAL_SLASH, -1);
        return;
    }
    const ZozeShot* row = shotOfKind(party.shotKind);
    if (!row) return;
    spawnHeroAttack(party, row->kind, -1);
    if (row->kind == ATTACK_RECOIL) setGroundVelocity(party, -0.2f, spriteAngle(party));
    party.holdCharge += row->spreadStep;
    party.chargeGauge -= row->gaugeCost;
    playSoundEffect(row->sound);
    if (row->kind == ATTACK_AIMED_FAN) {
        int32_t target = nearestEnemyInView(party.positions[0]);
        if (target >= 0) {
            const Vector3& c = gEnemies[target].centre;
            party.facing = std::atan2(c.x - party.positions[0].x, c.z - party.positions[0].z);
        }
    }
}

}  // namespace

void runZoAttack(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ATTACK);
        chooseShot(party);
        party.holdCharge = 0;
    }
    if (frame == 10) fireShot(party);
    party.velocity.x *= 0.8f;
    party.velocity.z *= 0.8f;
    const ZozeShot* row = shotOfKind(party.shotKind);
    if (row && row->kind == ATTACK_HELD_BEAM) {
        if (frame == 30 && attackHeld(party) && party.chargeGauge > 0) {
            party.chargeGauge -= 5;
            party.actionFrame = 20;
            playSoundEffect(SOUND_BEAM_HUM);
        }
    } else if (row && row->repeatFrom > 0 && frame >= row->repeatFrom && party.chargeGauge > 0 &&
               attackHeld(party)) {
        party.actionFrame = 9;   // the shot leaves again next tick
    }
    if (party.chargeGauge < 0) party.chargeGauge = 0;
    bool longShot =
        row && (row->kind == ATTACK_WHIRL || row->kind == ATTACK_DARK_WHIRL || row->kind == ATTACK_LANCE_DROP);
    if (party.actionFrame >= (longShot ? 60 : 40)) endAction(party);
}

// Her skill: a charge (kind 155) that bursts into a beam by itself; she
// stands through it and is thrown back as the beam leaves.
void runZoSkill1(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        raiseInvincibility(party, 30);
        party.berserkTimer = 360;
        party.actionTimer = 2;
        restartMotion(party, MOTION_ZOZE_CHARGE);
        party.skillStep = 0;
        playVoice(ZOZE_SKILL_VOICES[0]);
        spawnHeroAttack(party, ATTACK_GOLEM_GREAT_SPELL, -1);
    }
    if (frame == 240) playVoice(ZOZE_SKILL_VOICES[1]);
    if (frame >= SKILL_STEPS_FROM && frame % 20 == 9) party.skillStep++;
    if (frame >= 280 && frame <= 299) {
        setGroundVelocity(party, -0.9f, party.facing);
        party.afterimageTimer = 20;
    }
    if (frame >= 360) {
        party.actionTimer = 0;
        party.skillStep = 0;
        endAction(party);
    }
}
