// The sample's models as the game finds them: booted on the packed sample
// data, every "map:" model of both stages loads as a mesh with its textures
// from the archive and as a collision block, and the cave's blocks carry
// the surfaces their materials name; the chest, the door and the crab load
// as skinned models with their textures.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/meshes.h"
#include "engine/skin_models.h"
#include "engine/stage_index.h"
#include "field/collision_mesh.h"
#include "field/field_camera.h"
#include "field/field_state.h"
#include "field/field_models.h"
#include "field/map_collision.h"
#include "field/resources.h"
#include "field/stage_light.h"
#include "platform/window.h"
#include "platform/xfile.h"
#include "tests/harness/harness.h"

// The first dungeon stage: it keeps the cave's own blocks, where some later
// ones swap a few for the fixed floors' arenas and their pieces.
static StageRecord* firstCaveStage() {
    for (int32_t s = 0; s < gStageCount; ++s)
        if (!isShopStage(&gStages[s])) return &gStages[s];
    return nullptr;
}

class MeshSampleModels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    }
    void TearDown() override {
        for (MeshRecord& record : meshes) releaseMesh(&record);
        for (int32_t i = 0; i < gMeshTextures.count; ++i)
            if (gMeshTextures.entries[i].texture) gGfxDevice->releaseTexture(gMeshTextures.entries[i].texture);
        clearMeshTextures();
        resetMapCollision();
        gCurrentStage = nullptr;
        harnessShutdown();
    }
    MeshRecord meshes[STAGE_MAP_MAX];
};

TEST_F(MeshSampleModels, EveryStageModelLoadsWithItsTexturesAndItsCollision) {
    ASSERT_EQ(gStageCount, 20);   // the shop of each size, then a dungeon stage under every key
    for (int32_t s = 0; s < gStageCount; ++s) {
        StageRecord& stage = gStages[s];
        SCOPED_TRACE(stage.stageCode);
        gCurrentStage = &stage;
        clearMapBlocks();
        int32_t boxesBefore = gHeadlessMessageBoxes.total;
        ASSERT_GE(stage.mapCount, 1);
        for (int32_t i = 0; i < stage.mapCount; ++i) {
            releaseMesh(&meshes[i]);
            EXPECT_EQ(loadMesh(&meshes[i], stage.map[i], i), 1) << stage.map[i];
            EXPECT_EQ(loadCollisionMesh(stage.map[i], i), 1) << stage.map[i];
            EXPECT_GT(gMapBlocks[i].triangleCount, 0) << stage.map[i];
            // The dungeon's map passes draw a model texture by texture: a
            // material without one is never drawn, which only a marker
            // (clear) wants.
            for (int32_t m = 0; m < meshes[i].materialCount && !isShopStage(&stage); ++m) {
                if (meshes[i].textureIndices[m] >= 0) continue;
                EXPECT_EQ(meshes[i].materials[m].diffuse.a, 0.0f) << stage.map[i] << " material " << m;
            }
        }
        MeshRecord background;
        EXPECT_EQ(loadMesh(&background, stage.mapbg, -1), 1) << stage.mapbg;
        releaseMesh(&background);
        EXPECT_EQ(gHeadlessMessageBoxes.total, boxesBefore) << "no model or texture is missing";
    }
    for (int32_t i = 0; i < gMeshTextures.count; ++i)
        EXPECT_NE(gMeshTextures.entries[i].texture, nullptr) << gMeshTextures.entries[i].name;

    // The cave: the surfaces its blocks show between them.
    StageRecord* cave = firstCaveStage();
    ASSERT_NE(cave, nullptr);
    gCurrentStage = cave;
    clearMapBlocks();
    for (int32_t i = 0; i < cave->mapCount; ++i) ASSERT_EQ(loadCollisionMesh(cave->map[i], i), 1) << cave->map[i];
    std::set<int32_t> codes;
    for (int32_t b = 0; b < gCurrentStage->mapCount; ++b)
        for (int32_t t = 0; t < gMapBlocks[b].triangleCount; ++t) codes.insert(gMapBlocks[b].triangles[t].surface);
    for (int32_t want : {SURFACE_SOLID, SURFACE_CLIFF, SURFACE_DAMAGE, SURFACE_WATER, SURFACE_SNOW,
                         SURFACE_INVISIBLE_WALL, SURFACE_TREE1, SURFACE_TREE2, SURFACE_GRASS1, SURFACE_GRASS2,
                         SURFACE_BARREL, SURFACE_TREASURE, SURFACE_CANDLESTAND, SURFACE_CRYSTAL})
        EXPECT_EQ(codes.count(want), 1u) << "code " << want;
    EXPECT_EQ(codes.count(SURFACE_NONE), 0u);
    // A torch marker opens a magic circle to the next floor: the generated
    // floors' blocks hold none, so a floor has only its own exit.
    EXPECT_EQ(codes.count(SURFACE_TORCH), 0u);

    // Standing in the open room of block 0, one cell in.
    resetFloorMap();
    gFloorGrid.mapGrid[1][1] = MapCell{0, 0, 0, 0};
    CollisionHit hit = {};
    ASSERT_EQ(findGroundUnder(-40.0f, 3.0f, -40.0f, &hit), 1);
    EXPECT_FLOAT_EQ(hit.floorHeight, 0.0f);
    resetFloorMap();
}

