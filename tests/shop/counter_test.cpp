// The counter: price entry, the "Okay!" prompt, speech lines and their
// answers, the customers' answers to a price (deal, counter-offer, walk-out
// per mode), a deal's effects, the combo and the phase's closing. Each test
// puts the counter in a state and drives its handlers with pressed buttons,
// standing in for the drawing where it marks a page shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "economy_fixture.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/story_flags.h"
#include "shop/counter_window.h"
#include "shop/negotiation.h"
#include "shop/request_rows.h"
#include "shop/storage.h"

namespace {

// Three food items in the loader's text format; only the tart is traded here, and its listed 900
// matches the prices SetUp puts on the counter.
const char ITEMS[] =
    ":Food\n"
    "4000 Unknown Food#-1#0#0#0#0#Food###t\n"
    "4001 Bread+bread#10#20#0#0#0#Food Plan###t\n"
    "4002 Royal Tart+royal tarts#900#30#0#0#0#Food Swtt Sobr###t\n";

constexpr int32_t TART = 4002;
// The customer type at the counter, so every line it speaks reads "Line <kind> of 12." from the
// texts SetUp writes.
constexpr int32_t VISITOR = 12;
// The candidate slot of the visitor; relationship changes land in customerRelations at this same
// index, as the answer cases check.
constexpr int32_t INDEX = 7;

class CounterTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        loadItems(ITEMS);
        // The money bounds a seller's price: 4500 raised by a thousand stops at 5000 in the entry
        // cases.
        game().money = 5000;
        for (int32_t type : {0, VISITOR, SELLER_ONLY_TYPE}) {
            CustomerType& t = gCustomerTypes[type];
            t.present = 1;
            for (int32_t kind = 0; kind < CUSTOMER_LINE_KINDS; kind++) {
                t.lineVariantCount[kind] = 1;
                snprintf(t.lineTexts[kind][0], CUSTOMER_LINE_SIZE, "Line %d of %d.", kind, type);
                t.lineVoices[kind][0] = CUSTOMER_NO_VOICE;
                // The face equals the line kind, so faces[slot] shows which kind was spoken (kind
                // 3 gives face 3).
                t.lineFaces[kind][0] = kind;
            }
            // Equal bounds leave the budget no random spread: it is 2000 for every type.
            t.budgetMin = t.budgetMax = 2000;
            t.firstOffer = 70;
            t.concession = 20;
            t.rise1 = 10;
            t.rise2 = 5;
        }
        gCounter.shopOpening = 1;
        gCounter.customerType = VISITOR;
        gCounter.customerIndex = INDEX;
        gCounter.itemKey = itemKey(TART);
        gCounter.unitPrice = gCounter.basePrice = gCounter.counterPrice = 900;
        gCounter.slide = gCounter.letterbox = COUNTER_SLIDE_IN;
        gDayPlan.dayCandidates[INDEX] = DayCandidate{VISITOR, CANDIDATE_EAGER, 100, 0};
        resetFades();
        // Clears any buttons an earlier test left pressed; the fixed seed on the next line keeps
        // the drawn offers the same from run to run.
        press(0);
        seedRandom(11);
    }
    // Input, fades and loader state are reset so none of them leaks into the next test.
    void TearDown() override {
        press(0);
        resetFades();
        resetLoaderState();
        EconomyTest::TearDown();
    }
    // stateFrame 0 makes the next tick the state's first, so its entry work runs, such as choosing
    // and showing the line.
    static void enter(int32_t mode, int32_t state) {
        gCounter.mode = mode;
        gCounter.state = state;
        gCounter.stateFrame = 0;
    }
    // One tick of the mode's handler, with these buttons pressed.
    static void handle(uint16_t buttons = 0) {
        // Buttons are pressed for this one tick only and released after, so a press is never seen
        // twice.
        press(buttons);
        switch (gCounter.mode) {
        case COUNTER_SELLER: updateSellerCounter(); break;
        case COUNTER_REQUEST: updateRequestCounter(); break;
        // Any mode other than seller or request runs the buyer handler.
        default: updateBuyerCounter(); break;
        }
        press(0);
    }
    // The drawing has shown the page, and the player confirms.
    static void answer() {
        // Stands in for drawCounterWindow marking the page fully shown; without it a confirm is
        // ignored, as the typing test shows.
        gCounter.speechDone = 1;
        handle(COUNTER_CONFIRM);
    }
    static std::string spoken() { return gCounter.speechText; }
    // "Okay!" was confirmed long enough ago: the next tick evaluates.
    static void okay() {
        enter(gCounter.mode, COUNTER_CHOICE);
        // Fourteen ticks is how long "Okay!" flashes, so the single tick that follows evaluates
        // the customer's answer.
        gCounter.choiceTimer = 14;
        handle();
    }
};

}  // namespace

