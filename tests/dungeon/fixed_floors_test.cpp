// The fixed floors and the boss-floor sequence on the booted game: every
// boss floor names its boss, the arenas place their bosses and hidden gates,
// the common sequence runs its banner, intro and gates on the real frame
// loop, a revisit after the story's fight opens at once, and the guild's
// first departure waits for a busy stage.
#include "dungeon/fixed_floors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/departure.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_files.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/enemies.h"
#include "dungeon/spawn_tables.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "field/field_state.h"
#include "platform/audio.h"
#include "platform/file_requests.h"
#include "tests/harness/buttons.h"
#include "tests/harness/fight_driver.h"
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
    // The floor as a departure or a gate reaches it: its stage, the load
    // (which binds the stage's blocks when the stage changes), and the
    // floor start with its set-up.
    void enterFloor(int32_t dungeon, int32_t floor) {
        gRun.dungeonIndex = dungeon;
        gFloorIndex = floor;
        int32_t shown = gStageIndex;
        selectDungeonStage();
        int32_t stage = gStageIndex;
        gStageIndex = shown;
        ASSERT_GE(stage, 0);
        gFloorStart.expeditionStart = 0;   // a floor reached by its gate: no countdown
        requestStageChange(stage, 0, 0, floor);
        harnessRunTicks(18);
        ASSERT_GE(harnessRunTicksWhile(isSceneLoading), 0) << "the floor loaded";
        ASSERT_EQ(gFloorIndex, floor);
    }
    // Ticks until the floor's sequence timer reaches t (at most 2000).
    static void runUntilTimer(int32_t t) {
        for (int32_t i = 0; i < 2000 && gFloorScript.sequenceTimer < t; i++) {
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

// The same game with its sound on the headless device, so that the clips the
// sequence plays are asked for.
class BossSequenceVoiceGame : public FixedFloorGame {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.audio = &AUDIO_HEADLESS;
        ASSERT_TRUE(harnessBootSavedGame(options));
        ASSERT_EQ(gGameMode, GAME_MODE_FIELD);
    }
    void TearDown() override {
        fileRequestsRecord(false);
        FixedFloorGame::TearDown();
    }
    // The start lines of any adventurer asked for since the record began.
    static std::vector<std::string> startVoicesRequested() {
        std::vector<std::string> voices;
        for (int32_t i = 0; i < fileRequestKept(); ++i) {
            FileRequest r = fileRequestAt(i);
            for (const BossStartVoice& set : BOSS_START_VOICES)
                for (int32_t k = 0; k < set.count; ++k)
                    if (strcmp(r.path, set.paths[k]) == 0) voices.push_back(r.path);
        }
        return voices;
    }
};

}  // namespace

// The boss a banner word names: the kinds that stand for it (either colour
// of a golem, crab or jellyfish, any of the mice), and the bosses that may
// stand beside it (a golem's arms; the glyph at the devil hand's first
// floor). "monster" names a horde: no boss at all, but for the king knight
// with his guard in the Boss Rush.
struct BannerBoss {
    const char* word;
    int32_t kinds[3];
    int32_t beside[4];
};
constexpr int32_t NONE = -1;
const BannerBoss BANNER_BOSSES[] = {
    {"kingslim", {KIND_KING_SLIME, NONE, NONE}, {NONE, NONE, NONE, NONE}},
    {"jijo", {KIND_MOUSE_PANEL, KIND_MOUSE_BRAVE, KIND_MOUSE_TUNNY}, {NONE, NONE, NONE, NONE}},
    {"rerado", {KIND_DUEL_THIEF, NONE, NONE}, {NONE, NONE, NONE, NONE}},
    {"kingahriman", {KIND_KING_BAT, NONE, NONE}, {NONE, NONE, NONE, NONE}},
    {"omu", {KIND_CATERPILLAR, NONE, NONE}, {NONE, NONE, NONE, NONE}},
    {"monster", {NONE, NONE, NONE}, {NONE, NONE, NONE, NONE}},
    {"kani", {KIND_CRAB, KIND_CRAB_BLACK, NONE}, {NONE, NONE, NONE, NONE}},
    {"zazuru", {KIND_DUEL_ARCHER, NONE, NONE}, {NONE, NONE, NONE, NONE}},
    {"kabocha", {KIND_KING_PUMPKIN, NONE, NONE}, {NONE, NONE, NONE, NONE}},
    {"kurage", {KIND_JELLYFISH, KIND_JELLYFISH_RED, NONE}, {NONE, NONE, NONE, NONE}},
    {"gorem", {KIND_GOLEM, KIND_GOLEM_DARK, NONE},
     {KIND_GOLEM_RIGHT, KIND_GOLEM_LEFT, KIND_GOLEM_DARK_RIGHT, KIND_GOLEM_DARK_LEFT}},
    {"dedar", {KIND_GLYPH, NONE, NONE}, {NONE, NONE, NONE, NONE}},
    {"dedar2", {KIND_DEVIL_HAND, NONE, NONE}, {KIND_GLYPH, NONE, NONE, NONE}},
    {"zoze", {KIND_ALMA, NONE, NONE}, {NONE, NONE, NONE, NONE}},
    {"zoze2", {KIND_ARMGOLEM, NONE, NONE}, {NONE, NONE, NONE, NONE}},
};

