// The pause menu over the shop floor, the dungeon, the town map, the market
// and the guilds: a column of entries, each opening a page that slides in.
#include "story/field_menu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/colours.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/math.h"
#include "engine/overlay_screen.h"
#include "engine/render_states.h"
#include "engine/scene_pictures.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "engine/stage_index.h"
#include "engine/text.h"
#include "field/field.h"
#include "shop/shop.h"
#include "story/options_window.h"
#include "story/pause_cells.h"
#include "story/save_list.h"
#include "story/story.h"
#include "story/story_files.h"
#include "story/story_state.h"

// The menu's single state record. openFieldMenu resets all of it, so every field starts at zero
// each time the menu opens.
FieldMenuState gFieldMenu;
// Two snapshots of the running game. saveIntoSlot keeps the game in index 1 across a write, and on
// a dungeon stage it writes index 0 in the game's place.
GameState gGameStateBackup[2];

// The number of ticks a confirmed entry flashes before its page opens. drawEntryColumn's flash is
// a half sine over the same 15.
constexpr int32_t CHOICE_TICKS = 15;
// A page slides 64 pixels a tick, so ten steps carry it across the 640-pixel screen.
constexpr int32_t PAGE_SLIDE_MAX = 10;
constexpr int32_t EXIT_FADE_AT = 15;
constexpr int32_t FADE_KIND = 0;
constexpr int32_t FADE_TICKS = 17;
// The length of a save's band: it widens over 30 ticks, pulses and fades over the rest, and then
// the list takes input again.
constexpr int32_t SAVE_TICKS = 60;
// The highest first visible row that still leaves the list full.
constexpr int32_t SLOT_TOP_MAX = SAVE_SLOT_COUNT - SLOT_LIST_VISIBLE;
constexpr int32_t EQUIP_ROWS = EQUIPMENT_SLOTS + 1;   // "Optimum Equipment" and the five slots
constexpr int32_t KEPT_BAG2_USED = 8;                 // bag entries 30..37 go to keptBag2
constexpr char DUNGEON_SAVE_NOTICE[] = "Saving here will save your data<BR>as it was prior to entering.";
constexpr char OVERWRITE_QUESTION[] = "Overwriting file. Are you sure?";
constexpr char EXIT_QUESTION[] = "Returning to title screen. Are you sure?";
constexpr char SAVE_FAILED[] = "The game could not be saved.";

// Cells of the pause sheet.
constexpr float LABEL_WIDTH = (float)PAUSE_LABEL_WIDTH;
constexpr float LABEL_HEIGHT = (float)PAUSE_LABEL_HEIGHT;
constexpr float LABEL_ROW = (float)PAUSE_LABEL_ROW;
constexpr SpriteSource FIXED_PLATE = {64.0f, 384.0f, 320.0f, 424.0f};
constexpr SpriteSource SAVE_BAND = {704.0f, 896.0f, 984.0f, 936.0f};


void resetFieldMenuState() {
    gFieldMenu = FieldMenuState{};
    memset(gGameStateBackup, 0, sizeof gGameStateBackup);
}

void backupGameState(int32_t n) {
    // Only the two snapshots exist; any other index does nothing.
    if (n < 0 || n > 1) return;
    gGameStateBackup[n] = runningGameState();
}

void restoreGameState(int32_t n) {
    if (n < 0 || n > 1) return;
    runningGameState() = gGameStateBackup[n];
}

// ---- Where the menu stands -------------------------------------------------

static int32_t interruptedMode() { return gOverlayScreen.savedMode; }

static bool onDungeonStage() {
    return interruptedMode() == GAME_MODE_FIELD && isDungeonStage(gCurrentStage);
}

// The adventurer the party page shows.
static int32_t shownAdventurer() {
    // With no adventurer available this reports adventurer 0. partyIndex is clamped, so a shorter
    // list is still indexed inside its range.
    if (gAvailableAdventurerCount <= 0) return 0;
    int32_t i = std::clamp(gFieldMenu.partyIndex, 0, gAvailableAdventurerCount - 1);
    return gAvailableAdventurers[i];
}

// The adventurer of the expedition, whose equipment the equipment page and
// the optimum sort change.
static int32_t chosenAdventurer() { return std::clamp(gChosenAdventurer, 0, ADVENTURER_COUNT - 1); }

static int32_t selectedEntry() {
    const FieldMenuState& m = gFieldMenu;
    // A cursor out of range falls back to the item page.
    return m.menuCursor >= 0 && m.menuCursor < m.entryCount ? m.entryIds[m.menuCursor] : MENU_ITEMS;
}

static void buildEntries() {
    FieldMenuState& m = gFieldMenu;
    // Entries in display order: party only if someone is available, items always, equipment only
    // on a dungeon stage, then the four fixed entries. Spacing shrinks as the count grows: five
    // entries give 72, seven give 48.
    m.entryCount = 0;
    if (gAvailableAdventurerCount > 0) m.entryIds[m.entryCount++] = MENU_PARTY;
    m.entryIds[m.entryCount++] = MENU_ITEMS;
    if (onDungeonStage()) m.entryIds[m.entryCount++] = MENU_EQUIPMENT;
    for (int32_t id : {MENU_COLLECTION, MENU_OPTIONS, MENU_SAVE, MENU_TITLE}) m.entryIds[m.entryCount++] = id;
    m.entrySpacing = 12 * (11 - m.entryCount);
}

void openFieldMenu() {
    // The results and the item choice open through the same switch; they
    // set up their own screens, and the pointer stays theirs.
    if (gOverlayScreen.kind != OVERLAY_PAUSE_MENU) return;
    FieldMenuState& m = gFieldMenu;
    m = FieldMenuState{};
    listAvailableAdventurers();
    buildEntries();
    hidePointer();
    clearUsedItems();
    refreshSkillUnlocks();
    buildCollection(0);
}

// ---- The entry column ------------------------------------------------------

static void closePage() {
    gFieldMenu.pageOpen = 0;
    gFieldMenu.choiceCounter = 0;
}

static void openSaveList() {
    FieldMenuState& m = gFieldMenu;
    m.saveCounter = 0;
    m.noticeState = 0;
    m.pageMode = 0;
    gTitle.cardListMode = 0;
    listAllSaveSlots();
    // The cursor starts on the position of the last saved slot, with two rows above it where the
    // clamp allows: cursor 5 gives top 3.
    m.slotCursor = std::clamp(gLastSaveSlot, 0, SAVE_SLOT_COUNT - 1);
    m.slotTop = std::clamp(m.slotCursor - 2, 0, SLOT_TOP_MAX);
}

// The equipment page's slot column: the pointer goes to the row, and the
// information panel shows the row's item ("Equip Optimum Items" on row 0).
static void slotPointer() {
    const FieldMenuState& m = gFieldMenu;
    // Rows are 36 apart, like the plates drawOptimumEquipButton draws from y 64, so the pointer
    // stands 16 into its row. Row n shows the item of slot n - 1.
    glidePointerTo(16.0f, 80.0f + 36.0f * (float)m.actionCursor);
    if (m.actionCursor == 0) showItemInfo(ITEM_KEY_EQUIP_OPTIMUM);
    else showItemInfo(runningGameState().adventurers[chosenAdventurer()].equipment[m.actionCursor - 1]);
}

