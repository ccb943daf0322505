// The walking kinds on a real floor: the slimes' hop-walk, lunge and spit,
// the wander-and-charge kinds and their way home, the knights' shields,
// the rabbit's dodge, the mushroom's rush, the ropers' creep and ambush,
// the kobolds' lunge, arrows and squads, and the wanderer.
#include <cmath>
#include <vector>

#include "engine/motion_files.h"
#include "field/field.h"
#include "tests/dungeon/enemy_floor.h"

namespace {

class WalkingEnemy : public EnemyFloor {
protected:
    // Walks with the player kept 5 ahead of it along z until it charges.
    static void untilCharge(Enemy& e) {
        for (int32_t frame = 0; frame < 3000 && aiState(e) != 1; ++frame) {
            playerAt(e.position.x, e.position.z + 5.0f);
            frames(1);
        }
        ASSERT_EQ(aiState(e), 1) << "kind " << e.kind << " never charged";
        EXPECT_EQ(aiFrames(e), 0);
        EXPECT_FLOAT_EQ(e.yaw, 0.0f) << "it faces the player";
        EXPECT_EQ(e.motion.requestedMotion, 3);
    }
};

// The stints of one behaviour state: how many frames each lasted.
struct Stints {
    std::vector<int32_t> lengths;
    int32_t running = 0;
    void frame(bool in) {
        if (in) {
            running++;
        } else if (running > 0) {
            lengths.push_back(running);
            running = 0;
        }
    }
};

// A slime's stretch ends on the ground in a lunge (a spit for the pink
// one), in the air in another stretch; the yellow slime hops at once and
// lunges for 60 frames, the others for 90.
TEST_F(WalkingEnemy, SlimesLungeFromTheGroundAndWalkOnFromTheAir) {
    const struct {
        int32_t kind, lunge;
    } SLIMES[] = {{KIND_SLIME_GREEN, 91}, {KIND_SLIME_RED, 91}, {KIND_SLIME_YELLOW, 61}};
    int32_t airborneEnds = 0;
    for (const auto& s : SLIMES) {
        playerAt(start.x, start.z + 8.0f);
        Enemy& e = spawnAt(s.kind, start.x, start.z);
        frames(1);
        frames(1);
        if (s.kind == KIND_SLIME_YELLOW) {
            EXPECT_GT(e.velocity.y, 0.2f) << "the yellow slime hops on its second frame";
        }
        Stints lunges;
        int32_t groundEnds = 0;
        for (int32_t frame = 0; frame < 3000; ++frame) {
            // The walk keeps to the room: the player stands at its middle.
            playerAt(start.x, start.z + 8.0f);
            bool walking = aiState(e) == 0, grounded = enemyOnGround(e);
            int32_t counter = aiFrames(e);
            frames(1);
            lunges.frame(aiState(e) == 1);
            if (walking && counter > 0 && aiFrames(e) <= 1 && aiState(e) != 0) {
                EXPECT_TRUE(grounded) << "kind " << s.kind << " lunged from the air";
                groundEnds++;
            } else if (walking && counter > 1 && aiFrames(e) == 0) {
                EXPECT_FALSE(grounded) << "kind " << s.kind << " ended a stretch on the ground without lunging";
                airborneEnds++;
            }
        }
        EXPECT_GT(groundEnds, 5) << "kind " << s.kind;
        ASSERT_FALSE(lunges.lengths.empty());
        for (int32_t n : lunges.lengths) EXPECT_EQ(n, s.lunge) << "kind " << s.kind;
        e.state = ENEMY_FREE;
    }
    EXPECT_GT(airborneEnds, 0) << "some stretch ended in the air";
}

TEST_F(WalkingEnemy, APinkSlimeSpitsTwiceInsteadOfLunging) {
    Enemy& e = spawnAt(KIND_SLIME_PINK, start.x, start.z);
    Stints spits;
    int32_t sounds = 0;
    for (int32_t frame = 0; frame < 2000; ++frame) {
        playerAt(start.x, start.z + 8.0f);
        clearSounds();
        frames(1);
        EXPECT_NE(aiState(e), 1) << "frame " << frame;
        spits.frame(aiState(e) == 2);
        if (soundRequested(330)) {
            sounds++;
            EXPECT_TRUE(aiFrames(e) == 5 || aiFrames(e) == 20) << "spat on frame " << aiFrames(e);
        }
    }
    ASSERT_GE(spits.lengths.size(), 3u);
    for (int32_t n : spits.lengths) EXPECT_EQ(n, 30) << "its entering frame and 1 to 29, back at 30";
    int32_t whole = static_cast<int32_t>(spits.lengths.size());
    EXPECT_GE(sounds, 2 * whole);
    EXPECT_LE(sounds, 2 * whole + 2);
}

// A blow interrupts a slime; an iron slime goes on as if nothing hit it.
TEST_F(WalkingEnemy, AnIronSlimeIsNeverInterrupted) {
    for (int32_t kind : {KIND_SLIME_GREEN, KIND_SLIME_IRON}) {
        Enemy& e = spawnAt(kind, start.x, start.z);
        frames(20);
        ASSERT_EQ(aiFrames(e), 20);
        Vector3 at = e.position;
        ASSERT_EQ(strike(e, PI), 1);
        bool iron = kind == KIND_SLIME_IRON;
        EXPECT_EQ(e.guardMode, iron ? 1 : 0);
        EXPECT_EQ(aiFrames(e), iron ? 20 : 0) << "kind " << kind;
        EXPECT_EQ(e.flinchTimer, iron ? 0 : 40) << "kind " << kind;
        frames(1);
        EXPECT_EQ(aiFrames(e), iron ? 21 : 0) << "kind " << kind;
        EXPECT_EQ(e.position.y > at.y, !iron) << "only the ordinary slime is knocked up";
        e.state = ENEMY_FREE;
    }
}

// Skeletons and the other wanderers without a routine of their own walk a
// stretch of 60 to 123 frames, charge for 90 and, sent home, go back.
TEST_F(WalkingEnemy, TheWanderAndChargeKindsWalkChargeAndGoHome) {
    Enemy& e = spawnAt(KIND_SKELETON_WHITE, start.x, start.z);
    Stints walks, charges;
    for (int32_t frame = 0; frame < 2000; ++frame) {
        playerAt(start.x, start.z + 8.0f);
        frames(1);
        walks.frame(aiState(e) == 0);
        charges.frame(aiState(e) == 1);
        if (aiState(e) == 1) {
            EXPECT_EQ(e.motion.requestedMotion, 3);
        }
    }
    ASSERT_GE(charges.lengths.size(), 5u);
    for (int32_t n : charges.lengths) EXPECT_EQ(n, 91) << "its entering frame and 1 to 90";
    ASSERT_GE(walks.lengths.size(), 5u);
    EXPECT_GE(walks.lengths[0], 59) << "the first walk starts counting on the spawn's frame";
    EXPECT_LE(walks.lengths[0], 122);
    for (size_t i = 1; i < walks.lengths.size(); ++i) {
        EXPECT_GE(walks.lengths[i], 60);
        EXPECT_LE(walks.lengths[i], 123);
    }

    // A spawner sends it home (state 8): it closes a twentieth of the way each frame.
    aiState(e) = 8;
    aiFrames(e) = 0;
    e.position = Vector3{e.home.x + 8.0f, e.position.y, e.home.z - 6.0f};
    float before = flatDistance(e.position, e.home);
    frames(1);
    EXPECT_LT(flatDistance(e.position, e.home), before);
    frames(88);
    EXPECT_EQ(aiState(e), 8);
    EXPECT_LT(flatDistance(e.position, e.home), 1.0f);
    frames(1);
    EXPECT_EQ(aiState(e), 0);
}

struct KnightCase {
    int32_t kind;
    int32_t shieldFrames;   // charge frames with the shield up
    int32_t charge;         // frames of the charge
};
const KnightCase KNIGHTS[] = {{KIND_KNIGHT_BLUE, 5, 60},
                              {KIND_KNIGHT_GRAY, 10, 80},
                              {KIND_KNIGHT_GOLD, 20, 90},
                              {KIND_KNIGHT_GREEN, 20, 70},
                              {KIND_KNIGHT_RED, 20, 50}};

TEST_F(WalkingEnemy, AKnightLowersItsShieldLateInTheCharge) {
    for (const KnightCase& k : KNIGHTS) {
        Enemy& e = spawnAt(k.kind, start.x, start.z);
        untilCharge(e);
        for (int32_t frame = 1; frame <= k.charge + 1; ++frame) {
            frames(1);
            if (frame <= k.charge) {
                ASSERT_EQ(aiState(e), 1) << "kind " << k.kind << " frame " << frame;
            }
            EXPECT_EQ(e.blocking, frame <= k.shieldFrames ? 1 : 0) << "kind " << k.kind << " frame " << frame;
        }
        EXPECT_EQ(aiState(e), 0) << "kind " << k.kind << " back to walking";
        frames(1);
        EXPECT_EQ(e.blocking, 1) << "kind " << k.kind << ": the shield is up again";
        e.state = ENEMY_FREE;
    }
}

// A blow from the front while the shield is up is blocked: no damage and a
// 20-frame recoil. Once the shield is down, or from behind, it lands.
TEST_F(WalkingEnemy, AFrontalHitOnTheShieldPutsAKnightInItsRecoil) {
    for (const KnightCase& k : KNIGHTS) {
        Enemy& e = spawnAt(k.kind, start.x, start.z);
        untilCharge(e);
        frames(k.shieldFrames - 1);
        ASSERT_EQ(strike(e, 0.3f * PI), 1);
        EXPECT_EQ(e.hp, 1000.0f) << "kind " << k.kind;
        EXPECT_EQ(aiState(e), 4);
        EXPECT_EQ(e.flinchTimer, 0);
        EXPECT_EQ(e.motion.requestedMotion, 4);
        frames(19);
        EXPECT_EQ(aiState(e), 4) << "kind " << k.kind;
        frames(1);
        EXPECT_EQ(aiState(e), 0) << "kind " << k.kind;
        EXPECT_EQ(e.motion.requestedMotion, 1);
        e.state = ENEMY_FREE;
    }
    for (float side : {0.0f, PI}) {
        Enemy& e = spawnAt(KIND_KNIGHT_BLUE, start.x, start.z);
        untilCharge(e);
        frames(side == 0.0f ? 6 : 1);   // the blue knight's shield is down from the sixth frame
        ASSERT_EQ(strike(e, side), 1);
        EXPECT_LT(e.hp, 1000.0f) << (side == 0.0f ? "shield down" : "from behind");
        EXPECT_EQ(aiState(e), 0);
        EXPECT_EQ(e.flinchTimer, 40);
        e.state = ENEMY_FREE;
    }
}

// The player's attack near a rabbit makes it back-flip away: a leap that
// blows pass over, or, with a wall less than 3 behind it, a step back
// during which it stays hittable.
TEST_F(WalkingEnemy, ARabbitLeapsAwayFromAnAttackUnlessAWallIsBehindIt) {
    struct Case {
        const char* what;
        float x, playerDx;   // the rabbit's offset from the start's centre, the player's from the rabbit
        bool leaps;
    };
    const Case CASES[] = {{"in the open", 0.0f, 0.0f, true}, {"with the wall 2 behind", 16.0f, -3.0f, false}};
    for (const Case& c : CASES) {
        Enemy& e = spawnAt(KIND_RABBIT, start.x + c.x, start.z);
        float px = e.position.x + c.playerDx, pz = e.position.z + (c.playerDx == 0.0f ? 3.0f : 0.0f);
        playerAt(px, pz);
        gParty.actionState = 2;
        gParty.actionFrame = 5;
        frames(1);
        gParty.actionState = 0;
        ASSERT_EQ(aiState(e), 2) << c.what;
        EXPECT_FLOAT_EQ(e.yaw, atan2f(px - start.x - c.x, pz - start.z)) << c.what;
        float before = flatDistance(e.position, gParty.positions[0]);
        frames(1);
        EXPECT_EQ(e.busy, c.leaps ? 1 : 0) << c.what;
        EXPECT_EQ(e.velocity.y > 0.5f, c.leaps) << c.what;
        frames(1);
        EXPECT_EQ(strike(e, 0.0f), c.leaps ? 0 : 1) << c.what << ": a blow passes over the leap";
        e.hp = 1000.0f;
        frames(4);
        EXPECT_EQ(e.busy, c.leaps ? 1 : 0) << c.what;
        frames(1);
        EXPECT_EQ(e.busy, 0) << c.what << ": within reach from the flip's seventh frame";
        EXPECT_GT(flatDistance(e.position, gParty.positions[0]), before) << c.what << ": it backs away";
        e.state = ENEMY_FREE;
    }
}

TEST_F(WalkingEnemy, ARabbitHopsAtThePlayer) {
    Enemy& e = spawnAt(KIND_RABBIT, start.x, start.z);
    Stints hops;
    for (int32_t frame = 0; frame < 1500; ++frame) {
        playerAt(start.x, start.z + 8.0f);
        bool hopping = aiState(e) == 1;
        frames(1);
        if (hopping && aiFrames(e) == 2) {
            EXPECT_GT(e.velocity.y, 0.5f) << "it leaps on the hop's second frame";
        }
        hops.frame(aiState(e) == 1);
    }
    ASSERT_GE(hops.lengths.size(), 3u);
    for (int32_t n : hops.lengths) EXPECT_EQ(n, 41) << "its entering frame and 1 to 40";
}

// The mushroom walks six stretches of 40 frames, hopping every ninth frame
// it stands, then rushes for 90.
TEST_F(WalkingEnemy, AMushroomRushesAfterSixStretches) {
    Enemy& e = spawnAt(KIND_MUSHROOM_RED, start.x, start.z);
    int32_t hops = 0, rushAt = -1;
    for (int32_t frame = 1; frame <= 400 && rushAt < 0; ++frame) {
        playerAt(start.x, start.z + 8.0f);
        float vy = e.velocity.y;
        frames(1);
        if (e.velocity.y > 0.5f && vy <= 0.0f) hops++;
        if (aiState(e) == 1) rushAt = frame;
    }
    EXPECT_EQ(rushAt, 6 * 40);
    EXPECT_GE(hops, 4);
    EXPECT_EQ(e.motion.requestedMotion, 3);
    frames(90);
    EXPECT_EQ(aiState(e), 1);
    frames(1);
    EXPECT_EQ(aiState(e), 0);
}

// A blue roper creeps for 121 to 135 frames, backs off for 20, then only
// turns until 31 to 45 frames of its back-off have passed.
TEST_F(WalkingEnemy, ABlueRoperCreepsThenBacksOff) {
    Enemy& e = spawnAt(KIND_ROPER_BLUE, start.x, start.z);
    Stints creeps, backs;
    int32_t backFrame = 0;
    float speed = 0.0f;
    for (int32_t frame = 0; frame < 3000; ++frame) {
        playerAt(start.x, start.z + 8.0f);
        frames(1);
        creeps.frame(aiState(e) == 0);
        backs.frame(aiState(e) == 1);
        EXPECT_EQ(e.guardMode, 2);
        EXPECT_EQ(e.noPlayerBlock, 1);
        backFrame = aiState(e) == 1 ? backFrame + 1 : 0;
        float along = e.velocity.x * sinf(e.yaw) + e.velocity.z * cosf(e.yaw);
        // Its entering frame, then 20 frames backing off.
        if (backFrame == 21) {
            EXPECT_LT(along, 0.0f) << "it has backed off";
        }
        if (backFrame > 21) {
            EXPECT_LT(speedOf(e), speed) << "only turning, frame " << backFrame;
        }
        speed = speedOf(e);
    }
    ASSERT_GE(backs.lengths.size(), 5u);
    // The first creep begins at its spawn frame.
    for (int32_t n : creeps.lengths) {
        EXPECT_GE(n, 120);
        EXPECT_LE(n, 135);
    }
    for (size_t i = 1; i < creeps.lengths.size(); ++i) EXPECT_GE(creeps.lengths[i], 121);
    for (int32_t n : backs.lengths) {
        EXPECT_GE(n, 31);
        EXPECT_LE(n, 45);
    }
}

// A pink roper stands still for frames 30 to 59 of every 400, glows and
// cannot be knocked back for the 120 after.
TEST_F(WalkingEnemy, APinkRoperRestsThenStandsFirm) {
    Enemy& e = spawnAt(KIND_ROPER_PINK, start.x, start.z);
    float speed = 0.0f;
    for (int32_t frame = 1; frame <= 800; ++frame) {
        playerAt(start.x, start.z + 20.0f);
        frames(1);
        int32_t d = aiFrames(e) % 400;
        EXPECT_EQ(e.guardMode, d >= 60 && d < 180 ? 1 : 0) << "frame " << frame;
        if (d > 30 && d < 60) {
            EXPECT_LT(speedOf(e), speed) << "resting, frame " << frame;
        }
        if (d >= 60 && d < 400) {
            EXPECT_GT(speedOf(e), 0.0f) << "creeping, frame " << frame;
        }
        speed = speedOf(e);
    }
}

// A roper of variant 1 calls a second one 18 beyond the player, along the
// axis it sees her on, or across it when a wall stands there.
TEST_F(WalkingEnemy, AnAmbushRoperCallsASecondBeyondThePlayer) {
    struct Case {
        const char* what;
        float px, pz;   // the player's offset from the roper
        float ox, oz;   // the second roper's offset from the player
    };
    // The first way open on this floor of: 18 beyond her along the axis she
    // is seen on, then 18 across it on either side.
    auto ambush = [](const char* what, float px, float pz) {
        const Vector3 p = {start.x + px, start.y, start.z + pz};
        bool xAxis = fabsf(px) > fabsf(pz);
        float side = (xAxis ? px : pz) < 0.0f ? -18.0f : 18.0f;
        const float TRIES[2][3][2] = {{{0.0f, side}, {18.0f, 0.0f}, {-18.0f, 0.0f}},
                                      {{side, 0.0f}, {0.0f, 18.0f}, {0.0f, -18.0f}}};
        for (const auto& o : TRIES[xAxis ? 1 : 0]) {
            float t = 0.0f;
            CollisionHit hit = {};
            if (!castMapSegment(p.x, 0.7f, p.z, o[0], 0.5f, o[1], &t, &hit)) return Case{what, px, pz, o[0], o[1]};
        }
        return Case{what, px, pz, 1e9f, 1e9f};
    };
    const Case CASES[] = {ambush("along z", 0.0f, 6.0f), ambush("along -z", 1.0f, -6.0f),
                          ambush("along x", 8.0f, 0.0f), ambush("along -x", -8.0f, 1.0f)};
    int32_t placed = 0;
    for (const auto& c : CASES) {
        if (c.ox > 1e8f) continue;   // walled in on every side here
        placed++;
        playerAt(start.x + c.px, start.z + c.pz);
        Enemy& e = spawnAt(KIND_ROPER_GREEN, start.x, start.z, 1);
        frames(1);
        const Enemy* second = nullptr;
        for (const Enemy& o : gEnemies)
            if (o.state == ENEMY_ALIVE && &o != &e) second = &o;
        ASSERT_NE(second, nullptr) << c.what;
        EXPECT_EQ(second->kind, KIND_ROPER_GREEN);
        EXPECT_EQ(second->variant, 2);
        EXPECT_EQ(second->summoned, 1);
        EXPECT_FLOAT_EQ(second->home.x, start.x + c.px + c.ox) << c.what;
        EXPECT_FLOAT_EQ(second->home.z, start.z + c.pz + c.oz) << c.what;
        frames(1);
        int32_t alive = 0;
        for (const Enemy& o : gEnemies) alive += o.state == ENEMY_ALIVE;
        EXPECT_EQ(alive, 2) << c.what << ": the second calls nobody";
        resetEnemies();
    }
    EXPECT_GE(placed, 3) << "the floor leaves most ways open";
}

// A kobold lined up with the player lunges (the lunge's sound on frame
// 20); an archer shoots on frame 26, unless it is paralysed.
TEST_F(WalkingEnemy, KoboldsLungeOrShootOnceLinedUp) {
    for (int32_t variant : {0, 1}) {
        for (bool paralysed : {false, true}) {
            if (variant == 0 && paralysed) continue;
            Enemy& e = spawnAt(KIND_KOBOLD, start.x, start.z, variant);
            for (int32_t frame = 0; frame < 2000 && aiState(e) != 1; ++frame) {
                playerAt(e.position.x, e.position.z + 6.0f);
                frames(1);
            }
            ASSERT_EQ(aiState(e), 1);
            EXPECT_EQ(e.motion.requestedMotion, 3);
            playerAt(e.position.x, e.position.z + 15.0f);   // out of the lunge's way
            if (paralysed) e.paralysis = 100;
            int32_t soundAt = -1;
            float speed = speedOf(e);
            for (int32_t frame = 1; frame <= 91; ++frame) {
                clearSounds();
                frames(1);
                if (soundRequested(variant == 0 ? 683 : 691)) soundAt = frame;
                if (variant == 0 && frame >= 17 && frame <= 35) {
                    EXPECT_GT(speedOf(e), speed) << "frame " << frame;
                }
                speed = speedOf(e);
            }
            EXPECT_EQ(soundAt, paralysed ? -1 : variant == 0 ? 20 : 26) << "variant " << variant;
            EXPECT_EQ(aiState(e), 0) << "back on frame 91";
            e.state = ENEMY_FREE;
        }
    }
}

// A squad's leader calls three kobolds to its line; they face the
// player's side, fire together every 120 frames, and one hit breaks them
// into four single archers.
TEST_F(WalkingEnemy, AKoboldSquadFiresTogetherAndBreaksUpWhenHit) {
    playerAt(start.x - 6.0f, start.z + 3.0f);
    Enemy& leader = spawnAt(KIND_KOBOLD, start.x, start.z, 2);
    squadAxis(leader) = 1;   // the floor populator's line along z
    clearSounds();
    frames(1);
    std::vector<Enemy*> squad;
    for (Enemy& o : gEnemies)
        if (o.state == ENEMY_ALIVE) squad.push_back(&o);
    ASSERT_EQ(squad.size(), 4u);
    for (int32_t i = 1; i <= 3; ++i) {
        const Enemy& m = *squad[i];
        EXPECT_EQ(m.kind, KIND_KOBOLD);
        EXPECT_EQ(m.variant, 2);
        EXPECT_EQ(m.summoned, 1);
        EXPECT_EQ(squadSlot(m), 2 * i);
        EXPECT_EQ(m.home.x, leader.home.x);
        EXPECT_EQ(m.home.z, leader.home.z);
        EXPECT_FLOAT_EQ(m.position.z, start.z + 2.0f * static_cast<float>(i));
    }
    std::vector<int32_t> volleys;
    for (int32_t frame = 2; frame <= 300; ++frame) {
        clearSounds();
        frames(1);
        if (soundRequested(691)) volleys.push_back(frame);
        for (const Enemy* m : squad) {
            EXPECT_FLOAT_EQ(m->yaw, 3.0f * PI / 2.0f) << "facing the player's side";
            EXPECT_EQ(aiFrames(*m), aiFrames(leader));
            int32_t counted = m == &leader ? aiFrames(leader) - 1 : aiFrames(leader);
            EXPECT_EQ(m->motion.requestedMotion, counted % 120 >= 30 ? 3 : 0) << "frame " << frame;
        }
    }
    // The members, later in the pool, count the leader's frame after it.
    EXPECT_EQ(volleys, (std::vector<int32_t>{56, 57, 176, 177, 296, 297}));

    ASSERT_EQ(strike(*squad[2], 0.0f), 1);
    frames(1);
    for (const Enemy* m : squad) {
        EXPECT_EQ(m->variant, 1);
        EXPECT_LE(aiFrames(*m), 1);
    }
}

// The wanderer never attacks and blows pass over it; it walks while it
// moves.
TEST_F(WalkingEnemy, TheWandererOnlyWalks) {
    Enemy& e = spawnAt(KIND_WANDERER, start.x, start.z);
    int32_t walking = 0, standing = 0;
    for (int32_t frame = 0; frame < 600; ++frame) {
        playerAt(start.x, start.z + 8.0f);
        frames(1);
        EXPECT_EQ(e.busy, 1);
        EXPECT_EQ(aiState(e), 0);
        walking += e.motion.requestedMotion == 1;
        standing += e.motion.requestedMotion == 0;
    }
    EXPECT_GT(walking, 0);
    EXPECT_GT(standing, 0);
    EXPECT_EQ(strike(e, 0.0f), 0);
}

// Every motion a walking kind's routine or a hit sets is drawn by the
// sample sheet's motion file.
TEST_F(WalkingEnemy, TheSampleSheetsDrawEveryMotionTheWalkersTake) {
    const struct {
        int32_t kind;
        std::vector<int32_t> motions;
    } KINDS[] = {
        {KIND_SLIME_GREEN, {0, 2}},      {KIND_SLIME_IRON, {0, 2}},       {KIND_KOBOLD, {0, 2, 3}},
        {KIND_ROPER_GREEN, {0, 2}},      {KIND_ROPER_PINK, {0, 2}},       {KIND_ROPER_LARGE_BLUE, {0, 2}},
        {KIND_RABBIT, {0, 2, 3}},        {KIND_MUSHROOM_RED, {0, 2, 3}},  {KIND_MUSHROOM_VIOLET, {0, 2, 3}},
        {KIND_KNIGHT_BLUE, {0, 1, 2, 3, 4}}, {KIND_KNIGHT_RED, {0, 1, 2, 3, 4}},
        {KIND_SKELETON_WHITE, {0, 2, 3}}, {KIND_WANDERER, {0, 1}},
    };
    for (const auto& k : KINDS) {
        const MotionRecord& record = gMotions[gEnemyKinds[k.kind].modelNumber];
        for (int32_t m : k.motions)
            EXPECT_GT(record.frames[m][MOTION_ROW_VALUES - 1], 0) << gEnemyKinds[k.kind].name << " " << record.path
                                                                   << " motion " << m;
    }
}

}  // namespace
