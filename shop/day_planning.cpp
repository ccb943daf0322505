/*
 * Builds each shop phase's plan in gDayPlan: dayLineup holds the customer types who walk the shop
 * floor, and visitPlan with visitOrder holds who comes to the counter and for what. beginShopDay
 * first resets the phase in gCounter and gDayPlan. It then takes one of three fixed plans
 * (tutorial, scripted day, buy/sell table) or the general path. The general path runs in order: a
 * trend-day check, one candidate row per present customer type scored from shelf interest and
 * atmosphere, a random jitter, due orders, a favourite, the lineup, order placements, and finally
 * buyers and sellers. Candidate row numbers are shared with game.customerRelations and with
 * orders' customerIndex. Due orders are closed only at the very end, after the order step has
 * counted their records as free.
 */
#include "shop/day_planning.h"

#include <utility>

#include "engine/loaders.h"
#include "engine/random.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "shop/buysell_table.h"
#include "shop/counter.h"
#include "shop/customer_types.h"
#include "shop/floor_customers.h"
#include "shop/item_db.h"
#include "shop/item_list.h"
#include "shop/story_visits.h"
#include "shop/trend_definitions.h"
#include "shop/trends.h"
#include "shop/visitor_wishes.h"
#include "story/story.h"

// 6/7, 2/3 and 3/7 to single precision: a sum of 7 n liked places scores 6 n
// in a shop of size 1, not one less.
const float SHOP_SIZE_FACTORS[SHOP_SIZE_COUNT] = {1.0f, 6.0f / 7.0f, 2.0f / 3.0f, 3.0f / 7.0f};
// A larger shop draws more visitors as if it held this many more items.
static const int32_t SHOP_SIZE_EXTRA_PLACES[SHOP_SIZE_COUNT] = {0, 3, 4, 5};

DayPlanState gDayPlan;

void shuffleArray(int32_t* values, int32_t n) {
    // Each position is swapped with a random one. When n is zero or less the loop never runs, so
    // the modulo is never taken by zero.
    for (int32_t i = 0; i < n; i++) std::swap(values[i], values[randomInt() % n]);
}

int32_t countPhaseVisitors(const GameState& game) {
    // Counts the shelf places whose key is not -1; an out-of-range shop size falls back to size 0.
    int32_t filled = 0;
    for (const auto& shelf : game.shelves) {
        for (int32_t key : shelf) filled += key != -1;
    }
    int32_t size = game.shopSize >= 0 && game.shopSize < SHOP_SIZE_COUNT ? game.shopSize : 0;
    filled += SHOP_SIZE_EXTRA_PLACES[size];
    // For example, 12 filled places in shop size 2 count as 16. With the random part at 1, base is
    // 1 + 1 + 4 = 6, and 6 times 2/3 truncates to 4.
    int32_t base = randomInt() % 2 + 1 + filled / 4;
    // The single-precision factor times the count, formed in double.
    int32_t visitors = static_cast<int32_t>(static_cast<double>(SHOP_SIZE_FACTORS[size]) * base);
    return visitors < VISITORS_MAX ? visitors : VISITORS_MAX;
}

int32_t countTrendDayVisits(int32_t lineupLength) {
    // Gives 8 or 9, but never more than the lineup holds.
    int32_t visits = 8 + randomInt() % 2;
    return visits < lineupLength ? visits : lineupLength;
}

int32_t getTrendBannerFrame() { return gCounter.trendBannerFrame; }

// Value-initialises every plan field.
void resetDayPlan() { gDayPlan = DayPlanState{}; }

// --- the phase's plan ---------------------------------------------------------

constexpr int32_t TUTORIAL_VISITS = 3;
// Indexed by the atmosphere match clamped to 4; a match of 0 adds nothing to the score.
constexpr int32_t ATMOSPHERE_WEIGHTS[5] = {0, 25, 40, 55, 100};
constexpr int32_t LINEUP_SCORE = 54;       // above it a candidate walks the shop floor
constexpr int32_t VISITOR_SCORE = 74;      // above it an eager candidate comes to the counter
constexpr int32_t FAVOURITE_BONUS = 100;
// The number of random candidate draws before the favourite is given up.
constexpr int32_t FAVOURITE_TRIES = 100;
constexpr int32_t TREND_FLOOD_COPIES = 16;
// A trend day needs more than 8 to 15 weighted matching items on the shelves.
constexpr int32_t TREND_COUNT_BASE = 8;
constexpr int32_t ORDER_DAYS_SHORT = 4;    // survival and endless play
constexpr int32_t ORDER_LAST_DAY = 35;   // story orders fall due by this day
constexpr int32_t ORDER_LEVEL = 5;         // above it orders are placed one phase in two
// An item in a showcase place counts this many times, both in interest and in the trend count.
constexpr int32_t SHOWCASE_WEIGHT = 3;
// Added after the size factor has scaled the interest sum.
static const int32_t SIZE_INTEREST_BONUS[SHOP_SIZE_COUNT] = {0, 3, 6, 10};

