// The map passes: which pass draws a texture, the water frames, the cell
// culling by distance, the breakable objects' flash, the shop's chosen
// pictures and vending machines, the selected shelf's pulse, and the
// decoration choices of a damaged save.
#include "tests/field/world_fixture.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/frame_loop.h"
#include "engine/save_file.h"
#include "field/map_passes.h"
#include "shop/shop.h"

namespace {

// Each row holds the pass mapPassOfTexture should return for one texture name in three calls: a
// dungeon, a shop, and a shop with the third argument true.
struct PassCase {
    const char* name;
    int32_t dungeon, shop, shopNoLightTextures;
};
// The same name can land in different passes, e.g. kabe_x.tga is pass 1 in the dungeon but 0 in a
// shop, and hikari_a.bmp is 3 in both unless the third argument is true, when -1 is expected.
const PassCase PASS_CASES[] = {
    {"water_a.bmp", 2, 2, 2},       {"kabe_x.bmp", 0, 0, 0},       {"yuka_x.bmp", 0, 0, 0},
    {"shop_jutan9.bmp", 0, 0, 0},   {"kabe_x.tga", 1, 0, 0},       {"rock.tga", 1, 1, 1},
    {"hikari_a.bmp", 3, 3, -1},     {"hikari_a.tga", 1, 1, 1},     {"water_b.tga", 2, 2, 2},
    {"plain.bmp", 0, 0, 0},
};

TEST(MapPassClasses, FirstFlagInOrderDecides) {
    for (const PassCase& c : PASS_CASES) {
        MeshTextureEntry e = meshTextureFlags(c.name);
        // Alpha is taken from whether the name contains ".t", so the .tga names are alpha and the
        // .bmp names are not; rock.tga then expects pass 1 while plain.bmp expects 0.
        e.alpha = strstr(c.name, ".t") != nullptr;
        EXPECT_EQ(mapPassOfTexture(e, false, false), c.dungeon) << c.name;
        EXPECT_EQ(mapPassOfTexture(e, true, false), c.shop) << c.name;
        EXPECT_EQ(mapPassOfTexture(e, true, true), c.shopNoLightTextures) << c.name;
    }
}

TEST(MapPassWater, FramesAdvanceEverySpeedAndRepeat) {
    // Speed 4, 8 frames: a new frame every 4 drawn frames, a period of 32.
    for (int32_t n = 0; n < 64; ++n) {
        // The expected frame is (n / speed) % count; n = 13 gives 13 / 4 = 3, and n = 45 gives 11
        // % 8 = 3 again.
        EXPECT_EQ(waterFrame(n, 4, 8), (n / 4) % 8) << n;
        EXPECT_EQ(waterFrame(n, 4, 8), waterFrame(n + 32, 4, 8)) << n;
    }
    // The last frame of one period is at n = 31, and n = 32 wraps to frame 0.
    EXPECT_EQ(waterFrame(31, 4, 8), 7);
    EXPECT_EQ(waterFrame(32, 4, 8), 0);
    // A speed or count below 1 counts as 1 instead of dividing by zero.
    EXPECT_EQ(waterFrame(5, 0, 3), 2);
    // A negative speed is clamped too: 5 / 1 % 3 = 2.
    EXPECT_EQ(waterFrame(5, -2, 3), 2);
    // A count of 0 becomes 1, so every n gives frame 0.
    EXPECT_EQ(waterFrame(5, 1, 0), 0);
}

TEST(MapPassShelf, PulseSwingsBetween127And159) {
    // The starting bounds lie outside any grey value, so the first tick replaces both; lowAt and
    // highAt keep the ticks where the extremes fall.
    int32_t low = 1000, high = -1000, lowAt = 0, highAt = 0;
    for (int32_t tick = 0; tick < 63; ++tick) {
        int32_t g = shelfPulseGrey(tick);
        if (g < low) low = g, lowAt = tick;
        if (g > high) high = g, highAt = tick;
    }
    // Truncated toward zero: 159 only where the sine is exactly 1.
    EXPECT_EQ(low, 127);
    EXPECT_EQ(high, 158);
    // Every 7th tick up to 100000 checks that the bounds still hold for large tick values.
    for (int32_t tick = 0; tick < 100000; tick += 7) {
        EXPECT_GE(shelfPulseGrey(tick), 127) << tick;
        EXPECT_LE(shelfPulseGrey(tick), 159) << tick;
    }
    // Tick 0 gives 143, the middle of 127 and 159.
    EXPECT_EQ(shelfPulseGrey(0), 143);
    // The lowest grey comes about 16 ticks after the highest, with a tolerance of 1.
    EXPECT_NEAR(lowAt - highAt, 16, 1) << "half of a period of about 31 ticks";
}

TEST(MapPassVending, ModelsAndTurnArounds) {
    EXPECT_EQ(vendingModel(4, ITEM_VENDING_SMALL * 64), 6);
    // The key is the item times 64 plus a state; state 5 does not change the model, and the piece
    // type 3 gives model 5 where type 4 gives 6.
    EXPECT_EQ(vendingModel(3, ITEM_VENDING_SMALL * 64 + 5), 5) << "the key's low bits are the item's state";
    EXPECT_EQ(vendingModel(4, 5210 * 64), -1) << "no such model in the stage";
    EXPECT_EQ(vendingModel(3, 100 * 64), -1);
    const int32_t turned = ITEM_VENDING_LARGE * 64;
    // The count depends on both float arguments: at 1.5707964 it is 1 with 1.0 and 2 with 9.0, and
    // at 3.0 it is 1 with 9.0 and 0 with 1.0.
    EXPECT_EQ(vendingTurnArounds(4, turned, 0.0f, 9.0f), 1);
    EXPECT_EQ(vendingTurnArounds(4, turned, 1.5707964f, 1.0f), 1);
    EXPECT_EQ(vendingTurnArounds(4, turned, 1.5707964f, 9.0f), 2);
    EXPECT_EQ(vendingTurnArounds(4, turned, 3.0f, 9.0f), 1);
    EXPECT_EQ(vendingTurnArounds(4, turned, 3.0f, 1.0f), 0);
    // Only the large machine on a type 4 piece turns: type 3 or the small machine gives 0.
    EXPECT_EQ(vendingTurnArounds(3, turned, 0.0f, 9.0f), 0);
    EXPECT_EQ(vendingTurnArounds(4, ITEM_VENDING_SMALL * 64, 0.0f, 9.0f), 0);
}

TEST(MapPassShopChoices, OutOfRangeChoicesCountAsTheFirst) {
    EXPECT_EQ(shopDecorationChoice(3, 15), 3);
    // A choice equal to the count is already out of range, like -1 and 1 << 30 below, and each
    // falls back to 0.
    EXPECT_EQ(shopDecorationChoice(15, 15), 0);
    EXPECT_EQ(shopDecorationChoice(-1, 8), 0);
    EXPECT_EQ(shopDecorationChoice(1 << 30, 8), 0);
}

// A 3 by 3 dungeon grid in which three cells use block 0, a mesh with one rock subset, seen from
// 30 above the origin.
class MapPassDungeon : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        stage.maptype = 1;
        stage.drawcode = 1;
        rock = addTexture("rock.bmp");
        makeMesh(&gStageMeshes[0], {rock});
        gFloorGrid.roomsX = gFloorGrid.roomsY = 3;
        // Every cell starts empty so that only the three set below can draw.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c) gFloorGrid.mapGrid[r][c].blockId = -1;
        gFloorGrid.mapGrid[0][1].blockId = 0;   // d = 40 from an eye at the origin
        gFloorGrid.mapGrid[0][2].blockId = 0;   // d = 80
        gFloorGrid.mapGrid[2][0].blockId = 0;   // 80 ahead along z: d = 40
        gCamera.eye = Vector3{0.0f, 30.0f, 0.0f};
    }
    int32_t rock = 0;
};

