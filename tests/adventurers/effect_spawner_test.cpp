// The effect-object spawner: how many objects a request makes, where the
// pool's free records are taken, the recipes' waits, the follower and the
// snow, and a kind without a recipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/device.h"
#include "engine/random.h"
#include "field/field.h"
#include "field/field_state.h"
#include "game/state_registry.h"
#include "platform/log.h"

namespace {

// Collects every line passed to the log sink, so the refusal test can search the joined text for
// the rejected kind's number; that test clears it before use.
std::string gLogged;
void keepLine(const char* line) { gLogged += line; }

// Each test starts from a reset game state and seed 1234, so the random phases and velocities it
// checks are the same on every run; TearDown resets again so a pool left full does not reach later
// tests.
class EffectSpawn : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        seedRandom(1234);
    }
    void TearDown() override { resetGameState(); }

    // Counts the records of one kind by adding each comparison's result; a kind of -1 here would
    // count the free records instead.
    static int32_t live(int32_t kind) {
        int32_t n = 0;
        for (const EffectObject& o : gEffectObjects) n += o.kind == kind;
        return n;
    }
    // Kind -1 marks a free record, so this counts every taken one and catches objects made under a
    // kind other than the one asked for.
    static int32_t liveAny() {
        int32_t n = 0;
        for (const EffectObject& o : gEffectObjects) n += o.kind != -1;
        return n;
    }
};

TEST_F(EffectSpawn, SparksTakeOnlyTheFreeRecordsInPoolOrder) {
    // Every record is taken, then three scattered ones are freed, the last being index 4095, so
    // the spawner must skip taken records and still reach the pool's end; kind 1 asks for eight
    // sparks and gets only these three.
    for (EffectObject& o : gEffectObjects) o.kind = 96;
    const int32_t freed[] = {7, 1000, 4095};
    for (int32_t i : freed) gEffectObjects[i].kind = -1;
    spawnEffectObject(nullptr, 1.0f, 2.0f, 3.0f, 1, 0.2f, 1);
    EXPECT_EQ(live(1), 3);
    for (int32_t i : freed) {
        const EffectObject& o = gEffectObjects[i];
        EXPECT_EQ(o.kind, 1) << "slot " << i;
        EXPECT_EQ(o.frame, 0);
        EXPECT_FLOAT_EQ(o.scale, 0.2f);
        EXPECT_GE(o.paramA, 20);   // the random phase 20..119
        EXPECT_LE(o.paramA, 119);
        // Started three ticks' worth of its motion away from the point.
        EXPECT_NEAR(o.position[0], 1.0f + 3.0f * o.velocity[0], 1e-5f);
        EXPECT_NEAR(o.position[1], 2.0f + 3.0f * o.velocity[1], 1e-5f);
    }
}

// Each case gives a kind, the count passed in, and how many live objects the call must leave, so
// the rows show where the count is ignored, clamped or used as given.
struct CountCase {
    int32_t kind, count, made;
};
const CountCase COUNT_CASES[] = {
    {1, 1, 8},    {2, 0, 8},    {3, -4, 8},     // a fixed eight whatever the count
    {21, 3, 3},   {21, 0, 0},   {22, -1, 0},    // a count of 0 or below asks for nothing
    {88, 0, 0},   {16, 12, 12}, {51, 5, 5},
    {14, 0, 1},   {43, -7, 1},  {59, 4, 4},     // the smoke kinds make one at least
    {44, 1, 32},  {150, 1, 64}, {151, 0, 64},   {117, 9, 32}, {67, 1, 24},
    {78, 1, 3},   {41, 1, 14},  {45, 1, 20},    {15, 1, 8},   {115, 1, 2}, {50, 9, 2},
    {99, 3, 1},   {146, 1, 1},  {96, 0, 1},     {33, 5, 1},   {148, 1, 1}, {17, 8, 1},
};

TEST_F(EffectSpawn, EachKindMakesItsNumberOfObjects) {
    for (const CountCase& c : COUNT_CASES) {
        // The pool is shared across cases; without this reset the previous kind's objects would
        // inflate liveAny.
        resetGameState();
        spawnEffectObject(nullptr, 0.0f, 0.0f, 0.0f, c.kind, 1.0f, c.count);
        EXPECT_EQ(live(c.kind), c.made) << "kind " << c.kind << " count " << c.count;
        EXPECT_EQ(liveAny(), c.made) << "kind " << c.kind;
    }
}