// --- price entry --------------------------------------------------------------

struct EntryCase {
    const char* what;
    // The cursor counts digits from the ones: 0 is the ones digit and 6 the millions, the seventh
    // and last digit.
    int32_t mode, price, cursor;
    uint16_t buttons;
    int32_t wantPrice, wantCursor;
};

// Traces: 999 with up on the ones carries to 1000; 950 with up on the hundreds gives 1050; 300
// with down on the thousands would go below zero and stops at 1; a seller's 4500 raised by 1000 is
// held at the 5000 money.
TEST_F(CounterTest, PriceEntryWrapsTheCursorCarriesDigitsAndStaysInRange) {
    const EntryCase CASES[] = {
        {"left past the top digit", COUNTER_BUYER, 500, 6, COUNTER_LEFT, 500, 0},
        {"right past the ones", COUNTER_BUYER, 500, 0, COUNTER_RIGHT, 500, 6},
        {"a 9 carries", COUNTER_BUYER, 999, 0, COUNTER_UP, 1000, 0},
        {"hundreds up", COUNTER_BUYER, 950, 2, COUNTER_UP, 1050, 2},
        {"never below one", COUNTER_BUYER, 1, 0, COUNTER_DOWN, 1, 0},
        {"down past zero", COUNTER_BUYER, 300, 3, COUNTER_DOWN, 1, 3},
        {"seven digits at most", COUNTER_BUYER, 9999999, 6, COUNTER_UP, 9999999, 6},
        {"a seller's price stays within the money", COUNTER_SELLER, 4500, 3, COUNTER_UP, 5000, 3},
    };
    // Every case sets mode, price and cursor afresh, so no case depends on the one before it.
    for (const EntryCase& c : CASES) {
        gCounter.mode = c.mode;
        gCounter.counterPrice = c.price;
        gCounter.digitCursor = c.cursor;
        press(c.buttons);
        editCounterPrice();
        EXPECT_EQ(gCounter.counterPrice, c.wantPrice) << c.what;
        EXPECT_EQ(gCounter.digitCursor, c.wantCursor) << c.what;
    }
}

TEST_F(CounterTest, PriceDigitsCountedWhenEntryBegins) {
    // The cursor lands on the highest digit: 999 has three digits and gets 2; 1000000 and 9999999
    // both have seven and get 6.
    const int32_t PRICES[][2] = {{1, 0}, {9, 0}, {10, 1}, {999, 2}, {1000000, 6}, {9999999, 6}};
    for (const auto& p : PRICES) {
        gCounter.counterPrice = p[0];
        countPriceDigits();
        EXPECT_EQ(gCounter.digitCursor, p[1]) << p[0];
    }
}

// A seller-only customer's price starts at five times the 900 base, 4500; with 3000 money it is
// cut to 3000, whose four digits put the cursor at 3.
TEST_F(CounterTest, AFivefoldSellersPriceStartsWithinTheMoney) {
    gCounter.customerType = SELLER_ONLY_TYPE;
    game().money = 3000;
    enter(COUNTER_SELLER, COUNTER_OPENING);
    handle();
    answer();
    ASSERT_EQ(gCounter.state, COUNTER_PRICE_ENTRY);
    EXPECT_EQ(gCounter.counterPrice, 3000) << "five times 900 would be past the money";
    EXPECT_EQ(gCounter.digitCursor, 3);
    // The lessons of the story tutorial do not spend money: no bound there.
    game().storyFlags[FLAG_STORY_TUTORIAL] = 1;
    gCounter.counterPrice = 4500;
    editCounterPrice();
    EXPECT_EQ(gCounter.counterPrice, 4500);
}

