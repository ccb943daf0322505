/*
 * Keeps the shop floor's cell grid in step with the running game's shelf positions, and moves
 * items between shelf cells, the carry buffer and storage. markShelves copies the size's base
 * layout into gShopGrid, then stamps each shelf's four cells with its cell code while collecting
 * wall, overlap and negative results. buildShelfOccupancy runs that check on the running game, and
 * repairShelfLayout runs it on any record without disturbing gShopGrid. findShelfInFront probes
 * ahead of member 0 into gShopPlacement, and liftShelfItems and placeShelfModels carry a shelf's
 * items and model while it moves. computeShopAtmosphere sums the decoration choices and every
 * shelf cell's item into gShopAtmosphere, clamped.
 */
#include "adventurers/shop_grid.h"

#include <cstring>

#include "adventurers/party.h"
#include "dungeon/dungeon.h"
#include "shop/shop.h"

// One string per row; markShelves turns each character into a cell code by subtracting '0', and
// the extra column holds each string's terminator.
const char SHOP_LAYOUTS[SHOP_SIZE_COUNT][SHOP_GRID_ROWS][SHOP_GRID_COLUMNS + 1] = {
    {
        "10000011110000000000", "00000991110000000000", "00000991110000000000", "00000001110000000000",
        "00000001110000000000", "10000001110000000000", "11111001110000000000", "11111001110000000000",
        "11111111110000000000", "00000000000000000000", "00000000000000000000", "00000000000000000000",
        "00000000000000000000", "00000000000000000000", "00000000000000000000",
    },
    {
        "10000009911000000000", "00000009901000000000", "00000000001000000000", "00000000001000000000",
        "00000000001000000000", "10000000001000000000", "11111000011000000000", "11111000011000000000",
        "11111110111000000000", "11111111111000000000", "00000000000000000000", "00000000000000000000",
        "00000000000000000000", "00000000000000000000", "00000000000000000000",
    },
    {
        "10000009900000010000", "00000009900000010000", "00000000000000010000", "00000000000000010000",
        "00000000000000010000", "10000000000000010000", "11111000000000110000", "11111000000000110000",
        "11111110000001110000", "11111111111111110000", "00000000000000000000", "00000000000000000000",
        "00000000000000000000", "00000000000000000000", "00000000000000000000",
    },
    {
        "10000009900000010000", "00000009900000010000", "00000000000000010000", "00000000000000010000",
        "00000000000000010000", "00000000000000010000", "00000000000000010000", "00000000000000010000",
        "00000000000000010000", "00000000000000010000", "10000111110000110000", "10000111110000110000",
        "10000111111101110000", "11111111111111110000", "00000000000000000000",
    },
};

// Indexed by shopLayoutIndex. markShelves and findShelfAt look only at the first count shelves,
// while clearShelf, liftShelfItems and placeShelfModels accept any of SHELF_LAYOUT_COUNT.
const int32_t SHOP_SHELF_COUNTS[SHOP_SIZE_COUNT] = {3, 4, 6, 10};
// A shape-3 shelf covers a 2 x 2 square; any other covers a line of four cells, whose direction
// shelfCellCode takes from SHELF_YAWS.
const int32_t SHELF_SHAPES[SHELF_LAYOUT_COUNT] = {3, 4, 4, 4, 3, 4, 3, 3, 3, 3};
const float SHELF_YAWS[SHELF_LAYOUT_COUNT] = {0.0f, 0.0f, 1.5707964f, -1.5707964f, 0.0f,
                                              0.0f, 0.0f, 0.0f,       0.0f,        0.0f};
// placeShelfModels offsets each model two units per cell away from this cell, so a shelf standing
// on its authored cell sits at offset 0.
const ShelfPlace SHELF_AUTHORED_CELLS[SHELF_LAYOUT_COUNT] = {{4, 3}, {3, 4}, {5, 2}, {4, 2}, {4, 3},
                                                            {3, 4}, {4, 3}, {4, 3}, {4, 3}, {4, 3}};

