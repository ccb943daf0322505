/*
 * Moves and animates the field party once per tick. It advances each member's sprite keyframes,
 * steps the leader against enemies, floor objects, walls and the ground, and moves the follower
 * and fairy after their anchors. moveAndCollide wraps moveAndCollideOnce, which shrinks velocity
 * against bodies, tests the ground ahead with acceptGroundAhead, moves member 0, casts rays to
 * push it out of walls and then settles members 0 and 1 on the floor. moveFollowers and
 * updateIdleParty choose how the follower and fairy move each tick from the stage, the shop
 * sequence and the story flags. gFollower keeps the auto-walk target and the fairy's wander phase
 * between ticks, and setMotion restarts an animation only when its id changes.
 */
#include "adventurers/motion.h"
#include "engine/math.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/shop_floor.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/motion_files.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field_state.h"
#include "shop/shop.h"
#include "shop/shop_state.h"

// Follower auto-walk and fairy wander state that persists from tick to tick; resetMotionState
// restores every field to its default-initialised value.
FollowerState gFollower;

void resetMotionState() { gFollower = FollowerState{}; }

// Restarts only the fairy's wander cycle from its default values and leaves the follower's
// auto-walk as it is.
void resetFairyWander() { gFollower.fairyWander = FairyWander{}; }

