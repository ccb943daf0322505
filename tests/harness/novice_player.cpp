#include "tests/harness/novice_player.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/save_file.h"
#include "shop/shop.h"
#include "shop/shop_state.h"

namespace {

constexpr int32_t WARES_OF_A_KIND = 2;
constexpr int32_t PAID_ROWS = 256;
// A seller's good is bought at most at what the market charges for it.
constexpr float SELLER_SHARE = 0.7f;
constexpr int32_t KEPT_MONEY = 300;      // never spent on wares
constexpr int32_t DEBT_KEPT_DAYS = 3;    // so near a payment the debt is not spent

// What it paid for each kind of good it bought, the last time.
struct Paid {
    int32_t id;
    int32_t price;
};
Paid sPaid[PAID_ROWS];
int32_t sPaidCount = 0;
NoviceTrips* sTrips = nullptr;

GameState& game() { return runningGameState(); }

int32_t paidFor(int32_t key) {
    const int32_t id = key > 0 ? itemKeyId(key) : -1;
    for (int32_t i = 0; i < sPaidCount; ++i)
        if (sPaid[i].id == id) return sPaid[i].price;
    return 0;
}

void bought(int32_t key, int32_t price) {
    if (key <= 0) return;
    const int32_t id = itemKeyId(key);
    for (int32_t i = 0; i < sPaidCount; ++i)
        if (sPaid[i].id == id) {
            sPaid[i].price = price;
            return;
        }
    if (sPaidCount < PAID_ROWS) sPaid[sPaidCount++] = Paid{id, price};
}

// A vending machine is seen to be one: it stands on a shelf of its own.
bool setsOut(int32_t key) { return key > 0 && !isItemInSubcategory(key, "Venders"); }

bool shelfCell(int32_t x, int32_t z) {
    const int32_t code = gShopGrid[z * SHOP_GRID_COLUMNS + x];
    return code >= 2 && code <= 8;
}

// The shelves run empty: fewer than half the places hold goods, and the
// storage has none left to set out.
bool wantsMarket() {
    for (int32_t i = 0; i < game().storageCount && i < STORAGE_ENTRY_COUNT; ++i)
        if (setsOut(game().storage[i])) return false;
    int32_t places = 0, filled = 0;
    for (int32_t z = 0; z < SHOP_GRID_ROWS; ++z)
        for (int32_t x = 0; x < SHOP_GRID_COLUMNS; ++x) {
            if (!shelfCell(x, z)) continue;
            ++places;
            filled += game().shelves[z][x] != ITEM_KEY_NONE;
        }
    return 2 * filled < places;
}

// The week's debt as the guild's notice gives it, by its payment day (the
// last day of the week: dates 7, 14, ...).
constexpr int32_t WEEKLY_DEBTS[] = {10000, 30000, 80000, 200000, 500000};
constexpr int32_t DAYS_A_WEEK = 7;

// What it may spend on wares: its money, less the week's debt in the week's
// last days (the notice counts them down), less a little.
int32_t spendable() {
    const int32_t date = game().date;
    const int32_t week = date <= DAYS_A_WEEK ? 0 : (date - 1) / DAYS_A_WEEK;
    const int32_t paymentDate = (week + 1) * DAYS_A_WEEK;
    const int32_t debt = WEEKLY_DEBTS[week < 4 ? week : 4];
    int32_t keep = KEPT_MONEY;
    if (paymentDate - date <= DEBT_KEPT_DAYS) keep += debt;
    return game().money - keep;
}

// Its money spread evenly over the list's kinds: in each, two of the
// dearest ware that share pays.
int32_t chooseWares(int32_t* entries, int32_t* quantities, int32_t max) {
    const ItemListState& s = gItemList;
    const int32_t money = spendable();
    const int32_t share = s.pageCount > 0 && money > 0 ? money / s.pageCount : 0;
    int32_t n = 0;
    for (int32_t p = 0; p < s.pageCount && n < max; ++p) {
        int32_t best = -1, bestPrice = 0;
        for (int32_t c = 0; c < s.pageSize[p]; ++c) {
            const ItemListEntry& e = s.entries[s.pageStart[p] + c];
            const int32_t price = e.key > 0 && e.count > 0 ? marketBuyPrice(e.key) : 0;
            if (price <= 0 || WARES_OF_A_KIND * price > share || price <= bestPrice) continue;
            best = s.pageStart[p] + c;
            bestPrice = price;
        }
        if (best < 0) continue;
        entries[n] = best;
        quantities[n++] = WARES_OF_A_KIND;
    }
    return n;
}

int32_t markedUp(int32_t price) { return (int32_t)(NOVICE_MARKUP * (float)price); }

// A buyer is asked the markup over what the good cost (over the worth the
// list shows, for a good it did not pay for); his counter-offer is taken
// once it passes the cost. A seller is offered half the worth shown, and his
// ask taken once it is down to what the market charges.
int32_t askPrice() {
    const CounterState& c = gCounter;
    const int32_t offer = c.offer > 0 ? c.offer : 1;
    if (c.mode == COUNTER_BUYER || c.mode == COUNTER_REQUEST) {
        const int32_t cost = paidFor(c.itemKey);
        const int32_t ask = markedUp(cost > 0 ? cost : c.unitPrice);
        if (offer >= ask || (c.round > 1 && offer > cost)) return offer;
        return ask;
    }
    if (c.mode == COUNTER_SELLER) {
        if (c.round > 1 && (float)offer <= SELLER_SHARE * (float)c.unitPrice) return offer;
        return c.unitPrice / 2 < offer ? c.unitPrice / 2 : offer;
    }
    return offer;
}

ExpeditionResult trip() {
    const ExpeditionResult result = noviceExpedition(NOVICE_DUNGEON, NOVICE_TRIP_FLOORS);
    if (sTrips && sTrips->count < NOVICE_TRIPS_MAX) sTrips->trips[sTrips->count++] = result;
    return result;
}

const PlayerJudgement NOVICE_JUDGEMENT = {setsOut, wantsMarket, chooseWares, bought, askPrice, trip};

}  // namespace

ScriptedPlayerRun playNoviceGame(int32_t lastDate, NoviceTrips* trips) {
    sPaidCount = 0;
    sTrips = trips;
    ScriptedPlayerOptions options;
    options.lastDate = lastDate;
    options.expeditionFloors = NOVICE_TRIP_FLOORS;
    options.expeditionEveryDays = NOVICE_TRIP_EVERY_DAYS;
    options.judgement = &NOVICE_JUDGEMENT;
    ScriptedPlayerRun run = playScriptedGame(options);
    sTrips = nullptr;
    return run;
}
