/*
 * Draws the shop floor's HUD each frame from the shop-floor, placement and HUD globals and the
 * running game state, which this file only reads. drawShopOverlay runs the layers in a fixed
 * order: the day overlay, the label over the shelf cell under the placement cursor, the merchant
 * experience gauge with its level-up tag, the item info panels in that state, the shop menus, and
 * a hint plate. Each sprite group binds its texture, queues rects and flushes before any text is
 * drawn over it. Pulsing plates switch the colour op to add-signed and restore modulate
 * afterwards. Menu rows take their positions from slide and delay counters.
 */
#include "field/hud_shop.h"
#include "engine/colours.h"
#include "engine/math.h"

#include <cmath>
#include <cstdio>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/scene_pictures.h"
#include "engine/screen_mapping.h"
#include "engine/sprites.h"
#include "engine/story_flags.h"
#include "engine/text.h"
#include "field/field_camera.h"
#include "field/hud.h"
#include "field/hud_bar.h"
#include "field/hud_cells.h"
#include "shop/shop.h"

const char* const FIRST_MENU_LABELS[FIRST_MENU_ENTRY_COUNT] = {
    "Open Store", "Change Flooring", "Change Walls", "Change Rug", "Change Tables", "Move Tables", "Cancel"};
const char* const SECOND_MENU_LABELS[SECOND_MENU_ENTRY_COUNT] = {
    "Store Atmosphere", "Selling Lecture", "Buying Lecture",    "Orders Lecture", "Never Mind",
    "Merchant Level",   "Time Lecture",    "Yoss's Lectures", "News Summary",   "Outstanding Orders"};
const char* const LECTURE_LABELS[LECTURE_ENTRY_COUNT] = {"Selling Lecture", "Buying Lecture", "Orders Lecture"};

// Out-of-range ids give an empty label instead of reading past the table, so a stale list id draws
// a blank row.
static const char* menuLabel(const char* const* labels, int32_t count, int32_t id) {
    return id >= 0 && id < count ? labels[id] : "";
}

// Any trend of 2 or more shares one colour and any trend below -1 shares another; only 1, 0 and -1
// get colours of their own, with 0 drawn in half grey.
static uint32_t trendColour(int32_t trend) {
    if (trend >= 2) return 0xFFFF0000;
    if (trend == 1) return 0xFFFF4D4D;
    if (trend == 0) return HALF_GREY;
    if (trend == -1) return 0xFF4D4DFF;
    return 0xFF0000FF;
}

// Draws only while walking or viewing item info, and only when the placement cell lies on the
// shelf grid. A vending machine number in the edit state's second entry (1 to SHELF_COUNT) wins
// over the shelf's item; otherwise a key below 0 means the cell shows nothing.
static void drawShelfLabel(const GameState& g) {
    if (gShopFloor.shopFloorState != SHOP_FLOOR_WALKING && gShopFloor.shopFloorState != SHOP_FLOOR_ITEM_INFO) return;
    int32_t c = gShopPlacement.placementCell.x, r = gShopPlacement.placementCell.z;
    if (c < 0 || r < 0 || c >= SHELF_CELLS || r >= SHELF_ROWS) return;
    int32_t key = g.shelves[r][c];
    int32_t machine = gShopPlacement.shopEditState[1];
    bool vending = machine > 0 && machine <= SHELF_COUNT;
    if (key < 0 && !vending) return;
    ScreenPoint p;
    // Column c and row r map to world x = 2c - 9 and z = 2r - 6.5 at height 1.9, so cell (0, 0)
    // projects from (-9, 1.9, -6.5).
    mapWorldToScreen(2.0f * c - 9.0f, 1.9f, 2.0f * r - 6.5f, &p);
    bindSpriteTexture(gItemWindowTexture);
    addSpriteRect(p.x - 26.0f, p.y - 16.0f, 164.0f, 80.0f, ITEMWIN_SHELF_LABEL, gItemWindowTexture, WHITE);
    flushSprites();
    char text[ITEM_NAME_SIZE + 16];
    if (!vending) {
        // Shelf items: the name is drawn add-signed in the item's trend colour, and modulate is
        // restored before the early return.
        formatHudItemName(text, sizeof text, key, true);
        setSpriteColourOp(GFX_TOP_ADDSIGNED);
        drawTextCentered(p.x + 52.0f, p.y + 26.0f, text, trendColour(getTrendForItem(key)), 0.6f);
        setSpriteColourOp(GFX_TOP_MODULATE);
        return;
    }
    // Machine numbers are 1-based, so shelf indexes vendingModes and vendingStock from 0. Slots
    // other than -1 count as filled for the "(filled/capacity)" line.
    int32_t shelf = machine - 1;
    int32_t machineKey = g.vendingModes[shelf];
    formatHudItemName(text, sizeof text, machineKey, false);
    drawTextCentered(p.x + 52.0f, p.y + 18.0f, text, WHITE, 0.6f);
    int32_t filled = 0;
    for (int32_t slot : g.vendingStock[shelf])
        if (slot != -1) ++filled;
    snprintf(text, sizeof text, "(%d/%d)", filled, vendingCapacity(machineKey));
    drawTextCentered(p.x + 52.0f, p.y + 34.0f, text, WHITE, 0.6f);
}

