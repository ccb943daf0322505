// The draw tally on the OpenGL device (headless backend): the triangles and
// the pixels each named pass of one frame covered, counted up to the
// present and no further.
#include "platform/draw_tally.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx.h"
#include "tests/platform/present_params.h"

namespace {

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t argb;
};

// A w x h rectangle of pixels from (x, y), as two triangles of a strip.
void drawRectangle(GfxDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
    const float l = (float)x - 0.5f, t = (float)y - 0.5f, r = l + (float)w, b = t + (float)h;
    const ScreenVertex strip[4] = {{l, t, 0.5f, 1, 0x80FF0000u}, {r, t, 0.5f, 1, 0x80FF0000u},
                                   {l, b, 0.5f, 1, 0x80FF0000u}, {r, b, 0.5f, 1, 0x80FF0000u}};
    device->drawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, strip, sizeof(ScreenVertex));
}

const DrawPassTally* findPass(const char* name) {
    for (int32_t i = 0; i < gDrawTally.passCount; ++i)
        if (strcmp(gDrawTally.passes[i].name, name) == 0) return &gDrawTally.passes[i];
    return nullptr;
}

struct PassCase {
    const char* name;
    int64_t triangles, blendedTriangles, pixels;
};

// A 64 x 48 device of the headless backend drawing screen-space coloured
// vertices.
class DrawTallyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GFX_HEADLESS.open());
        device = GFX_HEADLESS.createDevice(presentParams(64, 48));
        ASSERT_NE(device, nullptr);
        device->setVertexFormat(GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE);
    }
    void TearDown() override {
        if (device) GFX_HEADLESS.destroyDevice(device);
        GFX_HEADLESS.close();
    }
    GfxDevice* device = nullptr;
};

}  // namespace

TEST_F(DrawTallyTest, CountsEachPassOfOneFrameUpToItsPresent) {
    device->setRenderState(GFX_RS_ZENABLE, 0);

    drawTallyNextFrame();
    device->beginScene();
    drawRectangle(device, 0, 0, 3, 3);            // before any pass is named
    drawTallyPass("map");
    drawRectangle(device, 0, 0, 10, 10);
    drawTallyPass("effects");
    device->setRenderState(GFX_RS_ALPHABLENDENABLE, 1);
    drawRectangle(device, 5, 5, 20, 5);
    drawRectangle(device, 5, 5, 20, 5);           // overdraw counts again
    device->setRenderState(GFX_RS_ALPHABLENDENABLE, 0);
    drawTallyPass("map");                         // a pass named again adds to itself
    drawRectangle(device, 40, 40, 4, 4);
    device->endScene();
    device->present();
    EXPECT_FALSE(gDrawTally.on) << "the present ends the frame's count";
    drawRectangle(device, 0, 0, 10, 10);          // after the present: not counted

    const PassCase CASES[] = {
        {"frame", 2, 0, 9},
        {"map", 4, 0, 100 + 16},
        {"effects", 4, 4, 2 * 100},
    };
    EXPECT_EQ(gDrawTally.passCount, 3);
    for (const PassCase& c : CASES) {
        const DrawPassTally* pass = findPass(c.name);
        ASSERT_NE(pass, nullptr) << c.name;
        EXPECT_EQ(pass->triangles, c.triangles) << c.name;
        EXPECT_EQ(pass->blendedTriangles, c.blendedTriangles) << c.name;
        EXPECT_EQ(pass->pixels, c.pixels) << c.name;
    }
}

// The tally counts the pixels a draw covers, those the depth or the alpha
// test throws away too (they were rasterised all the same); after the
// present both tests work again as the render states have them.
TEST_F(DrawTallyTest, CountsWhatTheDepthAndAlphaTestsThrowAwayAndPutsThemBack) {
    device->setRenderState(GFX_RS_ZENABLE, 1);
    device->setRenderState(GFX_RS_ZFUNC, GFX_CMP_NEVER);   // every fragment fails the depth test
    device->setRenderState(GFX_RS_ALPHATESTENABLE, 1);
    device->setRenderState(GFX_RS_ALPHAFUNC, GFX_CMP_GREATER);
    device->setRenderState(GFX_RS_ALPHAREF, 0xF0);          // and the alpha test (alpha 0x80)

    drawTallyNextFrame();
    device->beginScene();
    device->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    drawRectangle(device, 0, 0, 10, 10);
    device->endScene();
    device->present();
    const DrawPassTally* frame = findPass("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pixels, 100) << "covered, though both tests throw it away";

    // Counting over, the tests hold again: nothing reaches the back buffer.
    device->beginScene();
    device->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    drawRectangle(device, 0, 0, 10, 10);
    device->endScene();
    uint32_t pixels[64 * 48];
    ASSERT_TRUE(device->readBackBuffer(pixels, 64, 48));
    EXPECT_EQ(pixels[5 * 64 + 5] & 0xFFFFFFu, 0u) << "the tests throw the rectangle away once more";
    device->setRenderState(GFX_RS_ZFUNC, GFX_CMP_ALWAYS);
    device->setRenderState(GFX_RS_ALPHATESTENABLE, 0);
    device->beginScene();
    drawRectangle(device, 0, 0, 10, 10);
    device->endScene();
    ASSERT_TRUE(device->readBackBuffer(pixels, 64, 48));
    EXPECT_NE(pixels[5 * 64 + 5] & 0xFFFFFFu, 0u) << "with both tests passing it is drawn";
}
