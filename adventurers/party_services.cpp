// The party's services to the floors, the stage scripts, the traps and the
// shop: what they do to the party, its follower and the player's control,
// each named for what it means, so that gParty, gFollower and the control
// words are written only here and in the rest of this folder.
#include <algorithm>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/dungeon_control_steps.h"
#include "adventurers/motion.h"

namespace {

// Slot indices into gParty's per-member arrays: slot 0 is the leader, slot 1 the follower and slot
// 2 the fairy, in the same order that setPartyModels fills them.
constexpr int32_t FOLLOWER = 1;
constexpr int32_t FAIRY = 2;

}  // namespace

// Frees the leader first. It then strings the members out along -x, 1.5 apart from start, so
// member 2 lands at start.x - 3.0. Last it overwrites slot 0 with the given leader point, so only
// the other members use that spacing.
void placePartyAtStart(const Vector3& start, const Vector3& leader) {
    freeLeader(gParty);
    for (int32_t i = 0; i < PARTY_MEMBER_COUNT; ++i)
        gParty.positions[i] = Vector3{start.x - 1.5f * (float)i, start.y, start.z};
    gParty.positions[0] = leader;
    gParty.facing = PI;
    // Each member's motion and status start over, drawn whole and opaque.
    for (MotionState& motion : gParty.motions) motion = MotionState{};
    for (float& scale : gParty.memberScales) scale = 1.0f;
    gParty.leaderAlpha = 255;
    gParty.strikeOrdinal = -1;
    gParty.nearestPickup = -1;
    gParty.airTicks = 0;
}

// The argument order sets the slots: leader in 0, follower in 1, fairy in 2.
void setPartyModels(int32_t leader, int32_t follower, int32_t fairy) {
    gParty.models[0] = leader;
    gParty.models[1] = follower;
    gParty.models[2] = fairy;
}

void fillLeaderGauges(float hp, float sp) {
    gParty.hp = hp;
    gParty.sp = sp;
}

void clearGemQueue() {
    for (int32_t& slot : gParty.gemQueue) slot = -1;
}

void turnPartyViewTo(float yaw) {
    gParty.cameraYawTarget = yaw;
}

void faceParty(float angle) {
    gParty.facing = angle;
}

void turnMember(int32_t k, int32_t direction) {
    gParty.motions[k].direction = direction;
}

void turnParty(int32_t direction) {
    for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++) gParty.motions[k].direction = direction;
}

void setMemberMotion(int32_t k, int32_t id) {
    setMotion(gParty.motions[k], id);
}

void setPartyMotion(int32_t id) {
    for (MotionState& motion : gParty.motions) setMotion(motion, id);
}

void lineUpMember(int32_t k, float x, float y, float z) {
    gParty.positions[k] = Vector3{x, y, z};
    setMotion(gParty.motions[k], MOTION_STAND);
    gParty.motions[k].direction = 0;
}

// Member k goes to (x + dx*k, y, z + dz*k), standing with direction 0; with dx = 1.5, member 2
// stands at x + 3.
void lineUpParty(float x, float y, float z, float dx, float dz) {
    for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++) lineUpMember(k, x + dx * (float)k, y, z + dz * (float)k);
    gParty.facing = 0.0f;
}

// Moves the members without touching their motions. Member k steps +step in x and -step in z, and
// zOffset is added to every z; with step 1 and zOffset 2, member 2 ends at (x + 2, y, z).
void placePartyOnly(float x, float y, float z, float step, float zOffset) {
    gParty.facing = 0.0f;
    for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++)
        gParty.positions[k] = Vector3{x + step * (float)k, y, z - step * (float)k + zOffset};
}

void placeMember(int32_t k, const Vector3& at) {
    gParty.positions[k] = at;
}

// The follower goes 1 to the leader's -x side and 2 toward +z, and the fairy goes 1 to the +x side
// at the follower's z. The y values are left as they were.
void formUpBehindLeader() {
    Vector3* at = gParty.positions;
    at[FOLLOWER].x = at[0].x - 1.0f;
    at[FOLLOWER].z = at[0].z + 2.0f;
    at[FAIRY].x = at[0].x + 1.0f;
    at[FAIRY].z = at[FOLLOWER].z;
    gParty.motions[FOLLOWER].direction = 0;
    gParty.motions[FAIRY].direction = 0;
}

