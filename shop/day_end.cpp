// The day's report with the week's payment, the item choice after a run and
// the day's counters and growth they settle.
#include "shop/day_end.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/scene_pictures.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "field/field_state.h"
#include "shop/item_db.h"
#include "shop/item_list.h"
#include "shop/negotiation.h"
#include "shop/orders.h"
#include "shop/shop_files.h"
#include "shop/storage.h"
#include "story/story.h"

// The report's state lives from openDayReport through finishDay, which calls openDayReport again
// to start the next day's report fresh.
ItemChoiceState gItemChoice;
DayReportState gDayReport;
// Set by finishDay before it enters the game-over or ending-save scene: the short-payment mark and
// whether the last story day was paid.
int32_t gDayEndUnpaid;
int32_t gDayEndFinal;

// Value-initialised, then each chosen slot is set to ITEM_KEY_NONE, so an empty slot reads as none
// whatever that key's value is.
void resetItemChoiceState() {
    gItemChoice = ItemChoiceState{};
    for (int32_t& key : gItemChoice.chosenItems) key = ITEM_KEY_NONE;
}

void resetDayReportState() {
    gDayReport = DayReportState{};
    gDayEndUnpaid = gDayEndFinal = 0;
}

// Level 49 and above gives 3 slots, 15 to 48 gives 2, and below 15 gives 1.
int32_t itemChoiceSlots(int32_t merchantLevel) { return merchantLevel >= 49 ? 3 : merchantLevel >= 15 ? 2 : 1; }

// dayStartMoney is the base that openDayReport measures the day's profit from.
void resetDayCounters(GameState& game) {
    game.dayStartMoney = game.money;
    game.dayScore = 0;
    for (int32_t list = 0; list < DAY_LOG_COUNT; ++list) {
        game.dayLogCounts[list] = 0;
        for (int32_t& key : game.dayLogs[list]) key = ITEM_KEY_NONE;
    }
}

// --- quota, points and rank --------------------------------------------------------

constexpr int32_t STORY_CHECK_DAY = 8;
constexpr int32_t STORY_LAST_DAY = 36;

// In survival, week = date / 7 + 1; weeks 1 to 6 read the table, and later weeks owe (week - 4)
// million. Example: date 49 gives week 8 and 4,000,000, capped at INT32_MAX. Other modes use the
// bracket of the week's end day. divided gives a hundredth: 30000 becomes 300.
int32_t quotaFor(int32_t playMode, int32_t date, int32_t weekEndDay, bool divided) {
    int32_t quota;
    if (playMode == PLAY_MODE_SURVIVAL) {
        static const int32_t SURVIVAL_WEEKS[6] = {20000, 80000, 200000, 500000, 1000000, 2000000};
        int32_t week = date / 7 + 1;
        if (week >= 7) {
            int64_t due = static_cast<int64_t>(week - 4) * 1000000;
            quota = due > INT32_MAX ? INT32_MAX : static_cast<int32_t>(due);
        } else {
            quota = SURVIVAL_WEEKS[week >= 1 ? week - 1 : 0];
        }
    } else {
        int32_t d = weekEndDay;
        if (d <= 0) quota = 300;
        else if (d <= 8) quota = 10000;
        else if (d <= 15) quota = 30000;
        else if (d <= 22) quota = 80000;
        else if (d <= 29) quota = 200000;
        else quota = 500000;
    }
    return divided ? quota / 100 : quota;
}

// Survival quotas depend only on the date, so no week end day is looked up.
int32_t quotaOf(const GameState& game) {
    int32_t weekEnd = game.playMode == PLAY_MODE_SURVIVAL ? 0 : weekEndDayOf(game);
    return quotaFor(game.playMode, game.date, weekEnd, game.storyFlags[FLAG_QUOTA_DIVIDED] != 0);
}

int32_t getQuota() {
    const GameState& game = runningGameState();
    if (game.playMode != PLAY_MODE_SURVIVAL) getWeekEndDay();
    return quotaOf(game);
}

