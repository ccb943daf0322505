// Falling out of a floor: what counts as a fall (below the death height, or
// into water where the stage says so), what it costs, the 60 stunned frames
// and then the return to the floor's start or the defeat.
#include <gtest/gtest.h>

#include <cstring>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/field_events.h"
#include "dungeon/field_frame.h"
#include "dungeon/floor_generator.h"
#include "dungeon/floor_start.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "field/field_state.h"
#include "game/state_registry.h"

namespace {

constexpr int32_t FLOOR_STAGE = 5;
constexpr int32_t ADVENTURER = 2;
const Vector3 START = {-40.0f, 0.5f, -60.0f};
constexpr float START_HEADING = 1.25f;

}  // namespace

// Fixture for the fall tests: clearState rewrites entry FLOOR_STAGE and gStageCount, so SetUp
// copies both aside and TearDown copies them back, leaving the stage table as other tests expect.
class FallOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        memcpy(savedStages, gStages, sizeof savedStages);
        savedStageCount = gStageCount;
        clearState();
    }
    void TearDown() override {
        memcpy(gStages, savedStages, sizeof savedStages);
        gStageCount = savedStageCount;
    }
    // A floor of dungeon 1 (death height -70) with the adventurer at 150 of
    // 200 HP, nothing fallen yet.
    static void clearState() {
        // Resetting the whole record first matters because tests call clearState in loops after
        // changing deathheight; without it one case's death height would leak into the next.
        gStages[FLOOR_STAGE] = StageRecord{};
        gStages[FLOOR_STAGE].stageCode = FLOOR_STAGE;
        gStages[FLOOR_STAGE].maptype = 1;
        gStages[FLOOR_STAGE].deathheight = -70;
        gStageCount = FLOOR_STAGE + 1;
        gStageIndex = FLOOR_STAGE;
        // The game state is zeroed before the adventurer's HP fields are written, so every counter
        // and flag the fall code reads starts at 0.
        memset(&runningGameState(), 0, sizeof(GameState));
        AdventurerRecord& a = runningGameState().adventurers[ADVENTURER];
        a.hpBase = 180;
        a.hpBonus = 20;
        resetFieldFrameState();
        resetFieldEventState();
        resetPartyState();
        // The chosen adventurer's hpBase + hpBonus gives a maximum of 200. The ordinary fall cost
        // is then 200 / 10 = 20, which takes 150 HP to 130 in the tests below.
        gChosenAdventurer = ADVENTURER;
        gRun.dungeonIndex = 1;
        gFloorPlan.floorStartPos = START;
        gFloorStart.floorStartHeading = START_HEADING;
        gParty.hp = 150.0f;
        gFieldCamera.cameraReset = 0;
    }
    // Only y decides a fall in these tests; x and z are fixed arbitrary values.
    static void standAt(float y) { gParty.positions[0] = Vector3{3.0f, y, 4.0f}; }
    // Each checkFallOut call stands for one frame, run without the rest of the field frame.
    static void frames(int32_t n) {
        for (int32_t i = 0; i < n; i++) checkFallOut();
    }

    StageRecord savedStages[STAGE_CODE_COUNT];
    int32_t savedStageCount = 0;
    GameStateScope state;
};

namespace {

struct DamageCase {
    int32_t maxHp;
    bool doubled;
    int32_t want;
};
// Truncation: 209 gives 20, not 21, and a maximum of 9 gives 0, so a small maximum costs nothing.
// Doubling turns 200 into 40 and 123 into 24. A maximum of 0 costs 0.
const DamageCase DAMAGE_CASES[] = {
    {200, false, 20}, {209, false, 20}, {9, false, 0}, {30, false, 3}, {70, false, 7},
    {200, true, 40},  {123, true, 24},  {4, true, 0},  {0, false, 0},
};

}  // namespace

TEST(FallOut, DamageIsATenthOfTheMaximumTruncated) {
    for (const DamageCase& c : DAMAGE_CASES)
        EXPECT_EQ(fallDamage(c.maxHp, c.doubled), c.want) << "max HP " << c.maxHp << " doubled " << c.doubled;
}

