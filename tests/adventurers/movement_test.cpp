// Field figures: turning the short way round, keyframe steps that never
// leave their block, the obstacle push, and member 0's step against walls,
// along a refused ledge and over a hole.
#include "adventurers/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/motion_files.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "game/state_registry.h"
#include "platform/window.h"
#include "tests/adventurers/collision_room.h"

// One turnToward call: the start angle, the target, the largest step allowed and the angle
// expected back, all in radians.
struct TurnCase { float angle, target, step, want; };
// From 3.0 toward -3.0 the plain difference is -6, but up through pi it is 2 pi - 6 ≈ 0.283, so
// one 0.1 step gives 3.1. From 3.1 toward -3.1 that way is ≈ 0.083, under the step, so the target
// comes back. In the last case, 3.2 becomes ≈ -3.0832 and then steps 0.5 toward 0.
const TurnCase TURN_CASES[] = {
    {3.0f, -3.0f, 0.1f, 3.1f},     // through pi, not back through 0
    {-3.0f, 3.0f, 0.1f, -3.1f},
    {0.0f, 1.0f, 0.1f, 0.1f},
    {1.0f, 0.0f, 0.1f, 0.9f},
    {0.0f, 0.05f, 0.1f, 0.05f},    // within one step: the target
    {3.1f, -3.1f, 0.1f, -3.1f},    // the short way is within one step too
    {3.2f, 0.0f, 0.5f, -2.5831854f},   // 3.2 wraps to 3.2 - 2 pi first
};

TEST(Movement, TurnTowardStepsTheShortWayRound) {
    for (const TurnCase& c : TURN_CASES)
        EXPECT_NEAR(turnToward(c.angle, c.target, c.step), c.want, 1e-5f)
            << c.angle << " toward " << c.target << " by " << c.step;
    // EXPECT_FLOAT_EQ allows only a few ulps where the loop allowed 1e-5, so the first case must
    // equal the float sum 3.0f + 0.1f, not merely come close to 3.1.
    EXPECT_FLOAT_EQ(turnToward(3.0f, -3.0f, 0.1f), 3.0f + 0.1f);
}

class MovementMotion : public ::testing::Test {
protected:
    // Every test here writes its keyframes into this one gMotions slot, and TearDown zeroes it so
    // no later test finds these rows.
    static constexpr int32_t MODEL = 60;
    void TearDown() override { memset(&gMotions[MODEL], 0, sizeof gMotions[MODEL]); }
    // Rows of {first int, duration} written into block 0 of MODEL.
    static void block(std::initializer_list<std::pair<int32_t, int32_t>> rows) {
        // Clearing the whole slot first keeps rows from an earlier call from surviving past the
        // new ones, and leaves the row after the last given one all zeros.
        memset(&gMotions[MODEL], 0, sizeof gMotions[MODEL]);
        int32_t i = 0;
        for (const auto& [first, duration] : rows) {
            gMotions[MODEL].frames[0][i * MOTION_ROW_VALUES] = first;
            // Each row is MOTION_ROW_VALUES ints wide, with the first int at offset 0 and the
            // duration at offset 5.
            gMotions[MODEL].frames[0][i * MOTION_ROW_VALUES + 5] = duration;
            i++;
        }
    }
    // The keyframe index after each of n steps, as text.
    static std::string indexes(int32_t n) {
        MotionState s = {};
        // requestedMotion -1 differs from 0, so setMotion treats motion 0 as new and starts it at
        // keyframe 0, as the next test checks.
        s.requestedMotion = -1;
        setMotion(s, 0);
        std::string out;
        for (int32_t i = 0; i < n; i++) {
            advanceMotion(s, MODEL, 1.0f);
            // Indexes are appended with no separator, so an index above 9 shows as several digits.
            out += std::to_string(s.keyIndex);
        }
        return out;
    }
};

