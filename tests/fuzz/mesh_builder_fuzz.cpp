// Arbitrary bytes as a static model file (text or binary .x), read, built
// and put into device buffers by loadMesh on the recording device. A model
// that loads must have its subsets one after another within its index
// buffer, each index naming one of its vertices.
#include <cstddef>
#include <cstdint>

#include "engine/meshes.h"
#include "tests/fuzz/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    openModelFolder();
    writeModelFile(data, size);
    MeshRecord record;
    if (loadMesh(&record, FUZZ_MODEL_PATH, 0) == 1) {
        if (record.materialCount < 1 || record.vertexCount < 1) __builtin_trap();
        int32_t next = 0;
        for (int32_t m = 0; m < record.materialCount; ++m) {
            const MeshSubset& s = record.subsets[m];
            if (s.startIndex != next || s.triangleCount < 0) __builtin_trap();
            next += s.triangleCount * 3;
        }
        const uint32_t* indices = static_cast<const uint32_t*>(gGfxDevice->lockBuffer(record.indices));
        if (indices)
            for (int32_t i = 0; i < next; ++i)
                if (indices[i] >= (uint32_t)record.vertexCount) __builtin_trap();
        gGfxDevice->unlockBuffer(record.indices);
    }
    releaseMesh(&record);
    for (int32_t i = 0; i < gMeshTextures.count; ++i)
        if (gMeshTextures.entries[i].texture) gGfxDevice->releaseTexture(gMeshTextures.entries[i].texture);
    resetMeshTextures();
    return 0;
}
