/*
 * Works out the numbers of a counter visit and records their results in the running game.
 * updateBuyerOffer and updateSellerAsk keep their state in gCounter. The call at round 0 fixes the
 * reference, limit, opening offer and target, and each later call moves the offer toward the
 * player's counterPrice. answerCounterPrice, judgePrice and awardDealBonus then read those fields
 * and round. The remaining functions write into the running game: relationship levels, day score,
 * price records, sold-item logs and shelves. They also add up an item's stats. Random draws come
 * from one shared generator, so reordering any call that draws changes every later value.
 */
#include "shop/negotiation.h"
#include "engine/story_flags.h"

#include <cmath>

#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "field/field.h"
#include "shop/counter.h"
#include "shop/customer_types.h"
#include "shop/day_planning.h"
#include "shop/item_db.h"
#include "shop/storage.h"
#include "shop/trends.h"

// logSoldItem feeds recentSales only when game.date is at least this day.
constexpr int32_t RECENT_SALES_FROM_DAY = 9;

// trunc(factor × price): the single-precision factor and the price, in double.
static int32_t scaled(float factor, int32_t price) {
    return static_cast<int32_t>(static_cast<double>(factor) * price);
}

// An intermediate kept in single precision.
static float stored(double value) { return static_cast<float>(value); }


// An out-of-range customerType falls back to entry 0, so callers always get a usable type.
static const CustomerType& counterCustomer() {
    int32_t type = gCounter.customerType;
    return gCustomerTypes[type >= 0 && type < CUSTOMER_TYPE_COUNT ? type : 0];
}

// Null when customerIndex is outside the relation table; every caller must handle that case.
static CustomerRelation* counterRelation(GameState& game) {
    int32_t index = gCounter.customerIndex;
    if (index < 0 || index >= CUSTOMER_RELATION_COUNT) return nullptr;
    return &game.customerRelations[index];
}

// The base price moved by the item's trend: up to 2.5 times in demand, about
// half out of favour, about a third crashed.
static void setReference() {
    // Trend 0 keeps the base and draws nothing, so the number of random draws depends on the
    // trend. With a draw of 0.5 and base 200, a trend of 1 gives trunc(2.25 × 200) = 450.
    int32_t base = gCounter.basePrice;
    int32_t trend = getTrendForItem(gCounter.itemKey);
    int32_t reference = base;
    if (trend >= 1) reference = scaled(0.5f * randomUnit() + 2.0f, base);
    else if (trend <= -2) reference = scaled(0.1f * randomUnit() + 0.35f, base);
    else if (trend == -1) reference = scaled(0.1f * randomUnit() + 0.45f, base);
    gCounter.reference = reference;
}

// The first offer in percent of the reference, spread by up to
// firstOfferSpread either way.
static float firstOfferPercent(const CustomerType& type) {
    // Example: firstOffer 80 and spread 5 with a draw whose remainder is 7 gives 80 + 7 - 5 = 82
    // percent. A spread of 0 draws nothing.
    float percent = static_cast<float>(type.firstOffer);
    int32_t spread = type.firstOfferSpread;
    if (spread > 0) percent += static_cast<float>(randomInt() % (2 * spread + 1) - spread);
    return percent;
}

// How far the customer moves toward the player's price, in percent: above 2,
// a draw between half the concession and just below the whole.
static int32_t concessionPercent(const CustomerType& type) {
    // Example: concession 20 becomes randomInt() % 10 + 10. Values of 2 or less are used unchanged
    // and draw nothing, which also keeps c / 2 from being zero in the modulo.
    int32_t c = type.concession;
    if (c > 2) c = randomInt() % (c / 2) + c / 2;
    return c;
}

// The rise of a later round: rise1 in round 2, rise2 in the others.
static float roundRise(const CustomerType& type, int32_t reference) {
    // The first later call sees round 1, so rise2 applies there, and rise1 only in the call made
    // at round 2.
    int32_t step = gCounter.round == 2 ? type.rise1 : type.rise2;
    return stored(static_cast<double>(step) * reference / 100.0);
}