// --- speech -------------------------------------------------------------------

TEST_F(CounterTest, ConfirmWhileTheTextTypesDoesNothing) {
    // The opening line is kind 1; the customer panel is asked to open while the text types.
    enter(COUNTER_BUYER, COUNTER_OPENING);
    handle();
    EXPECT_EQ(spoken(), "Line 1 of 12.");
    EXPECT_EQ(gCounter.panelWanted[SLOT_CUSTOMER], 1);
    handle(COUNTER_CONFIRM);
    EXPECT_EQ(gCounter.state, COUNTER_OPENING) << "the page is still typing";
    // The drawing marks the page done once all of it is shown.
    gCounter.panelSlide[SLOT_CUSTOMER] = COUNTER_PANEL_OPEN;
    // One character short of the full text leaves speechDone at 0; the next draw, with every
    // character shown, sets it to 1.
    gCounter.shownChars = static_cast<int32_t>(spoken().size()) - 1;
    drawCounterWindow();
    EXPECT_EQ(gCounter.speechDone, 0);
    gCounter.shownChars++;
    drawCounterWindow();
    EXPECT_EQ(gCounter.speechDone, 1);
    // Confirming a shown page goes on to price entry, closes the panel and makes the buyer's first
    // offer (round 1).
    handle(COUNTER_CONFIRM);
    EXPECT_EQ(gCounter.state, COUNTER_PRICE_ENTRY);
    EXPECT_EQ(gCounter.panelWanted[SLOT_CUSTOMER], 0);
    EXPECT_EQ(gCounter.round, 1) << "the buyer's first offer is made";
}

TEST_F(CounterTest, BothSpeechPanelsTypeTwoCharactersATick) {
    gCounter.panelWanted[0] = gCounter.panelWanted[1] = 1;
    gCounter.panelSlide[0] = gCounter.panelSlide[1] = COUNTER_PANEL_OPEN;
    // closing set to 1 keeps updateShopDay from running a counter state, so only the panels and
    // the typing move.
    gCounter.closing = 1;   // nothing else runs this tick
    updateShopDay();
    EXPECT_EQ(gCounter.shownChars, 2);
    // With panel 0 no longer wanted it slides one step toward closed, and shownChars stays at 2
    // while it moves.
    gCounter.panelWanted[0] = 0;   // a panel sliding out holds the typing
    updateShopDay();
    EXPECT_EQ(gCounter.shownChars, 2);
    EXPECT_EQ(gCounter.panelSlide[0], COUNTER_PANEL_OPEN - 1);
}

TEST_F(CounterTest, ALineKindWithoutVariantsIsAnEmptyLineAlreadyDone) {
    gCustomerTypes[VISITOR].lineVariantCount[VISITOR_OVER_BUDGET] = 0;
    int32_t nextDraw;
    {
        // Reseeding with 5 before and after the draw leaves the generator where a fresh seed puts
        // it, so the later compare shows whether showCustomerLine consumed a number.
        seedRandom(5);
        nextDraw = randomInt();
        seedRandom(5);
    }
    // With no variants the line is empty and already done, so nothing waits on a confirm.
    showCustomerLine(VISITOR, VISITOR_OVER_BUDGET, SLOT_CUSTOMER);
    EXPECT_EQ(spoken(), "");
    EXPECT_EQ(gCounter.speechDone, 1);
    EXPECT_EQ(randomInt(), nextDraw) << "no variant is drawn";
}

TEST_F(CounterTest, TheLoadTellsOfLineKindsACustomerLacks) {
    gCustomerTypes[VISITOR].lineVariantCount[6] = 0;
    gCustomerTypes[0].lineVariantCount[13] = 0;
    // The warnings go to stderr, which is captured to search for each missing type and kind.
    testing::internal::CaptureStderr();
    warnMissingCounterLines();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("customer type 12 has no speech line of kind 6;"), std::string::npos) << log;
    EXPECT_NE(log.find("customer type 0 has no speech line of kind 13;"), std::string::npos) << log;
    // Types 0 and 12 were made incomplete and each is named with its kind; a type that is still
    // complete must not appear.
    EXPECT_EQ(log.find("type 18"), std::string::npos) << "a complete type is not named";
}