// A floor's enemies are placed by tries cast out from their room's centre,
// and a segment meets only front faces: a solid standing over a centre
// lets them be placed inside it, walled in where nothing reaches them. So
// every cave block leaves its centre open: the ground there is the floor,
// and from 10 out on each side the way back to it is clear at the height
// they are placed at.
TEST_F(MeshSampleModels, EveryCaveBlockLeavesItsRoomCentreOpen) {
    StageRecord* cave = firstCaveStage();
    ASSERT_NE(cave, nullptr);
    gCurrentStage = cave;
    clearMapBlocks();
    for (int32_t i = 0; i < cave->mapCount; ++i) ASSERT_EQ(loadCollisionMesh(cave->map[i], i), 1) << cave->map[i];
    const float SIDES[4][2] = {{10.0f, 0.0f}, {-10.0f, 0.0f}, {0.0f, 10.0f}, {0.0f, -10.0f}};
    for (int32_t b = 0; b < cave->mapCount; ++b) {
        SCOPED_TRACE(cave->map[b]);
        resetFloorMap();
        gFloorGrid.mapGrid[1][1] = MapCell{b, 0, 0, 0};
        CollisionHit hit = {};
        ASSERT_EQ(findGroundUnder(-40.0f, 5.0f, -40.0f, &hit), 1);
        EXPECT_LE(hit.floorHeight, 0.5f);
        for (const auto& side : SIDES) {
            float t = 0.0f;
            EXPECT_EQ(castMapSegment(-40.0f + side[0], 0.5f, -40.0f + side[1], -side[0], 0.0f, -side[1], &t, &hit), 0)
                << "from " << side[0] << ", " << side[1];
        }
    }
    resetFloorMap();
}

namespace {

// A model file of the game folder read whole; false when it cannot be.
bool readModel(const char* path, XFileScene* scene) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !bytes.empty() && xfileRead(bytes.data(), bytes.size(), scene);
}

// The highest point of a model's visible faces (materials not fully
// transparent), in model units; -1 when it cannot be read.
float visibleTop(const char* path) {
    XFileScene scene;
    if (!readModel(path, &scene)) return -1.0f;
    float top = -1e9f;
    for (const XFileMesh& mesh : scene.meshes)
        for (size_t t = 0; t < mesh.triangleMaterials.size(); ++t) {
            int32_t material = mesh.triangleMaterials[t];
            if (material < (int32_t)mesh.materials.size() && mesh.materials[(size_t)material].diffuse[3] <= 0.0f) continue;
            for (int32_t k = 0; k < 3; ++k) top = std::max(top, mesh.positions[(size_t)mesh.triangles[t * 3 + k] * 3 + 1]);
        }
    return top;
}

// How far a model's faces reach out from its upright axis, in model units;
// -1 when it cannot be read.
float footprintRadius(const char* path) {
    XFileScene scene;
    if (!readModel(path, &scene)) return -1.0f;
    float out = 0.0f;
    for (const XFileMesh& mesh : scene.meshes)
        for (size_t v = 0; v + 2 < mesh.positions.size(); v += 3)
            out = std::max(out, std::hypot(mesh.positions[v], mesh.positions[v + 2]));
    return out;
}

}   // namespace

