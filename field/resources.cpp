/*
 * Loads and releases the field's textures and meshes into global slots. loadFieldResources binds
 * the stage's map models and the floor's enemy resources, then loads either shop decorations and
 * sheets or the dungeon's leader sheet, props, map and water. Shop walls, floors, rugs and tables
 * load by choice: all 0 loads the chosen one, all 1 loads the rest, and releaseOther* frees the
 * unchosen ones. Enemy sheets, icons, models and the floor banner follow the kinds flagged for the
 * floor. Release works by texture group plus per-mesh calls, and resetFieldResources only clears
 * the records.
 */
#include "field/resources.h"

#include <cstdio>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/motion_files.h"
#include "engine/save_file.h"
#include "engine/skin_models.h"
#include "engine/scene_pictures.h"
#include "engine/stage_index.h"
#include "engine/textures.h"
#include "field/collision_mesh.h"
#include "field/map_collision.h"
#include "shop/shop.h"

// Map model i sits in slot i. A background, when present, sits in STAGE_BACKGROUND_SLOT.
MeshRecord gStageMeshes[STAGE_MESH_COUNT];
TextureSlot gFieldTextures[FIELD_TEXTURE_COUNT];
TextureSlot gShopWallTextures[SHOP_WALL_COUNT];
TextureSlot gShopFloorTextures[SHOP_FLOOR_COUNT];
TextureSlot gRugTextures[SHOP_RUG_COUNT];
// Each table is two meshes, loaded from the matching pair in SHOP_TABLE_FILES.
MeshRecord gShopTableModels[SHOP_TABLE_COUNT][2];
TextureSlot gMapTexture;
TextureSlot gMagicCircleTexture;
TextureSlot gDungeonClearTexture;
TextureSlot gLevelWindowTexture;
TextureSlot gMoodTexture;
TextureSlot gFlareSlot;
MeshRecord gFieldMeshes[FIELD_MESH_COUNT];
MeshRecord gPropMeshes[PROP_MESH_COUNT];
MeshRecord gCrystalMesh;
TextureSlot gEnemyIconTextures[ENEMY_ICON_SLOTS];
TextureSlot gFloorBannerTexture;

// Character sheet numbers, every one loaded into the field group on a shop stage.
const int32_t CUSTOMER_SPRITE_SHEETS[CUSTOMER_SHEET_COUNT] = {10, 35, 29, 28, 32, 39, 36, 37, 38, 30, 31,
                                                              40, 41, 42, 43, 4,  5,  47, 48, 66, 67};