// True only for a flag value of exactly 1.
static bool flagIs1(int32_t n) { return runningGameState().storyFlags[n] == 1; }
static bool inRange(int32_t v, int32_t first, int32_t last) { return v >= first && v <= last; }
static int32_t shopSizeOf(const GameState& game) {
    return game.shopSize >= 0 && game.shopSize < SHOP_SIZE_COUNT ? game.shopSize : 0;
}

int32_t rateCustomerInterest(const CustomerType& type) {
    const GameState& game = runningGameState();
    int32_t sum = 0;
    for (int32_t s = 0; s < SHELF_ROWS; s++) {
        for (int32_t p = 0; p < SHELF_CELLS; p++) {
            int32_t key = game.shelves[s][p];
            if (key == ITEM_KEY_NONE) continue;
            int32_t row = findItemDef(itemKeyId(key));
            if (row < 0) continue;
            const ItemDefinition& item = gItemDefinitions[row];
            // Each shelved item scores 2 if it shares any category flag with the type, plus 4 for
            // each of the type's liked categories equal to its own category, tripled in a showcase
            // place. For example, one flag match and one category match in a showcase gives 18.
            int32_t value = (item.categoryFlags & type.likedFlags) != 0 ? 2 : 0;
            for (int32_t i = 0; i < type.likedCount && i < CUSTOMER_LIKED_MAX; i++) value += type.likedCategories[i] == item.category ? 4 : 0;
            if (isShowcasePlace(s, p)) value *= SHOWCASE_WEIGHT;
            sum += value;
        }
    }
    int32_t size = shopSizeOf(game);
    if (size == 0) return sum;
    // Shop size 3 turns that 18 into 18 * 3/7 = 7.71, truncated to 7, plus 10 = 17.
    return static_cast<int32_t>(static_cast<double>(SHOP_SIZE_FACTORS[size]) * sum) + SIZE_INTEREST_BONUS[size];
}

// The day's lineup and visitor list while they are built.
struct DayLists {
    // The number of types written to gDayPlan.dayLineup so far.
    int32_t lineupCount;
    int32_t visitors[DAY_CANDIDATE_COUNT];   // candidate rows
    int32_t visitorCount;
    // Parallel to visitors, indexed by position in that list, not by candidate row. It marks
    // visitors who already have a plan row.
    bool used[DAY_CANDIDATE_COUNT];
};

static void addLineup(DayLists& lists, int32_t type) {
    // Types past DAY_LINEUP_MAX are dropped.
    if (lists.lineupCount < DAY_LINEUP_MAX) gDayPlan.dayLineup[lists.lineupCount++] = type;
}

static bool addPlanRow(int32_t type, int32_t index, int32_t kind, int32_t requestRow, int32_t quantity, int32_t days) {
    // Returns false when the plan is full; callers mark a visitor used only on true.
    if (gDayPlan.visitPlanCount >= VISIT_PLAN_MAX) return false;
    gDayPlan.visitPlan[gDayPlan.visitPlanCount++] = VisitPlan{type, index, kind, requestRow, quantity, days};
    return true;
}

static void resetPhase() {
    CounterState& c = gCounter;
    // The trend, the lesson and what the counter showed last carry over; the
    // rest of the counter starts afresh.
    CounterState kept = c;
    c = CounterState{};
    c.trendItem = kept.trendItem;
    c.trendCategory = kept.trendCategory;
    c.trendCategoryMask = kept.trendCategoryMask;
    c.trendCustomerType = kept.trendCustomerType;
    c.tutorialLesson = kept.tutorialLesson;
    c.customerType = kept.customerType;
    c.customerIndex = kept.customerIndex;
    c.itemKey = kept.itemKey;
    c.adventurerTargetSlot = kept.adventurerTargetSlot;
    listAvailableAdventurers();
    closeItemInfo();
    c.shopOpening = 1;
    c.mode = -1;
    c.orderCursor = 1;
    c.orderPick = ITEM_KEY_NONE;
    c.rememberedPrice = -1;
    for (OrderSlot& slot : c.orderSlots) slot = OrderSlot{ITEM_KEY_NONE, -1, 0};
    // Every plan row is emptied but keeps its own index as r.
    for (int32_t r = 0; r < VISIT_PLAN_MAX; r++) gDayPlan.visitPlan[r] = VisitPlan{-1, r, VISIT_EMPTY, 0, 0, 0};
    gDayPlan.visitPlanCount = 0;
    // visitOrder starts as 0, 1, 2, and so on, so that the later shuffle permutes the plan rows.
    for (int32_t i = 0; i < VISIT_ORDER_SIZE; i++) gDayPlan.visitOrder[i] = i;
    for (int32_t& type : gDayPlan.dayLineup) type = -1;
}

