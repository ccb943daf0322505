// The dungeon HUD's minimap drawn through the real OpenGL backend with the
// sample pictures: an enemy shows as a red dot, asleep or awake, the gate as
// a cyan one and a seen chest as a yellow one, each where its world point
// maps; on a floor the game started, every enemy it placed has its dot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/debug_text.h"
#include "engine/device.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/settings.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "field/field_state.h"
#include "field/hud_dungeon.h"
#include "field/resources.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr int32_t W = 640;
constexpr int32_t H = 480;

class DungeonHudPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(harnessBoot(harnessDrawingOptions()), STARTUP_OK);
        const char code[] = "1-1";
        gStageIndex = stageCodeIndex(code, code + 3);
        ASSERT_GE(gStageIndex, 0);
        loadFieldResources();
        ASSERT_NE(gCurrentStage, nullptr);
        ASSERT_GT(gCurrentStage->maptype, 0);
        gGameMode = GAME_MODE_FIELD;
        gShowFps = 1;
        gFieldCamera.cameraFrozen = 1;
        gCamera.eye = Vector3{0.0f, 10.0f, 10.0f};
        gCamera.target = Vector3{0.0f, 0.0f, 0.0f};
        buildRolledViewMatrix();
        gHud.hudFade = 0.0f;
        gRun.dungeonIndex = 1;
        gFloorIndex = 2;
        gFloorGrid.roomsX = gFloorGrid.roomsY = 4;
        gParty.positions[0] = Vector3{-60.0f, 0.0f, -60.0f};
    }
    void TearDown() override { harnessShutdown(); }
    std::vector<uint32_t> frame() {
        renderFrame();
        std::vector<uint32_t> pixels((size_t)W * H);
        EXPECT_TRUE(harnessReadFrame(pixels.data(), W, H));
        return pixels;
    }
    // The screen point of a world point's dot (its top left).
    static void dotAt(float px, float pz, int32_t* x, int32_t* y) {
        float ox = 620.0f - 16.0f * 4, oy = 416.0f - 16.0f * 4;
        *x = (int32_t)(ox + 38.0f - 0.4f * (px + 40.0f));
        *y = (int32_t)(oy + 38.0f - 0.4f * (pz + 40.0f));
    }
    // Pixels of the 4 x 4 dot at a world point whose colour is mostly the
    // wanted channels (red 0xFF0000, cyan 0x00FFFF, yellow 0xFFFF00).
    static int32_t dotPixels(const std::vector<uint32_t>& f, float px, float pz, uint32_t rgb) {
        int32_t x0, y0, n = 0;
        dotAt(px, pz, &x0, &y0);
        for (int32_t y = y0; y < y0 + 4; ++y)
            for (int32_t x = x0; x < x0 + 4; ++x) {
                uint32_t c = f[(size_t)y * W + (size_t)x];
                bool match = true;
                for (int32_t shift : {16, 8, 0}) {
                    int32_t have = (int32_t)((c >> shift) & 0xFF), want = (int32_t)((rgb >> shift) & 0xFF);
                    match = match && (want ? have > 160 : have < 90);
                }
                n += match;
            }
        return n;
    }
};

}  // namespace

TEST_F(DungeonHudPixels, TheMinimapDotsAnEnemyTheGateAndASeenChest) {
    Enemy* e = spawnEnemy(-20.0f, 0.0f, -100.0f, 0);
    ASSERT_NE(e, nullptr);
    e->dormancy = ENEMY_ASLEEP_UNTIL_NEAR;
    gLayoutCells.count = 1;
    gLayoutCells.cells[1] = GridCell{3, 0};
    gLayoutCells.cells[2] = GridCell{0, 3};
    std::vector<uint32_t> before = frame();
    EXPECT_GE(dotPixels(before, -20.0f, -100.0f, 0xFF0000), 12) << "asleep, it has its dot";
    EXPECT_EQ(dotPixels(before, -120.0f, 0.0f, 0x00FFFF), 0) << "the gate not seen yet";

    e->dormancy = ENEMY_AWAKE;
    gLayoutCells.floorCellSeen[1] = gLayoutCells.floorCellSeen[2] = 1;
    std::vector<uint32_t> after = frame();
    EXPECT_GE(dotPixels(after, -20.0f, -100.0f, 0xFF0000), 12) << "the enemy's red dot";
    EXPECT_GE(dotPixels(after, -120.0f, 0.0f, 0x00FFFF), 12) << "the gate's cyan dot";
    EXPECT_GE(dotPixels(after, 0.0f, -120.0f, 0xFFFF00), 12) << "the chest's yellow dot";
}

