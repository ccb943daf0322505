// The counter's tick: the panels, the gap between visits and each visit's
// set-up, the arrival, the endings the modes share and the phase's closing.
#include "shop/counter.h"

#include <cstdio>
#include <cstring>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/random.h"
#include "engine/scene_pictures.h"
#include "engine/save_file.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/story_flags.h"
#include "engine/textures.h"
#include "field/field.h"
#include "shop/counter_tutorial.h"
#include "shop/customer_types.h"
#include "shop/day_planning.h"
#include "shop/floor_customers.h"
#include "shop/item_db.h"
#include "shop/item_list.h"
#include "shop/orders.h"
#include "shop/request_rows.h"
#include "shop/story_visits.h"
#include "shop/trends.h"
#include "shop/visitor_wishes.h"
#include "story/story.h"

CounterState gCounter;

// Value-initializing replaces every field at once, so a cancel prompt, a pending list or a bonus
// still running from before are all dropped with it.
void resetCounterState() { gCounter = CounterState{}; }

int32_t shopDayTimer() { return gCounter.dayTimer; }
// visitorType is written only in setUpVisit, for a real customer while not closing, so between
// visits it keeps the last visitor's type.
int32_t counterVisitorType() { return gCounter.visitorType; }

// levelUpFlash counts up one a tick from any positive value and drops back to 0 once it passes 79.
constexpr int32_t LEVEL_UP_FLASH_TICKS = 79;
// infoFrame climbs one a tick and then holds at 60; the sparkle test sits before that stop, so
// sparkles keep coming every other tick while it holds.
constexpr int32_t INFO_FRAME_MAX = 60;
constexpr int32_t INFO_SPARKLE_FROM = 38;
constexpr int32_t INFO_BURST_FRAME = 29;
constexpr float ITEM_SHOWN_X = 304.0f;
constexpr float ITEM_SHOWN_Y = 128.0f;
// Row i starts animating once bonusTimer passes i × 60; for example, row 2 starts after tick 120
// of the bonus.
constexpr int32_t BONUS_ROW_TICKS = 60;
// Gap milestones in gapFrame: pictures released at 10, vending at 20, story visits at 50, set-up
// at 60 and slide-in from 120.
constexpr int32_t GAP_RELEASE_PICTURES = 10;
constexpr int32_t GAP_VENDING = 20;
constexpr int32_t GAP_STORY = 50;
constexpr int32_t GAP_SETUP = 60;
constexpr int32_t GAP_SLIDE_IN = 120;
constexpr int32_t TUTORIAL_WAIT_BEFORE_COMMENT = 20;
constexpr int32_t CLOSING_FADE_IN = 30;
constexpr int32_t LAST_DAY_PHASE = 4;
// From date 9 on, a phase that does not end the day has a one-in-three chance of moving the market
// on.
constexpr int32_t MARKET_DAYS_FROM = 9;
constexpr int32_t PORTRAIT_SLOT_VISITOR = 1;

// Only the first input record's newly pressed bits are read.
static uint16_t pressed() { return gInputState[0].pressed; }

// Resetting stateFrame lets each handler's "stateFrame == 1" step fire once more in the new state.
static void enterState(int32_t state) {
    gCounter.state = state;
    gCounter.stateFrame = 0;
}

// The gap restarts from frame 0, so every gap milestone runs again.
static void freeCounter() {
    enterState(COUNTER_FREE);
    gCounter.gapFrame = 0;
}

// --- the per-tick panels --------------------------------------------------------

