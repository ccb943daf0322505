#include "tests/harness/scripted_player.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon_state.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "game/state_checksum.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/scripted_expedition.h"
#include "tests/harness/town_map.h"

namespace {

// The player's habits.
constexpr int32_t FLOOR_SETTLE_TICKS = 300;    // a day's greetings are over on the floor by then
constexpr int32_t RUN_TICK_LIMIT = 2000000;    // a run that has not ended by then is stuck
constexpr int32_t STEP_TICK_LIMIT = 40000;     // one phase, trip or report
constexpr int32_t WARES_OF_A_KIND = 2;         // bought at a time, kind by kind
constexpr int32_t WARE_PASSES = 4;             // rounds over the kinds
constexpr int32_t STOCK_PER_PLACE = 3;         // a trip stocks up to this many goods a shelf place
constexpr int32_t DEBT_SAVING_DAYS = 2;        // so near a payment the debt is kept back, and comes first
constexpr int32_t WARE_PRICE_CAP = 1000;       // the first days' goods, which every buyer can pay
constexpr int32_t WARE_PURSE_SHARE = 2;        // a ware costs at most this many shelf places' share of the purse
constexpr int32_t KEPT_CASH = 300;             // a trip leaves this much in the purse
constexpr int32_t MAX_LIST_PRESSES = 200;      // to reach a row of a list
constexpr int32_t WALK_TICK_LIMIT = 600;       // to reach a spot on the shop floor
constexpr float WALK_NEAR = 0.3f;              // a spot is reached this near
// The lessons' request asks again until it is met: past this, nothing fits.
constexpr int32_t REQUEST_TRIES_MAX = 40;
// Sellers are bought when their ask comes to this share of the item's worth.
constexpr float SELLER_BUY_SHARE = 0.9f;
// From this merchant level she deals at the fair price to build trust.
constexpr int32_t TRUST_MERCHANT_LEVEL = 7;
// A customer's purse is full at this many points.
constexpr int32_t FULL_PURSE_POINTS = 100;

// The first dungeon's first row, whose bats and slimes drop two of the
// magician's ingredients.
constexpr int32_t INGREDIENT_DUNGEON = 0;
constexpr int32_t INGREDIENT_TRIP_FLOORS = 5;
// The customer types whose trust brings an adventurer into the shop: the
// thief (3) to the assassin (8), each adventurer type - 2.
constexpr int32_t JOINER_TYPE_FIRST = 3;
constexpr int32_t JOINER_TYPE_LAST = 8;
constexpr int32_t ADVENTURER_OF_TYPE = -2;
constexpr int32_t ITEM_IDS_PER_CATEGORY = 100;
// A good a courted story customer could buy counts this many times over.
constexpr int32_t COURTED_FETCH_WEIGHT = 4;

const ScriptedPlayerOptions* sOptions = nullptr;
ScriptedPlayerRun* sRun = nullptr;
int32_t sExpeditionDate = -1;   // the date of the last expedition, -1 none
int32_t sLookedOut = -1;        // the phase the town map was last looked at, -1 none
constexpr int32_t PHASES_A_DAY = 8;

bool failed(const char* format, ...) {
    if (sRun->failure[0] == 0) {
        va_list args;
        va_start(args, format);
        char why[120];
        vsnprintf(why, sizeof why, format, args);
        va_end(args);
        const Vector3& at = gParty.positions[0];
        snprintf(sRun->failure, sizeof sRun->failure, "%s (mode %d, date %d, phase %d, at %.1f, %.1f)", why, gGameMode,
                 runningGameState().date, runningGameState().dayPhase, at.x, at.z);
    }
    return false;
}

GameState& game() { return runningGameState(); }

// One tick, answering a story scene's lines when one is up.
void idleTick(int32_t tick) { holdButtons(gEventReady != 0 && tick % 2 == 0 ? BUTTON_CONFIRM : 0, 1); }

bool playUntil(bool (*done)(), int32_t limit) {
    for (int32_t t = 0; t < limit; ++t) {
        if (done()) return true;
        idleTick(t);
    }
    return done();
}

bool sceneUp(int32_t mode) { return gGameMode == mode && !isSceneLoading(); }

// The shop plays a story moment (a visit, a scene at a tick of its own) and
// takes no prompt (door, counter) until it is over.
bool storyMomentDue() {
    return storyFlag(FLAG_STORY_VISIT) || storyFlag(FLAG_EVENT_0_8_DUE) || storyFlag(FLAG_EVENT_9_1_DUE) ||
           storyFlag(FLAG_STANDING_WALKER);
}

bool waitOutStoryMoment() {
    for (int32_t t = 0; t < STEP_TICK_LIMIT && (storyMomentDue() || gEventReady != 0); ++t) idleTick(t);
    if (storyMomentDue()) return failed("the shop's story moment never came");
    return true;
}

// Steers her to within WALK_NEAR of (x, z) as the harness's walkTo does; a
// story scene that starts on the way is played through first.
bool walkToward(float x, float z) {
    const float near = WALK_NEAR;
    for (int32_t t = 0; t < WALK_TICK_LIMIT; ++t) {
        if (gEventReady != 0) {
            if (harnessPlayScenesThrough() < 0) return false;
            continue;
        }
        const uint16_t buttons = padToward(x, z, near);
        if (buttons == 0) {
            holdButtons(0, 2);
            return true;
        }
        holdButtons(buttons, 1);
    }
    return false;
}

// ---- the shop floor --------------------------------------------------------------
// The ways to the counter and the door are those of the smallest shop, the
// one the first weeks are played in; the shelves are found on its grid.

// Grid cell centres on the ground plane: cell x spans 2 from -10.
float cellX(int32_t x) { return 2.0f * (float)x - 9.0f; }
float cellZ(int32_t z) { return 2.0f * (float)z - 7.0f; }

// The floor's free ways, as the shop's grid marks them (shelf cells and walls
// are not walked through); its front part, between the back wall and the
// counter, is where the shelves stand.
constexpr int32_t FRONT_ROWS = 6;
// Behind the counter, where a phase leaves her, and the counter prompt's spot.
constexpr float AISLE_X = 1.2f;
constexpr float BEHIND_COUNTER_Z = 8.0f;
constexpr float COUNTER_SPOT_X = -0.5f;
// Anywhere behind the counter, facing it, the counter's prompt shows.
constexpr float COUNTER_LEFT_X = -5.0f;
constexpr float COUNTER_BACK_Z = 6.9f;
constexpr float DOOR_Z = -3.4f;
constexpr float DOOR_X = 2.9f;
// The cell in the aisle where the counter's way meets the front.
constexpr int32_t AISLE_CELL_X = 5;
constexpr int32_t AISLE_CELL_Z = 5;

bool walkable(int32_t x, int32_t z) {
    if (x < 0 || z < 0 || x >= SHOP_GRID_COLUMNS || z >= FRONT_ROWS) return false;
    int32_t code = gShopGrid[z * SHOP_GRID_COLUMNS + x];
    return code == 0 || code == 9;   // free, or the customers' way
}

bool shelfCell(int32_t x, int32_t z) {
    if (x < 0 || z < 0 || x >= SHOP_GRID_COLUMNS || z >= SHOP_GRID_ROWS) return false;
    int32_t code = gShopGrid[z * SHOP_GRID_COLUMNS + x];
    return code >= 2 && code <= 8;
}

struct Cell {
    int32_t x, z;
};

// Breadth-first over the front's free cells from `from` to `to`; the cells
// after `from`, to included, into path; their count, or -1 when none leads there.
int32_t findWay(Cell from, Cell to, Cell* path, int32_t max) {
    constexpr int32_t N = SHOP_GRID_COLUMNS * FRONT_ROWS;
    int32_t previous[N];
    for (int32_t& p : previous) p = -2;
    int32_t queue[N];
    int32_t head = 0, tail = 0;
    int32_t start = from.z * SHOP_GRID_COLUMNS + from.x, goal = to.z * SHOP_GRID_COLUMNS + to.x;
    previous[start] = -1;
    queue[tail++] = start;
    while (head < tail) {
        int32_t at = queue[head++];
        if (at == goal) break;
        const Cell steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const Cell& s : steps) {
            int32_t x = at % SHOP_GRID_COLUMNS + s.x, z = at / SHOP_GRID_COLUMNS + s.z;
            if (!walkable(x, z)) continue;
            int32_t next = z * SHOP_GRID_COLUMNS + x;
            if (previous[next] != -2) continue;
            previous[next] = at;
            queue[tail++] = next;
        }
    }
    if (previous[goal] == -2) return -1;
    int32_t count = 0;
    for (int32_t at = goal; at != start; at = previous[at]) ++count;
    if (count > max) return -1;
    int32_t i = count;
    for (int32_t at = goal; at != start; at = previous[at]) path[--i] = {at % SHOP_GRID_COLUMNS, at / SHOP_GRID_COLUMNS};
    return count;
}

Cell herCell() {
    const Vector3& at = gParty.positions[0];
    int32_t x = (int32_t)((at.x + 10.0f) / 2.0f), z = (int32_t)((at.z + 8.0f) / 2.0f);
    return {x < 0 ? 0 : x, z < 0 ? 0 : z};
}