int32_t gShopGrid[SHOP_GRID_ROWS * SHOP_GRID_COLUMNS];
ShopPlacementState gShopPlacement;
ShopAtmosphere gShopAtmosphere;

namespace {

// World units ahead of member 0 that findShelfInFront probes.
constexpr float PROBE_REACH = 2.0f;

// One decoration choice's contribution: p is summed with each item's decoration shift and q with
// its items shift.
struct AtmospherePoint {
    int32_t p;
    int32_t q;
};
// Per decoration choice; a choice past its table adds nothing.
constexpr AtmospherePoint FLOOR_ATMOSPHERE[] = {{-4, 0}, {0, 3},   {-1, 4}, {-2, -1}, {-2, -1}, {-4, 4}, {5, 0},  {2, 4},
                                                {-1, 1}, {-5, 0},  {-2, 2}, {1, 4},   {5, -3},  {3, 3},  {0, -10}};
constexpr AtmospherePoint WALL_ATMOSPHERE[] = {{0, 0},   {-5, 1}, {5, -1},  {4, -1}, {-2, 0}, {-2, 2}, {-2, 2}, {-10, 0},
                                               {0, -10}, {2, 4},  {5, -3},  {2, 2},  {3, -2}, {5, 4},  {3, 3}};
constexpr AtmospherePoint TABLE_ATMOSPHERE[] = {{-2, 0}, {-5, -1}, {0, 4}, {-3, 0}, {2, 3}, {3, 4}, {0, -10}, {10, 0}};
constexpr AtmospherePoint RUG_ATMOSPHERE[] = {{2, 0}, {0, 2}, {5, 0}, {5, -3}, {3, 3}, {10, 0}, {3, 3}, {0, -10}};

// A negative choice or one past the table gives {0, 0}, so a damaged record adds nothing rather
// than reading outside the table. For example, TABLE_ATMOSPHERE has 8 entries, so table choice 8
// adds nothing.
template <int32_t N>
AtmospherePoint atmosphereOf(const AtmospherePoint (&table)[N], int32_t choice) {
    return choice >= 0 && choice < N ? table[choice] : AtmospherePoint{0, 0};
}

// Applied to the totals only. A sum of -12 with a limit of 10 would become -10.
int32_t clampAtmosphere(int32_t v) {
    return v < -SHOP_ATMOSPHERE_LIMIT ? -SHOP_ATMOSPHERE_LIMIT : v > SHOP_ATMOSPHERE_LIMIT ? SHOP_ATMOSPHERE_LIMIT : v;
}

// Only a yaw of exactly 0.0f lies along x; both quarter-turn yaws lie along z.
int32_t shelfCellCode(int32_t shelf) {
    if (SHELF_SHAPES[shelf] == 3) return SHOP_CELL_SQUARE;
    return SHELF_YAWS[shelf] == 0.0f ? SHOP_CELL_ALONG_X : SHOP_CELL_ALONG_Z;
}

}  // namespace

// A negative or too-large size maps to layout 0.
int32_t shopLayoutIndex(const GameState& game) {
    return game.shopSize >= 0 && game.shopSize < SHOP_SIZE_COUNT ? game.shopSize : 0;
}

int32_t shopShelfCount() { return SHOP_SHELF_COUNTS[shopLayoutIndex(runningGameState())]; }

// For a square shelf at (4, 3): k % 2 steps x and k / 2 steps z, giving (4, 3), (5, 3), (4, 4),
// (5, 4). No bounds are checked here; callers test each cell with isInShopGrid.
void shelfCellsAt(int32_t shelf, ShelfPlace at, ShelfPlace cells[SHELF_CELL_COUNT]) {
    int32_t code = shelfCellCode(shelf);
    for (int32_t k = 0; k < SHELF_CELL_COUNT; k++) {
        if (code == SHOP_CELL_SQUARE) cells[k] = {at.x + k % 2, at.z + k / 2};
        else if (code == SHOP_CELL_ALONG_Z) cells[k] = {at.x, at.z + k};
        else cells[k] = {at.x + k, at.z};
    }
}