// Panels slide out before any slides in; the typewriter runs with each
// shown speech panel, so with both shown it types two characters a frame.
static void stepPanels() {
    CounterState& c = gCounter;
    // The side panel shuts at once but opens one step a tick.
    if (c.sidePanelMode == 0) c.sidePanelSlide = 0;
    else if (c.sidePanelSlide < COUNTER_PANEL_OPEN) c.sidePanelSlide++;
    bool moving = false;
    for (int32_t slot = 0; slot < 2; slot++) {
        if (c.panelWanted[slot] == 0 && c.panelSlide[slot] > 0) {
            c.panelSlide[slot]--;
            moving = true;
        }
    }
    if (c.pricePanelWanted == 0 && c.pricePanelSlide > 0) {
        c.pricePanelSlide--;
        moving = true;
    }
    // While any panel is still sliding out, none slides in and the typewriter pauses.
    if (moving) return;
    for (int32_t slot = 0; slot < 2; slot++) {
        if (c.panelWanted[slot] == 0) continue;
        if (c.panelSlide[slot] < COUNTER_PANEL_OPEN) {
            c.panelSlide[slot]++;
            moving = true;
        }
        // The typewriter advances once for each wanted speech panel, even one that is already
        // fully open.
        c.shownChars++;
    }
    if (c.pricePanelWanted && c.pricePanelSlide < COUNTER_PANEL_OPEN) c.pricePanelSlide++;
    // The list waits until every panel has stopped moving.
    if (moving || !c.listOpenPending) return;
    // Storage is used only for a pending list other than the lesson list and outside the story
    // tutorial; COUNTER_LIST_LESSON always opens the tutorial list.
    bool storage = c.listOpenPending != COUNTER_LIST_LESSON && !storyFlag(FLAG_STORY_TUTORIAL);
    openItemList(storage ? ITEM_LIST_DELIVERY : ITEM_LIST_TUTORIAL, 1);
    snapListCursor();
    showPointer();
    // Cleared so that the list opens only once per request.
    c.listOpenPending = COUNTER_LIST_NONE;
}

// The item shown on the counter: the showcase's sparkle and burst, and its
// sound on the second frame.
static void stepItemShown() {
    CounterState& c = gCounter;
    // A zero or negative infoFrame means no item is shown.
    if (c.infoFrame <= 0) return;
    if (c.infoFrame >= INFO_SPARKLE_FROM && c.showcaseItem && c.dayTimer % 2 == 0 && !gSEasyDisp) {
        float x = ITEM_SHOWN_X + 64.0f * (randomUnit() - 0.5f);
        float y = ITEM_SHOWN_Y + 64.0f * (randomUnit() - 0.5f);
        spawnScreenEffectSet(x, y, EFFECT_SET_SHOWCASE_SPARKLE, 0.8f, EFFECT_LIFETIME_DEFAULT, EFFECT_ATTACH_FREE);
    }
    if (c.infoFrame >= INFO_FRAME_MAX) return;
    if (c.infoFrame == INFO_BURST_FRAME && c.showcaseItem && !gSEasyDisp)
        spawnScreenEffectSet(ITEM_SHOWN_X, ITEM_SHOWN_Y, EFFECT_SET_SHOWCASE_BURST, 1.0f, EFFECT_LIFETIME_DEFAULT,
                             EFFECT_ATTACH_FREE);
    // The sound plays on the tick infoFrame goes from 1 to 2; the burst at 29 is tested before the
    // step.
    if (++c.infoFrame == 2) playSoundEffect(SOUND_ITEM_SHOWN);
}

// The bonus rows appear a second apart; once all have shown, the total goes
// to the merchant's experience.
static void stepBonus() {
    CounterState& c = gCounter;
    if (c.bonusTimer <= 0) return;
    // bonusTimer ≤ 0 means no bonus is running, so the bonus's start must set it to a positive
    // value.
    c.bonusTimer++;
    int32_t rows = c.bonusRowCount < COUNTER_BONUS_ROWS ? c.bonusRowCount : COUNTER_BONUS_ROWS;
    for (int32_t i = 0; i < rows; i++) {
        if (i * BONUS_ROW_TICKS < c.bonusTimer) c.bonusAnim[i]++;
    }
    // The end uses the unclamped row count; with 3 rows and the timer counting from 1, the rows
    // finish once the timer reaches 181.
    if (c.bonusTimer <= c.bonusRowCount * BONUS_ROW_TICKS) return;
    c.bonusTimer = 0;
    // Only the last shown row's value is added; with no rows the timer simply stops.
    if (rows > 0) runningGameState().merchantExp += c.bonusValues[rows - 1];
}

// --- the gap and the visit's set-up --------------------------------------------

static void setDueText(int32_t days) {
    // 1 gives "by tomorrow" and 3 gives "in 3 days"; snprintf cuts either to COUNTER_TAG_SIZE.
    if (days == 1) snprintf(gCounter.dueText, COUNTER_TAG_SIZE, "by tomorrow");
    else snprintf(gCounter.dueText, COUNTER_TAG_SIZE, "in %d days", days);
}

// This always succeeds, so an order visit from the plan is never dropped for lack of a choice.
static bool setUpOrderVisit(const VisitPlan& plan, int32_t mode) {
    CounterState& c = gCounter;
    c.mode = mode;
    c.customerType = plan.customerType;
    c.customerIndex = plan.customerIndex;
    c.requestRow = plan.requestRow;
    c.orderQuantity = plan.quantity;
    c.orderDays = plan.days;
    snprintf(c.quantityText, COUNTER_TAG_SIZE, "%d", plan.quantity);
    setDueText(plan.days);
    return true;
}