TEST_F(CounterTest, ALineBreaksIntoTwoPagesAtItsTag) {
    // "<C>" splits a line into two pages; only the first is shown at first.
    strcpy(gCustomerTypes[VISITOR].lineTexts[3][0], "First page.<C>Second page.");
    showCustomerLine(VISITOR, 3, SLOT_CUSTOMER);
    EXPECT_EQ(spoken(), "First page.");
    EXPECT_EQ(gCounter.hasPage2, 1);
    EXPECT_EQ(gCounter.faces[SLOT_CUSTOMER], 3);
    gCounter.speechDone = 1;
    // closing set to 1 keeps the counter states idle, so the confirm only turns the page: the
    // second text is shown, and the done flag and character count start again from zero.
    gCounter.closing = 1;
    press(COUNTER_CONFIRM);
    updateShopDay();
    EXPECT_EQ(spoken(), "Second page.");
    EXPECT_EQ(gCounter.hasPage2, 0);
    EXPECT_EQ(gCounter.speechDone, 0);
    EXPECT_EQ(gCounter.shownChars, 0);
}

TEST_F(CounterTest, SpeechTagsAreFilledAndCounted) {
    strcpy(gCounter.itemText, "Royal Tart");
    strcpy(gCounter.priceText, "900 gold");
    strcpy(gCounter.dueText, "in 3 days");
    char out[SPEECH_EXPANDED_SIZE];
    // <I> takes itemText, <Y> priceText and <D2> dueText; <BR> is copied as it stands.
    expandSpeechTags("<I> for <Y>?<BR><D2> then.", out, sizeof out);
    EXPECT_STREQ(out, "Royal Tart for 900 gold?<BR>in 3 days then.");
    // At the start of the text <D2> is capitalised ("In 3 days"), while after <BR> it is not; <T>
    // expands to nothing and <Q> is left in place.
    expandSpeechTags("<D2>, fine. <T><Q>", out, sizeof out);
    EXPECT_STREQ(out, "In 3 days, fine. <Q>");
    // speechTextShown counts the characters in the text and skips the <BR> tag: "ab<BR>cd" holds
    // four, so 3 is not enough and 4 is.
    EXPECT_FALSE(speechTextShown("ab<BR>cd", 3));
    EXPECT_TRUE(speechTextShown("ab<BR>cd", 4)) << "the break counts no character";
    EXPECT_TRUE(speechTextShown("\x82\xa0\x82\xa2", 2)) << "a double-byte character counts once";
    // An empty text is never reported as shown; the empty line of a missing kind is marked done in
    // showCustomerLine instead.
    EXPECT_FALSE(speechTextShown("", 0)) << "nothing is shown before the first character";
}

// --- the prompt after price entry -----------------------------------------------

TEST_F(CounterTest, StartAgainAndCancelReturnToPriceEntryWithoutANewOffer) {
    // After the first offer, both ways out of the prompt are tried in turn: Down then Confirm on
    // "Start Again", and Cancel on its own.
    enter(COUNTER_BUYER, COUNTER_OPENING);
    handle();
    answer();   // the first offer
    int32_t offer = gCounter.offer;
    for (uint16_t how : {static_cast<uint16_t>(COUNTER_DOWN), static_cast<uint16_t>(COUNTER_CANCEL)}) {
        ASSERT_EQ(gCounter.state, COUNTER_PRICE_ENTRY);
        // The first confirm opens the prompt; neither way out makes a new offer or advances the
        // round.
        handle();
        handle(COUNTER_CONFIRM);
        ASSERT_EQ(gCounter.state, COUNTER_CHOICE);
        handle(how);
        if (how == COUNTER_DOWN) {
            EXPECT_EQ(gCounter.choiceCursor, 1);
            handle(COUNTER_CONFIRM);   // "Start Again"
        }
        EXPECT_EQ(gCounter.state, COUNTER_PRICE_ENTRY);
        EXPECT_EQ(gCounter.offer, offer);
        EXPECT_EQ(gCounter.round, 1);
    }
}