// The check of buildShelfOccupancy on any record's layout, into gShopGrid.
static int32_t markShelves(const GameState& game) {
    // The base layout is copied in again on every call, so marks left from a shelf's previous
    // position disappear.
    int32_t size = shopLayoutIndex(game);
    for (int32_t z = 0; z < SHOP_GRID_ROWS; z++)
        for (int32_t x = 0; x < SHOP_GRID_COLUMNS; x++)
            gShopGrid[z * SHOP_GRID_COLUMNS + x] = SHOP_LAYOUTS[size][z][x] - '0';
    int32_t result = SHELF_LAYOUT_VALID;
    for (int32_t i = 0; i < SHOP_SHELF_COUNTS[size]; i++) {
        ShelfPlace at = game.shelfLayout[i];
        // Returns at once with only the negative bit: bits gathered so far are dropped and later
        // shelves stay unmarked. moveShelf compares against this exact value.
        if (at.x < 0 || at.z < 0) return SHELF_LAYOUT_NEGATIVE;
        ShelfPlace cells[SHELF_CELL_COUNT];
        shelfCellsAt(i, at, cells);
        for (const ShelfPlace& c : cells) {
            // An off-grid cell counts as a wall and is not marked.
            if (!isInShopGrid(c.x, c.z)) {
                result |= SHELF_LAYOUT_ON_WALL;
                continue;
            }
            int32_t& cell = gShopGrid[c.z * SHOP_GRID_COLUMNS + c.x];
            // A cell already holding a shelf code flags an overlap. Either way the cell takes the
            // later shelf's code.
            if (cell == SHOP_CELL_WALL || cell == SHOP_CELL_RESERVED) result |= SHELF_LAYOUT_ON_WALL;
            else if (cell != SHOP_CELL_FREE) result |= SHELF_LAYOUT_OVERLAP;
            cell = shelfCellCode(i);
        }
    }
    return result;
}

int32_t buildShelfOccupancy() { return markShelves(runningGameState()); }

// Searches from the last shelf down, so where shelves overlap the highest-numbered one wins. It
// reads the shelf positions, not gShopGrid, so a stale grid does not affect it.
int32_t findShelfAt(int32_t x, int32_t z) {
    const GameState& game = runningGameState();
    for (int32_t i = shopShelfCount() - 1; i >= 0; i--) {
        ShelfPlace cells[SHELF_CELL_COUNT];
        shelfCellsAt(i, game.shelfLayout[i], cells);
        for (const ShelfPlace& c : cells)
            if (c.x == x && c.z == z) return i;
    }
    return -1;
}

// gShopGrid is saved and restored around markShelves, so checking a record leaves the live grid as
// it was. Any nonzero check resets the record's layout with initShelfLayout and returns 1.
int32_t repairShelfLayout(GameState& game) {
    int32_t saved[SHOP_GRID_ROWS * SHOP_GRID_COLUMNS];
    memcpy(saved, gShopGrid, sizeof saved);
    int32_t check = markShelves(game);
    memcpy(gShopGrid, saved, sizeof saved);
    if (check == SHELF_LAYOUT_VALID) return 0;
    initShelfLayout(game);
    return 1;
}

ShopCellPos shopCellOfPoint(float x, float z) {
    // Shifting by half a cell puts cell 0's centre, SHOP_CELL_0_X, in the middle of cell 0. The
    // cast truncates toward zero, and negative results are clamped to 0. There is no upper clamp,
    // so callers test the result with isInShopGrid.
    int32_t cx = (int32_t)((x - (SHOP_CELL_0_X - SHOP_CELL_SIZE / 2.0f)) / SHOP_CELL_SIZE);
    int32_t cz = (int32_t)((z - (SHOP_CELL_0_Z - SHOP_CELL_SIZE / 2.0f)) / SHOP_CELL_SIZE);
    return {cx < 0 ? 0 : cx, cz < 0 ? 0 : cz};
}

