// The attack objects enemies and traps start: each kind's starting state
// (the sprite facing against the yaw, the spreads, the shots lobbed and
// aimed at the leader, the golem-weapon shots' release and their forbidden
// cone), the defaults a reused record starts from, the full pool, refused
// kinds, and the callers already in the game (a bomb's blast, the great
// bow's arrow).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "game/state_registry.h"
#include "platform/log.h"

namespace {

constexpr float LOB_PITCH = 0.19739556f;   // atan2(0.1, 0.5)
constexpr int32_t PLAIN_KIND = 0;
constexpr int32_t BAT_BLUE = 8;
constexpr int32_t GOLD_GOLEM = 35;
constexpr int32_t BOMB_RED = 37;
constexpr int32_t CRAB = 68;
constexpr int32_t CRAB_BLACK = 69;

std::vector<std::string> sLog;
void keepLine(const char* line) { sLog.push_back(line); }

float horizontalSpeed(const AttackObject& a) { return sqrtf(a.velocity.x * a.velocity.x + a.velocity.z * a.velocity.z); }

int32_t liveObjects() {
    int32_t n = 0;
    for (const AttackObject& a : gAttackObjects) n += a.kind != 0;
    return n;
}

void expectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

class EnemyAttackFixture : public ::testing::Test {
protected:
    GameStateScope scope;
    void SetUp() override {
        resetGameState();
        resetEnemyKinds();
        seedRandom(2024);
        gRun.dungeonIndex = 0;
        gFloorIndex = 1;   // not a boss floor
        gChosenAdventurer = 0;
        runningGameState().adventurers[0].nextLevelExp = 1000000;
        gParty.positions[0] = {100.0f, 0.0f, 100.0f};
        sLog.clear();
        logSetSink(keepLine);
    }
    void TearDown() override {
        logSetSink(nullptr);
        gFloorIndex = 0;
        resetEnemyKinds();
    }

