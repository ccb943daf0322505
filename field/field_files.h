// field/field_files.h: the field's data files. The effect bank file records,
// which the game reads and its effect editor writes, and which
// tools/makeeffects writes too (a bank file is a plain image of its records,
// little-endian); and the clips the field's code plays by name, which the
// sound synthesiser (tools/makesounds) makes for the sample game. The tools
// include it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t EFFECT_BANK_COUNT = 4;
constexpr int32_t EFFECT_BANK_SIZE = 100;   // definitions (and sets) per bank
constexpr int32_t EFFECT_COUNT = EFFECT_BANK_COUNT * EFFECT_BANK_SIZE;
constexpr int32_t EFFECT_NAME_SIZE = 100;   // 99 characters and the terminator
constexpr int32_t EFFECT_SET_SLOTS = 7;
constexpr int32_t EFFECT_APPEAR_MODE_MAX = 2;
constexpr float EFFECT_APPEAR_TIME_MAX = 100.0f;   // ticks between one emission's particles
constexpr int32_t EFFECT_IMAGE_ROWS = 999;   // rows of the effect image table

// "ef/effect%d.dat" with the bank number + 1.
constexpr const char* EFFECT_BANK_PATH_FORMAT = "ef/effect%d.dat";

// One particle emitter.
struct EffectDefinition {
    char name[EFFECT_NAME_SIZE];
    int32_t image;            // row of the effect image table
    int32_t type;             // ParticleShape (field/field_state.h); past the last a flat, unrotated quad
    int32_t count;            // particles per emission
    float overallScale;
    float initialSpeed;       // or the ring's radius of a particle started on a ring
    float acceleration;       // velocity factor per tick
    float gravity;            // added to the vertical velocity per tick
    float appearTime;         // ticks between the starts of one emission's particles
    int32_t vanishTime;       // lifetime when the spawner gives none; -1 no age limit
    int32_t vanishSpread;     // each particle lives 0..spread-1 ticks longer
    float initialSize;
    float sizeGrowth;         // per tick
    float speedXYRatio;       // the share of the start speed that goes upward
    float speedYBias;
    float particleXYRatio;    // the height share of the quad
    int32_t alphaRiseTime;    // fade-in ticks; 0 none
    int32_t alphaFallTime;    // fade-out ticks before the end; 0 none
    int8_t drawMethod;        // 0 additive, 1 opaque, 2 translucent, 3 shadow, 4 low shadow
    int8_t appearMode;        // what the fades act on: 0 alpha, 1 size, 2 both
    uint8_t pad170[2];        // as loaded
};
static_assert(sizeof(EffectDefinition) == 172);
static_assert(offsetof(EffectDefinition, image) == 100);
static_assert(offsetof(EffectDefinition, vanishTime) == 132);
static_assert(offsetof(EffectDefinition, alphaFallTime) == 164);
static_assert(offsetof(EffectDefinition, drawMethod) == 168);
static_assert(offsetof(EffectDefinition, appearMode) == 169);

// A timed script of up to seven emitters.
struct EffectSet {
    char name[EFFECT_NAME_SIZE];
    int32_t effect[EFFECT_SET_SLOTS];        // global definition number; -1 empty slot
    int32_t startFrame[EFFECT_SET_SLOTS];    // set frame at which the slot fires
    int32_t colour[EFFECT_SET_SLOTS][4];     // red, green, blue and a fourth value; playback ignores it
    float scale[EFFECT_SET_SLOTS];
    float position[EFFECT_SET_SLOTS][3];     // offset from the set's origin
};
static_assert(sizeof(EffectSet) == 380);
static_assert(offsetof(EffectSet, effect) == 100);
static_assert(offsetof(EffectSet, startFrame) == 128);
static_assert(offsetof(EffectSet, colour) == 156);
static_assert(offsetof(EffectSet, scale) == 268);
static_assert(offsetof(EffectSet, position) == 296);

constexpr int32_t EFFECT_BANK_DEFINITION_BYTES = EFFECT_BANK_SIZE * (int32_t)sizeof(EffectDefinition);   // 17,200
constexpr int32_t EFFECT_BANK_SET_BYTES = EFFECT_BANK_SIZE * (int32_t)sizeof(EffectSet);                // 38,000
constexpr int32_t EFFECT_BANK_FILE_BYTES = EFFECT_BANK_DEFINITION_BYTES + EFFECT_BANK_SET_BYTES;

// What a definition and a set hold before any bank file is read.
inline EffectDefinition defaultEffectDefinition() {
    EffectDefinition d = {};
    const char unknown[] = "unknown";
    for (size_t i = 0; i < sizeof unknown; i++) d.name[i] = unknown[i];
    d.count = 16;
    d.overallScale = 1.0f;
    d.initialSpeed = 1.0f;
    d.acceleration = 1.0f;
    d.vanishTime = 24;
    d.initialSize = 1.0f;
    d.speedXYRatio = 0.5f;
    d.particleXYRatio = 0.5f;
    d.alphaFallTime = 8;
    return d;
}

