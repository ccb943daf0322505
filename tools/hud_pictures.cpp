// tools/hud_pictures.cpp: the HUD's pieces and sheets, to field/hud_cells.h.
#include "tools/hud_pictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "dungeon/block_shape_cells.h"
#include "dungeon/departure_cells.h"
#include "dungeon/enemy_cells.h"
#include "field/hud_cells.h"
#include "tools/character_pictures.h"

namespace {

// A dungeon's name on the floor plate, in capitals over two lines (split at
// the last space), kept to the cell's left `width` texels: the floor number
// takes the plate's right part.
void plateName(Canvas& c, const SpriteSource& cell, int32_t width, const char* name) {
    std::string upper = name;
    for (char& ch : upper) ch = (char)toupper((unsigned char)ch);
    size_t cut = upper.rfind(' ');
    std::string first = cut == std::string::npos ? upper : upper.substr(0, cut);
    std::string second = cut == std::string::npos ? "" : upper.substr(cut + 1);
    int32_t widest = std::max(textWidth(first.c_str(), 2), textWidth(second.c_str(), 2));
    int32_t scale = widest <= width - 4 ? 2 : 1;
    int32_t cx = (int32_t)cell.left + width / 2, cy = (int32_t)(cell.top + cell.bottom) / 2;
    int32_t half = 4 * scale + 1;
    textCentered(c, cx, second.empty() ? cy : cy - half, first.c_str(), scale, WHITE, CREAM, INK);
    if (!second.empty()) textCentered(c, cx, cy + half, second.c_str(), scale, WHITE, CREAM, INK);
}

}  // namespace

void cellPanel(Canvas& c, const SpriteSource& cell, float radius, uint32_t fill, uint32_t edge, float width) {
    panel(c, (int32_t)cell.left, (int32_t)cell.top, (int32_t)cell.right, (int32_t)cell.bottom, radius, fill, fill, edge,
          width);
}

