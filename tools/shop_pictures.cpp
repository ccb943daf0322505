// tools/shop_pictures.cpp: the shop-mode sheet, the atmosphere chart and the report's pictures.
#include "tools/shop_pictures.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "field/mood_cells.h"
#include "shop/window_cells.h"
#include "tools/market_pictures.h"

// The shop-mode sheet, to the layout of shop/window_cells.h: the item window
// (0, 0)-(176, 176), the price panel (176, 0)-(608, 176), the speech panel
// (0, 176)-(448, 352), the title window (608, 0)-(767, 95), the choice plate
// (768, 0)-(960, 48), the order plate (768, 48)-(1008, 88), the comparison
// panel (768, 96)-(1008, 210), price digits (32 d, 352)-(32 d + 32, 392), the
// digit cursor (320, 352)-(352, 400), five "more" arrow frames from (448,
// 176) 64 apart, the bonus labels (448, 240 + 24 k)-(576, 264 + 24 k) and
// the market's cells (tools/market_pictures.h).
Canvas drawShopMode() {
    Canvas c = makeCanvas(1024, 512, CLEAR);
    // The haggling item window pops around (304, 120) and the request
    // window around (216, 88), both over the money panel's right end: their
    // panels leave the cells' top left (the item window) and top rows (the
    // request window) clear, so the money and its gold mark still show.
    panel(c, 16, 8, 176, 176, 16, NAVY_TOP, NAVY_TOP, GOLD, 3);
    panel(c, 176, 0, 608, 176, 18, NAVY_TOP, NAVY_TOP, GOLD, 3);
    panel(c, 0, 176, 448, 352, 20, NAVY_TOP, NAVY_TOP, GOLD, 3);
    panel(c, 608, 10, 767, 95, 14, NAVY_TOP, NAVY_TOP, GOLD, 3);
    panel(c, 768, 0, 960, 48, 12, CREAM, CREAM, GOLD_DARK, 2);
    panel(c, 768, 48, 1008, 88, 10, 0xF04A3A20, 0xF04A3A20, GOLD, 2);
    panel(c, 768, 96, 1008, 210, 14, NAVY_TOP, NAVY_TOP, GOLD, 3);
    for (int32_t d = 0; d < 10; ++d) {
        char digit[2] = {(char)('0' + d), 0};
        textCentered(c, 32 * d + 16, 372, digit, 4, CREAM, CREAM, INK, 2);
    }
    // The digit cursor is drawn over the digit it edits, 2 higher and 8
    // taller: its arrows keep to the rows above and below the digit's ink.
    Point up[3] = {{336, 352.5f}, {343, 358}, {329, 358}};
    Point down[3] = {{330, 394}, {342, 394}, {336, 399.5f}};
    polygon(c, up, 3, GOLD);
    polygon(c, down, 3, GOLD);
    for (int32_t f = 0; f < 5; ++f) {
        float x = 448.0f + 64.0f * (float)f, y = 176.0f + 4.0f * (float)(f < 3 ? f : 5 - f);
        Point arrow[3] = {{x + 16, y + 24}, {x + 48, y + 24}, {x + 32, y + 44}};
        polygon(c, arrow, 3, GOLD);
    }
    static const char* const BONUS[4] = {"PERFECT", "COMBO", "NEAR", "TOTAL"};
    for (int32_t k = 0; k < 4; ++k) {
        panel(c, 448, 240 + 24 * k, 576, 263 + 24 * k, 8, 0xF04A3A20, 0xF04A3A20, GOLD_DARK, 1.5f);
        textCentered(c, 512, 252 + 24 * k, BONUS[k], 2, CREAM, CREAM);
    }
    drawMarketCells(c);
    return c;
}

