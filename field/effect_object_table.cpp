// field/effect_object_table.cpp: the effect-object table, one row per kind:
// the step that moves and ends it each tick, its drawing in the shot, effect
// and smoke groups of the world effect pass, and how a request starts it
// (how many objects, and the recipe that fills each). The kinds drawn by a
// pass of their own (the leaves, the guard glow, the tether orbs, the death
// motes, the confetti, the shadows and the rock and ice meshes) have no
// sprite here.
#include <array>

#include "adventurers/adventurers.h"
#include "field/effect_objects.h"
#include "field/effect_sprites.h"
#include "field/effect_steps.h"
#include "field/field.h"

namespace {

// Pairs a kind number with its row, so ROWS lists only the kinds that have rules of their own;
// byKind spreads these pairs into an array indexed directly by kind.
struct KindRow {
    // Used as an index into the table while TABLE is built at compile time, so it must lie within
    // 0 to EFFECT_OBJECT_KIND_LIMIT - 1. An index outside that range stops the constant
    // evaluation, and the build fails. Within ROWS the kinds must also rise strictly from row to
    // row; rowsInOrder checks this.
    int32_t kind;
    // Copied whole into TABLE at this kind's slot. Its null step, picture and recipe members keep
    // the meanings given on EffectObjectRow.
    EffectObjectRow row;
};

// The three aliases only shorten the rows. spawnEffectObject reads them as follows. FIXED makes
// fixedCount objects whatever count is asked: a hit-sparks request always makes 8. COUNT makes
// exactly the request's count, so a count of 0 makes none. LEAST_ONE raises any count below 1 to
// 1: a count of 0 makes 1, and a count of 5 makes 5.
constexpr EffectSpawnCount FIXED = SPAWN_FIXED;
constexpr EffectSpawnCount COUNT = SPAWN_COUNT;
constexpr EffectSpawnCount LEAST_ONE = SPAWN_AT_LEAST_ONE;

// kind, {step, shot picture, effect picture, smoke picture, count rule, fixed count, recipe}
constexpr KindRow ROWS[] = {
    {EFFECT_HIT_SPARKS, {driftSparks, nullptr, drawProjectileStreak, nullptr, FIXED, 8, startHitSparks}},
    {EFFECT_HIT_SPARKS_THIN, {driftSparks, nullptr, drawProjectileStreak, nullptr, FIXED, 8, startHitSparks}},
    {EFFECT_HIT_SPARKS_WIDE, {driftSparks, nullptr, drawProjectileStreak, nullptr, FIXED, 8, startHitSparks}},
    {EFFECT_SHOT_FLASH, {spinningGlow, nullptr, drawGlowSprite, nullptr, FIXED, 1, startTurned}},
    {EFFECT_FLARE_SPARKS, {turningFlare, nullptr, drawFlare, nullptr, LEAST_ONE, 0, startPuff}},
    {EFFECT_PARTY_ORB_1, {partyOrb, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_PARTY_ORB_2, {partyOrb, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_PARTY_ORB_3, {partyOrb, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_PARTY_ORB_4, {partyOrb, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_DRIFTING_STAR, {turningFlare, nullptr, drawFlare, nullptr, FIXED, 0, nullptr}},
    {EFFECT_DRIFTING_GOLD, {turningFlare, nullptr, drawFlare, nullptr, FIXED, 0, nullptr}},
    {EFFECT_DRIFTING_GLOW, {turningFlare, nullptr, drawFlare, nullptr, FIXED, 0, nullptr}},
    {EFFECT_DUST_PUFF, {smokePuff, nullptr, nullptr, drawSmokePuff, LEAST_ONE, 0, startPuff}},
    {EFFECT_IMPACT_SPRAY, {impactSpray, nullptr, nullptr, nullptr, FIXED, 8, startImpactSpray}},
    {EFFECT_DROPLETS, {droplets, nullptr, nullptr, nullptr, COUNT, 0, startDroplets}},
    {EFFECT_RIPPLE, {ripple, nullptr, nullptr, nullptr, FIXED, 1, startRipple}},
    {EFFECT_OBJECT_PIECE, {floorObjectMark, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_OBJECT_GLOW, {floorObjectMark, nullptr, drawObjectGlow, nullptr, FIXED, 0, nullptr}},
    {EFFECT_OBJECT_GROUND_GLOW, {floorObjectMark, nullptr, drawObjectGlow, nullptr, FIXED, 0, nullptr}},
    {EFFECT_GRASS_BURST, {grassOrLeafBurst, nullptr, nullptr, nullptr, COUNT, 0, startGrassBurst}},
    {EFFECT_LEAF_BURST, {grassOrLeafBurst, nullptr, nullptr, nullptr, COUNT, 0, startLeafBurst}},
    {EFFECT_WIND, {wind, nullptr, nullptr, nullptr, COUNT, 0, startWeather}},
    {EFFECT_IMPACT_FLASH, {briefScaledStep, nullptr, drawImpactFlash, nullptr, FIXED, 1, startAsPlaced}},
    {EFFECT_STUN_MARK, {stunMark, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_SMOKE, {smokePuff, nullptr, nullptr, drawSmokePuff, FIXED, 0, nullptr}},
    {EFFECT_SHOT_BURST, {spinningGlow, nullptr, drawShotBurst, nullptr, FIXED, 1, startTurned}},
    {EFFECT_SHOT_COMPANION, {shotCompanion, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_QUICK_FENCE, {briefScaledStep, nullptr, drawFence, nullptr, FIXED, 0, nullptr}},
    {EFFECT_SPARKLE, {sparkle, nullptr, drawSparkle, nullptr, FIXED, 1, startSparkle}},
    {EFFECT_SKILL_EMITTER, {skillEmitter, nullptr, drawSkillEmitter, nullptr, FIXED, 0, nullptr}},
    {EFFECT_SKILL_ARCH, {skillArch, nullptr, drawSkillArch, nullptr, FIXED, 1, startSkillArch}},
    {EFFECT_RISING_TWIN_STAR, {twinStar, nullptr, drawTwinStar, nullptr, FIXED, 0, nullptr}},
    {EFFECT_HERO_GROUND_STAR, {heroGroundStar, nullptr, drawHeroGroundStar, nullptr, FIXED, 0, nullptr}},
    {EFFECT_STILL_MARK, {standsStill, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_GUARD_SPARKS, {guardSparks, nullptr, drawGuardSpark, nullptr, FIXED, 14, startGuardSparks}},
    {EFFECT_GUARD_GLOW, {standsStill, nullptr, nullptr, nullptr, FIXED, 1, startGuardGlow}},
    {EFFECT_STAGE_DUST, {smokePuff, nullptr, nullptr, drawSmokePuff, LEAST_ONE, 0, startPuff}},
    {EFFECT_GATHERING_STREAKS, {gatheringStreaks, nullptr, drawGatheringStreak, nullptr, FIXED, 32, startGatheringStreaks}},
    {EFFECT_RISING_SPARKLES, {risingSparkles, nullptr, drawRisingSparkle, nullptr, FIXED, 20, startRisingSparkles}},
    {EFFECT_RISING_FENCE, {risingFence, nullptr, drawFence, nullptr, FIXED, 1, startAsPlaced}},
    {EFFECT_TWIN_RINGS, {twinRings, nullptr, drawTwinRings, nullptr, FIXED, 2, startRingSlice}},
    {EFFECT_IMPACT_RINGS, {tumblingSlice, nullptr, drawRingSlice, nullptr, COUNT, 0, startRingSlice}},
    {EFFECT_CONVERGING_SPARK, {convergingSpark, nullptr, drawConvergingSpark, nullptr, FIXED, 0, nullptr}},
    {EFFECT_CONVERGED_STREAK, {convergedStreak, nullptr, drawConvergedStreak, nullptr, FIXED, 1, startConvergedStreak}},
    {EFFECT_FALLING_GLOW, {fallingForItsTime, nullptr, drawFallingGlow, nullptr, FIXED, 0, nullptr}},
    {EFFECT_MAGENTA_SMOKE, {smokePuff, nullptr, nullptr, drawSmokePuff, LEAST_ONE, 0, startPuff}},
    {EFFECT_SINKING_TWIN_STAR, {twinStar, nullptr, drawTwinStar, nullptr, FIXED, 0, nullptr}},
    {EFFECT_SPIRAL_BAND, {spiralBand, nullptr, drawSpiralBand, nullptr, FIXED, 0, nullptr}},
    {EFFECT_PALE_RING_SLICE, {tumblingSlice, nullptr, drawPaleRingSlice, nullptr, FIXED, 0, nullptr}},
    {EFFECT_EMBERS, {risingWeather, nullptr, drawEmber, nullptr, COUNT, 0, startWeather}},
    {EFFECT_BROAD_STREAKS, {driftSparks, nullptr, drawProjectileStreak, nullptr, FIXED, 0, nullptr}},
    {EFFECT_SKILL_RING, {skillRing, drawGroundRings, drawShockRings, nullptr, FIXED, 1, startSkillRing}},
    {EFFECT_GROUND_WAVE, {briefScaledStep, drawGroundWave, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_UPBURST, {driftSparks, nullptr, drawUpburst, nullptr, FIXED, 24, startUpburst}},
    {EFFECT_GROWING_FLASH, {standsStill, nullptr, drawGrowingFlash, nullptr, FIXED, 1, startAsPlaced}},
    {EFFECT_DEATH_MOTES, {motes, nullptr, nullptr, nullptr, COUNT, 0, startLeaderMotes}},
    {EFFECT_ORBITING_MARK, {orbitingMark, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_TURNING_MARK_HELD, {turningMark, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_TURNING_MARK, {turningMark, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_RED_RING_SLICE, {tumblingSlice, nullptr, drawRingSlice, nullptr, FIXED, 0, nullptr}},
    {EFFECT_SPLASH_DROPS, {fallingForItsTime, nullptr, drawFallingGlow, nullptr, FIXED, 3, startSplashDrops}},
    {EFFECT_LEAVES, {leaves, nullptr, nullptr, nullptr, COUNT, 0, startWeather}},
    {EFFECT_OWNER_SHADOW, {standsStill, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_WIDE_RING_SLICE, {wideSlice, nullptr, drawRingSlice, nullptr, FIXED, 0, nullptr}},
    {EFFECT_STRIPE_STREAKS, {driftSparks, nullptr, drawProjectileStreak, nullptr, FIXED, 0, nullptr}},
    {EFFECT_LONG_STREAKS, {driftSparks, nullptr, drawProjectileStreak, nullptr, FIXED, 0, nullptr}},
    {EFFECT_BRIEF_MARK, {standsStill, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_TURNING_SLICE, {turningMark, nullptr, nullptr, nullptr, FIXED, 1, startRingSlice}},
    {EFFECT_BUBBLES, {risingWeather, drawBubble, nullptr, nullptr, COUNT, 0, startWeather}},
    {EFFECT_DARK_RING_SLICE, {wideSlice, nullptr, drawRingSlice, nullptr, FIXED, 0, nullptr}},
    {EFFECT_SNOW, {snow, drawSnowFlake, nullptr, nullptr, COUNT, 0, startWeather}},
    {EFFECT_PALE_SMOKE, {smokePuff, nullptr, nullptr, drawSmokePuff, FIXED, 0, nullptr}},
    {EFFECT_RISING_FLAME, {risingFlame, drawRisingFlame, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_FUSE_SPARK, {flare, nullptr, drawFlare, nullptr, LEAST_ONE, 0, startPuff}},
    {EFFECT_HANGING_STREAK, {standsStill, nullptr, drawProjectileStreak, nullptr, FIXED, 0, nullptr}},
    {EFFECT_WIDENING_STREAKS, {driftSparks, nullptr, drawProjectileStreak, nullptr, FIXED, 0, nullptr}},
    {EFFECT_FUSE_FLASH, {standsStill, nullptr, nullptr, nullptr, FIXED, 1, startTurned}},
    {EFFECT_LASTING_MARK, {lastingMark, nullptr, nullptr, nullptr, FIXED, 1, startAsPlaced}},
    {EFFECT_PULSE_RINGS, {standsStill, drawGroundRings, drawShockRings, nullptr, FIXED, 0, nullptr}},
    {EFFECT_CHARGE_RING, {skillRing, drawGroundRings, drawShockRings, nullptr, FIXED, 1, startSkillRing}},
    {EFFECT_CHARGE_SPARK, {chargeSpark, nullptr, drawChargeSpark, nullptr, FIXED, 1, startChargeSpark}},
    {EFFECT_SPARKLE_LARGE, {sparkle, nullptr, drawSparkle, nullptr, FIXED, 0, nullptr}},
    {EFFECT_SPARKLE_FLASH, {driftSparks, nullptr, drawSparkle, nullptr, FIXED, 0, nullptr}},
    {EFFECT_NARROW_STREAKS, {driftSparks, nullptr, drawProjectileStreak, nullptr, FIXED, 0, nullptr}},
    {EFFECT_RISING_SMOKE, {risingSmoke, nullptr, nullptr, drawSmokePuff, FIXED, 0, nullptr}},
    {EFFECT_SPARKLE_SLOW, {sparkleSlow, nullptr, drawSparkle, nullptr, FIXED, 0, nullptr}},
    {EFFECT_LONG_STREAK, {longStreak, nullptr, drawLongStreak, nullptr, FIXED, 0, nullptr}},
    {EFFECT_GATHERING_SPARKLE, {gatheringSparkle, nullptr, drawSparkle, nullptr, FIXED, 0, nullptr}},
    {EFFECT_OBJECT_MOTES, {motes, nullptr, drawSparkle, nullptr, COUNT, 0, startLeaderMotes}},
    {EFFECT_PRIZE_SWARM, {prizeSwarm, nullptr, drawPrizeSwarm, nullptr, FIXED, 0, nullptr}},
    {EFFECT_BURST_SPARKS, {flare, nullptr, drawFlare, nullptr, LEAST_ONE, 0, startPuff}},
    {EFFECT_SPINNING_STAR, {spinningGlow, nullptr, drawGlowSprite, nullptr, FIXED, 1, startTurned}},
    {EFFECT_FAST_DRIFT, {fastDrift, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_FADING_PULSE_RINGS, {standsStill, drawGroundRings, drawShockRings, nullptr, FIXED, 0, nullptr}},
    {EFFECT_DASH_STREAKS, {driftSparks, nullptr, drawProjectileStreak, nullptr, FIXED, 2, startDashStreaks}},
    {EFFECT_FALLING_ROCK, {fallingForItsTime, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_TETHER_ORBS, {orbsToEnemy, nullptr, nullptr, nullptr, FIXED, 32, startHomingOrbs}},
    {EFFECT_RED_SMOKE, {smokePuff, nullptr, nullptr, drawSmokePuff, FIXED, 0, nullptr}},
    {EFFECT_PILLAR_STREAKS, {driftSparks, nullptr, drawProjectileStreak, nullptr, FIXED, 0, nullptr}},
    {EFFECT_ENEMY_CHARGE_SPARK, {chargeSpark, nullptr, drawChargeSpark, nullptr, FIXED, 0, nullptr}},
    {EFFECT_DRIFTING_ROCK, {driftingRock, nullptr, nullptr, nullptr, FIXED, 0, nullptr}},
    {EFFECT_WATER_SPRAY, {droplets, nullptr, nullptr, nullptr, COUNT, 0, startDroplets}},
    {EFFECT_REPORT_CONFETTI, {confetti, nullptr, nullptr, nullptr, FIXED, 1, startConfetti}},
    {EFFECT_ENEMY_ORBS, {orbsToEnemy, drawEnemyOrb, nullptr, nullptr, FIXED, 32, startHomingOrbs}},
    {EFFECT_WEAPON_TRAIL, {nullptr, nullptr, drawWeaponTrail, nullptr, FIXED, 1, startAsPlaced}},
    {EFFECT_ROCK_FOUNTAIN, {fountain, nullptr, nullptr, nullptr, FIXED, 64, startFountain}},
    {EFFECT_ICE_FOUNTAIN, {fountain, nullptr, nullptr, nullptr, FIXED, 64, startFountain}},
    {EFFECT_DRAIN_ORBS, {drainOrbs, nullptr, drawGlowSprite, nullptr, FIXED, 32, startHomingOrbs}},
};

// The runs of tumbling debris share one row.
constexpr EffectObjectRow DEBRIS_ROW = {tumblingDebris, nullptr, nullptr, nullptr, FIXED, 0, nullptr};
// Each pair is a first and a last kind, both included. byKind writes these runs after ROWS, so a
// kind that appears both in ROWS and in a run ends up with the debris row. A pair whose first kind
// is greater than its last fills nothing.
constexpr int32_t DEBRIS_RUNS[][2] = {
    {EFFECT_DEBRIS_A_FIRST, EFFECT_DEBRIS_A_LAST}, {EFFECT_DEBRIS_B_FIRST, EFFECT_DEBRIS_B_LAST},
    {EFFECT_DEBRIS_C_FIRST, EFFECT_DEBRIS_C_LAST}, {EFFECT_DEBRIS_D_FIRST, EFFECT_DEBRIS_D_LAST},
    {EFFECT_DEBRIS_E_FIRST, EFFECT_DEBRIS_E_LAST},
};

// Every slot of the table starts as this row, and effectObjectRow returns it for kinds outside the
// table. With no recipe, spawnEffectObject logs the request and starts nothing for such a kind.
// With no pictures, no sprite group draws it. Its step still runs, so a record somehow holding the
// kind is ended only if countFrames says so.
constexpr EffectObjectRow NO_ROW = {countFrames, nullptr, nullptr, nullptr, FIXED, 0, nullptr};

// Builds the whole table at compile time in three ordered passes: defaults, then listed rows, then
// debris runs. Each pass overwrites the one before, so reordering the passes changes which row
// wins. For example, a debris kind would lose its debris row if ROWS were written last. A kind
// number named in neither list keeps NO_ROW.
constexpr std::array<EffectObjectRow, EFFECT_OBJECT_KIND_LIMIT> byKind() {
    // The braces give every member a defined value before any is read, which constant evaluation
    // requires of the array. The next loop then replaces each row with NO_ROW anyway.
    std::array<EffectObjectRow, EFFECT_OBJECT_KIND_LIMIT> table{};
    for (EffectObjectRow& row : table) row = NO_ROW;
    // A later entry for the same kind would silently replace an earlier one. rowsInOrder rules
    // this out for ROWS.
    for (const KindRow& k : ROWS) table[k.kind] = k.row;
    for (const auto& run : DEBRIS_RUNS)
        for (int32_t kind = run[0]; kind <= run[1]; ++kind) table[kind] = DEBRIS_ROW;
    // Returned by value into TABLE's initializer, so no runtime work is left.
    return table;
}

// The table is constant-initialized, so it holds its rows before any dynamic initialization runs.
// A call to effectObjectRow from another file's static setup therefore already sees the filled
// table.
constexpr std::array<EffectObjectRow, EFFECT_OBJECT_KIND_LIMIT> TABLE = byKind();

// Each kind has one row: a kind listed twice, or a row out of order, fails the build.
constexpr bool rowsInOrder() {
    // Compares each row with the one before it. A strictly rising sequence cannot repeat a kind.
    // For example, kinds 5 then 5 give 5 <= 5 and fail, and kinds 7 then 6 fail the same way. A
    // ROWS of zero or one row would pass without a comparison.
    for (size_t i = 1; i < std::size(ROWS); ++i)
        if (ROWS[i].kind <= ROWS[i - 1].kind) return false;
    // Reached only when every adjacent pair rose.
    return true;
}
// Evaluated by the compiler. A false result stops compilation, so a misordered or repeated row can
// never reach a running build.
static_assert(rowsInOrder());

}  // namespace

// The returned reference points either into TABLE or at NO_ROW. Both have static storage, so
// callers may keep it for as long as they like. spawnEffectObject keeps it across its whole
// spawning loop.
const EffectObjectRow& effectObjectRow(int32_t kind) {
    // The check covers both ends. Kind -1, the value a free record holds, and any kind at or above
    // EFFECT_OBJECT_KIND_LIMIT both get NO_ROW rather than reading outside TABLE. For example,
    // effectObjectRow(-1) and effectObjectRow(EFFECT_OBJECT_KIND_LIMIT) return the same row.
    return kind >= 0 && kind < EFFECT_OBJECT_KIND_LIMIT ? TABLE[kind] : NO_ROW;
}
