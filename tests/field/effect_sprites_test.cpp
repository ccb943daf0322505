// The world effects pass and the attack and effect sprites: the rules of
// size, colour and animation by kind and age as tables, and the pass on the
// recording device (which groups draw, the circles, the projection it
// leaves).
#include "field/effect_sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/scene_pictures.h"
#include "field/effect_meshes.h"
#include "field/effect_passes.h"
#include "field/resources.h"
#include "field/world_renderer.h"
#include "field/effect_batch.h"
#include "tests/field/effects_fixture.h"

namespace {

// ---- swing arcs

struct WindowCase {
    // Each row gives an arc kind, its age in ticks, and the first and last sample the window
    // should cover; a row whose last is below its first would stand for an empty window, where
    // only that order is checked.
    int32_t kind, age, first, last;
};
// The head moves a fixed number of samples per tick by kind: kind 2 moves ten (age 5 puts it at
// 50), while the eight, sixteen and twelve step kinds move 100 / 8, 100 / 16 and 100 / 12 per
// tick, truncated for the last sample.
const WindowCase WINDOW_CASES[] = {
    {2, 0, 0, 0},      // only the first sample: head 0
    {2, 5, 0, 50},     // head 50
    {2, 15, 50, 99},   // the head stops at the end: 100 - 50 to the last sample
    {2, 40, 50, 99},   // and stays there
    {3, 1, 0, 12},     // eight steps: head 12.5
    {34, 3, 0, 18},    // sixteen steps: head 18.75
    {109, 7, 9, 58},   // twelve steps: head 58.33
};

// Each expected row is traced through swingWindow, and the message names the kind and age of any
// row that fails.
TEST(WorldEffects, SwingArcWindowFollowsTheHead) {
    for (const WindowCase& c : WINDOW_CASES) {
        SwingWindow w = swingWindow(c.kind, c.age);
        if (c.last < c.first) {
            EXPECT_LT(w.last, w.first) << "kind " << c.kind << " age " << c.age;
            continue;
        }
        EXPECT_EQ(w.first, c.first) << "kind " << c.kind << " age " << c.age;
        EXPECT_EQ(w.last, c.last) << "kind " << c.kind << " age " << c.age;
        // c counts the window's samples plus one: kind 2 at age 5 covers 0..50, so c = 50 - 0 + 2
        // = 52.
        EXPECT_EQ(w.c, c.last - c.first + 2) << "kind " << c.kind << " age " << c.age;
    }
}

// The size of a sample is taken from its kind, an age, the window's c, the sample's index and a
// scale; the checks run from a lone first sample to the tail and the floor.
TEST(WorldEffects, SwingArcShrinksPastSample75AndThinKindsKeepAFloor) {
    SwingWindow w = swingWindow(2, 0);
    // At age 0 the window holds sample 0 alone, so c = 0 - 0 + 2 = 2, and sample 1 of 2 gives f =
    // 0.5.
    EXPECT_FLOAT_EQ(swingSampleSize(2, 1, w.c, 0, 1.0f), (0.5f + 0.2f) * 1.8f);   // c = 2, f = 0.5
    float full = swingSampleSize(2, 10, 20, 75, 1.0f);
    // Past sample 75 the size falls by a twenty-fifth per sample, so sample 76 keeps 24/25 of the
    // full size and sample 100 reaches zero.
    EXPECT_FLOAT_EQ(swingSampleSize(2, 10, 20, 76, 1.0f), full * 24.0f / 25.0f);
    EXPECT_FLOAT_EQ(swingSampleSize(2, 10, 20, 100, 1.0f), 0.0f);
    // With a scale too small to matter, kinds 22 and 109 still keep 0.0005, where kind 2 would
    // fall toward zero.
    EXPECT_FLOAT_EQ(swingSampleSize(22, 10, 20, 99, 0.0001f), 0.0005f);
    EXPECT_FLOAT_EQ(swingSampleSize(109, 10, 20, 99, 0.0001f), 0.0005f);
}

// ---- attack sprites

struct BeamCase {
    int32_t kind, age, variant;
    // A negative width stands for no beam at all, and for those rows only the sign is compared.
    float width;   // below 0: nothing drawn
};
// Kind 30 stays thin at 0.001 through age 60 and is full at 0.02 from 75 to 89; it then fades over
// fifteen ticks, so at 104 it keeps 1/15 of its width and at 105 it is gone. Variant 1 of kind 104
// draws twenty ticks later than variant 0.
const BeamCase BEAM_CASES[] = {
    {30, 0, 0, 0.001f},    {30, 59, 0, 0.001f},  {30, 60, 0, 0.001f},  {30, 75, 0, 0.02f}, {30, 89, 0, 0.02f},
    {30, 104, 0, 0.02f - 0.02f * 14.0f / 15.0f}, {30, 105, 0, -1.0f},
    {136, 134, 0, 0.02f}, {136, 150, 0, -1.0f},  {154, 334, 0, 0.02f}, {154, 350, 0, -1.0f},
    {104, 59, 0, 0.02f},  {104, 75, 0, -1.0f},   {104, 79, 1, 0.02f},  {104, 94, 1, 0.02f - 0.02f * 14.0f / 15.0f},
    {104, 95, 1, -1.0f},  {116, 39, 0, 0.02f},   {116, 55, 0, -1.0f},  {121, 54, 0, 0.02f - 0.02f * 14.0f / 15.0f},
    {137, 79, 0, -1.0f},  {157, 80, 0, 0.02f},   {158, 159, 0, 0.02f}, {137, 167, 0, 0.02f - 0.02f * 7.0f / 15.0f},
};

// attackBeamWidth takes the kind, the age and the variant, and each row is checked against that
// one call.
TEST(EffectSprite, BeamWidthsByKindAndAge) {
    for (const BeamCase& c : BEAM_CASES) {
        float w = attackBeamWidth(c.kind, c.age, c.variant);
        if (c.width < 0.0f) EXPECT_LT(w, 0.0f) << "kind " << c.kind << " age " << c.age << " variant " << c.variant;
        else EXPECT_FLOAT_EQ(w, c.width) << "kind " << c.kind << " age " << c.age << " variant " << c.variant;
    }
}

// Kind 33 steps one cell every three ticks, reaching cell 4 at age 12, and it holds that cell at
// any later age, as age 200 shows.
TEST(EffectSprite, AnimationCellsByAge) {
    const int32_t want33[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4};
    for (int32_t age = 0; age < 16; ++age) EXPECT_EQ(attackSpriteFrame(33, age), want33[age]) << "age " << age;
    EXPECT_EQ(attackSpriteFrame(33, 200), 4);
    EXPECT_EQ(attackSpriteFrame(118, 15), 1);
    EXPECT_EQ(attackSpriteFrame(163, 100), 7);
}

// Greys run from 255 down to below 0, where -1 means nothing is drawn.
TEST(EffectSprite, AttackSpriteGreysRiseAndFade) {
    struct Case {
        int32_t kind, age, grey;
    };
    // Kind 118 loses 16 per tick from age 75: 255 - 16 = 239 at 75, 255 - 16 x 15 = 15 at 89, and
    // 255 - 16 x 16 = -1 at 90. Kind 33 loses 8 per tick from 49, and kind 31 loses 32 per tick
    // from 113.
    const Case cases[] = {
        {118, 74, 255}, {118, 75, 239},  {118, 89, 15},  {118, 90, -1},   // fades from 75
        {33, 48, 255},  {33, 49, 247},   {37, 224, 255}, {31, 112, 255},  {31, 113, 223},
        {107, 60, 255}, {107, 70, 0},    {30, 8, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attackSpriteGrey(c.kind, c.age), c.grey) << "kind " << c.kind << " age " << c.age;
}

// The blot grows in step with its age up to age 60, where age 30 gives half of 0.015. It holds
// 0.015 through age 285 and then loses a fifteenth each tick, so it reaches 0 at age 300.
TEST(EffectSprite, BlotGrowsToFullAt60AndShrinksFrom286) {
    EXPECT_FLOAT_EQ(blotScale(0), 0.0f);
    EXPECT_FLOAT_EQ(blotScale(30), 0.1f * 0.075f);
    EXPECT_FLOAT_EQ(blotScale(60), 0.015f);
    EXPECT_FLOAT_EQ(blotScale(285), 0.015f);
    EXPECT_LT(blotScale(286), 0.015f);
    EXPECT_NEAR(blotScale(300), 0.0f, 1e-8f);   // 0.15 - 15 x 0.01 in floats
    EXPECT_FLOAT_EQ(blotScale(400), 0.0f);
}

// ---- effect sprites

TEST(EffectSprite, TrailShowsFromItsThirdTickAndIsGoneAt18) {
    // The trail rises and falls in steps of 64: it shows 64 at age 3 and 191 at age 15, which is
    // one step below full, and by age 18 it is back to 0 or below.
    for (int32_t age = 0; age <= 2; ++age) EXPECT_LE(trailGrey(age), 0) << "age " << age;
    EXPECT_EQ(trailGrey(3), 64);
    for (int32_t age = 6; age <= 14; ++age) EXPECT_EQ(trailGrey(age), 255) << "age " << age;
    EXPECT_EQ(trailGrey(15), 191);
    EXPECT_LE(trailGrey(18), 0);
}

// The first argument is the object's age and the second the layer's own age. For kind 98 both
// repeat every 28 ticks, which is checked across 300 ages.
TEST(EffectSprite, RingsPulseEvery28AndFadeByKind) {
    for (int32_t age = 0; age < 300; ++age)
        EXPECT_EQ(ringLayerGrey(98, age, age), ringLayerGrey(98, age + 28, age + 28)) << "age " << age;
    // Kind 98 loses 8 per tick here: 96 at age 16 and 64 at age 20.
    EXPECT_EQ(ringLayerGrey(98, 16, 16), 96);
    EXPECT_EQ(ringLayerGrey(98, 20, 20), 64);
    EXPECT_EQ(ringLayerGrey(98, 5, -9), 0);   // the delayed layer not yet begun
    // Kinds 65 and 97 fade on the layer's own age, from 96 at a layer age of 2 or 6 down to
    // nothing twenty ticks later. The object's age only sets where the pulse stands.
    EXPECT_EQ(ringLayerGrey(65, 30, 2), 96);
    EXPECT_EQ(ringLayerGrey(65, 40, 12), 48);
    EXPECT_LE(ringLayerGrey(65, 50, 22), 0);
    EXPECT_EQ(ringLayerGrey(97, 230, 6), 96);
    EXPECT_LE(ringLayerGrey(97, 250, 26), 0);
}

// Kind 103 holds 128 from age 16 through 112 and is down to 64 at 120. Kind 14 falls 8 per tick
// from 128 at 16 and is gone by 32. The smoke frames step every three ticks, as the attack cells
// of kind 33 do.
TEST(EffectSprite, SmokePuffsByKindAndAge) {
    for (int32_t age = 16; age <= 112; ++age) EXPECT_EQ(smokeGrey(103, age), 128) << "age " << age;
    EXPECT_EQ(smokeGrey(103, 120), 64);
    EXPECT_EQ(smokeGrey(14, 16), 128);
    EXPECT_EQ(smokeGrey(14, 24), 64);
    EXPECT_LE(smokeGrey(14, 32), 0);
    EXPECT_EQ(smokeGrey(89, 4), 32);
    const int32_t frames[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4};
    for (int32_t age = 0; age < 16; ++age) EXPECT_EQ(smokeFrame(age), frames[age]) << "age " << age;
}

// ---- the pass on the recording device

class WorldEffectsPass : public EffectsFixture {
protected:
    // The 64 x 48 back buffer gives the 4/3 aspect that the projection check expects.
    void SetUp() override {
        EffectsFixture::SetUp();
        ASSERT_TRUE(GFX_RECORDING.open());
        gGfxDevice = GFX_RECORDING.createDevice(GfxPresentParams{64, 48, GFX_FORMAT_A8R8G8B8, true, true, GFX_FORMAT_D16, false});
        ASSERT_NE(gGfxDevice, nullptr);
        buildEffectMeshes();
        // Each quad on its own, so the draws count the quads.
        setEffectBatching(false);
        // Each picture slot gets a 4 x 4 texture but reports 256 x 256, so the texture coordinates
        // are worked out from the reported size.
        for (TextureSlot* slot : {&gEffectShotTexture, &gEffectTexture, &gMagicCircleTexture, &gMahiTexture, &gSnowTexture}) {
            slot->texture = gGfxDevice->createTexture(4, 4, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8, GFX_POOL_MANAGED);
            slot->width = slot->height = 256;
        }
        gCamera.fov = 45.0f;
        gCamera.eye = Vector3{0.0f, 10.0f, 20.0f};
        gCamera.view = matrixLookAtRH(gCamera.eye, Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.0f, 0.0f});
        // The wide far plane is set here so that the projection check can show the pass replacing
        // it with 500.
        setWorldFarPlane(WORLD_FAR_WIDE);
        // The record is emptied after set-up so that each test counts only the draws of the pass
        // it runs.
        gfxRecordClear();
    }
    // The slots are emptied before the device that made their textures is destroyed, and batching
    // is switched back on for the other suites.
    void TearDown() override {
        for (TextureSlot* slot : {&gEffectShotTexture, &gEffectTexture, &gMagicCircleTexture, &gMahiTexture, &gSnowTexture})
            *slot = TextureSlot{};
        GFX_RECORDING.destroyDevice(gGfxDevice);
        gGfxDevice = nullptr;
        GFX_RECORDING.close();
        clearEffectMeshes();
        setEffectBatching(true);
        EffectsFixture::TearDown();
    }
    // Each count is set to one past the highest live slot. An attack slot is free at kind 0 and an
    // effect slot at kind -1, so a single live slot 0 gives a count of 1.
    static void marks() {
        EffectCounts& c = gWorldDraw.effectCounts;
        c = EffectCounts{};
        for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i)
            if (gAttackObjects[i].kind != 0) c.attackObjects = i + 1;
        for (int32_t i = 0; i < EFFECT_OBJECT_POOL_SIZE; ++i)
            if (gEffectObjects[i].kind != -1) c.effectObjects = i + 1;
    }
    // Every call starts from a clear record, so that only this pass's drawPrimitiveUP lines are
    // counted.
    static int32_t draws() {
        marks();
        gfxRecordClear();
        drawWorldEffects();
        int32_t n = 0;
        for (int32_t i = 0; i < gGfxRecord.count; ++i) n += strncmp(gGfxRecord.lines[i], "drawPrimitiveUP", 15) == 0;
        return n;
    }
};