// Only the first name is known to the data we ship against; the others
// follow the kind number, as the sample data names its icons.
const char* const ENEMY_ICON_FILES[ENEMY_ICON_COUNT] = {
    "bmp/en/sraim_g_mini.tga", "bmp/en/enemy01_mini.tga", "bmp/en/enemy02_mini.tga", "bmp/en/enemy03_mini.tga",
    "bmp/en/enemy04_mini.tga", "bmp/en/enemy05_mini.tga", "bmp/en/enemy06_mini.tga", "bmp/en/enemy07_mini.tga",
    "bmp/en/enemy08_mini.tga", "bmp/en/enemy09_mini.tga", "bmp/en/enemy10_mini.tga", "bmp/en/enemy11_mini.tga",
    "bmp/en/enemy12_mini.tga", "bmp/en/enemy13_mini.tga", "bmp/en/enemy14_mini.tga", "bmp/en/enemy15_mini.tga",
    "bmp/en/enemy16_mini.tga", "bmp/en/enemy17_mini.tga", "bmp/en/enemy18_mini.tga", "bmp/en/enemy19_mini.tga",
    "bmp/en/enemy20_mini.tga", "bmp/en/enemy21_mini.tga", "bmp/en/enemy22_mini.tga", "bmp/en/enemy23_mini.tga",
    "bmp/en/enemy24_mini.tga", "bmp/en/enemy25_mini.tga", "bmp/en/enemy26_mini.tga", "bmp/en/enemy27_mini.tga",
    "bmp/en/enemy28_mini.tga", "bmp/en/enemy29_mini.tga", "bmp/en/enemy30_mini.tga", "bmp/en/enemy31_mini.tga",
    "bmp/en/enemy32_mini.tga", "bmp/en/enemy33_mini.tga", "bmp/en/enemy34_mini.tga", "bmp/en/enemy35_mini.tga",
    "bmp/en/enemy36_mini.tga", "bmp/en/enemy37_mini.tga", "bmp/en/enemy38_mini.tga", "bmp/en/enemy39_mini.tga",
    "bmp/en/enemy40_mini.tga", "bmp/en/enemy41_mini.tga", "bmp/en/enemy42_mini.tga", "bmp/en/enemy43_mini.tga",
    "bmp/en/enemy44_mini.tga", "bmp/en/enemy45_mini.tga", "bmp/en/enemy46_mini.tga", "bmp/en/enemy47_mini.tga",
    "bmp/en/enemy48_mini.tga", "bmp/en/enemy49_mini.tga", "bmp/en/enemy50_mini.tga", "bmp/en/enemy51_mini.tga",
    "bmp/en/enemy52_mini.tga", "bmp/en/enemy53_mini.tga", "bmp/en/enemy54_mini.tga", "bmp/en/enemy55_mini.tga",
    "bmp/en/enemy56_mini.tga", "bmp/en/enemy57_mini.tga", "bmp/en/enemy58_mini.tga", "bmp/en/enemy59_mini.tga",
    "bmp/en/enemy60_mini.tga", "bmp/en/enemy61_mini.tga", "bmp/en/enemy62_mini.tga", "bmp/en/enemy63_mini.tga",
    "bmp/en/enemy64_mini.tga", "bmp/en/enemy65_mini.tga", "bmp/en/enemy66_mini.tga", "bmp/en/enemy67_mini.tga",
    "bmp/en/enemy68_mini.tga", "bmp/en/enemy69_mini.tga", "bmp/en/enemy70_mini.tga", "bmp/en/enemy71_mini.tga",
    "bmp/en/enemy72_mini.tga", "bmp/en/enemy73_mini.tga", "bmp/en/enemy74_mini.tga", "bmp/en/enemy75_mini.tga",
    "bmp/en/enemy76_mini.tga", "bmp/en/enemy77_mini.tga", "bmp/en/enemy78_mini.tga", "bmp/en/enemy79_mini.tga",
    "bmp/en/enemy80_mini.tga", "bmp/en/enemy81_mini.tga", "bmp/en/enemy82_mini.tga",
};