static void openChosenPage() {
    FieldMenuState& m = gFieldMenu;
    int32_t entry = selectedEntry();
    switch (entry) {
    // Return to title opens no page; exitStep 1 hands the following ticks to stepReturnToTitle.
    case MENU_TITLE: m.exitStep = 1; return;
    case MENU_PARTY:
        m.partyIndex = 0;
        // The page starts on the expedition's adventurer if she is listed, and on the first one
        // otherwise.
        for (int32_t i = 0; i < gAvailableAdventurerCount; ++i)
            if (gAvailableAdventurers[i] == gChosenAdventurer) m.partyIndex = i;
        m.detailShown = 0;
        break;
    case MENU_ITEMS:
        m.pageMode = 0;
        m.messageShown = 0;
        // In the dungeon the list shows the bag; elsewhere it shows storage.
        openItemList(onDungeonStage() ? ITEM_LIST_BAG : ITEM_LIST_STORAGE, 1);
        showItemList();
        break;
    case MENU_EQUIPMENT:
        openItemList(ITEM_LIST_BAG, 1);
        showItemList();
        m.actionCursor = 0;
        m.pageMode = 1;
        showPointer();
        slotPointer();
        break;
    case MENU_COLLECTION:
        showPointer();
        setPointerPosition(72.0f, 112.0f);
        break;
    case MENU_OPTIONS:
        m.optionsRow = 0;
        m.optionsState = 0;
        showPointer();
        setPointerPosition(168.0f, 168.0f);
        break;
    case MENU_SAVE: openSaveList(); break;
    default: break;
    }
    m.pageOpen = 1;
    m.pageSlide = 1;
}

static void updateMenuCursor() {
    FieldMenuState& m = gFieldMenu;
    if (m.choiceCounter > 0) {
        // While the chosen entry flashes, input is ignored. On tick 15 the page opens, and the
        // counter stays at 15 until closePage clears it.
        if (++m.choiceCounter == CHOICE_TICKS) openChosenPage();
        return;
    }
    uint16_t pressed = gInputState[0].pressed;
    uint16_t repeat = gInputState[0].repeat;
    if (pressed & BUTTON_CONFIRM) {
        m.choiceCounter = 1;
        playSoundEffect(SOUND_CONFIRM);
    } else if (pressed & BUTTON_CANCEL) {
        // Cancel closes the whole menu through the overlay switch.
        toggleOverlayScreen(OVERLAY_PAUSE_MENU);
    } else if (repeat & (BUTTON_UP | BUTTON_DOWN)) {
        // Up adds count - 1, which wraps like a step back: with six entries, up from cursor 0
        // gives 5.
        int32_t step = (repeat & BUTTON_UP) ? m.entryCount - 1 : 1;
        m.menuCursor = (m.menuCursor + step) % m.entryCount;
        playSoundEffect(SOUND_CURSOR);
    }
}

// ---- Party status ----------------------------------------------------------

static void updateFirstPage() {
    FieldMenuState& m = gFieldMenu;
    uint16_t pressed = gInputState[0].pressed;
    if (pressed & BUTTON_CANCEL) {
        // Cancel first leaves the skill view, and only then closes the page.
        if (m.detailShown) m.detailShown = 0;
        else closePage();
        playSoundEffect(SOUND_CANCEL);
    } else if (pressed & BUTTON_CONFIRM) {
        m.detailShown = !m.detailShown;
        playSoundEffect(SOUND_CONFIRM);
    } else if (gAvailableAdventurerCount >= 2 && (pressed & (BUTTON_LEFT | BUTTON_RIGHT))) {
        int32_t step = (pressed & BUTTON_LEFT) ? gAvailableAdventurerCount - 1 : 1;
        m.partyIndex = (m.partyIndex + step) % gAvailableAdventurerCount;
        playSoundEffect(SOUND_CURSOR);
    }
}

// ---- Food/Medicines --------------------------------------------------------

static void actionPointer() { glidePointerTo(32.0f, 108.0f + 56.0f * (float)gFieldMenu.actionCursor); }

static void closeActionChoice() {
    FieldMenuState& m = gFieldMenu;
    m.pageMode = 0;
    m.messageShown = 0;
    clearItemMessages();
    placeListCursor();
}

static void refuse(bool discard) {
    if (discard) startDiscardMessage();
    else startUseMessage();
    // A refusal reports nothing restored.
    setItemUseResult(0, 0);
    playSoundEffect(SOUND_REFUSED);
    gFieldMenu.messageShown = 1;
}

static void throwAway(int32_t key) {
    FieldMenuState& m = gFieldMenu;
    playSoundEffect(SOUND_CONFIRM);
    queueUsedItem(key);
    removeSelectedListItem();
    startDiscardMessage();
    m.messageShown = 1;
}

// A meal that would restore nothing: what it gives is full already.
static bool mealRestoresNothing(int32_t key) {
    // A meal that gives both HP and SP is refused only when both are full. A meal giving one kind
    // is refused when that kind is full. A meal giving neither is eaten.
    bool hpFull = gParty.hp >= (float)chosenMaxHp();
    bool spFull = gParty.sp >= (float)chosenMaxSp();
    bool hp = getFoodHp(key) != 0, sp = getFoodSp(key) != 0;
    if (hp && sp) return hpFull && spFull;
    return (hp && hpFull) || (sp && spFull);
}

// Eats a meal or takes a medicine; the panel reports what it did.
static void useItem(int32_t key) {
    FieldMenuState& m = gFieldMenu;
    setItemUseNothingRecovered(0);
    bool meal = isItemInSubcategory(key, "Food"), medicine = isItemInSubcategory(key, "Medicines");
    // The berserk or dark soul timer blocks all use, and so does anything outside the two
    // subcategories.
    if (gParty.berserkTimer > 0 || gParty.darkSoulTimer > 0 || (!meal && !medicine)) {
        refuse(false);
        return;
    }
    if (meal && mealRestoresNothing(key)) {
        setItemUseNothingRecovered(1);
        refuse(false);
        return;
    }
    if (meal) {
        int32_t hp = 0, sp = 0;
        useFood(key, &hp, &sp);
        setItemUseResult(hp, sp);
    } else {
        // A medicine reports its own result, with -1 for SP.
        setItemUseResult(useMedicine(key), -1);
    }
    removeSelectedListItem();
    startUseMessage();
    playSoundEffect(SOUND_CONFIRM);
    m.messageShown = 1;
}

