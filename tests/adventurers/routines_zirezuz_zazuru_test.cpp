// The magician's and the archer's action routines, started from the pad
// through the player's control: the charged bolt and the drawn bow, the
// spells, the held barrage paid round by round, the warp and its rise and
// fall, the trick shots and the binding, the bolts and arrows they leave;
// the warp's choice of a room; and their motion files hold every motion
// they set.
#include <gtest/gtest.h>

#include <cmath>

#include "adventurers/action_routines.h"
#include "adventurers/zazuru_actions.h"
#include "engine/math.h"
#include "engine/sprites.h"
#include "field/field_state.h"
#include "tests/adventurers/collision_room.h"
#include "tests/adventurers/routine_stage.h"

namespace {


using RoutineZirezuz = RoutineActionStage;
using RoutineZazuru = RoutineActionStage;

}  // namespace

// ---- Zirezuz

// The release decides the bolt: below 45 charge ticks the short one (its
// line at 4, its sound and shot at 12, cancel from 13), from 45 the charged
// one (its line at once, the shot at 20, no cancel), both ending at 35.
TEST_F(RoutineZirezuz, AReleaseAtFortyFourCastsTheShortBoltAndAtFortyFiveTheCharged) {
    for (int32_t charge : {44, 45}) {
        SCOPED_TRACE(charge);
        choose(ZIREZUZ);
        pressAttack();
        for (int32_t i = 0; i < charge; ++i) {
            const StageTick& t = tick(BUTTON_CONFIRM | BUTTON_LEFT);
            ASSERT_EQ(t.frameAfter, 0) << "the frame waits while she charges";
            EXPECT_EQ(gParty.motions[0].motion, 4);
        }
        EXPECT_EQ(gParty.holdCharge, charge);
        EXPECT_FLOAT_EQ(gParty.facing, PI / 2.0f) << "the pad turns her while charging";
        EXPECT_EQ(soundFrames(371).size(), 1u) << "at 10 charge ticks";
        EXPECT_EQ(soundFrames(353).size(), charge == 45 ? 1u : 0u) << "full at 45";
        log.clear();
        tick();
        EXPECT_EQ(gParty.motions[0].motion, 3);
        if (charge == 44) {
            EXPECT_EQ(gParty.holdCharge, 0);
            EXPECT_EQ(gParty.attackWord, 0);
        } else {
            EXPECT_EQ(gParty.holdCharge, 45);
            EXPECT_EQ(gParty.attackWord, 1);
        }
        ASSERT_TRUE(finish());
        EXPECT_EQ(log.back().frame, 35);
        EXPECT_EQ(gParty.holdCharge, 0);
        EXPECT_EQ(gParty.attackWord, charge == 44 ? 1 : 0);
        if (charge == 44) {
            expectOneLine(4, ZIREZUZ_ATTACK_VOICES);
            EXPECT_EQ(soundFrames(343), Frames{12});
            EXPECT_EQ(attackFrames(4), Frames{12});
            EXPECT_TRUE(attackFrames(82).empty());
        } else {
            expectOneLine(1, ZIREZUZ_CHARGED_VOICES);
            EXPECT_TRUE(soundFrames(343).empty());
            EXPECT_EQ(attackFrames(82), Frames{20});
            EXPECT_TRUE(attackFrames(4).empty());
        }
    }
}

TEST_F(RoutineZirezuz, ACriticalBoltFlashesWithItsLineAndInWaterSplashes) {
    for (int32_t charge : {0, 60}) {
        SCOPED_TRACE(charge);
        choose(ZIREZUZ);
        gCharaTable[ZIREZUZ].criticalChance = 1.0f;
        gParty.ground[0].floorFlag = 1;   // water under her
        pressAttack();
        for (int32_t i = 0; i < charge; ++i) tick(BUTTON_CONFIRM);
        log.clear();
        ASSERT_TRUE(finish());
        int32_t at = charge ? 1 : 4;
        EXPECT_EQ(soundFrames(342), Frames{at});
        EXPECT_EQ(soundFrames(322), Frames{1}) << "the splash";
        if (charge)
            expectOneLine(at, ZIREZUZ_CHARGED_CRITICAL_VOICES);
        else
            expectOneLine(at, ZIREZUZ_CRITICAL_VOICES);
    }
}

