// The packed sample data holds every file the built scenes load: the game
// boots on it, each scene of the mode table and each overlay is entered
// through its loader (and in each state that picks other files), and
// neither a message box nor the log tells of a missing file. Every event the
// code can ask for has its script there, a first defeat in the dungeon plays
// its scene on the way home, and every enemy kind the spawn lists place can
// be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_files.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_files.h"
#include "dungeon/dungeon_state.h"
#include "engine/archive.h"
#include "engine/dialogs.h"
#include "engine/motion_files.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "engine/save_file.h"
#include "engine/scene_pictures.h"
#include "engine/skin_models.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "field/field_files.h"
#include "platform/audio.h"
#include "platform/file_requests.h"
#include "platform/window.h"
#include "shop/shop_files.h"
#include "shop/shop_state.h"
#include "story/story.h"
#include "story/story_files.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace fs = std::filesystem;

namespace {

struct SceneCase {
    const char* name;
    int32_t mode;
    int32_t overlayKind;
    int32_t marketMode;
    int32_t dayPhase;
    int32_t openingVariant;
    int32_t playMode;
};
const SceneCase SCENES[] = {
    {"title", GAME_MODE_TITLE, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"field", GAME_MODE_FIELD, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"game over", GAME_MODE_GAME_OVER, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"ending", GAME_MODE_ENDING, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"event scene", GAME_MODE_EVENT_SCENE, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"merchants' guild", GAME_MODE_MARKET, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"market, morning", GAME_MODE_MARKET, 0, 1, 0, 0, PLAY_MODE_STORY},
    {"market, evening", GAME_MODE_MARKET, 0, 1, 2, 0, PLAY_MODE_STORY},
    {"save after the ending", GAME_MODE_ENDING_SAVE, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"town map", GAME_MODE_WORLD_MAP, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"pause menu", GAME_MODE_OVERLAY, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"pause menu, survival", GAME_MODE_OVERLAY, 0, 0, 0, 0, PLAY_MODE_SURVIVAL},
    {"day report", GAME_MODE_OVERLAY, 1, 0, 0, 0, PLAY_MODE_STORY},
    {"item choice", GAME_MODE_OVERLAY, 2, 0, 0, 0, PLAY_MODE_STORY},
    {"opening", GAME_MODE_OPENING, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"extra opening", GAME_MODE_OPENING, 0, 0, 0, 2, PLAY_MODE_STORY},
    {"departure", GAME_MODE_DEPARTURE, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"church", GAME_MODE_CHURCH, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"plaza", GAME_MODE_PLAZA, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"tavern", GAME_MODE_TAVERN, 0, 0, 0, 0, PLAY_MODE_STORY},
    {"plaza, idle", GAME_MODE_PLAZA_IDLE, 0, 0, 0, 0, PLAY_MODE_STORY},
};

// The texts of the message boxes recorded from the first-th on.
std::string boxTexts(int32_t first) {
    std::string texts;
    for (int32_t i = first; i < gHeadlessMessageBoxes.count; ++i)
        texts += std::string("\n  ") + gHeadlessMessageBoxes.boxes[i].caption + ": " + gHeadlessMessageBoxes.boxes[i].text;
    return texts;
}

// What the game wrote about files it could not find or read.
bool tellsOfAMissingFile(const std::string& log) {
    for (const char* words : {"Not File Found", "file not found", "could not be loaded", "cannot be read"})
        if (log.find(words) != std::string::npos) return true;
    return false;
}

}   // namespace

