// dungeon/enemy_behaviours.cpp: the behaviour dispatch (which routine runs
// for a kind and variant, then gravity), the steering steps the routines
// share, the hovering kobold, the dashing bat, the fixed floors' sinking
// hold and the glyph's damage hook.
// Called from updateEnemies for living, awake records.
#include "dungeon/enemy_behaviours.h"

#include <cmath>

#include "adventurers/adventurers_state.h"
#include "engine/config_index.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "field/field_state.h"

namespace {

// Subtracted from a walker's vertical speed every frame; from rest it reaches FASTEST_FALL after
// about 14 frames (14 × 0.05 = 0.7).
constexpr float GRAVITY = 0.05f;
constexpr float FASTEST_FALL = -0.7f;
constexpr float STUNNED_FLYER_LIFT = 0.75f;   // a hit flyer's vertical speed shrinks, then it falls
constexpr int32_t HOLDING_FLOOR = 99;          // the fixed floor whose script holds the wren and the alma
// The number of headings pickAxisHeading and ringAimWithWallTest try before they keep the last
// one, blocked or not.
constexpr int32_t AIM_TRIES = 20;


// The hovering kobold.
constexpr float HOVER_LANDING_HEIGHT = 2.0f;
// The turn step handed to turnEnemyTowardPlayer on each aiming frame.
constexpr float HOVER_TURN = 0.1f;
// The aiming state lasts this plus a random 0 to 63 frames, so 80 to 143 frames.
constexpr int32_t HOVER_WAIT = 80;
// In state 1 the shot leaves on frame 26, and on frame 91 the kobold goes back to aiming and draws
// a new wait.
constexpr int32_t HOVER_SHOT_FRAME = 26;
constexpr int32_t HOVER_SHOT_END = 91;

// The dashing bat.
constexpr float DASH_HEIGHT = 1.0f;
// When wall checks are on, the dash ends here: the variant drops to 0 and the dispatch hands the
// bat to thinkBat.
constexpr int32_t DASH_FRAMES = 40;
// With noWallCheck set, the bat flies on to this frame and is then freed.
constexpr int32_t DASH_VANISH = 100;

// The glyph: hits within this many frames of its window count.
constexpr int32_t GLYPH_HIT_WINDOW = 60;

// Either timer running makes thinkEnemy skip the kind's routine; a flyer then also falls under
// gravity.
bool stunned(const Enemy& e) { return e.flinchTimer > 0 || e.hitStun > 0; }

// These two kinds' variants 1 and 2 run before the stun test, so a hit does not pause them.
bool mushroom(const Enemy& e) { return e.kind == KIND_MUSHROOM_RED || e.kind == KIND_MUSHROOM_VIOLET; }

// randomInt() & 3 gives 0 to 3, so the heading is 0, π/2, π or 3π/2; for example 2 gives π, which
// moves along -z because sin π = 0 and cos π = -1.
float quarterTurn() { return static_cast<float>(randomInt() & 3) * (PI / 2.0f); }

// Picks the routine by kind. For bats, pumpkins, kobolds and ghosts the variant also chooses. On
// HOLDING_FLOOR the wren and the alma get a holding routine instead of their own.
void runKindRoutine(Enemy& e) {
    switch (e.kind) {
    case KIND_SLIME_GREEN: case KIND_SLIME_RED: case KIND_SLIME_BLUE: case KIND_SLIME_YELLOW: case KIND_SLIME_PINK:
    case KIND_SLIME_IRON:
        thinkSlime(e);
        break;
    case KIND_BAT_YELLOW: case KIND_BAT_GREEN: case KIND_BAT_BLUE: case KIND_BAT_RED:
        // thinkBatDash sets variant 0 when its dash ends, so the same record switches to thinkBat
        // on the next frame.
        if (e.variant == 3) thinkBatDash(e);
        else thinkBat(e);
        break;
    case KIND_BEE_YELLOW: case KIND_BEE_GREEN: case KIND_BEE_RED: thinkBee(e); break;
    case KIND_MUSHROOM_RED: case KIND_MUSHROOM_VIOLET: thinkMushroom(e); break;
    case KIND_PUMPKIN:
        // Variant 1 spins and variants 2 and up bounce; 0, or any value below 0, runs the dropper.
        if (e.variant == 1) thinkPumpkinVariant1(e);
        else if (e.variant >= 2) thinkPumpkinVariant2(e);
        else thinkPumpkin(e);
        break;
    case KIND_KOBOLD:
        // thinkKoboldHover sets variant 0 once the kobold is below 2.0, which hands it to
        // thinkKobold.
        if (e.variant == 3) thinkKoboldHover(e);
        else thinkKobold(e);
        break;
    case KIND_ROPER_GREEN: case KIND_ROPER_RED: case KIND_ROPER_BLUE: case KIND_ROPER_YELLOW: case KIND_ROPER_PINK:
    case KIND_ROPER_LARGE_GREEN: case KIND_ROPER_LARGE_RED: case KIND_ROPER_LARGE_BLUE:
        thinkRoper(e);
        break;
    case KIND_RABBIT: thinkRabbit(e); break;
    case KIND_KING_SLIME: thinkKingSlime(e); break;
    case KIND_MOUSE_PANEL: case KIND_MOUSE_BRAVE: case KIND_MOUSE_TUNNY: thinkMouse(e); break;
    case KIND_DUEL_THIEF: thinkDuelThief(e); break;
    case KIND_DUEL_ARCHER: thinkDuelArcher(e); break;
    case KIND_GLYPH: thinkGlyph(e); break;
    case KIND_EVENT_CREATURE: thinkEventCreature(e); break;
    case KIND_WREN:
        if (gFloorIndex == HOLDING_FLOOR) holdEnemyB(e);
        else thinkWren(e);
        break;
    case KIND_WANDERER: thinkWanderer(e); break;
    case KIND_WISP: thinkSalamander(e); break;
    case KIND_GOLD_GOLEM: case KIND_SILVER_GOLEM: thinkStoneGolem(e); break;
    case KIND_BOMB_RED: case KIND_BOMB_BLUE: case KIND_BOMB_GREEN: case KIND_BOMB_YELLOW: thinkBomb(e); break;
    case KIND_ALMA:
        if (gFloorIndex == HOLDING_FLOOR) holdEnemyA(e);
        else thinkAlma(e);
        break;
    case KIND_HYDRA: case KIND_FATHER: thinkHydra(e); break;
    case KIND_KNIGHT_BLUE: case KIND_KNIGHT_GRAY: case KIND_KNIGHT_GOLD: case KIND_KNIGHT_GREEN: case KIND_KNIGHT_RED:
        thinkKnight(e);
        break;
    case KIND_KING_KNIGHT: thinkKingKnight(e); break;
    case KIND_SKELETON_WHITE: case KIND_SKELETON_GOLD:
        // Every spawn or respawn may rise twice.
        if (e.firstThink) {
            e.firstThink = 0;
            // killEnemy restores full HP while revives remain, and dyingRevivable uses one per
            // rise, so the third kill is final.
            e.revives = 2;
        }
        thinkWanderCharge(e);
        break;
    case KIND_GHOST_O: case KIND_GHOST_N:
        if (e.variant == 0) thinkGhost(e);
        else thinkGhostVariant(e);
        break;
    case KIND_KING_BAT: thinkKingBat(e); break;
    case KIND_KING_PUMPKIN: thinkKingPumpkin(e); break;
    case KIND_GOLEM: case KIND_GOLEM_DARK: thinkGolem(e); break;
    case KIND_CATERPILLAR: thinkCaterpillar(e); break;
    case KIND_CRAB: case KIND_CRAB_BLACK: thinkCrab(e); break;
    case KIND_JELLYFISH: case KIND_JELLYFISH_RED:
        // Overwritten every frame from the shared value, so both jellyfish kinds always show the
        // same alpha.
        e.alpha = gJellyfishAlpha;
        thinkJellyfish(e);
        break;
    case KIND_DEVIL_HAND: thinkDevilHand(e); break;
    case KIND_ARMGOLEM: case KIND_ARMGOLEM_CORE: thinkArmgolem(e); break;
    case KIND_ARMGOLEM_RIGHT_HAND: case KIND_ARMGOLEM_LEFT_HAND: thinkArmgolemHand(e); break;
    case KIND_PRIMEVAL_BODY: holdEnemyFlagged(e); break;
    // The stone tunny, kinds 32 and 33, the golem arms (which updateEnemies
    // keeps from here) and every kind from the primeval feather on.
    default: thinkWanderCharge(e); break;
    }
}

// Walkers fall at most 0.7 a frame (the golems' drop is their own); a
// flyer falls only while a hit holds it.
void applyGravity(Enemy& e) {
    // A flyer that is not stunned gets no gravity at all, so its routine alone sets its height.
    if (!e.flying) {
        e.velocity.y -= GRAVITY;
        if (e.kind != KIND_GOLEM && e.kind != KIND_GOLEM_DARK && e.velocity.y < FASTEST_FALL)
            e.velocity.y = FASTEST_FALL;
    } else if (stunned(e)) {
        e.velocity.y -= GRAVITY;
    }
}

}  // namespace