inline EffectSet defaultEffectSet() {
    EffectSet s = {};
    const char unknown[] = "unknown";
    for (size_t i = 0; i < sizeof unknown; i++) s.name[i] = unknown[i];
    for (int32_t k = 0; k < EFFECT_SET_SLOTS; k++) {
        s.effect[k] = -1;
        for (int32_t& c : s.colour[k]) c = 100;
        s.scale[k] = 1.0f;
    }
    return s;
}

// The heroine's voice at a merchant level-up.
constexpr const char* MERCHANT_LEVEL_UP_VOICE = "bin/se/00sa/system/00sa_sys03a.bin";

// The floor objects' models, by their kinds' model numbers: two trees and
// two grasses (the meshes), the chest and the return gate's door (the
// animated models, in the engine's field model slots); and the props. The
// model tool draws them for the sample game.
enum FieldMesh : int32_t { FIELD_MESH_TREE_A = 0, FIELD_MESH_TREE_B, FIELD_MESH_GRASS_A, FIELD_MESH_GRASS_B, FIELD_MESH_COUNT };
inline constexpr const char* FIELD_MESH_FILES[FIELD_MESH_COUNT] = {
    "xfile/mori_dun/obj_tree01.x", "xfile/mori_dun/obj_tree02.x",
    "xfile/mori_dun/obj_kusa01.x", "xfile/mori_dun/obj_kusa02.x",
};
constexpr const char* CHEST_MODEL_FILE = "xfile/tree/takarabako.x";
constexpr const char* DOOR_MODEL_FILE = "xfile/tree/obj_door.x";
// The props of attack and effect objects.
enum PropMesh : int32_t { PROP_ICE = 0, PROP_ROCK, PROP_TUNA, PROP_ARROW, PROP_RING, PROP_MESH_COUNT };
inline constexpr const char* PROP_MESH_FILES[PROP_MESH_COUNT] = {
    "xfile/etc/ice01.x", "xfile/etc/train_iwa.x", "xfile2/g_lat/yokomaguro.x",
    "xfile2/vector/vector.x", "xfile2/vector/vector_ring.x",
};

// The shop's decorations, one picture per choice of the GameState, in the
// decoration items' order, under their folders. The decorating screen loads
// every choice of a kind to preview them, so the sample game draws each
// (tools/makemodels).
constexpr int32_t SHOP_WALL_COUNT = 15;
constexpr int32_t SHOP_FLOOR_COUNT = 15;
constexpr int32_t SHOP_RUG_COUNT = 8;
constexpr const char* SHOP_WALL_FOLDER = "xfile/wall/";
constexpr const char* SHOP_FLOOR_FOLDER = "xfile/floor/";
constexpr const char* SHOP_RUG_FOLDER = "xfile/jutan/";
inline constexpr const char* SHOP_WALL_FILES[SHOP_WALL_COUNT] = {
    "kabe_sikkui.bmp", "kabe_ita.bmp",   "kabe_hosi.bmp",   "kabe_umi.bmp",   "kabe_moru.bmp",
    "kabe_renga.bmp",  "kabe_giseki.bmp", "kabe_8bit.bmp",  "kabe_jya.bmp",   "kabe_iseki.bmp",
    "kabe_mirel.bmp",  "kabe_namako.bmp", "kabe_chuka.bmp", "kabe_kouhaku.bmp", "kabe_check.bmp",
};
inline constexpr const char* SHOP_FLOOR_FILES[SHOP_FLOOR_COUNT] = {
    "yuka_ita2.bmp",    "yuka_dairiseki.bmp", "yuka_ishi.bmp",    "yuka_renga.bmp", "yuka_isekiyuka.bmp",
    "yuka_tatami.bmp",  "yuka_akaju.bmp",     "yuka_rapyuta.bmp", "yuka_mori.bmp",  "yuka_tuchi.bmp",
    "yuka_kyousitu.bmp", "yuka_chaishi.bmp",  "yuka_mirel.bmp",   "yuka_check.bmp", "yuka_jya.bmp",
};
inline constexpr const char* SHOP_RUG_FILES[SHOP_RUG_COUNT] = {
    "shop_jutan01.tga",     "shop_jutan03.bmp",     "capet_tora.bmp",      "shop_jutan_umi.bmp",
    "shop_jutan_check.bmp", "shop_jutan_hade.bmp", "shop_jutan_kawai.bmp", "shop_jutan_jya.bmp",
};
