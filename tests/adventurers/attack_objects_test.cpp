// Attack objects and their hits: the pool and serials, the damage rule on
// enemies (its multipliers in order, the crab's shell, dying enemies), the
// controlled character's hit (reach, guard, stun, hit-stop, a trap enemy
// that never finishes her), the kinds' cadences (a beam's sweep, the held
// beam, the satellites, the ice pillar), the gates and the wall stage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/attack_kinds.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/loaders.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/screen_mapping.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "field/field_state.h"
#include "game/state_registry.h"
#include "tests/adventurers/collision_room.h"

namespace {

// Both kinds get the same rows in SetUp, so a crab and a plain target take the same damage.
constexpr int32_t TARGET_KIND = 0;
constexpr int32_t CRAB_KIND = 68;
constexpr int32_t VUROR = 0;

// A unit heading in the XZ plane: 0 points along +z and PI / 2 along +x, since sin(PI / 2) = 1.
Vector3 dirOf(float t) { return {sinf(t), 0.0f, cosf(t)}; }

// Each test starts from reset state with the random seed fixed at 4321. gCurrentStage points at
// the member stage and is restored in TearDown.
class AttackFixture : public ::testing::Test {
protected:
    GameStateScope scope;
    StageRecord stage{};
    StageRecord* savedStage = nullptr;
    void SetUp() override {
        savedStage = gCurrentStage;
        resetGameState();
        stage = StageRecord{};
        stage.maptype = 1;   // a dungeon floor's map grid
        gCurrentStage = &stage;
        resetEnemyKinds();
        resetFloorMap();
        resetMapCollision();
        seedRandom(4321);
        gRun.dungeonIndex = 0;
        gFloorIndex = 1;   // not a boss floor
        gChosenAdventurer = VUROR;
        // Keeps any experience gained from hits far from a level-up.
        runningGameState().adventurers[0].nextLevelExp = 1000000;
        gParty.hp = 100.0f;
        gParty.positions[0] = {100.0f, 0.0f, 100.0f};
        // DEF 20 costs each attack 20 / 4 = 5 in every damage case below.
        for (int32_t k : {TARGET_KIND, CRAB_KIND}) {
            EnemyKind& row = gEnemyKinds[k];
            row.hitRadius = 1.0f;
            row.centreHeight = 1.0f;
            row.scale = 1.0f;
            row.defence = 20;
            row.magicDefence = 0;
            row.attack = 20;
            row.magic = 20;
        }
        lookAtOrigin();
    }
    void TearDown() override {
        gCurrentStage = savedStage;
        resetMapCollision();
        resetFloorMap();
        resetEnemyKinds();
    }

    // The field camera above the origin, looking down at it.
    static void lookAtOrigin() {
        // Enemies are counted as in view or not from this camera, which the homing test relies on.
        gCamera.view = matrixLookAtRH({0.0f, 60.0f, 60.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        gCamera.projection = matrixPerspectiveFovRH(PI / 4.0f, 4.0f / 3.0f, 1.0f, 2000.0f);
        cacheViewProjection();
    }

    // An enemy standing at a point, its body centre there, with plenty of HP.
    static Enemy& enemyAt(float x, float z, float yaw = 0.0f, int32_t kind = TARGET_KIND) {
        Enemy* e = spawnEnemy(x, 0.0f, z, kind);
        EXPECT_NE(e, nullptr);
        e->hp = e->maxHp = 1000.0f;
        e->yaw = yaw;
        // The stored centre is what the hit checks measure from.
        e->centre = e->position;   // the enemy update would put it there for this kind's rows
        return *e;
    }

    static AttackObject& object(int32_t kind, int32_t side, Vector3 at) {
        AttackObject* a = allocAttackObject();
        EXPECT_NE(a, nullptr);
        a->kind = kind;
        a->side = side;
        a->position = at;
        if (side == ATTACK_SIDE_PARTY) a->ownerParty = 0;
        return *a;
    }

    // What the bonus of a damage will add: the generator's next draw.
    static int32_t bonusFor(int32_t damage, uint32_t seed) {
        seedRandom(seed);
        int32_t b = damage >= 5 ? randomInt() % (damage / 5) : (randomInt() & 1);
        seedRandom(seed);
        return b;
    }

    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) updateAttackObjects();
    }
};

using AttackObjectPool = AttackFixture;
using AttackObjectKinds = AttackFixture;
using AttackObjectWalls = AttackFixture;
using HitResolutionEnemy = AttackFixture;
using HitResolutionPlayer = AttackFixture;
using HitResolutionFloorObjects = AttackFixture;

// Any non-zero kind marks a record live and 0 frees it. The records fill in index order, each
// taking the next serial.
TEST_F(AttackObjectPool, TakesTheFirstFreeRecordDropsTheOverflowAndNumbersSerials) {
    for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i) {
        AttackObject* a = allocAttackObject();
        ASSERT_EQ(a, &gAttackObjects[i]);
        EXPECT_EQ(a->serial, i);
        a->kind = 31;
    }
    EXPECT_EQ(allocAttackObject(), nullptr);   // all live: the request drops
    gAttackObjects[7].kind = 0;
    AttackObject* again = allocAttackObject();
    EXPECT_EQ(again, &gAttackObjects[7]);
    EXPECT_EQ(again->serial, ATTACK_OBJECT_POOL_SIZE);   // serials only grow
    EXPECT_EQ(again->ownerEnemy, -1);
    // A reused record starts with no owner enemy and a power of 1, whatever the record held
    // before.
    EXPECT_EQ(again->power, 1.0f);
    EXPECT_EQ(takeAttackSerial(), ATTACK_OBJECT_POOL_SIZE + 1);

