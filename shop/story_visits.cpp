// The story's visits to the shop: the check between the first visits of a
// phase that may start one story event, the ingredient quest and its reward
// at the counter, and the two visitors who walk in on the morning of day 8.
#include "shop/story_visits.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "adventurers/adventurers.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/fades.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "field/field_state.h"
#include "shop/counter.h"
#include "shop/customer_types.h"
#include "shop/floor_customers.h"
#include "shop/item_db.h"
#include "shop/negotiation.h"
#include "shop/storage.h"
#include "story/story.h"

// All three ids must be found in storage or on the shelves for checkQuestIngredients to report the
// ingredients ready.
const int32_t QUEST_INGREDIENT_IDS[QUEST_INGREDIENT_COUNT] = {3101, 3110, 3106};
const char* const QUEST_INGREDIENT_TEXT = "Charred Lizard, Bat Wings<BR>Slime Liver";
// Tried in order when STORY_VISITOR_FIRST_TYPE is in the lineup. The first row whose flag is unset
// and whose threshold is below customer 22's points gets the check's one attempt.
const QuestEventRow QUEST_EVENT_ROWS[QUEST_EVENT_ROW_COUNT] = {
    {435, 2, 17, 3},
    {436, 6, 17, 40},
    {437, 10, 17, 49},
    {438, 14, 18, 9},
};

// inLineup reads at most this many lineup entries.
constexpr int32_t LINEUP_LOOK_MAX = 40;
constexpr int32_t POINTS_NEEDED = 3;
constexpr int32_t STORY_EVENT_LOADER = 0;

// ---- the quest's ingredients ----------------------------------------------------

int32_t questDaysSinceGiven(int32_t date, uint8_t givenLowByte) {
    // Only the date's low byte was kept: the difference is counted modulo 256.
    return (int32_t)(uint8_t)((uint32_t)date - givenLowByte);
}

// Returns 0 once the reward is paid and 1 while any ingredient is missing. Otherwise it goes by
// the days since the quest was given: 2 for 0 or 1 day, 3 for 2 or 3 days, 4 for more. Storage is
// read up to storageCount clamped to the array, every shelf place is read, and negative keys are
// skipped. Example: given on a date with low byte 250 and checked on date 258, that is 8 days, so
// 4.
int32_t checkQuestIngredients() {
    const GameState& game = runningGameState();
    if (game.storyFlags[FLAG_QUEST_PAID]) return 0;
    bool found[QUEST_INGREDIENT_COUNT] = {};
    auto look = [&](int32_t key) {
        if (key < 0) return;
        for (int32_t i = 0; i < QUEST_INGREDIENT_COUNT; i++) found[i] |= itemKeyId(key) == QUEST_INGREDIENT_IDS[i];
    };
    int32_t stored = game.storageCount < 0 ? 0 : game.storageCount < STORAGE_ENTRY_COUNT ? game.storageCount : STORAGE_ENTRY_COUNT;
    for (int32_t i = 0; i < stored; i++) look(game.storage[i]);
    for (const auto& shelf : game.shelves) {
        for (int32_t key : shelf) look(key);
    }
    for (bool f : found) {
        if (!f) return 1;
    }
    int32_t days = questDaysSinceGiven(game.date, game.storyFlags[FLAG_QUEST_GIVEN_DATE]);
    if (days <= 1) return 2;
    return days <= 3 ? 3 : 4;
}

// One copy of the ingredient leaves the shop: the first in storage, logged
// as sold, else the first on the shelves, which no log records (the day's
// report must not count it as a sale).
static void takeQuestIngredient(GameState& game, int32_t id) {
    int32_t stored = game.storageCount < 0 ? 0 : game.storageCount < STORAGE_ENTRY_COUNT ? game.storageCount : STORAGE_ENTRY_COUNT;
    for (int32_t i = 0; i < stored; i++) {
        int32_t key = game.storage[i];
        if (key < 0 || itemKeyId(key) != id) continue;
        logSoldItem(key, 0);
        removeStorageKey(key);
        return;
    }
    for (auto& row : game.shelves) {
        for (int32_t& key : row) {
            if (key < 0 || itemKeyId(key) != id) continue;
            key = ITEM_KEY_NONE;
            return;
        }
    }
}