// A tuft of grass is cut by a blow within its kind's reach, and a tree
// stops the party (or takes a blow) at its kind's; drawn wider, they read as
// blocks in the way that the leader walked into and vanished in, as the way
// on's ring once read wider than the spot that opens its question.
TEST_F(MeshSampleModels, GrassAndTreesAreDrawnWithinTheirKindsReach) {
    for (int32_t kind : {FLOOR_OBJECT_GRASS_A, FLOOR_OBJECT_GRASS_B, FLOOR_OBJECT_TREE_A, FLOOR_OBJECT_TREE_B}) {
        const char* path = FIELD_MESH_FILES[FLOOR_OBJECT_KINDS[kind].model];
        float radius = footprintRadius(path);
        ASSERT_GT(radius, 0.0f) << path;
        EXPECT_LE(radius * FLOOR_OBJECT_MODEL_SCALE, FLOOR_OBJECT_KINDS[kind].values[0]) << path;
    }
}

// The follow camera looks down on the party from behind and above; walking
// along a wall toward it, the party stands a unit from a wall whose far side
// may be any block or a cell without one (its own model). Every dungeon
// block's visible faces stay under the line from the camera's eye to an
// adventurer's head there, so neither the eye nor the line meets them:
// the screen is never filled by a wall or a roof, and the party stays seen.
TEST_F(MeshSampleModels, TheFollowCameraSeesThePartyOverEveryDungeonBlock) {
    const float HEAD = 3.0f, REACH = 1.0f;   // an adventurer's head, a unit from the wall
    for (int32_t s = 0; s < gStageCount; ++s) {
        StageRecord& stage = gStages[s];
        if (stage.maptype <= STAGE_MAP_SHOP) continue;
        SCOPED_TRACE(stage.stageCode);
        gCurrentStage = &stage;
        gFieldCamera.cameraMode = 0;
        gFieldCamera.cameraOffsets = CameraOffsets{};
        gFieldCamera.cameraFixedOn = 0;
        gFieldCamera.cameraReset = 1;
        gParty.positions[0] = Vector3{-40.0f, 0.0f, -40.0f};
        updateFieldCamera();
        const Vector3& eye = gFieldCamera.cameraEye;
        float away = std::hypot(eye.x + 40.0f, eye.z + 40.0f);
        ASSERT_GT(away, REACH);
        float clear = HEAD + (eye.y - HEAD) * REACH / away;
        for (int32_t i = 0; i < stage.mapCount; ++i) {
            // The deepest floors' crystal is a scripted object, drawn at half
            // its size and sunk 5 units into the arena's floor.
            if (stage.stageCode == 17 && i == 6) continue;
            float top = visibleTop(stage.map[i]);
            ASSERT_GE(top, 0.0f) << stage.map[i];
            EXPECT_LE(top * COLLISION_MODEL_SCALE, clear) << stage.map[i] << " under an eye at " << eye.y;
        }
    }
    gCurrentStage = nullptr;
}

class SkinModelSample : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    }
    void TearDown() override {
        releaseSkinModel(&gFieldModels[FIELD_MODEL_CHEST]);
        releaseSkinModel(&gFieldModels[FIELD_MODEL_DOOR]);
        releaseSkinModel(&gEnemyModels[10]);
        harnessShutdown();
    }
};