void drawHudPieces(Canvas& c) {
    // The ticker's band, drawn 32 to 96 down over the top bar while the
    // news runs: its texts scroll across the top bar's day number, so a
    // see-through band showed both half read. The band is solid over the
    // middle rows, from just under the money to below the day number (47
    // to 85 on the screen): the news reads on it and the day is hidden whole
    // for the ticker's few seconds; the money above stays clear.
    fillRect(c, (int32_t)ITEMWIN_TICKER_BAND.left, (int32_t)ITEMWIN_TICKER_BAND.top + 15,
             (int32_t)ITEMWIN_TICKER_BAND.right, (int32_t)ITEMWIN_TICKER_BAND.top + 53, 0xFF101830);
    for (int32_t rim : {15, 52})
        fillRect(c, (int32_t)ITEMWIN_TICKER_BAND.left, (int32_t)ITEMWIN_TICKER_BAND.top + rim,
                 (int32_t)ITEMWIN_TICKER_BAND.right, (int32_t)ITEMWIN_TICKER_BAND.top + rim + 1, GOLD_DARK);
    cellPanel(c, ITEMWIN_TICKER_LABEL, 10, 0xF0344878, GOLD, 2);
    textCentered(c, 112, 496, "NEWS", 2, CREAM, GOLD, INK);
    // The shop's first menu: its rows rest with their cells' left 30 texels
    // (40 for the rows not chosen) past the screen's left edge, and its
    // lowest rows over the merchant level's digits at the screen's foot, 3
    // to 44 across; the plate starts 76 texels in, so it shows whole and
    // leaves the level clear. The rows are 48 apart: the plate keeps to the
    // cell's middle 48 rows, round the label 24 down.
    panel(c, (int32_t)ITEMWIN_FIRST_MENU_ROW.left + 76, (int32_t)ITEMWIN_FIRST_MENU_ROW.top + 8,
          (int32_t)ITEMWIN_FIRST_MENU_ROW.right, (int32_t)ITEMWIN_FIRST_MENU_ROW.bottom - 8, 14, 0xFFE0D8C0, 0xFFE0D8C0,
          GOLD_DARK, 2);
    // The fairy's menu rows and the stock menu's rows: an opaque plate, so a
    // label reads over whatever lies behind the half-transparent rows (the
    // fairy's balloon stands under them while she asks).
    fillRect(c, (int32_t)ITEMWIN_MENU_ROW.left, (int32_t)ITEMWIN_MENU_ROW.top, (int32_t)ITEMWIN_MENU_ROW.right,
             (int32_t)ITEMWIN_MENU_ROW.bottom, CLEAR);
    panel(c, (int32_t)ITEMWIN_MENU_ROW.left + 2, (int32_t)ITEMWIN_MENU_ROW.top + 2, (int32_t)ITEMWIN_MENU_ROW.right - 2,
          (int32_t)ITEMWIN_MENU_ROW.bottom - 2, 16, 0xFF2C3A66, 0xFF141B36, GOLD, 2.5f);
    for (int32_t b = 0; b < 2; ++b) {
        float cx = ITEMWIN_MARKER_LEFT + 96 * b + 48, cy = ITEMWIN_MARKER_TOP + 48;
        Point arrow[3] = {{cx - 14, cy - 30 + 6 * b}, {cx + 14, cy - 30 + 6 * b}, {cx, cy - 8 + 6 * b}};
        polygon(c, arrow, 3, b ? GOLD : 0xFFFFE070);
    }
    cellPanel(c, ITEMWIN_SHELF_LABEL, 12, 0xE0181008, GOLD, 2);
    fillRect(c, (int32_t)ITEMWIN_EXP_FILL.left, (int32_t)ITEMWIN_EXP_FILL.top + 12, (int32_t)ITEMWIN_EXP_FILL.right,
             (int32_t)ITEMWIN_EXP_FILL.bottom - 12, 0xFF50C8F0);
    border(c, (int32_t)ITEMWIN_EXP_FRAME.left, (int32_t)ITEMWIN_EXP_FRAME.top, (int32_t)ITEMWIN_EXP_FRAME.right,
           (int32_t)ITEMWIN_EXP_FRAME.bottom, 2, GOLD);
    cellPanel(c, ITEMWIN_LEVEL_TAG, 10, 0xF0A02830, GOLD, 2);
    textCentered(c, 736, 435, "LEVEL UP!", 2, 0xFFFFF4C8, GOLD, INK);
    cellPanel(c, ITEMWIN_FLOOR_PLATE, 10, 0xF0344878, GOLD, 2);
    // The plate's names: dungeons 0 to 4 (and the Boss Rush courses by
    // their dungeon), then the last dungeon's own smaller cell.
    constexpr int32_t PLATE_NAME_WIDTH = 92;   // the digits start 92 in
    for (int32_t d = 0; d < PLATE_LAST_DUNGEON; ++d) {
        float top = ITEMWIN_DUNGEON_NAME_TOP + 40.0f * (float)d;
        plateName(c, {448.0f, top, 628.0f, top + 40.0f}, PLATE_NAME_WIDTH, DUNGEON_NAMES[d]);
    }
    plateName(c, ITEMWIN_LAST_DUNGEON_NAME, (int32_t)(ITEMWIN_LAST_DUNGEON_NAME.right - ITEMWIN_LAST_DUNGEON_NAME.left),
              DUNGEON_NAMES[PLATE_LAST_DUNGEON]);
    // The floor number's cells are 24 wide but drawn 16 apart: each glyph
    // keeps to its cell's left 16 texels, so "96F" reads as three letters.
    for (int32_t d = 0; d < 10; ++d) {
        char digit[2] = {(char)('0' + d), 0};
        textStretched(c, (int32_t)ITEMWIN_FLOOR_DIGIT_LEFT + 24 * d + 3, (int32_t)ITEMWIN_FLOOR_DIGIT_TOP + 4, digit, 2,
                      3, WHITE, CREAM, INK);
        text(c, 32 * d + 4, (int32_t)ITEMWIN_COMBO_DIGIT_TOP + 6, digit, 3, 0xFFFFE070, 0xFFFF9040, INK);
    }
    textStretched(c, (int32_t)ITEMWIN_FLOOR_LETTER.left + 3, (int32_t)ITEMWIN_FLOOR_LETTER.top + 4, "F", 2, 3, WHITE,
                  CREAM, INK);
    textCentered(c, 368, 980, "HITS", 2, 0xFFFFE070, 0xFFFF9040, INK);
    // The status gauge: a frame, the bars that close in from both ends and
    // the word a full gauge shows; and the mark over the scene.
    cellPanel(c, ITEMWIN_STATUS_FRAME, 10, 0xE0181C28, GOLD, 2);
    fillRect(c, (int32_t)ITEMWIN_STATUS_BAR.left + 1, (int32_t)ITEMWIN_STATUS_BAR.top + 2,
             (int32_t)ITEMWIN_STATUS_BAR.right - 1, (int32_t)ITEMWIN_STATUS_BAR.bottom - 2, 0xFFF0A030);
    cellPanel(c, ITEMWIN_STATUS_FULL, 10, 0xF0A02830, GOLD, 2);
    textCentered(c, 640, 912, "FULL!", 2, 0xFFFFF4C8, GOLD, INK);
    disc(c, 328, 648, 36, 0xFFE04040, 0);
    disc(c, 328, 648, 28, 0xFFFFF4C8, 0);
    textCentered(c, 328, 648, "!", 4, 0xFFE04040, 0xFFA02020, INK);
    // The top bar's place pictures: the adventurers' guild, the shop (from
    // the town, on its own menu, before the town is known) and the town.
    // A picture is drawn 80 down, over the bar's foot (the bar reaches 102.4
    // down, its dial and the clock hand's night position to about 100): each
    // keeps below its cell's top 23 rows, so it hangs under the bar instead
    // of covering the dial. The shop's own menu shows its picture over the
    // menu's first row when the menu has all seven: that picture ends 50
    // rows down, above the row, and its name is written smaller to fit.
    static const char* const PLACES[TOP_BAR_PLACE_COUNT] = {"ADV GUILD", "SHOP", "SHOP", "SHOP", "TOWN"};
    constexpr int32_t PLACE_TOP_ROW = 23, SHOP_MENU_PLACE = 2, SHOP_MENU_PLACE_HEIGHT = 50;
    for (int32_t k = 0; k < TOP_BAR_PLACE_COUNT; ++k) {
        SpriteSource cell = itemWinPlaceCell(k);
        int32_t left = (int32_t)cell.left, top = (int32_t)cell.top + PLACE_TOP_ROW;
        int32_t bottom = (int32_t)cell.top + (k == SHOP_MENU_PLACE ? SHOP_MENU_PLACE_HEIGHT : (int32_t)ITEMWIN_PLACE_HEIGHT);
        panel(c, left, top, left + (int32_t)ITEMWIN_PLACE_WIDTH, bottom, 12, 0xF05A4630, 0xF02E2016, GOLD, 2.5f);
        textCentered(c, left + (int32_t)ITEMWIN_PLACE_WIDTH / 2, (top + bottom) / 2, PLACES[k],
                     k == 0 || k == SHOP_MENU_PLACE ? 2 : 3, CREAM, GOLD, INK);
    }
}

