/*
 * Runs the guild departure screen. Each frame, updateDepartureScreen hands input to one focus,
 * chosen by the mode fields of gDepartureScreen: the block list, dungeon map, bag list, storage
 * chooser or adventurer list. Each cursor move glides the pointer to the new spot.
 * initDepartureScreen must run first, restoring the last departure's cursors. A leave starts a
 * fade-out; when it ends, finishLeave records the choice, either sets out on the run or sends the
 * bag back to storage for the town map, and then starts the next scene. The pure rules for fees,
 * open blocks, offered dungeons, departure targets and floor stage keys sit alongside.
 */
#include "dungeon/departure.h"

#include <algorithm>
#include <cstdio>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/field_frame.h"
#include "dungeon/fixed_floors.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/scene_pictures.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/story.h"
#include "story/story_state.h"

DepartureScreenState gDepartureScreen;

// hiringFee charges feeBase + feePerLevel * level. For example, the thief at level 3 costs 100 +
// 300 = 400, or 200 from merchant level 20.
const AdventurerProfile ADVENTURER_PROFILES[ADVENTURER_COUNT] = {
    {"Swordsman Vuror", 50, 100,
     {"Brave but poor adventurer.", "Balanced and easy to control.", "Uses swords, shields and armor."}},
    {"Thief Rerado", 100, 100, {"Mysterious, pretty thief.", "Incredibly fast and deadly.", "Uses knives exclusively."}},
    {"Magician Zirezuz", 200, 100,
     {"Magician. Bit of a brat, really.", "Frail, but possesses very", "powerful magic. Uses staves."}},
    {"Archer Zazuru", 300, 100, {"Young, kind elven archer.", "Able to fight well at range.", "Uses bows, naturally."}},
    {"Black Belt Zuzi", 500, 100,
     {"Well-meaning martial artist.", "Capable of incredible hits", "with his fists and gloves."}},
    {"Lancer Doda", 500, 100,
     {"Eastern lance-wielder. Her lance", "gives her significant reach.", "Bit of an airhead, however."}},
    {"Assassin Dedar", 1000, 100,
     {"A demonic assassin. His claw-", "based fighting style is", "sinister... and very effective."}},
    {"Golem Zoze", 2000, 100,
     {"A golem created by forgotten", "arts. The \"parts\" equipped on", "her arms change how she fights."}},
};

// Map places and departure dungeons share one index, so dungeonSpot can look up a place directly
// by the dungeon cursor.
static_assert(DUNGEON_MAP_PLACE_COUNT == DEPARTURE_DUNGEONS);

// Stage keys per block, and one more for the dungeon's last floor.
constexpr int32_t STAGE_KEYS_0[] = {5, 5};
constexpr int32_t STAGE_KEYS_1[] = {6, 10, 6, 6};
constexpr int32_t STAGE_KEYS_2[] = {7, 9, 14, 11, 12, 15, 15};
constexpr int32_t STAGE_KEYS_3[] = {13, 12, 10, 5, 14, 9, 16, 10, 13, 9, 19};
constexpr int32_t STAGE_KEYS_4[] = {12, 10, 9, 11, 15, 16, 6, 7, 11, 5, 13, 9, 10, 16, 13, 15, 11, 14, 10, 5, 17, 17};
constexpr int32_t STAGE_KEYS_5[] = {12, 10, 9, 11, 15, 5};
struct StageKeyRow {
    const int32_t* keys;
    int32_t count;
};
// Each row's count bounds the lookup in getStageKeyForFloor; an entry past the count takes the
// row's last key.
constexpr StageKeyRow STAGE_KEY_ROWS[DUNGEON_COUNT] = {
    {STAGE_KEYS_0, 2}, {STAGE_KEYS_1, 4}, {STAGE_KEYS_2, 7}, {STAGE_KEYS_3, 11}, {STAGE_KEYS_4, 22}, {STAGE_KEYS_5, 6},
};
// Dungeon 5 from floor index 30, one key per floor.
constexpr int32_t BOSS_RUSH_FIRST_FLOOR = 30;
// Holds one key for each of floors 30..59 of dungeon 5; deeper floors reuse the last key.
constexpr int32_t STAGE_KEYS_DEEP[30] = {6,  10, 6,  7,  9,  11, 12, 15, 13, 12, 10, 5, 9,  10, 13,
                                         19, 12, 10, 9,  11, 15, 6,  7,  5,  13, 9,  16, 14, 17, 5};