// Round 0 needs setReference before the limit and target, since both scale the fresh reference.
// With a reference of 1000 and a first offer of 80 percent, the offer is 800. The target lies
// between 1000 and 1100 times the draw, and the limit is 2 to 3 times the reference.
void updateBuyerOffer() {
    CounterState& c = gCounter;
    const CustomerType& type = counterCustomer();
    if (c.round == 0) {
        setReference();
        c.limit = scaled(randomUnit() + 2.0f, c.reference);
        float percent = firstOfferPercent(type);
        c.offer = static_cast<int32_t>(static_cast<double>(c.reference) * percent / 100.0);
        c.target = scaled(0.1f * randomUnit() + 1.0f, c.reference);
    } else {
        // The rise is applied before the concession, so the gap to the player's price is measured
        // from the raised offer.
        c.offer += static_cast<int32_t>(roundRise(type, c.reference));
        int32_t concession = concessionPercent(type);
        // Example: price 1200, raised offer 850, concession 20 gives a gain of 70. It is then
        // capped at half the base price and added only when positive, so an offer never moves down
        // here.
        float gain = stored(static_cast<double>(c.counterPrice - c.offer) * concession / 100.0);
        float cap = stored(static_cast<double>(0.5f) * c.basePrice);
        if (gain > cap) gain = cap;
        if (gain > 0) c.offer += static_cast<int32_t>(gain);
        // On the scripted story day the computed offer is replaced outright by 1.5 times the
        // reference.
        if (storyFlag(runningGameState(), FLAG_SCRIPTED_DAY)) c.offer = scaled(1.5f, c.reference);
    }
    c.round++;
}

void updateSellerAsk() {
    CounterState& c = gCounter;
    const CustomerType& type = counterCustomer();
    if (c.round == 0) {
        setReference();
        if (c.customerType == SELLER_ONLY_TYPE) {
            // The price the player has already entered is scaled too, so it stays in proportion to
            // the new reference.
            c.reference = scaled(5.0f, c.reference);
            c.counterPrice = scaled(5.0f, c.counterPrice);
        }
        // A seller walks out at or below 20 to 30 percent of the reference, and aims at a target
        // of 65 to 75 percent.
        c.limit = scaled(0.1f * randomUnit() + 0.2f, c.reference);
        float percent = firstOfferPercent(type);
        // An ask of (165 - f) % of the reference.
        float askPercent = 65.0f - (percent - 100.0f);
        // Example: a first-offer percent of 90 gives an ask of 75 percent, 750 on a reference of
        // 1000.
        c.offer = static_cast<int32_t>(static_cast<double>(c.reference) * askPercent / 100.0);
        c.target = scaled(0.1f * randomUnit() + 0.65f, c.reference);
    } else {
        // Each later round first lowers the ask by 5 to 8 percent of the base price, then by the
        // round's rise.
        c.offer -= static_cast<int32_t>(stored(static_cast<double>(c.basePrice) * (0.03f * randomUnit() + 0.05f)));
        c.offer -= static_cast<int32_t>(roundRise(type, c.reference));
        int32_t concession = concessionPercent(type);
        float gain = stored(static_cast<double>(c.counterPrice - c.offer) * concession / 100.0);
        // The concession lowers the ask only when the player's price is below it. The negative
        // gain is added, so the ask moves down toward the price.
        if (gain < 0) c.offer += static_cast<int32_t>(gain);
    }
    c.round++;
}

// For a seller, offer is its ask and limit is its floor. For a buyer, offer is its bid and limit
// is its ceiling. A deal is checked first, so a covering offer wins even past the limit.
CounterAnswer answerCounterPrice(bool seller, int32_t price, int32_t offer, int32_t limit) {
    if (seller) {
        if (price >= offer) return ANSWER_DEAL;
        return price > limit ? ANSWER_COUNTER_OFFER : ANSWER_WALK_OUT;
    }
    if (offer >= price) return ANSWER_DEAL;
    return price >= limit ? ANSWER_WALK_OUT : ANSWER_COUNTER_OFFER;
}

int32_t judgePrice() {
    int32_t target = gCounter.target;
    int32_t price = gCounter.counterPrice;
    // The bounds are truncated. For a target of 100, 1.005f × 100 is just under 100.5 and becomes
    // 100, while 99.5 becomes 99.
    int32_t perfectHigh = scaled(1.005f, target);
    int32_t perfectLow = static_cast<int32_t>(target * 0.995);
    int32_t nearHigh = scaled(1.05f, target);
    int32_t nearLow = static_cast<int32_t>(target * 0.95);
    // Small targets: only the top of the band is perfect.
    if (target < 110) perfectLow = perfectHigh;
    if (price >= perfectLow && price <= perfectHigh) return JUDGED_PERFECT;
    // The perfect band is tested first because it lies inside the near band.
    if (price >= nearLow && price <= nearHigh) return JUDGED_NEAR;
    return JUDGED_PLAIN;
}

