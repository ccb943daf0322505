// The assassin's and the golem's attack and skill routines, driven by the
// dungeon control: Dark Soul and the quicker strike it gives, the cancel
// window it takes away, the rush and the shadow; the golem's arm parts with
// their shots, costs, repeats and lines, the random arm's traps, the seeker
// arm's turn to the nearest enemy, and her skill.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "adventurers/action_routines.h"
#include "engine/device.h"
#include "engine/motion_files.h"
#include "engine/screen_mapping.h"
#include "engine/sprites.h"
#include "field/field_state.h"
#include "tests/adventurers/routine_stage.h"

namespace {

class RoutineDedar : public RoutineStage {
protected:
    void SetUp() override {
        RoutineStage::SetUp();
        choose(DEDAR);
    }
    static constexpr int32_t RUSH = ACTION_SKILL_FIRST;
    static constexpr int32_t SHADOW = ACTION_SKILL_FIRST + 1;
    static constexpr int32_t DARK_SOUL = ACTION_SKILL_FIRST + 2;
    // Dark Soul through its skill button (her second slot), run to its end.
    void darkSoul() {
        press(BUTTON_SKILL_1);
        ASSERT_EQ(gParty.actionState, DARK_SOUL);
        ASSERT_TRUE(finish());
    }
};

// One arm part: the kind of its shot and the objects one shot makes, the
// sound of its shot, its gauge cost, the spread step it adds to holdCharge
// and the frame its attack ends at.
struct Arm {
    int32_t item, kind, objects, sound, cost, spread, end;
};
const Arm ARMS[] = {
    {701, 113, 1, 684, 10, 0, 40}, {702, 117, 1, 684, 10, 0, 40}, {703, 119, 1, 384, 5, 0, 40},
    {704, 118, 8, 677, 5, 4, 40},  {705, 120, 8, 695, 3, 1, 40},  {706, 115, 4, 682, 2, 1, 40},
    {707, 114, 1, 697, 5, 0, 40},  {708, 126, 1, 682, 1, 1, 40},  {709, 116, 1, 385, 10, 0, 60},
    {710, 123, 1, 385, 10, 0, 40}, {711, 121, 1, 385, 5, 0, 60},  {712, 125, 1, 684, 10, 0, 40},
    {713, 122, 8, 695, 3, 1, 40},  {715, 124, 5, 385, 5, 4, 60},
};
const Arm* armOfKind(int32_t kind) {
    for (const Arm& a : ARMS)
        if (a.kind == kind) return &a;
    return nullptr;
}

class RoutineZoze : public RoutineStage {
protected:
    void SetUp() override {
        RoutineStage::SetUp();
        choose(ZOZE);
    }
    // n attacks started from the control, each run to its end, the gauge
    // refilling between them as it does.
    void attacks(int32_t n) {
        int32_t done = 0;
        for (int32_t i = 0; i < 20000 && done < n; ++i) {
            press(BUTTON_CONFIRM);
            if (gParty.actionState != ACTION_ATTACK) continue;
            ASSERT_TRUE(finish());
            ++done;
        }
        ASSERT_EQ(done, n);
    }
    // The ticks between the shots of an attack: the log's indexes with the sound.
    std::vector<size_t> shotTicks(int32_t sound) const {
        std::vector<size_t> at;
        for (size_t i = 0; i < log.size(); ++i)
            if (std::count(log[i].sounds.begin(), log[i].sounds.end(), sound)) at.push_back(i);
        return at;
    }
};

}  // namespace

// Dark Soul starts at frame 2 of its skill; under it the strike leaves at
// frame 4 (kind 111) and the attack ends at 15.
TEST_F(RoutineDedar, UnderDarkSoulTheStrikeLeavesAtFrame4AndEndsAt15) {
    press(BUTTON_SKILL_1);
    ASSERT_EQ(gParty.actionState, DARK_SOUL);
    tick();
    EXPECT_EQ(gParty.invincibility, 30);
    tick();
    EXPECT_EQ(gParty.darkSoulTimer, 480);
    EXPECT_EQ(gCameraShake.framesLeft, 32);
    ASSERT_TRUE(finish());
    EXPECT_EQ(endFrame(DARK_SOUL), 40);
    EXPECT_EQ(motionStarts(5, DARK_SOUL), Frames{1});
    EXPECT_EQ(soundFrames(694, DARK_SOUL), Frames{2});
    expectOneLine(2, DEDAR_DARK_SOUL_VOICES, DARK_SOUL);

    pressAttack();
    ASSERT_TRUE(finish());
    EXPECT_EQ(soundFrames(343, ACTION_ATTACK), Frames{4});
    EXPECT_EQ(endFrame(ACTION_ATTACK), 15);
}