TEST(SampleData, EveryBuiltSceneFindsItsFiles) {
    testing::internal::CaptureStderr();
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    harnessRunTicks(2);
    EXPECT_EQ(gHeadlessMessageBoxes.total, 0) << "at start-up" << boxTexts(0);
    for (const SceneCase& c : SCENES) {
        int32_t boxesBefore = gHeadlessMessageBoxes.total;
        gMarketMode = c.marketMode;
        runningGameState().dayPhase = c.dayPhase;
        runningGameState().playMode = c.playMode;
        runningGameState().storyFlags[FLAG_GUILD_FIRST_VISIT] = 1;   // the guild's first-visit scene is not a picture of the guild
        gOpeningVariant = c.openingVariant;
        gOverlayScreen.kind = c.overlayKind;
        gGameMode = c.mode;
        if (c.mode == GAME_MODE_FIELD) startWorldLoader();
        else startSceneLoader();
        harnessRunTicks(2);
        EXPECT_EQ(gHeadlessMessageBoxes.total, boxesBefore) << c.name << boxTexts(boxesBefore);
        // Leave the scene's pictures as the game does, so the registry never fills.
        for (int32_t group = TEXTURE_GROUP_TITLE; group < TEXTURE_GROUP_FULL_RELEASE; ++group)
            releaseTextureGroup(group);
    }
    // The voices the day report plays are loose files beside the program.
    for (int32_t clip : {5, 6, 7, 8, 9, 12, 13, 14, 15}) {
        char path[64];
        snprintf(path, sizeof path, "bin/se/01yo/system/01yo_sys%02d.bin", clip);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    // So is the opening movie the idle title plays.
    EXPECT_TRUE(std::filesystem::exists("tolli_op.wmv"));
    gGameMode = GAME_MODE_TITLE;
    gOverlayScreen = OverlayScreenState{};
    gMarketMode = 0;
    gOpeningVariant = 0;
    harnessShutdown();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(tellsOfAMissingFile(log)) << log;
}

// The decorating screen previews every wall, floor, rug and table: each part
// loader loads every choice of its kind, and each is in the sample game (a
// bought wallpaper would otherwise hang a blank wall).
TEST(SampleData, EveryShopDecorationThePreviewLoadsIsThere) {
    testing::internal::CaptureStderr();
    HarnessOptions options;
    options.waitForLoaders = true;
    ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    for (void (*start)(int32_t) : {startWallLoader, startFloorLoader, startRugLoader, startTableLoader}) {
        start(0);
        harnessRunTicks(1);
        EXPECT_EQ(gShopPartState, 1) << "the part loader ended";
    }
    harnessShutdown();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(tellsOfAMissingFile(log)) << log;
}

namespace {

// Every voice clip name the code plays, from the subsystems' file-name
// headers the sound synthesiser reads too.
std::vector<std::string> codeVoiceNames() {
    std::vector<std::string> names = {LEVEL_UP_VOICE,       BACK_FROM_TOWN_VOICE, FIRST_OUTING_VOICE,
                                      COUNTER_CLOSED_VOICE, TABLES_PLACED_VOICE,  RUN_FAIRY_VOICE,
                                      LOW_HEALTH_VOICE,     RETURNED_VOICE,       CLEARED_VOICE,        TRAP_VOICE,
                                      OPTION_VOICE_SAMPLE,  MERCHANT_LEVEL_UP_VOICE, PAYMENT_DAY_VOICE,
                                      MENU_SAVE_VOICE};
    auto add = [&names](const char* const* table, size_t count) { names.insert(names.end(), table, table + count); };
    add(MORNING_VOICES, std::size(MORNING_VOICES));
    add(FAIRY_ASKS_VOICES, std::size(FAIRY_ASKS_VOICES));
    add(SHELF_VOICES, std::size(SHELF_VOICES));
    add(SHELF_PLACED_VOICES, std::size(SHELF_PLACED_VOICES));
    add(SHOP_OPEN_VOICES, std::size(SHOP_OPEN_VOICES));
    add(NIGHT_HEROINE_VOICES, std::size(NIGHT_HEROINE_VOICES));
    add(NIGHT_FAIRY_VOICES, std::size(NIGHT_FAIRY_VOICES));
    add(RUN_HEROINE_VOICES, std::size(RUN_HEROINE_VOICES));
    add(REMARK_VOICES, std::size(REMARK_VOICES));
    add(TRAP_CHEST_VOICES, std::size(TRAP_CHEST_VOICES));
    add(DEFEAT_VOICES, std::size(DEFEAT_VOICES));
    add(RANK_VOICES, std::size(RANK_VOICES));
    add(PAID_VOICES, std::size(PAID_VOICES));
    for (const VoiceSet& set : START_VOICES) add(set.paths, (size_t)set.count);
    for (const BossStartVoice& set : BOSS_START_VOICES) add(set.paths, (size_t)set.count);
    for (const DamageVoiceSet& set : DAMAGE_VOICES) add(set.paths, (size_t)set.count);
    add(DEDAR_FATAL_VOICES.paths, (size_t)DEDAR_FATAL_VOICES.count);
    add(PICKUP_VOICES, std::size(PICKUP_VOICES));
    for (const ActionVoiceList& list : ACTION_VOICE_LISTS) add(list.paths, (size_t)list.count);
    add(&ZIREZUZ_WARP_VOICE, 1);
    add(ARCHER_LAST_BOUT_VOICES, std::size(ARCHER_LAST_BOUT_VOICES));
    add(&ALMA_HEAVY_SHOT_VOICE, 1);
    add(&ALMA_GREAT_SPELL_VOICE, 1);
    return names;
}

// The voice names a data file gives on its lines that start with "se": the
// rest of the line after the first space or colon ("se00 x", "se:x").
void voiceNames(const fs::path& file, std::vector<std::string>* out) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 2, "se") != 0) continue;
        size_t at = line.find_first_of(" :", 2);
        if (at == std::string::npos) continue;
        out->push_back(line.substr(at + 1));
    }
}

}  // namespace

