// The shop floor's menus, the stocking of shelf cells and vending machines,
// the decoration preview and the table moves.
#include <cmath>

#include "adventurers/adventurers_files.h"
#include "adventurers/balloon.h"
#include "engine/math.h"
#include "adventurers/dungeon_control.h"
#include "adventurers/motion.h"
#include "adventurers/party.h"
#include "adventurers/shop_floor.h"
#include "adventurers/shop_floor_steps.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/story_flags.h"
#include "field/field_state.h"
#include "shop/shop.h"
#include "story/story.h"

namespace {

// Menu input is read only once shopMenuSlide has passed 9, that is, after the slide-in.
constexpr int32_t MENU_INPUT_SLIDE = 9;
// Confirming resets the delay to 0, and the pre-increment acts on the 15th call that follows.
constexpr int32_t CHOICE_DELAY = 15;
// Ticks an info page or the level list counts before it accepts input.
constexpr int32_t PAGE_IN = 10;
// Ability rows run from 0 to 28 with five shown, so the top row is capped at 28 - 5 + 1 = 24.
constexpr int32_t ABILITY_LAST_ROW = 28;
constexpr int32_t ABILITY_VISIBLE_ROWS = 5;
constexpr int32_t VENDING_VISIBLE_ROWS = 6;
// Machines are refused below level 14 (0-based). From 14 up to 20 at most three may stand, and
// from 21 on there is no limit. For example, level 16 with 3 placed gives refusal 2.
constexpr int32_t VENDING_LEVEL = 14;
constexpr int32_t VENDING_FREE_LEVEL = 21;
constexpr int32_t VENDING_LIMIT = 3;
constexpr int32_t SHOP_PART_READY = 1;   // gShopPartState once the part loader has finished


// The decoration kind a shop-menu code edits.
int32_t decorationKindOfMenu(int32_t code) {
    // Any code other than flooring, walls or rug falls to the tables kind, including MOVE_TABLES
    // and CANCEL.
    switch (code) {
    case SHOP_MENU_FLOORING: return DECORATION_FLOOR;
    case SHOP_MENU_WALLS: return DECORATION_WALL;
    case SHOP_MENU_RUG: return DECORATION_RUG;
    default: return DECORATION_TABLE;
    }
}

// Points into the running record, so writing through it changes the saved choice.
int32_t* decorationChoice(GameState& game, int32_t kind) {
    switch (kind) {
    case DECORATION_WALL: return &game.shopWall;
    case DECORATION_FLOOR: return &game.shopFloor;
    case DECORATION_RUG: return &game.shopRug;
    default: return &game.shopTable;
    }
}

// The decoration in use of a kind, as a stored item's key.
int32_t decorationKeyInUse(GameState& game, int32_t kind) {
    // The key's id is the kind's first id plus the current choice, with the plus value masked to
    // the key's field.
    return makeItemKey(DECORATION_RANGES[kind].firstId + *decorationChoice(game, kind), 0, game.decorationPlus[kind] & ITEM_KEY_PLUS_MASK);
}

int32_t menuCodeA() {
    int32_t c = gShopFloor.shopMenuCursor[0];
    // A cursor outside list A reads as CANCEL, which actOnShopMenu treats as a return to walking.
    return c >= 0 && c < gShopFloor.shopMenuCountA ? gShopFloor.shopMenuListA[c] : SHOP_MENU_CANCEL;
}
int32_t menuCodeB() {
    int32_t c = gShopFloor.shopMenuCursor[0];
    // A cursor outside list B reads as NEVER_MIND.
    return c >= 0 && c < gShopFloor.shopMenuCountB ? gShopFloor.shopMenuListB[c] : FAIRY_MENU_NEVER_MIND;
}

void moveMenuCursor(int32_t count) {
    uint16_t repeat = shopRepeat();
    if (count <= 0) return;
    int32_t& c = gShopFloor.shopMenuCursor[0];
    if (repeat & BUTTON_UP) {
        // Wraps around. With 5 rows, pressing up from row 0 gives (0 + 4) % 5 = 4.
        c = (c + count - 1) % count;
        playSoundEffect(SOUND_CURSOR);
    } else if (repeat & BUTTON_DOWN) {
        c = (c + 1) % count;
        playSoundEffect(SOUND_CURSOR);
    }
}

void endEditing() {
    // Edit mode 0 means no shelf or machine is being stocked.
    gShopFloor.shopEditMode = 0;
    hidePointer();
    hideItemList();
}

// --- the shop menu and its choices -----------------------------------------------

void updateShopMenu() {
    setMotion(gParty.motions[0], MOTION_HEROINE_TENDING);
    if (gShopFloor.shopMenuSlide <= MENU_INPUT_SLIDE) return;
    uint16_t pressed = shopPressed();
    if (pressed & BUTTON_CANCEL) {
        gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
        playSoundEffect(SOUND_CANCEL);
    } else if (pressed & BUTTON_CONFIRM) {
        // Clearing the delay starts actOnShopMenu's wait of CHOICE_DELAY ticks.
        gShopFloor.shopFloorState = SHOP_FLOOR_MENU_CHOSEN;
        gShopFloor.shopMenuDelay = 0;
        playSoundEffect(SOUND_CONFIRM);
    } else {
        moveMenuCursor(gShopFloor.shopMenuCountA);
    }
}

void startPartLoader(int32_t code) {
    switch (code) {
    case SHOP_MENU_FLOORING: startFloorLoader(0); break;
    case SHOP_MENU_WALLS: startWallLoader(0); break;
    case SHOP_MENU_RUG: startRugLoader(0); break;
    default: startTableLoader(0); break;
    }
}

void actOnShopMenu() {
    if (++gShopFloor.shopMenuDelay != CHOICE_DELAY) return;
    GameState& game = runningGameState();
    int32_t code = menuCodeA();
    switch (code) {
    case SHOP_MENU_OPEN: {
        openShopDay();
        playRandomVoice(SHOP_OPEN_VOICES, 5);
        break;
    }
    case SHOP_MENU_FLOORING:
    case SHOP_MENU_WALLS:
    case SHOP_MENU_RUG:
    case SHOP_MENU_TABLES:
        // All four kinds' choices go into slots 0 to 3 and their plus values into 4 to 7. The
        // preview writes the live record, so updateDecorating restores these on cancel.
        for (int32_t k = 0; k < DECORATION_KIND_COUNT; k++) {
            gShopFloor.decorationBackup[k] = *decorationChoice(game, k);
            gShopFloor.decorationBackup[4 + k] = game.decorationPlus[k];
        }
        // The state holds here until the part loader is ready; openDecorationList then opens the
        // list.
        gShopFloor.shopFloorState = SHOP_FLOOR_HOLDS_OVERLAY;
        startPartLoader(code);
        playVoice(SHELF_VOICES[2]);
        break;
    case SHOP_MENU_MOVE_TABLES:
        // Moving starts with shelf 0, its items lifted into the carry so they travel with it.
        gShopFloor.selectedShelf = 0;
        gShopFloor.shopFloorState = SHOP_FLOOR_EDITING;
        liftShelfItems(0, 1);
        break;
    default: gShopFloor.shopFloorState = SHOP_FLOOR_WALKING; break;
    }
}

// --- decorations ---------------------------------------------------------------

void openDecorationList() {
    // Polled each tick until the loader reports ready.
    if (gShopPartState != SHOP_PART_READY) return;
    GameState& game = runningGameState();
    int32_t kind = decorationKindOfMenu(menuCodeA());
    gShopFloor.shopFloorState = SHOP_FLOOR_DECORATING;
    // The decoration in use is put into storage so the list shows it and the cursor can start on
    // it. updateDecorating takes back whichever key is in use on leaving, which keeps storage
    // balanced.
    int32_t key = decorationKeyInUse(game, kind);
    addItemToStorage(key);
    openItemList(DECORATION_RANGES[kind].listType, 1);
    moveListCursorToItem(key);
}

void decorationCamera(int32_t code) {
    holdScriptedCamera();
    switch (code) {
    case SHOP_MENU_WALLS:
        // Walls and tables ease the yaw toward a fixed angle by 0.0628 per tick and set offsets
        // against the field camera's own distance and elevation. Rug and flooring only change the
        // goal.
        gCamera.yaw = turnToward(gCamera.yaw, 2.8274f, 0.0628f);
        setCameraOffsets(CameraOffsets{19.0f - gFieldCamera.cameraDistance, 11.6f - gFieldCamera.cameraElevation,
                                       gFieldCamera.cameraOffsets.height});
        placeShopCamera(-2.0f, 0.0f, 1.0f);
        break;
    case SHOP_MENU_TABLES:
        gCamera.yaw = turnToward(gCamera.yaw, 2.9845f, 0.0628f);
        setCameraOffsets(CameraOffsets{20.0f - gFieldCamera.cameraDistance, 17.6f - gFieldCamera.cameraElevation,
                                       gFieldCamera.cameraOffsets.height});
        placeShopCamera(0.0f, -5.0f, 1.0f);
        break;
    case SHOP_MENU_RUG: placeShopCamera(3.0f, 0.0f, 1.0f); break;
    default: placeShopCamera(1.0f, 0.0f, 1.0f); break;
    }
}

void releaseOtherVariants(int32_t kind) {
    switch (kind) {
    case DECORATION_WALL: releaseOtherShopWalls(); break;
    case DECORATION_FLOOR: releaseOtherShopFloors(); break;
    case DECORATION_RUG: releaseOtherShopRugs(); break;
    default: releaseOtherShopTables(); break;
    }
}

// Each kind whose id range contains the key's id takes it as its choice and plus value, so a wall
// key changes only the wall.
void previewDecoration(int32_t key) {
    if (key < 0) return;
    GameState& game = runningGameState();
    int32_t id = itemKeyId(key);
    for (int32_t k = 0; k < DECORATION_KIND_COUNT; k++) {
        const DecorationRange& r = DECORATION_RANGES[k];
        if (id < r.firstId || id > r.lastId) continue;
        *decorationChoice(game, k) = id - r.firstId;
        game.decorationPlus[k] = itemKeyPlus(key);
    }
}

void updateDecorating() {
    if (gShopPartState != SHOP_PART_READY) return;
    GameState& game = runningGameState();
    int32_t code = menuCodeA();
    decorationCamera(code);
    int32_t result = handleItemListInput(1);
    if (result == ITEM_LIST_CONFIRMED) playSoundEffect(SOUND_CONFIRM);
    // Choosing keeps the previewed decoration and cancelling restores the backup. Both return to
    // the shop menu with the camera facing yaw PI.
    if (result == ITEM_LIST_CHOSEN || result == ITEM_LIST_CANCELLED) {
        showShopMenu();
        hidePointer();
        hideItemList();
        cameraFollowPlayer();
        gCamera.yaw = PI;
        gParty.cameraYawTarget = PI;
        if (result == ITEM_LIST_CANCELLED) {
            for (int32_t k = 0; k < DECORATION_KIND_COUNT; k++) {
                *decorationChoice(game, k) = gShopFloor.decorationBackup[k];
                game.decorationPlus[k] = gShopFloor.decorationBackup[4 + k];
            }
            playSoundEffect(SOUND_CANCEL);
        }
        int32_t kind = decorationKindOfMenu(code);
        // Removes from storage the decoration now in use, chosen or restored, which balances the
        // key added by openDecorationList. Then the atmosphere is recomputed and the other loaded
        // variants are released.
        removeStorageKey(decorationKeyInUse(game, kind));
        computeShopAtmosphere();
        releaseOtherVariants(kind);
        return;
    }
    previewDecoration(getSelectedListItemKey());
}

// --- moving tables ---------------------------------------------------------------

void tableCamera() {
    // Each shop size has its own camera goal. Sizes 2 and 3 also raise the elevation to 24.6 or
    // 29.6.
    static const float GOALS[SHOP_SIZE_COUNT][2] = {{-2.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}, {5.0f, 5.0f}};
    int32_t size = shopLayoutIndex(runningGameState());
    holdScriptedCamera();
    if (size >= 2)
        setCameraOffsets(CameraOffsets{0.0f, (size == 2 ? 24.6f : 29.6f) - gFieldCamera.cameraElevation,
                                       gFieldCamera.cameraOffsets.height});
    placeShopCamera(GOALS[size][0], GOALS[size][1], 1.0f);
}

void updateMovingTables() {
    int32_t count = shopShelfCount();
    // A selection outside this size's shelves falls back to shelf 0.
    if (gShopFloor.selectedShelf < 0 || gShopFloor.selectedShelf >= count) gShopFloor.selectedShelf = 0;
    tableCamera();
    uint16_t pressed = shopPressed();
    int32_t raised = -1;
    if (pressed & BUTTON_CANCEL) {
        // Leaving requires a fully valid layout, with no overlap. The carried items are then
        // dropped at the shelf's final position.
        if (buildShelfOccupancy() == SHELF_LAYOUT_VALID) {
            cameraFollowPlayer();
            showShopMenu();
            liftShelfItems(gShopFloor.selectedShelf, 0);
            playVoice(TABLES_PLACED_VOICE);
        } else {
            playSoundEffect(SOUND_REFUSED);
        }
    } else if (pressed & BUTTON_CONFIRM) {
        // Moving to the next shelf also needs a valid layout: the current shelf's items are
        // dropped and the next shelf's lifted. The index wraps, so with 4 shelves shelf 3 is
        // followed by shelf 0.
        if (buildShelfOccupancy() == SHELF_LAYOUT_VALID) {
            liftShelfItems(gShopFloor.selectedShelf, 0);
            gShopFloor.selectedShelf = (gShopFloor.selectedShelf + 1) % count;
            liftShelfItems(gShopFloor.selectedShelf, 1);
            playSoundEffect(SOUND_CONFIRM);
        } else {
            playSoundEffect(SOUND_REFUSED);
        }
    } else {
        raised = gShopFloor.selectedShelf;
        uint16_t repeat = shopRepeat();
        // Opposite buttons cancel out. With both left and right held, dx is 0, and if dz is 0 too
        // moveShelf returns 0 and no sound plays.
        int32_t dx = (repeat & BUTTON_RIGHT ? 1 : 0) - (repeat & BUTTON_LEFT ? 1 : 0);
        int32_t dz = (repeat & BUTTON_DOWN ? 1 : 0) - (repeat & BUTTON_UP ? 1 : 0);
        int32_t sound = moveShelf(gShopFloor.selectedShelf, dx, dz);
        if (sound) playSoundEffect(sound);
    }
    // The models are placed every tick. The selected shelf is raised only on ticks spent moving,
    // so confirm and cancel ticks show every shelf flat.
    placeShelfModels(raised);
    moveFollowers();
}

// --- the fairy's menu ------------------------------------------------------------

void updateFairyMenu() {
    if (gShopFloor.shopMenuCounter > 0) gShopFloor.shopMenuCounter--;
    faceFairy();
    if (gShopFloor.shopMenuSlide <= MENU_INPUT_SLIDE) return;
    uint16_t pressed = shopPressed();
    if (pressed & BUTTON_CANCEL) {
        gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
        playSoundEffect(SOUND_CANCEL);
        gParty.actionState = ACTION_FREE;
        closeShopBalloon();
    } else if (pressed & BUTTON_CONFIRM) {
        gShopFloor.shopMenuDelay = 0;
        gShopFloor.shopFloorState = SHOP_FLOOR_FAIRY_CHOSEN;
        playSoundEffect(SOUND_CONFIRM);
    } else {
        moveMenuCursor(gShopFloor.shopMenuCountB);
    }
}

void actOnFairyMenu() {
    if (++gShopFloor.shopMenuDelay != CHOICE_DELAY) return;
    // OPEN is the fallback state, and each case below may overwrite it.
    gShopFloor.shopFloorState = SHOP_FLOOR_OPEN;
    int32_t code = menuCodeB();
    switch (code) {
    case FAIRY_MENU_NEVER_MIND:
        gParty.actionState = ACTION_FREE;
        gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
        closeShopBalloon();
        break;
    case FAIRY_MENU_ATMOSPHERE:
    case FAIRY_MENU_NEWS:
    case FAIRY_MENU_ORDERS_DUE:
        gShopFloor.shopFloorState = SHOP_FLOOR_INFO_PAGE;
        gShopFloor.shopMenuCounter = 0;
        playSoundEffect(SOUND_LINE_ANSWERED);
        break;
    case FAIRY_MENU_LECTURES:
        gShopFloor.shopFloorState = SHOP_FLOOR_LECTURES;
        gShopFloor.shopMenuDelay = 0;
        gShopFloor.shopMenuCursor[1] = 0;
        playSoundEffect(SOUND_BALLOON);
        break;
    case FAIRY_MENU_LEVEL:
        openAbilityList();
        playSoundEffect(SOUND_BALLOON);
        break;
    case FAIRY_MENU_TIME:
        gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
        requestEvent(EVENT_TIME_LECTURE.major, EVENT_TIME_LECTURE.minor, 1);
        gParty.actionState = ACTION_FREE;
        closeShopBalloon();
        break;
    // Reached by codes 1 to 3 (selling, buying, orders), which become lessons 0 to 2, and by any
    // other code not listed.
    default:   // the lectures offered directly
        setStoryFlag(FLAG_STORY_TUTORIAL, 1);
        setStoryFlag(FLAG_TUTORIAL_REPEAT, 1);
        setTutorialLesson(code - 1);
        openShopDay();
        closeShopBalloon();
        break;
    }
}

void updateInfoPage() {
    // For the first 10 ticks the page slides in and input is ignored.
    if (gShopFloor.shopMenuCounter < PAGE_IN) {
        gShopFloor.shopMenuCounter++;
        return;
    }
    if (shopPressed() & (BUTTON_CONFIRM | BUTTON_CANCEL)) {
        gShopFloor.shopMenuDelay = 0;
        gShopFloor.shopFloorState = SHOP_FLOOR_FAIRY_MENU;
        playSoundEffect(SOUND_LINE_ANSWERED);
    }
}

// Rows are 32 pixels apart starting at y 164, counted from the top visible row.
float abilityRowY() { return (float)((gShopFloor.abilityListCursor - gShopFloor.abilityListTop) * 32 + 164); }

void updateAbilityList() {
    if (gShopFloor.shopMenuCounter < PAGE_IN) {
        gShopFloor.shopMenuCounter++;
        return;
    }
    uint16_t pressed = shopPressed();
    if (pressed & (BUTTON_CONFIRM | BUTTON_CANCEL)) {
        gShopFloor.shopFloorState = SHOP_FLOOR_FAIRY_MENU;
        hidePointer();
        playSoundEffect(SOUND_BALLOON);
        return;
    }
    uint16_t repeat = shopRepeat();
    // Up and down move one row; left and right move five. For example, from row 26 pressing right
    // gives 31, clamped to 28, and the top then becomes 24.
    int32_t step = repeat & BUTTON_UP ? -1 : repeat & BUTTON_DOWN ? 1 : repeat & BUTTON_LEFT ? -5 : repeat & BUTTON_RIGHT ? 5 : 0;
    if (step == 0) return;
    int32_t c = gShopFloor.abilityListCursor + step;
    gShopFloor.abilityListCursor = c < 0 ? 0 : c > ABILITY_LAST_ROW ? ABILITY_LAST_ROW : c;
    if (gShopFloor.abilityListCursor < gShopFloor.abilityListTop) gShopFloor.abilityListTop = gShopFloor.abilityListCursor;
    if (gShopFloor.abilityListCursor >= gShopFloor.abilityListTop + ABILITY_VISIBLE_ROWS) gShopFloor.abilityListTop = gShopFloor.abilityListCursor - ABILITY_VISIBLE_ROWS + 1;
    if (gShopFloor.abilityListTop > ABILITY_LAST_ROW - ABILITY_VISIBLE_ROWS + 1) gShopFloor.abilityListTop = ABILITY_LAST_ROW - ABILITY_VISIBLE_ROWS + 1;
    if (gShopFloor.abilityListTop < 0) gShopFloor.abilityListTop = 0;
    playSoundEffect(SOUND_CURSOR);
    glidePointerTo(152.0f, abilityRowY());
}

void updateLectures() {
    if (gShopFloor.shopMenuDelay == 0) {
        // Input waits until the lecture menu has slid in, at 12.
        if (gShopFloor.lectureMenuSlide < 12) return;
        uint16_t pressed = shopPressed();
        if (pressed & BUTTON_CANCEL) {
            gShopFloor.shopFloorState = SHOP_FLOOR_FAIRY_MENU;
            hidePointer();
            playSoundEffect(SOUND_BALLOON);
        } else if (pressed & BUTTON_CONFIRM) {
            gShopFloor.shopMenuDelay = 1;
        } else {
            // One lecture is always offered, plus one for each flag set; the cursor stays within 0
            // to n - 1 without wrapping.
            int32_t n = 1 + (storyFlag(FLAG_SELLERS) ? 1 : 0) + (storyFlag(FLAG_REQUESTS) ? 1 : 0);
            uint16_t repeat = shopRepeat();
            int32_t& c = gShopFloor.shopMenuCursor[1];
            if ((repeat & BUTTON_UP) && c > 0) {
                c--;
                playSoundEffect(SOUND_CURSOR);
            } else if ((repeat & BUTTON_DOWN) && c < n - 1) {
                c++;
                playSoundEffect(SOUND_CURSOR);
            }
        }
        return;
    }
    // Confirming sets the delay to 1, so the lesson starts 14 ticks later.
    if (++gShopFloor.shopMenuDelay < CHOICE_DELAY) return;
    setStoryFlag(FLAG_STORY_TUTORIAL, 1);
    setStoryFlag(FLAG_TUTORIAL_REPEAT, 1);
    // The cursor row is the lesson index.
    setTutorialLesson(gShopFloor.shopMenuCursor[1]);
    openShopDay();
    closeShopBalloon();
}

void updateItemInformation() {
    setMotion(gParty.motions[0], MOTION_STAND);
    moveFollowers();
    if (shopPressed() & (BUTTON_CONFIRM | BUTTON_CANCEL | BUTTON_SUB)) {
        closeItemInfo();
        gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
        playSoundEffect(SOUND_INFO_POPUP);
    }
}

// --- vending slots -----------------------------------------------------------------

float vendingRowY() { return (float)((gShopFloor.shopFloorCursor[0] - gShopFloor.shopFloorCursor[1]) * 40 + 124); }

void showHoveredSlot(const GameState& game, int32_t shelf) {
    int32_t c = gShopFloor.shopFloorCursor[0];
    // Rows 0 and 1 are commands, and slots start at row 2. Hovering a command row shows no item.
    showItemInfo(c >= 2 && c - 2 < VENDING_STOCK_SLOTS ? game.vendingStock[shelf][c - 2] : ITEM_KEY_NONE);
}

void moveVendingCursor() {
    uint16_t repeat = shopRepeat();
    // Left and right jump six rows, one page.
    int32_t step = repeat & BUTTON_UP ? -1 : repeat & BUTTON_DOWN ? 1 : repeat & BUTTON_LEFT ? -6 : repeat & BUTTON_RIGHT ? 6 : 0;
    if (step == 0) return;
    // The last row is the machine's capacity plus one, set by beginVendingStocking. A capacity of
    // 4 gives rows 0 to 5.
    int32_t last = gShopFloor.shopFloorCursor[2];
    int32_t c = gShopFloor.shopFloorCursor[0] + step;
    gShopFloor.shopFloorCursor[0] = c < 0 ? 0 : c > last ? last : c;
    int32_t& top = gShopFloor.shopFloorCursor[1];
    if (gShopFloor.shopFloorCursor[0] < top) top = gShopFloor.shopFloorCursor[0];
    if (gShopFloor.shopFloorCursor[0] >= top + VENDING_VISIBLE_ROWS) top = gShopFloor.shopFloorCursor[0] - VENDING_VISIBLE_ROWS + 1;
    playSoundEffect(SOUND_CURSOR);
    glidePointerTo(16.0f, vendingRowY());
}

}  // namespace

