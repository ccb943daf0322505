// Advance orders: a placement kept in a free record (and refused when none
// is free), the count-down to the day the order is due and its planning,
// the complaint of a missed one, and the pickup's slots filled from the
// shelves and storage and given back. The counter's handlers are driven
// with pressed buttons, standing in for the drawing where a page shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "economy_fixture.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/story_flags.h"
#include "shop/item_list.h"
#include "shop/negotiation.h"
#include "shop/orders.h"
#include "shop/storage.h"

namespace {

// Three Food rows whose second number is the base price the pickup adds up: bread 10 and tart 90
// give 100 for one of each. The first row, with -1 there, is the category's placeholder.
const char ITEMS[] =
    ":Food\n"
    "4000 Unknown Food#-1#0#0#0#0#Food###t\n"
    "4001 Bread+bread#10#20#0#0#0#Food Plan###t\n"
    "4002 Royal Tart+royal tarts#90#30#0#0#0#Food Swtt Sobr###t\n";

// Item ids of the bread and tart rows. itemKey turns an id into the key that shelves, storage and
// order slots hold.
constexpr int32_t BREAD = 4001;
constexpr int32_t TART = 4002;
// Both customer types like FOOD, and request row ROW asks for it. VISITOR is the type standing at
// the counter, which shows as "of 21" in its spoken lines.
constexpr int32_t FOOD = 40;
constexpr int32_t VISITOR = 21;
// The request row every order here uses. SetUp raises gOrderRequestCount to ROW + 1 so the row
// lies inside the table.
constexpr int32_t ROW = 3;

class OrdersTest : public EconomyTest {
protected:
    // Types 0 and VISITOR become present, active at every time of day and liking FOOD. Each has
    // one line per kind reading "Line <kind> of <type>.", so a test can tell from the spoken text
    // which kind was said and by whom; type 0's lines are the shopkeeper's. The fixed budget of
    // 1000 sets the bound in the over-budget test.
    void SetUp() override {
        EconomyTest::SetUp();
        loadItems(ITEMS);
        for (int32_t type : {0, VISITOR}) {
            CustomerType& t = gCustomerTypes[type];
            t.present = 1;
            t.activeTimes = ACTIVE_MORNING | ACTIVE_NOON | ACTIVE_EVENING | ACTIVE_NIGHT;
            t.likedCount = 1;
            t.likedCategories[0] = FOOD;
            for (int32_t kind = 0; kind < CUSTOMER_LINE_KINDS; kind++) {
                t.lineVariantCount[kind] = 1;
                snprintf(t.lineTexts[kind][0], CUSTOMER_LINE_SIZE, "Line %d of %d.", kind, type);
                t.lineVoices[kind][0] = CUSTOMER_NO_VOICE;
            }
            t.budgetMin = t.budgetMax = 1000;
        }
        gOrderRequestCount = ROW + 1;
        gRequestRows[ROW].category = FOOD;
        snprintf(gRequestRows[ROW].orderName, REQUEST_NAME_SIZE, "picnic food");
        // The counter starts with a VISITOR at customer index 2 asking for ROW. Order records and
        // customerRelations[2] refer back to this index.
        gCounter.shopOpening = 1;
        gCounter.customerType = VISITOR;
        gCounter.customerIndex = 2;
        gCounter.requestRow = ROW;
        gCounter.slide = COUNTER_SLIDE_IN;
        resetItemListState();
        press(0);
    }
    // Releases the buttons, stops the loader thread and clears the loader and item-list state
    // before the base fixture's teardown.
    void TearDown() override {
        press(0);
        closeLoaderThread();
        resetLoaderState();
        resetItemListState();
        EconomyTest::TearDown();
    }
    // Puts the counter into a state as if it were just entered, with stateFrame 0 as that state's
    // first frame.
    static void enter(int32_t mode, int32_t state) {
        gCounter.mode = mode;
        gCounter.state = state;
        gCounter.stateFrame = 0;
    }
    // Runs one frame. The buttons are held for this frame only, the item list's slide advances,
    // and the mode picks the handler. Any mode other than placement or pickup goes to the overdue
    // handler.
    static void handle(uint16_t buttons = 0) {
        press(buttons);
        stepItemListSlide();
        switch (gCounter.mode) {
        case COUNTER_ORDER_PLACEMENT: updateOrderPlacement(); break;
        case COUNTER_ORDER_PICKUP: updateOrderPickup(); break;
        default: updateOrderOverdue(); break;
        }
        press(0);
    }
    // Marks the current line as fully shown and then confirms, which is how a spoken line is
    // passed.
    static void answer() {
        gCounter.speechDone = 1;
        handle(COUNTER_CONFIRM);
    }
    static std::string spoken() { return gCounter.speechText; }
    // The placement's prompt has come up and "Accept Order" was confirmed.
    static void acceptOrder() {
        // Fifteen idle frames let the prompt come up before the confirm. After it, up to fifteen
        // more frames run while the state is still the choice, giving the handler time to leave
        // it.
        enter(COUNTER_ORDER_PLACEMENT, COUNTER_CHOICE);
        for (int32_t i = 0; i < 15; i++) handle();
        handle(COUNTER_CONFIRM);
        for (int32_t i = 0; i < 15 && gCounter.state == COUNTER_CHOICE; i++) handle();
    }
    // Counts the order records whose active field is nonzero.
    static int32_t activeOrders() {
        int32_t n = 0;
        for (const OrderRecord& order : game().orders) n += order.active != 0;
        return n;
    }
};

}  // namespace

