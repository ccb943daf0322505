// The run's loot: the chest tiers' and the drops' odds as their miss
// counters grow, the items' rank marks, and what an opened chest gives, on
// a small item table of its own.
#include "dungeon/loot_odds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/pickups.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "field/field_state.h"
#include "game/state_registry.h"
#include "shop/shop.h"
#include "tests/adventurers/collision_room.h"

namespace {

constexpr int32_t LUCK_CHARM = 2509;

// Two rank-1 items of equal weight (marks 11: weight 10), one of rank 2 by
// its second mark (40 and 21), one of rank 3 (31), one priced 0 that never
// takes part, and two unmarked ones; no item has rank 5.
const char ITEMS[] =
    ":Things#Things\n"
    "0001 Apple#10#0#0#0#0#Plan#wrhs(0)fa(11)#a1#A\n"
    "0002 Pear#10#0#0#0#0#Plan#wrhs(0)fa(11)#a1#P\n"
    "0003 Plum#10#0#0#0#0#Plan#wrhs(0)fa(4)(21)#a1#P\n"
    "0004 Fig#10#0#0#0#0#Plan#wrhs(0)fa(31)#a1#F\n"
    "0005 Dust#0#0#0#0#0#Plan#wrhs(0)fa(11)#a1#D\n"
    "3013 Map#10#0#0#0#0#Plan#wrhs(0)#a1#M\n"
    "2509 Luck#10#0#0#0#0#Plan#wrhs(0)#a1#L\n";

class Loot : public ::testing::Test {
protected:
    GameStateScope state;
    DungeonStageScope stage;

    void SetUp() override {
        parseItemTable(ITEMS, static_cast<int32_t>(strlen(ITEMS)));
        resetPartyState();
        resetPickups();
        resetBagState();
        resetDropOdds();
        resetFloorMap();
        gBagCapacity = 20;
        gChosenAdventurer = 0;
        gRun.dungeonIndex = 0;
        gRun.bossRushCourse = -1;
        gFloorIndex = 0;
        gHud.chestNoticeTimer = 0;
        seedRandom(4321);
        gWorldDraw.effectCounts.pickups = PICKUP_POOL_SIZE;
    }
    void TearDown() override { parseItemTable("", 0); }
    static int32_t livePickups() {
        int32_t n = 0;
        for (const Pickup& p : gPickups) n += p.kind != -1;
        return n;
    }
    static int32_t bagged() {
        int32_t n = 0;
        for (int32_t key : gBag) n += key != ITEM_KEY_NONE;
        return n;
    }
};

}  // namespace

TEST(LootMarks, MarksGiveRankAndWeight) {
    struct Case {
        int32_t mark, rank, weight;
    };
    const Case CASES[] = {{31, 3, 10}, {39, 3, 2}, {30, 3, 11}, {5, 5, 1}, {10, 1, 11}, {0, 0, 0}, {-56, 0, 0}};
    for (const Case& c : CASES) {
        RankMark m = decodeRankMark(c.mark);
        EXPECT_EQ(m.rank, c.rank) << "mark " << c.mark;
        EXPECT_EQ(m.weight, c.weight) << "mark " << c.mark;
    }
}

// The tier odds by dungeon with the counters a run has reached; every
// update then raises each counter by one.
TEST_F(Loot, ChestTierOddsFollowTheDungeonAndTheCounters) {
    struct Case {
        int32_t dungeon, floor, counter;
        float odds[CHEST_TIERS];
    };
    const Case CASES[] = {
        {0, 0, 50, {1.0f, 0, 0, 0, 0, 0}},                  // every chest tier 0
        {1, 0, 2, {1.0f, 0, 0, 0, 0, 0}},                   // tier 1 from counter 3
        {1, 0, 7, {0.9f, 0.1f, 0, 0, 0, 0}},
        {1, 0, 40, {0.8f, 0.2f, 0, 0, 0, 0}},               // capped
        {2, 0, 10, {0.765f, 0.2f, 0.035f, 0, 0, 0}},        // 0.4 capped, 0.005 x 7
        {3, 0, 0, {0, 0.96f, 0.04f, 0, 0, 0}},              // a zero counter still gives 0.04
        {5, 29, 100, {0, 0, 0, 0.75f, 0.2f, 0.05f}},
        {5, 30, 100, {0, 0, 0.75f, 0.2f, 0.05f, 0}},        // the deep floors count as dungeon 4
    };
    for (const Case& c : CASES) {
        gRun.dungeonIndex = c.dungeon;
        gFloorIndex = c.floor;
        updateChestTierOdds(1, 0);
        for (int32_t& n : gChestOdds.missCounters) n = c.counter;
        updateChestTierOdds(0, -1);
        for (int32_t t = 0; t < CHEST_TIERS; ++t)
            EXPECT_NEAR(gChestOdds.tierOdds[t], c.odds[t], 1e-6f) << "dungeon " << c.dungeon << " tier " << t;
        for (int32_t n : gChestOdds.missCounters) EXPECT_EQ(n, c.counter + 1) << "dungeon " << c.dungeon;
    }
}

