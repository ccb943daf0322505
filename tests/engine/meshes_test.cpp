// Static models: every mesh of a file in its frames' place with its
// materials, the "easydisp" variant tried first, the open error, the shared
// texture table with its keywords, folders and limit, and a model loaded on
// a loader thread drawn by the main thread on the OpenGL device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/archive.h"
#include "engine/device.h"
#include "engine/engine_state.h"
#include "engine/meshes.h"
#include "engine/settings.h"
#include "engine/state_snapshot.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "tests/engine/device_scope.h"
#include "tests/temp_folder.h"
#include "tools/archive_writer.h"
#include "tools/model_shapes.h"
#include "tools/xfile_writer.h"

namespace {

// Fixed header bytes followed by the four bytes of argb, lowest first; 0x80FFFFFF, for example,
// appends FF FF FF 80, so the last byte appended is the top byte of the argument.
std::vector<uint8_t> tinyTga(uint32_t argb) {
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0x28};
    for (int shift : {0, 8, 16, 24}) out.push_back((uint8_t)(argb >> shift));
    return out;
}

// A flat square at height y of one material.
XFileScene squareScene(const char* materialName, const char* texture, float y = 0.0f) {
    XFileScene scene = {};
    int32_t root = addFrame(scene, "Root", -1);
    XFileMesh mesh = shapeMesh("square", root);
    // The four corners go round the square in order with the normal straight up, so the square
    // lies flat at height y and faces +y.
    const float corners[4][3] = {{-1, y, -1}, {-1, y, 1}, {1, y, 1}, {1, y, -1}};
    const float up[3] = {0, 1, 0};
    addQuad(mesh, corners, up, 0);
    // Only red is 1.0 in this material, which the easy-display test reads back to tell which of
    // two squares was loaded.
    mesh.materials = {shapeMaterial(materialName, 1.0f, 0.5f, 0.25f, texture)};
    scene.meshes.push_back(mesh);
    return scene;
}

// Copies record.vertexCount vertices out of the locked vertex buffer; if the lock gives null, the
// vector stays value-initialised and the unlock is still made.
std::vector<MeshVertex> vertexBytes(const MeshRecord& record) {
    std::vector<MeshVertex> out((size_t)record.vertexCount);
    void* bytes = gGfxDevice->lockBuffer(record.vertices);
    if (bytes) memcpy(out.data(), bytes, out.size() * sizeof(MeshVertex));
    gGfxDevice->unlockBuffer(record.vertices);
    return out;
}

}  // namespace

// A temporary game folder as the working directory, message boxes recorded
// and a device of the chosen backend as the game's.
class MeshFolder : public ::testing::Test {
protected:
    // The recording backend is the default; a subclass passes another backend before SetUp opens
    // the device.
    explicit MeshFolder(const GfxBackend* backend = &GFX_RECORDING) : backend(backend) {}
    void SetUp() override {
        // The device is opened at 64 by 48 before the texture table is reset, and easy display is
        // switched off so each test loads the plain model unless it sets it.
        ASSERT_TRUE(device.open(backend, 64, 48));
        resetMeshTextures();
        gEasyDisp = 0;
    }
    void TearDown() override {
        // Each record is released, then every texture left in the shared table, all before the
        // device is closed.
        for (MeshRecord& record : records) releaseMesh(&record);
        for (int32_t i = 0; i < gMeshTextures.count; ++i)
            if (gMeshTextures.entries[i].texture) gGfxDevice->releaseTexture(gMeshTextures.entries[i].texture);
        resetMeshTextures();
        device.close();
        // The archive and form tables are emptied so the next test's openArchive starts from
        // nothing.
        gArchiveIndex = ArchiveTable{};
        gBmpData = ArchiveTable{};
        gFormData.clear();
    }
    void writeModel(const std::string& path, const XFileScene& scene) { folder.write(path, xfileWriteText(scene)); }
    // Writes the entries into an archive in the working directory, then opens it; a failed ASSERT
    // here ends only this helper, not the calling test.
    void openArchiveWith(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
        ArchiveBuilder b;
        std::string error;
        for (const auto& [name, bytes] : entries)
            ASSERT_TRUE(addIndexEntry(b, name, bytes.data(), bytes.size(), error)) << error;
        ASSERT_TRUE(writeArchiveFiles(b, ".", false, error)) << error;
        ASSERT_TRUE(openArchive());
    }
    // Counts the boxes the headless window has recorded since its last reset.
    int32_t boxes() const { return gHeadlessMessageBoxes.total; }
    const RecordedMessageBox& box(int32_t i) const { return gHeadlessMessageBoxes.boxes[i]; }