bool inFront() {
    Cell c = herCell();
    return c.z < FRONT_ROWS && walkable(c.x, c.z);
}

// From where a phase left her behind the counter, level along it to the
// aisle (a slant into the counter stops her).
bool leaveCounter() {
    if (!walkToward(AISLE_X, gParty.positions[0].z) || !walkToward(AISLE_X, BEHIND_COUNTER_Z))
        return failed("no way out from behind the counter");
    return true;
}

// Along the aisle from behind the counter to the front, or back.
bool walkAisle(bool toFront) {
    if (toFront == inFront()) return true;
    if (toFront) {
        if (!leaveCounter()) return false;
        if (!walkToward(cellX(AISLE_CELL_X), cellZ(AISLE_CELL_Z))) return failed("the aisle is blocked");
        return true;
    }
    if (!walkToward(AISLE_X, BEHIND_COUNTER_Z)) return failed("the aisle back to the counter is blocked");
    return true;
}

bool walkToCell(Cell to) {
    if (!walkAisle(true)) return false;
    Cell path[SHOP_GRID_COLUMNS * FRONT_ROWS];
    int32_t n = findWay(herCell(), to, path, SHOP_GRID_COLUMNS * FRONT_ROWS);
    if (n < 0) return failed("no way to the shop cell %d, %d", to.x, to.z);
    for (int32_t i = 0; i < n; ++i)
        if (!walkToward(cellX(path[i].x), cellZ(path[i].z)))
            return failed("stuck on the way to the shop cell %d, %d", path[i].x, path[i].z);
    return true;
}

// The facing buttons: seen from across the counter, right is +x, down +z.
uint16_t buttonToward(Cell from, Cell to) {
    if (to.x > from.x) return BUTTON_RIGHT;
    if (to.x < from.x) return BUTTON_LEFT;
    return to.z > from.z ? BUTTON_DOWN : BUTTON_UP;
}

}  // namespace

int32_t shelfPlaces() {
    int32_t n = 0;
    for (int32_t z = 0; z < SHOP_GRID_ROWS; ++z)
        for (int32_t x = 0; x < SHOP_GRID_COLUMNS; ++x) n += shelfCell(x, z);
    return n;
}