// Every voice the code, the customers' speech and the scenes can play is a
// loose file of the game folder, and no voice name hides in the code
// outside the file-name headers the list above reads.
TEST(SampleData, EveryVoiceTheGameCanPlayIsBesideTheProgram) {
    const fs::path game = TOLLI_GAME_DATA_DIR;
    const fs::path source = TOLLI_SOURCE_DIR;
    std::vector<std::string> names = codeVoiceNames();
    for (const fs::directory_entry& e : fs::directory_iterator(source / "sampledata/data/cust"))
        voiceNames(e.path(), &names);
    for (const fs::directory_entry& e : fs::directory_iterator(source / "sampledata/iv"))
        voiceNames(e.path(), &names);
    EXPECT_GT(names.size(), 80u);
    for (const std::string& name : names) EXPECT_TRUE(fs::is_regular_file(game / name)) << name;

    for (const char* folder : {"adventurers", "dungeon", "engine", "field", "game", "shop", "story"}) {
        for (const fs::directory_entry& e : fs::directory_iterator(source / folder)) {
            std::string file = e.path().filename().string();
            if (file.size() > 9 && file.compare(file.size() - 8, 8, "_files.h") == 0) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find("\"bin/se/"), std::string::npos) << folder << "/" << file << " names a voice";
        }
    }
}

