// tools/title_pictures.cpp: the title screen's pictures, to the cells the title reads.
#include "tools/title_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The pictograms of the title's illustrations, centred on (cx, cy).
void drawPictogram(Canvas& c, int32_t n, float cx, float cy, uint32_t ink, uint32_t card) {
    switch (n) {
    case 0:     // New Game: a star
    case 4: {   // New Game+: a star with a plus
        float outer = n == 0 ? 40.0f : 32.0f, ox = n == 0 ? cx : cx - 16;
        Point star[10];
        for (int32_t i = 0; i < 10; ++i) {
            float a = -3.14159265f / 2 + (float)i * 3.14159265f / 5, r = i % 2 ? outer * 0.42f : outer;
            star[i] = Point{ox + r * std::cos(a), cy + r * std::sin(a)};
        }
        polygon(c, star, 10, ink);
        if (n == 4) textCentered(c, (int32_t)cx + 34, (int32_t)cy, "+", 7, ink, ink);
        break;
    }
    case 1: {   // Load: an open book
        Point left[4] = {{cx - 44, cy - 26}, {cx - 2, cy - 20}, {cx - 2, cy + 30}, {cx - 44, cy + 24}};
        Point right[4] = {{cx + 2, cy - 20}, {cx + 44, cy - 26}, {cx + 44, cy + 24}, {cx + 2, cy + 30}};
        polygon(c, left, 4, ink);
        polygon(c, right, 4, ink);
        for (int32_t k = 0; k < 3; ++k) {
            float y = cy - 8 + 12 * (float)k;
            line(c, cx - 36, y, cx - 10, y + 3, card);
            line(c, cx + 10, y + 3, cx + 36, y, card);
        }
        break;
    }
    case 2:   // Options: a gear
        for (int32_t k = 0; k < 8; ++k) turnedRect(c, cx, cy, 7, 38, (float)k * 3.14159265f / 8, ink);
        disc(c, cx, cy, 30, ink, 0);
        disc(c, cx, cy, 11, card, 0);
        break;
    case 3:   // Quit: an open door
        fillRect(c, (int32_t)cx - 26, (int32_t)cy - 40, (int32_t)cx + 26, (int32_t)cy + 40, ink);
        {
            Point leaf[4] = {{cx - 22, cy - 36}, {cx + 6, cy - 30}, {cx + 6, cy + 42}, {cx - 22, cy + 36}};
            polygon(c, leaf, 4, card);
        }
        disc(c, cx, cy + 4, 3.5f, ink, 0);
        break;
    case 5: {   // Records: a cup
        Point cup[6] = {{cx - 32, cy - 38}, {cx + 32, cy - 38}, {cx + 26, cy - 6},
                        {cx + 6, cy + 10},  {cx - 6, cy + 10},  {cx - 26, cy - 6}};
        polygon(c, cup, 6, ink);
        fillRect(c, (int32_t)cx - 5, (int32_t)cy + 8, (int32_t)cx + 5, (int32_t)cy + 28, ink);
        fillRect(c, (int32_t)cx - 24, (int32_t)cy + 28, (int32_t)cx + 24, (int32_t)cy + 38, ink);
        disc(c, cx - 34, cy - 22, 10, ink, 0);
        disc(c, cx + 34, cy - 22, 10, ink, 0);
        disc(c, cx - 34, cy - 22, 5, card, 0);
        disc(c, cx + 34, cy - 22, 5, card, 0);
        break;
    }
    case 6:   // Collection: a chest
        fillRect(c, (int32_t)cx - 44, (int32_t)cy - 8, (int32_t)cx + 44, (int32_t)cy + 34, ink);
        for (int32_t y = (int32_t)cy - 34; y < (int32_t)cy - 4; ++y)
            for (int32_t x = (int32_t)cx - 44; x < (int32_t)cx + 44; ++x) {
                float t = ((float)x + 0.5f - cx) / 44;
                if ((float)y + 0.5f > cy - 4 - 30 * std::sqrt(std::fmax(1 - t * t, 0.0f))) set(c, x, y, ink);
            }
        fillRect(c, (int32_t)cx - 44, (int32_t)cy - 8, (int32_t)cx + 44, (int32_t)cy - 4, card);
        fillRect(c, (int32_t)cx - 7, (int32_t)cy - 12, (int32_t)cx + 7, (int32_t)cy + 6, card);
        break;
    default: {   // Survival: a sword
        float a = -3.14159265f / 4;
        turnedRect(c, cx + 8, cy - 8, 6, 40, a, ink);
        turnedRect(c, cx - 20, cy + 20, 20, 4, a, ink);
        turnedRect(c, cx - 28, cy + 28, 4, 12, a, ink);
        disc(c, cx - 36, cy + 36, 6, ink, 0);
        break;
    }
    }
}

}  // namespace