namespace {

int32_t worthOf(int32_t key) {
    const int32_t row = key == ITEM_KEY_NONE ? -1 : findItemDef(itemKeyId(key));
    return row < 0 ? 0 : gItemDefinitions[row].price;
}

// What the story asks her to keep off the shelves and out of deals: the
// magician's three ingredients while her quest runs, and the food meant for
// the window while the fighter has not come for it.
bool followsStory() { return sOptions && sOptions->followsStory; }
bool questRuns() { return followsStory() && storyFlag(FLAG_QUEST_GIVEN) && !storyFlag(FLAG_QUEST_PAID); }
bool fighterWaits() {
    return followsStory() && storyFlag(FLAG_GUILD_SEQUENCE_END) && !storyFlag(FLAG_EVENT_6_5_SEEN);
}

bool isQuestIngredient(int32_t id) {
    for (int32_t want : QUEST_INGREDIENT_IDS)
        if (id == want) return true;
    return false;
}

bool keptBack(int32_t key) {
    if (key <= 0) return false;
    const int32_t id = itemKeyId(key);
    return (questRuns() && isQuestIngredient(id)) || (fighterWaits() && isWindowDish(id));
}

// The list's entry under the cursor moved to the wanted item nearest below
// it on its page, or on the next page that has one; false when none has.
bool pointAtAnItem(bool (*wanted)(int32_t key)) {
    const ItemListState& s = gItemList;
    bool any = false;
    for (int32_t p = 0; p < s.pageCount; ++p)
        for (int32_t c = 0; c < s.pageSize[p]; ++c) any |= wanted(s.entries[s.pageStart[p] + c].key);
    if (!any) return false;
    for (int32_t presses = 0; presses < MAX_LIST_PRESSES; ++presses) {
        if (wanted(getSelectedListItemKey())) return true;
        const int32_t p = s.page;
        bool later = false;
        for (int32_t c = s.cursor[p] + 1; c < s.pageSize[p]; ++c) later |= wanted(s.entries[s.pageStart[p] + c].key);
        if (later) tapButtons(BUTTON_DOWN, 1);
        else if (s.pageCount > 1) tapButtons(BUTTON_RIGHT, 1);
        else return false;
    }
    return false;
}

// The list's cursor onto its first wanted item; false when there is none.
bool pointAtFirst(bool (*wanted)(int32_t key)) {
    const ItemListState& s = gItemList;
    for (int32_t p = 0; p < s.pageCount; ++p)
        for (int32_t c = 0; c < s.pageSize[p]; ++c)
            if (wanted(s.entries[s.pageStart[p] + c].key)) return pointListAtEntry(s.pageStart[p] + c);
    return false;
}

// A vending machine stands on a shelf of its own and sells by itself: it is
// no good for the shelves or the counter.
bool forSale(int32_t key) { return key > 0 && !keptBack(key) && !isItemInSubcategory(key, "Venders"); }

// The shop's mood (the fairy's atmosphere page shows it) decides who comes:
// a customer stays away once it lies too far from the mood he likes, and
// fancy finds move it three steps a place. She keeps it within MOOD_REACH
// steps of where her customers' tastes meet, so that none of them stays
// away: nothing goes on a shelf that would carry it farther, unless it
// brings it nearer. What is left waits in the storage for the counter's
// requests or for goods that pull the other way.
constexpr float MOOD_REACH = 10.0f;
// Types 0 and 1 are the shopkeeper's own lines and the lessons' customer.
constexpr int32_t FIRST_SHOP_CUSTOMER_TYPE = 2;

float moodDistance(float decoration, float items) {
    float x = 0.0f, y = 0.0f;
    int32_t n = 0;
    for (int32_t t = FIRST_SHOP_CUSTOMER_TYPE; t < CUSTOMER_TYPE_COUNT; ++t) {
        int32_t tx = 0, ty = 0;
        if (!customerTaste(t, &tx, &ty)) continue;
        x += (float)tx;
        y += (float)ty;
        ++n;
    }
    if (n > 0) {
        x /= (float)n;
        y /= (float)n;
    }
    return std::hypot(decoration - x, items - y);
}

int32_t clampedMood(int32_t v) {
    return v < -SHOP_ATMOSPHERE_LIMIT ? -SHOP_ATMOSPHERE_LIMIT : v > SHOP_ATMOSPHERE_LIMIT ? SHOP_ATMOSPHERE_LIMIT : v;
}

bool keepsMood(int32_t key) {
    const ShopAtmosphere now = gShopAtmosphere, shift = itemAtmosphereShift(key);
    const float before = moodDistance((float)now.decoration, (float)now.items);
    const float after = moodDistance((float)clampedMood(now.decoration + shift.decoration),
                                     (float)clampedMood(now.items + shift.items));
    return after <= MOOD_REACH || after <= before;
}

bool forShelves(int32_t key) { return forSale(key) && keepsMood(key); }

// Another player's judgement, where she has one at that point.
const PlayerJudgement* judgement() { return sOptions ? sOptions->judgement : nullptr; }
template <typename Hook>
Hook judged(Hook PlayerJudgement::* entry) {
    return judgement() ? judgement()->*entry : nullptr;
}

int32_t purseFor(const ItemDefinition& item);

// What a good is likely to fetch at the counter, for choosing among goods:
// its worth, doubled in a boom (buyers' offers rise with it) and halved in a
// slump; a tenth of that when no two of the likely buyers could pay for it or
// it is a material, which buyers pass by nine times in ten.
int32_t fetchOf(int32_t key) {
    const int32_t row = key <= 0 ? -1 : findItemDef(itemKeyId(key));
    if (row < 0) return 0;
    const ItemDefinition& item = gItemDefinitions[row];
    const int32_t trend = getTrendForItem(key);
    int32_t fetch = trend > 0 ? 2 * item.price : trend < 0 ? item.price / 2 : item.price;
    if (item.price >= purseFor(item) || isMaterial(item.id)) fetch /= 10;
    return fetch;
}

// A good that counts as stock when she judges whether to buy more: one two
// of the day's likely buyers could pay for, not a material and not kept
// back. Finds too dear for this week's purses wait in the storage, and a
// storage full of them is no reason to stay away from the market.
bool countsAsStock(int32_t key) {
    const int32_t row = key <= 0 || keptBack(key) ? -1 : findItemDef(itemKeyId(key));
    if (row < 0) return false;
    const ItemDefinition& item = gItemDefinitions[row];
    return !isMaterial(item.id) && item.price < purseFor(item);
}
bool storedStock(int32_t key) { return countsAsStock(key) && keepsMood(key); }

int32_t shelvedStock() {
    int32_t n = 0;
    for (int32_t z = 0; z < SHOP_GRID_ROWS; ++z)
        for (int32_t x = 0; x < SHOP_GRID_COLUMNS; ++x)
            if (shelfCell(x, z) && countsAsStock(game().shelves[z][x])) ++n;
    return n;
}

// What the goods that count as stock are worth, on the shelves and stored.
int32_t stockWorth() {
    int32_t worth = 0;
    for (int32_t z = 0; z < SHOP_GRID_ROWS; ++z)
        for (int32_t x = 0; x < SHOP_GRID_COLUMNS; ++x)
            if (shelfCell(x, z) && countsAsStock(game().shelves[z][x])) worth += worthOf(game().shelves[z][x]);
    for (int32_t i = 0; i < game().storageCount && i < STORAGE_ENTRY_COUNT; ++i)
        if (storedStock(game().storage[i])) worth += worthOf(game().storage[i]);
    return worth;
}

int32_t categoryOf(int32_t key);

// A story customer whose adventurer has not joined could buy the good: his
// trust comes from deals, so the shelves keep something for him.
bool courtedBuyerFor(int32_t key) {
    const int32_t row = key <= 0 || !followsStory() ? -1 : findItemDef(itemKeyId(key));
    if (row < 0) return false;
    const ItemDefinition& item = gItemDefinitions[row];
    for (int32_t i = 0; i < DAY_CANDIDATE_COUNT; ++i) {
        const int32_t type = gDayPlan.dayCandidates[i].customerType;
        if (type < JOINER_TYPE_FIRST || type > JOINER_TYPE_LAST || storyFlag(FLAG_ADVENTURER_AVAILABLE + type + ADVENTURER_OF_TYPE))
            continue;
        if (customerLikesItem(type, item) && computeCustomerBudget(type, i) > item.price) return true;
    }
    return false;
}

// How many shelf places hold goods of the key's kind.
int32_t kindOnShelves(int32_t key) {
    int32_t n = 0;
    for (const auto& row : game().shelves)
        for (int32_t k : row) n += k > 0 && categoryOf(k) == categoryOf(key);
    return n;
}

// The list's cursor onto the wanted item likely to fetch most, a kind the
// shelves already show counting for less, so that the visitors' many likes
// find something, and one a courted customer could buy for more; false when
// none is wanted.
bool pointAtDearest(bool (*wanted)(int32_t key)) {
    const ItemListState& s = gItemList;
    int32_t best = -1, bestFetch = -1;
    for (int32_t p = 0; p < s.pageCount; ++p)
        for (int32_t c = 0; c < s.pageSize[p]; ++c) {
            const int32_t e = s.pageStart[p] + c;
            if (!wanted(s.entries[e].key)) continue;
            int32_t fetch = fetchOf(s.entries[e].key) / (1 + kindOnShelves(s.entries[e].key));
            if (courtedBuyerFor(s.entries[e].key)) fetch *= COURTED_FETCH_WEIGHT;
            if (fetch > bestFetch) {
                best = e;
                bestFetch = fetch;
            }
        }
    return best >= 0 && pointListAtEntry(best);
}

bool windowFood(int32_t key) { return key > 0 && isWindowDish(itemKeyId(key)); }

enum SetOut { SET_OUT, PLACE_SKIPPED, LIST_EMPTY, SET_OUT_FAILED };

// An empty shelf place filled: stand in front, face it, open the storage
// list and take the first item it holds that is wanted.
SetOut setOutOn(int32_t x, int32_t z, bool (*wanted)(int32_t key)) {
    const Cell place{x, z};
    const Cell sides[4] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
    for (const Cell& stand : sides) {
        if (!walkable(stand.x, stand.z)) continue;
        Cell path[SHOP_GRID_COLUMNS * FRONT_ROWS];
        if (!inFront() || findWay(herCell(), stand, path, SHOP_GRID_COLUMNS * FRONT_ROWS) >= 0) {
            if (!walkToCell(stand)) return SET_OUT_FAILED;
            break;
        }
    }
    tapButtons(buttonToward(herCell(), place), 3);
    if (gShopPlacement.placementCell.x != x || gShopPlacement.placementCell.z != z) return PLACE_SKIPPED;
    tapButtons(BUTTON_CONFIRM, ITEM_LIST_SLIDE_TICKS + 15);
    if (gShopFloor.shopEditMode != 1) {
        // A vending machine's shelf, or no list: leave it.
        tapButtons(BUTTON_CANCEL, 20);
        return PLACE_SKIPPED;
    }
    // The haggler fills a place with what will fetch most; a passive player
    // who keeps nothing back takes what the list shows first.
    const bool pointed = judged(&PlayerJudgement::setsOut) ? pointAtAnItem(wanted)
                         : sOptions->haggle                 ? pointAtDearest(wanted)
                         : followsStory()                   ? pointAtFirst(wanted)
                                                            : pointAtAnItem(wanted);
    if (!pointed) {
        tapButtons(BUTTON_CANCEL, 20);
        return LIST_EMPTY;
    }
    tapButtons(BUTTON_CONFIRM, ITEM_LIST_FLASH_TICKS + 14);
    if (game().shelves[z][x] == ITEM_KEY_NONE) {
        failed("the item was not set out on %d, %d", x, z);
        return SET_OUT_FAILED;
    }
    if (harnessPlayScenesThrough() < 0) {
        failed("a scene on the shop floor did not end");
        return SET_OUT_FAILED;
    }
    return SET_OUT;
}

// Every empty shelf place the storage can fill, one by one.
bool stockShelves() {
    for (int32_t z = 0; z < FRONT_ROWS && game().storageCount > 0; ++z) {
        for (int32_t x = 0; x < SHOP_GRID_COLUMNS && game().storageCount > 0; ++x) {
            if (!shelfCell(x, z) || game().shelves[z][x] != ITEM_KEY_NONE) continue;
            const auto setsOut = judged(&PlayerJudgement::setsOut);
            const SetOut out = setOutOn(x, z, setsOut ? setsOut : forShelves);
            if (out == SET_OUT_FAILED) return false;
            if (out == LIST_EMPTY) return true;
        }
    }
    return true;
}

int32_t storedCount(bool (*wanted)(int32_t key)) {
    int32_t n = 0;
    for (int32_t i = 0; i < game().storageCount && i < STORAGE_ENTRY_COUNT; ++i) n += wanted(game().storage[i]);
    return n;
}

bool windowHoldsFood() {
    for (int32_t place : SHOWCASE_PLACES)
        if (windowFood(game().shelves[0][place])) return true;
    return false;
}

// The guild's story told, the fighter is hungry for what the window shows:
// a dish from storage set out in an empty window place.
bool setOutWindowFood() {
    if (!fighterWaits() || windowHoldsFood() || storedCount(windowFood) == 0) return true;
    for (int32_t place : SHOWCASE_PLACES) {
        if (!shelfCell(place, 0) || game().shelves[0][place] != ITEM_KEY_NONE) continue;
        const SetOut out = setOutOn(place, 0, windowFood);
        if (out == SET_OUT_FAILED) return false;
        if (out == SET_OUT) return true;
    }
    return true;
}

// At the counter's prompt: the shop menu's first entry opens the shop.
bool openShop() {
    const Vector3& at = gParty.positions[0];
    const bool behind = at.x > COUNTER_LEFT_X && at.x < 0.0f && at.z > COUNTER_BACK_Z;
    if (!behind) {
        if (at.z <= COUNTER_BACK_Z && !walkAisle(false)) return false;
        if (!walkToward(COUNTER_SPOT_X, gParty.positions[0].z)) return failed("the counter cannot be reached");
    }
    // A scene may start as she gets there; the prompt shows once it is over.
    for (int32_t attempt = 0; attempt < 3 && gShopFloor.shopFloorState != SHOP_FLOOR_OPEN; ++attempt) {
        if (harnessPlayScenesThrough() < 0) return failed("a scene at the counter did not end");
        if (!waitOutStoryMoment()) return false;
        holdButtons(BUTTON_LEFT, 4);
        holdButtons(0, 12);
        if (gEventReady != 0) continue;
        tapButtons(BUTTON_CONFIRM, 20);
        if (gShopFloor.shopFloorState == SHOP_FLOOR_MENU) tapButtons(BUTTON_CONFIRM, 30);
    }
    if (gShopFloor.shopFloorState != SHOP_FLOOR_OPEN)
        return failed("the shop did not open (floor state %d, prompt %d/%d, facing %.2f, sequence %d, ticks %d, event %d)",
                      gShopFloor.shopFloorState, gParty.promptKind, gParty.promptFade, gParty.facing, gShopSequence,
                      gFieldTicks, gEventReady);
    return true;
}

// Out through the door on the right wall, onto the town map.
bool goOut() {
    if (!inFront() && !leaveCounter()) return false;
    if (!walkToward(AISLE_X, DOOR_Z) || !walkToward(DOOR_X, DOOR_Z)) return failed("the door cannot be reached");
    for (int32_t attempt = 0; attempt < 3 && gShopFloor.leavingShop == 0; ++attempt) {
        if (harnessPlayScenesThrough() < 0) return failed("a scene at the door did not end");
        if (!waitOutStoryMoment()) return false;
        holdButtons(BUTTON_RIGHT, 4);
        holdButtons(0, 12);
        if (gEventReady != 0) continue;
        tapButtons(BUTTON_CONFIRM, 2);
    }
    if (!playUntil([] { return sceneUp(GAME_MODE_WORLD_MAP); }, 600))
        return failed("the door did not lead to the town (prompt %d/%d, event %d, door closed %d)", gParty.promptKind,
                      gParty.promptFade, gEventReady, storyFlag(FLAG_DOOR_CLOSED));
    return true;
}

// ---- the town ----------------------------------------------------------------

// The town map's cursor to the place and in; false when it is closed or the
// cursor never got there.
bool enterPlace(int32_t place, int32_t mode) {
    holdButtons(0, WORLD_MAP_CHOICE_TICKS + 2);
    // The map's cells: the market left of the shop, the guilds right and
    // above; a few tries round the compass find any listed place.
    const uint16_t WAYS[] = {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_DOWN, BUTTON_UP};
    uint16_t first = place == TOWN_PLACE_MARKET ? BUTTON_LEFT : place == TOWN_PLACE_SHOP ? BUTTON_DOWN : BUTTON_RIGHT;
    for (int32_t tries = 0; tries < 16 && gWorldMap.cursorPlace != place; ++tries)
        tapButtons(tries == 0 ? first : WAYS[tries % 4], 2);
    if (gWorldMap.cursorPlace != place) return failed("the town map's cursor does not reach place %d", place);
    if (gWorldMap.placeState[place] == PLACE_CLOSED) return false;
    tapButtons(BUTTON_CONFIRM, 2);
    static int32_t sMode;
    sMode = mode;
    if (!playUntil([] { return sceneUp(sMode); }, 600)) return failed("place %d did not open", place);
    return true;
}

bool goHome() {
    if (!enterPlace(TOWN_PLACE_SHOP, GAME_MODE_FIELD)) return failed("the way home is closed");
    return true;
}

// What the shop's visitors pay for a good at most: a buyer takes a good
// worth less than his purse, so the second largest purse among the customers
// of the last phase who like it (a shopkeeper knows her regulars' purses),
// so that more than one of them could take it.
int32_t purseFor(const ItemDefinition& item) {
    int32_t best = 0, second = 0;
    for (int32_t i = 0; i < DAY_CANDIDATE_COUNT; ++i) {
        const DayCandidate& c = gDayPlan.dayCandidates[i];
        if (c.customerType < 0 || c.availability == CANDIDATE_AWAY) continue;
        if (!customerLikesItem(c.customerType, item)) continue;
        const int32_t budget = computeCustomerBudget(c.customerType, i);
        if (budget > best) {
            second = best;
            best = budget;
        } else if (budget > second) {
            second = budget;
        }
    }
    return second;
}

int32_t spareMoney();

// The dearest a ware may cost: what the purse can spare spread over the
// shelf places, so the stock grows with the purse, never below the first
// days' cap.
int32_t warePriceCap() {
    const int32_t places = shelfPlaces();
    const int32_t share = WARE_PURSE_SHARE * spareMoney() / (places > 0 ? places : 1);
    return share > WARE_PRICE_CAP ? share : WARE_PRICE_CAP;
}

// The wares worth buying, in the order bought: per kind of goods (a page of
// the list) the dearest the customers who like it can afford, under the
// cap, so the visitors' many likes find something, the dearest kinds first.
int32_t chooseWares(int32_t* entries, int32_t max) {
    const ItemListState& s = gItemList;
    const int32_t cap = warePriceCap();
    int32_t n = 0;
    for (int32_t p = 0; p < s.pageCount && n < max; ++p) {
        int32_t best = -1, bestFetch = 0;
        for (int32_t c = 0; c < s.pageSize[p]; ++c) {
            const ItemListEntry& e = s.entries[s.pageStart[p] + c];
            if (e.key <= 0 || e.count <= 0) continue;
            int32_t price = marketBuyPrice(e.key);
            // A slumped good sells below what the market charges for it.
            if (price <= 0 || price > cap || getTrendForItem(e.key) < 0 || fetchOf(e.key) <= bestFetch) continue;
            const int32_t row = findItemDef(itemKeyId(e.key));
            if (price > WARE_PRICE_CAP && (row < 0 || gItemDefinitions[row].price >= purseFor(gItemDefinitions[row])))
                continue;
            best = s.pageStart[p] + c;
            bestFetch = fetchOf(e.key);
        }
        if (best >= 0) entries[n++] = best;
    }
    for (int32_t i = 1; i < n; ++i)
        for (int32_t j = i; j > 0 && fetchOf(s.entries[entries[j]].key) > fetchOf(s.entries[entries[j - 1]].key); --j) {
            int32_t t = entries[j];
            entries[j] = entries[j - 1];
            entries[j - 1] = t;
        }
    return n;
}

// The money a trip may spend: the purse less a little, and, in the last
// days before a payment, less the debt too.
int32_t spareMoney() {
    const GameState& g = game();
    const int32_t weekEnd = weekEndDayOf(g);
    int32_t keep = KEPT_CASH;
    // Before the payment day the debt is kept back only once the purse holds
    // it: short of it, the money is better on the shelves, where it comes
    // back half again before the day. On the day itself goods bought would
    // not sell in time. The debt is the guild's notice's.
    const int32_t debt = quotaOf(g), daysLeft = weekEnd - g.date;
    if (daysLeft == 0 || (daysLeft <= DEBT_SAVING_DAYS && g.money >= debt + KEPT_CASH)) keep += debt;
    return g.money - keep;
}

// One ware bought, quantity of it; false when the market refused.
bool buyWare(int32_t entry, int32_t quantity) {
    if (!pointListAtEntry(entry)) return failed("the list's cursor does not reach a ware");
    tapButtons(BUTTON_CONFIRM, ITEM_LIST_FLASH_TICKS + 2);
    if (gMarket.screen != MARKET_SCREEN_QUANTITY) return false;
    holdButtons(0, 4);
    for (int32_t q = 1; q < quantity && gMarket.confirm.quantity < quantity; ++q) tapButtons(BUTTON_UP, 1);
    const int32_t money = game().money;
    tapButtons(BUTTON_CONFIRM, 14);
    return game().money < money;
}

// The wares another player chose, as many of each as the list holds and
// the money spared pays.
bool buyJudgedWares() {
    int32_t entries[ITEM_LIST_ENTRY_MAX], quantities[ITEM_LIST_ENTRY_MAX];
    const int32_t n = judgement()->chooseWares(entries, quantities, ITEM_LIST_ENTRY_MAX);
    for (int32_t i = 0; i < n; ++i) {
        const ItemListEntry& e = gItemList.entries[entries[i]];
        const int32_t unit = marketBuyPrice(e.key);
        int32_t quantity = quantities[i];
        if (quantity > e.count) quantity = e.count;
        if (unit > 0 && quantity > spareMoney() / unit) quantity = spareMoney() / unit;
        if (quantity <= 0) continue;
        if (!buyWare(entries[i], quantity) && sRun->failure[0]) return false;
    }
    tapButtons(BUTTON_CANCEL, 2);
    return true;
}

// Buys what the shelves will want with what can be spared: a few of each
// kind, the dearest kinds first, then more of them while money lasts.
bool buyWares() {
    if (gMarket.menuCodes[gMarket.menuCursor] != MARKET_BUY) return failed("the market's menu is not on Buy");
    tapButtons(BUTTON_CONFIRM, MARKET_OPEN_FRAMES + ITEM_LIST_SLIDE_TICKS + 1);
    if (!isItemListOpen()) return failed("the wares' list did not open");
    if (judged(&PlayerJudgement::chooseWares)) return buyJudgedWares();
    int32_t chosen[ITEM_LIST_PAGE_MAX];
    const int32_t kinds = chooseWares(chosen, ITEM_LIST_PAGE_MAX);
    int32_t wanted = STOCK_PER_PLACE * shelfPlaces() - shelvedStock() - storedCount(storedStock);
    if (wanted < shelfPlaces() / 2) wanted = shelfPlaces() / 2;   // a rich purse's trip still buys
    for (int32_t pass = 0; pass < WARE_PASSES && wanted > 0; ++pass) {
        for (int32_t k = 0; k < kinds && wanted > 0; ++k) {
            const int32_t entry = chosen[k];
            const int32_t unit = marketBuyPrice(gItemList.entries[entry].key);
            int32_t quantity = WARES_OF_A_KIND;
            if (quantity > wanted) quantity = wanted;
            if (quantity > gItemList.entries[entry].count) quantity = gItemList.entries[entry].count;
            if (quantity > spareMoney() / unit) quantity = spareMoney() / unit;
            if (quantity <= 0) continue;
            if (buyWare(entry, quantity)) wanted -= quantity;
            else if (sRun->failure[0]) return false;
        }
    }
    tapButtons(BUTTON_CANCEL, 2);
    return true;
}

// From the town map: to the market (or, when it is closed, the merchants'
// guild), buy, and home again.
bool marketVisit() {
    ++sRun->marketTrips;
    bool in = enterPlace(TOWN_PLACE_MARKET, GAME_MODE_MARKET) ||
              (sRun->failure[0] == 0 && enterPlace(TOWN_PLACE_MERCHANTS_GUILD, GAME_MODE_MARKET));
    if (sRun->failure[0] != 0) return false;
    if (in) {
        // A place's event plays on its second tick.
        holdButtons(0, 3);
        if (harnessPlayScenesThrough() < 0) return failed("a scene at the market did not end");
        holdButtons(0, 20);
        if (!buyWares()) return false;
        if (gMarket.screen != MARKET_SCREEN_MENU) return failed("the market's menu did not come back");
        tapButtons(BUTTON_CANCEL, 2);
        if (!playUntil([] { return sceneUp(GAME_MODE_WORLD_MAP); }, 3000)) return failed("the market was not left");
    }
    return goHome();
}

// From the shop floor: out to the town and a market visit.
bool marketTrip() { return goOut() && marketVisit(); }

// The town places whose story scenes the player goes to see.
constexpr int32_t SCENE_PLACES[] = {TOWN_PLACE_PLAZA, TOWN_PLACE_TAVERN, TOWN_PLACE_CHURCH};
// The guild's clerk asks for her: its story is told over this many visits by day.
constexpr int32_t GUILD_STORY_VISITS = 4;
constexpr int32_t GUILD_STORY_PHASE_END = 2;   // the guild tells it in the morning and at noon

bool leftForPlace() { return gGameMode != GAME_MODE_WORLD_MAP; }
bool runEnds() { return sOptions->until && sOptions->until(); }
bool backOnMap() {
    return sceneUp(GAME_MODE_WORLD_MAP) && gEventReady == 0 && gWorldMap.clock > (float)WORLD_MAP_CHOICE_TICKS;
}

bool guildStoryWaits() {
    return followsStory() && game().storyFlags[FLAG_GUILD_SEQUENCE] == 1 && !storyFlag(FLAG_GUILD_SEQUENCE_END) &&
           game().dayPhase < GUILD_STORY_PHASE_END;
}

bool ingredientHeld(int32_t id) {
    for (int32_t i = 0; i < game().storageCount && i < STORAGE_ENTRY_COUNT; ++i)
        if (game().storage[i] > 0 && itemKeyId(game().storage[i]) == id) return true;
    for (const auto& row : game().shelves)
        for (int32_t key : row)
            if (key > 0 && itemKeyId(key) == id) return true;
    return false;
}

// The magician's brew wants an ingredient the shop does not hold.
bool missingIngredient(int32_t key) { return key > 0 && isQuestIngredient(itemKeyId(key)) && !ingredientHeld(itemKeyId(key)); }
bool ingredientsMissing() {
    if (!questRuns()) return false;
    for (int32_t id : QUEST_INGREDIENT_IDS)
        if (!ingredientHeld(id)) return true;
    return false;
}
bool windowFoodWanted() { return fighterWaits() && !windowHoldsFood() && storedCount(windowFood) == 0; }

// One of each listed ware the story wants (the cheapest dish for the
// window, each missing ingredient), from the Buy list.
bool buyStoryWares() {
    if (gMarket.menuCodes[gMarket.menuCursor] != MARKET_BUY) return failed("the market's menu is not on Buy");
    tapButtons(BUTTON_CONFIRM, MARKET_OPEN_FRAMES + ITEM_LIST_SLIDE_TICKS + 1);
    if (!isItemListOpen()) return failed("the wares' list did not open");
    const ItemListState& s = gItemList;
    int32_t dish = -1;
    for (int32_t p = 0; p < s.pageCount; ++p)
        for (int32_t c = 0; c < s.pageSize[p]; ++c) {
            const int32_t e = s.pageStart[p] + c, key = s.entries[e].key;
            if (key <= 0 || s.entries[e].count <= 0 || marketBuyPrice(key) > spareMoney()) continue;
            if (missingIngredient(key) && !buyWare(e, 1) && sRun->failure[0]) return false;
            if (windowFoodWanted() && windowFood(key) && (dish < 0 || marketBuyPrice(key) < marketBuyPrice(s.entries[dish].key)))
                dish = e;
        }
    if (dish >= 0 && !buyWare(dish, 1) && sRun->failure[0]) return false;
    tapButtons(BUTTON_CANCEL, 2);
    return true;
}

// Into the market or the merchants' guild for the story: its scene played,
// what the story wants bought, and out to the map again (the guild's story
// ends by sending her there itself).
bool storyCallAt(int32_t place) {
    if (!enterPlace(place, GAME_MODE_MARKET)) return sRun->failure[0] == 0;
    // A place's event plays on its second tick.
    holdButtons(0, 3);
    if (harnessPlayScenesThrough() < 0) return failed("a scene at place %d did not end", place);
    holdButtons(0, 20);
    if (sceneUp(GAME_MODE_MARKET) && gEventReady == 0 && (ingredientsMissing() || windowFoodWanted())) {
        if (!buyStoryWares()) return false;
    }
    for (int32_t tries = 0; tries < 10 && !backOnMap(); ++tries) {
        if (sceneUp(GAME_MODE_MARKET) && gEventReady == 0 && gMarket.screen == MARKET_SCREEN_MENU) tapButtons(BUTTON_CANCEL, 2);
        playUntil(backOnMap, 300);
    }
    if (!backOnMap()) return failed("place %d was not left", place);
    return true;
}

int32_t sIngredientsLookedFor = -1;   // the date the guild was last asked for them

// From the shop floor: out to the town map, each marked place visited (its
// scene played, and back to the map), and home. With errands, also the
// market and the guild where the story calls or wants wares: a visit to
// them passes the time of a phase, so not on the way to a trip at noon.
bool sceneTrip(bool errands) {
    if (!goOut()) return false;
    if (errands && ((followsStory() && gWorldMap.placeState[TOWN_PLACE_MARKET] == PLACE_MARKED) || windowFoodWanted()))
        if (!storyCallAt(TOWN_PLACE_MARKET)) return false;
    for (int32_t place : SCENE_PLACES) {
        if (gWorldMap.placeState[place] != PLACE_MARKED) continue;
        holdButtons(0, WORLD_MAP_CHOICE_TICKS + 2);
        if (!chooseTownPlace(place)) return failed("the town map's cursor does not reach place %d", place);
        if (!playUntil(leftForPlace, 600)) return failed("place %d did not open", place);
        if (!playUntil(backOnMap, STEP_TICK_LIMIT)) return failed("place %d was not left", place);
    }
    for (int32_t visit = 0; errands && visit < GUILD_STORY_VISITS && guildStoryWaits(); ++visit)
        if (!storyCallAt(TOWN_PLACE_MERCHANTS_GUILD)) return false;
    if (errands && ingredientsMissing() && sIngredientsLookedFor != game().date) {
        sIngredientsLookedFor = game().date;
        if (!storyCallAt(TOWN_PLACE_MERCHANTS_GUILD)) return false;
    }
    return runEnds() || goHome();
}

// ---- the counter ---------------------------------------------------------------

// After how many offers the visitor gives up, by the shop's standing with
// him, as the lessons teach.
int32_t patience() {
    if (storyFlag(FLAG_STORY_TUTORIAL)) return 3;
    const int32_t i = gCounter.customerIndex;
    const int32_t level = i >= 0 && i < CUSTOMER_RELATION_COUNT ? game().customerRelations[i].level : 0;
    return level <= 0 ? 2 : level <= 4 ? 3 : 4;
}

// A story customer whose adventurer has not joined the shop yet: the scenes
// say his trust is what brings her, so he is not haggled with.
bool courtsTrust() {
    const int32_t type = gCounter.customerType;
    return followsStory() && type >= JOINER_TYPE_FIRST && type <= JOINER_TYPE_LAST &&
           !storyFlag(FLAG_ADVENTURER_AVAILABLE + type + ADVENTURER_OF_TYPE);
}

// A regular whose trust she builds: from the merchant level at which the
// debts outgrow what the small shop's margins bring, a customer whose purse
// has not reached its top (it grows a tenth each ten points) and who keeps
// his points (a type's second and third visitors are given the first one's
// each day). A deal at the price he judges perfect wins five points, a plain
// one a point, and an offer in his third round costs one.
bool buildsTrust() {
    const int32_t i = gCounter.customerIndex;
    if (game().merchantLevel < TRUST_MERCHANT_LEVEL || i < 0 || i >= CUSTOMER_RELATION_COUNT) return false;
    return game().customerRelations[i].points < FULL_PURSE_POINTS && !gDayPlan.dayCandidates[i].isExtra;
}

// The price the player enters now.
int32_t priceToAsk() {
    const CounterState& c = gCounter;
    const int32_t offer = c.offer > 0 ? c.offer : 1;
    // The lessons want the visitor's own offer; the passive player takes it.
    if (storyFlag(FLAG_STORY_TUTORIAL)) return offer;
    if (judged(&PlayerJudgement::askPrice)) return judgement()->askPrice();
    if (!sOptions->haggle) return offer;
    const bool last = c.round >= patience();
    // With a customer she courts she haggles only to draw his offer (a
    // seller's ask) to the fair price, and deals at it, which wins the most
    // trust; on his last round she takes his offer. A regular whose trust
    // she builds is haggled with as usual until his offer passes the fair
    // price, and dealt with at it then.
    const bool haggled = c.mode == COUNTER_SELLER || c.mode == COUNTER_BUYER || c.mode == COUNTER_REQUEST;
    if ((courtsTrust() || buildsTrust()) && haggled && c.target > 0) {
        const bool seller = c.mode == COUNTER_SELLER;
        if (seller ? offer <= c.target : offer >= c.target) return c.target;
        if (last) return offer;
    }
    if (c.mode == COUNTER_SELLER) {
        // A seller is offered just over his floor, and his ask is met on
        // the last round when it leaves a margin and the purse can spare it.
        int32_t floor = c.limit + 1;
        if (!last) return floor > offer ? offer : floor;
        const bool worth = (float)offer <= SELLER_BUY_SHARE * (float)c.basePrice && offer <= game().money - KEPT_CASH;
        return worth ? offer : (floor > offer ? offer : floor);
    }
    if (c.mode == COUNTER_BUYER || c.mode == COUNTER_REQUEST) {
        // Just under the walk-out price first; then halfway down to the
        // offer each round; the last offer is taken.
        if (last) return offer;
        int32_t high = c.limit - 1;
        if (c.round > 1) high = c.counterPrice - (c.counterPrice - offer) / 2;
        return high > offer ? high : offer;
    }
    return offer;
}

// Price entry toward the price: the digit cursor to the place of the
// difference, then up or down, one press a tap; confirm once it stands.
uint16_t priceButtons(int32_t tick) {
    if (tick % 2) return 0;
    const CounterState& c = gCounter;
    int32_t want = priceToAsk();
    if (c.mode == COUNTER_SELLER && !storyFlag(FLAG_STORY_TUTORIAL) && want > game().money) want = game().money;
    if (want < 1) want = 1;
    const int32_t diff = want - c.counterPrice;
    if (diff == 0) return BUTTON_CONFIRM;
    const int32_t size = diff > 0 ? diff : -diff;
    int32_t digit = 0;
    for (int32_t step = 10; digit < 6 && step <= size; step *= 10) ++digit;
    if (c.digitCursor < digit) return BUTTON_LEFT;
    if (c.digitCursor > digit) return BUTTON_RIGHT;
    return diff > 0 ? BUTTON_UP : BUTTON_DOWN;
}

// A request names a kind of goods; the player offers the stored items in
// turn, the next one each time, and starts again from the first once an
// offer fitted.
int32_t sRequestTries = 0;

int32_t realListEntries(int32_t* entries, int32_t max) {
    const ItemListState& s = gItemList;
    int32_t n = 0;
    for (int32_t p = 0; p < s.pageCount; ++p)
        for (int32_t c = 0; c < s.pageSize[p] && n < max; ++c)
            if (forSale(s.entries[s.pageStart[p] + c].key)) entries[n++] = s.pageStart[p] + c;
    return n;
}

// What she has learnt fits each request row: the category of an item a
// request customer took for it (-1 none yet). An order is for one of the
// same rows, so a story-following player fills its slots from that
// category rather than with whatever comes first.
constexpr int32_t REQUEST_ROWS_LEARNT = 200;
int32_t sRowFits[REQUEST_ROWS_LEARNT];

int32_t categoryOf(int32_t key) { return itemKeyId(key) / ITEM_IDS_PER_CATEGORY; }

void learnFit() {
    const CounterState& c = gCounter;
    if (c.mode == COUNTER_REQUEST && c.requestRow >= 0 && c.requestRow < REQUEST_ROWS_LEARNT && c.itemKey > 0)
        sRowFits[c.requestRow] = categoryOf(c.itemKey);
}

// How many of the order's filled slots hold the key.
int32_t inOrderSlots(int32_t key) {
    int32_t n = 0;
    for (const OrderSlot& slot : gCounter.orderSlots) n += slot.key == key;
    return n;
}

// The first listed entry of the category learnt for the visitor's row that
// the order's slots have not used up (for a request, its first try only);
// -1 when none, or nothing is learnt.
int32_t knownFit(const int32_t* entries, int32_t n) {
    const CounterState& c = gCounter;
    if (!followsStory() || c.requestRow < 0 || c.requestRow >= REQUEST_ROWS_LEARNT || sRowFits[c.requestRow] < 0) return -1;
    const bool order = c.mode == COUNTER_ORDER_PICKUP;
    // A request that turned the learnt pick down is tried item by item.
    if (!order && sRequestTries > 0) return -1;
    for (int32_t i = 0; i < n; ++i) {
        const ItemListEntry& e = gItemList.entries[entries[i]];
        if (categoryOf(e.key) != sRowFits[c.requestRow]) continue;
        if (!order || inOrderSlots(e.key) < e.count) return entries[i];
    }
    return -1;
}

// Toward the list entry: the page, then the row; confirm once there.
uint16_t pickButtons(int32_t tick) {
    if (tick % 2 || !isItemListOpen() || gItemList.slide < ITEM_LIST_SLIDE_TICKS || gItemList.flash > 0) return 0;
    static int32_t entries[ITEM_LIST_ENTRY_MAX];
    const int32_t n = realListEntries(entries, ITEM_LIST_ENTRY_MAX);
    if (n == 0) return BUTTON_CONFIRM;   // "Nothing": the shopkeeper says so
    int32_t entry = entries[sRequestTries % n];
    const int32_t known = knownFit(entries, n);
    if (known >= 0) entry = known;
    const ItemListState& s = gItemList;
    int32_t page = 0;
    while (page + 1 < s.pageCount && s.pageStart[page + 1] <= entry) ++page;
    if (s.page != page) return BUTTON_RIGHT;
    const int32_t row = entry - s.pageStart[page];
    if (s.cursor[page] != row) return s.cursor[page] < row ? BUTTON_DOWN : BUTTON_UP;
    return BUTTON_CONFIRM;
}

// A lesson that asks for an item the storage cannot give is cancelled, as
// its prompt offers.
bool lessonCannotGoOn() {
    if (!gCounter.tutorialMode || !isItemListOpen() || gItemList.slide < ITEM_LIST_SLIDE_TICKS) return false;
    static int32_t entries[ITEM_LIST_ENTRY_MAX];
    const int32_t n = realListEntries(entries, ITEM_LIST_ENTRY_MAX);
    return n == 0 || sRequestTries >= n + 1;
}

// An order picked up: the slots filled one by one from the list, each
// empty slot chosen once, then the slots' head confirmed. With every slot
// filled the order is offered; with one still empty (nothing stored to
// give) the visitor is told there is nothing.
int32_t sOrderPicks = 0;
bool sOrderListWasOpen = false;

uint16_t orderButtons(int32_t tick) {
    const CounterState& c = gCounter;
    if (c.orderListOpen && !sOrderListWasOpen) ++sOrderPicks;
    sOrderListWasOpen = c.orderListOpen != 0;
    if (c.orderListOpen) return pickButtons(tick);
    if (tick % 2) return 0;
    const int32_t quantity = c.orderQuantity < ORDER_SLOT_COUNT ? c.orderQuantity : ORDER_SLOT_COUNT;
    int32_t want = 0;
    for (int32_t i = 0; i < quantity && want == 0; ++i)
        if (c.orderSlots[i].key == ITEM_KEY_NONE) want = i + 1;
    if (sOrderPicks >= quantity) want = 0;
    if (c.orderCursor != want) return c.orderCursor < want ? BUTTON_DOWN : BUTTON_UP;
    return BUTTON_CONFIRM;
}

uint16_t counterButtons(int32_t tick) {
    const CounterState& c = gCounter;
    if (c.mode == COUNTER_ORDER_PICKUP && c.state == COUNTER_PICK_ITEM) return orderButtons(tick);
    if (c.state != COUNTER_PICK_ITEM) {
        sOrderPicks = 0;
        sOrderListWasOpen = false;
    }
    // "Cancelling tutorial. Are you sure?": yes, its first choice.
    if (c.cancelPromptOpen) return tick % 2 ? 0 : BUTTON_CONFIRM;
    if (lessonCannotGoOn()) return tick % 2 ? 0 : BUTTON_MENU;
    if (c.state == COUNTER_PRICE_ENTRY) return priceButtons(tick);
    if (isItemListOpen()) return pickButtons(tick);
    if (c.state == COUNTER_CHOICE) {
        if (tick % 2) return 0;
        return c.choiceCursor == 0 ? BUTTON_CONFIRM : BUTTON_UP;
    }
    return tick % 2 ? BUTTON_CONFIRM : 0;
}

// One open phase at the counter, to its close.
bool playShopPhase() {
    for (int32_t tick = 0; tick < STEP_TICK_LIMIT; ++tick) {
        if (gGameMode != GAME_MODE_FIELD || (gShopFloor.shopFloorState != SHOP_FLOOR_OPEN && gCounter.shopOpening == 0))
            return true;
        const int32_t before = gCounter.state;
        const bool listOpen = isItemListOpen();
        holdButtons(gEventReady != 0 ? (tick % 2 ? BUTTON_CONFIRM : 0) : counterButtons(tick), 1);
        if (before == COUNTER_DEAL && gCounter.state != COUNTER_DEAL) ++sRun->deals;
        if (listOpen && !isItemListOpen()) ++sRequestTries;
        if (before == COUNTER_OFFER_ITEM && gCounter.state == COUNTER_ASK_PRICE) {
            sRequestTries = 0;
            learnFit();
        }
        // Only a lesson asks again after a miss: an ordinary visitor whose
        // request the item did not fit leaves, and the next is offered the
        // next stored item.
        if (gCounter.tutorialMode && sRequestTries > REQUEST_TRIES_MAX)
            return failed("nothing stored fits the request \"%s\"", gCounter.requestText);
    }
    return failed("a shop phase did not close (counter state %d, floor %d, opening %d, closing %d, visits %d)", gCounter.state, gShopFloor.shopFloorState, gCounter.shopOpening, gCounter.closing, gCounter.visitsDone);
}

// ---- the night's report ------------------------------------------------------

bool playReport() {
    ScriptedDay day;
    day.date = gDayReport.reportDay;
    day.money = game().money;
    day.sold = game().dayLogCounts[0];
    day.bought = game().dayLogCounts[1];
    day.found = game().dayLogCounts[2];
    day.mood = gShopAtmosphere;
    const int32_t moneyBefore = game().money;
    int32_t tick = 0;
    for (; tick < STEP_TICK_LIMIT && gGameMode == GAME_MODE_OVERLAY; ++tick) {
        if (gDayReport.paymentDay) {
            day.quota = gDayReport.quota;
            day.paid = gDayReport.paid;
            day.paymentShort = gDayReport.paidShort != 0;
        }
        holdButtons(tick % 2 ? BUTTON_CONFIRM : 0, 1);
    }
    if (gGameMode == GAME_MODE_OVERLAY) return failed("the night's report did not end");
    if (day.quota > 0 && day.paid == 0) day.paid = moneyBefore - game().money;
    day.expedition = sExpeditionDate == day.date;
    if (sRun->dayCount < SCRIPTED_DAYS_MAX) sRun->days[sRun->dayCount++] = day;
    if (day.quota > 0) {
        if (day.paymentShort || day.paid < day.quota) sRun->paymentMissed = true;
        else ++sRun->paymentsMade;
    }
    return true;
}

// ---- the first day -------------------------------------------------------------

// The first day as the story leads it, to the next morning's floor: the
// shop's opening scenes, out to the merchants' guild and a first purchase,
// home to the stocking lesson and every item onto a shelf, the counter's
// lessons with the day's visitors and the story's first evening.
bool playFirstDay() {
    holdButtons(0, 10);
    for (int32_t i = 0; i < TITLE_MENU_MAX && gTitle.menuCodes[gTitle.menuCursor] != TITLE_NEW_GAME; ++i) tapButtons(BUTTON_DOWN, 1);
    if (gTitle.menuCodes[gTitle.menuCursor] != TITLE_NEW_GAME) return failed("the title offers no New Game");
    tapButtons(BUTTON_CONFIRM, TITLE_CHOICE_TICKS + TITLE_WINDOW_SLIDE);
    if (!playUntil([] { return sceneUp(GAME_MODE_FIELD) && gShopFloor.shopFloorState == SHOP_FLOOR_WALKING; }, 600))
        return failed("New Game did not reach the shop");
    if (harnessPlayScenesThrough() < 0) return failed("the opening scenes did not end");
    if (!goOut()) return false;

    // The guild's first visit plays its scene; three of its first ware.
    if (!enterPlace(TOWN_PLACE_MERCHANTS_GUILD, GAME_MODE_MARKET)) return failed("the guild is closed on the first day");
    if (!playUntil([] { return game().storyFlags[FLAG_GUILD_FIRST_VISIT] == 1 && gEventReady == 0; }, 3000))
        return failed("the guild's first scene did not play");
    holdButtons(0, 20);
    tapButtons(BUTTON_CONFIRM, MARKET_OPEN_FRAMES + ITEM_LIST_SLIDE_TICKS + 1);
    if (!isItemListOpen()) return failed("the guild's wares did not open");
    tapButtons(BUTTON_CONFIRM, ITEM_LIST_FLASH_TICKS + 2);
    if (gMarket.screen != MARKET_SCREEN_QUANTITY) return failed("the guild's first ware cannot be bought");
    holdButtons(0, 4);
    tapButtons(BUTTON_UP, 1);
    tapButtons(BUTTON_UP, 1);
    tapButtons(BUTTON_CONFIRM, 12);
    if (game().storyFlags[FLAG_FIRST_PURCHASE] != 1) return failed("the first purchase was not made");
    tapButtons(BUTTON_CANCEL, 2);
    tapButtons(BUTTON_CANCEL, 2);
    // Leaving the first time plays the parting scene with its gift.
    if (!playUntil([] { return sceneUp(GAME_MODE_WORLD_MAP); }, 3000)) return failed("the guild was not left");
    if (!goHome()) return false;

    // Home: the stocking lesson, then every stored item onto a shelf.
    if (!playUntil([] { return game().storyFlags[FLAG_SHELF_LESSON] == 1 && gEventReady == 0; }, 3000))
        return failed("the stocking lesson did not begin");
    if (!stockShelves()) return false;
    if (game().storyFlags[FLAG_SHELVES_FULL] != 1) return failed("the stocking lesson did not end");
    if (!playUntil([] { return game().storyFlags[FLAG_COUNTER_LESSONS] == 1 && gEventReady == 0; }, 3000))
        return failed("the counter's lessons were not announced");
    if (!openShop()) return false;
    return true;
}

// ---- the days ------------------------------------------------------------------

// The day's plan for the free shop floor: market, dungeon or counter.
bool floorIsFree();

// The little creature shows on one floor in ten from the second week, once
// a trip, until its four meetings (the last calls the lancer) are had: a
// player who follows the story, her trips short, goes looking for it every
// day, a few more floors a trip, home once met. In the last days before a
// payment whose debt her purse does not hold yet she keeps the shop instead:
// the creature waits, the debt does not.
constexpr int32_t CREATURE_TRIP_FLOORS = 10;
constexpr int32_t CREATURE_FIRST_DATE = 8;
constexpr int32_t CREATURE_MEETINGS = 4;
bool debtPressing() {
    const GameState& g = game();
    return weekEndDayOf(g) - g.date <= DEBT_SAVING_DAYS && g.money < quotaOf(g);
}
bool creatureDue() {
    return followsStory() && sOptions->expeditionFloors < CREATURE_TRIP_FLOORS && storyFlag(FLAG_TRIAL_CLEARED) &&
           game().date >= CREATURE_FIRST_DATE && !storyFlag(FLAG_CREATURE_MEETING_FIRST + CREATURE_MEETINGS - 1) &&
           !debtPressing();
}

bool playFreeFloor(bool& marketToday, bool& expeditionToday) {
    // A scene the free floor starts comes first.
    if (harnessPlayScenesThrough() < 0) return failed("a scene on the shop floor did not end");
    if (!floorIsFree()) return true;
    GameState& g = game();
    const int32_t phase = g.date * PHASES_A_DAY + g.dayPhase;
    const bool tripWanted = !sOptions->storyTripsOnly || creatureDue() || ingredientsMissing();
    const bool expeditionDue =
        tripWanted && (sExpeditionDate < 0 || g.date - sExpeditionDate >= sOptions->expeditionEveryDays || creatureDue());
    const bool tripAtNoon = sOptions->expeditionFloors > 0 && expeditionDue && !expeditionToday && g.dayPhase <= 1;
    if (sOptions->visitMarkedPlaces && sLookedOut != phase) {
        sLookedOut = phase;
        return sceneTrip(!tripAtNoon);
    }
    // What waits in the storage for the mood to allow it is not stock.
    const int32_t onHand = shelvedStock() + storedCount(storedStock);
    // Low: fewer goods than one and a half shelves' worth, or a purse that
    // has outgrown half of what they are worth (the stock grows with it).
    const auto wantsMarket = judged(&PlayerJudgement::wantsMarket);
    const bool lowStock =
        wantsMarket ? wantsMarket() : 2 * onHand < 3 * shelfPlaces() || 2 * spareMoney() > stockWorth();
    // The first day's evening and the next morning are the story's.
    const bool firstDay = sRun->dayCount == 0;
    // A trip leaves at noon; only a new game's first day keeps her home (a
    // game taken up goes on its first day). The noon is the trip's: the
    // market has the other phases.
    const bool tripNow = sOptions->expeditionFloors > 0 && expeditionDue && !(firstDay && g.date == 0) &&
                         !expeditionToday && g.dayPhase == 1 && g.storyFlags[FLAG_COUNTER_LESSONS] == 0;
    if (sOptions->market && !firstDay && !marketToday && lowStock && g.dayPhase <= 2 && spareMoney() >= KEPT_CASH &&
        g.storyFlags[FLAG_COUNTER_LESSONS] == 0 && !tripNow) {
        marketToday = true;
        return marketTrip();
    }
    if (tripNow) {
        expeditionToday = true;
        const int32_t today = g.date;
        if (!goOut()) return false;
        // The guild rests one day a week; the morning's trip then goes to the market.
        if (gWorldMap.placeState[TOWN_PLACE_ADVENTURERS_GUILD] == PLACE_CLOSED) {
            if (sOptions->market && lowStock) {
                marketToday = true;
                return marketVisit();
            }
            return goHome();
        }
        // The brew's bat wings and slime liver drop from the bats and slimes
        // of the first dungeon's floors: she goes there for what she lacks.
        const bool forIngredients = ingredientsMissing();
        const auto ownTrip = judged(&PlayerJudgement::expedition);
        const ExpeditionResult result =
            ownTrip ? ownTrip()
            : forIngredients ? scriptedExpedition(INGREDIENT_TRIP_FLOORS, EXPEDITION_CLEARS, true, INGREDIENT_DUNGEON)
                : creatureDue() ? scriptedExpedition(CREATURE_TRIP_FLOORS, sOptions->expeditionPace, true,
                                                     EXPEDITION_NEWEST_DUNGEON, true)
                                : scriptedExpedition(sOptions->expeditionFloors, sOptions->expeditionPace, sOptions->followsStory);
        sRun->floorsCleared += result.floorsCleared;
        sRun->itemsFound += result.itemsFound;
        if (result.entered) sExpeditionDate = today;
        // A floor she found no way off leaves the run going: nothing to play on.
        if (gGameMode == GAME_MODE_FIELD && gRun.runEndState == RUN_GOES_ON && !isShopStage(gCurrentStage))
            return failed("the expedition stopped on dungeon %d floor %d", gRun.dungeonIndex, gFloorIndex);
        if (sceneUp(GAME_MODE_WORLD_MAP) && !runEnds()) return goHome();
        return true;
    }
    if (!setOutWindowFood() || !stockShelves()) return false;
    if (!openShop()) return false;
    return playShopPhase();
}

// The floor is the player's: no scene, no story moment the shop is waiting
// to play (it takes no prompts meanwhile), the heroine at rest.
bool floorIsFree() {
    return gEventReady == 0 && !storyMomentDue() && gShopFloor.shopFloorState == SHOP_FLOOR_WALKING && gShopDayPhase == 0 &&
           gParty.actionState == 0 && gCounter.shopOpening == 0 && gShopFloor.shopEditMode == 0 &&
           gFieldTicks > FLOOR_SETTLE_TICKS;
}

}  // namespace