// The dishes the fighter smells from the window.
constexpr int32_t WINDOW_FOODS_FIRST = 4001;
constexpr int32_t WINDOW_FOODS_LAST = 4006;
constexpr int32_t WINDOW_FOOD_ROAST = 4011;
constexpr int32_t WINDOW_FOOD_STEW = 4016;
constexpr int32_t WINDOW_DISHES_FIRST = 4025;
constexpr int32_t WINDOW_DISHES_LAST = 4034;

bool isWindowDish(int32_t itemId) {
    // Item ids 4001 to 4006, 4011, 4016 and 4025 to 4034.
    return inRange(itemId, WINDOW_FOODS_FIRST, WINDOW_FOODS_LAST) || itemId == WINDOW_FOOD_ROAST ||
           itemId == WINDOW_FOOD_STEW || inRange(itemId, WINDOW_DISHES_FIRST, WINDOW_DISHES_LAST);
}

// A showcase place holds one of the items the story's sixth adventurer asks about.
static bool showcaseHasQuestItem() {
    const GameState& game = runningGameState();
    // Only the showcase places on shelf row 0 are looked at.
    for (int32_t place : SHOWCASE_PLACES) {
        int32_t key = game.shelves[0][place];
        if (key == ITEM_KEY_NONE) continue;
        if (isWindowDish(itemKeyId(key))) return true;
    }
    return false;
}

// Step 4: on a trend day the first announced trend's group floods the shop
// when enough of its items are on the shelves.
static void planTrendDay() {
    CounterState& c = gCounter;
    GameState& game = runningGameState();
    // The banner and the trend-day mark are cleared every phase. While trendDayHeld stays set, no
    // new trend day starts.
    c.trendBannerFrame = 0;
    c.trendDay = 0;
    if (game.trendDayHeld) return;
    for (const TrendSlot& slot : game.trendSlots) {
        // Only definitions 1 up to both gTrendDefinitionCount and TREND_DEFINITION_MAX are used,
        // so definition 0 counts as empty.
        if (slot.definition <= 0 || slot.definition > gTrendDefinitionCount || slot.definition > TREND_DEFINITION_MAX)
            continue;
        // Slots with any other effect are passed over.
        if (slot.effect != 0 && slot.effect != TREND_NO_PRICE_EFFECT) continue;
        const TrendDefinition& def = gTrendDefinitions[slot.definition];
        c.trendCustomerType = def.customerType;
        c.trendItem = def.item;
        c.trendCategory = def.category;
        c.trendCategoryMask = def.categoryMask;
        // The slot's own item replaces the definition's. With TREND_NO_PRICE_EFFECT, an id above
        // 10 is turned into its definition row.
        if (slot.item >= 0) {
            c.trendItem = slot.item;
            if (slot.effect == TREND_NO_PRICE_EFFECT && slot.item > 10) c.trendItem = findItemDef(slot.item);
        }
        int32_t count = 0;
        for (int32_t s = 0; s < SHELF_ROWS; s++) {
            for (int32_t p = 0; p < SHELF_CELLS; p++) {
                int32_t key = game.shelves[s][p];
                if (key == ITEM_KEY_NONE) continue;
                // Vending keys never count towards a trend.
                if (isVendingKey(key)) continue;
                int32_t row = findItemDef(itemKeyId(key));
                if (row < 0 || !itemMatchesTrend(gItemDefinitions[row])) continue;
                count += isShowcasePlace(s, p) ? SHOWCASE_WEIGHT : 1;
            }
        }
        // For example, 10 weighted items start a trend day only when the random part is 0 or 1.
        if (count > TREND_COUNT_BASE + randomInt() % 8) {
            c.trendDay = 1;
            game.trendDayHeld = 1;
        }
        // Only the first qualifying slot is looked at; its trend fields stay in the counter even
        // if no trend day follows.
        return;
    }
}

