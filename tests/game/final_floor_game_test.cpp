// The story's last floor played by the pad from a saved game: a run begun
// the way the game begins one, taken to the last floor of the deepest
// dungeon on the last day. The adventurer walks up the corridor, the scenes
// are answered as they come, and the fight begins with her on the arena's
// ground. And a model boss fought to its end by the pad on a floor of its
// dungeon.
#include <gtest/gtest.h>

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "shop/shop.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr int32_t ADVENTURER = 0;
constexpr int32_t DEEPEST_DUNGEON = 4;
constexpr int32_t FINAL_FLOOR = 99;
constexpr float SWING_REACH = 3.5f;
// The boss's four parts: the armgolem, its core and its two hands.
constexpr int32_t BOSS_FIRST_KIND = 73;
constexpr int32_t BOSS_LAST_KIND = 76;

const struct {
    uint16_t buttons;
    float heading;
} PAD[] = {
    {BUTTON_UP, 0.0f},
    {BUTTON_UP | BUTTON_LEFT, PI / 4.0f},
    {BUTTON_LEFT, PI / 2.0f},
    {BUTTON_DOWN | BUTTON_LEFT, 3.0f * PI / 4.0f},
    {BUTTON_DOWN, PI},
    {BUTTON_DOWN | BUTTON_RIGHT, 5.0f * PI / 4.0f},
    {BUTTON_RIGHT, 3.0f * PI / 2.0f},
    {BUTTON_UP | BUTTON_RIGHT, 7.0f * PI / 4.0f},
};

// The pad direction that turns her nearest toward (x, z).
uint16_t padToward(float x, float z) {
    const Vector3& at = gParty.positions[0];
    float bearing = atan2f(x - at.x, z - at.z);
    uint16_t best = 0;
    float bestGap = 10.0f;
    for (const auto& d : PAD) {
        float gap = fmodf(d.heading - gCamera.yaw - bearing, 2.0f * PI);
        if (gap < 0.0f) gap += 2.0f * PI;
        if (gap > PI) gap = 2.0f * PI - gap;
        if (gap < bestGap) {
            bestGap = gap;
            best = d.buttons;
        }
    }
    return best;
}

Enemy* nearestAlive(int32_t kindFrom, int32_t kindTo) {
    Enemy* best = nullptr;
    float bestDistance = 1e9f;
    const Vector3& at = gParty.positions[0];
    for (Enemy& e : gEnemies) {
        if (e.state != ENEMY_ALIVE || e.kind < kindFrom || e.kind > kindTo || e.busy) continue;
        float d = hypotf(e.position.x - at.x, e.position.z - at.z);
        if (d < bestDistance) {
            bestDistance = d;
            best = &e;
        }
    }
    return best;
}

// The stage a floor is played on; the shown stage stays bound, as a gate
// leaves it, so the change loads the floor's own blocks.
int32_t stageForFloor(int32_t dungeon, int32_t floor) {
    gRun.dungeonIndex = dungeon;
    gFloorIndex = floor;
    int32_t shown = gStageIndex;
    selectDungeonStage();
    int32_t stage = gStageIndex;
    gStageIndex = shown;
    return stage;
}

// The run begun on the morning of the saved game, straight onto the floor.
bool beginRunOn(int32_t dungeon, int32_t floor) {
    gChosenAdventurer = ADVENTURER;
    beginExpedition();
    int32_t stage = stageForFloor(dungeon, floor);
    if (stage < 0) return false;
    requestStageChange(stage, 0, 0, floor);
    harnessRunTicks(18);
    return harnessRunTicksWhile(isSceneLoading) >= 0 && gFloorIndex == floor;
}

