// field/effect_batch.h: the effect passes' quad batch. Between
// beginEffectBatch and endEffectBatch the quads and strips the passes draw
// are moved into world space here and queued as one triangle list, drawn
// under the identity world transform in a single call when the queue is
// flushed: by endEffectBatch, by a texture change through
// bindTextureCached, or when it is full. So a pass begins a batch only
// where nothing but the picture changes between its draws, and with
// lighting off (a lit draw's normals would see the missing world
// transform). Outside a batch every quad is drawn at once under its own
// world transform. Main thread, while drawing.
#pragma once
#include <cstdint>

#include "engine/math.h"
#include "field/effect_meshes.h"

constexpr int32_t EFFECT_BATCH_TRIANGLE_MAX = 4096;

// Triangles later drawn by drawEffectStrip queue until the batch ends.
void beginEffectBatch();
// Draws what is queued, then draws every quad at once again.
void endEffectBatch();
// Draws what is queued (nothing when empty) and goes on queueing.
void flushEffectBatch();
// A strip of triangles under its own world transform: queued while a
// batch is open, else drawn at once.
void drawEffectStrip(GfxDevice* d, const EffectVertex* strip, int32_t triangles, const Matrix4& world);
// Off, beginEffectBatch opens nothing and every quad is drawn on its own:
// the drawing the batched one is checked against. On at start.
void setEffectBatching(bool on);