    // A floor start frees them all and numbers each record by its index.
    resetEffects(0);
    for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i) {
        EXPECT_EQ(gAttackObjects[i].kind, 0);
        EXPECT_EQ(gAttackObjects[i].serial, i);
    }
}

TEST_F(AttackObjectPool, HomingChoosesTheNearestEnemyInViewAndClampsTheSpeed) {
    AttackObject& a = object(100, ATTACK_SIDE_PARTY, {0.0f, 1.0f, 0.0f});
    a.velocity = {0.0f, 0.0f, 5.0f};
    // With no enemy it reports -1, and the 5-unit velocity is scaled down to the first speed
    // argument, 0.3.
    EXPECT_EQ(findHomingTarget(a, 0.3f, 0.03f, 0.005f, 0.96f, -1), -1);
    EXPECT_NEAR(sqrtf(a.velocity.x * a.velocity.x + a.velocity.y * a.velocity.y + a.velocity.z * a.velocity.z),
                0.3f, 1e-5f);

    // The nearer enemy at distance 4 wins over the one at 10. The one at distance 1 is skipped
    // because it sleeps until approached, and the one at z 1000 is outside the camera's view.
    Enemy& far = enemyAt(10.0f, 0.0f);
    Enemy& nearer = enemyAt(-4.0f, 0.0f);
    Enemy& asleep = enemyAt(1.0f, 0.0f);
    asleep.dormancy = ENEMY_ASLEEP_UNTIL_NEAR;
    Enemy& behind = enemyAt(0.0f, 1000.0f);   // out of view
    (void)far;
    (void)behind;
    a.velocity = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(findHomingTarget(a, 0.6f, 0.03f, 0.05f, 0.96f, -1), nearer.index);
    EXPECT_EQ(a.target.x, -4.0f);
    EXPECT_LT(a.velocity.x, 0.0f);   // steered toward it
    // A given target keeps the stored point even when the enemy moved.
    nearer.centre = {50.0f, 0.0f, 0.0f};
    findHomingTarget(a, 0.6f, 0.03f, 0.05f, 0.96f, nearer.index);
    EXPECT_EQ(a.target.x, -4.0f);
}

TEST_F(HitResolutionEnemy, DamageIsHalfTheAttackLessAQuarterOfTheDefenceThenMultipliersInOrder) {
    // 40 / 2 - 20 / 4 gives 15 before any multiplier.
    gParty.totals[0] = 40;   // ATK 40 against DEF 20: 20 - 5 = 15
    struct Case {
        const char* what;
        float side;    // where the object stands, as an angle off the enemy's heading
        int32_t busy;  // the enemy's behaviour state
        int32_t base;
    };
    // Multiplied values are truncated: 15 x 1.5 = 22.5 becomes 22.
    const Case CASES[] = {
        {"front", 0.0f, 0, 15},
        {"side", PI / 2.0f, 0, 18},          // x 1.2
        {"behind", PI, 0, 22},               // x 1.5
        {"behind while busy", PI, 1, 27},    // x 1.2 = 18, then x 1.5 = 27
    };
    for (const Case& c : CASES) {
        resetGameState();
        gParty.hp = 100.0f;
        gParty.totals[0] = 40;
        Enemy& e = enemyAt(0.0f, 0.0f, 0.3f);
        aiState(e) = c.busy;
        // The object stands half a unit from the enemy's centre, at the case's angle off the
        // enemy's 0.3 heading.
        AttackObject& a = object(2, ATTACK_SIDE_PARTY, vec3Add(e.centre, vec3Scale(dirOf(0.3f + c.side), 0.5f)));
        int32_t bonus = bonusFor(c.base, 99);
        ASSERT_EQ(resolveAttackHit(a), 1) << c.what;
        EXPECT_EQ(gCombat.lastDamage, c.base + bonus) << c.what;
        EXPECT_EQ(e.hp, 1000.0f - (float)(c.base + bonus)) << c.what;
        // The bonus is a remainder modulo base / 5, so it stays below that: at most 2 for base 15.
        EXPECT_LE(bonus, c.base / 5 - 1) << c.what;
        EXPECT_EQ(gRun.hitStopTimer, 4) << c.what;
        EXPECT_EQ(gRun.lastHitValue, e.index) << c.what;
        EXPECT_EQ(e.flinchTimer, 40) << c.what;
        EXPECT_EQ(e.hitSerials[0], a.serial) << c.what;
        // The same object never hits it again.
        EXPECT_EQ(resolveAttackHit(a), 0) << c.what;
    }
}