// --- placement -----------------------------------------------------------------------

TEST_F(OrdersTest, AnAcceptedOrderIsKeptInTheFirstFreeRecord) {
    // Record 0 is already active, so the new order must land in record 1, the first free one.
    game().orders[0] = OrderRecord{1, 0, 1, 9, VISITOR, 2};
    gCounter.orderQuantity = 4;
    gCounter.orderDays = 2;
    enter(COUNTER_ORDER_PLACEMENT, COUNTER_OPENING);
    // One frame takes the opening to the deal. The next fills requestText from the row's orderName
    // and has the customer speak kind 15.
    handle();
    EXPECT_EQ(gCounter.state, COUNTER_DEAL);
    handle();
    EXPECT_EQ(std::string(gCounter.requestText), "picnic food");
    EXPECT_EQ(spoken(), "Line 15 of 21.");
    // Passing the customer's line brings the shopkeeper's kind 13 and the choice.
    answer();
    EXPECT_EQ(gCounter.state, COUNTER_CHOICE);
    EXPECT_EQ(spoken(), "Line 13 of 0.") << "the shopkeeper asks";
    acceptOrder();
    EXPECT_EQ(gCounter.state, COUNTER_THANKS);
    // The record takes ROW, the days and quantity set in gCounter, and the counter's customer
    // index and type.
    const OrderRecord& order = game().orders[1];
    EXPECT_EQ(order.active, 1);
    EXPECT_EQ(order.requestRow, ROW);
    EXPECT_EQ(order.daysLeft, 2);
    EXPECT_EQ(order.customerIndex, 2);
    EXPECT_EQ(order.customerType, VISITOR);
    EXPECT_EQ(order.quantity, 4);
}

TEST_F(OrdersTest, AnOrderWithNoFreeRecordIsRefusedBeforeTheThanks) {
    // Every record is active, so acceptOrder finds nowhere to keep the order.
    for (OrderRecord& order : game().orders) order = OrderRecord{1, 0, 3, 9, VISITOR, 2};
    // A full copy of the state, so memcmp can show the records are byte for byte unchanged after
    // the refusal.
    const GameState before = game();
    acceptOrder();
    EXPECT_EQ(gCounter.state, COUNTER_NO_FIT) << "refused, not thanked";
    EXPECT_EQ(memcmp(before.orders, game().orders, sizeof before.orders), 0) << "no record was overwritten";
    // After the refusal the customer answers with kind 17, then the shopkeeper with kind 12, and
    // the customer goes.
    handle();
    EXPECT_EQ(spoken(), "Line 17 of 21.") << "the customer's reply to a refusal";
    answer();
    handle();
    EXPECT_EQ(spoken(), "Line 12 of 0.");
    answer();
    EXPECT_EQ(gCounter.state, COUNTER_AFTER_LEAVING);
}

