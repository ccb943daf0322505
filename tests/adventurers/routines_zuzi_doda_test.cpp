// The black belt's and the lancer's attack and skill routines, driven by the
// dungeon control: the frames of their motions, sounds, voices and status
// words, the black belt's chain into her second blow, her grab combo (both
// also reached by real hits on an enemy), and the lancer's cancel window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "adventurers/action_routines.h"
#include "adventurers/attack_geometry.h"
#include "engine/motion_files.h"
#include "engine/sprites.h"
#include "field/field_state.h"
#include "tests/adventurers/routine_stage.h"

namespace {

constexpr float SPIN_STEP = 0.41887903f;

class RoutineZuzi : public RoutineStage {
protected:
    void SetUp() override {
        RoutineStage::SetUp();
        choose(ZUZI);
    }
    // The first blow, pressed again at frame pressAt and landing at frame
    // hitAt (0: never), run until the control is free or the second blow
    // has begun. The landing is what the hit resolution writes: bit 2.
    void firstBlow(int32_t pressAt, int32_t hitAt) {
        pressAttack();
        for (int32_t i = 0; i < 40 && gParty.actionState == ACTION_ATTACK; ++i) {
            int32_t frame = gParty.actionFrame + 1;
            if (frame == hitAt) gParty.hitFlags |= 2;
            tick(0, frame == pressAt ? BUTTON_CONFIRM : 0);
        }
    }
    // An enemy standing distance ahead of her sprite, awake, with HP to spare
    // for the blows; the world runs with the player from now on.
    Enemy& enemyAhead(float distance) {
        Vector3 at = vec3Add(gParty.positions[0], vec3Scale(dir(spriteAngle(gParty)), distance));
        Enemy* e = spawnEnemy(at.x, at.y, at.z, 0);
        EXPECT_NE(e, nullptr);
        e->hp = e->maxHp = e->shownHp = 1000.0f;
        world = true;
        return *e;
    }
};

class RoutineDoda : public RoutineStage {
protected:
    void SetUp() override {
        RoutineStage::SetUp();
        choose(DODA);
    }
};

}  // namespace