TEST_F(HitResolutionEnemy, CriticalBerserkAndFloorConditionsStackAndSmallDamageStillDealsOne) {
    gParty.totals[0] = 40;
    Enemy& e = enemyAt(0.0f, 0.0f);
    AttackObject& a = object(2, ATTACK_SIDE_PARTY, {0.0f, 0.0f, 0.5f});
    a.critical = 1;
    gParty.berserkTimer = 10;
    // Truncated after each step: 15 x 3 / 2 = 22, then x 2 = 44.
    int32_t expected = 15 * 3 / 2 * 2;   // x 1.5, then x 2: 44
    int32_t bonus = bonusFor(expected, 5);
    ASSERT_EQ(resolveAttackHit(a), 1);
    EXPECT_EQ(gCombat.lastDamage, expected + bonus);
    EXPECT_EQ(gRun.hitStopTimer, 8);   // a critical blow holds longer

    // An attack below the defence still deals 1, plus 0 or 1.
    gParty.totals[0] = 2;
    gParty.berserkTimer = 0;
    AttackObject& weak = object(2, ATTACK_SIDE_PARTY, {0.0f, 0.0f, 0.5f});
    int32_t small = bonusFor(1, 6);
    resolveAttackHit(weak);
    EXPECT_EQ(gCombat.lastDamage, 1 + small);
    (void)e;
}

// The assassin's split blow starts the split; the enemy update closes it.
TEST_F(HitResolutionEnemy, TheSplitBlowSplitsAnEnemyForFortyFrames) {
    gParty.totals[0] = 40;
    gParty.positions[0] = {0.0f, 0.0f, 5.0f};
    stage.deathheight = -100;   // the room has no floor: the enemy may sink below 0 without falling out
    Enemy& e = enemyAt(0.0f, 0.0f);
    AttackObject& a = object(130, ATTACK_SIDE_PARTY, {0.0f, 0.0f, 0.5f});
    ASSERT_EQ(resolveAttackHit(a), 1);
    // The hit sets the timer to 1. Each enemy update then adds 1 until the 41st update, which
    // returns it to 0.
    EXPECT_EQ(e.motion.splitTimer, 1);
    EXPECT_EQ(e.flinchTimer, 60);
    for (int32_t frame = 1; frame < 40; frame++) {
        updateEnemies();
        ASSERT_EQ(e.motion.splitTimer, 1 + frame) << "frame " << frame;
    }
    updateEnemies();
    EXPECT_EQ(e.motion.splitTimer, 0) << "closed after 40";
    updateEnemies();
    EXPECT_EQ(e.motion.splitTimer, 0) << "and stays closed";
}

TEST_F(HitResolutionEnemy, ACrabIsHurtOnlyFromTheFrontUnlessTurnedOver) {
    gParty.totals[0] = 40;
    struct Case {
        float angle;
        int32_t turnedOver;
        bool hurt;
    };
    // The crab is hurt at 0 and a quarter turn off its front but not at 0.35 PI, so its front arc
    // ends between them. From behind it is hurt only when aiState is 6 with the turned-over flag
    // set.
    const Case CASES[] = {
        {0.0f, 0, true}, {0.25f * PI, 0, true}, {0.35f * PI, 0, false},
        {PI, 0, false}, {PI, 1, true},
    };
    for (const Case& c : CASES) {
        resetGameState();
        gParty.hp = 100.0f;
        gParty.totals[0] = 40;
        // Away from the origin: its shell points (attach points) stay at the origin, out of reach.
        Enemy& crab = enemyAt(30.0f, 30.0f, 0.0f, CRAB_KIND);
        if (c.turnedOver) {
            aiState(crab) = 6;
            crabTurnedOver(crab) = 1;
        }
        AttackObject& a = object(2, ATTACK_SIDE_PARTY, vec3Add(crab.centre, vec3Scale(dirOf(c.angle), 0.5f)));
        // The blow counts as a hit (1) even when the shell takes it without damage.
        ASSERT_EQ(resolveAttackHit(a), 1);
        EXPECT_EQ(crab.hp < 1000.0f, c.hurt) << "angle " << c.angle << " turned " << c.turnedOver;
    }
    // A blow on a shell point is taken without damage.
    resetGameState();
    gParty.hp = 100.0f;
    gParty.totals[0] = 40;
    Enemy& crab = enemyAt(30.0f, 30.0f, 0.0f, CRAB_KIND);
    crab.attachPos[3] = {40.0f, 0.0f, 40.0f};
    AttackObject& shell = object(2, ATTACK_SIDE_PARTY, {40.0f, 0.0f, 40.2f});
    ASSERT_EQ(resolveAttackHit(shell), 1);
    EXPECT_EQ(crab.hp, 1000.0f);
    // The blow on a shell point still records the serial, so that object cannot strike the crab
    // again.
    EXPECT_EQ(crab.hitSerials[0], shell.serial);
}

