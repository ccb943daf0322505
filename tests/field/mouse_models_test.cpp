// The three mouse bosses' sample models as the game finds them: each loads
// as a skinned model with its texture, and a mouse drawn from its kind's
// motions moves its jaw when it bites and turns round when it spins.
#include <gtest/gtest.h>

#include <cmath>

#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/skin_models.h"
#include "field/field_models.h"
#include "field/resources.h"
#include "platform/window.h"
#include "tests/harness/harness.h"

namespace {

class MouseModels : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK); }
    void TearDown() override {
        for (int32_t m = 0; m < 3; ++m) releaseSkinModel(&gEnemyModels[m]);
        resetEnemyPool();
        harnessShutdown();
    }
    static float frameDistance(const Matrix4& a, const Matrix4& b) {
        float d = 0.0f;
        for (int32_t i = 0; i < 16; ++i) d += fabsf(a.m[i] - b.m[i]);
        return d;
    }
};

TEST_F(MouseModels, EachMouseLoadsWithItsTextureAndMovesThroughItsMotions) {
    const int32_t KINDS[3] = {24, 59, 60};   // mouse_panel, mouse_brave, mouse_tunny
    int32_t boxesBefore = gHeadlessMessageBoxes.total;
    for (int32_t kind : KINDS) {
        int32_t number = gEnemyKinds[kind].modelNumber;
        SkinModel& model = gEnemyModels[number];
        ASSERT_EQ(loadSkinModel(&model, enemyModelFile(number), 0, 0), SKIN_LOAD_OK) << enemyModelFile(number);
        const SkinModelData& data = *model.data;
        ASSERT_FALSE(data.containers.empty());
        EXPECT_NE(data.containers[0].textures[0], nullptr) << enemyModelFile(number);
        int32_t jaw = findModelFrame(data, "jaw"), body = findModelFrame(data, "body");
        ASSERT_GE(jaw, 0);
        ASSERT_GE(body, 0);

        resetEnemyPool();
        Enemy* e = spawnEnemy(0.0f, 0.0f, 0.0f, kind);
        ASSERT_NE(e, nullptr);
        e->noGround = 1;
        // The pose after a motion has played for `frames` frames.
        auto pose = [&](int32_t motion, int32_t frames, int32_t frame) {
            setEnemyMotion(*e, motion);
            for (int32_t s = 0; s < ENEMY_MOTION_SLOTS; ++s)
                for (int32_t c = 0; c < ENEMY_MOTION_CHANNELS; ++c) e->motionIds[s][c] = motion;
            e->blend = 0.0f;
            for (int32_t s = 0; s < ENEMY_MOTION_SLOTS; ++s)
                for (float& t : e->motionTimes[s]) t = static_cast<float>(frames);
            updateEnemyMotionFrames();
            drawSkinnedEnemy(*e);
            return model.data->frames[(size_t)frame].combined;
        };
        Matrix4 shut = pose(2, 0, jaw), open = pose(2, 17, jaw);
        EXPECT_GT(frameDistance(shut, open), 1e-3f) << "kind " << kind << ": the jaw opens to bite";
        Matrix4 facing = pose(13, 0, body), turned = pose(13, 60, body);
        EXPECT_GT(frameDistance(facing, turned), 1e-3f) << "kind " << kind << ": it turns in its spin";
    }
    EXPECT_EQ(gHeadlessMessageBoxes.total, boxesBefore) << "no model or texture is missing";
}

}  // namespace
