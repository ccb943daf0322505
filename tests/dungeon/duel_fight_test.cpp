// The duel bosses fought by the pad, each from a saved game: the run begun
// the way the game begins one, the boss floor reached as its gate reaches
// it, its arena script run on the real frame loop, and the adventurer
// steered with the pad at the nearest living enemy and swinging when it is
// close, until the script has taken the fight to its end or the run ends in
// defeat. In the archer's garden she goes where each bout wants her: up to
// the archer, to the block she hides in (a player who watched her go in),
// on to the next room. The thief is met twice: on a later visit, and on the
// first, when he leaps from the arena's north wall into the fight. Each duel
// twice from the same seed in one process,
// to the same run checksum at the same tick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/enemies.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "game/state_checksum.h"
#include "platform/window.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr uint32_t SEED = 7;
constexpr int32_t ADVENTURER = 0;
constexpr int32_t DUEL_LEVEL = 25;   // strong enough to win, weak enough to be hurt
constexpr int32_t DUEL_TICK_LIMIT = 20000;
constexpr float SWING_REACH = 2.5f;
constexpr int32_t STUCK_TICKS = 90;     // she has moved less than 1 in this long: a swing clears the way
constexpr float ARENA_FLOOR_REACH = 1.0f;   // a boss this low stands on the arena's floor

struct Duel {
    const char* name;
    int32_t dungeon, floor, boss;
    int32_t seenFlag;   // the story flag of the arena's opening scenes, set: they are not shown again
    int32_t fightOver;  // the arena script's step once the fight is won
};
const Duel DUELS[] = {
    {"the thief", 1, 14, KIND_DUEL_THIEF, FLAG_DUNGEON_1_BOSS_INTRO_SEEN, 4},
    {"the archer", 2, 29, KIND_DUEL_ARCHER, FLAG_GARDEN_BOSS_INTRO_SEEN, 8},
    {"the glyph", 3, 29, KIND_GLYPH, FLAG_TOWER_FIRST_DUEL_INTRO_SEEN, 4},
    {"alma", 4, 49, KIND_ALMA, -1, 4},
    {"the thief in the Boss Rush", 5, 32, KIND_DUEL_THIEF, -1, 1},
    {"the thief's first meeting", 1, 14, KIND_DUEL_THIEF, -1, 4},
};

// The saved game of duel n: a change of its own, as the harness keeps one
// written game per change.
template <int32_t N>
void duelGame(GameState& game) {
    const Duel& duel = DUELS[N];
    game.adventurers[ADVENTURER].level = DUEL_LEVEL;
    if (duel.seenFlag >= 0) game.storyFlags[duel.seenFlag] = 1;
}
void (*const DUEL_GAMES[])(GameState& game) = {duelGame<0>, duelGame<1>, duelGame<2>,
                                                duelGame<3>, duelGame<4>, duelGame<5>};
static_assert(std::size(DUEL_GAMES) == std::size(DUELS));

// The nearest enemy that can be hit (alive, awake and not out of reach).
const Enemy* nearestTarget() {
    const Vector3& at = gParty.positions[0];
    const Enemy* best = nullptr;
    float bestD = 0.0f;
    for (const Enemy& e : gEnemies) {
        if (e.state != ENEMY_ALIVE || e.alpha == 0) continue;
        float d = hypotf(e.position.x - at.x, e.position.z - at.z);
        if (!best || d < bestD) {
            best = &e;
            bestD = d;
        }
    }
    return best;
}

bool groundAt(float x, float z) {
    CollisionHit ground = {};
    return findGroundUnder(x, 5.0f, z, &ground) && ground.floorHeight > -1.0f;
}

struct DuelResult {
    bool grounded = false;     // the arena has ground under the boss's spot
    bool started = false;      // the boss was placed and the fight began
    bool won = false;          // the script took the fight to its end
    bool defeated = false;
    int32_t ticks = 0;         // from the floor's start
    int32_t bossHitsTaken = 0; // ticks on which the boss lost HP
    bool bossOnFloor = false;  // the boss stood on the arena's floor (a wall top is 4 up)
    float damageTaken = 0.0f;
    uint64_t checksum = 0;
};

// The floor as its gate reaches it, on a run begun from the saved game.
bool enterDuelFloor(int32_t n) {
    const Duel& duel = DUELS[n];
    HarnessOptions options;
    options.seed = SEED;
    if (!harnessBootSavedGame(options, DUEL_GAMES[n])) {
        ADD_FAILURE() << "the saved game did not come up";
        return false;
    }
    gChosenAdventurer = ADVENTURER;
    beginExpedition();
    gRun.dungeonIndex = duel.dungeon;
    gFloorIndex = duel.floor;
    // The stage change binds the new stage's blocks: the one shown is kept
    // until then.
    int32_t shown = gStageIndex;
    selectDungeonStage();
    int32_t stage = gStageIndex;
    gStageIndex = shown;
    gFloorStart.expeditionStart = 0;   // reached by its gate: no countdown
    requestStageChange(stage, 0, 0, duel.floor);
    harnessRunTicks(18);
    EXPECT_GE(harnessRunTicksWhile(isSceneLoading), 0) << duel.name << ": the floor loaded";
    return gFloorIndex == duel.floor;
}

// The duel's boss once the floor has placed it; null before.
const Enemy* duelBoss(const Duel& duel) {
    const Enemy* boss = gFloorScript.bossIndex >= 0 ? &gEnemies[gFloorScript.bossIndex] : nullptr;
    if (boss && boss->state != ENEMY_FREE) return boss;
    for (const Enemy& e : gEnemies)
        if (e.state == ENEMY_ALIVE && e.kind == duel.boss) return &e;
    return nullptr;
}

