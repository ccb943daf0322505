// The shipped sample tables as a campaign a player can play through: every
// customer type the story and the quest call on is in the table with its
// pictures, voices and lines; goods bought at the market and sold at the
// counter give the margins sampledata/README.md counts on, for a player who
// haggles and not for one who takes the first offer; and the story
// customers, planned by the day's planner from the real table, start the
// visits whose flags open the dungeons in turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "economy_fixture.h"
#include "engine/archive.h"
#include "engine/loaders.h"
#include "engine/story_flags.h"
#include "shop/market.h"
#include "shop/negotiation.h"
#include "shop/story_visits.h"
#include "shop/tutorial_scripts.h"
#include "story/story.h"
#include "tests/harness/haggle_rule.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t STORY_TYPES[] = {2, 3, 4, 5, 6, 7, 8, 9, 19};
constexpr int32_t LINE_KINDS_SPOKEN = 20;
constexpr int32_t LINE_KIND_UNUSED = 11;
constexpr int32_t SEEDS = 24;
constexpr int32_t FURNISHINGS_FIRST = 5000;   // floors, walls, vending machines, counters, rugs
constexpr int32_t WEEK_OF_POINTS = 30;
constexpr int32_t LESSON_GOOD_ID = 2;   // the broad sword every counter lesson shows
constexpr int32_t PRACTICE_BUYER_TYPE = 1;

// The real tables of the game folder, read from its packed archive.
class CampaignTables : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        ASSERT_EQ(chdir(TOLLI_GAME_DATA_DIR), 0);
        ASSERT_TRUE(openArchive());
        loadItemTable();
        loadCustomerTypes();
        loadCustomerSubFiles();
        ASSERT_EQ(gHeadlessMessageBoxes.total, 0);
        memcpy(sRulesBefore, gPlaceEventRules, sizeof sRulesBefore);
    }
    void TearDown() override {
        // The road's cases read the packed place rules; later suites (the
        // market's leave) must not meet them.
        memcpy(gPlaceEventRules, sRulesBefore, sizeof sRulesBefore);
        closeLoaderThread();
        resetLoaderState();
        gArchiveIndex = ArchiveTable{};
        gBmpData = ArchiveTable{};
        gFormData.clear();
        for (CustomerType& t : gCustomerTypes) t = CustomerType{};
        EconomyTest::TearDown();
    }

    static bool likes(const CustomerType& t, const ItemDefinition& d) {
        if ((d.categoryFlags & t.likedFlags) != 0) return true;
        for (int32_t i = 0; i < t.likedCount; i++)
            if (t.likedCategories[i] == d.category) return true;
        return false;
    }

    // Every early good (market ranks 1 and 2) to every customer type who
    // likes it and can pay for it before any trust, over a fixed set of
    // seeds: visit(type, definition) after the seed is set.
    template <typename Visit>
    static void forEveryEarlySale(Visit visit) {
        for (int32_t r = 0; r < gItemDefinitionCount; r++) {
            const ItemDefinition& d = gItemDefinitions[r];
            if (d.price <= 0 || d.marketRank < 1 || d.marketRank > 2) continue;
            for (int32_t t = 2; t < CUSTOMER_TYPE_COUNT; t++) {
                const CustomerType& type = gCustomerTypes[t];
                if (!type.present || !likes(type, d) || type.budgetMin <= d.price) continue;
                for (uint32_t seed = 1; seed <= SEEDS; seed++) {
                    seedRandom(seed);
                    visit(t, d, seed);
                }
            }
        }
    }

    WorkingDirectory home;
    static inline PlaceEventRule sRulesBefore[PLACE_EVENT_TABLE_COUNT][PLACE_EVENT_ROW_MAX];
};

using SampleDataCustomers = CampaignTables;
using EconomyMargins = CampaignTables;
using StoryRoad = CampaignTables;

