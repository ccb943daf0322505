// The fixed-function lighting and fog of the OpenGL device, read back from
// the headless renderer and held against the old model's formulas within
// 1/255: linear vertex fog by view-space depth, a directional light with
// the global ambient, vertex colours as material colours, the light taking
// the view in force when drawn; plus the recording device's lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gfx.h"
#include "tests/platform/lit_vertex.h"

namespace {

// The back buffer is 32 by 32 pixels, so drawAt reads the centre pixel at row 16, column 16, which
// is index 16 * 32 + 16 = 528.
constexpr int32_t W = 32;
constexpr int32_t H = 32;
// The fixture sets this format in SetUp. PreTransformedDrawsIgnoreLightAndFog switches to a
// screen-space format and must restore this one before it draws through drawAt again.
constexpr uint32_t FORMAT = LIT_VERTEX_FORMAT;

using Vertex = LitVertex;

// Right-handed orthographic projection, row vectors: x and y as they are,
// view-space z from -1 (depth 0) to -100 (depth 1).
const float ORTHO[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.0f / 99.0f, 0, 0, 0, -1.0f / 99.0f, 1};
// LightTakesTheViewItIsDrawnWith restores view and world with this matrix, to show that nothing of
// the turned view stays with the light.
const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// A half turn about y.
const float HALF_TURN_Y[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

// Returns the 8-bit channel at the given shift. expectColor passes 16, 8 and 0 for red, green and
// blue, and never checks alpha.
int channel(uint32_t argb, int shift) { return (int)((argb >> shift) & 0xFF); }

// Each test gets a new headless device with the orthographic projection, no culling and the lit
// vertex format. Anything else a test sets lives only until TearDown destroys the device.
class GfxFixedFunction : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT in SetUp ends the test early, so device can still be null when TearDown runs.
        ASSERT_TRUE(GFX_HEADLESS.open());
        device = GFX_HEADLESS.createDevice(GfxPresentParams{W, H, GFX_FORMAT_X8R8G8B8, true, true, GFX_FORMAT_D16, false});
        ASSERT_NE(device, nullptr);
        // With ORTHO, view-space z of -1 maps to depth 0 and -100 maps to depth 1. Every depth
        // drawn here, from -5 to -95, therefore lies inside the depth range.
        device->setTransform(GFX_TS_PROJECTION, ORTHO);
        // With culling off, the winding of the strips and index lists doesn't matter.
        device->setRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
        device->setVertexFormat(FORMAT);
    }
    void TearDown() override {
        // The null check covers a SetUp that failed before createDevice returned a device.
        if (device) GFX_HEADLESS.destroyDevice(device);
        GFX_HEADLESS.close();
    }
    // A screen-filling quad at view-space depth z facing the eye (+z).
    uint32_t drawAt(float z, uint32_t argb) {
        // Clearing to opaque black and depth 1 before each quad means the new quad always passes
        // the depth test, and nothing from the previous case shows through.
        EXPECT_EQ(device->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), GFX_OK);
        // The corners at x and y of plus or minus 1 span the whole orthographic view, so the
        // centre pixel is covered at any z the projection keeps.
        const Vertex v[4] = {{-1, 1, z, 0, 0, 1, argb, 0, 0},
                             {1, 1, z, 0, 0, 1, argb, 0, 0},
                             {-1, -1, z, 0, 0, 1, argb, 0, 0},
                             {1, -1, z, 0, 0, 1, argb, 0, 0}};
        // Four vertices make a strip of two triangles.
        EXPECT_EQ(device->drawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, v, sizeof(Vertex)), GFX_OK);
        uint32_t pixels[W * H];
        EXPECT_TRUE(device->readBackBuffer(pixels, W, H));
        // The pixels array lives on the stack (32 * 32 * 4 = 4096 bytes). Only the centre value is
        // returned.
        return pixels[(H / 2) * W + W / 2];
    }
    // Null until SetUp creates the device. TearDown checks it before destroying.
    GfxDevice* device = nullptr;
};

// Each channel of got within 1/255 of want (0..1).
void expectColor(uint32_t got, const float want[3], const char* what) {
    // c = 0, 1 and 2 pick shifts 16, 8 and 0, so want is in red, green, blue order. The tolerance
    // of 1.0 on the 0..255 scale allows one step of rounding.
    for (int c = 0; c < 3; ++c) {
        // want is clamped to 0..1 first, as the rendered output saturates. A formula value above 1
        // therefore expects 255.
        float w = want[c] < 0 ? 0 : (want[c] > 1 ? 1 : want[c]);
        int g = channel(got, 16 - 8 * c);
        EXPECT_LE(std::fabs((float)g - w * 255.0f), 1.0f)
            << what << ": channel " << c << " is " << g << ", want " << w * 255.0f;
    }
}

