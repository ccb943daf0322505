/*
 * Works out which town places can be entered, moves a cursor between them on a small grid, and
 * handles the choice and the drawing of the town map, all through the shared gWorldMap record.
 * prepareWorldMapPlaces, called by enterWorldMap, sets each place to closed, open or marked from
 * story flags, the date and the day phase. Each tick updateWorldMap may start a story delivery or
 * move the cursor. On confirm it fades out and counts ticks until the fade ends, then
 * enterChosenPlace switches the game mode. drawWorldMapPanel blends two background pictures and
 * draws icons shaded by each place's state.
 */
#include "story/world_map.h"

#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/colours.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/render_states.h"
#include "engine/save_file.h"
#include "engine/scene_pictures.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "engine/text.h"
#include "field/field.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/event_numbers.h"
#include "story/place_events.h"
#include "story/place_visits.h"
#include "story/title.h"

// Cells hold place indices and -1 marks an empty cell. A place may fill more than one cell: 1 and
// 3 fill two cells each and 0 fills three. Lookups take the first match in row-major order, so
// place 0 is found at row 3, column 1.
const int32_t WORLD_MAP_GRID[WORLD_MAP_GRID_ROWS][WORLD_MAP_GRID_COLUMNS] = {
    {-1, -1, -1},
    {4, 5, 6},
    {1, 2, 3},
    {1, 0, 3},
    {0, -1, 0},
};

WorldMapState gWorldMap;

constexpr int32_t CLOSED_WEEKDAY = 3;   // date mod 7: the adventurers' guild rests
constexpr int32_t PHASE_EVENING = 2;
constexpr int32_t PHASE_NIGHT = 3;
// While the clock is below this, each update puts the pointer back on the cursor place, which
// happens on ticks 0, 1 and 2.
constexpr float POINTER_SHOW_TICKS = 3.0f;
constexpr float SMALL_MAP_SCALE = 0.7f;
// Each search takes at most this many wrapped steps before giving up.
constexpr int32_t CURSOR_STEPS = 5;

constexpr uint32_t CLOSED_COLOUR = 0xFFFF3737;
static const char CLOSED_TEXT[] = "Closed";

// Where the pointer stands for a place.
static float pointerX(int32_t place) { return (float)(WORLD_MAP_PLACES[place].x - 16); }
static float pointerY(int32_t place) { return (float)(WORLD_MAP_PLACES[place].y + 28); }

static bool validPlace(int32_t place) { return place >= 0 && place < WORLD_MAP_PLACE_COUNT; }

// The cursor place as an index into the tables; a damaged value reads as the shop.
static int32_t cursorPlace() { return validPlace(gWorldMap.cursorPlace) ? gWorldMap.cursorPlace : TOWN_PLACE_SHOP; }

// The clock and leave counter are cleared, so each visit waits WORLD_MAP_CHOICE_TICKS again before
// taking input. Story flags are tried first, in priority order: the first outing marks only the
// merchants' guild and the shop call marks only the shop, leaving every other place closed. The
// adventurers' guild rules then override. For example, date 10 gives 10 % 7 = 3, so the guild is
// closed and labelled. If the guild's call flag is also set and it is day, the guild becomes
// marked again and its label is cleared.
void prepareWorldMapPlaces() {
    const GameState& game = runningGameState();
    WorldMapState& m = gWorldMap;
    m.clock = 0.0f;
    m.leaveCounter = 0;
    gWorldMap.worldMapListCount = WORLD_MAP_PLACE_COUNT;
    for (int32_t p = 0; p < WORLD_MAP_PLACE_COUNT; ++p) {
        m.closedLabel[p] = 0;
        m.placeState[p] = PLACE_CLOSED;
        m.listedPlaces[p] = p;
    }
    if (game.storyFlags[FLAG_FIRST_OUTING]) {
        m.placeState[TOWN_PLACE_MERCHANTS_GUILD] = PLACE_MARKED;
    } else if (game.storyFlags[FLAG_SHOP_CALLS]) {
        m.placeState[TOWN_PLACE_SHOP] = PLACE_MARKED;
    } else {
        for (int32_t& state : m.placeState) state = PLACE_OPEN;
    }

    int32_t& guild = m.placeState[TOWN_PLACE_ADVENTURERS_GUILD];
    if (game.date % 7 == CLOSED_WEEKDAY) {
        guild = PLACE_CLOSED;
        m.closedLabel[TOWN_PLACE_ADVENTURERS_GUILD] = 1;
    }
    // Night closes the guild, and so does evening once the town has been visited. The label from
    // the day of rest is left as it is.
    if (game.dayPhase == PHASE_NIGHT || (game.dayPhase == PHASE_EVENING && game.townVisited)) {
        guild = PLACE_CLOSED;
    } else if (game.storyFlags[FLAG_ADVENTURERS_GUILD_CALLS]) {
        guild = PLACE_MARKED;
        m.closedLabel[TOWN_PLACE_ADVENTURERS_GUILD] = 0;
    }

    if (game.dayPhase == PHASE_NIGHT) {
        m.placeState[TOWN_PLACE_MARKET] = PLACE_CLOSED;
        m.placeState[TOWN_PLACE_CHURCH] = PLACE_CLOSED;
    }
    // The phase rules run after the flags, so they also close places the flags had marked. The
    // tavern opens only from evening on.
    if (game.dayPhase < PHASE_EVENING) m.placeState[TOWN_PLACE_TAVERN] = PLACE_CLOSED;

    // Each index from market to church that is still open is marked when findPlaceEvent reports an
    // event waiting there. Closed places stay closed even with an event.
    for (int32_t p = TOWN_PLACE_MARKET; p <= TOWN_PLACE_CHURCH; ++p) {
        int32_t major = 0, minor = 0;
        if (m.placeState[p] != PLACE_CLOSED && findPlaceEvent(p, &major, &minor, 0)) m.placeState[p] = PLACE_MARKED;
    }
}

