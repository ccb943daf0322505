// The item collection: the seen marks of the running game and the screen
// that lists the seen items category by category (the pause menu shows the
// running game's, the title the union of every save slot's).
#include "shop/collection.h"

#include <algorithm>
#include <cstdio>

#include "engine/colours.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/save_file.h"
#include "engine/scene_pictures.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "engine/story_flags.h"
#include "engine/text.h"
#include "shop/item_windows.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "shop/window_cells.h"

// The one screen state that every function below reads and writes; resetCollectionScreen replaces
// it with a value-initialised CollectionScreen.
CollectionScreen gCollection;

void resetCollectionScreen() { gCollection = CollectionScreen{}; }

constexpr int32_t COLUMNS = 3;
constexpr int32_t VISIBLE_ROWS = 3;
// A page turn counts frames from ±1 up to ±10; drawCollectionScreen shifts pages by 64 per step,
// so at 10 the shift reaches 640, one full page width.
constexpr int32_t PAGE_TURN_END = 10;
constexpr float COLUMN_STEP = 149.33334f;
constexpr float ROW_STEP = 88.0f;
constexpr int32_t INFO_MODE_MENU = 2;
constexpr int32_t INFO_MODE_TITLE = 3;

// Returns the first entry of the category with a positive count; entries with count 0 are skipped,
// so a category with no run gives null.
static const CollectionEntry* findEntry(const GameState& game, int32_t category) {
    for (const CollectionEntry& e : game.collection)
        if (e.count > 0 && e.category == category) return &e;
    return nullptr;
}

// The item's mark: cells 1..64 of its category, or null.
static const uint8_t* seenMark(const GameState& game, int32_t id) {
    // Ids are category*100 + cell: id 1207 gives cell 7 of category 12, that is seen[6]; cell 0 or
    // a cell above COLLECTION_SEEN_COUNT gives null.
    int32_t cell = id % 100;
    if (cell < 1 || cell > COLLECTION_SEEN_COUNT) return nullptr;
    const CollectionEntry* e = findEntry(game, id / 100);
    return e ? &e->seen[cell - 1] : nullptr;
}

int32_t isItemSeen(int32_t itemKey) {
    // Negative keys count as unseen without reaching itemKeyId.
    if (itemKey < 0) return 0;
    const uint8_t* mark = seenMark(runningGameState(), itemKeyId(itemKey));
    return mark && *mark ? 1 : 0;
}

// The running game's entries take the runs of the item table anew; their
// marks stay. The save slots are only read: their entries hold the same
// runs, and rewriting them would leave their checksums stale.
static void countRuns(GameState& game) {
    // The marks are saved before the entries are wiped and refilled, then copied back by entry
    // index k.
    uint8_t seen[COLLECTION_ENTRY_COUNT][COLLECTION_SEEN_COUNT];
    for (int32_t k = 0; k < COLLECTION_ENTRY_COUNT; ++k) std::copy_n(game.collection[k].seen, COLLECTION_SEEN_COUNT, seen[k]);
    // Category and count are zeroed so no entry keeps a run from an earlier fill.
    for (CollectionEntry& e : game.collection) e.category = e.count = 0;
    fillCollection(game, gItemDefinitions, gItemDefinitionCount);
    for (int32_t k = 0; k < COLLECTION_ENTRY_COUNT; ++k) std::copy_n(seen[k], COLLECTION_SEEN_COUNT, game.collection[k].seen);
}

// Seen in entry k of the running game, or with allSlots in entry k of any
// save slot (every game's entries hold the same runs of the item table).
static bool seenAnywhere(int32_t k, int32_t cell, bool allSlots) {
    if (cell < 1 || cell > COLLECTION_SEEN_COUNT) return false;
    if (runningGameState().collection[k].seen[cell - 1]) return true;
    if (!allSlots) return false;
    // With allSlots, a mark at the same entry index in any save slot counts, which gives the union
    // shown at the title.
    for (const GameState& slot : gSaveImage.slots)
        if (slot.collection[k].seen[cell - 1]) return true;
    return false;
}