namespace {

// Indices into the party's position, motion and model arrays; member 0 is the controlled leader.
constexpr int32_t FOLLOWER = 1;
constexpr int32_t FAIRY = 2;
// Written into a ground height just before the query; both the hit and the miss branch then
// overwrite it.
constexpr float GROUND_UNPROBED = -10.0f;
// The floor height that probeGround reports with its result 2, when no ground lies under the
// probed point.
constexpr float PROBE_NO_GROUND = -100.0f;
// Floor condition ids: while 18 is active, 0.005 is added to the leader's x velocity each step; 9
// makes spawnAmbientEffects spawn leaves.
constexpr int32_t CONDITION_DRIFT = 18;
constexpr int32_t CONDITION_HAZE = 9;

// Null when gStageIndex falls outside either the loaded stage count or the stage code table, so
// callers must test the result before reading it.
const StageRecord* currentStageRecord() {
    if (gStageIndex < 0 || gStageIndex >= gStageCount || gStageIndex >= STAGE_CODE_COUNT) return nullptr;
    return &gStages[gStageIndex];
}

bool onShopStage() {
    return isShopStage(currentStageRecord());
}


bool cliffOrDamage(int32_t surface) { return surface == SURFACE_CLIFF || surface == SURFACE_DAMAGE; }
bool wallLike(int32_t surface) { return cliffOrDamage(surface) || surface == SURFACE_INVISIBLE_WALL; }

// A slid step stands on a walkable floor or on a surface that does not block.
bool walkable(int32_t surface, const CollisionHit& hit) {
    // Solid ground counts as walkable only when its normal's vertical part is at least 0.05, so a
    // nearly vertical solid face refuses the step as a cliff would; an invisible wall passes here.
    if (surface == SURFACE_SOLID) return fabsf(hit.normalY) >= 0.05f;
    return surface != SURFACE_CLIFF && surface != SURFACE_DAMAGE;
}

float wrapAngle(float a) {
    // Non-finite angles are returned unchanged, because subtracting from infinity would never end
    // the loops below.
    if (!std::isfinite(a)) return a;
    // Huge magnitudes are first reduced with fmodf, so the loops then run only a few times; the
    // result lies in [-PI, PI], e.g. 7 becomes 0.717.
    if (fabsf(a) > 1000.0f) a = fmodf(a, TWO_PI);
    while (a > PI) a -= TWO_PI;
    while (a < -PI) a += TWO_PI;
    return a;
}

float cameraYaw() { return gCamera.yaw; }

// The eight-way sprite direction of a heading as seen by the camera.
int32_t spriteDirectionOf(float heading) {
    // Adding PI/8 centres each of the eight 45-degree sectors on its heading, and +8 keeps
    // ordinary values positive before truncation. Example with yaw 0 and heading PI/2: (1.571 +
    // 0.393) / 6.283 * 8 + 8 = 10.5, truncated to 10, giving direction 2.
    int32_t d = static_cast<int32_t>((heading + cameraYaw() + PI / 8.0f) / TWO_PI * 8.0f + 8.0f);
    // The double modulo keeps the result in 0..7 even when a sum below minus a full turn makes the
    // truncated value negative.
    return ((d % 8) + 8) % 8;
}

// The screen's right in world x and z.
void screenRight(float* x, float* z) {
    *x = -cosf(cameraYaw());
    *z = -sinf(cameraYaw());
}

// Moves p a fraction of the way toward aim, at most maxStep; the step's length.
float stepToward(Vector3& p, float aimX, float aimZ, float fraction, float maxStep, float* stepX, float* stepZ) {
    float mx = (aimX - p.x) * fraction;
    float mz = (aimZ - p.z) * fraction;
    float length = sqrtf(mx * mx + mz * mz);
    // Example: from (0,0) toward (10,0) with fraction 0.15, the raw step of 1.5 is cut to 0.35;
    // callers use the same step written to stepX/stepZ to pick a sprite heading.
    if (length > maxStep) {
        mx *= maxStep / length;
        mz *= maxStep / length;
        length = maxStep;
    }
    p.x += mx;
    p.z += mz;
    *stepX = mx;
    *stepZ = mz;
    return length;
}

// The point at aimDistance from goal on the line toward p; p itself while
// it is within reach (the result is then true).
bool aimAt(const Vector3& p, float goalX, float goalZ, float reach, float aimDistance, float* aimX, float* aimZ) {
    // With reach equal to aimDistance, a chaser stops on a ring around the goal instead of on it.
    // Example: p (10,0), goal (0,0), reach 3 gives aim (3,0).
    float dx = p.x - goalX;
    float dz = p.z - goalZ;
    float distance = sqrtf(dx * dx + dz * dz);
    *aimX = p.x;
    *aimZ = p.z;
    // A distance of zero, or a NaN one, counts as arrived, so the division below never sees zero.
    if (!(distance > reach)) return true;
    *aimX = goalX + dx / distance * aimDistance;
    *aimZ = goalZ + dz / distance * aimDistance;
    return false;
}

// Swings between 2.8 and 3.2 with the party tick, one cycle every 157 ticks or so.
float hoverHeight() { return 3.0f + 0.2f * sinf(0.04f * static_cast<float>(gParty.tick)); }

void spawnSparkle() {
    const Vector3& f = gParty.positions[FAIRY];
    // Turns the fairy's eight-way sprite direction back into a world heading (45 degrees a step,
    // less the camera yaw), and the sparkle appears 0.6 behind her and 1.1 up.
    float heading = static_cast<float>(gParty.motions[FAIRY].direction) * (PI / 4.0f) - cameraYaw();
    spawnEffectObject(nullptr, f.x - 0.6f * sinf(heading), f.y + 1.1f, f.z - 0.6f * cosf(heading), EFFECT_SPARKLE,
                      0.1f, 1);
}

// Both scale entries 2 and 5 must be positive; either one at zero or below stops the sparkles.
bool fairyShown() { return gParty.memberScales[2] > 0.0f && gParty.memberScales[5] > 0.0f; }

// The follower chases the leader and stops on a ring of radius 3, or 1 when runEnd is set. In
// auto-walk it heads for the target instead and stops 0.5 from it once it is farther than 1.
// Height eases 85% of the way to the ground before the step.
void moveFollower(bool runEnd) {
    PartyState& party = gParty;
    Vector3& f = party.positions[FOLLOWER];
    const Vector3& lead = party.positions[0];
    float goalX = lead.x, goalZ = lead.z, reach = runEnd ? 1.0f : 3.0f, aimDistance = reach;
    if (gFollower.autoWalk) {
        goalX = gFollower.autoWalkTarget.x;
        goalZ = gFollower.autoWalkTarget.z;
        reach = 1.0f;
        aimDistance = 0.5f;
    }
    float aimX, aimZ;
    bool arrived = aimAt(f, goalX, goalZ, reach, aimDistance, &aimX, &aimZ);
    // The probe starts from the leader's height when the leader stands more than 1 above, so the
    // follower can find a floor the leader climbed to; truncf drops the fraction before 1 is
    // added.
    float base = truncf(lead.y - f.y > 1.0f ? lead.y : f.y);
    CollisionHit hit = {};
    if (findGroundUnder(f.x, base + 1.0f, f.z, &hit)) f.y += (hit.floorHeight - f.y) * 0.85f;
    float stepX, stepZ;
    float moved = stepToward(f, aimX, aimZ, 0.15f, 0.35f, &stepX, &stepZ);
    MotionState& motion = party.motions[FOLLOWER];
    // A move of 0.01 or less counts as standing; an auto-walker that has arrived turns to face the
    // leader, and otherwise the last direction is kept.
    if (moved > 0.01f) {
        setMotion(motion, MOTION_WALK);
        motion.direction = spriteDirectionOf(atan2f(stepX, stepZ));
    } else if (gFollower.autoWalk && arrived) {
        setMotion(motion, MOTION_STAND);
        motion.direction = spriteDirectionOf(atan2f(lead.x - f.x, lead.z - f.z));
    } else {
        setMotion(motion, MOTION_STAND);
    }
}

// Keeps the fairy 1.3 from the anchor on whichever side along the screen's right she is already
// on, closing 10% of the gap in x, z and height each tick.
void hoverFairy(int32_t anchor) {
    PartyState& party = gParty;
    Vector3& f = party.positions[FAIRY];
    const Vector3& a = party.positions[anchor];
    float rx, rz;
    screenRight(&rx, &rz);
    bool right = (f.x - a.x) * rx + (f.z - a.z) * rz >= 0.0f;
    float side = right ? 1.3f : -1.3f;
    float targetX = a.x + rx * side, targetZ = a.z + rz * side;
    float dx = targetX - f.x, dz = targetZ - f.z;
    float distance = sqrtf(dx * dx + dz * dz);
    f.x += dx * 0.1f;
    f.z += dz * 0.1f;
    f.y += (hoverHeight() - f.y) * 0.1f;
    MotionState& motion = party.motions[FAIRY];
    // The distance is taken before the move; from 2 away she walks, and closer in she hovers
    // facing sprite direction 2 or 6 by side.
    if (distance >= 2.0f) {
        setMotion(motion, MOTION_WALK);
        motion.direction = spriteDirectionOf(atan2f(dx, dz));
    } else {
        setMotion(motion, MOTION_FAIRY_HOVER);
        motion.direction = right ? 2 : 6;
    }
}

// A three-phase loop: stand for 90 ticks, walk to a random grid point, then play the motion whose
// id equals the phase (2 or 3) for 90 ticks.
void wanderFairy() {
    PartyState& party = gParty;
    Vector3& f = party.positions[FAIRY];
    MotionState& motion = party.motions[FAIRY];
    FairyWander& w = gFollower.fairyWander;
    if (w.phase == 0) {
        setMotion(motion, MOTION_STAND);
        if (++w.ticks >= 90) {
            w.phase = 1;
            w.ticks = 0;
            // x falls on -9..3 and z on -6.5..3.5, both in steps of 2; e.g. randomInt() % 7 == 4
            // gives x = -1.
            w.targetX = static_cast<float>(2 * (randomInt() % 7) - 9);
            w.targetZ = static_cast<float>(2 * (randomInt() % 6)) - 6.5f;
        }
    } else if (w.phase == 1) {
        float dx = w.targetX - f.x, dz = w.targetZ - f.z;
        // Each axis moves at most 0.05 a tick, and whichever remaining gap is larger picks the
        // sprite direction.
        float sx = fminf(fmaxf(dx, -0.05f), 0.05f), sz = fminf(fmaxf(dz, -0.05f), 0.05f);
        f.x += sx;
        f.z += sz;
        setMotion(motion, MOTION_WALK);
        if (fabsf(dx) >= fabsf(dz)) {
            motion.direction = sx > 0.0f ? 2 : 6;
        } else {
            motion.direction = sz > 0.0f ? 0 : 4;
        }
        // The walk ends only when both coordinates equal the target, and then phase 2 or 3 is
        // picked at random.
        if (f.x == w.targetX && f.z == w.targetZ) {
            w.phase = 2 + randomInt() % 2;
            w.ticks = 0;
        }
    } else {
        setMotion(motion, w.phase);
        if (++w.ticks >= 90) {
            w.phase = 0;
            w.ticks = 0;
        }
    }
    // In every phase the height eases 10% toward the hover height.
    f.y += (hoverHeight() - f.y) * 0.1f;
}

}  // namespace

