// The effect editor's preview seen through the real OpenGL backend: on the
// shop floor of a saved game with the editor switched on, a confirm shows
// the current definition (the sample bank's first, "spark") and a set (the
// first, "hit sparks") around the preview point, where the shop's camera
// sees it; told apart from the scene by drawing the same moment again
// without the particles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/config_index.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/screen_mapping.h"
#include "field/effect_editor.h"
#include "field/field_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr int32_t W = 640;
constexpr int32_t H = 480;
constexpr int32_t NEAR_PIXELS = 80;   // how far from the preview point's pixel its particles may show
constexpr int32_t MIN_PIXELS = 20;

int32_t brightness(uint32_t argb) {
    return (int32_t)((argb >> 16) & 0xFF) + (int32_t)((argb >> 8) & 0xFF) + (int32_t)(argb & 0xFF);
}

// The pixels near the preview point that the world's particles change in
// this moment's frame; *far counts those elsewhere.
int32_t previewPixels(int32_t* far) {
    static std::vector<uint32_t> with((size_t)W * H), without((size_t)W * H);
    static Particle kept[PARTICLE_POOL_SIZE];
    renderFrame();
    if (!harnessReadFrame(with.data(), W, H)) return -1;
    memcpy(kept, gParticles, sizeof kept);
    for (Particle& p : gParticles)
        if (p.screen == 0) p.definition = -1;
    renderFrame();
    bool read = harnessReadFrame(without.data(), W, H);
    memcpy(gParticles, kept, sizeof kept);
    if (!read) return -1;
    ScreenPoint at = {};
    mapWorldToScreen(EFFECT_PREVIEW_POINT[0], EFFECT_PREVIEW_POINT[1], EFFECT_PREVIEW_POINT[2], &at);
    int32_t near = 0;
    *far = 0;
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            size_t i = (size_t)y * W + (size_t)x;
            if (std::abs(brightness(with[i]) - brightness(without[i])) <= 24) continue;
            bool close = std::fabs((float)x - at.x) < NEAR_PIXELS && std::fabs((float)y - at.y) < NEAR_PIXELS;
            (close ? near : *far) += 1;
        }
    }
    return near;
}

class EffectEditorPreview : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harnessBootSavedGame(harnessDrawingOptions()));
        gEffectEditorOn = 1;
        holdButtons(0, 30);
    }
    void TearDown() override {
        gEffectEditorOn = 0;
        harnessShutdown();
    }
};

TEST_F(EffectEditorPreview, ConfirmShowsTheDefinitionAndTheSetAtThePreviewPoint) {
    ScreenPoint at = {};
    mapWorldToScreen(EFFECT_PREVIEW_POINT[0], EFFECT_PREVIEW_POINT[1], EFFECT_PREVIEW_POINT[2], &at);
    EXPECT_LT(at.depth, 0) << "in front of the shop's camera";
    EXPECT_TRUE(at.x > 0 && at.x < W && at.y > 0 && at.y < H) << at.x << "," << at.y;
    struct Case {
        const char* what;
        uint16_t before;   // the press that picks the editor
    };
    const Case CASES[] = {{"the definition", 0}, {"the set", BUTTON_CANCEL}};
    for (const Case& c : CASES) {
        if (c.before) tapButtons(c.before, 1);
        tapButtons(BUTTON_CONFIRM, 1);
        int32_t most = 0, far = 0;
        for (int32_t t = 0; t < 12; t += 2) {
            holdButtons(0, 2);
            int32_t elsewhere = 0;
            int32_t n = previewPixels(&elsewhere);
            if (n > most) most = n;
            far += elsewhere;
        }
        EXPECT_GT(most, MIN_PIXELS) << c.what;
        EXPECT_EQ(far, 0) << c.what << " shows only around the preview point";
    }
}

}  // namespace