// toTownMap sets this place on the world map.
constexpr int32_t TOWN_MAP_GUILD_PLACE = 6;
constexpr int32_t DUNGEON_5_BLOCKS_SHOWN = 4;   // three blocks of ten and the run from floor 30
constexpr int32_t BUTTON_INFO = BUTTON_SUB;

static const char INTRO_TEXT[] =
    "Pick the items you wish to bring with you.<BR>When finished, select the \"Depart!\" option<BR>at the top of the list.";
static const char STORAGE_FULL_TEXT[] = "You have too many items to enter<BR>the dungeon. Please remove<BR>%d items.";

// These shorthands use the running game and player 0's input: pressed for single presses, repeat
// for held cursor movement.
static GameState& game() { return runningGameState(); }
static uint16_t pressed() { return gInputState[0].pressed; }
static uint16_t repeated() { return gInputState[0].repeat; }

// ---- the stage of a floor ----

int32_t getStageKeyForFloor() {
    // The run's dungeon is clamped to 0..DUNGEON_COUNT-1 and its floor to at least 0, so an unset
    // or stale run still indexes a valid row.
    int32_t d =
        gRun.dungeonIndex < 0 ? 0 : (gRun.dungeonIndex >= DUNGEON_COUNT ? DUNGEON_COUNT - 1 : gRun.dungeonIndex);
    int32_t f = gFloorIndex < 0 ? 0 : gFloorIndex;
    // Dungeon 5 floor 33 gives i = 3, which reads key 7.
    if (d == 5 && f >= BOSS_RUSH_FIRST_FLOOR) {
        int32_t i = f - BOSS_RUSH_FIRST_FLOOR;
        return STAGE_KEYS_DEEP[i < 30 ? i : 29];
    }
    int32_t entry = f / 5;
    // The last floor of a dungeon other than 5 moves one entry on. In dungeon 3 (10 blocks), floor
    // 49 gives 49 / 5 = 9, then 10, so key 19; floor 48 stays at entry 9, key 9.
    if (d != 5 && f == DUNGEON_FLOOR_BLOCKS[d] * 5 - 1) ++entry;
    const StageKeyRow& row = STAGE_KEY_ROWS[d];
    return row.keys[entry < row.count ? entry : row.count - 1];
}

void selectDungeonStage() {
    // While either tower flag is set, every floor uses the story stage key instead of the floor's
    // own key.
    bool story = storyFlag(FLAG_TOWER_STORY_FLOOR) || storyFlag(FLAG_TOWER_TOP);
    gStageIndex = findStageByCode(story ? STORY_FLOOR_STAGE_KEY : getStageKeyForFloor());
}

int32_t getDungeonFloorCount(int32_t dungeon) {
    if (dungeon < 0 || dungeon >= DUNGEON_COUNT_TOTAL) return 0;
    // Dungeon 4 has 20 blocks, so 100 floors.
    return 5 * DUNGEON_FLOOR_BLOCKS[dungeon];
}

int32_t getBossRushBattleCount() {
    switch (gRun.bossRushCourse) {
    case 1: return 3;
    case 2: return 5;
    case 3: return 8;
    case 4: return 13;
    default: return 0;
    }
}

// ---- pure rules ----

int32_t hiringFee(int32_t adventurer, int32_t level, int32_t merchantLevel) {
    if (adventurer < 0 || adventurer >= ADVENTURER_COUNT) return 0;
    const AdventurerProfile& p = ADVENTURER_PROFILES[adventurer];
    // The sum is computed in 64 bits, and a negative level counts as 0. The cap keeps the result
    // inside int32_t.
    int64_t fee = (int64_t)p.feeBase + (int64_t)p.feePerLevel * std::max(level, 0);
    // Integer halving: the golem at level 3 costs 2300, which becomes 1150.
    if (merchantLevel >= HALF_FEE_LEVEL) fee /= 2;
    return (int32_t)std::min<int64_t>(fee, INT32_MAX);
}