// Skills 1, 2 and 4: a line, the casting circle and the raised staff at 1,
// safe from harm for the first 30 frames, the staff lowered from 16 (10 for
// the beam), over at 60.
TEST_F(RoutineZirezuz, TheSpellsCastTheirCircleAndEndAtSixty) {
    const struct {
        int32_t slot, lowered;
        int32_t sound, soundFrame;
    } SPELLS[] = {{0, 16, 365, 24}, {1, 10, 693, 26}, {3, 16, -1, 0}};
    for (const auto& s : SPELLS) {
        SCOPED_TRACE(s.slot);
        choose(ZIREZUZ);
        pressSkill(s.slot);
        for (int32_t f = 1; f <= 59; ++f) {
            gParty.invincibility = 0;
            tick();
            EXPECT_EQ(gParty.invincibility, f <= 30 ? 1 : 0) << f;
            EXPECT_EQ(gParty.motions[0].motion, f < s.lowered ? 4 : 3) << f;
        }
        EXPECT_EQ(tick().stateAfter, ACTION_FREE);
        EXPECT_EQ(soundFrames(381), Frames{1}) << "the circle";
        if (s.sound > 0) {
            EXPECT_EQ(soundFrames(s.sound), Frames{s.soundFrame});
        }
        expectOneLine(1, ZIREZUZ_SKILL_VOICES);
    }
}

TEST_F(RoutineZirezuz, TheBlastShakesTheCameraAtTwentyFour) {
    choose(ZIREZUZ);
    pressSkill(0);
    for (int32_t f = 1; f <= 23; ++f) tick();
    EXPECT_EQ(gCameraShake.framesLeft, 0);
    tick();
    EXPECT_EQ(gCameraShake.framesLeft, 32);
    EXPECT_EQ(gCameraShake.amplitudeX, 4);
    EXPECT_EQ(gCameraShake.cameraAmplitude, 1.0f);
    EXPECT_EQ(soundFrames(373), Frames{24});
}

// A new orbit ends the last one's objects as it is cast, and only those.
TEST_F(RoutineZirezuz, TheOrbitSpellEndsTheLastOrbit) {
    choose(ZIREZUZ);
    AttackObject* orbit = allocAttackObject();
    ASSERT_NE(orbit, nullptr);
    orbit->kind = 106;
    AttackObject* other = allocAttackObject();
    ASSERT_NE(other, nullptr);
    other->kind = 98;
    pressSkill(3);
    EXPECT_EQ(orbit->kind, 106);
    tick();
    EXPECT_EQ(orbit->kind, 0);
    EXPECT_EQ(other->kind, 98);
}

// Cast again, the orbit's eight objects of the last cast end at frame 1 and
// eight new ones leave at 32.
TEST_F(RoutineZirezuz, ASecondOrbitFreesTheFirstsEightObjectsAtFrameOne) {
    choose(ZIREZUZ);
    pressSkill(3);
    ASSERT_TRUE(finish());
    EXPECT_EQ(attackFrames(106), Frames(8, 32));
    pressSkill(3);
    ASSERT_TRUE(finish());
    EXPECT_EQ(freedFrames(106), Frames(8, 1));
    EXPECT_EQ(attackFrames(106), Frames(8, 32));
}

