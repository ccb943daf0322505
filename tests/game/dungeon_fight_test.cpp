// A whole dungeon floor fought by the pad (tests/harness/fight_driver.h): a
// run of the Hall of Trials begun the way the game begins one, the floor
// peopled from the spawn lists, and the adventurer steered with the pad from
// room to room to the nearest living enemy and swinging when it is close,
// until no enemy of the floor is left or the run ends in defeat. Twice from
// the same seed in one process, to the same run checksum at the same tick.
// And the floor's risks and rewards met the same way: a chest opened, an
// enemy's drop picked up, a trap walked onto.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/dialogs.h"
#include "engine/input.h"
#include "field/field.h"
#include "platform/window.h"
#include "shop/shop.h"
#include "tests/harness/buttons.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/harness.h"
#include "tests/test_files.h"

namespace {

// Vuror, the first adventurer the guild offers, on a floor of fifteen
// enemies that he clears in some 5,300 ticks: both runs, boots included,
// take under three seconds on the recording device.
constexpr uint32_t SEED = RECORDED_FIGHT_SEED;
constexpr int32_t ADVENTURER = 0;
constexpr int32_t HALL_OF_TRIALS = 0;

// The Hall of Trials' first floor, begun on the saved game (changed by
// change, when given).
bool startFirstFloor(uint32_t seed, void (*change)(GameState& game) = nullptr) {
    FightStart start;
    start.seed = seed;
    start.adventurer = ADVENTURER;
    start.dungeon = HALL_OF_TRIALS;
    start.floor = 0;
    start.change = change;
    bool started = startFightFloor(start);
    EXPECT_TRUE(started) << "the Hall of Trials' first floor came up";
    return started;
}

RecordedFight fightFirstFloor() {
    RecordedFight run = fightRecordedFloor();
    EXPECT_GT(run.fight.enemies, 0) << "the Hall of Trials' first floor came up, peopled";
    for (int32_t i = 0; i < gHeadlessMessageBoxes.total && i < HEADLESS_MESSAGE_BOX_MAX; ++i)
        ADD_FAILURE() << "message box: " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
    return run;
}

// ---- The floor's rooms hold her in. A room's open side meets its
// neighbour's wall end-on at the seam between their cells; she walks along
// the seam past every room's corners, a quarter unit inside it, and then
// turns out across the other seam, as the fight's way-finding once led her.
constexpr float CELL_SPAN = 40.0f;   // a room's cell
constexpr float SEAM_INSET = 0.25f;
constexpr float SEAM_RUN_UP = 3.0f;
constexpr int32_t SEAM_WALK_TICKS = 45;

struct CornerEscape {
    bool escaped = false;
    int32_t row = 0, col = 0;
    float x = 0.0f, z = 0.0f;
    int32_t tries = 0;
};

// The grid's column of an x (its row of a z): column c spans x from
// 20 - 40 (c + 1) to 20 - 40 c.
int32_t cellOf(float v) { return (int32_t)floorf((20.0f - v) / CELL_SPAN); }

// Holds the pad toward (x, z) for a while; false once she has left the
// floor's rooms or sunk under their floors.
bool walkToward(float x, float z) {
    for (int32_t t = 0; t < SEAM_WALK_TICKS; ++t) {
        holdButtons(isDialogActive() ? (t % 2 == 0 ? BUTTON_CANCEL : 0) : padToward(x, z), 1);
        const Vector3& at = gParty.positions[0];
        if (at.y < -1.0f || !roomAt(cellOf(at.x), cellOf(at.z))) return false;
    }
    return true;
}

CornerEscape walkEveryRoomCorner() {
    CornerEscape result;
    if (!startFirstFloor(SEED)) return result;
    for (int32_t row = 0; row < MAP_GRID_SIZE && !result.escaped; ++row)
        for (int32_t col = 0; col < MAP_GRID_SIZE && !result.escaped; ++col) {
            if (!roomAt(col, row)) continue;
            float east = 20.0f - CELL_SPAN * (float)col, north = 20.0f - CELL_SPAN * (float)row;
            for (int32_t corner = 0; corner < 8 && !result.escaped; ++corner) {
                float sx = corner & 1 ? 1.0f : -1.0f, sz = corner & 2 ? 1.0f : -1.0f;
                float cx = sx > 0.0f ? east : east - CELL_SPAN, cz = sz > 0.0f ? north : north - CELL_SPAN;
                bool alongX = (corner & 4) != 0;
                // Along one seam toward the corner, then out across the other.
                float startX = alongX ? cx - sx * SEAM_RUN_UP : cx - sx * SEAM_INSET;
                float startZ = alongX ? cz - sz * SEAM_INSET : cz - sz * SEAM_RUN_UP;
                // Only where she can stand: no wall of the room's own on the seam.
                float midX = east - CELL_SPAN / 2.0f, midZ = north - CELL_SPAN / 2.0f;
                if (!segmentOpen(startX, startZ, midX - startX, midZ - startZ)) continue;
                placePlayer(startX, startZ, 0.0f);
                gParty.positions[0].y = 0.0f;
                ++result.tries;
                const Vector3& at = gParty.positions[0];
                bool held = alongX ? walkToward(cx + sx * CELL_SPAN, startZ) && walkToward(at.x, cz + sz * CELL_SPAN)
                                   : walkToward(startX, cz + sz * CELL_SPAN) && walkToward(cx + sx * CELL_SPAN, at.z);
                if (!held) result = CornerEscape{true, row, col, cx, cz, result.tries};
            }
        }
    harnessShutdown();
    return result;
}

// ---- A floor's risks and rewards, met by the pad, by an adventurer a few
// levels up: she fights the floor's enemies and picks up an item one of
// them dropped, opens a chest and sees its item rise into the bag, and
// walks onto a trap, which springs.
constexpr uint32_t LOOT_SEED = 16;
constexpr int32_t LOOT_LEVEL = 9;
constexpr int32_t LOOT_TICK_LIMIT = 30000;
constexpr float PICK_REACH = 1.0f;   // the pick-up reaches 1.5

int32_t baggedItems() {
    int32_t n = 0;
    for (int32_t i = 0; i < gBagCapacity; ++i) n += gBag[i] != ITEM_KEY_NONE;
    return n;
}

// An item an enemy flung out, lying or still bouncing; -1 none.
int32_t droppedItem() {
    for (int32_t i = 0; i < PICKUP_POOL_SIZE; ++i)
        if (gPickups[i].kind >= PICKUP_ITEM_FIRST && gPickups[i].state != PICKUP_RISING) return i;
    return -1;
}

const FloorObject* closedChest() {
    for (const FloorObject& o : gFloorObjects)
        if (o.kind == FLOOR_OBJECT_CHEST && o.state == FLOOR_OBJECT_IDLE) return &o;
    return nullptr;
}

// The nearest trap still lying in wait that springs on her (armed); null
// when none is left.
const TrapEntry* armedTrap() {
    const TrapEntry* best = nullptr;
    float bestD = 0.0f;
    for (const TrapEntry& t : gFloorPlan.trapList) {
        if (t.kind == 0 || !t.armed) continue;
        float dx = t.position.x - gParty.positions[0].x, dz = t.position.z - gParty.positions[0].z;
        float d = dx * dx + dz * dz;
        if (!best || d < bestD) {
            best = &t;
            bestD = d;
        }
    }
    return best;
}

struct LootResult {
    bool chestPaid = false;      // a chest's item rose into the bag
    bool dropPicked = false;     // an item an enemy dropped was picked up
    bool trapSprang = false;     // a trap went off on her
    int32_t trapKind = 0;
    int32_t chestItem = -1;
    int32_t droppedItemId = -1;
    int32_t ticks = 0;
    bool defeated = false;
};

void levelledAdventurer(GameState& game) { game.adventurers[ADVENTURER].level = LOOT_LEVEL; }

LootResult playForLoot() {
    LootResult result;
    if (!startFirstFloor(LOOT_SEED, levelledAdventurer)) return result;
    EXPECT_NE(closedChest(), nullptr) << "the floor has a chest";
    EXPECT_NE(armedTrap(), nullptr) << "the floor has an armed trap";

    int32_t risingSlot = -1, risingItem = -1, dropSlot = -1, dropItemId = -1;
    bool swung = false;
    Vector3 lastSpot = gParty.positions[0];
    int32_t unstick = 0, unstickTurn = 0;
    for (; result.ticks < LOOT_TICK_LIMIT; ++result.ticks) {
        if (gRun.runEndState == RUN_DEFEATED) {
            result.defeated = true;
            break;
        }
        if (result.chestPaid && result.dropPicked && result.trapSprang) break;
        const Vector3& at = gParty.positions[0];
        // What she goes for: an item lying on the floor, a closed chest, an
        // enemy while none has dropped anything, then a trap.
        Vector3 goal = at;
        float reach = 0.0f;
        bool swing = false, pick = false;
        int32_t lying = droppedItem();
        const FloorObject* chest = closedChest();
        const Enemy* enemy = nullptr;
        Vector3 enemyAim = at;
        const TrapEntry* trap = armedTrap();
        if (lying >= 0 && !result.dropPicked) {
            goal = Vector3{gPickups[lying].x, at.y, gPickups[lying].z};
            reach = PICK_REACH;
            pick = true;
        } else if ((enemy = chooseTarget(enemyAim)) != nullptr) {
            goal = enemy->position;
            reach = FIGHT_SWING_REACH;
            swing = true;
        } else if (chest && !result.chestPaid && risingSlot < 0) {
            goal = chest->position;
            reach = chest->size.x * FLOOR_OBJECT_KINDS[chest->kind].values[0] + 1.5f;   // its body and a blade
            swing = true;
        } else if (trap && !result.trapSprang) {
            goal = trap->position;
            reach = 0.5f;
        }
        uint16_t buttons = 0;
        float dx = goal.x - at.x, dz = goal.z - at.z, distance = sqrtf(dx * dx + dz * dz);
        if (isDialogActive()) {
            if (result.ticks % 2 == 0) buttons = gYesNoWindow.openCounter ? BUTTON_CANCEL : BUTTON_CONFIRM;
        } else {
            Vector3 aim = enemy ? enemyAim : aimAt(goal);
            if (result.ticks % FIGHT_STUCK_TICKS == 0) {
                float mx = at.x - lastSpot.x, mz = at.z - lastSpot.z;
                if (mx * mx + mz * mz < 1.0f && gParty.actionState == 0 && distance > reach) {
                    ++unstickTurn;
                    unstick = FIGHT_UNSTICK_TICKS;
                }
                lastSpot = at;
            }
            if (unstick > 0) {
                --unstick;
                float a = (float)unstickTurn * (PI / 2.0f) + 0.3f;
                aim = Vector3{at.x + 10.0f * sinf(a), at.y, at.z + 10.0f * cosf(a)};
            }
            if (distance > reach || swing) buttons = padToward(aim.x, aim.z);
            if (distance <= reach && (swing || pick) && !swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
        }
        swung = (buttons & BUTTON_CONFIRM) != 0;
        int32_t bagBefore = baggedItems();
        int32_t kinds[TRAP_MAX];
        for (int32_t i = 0; i < TRAP_MAX; ++i) kinds[i] = gFloorPlan.trapList[i].kind;
        if (lying >= 0) {
            dropSlot = lying;
            dropItemId = gPickups[lying].kind - PICKUP_ITEM_FIRST;
        }
        holdButtons(buttons, 1);
        // A chest's item appears rising; once its slot is freed it is in the bag.
        if (risingSlot < 0) {
            for (int32_t i = 0; i < PICKUP_POOL_SIZE; ++i)
                if (gPickups[i].kind >= PICKUP_ITEM_FIRST && gPickups[i].state == PICKUP_RISING) {
                    risingSlot = i;
                    risingItem = gPickups[i].kind - PICKUP_ITEM_FIRST;
                }
        } else if (gPickups[risingSlot].kind == -1) {
            result.chestPaid = baggedItems() == bagBefore + 1 && gBag[bagBefore] >> ITEM_KEY_ID_SHIFT == risingItem;
            result.chestItem = risingItem;
            risingSlot = -2;   // one chest is enough
        }
        if (dropSlot >= 0 && gPickups[dropSlot].kind == -1 && baggedItems() == bagBefore + 1 &&
            gBag[bagBefore] >> ITEM_KEY_ID_SHIFT == dropItemId) {
            result.dropPicked = true;
            result.droppedItemId = dropItemId;
        }
        dropSlot = -1;
        for (int32_t i = 0; i < TRAP_MAX && !result.trapSprang; ++i)
            if (kinds[i] != 0 && gFloorPlan.trapList[i].kind == 0 && gParty.hitCooldown == 60) {
                result.trapSprang = true;
                result.trapKind = kinds[i];
            }
    }
    for (int32_t i = 0; i < gHeadlessMessageBoxes.total && i < HEADLESS_MESSAGE_BOX_MAX; ++i)
        ADD_FAILURE() << "message box: " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
    return result;
}

}  // namespace

TEST(DungeonFight, TheFirstFloorIsFoughtByThePadAndRepeatsToItsChecksum) {
    RecordedFight firstRun = fightFirstFloor();
    const FightResult& first = firstRun.fight;
    ASSERT_TRUE(first.cleared || first.defeated)
        << "after " << first.ticks << " ticks " << countEnemies(ENEMY_ALIVE) << " enemies still stood";
    EXPECT_GT(first.enemies, 0) << "the spawn list peopled the floor";
    if (first.cleared) {
        EXPECT_GE(first.beaten, first.enemies) << "every enemy of the floor was beaten";
    } else {
        EXPECT_LE(first.hp, 0.0f) << "defeated";
    }
    EXPECT_GT(first.damageTaken, 0.0f) << "the enemies struck back";
    RecordProperty("fightTicks", first.ticks);
    RecordProperty("enemiesBeaten", first.beaten);
    RecordProperty("finalHp", (int)first.hp);

    // The record CI's clang build must reach too (tests/check/recorded_fight.cpp).
    EXPECT_EQ(readTextFile(std::string(TOLLI_SOURCE_DIR) + "/tests/game/recorded_fight.checksum"),
              formatRecordedFight(firstRun))
        << "the recorded fight's checksums moved";

    RecordedFight secondRun = fightFirstFloor();
    const FightResult& second = secondRun.fight;
    EXPECT_EQ(secondRun.effects, firstRun.effects);
    EXPECT_EQ(second.checksum, first.checksum);
    EXPECT_EQ(second.ticks, first.ticks);
    EXPECT_EQ(second.updates, first.updates);
    EXPECT_EQ(second.beaten, first.beaten);
    EXPECT_EQ(second.hp, first.hp);
    EXPECT_EQ(second.cleared, first.cleared);
}

TEST(DungeonFight, NoRoomCornerLetsHerOffTheFloor) {
    CornerEscape r = walkEveryRoomCorner();
    EXPECT_GT(r.tries, 0) << "the floor has rooms";
    RecordProperty("cornerWalks", r.tries);
    EXPECT_FALSE(r.escaped) << "she left the room of row " << r.row << ", column " << r.col << " by its corner at ("
                            << r.x << ", " << r.z << ")";
}

TEST(DungeonLoot, AFloorPaysOutAChestADropAndATrapByThePad) {
    LootResult r = playForLoot();
    EXPECT_FALSE(r.defeated) << "after " << r.ticks << " ticks";
    EXPECT_TRUE(r.chestPaid) << "a chest's item rose into the bag (item " << r.chestItem << ")";
    EXPECT_TRUE(r.dropPicked) << "an enemy's drop was picked up";
    EXPECT_TRUE(r.trapSprang) << "a trap went off on her";
    RecordProperty("lootTicks", r.ticks);
    RecordProperty("chestItem", r.chestItem);
    RecordProperty("droppedItem", r.droppedItemId);
    RecordProperty("trapKind", r.trapKind);
}

// Knocked onto the way on, the leader is still stunned when "Go to the next
// floor?" opens, and the question holds her stun where it was. On the next
// floor she is free again, stun and all: her swings strike and enemies can
// strike her (a stun kept past the floor start voided every swing for good).
TEST(DungeonFight, ALeaderStunnedOnTheWayOnSwingsOnTheNextFloor) {
    ASSERT_TRUE(startFirstFloor(SEED));
    const FloorObject* circle = nullptr;
    for (const FloorObject& o : gFloorObjects)
        if (o.kind == FLOOR_OBJECT_MAGIC_CIRCLE && o.state != FLOOR_OBJECT_HIDDEN) circle = &o;
    ASSERT_NE(circle, nullptr) << "the first floor shows its way on";
    returnLeaderTo(circle->position, 0.0f);
    stunLeader(25);
    for (int32_t t = 0; t < 1500 && gFloorIndex == 0; t += 10) tapButtons(BUTTON_CONFIRM, 10);
    ASSERT_EQ(gFloorIndex, 1) << "the question was answered and the next floor came up";
    holdButtons(0, 120);
    EXPECT_EQ(gParty.actionState, 0);
    EXPECT_EQ(gParty.stunTimer, 0);
    EXPECT_LE(gParty.invincibility, 0) << "she can be struck again";

    const int32_t serial = gCombat.attackSerial;
    tapButtons(BUTTON_CONFIRM, 1);
    int32_t longest = 0;
    for (int32_t t = 0; t < 40; ++t) {
        holdButtons(0, 1);
        for (const AttackObject& a : gAttackObjects)
            if (a.kind != 0 && a.ownerParty == 0 && a.age > longest) longest = a.age;
    }
    EXPECT_GT(gCombat.attackSerial, serial) << "the swing made its blow";
    EXPECT_GT(longest, 1) << "and the blow lived past its first tick";
    harnessShutdown();
}