void showShopMenu() {
    gShopFloor.shopFloorState = SHOP_FLOOR_MENU;
    gShopFloor.shopMenuDelay = 0;
}

// --- stocking shelves and machines ---------------------------------------------------

int32_t vendingPlacementRefusal(int32_t merchantLevel, int32_t placed) {
    if (merchantLevel < VENDING_LEVEL) return 1;
    if (merchantLevel < VENDING_FREE_LEVEL && placed >= VENDING_LIMIT) return 2;
    return 0;
}

int32_t placeKeyOnCell(int32_t x, int32_t z, int32_t key) {
    GameState& game = runningGameState();
    if (!isInShopGrid(x, z)) return 0;
    int32_t& cell = game.shelves[z][x];
    // Ordinary item: the new key leaves storage and the cell's old key returns there. An empty key
    // simply empties the cell.
    if (!isVendingKey(key)) {
        int32_t old = cell;
        cell = key;
        removeStorageKey(key);
        addItemToStorage(old);
        computeShopAtmosphere();
        if (z == 0) setStoryFlag(FLAG_FRONT_ROW_STOCKED, 1);
        if (!storyFlag(FLAG_SHELVES_FULL)) {
            // The shelves count as full when storage is empty, or when every cell with a shelf
            // code from SQUARE to ALONG_Z holds a key. The scan stops at the first empty cell.
            bool full = countStoredItems() == 0;
            if (!full) {
                full = true;
                for (int32_t i = 0; i < SHOP_GRID_ROWS * SHOP_GRID_COLUMNS && full; i++) {
                    int32_t code = gShopGrid[i];
                    if (code >= SHOP_CELL_SQUARE && code <= SHOP_CELL_ALONG_Z &&
                        game.shelves[i / SHOP_GRID_COLUMNS][i % SHOP_GRID_COLUMNS] == ITEM_KEY_NONE)
                        full = false;
                }
            }
            if (full) {
                // Checked only until the flag is first set.
                setStoryFlag(FLAG_SHELVES_FULL, 1);
                setStoryFlag(FLAG_SHELF_LESSON, 0);
            }
        }
        return 0;
    }
    // Machines on every shelf are counted, not only those of this size.
    int32_t placed = 0;
    for (int32_t i = 0; i < SHELF_LAYOUT_COUNT; i++)
        if (game.vendingModes[i] != 0) placed++;
    int32_t refusal = vendingPlacementRefusal(game.merchantLevel, placed);
    if (refusal == 1) {
        openMessageWindow("Vending machines cannot<BR>be placed at our level.");
        return refusal;
    }
    if (refusal == 2) {
        openMessageWindow("We are at our level's vending machine limit.");
        return refusal;
    }
    // A cell under no shelf takes no machine and returns 0 with no message.
    int32_t shelf = findShelfAt(x, z);
    if (shelf < 0) return 0;
    // The shelf's items go to storage first. The machine key is then stored both as the shelf's
    // mode and in the cell.
    clearShelf(shelf);
    game.vendingModes[shelf] = key;
    cell = key;
    removeStorageKey(key);
    computeShopAtmosphere();
    return 0;
}