// The story's rules for one customer type, from the eager default.
static int32_t storyAvailability(int32_t type) {
    GameState& game = runningGameState();
    // Checks further down a case override earlier ones, so the last check that matches decides.
    int32_t a = CANDIDATE_EAGER;
    switch (type) {
    case adventurerType(0):
        a = storyFlag(FLAG_FIRST_FLOOR_SEEN) ? CANDIDATE_EAGER : CANDIDATE_AWAY;
        if (flagIs1(FLAG_EVENT_7_4_SEEN) && !storyFlag(FLAG_FOURTH_DUNGEON_OPEN)) a = CANDIDATE_CERTAIN;
        break;
    case adventurerType(1): a = storyFlag(FLAG_DUNGEON_1_BOSS_BEATEN) ? a : CANDIDATE_AWAY; break;
    case STORY_VISITOR_FIRST_TYPE: a = storyFlag(FLAG_STORY_VISIT_SEEN) ? a : CANDIDATE_AWAY; break;
    case STORY_VISITOR_SECOND_TYPE: a = storyFlag(FLAG_STORY_VISIT_STARTED) ? a : CANDIDATE_AWAY; break;
    case adventurerType(4):
        a = CANDIDATE_AWAY;
        // Beside returning a value, this marks FLAG_EVENT_6_5_DUE; the function therefore changes
        // story state each time it runs for this type.
        if (storyFlag(FLAG_GUILD_SEQUENCE_END) && !storyFlag(FLAG_EVENT_6_5_SEEN) && showcaseHasQuestItem()) {
            a = CANDIDATE_CERTAIN;
            setStoryFlag(FLAG_EVENT_6_5_DUE);
        }
        if (flagIs1(FLAG_EVENT_6_5_SEEN)) a = CANDIDATE_EAGER;
        break;
    case adventurerType(5):
        a = CANDIDATE_AWAY;
        // With the event due: once it has been seen with value 1 the type comes as eager; with any
        // other nonzero seen value it stays away; unseen, it is certain.
        if (flagIs1(FLAG_EVENT_8_5_DUE)) a = flagIs1(FLAG_EVENT_8_5_SEEN) ? CANDIDATE_EAGER : storyFlag(FLAG_EVENT_8_5_SEEN) ? CANDIDATE_AWAY : CANDIDATE_CERTAIN;
        break;
    case adventurerType(6):
        a = CANDIDATE_AWAY;
        if ((flagIs1(FLAG_EVENT_7_4_DUE) && !storyFlag(FLAG_EVENT_7_4_SEEN)) || (flagIs1(FLAG_EVENT_7_9_DUE) && !storyFlag(FLAG_EVENT_7_9_SEEN))) a = CANDIDATE_CERTAIN;
        if (flagIs1(FLAG_EVENT_7_9_SEEN)) a = CANDIDATE_EAGER;
        break;
    case adventurerType(7):
        a = CANDIDATE_AWAY;
        if (flagIs1(FLAG_EVENT_9_1_SEEN)) a = CANDIDATE_CERTAIN;
        if (flagIs1(FLAG_EVENT_9_2_SEEN)) a = CANDIDATE_EAGER;
        // Once the fifth dungeon is open, only the cleared story floor decides, whatever the two
        // checks above set.
        if (flagIs1(FLAG_FIFTH_DUNGEON_OPEN)) a = flagIs1(FLAG_STORY_FLOOR_CLEARED) ? CANDIDATE_EAGER : CANDIDATE_AWAY;
        break;
    case SELLER_ONLY_TYPE: a = flagIs1(FLAG_SELLER_ONLY_COMES) ? CANDIDATE_EAGER : CANDIDATE_AWAY; break;
    case adventurerType(3): a = storyFlag(FLAG_MORNING_EVENT_DUE) ? CANDIDATE_EAGER : CANDIDATE_AWAY; break;
    case adventurerType(2):
        a = CANDIDATE_AWAY;
        // Reaching merchant level 6 after the trial sets the quest customer as due before the
        // checks below read that flag.
        if (game.merchantLevel >= 6 && storyFlag(FLAG_TRIAL_CLEARED)) setStoryFlag(FLAG_QUEST_CUSTOMER_DUE);
        if (flagIs1(FLAG_QUEST_CUSTOMER_DUE)) a = CANDIDATE_CERTAIN;
        if (flagIs1(FLAG_QUEST_GIVEN)) {
            a = CANDIDATE_AWAY;
            int32_t q = checkQuestIngredients();
            // Ingredient result 2 or more brings the customer for certain and marks the quest day.
            // Result 1 does so only two or more days after the quest was given, on a 1-in-4 draw.
            if (q >= 2) {
                a = CANDIDATE_CERTAIN;
                gCounter.questDay = 1;
            } else if (q == 1 && game.date - game.storyFlags[FLAG_QUEST_GIVEN_DATE] >= 2 && randomInt() % 4 == 0) {
                a = CANDIDATE_CERTAIN;
            }
        }
        // A paid quest overrides all the quest states above.
        if (flagIs1(FLAG_QUEST_PAID)) a = CANDIDATE_EAGER;
        break;
    default: break;
    }
    return a;
}