// The barrage fires on even frames 16..54 with a sound every second shot;
// held from 54 it goes back to 15 for 3 SP a round, and ends at 58 when
// the SP do not reach.
TEST_F(RoutineZirezuz, TheHeldBarrageGoesOnWhilePaidForAndEndsAtFiftyEight) {
    const Frames SOUNDS = framesFrom(16, 52, 4);
    for (int32_t left : {2, 3}) {
        SCOPED_TRACE(left);
        choose(ZIREZUZ);
        gParty.sp = (float)(SKILL_SP_COSTS[ZIREZUZ][2] + left);
        gParty.velocity = Vector3{0.3f, 0.0f, 0.3f};
        pressSkill(2);
        EXPECT_EQ(gParty.sp, (float)left);
        for (int32_t f = 1; f <= 53; ++f) tick(BUTTON_SKILL_2);
        EXPECT_GE(gParty.invincibility, 45);
        EXPECT_EQ(gParty.velocity.x, 0.0f);
        const StageTick& t = tick(BUTTON_SKILL_2);
        if (left == 2) {
            EXPECT_EQ(t.frame, 54);
            ASSERT_TRUE(finish(BUTTON_SKILL_2));
            EXPECT_EQ(log.size(), 58u);
            EXPECT_EQ(log.back().frame, 58);
            EXPECT_EQ(gParty.sp, 2.0f);
            EXPECT_EQ(soundFrames(682), SOUNDS);
        } else {
            EXPECT_EQ(t.frameAfter, 15) << "paid: back to 15";
            EXPECT_EQ(gParty.sp, 0.0f);
            // The use button holds it on just as well, until the SP run out.
            ASSERT_TRUE(finish(BUTTON_CANCEL));
            EXPECT_EQ(log.back().frame, 58);
            EXPECT_EQ(log.size(), 54u + (58u - 15u));
            Frames twice = SOUNDS;
            twice.insert(twice.end(), SOUNDS.begin(), SOUNDS.end());
            EXPECT_EQ(soundFrames(682), twice);
        }
        expectOneLine(1, ZIREZUZ_SKILL_VOICES);
    }
}

TEST_F(RoutineZirezuz, TheBarrageTurnsWithThePadFromFrameFive) {
    choose(ZIREZUZ);
    pressSkill(2);
    for (int32_t f = 1; f <= 4; ++f) tick(BUTTON_LEFT);
    EXPECT_EQ(gParty.facing, 0.0f);
    tick(BUTTON_LEFT);
    EXPECT_FLOAT_EQ(gParty.facing, PI / 2.0f);
}

// The warp: she rises from 10, the screen fades out from 30 and in from 60,
// the party moves at 55 and comes down from 5.5 over 60..109.
TEST_F(RoutineZirezuz, TheWarpRisesFadesMovesAndComesDown) {
    choose(ZIREZUZ);
    gFloorGrid.roomsX = 2;
    gFloorGrid.roomsY = 1;
    gFloorGrid.mapGrid[0][0].blockId = 0;
    gFloorGrid.mapGrid[0][1].blockId = 0;   // the only other room, 40 away
    pressSkill(4);
    for (int32_t f = 1; f <= 110; ++f) {
        gParty.invincibility = 0;
        gFieldCamera.cameraReset = 0;
        const StageTick& t = tick();
        EXPECT_EQ(t.frame, f);
        EXPECT_EQ(gParty.invincibility, 60) << f;
        if (f >= 10 && f <= 59) {
            EXPECT_FLOAT_EQ(gParty.positions[0].y, (float)(f - 10) * 0.1f) << f;
        }
        // Moved at 55, to the other room.
        EXPECT_TRUE(f < 55 ? gParty.positions[0].x == 0.0f : gParty.positions[0].x <= -35.0f) << f;
        int32_t fade = f < 30 ? 0 : (f < 60 ? f - 29 : 89 - f);
        EXPECT_EQ(gWorldDraw.skillCountdown, fade < 0 ? 0 : fade) << f;
        EXPECT_EQ(gFieldCamera.cameraReset, f >= 60 && f <= 109 ? 1 : 0) << f;
        for (const Vector3& p : gParty.positions) {
            if (f >= 60 && f <= 109) {
                EXPECT_FLOAT_EQ(p.y, 5.5f - (float)(f - 60) * 0.1f) << f;
            }
        }
        EXPECT_EQ(gParty.motions[0].motion, f < 16 ? 4 : 3) << f;
    }
    EXPECT_EQ(gParty.actionState, ACTION_FREE);
    EXPECT_EQ(soundFrames(381), Frames{1});
    EXPECT_EQ(soundFrames(709), Frames{20});
    ASSERT_EQ(voices().size(), 1u);
    EXPECT_EQ(voices()[0].second, ZIREZUZ_WARP_VOICE);
    EXPECT_EQ(voiceFrames(), Frames{1});
}