// The checks run in order. A trap-spawned record of any kind circles first. The mushroom variants
// run even while stunned. Any other stunned record skips its routine. Gravity always comes last.
void thinkEnemy(Enemy& e) {
    if (e.trapSpawned == 1) {
        setMotion(e.motion, MOTION_STAND);
        thinkOrbitingMinion(e);
    } else if (mushroom(e) && e.variant == 1) {
        thinkMushroomVariant1(e);
    } else if (mushroom(e) && e.variant == 2) {
        thinkMushroomVariant2(e);
    } else if (stunned(e)) {
        // The lift shrinks before gravity acts: a speed of 0.4 becomes 0.3 − 0.05 = 0.25, then
        // 0.1375, then turns downward.
        if (e.flying) e.velocity.y *= STUNNED_FLYER_LIFT;
    } else {
        runKindRoutine(e);
    }
    applyGravity(e);
}

// The controlled character is party slot 0.
const Vector3& playerPosition() { return gParty.positions[0]; }

float distanceToPlayer(const Enemy& e) {
    const Vector3& p = playerPosition();
    float dx = p.x - e.position.x, dz = p.z - e.position.z;
    return sqrtf(dx * dx + dz * dz);
}

// The x offset is the first argument so that yaw 0 points along +z, matching accelerateEnemy (sin
// yaw for x, cos yaw for z).
float bearingToPlayer(const Enemy& e) {
    const Vector3& p = playerPosition();
    return atan2f(p.x - e.position.x, p.z - e.position.z);
}

