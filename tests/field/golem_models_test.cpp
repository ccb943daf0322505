// The sample golems as the game draws them: every model of the golem
// families loads with its textures, and the arms, drawn where their golem
// stands and playing its motion times, export their fists and shoulders:
// the fist hangs at the golem's side while it walks and is thrown out in
// front of it when a punch lands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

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

// The game folder links its top-level folders to the sample data. This
// makes each folder on the way to a file (relative to the game folder) a
// folder of its own holding links to what the linked one held, so the file
// can be taken away or replaced without touching the sample data; the
// destructor puts the top-level link back.
class OwnCopyOfPath {
public:
    OwnCopyOfPath(const std::filesystem::path& gameDir, const std::filesystem::path& file)
        : top(gameDir / *file.begin()), topTarget(std::filesystem::read_symlink(top)) {
        namespace fs = std::filesystem;
        fs::path at = gameDir;
        for (const fs::path& part : file.parent_path()) {
            at /= part;
            fs::path linked = fs::read_symlink(at);
            fs::remove(at);
            fs::create_directory(at);
            for (const fs::directory_entry& entry : fs::directory_iterator(linked))
                fs::create_symlink(entry.path(), at / entry.path().filename());
        }
    }
    ~OwnCopyOfPath() {
        std::filesystem::remove_all(top);   // links are removed, never followed
        std::filesystem::create_symlink(topTarget, top);
    }

private:
    std::filesystem::path top, topTarget;
};

// A part of the armgolem whose file is gone, or damaged, is told to the
// player when its floor's enemies load, with the path, as a missing static
// mesh is (it used to go to the terminal only, and the part fought undrawn).
TEST_F(GolemSampleModels, AMissingOrDamagedArmgolemPartIsToldWhenItsFloorLoads) {
    namespace fs = std::filesystem;
    const char hand[] = "armgolem_right_hand";
    const int32_t kind = findEnemyKindAt(hand, hand + strlen(hand));
    ASSERT_GE(kind, 0);
    const char* path = enemyModelFile(gEnemyKinds[kind].modelNumber);
    ASSERT_NE(path, nullptr);
    auto boxesOfALoad = [kind] {
        int32_t before = gHeadlessMessageBoxes.total;
        int32_t flags[ENEMY_KIND_CAPACITY] = {};
        flags[kind] = 1;
        loadEnemyKindResources(flags);
        releaseEnemyModels();
        return gHeadlessMessageBoxes.total - before;
    };
    {
        OwnCopyOfPath own(gHarness.gameDir, path);
        fs::path file = fs::path(gHarness.gameDir) / path;
        for (bool damaged : {false, true}) {
            SCOPED_TRACE(damaged ? "damaged" : "missing");
            fs::remove(file);
            if (damaged) std::ofstream(file, std::ios::binary) << "xof 0303txt 0032\nFrame body {";
            int32_t at = gHeadlessMessageBoxes.total;
            ASSERT_EQ(boxesOfALoad(), 1);
            EXPECT_STREQ(gHeadlessMessageBoxes.boxes[at].caption, "File Opne Error");
            EXPECT_STREQ(gHeadlessMessageBoxes.boxes[at].text, path);
        }
    }
    EXPECT_EQ(boxesOfALoad(), 0) << "the part is back";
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
