// The last floor of the deepest dungeon on the booted game, entered the way
// a gate reaches it: the corridor holds the leader, the scattered coins
// stream into the spinning crystal and vanish there, a retry after a defeat
// starts at the boss's entrance, the ending runs to the cleared return, and
// a visit after the clear finds only the way home. Events are answered with
// the pad as they come.
#include "dungeon/final_floor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/departure.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/enemies.h"
#include "dungeon/field_events.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "platform/window.h"
#include "field/field.h"
#include "field/field_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr int32_t DEEPEST_DUNGEON = 4;
constexpr int32_t FINAL_FLOOR = 99;

class FinalFloor : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.seed = 99;
        ASSERT_TRUE(harnessBootSavedGame(options));
        sGround = GroundWatch{};
    }
    void TearDown() override {
        harnessShutdown();
        gRun.dungeonIndex = 0;
    }
    static GameState& game() { return runningGameState(); }
    // The shown stage stays bound until the change carries it out, as a
    // gate's change keeps it: bound early, the change would see the same
    // stage and keep the shop's ground, which has none under the hall.
    void enterFinalFloor() {
        int32_t boxes = gHeadlessMessageBoxes.total;
        gRun.dungeonIndex = DEEPEST_DUNGEON;
        gFloorIndex = FINAL_FLOOR;
        const int32_t shown = gStageIndex;
        selectDungeonStage();
        const int32_t stage = gStageIndex;
        gStageIndex = shown;
        ASSERT_GE(stage, 0);
        gFloorStart.expeditionStart = 0;
        requestStageChange(stage, 0, 0, FINAL_FLOOR);
        harnessRunTicks(18);
        ASSERT_GE(harnessRunTicksWhile(isSceneLoading), 0) << "the floor loaded";
        ASSERT_EQ(gFloorIndex, FINAL_FLOOR);
        for (int32_t i = boxes; i < gHeadlessMessageBoxes.count; i++)
            ADD_FAILURE() << "message box: " << gHeadlessMessageBoxes.boxes[i].text;
        ASSERT_NE(gCurrentStage, nullptr);
        EXPECT_EQ(gCurrentStage->maptype, 2) << "the arena's stage";
    }
    // One tick; a scene over the field is answered, the pad otherwise holds
    // `buttons`. Every tick the leader and the follower are watched for
    // sinking under the floor or falling off it.
    static void tick(uint16_t buttons = 0) {
        static int32_t n = 0;
        bool answer = gEventReady != 0 || isSceneLoading();
        holdButtons(answer ? ((++n & 1) ? BUTTON_CONFIRM : 0) : buttons, 1);
        for (int32_t k = 0; k < 2; k++) {
            const Vector3& at = gParty.positions[k];
            if (at.y < sGround.lowest) sGround = GroundWatch{at.y, at, k, gFloorScript.state, sGround.falls};
        }
        sGround.falls += gFieldEvents.fallTimer == FALL_FRAMES - 1;
    }
    struct GroundWatch {
        float lowest;
        Vector3 at;
        int32_t member;
        int32_t state;
        int32_t falls;
    };
    static inline GroundWatch sGround = {};
    void fightToTheClear();
    // The hall's floor is flat at 0; a hop or a knock-back only rises.
    static void expectOnTheGroundThroughout() {
        EXPECT_GT(sGround.lowest, -0.01f) << "member " << sGround.member << " sank to " << sGround.lowest << " at "
                                          << sGround.at.x << ", " << sGround.at.z << " in state " << sGround.state;
        EXPECT_EQ(sGround.falls, 0);
    }
    static bool runUntilState(int32_t state, int32_t limit, uint16_t buttons = 0) {
        for (int32_t i = 0; i < limit && gFloorScript.state != state; i++) tick(buttons);
        return gFloorScript.state == state;
    }
    static int32_t floorCoins() {
        int32_t n = 0;
        for (const Pickup& p : gPickups) n += p.kind >= 0 && p.callerWord == PICKUP_FROM_FINAL_FLOOR;
        return n;
    }
    static int32_t liveOfKind(int32_t kind) {
        int32_t n = 0;
        for (const Enemy& e : gEnemies) n += e.state == ENEMY_ALIVE && e.kind == kind;
        return n;
    }
    static Enemy* firstOfKind(int32_t kind) {
        for (Enemy& e : gEnemies)
            if (e.state == ENEMY_ALIVE && e.kind == kind) return &e;
        return nullptr;
    }
};

}  // namespace

