// The story visits: the ordered story check between the first visits of a
// phase, the ingredient quest's reward and its multipliers, the reward at
// the counter (state 30), and the two visitors' scene on the morning of
// day 8 from its start to the flag's end.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "adventurers/adventurers.h"
#include "economy_fixture.h"
#include "engine/fades.h"
#include "engine/loaders.h"
#include "engine/story_flags.h"
#include "shop/floor_customers.h"
#include "shop/story_visits.h"

namespace {

// A small food catalog loaded for every test; the ids 3101, 3106 and 3110 are the quest's three
// ingredients, and the number after each name's first '#' is what INGREDIENT_SUM adds up.
const char ITEMS[] =
    ":Food\n"
    "3100 Unknown Food#-1#0#0#0#0#Food###t\n"
    "3101 Charred Lizard+charred lizards#90#0#0#0#0#Food###t\n"
    "3106 Slime Liver+slime livers#120#0#0#0#0#Food###t\n"
    "3110 Bat Wings+bat wings#300#0#0#0#0#Food###t\n";
// The base of every quest reward, 510: the multipliers give 1530 at three times, 1020 at two, 765
// at one and a half and 510 at once, and the counter test pays 1530.
constexpr int32_t INGREDIENT_SUM = 90 + 120 + 300;

// Each test starts from EconomyTest's state with the catalog loaded, no event ready, the event
// number at -1/-1 and a lineup holding only its end mark.
class StoryVisitTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        loadItems(ITEMS);
        resetLoaderState();
        resetFades();
        gEventReady = 0;
        gEventNumber = EventNumber{-1, -1};
        setLineup({});
    }
    // Any event still loading is ended first, so the loader thread is done before its state and
    // the fades are reset.
    void TearDown() override {
        endEvent();
        resetLoaderState();
        resetFades();
        resetFloorCustomersState();
        EconomyTest::TearDown();
    }
    // Writes the types in order and then DAY_LINEUP_END; an empty vector leaves only the end mark,
    // so no type is in the lineup.
    static void setLineup(const std::vector<int32_t>& types) {
        int32_t n = 0;
        for (int32_t t : types) gDayPlan.dayLineup[n++] = t;
        gDayPlan.dayLineup[n] = DAY_LINEUP_END;
    }
    // The event loads and ends at once, as a scene the player skips.
    static void endEvent() {
        // Nothing is ready, so there is nothing to wait for; this makes the call harmless after a
        // check that started no event.
        if (gEventReady == 0) return;
        // Waiting and then polling collects the loader's result before the ready mark is dropped,
        // so the next check sees no scene running.
        waitForLoaderThread();
        pollLoaderThread();
        gEventReady = 0;
    }
    // Sets each listed flag to the same byte, 1 unless given.
    static void setFlags(std::initializer_list<int32_t> flags, uint8_t value = 1) {
        for (int32_t f : flags) game().storyFlags[f] = value;
    }
    // Any nonzero byte counts as set.
    static bool flag(int32_t f) { return game().storyFlags[f] != 0; }
    // Appends plain keys of the item at storageCount, moving the count past each copy.
    static void store(int32_t id, int32_t copies) {
        for (int32_t i = 0; i < copies; i++) {
            game().storage[game().storageCount++] = makeItemKey(id, 0, 0);
        }
    }
};

class QuestTest : public StoryVisitTest {};

}  // namespace

// ---- the story check -----------------------------------------------------------