struct FogCase {
    float depth;   // view-space distance
    float start, end;
};
// For the first case, f = (90 - 50) / (90 - 10) = 0.5, so the expected colour is half vertex
// colour and half fog. The third and fourth cases drive the raw factor outside 0..1.
const FogCase FOG_CASES[] = {
    {50.0f, 10.0f, 90.0f},   // halfway
    {30.0f, 10.0f, 90.0f},
    {5.0f, 10.0f, 90.0f},    // before the start: no fog
    {95.0f, 10.0f, 90.0f},   // beyond the end: all fog
    {40.0f, 20.0f, 60.0f},
};

TEST_F(GfxFixedFunction, LinearVertexFogFollowsTheViewDepth) {
    // With lighting off, the vertex colour reaches fog unchanged, so fog is the only thing acting
    // on it.
    device->setRenderState(GFX_RS_LIGHTING, 0);
    device->setRenderState(GFX_RS_FOGENABLE, 1);
    device->setRenderState(GFX_RS_FOGVERTEXMODE, GFX_FOG_LINEAR);
    // The fog colour's channels 0x2C, 0x14 and 0x28 appear again as the 0..1 values in fog[].
    device->setRenderState(GFX_RS_FOGCOLOR, 0xFF2C1428);
    const float fog[3] = {0x2C / 255.0f, 0x14 / 255.0f, 0x28 / 255.0f};
    // This matches the drawn colour 0x40FF8000. Its alpha of 0x40 plays no part, because
    // expectColor compares only RGB.
    const float vertex[3] = {1.0f, 0x80 / 255.0f, 0.0f};
    for (const FogCase& c : FOG_CASES) {
        // Fog start and end are floats, so they are passed as their bit patterns through
        // floatBits.
        device->setRenderState(GFX_RS_FOGSTART, floatBits(c.start));
        device->setRenderState(GFX_RS_FOGEND, floatBits(c.end));
        // For depth 30 with a range of 10 to 90, f = 60 / 80 = 0.75, and the expected red is 0.75
        // * 1 + 0.25 * 0x2C / 255, about 0.79.
        float f = (c.end - c.depth) / (c.end - c.start);
        // Depth 5 gives 85 / 80, which clamps to 1 (no fog). Depth 95 gives -5 / 80, which clamps
        // to 0 (all fog).
        f = f < 0 ? 0 : (f > 1 ? 1 : f);
        float want[3];
        for (int i = 0; i < 3; ++i) want[i] = f * vertex[i] + (1 - f) * fog[i];
        // View space looks down -z, so a distance d is drawn at z = -d.
        uint32_t got = drawAt(-c.depth, 0x40FF8000);
        expectColor(got, want, "fog");
    }
    // Fog stays enabled; only the vertex mode changes. At depth 95, linear fog would give all fog,
    // so a plain colour shows that mode NONE turns vertex fog off.
    device->setRenderState(GFX_RS_FOGVERTEXMODE, GFX_FOG_NONE);
    const float plain[3] = {1.0f, 0x80 / 255.0f, 0.0f};
    expectColor(drawAt(-95.0f, 0xFFFF8000), plain, "no vertex fog mode: no fog");
}