// HALF_MORE truncates the product: a sum of 101 pays 151. Any multiplier the switch does not name
// pays the sum unchanged.
int32_t questRewardPrice(int32_t sum, int32_t multiplier) {
    switch (multiplier) {
    case QUEST_REWARD_TRIPLE: return sum * 3;
    case QUEST_REWARD_DOUBLE: return sum * 2;
    case QUEST_REWARD_HALF_MORE: return (int32_t)(1.5f * (float)sum);
    default: return sum;
    }
}

// FLAG_QUEST_PAID is set first, so checkQuestIngredients returns 0 from then on. The sum adds each
// ingredient definition's price; an id with no definition adds nothing but still loses one copy.
// stateFrame 0 makes updateQuestReward's first counted frame see 1, and questDay 0 ends the
// quest's hold on its items.
static void startQuestReward(int32_t multiplier) {
    GameState& game = runningGameState();
    CounterState& c = gCounter;
    setStoryFlag(FLAG_QUEST_PAID, 1);
    int32_t sum = 0;
    for (int32_t id : QUEST_INGREDIENT_IDS) {
        int32_t row = findItemDef(id);
        if (row >= 0) sum += gItemDefinitions[row].price;
        takeQuestIngredient(game, id);
    }
    c.counterPrice = questRewardPrice(sum, multiplier);
    // The reward uses up a visit slot like any other visit.
    c.visitsDone++;
    c.questDay = 0;
    c.state = COUNTER_QUEST_REWARD;
    c.stateFrame = 0;
}

// ---- the story check -------------------------------------------------------------

static bool inLineup(int32_t type) {
    // The scan stops at the first negative entry (the lineup's end mark), so a type is never found
    // past it or past the first 40 entries.
    for (int32_t i = 0; i < LINEUP_LOOK_MAX && i < DAY_LINEUP_SIZE; i++) {
        int32_t entry = gDayPlan.dayLineup[i];
        if (entry < 0) return false;
        if (entry == type) return true;
    }
    return false;
}

static int32_t flagByte(int32_t flag) { return runningGameState().storyFlags[flag]; }
static bool isSet(int32_t flag) { return flagByte(flag) != 0; }
static bool isOne(int32_t flag) { return flagByte(flag) == 1; }
static int32_t points(int32_t index) { return runningGameState().customerRelations[index].points; }

// One check's event: its flags change only when the event is taken, so a
// refused start loses no story step.
struct StoryCheck {
    // Once one event is taken, every later start on the same check returns false and its flags
    // stay untouched, so at most one event starts per check.
    bool started = false;
    bool start(int32_t major, int32_t minor) {
        if (started || !requestEvent(major, minor, STORY_EVENT_LOADER)) return false;
        started = true;
        return true;
    }
};

static void checkQuest(StoryCheck& check) {
    if (check.started) return;
    GameState& game = runningGameState();
    // First meeting: the quest is given and its date recorded. If all ingredients are already in
    // the shop (q >= 2), the ready variant is asked for and paid at triple price at once.
    if (!isSet(FLAG_QUEST_GIVEN)) {
        int32_t q = checkQuestIngredients();
        bool ready = q >= 2;
        if (!check.start(EVENT_QUEST_GIVEN_READY.major, ready ? EVENT_QUEST_GIVEN_READY.minor : EVENT_QUEST_GIVEN.minor)) return;
        setStoryFlag(FLAG_QUEST_GIVEN, 1);
        // Only the date's low byte fits the flag byte; questDaysSinceGiven counts modulo 256 from
        // it.
        game.storyFlags[FLAG_QUEST_GIVEN_DATE] = (uint8_t)(game.date & 0xFF);
        if (ready) startQuestReward(QUEST_REWARD_TRIPLE);
        return;
    }
    if (isSet(FLAG_QUEST_PAID)) return;
    // q 1 asks for the missing-ingredients event and pays nothing. q 2, 3 and 4 deliver at double,
    // one and a half and single pay: a sum of 100 at q 3 pays 150.
    int32_t q = checkQuestIngredients();
    if (q == 0) return;
    static const EventNumber EVENTS[5] = {{}, EVENT_QUEST_INGREDIENTS_MISSING, EVENT_QUEST_DELIVERED, EVENT_QUEST_DELIVERED,
                                          EVENT_QUEST_DELIVERED_LATE};
    static const int32_t MULTIPLIERS[5] = {0, 0, QUEST_REWARD_DOUBLE, QUEST_REWARD_HALF_MORE, QUEST_REWARD_SINGLE};
    if (!check.start(EVENTS[q].major, EVENTS[q].minor)) return;
    if (q >= 2) startQuestReward(MULTIPLIERS[q]);
}

