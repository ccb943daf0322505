// The particles: an emission's staggered starts and a full pool, the ends by
// age, size and arrival at the merchant gauge, following an owner, and what
// the drawing sends; the effect sets' timed slots and their pool.
#include "field/particles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "adventurers/adventurers_state.h"
#include "engine/device.h"
#include "field/effect_meshes.h"
#include "field/hud.h"
#include "tests/field/effects_fixture.h"

namespace {

class ParticleTicks : public EffectsFixture {};

TEST_F(ParticleTicks, EmissionStartsOneAfterAnotherByTheAppearTime) {
    EffectDefinition& d = definition(3);
    d.count = 16;
    d.appearTime = 2.5f;
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 3, 1.0f, EFFECT_LIFETIME_DEFAULT, 0.0f, EFFECT_ATTACH_FREE);
    ASSERT_EQ(liveParticles(), 16);
    const int32_t first[4] = {0, -2, -5, -7};   // truncated toward zero
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(gParticles[k].age, first[k]) << "particle " << k;
    EXPECT_EQ(gParticles[15].age, -37);
    // A waiting particle neither moves nor ages out, but its animation runs.
    gEffectImages[0].frames = 4;
    gEffectImages[0].interval = 1;
    gEffectImages[0].loop = 1;
    float x = gParticles[15].position[0];
    updateParticles();
    EXPECT_EQ(gParticles[15].position[0], x);
    EXPECT_EQ(gParticles[15].animFrame, 1);
    // The wait counts up by one per update toward 0, when the particle appears.
    EXPECT_EQ(gParticles[15].age, -36);
}

// The first two emissions leave exactly six records free: (size − 10) + 4 = size − 6, and the
// assert on 4090 pins the pool at 4096. Definition 2 asks for more than six and gets only six.
TEST_F(ParticleTicks, AFullPoolStartsOnlyWhatIsFree) {
    definition(0).count = PARTICLE_POOL_SIZE - 6 - 4;
    // A vanish time of -1 gives no age limit, so these fillers stay for the whole test; the
    // spawner's -1 lifetime defers to the definition.
    definition(0).vanishTime = -1;
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 0, 1.0f, -1, 0.0f, 0);
    definition(1).count = 4;
    definition(1).vanishTime = -1;
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 1, 1.0f, -1, 0.0f, 0);
    ASSERT_EQ(liveParticles(), 4090);
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 2, 1.0f, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
    EXPECT_EQ(liveParticles(), PARTICLE_POOL_SIZE);
    int32_t fromTwo = 0;
    for (const Particle& p : gParticles) fromTwo += p.definition == 2;
    EXPECT_EQ(fromTwo, 6);
    // The ages still count from the first that started.
    EXPECT_EQ(gParticles[PARTICLE_POOL_SIZE - 6].age, 0);
}

// A full pool turns an emission away before any draw; the records that end
// are taken again, first free first, and the count follows the records.
TEST_F(ParticleTicks, AFullPoolDrawsNothingAndGivesBackWhatEnds) {
    // This fills the pool exactly; definition 1's three particles have a vanish time of 2, so they
    // are the only ones that ever free their records.
    definition(0).count = PARTICLE_POOL_SIZE - 3;
    definition(0).vanishTime = -1;
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 0, 1.0f, -1, 0.0f, 0);
    definition(1).count = 3;
    definition(1).vanishTime = 2;
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 1, 1.0f, -1, 0.0f, 0);
    ASSERT_EQ(gParticlesInUse, PARTICLE_POOL_SIZE);
    definition(2).count = 5;
    // With a spread set, starting a particle would draw from gRandomState. The unchanged state
    // proves the full pool refused the emission before any particle was started.
    definition(2).vanishSpread = 10;   // a draw for each particle started
    definition(2).vanishTime = -1;
    uint32_t before = gRandomState;
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 2, 1.0f, -1, 0.0f, 0);
    EXPECT_EQ(gRandomState, before);
    EXPECT_EQ(liveParticles(), PARTICLE_POOL_SIZE);
    // Definition 1's particles are freed on their second tick; three updates leave a margin.
    for (int32_t t = 0; t < 3; ++t) updateParticles();
    EXPECT_EQ(liveParticles(), PARTICLE_POOL_SIZE - 3);
    EXPECT_EQ(gParticlesInUse, PARTICLE_POOL_SIZE - 3);
    // Only the three freed records are free, so three of definition 2's five particles start
    // there, taking records size−3 to size−1. They draw from the random state this time.
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 2, 1.0f, -1, 0.0f, 0);
    EXPECT_NE(gRandomState, before);
    for (int32_t i = PARTICLE_POOL_SIZE - 3; i < PARTICLE_POOL_SIZE; ++i) EXPECT_EQ(gParticles[i].definition, 2);
    EXPECT_EQ(gParticlesInUse, PARTICLE_POOL_SIZE);
    // clearEffectPools also resets the in-use counter, not just the records.
    clearEffectPools();
    EXPECT_EQ(gParticlesInUse, 0);
}

