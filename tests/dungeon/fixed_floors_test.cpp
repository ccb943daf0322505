// The fixed floors and the boss-floor sequence on the booted game: every
// boss floor names its boss, the arenas place their bosses and hidden gates,
// the common sequence runs its banner, intro and gates on the real frame
// loop, a revisit after the story's fight opens at once, and the guild's
// first departure waits for a busy stage.
#include "dungeon/fixed_floors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/departure.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/enemies.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "field/field_state.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

class FixedFloorGame : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        ASSERT_TRUE(harnessBootSavedGame(options));
        ASSERT_EQ(gGameMode, GAME_MODE_FIELD);
    }
    void TearDown() override {
        harnessShutdown();
        gRun.dungeonIndex = 0;
        gRun.bossRushCourse = gRun.bossRushBattle = -1;
    }
    // The floor as a departure or a gate reaches it: its stage, the load,
    // and the floor start with its set-up.
    void enterFloor(int32_t dungeon, int32_t floor) {
        gRun.dungeonIndex = dungeon;
        gFloorIndex = floor;
        selectDungeonStage();
        int32_t stage = gStageIndex;
        ASSERT_GE(stage, 0);
        gFloorStart.expeditionStart = 0;   // a floor reached by its gate: no countdown
        requestStageChange(stage, 0, 0, floor);
        harnessRunTicks(18);
        ASSERT_GE(harnessRunTicksWhile(isSceneLoading), 0) << "the floor loaded";
        ASSERT_EQ(gFloorIndex, floor);
    }
    // Ticks until the floor's sequence timer reaches t (at most 2000). The
    // sample stages have no arena ground yet, so the test keeps every enemy
    // standing at its spot; the sequence only asks whether it is there.
    static void runUntilTimer(int32_t t) {
        for (int32_t i = 0; i < 2000 && gFloorScript.sequenceTimer < t; i++) {
            for (Enemy& e : gEnemies)
                if (e.state == ENEMY_ALIVE) e.position.y = 0.0f;
            harnessRunTicks(1);
        }
    }
    static int32_t liveOfKind(int32_t kind) {
        int32_t n = 0;
        for (const Enemy& e : gEnemies) n += e.state != ENEMY_FREE && e.kind == kind;
        return n;
    }
    static const FloorObject* objectOfKind(int32_t kind) {
        for (const FloorObject& o : gFloorObjects)
            if (o.kind == kind) return &o;
        return nullptr;
    }
    static void removeEveryEnemy() {
        for (Enemy& e : gEnemies) e.state = ENEMY_FREE;
    }
};

// The same game, for the common boss-floor sequence.
class BossSequenceGame : public FixedFloorGame {};

}  // namespace

// Every floor whose index is 4 mod 5 (and every Boss Rush floor) has its
// boss: the sample's rows list one or the floor stages its own.
TEST_F(FixedFloorGame, EveryBossFloorHasItsBoss) {
    for (int32_t d = 0; d < DUNGEON_COUNT_TOTAL; d++) {
        gRun.dungeonIndex = d;
        for (gFloorIndex = 0; gFloorIndex < getDungeonFloorCount(d); gFloorIndex++)
            if (isBossFloor()) {
                EXPECT_TRUE(hasBossOnFloor()) << "dungeon " << d << " floor " << gFloorIndex;
            }
    }
}

// The arenas place the boss kind their table names, waiting, with the
// gates still hidden.
TEST_F(FixedFloorGame, TheArenasPlaceTheirBosses) {
    const struct {
        int32_t dungeon, floor, kind;
    } CASES[] = {
        {1, 4, 54}, {2, 29, KIND_DUEL_ARCHER}, {3, 19, KIND_GOLEM}, {3, 49, KIND_GLYPH},
        {4, 49, KIND_ALMA}, {4, 69, KIND_GOLEM_DARK}, {5, 45, 72}, {5, 58, 73},
    };
    for (const auto& c : CASES) {
        enterFloor(c.dungeon, c.floor);
        EXPECT_GE(liveOfKind(c.kind), 1) << "dungeon " << c.dungeon << " floor " << c.floor;
        for (const FloorObject& o : gFloorObjects)
            if (o.kind == FLOOR_OBJECT_MAGIC_CIRCLE) {
                EXPECT_EQ(o.state, FLOOR_OBJECT_HIDDEN) << "dungeon " << c.dungeon << " floor " << c.floor;
            }
    }
}

