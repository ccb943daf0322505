// The enemies' sample sheets as the game reads them from the packed data: a
// player tells the families apart by their silhouettes, the kinds of a
// family by their colours, and sees the creatures move on their step frames
// (the bats' and bees' wings beat); the story's people keep the person
// figure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "dungeon/dungeon.h"
#include "dungeon/enemies.h"
#include "engine/archive.h"
#include "engine/textures.h"
#include "platform/image.h"
#include "tests/harness/harness.h"

namespace {

constexpr int32_t FRAME_W = 64, FRAME_H = 96, CELL = 32, CELLS_PER_FRAME = 6, CELLS_PER_ROW = 8;
constexpr int32_t STEP_FRAMES = 5;   // frames 5 to 9 step, 0 to 4 stand

// One frame of a kind's sheet, put together from its six cells; the key's
// texels are 0 (clear).
struct Frame {
    std::vector<uint32_t> pixels;
    bool opaque(size_t i) const { return pixels[i] != 0; }
};

Frame readFrame(int32_t kind, int32_t frame) {
    Frame out;
    char path[32];
    snprintf(path, sizeof path, "bmp/chr/chr%02d.bmp", (int)gEnemyKinds[kind].modelNumber);
    int32_t size = getArchiveEntrySize(path);
    if (size <= 0) return out;
    std::vector<uint8_t> bytes((size_t)size);
    if (readArchiveEntry(path, bytes.data(), size) != size) return out;
    Image image = {};
    if (imageDecode(bytes.data(), bytes.size(), imageFileType(bytes.data(), bytes.size()), &image) != IMAGE_OK) return out;
    imageApplyColorKey(&image, TEXTURE_COLOR_KEY);
    out.pixels.assign((size_t)FRAME_W * FRAME_H, 0);
    for (int32_t k = 0; k < CELLS_PER_FRAME; ++k) {
        int32_t index = CELLS_PER_FRAME * frame + k;
        int32_t sx = index % CELLS_PER_ROW * CELL, sy = index / CELLS_PER_ROW * CELL;
        int32_t fx = k % 2 * CELL, fy = k / 2 * CELL;
        for (int32_t y = 0; y < CELL; ++y)
            for (int32_t x = 0; x < CELL; ++x)
                out.pixels[(size_t)(fy + y) * FRAME_W + (size_t)(fx + x)] =
                    image.pixels[(size_t)(sy + y) * (size_t)image.width + (size_t)(sx + x)];
    }
    imageFree(&image);
    return out;
}

// The share of the texels either silhouette covers that only one does.
float silhouetteDistance(const Frame& a, const Frame& b) {
    int32_t either = 0, one = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        either += a.opaque(i) || b.opaque(i);
        one += a.opaque(i) != b.opaque(i);
    }
    return either ? (float)one / (float)either : 0.0f;
}

// The mean colour of the texels that are neither clear nor the outline's
// near-black ink.
struct Colour {
    float r, g, b;
};
Colour meanColour(const Frame& f) {
    double r = 0, g = 0, b = 0;
    int32_t n = 0;
    for (uint32_t p : f.pixels) {
        int32_t pr = (int32_t)(p >> 16 & 0xFF), pg = (int32_t)(p >> 8 & 0xFF), pb = (int32_t)(p & 0xFF);
        if (!p || pr + pg + pb < 120) continue;
        r += pr, g += pg, b += pb, ++n;
    }
    return n ? Colour{(float)(r / n), (float)(g / n), (float)(b / n)} : Colour{0, 0, 0};
}