// Floor object 40 shows as a magic circle while it is idle, and the same object in the hidden
// state draws nothing.
TEST_F(WorldEffectsPass, AHiddenMagicCircleIsNotDrawn) {
    EXPECT_EQ(draws(), 0) << "nothing live, nothing drawn";
    FloorObject& f = gFloorObjects[40];
    f.kind = FLOOR_OBJECT_MAGIC_CIRCLE;
    f.size = Vector3{1.0f, 1.0f, 1.0f};
    f.state = FLOOR_OBJECT_IDLE;
    EXPECT_EQ(draws(), 1);
    f.state = FLOOR_OBJECT_HIDDEN;
    EXPECT_EQ(draws(), 0);
}

// Whatever far plane was set before, the pass leaves a 45 degree projection, with the buffer's
// aspect and near and far at 1 and 500, and no texture cached.
TEST_F(WorldEffectsPass, LeavesTheProjectionAtFar500) {
    draws();
    Matrix4 p;
    gGfxDevice->getTransform(GFX_TS_PROJECTION, p.m);
    // 0.017453292 is pi / 180, which turns the camera's 45 degrees into radians.
    Matrix4 want = matrixPerspectiveFovRH(45.0f * 0.017453292f, 4.0f / 3.0f, 1.0f, 500.0f);
    for (int32_t i = 0; i < 16; ++i) EXPECT_NEAR(p.m[i], want.m[i], 1e-5f) << "element " << i;
    EXPECT_EQ(gTextureCache, nullptr);
}

