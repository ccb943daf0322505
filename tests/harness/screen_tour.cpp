#include "tests/harness/screen_tour.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/config_index.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "engine/save_file.h"
#include "engine/scene_pictures.h"
#include "field/field_state.h"
#include "field/hud_cells.h"
#include "platform/gfx.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/campaign_starts.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/harness/shop_day.h"
#include "tests/harness/town_map.h"
#include "tests/temp_folder.h"

namespace {

constexpr uint32_t TOUR_SEED = 79;
constexpr int32_t TAP_IDLE_TICKS = 8;
constexpr int32_t UNTIL_LIMIT = 3000;
constexpr int32_t FRAIL_NEXT_LEVEL = 1000000;   // experience no fight reaches
constexpr int32_t FIGHT_LIMIT = 6000;
constexpr int32_t AFTERIMAGE_HALF = 16;     // a boss's afterimage at its strongest
constexpr int32_t KING_BAT = 54;            // the king bat's enemy kind
constexpr int32_t KING_BAT_SCREECH = 137;   // and its screech's attack kind
constexpr int32_t ITEM_BANNER_SHOWN = 20;   // ticks of the pick-up banner before its frame is read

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

// An item lying settled on the floor (a pool index), -1 when none does.
int32_t lyingItem() {
    for (int32_t i = 0; i < PICKUP_POOL_SIZE; ++i)
        if (gPickups[i].kind >= PICKUP_ITEM_FIRST && gPickups[i].state == PICKUP_SETTLED) return i;
    return -1;
}

bool sceneUp() { return !isSceneLoading() && gEventReady == 0; }

// The town map once it takes a choice.
bool onTownMap() {
    return gGameMode == GAME_MODE_WORLD_MAP && sceneUp() && gWorldMap.clock > (float)WORLD_MAP_CHOICE_TICKS &&
           gWorldMap.leaveCounter == 0;
}

// Idle ticks, confirming every other one while a scene runs or a message
// stands open, until done holds.
bool confirmUntil(bool (*done)(), int32_t limit = UNTIL_LIMIT) {
    for (int32_t t = 0; t < limit; ++t) {
        if (done()) return true;
        const bool waits = gEventReady != 0 || (gMessageWindow.openCounter >= 8 && !gMessageWindow.closing) ||
                           (gYesNoWindow.openCounter > 0 && gYesNoWindow.closingCounter == 0);
        holdButtons(waits && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    }
    return done();
}

const char* sSourceDir = ".";

std::string campaignFixture(const char* name) {
    return std::string(sSourceDir) + "/tests/game/campaign/" + name + "_start.txt";
}

// The game folder of a saved game, kept while the tour reboots on it.
std::unique_ptr<TempFolder> sTitleFolder;

// Boots afresh on a copy of the running game's folder (its saves), to the title.
bool rebootToTitle(const HarnessOptions& options) {
    sTitleFolder.reset();
    sTitleFolder = std::make_unique<TempFolder>("screen_tour_title");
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
    {"shop_day", [](const HarnessOptions& o) { return harnessOpenShopDay(o); }},
    {"first_morning", [](const HarnessOptions& o) { return harnessBootSavedGame(o) && waitFor(sceneUp); }},
    // Mornings whose pause menu's calendar shows the fifth week's last day
    // and the day after, the last payment's.
    {"day_35",
     [](const HarnessOptions& o) {
         return harnessBootSavedGame(o, [](GameState& g) { g.date = 34; }) && harnessPlayScenesThrough() >= 0;
     }},
    {"day_36",
     [](const HarnessOptions& o) {
         return harnessBootSavedGame(o, [](GameState& g) { g.date = 35; }) && harnessPlayScenesThrough() >= 0;
     }},
    // The first week's payment day with too little to pay it.
    {"short_payment_day",
     [](const HarnessOptions& o) {
         return harnessBootSavedGame(o,
                                     [](GameState& g) {
                                         g.date = 7;
                                         g.money = g.dayStartMoney = 500;
                                     }) &&
                harnessPlayScenesThrough() >= 0;
     }},
    {"second_morning",
     [](const HarnessOptions& o) {
         return harnessBootSavedGame(o, secondMorning) &&
                waitFor([] { return gGameMode == GAME_MODE_WORLD_MAP && sceneUp(); });
     }},
    {"jade_way",
     [](const HarnessOptions& o) { return harnessBootSlotFixture(o, campaignFixture("jade_way").c_str()); }},
    {"obsidian_tower",
     [](const HarnessOptions& o) { return harnessBootSlotFixture(o, campaignFixture("obsidian_tower").c_str()); }},
    // Endless play on the adventurers' guild's day of rest, and at night.
    {"endless_guild_rests",
     [](const HarnessOptions& o) {
         return harnessBootSlotFixture(o, campaignFixture("endless").c_str(), [](GameState& g) { g.date = 38; });
     }},
    {"endless_night",
     [](const HarnessOptions& o) {
         return harnessBootSlotFixture(o, campaignFixture("endless").c_str(), [](GameState& g) { g.dayPhase = 3; });
     }},
    {"last_day",
     [](const HarnessOptions& o) { return harnessBootSlotFixture(o, campaignFixture("last_day").c_str()); }},
    {"endless", [](const HarnessOptions& o) { return harnessBootSlotFixture(o, campaignFixture("endless").c_str()); }},
    // Endless play with every adventurer back at her first level, in no
    // armour and far from the next: a few blows wound her and a few more
    // beat her.
    {"endless_frail",
     [](const HarnessOptions& o) {
         return harnessBootSlotFixture(o, campaignFixture("endless").c_str(), [](GameState& g) {
             for (AdventurerRecord& a : g.adventurers) {
                 a.level = 0;
                 a.hpBonus = 0;
                 a.experience = a.levelStartExp = 0;
                 a.nextLevelExp = FRAIL_NEXT_LEVEL;
                 for (int32_t slot = 1; slot < EQUIPMENT_SLOTS; ++slot) a.equipment[slot] = -1;
             }
         });
     }},
    // The king bat's and the mouse boss's first boss floors, a few levels up.
    {"king_bat_floor",
     [](const HarnessOptions& o) {
         FightStart start;
         start.seed = o.seed;
         start.dungeon = 2;
         start.floor = 4;
         start.change = [](GameState& g) { g.adventurers[0].level = 30; };
         start.options = &o;
         return startFightFloor(start);
     }},
    {"mouse_floor",
     [](const HarnessOptions& o) {
         FightStart start;
         start.seed = o.seed;
         start.dungeon = 1;
         start.floor = 9;
         start.change = [](GameState& g) { g.adventurers[0].level = 30; };
         start.options = &o;
         return startFightFloor(start);
     }},
};

struct Condition {
    const char* name;
    bool (*holds)();
};
const Condition CONDITIONS[] = {
    {"title", [] { return gGameMode == GAME_MODE_TITLE && sceneUp(); }},
    {"town_map", [] { return onTownMap(); }},
    {"field", [] { return gGameMode == GAME_MODE_FIELD && sceneUp(); }},
    {"market", [] { return gGameMode == GAME_MODE_MARKET && sceneUp(); }},
    {"departure", [] { return gGameMode == GAME_MODE_DEPARTURE && sceneUp(); }},
    {"overlay", [] { return gGameMode == GAME_MODE_OVERLAY && !isSceneLoading(); }},
    {"event", [] { return gEventReady != 0; }},
    {"no_event", [] { return gEventReady == 0 && !isSceneLoading(); }},
    // After a defeat, the item choice's bag list open.
    {"item_choice", [] { return gGameMode == GAME_MODE_OVERLAY && isItemListOpen() && !isSceneLoading(); }},
};

// Steps of play the pad script names ("do:NAME:ARG:ARG"), each as a player
// makes it with the pad.
using Args = std::vector<int32_t>;
struct Action {
    const char* name;
    bool (*run)(const Args& args);
};

int32_t arg(const Args& args, size_t i, int32_t otherwise = 0) { return i < args.size() ? args[i] : otherwise; }

// The open shop's day played by the dealing player, a tick at a time, until
// done holds; false when ticks run out first.
bool dealUntil(int32_t ticks, bool (*done)()) {
    for (int32_t t = 0; t < ticks; ++t) {
        if (done()) return true;
        holdButtons(dealingButtons(t), 1);
    }
    return false;
}

bool steps(const int32_t& cursor, int32_t want, uint16_t less, uint16_t more) {
    for (int32_t i = 0; i < 40 && cursor != want; ++i) tapButtons(cursor < want ? more : less, 2);
    return cursor == want;
}

bool departureWaits() {
    const DepartureScreenState& d = gDepartureScreen;
    return gGameMode == GAME_MODE_DEPARTURE && sceneUp() && d.frameCount > 1 && d.leaveMode == DEPARTURE_STAYS &&
           d.introState == 0;
}

// The shop floor's spots of the smallest shop: the aisle behind the counter
// and the counter's prompt.
constexpr float AISLE_X = 1.2f;
constexpr float BEHIND_COUNTER_Z = 8.0f;
constexpr float COUNTER_SPOT_X = -0.5f;
constexpr float DOOR_X = 2.9f;
constexpr float DOOR_Z = -3.4f;
// The shop grid's rows the shelves stand in, before the counter.
constexpr int32_t SHOP_FRONT_ROWS = 6;

const Action ACTIONS[] = {
    {"scenes", [](const Args&) { return harnessPlayScenesThrough() >= 0; }},
    // Behind the counter, facing it, and confirmed: the shop's menu.
    {"counter",
     [](const Args&) {
         if (!walkTo(AISLE_X, BEHIND_COUNTER_Z, 0.3f) || !walkTo(COUNTER_SPOT_X, BEHIND_COUNTER_Z, 0.3f)) return false;
         holdButtons(BUTTON_LEFT, 4);
         holdButtons(0, 12);
         tapButtons(BUTTON_CONFIRM, 20);
         return gShopFloor.shopFloorState != SHOP_FLOOR_WALKING;
     }},
    // To the door on the right wall and through it: the town map.
    {"door",
     [](const Args&) {
         if (!walkTo(AISLE_X, DOOR_Z, 0.3f) || !walkTo(DOOR_X, DOOR_Z, 0.3f)) return false;
         holdButtons(BUTTON_RIGHT, 4);
         holdButtons(0, 12);
         tapButtons(BUTTON_CONFIRM, 2);
         return confirmUntil([] { return gGameMode == GAME_MODE_WORLD_MAP && sceneUp(); });
     }},
    // To the leftmost shelf place that stands empty with a free cell on its
    // right, facing it from there, and confirmed: the stocking list, its
    // badge saying the place is empty.
    {"shelf",
     [](const Args&) {
         auto free = [](int32_t x, int32_t z) {
             const int32_t code = gShopGrid[z * SHOP_GRID_COLUMNS + x];
             return code == SHOP_CELL_FREE || code == SHOP_CELL_RESERVED;
         };
         for (int32_t x = 0; x + 1 < SHOP_GRID_COLUMNS; ++x)
             for (int32_t z = 0; z < SHOP_FRONT_ROWS; ++z) {
                 const int32_t code = gShopGrid[z * SHOP_GRID_COLUMNS + x];
                 if (!isShelfCell(code) || runningGameState().shelves[z][x] != ITEM_KEY_NONE || !free(x + 1, z))
                     continue;
                 if (!walkTo(shopCellX(x + 1), shopCellZ(z), 0.3f)) continue;
                 tapButtons(BUTTON_LEFT, 3);
                 if (gShopPlacement.placementCell.x != x || gShopPlacement.placementCell.z != z) continue;
                 tapButtons(BUTTON_CONFIRM, 20);
                 return gShopFloor.shopEditMode == 1 && isItemListOpen();
             }
         return false;
     }},
    // Up to the fairy, facing her, and confirmed: her menu.
    {"fairy",
     [](const Args&) {
         for (int32_t t = 0; t < 400 && gShopFloor.shopActionTimer[0] == 0; ++t) {
             const Vector3& fairy = gParty.positions[2];
             holdButtons(padToward(fairy.x, fairy.z, 0.8f), 1);
         }
         holdButtons(0, 2);
         tapButtons(BUTTON_CONFIRM, 20);
         return gShopFloor.shopFloorState == SHOP_FLOOR_FAIRY_MENU;
     }},
    // The open shop's day played by the dealing player until a buyer waits
    // for the price.
    {"price_entry",
     [](const Args&) {
         return dealUntil(20000, [] { return gCounter.state == COUNTER_PRICE_ENTRY && gCounter.mode == COUNTER_BUYER; });
     }},
    // The open shop's day played on until the shopkeeper's line on a sale
    // has typed out ("I sold the <I> for <Y>.").
    {"sale_line",
     [](const Args&) {
         return dealUntil(SHOP_DAY_MAX_TICKS, [] {
             const CounterState& c = gCounter;
             return c.speechDone && (strstr(c.speechText, "sold the") || strstr(c.speechText, "went for"));
         });
     }},
    // The open shop's day played on until a visitor's request or order
    // shows its title window.
    {"request",
     [](const Args&) {
         return dealUntil(SHOP_DAY_MAX_TICKS, [] {
             const CounterState& c = gCounter;
             const bool titled = c.sidePanelMode == 1 || c.sidePanelMode == 3;
             return titled && c.sidePanelSlide >= COUNTER_PANEL_OPEN && c.infoFrame == 0;
         });
     }},
    // The floor fought by the pad until ARG holds: 0 an enemy's panel
    // shows (a blow landed), 1 she is wounded, 3 she is beaten.
    {"fight_until",
     [](const Args& args) {
         static int32_t goal;
         goal = arg(args, 0);
         static const auto reached = [] {
             switch (goal) {
                 case 0: return gRun.lastHitTimer > 0;
                 case 1: return gParty.hp > 0.0f && gParty.hp < 0.75f * (float)chosenMaxHp();
                 default: return gRun.runEndState == RUN_DEFEATED;
             }
         };
         mapFightFloor();
         FightPlan plan;
         plan.tickLimit = FIGHT_LIMIT;
         plan.done = +[] { return reached(); };
         fightFloor(plan);
         return reached();
     }},
    // The floor fought by the pad until it is quiet with an item lying on
    // it, then the item walked to and picked up: the pick-up banner, with
    // no blow's numbers or shake of a fight still going about it.
    {"pick_up",
     [](const Args&) {
         mapFightFloor();
         FightPlan plan;
         plan.tickLimit = FIGHT_LIMIT;
         plan.done = +[] {
             return lyingItem() >= 0 && countEnemies(ENEMY_ALIVE) == 0 && countEnemies(ENEMY_DYING) == 0;
         };
         fightFloor(plan);
         for (int32_t t = 0; t < FIGHT_LIMIT && gHudTimers.itemGetTimer == 0; ++t) {
             const int32_t i = lyingItem();
             if (i < 0) return false;
             const Vector3 aim = aimAt(Vector3{gPickups[i].x, gPickups[i].y, gPickups[i].z});
             const bool near = gParty.nearestPickup >= 0 && gParty.actionState == 0;
             holdButtons(near && t % 2 == 0 ? (uint16_t)BUTTON_CONFIRM : padToward(aim.x, aim.z), 1);
         }
         return waitFor([] { return gHudTimers.itemGetTimer > ITEM_BANNER_SHOWN; }, FIGHT_LIMIT);
     }},
    // The king bat's floor played until its screech has grown ARG ticks.
    {"screech",
     [](const Args& args) {
         static int32_t age;
         age = arg(args, 0);
         static const auto grown = [] {
             for (const AttackObject& a : gAttackObjects)
                 if (a.kind == KING_BAT_SCREECH && a.age >= age) return true;
             return false;
         };
         FightPlan plan;
         plan.tickLimit = FIGHT_LIMIT;
         // She walks up to the king with no blow: hers, even at its bats,
         // would fell it before it screeches.
         plan.swingReach = 0.0f;
         plan.isTarget = [](const Enemy& e) { return e.kind == KING_BAT; };
         plan.done = +[] { return grown(); };
         fightFloor(plan);
         return grown();
     }},
    // The floor fought until a screen's afterimage is half way.
    {"afterimage",
     [](const Args&) {
         FightPlan plan;
         plan.tickLimit = FIGHT_LIMIT;
         plan.done = +[] { return gAfterimageStep == AFTERIMAGE_HALF; };
         fightFloor(plan);
         return gAfterimageStep == AFTERIMAGE_HALF;
     }},
    // Idle ticks until the floor's condition ticker has run ARG frames.
    {"ticker",
     [](const Args& args) {
         static int32_t frames;
         frames = arg(args, 0);
         return waitFor([] { return gConditionBanner.counter >= frames; }, FIGHT_LIMIT);
     }},
    // The rest of the open phase, then the night's report.
    {"day_report",
     [](const Args&) {
         for (int32_t t = 0; t < SHOP_DAY_MAX_TICKS && !shopDayClosed(); ++t) holdButtons(dealingButtons(t), 1);
         if (!shopDayClosed()) return false;
         openResultsScreen();
         return true;
     }},
    // The night's report, as the day's end opens it.
    {"report",
     [](const Args&) {
         openResultsScreen();
         return true;
     }},
    // Confirming, every other tick, until the game shows the mode ARG.
    {"confirm_to_mode",
     [](const Args& args) {
         static int32_t wanted;
         wanted = arg(args, 0);
         for (int32_t t = 0; t < UNTIL_LIMIT * 4; ++t) {
             if (gGameMode == wanted && !isSceneLoading()) return true;
             holdButtons(t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
         }
         return false;
     }},
    // Through the ending's scenes, confirming, to its "Save the game?".
    {"ending_question",
     [](const Args&) {
         constexpr int32_t QUESTION_STEP = 7, QUESTION_OPEN = 4;
         for (int32_t t = 0; t < UNTIL_LIMIT * 8; ++t) {
             if (gGameEnd.step == QUESTION_STEP && gYesNoWindow.openCounter >= QUESTION_OPEN) return true;
             holdButtons(t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
         }
         return false;
     }},
    // The effect editor switched on, as a "config.idx" line "effectmode:" does.
    {"effect_editor",
     [](const Args&) {
         static const char LINE[] = "effectmode:\n";
         parseConfigIndex(LINE, (int32_t)sizeof LINE - 1);
         return gEffectEditorOn == 1;
     }},
    // The adventurers' guild from the town map; its first visits play their
    // scenes and send her back to the map, and she goes again.
    {"guild",
     [](const Args&) {
         for (int32_t visit = 0; visit < 3; ++visit) {
             if (!waitFor(onTownMap) || !chooseTownPlace(TOWN_PLACE_ADVENTURERS_GUILD)) return false;
             if (!confirmUntil([] { return departureWaits() || onTownMap(); })) return false;
             if (departureWaits()) return true;
         }
         return false;
     }},
    // The guild's adventurer ARG (1: the list's first) hired: the bag.
    {"hire",
     [](const Args& args) {
         DepartureScreenState& d = gDepartureScreen;
         for (int32_t attempt = 0; attempt < 2 && d.adventurerMode; ++attempt) {
             if (!steps(d.adventurerCursor, arg(args, 0, 1), BUTTON_UP, BUTTON_DOWN)) return false;
             tapButtons(BUTTON_CONFIRM, 2);
             if (!confirmUntil(departureWaits)) return false;
         }
         return d.adventurerMode == 0;
     }},
    // From the bag, "Depart!": the dungeon map where more than one is open,
    // else out to the floor.
    {"set_out",
     [](const Args&) {
         DepartureScreenState& d = gDepartureScreen;
         if (d.bagState == BAG_CHOOSING) tapButtons(BUTTON_CANCEL, 2);
         if (!steps(d.bagCursor, 0, BUTTON_UP, BUTTON_DOWN)) return false;
         tapButtons(BUTTON_CONFIRM, 8);
         return d.dungeonMode || waitFor([] { return gGameMode == GAME_MODE_FIELD && !isSceneLoading(); });
     }},
    // On the dungeon map, the dungeon ARG chosen: its block list.
    {"dungeon",
     [](const Args& args) {
         DepartureScreenState& d = gDepartureScreen;
         if (!d.dungeonMode || !steps(d.dungeonCursor, arg(args, 0), BUTTON_LEFT, BUTTON_RIGHT)) return false;
         tapButtons(BUTTON_CONFIRM, 8);
         return d.floorMode != 0;
     }},
    // The block ARG chosen: out to its first floor.
    {"depart",
     [](const Args& args) {
         DepartureScreenState& d = gDepartureScreen;
         if (!steps(d.floorCursor, arg(args, 0), BUTTON_UP, BUTTON_DOWN)) return false;
         tapButtons(BUTTON_CONFIRM, 2);
         return waitFor([] { return gGameMode == GAME_MODE_FIELD && !isSceneLoading(); });
     }},
};

struct ButtonName {
    const char* name;
    uint16_t button;
};
const ButtonName BUTTONS[] = {
    {"Z", BUTTON_CONFIRM}, {"X", BUTTON_CANCEL},  {"C", BUTTON_SUB},     {"V", BUTTON_VIEW},      {"W", BUTTON_MENU},
    {"up", BUTTON_UP},     {"down", BUTTON_DOWN}, {"left", BUTTON_LEFT}, {"right", BUTTON_RIGHT},
};

struct PlaceName {
    const char* name;
    int32_t place;
};
const PlaceName PLACES[] = {
    {"shop", TOWN_PLACE_SHOP},
    {"market", TOWN_PLACE_MARKET},
    {"plaza", TOWN_PLACE_PLAZA},
    {"guild", TOWN_PLACE_MERCHANTS_GUILD},
    {"tavern", TOWN_PLACE_TAVERN},
    {"church", TOWN_PLACE_CHURCH},
    {"adventurers", TOWN_PLACE_ADVENTURERS_GUILD},
};

struct EntryName {
    const char* name;
    int32_t code;
};
const EntryName TITLE_ENTRIES[] = {
    {"new_game", TITLE_NEW_GAME},
    {"load", TITLE_LOAD},
    {"options", TITLE_OPTIONS},
    {"quit", TITLE_QUIT},
    {"new_game_plus", TITLE_NEW_GAME_PLUS},
    {"new_game_first", TITLE_NEW_GAME_FIRST},
    {"survival", TITLE_SURVIVAL},
    {"collection", TITLE_COLLECTION},
    {"records", TITLE_RECORDS},
};
// The pause menu's entries by the ids its column lists (the story's
// FieldMenuEntry, private to it).
const EntryName MENU_ENTRIES[] = {
    {"status", 0}, {"items", 1}, {"options", 2}, {"save", 3}, {"title", 4}, {"equipment", 5}, {"collection", 6},
};

// A menu's cursor stepped down, wrapping, to the entry of that code; false
// when the menu has none.
bool cursorTo(const int32_t& cursor, const int32_t* codes, const int32_t& count, int32_t code) {
    for (int32_t i = 0; i < count + 1 && codes[cursor] != code; ++i) tapButtons(BUTTON_DOWN, TAP_IDLE_TICKS);
    return codes[cursor] == code;
}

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
                if (!waitFor(onTownMap)) return why = "no town map to choose " + arg + " on", false;
                if (!chooseTownPlace(p.place)) return why = "the map's cursor did not reach " + arg, false;
                return true;
            }
        return why = "no place \"" + arg + "\"", false;
    }
    if (head == "title" || head == "menu") {
        const bool title = head == "title";
        const EntryName* first = title ? std::begin(TITLE_ENTRIES) : std::begin(MENU_ENTRIES);
        const EntryName* last = title ? std::end(TITLE_ENTRIES) : std::end(MENU_ENTRIES);
        for (const EntryName* e = first; e != last; ++e) {
            if (arg != e->name) continue;
            bool reached = title ? cursorTo(gTitle.menuCursor, gTitle.menuCodes, gTitle.menuCount, e->code)
                                 : cursorTo(gFieldMenu.menuCursor, gFieldMenu.entryIds, gFieldMenu.entryCount, e->code);
            if (!reached) return why = "the menu has no " + arg, false;
            tapButtons(BUTTON_CONFIRM, TAP_IDLE_TICKS);
            return true;
        }
        return why = "no menu entry \"" + arg + "\"", false;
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
        std::string name = head == "scenes" ? head : arg;
        Args args;
        for (size_t at = name.find(':'); at != std::string::npos; at = name.find(':', at + 1))
            args.push_back(atoi(name.c_str() + at + 1));
        name = name.substr(0, name.find(':'));
        for (const Action& a : ACTIONS)
            if (name == a.name) {
                if (!a.run(args)) return why = "\"" + word + "\" did not finish", false;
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

// Whether text holds what, letters of either case alike.
bool containsFolded(const std::string& text, const std::string& what) {
    auto fold = [](std::string s) {
        for (char& c : s) c = (char)tolower((unsigned char)c);
        return s;
    };
    return fold(text).find(fold(what)) != std::string::npos;
}

}   // namespace

bool reachScreenRow(int32_t index, const ScreenTourOptions& options, std::string& why) {
    const ScreenTourDrawing drawing = options.drawing;
    sSourceDir = options.sourceDir;
    if (index < 0 || index >= SCREEN_TOUR_COUNT) return why = "no such row", false;
    const int32_t first = chainStart(index);
    // A row the chain could not reach leaves the rows after it unreached too.
    if (sAt.booted && sAt.lost && sAt.drawing == drawing && sAt.row >= first && sAt.row < index)
        return why = std::string("the row before it, ") + SCREEN_TOUR[sAt.row].name + ", was not reached", false;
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
            sAt.row = first;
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

// The chosen adventurer's HP as the game holds it now, written as her panel
// writes it ("37/60").
static std::string heldHp() {
    char text[32];
    snprintf(text, sizeof text, "%d/%d", (int32_t)gParty.hp, chosenMaxHp());
    return text;
}

// The solid texels' colours of a texture's cell; empty when it cannot be read.
static std::set<uint32_t> solidColours(GfxTexture* texture, int32_t width, int32_t height) {
    constexpr uint32_t SOLID = 128;
    std::set<uint32_t> colours;
    GfxLockedRect rect = {};
    if (!texture || !gGfxDevice || gGfxDevice->lockRect(texture, 0, &rect) != GFX_OK || !rect.bits) return colours;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* line = (const uint32_t*)((const uint8_t*)rect.bits + (size_t)y * (size_t)rect.pitch);
        for (int32_t x = 0; x < width; ++x)
            if (line[x] >> 24 >= SOLID) colours.insert(line[x] & 0x00FFFFFFu);
    }
    gGfxDevice->unlockRect(texture, 0);
    return colours;
}

// Whether the enemy panel's icon (the picture drawn inside the panel's frame
// in the frame just read) shows the enemy the panel is about: all but a few
// of its colours are colours of the sheet that enemy is drawn from on the
// floor. A fault line when not; empty when it does, or when the enemy is
// drawn as a model.
static std::string enemyIconFault(const ScreenLayout& layout) {
    constexpr size_t STRAY_COLOURS = 2;   // a filtered edge may mix a colour or two
    const int32_t index = gRun.lastHitValue;
    if (index < 0 || index >= ENEMY_POOL_SIZE) return layout.screen + ": no enemy panel shows";
    const int32_t kind = gEnemies[index].kind;
    if (kind < 0 || kind >= ENEMY_KIND_CAPACITY || gEnemyKinds[kind].modelKind != ENEMY_MODEL_SPRITE) return "";
    const int32_t sheet = gEnemyKinds[kind].modelNumber;
    if (sheet < 0 || sheet >= CHARACTER_TEXTURE_COUNT) return "";
    const GfxRecordedQuad* frame = nullptr;
    const GfxRecordedQuad* icon = nullptr;
    for (int32_t i = 0; i < gGfxQuadRecord.count; ++i) {
        const GfxRecordedQuad& q = gGfxQuadRecord.quads[i];
        if (q.texture && q.texture == gEnemyHpTexture.texture &&
            std::fabs(q.uLeft * (float)q.textureWidth - ENEHP_FRAME.left) < 1.0f &&
            std::fabs(q.vTop * (float)q.textureHeight - ENEHP_FRAME.top) < 1.0f &&
            std::fabs(q.uRight * (float)q.textureWidth - ENEHP_FRAME.right) < 1.0f)
            frame = &q;
        else if (frame && !icon && q.texture && q.texture != gEnemyHpTexture.texture && q.left >= frame->left &&
                 q.right <= frame->right && q.top >= frame->top - 8.0f)
            icon = &q;
    }
    if (!icon) return layout.screen + ": the enemy panel draws no icon in its frame";
    const std::set<uint32_t> shown = solidColours(icon->texture, icon->textureWidth, icon->textureHeight);
    const std::set<uint32_t> own =
        solidColours(gCharacterTextures[sheet].texture, gCharacterTextures[sheet].width, gCharacterTextures[sheet].height);
    size_t foreign = 0;
    for (uint32_t c : shown) foreign += own.count(c) == 0;
    if (!shown.empty() && foreign <= STRAY_COLOURS) return "";
    char line[160];
    snprintf(line, sizeof line, ": the enemy panel's icon of kind %d shows %zu colours its sheet %d has not", kind,
             foreign, sheet);
    return layout.screen + line;
}

std::vector<std::string> checkRowExpectations(const ScreenRow& row, const ScreenLayout& layout) {
    std::vector<std::string> missing;
    std::istringstream wants(row.expect ? row.expect : "");
    std::string want;
    while (std::getline(wants, want, ';')) {
        if (want == "enemy-icon") {
            const std::string fault = enemyIconFault(layout);
            if (!fault.empty()) missing.push_back(fault);
            continue;
        }
        if (want.empty() || want == "bare-text" || want.rfind("plate-under:", 0) == 0 || want.rfind("bare:", 0) == 0)
            continue;
        size_t colon = want.find(':');
        std::string kind = want.substr(0, colon), what = colon == std::string::npos ? "" : want.substr(colon + 1);
        if (kind == "number" && what == "HP") what = heldHp();
        bool found = false;
        for (const LayoutItem& item : layout.items) {
            if (kind == "number" && item.kind == LAYOUT_NUMBER && item.text == what) found = true;
            if ((kind == "text" || kind == "no-text") && item.kind == LAYOUT_TEXT && containsFolded(item.text, what))
                found = true;
        }
        if (kind == "no-text" ? found : !found)
            missing.push_back(layout.screen + ": " + (kind == "no-text" ? "shows " : "does not show ") + want);
    }
    return missing;
}

std::vector<std::string> checkScreenRow(const ScreenRow& row, const ScreenLayout& layout) {
    const bool bareText = row.expect && strstr(row.expect, "bare-text");
    std::vector<std::string> faults =
        checkScreenLayout(layout, bareText ? LAYOUT_TEXT_BARE_ALLOWED : LAYOUT_ALL_CHECKS);
    // The plates the row lets lie under a later panel, and the texts it
    // lets stand bare over the 3D scene, as placed on purpose.
    std::istringstream wants(row.expect ? row.expect : "");
    std::string want;
    const std::string UNDER = " lies in part under ", BARE = " stands bare over the 3D scene";
    while (std::getline(wants, want, ';')) {
        const bool plateUnder = want.rfind("plate-under:", 0) == 0, bare = want.rfind("bare:", 0) == 0;
        if (!plateUnder && !bare) continue;
        const std::string what = want.substr(want.find(':') + 1);
        std::erase_if(faults, [&](const std::string& f) {
            if (bare) return f.find(BARE) != std::string::npos && f.find("text \"" + what + "\" ") != std::string::npos;
            size_t at = f.find(UNDER);
            return at != std::string::npos && f.substr(0, at).find(what) != std::string::npos;
        });
    }
    std::vector<std::string> missing = checkRowExpectations(row, layout);
    faults.insert(faults.end(), missing.begin(), missing.end());
    return faults;
}

std::string screenRowId(const ScreenRow& row) {
    std::string id;
    for (const char* p = row.name; *p; ++p) id += isalnum((unsigned char)*p) ? *p : '_';
    return id;
}
