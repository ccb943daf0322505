#include "tests/harness/screen_tour.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/campaign_starts.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/harness/town_map.h"
#include "tests/temp_folder.h"

namespace {

constexpr uint32_t TOUR_SEED = 79;
constexpr int32_t TAP_IDLE_TICKS = 8;
constexpr int32_t UNTIL_LIMIT = 3000;

HarnessOptions tourOptions(ScreenTourDrawing drawing) {
    HarnessOptions options = drawing == SCREEN_TOUR_PICTURES ? harnessDrawingOptions() : HarnessOptions{};
    options.seed = TOUR_SEED;
    return options;
}

bool waitFor(bool (*done)(), int32_t limit = UNTIL_LIMIT) {
    for (int32_t t = 0; t < limit; ++t) {
        if (done()) return true;
        holdButtons(0, 1);
    }
    return done();
}

bool sceneUp() { return !isSceneLoading() && gEventReady == 0; }

const char* sSourceDir = ".";

std::string campaignFixture(const char* name) {
    return std::string(sSourceDir) + "/tests/game/campaign/" + name + "_start.txt";
}

// The game folder of a saved game, kept while the tour reboots on it.
std::optional<TempFolder> sTitleFolder;

// Boots afresh on a copy of the running game's folder (its saves), to the title.
bool rebootToTitle(const HarnessOptions& options) {
    sTitleFolder.reset();
    sTitleFolder.emplace("screen_tour_title");
    std::error_code error;
    std::filesystem::copy(gHarness.gameDir, sTitleFolder->path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::copy_symlinks,
                          error);
    harnessShutdown();
    if (error) return false;
    HarnessOptions boot = options;
    boot.gameDir = sTitleFolder->path().c_str();
    if (harnessBoot(boot) != STARTUP_OK) return false;
    return waitFor([] { return gGameMode == GAME_MODE_TITLE && sceneUp(); }, 600);
}

struct Start {
    const char* name;
    bool (*boot)(const HarnessOptions& options);
};
const Start STARTS[] = {
    {"title",
     [](const HarnessOptions& o) {
         return harnessBoot(o) == STARTUP_OK && waitFor([] { return gGameMode == GAME_MODE_TITLE && sceneUp(); }, 600);
     }},
    {"title_with_a_save", [](const HarnessOptions& o) { return harnessBootSavedGame(o) && rebootToTitle(o); }},
    {"title_with_a_cleared_game",
     [](const HarnessOptions& o) {
         return harnessBootSlotFixture(o, campaignFixture("endless").c_str()) && rebootToTitle(o);
     }},
    {"first_morning", [](const HarnessOptions& o) { return harnessBootSavedGame(o) && waitFor(sceneUp); }},
    {"second_morning",
     [](const HarnessOptions& o) {
         return harnessBootSavedGame(o, secondMorning) &&
                waitFor([] { return gGameMode == GAME_MODE_WORLD_MAP && sceneUp(); });
     }},
    {"jade_way", [](const HarnessOptions& o) { return harnessBootSlotFixture(o, campaignFixture("jade_way").c_str()); }},
    {"obsidian_tower",
     [](const HarnessOptions& o) { return harnessBootSlotFixture(o, campaignFixture("obsidian_tower").c_str()); }},
    {"last_day", [](const HarnessOptions& o) { return harnessBootSlotFixture(o, campaignFixture("last_day").c_str()); }},
    {"endless", [](const HarnessOptions& o) { return harnessBootSlotFixture(o, campaignFixture("endless").c_str()); }},
};

struct Condition {
    const char* name;
    bool (*holds)();
};
const Condition CONDITIONS[] = {
    {"title", [] { return gGameMode == GAME_MODE_TITLE && sceneUp(); }},
    {"town_map", [] { return gGameMode == GAME_MODE_WORLD_MAP && sceneUp(); }},
    {"field", [] { return gGameMode == GAME_MODE_FIELD && sceneUp(); }},
    {"market", [] { return gGameMode == GAME_MODE_MARKET && sceneUp(); }},
    {"departure", [] { return gGameMode == GAME_MODE_DEPARTURE && sceneUp(); }},
    {"overlay", [] { return gGameMode == GAME_MODE_OVERLAY && !isSceneLoading(); }},
    {"event", [] { return gEventReady != 0; }},
    {"no_event", [] { return gEventReady == 0 && !isSceneLoading(); }},
};

struct Action {
    const char* name;
    bool (*run)();
};
const Action ACTIONS[] = {
    {"scenes", [] { return harnessPlayScenesThrough() >= 0; }},
};

struct ButtonName {
    const char* name;
    uint16_t button;
};
const ButtonName BUTTONS[] = {
    {"Z", BUTTON_CONFIRM}, {"X", BUTTON_CANCEL},  {"C", BUTTON_SUB},     {"V", BUTTON_VIEW},   {"W", BUTTON_MENU},
    {"up", BUTTON_UP},     {"down", BUTTON_DOWN}, {"left", BUTTON_LEFT}, {"right", BUTTON_RIGHT},
};

struct PlaceName {
    const char* name;
    int32_t place;
};
const PlaceName PLACES[] = {
    {"shop", TOWN_PLACE_SHOP},   {"market", TOWN_PLACE_MARKET}, {"plaza", TOWN_PLACE_PLAZA},
    {"guild", TOWN_PLACE_MERCHANTS_GUILD}, {"tavern", TOWN_PLACE_TAVERN}, {"church", TOWN_PLACE_CHURCH},
    {"adventurers", TOWN_PLACE_ADVENTURERS_GUILD},
};

uint16_t buttonNamed(const std::string& name) {
    for (const ButtonName& b : BUTTONS)
        if (name == b.name) return b.button;
    return 0;
}

// One word of a pad script; false with the reason when it cannot be made.
bool playWord(const std::string& word, std::string& why) {
    size_t colon = word.find(':');
    std::string head = word.substr(0, colon), arg = colon == std::string::npos ? "" : word.substr(colon + 1);
    if (head == "wait") {
        holdButtons(0, atoi(arg.c_str()));
        return true;
    }
    if (head == "hold") {
        size_t second = arg.find(':');
        uint16_t b = buttonNamed(arg.substr(0, second));
        if (!b || second == std::string::npos) return why = "bad hold \"" + word + "\"", false;
        holdButtons(b, atoi(arg.substr(second + 1).c_str()));
        return true;
    }
    if (head == "place") {
        for (const PlaceName& p : PLACES)
            if (arg == p.name) {
                if (!waitFor([] { return gGameMode == GAME_MODE_WORLD_MAP && sceneUp(); }))
                    return why = "no town map to choose " + arg + " on", false;
                if (!chooseTownPlace(p.place)) return why = "the map's cursor did not reach " + arg, false;
                return true;
            }
        return why = "no place \"" + arg + "\"", false;
    }
    if (head == "until") {
        for (const Condition& c : CONDITIONS)
            if (arg == c.name) {
                if (!waitFor(c.holds)) return why = "\"" + arg + "\" did not come", false;
                return true;
            }
        return why = "no condition \"" + arg + "\"", false;
    }
    if (head == "do" || head == "scenes") {
        const std::string name = head == "scenes" ? head : arg;
        for (const Action& a : ACTIONS)
            if (name == a.name) {
                if (!a.run()) return why = "\"" + name + "\" did not finish", false;
                return true;
            }
        return why = "no action \"" + name + "\"", false;
    }
    size_t star = word.find('*');
    int32_t times = star == std::string::npos ? 1 : atoi(word.substr(star + 1).c_str());
    uint16_t b = buttonNamed(word.substr(0, star));
    if (!b) return why = "no pad word \"" + word + "\"", false;
    for (int32_t i = 0; i < times; ++i) tapButtons(b, TAP_IDLE_TICKS);
    return true;
}

bool playRow(const ScreenRow& row, std::string& why) {
    std::istringstream words(row.inputs ? row.inputs : "");
    std::string word;
    while (words >> word)
        if (!playWord(word, why)) return false;
    holdButtons(0, row.ticks);
    if (gHarness.quit) return why = "the game quit", false;
    return true;
}

struct TourPosition {
    bool booted;
    ScreenTourDrawing drawing;
    int32_t row;   // the last row played
    bool lost;     // a step failed: the chain boots again
};
TourPosition sAt = {false, SCREEN_TOUR_RECORDING, -1, false};

int32_t chainStart(int32_t index) {
    while (index > 0 && !SCREEN_TOUR[index].start) --index;
    return index;
}

}  // namespace