// Goes through the story customers in a fixed order, each only when its adventurer type is in
// today's lineup. The shared StoryCheck lets the first event taken win, so a later candidate waits
// for a later check. Every branch sets its flags only when its own start was taken.
void checkStoryVisits() {
    StoryCheck check;
    // The first visit needs the first dungeon's boss beaten. Joining needs that visit seen and 3
    // relation points. The return event is a separate test and is refused by StoryCheck if an
    // earlier branch already started an event.
    if (inLineup(adventurerType(1))) {
        if (isSet(FLAG_DUNGEON_1_BOSS_BEATEN) && !isSet(FLAG_EVENT_3_4_SEEN)) {
            if (check.start(EVENT_CUSTOMER_3_VISIT.major, EVENT_CUSTOMER_3_VISIT.minor)) setStoryFlag(FLAG_EVENT_3_4_SEEN, 1);
        } else if (isSet(FLAG_DUNGEON_1_BOSS_BEATEN) && isSet(FLAG_EVENT_3_4_SEEN) && !isSet(FLAG_EVENT_3_5_SEEN) && points(1) >= POINTS_NEEDED && check.start(EVENT_ADVENTURER_1_JOINS.major, EVENT_ADVENTURER_1_JOINS.minor)) {
            setStoryFlag(FLAG_EVENT_3_5_SEEN, 1);
            setStoryFlag(FLAG_ADVENTURER_1_AVAILABLE, 1);
        }
        if (isOne(FLAG_EVENT_3_7_DUE) && !isSet(FLAG_THIRD_DUNGEON_OPEN) && isSet(FLAG_ADVENTURER_1_AVAILABLE) && check.start(EVENT_CUSTOMER_3_RETURNS.major, EVENT_CUSTOMER_3_RETURNS.minor)) setStoryFlag(FLAG_THIRD_DUNGEON_OPEN, 1);
    }
    if (inLineup(adventurerType(0)) && isOne(FLAG_EVENT_7_4_SEEN) && !isSet(FLAG_FOURTH_DUNGEON_OPEN) && check.start(EVENT_CUSTOMER_2_VISIT.major, EVENT_CUSTOMER_2_VISIT.minor)) setStoryFlag(FLAG_FOURTH_DUNGEON_OPEN, 1);
    if (inLineup(adventurerType(5))) {
        if (isOne(FLAG_EVENT_8_5_DUE) && !isSet(FLAG_EVENT_8_5_SEEN) && check.start(EVENT_CUSTOMER_7_VISIT.major, EVENT_CUSTOMER_7_VISIT.minor)) setStoryFlag(FLAG_EVENT_8_5_SEEN, 1);
        if (isOne(FLAG_EVENT_8_5_SEEN) && !isSet(FLAG_EVENT_8_6_SEEN) && points(5) >= POINTS_NEEDED && check.start(EVENT_ADVENTURER_5_JOINS.major, EVENT_ADVENTURER_5_JOINS.minor)) {
            setStoryFlag(FLAG_EVENT_8_6_SEEN, 1);
            setStoryFlag(FLAG_ADVENTURER_5_AVAILABLE, 1);
        }
    }
    if (inLineup(adventurerType(6))) {
        if (isOne(FLAG_EVENT_7_4_DUE) && !isSet(FLAG_EVENT_7_4_SEEN) && check.start(EVENT_CUSTOMER_8_VISIT.major, EVENT_CUSTOMER_8_VISIT.minor)) setStoryFlag(FLAG_EVENT_7_4_SEEN, 1);
        if (isOne(FLAG_EVENT_7_9_DUE) && !isSet(FLAG_EVENT_7_9_SEEN) && check.start(EVENT_CUSTOMER_8_RETURNS.major, EVENT_CUSTOMER_8_RETURNS.minor)) setStoryFlag(FLAG_EVENT_7_9_SEEN, 1);
        // Joining is retried while adventurer 6 is not yet available or FLAG_REPORTED is 1. A
        // taken start clears FLAG_REPORTED, so another run needs it set again.
        if (isOne(FLAG_EVENT_7_9_SEEN) && (!isSet(FLAG_ADVENTURER_6_AVAILABLE) || isOne(FLAG_REPORTED)) && points(6) >= POINTS_NEEDED && check.start(EVENT_ADVENTURER_6_JOINS.major, EVENT_ADVENTURER_6_JOINS.minor)) {
            setStoryFlag(FLAG_REPORTED, 0);
            setStoryFlag(FLAG_ADVENTURER_6_AVAILABLE, 1);
        }
    }
    if (inLineup(adventurerType(7)) && isOne(FLAG_EVENT_9_1_SEEN) && !isSet(FLAG_EVENT_9_2_SEEN) && check.start(EVENT_CUSTOMER_9_VISIT.major, EVENT_CUSTOMER_9_VISIT.minor)) setStoryFlag(FLAG_EVENT_9_2_SEEN, 1);
    if (inLineup(adventurerType(3))) {
        // While the morning event is due and joining is unseen, only joining is tried. The return
        // event needs joining seen and both open flags set.
        if (isOne(FLAG_MORNING_EVENT_DUE) && !isSet(FLAG_EVENT_4_6_SEEN)) {
            if (points(3) >= POINTS_NEEDED && check.start(EVENT_ADVENTURER_3_JOINS.major, EVENT_ADVENTURER_3_JOINS.minor)) {
                setStoryFlag(FLAG_EVENT_4_6_SEEN, 1);
                setStoryFlag(FLAG_ADVENTURER_3_AVAILABLE, 1);
            }
        } else if (isSet(FLAG_EVENT_4_6_SEEN) && isSet(FLAG_EVENT_17_42_OPEN_A) && isSet(FLAG_EVENT_17_42_OPEN_B) && !isSet(FLAG_EVENT_17_42_SEEN) && check.start(EVENT_CUSTOMER_5_RETURNS.major, EVENT_CUSTOMER_5_RETURNS.minor)) {
            setStoryFlag(FLAG_EVENT_17_42_SEEN, 1);
        }
    }
    if (inLineup(adventurerType(4))) {
        if (!isSet(FLAG_EVENT_6_5_SEEN) && isOne(FLAG_EVENT_6_5_DUE) && check.start(EVENT_CUSTOMER_6_VISIT.major, EVENT_CUSTOMER_6_VISIT.minor)) setStoryFlag(FLAG_EVENT_6_5_SEEN, 1);
        if (!isSet(FLAG_EVENT_6_6_SEEN) && isOne(FLAG_EVENT_6_5_SEEN) && points(4) >= POINTS_NEEDED && check.start(EVENT_ADVENTURER_4_JOINS.major, EVENT_ADVENTURER_4_JOINS.minor)) {
            setStoryFlag(FLAG_EVENT_6_6_SEEN, 1);
            setStoryFlag(FLAG_ADVENTURER_4_AVAILABLE, 1);
        }
    }
    if (inLineup(adventurerType(2))) {
        // The quest is tried before joining, which needs the reward paid. A quest event taken here
        // uses up the check.
        checkQuest(check);
        if (isOne(FLAG_QUEST_PAID) && !isSet(FLAG_EVENT_5_5_SEEN) && points(2) >= POINTS_NEEDED && check.start(EVENT_ADVENTURER_2_JOINS.major, EVENT_ADVENTURER_2_JOINS.minor)) {
            setStoryFlag(FLAG_EVENT_5_5_SEEN, 1);
            setStoryFlag(FLAG_ADVENTURER_2_AVAILABLE, 1);
        }
    }
    if (inLineup(STORY_VISITOR_FIRST_TYPE)) {
        for (const QuestEventRow& row : QUEST_EVENT_ROWS) {
            // Rows already seen or not yet earned are skipped. The first remaining row is tried
            // once, and the loop stops whether its start was taken or refused.
            if (isSet(row.flag) || points(22) <= row.threshold) continue;
            if (check.start(row.major, row.minor)) setStoryFlag(row.flag, 1);
            break;
        }
    }
}

