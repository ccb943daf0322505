// The summoning kings and the mouse bosses fought by the pad on their boss
// floors: a saved game's adventurer, a few levels up, begins a run the way
// the game begins one (beginExpedition, then the stage change onto the boss
// floor), waits out the boss's entrance and then walks at the nearest
// living enemy and swings when it is close, until the boss and its summons
// are gone or she is beaten. Each fight twice from the same seed, to the
// same run checksum at the same tick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "game/state_checksum.h"
#include "platform/window.h"
#include "shop/shop.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr uint32_t SEED = 23;
constexpr int32_t ADVENTURER = 0;
constexpr int32_t FIGHT_TICK_LIMIT = 12000;
constexpr float SWING_REACH = 3.0f;
constexpr int32_t STUCK_TICKS = 90;
constexpr int32_t UNSTICK_TICKS = 25;

struct BossFloor {
    const char* name;
    int32_t dungeon;
    int32_t floor;   // 0-based
    int32_t boss;    // its kind
    void (*game)(GameState& game);   // the saved game: the adventurer's level, enough for the floor
};
// One change per level: the harness keeps one written game per change.
template <int32_t LEVEL>
void levelled(GameState& game) {
    game.adventurers[ADVENTURER].level = LEVEL;
}
// The bosses' kinds.
constexpr int32_t KING_SLIME = 23, MOUSE_PANEL = 24, KING_KNIGHT = 49, KING_BAT = 54, KING_PUMPKIN = 55,
                  MOUSE_BRAVE = 59, MOUSE_TUNNY = 60;
// Each king's and mouse's first boss floor in the sample's enemy lists (the
// slime's second: the first is the Jade Way's, which the campaign plays).
// The king knight's is a Boss Rush battle.
const BossFloor BOSS_FLOORS[] = {
    {"KingSlime", 4, 24, KING_SLIME, levelled<70>},    {"KingBat", 2, 4, KING_BAT, levelled<30>},
    {"KingPumpkin", 3, 4, KING_PUMPKIN, levelled<30>}, {"MousePanel", 1, 9, MOUSE_PANEL, levelled<30>},
    {"KingKnight", 5, 44, KING_KNIGHT, levelled<60>},
    {"MouseBrave", 4, 9, MOUSE_BRAVE, levelled<80>},   {"MouseTunny", 4, 59, MOUSE_TUNNY, levelled<80>},
};

const Enemy* findBoss(int32_t kind) {
    for (const Enemy& e : gEnemies)
        if (e.state == ENEMY_ALIVE && e.kind == kind) return &e;
    return nullptr;
}

// The living enemy nearest her; null when none is left.
const Enemy* nearestEnemy() {
    const Vector3& at = gParty.positions[0];
    const Enemy* best = nullptr;
    float bestD = 0.0f;
    for (const Enemy& e : gEnemies) {
        if (e.state != ENEMY_ALIVE) continue;
        float d = hypotf(e.position.x - at.x, e.position.z - at.z);
        if (!best || d < bestD) {
            best = &e;
            bestD = d;
        }
    }
    return best;
}


struct FightResult {
    bool bossMet = false;     // the boss stood on the floor once she was free
    bool bossBeaten = false;
    bool cleared = false;     // nothing left alive or dying
    bool defeated = false;
    int32_t ticks = 0;        // of the fight, from her first free tick
    int32_t summons = 0;      // enemies that came into the fight after it began
    int32_t mostAlive = 0;
    float hp = 0.0f;
    uint64_t checksum = 0;
};