// Exact float equality: a record even slightly above its ground height counts as airborne.
bool enemyOnGround(const Enemy& e) { return e.position.y == e.groundHeight; }

void accelerateEnemy(Enemy& e, float a) {
    e.velocity.x += a * sinf(e.yaw);
    e.velocity.z += a * cosf(e.yaw);
}

bool segmentFree(float x, float y, float z, float dx, float dy, float dz) {
    float t = 0.0f;
    CollisionHit hit = {};
    // The hit time and surface are thrown away; only "anything hit" matters.
    return castMapSegment(x, y, z, dx, dy, dz, &t, &hit) == 0;
}

// The heading tries of a stretch or an axis pick: a random quarter turn,
// or on a coin the axis (dx, dz) that is left.
static void pickAxisHeading(Enemy& e, float dx, float dz, float reach, float lift) {
    // Each try draws a quarter turn, then a coin may replace it with the axis heading. The first
    // try whose segment is free is kept; after AIM_TRIES blocked tries the last heading stays.
    for (int32_t i = 0; i < AIM_TRIES; i++) {
        e.yaw = quarterTurn();
        if (randomInt() & 1) e.yaw = atan2f(dx, dz);
        if (segmentFree(e.position.x, e.position.y + lift, e.position.z, reach * sinf(e.yaw), 0.0f,
                        reach * cosf(e.yaw)))
            return;
    }
}

