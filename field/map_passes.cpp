/*
 * Draws a field stage's map geometry one pass at a time, where a pass is the set of mesh textures
 * that mapPassOfTexture assigns to it. drawMapGeometry sends a pass to the dungeon routine or the
 * shop routine. Each routine walks the texture list and binds each matching texture once. It then
 * draws, under its own world matrix, every model subset that uses that texture, so textures change
 * once per texture rather than once per model. drawMapLayers sets the blending for the water and
 * light passes before asking for them. The waterBound flag is shared across one pass, and
 * finishPass restores the stage's colour op and wrap addressing at the end of every pass.
 */
#include "field/map_passes.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/colours.h"
#include "engine/config_index.h"
#include "engine/device.h"
#include "engine/frame_loop.h"
#include "engine/math.h"
#include "engine/save_file.h"
#include "engine/settings.h"
#include "engine/stage_index.h"
#include "field/field_camera.h"
#include "field/map_collision.h"
#include "field/resources.h"
#include "field/stage_light.h"
#include "field/world_renderer.h"
#include "shop/shop.h"

// Indexed by the rug choice that shopDecorationChoice returns; the value goes to
// placeShopBlockModels as the rug's model number.
const int32_t RUG_MODEL_BY_RUG[8] = {1, 1, 2, 1, 1, 1, 1, 1};
// Indexed by group B piece. Type minus 3 picks the column of gShopTableModels, and only type 4
// pieces can be turned around by vendingTurnArounds.
const int32_t SHOP_TABLE_TYPES[10] = {3, 4, 4, 4, 3, 4, 3, 3, 3, 3};

