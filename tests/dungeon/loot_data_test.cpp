// The sample tables' loot, read from the game folder's archive as the game
// reads them: every item a defeated enemy, a wisp or a chest can give is in
// the item table with a worth, every chest tier has items to give, and a
// better tier gives goods worth more (the later dungeons' chests roll the
// better tiers).
#include <gtest/gtest.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

#include "dungeon/dungeon.h"
#include "dungeon/enemies.h"
#include "dungeon/loot_odds.h"
#include "engine/archive.h"
#include "platform/window.h"
#include "shop/shop.h"
#include "tests/temp_folder.h"

namespace {

class SampleDataLoot : public ::testing::Test {
protected:
    void SetUp() override {
        previousWindow = gWindow;
        gWindow = &WINDOW_HEADLESS;
        headlessWindowReset();
        ASSERT_EQ(chdir(TOLLI_GAME_DATA_DIR), 0);
        ASSERT_TRUE(openArchive());
        loadItemTable();
        loadEnemyKinds();
        loadFloorEnemyLists();
    }
    void TearDown() override {
        parseItemTable("", 0);
        parseFloorEnemyLists("", 0);
        resetEnemyKinds();
        gArchiveIndex = ArchiveTable{};
        gBmpData = ArchiveTable{};
        gFormData.clear();
        gWindow = previousWindow;
    }

    static bool worthSomething(int32_t id) {
        int32_t row = findItemDef(id);
        return row >= 0 && gItemDefinitions[row].price > 0;
    }

    const WindowBackend* previousWindow = nullptr;
    WorkingDirectory home;
};

}  // namespace

TEST_F(SampleDataLoot, EveryItemAnEnemyOrAWispDropsIsInTheItemTable) {
    EXPECT_EQ(gHeadlessMessageBoxes.total, 0) << "an enemy list names an item the table lacks";
    for (int32_t id : RANDOM_DROP_IDS) EXPECT_TRUE(worthSomething(id)) << "food drop " << id;
    for (const EnemyKind& kind : gEnemyKinds) {
        for (int32_t id : kind.dropItems) {
            if (id > 0) {   // 0 and -1: none
                EXPECT_TRUE(worthSomething(id)) << kind.name << " drops " << id;
            }
        }
    }
    int32_t drops = 0;
    for (int32_t d = 0; d < SPAWN_FILE_DUNGEONS; d++) {
        if (gWispDrops[d] >= 0) {
            EXPECT_TRUE(worthSomething(gWispDrops[d])) << "wisp of dungeon " << d;
        }
        for (int32_t r = 0; r < SPAWN_ROWS && gFloorSpawnTable[d][r].floorFrom >= 0; r++) {
            const FloorSpawnRange& range = gFloorSpawnTable[d][r];
            for (int32_t e = 0; e < SPAWN_ENTRIES && range.entries[e].kind >= 0; e++) {
                for (int32_t slot = 0; slot < SPAWN_DROPS; slot++) {
                    int32_t id = range.drops[e][slot];
                    if (id < 0) continue;
                    drops++;
                    EXPECT_TRUE(worthSomething(id)) << "dungeon " << d << " row " << r << " drop " << id;
                }
            }
        }
    }
    EXPECT_GT(drops, 40);
}

// The chests that hand out items by their ids (the deepest floors' lists
// and the story's prize) give only items of the table, with a worth; so do
// the picks by marks, which walk the table itself. An id the table lacks
// left such a chest empty, with a line in the log.
TEST_F(SampleDataLoot, EveryItemAChestHandsOutByItsIdIsInTheItemTable) {
    std::vector<int32_t> ids(std::begin(CHEST_SPECIAL_A), std::end(CHEST_SPECIAL_A));
    ids.insert(ids.end(), std::begin(CHEST_SPECIAL_B), std::end(CHEST_SPECIAL_B));
    ids.push_back(ITEM_PRIZE);
    for (int32_t id : ids) EXPECT_TRUE(worthSomething(id)) << "chest item " << id;
}

// A chest of tier t gives an item marked for rank t + 1, weighted by its
// marks; every tier has some, and the expected worth rises with the tier.
TEST_F(SampleDataLoot, EveryChestTierGivesGoodsAndBetterTiersAreWorthMore) {
    double previous = 0.0;
    for (int32_t tier = 0; tier < CHEST_TIERS; tier++) {
        double weights = 0.0, worth = 0.0;
        for (int32_t r = 0; r < gItemDefinitionCount; r++) {
            const ItemDefinition& d = gItemDefinitions[r];
            if (!d.valid || d.price <= 0) continue;
            for (int8_t mark : d.fa) {
                int32_t rank = mark < 10 ? mark : mark / 10;
                int32_t weight = mark < 10 ? 1 : 11 - mark % 10;
                if (mark == 0 || rank != tier + 1) continue;
                weights += weight;
                worth += static_cast<double>(weight) * d.price;
            }
        }
        ASSERT_GT(weights, 0.0) << "tier " << tier;
        double mean = worth / weights;
        std::printf("[ loot     ] chest tier %d: %.0f gold\n", tier, mean);
        EXPECT_GT(mean, previous) << "tier " << tier;
        previous = mean;
    }
}
