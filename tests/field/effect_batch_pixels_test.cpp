// The batched effect quads against the same quads drawn one by one, through
// the real OpenGL backend: the Hall of Trials' first floor reached the way a
// run reaches it, both effect pools filled with every sprite kind the world
// effects pass draws (quads, strips, rings, trails and their pictures), and
// the frame drawn both ways at the same moment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/stage_index.h"
#include "field/effect_batch.h"
#include "field/field.h"
#include "field/field_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr int32_t W = 640;
constexpr int32_t H = 480;
constexpr int32_t HALL_STAGE_KEY = 5;

bool reachTheFirstFloor() {
    HarnessOptions options = harnessDrawingOptions();
    options.seed = 11;
    if (!harnessBootSavedGame(options)) return false;
    gChosenAdventurer = 0;
    beginExpedition();
    gRun.dungeonIndex = 0;
    for (int32_t s = 0; s < gStageCount; ++s)
        if (gStages[s].stageCode == HALL_STAGE_KEY) requestStageChange(s, 0, 0, 0);
    harnessRunTicks(18);
    harnessRunTicksWhile(isSceneLoading);
    for (int32_t t = 0; t < 600 && (gRun.floorIntroTimer > 0 || gRun.playerControl != PLAYER_FREE); ++t)
        holdButtons((isDialogActive() || gEventReady != 0) && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    return gRun.playerControl == PLAYER_FREE;
}

// Attack records of the drawn kinds at ages they show, around the heroine
// and in front of the camera; effect records spawned as the game spawns them.
void fillThePools() {
    const Vector3 at = gParty.positions[0];
    static const int32_t ATTACKS[] = {2,  3,   4,   16,  22,  34,  84,  103, 109, 30,  31,  33,  37,
                                      38, 79,  81,  82,  88,  90,  98,  99,  104, 107, 108, 116, 118,
                                      121, 123, 131, 136, 137, 152, 154, 157, 161};
    constexpr int32_t ATTACK_KINDS = (int32_t)(sizeof ATTACKS / sizeof ATTACKS[0]);
    for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i) {
        AttackObject& o = gAttackObjects[i];
        o = AttackObject{};
        o.kind = ATTACKS[i % ATTACK_KINDS];
        float t = (float)i * 0.11f, r = 1.0f + (float)(i % 12);
        o.position = o.origin = Vector3{at.x + r * sinf(t), at.y + 1.0f, at.z + r * cosf(t)};
        o.velocity = Vector3{0.2f * sinf(t), 0.05f * cosf(3.0f * t), 0.2f * cosf(t)};
        o.yaw = t;
        o.pitch = 0.3f * sinf(t);
        o.roll = 2.0f * t;
        o.age = 5 + i % 100;
        o.scale = 1.0f;
        o.ownerParty = 0;
        o.ownerEnemy = -1;
    }
    // Every recipe that makes a drawn object: quads, strips, rings, fences, trails.
    static const int32_t EFFECTS[] = {1,  2,  4,  5,  14, 25, 28, 31, 33,  41,  42,  43,  44,
                                      45, 46, 50, 51, 53, 59, 63, 65, 67,  68,  69,  78,  79,
                                      86, 88, 92, 98, 99, 109, 111, 112, 115, 117, 147, 148, 152};
    constexpr int32_t EFFECT_KINDS = (int32_t)(sizeof EFFECTS / sizeof EFFECTS[0]);
    for (int32_t i = 0; gEffectObjects[EFFECT_OBJECT_POOL_SIZE - 1].kind == -1 && i < 4 * EFFECT_OBJECT_POOL_SIZE; ++i) {
        float t = (float)i * 0.23f, r = 1.0f + (float)(i % 10);
        spawnEffectObject(&gParty, at.x + r * sinf(t), at.y + 1.0f, at.z + r * cosf(t), EFFECTS[i % EFFECT_KINDS], 0.3f, 4);
    }
    for (int32_t i = 0; i < 8; ++i) updateEffectObjects();
}

// This moment's frame with the batching on or off; the trails wait for the
// next frame as they did.
bool drawn(bool batched, std::vector<uint32_t>* out) {
    int32_t trailDue = gRun.trailDue;
    setEffectBatching(batched);
    renderFrame();
    setEffectBatching(true);
    gRun.trailDue = trailDue;
    return harnessReadFrame(out->data(), W, H);
}

// Pixels that differ between two frames, and of them those whose whole 3 x 3
// neighbourhood differs too: a batch drawn with wrong states, out of order
// or short of quads shows as areas, while the batch's own rounding (its
// vertices are moved to world space on the CPU, not on the device, so they
// may land 1/256 of a pixel apart) flips lone pixels along edges.
struct Difference {
    int32_t pixels;
    int32_t solid;
};
Difference compared(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Difference d = {};
    auto differs = [&](int32_t x, int32_t y) { return a[(size_t)(y * W + x)] != b[(size_t)(y * W + x)]; };
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            if (!differs(x, y)) continue;
            ++d.pixels;
            bool solid = x > 0 && y > 0 && x < W - 1 && y < H - 1;
            for (int32_t dy = -1; solid && dy <= 1; ++dy)
                for (int32_t dx = -1; solid && dx <= 1; ++dx) solid = differs(x + dx, y + dy);
            d.solid += solid;
        }
    return d;
}

TEST(EffectBatchPixels, AFullFightDrawsTheSamePixelsBatchedAsQuadByQuad) {
    ASSERT_TRUE(reachTheFirstFloor());
    fillThePools();
    int32_t live = 0;
    for (const EffectObject& o : gEffectObjects) live += o.kind != -1;
    EXPECT_GT(live, EFFECT_OBJECT_POOL_SIZE / 2) << "the effect pool is mostly full";
    std::vector<uint32_t> one((size_t)W * H), batched((size_t)W * H), empty((size_t)W * H);
    for (int32_t moment = 0; moment < 3; ++moment) {
        ASSERT_TRUE(drawn(false, &one));
        ASSERT_TRUE(drawn(true, &batched));
        Difference d = compared(one, batched);
        EXPECT_EQ(d.solid, 0) << "moment " << moment;
        EXPECT_LT(d.pixels, W * H / 500) << "moment " << moment;
        printf("moment %d: %d pixels differ\n", moment, d.pixels);
        // The next moment of the same fight, without a frame between.
        for (int32_t t = 0; t < 3; ++t) updateEffectObjects();
        for (AttackObject& a : gAttackObjects) a.age += 3;
    }
    // The effects cover much of the screen: the comparison saw them.
    for (AttackObject& a : gAttackObjects) a.kind = 0;
    for (EffectObject& o : gEffectObjects) o.kind = -1;
    ASSERT_TRUE(drawn(true, &empty));
    EXPECT_GT(compared(empty, batched).pixels, W * H / 10);
    harnessShutdown();
}

}  // namespace