int32_t departureBestTimeSlot(int32_t dungeon, int32_t entry) {
    if (dungeon < 0 || dungeon >= DEPARTURE_DUNGEONS || entry < 0) return -1;
    if (dungeon == BOSS_RUSH_DUNGEON) {
        // Dungeon 5's first three entries are blocks of ten floors, each looked up by its last
        // floor (entry 1 uses floor 19). Entry 3 is the run from floor 30, passed with a final
        // argument of 1.
        if (entry < 3) return bestTimeSlot(dungeon, 10 * entry + 9, -1, -1, 0);
        return entry == 3 ? bestTimeSlot(dungeon, BOSS_RUSH_FIRST_FLOOR, -1, -1, 1) : -1;
    }
    // An ordinary block is looked up by its last floor: entry 2 uses floor 14. The entry just past
    // the blocks is the Boss Rush row. It is looked up under dungeon 5, with this dungeon passed
    // as the third argument, the same number departureTarget uses as the course.
    if (entry < DUNGEON_FLOOR_BLOCKS[dungeon]) return bestTimeSlot(dungeon, 5 * entry + 4, -1, -1, 0);
    return entry == DUNGEON_FLOOR_BLOCKS[dungeon] ? bestTimeSlot(BOSS_RUSH_DUNGEON, 0, dungeon, 0, 1) : -1;
}

static int32_t bestTimeAt(const GameState& g, int32_t slot) {
    // Slots out of range, including the -1 from departureBestTimeSlot, read as 0, which counts as
    // no recorded time.
    if (slot < 0 || slot >= DUNGEON_COUNT * BEST_TIME_SECTIONS) return 0;
    return g.bestTimes[slot / BEST_TIME_SECTIONS][slot % BEST_TIME_SECTIONS];
}

int32_t unlockedDepartureEntries(const GameState& g, int32_t dungeon) {
    if (dungeon < 0 || dungeon >= DEPARTURE_DUNGEONS) return 0;
    int32_t deepest = std::clamp(g.deepestFloors[dungeon], -1, 1000);
    // One entry opens per five floors reached, plus one. A deepest floor of 9 gives 10 / 5 + 1 = 3
    // entries; a deepest floor of -1 (never entered) gives 1.
    int32_t n = (deepest + 1) / 5 + 1;
    if (dungeon == 0) return std::min(n, 1);
    if (dungeon == BOSS_RUSH_DUNGEON) return std::min(n, DUNGEON_5_BLOCKS_SHOWN);
    n = std::min(n, DUNGEON_FLOOR_BLOCKS[dungeon]);
    // A recorded best time on the last open entry opens one more row. In dungeon 1 (3 blocks), n
    // is capped at 3, so a time on block 2 opens the Boss Rush row as a fourth entry.
    if (bestTimeAt(g, departureBestTimeSlot(dungeon, n - 1)) != 0) ++n;
    return n;
}

int32_t departureDungeonsOffered(const GameState& g) {
    const uint8_t* f = g.storyFlags;
    // The checks run from the highest count down, so the first flag that is set decides the count.
    // The sixth dungeon needs the story-floor flag to equal exactly 1.
    if (f[FLAG_ADVENTURER_7_AVAILABLE] && f[FLAG_STORY_FLOOR_CLEARED] == 1) return 6;
    if (f[FLAG_FIFTH_DUNGEON_OPEN]) return 5;
    if (f[FLAG_FOURTH_DUNGEON_OPEN]) return 4;
    if (f[FLAG_THIRD_DUNGEON_OPEN]) return 3;
    return 2;
}

// Mended: a Boss Rush runs on dungeon 5, whichever dungeon's map entry
// offered it; its floors and stages are dungeon 5's.
DepartureTarget departureTarget(int32_t dungeon, int32_t floorCursor) {
    // Out-of-range input is clamped, so the result always names a departure dungeon and a
    // non-negative floor.
    dungeon = std::clamp(dungeon, 0, DEPARTURE_DUNGEONS - 1);
    floorCursor = std::max(floorCursor, 0);
    // In dungeon 5, entries step ten floors, so cursor 3 starts at floor 30, the deep run, with no
    // course.
    if (dungeon == BOSS_RUSH_DUNGEON) return {dungeon, 10 * floorCursor, -1};
    if (dungeon == 0 || floorCursor < DUNGEON_FLOOR_BLOCKS[dungeon]) return {dungeon, 5 * floorCursor, -1};
    // The entry past the blocks becomes Boss Rush course number dungeon, in dungeon 5 from its
    // first floor: dungeon 2 gives floor 33 and course 2. Dungeon 0 never gets here.
    return {BOSS_RUSH_DUNGEON, BOSS_RUSH_FIRST_FLOORS[dungeon], dungeon};
}

