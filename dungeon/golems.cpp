// dungeon/golems.cpp: the two model bosses made of several records. The
// golem and the dark golem walk their arena, punch and slam with the arms
// they carry, leap and call up stone golems; the armgolem hovers over its
// arena with its core and two hands, fires volleys and pays for each sixth
// of its HP with one of the arena's pillars. thinkEnemy runs the routines
// once a frame; damageEnemy runs the armgolem's damage hook.
#include <cmath>
#include <cstdio>

#include "adventurers/adventurers.h"
#include "dungeon/enemy_behaviours.h"
#include "engine/debug_text.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field.h"

namespace {

// Passed to every spawnEnemyAttack call here, so each golem, armgolem and hand attack is aimed at
// the party.
constexpr int32_t SIDE_PARTY = 1;   // the enemies' attacks hit the party
// Shared by both bosses. It equals ARMGOLEM_TRACK, so when inArrival enters STATE_WALK the
// armgolem starts tracking.
constexpr int32_t STATE_WALK = 0;
// Both thinkGolem and inArrival use this state to hold a boss before it starts acting.
constexpr int32_t STATE_WAITING = 8;   // the floor's arrival
constexpr float ARENA_X = -40.0f;      // the boss arenas' centre
constexpr float ARENA_Z = -40.0f;

// ---- The golems.
enum GolemState : int32_t {
    GOLEM_PUNCH = 1,
    GOLEM_SLAM = 2,
    GOLEM_LEAP = 3,
    GOLEM_PAUSE = 4,
    GOLEM_STAGGER = 7,
};
enum GolemAction : int32_t {
    ACTION_PUNCH_RIGHT = 0,
    ACTION_PUNCH_RIGHT_AGAIN = 1,
    ACTION_PUNCH_EITHER = 2,
    ACTION_SLAM = 3,
    ACTION_LEAP_AT_PLAYER = 4,
    ACTION_LEAP_HOME = 5,
};
// One step of the golem's looping attack cycle. golemWalk waits a step's frames, then moves the
// index on and runs the action of the step it lands on.
struct PatternStep {
    int32_t frames;   // walked before the next step's action
    int32_t action;
};
constexpr int32_t GOLEM_PATTERN_STEPS = 12;
// A full loop adds up to 580 walking frames between actions. For example, after step 0's 60 frames
// the golem runs step 1's second right punch.
constexpr PatternStep GOLEM_ATTACK_PATTERN[GOLEM_PATTERN_STEPS] = {
    {60, ACTION_PUNCH_RIGHT}, {20, ACTION_PUNCH_RIGHT_AGAIN}, {20, ACTION_PUNCH_EITHER}, {100, ACTION_SLAM},
    {20, ACTION_LEAP_AT_PLAYER}, {20, ACTION_LEAP_HOME}, {20, ACTION_PUNCH_EITHER}, {100, ACTION_PUNCH_EITHER},
    {100, ACTION_PUNCH_EITHER}, {60, ACTION_LEAP_AT_PLAYER}, {20, ACTION_LEAP_AT_PLAYER}, {20, ACTION_LEAP_HOME}};
constexpr int32_t SIDE_RIGHT = 0;
constexpr int32_t SIDE_LEFT = 1;
// Bit masks shifted by the side index, so strikeWithArms can test (1 << side) directly against the
// strike set.
constexpr int32_t STRIKE_RIGHT = 1 << SIDE_RIGHT;
constexpr int32_t STRIKE_LEFT = 1 << SIDE_LEFT;
// Stored in golemSide during a leap. golemLeap reads it to choose the player or the golem's home
// as the landing point.
constexpr int32_t LEAP_AT_PLAYER = 0;
constexpr int32_t LEAP_HOME = 1;

constexpr float RISE_SPEED = 0.2f;
// The golem starts this far under the floor. At RISE_SPEED it surfaces after 12 / 0.2 = 60 frames,
// then stays until RISE_FRAMES.
constexpr float RISE_DEPTH = 12.0f;
constexpr int32_t RISE_FRAMES = 240;
constexpr int32_t STAGGER_FRAMES = 90;
constexpr float WALK_SPEED = 0.06f;
constexpr float WALK_TURN = PI / 100.0f;

// The timer is set to -SUMMON_SLOW_STEP after the burst, so it needs 60 + 30 = 90 counting frames
// to reach SUMMON_STEP again.
constexpr int32_t SUMMON_STEP = 30;       // counting frames between summons
constexpr int32_t SUMMON_SLOW_STEP = 60;  // added once the first burst is made
constexpr float SUMMON_RING_NEAR = 2.0f;
constexpr float SUMMON_RING_WIDTH = 8.0f;
constexpr float SUMMON_CLEAR_OF_PLAYER = 10.0f;
constexpr int32_t SUMMON_TRIES = 30;
constexpr float SUMMON_HEIGHT = 1.0f;

constexpr float PUNCH_TURN = PI / 200.0f;
constexpr float PUNCH_LINE_UP = PI / 20.0f;   // the punching arm's offset from the body's heading
constexpr int32_t PUNCH_HOP_FRAME = 80;
constexpr float PUNCH_HOP = 0.5f;
constexpr int32_t PUNCH_STRIKE_FRAME = 100;
constexpr int32_t PUNCH_PULL_FRAME = 130;
constexpr int32_t PUNCH_END = 160;

constexpr int32_t SLAM_SWING_FRAME = 61;
constexpr int32_t SLAM_DUST_FRAME = 68;
constexpr int32_t SLAM_STRIKE_FIRST = 76;
constexpr int32_t SLAM_STRIKE_LAST = 104;
constexpr int32_t SLAM_END = 180;

constexpr float LEAP_DRAG = 0.95f;
constexpr int32_t LEAP_TAKE_OFF = 20;
constexpr float LEAP_LIFT = 2.3f;
constexpr int32_t LEAP_STEER_END = 79;
constexpr float LEAP_STEER = 0.05f;
constexpr int32_t LEAP_DUST_A = 84;
constexpr int32_t LEAP_DUST_B = 88;
constexpr int32_t LEAP_LANDING = 90;
constexpr int32_t LEAP_END = 140;
constexpr int32_t PAUSE_END = 120;

constexpr int32_t AFTERIMAGE_FRAMES = 32;

constexpr int32_t DEBUG_COLUMN = 30;
constexpr int32_t DEBUG_ROW_RIGHT = 10;
constexpr int32_t DEBUG_ROW_LEFT = 11;
constexpr int32_t DEBUG_ROW_PILLARS = 9;

// The golem and the dark golem each have their own arm kinds. These helpers treat both kinds of a
// side the same.
bool isRightArm(int32_t kind) { return kind == KIND_GOLEM_RIGHT || kind == KIND_GOLEM_DARK_RIGHT; }
bool isLeftArm(int32_t kind) { return kind == KIND_GOLEM_LEFT || kind == KIND_GOLEM_DARK_LEFT; }
bool armOfSide(int32_t kind, int32_t side) { return side == SIDE_RIGHT ? isRightArm(kind) : isLeftArm(kind); }

// Writes "ALGO:" and the value at a fixed column on the given row of the debug overlay. The
// snprintf output is cut to fit 32 bytes.
void printDebugNumber(int32_t row, int32_t value) {
    char line[32];
    snprintf(line, sizeof line, "ALGO:%d  ", static_cast<int>(value));
    printDebugText(DEBUG_COLUMN, row, line);
}

// Step 1 of every frame: the arms are out of reach, and a side whose arm
// in use has no HP left is broken.
struct ArmCheck {
    bool broken[2];
};
// Called at the top of thinkGolem before the state switch, so punches and slams chosen this frame
// already see this frame's broken sides. A side counts as broken when any live arm of that side
// has hp at or below zero.
ArmCheck checkArms() {
    ArmCheck check = {{false, false}};
    for (Enemy& a : gEnemies) {
        if (a.state == ENEMY_FREE || !isGolemArm(a.kind)) continue;
        a.busy = 1;
        if (a.hp <= 0.0f) check.broken[isLeftArm(a.kind) ? SIDE_LEFT : SIDE_RIGHT] = true;
    }
    return check;
}

int32_t summonKind(const Enemy& golem) { return golem.kind == KIND_GOLEM ? KIND_SILVER_GOLEM : KIND_GOLD_GOLEM; }
// The dark golem keeps two stone golems about and the plain golem keeps one. This c also scales
// the burst and cap in countSummons.
int32_t summonsAbout(const Enemy& golem) { return golem.kind == KIND_GOLEM ? 1 : 2; }

int32_t stoneGolemsInPool() {
    int32_t n = 0;
    for (const Enemy& o : gEnemies)
        if (o.state != ENEMY_FREE && (o.kind == KIND_GOLD_GOLEM || o.kind == KIND_SILVER_GOLEM)) n++;
    return n;
}

// One stone golem 2 to 10 units from the arena's centre, drawn again (up
// to 30 times) while it would stand within 10 of the player.
void summonStoneGolem(const Enemy& golem) {
    const Vector3& p = playerPosition();
    float x = ARENA_X, z = ARENA_Z;
    // If all 30 draws land within 10 units of the player, the last drawn point is used anyway.
    for (int32_t i = 0; i < SUMMON_TRIES; i++) {
        // randomUnit is scaled by the ring width, so r falls between 2 and 10 from the arena
        // centre.
        float r = SUMMON_RING_NEAR + randomUnit() * SUMMON_RING_WIDTH;
        float theta = randomUnit() * (2.0f * PI);
        x = ARENA_X + r * sinf(theta);
        z = ARENA_Z + r * cosf(theta);
        if (hypotf(x - p.x, z - p.z) > SUMMON_CLEAR_OF_PLAYER) break;
    }
    // spawnEnemy may return null when no slot is free. The golem is then not marked summoned, and
    // the summon count has already gone up.
    Enemy* s = spawnEnemy(x, SUMMON_HEIGHT, z, summonKind(golem));
    if (s) s->summoned = 1;
}

// The counter runs only while fewer stone golems than the golem keeps
// about are in the pool: the first 2c summons come 30 counting frames
// apart, the rest 90 apart, and there are never more than 5c.
void countSummons(Enemy& e) {
    int32_t c = summonsAbout(e);
    if (stoneGolemsInPool() >= c) return;
    if (++golemSummonTimer(e) < SUMMON_STEP) return;
    golemSummons(e)++;
    // With c = 1, summons 1 and 2 reset the timer to 0, and summon 3 onward resets it to -60.
    // Summon 5 is counted but not spawned, since 5 < 5 is false.
    golemSummonTimer(e) = golemSummons(e) > 2 * c ? -SUMMON_SLOW_STEP : 0;
    if (golemSummons(e) < 5 * c) summonStoneGolem(e);
}

void enterState(Enemy& e, int32_t state) {
    aiState(e) = state;
    aiFrames(e) = 0;
}

// A broken side skips the punch and sends the golem to GOLEM_PAUSE for about 120 frames. golemSide
// is still recorded for that side.
void startPunch(Enemy& e, int32_t side, const ArmCheck& arms) {
    golemSide(e) = side;
    if (arms.broken[side]) {
        enterState(e, GOLEM_PAUSE);
        return;
    }
    setEnemyMotion(e, side == SIDE_RIGHT ? MOTION_GOLEM_PUNCH_RIGHT : MOTION_GOLEM_PUNCH_LEFT);
    enterState(e, GOLEM_PUNCH);
}

void runAction(Enemy& e, int32_t action, const ArmCheck& arms) {
    switch (action) {
    case ACTION_PUNCH_RIGHT:
    case ACTION_PUNCH_RIGHT_AGAIN: startPunch(e, SIDE_RIGHT, arms); break;
    // randomInt() & 1 picks SIDE_RIGHT (0) or SIDE_LEFT (1) with the same rule as the side
    // indices.
    case ACTION_PUNCH_EITHER: startPunch(e, randomInt() & 1, arms); break;
    case ACTION_SLAM:
        if (arms.broken[SIDE_RIGHT] && arms.broken[SIDE_LEFT]) {
            enterState(e, GOLEM_PUNCH);
        } else {
            enterState(e, GOLEM_SLAM);
            // The streak effect rises 6 units above the golem as the slam winds up. The swing
            // itself comes later, at SLAM_SWING_FRAME.
            spawnEffectObject(&e, e.position.x, e.position.y + 6.0f, e.position.z, EFFECT_GATHERING_STREAKS, 2.0f, 1);
        }
        break;
    case ACTION_LEAP_AT_PLAYER:
    case ACTION_LEAP_HOME:
        golemSide(e) = action == ACTION_LEAP_HOME ? LEAP_HOME : LEAP_AT_PLAYER;
        enterState(e, GOLEM_LEAP);
        setEnemyMotion(e, MOTION_GOLEM_LEAP);
        playSoundEffect(SOUND_WHOOSH);
        break;
    default: break;
    }
}

void golemWalk(Enemy& e, const ArmCheck& arms) {
    countSummons(e);
    setEnemyMotion(e, MOTION_GOLEM_WALK);
    // The pattern only advances while the golem is on the ground, so a golem in the air keeps
    // walking past the step's frame count.
    if (enemyOnGround(e) && aiFrames(e) >= GOLEM_ATTACK_PATTERN[golemPatternStep(e)].frames) {
        // The frame count is cleared before runAction. A step that keeps the golem in STATE_WALK
        // then starts the next wait from zero.
        aiFrames(e) = 0;
        golemPatternStep(e) = (golemPatternStep(e) + 1) % GOLEM_PATTERN_STEPS;
        runAction(e, GOLEM_ATTACK_PATTERN[golemPatternStep(e)].action, arms);
    }
    // If runAction just entered another state, this walk frame does not overwrite the new state's
    // velocity.
    if (aiState(e) != STATE_WALK) return;
    e.yaw = turnToward(e.yaw, bearingToPlayer(e), WALK_TURN);
    // This sets only horizontal velocity, so gravity keeps control of velocity.y.
    e.velocity.x = WALK_SPEED * sinf(e.yaw);
    e.velocity.z = WALK_SPEED * cosf(e.yaw);
}

// Returns the sides that strike this frame.
int32_t golemPunch(Enemy& e) {
    int32_t f = aiFrames(e);
    if (f < PUNCH_HOP_FRAME) {
        // The body turns slightly past the player's bearing, by ±π/20 depending on side, so the
        // punching arm rather than the chest lines up. It only turns before the hop frame.
        float lineUp = golemSide(e) == SIDE_RIGHT ? PUNCH_LINE_UP : -PUNCH_LINE_UP;
        e.yaw = turnToward(e.yaw, bearingToPlayer(e) + lineUp, PUNCH_TURN);
    }
    if (f == PUNCH_HOP_FRAME) e.velocity.y = PUNCH_HOP;
    int32_t strikes = 0;
    if (f == PUNCH_STRIKE_FRAME) {
        strikes = golemSide(e) == SIDE_RIGHT ? STRIKE_RIGHT : STRIKE_LEFT;
        startCameraShake(8, 4, 4, 1.0f);
        playSoundEffect(SOUND_EXPLOSION);
        startAfterimage(AFTERIMAGE_FRAMES);
    }
    if (f == PUNCH_PULL_FRAME) {
        // The pull animation follows the motion actually playing on the active channel, not
        // golemSide.
        bool right = e.motionIds[0][e.activeChannel] == MOTION_GOLEM_PUNCH_RIGHT;
        setEnemyMotion(e, right ? MOTION_GOLEM_PULL_RIGHT : MOTION_GOLEM_PULL_LEFT);
    }
    if (f > PUNCH_END) enterState(e, STATE_WALK);
    return strikes;
}

int32_t golemSlam(Enemy& e) {
    int32_t f = aiFrames(e);
    if (f == SLAM_SWING_FRAME) {
        setEnemyMotion(e, MOTION_GOLEM_SLAM);
        playSoundEffect(SOUND_SLAM);
    }
    if (f == SLAM_DUST_FRAME)
        spawnEffectObject(&e, e.position.x, e.position.y + 4.0f, e.position.z, EFFECT_TWIN_RINGS, 1.5f, 1);
    // Both sides strike on every frame from 76 through 104, which is 29 frames. strikeWithArms
    // spawns a blow from each arm on each of those frames.
    int32_t strikes = f >= SLAM_STRIKE_FIRST && f <= SLAM_STRIKE_LAST ? STRIKE_RIGHT | STRIKE_LEFT : 0;
    if (f > SLAM_END) enterState(e, STATE_WALK);
    return strikes;
}

// Velocity decays by 5% each frame. From take-off at 20 through 79 it is replaced by 5% of the
// remaining horizontal gap, so the leap closes in on the target. The landing blow comes at 90 and
// walking resumes after 140.
void golemLeap(Enemy& e) {
    int32_t f = aiFrames(e);
    e.velocity.x *= LEAP_DRAG;
    e.velocity.z *= LEAP_DRAG;
    if (f == LEAP_TAKE_OFF) e.velocity.y = LEAP_LIFT;
    if (f >= LEAP_TAKE_OFF && f <= LEAP_STEER_END) {
        // The player's position is read again each steering frame, so a leap at the player follows
        // them until frame 79.
        const Vector3& to = golemSide(e) == LEAP_HOME ? e.home : playerPosition();
        e.velocity.x = LEAP_STEER * (to.x - e.position.x);
        e.velocity.z = LEAP_STEER * (to.z - e.position.z);
    }
    if (f == LEAP_DUST_A || f == LEAP_DUST_B)
        spawnEffectObject(&e, e.position.x, e.position.y - 4.0f, e.position.z, EFFECT_IMPACT_RINGS, 1.0f, 4);
    if (f == LEAP_LANDING) {
        spawnEnemyAttack(e, ATTACK_BODY_BLOW, SIDE_PARTY);
        startCameraShake(30, 4, 4, 1.0f);
        playSoundEffect(SOUND_QUAKE);
        startAfterimage(AFTERIMAGE_FRAMES);
    }
    if (f > LEAP_END) enterState(e, STATE_WALK);
}

// Each arm of a striking side lands its blow from its fist (the attach
// point of its side's index), then goes back where its golem carries it.
void strikeWithArms(const Enemy& golem, int32_t strikes) {
    for (int32_t side : {SIDE_RIGHT, SIDE_LEFT}) {
        if (!(strikes & (1 << side))) continue;
        for (Enemy& arm : gEnemies) {
            if (arm.state == ENEMY_FREE || !armOfSide(arm.kind, side)) continue;
            Vector3 kept = arm.position;
            arm.position = arm.attachPos[side];
            spawnEnemyAttack(arm, ATTACK_BODY_BLOW, SIDE_PARTY);
            if (aiState(golem) == GOLEM_PUNCH)
                spawnEffectObject(&arm, arm.position.x, golem.groundHeight, arm.position.z, EFFECT_HIT_SPARKS_THIN, 0.1f, 2);
            arm.position = kept;
        }
    }
}

// ---- The armgolem.
enum ArmgolemState : int32_t {
    ARMGOLEM_TRACK = 0,
    ARMGOLEM_VOLLEY = 1,
    ARMGOLEM_RAIN = 2,
};
// In any other dungeon, inArrival keeps the armgolem and its hands sinking in STATE_WAITING and
// never releases them.
constexpr int32_t ARMGOLEM_DUNGEON = 5;   // where it arrives by itself
constexpr int32_t ARMGOLEM_ARRIVAL = 240;
constexpr float TRACK_AHEAD = 7.0f;
// Used as a lower bound through fmaxf, so the tracking aim's z never goes below -57.
constexpr float TRACK_NEAREST_Z = -57.0f;
constexpr float TRACK_BOB = 0.05f;
constexpr int32_t TRACK_SHOT = 120;
constexpr int32_t TRACK_END = 300;
constexpr float VOLLEY_Z = -30.0f;
constexpr float VOLLEY_HEIGHT = 5.0f;
constexpr int32_t VOLLEY_SHOT = 80;
constexpr int32_t VOLLEY_END = 120;
constexpr float RAIN_HEIGHT = 8.0f;
constexpr int32_t RAIN_FIRST = 80;
constexpr int32_t RAIN_STEP = 20;
constexpr int32_t RAIN_DROPS = 8;
constexpr int32_t RAIN_END = 320;
constexpr float PAY_Z = -25.0f;
constexpr float PAY_HEIGHT = 8.0f;
constexpr int32_t PAY_SHAKE_FROM = 30;
// Counted with PAY_END: sinking runs from 210 through 329 at 0.5 per frame, which is 120 frames
// and 60 units down.
constexpr int32_t PAY_SINK_FROM = 210;
constexpr float PAY_SHAKE = 0.2f;
constexpr float PAY_SINK = 0.5f;
constexpr int32_t PAY_RUMBLE = 150;
constexpr int32_t PAY_END = 329;
constexpr float ARENA_FLOOR = 0.0f;
constexpr float STEER_LONGEST = 5.0f;
// Velocity keeps 97% of itself and adds 0.97% of the capped gap. For a fixed gap this settles near
// 0.0097 / 0.03 ≈ 0.32 of the gap per frame.
constexpr float STEER_PULL = 0.0097f;
constexpr float STEER_KEEP = 0.97f;
constexpr float LIFT_STEP = 0.05f;

constexpr int32_t SIXTHS = 6;

// Where each pillar stands, in the arena model's units; pillarPoint maps
// them onto the floor.
constexpr int32_t PILLAR_COUNT = 6;
constexpr float ARMGOLEM_PILLAR_POINTS[PILLAR_COUNT][2] = {{58.0f, -76.0f}, {115.0f, 24.0f}, {-54.0f, -10.0f},
                                                             {-54.0f, 55.0f}, {0.0f, 24.0f},  {-50.0f, -54.0f}};
// The model's x is flipped, scaled by 0.2, and centred on the arena. Pillar 0 maps to x = -0.2·58
// - 40 = -51.6 and z = 0.2·(-76) - 40 = -55.2.
float pillarX(int32_t k) { return -0.2f * ARMGOLEM_PILLAR_POINTS[k][0] - 40.0f; }
float pillarZ(int32_t k) { return 0.2f * ARMGOLEM_PILLAR_POINTS[k][1] - 40.0f; }

// Returns true for the whole wait, so callers skip the rest of their frame. It is shared by the
// armgolem body and both hands.
bool inArrival(Enemy& e) {
    if (aiState(e) != STATE_WAITING) return false;
    if (gRun.dungeonIndex == ARMGOLEM_DUNGEON) {
        if (++aiFrames(e) >= ARMGOLEM_ARRIVAL) enterState(e, STATE_WALK);
    } else {
        holdEnemySinking(e);
    }
    return true;
}

struct HoverAim {
    float x, z, height;
};

// The pillar of the sixth lost shakes, then sinks out of the arena.
HoverAim payForSixth(Enemy& e) {
    e.busy = 1;
    int32_t f = aiFrames(e);
    int32_t k = armgolemSixthsLost(e);
    BreakableObjects& b = gBreakableObjects;
    // A pillar index outside the breakable-object count still plays the effects and the wait, but
    // no object is moved or removed.
    bool pillar = k >= 0 && k < b.count && k < BREAKABLE_OBJECT_MAX;
    if (pillar && f >= PAY_SHAKE_FROM && f < PAY_SINK_FROM)
        b.position[k][1] = static_cast<float>(randomInt() & 3) * PAY_SHAKE;
    if (pillar && f >= PAY_SINK_FROM) b.position[k][1] -= PAY_SINK;
    if (f == PAY_SHAKE_FROM) {
        if (k >= 0 && k < PILLAR_COUNT)
            spawnEffectSet(&e, pillarX(k), ARENA_FLOOR, pillarZ(k), EFFECT_SET_PILLAR, 1.0f, EFFECT_LIFETIME_DEFAULT,
                           0.0f, EFFECT_ATTACH_FREE);
        playSoundEffect(SOUND_ORB);
    }
    if (f == PAY_RUMBLE) playSoundEffect(SOUND_GATE_OPENS);
    if (f > PAY_END) {
        // Clearing the state to 0 returns the armgolem to ARMGOLEM_TRACK. Clearing the paying flag
        // lets onArmgolemDamaged start the next payment.
        aiState(e) = aiFrames(e) = armgolemPaying(e) = 0;
        if (pillar) b.alive[k] = 0;
        armgolemSixthsLost(e)++;
    }
    // While paying, the body hovers over the arena's x, at z = -25, 8 units up.
    return {ARENA_X, PAY_Z, PAY_HEIGHT};
}

// Each frame this picks the hover point for the current state and fires that state's attacks on
// fixed frames. steerToward then moves toward the point it returns.
HoverAim armgolemStep(Enemy& e) {
    int32_t f = aiFrames(e);
    switch (aiState(e)) {
    case ARMGOLEM_TRACK: {
        setEnemyMotion(e, MOTION_STAND);
        const Vector3& p = playerPosition();
        if (f == TRACK_SHOT) {
            spawnEnemyAttack(e, ATTACK_FAN_SPREAD, SIDE_PARTY);
            playSoundEffect(SOUND_SPIT);
        }
        if (f == TRACK_END) {
            aiFrames(e) = 0;
            // After a 300-frame track, it picks rain or volley at random. Both enter TRACK again
            // when they end.
            aiState(e) = (randomInt() & 1) ? ARMGOLEM_RAIN : ARMGOLEM_VOLLEY;
        }
        // The aim sits over the player but 7 further along z, and never below z -57. The height
        // bobs between 0 and 2 with a period of about 126 frames (2π / 0.05).
        return {p.x, fmaxf(p.z + TRACK_AHEAD, TRACK_NEAREST_Z), 1.0f + sinf(TRACK_BOB * static_cast<float>(f))};
    }
    case ARMGOLEM_VOLLEY:
        if (f == VOLLEY_SHOT) {
            spawnEnemyAttack(e, ATTACK_AIMED_LOB, SIDE_PARTY);
            playSoundEffect(SOUND_SHOT_LAUNCH);
        }
        if (f == VOLLEY_END) enterState(e, ARMGOLEM_TRACK);
        return {ARENA_X, VOLLEY_Z, VOLLEY_HEIGHT};
    case ARMGOLEM_RAIN:
        // Drops fall on frames 80, 100, and so on through 220, for eight drops in all. k counts
        // the drops from 0 to 7.
        if (f >= RAIN_FIRST && (f - RAIN_FIRST) % RAIN_STEP == 0 && (f - RAIN_FIRST) / RAIN_STEP < RAIN_DROPS) {
            // For a moment it stands where the drop falls.
            int32_t k = (f - RAIN_FIRST) / RAIN_STEP;
            // Later drops land further out. For example, drop k = 3 with randomUnit 0.5 gives r =
            // 4·1.5 + 3 = 9.
            float r = 4.0f * (randomUnit() + 1.0f) + static_cast<float>(k);
            float theta = randomUnit() * (2.0f * PI);
            Vector3 kept = e.position;
            e.position = Vector3{ARENA_X + r * sinf(theta), 0.0f, ARENA_Z + r * cosf(theta)};
            spawnEnemyAttack(e, ATTACK_SLAM, SIDE_PARTY);
            e.position = kept;
        }
        if (f == RAIN_END) enterState(e, ARMGOLEM_TRACK);
        return {ARENA_X, ARENA_Z, RAIN_HEIGHT};
    default: return {e.position.x, e.position.z, e.position.y};
    }
}

// Horizontal motion is a damped pull toward the aim, with the gap capped at 5 units. Height moves
// straight toward aim.height at 0.05 per frame and snaps to it once within one step.
void steerToward(Enemy& e, const HoverAim& aim) {
    float dx = aim.x - e.position.x, dz = aim.z - e.position.z;
    float d = hypotf(dx, dz);
    if (d > STEER_LONGEST) {
        dx *= STEER_LONGEST / d;
        dz *= STEER_LONGEST / d;
    }
    e.velocity.x = STEER_PULL * dx + STEER_KEEP * e.velocity.x;
    e.velocity.z = STEER_PULL * dz + STEER_KEEP * e.velocity.z;
    float dy = aim.height - e.position.y;
    if (fabsf(dy) <= LIFT_STEP) e.position.y = aim.height;
    else e.position.y += dy > 0.0f ? LIFT_STEP : -LIFT_STEP;
}

// The core rides with its body.
void followArmgolem(Enemy& core) {
    core.noPlayerBlock = core.busy = 1;
    // gEnemies[0] is the fallback body when no live KIND_ARMGOLEM is found.
    const Enemy* body = &gEnemies[0];
    for (const Enemy& o : gEnemies)
        if (o.state != ENEMY_FREE && o.kind == KIND_ARMGOLEM) {
            body = &o;
            break;
        }
    core.position = body->position;
    core.yaw = body->yaw;
}

// ---- The armgolem's hands.
constexpr int32_t HAND_CYCLE = 300;
constexpr int32_t HAND_TURN_END = 149;
constexpr float HAND_TURN = PI / 100.0f;
constexpr float HAND_FACING = 1.3f * PI;
constexpr int32_t HAND_SHOT = 120;
constexpr int32_t HAND_SPIN_FROM = 180;
constexpr int32_t HAND_SPIN_EASE_AFTER = 255;
constexpr float HAND_SPIN = 0.02f;
constexpr float HAND_HEIGHT = 1.5f;
constexpr float HAND_PULL = 0.1f;
constexpr float HAND_FASTEST = 0.5f;
constexpr int32_t HAND_PATTERN = 5;

// Over each five cycles, the right hand fires on cycles 0, 2 and 4 and the left on 1, 3 and 4. On
// cycle 4 both fire.
bool handFires(int32_t kind, int32_t k) {
    if (kind == KIND_ARMGOLEM_RIGHT_HAND) return k == 0 || k == 2 || k == 4;
    return k == 1 || k == 3 || k == 4;
}

// The spin weight ramps up by 0.1 per frame from 180, reaching 1 at 190. It holds until 255, then
// drops by 0.1 per frame to 0 at 265. For example, f = 260 gives 1 - 0.5 = 0.5.
float handSpinWeight(int32_t f) {
    float w = fminf(0.1f * static_cast<float>(f - HAND_SPIN_FROM), 1.0f);
    if (f > HAND_SPIN_EASE_AFTER) w -= 0.1f * static_cast<float>(f - HAND_SPIN_EASE_AFTER);
    return fmaxf(w, 0.0f);
}

}  // namespace

