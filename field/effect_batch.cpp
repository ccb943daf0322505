#include "field/effect_batch.h"

#include "engine/device.h"

namespace {

struct EffectBatch {
    EffectVertex vertices[EFFECT_BATCH_TRIANGLE_MAX * 3];
    int32_t count;   // vertices queued, three a triangle
    bool open;
    bool off;
};
EffectBatch gEffectBatch;

// The vertex moved by a row-vector world transform, as the device would
// move it before the view (a transform that is not affine is divided out).
EffectVertex placedVertex(const EffectVertex& v, const float* m) {
    EffectVertex out = v;
    float w = v.x * m[3] + v.y * m[7] + v.z * m[11] + m[15];
    out.x = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
    out.y = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
    out.z = v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14];
    if (w != 1.0f && w != 0.0f) {
        out.x /= w;
        out.y /= w;
        out.z /= w;
    }
    return out;
}

}  // namespace

void beginEffectBatch() { gEffectBatch.open = !gEffectBatch.off; }

void endEffectBatch() {
    flushEffectBatch();
    gEffectBatch.open = false;
}

void flushEffectBatch() {
    EffectBatch& b = gEffectBatch;
    if (b.count == 0) return;
    if (gGfxDevice) {
        Matrix4 identity = matrixIdentity();
        gGfxDevice->setTransform(GFX_TS_WORLD, identity.m);
        gGfxDevice->drawPrimitiveUP(GFX_PT_TRIANGLELIST, b.count / 3, b.vertices, (int32_t)sizeof(EffectVertex));
    }
    b.count = 0;
}

void drawEffectStrip(GfxDevice* d, const EffectVertex* strip, int32_t triangles, const Matrix4& world) {
    EffectBatch& b = gEffectBatch;
    if (!b.open) {
        d->setTransform(GFX_TS_WORLD, world.m);
        d->drawPrimitiveUP(GFX_PT_TRIANGLESTRIP, triangles, strip, (int32_t)sizeof(EffectVertex));
        return;
    }
    // A strip's odd triangles take their first two vertices swapped, so
    // every triangle keeps the winding (and the last vertex) it has there.
    // Each strip vertex is moved once, into placed[its index % 3], where
    // the two triangles after it still find it.
    EffectVertex placed[3] = {placedVertex(strip[0], world.m), placedVertex(strip[1], world.m), EffectVertex{}};
    for (int32_t t = 0; t < triangles; ++t) {
        placed[(t + 2) % 3] = placedVertex(strip[t + 2], world.m);
        if (b.count + 3 > EFFECT_BATCH_TRIANGLE_MAX * 3) flushEffectBatch();
        int32_t odd = t & 1;
        b.vertices[b.count++] = placed[(t + odd) % 3];
        b.vertices[b.count++] = placed[(t + 1 - odd) % 3];
        b.vertices[b.count++] = placed[(t + 2) % 3];
    }
}

void setEffectBatching(bool on) {
    flushEffectBatch();
    gEffectBatch.off = !on;
    gEffectBatch.open = false;
}