namespace {

// Map models are drawn at this scale with x negated, which mirrors them. For the same reason the
// shop's view culling negates a block's centre X.
constexpr float MAP_SCALE = 0.2f;

// Binds texture t for a pass; the water frame only once per pass.
void bindMapTexture(int32_t t, bool shop, bool* waterBound) {
    const MeshTextureEntry& entry = gMeshTextures.entries[t];
    const StageRecord& stage = *gCurrentStage;
    GfxTexture* texture = entry.texture;
    // Only the water/light test matters here, so light textures are not filtered out.
    int32_t pass = mapPassOfTexture(entry, shop, false);
    // Both water and light textures are replaced by the animated field frame, not their own
    // picture.
    if (pass == 2 || pass == 3) {
        // The first water or light texture of a pass binds the frame, and later ones skip
        // setTexture entirely, leaving that frame bound.
        if (*waterBound) return;
        *waterBound = true;
        // For example, counter 37, speed 4 and 8 frames give 37 / 4 = 9, and 9 % 8 = 1.
        int32_t frame = waterFrame(gWorldDraw.mapFrameCounter, stage.wateranimspeed, stage.wateranimnum);
        // A frame past the field texture list binds no texture at all.
        texture = frame < FIELD_TEXTURE_COUNT ? gFieldTextures[frame].texture : nullptr;
    } else if (shop && entry.kabe) {
        // In the shop, wall, floor and rug textures show the picture the game state has chosen
        // instead of the mesh's own.
        texture = gShopWallTextures[shopDecorationChoice(runningGameState().shopWall, SHOP_WALL_COUNT)].texture;
    } else if (shop && entry.yuka) {
        texture = gShopFloorTextures[shopDecorationChoice(runningGameState().shopFloor, SHOP_FLOOR_COUNT)].texture;
    } else if (shop && entry.shopJutan) {
        texture = gRugTextures[shopDecorationChoice(runningGameState().shopRug, SHOP_RUG_COUNT)].texture;
    }
    gGfxDevice->setTexture(0, texture);
}

bool hasSubsetOf(const MeshRecord& mesh, int32_t t) {
    // A mesh without vertices counts as using no texture, so it is skipped before any matrix is
    // built.
    if (!mesh.vertices) return false;
    for (int32_t j = 0; j < mesh.materialCount; ++j)
        if (mesh.textureIndices[j] == t) return true;
    return false;
}

// The subsets of texture t under a world matrix; flash: each drawn additive,
// the stage's draw code restored after it. Callers ask hasSubsetOf first, so
// that a model with nothing of t costs no world matrix: most do not use it.
void drawModelSubsets(const MeshRecord& mesh, int32_t t, const Matrix4& world, bool flash) {
    gGfxDevice->setTransform(GFX_TS_WORLD, world.m);
    for (int32_t j = 0; j < mesh.materialCount; ++j) {
        if (mesh.textureIndices[j] != t) continue;
        gGfxDevice->setMaterial(mesh.materials[j]);
        // Flash switches to colour-op mode 3 for this subset only, and the stage's draw code is
        // put back right after the draw.
        if (flash) setColorOpByMode(3);
        drawMeshSubset(mesh, j);
        if (flash) setColorOpByMode(gCurrentStage->drawcode);
    }
}

const MeshRecord* stageMesh(int32_t model) {
    // Out-of-range numbers, including the -1 from vendingModel, give null, and every caller skips
    // a null mesh.
    return model >= 0 && model < STAGE_MESH_COUNT ? &gStageMeshes[model] : nullptr;
}

void lightsOff() {
    gGfxDevice->lightEnable(0, false);
    gGfxDevice->setRenderState(GFX_RS_LIGHTING, 0);
}

void finishPass() {
    // Ends every pass by restoring the stage's colour op and wrap addressing in U and V on texture
    // stage 0.
    setColorOpByMode(gCurrentStage->drawcode);
    gGfxDevice->setTextureStageState(0, GFX_TSS_ADDRESSU, GFX_ADDRESS_WRAP);
    gGfxDevice->setTextureStageState(0, GFX_TSS_ADDRESSV, GFX_ADDRESS_WRAP);
}

void drawDungeonPass(int32_t pass) {
    // Element 0 of gNoLight governs the dungeon and element 1 governs the shop.
    if (gNoLight[0] == 1) lightsOff();
    // Every pass counts the flashes down, so they fall by up to 4 a frame.
    const BreakableObjects& objects = gBreakableObjects;
    // The object count and the grid sizes are clamped to their array bounds before any indexing.
    int32_t objectCount = objects.count < BREAKABLE_OBJECT_MAX ? objects.count : BREAKABLE_OBJECT_MAX;
    for (int32_t i = 0; i < objectCount; ++i)
        countDownBreakableFlash(i);

    int32_t rows = gFloorGrid.roomsY < MAP_GRID_SIZE ? gFloorGrid.roomsY : MAP_GRID_SIZE;
    int32_t columns = gFloorGrid.roomsX < MAP_GRID_SIZE ? gFloorGrid.roomsX : MAP_GRID_SIZE;
    // A following camera draws cells within 60 units; any other mode reaches 120.
    float reach = gFieldCamera.cameraMode == CAMERA_FOLLOW ? 60.0f : 120.0f;
    bool lightTexturesOff = gUseLightTex == 1;
    bool waterBound = false;
    resetMeshStateCache();
    for (int32_t t = 0; t < gMeshTextures.count; ++t) {
        if (mapPassOfTexture(gMeshTextures.entries[t], false, lightTexturesOff) != pass) continue;
        bindMapTexture(t, false, &waterBound);
        applyTextureStates(t);
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < columns; ++c) {
                // A single-block floor draws only cell (1,1) and skips distance culling.
                if (gFloorGrid.singleBlockFloor) {
                    if (r != 1 || c != 1) continue;
                } else if (mapCellDistance(gCamera.eye.x, gCamera.eye.z, r, c) > reach) {
                    continue;
                }
                const MapCell& cell = gFloorGrid.mapGrid[r][c];
                // An empty cell (negative blockId) shows MAP_EMPTY_CELL_MODEL and is not rotated.
                const MeshRecord* mesh = stageMesh(cell.blockId < 0 ? MAP_EMPTY_CELL_MODEL : cell.blockId);
                if (!mesh || !hasSubsetOf(*mesh, t)) continue;
                // Built as scale, then quarter-turn rotation, then translation, which puts cell
                // (r, c) at x -40c, z -40r.
                Matrix4 world = matrixScaling(-MAP_SCALE, MAP_SCALE, MAP_SCALE);
                if (cell.blockId >= 0)
                    world = matrixMultiply(world, matrixRotationY(-(float)cell.rotation * HALF_PI));
                world = matrixMultiply(world, matrixTranslation(-40.0f * (float)c, 0.0f, -40.0f * (float)r));
                drawModelSubsets(*mesh, t, world, false);
            }
        for (int32_t i = 0; i < objectCount; ++i) {
            if (!objects.alive[i]) continue;
            const MeshRecord* mesh = stageMesh(objects.blockId[i]);
            if (!mesh || !hasSubsetOf(*mesh, t)) continue;
            float s = objects.scale[i];
            // Objects apply their yaw before the mirrored scaling, multiply MAP_SCALE by their own
            // scale s, and use their stored position instead of a grid slot.
            Matrix4 world = matrixMultiply(matrixRotationY(objects.yaw[i]),
                                           matrixScaling(-MAP_SCALE * s, MAP_SCALE * s, MAP_SCALE * s));
            world = matrixMultiply(world, matrixTranslation(objects.position[i][0], objects.position[i][1],
                                                            objects.position[i][2]));
            // An object flashes while its flash timer is above zero.
            drawModelSubsets(*mesh, t, world, objects.flashTimer[i] > 0);
        }
    }
    finishPass();
}