    const GfxBackend* backend;
    // Members are built in declaration order, so the folder exists before it becomes the working
    // directory and is removed only after the directory is left.
    TempFolder folder{"meshes"};
    WorkingDirectory inFolder{folder.path()};
    // Records used by a test are released in TearDown.
    MeshRecord records[3];
    DeviceScope device;
    StateScope state{&ENGINE_STATE};
};

class MeshLoading : public MeshFolder {};
class MeshTextures : public MeshFolder {};

TEST_F(MeshLoading, EveryMeshOfTheFileSitsInItsFramesPlace) {
    XFileScene scene = {};
    // The root lifts everything by 1 in y; the two children sit 2 to the left and 2 to the right
    // of it.
    int32_t root = addFrame(scene, "Root", -1, 0.0f, 1.0f, 0.0f);
    int32_t left = addFrame(scene, "Left", root, -2.0f, 0.0f, 0.0f);
    int32_t right = addFrame(scene, "Right", root, 2.0f, 0.0f, 0.0f);
    const float lo[3] = {-1, -1, -1};
    const float hi[3] = {1, 1, 1};
    XFileMesh a = shapeMesh("a", left);
    addBox(a, lo, hi, 1);
    // Box a starts with material 1 on all twelve triangles; its first two are moved to material 0,
    // giving subsets of 2 and 10 triangles.
    a.triangleMaterials[0] = a.triangleMaterials[1] = 0;
    a.materials = {shapeMaterial("top", 1, 0, 0), shapeMaterial("sides", 0, 1, 0)};
    XFileMesh b = shapeMesh("b", right);
    addBox(b, lo, hi, 0);
    b.materials = {shapeMaterial("other", 0, 0, 1)};
    scene.meshes = {a, b};
    writeModel("xfile/pair.x", scene);

    ASSERT_EQ(loadMesh(&records[0], "xfile/pair.x", -1), 1);
    const MeshRecord& r = records[0];
    EXPECT_EQ(r.loaded, 1);
    ASSERT_EQ(r.materialCount, 3);
    EXPECT_EQ(r.subsets[0].triangleCount, 2);
    EXPECT_EQ(r.subsets[1].triangleCount, 10);
    EXPECT_EQ(r.subsets[2].triangleCount, 12);
    // Box b's subset starts after a's 12 triangles: 12 times 3 gives index 36.
    EXPECT_EQ(r.subsets[2].startIndex, 36);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(memcmp(&r.materials[i].ambient, &r.materials[i].diffuse, sizeof(GfxColorValue)), 0) << i;
        EXPECT_EQ(r.textureIndices[i], -1);
    }
    EXPECT_FLOAT_EQ(r.materials[2].diffuse.b, 1.0f);
    // Two boxes of six faces with four vertices each give 48.
    EXPECT_EQ(r.vertexCount, 48) << "each face keeps its own normal";
    std::vector<MeshVertex> v = vertexBytes(r);
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f;
    for (const MeshVertex& p : v) {
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
        lowY = std::min(lowY, p.y);
        EXPECT_EQ(p.diffuse, 0xFFFFFFFFu) << "no colours in the file: white";
    }
    // The unit boxes at x -2 and +2 span -3 to 3.
    EXPECT_FLOAT_EQ(lowX, -3.0f);
    EXPECT_FLOAT_EQ(highX, 3.0f);
    EXPECT_FLOAT_EQ(lowY, 0.0f) << "the root lifts both";
    EXPECT_NEAR(r.center[0], 0.0f, 1e-5f);
    EXPECT_NEAR(r.center[1], 1.0f, 1e-5f);
    // The bounds run from (-3, 0, -1) to (3, 2, 1), so the centre is (0, 1, 0) and the
    // half-extents 3, 1 and 1 give a radius of sqrt(9 + 1 + 1).
    EXPECT_NEAR(r.radius, std::sqrt(11.0f), 1e-5f);
    EXPECT_EQ(boxes(), 0);

    releaseMesh(&records[0]);
    EXPECT_EQ(records[0].vertices, nullptr);
    EXPECT_EQ(records[0].loaded, 1) << "the loaded flag stays";
}

