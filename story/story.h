// story/story.h: the story's front door. What the other folders call, read
// or rely on in the title, the events, the town and its places, the pause
// menu and the story's calendar, and the scene entry points and the table
// loader game/ wires. The state records are in story/story_state.h, the
// picture layouts the tools share in story/*_cells.h and the data file names
// they make in story/story_files.h; every other header of story/ is private
// to it.
#pragma once
#include <cstdint>

#include "engine/adventurer_record.h"
#include "engine/save_file.h"
#include "story/story_state.h"

// ---- The title screen (game mode 0)

// Enters the title: resets its screen's words, builds its menu, places and
// hides the pointer and clears the forced music track. At start-up, on the
// way back from a game and on the scene loader thread.
void enterTitleScreen();
void updateTitleScreen();
void drawTitleScreen();
// No sub-window shown or opening and nothing chosen: Escape may quit.
bool isTitleIdle();
// The title offers no choice of music: always -1, so its own track plays.
int32_t getTitleMusicOverride();

// ---- Event numbers
// An event is the script "iv<major>_<minor>.ivt" (EventNumber, story/story_state.h);
// requestEvent (dungeon/dungeon.h) takes its two numbers. Named here are the
// events other folders start by name (story/event_numbers.h names those
// only the story starts).
// The payment day's report: a week paid, a payment short, the story's last payment.
constexpr EventNumber EVENT_WEEK_PAID = {0, 4};
constexpr EventNumber EVENT_PAYMENT_SHORT = {0, 5};
constexpr EventNumber EVENT_LAST_PAYMENT = {1, 19};
// The shop's own story moments.
constexpr EventNumber EVENT_DATE_9_SHOP = {0, 8};        // the shop at its tick 630 on date 9
constexpr EventNumber EVENT_DATE_15_SHOP = {9, 1};       // the shop at its tick 300 on date 15
constexpr EventNumber EVENT_MORNING_VISIT = {7, 1};      // the morning after FLAG_MORNING_EVENT_DUE
constexpr EventNumber EVENT_SURVIVAL_OPENING = {0, 18};
constexpr EventNumber EVENT_SURVIVAL_HELL_OPENING = {0, 19};
constexpr EventNumber EVENT_SHOP_WHILE_AWAY = {10, 6};   // the shop while the party is deep in the dungeon
constexpr EventNumber EVENT_STORY_VISIT_FIRST = {10, 1}; // the two visitors of day 8
constexpr EventNumber EVENT_STORY_VISIT_SECOND = {10, 2};
constexpr EventNumber EVENT_MERCHANT_LEVEL_6 = {19, 1};
constexpr EventNumber EVENT_MERCHANT_LEVEL_14 = {19, 2};
constexpr EventNumber EVENT_TIME_LECTURE = {2, 14};      // the fairy's lecture on time
// The dungeon's lessons and milestones.
constexpr EventNumber EVENT_GUILD_FIRST_VISIT = {2, 7};  // the adventurers' guild's first visit
constexpr EventNumber EVENT_FIRST_ADVENTURER = {2, 8};
constexpr EventNumber EVENT_FIRST_FLOOR = {2, 10};       // the first floor of the first run
constexpr EventNumber EVENT_TRIAL_CHEST = {2, 12};       // the dungeon lessons' chest
constexpr EventNumber EVENT_FIRST_DEFEAT = {2, 13};
constexpr EventNumber EVENT_TIME_OUT = {19, 3};          // a floor's time ran out
constexpr EventNumber EVENT_FLOOR_99_LEFT = {12, 21};    // leaving floor index 99 the first time
constexpr EventNumber EVENT_CAST_GATHERED = {12, 2};     // after the story's end: every adventurer knows the shop
// The last floor of the deepest dungeon, in the order it plays them.
constexpr EventNumber EVENT_FINAL_CORRIDOR = {12, 8};     // the corridor's end: the crystal comes in sight
constexpr EventNumber EVENT_FINAL_CRYSTAL = {12, 9};      // the two figures waiting by the crystal
constexpr EventNumber EVENT_FINAL_APPROACH = {12, 13};    // the party reaches them; the fairy goes ahead
constexpr EventNumber EVENT_FINAL_COINS = {12, 14};       // the coins have flowed into the crystal
constexpr EventNumber EVENT_FINAL_BOSS = {12, 15};        // the boss has risen (the first time only)
constexpr EventNumber EVENT_FINAL_BOSS_FALLS = {12, 16};  // the beaten boss lies still
constexpr EventNumber EVENT_FINAL_LIGHT = {12, 17};       // the light takes it (a scene of its own)
constexpr EventNumber EVENT_FINAL_APPARITION = {12, 18};  // the apparition comes down with the fairy
constexpr EventNumber EVENT_FINAL_FAREWELL = {12, 19};    // the farewell before the way home
// The story customers' visits at the counter, and the ingredient quest.
// The boss floors' staging (dungeon/fixed_floors.cpp).
constexpr EventNumber EVENT_TRIAL_FLOOR_HINT = {2, 9};    // the trial floor, while its lessons last
constexpr EventNumber EVENT_TRIAL_GATE_OPENED = {2, 11};  // the trial floor's return gate showed
constexpr EventNumber EVENT_DUNGEON_1_BOSS_ARRIVES = {3, 1};
constexpr EventNumber EVENT_DUNGEON_1_BOSS_FACED = {3, 2};
constexpr EventNumber EVENT_DUNGEON_1_BOSS_FALLS = {3, 3};
constexpr EventNumber EVENT_DUNGEON_1_BOSS_BEATEN = {3, 8};  // the first time only
constexpr EventNumber EVENT_GARDEN_BOSS_INTRO_FIRST = {4, 1};
constexpr EventNumber EVENT_GARDEN_BOSS_INTRO_SECOND = {4, 2};
constexpr EventNumber EVENT_GARDEN_BOSS_BEATEN = {4, 3};
constexpr EventNumber EVENT_TOWER_GATE_OPENS = {7, 6};
constexpr EventNumber EVENT_TOWER_LAST_DUEL = {7, 7};
constexpr EventNumber EVENT_TOWER_LAST_DUEL_WON = {7, 8};
constexpr EventNumber EVENT_TOWER_FIRST_DUEL = {7, 11};
constexpr EventNumber EVENT_TOWER_FIRST_DUEL_WON = {7, 12};
constexpr EventNumber EVENT_TOWER_TOP = {7, 14};
constexpr EventNumber EVENT_DEEP_FLOOR_10_STORY = {10, 4};  // loads as a scene change
constexpr EventNumber EVENT_DEEP_FLOOR_60 = {12, 4};
constexpr EventNumber EVENT_DEEP_DUEL = {12, 6};
constexpr EventNumber EVENT_DEEP_DUEL_WON = {12, 7};
constexpr EventNumber EVENT_MEETING_FLOOR_ARRIVAL = {12, 10};
constexpr EventNumber EVENT_MEETING_FLOOR_WALK = {12, 11};
constexpr EventNumber EVENT_MEETING_FLOOR_FACED = {12, 12};
// The floor creatures' meetings (dungeon/story_creatures.cpp): the wren's, and
// the event creature's four, events (EVENT_CREATURE_MEETINGS_MAJOR, 1..4).
constexpr EventNumber EVENT_WREN_MET = {10, 3};
constexpr int32_t EVENT_CREATURE_MEETINGS_MAJOR = 8;
constexpr EventNumber EVENT_CUSTOMER_3_VISIT = {3, 4};
constexpr EventNumber EVENT_ADVENTURER_1_JOINS = {3, 5};
constexpr EventNumber EVENT_CUSTOMER_3_RETURNS = {3, 7};
constexpr EventNumber EVENT_CUSTOMER_2_VISIT = {7, 5};
constexpr EventNumber EVENT_CUSTOMER_7_VISIT = {8, 5};
constexpr EventNumber EVENT_ADVENTURER_5_JOINS = {8, 6};
constexpr EventNumber EVENT_CUSTOMER_8_VISIT = {7, 4};
constexpr EventNumber EVENT_CUSTOMER_8_RETURNS = {7, 9};
constexpr EventNumber EVENT_ADVENTURER_6_JOINS = {7, 10};
constexpr EventNumber EVENT_CUSTOMER_9_VISIT = {9, 2};
constexpr EventNumber EVENT_ADVENTURER_3_JOINS = {4, 6};
constexpr EventNumber EVENT_CUSTOMER_5_RETURNS = {17, 42};
constexpr EventNumber EVENT_CUSTOMER_6_VISIT = {6, 5};
constexpr EventNumber EVENT_ADVENTURER_4_JOINS = {6, 6};
constexpr EventNumber EVENT_ADVENTURER_2_JOINS = {5, 5};
constexpr EventNumber EVENT_QUEST_GIVEN = {5, 1};
constexpr EventNumber EVENT_QUEST_GIVEN_READY = {5, 7}; // the ingredients are already in the shop
constexpr EventNumber EVENT_QUEST_INGREDIENTS_MISSING = {5, 2};
constexpr EventNumber EVENT_QUEST_DELIVERED = {5, 3};
constexpr EventNumber EVENT_QUEST_DELIVERED_LATE = {5, 4};