static void drawExperienceGauge(const GameState& g) {
    // The shake offsets move the whole gauge. The grey is 127 + |64 sin(pulse * PI / 30)|, so it
    // swings between 127 and 191, repeating every 30 steps of gaugePulse; at pulse 15 it is 191.
    float ox = static_cast<float>(gHudTimers.shakeX), y0 = 424.0f + gHudTimers.shakeY;
    int32_t v = std::abs(static_cast<int32_t>(64.0f * std::sin(gHudTimers.gaugePulse * PI / 30.0f))) + 127;
    uint32_t colour = greyArgb(255, v);
    setSpriteColourOp(GFX_TOP_ADDSIGNED);
    bindSpriteTexture(gItemWindowTexture);
    addSpriteRect(ox, y0, 192.0f, 40.0f, ITEMWIN_EXP_BACK, gItemWindowTexture, colour);
    int64_t span = merchantExpSpan(g);
    // f is the shown experience above the level's floor as a share of the level's span, with a
    // span under 2 treated as 1. For a floor of 100, a span of 50 and 125 shown, f is 0.5 and the
    // fill is 71 px wide.
    float f = (gHud.expShown - static_cast<float>(g.levelExpFloor)) / static_cast<float>(span > 1 ? span : 1);
    SpriteSource fill = ITEMWIN_EXP_FILL;
    // The fill's source right edge scales with f as well, so the texture is cropped rather than
    // stretched.
    fill.right = fill.left + 142.0f * f;
    addSpriteRect(ox + 39.0f, y0, 142.0f * f, 40.0f, fill, gItemWindowTexture, colour);
    addSpriteRect(ox, y0, 192.0f, 40.0f, ITEMWIN_EXP_FRAME, gItemWindowTexture, colour);
    flushSprites();
    setSpriteColourOp(GFX_TOP_MODULATE);
    // The level number and the level-up tag (48 px above the gauge) are drawn after the flush, in
    // modulate.
    drawDayNumber(ox + 16.0f, y0, g.merchantLevel, WHITE);
    drawLevelUpTag(ox + 16.0f, y0 - 48.0f);
}

constexpr float MENU_ROW_WIDTH = 240.0f;
constexpr float MENU_ROW_HEIGHT = 38.4f;
constexpr float MENU_LABEL_DROP = 12.0f;
constexpr float MENU_LABEL_SCALE = 0.8f;

// Plate and label share one colour, and the label is centred across the given width, 12 px below
// the plate's top.
void drawMenuPlate(float left, float top, float width, const char* label, uint32_t argb) {
    // Bound for each row: the label before it left the glyphs' sheet bound.
    bindSpriteTexture(gItemWindowTexture);
    addSpriteRect(left, top, width, MENU_ROW_HEIGHT, ITEMWIN_MENU_ROW, gItemWindowTexture, argb);
    flushSprites();
    drawTextCentered(left + width / 2.0f, top + MENU_LABEL_DROP, label, argb, MENU_LABEL_SCALE);
}

static void drawMenuRow(float x, float y, const char* label, int32_t alpha, int32_t grey) {
    // x is the row's centre; the plate's left edge is half a row width to its left.
    drawMenuPlate(x - MENU_ROW_WIDTH / 2.0f, y, MENU_ROW_WIDTH, label, greyArgb(alpha, grey));
}