TEST_F(MeshLoading, EasyDispTriesTheSimpleModelFirst) {
    struct Case {
        const char* what;
        int32_t easyDisp;
        bool plain, simple;
        const char* wantMaterial;   // null: the load fails
    };
    // With easy display on, the "_s" model is tried before the plain one; with it off, only the
    // plain path is read, so a lone simple model fails.
    const Case cases[] = {
        {"on, both present", 1, true, true, "simple"},
        {"on, only the plain model", 1, true, false, "plain"},
        {"on, neither", 1, false, false, nullptr},
        {"off, only the simple model", 0, false, true, nullptr},
        {"off, both present", 0, true, true, "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with only the model files it asks for.
        std::filesystem::remove_all(folder.file("xfile"));
        if (c.plain) writeModel("xfile/etc/rock.x", squareScene("plain", ""));
        if (c.simple) writeModel("xfile/etc/rock_s.x", squareScene("simple", ""));
        gEasyDisp = c.easyDisp;
        // Clears the recorded boxes so each case counts only its own.
        headlessWindowReset();
        MeshRecord record;
        int32_t loaded = loadMesh(&record, "xfile/etc/rock.x", 3);
        if (!c.wantMaterial) {
            EXPECT_EQ(loaded, 0);
            // A record left untouched by a failed load keeps its default loaded flag of zero.
            EXPECT_EQ(record.loaded, 0) << "the record is left as it was";
            ASSERT_EQ(boxes(), 1);
            // The box names the plain path even when the simple one was also tried.
            EXPECT_STREQ(box(0).text, "xfile/etc/rock.x");
            EXPECT_STREQ(box(0).caption, "File Opne Error");
            continue;
        }
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(boxes(), 0);
        ASSERT_EQ(record.materialCount, 1);
        EXPECT_FLOAT_EQ(record.materials[0].diffuse.r, 1.0f);
        releaseMesh(&record);
    }
}

TEST_F(MeshLoading, ADamagedModelShowsTheOpenError) {
    std::string good = xfileWriteText(squareScene("m", ""));
    // A file cut 40 characters short, a binary header followed by 0xFF bytes, and a file with a
    // frame but no mesh must each fail.
    folder.write("xfile/cut.x", good.substr(0, good.size() - 40));
    folder.write("xfile/garbage.x", std::string("xof 0302bin 0032") + std::string(64, '\xff'));
    folder.write("xfile/empty.x", "xof 0302txt 0032\nFrame Root { }\n");
    int32_t shown = 0;
    for (const char* path : {"xfile/cut.x", "xfile/garbage.x", "xfile/empty.x"}) {
        EXPECT_EQ(loadMesh(&records[0], path, -1), 0) << path;
        // Each failed load adds exactly one box, so the running count rises by one per path.
        ASSERT_EQ(boxes(), ++shown) << path;
        EXPECT_STREQ(box(shown - 1).text, path);
        EXPECT_EQ(records[0].loaded, 0);
    }
}

TEST_F(MeshTextures, KeywordsOfTheNameGiveTheFlags) {
    struct Case {
        const char* name;
        uint8_t water, hikari, kabe, yuka, shopJutan, noMip, twoSided, u, v;
    };
    // Flags follow the struct's field order; "yuka_u3_v1_v2_tile" ends with U at 3 and V at 2
    // because the later v keyword replaces the earlier one.
    const Case cases[] = {
        {"kabe_w_u2_stone.tga", 0, 0, 1, 0, 0, 0, 1, 2, 0},
        {"water01.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"mywater.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0},       // prefixes only at the start
        {"hikari_n_glow.bmp", 0, 1, 0, 0, 0, 1, 0, 0, 0},
        {"yuka_u3_v1_v2_tile.bmp", 0, 0, 0, 1, 0, 0, 0, 3, 2},   // the last match wins
        {"shop_jutan01.tga", 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {"u4_v9_.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        MeshTextureEntry e = meshTextureFlags(c.name);
        uint8_t got[9] = {e.water, e.hikari, e.kabe, e.yuka, e.shopJutan, e.noMip, e.twoSided, e.addressU, e.addressV};
        uint8_t want[9] = {c.water, c.hikari, c.kabe, c.yuka, c.shopJutan, c.noMip, c.twoSided, c.u, c.v};
        EXPECT_EQ(memcmp(got, want, sizeof got), 0) << c.name;
    }
}

TEST_F(MeshTextures, AModelsFolderIsItsPathUpToTheLastSlashBeforeTheFirstDot) {
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"xfile/tree/obj_door.x", "xfile/tree/"},
        {"model.x", ""},   // no folder at all
        {"xfile\\win\\m.x", "xfile\\win\\"},
        {"xfile/a.b/c.x", "xfile/"},
        {"noextension", ""},
    };
    for (const Case& c : cases) {
        char out[MESH_FOLDER_SIZE];
        // The buffer is filled with 'x' first, so the string check passes only if the function
        // writes its own terminator.
        memset(out, 'x', sizeof out);
        meshModelFolder(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.folder) << c.path;
    }
}

TEST_F(MeshTextures, AWallTextureGetsItsFlagsAndATgaIsDrawnWithAlpha) {
    // The texture sits in the archive under the model's folder; its pixel's top byte, 0x80, sets
    // the alpha flag for this tga.
    openArchiveWith({{"xfile/shop/kabe_w_u2_stone.tga", tinyTga(0x80FFFFFF)}});
    writeModel("xfile/shop/wall.x", squareScene("wall", "kabe_w_u2_stone.tga"));
    ASSERT_EQ(loadMesh(&records[0], "xfile/shop/wall.x", -1), 1);
    ASSERT_EQ(gMeshTextures.count, 1);
    const MeshTextureEntry& e = gMeshTextures.entries[0];
    EXPECT_STREQ(e.name, "kabe_w_u2_stone.tga");
    EXPECT_STREQ(gMeshTextures.modelFolder, "xfile/shop/");
    EXPECT_NE(e.texture, nullptr);
    EXPECT_EQ(e.kabe, 1);
    EXPECT_EQ(e.twoSided, 1);
    // The "u2" keyword's value is held as the device's clamp address mode.
    EXPECT_EQ(e.addressU, GFX_ADDRESS_CLAMP);
    EXPECT_EQ(e.alpha, 1);
    EXPECT_EQ(records[0].textureIndices[0], 0);
    EXPECT_EQ(boxes(), 0);
}

TEST_F(MeshTextures, ModelsInTwoFoldersShareTheFirstFoldersTexture) {
    // The entry named .bmp holds tga bytes; the model's .bmp name still gives an entry with no
    // alpha.
    openArchiveWith({{"xfile/a/wood.bmp", tinyTga(0xFF804020)}});
    writeModel("xfile/a/m.x", squareScene("first", "wood.bmp"));
    writeModel("xfile/b/m.x", squareScene("second", "wood.bmp"));
    ASSERT_EQ(loadMesh(&records[0], "xfile/a/m.x", -1), 1);
    // The second model's folder has no wood.bmp in the archive; the entry already in the table is
    // found by name and reused.
    ASSERT_EQ(loadMesh(&records[1], "xfile/b/m.x", -1), 1);
    EXPECT_EQ(gMeshTextures.count, 1);
    EXPECT_NE(gMeshTextures.entries[0].texture, nullptr);
    EXPECT_EQ(gMeshTextures.entries[0].alpha, 0);
    EXPECT_EQ(records[1].textureIndices[0], 0);
    EXPECT_EQ(boxes(), 0) << "the second folder's copy is never looked for";
}

TEST_F(MeshTextures, TheTableHoldsTwoHundredAndSaysSoOnceWhenFull) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
    XFileScene scene = squareScene("m0", "t000.bmp");
    XFileMesh& mesh = scene.meshes[0];
    // The mesh gets MESH_TEXTURE_MAX + 2 materials, each naming its own texture, and every texture
    // is put in the archive.
    for (int32_t i = 0; i < MESH_TEXTURE_MAX + 2; ++i) {
        char name[16], texture[24];
        snprintf(name, sizeof name, "m%d", i);
        snprintf(texture, sizeof texture, "t%03d.bmp", i);
        if (i > 0) mesh.materials.push_back(shapeMaterial(name, 1, 1, 1, texture));
        entries.push_back({std::string("xfile/") + texture, tinyTga(0xFFFFFFFF)});
    }
    openArchiveWith(entries);
    writeModel("xfile/many.x", scene);
    ASSERT_EQ(loadMesh(&records[0], "xfile/many.x", -1), 1);
    EXPECT_EQ(gMeshTextures.count, MESH_TEXTURE_MAX);
    // Material i takes table entry i until the table is full; the two materials beyond it get -1.
    EXPECT_EQ(records[0].textureIndices[MESH_TEXTURE_MAX - 1], MESH_TEXTURE_MAX - 1);
    EXPECT_EQ(records[0].textureIndices[MESH_TEXTURE_MAX], -1);
    EXPECT_EQ(records[0].textureIndices[MESH_TEXTURE_MAX + 1], -1);
    // A full table is reported with a single box, however many materials miss out.
    ASSERT_EQ(boxes(), 1);
    EXPECT_STREQ(box(0).caption, "error");

    // Clearing empties the table and leaves every texture pointer null.
    clearMeshTextures();
    EXPECT_EQ(gMeshTextures.count, 0);
    for (const MeshTextureEntry& e : gMeshTextures.entries) ASSERT_EQ(e.texture, nullptr);
}

