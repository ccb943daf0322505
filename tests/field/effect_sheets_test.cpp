// The packed effect sheets as the game loads them (a BMP's key colour turns
// transparent): the cells that the 3D effect pass draws with alpha blending
// show no dark square around their picture, only keyed texels and bright
// ones; and every sheet's space between the cells is keyed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/archive.h"
#include "engine/engine_state.h"
#include "engine/state_snapshot.h"
#include "field/effect_cells.h"
#include "tests/harness/packed_picture.h"
#include "tests/temp_folder.h"

namespace {

constexpr uint32_t KEY_COLOUR = 0xFF00FF00;   // transparent once loaded
constexpr int32_t BRIGHT = 200;               // of 765: a crisp texel's least brightness

struct Sheet {
    const char* path;
    const EffectCell* cells;
    int32_t count;
};
const Sheet SHEETS[] = {
    {"bmp/effect_shot.bmp", SHOT_CELLS, (int32_t)(sizeof SHOT_CELLS / sizeof SHOT_CELLS[0])},
    {"bmp/effect.bmp", EFFECT_CELLS, (int32_t)(sizeof EFFECT_CELLS / sizeof EFFECT_CELLS[0])},
};

int32_t brightness(uint32_t argb) { return (int32_t)((argb >> 16) & 0xFF) + (int32_t)((argb >> 8) & 0xFF) + (int32_t)(argb & 0xFF); }

bool inCell(const EffectCell& c, int32_t x, int32_t y) { return x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h; }

class EffectSheets : public ::testing::TestWithParam<Sheet> {
protected:
    void SetUp() override { ASSERT_TRUE(openArchive()); }
    void TearDown() override { closeArchive(); }
    StateScope state{&ENGINE_STATE};
    WorkingDirectory inGame{TOLLI_GAME_DATA_DIR};
};

TEST_P(EffectSheets, AlphaDrawnCellsAreCrispAndTheRestIsKeyed) {
    const Sheet& sheet = GetParam();
    const PackedPicture image = readPackedPicture(sheet.path);
    ASSERT_FALSE(image.pixels.empty()) << sheet.path;
    int32_t crispShown = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint32_t texel = image.pixels[y * image.width + x] | 0xFF000000u;
            bool anyCell = false, crisp = false;
            for (int32_t i = 0; i < sheet.count; ++i) {
                if (!inCell(sheet.cells[i], x, y)) continue;
                anyCell = true;
                crisp = (sheet.cells[i].look & LOOK_CRISP) != 0;   // the last cell drawn there holds it
            }
            bool rows = y >= EFFECT_SMOKE_ROW && sheet.cells == EFFECT_CELLS;   // the animation rows
            if (!anyCell && !rows) {
                ASSERT_EQ(texel, KEY_COLOUR) << sheet.path << " at " << x << "," << y;
            }
            if (crisp && texel != KEY_COLOUR) {
                ASSERT_GE(brightness(texel), BRIGHT) << sheet.path << " at " << x << "," << y;
                ++crispShown;
            }
        }
    }
    EXPECT_GT(crispShown, 0) << "the crisp cells show something";
}

INSTANTIATE_TEST_SUITE_P(BothPictures, EffectSheets, ::testing::ValuesIn(SHEETS));

}  // namespace