// One pass over a list: its unselected rows, or its selected one.
static void drawSecondMenuPass(bool lecture, bool selectedPass, int32_t pulse, bool focus) {
    // The lecture list has one row plus one per set story flag (sellers, requests), so 1 to 3
    // rows; the other list uses shopMenuCountB. Both are capped at SHOP_MENU_B_MAX.
    int32_t rows = lecture ? 1 + (runningGameState().storyFlags[FLAG_SELLERS] ? 1 : 0) +
                                 (runningGameState().storyFlags[FLAG_REQUESTS] ? 1 : 0)
                           : gShopFloor.shopMenuCountB;
    if (rows > SHOP_MENU_B_MAX) rows = SHOP_MENU_B_MAX;
    int32_t selection = lecture ? gShopFloor.shopMenuCursor[1] : gShopFloor.shopMenuCursor[0];
    int32_t slide = lecture ? gShopFloor.lectureMenuSlide : gShopFloor.shopMenuSlide;
    // m is the lecture slide capped at 5. While the lecture list is out, the second list's row i
    // moves up (i + 1) * 36 * m / 5 and left 32 * m / 5; at m = 5, row 0 rises 36 px and shifts 32
    // px left.
    int32_t m = gShopFloor.lectureMenuSlide < 5 ? gShopFloor.lectureMenuSlide : 5;
    for (int32_t i = 0; i < rows; ++i) {
        // Each pass draws only the rows that match selectedPass, so running the unselected pass
        // first puts the selected row on top.
        if ((i == selection) != selectedPass) continue;
        // Rows slide right 60 px per slide step, each row 16 px behind the one before, capped at
        // 320. With slide 5, row 0 sits at 300 - 160 = 140.
        int32_t x = 60 * slide - (16 * i + 160) < 320 ? 60 * slide - (16 * i + 160) : 320;
        int32_t y = 36 * i + 224;
        if (!lecture && gShopFloor.lectureMenuSlide > 0) {
            y -= ((i + 1) * m * 36) / 5;
            x -= (32 * m) / 5;
        }
        const char* label = lecture ? menuLabel(LECTURE_LABELS, LECTURE_ENTRY_COUNT, i)
                                    : menuLabel(SECOND_MENU_LABELS, SECOND_MENU_ENTRY_COUNT, gShopFloor.shopMenuListB[i]);
        // The selected row is opaque and pulses only while its list has focus; other rows are
        // drawn at half alpha in fixed grey.
        if (selectedPass)
            drawMenuRow(static_cast<float>(x), static_cast<float>(y), label, 255, focus ? pulse : 127);
        else
            drawMenuRow(static_cast<float>(x), static_cast<float>(y), label, 128, 127);
    }
}

static void drawMenus() {
    int32_t c = gShopFloor.shopMenuDelay;
    // pulse = 127 + 128 sin(delay * PI / 15), clamped to 0..255, so it cycles every 30 delay
    // steps.
    int32_t u = static_cast<int32_t>(128.0f * std::sin(c * PI / 15.0f));
    int32_t pulse = 127 + u;
    if (pulse > 255) pulse = 255;
    if (pulse < 0) pulse = 0;
    setSpriteColourOp(GFX_TOP_ADDSIGNED);
    const int32_t state = gShopFloor.shopFloorState;
    // Both second-level lists are drawn, the lecture list first; focus passes to the lecture list
    // as soon as its slide is above 0.
    if (state == SHOP_FLOOR_FAIRY_MENU || state == SHOP_FLOOR_FAIRY_CHOSEN || state == SHOP_FLOOR_LECTURES) {
        bool lectureOpen = gShopFloor.lectureMenuSlide > 0;
        drawSecondMenuPass(true, false, pulse, lectureOpen);
        drawSecondMenuPass(true, true, pulse, lectureOpen);
        drawSecondMenuPass(false, false, pulse, !lectureOpen);
        drawSecondMenuPass(false, true, pulse, !lectureOpen);
    } else if (state == SHOP_FLOOR_MENU || state == SHOP_FLOOR_MENU_CHOSEN) {
        int32_t count = gShopFloor.shopMenuCountA < SHOP_MENU_A_MAX ? gShopFloor.shopMenuCountA : SHOP_MENU_A_MAX;
        for (int32_t i = 0; i < count; ++i) {
            bool selected = i == gShopFloor.shopMenuCursor[0];
            // Rows start at -256 - 16i and slide right 30 px per step. The selected row stops at
            // 0; others stop at -40 and are pushed further left 20 px per delay step.
            int32_t x = 30 * gShopFloor.shopMenuSlide - (16 * i + 256);
            if (selected) {
                if (x > 0) x = 0;
            } else {
                if (x > -40) x = -40;
                x -= 20 * c;
            }
            // Rows are stacked 48 px apart so that a shorter list starts lower: with 7 rows the
            // first is at 0, with 5 it is at 96.
            int32_t y = (7 - count) * 48 + 48 * i;
            uint32_t plate = selected ? greyArgb(255, pulse) : HALF_GREY;
            bindSpriteTexture(gItemWindowTexture);
            addSpriteRect(x + 10.0f, y + 128.0f, 256.0f, 64.0f, ITEMWIN_FIRST_MENU_ROW, gItemWindowTexture, plate);
            flushSprites();
            // Selected text takes u + 127 in its two higher colour channels and u in the lowest,
            // each clamped to 0..255; unselected text is a fixed dark grey.
            int32_t warm = u + 127 < 0 ? 0 : u + 127 > 255 ? 255 : u + 127;
            int32_t blue = u < 0 ? 0 : u > 255 ? 255 : u;
            uint32_t text = selected ? 0xFF000000u | static_cast<uint32_t>(warm) << 16 |
                                           static_cast<uint32_t>(warm) << 8 | static_cast<uint32_t>(blue)
                                     : 0xFF464646u;
            drawTextCentered(x + 154.0f, y + 152.0f,
                             menuLabel(FIRST_MENU_LABELS, FIRST_MENU_ENTRY_COUNT, gShopFloor.shopMenuListA[i]), text, 0.8f);
        }
    }
    setSpriteColourOp(GFX_TOP_MODULATE);
}