// The title's background: a dusk sky over hills; the view climbs from the
// hills (y 360..840) to the stars at the top while the title waits.
Canvas drawTitleBackground() {
    Canvas c = makeCanvas(1024, 1024, BLACK);
    const uint32_t STOPS[4] = {0xFF080C28, 0xFF24205A, 0xFF6A3A78, 0xFFE89058};
    const float AT[4] = {0, 420, 690, 860};
    for (int32_t y = 0; y < 1024; ++y) {
        int32_t s = 0;
        while (s < 2 && (float)y > AT[s + 1]) ++s;
        float t = std::fmin(((float)y - AT[s]) / (AT[s + 1] - AT[s]), 1.0f);
        // Quantised steps keep the sky within the palette.
        uint32_t sky = mix(STOPS[s], STOPS[s + 1], std::round(t * 56) / 56);
        for (int32_t x = 0; x < 1024; ++x) set(c, x, y, sky);
    }
    Scatter scatter = {7};
    for (int32_t i = 0; i < 420; ++i) {
        int32_t x = (int32_t)(scatter.next() * 1023), y = (int32_t)(scatter.next() * scatter.next() * 700);
        set(c, x, y, scatter.next() < 0.3f ? WHITE : 0xFFB8C0E0);
    }
    for (int32_t y = 0; y < 1024; ++y)
        for (int32_t x = 0; x < 1024; ++x) {
            float d = std::hypot((float)x - 470, (float)y - 520);
            if (d < 34) set(c, x, y, std::hypot((float)x - 484, (float)y - 512) < 30 ? 0xFF2C2860 : 0xFFF4EED8);
        }
    for (int32_t x = 0; x < 1024; ++x) {
        float fx = (float)x;
        int32_t far = (int32_t)(780 + 26 * std::sin(fx / 97) + 14 * std::sin(fx / 31 + 1));
        int32_t near = (int32_t)(860 + 30 * std::sin(fx / 140 + 2) + 10 * std::sin(fx / 23));
        for (int32_t y = far; y < 1024; ++y) set(c, x, y, y < near ? 0xFF3A2A5C : 0xFF17122A);
    }
    return c;
}

Canvas drawTitleLogo() {
    Canvas c = makeCanvas(512, 256, CLEAR);
    gradientRect(c, 40, 150, 472, 152, withAlpha(GOLD, 0.9f), withAlpha(GOLD, 0.9f));
    textCentered(c, 256, 96, "TOLLIVAND", 7, 0xFFFFF4C8, 0xFFD09A30, 0xFF201428, 3);
    textCentered(c, 256, 176, "SHOP AND DUNGEON", 2, CREAM, CREAM, 0xC0201428);
    return c;
}