    // An enemy of kind at a point, its sprite turned to direction (0..7)
    // and its model to yaw, with a drawing matrix of its own.
    static Enemy& thrower(Vector3 at, int32_t direction, float yaw, int32_t kind = PLAIN_KIND) {
        Enemy* e = spawnEnemy(at.x, at.y, at.z, kind);
        EXPECT_NE(e, nullptr);
        e->motion.direction = direction;
        e->yaw = yaw;
        e->orientation = matrixRotationY(0.7f);
        return *e;
    }
};

using EnemyAttackSpawn = EnemyAttackFixture;
using EnemyAttackPool = EnemyAttackFixture;
using EnemyAttackTrap = EnemyAttackFixture;
using EnemyAttackCallers = EnemyAttackFixture;

// The sprite's facing f steers most kinds; the beams follow the model's yaw.
struct ShapeCase {
    int32_t kind, enemyKind;
    Vector3 position, velocity;
    float pitch, yaw, hitRadius, scale, power;
    int32_t wallCheck;
};
// The enemy stands at (10, 2, -5) with its sprite facing +x (direction 2)
// and its model turned to -z (yaw pi).
const ShapeCase SHAPE_CASES[] = {
    {10, PLAIN_KIND, {10.0f, 2.0f, -5.0f}, {0, 0, 0}, 0, 0, 0, 1, 1, 0},
    {15, PLAIN_KIND, {10.0f, 2.0f, -5.0f}, {0, 0, 0}, 0, 0, 0, 1, 0.2f, 0},
    {18, PLAIN_KIND, {10.0f, 2.0f, -5.0f}, {0, 0, 0}, 0, 0, 0, 1, 3, 0},
    {12, PLAIN_KIND, {10.0f, 2.0f, -5.0f}, {0, 0, 0}, 0, PI / 2, 0, 1, 1, 0},
    {156, PLAIN_KIND, {10.0f, 2.0f, -5.0f}, {0, 0, 0}, 0, PI / 2, 0, 1.8f, 1, 0},
    {90, PLAIN_KIND, {10.0f, 2.25f, -5.0f}, {0, 0, 0}, LOB_PITCH, PI / 2, 20, 1, 1, 0},
    {30, PLAIN_KIND, {10.0f, 3.0f, -5.0f}, {0, 0, -2}, 0, 0, 0, 1, 1, 0},
    {158, PLAIN_KIND, {10.0f, 3.0f, -5.0f}, {0, 0, -2}, 0, 0, 0, 1.8f, 10, 0},
    {81, PLAIN_KIND, {10.3f, 2.7f, -5.0f}, {0.5f, 0, 0}, 0, PI / 2, 0.5f, 1, 1, 1},
    {83, PLAIN_KIND, {10.3f, 2.08f, -5.0f}, {0.5f, 0, 0}, 0, PI / 2, 0.5f, 1, 1, 0},
    {108, PLAIN_KIND, {10.6f, 3.5f, -5.0f}, {0.2f, 0, 0}, LOB_PITCH, PI / 2, 1, 1, 1, 0},
    // The crystal shard starts three of its steps ahead; the golems throw it
    // from 1.5 ahead.
    {31, PLAIN_KIND, {10.3f, 3.5f, -5.0f}, {0.1f, 0, 0}, LOB_PITCH, PI / 2, 20, 1, 1, 1},
    {31, BAT_BLUE, {10.42f, 3.5f, -5.0f}, {0.14f, 0, 0}, LOB_PITCH, PI / 2, 20, 1, 1, 1},
    {31, GOLD_GOLEM, {11.5f, 3.5f, -5.0f}, {0.2f, 0, 0}, LOB_PITCH, PI / 2, 20, 1, 1, 1},
};

TEST_F(EnemyAttackSpawn, KindsStartFromTheSpritesFacingOrTheModelsYaw) {
    for (const ShapeCase& c : SHAPE_CASES) {
        resetAttackObjects();
        resetEnemyPool();
        Enemy& e = thrower({10.0f, 2.0f, -5.0f}, 2, PI, c.enemyKind);
        spawnEnemyAttack(e, c.kind, ATTACK_SIDE_ENEMY);
        std::string what = "kind " + std::to_string(c.kind) + " of enemy kind " + std::to_string(c.enemyKind);
        ASSERT_EQ(liveObjects(), 1) << what;
        const AttackObject& a = gAttackObjects[0];
        EXPECT_EQ(a.kind, c.kind) << what;
        expectNear(a.position, c.position, what + " position");
        expectNear(a.velocity, c.velocity, what + " velocity");
        EXPECT_NEAR(a.pitch, c.pitch, 1e-6f) << what;
        EXPECT_NEAR(a.yaw, c.yaw, 1e-6f) << what;
        EXPECT_EQ(a.hitRadius, c.hitRadius) << what;
        EXPECT_EQ(a.scale, c.scale) << what;
        EXPECT_EQ(a.power, c.power) << what;
        EXPECT_EQ(a.wallCheck, c.wallCheck) << what;
        if (c.kind == 30 || c.kind == 158) expectNear(a.origin, {10.0f, 2.9f, -5.0f}, what + " origin");
    }
}

// A record taken again carries nothing of the object that had it.
TEST_F(EnemyAttackSpawn, AReusedRecordStartsFromTheDefaults) {
    AttackObject& old = *allocAttackObject();
    old.kind = 124;
    old.anchor = 2;
    old.ownerParty = 0;
    old.origin = {1.0f, 2.0f, 3.0f};
    old.pitch = old.yaw = old.roll = 1.0f;
    old.age = 77;
    old.variant = 5;
    old.hitRadius = 4.0f;
    old.power = 9.0f;
    old.critical = 1;
    old.wallCheck = 1;
    old.scale = 3.0f;
    old.frameCounter = 12;
    old.kind = 0;   // it ended

    Enemy& e = thrower({4.0f, 0.5f, 6.0f}, 3, 1.0f);
    int32_t serial = gCombat.attackSerial;
    spawnEnemyAttack(e, 10, ATTACK_SIDE_TRAP);
    const AttackObject& a = gAttackObjects[0];
    EXPECT_EQ(a.kind, 10);
    EXPECT_EQ(a.side, ATTACK_SIDE_TRAP);
    EXPECT_EQ(a.anchor, -1);
    EXPECT_EQ(a.ownerParty, -1);
    EXPECT_EQ(a.ownerEnemy, e.index);
    expectNear(a.position, {4.0f, 0.5f, 6.0f}, "position");
    expectNear(a.velocity, {0.0f, 0.0f, 0.0f}, "velocity");
    EXPECT_EQ(a.pitch, 0.0f);
    EXPECT_EQ(a.yaw, 0.0f);
    EXPECT_EQ(a.roll, 0.0f);
    EXPECT_EQ(a.age, 0);
    EXPECT_EQ(a.variant, 0);
    EXPECT_EQ(a.pointIndex, -1);
    EXPECT_EQ(a.hitRadius, 0.0f);
    EXPECT_EQ(a.power, 1.0f);
    EXPECT_EQ(a.critical, 0);
    EXPECT_EQ(a.wallCheck, 0);
    EXPECT_EQ(a.scale, 1.0f);
    EXPECT_EQ(a.frameCounter, 0);
    for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(a.orientation.m[k], e.orientation.m[k]) << "matrix element " << k;
    EXPECT_EQ(a.serial, serial);
    EXPECT_EQ(gCombat.attackSerial, serial + 1);
}

TEST_F(EnemyAttackSpawn, ArrowsFanOutFromTheSpritesFacing) {
    Enemy& e = thrower({0.0f, 0.0f, 0.0f}, 2, 0.3f);   // the model's yaw plays no part
    int32_t serial = gCombat.attackSerial;
    spawnEnemyAttack(e, 79, ATTACK_SIDE_ENEMY);
    ASSERT_EQ(liveObjects(), 3);
    const float yaws[3] = {PI / 2.0f, PI / 2.0f - 0.18f, PI / 2.0f + 0.18f};
    for (int32_t i = 0; i < 3; ++i) {
        const AttackObject& a = gAttackObjects[i];
        std::string what = "arrow " + std::to_string(i);
        EXPECT_FLOAT_EQ(a.yaw, yaws[i]) << what;
        expectNear(a.velocity, {0.5f * sinf(yaws[i]), 0.0f, 0.5f * cosf(yaws[i])}, what + " velocity");
        expectNear(a.position, {0.8f * sinf(yaws[i]), 1.4f, 0.8f * cosf(yaws[i])}, what + " position");
        EXPECT_EQ(a.scale, 0.4f) << what;
        EXPECT_EQ(a.hitRadius, 0.5f) << what;
        EXPECT_EQ(a.wallCheck, 1) << what;
        EXPECT_EQ(a.ownerEnemy, e.index) << what;
        EXPECT_EQ(a.side, ATTACK_SIDE_ENEMY) << what;
        EXPECT_EQ(a.serial, serial + i) << what;   // each arrow hits on its own
    }

    resetAttackObjects();
    spawnEnemyAttack(e, 78, ATTACK_SIDE_ENEMY);
    EXPECT_EQ(liveObjects(), 1);
    EXPECT_FLOAT_EQ(gAttackObjects[0].yaw, PI / 2.0f);
}

TEST_F(EnemyAttackSpawn, SpreadsCarryTheirOrdinals) {
    Enemy& e = thrower({0.0f, 0.0f, 0.0f}, 0, 2.0f);
    spawnEnemyAttack(e, 152, ATTACK_SIDE_ENEMY);
    ASSERT_EQ(liveObjects(), 5);
    const float spread[5] = {0.0f, -0.38f, 0.38f, -0.56f, 0.56f};
    for (int32_t i = 0; i < 5; ++i) {
        const AttackObject& a = gAttackObjects[i];
        EXPECT_EQ(a.variant, i);
        EXPECT_FLOAT_EQ(a.yaw, spread[i]) << "orb " << i;
        EXPECT_NEAR(horizontalSpeed(a), 0.3f, 1e-6f) << "orb " << i;
        EXPECT_FLOAT_EQ(a.position.y, 0.25f) << "orb " << i;
        EXPECT_EQ(a.hitRadius, 20.0f) << "orb " << i;
    }

    // The glyph's swing: three boxes, the middle one (variant 0) the one that hits.
    resetAttackObjects();
    spawnEnemyAttack(e, 23, ATTACK_SIDE_ENEMY);
    ASSERT_EQ(liveObjects(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(gAttackObjects[i].variant, i - 1);
}

// The stone is lobbed harder at a farther leader, the distance held to 5..30.
TEST_F(EnemyAttackSpawn, LobbedStoneSpeedFollowsTheLeadersDistance) {
    struct Case {
        float distance, least, most;
    };
    const Case CASES[] = {{2.0f, 0.05f, 0.09f}, {20.0f, 0.20f, 0.24f}, {50.0f, 0.30f, 0.34f}};
    for (const Case& c : CASES) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            resetAttackObjects();
            resetEnemyPool();
            seedRandom(seed);
            Enemy& e = thrower({0.0f, 1.0f, 0.0f}, 4, 0.0f);
            gParty.positions[0] = {c.distance, 0.0f, 0.0f};
            spawnEnemyAttack(e, 132, ATTACK_SIDE_ENEMY);
            const AttackObject& a = gAttackObjects[0];
            ASSERT_EQ(a.kind, 132);
            std::string what = "distance " + std::to_string(c.distance) + " seed " + std::to_string(seed);
            EXPECT_GE(horizontalSpeed(a), c.least - 1e-6f) << what;
            EXPECT_LT(horizontalSpeed(a), c.most + 1e-6f) << what;
            EXPECT_EQ(a.velocity.y, 0.4f) << what;
            EXPECT_NEAR(a.yaw, PI / 2.0f, 0.15f + 1e-6f) << what;   // toward the leader, give or take
            expectNear(a.position, {0.0f, 4.0f, 0.0f}, what + " start");
            EXPECT_EQ(a.scale, 0.5f) << what;
        }
    }
}

// The falling strike drops from 20 above the thrower onto a point near the
// leader, arriving in ten steps.
TEST_F(EnemyAttackSpawn, FallingStrikeLandsNearTheLeaderInTenSteps) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        resetAttackObjects();
        resetEnemyPool();
        seedRandom(seed);
        Enemy& e = thrower({-30.0f, 0.0f, 10.0f}, 6, 0.0f);
        gParty.positions[0] = {40.0f, 3.0f, 50.0f};
        spawnEnemyAttack(e, 104, ATTACK_SIDE_ENEMY);
        const AttackObject& a = gAttackObjects[0];
        std::string what = "seed " + std::to_string(seed);
        EXPECT_FLOAT_EQ(a.position.y, 20.0f) << what;
        float fromThrower = hypotf(a.position.x + 30.0f, a.position.z - 10.0f);
        EXPECT_GE(fromThrower, 2.0f - 1e-4f) << what;
        EXPECT_LT(fromThrower, 6.0f + 1e-4f) << what;
        EXPECT_FLOAT_EQ(a.origin.y, 3.0f) << what;
        float fromLeader = hypotf(a.origin.x - 40.0f, a.origin.z - 50.0f);
        EXPECT_GE(fromLeader, 4.0f - 1e-4f) << what;
        EXPECT_LT(fromLeader, 12.0f + 1e-4f) << what;
        Vector3 landing = {a.position.x + 10.0f * a.velocity.x, a.position.y + 10.0f * a.velocity.y,
                           a.position.z + 10.0f * a.velocity.z};
        EXPECT_NEAR(landing.x, a.origin.x, 1e-4f) << what;
        EXPECT_NEAR(landing.y, a.origin.y, 1e-4f) << what;
        EXPECT_NEAR(landing.z, a.origin.z, 1e-4f) << what;
        EXPECT_EQ(a.scale, 0.6f) << what;
    }
}