// Every boss floor of the story's dungeons and every Boss Rush floor, played
// from its start until its banner rises: the banner the floor loaded names
// the boss standing there, or, for a horde, the many enemies and no boss.
// The floors that raise no banner are the garden's (the archer's bouts, in
// the story and in the Boss Rush) and the meeting floor, where nobody is
// fought. The final floor (dungeon 4 floor 99) has its own test.
TEST_F(FixedFloorGame, EveryBossFloorsBannerNamesTheBossItPlaces) {
    struct Floor {
        int32_t dungeon, floor;
    };
    std::vector<Floor> floors;
    for (int32_t d = 1; d <= 4; d++) {
        gRun.dungeonIndex = d;
        for (gFloorIndex = 0; gFloorIndex < getDungeonFloorCount(d); gFloorIndex++)
            if (isBossFloor() && !(d == 4 && gFloorIndex == 99)) floors.push_back(Floor{d, gFloorIndex});
    }
    for (int32_t f = 30; f <= 58; f++) floors.push_back(Floor{BOSS_RUSH_DUNGEON, f});
    const std::string prefix = "bmp/title/bossname_";
    std::vector<std::string> bannerless, kingKnightBattles;
    for (const Floor& floor : floors) {
        const std::string where = std::to_string(floor.dungeon) + "/" + std::to_string(floor.floor);
        SCOPED_TRACE("dungeon/floor " + where);
        fileRequestsRecord(true);
        enterFloor(floor.dungeon, floor.floor);
        std::string word;
        for (int32_t i = 0; i < fileRequestKept(); ++i) {
            std::string path = fileRequestAt(i).path;
            if (path.rfind(prefix, 0) == 0) word = path.substr(prefix.size(), path.size() - prefix.size() - 4);
        }
        fileRequestsRecord(false);
        const BannerBoss* boss = nullptr;
        for (const BannerBoss& b : BANNER_BOSSES)
            if (word == b.word) boss = &b;
        ASSERT_NE(boss, nullptr) << "banner word \"" << word << "\"";
        // A horde outside the Boss Rush comes over the rooms of a floor with
        // no boss; a Boss Rush battle is one room, its horde the boss group.
        bool bossRush = floor.dungeon == BOSS_RUSH_DUNGEON;
        EXPECT_EQ(hasBossOnFloor(), word != "monster" || bossRush || (floor.dungeon == 4 && floor.floor == 29));

        bool shown = false;
        for (int32_t t = 0; t < 600 && !shown; t++) {
            bool answer = (isDialogActive() || gEventReady != 0) && t % 2 == 0;
            holdButtons(answer ? BUTTON_CONFIRM : 0, 1);
            shown = gHudTimers.bannerActive > 0 && gHudTimers.bannerKind == 0;
        }
        if (!shown) {
            bannerless.push_back(where);
            continue;
        }
        int32_t alive = 0;
        std::vector<int32_t> bosses;
        for (const Enemy& e : gEnemies) {
            if (e.state == ENEMY_FREE) continue;
            alive++;
            if (isBossKind(e.kind)) bosses.push_back(e.kind);
        }
        auto in = [](const int32_t* kinds, int32_t n, int32_t kind) { return std::find(kinds, kinds + n, kind) != kinds + n; };
        // The king knight has no word of his own: his Boss Rush battle is a
        // "monster" floor, he and his guard the many.
        if (boss->kinds[0] == NONE && bossRush && bosses == std::vector<int32_t>{KIND_KING_KNIGHT}) {
            kingKnightBattles.push_back(where);
            continue;
        }
        if (boss->kinds[0] == NONE) {
            EXPECT_TRUE(bosses.empty()) << "a horde floor places boss kind " << bosses.front();
            EXPECT_GE(alive, 3) << "a horde";
            continue;
        }
        bool named = false;
        for (int32_t kind : bosses) {
            named = named || in(boss->kinds, 3, kind);
            EXPECT_TRUE(in(boss->kinds, 3, kind) || in(boss->beside, 4, kind))
                << "banner \"" << word << "\" over boss kind " << kind;
        }
        EXPECT_TRUE(named) << "banner \"" << word << "\": its boss is not on the floor";
    }
    EXPECT_EQ(bannerless, (std::vector<std::string>{"2/29", "4/79", "5/37"}));
    EXPECT_EQ(kingKnightBattles, (std::vector<std::string>{"5/44"}));
}