FightResult fightBoss(const BossFloor& f) {
    FightResult result;
    HarnessOptions options;
    options.seed = SEED;
    if (!harnessBootSavedGame(options, f.game)) {
        ADD_FAILURE() << "the saved game did not come up";
        return result;
    }
    gChosenAdventurer = ADVENTURER;
    beginExpedition();
    gRun.dungeonIndex = f.dungeon;
    gFloorIndex = f.floor;
    // The stage of that dungeon's floor; the one shown stays current, so the
    // change binds the new stage's blocks.
    int32_t shown = gStageIndex;
    selectDungeonStage();
    int32_t stage = gStageIndex;
    gStageIndex = shown;
    EXPECT_GE(stage, 0) << f.name;
    requestStageChange(stage, 0, 0, f.floor);
    harnessRunTicks(18);
    EXPECT_GE(harnessRunTicksWhile(isSceneLoading), 0) << f.name << ": the floor loaded";
    EXPECT_EQ(gFloorIndex, f.floor);
    // The countdown, "Equip items in bag?", and the boss's entrance.
    for (int32_t t = 0; t < 900 && (gRun.floorIntroTimer > 0 || gRun.playerControl != PLAYER_FREE); ++t)
        holdButtons((isDialogActive() || gEventReady != 0) && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    EXPECT_EQ(gRun.playerControl, PLAYER_FREE) << f.name;
    result.bossMet = findBoss(f.boss) != nullptr;
    int32_t was[ENEMY_POOL_SIZE];
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) was[i] = gEnemies[i].state;
    bool swung = false;
    Vector3 lastSpot = gParty.positions[0];
    int32_t unstick = 0, unstickTurn = 0;
    for (; result.ticks < FIGHT_TICK_LIMIT; ++result.ticks) {
        if (gRun.runEndState == RUN_DEFEATED) {
            result.defeated = true;
            break;
        }
        if (countEnemies(ENEMY_ALIVE) == 0 && countEnemies(ENEMY_DYING) == 0) {
            result.cleared = true;
            break;
        }
        uint16_t buttons = 0;
        const Enemy* target = isDialogActive() ? nullptr : nearestEnemy();
        if (isDialogActive()) {
            if (result.ticks % 2 == 0) buttons = gYesNoWindow.openCounter ? BUTTON_CANCEL : BUTTON_CONFIRM;
        } else if (target) {
            const Vector3& at = gParty.positions[0];
            float distance = hypotf(target->position.x - at.x, target->position.z - at.z);
            Vector3 aim = target->position;
            if (result.ticks % STUCK_TICKS == 0) {
                float mx = at.x - lastSpot.x, mz = at.z - lastSpot.z;
                if (mx * mx + mz * mz < 1.0f && gParty.actionState == 0 && distance > SWING_REACH) {
                    unstick = UNSTICK_TICKS;
                    ++unstickTurn;
                }
                lastSpot = at;
            }
            if (unstick > 0) {
                --unstick;
                float a = (float)unstickTurn * (PI / 2.0f) + 0.3f;
                aim = Vector3{at.x + 10.0f * sinf(a), at.y, at.z + 10.0f * cosf(a)};
            }
            buttons = padToward(aim.x, aim.z);
            if (distance < SWING_REACH && !swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
        }
        swung = (buttons & BUTTON_CONFIRM) != 0;
        holdButtons(buttons, 1);
        int32_t alive = 0;
        for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
            const Enemy& e = gEnemies[i];
            if (was[i] == ENEMY_FREE && e.state == ENEMY_ALIVE) ++result.summons;
            if (was[i] == ENEMY_ALIVE && e.state == ENEMY_DYING && e.kind == f.boss) result.bossBeaten = true;
            alive += e.state == ENEMY_ALIVE;
            was[i] = e.state;
        }
        if (alive > result.mostAlive) result.mostAlive = alive;
    }
    result.hp = gParty.hp;
    result.checksum = headlessStateChecksum();
    for (int32_t i = 0; i < gHeadlessMessageBoxes.total && i < HEADLESS_MESSAGE_BOX_MAX; ++i)
        ADD_FAILURE() << f.name << ": message box: " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
    return result;
}

class KingBossFight : public ::testing::TestWithParam<BossFloor> {};

TEST_P(KingBossFight, IsFoughtToItsEndByThePadAndRepeatsToItsChecksum) {
    const BossFloor& f = GetParam();
    FightResult first = fightBoss(f);
    EXPECT_TRUE(first.bossMet) << f.name << ": the boss stood on its floor";
    EXPECT_FALSE(first.defeated) << f.name << ": she was beaten after " << first.ticks << " ticks";
    ASSERT_TRUE(first.cleared) << f.name << ": after " << first.ticks << " ticks enemies still stood";
    EXPECT_TRUE(first.bossBeaten) << f.name << ": she beat the boss";
    RecordProperty("fightTicks", first.ticks);
    RecordProperty("summons", first.summons);
    RecordProperty("mostAlive", first.mostAlive);
    RecordProperty("finalHp", (int)first.hp);
    FightResult second = fightBoss(f);
    EXPECT_EQ(second.checksum, first.checksum) << f.name;
    EXPECT_EQ(second.ticks, first.ticks) << f.name;
    EXPECT_EQ(second.summons, first.summons) << f.name;
    EXPECT_EQ(second.cleared, first.cleared) << f.name;
}

INSTANTIATE_TEST_SUITE_P(OnTheirFloors, KingBossFight, ::testing::ValuesIn(BOSS_FLOORS),
                         [](const ::testing::TestParamInfo<BossFloor>& info) { return std::string(info.param.name); });

}  // namespace