// Worn, the luck charm now and then raises the counters by five at once.
TEST_F(Loot, TheLuckCharmRaisesTheCountersFaster) {
    gRun.dungeonIndex = 2;
    updateChestTierOdds(1, 0);
    int32_t steps[6] = {};
    for (int32_t i = 0; i < 50; ++i) {
        int32_t before = gChestOdds.missCounters[0];
        updateChestTierOdds(0, 0);
        int32_t step = gChestOdds.missCounters[0] - before;
        ASSERT_TRUE(step == 1 || step == 5);
        steps[step]++;
    }
    EXPECT_EQ(steps[5], 0) << "not worn";
    runningGameState().adventurers[0].equipment[0] = makeItemKey(LUCK_CHARM, 0, 0);
    for (int32_t i = 0; i < 200 && steps[5] == 0; ++i) {
        if (runningGameState().adventurers[0].equipment[0] >> ITEM_KEY_ID_SHIFT != LUCK_CHARM)
            runningGameState().adventurers[0].equipment[0] = makeItemKey(LUCK_CHARM, 0, 0);   // broke: a new one
        int32_t before = gChestOdds.missCounters[0];
        updateChestTierOdds(0, 0);
        steps[gChestOdds.missCounters[0] - before]++;
    }
    EXPECT_GT(steps[5], 0);
}

// Drop class 2 climbs 0.04 a miss from 0.02 to its cap of 0.2; on a floor
// with a boss it is 0.3; a drop of a class starts its counter over.
TEST_F(Loot, DropOddsClimbToTheirCapsAndTheBossFloorsValue) {
    updateDropOdds(1, 0);
    EXPECT_FLOAT_EQ(gDropOdds.odds[2], 0.02f);
    EXPECT_FLOAT_EQ(gDropOdds.odds[3], 0.008f);
    updateDropOdds(0, -1);
    updateDropOdds(0, -1);
    updateDropOdds(0, -1);   // counter 3
    EXPECT_NEAR(gDropOdds.odds[2], 0.14f, 1e-6f);
    EXPECT_FLOAT_EQ(gDropOdds.odds[1], 0.0f) << "class 1 waits for three misses";
    updateDropOdds(0, -1);
    updateDropOdds(0, -1);
    EXPECT_FLOAT_EQ(gDropOdds.odds[2], 0.2f);
    updateDropOdds(0, 2);
    EXPECT_FLOAT_EQ(gDropOdds.odds[2], 0.02f) << "the drop started class 2 over";
    EXPECT_EQ(gDropOdds.missCounters[2], 1);
    gFloorIndex = 4;   // dungeon 0's fifth floor has its boss
    ASSERT_TRUE(hasBossOnFloor());
    updateDropOdds(0, -1);
    EXPECT_FLOAT_EQ(gDropOdds.odds[2], 0.3f);
    EXPECT_FLOAT_EQ(gDropOdds.odds[4], 0.05f);
    EXPECT_LT(gDropOdds.odds[0], 0.1f) << "classes 0 and 1 keep their climb";
}

// A run begun the way the game begins one starts the odds afresh.
TEST_F(Loot, ARunStartsTheOddsAfresh) {
    for (int32_t& n : gDropOdds.missCounters) n = 40;
    for (int32_t& n : gChestOdds.missCounters) n = 40;
    beginExpedition();
    for (int32_t n : gDropOdds.missCounters) EXPECT_EQ(n, 1);
    for (int32_t n : gChestOdds.missCounters) EXPECT_EQ(n, 1);
    EXPECT_FLOAT_EQ(gDropOdds.odds[2], 0.02f);
}