TEST_F(HitResolutionEnemy, DyingEnemiesAreNotDamagedAgain) {
    gParty.totals[0] = 40;
    Enemy& e = enemyAt(0.0f, 0.0f);
    killEnemy(e);
    ASSERT_EQ(e.state, ENEMY_DYING);
    AttackObject& a = object(2, ATTACK_SIDE_PARTY, {0.0f, 0.0f, 0.5f});
    EXPECT_EQ(resolveAttackHit(a), 0);   // only a kicked bomb can be struck while dying

    // Once kicked, the dying enemy can be struck, but it loses no HP and gives no experience.
    e.kicked = 1;
    float hp = e.hp;
    int32_t exp = runningGameState().adventurers[0].experience;
    a.velocity = {0.0f, 0.0f, -0.5f};
    ASSERT_EQ(resolveAttackHit(a), 1);
    EXPECT_EQ(e.hp, hp);
    EXPECT_EQ(runningGameState().adventurers[0].experience, exp);
    EXPECT_EQ(e.velocity.y, 0.5f);   // the blow still flings it
}

TEST_F(HitResolutionEnemy, TheVortexFreezesWithoutDamageAndHoldsTheCharacter) {
    gParty.totals[0] = 40;
    gEnemyKinds[TARGET_KIND].modelKind = 0;   // a sprite kind
    Enemy& e = enemyAt(0.0f, 0.0f);
    AttackObject& vortex = object(83, ATTACK_SIDE_PARTY, {0.0f, 0.0f, 0.5f});
    // The object is given age 100 before the hit.
    vortex.age = 100;
    ASSERT_EQ(resolveAttackHit(vortex), 1);
    EXPECT_EQ(e.hp, 1000.0f);
    EXPECT_EQ(e.hitStun, 500);   // frozen until the vortex ends
    EXPECT_EQ(gCombat.lastDamage, 0);
    EXPECT_EQ(gRun.hitStopTimer, 4);
    EXPECT_EQ(gRun.lastHitValue, e.index);

    // An enemy's vortex only stops the character where she stands.
    gParty.positions[0] = {20.0f, 0.0f, 20.0f};
    gParty.velocity = {0.3f, 0.1f, 0.3f};
    // The enemy-side vortex hits at a 1-unit radius from one unit away, and it only zeroes her
    // horizontal speed.
    AttackObject& held = object(83, ATTACK_SIDE_ENEMY, {20.0f, 0.0f, 21.0f});
    held.hitRadius = 1.0f;
    ASSERT_EQ(resolveAttackHit(held), 1);
    EXPECT_EQ(gParty.velocity.x, 0.0f);
    EXPECT_EQ(gParty.velocity.y, 0.1f);
    EXPECT_EQ(gParty.velocity.z, 0.0f);
    EXPECT_EQ(gParty.invincibility, 0);
    EXPECT_EQ(gParty.hp, 100.0f);
}

TEST_F(HitResolutionEnemy, GatesSuspendEveryHit) {
    gParty.totals[0] = 40;
    Enemy& e = enemyAt(0.0f, 0.0f);
    AttackObject& a = object(2, ATTACK_SIDE_PARTY, {0.0f, 0.0f, 0.5f});
    // Each flag alone stops the hit before the hit check runs, so hitCheckRan stays 0 and the
    // enemy keeps its HP.
    int32_t* gates[] = {&gRun.runEndState, &gRun.gatePrompt, &gRun.equipPrompt, &gEventReady};
    for (int32_t* gate : gates) {
        *gate = 1;
        gCombat.hitCheckRan = 0;
        EXPECT_EQ(resolveAttackHit(a), 0);
        EXPECT_EQ(gCombat.hitCheckRan, 0);
        *gate = 0;
    }
    EXPECT_EQ(e.hp, 1000.0f);
    EXPECT_EQ(resolveAttackHit(a), 1);
    EXPECT_EQ(gCombat.hitCheckRan, 1);
}

TEST_F(HitResolutionPlayer, ReachGuardStunAndHitStopOfTheControlledCharacter) {
    struct Case {
        const char* what;
        int32_t kind;
        float distance;
        float facing;        // the character's heading; the object comes from +z
        int32_t adventurer;
        int32_t result;
        int32_t invincibility, stun, hitStop;
    };
    // The object moves along -z toward the character; she faces it at heading 0.
    const Case CASES[] = {
        {"in reach", 13, 1.9f, PI / 2.0f, VUROR, 1, 30, 30, 4},
        {"out of reach", 13, 2.1f, PI / 2.0f, VUROR, 0, 0, 0, 0},
        {"heavy blow", 14, 1.0f, PI / 2.0f, VUROR, 1, 30, 70, 4},
        {"guarded rock", 86, 1.0f, 0.0f, VUROR, 2, 15, 0, 4},
        {"rock from the side", 86, 1.0f, PI / 2.0f, VUROR, 1, 30, 30, 4},
        {"rush", 160, 1.0f, PI / 2.0f, VUROR, 1, 4, 0, 2},
        {"Rerado cannot guard a rock", 86, 1.0f, 0.0f, 1, 1, 30, 30, 4},
    };
    for (const Case& c : CASES) {
        resetGameState();
        gChosenAdventurer = c.adventurer;
        gParty.hp = 100.0f;
        gParty.positions[0] = {0.0f, 0.0f, 0.0f};
        gParty.facing = c.facing;
        Enemy& owner = enemyAt(20.0f, 20.0f);
        AttackObject& a = object(c.kind, ATTACK_SIDE_ENEMY, {0.0f, 1.0f, c.distance});
        a.ownerEnemy = owner.index;
        a.velocity = {0.0f, 0.0f, -0.2f};
        EXPECT_EQ(resolveAttackHit(a), c.result) << c.what;
        EXPECT_EQ(gParty.invincibility, c.invincibility) << c.what;
        EXPECT_EQ(gParty.stunTimer, c.stun) << c.what;
        EXPECT_EQ(gRun.hitStopTimer, c.hitStop) << c.what;
        if (c.result == 1) {
            EXPECT_LT(gParty.hp, 100.0f) << c.what;
            EXPECT_EQ(gParty.hp, 100.0f - (float)gCombat.lastDamage) << c.what;
        } else {
            EXPECT_EQ(gParty.hp, 100.0f) << c.what;
        }
        // While invincible nothing more lands.
        if (c.result != 0) {
            // The same object is tried again right away, while her invincibility still runs.
            EXPECT_EQ(resolveAttackHit(a), 0) << c.what;
        }
    }
}