void setMotion(MotionState& state, int32_t id) {
    // Asking again for the current motion is ignored, so callers may set the same motion every
    // tick without restarting it; any new id starts again at key 0.
    if (id == state.requestedMotion) return;
    state.keyIndex = 0;
    state.ticks = 0;
    state.requestedMotion = id;
    state.motion = id;
    state.keyTime = 0.0f;
}

// The index never leaves the block: a hold row at key 0 holds frame 0, and
// a block that runs to its end without a hold or loop row keeps its last row.
void advanceMotion(MotionState& state, int32_t model, float speed) {
    // An out-of-range model or motion id leaves the state untouched.
    if (model < 0 || model >= MOTION_FILE_COUNT || state.motion < 0 || state.motion >= MOTION_BLOCK_COUNT) return;
    const int32_t* block = gMotions[model].frames[state.motion];
    int32_t index = state.keyIndex;
    if (index < 0) index = 0;
    // The stored key index is clamped before use, so it can never read outside the block.
    if (index >= MOTION_BLOCK_ROWS) index = MOTION_BLOCK_ROWS - 1;
    const int32_t* row = block + index * MOTION_ROW_VALUES;
    // A row's last value is its duration. Example: with duration 4 and speed 1, keyTime reaches 4
    // after four calls, and the fifth call moves to the next row, so the row was shown for four
    // calls.
    if (row[0] != MOTION_HOLD && state.keyTime >= static_cast<float>(row[MOTION_ROW_VALUES - 1])) {
        state.keyTime = 0.0f;
        if (index + 1 < MOTION_BLOCK_ROWS) {
            index++;
            int32_t first = block[index * MOTION_ROW_VALUES];
            // A hold row is never entered: the index steps back and the previous row plays again.
            // A loop row sends the index back to key 0 and resets ticks.
            if (first == MOTION_HOLD) {
                index--;
            } else if (first == MOTION_LOOP) {
                index = 0;
                state.ticks = 0;
            }
        }
    }
    state.keyIndex = index;
    // keyTime grows only after the check, so a fresh motion always shows key 0 for at least one
    // call.
    state.keyTime += speed;
    state.ticks += 1;
}