// Before the fight the leader cannot leave the corridor sideways nor walk
// back behind its end, however she is pushed; inside it she stays where she is.
TEST_F(FinalFloor, TheCorridorHoldsTheLeader) {
    enterFinalFloor();
    ASSERT_EQ(gFloorScript.state, 0);
    EXPECT_FLOAT_EQ(gParty.positions[0].x, -40.0f);
    EXPECT_FLOAT_EQ(gParty.positions[0].z, -73.0f);
    EXPECT_GE(liveOfKind(KIND_WREN), 1);
    EXPECT_GE(liveOfKind(KIND_ALMA), 1);
    EXPECT_GT(floorCoins(), 0) << "coins lie about the crystal";
    const struct {
        float x, z, wantX, wantZ;
    } CASES[] = {{-50.0f, -90.0f, -41.0f, -78.0f}, {-30.0f, -70.0f, -39.0f, -70.0f}, {-40.5f, -76.0f, -40.5f, -76.0f}};
    for (const auto& c : CASES) {
        gParty.positions[0].x = c.x;
        gParty.positions[0].z = c.z;
        harnessRunTicks(1);
        EXPECT_NEAR(gParty.positions[0].x, c.wantX, 0.05f) << "from " << c.x << ", " << c.z;
        EXPECT_NEAR(gParty.positions[0].z, c.wantZ, 0.05f) << "from " << c.x << ", " << c.z;
    }
    // Held there, she is steered sideways by the pad and stays inside.
    for (int32_t i = 0; i < 60; i++) tick(BUTTON_LEFT);
    EXPECT_GE(gParty.positions[0].x, -41.0f);
    EXPECT_LE(gParty.positions[0].x, -39.0f);
}

// In survival the whole path runs without its events: the walk up the
// corridor by the pad, the formation walk, then every coin the floor
// scattered (those lying about and those thrown in while it runs) flows
// into the crystal and vanishes there; the crystal turns all along.
TEST_F(FinalFloor, CoinsFlowIntoTheCrystal) {
    game().playMode = PLAY_MODE_SURVIVAL;
    enterFinalFloor();
    EXPECT_TRUE(storyFlag(FLAG_FINAL_BOSS_MET)) << "survival sets it at the set-up";
    ASSERT_EQ(gFloorScript.state, 0);
    ASSERT_TRUE(runUntilState(2, 2000, BUTTON_UP)) << "she walked up the corridor";
    ASSERT_TRUE(runUntilState(3, 2000));
    EXPECT_GT(gParty.positions[0].z, -55.0f);
    int32_t before = floorCoins();
    EXPECT_GT(before, 0);
    float yaw = gBreakableObjects.yaw[5];
    int32_t spins = gFinalFloor.spinCount;
    bool movedIn = false;
    for (int32_t i = 0; i < 200 && gFloorScript.state == 3; i++) {
        tick();
        if (gFloorScript.sequenceTimer > 31 && floorCoins() < before) movedIn = true;
    }
    EXPECT_TRUE(movedIn) << "coins vanished at the crystal while the stream ran";
    EXPECT_EQ(gFloorScript.state, 4);
    EXPECT_EQ(floorCoins(), 0) << "every coin of the floor went into the crystal";
    EXPECT_GT(gFinalFloor.spinCount, spins);
    EXPECT_GT(gBreakableObjects.yaw[5], yaw);
    EXPECT_FLOAT_EQ(gBreakableObjects.position[5][1], -5.0f);
    EXPECT_FLOAT_EQ(gParty.memberScales[2], 0.0f) << "the fairy went into the crystal";
    expectOnTheGroundThroughout();
}

// A second attempt after losing to the boss starts at its entrance: no walk,
// no coins, no first-rise scene; the fight is on within the banner's time.
TEST_F(FinalFloor, ARetrySkipsTheWalk) {
    game().storyFlags[FLAG_FINAL_BOSS_MET] = 1;
    enterFinalFloor();
    EXPECT_EQ(gFloorScript.state, 4);
    EXPECT_EQ(floorCoins(), 0);
    EXPECT_EQ(gBreakableObjects.alive[5], 0) << "the crystal is gone";
    EXPECT_EQ(liveOfKind(KIND_ALMA), 0);
    harnessRunTicks(2);
    EXPECT_EQ(gFloorScript.state, 8);
    EXPECT_EQ(gEventReady, 0) << "no scene on a retry";
    for (int32_t kind = KIND_ARMGOLEM; kind <= KIND_ARMGOLEM_LEFT_HAND; kind++)
        EXPECT_EQ(liveOfKind(kind), 1) << "kind " << kind;
    EXPECT_EQ(gBossMusicFlag, 1);
    ASSERT_TRUE(runUntilState(10, 400));
    EXPECT_EQ(gEventReady, 0);
    EXPECT_EQ(gFollower.autoWalk, 1);
    Enemy* boss = firstOfKind(KIND_ARMGOLEM);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(aiState(*boss), 0) << "the boss fights";
}

