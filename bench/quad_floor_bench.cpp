// The busiest dungeon frame's floor: what its pixels alone cost on this
// renderer. One frame of dungeon_frame_bench's fight (the same floor, pools
// and screen size) is drawn once with the draw tally on; then raw OpenGL,
// with none of the game's or the device's work, draws for each pass as many
// quads as the pass drew, each of the pass's mean size, so together they
// cover as many pixels, textured and blended (additively) where most of the
// pass blended, with no depth, fog, lighting or alpha test: one vertex
// buffer made before timing, one draw a pass, a flush a frame as the
// device's present does. BM_DungeonFloorFrame over BM_QuadFloor is how far
// the frame is from its own floor.
// Wall time, as Mesa renders on its own threads.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <vector>

#include "bench/busiest_floor.h"
#include "tests/harness/harness.h"

namespace {

struct FloorVertex {
    float x, y;
    float u, v;
    uint32_t rgba;
};

struct FloorPass {
    GLint first;
    GLsizei count;
    bool blended;
};

// Quads of one pass laid left to right, top to bottom, wrapping round the
// screen; a quad larger than the screen's height is made a band as wide as
// the screen.
void layQuads(const DrawPassTally& pass, int32_t width, int32_t height, std::vector<FloorVertex>& out) {
    int64_t quads = pass.triangles / 2;
    if (quads == 0) return;
    double area = (double)pass.pixels / (double)quads;
    double w = std::sqrt(area), h = w;
    if (h > height) {
        w = width;
        h = area / width;
    }
    double x = 0, y = 0;
    for (int64_t q = 0; q < quads; ++q) {
        const float l = (float)x, t = (float)y, r = (float)(x + w), b = (float)(y + h);
        const FloorVertex corners[6] = {{l, t, 0, 0, 0x80FFFFFFu}, {r, t, 1, 0, 0x80FFFFFFu}, {r, b, 1, 1, 0x80FFFFFFu},
                                        {l, t, 0, 0, 0x80FFFFFFu}, {r, b, 1, 1, 0x80FFFFFFu}, {l, b, 0, 1, 0x80FFFFFFu}};
        out.insert(out.end(), corners, corners + 6);
        x += w * 0.61;
        if (x + w > width) {
            x = 0;
            y += h * 0.61;
            if (y + h > height) y = 0;
        }
    }
}

}  // namespace

static void BM_QuadFloor(benchmark::State& state) {
    const int32_t width = (int32_t)state.range(0), height = (int32_t)state.range(1);
    if (!reachFloor(width, height)) {
        state.SkipWithError("the floor did not come up");
        harnessShutdown();
        return;
    }
    fillEnemies();
    if (state.range(2)) fillFight();
    countFramePasses(state);

    std::vector<FloorVertex> vertices;
    std::vector<FloorPass> passes;
    for (int32_t i = 0; i < gDrawTally.passCount; ++i) {
        const DrawPassTally& pass = gDrawTally.passes[i];
        GLint first = (GLint)vertices.size();
        layQuads(pass, width, height, vertices);
        if ((GLint)vertices.size() > first)
            passes.push_back({first, (GLsizei)vertices.size() - first, pass.blendedTriangles * 2 > pass.triangles});
    }

    // A target, a texture and a buffer of its own; the device's are left
    // as they are, and the harness is shut down after.
    GLuint target = 0, colour = 0, texture = 0, buffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    std::vector<uint32_t> texels(256 * 256);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = (uint32_t)(i * 2654435761u) | 0x40000000u;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertices.size() * sizeof(FloorVertex)), vertices.data(),
                 GL_STATIC_DRAW);

    glUseProgram(0);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    for (GLenum unit = 1; unit < 4; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_FOG_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(FloorVertex), (const void*)offsetof(FloorVertex, x));
    glTexCoordPointer(2, GL_FLOAT, sizeof(FloorVertex), (const void*)offsetof(FloorVertex, u));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(FloorVertex), (const void*)offsetof(FloorVertex, rgba));

    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (const FloorPass& pass : passes) {
            if (pass.blended) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            glDrawArrays(GL_TRIANGLES, pass.first, pass.count);
        }
        glFlush();
    }
    glFinish();
    state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &target);
    glDeleteRenderbuffers(1, &colour);
    harnessShutdown();
}
BENCHMARK(BM_QuadFloor)->Args({640, 480, 0})->Args({640, 480, 1})->Args({1280, 960, 0})->Args({1280, 960, 1})->UseRealTime();

BENCHMARK_MAIN();