// The aimed golem-weapon shot never leaves within 0.8 pi of +z: an aim inside
// that cone is pushed to its edge; straight ahead (0) and aims outside it stay.
TEST_F(EnemyAttackSpawn, AimedGolemShotKeepsOutOfTheConeAhead) {
    // Sprite direction 0 faces +z; its hand is 0.41 to the left, so the
    // start is (-0.41, 1.3, 1.2) for an enemy at the origin.
    const Vector3 start = {-0.41f, 1.3f, 1.2f};
    struct Case {
        const char* name;
        Vector3 leader;
        float least, most;   // of the yaw the shot leaves at
    };
    const float edge = 0.8f * PI;
    const Case CASES[] = {
        {"along +x", {start.x + 20.0f, 0.0f, start.z}, edge, edge},
        {"along -x", {start.x - 20.0f, 0.0f, start.z}, -edge, -edge},
        {"ahead, a little right", {start.x + 5.0f, 0.0f, start.z + 20.0f}, edge, edge},
        {"along -z", {start.x, 0.0f, start.z - 20.0f}, PI - 0.1f, PI + 0.1f},
        {"right above", {start.x, 5.0f, start.z}, 0.0f, 0.0f},   // the sprite's facing, 0, stays
    };
    for (const Case& c : CASES) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            resetAttackObjects();
            resetEnemyPool();
            seedRandom(seed);
            Enemy& e = thrower({0.0f, 0.0f, 0.0f}, 0, 1.0f);
            gParty.positions[0] = c.leader;
            spawnEnemyAttack(e, 164, ATTACK_SIDE_ENEMY);
            const AttackObject& a = gAttackObjects[0];
            std::string what = std::string(c.name) + " seed " + std::to_string(seed);
            expectNear(a.position, start, what + " start");
            // -pi and pi are the same heading.
            float yaw = (c.least > 0.0f && a.yaw < 0.0f) ? a.yaw + 2.0f * PI : a.yaw;
            EXPECT_GE(yaw, c.least - 1e-5f) << what;
            EXPECT_LE(yaw, c.most + 1e-5f) << what;
            expectNear(a.velocity, {0.15f * sinf(a.yaw), 0.35f, 0.15f * cosf(a.yaw)}, what + " velocity");
            EXPECT_EQ(a.wallCheck, 0) << what;
        }
    }
}