namespace {

// A floor of the first dungeon as a gate reaches it, its enemies placed by
// the floor start, drawn through the real OpenGL backend.
class DungeonFloorMinimap : public DungeonHudPixels {
protected:
    void SetUp() override {
        ASSERT_TRUE(harnessBootSavedGame(harnessDrawingOptions()));
        gRun.dungeonIndex = 1;
        gFloorIndex = 2;
        int32_t shown = gStageIndex;
        selectDungeonStage();
        int32_t stage = gStageIndex;
        gStageIndex = shown;
        ASSERT_GE(stage, 0);
        gFloorStart.expeditionStart = 0;
        requestStageChange(stage, 0, 0, 2);
        harnessRunTicks(18);
        ASSERT_GE(harnessRunTicksWhile(isSceneLoading), 0) << "the floor loaded";
        ASSERT_EQ(gFloorIndex, 2);
        ASSERT_TRUE(floorHasMinimap(gFloorGrid.roomsX, gFloorGrid.roomsY));
    }
    void TearDown() override {
        harnessShutdown();
        gRun.dungeonIndex = 0;
    }
    // The screen point of a world point's dot on this floor's map.
    static void floorDotAt(float px, float pz, int32_t* x, int32_t* y) {
        float ox = 620.0f - 16.0f * (float)gFloorGrid.roomsX;
        float oy = 256.0f * gHud.hudFade + 416.0f - 16.0f * (float)gFloorGrid.roomsY;
        *x = (int32_t)(ox + 38.0f - 0.4f * (px + 40.0f));
        *y = (int32_t)(oy + 38.0f - 0.4f * (pz + 40.0f));
    }
    static int32_t redPixels(const std::vector<uint32_t>& f, float px, float pz) {
        int32_t x0, y0, n = 0;
        floorDotAt(px, pz, &x0, &y0);
        for (int32_t y = y0; y < y0 + 4; ++y)
            for (int32_t x = x0; x < x0 + 4; ++x) {
                uint32_t c = f[(size_t)y * W + (size_t)x];
                n += ((c >> 16) & 0xFF) > 160 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90;
            }
        return n;
    }
};

}  // namespace

// The floor's enemies far from the player sleep until she comes near, and
// the map still dots every one of them, not only those awake about her.
TEST_F(DungeonFloorMinimap, EveryEnemyTheFloorPlacedHasItsDotAsleepOrAwake) {
    harnessRunTicks(60);
    const Vector3& p = gParty.positions[0];
    int32_t asleep = 0, shown = 0;
    std::vector<const Enemy*> dotted;
    for (const Enemy& e : gEnemies)
        if (e.state != ENEMY_FREE && e.mapFlag) dotted.push_back(&e);
    std::vector<uint32_t> f = frame();
    for (const Enemy* e : dotted) {
        float far = hypotf(e->position.x - p.x, e->position.z - p.z);
        SCOPED_TRACE(testing::Message() << "kind " << e->kind << " at " << e->position.x << ", " << e->position.z
                                        << ", " << far << " from her, dormancy " << e->dormancy);
        if (e->dormancy != ENEMY_AWAKE) asleep++;
        int32_t red = redPixels(f, e->position.x, e->position.z);
        EXPECT_GE(red, 12);
        shown += red >= 12;
    }
    EXPECT_GE(asleep, 3) << "the floor has sleepers far off";
    EXPECT_EQ(shown, (int32_t)dotted.size());
}
