// The swordsman's and the thief's action routines, started from the pad
// through the player's control: their frames, motions, invincibility,
// voices and sounds, the critical flourish, the cancel window, the thief's
// clones (which thrust with her) and dash; and their motion files hold every
// motion they set.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/adventurers/routine_stage.h"

namespace {

using RoutineVuror = RoutineActionStage;
using RoutineRerado = RoutineActionStage;

}  // namespace

TEST_F(RoutineVuror, TheSwingSpeaksAtFrameFourAndEndsAtThirty) {
    choose(VUROR);
    pressAttack();
    ASSERT_TRUE(finish());
    EXPECT_EQ(log.size(), 30u);
    EXPECT_EQ(log.back().frame, 30);
    EXPECT_EQ(gParty.actionFrame, 0);
    EXPECT_EQ(gParty.motions[0].motion, 3);
    EXPECT_EQ(gParty.attackWord, 1);
    EXPECT_EQ(gParty.critical, 0);
    EXPECT_EQ(soundFrames(343), Frames{4});
    EXPECT_TRUE(soundFrames(342).empty()) << "no critical";
    expectOneLine(4, VUROR_ATTACK_VOICES);
    EXPECT_EQ(gRun.hitStopTimer, 0);
}

TEST_F(RoutineVuror, ACriticalSwingFlashesAtThreeAndCallsItsOwnLine) {
    choose(VUROR);
    gCharaTable[VUROR].criticalChance = 1.0f;
    pressAttack();
    tick();
    EXPECT_EQ(gParty.critical, 1) << "rolled at frame 1";
    tick();
    EXPECT_EQ(gRun.hitStopTimer, 0);
    tick();
    EXPECT_EQ(gRun.hitStopTimer, 30);
    EXPECT_GE(gParty.invincibility, 8);
    ASSERT_TRUE(finish());
    EXPECT_EQ(soundFrames(342), Frames{3});
    expectOneLine(4, VUROR_CRITICAL_VOICES);
}

// A skill takes the swing over from frame 5, and only once one of its
// objects hit something.
TEST_F(RoutineVuror, TheCancelWindowOpensAtFiveAfterAHit) {
    choose(VUROR);
    pressAttack();
    for (int32_t i = 0; i < 3; ++i) tick();
    gParty.hitFlags |= 2;   // what an object of this swing leaves when it hits
    tick(BUTTON_SKILL_0, BUTTON_SKILL_0);
    EXPECT_EQ(gParty.actionState, ACTION_ATTACK) << "frame 4 is before the window";
    gParty.hitFlags = 0;
    tick(BUTTON_SKILL_0, BUTTON_SKILL_0);
    tick(0, BUTTON_CANCEL);
    EXPECT_EQ(gParty.actionState, ACTION_ATTACK) << "no hit, no cancel";
    EXPECT_EQ(gParty.sp, 100.0f);
    gParty.hitFlags |= 2;
    tick(BUTTON_SKILL_1, BUTTON_SKILL_1);
    EXPECT_EQ(gParty.actionState, ACTION_SKILL_FIRST + 1);
    EXPECT_EQ(gParty.actionFrame, 0);
    EXPECT_EQ(gParty.selectedSkill, 1);
    EXPECT_EQ(gParty.sp, 100.0f - (float)SKILL_SP_COSTS[VUROR][1]);
    // The use button does the same with the selected skill.
    choose(VUROR);
    pressAttack();
    for (int32_t i = 0; i < 6; ++i) tick();
    gParty.hitFlags |= 2;
    tick(0, BUTTON_CANCEL);
    EXPECT_EQ(gParty.actionState, ACTION_SKILL_FIRST);
}

TEST_F(RoutineVuror, TheSpinHopsAndTurnsOnceAroundFromFiveToNineteen) {
    choose(VUROR);
    gParty.facing = 1.0f;
    pressSkill(0);
    tick();
    EXPECT_EQ(gParty.motions[0].motion, 3);
    EXPECT_GE(gParty.invincibility, 30);
    for (int32_t f = 2; f <= 5; ++f) tick();
    EXPECT_FLOAT_EQ(gParty.velocity.y, 0.3f);
    for (int32_t f = 6; f <= 19; ++f) tick();
    EXPECT_NEAR(gParty.facing, 1.0f + 2.0f * 3.14159265f, 1e-4f);
    float turned = gParty.facing;
    ASSERT_TRUE(finish());
    EXPECT_EQ(log.back().frame, 35);
    EXPECT_EQ(gParty.facing, turned) << "the turn stops at 19";
    EXPECT_EQ(soundFrames(692), Frames{5});
    expectOneLine(1, VUROR_SKILL_VOICES);
}