// The golem-weapon shots leave from the hand the sprite shows, one a tick.
TEST_F(EnemyAttackSpawn, GolemShotsLeaveFromTheHandOneATickApart) {
    struct Case {
        int32_t direction;
        Vector3 shift;
    };
    const Case CASES[] = {{0, {-0.41f, 0, 0}}, {4, {0.41f, 0, 0}}, {2, {0, 0, -0.1f}}, {5, {0, 0, -0.1f}}};
    for (const Case& c : CASES) {
        resetAttackObjects();
        resetEnemyPool();
        Enemy& e = thrower({5.0f, 0.0f, 5.0f}, c.direction, 0.0f);
        spawnEnemyAttack(e, 163, ATTACK_SIDE_ENEMY);
        ASSERT_EQ(liveObjects(), 8) << "direction " << c.direction;
        float f = (float)c.direction * PI / 4.0f;
        for (int32_t i = 0; i < 8; ++i) {
            const AttackObject& a = gAttackObjects[i];
            std::string what = "direction " + std::to_string(c.direction) + " bubble " + std::to_string(i);
            expectNear(a.position, {5.0f + 1.2f * sinf(f) + c.shift.x, 1.3f, 5.0f + 1.2f * cosf(f) + c.shift.z},
                       what + " start");
            expectNear(a.origin, {5.0f + 0.8f * sinf(f) + c.shift.x, 1.3f, 5.0f + 0.8f * cosf(f) + c.shift.z},
                       what + " origin");
            EXPECT_EQ(a.age, -i) << what;
            EXPECT_EQ(a.variant, i > 0 ? 1 : 0) << what;   // only the first drops fire
            EXPECT_NEAR(a.yaw, f + 0.015f * (float)(i - 4) * PI, 1e-5f) << what;
            EXPECT_NEAR(horizontalSpeed(a), 0.25f, 1e-6f) << what;
            EXPECT_EQ(a.power, 0.5f) << what;
            EXPECT_EQ(a.wallCheck, 1) << what;
        }
    }
}