int32_t shelfProbeDirection(float facing) {
    // Truncated tenths of a half turn, in single precision: facing right
    // with the camera turned half round is a hair under pi/2 and gives 4.
    float tenths = facing / PI * 10.0f;
    // A facing within pi/10 either side of 0 truncates to 0 and probes +z. A facing in [0.4pi,
    // 0.5pi) gives 4 and probes +x. A facing near -pi gives -10 and probes -z. Any other truncated
    // value probes -x.
    int32_t b = (int32_t)tenths;
    if (b == 0) return 0;
    if (b == 4) return 1;
    if (b >= -11 && b <= -9) return 2;
    return 3;
}

void findShelfInFront() {
    const Vector3& at = gParty.positions[0];
    float x = at.x, z = at.z;
    switch (shelfProbeDirection(gParty.facing)) {
    case 0: z += PROBE_REACH; break;
    case 1: x += PROBE_REACH; break;
    case 2: z -= PROBE_REACH; break;
    default: x -= PROBE_REACH; break;
    }
    ShopCellPos cell = shopCellOfPoint(x, z);
    // An off-grid cell reads as a wall, so the probe finds no shelf there.
    int32_t code = isInShopGrid(cell.x, cell.z) ? gShopGrid[cell.z * SHOP_GRID_COLUMNS + cell.x] : SHOP_CELL_WALL;
    if (!isShelfCell(code)) {
        // {-1, -1} records that no shelf cell is in front.
        gShopPlacement.placementCell = {-1, -1};
        return;
    }
    gShopPlacement.placementCell = cell;
    gShopPlacement.placementCursorPos[0] = shopCellX(cell.x);
    gShopPlacement.placementCursorPos[1] = shopCellZ(cell.z);
    int32_t shelf = findShelfAt(cell.x, cell.z);
    // The machine's shelf is stored plus one, so 0 can mean none; this only sets the value and
    // never clears it.
    if (shelf >= 0 && runningGameState().vendingModes[shelf] != 0) gShopPlacement.shopEditState[1] = shelf + 1;
}

void clearShelf(int32_t shelf) {
    if (shelf < 0 || shelf >= SHELF_LAYOUT_COUNT) return;
    GameState& game = runningGameState();
    ShelfPlace cells[SHELF_CELL_COUNT];
    shelfCellsAt(shelf, game.shelfLayout[shelf], cells);
    for (const ShelfPlace& c : cells) {
        if (!isInShopGrid(c.x, c.z)) continue;
        // Each in-grid cell's key is handed to storage before the cell is emptied, so no item is
        // dropped.
        int32_t& key = game.shelves[c.z][c.x];
        addItemToStorage(key);
        key = ITEM_KEY_NONE;
    }
}

// Carry slot k pairs with cell k of shelfCellsAt, so an item keeps its place within the shelf
// after a move. For example, a square shelf's top-left item is still top-left at the new position.
void liftShelfItems(int32_t shelf, int32_t lift) {
    if (shelf < 0 || shelf >= SHELF_LAYOUT_COUNT) return;
    GameState& game = runningGameState();
    ShelfPlace cells[SHELF_CELL_COUNT];
    shelfCellsAt(shelf, game.shelfLayout[shelf], cells);
    for (int32_t k = 0; k < SHELF_CELL_COUNT; k++) {
        const ShelfPlace& c = cells[k];
        bool inside = isInShopGrid(c.x, c.z);
        if (lift) {
            gShopPlacement.shelfCarry[k] = inside ? game.shelves[c.z][c.x] : ITEM_KEY_NONE;
            if (inside) game.shelves[c.z][c.x] = ITEM_KEY_NONE;
        } else if (inside) {
            game.shelves[c.z][c.x] = gShopPlacement.shelfCarry[k];
        } else {
            // Nowhere to put it down: back to storage rather than lost.
            addItemToStorage(gShopPlacement.shelfCarry[k]);
        }
        // After a drop the carry is emptied, so a second drop cannot place the same items twice.
        if (!lift) gShopPlacement.shelfCarry[k] = ITEM_KEY_NONE;
    }
}