// Returns target when it lies within maxStep either way round; otherwise the angle turns maxStep
// the shorter way. Example: angle 3.0, target -3.0, maxStep 0.1: diff 6.0 is inside the window and
// at least PI, so the result is 3.1, crossing PI.
float turnToward(float angle, float target, float maxStep) {
    angle = wrapAngle(angle);
    target = wrapAngle(target);
    float diff = angle - target;
    float result = target;
    if (fabsf(diff) >= maxStep && fabsf(diff) <= TWO_PI - maxStep) {
        if (angle >= target) {
            result = diff >= PI ? angle + maxStep : angle - maxStep;
        } else {
            result = target - angle >= PI ? angle - maxStep : angle + maxStep;
        }
    }
    return wrapAngle(result);
}

// Pad bits 1 right, 2 left, 4 up, 8 down; 0 marks no heading.
static float padHeading(int32_t bits, bool* found) {
    *found = true;
    // Only the low four bits count; opposing or unlisted combinations fall to default and report
    // no heading. Headings grow from up (0) through left (PI/2), down (PI) and right (3PI/2).
    switch (bits & 0x0F) {
        case BUTTON_UP: return 0.0f;
        case BUTTON_UP | BUTTON_LEFT: return PI / 4.0f;
        case BUTTON_UP | BUTTON_RIGHT: return 7.0f * PI / 4.0f;
        case BUTTON_DOWN: return PI;
        case BUTTON_DOWN | BUTTON_LEFT: return 3.0f * PI / 4.0f;
        case BUTTON_DOWN | BUTTON_RIGHT: return 5.0f * PI / 4.0f;
        case BUTTON_LEFT: return PI / 2.0f;
        case BUTTON_RIGHT: return 3.0f * PI / 2.0f;
        default: *found = false; return 0.0f;
    }
}

void getPadDirection(PartyState& party) {
    int32_t bits = 0;
    // While dashing without ability bit 0x01, the stored dash direction steers; otherwise the live
    // pad does, and with no input the facing is left unchanged.
    if (!party.dashing || (party.abilityFlags & 0x01)) {
        if (!party.input) return;
        bits = party.input->raw;
    } else {
        bits = party.dashDirection;
    }
    bool found;
    float heading = padHeading(bits, &found);
    // The pad heading is relative to the screen, so subtracting the camera yaw turns it into a
    // world facing; with nothing pressed the facing stays.
    if (found) party.facing = heading - cameraYaw();
}

int32_t pushOutOfObject(const Vector3& o, float r, float h) {
    // An obstacle without height or radius has no body (and would divide by zero).
    if (!(h > 0.0f) || !(r > 0.0f)) return 0;
    PartyState& party = gParty;
    const Vector3& p = party.positions[0];
    Vector3& v = party.velocity;
    // The obstacle is a rounded column: the radius a shrinks with the cosine of the height gap,
    // full r at equal height and 0 at h. e is the leader's distance now and n the distance after
    // the step.
    float dy = fabsf(p.y - o.y);
    if (dy > h) return 0;
    // Example: r 1, h 2, dy 1 give a = cos(PI/4) ≈ 0.71.
    float a = r * cosf(dy * PI / (2.0f * h));
    if (a < 0.0f) a = 0.0f;
    float ex = p.x - o.x, ez = p.z - o.z;
    float e = sqrtf(ex * ex + ez * ez);
    float nx = p.x + v.x - o.x, nz = p.z + v.z - o.z;
    float n = sqrtf(nx * nx + nz * nz);
    if (n == 0.0f) n = 0.01f;
    // A step that moves away or keeps its distance never yields.
    if (e < n) return 0;
    // The leader is outside the body but the step enters it. During attacks the velocity becomes a
    // pull of half the gap toward the rim. Otherwise it is turned onto the circle of the post-step
    // distance, taking the tangent that agrees with the velocity, and halved.
    if (e >= a) {
        if (n >= a) return 0;
        if (party.actionState == ACTION_ATTACK || party.actionState == ACTION_SECOND_ATTACK ||
            party.actionState == ACTION_SKILL_FIRST) {
            if (v.x != 0.0f || v.z != 0.0f) {
                float gap = 0.5f * (e - a);
                v.x = -ex / e * gap;
                v.z = -ez / e * gap;
            }
            return 1;
        }
        float speed = sqrtf(v.x * v.x + v.z * v.z);
        float qx = p.x + v.x, qz = p.z + v.z;
        float theta = atan2f(o.x - qx, o.z - qz);
        float cx = o.x - sinf(theta + 0.0001f) * (n + 0.0001f) - qx;
        float cz = o.z - cosf(theta + 0.0001f) * (n + 0.0001f) - qz;
        float length = sqrtf(cx * cx + cz * cz);
        float scale = speed < 0.01f ? 0.01f : speed;
        if (length > 0.0f && cx * v.x + cz * v.z < 0.0f) {
            cx = o.x - sinf(theta - 0.0001f) * (n + 0.0001f) - qx;
            cz = o.z - cosf(theta - 0.0001f) * (n + 0.0001f) - qz;
            length = sqrtf(cx * cx + cz * cz);
            scale = speed;
        }
        if (length > 0.0f) {
            v.x = cx / length * scale;
            v.z = cz / length * scale;
        }
        v.x *= 0.5f;
        v.z *= 0.5f;
        return 1;
    }
    // The leader is already inside: the velocity becomes a push straight out by half the overlap,
    // along +z when exactly at the centre.
    float overlap = 0.5f * (a - e);
    if (e > 0.0f) {
        v.x = ex / e * overlap;
        v.z = ez / e * overlap;
    } else {
        v.x = 0.0f;
        v.z = overlap;
    }
    return 1;
}