void axisPick(Enemy& e, float aimX, float aimZ, float reach, float lift) {
    float dx = aimX - e.position.x, dz = aimZ - e.position.z;
    // On a tie dx is zeroed, so the z axis is used. For example an offset of (3, −5) keeps dz and
    // heads atan2(0, −5) = π.
    if (fabsf(dx) > fabsf(dz)) dz = 0.0f;
    else dx = 0.0f;
    pickAxisHeading(e, dx, dz, reach, lift);
}

void ringAim(Enemy& e, float radius) {
    // With radius 0 every aim points straight at the player.
    float theta = randomUnit() * (2.0f * PI);
    const Vector3& p = playerPosition();
    e.yaw = atan2f(p.x + radius * sinf(theta) - e.position.x, p.z + radius * cosf(theta) - e.position.z);
}

void ringAimWithWallTest(Enemy& e, float radius, float reach, float lift) {
    for (int32_t i = 0; i < AIM_TRIES; i++) {
        ringAim(e, radius);
        if (segmentFree(e.position.x, e.position.y + lift, e.position.z, reach * sinf(e.yaw), 0.0f,
                        reach * cosf(e.yaw)))
            return;
    }
}

void walkWindow(Enemy& e, int32_t counter, int32_t start, int32_t length, float a) {
    int32_t t = counter - start;
    // For example start 10 and length 5 accelerate on counters 11 to 14.
    if (t >= 1 && t < length) accelerateEnemy(e, a);
}

int32_t wanderStep(Enemy& e, float lineUpRange, int32_t lineUpDelay, float speed, int32_t waitFrames,
                   int32_t walkFrames, int32_t stretches) {
    constexpr float NEAR = 3.0f;         // a stretch started this near leads away
    constexpr float ON_LINE = 1.5f;
    constexpr float TOO_CLOSE = 2.0f;
    constexpr float LOOK_AHEAD = 2.0f;
    const Vector3& p = playerPosition();
    float dx = p.x - e.position.x, dz = p.z - e.position.z;
    float d = sqrtf(dx * dx + dz * dz);
    // The stretch counter; frame 1 of each stretch chooses the heading and the random extra walk.
    aiFrames(e)++;
    if (aiFrames(e) == 1) {
        walkExtraFrames(e) = randomInt() & 63;
        // Nearer than NEAR, the offset is reversed, so the stretch leads away from the player.
        float ax = d < NEAR ? -dx : dx, az = d < NEAR ? -dz : dz;
        if (fabsf(ax) <= fabsf(az)) ax = 0.0f;
        else az = 0.0f;
        pickAxisHeading(e, ax, az, LOOK_AHEAD, 1.0f);
        // From TOO_CLOSE out, one stretch in four takes a random quarter turn instead.
        if (d >= TOO_CLOSE && (randomInt() & 3) == 0) e.yaw = quarterTurn();
    }
    if (aiFrames(e) >= lineUpDelay) {
        // For example with dx = 1, dz = −4 and lineUpRange 6 the player is lined up along z, and
        // the yaw becomes atan2(0, −4) = π.
        bool alongZ = fabsf(dx) < ON_LINE && fabsf(dz) > TOO_CLOSE && fabsf(dz) < lineUpRange;
        bool alongX = !alongZ && fabsf(dz) < ON_LINE && fabsf(dx) > TOO_CLOSE && fabsf(dx) < lineUpRange;
        // The stretch count resets only when this fires, so the next charge again waits
        // `stretches` whole stretches; aiFrames is not reset here.
        if ((alongZ || alongX) && walkStretches(e) >= stretches) {
            e.yaw = alongZ ? atan2f(0.0f, dz) : atan2f(dx, 0.0f);
            walkStretches(e) = 0;
            return 1;
        }
    }
    if (aiFrames(e) >= waitFrames) {
        int32_t t = aiFrames(e) - waitFrames;
        // t = 0 does not accelerate. With waitFrames 30, walkFrames 20 and an extra of 10, the
        // walk accelerates on aiFrames 31 to 60 and the stretch restarts at 60.
        if (t > 0) accelerateEnemy(e, speed);
        if (t >= walkExtraFrames(e) + walkFrames) {
            aiFrames(e) = 0;
            walkStretches(e)++;
        }
    }
    return 0;
}

