// tests/game/campaign.h: what the campaign's whole-game tests share. Each
// story dungeon is played from the saved game a player has at its start to
// the next dungeon's opening, where the game's own writer saves it; that
// save, kept beside these tests (tests/game/campaign/), is the next
// dungeon's start. The first, the Jade Way's, is written by a run from the
// second morning through the Hall of Trials. The tower's run saves the town
// map it comes home to; the days after it are played from there to the
// third week's middle, the mornings after the third and the fourth weeks'
// payments and on to the story's last morning (the whole cast gathered by
// then), each saved in turn. The last
// day is played from its morning to the last payment and the ending's save,
// whose slot is the start of endless play, where the Lapis Ruins open.
// Every save is written by the run before it, anew, one after the other (the
// files are numbered so the runs go in the story's order), by
//   TOLLI_WRITE_CAMPAIGN_SAVES=1 build/test/tests/tests_game --gtest_filter='Campaign.*'
// (without it a run's save goes into a folder of its own and is read back).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "platform/window.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/temp_folder.h"

namespace campaign {

constexpr uint32_t SEED = 20261212;

inline std::string fixture(const char* name) { return std::string(TOLLI_SOURCE_DIR "/tests/game/campaign/") + name; }

// The seed the running test plays on: the row of seeds.txt (beside the
// starts) whose name the test's "Suite.Name" begins with, else SEED. A
// change of the first week's data re-rolls every start after it, and a run
// the story's seed loses may pass on another: scripts/rechain tries others
// (through TOLLI_CAMPAIGN_SEED, which wins while it searches) and writes
// the one that passed there.
inline uint32_t runSeed() {
    if (const char* forced = getenv("TOLLI_CAMPAIGN_SEED")) return (uint32_t)strtoul(forced, nullptr, 10);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return SEED;
    const std::string running = std::string(test->test_suite_name()) + "." + test->name();
    std::ifstream rows(fixture("seeds.txt"));
    std::string name;
    uint32_t seed = 0;
    while (rows >> name >> seed)
        if (running.compare(0, name.size(), name) == 0) return seed;
    return SEED;
}

// The story's last day (0-based): its night's report pays the last debt and
// the ending follows; endless play begins on the day after it.
constexpr int32_t STORY_LAST_DATE = 35;

// The saves at the dungeons' openings.
constexpr char JADE_WAY_START[] = "jade_way_start.txt";
constexpr char AMBER_GARDEN_START[] = "amber_garden_start.txt";
constexpr char OBSIDIAN_TOWER_START[] = "obsidian_tower_start.txt";
// Home on the town map from the tower's top, the glyph beaten.
constexpr char AFTER_TOWER_START[] = "after_tower_start.txt";
// The days after the tower, saved on the town map: the third week's middle
// (the morning of date 18) and the mornings after the third and the fourth
// weeks' payments.
constexpr char THIRD_WEEK_MIDDLE_START[] = "third_week_middle_start.txt";
constexpr char THIRD_WEEK_PAID_START[] = "third_week_paid_start.txt";
constexpr char FOURTH_WEEK_PAID_START[] = "fourth_week_paid_start.txt";
// The story's last morning (date 35) on the town map, the ruins not open.
constexpr char LAST_DAY_START[] = "last_day_start.txt";
// The ending's save: taken up from the title, endless play on date 36.
constexpr char ENDLESS_START[] = "endless_start.txt";

// The cast: adventurers 0 to 6, each of whom the story brings in turn; the
// Lapis Ruins open once all of them know the shop.
constexpr int32_t CAST = 7;
inline bool castGathered() {
    for (int32_t a = 0; a < CAST; ++a)
        if (!storyFlag(FLAG_ADVENTURER_AVAILABLE + a)) return false;
    return true;
}

inline void expectNoMessageBoxes() {
    for (int32_t i = 0; i < gHeadlessMessageBoxes.count; ++i)
        ADD_FAILURE() << gHeadlessMessageBoxes.boxes[i].caption << ": " << gHeadlessMessageBoxes.boxes[i].text;
}

inline bool settleOnTownMap() {
    for (int32_t t = 0; t < 200 && (gGameMode != GAME_MODE_WORLD_MAP || isSceneLoading()); ++t) holdButtons(0, 1);
    return gGameMode == GAME_MODE_WORLD_MAP;
}

// Boots on a kept start, change (if any) applied, and waits for the town map.
inline bool bootOnStart(const char* name, void (*change)(GameState&) = nullptr) {
    HarnessOptions options;
    options.seed = runSeed();
    return harnessBootSlotFixture(options, fixture(name).c_str(), change) && settleOnTownMap();
}

inline std::string startPath(const char* name, const TempFolder& folder) {
    return getenv("TOLLI_WRITE_CAMPAIGN_SAVES") ? fixture(name) : folder.file(name);
}

// The start kept at path must read back sealed. Returns path, or "".
inline std::string keptSealed(const std::string& path) {
    static GameState kept;
    if (!readSlotFixture(path.c_str(), kept) || (uint32_t)kept.checksum != slotChecksum(kept)) return "";
    ::testing::Test::RecordProperty("fixtureBytes", (int)std::filesystem::file_size(path));
    return path;
}

// Saves the running game with the game's own writer as the start called
// name: kept beside the tests when TOLLI_WRITE_CAMPAIGN_SAVES is set, in
// folder otherwise. Returns the path written ("" when it failed).
inline std::string saveStart(const char* name, const TempFolder& folder) {
    const std::string path = startPath(name, folder);
    return harnessSaveSlotFixture(path.c_str()) ? keptSealed(path) : "";
}

// Keeps, as the start called name, the slot the game's writer has just
// written itself (the ending's save), kept as saveStart keeps one.
inline std::string keepStart(const char* name, int32_t slot, const TempFolder& folder) {
    const std::string path = startPath(name, folder);
    return harnessKeepSlotFixture(slot, path.c_str()) ? keptSealed(path) : "";
}

}  // namespace campaign

class Campaign : public ::testing::Test {
protected:
    void TearDown() override { harnessShutdown(); }
};