void walkMemberZ(int32_t k, float step) {
    gParty.positions[k].z += step;
}

// Returns the new height so the caller can stop lowering once it reaches a floor.
float lowerMember(int32_t k, float step) {
    float& y = gParty.positions[k].y;
    y -= step;
    return y;
}

// The fairy moves only while its scale is above zero. Once it reaches or passes z, it snaps to z
// and is hidden, so later calls do nothing until it is shown again.
void flyFairyInto(float z, float step) {
    float& at = gParty.positions[FAIRY].z;
    if (gParty.memberScales[FAIRY] > 0.0f) {
        at += step;
        if (at >= z) {
            at = z;
            gParty.memberScales[FAIRY] = 0.0f;
        }
    }
}

void showMember(int32_t k) {
    gParty.memberScales[k] = 1.0f;
}

void hideMember(int32_t k) {
    gParty.memberScales[k] = 0.0f;
}

// The first PARTY_MEMBER_COUNT entries of memberScales hold widths and the entries after them hold
// heights; showMember and hideMember touch only the width.
void sizeMember(int32_t k, float width, float height) {
    gParty.memberScales[k] = width;
    gParty.memberScales[PARTY_MEMBER_COUNT + k] = height;
}

void freezeParty() {
    gParty.frozen = 1;
}

void releaseParty() {
    gParty.frozen = 0;
}

void stopLeader() {
    gParty.velocity = Vector3{};
}

void driftLeaderZ(float v) {
    gParty.velocity.z = v;
}

// Keeps the leader's x inside [left, right] and its z from dropping below back; y is left alone.
void holdLeaderInCorridor(float left, float right, float back) {
    Vector3& leader = gParty.positions[0];
    leader.x = std::clamp(leader.x, left, right);
    leader.z = std::max(leader.z, back);
}

void holdLeaderZ(float low, float high) {
    float& z = gParty.positions[0].z;
    z = std::clamp(z, low, high);
}

void stunLeader(int32_t ticks) {
    gParty.actionState = ACTION_STUNNED;
    gParty.stunTimer = ticks;
    setMotion(gParty.motions[0], MOTION_STUNNED);
}

void emptyLeaderHp() {
    gParty.hp = 0.0f;
}

// Clears the stun and frees the action state, but unlike stunLeader it leaves the leader's motion
// as it was.
void returnLeaderTo(const Vector3& at, float heading) {
    gParty.positions[0] = at;
    gParty.facing = heading;
    gParty.actionState = ACTION_FREE;
    gParty.stunTimer = 0;
}

void afflictLeader(int32_t ailment, int32_t ticks) {
    gParty.ailmentTimers[ailment] = ticks;
}

void makeLeaderInvincible(int32_t ticks) {
    gParty.invincibility = ticks;
}

void holdLeaderHits(int32_t ticks) {
    gParty.hitCooldown = ticks;
}

void warnOfTrapChest() {
    gParty.promptKind = 0;
    gParty.hitCounter = 1;
}

// The address of gParty, handed out only as an opaque identity.
const void* partyOwner() { return &gParty; }

void aimFollowerWalk(const Vector3& point) {
    gFollower.autoWalkTarget = point;
}

void startFollowerWalk() {
    gFollower.autoWalk = 1;
}

void stopFollowerWalk() {
    gFollower.autoWalk = 0;
}

// Does in one call what aimFollowerWalk followed by startFollowerWalk does.
void walkFollowerTo(const Vector3& point) {
    gFollower.autoWalkTarget = point;
    gFollower.autoWalk = 1;
}

void startWarp() {
    gDungeonControl.warpTimer = 1;
}

// Each pooled object gets kind 0 and a serial renumbered to its own index.
void freeAttackObjects() {
    for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i) {
        gAttackObjects[i].kind = 0;
        gAttackObjects[i].serial = i;
    }
}

void letHeroineWalk() {
    gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
}