// Profit is scored per third of the quota: profit equal to quota / 3 gives 100. Each sold item
// adds 10, and bought and found add 30/4 and 30/5 each, truncated over the whole product. Example:
// quota 30000, profit 5000, 3 sold, 4 bought gives 50 + 30 + 30 = 110. A loss scores 0 for profit.
int32_t reportPoints(int32_t profit, int32_t quota, int32_t sold, int32_t bought, int32_t found) {
    int64_t third = quota / 3;
    // A quota below 3 would divide by zero: it counts as a third of 1.
    if (third < 1) third = 1;
    int64_t points = (profit > 0 ? static_cast<int64_t>(profit) * 100 / third : 0) + sold * 30 / 3 + bought * 30 / 4 +
                     found * 30 / 5;
    return points > INT32_MAX ? INT32_MAX : static_cast<int32_t>(points);
}

// Rank 0 is best (81 points and more), 4 is worst (20 and less); 110 points gives rank 0.
int32_t reportRank(int32_t points) {
    if (points >= 81) return 0;
    if (points >= 61) return 1;
    if (points >= 41) return 2;
    if (points >= 21) return 3;
    return 4;
}

// --- the bag and the day's growth ----------------------------------------------------

void returnBagToStock() {
    for (int32_t key : gBag) {
        if (key == ITEM_KEY_NONE) continue;
        bool departed = strikeFromDeparture(key);
        addItemToStorage(key);
        if (!departed) logSoldItem(key, 2);
    }
}

// Adds sqrt(price / 10 + 10) and truncates after adding: price 900 adds 10, and an item with no
// definition adds about 3.16. The fractions are lost on each call.
void addGrowth(int32_t itemKey) {
    int32_t row = findItemDef(itemKeyId(itemKey));
    int32_t price = row >= 0 ? gItemDefinitions[row].price : 0;
    GameState& game = runningGameState();
    float grown = static_cast<float>(game.dayScore) + std::sqrt(static_cast<float>(price / 10 + 10));
    game.dayScore = heldScore(static_cast<int64_t>(grown));
}

// --- the report ---------------------------------------------------------------------

constexpr int32_t COUNT_START = 45;
constexpr int32_t RANK_VOICE_TIME = 60;
constexpr int32_t RANK_SOUND_TIME = 70;
constexpr int32_t REPORT_CONFIRM_TIME = 131;
constexpr int32_t PAYMENT_SOUND_FRAME = 4;
constexpr int32_t PAYING_FROM = 61;
constexpr int32_t PAY_END_DELAY = 10;
constexpr int32_t SHAKE_AFTER_END = 90;
constexpr int32_t LEAVE_AFTER_END = 100;
constexpr int32_t SHAKE_TICKS = 16;
constexpr int32_t PANEL_INPUT_FROM = 47;

// Whose camera values the report's view is measured from.
constexpr float REPORT_DISTANCE = 36.0f;
constexpr float REPORT_ELEVATION = 3.5f;
constexpr float REPORT_HEIGHT = -1.8f;

// RANK_VOICES must hold one voice per report rank, since runReportPhase indexes it by rank.
static_assert(sizeof RANK_VOICES / sizeof RANK_VOICES[0] == REPORT_RANK_COUNT);

// pressed() reacts once per press, repeated() also while a button is held; both read the first
// input slot.
static uint16_t pressed() { return gInputState[0].pressed; }
static uint16_t repeated() { return gInputState[0].repeat; }

