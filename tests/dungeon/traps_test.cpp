// The floor's traps: when they spring (reach, arming, floor condition 21,
// the ward and story flag 216), what each kind does, and Rerado's sense
// for trap chests; on a flat floor of a dungeon stage.
#include "dungeon/traps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "game/state_registry.h"
#include "shop/shop.h"
#include "tests/adventurers/collision_room.h"

namespace {

constexpr int32_t CONDITION_TRAPS_ARMED = 21;
constexpr int32_t TRAP_WARD = 2508;

class Traps : public ::testing::Test {
protected:
    GameStateScope state;
    DungeonStageScope stage;

    void SetUp() override {
        resetPartyState();
        resetFloorMap();
        resetMapCollision();
        resetFloorGenerator();
        resetFloorConditions();
        resetFloorObjects();
        resetEnemyPool();
        resetEnemyKinds();
        resetAttackObjects();
        resetDungeonControlState();
        gChosenAdventurer = 0;
        seedRandom(77);
        buildCollisionRoom({FLAT_FLOOR});
        gParty.positions[0] = Vector3{0.0f, 0.0f, 0.0f};
    }
    static TrapEntry& trapAt(int32_t slot, float x, float z, int32_t kind, int32_t armed) {
        TrapEntry& t = gFloorPlan.trapList[slot];
        t = TrapEntry{};
        t.position = Vector3{x, 0.0f, z};
        t.kind = kind;
        t.armed = armed;
        return t;
    }
    static void activateCondition(int32_t id) {
        gFloorConditionList.count = 1;
        gFloorConditionList.ids[0] = id;
    }
    static int32_t liveAttacks(int32_t kind) {
        int32_t n = 0;
        for (const AttackObject& a : gAttackObjects) n += a.kind == kind;
        return n;
    }
    static int32_t liveEnemies() {
        int32_t n = 0;
        for (const Enemy& e : gEnemies) n += e.state != ENEMY_FREE;
        return n;
    }
};

}  // namespace

// An armed trap springs within 6.0 of the character, the edge included; an
// unarmed one only while floor condition 21 holds, and then like an armed one.
TEST_F(Traps, AnUnarmedTrapSpringsOnlyUnderCondition21AndReachIsSix) {
    struct Case {
        float distance;
        int32_t armed;
        bool condition21;
        bool springs;
    };
    const Case CASES[] = {
        {0.0f, 1, false, true},   {6.0f, 1, false, true},  {6.05f, 1, false, false},
        {3.0f, 0, false, false},  {3.0f, 0, true, true},   {6.05f, 0, true, false},
    };
    for (const Case& c : CASES) {
        resetFloorConditions();
        if (c.condition21) activateCondition(CONDITION_TRAPS_ARMED);
        gParty.hitCooldown = 0;
        gParty.ailmentTimers[1] = 0;
        TrapEntry& t = trapAt(0, c.distance * sinf(0.7f), c.distance * cosf(0.7f), 8, c.armed);
        checkTrapProximity();
        EXPECT_EQ(t.kind == 0, c.springs) << "distance " << c.distance << " armed " << c.armed;
        EXPECT_EQ(gParty.ailmentTimers[1], c.springs ? 1800 : 0) << "distance " << c.distance;
        EXPECT_EQ(gParty.hitCooldown, c.springs ? 60 : 0) << "distance " << c.distance;
    }
}

// Story flag 216 and the worn ward block a trap: it does nothing, gives no
// hit cooldown, and is spent all the same.
TEST_F(Traps, BlockedTrapsAreSpentAndSilent) {
    runningGameState().storyFlags[FLAG_NO_ENEMIES] = 1;
    EXPECT_EQ(triggerTrap(0.0f, 0.0f, 10), 0);
    EXPECT_EQ(gDungeonControl.warpTimer, 0);
    TrapEntry& t = trapAt(0, 1.0f, 1.0f, 8, 1);
    checkTrapProximity();
    EXPECT_EQ(t.kind, 0) << "spent";
    EXPECT_EQ(gParty.ailmentTimers[1], 0);
    EXPECT_EQ(gParty.hitCooldown, 0);

    runningGameState().storyFlags[FLAG_NO_ENEMIES] = 0;
    runningGameState().adventurers[0].equipment[0] = makeItemKey(TRAP_WARD, 0, 0);
    TrapEntry& warded = trapAt(1, 1.0f, 1.0f, 8, 1);
    checkTrapProximity();
    EXPECT_EQ(warded.kind, 0);
    EXPECT_EQ(gParty.ailmentTimers[1], 0) << "the ward took it";
    EXPECT_EQ(gParty.hitCooldown, 0);
    EXPECT_EQ(triggerTrap(0.0f, 0.0f, 7), runningGameState().adventurers[0].equipment[0] >> ITEM_KEY_ID_SHIFT != TRAP_WARD)
        << "the ward keeps acting until it breaks";
}