bool reachScreenRow(int32_t index, const ScreenTourOptions& options, std::string& why) {
    const ScreenTourDrawing drawing = options.drawing;
    sSourceDir = options.sourceDir;
    if (index < 0 || index >= SCREEN_TOUR_COUNT) return why = "no such row", false;
    const int32_t first = chainStart(index);
    bool goOn = sAt.booted && !sAt.lost && sAt.drawing == drawing && sAt.row >= first && sAt.row < index;
    if (!goOn) {
        endScreenTour();
        const char* start = SCREEN_TOUR[first].start;
        const Start* found = nullptr;
        for (const Start& s : STARTS)
            if (start && strcmp(start, s.name) == 0) found = &s;
        if (!found) return why = std::string("no start \"") + (start ? start : "") + "\"", false;
        gfxRecordQuads(drawing == SCREEN_TOUR_RECORDING);
        sAt = {true, drawing, first - 1, false};
        if (!found->boot(tourOptions(drawing))) {
            sAt.lost = true;
            return why = std::string("the start \"") + start + "\" did not come up", false;
        }
    }
    for (int32_t r = sAt.row + 1; r <= index; ++r) {
        sAt.row = r;
        if (!playRow(SCREEN_TOUR[r], why)) {
            sAt.lost = true;
            why = std::string("row ") + SCREEN_TOUR[r].name + ": " + why;
            return false;
        }
    }
    return true;
}

void endScreenTour() {
    if (sAt.booted) harnessShutdown();
    gfxRecordQuads(false);
    sAt = {false, SCREEN_TOUR_RECORDING, -1, false};
}

std::vector<std::string> checkRowExpectations(const ScreenRow& row, const ScreenLayout& layout) {
    std::vector<std::string> missing;
    std::istringstream wants(row.expect ? row.expect : "");
    std::string want;
    while (std::getline(wants, want, ';')) {
        if (want.empty()) continue;
        size_t colon = want.find(':');
        std::string kind = want.substr(0, colon), what = colon == std::string::npos ? "" : want.substr(colon + 1);
        bool found = false;
        for (const LayoutItem& item : layout.items) {
            if (kind == "number" && item.kind == LAYOUT_NUMBER && item.text == what) found = true;
            if ((kind == "text" || kind == "no-text") && item.kind == LAYOUT_TEXT &&
                item.text.find(what) != std::string::npos)
                found = true;
        }
        if (kind == "no-text" ? found : !found)
            missing.push_back(layout.screen + ": " + (kind == "no-text" ? "shows " : "does not show ") + want);
    }
    return missing;
}

std::string screenRowId(const ScreenRow& row) {
    std::string id;
    for (const char* p = row.name; *p; ++p) id += isalnum((unsigned char)*p) ? *p : '_';
    return id;
}