// A first meeting brings its boss in on the script's cue, after its scene.
constexpr int32_t BOSS_CUE_TICKS = 600;

DuelResult fightDuel(int32_t n) {
    const Duel& duel = DUELS[n];
    DuelResult result;
    if (!enterDuelFloor(n)) return result;
    const Enemy* boss = duelBoss(duel);
    for (int32_t t = 0; t < BOSS_CUE_TICKS && !boss; ++t) {
        holdButtons((isDialogActive() || gEventReady != 0) && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
        boss = duelBoss(duel);
    }
    result.started = boss != nullptr && boss->kind == duel.boss;
    result.grounded = result.started && groundAt(boss->position.x, boss->position.z);
    if (duel.boss == KIND_DUEL_ARCHER)
        for (float base : ARCHER_GARDEN_BASES) result.grounded = result.grounded && groundAt(-40.0f, base - 15.0f);
    if (!result.grounded) {
        harnessShutdown();
        return result;
    }
    bool swung = false;
    float bossHp = boss->hp;
    Vector3 lastSpot = gParty.positions[0];
    for (; result.ticks < DUEL_TICK_LIMIT; ++result.ticks) {
        if (gRun.runEndState == RUN_DEFEATED) {
            result.defeated = true;
            break;
        }
        if (gFloorScript.state >= duel.fightOver) {
            result.won = true;
            break;
        }
        uint16_t buttons = 0;
        const Enemy* target = nearestTarget();
        StagedGoal goal;
        if (target) goal = StagedGoal{true, target->position, SWING_REACH, true};
        StagedGoal staged = archerDuelGoal();
        if (staged.any) goal = staged;
        const Vector3& at = gParty.positions[0];
        bool stuck = false;
        if (result.ticks % STUCK_TICKS == 0) {
            stuck = hypotf(at.x - lastSpot.x, at.z - lastSpot.z) < 1.0f && goal.any &&
                    hypotf(goal.at.x - at.x, goal.at.z - at.z) > goal.reach;
            lastSpot = at;
        }
        if (isDialogActive()) {
            if (result.ticks % 2 == 0) buttons = gYesNoWindow.openCounter ? BUTTON_CANCEL : BUTTON_CONFIRM;
        } else if (gEventReady != 0) {
            if (result.ticks % 2 == 0) buttons = BUTTON_CONFIRM;
        } else if (goal.any) {
            float distance = hypotf(goal.at.x - at.x, goal.at.z - at.z);
            if (distance > goal.reach || goal.swing) buttons = padToward(goal.at.x, goal.at.z);
            bool blow = (distance < goal.reach && goal.swing) || stuck;
            if (blow && !swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
        }
        swung = (buttons & BUTTON_CONFIRM) != 0;
        float hpBefore = gParty.hp;
        holdButtons(buttons, 1);
        if (gParty.hp < hpBefore) result.damageTaken += hpBefore - gParty.hp;
        if (boss->kind == duel.boss && boss->hp < bossHp) result.bossHitsTaken++;
        if (boss->kind == duel.boss && boss->position.y < ARENA_FLOOR_REACH) result.bossOnFloor = true;
        bossHp = boss->hp;
    }
    result.checksum = headlessStateChecksum();
    for (int32_t i = 0; i < gHeadlessMessageBoxes.total && i < HEADLESS_MESSAGE_BOX_MAX; ++i)
        ADD_FAILURE() << duel.name << ": message box: " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
    return result;
}

class DuelFight : public ::testing::TestWithParam<int32_t> {};

std::string duelName(const ::testing::TestParamInfo<int32_t>& info) {
    static const char* const NAMES[] = {"Thief", "Archer", "Glyph", "Alma", "BossRushThief", "ThiefFirstMeeting"};
    return NAMES[info.param];
}

}  // namespace

TEST_P(DuelFight, FoughtToItsEndByThePadAndRepeatsToItsChecksum) {
    const Duel& duel = DUELS[GetParam()];
    DuelResult first = fightDuel(GetParam());
    ASSERT_TRUE(first.started) << duel.name << ": the arena placed its boss";
    // The sample stages' arenas got their ground with the fixed floors'
    // blocks (the archer's three rooms of garden among the last); on a
    // stage without it every fighter would fall.
    if (!first.grounded) GTEST_SKIP() << duel.name << ": the arena has no ground";
    ASSERT_TRUE(first.won || first.defeated) << duel.name << ": after " << first.ticks << " ticks the fight went on";
    EXPECT_TRUE(first.bossOnFloor) << duel.name << ": the boss came down into the arena";
    EXPECT_GT(first.bossHitsTaken, 0) << duel.name << ": the boss was hit";
    EXPECT_GT(first.damageTaken, 0.0f) << duel.name << ": and struck back";
    RecordProperty("duelTicks", first.ticks);
    RecordProperty("won", first.won ? 1 : 0);

    DuelResult second = fightDuel(GetParam());
    EXPECT_EQ(second.checksum, first.checksum) << duel.name;
    EXPECT_EQ(second.ticks, first.ticks) << duel.name;
    EXPECT_EQ(second.won, first.won) << duel.name;
    EXPECT_EQ(second.damageTaken, first.damageTaken) << duel.name;
}

INSTANTIATE_TEST_SUITE_P(DuelBoss, DuelFight, ::testing::Values(0, 1, 2, 3, 4, 5), duelName);
