/*
 * Runs the player's per-tick update on dungeon floors and on the shop stage. updateDungeonParty
 * plays the start and remark voices, then updateDungeonPlayer gates input, runs the floor entry
 * steps, the warp, status and the action state machine, applies gravity and the speed limit, then
 * the hop, movement with collision, water splashes, friction and footsteps, and marks the
 * mini-map. updatePlayerAction dispatches on party.actionState: steering and buttons while free,
 * otherwise each model's attack and skill routines. State lives in gParty and gDungeonControl.
 * Skills pay SP through spendSp, where worn charms may halve or refill it.
 */
#include "adventurers/dungeon_control.h"
#include "engine/math.h"

#include <cmath>

#include "adventurers/action_routines.h"
#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/bag.h"
#include "adventurers/balloon.h"
#include "adventurers/dungeon_control_steps.h"
#include "adventurers/gem_collection.h"
#include "adventurers/hero_attacks.h"
#include "adventurers/motion.h"
#include "adventurers/party_status.h"
#include "adventurers/shop_floor.h"
#include "adventurers/time_limit.h"
#include "adventurers/trail.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "field/field_state.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/story.h"

// SP cost by adventurer and skill slot, indexed by chosenAdventurer() and party.selectedSkill.
// useSkill replaces it with maximum SP for Zoze's model and with 1 under FLAG_SKILLS_COST_ONE.
const int32_t SKILL_SP_COSTS[ADVENTURER_COUNT][SKILL_SLOTS] = {
    {5, 5, 5, 5, 0},     // Vuror
    {5, 5, 5, 5, 0},     // Rerado
    {5, 5, 5, 25, 5},    // Zirezuz
    {4, 5, 8, 10, 0},    // Zazuru
    {5, 20, 5, 5, 0},    // Zuzi
    {5, 8, 10, 5, 0},    // Doda
    {10, 20, 30, 5, 0},  // Dedar
    {5, 5, 5, 5, 0},     // Zoze (pays her maximum SP)
};

DungeonControlState gDungeonControl;

// The departure names the run's adventurer; a value naming none is read as
// adventurer 0, as the floor start reads it.
int32_t chosenAdventurer() {
    return gChosenAdventurer < 0 || gChosenAdventurer >= ADVENTURER_COUNT ? 0 : gChosenAdventurer;
}

AdventurerRecord& chosenAdventurerRecord() { return runningGameState().adventurers[chosenAdventurer()]; }

// Max HP is base plus the bonus that medicines raise: base 80 and bonus 12 give 92.
int32_t chosenMaxHp() {
    const AdventurerRecord& a = chosenAdventurerRecord();
    return a.hpBase + a.hpBonus;
}

int32_t chosenMaxSp() {
    const AdventurerRecord& a = chosenAdventurerRecord();
    return a.spBase + a.spBonus;
}