// In survival play the last run's summaries let the adventurers and a few
// others come.
static int32_t survivalAvailability(int32_t type, int32_t a) {
    const GameState& game = runningGameState();
    // Each adventurer type checks the summary flag at its own offset; for example, the third
    // adventurer type reads FLAG_RUN_SUMMARY_FIRST + 2. The two story visitors share offset 8, and
    // the seller-only type uses offset 9 and also needs merchant level 1.
    if (inRange(type, ADVENTURER_TYPE_FIRST, ADVENTURER_TYPE_LAST))
        return storyFlag(FLAG_RUN_SUMMARY_FIRST + type - ADVENTURER_TYPE_FIRST) ? a : CANDIDATE_AWAY;
    if (type == STORY_VISITOR_FIRST_TYPE || type == STORY_VISITOR_SECOND_TYPE)
        return storyFlag(FLAG_RUN_SUMMARY_FIRST + 8) ? a : CANDIDATE_AWAY;
    if (type == SELLER_ONLY_TYPE) return game.merchantLevel >= 1 && storyFlag(FLAG_RUN_SUMMARY_FIRST + 9) ? a : CANDIDATE_AWAY;
    return a;
}

static int32_t addCandidate(int32_t& rows, int32_t type, int32_t availability, int32_t score, int32_t isExtra) {
    // Returns the new row's index, or -1 once all DAY_CANDIDATE_COUNT rows are used.
    if (rows >= DAY_CANDIDATE_COUNT) return -1;
    gDayPlan.dayCandidates[rows] = DayCandidate{type, availability, score, isExtra};
    return rows++;
}

// Step 5: one candidate row per present customer type (three for the group
// types), its availability by the atmosphere, the time of day and the story.
static int32_t buildCandidates() {
    GameState& game = runningGameState();
    for (CustomerRelation& r : game.customerRelations) {
        // Negative relation points are raised to 0 before any row copies them.
        if (r.points < 0) r.points = 0;
    }
    // Rows past those filled stay away, so later random picks over all rows cannot choose them.
    for (DayCandidate& c : gDayPlan.dayCandidates) c = DayCandidate{-1, CANDIDATE_AWAY, 0, 0};
    int32_t rows = 0;
    for (int32_t t = FIRST_SHOP_CUSTOMER_TYPE; t < CUSTOMER_TYPE_COUNT; t++) {
        const CustomerType& type = gCustomerTypes[t];
        // An absent type gets no row, so row numbers depend on which types are present.
        if (!type.present) continue;
        bool group = inRange(t, GROUP_TYPE_FIRST, GROUP_TYPE_LAST);
        // The type's active bit for the current phase is tested; phases outside 0 to 30 are never
        // active.
        bool active = game.dayPhase >= 0 && game.dayPhase < 31 && ((type.activeTimes >> game.dayPhase) & 1) != 0;
        int32_t match = rateAtmosphereMatch(type.attrB, type.attrA);
        // An unmatched or inactive type still takes its rows (three for a group), so the rows of
        // later types keep their places.
        if (match < 0 || !active) {
            addCandidate(rows, t, CANDIDATE_AWAY, 0, 0);
            if (group) {
                addCandidate(rows, t, CANDIDATE_AWAY, 0, 1);
                addCandidate(rows, t, CANDIDATE_AWAY, 0, 1);
            }
            continue;
        }
        int32_t weight = ATMOSPHERE_WEIGHTS[match > 4 ? 4 : match];
        int32_t availability = game.playMode == PLAY_MODE_SURVIVAL ? survivalAvailability(t, CANDIDATE_EAGER)
                                                                   : storyAvailability(t);
        int32_t interest = rateCustomerInterest(type);
        // With FLAG_NO_TOWNSFOLK a townsfolk type keeps its score but stays away, and this path
        // adds no extra rows.
        if (storyFlag(FLAG_NO_TOWNSFOLK) && inRange(t, TOWNSFOLK_TYPE_FIRST, TOWNSFOLK_TYPE_LAST)) {
            addCandidate(rows, t, CANDIDATE_AWAY, interest + weight, 0);
            continue;
        }
        int32_t first = addCandidate(rows, t, availability, interest + weight, 0);
        if (!group || first < 0) continue;
        for (int32_t extra = 1; extra <= 2; extra++) {
            // The extra group rows are always eager and score 10 and 20 less than the first.
            int32_t row = addCandidate(rows, t, CANDIDATE_EAGER, interest + weight - 10 * extra, 1);
            // The extra rows take the first one's points; their own level,
            // which never rises, stays.
            if (row >= 0 && row < CUSTOMER_RELATION_COUNT && first < CUSTOMER_RELATION_COUNT)
                game.customerRelations[row].points = game.customerRelations[first].points;
        }
    }
    return rows;
}

