/*
 * Draws the moving things of the world scene in three passes. drawFieldModels draws the props
 * carried by attack and effect objects, the opaque skinned enemies, the party, the customers and
 * the opaque sprite enemies. drawSpriteEnemies draws the ice props and then the translucent sprite
 * enemies. drawPlayerCharacters draws the fairy, the leader's afterimages, a second layer over
 * some sprite enemies and the translucent skinned enemies. Each pass sets the device states it
 * needs and leaves some set for the code after it, so the order of the passes and of their steps
 * matters. Sprites are billboards drawn through drawMotionSprite, with bindSheet skipping a rebind
 * of the sheet already bound.
 */
#include "field/field_models.h"
#include "engine/colours.h"
#include "engine/math.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/frame_loop.h"
#include "engine/save_file.h"
#include "engine/screen_mapping.h"
#include "engine/settings.h"
#include "engine/skin_models.h"
#include "engine/stage_index.h"
#include "field/effect_objects.h"
#include "field/field_camera.h"
#include "field/motion_sprites.h"
#include "field/resources.h"
#include "field/stage_light.h"
#include "field/world_renderer.h"
#include "shop/shop.h"

namespace {

// Position, diffuse colour and one texture coordinate per vertex; every sprite pass sets this
// format before drawing.
constexpr uint32_t WORLD_SPRITE_VERTEX_FORMAT = GFX_FVF_XYZ | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;
constexpr int32_t FAIRY_MEMBER = 2;
constexpr int32_t FAIRY_SHEET = 2;
constexpr int32_t LAYERED_SPRITE = 66;   // kinds with this sprite get a second layer
constexpr int32_t LAYER_SPRITE = 67;

GfxDevice* device() { return gGfxDevice; }

// Clamps the attack-object high-water mark to 0..ATTACK_OBJECT_POOL_SIZE, so a negative count
// loops zero times and an oversized one cannot index past the pool.
int32_t attackMark() {
    int32_t n = gWorldDraw.effectCounts.attackObjects;
    return n < 0 ? 0 : (n > ATTACK_OBJECT_POOL_SIZE ? ATTACK_OBJECT_POOL_SIZE : n);
}
// The same clamp for the effect-object pool.
int32_t effectMark() {
    int32_t n = gWorldDraw.effectCounts.effectObjects;
    return n < 0 ? 0 : (n > EFFECT_OBJECT_POOL_SIZE ? EFFECT_OBJECT_POOL_SIZE : n);
}

// Null when the enemy's kind is outside the kind table. Callers test for null before reading the
// kind, or call it only after a test that already checked it.
const EnemyKind* kindOf(const Enemy& e) {
    return e.kind >= 0 && e.kind < ENEMY_KIND_CAPACITY ? &gEnemyKinds[e.kind] : nullptr;
}

void drawMeshAt(const MeshRecord& mesh, const Matrix4& world) {
    // A mesh without vertex data is skipped, and the world transform is left as it was.
    if (!mesh.vertices) return;   // not loaded: nothing to show
    device()->setTransform(GFX_TS_WORLD, world.m);
    drawMeshObject(&mesh);
}

// Rotations and scale first, then the translation (row vectors).
Matrix4 place(const Matrix4& turn, float sx, float sy, float sz, const Vector3& at) {
    // With row vectors the product turn x scale x translation scales first, then turns, then
    // moves. A negative x scale, as every caller here passes, mirrors the mesh along x.
    return matrixMultiply(matrixMultiply(turn, matrixScaling(sx, sy, sz)), matrixTranslation(at.x, at.y, at.z));
}

// Makes the sprite face the camera by using the shared billboard rotation as the turn.
Matrix4 billboardAt(float sx, float sy, float sz, const Vector3& at) {
    return place(gBillboardMatrix, sx, sy, sz, at);
}

// Point-filtered, uncull sprites. With the add-signed colour op (diffuse + texture - half), a
// mid-grey diffuse such as 0x7F7F7F leaves the texture colour nearly as it is. Alpha is texture
// alpha times diffuse alpha.
void setSpriteStates(GfxDevice* d) {
    d->setTextureStageState(0, GFX_TSS_MAGFILTER, GFX_FILTER_POINT);
    d->setTextureStageState(0, GFX_TSS_MINFILTER, GFX_FILTER_POINT);
    d->setRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    d->setVertexFormat(WORLD_SPRITE_VERTEX_FORMAT);
    d->setTextureStageState(0, GFX_TSS_MIPFILTER, GFX_FILTER_NONE);
    d->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_ADDSIGNED);
    d->setTextureStageState(0, GFX_TSS_COLORARG1, GFX_TA_DIFFUSE);
    d->setTextureStageState(0, GFX_TSS_COLORARG2, GFX_TA_TEXTURE);
    d->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
    d->setTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
    d->setTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_DIFFUSE);
}