int32_t moveShelf(int32_t shelf, int32_t dx, int32_t dz) {
    // A bad shelf or a zero move returns 0, which the caller treats as no sound.
    if (shelf < 0 || shelf >= SHELF_LAYOUT_COUNT || (dx == 0 && dz == 0)) return 0;
    ShelfPlace& at = runningGameState().shelfLayout[shelf];
    ShelfPlace before = at;
    at.x += dx;
    at.z += dz;
    // An overlap alone is accepted, so a shelf can pass over another. Only a fully valid layout
    // lets updateMovingTables finish.
    int32_t check = buildShelfOccupancy();
    if (check == SHELF_LAYOUT_NEGATIVE || (check & SHELF_LAYOUT_ON_WALL)) {
        // The move is undone and the grid rebuilt so gShopGrid matches the restored position.
        at = before;
        buildShelfOccupancy();
        return SOUND_REFUSED;
    }
    return SOUND_CURSOR;
}

void revertVendingMachine(int32_t shelf) {
    if (shelf < 0 || shelf >= SHELF_LAYOUT_COUNT) return;
    GameState& game = runningGameState();
    // The machine stands in the shelf's cell: clearing the shelf returns it.
    clearShelf(shelf);
    for (int32_t& key : game.vendingStock[shelf]) {
        addItemToStorage(key);
        key = ITEM_KEY_NONE;
    }
    game.vendingModes[shelf] = 0;
    computeShopAtmosphere();
}

