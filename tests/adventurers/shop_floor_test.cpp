// The shop floor's control: moving tables against walls and over other
// tables, vending machines by merchant level and their removal, the
// decoration preview and its cancel, the end of the stocking lesson and the
// menus by level and date, the morning's news ticker. Driven through updateShopFloor where the state
// machine decides.
#include <cmath>
#include <cstring>
#include <vector>

#include "dungeon/dungeon_state.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "tests/adventurers/shop_floor_fixture.h"
#include "tests/engine/sound_effects_probe.h"

// moveShelf returns the sound it asks for: 326 when the move stands, 362 when the shelf would
// leave the grid or land on a wall or the reserved patch and is put back, and 0 when dx and dz are
// both zero. For example, shelf 2 at column 0 moved by -1 would reach column -1, so it stays at
// (0, 1).
TEST_F(ShopFloorTest, AMoveIntoAWallIsUndoneWith362) {
    struct Case {
        int32_t shelf, dx, dz;
        int32_t sound;
        ShelfPlace after;
        const char* what;
    };
    // The smallest shop: shelf 0 square at (3, 3), 1 along x at (1, 0), 2 along z at (0, 1).
    const Case CASES[] = {
        {0, -1, 0, 326, {2, 3}, "onto free floor"},
        {2, -1, 0, 362, {0, 1}, "to a negative column"},
        {1, 0, -1, 362, {1, 0}, "to a negative row"},
        {0, 0, 3, 362, {3, 3}, "onto the counter's wall"},
        {0, 2, -2, 362, {3, 3}, "onto the reserved patch"},
        {0, 0, 0, 0, {3, 3}, "no move"},
    };
    for (const Case& c : CASES) {
        // Each case starts from the default layout, so the first case's move of shelf 0 to (2, 3)
        // does not carry into the cases after it.
        initShelfLayout(game());
        EXPECT_EQ(moveShelf(c.shelf, c.dx, c.dz), c.sound) << c.what;
        EXPECT_EQ(game().shelfLayout[c.shelf].x, c.after.x) << c.what;
        EXPECT_EQ(game().shelfLayout[c.shelf].z, c.after.z) << c.what;
        // A refused move must leave no trace, so the occupancy stays valid after every case.
        EXPECT_EQ(buildShelfOccupancy(), SHELF_LAYOUT_VALID) << c.what;
    }
}

TEST_F(ShopFloorTest, AnOverlapIsPassedOverButBlocksConfirmAndCancel) {
    game().shelves[3][3] = key(BREAD);
    gShopFloor.shopFloorState = SHOP_FLOOR_EDITING;
    gShopFloor.selectedShelf = 0;
    // Lifting shelf 0 first takes the bread from its cell (3, 3) into the carry, and the last
    // checks follow that bread.
    liftShelfItems(0, 1);
    tick(BUTTON_UP);
    tick(BUTTON_UP);
    // Shelf 0 goes from row 3 to row 0, where shelf 1 lies along x from (1, 0), so the layout
    // overlaps.
    tick(BUTTON_UP);   // onto shelf 1's row
    EXPECT_EQ(game().shelfLayout[0].z, 0);
    EXPECT_EQ(buildShelfOccupancy(), SHELF_LAYOUT_OVERLAP);
    tick(BUTTON_CONFIRM);
    EXPECT_EQ(gShopFloor.selectedShelf, 0) << "confirm is refused over another shelf";
    tick(BUTTON_CANCEL);
    EXPECT_EQ(gShopFloor.shopFloorState, SHOP_FLOOR_EDITING) << "and so is cancel";
    EXPECT_EQ(gShopPlacement.shelfCarry[0], key(BREAD)) << "the items stay lifted";

    // One step down puts shelf 0 on row 1, clear of shelf 1. Confirm then goes through, and the
    // bread lands at shelves[1][3], row 1 column 3, the cell at the shelf's new place.
    tick(BUTTON_DOWN);
    EXPECT_EQ(buildShelfOccupancy(), SHELF_LAYOUT_VALID);
    tick(BUTTON_CONFIRM);
    EXPECT_EQ(gShopFloor.selectedShelf, 1);
    EXPECT_EQ(game().shelves[1][3], key(BREAD)) << "put down at the shelf's new place";
    tick(BUTTON_CANCEL);
    EXPECT_EQ(gShopFloor.shopFloorState, SHOP_FLOOR_MENU);
}