static int32_t categoryRows(int32_t page) {
    int32_t n = 0;
    while (n < COLLECTION_LIST_MAX && gCollection.items[page][n] != -1) ++n;
    // Rows round up: 7 items give (7-1)/3+1 = 3 rows, and an empty list gives 0.
    return n == 0 ? 0 : (n - 1) / COLUMNS + 1;
}

static int32_t itemCount(int32_t page) {
    int32_t n = 0;
    while (n < COLLECTION_LIST_MAX && gCollection.items[page][n] != -1) ++n;
    return n;
}

static int32_t rebuild(int32_t allSlots) {
    CollectionScreen& c = gCollection;
    // This also resets the cursor, page, page turn and infoOpen, because every field of
    // CollectionScreen is reset.
    c = CollectionScreen{};
    // -1 marks an unused slot; itemCount and categoryRows stop at the first one.
    for (auto& list : c.items) std::fill_n(list, COLLECTION_LIST_MAX, (int16_t)-1);
    // The order starts as the identity, and only the first listed entries of each page are sorted
    // later.
    for (auto& order : c.order)
        for (int32_t i = 0; i < COLLECTION_LIST_MAX; ++i) order[i] = (uint8_t)i;
    // -1 means the page has no title row, and categoryName then draws an empty string.
    for (int32_t& row : c.firstRow) row = -1;
    GameState& game = runningGameState();
    countRuns(game);
    int32_t keys[COLLECTION_LIST_MAX];
    // Runs lie back to back in the item table, so each entry's run starts where the previous one
    // ended.
    int32_t runStart = 0;
    for (int32_t k = 0; k < COLLECTION_ENTRY_COUNT; ++k) {
        const CollectionEntry& e = game.collection[k];
        if (e.count <= 0) continue;
        int32_t start = runStart;
        runStart += e.count;
        int32_t page = c.categoryCount++;
        c.categories[page] = e.category;
        // The definition of id category*100 (cell 0) gives the page its title.
        c.firstRow[page] = findItemDef(e.category * 100);
        int32_t listed = 0;
        // Only count-1 rows of each run are taken, never past the end of the table, and each one
        // adds to total whether seen or not.
        for (int32_t j = 0; j + 1 < e.count && start + j < gItemDefinitionCount; ++j) {
            // The cell is iconCell plus one, so icon cell 0 maps to seen[0].
            int32_t cell = 1 + gItemDefinitions[start + j].iconCell;
            int32_t id = e.category * 100 + cell;
            ++c.total;
            if (!seenAnywhere(k, cell, allSlots != 0)) continue;
            ++c.seen;
            // Past COLLECTION_LIST_MAX an item still counts as seen, but it is not listed.
            if (listed >= COLLECTION_LIST_MAX) continue;
            int32_t row = findItemDef(id);
            int32_t sortNumber = row >= 0 ? gItemDefinitions[row].sortNumber : 0;
            // Sort key: for category 2, sortNumber 5 and id 207, (200+10+5)*3200+207 = 688207; the
            // id breaks ties, and items with no definition use sortNumber 0.
            keys[listed] = (e.category * 100 + 10 + sortNumber) * 3200 + id;
            c.items[page][listed++] = (int16_t)id;
        }
        // Slot 0 gets COLLECTION_NONE_SEEN rather than -1, so itemCount reports 1 and the page
        // keeps one cell for the cursor and a drawn frame.
        if (listed == 0) c.items[page][0] = COLLECTION_NONE_SEEN;
        uint8_t* order = c.order[page];
        // Only the order indices are sorted; items stays in listing order and is read through
        // order[i].
        std::stable_sort(order, order + listed, [&](uint8_t a, uint8_t b) { return keys[a] < keys[b]; });
    }
    // Complete only when every counted item is seen; an empty table gives 0.
    return c.total > 0 && c.seen == c.total;
}