void enterWorldMap() {
    // Places are prepared before the pointer is placed, and the pointer is placed at full scale.
    prepareWorldMapPlaces();
    int32_t place = cursorPlace();
    showPointer();
    setPointerPosition(pointerX(place), pointerY(place));
    beginExpedition();
    resetHudState();
}

static bool isListed(int32_t place) {
    // The loop is bounded by both the list count and the array size, so a larger count cannot read
    // past the table.
    for (int32_t i = 0; i < gWorldMap.worldMapListCount && i < WORLD_MAP_PLACE_COUNT; ++i)
        if (gWorldMap.listedPlaces[i] == place) return true;
    return false;
}

// From (row, column), up to CURSOR_STEPS cells in the direction, wrapping;
// the first listed place other than from, or -1.
static int32_t searchGrid(int32_t row, int32_t column, int32_t dRow, int32_t dColumn, int32_t from) {
    for (int32_t step = 0; step < CURSOR_STEPS; ++step) {
        // Adding the size before the modulo keeps a backward step non-negative: row 0 with dRow -1
        // gives (0 - 1 + ROWS) % ROWS, the bottom row.
        row = (row + dRow + WORLD_MAP_GRID_ROWS) % WORLD_MAP_GRID_ROWS;
        column = (column + dColumn + WORLD_MAP_GRID_COLUMNS) % WORLD_MAP_GRID_COLUMNS;
        int32_t place = WORLD_MAP_GRID[row][column];
        // Empty cells, the starting place (which may fill several cells) and unlisted places are
        // all skipped.
        if (place >= 0 && place != from && isListed(place)) return place;
    }
    return -1;
}

void moveWorldMapCursor(int32_t small) {
    uint16_t repeat = gInputState[0].repeat;
    int32_t dRow = 0, dColumn = 0;
    // Only one direction counts per tick, in the order left, right, up, down. Without any of them
    // nothing happens.
    if (repeat & BUTTON_LEFT) dColumn = -1;
    else if (repeat & BUTTON_RIGHT) dColumn = 1;
    else if (repeat & BUTTON_UP) dRow = -1;
    else if (repeat & BUTTON_DOWN) dRow = 1;
    else return;

    int32_t from = cursorPlace();
    int32_t row = 0, column = 0;
    // Finds the first cell holding the current place. If none holds it, row and column stay at 0,
    // the top-left cell.
    for (int32_t cell = 0; cell < WORLD_MAP_GRID_ROWS * WORLD_MAP_GRID_COLUMNS; ++cell) {
        if (WORLD_MAP_GRID[cell / WORLD_MAP_GRID_COLUMNS][cell % WORLD_MAP_GRID_COLUMNS] != from) continue;
        row = cell / WORLD_MAP_GRID_COLUMNS;
        column = cell % WORLD_MAP_GRID_COLUMNS;
        break;
    }
    int32_t to = searchGrid(row, column, dRow, dColumn, from);
    // A sideways move that finds nothing in its own row tries the row below, wrapping to the top.
    // It still steps only sideways, so the first cell tried there is diagonal to the start.
    if (to < 0 && dColumn != 0) to = searchGrid((row + 1) % WORLD_MAP_GRID_ROWS, column, 0, dColumn, from);
    // With no target the cursor stays put and no sound plays.
    if (to < 0) return;
    gWorldMap.cursorPlace = to;
    // The pointer target is scaled with the map so it lands on the drawn icon. updateWorldMap
    // passes 0.
    float k = small ? SMALL_MAP_SCALE : 1.0f;
    glidePointerTo(pointerX(to) * k, pointerY(to) * k);
    playSoundEffect(SOUND_CURSOR);
}