// The cases show the refusal code: 1 below level 14. At levels 14 to 20 it is 2 once three or more
// machines stand, as with (14, 3) and (20, 5). From 21 on there is no count limit.
TEST_F(ShopFloorTest, VendingMachinesNeedLevel14AndAFourthNeeds21) {
    struct Case {
        int32_t level, placed, refusal;
    };
    // 0-based merchant levels.
    const Case CASES[] = {{0, 0, 1}, {13, 0, 1}, {14, 0, 0}, {14, 2, 0}, {14, 3, 2}, {20, 5, 2}, {21, 3, 0}, {21, 9, 0}};
    for (const Case& c : CASES)
        EXPECT_EQ(vendingPlacementRefusal(c.level, c.placed), c.refusal) << "level " << c.level << ", " << c.placed;

    // placeKeyOnCell gives the same code. On a refusal the machine stays in storage and mode slot
    // 0 stays 0.
    addItemToStorage(key(ITEM_VENDING_SMALL));
    game().merchantLevel = 13;
    EXPECT_EQ(placeKeyOnCell(3, 3, key(ITEM_VENDING_SMALL)), 1);
    EXPECT_TRUE(isDialogActive()) << "the refusal is said in the message window";
    EXPECT_EQ(stored(key(ITEM_VENDING_SMALL)), 1);
    EXPECT_EQ(game().vendingModes[0], 0);
    resetDialogs();

    game().merchantLevel = 20;
    // Mode slots 5 to 7 are filled with machines to make three placed ones, so a fourth at level
    // 20 is refused with 2.
    for (int32_t i = 5; i < 8; i++) game().vendingModes[i] = key(ITEM_VENDING_SMALL);
    EXPECT_EQ(placeKeyOnCell(3, 3, key(ITEM_VENDING_SMALL)), 2) << "a fourth below level 21";
    EXPECT_EQ(stored(key(ITEM_VENDING_SMALL)), 1);
    resetDialogs();

    game().merchantLevel = 21;
    // Bread is put on (4, 4). By the expectations below, it goes back to storage when the machine
    // takes the table at (3, 3).
    game().shelves[4][4] = key(BREAD);
    EXPECT_EQ(placeKeyOnCell(3, 3, key(ITEM_VENDING_SMALL)), 0);
    EXPECT_EQ(game().vendingModes[0], key(ITEM_VENDING_SMALL));
    EXPECT_EQ(game().shelves[3][3], key(ITEM_VENDING_SMALL));
    EXPECT_EQ(game().shelves[4][4], ITEM_KEY_NONE) << "the table's goods make room";
    EXPECT_EQ(stored(key(BREAD)), 1);
    EXPECT_EQ(stored(key(ITEM_VENDING_SMALL)), 0);
}