// Step 6: a falling bonus, shuffled over the candidates.
static void jitterScores(int32_t rows) {
    int32_t bonus[DAY_CANDIDATE_COUNT];
    // The bonuses start at 45 to 47 and fall by 5 for each step; from the eleventh on they are
    // negative, for example -5 to -3.
    for (int32_t k = 0; k < DAY_CANDIDATE_COUNT; k++) bonus[k] = 45 + randomInt() % 3 - 5 * k;
    // Only the first `rows` bonuses are shuffled and used.
    shuffleArray(bonus, rows);
    for (int32_t k = 0; k < rows; k++) {
        // Away candidates get no bonus.
        if (gDayPlan.dayCandidates[k].availability != CANDIDATE_AWAY) gDayPlan.dayCandidates[k].score += bonus[k];
    }
}

// daysLeft 0 means due today, and below 0 means overdue.
static bool isDueOrder(const OrderRecord& order) { return order.active && order.daysLeft <= 0; }

// Step 7: the orders due today or overdue come for them alone.
static void planDueOrders(DayLists& lists) {
    for (const OrderRecord& order : runningGameState().orders) {
        if (!isDueOrder(order)) continue;
        int32_t index = order.customerIndex;
        int32_t type = -1;
        if (index >= 0 && index < DAY_CANDIDATE_COUNT) {
            // The ordering candidate is set away, so it cannot also come as an ordinary visitor or
            // be picked as the favourite.
            gDayPlan.dayCandidates[index].availability = CANDIDATE_AWAY;
            type = gDayPlan.dayCandidates[index].customerType;
        }
        int32_t kind = order.daysLeft == 0 ? VISIT_ORDER_DUE : VISIT_ORDER_OVERDUE;
        addPlanRow(type, index, kind, order.requestRow, order.quantity, order.daysLeft);
        // The lineup begins with the due orders' types; a customer index out of range adds type
        // -1.
        addLineup(lists, type);
    }
}

// Step 8: one available candidate drawn at random is today's favourite.
static void pickFavourite() {
    for (int32_t t = 0; t < FAVOURITE_TRIES; t++) {
        // Draws over all rows; when 100 draws find no certain or eager row, there is no favourite
        // that day.
        DayCandidate& c = gDayPlan.dayCandidates[randomInt() % DAY_CANDIDATE_COUNT];
        if (c.availability == CANDIDATE_CERTAIN || c.availability == CANDIDATE_EAGER) {
            c.score += FAVOURITE_BONUS;
            return;
        }
    }
}

static void addVisitor(DayLists& lists, int32_t row) {
    if (lists.visitorCount < DAY_CANDIDATE_COUNT) lists.visitors[lists.visitorCount++] = row;
}

// Step 9 on a trend day: the flooding group's copies, and a few who come
// along with it.
static int32_t trendCopies(const DayCandidate& c) {
    int32_t flood = gCounter.trendCustomerType;
    // The flooding type gets 16 copies. Eager adventurers or visitors come along as 1 copy each
    // with their groups, and the tag-along type has a 1-in-4 chance.
    if (c.customerType == flood) return TREND_FLOOD_COPIES;
    bool eager = c.availability == CANDIDATE_EAGER;
    int32_t t = c.customerType;
    bool withAdventurers = flood == GROUP_WITH_ADVENTURERS_TYPE && eager;
    if (withAdventurers && (t == adventurerType(0) || t == adventurerType(4) || t == adventurerType(2))) return 1;
    bool withVisitor = flood == GROUP_WITH_VISITOR_TYPE && eager;
    if (withVisitor && (t == STORY_VISITOR_FIRST_TYPE || t == adventurerType(3))) return 1;
    if (t == TREND_TAGALONG_TYPE && randomInt() % 4 == 0) return 1;
    return 0;
}