static void updateItemUsePage() {
    FieldMenuState& m = gFieldMenu;
    uint16_t pressed = gInputState[0].pressed;
    // The page has three states: a message showing, browsing the list (pageMode 0), and the Use /
    // Throw Away choice (pageMode 1).
    if (m.messageShown) {
        // The list's own step types the message out.
        handleItemListInput(0);
        if (pressed & (BUTTON_CONFIRM | BUTTON_CANCEL)) {
            closeActionChoice();
            showPointer();
        }
        return;
    }
    if (!m.pageMode) {
        int32_t result = handleItemListInput(1);
        if (result == ITEM_LIST_CONFIRMED) {
            playSoundEffect(SOUND_CONFIRM);
        } else if (result == ITEM_LIST_CANCELLED) {
            hidePointer();
            hideItemList();
            playSoundEffect(SOUND_CANCEL);
            closePage();
        } else if (result == ITEM_LIST_CHOSEN && onDungeonStage()) {
            m.pageMode = 1;
            m.actionCursor = 0;
            actionPointer();
        }
        return;
    }
    uint16_t repeat = gInputState[0].repeat;
    if (pressed & BUTTON_CANCEL) {
        closeActionChoice();
        playSoundEffect(SOUND_CANCEL);
    } else if (repeat & (BUTTON_UP | BUTTON_DOWN)) {
        // There are two actions, so up and down both toggle.
        m.actionCursor ^= 1;
        playSoundEffect(SOUND_CURSOR);
        actionPointer();
    } else if (pressed & BUTTON_CONFIRM) {
        int32_t key = getSelectedListItemKey();
        bool discard = m.actionCursor == 1;
        // A negative key is an empty row. Possessed items can be neither used nor thrown away.
        // Unidentified items may be thrown away but not used.
        if (key < 0 || (key & ITEM_KEY_POSSESSED) || (!discard && (key & ITEM_KEY_UNIDENTIFIED))) refuse(discard);
        else if (discard) throwAway(key);
        else useItem(key);
    }
}

// ---- Equipment -------------------------------------------------------------

static int32_t& equipSlotKey(int32_t adventurer, int32_t slot) {
    // Returns a reference, so assigning through it changes the worn equipment in the running game.
    return runningGameState().adventurers[adventurer].equipment[slot];
}

static int32_t statSum(int32_t key) {
    int32_t totals[ITEM_STAT_COUNT] = {};
    getItemStats(key, totals);
    return totals[0] + totals[1] + totals[2] + totals[3];
}

void sortBagByStats() {
    int32_t a = chosenAdventurer();
    // Greedy per slot: each identified, equippable bag item that beats what is worn swaps in, and
    // the worn item takes its place in the bag. Against a worn 10, items of 12 then 15 leave 15
    // worn and 10 and 12 in the bag.
    for (int32_t s = 0; s < EQUIPMENT_SLOTS; ++s) {
        for (int32_t i = 0; i < gBagCapacity; ++i) {
            int32_t key = gBag[i];
            if (key == ITEM_KEY_NONE || (key & ITEM_KEY_UNIDENTIFIED) || !canEquip(a, s, key)) continue;
            int32_t& worn = equipSlotKey(a, s);
            if (statSum(key) <= statSum(worn)) continue;
            putInBag(i, worn);
            worn = key;
        }
    }
    // The bag is closed up once, after all slots are done.
    closeUpBag(gBagCapacity);
}

static void updateEquipPage() {
    FieldMenuState& m = gFieldMenu;
    uint16_t pressed = gInputState[0].pressed;
    int32_t a = chosenAdventurer();
    // pageMode 1 is the slot column; pageMode 0 is the bag list choosing for one slot.
    if (m.pageMode) {
        // While the item popup is open it takes all input, and confirm, cancel or sub closes it.
        if (getItemInfoState() != 0) {
            if (pressed & (BUTTON_CONFIRM | BUTTON_CANCEL | BUTTON_SUB)) {
                closeItemInfo();
                playSoundEffect(SOUND_INFO_POPUP);
            }
            return;
        }
        uint16_t repeat = gInputState[0].repeat;
        if (pressed & BUTTON_CANCEL) {
            playSoundEffect(SOUND_CANCEL);
            hideItemList();
            hidePointer();
            closePage();
        } else if ((pressed & BUTTON_SUB) && m.actionCursor > 0 && equipSlotKey(a, m.actionCursor - 1) >= 0) {
            showItemInfo(equipSlotKey(a, m.actionCursor - 1));
            openItemInfo(0);
            playSoundEffect(SOUND_INFO_POPUP);
        } else if (pressed & BUTTON_CONFIRM) {
            playSoundEffect(SOUND_CONFIRM);
            if (m.actionCursor == 0) {
                // Row 0 equips the best items and reopens the bag list to show the changed bag;
                // the cursor stays in the column.
                sortBagByStats();
                openItemList(ITEM_LIST_BAG, 0);
                slotPointer();
            } else {
                m.pageMode = 0;
                setItemListEquipTarget(a, m.actionCursor - 1);
                openItemList(ITEM_LIST_BAG, 0);
                placeListCursor();
            }
        } else if (repeat & (BUTTON_UP | BUTTON_DOWN)) {
            int32_t step = (repeat & BUTTON_UP) ? EQUIP_ROWS - 1 : 1;
            m.actionCursor = (m.actionCursor + step) % EQUIP_ROWS;
            playSoundEffect(SOUND_CURSOR);
            slotPointer();
        }
        return;
    }
    int32_t slot = m.actionCursor - 1;
    int32_t result = handleItemListInput(1);
    // Cancel goes back to the column and drops the list's equip target.
    if (result == ITEM_LIST_CANCELLED) {
        playSoundEffect(SOUND_CANCEL);
        m.pageMode = 1;
        setItemListEquipTarget(-1, -1);
        slotPointer();
    } else if (result == ITEM_LIST_CONFIRMED) {
        int32_t key = getSelectedListItemKey();
        // Confirming an item the slot cannot take is refused, and the list's busy state is
        // cleared, so no choice follows.
        if (key < 0 || (key & ITEM_KEY_UNIDENTIFIED) || !canEquip(a, slot, key)) {
            playSoundEffect(SOUND_REFUSED);
            clearListBusy();
        } else {
            playSoundEffect(SOUND_CONFIRM);
        }
    } else if (result == ITEM_LIST_CHOSEN) {
        int32_t key = getSelectedListItemKey();
        // A valid choice swaps: the old worn key goes into the bag at the chosen row, and the bag
        // is closed up. Valid or not, the page then returns to the column.
        if (key >= 0 && !(key & ITEM_KEY_UNIDENTIFIED) && canEquip(a, slot, key)) {
            int32_t old = equipSlotKey(a, slot);
            equipSlotKey(a, slot) = key;
            replaceSelectedListItem(old);
            closeUpBag(gBagCapacity);
            setItemListEquipTarget(-1, -1);
            openItemList(ITEM_LIST_BAG, 0);
        }
        m.pageMode = 1;
        slotPointer();
    }
}

// ---- Options ---------------------------------------------------------------

static float optionsPointerY(int32_t row) { return 168.0f + 40.0f * (float)row; }