// On a miss the hit is blanked and given PROBE_NO_GROUND, so a caller that reads floorHeight sees
// a floor far below.
int32_t probeGround(float x, float y, float z, float dx, float dy, float dz, CollisionHit& hit) {
    if (findGroundUnder(x + dx, y + dy, z + dz, &hit)) return 1;
    hit.block = 0;
    hit.triangle = 0;
    hit.floorHeight = PROBE_NO_GROUND;
    return 2;
}

namespace {

// Step 4 of the movement: the ground ahead, with the slide along a refused
// triangle's edge. True when member 0 may move.
bool acceptGroundAhead() {
    PartyState& party = gParty;
    Vector3& p = party.positions[0];
    Vector3& v = party.velocity;
    CollisionHit& hit = party.ground[0];
    int32_t found = probeGround(p.x, p.y, p.z, v.x, v.y, v.z, hit);
    // Only a found cliff or damage triangle at or above the leader's current ground height refuses
    // the step; a lower one is accepted.
    if (found != 1 || !cliffOrDamage(hitSurface(hit)) || hit.floorHeight < party.groundHeights[0]) return true;
    const CollisionTriangle* t = hitTriangle(hit);
    if (!t) return false;
    // Copies are taken because the later probes overwrite hit, which is party.ground[0].
    const CollisionTriangle refused = *t;
    // The triangle lies in its block's own coordinates: the step is compared
    // with its edges there, ending at the point the ground query tested.
    const CollisionHit frame = hit;
    float lvx = v.x, lvz = v.z;
    hitDirectionToBlock(frame, &lvx, &lvz);
    // The step segment runs from the tested local point back by the local velocity, so only an
    // edge the step actually crossed turns it.
    float step[4] = {frame.localX - lvx, frame.localZ - lvz, frame.localX, frame.localZ};
    for (int32_t e = 0; e < 3; e++) {
        int32_t next = (e + 1) % 3;
        float edge[4] = {refused.x[e], refused.z[e], refused.x[next], refused.z[next]};
        if (!doSegmentsCross2D(step, edge)) continue;
        float ex = edge[2] - edge[0], ez = edge[3] - edge[1];
        float length = sqrtf(ex * ex + ez * ez);
        if (length == 0.0f) continue;
        // The edge is turned to agree with the step, so the slide keeps its forward sense, and is
        // then brought back into world axes.
        if (ex * lvx + ez * lvz < 0.0f) {
            ex = -ex;
            ez = -ez;
        }
        hitDirectionToWorld(frame, &ex, &ez);
        float speed = sqrtf(v.x * v.x + v.z * v.z);
        v.x = ex / length * speed;
        v.z = ez / length * speed;
        // The slide stands if it lands on no ground or on walkable ground; otherwise it is
        // reversed at 0.4 of its speed, and that backstep must land on walkable ground.
        if (probeGround(p.x, p.y, p.z, v.x, v.y, v.z, hit) != 1 || walkable(hitSurface(hit), hit)) return true;
        v.x *= -0.4f;
        v.z *= -0.4f;
        return probeGround(p.x, p.y, p.z, v.x, v.y, v.z, hit) == 1 && walkable(hitSurface(hit), hit);
    }
    // No edge of the refused triangle was crossed, so the step is refused.
    return false;
}

// The enemies' bodies; a dash (actionTimer running) passes through them.
void pushFromEnemies(bool* pushed) {
    PartyState& party = gParty;
    if (party.actionTimer > 0) return;
    for (const Enemy& e : gEnemies) {
        // Enemies that are dead, dormant or at y -70 or below have no body.
        if (e.state != ENEMY_ALIVE || e.dormancy > 0 || e.position.y <= -70.0f) continue;
        if (e.kind < 0 || e.kind >= ENEMY_KIND_CAPACITY) continue;
        const EnemyKind& kind = gEnemyKinds[e.kind];
        // The height is twice the scaled centre height, because pushOutOfObject compares the
        // height gap on either side of the position.
        float r = kind.scale * kind.pushRadius, h = 2.0f * kind.scale * kind.centreHeight;
        if (pushOutOfObject(e.position, r, h)) *pushed = true;
        // Extra body points on the model's attach points: the crabs' legs and
        // claws while the character stands, the golem arms' crystals.
        auto point = [&](int32_t k, float radius, float height) {
            if ((e.attachWritten & (1 << k)) && pushOutOfObject(e.attachPos[k], radius, height)) *pushed = true;
        };
        if ((e.kind == KIND_CRAB || e.kind == KIND_CRAB_BLACK) && party.stunTimer <= 0) {
            // Points 0-3 are small bodies (0.3 of the radius, 0.6 of the height); points 4 and 5
            // use the full body.
            for (int32_t k = 0; k < 4; k++) point(k, 0.3f * r, 0.6f * h);
            point(4, r, h);
            point(5, r, h);
        } else if (e.kind == KIND_GOLEM_RIGHT || e.kind == KIND_GOLEM_LEFT) {
            point(e.kind - 62, r, h);
        }
    }
}

void pushFromFloorObjects(bool* pushed) {
    PartyState& party = gParty;
    const Vector3& p = party.positions[0];
    for (const FloorObject& o : gFloorObjects) {
        if (o.kind < 0 || o.kind >= FLOOR_OBJECT_KIND_COUNT) continue;
        if (o.state == FLOOR_OBJECT_ACTIVE || o.state == FLOOR_OBJECT_HIDDEN) continue;
        // The body: radius and height are the kind's first two floats, the
        // first flag says whether it blocks at all.
        const FloorObjectKindRow& body = FLOOR_OBJECT_KINDS[o.kind];
        // The kind's radius and height are scaled by the object's own size x and y.
        float r = body.values[0], h = body.values[1];
        if (o.kind == FLOOR_OBJECT_TREE_A || o.kind == FLOOR_OBJECT_TREE_B) {
            float dx = o.position.x - p.x, dz = o.position.z - p.z;
            float d = sqrtf(dx * dx + dz * dz);
            float big = o.size.x * r;
            // Near a tree the push factor runs from 0 within two scaled radii up to 1 at three,
            // e.g. big 1 and d 2.5 give 0.5; beyond three it is left as it was.
            if (d < 3.0f * big) party.pushFactor = d >= 2.0f * big ? (d - 2.0f * big) / big : 0.0f;
        }
        if (body.flags[0] != 0 && pushOutOfObject(o.position, o.size.x * r, o.size.y * h)) *pushed = true;
    }
}

// Rays around member 0 push it back out of walls.
void pushFromWalls() {
    Vector3& p = gParty.positions[0];
    bool shop = onShopStage();
    // On shop stages with the leader beyond z 0.7, 20 rays are cast; otherwise 8.
    int32_t n = shop && p.z > 0.7f ? 20 : 8;
    for (int32_t i = 0; i < n; i++) {
        float angle = static_cast<float>(i % n) * TWO_PI / static_cast<float>(n) + PI;
        // The first 8 rays sit at height 0.7; later ones are lower, 0.26 for rays 8-15 and 0.34
        // for rays 16-19.
        float height = i >= 8 ? 0.1f + 0.08f * static_cast<float>(i / 8 + 1) : 0.7f;
        float dx = sinf(angle);
        // Rays reach 1 in x and 1.05 in z, or 1.03 in z on shop stages where that z part exceeds
        // 0.1.
        float dz = 1.05f * cosf(angle);
        if (shop && 1.03f * cosf(angle) > 0.1f) dz = 1.03f * cosf(angle);
        float t = 0.0f;
        CollisionHit hit = {};
        // The leader is moved back by the part of the ray beyond the hit, (1 - t) of it.
        if (!castMapSegment(p.x, p.y + height, p.z, dx, 0.0f, dz, &t, &hit)) continue;
        int32_t surface = hitSurface(hit);
        // Wall-like surfaces and solid faces whose normal y is under 0.75 count as walls.
        if (wallLike(surface) || (surface == SURFACE_SOLID && fabsf(hit.normalY) < 0.75f)) {
            p.x -= (1.0f - t) * dx;
            p.z -= (1.0f - t) * dz;
        }
    }
}

}  // namespace

