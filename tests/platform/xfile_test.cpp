// The .x reader: one scene written as text and as binary (32- and 64-bit
// floats) reads back the same, polygons become fans keeping their
// material, frames compose child first, and damaged files are refused with
// a reason.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/xfile.h"
#include "tools/model_shapes.h"
#include "tools/skinned_shapes.h"
#include "tools/xfile_writer.h"

namespace {

// A cube of two materials (the top is "lid", textured) with vertex colours,
// in a frame below a moved root.
XFileScene cubeScene() {
    // Starts from an empty scene, so the frame and mesh lists hold only what is added below.
    XFileScene scene = {};
    // A parent of -1 marks a frame with no parent; the index returned here is passed as Body's
    // parent, so Body composes under Root.
    int32_t root = addFrame(scene, "Root", -1, 0.0f, 2.0f, 0.0f);
    int32_t body = addFrame(scene, "Body", root, 1.5f, 0.0f, -0.25f);
    // The mesh is tied to the Body frame by its index, which the reader must hand back unchanged
    // for expectSameScene to pass.
    XFileMesh mesh = shapeMesh("cube", body);
    const float lo[3] = {-1.0f, 0.0f, -1.0f};
    const float hi[3] = {1.0f, 2.0f, 1.0f};
    addBox(mesh, lo, hi, 1);
    // Triangles 0 and 1 are moved to material 0, "lid"; every other triangle keeps the material
    // addBox gave it, so the list holds two materials in use.
    mesh.triangleMaterials[0] = mesh.triangleMaterials[1] = 0;
    mesh.materials = {shapeMaterial("lid", 0.5f, 0.25f, 1.0f, "lid_n_.bmp"), shapeMaterial("side", 1.0f, 1.0f, 1.0f)};
    // Vertices alternate between two colours (odd vertices get 0xFF0000FF, even ones 0x80FF8000),
    // so a reader that dropped, shifted or reordered colours would fail the exact comparison.
    for (size_t v = 0; v < mesh.positions.size() / 3; ++v) mesh.colors.push_back(v % 2 ? 0xFF0000FFu : 0x80FF8000u);
    scene.meshes.push_back(mesh);
    return scene;
}

// Passes the string's bytes with its exact size and no terminator, so the reader must stop on the
// length it is given.
bool read(const std::string& text, XFileScene* scene) {
    return xfileRead(reinterpret_cast<const uint8_t*>(text.data()), text.size(), scene);
}

// Compares two scenes field by field; SCOPED_TRACE adds the label to every failure inside. The
// ASSERT_EQ on counts returns from this helper only, before any index could run past the shorter
// list.
void expectSameScene(const XFileScene& a, const XFileScene& b, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t f = 0; f < a.frames.size(); ++f) {
        EXPECT_STREQ(a.frames[f].name, b.frames[f].name);
        EXPECT_EQ(a.frames[f].parent, b.frames[f].parent);
        // Matrices are compared within a few float steps, while the mesh lists below must match
        // exactly.
        for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.frames[f].matrix[i], b.frames[f].matrix[i]) << "frame " << f;
    }
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (size_t m = 0; m < a.meshes.size(); ++m) {
        const XFileMesh& x = a.meshes[m];
        const XFileMesh& y = b.meshes[m];
        EXPECT_STREQ(x.name, y.name);
        EXPECT_EQ(x.frame, y.frame);
        EXPECT_EQ(x.faceCount, y.faceCount);
        // Whole vectors are compared with ==, so positions written as text must parse back to the
        // very same floats that the binary encodings hold.
        EXPECT_EQ(x.positions, y.positions);
        EXPECT_EQ(x.triangles, y.triangles);
        EXPECT_EQ(x.triangleFaces, y.triangleFaces);
        EXPECT_EQ(x.triangleMaterials, y.triangleMaterials);
        EXPECT_EQ(x.normals, y.normals);
        EXPECT_EQ(x.triangleNormals, y.triangleNormals);
        EXPECT_EQ(x.texCoords, y.texCoords);
        EXPECT_EQ(x.colors, y.colors);
        ASSERT_EQ(x.materials.size(), y.materials.size());
        for (size_t i = 0; i < x.materials.size(); ++i) {
            const XFileMaterial& p = x.materials[i];
            const XFileMaterial& q = y.materials[i];
            EXPECT_STREQ(p.name, q.name);
            EXPECT_STREQ(p.texture, q.texture);
            // Diffuse colours are compared byte for byte, which is stricter than float equality:
            // 0.0 and -0.0 would differ.
            EXPECT_EQ(memcmp(p.diffuse, q.diffuse, sizeof p.diffuse), 0) << "material " << i;
            EXPECT_EQ(p.power, q.power);
        }
    }
}

}  // namespace