TEST_F(SkinModelSample, TheChestTheDoorAndTheCrabLoadWithTheirTextures) {
    const struct {
        SkinModel* model;
        const char* path;
        int32_t white, shaderSet;
        const char* bone;
    } MODELS[] = {
        {&gFieldModels[FIELD_MODEL_CHEST], CHEST_MODEL_FILE, 0, 1, "futa"},
        {&gFieldModels[FIELD_MODEL_DOOR], DOOR_MODEL_FILE, 0, 1, "tobira"},
        {&gEnemyModels[10], "xfile2/kani/kani01.x", 0, 0, "eye"},
    };
    int32_t boxesBefore = gHeadlessMessageBoxes.total;
    for (const auto& m : MODELS) {
        ASSERT_EQ(m.model->device, gGfxDevice) << "attached at start-up";
        ASSERT_EQ(loadSkinModel(m.model, m.path, m.white, m.shaderSet), SKIN_LOAD_OK) << m.path;
        const SkinModelData& data = *m.model->data;
        EXPECT_GE(findModelFrame(data, m.bone), 0) << m.path;
        EXPECT_GE(data.firstAnimation, 0) << m.path;
        ASSERT_FALSE(data.containers.empty()) << m.path;
        EXPECT_NE(data.containers[0].textures[0], nullptr) << m.path;
        EXPECT_EQ(data.containers[0].builtMethod, SKIN_METHOD_INDEXED) << m.path;
    }
    EXPECT_EQ(gHeadlessMessageBoxes.total, boxesBefore) << "no model or texture is missing";
}

// The floor's loader loads the chest and the door lit; a placed chest
// stands closed however long it waits, and its lid moves once it opens.
TEST_F(SkinModelSample, AFloorsChestIsLitAndOpensWhenItIsOpened) {
    const char code[] = "1-1";
    gStageIndex = stageCodeIndex(code, code + 3);
    ASSERT_GE(gStageIndex, 0);
    loadFieldResources();
    SkinModel& chest = gFieldModels[FIELD_MODEL_CHEST];
    ASSERT_NE(chest.data, nullptr);
    ASSERT_NE(gFieldModels[FIELD_MODEL_DOOR].data, nullptr);
    EXPECT_EQ(chest.shaderSet, 1);
    EXPECT_EQ(gFieldModels[FIELD_MODEL_DOOR].shaderSet, 1);
    int32_t lid = findModelFrame(*chest.data, "futa");
    ASSERT_GE(lid, 0);

    for (FloorObject& o : gFloorObjects) o.kind = -1;
    int32_t index = placeFloorObject(Vector3{0.0f, 0.0f, 0.0f}, Vector3{1.0f, 1.0f, 1.0f}, 0.0f, FLOOR_OBJECT_CHEST);
    auto lidAfter = [&](int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) updateDungeonScenery();
        drawFloorObjects(0);
        return chest.data->frames[(size_t)lid].combined;
    };
    Matrix4 placed = lidAfter(0);
    Matrix4 waited = lidAfter(90);
    for (int32_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(waited.m[i], placed.m[i]) << "closed, element " << i;
    gFloorObjects[index].state = FLOOR_OBJECT_OPENED;
    Matrix4 opening = lidAfter(40);
    float moved = 0.0f;
    for (int32_t i = 0; i < 16; ++i) moved += fabsf(opening.m[i] - placed.m[i]);
    EXPECT_GT(moved, 1e-3f) << "the lid turns as the chest opens";
    releaseFieldResources();
}


using EnemySampleCrab = SkinModelSample;

// The sample crab moves through the motions of its kind's motion table: its
// eye, exported as part 0, rises and falls while motion 0 plays.
TEST_F(EnemySampleCrab, TheCrabMovesWhileItsIdleMotionPlays) {
    ASSERT_EQ(loadSkinModel(&gEnemyModels[10], "xfile2/kani/kani01.x", 0, 0), SKIN_LOAD_OK);
    resetEnemyPool();
    Enemy* crab = spawnEnemy(0.0f, 0.0f, 0.0f, 68);
    ASSERT_NE(crab, nullptr);
    ASSERT_EQ(gEnemyKinds[68].modelNumber, 10);
    crab->noGround = 1;
    float lowest = 1e9f, highest = -1e9f;
    for (int32_t frame = 0; frame < 60; ++frame) {
        updateEnemies();
        updateEnemyMotionFrames();
        drawSkinnedEnemy(*crab);
        ASSERT_TRUE(crab->attachWritten & 1) << "frame " << frame;
        lowest = std::fmin(lowest, crab->attachPos[0].y);
        highest = std::fmax(highest, crab->attachPos[0].y);
    }
    EXPECT_GT(highest - lowest, 0.05f);
    resetEnemyPool();
}