Matrix4 groupBMatrix(int32_t i, int32_t type, int32_t vendingKey) {
    // Group B pieces occupy the gPlacedBlocks slots from PLACED_GROUP_B_FIRST on.
    int32_t slot = PLACED_GROUP_B_FIRST + i;
    const float* at = gPlacedBlocks.position[slot];
    float yaw = gPlacedBlocks.yaw[slot];
    Matrix4 world = matrixScaling(-MAP_SCALE, MAP_SCALE, MAP_SCALE);
    // Each half turn rotates by PI and then moves z by 2. Two cancel exactly, since (x, z) goes to
    // (-x, 2 - z) and then back to (x, z), so only an odd count changes the piece.
    for (int32_t k = vendingTurnArounds(type, vendingKey, yaw, at[0]); k > 0; --k) {
        world = matrixMultiply(world, matrixRotationY(PI));
        world = matrixMultiply(world, matrixTranslation(0.0f, 0.0f, 2.0f));
    }
    world = matrixMultiply(world, matrixRotationY(yaw));
    return matrixMultiply(world, matrixTranslation(at[0], at[1], at[2]));
}

void drawShopPass(int32_t pass) {
    const StageRecord& stage = *gCurrentStage;
    const GameState& game = runningGameState();
    if (gNoLight[1] == 1) lightsOff();
    int32_t countA = gPlacedBlocks.countA < PLACED_GROUP_A_MAX ? gPlacedBlocks.countA : PLACED_GROUP_A_MAX;
    int32_t countB = gPlacedBlocks.countB < PLACED_GROUP_B_MAX ? gPlacedBlocks.countB : PLACED_GROUP_B_MAX;
    // The rug and table choices are read once per pass and used for every texture.
    int32_t rug = shopDecorationChoice(game.shopRug, SHOP_RUG_COUNT);
    int32_t table = shopDecorationChoice(game.shopTable, SHOP_TABLE_COUNT);
    bool lightTexturesOff = gUseLightTex == 1;
    bool waterBound = false;
    resetMeshStateCache();
    for (int32_t t = 0; t < gMeshTextures.count; ++t) {
        if (mapPassOfTexture(gMeshTextures.entries[t], true, lightTexturesOff) != pass) continue;
        bindMapTexture(t, true, &waterBound);
        applyTextureStates(t);
        // The collision queries read the same model numbers.
        placeShopBlockModels(RUG_MODEL_BY_RUG[rug], SHOP_TABLE_TYPES);
        for (int32_t i = 0; i < countA; ++i) {
            // A positive mapviewarea culls pieces by a square around the eye. With block x from 10
            // to 30, the centre is -20, so an eye at x -50 with area 25 is 30 away and the piece
            // is skipped.
            if (stage.mapviewarea > 0) {
                // gMapBlocks is indexed by the same i as the group A pieces.
                const MapBlock& block = gMapBlocks[i];
                float centerX = -(block.minX + (block.maxX - block.minX) / 2.0f);
                float centerZ = block.minZ + (block.maxZ - block.minZ) / 2.0f;
                float area = (float)stage.mapviewarea;
                if (fabsf(gCamera.eye.x - centerX) > area || fabsf(gCamera.eye.z - centerZ) > area) continue;
            }
            const MeshRecord* mesh = stageMesh(gPlacedBlocks.blockId[i]);
            if (!mesh || !hasSubsetOf(*mesh, t)) continue;
            // Group A pieces are scaled before the yaw, unlike breakable objects.
            Matrix4 world = matrixMultiply(matrixScaling(-MAP_SCALE, MAP_SCALE, MAP_SCALE),
                                           matrixRotationY(gPlacedBlocks.yaw[i]));
            world = matrixMultiply(world, matrixTranslation(gPlacedBlocks.position[i][0], gPlacedBlocks.position[i][1],
                                                            gPlacedBlocks.position[i][2]));
            drawModelSubsets(*mesh, t, world, false);
        }
        // With the effect editor on, no table or vending machine is drawn for any texture.
        if (gEffectEditorOn) continue;
        for (int32_t i = 0; i < countB; ++i) {
            int32_t type = SHOP_TABLE_TYPES[i];
            int32_t vending = game.vendingModes[i];
            // Vending mode 0 shows the chosen table model. Otherwise the vending item's stage
            // model is used, and a -1 from vendingModel gives null, which skips the piece.
            const MeshRecord* mesh = vending == 0 ? &gShopTableModels[table][type - 3] : stageMesh(vendingModel(type, vending));
            if (!mesh || !hasSubsetOf(*mesh, t)) continue;
            // One world matrix covers the whole piece; subsets are drawn inline rather than
            // through drawModelSubsets because of the pulse states.
            gGfxDevice->setTransform(GFX_TS_WORLD, groupBMatrix(i, type, vending).m);
            // Only the selected shelf pulses, and only while the shop floor is being edited.
            bool pulse = gShopFloor.shopFloorState == SHOP_FLOOR_EDITING && i == gShopFloor.selectedShelf;
            for (int32_t j = 0; j < mesh->materialCount; ++j) {
                if (mesh->textureIndices[j] != t) continue;
                gGfxDevice->setMaterial(mesh->materials[j]);
                if (pulse) {
                    uint32_t g = (uint32_t)shelfPulseGrey(gTickCounter);
                    // A grey factor in all three channels with opaque alpha. ADDSIGNED adds factor
                    // + texture - 0.5, so grey 143 lightens by about 0.06 and grey 127 slightly
                    // darkens.
                    gGfxDevice->setRenderState(GFX_RS_TEXTUREFACTOR, 0xFF000000u | g << 16 | g << 8 | g);
                    gGfxDevice->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_ADDSIGNED);
                    gGfxDevice->setTextureStageState(0, GFX_TSS_COLORARG1, GFX_TA_TFACTOR);
                    gGfxDevice->setTextureStageState(0, GFX_TSS_COLORARG2, GFX_TA_TEXTURE);
                }
                drawMeshSubset(*mesh, j);
                if (pulse) {
                    // Restores the stage's colour op and the diffuse/texture arguments after each
                    // pulsed subset.
                    setColorOpByMode(stage.drawcode);
                    gGfxDevice->setTextureStageState(0, GFX_TSS_COLORARG1, GFX_TA_DIFFUSE);
                    gGfxDevice->setTextureStageState(0, GFX_TSS_COLORARG2, GFX_TA_TEXTURE);
                }
            }
        }
    }
    finishPass();
}

}  // namespace