namespace {

struct RequestedEvent {
    int32_t major, minor;
};
// Every event the code can ask for, by where it asks.
const RequestedEvent REQUESTED_EVENTS[] = {
    // story/game_over.cpp: a failed payment or a stretch's end, the new loop;
    // the scenes after the story's last payment
    {0, 1}, {0, 3}, {0, 2}, {1, 20}, {1, 21}, {1, 22},
    // shop/day_end.cpp: the payment day's report: a week paid, a payment
    // short, the story's last payment
    {0, 4}, {0, 5}, {1, 19},
    // dungeon/stage_scripts.cpp, TOWN_TRIGGERS: the shop's story rows
    {1, 1}, {1, 2}, {12, 1}, {1, 4}, {0, 6}, {1, 17}, {1, 18}, {2, 15}, {2, 14}, {0, 17}, {12, 2}, {12, 3},
    {4, 4}, {4, 5}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 1}, {2, 2}, {2, 3}, {2, 5}, {2, 6},
    // dungeon/stage_scripts.cpp, runTownStageScript: a survival run's
    // opening (hard or not), the day's end, a late hour, a morning
    {0, 18}, {0, 19}, {0, 8}, {9, 1}, {7, 1},
    // dungeon/field_frame.cpp: leaving floor 99 the first time, the dungeon
    // lessons' chest, the first defeat, the first floor of the first run
    {12, 21}, {2, 12}, {2, 13}, {2, 10},
    // dungeon/fixed_floors.cpp: the adventurers' guild's first visit and
    // first adventurer
    {2, 7}, {2, 8},
    // dungeon/fixed_floors.cpp: the boss floors' staging (the trial floor,
    // the second dungeon's boss, the garden, the tower, the deep floors)
    {2, 9}, {2, 11}, {3, 1}, {3, 2}, {3, 3}, {3, 8}, {4, 1}, {4, 2}, {4, 3},
    {7, 6}, {7, 7}, {7, 8}, {7, 11}, {7, 12}, {7, 14},
    {10, 4}, {12, 4}, {12, 6}, {12, 7}, {12, 10}, {12, 11}, {12, 12},
    // adventurers/shop_floor.cpp: the shop while the party is deep in the
    // dungeon; the merchant level past 5 and past 13
    {10, 6}, {19, 1}, {19, 2},
    // adventurers/shop_menus.cpp: the evening; adventurers/time_limit.cpp:
    // a floor's time running out
    {2, 14}, {19, 3},
    // shop/market.cpp: the guild's first visit, its first leave with a
    // gift and the others, too much bought, its story sequence, and the
    // answers of MARKET_TOPICS (event 1, eventMinor)
    {1, 3}, {1, 16}, {1, 9}, {1, 15}, {6, 2}, {6, 3}, {6, 4},
    {1, 10}, {1, 11}, {1, 12}, {1, 14}, {1, 24}, {1, 25},
    // story/place_events.cpp and data/event.txt: the town places' events
    // (11_1 the plaza's built-in rule, 11_6 to 11_8 the story's road);
    // story/place_visits.cpp's defaultPlaceEvent: the plaza by phase, the
    // tavern, the church
    {11, 1}, {11, 2}, {11, 3}, {11, 4}, {11, 5}, {11, 6}, {11, 7}, {11, 8}, {16, 1}, {16, 2}, {16, 3}, {16, 4}, {16, 5},
    // story/world_map.cpp: the delivery on the town map
    {12, 20},
    // dungeon/final_floor.cpp: the last floor of the deepest dungeon
    {12, 8}, {12, 9}, {12, 13}, {12, 14}, {12, 15}, {12, 16}, {12, 17}, {12, 18}, {12, 19},
    // shop/story_visits.cpp, checkStoryVisits: the story customers' visits
    // and the ingredient quest (5_1 to 5_5, 5_7); QUEST_EVENT_ROWS
    {3, 4}, {3, 5}, {3, 7}, {7, 5}, {8, 5}, {8, 6}, {7, 4}, {7, 9}, {7, 10}, {9, 2}, {4, 6}, {17, 42},
    {6, 5}, {6, 6}, {5, 1}, {5, 7}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {17, 3}, {17, 40}, {17, 49}, {18, 9},
    // shop/story_visits.cpp, stepStoryVisit: the two visitors of day 8
    {10, 1}, {10, 2},
    // dungeon/story_creatures.cpp: the wren, the event creature's meetings
    {10, 3}, {8, 1}, {8, 2}, {8, 3}, {8, 4},
};

// The files asked for since the record started that were not there.
std::string missingFiles() {
    std::string missing;
    for (int32_t i = 0; i < fileRequestKept(); ++i) {
        FileRequest r = fileRequestAt(i);
        if (!r.found) missing += std::string("\n  ") + r.path;
    }
    return missing;
}