TEST_F(RoutineZuzi, TheSecondBlowFollowsAtFrame17OnlyAfterAPressAndAHit) {
    struct Case {
        const char* name;
        int32_t pressAt, hitAt;
        int32_t chainAt;   // 0: the first blow ends at 25 on its own
    };
    const Case CASES[] = {
        {"pressed at 10, landed at 9", 10, 9, 17},
        {"pressed and landed after 17", 20, 19, 20},
        {"landed at 9, pressed at 22", 22, 9, 22},
        {"pressed at 10, never landed", 10, 0, 0},
        {"landed at 9, never pressed", 0, 9, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        choose(ZUZI);
        firstBlow(c.pressAt, c.hitAt);
        EXPECT_EQ(motionStarts(3, ACTION_ATTACK), Frames{1});
        EXPECT_EQ(soundFrames(683, ACTION_ATTACK), Frames{7});
        expectOneLine(7, ZUZI_ATTACK_VOICES, ACTION_ATTACK);
        if (c.chainAt == 0) {
            EXPECT_EQ(endFrame(ACTION_ATTACK), 25);
            EXPECT_EQ(gParty.actionState, ACTION_FREE);
            continue;
        }
        EXPECT_EQ(endFrame(ACTION_ATTACK), c.chainAt);
        EXPECT_EQ(gParty.actionState, ACTION_SECOND_ATTACK);
        EXPECT_EQ(gParty.actionFrame, 0);
        EXPECT_EQ(gParty.hitFlags, 0) << "the second blow starts with no hit of its own";
        ASSERT_TRUE(finish());
        EXPECT_EQ(motionStarts(4, ACTION_SECOND_ATTACK), Frames{1});
        EXPECT_EQ(gParty.attackWord, 1);
        EXPECT_EQ(soundFrames(673, ACTION_SECOND_ATTACK), Frames{14});
        EXPECT_EQ(endFrame(ACTION_SECOND_ATTACK), 30);
    }
}

TEST_F(RoutineZuzi, ASecondBlowRollsItsCriticalAndFlourishesAtFrame6) {
    for (float chance : {0.0f, 1.0f}) {
        SCOPED_TRACE(chance);
        choose(ZUZI);
        criticalChance(chance);
        firstBlow(10, 9);
        ASSERT_EQ(gParty.actionState, ACTION_SECOND_ATTACK);
        gRun.hitStopTimer = 0;
        for (int32_t f = 1; f <= 6; ++f) tick();
        if (chance > 0.0f) {
            EXPECT_EQ(gParty.critical, 1);
            expectOneLine(6, ZUZI_CRITICAL_VOICES, ACTION_SECOND_ATTACK);
            EXPECT_EQ(soundFrames(342, ACTION_SECOND_ATTACK), Frames{6});
            EXPECT_EQ(gRun.hitStopTimer, 30);
            EXPECT_GE(gParty.invincibility, 8);
        } else {
            EXPECT_EQ(gParty.critical, 0);
            expectOneLine(6, ZUZI_SECOND_VOICES, ACTION_SECOND_ATTACK);
            EXPECT_TRUE(soundFrames(342, ACTION_SECOND_ATTACK).empty());
            EXPECT_EQ(gRun.hitStopTimer, 0);
        }
        ASSERT_TRUE(finish());
        EXPECT_EQ(endFrame(ACTION_SECOND_ATTACK), 30);
        EXPECT_EQ(attackFrames(chance > 0.0f ? 94 : 92, ACTION_SECOND_ATTACK), Frames{14});
        EXPECT_EQ(objectsMade(ACTION_SECOND_ATTACK), 1u) << "no other kind";
    }
}

// End to end: her first blow's real object lands on an enemy in front of
// her, which sets bit 2 of hitFlags; pressed again, the blow chains into the
// second at frame 17. The enemy stands 3 off: nearer, its own first swing
// stuns her before her blow leaves.
TEST_F(RoutineZuzi, ARealHitOfTheFirstBlowChainsIntoTheSecondAtFrame17) {
    pressAttack();
    Enemy& enemy = enemyAhead(3.0f);
    int32_t landedAt = 0;
    while (gParty.actionState == ACTION_ATTACK && log.size() < 40) {
        const StageTick& t = tick(0, gParty.actionFrame + 1 == 10 ? BUTTON_CONFIRM : 0);
        if (landedAt == 0 && (gParty.hitFlags & 2)) landedAt = t.frame;
    }
    EXPECT_EQ(attackFrames(91, ACTION_ATTACK), Frames{7});
    EXPECT_GT(landedAt, 7) << "the blow's object landed";
    EXPECT_LT(landedAt, 17);
    EXPECT_LT(enemy.hp, 1000.0f);
    EXPECT_EQ(endFrame(ACTION_ATTACK), 17);
    EXPECT_EQ(gParty.actionState, ACTION_SECOND_ATTACK);
}

// End to end: her grab's real object catches an enemy in front of her,
// which turns the action into the grab combo at frame 0; the combo runs
// its blows on it to the end.
TEST_F(RoutineZuzi, ARealCatchOfTheGrabEntersTheCombo) {
    const int32_t GRAB = ACTION_SKILL_FIRST + 1, COMBO = ACTION_SKILL_FIRST + 3;
    gParty.facing = spriteAngle(gParty);   // she lunges where her sprite looks
    press(BUTTON_SKILL_1);
    ASSERT_EQ(gParty.actionState, GRAB);
    Enemy& enemy = enemyAhead(3.0f);
    while (gParty.actionState == GRAB && log.size() < 60) tick();
    EXPECT_EQ(attackFrames(133, GRAB), Frames{4});
    int32_t caughtAt = endFrame(GRAB);
    EXPECT_GE(caughtAt, 4);
    EXPECT_LT(caughtAt, 39) << "caught while she lunges";
    ASSERT_EQ(gParty.actionState, COMBO);
    EXPECT_EQ(gParty.actionFrame, 0);
    EXPECT_EQ(enemy.killDelay, 30) << "held by the grab";
    ASSERT_TRUE(finish());
    EXPECT_EQ(endFrame(COMBO), 120);
    EXPECT_EQ(attackFrames(134, COMBO), (Frames{18, 28, 38, 48, 58, 68, 78}));
    EXPECT_EQ(attackFrames(135, COMBO), Frames{88});
}

// The rush: through the enemies' bodies for its first 50 frames, a jump at
// 22 and the dash from 22 to 45.
TEST_F(RoutineZuzi, TheRushLeapsAtFrame22AndDashesUntil45) {
    const int32_t RUSH = ACTION_SKILL_FIRST;
    press(BUTTON_SKILL_0);
    ASSERT_EQ(gParty.actionState, RUSH);
    for (int32_t f = 1; gParty.actionState == RUSH; ++f) {
        tick();
        EXPECT_EQ(gParty.actionTimer, f <= 50 ? 2 : 0) << "frame " << f;
        EXPECT_GE(gParty.invincibility, 1) << "frame " << f;
        if (f == 22) {
            EXPECT_GT(gParty.velocity.y, 0.3f) << "the jump";
        }
    }
    EXPECT_EQ(endFrame(RUSH), 60);
    EXPECT_EQ(motionStarts(5, RUSH), Frames{1});
    EXPECT_EQ(motionStarts(3, RUSH), Frames{16});
    EXPECT_EQ(soundFrames(343, RUSH), Frames{24});
    EXPECT_EQ(soundFrames(373, RUSH), Frames{24});
    expectOneLine(1, ZUZI_RUSH_VOICES, RUSH);

    // The dash itself, frame by frame.
    gParty.actionState = RUSH;
    gParty.actionFrame = 0;
    gParty.facing = 1.0f;
    for (int32_t f = 1; f <= 60; ++f) {
        gParty.velocity = Vector3{};
        step(runZuSkill1);
        float want = f >= 22 && f <= 45 ? 0.5f : 0.0f;
        EXPECT_FLOAT_EQ(gParty.velocity.x, want * std::sin(1.0f)) << "frame " << f;
        EXPECT_FLOAT_EQ(gParty.velocity.z, want * std::cos(1.0f)) << "frame " << f;
        EXPECT_FLOAT_EQ(gParty.velocity.y, f == 22 ? 0.4f : 0.0f) << "frame " << f;
    }
}

// The grab lunges for 39 frames and ends at 60 with nothing caught; a catch
// (the grab's hit turns the action to state 7 at frame 0) runs the combo:
// six blows with a line each, the heavy seventh at 88, the hit-stop at 87
// and the finish at 90.
TEST_F(RoutineZuzi, TheGrabLungesAndACatchRunsTheComboToItsFinish) {
    const int32_t GRAB = ACTION_SKILL_FIRST + 1, COMBO = ACTION_SKILL_FIRST + 3;
    gParty.facing = 2.0f;
    press(BUTTON_SKILL_1);
    ASSERT_EQ(gParty.actionState, GRAB);
    for (int32_t f = 1; f <= 60; ++f) {
        gParty.velocity = Vector3{};
        gParty.afterimageTimer = 0;
        step(runZuSkill2);
        float want = f <= 39 ? 0.25f : 0.0f;
        EXPECT_FLOAT_EQ(gParty.velocity.x, want * std::sin(2.0f)) << "frame " << f;
        EXPECT_FLOAT_EQ(gParty.velocity.z, want * std::cos(2.0f)) << "frame " << f;
        EXPECT_EQ(gParty.afterimageTimer, f <= 39 ? 20 : 0) << "frame " << f;
        EXPECT_GE(gParty.invincibility, 1);
    }
    EXPECT_EQ(endFrame(GRAB), 60);

    log.clear();
    gRun.hitStopTimer = 0;
    press(BUTTON_SKILL_1);
    for (int32_t f = 1; f <= 10; ++f) tick();
    gParty.actionState = COMBO;   // what the grab's hit writes
    gParty.actionFrame = 0;
    std::vector<float> speeds;
    while (gParty.actionState == COMBO) {
        tick();
        EXPECT_GE(gParty.invincibility, 1);
        speeds.push_back(std::hypot(gParty.velocity.x, gParty.velocity.z));
        if (log.back().frame == 87) {
            EXPECT_EQ(gRun.hitStopTimer, 30);
        }
        if (log.back().frame == 90) {
            EXPECT_EQ(gCameraShake.framesLeft, 16);
        }
    }
    EXPECT_EQ(endFrame(COMBO), 120);
    EXPECT_GT(speeds[20], 0.0f) << "frame 21: still sliding from the lunge";
    for (int32_t f = 22; f <= 105; ++f) EXPECT_EQ(speeds[f - 1], 0.0f) << "frame " << f;

    EXPECT_EQ(soundFrames(683, COMBO), (Frames{18, 28, 38, 48, 58, 68, 78}));
    EXPECT_EQ(soundFrames(673, COMBO), Frames{88});
    EXPECT_EQ(attackFrames(134, COMBO), (Frames{18, 28, 38, 48, 58, 68, 78}));
    EXPECT_EQ(attackFrames(135, COMBO), Frames{88});
    EXPECT_EQ(objectsMade(COMBO), 8u) << "no other kind";
    EXPECT_EQ(soundFrames(342, COMBO), Frames{87});
    EXPECT_EQ(soundFrames(373, COMBO), Frames{90});
    EXPECT_EQ(soundFrames(365, COMBO), Frames{90});
    auto lines = voices(COMBO);
    ASSERT_EQ(lines.size(), 8u);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(lines[i].first, 18 + 10 * i);
        EXPECT_TRUE(isOneOf(lines[i].second, ZUZI_ATTACK_VOICES)) << lines[i].second;
    }
    EXPECT_EQ(lines[7].first, 90);
    EXPECT_TRUE(isOneOf(lines[7].second, ZUZI_FINISH_VOICES)) << lines[7].second;

    // Motion 5 at the start, a random blow (6..9) at 25, 35, ... 75, and 4 at 85.
    EXPECT_EQ(motionStarts(5, COMBO), Frames{1});
    EXPECT_EQ(motionStarts(4, COMBO), Frames{85});
    for (int32_t f = 25; f <= 75; f += 10) {
        const StageTick& t = log[log.size() - 120 + (size_t)f - 1];
        ASSERT_EQ(t.frame, f);
        EXPECT_TRUE(t.motionStarted) << "frame " << f;
        EXPECT_GE(t.motion, 6) << "frame " << f;
        EXPECT_LE(t.motion, 9) << "frame " << f;
    }
}