int32_t mapPassOfTexture(const MeshTextureEntry& entry, bool shop, bool lightTexturesOff) {
    // Water wins over every other flag. In the shop, walls, floors and rugs are opaque even with
    // an alpha channel, and alpha is tested before light.
    if (entry.water) return 2;
    if (shop && (entry.kabe || entry.yuka || entry.shopJutan)) return 0;
    if (entry.alpha) return 1;
    if (entry.hikari) return lightTexturesOff ? -1 : 3;
    return 0;
}

int32_t waterFrame(int32_t mapFrameCounter, int32_t speed, int32_t count) {
    // Clamping keeps the division and modulo from hitting zero.
    if (speed < 1) speed = 1;
    if (count < 1) count = 1;
    return mapFrameCounter / speed % count;
}

float mapCellDistance(float eyeX, float eyeZ, int32_t row, int32_t column) {
    float dx = -40.0f * (float)column - eyeX;
    // Halving z lets cells ahead or behind reach farther. With reach 60, a cell 100 away in z
    // counts as 50 and is drawn, while one 70 away in x is not.
    float dz = (-40.0f * (float)row - eyeZ) * 0.5f;
    return sqrtf(dx * dx + dz * dz);
}

// Ranges from 127 to 159 and gives 143 at tick 0.
int32_t shelfPulseGrey(int32_t tick) { return (int32_t)(sin((double)tick * 0.2) * 16.0 + 143.0); }