TEST_F(ShopFloorTest, RevertToTableReturnsTheMachineAndItsStock) {
    for (int32_t flag : {FLAG_SELLERS, FLAG_REQUESTS, FLAG_LEVEL_EVENT_6, FLAG_LEVEL_EVENT_14}) setFlag(flag);
    game().merchantLevel = 30;
    addItemToStorage(key(ITEM_VENDING_SMALL));
    ASSERT_EQ(placeKeyOnCell(4, 3, key(ITEM_VENDING_SMALL)), 0);
    // Slot 5 holds bread with plus 3, which checks that plus levels survive the return to storage.
    game().vendingStock[0][0] = key(TART);
    game().vendingStock[0][5] = key(BREAD, 3);
    beginVendingStocking(0);
    // The menu's 7 rows are the machine's 6 slots plus one. Row 0 is chosen next.
    EXPECT_EQ(gShopFloor.shopFloorCursor[2], 7) << "a machine of 6 slots";
    gShopFloor.shopFloorCursor[0] = 0;   // "Revert To Table"
    tick(BUTTON_CONFIRM);
    EXPECT_EQ(gShopFloor.shopEditMode, 0);
    EXPECT_EQ(game().vendingModes[0], 0);
    EXPECT_EQ(game().shelves[3][4], ITEM_KEY_NONE);
    EXPECT_EQ(stored(key(ITEM_VENDING_SMALL)), 1);
    EXPECT_EQ(stored(key(TART)), 1);
    EXPECT_EQ(stored(key(BREAD, 3)), 1);
    for (int32_t slot : game().vendingStock[0]) EXPECT_EQ(slot, ITEM_KEY_NONE);
}

TEST_F(ShopFloorTest, CancellingTheDecorationPreviewRestoresAllFourChoices) {
    game().merchantLevel = 20;
    startShopDayMessages();
    int32_t floors = -1;
    // The flooring row is looked up, not assumed, because the rows of menu A change with the
    // level.
    for (int32_t i = 0; i < gShopFloor.shopMenuCountA; i++)
        if (gShopFloor.shopMenuListA[i] == SHOP_MENU_FLOORING) floors = i;
    ASSERT_GE(floors, 0);
    gShopFloor.shopMenuCursor[0] = floors;
    game().shopFloor = 0;   // oak in use
    game().decorationPlus[1] = 0;
    game().shopWall = 3;
    game().shopRug = 2;
    game().shopTable = 1;
    game().decorationPlus[0] = 4;
    addItemToStorage(key(PINE_FLOOR, 2));
    addItemToStorage(key(STONE_FLOOR));

    // The test waits for and polls the loader thread, then sets gShopPartState to 1 before the
    // tick that must reach decorating.
    gShopFloor.shopFloorState = SHOP_FLOOR_MENU_CHOSEN;
    gShopFloor.shopMenuDelay = 14;
    tick();
    ASSERT_EQ(gShopFloor.shopFloorState, SHOP_FLOOR_HOLDS_OVERLAY);
    waitForLoaderThread();
    pollLoaderThread();
    gShopPartState = 1;
    tick();
    ASSERT_EQ(gShopFloor.shopFloorState, SHOP_FLOOR_DECORATING);
    EXPECT_EQ(stored(key(OAK_FLOOR)), 1) << "the floor in use is offered with the others";
    // The downward steps stop at cursor 3, so a missing item cannot loop forever.
    snapItemListOpen();
    while (getSelectedListItemKey() != key(PINE_FLOOR, 2) && gItemList.cursor[gItemList.page] < 3) tick(BUTTON_DOWN);
    tick();
    EXPECT_EQ(game().shopFloor, 1) << "browsing shows the floor at once";
    EXPECT_EQ(game().decorationPlus[1], 2);
    // Whatever the preview touched, cancel gives back all four and their plus levels.
    game().shopWall = 9;
    game().shopRug = 7;
    game().shopTable = 5;
    game().decorationPlus[0] = 0;
    // The wall, rug, table and plus 0 were changed by hand just above. Cancel must restore all
    // saved values, not only the floor the preview touched.
    tick(BUTTON_CANCEL);
    EXPECT_EQ(gShopFloor.shopFloorState, SHOP_FLOOR_MENU);
    EXPECT_EQ(game().shopFloor, 0);
    EXPECT_EQ(game().shopWall, 3);
    EXPECT_EQ(game().shopRug, 2);
    EXPECT_EQ(game().shopTable, 1);
    EXPECT_EQ(game().decorationPlus[1], 0);
    EXPECT_EQ(game().decorationPlus[0], 4);
    EXPECT_EQ(stored(key(OAK_FLOOR)), 0) << "the floor in use leaves the storage again";
    EXPECT_EQ(stored(key(PINE_FLOOR, 2)), 1);
}