// Binds a sprite sheet when it differs from the last one bound.
void bindSheet(int32_t sheet, int32_t* bound) {
    // Callers start bound at -2, which no valid sheet and not the -1 "no model" value can equal,
    // so the first call always binds.
    if (sheet == *bound) return;
    *bound = sheet;
    // An out-of-range sheet binds no texture, but it is still recorded as bound.
    bool valid = sheet >= 0 && sheet < CHARACTER_TEXTURE_COUNT;
    device()->setTexture(0, valid ? gCharacterTextures[sheet].texture : nullptr);
}

bool drawnOnDungeonOnlyLeader() {
    // Outside the shop, gSEasyDisp 1 limits the party pass to member 0.
    return gCurrentStage && !isShopLayout(gCurrentStage) && gSEasyDisp == 1;
}

// The alpha of an opaque sprite enemy after its factor; 0 or less: not drawn.
int32_t opaqueSpriteAlpha(const Enemy& e) {
    // Example: a sink height of -72 gives 155 from sinkAlpha, and with fadeIn 0.5 this returns 77.
    // The float product is truncated.
    int32_t a = sinkAlpha(e.position.y);
    if (a < 0) return 0;
    return (int32_t)((float)a * e.fadeIn);
}

// A dying enemy is still drawn: the boss endings fade, shrink and pose it.
bool inUse(const Enemy& e) { return e.state != ENEMY_FREE; }

// The -75 floor matches sinkAlpha, which returns -1 below it. Only fully opaque, awake
// sprite-model enemies pass.
bool isOpaqueSpriteEnemy(const Enemy& e) {
    const EnemyKind* kind = kindOf(e);
    return inUse(e) && e.dormancy <= 0 && e.alpha == 255 && kind &&
           kind->modelKind == ENEMY_MODEL_SPRITE && e.position.y >= -75.0f;
}

Matrix4 opaqueEnemyWorld(const Enemy& e, const EnemyKind& kind) {
    // The depth scale reuses scaleX, so the billboard keeps the width factor in x and z.
    float s = kind.scale * 0.05f;
    return billboardAt(s * e.scaleX * e.sizeFactor, s * e.scaleY * e.sizeFactor, s * e.scaleX * e.sizeFactor, e.position);
}

