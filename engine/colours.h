// engine/colours.h: the colours the drawing code shares, as the sprite batch,
// the text and the device's vertices and states take them (0xAARRGGBB).
// A colour one drawing alone uses keeps its own name beside that drawing.
#pragma once
#include <cstdint>

constexpr uint32_t WHITE = 0xFFFFFFFF;       // a picture or text drawn in its own colours
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t HALF_GREY = 0xFF7F7F7F;   // its own colours again where the stage doubles or adds signed
constexpr uint32_t DIM_GREY = 0xFF9B9B9B;    // text not chosen
constexpr uint32_t YELLOW = 0xFFFFFF37;      // text chosen; a prompt
constexpr uint32_t RED = 0xFFFF3737;         // a warning
constexpr uint32_t WHITE_RGB = 0x00FFFFFF;   // white's colour bits, under another colour's alpha