TEST_F(HitResolutionPlayer, VurorParriesAnArrowHeadOnAndIsHitFromTheSide) {
    gParty.positions[0] = {0.0f, 0.0f, 0.0f};
    for (float facing : {0.0f, PI / 2.0f}) {
        gParty.invincibility = 0;
        gParty.facing = facing;
        AttackObject& a = object(81, ATTACK_SIDE_ENEMY, {0.0f, 1.0f, 1.0f});
        a.velocity = {0.0f, 0.0f, -0.2f};
        int32_t r = resolveAttackHit(a);
        EXPECT_EQ(r, facing == 0.0f ? 2 : 1);
        // Only the parry, head-on at heading 0, clears the kind. The loop frees the record either
        // way before the next case.
        EXPECT_EQ(a.kind == 0, facing == 0.0f);   // a parry destroys it
        a.kind = 0;
    }
}

TEST_F(HitResolutionPlayer, ATrapEnemyLeavesOneHpAndAZeroBlowBarelyStuns) {
    gParty.positions[0] = {0.0f, 0.0f, 0.0f};
    gParty.hp = 10.0f;
    gEnemyKinds[TARGET_KIND].attack = 500;
    Enemy& trap = enemyAt(20.0f, 20.0f);
    // With the owner marked as trap-spawned, the 500-attack blow leaves her at 1 HP instead of
    // ending the run.
    trap.trapSpawned = 2;
    AttackObject& a = object(13, ATTACK_SIDE_ENEMY, {0.0f, 1.0f, 1.0f});
    a.ownerEnemy = trap.index;
    ASSERT_EQ(resolveAttackHit(a), 1);
    EXPECT_EQ(gParty.hp, 1.0f);
    EXPECT_EQ(gRun.runEndState, RUN_GOES_ON);
    EXPECT_EQ(gParty.stunTimer, 30);

    // At 1 HP its blows deal 0 and stun for at most 2 ticks.
    gParty.invincibility = 0;
    AttackObject& b = object(13, ATTACK_SIDE_ENEMY, {0.0f, 1.0f, 1.0f});
    b.ownerEnemy = trap.index;
    ASSERT_EQ(resolveAttackHit(b), 1);
    EXPECT_EQ(gParty.hp, 1.0f);
    EXPECT_EQ(gCombat.lastDamage, 0);
    EXPECT_EQ(gParty.stunTimer, 2);

    // A falling rock has no owner: it reads the spare row and may finish her.
    gParty.invincibility = 0;
    // The rock has no owner enemy, so its strength comes from row 26, raised here to a lethal 500.
    gEnemyKinds[26].attack = 500;
    AttackObject& rock = object(44, ATTACK_SIDE_TRAP, {0.0f, 1.0f, 1.0f});
    rock.hitRadius = 1.2f;
    ASSERT_EQ(resolveAttackHit(rock), 1);
    EXPECT_EQ(gParty.hp, 0.0f);
    EXPECT_EQ(gRun.runEndState, RUN_DEFEATED);
}