void drawProps() {
    GfxDevice* d = device();
    // Golem crystals on the exported bones.
    for (const Enemy& e : gEnemies) {
        // The right golem kinds use bone 0 and the left kinds bone 1. Any other kind gets -1 and
        // is skipped.
        int32_t bone = (e.kind == KIND_GOLEM_RIGHT || e.kind == KIND_GOLEM_DARK_RIGHT)
                           ? 0
                           : ((e.kind == KIND_GOLEM_LEFT || e.kind == KIND_GOLEM_DARK_LEFT) ? 1 : -1);
        if (bone < 0 || !inUse(e) || e.dormancy > 0) continue;
        // Bit 0 or 1 of attachWritten must be set before attachPos for that bone is read.
        // drawFieldModels calls this before drawing the skinned enemies, so the positions are
        // those stored before this pass.
        if (!(e.attachWritten & (1 << bone))) continue;
        // Spins the crystal by 0.05 radians per tick of the enemy's age.
        drawMeshAt(gCrystalMesh, place(matrixRotationY(0.05f * (float)e.age), -0.04f, 0.04f, 0.04f, e.attachPos[bone]));
    }
    int32_t attacks = attackMark();
    for (int32_t i = 0; i < attacks; ++i) {
        const AttackObject& a = gAttackObjects[i];
        // Drawn only on even frame counts, so the trap arrow blinks.
        if (a.kind == TRAP_ARROW && a.frameCounter % 2 == 0) {
            Matrix4 turn = matrixMultiply(a.orientation, matrixRotationY(a.yaw));
            float s = 0.06f * a.scale;
            drawMeshAt(gPropMeshes[PROP_TUNA], place(turn, -s, s, s, a.position));
        } else if (a.kind == ATTACK_GOLEM_GREAT_SPELL || a.kind == ATTACK_GREAT_SPELL) {
            Matrix4 turn = matrixMultiply(matrixRotationX(a.pitch), matrixRotationY(-a.yaw));
            float s = 0.05f * a.scale;
            Matrix4 arrow = place(turn, -s, s, s, a.position);
            drawMeshAt(gPropMeshes[PROP_ARROW], arrow);
            // Four rings, a quarter turn apart. Each is moved by its offset and 70 units forward
            // in the arrow's own space, then placed by the arrow's matrix, so the rings follow the
            // arrow's turn and scale.
            for (int32_t j = 0; j < 4; ++j) {
                float x = 0.0f, y = 0.0f;
                arrowRingOffset(a.kind, a.age, j, &x, &y);
                drawMeshAt(gPropMeshes[PROP_RING], matrixMultiply(matrixTranslation(x, y, 70.0f), arrow));
            }
        }
    }
    // Lit props.
    d->setRenderState(GFX_RS_AMBIENT, BLACK);
    // From here the rocks are drawn lit, with ambient black and an additive colour op.
    d->lightEnable(0, true);
    d->setRenderState(GFX_RS_LIGHTING, 1);
    d->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_ADD);
    for (int32_t i = 0; i < attacks; ++i) {
        const AttackObject& a = gAttackObjects[i];
        // Two kinds are drawn every frame; the three blinking kinds only on even frame counts.
        bool always = a.kind == ATTACK_KOBOLD_THROW || a.kind == ATTACK_LOBBED_SHOT;
        bool blinking = (a.kind == ATTACK_BLINKING_ROCK || a.kind == ATTACK_BUBBLE || a.kind == TRAP_ROCK) &&
                        a.frameCounter % 2 == 0;
        if (!always && !blinking) continue;
        float s = 0.2f * a.scale;
        drawMeshAt(gPropMeshes[PROP_ROCK],
                   place(matrixMultiply(a.orientation, matrixRotationX(a.pitch)), -s, s, s, a.position));
    }
    int32_t effects = effectMark();
    for (int32_t i = 0; i < effects; ++i) {
        const EffectObject& o = gEffectObjects[i];
        // Only the three rock effect kinds are drawn here, each turned about x by its first angle.
        if (o.kind != EFFECT_FALLING_ROCK && o.kind != EFFECT_DRIFTING_ROCK && o.kind != EFFECT_ROCK_FOUNTAIN) continue;
        float s = 0.2f * o.scale;
        Vector3 at = {o.position[0], o.position[1], o.position[2]};
        drawMeshAt(gPropMeshes[PROP_ROCK], place(matrixRotationX(o.angles[0]), -s, s, s, at));
    }
}

void drawPartySprites() {
    GfxDevice* d = device();
    // The character light is set only on stages with maplight. On other stages the lighting states
    // stay as the caller left them; drawFieldModels has turned lighting off by then.
    if (gCurrentStage && gCurrentStage->maplight != 0) {
        d->setLight(0, gCharacterLight);
        d->lightEnable(0, true);
        d->setRenderState(GFX_RS_LIGHTING, 1);
        d->setRenderState(GFX_RS_AMBIENT, BLACK);
    }
    float f = partyGrowFactor(floorIntroFrames());
    // A negative factor means the floor intro is still early, so no member is drawn. Any other
    // factor scales every member's size.
    if (f < 0.0f) return;
    int32_t members = drawnOnDungeonOnlyLeader() ? 1 : PARTY_MEMBER_COUNT;
    int32_t bound = -2;
    for (int32_t m = 0; m < members; ++m) {
        // memberScales holds every member's x scale first, then every member's y scale.
        float sx = gParty.memberScales[m];
        float sy = gParty.memberScales[PARTY_MEMBER_COUNT + m];
        int32_t sprite = gParty.models[m];
        // A member with no size, or with model -1, is skipped. The model number doubles as the
        // sheet number.
        if (sx <= 0.0f || sy <= 0.0f || sprite == -1) continue;
        Matrix4 world = billboardAt(0.03f * f * sx, 0.03f * f * sy, 0.03f * f * sx, gParty.positions[m]);
        PartyTint tint = {};
        // The party's light level is not kept yet: the neutral level.
        tint.lightLevel = 1.0f;
        // Only member 0 takes the leader's alpha; the others are fully opaque.
        tint.alpha = m == 0 ? gParty.leaderAlpha : 255;
        tint.member = m;
        for (int32_t k = 0; k < PARTY_AILMENT_COUNT; ++k) tint.status[k] = gParty.ailmentTimers[k];
        tint.glowA = gParty.healGlowTimer;
        tint.glowB = gParty.levelGlowTimer;
        tint.pulseCounter = gTickCounter;
        bindSheet(sprite, &bound);
        drawMotionSprite(gParty.motions[m], sprite, sprite, world, partyMemberColor(tint));
    }
}

