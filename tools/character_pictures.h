// tools/character_pictures.h: the field's characters for the picture tool:
// a sheet per character in the shared layout, the layout's
// "bmp/chr/formdata.bin", and the motion files of that layout.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/picture_canvas.h"

constexpr int32_t CHARACTER_SHEETS = 68;

Canvas drawCharacterSheet(int32_t sheet);
// Frame `frame` of the sheet's figure, 64 x 96 on the colour key: 0 to 4
// stand facing front, front side, side, back side and back; 5 to 9 step.
Canvas drawSheetFrame(int32_t sheet, int32_t frame);
std::vector<uint8_t> formDataBytes();
// Writes every motion file the game reads that the folder does not hold yet;
// false, with the reason on stderr, when one cannot be written.
bool writeMotionFiles(const char* folder);