namespace {

constexpr int32_t FIELD_TEXTURE_GROUP = TEXTURE_GROUP_FIELD;
constexpr int32_t STAGE_TEXTURE_GROUP = TEXTURE_GROUP_STAGE;
constexpr int32_t ENEMY_TEXTURE_GROUP = TEXTURE_GROUP_ENEMIES;
constexpr int32_t SHOP_PICTURE_SIDE = 256;
constexpr int32_t ENEMY_ICON_SIDE = 64;

// Indexed by model number. A nullptr entry means that model number loads nothing.
const char* const ENEMY_MODEL_FILES[ENEMY_MODEL_COUNT] = {
    "xfile2/g_lat/g_lat_06.x",           "xfile2/g_lat/g_lat_07.x",          "xfile2/g_lat/g_lat_08.x",
    "xfile2/golem_g/golem_g01.x",        "xfile2/golem_g/golem_g02.x",       "xfile2/golem_g/golem_g03.x",
    "xfile2/d_golem_g/golem_g01.x",      "xfile2/d_golem_g/golem_g02.x",     "xfile2/d_golem_g/golem_g03.x",
    "xfile2/boss_omu/omu_boss_01.x",     "xfile2/kani/kani01.x",             "xfile2/d_kani/kani01.x",
    "xfile2/kurage/kurage_01.x",         "xfile2/d_kurage/kurage_01.x",      "xfile2/maou/maou_02.X",
    "xfile2/crystal_gorem/cyg_body.X",   "xfile2/crystal_gorem/cyg_core.X",  "xfile2/crystal_gorem/cyg_r.X",
    "xfile2/crystal_gorem/cyg_l.X",      nullptr,
};

// The boss floors of each dungeon (0-based floor, boss word); -1 ends a list.
struct BossFloor {
    int32_t floor;
    const char* word;
};
// Floors are 0-based, so 4 is the fifth floor. The nullptr word closes each list.
const BossFloor BOSS_FLOORS_1[] = {{4, "kingslim"}, {9, "jijo"}, {14, "rerado"}, {-1, nullptr}};
const BossFloor BOSS_FLOORS_2[] = {{4, "kingahriman"}, {9, "omu"}, {14, "monster"}, {19, "kani"},
                                   {24, "kingslim"}, {29, "zazuru"}, {-1, nullptr}};
const BossFloor BOSS_FLOORS_3[] = {{4, "kabocha"}, {9, "kurage"}, {14, "kingahriman"}, {19, "gorem"},
                                   {24, "monster"}, {29, "dedar"}, {34, "monster"}, {39, "omu"},
                                   {44, "monster"}, {49, "dedar2"}, {-1, nullptr}};
const BossFloor BOSS_FLOORS_4[] = {{4, "kabocha"}, {9, "jijo"}, {14, "kingahriman"}, {19, "omu"},
                                   {24, "kingslim"}, {29, "monster"}, {34, "kabocha"}, {39, "kurage"},
                                   {44, "monster"}, {49, "zoze"}, {54, "monster"}, {59, "jijo"},
                                   {64, "monster"}, {69, "gorem"}, {74, "monster"}, {79, "omu"},
                                   {84, "monster"}, {89, "kani"}, {94, "monster"}, {99, "zoze2"},
                                   {-1, nullptr}};
const BossFloor BOSS_FLOORS_5[] = {{30, "kingslim"}, {31, "jijo"}, {32, "rerado"}, {33, "kingahriman"},
                                   {34, "omu"}, {35, "kani"}, {36, "kingslim"}, {37, "zazuru"},
                                   {38, "kabocha"}, {39, "kurage"}, {40, "kingahriman"}, {41, "gorem"},
                                   {42, "dedar"}, {43, "omu"}, {44, "monster"}, {45, "dedar2"},
                                   {46, "kabocha"}, {47, "jijo"}, {48, "kingahriman"}, {49, "omu"},
                                   {50, "kingslim"}, {51, "kabocha"}, {52, "kurage"}, {53, "zoze"},
                                   {54, "monster"}, {55, "jijo"}, {56, "gorem"}, {57, "kani"},
                                   {58, "zoze2"}, {-1, nullptr}};
// Indexed by dungeon. Dungeon 0 has no list, so it always gets its title picture.
const BossFloor* const BOSS_FLOORS[6] = {nullptr, BOSS_FLOORS_1, BOSS_FLOORS_2, BOSS_FLOORS_3, BOSS_FLOORS_4,
                                         BOSS_FLOORS_5};

const char* const SHOP_TABLE_FILES[SHOP_TABLE_COUNT][2] = {
    {"shop_table01.x", "shop_table02.x"},         {"shop_danbo01.x", "shop_danbo02.x"},
    {"shop_desk01.x", "shop_desk02.x"},           {"shop_tarudesk01.x", "shop_tarudesk02.x"},
    {"shop_shokutaku01.x", "shop_shokutaku02.x"}, {"shop_kyoudan01.x", "shop_kyoudan02.x"},
    {"shop_jya01.x", "shop_jya02.x"},             {"shop_jwel01.x", "shop_jwel02.x"},
};

// all 0: the chosen entry only; 1: every entry but the chosen one.
bool wanted(int32_t all, int32_t i, int32_t chosen) { return all == 0 ? i == chosen : i != chosen; }

void loadShopPictures(int32_t all, int32_t chosen, const char* folder, const char* const* files, TextureSlot* slots,
                      int32_t count) {
    char path[256];
    for (int32_t i = 0; i < count; ++i) {
        if (!wanted(all, i, chosen)) continue;
        // The folder and file name are joined, and snprintf cuts the result to fit the 256-byte
        // buffer.
        snprintf(path, sizeof path, "%s%s", folder, files[i]);
        loadTextureToGroup(FIELD_TEXTURE_GROUP, slots[i], path, SHOP_PICTURE_SIDE, SHOP_PICTURE_SIDE);
    }
}

// The water frames "%s%02d.bmp" of the stage's "waterfile:".
void loadWaterFrames(const StageRecord& stage) {
    // An empty waterfile loads nothing. Frames 0 to count - 1 load square at watersize, with count
    // held to FIELD_TEXTURE_COUNT.
    if (!stage.waterfile[0]) return;
    int32_t count = stage.wateranimnum < FIELD_TEXTURE_COUNT ? stage.wateranimnum : FIELD_TEXTURE_COUNT;
    char path[512];
    for (int32_t i = 0; i < count; ++i) {
        snprintf(path, sizeof path, "%s%02d.bmp", stage.waterfile, (int)i);
        loadTextureToGroup(FIELD_TEXTURE_GROUP, gFieldTextures[i], path, stage.watersize, stage.watersize);
    }
}

}  // namespace

