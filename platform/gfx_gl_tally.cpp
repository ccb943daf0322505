// platform/gfx_gl_tally.cpp: the OpenGL device's side of the draw tally
// (platform/draw_tally.h): triangles counted at each draw, pixels by an
// occlusion query over each run of draws in one pass, with the depth and
// alpha tests off while the tally counts.
#include "platform/draw_tally.h"
#include "platform/gfx_gl_device.h"

void GlDevice::tallyDraw(int32_t triangles) {
    // The pixels a draw's triangles cover, depth and alpha tests or not: a
    // fragment the alpha test throws away was rasterised and shaded all the
    // same. The counted frame's picture is not the game's; closeTally puts
    // both tests back as the render states have them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    DrawTally& t = gDrawTally;
    DrawPassTally& pass = t.passes[t.current];
    pass.triangles += triangles;
    if (renderStates[GFX_RS_ALPHABLENDENABLE]) pass.blendedTriangles += triangles;
    if (tallyRunningPass == t.current) return;
    if (tallyRunningPass >= 0) glEndQuery(GL_SAMPLES_PASSED);
    tallyRunningPass = -1;
    if (tallyQueryCount == TALLY_QUERY_MAX) return;
    GLuint& query = tallyQueries[tallyQueryCount];
    if (!query) glGenQueries(1, &query);
    tallyQueryPasses[tallyQueryCount++] = t.current;
    glBeginQuery(GL_SAMPLES_PASSED, query);
    tallyRunningPass = t.current;
}

// Waits for the renderer to finish the frame's queries.
void GlDevice::closeTally() {
    DrawTally& t = gDrawTally;
    if (!t.on) return;
    if (tallyRunningPass >= 0) glEndQuery(GL_SAMPLES_PASSED);
    tallyRunningPass = -1;
    for (int32_t i = 0; i < tallyQueryCount; ++i) {
        GLuint64 samples = 0;
        glGetQueryObjectui64v(tallyQueries[i], GL_QUERY_RESULT, &samples);
        t.passes[tallyQueryPasses[i]].pixels += (int64_t)samples;
    }
    tallyQueryCount = 0;
    t.on = false;
    if (renderStates[GFX_RS_ZENABLE]) glEnable(GL_DEPTH_TEST);
    if (renderStates[GFX_RS_ALPHATESTENABLE]) glEnable(GL_ALPHA_TEST);
}

void GlDevice::shutdownTally() {
    if (tallyRunningPass >= 0) glEndQuery(GL_SAMPLES_PASSED);
    tallyRunningPass = -1;
    tallyQueryCount = 0;
    for (GLuint& query : tallyQueries)
        if (query) glDeleteQueries(1, &query);
    for (GLuint& query : tallyQueries) query = 0;
}