void drawShopOverlay() {
    const GameState& g = runningGameState();
    drawShopDayOverlay();
    drawShelfLabel(g);
    drawExperienceGauge(g);
    if (gShopFloor.shopFloorState == SHOP_FLOOR_ITEM_INFO) {
        drawItemInfoPanel();
        drawItemMessagePanel(0.0f, 0.0f);
    }
    drawMenus();
    // The hint plate shows only when no event is ready and the camera is in mode 0.
    if (!gEventReady && gFieldCamera.cameraMode == 0) {
        bindSpriteTexture(gDataWindowTexture);
        addSpriteRect(440.0f, 440.0f, 200.0f, 32.0f, DATAWIN_SHOP_HINT, gDataWindowTexture, WHITE);
        flushSprites();
    }
}

// Alpha is 255 for t from 1 to 60, then drops 16 per step: 239 at 61, 15 at 75, and 0 from 76 on.
// Any t of 0 or less gives 0.
int32_t levelUpTagAlpha(int32_t t) {
    if (t <= 0) return 0;
    int32_t a = t > 60 ? 1215 - 16 * t : 255;
    return a > 0 ? a : 0;
}

void drawLevelUpTag(float x, float y) {
    int32_t t = gHud.levelUpTimer;
    int32_t a = levelUpTagAlpha(t);
    if (a <= 0) return;
    float dy = -10.0f, s = 1.0f;
    // Over the first 10 ticks the tag grows with s = 0.1t + 0.3 sin(t * PI / 10) (0.8 at t = 5)
    // and bobs upward. At t = 10 this reaches s = 1 and dy = -10, which match the resting values.
    if (t < 10) {
        s = 0.1f * t + 0.3f * std::sin(t * PI / 10.0f);
        dy = -20.0f * std::sin(t * PI / 10.0f) - t;
    }
    int32_t grey = 127;
    // Between ticks 21 and 34 the grey flashes by (sin((t - 20) * PI / 15) + 1) * 127, rising
    // towards 254 mid-flash and back near 127 at the ends.
    if (t > 20 && t < 35) grey = static_cast<int32_t>((std::sin((t - 20) * PI / 15.0f) + 1.0f) * 127.0f);
    setSpriteColourOp(GFX_TOP_ADDSIGNED);
    bindSpriteTexture(gItemWindowTexture);
    // The height is 39 s and the top is offset by 40 - 40 s, so the tag grows up from a fixed
    // bottom edge.
    addSpriteRect(x + 8.0f, y + dy - 8.0f + 40.0f - 40.0f * s, 192.0f, 39.0f * s, ITEMWIN_LEVEL_TAG, gItemWindowTexture,
                  greyArgb(a, grey));
    flushSprites();
    setSpriteColourOp(GFX_TOP_MODULATE);
}