TEST_F(MapPassDungeon, CellsFartherThanTheCameraModeReachAreSkipped) {
    // A column step adds 40 while rows add 20 each: two rows give 40 and five give 100.
    EXPECT_FLOAT_EQ(mapCellDistance(0, 0, 0, 1), 40.0f);
    EXPECT_FLOAT_EQ(mapCellDistance(0, 0, 0, 2), 80.0f);
    EXPECT_FLOAT_EQ(mapCellDistance(0, 0, 2, 0), 40.0f);
    EXPECT_FLOAT_EQ(mapCellDistance(0, 0, 5, 0), 100.0f);
    struct Case {
        int32_t cameraMode, singleBlock, want;
    };
    // Mode 0 draws the two cells at 40 and skips the one at 80, mode 2 draws all three, and a
    // single-room floor draws nothing while cell (1, 1) is empty and model 11 has no mesh.
    const Case cases[] = {{0, 0, 2}, {2, 0, 3}, {0, 1, 0}};
    for (const Case& c : cases) {
        gFieldCamera.cameraMode = c.cameraMode;
        gFloorGrid.singleBlockFloor = c.singleBlock;
        // Clearing the record before each draw keeps the count to this draw's calls alone.
        gfxRecordClear();
        drawMapGeometry(0);
        EXPECT_EQ(count("drawIndexedPrimitive"), c.want) << "camera mode " << c.cameraMode;
    }
    // A single-room floor: only cell (1, 1), however far, and with no block
    // it shows model 11.
    makeMesh(&gStageMeshes[MAP_EMPTY_CELL_MODEL], {rock});
    // singleBlockFloor is still 1 from the last case, so the eye far off still draws the one cell.
    gCamera.eye = Vector3{5000.0f, 0.0f, 5000.0f};
    gfxRecordClear();
    drawMapGeometry(0);
    EXPECT_EQ(count("drawIndexedPrimitive"), 1);
}