// ---- counter state 30 --------------------------------------------------------------

void updateQuestReward() {
    CounterState& c = gCounter;
    // The letterbox closes by one step a frame first; stateFrame starts counting only once it is
    // full.
    if (c.letterbox < COUNTER_SLIDE_IN) {
        c.letterbox++;
        return;
    }
    c.stateFrame++;
    // Only the first counted frame fills the tags, speaks, pays and plays the sound, so the money
    // is added exactly once.
    if (c.stateFrame == 1) {
        snprintf(c.itemText, sizeof c.itemText, "%s", QUEST_INGREDIENT_TEXT);
        formatCounterPrice(c.counterPrice);
        shopkeeperSays(SHOPKEEPER_SALE_SUMMARY);
        runningGameState().money += c.counterPrice;
        playSoundEffect(SOUND_MONEY);
    }
    if (!shopkeeperAnswered()) return;
    // gapFrame 0 restarts the gap before the next visit.
    c.state = COUNTER_FREE;
    c.stateFrame = 0;
    c.gapFrame = 0;
}

// ---- the story visit of day 8 ------------------------------------------------------

constexpr int32_t VISIT_WALK_FROM = 180;
// When the visitor comes within this x-z distance of party member 0, the first event's base is
// pulled forward.
constexpr float VISIT_MEET_DISTANCE = 2.5f;
constexpr int32_t VISIT_RISE_FROM = 50;
constexpr int32_t VISIT_SECOND_EVENT = 260;
constexpr int32_t VISIT_FADE_OUT = 290;
constexpr int32_t VISIT_FADE_TICKS = 30;
// The fade-out's end is waited for at most this long: a fade started over it
// by anyone else must not keep the visit, and with it the shop floor, held.
constexpr int32_t VISIT_FADE_WAIT_MAX = 120;
// gFieldTicks is set to this value when the visit ends.
constexpr int32_t VISIT_TICKS_AFTER = 192;
constexpr int32_t FAIRY_MEMBER = 2;
const int32_t STORY_VISITOR_MODELS[STORY_VISITOR_COUNT] = {47, 48};
// The second visitor's poses from these ticks after the base on.
const StoryVisitorPose STORY_VISITOR_POSES[STORY_VISITOR_POSE_COUNT] = {
    {50, MOTION_VISITOR_POSE}, {65, MOTION_VISITOR_GESTURE}, {80, MOTION_VISITOR_POSE}, {110, MOTION_WALK}, {230, MOTION_STAND},
};