static void updateOptionsPage() {
    FieldMenuState& m = gFieldMenu;
    // optionsState is 0 while browsing, 1 once something changed, 2 while a change is being
    // stored, and 3 while closing. State 2 lasts one drawn frame, in which the window is told of
    // the store; the write and the close follow on the next tick.
    if (m.optionsState == 2) {
        startSaveSlotWrite(-1);
        m.optionsState = 3;
    }
    if (m.optionsState == 3) {
        playSoundEffect(SOUND_CONFIRM);
        closePage();
        hidePointer();
        m.optionsState = 0;
        return;
    }
    uint16_t pressed = gInputState[0].pressed;
    uint16_t repeat = gInputState[0].repeat;
    if (pressed & (BUTTON_CONFIRM | BUTTON_CANCEL)) {
        hidePointer();
        // Only a change goes through the store; otherwise the page simply closes on the next tick.
        m.optionsState = m.optionsState == 1 ? 2 : 3;
        return;
    }
    int32_t step = (repeat & BUTTON_LEFT) ? -1 : (repeat & BUTTON_RIGHT) ? 1 : 0;
    // Only a setting that really changed marks the page as changed. Left and right are read on the
    // same tick as up and down.
    if (step != 0 && changeOptionSetting(m.optionsRow, step, false)) m.optionsState = 1;
    if (repeat & (BUTTON_UP | BUTTON_DOWN)) {
        // The text-skip row is the last, and the rows wrap.
        int32_t rows = OPTION_ROW_TEXT_SKIP + 1;
        m.optionsRow = (m.optionsRow + ((repeat & BUTTON_UP) ? rows - 1 : 1)) % rows;
        playSoundEffect(SOUND_CURSOR);
        glidePointerTo(168.0f, optionsPointerY(m.optionsRow));
    }
}

// ---- Saving ----------------------------------------------------------------

// Where a game saved now resumes, by the mode the menu interrupted.
static int32_t resumeLocationHere() {
    // Resume codes: 0 for a non-dungeon field stage and for the ending save; 1 for the dungeon,
    // the departure screen and the town map; 2 after a game over; 3 in the guild market mode; 4 in
    // the other market modes.
    switch (interruptedMode()) {
    case GAME_MODE_FIELD: return onDungeonStage() ? 1 : 0;
    case GAME_MODE_GAME_OVER: return 2;
    case GAME_MODE_ENDING_SAVE: return 0;
    case GAME_MODE_MARKET: return gMarketMode == MARKET_MODE_GUILD ? 3 : 4;
    default: return 1;   // the departure screen and the town map
    }
}

// The save: the running game takes its resume point and empties its kept
// bags; then the slot takes the game (in the dungeon: the game as it stood
// when the departure screen opened, resume point and kept bags included),
// and the running game is put back as it was after the first step. The bag
// a departure screen has packed goes into the slot only: a copy left in the
// running game would come back into storage beside the items themselves
// when a later save in the dungeon stored it. A failed write leaves the
// slot as it was, in the file and in the image, and says so.
static void saveIntoSlot(int32_t slot) {
    GameState& game = runningGameState();
    // The kept bags are emptied before the snapshot, so the game put back afterwards never keeps
    // them.
    for (int32_t& key : game.keptBag) key = ITEM_KEY_NONE;
    for (int32_t i = 0; i < KEPT_BAG2_USED; ++i) game.keptBag2[i] = ITEM_KEY_NONE;
    game.resumeLocation = resumeLocationHere();
    playVoice(MENU_SAVE_VOICE);
    gLastSaveSlot = slot;
    // Holds the slot's earlier image, so a failed write can put it back.
    static GameState previous;
    previous = gSaveImage.slots[slot];
    // Index 1 takes the running game with its resume point and its emptied kept bags. The steps
    // below may replace the running game, and this snapshot brings it back.
    backupGameState(1);
    if (onDungeonStage()) {
        restoreGameState(0);
    } else if (interruptedMode() == GAME_MODE_DEPARTURE) {
        // Bag entries 0..KEPT_BAG_SIZE - 1 go to keptBag, and the next eight go to keptBag2.
        for (int32_t i = 0; i < KEPT_BAG_SIZE; ++i) game.keptBag[i] = gBag[i];
        for (int32_t i = 0; i < KEPT_BAG2_USED; ++i) game.keptBag2[i] = gBag[KEPT_BAG_SIZE + i];
    }
    bool written = writeSaveSlot(slot);
    // Whatever the write's result, the running game is put back before anything else reads it.
    restoreGameState(1);
    gFieldMenu.saveFailed = !written;
    if (!written) {
        gSaveImage.slots[slot] = previous;
        openMessageWindow(SAVE_FAILED);
    }
}

// A count of 1 writes on the next tick of the save page.
static void startSave() { gFieldMenu.saveCounter = 1; }

static int32_t cursorSlot() {
    // The cursor is a list position; slotList maps it to a slot number.
    int32_t p = std::clamp(gFieldMenu.slotCursor, 0, SAVE_SLOT_COUNT - 1);
    return gTitle.slotList[p];
}

void saveFromFieldMenu() {
    FieldMenuState& m = gFieldMenu;
    // On a dungeon stage the notice comes first: state 0 opens it, state 1 waits for the window to
    // close, and state 2 lets the list run.
    if (onDungeonStage() && m.noticeState != 2) {
        if (m.noticeState == 0) {
            openMessageWindow(DUNGEON_SAVE_NOTICE);
            m.noticeState = 1;
        } else if (updateMessageWindow() >= 0) {
            m.noticeState = 2;
        }
        return;
    }
    if (m.saveCounter > 0) {
        // The write happens on count 1. The count then runs up to 61, drops to 0, and the list
        // takes input again.
        if (m.saveCounter == 1) saveIntoSlot(cursorSlot());
        if (++m.saveCounter > SAVE_TICKS) m.saveCounter = 0;
        return;
    }
    // An open message window, such as the failure notice, holds up the list.
    if (updateMessageWindow() == -1) return;
    if (m.pageMode) {
        // -1 and 0 keep the question open, 1 starts the save, and any other answer returns to the
        // list.
        int32_t answer = updateYesNoWindow(0);
        if (answer == 1) startSave();
        if (answer != -1 && answer != 0) {
            // Back on the list, which marks its own row.
            m.pageMode = 0;
            hidePointer();
        }
        return;
    }
    uint16_t pressed = gInputState[0].pressed;
    // Cancel and confirm wait until the list has finished scrolling.
    if (m.scrollByOne == 0 && m.scrollByThree == 0 && (pressed & BUTTON_CANCEL)) {
        playSoundEffect(SOUND_CANCEL);
        hidePointer();
        closePage();
        return;
    }
    if (m.scrollByOne == 0 && m.scrollByThree == 0 && (pressed & BUTTON_CONFIRM)) {
        playSoundEffect(SOUND_CONFIRM);
        // A slot never played (playTicks 0) is written without the overwrite question.
        if (gSaveImage.slots[cursorSlot()].playTicks == 0) {
            startSave();
        } else {
            openYesNoWindow(OVERWRITE_QUESTION, 1, 0);
            m.pageMode = 1;
        }
        return;
    }
    if (navigateSlotList(SlotListCursor{m.slotCursor, m.slotTop, m.scrollByOne, m.scrollByThree}, SAVE_SLOT_COUNT,
                         gInputState[0].repeat))
        playSoundEffect(SOUND_CURSOR);
}