// Rows are appended in call order, so awardDealBonus must reset bonusRowCount before adding any.
static void addBonusRow(int32_t kind, int32_t value) {
    CounterState& c = gCounter;
    c.bonusKinds[c.bonusRowCount] = kind;
    c.bonusValues[c.bonusRowCount] = value;
    c.bonusRowCount++;
}

void awardDealBonus() {
    CounterState& c = gCounter;
    c.bonusRowCount = 0;
    c.bonusTimer = 1;
    for (int32_t& anim : c.bonusAnim) anim = 0;
    // Round is 1 only when the deal closed on the customer's first offer, since each offer update
    // increments it. Any later deal resets the combo.
    c.combo = c.round == 1 ? c.combo + 1 : 0;
    int32_t total = 10;
    switch (judgePrice()) {
    case JUDGED_PERFECT:
        total = 30;
        addBonusRow(BONUS_PERFECT, total);
        break;
    case JUDGED_NEAR:
        total = 15;
        addBonusRow(BONUS_NEAR, total);
        break;
    default: break;
    }
    if (c.combo > 0) {
        // Example: a combo of 3 adds 8, so a perfect price gives a total of 38. Combos of 7 or
        // more add COMBO_BONUS_MAX instead of shifting further.
        int32_t value = c.combo >= 7 ? COMBO_BONUS_MAX : 1 << c.combo;
        addBonusRow(BONUS_COMBO, value);
        total += value;
    }
    // The total row always comes last. It is the only row on a plain deal without a combo, with
    // the plain value of 10.
    addBonusRow(BONUS_TOTAL, total);
}

int32_t raiseCustomerLevel() {
    CustomerRelation* relation = counterRelation(runningGameState());
    if (!relation || gDayPlan.dayCandidates[gCounter.customerIndex].isExtra) return 0;
    // Example: 57 points give level 5. A stored level of 3 becomes 5 and the call returns 1, while
    // a stored level of 5 or more stays and the call returns 0.
    int32_t level = relation->points / 10;
    if (relation->level >= level || relation->level >= RELATION_LEVEL_MAX) return 0;
    relation->level = static_cast<int16_t>(level < RELATION_LEVEL_MAX ? level : RELATION_LEVEL_MAX);
    return 1;
}

int32_t getCustomerAttitude() {
    GameState& game = runningGameState();
    // The tutorial flag overrides the relationship.
    if (storyFlag(game, FLAG_STORY_TUTORIAL)) return 3;
    const CustomerRelation* relation = counterRelation(game);
    int32_t level = relation ? relation->level : 0;
    // A missing relation counts as level 0.
    if (level <= 0) return 2;
    return level <= 4 ? 3 : 4;
}

int32_t computeCustomerBudget(int32_t customerType, int32_t customerIndex) {
    if (customerType < 0 || customerType >= CUSTOMER_TYPE_COUNT) return 0;
    const CustomerType& type = gCustomerTypes[customerType];
    // An out-of-range index counts as 0 points, so the budget is budgetMin.
    int32_t points = customerIndex >= 0 && customerIndex < CUSTOMER_RELATION_COUNT
                         ? runningGameState().customerRelations[customerIndex].points
                         : 0;
    // Ranks stop at 10 (100 points), where the budget reaches budgetMax.
    int32_t rank = points / 10 < 10 ? points / 10 : 10;
    int64_t range = static_cast<int64_t>(type.budgetMax) - type.budgetMin;
    // The range is taken in 64 bits so the multiplication cannot overflow. Example: min 100, max
    // 600 and 45 points give rank 4, so 100 + 500 × 4 / 10 = 300.
    return type.budgetMin + static_cast<int32_t>(range * rank / 10);
}

