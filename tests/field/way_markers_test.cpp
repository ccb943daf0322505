// The floor's ways out against the floors they stand on, as the game reads
// the pictures from the packed data. The floor's magic circle blends its
// picture by its own colour (SRCALPHA, INVSRCCOLOR with an opaque picture:
// the floor is kept where the picture is dark and lifted toward the
// picture's colour where it is bright), so it can only brighten what lies
// under it, and a floor too bright would hide it: the ring read as a pale
// glow on the first snow. A room's middle, where a generated floor lays its
// circle, is rock or snow in the cave blocks; on each, both of the ring's
// bands lift the floor's mean colour by a quarter of the scale or more. The
// gate home, a door model lit as the rock is, once read as one more brown
// crate beside the trial's chest: its picture's mean colour stands that far
// from the rock's too. A find lying on the floor is its item's icon, drawn
// as its picture is (the colour added is none): a dark blue gem on the rock
// was walked past, so a ring of every icon lifts both floors by as much.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "shop/item_icon_cells.h"
#include "tests/harness/harness.h"
#include "tests/harness/packed_picture.h"

namespace {

struct Rgb {
    float r, g, b;
};

Rgb rgbOf(uint32_t argb) {
    return {(float)((argb >> 16) & 0xFF) / 255.0f, (float)((argb >> 8) & 0xFF) / 255.0f, (float)(argb & 0xFF) / 255.0f};
}

float luminance(const Rgb& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

Rgb meanColour(const std::vector<uint32_t>& texels) {
    Rgb sum{0.0f, 0.0f, 0.0f};
    for (uint32_t t : texels) {
        const Rgb c = rgbOf(t);
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
    }
    const float n = (float)texels.size();
    return {sum.r / n, sum.g / n, sum.b / n};
}

// The circle's blend of an opaque texel over the floor.
Rgb overFloor(const Rgb& ring, const Rgb& floor) {
    return {ring.r + floor.r * (1.0f - ring.r), ring.g + floor.g * (1.0f - ring.g), ring.b + floor.b * (1.0f - ring.b)};
}

// The two floors a generated room's middle lays in the cave blocks.
const char* const ROOM_FLOORS[2] = {"xfile/cave/cave_floor.bmp", "xfile/cave/yuki_cave.bmp"};

// A quarter of the luminance scale.
constexpr float STANDS_OUT = 0.25f;

}  // namespace

TEST(WayOnRing, BothBandsStandOutOnTheRockAndTheSnowOfARoomsMiddle) {
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    const PackedPicture ring = readPackedPicture("bmp/mahoujin.bmp");
    ASSERT_EQ(ring.width, 128);
    // Along the picture's middle row from its centre out: the pad's gold rim
    // and the pale band inside it.
    const Rgb bands[2] = {rgbOf(ring.at(64 + 18, 64)), rgbOf(ring.at(64 + 13, 64))};
    for (const char* floorPicture : ROOM_FLOORS) {
        const PackedPicture picture = readPackedPicture(floorPicture);
        ASSERT_FALSE(picture.pixels.empty()) << floorPicture;
        const Rgb floor = meanColour(picture.pixels);
        for (const Rgb& band : bands)
            EXPECT_GE(luminance(overFloor(band, floor)) - luminance(floor), STANDS_OUT)
                << floorPicture << ": the ring's band (" << band.r << ", " << band.g << ", " << band.b << ")";
    }
    harnessShutdown();
}

TEST(WayHome, TheGatesPictureStandsOutFromTheRock) {
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    const PackedPicture gate = readPackedPicture("xfile/tree/obj_door.bmp");
    const PackedPicture rock = readPackedPicture("xfile/cave/cave_floor.bmp");
    ASSERT_FALSE(gate.pixels.empty());
    ASSERT_FALSE(rock.pixels.empty());
    EXPECT_GE(luminance(meanColour(gate.pixels)) - luminance(meanColour(rock.pixels)), STANDS_OUT);
    harnessShutdown();
}

TEST(Finds, EveryItemIconHasARingThatStandsOutOnTheRockAndTheSnow) {
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    Rgb floors[2];
    for (int32_t f = 0; f < 2; ++f) floors[f] = meanColour(readPackedPicture(ROOM_FLOORS[f]).pixels);
    int32_t icons = 0;
    for (int32_t category = 0; category < 100; ++category) {
        char path[ITEM_ICON_SHEET_NAME_SIZE];
        itemIconSheetName(category, path);
        const PackedPicture sheet = readPackedPicture(path);
        for (int32_t top = 0; top + 32 <= sheet.height; top += 32)
            for (int32_t left = 0; left + 32 <= sheet.width; left += 32) {
                int32_t drawn = 0, bright[2] = {0, 0};
                for (int32_t y = top; y < top + 32; ++y)
                    for (int32_t x = left; x < left + 32; ++x) {
                        if ((sheet.at(x, y) & 0xFFFFFF) == 0x00FF00) continue;   // the colour key
                        ++drawn;
                        for (int32_t f = 0; f < 2; ++f)
                            bright[f] += luminance(rgbOf(sheet.at(x, y))) - luminance(floors[f]) >= STANDS_OUT;
                    }
                if (drawn == 0) continue;
                ++icons;
                for (int32_t f = 0; f < 2; ++f)
                    EXPECT_GE(bright[f] * 5, drawn) << path << " cell (" << left << ", " << top << ") on " << ROOM_FLOORS[f];
            }
    }
    EXPECT_GT(icons, 0);
    harnessShutdown();
}