// The day's score is added to the total before totalBefore is derived, so totalBefore is the total
// as it stood before. After finishDay resets the counters, the profit and day score here are 0.
void openDayReport() {
    GameState& game = runningGameState();
    closePopupMessage(0);
    gDayReport = DayReportState{};
    DayReportState& r = gDayReport;
    r.quota = getQuota();
    game.totalScore = addScore(game.totalScore, game.dayScore);
    r.totalBefore = game.totalScore - game.dayScore;
    // Formed wide: a loop's money may stand anywhere in its range.
    int64_t profit = static_cast<int64_t>(game.money) - game.dayStartMoney;
    r.profit = static_cast<int32_t>(profit < INT32_MIN ? INT32_MIN : profit > INT32_MAX ? INT32_MAX : profit);
    int32_t points = reportPoints(r.profit, r.quota, game.dayLogCounts[0], game.dayLogCounts[1], game.dayLogCounts[2]);
    r.rank = reportRank(points);
    r.reportDay = game.date;
    gFieldTicks = 0;
    gShopSequence = SHOP_SEQUENCE_MORNING;
    gFrozenFrameStep = 0;
    gAfterimageStep = 0;
    resetEffects(1);
}

// The shop stays in view behind the report, seen from further and lower.
static void placeReportCamera() {
    const FieldCameraState& cam = gFieldCamera;
    holdScriptedCamera();
    setCameraOffsets(CameraOffsets{REPORT_DISTANCE - CAMERA_DEFAULTS.distance,
                                   REPORT_ELEVATION - CAMERA_DEFAULTS.elevation,
                                   REPORT_HEIGHT - CAMERA_DEFAULTS.height});
    Vector3 target = cam.cameraTarget;
    target.x += (0.0f - target.x) * 0.2f;
    target.z += (0.0f - target.z) * 0.2f;
    float d = cam.cameraOffsets.distance + cam.cameraDistance;
    placeCamera(Vector3{target.x + d * std::sin(gCamera.yaw),
                        target.y + cam.cameraOffsets.elevation + cam.cameraElevation,
                        target.z - d * std::cos(gCamera.yaw)},
                target);
    updateFieldCamera();
    // The report counts every effect-object slot as live.
    countEveryEffectObject();
    updateEffectObjects();
}

// One step of a count toward its goal: a hundredth of it plus a random part,
// never past it.
static int32_t countToward(int32_t shown, int32_t goal, int32_t scale) {
    if (shown == goal) return shown;
    int32_t unit = static_cast<int32_t>(std::llabs(static_cast<int64_t>(scale)) / 100);
    int64_t step = unit + randomInt() % (unit > 10 ? unit : 10);
    int64_t gap = static_cast<int64_t>(goal) - shown;
    if (gap > 0) return gap < step ? goal : static_cast<int32_t>(shown + step);
    return -gap < step ? goal : static_cast<int32_t>(shown - step);
}

static void beginLeaving() { gDayReport.leaving = 1; }

// The fade-out is done: the day is over.
static void finishDay() {
    DayReportState& r = gDayReport;
    GameState& game = runningGameState();
    resetDayCounters(game);
    game.dayPhase = 0;
    if (game.shopSize >= 0 && game.shopSize < SHOP_SIZE_COUNT) gStageIndex = game.shopSize;
    countDownOrders(game);
    bool storyPlay = game.playMode != PLAY_MODE_SURVIVAL && game.playMode != PLAY_MODE_ENDLESS;
    bool checkDay = storyPlay && (game.date == STORY_CHECK_DAY || game.date == STORY_LAST_DAY);
    if (r.paidShort || checkDay) {
        gDayEndUnpaid = r.paidShort;
        gDayEndFinal = game.date == STORY_LAST_DAY && !r.paidShort && storyPlay;
        clearOverlayOpening();
        // The shop and the report are left for a black scene: their pictures
        // go now, so the shop that scene brings back loads into empty slots.
        releaseResultsTextures();
        releaseFieldResources();
        gGameMode = gDayEndFinal ? GAME_MODE_ENDING_SAVE : GAME_MODE_GAME_OVER;
        if (gDayEndFinal) enterEndingSaveScene();
        else enterGameOverScene();
        startSceneLoader();
        // The report left under a fade-out; those scenes draw black under
        // their scenes and windows, which must not stay covered.
        startFadeIn(0, DAY_REPORT_FADE);
        openDayReport();
        return;
    }
    toggleOverlayScreen(OVERLAY_RESULTS);
    startFadeIn(0, DAY_REPORT_FADE);
    enterShopFromDoor();
    openDayReport();
}

