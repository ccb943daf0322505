// The scripted player and the shop's mood: fancy finds in the storage, each
// moving the mood three steps a shelf place, would carry it out of every
// customer's reach if all were set out. She sets out only as many as keep it
// where her customers come, and the day still sells.
#include <gtest/gtest.h>

#include <cstdint>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "field/field.h"
#include "shop/shop.h"
#include "tests/game/campaign.h"
#include "tests/harness/scripted_player.h"

namespace {

constexpr int32_t SPIDER_SILK = 3006;   // fancy: three steps a place
constexpr int32_t SILKS_FOUND = 12;
constexpr int32_t FIRST_SHOP_CUSTOMER_TYPE = 2;

// Home from a trip with nothing in the storage but silk: every empty shelf
// place could take one.
void silksInTheStorage(GameState& game) {
    for (int32_t& key : game.storage) key = ITEM_KEY_NONE;
    game.storageCount = 0;
    for (int32_t i = 0; i < SILKS_FOUND; ++i) game.storage[game.storageCount++] = makeItemKey(SPIDER_SILK, 0, 0);
}

int32_t silksOnShelves() {
    int32_t n = 0;
    for (const auto& row : runningGameState().shelves)
        for (int32_t key : row) n += key > 0 && itemKeyId(key) == SPIDER_SILK;
    return n;
}

}  // namespace

TEST(ScriptedPlayer, FancyFindsInTheStorageLeaveTheMoodWhereCustomersCome) {
    ASSERT_TRUE(campaign::bootOnStart(campaign::JADE_WAY_START, silksInTheStorage));
    ScriptedPlayerOptions play;
    play.lastDate = runningGameState().date;
    const ScriptedPlayerRun run = playScriptedDays(play);
    printScriptedDays(run, "a day with a dozen silks in the storage");
    EXPECT_STREQ(run.failure, "");
    ASSERT_EQ(run.dayCount, 1);
    EXPECT_GT(run.days[0].sold, 0);
    EXPECT_LT(silksOnShelves(), SILKS_FOUND) << "not every silk set out";
    // The night's mood: no customer type stays away.
    computeShopAtmosphere();
    for (int32_t t = FIRST_SHOP_CUSTOMER_TYPE; t < CUSTOMER_TYPE_COUNT; ++t) {
        int32_t x = 0, y = 0;
        if (!customerTaste(t, &x, &y)) continue;
        EXPECT_GE(rateAtmosphereMatch(x, y), 0)
            << "customer type " << t << " away at mood " << gShopAtmosphere.decoration << ", " << gShopAtmosphere.items;
    }
    harnessShutdown();
}
