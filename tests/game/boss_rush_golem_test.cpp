// The Obsidian Tower's Boss Rush as a player meets its golem: the course
// begun as the departure begins it (dungeon 5 from floor 38, battle 0), the
// king pumpkin's, the great jellyfish's and the king bat's battles each
// cleared and left by its magic circle and "Go to the next floor?", and the
// fourth battle looked at: the golem with its two arms and the stone golem
// it calls up stand there, its model is loaded and it is drawn on the real
// GL backend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/scene_pictures.h"
#include "engine/skin_models.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "field/field_state.h"
#include "platform/window.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/magic_circle.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr int32_t OBSIDIAN_TOWER_COURSE = 3;
// The course plays dungeon 5's floors from 38, one battle a floor.
constexpr int32_t BOSS_RUSH_DUNGEON = 5;
constexpr int32_t COURSE_FIRST_FLOOR = 38;
constexpr int32_t WAIT_LIMIT = 3000;
constexpr int32_t W = 640;
constexpr int32_t H = 480;
constexpr int32_t GOLEM_BATTLE = 3;   // 0-based: the fourth
constexpr int32_t GOLEM_MODEL = 3;

bool notFree() { return isSceneLoading() || gRun.floorIntroTimer > 0 || gRun.playerControl != PLAYER_FREE; }

// Answering any scene or box, for at most WAIT_LIMIT ticks.
bool runWhile(bool (*busy)()) { return runWhileAnswering(busy, WAIT_LIMIT); }

std::set<int32_t> kindsInPool() {
    std::set<int32_t> kinds;
    for (const Enemy& e : gEnemies)
        if (e.state != ENEMY_FREE) kinds.insert(e.kind);
    return kinds;
}

Enemy* golemOnFloor() {
    for (Enemy& e : gEnemies)
        if (e.state != ENEMY_FREE && e.kind == KIND_GOLEM) return &e;
    return nullptr;
}

// The battle's fight ended (its enemies taken off, as the boss-floor run
// takes them), the circle stepped on and the prompt answered yes.
bool leaveBattle() {
    for (Enemy& e : gEnemies) e.state = ENEMY_FREE;
    for (int32_t t = 0; t < WAIT_LIMIT && !shownMagicCircle(); ++t) holdButtons(0, 1);
    if (!shownMagicCircle()) {
        ADD_FAILURE() << "no magic circle shows on floor " << gFloorIndex;
        return false;
    }
    return takeShownCircle(WAIT_LIMIT) && runWhile(notFree);
}

// Pixels that differ between two frames.
int32_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int32_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// Pixels the enemies of kinds first..last change: the same state drawn
// with them and without them.
int32_t pixelsDrawnBy(int32_t first, int32_t last) {
    std::vector<uint32_t> with((size_t)W * H), without((size_t)W * H);
    renderFrame();
    if (!harnessReadFrame(with.data(), W, H)) return -1;
    int32_t states[ENEMY_POOL_SIZE];
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
        states[i] = gEnemies[i].state;
        if (gEnemies[i].kind >= first && gEnemies[i].kind <= last) gEnemies[i].state = ENEMY_FREE;
    }
    renderFrame();
    bool read = harnessReadFrame(without.data(), W, H);
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) gEnemies[i].state = states[i];
    return read ? differing(with, without) : -1;
}

}  // namespace

