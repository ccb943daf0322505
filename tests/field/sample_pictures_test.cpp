// The HUD's sample pictures as the game reads them from the packed data:
// every cell of field/hud_cells.h that the drawing code reads holds what it
// is drawn for. The adventurer panel's back is solid under its bars and its
// frame clear over them; the bars fill their cells; the labels and glyphs
// lie whole inside their cells (their edges clear, so no sliver of a
// neighbour shows); each digit cell reads as its own digit; the portraits,
// skill and emotion icons, gauge cells, the enemy panel's pieces, the top
// bar's plate, the minimap's tiles and its dots are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "field/hud_cells.h"
#include "shop/window_cells.h"
#include "tests/harness/harness.h"
#include "tests/harness/packed_picture.h"

namespace {

// The texels a cell covers: from its left and top edges up to, not
// including, its right and bottom ones.
struct Box {
    int32_t left, top, right, bottom;
};
Box boxOf(const SpriteSource& cell) {
    return {(int32_t)cell.left, (int32_t)cell.top, (int32_t)(cell.right + 0.5f), (int32_t)(cell.bottom + 0.5f)};
}

int32_t inkCount(const PackedPicture& p, const Box& b) {
    int32_t n = 0;
    for (int32_t y = b.top; y < b.bottom; ++y)
        for (int32_t x = b.left; x < b.right; ++x) n += p.alpha(x, y) > 128;
    return n;
}

// No ink on the cell's outermost rows and columns.
bool edgesClear(const PackedPicture& p, const Box& b) {
    for (int32_t x = b.left; x < b.right; ++x)
        if (p.alpha(x, b.top) > 32 || p.alpha(x, b.bottom - 1) > 32) return false;
    for (int32_t y = b.top; y < b.bottom; ++y)
        if (p.alpha(b.left, y) > 32 || p.alpha(b.right - 1, y) > 32) return false;
    return true;
}

// Floor rather than the dark ground.
bool lit(uint32_t argb) {
    int32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (argb >> 24) > 128 && r + g + b > 3 * 64;
}

// The largest of two colours' channel differences.
int32_t difference(uint32_t a, uint32_t b) {
    int32_t most = 0;
    for (int32_t shift : {16, 8, 0}) {
        int32_t d = (int32_t)((a >> shift) & 0xFF) - (int32_t)((b >> shift) & 0xFF);
        most = std::max(most, d < 0 ? -d : d);
    }
    return most;
}

// A pixel of a 48-texel minimap tile drawn 16 pixels across: the mean of
// the 3 x 3 texels it covers.
uint32_t shown(const PackedPicture& m, int32_t x0, int32_t y0, int32_t px, int32_t py) {
    int32_t sum[3] = {};
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            for (int32_t k = 0; k < 3; ++k) sum[k] += (int32_t)((m.at(x0 + 3 * px + x, y0 + 3 * py + y) >> (16 - 8 * k)) & 0xFF);
    return 0xFF000000u | (uint32_t)(sum[0] / 9) << 16 | (uint32_t)(sum[1] / 9) << 8 | (uint32_t)(sum[2] / 9);
}

bool bright(uint32_t argb) {
    int32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (argb >> 24) > 128 && r + g + b > 3 * 160;
}

// What a digit reads as: the bright strokes of the cell matched against
// 5 x 7 patterns of the digits and the slash (10), each pattern scaled to
// the strokes' own extent; -1 when the cell holds no strokes.
constexpr uint8_t GLYPHS[11][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10},
};
int32_t readGlyph(const PackedPicture& p, const Box& b) {
    int32_t x0 = b.right, y0 = b.bottom, x1 = b.left - 1, y1 = b.top - 1;
    for (int32_t y = b.top; y < b.bottom; ++y)
        for (int32_t x = b.left; x < b.right; ++x)
            if (bright(p.at(x, y))) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < x0) return -1;
    int32_t best = -1, bestMisses = 1 << 30;
    for (int32_t g = 0; g < 11; ++g) {
        int32_t c0 = 5, c1 = -1;
        for (int32_t r = 0; r < 7; ++r)
            for (int32_t c = 0; c < 5; ++c)
                if (GLYPHS[g][r] >> (4 - c) & 1) c0 = std::min(c0, c), c1 = std::max(c1, c);
        float dotW = (float)(x1 - x0 + 1) / (float)(c1 - c0 + 1), dotH = (float)(y1 - y0 + 1) / 7.0f;
        int32_t misses = 0;
        for (int32_t r = 0; r < 7; ++r)
            for (int32_t c = c0; c <= c1; ++c) {
                int32_t x = x0 + (int32_t)(((float)(c - c0) + 0.5f) * dotW);
                int32_t y = y0 + (int32_t)(((float)r + 0.5f) * dotH);
                misses += bright(p.at(x, y)) != (bool)(GLYPHS[g][r] >> (4 - c) & 1);
            }
        if (misses < bestMisses) best = g, bestMisses = misses;
    }
    return bestMisses == 0 ? best : -2;
}