TEST_F(OrdersTest, NoPlacementIsPlannedWhileEveryRecordRuns) {
    game().storyFlags[FLAG_ORDER_DAY] = 1;   // two placements on an ordinary day
    game().date = 10;
    // Counts the day plan's visits of the placement kind.
    auto placements = [] {
        int32_t n = 0;
        for (int32_t r = 0; r < gDayPlan.visitPlanCount; r++) n += gDayPlan.visitPlan[r].kind == VISIT_ORDER_PLACE;
        return n;
    };
    for (OrderRecord& order : game().orders) order = OrderRecord{1, ROW, 3, 90, VISITOR, 2};
    // Twenty seeds vary the random planning. None of them may plan a placement while no record is
    // free.
    for (uint32_t seed = 1; seed <= 20; seed++) {
        seedRandom(seed);
        beginShopDay();
        EXPECT_EQ(placements(), 0) << "seed " << seed;
    }
    // Freeing one record allows a placement again but never two. The largest count over the seeds
    // must be exactly 1, so at least one seed plans one.
    game().orders[4].active = 0;   // one free record: one placement at most
    int32_t most = 0;
    for (uint32_t seed = 1; seed <= 20; seed++) {
        seedRandom(seed);
        beginShopDay();
        most = std::max(most, placements());
    }
    EXPECT_EQ(most, 1);
}

// --- due dates ---------------------------------------------------------------------------

TEST_F(OrdersTest, ATwoDayOrderIsDueAtTheSecondDayEndAndPlannedInItsFirstPhase) {
    // Seed 2 fixes the candidate list, so candidate 4's customer type can be given to the order.
    seedRandom(2);
    beginShopDay();   // the candidate rows, to know a customer index
    const int32_t index = 4;
    game().orders[0] = OrderRecord{1, ROW, 2, index, static_cast<int16_t>(gDayPlan.dayCandidates[index].customerType), 3};
    auto dueVisits = [] {
        int32_t n = 0;
        for (int32_t r = 0; r < gDayPlan.visitPlanCount; r++) n += gDayPlan.visitPlan[r].kind == VISIT_ORDER_DUE;
        return n;
    };
    // Each day end lowers daysLeft by one, from 2 to 1 to 0. Only with 0 left does the next plan
    // hold a due visit.
    countDownOrders(game());   // the first day ends
    EXPECT_EQ(game().orders[0].daysLeft, 1);
    beginShopDay();
    EXPECT_EQ(dueVisits(), 0) << "not due the day after";
    countDownOrders(game());   // the second day ends
    EXPECT_EQ(game().orders[0].daysLeft, 0);
    beginShopDay();   // the first open phase of the due day
    EXPECT_EQ(dueVisits(), 1);
    // Planning the due visit closes the record. The later phase then plans none, and a further day
    // end leaves daysLeft at 0.
    EXPECT_EQ(game().orders[0].active, 0) << "closed once planned";
    beginShopDay();   // the next phase
    EXPECT_EQ(dueVisits(), 0);
    countDownOrders(game());
    EXPECT_EQ(game().orders[0].daysLeft, 0) << "a closed record stops counting";
}