TEST(XFileReader, OneCubeReadsTheSameAsTextAndAsBinary) {
    XFileScene original = cubeScene();
    XFileScene text, binary32, binary64;
    // On failure the reader's error text is printed with the assertion.
    ASSERT_TRUE(read(xfileWriteText(original), &text)) << text.error;
    // The flag selects the float width of the binary encoding: false gives 32-bit floats, true
    // gives 64-bit floats.
    std::vector<uint8_t> b32 = xfileWriteBinary(original, false);
    std::vector<uint8_t> b64 = xfileWriteBinary(original, true);
    ASSERT_TRUE(xfileRead(b32.data(), b32.size(), &binary32)) << binary32.error;
    ASSERT_TRUE(xfileRead(b64.data(), b64.size(), &binary64)) << binary64.error;
    // The text read is checked against the original and each binary read against the text, so all
    // three reads equal the original.
    expectSameScene(original, text, "text against what was written");
    expectSameScene(text, binary32, "binary, 32-bit floats");
    expectSameScene(text, binary64, "binary, 64-bit floats");
    EXPECT_STREQ(text.error, "");
    // A box has 6 sides of 2 triangles each, and 12 triangles of 3 indices make 36.
    EXPECT_EQ(text.meshes[0].triangles.size(), 36u);
    // The texture name must come back exactly as written, underscores included.
    EXPECT_STREQ(text.meshes[0].materials[0].texture, "lid_n_.bmp");
}

// Five vertices carry two faces: a quad 0,1,2,3 and a triangle 1,4,2. The material list names 2
// materials but gives one face index, 1, for the two faces. The template and the comment line are
// skipped.
TEST(XFileReader, PolygonsBecomeFansAndAShortMaterialListLendsItsLastIndex) {
    const std::string text =
        "xof 0303txt 0032\n"
        "template Unused { <11111111-2222-3333-4444-555555555555> DWORD n; }\n"
        "Header { 1; 0; 1; }\n"
        "Material red { 1.0;0.0;0.0;1.0;; 4.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n"
        "// a comment\n"
        "Mesh flat {\n"
        " 5; 0;0;0;, 1;0;0;, 1;0;1;, 0;0;1;, 2;0;0;;\n"
        " 2; 4;0,1,2,3;, 3;1,4,2;;\n"
        " MeshMaterialList { 2; 1; 1;; {red} Material blue { 0;0;1;1;; 1; 0;0;0;; 0;0;0;; } }\n"
        "}\n";
    XFileScene scene;
    ASSERT_TRUE(read(text, &scene)) << scene.error;
    ASSERT_EQ(scene.meshes.size(), 1u);
    const XFileMesh& mesh = scene.meshes[0];
    // The mesh stands at the top level, outside any Frame, so it has no frame.
    EXPECT_EQ(mesh.frame, -1);
    EXPECT_EQ(mesh.faceCount, 2);
    // The quad becomes a fan from its first vertex, (0,1,2) then (0,2,3), and the triangle (1,4,2)
    // follows unchanged.
    EXPECT_EQ(mesh.triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 1, 4, 2}));
    // Both fan triangles keep face 0 and the third triangle keeps face 1, so each triangle can be
    // traced back to its polygon.
    EXPECT_EQ(mesh.triangleFaces, (std::vector<int32_t>{0, 0, 1}));
    // The second face has no index of its own, so it reuses the last index given (1); all three
    // triangles are therefore "blue".
    EXPECT_EQ(mesh.triangleMaterials, (std::vector<int32_t>{1, 1, 1}));
    ASSERT_EQ(mesh.materials.size(), 2u);
    // "{red}" refers to the top-level Material and "blue" is declared inline; both land in the
    // mesh's list in the order they are named.
    EXPECT_STREQ(mesh.materials[0].name, "red");
    EXPECT_STREQ(mesh.materials[1].name, "blue");
    EXPECT_FLOAT_EQ(mesh.materials[1].diffuse[2], 1.0f);
}

TEST(XFileReader, AFramePlacesItsMeshesChildFirstThenParent) {
    XFileScene scene = {};
    int32_t root = addFrame(scene, "Root", -1, 10.0f, 0.0f, 0.0f);
    // Entry 0 of the root's matrix scales x by 2; the translation is left in entries 12 to 14.
    scene.frames[(size_t)root].matrix[0] = 2.0f;   // the root doubles x
    int32_t child = addFrame(scene, "Child", root, 1.0f, 0.0f, 0.0f);
    float m[16];
    // The child's own matrix is applied first and the root's after it: x = 0 goes to (0 + 1) * 2 +
    // 10 = 12.
    xfileFrameToRoot(scene, child, m);
    // x' = (x + 1) * 2 + 10
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[12], 12.0f);
    // Frame -1 stands for no frame: the result carries no translation.
    xfileFrameToRoot(scene, -1, m);
    EXPECT_FLOAT_EQ(m[12], 0.0f);
}