// Draws per object of a kind at an age (0: nothing shows).
struct DrawCase {
    bool attack;
    int32_t kind, age, draws;
};
// Kind 2 at age 5 draws its 51 samples, 0..50, one quad each, and at age 0 it draws the first
// sample alone. Kind 500 and kind 121 at age 60 draw nothing.
const DrawCase DRAW_CASES[] = {
    {true, 2, 5, 51},     // the arc's window of samples 0..50
    {true, 2, 0, 1},      {true, 30, 10, 2},   // kind 30: the ball and its thin beam
    {true, 30, 200, 1},   {true, 131, 100, 1}, {true, 121, 60, 0},
    {true, 123, 5, 1},    {true, 500, 5, 0},    // a kind no row draws
    {false, 1, 3, 1},     {false, 148, 1, 0},  {false, 148, 8, 1},
    {false, 98, 20, 6},   // two ground-ring layers and four shock rings
    {false, 110, 10, 12}, {false, 30, 3, 8},   {false, 46, 20, 8},
    {false, 79, 10, 1},   {false, 42, 2, 1},   {false, 117, 5, 1},   {false, 69, 20, 1},
    {false, 14, 20, 1},   {false, 14, 40, 0},  {false, 103, 100, 1},
};

// Every case empties the pools first. An attack is given to party member 0 with no enemy owner,
// and an effect is given 100 in both params.
TEST_F(WorldEffectsPass, EachKindDrawsItsQuadsAtItsAge) {
    for (const DrawCase& c : DRAW_CASES) {
        resetEffects(1);
        if (c.attack) {
            AttackObject& a = gAttackObjects[0];
            a.kind = c.kind;
            a.age = c.age;
            a.scale = 1.0f;
            a.ownerParty = 0;
            a.ownerEnemy = -1;
            a.velocity = Vector3{0.1f, 0.0f, 0.0f};
        } else {
            EffectObject& o = gEffectObjects[0];
            o.kind = c.kind;
            o.frame = c.age;
            o.scale = 1.0f;
            o.paramA = 100;
            o.paramB = 100;
            o.velocity[0] = 0.1f;
        }
        EXPECT_EQ(draws(), c.draws) << (c.attack ? "attack" : "effect") << " kind " << c.kind << " age " << c.age;
    }
}

