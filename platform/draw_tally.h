// platform/draw_tally.h: what each pass of one drawn frame covers, for the
// frame benchmarks: the triangles the device drew and the pixels they
// covered (one occlusion query a pass run, the depth and alpha tests off
// in the counted frame, so a fragment either test would throw away counts
// too: it was rasterised and shaded), by the name the drawing code gives
// each pass. Off unless a benchmark asks for a frame; the OpenGL device
// counts, the recording device does not. Main thread, while drawing.
#pragma once
#include <cstdint>

constexpr int32_t DRAW_TALLY_PASS_MAX = 24;

struct DrawPassTally {
    const char* name;
    int64_t triangles;
    int64_t blendedTriangles;   // drawn with blending on
    int64_t pixels;
};
struct DrawTally {
    bool on;            // counting until the next present
    int32_t passCount;
    int32_t current;    // the pass the draws count to now
    DrawPassTally passes[DRAW_TALLY_PASS_MAX];
};
extern DrawTally gDrawTally;

// Clears the tally and counts the draws up to the next present, those
// before any pass is named under "frame".
void drawTallyNextFrame();
// The draws from here on count to the pass of this name (a string that
// lives as long as the tally is read); past the last room, to the last pass.
void drawTallyPass(const char* name);