TEST_F(ShopFloorTest, StockingEveryShelfCellEndsTheLesson) {
    setFlag(FLAG_SHELF_LESSON);
    addItemToStorage(key(BREAD));
    addItemToStorage(key(BREAD));
    addItemToStorage(key(TART));
    // Every shelf cell of the smallest shop but (3, 3) and (4, 4) holds an item.
    for (int32_t z = 0; z < SHOP_GRID_ROWS; z++)
        for (int32_t x = 0; x < SHOP_GRID_COLUMNS; x++)
            if (isShelfCell(gShopGrid[z * SHOP_GRID_COLUMNS + x])) game().shelves[z][x] = key(HOLY_WATER);
    // All shelf cells hold holy water except (3, 3) and (4, 4), so two placements are needed to
    // fill them.
    game().shelves[3][3] = game().shelves[4][4] = ITEM_KEY_NONE;
    // After this placement (3, 3) is still empty, so the lesson goes on even though storage still
    // holds a bread and a tart.
    placeKeyOnCell(4, 4, key(BREAD));
    EXPECT_FALSE(game().storyFlags[FLAG_SHELVES_FULL]) << "one cell is still empty";
    placeKeyOnCell(3, 3, key(BREAD));
    EXPECT_TRUE(game().storyFlags[FLAG_SHELVES_FULL]);
    EXPECT_FALSE(game().storyFlags[FLAG_SHELF_LESSON]);
    // The tart is still stored, so here the full cells ended the lesson, not an empty storage.
    EXPECT_EQ(stored(key(TART)), 1);

    // An empty storage ends it too, whatever cells are left.
    setFlag(FLAG_SHELVES_FULL, 0);
    // The breads are gone and only the tart is stored. Placing it empties storage while (4, 4) is
    // still empty.
    setFlag(FLAG_SHELF_LESSON);
    game().shelves[3][3] = game().shelves[4][4] = ITEM_KEY_NONE;
    placeKeyOnCell(3, 3, key(TART));
    EXPECT_TRUE(game().storyFlags[FLAG_SHELVES_FULL]);
}

// Each case gives both menu lists in full and in order. Between the first two cases, for example,
// list A gains 2 before 6 and list B gains 8 before 4.
TEST_F(ShopFloorTest, MenusFollowTheMerchantLevelAndTheDate) {
    struct Case {
        int32_t level, date;
        bool timeLecture;
        std::vector<int32_t> a, b;
    };
    const Case CASES[] = {
        {0, 0, false, {0, 6}, {0, 5, 7, 4}},
        {5, 9, false, {0, 2, 6}, {0, 5, 7, 8, 4}},
        {9, 3, true, {0, 2, 1, 3, 5, 6}, {0, 5, 7, 9, 6, 4}},
        {13, 10, true, {0, 2, 1, 3, 5, 4, 6}, {0, 5, 7, 8, 9, 6, 4}},
    };
    for (const Case& c : CASES) {
        game().merchantLevel = c.level;
        game().date = c.date;
        setFlag(FLAG_TIME_LECTURE, c.timeLecture);
        // The lists are rebuilt by startShopDayMessages, so each case reads fresh lists and not
        // the previous case's.
        startShopDayMessages();
        EXPECT_EQ(std::vector<int32_t>(gShopFloor.shopMenuListA, gShopFloor.shopMenuListA + gShopFloor.shopMenuCountA), c.a) << "level " << c.level;
        EXPECT_EQ(std::vector<int32_t>(gShopFloor.shopMenuListB, gShopFloor.shopMenuListB + gShopFloor.shopMenuCountB), c.b) << "level " << c.level;
    }
}