TEST_F(StoryVisitTest, OnlyTheFirstCheckThatHoldsStartsItsEvent) {
    // Each row sets a lineup, flags and one relation's points, then names the event expected
    // (major/minor) and the flags that must be set or clear afterwards.
    struct Case {
        const char* what;
        std::vector<int32_t> lineup;
        std::vector<int32_t> flags;
        int32_t pointsIndex, points;
        int32_t major, minor;          // -1: no event
        std::vector<int32_t> setAfter, clearAfter;
    };
    // The checks run in a fixed order, not in lineup order: in the first row type 8 comes first,
    // yet type 3's event 3/4 starts and sets 70, and 152 stays clear because type 8's check never
    // runs; in the fourth row type 3 has nothing, so type 8's event 7/4 starts.
    const Case CASES[] = {
        {"type 3 before type 8", {8, 3}, {69, 151}, 0, 0, 3, 4, {70}, {152}},
        {"type 3's second row needs the points", {3}, {69, 70}, 1, 2, -1, -1, {}, {71}},
        {"type 3's second row", {3}, {69, 70}, 1, 3, 3, 5, {71, 5}, {}},
        {"type 8 when type 3 has nothing", {3, 8}, {151}, 0, 0, 7, 4, {152}, {}},
        {"type 5's first row without the points holds the second back", {5}, {118, 320, 322}, 3, 2, -1, -1, {}, {119, 323}},
        {"type 5's second row", {5}, {119, 320, 322}, 3, 0, 17, 42, {323}, {}},
        {"a type not in the lineup", {2}, {151}, 0, 0, -1, -1, {}, {152}},
        {"the giver's later events: the first clear row above its threshold", {19}, {435}, 22, 7, 17, 40, {436}, {437}},
        {"the giver at the threshold is not above it", {19}, {}, 22, 2, -1, -1, {}, {435}},
    };
    // Each row begins from a cleared economy with the catalog loaded again, so flags, points and
    // storage from the row before cannot leak in.
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        clearEconomy();
        loadItems(ITEMS);
        setLineup(c.lineup);
        for (int32_t f : c.flags) setFlags({f});
        game().customerRelations[c.pointsIndex].points = (int16_t)c.points;
        // Resetting the number keeps the last row's event from passing for this one.
        gEventNumber = EventNumber{-1, -1};
        checkStoryVisits();
        // Without an event the number stays -1/-1, so only the ready mark is checked.
        if (c.major < 0) {
            EXPECT_EQ(gEventReady, 0);
        } else {
            EXPECT_EQ(gEventNumber.major, c.major);
            EXPECT_EQ(gEventNumber.minor, c.minor);
        }
        for (int32_t f : c.setAfter) EXPECT_TRUE(flag(f)) << "flag " << f;
        for (int32_t f : c.clearAfter) EXPECT_FALSE(flag(f)) << "flag " << f;
        // Clears the ready mark, which the next row's check needs to start its event.
        endEvent();
    }
}

// While a scene runs the check must leave its flag alone; once the mark is cleared the same state
// starts event 3/4 and sets the flag.
TEST_F(StoryVisitTest, AnEventThatCannotStartChangesNoFlag) {
    setLineup({3});
    setFlags({69});
    gEventReady = 1;   // a scene runs already
    checkStoryVisits();
    EXPECT_FALSE(flag(FLAG_EVENT_3_4_SEEN));
    gEventReady = 0;
    checkStoryVisits();
    EXPECT_TRUE(flag(FLAG_EVENT_3_4_SEEN));
}

// ---- the quest -------------------------------------------------------------------

TEST_F(QuestTest, RewardsThreeTwoOneAndAHalfOrOneTimesBySpeed) {
    struct Case {
        const char* what;
        bool given;
        int32_t daysAgo;
        int32_t minor;
        int32_t price;        // -1: no reward
    };
    // With the date at 20, a quest given one day ago stores 19 and pays 2 × 510 = 1020; three days
    // ago pays 1.5 × 510 = 765; nine pays 510; ingredients ready at the very first visit give
    // event 5/7 and 1530.
    const Case CASES[] = {
        {"ready at the first visit", false, 0, 7, INGREDIENT_SUM * 3},
        {"ready the next day", true, 1, 3, INGREDIENT_SUM * 2},
        {"ready in three days", true, 3, 3, (int32_t)(1.5f * INGREDIENT_SUM)},
        {"ready later", true, 9, 4, INGREDIENT_SUM},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        clearEconomy();
        loadItems(ITEMS);
        setLineup({4});
        // Date 20 keeps 20 - daysAgo within the single byte the given date is stored in.
        game().date = 20;
        if (c.given) {
            setFlags({FLAG_QUEST_GIVEN});
            game().storyFlags[FLAG_QUEST_GIVEN_DATE] = (uint8_t)(20 - c.daysAgo);
        }
        // Four keys are stored; after one copy of each is taken, only the second 3101 remains at
        // storage[0].
        store(3101, 2);
        store(3106, 1);
        store(3110, 1);
        // The check must clear questDay when it starts the reward.
        gCounter.questDay = 1;
        checkStoryVisits();
        EXPECT_EQ(gEventNumber.major, 5);
        EXPECT_EQ(gEventNumber.minor, c.minor);
        EXPECT_EQ(gCounter.state, COUNTER_QUEST_REWARD);
        EXPECT_EQ(gCounter.counterPrice, c.price);
        EXPECT_EQ(gCounter.visitsDone, 1);
        EXPECT_EQ(gCounter.questDay, 0);
        EXPECT_TRUE(flag(FLAG_QUEST_PAID));
        EXPECT_EQ(game().storageCount, 1) << "one copy of each is taken";
        EXPECT_EQ(itemKeyId(game().storage[0]), 3101);
        EXPECT_EQ(game().dayLogCounts[0], 3) << "each logged as sold";
        endEvent();
    }
}