TEST_F(RoutineZuzi, BerserkStartsAtFrame2) {
    const int32_t BERSERK = ACTION_SKILL_FIRST + 2;
    press(BUTTON_SKILL_2);
    ASSERT_EQ(gParty.actionState, BERSERK);
    tick();
    EXPECT_EQ(gParty.invincibility, 30);
    EXPECT_EQ(gParty.berserkTimer, 0);
    tick();
    EXPECT_EQ(gParty.berserkTimer, 600);
    ASSERT_TRUE(finish());
    EXPECT_EQ(endFrame(BERSERK), 40);
    EXPECT_EQ(motionStarts(5, BERSERK), Frames{1});
    EXPECT_EQ(soundFrames(381, BERSERK), Frames{2});
    expectOneLine(1, ZUZI_BERSERK_VOICES, BERSERK);
}

// The packed motion files of both hold every motion their routines and the
// control start: standing, walking, running, the item's 4, the pose's 6 and
// the black belt's combo blows.
TEST_F(RoutineDoda, HerAndTheBlackBeltsMotionFilesHoldEveryMotionTheyStart) {
    expectMotionFile(31, "doda_action", 7);
    expectMotionFile(40, "zuzi", 10);
}

TEST_F(RoutineDoda, TheThrustLeavesAtFrame16AndACriticalFlourishesAt10) {
    for (float chance : {0.0f, 1.0f}) {
        SCOPED_TRACE(chance);
        choose(DODA);
        criticalChance(chance);
        gRun.hitStopTimer = 0;
        pressAttack();
        for (int32_t f = 1; f <= 10; ++f) tick();
        EXPECT_EQ(gRun.hitStopTimer, chance > 0.0f ? 30 : 0);
        ASSERT_TRUE(finish());
        EXPECT_EQ(endFrame(ACTION_ATTACK), 30);
        EXPECT_EQ(motionStarts(3, ACTION_ATTACK), Frames{1});
        EXPECT_EQ(soundFrames(682, ACTION_ATTACK), Frames{16});
        EXPECT_EQ(soundFrames(342, ACTION_ATTACK), chance > 0.0f ? Frames{10} : Frames{});
        if (chance > 0.0f)
            expectOneLine(16, DODA_CRITICAL_VOICES, ACTION_ATTACK);
        else
            expectOneLine(16, DODA_ATTACK_VOICES, ACTION_ATTACK);
    }
}