// The relative luminance of an sRGB colour, and the contrast ratio of two
// (1 for one colour, 21 for black on white), as readability is measured.
double luminance(uint32_t rgb) {
    double l = 0.0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int32_t k = 0; k < 3; ++k) {
        const double c = (double)((rgb >> (16 - 8 * k)) & 0xFF) / 255.0;
        l += weights[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return l;
}
double contrast(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The mean colour of the box's solid texels.
uint32_t meanColour(const PackedPicture& p, const Box& b) {
    int64_t sum[3] = {}, n = 0;
    for (int32_t y = b.top; y < b.bottom; ++y)
        for (int32_t x = b.left; x < b.right; ++x) {
            if (p.alpha(x, y) < 200) continue;
            for (int32_t k = 0; k < 3; ++k) sum[k] += (p.at(x, y) >> (16 - 8 * k)) & 0xFF;
            ++n;
        }
    if (n == 0) return 0;
    return (uint32_t)(sum[0] / n) << 16 | (uint32_t)(sum[1] / n) << 8 | (uint32_t)(sum[2] / n);
}
}   // namespace

class SamplePictures : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.gfx = &GFX_RECORDING;
        ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    }
    void TearDown() override { harnessShutdown(); }
};

TEST_F(SamplePictures, TheAdventurerPanelSheetHoldsTheCellsThePanelReads) {
    PackedPicture p = readPackedPicture("bmp/hpmp_base.tga");
    ASSERT_EQ(p.width, 512);
    ASSERT_EQ(p.height, 512);

    // The back is solid under the bars and the ring; the frame, drawn over
    // the bars, is clear there and draws the edges.
    for (const SpriteSource& trough : {HPMP_PANEL_HP_TROUGH, HPMP_PANEL_SP_TROUGH}) {
        int32_t cx = (int32_t)((trough.left + trough.right) / 2), cy = (int32_t)((trough.top + trough.bottom) / 2);
        EXPECT_GT(p.alpha(cx, cy), 128u) << "the back under a bar at " << cx << ", " << cy;
        EXPECT_EQ(p.alpha(cx, cy + (int32_t)HPMP_PANEL_FRAME.top), 0u) << "the frame over a bar";
        EXPECT_GT(p.alpha((int32_t)trough.left + 1, cy + (int32_t)HPMP_PANEL_FRAME.top), 128u) << "the trough's edge";
    }
    EXPECT_GT(p.alpha((int32_t)HPMP_PANEL_RING_X, (int32_t)HPMP_PANEL_RING_Y), 128u) << "the back under the ring";
    EXPECT_EQ(p.alpha((int32_t)HPMP_PANEL_RING_X, (int32_t)(HPMP_PANEL_RING_Y + HPMP_PANEL_FRAME.top)), 0u)
        << "the frame over the portrait";
    EXPECT_GT(inkCount(p, boxOf(HPMP_PANEL_FRAME)), 2000);

    // The bars fill their cells from the left edge to the right one, HP in
    // green and SP in blue.
    for (int32_t bar = 0; bar < 2; ++bar) {
        Box b = boxOf(bar ? HPMP_SP_BAR : HPMP_HP_BAR);
        for (int32_t x = b.left; x < b.right; ++x)
            for (int32_t y = b.top; y < b.bottom; y += 8) {
                uint32_t c = p.at(x, y);
                ASSERT_EQ(c >> 24, 0xFFu) << "bar " << bar << " at " << x << ", " << y;
                int32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, bl = c & 0xFF;
                bool hue = bar ? bl > r && bl > g : g > r && g > bl;
                EXPECT_TRUE(hue) << (bar ? "the SP bar at " : "the HP bar at ") << x << ", " << y;
            }
    }

    // Labels and digits whole inside their cells; each digit reads as itself.
    for (const SpriteSource& label : {HPMP_HP_LABEL, HPMP_SP_LABEL, HPMP_ENEMY_HP_LABEL, HPMP_CHARGE_LABEL,
                                      HPMP_GEM_LABEL, HPMP_GEM_LABEL_NEW}) {
        Box b = boxOf(label);
        EXPECT_GT(inkCount(p, b), 60) << "label at " << b.left << ", " << b.top;
        if (label.bottom - label.top > 20) {
            EXPECT_TRUE(edgesClear(p, b)) << "label at " << b.left << ", " << b.top;
        }
    }
    for (int32_t d = 0; d <= SMALL_DIGIT_SLASH; ++d) {
        float small = HPMP_SMALL_DIGIT_LEFT + 24.0f * (float)d, popup = HPMP_POPUP_DIGIT_LEFT + 20.0f * (float)d;
        Box cells[2] = {boxOf({small, HPMP_SMALL_DIGIT_TOP, small + 24.0f, HPMP_SMALL_DIGIT_TOP + 24.0f}),
                        boxOf({popup, 432.0f, popup + 19.0f, 456.0f})};
        for (const Box& b : cells) {
            EXPECT_EQ(readGlyph(p, b), d) << "the digit cell at " << b.left << ", " << b.top;
            EXPECT_TRUE(edgesClear(p, b)) << "the digit cell at " << b.left << ", " << b.top;
        }
    }

    // A portrait, a row of skill icons and an emotion icon for each.
    for (int32_t a = 0; a < HPMP_PORTRAIT_COUNT; ++a) {
        float left = (float)(a % 6) * HPMP_PORTRAIT_SIZE, top = HPMP_PORTRAIT_TOP + (float)(a / 6) * HPMP_PORTRAIT_SIZE;
        EXPECT_GT(inkCount(p, boxOf({left, top, left + HPMP_PORTRAIT_SIZE, top + HPMP_PORTRAIT_SIZE})), 4000)
            << "portrait " << a;
        for (int32_t i = 0; i < 5; ++i) {
            float x = HPMP_SKILL_LEFT + 32.0f * (float)i, y = HPMP_SKILL_TOP + 32.0f * (float)a;
            EXPECT_GT(inkCount(p, boxOf({x, y, x + 32.0f, y + 32.0f})), 400) << "skill " << i << " of " << a;
        }
    }
    for (int32_t c = 0; c < 8; ++c) {
        float x = HPMP_EMOTION_LEFT + 48.0f * (float)(c % 4), y = 48.0f * (float)(c / 4);
        EXPECT_GT(inkCount(p, boxOf({x, y, x + 48.0f, y + 48.0f})), 600) << "emotion " << c;
    }
    for (int32_t level = 0; level < 6; ++level) {
        float x = HPMP_CHARGE_CELL_LEFT + 16.0f * (float)level;
        EXPECT_GT(inkCount(p, boxOf({x, 256.0f, x + 15.0f, 279.0f})), 200) << "charge level " << level;
    }
    for (const SpriteSource& gem : {HPMP_GEM_FILL, HPMP_GEM_FILL_NEW, HPMP_GEM_BACK})
        EXPECT_GT(inkCount(p, boxOf(gem)), 150) << "gem cell at " << gem.left;
}

