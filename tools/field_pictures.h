// tools/field_pictures.h: the field's small pictures for the picture tool:
// the magic gems, the glows of additive drawing, the lens flare's atlas,
// the cobweb, the cutter's blade and the shade.
#pragma once
#include <cstdint>

#include "tools/picture_canvas.h"

Canvas drawMagicGems();
// Glows on black for additive drawing, a grid of cells of the given size.
Canvas drawGlows(int32_t width, int32_t height, int32_t cell, float power);
Canvas drawFlareAtlas();
Canvas drawCobweb();
Canvas drawKatter();
Canvas drawShade();