void drawOpaqueSpriteEnemies() {
    GfxDevice* d = device();
    int32_t bound = -2;
    for (const Enemy& e : gEnemies) {
        if (!isOpaqueSpriteEnemy(e)) continue;
        int32_t a = opaqueSpriteAlpha(e);
        if (a <= 0) continue;
        const EnemyKind& kind = *kindOf(e);
        bindSheet(kind.modelNumber, &bound);
        uint32_t color = (uint32_t)a << 24;
        // A silhouette has no RGB and a zero source factor, so with the destination factor left at
        // inverse source alpha it only darkens what is behind it by its alpha. The changed source
        // blend stays set until drawFieldModels restores it after this pass.
        if (e.silhouette) {
            d->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_ZERO);
        } else {
            d->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
            // Adds mid grey to the alpha byte, giving the near-neutral tint of the add-signed op.
            color += 0x7F7F7F;
        }
        drawMotionSprite(e.motion, kind.modelNumber, kind.modelNumber, opaqueEnemyWorld(e, kind), color);
    }
}

}  // namespace

int32_t sinkAlpha(float sinkHeight) {
    // The fade is linear: -70 gives 255, -72 gives 155 and -75 gives 5. Below -75 the result is
    // -1, meaning not drawn.
    if (sinkHeight < -75.0f) return -1;
    if (sinkHeight < -70.0f) return (int32_t)((sinkHeight + 70.0f) * 50.0f + 255.0f);
    return 255;
}

float partyGrowFactor(int32_t introTimer) {
    // Example: a timer of 90 gives 0, 75 gives 0.5, and 60 or less gives 1 (capped).
    if (introTimer > 90) return -1.0f;
    float f = (float)(90 - introTimer) / 30.0f;
    return f < 1.0f ? f : 1.0f;
}

uint32_t partyMemberColor(const PartyTint& t) {
    // A light level of 1.0 gives 128 on each channel.
    int32_t level = (int32_t)(t.lightLevel * 32.0f + 96.0f);
    int32_t r = level, g = level, b = level;
    if (t.member == 0) {
        // A pulse between 0.6 and 1.0 that runs on the tick counter. The other members keep the
        // plain grey.
        float p = sinf((float)t.pulseCounter * 0.2f) * 0.2f + 0.8f;
        // While status 0 holds, the leader is darkened by the pulse, with blue reduced less than
        // red and green.
        if (t.status[0]) {
            r -= (int32_t)(64.0f * p);
            g -= (int32_t)(64.0f * p);
            b -= (int32_t)(48.0f * p);
        } else {
            // The red pulse applies only while status 1 or 2 holds. Example: level 128, status 1
            // set, p at 1 and both glows at 0 give red 255 and green and blue 128.
            if (!t.status[1] && !t.status[2]) p = 0.0f;
            // Each glow timer runs a half sine over 30 ticks. A timer of 15 gives the full 1.0.
            float sa = sinf((float)t.glowA * PI / 30.0f);
            float sb = sinf((float)t.glowB * PI / 30.0f);
            r += (int32_t)(127.0f * p) + (int32_t)(32.0f * sb);
            g += (int32_t)(48.0f * sa) + (int32_t)(32.0f * sb);
            b += (int32_t)(96.0f * sa);
        }
    }
    // Only the top of each channel is clamped; the & 0xFF below keeps each channel to one byte.
    r = r > 255 ? 255 : r;
    g = g > 255 ? 255 : g;
    b = b > 255 ? 255 : b;
    uint32_t alpha = (uint32_t)(t.alpha < 0 ? 0 : (t.alpha > 255 ? 255 : t.alpha));
    return alpha << 24 | (uint32_t)(r & 0xFF) << 16 | (uint32_t)(g & 0xFF) << 8 | (uint32_t)(b & 0xFF);
}