void thinkGolem(Enemy& e) {
    ArmCheck arms = checkArms();
    // These flags are set again on every frame, whatever the state.
    e.guardMode = e.noLeash = 1;
    int32_t strikes = 0;
    switch (aiState(e)) {
    case STATE_WAITING: {
        // It rises out of the arena's floor; held there, it keeps no fall.
        e.noGround = 1;
        setEnemyMotion(e, MOTION_GOLEM_RISE);
        // At f = 30 this gives y = 6 - 12 = -6. velocity.y is zeroed so that nothing builds up
        // while the golem is held below the floor.
        e.position.y = fminf(RISE_SPEED * static_cast<float>(aiFrames(e)) - RISE_DEPTH, 0.0f);
        e.velocity.y = 0.0f;
        if (aiFrames(e) >= RISE_FRAMES) {
            e.noGround = 0;
            enterState(e, STATE_WALK);
        }
        break;
    }
    case GOLEM_STAGGER:
        if (aiFrames(e) >= STAGGER_FRAMES) enterState(e, STATE_WALK);
        break;
    case STATE_WALK: golemWalk(e, arms); break;
    case GOLEM_PUNCH: strikes = golemPunch(e); break;
    case GOLEM_SLAM: strikes = golemSlam(e); break;
    case GOLEM_LEAP: golemLeap(e); break;
    case GOLEM_PAUSE:
        if (aiFrames(e) > PAUSE_END) enterState(e, STATE_WALK);
        break;
    default: break;
    }
    // The count goes up after the state step, so a state entered this frame starts at 1 on the
    // next frame.
    aiFrames(e)++;
    // Runs every frame. With no strike bits set, it spawns nothing.
    strikeWithArms(e, strikes);
    for (const Enemy& a : gEnemies)
        if (a.state != ENEMY_FREE && isGolemArm(a.kind))
            printDebugNumber(isLeftArm(a.kind) ? DEBUG_ROW_LEFT : DEBUG_ROW_RIGHT, a.index);
    printDebugNumber(DEBUG_ROW_RIGHT, aiState(e));
}