TEST_F(MovementMotion, TheSameMotionKeepsItsTimeAndAnotherStartsOver) {
    block({{1, 2}, {2, 2}, {MOTION_LOOP, 0}});
    MotionState s = {};
    s.requestedMotion = -1;
    setMotion(s, 0);
    // Three steps leave the state partway through the block, so any reset by the repeated
    // setMotion would show in keyIndex, ticks or keyTime.
    for (int32_t i = 0; i < 3; i++) advanceMotion(s, MODEL, 1.0f);
    MotionState before = s;
    setMotion(s, 0);
    EXPECT_EQ(s.keyIndex, before.keyIndex);
    EXPECT_EQ(s.ticks, before.ticks);
    EXPECT_EQ(s.keyTime, before.keyTime);
    setMotion(s, 2);
    EXPECT_EQ(s.motion, 2);
    EXPECT_EQ(s.requestedMotion, 2);
    EXPECT_EQ(s.keyIndex, 0);
    EXPECT_EQ(s.ticks, 0);
    EXPECT_EQ(s.keyTime, 0.0f);
}

TEST_F(MovementMotion, KeyframesHoldLoopAndNeverLeaveTheBlock) {
    block({{1, 2}, {2, 2}, {MOTION_HOLD, 0}});
    // With duration 2, keyframe 0 lasts two steps and keyframe 1 starts on the third. The hold row
    // after it keeps keyframe 1 from then on.
    EXPECT_EQ(indexes(8), "00111111") << "a hold row freezes the last keyframe";
    block({{1, 1}, {2, 1}, {MOTION_LOOP, 0}});
    EXPECT_EQ(indexes(6), "010101") << "a loop row returns to keyframe 0";
    block({{MOTION_HOLD, 0}, {2, 1}});
    EXPECT_EQ(indexes(5), "00000") << "a hold at key 0 holds frame 0";
    memset(&gMotions[MODEL], 0, sizeof gMotions[MODEL]);
    // No row goes through block(), so every row has a zero first int and a zero duration.
    for (int32_t row = 0; row < MOTION_BLOCK_ROWS; row++) gMotions[MODEL].frames[0][row * MOTION_ROW_VALUES + 5] = 0;
    // Sixty steps let the state settle, and only the last eight characters are compared.
    std::string unclosed = indexes(60);
    EXPECT_EQ(unclosed.substr(unclosed.size() - 8), "41414141") << "an unclosed block holds its last row";

    block({{1, 1}, {2, 1}, {MOTION_LOOP, 0}});
    MotionState s = {};
    s.requestedMotion = -1;
    setMotion(s, 0);
    advanceMotion(s, MODEL, 1.0f);
    advanceMotion(s, MODEL, 1.0f);
    EXPECT_EQ(s.ticks, 2);
    advanceMotion(s, MODEL, 1.0f);
    EXPECT_EQ(s.ticks, 1) << "the loop resets the tick count";
    // An index far past the block must be brought back inside by the next step.
    s.keyIndex = 9999;
    advanceMotion(s, MODEL, 1.0f);
    EXPECT_LT(s.keyIndex, MOTION_BLOCK_ROWS);
}

class MovementStep : public ::testing::Test {
protected:
    void SetUp() override {
        // The game state is zeroed and the party, motion, object, map and collision tables are
        // reset, so each test starts from only what it builds.
        memset(&runningGameState(), 0, sizeof(GameState));
        resetPartyState();
        resetMotionState();
        resetFloorObjects();
        resetFloorMap();
        resetMapCollision();
        gParty.models[0] = 3;
        gParty.models[1] = -1;
        gParty.models[2] = -1;
    }
    // A floor at y 0 with a cliff wall at x = -5 and one at z = -5.
    static void buildRoom() {
        buildCollisionRoom({FLAT_FLOOR,
                            {{{-5, 0, -20}, {-5, 5, -20}, {-5, 5, 20}, {-5, 0, 20}}, "gake"},
                            {{{-20, 0, -5}, {-20, 5, -5}, {20, 5, -5}, {20, 0, -5}}, "gake"}});
    }
    static void walk(float vx, float vz, int32_t ticks) {
        for (int32_t i = 0; i < ticks; i++) {
            // The velocity is written again each tick because moveAndCollide can change it, as the
            // no-number test shows.
            gParty.velocity = Vector3{vx, 0.0f, vz};
            moveAndCollide();
        }
    }

    GameStateScope state;
    DungeonStageScope stage;
};