// The crab's pebbles scatter in a ring; the black crab's fly half again as far.
TEST_F(EnemyAttackSpawn, BlackCrabThrowsPebblesHalfAgainAsFast) {
    struct Case {
        int32_t enemyKind;
        float least, most;
    };
    const Case CASES[] = {{CRAB, 0.1f, 0.1125f}, {CRAB_BLACK, 0.15f, 0.16875f}};
    for (const Case& c : CASES) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            resetAttackObjects();
            resetEnemyPool();
            seedRandom(seed);
            Enemy& e = thrower({0.0f, 0.0f, 0.0f}, 0, 0.0f, c.enemyKind);
            spawnEnemyAttack(e, 43, ATTACK_SIDE_ENEMY);
            const AttackObject& a = gAttackObjects[0];
            std::string what = "enemy kind " + std::to_string(c.enemyKind) + " seed " + std::to_string(seed);
            EXPECT_GE(horizontalSpeed(a), c.least - 1e-6f) << what;
            EXPECT_LT(horizontalSpeed(a), c.most + 1e-6f) << what;
            EXPECT_GE(a.velocity.y, 0.2f) << what;
            EXPECT_LT(a.velocity.y, 1.0f) << what;
            EXPECT_EQ(a.scale, 0.2f) << what;
        }
    }
}