namespace {

// Radians per call that the camera yaw turns toward its target; turnToward uses it in steerPlayer
// and again at the end of updateDungeonPlayer.
constexpr float CAMERA_TURN_STEP = 0.0628f;

// Bits of party.abilityFlags. ABILITY_DASH enables dashing at all, and the other bits shape how
// steerPlayer and updatePlayerAction run a dash.
enum AbilityFlag : int32_t {
    ABILITY_DASH_STEERS = 0x01,
    ABILITY_DASH_ATTACK_138 = 0x02,
    ABILITY_DASH_ATTACK_139 = 0x04,
    ABILITY_DASH_GUARD_30 = 0x08,
    ABILITY_DASH_FADE = 0x10,
    ABILITY_DASH_GLIDE = 0x20,
    ABILITY_DASH_FOLLOWS_PAD = 0x40,
    ABILITY_DASH = 0x80,
};

// Items read here.

constexpr uint16_t PAD_DIRECTIONS = BUTTON_RIGHT | BUTTON_LEFT | BUTTON_UP | BUTTON_DOWN;
// Mask tested before checkSkillButtons scans BUTTON_SKILL_0 << slot for each slot.
constexpr uint16_t PAD_SKILLS = 0x3e00;

// Attack kinds that Zoze's random shot is drawn from by randomInt() % 13.
constexpr int32_t ZOZE_RANDOM_SHOTS[13] = {113, 118, 120, 122, 114, 117, 119, 121, 116, 115, 126, 123, 125};

// Shop stages have codes up to SHOP_STAGE_LAST; with no current stage, every check counts as a
// dungeon floor.
bool onShopStage() { return gCurrentStage && gCurrentStage->stageCode <= SHOP_STAGE_LAST; }

bool onDungeonFloor() { return !onShopStage(); }


// Slippery under foot: floor condition 9 or the second ailment, unless the
// sure-footing item is worn.
bool slipperyGround(const PartyState& party) {
    bool slippery = isFloorConditionActive(9) || party.ailmentTimers[1] > 0;
    return slippery && !isItemEquipped(ITEM_SURE_FOOTING);
}

// On the ground when member 0 is at or below its ground height.
bool onGround(const PartyState& party) { return party.positions[0].y <= party.groundHeights[0]; }

bool inWater(const PartyState& party) { return party.ground[0].floorFlag == 1; }

// The surface code of the ground under member 0; -1 when unknown.
int32_t groundSurface(const PartyState& party) { return hitSurface(party.ground[0]); }

// The first of up, down, left, right among the bits.
int32_t firstDirection(int32_t bits) {
    // The order of preference is fixed, so up held together with right yields up.
    for (int32_t bit : {BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT})
        if (bits & bit) return bit;
    return 0;
}

int32_t oppositeDirection(int32_t bit) {
    switch (bit) {
    case BUTTON_RIGHT: return BUTTON_LEFT;
    case BUTTON_LEFT: return BUTTON_RIGHT;
    case BUTTON_UP: return BUTTON_DOWN;
    case BUTTON_DOWN: return BUTTON_UP;
    default: return 0;
    }
}

// Heading in radians of a dash direction: up, or no direction, is 0; down is PI; left is PI/2;
// right is 3PI/2. Callers use it with sin for x and cos for z.
float dashHeading(int32_t bit) {
    switch (bit) {
    case BUTTON_DOWN: return PI;
    case BUTTON_LEFT: return PI / 2.0f;
    case BUTTON_RIGHT: return 3.0f * PI / 2.0f;
    default: return 0.0f;
    }
}

void runAttackRoutine(PartyState& party) {
    // Any model not listed runs runVuAttack.
    switch (party.models[0]) {
    case MODEL_RERADO: runReAttack(party); break;
    case MODEL_ZIREZUZ: runZiAttack(party); break;
    case MODEL_ZAZURU: runZaAttack(party); break;
    case MODEL_DODA: runDoAttack(party); break;
    case MODEL_ZUZI: runZuAttack(party); break;
    case MODEL_DEDAR: runDeAttack(party); break;
    case MODEL_ZOZE: runZoAttack(party); break;
    default: runVuAttack(party); break;
    }
}

using Routine = void (*)(PartyState&);

// The routine of skill id 0..4 by model; null where the model has none.
Routine skillRoutine(int32_t model, int32_t skill) {
    static const Routine VU[5] = {runVuSkill1, runVuSkill2, nullptr, nullptr, nullptr};
    static const Routine RE[5] = {runReSkill1, runReSkill2, runReSkill3, nullptr, nullptr};
    static const Routine ZI[5] = {runZiSkill1, runZiSkill2, runZiSkill3, runZiSkill4, runZiSkill5};
    static const Routine ZA[5] = {runZaSkill1, runZaSkill2, runZaSkill3, runZaSkill4, nullptr};
    static const Routine ZU[5] = {runZuSkill1, runZuSkill2, runZuSkill3, runZuSkill4, nullptr};
    static const Routine DO[5] = {runDoSkill1, runDoSkill2, runDoSkill3, runDoSkill4, nullptr};
    static const Routine DE[5] = {runDeSkill1, runDeSkill2, runDeSkill3, nullptr, nullptr};
    static const Routine ZO[5] = {runZoSkill1, nullptr, nullptr, nullptr, nullptr};
    const Routine* row = VU;
    switch (model) {
    case MODEL_RERADO: row = RE; break;
    case MODEL_ZIREZUZ: row = ZI; break;
    case MODEL_ZAZURU: row = ZA; break;
    case MODEL_ZUZI: row = ZU; break;
    case MODEL_DODA: row = DO; break;
    case MODEL_DEDAR: row = DE; break;
    case MODEL_ZOZE: row = ZO; break;
    default: break;
    }
    Routine r = row[skill];
    // The first two skills of a model without its own routine are Vuror's.
    if (!r && skill < 2) r = VU[skill];
    return r;
}

// Step 4: the warp trap's sequence; true while it runs (nothing else happens).
bool runWarp(PartyState& party) {
    if (gDungeonControl.warpTimer <= 0) return false;
    int32_t t = ++gDungeonControl.warpTimer;
    party.facing += 0.5f;
    if (t == 35) playSoundEffect(SOUND_WARP);
    if (t == 60) warpToRandomCell();
    if (t >= 30 && t < 60) {
        deepenWorldFade();
    } else if (t >= 60) {
        liftWorldFade();
    }
    if (t >= 60 && t <= 109) snapCamera();
    if (t >= 120) gDungeonControl.warpTimer = 0;
    if (party.invincibility < 60) party.invincibility = 60;
    int32_t side = party.sideFacing;
    // The sprite direction is refreshed here because the rest of the tick, which would do it, is
    // skipped.
    party.motions[0].direction = spriteDirectionFor(party.facing, gCamera.yaw, side);
    party.sideFacing = side;
    return true;
}

// Step 12: the entry and recovery hop.
void runHop(PartyState& party) {
    // hopTimer counts up from 1 and clears at hopLength. Frame 1 gives an upward kick, and frames
    // up to 14 push along the facing by hopPush / 100 a tick, so hopPush 5 adds 0.05. Frames
    // 11..24 leave spray or dust unless gSEasyDisp is set, and a stun cancels the hop.
    if (party.hopTimer <= 0 || party.actionState == ACTION_STUNNED) return;
    const Vector3& p = party.positions[0];
    if (party.hopTimer == 1) {
        party.invincibility = 5;
        party.velocity.y = 0.2f;
        setMotion(party.motions[0], MOTION_STAND);
    }
    if (party.hopTimer <= 14) {
        float push = static_cast<float>(gDungeonControl.hopPush) / 100.0f;
        party.velocity.x += std::sin(party.facing) * push;
        party.velocity.z += std::cos(party.facing) * push;
    }
    if (party.hopTimer == 10) playSoundEffect(SOUND_HOP);
    if (party.hopTimer > 10) setMotion(party.motions[0], MOTION_STAND);
    if (party.hopTimer >= 11 && party.hopTimer <= 24 && !gSEasyDisp) {
        if (inWater(party))
            spawnEffectObject(&party, p.x, p.y, p.z, EFFECT_WATER_SPRAY, 0.15f, 1);
        else
            spawnEffectObject(&party, p.x, p.y, p.z, EFFECT_STAGE_DUST, 0.15f, 1);
    }
    party.hopTimer++;
    if (party.hopTimer >= gDungeonControl.hopLength) party.hopTimer = 0;
}

void splash(PartyState& party) {
    // Disarms the splash until member 0 touches ground again, so one rise through the surface
    // splashes once.
    party.splashArmed = 0;
    playWaterSplash(party);
}

// Step 14: splashes of member 0 in water.
void runWaterSplashes(PartyState& party, bool waterBefore) {
    // Two cases splash: rising through the surface while armed and airborne, or entering water
    // since before the move at more than 0.2 downward; touching ground rearms the splash.
    if (!inWater(party)) return;
    const Vector3& p = party.positions[0];
    bool grounded = onGround(party);
    if (p.y < party.ground[0].surfaceHeight && party.velocity.y > 0.0f && !grounded && party.splashArmed == 1)
        splash(party);
    else if (!waterBefore && party.velocity.y < -0.2f)
        splash(party);
    if (grounded) party.splashArmed = 1;
}

// Step 15: friction by where member 0 is.
void applyFriction(PartyState& party) {
    // The first case that holds wins: hopping, airborne, a wind-snow stage without sure footing,
    // slippery ground, then plain ground, where the second attack slides longer. Horizontal speed
    // keeps that fraction each tick, so 0.82 of 0.2 leaves 0.164; vertical speed always keeps
    // 0.95.
    float f;
    if (party.hopTimer > 0) {
        f = 0.97f;
    } else if (!onGround(party)) {
        f = 0.99f;
    } else if (gCurrentStage && gCurrentStage->windsnow && !isItemEquipped(ITEM_SURE_FOOTING)) {
        f = 0.95f;
    } else if (slipperyGround(party)) {
        f = 0.998f;
    } else {
        f = party.actionState == ACTION_SECOND_ATTACK ? 0.95f : 0.82f;
    }
    party.velocity.x *= f;
    party.velocity.z *= f;
    party.velocity.y *= 0.95f;
}

// Step 17: dust and footstep sounds while walking on the ground.
void runFootsteps(PartyState& party) {
    float vx = party.velocity.x;
    float vz = party.velocity.z;
    // Needs ground contact and horizontal speed above 0.1. Dust appears every 16th party tick, or
    // every tick while dashing, and a footstep sounds on walk-motion tick 10 of each 16.
    if (!onGround(party) || std::sqrt(vx * vx + vz * vz) <= 0.1f) return;
    const Vector3& p = party.positions[0];
    if (!gSEasyDisp && (party.tick % 16 == 0 || party.dashing)) {
        float ox = randomUnit() * 0.5f - 0.25f;
        float oz = randomUnit() * 0.5f - 0.25f;
        spawnEffectObject(&party, p.x + ox, p.y + 0.5f, p.z + oz, EFFECT_DUST_PUFF, 0.125f, 1);
    }
    if (party.motions[0].motion == MOTION_WALK && party.motions[0].ticks % 16 == 10) playSoundEffect(SOUND_FOOTSTEP);
}

// Step 22: the mini-map's visited cells and the marks they uncover.
void visitMapCells(const PartyState& party) {
    // Condition 19 marks every cell; otherwise condition 24 stops marking. Cells sit 40 units
    // apart along negative x and z, and a cell counts when member 0 is within 20 of it on both
    // axes, so row 1, column 2 covers x -100..-60 and z -60..-20. Layout cells whose grid cell has
    // any flag are then marked seen.
    bool all = isFloorConditionActive(19);
    if (!all && isFloorConditionActive(24)) return;
    const Vector3& p = party.positions[0];
    int32_t cols = gFloorGrid.roomsX < MAP_GRID_SIZE ? gFloorGrid.roomsX : MAP_GRID_SIZE;
    int32_t rows = gFloorGrid.roomsY < MAP_GRID_SIZE ? gFloorGrid.roomsY : MAP_GRID_SIZE;
    for (int32_t r = 0; r < rows; r++)
        for (int32_t c = 0; c < cols; c++) {
            float cx = -40.0f * static_cast<float>(c);
            float cz = -40.0f * static_cast<float>(r);
            if (all || (std::fabs(cx - p.x) <= 20.0f && std::fabs(cz - p.z) <= 20.0f))
                markMapCellVisited(r, c);
        }
    for (int32_t i = 0; i < LAYOUT_CELL_MAX; i++) {
        int32_t c = gLayoutCells.cells[i].col;
        int32_t r = gLayoutCells.cells[i].row;
        if (c >= 0 && c < MAP_GRID_SIZE && r >= 0 && r < MAP_GRID_SIZE && gFloorGrid.mapGrid[r][c].flags)
            markLayoutCellSeen(i);
    }
}

// Step 3 of the player's update on dungeon floors: items thrown away in the
// menu, and the floor's condition roll. The roll waits until the player
// steers: the banner it starts runs the frame alone and counts only then, so
// a banner started under the floor's countdown or its equip prompt would
// hold them, and the floor, for good.
void runFloorEntrySteps(PartyState& party) {
    const Vector3& p = party.positions[0];
    // Drains the menu queue each tick and sprays each key back as a pickup: kind is the bits from
    // 6 up plus PICKUP_ITEM_FIRST, the flag comes from bit 4, and plus from the low four bits.
    for (int32_t key = takeMenuUsedItem(); key != -1; key = takeMenuUsedItem())
        sprayDropsWithPlus(&party, p.x, p.y, p.z, (key >> 6) + PICKUP_ITEM_FIRST, 1, 0.7f, (key >> 4) & 1, 0, key & 0x0f);
    // A rollState of 0 means no roll has been made on this floor; forced input must be off and no
    // banner may be counting.
    if (gDungeonControl.forcedInput == -1 && gConditionBanner.counter == 0 && gFloorConditionList.rollState == 0 &&
        playerControlFree()) {
        rollFloorConditions();
        if (!isBossFloor() && gFloorConditionList.count > 0) startConditionBanner();
    }
    advanceConditionNameSlide();
}

// Zoze's charge gauge (step 1 of the buttons); false while no attack may start.
bool runZozeGauge(PartyState& party) {
    // Other models may always attack. For Zoze, stages 1..10 refill the gauge: each tick adds 2 to
    // the accumulator, and every fifth tick adds 10 to the gauge, until it reaches the cap of 100
    // after 50 ticks and stage 11 begins. Stages 11..60 count on, then clear. An empty gauge left
    // idle for 90 ticks starts a refill, and attacks need a non-refill stage and a gauge above 0.
    if (party.models[0] != MODEL_ZOZE) {
        party.chargeSegments = 0;
        return true;
    }
    party.chargeSegments = 10;
    int32_t cap = 10 * party.chargeSegments;
    bool rechargeStarted = false;
    bool attackAllowed = true;
    if (party.chargeStage >= 1 && party.chargeStage <= 10) {
        attackAllowed = false;
        if (party.chargeStage < 10) party.chargeStage++;
        party.chargeAccumulator += 2.0f;
        if (party.chargeAccumulator >= 10.0f) {
            party.chargeAccumulator = 0.0f;
            party.chargeGauge += 10;
        }
        if (party.chargeGauge >= cap) {
            party.chargeGauge = cap;
            party.chargeStage = 11;
        }
    } else {
        if (party.chargeStage >= 11) {
            if (++party.chargeStage > 60) party.chargeStage = 0;
        }
        if (party.chargeGauge <= 0) {
            if (++party.chargeIdle >= 90) {
                party.chargeIdle = 0;
                party.chargeStage = 1;
                party.chargeAccumulator = 0.0f;
                rechargeStarted = true;
            }
        } else {
            party.chargeIdle = 0;
        }
    }
    // A new random shot is drawn when none is set or a refill has just begun, and only while
    // Zoze's own weapon, read as key >> 6, is in slot 0.
    if (party.randomShot == -1 || rechargeStarted) {
        int32_t weapon = chosenAdventurerRecord().equipment[0];
        if (weapon != -1 && weapon >> 6 == ITEM_ZOZE_WEAPON) party.randomShot = ZOZE_RANDOM_SHOTS[randomInt() % 13];
    }
    return attackAllowed && party.chargeGauge > 0;
}

}  // namespace