TEST_F(RoutineVuror, TheGuardStrikeHoldsHerStillUntilThirty) {
    choose(VUROR);
    pressSkill(1);
    for (int32_t f = 1; f <= 29; ++f) {
        gParty.velocity = Vector3{0.2f, 0.1f, -0.2f};
        tick();
        EXPECT_EQ(gParty.velocity.x, 0.0f) << f;
        EXPECT_EQ(gParty.velocity.z, 0.0f) << f;
        EXPECT_EQ(gParty.velocity.y, 0.1f) << "only the ground velocity";
    }
    EXPECT_EQ(tick().stateAfter, ACTION_FREE);
    EXPECT_EQ(log.back().frame, 30);
    EXPECT_EQ(soundFrames(689), Frames{4});
    expectOneLine(1, VUROR_SKILL_VOICES);
}

TEST_F(RoutineVuror, HerMotionFileHoldsEveryMotionSheTakes) {
    // 0..2 and 4 the control's (standing, walking, hit, an item), 3 the swing.
    expectMotions(ADVENTURER_MODELS[VUROR], {0, 1, 2, 3, 4});
}

TEST_F(RoutineRerado, TheThrustArmsTheClonesAndEndsAtTwenty) {
    choose(RERADO);
    pressAttack();
    for (int32_t f = 1; f <= 3; ++f) tick();
    EXPECT_EQ(gParty.cloneShotTimer, 0);
    tick();
    EXPECT_EQ(gParty.cloneShotTimer, 1) << "the clones' update counts it out this tick";
    ASSERT_TRUE(finish());
    EXPECT_EQ(log.back().frame, 20);
    EXPECT_EQ(gParty.motions[0].motion, 3);
    EXPECT_EQ(soundFrames(343), Frames{4});
    expectOneLine(4, RERADO_ATTACK_VOICES);

    // A critical thrust flashes and shouts at the same frame.
    choose(RERADO);
    gCharaTable[RERADO].criticalChance = 1.0f;
    pressAttack();
    ASSERT_TRUE(finish());
    EXPECT_EQ(soundFrames(342), Frames{4});
    EXPECT_EQ(gRun.hitStopTimer, 30);
    expectOneLine(4, RERADO_SHOUT_VOICES);
}

// Every live clone thrusts with her: the clones' update, in the player's
// tick, answers the thrust's clone shot at frame 4 with a kind-3 object
// from each live clone, anchored to it.
TEST_F(RoutineRerado, EveryLiveCloneThrustsWithHerAtFrameFour) {
    update = updateDungeonPlayer;   // the clones fire in the player's tick
    for (int32_t clones : {0, 2, 5}) {
        SCOPED_TRACE(clones);
        choose(RERADO);
        for (int32_t i = 0; i < clones; ++i) {
            pressSkill(0);
            ASSERT_TRUE(finish());
        }
        pressAttack();
        ASSERT_TRUE(finish());
        EXPECT_EQ(attackFrames(3), Frames(1 + clones, 4));
        EXPECT_EQ(objectsMade(), (size_t)(1 + clones)) << "no other kind";
        std::vector<int32_t> anchors;
        for (const AttackObject& a : gAttackObjects)
            if (a.kind == 3) anchors.push_back(a.anchor);
        std::sort(anchors.begin(), anchors.end());
        std::vector<int32_t> want = {-1};
        for (int32_t i = 0; i < clones; ++i) want.push_back(i);
        EXPECT_EQ(anchors, want) << "the leader's, then one per clone";
    }
}

// Clones made at one heading take the lowest free slots; at another
// heading the slots count afresh.
TEST_F(RoutineRerado, EachCloneTakesTheLowestSlotFreeAtItsHeading) {
    choose(RERADO);
    gParty.facing = 0.5f;
    const struct {
        float facing;
        int32_t entry, slot;
    } CLONES[] = {{0.5f, 0, 0}, {0.5f, 1, 1}, {2.0f, 2, 0}, {0.5f, 3, 2}};
    for (const auto& c : CLONES) {
        gParty.facing = c.facing;
        pressSkill(0);
        ASSERT_TRUE(finish());
        EXPECT_EQ(log.back().frame, 10);
        EXPECT_EQ(soundFrames(690), Frames{10});
        const GhostImage& made = gParty.clones[c.entry];
        EXPECT_EQ(made.timer, 600) << "entry " << c.entry;
        EXPECT_EQ(made.slot, c.slot) << "entry " << c.entry;
        EXPECT_EQ(made.angleOffset, c.facing) << "entry " << c.entry;
        EXPECT_EQ(gParty.cloneShotTimer, 0);
    }
    EXPECT_EQ(gParty.clones[4].timer, 0);

    // A clone whose time ran out frees its entry for the next.
    gParty.clones[1].timer = 0;
    gParty.facing = 0.5f;
    pressSkill(0);
    ASSERT_TRUE(finish());
    EXPECT_EQ(gParty.clones[1].timer, 600);
    EXPECT_EQ(gParty.clones[1].slot, 1);
}