// A buyer or request customer: one time in four a request when requests are
// allowed (not on a trend day with a trend item), else a buyer, and a
// request when the buyer finds nothing.
static bool setUpBuyingVisit() {
    const CounterState& c = gCounter;
    if (storyFlag(FLAG_REQUESTS) && !(c.trendDay && c.trendItem >= 0) && randomInt() % 4 == 0)
        return chooseRequestVisit() != 0;
    // The request is tried only when the buyer finds nothing to want.
    return chooseBuyerItem() != 0 || chooseRequestVisit() != 0;
}

static bool chooseVisit() {
    CounterState& c = gCounter;
    // Lesson 2 is a request, lesson 1 a seller and any other a buyer; the day plan and visitCursor
    // are left alone.
    if (storyFlag(FLAG_STORY_TUTORIAL)) {
        if (c.tutorialLesson == 2) return chooseRequestVisit() != 0;
        if (c.tutorialLesson == 1) return chooseSellerItem() != 0;
        return chooseBuyerItem() != 0;
    }
    // A cursor outside the order gives row -1, so nothing is chosen, though the cursor still
    // advances.
    int32_t row = c.visitCursor >= 0 && c.visitCursor < VISIT_ORDER_SIZE ? gDayPlan.visitOrder[c.visitCursor] : -1;
    bool chosen = false;
    if (row >= 0 && row < VISIT_PLAN_MAX) {
        const VisitPlan& plan = gDayPlan.visitPlan[row];
        switch (plan.kind) {
        case VISIT_ORDER_OVERDUE: chosen = setUpOrderVisit(plan, COUNTER_ORDER_OVERDUE); break;
        case VISIT_ORDER_DUE: chosen = setUpOrderVisit(plan, COUNTER_ORDER_PICKUP); break;
        case VISIT_ORDER_PLACE: chosen = setUpOrderVisit(plan, COUNTER_ORDER_PLACEMENT); break;
        case VISIT_SELL: chosen = chooseSellerItem() != 0; break;
        case VISIT_BUY: chosen = setUpBuyingVisit(); break;
        default: break;
        }
    }
    // The cursor moves on even when the choice failed, so a failed plan row is skipped rather than
    // retried.
    c.visitCursor++;
    return chosen;
}

static void setUpVisit() {
    CounterState& c = gCounter;
    c.visitsDone++;
    // With 5 planned visits, closing is set on the sixth set-up, unless the day is scripted.
    if (!storyFlag(FLAG_SCRIPTED_DAY) && c.visitsDone >= gDayPlan.visitPlanCount + 1) c.closing = 1;
    // Once the plan is used up, the counter stays free and the gap runs again.
    if (c.visitCursor >= gDayPlan.visitPlanCount) {
        freeCounter();
    } else {
        c.showcaseItem = 0;
        if (!chooseVisit()) freeCounter();
    }
    // Faces and the order pick are cleared on every set-up, even when no customer comes.
    c.faces[SLOT_SHOPKEEPER] = c.faces[SLOT_CUSTOMER] = 0;
    c.orderPick = ITEM_KEY_NONE;
    // Loading a portrait makes updateShopDay skip whole ticks until it is done.
    if (!c.closing && c.customerType > SHOPKEEPER_TYPE) {
        c.visitorType = c.customerType;
        startPortraitLoader(PORTRAIT_SLOT_VISITOR);
    }
}