float playerSpeedLimit(const PartyState& party) {
    float s;
    if (onShopStage()) {
        s = 0.175f;
    } else {
        const CharaRecord& c = gCharaTable[chosenAdventurer()];
        s = party.dashing ? c.dashSpeed : c.walkSpeed;
    }
    if (isItemEquipped(ITEM_SPEED_SMALL)) s += 0.02f;
    if (isItemEquipped(ITEM_SPEED_LARGE)) s += 0.08f;
    if (isFloorConditionActive(11) || isFloorConditionActive(12) || party.buffTimers[0] > 0 ||
        party.buffTimers[3] > 0)
        s *= 1.3f;
    if (party.actionState == ACTION_STUNNED) s = 0.5f;
    if (party.actionState == ACTION_SKILL_FIRST || party.actionState == ACTION_SKILL_FIRST + 1)
        s = party.models[0] == MODEL_DEDAR ? 1.0f : 0.5f;
    if (inWater(party)) {
        float depth = party.ground[0].surfaceHeight - party.positions[0].y;
        depth = depth < 0.0f ? 0.0f : (depth > 1.0f ? 1.0f : depth);
        s = 0.3f - 0.1f * depth;
    }
    return s;
}

// Maps facing plus camera yaw to one of eight directions, each centred on its heading by the PI/8
// offset; the +8 keeps small negative sums positive. Directions 2 or 6 set sideFacing and 0 or 4
// clear it, and diagonals then snap toward the last such axis. Facing 0 with yaw 0 gives 8.5, so
// direction 0.
int32_t spriteDirectionFor(float facing, float cameraYaw, int32_t& sideFacing) {
    float turns = (facing + cameraYaw + PI / 8.0f) / (2.0f * PI) * 8.0f + 8.0f;
    int32_t d = static_cast<int32_t>(turns) % 8;
    if (d < 0) d += 8;
    if (d == 2 || d == 6) sideFacing = 1;
    if (d == 0 || d == 4) sideFacing = 0;
    if (sideFacing) {
        if (d == 1 || d == 3) d = 2;
        if (d == 5 || d == 7) d = 6;
    } else {
        if (d == 1 || d == 7) d = 0;
        if (d == 3 || d == 5) d = 4;
    }
    return d;
}