TEST_F(MapPassDungeon, AHitObjectFlashesForTwoDrawnFrames) {
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) gFloorGrid.mapGrid[r][c].blockId = -1;
    // With no rooms the grid draws nothing, so the additive colour stage can only come from the
    // object.
    gFloorGrid.roomsX = gFloorGrid.roomsY = 0;
    BreakableObjects& o = gBreakableObjects;
    o.count = 1;
    o.alive[0] = 1;
    o.blockId[0] = 0;
    o.scale[0] = 1.0f;
    // From a timer of 8, the additive stage shows once in each of the first two frames and not in
    // the third, when the timer reads 0.
    o.flashTimer[0] = 8;
    const std::string add = stageState(GFX_TSS_COLOROP, GFX_TOP_ADD);
    int32_t flashes[3];
    for (int32_t frame = 0; frame < 3; ++frame) {
        gfxRecordClear();
        // All four passes run per frame, as in a whole frame.
        for (int32_t pass = 0; pass < 4; ++pass) drawMapGeometry(pass);
        flashes[frame] = count(add);
    }
    EXPECT_EQ(flashes[0], 1);
    EXPECT_EQ(flashes[1], 1);
    EXPECT_EQ(flashes[2], 0);
    EXPECT_EQ(o.flashTimer[0], 0);
}

