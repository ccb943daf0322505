// What lies on the floor on its way into the bag: items out of a chest
// rising into it, gems that live four seconds and are pushed out of walls,
// items that bounce and settle.
#include "dungeon/pickups.h"

#include <gtest/gtest.h>

#include <cstring>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "field/field_state.h"
#include "game/state_registry.h"
#include "platform/window.h"
#include "shop/shop.h"
#include "tests/adventurers/collision_room.h"

namespace {

constexpr int32_t BREAD = 4001;

// A floor at y 0 with a cliff wall at x = -5, on a dungeon stage; the
// pickups' frames run as the field frame runs them, the renderer's mark
// over the whole pool.
class BagPickups : public ::testing::Test {
protected:
    GameStateScope state;
    DungeonStageScope stage;

    void SetUp() override {
        resetPartyState();
        resetFloorMap();
        resetMapCollision();
        resetPickups();
        resetBagState();
        gBagCapacity = 20;
        gParty.positions[0] = Vector3{-10.0f, 0.0f, 0.0f};   // beyond the wall
        buildCollisionRoom({FLAT_FLOOR, {{{-5, 0, -20}, {-5, 5, -20}, {-5, 5, 20}, {-5, 0, 20}}, "gake"}});
        gWorldDraw.effectCounts.pickups = PICKUP_POOL_SIZE;
    }
    static Pickup& place(int32_t slot, int32_t kind, int32_t pickupState, Vector3 at, Vector3 velocity = {}) {
        Pickup& p = gPickups[slot];
        p = Pickup{};
        p.kind = kind;
        p.state = pickupState;
        p.timeScale = 1.0f;
        p.x = at.x, p.y = at.y, p.z = at.z;
        p.vx = velocity.x, p.vy = velocity.y, p.vz = velocity.z;
        return p;
    }
};

}  // namespace

// Out of a chest an item rises from frame 21 to 79 and goes into the bag at
// frame 120; a frozen one waits.
TEST_F(BagPickups, AChestItemRisesThenGoesIntoTheBag) {
    Pickup& p = place(3, PICKUP_ITEM_FIRST + BREAD, PICKUP_RISING, {1.0f, 0.0f, 1.0f});
    p.itemFlags = 1;
    p.plus = 2;
    Pickup& held = place(4, PICKUP_ITEM_FIRST + BREAD, PICKUP_RISING, {2.0f, 0.0f, 1.0f});
    held.frozen = 1;
    for (int32_t frame = 0; frame < 120; frame++) updatePickups();
    EXPECT_EQ(p.kind, PICKUP_ITEM_FIRST + BREAD);
    EXPECT_NEAR(p.y, 59 * 0.05f, 1e-4f);
    EXPECT_EQ(gBag[0], ITEM_KEY_NONE);
    updatePickups();
    EXPECT_EQ(p.kind, -1);
    EXPECT_EQ(gBag[0], makeItemKey(BREAD, ITEM_KEY_UNIDENTIFIED, 2));
    EXPECT_EQ(held.kind, PICKUP_ITEM_FIRST + BREAD);
    EXPECT_EQ(held.age, 0) << "a frozen pickup does not age";
    EXPECT_FLOAT_EQ(held.y, 0.0f);
}

// A gem pulled toward a character beyond a wall stays on its side of the
// wall, and is gone at frame 240 wherever it is; one over no ground is gone
// once it has fallen below -1.
TEST_F(BagPickups, GemsStayOutOfWallsAndLiveFourSeconds) {
    Pickup& gem = place(0, 2, PICKUP_LOOSE, {-3.0f, 1.0f, 0.0f}, {-0.5f, 0.0f, 0.0f});
    Pickup& lost = place(1, 1, PICKUP_LOOSE, {-40.0f, 0.5f, -40.0f});   // a cell without a block
    bool lostGone = false;
    for (int32_t frame = 0; frame < 239; frame++) {
        updatePickups();
        ASSERT_EQ(gem.kind, 2) << "frame " << frame;
        EXPECT_GT(gem.x, -5.0f) << "frame " << frame;
        EXPECT_GE(gem.y, 0.0f) << "frame " << frame;
        if (lost.kind == -1 && !lostGone) {
            lostGone = true;
            EXPECT_LT(frame, 60);
        }
    }
    EXPECT_TRUE(lostGone);
    updatePickups();
    EXPECT_EQ(gem.kind, -1) << "gone at 240";
}