// Batched, a swing's 51 quads are one list of 102 triangles under the
// identity world, and a change of picture within a batch draws the quads
// queued for the picture before it.
TEST_F(WorldEffectsPass, ABatchDrawsItsQuadsInOneListAndFlushesBeforeANewPicture) {
    // Batching is switched on here alone. The swing's 51 quads, two triangles each, make the
    // single draw of 102 triangles, and the world transform left afterwards is the identity.
    setEffectBatching(true);
    resetEffects(1);
    AttackObject& a = gAttackObjects[0];
    a.kind = 2;
    a.age = 5;
    a.scale = 1.0f;
    a.ownerParty = 0;
    a.ownerEnemy = -1;
    EXPECT_EQ(draws(), 1);
    EXPECT_GE(gfxRecordFind("drawPrimitiveUP 0 102 24", 0), 0);
    Matrix4 world;
    gGfxDevice->getTransform(GFX_TS_WORLD, world.m);
    Matrix4 identity = matrixIdentity();
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(world.m[i], identity.m[i]) << "element " << i;

    // Snow, then an effect sprite: two pictures in the same batch.
    resetEffects(1);
    // Snow and effect kind 1 each use their own picture, so the batch has to change textures
    // between them.
    gEffectObjects[0].kind = 79;
    gEffectObjects[0].frame = 10;
    gEffectObjects[0].scale = 1.0f;
    gEffectObjects[0].paramB = 100;
    gEffectObjects[1].kind = 1;
    gEffectObjects[1].frame = 3;
    gEffectObjects[1].scale = 1.0f;
    gEffectObjects[1].velocity[0] = 0.1f;
    EXPECT_EQ(draws(), 2);
    int32_t snow = gfxRecordFind("drawPrimitiveUP 0 2 24", 0);
    ASSERT_GE(snow, 0);
    int32_t picture = gfxRecordFind("setTexture 0", snow);
    // Both quads are drawn with the same line, so the second is looked for after the snow's draw,
    // and after the new picture is bound.
    int32_t streak = gfxRecordFind("drawPrimitiveUP 0 2 24", snow + 1);
    EXPECT_GT(picture, snow);
    EXPECT_GT(streak, picture);
    int32_t before = -1;
    // This walks every setTexture 0 before the snow's draw and keeps the last one found; -1 means
    // the snow was drawn with no picture bound.
    for (int32_t i = gfxRecordFind("setTexture 0", 0); i >= 0 && i < snow; i = gfxRecordFind("setTexture 0", i + 1)) before = i;
    EXPECT_GE(before, 0) << "the snow's picture is bound before its quads are drawn";
}

}  // namespace