void beginShelfStocking(int32_t cellKey) {
    gShopFloor.shopEditMode = 1;
    // The list opens with argument 1 the first time and 0 afterwards, tracked by stockListOpened.
    openItemList(ITEM_LIST_SHELF, gShopFloor.stockListOpened ? 0 : 1);
    gShopFloor.stockListOpened = 1;
    // Header 1 for an empty cell, 2 for an occupied one.
    setItemListHeader(cellKey == ITEM_KEY_NONE ? 1 : 2);
}

void beginVendingStocking(int32_t shelf) {
    const GameState& game = runningGameState();
    gShopFloor.shopEditMode = 2;
    openItemList(ITEM_LIST_SHELF, gShopFloor.stockListOpened ? 0 : 1);
    gShopFloor.stockListOpened = 1;
    gShopFloor.vendingListOpen = 0;
    // The cursor starts on row 2, the first slot. Row 0 reverts the machine and row 1 leaves.
    gShopFloor.shopFloorCursor[0] = 2;
    gShopFloor.shopFloorCursor[1] = 0;
    gShopFloor.shopFloorCursor[2] = vendingCapacity(game.vendingModes[shelf]) + 1;
    // updateVendingStocking reads the shelf from here.
    gShopPlacement.shopEditState[0] = shelf;
    for (int32_t i = 0; i < VENDING_STOCK_SLOTS; i++) gShopFloor.vendingSlotsShown[i] = game.vendingStock[shelf][i];
    glidePointerTo(16.0f, vendingRowY());
}