TEST_F(MovementStep, WallsStopTheCharacterAtTheRayReachLongerAlongZ) {
    buildRoom();
    CollisionHit hit = {};
    // The walks below start on the floor the probe finds under the origin.
    ASSERT_EQ(findGroundUnder(0.0f, 0.0f, 0.0f, &hit), 1) << "the room's floor";
    // Sixty ticks of 0.2 cover 12 units, far past a wall 5 away. So she ends at x -4 against the x
    // wall (reach 1.0) and at z -3.95 against the z wall (reach 1.05).
    walk(-0.2f, 0.0f, 60);
    EXPECT_NEAR(gParty.positions[0].x, -5.0f + 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(gParty.positions[0].y, 0.0f);
    gParty.positions[0] = Vector3{0.0f, 0.0f, 0.0f};
    walk(0.0f, -0.2f, 60);
    EXPECT_NEAR(gParty.positions[0].z, -5.0f + 1.05f, 0.01f);
    EXPECT_NEAR(gParty.positions[0].x, 0.0f, 0.01f);
}

// A step onto a raised cliff ledge slides along the ledge's edge, in
// whichever map cell and turn the ledge's block lies: the block's own
// coordinates are (0, 1.9) for the start, the ledge from z = 2 on.
TEST_F(MovementStep, AStepOntoALedgeSlidesAlongItsEdgeInAnyCellAndTurn) {
    // The ledge is floor at y 0.3 from z 2 on. Starting at z 1.9, a 0.2 step in z would cross its
    // edge.
    buildCollisionRoom({FLAT_FLOOR, {{{20, 0.3f, 2}, {20, 0.3f, 20}, {-20, 0.3f, 20}, {-20, 0.3f, 2}}, "gake"}});
    // With each cell also cleared at the end of its pass, only one cell holds the block at a time.
    gFloorGrid.mapGrid[0][0].blockId = -1;
    // A block direction (x, z) in the world, for a cell of that many turns.
    auto toWorld = [](int32_t turns, float x, float z) {
        switch (turns) {
        case 1: return Vector3{-z, 0.0f, x};
        case 2: return Vector3{-x, 0.0f, -z};
        case 3: return Vector3{z, 0.0f, -x};
        default: return Vector3{x, 0.0f, z};
        }
    };
    const struct {
        int32_t col, row, turns;
    } CELLS[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {1, 2, 3}};
    for (const auto& c : CELLS) {
        gFloorGrid.mapGrid[c.row][c.col] = MapCell{0, c.turns, 0, 0};
        // Cells lie 40 units apart, at -40 per column in x and -40 per row in z.
        Vector3 centre = {-40.0f * (float)c.col, 0.0f, -40.0f * (float)c.row};
        Vector3 start = toWorld(c.turns, 0.0f, 1.9f);
        // sqrtf(0.08) ≈ 0.283 is the length of the (0.2, 0.2) step, so the whole step must run
        // along the edge.
        Vector3 along = toWorld(c.turns, sqrtf(0.08f), 0.0f);
        gParty.positions[0] = Vector3{centre.x + start.x, 0.0f, centre.z + start.z};
        gParty.groundHeights[0] = 0.0f;
        gParty.velocity = toWorld(c.turns, 0.2f, 0.2f);
        moveAndCollide();
        EXPECT_NEAR(gParty.positions[0].x, centre.x + start.x + along.x, 1e-4f) << "cell " << c.col << "," << c.row;
        EXPECT_NEAR(gParty.positions[0].z, centre.z + start.z + along.z, 1e-4f) << "cell " << c.col << "," << c.row;
        EXPECT_FLOAT_EQ(gParty.positions[0].y, 0.0f) << "still on the floor below the ledge";
        gFloorGrid.mapGrid[c.row][c.col].blockId = -1;
    }
}

// No room is built, so nothing lies below. Forty ticks at -1.5 would reach -55 from 5 without the
// stop at -30.
TEST_F(MovementStep, AFallOverAHoleStopsAtMinusThirty) {
    gParty.positions[0] = Vector3{0.0f, 5.0f, 0.0f};
    for (int32_t i = 0; i < 40; i++) {
        gParty.velocity.y = -1.5f;
        moveAndCollide();
        EXPECT_GE(gParty.positions[0].y, -30.0f);
    }
    EXPECT_FLOAT_EQ(gParty.positions[0].y, -30.0f);
    EXPECT_FLOAT_EQ(gParty.groundHeights[0], -30.0f);
    EXPECT_FLOAT_EQ(gParty.shadowHeights[0], -30.0f) << "the shadow pass reads it as no ground";
    EXPECT_FLOAT_EQ(gParty.velocity.y, 0.0f);
}

// One pushOutOfObject call against an obstacle at the origin: member 0's place, velocity and
// action state, the obstacle's radius and height, and the result and x/z velocity expected.
struct PushCase {
    const char* what;
    Vector3 position, velocity;
    int32_t actionState;
    float radius, height;
    int32_t want;
    Vector3 wantVelocity;
};
// At x 0.5 with radius 1 the overlap is 0.5, and half of it, 0.25, pushes outward. At x 2 the gap
// is 1, so in action state 2 the speed -1.5 is cut to -0.5, half the gap.
const PushCase PUSH_CASES[] = {
    {"no radius", {0.5f, 0, 0}, {0, 0, 0}, 0, 0.0f, 2.0f, 0, {0, 0, 0}},
    {"no height", {0.5f, 0, 0}, {0, 0, 0}, 0, 1.0f, 0.0f, 0, {0, 0, 0}},
    {"negative radius", {0.5f, 0, 0}, {-0.1f, 0, 0}, 0, -1.0f, 2.0f, 0, {-0.1f, 0, 0}},
    {"above it", {0.5f, 2.5f, 0}, {0, 0, 0}, 0, 1.0f, 2.0f, 0, {0, 0, 0}},
    {"inside: half the overlap outward", {0.5f, 0, 0}, {0, 0, 0}, 0, 1.0f, 2.0f, 1, {0.25f, 0, 0}},
    {"moving away", {2.0f, 0, 0}, {0.5f, 0, 0}, 0, 1.0f, 2.0f, 0, {0.5f, 0, 0}},
    {"attacking: half the gap", {2.0f, 0, 0}, {-1.5f, 0, 0}, 2, 1.0f, 2.0f, 1, {-0.5f, 0, 0}},
};

TEST_F(MovementStep, AnObstacleYieldsOnlyWhenItHasABody) {
    for (const PushCase& c : PUSH_CASES) {
        gParty.positions[0] = c.position;
        gParty.velocity = c.velocity;
        gParty.actionState = c.actionState;
        EXPECT_EQ(pushOutOfObject(Vector3{0, 0, 0}, c.radius, c.height), c.want) << c.what;
        EXPECT_NEAR(gParty.velocity.x, c.wantVelocity.x, 1e-5f) << c.what;
        EXPECT_NEAR(gParty.velocity.z, c.wantVelocity.z, 1e-5f) << c.what;
    }
    // Walking into it: turned to run round it at half speed.
    gParty.positions[0] = Vector3{2.0f, 0.0f, 0.1f};
    gParty.velocity = Vector3{-1.5f, 0.0f, 0.0f};
    gParty.actionState = 0;
    EXPECT_EQ(pushOutOfObject(Vector3{0, 0, 0}, 1.0f, 2.0f), 1);
    Vector3 v = gParty.velocity;
    EXPECT_NEAR(sqrtf(v.x * v.x + v.z * v.z), 0.75f, 1e-4f);
    EXPECT_GT(fabsf(v.z), 0.1f) << "sideways";
}

TEST_F(MovementStep, TheFollowerTrailsToThreeUnitsAtMostPointThreeFiveATick) {
    gCamera.yaw = 0.0f;
    gParty.models[1] = 0;
    gParty.models[2] = 1;
    gParty.positions[1] = Vector3{10.0f, 0.0f, 0.0f};
    gParty.positions[2] = Vector3{0.0f, 3.0f, 8.0f};
    // Member 1 starts 10 units from the leader and moves 0.35 on the first tick, still walking.
    // The fairy moves 0.35 toward it in x and z.
    moveFollowers();
    EXPECT_FLOAT_EQ(gParty.positions[1].x, 10.0f - 0.35f);
    EXPECT_EQ(gParty.motions[1].motion, 1);
    EXPECT_EQ(gParty.motions[1].direction, 6) << "walking toward -x";
    float sx = gParty.positions[2].x, sz = gParty.positions[2].z - 8.0f;
    EXPECT_NEAR(sqrtf(sx * sx + sz * sz), 0.35f, 1e-5f) << "the fairy flies toward the follower";
    // 200 ticks at 0.35 cover 70 units, so member 1 settles just beyond 3 units and the fairy 1.5
    // from it.
    for (int32_t i = 0; i < 200; i++) moveFollowers();
    EXPECT_GT(gParty.positions[1].x, 3.0f);
    EXPECT_LT(gParty.positions[1].x, 3.01f);
    EXPECT_EQ(gParty.motions[1].motion, 0);
    float fx = gParty.positions[2].x - gParty.positions[1].x, fz = gParty.positions[2].z - gParty.positions[1].z;
    EXPECT_NEAR(sqrtf(fx * fx + fz * fz), 1.5f, 0.01f);
    EXPECT_EQ(gParty.motions[2].direction, gParty.motions[1].direction) << "on a dungeon floor";
    // Frozen, nobody moves.
    gParty.frozen = 1;
    // The leader moves 20 units away, yet while frozen the follower must stay where it settled.
    gParty.positions[0].x = -20.0f;
    moveFollowers();
    EXPECT_LT(gParty.positions[1].x, 3.01f);
    EXPECT_GT(gParty.positions[1].x, 3.0f);
}

using EnemyPush = MovementStep;

// Walking into a slime stops at its body; a dash (actionTimer) passes through.
TEST_F(EnemyPush, TheCharacterStopsAtAnEnemysBodyUnlessItDashes) {
    buildCollisionRoom({FLAT_FLOOR});
    resetEnemyKinds();
    resetEnemyPool();
    Enemy* e = spawnEnemy(0.0f, 0.0f, 3.0f, 0);
    ASSERT_NE(e, nullptr);
    // The body radius is pushRadius times scale. The closest horizontal distance over the walk may
    // fall below it by 0.01 at most.
    float body = gEnemyKinds[0].scale * gEnemyKinds[0].pushRadius;
    float nearest = 100.0f;
    for (int32_t i = 0; i < 60; i++) {
        gParty.velocity = Vector3{0.0f, 0.0f, 0.1f};
        moveAndCollide();
        const Vector3& p = gParty.positions[0];
        nearest = std::min(nearest, std::hypot(p.x - e->position.x, p.z - e->position.z));
    }
    EXPECT_GE(nearest, body - 0.01f);

    // Asleep, dying or sunk below -70, it has no body.
    for (int32_t c = 0; c < 3; c++) {
        gParty.positions[0] = Vector3{0.0f, 0.0f, 0.0f};
        e->state = c == 1 ? ENEMY_DYING : ENEMY_ALIVE;
        e->dormancy = c == 0 ? ENEMY_ASLEEP_WHILE_FAR : ENEMY_AWAKE;
        e->position.y = c == 2 ? -71.0f : 0.0f;
        walk(0.0f, 0.1f, 60);
        EXPECT_GT(gParty.positions[0].z, 3.0f + body) << "case " << c;
    }
    e->state = ENEMY_ALIVE;
    e->position.y = 0.0f;
    gParty.positions[0] = Vector3{0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < 60; i++) {
        // actionTimer is set again each tick, so every step is taken as a dash.
        gParty.actionTimer = 1;
        gParty.velocity = Vector3{0.0f, 0.0f, 0.1f};
        moveAndCollide();
    }
    EXPECT_GT(gParty.positions[0].z, 3.0f + body);
    resetEnemyPool();
}

// A body point a damaged model made no number of (its bones multiplied out
// to infinities): the character stays where she was instead of moving to a
// position that is no number, and her velocity stops.
TEST_F(EnemyPush, ABodyPointThatIsNoNumberLeavesThePositionWhereItWas) {
    buildCollisionRoom({FLAT_FLOOR});
    resetEnemyKinds();
    resetEnemyPool();
    Enemy* crab = spawnEnemy(0.0f, 0.0f, 3.0f, 68);
    ASSERT_NE(crab, nullptr);
    const float nan = std::nanf("");
    // Point 4 gets no number and bit 4 marks it written, so it counts as a body point.
    crab->attachPos[4] = Vector3{nan, nan, nan};
    crab->attachWritten |= 1 << 4;
    gParty.positions[0] = Vector3{0.0f, 0.0f, -3.0f};
    // Five 0.1 steps would take her from z -3 to -2.5. She is expected to stay at -3 with her z
    // speed zeroed.
    walk(0.0f, 0.1f, 5);
    const Vector3& p = gParty.positions[0];
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, -3.0f) << "kept where it was";
    EXPECT_EQ(gParty.velocity.z, 0.0f);
    resetEnemyPool();
}