TEST_F(HitResolutionPlayer, DamageTakenIsWholeNumbersWithEachConditionOnTheTruncatedValue) {
    constexpr int32_t NONE = -1;
    struct Case {
        const char* what;
        int32_t kind;          // the attack object's kind
        int32_t attack, magic; // the owner's row, at level scale 1
        int32_t def, mdef;     // her totals
        int32_t condition;     // an active floor condition, or NONE
        int32_t berserk;
        int32_t base;          // before the at-least-1 and the bonus
    };
    // Traced: 20 / 2 - 3 / 4 = 10. Magic 20 / 2 - 7 / 4 = 9. 21 / 2 = 10, doubled to 20. Kind 15
    // takes 22 / 4 = 5, doubled to 10. 30 / 2 = 15, berserk halves it to 7, condition 3 doubles it
    // to 14. 10 / 2 = 5, halved to 2. 2 / 2 - 20 / 4 = -4.
    const Case CASES[] = {
        {"a quarter of DEF 3 is 0", 13, 20, 0, 3, 0, NONE, 0, 10},
        {"a quarter of MDEF 7 is 1", 18, 0, 20, 0, 7, NONE, 0, 9},
        {"condition 0 doubles the halved 21", 13, 21, 0, 0, 0, 0, 0, 20},
        {"kind 15 takes a quarter of the attack", 15, 22, 0, 0, 0, 3, 0, 10},
        {"berserk halves before condition 3 doubles", 13, 30, 0, 0, 0, 3, 1, 14},
        {"condition 8 halves 5 to 2", 13, 10, 0, 0, 0, 8, 0, 2},
        {"below the defence still deals 1", 13, 2, 0, 20, 0, NONE, 0, -4},
    };
    for (const Case& c : CASES) {
        resetGameState();
        gCurrentStage = &stage;
        gFloorIndex = 0;   // level 0: the owner's rows count once
        gChosenAdventurer = VUROR;
        gParty.hp = 100.0f;
        gParty.positions[0] = {0.0f, 0.0f, 0.0f};
        gParty.facing = PI / 2.0f;   // side on: no guard
        gParty.totals[1] = c.def;
        gParty.totals[3] = c.mdef;
        gParty.berserkTimer = c.berserk;
        gFloorConditionList.count = c.condition == NONE ? 0 : 1;
        gFloorConditionList.ids[0] = c.condition;
        gEnemyKinds[TARGET_KIND].attack = c.attack;
        gEnemyKinds[TARGET_KIND].magic = c.magic;
        Enemy& owner = enemyAt(20.0f, 20.0f);
        AttackObject& a = object(c.kind, ATTACK_SIDE_ENEMY, {0.0f, 1.0f, 1.0f});
        a.ownerEnemy = owner.index;
        a.velocity = {0.0f, 0.0f, -0.2f};
        // Applies the at-least-1 rule before the bonus, so the last case expects 1 plus 0 or 1.
        int32_t dealt = c.base < 1 ? 1 : c.base;
        int32_t bonus = bonusFor(dealt, 77);
        ASSERT_EQ(resolveAttackHit(a), 1) << c.what;
        EXPECT_EQ(gCombat.lastDamage, dealt + bonus) << c.what;
        EXPECT_EQ(gParty.hp, 100.0f - (float)(dealt + bonus)) << c.what;
    }
}

TEST_F(HitResolutionPlayer, AMovingObjectPushesAlongItsPathAndOnlyAStillOnePushesAway) {
    struct Case {
        const char* what;
        Vector3 velocity;
        Vector3 push;
    };
    // The object stands one unit along -x from her.
    const Case CASES[] = {
        {"still: away from it", {0.0f, 0.0f, 0.0f}, {0.3f, 0.4f, 0.0f}},
        {"falling straight down: no sideways push", {0.0f, -0.5f, 0.0f}, {0.0f, 0.4f, 0.0f}},
        {"flying along -z: along its path", {0.0f, 0.0f, -0.2f}, {0.0f, 0.4f, -0.3f}},
    };
    for (const Case& c : CASES) {
        resetGameState();
        gChosenAdventurer = VUROR;
        gParty.hp = 100.0f;
        gParty.positions[0] = {0.0f, 0.0f, 0.0f};
        gParty.facing = PI / 2.0f;
        AttackObject& rock = object(44, ATTACK_SIDE_TRAP, {-1.0f, 1.0f, 0.0f});
        rock.velocity = c.velocity;
        ASSERT_EQ(resolveAttackHit(rock), 1) << c.what;
        EXPECT_NEAR(gParty.velocity.x, c.push.x, 1e-6f) << c.what;
        EXPECT_EQ(gParty.velocity.y, c.push.y) << c.what;
        EXPECT_NEAR(gParty.velocity.z, c.push.z, 1e-6f) << c.what;
    }
}

TEST_F(AttackObjectKinds, ABeamSweepHitsEachEnemyOnceAndEndsTheTickAfterItsOwnerDies) {
    Enemy& owner = enemyAt(0.0f, 0.0f);
    Enemy& target = enemyAt(0.0f, 30.0f);
    // The beam is owned by an enemy at the origin and aimed at nothing in particular. The target
    // stands 30 units away along +z.
    AttackObject& beam = object(136, ATTACK_SIDE_TRAP, {0.0f, 0.0f, 0.0f});
    beam.ownerEnemy = owner.index;
    beam.origin = owner.position;
    int32_t hits = 0;
    float hp = target.hp;
    for (int32_t t = 0; t < 100; ++t) {
        updateAttackObjects();
        // A hit is counted only on ticks where the target's HP dropped.
        if (target.hp < hp) hits++;
        hp = target.hp;
    }
    EXPECT_EQ(beam.age, 100);
    EXPECT_EQ(hits, 1);   // 40 steps a tick over 25 ticks, one hit
    EXPECT_EQ(owner.hp, 1000.0f);   // never its own owner

    killEnemy(owner);
    ASSERT_EQ(beam.kind, 136);
    updateAttackObjects();
    // The tick after its owner starts dying, the beam frees itself.
    EXPECT_EQ(beam.kind, 0);
}

