// A run from a dungeon's first floor to its first boss floor and on, the
// way a player takes it: the run begun as the game begins one, each floor's
// magic circle taken and its prompt answered by the pad, the boss floor's
// sequence run on the real frame loop (its banner, its look at the arena,
// the walk on), the boss taken off the floor (its behaviour is another
// issue's), the gates opened once the pool is empty, and the circle taken
// again into the floor after it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "field/field_state.h"
#include "platform/window.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/magic_circle.h"
#include "tests/harness/saved_game.h"

namespace {

// The first dungeon whose boss floor leads on: the Hall of Trials ends at
// its fifth floor with the trial's chest and a way home, no boss.
constexpr int32_t DUNGEON = 1;
constexpr int32_t BOSS_FLOOR = 4;
constexpr int32_t WAIT_LIMIT = 3000;

int32_t countEnemies() {
    int32_t n = 0;
    for (const Enemy& e : gEnemies) n += e.state != ENEMY_FREE;
    return n;
}

// Answering any scene or box, for at most WAIT_LIMIT ticks.
bool runWhile(bool (*busy)()) { return runWhileAnswering(busy, WAIT_LIMIT); }

bool notFree() { return isSceneLoading() || gRun.floorIntroTimer > 0 || gRun.playerControl != PLAYER_FREE; }
bool loading() { return isSceneLoading(); }

// She steps onto the shown circle (set down beside it: the way there is the
// fight tests' business) and answers "Go to the next floor?" with the pad;
// true once the next floor has loaded (and, with untilFree, she is free on
// it: a boss floor holds her for its opening).
bool takeCircle(bool untilFree) {
    if (!shownMagicCircle()) {
        ADD_FAILURE() << "no magic circle shows on floor " << gFloorIndex;
        return false;
    }
    const int32_t floor = gFloorIndex;
    if (!takeShownCircle(WAIT_LIMIT)) {
        ADD_FAILURE() << "floor " << floor << " was not left by its circle";
        return false;
    }
    return runWhile(untilFree ? notFree : loading);
}

}  // namespace

TEST(BossSequenceRun, FromTheFirstFloorThroughTheFirstBossFloorAndOn) {
    HarnessOptions options;
    options.seed = 7;
    ASSERT_TRUE(harnessBootSavedGame(options));
    gChosenAdventurer = 0;
    beginExpedition();
    gRun.dungeonIndex = DUNGEON;
    gFloorIndex = 0;
    int32_t shown = gStageIndex;
    selectDungeonStage();
    int32_t stage = gStageIndex;
    gStageIndex = shown;
    requestStageChange(stage, 0, 0, 0);
    harnessRunTicks(18);
    ASSERT_TRUE(runWhile(notFree)) << "the first floor came up";
    ASSERT_EQ(gFloorIndex, 0);

    for (int32_t floor = 0; floor < BOSS_FLOOR; ++floor) {
        SCOPED_TRACE(floor);
        ASSERT_TRUE(takeCircle(floor + 1 < BOSS_FLOOR));
    }
    ASSERT_EQ(gFloorIndex, BOSS_FLOOR);
    ASSERT_TRUE(hasBossOnFloor());
    EXPECT_EQ(gFloorScript.state, 0);
    EXPECT_GE(countEnemies(), 1) << "the boss stands in its arena";
    EXPECT_EQ(shownMagicCircle(), nullptr) << "the gates wait for the fight";

    // The banner and the boss music, the look at the arena, then the walk on.
    for (int32_t t = 0; t < WAIT_LIMIT && gFloorScript.sequenceTimer < 31; ++t) holdButtons(0, 1);
    EXPECT_GT(gHudTimers.bannerActive, 0);
    EXPECT_EQ(gBossMusicFlag, 1);
    EXPECT_NE(gRun.playerControl, PLAYER_FREE);
    for (int32_t t = 0; t < WAIT_LIMIT && gFloorScript.sequenceTimer < 241; ++t) holdButtons(0, 1);
    EXPECT_EQ(gRun.playerControl, PLAYER_FREE);
    EXPECT_EQ(gFloorScript.state, 0);
    for (const Enemy& e : gEnemies) EXPECT_TRUE(e.state == ENEMY_FREE || e.position.y > -1.0f) << "kind " << e.kind;

    // The boss leaves (until its own behaviour beats or is beaten); the
    // gates open and the circle leads to the next floor.
    for (Enemy& e : gEnemies) e.state = ENEMY_FREE;
    harnessRunTicks(2);
    EXPECT_EQ(gFloorScript.state, 1);
    EXPECT_EQ(gBossMusicFlag, 0);
    ASSERT_NE(shownMagicCircle(), nullptr);
    ASSERT_TRUE(takeCircle(true));
    EXPECT_EQ(gFloorIndex, BOSS_FLOOR + 1);
    EXPECT_FALSE(isBossFloor());
    EXPECT_EQ(gRun.runEndState, RUN_GOES_ON);
    for (int32_t i = 0; i < gHeadlessMessageBoxes.total && i < HEADLESS_MESSAGE_BOX_MAX; ++i)
        ADD_FAILURE() << "message box: " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
}