static void runLeaving() {
    DayReportState& r = gDayReport;
    // The first tick of leaving starts the fade-out; later ticks wait for it to finish and then
    // close the day.
    if (r.leaving++ == 1) startFadeOut(0, DAY_REPORT_FADE);
    else if (isFadeOutDone()) finishDay();
}

// Not a payment day: the count-up, the rank and the end of the report.
static void runReportPhase() {
    // While timer is 0: waits COUNT_START frames, then counts the profit up one step per frame,
    // then the score. After that the timer runs the rank voice, the stamp sound and, from
    // REPORT_CONFIRM_TIME, the confirm press.
    DayReportState& r = gDayReport;
    GameState& game = runningGameState();
    if (r.timer == 0) {
        if (++r.countFrame <= COUNT_START) return;
        if (r.shownProfit != r.profit) {
            r.shownProfit = countToward(r.shownProfit, r.profit, r.profit);
            return;
        }
        if (r.shownScore != game.dayScore) {
            r.shownScore = countToward(r.shownScore, game.dayScore, game.dayScore);
            return;
        }
    }
    r.timer++;
    if (r.timer == RANK_VOICE_TIME && r.rank >= 0 && r.rank < REPORT_RANK_COUNT) playVoice(RANK_VOICES[r.rank]);
    if (r.timer == RANK_SOUND_TIME) playSoundEffect(SOUND_STAMP);
    if (r.timer < REPORT_CONFIRM_TIME || !(pressed() & BUTTON_CONFIRM)) return;
    // The date is held below GAME_DATE_MAX before it advances.
    if (game.date > GAME_DATE_MAX - 1) game.date = GAME_DATE_MAX - 1;
    // A payment is due outside endless play when every day is a payment day, or when today is the
    // week's end day.
    bool payment = game.playMode != PLAY_MODE_ENDLESS &&
                   (storyFlag(FLAG_PAY_EVERY_DAY) || getDayInSeason(game) == getWeekEndDay());
    if (payment) {
        playVoice(PAYMENT_DAY_VOICE);
        r.paymentDay = 1;
        r.paymentShort = game.money < r.quota;
    } else {
        beginLeaving();
    }
    // The date advances here, so runPayment and finishDay already compare against the next day's
    // date.
    game.date++;
}

static void stepLogPanels() {
    DayReportState& r = gDayReport;
    const GameState& game = runningGameState();
    r.panelFrame++;
    // Each of the three panels gets its sound as it pops in; input counts only from
    // PANEL_INPUT_FROM.
    if (r.panelFrame == 4 || r.panelFrame == 12 || r.panelFrame == 20) playSoundEffect(SOUND_BALLOON);
    if (r.panelFrame < PANEL_INPUT_FROM) return;
    uint16_t keys = repeated();
    if (keys & BUTTON_LEFT) {
        // Left and right wrap around the DAY_LOG_COUNT lists.
        r.selectedList = (r.selectedList + DAY_LOG_COUNT - 1) % DAY_LOG_COUNT;
        playSoundEffect(SOUND_CURSOR);
    }
    if (keys & BUTTON_RIGHT) {
        r.selectedList = (r.selectedList + 1) % DAY_LOG_COUNT;
        playSoundEffect(SOUND_CURSOR);
    }
    // A list shorter than LOG_ROWS_SHOWN gives a negative last, so down never scrolls it.
    int32_t last = game.dayLogCounts[r.selectedList] - LOG_ROWS_SHOWN;
    int32_t& scroll = r.scroll[r.selectedList];
    if ((keys & BUTTON_UP) && scroll > 0) {
        scroll--;
        playSoundEffect(SOUND_CURSOR);
    }
    if ((keys & BUTTON_DOWN) && scroll < last) {
        scroll++;
        playSoundEffect(SOUND_CURSOR);
    }
}

static bool paidInFull() { return gDayReport.payEndFrame > 0 && !gDayReport.paidShort; }