// A count of zero or below is treated as one particle, never as none.
TEST_F(ParticleTicks, ACountOfZeroOrLessStillStartsOne) {
    for (int32_t count : {0, -3}) {
        clearEffectPools();
        definition(5).count = count;
        spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 5, 1.0f, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
        EXPECT_EQ(liveParticles(), 1) << "count " << count;
    }
}

// A spawner lifetime above zero overrides the definition's vanish time; 0 and -1 both fall back to
// it. The particle is freed on the tick equal to that lifetime.
TEST_F(ParticleTicks, LifetimeComesFromTheSpawnerOrTheDefinition) {
    struct Case {
        int32_t vanishTime, spread, given;
        int32_t lastTick;   // the particle is freed on this tick; 0 never within 1,000
    };
    const Case cases[] = {
        {24, 0, -1, 24},   // the definition's own
        {24, 0, 10, 10},   // the spawner's wins
        {24, 0, 0, 24},    // 0 means the definition's too
        {-1, 0, -1, 0},    // no age limit, whatever the size does
    };
    for (const Case& c : cases) {
        clearEffectPools();
        EffectDefinition& d = definition(7);
        d.count = 1;
        d.vanishTime = c.vanishTime;
        d.vanishSpread = c.spread;
        // Only the no-limit case gets a shrinking size. A vanish time of -1 must then outlast a
        // size that reaches 0, while the other cases must not end by size.
        d.sizeGrowth = c.vanishTime == -1 ? -0.5f : 0.0f;   // the size reaches 0 on the second tick
        spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 7, 1.0f, c.given, 0.0f, 0);
        int32_t freedAt = 0;
        // With one particle in a cleared pool it sits in record 0; the loop stops at the first
        // tick that frees it.
        for (int32_t tick = 1; tick <= 1000 && !freedAt; ++tick) {
            updateParticles();
            if (gParticles[0].definition == -1) freedAt = tick;
        }
        EXPECT_EQ(freedAt, c.lastTick) << "vanish " << c.vanishTime << " given " << c.given;
    }
    // Otherwise a size at 0 or below ends it.
    clearEffectPools();
    // With a real age limit, the size check applies: 1.0 shrinks by 0.5 a tick, survives the first
    // update, and is freed on the second at size 0.
    definition(7).vanishTime = 100;
    definition(7).sizeGrowth = -0.5f;
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 7, 1.0f, -1, 0.0f, 0);
    updateParticles();
    EXPECT_NE(gParticles[0].definition, -1);
    updateParticles();
    EXPECT_EQ(gParticles[0].definition, -1);
}