void arrowRingOffset(int32_t kind, int32_t age, int32_t j, float* x, float* y) {
    // The rings start spreading and turning after 60 ticks for the golem kind and after 20 for the
    // other.
    int32_t t0 = kind == ATTACK_GOLEM_GREAT_SPELL ? 60 : 20;
    float theta = (float)j * PI / 2.0f;
    float r = 0.1f;
    if (age > t0) {
        // The radius grows 0.1 per tick past the start and stops at 2.5 after 25 ticks, while the
        // angle keeps turning 0.2 radians per tick.
        r = 0.1f * (float)(age - t0);
        if (r > 2.5f) r = 2.5f;
        theta += 0.2f * (float)(age - t0);
    }
    *x = cosf(theta) * r / 0.05f;
    *y = sinf(theta) * r / 0.05f;
}

// Used lazily by drawSpriteEnemies, which calls it only once an ice prop is drawn.
void setAdditiveLitStates() {
    GfxDevice* d = device();
    d->setRenderState(GFX_RS_AMBIENT, BLACK);
    d->lightEnable(0, true);
    d->setRenderState(GFX_RS_LIGHTING, 1);
    d->setRenderState(GFX_RS_ZENABLE, 1);
    d->setRenderState(GFX_RS_ZWRITEENABLE, 1);
    d->setRenderState(GFX_RS_ALPHAREF, 0);
    d->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_SELECTARG1);
    d->setTextureStageState(0, GFX_TSS_MAGFILTER, GFX_FILTER_LINEAR);
    d->setTextureStageState(0, GFX_TSS_MINFILTER, GFX_FILTER_LINEAR);
    d->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_ADD);
    d->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_ONE);
    d->setRenderState(GFX_RS_DESTBLEND, GFX_BLEND_ONE);
    d->setRenderState(GFX_RS_FOGENABLE, 0);
}

void drawSkinnedEnemy(const Enemy& e) {
    GfxDevice* d = device();
    const EnemyKind* kind = kindOf(e);
    // Returns without drawing, and without changing any state, when there is no device, no kind, a
    // model number out of range or model data that is not loaded.
    if (!d || !kind || kind->modelNumber < 0 || kind->modelNumber >= ENEMY_MODEL_COUNT) return;
    SkinModel& model = gEnemyModels[kind->modelNumber];
    if (!model.data) return;
    // The hit flash selects colour-op mode 4. Otherwise mode 1 is used with lighting turned off.
    if (e.hitFlash != 0) {
        setColorOpByMode(4);
    } else {
        setColorOpByMode(1);
        d->setRenderState(GFX_RS_LIGHTING, 0);
    }
    bool translucent = e.alpha != 255;
    // Translucent enemies take their alpha from the texture factor times the texture alpha. The
    // alpha op is set back to select-texture at the end.
    if (translucent) {
        d->setRenderState(GFX_RS_TEXTUREFACTOR, (uint32_t)(e.alpha & 0xFF) << 24 | 0xFFFFFF);
        d->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
        d->setTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
        d->setTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_TFACTOR);
    }
    float s = kind->scale * 0.04f;
    model.placement = matrixTranslation(e.position.x, e.position.y, e.position.z);
    // Mirrored in x and turned by PI - yaw about y, while placement carries the translation alone.
    model.orientation = matrixMultiply(matrixScaling(-s, s, s), matrixRotationY(PI - e.yaw));
    // The part frames are milliseconds, never negative.
    advanceModelAnimations(&model, reinterpret_cast<const uint32_t*>(e.partFrames[0]),
                           reinterpret_cast<const uint32_t*>(e.partFrames[1]), e.blend);
    // The frame update runs between setting the export target and clearing it, so the target is
    // set only for this model's update and is cleared before drawing.
    exportBonesToEnemy(e.index);
    updateModelFrames(&model, kind->modelNumber);
    setBoneExportTarget(nullptr);
    drawSkinModel(&model);
    if (translucent) d->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_SELECTARG1);
}