TEST_F(SamplePictures, TheEnemyPanelAndTheTopBarHoldTheirCells) {
    PackedPicture e = readPackedPicture("bmp/ene_hp2.tga");
    ASSERT_EQ(e.width, 512);
    ASSERT_EQ(e.height, 256);
    EXPECT_GT(inkCount(e, boxOf(ENEHP_FRAME)), 1000);
    EXPECT_GT(inkCount(e, boxOf(ENEHP_BAR_BACK)), 3000);
    EXPECT_GT(inkCount(e, boxOf(ENEHP_BAR_FILL)), 3000);
    EXPECT_GT(inkCount(e, boxOf(ENEHP_LEVEL_LABEL)), 20);
    for (int32_t d = 0; d < 10; ++d) {
        float left = ENEHP_DIGIT_LEFT + 24.0f * (float)d;
        Box b = boxOf({left, ENEHP_DIGIT_TOP, left + 24.0f, ENEHP_DIGIT_TOP + 24.0f});
        EXPECT_EQ(readGlyph(e, b), d) << "enemy level digit " << d;
        EXPECT_TRUE(edgesClear(e, b)) << "enemy level digit " << d;
    }

    PackedPicture w = readPackedPicture("bmp/item_win.tga");
    ASSERT_EQ(w.width, 1024);
    ASSERT_EQ(w.height, 1024);
    EXPECT_GT(inkCount(w, boxOf(ITEMWIN_TOP_PANEL)), 20000);
    EXPECT_GT(inkCount(w, boxOf(ITEMWIN_MENU_ROW)), 240 * 64 * 8 / 10) << "the menu rows' plate";
    EXPECT_GT(inkCount(w, boxOf(ITEMWIN_LARGE_SIGN)), 200);
    EXPECT_GT(inkCount(w, boxOf(ITEMWIN_LARGE_COMMA)), 10);
    for (int32_t d = 0; d < 10; ++d) {
        float left = ITEMWIN_LARGE_DIGIT_LEFT + 24.0f * (float)d;
        EXPECT_EQ(readGlyph(w, boxOf({left, ITEMWIN_LARGE_DIGIT_TOP, left + 24.0f, ITEMWIN_LARGE_DIGIT_TOP + 24.0f})), d)
            << "large digit " << d;
    }
}

