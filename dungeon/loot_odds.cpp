// dungeon/loot_odds.cpp: the run's chest-tier and drop odds, which grow
// with their miss counters up to each dungeon's caps, and the chests' item:
// a tier by the odds, then an item of that rank weighted by the items' own
// rank marks; the last floors of dungeon 5 and one story floor hand out
// their own.
#include "dungeon/loot_odds.h"

#include "adventurers/adventurers.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/pickups.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "field/field_state.h"
#include "platform/log.h"
#include "shop/shop.h"

DropOdds gDropOdds;
ChestOdds gChestOdds;

void resetDropOdds() {
    gDropOdds = DropOdds{};
    gChestOdds = ChestOdds{};
}

// The caps of the two tiers above a dungeon's base tier, for dungeons 2..5.
constexpr float CHEST_TIER_CAPS[4][2] = {{0.2f, 0.05f}, {0.2f, 0.05f}, {0.2f, 0.05f}, {0.2f, 0.05f}};
constexpr int32_t LAST_DUNGEON = 5;
constexpr int32_t LAST_DUNGEON_DEEP_FLOOR = 30;   // from here dungeon 5 counts as dungeon 4
constexpr int32_t LUCK_STEP = 5;

// The chest-tier odds of the running dungeon (or Boss Rush course).
static int32_t chestOddsRow() {
    int32_t row = gRun.bossRushCourse >= 0 ? gRun.bossRushCourse : gRun.dungeonIndex;
    if (gRun.bossRushCourse < 0 && row == LAST_DUNGEON && gFloorIndex >= LAST_DUNGEON_DEEP_FLOOR) row = 4;
    return row;
}

static float atMost(float v, float cap) { return v < cap ? v : cap; }

void updateChestTierOdds(int32_t reset, int32_t openedTier) {
    ChestOdds& c = gChestOdds;
    if (reset == 1) c = ChestOdds{};
    if (openedTier >= 0 && openedTier < CHEST_TIERS) c.tierOdds[openedTier] = 0.0f;
    int32_t row = chestOddsRow();
    const int32_t* n = c.missCounters;
    float* p = c.tierOdds;
    if (row == 0) {
        p[0] = 1.0f;
    } else if (row == 1) {
        p[1] = atMost(n[1] > 2 ? 0.02f * static_cast<float>(n[1] - 2) : 0.0f, 0.2f);
        p[0] = 1.0f - (p[1] + p[2] + p[3] + p[4]);
    } else {
        int32_t b = row == 2 ? 0 : row == 3 ? 1 : row == 5 ? 3 : 2;
        const float* caps = CHEST_TIER_CAPS[row >= 2 && row <= 5 ? row - 2 : 2];
        p[b + 1] = atMost(n[b + 1] > 0 ? 0.04f * static_cast<float>(n[b + 1]) : 0.04f, caps[0]);
        p[b + 2] = atMost(n[b + 2] > 3 ? 0.005f * static_cast<float>(n[b + 2] - 3) : 0.0f, caps[1]);
        p[b] = 1.0f - p[b + 1] - p[b + 2];
    }
    int32_t step = 1;
    if (reset == 0 && randomInt() % 10 == 0 && tryItemEffect2509()) step = LUCK_STEP;
    for (int32_t& counter : c.missCounters) counter += step;
}

// Per drop class: the misses before the odds rise, the odds at the start,
// the rise per miss, the most, and the odds on a floor with a boss (classes
// 2..4 only).
struct DropOddsColumn {
    int32_t threshold;
    float base, rate, maximum, withBoss;
};
constexpr DropOddsColumn DROP_ODDS_TABLE[DROP_CLASSES] = {
    {0, 0.0f, 0.002f, 0.1f, 0.1f},
    {3, 0.0f, 0.0005f, 0.1f, 0.1f},
    {0, 0.02f, 0.04f, 0.2f, 0.3f},
    {0, 0.008f, 0.002f, 0.05f, 0.1f},
    {2, 0.0f, 0.0005f, 0.01f, 0.05f},
};
constexpr int32_t FIRST_BOSS_CLASS = 2;

void updateDropOdds(int32_t reset, int32_t droppedKind) {
    DropOdds& d = gDropOdds;
    if (reset == 1) d = DropOdds{};
    if (droppedKind >= 0 && droppedKind < DROP_CLASSES) d.missCounters[droppedKind] = 0;
    bool boss = hasBossOnFloor();
    for (int32_t k = 0; k < DROP_CLASSES; k++) {
        const DropOddsColumn& col = DROP_ODDS_TABLE[k];
        int32_t n = d.missCounters[k];
        float odds = n > col.threshold ? static_cast<float>(n - col.threshold) * col.rate + col.base : 0.0f;
        if (odds < col.base) odds = col.base;
        if (odds > col.maximum) odds = col.maximum;
        if (k >= FIRST_BOSS_CLASS && boss) odds = col.withBoss;
        d.odds[k] = odds;
    }
    for (int32_t& counter : d.missCounters) counter++;
}

RankMark decodeRankMark(int32_t mark) {
    if (mark <= 0) return {0, 0};
    if (mark < 10) return {mark, 1};
    return {mark / 10, 11 - mark % 10};
}

// ---- The chest's item.

constexpr int32_t PRIZE_DUNGEON = 1;
constexpr int32_t PRIZE_FLOOR = 14;
constexpr int32_t TREASURE_FLOORS[2] = {29, 59};   // dungeon 5's hand-picked chests
constexpr float SPECIAL_ROW_LEFT = -42.0f;
constexpr float SPECIAL_ROW_RIGHT = -38.0f;
constexpr int32_t DEEP_START_FLOOR = 20;

