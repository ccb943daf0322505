// tools/adventurer_panel_pictures.cpp: the adventurer panel's back and
// frame, bars, gauge cells, portraits, skill and emotion icons and digits.
#include "tools/adventurer_panel_pictures.h"

#include <cmath>

#include "field/hud_cells.h"
#include "shop/window_cells.h"
#include "tools/hud_pictures.h"

namespace {

// A head and shoulders on a tinted plate.
Canvas drawPortrait(uint32_t hue) {
    Canvas c = makeCanvas(80, 80, CLEAR);
    panel(c, 2, 2, 78, 78, 10, mix(hue, WHITE, 0.3f), mix(hue, BLACK, 0.4f), GOLD, 2);
    Canvas figure = makeCanvas(80, 80, CLEAR);
    disc(figure, 40, 86, 30, mix(hue, BLACK, 0.2f), 0);
    disc(figure, 40, 34, 16, 0xFFF2D6B8, 0);
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 80; ++x)
            if (insideRounded((float)x + 0.5f, (float)y + 0.5f, 4, 4, 76, 76, 8) > 0) blend(c, x, y, figure.pixels[(size_t)y * 80 + x]);
    return c;
}

void blit(Canvas& to, int32_t x0, int32_t y0, const Canvas& from) {
    for (int32_t y = 0; y < from.height; ++y)
        for (int32_t x = 0; x < from.width; ++x) blend(to, x0 + x, y0 + y, from.pixels[(size_t)y * from.width + x]);
}

// The emotion icons over a character's head, 48 x 48 each from
// HPMP_EMOTION_LEFT, four a row: a speech bubble with a mark, so the
// prompt's kind reads at a glance (0 "!" at the counter, 1 "..." to talk,
// 7 an arrow out of the door; the others a "?" and a few moods).
void drawEmotionIcons(Canvas& c) {
    const int32_t left = (int32_t)HPMP_EMOTION_LEFT;
    fillRect(c, left, 0, left + 192, 96, CLEAR);
    static const char* const MARKS[8] = {"!", "...", "?", "!!", "*", "~", "+", ""};
    for (int32_t cell = 0; cell < 8; ++cell) {
        int32_t x0 = left + (cell % 4) * 48, y0 = (cell / 4) * 48;
        panel(c, x0 + 3, y0 + 3, x0 + 45, y0 + 35, 10, WHITE, 0xFFE8E4D8, INK, 2);
        Point tail[3] = {{(float)x0 + 30, (float)y0 + 33}, {(float)x0 + 40, (float)y0 + 33}, {(float)x0 + 41, (float)y0 + 45}};
        polygon(c, tail, 3, INK);
        if (cell == 7) {
            // A door with an arrow leaving it.
            fillRect(c, x0 + 10, y0 + 8, x0 + 22, y0 + 31, 0xFF8A5A2C);
            disc(c, x0 + 19, y0 + 20, 1.5f, GOLD, 0);
            Point arrow[3] = {{(float)x0 + 36, (float)y0 + 19}, {(float)x0 + 28, (float)y0 + 12}, {(float)x0 + 28, (float)y0 + 26}};
            fillRect(c, x0 + 22, y0 + 17, x0 + 29, y0 + 22, 0xFF2A8A3C);
            polygon(c, arrow, 3, 0xFF2A8A3C);
        } else {
            textCentered(c, x0 + 24, y0 + 19, MARKS[cell], 2, 0xFFD03030, 0xFF902020);
        }
    }
}

// A cell's rectangle, rounded to texels.
struct CellBox {
    int32_t left, top, right, bottom;
};
CellBox box(const SpriteSource& cell, int32_t dy = 0) {
    return {(int32_t)cell.left, (int32_t)cell.top + dy, (int32_t)cell.right, (int32_t)cell.bottom + dy};
}

// Glyphs centred in a cell, outlined, small enough to leave its edges
// clear: the drawer takes the whole cell, and ink at an edge would show a
// neighbour's sliver once filtered.
void cellText(Canvas& c, const SpriteSource& cell, const char* s, int32_t scale, uint32_t top, uint32_t bottom) {
    textCentered(c, (int32_t)((cell.left + cell.right) / 2), (int32_t)((cell.top + cell.bottom) / 2), s, scale, top,
                 bottom, INK);
}

// Tall glyphs for a 24-texel row: three texels a pattern dot (two across
// for digits), a shadow below right instead of an outline, one texel clear
// above and below. Digits are drawn 12 texels apart (9.6 at 0.8), so each
// keeps to 11 texels.
void cellGlyphs(Canvas& c, float centre, float top, const char* s, int32_t dotWidth = 3) {
    int32_t x = (int32_t)centre - textWidth(s, dotWidth) / 2, y = (int32_t)top + 1;
    textStretched(c, x + 1, y + 1, s, dotWidth, 3, INK, INK);
    textStretched(c, x, y, s, dotWidth, 3, WHITE, CREAM);
}

