// tools/king_pictures.h: the four summoning kings' character sheets for the
// picture tool: the king slime (sheet 33), the king knight (58), the king
// bat (63) and the king pumpkin (64), each a crowned figure in the shared
// sheet layout's ten frames (five facings, standing and stepping).
#pragma once
#include <cstdint>

#include "tools/picture_canvas.h"

bool isKingSheet(int32_t sheet);
// Frame `frame` (facing frame % 5, 0 front .. 4 back; step frame / 5) of a
// king's sheet: 64 x 96 on the colour key.
Canvas drawKingFrame(int32_t sheet, int32_t frame);