void updateShelfStocking() {
    const GameState& game = runningGameState();
    int32_t x = gShopPlacement.placementCell.x, z = gShopPlacement.placementCell.z;
    int32_t cellKey = isInShopGrid(x, z) ? game.shelves[z][x] : ITEM_KEY_NONE;
    int32_t result = handleItemListInput(1);
    int32_t key = getSelectedListItemKey();
    // Nothing happens unless the list has a key or the cell holds one. Choosing the empty key on
    // an occupied cell empties it.
    bool something = key != ITEM_KEY_NONE || cellKey != ITEM_KEY_NONE;
    if (result == ITEM_LIST_CANCELLED) {
        endEditing();
        playSoundEffect(SOUND_CANCEL);
    } else if (result == ITEM_LIST_CONFIRMED && something) {
        // Confirming plays the item-use motion; the item is placed only when the list reports it
        // chosen.
        gParty.actionState = ACTION_ITEM_USE;
        setMotion(gParty.motions[0], MOTION_ITEM_USE);
        playSoundEffect(SOUND_CONFIRM);
    } else if (result == ITEM_LIST_CHOSEN && something) {
        setStoryFlag(FLAG_SHELF_STOCKED, 1);
        playRandomVoice(SHELF_PLACED_VOICES, 2);
        placeKeyOnCell(x, z, key);
        endEditing();
    }
}