// The strike's kind: 109, or 110 when critical, at frame 8; under Dark Soul
// two higher at frame 4. Each strike is three boxes.
TEST_F(RoutineDedar, UnderDarkSoulTheStrikesKindIsTwoHigher) {
    const struct {
        bool darkSoul;
        float chance;
        int32_t kind, frame;
    } CASES[] = {{false, 0.0f, 109, 8}, {false, 1.0f, 110, 8}, {true, 0.0f, 111, 4}, {true, 1.0f, 112, 4}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.kind);
        choose(DEDAR);
        if (c.darkSoul) darkSoul();
        criticalChance(c.chance);
        pressAttack();
        ASSERT_TRUE(finish());
        EXPECT_EQ(attackFrames(c.kind, ACTION_ATTACK), Frames(3, c.frame));
        EXPECT_EQ(objectsMade(ACTION_ATTACK), 3u) << "no other kind";
    }
}

// A Dark Soul that would run out in the middle of a strike is held at 2
// until the strike is over, and runs out two ticks later.
TEST_F(RoutineDedar, ADarkSoulTimerAt1DuringTheStrikeIsRaisedTo2) {
    darkSoul();
    while (gParty.darkSoulTimer > 4) tick();
    pressAttack();
    EXPECT_EQ(gParty.darkSoulTimer, 3);
    while (gParty.actionState == ACTION_ATTACK) {
        tick();
        EXPECT_GE(gParty.darkSoulTimer, 2) << "frame " << log.back().frame;
    }
    EXPECT_EQ(soundFrames(343, ACTION_ATTACK), Frames{4});
    EXPECT_EQ(endFrame(ACTION_ATTACK), 15);
    tick();
    EXPECT_EQ(gParty.darkSoulTimer, 1);
    tick();
    EXPECT_EQ(gParty.darkSoulTimer, 0);
}

TEST_F(RoutineDedar, WithoutDarkSoulTheStrikeLeavesAtFrame8AndEndsAt30) {
    for (float chance : {0.0f, 1.0f}) {
        SCOPED_TRACE(chance);
        choose(DEDAR);
        criticalChance(chance);
        gRun.hitStopTimer = 0;
        pressAttack();
        ASSERT_TRUE(finish());
        EXPECT_EQ(endFrame(ACTION_ATTACK), 30);
        EXPECT_EQ(motionStarts(3, ACTION_ATTACK), Frames{1});
        EXPECT_EQ(soundFrames(343, ACTION_ATTACK), Frames{8});
        if (chance > 0.0f) {
            expectOneLine(8, DEDAR_CRITICAL_VOICES, ACTION_ATTACK);
            EXPECT_EQ(soundFrames(342, ACTION_ATTACK), Frames{8});
            EXPECT_EQ(gRun.hitStopTimer, 30);
        } else {
            expectOneLine(1, DEDAR_ATTACK_VOICES, ACTION_ATTACK);
            EXPECT_TRUE(soundFrames(342, ACTION_ATTACK).empty());
        }
    }
}