// Ends unlit. Lighting and light 0 are enabled and then turned off below, before any drawing.
void drawFieldModels() {
    GfxDevice* d = device();
    if (!d) return;
    d->setRenderState(GFX_RS_ZENABLE, 1);
    d->setRenderState(GFX_RS_ZWRITEENABLE, 1);
    d->setRenderState(GFX_RS_AMBIENT, BLACK);
    d->lightEnable(0, true);
    d->setRenderState(GFX_RS_LIGHTING, 1);
    d->setRenderState(GFX_RS_NORMALIZENORMALS, 1);
    d->setRenderState(GFX_RS_ZFUNC, GFX_CMP_LESSEQUAL);
    d->setRenderState(GFX_RS_ALPHAREF, 0);
    d->setRenderState(GFX_RS_ALPHATESTENABLE, 1);
    d->setRenderState(GFX_RS_ALPHABLENDENABLE, 1);
    d->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    d->setRenderState(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    d->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_SELECTARG1);
    d->setRenderState(GFX_RS_COLORVERTEX, 1);
    d->setTextureStageState(0, GFX_TSS_MAGFILTER, GFX_FILTER_LINEAR);
    d->setTextureStageState(0, GFX_TSS_MINFILTER, GFX_FILTER_LINEAR);
    d->lightEnable(0, false);
    d->setRenderState(GFX_RS_LIGHTING, 0);
    d->setRenderState(GFX_RS_FOGENABLE, 0);
    d->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);

    // Props go first, so the crystals read the bone positions stored before this frame's skinned
    // enemies are drawn.
    drawProps();

    // Opaque skinned enemies are drawn here whatever their dormancy; the translucent ones are
    // drawn in drawPlayerCharacters.
    for (const Enemy& e : gEnemies) {
        const EnemyKind* kind = kindOf(e);
        if (inUse(e) && kind && kind->modelKind == ENEMY_MODEL_SKINNED && e.alpha == 255)
            drawSkinnedEnemy(e);
    }

    d->setRenderState(GFX_RS_FOGENABLE, 0);
    d->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
    d->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
    d->setTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
    d->setTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_TFACTOR);
    d->lightEnable(0, false);
    d->setRenderState(GFX_RS_LIGHTING, 0);

    float farPlane = 2000.0f;
    if (isShopLayout(gCurrentStage)) {
        float elevation = gFieldCamera.cameraElevation + gFieldCamera.cameraOffsets.elevation;
        // In the shop the far plane falls 75 units per unit of elevation above 11. Example: an
        // elevation of 15 gives 2200 - 300 = 1900.
        farPlane = 2200.0f - (elevation - 11.0f) * 75.0f;
        // While a shop camera view is active and the shop floor is not open, the far plane is
        // pulled in to 1100.
        if (runningGameState().shopCameraView > 0 && gShopFloor.shopFloorState != SHOP_FLOOR_OPEN) farPlane = 1100.0f;
    }
    setWorldFarPlane(farPlane);

    setSpriteStates(d);
    if (!charactersHidden()) drawPartySprites();
    d->setRenderState(GFX_RS_AMBIENT, BLACK);
    drawCustomers();
    drawOpaqueSpriteEnemies();
    // Restores the source blend that drawOpaqueSpriteEnemies may have left at zero.
    d->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    setColorOpByMode(3);
}