TEST_F(AttackObjectKinds, TheHeldBeamHitsAgainEveryFiveTicksWhileTheActionLasts) {
    gParty.positions[0] = {0.0f, 0.0f, 0.0f};
    // Action state 2 keeps the held beam alive. Setting it to 0 at the end frees the beam on the
    // next tick.
    gParty.actionState = 2;
    gParty.totals[0] = 40;
    Enemy& e = enemyAt(-0.4f, 1.8f, PI);
    AttackObject& beam = object(114, ATTACK_SIDE_PARTY, {0.0f, 1.0f, 0.0f});
    beam.yaw = 0.0f;
    std::vector<int32_t> hitAges;
    float hp = e.hp;
    for (int32_t t = 0; t < 25; ++t) {
        updateAttackObjects();
        if (e.hp < hp) hitAges.push_back(beam.age);
        hp = e.hp;
    }
    // The first hit comes at age 4 and then every 5 ticks, so 25 ticks give 5 hits.
    EXPECT_EQ(hitAges, (std::vector<int32_t>{4, 9, 14, 19, 24}));
    gParty.actionState = 0;
    updateAttackObjects();
    EXPECT_EQ(beam.kind, 0);
}

TEST_F(AttackObjectKinds, TheSeventhWaitingSatelliteLaunchesTheWaitingOnes) {
    gParty.positions[0] = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < 6; ++i) object(117, ATTACK_SIDE_PARTY, {0.0f, 2.0f, 0.0f});
    ticks(150);
    // After 150 ticks the six have stopped ageing at 100: they orbit and wait.
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(gAttackObjects[i].age, 100) << i;   // six orbit and wait
    // A seventh still spreading out launches nothing, nor goes itself.
    AttackObject& seventh = object(117, ATTACK_SIDE_PARTY, {0.0f, 2.0f, 0.0f});
    ticks(99);
    for (int32_t i = 0; i < 6; ++i) ASSERT_EQ(gAttackObjects[i].age, 100) << i;
    EXPECT_EQ(seventh.age, 99);
    // Once it waits too, the seven launch together.
    updateAttackObjects();
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_GE(gAttackObjects[i].age, 200) << i;
        EXPECT_EQ(gAttackObjects[i].variant, 0) << i;   // no bounce yet
        EXPECT_NEAR(gAttackObjects[i].velocity.z, 0.24f, 1e-5f) << i;   // along her heading
    }
}

TEST_F(AttackObjectKinds, FewerThanSevenSatellitesEndAtAge400) {
    gParty.positions[0] = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < 6; ++i) object(117, ATTACK_SIDE_PARTY, {0.0f, 2.0f, 0.0f});
    // Six never launch; they last until age 400, the 400th tick freeing them.
    ticks(399);
    for (int32_t i = 0; i < 6; ++i) ASSERT_EQ(gAttackObjects[i].kind, 117) << i;
    updateAttackObjects();
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(gAttackObjects[i].kind, 0) << i;
}

TEST_F(AttackObjectKinds, EveryHitOfTheIcePillarShortensItsLife) {
    gParty.totals[2] = 40;
    gEnemyKinds[TARGET_KIND].centreHeight = 10.0f;   // tall enough for the pillar rising from below
    Enemy& e = enemyAt(0.0f, 0.0f);
    AttackObject& ice = object(97, ATTACK_SIDE_PARTY, {0.0f, 0.0f, 0.0f});
    std::vector<int32_t> ages;
    float hp = e.hp;
    while (ice.kind != 0) {
        updateAttackObjects();
        if (e.hp < hp) ages.push_back(ice.age);
        hp = e.hp;
    }
    // A fresh serial every tenth age; each hit adds 25.
    ASSERT_GE(ages.size(), 2u);
    // Each hit lands when the age reaches a multiple of ten and then adds 25: the first at 70,
    // recorded as 95; the next at 100, recorded as 125.
    EXPECT_EQ(ages[0], 70 + 25);
    EXPECT_EQ(ages[1], 100 + 25);
}