namespace {

// Day after day from wherever the game stands, until the report of
// options.lastDate has closed, a payment fell short, or no way on was found.
bool playDays(ScriptedPlayerRun& run, const ScriptedPlayerOptions& options, int32_t start) {
    bool ok = true;
    int32_t lastDate = -1;
    bool marketToday = false, expeditionToday = false;
    for (int32_t tick = 0; ok && !run.paymentMissed; ++tick) {
        if (run.dayCount > 0 && run.days[run.dayCount - 1].date >= options.lastDate && gGameMode != GAME_MODE_OVERLAY) break;
        if (runEnds() && gGameMode == GAME_MODE_WORLD_MAP) {
            ok = playUntil(backOnMap, STEP_TICK_LIMIT) || failed("the town map did not settle");
            break;
        }
        if (gUpdateCount - start > RUN_TICK_LIMIT) {
            ok = failed("the run did not end in %d ticks", RUN_TICK_LIMIT);
            break;
        }
        if (game().date != lastDate) {
            lastDate = game().date;
            marketToday = expeditionToday = false;
        }
        if (isSceneLoading() || gEventReady != 0) {
            idleTick(tick);
            continue;
        }
        if (gGameMode == GAME_MODE_OVERLAY && gOverlayScreen.kind == OVERLAY_RESULTS) {
            ok = playReport();
        } else if (gGameMode == GAME_MODE_FIELD && gShopFloor.shopFloorState == SHOP_FLOOR_OPEN) {
            ok = playShopPhase();
        } else if (gGameMode == GAME_MODE_FIELD && floorIsFree()) {
            ok = playFreeFloor(marketToday, expeditionToday);
        } else if (gGameMode == GAME_MODE_WORLD_MAP) {
            ok = goHome();
        } else if (gGameMode == GAME_MODE_FIELD) {
            holdButtons(0, 1);   // the floor is not free yet: a confirm could take the door
        } else {
            holdButtons(tick % 2 ? BUTTON_CONFIRM : 0, 1);
        }
    }
    return ok;
}

void beginRun(ScriptedPlayerRun& run, const ScriptedPlayerOptions& options) {
    sRun = &run;
    sOptions = &options;
    sExpeditionDate = -1;
    sLookedOut = -1;
    sIngredientsLookedFor = -1;
    sRequestTries = 0;
    for (int32_t& fit : sRowFits) fit = -1;
    sOrderPicks = 0;
    sOrderListWasOpen = false;
}

void endRun(ScriptedPlayerRun& run, int32_t start) {
    run.ticks = gUpdateCount - start;
    run.checksum = headlessStateChecksum();
    sRun = nullptr;
    sOptions = nullptr;
}

}  // namespace