// Out-of-range choices fall back to 0. Example: value 7 with count 5 gives 0.
int32_t shopDecorationChoice(int32_t value, int32_t count) { return value >= 0 && value < count ? value : 0; }

TextureSlot* shopWallPicture(int32_t choice) { return &gShopWallTextures[shopDecorationChoice(choice, SHOP_WALL_COUNT)]; }

// Writes default records over every slot without calling any release.
void resetFieldResources() {
    for (MeshRecord& mesh : gStageMeshes) mesh = MeshRecord{};
    for (auto& pair : gShopTableModels)
        for (MeshRecord& mesh : pair) mesh = MeshRecord{};
    for (TextureSlot& slot : gFieldTextures) slot = TextureSlot{};
    for (TextureSlot& slot : gShopWallTextures) slot = TextureSlot{};
    for (TextureSlot& slot : gShopFloorTextures) slot = TextureSlot{};
    for (TextureSlot& slot : gRugTextures) slot = TextureSlot{};
    for (TextureSlot& slot : gEnemyIconTextures) slot = TextureSlot{};
    for (MeshRecord& mesh : gFieldMeshes) mesh = MeshRecord{};
    for (MeshRecord& mesh : gPropMeshes) mesh = MeshRecord{};
    gCrystalMesh = MeshRecord{};
    gMapTexture = TextureSlot{};
    gMagicCircleTexture = TextureSlot{};
    gDungeonClearTexture = TextureSlot{};
    gLevelWindowTexture = TextureSlot{};
    gMoodTexture = TextureSlot{};
    gFlareSlot = TextureSlot{};
    gFloorBannerTexture = TextureSlot{};
}

// Field resources go first, then every texture group below TEXTURE_GROUP_FULL_RELEASE, then the
// render targets.
void releaseAllTextures() {
    releaseFieldResources();
    for (int32_t group = 0; group < TEXTURE_GROUP_FULL_RELEASE; ++group) releaseTextureGroup(group);
    releaseRenderTargets();
}

void releaseFieldResources() {
    releaseStageModels();
    releaseEnemyModels();
    releaseTextureGroup(FIELD_TEXTURE_GROUP);
    for (SkinModel& model : gFieldModels) releaseSkinModel(&model);
    for (MeshRecord& mesh : gFieldMeshes) releaseMesh(&mesh);
    for (MeshRecord& mesh : gPropMeshes) releaseMesh(&mesh);
    for (auto& pair : gShopTableModels)
        for (MeshRecord& mesh : pair) releaseMesh(&mesh);
    // The model textures belong to the table, not to a registry group.
    for (MeshTextureEntry& entry : gMeshTextures.entries) {
        if (entry.texture && gGfxDevice) gGfxDevice->releaseTexture(entry.texture);
        entry.texture = nullptr;
    }
    clearMeshTextures();
}

int32_t leaderSpriteSheet(int32_t adventurer) {
    // Outside the adventurer range, sheet 42 is used.
    return adventurer >= 0 && adventurer < ADVENTURER_COUNT ? ADVENTURER_MODELS[adventurer] : 42;
}