// Every kind an enemy attacks with makes its objects, each with its own serial.
TEST_F(EnemyAttackSpawn, EveryEnemyKindMakesItsObjects) {
    struct Case {
        int32_t kind, count;
    };
    const Case CASES[] = {
        {10, 1},  {11, 1},  {12, 1},  {13, 1},  {14, 1},  {15, 1},  {16, 1},  {17, 1},  {18, 1},
        {19, 1},  {20, 1},  {21, 1},  {22, 3},  {23, 3},  {30, 1},  {31, 1},  {33, 1},  {37, 1},
        {38, 1},  {43, 1},  {70, 1},  {78, 1},  {79, 3},  {81, 1},  {83, 1},  {86, 1},  {90, 1},
        {104, 1}, {107, 1}, {108, 1}, {132, 1}, {136, 1}, {137, 1}, {150, 1}, {151, 1}, {152, 5},
        {153, 1}, {154, 1}, {156, 1}, {158, 1}, {160, 8}, {161, 1}, {162, 1}, {163, 8}, {164, 1},
    };
    Enemy& e = thrower({1.0f, 0.0f, 1.0f}, 1, 0.5f);
    for (const Case& c : CASES) {
        resetAttackObjects();
        spawnEnemyAttack(e, c.kind, ATTACK_SIDE_TRAP);
        ASSERT_EQ(liveObjects(), c.count) << "kind " << c.kind;
        for (int32_t i = 0; i < c.count; ++i) {
            const AttackObject& a = gAttackObjects[i];
            EXPECT_EQ(a.kind, c.kind) << "kind " << c.kind << " object " << i;
            EXPECT_EQ(a.side, ATTACK_SIDE_TRAP) << "kind " << c.kind;
            EXPECT_EQ(a.ownerEnemy, e.index) << "kind " << c.kind;
            EXPECT_EQ(a.serial, i) << "kind " << c.kind;
        }
    }
    EXPECT_TRUE(sLog.empty());
}

// A kind no enemy attacks with is refused: nothing starts, no serial is
// spent, and the log names it.
TEST_F(EnemyAttackSpawn, UnknownKindIsRefusedAndLogged) {
    Enemy& e = thrower({0.0f, 0.0f, 0.0f}, 0, 0.0f);
    const int32_t KINDS[] = {0, -3, 44, 77, 140, 165, 255, 100000};
    for (int32_t kind : KINDS) {
        sLog.clear();
        int32_t serial = gCombat.attackSerial;
        spawnEnemyAttack(e, kind, ATTACK_SIDE_ENEMY);
        EXPECT_EQ(liveObjects(), 0) << "kind " << kind;
        EXPECT_EQ(gCombat.attackSerial, serial) << "kind " << kind;
        ASSERT_EQ(sLog.size(), 1u) << "kind " << kind;
        EXPECT_EQ(sLog[0], "enemy attack of unknown kind " + std::to_string(kind) + " not started");
    }
}

// A full pool cuts a request short: the free records are filled, the rest
// is dropped without a word, and no serial is spent on it.
TEST_F(EnemyAttackPool, AFullPoolDropsTheRestOfARequest) {
    for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE - 2; ++i) allocAttackObject()->kind = 10;
    Enemy& e = thrower({0.0f, 0.0f, 0.0f}, 2, 0.0f);
    int32_t serial = gCombat.attackSerial;
    spawnEnemyAttack(e, 79, ATTACK_SIDE_ENEMY);
    EXPECT_EQ(liveObjects(), ATTACK_OBJECT_POOL_SIZE);
    EXPECT_EQ(gCombat.attackSerial, serial + 2);
    // The first two arrows of the fan are the ones made.
    EXPECT_FLOAT_EQ(gAttackObjects[ATTACK_OBJECT_POOL_SIZE - 2].yaw, PI / 2.0f);
    EXPECT_FLOAT_EQ(gAttackObjects[ATTACK_OBJECT_POOL_SIZE - 1].yaw, PI / 2.0f - 0.18f);

    spawnEnemyAttack(e, 160, ATTACK_SIDE_ENEMY);
    spawnTrapAttack(140, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(gCombat.attackSerial, serial + 2);
    EXPECT_TRUE(sLog.empty());

    // A record freed in the middle takes the next request's first object.
    gAttackObjects[100].kind = 0;
    spawnEnemyAttack(e, 152, ATTACK_SIDE_ENEMY);
    EXPECT_EQ(gAttackObjects[100].kind, 152);
    EXPECT_EQ(gAttackObjects[100].variant, 0);
    EXPECT_EQ(gCombat.attackSerial, serial + 3);
}