static int32_t fillLineup(DayLists& lists, int32_t visitors) {
    if (!gCounter.trendDay) {
        for (int32_t r = 0; r < DAY_CANDIDATE_COUNT; r++) {
            const DayCandidate& c = gDayPlan.dayCandidates[r];
            // Any candidate with positive availability and a score above 54, or any certain one,
            // walks the floor. Only eager candidates above 74 come to the counter, so certain ones
            // only walk.
            if ((c.availability > 0 && c.score > LINEUP_SCORE) || c.availability == CANDIDATE_CERTAIN) addLineup(lists, c.customerType);
            if (c.availability == CANDIDATE_EAGER && c.score > VISITOR_SCORE) addVisitor(lists, r);
        }
    } else {
        int32_t copies = 0;
        for (int32_t r = 0; r < DAY_CANDIDATE_COUNT; r++) {
            const DayCandidate& c = gDayPlan.dayCandidates[r];
            if (c.customerType < 0) continue;
            // Every copy goes into the lineup and adds the same row to visitors again until
            // DAY_LINEUP_MAX copies are reached. One row can therefore appear many times in
            // visitors.
            for (int32_t n = trendCopies(c); n > 0; n--) {
                addLineup(lists, c.customerType);
                if (copies < DAY_LINEUP_MAX) {
                    addVisitor(lists, r);
                    copies++;
                }
            }
        }
        // On a trend day the counter visits come from the lineup's length, not from the shelf
        // count.
        visitors = countTrendDayVisits(lists.lineupCount);
    }
    shuffleArray(gDayPlan.dayLineup, lists.lineupCount);
    // The end mark goes right after the last shuffled entry.
    gDayPlan.dayLineup[lists.lineupCount] = DAY_LINEUP_END;
    return visitors;
}

static int32_t visitorType(const DayLists& lists, int32_t v) { return gDayPlan.dayCandidates[lists.visitors[v]].customerType; }

static bool hasActiveOrder(int32_t customerIndex) {
    for (const OrderRecord& order : runningGameState().orders) {
        if (order.active && order.customerIndex == customerIndex) return true;
    }
    return false;
}

// Step 11: an advance order or two is placed by the first visitor who has
// none running, as far as free order records allow.
static void planOrderPlacements(DayLists& lists) {
    const GameState& game = runningGameState();
    bool shortDays = game.playMode == PLAY_MODE_SURVIVAL || game.playMode == PLAY_MODE_ENDLESS;
    // Survival and endless orders run for at most 4 days; story orders run for at most the days
    // left before day 35.
    int32_t daysLimit = shortDays ? ORDER_DAYS_SHORT : ORDER_LAST_DAY - game.date;
    // There are no placements on a trend day, nor in story play unless more than one day remains
    // before day 35.
    if (!(shortDays || ORDER_LAST_DAY - game.date > 1) || gCounter.trendDay) return;
    // On an order day orders always come; otherwise they need a coin flip and a merchant level
    // above 5. The draw is used up whatever the level is.
    if (!((randomInt() % 2 == 0 && game.merchantLevel > ORDER_LEVEL) || storyFlag(FLAG_ORDER_DAY))) return;
    // An order day places two orders, other days one.
    int32_t placements = storyFlag(FLAG_ORDER_DAY) ? 2 : 1;
    // A placement needs a free order record to be kept in.
    int32_t freeRecords = 0;
    for (const OrderRecord& order : game.orders) freeRecords += order.active == 0 || isDueOrder(order);   // due ones close below
    if (placements > freeRecords) placements = freeRecords;
    for (int32_t p = 0; p < placements; p++) {
        for (int32_t v = 0; v < lists.visitorCount; v++) {
            int32_t type = visitorType(lists, v);
            int32_t index = lists.visitors[v];
            // Customers who have placed orders are skipped, still counting due ones, which stay
            // active until the end of beginShopDay.
            if (lists.used[v] || type < 0 || type == SELLER_ONLY_TYPE || hasActiveOrder(index)) continue;
            int32_t points = game.customerRelations[index].points;
            int32_t quantity = 2;
            // Points of 150 or more give 2 to 5 items, 100 or more give 2 to 4, 50 or more give 2
            // to 3, and anything less gives 2.
            if (points >= 150) quantity += randomInt() % 4;
            else if (points >= 100) quantity += randomInt() % 3;
            else if (points >= 50) quantity += randomInt() % 2;
            int32_t days = 2 + randomInt() % 2;
            if (days > daysLimit) days = daysLimit;
            int32_t request = pickRequestRow(type, index);
            if (request >= 0 && addPlanRow(type, index, VISIT_ORDER_PLACE, request, quantity, days)) lists.used[v] = true;
            // The first eligible visitor ends the search even if no request row or plan row was
            // found, so that placement is lost. That visitor is not marked used and may be tried
            // again in the next placement.
            break;
        }
    }
}

static int32_t addSeller(DayLists& lists, int32_t v) {
    int32_t type = visitorType(lists, v);
    int32_t index = lists.visitors[v];
    // A visitor with no request row cannot sell; returns 1 only when a sell row was added, so the
    // caller can count it.
    if (pickRequestRow(type, index) < 0 || !addPlanRow(type, index, VISIT_SELL, 0, 0, 0)) return 0;
    lists.used[v] = true;
    return 1;
}