// The common sequence: the banner and boss music at 30, the player held for
// the camera's look at the arena until 240, then the walk on; the gates stay
// hidden while any enemy record is in use and open once the pool is empty.
TEST_F(BossSequenceGame, RunsItsIntroAndOpensTheGatesOnceThePoolIsEmpty) {
    enterFloor(2, 4);
    ASSERT_EQ(gFloorScript.state, 0);
    ASSERT_GE(liveOfKind(55), 1);
    runUntilTimer(31);
    EXPECT_EQ(gHudTimers.bannerKind, 0);
    EXPECT_GT(gHudTimers.bannerActive, 0);
    EXPECT_EQ(gBossMusicFlag, 1);
    EXPECT_EQ(gFieldCamera.cameraMode, CAMERA_SCRIPTED);
    EXPECT_NE(gRun.playerControl, PLAYER_FREE);
    runUntilTimer(241);
    EXPECT_EQ(gRun.playerControl, PLAYER_FREE);
    EXPECT_EQ(gFollower.autoWalk, 1);
    EXPECT_EQ(gFieldCamera.cameraMode, CAMERA_WIDE);
    runUntilTimer(300);
    EXPECT_EQ(gFloorScript.state, 0) << "the boss still stands";
    const FloorObject* circle = objectOfKind(FLOOR_OBJECT_MAGIC_CIRCLE);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->state, FLOOR_OBJECT_HIDDEN);

    removeEveryEnemy();
    harnessRunTicks(2);
    EXPECT_EQ(gFloorScript.state, 1);
    EXPECT_EQ(gBossMusicFlag, 0);
    EXPECT_EQ(gFollower.autoWalk, 0);
    EXPECT_NE(circle->state, FLOOR_OBJECT_HIDDEN);
    EXPECT_NE(objectOfKind(FLOOR_OBJECT_RETURN_GATE)->state, FLOOR_OBJECT_HIDDEN);
}

// A boss floor emptied before 61 still waits for 61 before the gates open.
TEST_F(BossSequenceGame, ChecksThePoolFromFrame61) {
    enterFloor(2, 4);
    removeEveryEnemy();
    runUntilTimer(60);
    EXPECT_EQ(gFloorScript.state, 0);
    EXPECT_EQ(objectOfKind(FLOOR_OBJECT_MAGIC_CIRCLE)->state, FLOOR_OBJECT_HIDDEN);
    runUntilTimer(63);
    EXPECT_EQ(gFloorScript.state, 1);
}

// After the story's fight (flag 69) the dungeon-1 arena starts with its gate
// and chest in view at step 6; before it the boss waits to be introduced.
TEST_F(FixedFloorGame, ARevisitOpensAtOnce) {
    GameState& game = runningGameState();
    game.storyFlags[FLAG_DUNGEON_1_BOSS_BEATEN] = 1;
    enterFloor(1, 14);
    EXPECT_EQ(gFloorScript.state, 6);
    const FloorObject* gate = objectOfKind(FLOOR_OBJECT_RETURN_GATE);
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(gate->state, FLOOR_OBJECT_HIDDEN);
    EXPECT_NE(objectOfKind(FLOOR_OBJECT_CHEST), nullptr);
    EXPECT_EQ(liveOfKind(KIND_DUEL_THIEF), 0);

    game.storyFlags[FLAG_DUNGEON_1_BOSS_BEATEN] = 0;
    game.storyFlags[68] = 1;
    enterFloor(1, 14);
    EXPECT_EQ(gFloorScript.state, 2);
    EXPECT_EQ(liveOfKind(KIND_DUEL_THIEF), 1);
    EXPECT_EQ(objectOfKind(FLOOR_OBJECT_RETURN_GATE)->state, FLOOR_OBJECT_HIDDEN);

    game.storyFlags[202] = 1;
    enterFloor(2, 29);
    EXPECT_EQ(gFloorScript.state, 10);
    EXPECT_EQ(liveOfKind(KIND_DUEL_ARCHER), 0);
}