void drawSpriteEnemies() {
    GfxDevice* d = device();
    if (!d) return;
    bool statesSet = false;
    // The additive lit states are set at most once per call, and only when there is an ice prop to
    // draw.
    auto litStates = [&] {
        if (!statesSet) setAdditiveLitStates();
        statesSet = true;
    };
    int32_t attacks = attackMark();
    for (int32_t i = 0; i < attacks; ++i) {
        const AttackObject& a = gAttackObjects[i];
        if (a.kind != ATTACK_MAGIC_BEAM) continue;
        litStates();
        Matrix4 world;
        // Before age 70 the beam's ice is a flat slab at y 0 below the beam. After that it is
        // scaled by the object's scale at the object's own position.
        if (a.age < 70) {
            world = place(matrixIdentity(), -0.14f, 0.04f, 0.14f, {a.position.x, 0.0f, a.position.z});
        } else {
            float b = 0.2f * a.scale;
            world = place(matrixIdentity(), -0.5f * b, b, 0.5f * b, a.position);
        }
        drawMeshAt(gPropMeshes[PROP_ICE], world);
    }
    int32_t effects = effectMark();
    for (int32_t i = 0; i < effects; ++i) {
        const EffectObject& o = gEffectObjects[i];
        if (o.kind != EFFECT_ICE_FOUNTAIN) continue;
        litStates();
        float b = 0.2f * o.scale;
        Vector3 at = {o.position[0], o.position[1], o.position[2]};
        drawMeshAt(gPropMeshes[PROP_ICE], place(matrixRotationX(o.angles[0]), -b, b, b, at));
    }

    // Translucent sprite enemies, lowest first; equal heights keep pool order.
    static int32_t keys[ENEMY_POOL_SIZE];
    // Static arrays hold one key and one pool index per enemy between calls. Each call refills
    // them from zero, so only the first drawn entries are meaningful.
    static int32_t order[ENEMY_POOL_SIZE];
    int32_t drawn = 0;
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
        const Enemy& e = gEnemies[i];
        const EnemyKind* kind = kindOf(e);
        if (!inUse(e) || e.alpha == 255 || !kind || kind->modelKind != ENEMY_MODEL_SPRITE) continue;
        // The key is the truncated height, so enemies within the same unit of height keep pool
        // order.
        keys[drawn] = (int32_t)e.position.y;
        order[drawn++] = i;
    }
    sortKeysWithValues(keys, order, drawn);
    // Sprite states are set only when at least one translucent sprite will be drawn. Z writes are
    // off, so translucent sprites do not hide each other.
    if (drawn > 0) {
        d->setVertexFormat(WORLD_SPRITE_VERTEX_FORMAT);
        d->setRenderState(GFX_RS_FOGENABLE, 0);
        d->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
        d->setTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
        d->setTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_DIFFUSE);
        d->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_ADDSIGNED);
        d->setTextureStageState(0, GFX_TSS_MAGFILTER, GFX_FILTER_POINT);
        d->setTextureStageState(0, GFX_TSS_MINFILTER, GFX_FILTER_POINT);
        d->setRenderState(GFX_RS_ZENABLE, 1);
        d->setRenderState(GFX_RS_ZWRITEENABLE, 0);
    }
    int32_t bound = -2;
    for (int32_t i = 0; i < drawn; ++i) {
        Enemy& e = gEnemies[order[i]];
        const EnemyKind* kind = kindOf(e);
        // The scale is the kind's alone, with no scaleX, scaleY or sizeFactor as in the opaque
        // path. The alpha is masked to one byte.
        int32_t a = (int32_t)((float)e.alpha * e.fadeIn);
        float s = kind->scale * 0.05f;
        bindSheet(kind->modelNumber, &bound);
        drawMotionSprite(e.motion, kind->modelNumber, kind->modelNumber, billboardAt(s, s, s, e.position),
                         (uint32_t)(a & 0xFF) << 24 | 0x7F7F7F);
    }
}