// A buyer with no relationship yet at the counter with a good of this
// worth, his first offer made.
void startBuyerVisit(int32_t type, int32_t id, int32_t base) {
    gCounter = CounterState{};
    gCounter.customerType = type;
    gCounter.customerIndex = 0;
    gCounter.itemKey = itemKey(id);
    gCounter.unitPrice = gCounter.basePrice = gCounter.counterPrice = base;
    gCounter.round = 0;
    updateBuyerOffer();
}

// One counter visit of a buyer with no relationship yet (it gives up after
// its attitude's rounds). The haggler asks 1.8 times the worth, under any
// limit (at least twice the worth), and takes the offer on the table in the
// last round; the passive player takes the first offer. The sale price, or
// 0 when the buyer gave up.
int32_t sellAtCounter(int32_t type, int32_t id, int32_t base, bool haggle) {
    startBuyerVisit(type, id, base);
    int32_t attitude = getCustomerAttitude();
    int32_t ask = static_cast<int32_t>(1.8 * base);
    for (;;) {
        bool last = !haggle || gCounter.round >= attitude;
        int32_t price = last ? gCounter.offer : ask;
        gCounter.counterPrice = price;
        CounterAnswer a = answerCounterPrice(false, price, gCounter.offer, gCounter.limit);
        if (a == ANSWER_DEAL) return price;
        if (a == ANSWER_WALK_OUT || gCounter.round >= attitude) return 0;
        updateBuyerOffer();
    }
}

// The first counter lesson's rule, played with what the player sees: ask
// half again the worth, then a quarter over the offer the buyer's
// counter-offer line names (his offer before his next round). The sale
// price, or 0 when the buyer walked out or gave up.
int32_t sellByTheLessonsRule(int32_t type, int32_t id, int32_t base) {
    startBuyerVisit(type, id, base);
    int32_t ask = static_cast<int32_t>(LESSON_FIRST_ASK * (float)base);
    gCounter.counterPrice = ask;
    CounterAnswer a = answerCounterPrice(false, ask, gCounter.offer, gCounter.limit);
    if (a != ANSWER_COUNTER_OFFER) return a == ANSWER_DEAL ? ask : 0;
    const int32_t named = gCounter.offer;
    updateBuyerOffer();
    ask = static_cast<int32_t>(LESSON_OVER_THE_NAMED_OFFER * (float)named);
    gCounter.counterPrice = ask;
    return answerCounterPrice(false, ask, gCounter.offer, gCounter.limit) == ANSWER_DEAL ? ask : 0;
}

// Lower case, <BR> taken for a space: the words a lesson's window shows.
std::string shownWords(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (strncmp(p, "<BR>", 4) == 0) {
            out += ' ';
            p += 3;
        } else {
            out += (char)tolower((unsigned char)*p);
        }
    }
    return out;
}

}  // namespace

// Every gold figure a counter lesson's lines quote is the price the item
// table gives a good the lesson names (by its name, or the sword every
// lesson shows), so the lesson teaches the prices the counter then judges.
TEST_F(EconomyMargins, EveryGoldFigureALessonQuotesIsInTheItemTable) {
    loadTutorialScripts();
    int32_t quoted = 0;
    for (int32_t lesson = 0; lesson < TUTORIAL_LESSON_COUNT; lesson++) {
        std::string words;
        for (const TutorialStep& step : gTutorialScripts[lesson]) {
            if (step.command == TUTORIAL_END) break;
            if (step.command == TUTORIAL_SHOPKEEPER_SAYS || step.command == TUTORIAL_CUSTOMER_SAYS)
                words += shownWords(step.text) + ' ';
        }
        for (size_t at = words.find(" gold"); at != std::string::npos; at = words.find(" gold", at + 1)) {
            size_t from = at;
            while (from > 0 && (isdigit((unsigned char)words[from - 1]) || words[from - 1] == ',')) --from;
            std::string digits;
            for (size_t i = from; i < at; i++)
                if (words[i] != ',') digits += words[i];
            if (digits.empty()) continue;
            const int32_t figure = std::stoi(digits);
            ++quoted;
            bool found = false;
            for (int32_t r = 0; r < gItemDefinitionCount && !found; r++) {
                const ItemDefinition& d = gItemDefinitions[r];
                const bool named = d.id == LESSON_GOOD_ID || (d.name[0] && words.find(shownWords(d.name)) != std::string::npos);
                found = named && d.price == figure;
            }
            EXPECT_TRUE(found) << "lesson " << lesson + 1 << " quotes " << figure << " gold";
        }
    }
    EXPECT_GT(quoted, 0) << "the lessons quote the sword's worth";
}