TEST_F(EnemyAttackTrap, ArrowFliesAlongItsAngle) {
    spawnTrapAttack(140, 3.0f, 0.5f, -7.0f, 0.0f);
    ASSERT_EQ(liveObjects(), 1);
    const AttackObject& a = gAttackObjects[0];
    EXPECT_EQ(a.kind, 140);
    EXPECT_EQ(a.side, ATTACK_SIDE_TRAP);
    EXPECT_EQ(a.ownerParty, -1);
    EXPECT_EQ(a.ownerEnemy, -1);
    expectNear(a.position, {3.0f, 0.5f, -7.0f}, "start");
    expectNear(a.velocity, {0.0f, 0.0f, 0.2f}, "velocity");
    EXPECT_EQ(a.scale, 0.3f);
    Matrix4 turned = matrixRotationY(a.yaw);
    for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(a.orientation.m[k], turned.m[k]) << "matrix element " << k;

    resetAttackObjects();
    spawnTrapAttack(140, 0.0f, 0.0f, 0.0f, PI / 2.0f);
    expectNear(gAttackObjects[0].velocity, {0.2f, 0.0f, 0.0f}, "velocity at pi/2");
}

TEST_F(EnemyAttackTrap, RockDropsFromTwoAboveItsPoint) {
    spawnTrapAttack(44, 3.0f, 0.5f, -7.0f, 1.0f);
    ASSERT_EQ(liveObjects(), 1);
    const AttackObject& a = gAttackObjects[0];
    EXPECT_EQ(a.kind, 44);
    EXPECT_EQ(a.side, ATTACK_SIDE_TRAP);
    EXPECT_EQ(a.ownerEnemy, -1);
    expectNear(a.position, {3.0f, 2.5f, -7.0f}, "start");
    expectNear(a.velocity, {0.0f, 0.0f, 0.0f}, "velocity");
    EXPECT_EQ(a.scale, 0.6f);
    EXPECT_EQ(a.hitRadius, 0.0f);
}

TEST_F(EnemyAttackTrap, UnknownKindIsRefusedAndLogged) {
    int32_t serial = gCombat.attackSerial;
    spawnTrapAttack(79, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(liveObjects(), 0);
    EXPECT_EQ(gCombat.attackSerial, serial);
    ASSERT_EQ(sLog.size(), 1u);
    EXPECT_EQ(sLog[0], "trap attack of unknown kind 79 not started");
}

// A beaten bomb's blast is an attack that hurts the party and the enemies.
TEST_F(EnemyAttackCallers, ABombsBlastHurtsEveryone) {
    Enemy* bomb = spawnEnemy(0.0f, 0.0f, 0.0f, BOMB_RED);
    ASSERT_NE(bomb, nullptr);
    bomb->noGround = 1;
    killEnemy(*bomb);
    for (int32_t n = 0; n < 1000 && bomb->state == ENEMY_DYING; ++n) updateEnemies();
    ASSERT_EQ(bomb->state, ENEMY_FREE);
    ASSERT_EQ(liveObjects(), 1);
    const AttackObject& a = gAttackObjects[0];
    EXPECT_EQ(a.kind, 18);
    EXPECT_EQ(a.side, ATTACK_SIDE_TRAP);
    EXPECT_EQ(a.ownerEnemy, bomb->index);
    EXPECT_EQ(a.power, 3.0f);
}

// The great bow's arrow looses its beam on its first tick.
TEST_F(EnemyAttackCallers, TheGreatBowLoosesItsBeamOnItsFirstTick) {
    Enemy& alma = thrower({0.0f, 0.0f, 0.0f}, 2, 0.0f);
    spawnEnemyAttack(alma, 156, ATTACK_SIDE_ENEMY);
    updateAttackObjects();
    ASSERT_EQ(liveObjects(), 2);
    const AttackObject& beam = gAttackObjects[1];
    EXPECT_EQ(beam.kind, 158);
    EXPECT_EQ(beam.ownerEnemy, alma.index);
    EXPECT_EQ(beam.side, ATTACK_SIDE_ENEMY);
    EXPECT_EQ(beam.scale, 1.8f);
    EXPECT_EQ(beam.power, 10.0f);
}

}  // namespace
