// Every stage whose map blocks hold water (a texture the water pass draws,
// as the caves' pool) names the frames that pass animates, and loading the
// stage as the field scene loads it fills them: with none, the pool was
// drawn as a pale sheet over the floor on every dungeon but the first.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/meshes.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "field/resources.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

TEST(WaterFrames, EveryStageWithWaterInItsBlocksLoadsTheFramesItDraws) {
    ASSERT_TRUE(harnessBootSavedGame(harnessDrawingOptions()));
    int32_t stagesWithWater = 0;
    for (int32_t s = 0; s < gStageCount; ++s) {
        gStageIndex = s;
        releaseFieldResources();
        loadFieldResources();
        ASSERT_NE(gCurrentStage, nullptr);
        bool water = false;
        for (int32_t i = 0; i < gMeshTextures.count && i < MESH_TEXTURE_MAX; ++i) water |= gMeshTextures.entries[i].water != 0;
        if (!water) continue;
        ++stagesWithWater;
        const StageRecord& stage = *gCurrentStage;
        EXPECT_NE(stage.waterfile[0], 0) << "stage " << s << " draws water and names no frames";
        EXPECT_GE(stage.wateranimnum, 1) << "stage " << s;
        for (int32_t f = 0; f < stage.wateranimnum && f < FIELD_TEXTURE_COUNT; ++f)
            EXPECT_NE(gFieldTextures[f].texture, nullptr) << "stage " << s << ", water frame " << f;
    }
    EXPECT_GT(stagesWithWater, 1) << "the shop's basin and the caves' pool";
    harnessShutdown();
}