// The adventurers (types 2 to 9), who come when the story calls them and
// start its visits, and the quest's regular (type 19): each is in the table
// with a portrait in the picture pack, a voice beside the program, a name
// plate of its own and every line the counter can ask of a customer.
TEST_F(SampleDataCustomers, EveryTypeTheStoryAndTheQuestCallOnHasItsFiles) {
    const fs::path game = TOLLI_GAME_DATA_DIR;
    int32_t plates[64] = {};
    for (int32_t t : STORY_TYPES) {
        SCOPED_TRACE("customer type " + std::to_string(t));
        const CustomerType& type = gCustomerTypes[t];
        ASSERT_EQ(type.present, 1);
        EXPECT_NE(type.name[0], 0);
        ASSERT_GE(type.pictureCount, 1);
        EXPECT_GT(getArchiveEntrySize(("bmp/" + std::string(type.pictureFiles[0])).c_str()), 0) << type.pictureFiles[0];
        ASSERT_GE(type.voiceCount, 1);
        for (int32_t v = 0; v < type.voiceCount; v++)
            EXPECT_TRUE(fs::is_regular_file(game / type.voiceFiles[v])) << type.voiceFiles[v];
        for (int32_t k = 0; k < LINE_KINDS_SPOKEN; k++) {
            if (k != LINE_KIND_UNUSED) {
                EXPECT_GT(type.lineVariantCount[k], 0) << "line kind " << k;
            }
        }
        ASSERT_GE(type.nameNumber, 14);
        ASSERT_LT(type.nameNumber, 64);
        EXPECT_EQ(plates[type.nameNumber]++, 0) << "a name plate shared";
        EXPECT_GT(type.budgetMin, 0);
        EXPECT_GT(type.likedCount, 0);
        EXPECT_GT(type.activeTimes, 0);
    }
}

// Better goods cost more: the market's wares by rank. Every good the market
// offers at rank 1 is wanted and affordable to a customer before any
// relationship has grown its budget, and every good of rank 2 (offered from
// merchant level 3) once a customer has the points of a week's deals.
TEST_F(EconomyMargins, BetterGoodsCostMoreAndEveryEarlyGoodHasABuyer) {
    double sum[6] = {}, count[6] = {};
    for (int32_t r = 0; r < gItemDefinitionCount; r++) {
        const ItemDefinition& d = gItemDefinitions[r];
        if (d.price <= 0 || d.marketRank < 1 || d.marketRank > 5) continue;
        sum[d.marketRank] += d.price;
        count[d.marketRank] += 1;
        // Materials go to fusion and orders, furnishings to the shop itself.
        if (d.marketRank > 2 || (d.id >= 3000 && d.id < 3200) || d.id >= FURNISHINGS_FIRST) continue;
        bool bought = false;
        for (int32_t t = 2; t < CUSTOMER_TYPE_COUNT && !bought; t++) {
            const CustomerType& type = gCustomerTypes[t];
            int32_t tenths = d.marketRank == 1 ? 0 : WEEK_OF_POINTS / 10;
            int32_t budget = type.budgetMin + (type.budgetMax - type.budgetMin) * tenths / 10;
            bought = type.present && likes(type, d) && budget > d.price;
        }
        EXPECT_TRUE(bought) << d.id << " " << d.name << " at " << d.price << " has no buyer";
    }
    for (int32_t rank = 1; rank <= 5; rank++) {
        ASSERT_GT(count[rank], 0) << rank;
        if (rank > 1) {
            EXPECT_GT(sum[rank] / count[rank], sum[rank - 1] / count[rank - 1]) << "rank " << rank;
        }
    }
}