// A white quad across the depth, view-space depth 5 at its left edge and 95
// at its right, under black fog from 40 to 60: the factor is 1 at the left
// corners and 0 at the right ones, and runs linearly between them, so a
// pixel a quarter across is three-quarters clear though its own depth lies
// before the fog's start.
TEST_F(GfxFixedFunction, FogIsFoundAtTheVerticesAndInterpolated) {
    device->setRenderState(GFX_RS_LIGHTING, 0);
    device->setRenderState(GFX_RS_FOGENABLE, 1);
    device->setRenderState(GFX_RS_FOGVERTEXMODE, GFX_FOG_LINEAR);
    device->setRenderState(GFX_RS_FOGCOLOR, 0xFF000000);
    device->setRenderState(GFX_RS_FOGSTART, floatBits(40.0f));
    device->setRenderState(GFX_RS_FOGEND, floatBits(60.0f));
    // The left vertices sit at depth 5 and the right ones at depth 95. Against fog from 40 to 60,
    // (60 - 5) / 20 clamps to 1 and (60 - 95) / 20 clamps to 0.
    const Vertex v[4] = {{-1, 1, -5, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                         {1, 1, -95, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                         {-1, -1, -5, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                         {1, -1, -95, 0, 0, 1, 0xFFFFFFFF, 0, 0}};
    // The vertex buffer holds exactly the four vertices. The index buffer holds six 32-bit
    // indices, 6 * 4 bytes.
    GfxBuffer* vertices = device->createBuffer(GFX_BUFFER_VERTEX, (int32_t)sizeof v);
    GfxBuffer* indices = device->createBuffer(GFX_BUFFER_INDEX, 6 * 4);
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    // Each buffer is filled through its lock and unlocked before any draw reads from it.
    memcpy(device->lockBuffer(vertices), v, sizeof v);
    device->unlockBuffer(vertices);
    // Triangles 0-1-2 and 2-1-3 cover the same quad as the strip, so both paths must give the same
    // pixels.
    const uint32_t triangles[6] = {0, 1, 2, 2, 1, 3};
    memcpy(device->lockBuffer(indices), triangles, sizeof triangles);
    device->unlockBuffer(indices);
    // Each path twice: the buffer's factors are kept between its draws.
    for (int32_t draw = 0; draw < 4; ++draw) {
        // Draws 0 and 1 use the user-pointer path; draws 2 and 3 use the indexed path.
        bool indexed = draw >= 2;
        // The green clear differs from every grey that is expected, so an uncovered pixel fails
        // the check.
        ASSERT_EQ(device->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF00FF00, 1.0f, 0), GFX_OK);
        if (indexed) {
            device->setStreamSource(vertices, (int32_t)sizeof(Vertex));
            device->setIndices(indices);
            ASSERT_EQ(device->drawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, 2), GFX_OK);
        } else {
            ASSERT_EQ(device->drawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, v, sizeof(Vertex)), GFX_OK);
        }
        uint32_t pixels[W * H];
        ASSERT_TRUE(device->readBackBuffer(pixels, W, H));
        // Columns from near the left edge to near the right edge sample the factor along the row.
        for (int32_t column : {2, 8, 16, 24, 29}) {
            // x is the normalised device coordinate of the pixel's centre. For column 8, x = 8.5 /
            // 16 - 1 = -0.469, so f = 0.734. That pixel's own interpolated depth is about 29,
            // which lies before the fog start.
            float x = ((float)column + 0.5f) / (W / 2.0f) - 1.0f;
            // The factor runs from 1 at x = -1 to 0 at x = 1. Under white vertices and black fog,
            // each channel equals f.
            float f = (1.0f - x) / 2.0f;
            const float want[3] = {f, f, f};
            char what[64];
            snprintf(what, sizeof what, "%s draw, column %d", indexed ? "indexed" : "user-pointer", (int)column);
            expectColor(pixels[(H / 2) * W + column], want, what);
        }
    }
    // Both buffers are released here, because the fixture only destroys the device.
    device->releaseBuffer(vertices);
    device->releaseBuffer(indices);
}

// Start equal to end: the formula's own limit, clear nearer than the end
// and all fog from it on.
TEST_F(GfxFixedFunction, FogWithStartAtItsEndClearsNearerAndFogsFarther) {
    device->setRenderState(GFX_RS_LIGHTING, 0);
    device->setRenderState(GFX_RS_FOGENABLE, 1);
    device->setRenderState(GFX_RS_FOGVERTEXMODE, GFX_FOG_LINEAR);
    device->setRenderState(GFX_RS_FOGCOLOR, 0xFF2C1428);
    // With start equal to end, (end - depth) / (end - start) has a zero denominator. The test
    // expects the clamped limit: 1 nearer than 50 and 0 beyond it.
    device->setRenderState(GFX_RS_FOGSTART, floatBits(50.0f));
    device->setRenderState(GFX_RS_FOGEND, floatBits(50.0f));
    const float clear[3] = {1.0f, 0x80 / 255.0f, 0.0f};
    const float fogged[3] = {0x2C / 255.0f, 0x14 / 255.0f, 0x28 / 255.0f};
    expectColor(drawAt(-40.0f, 0xFFFF8000), clear, "nearer than the end");
    expectColor(drawAt(-60.0f, 0xFFFF8000), fogged, "farther than the end");
}

// Builds a directional light with diffuse (0.8, 0.9, 1.0) and ambient 0.1 from the given
// direction. The direction points where the light travels, so (0, 0, -1) shines straight onto a
// quad whose normal is +z.
GfxLight sun(float dx, float dy, float dz) {
    GfxLight light = {};
    light.type = GFX_LIGHT_DIRECTIONAL;
    light.diffuse = {0.8f, 0.9f, 1.0f, 1.0f};
    light.ambient = {0.1f, 0.1f, 0.1f, 1.0f};
    // The comma operator sets all three components in one statement.
    light.direction[0] = dx, light.direction[1] = dy, light.direction[2] = dz;
    return light;
}