// The floor plate names the dungeon: each dungeon's name cell (the Boss Rush
// shows its course's) holds its name on the left, leaving the plate's right
// part, where the floor number goes, clear; the last dungeon's smaller cell
// holds its own. Nothing else of the picture lies on them.
TEST_F(SamplePictures, TheFloorPlateNamesEveryDungeon) {
    PackedPicture w = readPackedPicture("bmp/item_win.tga");
    ASSERT_EQ(w.width, 1024);
    constexpr float NUMBER_LEFT = 92.0f;   // the digits' place on the plate, from the name's left
    for (int32_t d = 0; d < PLATE_LAST_DUNGEON; ++d) {
        float top = ITEMWIN_DUNGEON_NAME_TOP + 40.0f * (float)d;
        Box name = boxOf({448.0f, top, 448.0f + NUMBER_LEFT, top + 40.0f});
        Box number = boxOf({448.0f + NUMBER_LEFT, top, 628.0f, top + 40.0f});
        EXPECT_GT(inkCount(w, name), 100) << "dungeon " << d;
        EXPECT_TRUE(edgesClear(w, boxOf({448.0f, top, 628.0f, top + 40.0f}))) << "dungeon " << d;
        EXPECT_EQ(inkCount(w, number), 0) << "dungeon " << d;
    }
    EXPECT_GT(inkCount(w, boxOf(ITEMWIN_LAST_DUNGEON_NAME)), 100);
    EXPECT_TRUE(edgesClear(w, boxOf(ITEMWIN_LAST_DUNGEON_NAME)));
}

