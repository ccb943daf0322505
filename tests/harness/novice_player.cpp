#include "tests/harness/novice_player.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/story.h"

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

// ---- The adventurer's gear. Once the guild has offered her its free
// adventurer, she looks at what the swordsman wears (the status page shows
// it) beside what her storage holds and the market sells: a piece she may
// wear in a slot that holds one, with more attack, defence, magic and magic
// defence together than the weakest piece it could take the place of, is
// better. She keeps the better pieces off the shelves and packs them for
// each trip.

bool hasAdventurer() { return storyFlag(FLAG_ADVENTURER_AVAILABLE + NOVICE_ADVENTURER); }

int32_t statsOf(int32_t key) {
    int32_t totals[ITEM_STAT_COUNT] = {};
    getItemStats(key, totals);
    return totals[0] + totals[1] + totals[2] + totals[3];
}

// What she would set out with: a piece for each of the five slots.
struct Kit {
    int32_t pieces[EQUIPMENT_SLOTS];
    int32_t packed[EQUIPMENT_SLOTS];   // the stored piece packed for a slot; ITEM_KEY_NONE for her own
};

// The slot the piece would go to in the kit (of those she may wear it in
// that hold a piece, the one with the weakest), when it is better than
// what is there; -1 when it is not.
int32_t betterIn(const Kit& kit, int32_t key) {
    if (key <= 0 || (key & ITEM_KEY_UNIDENTIFIED) || !canAdventurerUseItem(key, NOVICE_ADVENTURER)) return -1;
    int32_t slot = -1;
    for (int32_t s = 0; s < EQUIPMENT_SLOTS; ++s) {
        if (kit.pieces[s] == ITEM_KEY_NONE || !canEquip(NOVICE_ADVENTURER, s, key)) continue;
        if (slot < 0 || statsOf(kit.pieces[s]) < statsOf(kit.pieces[slot])) slot = s;
    }
    return slot >= 0 && statsOf(key) > statsOf(kit.pieces[slot]) ? slot : -1;
}

// Her kit: what the swordsman wears, bettered by the stored pieces in the
// storage's order.
Kit plannedKit() {
    Kit kit;
    const AdventurerRecord& a = game().adventurers[NOVICE_ADVENTURER];
    for (int32_t s = 0; s < EQUIPMENT_SLOTS; ++s) {
        kit.pieces[s] = a.equipment[s];
        kit.packed[s] = ITEM_KEY_NONE;
    }
    if (!hasAdventurer()) return kit;
    for (int32_t i = 0; i < game().storageCount && i < STORAGE_ENTRY_COUNT; ++i) {
        const int32_t key = game().storage[i];
        const int32_t slot = betterIn(kit, key);
        if (slot < 0) continue;
        kit.pieces[slot] = kit.packed[slot] = key;
    }
    return kit;
}

// The stored pieces packed for a trip, in slot order; their count.
int32_t packedGear(const Kit& kit, int32_t* keys) {
    int32_t n = 0;
    for (int32_t key : kit.packed)
        if (key != ITEM_KEY_NONE) keys[n++] = key;
    return n;
}

int32_t storedCopies(int32_t key) {
    int32_t n = 0;
    for (int32_t i = 0; i < game().storageCount && i < STORAGE_ENTRY_COUNT; ++i) n += game().storage[i] == key;
    return n;
}

// A piece of her kit stays in the storage: only a second copy goes out.
bool keptForHer(int32_t key) {
    const Kit kit = plannedKit();
    for (int32_t packed : kit.packed)
        if (packed == key) return storedCopies(key) <= 1;
    return false;
}

// A vending machine is seen to be one: it stands on a shelf of its own.
bool setsOut(int32_t key) { return key > 0 && !isItemInSubcategory(key, "Venders") && !keptForHer(key); }

bool shelfCell(int32_t x, int32_t z) { return isShelfCell(gShopGrid[z * SHOP_GRID_COLUMNS + x]); }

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

// The week's debt as the guild's notice gives it.
int32_t comingDebt() { return quotaOf(game()); }

// What it may spend on wares: its money, less the week's debt in the week's
// last days (the notice counts them down), less a little.
int32_t spendable() {
    const int32_t date = game().date;
    const int32_t paymentDate = weekEndDayOf(game());
    int32_t keep = KEPT_MONEY;
    if (paymentDate - date <= DEBT_KEPT_DAYS) keep += comingDebt();
    return game().money - keep;
}

// Gear is bought only with what the coming debt leaves: the whole debt is
// kept, whichever day it is.
int32_t gearMoney() { return game().money - comingDebt() - KEPT_MONEY; }

// The better pieces the gear money pays, one at a time: the piece that
// betters her kit most (the cheaper of equal ones); their count, after
// first entries. What they cost into spent.
int32_t chooseGear(int32_t* entries, int32_t* quantities, int32_t max, int32_t& spent) {
    const ItemListState& s = gItemList;
    Kit kit = plannedKit();
    int32_t money = hasAdventurer() ? gearMoney() : 0;
    int32_t n = 0;
    spent = 0;
    while (n < max && n < EQUIPMENT_SLOTS) {
        int32_t best = -1, bestSlot = -1, bestGain = 0, bestPrice = 0;
        for (int32_t p = 0; p < s.pageCount; ++p)
            for (int32_t c = 0; c < s.pageSize[p]; ++c) {
                const ItemListEntry& e = s.entries[s.pageStart[p] + c];
                const int32_t price = e.key > 0 && e.count > 0 ? marketBuyPrice(e.key) : 0;
                const int32_t slot = price > 0 && price <= money ? betterIn(kit, e.key) : -1;
                if (slot < 0) continue;
                const int32_t gain = statsOf(e.key) - statsOf(kit.pieces[slot]);
                if (gain < bestGain || (gain == bestGain && best >= 0 && price >= bestPrice)) continue;
                best = s.pageStart[p] + c;
                bestSlot = slot;
                bestGain = gain;
                bestPrice = price;
            }
        if (best < 0) break;
        kit.pieces[bestSlot] = s.entries[best].key;
        entries[n] = best;
        quantities[n++] = 1;
        money -= bestPrice;
        spent += bestPrice;
    }
    return n;
}

// First the gear its money allows; then the rest spread evenly over the
// list's kinds: in each, two of the dearest ware that share pays.
int32_t chooseWares(int32_t* entries, int32_t* quantities, int32_t max) {
    const ItemListState& s = gItemList;
    int32_t spent = 0;
    int32_t n = chooseGear(entries, quantities, max, spent);
    const int32_t money = spendable() - spent;
    const int32_t share = s.pageCount > 0 && money > 0 ? money / s.pageCount : 0;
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

// Into the dungeon with her kit's stored pieces packed.
ExpeditionResult trip() {
    int32_t packed[EQUIPMENT_SLOTS];
    const int32_t n = packedGear(plannedKit(), packed);
    const ExpeditionResult result = noviceExpedition(NOVICE_DUNGEON, NOVICE_TRIP_FLOORS, packed, n);
    if (sTrips && sTrips->count < NOVICE_TRIPS_MAX) {
        sTrips->packed[sTrips->count] = n;
        sTrips->trips[sTrips->count++] = result;
    }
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