TEST_F(AttackObjectWalls, ASwingThatMeetsAWallSparksAndEndsUnlessHitsAreSuspended) {
    // A 10-by-10 quad 2 units along +z, with the surface name as given.
    const RoomQuad wall = {{{5, -5, 2}, {5, 5, 2}, {-5, 5, 2}, {-5, -5, 2}}, "gake"};
    buildCollisionRoom({FLAT_FLOOR, wall});
    gParty.positions[0] = {0.0f, 0.0f, 0.5f};
    // The sparks' sound, as the mixer would take it.
    int32_t sparks = -1;
    // Finds the sound slot through the table, so the check does not depend on slot order.
    for (int32_t slot = 0; slot < SOUND_EFFECT_COUNT; ++slot)
        if (SOUND_EFFECT_TABLE[slot] == 359) sparks = slot;
    ASSERT_GE(sparks, 0);
    int32_t wasReady = gSound.ready;
    // Marks the mixer ready so sound requests are recorded. The old value is restored at the end.
    gSound.ready = 1;
    {
        float t = -1.0f;
        CollisionHit hit = {};
        // Confirms that the segment from z 1.3, one unit along +z, meets the wall, so the swing
        // below can reach it.
        ASSERT_EQ(castMapSegment(0.0f, 1.0f, 1.3f, 0.0f, 0.0f, 1.0f, &t, &hit), 1) << "the wall stands ahead";
        EXPECT_EQ(hitSurface(hit), SURFACE_CLIFF);
    }
    for (int32_t suspended : {1, 0}) {
        resetEffects(0);
        memset(gSound.effectRequests, 0, sizeof gSound.effectRequests);
        // gEventReady is one of the hit gates: while it is set, the swing neither ends nor sparks.
        gEventReady = suspended;
        AttackObject& a = object(2, ATTACK_SIDE_PARTY, {0.0f, 1.0f, 1.5f});
        a.velocity = {0.0f, 0.0f, 1.0f};
        a.wallCheck = 1;
        a.age = 5;   // inside the hit window
        updateAttackObjects();
        EXPECT_EQ(a.kind == 0, suspended == 0) << "suspended " << suspended;
        EXPECT_EQ(gSound.effectRequests[sparks], suspended == 0 ? 1 : 0) << "suspended " << suspended;
    }
    memset(gSound.effectRequests, 0, sizeof gSound.effectRequests);
    gSound.ready = wasReady;
    gEventReady = 0;
}

TEST_F(AttackObjectWalls, ABlowOnABreakableBlockCountsItDownFlashingItAndBreaksItAtZero) {
    buildCollisionRoom({FLAT_FLOOR});
    // The same quad is built again with the extra argument 1, matching blockId 1 in the record
    // below.
    buildCollisionRoom({{{{5, -5, 2}, {5, 5, 2}, {-5, 5, 2}, {-5, -5, 2}}, "gake"}}, 1);
    BreakableObjects& b = gBreakableObjects;
    b.count = 1;
    b.alive[0] = 1;
    b.blockId[0] = 1;
    gParty.positions[0] = {0.0f, 0.0f, 0.5f};
    auto swing = [] {
        AttackObject& a = object(2, ATTACK_SIDE_PARTY, {0.0f, 1.0f, 1.5f});
        a.velocity = {0.0f, 0.0f, 1.0f};
        a.wallCheck = 1;
        a.age = 5;
        updateAttackObjects();
        EXPECT_EQ(a.kind, 0);   // the block stops it
    };
    // At 100 hits left the block neither counts down nor flashes.
    b.hitsLeft[0] = 100;   // a block that never gives way
    swing();
    EXPECT_EQ(b.hitsLeft[0], 100);
    EXPECT_EQ(b.flashTimer[0], 0);
    EXPECT_EQ(b.alive[0], 1);

    // From 2, the first blow leaves 1 and flashes for 30 ticks, and the second breaks it.
    b.hitsLeft[0] = 2;
    swing();
    EXPECT_EQ(b.hitsLeft[0], 1);
    EXPECT_EQ(b.flashTimer[0], 30);
    EXPECT_EQ(b.alive[0], 1);
    swing();
    EXPECT_EQ(b.hitsLeft[0], 0);
    EXPECT_EQ(b.alive[0], 0);
}

TEST_F(HitResolutionFloorObjects, GrassIsCutAndAGateOpensOnItsLastHit) {
    int32_t grass = placeFloorObject({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, FLOOR_OBJECT_GRASS_A);
    int32_t gate = placeFloorObject({20.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, FLOOR_OBJECT_RETURN_GATE);
    ASSERT_GE(grass, 0);
    ASSERT_GE(gate, 0);
    AttackObject& a = object(2, ATTACK_SIDE_PARTY, {0.0f, 0.0f, 0.5f});
    a.hitRadius = 2.0f;
    EXPECT_EQ(resolveAttackHit(a), 1);
    // The cut grass keeps the serial, so that object cannot cut it twice.
    EXPECT_EQ(gFloorObjects[grass].recentAttacks[0], a.serial);
    EXPECT_EQ(resolveAttackHit(a), 0);   // once per serial
    AttackObject& b = object(2, ATTACK_SIDE_PARTY, {20.0f, 0.0f, 0.5f});
    b.hitRadius = 2.0f;
    int32_t hitsLeft = gFloorObjects[gate].hitPoints;
    ASSERT_GE(hitsLeft, 1);
    for (int32_t i = 0; i < hitsLeft; ++i) {
        // Each blow needs a fresh serial, or the gate would refuse it as already struck.
        b.serial = takeAttackSerial();
        EXPECT_EQ(resolveAttackHit(b), 1);
    }
    EXPECT_EQ(gFloorObjects[gate].state, FLOOR_OBJECT_ACTIVE);
    EXPECT_EQ(gFloorObjects[gate].wasHit, 1);
    // Enemies' attacks never strike floor objects.
    AttackObject& c = object(13, ATTACK_SIDE_ENEMY, {0.0f, 0.0f, 0.5f});
    c.hitRadius = 2.0f;
    EXPECT_EQ(resolveAttackHit(c), 0);
}

}  // namespace