// The week is paid: the report music and a coin shower, every tick.
static void celebrate() {
    gReportMusicFlag = 1;
    float x = (randomUnit() - 0.5f) * 20.0f;
    spawnEffectObject(nullptr, x, 10.0f, 20.0f, EFFECT_REPORT_CONFETTI, 0.2f, 1);
}

// From PAYING_FROM, each frame moves money into paid. The step is paid / 50 plus a random part,
// capped by what is still owed and by the money left, so payment starts slowly and speeds up. It
// ends when the quota is met or money runs out; payEndFrame then follows PAY_END_DELAY frames
// later. A quota of 0 counts as paid in full at once.
static void runPayment() {
    DayReportState& r = gDayReport;
    GameState& game = runningGameState();
    r.paymentFrame++;
    if (r.paymentFrame >= PAYING_FROM && r.payEndFrame == 0) {
        if (r.paid < r.quota && game.money > 0) {
            int32_t unit = r.paid / 50;
            int32_t step = unit + randomInt() % (unit > 10 ? unit : 10);
            if (step > r.quota - r.paid) step = r.quota - r.paid;
            if (step > game.money) step = game.money;
            game.money -= step;
            r.paid += step;
            if (r.paymentFrame % 6 == 0) playSoundEffect(SOUND_COIN);
        }
        if (r.paid >= r.quota || game.money <= 0) {
            r.paidShort = r.paid < r.quota;
            playSoundEffect(SOUND_MONEY);
            r.payEndFrame = r.paymentFrame + PAY_END_DELAY;
        }
        return;
    }
    // Waits for payEndFrame; after a full payment, confetti falls every frame from then on.
    if (r.payEndFrame == 0 || r.paymentFrame < r.payEndFrame) return;
    if (!r.paidShort) {
        if (r.paymentFrame == r.payEndFrame) playVoice(PAID_VOICES[randomInt() % 3]);
        celebrate();
    }
    // The board shakes once, SHAKE_AFTER_END frames after the end.
    if (r.paymentFrame == r.payEndFrame + SHAKE_AFTER_END) {
        r.shake = SHAKE_TICKS;
        playSoundEffect(SOUND_BOARD_SHAKE);
    }
    // From LEAVE_AFTER_END, a confirm press requests the event for the outcome (short, last
    // payment or week paid) and starts leaving.
    if (r.paymentFrame >= r.payEndFrame + LEAVE_AFTER_END && !r.leaving && (pressed() & BUTTON_CONFIRM)) {
        if (r.paidShort) requestEvent(EVENT_PAYMENT_SHORT.major, EVENT_PAYMENT_SHORT.minor, 0);
        else if (game.date == STORY_LAST_DAY) requestEvent(EVENT_LAST_PAYMENT.major, EVENT_LAST_PAYMENT.minor, 0);
        else requestEvent(EVENT_WEEK_PAID.major, EVENT_WEEK_PAID.minor, 0);
        beginLeaving();
    }
}

// The camera is placed every frame, even while an event runs. A shake gives random offsets from -4
// to 3 for SHAKE_TICKS frames.
void updateDayReport() {
    DayReportState& r = gDayReport;
    placeReportCamera();
    if (r.shake > 0) {
        r.shake--;
        r.shakeX = randomInt() % 8 - 4;
        r.shakeY = randomInt() % 8 - 4;
    }
    // While an event is ready, the report stands still and only the confetti keeps falling.
    if (gEventReady) {
        if (paidInFull() && r.paymentFrame >= r.payEndFrame) celebrate();
        return;
    }
    if (r.paymentFrame == PAYMENT_SOUND_FRAME) playSoundEffect(SOUND_LINE_ANSWERED);
    if (r.leaving) {
        runLeaving();
        return;
    }
    // The report phase and the payment are exclusive, chosen by paymentDay; the log panels update
    // in both.
    if (!r.paymentDay) runReportPhase();
    stepLogPanels();
    if (r.paymentDay) runPayment();
}

// --- the item choice ----------------------------------------------------------------

constexpr int32_t INTRO_END = 150;
constexpr int32_t TOWN_PHASES = 4;
constexpr int32_t INFO_FROM_SCREEN = 2;

