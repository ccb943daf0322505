// The sample golems as the game draws them: every model of the golem
// families loads with its textures, and the arms, drawn where their golem
// stands and playing its motion times, export their fists and shoulders:
// the fist hangs at the golem's side while it walks and is thrown out in
// front of it when a punch lands.
#include <gtest/gtest.h>

#include <cmath>

#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/meshes.h"
#include "engine/skin_models.h"
#include "field/field_models.h"
#include "field/resources.h"
#include "platform/window.h"
#include "tests/harness/harness.h"

namespace {

constexpr int32_t GOLEM_MODELS[] = {3, 4, 5, 6, 7, 8, 15, 16, 17, 18};

class GolemSampleModels : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK); }
    void TearDown() override {
        for (int32_t m : GOLEM_MODELS) releaseSkinModel(&gEnemyModels[m]);
        resetEnemyPool();
        harnessShutdown();
    }
};

TEST_F(GolemSampleModels, EveryGolemModelAndCrystalLoadsWithItsTextures) {
    int32_t boxesBefore = gHeadlessMessageBoxes.total;
    for (int32_t m : GOLEM_MODELS) {
        const char* path = enemyModelFile(m);
        ASSERT_NE(path, nullptr) << m;
        ASSERT_EQ(loadSkinModel(&gEnemyModels[m], path, 0, 0), SKIN_LOAD_OK) << path;
        const SkinModelData& data = *gEnemyModels[m].data;
        EXPECT_GE(data.firstAnimation, 0) << path;
        ASSERT_FALSE(data.containers.empty()) << path;
        EXPECT_NE(data.containers[0].textures[0], nullptr) << path;
    }
    // The golem's head is the part its kind sways.
    int32_t animations = 0;
    const SkinModelData& golem = *gEnemyModels[3].data;
    int32_t head = -1;
    for (int32_t at = golem.firstAnimation; at >= 0; at = golem.frames[(size_t)at].nextAnimation, ++animations)
        if (animations == 25) head = golem.frames[(size_t)at].target;
    EXPECT_GE(animations, 26);
    ASSERT_GE(head, 0);
    EXPECT_STREQ(golem.frames[(size_t)head].name, "head");
    for (int32_t m : {3, 6}) {
        MeshRecord crystal = {};
        EXPECT_EQ(loadMesh(&crystal, enemyCrystalFile(m), -1), 1) << enemyCrystalFile(m);
        releaseMesh(&crystal);
    }
    EXPECT_EQ(gHeadlessMessageBoxes.total, boxesBefore) << "no model or texture is missing";
}

TEST_F(GolemSampleModels, TheRightFistHangsWhileWalkingAndPunchesAhead) {
    for (int32_t m : {3, 4, 5}) ASSERT_EQ(loadSkinModel(&gEnemyModels[m], enemyModelFile(m), 0, 0), SKIN_LOAD_OK);
    resetEnemyPool();
    Enemy* golem = spawnEnemy(0.0f, 0.0f, 0.0f, 61);
    ASSERT_NE(golem, nullptr);
    Enemy* right = spawnEnemy(0.0f, 0.0f, 0.0f, 62);
    ASSERT_NE(right, nullptr);
    right->parent = golem->index;
    // Facing -z (yaw pi): ahead is down z.
    auto fistAfter = [&](int32_t motion, float frames) {
        golem->motionIds[0][0] = golem->motionIds[0][1] = motion;
        golem->motionTimes[0][0] = golem->motionTimes[0][1] = frames;
        golem->blend = 0.0f;
        updateEnemyMotionFrames();
        drawSkinnedEnemy(*golem);
        drawSkinnedEnemy(*right);
        EXPECT_TRUE(right->attachWritten & 1) << "the fist";
        EXPECT_TRUE(right->attachWritten & (1 << 5)) << "the shoulder";
        return right->attachPos[0];
    };
    Vector3 walking = fistAfter(0, 30.0f);
    EXPECT_LT(walking.y, 2.5f) << "hanging";
    EXPECT_GT(fabsf(walking.x), 1.0f) << "at its side";
    Vector3 punched = fistAfter(1, 100.0f);
    EXPECT_LT(punched.z, -3.0f) << "thrown out ahead";
    EXPECT_GT(punched.y, 2.0f);
    // The shoulder it lets go from sits above and beside the body.
    EXPECT_GT(right->attachPos[5].y, 3.0f);
}

}  // namespace