TEST_F(FallOutTest, AFallStunsForSixtyFramesThenReturnsToTheFloorsStart) {
    standAt(-70.5f);   // above the death height less one: no fall
    frames(5);
    EXPECT_EQ(gFieldEvents.fallTimer, 0);
    EXPECT_EQ(gParty.hp, 150.0f);

    // This frame starts the fall: the cost is taken at once, and the timer is already one below
    // FALL_FRAMES when the frame ends.
    standAt(-71.5f);
    gParty.facing = 0.0f;
    frames(1);
    EXPECT_EQ(gParty.hp, 130.0f);   // a tenth of 180 + 20
    EXPECT_EQ(gFieldEvents.fallTimer, FALL_FRAMES - 1);
    // Through the count the body stays stunned where it fell, and HP is not charged again.
    frames(FALL_FRAMES - 2);
    EXPECT_EQ(gFieldEvents.fallTimer, 1);
    EXPECT_EQ(gParty.actionState, 1);
    EXPECT_EQ(gParty.stunTimer, 30);
    EXPECT_EQ(gParty.motions[0].motion, 2);
    EXPECT_EQ(gParty.hp, 130.0f) << "one fall costs once";
    EXPECT_EQ(gParty.positions[0].y, -71.5f);

    frames(1);   // the sixtieth frame
    EXPECT_EQ(gFieldEvents.fallTimer, 0);
    // On the last frame the party goes back to gFloorPlan.floorStartPos, faces floorStartHeading,
    // loses the stun and flags a camera reset; the run goes on.
    EXPECT_EQ(gParty.positions[0].x, START.x);
    EXPECT_EQ(gParty.positions[0].y, START.y);
    EXPECT_EQ(gParty.positions[0].z, START.z);
    EXPECT_EQ(gParty.facing, START_HEADING);
    EXPECT_EQ(gParty.actionState, 0);
    EXPECT_EQ(gParty.stunTimer, 0);
    EXPECT_EQ(gFieldCamera.cameraReset, 1);
    EXPECT_EQ(gRun.runEndState, RUN_GOES_ON);
}

// The movement holds a body off the floor on the fall floor, so a death
// height under it (the stage file's default of -70 among them) is never
// reached: a body resting there has fallen whatever the death height says.
TEST_F(FallOutTest, ABodyRestingOnTheFallFloorHasFallenWhateverTheDeathHeight) {
    // Each pass calls clearState, so HP is back to 150 and the expected 130 holds for every death
    // height.
    for (int32_t deathHeight : {-70, -200, DEATH_HEIGHT_WATER}) {
        clearState();
        gStages[FLOOR_STAGE].deathheight = deathHeight;
        standAt(PARTY_FALL_FLOOR + 0.5f);
        frames(1);
        EXPECT_EQ(gFieldEvents.fallTimer, 0) << "death height " << deathHeight;
        standAt(PARTY_FALL_FLOOR);
        frames(1);
        EXPECT_EQ(gFieldEvents.fallTimer, FALL_FRAMES - 1) << "death height " << deathHeight;
        EXPECT_EQ(gParty.hp, 130.0f) << "death height " << deathHeight;
    }
}

TEST_F(FallOutTest, AFallThatTakesTheLastHpIsADefeatAfterSixtyFrames) {
    // A cost of 20 against 12 HP clamps to 0 rather than going negative.
    gParty.hp = 12.0f;
    standAt(-200.0f);
    // HP reaches 0 on the first frame, but defeat is only decided when the timer runs out.
    frames(FALL_FRAMES - 1);
    EXPECT_EQ(gParty.hp, 0.0f) << "HP stops at 0";
    EXPECT_EQ(gRun.runEndState, RUN_GOES_ON);
    frames(1);
    EXPECT_EQ(gRun.runEndState, RUN_DEFEATED);
    EXPECT_EQ(gParty.actionState, 1);
    EXPECT_EQ(gParty.stunTimer, 30);
    EXPECT_EQ(gParty.positions[0].y, -200.0f) << "not put back";
    frames(200);   // the run has ended: no new fall
    EXPECT_EQ(gFieldEvents.fallTimer, 0);
}