// The spray and sound always play. On smallwater stages that is all; otherwise four ripples of
// growing scale appear on the water surface within half a unit of member 0.
void playWaterSplash(PartyState& party) {
    const Vector3& p = party.positions[0];
    spawnEffectObject(&party, p.x, p.y, p.z, EFFECT_WATER_SPRAY, 0.3f, 12);
    playSoundEffect(SOUND_SPLASH);
    if (gCurrentStage && gCurrentStage->smallwater) return;
    float water = party.ground[0].surfaceHeight;
    for (float scale : {0.5f, 0.8f, 1.1f, 1.4f}) {
        float r = randomUnit();
        float r2 = randomUnit();
        spawnEffectObject(&party, p.x + r - 0.5f, water, p.z + r2 - 0.5f, EFFECT_RIPPLE, scale, 1);
    }
}

// Returns 0 and spends nothing when SP is short. Condition 1 halves the cost for every model but
// Zoze, with a floor of 1. The half-SP charm is tried only when SP covers half, and when it fires
// half is paid, at least 1: cost 5 under condition 1 becomes 2, and the charm makes it 1. Paying
// restarts the rest timer, and below half max SP the refill charm may add a quarter of max, capped
// at 100.
int32_t spendSp(PartyState& party, int32_t cost) {
    bool zoze = party.models[0] == MODEL_ZOZE;
    if (!zoze && isFloorConditionActive(1)) cost /= 2;
    if (cost < 1) cost = 1;
    int32_t half = cost / 2 > 1 ? cost / 2 : 1;
    if (party.sp >= static_cast<float>(half) && !zoze && tryItemEffect(ITEM_HALF_SP, 10, 10)) {
        party.sp -= static_cast<float>(half);
    } else {
        if (party.sp < static_cast<float>(cost)) return 0;
        party.sp -= static_cast<float>(cost);
    }
    party.spRestTimer = 60;
    int32_t most = chosenMaxSp();
    if (party.sp < static_cast<float>(most / 2) && tryItemEffect(ITEM_SP_REFILL, 5, 30))
        party.sp += static_cast<float>(most / 4 < 100 ? most / 4 : 100);
    return 1;
}