TEST_F(ParticleTicks, HomingParticlesEndOnlyAtTheGaugeWithAShakeEach) {
    EffectDefinition& d = definition(100);
    d.count = 3;
    d.type = PARTICLE_SHAPE_TURNED;
    d.gravity = -0.004f;
    d.vanishTime = 5;
    spawnScreenEffect(304.0f, 128.0f, 100, 1.0f, EFFECT_LIFETIME_DEFAULT, EFFECT_ATTACH_GAUGE);
    ASSERT_EQ(liveParticles(), 3);
    // A gauge emission converts its 640x480 point to overlay space as x = 16.5 − sx/19.5 and y =
    // 12.4 − sy/19.5, at z = −520. For (304, 128) that is about (0.91, 5.84).
    EXPECT_FLOAT_EQ(gParticles[0].position[0], 16.5f - 304.0f / 19.5f);
    EXPECT_FLOAT_EQ(gParticles[0].position[1], 12.4f - 128.0f / 19.5f);
    EXPECT_EQ(gParticles[0].position[2], -520.0f);
    int32_t shakes = 0;
    int32_t ticks = 0;
    for (; ticks < 400 && liveParticles() > 0; ++ticks) {
        // The shake counter is cleared before each update so that any shake seen afterwards was
        // set by this tick's arrivals.
        gHudTimers.shakeFrames = 0;
        int32_t before = liveParticles();
        updateParticles();
        int32_t arrived = before - liveParticles();
        if (arrived > 0) {
            EXPECT_GT(gHudTimers.shakeFrames, 0);
            shakes += arrived;
        }
        for (const Particle& p : gParticles)
            if (p.definition != -1) {
                // The downward gravity never carries a homing particle more than a unit below the
                // gauge's height.
                EXPECT_GE(p.position[1], GAUGE_TARGET[1] - 1.0f) << "tick " << ticks;
            }
        if (ticks < 30) {
            // The definition's vanish time of 5 is ignored for gauge particles; they end only by
            // reaching the gauge, and each arrival sets a shake.
            EXPECT_EQ(liveParticles(), 3) << "a lifetime of 5 does not end a homing particle";
        }
    }
    EXPECT_EQ(liveParticles(), 0);
    EXPECT_EQ(shakes, 3);
}

TEST_F(ParticleTicks, FollowersMoveWithTheirOwner) {
    EffectDefinition& d = definition(9);
    d.count = 1;
    d.type = PARTICLE_SHAPE_BILLBOARD;
    d.vanishTime = 50;
    gParty.positions[0] = Vector3{10.0f, 0.0f, -4.0f};
    spawnEffect(&gParty, 1.0f, 2.0f, 3.0f, 9, 1.0f, -1, 0.0f, EFFECT_ATTACH_PARTY);
    // The owner moves after the spawn, so the update must place the follower at the owner's
    // current first position plus its spawn offset: (20+1, 1+2, 5+3).
    gParty.positions[0] = Vector3{20.0f, 1.0f, 5.0f};
    updateParticles();
    EXPECT_FLOAT_EQ(gParticles[0].position[0], 21.0f);
    EXPECT_FLOAT_EQ(gParticles[0].position[1], 3.0f);
    EXPECT_FLOAT_EQ(gParticles[0].position[2], 8.0f);
    // Given no owner, a follower stays at its spawn point.
    clearEffectPools();
    // Enemy attachment with a null owner keeps the spawn point rather than following anything.
    spawnEffect(nullptr, 1.0f, 2.0f, 3.0f, 9, 1.0f, -1, 0.0f, EFFECT_ATTACH_ENEMY);
    updateParticles();
    EXPECT_FLOAT_EQ(gParticles[0].position[0], 1.0f);
    EXPECT_FLOAT_EQ(gParticles[0].position[2], 3.0f);
    // A particle that starts with the character's velocity takes it scaled.
    clearEffectPools();
    d.type = PARTICLE_SHAPE_SPRAY;
    d.overallScale = 2.0f;
    gParty.velocity = Vector3{0.5f, 0.0f, -0.25f};
    // The starting velocity is the party's velocity times the spawn scale times the definition's
    // overall scale, 1.5 × 2 = 3: 0.5 → 1.5 and −0.25 → −0.75. This holds before any update.
    spawnEffect(&gParty, 0.0f, 0.0f, 0.0f, 9, 1.5f, -1, 0.0f, EFFECT_ATTACH_PARTY_VELOCITY);
    EXPECT_FLOAT_EQ(gParticles[0].velocity[0], 1.5f);
    EXPECT_FLOAT_EQ(gParticles[0].velocity[2], -0.75f);
    EXPECT_FLOAT_EQ(gParticles[0].position[0], 4.5f);   // three steps ahead
}