TEST_F(CounterTest, OkayFlashesFourteenTicksBeforeTheAnswer) {
    enter(COUNTER_BUYER, COUNTER_OPENING);
    handle();
    answer();
    handle();
    // A price of 1 is covered by any offer, so the answer is always a deal.
    gCounter.counterPrice = 1;   // any offer covers it
    handle(COUNTER_CONFIRM);
    // The first confirm opens the prompt and the second accepts "Okay!"; after that a held confirm
    // neither skips nor restarts the flash.
    handle(COUNTER_CONFIRM);
    int32_t ticks = 0;
    while (gCounter.state == COUNTER_CHOICE && ticks < 30) {
        handle(COUNTER_CONFIRM);   // held confirm changes nothing now
        ticks++;
    }
    EXPECT_EQ(ticks, 14);
    EXPECT_EQ(gCounter.state, COUNTER_DEAL);
}

// --- the customers' answers ---------------------------------------------------

struct AnswerCase {
    // One answer case: a mode, the price entered, the customer's offer and limit, whether the day
    // is scripted, and the state it expects next.
    const char* what;
    int32_t mode;
    int32_t price, offer, limit;
    bool scripted;
    int32_t want;
};

// Buyers deal once their offer covers the price, counter below their limit and walk out at it. A
// request also goes over budget past 1.2 times its 2000 budget: 2401 is over, 2400 is not. Sellers
// deal once the price covers their ask, counter above their limit and walk out at or below it. A
// scripted day never walks out.
TEST_F(CounterTest, EachModeWalksOutPastItsOwnLimit) {
    const AnswerCase CASES[] = {
        {"buyer: the offer covers the price", COUNTER_BUYER, 800, 800, 2000, false, COUNTER_DEAL},
        {"buyer: below its limit", COUNTER_BUYER, 1999, 800, 2000, false, COUNTER_COUNTER_OFFER},
        {"buyer: at its limit", COUNTER_BUYER, 2000, 800, 2000, false, COUNTER_WALK_OUT},
        {"buyer: the scripted day keeps it", COUNTER_BUYER, 2000, 800, 2000, true, COUNTER_COUNTER_OFFER},
        {"request: at its limit", COUNTER_REQUEST, 2000, 800, 2000, false, COUNTER_WALK_OUT},
        {"request: past its budget", COUNTER_REQUEST, 2401, 800, 5000, false, COUNTER_OVER_BUDGET},
        {"request: within 1.2 budgets", COUNTER_REQUEST, 2400, 800, 5000, false, COUNTER_COUNTER_OFFER},
        {"seller: the price covers the ask", COUNTER_SELLER, 700, 700, 200, false, COUNTER_DEAL},
        {"seller: above its limit", COUNTER_SELLER, 201, 700, 200, false, COUNTER_COUNTER_OFFER},
        {"seller: at its limit", COUNTER_SELLER, 200, 700, 200, false, COUNTER_WALK_OUT},
        {"seller: the scripted day keeps it", COUNTER_SELLER, 100, 700, 200, true, COUNTER_COUNTER_OFFER},
    };
    for (const AnswerCase& c : CASES) {
        // The scripted flag and the points are reset for every case so no case leaks into the
        // next.
        game().storyFlags[FLAG_SCRIPTED_DAY] = c.scripted;
        game().customerRelations[INDEX].points = 20;
        gCounter.mode = c.mode;
        gCounter.counterPrice = c.price;
        gCounter.offer = c.offer;
        gCounter.limit = c.limit;
        gCounter.target = 100000;
        gCounter.round = 1;
        okay();
        EXPECT_EQ(gCounter.state, c.want) << c.what;
        EXPECT_EQ(gCounter.pricePanelWanted, 0) << c.what;
        int32_t points = game().customerRelations[INDEX].points;
        // A walk-out costs exactly one point (20 to 19), a deal adds points, and a counter-offer
        // leaves them at 20.
        if (c.want == COUNTER_WALK_OUT) EXPECT_EQ(points, 19) << c.what;
        else if (c.want == COUNTER_DEAL) EXPECT_GT(points, 20) << c.what;
        else EXPECT_EQ(points, 20) << c.what;
    }
}

TEST_F(CounterTest, ABuyerWhoseOfferCoversThePriceDealsAtOnce) {
    enter(COUNTER_BUYER, COUNTER_OPENING);
    handle();
    answer();
    // Entering the buyer's own offer as the price makes a deal in round 1, with no counter-offer
    // first.
    gCounter.counterPrice = gCounter.offer;
    okay();
    EXPECT_EQ(gCounter.state, COUNTER_DEAL);
    EXPECT_EQ(gCounter.round, 1);
}