// Pays the selected slot's cost and, on success, starts the skill that gSkillSlots maps to that
// slot at actionFrame 0. It returns 0 for an out-of-range slot or a failed payment, otherwise the
// skill id.
int32_t useSkill(PartyState& party) {
    int32_t adventurer = chosenAdventurer();
    int32_t slot = party.selectedSkill;
    if (slot < 0 || slot >= SKILL_SLOTS) return 0;
    int32_t cost = party.models[0] == MODEL_ZOZE ? chosenMaxSp() : SKILL_SP_COSTS[adventurer][slot];
    if (storyFlag(FLAG_SKILLS_COST_ONE)) cost = 1;
    if (!spendSp(party, cost)) return 0;
    int32_t skill = gSkillSlots[adventurer][slot];
    party.critical = 0;
    party.actionState = ACTION_SKILL_FIRST + skill;
    party.actionFrame = 0;
    return skill;
}

void checkSkillButtons(PartyState& party) {
    // Berserk and Dark Soul block skill buttons. Only the lowest pressed skill button counts; a
    // slot past the adventurer's skill count is ignored and also ends the scan.
    if (party.berserkTimer > 0 || party.darkSoulTimer > 0) return;
    int32_t pressed = party.input ? party.input->pressed : 0;
    for (int32_t slot = 0; slot < SKILL_SLOTS; slot++) {
        if (!(pressed & (BUTTON_SKILL_0 << slot))) continue;
        if (slot < gSkillCounts[chosenAdventurer()]) {
            party.selectedSkill = slot;
            useSkill(party);
        }
        return;
    }
}

void handleActionButtons(PartyState& party) {
    bool attackAllowed = runZozeGauge(party);
    int32_t pressed = party.input ? party.input->pressed : 0;
    int32_t held = party.input ? party.input->raw : 0;
    // Zazuru attacks while the button is held, the others on a press. Confirm first takes the
    // nearest pickup, then starts the attack if Zoze's gauge allows, stopping the party except on
    // slippery ground or for Zazuru. Sub cycles the selected skill when two or more are open, so
    // slot 2 of 3 wraps to 0.
    int32_t attackWord = party.models[0] == MODEL_ZAZURU ? held : pressed;
    if (attackWord & BUTTON_CONFIRM) {
        if (party.nearestPickup >= 0) pickUpNearest();
        if (!attackAllowed) return;
        if (!slipperyGround(party) && party.models[0] != MODEL_ZAZURU) {
            party.velocity.x = 0.0f;
            party.velocity.z = 0.0f;
        }
        party.critical = 0;
        party.actionState = ACTION_ATTACK;
        party.actionFrame = 0;
        party.hitFlags = 0;
        party.attackWord = 0;
        party.holdCharge = 0;
        return;
    }
    int32_t adventurer = chosenAdventurer();
    if (pressed & BUTTON_SUB) {
        int32_t open = gSkillCounts[adventurer];
        if (open >= 2) {
            party.selectedSkill = (party.selectedSkill + 1) % open;
            playSoundEffect(SOUND_CURSOR);
        }
    }
    if (pressed & PAD_SKILLS) checkSkillButtons(party);
    // A skill already started by its own button this tick is not paid twice.
    if ((pressed & BUTTON_CANCEL) && party.actionState == ACTION_FREE && party.berserkTimer <= 0 &&
        party.darkSoulTimer <= 0)
        useSkill(party);
}