// Date 300 is stored as its low byte, 44.
TEST_F(QuestTest, GivenWithoutTheIngredientsAndAskedAgainWhileMissing) {
    setLineup({4});
    game().date = 300;
    store(3101, 1);
    checkStoryVisits();
    EXPECT_EQ(gEventNumber.minor, 1) << "the quest is given";
    EXPECT_TRUE(flag(FLAG_QUEST_GIVEN));
    EXPECT_EQ(game().storyFlags[FLAG_QUEST_GIVEN_DATE], 300 & 0xFF);
    EXPECT_EQ(gCounter.state, COUNTER_FREE);
    endEvent();
    checkStoryVisits();
    EXPECT_EQ(gEventNumber.minor, 2) << "still missing";
    EXPECT_EQ(gCounter.state, COUNTER_FREE);
    EXPECT_FALSE(flag(FLAG_QUEST_PAID));
    endEvent();
    // Reset so that the follow-up's minor 5 can only come from the next check.
    gEventNumber = EventNumber{-1, -1};
    // The follow-up waits for the payment and the giver's points.
    setFlags({FLAG_QUEST_PAID});
    // Together with the paid flag, three points on relation 2 let the follow-up 5/5 start.
    game().customerRelations[2].points = 3;
    checkStoryVisits();
    EXPECT_EQ(gEventNumber.minor, 5);
    EXPECT_TRUE(flag(FLAG_EVENT_5_5_SEEN));
    EXPECT_TRUE(flag(FLAG_ADVENTURER_2_AVAILABLE));
}

// Storage is empty, so one copy of each ingredient comes off shelf rows 2, 3 and 4, leaving six of
// the nine keys.
TEST_F(QuestTest, TakesOneShelfCopyOfEachIngredientWhenStorageHasNone) {
    setLineup({4});
    for (int32_t x = 0; x < 3; x++) {
        game().shelves[2][x] = makeItemKey(3101, 0, 0);
        game().shelves[3][x] = makeItemKey(3106, 0, 0);
        game().shelves[4][x] = makeItemKey(3110, 0, 0);
    }
    checkStoryVisits();
    ASSERT_EQ(gCounter.state, COUNTER_QUEST_REWARD);
    int32_t left = 0;
    for (auto& row : game().shelves)
        for (int32_t key : row) left += key != ITEM_KEY_NONE;
    EXPECT_EQ(left, 6) << "two of each of the three stay";
    // Taking from the shelves writes nothing to day log 0: its count stays 0 and every entry stays
    // -1.
    EXPECT_EQ(game().dayLogCounts[0], 0) << "taken from the shelves, not sold";
    for (int32_t i = 0; i < DAY_LOG_ENTRIES; i++) EXPECT_EQ(game().dayLogs[0][i], -1) << "sold log entry " << i;
}

TEST_F(QuestTest, TheDaysSinceTheQuestAreCountedModulo256) {
    struct Case {
        int32_t date;
        int32_t given;   // the stored low byte
        int32_t want;
    };
    // Only the low byte of the quest date is kept, so the difference wraps: date 257 has low byte
    // 1 and 1 - 254 wraps to 3 days; date 260 gives 4 - 255, that is 5 days.
    const Case CASES[] = {{300, 300 & 0xFF, 2}, {257, 254, 3}, {260, 255, 4}, {1, 0, 2}};
    for (const Case& c : CASES) {
        clearEconomy();
        loadItems(ITEMS);
        store(3101, 1);
        store(3106, 1);
        store(3110, 1);
        game().date = c.date;
        game().storyFlags[FLAG_QUEST_GIVEN_DATE] = (uint8_t)c.given;
        EXPECT_EQ(checkQuestIngredients(), c.want) << c.date;
    }
}