void openSavePage() {
    FieldMenuState& m = gFieldMenu;
    // The list marks its row itself; the question's pointer would stand
    // beside another slot.
    hidePointer();
    // Opens the save page directly, with no flash in the entry column first.
    openSaveList();
    m.pageOpen = 1;
    m.pageSlide = 1;
}

int32_t stepSavePage() {
    FieldMenuState& m = gFieldMenu;
    // Slides in to ten or out to zero, and runs the page only when it is fully in. It returns 1
    // once a closed page has slid all the way out.
    if (m.pageOpen && m.pageSlide < PAGE_SLIDE_MAX) ++m.pageSlide;
    else if (!m.pageOpen && m.pageSlide > 0) --m.pageSlide;
    if (m.pageOpen && m.pageSlide == PAGE_SLIDE_MAX) saveFromFieldMenu();
    return !m.pageOpen && m.pageSlide == 0;
}

// ---- Collection ------------------------------------------------------------

static void updateCollectionPage() {
    // The collection screen reports 1 when it is left.
    if (updateCollectionScreen() != 1) return;
    closePage();
    hidePointer();
}

// ---- One tick --------------------------------------------------------------

static void runPage() {
    switch (selectedEntry()) {
    case MENU_PARTY: updateFirstPage(); break;
    case MENU_ITEMS: updateItemUsePage(); break;
    case MENU_EQUIPMENT: updateEquipPage(); break;
    case MENU_COLLECTION: updateCollectionPage(); break;
    case MENU_OPTIONS: updateOptionsPage(); break;
    case MENU_SAVE: saveFromFieldMenu(); break;
    default: break;
    }
}

static void releaseInterruptedScene() {
    // Frees what the interrupted scene holds before the title loads.
    switch (interruptedMode()) {
    case GAME_MODE_MARKET: releaseMarketTextures(); break;
    case GAME_MODE_WORLD_MAP: releaseWorldMapTextures(); break;
    case GAME_MODE_FIELD: releaseFieldResources(); break;
    case GAME_MODE_DEPARTURE: releaseTextureGroup(TEXTURE_GROUP_PLACE); break;
    default: break;
    }
}

static void stepReturnToTitle() {
    FieldMenuState& m = gFieldMenu;
    // exitStep counts the question's ticks, and tick 1 opens it. Yes moves on to the fade. No
    // clears exitStep and the choice flash, so the column takes input again.
    if (m.exitConfirmed == 0) {
        if (m.exitStep == 1) openYesNoWindow(EXIT_QUESTION, 1, 0);
        ++m.exitStep;
        int32_t answer = updateYesNoWindow(1);
        if (answer == 1) {
            m.exitConfirmed = 1;
        } else if (answer == 2) {
            m.exitStep = 0;
            m.choiceCounter = 0;
        }
        return;
    }
    ++m.exitConfirmed;
    // Tick 15 starts a 17-tick fade-out. The title is entered on the first tick from 15 on at
    // which the fade has finished.
    if (m.exitConfirmed == EXIT_FADE_AT) startFadeOut(FADE_KIND, FADE_TICKS);
    if (m.exitConfirmed <= EXIT_FADE_AT - 1 || !isFadeOutDone()) return;
    // The overlay, the interrupted scene and the pause pictures are all released before the title
    // mode starts loading and fades in.
    clearOverlayOpening();
    releaseInterruptedScene();
    releasePauseTextures();
    hideItemList();
    m.exitStep = 0;
    m.exitConfirmed = 0;
    gGameMode = GAME_MODE_TITLE;
    startSceneLoader();
    startFadeIn(FADE_KIND, FADE_TICKS);
}

void updateFieldMenu() {
    FieldMenuState& m = gFieldMenu;
    // The gauges ease every tick, whatever the menu is doing.
    easeGauges();
    // Once an exit has started, it takes over from the column and the pages.
    if (m.exitStep == 0) {
        if (m.pageSlide == 0) {
            updateMenuCursor();
        } else {
            if (m.pageOpen && m.pageSlide < PAGE_SLIDE_MAX) ++m.pageSlide;
            else if (!m.pageOpen) --m.pageSlide;
            if (m.pageOpen && m.pageSlide == PAGE_SLIDE_MAX) runPage();
        }
    } else {
        stepReturnToTitle();
    }
    updatePointer();
}

// ---- Drawing ---------------------------------------------------------------

static uint32_t argb(int32_t alpha, int32_t grey) {
    // Grey 255 gives white. The value serves both as a tint and, under the additive colour op, as
    // an amount added.
    return (uint32_t)alpha << 24 | (uint32_t)grey << 16 | (uint32_t)grey << 8 | (uint32_t)grey;
}

static void drawEntryColumn() {
    const FieldMenuState& m = gFieldMenu;
    const TextureSlot& sheet = gPauseTextures[0];
    bindSpriteTexture(sheet);
    // Labels are drawn with the colour added, so grey 0 leaves them as drawn.
    setSpriteColourOp(GFX_TOP_ADD);
    for (int32_t i = 0; i < m.entryCount; ++i) {
        bool chosen = i == m.menuCursor;
        // Past slide step 7 only the chosen label remains.
        if (!chosen && m.pageSlide > 7) continue;
        // Entries zigzag between x 432 and x 512, moving down one spacing at a time.
        float x = 432.0f + 80.0f * (float)(i % 2);
        float y = 32.0f + (float)m.entrySpacing * (float)i;
        // Added to the label: black leaves it as drawn, the flash lights it.
        int32_t grey = 0;
        if (chosen) {
            float k = (float)m.pageSlide / (float)PAGE_SLIDE_MAX;
            // The chosen label moves toward (32, -8) as the page slides: at step 5, an x of 432 is
            // at 232.
            x += (32.0f - x) * k;
            y += (-8.0f - y) * k;
            // The flash rises to 128 halfway through the 15 ticks and falls back to 0.
            if (m.choiceCounter > 0) grey = (int32_t)(128.0f * std::sin(PI * (float)m.choiceCounter / 15.0f));
        }
        // Each label row holds the plain label and, one width to the right, its chosen look; the
        // entry's id picks the row.
        float left = (float)PAUSE_LABEL_LEFT + (chosen ? LABEL_WIDTH : 0.0f);
        float top = LABEL_ROW * (float)m.entryIds[i];
        addSpriteRect(x, y, LABEL_WIDTH, LABEL_HEIGHT, SpriteSource{left, top, left + LABEL_WIDTH, top + LABEL_HEIGHT}, sheet,
                      argb(255, std::clamp(grey, 0, 255)));
    }
    flushSprites();
    setSpriteColourOp(GFX_TOP_MODULATE);
    bindSpriteTexture(sheet);
    // The plate at the foot is drawn modulated, after the column's colour op has been put back.
    addSpriteRect(368.0f, 428.0f, 256.0f, 40.0f, FIXED_PLATE, sheet, WHITE);
    flushSprites();
}