// Once the strike hit, the use button starts the selected skill from frame
// 5; under Dark Soul the strike has no such window.
TEST_F(RoutineDedar, TheUseButtonTakesOverFromFrame5OnlyWithoutDarkSoul) {
    struct Case {
        const char* name;
        bool darkSoul;
        int32_t pressAt;
        int32_t wantState;
        float wantSp;
    };
    const Case CASES[] = {
        {"at frame 4", false, 4, ACTION_ATTACK, 40.0f},
        {"at frame 5", false, 5, RUSH, 30.0f},
        {"under Dark Soul", true, 6, ACTION_ATTACK, 20.0f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        choose(DEDAR, 40);
        if (c.darkSoul) darkSoul();
        gParty.selectedSkill = 0;
        pressAttack();
        gParty.hitFlags |= 2;   // the strike landed
        for (int32_t f = 1; f < c.pressAt; ++f) tick();
        tick(0, BUTTON_CANCEL);
        EXPECT_EQ(gParty.actionState, c.wantState);
        EXPECT_FLOAT_EQ(gParty.sp, c.wantSp);
    }
}

TEST_F(RoutineDedar, TheRushGathersThenRunsFromFrame30) {
    press(BUTTON_SKILL_0);
    ASSERT_EQ(gParty.actionState, RUSH);
    for (int32_t f = 1; gParty.actionState == RUSH; ++f) {
        tick();
        EXPECT_EQ(gParty.actionTimer, 2) << "frame " << f;
        EXPECT_GE(gParty.invincibility, 1) << "frame " << f;
    }
    EXPECT_EQ(endFrame(RUSH), 65);
    EXPECT_EQ(motionStarts(4, RUSH), Frames{1});
    EXPECT_EQ(motionStarts(3, RUSH), Frames{30});
    EXPECT_EQ(soundFrames(378, RUSH), Frames{1});
    EXPECT_EQ(soundFrames(675, RUSH), Frames{20});
    expectOneLine(1, DEDAR_RUSH_VOICES, RUSH);

    gParty.actionState = RUSH;
    gParty.facing = 2.5f;
    for (int32_t f = 1; f <= 65; ++f) {
        gParty.velocity = Vector3{0.3f, 0.0f, 0.3f};
        gParty.afterimageTimer = 0;
        step(runDeSkill1);
        bool running = f >= 30 && f <= 39;
        float wantX = running ? 0.8f * std::sin(2.5f) : (f == 1 ? 0.0f : 0.3f);
        float wantZ = running ? 0.8f * std::cos(2.5f) : (f == 1 ? 0.0f : 0.3f);
        EXPECT_FLOAT_EQ(gParty.velocity.x, wantX) << "frame " << f;
        EXPECT_FLOAT_EQ(gParty.velocity.z, wantZ) << "frame " << f;
        EXPECT_EQ(gParty.afterimageTimer, running ? 20 : 0) << "frame " << f;
    }
}

TEST_F(RoutineDedar, TheShadowFallsAtOnce) {
    choose(DEDAR, 40);
    press(BUTTON_SKILL_2);
    ASSERT_EQ(gParty.actionState, SHADOW);
    EXPECT_FLOAT_EQ(gParty.sp, 10.0f);
    tick();
    EXPECT_EQ(gParty.invincibility, 30);
    ASSERT_TRUE(finish());
    EXPECT_EQ(endFrame(SHADOW), 80);
    EXPECT_EQ(motionStarts(5, SHADOW), Frames{1});
    EXPECT_EQ(soundFrames(698, SHADOW), Frames{1});
    auto lines = voices(SHADOW);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 1);
    EXPECT_EQ(lines[0].second, DEDAR_SHADOW_VOICES[0]);
}

// The packed motion files of both hold every motion their routines and the
// control start: standing, walking, running, 3 to 5, and the pose's 6.
TEST_F(RoutineZoze, HerAndTheAssassinsMotionFilesHoldEveryMotionTheyStart) {
    expectMotionFile(41, "dedar_act", 7);
    expectMotionFile(42, "zoze_act", 7);
}

// Three lines in every 24 attacks for an arm with a line; none for the
// arms without one.
TEST_F(RoutineZoze, AnArmsLinePlaysThreeTimesIn24AttacksAndTheMeteorArmsNever) {
    struct Case {
        int32_t item;
        const char* line;
        size_t times;
    };
    const Case CASES[] = {
        {701, ZOZE_ATTACK_VOICES[0], 3},
        {704, ZOZE_ATTACK_VOICES[1], 3},
        {709, ZOZE_ATTACK_VOICES[2], 3},
        {710, nullptr, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.item);
        choose(ZOZE);
        resetVoiceBags();
        wear(c.item);
        attacks(24);
        auto lines = voices(ACTION_ATTACK);
        ASSERT_EQ(lines.size(), c.times);
        for (const auto& [frame, line] : lines) {
            EXPECT_EQ(frame, 1);
            EXPECT_EQ(line, c.line);
        }
    }
}