TEST_F(RoutineZirezuz, HerMotionFileHoldsEveryMotionSheTakes) {
    // 3 the cast, 4 the raised staff and an item.
    expectMotions(ADVENTURER_MODELS[ZIREZUZ], {0, 1, 2, 3, 4});
}

// ---- Zazuru

TEST_F(RoutineZazuru, TheChargeLevelPicksTheArrow) {
    const struct {
        int32_t charge, kind;
    } CASES[] = {{0, 77},   {44, 77},   {45, 78},   {89, 78},   {90, 79},  {135, 80},
                 {179, 80}, {180, 165}, {224, 165}, {225, 166}, {269, 166}, {272, 166}};
    for (const auto& c : CASES) EXPECT_EQ(zazuruShotKind(c.charge), c.kind) << "charge " << c.charge;
}

// Holding the attack draws the bow: a level every 45 ticks with its sound,
// up to 269; the release shoots at 12 with the charge, which then clears.
TEST_F(RoutineZazuru, TheDrawCountsTicksAndTheReleaseShootsAtTwelve) {
    for (int32_t held : {224, 225, 300}) {
        SCOPED_TRACE(held);
        choose(ZAZURU);
        pressAttack();
        for (int32_t i = 0; i < held; ++i) {
            ASSERT_EQ(tick(BUTTON_CONFIRM).frameAfter, 0);
            EXPECT_EQ(gParty.motions[0].motion, 5) << "drawing, standing still";
        }
        int32_t want = held < 269 ? held : 269;
        EXPECT_EQ(gParty.holdCharge, want);
        EXPECT_EQ(soundFrames(371).size(), (size_t)(want / 45));
        log.clear();
        tick();
        EXPECT_EQ(gParty.motions[0].motion, 6);
        EXPECT_EQ(gParty.attackWord, 0);
        for (int32_t f = 2; f <= 11; ++f) tick();
        EXPECT_EQ(gParty.attackWord, 1);
        EXPECT_EQ(gParty.holdCharge, want) << "held until the shot";
        tick();
        EXPECT_EQ(gParty.holdCharge, 0);
        ASSERT_TRUE(finish());
        EXPECT_EQ(log.back().frame, 35);
        EXPECT_EQ(soundFrames(674), Frames{12});
        expectOneLine(6, ZAZURU_ATTACK_VOICES);
    }
}

// Under the binding the charge grows by 4: 57 ticks reach 228, the fifth
// level, and the draw stops at 272, the sixth.
TEST_F(RoutineZazuru, TheBindingQuickensTheDraw) {
    choose(ZAZURU);
    pressSkill(3);
    ASSERT_TRUE(finish());
    ASSERT_EQ(gParty.zazuruTimer, 360);
    pressAttack();
    for (int32_t i = 0; i < 56; ++i) tick(BUTTON_CONFIRM);
    EXPECT_EQ(gParty.holdCharge, 224);
    tick(BUTTON_CONFIRM);
    EXPECT_EQ(gParty.holdCharge, 228);
    EXPECT_EQ(zazuruShotKind(gParty.holdCharge), 166);
    EXPECT_EQ(soundFrames(371).size(), 5u) << "one per level passed";
    for (int32_t i = 0; i < 20; ++i) tick(BUTTON_CONFIRM);
    EXPECT_EQ(gParty.holdCharge, 272);
}