// An end state set while the fall counts down is kept; the fall's own defeat does not overwrite
// it.
TEST_F(FallOutTest, AFallThatEndsAfterAReturnKeepsTheReturn) {
    gParty.hp = 5.0f;
    standAt(-200.0f);
    frames(10);
    gRun.runEndState = RUN_RETURNED;
    frames(FALL_FRAMES - 10);
    EXPECT_EQ(gRun.runEndState, RUN_RETURNED);
    EXPECT_EQ(gParty.hp, 0.0f);
}

namespace {

struct CostCase {
    const char* name;
    int32_t dungeon;
    int32_t bossRushBattle;
    int32_t runEndTimer;
    int32_t gatePrompt;
    int32_t invincibility;
    float hpAfter;
};
// Dungeon 5 doubles the cost to 40 (150 to 110), except in a Boss Rush battle, where
// bossRushBattle is not -1. The spared states keep 150 HP, yet the fall and its timer still start.
const CostCase COST_CASES[] = {
    {"a dungeon floor", 1, -1, 0, 0, 0, 130.0f},
    {"dungeon 5 costs a fifth", 5, -1, 0, 0, 0, 110.0f},
    {"a Boss Rush on dungeon 5 a tenth", 5, 2, 0, 0, 0, 130.0f},
    {"while the run ends", 1, -1, 30, 0, 0, 150.0f},
    {"while a gate prompt is up", 1, -1, 0, 5, 0, 150.0f},
    {"while invincible", 1, -1, 0, 0, 12, 150.0f},
};

}  // namespace

TEST_F(FallOutTest, TheCostDependsOnTheDungeonAndIsSparedInSomeStates) {
    for (const CostCase& c : COST_CASES) {
        clearState();
        gRun.dungeonIndex = c.dungeon;
        gRun.bossRushBattle = c.bossRushBattle;
        gRun.runEndTimer = c.runEndTimer;
        gRun.gatePrompt = c.gatePrompt;
        gParty.invincibility = c.invincibility;
        // -80 is well below the -70 death height, so every case falls.
        standAt(-80.0f);
        frames(1);
        EXPECT_EQ(gParty.hp, c.hpAfter) << c.name;
        EXPECT_EQ(gFieldEvents.fallTimer, FALL_FRAMES - 1) << c.name;
    }
}

// With the water marker, depth alone still counts, but only past -1001; floorFlag 1 on the ground
// under the body also counts as a fall.
TEST_F(FallOutTest, WhereTheDeathHeightSaysWaterTheWaterIsTheFall) {
    gStages[FLOOR_STAGE].deathheight = DEATH_HEIGHT_WATER;
    standAt(-1000.5f);   // dry ground that deep is still ground
    frames(1);
    EXPECT_EQ(gFieldEvents.fallTimer, 0);
    standAt(-1001.5f);
    frames(1);
    EXPECT_EQ(gFieldEvents.fallTimer, FALL_FRAMES - 1);

    clearState();
    gStages[FLOOR_STAGE].deathheight = DEATH_HEIGHT_WATER;
    standAt(0.0f);
    gParty.ground[0].floorFlag = 1;
    frames(1);
    EXPECT_EQ(gFieldEvents.fallTimer, FALL_FRAMES - 1) << "stepping into water";

    clearState();
    // clearState puts the death height back to -70, so the same water flag no longer means a fall.
    standAt(0.0f);
    gParty.ground[0].floorFlag = 1;
    frames(1);
    EXPECT_EQ(gFieldEvents.fallTimer, 0) << "water on a stage with a death height is only water";
    gParty.ground[0].floorFlag = 2;   // snow
    gStages[FLOOR_STAGE].deathheight = DEATH_HEIGHT_WATER;
    frames(1);
    EXPECT_EQ(gFieldEvents.fallTimer, 0);
}

// Once runEndState is set, a body below the death height starts no fall and costs nothing.
TEST_F(FallOutTest, NoNewFallOnceTheRunHasEnded) {
    gRun.runEndState = RUN_CLEARED;
    standAt(-100.0f);
    frames(3);
    EXPECT_EQ(gFieldEvents.fallTimer, 0);
    EXPECT_EQ(gParty.hp, 150.0f);
}
