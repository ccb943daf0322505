/*
 * Runs the counter's scripted tutorial lessons, each a table of TutorialStep rows chosen by
 * gCounter.tutorialLesson. On each tick, runTutorialStep starts the current row's command on the
 * row's first frame, then waitForStep polls whatever that command waits for: an answered line, any
 * button, price entry and the "Okay!" choice, a customer swap, or a list pick. Branch commands
 * compare the price with the item's worth or with a remembered price, pick a target letter and
 * jump to that row's step number. A TUTORIAL_END row hands the counter to COUNTER_SUMMARY.
 * updateTutorialComment later shows the customer's closing comment and slides the customer out
 * before the counter goes free.
 */
#include "shop/counter_tutorial.h"

#include "engine/dialogs.h"
#include "engine/input.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/story_flags.h"
#include "shop/counter.h"
#include "shop/item_db.h"
#include "shop/item_list.h"
#include "shop/negotiation.h"
#include "shop/tutorial_scripts.h"

namespace {

// What the current step waits for.
enum TutorialWait : int32_t {
    // jump sets this; waitForStep ignores it, and the next tick, at frame 0, starts the target
    // row.
    WAIT_NOTHING = -1,     // a jump: the target starts next tick
    WAIT_SPEECH = 0,
    WAIT_BUTTON = 1,
    WAIT_PRICE = 3,
    WAIT_CHOICE = 4,
    WAIT_SWAP = 5,
    WAIT_LIST = 6,
};

// Comment rows after a lesson's end.
enum CommentRow : int32_t {
    // Negative step numbers that commentRow looks up in the lesson's table.
    COMMENT_REDO = -2,
    COMMENT_SECOND = -3,
    COMMENT_OTHERS = -4,
};

constexpr int32_t LESSON_BUYING = 1;          // its price branch has its own bands
// For the first ticks below this count the customer slides out one unit a tick down to 0, then
// back in to COUNTER_SLIDE_IN.
constexpr int32_t SWAP_TICKS = 32;            // the customer slides out and back in
constexpr float CHOICE_POINTER_Y = 386.0f;    // where the counter's "Okay!" row is

uint16_t pressed() { return gInputState[0].pressed; }
// The raw state, so holding cancel answers line after line.
uint16_t held() { return gInputState[0].raw; }

const TutorialStep* lessonRows() {
    int32_t lesson = gCounter.tutorialLesson;
    // An out-of-range lesson falls back to lesson 0's table.
    if (lesson < 0 || lesson >= TUTORIAL_LESSON_COUNT) lesson = 0;
    return gTutorialScripts[lesson];
}

const TutorialStep& currentRow() {
    int32_t index = gCounter.tutorialStepIndex;
    // An out-of-range index stays on the table's last row.
    if (index < 0 || index >= TUTORIAL_STEP_MAX) index = TUTORIAL_STEP_MAX - 1;
    return lessonRows()[index];
}

void nextStep() {
    gCounter.tutorialStepIndex++;
    // Frame 0 makes runTutorialStep start the new row's command on the next tick.
    gCounter.tutorialStepFrame = 0;
    // A lesson that runs off its table ends there.
    if (gCounter.tutorialStepIndex >= TUTORIAL_STEP_MAX) gCounter.tutorialStepIndex = TUTORIAL_STEP_MAX - 1;
}

// When no row has that step, jumpToTutorialStep leaves the index alone, so the same row's command
// runs again next tick.
void jump(int32_t step) {
    jumpToTutorialStep(step);
    gCounter.tutorialStepFrame = 0;
    gCounter.tutorialWait = WAIT_NOTHING;
}

// Target letter 0 (A) .. 6 (G) of the current row.
void jumpTo(int32_t letter) { jump(currentRow().targets[letter]); }

void say(const TutorialStep& row, int32_t slot) {
    showScriptLine(row.text, slot, row.face);
    // Both panels show the one page: the other speaker's panel closes first.
    gCounter.panelWanted[slot] = 1;
    gCounter.panelWanted[1 - slot] = 0;
    gCounter.tutorialWait = WAIT_SPEECH;
}

// The item the lesson deals in, named in its lines and priced at its worth.
void dealInLessonItem(int32_t key) {
    CounterState& c = gCounter;
    c.itemKey = key;
    formatCounterItemName(key);
    int32_t row = key >= 0 ? findItemDef(itemKeyId(key)) : -1;
    // An item without a definition is priced at 0; unit, base and entered prices all start equal.
    c.unitPrice = c.basePrice = c.counterPrice = row >= 0 ? gItemDefinitions[row].price : 0;
}

void showLessonItem() {
    CounterState& c = gCounter;
    dealInLessonItem(makeItemKey(ITEM_LESSON_SWORD, 0, 0));
    c.infoFrame = 1;
    // -1 means none is remembered yet, so waitForChoice records the first price agreed.
    c.rememberedPrice = -1;
    c.round = 0;
}

// The price against the item's worth: bands A (far too low) to G.
int32_t priceBand() {
    const CounterState& c = gCounter;
    float p = static_cast<float>(c.counterPrice), u = static_cast<float>(c.unitPrice);
    double pd = c.counterPrice, ud = c.unitPrice;
    if (c.tutorialLesson == LESSON_BUYING) {
        if (p <= 0.2f * u) return 0;
        if (p < 0.7f * u) return 1;
        if (p < 0.9f * u) return 2;
        if (p < u) return 3;
        if (p == u) return 4;
        if (pd < 1.5 * ud) return 5;
        return 6;
    }
    if (p < 0.5f * u) return 0;
    if (p < 0.7f * u) return 1;
    if (p < u) return 2;
    if (p == u) return 3;
    if (pd < 1.3 * ud) return 4;
    if (pd < 2.0 * ud) return 5;
    return 6;
}

// The price against the one remembered, for a discount asked.
int32_t discountBand() {
    const CounterState& c = gCounter;
    float p = static_cast<float>(c.counterPrice), u = static_cast<float>(c.unitPrice);
    int32_t r = c.rememberedPrice;
    if (c.counterPrice > r) return 6;
    if (c.counterPrice == r) return p < 1.3f * u ? 4 : 5;
    if (p < 0.7f * u) return 0;
    if (p < u) return 1;
    if (p < 1.3f * u) return 2;
    return 3;
}

// The price against the one remembered, for a cost asked.
int32_t costBand() {
    const CounterState& c = gCounter;
    float p = static_cast<float>(c.counterPrice), u = static_cast<float>(c.unitPrice);
    int32_t r = c.rememberedPrice;
    if (c.counterPrice < r) return 0;
    if (c.counterPrice == r) return p >= 0.5f * u ? 2 : 1;
    return p < 0.9f * u ? 3 : 4;
}

bool chosenItemIsWeapon() {
    int32_t key = gCounter.itemKey;
    int32_t row = key >= 0 ? findItemDef(itemKeyId(key)) : -1;
    return row >= 0 && (gItemDefinitions[row].categoryFlags & ITEM_FLAG_WEAPON) != 0;
}

// Commands that wait for nothing call nextStep, so their row ends in one tick. Branches use a
// letter as an index into the row's targets.
void startCommand(const TutorialStep& row) {
    CounterState& c = gCounter;
    switch (row.command) {
    case TUTORIAL_SHOPKEEPER_SAYS: say(row, SLOT_SHOPKEEPER); break;
    case TUTORIAL_CUSTOMER_SAYS: say(row, SLOT_CUSTOMER); break;
    case TUTORIAL_SHOW_ITEM:
        showLessonItem();
        nextStep();
        break;
    case TUTORIAL_SHOW_PRICE:
        c.pricePanelWanted = 1;
        countPriceDigits();
        c.panelWanted[SLOT_SHOPKEEPER] = c.panelWanted[SLOT_CUSTOMER] = 0;
        c.tutorialWait = WAIT_BUTTON;
        break;
    case TUTORIAL_ENTER_PRICE:   // no speech panel over the digits
        c.panelWanted[SLOT_SHOPKEEPER] = c.panelWanted[SLOT_CUSTOMER] = 0;
        c.pricePanelWanted = 1;
        clampCounterPrice();
        countPriceDigits();
        c.tutorialWait = WAIT_PRICE;
        break;
    case TUTORIAL_PRICE_BRANCH: jumpTo(priceBand()); break;
    case TUTORIAL_GOTO: jumpTo(0); break;
    case TUTORIAL_HIDE_ITEM:
        c.infoFrame = 0;
        nextStep();
        break;
    case TUTORIAL_SWAP_CUSTOMER: c.tutorialWait = WAIT_SWAP; break;
    case TUTORIAL_OPEN_LIST:
        c.listOpenPending = COUNTER_LIST_LESSON;
        c.tutorialWait = WAIT_LIST;
        break;
    case TUTORIAL_WEAPON_BRANCH: jumpTo(chosenItemIsWeapon() ? 0 : 1); break;
    // A price at or below the worth takes target B; a higher price takes A.
    case TUTORIAL_HIGH_BRANCH: jumpTo(c.counterPrice <= c.unitPrice ? 1 : 0); break;
    case TUTORIAL_DISCOUNT_BRANCH: jumpTo(discountBand()); break;
    case TUTORIAL_COST_BRANCH: jumpTo(costBand()); break;
    case TUTORIAL_REMEMBER_PRICE:
        c.rememberedPrice = c.counterPrice;
        nextStep();
        break;
    default:   // a word the loader did not know: passed over
        nextStep();
        break;
    }
}

// Price entry, then "Okay!" / "Start Again" after the buyer's offer.
void waitForPrice() {
    CounterState& c = gCounter;
    editCounterPrice();
    if (!(pressed() & COUNTER_CONFIRM)) return;
    // The buyer's offer is refreshed on each confirm, before the "Okay!" choice opens.
    updateBuyerOffer();
    c.panelWanted[SLOT_SHOPKEEPER] = 0;
    openCounterChoice(CHOICE_POINTER_Y);
    c.tutorialWait = WAIT_CHOICE;
}

void waitForChoice() {
    CounterState& c = gCounter;
    int32_t answer = updateCounterChoice(CHOICE_POINTER_Y);
    if (answer == 1) {
        // Only the first price agreed is remembered; later choices leave it, so the discount and
        // cost branches compare against it.
        if (c.rememberedPrice == -1) c.rememberedPrice = c.counterPrice;
        hidePointer();
        c.pricePanelWanted = 0;
        nextStep();
    } else if (answer == 2) {
        c.tutorialWait = WAIT_PRICE;
    }
}

void waitForSwap() {
    CounterState& c = gCounter;
    // tutorialStepFrame is already 1 on the command's tick, so the customer slides out over frames
    // 1 to 31.
    if (c.tutorialStepFrame < SWAP_TICKS) {
        if (c.slide > 0) c.slide--;
    } else if (c.slide < COUNTER_SLIDE_IN) {
        c.slide++;
    } else {
        nextStep();
    }
}

void waitForList() {
    CounterState& c = gCounter;
    // No list input is read while listOpenPending is nonzero.
    if (c.listOpenPending) return;   // the list opens once the panels settle
    int32_t result = handleItemListInput(1);
    if (result == ITEM_LIST_CONFIRMED) playSoundEffect(SOUND_CONFIRM);
    if (result != ITEM_LIST_CHOSEN) return;
    // The price that follows is the chosen item's, not the last item shown.
    dealInLessonItem(getSelectedListItemKey());
    hidePointer();
    hideItemList();
    c.pricePanelWanted = 0;
    nextStep();
}

void waitForStep() {
    CounterState& c = gCounter;
    switch (c.tutorialWait) {
    case WAIT_SPEECH:
        // A finished line goes on with a confirm press or while cancel is held.
        if (c.speechDone && ((pressed() & COUNTER_CONFIRM) || (held() & COUNTER_CANCEL))) {
            c.speechDone = 0;
            playSoundEffect(SOUND_LINE_ANSWERED);
            nextStep();
        }
        break;
    case WAIT_BUTTON:
        // Any newly pressed button goes on.
        if (pressed()) nextStep();
        break;
    case WAIT_PRICE: waitForPrice(); break;
    case WAIT_CHOICE: waitForChoice(); break;
    case WAIT_SWAP: waitForSwap(); break;
    case WAIT_LIST: waitForList(); break;
    default: break;
    }
}

// The comment row of the lesson: -2 after a failed visit, -3 after the
// second, -4 after the others; null when the lesson has none.
const TutorialStep* commentRow(int32_t number) {
    const TutorialStep* rows = lessonRows();
    // The whole table is searched, even past an END row, but END rows themselves never match.
    for (int32_t i = 0; i < TUTORIAL_STEP_MAX; i++)
        if (rows[i].step == number && rows[i].command != TUTORIAL_END) return &rows[i];
    return nullptr;
}

}  // namespace

