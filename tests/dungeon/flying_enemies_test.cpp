// The kinds that do not simply walk, on a real floor: the bats' hover and
// spit, the bombs' blast, the pumpkins' drop, spin and bounce, the ghosts'
// fade and teleport, the bees' dive, the salamander's leaving, a trap's
// orbiting ring, the burrowing and pop-up mushrooms and the golem turrets.
#include <cmath>
#include <vector>

#include "dungeon/traps.h"
#include "engine/sprites.h"
#include "tests/dungeon/enemy_floor.h"

namespace {

class FlyingEnemy : public EnemyFloor {
protected:
    void SetUp() override {
        EnemyFloor::SetUp();
        clearAttacks();
    }
    static void clearAttacks() {
        for (AttackObject& a : gAttackObjects) a.kind = 0;
    }
    // The attack objects of a kind that enemy started (the pool is not
    // moved by updateEnemies, so they add up).
    static int32_t attacksOf(const Enemy& e, int32_t kind) {
        int32_t n = 0;
        for (const AttackObject& a : gAttackObjects)
            if (a.kind == kind && a.ownerEnemy == e.index) n++;
        return n;
    }
    static float height(const Enemy& e) { return e.position.y - e.groundHeight; }
};

// A bat hovers and, lined up with the player, spits on frame 26 of its
// attack, but not while paralysed; the attack lasts 91 frames.
TEST_F(FlyingEnemy, ABatHoversAndSpitsOnlyWhileNotParalysed) {
    for (bool paralysed : {false, true}) {
        Enemy& e = spawnAt(KIND_BAT_GREEN, start.x, start.z);
        for (int32_t frame = 0; frame < 3000 && aiState(e) != 1; ++frame) {
            playerAt(e.position.x, e.position.z + 6.0f);
            frames(1);
            EXPECT_EQ(e.flying, 1);
            if (frame > 120) {
                EXPECT_GT(height(e), 0.0f) << "frame " << frame;
                EXPECT_LT(height(e), 2.5f) << "frame " << frame;
            }
        }
        ASSERT_EQ(aiState(e), 1);
        EXPECT_EQ(e.motion.requestedMotion, 3);
        if (paralysed) e.paralysis = 200;
        int32_t shotAt = -1;
        for (int32_t frame = 1; frame <= 91; ++frame) {
            clearSounds();
            int32_t before = attacksOf(e, 31);
            frames(1);
            if (attacksOf(e, 31) > before) {
                EXPECT_TRUE(soundRequested(330));
                shotAt = frame;
            }
        }
        EXPECT_EQ(shotAt, paralysed ? -1 : 26);
        EXPECT_EQ(aiState(e), 0) << "back on frame 91";
        e.state = ENEMY_FREE;
    }
}

// A bomb near the player blasts on frame 5 of its attack; a bomb a
// spawner holds waits 240 frames first.
TEST_F(FlyingEnemy, ABombWaitsThenBlastsNearThePlayer) {
    Enemy& held = spawnAt(KIND_BOMB_RED, start.x + 3.0f, start.z);
    aiState(held) = 8;
    frames(239);
    EXPECT_EQ(aiState(held), 8);
    EXPECT_EQ(held.kicked, 1);
    EXPECT_EQ(held.guardMode, 1);
    frames(1);
    EXPECT_EQ(aiState(held), 0);
    held.state = ENEMY_FREE;

    Enemy& e = spawnAt(KIND_BOMB_BLUE, start.x, start.z);
    for (int32_t frame = 0; frame < 5000 && aiState(e) != 1; ++frame) {
        playerAt(e.position.x + 3.0f, e.position.z);
        frames(1);
    }
    ASSERT_EQ(aiState(e), 1) << "it attacks on some stretch end with the player near";
    int32_t blastAt = -1;
    for (int32_t frame = 1; frame <= 81; ++frame) {
        int32_t before = attacksOf(e, 90);
        frames(1);
        if (attacksOf(e, 90) > before) blastAt = frame;
    }
    EXPECT_EQ(blastAt, 5);
    EXPECT_EQ(aiState(e), 0);
}

// A sleeping pumpkin wakes within 13; it floats 7 up and drops onto a
// player near it, hurting on every tick between 2.5 and 0.5 above the
// ground, and the landing shakes the screen once.
TEST_F(FlyingEnemy, APumpkinDropsOntoThePlayer) {
    playerAt(start.x, start.z + 20.0f);
    Enemy& e = spawnAt(KIND_PUMPKIN, start.x, start.z);
    frames(60);
    EXPECT_EQ(e.ai[3], 0) << "asleep";
    EXPECT_EQ(aiFrames(e), 0);
    playerAt(start.x, start.z + 5.0f);
    frames(1);
    EXPECT_EQ(e.ai[3], 1);
    float highest = 0.0f;
    for (int32_t frame = 0; frame < 3000 && aiState(e) != 1; ++frame) {
        playerAt(e.position.x, e.position.z + 1.0f);
        frames(1);
        highest = fmaxf(highest, height(e));
    }
    ASSERT_EQ(aiState(e), 1);
    EXPECT_GT(highest, 6.0f);
    gCameraShake = CameraShake{};
    int32_t hurting = 0, landings = 0;
    for (int32_t frame = 1; frame <= 121; ++frame) {
        float h = height(e);
        int32_t before = attacksOf(e, 14);
        clearSounds();
        frames(1);
        if (attacksOf(e, 14) > before) {
            hurting++;
            EXPECT_GT(h, 0.5f) << "frame " << frame;
            EXPECT_LT(h, 2.5f) << "frame " << frame;
        } else if (frame > 1) {
            EXPECT_FALSE(h > 0.5f && h < 2.5f) << "frame " << frame << " height " << h;
        }
        if (soundRequested(365)) {
            landings++;
            EXPECT_EQ(gCameraShake.framesLeft, 10);
        }
    }
    EXPECT_GE(hurting, 1);
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(aiState(e), 0) << "afloat again after 121 frames";
}

// The spinner turns to the player for 120 frames, then spins for 110 with
// its attack started on frame 5.
TEST_F(FlyingEnemy, APumpkinSpinnerSpinsEvery230Frames) {
    Enemy& e = spawnAt(KIND_PUMPKIN, start.x, start.z, 1);
    frames(119);
    EXPECT_EQ(aiState(e), 0);
    frames(1);
    EXPECT_EQ(aiState(e), 1);
    frames(5);
    EXPECT_EQ(attacksOf(e, 30), 1);
    EXPECT_EQ(e.motion.requestedMotion, 4);
    frames(105);
    EXPECT_EQ(aiState(e), 0);
    EXPECT_EQ(attacksOf(e, 30), 1);
}

// A bouncer rolls at 0.25 and turns back off walls; farther than 20 from
// the player both its components turn toward her at the same speed.
TEST_F(FlyingEnemy, ABouncerRollsAtAQuarterAndHomesFromAfar) {
    Enemy& e = spawnAt(KIND_PUMPKIN, start.x, start.z, 2);
    frames(1);
    EXPECT_EQ(attacksOf(e, 10), 1);
    int32_t flips = 0;
    float vx = 0.0f, vz = 0.0f;
    for (int32_t frame = 0; frame < 600; ++frame) {
        playerAt(e.position.x, e.position.z + 3.0f);
        thinkEnemy(e);
        ASSERT_NEAR(speedOf(e), 0.25f, 1e-5f) << "frame " << frame;
        bool turned = std::signbit(e.velocity.x) != std::signbit(vx) || std::signbit(e.velocity.z) != std::signbit(vz);
        if (frame > 0 && turned) flips++;
        vx = e.velocity.x;
        vz = e.velocity.z;
        moveEnemy(e);
    }
    EXPECT_GT(flips, 0) << "it bounced off the room's walls";
    e.velocity = Vector3{0.1f, 0.0f, -0.2f};
    playerAt(e.position.x - 25.0f, e.position.z + 25.0f);
    thinkEnemy(e);
    EXPECT_LT(e.velocity.x, 0.0f);
    EXPECT_GT(e.velocity.z, 0.0f);
    EXPECT_NEAR(speedOf(e), 0.25f, 1e-5f);
    EXPECT_NEAR(fabsf(e.velocity.z) / fabsf(e.velocity.x), 2.0f, 1e-4f) << "the sizes are kept";
}

// A teleporting ghost cannot be hit while it fades out and in; whole again,
// it stands 4 to 9 from the player facing her, and shoots on frame 19.
TEST_F(FlyingEnemy, AGhostIsUnhittableWhileFading) {
    for (int32_t kind : {KIND_GHOST_O, KIND_GHOST_N}) {
        Enemy& e = spawnAt(kind, start.x, start.z + 4.0f);
        playerAt(start.x, start.z + 10.0f);
        frames(1);
        EXPECT_EQ(e.alpha, 0);
        int32_t hitsWhileFaded = 0, whole = 0;
        while (aiState(e) == 0) {
            frames(1);
            if (e.alpha < 255) {
                EXPECT_EQ(e.busy, 1);
                EXPECT_EQ(e.noPlayerBlock, 1);
                if (aiFrames(e) % 7 == 0) hitsWhileFaded += strike(e, 0.0f);
            } else {
                whole++;
            }
            ASSERT_LT(aiFrames(e), 200);
        }
        EXPECT_EQ(hitsWhileFaded, 0);
        EXPECT_GT(whole, 0);
        EXPECT_EQ(e.busy, 0);
        float d = distanceToPlayer(e);
        EXPECT_GT(d, 3.5f);
        EXPECT_LT(d, 9.5f);
        float off = remainderf(e.yaw - bearingToPlayer(e), 2.0f * PI);
        EXPECT_LT(fabsf(off), 0.5f) << "it faces the player";
        int32_t attack = kind == KIND_GHOST_O ? 108 : 107;
        frames(18);
        EXPECT_EQ(attacksOf(e, attack), 0);
        clearSounds();
        frames(1);
        EXPECT_EQ(attacksOf(e, attack), 1);
        EXPECT_EQ(soundRequested(681), kind == KIND_GHOST_O);
        EXPECT_EQ(strike(e, 0.0f), 1) << "whole, it can be hit";
        e.state = ENEMY_FREE;
    }
}

// Where no try of the twenty finds a free line from the player (walls 3.5
// from her on every side), the ghost stays where it was, turned the way its
// last try looked, and its next shot goes that way.
TEST_F(FlyingEnemy, AGhostWithNowhereToGoKeepsItsLastTrysTurn) {
    wallStartIn(3.5f);
    playerAt(start.x, start.z);
    Enemy& e = spawnAt(KIND_GHOST_N, start.x + 6.0f, start.z + 6.0f);
    const Vector3 at = e.position;
    frames(1);
    while (aiFrames(e) != ghostWait(e) + 89) {
        frames(1);
        ASSERT_LT(aiFrames(e), 200);
    }
    // The teleport's draws, in their order: a quarter turn, the distance and
    // the two wobbles, twenty times.
    const uint32_t before = gRandomState;
    int32_t lastTurn = 0;
    for (int32_t i = 0; i < 20; ++i) {
        lastTurn = randomInt() & 3;
        for (int32_t k = 0; k < 3; ++k) randomUnit();
    }
    const uint32_t afterTries = gRandomState;
    gRandomState = before;
    frames(1);
    ASSERT_EQ(gRandomState, afterTries) << "twenty tries drawn, and nothing else";
    EXPECT_EQ(e.position.x, at.x) << "it stayed";
    EXPECT_EQ(e.position.z, at.z);
    const float turned = (float)lastTurn * (PI / 2.0f);
    EXPECT_EQ(e.yaw, turned);
    while (aiState(e) == 0) frames(1);
    frames(19);
    ASSERT_EQ(attacksOf(e, 107), 1);
    for (const AttackObject& a : gAttackObjects)
        if (a.kind == 107 && a.ownerEnemy == e.index) {
            EXPECT_EQ(a.yaw, turned) << "the shot goes the way it was turned";
        }
}

// A bee circles and dives on its cycles near the player, stinging on
// frame 20 of the dive.
TEST_F(FlyingEnemy, ABeeCirclesAndDivesAtThePlayer) {
    Enemy& e = spawnAt(KIND_BEE_RED, start.x, start.z);
    int32_t dives = 0;
    for (int32_t frame = 0; frame < 4 * 288 + 200; ++frame) {
        playerAt(start.x, start.z + 6.0f);
        int32_t state = aiState(e);
        frames(1);
        if (state == 0 && aiState(e) == 1) dives++;
        if (aiState(e) == 1 && aiFrames(e) == 20) {
            EXPECT_EQ(attacksOf(e, 17), dives);
        }
        EXPECT_EQ(e.flying, 1);
    }
    EXPECT_EQ(dives, 2) << "two of four cycles near the player";
    EXPECT_EQ(e.ai[4], 4);
}

// A salamander leaves when the player runs beyond 30, and not before.
TEST_F(FlyingEnemy, ASalamanderLeavesBeyond30) {
    playerAt(start.x, start.z + 20.0f);
    Enemy& e = spawnAt(KIND_WISP, start.x, start.z);
    e.yaw = 0.0f;   // released facing the player
    frames(1);
    EXPECT_EQ(attacksOf(e, 20), 1);
    EXPECT_EQ(e.guardMode, 1);
    for (int32_t frame = 0; frame < 100; ++frame) {
        frames(1);
        ASSERT_EQ(e.state, ENEMY_ALIVE) << "frame " << frame;
    }
    playerAt(e.position.x, e.position.z + 30.5f);
    frames(1);
    EXPECT_EQ(e.state, ENEMY_FREE);
    EXPECT_EQ(e.respawnTimer, 0);
}

// A trap's eight minions circle its point on a ring that breathes from 10
// down to two thirds and back every 560 frames.
TEST_F(FlyingEnemy, ATrapsMinionsCircleOnABreathingRing) {
    const float cx = start.x, cz = start.z;
    triggerTrap(cx, cz, 5);
    std::vector<Enemy*> ring;
    for (Enemy& e : gEnemies)
        if (e.state == ENEMY_ALIVE && e.trapSpawned == 1) ring.push_back(&e);
    ASSERT_EQ(ring.size(), 8u);
    float nearest = 100.0f, farthest = 0.0f;
    for (int32_t frame = 0; frame < 600; ++frame) {
        frames(1);
        Vector3 c = {cx, 0.0f, cz};
        float r = flatDistance(ring[0]->position, c);
        for (Enemy* m : ring) EXPECT_NEAR(flatDistance(m->position, c), r, 1e-3f);
        nearest = fminf(nearest, r);
        farthest = fmaxf(farthest, r);
    }
    EXPECT_NEAR(nearest, 10.0f - 280.0f / 30.0f, 0.05f);
    EXPECT_NEAR(farthest, 10.0f, 0.05f);
    EXPECT_EQ(attacksOf(*ring[0], 11), 1);
}

// A burrowing mushroom can be hit for 40 frames of each 140, is out of
// sight when deep, and comes up elsewhere near its home.
TEST_F(FlyingEnemy, ABurrowingMushroomIsHittableFor40Of140) {
    Enemy& e = spawnAt(KIND_MUSHROOM_RED, start.x, start.z, 1);
    int32_t reachable = 0, hidden = 0;
    for (int32_t frame = 0; frame < 3 * 140; ++frame) {
        frames(1);
        if (frame < 140) continue;   // one whole cycle in
        bool open = e.busy == 0 && e.hitSize > 0.0f;
        if (open) reachable++;
        if (e.scaleX == 0.0f) {
            hidden++;
            EXPECT_FALSE(open);
        }
    }
    EXPECT_EQ(reachable, 80);
    EXPECT_GT(hidden, 80);
    // A blow lands on the surface and passes over it below.
    while (aiFrames(e) != 20) frames(1);
    EXPECT_EQ(strike(e, 0.0f), 1);
    frames(1);
    while (aiFrames(e) != 80) frames(1);
    EXPECT_EQ(strike(e, 0.0f), 0);
    EXPECT_LE(flatDistance(e.position, e.home), 8.0f + 2.0f * enemyKindOf(e).scale * enemyKindOf(e).wallRadius + 1e-3f);
}

// A pop-up mushroom rises once out of the ground and then stays up.
TEST_F(FlyingEnemy, APopUpMushroomRisesOnceAndStays) {
    Enemy& e = spawnAt(KIND_MUSHROOM_VIOLET, start.x, start.z, 2);
    frames(1);
    EXPECT_EQ(e.busy, 1);
    EXPECT_LT(height(e), -3.9f);
    frames(50);
    EXPECT_EQ(e.busy, 0);
    EXPECT_FLOAT_EQ(e.position.y, e.groundHeight);
    frames(200);
    EXPECT_FLOAT_EQ(e.position.y, e.groundHeight);
    EXPECT_EQ(e.busy, 0);
}

// A lone golem turret locks its aim and then fires four shots even while
// paralysed; a cluster leader calls three more and turns the four by 45
// degrees every 400 frames.
TEST_F(FlyingEnemy, GolemTurretsFireAndTurnAsACluster) {
    Enemy& lone = spawnAt(KIND_GOLD_GOLEM, start.x, start.z);
    playerAt(start.x + 5.0f, start.z);
    for (int32_t frame = 0; frame < 400 && lone.ai[2] != 1; ++frame) frames(1);
    ASSERT_EQ(lone.ai[2], 1);
    lone.paralysis = 1000;
    frames(60);
    EXPECT_EQ(attacksOf(lone, 31), 4);
    lone.state = ENEMY_FREE;

    Enemy& leader = spawnAt(KIND_SILVER_GOLEM, start.x, start.z + 4.0f, 1);
    leader.ai[3] = 1;
    frames(1);
    std::vector<Enemy*> cluster;
    for (Enemy& o : gEnemies)
        if (o.state == ENEMY_ALIVE && o.kind == KIND_SILVER_GOLEM) cluster.push_back(&o);
    ASSERT_EQ(cluster.size(), 4u);
    std::vector<int32_t> before;
    for (Enemy* m : cluster) before.push_back(m->ai[4]);
    frames(399);
    for (size_t i = 0; i < cluster.size(); ++i) {
        EXPECT_EQ(cluster[i]->ai[4], before[i] + 1);
        EXPECT_NEAR(cluster[i]->yaw, static_cast<float>(cluster[i]->ai[4]) * PI / 4.0f, 1e-5f);
        EXPECT_GE(attacksOf(*cluster[i], 31), 4 * 3);
    }
}

}  // namespace