void placeShelfModels(int32_t raisedShelf) {
    const GameState& game = runningGameState();
    for (int32_t i = 0; i < SHELF_LAYOUT_COUNT; i++) {
        // The offset is measured from the authored cell. Shelf 0 authored at (4, 3) and moved to
        // (6, 3) gets x = 4.0 and z = 0.0.
        float* at = gPlacedBlocks.position[PLACED_GROUP_B_FIRST + i];
        at[0] = 2.0f * (float)(game.shelfLayout[i].x - SHELF_AUTHORED_CELLS[i].x);
        // The raised shelf is lifted 0.5 to mark it as the one being moved.
        at[1] = i == raisedShelf ? 0.5f : 0.0f;
        at[2] = 2.0f * (float)(game.shelfLayout[i].z - SHELF_AUTHORED_CELLS[i].z);
    }
}

// Every shelf cell's item goes to storage first, then every shelf's machine contents, before the
// layout is reset.
void applyShopLayout(GameState& game) {
    for (auto& row : game.shelves)
        for (int32_t& key : row) {
            addItemToStorage(key);
            key = ITEM_KEY_NONE;
        }
    // Every vending word, not only the new size's shelves: a machine left on
    // a shelf the size does not have would otherwise be lost.
    for (int32_t i = 0; i < SHELF_LAYOUT_COUNT; i++) {
        clearShelf(i);
        for (int32_t& key : game.vendingStock[i]) {
            addItemToStorage(key);
            key = ITEM_KEY_NONE;
        }
        game.vendingModes[i] = 0;
    }
    initShelfLayout(game);
    // Recomputed because the shelves are now empty.
    computeShopAtmosphere();
}

void computeShopAtmosphere() {
    const GameState& game = runningGameState();
    // One point per decoration kind, each looked up by the record's current choice.
    AtmospherePoint parts[4] = {atmosphereOf(FLOOR_ATMOSPHERE, game.shopFloor), atmosphereOf(WALL_ATMOSPHERE, game.shopWall),
                                atmosphereOf(TABLE_ATMOSPHERE, game.shopTable), atmosphereOf(RUG_ATMOSPHERE, game.shopRug)};
    int32_t p = 0, q = 0;
    for (const AtmospherePoint& a : parts) {
        p += a.p;
        q += a.q;
    }
    for (const auto& row : game.shelves)
        for (int32_t key : row) {
            ShopAtmosphere shift = itemAtmosphereShift(key);
            p += shift.decoration;
            q += shift.items;
        }
    gShopAtmosphere = {clampAtmosphere(p), clampAtmosphere(q)};
}

ShopAtmosphere itemAtmosphereShift(int32_t key) {
    // A negative key, meaning an empty cell, gives no shift; so does an id with no definition.
    if (key < 0) return {0, 0};
    int32_t id = itemKeyId(key);
    int32_t r = findItemDef(id);
    if (r < 0) return {0, 0};
    int32_t flags = gItemDefinitions[r].categoryFlags;
    // A material counts three times. For example, a fancy material adds 3 to the decoration axis,
    // and a plain non-material subtracts 1. An item flagged both fancy and plain nets zero.
    int32_t e = isMaterial(id) ? 3 : 1;
    ShopAtmosphere shift{0, 0};
    if (flags & ITEM_FLAG_FANCY) shift.decoration += e;
    if (flags & ITEM_FLAG_PLAIN) shift.decoration -= e;
    if (flags & ITEM_FLAG_HOLY) shift.items += e;
    if (flags & ITEM_FLAG_SINISTER) shift.items -= e;
    return shift;
}

// The carry slots are set to ITEM_KEY_NONE after the reset so that none holds an item.
void resetShopGridState() {
    memset(gShopGrid, 0, sizeof gShopGrid);
    gShopPlacement = ShopPlacementState{};
    for (int32_t& key : gShopPlacement.shelfCarry) key = ITEM_KEY_NONE;
    gShopAtmosphere = ShopAtmosphere{};
}