void loadFieldResources() {
    followShopSize();
    // The mesh texture table is cleared before bindStageModels loads map meshes. Floor enemies
    // load before the stage check, and loadFloorEnemies makes its own check.
    clearMeshTextures();
    bindStageModels();
    loadFloorEnemies();
    if (!gCurrentStage) return;
    const StageRecord& stage = *gCurrentStage;
    loadTextureToGroup(FIELD_TEXTURE_GROUP, gFlareSlot, "bmp/flare.tga", 256, 256);
    // A shop stage returns after its own set and never loads the chest, door, props or map.
    if (stage.maptype == STAGE_MAP_SHOP) {
        for (int32_t sheet : CUSTOMER_SPRITE_SHEETS) loadCharacterSheet(FIELD_TEXTURE_GROUP, sheet);
        loadTextureToGroup(FIELD_TEXTURE_GROUP, gLevelWindowTexture, "bmp/leve_win.tga", 512, 256);
        loadTextureToGroup(FIELD_TEXTURE_GROUP, gMoodTexture, "bmp/mood_para.tga", 512, 512);
        loadShopWalls(0);
        loadShopFloors(0);
        loadShopRugs(0);
        loadShopTables(0);
        // Kept on the shop too: a shop stage that names water (the sample's
        // basin) draws it with these frames.
        loadWaterFrames(stage);
        return;
    }
    loadCharacterSheet(FIELD_TEXTURE_GROUP, leaderSpriteSheet(gChosenAdventurer));
    loadSkinModel(&gFieldModels[FIELD_MODEL_CHEST], CHEST_MODEL_FILE, 0, 1);
    loadSkinModel(&gFieldModels[FIELD_MODEL_DOOR], DOOR_MODEL_FILE, 0, 1);
    for (int32_t i = 0; i < FIELD_MESH_COUNT; ++i) loadMesh(&gFieldMeshes[i], FIELD_MESH_FILES[i], -1);
    loadTextureToGroup(FIELD_TEXTURE_GROUP, gMapTexture, "bmp/map.bmp", 256, 512);
    loadWaterFrames(stage);
    loadTextureToGroup(FIELD_TEXTURE_GROUP, gMagicCircleTexture, "bmp/mahoujin.bmp", 128, 128);
    loadTextureToGroup(FIELD_TEXTURE_GROUP, gDungeonClearTexture, "bmp/dungeon_clear.tga", 512, 512);
    for (int32_t i = 0; i < PROP_MESH_COUNT; ++i) loadMesh(&gPropMeshes[i], PROP_MESH_FILES[i], -1);
}

void releaseStageModels() {
    releaseTextureGroup(STAGE_TEXTURE_GROUP);
    for (MeshRecord& mesh : gStageMeshes) releaseMesh(&mesh);
}

void bindStageModels() {
    // An out-of-range index binds nothing. Otherwise bindCurrentStage must leave gCurrentStage
    // set, because it is dereferenced without a check.
    if (gStageIndex < 0 || gStageIndex >= STAGE_CODE_COUNT) return;
    bindCurrentStage();
    const StageRecord& stage = *gCurrentStage;
    clearMapBlocks();
    // A 20th map model would share its slot with the background: the
    // background keeps it, the map keeps its collision.
    int32_t meshSlots = stage.hasMapbg ? STAGE_BACKGROUND_SLOT : STAGE_MESH_COUNT;
    // Collision loads for every map up to STAGE_MAP_MAX, even when the map has no mesh slot.
    for (int32_t i = 0; i < stage.mapCount && i < STAGE_MAP_MAX; ++i) {
        if (i < meshSlots) loadMesh(&gStageMeshes[i], stage.map[i], i);
        loadCollisionMesh(stage.map[i], i);
    }
    if (stage.hasMapbg) loadMesh(&gStageMeshes[STAGE_BACKGROUND_SLOT], stage.mapbg, -1);
}

void releaseEnemyModels() {
    releaseTextureGroup(ENEMY_TEXTURE_GROUP);
    for (SkinModel& model : gEnemyModels) releaseSkinModel(&model);
    releaseMesh(&gCrystalMesh);
}

bool floorBanner(int32_t dungeon, int32_t floor, FloorBanner* out) {
    // Only dungeons 0 to 5 get a banner. For those, the result is always true.
    if (dungeon < 0 || dungeon > 5) return false;
    if (const BossFloor* row = BOSS_FLOORS[dungeon]) {
        // Example: dungeon 1, floor 9 gives bossname_jijo at 512x128. Floor 3 finds no row and
        // falls through to dungeon_title2 at 1024x256.
        for (; row->floor >= 0; ++row) {
            if (row->floor != floor) continue;
            snprintf(out->path, sizeof out->path, "bmp/title/bossname_%s.tga", row->word);
            out->width = 512;
            out->height = 128;
            return true;
        }
    }
    snprintf(out->path, sizeof out->path, "bmp/title/dungeon_title%d.tga", (int)(dungeon + 1));
    out->width = 1024;
    out->height = 256;
    return true;
}