// Adventurer rows are 43 pixels apart; bag and block rows are 40 apart. Row minus scroll is the
// row's visible position: row 6 at scroll 2 sits at y = 128 + 172 = 300.
PointerSpot adventurerRowSpot(int32_t row, int32_t scroll) { return {304.0f, 128.0f + 43.0f * (float)(row - scroll)}; }
PointerSpot bagRowSpot(int32_t row, int32_t scroll) { return {16.0f, 124.0f + 40.0f * (float)(row - scroll)}; }
PointerSpot blockRowSpot(int32_t row, int32_t scroll) { return {184.0f, 156.0f + 40.0f * (float)(row - scroll)}; }
PointerSpot dungeonSpot(int32_t dungeon) {
    const DungeonMapPlace& p = DUNGEON_MAP_PLACES[std::clamp(dungeon, 0, DEPARTURE_DUNGEONS - 1)];
    return {p.x + 32.0f, p.y + 88.0f};
}

static void glideTo(PointerSpot s) { glidePointerTo(s.x, s.y); }

// ---- the adventurer under the cursor and the fee ----

int32_t departureCursorAdventurer() {
    int32_t row = gDepartureScreen.adventurerCursor;
    // Row 0 is "Leave", and rows 1..count map to gAvailableAdventurers[row - 1].
    if (row < 1 || row > gAvailableAdventurerCount || row > ADVENTURER_COUNT) return -1;
    return gAvailableAdventurers[row - 1];
}

static int32_t cursorFee() {
    int32_t a = departureCursorAdventurer();
    if (a < 0) return 0;
    return hiringFee(a, game().adventurers[a].level, game().merchantLevel);
}

int32_t departureFeeShown() {
    if (!storyFlag(FLAG_TRIAL_CLEARED)) return 0;
    int32_t fee = cursorFee();
    // The first row's fee is capped at the money on hand, never below 0, so that adventurer stays
    // affordable. depart still takes the full fee, flooring money at 0.
    if (gDepartureScreen.adventurerCursor == 1) fee = std::min(fee, std::max(game().money, 0));
    return fee;
}

// ---- entering ----

static int32_t scrollFor(int32_t cursor, int32_t scroll, int32_t rows) {
    // Keeps the cursor inside a window of rows. With 7 rows at scroll 0, cursor 8 scrolls to 2;
    // cursor 1 at scroll 3 scrolls to 1.
    if (cursor < scroll) return cursor;
    if (cursor > scroll + rows - 1) return cursor - rows + 1;
    return scroll;
}

void initDepartureScreen() {
    DepartureScreenState& d = gDepartureScreen;
    GameState& g = game();
    cancelMessageWindow();
    backupGameState(0);
    g.resumeLocation = 1;
    resetSequenceTimer();

    sizeBagForLevel(g.merchantLevel);
    unpackDepartureBag();

    // Every field is reset before the screen's first focus is set. Bag cursor 1 is the first slot,
    // because bag row 0 is the "Depart!" row.
    d = DepartureScreenState{};
    d.adventurerMode = 1;
    d.bagCursor = 1;
    d.dungeonCount = departureDungeonsOffered(g);
    // Mended: a remembered dungeon the map no longer offers (a game from
    // another loop) is not kept under the cursor.
    d.dungeonCursor = std::clamp(g.lastDeparture[1], 0, d.dungeonCount - 1);
    // Open entries are computed once per visit and read by the block list.
    for (int32_t k = 0; k < DEPARTURE_DUNGEONS; ++k) d.unlocked[k] = unlockedDepartureEntries(g, k);

    listAvailableAdventurers();
    // The cursor returns to the last hired adventurer. If that adventurer is no longer listed, it
    // stays on row 0, "Leave".
    for (int32_t i = 0; i < gAvailableAdventurerCount; ++i)
        if (gAvailableAdventurers[i] == g.lastDeparture[0]) d.adventurerCursor = i + 1;
    // A cursor past the first five rows scrolls so it is the bottom row: cursor 6 gives scroll 2.
    d.adventurerScroll = d.adventurerCursor > DEPARTURE_ADVENTURER_ROWS - 1 ? d.adventurerCursor - 4 : 0;
    hideItemList();
    showPointer();
    PointerSpot s = adventurerRowSpot(d.adventurerCursor, d.adventurerScroll);
    setPointerPosition(s.x, s.y);

    // finishLeave sets the real dungeon once the player leaves.
    gRun.dungeonIndex = 0;
}

// ---- leaving ----

static void beginLeave(int32_t mode) {
    gDepartureScreen.leaveMode = mode;
    // A non-stay leaveMode stops all input until isFadeOutDone, when finishLeave runs.
    startFadeOut(0, DEPARTURE_FADE_TICKS);
}