// From frame 17, once the thrust hit, a skill button or the use button
// replaces the attack by the skill.
TEST_F(RoutineDoda, ASkillTakesOverFromFrame17OnceTheThrustHit) {
    struct Case {
        const char* name;
        bool hit;
        int32_t pressAt;
        uint16_t button;
        int32_t wantState;   // the state after the press
        float wantSp;
    };
    const Case CASES[] = {
        {"a skill button at 16", true, 16, BUTTON_SKILL_2, ACTION_ATTACK, 40.0f},
        {"a skill button at 17", true, 17, BUTTON_SKILL_2, ACTION_SKILL_FIRST + 2, 30.0f},
        {"the use button at 25", true, 25, BUTTON_CANCEL, ACTION_SKILL_FIRST + 1, 32.0f},
        {"a skill button without a hit", false, 20, BUTTON_SKILL_2, ACTION_ATTACK, 40.0f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        choose(DODA, 40);
        gParty.selectedSkill = 1;
        press(BUTTON_CONFIRM);
        if (c.hit) gParty.hitFlags |= 2;
        for (int32_t f = 1; f < c.pressAt; ++f) tick();
        tick(0, c.button);
        EXPECT_EQ(gParty.actionState, c.wantState);
        EXPECT_FLOAT_EQ(gParty.sp, c.wantSp);
    }
}

TEST_F(RoutineDoda, TheChargeDashesThroughBodiesUntilFrame29) {
    const int32_t CHARGE = ACTION_SKILL_FIRST;
    press(BUTTON_SKILL_0);
    ASSERT_EQ(gParty.actionState, CHARGE);
    for (int32_t f = 1; gParty.actionState == CHARGE; ++f) {
        tick();
        EXPECT_EQ(gParty.actionTimer, f <= 30 ? 2 : 0) << "frame " << f;
        EXPECT_EQ(gParty.invincibility >= 1, f <= 30) << "frame " << f;
    }
    EXPECT_EQ(endFrame(CHARGE), 45);
    EXPECT_EQ(motionStarts(3, CHARGE), Frames{1});
    EXPECT_EQ(soundFrames(343, CHARGE), Frames{5});
    EXPECT_EQ(soundFrames(373, CHARGE), Frames{5});
    expectOneLine(1, DODA_SKILL_VOICES, CHARGE);

    gParty.actionState = CHARGE;
    gParty.facing = -0.5f;
    for (int32_t f = 1; f <= 45; ++f) {
        gParty.velocity = Vector3{};
        step(runDoSkill1);
        float want = f >= 6 && f <= 29 ? 0.5f : 0.0f;
        EXPECT_FLOAT_EQ(gParty.velocity.x, want * std::sin(-0.5f)) << "frame " << f;
        EXPECT_FLOAT_EQ(gParty.velocity.z, want * std::cos(-0.5f)) << "frame " << f;
    }
}

TEST_F(RoutineDoda, TheFlurryThrustsEverySecondTickAndStartsOverEveryEight) {
    const int32_t FLURRY = ACTION_SKILL_FIRST + 1;
    press(BUTTON_SKILL_1);
    ASSERT_EQ(gParty.actionState, FLURRY);
    ASSERT_TRUE(finish());
    EXPECT_EQ(endFrame(FLURRY), 70);
    EXPECT_EQ(soundFrames(682, FLURRY), (Frames{3, 11, 19, 27, 35, 43, 51, 59}));
    EXPECT_EQ(motionStarts(5, FLURRY), (Frames{1, 9, 17, 25, 33, 41, 49, 57, 65}));
    expectOneLine(1, DODA_SKILL_VOICES, FLURRY);
}

TEST_F(RoutineDoda, TheSweepHopsAndTurnsOnceAroundFromFrame5) {
    const int32_t SWEEP = ACTION_SKILL_FIRST + 2;
    gParty.facing = 0.25f;
    press(BUTTON_SKILL_2);
    ASSERT_EQ(gParty.actionState, SWEEP);
    tick();
    EXPECT_EQ(gParty.invincibility, 10);
    ASSERT_TRUE(finish());
    EXPECT_EQ(endFrame(SWEEP), 35);
    EXPECT_NEAR(gParty.facing, 0.25f + 15.0f * SPIN_STEP, 1e-4f) << "one full turn, 2 pi / 15 a tick";
    EXPECT_EQ(soundFrames(343, SWEEP), Frames{5});
    EXPECT_EQ(soundFrames(373, SWEEP), Frames{5});
    EXPECT_EQ(motionStarts(3, SWEEP), Frames{1});

    gParty.actionState = SWEEP;
    for (int32_t f = 1; f <= 5; ++f) {
        gParty.velocity = Vector3{};
        step(runDoSkill3);
    }
    EXPECT_FLOAT_EQ(gParty.velocity.y, 0.3f) << "the hop";
}

TEST_F(RoutineDoda, TheStandHoldsHerStillAndRingsAtFrame4) {
    const int32_t STAND = ACTION_SKILL_FIRST + 3;
    press(BUTTON_SKILL_3);
    ASSERT_EQ(gParty.actionState, STAND);
    while (gParty.actionState == STAND) {
        gParty.velocity.x = 0.2f;   // a push she does not give way to
        tick();
        EXPECT_EQ(gParty.velocity.x, 0.0f);
    }
    EXPECT_EQ(endFrame(STAND), 30);
    EXPECT_EQ(soundFrames(689, STAND), Frames{4});
    EXPECT_EQ(motionStarts(3, STAND), Frames{1});
    EXPECT_EQ(voices(STAND).size(), 1u);
}