// ---- Events (game mode 5, and over any scene while one runs)

// Clears the skip question and begins the script of gEventNumber (main
// thread, before the loader thread starts).
void startEvent();
// One logic tick of the running event; 1 when it has ended (by its end step,
// marked seen, or by a yes to the skip question, not marked).
int32_t stepEvent();
// Opens the yes/no question that skips the running event; 1 when it did, 0
// when the script forbids skipping, the event has only just begun or the
// question is already open.
int32_t requestEventSkip();
// Loads into the event group the two sheets, every registered background
// model, background and named picture. Runs on the event loader thread, and
// again after a device reset.
void loadEventTextures();
// Backgrounds the running script registered; while above 0 the scene under
// the event is not drawn.
int32_t getEventBackgroundCount();
// The frame's event layer: 2D states, the scene, and the skip question.
void drawEventScene();

// ---- The staff roll (game mode 3), game over (2) and the after-ending save (7)

// Prepares mode 3 on the scene loader thread.
void startEnding();
// Enters mode 2; a game saved during this scene resumes after its carry-over.
void enterGameOverScene();
// Enters mode 7, the save after the ending (day 36 paid).
void enterEndingSaveScene();
void updateGameOverScene();
void drawGameOverScene();
void updateEndingSaveScene();
void drawEndingSaveScene();