int32_t buildCollection(int32_t allSlots) {
    int32_t complete = rebuild(allSlots);
    // rebuild left the cursor at row 0, column 0, so the pointer glides to the first cell.
    placeCollectionCursor();
    return complete;
}

void registerItemSeen(int32_t itemKey) {
    // Unidentified keys never set a mark.
    if (itemKey < 0 || (itemKey & ITEM_KEY_UNIDENTIFIED)) return;
    GameState& game = runningGameState();
    // seenMark returns a const pointer, but game is non-const here, so writing through it is
    // allowed.
    uint8_t* mark = const_cast<uint8_t*>(seenMark(game, itemKeyId(itemKey)));
    if (!mark) return;
    *mark = 1;
    // With FLAG_NO_TOWNSFOLK set, the mark is kept but completion is not checked again.
    if (game.storyFlags[FLAG_NO_TOWNSFOLK]) return;
    // Counted without touching the pointer: items are stored mid-scene.
    if (rebuild(0)) game.storyFlags[FLAG_COLLECTION_COMPLETE] = 1;
}

void placeCollectionCursor() {
    const CollectionScreen& c = gCollection;
    // The row is measured from firstVisible: column 2, row 4 and firstVisible 2 give (72+298.67,
    // 112+176) = (370.67, 288).
    glidePointerTo(72.0f + COLUMN_STEP * (float)c.column, 112.0f + ROW_STEP * (float)(c.row - c.firstVisible));
}

// The id under the cursor, in display order; -1 or -2 for none.
static int32_t cursorItem() {
    const CollectionScreen& c = gCollection;
    // i is the position in display order; order maps it to a listing slot.
    int32_t i = c.row * COLUMNS + c.column;
    // Gives -1 when there are no pages or the cursor is out of range.
    if (c.categoryCount == 0 || i < 0 || i >= COLLECTION_LIST_MAX) return -1;
    return c.items[c.current][c.order[c.current][i]];
}

static int32_t wrapPage(int32_t page) {
    int32_t n = std::max(gCollection.categoryCount, 1);
    // The double modulo wraps negative pages: page -1 of 4 gives (-1%4+4)%4 = 3; a categoryCount
    // of 0 counts as 1.
    return (page % n + n) % n;
}

static void startTurn(int32_t direction) {
    CollectionScreen& c = gCollection;
    c.pageTurn = direction;
    c.firstVisible = 0;
    // The target is current - direction, the same page the update loop moves to when pageTurn
    // reaches ±10.
    int32_t target = wrapPage(c.current - direction);
    int32_t rows = std::max(categoryRows(target), 1);
    // The row is kept but capped at the target's last row and at 2, the last visible row, since
    // firstVisible is now 0.
    c.row = std::min({c.row, rows - 1, 2});
    // Turning with +1 lands on the last cell of the target's first row (a target with 2 items
    // gives column 1); turning with -1 lands on column 0.
    if (direction > 0) c.column = std::clamp(std::min(itemCount(target), COLUMNS) - 1, 0, COLUMNS - 1);
    else c.column = 0;
    c.row = std::clamp(c.row, 0, rows - 1);
    playSoundEffect(SOUND_CURSOR);
}

// Keeps the cursor on an item of the current page.
static void clampCursor() {
    CollectionScreen& c = gCollection;
    // At least 1, so an empty page keeps the cursor at 0,0.
    int32_t count = std::max(itemCount(c.current), 1);
    while (c.row * COLUMNS + c.column >= count && c.column > 0) --c.column;
    while (c.row * COLUMNS + c.column >= count && c.row > 0) --c.row;
    // These two steps scroll so that the cursor row lies within the three visible rows.
    if (c.row < c.firstVisible) c.firstVisible = c.row;
    if (c.row >= c.firstVisible + VISIBLE_ROWS) c.firstVisible = c.row - VISIBLE_ROWS + 1;
}

