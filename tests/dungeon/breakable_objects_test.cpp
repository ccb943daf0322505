// The arenas' breakable blocks breaking on a real floor: debris, a sound
// and a shake, then an enemy one time in four or else loot one in eight,
// never both, and no loot while the bag is full.
#include "engine/sprites.h"
#include "tests/dungeon/enemy_floor.h"

namespace {

class Breakable : public EnemyFloor {
protected:
    // One block standing at the start, broken by its last blow; what came
    // out of it.
    struct Outcome {
        int32_t enemies = 0;
        int32_t enemyKind = -1;
        int32_t loot = 0;
    };
    Outcome breakOne() {
        resetEnemies();
        for (Pickup& p : gPickups) p.kind = -1;
        BreakableObjects& b = gBreakableObjects;
        b.count = 1;
        b.alive[0] = 1;
        b.hitsLeft[0] = 0;
        b.position[0][0] = start.x;
        b.position[0][1] = start.y;
        b.position[0][2] = start.z;
        destroyBreakableObject(0);
        EXPECT_EQ(b.alive[0], 0);
        Outcome o;
        for (const Enemy& e : gEnemies) {
            if (e.state == ENEMY_FREE) continue;
            o.enemies++;
            o.enemyKind = e.kind;
            EXPECT_NEAR(e.position.y, start.y + 0.2f, 1e-4f);
        }
        for (const Pickup& p : gPickups) o.loot += p.kind >= PICKUP_ITEM_FIRST;
        return o;
    }
};

TEST_F(Breakable, ABrokenBlockLetsOutAnEnemyOrLootNeverBoth) {
    int32_t enemies = 0, loot = 0, pumpkins = 0, trials = 400;
    for (int32_t i = 0; i < trials; ++i) {
        clearSounds();
        gCameraShake = CameraShake{};
        Outcome o = breakOne();
        EXPECT_TRUE(soundRequested(318));
        EXPECT_EQ(gCameraShake.framesLeft, 10);
        EXPECT_LE(o.enemies, 1);
        EXPECT_LE(o.loot, 1);
        EXPECT_FALSE(o.enemies && o.loot) << "trial " << i;
        if (o.enemies) {
            EXPECT_TRUE(o.enemyKind == KIND_PUMPKIN || o.enemyKind == KIND_SLIME_BLUE);
            pumpkins += o.enemyKind == KIND_PUMPKIN;
        }
        enemies += o.enemies;
        loot += o.loot;
    }
    EXPECT_GT(enemies, trials / 8);   // about one in four
    EXPECT_LT(enemies, trials * 3 / 8);
    EXPECT_GT(pumpkins, 0);
    EXPECT_LT(pumpkins, enemies);
    EXPECT_GT(loot, 0);               // about three in thirty-two
    EXPECT_LT(loot, trials / 5);
}

TEST_F(Breakable, NoLootWhileTheBagIsFull) {
    emptyBag();
    while (addToBag(1, gBagCapacity)) {}
    ASSERT_TRUE(isBagFull());
    int32_t enemies = 0;
    for (int32_t i = 0; i < 300; ++i) {
        Outcome o = breakOne();
        EXPECT_EQ(o.loot, 0);
        enemies += o.enemies;
    }
    EXPECT_GT(enemies, 0);
}

}  // namespace