// The arenas place the boss kind their table names, waiting, with the
// gates still hidden.
TEST_F(FixedFloorGame, TheArenasPlaceTheirBosses) {
    const struct {
        int32_t dungeon, floor, kind;
    } CASES[] = {
        {1, 4, KIND_KING_SLIME}, {2, 29, KIND_DUEL_ARCHER}, {3, 19, KIND_GOLEM}, {3, 49, KIND_GLYPH},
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

// Every boss floor with a boss lines the party up facing the camera (facing
// 0), and a fall brings the player back to the floor's start with that
// heading, however she stood when she fell.
TEST_F(FixedFloorGame, EveryBossFloorStartsFacingTheCameraAndAFallRestoresIt) {
    std::vector<std::pair<int32_t, int32_t>> floors;
    for (int32_t d = 0; d < DUNGEON_COUNT_TOTAL; d++) {
        gRun.dungeonIndex = d;
        for (gFloorIndex = 0; gFloorIndex < getDungeonFloorCount(d); gFloorIndex++)
            if (isBossFloor() && !(d == 4 && gFloorIndex == 99)) floors.emplace_back(d, gFloorIndex);
    }
    int32_t linedUp = 0;
    for (const auto& [dungeon, floor] : floors) {
        SCOPED_TRACE(testing::Message() << "dungeon " << dungeon << " floor " << floor);
        enterFloor(dungeon, floor);
        if (!hasBossOnFloor()) continue;   // a horde's floor has no line-up
        linedUp++;
        EXPECT_EQ(gParty.facing, 0.0f);
        EXPECT_EQ(gFloorStart.floorStartHeading, 0.0f);
    }
    EXPECT_GE(linedUp, 20);

    enterFloor(1, 4);
    runUntilTimer(300);   // the intro is over: she is free
    for (int32_t k = 0; k < 600 && (isDialogActive() || gEventReady); ++k) holdButtons(k % 2 ? BUTTON_CONFIRM : 0, 1);
    // She walks off to one side, then drops below the stage's death height.
    for (int32_t t = 0; t < 20; t++) holdButtons(padToward(gParty.positions[0].x + 10.0f, gParty.positions[0].z), 1);
    ASSERT_NE(gParty.facing, 0.0f) << "she turned to walk";
    gParty.positions[0].y = (float)gCurrentStage->deathheight - 2.0f;
    harnessRunTicks(1);
    ASSERT_GT(gFieldEvents.fallTimer, 0) << "she fell";
    for (int32_t t = 0; t < 100 && gFieldEvents.fallTimer > 0; t++) harnessRunTicks(1);
    EXPECT_EQ(gFieldEvents.fallTimer, 0);
    EXPECT_EQ(gParty.positions[0].x, gFloorPlan.floorStartPos.x);
    EXPECT_EQ(gParty.positions[0].z, gFloorPlan.floorStartPos.z);
    EXPECT_EQ(gParty.facing, 0.0f) << "the floor's start heading";
}

// The common sequence: the banner and boss music at 30, the player held for
// the camera's look at the arena until 240, then the walk on; the gates stay
// hidden while any enemy record is in use and open once the pool is empty.
TEST_F(BossSequenceGame, RunsItsIntroAndOpensTheGatesOnceThePoolIsEmpty) {
    enterFloor(2, 4);
    ASSERT_EQ(gFloorScript.state, 0);
    ASSERT_GE(liveOfKind(KIND_KING_BAT), 1);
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

// The adventurer's start line plays once, as the intro hands her the
// floor at 240, and never before; adventurer 5 has none.
TEST_F(BossSequenceVoiceGame, TheAdventurersLineComesAt240AndNoneForTheSixth) {
    for (int32_t adventurer : {0, 1, 5}) {
        SCOPED_TRACE(adventurer);
        gChosenAdventurer = adventurer;
        beginExpedition();
        enterFloor(2, 4);
        fileRequestsRecord(true);
        runUntilTimer(239);
        EXPECT_TRUE(startVoicesRequested().empty()) << "before the intro ends";
        runUntilTimer(242);
        std::vector<std::string> voices = startVoicesRequested();
        const BossStartVoice& own = BOSS_START_VOICES[adventurer];
        if (own.count == 0) {
            EXPECT_TRUE(voices.empty());
        } else {
            ASSERT_EQ(voices.size(), 1u);
            EXPECT_TRUE(voices[0] == own.paths[0] || (own.count == 2 && voices[0] == own.paths[1])) << voices[0];
        }
        fileRequestsRecord(false);
    }
}

// The glyph's last floor pans the scripted camera over the arena until 280
// without a break: the fight's start at 160 makes the arena's view ready
// (walk, fixed point, music, banner) but does not show it for a frame.
TEST_F(BossSequenceGame, TheGlyphsLastFloorPansUnbrokenTo280) {
    runningGameState().storyFlags[FLAG_TOWER_LAST_DUEL_INTRO_SEEN] = 1;   // its scene was seen before
    enterFloor(3, 49);
    ASSERT_EQ(gFloorScript.state, 0);
    std::vector<int32_t> otherViews;
    bool startedAt160 = false;
    while (gFloorScript.state == 0 && gFloorScript.sequenceTimer < 280) {
        int32_t t = gFloorScript.sequenceTimer;
        harnessRunTicks(1);
        if (gFloorScript.sequenceTimer != t + 1) continue;   // the script did not run this tick
        if (gFieldCamera.cameraMode != CAMERA_SCRIPTED) otherViews.push_back(t);
        if (t == 160) {
            startedAt160 = true;
            EXPECT_EQ(gFollower.autoWalk, 1);
            EXPECT_EQ(gFieldCamera.cameraFixedOn, 2);
            EXPECT_EQ(gFieldCamera.cameraFixedPoint.z, -40.0f);
            EXPECT_EQ(gBossMusicFlag, 1);
            EXPECT_GT(gHudTimers.bannerActive, 0);
        }
    }
    EXPECT_TRUE(startedAt160);
    EXPECT_EQ(otherViews, std::vector<int32_t>{}) << "frames off the pan";

    // The glyph's first floor and Alma's turn to the arena's view as their
    // fights start at 150 (their scenes answered as they come).
    runningGameState().storyFlags[FLAG_TOWER_FIRST_DUEL_INTRO_SEEN] = 1;
    for (const auto& [dungeon, floor] : {std::pair{3, 29}, std::pair{4, 49}}) {
        enterFloor(dungeon, floor);
        ASSERT_EQ(gFloorScript.state, 0);
        for (int32_t k = 0; k < 3000 && gFloorScript.sequenceTimer <= 150; ++k)
            holdButtons((isDialogActive() || gEventReady) && k % 2 ? BUTTON_CONFIRM : 0, 1);
        EXPECT_EQ(gFieldCamera.cameraMode, CAMERA_WIDE) << "dungeon " << dungeon << " floor " << floor;
        EXPECT_EQ(gFieldCamera.cameraFixedOn, 2);
    }
}

// Alma's floor entered again after its closing event starts in its last
// state: both gates show on the first frame, and the player waits 21.
TEST_F(BossSequenceGame, AlmasFloorRevisitedOpensItsGatesAtOnce) {
    runningGameState().storyFlags[FLAG_DEEP_DUEL_CLOSED] = 1;
    enterFloor(4, 49);
    ASSERT_EQ(gFloorScript.state, 7);
    const FloorObject* circle = objectOfKind(FLOOR_OBJECT_MAGIC_CIRCLE);
    const FloorObject* gate = objectOfKind(FLOOR_OBJECT_RETURN_GATE);
    ASSERT_TRUE(circle && gate);
    harnessRunTicks(1);
    EXPECT_NE(circle->state, FLOOR_OBJECT_HIDDEN);
    EXPECT_NE(gate->state, FLOOR_OBJECT_HIDDEN);
    EXPECT_EQ(gRun.playerControl, PLAYER_LOCKED);
    runUntilTimer(22);
    EXPECT_EQ(gRun.playerControl, PLAYER_FREE);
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
    game.storyFlags[FLAG_DUNGEON_1_BOSS_INTRO_SEEN] = 1;
    enterFloor(1, 14);
    EXPECT_EQ(gFloorScript.state, 2);
    EXPECT_EQ(liveOfKind(KIND_DUEL_THIEF), 1);
    EXPECT_EQ(objectOfKind(FLOOR_OBJECT_RETURN_GATE)->state, FLOOR_OBJECT_HIDDEN);

    game.storyFlags[FLAG_GARDEN_BOSS_BEATEN] = 1;
    enterFloor(2, 29);
    EXPECT_EQ(gFloorScript.state, 10);
    EXPECT_EQ(liveOfKind(KIND_DUEL_ARCHER), 0);
}

// The deep floor where the heroine meets the hydra and its keeper: its
// scenes play through once, walking up to him by the pad; a later visit
// opens the gates at once.
TEST_F(FixedFloorGame, TheMeetingFloorIsStagedOnce) {
    enterFloor(4, 79);
    ASSERT_EQ(gFloorScript.state, 0);
    int32_t t = 0;
    for (; gFloorScript.state != 4 && t < 3000; ++t) {
        uint16_t pad = 0;
        if (gEventReady || isDialogActive()) {
            pad = t % 2 ? BUTTON_CONFIRM : 0;
        } else if (gFloorScript.state == 3) {
            for (const Enemy& e : gEnemies)
                if (e.state != ENEMY_FREE && e.kind == KIND_FATHER) pad = padToward(e.position.x, e.position.z);
        }
        holdButtons(pad, 1);
    }
    ASSERT_EQ(gFloorScript.state, 4) << "after " << t << " ticks";
    for (int32_t k = 0; k < 600 && (gEventReady || isDialogActive()); ++k) holdButtons(k % 2 ? BUTTON_CONFIRM : 0, 1);

    enterFloor(4, 79);
    EXPECT_EQ(gFloorScript.state, 4) << "the meeting is not staged again";
    EXPECT_EQ(liveOfKind(KIND_FATHER), 0);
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
    // The first event's loader thread is joined before the program ends.
    closeLoaderThread();
}

// The dungeon-2 boss floor drops a room of blocks for each bout as the boss
// sends the party on (step 6, past the room's far side); bout 2's last row
// has its blocks in columns 7 and 8, bout 0's in 6 and 7.
TEST_F(BossSequenceGame, TheGardenDropsEachBoutsGrid) {
    GameState& game = runningGameState();
    game.storyFlags[FLAG_GARDEN_BOSS_INTRO_SEEN] = 1;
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


namespace {

constexpr int32_t GARDEN_FALLING_BLOCK = 13;   // the garden's falling block, its stage's 14th model

// The arena's ground (at 0, or a block's top) under a body at (x, y, z); a
// flyer or a boss dropping in is looked under from low above the floor, as
// the ground query reaches only a little way down.
bool groundUnder(float x, float y, float z) {
    CollisionHit hit = {};
    return findGroundUnder(x, std::min(y, 4.0f) + 1.0f, z, &hit) && hit.floorHeight > -1.0f;
}

// The bound stage holds the block (each of its models has faces:
// MeshSampleModels checks them all).
bool blockLoaded(int32_t block) { return gCurrentStage && block >= 0 && block < gCurrentStage->mapCount; }

}  // namespace

// Every fixed and boss floor loads blocks its stage holds, and its arena
// carries what its set-up places: the party, the bosses, the gates and
// chests stand on ground, and after two seconds of the floor's script no
// one has fallen through. (The golem groups are placed underground on
// purpose: only their spot is checked.) The dungeon-2 garden's three rooms
// of falling blocks lie on its ground too.
TEST_F(FixedFloorGame, EveryFixedFloorStandsOnItsArena) {
    struct Row {
        int32_t dungeon, floor, flag;
    };
    std::vector<Row> rows;
    for (int32_t d = 0; d < DUNGEON_COUNT_TOTAL; d++) {
        gRun.dungeonIndex = d;
        for (gFloorIndex = 0; gFloorIndex < getDungeonFloorCount(d); gFloorIndex++)
            if (isBossFloor() && !(d == 4 && gFloorIndex == 99)) rows.push_back(Row{d, gFloorIndex, -1});
    }
    rows.push_back(Row{3, 12, FLAG_TOWER_STORY_FLOOR});
    rows.push_back(Row{3, 12, FLAG_TOWER_TOP});
    GameState& game = runningGameState();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "dungeon " << row.dungeon << " floor " << row.floor << " flag " << row.flag);
        if (row.flag >= 0) game.storyFlags[row.flag] = 1;
        gFollower.autoWalkTarget = Vector3{};
        enterFloor(row.dungeon, row.floor);
        if (row.flag >= 0) game.storyFlags[row.flag] = 0;
        ASSERT_NE(gCurrentStage, nullptr);
        for (const auto& cells : gFloorGrid.mapGrid)
            for (const MapCell& cell : cells) EXPECT_TRUE(cell.blockId < 0 || blockLoaded(cell.blockId)) << "block " << cell.blockId;
        for (int32_t i = 0; i < gBreakableObjects.count; i++)
            EXPECT_TRUE(blockLoaded(gBreakableObjects.blockId[i])) << "breakable block " << gBreakableObjects.blockId[i];

        for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++) {
            const Vector3& p = gParty.positions[k];
            EXPECT_TRUE(groundUnder(p.x, p.y, p.z)) << "member " << k << " at " << p.x << ", " << p.z;
        }
        bool underground[ENEMY_POOL_SIZE] = {};
        for (const Enemy& e : gEnemies) {
            if (e.state == ENEMY_FREE) continue;
            underground[e.index] = e.position.y < 0.0f;
            EXPECT_TRUE(groundUnder(e.position.x, std::max(e.position.y, 0.0f), e.position.z))
                << "kind " << e.kind << " at " << e.position.x << ", " << e.position.z;
        }
        for (const FloorObject& o : gFloorObjects)
            if (o.kind == FLOOR_OBJECT_CHEST || o.kind == FLOOR_OBJECT_RETURN_GATE || o.kind == FLOOR_OBJECT_MAGIC_CIRCLE) {
                EXPECT_TRUE(groundUnder(o.position.x, o.position.y, o.position.z))
                    << "object kind " << o.kind << " at " << o.position.x << ", " << o.position.z;
            }
        if (gFollower.autoWalkTarget.x != 0.0f || gFollower.autoWalkTarget.z != 0.0f) {
            const Vector3& w = gFollower.autoWalkTarget;
            EXPECT_TRUE(groundUnder(w.x, w.y, w.z)) << "walk target " << w.x << ", " << w.z;
        }

        harnessRunTicks(120);
        if (gFloorIndex != row.floor) continue;   // the script moved on (the tower's gate)
        for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++) EXPECT_GT(gParty.positions[k].y, -1.0f) << "member " << k;
        for (const Enemy& e : gEnemies)
            if (e.state == ENEMY_ALIVE && !underground[e.index]) {
                EXPECT_GT(e.position.y, -1.0f) << "kind " << e.kind;
            }
    }

    // The garden's rooms: every cell a bout's grid may drop a block on.
    enterFloor(2, 29);
    EXPECT_TRUE(blockLoaded(GARDEN_FALLING_BLOCK)) << "the falling block";
    for (float base : {-25.0f, 25.25f, 75.5f})
        for (int32_t r = 0; r < 6; r++)
            for (int32_t c = 0; c < 9; c++)
                EXPECT_TRUE(groundUnder(-25.0f - 3.8f * (float)c, 0.0f, base - 3.8f * (float)r))
                    << "room " << base << " row " << r << " column " << c;
    // A block that has come down is a step to stand on.
    BreakableObjects& b = gBreakableObjects;
    b.count = 1;
    b.alive[0] = 1;
    b.blockId[0] = GARDEN_FALLING_BLOCK;
    b.position[0][0] = -25.0f;
    b.position[0][1] = 0.0f;
    b.position[0][2] = -25.0f;
    b.scale[0] = 1.0f;
    b.yaw[0] = 0.0f;
    CollisionHit hit = {};
    ASSERT_TRUE(findGroundUnder(-25.0f, 4.5f, -25.0f, &hit));
    EXPECT_NEAR(hit.floorHeight, 3.8f, 0.01f);
}
