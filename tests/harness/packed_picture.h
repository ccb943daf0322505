// tests/harness/packed_picture.h: a picture of the packed game data, decoded
// as the texture loader decodes it (its own size, 0xAARRGGBB texels, top row
// first, no colour key applied), for the tests of what the sample pictures
// hold. The archives are the ones the booted game has open.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct PackedPicture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;   // empty when the entry is missing or does not decode
    uint32_t at(int32_t x, int32_t y) const { return pixels[(size_t)y * (size_t)width + (size_t)x]; }
    uint32_t alpha(int32_t x, int32_t y) const { return at(x, y) >> 24; }
};

PackedPicture readPackedPicture(const char* path);