TEST_F(RoutineRerado, WithFiveClonesAliveTheCloneSkillOnlySpeaksAndEndsAtTen) {
    choose(RERADO);
    for (int32_t i = 0; i < PARTY_GHOST_COUNT; ++i) {
        pressSkill(0);
        ASSERT_TRUE(finish());
    }
    GhostImage before[PARTY_GHOST_COUNT];
    memcpy(before, gParty.clones, sizeof before);
    gParty.invincibility = 0;
    gParty.cloneShotTimer = 1;
    pressSkill(0);
    ASSERT_TRUE(finish());
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(log.back().frame, 10);
    EXPECT_GE(gParty.invincibility, 30);
    EXPECT_TRUE(soundFrames(690).empty());
    expectOneLine(1, RERADO_SHOUT_VOICES);
    EXPECT_EQ(memcmp(before, gParty.clones, sizeof before), 0) << "no clone changed";
    EXPECT_EQ(gParty.cloneShotTimer, 0);
}

TEST_F(RoutineRerado, TheDashRunsAheadThroughTwentyNineUntouchable) {
    choose(RERADO);
    gParty.facing = 1.2f;
    pressSkill(1);
    for (int32_t f = 1; f <= 35; ++f) {
        gParty.velocity = Vector3{};
        gParty.invincibility = 0;
        const StageTick& t = tick();
        EXPECT_EQ(t.frame, f);
        bool guarded = f <= 30;   // by the frame before this tick's step
        EXPECT_EQ(gParty.actionTimer, guarded ? 2 : 0) << f;
        EXPECT_EQ(gParty.invincibility, guarded ? 1 : 0) << f;
        float speed = f < 30 ? 0.5f : 0.0f;
        EXPECT_FLOAT_EQ(gParty.velocity.x, speed * std::sin(1.2f)) << f;
        EXPECT_FLOAT_EQ(gParty.velocity.z, speed * std::cos(1.2f)) << f;
        if (f == 1) {
            EXPECT_EQ(gParty.motions[0].motion, 4);
        }
    }
    EXPECT_EQ(gParty.actionState, ACTION_FREE);
    EXPECT_EQ(soundFrames(343), Frames{5});
    EXPECT_EQ(soundFrames(373), Frames{5});
    expectOneLine(5, RERADO_DASH_VOICES);
}

TEST_F(RoutineRerado, TheThrowHoldsItsPoseAndEndsAtThirty) {
    choose(RERADO);
    pressSkill(2);
    for (int32_t f = 1; f <= 29; ++f) {
        setMotion(gParty.motions[0], 0);
        tick();
        EXPECT_EQ(gParty.motions[0].motion, 3) << f;
    }
    EXPECT_GE(gParty.invincibility, 30);
    EXPECT_EQ(tick().stateAfter, ACTION_FREE);
    EXPECT_EQ(soundFrames(686), Frames{8});
    expectOneLine(1, RERADO_THROW_VOICES);
}

TEST_F(RoutineRerado, HerMotionFileHoldsEveryMotionSheTakes) {
    // 3 the thrust and throw, 4 the dash and an item, 6 the dodge.
    expectMotions(ADVENTURER_MODELS[RERADO], {0, 1, 2, 3, 4, 6});
}

namespace {

using RoutineVurorOnAFloor = RoutineFloorFixture;
using RoutineReradoOnAFloor = RoutineFloorFixture;

}  // namespace

TEST_F(RoutineVurorOnAFloor, HerFloorLoadsWholeAndTheSwingRunsFromThePad) {
    ASSERT_NO_FATAL_FAILURE(enterFloor(VUROR));
    ASSERT_TRUE(attackOnce());
    std::vector<std::string> heard = voicesAndNoMissingFile();
    EXPECT_TRUE(anyOf(heard, VUROR_ATTACK_VOICES) || anyOf(heard, VUROR_CRITICAL_VOICES));
}

TEST_F(RoutineReradoOnAFloor, HerFloorLoadsWholeAndTheThrustRunsFromThePad) {
    ASSERT_NO_FATAL_FAILURE(enterFloor(RERADO));
    ASSERT_TRUE(attackOnce());
    std::vector<std::string> heard = voicesAndNoMissingFile();
    EXPECT_TRUE(anyOf(heard, RERADO_ATTACK_VOICES) || anyOf(heard, RERADO_SHOUT_VOICES));
}