// Each tile opens toward the sides its shape and turn link, and only those:
// the middle of each side is the floor where a corridor leaves, the dark
// ground elsewhere; both block sets alike. Seen at the size the HUD draws a
// tile (16 pixels, a texel in three), the room's middle 8 pixels are floor,
// a pale wall line round it, and every dot's colour stands out on the floor
// as the floor does on the ground. The dots are opaque.
TEST_F(SamplePictures, TheMinimapTilesOpenTowardTheirLinkedSides) {
    PackedPicture m = readPackedPicture("bmp/map.bmp");
    ASSERT_EQ(m.width, 256);
    ASSERT_EQ(m.height, 512);
    // Sides up, left, right, down of the five shapes in turn 0; a quarter
    // turn takes each side to the next one clockwise.
    static const int32_t TURN0[MAP_TILE_COLUMNS][4] = {
        {1, 1, 1, 1}, {0, 1, 1, 0}, {1, 1, 1, 0}, {1, 0, 1, 0}, {0, 0, 1, 0}};
    const int32_t t = MAP_TILE_SIZE;
    for (int32_t set = 0; set < 2; ++set)
        for (int32_t turn = 0; turn < 4; ++turn)
            for (int32_t shape = 0; shape < MAP_TILE_COLUMNS; ++shape) {
                // Clockwise order up, right, down, left.
                int32_t clockwise[4] = {TURN0[shape][0], TURN0[shape][2], TURN0[shape][3], TURN0[shape][1]};
                int32_t x0 = shape * t, y0 = (turn + MAP_SET_B_TILE_ROW * set) * t;
                const int32_t probes[4][2] = {{t / 2, 1}, {t - 2, t / 2}, {t / 2, t - 2}, {1, t / 2}};
                for (int32_t side = 0; side < 4; ++side) {
                    bool open = clockwise[(side - turn + 4) % 4] != 0;
                    uint32_t c = m.at(x0 + probes[side][0], y0 + probes[side][1]);
                    EXPECT_EQ(lit(c), open) << "set " << set << " shape " << shape << " turn " << turn << " side " << side;
                }
                EXPECT_TRUE(lit(m.at(x0 + t / 2, y0 + t / 2))) << "the room of shape " << shape;
                EXPECT_FALSE(lit(m.at(x0 + 2, y0 + 2))) << "the ground of shape " << shape;
                // At 16 pixels: the room's middle 8 floor, its corner a wall.
                const uint32_t floor = shown(m, x0, y0, 8, 8);
                for (int32_t py = 4; py < 12; ++py)
                    for (int32_t px = 4; px < 12; ++px)
                        EXPECT_LT(difference(shown(m, x0, y0, px, py), floor), 24)
                            << "set " << set << " shape " << shape << " turn " << turn << ": pixel " << px << ", " << py;
                EXPECT_TRUE(bright(shown(m, x0, y0, 3, 3))) << "set " << set << " shape " << shape << ": the wall";
                EXPECT_GE(difference(floor, shown(m, x0, y0, 0, 0)), 64) << "set " << set << ": floor and ground";
                for (uint32_t dot : {0xFFFFFFFFu, 0xFFFF0000u, 0xFFFF7FFFu, 0xFF00FFFFu, 0xFFFFFF00u})
                    EXPECT_GE(difference(floor, dot), 120) << "set " << set << ": the dot " << std::hex << dot;
            }
    for (int32_t dot = 0; dot < 4; ++dot)
        EXPECT_TRUE(bright(m.at((int32_t)MAP_DOT_PLAYER.left + 8 * dot + 4, (int32_t)MAP_DOT_PLAYER.top + 4))) << "dot " << dot;
}

// After a defeat the item choice's bars are written on: the kept items in
// their rows' trend colours (a rising good red, a steady one grey, a
// falling one blue, a slumped one pure blue) and the first bar's "Confirm"
// in the bar's own ink. The bar's ground, inside its border, sets each of
// them off as large text needs (a contrast of 3 to 1); a navy bar left a
// slumped "Fire Pepper+3" dark blue on dark blue.
TEST_F(SamplePictures, TheItemChoiceBarSetsOffEveryInkWrittenOnIt) {
    const PackedPicture w = readPackedPicture("bmp/item_win.tga");
    ASSERT_EQ(w.width, 1024);
    const Box bar = boxOf(ITEMWIN_CHOICE_BAR);
    constexpr int32_t BORDER = 6;
    const uint32_t ground = meanColour(w, {bar.left + BORDER, bar.top + BORDER, bar.right - BORDER, bar.bottom - BORDER});
    struct Ink {
        const char* what;
        uint32_t rgb;
    };
    const Ink INKS[] = {{"a rising good", 0xFF4D4D},  {"a steady good", 0x7F7F7F},          {"a falling good", 0x4D4DFF},
                        {"a slumped good", 0x0000FF}, {"Confirm", ITEMWIN_CHOICE_BAR_INK}};
    constexpr double LARGE_TEXT_CONTRAST = 3.0;
    for (const Ink& ink : INKS)
        EXPECT_GE(contrast(ground, ink.rgb), LARGE_TEXT_CONTRAST) << ink.what << " on the bar's ground " << std::hex << ground;
}

// The shelf place before the heroine is marked on the floor with the item
// window picture's marker: its cell holds a ring of ink round a clear
// middle (the shelf's item shows through), its edges clear.
TEST_F(SamplePictures, TheItemWindowHoldsTheShelfPlaceMarker) {
    const PackedPicture w = readPackedPicture("bmp/item_win.tga");
    ASSERT_EQ(w.width, 1024);
    const Box cell = boxOf(ITEMWIN_PLACEMENT_MARKER);
    const int32_t side = cell.right - cell.left;
    EXPECT_GT(inkCount(w, cell), side * side / 4) << "the marker's ring";
    EXPECT_EQ(inkCount(w, {cell.left + side * 3 / 8, cell.top + side * 3 / 8, cell.right - side * 3 / 8,
                           cell.bottom - side * 3 / 8}),
              0)
        << "the marker's middle";
    EXPECT_TRUE(edgesClear(w, cell));
}