// From the fight's start: each heavy blow takes one sixth of the boss's HP
// and locks it while a pillar sinks, and the sixth fells it; then the ending
// plays through its scenes, the fairy comes down with the apparition, and
// the run ends as cleared through the gate.
void FinalFloor::fightToTheClear() {
    ASSERT_TRUE(runUntilState(10, 400));
    for (int32_t i = 0; i < 61; i++) tick();
    Enemy* boss = firstOfKind(KIND_ARMGOLEM);
    ASSERT_NE(boss, nullptr);
    for (int32_t blow = 0; blow < 6 && boss->state == ENEMY_ALIVE; ++blow) {
        damageEnemy(*boss, 100000, 0);
        for (int32_t i = 0; i < 340; i++) tick();
    }
    ASSERT_TRUE(runUntilState(13, 200)) << "the boss's fall was seen";
    ASSERT_TRUE(runUntilState(22, 2000));
    ASSERT_TRUE(runUntilState(23, 4000));
    EXPECT_GE(gFinalFloor.apparitionIndex, 0);
    EXPECT_EQ(liveOfKind(KIND_ARMGOLEM), 0) << "it rose into the light";
    for (int32_t i = 0; i < 2000 && gRun.runEndState != RUN_CLEARED; i++) tick();
    EXPECT_EQ(gRun.runEndState, RUN_CLEARED);
    EXPECT_EQ(gRun.gateIsReturn, 1);
}

// A retry (the boss met before) lines the party up at the fight's start,
// around (-40, -50), and the ending lines it up again by the boss: through
// it all she and the follower stand on the hall's floor. Flags 184 and 186
// are set and the deepest floor recorded.
TEST_F(FinalFloor, TheRunEndsCleared) {
    game().storyFlags[FLAG_FINAL_BOSS_MET] = 1;
    game().deepestFloors[DEEPEST_DUNGEON] = 50;
    enterFinalFloor();
    fightToTheClear();
    EXPECT_TRUE(storyFlag(FLAG_STORY_FLOOR_CLEARED));
    EXPECT_TRUE(storyFlag(FLAG_DELIVERY_DUE)) << "set on the first clear";
    EXPECT_EQ(game().deepestFloors[DEEPEST_DUNGEON], FINAL_FLOOR);
    expectOnTheGroundThroughout();
}

// The first visit by the pad: up the corridor, the scenes, the coin stream,
// the boss's first rise and the fight, to the cleared end, on the floor
// all the way.
TEST_F(FinalFloor, AFirstVisitIsPlayedToTheClearOnTheFloor) {
    enterFinalFloor();
    ASSERT_TRUE(runUntilState(3, 4000, BUTTON_UP)) << "she walked up to the crystal, state " << gFloorScript.state;
    ASSERT_TRUE(runUntilState(8, 4000));
    EXPECT_NEAR(gParty.positions[0].x, -40.0f, 0.05f);
    EXPECT_NEAR(gParty.positions[0].z, -50.0f, 0.05f) << "lined up for the fight";
    fightToTheClear();
    EXPECT_TRUE(storyFlag(FLAG_STORY_FLOOR_CLEARED));
    expectOnTheGroundThroughout();
}

// After the clear the floor holds only its return gate, in view.
TEST_F(FinalFloor, AClearedFloorShowsOnlyTheWayHome) {
    game().storyFlags[FLAG_STORY_FLOOR_CLEARED] = 1;
    enterFinalFloor();
    EXPECT_EQ(gFloorScript.state, 24);
    EXPECT_EQ(gBreakableObjects.alive[5], 0);
    EXPECT_EQ(liveOfKind(KIND_WREN), 0);
    harnessRunTicks(30);
    EXPECT_EQ(gRun.playerControl, PLAYER_FREE);
    bool gateShown = false;
    for (const FloorObject& o : gFloorObjects)
        gateShown = gateShown || (o.kind == FLOOR_OBJECT_RETURN_GATE && o.state != FLOOR_OBJECT_HIDDEN);
    EXPECT_TRUE(gateShown);
}