TEST_F(ParticleTicks, ClearingThePoolsFreesEverything) {
    definition(0).vanishTime = -1;
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 0, 1.0f, -1, 0.0f, 0);
    set(0).effect[0] = 0;
    spawnEffectSet(nullptr, 0.0f, 0.0f, 0.0f, 0, 1.0f, -1, 0.0f, 0);
    // After 500 ticks the no-limit particles are still alive, so only resetEffects can account for
    // them ending.
    for (int32_t i = 0; i < 500; ++i) updateParticles();
    EXPECT_GT(liveParticles(), 0) << "no age limit";
    // resetEffects(0) empties both the particle pool and the running effect sets.
    resetEffects(0);
    EXPECT_EQ(liveParticles(), 0);
    EXPECT_EQ(runningSets(), 0);
}

TEST_F(ParticleTicks, OutlandishBankValuesStayWithinRange) {
    // For each of these appear times, the second particle's start, the truncated product of its
    // index and the time, must be kept above INT32_MIN rather than wrapping; the first always
    // starts at age 0.
    const float appearTimes[] = {1e30f, -1e30f, std::nanf("")};
    for (float appear : appearTimes) {
        clearEffectPools();
        definition(6).count = 2;
        definition(6).appearTime = appear;
        spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 6, 1.0f, -1, 0.0f, 0);
        EXPECT_EQ(gParticles[0].age, 0) << appear;
        EXPECT_GT(gParticles[1].age, INT32_MIN) << appear;
    }
}

// A bank file's appear time of 3e9 or infinity is no time a particle can
// wait: loaded, the definition's particles appear at once and end by age, a
// spread's extra ticks and all. Stepping them is what overflowed the age.
TEST_F(ParticleTicks, ParticlesOfABankWithHugeTimesAppearAndEnd) {
    const float appearTimes[] = {3e9f, std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), -3e9f};
    for (float appear : appearTimes) {
        clearEffectPools();
        EffectDefinition image[EFFECT_BANK_SIZE];
        for (EffectDefinition& d : image) d = defaultEffectDefinition();
        image[6].count = 8;
        image[6].appearTime = appear;
        image[6].vanishTime = 10;
        image[6].vanishSpread = 5;
        // The bank is handed over as the raw bytes of an EffectDefinition array, so its layout is
        // exactly the in-memory struct's.
        applyEffectBankImage(0, reinterpret_cast<const uint8_t*>(image), (int32_t)sizeof image);
        spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 6, 1.0f, -1, 0.0f, 0);
        ASSERT_EQ(liveParticles(), 8) << appear;
        // Loaded through the bank, times this large or infinite give no wait at all: all eight
        // particles appear at once.
        for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(gParticles[k].age, 0) << appear << " particle " << k;
        // Fourteen updates must cover the vanish time of 10 plus whatever extra ticks the spread
        // of 5 adds.
        for (int32_t t = 0; t < 14; ++t) updateParticles();
        EXPECT_EQ(liveParticles(), 0) << appear;
    }
}

class EffectSetTicks : public EffectsFixture {};

TEST_F(EffectSetTicks, SlotsFireOnTheirFrameInSlotOrder) {
    EffectSet& s = set(12);
    const int32_t effects[4] = {20, 21, 22, 23};
    // A slot fires on the update after its frame: frame 0 on tick 1, frame 3 on tick 4. Frame 300
    // would need tick 301, one past the instance's end.
    const int32_t frames[4] = {0, 3, 3, 300};
    for (int32_t slot = 0; slot < 4; ++slot) {
        s.effect[slot] = effects[slot];
        s.startFrame[slot] = frames[slot];
        definition(effects[slot]).count = 1;
        definition(effects[slot]).vanishTime = -1;
    }
    s.position[0][0] = 2.0f;
    s.scale[0] = 0.5f;
    // A slot's particle origin is the spawn point plus the slot's offset (10 + 2 = 12), and its
    // scale is the set's scale times the slot's (2 × 0.5 = 1).
    spawnEffectSet(nullptr, 10.0f, 0.0f, 0.0f, 12, 2.0f, -1, 0.0f, 0);
    EXPECT_EQ(liveParticles(), 0) << "nothing fires before the first tick";
    updateParticles();
    ASSERT_EQ(liveParticles(), 1);
    EXPECT_EQ(gParticles[0].definition, 20);
    EXPECT_FLOAT_EQ(gParticles[0].origin[0], 12.0f);
    EXPECT_FLOAT_EQ(gParticles[0].scale, 1.0f);
    for (int32_t tick = 2; tick <= 4; ++tick) updateParticles();
    ASSERT_EQ(liveParticles(), 3);
    EXPECT_EQ(gParticles[1].definition, 21);
    // Slots sharing a frame fire in slot order, so they take consecutive pool records.
    EXPECT_EQ(gParticles[2].definition, 22);
    // The instance runs 300 ticks; its slot at frame 300 never fires.
    for (int32_t tick = 5; tick < 300; ++tick) updateParticles();
    EXPECT_EQ(runningSets(), 1);
    updateParticles();
    EXPECT_EQ(runningSets(), 0);
    for (const Particle& p : gParticles) EXPECT_NE(p.definition, 23);
}