// Gauge bars a row each: frame, then fills in several colours.
Canvas drawGauges(int32_t width, int32_t height, uint32_t first, uint32_t second) {
    Canvas c = makeCanvas(width, height, CLEAR);
    for (int32_t y = 0; y + 32 <= height && y < 352; y += 40) {
        uint32_t fill = (y / 40) % 2 ? second : first;
        panel(c, 4, y + 4, width - 4, y + 32, 8, 0xE0181C28, 0xE0080A10, GOLD_DARK, 2);
        panel(c, 8, y + 8, width - 8, y + 28, 6, mix(fill, WHITE, 0.35f), fill, withAlpha(fill, 0.0f), 0);
    }
    return c;
}

// The dungeon HUD's enemy panel, to the ENEHP cells of field/hud_cells.h: a
// frame with room for the icon at its left, the HP bar's back and its red
// fill, the level label and its digits.
Canvas drawEnemyPanel() {
    Canvas c = makeCanvas(512, 256, CLEAR);
    panel(c, (int32_t)ENEHP_FRAME.left + 2, (int32_t)ENEHP_FRAME.top + 2, (int32_t)ENEHP_FRAME.right - 2,
          (int32_t)ENEHP_FRAME.bottom - 2, 12, 0x00000000, 0x00000000, GOLD, 3);
    cellPanel(c, ENEHP_BAR_BACK, 6, 0xE0181C28, GOLD_DARK, 1.5f);
    panel(c, (int32_t)ENEHP_BAR_FILL.left, (int32_t)ENEHP_BAR_FILL.top, (int32_t)ENEHP_BAR_FILL.right,
          (int32_t)ENEHP_BAR_FILL.bottom, 6, 0xFFF06050, 0xFFB02020, CLEAR, 0);
    textCentered(c, (int32_t)(ENEHP_LEVEL_LABEL.left + ENEHP_LEVEL_LABEL.right) / 2,
                 (int32_t)(ENEHP_LEVEL_LABEL.top + ENEHP_LEVEL_LABEL.bottom) / 2, "LV", 1, CREAM, GOLD, INK);
    for (int32_t d = 0; d < 10; ++d) {
        char digit[2] = {(char)('0' + d), 0};
        textCentered(c, (int32_t)ENEHP_DIGIT_LEFT + 24 * d + 12, (int32_t)ENEHP_DIGIT_TOP + 12, digit, 2, CREAM, GOLD,
                     INK);
    }
    return c;
}

