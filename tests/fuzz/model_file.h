// tests/fuzz/model_file.h: what the model builders' fuzz targets share: a
// temporary folder as the working directory, message boxes recorded, a
// recording device as the game's, and the input written as the model file
// the loader opens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/device.h"
#include "platform/gfx.h"
#include "platform/thread.h"
#include "platform/window.h"

constexpr const char* FUZZ_MODEL_PATH = "xfile/model.x";

inline char gModelFolder[] = "/tmp/tolli_model_fuzz_XXXXXX";

// The folder goes when the run ends.
inline void removeModelFolder() {
    if (chdir("/") != 0) return;
    char path[sizeof gModelFolder + 32];
    snprintf(path, sizeof path, "%s/%s", gModelFolder, FUZZ_MODEL_PATH);
    remove(path);
    snprintf(path, sizeof path, "%s/xfile", gModelFolder);
    rmdir(path);
    rmdir(gModelFolder);
}

inline void openModelFolder() {
    static bool ready = [] {
        threadMarkMain();
        gWindow = &WINDOW_HEADLESS;
        if (!mkdtemp(gModelFolder) || chdir(gModelFolder) != 0 || mkdir("xfile", 0700) != 0) abort();
        atexit(removeModelFolder);
        if (!GFX_RECORDING.open()) abort();
        gGfxDevice = GFX_RECORDING.createDevice(
            GfxPresentParams{64, 48, GFX_FORMAT_A8R8G8B8, true, true, GFX_FORMAT_D16, false});
        if (!gGfxDevice) abort();
        return true;
    }();
    (void)ready;
    headlessWindowReset();
}

inline void writeModelFile(const uint8_t* data, size_t size) {
    FILE* file = fopen(FUZZ_MODEL_PATH, "wb");
    if (!file || fwrite(data, 1, size, file) != size || fclose(file) != 0) abort();
}