// With the letterbox at 30, two updates bring it to COUNTER_SLIDE_IN without paying; the third
// pays 1530 and fills the texts and the shopkeeper's panel.
TEST_F(QuestTest, TheCounterPaysTheRewardOnceTheLetterboxIsIn) {
    gCounter.state = COUNTER_QUEST_REWARD;
    gCounter.counterPrice = 1530;
    gCounter.letterbox = 30;
    game().money = 100;
    updateQuestReward();
    updateQuestReward();
    EXPECT_EQ(gCounter.letterbox, COUNTER_SLIDE_IN);
    EXPECT_EQ(game().money, 100);
    updateQuestReward();
    EXPECT_EQ(game().money, 1630);
    EXPECT_STREQ(gCounter.itemText, "Charred Lizard, Bat Wings<BR>Slime Liver");
    EXPECT_STREQ(gCounter.priceText, "1530 gold");
    EXPECT_EQ(gCounter.panelWanted[SLOT_SHOPKEEPER], 1);
    // Further updates must not pay again.
    for (int32_t i = 0; i < 5; i++) updateQuestReward();
    EXPECT_EQ(game().money, 1630) << "paid once";
    // Confirming closes the counter only after the speech is done; releasing the key afterwards
    // leaves it free with the panel no longer wanted.
    gCounter.speechDone = 1;
    press(COUNTER_CONFIRM);
    updateQuestReward();
    press(0);
    EXPECT_EQ(gCounter.state, COUNTER_FREE);
    EXPECT_EQ(gCounter.panelWanted[SLOT_SHOPKEEPER], 0);
}

// ---- the visit of day 8 ------------------------------------------------------------

TEST_F(StoryVisitTest, TheVisitPlaysBothEventsAndAlwaysClearsItsFlag) {
    struct Case {
        const char* what;
        bool fadeOverridden;   // someone starts a fade-in over the visit's fade-out
    };
    // The visit must end and clear its flags both as written and when another fade-in replaces its
    // fade-out at step 3.
    for (Case c : {Case{"as written", false}, Case{"a fade started over it", true}}) {
        SCOPED_TRACE(c.what);
        resetFloorCustomersState();
        resetFades();
        game().date = 8;
        gFieldTicks = 0;
        // Far from the door the visitor never meets her, so the first event starts at the latest
        // tick, STORY_VISIT_CLOCK_BASE.
        gParty.positions[0] = Vector3{-30.0f, 0.0f, 30.0f};   // far from the door
        startStoryVisit();
        setFlags({FLAG_STORY_VISIT});
        std::vector<std::pair<int32_t, int32_t>> events;
        int32_t startedAt = -1, endedAt = -1;
        // Bounded at 2000 ticks; the loop stops on the tick the visit clears its flag.
        for (int32_t t = 0; t < 2000 && flag(FLAG_STORY_VISIT); t++) {
            gFieldTicks++;
            stepStoryVisit();
            animateStoryVisitors();
            stepTransition();
            if (c.fadeOverridden && gFloorCustomers.storyVisitStep == 3) startFadeIn(0, 5);
            if (gEventReady) {
                events.push_back({gEventNumber.major, gEventNumber.minor});
                if (startedAt < 0) startedAt = gFieldTicks;
                // Each event ends at once, like a skipped scene, so the visit can go on to its
                // second event.
                endEvent();
            }
            if (!flag(FLAG_STORY_VISIT)) endedAt = t;
        }
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0], std::make_pair(10, 1));
        EXPECT_EQ(events[1], std::make_pair(10, 2));
        EXPECT_EQ(startedAt, STORY_VISIT_CLOCK_BASE) << "the visitor never came near: the latest time";
        EXPECT_FALSE(flag(FLAG_STORY_VISIT));
        EXPECT_FALSE(flag(FLAG_STORY_VISIT_HOLD));
        EXPECT_GT(endedAt, 0);
        // Both cases end after 192 ticks.
        EXPECT_EQ(gFieldTicks, 192);
    }
}

TEST_F(StoryVisitTest, TheVisitorWalksInAndTheEventComesWhenItMeetsTheHeroine) {
    resetFloorCustomersState();
    gFieldTicks = 0;
    startStoryVisit();
    setFlags({FLAG_STORY_VISIT});
    // She waits right where the visitor comes in.
    const CustomerSlot& v = gFloorCustomers.visitor;
    // One unit beside the visitor's starting slot, so they meet on the first step.
    gParty.positions[0] = Vector3{v.x + 1.0f, 0.0f, v.z};
    int32_t started = -1;
    for (int32_t t = 0; t < 400 && started < 0; t++) {
        gFieldTicks++;
        stepStoryVisit();
        if (gEventReady) started = gFieldTicks;
    }
    // Meeting at once stores 3 as storyVisitBase and sets the hold flag, and the event is ready at
    // tick 3.
    EXPECT_EQ(started, 3) << "met at once: the event follows two ticks later";
    EXPECT_EQ(gFloorCustomers.storyVisitBase, 3);
    EXPECT_TRUE(flag(FLAG_STORY_VISIT_HOLD));
}
