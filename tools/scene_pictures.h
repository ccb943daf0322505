// tools/scene_pictures.h: the scenes' own pictures for the picture tool:
// backdrops, figures, boards of plates and pages of text. Flat colour
// fields, hard-edged shapes and a name: the picture pack's LZW dictionary
// stops growing after 4,095 strings, so a picture stays small only while
// its rows repeat what came before (no ramps, no noise).
#pragma once
#include <cstdint>

#include "tools/picture_canvas.h"

// A name plate centred on (cx, cy).
void namePlate(Canvas& c, int32_t cx, int32_t cy, const char* name, int32_t scale);
// An opaque place of sky, ground and houses with its name; an empty name
// draws no plate.
Canvas drawBackdrop(int32_t width, int32_t height, uint32_t sky, uint32_t glow, uint32_t ground, const char* name);
// How far the counter's portraits stand lower, in 32nds of the picture.
constexpr int32_t COUNTER_FIGURE_DROP = 3;
// A figure in its colour with its name; drop lowers it by that many 32nds.
Canvas drawFigure(int32_t size, uint32_t hue, int32_t drop);
Canvas drawPlates(int32_t width, int32_t height, int32_t boardW, int32_t boardH, const char* title, int32_t plates);
Canvas drawTextPage(int32_t width, int32_t height, const char* const* lines, int32_t count, int32_t scale);