TEST_F(OrdersTest, AMissedDueDayComesBackAsAComplaint) {
    seedRandom(2);
    beginShopDay();
    const int32_t index = 4;
    // daysLeft is already 0, so this day end finds the due day passed. The next plan opens with an
    // overdue visit and closes the record.
    game().orders[0] = OrderRecord{1, ROW, 0, index, VISITOR, 2};
    countDownOrders(game());   // the due day passed without an open phase
    beginShopDay();
    ASSERT_GE(gDayPlan.visitPlanCount, 1);
    EXPECT_EQ(gDayPlan.visitPlan[0].kind, VISIT_ORDER_OVERDUE);
    EXPECT_EQ(game().orders[0].active, 0);
    // At the counter: the complaint, then the customer leaves; nothing moves.
    game().money = 500;
    enter(COUNTER_ORDER_OVERDUE, COUNTER_OPENING);
    handle();
    handle();
    EXPECT_EQ(spoken(), "Line 18 of 21.");
    answer();
    EXPECT_EQ(gCounter.state, COUNTER_LEAVES);
    EXPECT_EQ(game().money, 500);
}

// --- pickup --------------------------------------------------------------------------------

class OrderPickupTest : public OrdersTest {
protected:
    // Each pickup asks for two items. Bread waits on shelf row 3, place 4, and storage holds two
    // tarts, one of them keyed with the extra argument 2.
    void SetUp() override {
        OrdersTest::SetUp();
        gCounter.orderQuantity = 2;
        game().shelves[3][4] = itemKey(BREAD);
        addItemToStorage(itemKey(TART));
        addItemToStorage(itemKey(TART, 2));
        // Opening plus one answered line bring the pickup to picking items, with the first side
        // panel.
        enter(COUNTER_ORDER_PICKUP, COUNTER_OPENING);
        handle();
        answer();
        EXPECT_EQ(gCounter.state, COUNTER_PICK_ITEM);
        EXPECT_EQ(gCounter.sidePanelMode, 1);
        // The list the panels would open, beside the slots.
        openItemList(ITEM_LIST_DELIVERY, 1);
        gCounter.listOpenPending = COUNTER_LIST_NONE;
        // Twenty-five idle frames let the pointer's hold on the slot row pass before a confirm is
        // taken.
        for (int32_t i = 0; i < 25; i++) handle();   // the pointer's hold on the slot row
    }
    // Confirm on the slot under the cursor, pick the key in the list.
    static void fillSlot(int32_t key) {
        // Confirm on the slot opens the list, which slides for ITEM_LIST_SLIDE_TICKS frames before
        // the cursor is moved to the key. The second confirm picks the item, and the list must
        // close within the flash ticks plus one frame.
        handle(COUNTER_CONFIRM);
        ASSERT_EQ(gCounter.orderListOpen, 1);
        for (int32_t i = 0; i < ITEM_LIST_SLIDE_TICKS; i++) handle();
        moveListCursorToItem(key);
        ASSERT_EQ(getSelectedListItemKey(), key);
        handle(COUNTER_CONFIRM);
        for (int32_t i = 0; i < ITEM_LIST_FLASH_TICKS + 1 && gCounter.orderListOpen; i++) handle();
        ASSERT_EQ(gCounter.orderListOpen, 0);
    }
};

TEST_F(OrderPickupTest, ReplacingASlotItemPutsTheOldOneBackOnItsPlace) {
    // The first fill takes the bread off its shelf place. Replacing it with a tart puts the bread
    // back on that same place, takes one tart from storage (2 to 1) and sends nothing to storage.
    fillSlot(itemKey(BREAD));
    EXPECT_EQ(gCounter.orderSlots[0].key, itemKey(BREAD));
    EXPECT_EQ(game().shelves[3][4], ITEM_KEY_NONE) << "taken off its shelf place";
    fillSlot(itemKey(TART));
    EXPECT_EQ(gCounter.orderSlots[0].key, itemKey(TART));
    EXPECT_EQ(game().shelves[3][4], itemKey(BREAD)) << "back on its own place";
    EXPECT_EQ(countItemInStorage(TART), 1) << "the tart left storage";
    EXPECT_EQ(countItemInStorage(BREAD), 0) << "the bread did not go to storage";
}