// Weeks 3 and 4 are played at merchant levels 5 to 9, where rank 2 is the
// dearest the market offers, by customers whom some ten deals have brought
// to ten points of trust: every rank-2 good then has two such buyers who
// like it and can pay for it, so the shop's stock can grow with its purse.
TEST_F(EconomyMargins, TenPointsOfTrustLetTwoBuyersPayForEveryGoodOfRankTwo) {
    constexpr int32_t TEN_POINTS_TENTHS = 1;
    int32_t checked = 0;
    for (int32_t r = 0; r < gItemDefinitionCount; r++) {
        const ItemDefinition& d = gItemDefinitions[r];
        if (d.price <= 0 || d.marketRank != 2 || (d.id >= 3000 && d.id < 3200) || d.id >= FURNISHINGS_FIRST) continue;
        int32_t buyers = 0;
        for (int32_t t = 2; t < CUSTOMER_TYPE_COUNT; t++) {
            const CustomerType& type = gCustomerTypes[t];
            const int32_t budget = type.budgetMin + (type.budgetMax - type.budgetMin) * TEN_POINTS_TENTHS / 10;
            buyers += type.present && likes(type, d) && budget > d.price;
        }
        EXPECT_GE(buyers, 2) << d.id << " " << d.name << " at " << d.price;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

// A shelf of every early good, bought at the market and sold to each
// customer who would take it: the haggler sells at about a third over the
// worth, nearly twice the market's price; the passive player's first offers
// bring a third over what the goods cost, which does not carry the debts.
TEST_F(EconomyMargins, AHagglerEarnsNearlyTwiceTheCostAndTheFirstOfferAThird) {
    double bought = 0.0, haggled = 0.0, passive = 0.0;
    int32_t sales = 0, refusals = 0;
    forEveryEarlySale([&](int32_t t, const ItemDefinition& d, uint32_t seed) {
        int32_t h = sellAtCounter(t, d.id, d.price, true);
        seedRandom(seed);
        int32_t p = sellAtCounter(t, d.id, d.price, false);
        ASSERT_GT(p, 0);
        if (h == 0) {
            refusals++;
            return;
        }
        bought += marketBuyPrice(itemKey(d.id));
        haggled += h;
        passive += p;
        sales++;
    });
    ASSERT_GT(sales, 500);
    std::printf("[ model    ] %d sales: market %.0f, haggled %.0f (%.2f of cost), first offers %.0f (%.2f)\n", sales,
                bought, haggled, haggled / bought, passive, passive / bought);
    EXPECT_EQ(refusals, 0);
    EXPECT_GT(haggled / bought, 1.8);
    EXPECT_LT(passive / bought, 1.4);
}

// The rule the first counter lesson ends with ("ask half again its worth,
// then a quarter over what they offer") sells every early good to every
// new buyer who would take it, in the round before he gives up, for over
// half again what the market asked: a newcomer who follows it earns.
TEST_F(EconomyMargins, TheLessonsHaggleRuleSellsEveryEarlyGoodHalfAgainOverItsCost) {
    double bought = 0.0, sold = 0.0;
    int32_t sales = 0;
    forEveryEarlySale([&](int32_t t, const ItemDefinition& d, uint32_t seed) {
        const int32_t price = sellByTheLessonsRule(t, d.id, d.price);
        EXPECT_GT(price, 0) << gCustomerTypes[t].name << " refused " << d.name << " (seed " << seed << ")";
        bought += marketBuyPrice(itemKey(d.id));
        sold += price;
        sales++;
    });
    ASSERT_GT(sales, 500);
    std::printf("[ lesson   ] %d sales: market %.0f, sold %.0f (%.2f of cost)\n", sales, bought, sold, sold / bought);
    EXPECT_GT(sold / bought, 1.6);
    // The lessons' own buyer, who comes back to practise on the first days,
    // takes the rule's price for the lessons' sword too.
    const int32_t row = findItemDef(LESSON_GOOD_ID);
    ASSERT_GE(row, 0);
    for (uint32_t seed = 1; seed <= SEEDS; seed++) {
        seedRandom(seed);
        EXPECT_GT(sellByTheLessonsRule(PRACTICE_BUYER_TYPE, LESSON_GOOD_ID, gItemDefinitions[row].price), 0) << seed;
    }
}

// A shop of the smallest size with a shelf of early goods, one of each
// kind the market sells first, plans about four buyers a phase from the
// regular customers and the first adventurer, in every phase of the day:
// the visitor count the README's weekly model counts on.
TEST_F(EconomyMargins, AStockedShopPlansFourBuyersAPhase) {
    int32_t placed = 0;
    for (int32_t r = 0; r < gItemDefinitionCount && placed < 2 * SHELF_CELLS; r++) {
        const ItemDefinition& d = gItemDefinitions[r];
        if (d.price <= 0 || d.marketRank != 1 || d.id >= FURNISHINGS_FIRST) continue;
        game().shelves[1 + placed / SHELF_CELLS][placed % SHELF_CELLS] = itemKey(d.id);
        placed++;
    }
    ASSERT_EQ(placed, 2 * SHELF_CELLS);
    gShopAtmosphere = ShopAtmosphere{};
    game().date = 3;
    game().storyFlags[FLAG_FIRST_FLOOR_SEEN] = 1;
    for (int32_t phase = 0; phase < 4; phase++) {
        int32_t buyers = 0;
        for (uint32_t seed = 1; seed <= SEEDS; seed++) {
            game().dayPhase = phase;
            seedRandom(seed);
            beginShopDay();
            closeLoaderThread();
            resetLoaderState();
            for (int32_t v = 0; v < gDayPlan.visitPlanCount; v++) buyers += gDayPlan.visitPlan[v].kind == VISIT_BUY;
        }
        double mean = static_cast<double>(buyers) / SEEDS;
        std::printf("[ model    ] phase %d: %.2f buyers\n", phase, mean);
        EXPECT_GE(mean, 3.5) << "phase " << phase;
    }
}

// The road in the shop: the first dungeon's boss beaten brings the thief;
// his visits make him an adventurer, the tavern's rule calls him back and
// his return opens the third dungeon; once the garden's boss is beaten the
// plaza's rule calls the assassin in, and his and the swordsman's visits open
// the fourth. Each visit is planned from the real table (the story customer
// is in the lineup because the story calls him) and starts a scene the
// archive holds; each town place's flag is raised by its packed rule, taken
// as the place's scene takes it. The boss floors' flags stand for the
// floors here (StoryRoad in tests/dungeon walks them).
TEST_F(StoryRoad, TheStoryCustomersVisitsOpenTheDungeonsInTurn) {
    struct Step {
        const char* what;
        int32_t bossFlag;    // a boss floor's flag the step follows, or -1
        int32_t place;       // the town place whose rule is taken first, or -1
        int32_t placePhase;
        int32_t pointsIndex;
        int32_t major, minor;
        int32_t flagAfter;
    };
    const Step ROAD[] = {
        {"the thief comes once the first dungeon's boss is beaten", FLAG_DUNGEON_1_BOSS_BEATEN, -1, 0, -1, 3, 4,
         FLAG_EVENT_3_4_SEEN},
        {"he joins the adventurers' guild", -1, -1, 0, 1, 3, 5, FLAG_ADVENTURER_1_AVAILABLE},
        {"the tavern hears he will come by; he returns and the third dungeon opens", -1, TOWN_PLACE_TAVERN, 2, -1, 3,
         7, FLAG_THIRD_DUNGEON_OPEN},
        {"the garden's boss beaten, the plaza sends the assassin", FLAG_GARDEN_BOSS_BEATEN, TOWN_PLACE_PLAZA, 1, -1, 7,
         4, FLAG_EVENT_7_4_SEEN},
        {"the swordsman follows and the fourth dungeon opens", -1, -1, 0, -1, 7, 5, FLAG_FOURTH_DUNGEON_OPEN},
    };
    loadPlaceEventRules();
    // Shelves the thief likes, so he comes eagerly when the story lets him.
    int32_t dagger = -1;
    for (int32_t r = 0; r < gItemDefinitionCount && dagger < 0; r++)
        if (gItemDefinitions[r].price > 0 && likes(gCustomerTypes[3], gItemDefinitions[r])) dagger = gItemDefinitions[r].id;
    ASSERT_GT(dagger, 0);
    for (int32_t i = 0; i < 20; i++) game().shelves[1][i] = itemKey(dagger);
    gShopAtmosphere = ShopAtmosphere{};
    game().date = 12;
    for (const Step& s : ROAD) {
        SCOPED_TRACE(s.what);
        if (s.bossFlag >= 0) game().storyFlags[s.bossFlag] = 1;
        if (s.place >= 0) {
            game().dayPhase = s.placePhase;
            clearPlaceEventFlags();
            int32_t major = 0, minor = 0;
            ASSERT_EQ(findPlaceEvent(s.place, &major, &minor, 1), 1) << "no rule waits at place " << s.place;
            char script[64];
            std::snprintf(script, sizeof script, "iv/iv%d_%d.ivt", major, minor);
            EXPECT_GT(getArchiveEntrySize(script), 0) << script;
        }
        game().dayPhase = 2;
        if (s.pointsIndex >= 0) game().customerRelations[s.pointsIndex].points = 3;
        bool started = false;
        for (uint32_t seed = 1; seed <= 40 && !started; seed++) {
            seedRandom(seed);
            beginShopDay();
            closeLoaderThread();
            resetLoaderState();
            gEventReady = 0;
            gEventNumber = EventNumber{-1, -1};
            checkStoryVisits();
            started = gEventNumber.major == s.major && gEventNumber.minor == s.minor;
            waitForLoaderThread();
            pollLoaderThread();
            gEventReady = 0;
        }
        ASSERT_TRUE(started) << "no day planned the visit " << s.major << "_" << s.minor;
        EXPECT_EQ(game().storyFlags[s.flagAfter], 1) << "flag " << s.flagAfter;
        char script[64];
        std::snprintf(script, sizeof script, "iv/iv%d_%d.ivt", s.major, s.minor);
        EXPECT_GT(getArchiveEntrySize(script), 0) << script;
    }
}

// Every flag the story's road waits on, from the first dungeon's boss to the
// last dungeon's opening, is raised by the game's code or by a rule of the
// packed "data/event.txt". The rules: each at a place and in a phase where
// the place is open, on days the story has, waiting only on flags the road
// raised before it, and playing a scene the archive holds.
TEST_F(StoryRoad, EveryFlagTheRoadWaitsOnIsRaisedByTheGameOrAPackedRule) {
    constexpr int32_t CODE = -1;
    struct RoadFlag {
        int32_t flag;
        int32_t place;   // the town place whose rule raises it, or CODE
    };
    // In the road's order; the code raises those it names CODE (a boss
    // floor's script, a visit's check, the planner, the shop's story
    // triggers, the guild's scenes, the creature's meetings).
    const RoadFlag ROAD[] = {
        {FLAG_DUNGEON_1_BOSS_BEATEN, CODE},   {FLAG_EVENT_3_4_SEEN, CODE},
        {FLAG_EVENT_3_5_SEEN, CODE},          {FLAG_ADVENTURER_1_AVAILABLE, CODE},
        {FLAG_EVENT_3_7_DUE, TOWN_PLACE_TAVERN}, {FLAG_THIRD_DUNGEON_OPEN, CODE},
        {FLAG_CREATURE_MEETING_FIRST + 3, CODE}, {FLAG_EVENT_8_5_SEEN, CODE},
        {FLAG_ADVENTURER_5_AVAILABLE, CODE},  {FLAG_GARDEN_BOSS_BEATEN, CODE},
        {FLAG_SHOP_AFTER_RUN, CODE},          {FLAG_SHOP_AFTER_RUN_DONE, CODE},
        {FLAG_MORNING_EVENT_DUE, CODE},       {FLAG_ADVENTURER_3_AVAILABLE, CODE},
        {FLAG_EVENT_7_4_DUE, TOWN_PLACE_PLAZA}, {FLAG_EVENT_7_4_SEEN, CODE},
        {FLAG_FOURTH_DUNGEON_OPEN, CODE},     {FLAG_TOWER_STORY_FLOOR, CODE},
        {FLAG_TOWER_FIRST_BLOCK, CODE},       {FLAG_TOWER_FIRST_DUEL_WON, CODE},
        {FLAG_EVENT_7_9_DUE, CODE},           {FLAG_EVENT_7_9_SEEN, CODE},
        {FLAG_ADVENTURER_6_AVAILABLE, CODE},  {FLAG_GUILD_SEQUENCE, TOWN_PLACE_MARKET},
        {FLAG_GUILD_SEQUENCE_END, CODE},      {FLAG_EVENT_6_5_DUE, CODE},
        {FLAG_EVENT_6_5_SEEN, CODE},          {FLAG_ADVENTURER_4_AVAILABLE, CODE},
        {FLAG_QUEST_CUSTOMER_DUE, CODE},      {FLAG_QUEST_PAID, CODE},
        {FLAG_ADVENTURER_2_AVAILABLE, CODE},  {FLAG_FIFTH_DUNGEON_OPEN, CODE},
    };
    // The phases in which each place is open on the town map: the market by
    // day and evening, the plaza always, the tavern from the evening.
    struct Open {
        int32_t place, table, first, last;
    };
    const Open PLACES[] = {{TOWN_PLACE_MARKET, PLACE_TABLE_MARKET, 0, 2},
                           {TOWN_PLACE_PLAZA, PLACE_TABLE_PLAZA, 0, 3},
                           {TOWN_PLACE_TAVERN, PLACE_TABLE_TAVERN, 2, 3}};
    constexpr int32_t STORY_DAYS = 36;
    loadPlaceEventRules();
    bool raised[1024] = {};
    for (const RoadFlag& f : ROAD) {
        SCOPED_TRACE("flag " + std::to_string(f.flag));
        if (f.place != CODE) {
            const Open* open = nullptr;
            for (const Open& o : PLACES)
                if (o.place == f.place) open = &o;
            ASSERT_NE(open, nullptr);
            const PlaceEventRule* rule = nullptr;
            for (const PlaceEventRule& r : gPlaceEventRules[open->table]) {
                if (r.major < 0) break;
                if (r.ownFlag == f.flag) rule = &r;
            }
            ASSERT_NE(rule, nullptr) << "no rule of place " << f.place << " raises it";
            char script[64];
            std::snprintf(script, sizeof script, "iv/iv%d_%d.ivt", rule->major, rule->minor);
            EXPECT_GT(getArchiveEntrySize(script), 0) << script;
            EXPECT_TRUE(rule->phaseMin <= open->last && rule->phaseMax >= open->first) << "the place is shut then";
            EXPECT_EQ(rule->minLoop, 0);
            EXPECT_EQ(rule->minMoney, 0);
            EXPECT_TRUE(rule->windows[0].start >= 1 && rule->windows[0].start <= STORY_DAYS) << "no day of the story";
            for (int32_t need : rule->requiredFlags) {
                if (need >= 0) {
                    EXPECT_TRUE(raised[need]) << "it waits on flag " << need << ", not raised before it";
                }
            }
        }
        raised[f.flag] = true;
    }
}
