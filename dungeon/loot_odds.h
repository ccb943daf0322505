// dungeon/loot_odds.h: the odds of the chest tiers and of the enemies'
// drops over a run, with their miss counters, and the chests' choice of
// item (rollChestLoot, in the front door). Main thread only.
#pragma once
#include <cstdint>

// reset 1 starts the odds and counters from zero (a run starts);
// openedTier: the tier of the chest just opened, whose odds are cleared
// before all are worked out again.
void updateChestTierOdds(int32_t reset, int32_t openedTier);
// reset 1 clears odds and counters; droppedKind 0..4 clears that kind's
// miss counter, -1 none.
void updateDropOdds(int32_t reset, int32_t droppedKind);

// An item's drop rank marks: a mark m of 1..9 is rank m of weight 1, one of
// 10 or more rank m / 10 of weight 11 - m % 10; 0 (or less) no mark. Pure.
struct RankMark {
    int32_t rank;     // 0 no mark
    int32_t weight;
};
RankMark decodeRankMark(int32_t mark);

// The items the chests of dungeon 5's treasure floors hand out by hand.
inline constexpr int32_t CHEST_SPECIAL_A[22] = {12,   111,  211,  311,  411,  511,  611,  711,  1011, 1012, 1112,
                                                1211, 1311, 1411, 1512, 1611, 1711, 2011, 2107, 2207, 2307, 2407};
inline constexpr int32_t CHEST_SPECIAL_B[21] = {13,   113,  212,  313,  413,  513,  613,  713,  1014, 1113, 1213,
                                                1313, 1413, 1513, 1613, 1713, 2108, 2208, 2308, 2412, 2413};