// One tick of a player: scenes and questions answered, else the pad steered
// at the nearest enemy of the kinds, swinging when close.
struct Player {
    int32_t ticks = 0;
    bool swung = false;
    void step(int32_t kindFrom, int32_t kindTo, uint16_t otherwise = 0) {
        uint16_t buttons = 0;
        if (gEventReady != 0 || isDialogActive() || isSceneLoading()) {
            if (ticks % 2 == 0) buttons = gYesNoWindow.openCounter ? BUTTON_CANCEL : BUTTON_CONFIRM;
        } else if (Enemy* e = gRun.playerControl == PLAYER_FREE ? nearestAlive(kindFrom, kindTo) : nullptr) {
            float d = hypotf(e->position.x - gParty.positions[0].x, e->position.z - gParty.positions[0].z);
            buttons = d > SWING_REACH * 0.6f ? padToward(e->position.x, e->position.z) : 0;
            if (d < SWING_REACH && !swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
        } else {
            buttons = otherwise;
        }
        swung = (buttons & BUTTON_CONFIRM) != 0 && gEventReady == 0;
        holdButtons(buttons, 1);
        ticks++;
    }
};

void lastDay(GameState& game) {
    game.date = 36;
    game.adventurers[ADVENTURER].level = 40;
    game.storyFlags[FLAG_ADVENTURER_AVAILABLE + ADVENTURER] = 1;
}

}  // namespace

// The last floor from the saved game's last day, by the pad: up the
// corridor, through the scenes and the coin stream, to the fight, which she
// fights standing on the arena's ground.
TEST(FinalFloorWholeGame, TheLastFloorIsWalkedUpByThePadToItsFightOnTheArena) {
    HarnessOptions options;
    options.seed = 36;
    ASSERT_TRUE(harnessBootSavedGame(options, lastDay));
    ASSERT_TRUE(beginRunOn(DEEPEST_DUNGEON, FINAL_FLOOR)) << "the last floor came up";
    ASSERT_EQ(gFloorScript.state, 0);

    Player player;
    while (player.ticks < 6000 && gFloorScript.state < 10) player.step(0, -1, BUTTON_UP);
    EXPECT_EQ(gFloorScript.state, 10) << "the fight began, tick " << player.ticks;
    EXPECT_TRUE(storyFlag(FLAG_FINAL_BOSS_MET));
    CollisionHit ground = {};
    EXPECT_TRUE(findGroundUnder(-40.0f, 8.0f, -50.0f, &ground)) << "the arena's ground under the line-up";
    const int32_t fightStart = player.ticks;
    while (player.ticks - fightStart < 1200 && gRun.runEndState == RUN_GOES_ON)
        player.step(BOSS_FIRST_KIND, BOSS_LAST_KIND);
    EXPECT_GT(gParty.positions[0].y, -1.0f) << "she fights on the arena, not below it";
    harnessShutdown();
}

namespace {

// The model boss fought here.
constexpr int32_t CATERPILLAR = 67;

Enemy* liveBoss(int32_t index) {
    Enemy& e = gEnemies[index];
    return e.state == ENEMY_ALIVE ? &e : nullptr;
}

}  // namespace

// A model boss fought to its end by the pad: a saved game's run begun on a
// quiet floor of the second dungeon (its enemy list emptied), the boss set
// down awake where she stands, and she steered at it and swinging until it
// falls. The caterpillar walks the floor like any enemy. The jellyfish and
// the devil hand keep to the arena around (-40, -40) and its ground, and
// the crab turns hits aside unless struck in front or knocked over by a
// bomb: their fights wait for the boss floors' arena ground.
TEST(ModelBossWholeGame, TheCaterpillarIsFoughtToItsEndByThePad) {
    for (int32_t kind : {CATERPILLAR}) {
        HarnessOptions options;
        options.seed = 67 + kind;
        ASSERT_TRUE(harnessBootSavedGame(options, lastDay));
        parseFloorEnemyLists("", 0);
        ASSERT_TRUE(beginRunOn(1, 2)) << "kind " << kind;
        Player player;
        for (int32_t t = 0; t < 600 && (gRun.floorIntroTimer > 0 || gRun.playerControl != PLAYER_FREE); ++t)
            player.step(0, -1);
        const Vector3 at = gParty.positions[0];
        Enemy* boss = spawnEnemy(at.x, at.y, at.z, kind);
        ASSERT_NE(boss, nullptr);
        boss->hp = boss->maxHp = boss->shownHp = 60.0f;
        int32_t index = boss->index;
        while (player.ticks < 20000 && liveBoss(index) && gRun.runEndState == RUN_GOES_ON) player.step(kind, kind);
        EXPECT_EQ(liveBoss(index), nullptr) << "kind " << kind << " still stands after " << player.ticks << " ticks";
        EXPECT_EQ(gRun.runEndState, RUN_GOES_ON) << "kind " << kind << ": she was beaten";
        harnessShutdown();
        parseFloorEnemyLists("", 0);
    }
}