// The adventurer panel's plate (dy 0, the back) or its outline (dy 128, the
// frame): the back is a dark plate with a track under the experience ring
// and troughs under the bars; the frame draws only the edges, clear inside,
// so the bars and the ring drawn between the two show through.
void drawPanelLayer(Canvas& c, bool frame) {
    const int32_t dy = frame ? (int32_t)HPMP_PANEL_FRAME.top : 0;
    const float rx = HPMP_PANEL_RING_X, ry = HPMP_PANEL_RING_Y + (float)dy, r = HPMP_PANEL_RING_RADIUS;
    CellBox hp = box(HPMP_PANEL_HP_TROUGH, dy), sp = box(HPMP_PANEL_SP_TROUGH, dy);
    if (!frame) {
        panel(c, 64, dy + 6, 316, dy + 122, 14, 0xD0283452, 0xD0101828, CLEAR, 0);
        disc(c, rx, ry, r - 0.5f, 0xE0141B36, 0);
        gradientRect(c, hp.left + 2, hp.top + 2, hp.right - 2, hp.bottom - 2, 0xE0081008, 0xE0182818);
        gradientRect(c, sp.left + 2, sp.top + 2, sp.right - 2, sp.bottom - 2, 0xE0080818, 0xE0181828);
        return;
    }
    panel(c, 64, dy + 6, 316, dy + 122, 14, CLEAR, CLEAR, GOLD, 2.5f);
    // A clear disc inside the ring: the plate's edge stops at it.
    for (int32_t y = dy; y < dy + 128; ++y)
        for (int32_t x = 0; x < 140; ++x)
            if (std::hypot((float)x + 0.5f - rx, (float)y + 0.5f - ry) < r - 3) set(c, x, y, CLEAR);
    for (const CellBox& t : {hp, sp}) panel(c, t.left, t.top, t.right, t.bottom, 6, CLEAR, CLEAR, GOLD_DARK, 2);
    // The ring's outer and inner rims.
    for (int32_t y = dy; y < dy + 128; ++y)
        for (int32_t x = 0; x < 140; ++x) {
            float d = std::hypot((float)x + 0.5f - rx, (float)y + 0.5f - ry);
            float rim = std::fmin(std::fabs(d - (r - 1.5f)), std::fabs(d - 43.0f));
            if (rim < 1.5f) blend(c, x, y, withAlpha(GOLD, std::fmin(1.5f - rim, 1.0f)));
        }
}

// A gauge bar the drawer cuts from the left: a glossy ramp the whole cell wide.
void drawBar(Canvas& c, const SpriteSource& cell, uint32_t hue) {
    CellBox b = box(cell);
    gradientRect(c, b.left, b.top, b.right, b.top + 8, mix(hue, WHITE, 0.55f), mix(hue, WHITE, 0.25f));
    gradientRect(c, b.left, b.top + 8, b.right, b.bottom, hue, mix(hue, BLACK, 0.45f));
}

// The skill icons of each adventurer: a row of five tiles from
// HPMP_SKILL_TOP, 32 a lower for adventurer a, numbered 1..5 in the hue of
// the adventurer's portrait.
void drawSkillIcons(Canvas& c, const uint32_t* hues) {
    for (int32_t a = 0; a < HPMP_PORTRAIT_COUNT; ++a)
        for (int32_t i = 0; i < 5; ++i) {
            int32_t x0 = (int32_t)HPMP_SKILL_LEFT + 32 * i, y0 = (int32_t)HPMP_SKILL_TOP + 32 * a;
            panel(c, x0 + 2, y0 + 2, x0 + 30, y0 + 30, 6, mix(hues[a], WHITE, 0.3f), mix(hues[a], BLACK, 0.4f), GOLD, 1.5f);
            char digit[2] = {(char)('1' + i), 0};
            textCentered(c, x0 + 16, y0 + 16, digit, 2, WHITE, CREAM, INK);
        }
}