const char* enemyModelFile(int32_t modelNumber) {
    return modelNumber >= 0 && modelNumber < ENEMY_MODEL_COUNT ? ENEMY_MODEL_FILES[modelNumber] : nullptr;
}
// Only model numbers 3 and 6 have a crystal. Both load into the single gCrystalMesh record.
const char* enemyCrystalFile(int32_t modelNumber) {
    if (modelNumber == 3) return "xfile2/golem_g/golem_crystal01.x";
    if (modelNumber == 6) return "xfile2/d_golem_g/golem_crystal01.x";
    return nullptr;
}

// Four steps: sprite sheets for flagged sprite kinds, icons for each flagged kind, skinned models
// by model number, then the floor banner. flags is indexed by kind and must hold
// ENEMY_KIND_CAPACITY entries.
void loadEnemyKindResources(const int32_t* flags) {
    bool sheetLoaded[CHARACTER_TEXTURE_COUNT] = {};
    for (int32_t k = 0; k < ENEMY_KIND_CAPACITY; ++k) {
        const EnemyKind& kind = gEnemyKinds[k];
        if (!flags[k] || kind.modelKind != ENEMY_MODEL_SPRITE) continue;
        int32_t sheet = kind.modelNumber;
        if (sheet < 0 || sheet >= CHARACTER_TEXTURE_COUNT) continue;
        // A sheet is skipped if it was already loaded in this call, or if its slot already holds a
        // texture from an earlier load.
        if (sheetLoaded[sheet] || gCharacterTextures[sheet].texture) continue;
        sheetLoaded[sheet] = true;
        loadCharacterSheet(ENEMY_TEXTURE_GROUP, sheet);
    }
    for (int32_t k = 0; k < ENEMY_KIND_CAPACITY; ++k) {
        if (!flags[k] || k >= ENEMY_ICON_COUNT) continue;   // a kind beyond the names has no icon
        loadTextureToGroup(ENEMY_TEXTURE_GROUP, gEnemyIconTextures[k], ENEMY_ICON_FILES[k], ENEMY_ICON_SIDE,
                           ENEMY_ICON_SIDE);
    }
    for (int32_t k = 0; k < ENEMY_KIND_CAPACITY; ++k) {
        const EnemyKind& kind = gEnemyKinds[k];
        if (!flags[k] || kind.modelKind != ENEMY_MODEL_SKINNED) continue;
        const char* file = enemyModelFile(kind.modelNumber);
        if (!file) continue;
        // The skinned model goes into the slot of its model number, not its kind. Kinds sharing a
        // model number load the same slot.
        loadSkinModel(&gEnemyModels[kind.modelNumber], file, 0, 0);
        if (const char* crystal = enemyCrystalFile(kind.modelNumber)) loadMesh(&gCrystalMesh, crystal, -1);
    }
    FloorBanner banner;
    // The banner follows gRun.dungeonIndex and gFloorIndex, and goes into the enemy group.
    if (floorBanner(gRun.dungeonIndex, gFloorIndex, &banner))
        loadTextureToGroup(ENEMY_TEXTURE_GROUP, gFloorBannerTexture, banner.path, banner.width, banner.height);
}

void loadFloorEnemies() {
    // Shop stages, and the case with no stage, load no enemies.
    if (!gCurrentStage || gCurrentStage->maptype == STAGE_MAP_SHOP) return;
    int32_t flags[ENEMY_KIND_CAPACITY] = {};
    markFloorEnemyKinds(flags);
    loadEnemyKindResources(flags);
}
// Each named picture of the type as "bmp/<name>", 512 x 512, into the
// type's ten slots.
static void loadCustomerPictures(int32_t group, int32_t typeIndex) {
    for (int32_t i = 0; i < CUSTOMER_PICTURE_SLOTS; i++) {
        const char* name = customerPictureFile(typeIndex, i);
        if (!name) continue;
        // %.*s reads at most CUSTOMER_FILE_NAME_SIZE characters of the name. The extra 8 bytes
        // hold the "bmp/" prefix and the terminator.
        char path[CUSTOMER_FILE_NAME_SIZE + 8];
        snprintf(path, sizeof path, "bmp/%.*s", CUSTOMER_FILE_NAME_SIZE, name);
        // Each type owns CUSTOMER_PICTURE_SLOTS consecutive slots, starting at typeIndex ×
        // CUSTOMER_PICTURE_SLOTS.
        loadTextureToGroup(group, gCustomerPictures[typeIndex * CUSTOMER_PICTURE_SLOTS + i], path, 512, 512);
    }
}