static void startNextScene() {
    releasePlaceTextures();
    // This runs after finishLeave and depart have set the run's dungeon, floor and tower flag, so
    // the stage matches the departure.
    selectDungeonStage();
    resetSwitchState();
    startFadeIn(0, DEPARTURE_FADE_TICKS);
    startSceneLoader();
}

static void toTownMap() {
    gGameMode = GAME_MODE_WORLD_MAP;
    setWorldMapPlace(TOWN_MAP_GUILD_PLACE);
    hideItemList();
}

static void depart() {
    GameState& g = game();
    const DepartureScreenState& d = gDepartureScreen;
    // The Obsidian Tower's first block, before its first-block flag is set, turns on the
    // story-floor flag, so selectDungeonStage picks the story stage key.
    if (d.dungeonCursor == 3 && d.floorCursor == 0 && !storyFlag(FLAG_TOWER_FIRST_BLOCK))
        setStoryFlag(FLAG_TOWER_STORY_FLOOR, 1);
    closeUpBag(BAG_SIZE);
    gRun.floorTime = 0;
    endNightTalk();
    beginExpedition();
    g.dayPhase++;
    clearPlaceEventFlags();
    gGameMode = GAME_MODE_FIELD;
    g.departedFlag = 1;
    int32_t a = gChosenAdventurer;
    if (storyFlag(FLAG_TRIAL_CLEARED)) {
        int32_t fee = hiringFee(a, g.adventurers[a].level, g.merchantLevel);
        // The fee is charged only once the trial is cleared, and money never drops below 0. The
        // adventure count stops at RUN_COUNT_MAX.
        g.money = std::max(g.money - fee, 0);
    }
    if (g.adventurers[a].adventures < RUN_COUNT_MAX) g.adventurers[a].adventures++;
    hideItemList();
}

static void finishLeave() {
    DepartureScreenState& d = gDepartureScreen;
    GameState& g = game();
    int32_t a = departureCursorAdventurer();
    if (a >= 0) {
        chooseAdventurer(a);
        recomputeAdventurerTotals();
    }
    // Both fields are reset so an earlier Boss Rush does not carry over; a course is set only when
    // the target names one.
    gRun.bossRushCourse = gRun.bossRushBattle = -1;
    DepartureTarget t = departureTarget(d.dungeonCursor, d.floorCursor);
    gRun.dungeonIndex = t.dungeon;
    gFloorIndex = t.floor;
    // Only a dungeon 5 entry, with no course, records its starting floor.
    if (t.dungeon == BOSS_RUSH_DUNGEON && t.bossRushCourse < 0) gRun.startFloorIndex = t.floor;
    if (t.bossRushCourse > 0) {
        gRun.bossRushCourse = t.bossRushCourse;
        gRun.bossRushBattle = 0;
    }
    // The choice is remembered only when an adventurer is under the cursor, so leaving from
    // "Leave" keeps the previous memory.
    if (a >= 0) {
        g.lastDeparture[0] = a;
        g.lastDeparture[1] = d.dungeonCursor;
        g.lastDeparture[2] = d.floorCursor;
    }
    // A leave to town returns the bag to storage. A departure needs an adventurer; without one,
    // the screen goes to town with the bag kept as it is.
    if (d.leaveMode == DEPARTURE_TO_TOWN) {
        returnBagToStorage();
        toTownMap();
    } else if (a >= 0) {
        depart();
    } else {
        toTownMap();
    }
    // Set back to stay before the next scene, so updateDepartureScreen does not run finishLeave
    // again.
    d.leaveMode = DEPARTURE_STAYS;
    startNextScene();
}

// ---- the foci ----

static void stepBlockList() {
    DepartureScreenState& d = gDepartureScreen;
    if (pressed() & BUTTON_CANCEL) {
        d.floorMode = 0;
        d.dungeonMode = 1;
        playSoundEffect(SOUND_CANCEL);
        glideTo(dungeonSpot(d.dungeonCursor));
        return;
    }
    if (pressed() & BUTTON_CONFIRM) {
        playSoundEffect(SOUND_CONFIRM);
        beginLeave(DEPARTURE_DEPART);
        return;
    }
    // The max with 0 keeps row 0 selectable even when a dungeon has no open entries.
    int32_t last = std::max(d.unlocked[d.dungeonCursor] - 1, 0);
    int32_t cursor = d.floorCursor;
    // Up is checked first; the cursor moves one row and never wraps.
    if ((repeated() & BUTTON_UP) && cursor > 0) --cursor;
    else if ((repeated() & BUTTON_DOWN) && cursor < last) ++cursor;
    if (cursor == d.floorCursor) return;
    d.floorCursor = cursor;
    d.floorScroll = scrollFor(cursor, d.floorScroll, DEPARTURE_BLOCK_ROWS);
    playSoundEffect(SOUND_CURSOR);
    glideTo(blockRowSpot(d.floorCursor, d.floorScroll));
}

