// tools/item_window_pictures.cpp: the item window picture, 1024 x 1024.
#include "tools/item_window_pictures.h"

#include <algorithm>
#include <cmath>

#include "field/hud_cells.h"
#include "shop/window_cells.h"
#include "tools/hud_pictures.h"

// The item window picture: the cells the save list, the HUD bar and the item
// screens read. A plain window (0, 0)-(384, 312); the slot plate (0, 320)-
// (640, 480); the summary plate (480, 0)-(768, 128) with its day dial (the
// hand turns about (532, 72) from up through left to down over the four day
// phases) and the hand itself (465, 129)-(495, 191); large digits (512 + 24 d,
// 144)-(536 + 24 d, 168), the comma (752, 144)-(776, 176) and the gold mark
// (776, 144)-(830, 174); the speech balloon (736, 680)-(1016, 768); the endless mark (288, 480)-(383, 575); the level
// digits (32 d, 848)-(32 d + 32, 888); the header plate (448, 816)-(688,
// 872); the arrows (448, 896)-(576, 944); the run-result banner (0, 896)-
// (240, 960); the save band (704, 896)-(984, 936);
// the experience gauge's back (640, 544)-(832, 584); the item list's page
// tabs (0, 600)-(240, 677) and their one-page form (0, 680)-(240, 757), the
// header badges (240, 600 + 64 b)-(431, 663 + 64 b), the row highlight (440,
// 720)-(720, 758), the item choice bar (0, 800)-(240, 838), the shop
// floor's placement marker (224, 480)-(288, 544) and the bonus glyphs (832 +
// 16 g, 24 k)-(848 + 16 g, 24 k + 24).
Canvas drawItemWindow() {
    Canvas c = makeCanvas(1024, 1024, CLEAR);
    // The list window, read (0, 0)-(400, 320): its right edge 16 texels
    // short of the cell's, so the merchants' and market's menu, drawn from
    // 256 across, ends on the screen as the item list does from 240.
    panel(c, 0, 0, 384, 312, 18, NAVY_TOP, NAVY_BOTTOM, GOLD, 3);
    // The list's title is written 204 in across its top edge (on the page
    // tabs, but bare on the bag list): a plain header band there, the
    // border running under it.
    fillRect(c, 24, 0, 360, 21, 0xFF202C52);
    fillRect(c, 24, 21, 360, 23, GOLD_DARK);

    // The side panel: an opaque backing, nothing drawn in it, for the
    // description and price lines run across its whole width. Its ink keeps
    // 14 rows clear at the top and at the bottom of the cell: the lists draw
    // it 332 down and the save list's third card 328 down, so it ends on
    // the screen; the save list's next card, waiting 468 down, stays below
    // it; the cards, 140 apart, meet by four rows; and a list's down arrow
    // at 312 shows above it.
    panel(c, 2, 334, 638, 466, 20, 0xFF344878, 0xFF161E3C, GOLD, 3);

    // The summary plate, the top bar's panel: a strip along the top for the
    // money and a block at the left for the dial and the day, its lower
    // right corner left clear (the market's fusion titles stand there,
    // under the bar).
    for (int32_t y = 2; y < 126; ++y)
        for (int32_t x = 482; x < 766; ++x) {
            const float px = (float)x + 0.5f, py = (float)y + 0.5f;
            float d = std::fmax(insideRounded(px, py, 482, 2, 766, 62, 16), insideRounded(px, py, 482, 2, 624, 126, 16));
            if (d <= 0) continue;
            uint32_t fill = mix(0xF05A4630, 0xF02E2016, (float)(y - 2) / 124.0f);
            uint32_t colour = d < 2.5f ? GOLD : mix(GOLD, fill, std::fmin(d - 2.5f, 1.0f));
            blend(c, x, y, withAlpha(colour, std::fmin(d, 1.0f)));
        }
    panel(c, 568, 18, 758, 58, 10, 0xE0181008, 0xE0181008, GOLD_DARK, 1.5f);
    static const uint32_t PHASES[4] = {0xFFF4E4A0, 0xFF78B8F0, 0xFFF09050, 0xFF303A80};
    for (int32_t y = 24; y < 122; ++y)
        for (int32_t x = 484; x < 536; ++x) {
            float dx = (float)x + 0.5f - 532, dy = (float)y + 0.5f - 72;
            float d = std::hypot(dx, dy);
            float theta = std::atan2(-dy, dx) * 180.0f / 3.14159265f;
            if (theta < 0) theta += 360;
            if (d > 46 || theta < 60 || theta > 300) continue;
            int32_t phase = std::min((int32_t)((theta - 60) / 60), 3);
            blend(c, x, y, withAlpha(d > 43 ? GOLD : PHASES[phase], std::fmin(46 - d, 1.0f)));
        }
    disc(c, 532, 72, 5, GOLD, 0);
    text(c, 548, 60, "DAY", 2, CREAM, GOLD, INK);

    Point hand[3] = {{480, 131}, {486.5f, 181}, {473.5f, 181}};
    polygon(c, hand, 3, INK);
    Point needle[3] = {{480, 134}, {484.5f, 180}, {475.5f, 180}};
    polygon(c, needle, 3, 0xFFD04030);
    disc(c, 480, 181, 6, GOLD, 0);

    // The large digits are drawn 16 texels apart (12.8 at 0.8): each keeps
    // to 12 texels in the middle of its 24-texel cell, so a number's digits
    // stand apart.
    for (int32_t d = 0; d < 10; ++d) {
        char digit[2] = {(char)('0' + d), 0};
        textStretched(c, 512 + 24 * d + 7, 145, digit, 2, 3, WHITE, CREAM, INK);
    }
    // The comma's cell is drawn 3.2 right of the next digit's, so its ink
    // keeps to the cell's right third, in the gap between the two digits.
    disc(c, 770, 163, 3.0f, CREAM, 0);
    line(c, 772, 165, 768, 172, CREAM);
    disc(c, 814, 159, 13, GOLD_DARK, 0);
    disc(c, 814, 159, 11, GOLD, 0);
    textCentered(c, 814, 159, "G", 2, 0xFF5A3A10, 0xFF5A3A10);

    disc(c, 335.5f, 527.5f, 46, GOLD, 0);
    disc(c, 335.5f, 527.5f, 42, 0xFF2C2A5C, 0);
    for (float side : {-1.0f, 1.0f})
        for (int32_t y = 500; y < 556; ++y)
            for (int32_t x = 300; x < 372; ++x) {
                float d = std::hypot((float)x + 0.5f - (335.5f + 14 * side), (float)y + 0.5f - 527.5f);
                float ring = 3.5f - std::fabs(d - 12);
                if (ring > 0) blend(c, x, y, withAlpha(0xFFF6E6A8, std::fmin(ring, 1.0f)));
            }

    for (int32_t d = 0; d < 10; ++d) {
        char digit[2] = {(char)('0' + d), 0};
        text(c, 32 * d + 6, 854, digit, 4, 0xFFFFF4C8, 0xFFD09A30, INK, 2);
    }
    // The run-result banner's band, in its cell's top rows only.
    panel(c, (int32_t)ITEMWIN_RESULT_BAND.left + 2, (int32_t)ITEMWIN_RESULT_BAND.top,
          (int32_t)ITEMWIN_RESULT_BAND.right - 2, (int32_t)(ITEMWIN_RESULT_BAND.top + ITEMWIN_RESULT_BAND_ROWS), 8,
          0xF02C3A66, 0xF0141B36, GOLD, 1.5f);
    // The header plate keeps to the cell's upper 56 rows: the slot chooser's
    // first row starts below them.
    panel(c, 448, 816, 688, 872, 14, 0xF04A3A20, 0xF02A1E10, GOLD, 3);
    // The arrows keep to their cells' top halves: the up arrow stays clear
    // of the first slot number below it, the down arrow of the side panel
    // the item lists draw over its cell's lower half.
    Point up[3] = {{480, 898}, {500, 924}, {460, 924}};
    Point down[3] = {{520, 900}, {568, 900}, {544, 924}};
    polygon(c, up, 3, GOLD);
    polygon(c, down, 3, GOLD);
    for (int32_t x = 704; x < 984; ++x) {
        float fade = std::fmin((float)(x - 704), (float)(983 - x)) / 40;
        gradientRect(c, x, 900, x + 1, 932, withAlpha(0xFFFFF0B0, std::fmin(fade, 1.0f)),
                     withAlpha(GOLD, std::fmin(fade, 1.0f)));
    }
    panel(c, 640, 544, 832, 584, 10, 0xE0222A40, 0xE0101420, GOLD_DARK, 2);

    drawHudPieces(c);

    // The list window's header plates, one page or several: a plain plate
    // the list's title is written on. The item-get band is cut from its body.
    for (const SpriteSource& plate : {ITEMWIN_PAGE_TABS, ITEMWIN_PAGE_TAB_SINGLE})
        panel(c, (int32_t)plate.left, (int32_t)plate.top, (int32_t)plate.right, (int32_t)plate.bottom, 12, 0xF04A3A20,
              0xF04A3A20, GOLD, 2);
    // The speech balloon, in its own cell.
    panel(c, (int32_t)ITEMWIN_BALLOON.left, (int32_t)ITEMWIN_BALLOON.top, (int32_t)ITEMWIN_BALLOON.right,
          (int32_t)ITEMWIN_BALLOON.bottom - 1, 18, 0xF02C3A66, 0xF0141B36, GOLD, 2.5f);
    // The stocking list's header badges are drawn 191 x 63 at (112, 48):
    // over the top bar's foot at their top left, and over the list's first
    // row's pointer (280 across, from 80 down) at their right. Each plate
    // keeps to the part of its cell between them, 8 to 160 across and 6 down
    // to the foot, and the rest of the cell is clear (the dungeon mark's
    // cell, (288, 608)-(368, 688), lies across the first two; the badges'
    // plates win there, as they did).
    static const char* const BADGES[3] = {"VENDER", "EMPTY", "STOCKED"};
    static const SpriteSource* const BADGE_CELLS[3] = {&ITEMWIN_BADGE_VENDER, &ITEMWIN_BADGE_EMPTY,
                                                       &ITEMWIN_BADGE_FILLED};
    constexpr int32_t BADGE_LEFT = 8, BADGE_RIGHT = 160, BADGE_TOP = 6;
    for (int32_t b = 0; b < 3; ++b) {
        const int32_t left = (int32_t)BADGE_CELLS[b]->left + BADGE_LEFT, right = (int32_t)BADGE_CELLS[b]->left + BADGE_RIGHT;
        const int32_t top = (int32_t)BADGE_CELLS[b]->top + BADGE_TOP, bottom = (int32_t)BADGE_CELLS[b]->bottom;
        fillRect(c, (int32_t)BADGE_CELLS[b]->left, (int32_t)BADGE_CELLS[b]->top, (int32_t)BADGE_CELLS[b]->right, bottom,
                 CLEAR);
        panel(c, left, top, right, bottom, 12, 0xF05A4630, 0xF05A4630, GOLD, 2);
        textCentered(c, (left + right) / 2, (top + bottom) / 2, BADGES[b], 3, CREAM, CREAM, INK);
    }
    fillRect(c, (int32_t)ITEMWIN_HIGHLIGHT.left, (int32_t)ITEMWIN_HIGHLIGHT.top, (int32_t)ITEMWIN_HIGHLIGHT.right,
             (int32_t)ITEMWIN_HIGHLIGHT.bottom, WHITE);
    // The item choice bar: a paper slip near white, the one ground that sets
    // off all the item rows' trend colours (from a light red and grey down
    // to pure blue) and the bar's dark "Confirm".
    panel(c, 0, 800, 240, 838, 10, 0xF0FFFDF8, 0xF0FBF8F0, GOLD, 2);
    // The shop floor's placement marker: a bright ring laid on the shelf
    // place before the heroine, its middle clear so the place shows through.
    {
        const SpriteSource& m = ITEMWIN_PLACEMENT_MARKER;
        const float cx = (m.left + m.right) / 2.0f, cy = (m.top + m.bottom) / 2.0f;
        for (int32_t y = (int32_t)m.top; y < (int32_t)m.bottom; ++y)
            for (int32_t x = (int32_t)m.left; x < (int32_t)m.right; ++x) {
                const float d = std::hypot((float)x + 0.5f - cx, (float)y + 0.5f - cy);
                const float edge = std::fmin(d - 20.0f, 29.0f - d);   // inside the ring 20 to 29 from the middle
                if (edge <= -1.0f) continue;
                const uint32_t colour = std::fabs(d - 24.5f) < 1.5f ? WHITE : 0xFFFFD860;
                blend(c, x, y, withAlpha(colour, std::fmin(edge + 1.0f, 1.0f)));
            }
    }
    // The collection's item frame: a border round a dark, half-clear inside.
    cellPanel(c, ITEMWIN_COLLECTION_FRAME, 8, 0x80101830, GOLD, 2);
    // Bonus number glyphs: 0..9, + and -, a row per bonus kind.
    static const uint32_t KINDS[4] = {0xFFFFE070, 0xFFFF9040, 0xFF70E0FF, WHITE};
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t g = 0; g < 12; ++g) {
            char glyph[2] = {g < 10 ? (char)('0' + g) : g == 10 ? '+' : '-', 0};
            textCentered(c, 832 + 16 * g + 8, 24 * k + 12, glyph, 2, KINDS[k], KINDS[k], INK);
        }
    return c;
}