ScriptedPlayerRun playScriptedGame(const ScriptedPlayerOptions& options) {
    ScriptedPlayerRun run;
    beginRun(run, options);
    const int32_t start = gUpdateCount;
    if (playFirstDay() && playShopPhase()) playDays(run, options, start);
    endRun(run, start);
    return run;
}

ScriptedPlayerRun playScriptedDays(const ScriptedPlayerOptions& options) {
    ScriptedPlayerRun run;
    beginRun(run, options);
    const int32_t start = gUpdateCount;
    playDays(run, options, start);
    endRun(run, start);
    return run;
}

void printScriptedDays(const ScriptedPlayerRun& run, const char* title) {
    printf("%s: %d ticks, %d deals, %d market trips, %d floors cleared, %d items found\n", title, run.ticks, run.deals,
           run.marketTrips, run.floorsCleared, run.itemsFound);
    printf("  day   money  sold bought found    mood      due     paid\n");
    for (int32_t i = 0; i < run.dayCount; ++i) {
        const ScriptedDay& d = run.days[i];
        printf("  %3d %7d %5d %6d %5d %3d,%3d", d.date + 1, d.money, d.sold, d.bought, d.found, d.mood.decoration,
               d.mood.items);
        if (d.quota > 0) printf(" %8d %8d%s", d.quota, d.paid, d.paymentShort ? " short" : "");
        if (d.expedition) printf("  (dungeon)");
        printf("\n");
    }
    if (run.failure[0]) printf("  stopped: %s\n", run.failure);
}