void updateVendingStocking() {
    GameState& game = runningGameState();
    int32_t shelf = gShopPlacement.shopEditState[0];
    if (shelf < 0 || shelf >= SHELF_LAYOUT_COUNT) {
        endEditing();
        return;
    }
    int32_t* stock = game.vendingStock[shelf];
    uint16_t pressed = shopPressed();
    // While the slot's item list is open it takes all input. Cancelling returns the pointer to the
    // slot row.
    if (gShopFloor.vendingListOpen) {
        int32_t result = handleItemListInput(1);
        if (result == ITEM_LIST_CANCELLED) {
            gShopFloor.vendingListOpen = 0;
            playSoundEffect(SOUND_CANCEL);
            glidePointerTo(16.0f, vendingRowY());
        } else if (result == ITEM_LIST_CONFIRMED) {
            playSoundEffect(SOUND_CONFIRM);
        } else if (result == ITEM_LIST_CHOSEN) {
            int32_t slot = gShopFloor.shopFloorCursor[0] - 2;
            if (slot >= 0 && slot < VENDING_STOCK_SLOTS) {
                int32_t key = getSelectedListItemKey();
                // The slot's old item goes back to storage and the new key goes into the slot and
                // its shown copy. The list is then reopened with argument 0 so it reflects
                // storage.
                addItemToStorage(stock[slot]);
                stock[slot] = key;
                gShopFloor.vendingSlotsShown[slot] = key;
                removeStorageKey(key);
                openItemList(ITEM_LIST_SHELF, 0);
            }
        }
        return;
    }
    // An open info popup takes all input until confirm, cancel or the sub button closes it.
    if (getItemInfoState() != 0) {
        if (pressed & (BUTTON_CONFIRM | BUTTON_CANCEL | BUTTON_SUB)) {
            closeItemInfo();
            showPointer();
            playSoundEffect(SOUND_INFO_POPUP);
        }
        return;
    }
    int32_t cursor = gShopFloor.shopFloorCursor[0];
    if (pressed & BUTTON_CANCEL) {
        endEditing();
        playSoundEffect(SOUND_CANCEL);
    } else if ((pressed & BUTTON_SUB) && cursor >= 2 && stock[cursor - 2] != ITEM_KEY_NONE) {
        showItemInfo(stock[cursor - 2]);
        openItemInfo(2);
        hidePointer();
        playSoundEffect(SOUND_INFO_POPUP);
    } else if (pressed & BUTTON_CONFIRM) {
        // Row 0 returns the machine and its stock to storage, row 1 leaves, and a slot row opens
        // the item list for that slot.
        if (cursor == 0) {
            revertVendingMachine(shelf);
            endEditing();
        } else if (cursor == 1) {
            endEditing();
        } else {
            gShopFloor.vendingListOpen = 1;
            placeListCursor();
        }
        playSoundEffect(SOUND_CONFIRM);
    } else {
        moveVendingCursor();
        // The hovered slot's item info is refreshed every tick, even when the cursor did not move.
        showHoveredSlot(game, shelf);
    }
}