void jumpToTutorialStep(int32_t step) {
    const TutorialStep* rows = lessonRows();
    // The search stops at the first END row; a missing step leaves the index as it was.
    for (int32_t i = 0; i < TUTORIAL_STEP_MAX && rows[i].command != TUTORIAL_END; i++) {
        if (rows[i].step == step) {
            gCounter.tutorialStepIndex = i;
            return;
        }
    }
}

void runTutorialStep() {
    CounterState& c = gCounter;
    const TutorialStep& row = currentRow();
    // Checked before the item-info window, so a finished lesson reaches the summary even while
    // that window is up.
    if (row.command == TUTORIAL_END) {
        c.panelWanted[SLOT_SHOPKEEPER] = c.panelWanted[SLOT_CUSTOMER] = 0;
        c.state = COUNTER_SUMMARY;
        c.stateFrame = 0;
        c.speechDone = 0;
        return;
    }
    if (!beginCounterHandler()) return;   // the item-info window has the input
    if (c.tutorialStepFrame == 0) {
        c.tutorialStepFrame = 1;
        startCommand(row);
    } else {
        c.tutorialStepFrame++;
    }
    waitForStep();
    // The choice fades out one unit a tick whenever the step is not waiting on it.
    if (c.tutorialWait != WAIT_CHOICE && c.choiceFade > 0) c.choiceFade--;
    endCounterHandler();
}