// The counter's menu, chosen from once and opened again, opens as it did the
// first time: its choice counter (which slides the rows not under the cursor
// off to the left) at rest, so "Cancel" shows beside "Open Store".
TEST_F(ShopFloorTest, TheCounterMenuOpensAgainWithEveryRowInPlace) {
    setFlag(FLAG_SHELVES_FULL);
    startShopDayMessages();
    const int32_t rows = gShopFloor.shopMenuCountA;
    ASSERT_GE(rows, 2);
    // The party is placed before the counter, facing -pi/2 and free to act. Confirm opens the
    // menu, and 12 ticks let its rows slide in.
    auto openAtCounter = [] {
        gParty.positions[0] = Vector3{-2.0f, 0.0f, 7.5f};
        gParty.facing = (float)(-M_PI / 2.0);
        gParty.actionState = ACTION_FREE;
        tick(BUTTON_CONFIRM);
        for (int32_t t = 0; t < 12; t++) tick();   // the menu slides in
    };
    // A second opening catches a choice counter left running from the first.
    for (int32_t opening = 1; opening <= 2; opening++) {
        openAtCounter();
        ASSERT_EQ(gShopFloor.shopFloorState, SHOP_FLOOR_MENU) << "opening " << opening;
        EXPECT_EQ(gShopFloor.shopMenuCursor[0], 0) << "opening " << opening;
        EXPECT_EQ(gShopFloor.shopMenuDelay, 0) << "opening " << opening << ": the rows stand where they slid in";
        // Down to "Cancel" and chosen: its counter runs out and the floor is walked again.
        for (int32_t r = 1; r < rows; r++) tick(BUTTON_DOWN);
        // rows - 1 steps down reach the last row, "Cancel". The wait after it is capped at 20
        // ticks.
        tick(BUTTON_CONFIRM);
        for (int32_t t = 0; t < 20 && gShopFloor.shopFloorState != SHOP_FLOOR_WALKING; t++) tick();
        ASSERT_EQ(gShopFloor.shopFloorState, SHOP_FLOOR_WALKING) << "opening " << opening;
    }
}

TEST_F(ShopFloorTest, TheNightTalkEndsInTheResultsOnTick160) {
    gShopDayPhase = 1;
    gShopSequence = SHOP_SEQUENCE_MORNING;
    int32_t ticks = 0;
    // The loop stops at the first tick that leaves gShopDayPhase at 0. The cap of 400 makes a
    // phase that never ends fail the count instead of hanging.
    while (gShopDayPhase != 0 && ticks < 400) {
        tick();
        ticks++;
    }
    EXPECT_EQ(ticks, 159);
    EXPECT_EQ(gOverlayScreen.kind, OVERLAY_RESULTS);
    EXPECT_GT(gOverlayScreen.openCounter, 0) << "the results screen opens";
    EXPECT_EQ(gShopFloor.shopFloorState, SHOP_FLOOR_WALKING);
    // The results screen is cleared after its check, so later reads of the fixture see no overlay.
    resetOverlayScreen();
    EXPECT_EQ(gShopFloor.nightTalkVariant, 1);
}