// The story's item delivery: 1 when its event started this tick.
static bool deliverStoryItem() {
    GameState& game = runningGameState();
    if (!game.storyFlags[FLAG_DELIVERY_DUE]) return false;
    // In survival mode the due delivery is dropped with no event and no item.
    if (game.playMode == PLAY_MODE_SURVIVAL) {
        game.storyFlags[FLAG_DELIVERY_DUE] = 0;
        return false;
    }
    // If the event is refused this tick, the flag stays set and the delivery is tried again on the
    // next update.
    if (!requestEvent(EVENT_DELIVERY.major, EVENT_DELIVERY.minor, 0)) return false;
    game.storyFlags[FLAG_DELIVERY_DUE] = 0;
    // The last adventurer's True Card: item 3408 itself, not a key of that
    // number, which would be an unknown item marked unidentified.
    addItemToStorage(makeItemKey(ITEM_TRUE_CARD_LAST, 0, 0));
    game.storyFlags[FLAG_ADVENTURER_7_AVAILABLE] = 1;
    hidePointer();
    return true;
}

// The fade-out after a choice is done: the chosen place's mode is entered.
static void enterChosenPlace() {
    GameState& game = runningGameState();
    int32_t place = cursorPlace();
    // The mode comes from the place table. The switch only adds per-place setup, and places
    // without a case just change mode.
    gGameMode = WORLD_MAP_PLACES[place].gameMode;
    switch (place) {
    case TOWN_PLACE_SHOP:
        game.shopEntryKind = 1;
        setShopSceneStart(SHOP_SEQUENCE_FROM_TOWN);
        endNightTalk();
        gStageIndex = game.shopSize;
        resetHudState();
        break;
    case TOWN_PLACE_MARKET: enterMarketScene(MARKET_MODE_MARKET); break;
    case TOWN_PLACE_MERCHANTS_GUILD: enterMarketScene(MARKET_MODE_GUILD); break;
    case TOWN_PLACE_PLAZA: resetPlazaVisit(); break;
    case TOWN_PLACE_TAVERN: resetTavernVisit(); break;
    case TOWN_PLACE_CHURCH: resetChurchVisit(); break;
    default: break;
    }
    // These steps run after the per-place setup whatever place was chosen. They clear the leave
    // counter so the map is not left waiting on the fade.
    releaseWorldMapTextures();
    resetSwitchState();
    startFloor();
    startFadeIn(0, WORLD_MAP_FADE_TICKS);
    startSceneLoader();
    gWorldMap.leaveCounter = 0;
}

void updateWorldMap() {
    WorldMapState& m = gWorldMap;
    // A delivery that started takes the whole tick, so the clock does not advance.
    if (deliverStoryItem()) return;
    int32_t place = cursorPlace();
    if (m.clock < POINTER_SHOW_TICKS) {
        showPointer();
        setPointerPosition(pointerX(place), pointerY(place));
    }
    gTitle.newGameChosen = 0;
    // While leaving, input is ignored and the counter only counts ticks until the fade-out reports
    // done.
    if (m.leaveCounter > 0) {
        ++m.leaveCounter;
        if (isFadeOutDone()) enterChosenPlace();
    } else if (m.clock > (float)WORLD_MAP_CHOICE_TICKS) {
        if (gInputState[0].pressed & BUTTON_CONFIRM) {
            // Open and marked places both accept the choice. Only a closed one refuses, with its
            // own sound.
            if (m.placeState[place] != PLACE_CLOSED) {
                startFadeOut(0, WORLD_MAP_FADE_TICKS);
                m.leaveCounter = 1;
                playSoundEffect(SOUND_CONFIRM);
            } else {
                playSoundEffect(SOUND_REFUSED);
            }
        } else {
            // A confirm press takes priority over a move in the same tick.
            moveWorldMapCursor(0);
        }
    }
    m.clock += 1.0f;
}

static int32_t iconGrey(int32_t state) {
    switch (state) {
    case PLACE_CLOSED: return 64;
    // The grey pulses between 127 and 159 with a period of about 42 ticks, truncated toward zero.
    // At clock 10, sin(1.5) ≈ 0.997 gives 143 + 15 = 158.
    case PLACE_MARKED: return 143 + (int32_t)(16.0f * std::sin(0.15f * gWorldMap.clock));
    default: return 127;
    }
}