int32_t vendingModel(int32_t type, int32_t vendingKey) {
    // Computed in 64 bits so odd item ids cannot overflow. Each step of item id moves the model by
    // 2, so type 4 with id ITEM_VENDING_CATEGORY + 1 gives model 6.
    int64_t model = (int64_t)type + 2 * ((int64_t)itemKeyId(vendingKey) - ITEM_VENDING_CATEGORY);
    return model >= 0 && model < STAGE_MESH_COUNT ? (int32_t)model : -1;
}

int32_t vendingTurnArounds(int32_t type, int32_t vendingKey, float yaw, float x) {
    // Only type 4 pieces holding the large vending item turn. The yaw is compared exactly: 0 gives
    // 1, HALF_PI gives 2 when x > 5 and 1 otherwise, and any other yaw gives 1 when x > 5 and 0
    // otherwise.
    if (type != 4 || itemKeyId(vendingKey) != ITEM_VENDING_LARGE) return 0;
    if (yaw == 0.0f) return 1;
    if (yaw == HALF_PI) return x > 5.0f ? 2 : 1;
    return x > 5.0f ? 1 : 0;
}

void drawMapGeometry(int32_t pass) {
    // Without a device or a stage, nothing is drawn.
    if (!gGfxDevice || !gCurrentStage) return;
    if (isDungeonStage(gCurrentStage))
        drawDungeonPass(pass);
    else
        drawShopPass(pass);
}

void drawMapLayers() {
    if (!gGfxDevice || !gCurrentStage) return;
    GfxDevice* device = gGfxDevice;
    const StageRecord& stage = *gCurrentStage;
    // Depth is tested but not written, so overlapping water and light layers do not hide one
    // another. Colour is diffuse times texture, alpha is texture times factor, filtering is linear
    // and fog is off.
    device->setRenderState(GFX_RS_ZENABLE, 1);
    device->setRenderState(GFX_RS_ZWRITEENABLE, 0);
    device->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    device->setRenderState(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    device->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    device->setTextureStageState(0, GFX_TSS_COLORARG2, GFX_TA_TEXTURE);
    device->setTextureStageState(0, GFX_TSS_COLORARG1, GFX_TA_DIFFUSE);
    device->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
    device->setTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
    device->setTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_TFACTOR);
    device->setTextureStageState(0, GFX_TSS_MINFILTER, GFX_FILTER_LINEAR);
    device->setTextureStageState(0, GFX_TSS_MAGFILTER, GFX_FILTER_LINEAR);
    device->setRenderState(GFX_RS_FOGENABLE, 0);

    // Water: white with the stage's water alpha.
    device->setRenderState(GFX_RS_SRCBLEND, stage.wateradd ? GFX_BLEND_ONE : GFX_BLEND_SRCALPHA);
    device->setRenderState(GFX_RS_DESTBLEND, stage.wateradd ? GFX_BLEND_ONE : GFX_BLEND_INVSRCALPHA);
    setColorOpByMode(stage.waterdrawcode);
    // Opaque white carrying the water alpha in the top byte; wateralpha 128 gives 0x80FFFFFF.
    device->setRenderState(GFX_RS_TEXTUREFACTOR, ((uint32_t)stage.wateralpha << 24) + 0xFFFFFFu);
    drawMapGeometry(2);

    // Light layer: fades with a boss's entrance.
    device->setRenderState(GFX_RS_SRCBLEND, stage.hikariadd ? GFX_BLEND_ONE : GFX_BLEND_SRCALPHA);
    // The light layer always adds onto the destination.
    device->setRenderState(GFX_RS_DESTBLEND, GFX_BLEND_ONE);
    setColorOpByMode(stage.hikaridrawcode);
    // hikarialpha 200 with bossCutFade 0.5 gives alpha 100, i.e. 0x64FFFFFF.
    uint32_t alpha = (uint32_t)(int64_t)((float)stage.hikarialpha * gRun.bossCutFade);
    device->setRenderState(GFX_RS_TEXTUREFACTOR, (alpha << 24) | 0xFFFFFFu);
    device->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
    device->setTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
    device->setTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_TFACTOR);
    drawMapGeometry(3);
    // The stage's draw code is restored before the floor objects draw their layers 2 and 3.
    setColorOpByMode(stage.drawcode);

    drawFloorObjects(2);
    drawFloorObjects(3);

    // Leaves culling off, a white factor and alpha taken from the texture alone for whatever draws
    // next.
    device->setRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    device->setRenderState(GFX_RS_TEXTUREFACTOR, WHITE);
    device->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_SELECTARG1);
    device->setTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
    device->setTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_CURRENT);
}