// While another event holds the stage the first departure's event waits:
// nothing is marked seen and the screen asks again.
TEST(FixedFloorDeparture, ABusyFirstDepartureKeepsItsEventForLater) {
    GameState& game = runningGameState();
    game = GameState{};
    game.storyFlags[FLAG_ADVENTURERS_GUILD_CALLS] = 1;
    gEventReady = 1;
    EXPECT_EQ(startDepartureEvent(), 0);
    EXPECT_EQ(game.storyFlags[FLAG_DEPARTURE_EVENT_A], 0);
    gEventReady = 0;
    EXPECT_EQ(startDepartureEvent(), 1);
    EXPECT_EQ(game.storyFlags[FLAG_DEPARTURE_EVENT_A], 1);
    gEventReady = 1;
    EXPECT_EQ(startDepartureEvent(), 0) << "the second event waits too";
    EXPECT_EQ(game.storyFlags[FLAG_DEPARTURE_EVENT_B], 0);
    EXPECT_EQ(game.storyFlags[FLAG_ADVENTURER_AVAILABLE], 0);
    gEventReady = 0;
    game = GameState{};
}

// The dungeon-2 boss floor drops a room of blocks for each bout as the boss
// sends the party on (step 6, past the room's far side); bout 2's last row
// has its blocks in columns 7 and 8, bout 0's in 6 and 7.
TEST_F(BossSequenceGame, TheGardenDropsEachBoutsGrid) {
    GameState& game = runningGameState();
    game.storyFlags[114] = 1;   // its opening events seen
    enterFloor(2, 29);
    ASSERT_EQ(gFloorScript.state, 0);
    const float BASES[3] = {-25.0f, 25.25f, 75.5f};
    const int32_t LAST_ROW_COLUMNS[3][2] = {{6, 7}, {6, 7}, {7, 8}};
    const int32_t COUNTS[3] = {31, 32, 31};
    for (int32_t bout = 0; bout < 3; bout++) {
        if (bout > 0) {
            gFloorScript.state = 6;   // the boss behaviour's word: on to the next room
            gParty.positions[0].z = BASES[bout - 1] + 26.0f;
        }
        for (int32_t i = 0; i < 2000 && gFloorScript.state != 4; i++) harnessRunTicks(1);
        ASSERT_EQ(gFloorScript.state, 4) << "bout " << bout << ": every block down";
        EXPECT_EQ(gFloorScript.bossBout, bout);
        const BreakableObjects& b = gBreakableObjects;
        EXPECT_EQ(b.count, COUNTS[bout]) << "bout " << bout;
        int32_t lastRow = 0;
        for (int32_t i = 0; i < b.count; i++) {
            EXPECT_FLOAT_EQ(b.position[i][1], 0.0f);
            EXPECT_EQ(b.hitsLeft[i], 2);
            if (b.position[i][2] != BASES[bout] - 3.8f * 5.0f) continue;
            int32_t column = (int32_t)lroundf((-25.0f - b.position[i][0]) / 3.8f);
            EXPECT_EQ(column, LAST_ROW_COLUMNS[bout][lastRow]) << "bout " << bout;
            lastRow++;
        }
        EXPECT_EQ(lastRow, 2) << "bout " << bout;
    }
}