// A run that ended better than defeat has its bag identified. The chosen slots start empty, with
// the cursor on row 0.
void startItemChoice() {
    settleBagOnReturn();
    DayReportState& r = gDayReport;
    r.runOutcome = gRun.runEndState;
    r.leaving = 0;
    r.wholeBag = 0;
    if (r.runOutcome > RUN_DEFEATED) {
        identifyBag();
    }
    r.intro = 1;
    gItemChoice.cursor = 0;
    gItemChoice.listActive = 0;
    for (int32_t& key : gItemChoice.chosenItems) key = ITEM_KEY_NONE;
}

static bool bagIsEmpty() {
    for (int32_t key : gBag) {
        if (key != ITEM_KEY_NONE) return false;
    }
    return true;
}

static void beginChoiceLeaving() {
    hidePointer();
    gDayReport.leaving = 1;
    startFadeOut(0, DAY_REPORT_FADE);
}

static void passDayPhase(GameState& game) {
    game.dayPhase++;
    clearPlaceEventFlags();
}

// The kept items go to storage and make the day's score grow.
static void storeChosenItems() {
    for (int32_t& key : gItemChoice.chosenItems) {
        if (key == ITEM_KEY_NONE) continue;
        key &= ~ITEM_KEY_UNIDENTIFIED;
        if (!strikeFromDeparture(key)) logSoldItem(key, 2);
        addItemToStorage(key);
        addGrowth(key);
    }
}

// The run scores -30 for defeat, 10 for returning, 30 for clearing and 0 otherwise, plus 5 per
// floor plus 5: cleared on floor 4 gives 55. One day phase passes, or two after a town visit. A
// shop-after-run flag sends the player to the shop. Fewer than TOWN_PHASES phases lead to the map.
// A due delivery sets the phase back to 3 and marks a town visit.
static void finishItemChoice() {
    DayReportState& r = gDayReport;
    GameState& game = runningGameState();
    int32_t outcomeScore = r.runOutcome == RUN_DEFEATED ? -30 : r.runOutcome == RUN_RETURNED ? 10 : r.runOutcome == RUN_CLEARED ? 30 : 0;
    game.dayScore = addScore(game.dayScore, outcomeScore + 5 * gFloorIndex + 5);
    clearRunEnd();
    hidePointer();
    hideItemList();
    passDayPhase(game);
    if (game.townVisited) {
        passDayPhase(game);
        game.townVisited = 0;
    }
    // A whole bag was already returned to stock in runWholeBag, so only the deepest floor is
    // recorded; otherwise the chosen items are stored.
    if (r.wholeBag) {
        if (gRun.dungeonIndex >= 0 && gRun.dungeonIndex < DUNGEON_COUNT &&
            game.deepestFloors[gRun.dungeonIndex] < gFloorIndex)
            game.deepestFloors[gRun.dungeonIndex] = gFloorIndex;
    } else {
        storeChosenItems();
    }
    r.runOutcome = 0;
    r.leaving = 0;
    bool shop;
    if (storyFlag(FLAG_SHOP_AFTER_RUN)) {
        game.storyFlags[FLAG_SHOP_AFTER_RUN] = 0;
        game.storyFlags[FLAG_SHOP_AFTER_RUN_DONE] = 1;
        shop = true;
    } else if (game.dayPhase < TOWN_PHASES) {
        shop = false;
    } else if (storyFlag(FLAG_DELIVERY_DUE)) {
        game.dayPhase = TOWN_PHASES - 1;
        game.townVisited = 1;
        shop = false;
    } else {
        shop = true;
    }
    clearOverlayOpening();
    // The run's floor is left, for the town map or the shop's own stage.
    releaseFieldResources();
    if (shop && game.shopSize >= 0 && game.shopSize < SHOP_SIZE_COUNT) gStageIndex = game.shopSize;
    gGameMode = shop ? GAME_MODE_FIELD : GAME_MODE_WORLD_MAP;
    startFadeIn(0, DAY_REPORT_FADE);
    startSceneLoader();
}