int32_t updateCollectionScreen() {
    CollectionScreen& c = gCollection;
    uint16_t pressed = gInputState[0].pressed;
    uint16_t repeat = gInputState[0].repeat;
    // Cancel comes before everything else, including a turn in progress, and returns 1, the only
    // non-zero result.
    if (pressed & BUTTON_CANCEL) {
        if (c.infoOpen) closeItemInfo();
        c.infoOpen = 0;
        playSoundEffect(SOUND_CANCEL);
        return 1;
    }
    // During a turn only cancel is read; each frame moves one step, and at ±10 the page changes
    // and the cursor is fitted to it.
    if (c.pageTurn != 0) {
        c.pageTurn += c.pageTurn > 0 ? 1 : -1;
        if (c.pageTurn >= PAGE_TURN_END) c.current = wrapPage(c.current - 1);
        if (c.pageTurn <= -PAGE_TURN_END) c.current = wrapPage(c.current + 1);
        if (c.pageTurn >= PAGE_TURN_END || c.pageTurn <= -PAGE_TURN_END) {
            c.pageTurn = 0;
            clampCursor();
            placeCollectionCursor();
        }
        return 0;
    }
    // While the info panel is open, only BUTTON_SUB closes it.
    if (c.infoOpen) {
        if (pressed & BUTTON_SUB) {
            closeItemInfo();
            c.infoOpen = 0;
            playSoundEffect(SOUND_INFO_POPUP);
            showPointer();
        }
        return 0;
    }
    int32_t item = cursorItem();
    // Only non-negative ids open info, so empty cells and the placeholder do not.
    if ((pressed & BUTTON_SUB) && item >= 0) {
        showItemInfo(makeItemKey(item, 0, 0));
        openItemInfo(gGameMode == GAME_MODE_TITLE ? INFO_MODE_TITLE : INFO_MODE_MENU);
        c.infoOpen = 1;
        playSoundEffect(SOUND_INFO_POPUP);
        hidePointer();
        return 0;
    }
    int32_t rows = categoryRows(c.current);
    // Moving right past the first row's length turns the page: with 2 items, pressing right at
    // column 1 turns it.
    int32_t firstRowLength = std::clamp(itemCount(c.current), 1, COLUMNS);
    bool moved = false;
    // Up wins when both are held; a step that would leave the page's rows is ignored without a
    // sound.
    if (rows > 1 && (repeat & (BUTTON_UP | BUTTON_DOWN))) {
        int32_t row = c.row + ((repeat & BUTTON_UP) ? -1 : 1);
        if (row >= 0 && row < rows) {
            c.row = row;
            clampCursor();
            playSoundEffect(SOUND_CURSOR);
            moved = true;
        }
    } else if (repeat & 0x80) {
        startTurn(1);
    } else if (repeat & 0x10 && !(pressed & BUTTON_CONFIRM)) {
        startTurn(-1);
    } else if (repeat & BUTTON_LEFT) {
        if (c.column == 0) startTurn(1);
        else {
            --c.column;
            playSoundEffect(SOUND_CURSOR);
            moved = true;
        }
    } else if (repeat & BUTTON_RIGHT) {
        if (c.column >= firstRowLength - 1) startTurn(-1);
        else {
            ++c.column;
            // Clamping pulls the cursor back when a later row is shorter than the first.
            clampCursor();
            playSoundEffect(SOUND_CURSOR);
            moved = true;
        }
    }
    if (moved) placeCollectionCursor();
    return 0;
}

static const char* categoryName(int32_t page) {
    int32_t row = gCollection.firstRow[page];
    return row >= 0 ? gItemDefinitions[row].name : "";
}