// The release shoots, at frame 12, the arrows of the charge level: a level
// every 45 ticks drawn, every 45 / 4 under the binding; each kind its count.
TEST_F(RoutineZazuru, TheReleaseShootsTheArrowsOfItsChargeLevel) {
    const struct {
        int32_t held;
        bool binding;
        int32_t kind, arrows;
    } CASES[] = {{0, false, 77, 1},    {45, false, 78, 1},   {90, false, 79, 3}, {135, false, 80, 5},
                 {224, false, 165, 6}, {225, false, 166, 8}, {56, true, 165, 6}, {57, true, 166, 8}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(testing::Message() << c.held << (c.binding ? " bound" : ""));
        choose(ZAZURU);
        if (c.binding) {
            pressSkill(3);
            ASSERT_TRUE(finish());
        }
        pressAttack();
        for (int32_t i = 0; i < c.held; ++i) tick(BUTTON_CONFIRM);
        ASSERT_TRUE(finish());
        EXPECT_EQ(attackFrames(c.kind), Frames(c.arrows, 12));
        EXPECT_EQ(objectsMade(), (size_t)c.arrows) << "no other kind";
    }
}

// A press on the tick after the release draws again with the charge kept.
TEST_F(RoutineZazuru, APressRightAfterTheReleaseDrawsOnWithTheChargeKept) {
    choose(ZAZURU);
    pressAttack();
    for (int32_t i = 0; i < 30; ++i) tick(BUTTON_CONFIRM);
    EXPECT_EQ(tick().frameAfter, 1);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(tick(BUTTON_CONFIRM).frameAfter, 1);
    EXPECT_EQ(gParty.holdCharge, 50);
    EXPECT_EQ(tick().frameAfter, 2);
    EXPECT_EQ(tick(BUTTON_CONFIRM).frameAfter, 3) << "from frame 2 the button no longer draws";
}

// She walks while she draws, and the pad turns her.
TEST_F(RoutineZazuru, SheWalksWhileDrawing) {
    choose(ZAZURU);
    pressAttack();
    for (int32_t i = 0; i < 3; ++i) tick(BUTTON_CONFIRM | BUTTON_LEFT);
    EXPECT_FLOAT_EQ(gParty.facing, PI / 2.0f);
    EXPECT_GT(gParty.velocity.x, 0.1f);
    EXPECT_EQ(gParty.motions[0].motion, 1) << "walking";
    EXPECT_EQ(gParty.holdCharge, 3);
}

// While drawing, a skill button or the use button drops the charge and
// starts the skill; the select button steps through her open slots.
TEST_F(RoutineZazuru, SkillButtonsTakeOverTheDraw) {
    choose(ZAZURU);
    pressAttack();
    for (int32_t i = 0; i < 50; ++i) tick(BUTTON_CONFIRM);
    tick(BUTTON_CONFIRM | BUTTON_SUB, BUTTON_SUB);
    EXPECT_EQ(gParty.selectedSkill, 1);
    EXPECT_EQ(soundFrames(SOUND_CURSOR).size(), 1u);
    for (int32_t i = 0; i < 3; ++i) tick(BUTTON_CONFIRM | BUTTON_SUB, BUTTON_SUB);
    EXPECT_EQ(gParty.selectedSkill, 0) << "four open slots, wrapped";
    EXPECT_EQ(gParty.actionState, ACTION_ATTACK);
    tick(BUTTON_CONFIRM | BUTTON_SKILL_2, BUTTON_SKILL_2);
    EXPECT_EQ(gParty.holdCharge, 0);
    EXPECT_EQ(gParty.actionState, ACTION_SKILL_FIRST + 2);
    EXPECT_EQ(gParty.sp, 100.0f - (float)SKILL_SP_COSTS[ZAZURU][2]);

    choose(ZAZURU);
    gParty.selectedSkill = 1;
    pressAttack();
    for (int32_t i = 0; i < 50; ++i) tick(BUTTON_CONFIRM);
    tick(BUTTON_CONFIRM | BUTTON_CANCEL, BUTTON_CANCEL);
    EXPECT_EQ(gParty.holdCharge, 0);
    EXPECT_EQ(gParty.actionState, ACTION_SKILL_FIRST + 1);
}