// After INTRO_END frames the bag list opens. Returning or clearing keeps the whole bag; any other
// outcome lets the player choose items.
static void runIntro() {
    DayReportState& r = gDayReport;
    countRunEndFrame(INTRO_END);
    if (gRun.runEndTimer < INTRO_END) return;
    r.intro = 0;
    r.wholeBag = r.runOutcome == RUN_RETURNED || r.runOutcome == RUN_CLEARED;
    openItemList(ITEM_LIST_BAG, 1);
    snapListCursor();
    showPointer();
    gItemChoice.listActive = r.wholeBag;
}

static void runWholeBag() {
    // Confirming, cancelling or a rearrangement that empties the bag ends the choice, and all
    // remaining items go to stock.
    int32_t result = handleItemListInput(0);
    bool ends = result == ITEM_LIST_CONFIRMED || result == ITEM_LIST_CANCELLED ||
                (result == ITEM_LIST_REARRANGED && bagIsEmpty());
    if (!ends) return;
    playSoundEffect(SOUND_CONFIRM);
    returnBagToStock();
    beginChoiceLeaving();
}

// While the item info popup is open, it takes all input. Row 0 ends the choice; rows 1 to slots
// pick a chosen slot, and up and down wrap across them.
static void runChoiceColumn() {
    ItemChoiceState& ch = gItemChoice;
    int32_t slots = itemChoiceSlots(runningGameState().merchantLevel);
    if (getItemInfoState() != 0) {
        if (pressed() & (BUTTON_CONFIRM | BUTTON_CANCEL | BUTTON_SUB)) {
            closeItemInfo();
            playSoundEffect(SOUND_INFO_POPUP);
        }
        return;
    }
    uint16_t keys = repeated();
    if (keys & (BUTTON_UP | BUTTON_DOWN)) {
        int32_t rows = slots + 1;
        ch.cursor = (ch.cursor + ((keys & BUTTON_UP) ? rows - 1 : 1)) % rows;
        playSoundEffect(SOUND_CURSOR);
    }
    // Brings the cursor back to row 0 when the slot count has shrunk.
    if (ch.cursor > slots) ch.cursor = 0;
    int32_t key = ch.cursor > 0 ? ch.chosenItems[ch.cursor - 1] : ITEM_KEY_NONE;
    showItemInfo(key);
    if ((pressed() & BUTTON_SUB) && key != ITEM_KEY_NONE) {
        openItemInfo(INFO_FROM_SCREEN);
        playSoundEffect(SOUND_INFO_POPUP);
        return;
    }
    if (!(pressed() & BUTTON_CONFIRM)) return;
    if (ch.cursor == 0) {
        beginChoiceLeaving();
        return;
    }
    ch.listActive = 1;
    playSoundEffect(SOUND_CONFIRM);
}

// A cancel closes the list. A chosen item replaces the slot's key with the result of
// replaceSelectedListItem, which receives the old key.
static void runChoiceList() {
    ItemChoiceState& ch = gItemChoice;
    int32_t result = handleItemListInput(1);
    if (result == ITEM_LIST_CANCELLED) {
        playSoundEffect(SOUND_CANCEL);
        ch.listActive = 0;
    }
    if (result != ITEM_LIST_CHOSEN) return;
    if (ch.cursor > 0 && ch.cursor <= CHOSEN_ITEMS_MAX) {
        int32_t& slot = ch.chosenItems[ch.cursor - 1];
        slot = replaceSelectedListItem(slot);
    }
    ch.listActive = 0;
}

// Leaving comes first, then the intro, then the whole bag, the open list or the slot column.
void updateItemChoice() {
    DayReportState& r = gDayReport;
    if (r.leaving) {
        if (isFadeOutDone()) finishItemChoice();
        return;
    }
    if (r.intro) {
        runIntro();
        return;
    }
    if (r.wholeBag) runWholeBag();
    else if (gItemChoice.listActive) runChoiceList();
    else runChoiceColumn();
}
