// The street outside the shop: the passers-by who stroll past before the
// shop opens walk on ground, in every shop size, the whole way they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "adventurers/adventurers.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

int32_t gShopSize = 0;

// A night in the shop before it opens, the street busy behind it, the
// figure who stands at the door included (drawn only in its scenes).
void nightBeforeOpening(GameState& game) {
    game.date = 3;
    game.dayPhase = 3;
    game.shopSize = gShopSize;
    game.storyFlags[FLAG_SELLERS] = 1;
}

bool groundUnder(float x, float y, float z) {
    CollisionHit hit = {};
    return findGroundUnder(x, y + 1.0f, z, &hit) && hit.floorHeight > y - 1.0f;
}

}  // namespace

TEST(ShopStreetWholeGame, ThePassersByWalkOnGroundInEveryShopSize) {
    for (gShopSize = 0; gShopSize < SHOP_SIZE_COUNT; ++gShopSize) {
        SCOPED_TRACE(testing::Message() << "shop size " << gShopSize);
        HarnessOptions options;
        options.seed = 20240611 + gShopSize;
        ASSERT_TRUE(harnessBootSavedGame(options, nightBeforeOpening));
        ASSERT_GE(harnessPlayScenesThrough(60), 0);
        int32_t looked = 0, off = 0;
        float offX = 0.0f, offZ = 0.0f;
        // A walker crosses the street's 40 units in about 800 to 1,600 ticks.
        for (int32_t tick = 0; tick < 1600; tick += 8) {
            harnessRunTicks(8);
            for (const CrowdWalker& w : gFloorCustomers.walkers) {
                if (w.modelRow < 0) continue;
                ++looked;
                if (groundUnder(w.x, w.y, w.z)) continue;
                if (off++ == 0) offX = w.x, offZ = w.z;
            }
        }
        EXPECT_GT(looked, 1000);
        EXPECT_EQ(off, 0) << "of " << looked << " places looked at, the first off the ground at " << offX << ", " << offZ;
        harnessShutdown();
    }
}