static void runGap() {
    CounterState& c = gCounter;
    c.gapFrame++;
    if (c.gapFrame == GAP_RELEASE_PICTURES) releaseTextureGroup(TEXTURE_GROUP_VISITOR);
    // visitsDone still counts the earlier set-ups here, so vending runs in every other gap: after
    // the first, third and later odd visits.
    if (c.gapFrame == GAP_VENDING && c.visitsDone % 2 == 1 && !storyFlag(FLAG_STORY_TUTORIAL))
        runVendingSales(countPlacedShelves());
    // Story visits are checked only before the first set-up and never in survival; if one starts
    // the quest reward, the gap stops here.
    if (c.gapFrame == GAP_STORY && c.visitsDone == 0 && runningGameState().playMode != PLAY_MODE_SURVIVAL) {
        checkStoryVisits();
        if (c.state == COUNTER_QUEST_REWARD) return;
    }
    // If set-up finds no visit, freeCounter sets gapFrame back to 0, so the whole gap runs again
    // instead of reaching the slide-in.
    if (c.gapFrame == GAP_SETUP) setUpVisit();
    // Before frame 120 the letterbox only shrinks, down to 0.
    if (c.gapFrame < GAP_SLIDE_IN) {
        if (c.letterbox > 0) c.letterbox--;
        return;
    }
    // Slide and letterbox grow together; a slide starting at 0 reaches 32 at gapFrame 151, and the
    // customer then arrives.
    if (c.slide < COUNTER_SLIDE_IN) c.slide++;
    if (c.letterbox < COUNTER_SLIDE_IN) c.letterbox++;
    if (c.slide < COUNTER_SLIDE_IN) return;
    enterState(COUNTER_ARRIVED);
    // A negative key or an unknown item gives a price of 0.
    int32_t row = c.itemKey >= 0 ? findItemDef(itemKeyId(c.itemKey)) : -1;
    c.unitPrice = row >= 0 ? gItemDefinitions[row].price : 0;
    // Haggling starts with base and counter price at the unit price, in round 0.
    c.basePrice = c.counterPrice = c.unitPrice;
    c.round = 0;
}

// --- arrival and the shared endings ------------------------------------------

static void runArrival() {
    CounterState& c = gCounter;
    if (c.tutorialMode) {
        // The runner counts the state's frames: its first resets the lesson.
        if (c.stateFrame == 0) c.tutorialStepFrame = c.tutorialStepIndex = c.tutorialWait = 0;
        runTutorialStep();
        return;
    }
    // The greeting is shown on the first frame, and the panel is asked for on each tick until the
    // line is answered.
    c.stateFrame++;
    if (c.stateFrame == 1) showCustomerLine(0, SHOPKEEPER_GREETING, SLOT_SHOPKEEPER);
    c.panelWanted[SLOT_SHOPKEEPER] = 1;
    if (counterLineAnswered()) {
        enterState(COUNTER_OPENING);
        c.panelWanted[SLOT_SHOPKEEPER] = 0;
    }
}

// The story tutorial's later visits stay at the counter for its comments.
static bool tutorialHoldsCustomer() { return storyFlag(FLAG_STORY_TUTORIAL) && !gCounter.tutorialMode; }

static void runThanks() {
    CounterState& c = gCounter;
    c.stateFrame++;
    // Said once, on the state's first frame.
    if (c.stateFrame == 1) shopkeeperSays(SHOPKEEPER_THANKS);
    if (shopkeeperAnswered()) enterState(COUNTER_SUMMARY);
}

// A later visit of the lessons that failed comes again, so that the lesson
// can be met; a request that nothing in storage fits is let go instead, or it
// would come back for ever and the phase could never close.
static bool failedVisitCanComeAgain() {
    const CounterState& c = gCounter;
    // Only a request can be let go; every other mode comes again.
    if (c.mode != COUNTER_REQUEST) return true;
    // The first non-empty storage key that fits the request row is enough.
    for (int32_t key : runningGameState().storage)
        if (key != ITEM_KEY_NONE && itemFitsRequestRow(key, c.requestRow)) return true;
    return false;
}

static void runLeaving() {
    CounterState& c = gCounter;
    c.stateFrame++;
    // Any leaving ends the deal combo, and it is cleared again on every tick of the state.
    c.combo = 0;
    if (tutorialHoldsCustomer()) {
        if (c.stateFrame > TUTORIAL_WAIT_BEFORE_COMMENT) {
            enterState(COUNTER_TUTORIAL_COMMENT);
            // Whether the lesson repeats is decided once, on entering the comment.
            c.tutorialRedo = failedVisitCanComeAgain() ? 1 : 0;
        }
        return;
    }
    // The customer slides out with the panel shut; the farewell starts on the tick the slide
    // reaches 0. On later ticks stateFrame is past 1, so it is not said again.
    if (c.slide > 0) {
        c.panelWanted[SLOT_SHOPKEEPER] = 0;
        if (--c.slide > 0) return;
        shopkeeperSays(SHOPKEEPER_FAREWELL);
        return;
    }
    c.slide = 0;
    if (c.stateFrame == 1) shopkeeperSays(SHOPKEEPER_FAREWELL);   // the customer had gone already
    if (shopkeeperAnswered()) enterState(COUNTER_AFTER_LEAVING);
}

