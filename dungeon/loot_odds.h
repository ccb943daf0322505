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