static int32_t mapMove(int32_t from, int32_t offered) {
    uint16_t r = repeated();
    // From dungeon 5's place, up goes to 2, left to 1 and right to 3. Elsewhere, left and right
    // step along 0..4 within the offered dungeons, and down reaches 5 only when all six are
    // offered.
    if (from == BOSS_RUSH_DUNGEON) {
        if (r & BUTTON_UP) return 2;
        if (r & BUTTON_LEFT) return 1;
        if (r & BUTTON_RIGHT) return 3;
        return from;
    }
    if ((r & BUTTON_DOWN) && offered == DEPARTURE_DUNGEONS) return BOSS_RUSH_DUNGEON;
    if ((r & BUTTON_LEFT) && from > 0) return from - 1;
    if ((r & BUTTON_RIGHT) && from < std::min(offered - 1, 4)) return from + 1;
    return from;
}

static void openBlockList() {
    DepartureScreenState& d = gDepartureScreen;
    const GameState& g = game();
    d.dungeonMode = 0;
    d.floorMode = 1;
    int32_t last = std::max(d.unlocked[d.dungeonCursor] - 1, 0);
    // The last departure's block is restored only for the same dungeon, clamped to the open rows;
    // otherwise the cursor starts at 0.
    d.floorCursor = d.dungeonCursor == g.lastDeparture[1] ? std::clamp(g.lastDeparture[2], 0, last) : 0;
    // Scrolling from 0 brings the cursor into view: cursor 9 gives scroll 3.
    d.floorScroll = scrollFor(d.floorCursor, 0, DEPARTURE_BLOCK_ROWS);
    glideTo(blockRowSpot(d.floorCursor, d.floorScroll));
}

static void stepDungeonMap() {
    DepartureScreenState& d = gDepartureScreen;
    if (pressed() & BUTTON_CANCEL) {
        d.dungeonMode = 0;
        d.bagState = BAG_LIST_FOCUS;
        playSoundEffect(SOUND_CANCEL);
        glideTo(bagRowSpot(d.bagCursor, d.bagScroll));
        return;
    }
    if (pressed() & BUTTON_CONFIRM) {
        playSoundEffect(SOUND_CONFIRM);
        openBlockList();
        return;
    }
    int32_t to = mapMove(d.dungeonCursor, d.dungeonCount);
    // A move onto a dungeon the map does not offer is ignored.
    if (to == d.dungeonCursor || to >= d.dungeonCount) return;
    d.dungeonCursor = to;
    playSoundEffect(SOUND_CURSOR);
    glideTo(dungeonSpot(to));
}

static void openDungeonMap() {
    DepartureScreenState& d = gDepartureScreen;
    d.bagState = BAG_NOT_PACKING;
    d.dungeonMode = 1;
    d.dungeonCursor = std::clamp(game().lastDeparture[1], 0, d.dungeonCount - 1);
    glideTo(dungeonSpot(d.dungeonCursor));
}