static void drawPage(int32_t page, float x, float y, bool current) {
    const CollectionScreen& c = gCollection;
    // False on pages holding only the placeholder.
    bool anySeen = c.items[page][0] >= 0;
    if (current) {
        drawTextCentered(x + 568.0f, 220.0f, "Completion", WHITE, 0.8f);
        drawTextCentered(x + 568.0f, 240.0f, "Rate", WHITE, 0.8f);
        char rate[16];
        snprintf(rate, sizeof rate, "%3d\x81\x93", collectionRate(c.seen, c.total));
        drawTextCentered(x + 568.0f, 264.0f, rate, WHITE, 0.8f);
        drawTextCentered(320.0f, 34.0f, anySeen ? categoryName(page) : "\x81\x48\x81\x48\x81\x48", WHITE, 1.0f);
    }
    // Neighbouring pages drawn during a turn always start at row 0.
    int32_t first = current ? c.firstVisible : 0;
    for (int32_t r = 0; r < VISIBLE_ROWS; ++r)
        for (int32_t col = 0; col < COLUMNS; ++col) {
            int32_t i = (first + r) * COLUMNS + col;
            if (i >= COLLECTION_LIST_MAX) continue;
            int32_t id = c.items[page][c.order[page][i]];
            // Unused slots are skipped; other negative ids still get a frame but no icon or name.
            if (id == -1) continue;
            float cx = x + 88.0f + COLUMN_STEP * (float)col, cy = y + 80.0f + ROW_STEP * (float)r;
            bindSpriteTexture(gItemWindowTexture);
            addSpriteRect(cx, cy, 64.0f, 64.0f, ITEMWIN_COLLECTION_FRAME, gItemWindowTexture, WHITE);
            flushSprites();
            if (id < 0) continue;
            drawItemListEntry(cx + 16.0f, cy + 16.0f, makeItemKey(id, 0, 0), 255);
            int32_t row = findItemDef(id);
            if (row >= 0) drawTextCentered(cx + 32.0f, cy + 48.0f, gItemDefinitions[row].name, WHITE, 0.6923077f);
        }
    // Item details are drawn only for the current page at rest.
    if (!current || c.pageTurn != 0) return;
    int32_t item = cursorItem();
    int32_t row = item >= 0 ? findItemDef(item) : -1;
    if (row < 0) return;
    const ItemDefinition& d = gItemDefinitions[row];
    drawText(x + 80.0f, y + 368.0f, d.text, WHITE, 0.8f);
    drawText(x + 80.0f, y + 396.0f, d.text2, WHITE, 0.8f);
    char price[32], line[48];
    formatThousands(price, sizeof price, d.price);
    snprintf(line, sizeof line, "Price- %s", price);
    drawText(x + 80.0f, y + 424.0f, line, WHITE, 0.8f);
}

int32_t collectionRate(int32_t seen, int32_t total) {
    if (total <= 0 || seen <= 0) return 0;
    // The result truncates, with a floor of 1: 1 of 300 gives 0.33, raised to 1; 299 of 300 gives
    // 99, so 100 means everything is seen.
    int32_t rate = (int32_t)((double)seen / (double)total * 100.0);
    return std::max(rate, 1);
}

void drawCollectionScreen(float x, float y) {
    const CollectionScreen& c = gCollection;
    if (c.categoryCount == 0) return;
    float shift = 64.0f * (float)c.pageTurn;
    for (int32_t d = -1; d <= 1; ++d) {
        float px = x + shift + 640.0f * (float)d;
        // Pages wholly off screen are skipped; at rest only d = 0 is drawn.
        if (px <= -640.0f || px >= 640.0f) continue;
        if (d != 0 && c.pageTurn == 0) continue;
        drawPage(wrapPage(c.current + d), px, y, d == 0);
    }
    char hint[32];
    snprintf(hint, sizeof hint, "%d / %d", c.current + 1, c.categoryCount);
    drawText(x + 472.0f, 16.0f, hint, WHITE, 0.8f);
    // The arrows show when rows lie above or below the three visible rows.
    if (c.firstVisible > 0) drawText(x + 32.0f, y + 54.0f, "\x81\xa3", WHITE, 1.0f);
    if (c.firstVisible + VISIBLE_ROWS < categoryRows(c.current)) drawText(x + 32.0f, y + 320.0f, "\x81\xa5", WHITE, 1.0f);
    if (c.infoOpen) drawItemInfoPanel();
}