// The leader's afterimages: set 0 the trail, set 1 while its fade counter runs.
static void drawAfterimages(float f) {
    GfxDevice* d = device();
    float sx = gParty.memberScales[0];
    float sy = gParty.memberScales[PARTY_MEMBER_COUNT];
    int32_t sprite = gParty.models[0];
    // Without a leader sprite or size, no afterimage is drawn.
    if (sx <= 0.0f || sy <= 0.0f || sprite == -1) return;
    const GhostImage* sets[2] = {gParty.clones, gParty.afterimages};
    int32_t fade = gParty.afterimageTimer;
    bool started = false;
    int32_t bound = -2;
    for (int32_t set = 0; set < 2; ++set) {
        // Set 1 is skipped entirely while its fade counter is 0.
        if (set == 1 && fade == 0) continue;
        for (int32_t j = 0; j < PARTY_GHOST_COUNT; ++j) {
            const GhostImage& image = sets[set][j];
            int32_t t = image.timer;
            if (t <= 0) continue;
            int32_t alpha;
            if (set == 0) {
                // Set 0 fades in over the first ticks after 596. Example: a timer of 590 gives 48,
                // and 576 or less is capped at 155.
                alpha = 8 * (596 - t);
                if (alpha > 155) alpha = 155;
            } else {
                // Each later image of set 1 is 20 dimmer. Below 10 the fade dims further: fade 5
                // for image 2 gives -75 + 155 - 40 = 40. A result below zero skips the image.
                alpha = fade > 9 ? 155 - 20 * j : (fade - 10) * 15 + 155 - 20 * j;
            }
            if (alpha < 0) continue;
            // The sheet and the blend are set only once an image will actually be drawn.
            if (!started) {
                bindSheet(sprite, &bound);
                d->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
                d->setRenderState(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
                started = true;
            }
            float widthFactor = 0.03f * f * sx;
            float width = widthFactor;
            float height = 0.03f * f * sy;
            // In the last 20 ticks an image narrows and stretches. Example: a timer of 10 halves
            // its width and doubles its height. Depth keeps the unshrunk width.
            if (t < 20) {
                width *= (float)t / 20.0f;
                height *= (float)(20 - t) / 10.0f + 1.0f;
            }
            // The small z offset moves the image just off the leader's own sprite.
            Vector3 at = {image.position.x, image.position.y, image.position.z + 0.02f};
            drawMotionSprite(image.motion, sprite, sprite, billboardAt(width, height, widthFactor, at),
                             (uint32_t)alpha << 24 | 0x7F7FFF);
        }
        d->setRenderState(GFX_RS_ZWRITEENABLE, 1);
    }
}

void drawPlayerCharacters() {
    GfxDevice* d = device();
    if (!d) return;
    d->setVertexFormat(WORLD_SPRITE_VERTEX_FORMAT);
    d->setRenderState(GFX_RS_FOGENABLE, 0);
    d->setTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_ADDSIGNED);
    d->setTextureStageState(0, GFX_TSS_COLORARG2, GFX_TA_TEXTURE);
    d->setTextureStageState(0, GFX_TSS_COLORARG1, GFX_TA_DIFFUSE);
    d->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
    d->setTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
    d->setTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_DIFFUSE);
    d->setRenderState(GFX_RS_ZENABLE, 1);
    d->setRenderState(GFX_RS_ZWRITEENABLE, 0);
    d->lightEnable(0, false);
    d->setRenderState(GFX_RS_LIGHTING, 0);
    // Accessories are drawn under the sprite states just set: unlit, no fog and no z writes.
    drawCustomerAccessories();

    if (!charactersHidden()) {
        float f = partyGrowFactor(floorIntroFrames());
        if (f >= 0.0f) {
            float sx = gParty.memberScales[FAIRY_MEMBER];
            float sy = gParty.memberScales[PARTY_MEMBER_COUNT + FAIRY_MEMBER];
            // The fairy is shown when gSEasyDisp is 0, and always in the shop.
            bool shown = gSEasyDisp == 0 || isShopLayout(gCurrentStage);
            if (gParty.models[FAIRY_MEMBER] != -1 && shown && sx > 0.0f && sy > 0.0f) {
                d->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_ONE);
                d->setRenderState(GFX_RS_DESTBLEND, GFX_BLEND_ONE);
                // Binds the fairy sheet directly rather than through bindSheet, so no bound
                // tracker is involved.
                d->setTexture(0, gCharacterTextures[FAIRY_SHEET].texture);
                Matrix4 world =
                    billboardAt(0.03f * f * sx, 0.03f * f * sy, 0.03f * f * sx, gParty.positions[FAIRY_MEMBER]);
                drawMotionSprite(gParty.motions[FAIRY_MEMBER], FAIRY_SHEET, FAIRY_SHEET, world, HALF_GREY);
            }
            drawAfterimages(f);
        }
        int32_t bound = -2;
        for (const Enemy& e : gEnemies) {
            // isOpaqueSpriteEnemy has already checked the kind for null, so kindOf is not null
            // here. Only kinds whose model number is LAYERED_SPRITE get the extra layer.
            if (!isOpaqueSpriteEnemy(e) || kindOf(e)->modelNumber != LAYERED_SPRITE) continue;
            int32_t a = opaqueSpriteAlpha(e);
            if (a <= 0) continue;
            bindSheet(LAYER_SPRITE, &bound);
            // The layer uses the enemy's motion, alpha and placement from the opaque pass, so it
            // lines up with the first layer.
            drawMotionSprite(e.motion, LAYER_SPRITE, LAYER_SPRITE, opaqueEnemyWorld(e, *kindOf(e)),
                             (uint32_t)a << 24 | 0x7F7F7F);
        }
    }

    d->setTextureStageState(0, GFX_TSS_MAGFILTER, GFX_FILTER_LINEAR);
    d->setTextureStageState(0, GFX_TSS_MINFILTER, GFX_FILTER_LINEAR);
    d->lightEnable(0, false);
    d->setRenderState(GFX_RS_LIGHTING, 0);
    d->setRenderState(GFX_RS_FOGENABLE, 0);
    // Source alpha onto one with counter-clockwise culling for the translucent skinned enemies.
    // Unlike the opaque pass, dormant enemies are skipped.
    d->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    d->setRenderState(GFX_RS_DESTBLEND, GFX_BLEND_ONE);
    d->setRenderState(GFX_RS_CULLMODE, GFX_CULL_CCW);
    for (const Enemy& e : gEnemies) {
        const EnemyKind* kind = kindOf(e);
        if (inUse(e) && e.dormancy <= 0 && e.alpha != 255 && kind &&
            kind->modelKind == ENEMY_MODEL_SKINNED)
            drawSkinnedEnemy(e);
    }
    // Leaves the alpha as texture times diffuse for whatever is drawn next.
    d->setTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
    d->setTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
    d->setTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_DIFFUSE);
}