// A landing faster than 0.3 bounces back at 0.7 of its speed; a slower one
// stops, and an item then settles and waits for good.
TEST_F(BagPickups, AnItemBouncesUntilASlowLandingSettlesIt) {
    Pickup& item = place(10, PICKUP_ITEM_FIRST + BREAD, PICKUP_LOOSE, {0.0f, 4.0f, 0.0f}, {0.05f, 0.0f, 0.0f});
    int32_t bounces = 0;
    float lastVy = 0.0f;
    for (int32_t frame = 0; frame < 400 && item.state == PICKUP_LOOSE; frame++) {
        updatePickups();
        if (lastVy < 0.0f && item.vy > 0.0f) {
            EXPECT_FLOAT_EQ(item.y, 0.0f);
            EXPECT_LT(lastVy - 0.05f, -0.3f) << "only a fast landing bounces";
            bounces++;
        }
        lastVy = item.vy;
    }
    EXPECT_GE(bounces, 1);
    ASSERT_EQ(item.state, PICKUP_SETTLED);
    EXPECT_FLOAT_EQ(item.y, 0.0f);
    EXPECT_FLOAT_EQ(item.groundHeight, 0.0f);
    EXPECT_FLOAT_EQ(item.vx, 0.0f);
    EXPECT_FLOAT_EQ(item.vz, 0.0f);
    float x = item.x;
    for (int32_t frame = 0; frame < 1500; frame++) updatePickups();
    EXPECT_EQ(item.kind, PICKUP_ITEM_FIRST + BREAD) << "a settled item never expires";
    EXPECT_FLOAT_EQ(item.x, x);

    Pickup& soft = place(11, PICKUP_ITEM_FIRST + BREAD, PICKUP_LOOSE, {3.0f, 0.1f, 0.0f}, {0.0f, -0.15f, 0.0f});
    updatePickups();
    EXPECT_EQ(soft.state, PICKUP_SETTLED) << "settles at its first landing";
}

// Gem kinds 1, 2, 3, 0 for the draws 0..3; the first, third, fifth call of
// a floor takes the first kind the party wishes for, the others keep their
// draw; with no wish every call keeps it.
TEST(SpawnDropKinds, EverySecondGemFollowsThePartysFirstWish) {
    GameStateScope state;
    const int32_t CALLS = 8;
    int32_t drawn[CALLS];
    seedRandom(5);
    for (int32_t& k : drawn) k = ((randomInt() & 3) + 1) & 3;
    const struct {
        uint8_t wishes[PARTY_WISH_FLAGS];
        int32_t wished;   // -1 none
    } CASES[] = {{{0, 0, 0, 0}, -1}, {{0, 0, 1, 1}, 3}, {{1, 0, 0, 1}, 1}, {{0, 0, 0, 1}, 0}};
    for (const auto& c : CASES) {
        resetPickups();
        memcpy(gParty.wishFlags, c.wishes, sizeof c.wishes);
        seedRandom(5);
        for (int32_t i = 0; i < CALLS; i++)
            EXPECT_EQ(pickDropKind(), i % 2 == 0 && c.wished >= 0 ? c.wished : drawn[i]) << "wish " << c.wished << " call " << i;
    }
}

TEST(PickupPlus, TheDrawGivesThePlusLevel) {
    const struct {
        int32_t r, plus;
    } CASES[] = {{0, 0}, {49, 0}, {50, 1}, {69, 1}, {70, 2}, {84, 2}, {85, 3}, {94, 3}, {95, 4}, {99, 4}, {12350, 1}};
    for (const auto& c : CASES) EXPECT_EQ(plusForRoll(c.r), c.plus) << "r " << c.r;
}

// Sprayed items draw a random plus, +0 in about half of the cases, except
// the ids 3200..3299, which never carry one; gems carry none.
TEST_F(BagPickups, MaterialsNeverGetARandomPlus) {
    struct Case {
        int32_t id;
        bool plain;
    };
    for (Case c : {Case{3199, false}, Case{3200, true}, Case{3299, true}, Case{3300, false}}) {
        resetPickups();
        seedRandom(99);
        sprayDropsRandomPlus(&gParty, 0.0f, 1.0f, 0.0f, c.id + PICKUP_ITEM_FIRST, PICKUP_POOL_SIZE, 0.5f, 0, 0);
        int32_t plain = 0;
        for (const Pickup& p : gPickups) {
            ASSERT_EQ(p.kind, c.id + PICKUP_ITEM_FIRST);
            ASSERT_GE(p.plus, 0);
            ASSERT_LE(p.plus, 4);
            plain += p.plus == 0;
        }
        if (c.plain) {
            EXPECT_EQ(plain, PICKUP_POOL_SIZE) << c.id;
        } else {
            EXPECT_NEAR(plain, PICKUP_POOL_SIZE / 2, 25) << c.id;
        }
    }
}