TEST_F(CounterTest, EveryCounterOfferAndEveryFailedVisitResetsTheCombo) {
    // A counter-offer speaks kind 4 and clears the combo; answering it opens price entry for round
    // 2.
    enter(COUNTER_BUYER, COUNTER_COUNTER_OFFER);
    gCounter.round = 1;
    gCounter.combo = 4;
    handle();
    EXPECT_EQ(gCounter.combo, 0);
    EXPECT_EQ(spoken(), "Line 4 of 12.");
    answer();
    EXPECT_EQ(gCounter.state, COUNTER_PRICE_ENTRY);
    EXPECT_EQ(gCounter.round, 2) << "the next offer";
    // At the attitude's last round the buyer gives up and leaves.
    enter(COUNTER_BUYER, COUNTER_COUNTER_OFFER);
    // At the attitude's last round the counter-offer tick speaks kind 10 instead, and the answer
    // sends the customer out.
    gCounter.round = getCustomerAttitude();
    handle();
    EXPECT_EQ(spoken(), "Line 10 of 12.");
    answer();
    EXPECT_EQ(gCounter.state, COUNTER_LEAVES);
    gCounter.combo = 3;
    gCounter.closing = 0;
    // On leaving, updateShopDay clears the combo and starts the slide out one step below
    // COUNTER_SLIDE_IN.
    updateShopDay();
    EXPECT_EQ(gCounter.combo, 0);
    EXPECT_EQ(gCounter.slide, COUNTER_SLIDE_IN - 1);
    // The seller's counter-offer too.
    enter(COUNTER_SELLER, COUNTER_COUNTER_OFFER);
    gCounter.combo = 2;
    gCounter.round = 1;
    handle();
    EXPECT_EQ(gCounter.combo, 0);
}

// The tart sits on shelf slot [2][5] so the sale has a stock item to remove.
TEST_F(CounterTest, ASaleMovesMoneyShelfLogAndRelationship) {
    game().shelves[2][5] = itemKey(TART);
    game().customerRelations[INDEX].points = 10;
    enter(COUNTER_BUYER, COUNTER_DEAL);
    gCounter.counterPrice = 950;
    gCounter.round = 1;
    gCounter.combo = 0;
    handle();
    // Showing the deal line moves nothing; only its answer pays 950 into the 5000, giving 5950.
    EXPECT_EQ(game().money, 5000) << "money moves when the line is answered";
    answer();
    EXPECT_EQ(gCounter.state, COUNTER_THANKS);
    EXPECT_EQ(game().money, 5950);
    EXPECT_EQ(game().shelves[2][5], ITEM_KEY_NONE);
    EXPECT_EQ(game().dayLogs[0][0], itemKey(TART));
    // A deal on the first offer raises the combo from 0 to 1 and starts the bonus timer.
    EXPECT_EQ(gCounter.combo, 1) << "a deal on the first offer";
    EXPECT_EQ(gCounter.bonusTimer, 1);
    EXPECT_EQ(gCounter.infoFrame, 0);
    // A purchase from a seller pays out and stores the item.
    enter(COUNTER_SELLER, COUNTER_DEAL);
    gCounter.counterPrice = 400;
    handle();
    answer();
    // Buying at 400 takes the money from 5950 to 5550, stores one tart and writes the purchase
    // into the second day log.
    EXPECT_EQ(game().money, 5550);
    EXPECT_EQ(countItemInStorage(TART), 1);
    EXPECT_EQ(game().dayLogs[1][0], itemKey(TART));
}