TEST(BossRushGame, TheTowersFourthBattleIsTheGolemWithItsArmsAndItIsDrawn) {
    HarnessOptions options = harnessDrawingOptions();
    options.seed = 42;
    // The looks at the golem draw their own frames; the battles on the way
    // are drawn one tick in five, as with the most frames skipped, for they
    // are long and each drawn frame costs the software renderer.
    options.frameSkip = FRAME_SKIP_MAX;
    ASSERT_TRUE(harnessBootSavedGame(options));
    // As the departure leaves for the course's row.
    gChosenAdventurer = 0;
    beginExpedition();
    gRun.dungeonIndex = BOSS_RUSH_DUNGEON;
    gFloorIndex = COURSE_FIRST_FLOOR;
    gRun.bossRushCourse = OBSIDIAN_TOWER_COURSE;
    gRun.bossRushBattle = 0;
    int32_t shown = gStageIndex;
    selectDungeonStage();
    int32_t stage = gStageIndex;
    gStageIndex = shown;
    requestStageChange(stage, 0, 0, COURSE_FIRST_FLOOR);
    harnessRunTicks(18);
    ASSERT_TRUE(runWhile(notFree)) << "the first battle came up";

    const int32_t BOSSES[GOLEM_BATTLE] = {KIND_KING_PUMPKIN, KIND_JELLYFISH, KIND_KING_BAT};
    for (int32_t b = 0; b < GOLEM_BATTLE; ++b) {
        SCOPED_TRACE(b);
        ASSERT_EQ(gRun.bossRushBattle, b);
        ASSERT_EQ(gFloorIndex, COURSE_FIRST_FLOOR + b);
        EXPECT_TRUE(kindsInPool().count(BOSSES[b])) << "its boss stands there";
        ASSERT_TRUE(leaveBattle());
    }

    ASSERT_EQ(gRun.bossRushBattle, GOLEM_BATTLE);
    ASSERT_EQ(gFloorIndex, COURSE_FIRST_FLOOR + GOLEM_BATTLE);
    EXPECT_EQ(kindsInPool(), (std::set<int32_t>{KIND_GOLEM, KIND_GOLEM_RIGHT, KIND_GOLEM_LEFT}));
    ASSERT_NE(gEnemyModels[GOLEM_MODEL].data, nullptr) << "the golem's model is loaded";
    for (int32_t m : {4, 5}) EXPECT_NE(gEnemyModels[m].data, nullptr) << "arm model " << m;

    // The golem has risen; whatever else stands beside it is its own summons.
    for (int32_t t = 0; t < WAIT_LIMIT; ++t) {
        const Enemy* golem = golemOnFloor();
        if (golem && aiState(*golem) == 0) break;
        holdButtons(0, 1);
    }
    std::set<int32_t> seen;
    for (int32_t t = 0; t < 600; ++t) {
        for (int32_t k : kindsInPool()) seen.insert(k);
        holdButtons(0, 1);
    }
    for (int32_t k : seen)
        EXPECT_TRUE(k == KIND_GOLEM || k == KIND_GOLEM_RIGHT || k == KIND_GOLEM_LEFT || k == KIND_SILVER_GOLEM)
            << "kind " << k << " (" << gEnemyKinds[k].name << ")";
    Enemy* golem = golemOnFloor();
    ASSERT_NE(golem, nullptr);
    EXPECT_GT(golem->position.y, -1.0f) << "standing on the arena";
    EXPECT_LT(hypotf(golem->position.x + 40.0f, golem->position.z + 40.0f), 30.0f) << "inside the arena";

    ASSERT_TRUE(seen.count(KIND_SILVER_GOLEM)) << "it has called up its stone golem";
    int32_t sheet = gEnemyKinds[KIND_SILVER_GOLEM].modelNumber;
    EXPECT_NE(gCharacterTextures[sheet].texture, nullptr) << "the stone golem's sheet is loaded";
    EXPECT_GT(pixelsDrawnBy(KIND_GOLEM, KIND_GOLEM_LEFT), 2000) << "the golem and its arms are drawn";
    // Its shadow alone changes some 500 pixels; the figure over it some 400 more.
    EXPECT_GT(pixelsDrawnBy(KIND_SILVER_GOLEM, KIND_SILVER_GOLEM), 700) << "the stone golem is drawn";
    for (int32_t i = 0; i < gHeadlessMessageBoxes.total && i < HEADLESS_MESSAGE_BOX_MAX; ++i)
        ADD_FAILURE() << "message box: " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
}