// Traps lie in the floor plan of every stage; on the shop floor they are
// never live.
TEST_F(Traps, NoTrapSpringsOnTheShopFloor) {
    gCurrentStage->maptype = 0;
    TrapEntry& t = trapAt(0, 0.0f, 0.0f, 8, 1);
    checkTrapProximity();
    EXPECT_EQ(t.kind, 8);
    EXPECT_EQ(gParty.ailmentTimers[1], 0);
}

// Arrows start 15, 18 and 21 away and fly back at the point; stones fall
// from 17 + i and more around it; kind 3 starts lower.
TEST_F(Traps, ArrowsFlyInAndStonesFall) {
    ASSERT_EQ(triggerTrap(4.0f, -3.0f, 1), 1);
    ASSERT_EQ(liveAttacks(TRAP_ARROW), 3);
    const float DISTANCES[3] = {15.0f, 18.0f, 21.0f};
    int32_t k = 0;
    for (const AttackObject& a : gAttackObjects) {
        if (a.kind != TRAP_ARROW) continue;
        float dx = a.position.x - 4.0f, dz = a.position.z + 3.0f;
        EXPECT_NEAR(hypotf(dx, dz), DISTANCES[k], 1e-3f) << "arrow " << k;
        // Its flight points back at the trap.
        float along = (a.velocity.x * -dx + a.velocity.z * -dz) / (hypotf(a.velocity.x, a.velocity.z) * hypotf(dx, dz));
        EXPECT_NEAR(along, 1.0f, 1e-3f) << "arrow " << k;
        ++k;
    }
    resetAttackObjects();
    ASSERT_EQ(triggerTrap(0.0f, 0.0f, 2), 1);
    ASSERT_EQ(liveAttacks(TRAP_ROCK), 10);
    int32_t i = 0;
    for (const AttackObject& a : gAttackObjects) {
        if (a.kind != TRAP_ROCK) continue;
        float d = hypotf(a.position.x, a.position.z);
        EXPECT_GE(d, 2.0f);
        EXPECT_LE(d, 8.0f);
        float base = 15.0f + 2.0f * static_cast<float>(i) + 2.0f;   // dropped from 2 above the given height
        EXPECT_GE(a.position.y, base) << "stone " << i;
        EXPECT_LT(a.position.y, base + 4.0f) << "stone " << i;
        ++i;
    }
    resetAttackObjects();
    ASSERT_EQ(triggerTrap(0.0f, 0.0f, 3), 1);
    float lowest = 100.0f;
    for (const AttackObject& a : gAttackObjects)
        if (a.kind == TRAP_ROCK && a.position.y < lowest) lowest = a.position.y;
    EXPECT_GE(lowest, 13.0f);
    EXPECT_LT(lowest, 17.0f);
}

// Kind 4 puts a slime in each quarter in the open; a quarter turns on to
// the next heading while the walls leave no room far enough from the
// character, and in a closet every heading is refused.
TEST_F(Traps, SlimesComeOutOneAQuarterAndNoneWithoutRoom) {
    ASSERT_EQ(triggerTrap(0.0f, 0.0f, 4), 1);
    EXPECT_EQ(liveEnemies(), 4);
    for (const Enemy& e : gEnemies) {
        if (e.state == ENEMY_FREE) continue;
        EXPECT_EQ(e.kind, 2);
        EXPECT_NEAR(hypotf(e.position.x, e.position.z), 9.0f, 1e-3f);
    }
    resetEnemyPool();
    resetMapCollision();
    // A corridor 2 wide along z, shut at -z: every quarter ends up heading
    // down it, to 9 along +z.
    const RoomQuad EAST = {{{1, 0, -20}, {1, 5, -20}, {1, 5, 20}, {1, 0, 20}}, "gake"};
    const RoomQuad WEST = {{{-1, 0, -20}, {-1, 5, -20}, {-1, 5, 20}, {-1, 0, 20}}, "gake"};
    const RoomQuad SOUTH = {{{-20, 0, -1}, {-20, 5, -1}, {20, 5, -1}, {20, 0, -1}}, "gake"};
    const RoomQuad NORTH = {{{-20, 0, 1}, {-20, 5, 1}, {20, 5, 1}, {20, 0, 1}}, "gake"};
    buildCollisionRoom({FLAT_FLOOR, EAST, WEST, SOUTH});
    ASSERT_EQ(triggerTrap(0.0f, 0.0f, 4), 1);
    EXPECT_EQ(liveEnemies(), 4);
    for (const Enemy& e : gEnemies) {
        if (e.state == ENEMY_FREE) continue;
        EXPECT_NEAR(e.position.z, 9.0f, 1e-3f);
    }
    resetEnemyPool();
    resetMapCollision();
    buildCollisionRoom({FLAT_FLOOR, EAST, WEST, SOUTH, NORTH});
    ASSERT_EQ(triggerTrap(0.0f, 0.0f, 4), 1);
    EXPECT_EQ(liveEnemies(), 0);
}