std::string scriptName(int32_t major, int32_t minor) {
    return "iv" + std::to_string(major) + "_" + std::to_string(minor) + ".ivt";
}

constexpr int32_t HALL_OF_TRIALS_STAGE_KEY = 5;
constexpr int32_t FALLING_ROCK = 44;   // a trap's attack object

int32_t stageWithKey(int32_t key) {
    for (int32_t s = 0; s < gStageCount; ++s)
        if (gStages[s].stageCode == key) return s;
    return -1;
}

}  // namespace

// Each event the code can ask for is in the packed archive the game boots
// on, and compiles and loads as an event scene with no message box (a
// missing script, a bad line or a picture that is not there) and no file
// asked for that is missing. Every scene the sample data keeps is one of
// them, but for the sample of every keyword and two scenes nothing plays.
TEST(SampleData, EveryEventTheCodeAsksForHasItsScript) {
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    harnessRunTicks(2);
    fileRequestsRecord(true);
    std::vector<std::string> asked;
    for (const RequestedEvent& e : REQUESTED_EVENTS) {
        std::string name = scriptName(e.major, e.minor);
        asked.push_back(name);
        std::string path = "iv/" + name;
        EXPECT_GT(getArchiveEntrySize(path.c_str()), 0) << path << " is not in the archive";
        int32_t boxesBefore = gHeadlessMessageBoxes.total;
        gEventNumber = EventNumber{e.major, e.minor};
        gGameMode = GAME_MODE_EVENT_SCENE;
        startSceneLoader();
        harnessRunTicks(2);
        EXPECT_EQ(gHeadlessMessageBoxes.total, boxesBefore) << path << boxTexts(boxesBefore);
        EXPECT_EQ(missingFiles(), "") << path;
        fileRequestsRecord(true);
        for (int32_t group = TEXTURE_GROUP_TITLE; group < TEXTURE_GROUP_FULL_RELEASE; ++group)
            releaseTextureGroup(group);
    }
    fileRequestsRecord(false);
    gGameMode = GAME_MODE_TITLE;
    harnessShutdown();

    // The keyword sample; a week's payment and the guild's hours, which no
    // code asks for.
    const std::vector<std::string> unasked = {"iv0_0.ivt", "iv1_13.ivt", "iv2_4.ivt"};
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(TOLLI_SOURCE_DIR) / "sampledata/iv")) {
        std::string name = e.path().filename().string();
        if (std::find(unasked.begin(), unasked.end(), name) != unasked.end()) continue;
        EXPECT_NE(std::find(asked.begin(), asked.end(), name), asked.end()) << name << " is asked for nowhere";
    }
}