// The calendar's heading strip above its grid, on the screen.
constexpr float CALENDAR_HEADING_Y = 106.0f;

static void drawCalendarPanel() {
    const FieldMenuState& m = gFieldMenu;
    const GameState& game = runningGameState();
    // The panel slides left 64 pixels a step and is gone at step 10.
    float shift = -64.0f * (float)m.pageSlide;
    drawNumber(256.0f + shift, 28.0f, game.money, 0, WHITE, 1);
    drawDayNumber(192.0f + shift, 64.0f, game.merchantLevel, WHITE);
    int32_t span = game.levelExpNext - game.levelExpFloor;
    int32_t into = game.merchantExp - game.levelExpFloor;
    // The bar fills 142 pixels between this level's floor and the next: floor 100, next 300 and
    // experience 200 give 71. A span of zero draws nothing.
    float bar = span > 0 ? 142.0f * (float)std::clamp(into, 0, span) / (float)span : 0.0f;
    setSpriteColourOp(GFX_TOP_MODULATE);
    bindSpriteTexture(gItemWindowTexture);
    addSpriteRect(40.0f + shift, 92.0f, bar, 6.0f, SpriteSource{704.0f, 896.0f, 705.0f, 897.0f}, gItemWindowTexture,
                  0xFFFFD040);
    flushSprites();
    bindSpriteTexture(gCalendarTexture);
    addSpriteRect(shift, 100.0f, 380.0f, 380.0f, SpriteSource{0.0f, 0.0f, 380.0f, 380.0f}, gCalendarTexture, WHITE);
    flushSprites();
    // getWeekEndDay also stores the week end in the game state, even though this is a draw call.
    int32_t weekEnd = getWeekEndDay();
    if (weekEnd == 0) return;
    int32_t d = getDayInSeason(game);
    constexpr SpriteSource TODAY = {(float)CALENDAR_TODAY_LEFT, (float)CALENDAR_TODAY_TOP,
                                    (float)(CALENDAR_TODAY_LEFT + CALENDAR_TODAY_WIDTH),
                                    (float)(CALENDAR_TODAY_TOP + CALENDAR_TODAY_HEIGHT)};
    bindSpriteTexture(gCalendarTexture);
    // Day d sits at column (d + 4) % 7 and row (d + 4) / 7, so day 3 lands in column 0 of row 1.
    addSpriteRect(24.0f + 45.0f * (float)((d + 4) % 7) + shift, 132.0f + 48.0f * (float)((d + 4) / 7),
                  (float)CALENDAR_TODAY_WIDTH, (float)CALENDAR_TODAY_HEIGHT, TODAY, gCalendarTexture, WHITE);
    flushSprites();
    // Endless play shows no payment mark.
    if (game.playMode == PLAY_MODE_ENDLESS) return;
    bool survival = game.playMode == PLAY_MODE_SURVIVAL;
    float px = 24.0f + 45.0f * (survival ? 3.0f : 4.0f) + shift;
    // The mark lands on the week's end. In survival, week end 6 goes to column 3 of row 1, as (6 +
    // 4) gives. In story play, week end 7 goes to column 4 of row 1.
    float py = 132.0f + 48.0f * (float)(weekEnd / 7 + (survival ? 1 : 0));
    drawText(px, py, "$", 0xFFFFD040, 1.0f);
    // The figure stands in the calendar's heading, marked like the day, and
    // ends at the grid's right edge (the digits are drawn leftward from
    // x - 12.8): over the row it would read as the days it covers.
    drawText(24.0f + 45.0f * 4.0f + shift, CALENDAR_HEADING_Y, "$", 0xFFFFD040, 1.0f);
    // The digits end at 24 + 315 - 4 = 335, which is the grid's right edge less 4.
    drawNumber(24.0f + 45.0f * 7.0f - 4.0f + 12.8f + shift, CALENDAR_HEADING_Y, getQuota(), 0, WHITE, 1);
}

// One row offset per adventurer and one cell per skill slot keep drawSkillView's tables in step.
static_assert(sizeof CONTROL_SKILL_ROW_OFFSETS / sizeof CONTROL_SKILL_ROW_OFFSETS[0] == ADVENTURER_COUNT);
static_assert(CONTROL_SKILL_CELLS == SKILL_SLOTS);

static SpriteSource pauseCell(int32_t left, int32_t top, int32_t width, int32_t height) {
    return SpriteSource{(float)left, (float)top, (float)(left + width), (float)(top + height)};
}

// The equipment the adventurer wears, one slot a row.
static void drawWornColumn(float x, float y, const AdventurerRecord& r) {
    // Rows are 26 apart by slot, and an empty slot (negative key) leaves its row blank.
    for (int32_t slot = 0; slot < EQUIPMENT_SLOTS; ++slot)
        if (r.equipment[slot] >= 0) drawItemListEntry(x, y + 26.0f * (float)slot, r.equipment[slot], 255);
}

// Why the adventurer can be taken: the story, and the True Card.
static void drawAvailabilityBadges(float x, float y, int32_t a) {
    const GameState& game = runningGameState();
    const TextureSlot& sheet = gPauseTextures[0];
    bindSpriteTexture(sheet);
    // The story badge sits at x and the card badge one badge width plus 8 pixels to its right.
    // Each shows only when its flag is set.
    if (game.storyFlags[FLAG_ADVENTURER_AVAILABLE + a])
        addSpriteRect(x, y, (float)PAUSE_BADGE_WIDTH, (float)PAUSE_BADGE_HEIGHT,
                      pauseCell(PAUSE_BADGE_STORY_LEFT, PAUSE_BADGE_TOP, PAUSE_BADGE_WIDTH, PAUSE_BADGE_HEIGHT), sheet,
                      WHITE);
    if (game.storyFlags[FLAG_ADVENTURER_CARD + a])
        addSpriteRect(x + (float)PAUSE_BADGE_WIDTH + 8.0f, y, (float)PAUSE_BADGE_WIDTH, (float)PAUSE_BADGE_HEIGHT,
                      pauseCell(PAUSE_BADGE_CARD_LEFT, PAUSE_BADGE_TOP, PAUSE_BADGE_WIDTH, PAUSE_BADGE_HEIGHT), sheet,
                      WHITE);
    flushSprites();
}

// The skill view: the control board, and the cell of each unlocked skill
// in its row.
static void drawSkillView(float x, int32_t a) {
    const TextureSlot& controls = gPausePictures[a];
    bindSpriteTexture(controls);
    addSpriteRect(x, 0.0f, (float)CONTROL_BOARD_WIDTH, (float)CONTROL_BOARD_HEIGHT,
                  pauseCell(0, 0, CONTROL_BOARD_WIDTH, CONTROL_BOARD_HEIGHT), controls, WHITE);
    // The count is clamped to the slot table, and a skill id with no cell is skipped.
    int32_t count = std::clamp(gSkillCounts[a], 0, SKILL_SLOTS);
    for (int32_t k = 0; k < count; ++k) {
        int32_t skill = gSkillSlots[a][k];
        if (skill < 0 || skill >= CONTROL_SKILL_CELLS) continue;
        // Each adventurer's skills start at her own row offset on the board, and the skill id
        // picks the source cell.
        float y = (float)(CONTROL_SKILL_Y + CONTROL_SKILL_HEIGHT * (CONTROL_SKILL_ROW_OFFSETS[a] + k));
        addSpriteRect(x + (float)CONTROL_SKILL_X, y, (float)CONTROL_SKILL_WIDTH, (float)CONTROL_SKILL_HEIGHT,
                      pauseCell(CONTROL_SKILL_LEFT, CONTROL_SKILL_HEIGHT * skill, CONTROL_SKILL_WIDTH, CONTROL_SKILL_HEIGHT),
                      controls, WHITE);
    }
    flushSprites();
}

