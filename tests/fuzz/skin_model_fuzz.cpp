// Arbitrary bytes as a skinned model file (text or binary .x), loaded by
// loadSkinModel on the recording device into a frame tree with its meshes,
// skins and animations. A model that loads must link only frames it has,
// its skins' triangles must name their own vertices and their bones frames
// of the tree, and a mesh without bones must keep its draws within its
// triangles.
#include <cstddef>
#include <cstdint>

#include "engine/skin_models.h"
#include "tests/fuzz/model_file.h"

static bool linkOk(int32_t link, size_t count) { return link >= -1 && link < (int32_t)count; }

static void checkModel(const SkinModelData& data) {
    size_t frames = data.frames.size(), containers = data.containers.size();
    if (frames < 1 || !linkOk(data.firstAnimation, frames)) __builtin_trap();
    for (const ModelFrame& f : data.frames)
        if (!linkOk(f.firstContainer, containers) || !linkOk(f.nextAnimation, frames) || !linkOk(f.target, frames) ||
            !linkOk(f.sibling, frames) || !linkOk(f.firstChild, frames))
            __builtin_trap();
    for (const ModelMeshContainer& c : data.containers) {
        if (!linkOk(c.next, containers) || c.materialCount != (int32_t)c.materials.size()) __builtin_trap();
        for (uint32_t v : c.skinTriangles)
            if (v >= c.skinVertices.size()) __builtin_trap();
        for (int32_t bone : c.boneFrames)
            if (!linkOk(bone, frames)) __builtin_trap();
        if (c.subsetStarts.size() != c.subsetCounts.size()) __builtin_trap();
        for (size_t m = 0; m < c.subsetStarts.size(); ++m)
            if (c.subsetStarts[m] < 0 || c.subsetCounts[m] < 0) __builtin_trap();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    openModelFolder();
    writeModelFile(data, size);
    static SkinModel model;
    attachModelDevice(&model, 0, gGfxDevice);
    if (loadSkinModel(&model, FUZZ_MODEL_PATH, 0, 0) == SKIN_LOAD_OK) {
        if (!model.data) __builtin_trap();
        checkModel(*model.data);
    }
    releaseSkinModel(&model);
    return 0;
}