TEST_F(RoutineZazuru, ACriticalShotFlashesAtFiveAndCallsAtSix) {
    choose(ZAZURU);
    gCharaTable[ZAZURU].criticalChance = 1.0f;
    pressAttack();
    for (int32_t i = 0; i < 5; ++i) tick(BUTTON_CONFIRM);
    log.clear();
    ASSERT_TRUE(finish());
    EXPECT_EQ(soundFrames(342), Frames{5});
    expectOneLine(6, ZAZURU_CRITICAL_VOICES);
}

// Skills 1..3: the motion, a line and invincibility at 1, the shot's sound
// at its frame, the end.
TEST_F(RoutineZazuru, TheTrickShotsSoundAtTheirFramesAndEnd) {
    const struct {
        int32_t slot, motion, shotFrame, end;
        std::vector<int32_t> sounds;
        std::span<const char* const> clips;
    } SHOTS[] = {
        {0, 3, 20, 25, {677}, ZAZURU_SHOT_VOICES},
        {1, 3, 20, 45, {674, 343}, ZAZURU_BOUNCE_VOICES},
        {2, 4, 16, 55, {674}, ZAZURU_SHOT_VOICES},
    };
    for (const auto& s : SHOTS) {
        SCOPED_TRACE(s.slot);
        choose(ZAZURU);
        gParty.ground[0].floorFlag = 1;   // in water: only the bouncing shot splashes
        pressSkill(s.slot);
        tick();
        EXPECT_EQ(gParty.motions[0].motion, s.motion);
        EXPECT_GE(gParty.invincibility, 30);
        ASSERT_TRUE(finish());
        EXPECT_EQ(log.back().frame, s.end);
        for (int32_t sound : s.sounds) EXPECT_EQ(soundFrames(sound), Frames{s.shotFrame}) << sound;
        EXPECT_EQ(soundFrames(322), s.slot == 1 ? Frames{1} : Frames{});
        expectOneLine(1, s.clips);
    }
}

// The binding at frame 2 paralyses, for 360 ticks, the enemies within 8
// that can be bound: awake, within reach of skills, drawn as sprites and
// neither a boss nor an adventurer; a kicked bomb still counts.
TEST_F(RoutineZazuru, TheBindingParalysesTheEnemiesAroundHerThatCanBeBound) {
    constexpr int32_t SPRITE_KIND = 0;
    constexpr int32_t SKINNED_KIND = 61;
    ASSERT_EQ(gEnemyKinds[SPRITE_KIND].modelKind, ENEMY_MODEL_SPRITE);
    ASSERT_EQ(gEnemyKinds[SKINNED_KIND].modelKind, ENEMY_MODEL_SKINNED);
    resetEnemies();
    choose(ZAZURU);
    gParty.positions[0] = Vector3{10.0f, 0.0f, 10.0f};
    struct Case {
        const char* name;
        float dx, dz;
        int32_t kind, state, dormancy, busy, kicked;
        bool bound;
    };
    std::vector<Case> cases = {
        {"near", 3.0f, 4.0f, SPRITE_KIND, ENEMY_ALIVE, 0, 0, 0, true},
        {"at 7.9", 0.0f, -7.9f, SPRITE_KIND, ENEMY_ALIVE, 0, 0, 0, true},
        {"at 8.1", 8.1f, 0.0f, SPRITE_KIND, ENEMY_ALIVE, 0, 0, 0, false},
        {"asleep", 1.0f, 0.0f, SPRITE_KIND, ENEMY_ALIVE, 1, 0, 0, false},
        {"busy", 1.0f, 1.0f, SPRITE_KIND, ENEMY_ALIVE, 0, 1, 0, false},
        {"dying", 0.0f, 1.0f, SPRITE_KIND, ENEMY_DYING, 0, 0, 0, false},
        {"a kicked bomb", -1.0f, 0.0f, 37, ENEMY_DYING, 0, 0, 1, true},
        {"a model", 2.0f, 0.0f, SKINNED_KIND, ENEMY_ALIVE, 0, 0, 0, false},
    };
    for (int32_t boss : {23, 25, 27, 28, 41, 49, 54, 55})
        cases.push_back({"a boss or an adventurer", 0.0f, 2.0f, boss, ENEMY_ALIVE, 0, 0, 0, false});
    std::vector<Enemy*> enemies;
    for (const Case& c : cases) {
        Enemy* e = spawnEnemy(10.0f + c.dx, 0.0f, 10.0f + c.dz, c.kind);
        ASSERT_NE(e, nullptr) << c.name;
        e->state = c.state;
        e->dormancy = c.dormancy;
        e->busy = c.busy;
        e->kicked = c.kicked;
        e->paralysis = 0;
        enemies.push_back(e);
    }
    pressSkill(3);
    tick();
    for (Enemy* e : enemies) EXPECT_EQ(e->paralysis, 0) << "not before frame 2";
    EXPECT_EQ(gParty.zazuruTimer, 0);
    tick();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(enemies[i]->paralysis, cases[i].bound ? 360 : 0) << cases[i].name << " kind " << cases[i].kind;
    EXPECT_EQ(gParty.zazuruTimer, 360);
    EXPECT_EQ(gCameraShake.framesLeft, 32);
    ASSERT_TRUE(finish());
    EXPECT_EQ(log.back().frame, 15);
    EXPECT_EQ(soundFrames(381), Frames{2});
    expectOneLine(1, ZAZURU_BINDING_VOICES);
    resetEnemies();
}