TEST_F(EffectSetTicks, OverlayInstancesEmitInOverlaySpace) {
    set(3).effect[0] = 4;
    set(3).position[0][0] = 16.0f;
    set(3).position[0][1] = -8.0f;
    definition(4).count = 1;
    definition(4).type = PARTICLE_SHAPE_TURNED;
    // An overlay set adds the slot offset to the screen point, giving (336, 232), and then applies
    // the same overlay conversion as a single overlay emission.
    spawnScreenEffectSet(320.0f, 240.0f, 3, 1.0f, -1, 0);
    updateParticles();
    ASSERT_EQ(liveParticles(), 1);
    const Particle& p = gParticles[0];
    EXPECT_EQ(p.screen, 1);
    EXPECT_FLOAT_EQ(p.origin[0], 16.5f - 336.0f / 19.5f);
    EXPECT_FLOAT_EQ(p.origin[1], 12.4f - 232.0f / 19.5f);
    EXPECT_EQ(p.origin[2], -520.0f);
}

// All EFFECT_SET_INSTANCE_COUNT records hold set 1. The next request is dropped without displacing
// any of them.
TEST_F(EffectSetTicks, The257thInstanceIsDropped) {
    for (int32_t i = 0; i < EFFECT_SET_INSTANCE_COUNT; ++i)
        spawnEffectSet(nullptr, (float)i, 0.0f, 0.0f, 1, 1.0f, -1, 0.0f, 0);
    spawnEffectSet(nullptr, 999.0f, 0.0f, 0.0f, 2, 1.0f, -1, 0.0f, 0);
    EXPECT_EQ(runningSets(), EFFECT_SET_INSTANCE_COUNT);
    for (const EffectSetInstance& s : gEffectSetInstances) EXPECT_EQ(s.set, 1);
    // An instance that ends frees its record for the next request.
    for (int32_t tick = 0; tick < EFFECT_SET_FRAMES; ++tick) updateParticles();
    spawnEffectSet(nullptr, 999.0f, 0.0f, 0.0f, 2, 1.0f, -1, 0.0f, 0);
    EXPECT_EQ(runningSets(), 1);
    EXPECT_EQ(gEffectSetInstances[0].set, 2);
    // A set outside the banks starts nothing.
    spawnScreenEffectSet(0.0f, 0.0f, EFFECT_COUNT, 1.0f, -1, 0);
    spawnEffectSet(nullptr, 0.0f, 0.0f, 0.0f, -1, 1.0f, -1, 0.0f, 0);
    EXPECT_EQ(runningSets(), 1);
}