TEST_F(EffectSpawn, AKindWithoutARecipeIsRefusedAndLoggedWithoutADraw) {
    gLogged.clear();
    logSetSink(keepLine);
    // The state is recorded before the calls to show a refused kind returns before any draw, so
    // later random effects are not shifted.
    uint32_t before = gRandomState;
    for (int32_t kind : {0, -1, 6, 26, 99999}) spawnEffectObject(nullptr, 0.0f, 0.0f, 0.0f, kind, 1.0f, 1);
    logSetSink(nullptr);
    EXPECT_EQ(liveAny(), 0);
    EXPECT_EQ(gRandomState, before);
    // Only 99999 is looked for, since short numbers such as 0 or 6 could match inside other logged
    // text.
    EXPECT_NE(gLogged.find("99999"), std::string::npos) << gLogged;
}

TEST_F(EffectSpawn, AFullPoolTakesTheRequestWithoutADraw) {
    // With every record taken, kind 151, which would make 64, makes none, and the unchanged random
    // state shows nothing is drawn for objects with no place.
    for (EffectObject& o : gEffectObjects) o.kind = 96;
    uint32_t before = gRandomState;
    spawnEffectObject(nullptr, 0.0f, 0.0f, 0.0f, 151, 1.0f, 1);
    EXPECT_EQ(live(151), 0);
    EXPECT_EQ(gRandomState, before);
}

TEST_F(EffectSpawn, ThePulseOfKind44WaitsOneTickMoreForEachObject) {
    spawnEffectObject(nullptr, 0.0f, 0.0f, 0.0f, 44, 1.0f, 1);
    for (int32_t j = 0; j < 32; ++j) {
        EXPECT_EQ(gEffectObjects[j].kind, 44);
        // Frame -j holds object j back j ticks, so object 3 starts at frame -3 and the 32 objects
        // start one tick apart.
        EXPECT_EQ(gEffectObjects[j].frame, -j) << "object " << j;
    }
}