namespace {

// The figure's standing front frame, scaled whole (texel for texel, no new
// colours) into the icon's upper left: the panel draws the icon 4 above its
// frame's top and writes the level from 40 across and 36 down.
Canvas figureIcon(int32_t sheet) {
    constexpr int32_t ICON_LEFT = 2, ICON_TOP = 6, ICON_WIDTH = 38, ICON_HEIGHT = 52;
    Canvas c = makeCanvas(64, 64, CLEAR);
    Canvas figure = drawSheetFrame(sheet, 0);
    int32_t x0 = figure.width, y0 = figure.height, x1 = 0, y1 = 0;
    for (int32_t y = 0; y < figure.height; ++y)
        for (int32_t x = 0; x < figure.width; ++x)
            if (figure.pixels[(size_t)y * (size_t)figure.width + (size_t)x] != KEY) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
    if (x1 <= x0) return c;
    const float scale = std::min((float)ICON_WIDTH / (float)(x1 - x0), (float)ICON_HEIGHT / (float)(y1 - y0));
    const int32_t width = (int32_t)((float)(x1 - x0) * scale), height = (int32_t)((float)(y1 - y0) * scale);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = x0 + std::min((int32_t)(((float)x + 0.5f) / scale), x1 - x0 - 1);
            const int32_t sy = y0 + std::min((int32_t)(((float)y + 0.5f) / scale), y1 - y0 - 1);
            const uint32_t texel = figure.pixels[(size_t)sy * (size_t)figure.width + (size_t)sx];
            if (texel != KEY) set(c, ICON_LEFT + x, ICON_TOP + y, texel);
        }
    return c;
}

}  // namespace

// An enemy kind's small icon for the enemy panel, 64 x 64: the creature the
// kind is drawn as on the floor, from its own sheet; a kind shown as a
// model has a round face in a colour of its own (the hues step by the
// golden angle, so kinds near in number differ). It keeps to the upper
// left: the panel writes the level's "LV" over the icon's lower right.
Canvas drawEnemyIcon(int32_t kind) {
    if (kind >= 0 && kind < ENEMY_KIND_SHEET_COUNT && ENEMY_KIND_SHEETS[kind] >= 0)
        return figureIcon(ENEMY_KIND_SHEETS[kind]);
    Canvas c = makeCanvas(64, 64, CLEAR);
    float hue = std::fmod(137.5f * (float)kind, 360.0f) / 60.0f;
    auto channelAt = [&](float offset) {
        float h = std::fmod(hue + offset, 6.0f);
        float v = h < 1 ? h : h < 3 ? 1 : h < 4 ? 4 - h : 0;
        return (uint32_t)(70 + 170 * v);
    };
    uint32_t colour = 0xFF000000 | channelAt(2) << 16 | channelAt(0) << 8 | channelAt(4);
    const float cx = 22, cy = 24;
    disc(c, cx, cy, 19, INK, 0);
    disc(c, cx, cy, 17, colour, 0);
    for (float side : {-1.0f, 1.0f}) {
        disc(c, cx + 7 * side, cy - 4, 4.5f, WHITE, 0);
        disc(c, cx + 7 * side, cy - 3, 2.2f, INK, 0);
    }
    line(c, cx - 6, cy + 7, cx + 6, cy + 7, INK);
    return c;
}