static void stepBagList() {
    DepartureScreenState& d = gDepartureScreen;
    uint16_t p = pressed();
    // While item info is open, only the keys that close it are handled.
    if (d.infoOpen) {
        if (p & (BUTTON_CONFIRM | BUTTON_CANCEL | BUTTON_INFO)) {
            d.infoOpen = 0;
            closeItemInfo();
            playSoundEffect(SOUND_INFO_POPUP);
        }
        return;
    }
    // Bag row 0 is the "Depart!" row, so the entry is -1 there.
    int32_t entry = d.bagCursor - 1;
    if (p & BUTTON_CANCEL) {
        d.bagState = BAG_NOT_PACKING;
        d.adventurerMode = 1;
        playSoundEffect(SOUND_CANCEL);
        glideTo(adventurerRowSpot(d.adventurerCursor, d.adventurerScroll));
        return;
    }
    if ((p & BUTTON_INFO) && entry >= 0 && gBag[entry] != ITEM_KEY_NONE) {
        d.infoOpen = 1;
        showItemInfo(gBag[entry]);
        openItemInfo(2);
        playSoundEffect(SOUND_INFO_POPUP);
        return;
    }
    if (p & BUTTON_CONFIRM) {
        playSoundEffect(SOUND_CONFIRM);
        if (entry >= 0) {
            d.bagState = BAG_CHOOSING;
            openItemList(ITEM_LIST_SHELF, 0);
            placeListCursor();
        } else if (storyFlag(FLAG_TUTORIAL_REPEAT) || storyFlag(FLAG_TRIAL_CLEARED)) {
            // The map is offered while a lesson runs and, once the trial is
            // behind her, for good: a lesson's phase clears its flag at its
            // close, which alone would leave every later departure in the
            // Hall of Trials while the story opens the other dungeons.
            openDungeonMap();
        } else {
            // Without the lesson or trial flags, the map is skipped and the departure goes
            // straight to dungeon 0, floor 0.
            d.dungeonCursor = 0;
            d.floorCursor = 0;
            beginLeave(DEPARTURE_DEPART);
        }
        return;
    }
    int32_t cursor = d.bagCursor;
    uint16_t r = repeated();
    if (r & BUTTON_UP) cursor -= 1;
    else if (r & BUTTON_DOWN) cursor += 1;
    else if (r & BUTTON_LEFT) cursor -= DEPARTURE_BAG_ROWS;
    else if (r & BUTTON_RIGHT) cursor += DEPARTURE_BAG_ROWS;
    // Left and right jump six rows: cursor 3 plus right gives 9. The clamp stops the cursor at the
    // last usable slot.
    cursor = std::clamp(cursor, 0, std::min(gBagCapacity, BAG_SIZE));
    if (cursor == d.bagCursor) return;
    d.bagCursor = cursor;
    d.bagScroll = scrollFor(cursor, d.bagScroll, DEPARTURE_BAG_ROWS);
    playSoundEffect(SOUND_CURSOR);
    glideTo(bagRowSpot(d.bagCursor, d.bagScroll));
}

static void backToBagList() {
    DepartureScreenState& d = gDepartureScreen;
    d.bagState = BAG_LIST_FOCUS;
    glideTo(bagRowSpot(d.bagCursor, d.bagScroll));
}

static void stepStorageChoice() {
    DepartureScreenState& d = gDepartureScreen;
    int32_t result = handleItemListInput(1);
    // Confirm only plays a sound and keeps the chooser open; only a chosen item changes the bag.
    if (result == ITEM_LIST_CANCELLED) {
        playSoundEffect(SOUND_CANCEL);
        backToBagList();
        return;
    }
    if (result == ITEM_LIST_CONFIRMED) {
        playSoundEffect(SOUND_CONFIRM);
        return;
    }
    if (result != ITEM_LIST_CHOSEN) return;
    int32_t entry = d.bagCursor - 1;
    if (entry < 0 || entry >= BAG_SIZE) return;
    int32_t key = getSelectedListItemKey();
    int32_t old = gBag[entry];
    // The replaced item goes back to storage first, and the chosen key leaves storage unless it is
    // the empty key that clears the slot. Reopening the list shows the updated shelf.
    if (old != ITEM_KEY_NONE) addItemToStorage(old);
    packForDeparture(entry, key);
    if (key != ITEM_KEY_NONE) removeStorageKey(key);
    openItemList(ITEM_LIST_SHELF, 0);
    backToBagList();
}