class MeshDrawing : public MeshFolder {
protected:
    // The headless backend renders pixels that can be read back, which this draw test needs.
    MeshDrawing() : MeshFolder(&GFX_HEADLESS) {}
};

TEST_F(MeshDrawing, AModelLoadedOnALoaderThreadDrawsOnTheMainThread) {
    XFileScene scene = squareScene("m", "");
    // Seen from above through identity view and projection: x across, z up the screen.
    for (float& p : scene.meshes[0].positions) p *= 0.5f;
    scene.meshes[0].colors.assign(4, 0xFF20C040);
    writeModel("xfile/patch.x", scene);
    int32_t loaded = 0;
    // The whole load runs on another thread and is joined before the main thread makes any device
    // call.
    std::thread loader([&] { loaded = loadMesh(&records[0], "xfile/patch.x", -1); });
    loader.join();
    ASSERT_EQ(loaded, 1);

    const float lookDown[16] = {1, 0, 0, 0, 0, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 0.5f, 1};   // (x, y, z) -> (x, z, y/2 + 0.5)
    gGfxDevice->setTransform(GFX_TS_WORLD, lookDown);
    // With lighting off, the vertex colour is drawn as given, and with culling off, the square
    // shows whichever way its triangles wind once mapped.
    gGfxDevice->setRenderState(GFX_RS_LIGHTING, 0);
    gGfxDevice->setRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    gGfxDevice->clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    gGfxDevice->beginScene();
    drawMeshSubset(records[0], 0);
    gGfxDevice->endScene();
    std::vector<uint32_t> pixels(64 * 48);
    ASSERT_TRUE(gGfxDevice->readBackBuffer(pixels.data(), 64, 48));
    // Pixels are row-major in a 64-wide buffer, so row 24, column 32 is the centre; setting the
    // top byte ignores the alpha the device writes.
    EXPECT_EQ(pixels[24 * 64 + 32] | 0xFF000000u, 0xFF20C040u) << "the centre";
    // Column 2 of row 2 lies well outside the middle half, so it keeps the black clear colour.
    EXPECT_EQ(pixels[2 * 64 + 2] | 0xFF000000u, 0xFF000000u) << "outside the half-size square";
}