// Which marks take part in a pick: exactly one rank, or a rank and above.
struct RankFilter {
    int32_t rank;
    bool orAbove;
    bool takes(int32_t r) const { return r != 0 && (orAbove ? r >= rank : r == rank); }
};

static bool takesPart(const ItemDefinition& item) { return item.valid && item.price > 0; }

// The item table's rows in order.
static const ItemDefinition* itemsBegin() { return gItemDefinitions; }
static const ItemDefinition* itemsEnd() {
    int32_t n = gItemDefinitionCount < ITEM_DEFINITION_MAX ? gItemDefinitionCount : ITEM_DEFINITION_MAX;
    return gItemDefinitions + (n > 0 ? n : 0);
}

// The item at whose mark the running weight first exceeds pick; -1 none.
static int32_t itemAtWeight(RankFilter filter, int64_t pick) {
    int64_t running = 0;
    for (const ItemDefinition* row = itemsBegin(); row != itemsEnd(); ++row) {
        const ItemDefinition& item = *row;
        if (!takesPart(item)) continue;
        for (int8_t m : item.fa) {
            RankMark mark = decodeRankMark(m);
            if (!filter.takes(mark.rank)) continue;
            running += mark.weight;
            if (running > pick) return item.id;
        }
    }
    return -1;
}

// The general pick: one draw over the summed weights; -1 when none.
static int32_t pickByRank(RankFilter filter) {
    int64_t sum = 0;
    for (const ItemDefinition* row = itemsBegin(); row != itemsEnd(); ++row) {
        const ItemDefinition& item = *row;
        if (!takesPart(item)) continue;
        for (int8_t m : item.fa) {
            RankMark mark = decodeRankMark(m);
            if (filter.takes(mark.rank)) sum += mark.weight;
        }
    }
    if (sum == 0) return -1;
    return itemAtWeight(filter, randomInt() % sum);
}

// The treasure floors' pick: a new pick is drawn after every item once the
// weights are positive, and the last one stands.
static int32_t pickByRankRedrawn(RankFilter filter) {
    int64_t sum = 0, pick = 0;
    for (const ItemDefinition* row = itemsBegin(); row != itemsEnd(); ++row) {
        const ItemDefinition& item = *row;
        if (!takesPart(item)) continue;
        for (int8_t m : item.fa) {
            RankMark mark = decodeRankMark(m);
            if (filter.takes(mark.rank)) sum += mark.weight;
        }
        if (sum > 0) pick = randomInt() % sum;
    }
    if (sum == 0) return -1;
    return itemAtWeight(filter, pick);
}

static bool isTreasureFloor() {
    if (gRun.dungeonIndex != LAST_DUNGEON) return false;
    return gFloorIndex == TREASURE_FLOORS[0] || gFloorIndex == TREASURE_FLOORS[1];
}

// The treasure floors' chests by their place on the row of chests.
static int32_t treasureItem(float x) {
    constexpr RankFilter ANY_RANK = {1, true};
    if (x < SPECIAL_ROW_LEFT) return pickByRankRedrawn(ANY_RANK);
    if (x > SPECIAL_ROW_RIGHT) return pickByRankRedrawn({6, true});
    int32_t r = randomInt();
    if (gFloorIndex == TREASURE_FLOORS[0] && gRun.startFloorIndex == DEEP_START_FLOOR) {
        if (r & 1) return CHEST_SPECIAL_A[randomInt() % 22];
        return pickByRankRedrawn(ANY_RANK);
    }
    switch (r % 3) {
    case 1: return CHEST_SPECIAL_A[randomInt() % 22];
    case 2: return CHEST_SPECIAL_B[randomInt() % 21];
    default: return pickByRankRedrawn(ANY_RANK);
    }
}

// A tier by the run's odds, the notice, and the odds moved on.
static int32_t rollChestTier() {
    int32_t r = randomInt() % 1000;
    int32_t tier = 0;
    float running = 0.0f;
    for (int32_t t = 0; t < CHEST_TIERS; t++) {
        running += gChestOdds.tierOdds[t] * 1000.0f;
        if (running > static_cast<float>(r)) {
            tier = t;
            break;
        }
    }
    startChestNotice(tier);
    updateChestTierOdds(0, tier);
    return tier;
}

static int32_t chooseChestItem(float x) {
    if (gRun.dungeonIndex == PRIZE_DUNGEON && gFloorIndex == PRIZE_FLOOR && !storyFlag(FLAG_PRIZE_CHEST_OPENED)) {
        runningGameState().storyFlags[FLAG_PRIZE_CHEST_OPENED] = 1;
        return ITEM_PRIZE;
    }
    if (isTreasureFloor()) return treasureItem(x);
    int32_t tier = rollChestTier();
    return pickByRank({tier + 1, false});
}

int32_t rollChestLoot(float x, float y, float z) {
    int32_t id = chooseChestItem(x);
    if (id < 0) return 0;
    if (findItemDef(id) < 0) {
        // A hand-picked id the item table lacks would fill the bag with nothing.
        logLine("chest item %d is not in the item table", id);
        return 0;
    }
    int32_t kind = id + PICKUP_ITEM_FIRST;
    if (dropPickup(partyOwner(), x, y + 0.5f, z, kind)) return 1;
    // No pickup slot is free: the item goes into the bag at once.
    return pickUpItem(kind, 0, 0);
}
