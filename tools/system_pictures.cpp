// tools/system_pictures.cpp: the system pictures, to the cells their drawers read.
#include "tools/system_pictures.h"

#include <cmath>

#include "story/event_cells.h"

// The fades and the dimmers read a white cell (1, 1)-(7, 7) and a black one
// (9, 1)-(15, 7); the rest is keyed out.
Canvas drawSystem() {
    Canvas c = makeCanvas(128, 128, KEY);
    fillRect(c, 0, 0, 8, 8, WHITE);
    fillRect(c, 8, 0, 16, 8, BLACK);
    return c;
}

// A label at (0, 0)-(23, 12), the digits 0..9 in 16 x 32 cells from x 33 in 18-texel steps.
Canvas drawFpsDigits() {
    Canvas c = makeCanvas(256, 32, CLEAR);
    text(c, 3, 2, "FPS", 1, WHITE, CREAM, 0xC0000000);
    for (int32_t d = 0; d < 10; ++d) {
        char digit[2] = {(char)('0' + d), 0};
        text(c, 33 + 18 * d, 5, digit, 3, WHITE, 0xFFC8D8F0, 0xC0000000);
    }
    return c;
}

// The spinner (0, 0)-(64, 64), the sign (64, 0)-(192, 64), the pointer (192, 0)-(232, 40).
Canvas drawNowLoading() {
    Canvas c = makeCanvas(256, 64, CLEAR);
    for (int32_t i = 0; i < 8; ++i) {
        float a = (float)i * 3.14159265f / 4;
        disc(c, 32 + 21 * std::cos(a), 32 + 21 * std::sin(a), 5.5f, withAlpha(GOLD, 0.25f + 0.75f * (float)i / 7), 0);
    }
    panel(c, 66, 14, 190, 50, 10, 0xC02C3A66, 0xC0141B36, withAlpha(GOLD, 0.9f), 2);
    textCentered(c, 128, 32, "LOADING...", 2, CREAM, GOLD, INK);
    // A pointer aimed to the right.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            float fx = (float)x + 0.5f, fy = (float)y + 0.5f;
            float halfHeight = 18 - 18 * (fx - 4) / 32;
            float d = std::fmin(halfHeight - std::fabs(fy - 20), std::fmin(fx - 4, 36 - fx));
            if (d <= 0) continue;
            blend(c, 192 + x, y, withAlpha(d < 2.5f ? INK : mix(CREAM, GOLD, fy / 40), std::fmin(d, 1.0f)));
        }
    return c;
}

Canvas drawSaveWindow() {
    Canvas c = makeCanvas(512, 128, CLEAR);
    panel(c, 4, 4, 508, 124, 16, NAVY_TOP, NAVY_BOTTOM, GOLD, 3);
    gradientRect(c, 24, 12, 488, 14, 0x60FFFFFF, 0x20FFFFFF);
    return c;
}

Canvas drawWindowFrame() {
    Canvas c = makeCanvas(64, 64, CLEAR);
    panel(c, 0, 0, 64, 64, 12, NAVY_TOP, NAVY_BOTTOM, GOLD, 2);
    return c;
}

// Popup backgrounds; the plates (288, 352)-(488, 384) and, below, the skip hint.
Canvas drawDataWindow() {
    Canvas c = makeCanvas(512, 512, CLEAR);
    panel(c, 0, 0, 512, 344, 18, NAVY_TOP, NAVY_BOTTOM, GOLD, 3);
    // The button hint the lists and the shop floor show at the bottom right.
    panel(c, 290, 353, 486, 383, 8, 0xD0222A40, 0xD0101420, GOLD_DARK, 1.5f);
    textCentered(c, 388, 368, "Z:OK  X:BACK", 2, CREAM, GOLD, INK);
    // The skip hint, solid: a balloon's tail that a scene stands lower than
    // usual ends under it rather than showing through its letters.
    const SpriteSource& skip = EVENT_SKIP_HINT;
    panel(c, (int32_t)skip.left + 2, (int32_t)skip.top + 1, (int32_t)skip.right - 2, (int32_t)skip.bottom - 1, 8,
          0xFF222A40, 0xFF101420, GOLD_DARK, 1.5f);
    textCentered(c, (int32_t)(skip.left + skip.right) / 2, (int32_t)(skip.top + skip.bottom) / 2, "SKIP: ESC", 2,
                 CREAM, GOLD, INK);
    return c;
}

// A board: the wide window of the save list, options and records, with a
// title band and plates down its right side.
Canvas drawBoard(int32_t width, int32_t height, int32_t boardW, int32_t boardH) {
    Canvas c = makeCanvas(width, height, CLEAR);
    panel(c, 0, 0, boardW, boardH, 20, NAVY_TOP, NAVY_BOTTOM, GOLD, 3);
    gradientRect(c, 16, 44, boardW - 16, 46, withAlpha(GOLD, 0.8f), withAlpha(GOLD, 0.8f));
    for (int32_t y = 8; boardW + 16 <= width && y + 40 <= height; y += 48)
        panel(c, boardW + 8, y, width - 8, y + 40, 10, 0xE04A3A20, 0xE02A1E10, GOLD, 2);
    return c;
}
