// What the action routines share: the steps many of them take, and the warp
// that moves the whole party.
#include "adventurers/action_routines.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/dungeon_control.h"
#include "adventurers/dungeon_control_steps.h"
#include "dungeon/dungeon_state.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field.h"

namespace {

// The skill buttons' bits in the pressed word. runCancelWindow tests them before BUTTON_CANCEL, so
// a press of both goes to checkSkillButtons.
constexpr uint16_t PAD_SKILLS = 0x3e00;

}  // namespace

// Direction 0..7 times a quarter of pi; direction 2 gives pi/2.
float spriteAngle(const PartyState& party) { return (float)party.motions[0].direction * (2.0f * PI / 8.0f); }

Vector3 leaderPoint(const PartyState& party, float dy) {
    Vector3 p = party.positions[0];
    p.y += dy;
    return p;
}

void raiseInvincibility(PartyState& party, int32_t ticks) {
    if (party.invincibility < ticks) party.invincibility = ticks;
}

void restartMotion(PartyState& party, int32_t motion) {
    // setMotion keeps the time of an unchanged id, so passing through MOTION_STAND first makes
    // even a running motion start again from its first frame.
    setMotion(party.motions[0], MOTION_STAND);
    setMotion(party.motions[0], motion);
}

// Angle 0 moves along +z and pi/2 along +x; speed 0.5 at angle 0 gives x 0, z 0.5.
void setGroundVelocity(PartyState& party, float speed, float angle) {
    party.velocity.x = speed * std::sin(angle);
    party.velocity.z = speed * std::cos(angle);
}

// With no input record, both words read as 0, so no button is held or pressed.
int32_t heldButtons(const PartyState& party) { return party.input ? party.input->raw : 0; }
int32_t pressedButtons(const PartyState& party) { return party.input ? party.input->pressed : 0; }

void rollCritical(PartyState& party) {
    // Only ever sets critical to 1 and never clears it. A criticalChance of 0 never sets it.
    if (randomUnit() < gCharaTable[chosenAdventurer()].criticalChance) party.critical = 1;
}

void playCriticalFlourish(PartyState& party) {
    // Any value other than 1 plays nothing.
    if (party.critical != 1) return;
    raiseInvincibility(party, 8);
    startHitStop(30);
    playSoundEffect(SOUND_CHIME);
    Vector3 p = leaderPoint(party, 1.5f);
    spawnEffectObject(nullptr, p.x, p.y, p.z, EFFECT_GATHERING_STREAKS, 1.0f, 1);
}

void castCircle(PartyState& party) {
    const Vector3& p = party.positions[0];
    spawnEffect(&party, p.x, p.y - 1.0f, p.z, PARTICLE_CIRCLE, 1.0f, -1, 0.0f, 0);
    spawnEffect(&party, p.x, p.y, p.z, PARTICLE_CIRCLE_GLOW, 1.0f, -1, 0.0f, 0);
    playSoundEffect(SOUND_CAST);
}

void stepDashStrike(PartyState& party, float distance, float height, float sparkScale) {
    float h = party.facing;
    setGroundVelocity(party, 0.5f, h);
    Vector3 p = party.positions[0];
    p.x += distance * std::sin(h);
    p.y += height;
    p.z += distance * std::cos(h);
    // Sparks only on odd frames, so every second tick.
    if (party.actionFrame % 2 == 1) spawnEffectObject(nullptr, p.x, p.y, p.z, EFFECT_FLARE_SPARKS, sparkScale, 1);
    // The streak reads the heading from its count, in 1/65536 radians.
    spawnEffectObject(&party, p.x, p.y, p.z, EFFECT_DASH_STREAKS, 0.3f, (int32_t)(h * 65536.0f));
}

void splashIfInWater(PartyState& party) {
    if (party.ground[0].floorFlag == 1) playWaterSplash(party);
}

bool runCancelWindow(PartyState& party) {
    // Until hitFlags bit 2 is set by a hit, no button is read.
    if (!(party.hitFlags & 2)) return false;
    int32_t pressed = pressedButtons(party);
    if (pressed & PAD_SKILLS)
        checkSkillButtons(party);
    else if (pressed & BUTTON_CANCEL)
        useSkill(party);
    // True only when a call moved actionState to a skill state (4 and up). A press that started
    // nothing leaves the attack running.
    return party.actionState >= ACTION_SKILL_FIRST;
}

void endAction(PartyState& party) {
    party.actionFrame = 0;
    party.actionState = ACTION_FREE;
}

void warpToRandomCell() {
    PartyState& party = gParty;
    const Vector3& leader = party.positions[0];
    // A cell qualifies when it has a block and its centre (-40 col, -40 row) is 20 or more from
    // the leader on x or on z. With the leader at (-40, 0), cell (0, 1) fails and cell (0, 0)
    // passes.
    auto candidate = [&](int32_t row, int32_t col) {
        if (gFloorGrid.mapGrid[row][col].blockId == -1) return false;
        float x = -40.0f * (float)col, z = -40.0f * (float)row;
        return std::fabs(x - leader.x) >= 20.0f || std::fabs(z - leader.z) >= 20.0f;
    };
    // Clamped to MAP_GRID_SIZE so the indices stay inside mapGrid.
    int32_t rows = gFloorGrid.roomsY < MAP_GRID_SIZE ? gFloorGrid.roomsY : MAP_GRID_SIZE;
    int32_t cols = gFloorGrid.roomsX < MAP_GRID_SIZE ? gFloorGrid.roomsX : MAP_GRID_SIZE;
    int32_t n = 0;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            if (candidate(i, j)) n++;
    if (n == 0) return;
    // Counting first and then taking the k-th candidate gives every candidate an equal chance.
    int32_t k = randomInt() % n;
    float x = 0.0f, z = 0.0f;
    for (int32_t i = 0, seen = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            if (candidate(i, j) && seen++ == k) {
                x = -40.0f * (float)j;
                z = -40.0f * (float)i;
            }
    // Step off the cell's centre, which may stand in a pillar, toward open floor.
    float angle = (float)(randomInt() & 3) * (PI / 2.0f);
    // Tries four headings a quarter turn apart, starting from a random one. The first 5-unit
    // segment at height 0.3 that is clear, or hits past its end (t > 1), moves the point. If all
    // four are blocked, the point stays at the centre.
    for (int32_t tries = 0; tries < 4; ++tries) {
        float dx = 5.0f * std::sin(angle), dz = 5.0f * std::cos(angle);
        float t;
        CollisionHit hit;
        if (!castMapSegment(x, 0.3f, z, dx, 0.0f, dz, &t, &hit) || t > 1.0f) {
            x += dx;
            z += dz;
            break;
        }
        angle += PI / 2.0f;
    }
    // Only x and z change; every height is kept. The followers stand 0.5 and 1.0 along x.
    party.positions[0].x = x;
    party.positions[0].z = z;
    party.positions[1].x = x + 0.5f;
    party.positions[1].z = z;
    party.positions[2].x = x + 1.0f;
    party.positions[2].z = z;
}
