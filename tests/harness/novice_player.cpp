#include "tests/harness/novice_player.h"

#include <cstdlib>
#include <cstring>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/story.h"
#include "tests/harness/haggle_rule.h"

namespace {

constexpr int32_t WARES_OF_A_KIND = 2;
// A seller's good is bought at most at what the market charges for it.
constexpr float SELLER_SHARE = 0.7f;
constexpr int32_t KEPT_MONEY = 300;      // never spent on wares
constexpr int32_t RESTOCK_MONEY = 1000;  // worth a market trip
constexpr int32_t GOODS_WAITING_MAX = 3; // stored goods it sets out before buying more
constexpr int32_t NO_MARKET_DAYS = 1;    // before the payment day
// A ware costs at most half again the market's price of the dearest good a
// buyer has named an offer for, or of a good worth 1,000 (every early
// buyer's purse pays that) while none dearer has been wanted.
constexpr float LEARNED_STEP = 1.5f;
constexpr int32_t FIRST_WARE_CAP = 700;
constexpr int32_t DEBT_KEPT_DAYS = 3;    // so near a payment the debt is not spent

NoviceTrips* sTrips = nullptr;
// The market's price of the dearest good a buyer has named an offer for.
int32_t sDearestWanted = 0;
// The offer named in the visitor's round sNamedRound over sNamedItem.
int32_t sNamed = 0, sNamedRound = -1, sNamedItem = ITEM_KEY_NONE;

GameState& game() { return runningGameState(); }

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

int32_t spendable();

// Stored goods waiting for a shelf place.
int32_t waitingGoods() {
    int32_t n = 0;
    for (int32_t i = 0; i < game().storageCount && i < STORAGE_ENTRY_COUNT; ++i) n += setsOut(game().storage[i]);
    return n;
}

// The storage has at most a few goods left to set out, the payment is not
// tomorrow or today (goods bought then would not sell before it) and its
// money pays for a market trip.
bool wantsMarket() {
    if (waitingGoods() > GOODS_WAITING_MAX) return false;
    if (weekEndDayOf(game()) - game().date <= NO_MARKET_DAYS) return false;
    return spendable() >= RESTOCK_MONEY;
}

// The week's debt as the guild's notice gives it.
int32_t comingDebt() { return quotaOf(game()); }

// What it may spend on wares: its money, less a little, and in the week's
// last days (the notice counts them down) less the week's debt once it has
// it; short of it, it goes on trading, which is the only way to earn it.
int32_t spendable() {
    const int32_t date = game().date;
    const int32_t paymentDate = weekEndDayOf(game());
    int32_t keep = KEPT_MONEY;
    if (paymentDate - date <= DEBT_KEPT_DAYS && game().money >= comingDebt()) keep += comingDebt();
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
// list's kinds: in each, the dearest ware that share pays and buyers have
// shown they pay for (no dearer than half again the dearest good a buyer
// has made an offer on), two of it where the share pays for two.
int32_t chooseWares(int32_t* entries, int32_t* quantities, int32_t max) {
    const ItemListState& s = gItemList;
    int32_t spent = 0;
    int32_t n = chooseGear(entries, quantities, max, spent);
    const int32_t money = spendable() - spent;
    const int32_t share = s.pageCount > 0 && money > 0 ? money / s.pageCount : 0;
    int32_t room = shelfPlaces() - waitingGoods();
    const float learned = LEARNED_STEP * (float)(sDearestWanted > FIRST_WARE_CAP ? sDearestWanted : FIRST_WARE_CAP);
    for (int32_t p = 0; p < s.pageCount && n < max && room > 0; ++p) {
        int32_t best = -1, bestPrice = 0;
        for (int32_t c = 0; c < s.pageSize[p]; ++c) {
            const ItemListEntry& e = s.entries[s.pageStart[p] + c];
            const int32_t price = e.key > 0 && e.count > 0 ? marketBuyPrice(e.key) : 0;
            if (price <= 0 || price > share || (float)price > learned || price <= bestPrice) continue;
            best = s.pageStart[p] + c;
            bestPrice = price;
        }
        if (best < 0) continue;
        entries[n] = best;
        quantities[n] = WARES_OF_A_KIND * bestPrice <= share && room >= WARES_OF_A_KIND ? WARES_OF_A_KIND : 1;
        room -= quantities[n++];
    }
    return n;
}

// The number the visitor's last line named ("would you take 270 gold?"),
// or 0 when it named none, read as the price entry opens on his round (the
// counter fills a line's price tag from the price it formatted for it) and
// kept through the round.
int32_t namedPrice() {
    const CounterState& c = gCounter;
    if (c.round == sNamedRound && c.itemKey == sNamedItem) return sNamed;
    sNamedRound = c.round;
    sNamedItem = c.itemKey;
    const bool names = strstr(c.page1, "<Y>") || (c.hasPage2 && strstr(c.page2, "<Y>"));
    sNamed = names ? atoi(c.priceText) : 0;
    return sNamed;
}

// A buyer is haggled with by the first counter lesson's rule: half again
// the worth the list shows, then a quarter over the offer his answer named
// (the worth again when his answer named none). A seller is offered half
// the worth shown, and his ask met once the one he names is down to what
// the market charges.
int32_t askPrice() {
    const CounterState& c = gCounter;
    if (c.round <= 1) sNamedRound = -1;
    const int32_t named = c.round > 1 ? namedPrice() : 0;
    if (c.mode == COUNTER_BUYER || c.mode == COUNTER_REQUEST) {
        const int32_t price = marketBuyPrice(c.itemKey);
        if (named > 0 && price > sDearestWanted) sDearestWanted = price;
        if (c.round <= 1) return (int32_t)(LESSON_FIRST_ASK * (float)c.unitPrice);
        return named > 0 ? (int32_t)(LESSON_OVER_THE_NAMED_OFFER * (float)named) : c.unitPrice;
    }
    if (c.mode == COUNTER_SELLER) {
        if (named > 0 && (float)named <= SELLER_SHARE * (float)c.unitPrice) return named;
        return c.unitPrice / 2;
    }
    return c.offer > 0 ? c.offer : 1;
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

const PlayerJudgement NOVICE_JUDGEMENT = {setsOut, wantsMarket, chooseWares, askPrice, trip};

}  // namespace

ScriptedPlayerRun playNoviceGame(int32_t lastDate, NoviceTrips* trips) {
    sDearestWanted = 0;
    sNamedRound = -1;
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