// The title's menu sheet: entry labels (224, 32 code)-(384, 32 code + 32),
// the highlight (0, 0)-(224, 112), the underline (0, 144)-(192, 160), the
// illustrations (224 x 128 at x 224 (n / 4), y 336 + 128 (n mod 4)) and the
// footer strip (0, 992)-(416, 1024).
Canvas drawTitleMenuSheet() {
    Canvas c = makeCanvas(512, 1024, CLEAR);
    static const char* const LABELS[9] = {"NEW GAME", "LOAD",       "OPTIONS", "QUIT",   "NEW GAME+",
                                          "NEW GAME", "SURVIVAL", "COLLECTION", "RECORDS"};
    for (int32_t code = 0; code < 9; ++code) {
        // All labels stand 21 texels high; the long ones are narrower.
        int32_t scaleX = textWidth(LABELS[code], 3) <= 150 ? 3 : 2;
        int32_t width = textWidth(LABELS[code], scaleX);
        textStretched(c, 304 - width / 2, 32 * code + 6, LABELS[code], scaleX, 3, WHITE, CREAM, 0xFF202040, 2);
    }
    for (int32_t y = 0; y < 112; ++y)
        for (int32_t x = 0; x < 224; ++x) {
            float dx = ((float)x + 0.5f - 112) / 112, dy = ((float)y + 0.5f - 56) / 56;
            float t = 1 - (dx * dx + dy * dy);
            if (t > 0) blend(c, x, y, withAlpha(0xFFFFE8A8, 0.55f * t * t));
        }
    for (int32_t x = 0; x < 192; ++x) {
        float fade = std::fmin((float)x, (float)(191 - x)) / 40;
        gradientRect(c, x, 150, x + 1, 154, withAlpha(GOLD, std::fmin(fade, 1.0f)),
                     withAlpha(GOLD_DARK, std::fmin(fade, 1.0f)));
    }
    static const uint32_t HUES[8] = {0xFF4A7AD0, 0xFF48A070, 0xFF8A6AC0, 0xFF8A8A9A,
                                     0xFFD0A040, 0xFFC05A5A, 0xFF40A8B0, 0xFFB04A80};
    // The illustrations keep to their cells' upper 92 rows: the cell's foot
    // reaches below the lowest entry, over the key hints along the bottom.
    for (int32_t n = 0; n < 8; ++n) {
        int32_t x = 224 * (n / 4), y = 336 + 128 * (n % 4);
        uint32_t card = mix(HUES[n], BLACK, 0.45f);
        panel(c, x + 8, y + 4, x + 216, y + 92, 16, withAlpha(mix(HUES[n], WHITE, 0.25f), 0.9f), withAlpha(card, 0.9f),
              GOLD, 2.5f);
        disc(c, (float)x + 112, (float)y + 48, 40, withAlpha(WHITE, 0.35f), 1.5f);
        drawPictogram(c, n, (float)x + 112, (float)y + 48, CREAM, mix(HUES[n], BLACK, 0.2f));
    }
    gradientRect(c, 0, 992, 416, 1024, 0x00000000, 0xA0000000);
    // Along the strip's lower edge: the last entry's label stands just above.
    textCentered(c, 208, 1015, "ARROWS MOVE   Z CHOOSE   X BACK", 2, CREAM, CREAM, 0xC0000000);
    return c;
}

// The frame over the whole screen (0, 0)-(640, 480): a border, corner
// ornaments and a soft darkening toward the edges.
Canvas drawTitleFrame() {
    Canvas c = makeCanvas(1024, 512, CLEAR);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            float edge = (float)std::min(std::min(x, 639 - x), std::min(y, 479 - y));
            if (edge < 60) blend(c, x, y, withAlpha(BLACK, 0.45f * (1 - edge / 60)));
        }
    for (int32_t i = 0; i < 3; ++i) {
        int32_t inset = 8 + i;
        uint32_t colour = i == 1 ? GOLD : GOLD_DARK;
        fillRect(c, inset, inset, 640 - inset, inset + 1, colour);
        fillRect(c, inset, 479 - inset, 640 - inset, 480 - inset, colour);
        fillRect(c, inset, inset, inset + 1, 480 - inset, colour);
        fillRect(c, 639 - inset, inset, 640 - inset, 480 - inset, colour);
    }
    const int32_t CORNERS[4][2] = {{20, 20}, {619, 20}, {20, 459}, {619, 459}};
    for (const auto& corner : CORNERS)
        for (int32_t y = -12; y <= 12; ++y)
            for (int32_t x = -12; x <= 12; ++x) {
                float d = 12 - (float)(std::abs(x) + std::abs(y));
                if (d > 0) blend(c, corner[0] + x, corner[1] + y, withAlpha(d < 3 ? GOLD_DARK : GOLD, std::fmin(d, 1.0f)));
            }
    return c;
}