TEST_F(RoutineZoze, EachArmFiresAtFrame10WithItsCostSoundAndSpread) {
    for (const Arm& a : ARMS) {
        SCOPED_TRACE(a.item);
        choose(ZOZE);
        wear(a.item);
        fillGauge();
        pressAttack();
        ASSERT_TRUE(finish());
        EXPECT_EQ(gParty.shotKind, a.kind);
        EXPECT_EQ(attackFrames(a.kind, ACTION_ATTACK), Frames(a.objects, 10));
        EXPECT_EQ(objectsMade(ACTION_ATTACK), (size_t)a.objects) << "no other kind";
        EXPECT_EQ(soundFrames(a.sound, ACTION_ATTACK), Frames{10});
        EXPECT_EQ(gParty.chargeGauge, 100 - a.cost);
        EXPECT_EQ(gParty.holdCharge, a.spread);
        EXPECT_EQ(endFrame(ACTION_ATTACK), a.end);
        EXPECT_EQ(motionStarts(3, ACTION_ATTACK), Frames{1});
    }
}

// Her velocity fades by 0.8 a tick through the attack; the spring arm's
// shot pushes her back along her sprite's facing.
TEST_F(RoutineZoze, TheSpringArmKicksHerBack) {
    wear(701);
    fillGauge();
    press(BUTTON_CONFIRM);
    gParty.motions[0].direction = 2;   // facing a quarter turn round
    for (int32_t f = 1; f <= 10; ++f) {
        gParty.velocity = Vector3{0.5f, 0.0f, -0.5f};
        step(runZoAttack);
        if (f < 10) {
            EXPECT_FLOAT_EQ(gParty.velocity.x, 0.4f);
            EXPECT_FLOAT_EQ(gParty.velocity.z, -0.4f);
        }
    }
    EXPECT_FLOAT_EQ(gParty.velocity.x, -0.2f * std::sin(3.14159265f / 2.0f) * 0.8f);
    EXPECT_NEAR(gParty.velocity.z, 0.0f, 1e-7f);
}

// Held, the fan arms fire again every few ticks while the gauge lasts; the
// last shot may overdraw it, which stops at 0.
TEST_F(RoutineZoze, HeldShotsRepeatWhileTheGaugeLasts) {
    struct Case {
        int32_t item;
        size_t shots;
        size_t gap;   // ticks from one shot to the next
    };
    const Case CASES[] = {{706, 50, 5}, {708, 100, 5}, {705, 34, 8}, {713, 34, 8}, {704, 20, 10}, {701, 1, 0}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.item);
        const Arm* arm = nullptr;
        for (const Arm& a : ARMS)
            if (a.item == c.item) arm = &a;
        choose(ZOZE);
        wear(c.item);
        fillGauge();
        log.clear();
        press(BUTTON_CONFIRM);
        ASSERT_TRUE(finish(BUTTON_CONFIRM));
        std::vector<size_t> at = shotTicks(arm->sound);
        ASSERT_EQ(at.size(), c.shots);
        for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], c.gap) << "shot " << i;
        for (size_t i : at) EXPECT_EQ(log[i].frame, 10);
        EXPECT_EQ(attackFrames(arm->kind, ACTION_ATTACK), Frames(c.shots * arm->objects, 10)) << "once a shot";
        EXPECT_EQ(gParty.chargeGauge, c.shots == 1 ? 100 - arm->cost : 0);
        EXPECT_EQ(gParty.holdCharge, (int32_t)c.shots * arm->spread);
        EXPECT_EQ(endFrame(ACTION_ATTACK), 40);
    }
}

// The beam arm fires once; held, it hums at frame 30 and goes back to 20,
// five points of gauge each time, until the gauge is spent.
TEST_F(RoutineZoze, TheBeamArmHumsEveryTenTicksWhileHeld) {
    wear(707);
    fillGauge();
    log.clear();
    press(BUTTON_CONFIRM);
    ASSERT_TRUE(finish(BUTTON_CONFIRM));
    EXPECT_EQ(soundFrames(697, ACTION_ATTACK), Frames{10});
    EXPECT_EQ(attackFrames(114, ACTION_ATTACK), Frames{10}) << "the beam burns on";
    EXPECT_EQ(soundFrames(700, ACTION_ATTACK), Frames(19, 30));
    std::vector<size_t> at = shotTicks(700);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 10u);
    EXPECT_EQ(gParty.chargeGauge, 0);
    EXPECT_EQ(endFrame(ACTION_ATTACK), 40);
}