void updatePriceReputation(int32_t direction) {
    GameState& game = runningGameState();
    int32_t price = gCounter.counterPrice;
    int32_t base = gCounter.basePrice;
    int32_t difference = price - base;
    // The root of the difference held in single precision, signed like it.
    int32_t root = 0;
    // Example: a difference of 50 gives a root of 7, and -50 gives -7.
    if (difference > 0) root = static_cast<int32_t>(std::sqrt(static_cast<double>(static_cast<float>(difference))));
    else if (difference < 0) root = -static_cast<int32_t>(std::sqrt(static_cast<double>(static_cast<float>(-difference))));
    // The percentage above the base price: the quotient in single precision,
    // the rest in double (38 over 25 gives 51, where all-float would give
    // 52). An item without a base price has none.
    int32_t percent = 0;
    if (base != 0) {
        float ratio = static_cast<float>(price) / static_cast<float>(base);
        // Example: price 150 over base 100 gives a ratio of 1.5 and a percent of 50. Together with
        // the root of 7, a sale adds 57.
        percent = static_cast<int32_t>((static_cast<double>(ratio) - 1.0) * 100.0);
    }
    // A purchase subtracts the same sum, so buying below the base price, where both parts are
    // negative, raises the score.
    if (direction == PRICE_SOLD) game.dayScore = addScore(game.dayScore, static_cast<int64_t>(percent) + root);
    else game.dayScore = addScore(game.dayScore, -(static_cast<int64_t>(percent) + root));
    // The score's sparkle flies to the merchant gauge.
    if (!gSEasyDisp)
        spawnScreenEffectSet(304.0f, 128.0f, EFFECT_SET_DAY_SCORE, 1.0f, EFFECT_LIFETIME_DEFAULT, EFFECT_ATTACH_GAUGE);
    // Both sounds play even when the sparkle is skipped because gSEasyDisp is set.
    playSoundEffect(SOUND_ITEM_SHOWN);
    playSoundEffect(SOUND_CHIME);
}

void recordPriceExtremes() {
    int32_t row = findItemDef(itemKeyId(gCounter.itemKey));
    // Items whose definition row is missing or beyond the record table are not recorded.
    if (row < 0 || row >= PRICE_RECORD_COUNT) return;
    PriceRecord& record = runningGameState().priceRecords[row];
    int32_t price = gCounter.counterPrice;
    if (price > record.highest) record.highest = price;
    // A lowest of 0 means no price has been recorded yet, so the first price always sets it.
    if (record.lowest == 0 || price < record.lowest) record.lowest = price;
}

void logSoldItem(int32_t itemKey, int32_t list) {
    if (itemKey < 0 || list < 0 || list >= DAY_LOG_COUNT) return;
    GameState& game = runningGameState();
    // The key goes into the first ITEM_KEY_NONE entry. When the list is full, neither the list nor
    // its count changes.
    for (int32_t& entry : game.dayLogs[list]) {
        if (entry != ITEM_KEY_NONE) continue;
        entry = itemKey;
        game.dayLogCounts[list]++;
        break;
    }
    // This check runs even when the log was full, so a sale can still reach recentSales.
    if (list != 0 || gCounter.trendDay || game.date < RECENT_SALES_FROM_DAY) return;
    for (RecentSale& sale : game.recentSales) {
        // An item of 0 marks a free entry. When none is free, the sale is dropped.
        if (sale.item != 0) continue;
        sale.item = static_cast<uint16_t>(itemKeyId(itemKey));
        sale.days = RECENT_SALE_DAYS;
        break;
    }
}

void takeItemFromShelves(int32_t itemKey, int32_t& slot, int32_t& shelf) {
    GameState& game = runningGameState();
    // Rows are scanned in order and the first match wins. slot and shelf stay unchanged when
    // nothing matches.
    for (int32_t s = 0; s < SHELF_ROWS; s++) {
        for (int32_t p = 0; p < SHELF_CELLS; p++) {
            if (game.shelves[s][p] != itemKey) continue;
            game.shelves[s][p] = ITEM_KEY_NONE;
            slot = p;
            shelf = s;
            return;
        }
    }
}

// --- adventurer customers ---------------------------------------------------

void getItemStats(int32_t itemKey, int32_t totals[ITEM_STAT_COUNT]) {
    // totals is only added to, so the caller must zero it first. Negative or unknown keys leave it
    // unchanged.
    if (itemKey < 0) return;
    int32_t row = findItemDef(itemKeyId(itemKey));
    if (row < 0) return;
    const ItemDefinition& d = gItemDefinitions[row];
    int32_t values[ITEM_STAT_COUNT] = {d.attack, d.defence, d.magic, d.magicDefence};
    int32_t largest = -1;
    for (int32_t i = 0; i < ITEM_STAT_COUNT; i++) {
        // The strict comparison keeps the first of equal stats. Example: attack 10 and magic 10
        // with plus 3 give attack 13.
        if (values[i] > 0 && (largest < 0 || values[i] > values[largest])) largest = i;
    }
    // An item with no positive stat gains nothing from its plus level.
    if (largest >= 0) values[largest] += itemKeyPlus(itemKey);
    for (int32_t i = 0; i < ITEM_STAT_COUNT; i++) totals[i] += values[i];
}