// A first defeat as a player meets it, with the sound device open: a saved
// game's run of the Hall of Trials begun as the game begins one, its first
// floor entered by the stage change, the adventurer worn down to 1 HP and a
// falling rock landing the last blow (hit resolution ends a run, not the
// damage alone). The defeat's scene plays, confirm then opens the item
// choice, and leaving it goes back to town, with no message box on the way
// and no file asked for that is missing.
TEST(SampleData, AFirstDefeatPlaysItsSceneAndGoesBackToTown) {
    HarnessOptions options;
    options.audio = &AUDIO_HEADLESS;
    ASSERT_TRUE(harnessBootSavedGame(options));
    fileRequestsRecord(true);
    ASSERT_FALSE(storyFlag(FLAG_FIRST_DEFEAT_SEEN));
    gChosenAdventurer = 0;
    beginExpedition();
    gRun.dungeonIndex = 0;
    int32_t stage = stageWithKey(HALL_OF_TRIALS_STAGE_KEY);
    ASSERT_GE(stage, 0) << "the Hall of Trials' stage";
    requestStageChange(stage, 0, 0, 0);
    harnessRunTicks(18);   // the fade-out, then the loader starts
    ASSERT_GE(harnessRunTicksWhile(isSceneLoading), 0) << "the floor loaded";
    ASSERT_EQ(gFloorIndex, 0);
    // The countdown, the first floor's scene and "Equip items in bag?".
    for (int32_t t = 0; t < 1000 && (gRun.floorIntroTimer > 0 || gRun.playerControl != PLAYER_FREE); ++t)
        holdButtons((isDialogActive() || gEventReady != 0) && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    ASSERT_EQ(gRun.playerControl, PLAYER_FREE);
    EXPECT_EQ(runningGameState().seenEvents[2 * 60 + 10], 1) << "the first floor's scene played";

    applyDamageToPlayer((int32_t)gParty.hp - 1);
    ASSERT_EQ(gParty.hp, 1.0f);
    const Vector3& at = gParty.positions[0];
    spawnTrapAttack(FALLING_ROCK, at.x, at.y, at.z, 0.0f);
    for (int32_t t = 0; t < 120 && gRun.runEndState != RUN_DEFEATED; ++t) holdButtons(0, 1);
    ASSERT_EQ(gRun.runEndState, RUN_DEFEATED) << "the rock struck her down";
    for (int32_t t = 0; t < 200 && gEventReady == 0; ++t) holdButtons(0, 1);
    ASSERT_NE(gEventReady, 0) << "the defeat's scene started";
    EXPECT_EQ(gEventNumber.major, 2);
    EXPECT_EQ(gEventNumber.minor, 13);
    ASSERT_GE(harnessPlayScenesThrough(), 0);
    EXPECT_TRUE(storyFlag(FLAG_FIRST_DEFEAT_SEEN));
    EXPECT_EQ(runningGameState().seenEvents[2 * 60 + 13], 1);
    EXPECT_EQ(gGameMode, GAME_MODE_FIELD) << "the run's end waits for confirm after the scene";

    tapButtons(BUTTON_CONFIRM);
    for (int32_t t = 0; t < 200 && gGameMode != GAME_MODE_OVERLAY; ++t) holdButtons(0, 1);
    ASSERT_GE(harnessRunTicksWhile(isSceneLoading), 0);
    ASSERT_EQ(gGameMode, GAME_MODE_OVERLAY);
    ASSERT_EQ(gOverlayScreen.kind, OVERLAY_ITEM_CHOICE);
    // Confirm on the column's first row leaves with nothing chosen.
    for (int32_t t = 0; t < 1000 && gGameMode == GAME_MODE_OVERLAY; t += 2) tapButtons(BUTTON_CONFIRM);
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP) << "the first phase's run ends in town";
    ASSERT_GE(harnessRunTicksWhile(isSceneLoading), 0);
    ASSERT_GE(harnessPlayScenesThrough(), 0);
    EXPECT_EQ(gGameMode, GAME_MODE_WORLD_MAP);
    EXPECT_EQ(gRun.runEndState, RUN_GOES_ON);
    EXPECT_EQ(runningGameState().adventurers[0].defeats, 1);
    EXPECT_EQ(gHeadlessMessageBoxes.total, 0) << boxTexts(0);
    EXPECT_EQ(missingFiles(), "");
    fileRequestsRecord(false);
    harnessShutdown();
    gRun.dungeonIndex = 0;
}

namespace {

constexpr int32_t LIST_DUNGEONS = 6;
constexpr int32_t LIST_FLOORS = 100;

// What the floor's load left for kind k to be drawn with; empty when it can
// be drawn: a sprite kind's sheet and a motion file that gives the sheet's
// size and a first frame, a skinned kind's model with its animation.
std::string whatIsMissing(int32_t k) {
    const EnemyKind& kind = gEnemyKinds[k];
    int32_t n = kind.modelNumber;
    if (kind.modelKind == ENEMY_MODEL_SKINNED) {
        if (n < 0 || n >= ENEMY_MODEL_COUNT || !gEnemyModels[n].data) return "no model";
        return gEnemyModels[n].data->firstAnimation < 0 ? "a model without its animation" : "";
    }
    if (n < 0 || n >= CHARACTER_TEXTURE_COUNT) return "no sheet number";
    const MotionRecord& motion = gMotions[n];
    if (getArchiveEntrySize(MOTION_FILES[n]) <= 0) return std::string("no motion file ") + MOTION_FILES[n];
    if (motion.sheetWidth <= 0 || motion.sheetHeight <= 0 || motion.frames[0][MOTION_ROW_VALUES - 1] <= 0)
        return std::string("an empty motion file ") + MOTION_FILES[n];
    return gCharacterTextures[n].texture ? "" : "no sheet picture";
}

}  // namespace