void thinkArmgolem(Enemy& e) {
    // The core shares this think routine with the body. It only copies the body's place and skips
    // the rest.
    if (e.kind == KIND_ARMGOLEM_CORE) {
        followArmgolem(e);
        return;
    }
    e.flying = e.guardMode = e.noWallCheck = 1;
    // noPlayerBlock is set only after arrival, since inArrival returns before that line while
    // waiting.
    if (inArrival(e)) return;
    e.noPlayerBlock = 1;
    e.busy = e.noGround = 0;
    // aiFrames is incremented before the step, unlike thinkGolem, so state checks here see the
    // count that already includes this frame.
    aiFrames(e)++;
    // While the damage hook has set the paying flag, the normal track, volley and rain cycle is
    // suspended.
    HoverAim aim = armgolemPaying(e) == 1 ? payForSixth(e) : armgolemStep(e);
    steerToward(e, aim);
    printDebugNumber(DEBUG_ROW_PILLARS, armgolemSixthsLost(e));
}

void thinkArmgolemHand(Enemy& e) {
    e.flying = e.guardMode = 1;
    if (inArrival(e)) return;
    aiFrames(e)++;
    handTotalFrames(e)++;
    e.noWallCheck = 1;
    e.position.y = HAND_HEIGHT;
    e.noGround = 0;
    // A held hand keeps its height but skips its movement, turning, firing and cycle count.
    if (handHeld(e) != 0) return;
    bool right = e.kind == KIND_ARMGOLEM_RIGHT_HAND;
    float t = static_cast<float>(handTotalFrames(e));
    float sway = 4.0f * sinf(0.02f * t);
    // The targets are mirrored about x = -40. The right hand sways around -20 and the left around
    // -60, both swaying within ±4 in x and z.
    float tx = right ? sway - 20.0f : -60.0f - sway;
    float tz = 4.0f * cosf(0.03f * t) - 40.0f;
    // Velocity gains 10% of the gap each frame and is then capped at a horizontal speed of 0.5.
    e.velocity.x += HAND_PULL * (tx - e.position.x);
    e.velocity.z += HAND_PULL * (tz - e.position.z);
    float speed = hypotf(e.velocity.x, e.velocity.z);
    if (speed > HAND_FASTEST) {
        e.velocity.x *= HAND_FASTEST / speed;
        e.velocity.z *= HAND_FASTEST / speed;
    }
    int32_t f = aiFrames(e);
    // The right hand turns toward 1.3π and the left toward -1.3π.
    if (f <= HAND_TURN_END) e.yaw = turnToward(e.yaw, right ? HAND_FACING : -HAND_FACING, HAND_TURN);
    if (f == HAND_SHOT && handFires(e.kind, handCycles(e) % HAND_PATTERN))
        spawnEnemyAttack(e, ATTACK_HAND_BEAM, SIDE_PARTY);
    // The yaw keeps changing through the spin frames. The end of the cycle does not reset it.
    if (f >= HAND_SPIN_FROM) e.yaw += (right ? HAND_SPIN : -HAND_SPIN) * handSpinWeight(f);
    if (f >= HAND_CYCLE) {
        aiFrames(e) = 0;
        handCycles(e)++;
    }
}

// A blow never takes more than the sixth of the HP that is left to pay.
void onArmgolemDamaged(Enemy& e) {
    // The threshold depends only on armgolemSixthsLost. Further blows during a payment are held at
    // the same threshold, because the count goes up only when the payment ends.
    float t = e.maxHp - (e.maxHp / static_cast<float>(SIXTHS)) * static_cast<float>(armgolemSixthsLost(e) + 1);
    if (e.hp < t) {
        e.hp = t;
        aiFrames(e) = 0;
        armgolemPaying(e) = 1;
    }
}