TEST_F(OrderPickupTest, TooFewItemsEndThePickupWithTheItemsReturned) {
    fillSlot(itemKey(BREAD));
    // One up from the first slot reaches cursor 0. Confirming there with one item of the two asked
    // ends the pickup with nothing sold and the bread returned.
    handle(COUNTER_UP);   // to "All set!"
    EXPECT_EQ(gCounter.orderCursor, 0);
    handle(COUNTER_CONFIRM);
    EXPECT_EQ(gCounter.state, COUNTER_NOTHING);
    EXPECT_EQ(game().shelves[3][4], itemKey(BREAD));
    EXPECT_EQ(gCounter.orderSlots[0].key, ITEM_KEY_NONE);
}

TEST_F(OrderPickupTest, AFilledOrderIsPricedAndSoldWithEveryItemLogged) {
    fillSlot(itemKey(BREAD));
    // Slot 0 gets the bread and slot 1 the tart keyed with 2. Two ups from slot 1 reach cursor 0.
    handle(COUNTER_DOWN);
    fillSlot(itemKey(TART, 2));
    handle(COUNTER_UP);
    handle(COUNTER_UP);
    handle(COUNTER_CONFIRM);
    ASSERT_EQ(gCounter.state, COUNTER_OFFER_ITEM);
    handle();
    EXPECT_EQ(gCounter.sidePanelMode, 2);
    answer();
    EXPECT_EQ(gCounter.state, COUNTER_ASK_PRICE);
    // The base price adds 10 for the bread and 90 for the tart.
    EXPECT_EQ(gCounter.basePrice, 10 + 90) << "the base prices of the fitting items";
    EXPECT_EQ(std::string(gCounter.itemText), "picnic food");
    game().money = 0;
    // The price is set and the deal entered directly, skipping the haggling. The sale pays 120
    // into an emptied purse and logs both items in slot order.
    gCounter.counterPrice = 120;
    enter(COUNTER_ORDER_PICKUP, COUNTER_DEAL);
    handle();
    answer();
    EXPECT_EQ(gCounter.state, COUNTER_THANKS);
    EXPECT_EQ(game().money, 120);
    EXPECT_EQ(game().dayLogCounts[0], 2);
    EXPECT_EQ(game().dayLogs[0][0], itemKey(BREAD));
    EXPECT_EQ(game().dayLogs[0][1], itemKey(TART, 2));
    EXPECT_EQ(game().shelves[3][4], ITEM_KEY_NONE) << "sold, not returned";
    // Storage held two tarts and one was sold, so one remains.
    EXPECT_EQ(countItemInStorage(TART), 1);
    EXPECT_EQ(orderSlotPlusLevels(), 0) << "the slots are emptied by the sale";
}

TEST_F(OrderPickupTest, APriceOverTheBudgetTimesTheQuantityCostsAPoint) {
    fillSlot(itemKey(BREAD));
    handle(COUNTER_DOWN);
    fillSlot(itemKey(TART));
    // Points start at 5. Offer 5000 and limit 9000 lie far above the price.
    game().customerRelations[2].points = 5;
    gCounter.offer = 5000;
    gCounter.limit = 9000;
    gCounter.counterPrice = 2401;   // 1.2 x 1000 x 2 = 2400
    enter(COUNTER_ORDER_PICKUP, COUNTER_CHOICE);
    // With the choice timer at 14, one frame settles the choice at 2401, one over the bound. The
    // state turns over-budget and the relation points drop from 5 to 4.
    gCounter.choiceTimer = 14;
    handle();
    EXPECT_EQ(gCounter.state, COUNTER_OVER_BUDGET);
    EXPECT_EQ(game().customerRelations[2].points, 4);
    // The customer gives up on its last round: the items go back.
    gCounter.round = getCustomerAttitude();
    enter(COUNTER_ORDER_PICKUP, COUNTER_OVER_BUDGET);
    // On this last round the customer leaves after its line. The bread goes back to its shelf and
    // the tart to storage, raising the count from 1 to 2.
    handle();
    answer();
    EXPECT_EQ(gCounter.state, COUNTER_LEAVES);
    EXPECT_EQ(game().shelves[3][4], itemKey(BREAD));
    EXPECT_EQ(countItemInStorage(TART), 2);
}