namespace {

void moveAndCollideOnce() {
    PartyState& party = gParty;
    Vector3& p = party.positions[0];
    Vector3& v = party.velocity;
    bool pushed = false;
    pushFromEnemies(&pushed);
    pushFromFloorObjects(&pushed);
    // Any body contact caps the horizontal speed at 0.05.
    if (pushed) {
        float speed = sqrtf(v.x * v.x + v.z * v.z);
        if (speed > 0.05f) {
            v.x *= 0.05f / speed;
            v.z *= 0.05f / speed;
        }
    }
    bool airborne = false;
    if (acceptGroundAhead()) {
        // airborne is measured against the previous ground height, before the new one is probed
        // below.
        airborne = p.y > party.groundHeights[0];
        if (isFloorConditionActive(CONDITION_DRIFT)) v.x += 0.005f;
        if (party.moveLock <= 0) {
            // Ailment 0 halves the distance moved; while moveLock is above zero, x and z stay put
            // but the velocity is kept.
            float share = party.ailmentTimers[0] > 0 ? 0.5f : 1.0f;
            p.x += v.x * share;
            p.z += v.z * share;
        }
    }
    pushFromWalls();
    for (int32_t k = 0; k <= FOLLOWER; k++) {
        if (party.models[k] == -1) continue;
        Vector3& m = party.positions[k];
        // Reset before probing; a miss then sets PARTY_FALL_FLOOR instead.
        party.groundHeights[k] = GROUND_UNPROBED;
        CollisionHit hit = {};
        if (findGroundUnder(m.x, m.y, m.z, &hit)) {
            party.ground[k] = hit;
            party.groundHeights[k] = party.shadowHeights[k] = hit.floorHeight;
            if (k == 0) {
                // Only the leader applies vertical velocity and is then clamped to the floor.
                // Standing on a steep floor (normal y under 0.5) or a wall-like one nudges the
                // velocity by +0.1 of the normal's x and -0.1 of its z.
                m.y += v.y;
                if (m.y < hit.floorHeight) m.y = hit.floorHeight;
                if (m.y == hit.floorHeight && (fabsf(hit.normalY) < 0.5f || wallLike(hitSurface(hit)))) {
                    v.x += 0.1f * hit.normalX;
                    v.z -= 0.1f * hit.normalZ;
                }
            }
        } else {
            party.groundHeights[k] = party.shadowHeights[k] = PARTY_FALL_FLOOR;
            if (k == 0) m.y += v.y;
        }
        if (m.y < PARTY_FALL_FLOOR) m.y = PARTY_FALL_FLOOR;
    }
    float ground = party.groundHeights[0];
    // The leader stays in the air while rising or when at least 0.5 above the ground; a descending
    // leader nearer than that snaps down.
    if (p.y > ground && (v.y > 0.0f || p.y - ground >= 0.5f)) return;
    p.y = ground;
    // The heavy landing sound plays only when the leader was above ground before the move and is
    // stunned.
    if (airborne && party.stunTimer > 0) playSoundEffect(SOUND_HEAVY_LANDING);
    if (v.y < 0.0f) v.y = 0.0f;
}

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// A body point or a surface out of all range (a damaged model) may push the
// party by an infinity: a position that would stop being a number stays
// where it was, and such a velocity stops.
void moveAndCollide() {
    PartyState& party = gParty;
    // Snapshot of members 0 and 1, the only positions moveAndCollideOnce writes.
    Vector3 before[FOLLOWER + 1];
    for (int32_t k = 0; k <= FOLLOWER; k++) before[k] = party.positions[k];
    moveAndCollideOnce();
    if (!finite(party.velocity)) party.velocity = {0.0f, 0.0f, 0.0f};
    for (int32_t k = 0; k <= FOLLOWER; k++)
        if (!finite(party.positions[k])) party.positions[k] = before[k];
}

void freeLeader(PartyState& party) {
    party.velocity = Vector3{0.0f, 0.0f, 0.0f};
    party.actionState = ACTION_FREE;
    party.actionFrame = 0;
    party.hopTimer = 0;
    party.stunTimer = 0;
    party.frozen = 0;
}

// Sets only x and z; y is left for the next ground settling. Every member's motion goes back to
// standing before snapCamera runs.
void placePlayer(float x, float z, float angle) {
    PartyState& party = gParty;
    party.positions[0].x = x;
    party.positions[0].z = z;
    party.facing = angle;
    freeLeader(party);
    for (MotionState& m : party.motions) setMotion(m, MOTION_STAND);
    snapCamera();
}

void moveFairy(int32_t a, int32_t flag) {
    if (a < 0 || a >= PARTY_MEMBER_COUNT) return;
    PartyState& party = gParty;
    Vector3& f = party.positions[FAIRY];
    const Vector3& anchor = party.positions[a];
    // Once the run has ended the fairy closes to 1 instead of 1.5.
    float reach = gRun.runEndState > RUN_GOES_ON ? 1.0f : 1.5f;
    float aimX, aimZ;
    aimAt(f, anchor.x, anchor.z, reach, reach, &aimX, &aimZ);
    float stepX, stepZ;
    float moved = stepToward(f, aimX, aimZ, 0.15f, 0.35f, &stepX, &stepZ);
    // Height eases 15% toward the hover height above the leader's ground, whatever the anchor.
    f.y += (hoverHeight() + party.groundHeights[0] - f.y) * 0.15f;
    // With flag 0 the fairy moves but its animation is left to the caller.
    if (!flag) return;
    MotionState& motion = party.motions[FAIRY];
    if (moved > 0.01f) {
        setMotion(motion, MOTION_WALK);
        motion.direction = spriteDirectionOf(atan2f(stepX, stepZ));
    } else {
        setMotion(motion, storyFlag(FLAG_TUTORIAL_REPEAT) ? MOTION_FAIRY_LESSON : MOTION_STAND);
    }
}

void moveFollowers() {
    PartyState& party = gParty;
    if (party.frozen == 1) return;
    bool shop = onShopStage();
    // On shop stages the fairy's anchor is the leader; elsewhere it is the follower.
    int32_t anchor = shop ? 0 : FOLLOWER;
    // The follower trails unless this is a shop stage with the fairy-talk flag set and the
    // story-visit flag clear.
    bool trail = !shop || !storyFlag(FLAG_FAIRY_TALK) || storyFlag(FLAG_STORY_VISIT);
    if (trail && party.models[FOLLOWER] != -1) moveFollower(gRun.runEndState > RUN_GOES_ON);
    if (party.models[FAIRY] != -1) {
        bool morning = shop && gShopSequence == SHOP_SEQUENCE_MORNING && gFieldTicks < 200 &&
                       !storyFlag(FLAG_STORY_VISIT);
        // Special actions, the story tutorial or an early shop morning make her hover; a shop with
        // the follower not trailing makes her wander, except in the first 60 ticks after arriving
        // from town.
        if (party.actionState == ACTION_FACING_FAIRY || party.actionState == ACTION_HELD_POSE ||
            storyFlag(FLAG_STORY_TUTORIAL) || morning) {
            hoverFairy(anchor);
        } else if (shop && !trail && !(gShopSequence == SHOP_SEQUENCE_FROM_TOWN && gFieldTicks < 60)) {
            wanderFairy();
        } else {
            moveFairy(anchor, 1);
        }
        // Off shop stages the fairy takes the anchor's sprite direction, overriding whatever her
        // mode chose.
        if (!shop) party.motions[FAIRY].direction = party.motions[anchor].direction;
        if (floorIntroFrames() == 0 && fairyShown() && party.tick % 4 == 0 && !gSEasyDisp) spawnSparkle();
    }
    for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++) {
        if (party.models[k] == -1) continue;
        // Ground heights are refreshed after the moves for every member with a model; a miss
        // leaves 0 rather than the fall floor.
        party.groundHeights[k] = 0.0f;
        CollisionHit hit = {};
        const Vector3& m = party.positions[k];
        if (findGroundUnder(m.x, m.y, m.z, &hit)) {
            party.ground[k] = hit;
            party.groundHeights[k] = party.shadowHeights[k] = hit.floorHeight;
        }
    }
}