// The shop's atmosphere chart: a board with a cross through the point the
// marker marks for a plain shop, a grid of two-point steps out to the
// atmosphere's limit of 13, and at each arm's end the kind of shop that
// lies that way (the marker goes left with decoration, up with the items).
Canvas drawMoodChart() {
    Canvas c = makeCanvas(512, 512, CLEAR);
    const int32_t cx = (int32_t)MOOD_CENTRE_X, cy = (int32_t)MOOD_CENTRE_Y, step = (int32_t)MOOD_STEP;
    const int32_t reach = 13 * step;
    panel(c, cx - reach - 72, cy - reach - 56, cx + reach + 72, cy + reach + 52, 20, NAVY_TOP, NAVY_BOTTOM, GOLD, 3);
    for (int32_t k = -12; k <= 12; k += 2) {
        uint32_t ink = k == 0 ? GOLD : 0x60FFFFFF;
        int32_t w = k == 0 ? 2 : 1;
        fillRect(c, cx + k * step - w / 2, cy - reach, cx + k * step - w / 2 + w, cy + reach + 1, ink);
        fillRect(c, cx - reach, cy + k * step - w / 2, cx + reach + 1, cy + k * step - w / 2 + w, ink);
    }
    textCentered(c, cx, cy - reach - 30, "ATMOSPHERE", 2, WHITE, CREAM, 0xC0000000, 2);
    textCentered(c, cx, cy - reach - 10, "HOLY", 2, GOLD, GOLD_DARK, 0xC0000000, 1);
    textCentered(c, cx, cy + reach + 14, "SINISTER", 2, 0xFFC080FF, 0xFF8040C0, 0xC0000000, 1);
    textCentered(c, cx - reach - 36, cy, "FANCY", 2, 0xFFFFB0C0, 0xFFD06080, 0xC0000000, 1);
    textCentered(c, cx + reach + 36, cy, "PLAIN", 2, 0xFFD0E0B0, 0xFF80A060, 0xC0000000, 1);
    return c;
}

// The day report's stamps, 128 x 128 one under the other: the ranks 0..4
// (best first), then "PAID" and "SHORT" (shop/window_cells.h).
Canvas drawSeals() {
    Canvas c = makeCanvas(128, 1024, CLEAR);
    static const char* const LABELS[8] = {"S", "A", "B", "C", "D", "PAID", "SHORT", ""};
    for (int32_t i = 0; i < 8; ++i) {
        int32_t cy = 64 + 128 * i;
        uint32_t ink = i == 6 ? 0xFF2848C0 : 0xFFC02828;
        for (int32_t y = cy - 60; y < cy + 60; ++y)
            for (int32_t x = 4; x < 124; ++x) {
                float d = std::hypot((float)x + 0.5f - 64, (float)(y - cy) + 0.5f);
                if (d >= 48 && d < 56) set(c, x, y, ink);
            }
        // A rank's letter stands in the ring's upper half: the report sets
        // the stamp over the "Found" heading's plate, whose word runs across
        // the ring's middle and stays readable between its sides.
        bool rank = i < STAMP_PAID;   // the ranks come before the paid stamp
        int32_t scale = rank ? 5 : strlen(LABELS[i]) > 1 ? 3 : 7;
        textCentered(c, 64, rank ? cy - 24 : cy, LABELS[i], scale, ink, ink);
    }
    return c;
}

// The day report's sheet, to the layout of shop/window_cells.h: the log
// panel and its title plate, the scroll arrows, the payment board, the week
// banners and the board digits 0..9 , - S # P.
Canvas drawReportSheet() {
    Canvas c = makeCanvas(1024, 1024, CLEAR);
    panel(c, 0, 0, 224, 224, 16, NAVY_TOP, NAVY_BOTTOM, GOLD, 3);
    panel(c, 224, 0, 412, 64, 14, 0xF04A3A20, 0xF02A1E10, GOLD, 2.5f);
    Point up[3] = {{480, 6}, {506, 42}, {454, 42}};
    Point down[3] = {{454, 54}, {506, 54}, {480, 90}};
    polygon(c, up, 3, GOLD);
    polygon(c, down, 3, GOLD);
    panel(c, 0, 256, 512, 640, 24, 0xF05A4630, 0xF02E2016, GOLD, 4);
    text(c, 32, 256 + 128, "DUE", 3, CREAM, GOLD, INK);
    text(c, 32, 256 + 224, "PAID", 3, CREAM, GOLD, INK);
    gradientRect(c, 24, 256 + 184, 488, 256 + 186, withAlpha(GOLD, 0.8f), withAlpha(GOLD, 0.8f));
    for (int32_t week = 0; week < 6; ++week) {
        int32_t top = 256 + 40 * week;
        panel(c, 512, top, 832, top + 38, 10, 0xF0344878, 0xF0161E3C, GOLD_DARK, 2);
        char label[24];
        snprintf(label, sizeof label, "WEEK %d", week + 1);
        textCentered(c, 672, top + 19, label, 3, CREAM, GOLD, INK);
    }
    static const char GLYPHS_ROW[] = "0123456789,-S#P";
    for (int32_t g = 0; GLYPHS_ROW[g]; ++g) {
        char glyph[2] = {GLYPHS_ROW[g], 0};
        textCentered(c, 40 * g + 20, 704 + 20, glyph, 4, 0xFFFFF4C8, 0xFFD09A30, INK, 2);
    }
    return c;
}