// The charge and gem gauges' cells: charge cells of six levels, cool to
// hot, with their label; the gem's fill, flash and back with its two labels.
void drawGaugeCells(Canvas& c) {
    static const uint32_t LEVELS[6] = {0xFF4080F0, 0xFF40C0E0, 0xFF50D060, 0xFFE0D040, 0xFFF08030, 0xFFF03030};
    for (int32_t level = 0; level < 6; ++level) {
        int32_t x0 = (int32_t)HPMP_CHARGE_CELL_LEFT + 16 * level;
        panel(c, x0 + 1, 257, x0 + 14, 278, 3, mix(LEVELS[level], WHITE, 0.35f), LEVELS[level], INK, 1);
    }
    cellPanel(c, HPMP_CHARGE_LABEL, 4, 0xE0181C28, GOLD_DARK, 1);
    cellText(c, HPMP_CHARGE_LABEL, "CHARGE", 1, CREAM, GOLD);
    CellBox fill = box(HPMP_GEM_FILL), flash = box(HPMP_GEM_FILL_NEW), back = box(HPMP_GEM_BACK);
    panel(c, back.left + 1, back.top + 1, back.right - 1, back.bottom - 1, 3, 0xE0181C28, 0xE0080A10, GOLD_DARK, 1);
    panel(c, fill.left + 2, fill.top + 2, fill.right - 2, fill.bottom - 2, 3, 0xFFB080F0, 0xFF6030B0, CLEAR, 0);
    panel(c, flash.left + 2, flash.top + 2, flash.right - 2, flash.bottom - 2, 3, WHITE, 0xFFE0C8FF, CLEAR, 0);
    cellPanel(c, HPMP_GEM_LABEL_NEW, 4, 0xE0402060, WHITE, 1);
    cellText(c, HPMP_GEM_LABEL_NEW, "GEM UP", 1, WHITE, CREAM);
    cellPanel(c, HPMP_GEM_LABEL, 4, 0xE0181C28, GOLD_DARK, 1);
    cellText(c, HPMP_GEM_LABEL, "GEMS", 1, CREAM, GOLD);
}

}  // namespace

// The adventurer panel's sheet, to the HPMP cells of field/hud_cells.h: the
// panel's back and frame, the HP and SP bars, the gauge cells, the labels
// and the three digit rows, the portraits of the eight adventurers six a row
// from y 352, their skill icons, the emotion icons at the top right and the
// shop's level-up heart.
Canvas drawHpMpBase() {
    Canvas c = makeCanvas(512, 512, CLEAR);
    drawPanelLayer(c, false);
    drawPanelLayer(c, true);
    drawBar(c, HPMP_HP_BAR, 0xFF3DBE5A);
    drawBar(c, HPMP_SP_BAR, 0xFF3D7ADE);
    drawGaugeCells(c);
    static const uint32_t HUES[HPMP_PORTRAIT_COUNT] = {0xFFD05050, 0xFF50A0D0, 0xFF60C070, 0xFFD0A040,
                                                       0xFFA070D0, 0xFF50C0B0, 0xFFD07090, 0xFF8090A0};
    for (int32_t i = 0; i < HPMP_PORTRAIT_COUNT; ++i)
        blit(c, (i % 6) * (int32_t)HPMP_PORTRAIT_SIZE, (int32_t)HPMP_PORTRAIT_TOP + (i / 6) * (int32_t)HPMP_PORTRAIT_SIZE,
             drawPortrait(HUES[i]));
    drawSkillIcons(c, HUES);
    drawEmotionIcons(c);
    // The shop's level-up heart (shop/window_cells.h).
    const float hx = (HPMP_HEART.left + HPMP_HEART.right) / 2, hy = HPMP_HEART.top;
    disc(c, hx - 6.5f, hy + 10, 7, 0xFFE04060, 0);
    disc(c, hx + 6.5f, hy + 10, 7, 0xFFE04060, 0);
    Point tip[3] = {{hx - 13.5f, hy + 13}, {hx + 13.5f, hy + 13}, {hx, hy + 28}};
    polygon(c, tip, 3, 0xFFE04060);
    // "HP" sits where both the panel's label cell and the enemy panel's,
    // six texels to its right, hold it whole; "SP" right of the enemy's.
    cellGlyphs(c, 219.0f, HPMP_HP_LABEL.top, "HP");
    cellGlyphs(c, 264.0f, HPMP_SP_LABEL.top, "SP");
    for (int32_t d = 0; d <= SMALL_DIGIT_SLASH; ++d) {
        const char glyph[2] = {d == SMALL_DIGIT_SLASH ? '/' : (char)('0' + d), 0};
        cellGlyphs(c, HPMP_SMALL_DIGIT_LEFT + 24.0f * (float)d + 12.0f, HPMP_SMALL_DIGIT_TOP, glyph, 2);
        cellGlyphs(c, HPMP_POPUP_DIGIT_LEFT + 20.0f * (float)d + 9.5f, 432.0f, glyph, 2);
    }
    return c;
}