static void drawPartyStatusPage(float x) {
    const FieldMenuState& m = gFieldMenu;
    if (gAvailableAdventurerCount <= 0) return;
    int32_t a = shownAdventurer();
    const GameState& game = runningGameState();
    const AdventurerRecord& r = game.adventurers[a];
    const TextureSlot& portrait = gPausePictures[ADVENTURER_PICTURE_COUNT + a];
    bindSpriteTexture(portrait);
    // The 512-square portrait is drawn at 480.
    addSpriteRect(x, 0.0f, 480.0f, 480.0f, SpriteSource{0.0f, 0.0f, 512.0f, 512.0f}, portrait, WHITE);
    flushSprites();
    drawText(x + 320.0f, 40.0f, ADVENTURER_NAMES[a].name, WHITE, 1.23f);
    int32_t totals[ITEM_STAT_COUNT] = {};
    // The slots add into one totals array, so each stat shows its base plus all worn equipment.
    for (int32_t key : r.equipment) getItemStats(key, totals);
    const int32_t bases[ITEM_STAT_COUNT] = {r.attack, r.defence, r.magic, r.magicDefence};
    static const char* const STAT_LABELS[ITEM_STAT_COUNT] = {"Attack", "Defense", "Magic", "MDef"};
    char text[64];
    drawText(x + 320.0f, 90.0f, "Class", 0xFFC0C0C0, 0.8f);
    drawText(x + 420.0f, 90.0f, ADVENTURER_NAMES[a].className, WHITE, 0.8f);
    // The level is stored from 0 and shown from 1.
    const int32_t values[3] = {r.level + 1, r.adventures, r.defeats};
    static const char* const COUNT_LABELS[3] = {"Level", "Adventures", "Defeats"};
    for (int32_t i = 0; i < 3; ++i) {
        snprintf(text, sizeof text, "%d", values[i]);
        drawText(x + 320.0f, 116.0f + 26.0f * (float)i, COUNT_LABELS[i], 0xFFC0C0C0, 0.8f);
        drawText(x + 470.0f, 116.0f + 26.0f * (float)i, text, WHITE, 0.8f);
    }
    for (int32_t i = 0; i < ITEM_STAT_COUNT; ++i) {
        snprintf(text, sizeof text, "%d", bases[i] + totals[i]);
        drawText(x + 320.0f, 200.0f + 24.0f * (float)i, STAT_LABELS[i], 0xFFC0C0C0, 0.8f);
        drawText(x + 470.0f, 200.0f + 24.0f * (float)i, text, WHITE, 0.8f);
    }
    // The worn column ends above the hint plate at 428.
    drawWornColumn(x + 320.0f, 292.0f, r);
    // The panel stands on the page's lower edge. The adventurer out in the
    // dungeon shows her HP and SP as they are, the others their full values.
    bool outNow = onDungeonStage() && a == chosenAdventurer();
    // The last argument picks full values (1) or the present ones (0).
    drawAdventurerPanel(x + 16.0f, 0.0f, a, outNow ? 0 : 1);
    drawAvailabilityBadges(x + 320.0f, 4.0f, a);
    if (m.detailShown) {
        drawSkillView(x, a);
        return;
    }
    const TextureSlot& sheet = gPauseTextures[0];
    bindSpriteTexture(sheet);
    addSpriteRect(x + 368.0f, 428.0f, (float)PAUSE_HINT_WIDTH, (float)PAUSE_HINT_HEIGHT,
                  pauseCell(PAUSE_HINT_LEFT, PAUSE_HINT_TOP, PAUSE_HINT_WIDTH, PAUSE_HINT_HEIGHT), sheet, WHITE);
    flushSprites();
}

// The item page's adventurer panel stands under the action plates, left of
// the list window: at the HUD's own place, the screen's foot, the list's
// side panel covered it and its foot ran off the screen.
constexpr float ITEM_PAGE_PANEL_X = -8.0f;
constexpr float ITEM_PAGE_PANEL_Y = -176.0f;   // the panel's top at 200

// The item page's two action plates, menu rows with their labels centred:
// the chosen plate stands out to x 32, lit, and the pointer rests on its
// left end, clear of the label. Narrower than the menus' rows, so they end
// short of the list window.
constexpr float ACTION_PLATE_WIDTH = 200.0f;

static void drawItemPage(float x) {
    const FieldMenuState& m = gFieldMenu;
    if (onDungeonStage()) {
        drawAdventurerPanel(x + ITEM_PAGE_PANEL_X, ITEM_PAGE_PANEL_Y, chosenAdventurer(), 0);
        static const char* const ACTIONS[2] = {"Use", "Throw Away"};
        for (int32_t i = 0; i < 2; ++i) {
            // The chosen plate stands out to 32 and is lit, while the others are grey. No plate is
            // chosen while the list is being browsed.
            bool chosen = m.pageMode && m.actionCursor == i;
            drawMenuPlate(x + (chosen ? 32.0f : 16.0f), 80.0f + 56.0f * (float)i, ACTION_PLATE_WIDTH, ACTIONS[i],
                          chosen ? WHITE : 0xFF808080u);
        }
    }
    drawItemListWindow(0.0f, 0.0f);
    drawItemMessagePanel(0.0f, 0.0f);
}