TEST_F(EffectSpawn, TheFollowerClosesInOnTheLeaderWhereverItGoes) {
    gParty.positions[0] = Vector3{10.0f, 0.0f, -4.0f};
    spawnEffectObject(nullptr, 10.0f, 2.0f, -4.0f, 99, 0.3f, 1);
    EffectObject& o = gEffectObjects[0];
    ASSERT_EQ(o.kind, 99);
    float start = std::hypot(o.offset[0], o.offset[2]);
    EXPECT_GT(start, 0.0f);
    // The offset starts at -40 times the velocity, pointing back along the way the follower moves,
    // so moving along that velocity shrinks it, as the check after the loop expects.
    for (int32_t a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(o.offset[a], -40.0f * o.velocity[a]);
    for (int32_t tick = 0; tick < 12; ++tick) {
        gParty.positions[0].x += 0.5f;   // the leader runs on
        updateEffectObjects();
        const Vector3& h = gParty.positions[0];
        EXPECT_FLOAT_EQ(o.position[0], h.x + o.offset[0]) << "tick " << tick;
        // The extra 2.0 is the spawn's height above the leader's y of 0, kept in the follower's y.
        EXPECT_FLOAT_EQ(o.position[1], h.y + o.offset[1] + 2.0f);
        EXPECT_FLOAT_EQ(o.position[2], h.z + o.offset[2]);
    }
    EXPECT_LT(std::hypot(o.offset[0], o.offset[2]), start);
}

TEST_F(EffectSpawn, SnowflakesFallFromAboveOrRiseFromBelowWithEvenChance) {
    gCamera.yaw = 0.7f;
    const int32_t n = 2000;
    spawnEffectObject(nullptr, 0.0f, 50.0f, 0.0f, 88, 1.0f, n);
    int32_t falling = 0, rising = 0;
    for (int32_t i = 0; i < n; ++i) {
        const EffectObject& o = gEffectObjects[i];
        ASSERT_EQ(o.kind, 88);
        if (o.velocity[1] < 0.0f) {
            ++falling;
            EXPECT_EQ(o.paramB, 400);
            EXPECT_GT(o.position[1], 50.0f) << "flake " << i;
        } else {
            ++rising;
            EXPECT_EQ(o.paramB, 200);
            EXPECT_LT(o.position[1], 50.0f) << "flake " << i;
        }
    }
    // Of 2000 flakes, falling must land within 100 of 1000, an even split allowing for chance
    // under the fixed seed.
    EXPECT_NEAR(falling, n / 2, n / 20);
    EXPECT_EQ(falling + rising, n);
}

// Each velocity axis takes its draw in the written order, x then y then z,
// whichever compiler built the game (a call's arguments have no order).
struct AxisCase {
    int32_t kind, count;
    int32_t firstDraw;   // draws the recipe takes before the velocity's x
    float a[3], b[3];    // velocity axis k = a[k] * (draw + b[k])
};
// Kind 88's y row works out to -0.0525 * draw - 0.025, so a draw of 0.5 gives -0.05125 before the
// rising flakes turn it round.
const AxisCase AXIS_CASES[] = {
    {15, 1, 0, {3.2f, 0.8f, 3.2f}, {-0.5f, 0.1f, -0.5f}},
    {16, 12, 0, {0.7f, 0.98f, 0.7f}, {-0.5f, 0.5f, -0.5f}},
    {21, 1, 0, {0.3f, 0.2f, 0.3f}, {-0.5f, 0.5f, -0.5f}},
    {45, 1, 3, {0.03f, 0.1f, 0.03f}, {-0.5f, 0.2f, -0.5f}},
    {69, 1, 2, {0.03f, 0.06f, 0.03f}, {-0.5f, -0.5f, -0.5f}},
    {109, 1, 2, {0.03f, 0.06f, 0.03f}, {-0.5f, -0.5f, -0.5f}},
    {88, 1, 0, {0.05f, -0.25f * 0.21f, 0.05f}, {-0.5f, 0.1f / 0.21f, -0.5f}},
};

TEST_F(EffectSpawn, EachVelocityAxisTakesItsDrawInTheWrittenOrder) {
    for (const AxisCase& c : AXIS_CASES) {
        // Taking eight draws after seed 77 and then seeding 77 again before the spawn replays
        // exactly what the spawner will draw, so draws[firstDraw + k] is the draw axis k must use.
        seedRandom(77);
        float draws[8];
        for (float& d : draws) d = randomUnit();
        resetGameState();
        seedRandom(77);
        spawnEffectObject(nullptr, 0.0f, 0.0f, 0.0f, c.kind, 1.0f, c.count);
        const EffectObject& o = gEffectObjects[0];
        ASSERT_EQ(o.kind, c.kind);
        for (int32_t k = 0; k < 3; ++k) {
            float want = c.a[k] * (draws[c.firstDraw + k] + c.b[k]);
            // Half the snowflakes rise: their y is the fall turned round.
            float got = c.kind == 88 && k == 1 ? -std::fabs(o.velocity[k]) : o.velocity[k];
            EXPECT_NEAR(got, want, 1e-6f) << "kind " << c.kind << " axis " << k;
        }
    }
}

TEST_F(EffectSpawn, TheSameSeedStartsTheSameObjects) {
    // Spawns 22 kinds, three each, with gParty as owner, and returns the final random state, which
    // sums up every draw taken.
    auto run = [] {
        resetGameState();
        seedRandom(99);
        for (int32_t kind : {1, 146, 115, 67, 150, 117, 78, 44, 41, 33, 85, 69, 109, 31, 45, 22, 24, 79, 16, 15, 17, 5})
            spawnEffectObject(&gParty, 1.0f, 2.0f, 3.0f, kind, 0.5f, 3);
        return gRandomState;
    };
    uint32_t first = run();
    static EffectObject saved[EFFECT_OBJECT_POOL_SIZE];
    std::copy(std::begin(gEffectObjects), std::end(gEffectObjects), saved);
    // A matching random state together with matching kind, x position and y velocity in every slot
    // shows the objects depend only on the seed.
    EXPECT_EQ(run(), first);
    for (int32_t i = 0; i < EFFECT_OBJECT_POOL_SIZE; ++i) {
        ASSERT_EQ(gEffectObjects[i].kind, saved[i].kind) << "slot " << i;
        ASSERT_EQ(gEffectObjects[i].position[0], saved[i].position[0]) << "slot " << i;
        ASSERT_EQ(gEffectObjects[i].velocity[1], saved[i].velocity[1]) << "slot " << i;
    }
}

}  // namespace
