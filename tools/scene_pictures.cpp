// tools/scene_pictures.cpp: backdrops, figures, plates and text pages.
#include "tools/scene_pictures.h"

#include <algorithm>

// A name plate centred on (cx, cy).
void namePlate(Canvas& c, int32_t cx, int32_t cy, const char* name, int32_t scale) {
    int32_t halfW = textWidth(name, scale) / 2 + 4 * scale, halfH = 7 * scale / 2 + 3 * scale;
    fillRect(c, cx - halfW, cy - halfH, cx + halfW, cy + halfH, GOLD_DARK);
    fillRect(c, cx - halfW + scale, cy - halfH + scale, cx + halfW - scale, cy + halfH - scale, INK);
    textCentered(c, cx, cy, name, scale, CREAM, CREAM);
}

// An opaque place: three bands of sky, the ground, three houses, a band
// along the top and the bottom and the place's name in the sky. sky is the
// upper band's colour; the lower bands lean toward glow. Only a few colour
// changes a row: most of these are BMP pictures, stored bottom row first.
// An empty name draws no plate.
Canvas drawBackdrop(int32_t width, int32_t height, uint32_t sky, uint32_t glow, uint32_t ground, const char* name) {
    Canvas c = makeCanvas(width, height, sky);
    int32_t horizon = height * 5 / 8;
    fillRect(c, 0, horizon / 2, width, horizon, mix(sky, glow, 0.5f));
    fillRect(c, 0, horizon * 3 / 4, width, horizon, glow);
    fillRect(c, 0, horizon, width, height, ground);
    uint32_t wall = mix(ground, BLACK, 0.35f), roof = mix(glow, BLACK, 0.5f);
    for (int32_t i = 0; i < 3; ++i) {
        int32_t x0 = width * (1 + 5 * i) / 16, x1 = x0 + width * 3 / 16;
        int32_t top = horizon - height * (3 + i % 2) / 16;
        fillRect(c, x0 - width / 64, top - height / 32, x1 + width / 64, top, roof);
        fillRect(c, x0, top, x1, horizon + height / 16, wall);
    }
    fillRect(c, 0, 0, width, 6, GOLD_DARK);
    fillRect(c, 0, height - 6, width, height, GOLD_DARK);
    // A backdrop wider than the screen shows its left 640 x 480 texels: its
    // plate sits at their top, right of the HUD's top bar (which reaches x
    // 230) and above the heads of the speakers' portraits and the guild's
    // adventurer, which start about y 100.
    if (width > 640 && height < 1024) {
        int32_t scale = 2;
        if (name[0]) namePlate(c, textWidth(name, scale) / 2 + 4 * scale + 248, 40, name, scale);
    } else if (name[0]) {
        namePlate(c, width / 2, height / 8, name, height >= 1024 ? 6 : 4);
    }
    return c;
}

// A figure on a clear ground: a flat body and head in its colour; drop
// lowers the figure by that many 32nds of the picture.
Canvas drawFigure(int32_t size, uint32_t hue, int32_t drop) {
    Canvas c = makeCanvas(size, size, CLEAR);
    int32_t u = size / 32;
    int32_t d = drop * u;
    fillRect(c, 9 * u, 14 * u + d, 23 * u, 28 * u + d, mix(hue, BLACK, 0.5f));
    fillRect(c, 10 * u, 15 * u + d, 22 * u, 28 * u + d, hue);
    flatDisc(c, 16.0f * (float)u, 9.5f * (float)u + (float)d, 5.0f * (float)u, 0xFFF2D6B8);
    fillRect(c, 12 * u, 4 * u + d, 20 * u, 6 * u + d, mix(hue, BLACK, 0.4f));
    // No plate on the figure: the speech window's name plate names whoever
    // speaks, and a plate over the head stood over the place's name or ran
    // off the screen with a figure at its edge.
    return c;
}

// A window of plates: a flat board over the top left of the picture with its
// title in a band and a column of plates.
Canvas drawPlates(int32_t width, int32_t height, int32_t boardW, int32_t boardH, const char* title, int32_t plates) {
    Canvas c = makeCanvas(width, height, CLEAR);
    panel(c, 0, 0, boardW, boardH, 20, NAVY_TOP, NAVY_TOP, GOLD, 3);
    namePlate(c, boardW / 2, 28, title, 2);
    int32_t plateH = plates > 0 ? std::min((boardH - 64) / plates, 48) : 0;
    for (int32_t i = 0; i < plates; ++i)
        panel(c, 24, 56 + i * plateH, boardW - 24, 56 + (i + 1) * plateH - 8, 8, 0xF04A3A20, 0xF04A3A20, GOLD_DARK, 2);
    return c;
}

// Lines of story text on a clear ground, for the opening's message pages
// and the staff roll.
Canvas drawTextPage(int32_t width, int32_t height, const char* const* lines, int32_t count, int32_t scale) {
    Canvas c = makeCanvas(width, height, CLEAR);
    int32_t lineH = 12 * scale;
    int32_t top = height / 2 - count * lineH / 2;
    for (int32_t i = 0; i < count; ++i)
        textCentered(c, width / 2, top + i * lineH + lineH / 2, lines[i], scale, WHITE, WHITE, 0xC0000000, scale);
    return c;
}
