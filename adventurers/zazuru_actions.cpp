// Zazuru's attack and skill routines: the bow drawn while the attack button
// is held (she walks meanwhile), the three trick shots and the binding that
// paralyses the enemies around her.
#include "adventurers/zazuru_actions.h"

#include <cmath>

#include "adventurers/action_routines.h"
#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/dungeon_control.h"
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




// Mask of the five skill buttons; a press of any of them during the draw hands control to
// checkSkillButtons.
constexpr uint16_t PAD_SKILLS = BUTTON_SKILL_0 | BUTTON_SKILL_1 | BUTTON_SKILL_2 | BUTTON_SKILL_3 | BUTTON_SKILL_4;

constexpr int32_t CHARGE_LEVEL = 45;      // ticks per charge level
// Charge stops growing once it reaches 269, but a single step of 4 can still carry it from 268 to
// 272.
constexpr int32_t CHARGE_GROWS_BELOW = 269;
constexpr int32_t SPARK_CHARGE = 10;

// Used both as the length of her own timer, which quickens charging, and as the length of the
// paralysis she inflicts.
constexpr int32_t BINDING_TICKS = 360;
constexpr float BINDING_REACH = 8.0f;
// Bosses, and the adventurers met as enemies, cannot be bound.
constexpr int32_t UNBINDABLE_KINDS[] = {23, 25, 27, 28, 41, 49, 54, 55};

// A tick with the attack button held: she walks, the charge grows, and a
// skill may take over the draw.
void drawBow(PartyState& party) {
    steerPlayer(party);
    float vx = party.velocity.x, vz = party.velocity.z;
    // The draw pose is set only while she is nearly still; otherwise the motion is left as it is.
    if (std::sqrt(vx * vx + vz * vz) < 0.1f) setMotion(party.motions[0], MOTION_ZAZURU_DRAW);
    if (party.holdCharge < CHARGE_GROWS_BELOW) {
        int32_t before = party.holdCharge;
        party.holdCharge += party.zazuruTimer > 0 ? 4 : 1;
        // A sound marks each crossing into a new 45-tick level, for example from 43 to 47 with the
        // timer running.
        if (party.holdCharge / CHARGE_LEVEL > before / CHARGE_LEVEL) playSoundEffect(SOUND_PROMPT);
    }
    const Vector3& l = party.positions[0];
    if (party.holdCharge >= SPARK_CHARGE)
        spawnEffectObject(nullptr, l.x, l.y + 2.0f, l.z, EFFECT_CHARGE_SPARK, 0.05f, 1);
    int32_t pressed = pressedButtons(party);
    if (pressed & PAD_SKILLS) {
        // The charge is dropped before either skill path takes over.
        party.holdCharge = 0;
        checkSkillButtons(party);
    } else if (pressed & BUTTON_CANCEL) {
        party.holdCharge = 0;
        useSkill(party);
    }
    int32_t open = gSkillCounts[chosenAdventurer()];
    // Cycles the selected skill only when more than one is open; with 3 open, skill 2 wraps to 0.
    if ((pressed & BUTTON_SUB) && open > 1) {
        party.selectedSkill = (party.selectedSkill + 1) % open;
        playSoundEffect(SOUND_CURSOR);
    }
}

bool canBeBound(const Enemy& e) {
    // A dying enemy still counts as standing if it has been kicked.
    bool standing = e.state == ENEMY_ALIVE || (e.state == ENEMY_DYING && e.kicked);
    if (!standing || e.dormancy != ENEMY_AWAKE || e.busy != 0) return false;
    // The kind is range-checked before gEnemyKinds is indexed, and only sprite-model kinds can be
    // bound.
    if (e.kind < 0 || e.kind >= ENEMY_KIND_CAPACITY || gEnemyKinds[e.kind].modelKind != ENEMY_MODEL_SPRITE) return false;
    for (int32_t kind : UNBINDABLE_KINDS)
        if (e.kind == kind) return false;
    return true;
}