// Step 12: buyers up to the day's count, then the sellers.
static void planBuyersAndSellers(DayLists& lists, int32_t buyersWanted, int32_t sellersWanted) {
    int32_t buyers = 0;
    // Visitors are taken in their shuffled order, and order placers are already marked used, so
    // they never buy.
    for (int32_t v = 0; v < lists.visitorCount && buyers < buyersWanted; v++) {
        int32_t type = visitorType(lists, v);
        if (lists.used[v] || type < 0 || type == SELLER_ONLY_TYPE) continue;
        if (!addPlanRow(type, lists.visitors[v], VISIT_BUY, 0, 0, 0)) break;
        lists.used[v] = true;
        buyers++;
        // With FLAG_ONE_BUYER, at most one buyer comes.
        if (storyFlag(FLAG_ONE_BUYER)) break;
    }
    int32_t sellers = 0;
    for (int32_t v = 0; v < lists.visitorCount; v++) {
        // Every unused seller-only visitor sells, even past sellersWanted; the loop below then
        // adds others only while the count is still short.
        if (!lists.used[v] && visitorType(lists, v) == SELLER_ONLY_TYPE) sellers += addSeller(lists, v);
    }
    for (int32_t v = 0; v < lists.visitorCount && sellers < sellersWanted; v++) {
        if (!lists.used[v] && visitorType(lists, v) >= 0) sellers += addSeller(lists, v);
    }
}

void beginShopDay() {
    GameState& game = runningGameState();
    CounterState& c = gCounter;
    // Must run first: it clears the plan and the counter fields that the steps below fill.
    resetPhase();
    // Counted before the branch, so the random draw is used even on tutorial or scripted days.
    int32_t visitors = countPhaseVisitors(game);
    // A scripted day takes precedence over the tutorial and clears its flag.
    if (storyFlag(FLAG_SCRIPTED_DAY) && storyFlag(FLAG_STORY_TUTORIAL)) game.storyFlags[FLAG_STORY_TUTORIAL] = 0;
    if (storyFlag(FLAG_STORY_TUTORIAL)) {
        c.tutorialMode = 1;
        // The tutorial's three buy rows use indices 0 to 2 and build no lineup.
        for (int32_t r = 0; r < TUTORIAL_VISITS; r++) addPlanRow(TUTORIAL_CUSTOMER_TYPE, r, VISIT_BUY, 0, 0, 0);
    } else if (storyFlag(FLAG_SCRIPTED_DAY)) {
        addPlanRow(SCRIPTED_CUSTOMER_TYPE, 0, VISIT_BUY, 0, 0, 0);
        gDayPlan.dayLineup[0] = SCRIPTED_CUSTOMER_TYPE;
        gDayPlan.dayLineup[1] = DAY_LINEUP_END;
        setCustomerLineup(gDayPlan.dayLineup);
    } else if (gBuySell.enabled) {
        // A table trade becomes a single sell row when tradingMode is 1, and otherwise a single
        // buy row.
        addPlanRow(gBuySell.customerType, 0, gBuySell.tradingMode == 1 ? VISIT_SELL : VISIT_BUY, 0, 0, 0);
    } else {
        planTrendDay();
        int32_t rows = buildCandidates();
        jitterScores(rows);
        DayLists lists{};
        planDueOrders(lists);
        pickFavourite();
        visitors = fillLineup(lists, visitors);
        shuffleArray(lists.visitors, lists.visitorCount);
        int32_t r = randomInt();
        // Sellers are 0 or 1, plus half of the visitors beyond 4. For example, 9 visitors give 2
        // or 3 sellers.
        int32_t sellers = lists.visitorCount > 4 ? r % 2 + (lists.visitorCount - 4) / 2 : r % 2;
        if (!storyFlag(FLAG_SELLERS) || c.trendDay) sellers = 0;
        // Orders are placed before buyers, so their visitors are taken out of the buyer pool.
        planOrderPlacements(lists);
        planBuyersAndSellers(lists, visitors, sellers);
        // Only the filled plan rows, due orders included, are shuffled into the counter's visit
        // order.
        shuffleArray(gDayPlan.visitOrder, gDayPlan.visitPlanCount);
        setCustomerLineup(gDayPlan.dayLineup);
        for (OrderRecord& order : game.orders) {
            // Due records close only now, after the order step has counted them as free.
            if (isDueOrder(order)) order.active = 0;
        }
    }
    // Runs on every path, including the fixed ones.
    startPortraitLoader(0);
}