// The drawing on the recording device: one bind per image group, only the
// particles of the method and space asked for, and the fade.
class ParticleDrawing : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        ASSERT_TRUE(GFX_RECORDING.open());
        // The effect meshes are built only after the device exists. The recording device logs each
        // call as a text line in gGfxRecord for count() to match.
        gGfxDevice = GFX_RECORDING.createDevice(GfxPresentParams{64, 48, GFX_FORMAT_A8R8G8B8, true, true, GFX_FORMAT_D16, false});
        ASSERT_NE(gGfxDevice, nullptr);
        buildEffectMeshes();
        gEffectGroupCount = 2;
        gEffectImages[1] = EffectImage{1, 0.0f, 0.0f, 32.0f, 32.0f, 1, 1, 0};
        for (int32_t g = 0; g < 2; ++g)
            gEffectImageTextures[g].texture =
                gGfxDevice->createTexture(4, 4, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8, GFX_POOL_MANAGED);
        // Clearing the log here keeps the setup's own texture creation out of every test's counts.
        gfxRecordClear();
    }
    // Textures are released while the device still exists, then the device is destroyed, then the
    // recorder is closed.
    void TearDown() override {
        for (int32_t g = 0; g < 2; ++g) {
            gGfxDevice->releaseTexture(gEffectImageTextures[g].texture);
            gEffectImageTextures[g].texture = nullptr;
        }
        GFX_RECORDING.destroyDevice(gGfxDevice);
        gGfxDevice = nullptr;
        GFX_RECORDING.close();
        clearEffectMeshes();
        EffectsFixture::TearDown();
    }
    // Counts recorded lines that begin with the prefix.
    static int32_t count(const char* prefix) {
        int32_t n = 0;
        for (int32_t i = 0; i < gGfxRecord.count; ++i) n += strncmp(gGfxRecord.lines[i], prefix, strlen(prefix)) == 0;
        return n;
    }
};

TEST_F(ParticleDrawing, EachGroupBindsOnceAndOnlyTheAskedParticlesDraw) {
    for (int32_t n = 0; n < 3; ++n) {
        EffectDefinition& d = definition(n);
        d.count = 2;
        d.type = PARTICLE_SHAPE_BILLBOARD;
        d.image = n == 1 ? 1 : 0;
        d.drawMethod = n == 2 ? 2 : 0;
        spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, n, 1.0f, -1, 0.0f, 0);
    }
    definition(3).count = 1;
    definition(3).type = PARTICLE_SHAPE_BILLBOARD;
    spawnScreenEffect(10.0f, 10.0f, 3, 1.0f, -1, 0);
    definition(4).count = 2;
    definition(4).type = PARTICLE_SHAPE_BILLBOARD;
    definition(4).appearTime = 5.0f;   // the second still waits
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 4, 1.0f, -1, 0.0f, 0);
    gTextureCache = nullptr;
    gfxRecordClear();
    // World pass with method 0: definitions 0 and 1 give two particles each, plus definition 4's
    // first. Definition 2 is on method 2, definition 3 is on the overlay, and definition 4's
    // second particle still waits. That makes 5 draws and one bind per group.
    drawParticles(0, 0);
    // Method 0 in the world: definitions 0 (group 0), 1 (group 1) and the
    // first of 4; group 0's picture first.
    EXPECT_EQ(count("drawPrimitiveUP"), 5);
    EXPECT_EQ(count("setTexture 0"), 2);
    gfxRecordClear();
    drawParticles(0, 1);
    EXPECT_EQ(count("drawPrimitiveUP"), 1) << "the overlay's own";
    gfxRecordClear();
    drawParticles(4, 1);
    EXPECT_EQ(count("drawPrimitiveUP"), 0);
}

// A bank may hold flat types above 10 and draw methods that no pass asks
// for: the first are drawn by their method's pass, the second by none.
TEST_F(ParticleDrawing, FlatTypesDrawAndUnaskedMethodsNeverDo) {
    struct Case {
        int32_t type;
        int8_t drawMethod;
        int32_t strips;   // drawn over every pass's method in both spaces
    };
    // Every case is drawn across methods 0 to 4 in both spaces, so a strip count of 1 means
    // exactly one pass took the particle. Methods 5 and -1 are never taken by any pass.
    const Case cases[] = {{11, 0, 1}, {12, 2, 1}, {40, 4, 1}, {12, 5, 0}, {2, -1, 0}};
    for (const Case& c : cases) {
        clearEffectPools();
        EffectDefinition& d = definition(0);
        d.count = 1;
        d.type = c.type;
        d.drawMethod = c.drawMethod;
        spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 0, 1.0f, -1, 0.0f, 0);
        gfxRecordClear();
        for (int32_t method = 0; method <= 4; ++method)
            for (int32_t screen = 0; screen <= 1; ++screen) drawParticles(method, screen);
        EXPECT_EQ(count("drawPrimitiveUP"), c.strips) << "type " << c.type << " method " << (int)c.drawMethod;
    }
}