TEST_F(GfxFixedFunction, DirectionalLightAmbientAndVertexColourSources) {
    GfxMaterial material = {};
    material.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    material.ambient = {1.0f, 0.0f, 0.5f, 1.0f};
    // The material's emissive and specular colours stay zero from the {} initialiser, so only the
    // ambient and diffuse terms remain.
    device->setMaterial(material);
    // A global ambient of 0x20 becomes ga = 32 / 255, about 0.125.
    device->setRenderState(GFX_RS_AMBIENT, 0xFF202020);
    // The direction (0, -1, -1) is not unit length. nl = 0.7071 assumes the device normalises it:
    // (0, 1, 1) / sqrt(2) dotted with the normal (0, 0, 1).
    device->setLight(0, sun(0.0f, -1.0f, -1.0f));   // 45 degrees onto the quad
    device->lightEnable(0, true);
    device->setRenderState(GFX_RS_LIGHTING, 1);
    const float nl = 0.70710678f;
    const float ga = 0x20 / 255.0f;
    const float ld[3] = {0.8f, 0.9f, 1.0f};
    // This is the drawn vertex colour 0xFF00FF00, which is what the COLOR1 source supplies.
    const float green[3] = {0.0f, 1.0f, 0.0f};

    struct LightCase {
        const char* what;
        uint32_t colorVertex, diffuseSource, ambientSource;
        const float* diffuse;   // the material colours that take part
        const float* ambient;
    };
    const float md[3] = {0.5f, 0.25f, 1.0f};
    const float ma[3] = {1.0f, 0.0f, 0.5f};
    const LightCase cases[] = {
        {"material colours", 0, GFX_MCS_COLOR1, GFX_MCS_COLOR1, md, ma},
        {"vertex colour as diffuse", 1, GFX_MCS_COLOR1, GFX_MCS_MATERIAL, green, ma},
        {"vertex colour as both", 1, GFX_MCS_COLOR1, GFX_MCS_COLOR1, green, green},
        {"vertex colour as ambient", 1, GFX_MCS_MATERIAL, GFX_MCS_COLOR1, md, green},
        {"the material again after tracking stops", 1, GFX_MCS_MATERIAL, GFX_MCS_MATERIAL, md, ma},
    };
    for (const LightCase& c : cases) {
        device->setRenderState(GFX_RS_COLORVERTEX, c.colorVertex);
        device->setRenderState(GFX_RS_DIFFUSEMATERIALSOURCE, c.diffuseSource);
        device->setRenderState(GFX_RS_AMBIENTMATERIALSOURCE, c.ambientSource);
        float want[3];
        // The result is the ambient source times (global ambient + light ambient) plus the diffuse
        // source times the light's diffuse times N·L. For material colours, red = 1.0 * 0.2255 +
        // 0.5 * 0.8 * 0.7071, about 0.508.
        for (int i = 0; i < 3; ++i) want[i] = c.ambient[i] * (ga + 0.1f) + c.diffuse[i] * ld[i] * nl;
        expectColor(drawAt(-50.0f, 0xFF00FF00), want, c.what);
    }

    // The last case left both sources on MATERIAL. With the light off, only the material ambient
    // times the global ambient remains, and green is 0.
    device->lightEnable(0, false);
    const float ambientOnly[3] = {ma[0] * ga, ma[1] * ga, ma[2] * ga};
    expectColor(drawAt(-50.0f, 0xFF00FF00), ambientOnly, "light off: the global ambient alone");
}

TEST_F(GfxFixedFunction, LightTakesTheViewItIsDrawnWith) {
    GfxMaterial material = {};
    material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    device->setMaterial(material);
    // The material's ambient is zero, so both ambient terms vanish. A white diffuse material then
    // gives exactly the light's diffuse colour head-on.
    device->setRenderState(GFX_RS_COLORVERTEX, 0);
    device->setRenderState(GFX_RS_LIGHTING, 1);
    device->setLight(0, sun(0.0f, 0.0f, -1.0f));   // straight onto the quad
    device->lightEnable(0, true);
    // N·L = 1 for the direction (0, 0, -1), so the expected colour is the light's diffuse colour
    // times 1.
    const float lit[3] = {0.8f + 0.0f, 0.9f, 1.0f};
    expectColor(drawAt(-50.0f, 0xFFFFFFFF), lit, "head-on");
    // World and view both half turns: the quad stays put, the light now
    // shines away from it.
    device->setTransform(GFX_TS_VIEW, HALF_TURN_Y);
    // Each half turn negates x and z. World and view cancel for the quad's position and normal.
    // The light was set under the identity view, but it now takes the half-turned view and points
    // along +z, so N·L is negative and clamps to zero. With no ambient, the pixel is black.
    device->setTransform(GFX_TS_WORLD, HALF_TURN_Y);
    const float dark[3] = {0.0f, 0.0f, 0.0f};
    expectColor(drawAt(-50.0f, 0xFFFFFFFF), dark, "the light turned with the view");
    device->setTransform(GFX_TS_VIEW, IDENTITY);
    // Restoring both transforms must bring back the head-on colour, so the turned view leaves
    // nothing behind in the light.
    device->setTransform(GFX_TS_WORLD, IDENTITY);
    expectColor(drawAt(-50.0f, 0xFFFFFFFF), lit, "back again");
}