void spawnAmbientEffects() {
    const StageRecord* stage = currentStageRecord();
    if (!stage) return;
    const PartyState& party = gParty;
    const Vector3& p = party.positions[0];
    int32_t t = party.tick;
    // Each stage flag spawns its own effect at its own tick period; the haze condition or ailment
    // 1 adds leaves every 4 ticks.
    if (stage->windlerf && t % 100 == 0) spawnEffectObject(nullptr, p.x, p.y + 2.0f, p.z, EFFECT_WIND, 1.0f, 2);
    if ((isFloorConditionActive(CONDITION_HAZE) || party.ailmentTimers[1] > 0) && t % 4 == 0)
        spawnEffectObject(nullptr, p.x, p.y + 2.0f, p.z, EFFECT_LEAVES, 1.0f, 1);
    if (stage->houshi && t % 2 == 0) spawnEffectObject(nullptr, p.x, p.y + 2.0f, p.z, EFFECT_SNOW, 1.0f, 1);
    if (stage->windfire && t % 15 == 0) spawnEffectObject(nullptr, p.x, p.y, p.z, EFFECT_EMBERS, 2.0f, 1);
    if (stage->windbouble && t % 32 == 0) spawnEffectObject(nullptr, p.x, p.y, p.z, EFFECT_BUBBLES, 1.0f, 1);
}

