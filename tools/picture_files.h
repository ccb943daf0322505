// tools/picture_files.h: the picture tool's file writers: a canvas as a
// run-length encoded TGA with its alpha, or as a keyed BMP, and the bytes
// written out.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/picture_canvas.h"

// 32-bit run-length encoded TGA; empty when the encoder refused the picture.
std::vector<uint8_t> encodeTga(const Canvas& c);
// BMP pictures are keyed: a texel with no alpha at all becomes the colour
// key, the others lose their alpha. Run-length encoded while the colours fit
// a palette, else a bottom-up 24-bit BMP.
std::vector<uint8_t> encodeBmp(Canvas c);
// False when bytes is empty (the encoder refused the picture) or the file
// cannot be written.
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