// A seller who named an ask and then takes a lower price the player
// enters says yes to that price: the deal's line names what changes hands.
TEST_F(CounterTest, ASellersYesNamesThePriceAgreedNotHisLastAsk) {
    // The deal line carries <Y>, so the price named when the deal is spoken can be checked.
    snprintf(gCustomerTypes[VISITOR].lineTexts[VISITOR_SELLER_DEAL][0], CUSTOMER_LINE_SIZE, "All right, <Y> it is!");
    gCounter.limit = 100;
    gCounter.target = 400;
    gCounter.offer = 765;
    gCounter.round = 1;
    enter(COUNTER_SELLER, COUNTER_COUNTER_OFFER);
    handle();
    char said[SPEECH_EXPANDED_SIZE];
    expandSpeechTags(gCounter.speechText, said, sizeof said);
    EXPECT_STREQ(said, "Line 3 of 12.");
    // The counter-offer sets priceText to the seller's current ask of 765.
    EXPECT_STREQ(gCounter.priceText, "765 gold") << "the counter-offer names his ask";
    answer();
    ASSERT_EQ(gCounter.state, COUNTER_PRICE_ENTRY);
    ASSERT_LT(gCounter.offer, 765) << "his ask came down";
    // The price entered is five above the lowered ask, so it covers the ask and is still below
    // 765.
    gCounter.counterPrice = gCounter.offer + 5;
    int32_t agreed = gCounter.counterPrice;
    okay();
    ASSERT_EQ(gCounter.state, COUNTER_DEAL);
    handle();
    expandSpeechTags(gCounter.speechText, said, sizeof said);
    EXPECT_EQ(std::string(said), "All right, " + std::to_string(agreed) + " gold it is!");
    int32_t money = game().money;
    answer();
    // The money drops by the agreed price, the same figure the deal line named.
    EXPECT_EQ(game().money, money - agreed);
}

TEST_F(CounterTest, TheStoryTutorialMovesNothing) {
    // With the tutorial flag on, a deal leaves money, shelf and day log as they were.
    game().storyFlags[FLAG_STORY_TUTORIAL] = 1;
    game().shelves[2][5] = itemKey(TART);
    enter(COUNTER_BUYER, COUNTER_DEAL);
    handle();
    answer();
    EXPECT_EQ(game().money, 5000);
    EXPECT_EQ(game().shelves[2][5], itemKey(TART));
    EXPECT_EQ(game().dayLogs[0][0], ITEM_KEY_NONE);
}

// --- the phase's end ------------------------------------------------------------

TEST_F(CounterTest, TheShopClosesOneGapAfterTheLastVisit) {
    // A plan of one visit with that visit already done: the next visit slot finds nothing left to
    // run.
    gDayPlan.visitPlanCount = 1;
    gCounter.visitCursor = 1;
    gCounter.visitsDone = 1;
    gCounter.state = COUNTER_FREE;
    gCounter.slide = 0;
    gCounter.dayTimer = 0;
    // A bonus still on show is paid before the phase closes: its 15 reaches merchantExp once the
    // fade begins.
    gCounter.bonusTimer = 1;   // a deal's bonus still on show
    gCounter.bonusRowCount = 1;
    gCounter.bonusValues[0] = 15;
    game().dayPhase = 1;
    gShopFloor.shopFloorState = SHOP_FLOOR_OPEN;
    int32_t ticks = 0;
    while (gCounter.closing == 0 && ticks < 200) {
        updateShopDay();
        ticks++;
    }
    // Closing starts at tick 60, when the next visit slot comes up with the plan used up; this
    // empty slot is counted, so visitsDone becomes 2.
    EXPECT_EQ(ticks, 60) << "the next visit slot finds the plan used up";
    EXPECT_EQ(gCounter.visitsDone, 2);
    // The bonus is paid first, and the phase lasts its 240 ticks.
    while (gFadeState == 0 && ticks < 400) {
        updateShopDay();
        stepTransition();
        ticks++;
    }
    // The fade-out begins at tick 241, counted from the first update with the 60 ticks before
    // closing included.
    EXPECT_EQ(ticks, 241);
    EXPECT_EQ(gCounter.closing, 2);
    EXPECT_EQ(game().merchantExp, 15);
    // Once the fade-out ends, the phase advances to 2, the floor goes back to walking and
    // shopOpening is cleared.
    while (game().dayPhase == 1 && ticks < 600) {
        stepTransition();
        updateShopDay();
        ticks++;
    }
    EXPECT_EQ(game().dayPhase, 2);
    EXPECT_EQ(gShopFloor.shopFloorState, SHOP_FLOOR_WALKING);
    EXPECT_EQ(gCounter.shopOpening, 0);
    EXPECT_EQ(gFadeState, -1) << "the floor fades back in";
}