void updateIdleParty() {
    PartyState& party = gParty;
    spawnAmbientEffects();
    bool shop = onShopStage();
    if (shop) {
        // While the shop floor is not open, the leader and fairy either stand for a story visitor
        // or pose facing each other across the screen.
        if (gShopFloor.shopFloorState != SHOP_FLOOR_OPEN) {
            if (storyFlag(FLAG_STORY_VISIT)) {
                setMotion(party.motions[0], MOTION_STAND);
                setMotion(party.motions[FAIRY], MOTION_STAND);
                faceStoryVisitor();
            } else {
                float rx, rz;
                screenRight(&rx, &rz);
                const Vector3& lead = party.positions[0];
                const Vector3& f = party.positions[FAIRY];
                bool fairyRight = (f.x - lead.x) * rx + (f.z - lead.z) * rz > 0.0f;
                // The leader takes sprite direction 6 or 2 and the fairy the opposite one,
                // according to the fairy's side.
                party.motions[0].direction = fairyRight ? 6 : 2;
                party.motions[FAIRY].direction = fairyRight ? 2 : 6;
                party.facing = fairyRight ? PI / 2.0f : -PI / 2.0f;
                setMotion(party.motions[0], MOTION_HELD_POSE);
                setMotion(party.motions[FAIRY], MOTION_FAIRY_HOVER);
            }
        }
        updateCustomers();
    } else {
        setMotion(party.motions[FOLLOWER], MOTION_STAND);
        setMotion(party.motions[FAIRY], MOTION_STAND);
        // Off shop stages everyone stands, except that a stunned leader keeps its current motion.
        if (party.actionState != ACTION_STUNNED) setMotion(party.motions[0], MOTION_STAND);
        if (gRun.dungeonIndex == 4 && gFloorIndex == 99) spinFinalFloorBlock();
    }
    for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++)
        if (party.models[k] != -1) advanceMotion(party.motions[k], party.models[k], 1.0f);
    // The fairy still closes on its anchor while idle; flag 0 keeps the poses set above.
    if (party.frozen != 1) moveFairy(shop ? 0 : FOLLOWER, 0);
    if (fairyShown() && party.tick % 4 == 0) spawnSparkle();
    if (shop) animateStoryVisitors();
    // The tick advances last, so the effect and sparkle periods above used this tick's value.
    party.tick += 1;
}