static void stepAdventurerList() {
    DepartureScreenState& d = gDepartureScreen;
    uint16_t p = pressed();
    // Confirming on row 0, "Leave", acts the same as cancel.
    if ((p & BUTTON_CANCEL) || ((p & BUTTON_CONFIRM) && d.adventurerCursor == 0)) {
        playSoundEffect(SOUND_CANCEL);
        beginLeave(DEPARTURE_TO_TOWN);
        return;
    }
    if (p & BUTTON_CONFIRM) {
        const GameState& g = game();
        // Hiring passes when the money covers the fee, before the trial is cleared, or on row 1,
        // whose shown fee is capped at the money.
        if (g.money >= cursorFee() || !storyFlag(FLAG_TRIAL_CLEARED) || d.adventurerCursor == 1) {
            playSoundEffect(SOUND_CONFIRM);
            d.adventurerMode = 0;
            d.bagState = BAG_LIST_FOCUS;
            d.introState = 1;
            openItemList(ITEM_LIST_SHELF, 1);
            setItemListEquipTarget(departureCursorAdventurer(), -1);
            glideTo(bagRowSpot(d.bagCursor, d.bagScroll));
        } else {
            playSoundEffect(SOUND_REFUSED);
        }
        return;
    }
    int32_t cursor = d.adventurerCursor;
    if ((repeated() & BUTTON_UP) && cursor > 0) --cursor;
    else if ((repeated() & BUTTON_DOWN) && cursor < gAvailableAdventurerCount) ++cursor;
    if (cursor == d.adventurerCursor) return;
    d.adventurerCursor = cursor;
    // From row 5 on, the cursor sits at the bottom: cursor 7 gives scroll 3. Moving above the
    // window pulls the scroll up to the cursor.
    d.adventurerScroll = cursor > DEPARTURE_ADVENTURER_ROWS - 1 ? cursor - 4 : std::min(d.adventurerScroll, cursor);
    playSoundEffect(SOUND_CURSOR);
    glideTo(adventurerRowSpot(d.adventurerCursor, d.adventurerScroll));
}

static int32_t countEquipmentShown() {
    int32_t a = departureCursorAdventurer();
    if (a < 0) return 0;
    const AdventurerRecord& r = game().adventurers[a];
    int32_t n = 0;
    for (int32_t i = 0; i < EQUIPMENT_SLOTS; ++i)
        n += (r.equipment[i] != ITEM_KEY_NONE) + (r.savedEquipment[i] != ITEM_KEY_NONE);
    return n;
}

void updateDepartureScreen() {
    DepartureScreenState& d = gDepartureScreen;
    // Event 1 skips the frame. Event 2 goes to the town map and the next scene without returning
    // the bag.
    int32_t event = startDepartureEvent();
    if (event == 1) return;
    if (event == 2) {
        toTownMap();
        startNextScene();
        return;
    }
    // The intro opens once, after an adventurer is hired. While updateMessageWindow returns a
    // negative value, the rest of the frame is skipped.
    if (d.introState == 1) {
        openMessageWindow(INTRO_TEXT);
        d.introState = 2;
    }
    if (updateMessageWindow() < 0) return;
    if (d.introState == 2) d.introState = 0;

    int32_t stored = countStoredItems();
    // On the first frame, too much storage opens a warning with the excess: stored = limit + 3
    // asks for 3 items. frameCount stays at 1 until the window closes, and then the screen leaves
    // for town.
    if (d.frameCount == 0 && !storageAllowsDeparture(stored)) {
        char text[DIALOG_LINE_BYTES * 3];
        snprintf(text, sizeof text, STORAGE_FULL_TEXT, (int)(stored - STORAGE_DEPARTURE_LIMIT));
        openMessageWindow(text);
    } else if (d.frameCount == 1 && !storageAllowsDeparture(stored) && d.leaveMode == DEPARTURE_STAYS) {
        beginLeave(DEPARTURE_TO_TOWN);
    }

    if (d.leaveMode != DEPARTURE_STAYS) {
        if (isFadeOutDone()) finishLeave();
        return;
    }
    // Only one focus is handled per frame, in this priority order.
    if (d.floorMode) stepBlockList();
    else if (d.dungeonMode) stepDungeonMap();
    else if (d.bagState == BAG_LIST_FOCUS) stepBagList();
    else if (d.bagState == BAG_CHOOSING) stepStorageChoice();
    else if (d.adventurerMode) stepAdventurerList();
    // Recomputed every frame, so it follows the adventurer under the cursor.
    d.equipmentShown = countEquipmentShown();
    d.frameCount++;
}

// ---- around an overlay ----

void saveDepartureListState() { saveItemListCursors(); }

void restoreDepartureListState() {
    // This places the pointer directly instead of gliding it. The bag entry's info and the equip
    // target are set again after the overlay.
    restoreItemListCursors();
    const DepartureScreenState& d = gDepartureScreen;
    int32_t entry = d.bagCursor - 1;
    showItemInfo(entry >= 0 && entry < BAG_SIZE ? gBag[entry] : ITEM_KEY_NONE);
    PointerSpot s = bagRowSpot(d.bagCursor, d.bagScroll);
    setPointerPosition(s.x, s.y);
    setItemListEquipTarget(departureCursorAdventurer(), -1);
}

void resetDepartureScreen() { gDepartureScreen = DepartureScreenState{}; }