TEST_F(WorldFixture, MapPassShopFollowsTheChoicesOfTheGame) {
    stage.maptype = 0;
    int32_t wall = addTexture("kabe_x.bmp");   // tex0
    int32_t wood = addTexture("wood.bmp");     // tex1
    int32_t metal = addTexture("metal.bmp");   // tex2
    makeMesh(&gStageMeshes[0], {wall});
    makeMesh(&gStageMeshes[6], {metal});       // the small vending machine on a type 4 piece
    makeMesh(&gShopTableModels[2][1], {wood, wood});   // table choice 2, type 4
    // Textures the decoration loads.
    for (int32_t i = 0; i < 3; ++i)
        gShopWallTextures[i].texture =
            gGfxDevice->createTexture(4, 4, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8, GFX_POOL_MANAGED);   // tex3..5
    GameState& game = runningGameState();
    game.shopWall = 2;
    game.shopTable = 2;
    // Piece 0 is the wall block; group B's two pieces give the table two wood subsets, so three
    // draws in all.
    gPlacedBlocks.countA = 1;
    gPlacedBlocks.countB = 2;
    gPlacedBlocks.blockId[0] = 0;
    drawMapGeometry(0);
    EXPECT_EQ(count("setTexture 0 tex5"), 1) << "the chosen wall picture";
    EXPECT_EQ(count("setTexture 0 tex0"), 0);
    EXPECT_EQ(count("drawIndexedPrimitive 0 0 3 1"), 1) << "piece 1 is type 4: the second table model";
    EXPECT_EQ(count("drawIndexedPrimitive"), 3);
    // The draw itself writes type 4 into group B's second slot.
    EXPECT_EQ(gPlacedBlocks.blockId[PLACED_GROUP_B_FIRST + 1], 4);

    game.shopWall = 0;
    // The small vending machine on piece 1 replaces the two table subsets with the one metal
    // subset: the wall plus one draw.
    game.vendingModes[1] = ITEM_VENDING_SMALL * 64;
    gfxRecordClear();
    drawMapGeometry(0);
    EXPECT_EQ(count("setTexture 0 tex3"), 1) << "the choice is read every frame";
    EXPECT_EQ(count("drawIndexedPrimitive 0 0 3 1"), 0) << "the vending machine instead of piece 1's table";
    EXPECT_EQ(count("drawIndexedPrimitive"), 2);

    game.shopWall = 99;   // a damaged save
    // Item 9999 has no model, so piece 1 draws neither a machine nor the table, leaving only the
    // wall.
    game.vendingModes[1] = 9999 * 64;
    gfxRecordClear();
    drawMapGeometry(0);
    EXPECT_EQ(count("setTexture 0 tex3"), 1) << "an unknown wall draws as the first";
    EXPECT_EQ(count("drawIndexedPrimitive"), 1) << "an unknown vending item draws nothing";

    // Editing shelves: the selected one pulses by the texture factor.
    game.vendingModes[1] = 0;
    gShopFloor.shopFloorState = SHOP_FLOOR_EDITING;
    gShopFloor.selectedShelf = 1;
    // Tick 0 gives grey 143, that is 0x8F, hence the factor 0xFF8F8F8F.
    gTickCounter = 0;
    gfxRecordClear();
    drawMapGeometry(0);
    EXPECT_EQ(count(renderState(GFX_RS_TEXTUREFACTOR, 0xFF8F8F8Fu)), 2) << "each subset of the shelf";
    EXPECT_EQ(count(stageState(GFX_TSS_COLOROP, GFX_TOP_ADDSIGNED)), 2);
    EXPECT_EQ(count(stageState(GFX_TSS_COLORARG1, GFX_TA_TFACTOR)), 2);
    // The diffuse argument also appears once for each of the two subsets.
    EXPECT_EQ(count(stageState(GFX_TSS_COLORARG1, GFX_TA_DIFFUSE)), 2);
}

// Alpha 127 and 200 become the top bytes 0x7F and 0xC8 of the texture factor for the water and
// light layers.
TEST_F(WorldFixture, MapPassLayersBlendWaterAndLight) {
    stage.maptype = 1;
    stage.wateradd = 0;
    stage.wateralpha = 127;
    stage.hikariadd = 1;
    stage.hikarialpha = 200;
    stage.wateranimnum = 4;
    stage.wateranimspeed = 2;
    int32_t water = addTexture("water_x.bmp");
    int32_t glow = addTexture("hikari_x.bmp");
    makeMesh(&gStageMeshes[0], {water, glow});
    gFloorGrid.roomsX = gFloorGrid.roomsY = 1;
    gFloorGrid.mapGrid[0][0].blockId = 0;
    for (int32_t i = 0; i < 4; ++i)
        gFieldTextures[i].texture =
            gGfxDevice->createTexture(4, 4, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8, GFX_POOL_MANAGED);   // tex2..5
    // tex0 and tex1 are the mesh textures, so water frame 2 is gFieldTextures[2], recorded as
    // tex4.
    gWorldDraw.mapFrameCounter = 5;   // frame 5 / 2 mod 4 = 2
    drawMapLayers();
    EXPECT_EQ(count(renderState(GFX_RS_TEXTUREFACTOR, 0x7FFFFFFFu)), 1);
    EXPECT_EQ(count(renderState(GFX_RS_TEXTUREFACTOR, 0xC8FFFFFFu)), 1);
    EXPECT_EQ(count("setTexture 0 tex4"), 2) << "the water frame for water and light alike";
    EXPECT_EQ(count("drawIndexedPrimitive"), 2);
    // The layer pass ends with the alpha argument set to CURRENT.
    EXPECT_EQ(lines().back(), stageState(GFX_TSS_ALPHAARG2, GFX_TA_CURRENT));

    // "uselighttex" 1 leaves the light layer out.
    gUseLightTex = 1;
    gfxRecordClear();
    drawMapLayers();
    // With uselighttex at 1 only the water layer draws.
    EXPECT_EQ(count("drawIndexedPrimitive"), 1);
}

}  // namespace