TEST_F(ParticleDrawing, FadeDarkensOrShrinksByTheAppearMode) {
    struct Case {
        int8_t appearMode;
        int32_t age;
        uint32_t colour;
        bool drawn;
    };
    // Lifetime 20, fall time 10 (255 div 10 = 25 a tick): from age 11 on.
    const Case cases[] = {
        {0, 5, 0xFFFFFFFFu, true},
        {0, 14, 0xFF000000u + (255 - 4 * 25) * 0x010101u, true},
        {1, 14, 0xFFFFFFFFu, true},
        {2, 14, 0xFF000000u + (255 - 4 * 25) * 0x010101u, true},
        {0, 21, 0, false},   // 255 - 11 x 25 < 0
    };
    for (const Case& c : cases) {
        clearEffectPools();
        EffectDefinition& d = definition(0);
        d.count = 1;
        d.type = PARTICLE_SHAPE_BILLBOARD;
        d.vanishTime = 20;
        d.alphaFallTime = 10;
        d.appearMode = c.appearMode;
        spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 0, 1.0f, -1, 0.0f, 0);
        gParticles[0].age = c.age;
        // A marker colour goes into the quad first, so a matching colour afterwards proves the
        // draw wrote it.
        setQuadColour(gParticleQuad, 0x12345678u);
        gfxRecordClear();
        drawParticles(0, 0);
        EXPECT_EQ(count("drawPrimitiveUP") == 1, c.drawn) << "mode " << (int)c.appearMode << " age " << c.age;
        if (c.drawn) {
            EXPECT_EQ(gParticleQuad[0].colour, c.colour) << "mode " << (int)c.appearMode << " age " << c.age;
        }
    }
}

TEST_F(ParticleDrawing, ACellWiderThanTheSheetKeepsOneColumn) {
    // A 512-wide cell on the 256-wide sheet fits no second column, so frames stack down one
    // column. After three updates frame 3 sits three 32-pixel rows down, and its bottom v is
    // 127.5/256.
    gEffectImages[0] = EffectImage{0, 0.0f, 0.0f, 512.0f, 32.0f, 4, 1, 1};   // four frames twice the sheet wide
    definition(0).count = 1;
    definition(0).type = PARTICLE_SHAPE_BILLBOARD;
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 0, 1.0f, -1, 0.0f, 0);
    for (int32_t i = 0; i < 3; ++i) updateParticles();
    drawParticles(0, 0);
    EXPECT_EQ(count("drawPrimitiveUP"), 1);
    EXPECT_FLOAT_EQ(gParticleQuad[1].v, (3.0f * 32.0f + 32.0f - 0.5f) / 256.0f) << "frame 3, one column: three rows down";
    // With a zero-width cell the particle is still drawn once.
    gEffectImages[0].x1 = 0.0f;   // and no width at all
    gfxRecordClear();
    drawParticles(0, 0);
    EXPECT_EQ(count("drawPrimitiveUP"), 1);
}

TEST_F(ParticleDrawing, StreaksVanish28TicksAfterAppearing) {
    EffectDefinition& d = definition(0);
    d.count = 1;
    d.type = PARTICLE_SHAPE_STREAK;
    d.vanishTime = 100;
    d.alphaFallTime = 0;
    spawnEffect(nullptr, 0.0f, 0.0f, 0.0f, 0, 1.0f, -1, 0.0f, 0);
    gCamera.eye = Vector3{0.0f, 50.0f, 50.0f};
    // A streak is drawn through age 27 and not at age 28, even with a vanish time of 100 and no
    // alpha fall.
    for (int32_t age : {0, 27, 28}) {
        gParticles[0].age = age;
        gfxRecordClear();
        drawParticles(0, 0);
        EXPECT_EQ(count("drawPrimitiveUP"), age < 28 ? 1 : 0) << "age " << age;
    }
}

}  // namespace