// In dungeon 0 a chest gives a rank-1 item: each of the two of equal weight
// half of the time, never the one priced 0; it rises out of the chest for
// 120 frames, from 21 to 79, and then is in the bag.
TEST_F(Loot, ADungeonZeroChestGivesARankOneItemIntoTheBag) {
    updateChestTierOdds(1, 0);
    int32_t apples = 0;
    const int32_t ROLLS = 2000;
    for (int32_t i = 0; i < ROLLS; ++i) {
        resetPickups();
        ASSERT_EQ(rollChestLoot(1.0f, 2.0f, 3.0f), 1);
        const Pickup& p = gPickups[0];
        ASSERT_TRUE(p.kind == PICKUP_ITEM_FIRST + 1 || p.kind == PICKUP_ITEM_FIRST + 2) << p.kind;
        apples += p.kind == PICKUP_ITEM_FIRST + 1;
    }
    EXPECT_NEAR(apples / (double)ROLLS, 0.5, 0.04);
    EXPECT_EQ(gHud.chestNoticeTimer, 1);
    EXPECT_EQ(gHud.chestNoticeTier, 0);

    const Pickup& p = gPickups[0];
    EXPECT_EQ(p.state, PICKUP_RISING);
    EXPECT_FLOAT_EQ(p.y, 2.5f);
    int32_t kind = p.kind;
    for (int32_t frame = 0; frame < 120; ++frame) updatePickups();
    EXPECT_NEAR(p.y, 2.5f + 59 * 0.05f, 1e-4f);
    EXPECT_EQ(bagged(), 0);
    updatePickups();
    EXPECT_EQ(p.kind, -1);
    EXPECT_EQ(gBag[0] >> ITEM_KEY_ID_SHIFT, kind - PICKUP_ITEM_FIRST);
}

// Tier 2 (rank 3) comes from its one marked item; a rank nothing is marked
// with opens the chest and gives nothing.
TEST_F(Loot, ARankWithoutItemsGivesNothing) {
    gRun.dungeonIndex = 3;
    updateChestTierOdds(1, 0);
    gChestOdds.tierOdds[1] = 0.0f;
    gChestOdds.tierOdds[2] = 1.0f;
    ASSERT_EQ(rollChestLoot(0.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(gPickups[0].kind, PICKUP_ITEM_FIRST + 4);
    resetPickups();
    gChestOdds = ChestOdds{};
    gChestOdds.tierOdds[4] = 1.0f;   // rank 5: none
    EXPECT_EQ(rollChestLoot(0.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(livePickups(), 0);
    EXPECT_EQ(gHud.chestNoticeTier, 4) << "the chest was opened all the same";
}

// With every pickup slot taken the item goes straight into the bag; with
// the bag full as well nothing is gained and the roll says so.
TEST_F(Loot, AFullPickupPoolBagsTheItemAtOnce) {
    updateChestTierOdds(1, 0);
    for (Pickup& p : gPickups) p.kind = 0;
    EXPECT_FALSE(dropPickup(&gParty, 0.0f, 0.0f, 0.0f, PICKUP_ITEM_FIRST + 1));
    ASSERT_EQ(rollChestLoot(0.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(bagged(), 1);
    for (int32_t i = 0; i < gBagCapacity; ++i) gBag[i] = makeItemKey(3, 0, 0);
    EXPECT_EQ(rollChestLoot(0.0f, 0.0f, 0.0f), 0);
    for (int32_t i = 0; i < gBagCapacity; ++i) EXPECT_EQ(gBag[i] >> ITEM_KEY_ID_SHIFT, 3);
}

// The first chest of dungeon 1's fifteenth floor holds the old map, once.
TEST_F(Loot, TheForestPrizeChestGivesItsMapOnce) {
    gRun.dungeonIndex = 1;
    gFloorIndex = 14;
    updateChestTierOdds(1, 0);
    ASSERT_EQ(rollChestLoot(0.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(gPickups[0].kind, PICKUP_ITEM_FIRST + ITEM_PRIZE);
    EXPECT_TRUE(runningGameState().storyFlags[FLAG_PRIZE_CHEST_OPENED]);
    ASSERT_EQ(rollChestLoot(0.0f, 0.0f, 0.0f), 1);
    EXPECT_NE(gPickups[1].kind, PICKUP_ITEM_FIRST + ITEM_PRIZE);
}

// Dungeon 5's treasure floors choose by the chest's place: the left ones
// from every rank, the right ones from rank 6 up (none here), the middle
// ones may hold a hand-picked item the table lacks, which is refused.
TEST_F(Loot, TheTreasureFloorsChooseByTheChestsPlace) {
    gRun.dungeonIndex = 5;
    gFloorIndex = 29;
    updateChestTierOdds(1, 0);
    gChestOdds.missCounters[0] = 7;
    ASSERT_EQ(rollChestLoot(-50.0f, 0.0f, 0.0f), 1);
    EXPECT_GE(gPickups[0].kind, PICKUP_ITEM_FIRST + 1);
    EXPECT_LE(gPickups[0].kind, PICKUP_ITEM_FIRST + 4);
    EXPECT_EQ(gChestOdds.missCounters[0], 7) << "no tier roll, no odds moved";
    EXPECT_EQ(rollChestLoot(-30.0f, 0.0f, 0.0f), 0);
    int32_t given = 0;
    for (int32_t i = 0; i < 40; ++i) given += rollChestLoot(-40.0f, 0.0f, 0.0f);
    EXPECT_GT(given, 0) << "some middle chests pick from the table";
    EXPECT_LT(given, 40) << "the hand-picked ids are not in this table";
}