void steerPlayer(PartyState& party) {
    gCamera.yaw = turnToward(gCamera.yaw, party.cameraYawTarget, CAMERA_TURN_STEP);
    getPadDirection(party);
    int32_t held = party.input ? party.input->raw : 0;
    int32_t pressed = party.input ? party.input->pressed : 0;
    int32_t heldDirections = held & PAD_DIRECTIONS;
    int32_t pressedDirections = pressed & PAD_DIRECTIONS;

    // A direction press opens a 15-tick window, and pressing the same direction again inside it
    // starts the dash. The start may spawn a dash attack and grants invincibility only once the
    // previous invincibility has run below -15 (fade) or -30 (guard). The dash ends on release or
    // reversal, or with fade after 40 ticks, when the leader also dims by 64 a tick from tick 5.
    if (onDungeonFloor() && (party.abilityFlags & ABILITY_DASH)) {
        if (!party.dashing) {
            party.dashTicks = 0;
            if (pressedDirections & party.dashDirection) {
                party.dashing = 1;
                party.critical = 0;
                if (party.abilityFlags & ABILITY_DASH_ATTACK_138)
                    spawnHeroAttack(party, ATTACK_DASH_CRASH, -1);
                else if (party.abilityFlags & ABILITY_DASH_ATTACK_139)
                    spawnHeroAttack(party, ATTACK_DASH_BUMP, -1);
                if (party.abilityFlags & ABILITY_DASH_FADE) {
                    if (party.invincibility < -15) {
                        party.afterimageTimer = 15;
                        party.invincibility = 40;
                    }
                    party.actionTimer = 40;
                }
                if ((party.abilityFlags & ABILITY_DASH_GUARD_30) && party.invincibility < -30) {
                    party.afterimageTimer = 30;
                    party.invincibility = 30;
                }
            } else {
                if (party.dashWindow > 0 && --party.dashWindow == 0) party.dashDirection = 0;
                if (pressedDirections) {
                    party.dashDirection = firstDirection(pressedDirections);
                    party.dashWindow = 15;
                }
            }
        } else {
            if ((party.abilityFlags & ABILITY_DASH_FOLLOWS_PAD) && heldDirections)
                party.dashDirection = firstDirection(heldDirections);
            bool released = !(held & party.dashDirection) || (held & oppositeDirection(party.dashDirection));
            bool timedOut = false;
            if (party.abilityFlags & ABILITY_DASH_FADE) {
                party.dashTicks++;
                if (party.dashTicks > 39) timedOut = true;
                if (party.dashTicks >= 5) party.leaderAlpha = party.leaderAlpha > 64 ? party.leaderAlpha - 64 : 0;
            }
            if (released || timedOut) {
                party.dashing = 0;
                if (released && (party.abilityFlags & ABILITY_DASH_GLIDE)) {
                    party.glideTimer = 20;
                    party.glideAngle = party.facing;
                }
            }
        }
    } else {
        party.dashing = 0;
    }

    bool grounded = onGround(party);
    // Acceleration along the facing is 0.1 a tick, 0.02 on slippery ground or while gliding, 0.001
    // on steep ground with |normalY| below 0.5, and 0.03 airborne; later checks override earlier
    // ones.
    if (heldDirections) {
        float a = 0.1f;
        if (slipperyGround(party) || party.glideTimer > 0) a = 0.02f;
        if (grounded && std::fabs(party.ground[0].normalY) < 0.5f) a = 0.001f;
        if (!grounded) a = 0.03f;
        party.velocity.x += std::sin(party.facing) * a;
        party.velocity.z += std::cos(party.facing) * a;
    }
    if (party.glideTimer > 0) {
        party.velocity.x += std::sin(party.glideAngle) * 0.03f;
        party.velocity.z += std::cos(party.glideAngle) * 0.03f;
    }

    int32_t surface = groundSurface(party);
    // Surfaces 1 and 2 and near-vertical ground show the stand motion even while a direction is
    // held.
    bool walkable = grounded && surface != 1 && surface != 2 && std::fabs(party.ground[0].normalY) >= 0.05f;
    setMotion(party.motions[0], heldDirections && walkable ? MOTION_WALK : MOTION_STAND);

    // airTicks counts only after something has set it above 0, and touching ground clears it.
    if (grounded)
        party.airTicks = 0;
    else if (party.airTicks > 0)
        party.airTicks++;
}