// Phases 0 and 1 show the day picture, 2 the evening one, 3 the night one.
static int32_t backgroundIndex(int32_t phase) {
    // Clamps into 0..2: negatives give 0, 0 and 1 stay as they are, and 2 or more gives 2.
    if (phase < 0) return 0;
    return phase < 2 ? phase : 2;
}

void drawWorldMapPanel(float scale) {
    const GameState& game = runningGameState();
    set2DRenderStates();
    SpriteSource screen{0.0f, 0.0f, 640.0f, 480.0f};
    float w = 640.0f * scale, h = 480.0f * scale;
    // The under picture is chosen by phase - 2 and the over picture by phase - 1. At night (3)
    // that is pictures 1 and 2; in the evening (2) it is pictures 0 and 1.
    const TextureSlot& under = gScenePictures[backgroundIndex(game.dayPhase - 2)];
    bindSpriteTexture(under);
    addSpriteRect(0.0f, 0.0f, w, h, screen, under, WHITE);
    flushSprites();
    // The new phase's picture fades in as the shown time of day eases toward it.
    float fade = 255.0f - 255.0f * ((float)game.dayPhase - gTimeOfDay);
    int32_t alpha = fade < 0.0f ? 0 : fade > 255.0f ? 255 : (int32_t)fade;
    const TextureSlot& over = gScenePictures[backgroundIndex(game.dayPhase - 1)];
    bindSpriteTexture(over);
    addSpriteRect(0.0f, 0.0f, w, h, screen, over, greyArgb(alpha, 255));
    flushSprites();

    const WorldMapState& m = gWorldMap;
    bindSpriteTexture(gScenePicture);
    // All icons come from one sheet, one 56-unit row per iconCell. With the signed-add op, grey
    // 127 leaves an icon as drawn, 64 darkens it and the marked pulse brightens it.
    setSpriteColourOp(GFX_TOP_ADDSIGNED);
    for (int32_t i = 0; i < gWorldMap.worldMapListCount && i < WORLD_MAP_PLACE_COUNT; ++i) {
        int32_t place = m.listedPlaces[i];
        if (!validPlace(place)) continue;
        const WorldMapPlace& p = WORLD_MAP_PLACES[place];
        bool current = place == m.cursorPlace;
        // The cursor icon is full size, 180 by 56; the others are 0.8 of it. All are centred on
        // the same point, so they shrink in place. The highlight compares the raw cursorPlace, so
        // a damaged value highlights no icon.
        float iw = current ? 180.0f : 144.0f, ih = current ? 56.0f : 44.8f;
        float top = 56.0f * (float)p.iconCell;
        addSpriteRect((float)p.x + 90.0f - iw * 0.5f, (float)p.y + 28.0f - ih * 0.5f, iw, ih,
                      SpriteSource{0.0f, top, 180.0f, top + 56.0f}, gScenePicture,
                      greyArgb(current ? 255 : 200, iconGrey(m.placeState[place])));
    }
    flushSprites();
    // The op is set back to modulate before the labels so the text is not drawn signed-add.
    setSpriteColourOp(GFX_TOP_MODULATE);
    for (int32_t i = 0; i < gWorldMap.worldMapListCount && i < WORLD_MAP_PLACE_COUNT; ++i) {
        int32_t place = m.listedPlaces[i];
        // Every closed place says so, not only the guild on its day of rest:
        // at night or in the evening a confirm on a dimmed icon would
        // otherwise only buzz.
        if (!validPlace(place) || (!m.closedLabel[place] && m.placeState[place] != PLACE_CLOSED)) continue;
        const WorldMapPlace& p = WORLD_MAP_PLACES[place];
        drawTextCentered((float)p.x + 94.0f, (float)p.y + 16.0f, CLOSED_TEXT, CLOSED_COLOUR, 1.2f);
    }
}

void drawWorldMap() {
    if (gGfxDevice) gGfxDevice->clear(GFX_CLEAR_TARGET, BLACK, 1.0f, 0);
    drawWorldMapPanel(1.0f);
}

int32_t getWorldMapPlace() { return gWorldMap.cursorPlace; }
// The value is stored unchecked; reads through cursorPlace turn an out-of-range value into the
// shop.
void setWorldMapPlace(int32_t place) { gWorldMap.cursorPlace = place; }
void clearWorldMapPlace() { gWorldMap.cursorPlace = TOWN_PLACE_SHOP; }

void resetWorldMapState() {
    // Value-initialises every field, including the cursor place and the listed count.
    gWorldMap = WorldMapState{};
}
