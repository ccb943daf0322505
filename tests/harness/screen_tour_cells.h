// tests/harness/screen_tour_cells.h: what the screen tour knows of the
// pictures the game draws from: a name for each picture slot, and the rows
// of digit cells numbers are drawn from, as the pictures' layouts
// (*_cells.h) place them. A quad drawn from one of those cells is a digit.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/textures.h"

struct DigitRow {
    const TextureSlot* slot;
    float left, top;       // texels of the first cell
    float width, height;   // of each cell
    float step;            // from one cell's left edge to the next
    const char* glyphs;    // what each cell shows, in order
};
const std::vector<DigitRow>& screenDigitRows();

struct NamedSlot {
    const TextureSlot* slot;
    const char* name;
};
// The system pictures and the scene slots by name; a slot shared by several
// scenes is named by its place ("scene picture 3").
const std::vector<NamedSlot>& screenPictureSlots();