void openAbilityList() {
    int32_t rows = openedAbilityRows(runningGameState().merchantLevel);
    // The cursor starts on the opened-rows count, capped at 28, with the top row one above it
    // within 0 to 24. For example, 10 rows gives cursor 10 and top 9, and 0 rows gives 0 and 0.
    gShopFloor.abilityListCursor = rows > ABILITY_LAST_ROW ? ABILITY_LAST_ROW : rows;
    int32_t top = gShopFloor.abilityListCursor - 1;
    gShopFloor.abilityListTop = top < 0 ? 0 : top > 24 ? 24 : top;
    gShopFloor.shopFloorState = SHOP_FLOOR_LEVEL_LIST;
    gShopFloor.shopMenuCounter = 0;
    // The pointer is set directly rather than glided, so it starts on the cursor row.
    setPointerPosition(152.0f, abilityRowY());
}

void updateShopMenuStates() {
    // Walking, open and any other unlisted state do nothing here.
    switch (gShopFloor.shopFloorState) {
    case SHOP_FLOOR_MENU: updateShopMenu(); break;
    case SHOP_FLOOR_MENU_CHOSEN: actOnShopMenu(); break;
    case SHOP_FLOOR_EDITING: updateMovingTables(); break;
    case SHOP_FLOOR_DECORATING: updateDecorating(); break;
    case SHOP_FLOOR_HOLDS_OVERLAY: openDecorationList(); break;
    case SHOP_FLOOR_FAIRY_MENU: updateFairyMenu(); break;
    case SHOP_FLOOR_FAIRY_CHOSEN: actOnFairyMenu(); break;
    case SHOP_FLOOR_INFO_PAGE: updateInfoPage(); break;
    case SHOP_FLOOR_LEVEL_LIST: updateAbilityList(); break;
    case SHOP_FLOOR_LECTURES: updateLectures(); break;
    case SHOP_FLOOR_ITEM_INFO: updateItemInformation(); break;
    default: break;
    }
}
