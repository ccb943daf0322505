// The story's last floor played by the pad from a saved game: a run begun
// the way the game begins one, taken to the last floor of the deepest
// dungeon on the last day, fought and won, and the ending saved and loaded.
// And the model bosses fought to their end by the pad.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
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
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "shop/shop.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/harness/scripted_player.h"

namespace {

constexpr int32_t ADVENTURER = 0;
constexpr int32_t DEEPEST_DUNGEON = 4;
constexpr int32_t FINAL_FLOOR = 99;
constexpr float SWING_REACH = 3.5f;
// The boss's body; its core and two hands ride and fight beside it.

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

namespace {

// The story's last day: its night pays the last week's debt.
constexpr int32_t LAST_DATE = 35;
constexpr int32_t LAST_PHASE = 3;              // the run is the day's last outing
constexpr int32_t MONEY_FOR_THE_LAST_DEBT = 600000;
constexpr int32_t FINAL_ADVENTURER = 0;
constexpr int32_t FINAL_LEVEL = 99;
constexpr int32_t ENDING_SLOT = 1;
constexpr int32_t FIGHT_TICK_LIMIT = 30000;
constexpr int32_t SCENE_TICK_LIMIT = 6000;
// The armgolem keeps in front of her at some 7 units and a few up; her
// blows reach its bulk from there.
constexpr float ARMGOLEM_SWING_REACH = 8.0f;

void lastDayOut(GameState& game) {
    game.date = LAST_DATE;
    game.dayPhase = LAST_PHASE;
    game.money = MONEY_FOR_THE_LAST_DEBT;
    game.adventurers[FINAL_ADVENTURER].level = FINAL_LEVEL;
    game.storyFlags[FLAG_ADVENTURER_AVAILABLE + FINAL_ADVENTURER] = 1;
}

// Blows land only on the armgolem's body, and not while a pillar pays for
// a sixth; its core and hands are not what fells it.
bool armgolemOpen(const Enemy& e) { return e.kind == KIND_ARMGOLEM && e.busy == 0; }
bool bossDown() { return gFloorScript.state >= 13 || gRun.runEndState != RUN_GOES_ON; }

// The lowest the leader or the follower stood on the last floor: its hall is
// flat at 0, and a hop or a knock-back only rises.
float sLowest = 0.0f;
void watchGround() {
    if (gFloorIndex != FINAL_FLOOR || gGameMode != GAME_MODE_FIELD) return;
    for (int32_t k = 0; k < 2; k++) sLowest = fminf(sLowest, gParty.positions[k].y);
}

bool confirmUntil(bool (*done)(), int32_t limit) {
    for (int32_t t = 0; t < limit; ++t) {
        if (done()) return true;
        holdButtons(t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
        watchGround();
    }
    return done();
}

}  // namespace

// The last floor from a saved game on the story's last day, by the pad: up
// the corridor, through the scenes and the coin stream, the armgolem fought
// sixth by sixth until it falls, the finale's scenes, and home as cleared,
// the party on the hall's floor throughout.
// The day's last shop phase and its night's report pay the last debt; the
// ending's scenes give a True Card and ask to save: the endless game goes
// into a slot, and the title's Load takes it up into endless play.
TEST(FinalFloorWholeGame, TheLastFightIsWonByThePadAndItsEndingSaveStartsEndlessPlay) {
    FightStart start;
    start.seed = 36;
    start.adventurer = FINAL_ADVENTURER;
    start.dungeon = DEEPEST_DUNGEON;
    start.floor = FINAL_FLOOR;
    start.change = lastDayOut;
    ASSERT_TRUE(startFightFloor(start)) << "the last floor came up";
    ASSERT_EQ(gFloorScript.state, 0);

    Player player;
    sLowest = 0.0f;
    while (player.ticks < SCENE_TICK_LIMIT && gFloorScript.state < 8) {
        player.step(0, -1, BUTTON_UP);
        watchGround();
    }
    ASSERT_GE(gFloorScript.state, 8) << "the armgolem came, tick " << player.ticks;
    EXPECT_TRUE(storyFlag(FLAG_FINAL_BOSS_MET));

    FightPlan plan;
    plan.tickLimit = FIGHT_TICK_LIMIT;
    plan.swingReach = ARMGOLEM_SWING_REACH;
    plan.isTarget = armgolemOpen;
    plan.done = bossDown;
    plan.afterTick = watchGround;
    const FightResult fight = fightFloor(plan);
    ASSERT_FALSE(fight.defeated) << "after " << fight.ticks << " ticks";
    ASSERT_EQ(gFloorScript.state, 13) << "the armgolem fell, after " << fight.ticks << " ticks";
    EXPECT_GT(fight.damageTaken, 0.0f) << "it fought back";

    // The finale plays to the run's end, and she comes home cleared.
    ASSERT_TRUE(confirmUntil([] { return gRun.runEndState != RUN_GOES_ON; }, SCENE_TICK_LIMIT))
        << "finale state " << gFloorScript.state;
    EXPECT_EQ(gRun.runEndState, RUN_CLEARED);
    EXPECT_GT(sLowest, -0.01f) << "she and the follower stood on the hall's floor all along";
    EXPECT_TRUE(storyFlag(FLAG_STORY_FLOOR_CLEARED));
    EXPECT_TRUE(storyFlag(FLAG_DELIVERY_DUE));
    ASSERT_TRUE(confirmUntil([] { return gGameMode == GAME_MODE_WORLD_MAP && !isSceneLoading(); }, SCENE_TICK_LIMIT))
        << "home to the town, mode " << gGameMode;

    // The town plays the story's delivery as soon as it is up.
    ASSERT_TRUE(confirmUntil([] { return !storyFlag(FLAG_DELIVERY_DUE) && gEventReady == 0; }, SCENE_TICK_LIMIT));
    EXPECT_TRUE(storyFlag(FLAG_ADVENTURER_7_AVAILABLE)) << "the delivery brought the eighth adventurer";
    // The rest of the day in the shop, to the night's report and its payment.
    ScriptedPlayerOptions day;
    day.market = false;
    day.lastDate = LAST_DATE;
    const ScriptedPlayerRun rest = playScriptedDays(day);
    ASSERT_STREQ(rest.failure, "");
    ASSERT_EQ(rest.paymentsMade, 1);
    ASSERT_EQ(gGameMode, GAME_MODE_ENDING_SAVE);

    // The ending: its scenes, the True Card, and "Save the game?" yes; the
    // endless game goes into the slot, then no, and the title.
    ASSERT_TRUE(playEndingSave(ENDING_SLOT));
    const GameState& endless = gSaveImage.slots[ENDING_SLOT];
    EXPECT_EQ(endless.playMode, PLAY_MODE_ENDLESS);
    EXPECT_EQ(endless.storyFlags[FLAG_ENDLESS], 1);
    EXPECT_EQ(endless.storyFlags[FLAG_ADVENTURER_CARD + FINAL_ADVENTURER], 1) << "her True Card";
    harnessShutdown();

    // The title's Load takes the slot up: endless play on the shop floor.
    HarnessOptions options;
    options.seed = 37;
    ASSERT_TRUE(harnessLoadSavedSlot(options, ENDING_SLOT));
    const GameState& loaded = runningGameState();
    EXPECT_EQ(loaded.playMode, PLAY_MODE_ENDLESS);
    EXPECT_EQ(loaded.date, LAST_DATE + 1);
    EXPECT_EQ(gGameMode, GAME_MODE_FIELD);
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
// falls. The caterpillar walks the floor like any enemy; the other model
// bosses keep to their arenas and are fought on their own floors below.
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

namespace {

// A model boss on its own floor, from a saved game, by the pad, to its end:
// the driver aims at what can be struck (its summons are left be) and
// swings from as far as its bulk reaches. She comes at about the level of
// the boss she fights; at the crab, which turns aside every blow but those
// on its front, at the highest, or the fight takes long.
struct ModelBossCase {
    const char* name;
    int32_t dungeon;
    int32_t floor;   // 0-based
    int32_t kind;    // the boss whose fall ends the fight
    int32_t targetKind;
    float swingReach;
    void (*adventurer)(GameState& game);   // her level in the saved game
    Vector3 (*strikePoint)(const Enemy& e);
};

// A saved game is kept per change, so each level has its own.
template <int32_t LEVEL>
void adventurerAtLevel(GameState& game) {
    game.adventurers[FINAL_ADVENTURER].level = LEVEL;
    game.storyFlags[FLAG_ADVENTURER_AVAILABLE + FINAL_ADVENTURER] = 1;
}

constexpr int32_t TENTACLE_TIPS[2] = {1, 2};   // the jellyfish's attach points, where it is hit

// The nearer of the jellyfish's two tentacle tips, the only places a blow
// finds it: its bell keeps to a height of 6.
Vector3 nearerTentacleTip(const Enemy& e) {
    const Vector3& at = gParty.positions[0];
    const Vector3& a = e.attachPos[TENTACLE_TIPS[0]];
    const Vector3& b = e.attachPos[TENTACLE_TIPS[1]];
    return hypotf(a.x - at.x, a.z - at.z) <= hypotf(b.x - at.x, b.z - at.z) ? a : b;
}

const ModelBossCase MODEL_BOSSES[] = {
    // Its push keeps her 4 off: she swings from there.
    {"BlackCrab", 4, 89, KIND_CRAB_BLACK, KIND_CRAB_BLACK, 5.0f, adventurerAtLevel<FINAL_LEVEL>, nullptr},
    // The Amber Garden's crab, at the level its floors give her.
    {"Crab", 2, 19, KIND_CRAB, KIND_CRAB, 5.0f, adventurerAtLevel<16>, nullptr},
    {"RedJellyfish", 4, 39, KIND_JELLYFISH_RED, KIND_JELLYFISH_RED, 3.0f, adventurerAtLevel<40>, nearerTentacleTip},
    // The devil hand turns every blow aside: it is the glyph's, and falls
    // with it. She fights the glyph under the hand's sweeps and slams.
    {"DevilHand", 5, 45, KIND_DEVIL_HAND, KIND_GLYPH, FIGHT_SWING_REACH, adventurerAtLevel<75>, nullptr},
};
constexpr int32_t MODEL_BOSS_TICK_LIMIT = 30000;

const ModelBossCase* sBoss = nullptr;
bool sBossSeen = false;
bool sBossDrawn = false;   // its model drawn, its attach points (claws, tips, palm) placed

bool isBossTarget(const Enemy& e) { return e.kind == sBoss->targetKind; }
bool bossFallen() {
    bool alive = false;
    for (const Enemy& e : gEnemies) {
        if (e.kind != sBoss->kind || e.state != ENEMY_ALIVE) continue;
        alive = true;
        sBossDrawn = sBossDrawn || e.attachWritten != 0;
    }
    sBossSeen = sBossSeen || alive;
    return sBossSeen && !alive;
}

FightResult fightModelBoss(const ModelBossCase& c) {
    sBoss = &c;
    sBossSeen = sBossDrawn = false;
    FightStart start;
    start.seed = 68;
    start.adventurer = FINAL_ADVENTURER;
    start.dungeon = c.dungeon;
    start.floor = c.floor;
    start.change = c.adventurer;
    if (!startFightFloor(start)) {
        ADD_FAILURE() << c.name << ": its floor did not come up";
        return FightResult{};
    }
    FightPlan plan;
    plan.tickLimit = MODEL_BOSS_TICK_LIMIT;
    plan.swingReach = c.swingReach;
    plan.isTarget = isBossTarget;
    plan.done = bossFallen;
    plan.strikePoint = c.strikePoint;
    FightResult r = fightFloor(plan);
    r.cleared = bossFallen();
    harnessShutdown();
    return r;
}

void PrintTo(const ModelBossCase& c, std::ostream* out) { *out << c.name; }

class ModelBossFight : public ::testing::TestWithParam<ModelBossCase> {};

}  // namespace

TEST_P(ModelBossFight, IsFoughtToItsEndByThePadTwiceAlike) {
    const ModelBossCase& c = GetParam();
    const FightResult first = fightModelBoss(c);
    EXPECT_TRUE(first.cleared) << c.name << " still stands after " << first.ticks << " ticks";
    EXPECT_FALSE(first.defeated) << c.name;
    EXPECT_GT(first.damageTaken, 0.0f) << c.name << " fought back";
    EXPECT_TRUE(sBossDrawn) << c.name << ": its floor loads its model";
    const FightResult second = fightModelBoss(c);
    EXPECT_EQ(second.checksum, first.checksum) << c.name << ": the fight repeats";
}

INSTANTIATE_TEST_SUITE_P(ModelBossWholeGame, ModelBossFight, ::testing::ValuesIn(MODEL_BOSSES),
                         [](const ::testing::TestParamInfo<ModelBossCase>& info) { return std::string(info.param.name); });