// stepStoryVisit moves these steps forward only, one at a time, each on its own tick test against
// the base.
enum VisitStep : int32_t {
    VISIT_WALKING = 0,     // the visitor walks in; the first event is due at the base
    VISIT_TALKING = 1,     // the first event was asked for
    VISIT_PARTING = 2,     // the second event was asked for
    VISIT_FADING = 3,      // the fade-out runs
};

// Measured in x and z only; height is ignored.
static float visitorDistance() {
    const CustomerSlot& v = gFloorCustomers.visitor;
    const Vector3& p = gParty.positions[0];
    float dx = v.x - p.x, dz = v.z - p.z;
    return std::sqrt(dx * dx + dz * dz);
}

void faceStoryVisitor() {
    const CustomerSlot& v = gFloorCustomers.visitor;
    const Vector3& p = gParty.positions[0];
    float dx = v.x - p.x, dz = v.z - p.z;
    // Coincident positions give no direction, so the facing is left as it is. Otherwise the angle
    // is atan2(dx, dz), measured from +z toward +x.
    if (dx == 0.0f && dz == 0.0f) return;
    turnMember(0, spriteDirectionOf(dx, dz));
    faceParty(std::atan2(dx, dz));
}

// Resets the visit to base 1200, clock 0 and the walking step. lineupIndex 0 marks the visitor
// slot as taken (-1 is a free slot), and both visitor motions stand.
void startStoryVisit() {
    FloorCustomersState& f = gFloorCustomers;
    cameraFollowPlayer();
    f.storyVisitBase = STORY_VISIT_CLOCK_BASE;
    f.storyVisitClock = 0;
    f.storyVisitStep = VISIT_WALKING;
    f.riseX = f.riseY = 0.0f;
    f.visitor = CustomerSlot{};
    f.visitor.lineupIndex = 0;
    f.visitor.modelRow = -1;
    f.visitor.scale = 1.0f;
    placeAtShopDoor(f.visitor, 0);
    for (MotionState& m : f.visitorMotions) {
        m = MotionState{};
        setMotion(m, MOTION_STAND);
    }
    faceStoryVisitor();
}