TEST_F(GfxFixedFunction, PreTransformedDrawsIgnoreLightAndFog) {
    device->setRenderState(GFX_RS_LIGHTING, 1);
    device->setRenderState(GFX_RS_FOGENABLE, 1);
    device->setRenderState(GFX_RS_FOGVERTEXMODE, GFX_FOG_LINEAR);
    // A fog range of 0 to 0.001 makes any world draw at depth 50 all fog, pure blue.
    device->setRenderState(GFX_RS_FOGSTART, floatBits(0.0f));
    device->setRenderState(GFX_RS_FOGEND, floatBits(0.001f));
    device->setRenderState(GFX_RS_FOGCOLOR, 0xFF0000FF);
    // This is the layout of XYZRHW plus DIFFUSE: four floats and one colour, 20 bytes, which is
    // passed as the stride.
    struct Screen {
        float x, y, z, rhw;
        uint32_t diffuse;
    };
    // Corners at -0.5 and W - 0.5 cover every pixel of the 32 by 32 buffer.
    const Screen v[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFF00FF00},
                         {W - 0.5f, -0.5f, 0.5f, 1, 0xFF00FF00},
                         {-0.5f, H - 0.5f, 0.5f, 1, 0xFF00FF00},
                         {W - 0.5f, H - 0.5f, 0.5f, 1, 0xFF00FF00}};
    device->setVertexFormat(GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE);
    ASSERT_EQ(device->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), GFX_OK);
    ASSERT_EQ(device->drawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, v, sizeof(Screen)), GFX_OK);
    uint32_t pixels[W * H];
    ASSERT_TRUE(device->readBackBuffer(pixels, W, H));
    // Exact green shows that neither lighting nor fog touched the screen-space vertices.
    EXPECT_EQ(pixels[(H / 2) * W + W / 2], 0xFF00FF00u);
    device->setVertexFormat(FORMAT);
    const float fogged[3] = {0.0f, 0.0f, 1.0f};
    // Lighting is turned off so the world quad keeps its vertex colour, and the blue that is
    // expected comes only from fog that is still in force.
    device->setRenderState(GFX_RS_LIGHTING, 0);
    expectColor(drawAt(-50.0f, 0xFF00FF00), fogged, "world draws still fogged after");
}

TEST(GfxFixedRecording, LightsAndFixedStatesAreLogged) {
    // This test uses the recording backend without the fixture, so it opens and closes the backend
    // itself.
    ASSERT_TRUE(GFX_RECORDING.open());
    GfxDevice* device = GFX_RECORDING.createDevice(GfxPresentParams{W, H, GFX_FORMAT_X8R8G8B8, true, true, GFX_FORMAT_D16, false});
    ASSERT_NE(device, nullptr);
    // The record is emptied after device creation, so the three calls below land at indices 0, 1
    // and 2.
    gfxRecordClear();
    device->setLight(0, sun(0.0f, -1.0f, 0.0f));
    device->lightEnable(0, true);
    device->setRenderState(GFX_RS_FOGCOLOR, 0xFF2C1428);
    // The light's direction (0, -1, 0) is written to three decimals.
    EXPECT_STREQ(gGfxRecord.lines[0], "setLight 0 3 0.000 -1.000 0.000");
    EXPECT_STREQ(gGfxRecord.lines[1], "lightEnable 0 1");
    char want[64];
    // The expected line is built from the enum's value, so the check holds whatever number
    // GFX_RS_FOGCOLOR has.
    snprintf(want, sizeof want, "setRenderState %d %u", (int)GFX_RS_FOGCOLOR, 0xFF2C1428u);
    EXPECT_STREQ(gGfxRecord.lines[2], want);
    GFX_RECORDING.destroyDevice(device);
    GFX_RECORDING.close();
}

}  // namespace