TEST_F(RoutineZazuru, HerMotionFileHoldsEveryMotionSheTakes) {
    // 3 and 4 the trick shots (4 an item too), 5 the draw, 6 the loosed arrow.
    expectMotions(ADVENTURER_MODELS[ZAZURU], {0, 1, 2, 3, 4, 5, 6});
}

// ---- The warp to another room

namespace {

class RoutineWarp : public ::testing::Test {
protected:
    void SetUp() override {
        savedStage = gCurrentStage;
        stage.maptype = 1;   // a dungeon floor's map grid
        gCurrentStage = &stage;
        resetFloorMap();
        resetMapCollision();
        gParty.positions[0] = Vector3{-43.0f, 1.5f, -38.0f};   // in the room of row 1, column 1
        gParty.positions[1] = Vector3{-42.0f, 1.0f, -38.0f};
        gParty.positions[2] = Vector3{-41.0f, 2.5f, -38.0f};
    }
    void TearDown() override {
        resetMapCollision();
        resetFloorMap();
        gCurrentStage = savedStage;
    }
    static void open(int32_t row, int32_t col) {
        gFloorGrid.mapGrid[row][col].blockId = 0;
        if (gFloorGrid.roomsX < col + 1) gFloorGrid.roomsX = col + 1;
        if (gFloorGrid.roomsY < row + 1) gFloorGrid.roomsY = row + 1;
    }
    static void expectPartyAt(float x, float z) {
        EXPECT_FLOAT_EQ(gParty.positions[0].x, x);
        EXPECT_FLOAT_EQ(gParty.positions[0].z, z);
        EXPECT_FLOAT_EQ(gParty.positions[1].x, x + 0.5f);
        EXPECT_FLOAT_EQ(gParty.positions[1].z, z);
        EXPECT_FLOAT_EQ(gParty.positions[2].x, x + 1.0f);
        EXPECT_FLOAT_EQ(gParty.positions[2].z, z);
        // Heights stay.
        EXPECT_EQ(gParty.positions[0].y, 1.5f);
        EXPECT_EQ(gParty.positions[1].y, 1.0f);
        EXPECT_EQ(gParty.positions[2].y, 2.5f);
    }
    GameStateScope scope;
    StageRecord stage;
    StageRecord* savedStage = nullptr;
};

}  // namespace

