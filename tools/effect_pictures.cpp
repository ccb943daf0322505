// tools/effect_pictures.cpp: the effect sheets, drawn cell by cell to the
// layout of field/effect_cells.h.
#include "tools/effect_pictures.h"

#include <cmath>

#include "field/effect_cells.h"

namespace {

// Brightness steps are quantised, so each sheet stays within one palette.
// Dark texels are keyed (see EffectCellLook).
uint32_t lit(uint32_t hue, float t) {
    if (t <= 0.0f) return KEY;
    if (t > 1.0f) t = 1.0f;
    return mix(BLACK, hue, std::round(t * 24.0f) / 24.0f);
}

// Brightness t at texel (px, py) of a w x h cell showing look, at a
// strength (the animation rows grow and fade).
float shapeAt(int32_t look, int32_t px, int32_t py, int32_t w, int32_t h, float spread) {
    float u = ((float)px + 0.5f) / (float)w * 2.0f - 1.0f;   // -1..1 across
    float v = ((float)py + 0.5f) / (float)h * 2.0f - 1.0f;   // -1..1 down
    float r = std::sqrt(u * u + v * v);
    switch (look) {
    case LOOK_STREAK: return (1.0f - std::fabs(u) * 1.25f) * (1.0f - std::pow(std::fabs(v), 4.0f));
    case LOOK_RING: return 1.0f - std::fabs(r - 0.7f * spread) * 4.0f;
    case LOOK_STAR: {
        float arms = std::fmax(1.0f - std::fabs(u) * 6.0f, 1.0f - std::fabs(v) * 6.0f) * (1.0f - r);
        return std::fmax(arms * 1.6f, std::pow(std::fmax(1.0f - r * 2.0f, 0.0f), 1.5f));
    }
    case LOOK_PUFF: {
        float wobble = 0.08f * std::sin(7.0f * std::atan2(v, u));
        return (spread - r + wobble) / spread * 0.9f;
    }
    case LOOK_BAND: return (1.0f - std::fabs(v) * 1.2f) * (1.0f - std::pow(std::fabs(u), 6.0f));
    default: return std::pow(std::fmax(1.0f - r, 0.0f), 1.5f);   // LOOK_GLOW
    }
}

// A crisp cell keeps the shape's brighter part, lifted; the faint rest is
// keyed away.
constexpr float CRISP_EDGE = 0.2f;

float lookAt(int32_t look, int32_t px, int32_t py, int32_t w, int32_t h, float spread) {
    float t = shapeAt(look & LOOK_SHAPE_MASK, px, py, w, h, spread);
    if (!(look & LOOK_CRISP)) return t;
    return t < CRISP_EDGE ? 0.0f : 0.5f + 0.5f * t;
}

void drawCell(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t look, uint32_t hue, float spread = 1.0f) {
    for (int32_t py = 0; py < h; ++py)
        for (int32_t px = 0; px < w; ++px) set(c, x + px, y + py, lit(hue, lookAt(look, px, py, w, h, spread)));
}

void drawCells(Canvas& c, const EffectCell* cells, int32_t count) {
    for (int32_t i = 0; i < count; ++i) drawCell(c, cells[i].x, cells[i].y, cells[i].w, cells[i].h, cells[i].look, cells[i].hue);
}

}  // namespace

Canvas drawEffectShotSheet() {
    Canvas c = makeCanvas(256, 256, KEY);
    drawCells(c, SHOT_CELLS, (int32_t)(sizeof SHOT_CELLS / sizeof SHOT_CELLS[0]));
    return c;
}

Canvas drawEffectSheet() {
    Canvas c = makeCanvas(256, 256, KEY);
    drawCells(c, EFFECT_CELLS, (int32_t)(sizeof EFFECT_CELLS / sizeof EFFECT_CELLS[0]));
    for (int32_t f = 0; f < EFFECT_SMOKE_FRAMES; ++f)
        drawCell(c, 32 * f, EFFECT_SMOKE_ROW, 32, 32, LOOK_PUFF, EFFECT_HUE_GREY, 0.55f + 0.1f * (float)f);
    for (int32_t f = 0; f < EFFECT_FRAME_COUNT; ++f) {
        drawCell(c, 32 * f, EFFECT_BURST_ROW, 32, 32, LOOK_RING, EFFECT_HUE_WHITE, 0.3f + 0.1f * (float)f);
        drawCell(c, 32 * f, EFFECT_FLARE_ROW, 32, 32, LOOK_STAR, mix(BLACK, EFFECT_HUE_GOLD, 1.0f - 0.08f * (float)f));
    }
    return c;
}

Canvas drawParalysisFrames() {
    Canvas c = makeCanvas(256, 64, BLACK);
    // A zigzag bolt that flickers from frame to frame.
    for (int32_t f = 0; f < PARALYSIS_FRAME_COUNT; ++f) {
        float ox = (float)(PARALYSIS_FRAME_WIDTH * f);
        float sway = (float)(f % 3) - 1.0f;
        const float pts[5][2] = {{8, 6}, {22, 22}, {12, 32}, {24, 48}, {16, 58}};
        for (int32_t w = -1; w <= 1; ++w)
            for (int32_t i = 0; i < 4; ++i)
                line(c, ox + pts[i][0] + sway + (float)w, pts[i][1], ox + pts[i + 1][0] - sway + (float)w, pts[i + 1][1],
                     w == 0 ? 0xFFFFFFC0 : 0xFFE8C030);
    }
    return c;
}