// On the loader thread: the shopkeeper's pictures, the name plates and the
// shop-mode sheet when a phase opens.
void loadCustomerPortraitsA() {
    // Type 0's pictures and both sheets all go into the shopkeeper group.
    loadCustomerPictures(TEXTURE_GROUP_SHOPKEEPER, 0);
    loadTextureToGroup(TEXTURE_GROUP_SHOPKEEPER, gNamePlateTexture, "bmp/ivent/chrname.tga", 512, 512);
    loadTextureToGroup(TEXTURE_GROUP_SHOPKEEPER, gShopModeTexture, "bmp/shopmode.tga", 1024, 512);
}

// On the loader thread: the visitor's pictures. The counter fixed the
// visitor before the loader started and waits while it runs.
void loadCustomerPortraitsB() { loadCustomerPictures(TEXTURE_GROUP_VISITOR, counterVisitorType()); }

void loadShopWalls(int32_t all) {
    // The same pattern as floors and rugs: the saved choice, held to range, picks the one kept or
    // the one skipped.
    loadShopPictures(all, shopDecorationChoice(runningGameState().shopWall, SHOP_WALL_COUNT), SHOP_WALL_FOLDER, SHOP_WALL_FILES, gShopWallTextures,
                     SHOP_WALL_COUNT);
}
void loadShopFloors(int32_t all) {
    loadShopPictures(all, shopDecorationChoice(runningGameState().shopFloor, SHOP_FLOOR_COUNT), SHOP_FLOOR_FOLDER, SHOP_FLOOR_FILES, gShopFloorTextures,
                     SHOP_FLOOR_COUNT);
}
void loadShopRugs(int32_t all) {
    loadShopPictures(all, shopDecorationChoice(runningGameState().shopRug, SHOP_RUG_COUNT), SHOP_RUG_FOLDER, SHOP_RUG_FILES, gRugTextures, SHOP_RUG_COUNT);
}
static void releaseOtherPictures(int32_t chosen, TextureSlot* slots, int32_t count) {
    // The chosen slot is kept. Slots without a texture are passed over.
    for (int32_t i = 0; i < count; ++i)
        if (i != chosen && slots[i].texture) releaseTexture(slots[i].texture);
}
void releaseOtherShopWalls() {
    releaseOtherPictures(shopDecorationChoice(runningGameState().shopWall, SHOP_WALL_COUNT), gShopWallTextures,
                         SHOP_WALL_COUNT);
}
void releaseOtherShopFloors() {
    releaseOtherPictures(shopDecorationChoice(runningGameState().shopFloor, SHOP_FLOOR_COUNT), gShopFloorTextures,
                         SHOP_FLOOR_COUNT);
}
void releaseOtherShopRugs() {
    releaseOtherPictures(shopDecorationChoice(runningGameState().shopRug, SHOP_RUG_COUNT), gRugTextures,
                         SHOP_RUG_COUNT);
}
void releaseOtherShopTables() {
    // Both meshes of every unchosen table are released.
    int32_t chosen = shopDecorationChoice(runningGameState().shopTable, SHOP_TABLE_COUNT);
    for (int32_t i = 0; i < SHOP_TABLE_COUNT; ++i)
        if (i != chosen)
            for (MeshRecord& mesh : gShopTableModels[i]) releaseMesh(&mesh);
}

void loadShopTables(int32_t all) {
    char path[256];
    int32_t chosen = shopDecorationChoice(runningGameState().shopTable, SHOP_TABLE_COUNT);
    for (int32_t i = 0; i < SHOP_TABLE_COUNT; ++i) {
        if (!wanted(all, i, chosen)) continue;
        for (int32_t k = 0; k < 2; ++k) {
            // The table files live under "xfile/table/". Each is loaded with id -1, unlike map
            // meshes, which use their map index.
            snprintf(path, sizeof path, "xfile/table/%s", SHOP_TABLE_FILES[i][k]);
            loadMesh(&gShopTableModels[i][k], path, -1);
        }
    }
}