// Gems take the first 136 slots and items the rest. Slots all in use turn a
// drop away before any draw; a freed slot is taken again, first free first,
// and the counts follow the records through the gems' ends and a clear.
TEST_F(BagPickups, FullSlotsTurnADropAwayAndAFreedSlotIsTakenFirst) {
    auto expectCounts = [](const char* when) {
        int32_t all = 0, gemSlots = 0;
        for (int32_t i = 0; i < PICKUP_POOL_SIZE; ++i) {
            all += gPickups[i].kind != -1;
            gemSlots += i < PICKUP_GEM_SLOTS && gPickups[i].kind != -1;
        }
        EXPECT_EQ(gPickupsInUse.all, all) << when;
        EXPECT_EQ(gPickupsInUse.gemSlots, gemSlots) << when;
    };
    const int32_t item = PICKUP_ITEM_FIRST + BREAD;
    seedRandom(7);
    sprayDrops(nullptr, 0.0f, 1.0f, 0.0f, 2, PICKUP_POOL_SIZE, 0.5f, 0, 0, 0, 0);
    EXPECT_EQ(gPickups[PICKUP_GEM_SLOTS - 1].kind, 2);
    EXPECT_EQ(gPickups[PICKUP_GEM_SLOTS].kind, -1);
    expectCounts("gems");
    uint32_t before = gRandomState;
    sprayDrops(nullptr, 0.0f, 1.0f, 0.0f, 1, 3, 0.5f, 0, 0, 0, 0);
    EXPECT_EQ(gRandomState, before) << "no gem slot free";
    sprayDrops(nullptr, 0.0f, 1.0f, 0.0f, item, PICKUP_POOL_SIZE, 0.5f, 0, 0, 0, 0);
    EXPECT_EQ(gPickups[PICKUP_GEM_SLOTS].kind, item);
    EXPECT_EQ(gPickups[PICKUP_POOL_SIZE - 1].kind, item);
    expectCounts("items");
    before = gRandomState;
    EXPECT_FALSE(dropPickup(nullptr, 0.0f, 0.0f, 0.0f, item));
    sprayDrops(nullptr, 0.0f, 1.0f, 0.0f, item, 2, 0.5f, 0, 0, 0, 0);
    EXPECT_EQ(gRandomState, before) << "the pool is full";
    freePickup(gPickups[40]);
    freePickup(gPickups[150]);
    expectCounts("two freed");
    EXPECT_TRUE(dropPickup(nullptr, 0.0f, 0.0f, 0.0f, item));
    EXPECT_EQ(gPickups[40].kind, item);
    sprayDrops(nullptr, 0.0f, 1.0f, 0.0f, 3, 2, 0.5f, 0, 0, 0, 0);
    EXPECT_EQ(gPickups[150].kind, -1) << "beyond the gems' slots";
    sprayDrops(nullptr, 0.0f, 1.0f, 0.0f, item, 2, 0.5f, 0, 0, 0, 0);
    EXPECT_EQ(gPickups[150].kind, item);
    expectCounts("taken again");
    for (int32_t frame = 0; frame < 240; ++frame) updatePickups();
    EXPECT_EQ(gPickups[0].kind, -1) << "the gems are gone at 240";
    expectCounts("the gems gone");
    resetPickups();
    expectCounts("cleared");
}

// Thirty-two popups run at once; the thirty-third is not shown.
TEST(PickupPopups, TheThirtyThirdPopupIsDropped) {
    for (NumberPopup& p : gNumberPopups) p = NumberPopup{};
    for (int32_t i = 0; i < NUMBER_POPUP_COUNT; ++i) spawnDamagePopup(0.0f, 0.0f, 0.0f, i, i % 2 ? 5 : 1);
    spawnNumberPopup(0.0f, 0.0f, 0.0f, 999, 1);
    for (int32_t i = 0; i < NUMBER_POPUP_COUNT; ++i) {
        EXPECT_EQ(gNumberPopups[i].value, i);
        EXPECT_EQ(gNumberPopups[i].duration, i % 2 ? 90 : 60) << "damage lasts 90 for type 5 only";
    }
    gNumberPopups[7].timer = 0;
    spawnNumberPopup(0.0f, 0.0f, 0.0f, 999, 3);
    EXPECT_EQ(gNumberPopups[7].value, 999);
    EXPECT_EQ(gNumberPopups[7].duration, 90);
    for (NumberPopup& p : gNumberPopups) p = NumberPopup{};
}