// States 12 and 13: the customer slides out first (unless the tutorial holds
// it); true on the frame the counter is clear for what follows.
static bool slideOut(bool& justCleared) {
    CounterState& c = gCounter;
    c.stateFrame++;
    // justCleared is true on the first frame, or on the frame the slide reaches 0.
    justCleared = c.stateFrame == 1;
    // A held customer counts as cleared at once, without sliding.
    if (tutorialHoldsCustomer()) return true;
    if (c.slide > 0) {
        if (--c.slide > 0) return false;
        justCleared = true;
    }
    return true;
}

static void runAfterLeaving() {
    bool justCleared;
    if (!slideOut(justCleared)) return;
    gCounter.panelWanted[SLOT_SHOPKEEPER] = 0;
    freeCounter();
}

static void runSummary() {
    CounterState& c = gCounter;
    bool justCleared;
    if (!slideOut(justCleared)) return;
    // A lesson run in tutorial mode ends here, free and without a summary.
    if (c.tutorialMode) {
        c.tutorialMode = 0;
        freeCounter();
        return;
    }
    // Sellers get the purchase summary, order placements the order summary, and every other mode
    // the sale summary.
    if (justCleared) {
        formatCounterItemName(c.itemKey);
        formatCounterPrice(c.counterPrice);
        if (c.mode == COUNTER_SELLER) shopkeeperSays(SHOPKEEPER_PURCHASE_SUMMARY);
        else if (c.mode == COUNTER_ORDER_PLACEMENT) shopkeeperSays(SHOPKEEPER_ORDER_SUMMARY);
        else shopkeeperSays(SHOPKEEPER_SALE_SUMMARY);
    }
    if (!shopkeeperAnswered()) return;
    if (storyFlag(FLAG_STORY_TUTORIAL)) enterState(COUNTER_TUTORIAL_COMMENT);
    else freeCounter();
    // A scripted day closes after its single summary.
    if (storyFlag(FLAG_SCRIPTED_DAY)) c.closing = 1;
}

// --- closing the phase -----------------------------------------------------------

// Where the shopkeeper stands behind the counter after a phase.
static void placeShopkeeperBehindCounter() {
    bool tutorial = storyFlag(FLAG_STORY_TUTORIAL);
    // Only the largest shop size uses the far position.
    bool largest = runningGameState().shopSize == SHOP_SIZE_COUNT - 1;
    if (largest) placeShopkeeper(tutorial ? 9.2f : 11.5f, 16.9f);
    else placeShopkeeper(tutorial ? -1.5f : 0.8f, 9.0f);
}

static void finishPhase() {
    CounterState& c = gCounter;
    GameState& game = runningGameState();
    computeShopAtmosphere();
    c.shopOpening = 0;
    // A phase ended with the counter's list still up (a lesson cancelled
    // while it waits for a choice) puts it away with its pointer: once the
    // counter has stopped, nothing else would read the list's keys.
    if (isItemListOpen()) {
        hideItemList();
        hidePointer();
    }
    releaseTextureGroup(TEXTURE_GROUP_SHOPKEEPER);
    resetCustomers();
    bool tutorial = storyFlag(FLAG_STORY_TUTORIAL);
    // The story tutorial does not advance the day phase.
    if (!tutorial) {
        game.dayPhase++;
        clearPlaceEventFlags();
    }
    // Phase 4 is the last: it is clamped, and the shop is entered with gShopDayPhase set to 1.
    if (game.dayPhase >= LAST_DAY_PHASE) {
        game.dayPhase = LAST_DAY_PHASE;
        gShopDayPhase = 1;
        enterShop();
    } else {
        letHeroineWalk();
        placeShopkeeperBehindCounter();
        if (!tutorial && game.date >= MARKET_DAYS_FROM && randomInt() % 3 == 0) {
            advanceMarketDay();
            startNewsBanner();
        }
    }
    if (storyFlag(FLAG_SCRIPTED_DAY)) {
        setStoryFlag(FLAG_SCRIPTED_DAY, 0);
        setStoryFlag(FLAG_SCRIPTED_DAY_DONE, 1);
    }
    if (tutorial) {
        setStoryFlag(FLAG_STORY_TUTORIAL, 0);
        // The lessons count as done unless this was a repeat; the repeat flag is cleared either
        // way.
        if (!storyFlag(FLAG_TUTORIAL_REPEAT)) {
            setStoryFlag(FLAG_COUNTER_LESSONS, 0);
            setStoryFlag(FLAG_COUNTER_LESSONS_DONE, 1);
        }
        setStoryFlag(FLAG_TUTORIAL_REPEAT, 0);
    }
    startFadeIn(0, CLOSING_FADE_IN);
    cameraFollowPlayer();
}