void castBinding(PartyState& party) {
    playSoundEffect(SOUND_CAST);
    party.zazuruTimer = BINDING_TICKS;
    // A copy of the position, taken once and used for the ring, the puffs and the reach test.
    const Vector3 l = party.positions[0];
    spawnEffectObject(nullptr, l.x, party.groundHeights[0], l.z, EFFECT_SKILL_RING, 1.0f, 1);
    startCameraShake(32, 4, 4, 1.0f);
    // Sixteen puffs, two along each of eight directions offset by pi/4, each at radius
    // (randomUnit() + 1) * 3 plus a small random jitter.
    for (int32_t i = 0; i < 16; ++i) {
        float radius = (randomUnit() + 1.0f) * 3.0f;
        float angle = (float)i * (2.0f * PI / 8.0f) + PI / 4.0f;
        float jitterX = (randomUnit() - 0.5f) * 0.5f;
        float jitterZ = (randomUnit() - 0.5f) * 0.5f;
        spawnEffectObject(nullptr, l.x + radius * std::sin(angle) + jitterX, 0.5f, l.z + radius * std::cos(angle) + jitterZ,
                          EFFECT_DUST_PUFF, 0.75f, 1);
    }
    for (const Enemy& e : gEnemies) {
        // Reach is measured on the ground plane only, ignoring height, and the enemy index is its
        // offset in gEnemies.
        float dx = e.position.x - l.x, dz = e.position.z - l.z;
        if (std::sqrt(dx * dx + dz * dz) < BINDING_REACH && canBeBound(e)) paralyseEnemy(static_cast<int32_t>(&e - gEnemies), BINDING_TICKS);
    }
}

}  // namespace

int32_t zazuruShotKind(int32_t charge) {
    static constexpr int32_t KINDS[6] = {77, 78, 79, 80, 165, 166};
    // One shot kind for each 45 points of charge, clamped to the last entry: a charge of 100 gives
    // level 2, and 272 gives level 6, which is clamped to index 5.
    int32_t level = charge / CHARGE_LEVEL;
    // A negative charge falls back to the first kind.
    if (level < 0) level = 0;
    return KINDS[level < 5 ? level : 5];
}

void runZaAttack(PartyState& party) {
    // While confirm is held and attackWord is 0, the draw runs instead and actionFrame does not
    // advance.
    if ((heldButtons(party) & BUTTON_CONFIRM) && party.attackWord == 0) {
        drawBow(party);
        return;
    }
    int32_t frame = ++party.actionFrame;
    // Set on each tick so that holding confirm does not draw again, except at frame 1 as noted
    // below.
    party.attackWord = 1;
    if (frame == 1) {
        rollCritical(party);
        // A press on the next tick draws again, the charge kept.
        party.attackWord = 0;
        setMotion(party.motions[0], MOTION_ZAZURU_LOOSE);
    }
    if (frame == 5) playCriticalFlourish(party);
    if (frame == 6) {
        if (party.critical == 1)
            playBagVoice(ZAZURU_CRITICAL_VOICES, 3);
        else
            playBagVoice(ZAZURU_ATTACK_VOICES, 4);
    }
    if (frame == 12) {
        playSoundEffect(SOUND_ARROW);
        // The arrow's kind comes from the charge built while drawing, and that charge is spent
        // here.
        spawnHeroAttack(party, zazuruShotKind(party.holdCharge), -1);
        party.holdCharge = 0;
    }
    // The cancel window opens at frame 20, after the arrow has left.
    if (frame >= 20 && runCancelWindow(party)) return;
    if (frame >= 35) endAction(party);
}

void runZaSkill1(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ATTACK);
        playBagVoice(ZAZURU_SHOT_VOICES, 3);
        raiseInvincibility(party, 30);
    }
    if (frame == 20) {
        playSoundEffect(SOUND_VOLLEY);
        spawnHeroAttack(party, ATTACK_VOLLEY, -1);
    }
    if (frame >= 25) endAction(party);
}

void runZaSkill2(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ATTACK);
        playBagVoice(ZAZURU_BOUNCE_VOICES, 2);
        raiseInvincibility(party, 30);
        splashIfInWater(party);
    }
    if (frame == 20) {
        playSoundEffect(SOUND_ARROW);
        spawnHeroAttack(party, ATTACK_BOUNCING_ARROW, -1);
        playSoundEffect(SOUND_SWING);
    }
    if (frame >= 45) endAction(party);
}

void runZaSkill3(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ZAZURU_AIM);
        playBagVoice(ZAZURU_SHOT_VOICES, 3);
        raiseInvincibility(party, 30);
    }
    if (frame == 16) {
        playSoundEffect(SOUND_ARROW);
        spawnHeroAttack(party, ATTACK_ARROW_RAIN, -1);
    }
    if (frame >= 55) endAction(party);
}

void runZaSkill4(PartyState& party) {
    int32_t frame = ++party.actionFrame;
    if (frame == 1) {
        restartMotion(party, MOTION_ZAZURU_AIM);
        playBagVoice(ZAZURU_BINDING_VOICES, 3);
        raiseInvincibility(party, 30);
    }
    // The binding lands on the second tick, after the aim motion has started.
    if (frame == 2) castBinding(party);
    if (frame >= 15) endAction(party);
}