void drawStatCompare(float x, float y, int32_t slot, int32_t adventurer, int32_t itemKey) {
    // Nothing is drawn for an adventurer or slot out of range.
    if (adventurer < 0 || adventurer >= ADVENTURER_COUNT || slot < 0 || slot >= EQUIPMENT_SLOTS) return;
    const AdventurerRecord& r = runningGameState().adventurers[adventurer];
    int32_t worn[ITEM_STAT_COUNT] = {}, item[ITEM_STAT_COUNT] = {};
    getItemStats(r.equipment[slot], worn);
    getItemStats(itemKey, item);
    int32_t now[ITEM_STAT_COUNT] = {}, with[ITEM_STAT_COUNT] = {};
    for (int32_t key : r.equipment) getItemStats(key, now);
    // Totals with the candidate in place: the totals less the worn item plus the candidate. Take
    // base attack 20, worn total 5 (3 of it from this slot) and a candidate of 7: now 25, with the
    // candidate 29.
    for (int32_t i = 0; i < ITEM_STAT_COUNT; ++i) with[i] = now[i] - worn[i] + item[i];
    const int32_t bases[ITEM_STAT_COUNT] = {r.attack, r.defence, r.magic, r.magicDefence};
    static const char* const LABELS[ITEM_STAT_COUNT] = {"Attack", "Defense", "Magic", "MDef"};
    // Only stats that the worn item or the candidate touch get a row, and rows tighten as their
    // number grows: four rows at 15 pixels and scale 0.7, three at 20, and fewer at 24.
    int32_t rows = 0;
    for (int32_t i = 0; i < ITEM_STAT_COUNT; ++i)
        if (worn[i] != 0 || item[i] != 0) ++rows;
    float step = rows >= 4 ? 15.0f : rows == 3 ? 20.0f : 24.0f;
    float scale = rows >= 4 ? 0.7f : 0.8f;
    // The new totals show only while the bag list is browsed, and only for an item the slot can
    // take.
    bool candidate = itemKey >= 0 && !(itemKey & ITEM_KEY_UNIDENTIFIED) && canEquip(adventurer, slot, itemKey) &&
                     gFieldMenu.pageMode == 0;
    char text[16];
    float ry = y;
    for (int32_t i = 0; i < ITEM_STAT_COUNT; ++i) {
        if (worn[i] == 0 && item[i] == 0) continue;
        drawText(x, ry, LABELS[i], WHITE, scale);
        snprintf(text, sizeof text, "%4d", bases[i] + now[i]);
        drawText(x + 80.0f, ry, text, WHITE, scale);
        drawText(x + 130.0f, ry, "\x81\xa8", WHITE, scale);
        if (candidate) {
            int32_t total = bases[i] + with[i];
            // The total is tinted red when it rises, blue when it falls, and white when it stays
            // the same.
            uint32_t colour = total > bases[i] + now[i]   ? 0xFFFF9B9B
                              : total < bases[i] + now[i] ? 0xFF9B9BFF
                                                          : 0xFFFFFFFF;
            snprintf(text, sizeof text, "%4d", total);
            drawText(x + 160.0f, ry, text, colour, scale);
        }
        ry += step;
    }
}

static void drawOptimumEquipButton(float x) {
    const FieldMenuState& m = gFieldMenu;
    const AdventurerRecord& r = runningGameState().adventurers[chosenAdventurer()];
    for (int32_t row = 0; row < EQUIP_ROWS; ++row) {
        // A row is active only in the slot column, and the active row stands out to 32 in full
        // colour.
        bool active = m.pageMode && row == m.actionCursor;
        float px = x + (active ? 32.0f : 16.0f);
        float py = 64.0f + 36.0f * (float)row;
        bindSpriteTexture(gItemWindowTexture);
        addSpriteRect(px, py, 200.0f, 32.0f, SAVE_BAND, gItemWindowTexture, active ? 0xFFFFFFFF : 0xFF808080);
        flushSprites();
        if (row == 0) drawText(px + 40.0f, py + 6.0f, "Optimum Equipment", WHITE, 0.8f);
        else drawItemListEntry(px + 8.0f, py, r.equipment[row - 1], 255);
    }
}

static void drawEquipPage(float x) {
    const FieldMenuState& m = gFieldMenu;
    drawOptimumEquipButton(x);
    // Row 0 is the optimum button, which has no slot to compare.
    if (m.actionCursor > 0) drawStatCompare(x + 16.0f, 300.0f, m.actionCursor - 1, chosenAdventurer(), getSelectedListItemKey());
    // The list window draws the information panel, and the item popup
    // while it is open.
    drawItemListWindow(0.0f, 0.0f);
}

void drawSlotListPage() {
    const FieldMenuState& m = gFieldMenu;
    // The list slides in from the right edge; step 5 puts it at 320.
    float x = 640.0f - 64.0f * (float)m.pageSlide;
    // The list's own row flash follows the second half of the band, 0..30.
    int32_t flash = std::clamp(m.saveCounter - 30, 0, 30);
    drawSaveSlotList(x, m.slotCursor, m.slotTop, m.scrollByThree, m.scrollByOne, flash);
    if (m.saveCounter <= 0) return;
    // The band widens over 30 ticks to 280 (tick 15 gives 140). It then pulses from 127 up to 255
    // at tick 45, and from tick 53 it fades: 53 gives 223, 59 gives 31, and 60 nothing.
    float width = 280.0f * (float)std::min(m.saveCounter, 30) / 30.0f;
    int32_t grey = m.saveCounter > 30 ? 127 + (int32_t)(128.0f * std::sin(PI * (float)(m.saveCounter - 30) / 30.0f)) : 255;
    int32_t alpha = m.saveCounter >= 53 ? std::clamp(1919 - 32 * m.saveCounter, 0, 255) : 255;
    bindSpriteTexture(gItemWindowTexture);
    // The band lies on the cursor's visible row; rows are 140 apart.
    addSpriteRect(x + 180.0f, 96.0f + 140.0f * (float)(m.slotCursor - m.slotTop), width, 40.0f, SAVE_BAND, gItemWindowTexture,
                  argb(alpha, std::clamp(grey, 0, 255)));
    flushSprites();
}

static void drawOptionsPage() {
    // The options window slides in from the left: step 5 puts it at -320 and step 10 at 0.
    float x = std::min(0.0f, 64.0f * (float)gFieldMenu.pageSlide - 640.0f);
    drawOptionsWindow(x, 48.0f, gFieldMenu.optionsRow, gFieldMenu.optionsState == 2);
}

static void drawPage() {
    // Pages slide in from the right; the options page works out its own position.
    float x = 640.0f - 64.0f * (float)gFieldMenu.pageSlide;
    switch (selectedEntry()) {
    case MENU_PARTY: drawPartyStatusPage(x); break;
    case MENU_ITEMS: drawItemPage(x); break;
    case MENU_EQUIPMENT: drawEquipPage(x); break;
    case MENU_COLLECTION: drawCollectionScreen(x, 0.0f); break;
    case MENU_OPTIONS: drawOptionsPage(); break;
    case MENU_SAVE: drawSlotListPage(); break;
    default: break;
    }
}

void drawFieldMenu() {
    const FieldMenuState& m = gFieldMenu;
    set2DRenderStates();
    int32_t alpha = 255;
    // On the party page the backdrop fades as the portrait slides in, 26 a step, and is gone by
    // step 10.
    if (selectedEntry() == MENU_PARTY) alpha = std::max(0, 255 - 26 * m.pageSlide);
    bindSpriteTexture(gPauseTextures[1]);
    addSpriteRect(0.0f, 0.0f, 640.0f, 480.0f, SpriteSource{0.0f, 0.0f, 640.0f, 480.0f}, gPauseTextures[1], argb(alpha, 255));
    flushSprites();
    drawEntryColumn();
    // The calendar disappears only once a page has fully slid in.
    if (m.pageSlide < PAGE_SLIDE_MAX) drawCalendarPanel();
    if (m.pageSlide > 0) drawPage();
    // Dialogs and the pointer are drawn last, over any page.
    drawYesNoWindow();
    drawPointer();
    drawMessageWindow();
}