// Kind 5 rings the point with eight orbiting slimes; kind 9 leaves a beaten
// red bomb that goes off like a kicked one.
TEST_F(Traps, OrbitingSlimesAndABeatenBomb) {
    ASSERT_EQ(triggerTrap(2.0f, 3.0f, 5), 1);
    int32_t slot = 0;
    for (const Enemy& e : gEnemies) {
        if (e.state == ENEMY_FREE) continue;
        EXPECT_EQ(e.trapSpawned, 1);
        EXPECT_EQ(e.orbitSlot, slot);
        EXPECT_FLOAT_EQ(e.orbitCentre.x, 2.0f);
        EXPECT_FLOAT_EQ(e.orbitCentre.z, 3.0f);
        EXPECT_NEAR(hypotf(e.position.x - 2.0f, e.position.z - 3.0f), 10.0f, 1e-3f);
        ++slot;
    }
    EXPECT_EQ(slot, 8);
    resetEnemyPool();
    ASSERT_EQ(triggerTrap(0.0f, 0.0f, 9), 1);
    const Enemy& bomb = gEnemies[0];
    EXPECT_EQ(bomb.kind, 37);
    EXPECT_EQ(bomb.state, ENEMY_DYING);
    EXPECT_EQ(bomb.kicked, 1);
    EXPECT_EQ(bomb.trapSpawned, 2);
    EXPECT_FLOAT_EQ(bomb.hp, 0.0f);
    EXPECT_NEAR(bomb.position.x, 9.0f * sinf(PI / 4.0f), 1e-4f);
    EXPECT_NEAR(bomb.position.z, 9.0f * cosf(PI / 4.0f), 1e-4f);
}

// Gas puts the character to sleep within 12 and paralyses the awake,
// standing enemies there; the slick reaches her anywhere; the warp starts
// the control's warp; an unknown kind goes off doing nothing.
TEST_F(Traps, GasSlickWarpAndUnknownKinds) {
    Enemy* nearEnemy = spawnEnemy(5.0f, 0.0f, 0.0f, 0);
    Enemy* asleep = spawnEnemy(-5.0f, 0.0f, 0.0f, 0);
    Enemy* far = spawnEnemy(0.0f, 0.0f, 13.0f, 0);
    ASSERT_TRUE(nearEnemy && asleep && far);
    asleep->dormancy = ENEMY_ASLEEP_UNTIL_NEAR;
    gParty.positions[0] = Vector3{0.0f, 0.0f, 12.0f};
    ASSERT_EQ(triggerTrap(0.0f, 0.0f, 6), 1);
    EXPECT_EQ(gParty.ailmentTimers[0], 180);
    EXPECT_EQ(nearEnemy->paralysis, 180);
    EXPECT_EQ(asleep->paralysis, 0);
    EXPECT_EQ(far->paralysis, 0);

    gParty.positions[0] = Vector3{0.0f, 0.0f, 500.0f};
    ASSERT_EQ(triggerTrap(0.0f, 0.0f, 8), 1);
    EXPECT_EQ(gParty.ailmentTimers[1], 1800) << "a slick reaches her wherever she stands";
    ASSERT_EQ(triggerTrap(0.0f, 0.0f, 10), 1);
    EXPECT_EQ(gDungeonControl.warpTimer, 1);
    gDungeonControl.warpTimer = 0;
    EXPECT_EQ(triggerTrap(0.0f, 0.0f, 7), 1);
    EXPECT_EQ(gDungeonControl.warpTimer, 0);
}

// Rerado feels a closed trap chest within 3 and warns of it.
TEST_F(Traps, ReradoSensesATrapChestNearby) {
    int32_t chest = placeFloorObject(Vector3{2.0f, 0.0f, 0.0f}, Vector3{1.0f, 1.0f, 1.0f}, 0.0f,
                                     FLOOR_OBJECT_TRAP_CHEST);
    ASSERT_GE(chest, 0);
    gParty.promptKind = 5;
    checkTrapProximity();
    EXPECT_EQ(gParty.hitCounter, 0) << "only Rerado senses it";
    gChosenAdventurer = 1;
    checkTrapProximity();
    EXPECT_EQ(gParty.promptKind, 0);
    EXPECT_EQ(gParty.hitCounter, 1);
    gParty.hitCounter = 0;
    gParty.positions[0] = Vector3{5.5f, 0.0f, 0.0f};
    checkTrapProximity();
    EXPECT_EQ(gParty.hitCounter, 0) << "3.5 away";
}
