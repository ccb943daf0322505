// field/effect_draw.h: the small drawing steps the effect passes share:
// blend factors, texture coordinates of a cell, a template quad under its
// own world transform (batched: field/effect_batch.h), and the colour
// words. Main thread, while drawing.
#pragma once
#include <cstdint>

#include "engine/math.h"
#include "field/effect_batch.h"
#include "field/effect_meshes.h"
#include "platform/gfx.h"

inline void setBlend(GfxDevice* d, uint32_t source, uint32_t destination) {
    d->setRenderState(GFX_RS_SRCBLEND, source);
    d->setRenderState(GFX_RS_DESTBLEND, destination);
}

// u0 on vertices 0 and 1, u1 on 2 and 3; v0 on 0 and 2, v1 on 1 and 3.
inline void setQuadUv(EffectVertex* q, float u0, float v0, float u1, float v1) {
    q[0].u = q[1].u = u0;
    q[2].u = q[3].u = u1;
    q[0].v = q[2].v = v0;
    q[1].v = q[3].v = v1;
}

// The texel rectangle (x, y, w, h) of a 256 x 256 picture, inset by half a
// texel; flipped exchanges the two v values.
inline void setQuadCell(EffectVertex* q, int32_t x, int32_t y, int32_t w, int32_t h, bool flipped = false) {
    float v0 = ((float)y + 0.5f) / 256.0f, v1 = ((float)(y + h) - 0.5f) / 256.0f;
    if (flipped) {
        float t = v0;
        v0 = v1;
        v1 = t;
    }
    setQuadUv(q, ((float)x + 0.5f) / 256.0f, v0, ((float)(x + w) - 0.5f) / 256.0f, v1);
}

// One quad: a strip of two triangles under its own world transform
// (queued while an effect batch is open).
inline void drawEffectQuad(GfxDevice* d, const EffectVertex* q, const Matrix4& world) { drawEffectStrip(d, q, 2, world); }

// Opaque grey g (0..255) and opaque (r, g, b).
inline uint32_t greyColour(int32_t g) { return 0xFF000000u + (uint32_t)g * 0x010101u; }
inline uint32_t rgbColour(int32_t r, int32_t g, int32_t b) {
    return 0xFF000000u + ((uint32_t)r << 16) + ((uint32_t)g << 8) + (uint32_t)b;
}

// turn, then S(sx, sy, sz), then T(at).
inline Matrix4 turnedScaledAt(const Matrix4& turn, float sx, float sy, float sz, float x, float y, float z) {
    return matrixMultiply(matrixMultiply(turn, matrixScaling(sx, sy, sz)), matrixTranslation(x, y, z));
}
