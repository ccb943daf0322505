/*
 * Runs the shop floor once per tick. updateShopFloor returns while a message window is busy, then
 * gives priority in order to the story visit, the event camera pan, the leave-for-dungeon scene,
 * the market-morning event, the effect editor, the night talk and leaving through the door. Only
 * then does it dispatch on gShopFloor.shopFloorState to walking, the open shop day or the menu
 * states. Walking checks the door, counter and fairy-talk prompts around the leader and turns the
 * confirm button into leaving, talking, opening the day or stocking a shelf or vending box.
 * shopActionTimer slot 0 is the talk-prompt countdown, and slot 1 holds that prompt off until the
 * fairy leaves range.
 */
#include "adventurers/shop_floor.h"
#include "engine/math.h"

#include <cmath>

#include "adventurers/adventurers_files.h"
#include "adventurers/balloon.h"
#include "adventurers/dungeon_control.h"
#include "adventurers/motion.h"
#include "adventurers/party.h"
#include "adventurers/shop_floor_steps.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/config_index.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field_state.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/story.h"

// resetShopFloorBootState puts this back to its defaults.
ShopFloorState gShopFloor;

namespace {

// Ticks a menu takes to slide fully in; 12 one-per-tick steps.
constexpr int32_t MENU_SLIDE_MAX = 12;
// Ticks the talk prompt lingers after the fairy leaves range.
constexpr int32_t TALK_COUNTDOWN = 20;
constexpr int32_t PROMPT_FADE_MAX = 10;
constexpr int32_t MORNING_HOLD_TICKS = 192;
constexpr int32_t MORNING_GREETING_TICKS = 200;
constexpr int32_t NIGHT_TALK_END = 160;
constexpr int32_t LAST_PHASE = 3;
constexpr int32_t NEWS_TICKER_SOUND_AT = 30;

// Values written to gParty.promptKind to choose the prompt shown.
enum PromptKind : int32_t {
    PROMPT_COUNTER = 0,
    PROMPT_TALK = 1,
    PROMPT_DOOR = 7,
};

// SHOP_ENTRANCES is indexed by entrance, then by the layout index from shopLayoutIndex.
struct EntrancePoint {
    float x;
    float z;
};
// [entrance][shop size]: 0 the door, 1 inside.
constexpr EntrancePoint SHOP_ENTRANCES[2][SHOP_SIZE_COUNT] = {
    {{-0.3f, 9.35f}, {-0.3f, 9.35f}, {-0.25f, 9.5f}, {10.7f, 17.0f}},
    {{2.0f, -3.24f}, {5.0f, -5.67f}, {5.0f, -5.67f}, {5.0f, -5.67f}},
};


// The night talk: the heroine's line, when her balloon closes, the fairy's answer.
struct NightTalk {
    int32_t heroineBalloon;
    const char* heroineVoice;
    int32_t closeAt;
    int32_t fairyAt;
    int32_t fairyBalloon;
    const char* fairyVoice;
};
// nightTalkVariant picks the row; the third row closes and answers 10 phases sooner than the
// others.
constexpr NightTalk NIGHT_TALKS[3] = {
    {300, NIGHT_HEROINE_VOICES[0], 79, 90, 301, NIGHT_FAIRY_VOICES[0]},
    {302, NIGHT_HEROINE_VOICES[1], 79, 90, 303, NIGHT_FAIRY_VOICES[1]},
    {304, NIGHT_HEROINE_VOICES[2], 69, 80, 305, NIGHT_FAIRY_VOICES[2]},
};

// An out-of-range gStageIndex yields 0, which gives the same layout numbers as stage code 0.
int32_t stageCodeHere() {
    bool known = gStageIndex >= 0 && gStageIndex < gStageCount;
    return known ? gStages[gStageIndex].stageCode : 0;
}

// Folds an angle into [-PI, PI] by whole turns; 3.5*PI becomes 1.5*PI and then -0.5*PI.
float wrapAngle(float a) {
    while (a > PI) a -= 2.0f * PI;
    while (a < -PI) a += 2.0f * PI;
    return a;
}

bool isMorning() { return gShopSequence == SHOP_SEQUENCE_MORNING; }

// Showcase place x maps to a world x of 2x - 9 plus jitter, so x = 5 sparkles near 1. Places held
// by a vending shelf and empty places are skipped.
void sparkleFrontRow() {
    const GameState& game = runningGameState();
    // The window's places sparkle when stocked.
    for (int32_t x : SHOWCASE_PLACES) {
        int32_t shelf = findShelfAt(x, 0);
        if (shelf >= 0 && game.vendingModes[shelf] != 0) continue;
        if (game.shelves[0][x] == ITEM_KEY_NONE) continue;
        float px = (float)(2 * x - 9) + randomUnit() - 0.5f;
        float py = 2.0f + randomUnit();
        float pz = -7.0f + randomUnit() - 0.5f;
        spawnEffect(nullptr, px, py, pz, PARTICLE_SHELF_SPARKLE, 0.3f, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
    }
}

// Each slide moves one step per tick toward 12 or 0. The shop slide covers every menu state, while
// the lecture slide covers only the lectures.
void stepMenuSlides() {
    bool menuShown = gShopFloor.shopFloorState == SHOP_FLOOR_MENU || gShopFloor.shopFloorState == SHOP_FLOOR_MENU_CHOSEN ||
                     gShopFloor.shopFloorState == SHOP_FLOOR_FAIRY_MENU || gShopFloor.shopFloorState == SHOP_FLOOR_FAIRY_CHOSEN ||
                     gShopFloor.shopFloorState == SHOP_FLOOR_LECTURES;
    if (menuShown && gShopFloor.shopMenuSlide < MENU_SLIDE_MAX) gShopFloor.shopMenuSlide++;
    if (!menuShown && gShopFloor.shopMenuSlide > 0) gShopFloor.shopMenuSlide--;
    bool lectures = gShopFloor.shopFloorState == SHOP_FLOOR_LECTURES;
    if (lectures && gShopFloor.lectureMenuSlide < MENU_SLIDE_MAX) gShopFloor.lectureMenuSlide++;
    if (!lectures && gShopFloor.lectureMenuSlide > 0) gShopFloor.lectureMenuSlide--;
}

// morningGreeting flips at tick 1 of each morning, so the two pairs of morning lines take turns
// from one morning to the next.
void playMorningVoices() {
    if (gFieldTicks == 1) {
        if (gShopSequence == SHOP_SEQUENCE_FROM_TOWN) {
            playSoundEffect(SOUND_SHOP_DOOR);
            playVoice(BACK_FROM_TOWN_VOICE);
        }
        if (isMorning()) gShopFloor.morningGreeting ^= 1;
    }
    if (!isMorning()) return;
    if (gShopFloor.morningGreeting) {
        if (gFieldTicks == 50) playVoice(MORNING_VOICES[0]);
        if (gFieldTicks == 110) playVoice(MORNING_VOICES[1]);
    } else {
        if (gFieldTicks == 50) playVoice(MORNING_VOICES[2]);
        if (gFieldTicks == 150) playVoice(MORNING_VOICES[3]);
    }
}

// Only the stocking edit modes pass true and move the followers.
void endSteps(bool followers) {
    updateStatusOfPlayer();
    if (followers) moveFollowers();
    clampShopBounds();
    showActorMessage();
}

// Step 10: back from a town place, the day moves on a phase.
void returnFromTownPlace() {
    GameState& game = runningGameState();
    game.townVisited = 0;
    game.dayPhase++;
    if (game.date >= 9 && randomInt() % 5 == 0) {
        advanceMarketDay();
        startNewsBanner();
    }
    clearPlaceEventFlags();
    if (game.dayPhase > LAST_PHASE) {
        game.dayPhase = 4;
        gGameMode = GAME_MODE_FIELD;
        game.departedFlag = 0;
        startNightTalk();
        enterShop();
    }
}

// advanceNightTalk is held back for the first 200 ticks after a return from town. The variant
// rotates at phase 2, so each night uses the next row, and an out-of-range variant falls back to
// row 0. From phase 160 the results screen opens and the floor goes back to walking.
void stepNightTalk() {
    if (!(gShopSequence == SHOP_SEQUENCE_FROM_TOWN && gFieldTicks <= 199)) advanceNightTalk();
    if (gShopDayPhase == 2) gShopFloor.nightTalkVariant = (gShopFloor.nightTalkVariant + 1) % 3;
    const NightTalk& talk = NIGHT_TALKS[gShopFloor.nightTalkVariant >= 0 && gShopFloor.nightTalkVariant < 3 ? gShopFloor.nightTalkVariant : 0];
    if (gShopDayPhase == 10) {
        setBalloon(talk.heroineBalloon, 0, 0, 1, 100);
        playVoice(talk.heroineVoice);
    }
    if (gShopDayPhase == talk.closeAt) closeShopBalloon();
    if (gShopDayPhase == talk.fairyAt) {
        setBalloon(talk.fairyBalloon, 0, 2, 0, -1);
        playVoice(talk.fairyVoice);
    }
    if (gShopDayPhase >= NIGHT_TALK_END) {
        openResultsScreen();
        endNightTalk();
        gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
        closeShopBalloon();
    }
}

// Steps 4 and 5: the camera pans over the shop while a story scene waits.
void panShopCamera(bool atOnce) {
    // goalZ starts at 4 and drops 0.05 per tick until it reaches the -9 limit at tick 260; at tick
    // 100 it is -1.
    float goalZ = 4.0f - 0.05f * (float)gFieldTicks;
    if (goalZ < -9.0f) goalZ = -9.0f;
    holdScriptedCamera();
    if (atOnce) aimCameraAt(-4.0f, goalZ);
    placeShopCamera(-4.0f, goalZ, 0.3f);
}

// Fades out at tick 301. When the fade is done it fades in and clears the event flag, so the next
// tick takes the normal path.
void stepEventPan() {
    countFieldTick();
    updateStreetCrowd();
    updateStatusOfPlayer();
    clampShopBounds();
    panShopCamera(false);
    if (gFieldTicks == 301) startFadeOut(0, 17);
    if (gFieldTicks > 301 && isFadeOutDone()) {
        startFadeIn(0, 17);
        setStoryFlag(FLAG_EVENT_9_1_DUE, 0);
        cameraFollowPlayer();
    }
}

// A model of -1 hides every member. On tick 1 the camera is aimed at its goal at once instead of
// easing there.
void stepLeaveForDungeon() {
    countFieldTick();
    snapCamera();
    for (int32_t& model : gParty.models) model = -1;
    panShopCamera(gFieldTicks == 1);
    if (gFieldTicks == 301) requestEvent(EVENT_SHOP_WHILE_AWAY.major, EVENT_SHOP_WHILE_AWAY.minor, 1);
    if (gFieldTicks == 302) startFadeOut(0, 80);
    if (gFieldTicks > 302 && isFadeOutDone()) {
        startFadeIn(0, 17);
        releaseFieldResources();
        selectDungeonStage();
        startSceneLoader();
        setStoryFlag(FLAG_STANDING_WALKER, 0);
        setStoryFlag(FLAG_DUNGEON_SCENE, 1);
    }
}

// Step 6: from date 9 the news ticker counts while it runs (its sound once
// it is in, when there is news), and a new morning restocks the market and
// moves it on a day.
void stepMarketMorning() {
    GameState& game = runningGameState();
    if (game.date < 9) return;
    const int32_t& ticker = gConditionBanner.counter;
    // The ticker sound plays when the advanced counter reaches 30, and only when there is news.
    if (ticker > 0 && advanceConditionBanner() == NEWS_TICKER_SOUND_AT && game.newsCount > 0) playSoundEffect(SOUND_CONDITION_BANNER);
    if (!isMorning()) return;
    // Restocking happens on tick 0 of a morning; on date 9 outside survival it also schedules the
    // story event.
    if (gFieldTicks == 0) {
        restockMarket(RESTOCK_DAILY);
        if (game.playMode != PLAY_MODE_SURVIVAL && game.date == 9) setStoryFlag(FLAG_EVENT_0_8_DUE, 1);
        advanceMarketDay();
    }
    if (gFieldTicks == 191) startNewsBanner();
}

struct Prompts {
    bool door;
    bool counter;
};

// The door prompt needs four things: the leader within 1.8 of the door, the door-closed flag
// clear, a facing within PI/10 of the door heading, and the leader past the threshold. Stage code
// 0 puts the door at (3, -3.4) with heading PI/2, codes 1 to 4 at (6, -6.7) with heading -PI, and
// other codes at (6, -6.8) with heading PI/2.
Prompts evaluatePrompts() {
    const Vector3& at = gParty.positions[0];
    int32_t code = stageCodeHere();
    int32_t size = shopLayoutIndex(runningGameState());
    Prompts p{false, false};
    float doorX = code == 0 ? 3.0f : code <= 4 ? 6.0f : 6.0f;
    float doorZ = code == 0 ? -3.4f : code <= 4 ? -6.7f : -6.8f;
    float doorHeading = code >= 1 && code <= 4 ? -PI : PI / 2.0f;
    float dx = at.x - doorX, dz = at.z - doorZ;
    bool nearDoor = std::sqrt(dx * dx + dz * dz) <= 1.8f;
    bool facingDoor = std::fabs(wrapAngle(gParty.facing - doorHeading)) <= PI / 10.0f;
    bool through = code == 0 ? at.x > 2.895f : at.z < -6.7f;
    p.door = nearDoor && !storyFlag(FLAG_DOOR_CLOSED) && facingDoor && through;
    // For layout 3 the counter band is x in (5.7, 10.7) and z > 15; for the other layouts it is x
    // in (-5, 0) and z > 6.9. The shelves-full flag must also be set and the facing within 0.1*PI
    // of -PI/2.
    float c = size == 3 ? 10.7f : 0.0f;
    float d = size == 3 ? 15.0f : 6.9f;
    p.counter = at.x > c - 5.0f && at.x < c && at.z > d && storyFlag(FLAG_SHELVES_FULL) && gParty.facing > -0.6f * PI &&
                gParty.facing < -0.4f * PI;
    // The talk prompt: the fairy near and ahead.
    bool talk = false;
    if (storyFlag(FLAG_FAIRY_TALK) && !storyFlag(FLAG_DOOR_CLOSED)) {
        const Vector3& fairy = gParty.positions[2];
        float fx = fairy.x - at.x, fz = fairy.z - at.z;
        // The gap is not wrapped, so an angle near a full turn also counts: a gap under 0.2*PI or
        // over 1.8*PI means the fairy is ahead.
        float bearingGap = std::fabs(std::atan2(fx, fz) - gParty.facing);
        talk = std::sqrt(fx * fx + fz * fz) < 2.0f && (bearingGap < 0.2f * PI || bearingGap > 1.8f * PI);
    }
    // While talking is possible the countdown stays at 20. Out of range it drains and clears the
    // slot 1 lock, and while the lock is set the countdown is zeroed.
    if (talk) {
        gShopFloor.shopActionTimer[0] = TALK_COUNTDOWN;
    } else {
        if (gShopFloor.shopActionTimer[0] > 0) gShopFloor.shopActionTimer[0]--;
        gShopFloor.shopActionTimer[1] = 0;
    }
    if (gShopFloor.shopActionTimer[1]) gShopFloor.shopActionTimer[0] = 0;
    return p;
}

// The kind changes only while shown, so a fading prompt keeps its last icon.
void showPrompt(bool shown, int32_t kind) {
    if (shown) {
        gParty.promptKind = kind;
        if (gParty.promptFade < PROMPT_FADE_MAX) gParty.promptFade++;
    } else if (gParty.promptFade > 0) {
        gParty.promptFade--;
    }
}

// Without the shelf lesson the cell is set to -1, which makes ordinaryShelfCellKey return
// NO_SHELF.
void probeShelfInFront() {
    if (storyFlag(FLAG_SHELF_LESSON)) findShelfInFront();
    else gShopPlacement.placementCell = {-1, -1};
}

// The first exit also sets the outing flags, closes the door prompt for later and plays its voice.
void leaveThroughDoor() {
    gShopFloor.leavingShop = 1;
    startFadeOut(0, 17);
    gParty.promptKind = 0;
    gParty.promptFade = 0;
    if (!storyFlag(FLAG_LEFT_SHOP)) {
        setStoryFlag(FLAG_LEFT_SHOP, 1);
        setStoryFlag(FLAG_FIRST_OUTING, 1);
        setStoryFlag(FLAG_DOOR_CLOSED, 1);
        playVoice(FIRST_OUTING_VOICE);
    }
    playSoundEffect(SOUND_SHOP_DOOR);
}

void talkToFairy() {
    gParty.actionState = ACTION_FACING_FAIRY;
    setMotion(gParty.motions[0], MOTION_HELD_POSE);
    gShopFloor.shopActionTimer[0] = 0;
    gParty.promptKind = 0;
    gParty.promptFade = 0;
    gShopFloor.shopFloorState = SHOP_FLOOR_FAIRY_MENU;
    gShopFloor.shopActionTimer[1] = 1;
    startShopDayMessages();
    gShopFloor.shopMenuCursor[0] = gShopFloor.shopMenuCursor[1] = 0;
    playRandomVoice(FAIRY_ASKS_VOICES, 2);
    setBalloon(3, 0, 2, 0, -1);
}

// Before the counter-lessons flag is set, the counter opens the shop menu instead; after it, the
// tutorial's lesson 0 starts and the day opens.
void goToCounter() {
    if (!storyFlag(FLAG_COUNTER_LESSONS)) {
        showShopMenu();
        gShopFloor.shopMenuCursor[0] = gShopFloor.shopMenuCursor[1] = 0;
        startShopDayMessages();
        playVoice(COUNTER_CLOSED_VOICE);
        playSoundEffect(SOUND_BALLOON);
        return;
    }
    setStoryFlag(FLAG_STORY_TUTORIAL, 1);
    setTutorialLesson(0);
    openShopDay();
}

// The key on the probed cell when it is an ordinary shelf's; -2 none.
constexpr int32_t NO_SHELF = -2;
// Returns the key in the probed cell. shelfOut is set even for a vending shelf, which returns
// NO_SHELF, so the caller can still stock the vending box.
int32_t ordinaryShelfCellKey(int32_t* shelfOut) {
    *shelfOut = -1;
    if (gShopPlacement.placementCell.x < 0 || !storyFlag(FLAG_SHELF_LESSON) || storyFlag(FLAG_COUNTER_LESSONS_DONE)) return NO_SHELF;
    if (!isInShopGrid(gShopPlacement.placementCell.x, gShopPlacement.placementCell.z)) return NO_SHELF;
    int32_t shelf = findShelfAt(gShopPlacement.placementCell.x, gShopPlacement.placementCell.z);
    *shelfOut = shelf;
    const GameState& game = runningGameState();
    if (shelf >= 0 && game.vendingModes[shelf] != 0) return NO_SHELF;
    return game.shelves[gShopPlacement.placementCell.z][gShopPlacement.placementCell.x];
}

// Walking, free (edit mode 0).
void walkFree() {
    // Confirm is tried in this order: the door, the fairy talk, the counter, a shelf cell, then a
    // vending shelf.
    const uint16_t pressed = shopPressed();
    bool morningHold = isMorning() && gFieldTicks < MORNING_GREETING_TICKS;
    bool townHold = gShopSequence == SHOP_SEQUENCE_FROM_TOWN && gFieldTicks < 60;
    Prompts prompts{false, false};
    // While held, only the talk prompt can show, and prompts stays all false for the button checks
    // below.
    if (morningHold || townHold || gParty.actionState != ACTION_FREE) {
        if (townHold) {
            setMotion(gParty.motions[0], MOTION_STAND);
            setMotion(gParty.motions[2], MOTION_STAND);
            moveFollowers();
        }
        showPrompt(gShopFloor.shopActionTimer[0] > 0, PROMPT_TALK);
    } else {
        prompts = evaluatePrompts();
        bool talk = gShopFloor.shopActionTimer[0] > 0;
        if (prompts.door) showPrompt(true, PROMPT_DOOR);
        else if (prompts.counter) showPrompt(true, talk ? PROMPT_TALK : PROMPT_COUNTER);
        else showPrompt(talk, PROMPT_TALK);
    }
    if (morningHold) {
        faceFairy();
        setMotion(gParty.motions[0], MOTION_HELD_POSE);
        moveFollowers();
        return;
    }
    // After a return from town, control starts at tick 45 although prompts stay off until tick 60.
    if (gShopSequence == SHOP_SEQUENCE_FROM_TOWN && gFieldTicks < 45) return;
    if (gParty.actionState != ACTION_FREE) {
        updateDungeonPlayer();
        probeShelfInFront();
        return;
    }
    int32_t shelf = -1;
    int32_t cellKey = ordinaryShelfCellKey(&shelf);
    // The sub button opens item info only away from the door and the counter, and only on a cell
    // whose key is not negative.
    if ((pressed & BUTTON_SUB) && !prompts.door && !prompts.counter && cellKey >= 0) {
        listAvailableAdventurers();
        gShopFloor.shopFloorState = SHOP_FLOOR_ITEM_INFO;
        showItemInfo(cellKey);
        openItemInfo(2);
        playSoundEffect(SOUND_INFO_POPUP);
        return;
    }
    if (pressed & BUTTON_CONFIRM) {
        if (prompts.door) {
            leaveThroughDoor();
            return;
        }
        if (gShopFloor.shopActionTimer[0] > 0) {
            talkToFairy();
            return;
        }
        if (prompts.counter) {
            goToCounter();
            return;
        }
        if (cellKey != NO_SHELF) {
            playRandomVoice(SHELF_VOICES, 3);
            setMotion(gParty.motions[0], MOTION_HEROINE_TENDING);
            advanceMotion(gParty.motions[0], gParty.models[0], 1.0f);
            beginShelfStocking(cellKey);
            return;
        }
        if (shelf >= 0) {
            beginVendingStocking(shelf);
            return;
        }
    }
    // The leader moves only on ticks when none of these three buttons is pressed.
    if ((pressed & (BUTTON_SUB | BUTTON_CONFIRM | BUTTON_CANCEL)) == 0) updateDungeonPlayer();
    probeShelfInFront();
}

// Step 1 of walking: the lessons and level events that start by themselves.
bool startLessonsAndEvents() {
    GameState& game = runningGameState();
    if (isMorning() && gFieldTicks < MORNING_HOLD_TICKS) return false;
    int32_t level = game.merchantLevel;
    bool survival = game.playMode == PLAY_MODE_SURVIVAL;
    if (level > 0 && !storyFlag(FLAG_SELLERS) && !survival) {
        setStoryFlag(FLAG_SELLERS, 1);
        setStoryFlag(FLAG_STORY_TUTORIAL, 1);
        setStoryFlag(FLAG_TUTORIAL_REPEAT, 1);
        setTutorialLesson(1);
        openShopDay();
        closeShopBalloon();
        return true;
    }
    if (level > 1 && !storyFlag(FLAG_REQUESTS)) {
        setStoryFlag(FLAG_REQUESTS, 1);
        if (!survival) {
            setStoryFlag(FLAG_STORY_TUTORIAL, 1);
            setStoryFlag(FLAG_TUTORIAL_REPEAT, 1);
            setTutorialLesson(2);
            openShopDay();
            closeShopBalloon();
            return true;
        }
    }
    if (level > 5 && !storyFlag(FLAG_LEVEL_EVENT_6)) {
        if (requestEvent(EVENT_MERCHANT_LEVEL_6.major, EVENT_MERCHANT_LEVEL_6.minor, 1)) {
            setStoryFlag(FLAG_LEVEL_EVENT_6, 1);
            return true;
        }
    } else if (level > 13 && !storyFlag(FLAG_LEVEL_EVENT_14)) {
        if (requestEvent(EVENT_MERCHANT_LEVEL_14.major, EVENT_MERCHANT_LEVEL_14.minor, 1)) {
            setStoryFlag(FLAG_LEVEL_EVENT_14, 1);
            return true;
        }
    }
    return false;
}

// Edit mode 1 runs shelf stocking and edit mode 2 vending stocking; any other mode walks freely.
void updateWalking() {
    if (startLessonsAndEvents()) return;
    if (storyFlag(FLAG_SCRIPTED_DAY)) {
        openShopDay();
        endSteps(false);
        return;
    }
    if (gShopFloor.shopEditMode == 1) {
        updateShelfStocking();
        endSteps(true);
        return;
    }
    if (gShopFloor.shopEditMode == 2) {
        updateVendingStocking();
        endSteps(true);
        return;
    }
    walkFree();
    endSteps(false);
}

// State 4: the heroine at the counter while the shop day runs.
void updateShopOpen() {
    Vector3& at = gParty.positions[0];
    if (storyFlag(FLAG_TUTORIAL_REPEAT)) {
        faceFairy();
        setMotion(gParty.motions[0], MOTION_HELD_POSE);
        setMotion(gParty.motions[2], MOTION_FAIRY_HOVER);
    } else {
        gParty.facing = -gCamera.yaw;
        gParty.motions[0].direction = 0;
        if (!storyFlag(FLAG_FAIRY_TALK)) gParty.motions[2].direction = 0;
        setMotion(gParty.motions[0], MOTION_HEROINE_AT_COUNTER);
        if (shopDayTimer() > 10) {
            int32_t code = stageCodeHere();
            float c = code <= 2 ? 0.0f : code <= 4 ? 10.7f : 0.0f;
            float d = code <= 2 ? 6.9f : code <= 4 ? 15.0f : 0.0f;
            if (at.z < d + 1.69f) at.z = std::fmin(at.z + 0.05f, d + 1.7f);
            else if (at.z > d + 1.7f) at.z = std::fmax(at.z - 0.05f, d + 1.69f);
            if (at.x > c - 4.5f) at.x = std::fmax(at.x - 0.125f, c - 4.5f);
            at.y = 0.5f;
        }
    }
    updateCustomers();
    updateShopDay();
    endSteps(false);
}

}  // namespace

// --- shared steps ------------------------------------------------------------

uint16_t shopPressed() { return gInputState[0].pressed; }
uint16_t shopRepeat() { return gInputState[0].repeat; }

// Direction 6 goes with facing PI/2 toward +x, and direction 2 with -PI/2.
void faceFairy() {
    bool right = gParty.positions[2].x > gParty.positions[0].x;
    gParty.motions[0].direction = right ? 6 : 2;
    gParty.facing = right ? PI / 2.0f : -PI / 2.0f;
}

// The popup is closed only when the balloon is open; an age of 0 marks it closed.
void closeShopBalloon() {
    if (gBalloon.age != 0) closePopupMessage(1);
    gBalloon.age = 0;
}

// count must be positive for the modulo.
void playRandomVoice(const char* const* paths, int32_t count) { playVoice(paths[randomInt() % count]); }

void placeShopCamera(float goalX, float goalZ, float elevationScale) {
    easeCameraOver(goalX, goalZ, 0.2f, elevationScale);
}

void openShopDay() {
    gShopFloor.shopFloorState = SHOP_FLOOR_OPEN;
    beginShopDay();
}

// --- entry points ------------------------------------------------------------

void resetShopFloorState() {
    gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
    gShopFloor.leavingShop = 0;
}

// List A always starts with opening the shop and ends with cancel, and list B ends with never
// mind; the other entries appear by merchant level, date and flag. At level 13 list A holds all 7
// entries.
void startShopDayMessages() {
    const GameState& game = runningGameState();
    int32_t level = game.merchantLevel;
    int32_t* a = gShopFloor.shopMenuListA;
    int32_t n = 0;
    a[n++] = SHOP_MENU_OPEN;
    if (level >= 5) a[n++] = SHOP_MENU_WALLS;
    if (level >= 7) a[n++] = SHOP_MENU_FLOORING;
    if (level >= 8) a[n++] = SHOP_MENU_RUG;
    if (level >= 9) a[n++] = SHOP_MENU_MOVE_TABLES;
    if (level >= 13) a[n++] = SHOP_MENU_TABLES;
    a[n++] = SHOP_MENU_CANCEL;
    gShopFloor.shopMenuCountA = n;
    int32_t* b = gShopFloor.shopMenuListB;
    n = 0;
    b[n++] = FAIRY_MENU_ATMOSPHERE;
    b[n++] = FAIRY_MENU_LEVEL;
    b[n++] = FAIRY_MENU_LECTURES;
    if (game.date >= 9) b[n++] = FAIRY_MENU_NEWS;
    if (level >= 6) b[n++] = FAIRY_MENU_ORDERS_DUE;
    if (storyFlag(FLAG_TIME_LECTURE)) b[n++] = FAIRY_MENU_TIME;
    b[n++] = FAIRY_MENU_NEVER_MIND;
    gShopFloor.shopMenuCountB = n;
}

// Entrance 0 is the door and any other value is inside. The fairy starts 0.9 to the +x side and 3
// up.
void placePlayerAtEntrance(int32_t entrance) {
    int32_t e = entrance == 0 ? 0 : 1;
    const EntrancePoint& p = SHOP_ENTRANCES[e][shopLayoutIndex(runningGameState())];
    gParty.positions[0] = Vector3{p.x, 0.0f, p.z};
    gParty.positions[1] = Vector3{p.x, 0.0f, p.z};
    gParty.positions[2] = Vector3{p.x + 0.9f, 3.0f, p.z};
}

// The leader enters inside in the held pose, and field ticks restart at 300.
void enterShop() {
    startFloor();
    finishFloorStart();
    placePlayerAtEntrance(1);
    faceFairy();
    setMotion(gParty.motions[0], MOTION_HELD_POSE);
    gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
    gParty.actionState = ACTION_HELD_POSE;
    restartFieldTicks(300);
}

// Setting shopActionTimer slot 1 locks the talk prompt until the fairy leaves range. The date 8
// and date 15 story scenes are checked only on day phase 0 outside survival.
void enterShopFromDoor() {
    GameState& game = runningGameState();
    closeShopBalloon();
    gParty.promptKind = 0;
    gParty.promptFade = 0;
    gShopFloor.shopActionTimer[0] = 0;
    gShopFloor.shopActionTimer[1] = 1;
    placePlayerAtEntrance(0);
    faceFairy();
    setMotion(gParty.motions[0], MOTION_HELD_POSE);
    gParty.actionState = ACTION_FREE;
    cameraFollowPlayer();
    bool story = game.playMode != PLAY_MODE_SURVIVAL && game.dayPhase == 0;
    if (story && game.date == 8 && !storyFlag(FLAG_STORY_VISIT_SEEN)) {
        startStoryVisit();
        setStoryFlag(FLAG_STORY_VISIT, 1);
        snapCamera();
    }
    if (story && game.date == 15 && !storyFlag(FLAG_EVENT_9_1_SEEN)) {
        setStoryFlag(FLAG_EVENT_9_1_DUE, 1);
        snapCamera();
    }
    setStoryFlag(FLAG_DOOR_ENTRY, 0);
}

// Layout 3 caps z at 17 and the other layouts at 9.5. Outside an open day, an x band at high z
// pushes the leader out to its edge.
void clampShopBounds() {
    Vector3& at = gParty.positions[0];
    bool open = gShopFloor.shopFloorState == SHOP_FLOOR_OPEN;
    if (runningGameState().shopSize == 3) {
        if (at.z > 17.0f) at.z = 17.0f;
        if (!open && at.z > 11.5f && at.x > 5.0f && at.x < 9.5f) at.x = 9.5f;
    } else {
        if (at.z > 9.5f) at.z = 9.5f;
        if (!open && at.z > 7.0f && at.x < -1.5f) at.x = -1.5f;
    }
}

// Draws nothing unless the floor is editing with a valid selected shelf; the carried items are
// drawn on that shelf's cells.
void drawShopPlacementGrid() {
    if (gShopFloor.shopFloorState != SHOP_FLOOR_EDITING) return;
    if (gShopFloor.selectedShelf < 0 || gShopFloor.selectedShelf >= SHELF_LAYOUT_COUNT) return;
    ShelfPlace cells[SHELF_CELL_COUNT];
    shelfCellsAt(gShopFloor.selectedShelf, runningGameState().shelfLayout[gShopFloor.selectedShelf], cells);
    for (int32_t k = 0; k < SHELF_CELL_COUNT; k++)
        if (gShopPlacement.shelfCarry[k] != ITEM_KEY_NONE) drawCellItemIcon(cells[k].x, cells[k].z, gShopPlacement.shelfCarry[k], 0.5f);
}

void placeShopkeeper(float x, float z) {
    gParty.actionState = ACTION_FREE;
    gParty.positions[0].x = x;
    gParty.positions[0].z = z;
    gParty.facing = -gCamera.yaw;
    gParty.motions[0].direction = 0;
}

void updateShopFloor() {
    GameState& game = runningGameState();
    // A busy message window freezes the whole floor for that tick.
    if (updateMessageWindow() != 0) return;
    if (gTickCounter % 8 == 3) sparkleFrontRow();
    if (storyFlag(FLAG_STORY_VISIT)) {
        countFieldTick();
        if (gFieldTicks > 120) {
            updateStreetCrowd();
            if (storyFlag(FLAG_STORY_VISIT_HOLD)) updateStatusOfPlayer();
            else updateDungeonPlayer();
        }
        clampShopBounds();
        setStoryFlag(FLAG_STORY_VISIT_SEEN, 1);
        setStoryFlag(FLAG_STORY_VISIT_STARTED, 1);
        return;
    }
    if (storyFlag(FLAG_EVENT_9_1_DUE)) {
        stepEventPan();
        return;
    }
    if (storyFlag(FLAG_STANDING_WALKER)) {
        stepLeaveForDungeon();
        return;
    }
    stepMarketMorning();
    if (storyFlag(FLAG_EVENT_0_8_DUE)) {
        countFieldTick();
        updateStreetCrowd();
        updateDungeonPlayer();
        clampShopBounds();
        return;
    }
    updateStreetCrowd();
    if (gEffectEditorOn) {
        updateEffectEditor();
        return;
    }
    // On tick 0 occupancy is built, and it is rebuilt once more only when it was invalid and the
    // repair reports success.
    if (gFieldTicks == 0 && buildShelfOccupancy() != SHELF_LAYOUT_VALID && repairShelfLayout(game)) buildShelfOccupancy();
    // Adding 2 mod 4 toggles between two views, 0 and 2 or 1 and 3.
    if (shopPressed() & BUTTON_VIEW) game.shopCameraView = (game.shopCameraView + 2) % 4;
    if (gShopFloor.shopFloorState == SHOP_FLOOR_WALKING && gShopFloor.shopEditMode == 0 && game.townVisited == 1) returnFromTownPlace();
    if (gShopDayPhase == 1) enterShop();
    stepMenuSlides();
    playMorningVoices();
    countFieldTick();
    if (gShopDayPhase > 0) {
        stepNightTalk();
        endSteps(false);
        return;
    }
    // Once the door fade-out is done the game goes to the world map and the field is released.
    if (gShopFloor.leavingShop == 1) {
        if (isFadeOutDone()) {
            gGameMode = GAME_MODE_WORLD_MAP;
            setWorldMapPlace(0);
            releaseFieldResources();
            startFadeIn(0, 17);
            startSceneLoader();
        }
        endSteps(false);
        return;
    }
    switch (gShopFloor.shopFloorState) {
    case SHOP_FLOOR_WALKING: updateWalking(); break;
    case SHOP_FLOOR_OPEN: updateShopOpen(); break;
    default:
        updateShopMenuStates();
        endSteps(false);
        break;
    }
}

// The vending slots are set to ITEM_KEY_NONE instead of being left at the default.
void resetShopFloorBootState() {
    gShopFloor = ShopFloorState{};
    for (int32_t& v : gShopFloor.vendingSlotsShown) v = ITEM_KEY_NONE;
}
