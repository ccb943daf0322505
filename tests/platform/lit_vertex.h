// tests/platform/lit_vertex.h: the lit, coloured, textured vertex the
// graphics device's tests draw with, its format, and a float's bits, for
// putting exact values into a vertex and reading them back.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/gfx.h"

constexpr uint32_t LIT_VERTEX_FORMAT = GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;

struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(LitVertex) == 36);

inline uint32_t floatBits(float f) {
    uint32_t b = 0;
    memcpy(&b, &f, sizeof b);
    return b;
}