namespace {

constexpr int32_t ENDING_TICK_LIMIT = 6000;   // the ending's scenes to its question
constexpr int32_t ENDING_QUESTION = 7;        // the ending's step that waits on "Save the game?"
constexpr int32_t QUESTION_OPEN = 4;          // the yes/no window has opened this far
constexpr int32_t SAVE_PAGE_SLID = 10;

bool endingAsks() { return gGameEnd.step == ENDING_QUESTION && gYesNoWindow.openCounter >= QUESTION_OPEN; }

bool endingStep(bool ok, const char* step) {
    if (!ok) fprintf(stderr, "ending: %s (mode %d, step %d)\n", step, gGameMode, gGameEnd.step);
    return ok;
}

bool waitFor(bool (*done)(), int32_t limit) {
    for (int32_t t = 0; t < limit && !done(); ++t) holdButtons(0, 1);
    return done();
}

bool confirmFor(bool (*done)(), int32_t limit) {
    for (int32_t t = 0; t < limit && !done(); ++t) holdButtons(t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    return done();
}

}  // namespace

bool playEndingSave(int32_t slot) {
    if (!endingStep(gGameMode == GAME_MODE_ENDING_SAVE, "the game is not at its ending")) return false;
    if (!endingStep(confirmFor(endingAsks, ENDING_TICK_LIMIT), "\"Save the game?\" was not asked")) return false;
    holdButtons(0, 1);
    holdButtons(BUTTON_CONFIRM, 1);
    if (!endingStep(waitFor([] { return gGameEnd.savePageOpen == 1 && gFieldMenu.pageSlide == SAVE_PAGE_SLID; }, 60),
                    "yes did not open the save page"))
        return false;
    if (!endingStep(gFadeState != 1, "the save page is under a fade-out")) return false;
    if (!endingStep(!isPointerShown(), "the question's pointer stands on the save page")) return false;
    for (int32_t i = 0; i < SAVE_SLOT_COUNT && gFieldMenu.slotCursor != slot; ++i)
        tapButtons(gFieldMenu.slotCursor < slot ? BUTTON_DOWN : BUTTON_UP, 8);
    if (!endingStep(gFieldMenu.slotCursor == slot, "the save page's cursor did not reach the slot")) return false;
    holdButtons(BUTTON_CONFIRM, 1);
    if (!endingStep(waitFor([] { return gFieldMenu.saveCounter == 0; }, 200) && gFieldMenu.saveFailed == 0,
                    "the save did not reach the disk"))
        return false;
    // Then no, and the title.
    holdButtons(BUTTON_CANCEL, 1);
    if (!endingStep(waitFor(endingAsks, 200), "the question was not asked again")) return false;
    holdButtons(BUTTON_RIGHT, 1);
    holdButtons(0, 1);
    holdButtons(BUTTON_CONFIRM, 1);
    return endingStep(confirmFor([] { return gGameMode == GAME_MODE_TITLE && !isSceneLoading(); }, 600),
                      "no did not lead to the title");
}