void updatePlayerAction() {
    PartyState& party = gParty;
    int32_t held = party.input ? party.input->raw : 0;
    int32_t pressed = party.input ? party.input->pressed : 0;

    // The SP rest timer runs down only while the party stands still and free, and clamps SP to max
    // when it reaches 0; any action cancels a dash.
    bool moving = std::fabs(party.velocity.x) >= 0.01f || std::fabs(party.velocity.z) >= 0.01f;
    if (moving || party.actionState != ACTION_FREE) {
        party.spRestTimer = 60;
    } else if (party.spRestTimer > 0 && --party.spRestTimer == 0) {
        float most = static_cast<float>(chosenMaxSp());
        if (party.sp > most) party.sp = most;
    }

    if (party.tapWindow > 0 && ++party.tapWindow > 60) party.tapWindow = 0;
    if (party.actionState != ACTION_FREE) {
        party.dashing = 0;
        party.dashWindow = 0;
        party.dashDirection = 0;
    }

    if (party.dashing) {
        float h = dashHeading(party.dashDirection);
        float dx = 1.4f * std::sin(h);
        float dz = 1.4f * std::cos(h);
        const Vector3& p = party.positions[0];
        float t;
        CollisionHit hit;
        // The dash casts a 1.4-unit segment along its heading at 0.7 above member 0; a wall hit
        // stuns for 60 ticks with a small knock-back and a camera shake.
        if (castMapSegment(p.x, p.y + 0.7f, p.z, dx, 0.0f, dz, &t, &hit)) {
            playDamageVoice(0);
            playSoundEffect(SOUND_THUD);
            party.stunTimer = 60;
            setMotion(party.motions[0], MOTION_STUNNED);
            party.velocity = Vector3{-0.1f * dx, 0.3f, -0.1f * dz};
            party.actionState = ACTION_STUNNED;
            startCameraShake(8, 4, 4, 0.5f);
        }
    } else if (party.abilityFlags & ABILITY_DASH_FADE) {
        party.leaderAlpha = party.leaderAlpha + 64 < 255 ? party.leaderAlpha + 64 : 255;
    }

    // In the shop's morning sequence, before the story visit flag is set, the first 200 field
    // ticks hold member 0 in a pose facing member 2 and skip the rest of the update.
    if (onShopStage() && gShopSequence == SHOP_SEQUENCE_MORNING && gFieldTicks < 200 &&
        !storyFlag(FLAG_STORY_VISIT)) {
        party.facing = party.positions[0].x > party.positions[2].x ? -PI / 2.0f : PI / 2.0f;
        setMotion(party.motions[0], MOTION_HELD_POSE);
        return;
    }

    switch (party.actionState) {
    case ACTION_FREE:
        steerPlayer(party);
        if (onDungeonFloor()) handleActionButtons(party);
        // A direction press after more than 30 idle ticks opens the tap window, which closes above
        // after 60 ticks.
        if ((pressed & PAD_DIRECTIONS) && party.idleTicks > 30) party.tapWindow = 1;
        if (held == 0)
            party.idleTicks++;
        else
            party.idleTicks = 0;
        break;
    case ACTION_STUNNED:
        party.hopTimer = 0;
        countDown(party.stunTimer);
        // A stunned party with no HP stays stunned.
        if (party.stunTimer < 1 && party.hp > 0.0f) {
            party.actionFrame = 0;
            party.actionState = ACTION_FREE;
        }
        break;
    case ACTION_ATTACK: runAttackRoutine(party); break;
    case ACTION_SECOND_ATTACK:
        if (party.models[0] == MODEL_ZUZI) runZuAttack2(party);
        break;
    case ACTION_SKILL_FIRST:
    case ACTION_SKILL_FIRST + 1:
    case ACTION_SKILL_FIRST + 2:
    case ACTION_SKILL_FIRST + 3:
    case ACTION_SKILL_FIRST + 4: {
        Routine r = skillRoutine(party.models[0], party.actionState - ACTION_SKILL_FIRST);
        if (r) r(party);
        break;
    }
    case ACTION_PICK_UP:
        party.actionFrame++;
        // The pickup happens on frame 6 and the action ends on frame 12.
        if (party.actionFrame == 6 && party.nearestPickup >= 0) pickUpNearest();
        if (party.actionFrame >= 12) {
            party.actionFrame = 0;
            party.actionState = ACTION_FREE;
        }
        break;
    case ACTION_ITEM_USE:
        setMotion(party.motions[0], MOTION_ITEM_USE);
        if (++party.actionFrame >= 26) {
            party.actionFrame = 0;
            party.actionState = ACTION_FREE;
        }
        break;
    case ACTION_FACING_FAIRY:
        party.actionFrame++;
        party.facing = party.positions[0].x > party.positions[2].x ? -PI / 2.0f : PI / 2.0f;
        break;
    case ACTION_HELD_POSE: setMotion(party.motions[0], MOTION_HELD_POSE); break;
    default: break;
    }

    if (slipperyGround(party)) {
        // Velocity moves 40% of the way toward the steered value each tick, so a slide of 0 with
        // velocity 0.1 becomes 0.04 and changes of direction lag.
        party.slideVelocityX += (party.velocity.x - party.slideVelocityX) * 0.4f;
        party.slideVelocityZ += (party.velocity.z - party.slideVelocityZ) * 0.4f;
        party.velocity.x = party.slideVelocityX;
        party.velocity.z = party.slideVelocityZ;
    }
}

