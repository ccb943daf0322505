// Arbitrary bytes as an effect bank image of each bank, then as a name list
// and as both text dumps: every record must come out sound (names
// terminated, image, type, times and set slots in range). Then what was
// loaded is played: every definition emitted and every set started, each
// with one of the attach kinds, the particles stepped and drawn on the
// recording device, so a value the loader let through reaches the ages,
// the motion, the fades and the image cells that use it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device.h"
#include "field/effect_banks.h"
#include "field/effect_images.h"
#include "field/field.h"
#include "field/field_state.h"
#include "field/particles.h"

// Ticks stepped per input: the default lifetime and the first slots of the
// sets; every twelfth is drawn (a full pool drawn is most of an input's time).
constexpr int32_t FUZZ_TICKS = 25;
constexpr int32_t FUZZ_DRAW_EVERY = 12;
constexpr int32_t DRAW_METHODS = 5;

static void checkBanks() {
    for (const EffectDefinition& d : gEffectBanks.definitions) {
        if (!memchr(d.name, 0, sizeof d.name)) __builtin_trap();
        if (d.image < 0 || d.image >= EFFECT_IMAGE_ROWS) __builtin_trap();
        if (d.type < 0) __builtin_trap();
        if (d.appearMode < 0 || d.appearMode > EFFECT_APPEAR_MODE_MAX) __builtin_trap();
        if (!(d.appearTime >= 0.0f && d.appearTime <= EFFECT_APPEAR_TIME_MAX)) __builtin_trap();
        if (d.vanishTime < -1 || d.vanishSpread < 0 || d.alphaRiseTime < 0 || d.alphaFallTime < 0) __builtin_trap();
    }
    for (const EffectSet& s : gEffectBanks.sets) {
        if (!memchr(s.name, 0, sizeof s.name)) __builtin_trap();
        for (int32_t e : s.effect)
            if (e < -1 || e >= EFFECT_COUNT) __builtin_trap();
    }
}

static void playBanks() {
    clearEffectPools();
    for (int32_t n = 0; n < EFFECT_COUNT; n++) {
        int32_t attachKind = n % (EFFECT_ATTACH_ENEMY + 1);
        spawnEffect(nullptr, 0.0f, 1.0f, 0.0f, n, 1.0f, EFFECT_LIFETIME_DEFAULT, 0.5f, attachKind);
        if (n % 2) spawnScreenEffectSet(320.0f, 240.0f, n, 1.0f, EFFECT_LIFETIME_DEFAULT, attachKind);
        else spawnEffectSet(nullptr, 0.0f, 1.0f, 0.0f, n, 1.0f, EFFECT_LIFETIME_DEFAULT, 0.5f, attachKind);
    }
    gfxRecordClear();
    for (int32_t tick = 0; tick < FUZZ_TICKS; tick++) {
        updateParticles();
        if (tick % FUZZ_DRAW_EVERY != 0) continue;
        for (int32_t method = 0; method < DRAW_METHODS; method++) {
            drawParticles(method, 0);
            drawParticles(method, 1);
        }
    }
    if (gParticlesInUse < 0 || gParticlesInUse > PARTICLE_POOL_SIZE) __builtin_trap();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!GFX_RECORDING.open()) abort();
    gGfxDevice = GFX_RECORDING.createDevice(GfxPresentParams{640, 480, GFX_FORMAT_X8R8G8B8, true, true, GFX_FORMAT_D16, false});
    if (!gGfxDevice) abort();
    buildEffectMeshes();
    // One sheet; rows animated and looping or not, one a cell wider than the
    // sheet, so the frames and cells are worked out from every row a
    // definition can name.
    gEffectGroupCount = 1;
    gEffectImageTextures[0].texture = gGfxDevice->createTexture(4, 4, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8, GFX_POOL_MANAGED);
    for (int32_t row = 0; row < EFFECT_IMAGE_ROWS; row++)
        gEffectImages[row] = EffectImage{0, 0.0f, 0.0f, row % 7 == 0 ? 300.0f : 32.0f, 32.0f, 1 + row % 4, row % 3, row % 2};
    gEffectImageCount = EFFECT_IMAGE_ROWS;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    int32_t length = static_cast<int32_t>(size);
    resetEffectBanks();
    for (int32_t bank = 0; bank < EFFECT_BANK_COUNT; bank++) applyEffectBankImage(bank, data, length);
    parseEffectNames(text, length);
    parseDefinitionDump(text, length);
    parseSetDump(text, length);
    checkBanks();
    playBanks();
    return 0;
}