// The phase closes once it has run its minimum and the bonus is paid; the
// fade-out then ends it.
static void runClosing() {
    CounterState& c = gCounter;
    // Closing 1 waits until the bonus is paid and dayTimer is past the minimum, then starts the
    // fade and moves to 2.
    if (c.closing == 1) {
        if (c.bonusTimer == 0 && c.dayTimer > COUNTER_CLOSING_MIN_TICKS) {
            startFadeOut(0, COUNTER_CLOSING_FADE);
            c.closing = 2;
        }
        return;
    }
    // In closing 2, each tick only waits for the fade-out to finish.
    if (isFadeOutDone()) finishPhase();
}

// --- the tick -------------------------------------------------------------------

static void dispatchState() {
    CounterState& c = gCounter;
    // The shared states are handled first; any other state goes to the current mode's handler.
    switch (c.state) {
    case COUNTER_FREE: runGap(); return;
    case COUNTER_ARRIVED: runArrival(); return;
    case COUNTER_QUEST_REWARD: updateQuestReward(); return;
    case COUNTER_THANKS: runThanks(); return;
    case COUNTER_LEAVES: runLeaving(); return;
    case COUNTER_SUMMARY: runSummary(); return;
    case COUNTER_AFTER_LEAVING: runAfterLeaving(); return;
    case COUNTER_TUTORIAL_COMMENT:
    case COUNTER_TUTORIAL_LEAVE: updateTutorialComment(); return;
    default: break;
    }
    switch (c.mode) {
    case COUNTER_SELLER: updateSellerCounter(); break;
    case COUNTER_REQUEST: updateRequestCounter(); break;
    case COUNTER_BUYER: updateBuyerCounter(); break;
    case COUNTER_ORDER_PLACEMENT: updateOrderPlacement(); break;
    case COUNTER_ORDER_PICKUP: updateOrderPickup(); break;
    case COUNTER_ORDER_OVERDUE: updateOrderOverdue(); break;
    default: break;
    }
}

void updateShopDay() {
    CounterState& c = gCounter;
    // While a portrait loads, the whole tick is skipped, dayTimer included.
    if (gPortraitState == PORTRAIT_LOADING) return;
    // While the prompt is open, only the prompt runs. A yes raises dayTimer to the minimum, so the
    // next tick's step to minimum + 1 lets runClosing fade at once if no bonus is running.
    if (c.cancelPromptOpen) {
        int32_t answer = updateYesNoWindow(0);
        if (answer == 1) {
            c.closing = 1;
            if (c.dayTimer < COUNTER_CLOSING_MIN_TICKS) c.dayTimer = COUNTER_CLOSING_MIN_TICKS;
            c.cancelPromptOpen = 0;
        } else if (answer == 2) {
            c.cancelPromptOpen = 0;
        }
        return;
    }
    c.dayTimer++;
    if (c.levelUpFlash > 0 && ++c.levelUpFlash > LEVEL_UP_FLASH_TICKS) c.levelUpFlash = 0;
    moveFollowers();
    stepPanels();
    // The choice prompt fades out only outside its own state and outside tutorial mode.
    if (!c.tutorialMode && c.state != COUNTER_CHOICE && c.choiceFade > 0) c.choiceFade--;
    stepItemShown();
    stepBonus();
    stepCounterCamera();
    // The confirm that turns to page two ends the tick, so that press reaches no state handler.
    if (c.hasPage2 && c.speechDone && (pressed() & COUNTER_CONFIRM)) {
        memcpy(c.speechText, c.page2, COUNTER_TEXT_SIZE);
        c.shownChars = 0;
        c.hasPage2 = 0;
        c.speechDone = 0;
        return;
    }
    // While closing, no state or mode handler runs.
    if (c.closing) {
        runClosing();
        return;
    }
    dispatchState();
}

int32_t askCancelTutorial() {
    CounterState& c = gCounter;
    // A prompt opens only in tutorial mode 1 before closing and when none is already up; 1 reports
    // that it opened.
    if (c.closing != 0 || c.tutorialMode != 1 || c.cancelPromptOpen) return 0;
    openYesNoWindow("Cancelling tutorial. Are you sure?", 1, 0);
    c.cancelPromptOpen = 1;
    return 1;
}
