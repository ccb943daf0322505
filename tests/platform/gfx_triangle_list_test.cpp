// The OpenGL device's triangle lists whose triangles share corners (the
// quads a batch draws, two triangles each): drawn in one call they give the
// same pixels, bit for bit, as their triangles drawn one call each, under
// blending where order shows, depth, vertex fog and lighting; corners at
// one place in other colours stay apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx.h"
#include "tests/platform/lit_vertex.h"

namespace {

constexpr int32_t W = 96;
constexpr int32_t H = 72;
constexpr uint32_t FORMAT = LIT_VERTEX_FORMAT;

using Vertex = LitVertex;

// Right-handed perspective, row vectors: view-space z from -1 (depth 0) to
// -100 (depth 1).
const float PERSPECTIVE[16] = {1, 0, 0, 0, 0, 1.3f, 0, 0, 0, 0, -100.0f / 99.0f, -1, 0, 0, -100.0f / 99.0f, 0};

// Overlapping quads at several depths, each two triangles as a batch lays
// them out (0 1 2, then 2 1 3), in colours with alpha; the last two quads
// share two corners' places, in different colours.
std::vector<Vertex> quadList() {
    std::vector<Vertex> list;
    auto quad = [&](float x, float y, float z, float s, uint32_t c0, uint32_t c1) {
        const Vertex q[4] = {{x - s, y + s, z, 0.0f, 0.3f, 1.0f, c0, 0.0f, 0.0f},
                             {x - s, y - s, z, 0.2f, 0.0f, 1.0f, c1, 0.0f, 1.0f},
                             {x + s, y + s, z - 2.0f, 0.0f, 0.0f, 1.0f, c1, 1.0f, 0.0f},
                             {x + s, y - s, z - 2.0f, -0.3f, 0.0f, 1.0f, c0, 1.0f, 1.0f}};
        const int corners[6] = {0, 1, 2, 2, 1, 3};
        for (int k : corners) list.push_back(q[k]);
    };
    for (int i = 0; i < 10; ++i)
        quad(-6.0f + 1.3f * (float)i, 2.0f - 0.5f * (float)(i % 4), -8.0f - 3.0f * (float)i, 3.0f + 0.4f * (float)(i % 3),
             0x80FF4020u + 0x00001F00u * (uint32_t)i, 0xC0208040u + 0x000C0000u * (uint32_t)i);
    quad(0.0f, -3.0f, -12.0f, 4.0f, 0xA0FFFFFFu, 0xA0FF0000u);
    // The next quad's first two corners lie where the one before's last two do.
    Vertex a = list[list.size() - 1], b = list[list.size() - 3];
    a.diffuse = 0xA000FF00u;
    b.diffuse = 0xA00000FFu;
    const Vertex c = {a.x + 6.0f, a.y, a.z, 0, 0, 1, 0xA0FFFF00u, 1.0f, 1.0f};
    const Vertex d = {b.x + 6.0f, b.y, b.z, 0, 0, 1, 0xA000FFFFu, 1.0f, 0.0f};
    const Vertex tail[6] = {a, b, c, c, b, d};
    list.insert(list.end(), tail, tail + 6);
    return list;
}

struct ListCase {
    const char* what;
    uint32_t sourceBlend, destinationBlend;
    bool zWrite;
    bool fog;
    bool lit;
};
const ListCase LIST_CASES[] = {
    {"opaque, depth written", GFX_BLEND_ONE, GFX_BLEND_ZERO, true, false, false},
    {"alpha blended, fogged", GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA, false, true, false},
    {"additive, lit and fogged", GFX_BLEND_ONE, GFX_BLEND_ONE, false, true, true},
    {"darkening, lit", GFX_BLEND_ZERO, GFX_BLEND_INVSRCCOLOR, true, false, true},
};

class GfxTriangleList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GFX_HEADLESS.open());
        device = GFX_HEADLESS.createDevice(GfxPresentParams{W, H, GFX_FORMAT_X8R8G8B8, true, true, GFX_FORMAT_D16, false});
        ASSERT_NE(device, nullptr);
        texture = device->createTexture(4, 4, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8, GFX_POOL_MANAGED);
        ASSERT_NE(texture, nullptr);
        GfxLockedRect rect = {};
        ASSERT_EQ(device->lockRect(texture, 0, &rect), GFX_OK);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                static_cast<uint32_t*>(rect.bits)[y * rect.pitch / 4 + x] = 0xFF000000u | (uint32_t)(0x3F * x) << 16 |
                                                                           (uint32_t)(0x50 * y) << 8 | 0xC0u;
        ASSERT_EQ(device->unlockRect(texture, 0), GFX_OK);
        device->setTransform(GFX_TS_PROJECTION, PERSPECTIVE);
        device->setRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
        device->setVertexFormat(FORMAT);
        device->setTexture(0, texture);
        device->setTextureStageState(0, GFX_TSS_MAGFILTER, GFX_FILTER_LINEAR);
        device->setTextureStageState(0, GFX_TSS_MINFILTER, GFX_FILTER_LINEAR);
        device->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
        GfxLight light = {};
        light.type = GFX_LIGHT_DIRECTIONAL;
        light.diffuse = GfxColorValue{0.9f, 0.8f, 0.6f, 1.0f};
        light.direction[0] = 0.3f;
        light.direction[1] = -0.4f;
        light.direction[2] = -1.0f;
        device->setLight(0, light);
        device->lightEnable(0, true);
        device->setRenderState(GFX_RS_AMBIENT, 0xFF303040u);
        device->setRenderState(GFX_RS_FOGCOLOR, 0xFF405060u);
        device->setRenderState(GFX_RS_FOGSTART, floatBits(10.0f));
        device->setRenderState(GFX_RS_FOGEND, floatBits(35.0f));
        device->setRenderState(GFX_RS_ALPHABLENDENABLE, 1);
    }
    void TearDown() override {
        if (texture) device->releaseTexture(texture);
        if (device) GFX_HEADLESS.destroyDevice(device);
        GFX_HEADLESS.close();
    }
    void use(const ListCase& c) {
        device->setRenderState(GFX_RS_SRCBLEND, c.sourceBlend);
        device->setRenderState(GFX_RS_DESTBLEND, c.destinationBlend);
        device->setRenderState(GFX_RS_ZWRITEENABLE, c.zWrite);
        device->setRenderState(GFX_RS_FOGENABLE, c.fog);
        device->setRenderState(GFX_RS_FOGVERTEXMODE, c.fog ? GFX_FOG_LINEAR : GFX_FOG_NONE);
        device->setRenderState(GFX_RS_LIGHTING, c.lit);
    }
    // The list in one call, or one call a triangle (none shares a corner then).
    std::vector<uint32_t> drawn(const std::vector<Vertex>& list, bool oneCall) {
        EXPECT_EQ(device->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), GFX_OK);
        int32_t triangles = (int32_t)list.size() / 3;
        if (oneCall) {
            EXPECT_EQ(device->drawPrimitiveUP(GFX_PT_TRIANGLELIST, triangles, list.data(), sizeof(Vertex)), GFX_OK);
        } else {
            for (int32_t t = 0; t < triangles; ++t)
                EXPECT_EQ(device->drawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, &list[(size_t)t * 3], sizeof(Vertex)), GFX_OK);
        }
        std::vector<uint32_t> pixels((size_t)W * H);
        EXPECT_TRUE(device->readBackBuffer(pixels.data(), W, H));
        return pixels;
    }
    GfxDevice* device = nullptr;
    GfxTexture* texture = nullptr;
};

TEST_F(GfxTriangleList, SharedCornersDrawTheirTrianglesPixelForPixel) {
    const std::vector<Vertex> list = quadList();
    for (const ListCase& c : LIST_CASES) {
        use(c);
        std::vector<uint32_t> together = drawn(list, true);
        std::vector<uint32_t> apart = drawn(list, false);
        int32_t differ = 0, covered = 0;
        for (size_t i = 0; i < together.size(); ++i) {
            differ += together[i] != apart[i];
            covered += apart[i] != 0xFF102030u;
        }
        EXPECT_EQ(differ, 0) << c.what;
        EXPECT_GT(covered, W * H / 3) << c.what << ": the quads cover much of the target";
    }
}

}  // namespace