struct Family {
    const char* name;
    int32_t kinds[6];   // ended by -1
    float stepMoves;    // the least silhouette change from a stand frame to its step frame
};
// The wings' beat is the bats' and bees' motion in the air; the others
// squash, hop, wave or stride.
const Family FAMILIES[] = {
    {"slime", {KIND_SLIME_GREEN, KIND_SLIME_RED, KIND_SLIME_BLUE, KIND_SLIME_YELLOW, KIND_SLIME_PINK, KIND_SLIME_IRON}, 0.15f},
    {"bat", {KIND_BAT_YELLOW, KIND_BAT_GREEN, KIND_BAT_BLUE, KIND_BAT_RED, -1}, 0.4f},
    {"bee", {KIND_BEE_YELLOW, KIND_BEE_GREEN, KIND_BEE_RED, -1}, 0.2f},
    {"mushroom", {KIND_MUSHROOM_RED, KIND_MUSHROOM_VIOLET, -1}, 0.1f},
    {"pumpkin", {KIND_PUMPKIN, -1}, 0.1f},
    {"kobold", {KIND_KOBOLD, -1}, 0.05f},
    {"roper", {KIND_ROPER_GREEN, KIND_ROPER_RED, KIND_ROPER_BLUE, KIND_ROPER_YELLOW, KIND_ROPER_PINK, -1}, 0.1f},
    {"rabbit", {KIND_RABBIT, -1}, 0.1f},
    {"wren", {KIND_WREN, -1}, 0.1f},
    {"salamander", {KIND_WISP, -1}, 0.1f},
    {"golem", {KIND_GOLD_GOLEM, KIND_SILVER_GOLEM, -1}, 0.1f},
    {"bomb", {KIND_BOMB_RED, KIND_BOMB_BLUE, KIND_BOMB_GREEN, KIND_BOMB_YELLOW, -1}, 0.05f},
    {"knight", {KIND_KNIGHT_BLUE, KIND_KNIGHT_GRAY, KIND_KNIGHT_GOLD, KIND_KNIGHT_GREEN, KIND_KNIGHT_RED, -1}, 0.05f},
    {"skeleton", {KIND_SKELETON_WHITE, KIND_SKELETON_GOLD, -1}, 0.1f},
    {"ghost", {KIND_GHOST_O, KIND_GHOST_N, -1}, 0.1f},
};
// The story's people, who walk as the person figure.
const int32_t PEOPLE[] = {KIND_DUEL_THIEF, KIND_DUEL_ARCHER, KIND_ALMA, KIND_FATHER, KIND_WANDERER};

class SampleDataEnemyLooks : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.gfx = &GFX_RECORDING;
        ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    }
    void TearDown() override { harnessShutdown(); }
};

}   // namespace

// Facing the player, every family's silhouette differs from every other's,
// and from a person's, by a quarter of the texels either covers at least.
TEST_F(SampleDataEnemyLooks, EveryFamilyHasASilhouetteOfItsOwn) {
    std::vector<Frame> fronts;
    std::vector<const char*> names;
    for (const Family& f : FAMILIES) {
        fronts.push_back(readFrame(f.kinds[0], 0));
        names.push_back(f.name);
    }
    fronts.push_back(readFrame(PEOPLE[0], 0));
    names.push_back("person");
    for (size_t i = 0; i < fronts.size(); ++i) ASSERT_FALSE(fronts[i].pixels.empty()) << names[i];
    for (size_t i = 0; i < fronts.size(); ++i)
        for (size_t j = i + 1; j < fronts.size(); ++j)
            EXPECT_GE(silhouetteDistance(fronts[i], fronts[j]), 0.25f) << names[i] << " and " << names[j];
}

// The kinds of one family differ in colour.
TEST_F(SampleDataEnemyLooks, EachKindOfAFamilyHasItsOwnColour) {
    for (const Family& f : FAMILIES)
        for (int32_t i = 0; i < 6 && f.kinds[i] >= 0; ++i)
            for (int32_t j = i + 1; j < 6 && f.kinds[j] >= 0; ++j) {
                Colour a = meanColour(readFrame(f.kinds[i], 0)), b = meanColour(readFrame(f.kinds[j], 0));
                float apart = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
                EXPECT_GE(apart, 40.0f) << f.name << " kinds " << f.kinds[i] << " and " << f.kinds[j];
            }
}

// In every facing a creature's step frame is not its stand frame: the
// walk and the flight show.
TEST_F(SampleDataEnemyLooks, TheStepFramesMove) {
    for (const Family& f : FAMILIES)
        for (int32_t facing = 0; facing < STEP_FRAMES; ++facing) {
            float moved = silhouetteDistance(readFrame(f.kinds[0], facing), readFrame(f.kinds[0], facing + STEP_FRAMES));
            EXPECT_GE(moved, f.stepMoves) << f.name << " facing " << facing;
        }
}

// The duel bosses, the father and the townsfolk on the floors keep the
// person figure the shop's people share.
TEST_F(SampleDataEnemyLooks, TheStorysPeopleKeepThePersonFigure) {
    Frame person = readFrame(PEOPLE[0], 0);
    ASSERT_FALSE(person.pixels.empty());
    for (int32_t kind : PEOPLE) EXPECT_LE(silhouetteDistance(readFrame(kind, 0), person), 0.02f) << "kind " << kind;
}