// The random arm fires the shot the control drew, with that shot's cost and
// sound; on a roll of 0 or 1 (of randomInt & 15) it springs a trap ahead of
// her instead (arrows or stones) and fires nothing of its own.
TEST_F(RoutineZoze, TheRandomArmSpringsATrapOnRollsOf0And1) {
    wear(714);
    fillGauge();
    ASSERT_NE(gParty.randomShot, -1) << "the control drew her shot";
    const Arm* drawn = armOfKind(gParty.randomShot);
    ASSERT_NE(drawn, nullptr) << gParty.randomShot;
    for (int32_t roll : {0, 1, 7}) {
        SCOPED_TRACE(roll);
        uint32_t seed = 1;
        for (;; ++seed) {
            seedRandom(seed);
            if ((randomInt() & 15) == roll) break;
        }
        log.clear();
        gParty.chargeGauge = 100;
        gParty.actionState = ACTION_ATTACK;
        gParty.actionFrame = 0;
        seedRandom(seed);
        while (gParty.actionState == ACTION_ATTACK) step(runZoAttack);
        bool trap = roll <= 1;
        EXPECT_EQ(gParty.shotKind, trap ? 0 : drawn->kind);
        EXPECT_EQ(gParty.chargeGauge, trap ? 100 : 100 - drawn->cost);
        EXPECT_EQ(soundFrames(drawn->sound, ACTION_ATTACK), trap ? Frames{} : Frames{10});
        EXPECT_EQ(attackFrames(drawn->kind, ACTION_ATTACK), trap ? Frames{} : Frames(drawn->objects, 10));
        // The trap's own objects: three arrows (kind 1) or ten stones (kind 3).
        EXPECT_EQ(objectsMade(ACTION_ATTACK), trap ? (roll == 0 ? 3u : 10u) : (size_t)drawn->objects);
        EXPECT_TRUE(voices(ACTION_ATTACK).empty());
    }
}

// After its shot the seeker arm turns her to the nearest enemy that is
// awake, free to be hit, in the camera's view and not on her very spot.
TEST_F(RoutineZoze, TheSeekerArmTurnsHerToTheNearestEnemyInView) {
    wear(713);
    fillGauge();
    gCamera.view = matrixLookAtRH({0.0f, 0.5f, 3.0f}, {0.0f, 0.5f, -10.0f}, {0.0f, 1.0f, 0.0f});
    gCamera.projection = matrixPerspectiveFovRH(3.14159265f / 4.0f, 4.0f / 3.0f, 1.0f, 2000.0f);
    cacheViewProjection();
    const Vector3 L = gParty.positions[0];
    auto enemyAt = [&](Vector3 offset) -> Enemy& {
        Enemy* e = spawnEnemy(L.x + offset.x, L.y, L.z + offset.z, 0);
        EXPECT_NE(e, nullptr);
        e->centre = vec3Add(L, offset);
        e->dormancy = ENEMY_AWAKE;
        e->busy = 0;
        return *e;
    };
    enemyAt({0.0f, 1.0f, 4.0f});                           // behind the camera
    enemyAt({1.0f, 1.0f, -2.0f}).dormancy = ENEMY_ASLEEP_UNTIL_NEAR;
    enemyAt({-1.0f, 1.0f, -3.0f}).busy = 1;
    enemyAt({0.0f, 0.0f, 0.0f});                           // on her spot
    Enemy& nearest = enemyAt({3.0f, 1.0f, -6.0f});
    Enemy& farther = enemyAt({-2.0f, 1.0f, -9.0f});

    auto shoot = [&]() {
        gParty.chargeGauge = 100;
        gParty.actionState = ACTION_ATTACK;
        gParty.actionFrame = 0;
        gParty.facing = 0.3f;
        for (int32_t f = 1; f <= 10; ++f) step(runZoAttack);
        return gParty.facing;
    };
    EXPECT_FLOAT_EQ(shoot(), std::atan2(3.0f, -6.0f));
    nearest.state = ENEMY_FREE;
    farther.state = ENEMY_FREE;
    EXPECT_FLOAT_EQ(shoot(), 0.3f) << "nobody to turn to";
}

