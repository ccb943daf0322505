// The golem fought to its end by the pad: a saved game's adventurer sent on
// a run of the Obsidian Tower, taken by the stage change to its golem's
// arena (floor 20), where the golem rises with its arms, walks, punches,
// slams, leaps and calls up stone golems; she walks at it and swings while
// it is near until it falls, its arms and its stone golems with it, and the
// floor's gates open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/loaders.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "platform/window.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr uint32_t SEED = 61;
constexpr int32_t ADVENTURER = 0;
constexpr int32_t LEVEL = 15;
constexpr int32_t OBSIDIAN_TOWER = 3;
constexpr int32_t GOLEM_FLOOR = 19;
constexpr int32_t FIGHT_TICK_LIMIT = 12000;
constexpr float SWING_REACH = 5.0f;   // the golem's body is some 4 across

void strongAdventurer(GameState& game) { game.adventurers[ADVENTURER].level = LEVEL; }

const Enemy* golemOnFloor() {
    for (const Enemy& e : gEnemies)
        if (e.state != ENEMY_FREE && e.kind == KIND_GOLEM) return &e;
    return nullptr;
}

// The nearest living enemy the blows can reach: the golem, or a stone
// golem it called up.
const Enemy* nearestTarget() {
    const Vector3& at = gParty.positions[0];
    const Enemy* best = nullptr;
    float bestD = 0.0f;
    for (const Enemy& e : gEnemies) {
        if (e.state != ENEMY_ALIVE || e.busy) continue;
        float d = hypotf(e.position.x - at.x, e.position.z - at.z);
        if (!best || d < bestD) {
            best = &e;
            bestD = d;
        }
    }
    return best;
}

struct GolemFightResult {
    bool rose = false;          // the golem stood up out of the arena
    bool punched = false;       // it punched (state 1) and slammed or leapt
    bool leapt = false;
    int32_t summons = 0;        // stone golems seen
    bool golemFell = false;     // it began to die
    bool poolEmptied = false;   // the golem, its arms and its summons are gone
    bool gatesOpened = false;
    bool defeated = false;
    int32_t ticks = 0;
    float hpAtStart = 0.0f;
    float hp = 0.0f;
};

GolemFightResult fightTheGolem() {
    GolemFightResult result;
    HarnessOptions options;
    options.seed = SEED;
    if (!harnessBootSavedGame(options, strongAdventurer)) {
        ADD_FAILURE() << "the saved game did not come up";
        return result;
    }
    gChosenAdventurer = ADVENTURER;
    beginExpedition();
    gRun.dungeonIndex = OBSIDIAN_TOWER;
    gFloorIndex = GOLEM_FLOOR;
    // The floor's stage, changed to as a departure changes to it (the
    // change binds the stage's blocks).
    int32_t shown = gStageIndex;
    selectDungeonStage();
    int32_t stage = gStageIndex;
    gStageIndex = shown;
    EXPECT_GE(stage, 0);
    requestStageChange(stage, 0, 0, GOLEM_FLOOR);
    harnessRunTicks(18);
    EXPECT_GE(harnessRunTicksWhile(isSceneLoading), 0) << "the floor loaded";
    EXPECT_EQ(gFloorIndex, GOLEM_FLOOR);
    EXPECT_NE(golemOnFloor(), nullptr) << "the arena holds its golem";
    result.hpAtStart = gParty.hp;
    bool swung = false;
    bool seenSummon[ENEMY_POOL_SIZE] = {};
    for (; result.ticks < FIGHT_TICK_LIMIT; ++result.ticks) {
        if (gRun.runEndState == RUN_DEFEATED) {
            result.defeated = true;
            break;
        }
        const Enemy* golem = golemOnFloor();
        if (golem && golem->state == ENEMY_ALIVE) {
            if (aiState(*golem) == 0 && golem->position.y > -0.5f) result.rose = true;
            result.punched |= aiState(*golem) == 1;
            result.leapt |= aiState(*golem) == 3;
        }
        if (golem && golem->state == ENEMY_DYING) result.golemFell = true;
        for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
            const Enemy& e = gEnemies[i];
            bool stone = e.state == ENEMY_ALIVE && e.summoned && (e.kind == 35 || e.kind == 36);
            if (stone && !seenSummon[i]) result.summons++;
            seenSummon[i] = stone;
        }
        if (result.golemFell) {
            bool any = false;
            for (const Enemy& e : gEnemies) any = any || e.state != ENEMY_FREE;
            result.poolEmptied |= !any;
        }
        if (result.poolEmptied && gFloorScript.state >= 1) {
            result.gatesOpened = true;
            break;
        }
        uint16_t buttons = 0;
        const Enemy* target = nearestTarget();
        if (isDialogActive() || gEventReady != 0) {
            if (result.ticks % 2 == 0) buttons = gYesNoWindow.openCounter ? BUTTON_CANCEL : BUTTON_CONFIRM;
        } else if (target && gRun.playerControl == PLAYER_FREE) {
            const Vector3& at = gParty.positions[0];
            float d = hypotf(target->position.x - at.x, target->position.z - at.z);
            buttons = padToward(target->position.x, target->position.z);
            if (d < SWING_REACH && !swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
        }
        swung = (buttons & BUTTON_CONFIRM) != 0;
        holdButtons(buttons, 1);
    }
    result.hp = gParty.hp;
    for (int32_t i = 0; i < gHeadlessMessageBoxes.total && i < HEADLESS_MESSAGE_BOX_MAX; ++i)
        ADD_FAILURE() << "message box: " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
    return result;
}

TEST(GolemFight, TheGolemIsFoughtToItsEndByThePad) {
    GolemFightResult r = fightTheGolem();
    EXPECT_FALSE(r.defeated) << "after " << r.ticks << " ticks";
    EXPECT_LT(r.hp, r.hpAtStart) << "its blows land on her";
    EXPECT_TRUE(r.rose);
    EXPECT_TRUE(r.punched);
    EXPECT_TRUE(r.leapt);
    EXPECT_GE(r.summons, 1);
    EXPECT_TRUE(r.golemFell) << "after " << r.ticks << " ticks";
    EXPECT_TRUE(r.poolEmptied);
    EXPECT_TRUE(r.gatesOpened);
}

}  // namespace