void updateTutorialComment() {
    CounterState& c = gCounter;
    c.stateFrame++;
    if (c.state == COUNTER_TUTORIAL_COMMENT) {
        if (c.stateFrame == 1) {
            int32_t number = COMMENT_OTHERS;
            // After a redo, visitsDone and visitCursor each step back by one, never below 0. The
            // second visit gets its own comment, and every other visit gets COMMENT_OTHERS.
            if (c.tutorialRedo) {
                if (c.visitsDone > 0) c.visitsDone--;
                if (c.visitCursor > 0) c.visitCursor--;
                number = COMMENT_REDO;
            } else if (c.visitsDone == 2) {
                number = COMMENT_SECOND;
            }
            c.tutorialRedo = 0;
            const TutorialStep* comment = commentRow(number);
            // A lesson without that comment row shows an empty line, which still waits for an
            // answer.
            showScriptLine(comment ? comment->text : "", SLOT_CUSTOMER, 0);
            c.panelWanted[SLOT_CUSTOMER] = 1;
        }
        if (counterLineAnswered()) {
            c.panelWanted[SLOT_CUSTOMER] = 0;
            c.state = COUNTER_TUTORIAL_LEAVE;
            c.stateFrame = 0;
        }
        return;
    }
    // The customer slides out one unit a tick before the counter is freed and its gap count
    // restarts.
    if (c.slide > 0) {
        c.slide--;
        return;
    }
    c.state = COUNTER_FREE;
    c.stateFrame = 0;
    c.gapFrame = 0;
}

void setTutorialLesson(int32_t lesson) { gCounter.tutorialLesson = lesson; }