void updateDungeonPlayer() {
    PartyState& party = gParty;
    InputRecord& input = gInputState[0];
    party.input = &input;
    // The first tick after resetFloorControl zeroes the input once and marks it blocked; after
    // that, a forcedInput other than -1 replaces the held buttons and suppresses presses.
    if (gDungeonControl.inputBlocked == 0) {
        input.raw = 0;
        input.pressed = 0;
        input.repeat = 0;
        gDungeonControl.inputBlocked = 1;
    } else if (gDungeonControl.forcedInput != -1) {
        input.raw = static_cast<uint16_t>(gDungeonControl.forcedInput);
        input.pressed = 0;
        input.repeat = 0;
    }

    easeGauges();
    countDown(party.hitCooldown);
    // hitCounter counts up to 60 and then stops; promptFade rises to 10 during the first 30 ticks
    // and falls back after.
    if (party.hitCounter > 0) {
        party.hitCounter++;
        if (party.hitCounter > 60) {
            party.hitCounter = 0;
        } else if (party.hitCounter < 30) {
            if (party.promptFade < 10) party.promptFade++;
        } else if (party.promptFade > 0) {
            party.promptFade--;
        }
    }

    bool dungeon = onDungeonFloor();
    if (dungeon) runFloorEntrySteps(party);

    // A running warp ends the tick here, after the floor entry steps.
    if (runWarp(party)) return;
    runDelayedHeals(party);

    tickPartyStatus(party);
    updatePlayerAction();
    collectGems();

    if (dungeon && !isBossFloor()) runTimeLimit(party);

    // Gravity adds 0.03 downward each tick, capped at a fall of 2.
    party.velocity.y -= 0.03f;
    if (party.velocity.y < -2.0f) party.velocity.y = -2.0f;

    float limit = playerSpeedLimit(party);
    float speed = std::sqrt(party.velocity.x * party.velocity.x + party.velocity.z * party.velocity.z);
    // Horizontal speed is scaled down to the limit, so 0.5 against a limit of 0.25 is halved; the
    // speed > 0 test guards the division.
    if (speed >= limit && speed > 0.0f) {
        party.velocity.x *= limit / speed;
        party.velocity.z *= limit / speed;
    }

    int32_t side = party.sideFacing;
    party.motions[0].direction = spriteDirectionFor(party.facing, gCamera.yaw, side);
    party.sideFacing = side;

    const Vector3& p = party.positions[0];
    // Dark Soul shows sparks every third tick and an aura every 32nd around member 0, unless
    // gSEasyDisp is set.
    if (party.darkSoulTimer > 0 && !gSEasyDisp) {
        if (party.tick % 3 == 0) spawnEffect(&party, p.x, p.y, p.z, PARTICLE_AURA_SPARK, 0.8f, -1, 0.0f, 1);
        if (party.tick % 32 == 0) spawnEffect(&party, p.x, p.y, p.z, PARTICLE_AURA, 0.7f, -1, 0.0f, 1);
    }

    runHop(party);

    // Read before moveAndCollide so runWaterSplashes can tell that the party entered water during
    // this tick.
    bool waterBefore = inWater(party);
    moveAndCollide();
    runWaterSplashes(party, waterBefore);
    applyFriction(party);

    // Action states 53..58 keep invincibility at 5.
    if (party.actionState >= 53 && party.actionState <= 58) party.invincibility = 5;
    moveFollowers();
    spawnAmbientEffects();

    runFootsteps(party);

    party.pushFactor = 1.0f;
    // fadeIn rises by 0.05 a tick up to 1, reaching full after 20 ticks.
    party.fadeIn = party.fadeIn + 0.05f < 1.0f ? party.fadeIn + 0.05f : 1.0f;
    gCamera.yaw = turnToward(gCamera.yaw, party.cameraYawTarget, CAMERA_TURN_STEP);
    party.tick++;

    runTrailAndGhosts(party);
    if (dungeon) visitMapCells(party);
}

void updateDungeonParty() {
    PartyState& party = gParty;
    int32_t adventurer = chosenAdventurer();
    // Start voices play when startVoiceFrame reads 10 and 100, unless a floor script step runs, it
    // is a boss floor, or a tower story flag is set.
    bool quiet = floorScriptStep() != 0 || isBossFloor() || storyFlag(FLAG_TOWER_STORY_FLOOR) || storyFlag(FLAG_TOWER_TOP);
    if (!quiet && startVoiceFrame() == 10) {
        if (randomInt() % 2 == 0) {
            playVoice(RUN_FAIRY_VOICE);
        } else {
            const VoiceSet& v = START_VOICES[adventurer];
            playVoice(v.paths[randomInt() % v.count]);
        }
    }
    if (!quiet && startVoiceFrame() == 100)
        playVoice(RUN_HEROINE_VOICES[randomInt() % 2 == 0 ? 0 : 1]);

    // A pending remark fires when its delay reaches 0 and the party lives: the low-health line at
    // 20% of max HP or below (30 of 150, for example), otherwise a random remark.
    if (gDungeonControl.heroineCommentDelay > 0 && --gDungeonControl.heroineCommentDelay == 0 && party.hp > 0.0f) {
        if (party.hp <= static_cast<float>(chosenMaxHp()) * 0.2f)
            playVoice(LOW_HEALTH_VOICE);
        else
            playVoice(REMARK_VOICES[randomInt() % 2 == 0 ? 0 : 1]);
    }

    updateDungeonPlayer();
    showActorMessage();
}

// Clears per-floor state only; forcedInput and the hop settings survive, and only
// resetDungeonControlState resets them.
void resetFloorControl() {
    gDungeonControl.inputBlocked = 0;
    gDungeonControl.warpTimer = 0;
    gDungeonControl.heroineCommentDelay = 0;
    gDungeonControl.heroineCommentCooldown = 0;
    resetTimeLimitState();
}

void resetDungeonControlState() {
    gDungeonControl.forcedInput = -1;
    resetFloorControl();
    gDungeonControl.hopPush = 0;
    gDungeonControl.hopLength = 0;
}