// ---- The town map (game mode 8)

// The places by number.
enum WorldMapPlaceNumber : int32_t {
    TOWN_PLACE_SHOP = 0,
    TOWN_PLACE_MARKET = 1,
    TOWN_PLACE_PLAZA = 2,
    TOWN_PLACE_MERCHANTS_GUILD = 3,
    TOWN_PLACE_TAVERN = 4,
    TOWN_PLACE_CHURCH = 5,
    TOWN_PLACE_ADVENTURERS_GUILD = 6,
};

// Prepares the map from the running game: place states, the pointer at the
// cursor place, the run state (a new expedition) and the HUD.
void enterWorldMap();
void updateWorldMap();
// Clears the screen and draws the map at full size.
void drawWorldMap();
// The cursor place outlives the map: the scenes the map leads to set it to
// the place the player comes back from, and the HUD reads it.
int32_t getWorldMapPlace();
void setWorldMapPlace(int32_t place);

// ---- The church, plaza and tavern visits (game modes 13 to 15)

void updateChurchVisit();
void updatePlazaVisit();
void updateTavernVisit();
// An opaque black screen: what the player sees is the event scene.
void drawChurchVisit();
void drawPlazaVisit();
void drawTavernVisit();

// ---- The town's place events

constexpr int32_t PLACE_EVENT_TABLE_COUNT = 4;
constexpr int32_t PLACE_EVENT_ROW_MAX = 100;     // rows a table holds, its end row included
constexpr int32_t PLACE_EVENT_WINDOW_MAX = 20;
constexpr int32_t PLACE_EVENT_OPEN_END = 999;    // a window's end that means "no end"