// Every floor of every dungeon loaded as the field loads its enemies, kind
// by kind of what the floor's row places and what behaviours may add: each
// is drawn with files the game folder holds.
TEST(SampleData, EveryKindTheEnemyListsPlaceCanBeDrawn) {
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    harnessRunTicks(2);
    std::set<int32_t> checked;
    int32_t before[ENEMY_KIND_CAPACITY] = {};
    for (int32_t d = 0; d < LIST_DUNGEONS; ++d)
        for (int32_t floor = 0; floor < LIST_FLOORS; ++floor) {
            gRun.dungeonIndex = d;
            gFloorIndex = floor;
            int32_t flags[ENEMY_KIND_CAPACITY] = {};
            markFloorEnemyKinds(flags);
            if (std::equal(std::begin(flags), std::end(flags), before)) continue;   // the floor above's row
            std::copy(std::begin(flags), std::end(flags), before);
            selectDungeonStage();
            bindCurrentStage();
            ASSERT_NE(gCurrentStage, nullptr) << "dungeon " << d << " floor " << floor;
            fileRequestsRecord(true);
            releaseEnemyModels();
            loadFloorEnemies();
            EXPECT_EQ(missingFiles(), "") << "dungeon " << d << " floor " << floor;
            fileRequestsRecord(false);
            for (int32_t k = 0; k < ENEMY_KIND_CAPACITY; ++k) {
                if (!flags[k]) continue;
                checked.insert(k);
                EXPECT_EQ(whatIsMissing(k), "")
                    << gEnemyKinds[k].name << " (kind " << k << ") on dungeon " << d << " floor " << floor;
            }
        }
    releaseEnemyModels();
    EXPECT_GT(checked.size(), 30u);
    gRun.dungeonIndex = 0;
    gFloorIndex = 0;
    harnessShutdown();
}

// The story's ending is heard: the last payment's scene starts the ending's
// music and holds it past its end, so the report it stands over, the three
// closing scenes and the save page after them (which leaves the music as it
// is) play on it rather than on the silence the report's jingle ends in.
TEST(SampleData, TheLastPaymentsSceneStartsTheEndingMusicAndHoldsIt) {
    constexpr int32_t ENDING_TRACK = 12;
    ASSERT_STREQ(MUSIC_FILES[ENDING_TRACK], "bgm/ed.wav");
    HarnessOptions options;
    options.seed = 4242;
    options.audio = &AUDIO_HEADLESS;
    ASSERT_TRUE(harnessBootSavedGame(options));
    harnessRunTicks(2);
    requestEvent(EVENT_LAST_PAYMENT.major, EVENT_LAST_PAYMENT.minor, 0);
    for (int32_t t = 0; t < 200 && gEventReady == 0; ++t) holdButtons(0, 1);
    ASSERT_NE(gEventReady, 0) << "the last payment's scene started";
    for (int32_t t = 0; t < 3000 && (gEventReady != 0 || isSceneLoading()); ++t)
        holdButtons(t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    ASSERT_EQ(gEventReady, 0) << "the scene ended";
    holdButtons(0, 2);
    EXPECT_EQ(gForcedTrack, ENDING_TRACK) << "held past the scene";
    EXPECT_EQ(gCurrentTrack, ENDING_TRACK);
    harnessShutdown();
}
