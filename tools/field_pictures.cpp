// tools/field_pictures.cpp: the field's gems, glows, flare, cobweb, blade and shade.
#include "tools/field_pictures.h"

#include <cmath>

namespace {

// One cell of the flare atlas, on black for additive drawing: a glow whose
// brightness falls from the centre by the power given, plus a ring at the
// given fraction of the radius (0: none).
void flareCell(Canvas& c, int32_t x0, int32_t y0, int32_t size, uint32_t hue, float power, float ring) {
    float half = (float)size / 2;
    for (int32_t py = 0; py < size; ++py)
        for (int32_t px = 0; px < size; ++px) {
            float d = std::hypot((float)px + 0.5f - half, (float)py + 0.5f - half) / (half - 1);
            float t = d < 1 ? std::pow(1 - d, power) : 0.0f;
            if (ring > 0 && d < 1) t += 0.6f * std::exp(-std::pow((d - ring) / 0.06f, 2.0f));
            set(c, x0 + px, y0 + py, mix(BLACK, hue, std::fmin(t, 1.0f)));
        }
}

}  // namespace

// Gems of eight hues, 64 x 64 cells, eight a row.
Canvas drawMagicGems() {
    Canvas c = makeCanvas(512, 256, CLEAR);
    static const uint32_t HUES[8] = {0xFFE04848, 0xFF48A0E8, 0xFF58D068, 0xFFE8C848,
                                     0xFFB068E0, 0xFF48D0C8, 0xFFF08838, 0xFFE8E8F0};
    for (int32_t cell = 0; cell < 32; ++cell) {
        int32_t ox = (cell % 8) * 64, oy = (cell / 8) * 64;
        uint32_t hue = HUES[cell % 8];
        float size = 18 + 2 * (float)(cell / 8);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                float dx = std::fabs((float)x + 0.5f - 32), dy = std::fabs((float)y + 0.5f - 32);
                float d = size - dx - dy * 0.8f;
                if (d <= 0) continue;
                uint32_t colour = mix(mix(hue, WHITE, 0.6f), mix(hue, BLACK, 0.3f), ((float)y + (float)x * 0.5f) / 96);
                blend(c, ox + x, oy + y, withAlpha(d < 1.5f ? mix(hue, BLACK, 0.5f) : colour, std::fmin(d, 1.0f)));
            }
    }
    return c;
}

// Glows on black for additive drawing, a grid of cells of the given size.
Canvas drawGlows(int32_t width, int32_t height, int32_t cell, float power) {
    Canvas c = makeCanvas(width, height, BLACK);
    static const uint32_t HUES[6] = {0xFFFFE0A0, 0xFFA0D0FF, 0xFFFFA080, 0xFFB0FFB0, 0xFFE0A0FF, WHITE};
    int32_t n = 0;
    for (int32_t y = 0; y + cell <= height; y += cell)
        for (int32_t x = 0; x + cell <= width; x += cell, ++n)
            for (int32_t py = 0; py < cell; ++py)
                for (int32_t px = 0; px < cell; ++px) {
                    float d = std::hypot((float)px + 0.5f - (float)cell / 2, (float)py + 0.5f - (float)cell / 2);
                    float t = 1 - d / ((float)cell / 2 - 1);
                    if (t <= 0) continue;
                    // Quantised, so the picture stays within one palette.
                    t = std::round(std::pow(t, power) * 24) / 24;
                    set(c, x + px, y + py, mix(BLACK, HUES[n % 6], t));
                }
    return c;
}

// The lens flare's atlas: the sun's glare with its rays top left, the six
// flare cells on the row from y = 64, the moon and the setting sun below.
Canvas drawFlareAtlas() {
    Canvas c = makeCanvas(256, 256, BLACK);
    flareCell(c, 0, 0, 64, 0xFFFFF4D0, 2.0f, 0.0f);
    for (int32_t i = 0; i < 6; ++i) {
        float a = (float)i * 3.14159265f / 6;
        for (float r = 4; r < 30; r += 0.5f) {
            uint32_t ray = mix(BLACK, 0xFFFFF0C0, 0.5f * (1 - r / 30));
            for (int32_t side = -1; side <= 1; side += 2) {
                int32_t x = (int32_t)(32 + side * r * std::cos(a)), y = (int32_t)(32 + side * r * std::sin(a));
                uint32_t old = c.pixels[(size_t)(y * 256 + x)];
                if (channel(ray, 16) > channel(old, 16)) set(c, x, y, ray);
            }
        }
    }
    flareCell(c, 0, 64, 64, 0xFF8090C0, 3.0f, 0.8f);
    flareCell(c, 64, 64, 64, 0xFF90C0A0, 0.5f, 0.0f);
    flareCell(c, 128, 64, 32, 0xFFA0B0FF, 1.0f, 0.0f);
    flareCell(c, 160, 64, 32, 0xFFC0A0E0, 4.0f, 0.75f);
    flareCell(c, 192, 64, 32, 0xFFFFC080, 1.5f, 0.0f);
    flareCell(c, 224, 64, 32, 0xFF808080, 1.0f, 0.0f);
    // The moon: a pale disc with a faint halo.
    flareCell(c, 0, 128, 128, 0xFF506080, 1.5f, 0.0f);
    for (int32_t py = 0; py < 128; ++py)
        for (int32_t px = 0; px < 128; ++px) {
            float d = std::hypot((float)px + 0.5f - 64, (float)py + 0.5f - 64);
            float edge = std::fmin(std::fmax(20.5f - d, 0.0f), 1.0f);
            if (edge > 0) set(c, px, 128 + py, mix(c.pixels[(size_t)((128 + py) * 256 + px)], 0xFFE8ECF8, edge));
        }
    flareCell(c, 128, 128, 128, 0xFFFF9040, 1.2f, 0.0f);
    return c;
}

Canvas drawCobweb() {
    Canvas c = makeCanvas(128, 128, CLEAR);
    const uint32_t silk = 0xC0E8E8F0;
    for (int32_t i = 0; i < 8; ++i) {
        float a = (float)i * 3.14159265f / 4;
        line(c, 64, 64, 64 + 62 * std::cos(a), 64 + 62 * std::sin(a), silk);
    }
    for (int32_t ring = 1; ring <= 5; ++ring)
        for (int32_t i = 0; i < 8; ++i) {
            float a0 = (float)i * 3.14159265f / 4, a1 = (float)(i + 1) * 3.14159265f / 4;
            float r = 12.0f * (float)ring;
            line(c, 64 + r * std::cos(a0), 64 + r * std::sin(a0), 64 + r * std::cos(a1), 64 + r * std::sin(a1), silk);
        }
    return c;
}

// A crescent blade.
Canvas drawKatter() {
    Canvas c = makeCanvas(64, 64, CLEAR);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            float fx = (float)x + 0.5f, fy = (float)y + 0.5f;
            float d = std::fmin(28 - std::hypot(fx - 32, fy - 32), std::hypot(fx - 40, fy - 26) - 24);
            if (d > 0) blend(c, x, y, withAlpha(mix(WHITE, 0xFF90B0D0, fy / 64), std::fmin(d, 1.0f)));
        }
    return c;
}

// A dark blot fading into white, for modulated shadows.
Canvas drawShade() {
    Canvas c = makeCanvas(256, 256, WHITE);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            float t = std::hypot((float)x + 0.5f - 128, (float)y + 0.5f - 128) / 120;
            set(c, x, y, mix(0xFF404040, WHITE, std::round(std::fmin(t * t, 1.0f) * 64) / 64));
        }
    return c;
}