// The tables, in their order in gPlaceEventRules.
enum PlaceEventTable : int32_t {
    PLACE_TABLE_PLAZA = 0,
    PLACE_TABLE_MARKET = 1,
    PLACE_TABLE_CHURCH = 2,
    PLACE_TABLE_TAVERN = 3,
};

// Days counted from 1 (the first day of a game is day 1); start -1: no window.
struct PlaceEventWindow {
    int32_t start;
    int32_t end;
};

struct PlaceEventRule {
    int32_t major;              // event script "iv/iv<major>_<minor>.ivt"; -1 ends the table
    int32_t minor;
    int32_t ownFlag;            // recorded when the rule fires, which it does only while clear; -1 none
    int32_t requiredFlags[3];   // all must be set; -1 no condition
    int32_t phaseMin;           // day phases 0..3 in which the rule fires, inclusive
    int32_t phaseMax;
    PlaceEventWindow windows[PLACE_EVENT_WINDOW_MAX];
    int32_t minLoop;            // least loop count
    int32_t minMoney;           // least money
};

// Read from "data/event.txt" once at start-up; never changed after.
extern PlaceEventRule gPlaceEventRules[PLACE_EVENT_TABLE_COUNT][PLACE_EVENT_ROW_MAX];

// Fills the tables from the archive's "data/event.txt": the plaza's built-in
// rule first, then the file's rules; a missing file leaves only the built-in
// rule.
void loadPlaceEventRules();
// 1 and the event's numbers when a rule of the place's table fires now in
// the running game, else 0 (no table, Survival play, the place done for this
// phase, or no rule holds). With commit the rule is consumed: the place's
// done flag and the rule's own flag are set and today's score rises by 100.
int32_t findPlaceEvent(int32_t place, int32_t* major, int32_t* minor, int32_t commit);
// A day phase passed: every place may fire again.
void clearPlaceEventFlags();

// ---- The pause menu (overlay kind 0 in game mode 9)

// Once, when an overlay screen switches to mode 9.
void openFieldMenu();
void updateFieldMenu();
void drawFieldMenu();
// The counter's comparison panel: "Attack", "Defense", "Magic", "MDef" of
// what the adventurer wears in the slot against the item key.
void drawStatCompare(float x, float y, int32_t slot, int32_t adventurer, int32_t itemKey);
// Moves the best bag items the chosen adventurer can equip into the
// equipment, then packs the bag.
void sortBagByStats();

// ---- The adventurers, the calendar and the message windows

// Fills gAvailableAdventurers with the adventurers whose availability flag
// the running game holds, in number order, and sets its count.
void listAvailableAdventurers();
// Copies the running game into backup n (0 or 1); backup 0 is the game as
// it stood when the departure screen opened.
void backupGameState(int32_t n);
// The first stage whose code is the key; gStageCount when none is.
int32_t findStageByCode(int32_t code);

// The eight adventurers' names and class names, in adventurer order.
constexpr int32_t ADVENTURER_NAME_SIZE = 20;
constexpr int32_t ADVENTURER_CLASS_SIZE = 108;
struct AdventurerName {
    char name[ADVENTURER_NAME_SIZE];
    char className[ADVENTURER_CLASS_SIZE];
};
static_assert(sizeof(AdventurerName) == 128);
extern const AdventurerName ADVENTURER_NAMES[ADVENTURER_COUNT];

// The date in story and New Game+ play; date mod 35 in survival play;
// (date - 36) mod 35 in endless play.
int32_t getDayInSeason(const GameState& game);
// The last day of game's 7-day block: (d / 7) x 7 + 6 in survival and
// endless play, else 7 on day 0 and ((d - 1) / 7 + 1) x 7.
int32_t weekEndDayOf(const GameState& game);
// The running game's weekEndDayOf, stored in weekEndDay.
int32_t getWeekEndDay();

// Lets the last event's pictures and meshes go: every sprite, the scene
// state, the picture table and the message lines to their start values;
// clamps the message-speed option to 0..2 (writing it back) and takes the
// text speed from it.
void resetEventState();

// ---- What other folders change of the story's records
// The event the event loader compiles next.
void chooseEvent(int32_t major, int32_t minor);