TEST_F(ShopFloorTest, ConfirmBeforeAShelfStocksTheCellFromStorage) {
    for (int32_t flag : {FLAG_SELLERS, FLAG_REQUESTS, FLAG_SHELF_LESSON}) setFlag(flag);
    addItemToStorage(key(TART));
    game().shelves[3][3] = key(BREAD);
    // Two units left of shelf 0's cell (3, 3), facing right with the camera turned half round.
    gParty.positions[0] = Vector3{-5.0f, 0.0f, -1.0f};
    // The facing is 3pi/2 minus pi, which is pi/2: facing right with the camera turned half round.
    gParty.facing = (float)(3.0 * M_PI / 2.0) - 3.14159265358979f;
    // A plain tick first lets the placement cell be taken from the position before confirm reads
    // it.
    tick();
    ASSERT_EQ(gShopPlacement.placementCell.x, 3);
    tick(BUTTON_CONFIRM);
    ASSERT_EQ(gShopFloor.shopEditMode, 1);
    EXPECT_TRUE(isItemListOpen());
    EXPECT_EQ(gItemList.header, 2) << "a filled cell";
    // Snapping the list open lets the downward presses move the cursor at once.
    snapItemListOpen();
    while (getSelectedListItemKey() != key(TART) && gItemList.cursor[gItemList.page] < 3) tick(BUTTON_DOWN);
    ASSERT_EQ(getSelectedListItemKey(), key(TART));
    tick(BUTTON_CONFIRM);
    // The wait is capped at the flash's length plus one tick, after which the item is expected on
    // the shelf.
    for (int32_t t = 0; t < ITEM_LIST_FLASH_TICKS + 1 && gShopFloor.shopEditMode == 1; t++) tick();
    EXPECT_EQ(gShopFloor.shopEditMode, 0);
    EXPECT_EQ(game().shelves[3][3], key(TART));
    EXPECT_EQ(stored(key(BREAD)), 1) << "the old item goes back to storage";
    EXPECT_EQ(stored(key(TART)), 0);
    EXPECT_TRUE(game().storyFlags[FLAG_SHELF_STOCKED]);
    // The expected -3 is a base of -4 plus the tart's one fancy point.
    EXPECT_EQ(gShopAtmosphere.decoration, -4 + 1) << "the tart's fancy point counts at once";
}

// From date 9 a morning starts the news ticker at tick 191; it counts while
// it runs and sounds once it is in, when there is news. Before date 9 it
// does not count.
TEST_F(ShopFloorTest, TheNewsTickerCountsAndSoundsOnTheThirtiethTick) {
    // The expected sound tick is 191 + 29 = 220, the thirtieth tick of a ticker that starts at
    // 191.
    const struct {
        int32_t date, news;
        int32_t soundAt;   // the field tick that asks for 701; -1 never
    } CASES[] = {{10, 2, 191 + 29}, {10, 0, -1}, {9, 1, 191 + 29}};
    // Setting gSound.ready makes the effects queue up, so the test can read them from the queue.
    gSound.ready = 1;   // effects are only queued: the test reads the queue
    for (const auto& c : CASES) {
        resetFloorConditions();
        game().date = c.date;
        gShopSequence = SHOP_SEQUENCE_MORNING;
        gFieldTicks = 0;
        int32_t soundAt = -1;
        for (int32_t t = 0; t < 260; t++) {
            game().newsCount = c.news;
            // The requests are cleared before every tick, so a 701 is put down to the tick that
            // asked for it.
            memset(gSound.effectRequests, 0, sizeof gSound.effectRequests);
            // The field tick is read before the tick, since tick() moves gFieldTicks on.
            int32_t at = gFieldTicks;
            tick();
            for (int32_t n : requestedEffects())
                if (n == SOUND_CONDITION_BANNER) soundAt = at;
        }
        EXPECT_EQ(soundAt, c.soundAt) << "date " << c.date << " news " << c.news;
        // The counter is 260 - 191 = 69: one count for each tick from 191 to 259.
        EXPECT_EQ(gConditionBanner.counter, 260 - 191) << "date " << c.date << ": still counting, nothing drawn";
    }
    resetFloorConditions();
    game().date = 8;
    // A counter of 5 set by hand must stay 5 on date 8.
    gConditionBanner.counter = 5;
    tick();
    EXPECT_EQ(gConditionBanner.counter, 5) << "before date 9 the ticker does not count";
    resetFloorConditions();
    // The sound state is put back so the queue does not reach later tests.
    gSound.ready = 0;
    memset(gSound.effectRequests, 0, sizeof gSound.effectRequests);
}