void thinkKoboldHover(Enemy& e) {
    if (e.position.y < HOVER_LANDING_HEIGHT) {
        // Landed for good: the ordinary kobold from the next frame on.
        e.variant = 0;
        e.guardMode = 0;
        return;
    }
    // While hovering, guardMode is 1; landing clears it together with the variant.
    e.guardMode = 1;
    if (aiState(e) == 0) {
        // Restarts the aiming pose every frame.
        setMotion(e.motion, MOTION_ATTACK);
        setMotion(e.motion, MOTION_STAND);
        aiFrames(e)++;
        if (aiFrames(e) == 1) {
            randomUnit();   // drawn and unused: the draws that follow keep their place
            // For example an extra of 20 means state 1 starts on aiFrames 100.
            hoverExtraFrames(e) = randomInt() & 63;
        }
        turnEnemyTowardPlayer(e, HOVER_TURN);
        if (aiFrames(e) >= hoverExtraFrames(e) + HOVER_WAIT) {
            aiState(e) = 1;
            aiFrames(e) = 0;
            setMotion(e.motion, MOTION_ATTACK);
        }
    } else if (aiState(e) == 1) {
        aiFrames(e)++;
        if (aiFrames(e) == HOVER_SHOT_FRAME) {
            spawnEnemyAttack(e, ATTACK_LOBBED_SHOT, 1);
            playSoundEffect(SOUND_BOW);
        }
        // Going back to state 0 with aiFrames 0 makes the next aiming frame draw a new extra wait.
        if (aiFrames(e) == HOVER_SHOT_END) aiState(e) = aiFrames(e) = 0;
    }
}

void thinkBatDash(Enemy& e) {
    // Runs on the first dash frame only: the body attack is started once, and the flags hold until
    // the dash ends.
    if (e.firstThink) {
        e.firstThink = 0;
        spawnEnemyAttack(e, ATTACK_DASH_BODY, 1);
        e.flying = e.noPlayerBlock = e.busy = e.neverDormant = 1;
    }
    e.position.y = DASH_HEIGHT;
    float s = 0.3f + 0.1f * randomUnit();
    // Velocity is rewritten each frame at 0.3 to 0.4 along the yaw with no vertical part, so
    // knockback and earlier momentum never carry over.
    e.velocity = Vector3{sinf(e.yaw) * s, 0.0f, cosf(e.yaw) * s};
    setMotion(e.motion, MOTION_STAND);
    aiFrames(e)++;
    if (!e.noWallCheck) {
        // Only the dash flags and the variant are cleared; flying and neverDormant stay set for
        // thinkBat.
        if (aiFrames(e) >= DASH_FRAMES) e.noPlayerBlock = e.busy = e.variant = 0;
    } else if (aiFrames(e) >= DASH_VANISH) {
        // Gone for good: not held for a respawn.
        e.state = ENEMY_FREE;
        e.respawnTimer = 0;
    }
}

void holdEnemySinking(Enemy& e) {
    constexpr float SINK = 0.1f;
    constexpr float LOWEST = 1.0f;
    e.noPlayerBlock = e.busy = e.flying = e.noGround = 1;
    // The last step can go below 1.0: from 1.35 the heights are 1.25, 1.15, 1.05, 0.95, and then
    // the sinking stops.
    if (e.position.y > LOWEST) e.position.y -= SINK;
}

void onGlyphDamaged(Enemy& e) {
    // A hit inside the window counts and restarts aiFrames. A later hit cancels the flinch and
    // opens a new window instead. Either way the glyph is marked busy.
    if (duelWindowFrames(e) < GLYPH_HIT_WINDOW) {
        duelHits(e)++;
        aiFrames(e) = 0;
    } else {
        e.flinchTimer = 0;
        duelWindowFrames(e) = 0;
    }
    e.busy = 1;
}