TEST_F(CounterTest, ClosingTheTutorialPhaseSettlesItsFlags) {
    game().storyFlags[FLAG_STORY_TUTORIAL] = 1;
    game().storyFlags[FLAG_COUNTER_LESSONS] = 1;
    game().dayPhase = 0;
    gCounter.closing = 2;
    // A fade-out of length 1 is already finished, so this single update runs the closing.
    startFadeOut(0, 1);   // done at once
    updateShopDay();
    // The tutorial's phase is not counted: dayPhase stays 0, both tutorial flags are cleared and
    // the lessons are marked done.
    EXPECT_EQ(game().dayPhase, 0) << "the tutorial's phase does not count";
    EXPECT_EQ(game().storyFlags[FLAG_STORY_TUTORIAL], 0);
    EXPECT_EQ(game().storyFlags[FLAG_COUNTER_LESSONS], 0);
    EXPECT_EQ(game().storyFlags[FLAG_COUNTER_LESSONS_DONE], 1);
}

// A lesson ended while its list stands open (a request lesson replayed over
// an empty storage offers nothing to choose, so the player cancels it) puts
// the list and the pointer away: nothing of it is left on the screen to
// hold the player, who could not close it.
TEST_F(CounterTest, ALessonCancelledWhileItsListIsOpenPutsTheListAway) {
    game().storyFlags[FLAG_STORY_TUTORIAL] = 1;
    game().storyFlags[FLAG_TUTORIAL_REPEAT] = 1;
    gCounter.tutorialMode = 1;
    // The list and the pointer stand open when the phase closes; the closing must put both away.
    openItemList(ITEM_LIST_TUTORIAL, 1);
    showPointer();
    ASSERT_TRUE(isItemListOpen());
    gCounter.closing = 2;   // the cancel prompt answered yes, its fade begun
    startFadeOut(0, 1);     // done at once
    updateShopDay();
    EXPECT_EQ(gCounter.shopOpening, 0) << "the phase ended";
    EXPECT_FALSE(isItemListOpen());
    EXPECT_FALSE(isPointerShown());
}

// A later visit of the lessons that failed comes again so the lesson can be
// met; a request that nothing stored fits is let go, or it would come back
// for ever and the shop could never close its phase.
TEST_F(CounterTest, ALessonsFailedRequestComesAgainOnlyWhenTheStorageCanMeetIt) {
    // One request row at level 1 asks for Food; stored bread fits it and an empty storage does
    // not.
    const char REQUESTS[] = "LV:1\nsomething to eat,meals,Food\n";
    parseRequestTable(REQUESTS, (int32_t)strlen(REQUESTS));
    game().storyFlags[FLAG_STORY_TUTORIAL] = 1;
    struct Case {
        const char* stored;
        int32_t key;
        int32_t redo;
    };
    const Case CASES[] = {{"bread", itemKey(4001), 1}, {"nothing", ITEM_KEY_NONE, 0}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.stored);
        // The storage is emptied in every case so only that case's item is in it.
        for (int32_t& key : game().storage) key = ITEM_KEY_NONE;
        game().storageCount = 0;
        if (c.key != ITEM_KEY_NONE) addItemToStorage(c.key);
        enter(COUNTER_REQUEST, COUNTER_LEAVES);
        gCounter.requestRow = 0;
        gCounter.tutorialMode = 0;
        gCounter.closing = 0;
        gCounter.visitsDone = gCounter.visitCursor = 2;
        // The leaving state runs for at most 40 ticks, until it hands over to the tutorial
        // comment.
        for (int32_t tick = 0; tick < 40 && gCounter.state == COUNTER_LEAVES; tick++) updateShopDay();
        ASSERT_EQ(gCounter.state, COUNTER_TUTORIAL_COMMENT);
        EXPECT_EQ(gCounter.tutorialRedo, c.redo);
        updateShopDay();
        // With redo set, the visit is taken off the count again so it can come back; without it
        // the count stays at 2.
        EXPECT_EQ(gCounter.visitsDone, 2 - c.redo) << "a visit that comes again is not counted";
    }
    // The request table is emptied so no later test sees this row.
    parseRequestTable("", 0);
}