TEST_F(RoutineWarp, WithNoOtherOpenRoomFarEnoughThePartyStays) {
    open(1, 1);   // her own room only; the grid's other cells are closed
    gFloorGrid.roomsX = gFloorGrid.roomsY = 3;
    seedRandom(3);
    uint32_t before = gRandomState;
    Vector3 where[PARTY_MEMBER_COUNT];
    memcpy(where, gParty.positions, sizeof where);
    warpToRandomCell();
    EXPECT_EQ(memcmp(where, gParty.positions, sizeof where), 0);
    EXPECT_EQ(gRandomState, before) << "nothing drawn";
}

// The k-th open room at least 20 away, in row-major order, k the draw mod
// their count; then a step of 5 off its centre at a random quarter turn.
TEST_F(RoutineWarp, TheDrawPicksAmongTheFarOpenRoomsInRowMajorOrder) {
    // Row-major candidates: (0,2), (1,0), (2,1); her own room (1,1) is not one.
    const int32_t ROWS[3] = {0, 1, 2}, COLS[3] = {2, 0, 1};
    int32_t seen[3] = {0, 0, 0};
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        open(0, 2);
        open(1, 0);
        open(1, 1);
        open(2, 1);
        seedRandom(seed);
        int32_t k = randomInt() % 3;
        float turn = (float)(randomInt() & 3) * (PI / 2.0f);
        seedRandom(seed);
        warpToRandomCell();
        seen[k]++;
        expectPartyAt(-40.0f * (float)COLS[k] + 5.0f * std::sin(turn), -40.0f * (float)ROWS[k] + 5.0f * std::cos(turn));
    }
    for (int32_t k = 0; k < 3; ++k) EXPECT_GT(seen[k], 0) << "candidate " << k << " never drawn";
}

// A wall across the first direction turns the step a quarter turn on.
TEST_F(RoutineWarp, AWallTurnsTheStepAQuarterTurn) {
    seedRandom(8);
    randomInt();   // the room's draw
    int32_t q = randomInt() & 3;
    // A wall 2.5 from the centre of room (0, 0) across direction q.
    float ax = std::sin((float)q * PI / 2.0f), az = std::cos((float)q * PI / 2.0f);
    float cx = 2.5f * ax, cz = 2.5f * az;   // the wall's middle
    float sx = 5.0f * az, sz = -5.0f * ax;  // along it
    RoomQuad wall = {{{cx - sx, 0, cz - sz}, {cx - sx, 3, cz - sz}, {cx + sx, 3, cz + sz}, {cx + sx, 0, cz + sz}}, "gake"};
    buildCollisionRoom({FLAT_FLOOR, wall});
    gFloorGrid.roomsX = 2;
    gFloorGrid.roomsY = 2;
    gParty.positions[0].x = -40.0f;   // her room, row 1, column 1, left closed
    gParty.positions[0].z = -40.0f;
    seedRandom(8);
    warpToRandomCell();
    float turn = (float)(q + 1) * (PI / 2.0f);
    expectPartyAt(5.0f * std::sin(turn), 5.0f * std::cos(turn));
}

namespace {

using RoutineZirezuzOnAFloor = RoutineFloorFixture;
using RoutineZazuruOnAFloor = RoutineFloorFixture;

}  // namespace

TEST_F(RoutineZirezuzOnAFloor, HerFloorLoadsWholeAndTheBoltRunsFromThePad) {
    ASSERT_NO_FATAL_FAILURE(enterFloor(ZIREZUZ));
    ASSERT_TRUE(attackOnce());
    std::vector<std::string> heard = voicesAndNoMissingFile();
    EXPECT_TRUE(anyOf(heard, ZIREZUZ_ATTACK_VOICES) || anyOf(heard, ZIREZUZ_CRITICAL_VOICES));
}

TEST_F(RoutineZazuruOnAFloor, HerFloorLoadsWholeAndTheShotRunsFromThePad) {
    ASSERT_NO_FATAL_FAILURE(enterFloor(ZAZURU));
    ASSERT_TRUE(attackOnce());
    std::vector<std::string> heard = voicesAndNoMissingFile();
    EXPECT_TRUE(anyOf(heard, ZAZURU_ATTACK_VOICES) || anyOf(heard, ZAZURU_CRITICAL_VOICES));
}