// Skin weights, animation sets, their references and keys of every type
// read back the same from each encoding, in file order.
TEST(XFileReader, SkinsAndAnimationsReadTheSameAsTextAndAsBinary) {
    XFileScene original = crabScene();
    std::vector<uint8_t> b32 = xfileWriteBinary(original, false);
    std::vector<uint8_t> b64 = xfileWriteBinary(original, true);
    // Pass 0 reads the text encoding, pass 1 the 32-bit binary and pass 2 the 64-bit binary.
    for (int encoding = 0; encoding < 3; ++encoding) {
        SCOPED_TRACE(encoding);
        XFileScene scene;
        // The text is a local of the loop body, so it stays alive through the xfileRead call that
        // reads from its bytes.
        std::string text = xfileWriteText(original);
        const uint8_t* bytes = encoding == 0 ? reinterpret_cast<const uint8_t*>(text.data())
                                             : (encoding == 1 ? b32.data() : b64.data());
        size_t size = encoding == 0 ? text.size() : (encoding == 1 ? b32.size() : b64.size());
        ASSERT_TRUE(xfileRead(bytes, size, &scene)) << scene.error;
        expectSameScene(original, scene, "crab");
        for (size_t f = 0; f < original.frames.size(); ++f) {
            // Node kind and animation link are not covered by expectSameScene, so they are checked
            // here for every node.
            EXPECT_EQ(scene.frames[f].kind, original.frames[f].kind) << "node " << f;
            EXPECT_EQ(scene.frames[f].animation, original.frames[f].animation) << "node " << f;
        }
        const XFileMesh& mesh = scene.meshes[0];
        ASSERT_EQ(mesh.skin.size(), original.meshes[0].skin.size());
        for (size_t b = 0; b < mesh.skin.size(); ++b) {
            EXPECT_STREQ(mesh.skin[b].bone, original.meshes[0].skin[b].bone);
            EXPECT_EQ(mesh.skin[b].vertices, original.meshes[0].skin[b].vertices);
            EXPECT_EQ(mesh.skin[b].weights, original.meshes[0].skin[b].weights);
            // Each bone's 64 offset bytes are compared bitwise, so the offset must come back
            // exactly from every encoding.
            EXPECT_EQ(memcmp(mesh.skin[b].offset, original.meshes[0].skin[b].offset, 64), 0) << "bone " << b;
        }
        ASSERT_EQ(scene.animations.size(), original.animations.size());
        for (size_t a = 0; a < scene.animations.size(); ++a) {
            const XFileAnimation& x = scene.animations[a];
            const XFileAnimation& y = original.animations[a];
            // Each crab animation has exactly one reference, and it names a frame, so other is 0.
            ASSERT_EQ(x.references.size(), 1u);
            EXPECT_STREQ(x.references[0].name, y.references[0].name);
            EXPECT_EQ(x.references[0].other, 0) << "a frame";
            ASSERT_EQ(x.keys.size(), y.keys.size());
            for (size_t k = 0; k < x.keys.size(); ++k) {
                EXPECT_EQ(x.keys[k].keyType, y.keys[k].keyType);
                EXPECT_EQ(x.keys[k].valuesPerKey, y.keys[k].valuesPerKey);
                EXPECT_EQ(x.keys[k].times, y.keys[k].times);
                for (size_t v = 0; v < y.keys[k].values.size(); ++v)
                    EXPECT_NEAR(x.keys[k].values[v], y.keys[k].values[v], 1e-6f) << "animation " << a << " list " << k;
            }
        }
    }
}

TEST(XFileReader, AReferenceIsMarkedWhenItNamesNoFrameButAnotherObject) {
    // One reference names a frame, one a material and one nothing that exists.
    const std::string text =
        "xof 0302txt 0032\nMaterial red { 1;0;0;1;; 1; 0;0;0;; 0;0;0;; }\nFrame arm { }\n"
        "Animation a { {arm} {red} {nothing} AnimationOptions { 1; 0; } }\n";
    XFileScene scene;
    ASSERT_TRUE(read(text, &scene)) << scene.error;
    ASSERT_EQ(scene.animations.size(), 1u);
    const std::vector<XFileReference>& refs = scene.animations[0].references;
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].other, 0) << "a frame";
    EXPECT_EQ(refs[1].other, 1) << "a material";
    EXPECT_EQ(refs[2].other, 0) << "nothing of that name: left for the loader to refuse";
    // Frame arm takes node 0; the Animation is stored as node 1 of the frame list, with kind
    // ANIMATION and no parent.
    EXPECT_EQ(scene.frames[1].kind, XFILE_NODE_ANIMATION);
    EXPECT_EQ(scene.frames[1].parent, -1);
}