// The heroine and the fairy turn to each other once the visitors are gone.
static void facePartyToEachOther() {
    // One side test drives both turns: each of the two faces the other, and faceParty gets +π/2 or
    // -π/2 to match.
    bool right = gParty.positions[FAIRY_MEMBER].x > gParty.positions[0].x;
    turnMember(0, right ? 6 : 2);
    turnMember(FAIRY_MEMBER, right ? 2 : 6);
    faceParty(right ? 1.5707964f : -1.5707964f);
}

static void endStoryVisit() {
    startFadeIn(0, VISIT_FADE_TICKS);
    // Clearing FLAG_STORY_VISIT stops animateStoryVisitors; clearing the hold flag releases the
    // first event's hold.
    setStoryFlag(FLAG_STORY_VISIT, 0);
    setStoryFlag(FLAG_STORY_VISIT_HOLD, 0);
    gFieldTicks = VISIT_TICKS_AFTER;
    facePartyToEachOther();
}

// Runs the visit on gFieldTicks against the base b. The visitor walks from tick 180 until b and
// the first event is asked for at b. The second visitor rises after b + 50 and strikes its poses.
// The second event comes at b + 260 and the fade-out at b + 290. With b left at 1200, the fade
// starts at 1490, and the visit ends when it finishes or at tick 1610 at the latest.
void stepStoryVisit() {
    FloorCustomersState& f = gFloorCustomers;
    int32_t t = gFieldTicks;
    int32_t& b = f.storyVisitBase;
    // Meeting the party early moves the first event to two ticks later. The test needs t < b - 30,
    // which the moved base t + 2 no longer meets, so the base moves at most once and never in the
    // last 30 ticks before it.
    if (t < b - 30 && visitorDistance() <= VISIT_MEET_DISTANCE) b = t + 2;
    if (t >= VISIT_WALK_FROM && t < b) {
        moveCustomer(f.visitor);
        setMotion(f.visitorMotions[0], f.visitor.motion.motion);
        f.visitorMotions[0].direction = f.visitor.motion.direction;
    }
    // The step moves on whether or not the event was taken; the hold flag is set only when it was.
    if (f.storyVisitStep == VISIT_WALKING && t >= b) {
        f.storyVisitStep = VISIT_TALKING;
        if (requestEvent(EVENT_STORY_VISIT_FIRST.major, EVENT_STORY_VISIT_FIRST.minor, STORY_EVENT_LOADER)) setStoryFlag(FLAG_STORY_VISIT_HOLD, 1);
    }
    if (t > b + VISIT_RISE_FROM) {
        f.riseY += 0.3f;
        f.riseX += 0.1f;
    }
    for (const StoryVisitorPose& pose : STORY_VISITOR_POSES)
        if (t == b + pose.tick) setMotion(f.visitorMotions[1], pose.motion);
    if (f.storyVisitStep == VISIT_TALKING && t >= b + VISIT_SECOND_EVENT) {
        f.storyVisitStep = VISIT_PARTING;
        // The clock restarts so that animateStoryVisitors' 180-tick cycle opens with a gesture.
        f.storyVisitClock = 0;
        requestEvent(EVENT_STORY_VISIT_SECOND.major, EVENT_STORY_VISIT_SECOND.minor, STORY_EVENT_LOADER);
    }
    if (f.storyVisitStep == VISIT_PARTING && t >= b + VISIT_FADE_OUT) {
        f.storyVisitStep = VISIT_FADING;
        startFadeOut(0, VISIT_FADE_TICKS);
        // Returning here means the fade just started is not checked on its own first tick.
        return;
    }
    if (f.storyVisitStep == VISIT_FADING && (isFadeOutDone() || t >= b + VISIT_FADE_OUT + VISIT_FADE_WAIT_MAX))
        endStoryVisit();
}

void animateStoryVisitors() {
    FloorCustomersState& f = gFloorCustomers;
    if (!storyFlag(FLAG_STORY_VISIT)) return;
    // From the second event on, the second visitor gestures for the first 30 of every 180 clock
    // ticks and stands otherwise.
    if (gFieldTicks >= f.storyVisitBase + VISIT_SECOND_EVENT)
        setMotion(f.visitorMotions[1], f.storyVisitClock % 180 < 30 ? MOTION_VISITOR_GESTURE : MOTION_STAND);
    for (int32_t k = 0; k < STORY_VISITOR_COUNT; k++)
        advanceMotion(f.visitorMotions[k], STORY_VISITOR_MODELS[k], 1.0f);
    f.storyVisitClock++;
}