// Without an arm part her last shot stays; a party that never fired one
// fires nothing and pays nothing.
TEST_F(RoutineZoze, WithoutAnArmTheLastShotStays) {
    wear(706);
    fillGauge();
    press(BUTTON_CONFIRM);
    ASSERT_TRUE(finish());
    wear(-1);
    log.clear();
    press(BUTTON_CONFIRM);
    ASSERT_TRUE(finish());
    EXPECT_EQ(soundFrames(682, ACTION_ATTACK), Frames{10});
    EXPECT_EQ(gParty.chargeGauge, 96);

    choose(ZOZE);
    fillGauge();
    log.clear();
    press(BUTTON_CONFIRM);
    ASSERT_EQ(gParty.actionState, ACTION_ATTACK);
    ASSERT_TRUE(finish());
    EXPECT_EQ(gParty.chargeGauge, 100);
    for (const StageTick& t : log) EXPECT_TRUE(t.sounds.empty()) << "frame " << t.frame;
    EXPECT_EQ(endFrame(ACTION_ATTACK), 40);
}

// Her attack rolls no critical; should one be set, the shot at frame 10 is
// the strong one: no gauge paid, the flourish and a strong line.
TEST_F(RoutineZoze, ACriticalShotPaysNoGaugeAndSaysAStrongLine) {
    wear(701);
    fillGauge();
    criticalChance(1.0f);
    press(BUTTON_CONFIRM);
    step(runZoAttack);
    EXPECT_EQ(gParty.critical, 0) << "no roll";
    gParty.critical = 1;
    gRun.hitStopTimer = 0;
    for (int32_t f = 2; f <= 10; ++f) step(runZoAttack);
    EXPECT_EQ(gParty.chargeGauge, 100);
    EXPECT_EQ(gRun.hitStopTimer, 30);
    EXPECT_EQ(soundFrames(342, ACTION_ATTACK), Frames{10});
    EXPECT_TRUE(soundFrames(684, ACTION_ATTACK).empty());
    EXPECT_EQ(attackFrames(84, ACTION_ATTACK), Frames{10}) << "the strong shot in place of the arm's";
    EXPECT_TRUE(attackFrames(113, ACTION_ATTACK).empty());
    auto lines = voices(ACTION_ATTACK);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().first, 10);
    EXPECT_TRUE(isOneOf(lines.back().second, ZOZE_STRONG_VOICES)) << lines.back().second;
}

TEST_F(RoutineZoze, HerSkillCountsItsStepsAndRecoilsFromFrame280) {
    const int32_t SKILL = ACTION_SKILL_FIRST;
    press(BUTTON_SKILL_0);
    ASSERT_EQ(gParty.actionState, SKILL);
    EXPECT_FLOAT_EQ(gParty.sp, 0.0f) << "she pays her whole SP";
    tick();
    EXPECT_EQ(gParty.invincibility, 30);
    EXPECT_EQ(gParty.berserkTimer, 360);
    EXPECT_EQ(gParty.actionTimer, 2);
    for (int32_t f = 2; gParty.actionState == SKILL; ++f) {
        tick();
        int32_t steps = f >= 69 ? (f - 69) / 20 + 1 : 0;
        if (f < 360) {
            EXPECT_EQ(gParty.skillStep, steps) << "frame " << f;
        }
    }
    EXPECT_EQ(endFrame(SKILL), 360);
    EXPECT_EQ(gParty.skillStep, 0);
    EXPECT_EQ(gParty.actionTimer, 0);
    EXPECT_EQ(motionStarts(4, SKILL), Frames{1});
    auto lines = voices(SKILL);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(1, std::string(ZOZE_SKILL_VOICES[0])));
    EXPECT_EQ(lines[1], std::make_pair(240, std::string(ZOZE_SKILL_VOICES[1])));

    gParty.actionState = SKILL;
    gParty.actionFrame = 270;
    gParty.facing = -1.0f;
    for (int32_t f = 271; f <= 300; ++f) {
        gParty.velocity = Vector3{};
        gParty.afterimageTimer = 0;
        step(runZoSkill1);
        bool recoil = f >= 280 && f <= 299;
        EXPECT_FLOAT_EQ(gParty.velocity.x, recoil ? -0.9f * std::sin(-1.0f) : 0.0f) << "frame " << f;
        EXPECT_FLOAT_EQ(gParty.velocity.z, recoil ? -0.9f * std::cos(-1.0f) : 0.0f) << "frame " << f;
        EXPECT_EQ(gParty.afterimageTimer, recoil ? 20 : 0) << "frame " << f;
    }
}