TEST(XFileReader, RefusesDamagedFilesWithAReason) {
    std::string good = xfileWriteText(cubeScene());
    // The binary encoding of the same cube, cut short in two of the cases below.
    std::vector<uint8_t> binary = xfileWriteBinary(cubeScene(), false);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not a .x file", "xyz 0302txt 0032\nMesh {}"},
        {"compressed", "xof 0302tzip0032\n"},
        {"16-bit floats", "xof 0302txt 0016\n"},
        {"text cut short", good.substr(0, good.size() / 2)},
        {"binary cut short", std::string(binary.begin(), binary.begin() + (long)binary.size() / 2)},
        {"binary cut inside a list", std::string(binary.begin(), binary.begin() + 60)},
        {"a face beyond the vertices", "xof 0302txt 0032\nMesh m { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,3;; }\n"},
        {"a count beyond the file", "xof 0302txt 0032\nMesh m { 2000000000; 0;0;0;; }\n"},
        {"a negative count", "xof 0302txt 0032\nMesh m { -3; }\n"},
        {"a material index beyond the list",
         "xof 0302txt 0032\nMesh m { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 4;; {a} } }\n"},
        {"too few materials given",
         "xof 0302txt 0032\nMesh m { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;; MeshMaterialList { 2; 1; 1;; } }\n"},
        {"an unclosed frame", "xof 0302txt 0032\nFrame a { Frame b {\n"},
        {"nested too deeply", "xof 0302txt 0032\n" + [] {
             std::string s;
             // Opens one frame more than XFILE_DEPTH_MAX and closes all of them, so the only fault
             // is the depth.
             for (int i = 0; i < XFILE_DEPTH_MAX + 1; ++i) s += "Frame f {";
             for (int i = 0; i < XFILE_DEPTH_MAX + 1; ++i) s += "}";
             return s;
         }()},
        {"an unterminated string", "xof 0302txt 0032\nMaterial m { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; TextureFilename { \"a.bmp }"},
        {"skin weights on a vertex the mesh lacks",
         "xof 0302txt 0032\nMesh m { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;; SkinWeights { \"b\"; 1; 3; 1.0; "
         "1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;; } }\n"},
        {"skin weights cut short", "xof 0302txt 0032\nMesh m { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;; SkinWeights { \"b\"; 2; 0,1; 1.0;"},
        {"keys of unequal sizes",
         "xof 0302txt 0032\nAnimation a { AnimationKey { 2; 2; 0;3;0,0,0;;, 10;4;0,0,0,0;;; } }\n"},
        {"a key time below zero", "xof 0302txt 0032\nAnimation a { AnimationKey { 2; 1; -5;3;0,0,0;;; } }\n"},
        {"an unclosed reference", "xof 0302txt 0032\nAnimation a { { b c } }\n"},
        {"two normal lists in one mesh",
         "xof 0302txt 0032\nMesh m { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;; MeshNormals { 1; 0;1;0;; 1; 3;0,0,0;; } "
         "MeshNormals { 1; 0;1;0;; 1; 3;0,0,0;; } }\n"},
        {"normals for other faces",
         "xof 0302txt 0032\nMesh m { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;; MeshNormals { 1; 0;1;0;; 2; 3;0,0,0;, 3;0,0,0;; } }\n"},
    };
    for (const Case& c : cases) {
        XFileScene scene;
        // One mesh is placed in the scene before the read, so the final check proves that a
        // refused read clears what the scene held.
        scene.meshes.resize(1);
        EXPECT_FALSE(xfileRead(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &scene)) << c.what;
        // Every refusal must leave a non-empty reason in scene.error.
        EXPECT_STRNE(scene.error, "") << c.what;
        if (strcmp(c.what, "nested too deeply") == 0) {
            // Only the depth case is checked for its exact wording.
            EXPECT_STREQ(scene.error, "objects nested too deeply");
        }
        // A failed read leaves no partial meshes or frames behind.
        EXPECT_TRUE(scene.meshes.empty() && scene.frames.empty()) << c.what;
    }
}