// The minimap's tiles, to the MAP cells of field/hud_cells.h: a dark
// square with a room in the middle and a corridor out of every side the
// shape opens to, so neighbouring visited tiles join into a plan of the
// floor; the second block set a little warmer. The sides are the floor
// generator's own patterns (dungeon/block_shape_cells.h) of each shape in turn.
// A tile is drawn 16 pixels across, a texel in three: the room, 8 pixels
// wide, is wider than the corridors, and room and corridors are a mid tone
// inside a pale wall line a pixel thick, so the plan reads on the ground and
// the dots (white for the heroine, red, cyan, yellow) read on the floor,
// where pale floors hid the heroine's dot.
// Below, the dots' cells: white squares the drawer tints.
static_assert(MAP_TILE_COLUMNS == BLOCK_SHAPE_COUNT, "a tile column for each block shape");

Canvas drawMinimap() {
    Canvas c = makeCanvas(256, 512, KEY);
    const int32_t t = MAP_TILE_SIZE, third = MAP_TILE_SIZE / 3;
    const int32_t wall = 3;   // a pixel at a third
    const int32_t room = 4;   // the room reaches this far past the corridors' sides
    // The room, then the corridors out of it, a band wider on each side.
    auto plan = [&](int32_t x0, int32_t y0, const int32_t* open, int32_t band, uint32_t colour) {
        fillRect(c, x0 + third - room - band, y0 + third - room - band, x0 + 2 * third + room + band,
                 y0 + 2 * third + room + band, colour);
        if (open[LINK_UP]) fillRect(c, x0 + third - band, y0, x0 + 2 * third + band, y0 + third, colour);
        if (open[LINK_LEFT]) fillRect(c, x0, y0 + third - band, x0 + third, y0 + 2 * third + band, colour);
        if (open[LINK_RIGHT]) fillRect(c, x0 + 2 * third, y0 + third - band, x0 + t, y0 + 2 * third + band, colour);
        if (open[LINK_DOWN]) fillRect(c, x0 + third - band, y0 + 2 * third, x0 + 2 * third + band, y0 + t, colour);
    };
    for (int32_t set = 0; set < 2; ++set)
        for (int32_t turn = 0; turn < BLOCK_TURN_COUNT; ++turn)
            for (int32_t shape = 0; shape < MAP_TILE_COLUMNS; ++shape) {
                int32_t x0 = shape * t, y0 = (turn + MAP_SET_B_TILE_ROW * set) * t;
                const int32_t* open = BLOCK_SHAPE_PATTERNS[turn * BLOCK_SHAPE_COUNT + shape];
                fillRect(c, x0, y0, x0 + t, y0 + t, 0xFF0C1220);
                plan(x0, y0, open, wall, set ? 0xFFF0D8A8 : 0xFFE0E4F0);
                plan(x0, y0, open, 0, set ? 0xFF785E46 : 0xFF4C5C80);
            }
    for (int32_t dot = 0; dot < 4; ++dot) {
        int32_t x0 = (int32_t)MAP_DOT_PLAYER.left + 8 * dot, y0 = (int32_t)MAP_DOT_PLAYER.top;
        fillRect(c, x0, y0, x0 + 8, y0 + 8, WHITE);
    }
    return c;
}

Canvas drawExperienceRing() {
    Canvas c = makeCanvas(128, 128, CLEAR);
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x) {
            float d = std::hypot((float)x + 0.5f - 64, (float)y + 0.5f - 64);
            float edge = std::fmin(d - 44, 62 - d);
            if (edge > 0) blend(c, x, y, withAlpha(mix(GOLD, 0xFFFFF4C0, (d - 44) / 18), std::fmin(edge, 1.0f)));
        }
    return c;
}
