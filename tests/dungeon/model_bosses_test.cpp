// The arena's model bosses on a real floor: the jellyfish's volleys by its
// phase and its tentacles' strikes, the crab's bombs and its knock-over by a
// kicked bomb's blast, the caterpillar's bees, and the devil hand's turns of
// sweeps and slams.
#include <algorithm>
#include <cmath>
#include <vector>

#include "field/field.h"
#include "field/field_state.h"
#include "tests/dungeon/enemy_floor.h"

namespace {

class ModelBoss : public EnemyFloor {
protected:
    void SetUp() override {
        EnemyFloor::SetUp();
        clearAttacks();
    }
    void TearDown() override { gRun.dungeonIndex = DUNGEON; }
    static void clearAttacks() {
        for (AttackObject& a : gAttackObjects) a.kind = 0;
    }
    // The attack objects of a kind that enemy started since the last call.
    static int32_t takeAttacks(const Enemy& e, int32_t kind) {
        int32_t n = 0;
        for (AttackObject& a : gAttackObjects)
            if (a.kind == kind && a.ownerEnemy == e.index) {
                n++;
                a.kind = 0;
            }
        return n;
    }
    static int32_t aliveOfKind(int32_t kind) {
        int32_t n = 0;
        for (const Enemy& e : gEnemies) n += e.state == ENEMY_ALIVE && e.kind == kind;
        return n;
    }
    static void freeKind(int32_t kind) {
        for (Enemy& e : gEnemies)
            if (e.kind == kind) e.state = ENEMY_FREE;
    }
    // The player well away from the arena's centre (-40, -40), where the
    // summons keep clear of her and no tentacle reaches.
    static void playerAway() { playerAt(-40.0f + 30.0f, -40.0f); }
};

}  // namespace

// The volley's shots fall at 550 + k 280 / n of each 800-frame cycle, n one
// more than the phase: the red jellyfish in its last phase fires four, the
// plain one at full HP one.
TEST_F(ModelBoss, JellyfishVolleysFollowItsPhase) {
    const struct {
        int32_t kind;
        float hpShare;
        std::vector<int32_t> want;
    } CASES[] = {
        {KIND_JELLYFISH_RED, 0.2f, {550, 620, 690, 760}},
        {KIND_JELLYFISH, 1.0f, {550}},
        {KIND_JELLYFISH, 0.5f, {550, 690}},
    };
    for (const auto& c : CASES) {
        Enemy& e = spawnAt(c.kind, -40.0f, -40.0f);
        e.hp = e.maxHp * c.hpShare;
        std::vector<int32_t> shots;
        for (int32_t frame = 1; frame <= 800; ++frame) {
            playerAway();
            frames(1);
            for (int32_t n = takeAttacks(e, 70); n > 0; --n) shots.push_back(aiFrames(e) % 800);
            freeKind(KIND_ROPER_GREEN);
        }
        EXPECT_EQ(shots, c.want) << "kind " << c.kind << " at " << c.hpShare << " of its HP";
        EXPECT_NEAR(e.position.y, 6.0f, 0.1f) << "it drifts at its height (gravity's one step below)";
        EXPECT_LT(flatDistance(e.position, Vector3{-40.0f, 0.0f, -40.0f}), 2.6f) << "on its figure";
        e.state = ENEMY_FREE;
    }
}

// A tentacle whose tip comes within 8 of the player strikes: its blows run
// from counter 41 to 69 and it cannot start again until it rests at 120.
// While the jellyfish spins fast (its spin reaches 30 on frame 59 of its
// cycle and falls below again on frame 230) the
// tentacles stand still, a strike held where it was.
TEST_F(ModelBoss, JellyfishTentaclesStrikeOnceUntilTheyRest) {
    Enemy& e = spawnAt(KIND_JELLYFISH, -40.0f, -40.0f);
    std::vector<int32_t> blowFrames;
    for (int32_t frame = 1; frame <= 200; ++frame) {
        e.attachWritten = 0b110;   // as the drawing leaves them: the tips hang by the player
        e.attachPos[1] = e.attachPos[2] = Vector3{-40.0f, 1.0f, -40.0f};
        playerAt(-40.0f, -36.0f);
        frames(1);
        if (takeAttacks(e, 14) > 0) blowFrames.push_back(frame);
        freeKind(KIND_ROPER_GREEN);
        if (frame == 30) {
            EXPECT_EQ(tentacleFrames(e, 0), 30) << "not restarted while it strikes";
        }
    }
    std::vector<int32_t> want;
    for (int32_t f = 41; f <= 58; ++f) want.push_back(f);
    EXPECT_EQ(blowFrames, want);
    EXPECT_GE(jellyfishSpin(e), 30);
    for (int32_t t = 0; t < 2; ++t) {
        EXPECT_EQ(tentacleState(e, t), 3) << "tentacle " << t;
        EXPECT_EQ(tentacleFrames(e, t), 58) << "held through the spin, tentacle " << t;
    }
}

// The crab calls a bomb every 120 frames of its sidestep while the pool is
// nearly empty: the plain crab while it is alone, crab_black while one other
// record is in use; a record dying counts as in use.
TEST_F(ModelBoss, CrabCallsBombsWhileThePoolIsNearlyEmpty) {
    const struct {
        int32_t kind;
        int32_t others;   // records in use besides it (one of them dying)
        bool bombs;
    } CASES[] = {
        {KIND_CRAB, 0, true}, {KIND_CRAB, 1, false}, {KIND_CRAB_BLACK, 1, true}, {KIND_CRAB_BLACK, 2, false},
    };
    for (const auto& c : CASES) {
        resetEnemies();
        Enemy& crab = spawnAt(c.kind, start.x, start.z);
        std::vector<Enemy*> others;
        for (int32_t k = 0; k < c.others; ++k) others.push_back(&spawnAt(KIND_SLIME_GREEN, start.x + 3.0f * (float)(k + 1), start.z));
        int32_t bombs = 0;
        for (int32_t frame = 1; frame <= 60; ++frame) {
            playerAway();
            // The first of them is dying all along (the crab thinks first).
            for (size_t k = 0; k < others.size(); ++k) others[k]->state = k == 0 ? ENEMY_DYING : ENEMY_ALIVE;
            aiState(crab) = 0;   // sidestepping, where it calls them
            aiFrames(crab) = 1;
            frames(1);
            for (Enemy& b : gEnemies)
                if (b.state == ENEMY_ALIVE && b.kind >= KIND_BOMB_RED && b.kind <= KIND_BOMB_YELLOW && b.summoned == 1) {
                    bombs++;
                    EXPECT_NEAR(b.position.y, 10.0f, 0.8f);
                    b.state = ENEMY_FREE;
                }
        }
        EXPECT_EQ(bombs, c.bombs ? 1 : 0) << "kind " << c.kind << " with " << c.others << " others";
        EXPECT_EQ(crabSummonTimer(crab), -60) << "the timer restarts below zero";
    }
}

// A kicked bomb's blast on the crab's body throws it up; once it lands it
// lies open to hits, at its plain defence, for 150 frames, then gets up. A
// second blast while it lies there does not start it over.
TEST_F(ModelBoss, ACrabKnockedOverLiesOpenFor150Frames) {
    Enemy& crab = spawnAt(KIND_CRAB, start.x, start.z);
    playerAt(start.x, start.z + 12.0f);
    frames(2);
    crabSummonTimer(crab) = -57;   // the dust points are named by its two low bits
    auto blast = [&]() {
        AttackObject* a = allocAttackObject();
        a->kind = 18;
        a->side = ATTACK_SIDE_PARTY;
        a->ownerParty = 0;
        a->position = crab.centre;
        int32_t r = resolveAttackHit(*a);
        a->kind = 0;
        return r;
    };
    blast();
    ASSERT_EQ(aiState(crab), 6) << "the blast turned it over";
    int32_t open = 0, frame = 0, secondAt = -1;
    bool rose = false;
    for (; frame < 800 && aiState(crab) == 6; ++frame) {
        frames(1);
        if (crab.busy == 0 && aiState(crab) == 6 && crabTurnedOver(crab) == 1) {
            open++;
            EXPECT_FLOAT_EQ(crab.sizeFactor, 1.0f);
            if (open == 20) {
                secondAt = crabWalkDirection(crab);
                blast();
                EXPECT_EQ(crabTurnedOver(crab), 1) << "the second blast changed nothing";
                EXPECT_EQ(crabWalkDirection(crab), secondAt);
                crab.flinchTimer = crab.hitStun = 0;   // the blow's own stagger is not what is timed
            }
        }
        rose = rose || crab.position.y > 3.0f;
    }
    EXPECT_TRUE(rose) << "thrown up";
    EXPECT_GE(secondAt, 30);
    EXPECT_EQ(open, 150);
    EXPECT_EQ(aiState(crab), 0) << "it got up";
}

// The crab's volley fires a bubble a frame from its mouth for frames 20 to
// 99, each with the bubbles' particle (definition 82) there; no effect
// object is asked for, as no effect object of that number exists.
TEST_F(ModelBoss, CrabVolleyBlowsBubblesFromItsMouth) {
    Enemy& crab = spawnAt(KIND_CRAB, start.x, start.z);
    playerAt(start.x, start.z + 12.0f);
    frames(2);
    for (Particle& p : gParticles) p.definition = -1;
    gParticlesInUse = 0;
    aiState(crab) = 5;
    aiFrames(crab) = 0;
    int32_t shots = 0, bubbles = 0;
    for (int32_t frame = 0; frame < 200 && aiState(crab) == 5; ++frame) {
        frames(1);
        shots += takeAttacks(crab, 43);
        for (Particle& p : gParticles) {
            bubbles += p.definition == 82;
            p.definition = -1;
        }
        gParticlesInUse = 0;
        for (const EffectObject& o : gEffectObjects) EXPECT_NE(o.kind, 82) << "frame " << frame;
    }
    EXPECT_EQ(shots, 80);
    EXPECT_GE(bubbles, 80);
}

// In the deepest dungeon the caterpillar keeps up to eight bees about it and
// summons 39 in all; a pause of 200 and then 400 frames follows once it has
// summoned more than 8 and 16.
TEST_F(ModelBoss, CaterpillarKeepsEightBeesAndSummons39) {
    gRun.dungeonIndex = 4;
    Enemy& c = spawnAt(KIND_CATERPILLAR, -40.0f, -40.0f);
    int32_t most = 0;
    for (int32_t frame = 0; frame < 2000; ++frame) {
        playerAway();
        frames(1);
        most = std::max(most, aliveOfKind(KIND_BEE_YELLOW));
    }
    EXPECT_EQ(most, 8) << "eight bees kept";
    int32_t summoned = most;
    for (int32_t frame = 0; frame < 30000 && caterpillarSummons(c) < 45; ++frame) {
        playerAway();
        freeKind(KIND_BEE_YELLOW);
        frames(1);
        summoned += aliveOfKind(KIND_BEE_YELLOW);
    }
    EXPECT_GE(caterpillarSummons(c), 45) << "its count ran on past the last bee";
    EXPECT_EQ(summoned, 39);
}

// A player standing at the arena's centre, where every point of the summon
// ring lies within 10 of her, still gets the summons: each drops in at the
// last point drawn, 2 to 10 from the centre. The caterpillar keeps its eight
// bees and summons its 39; the crab calls its bombs.
TEST_F(ModelBoss, SummonsStillComeToAPlayerAtTheArenasCentre) {
    gRun.dungeonIndex = 4;
    std::vector<bool> seen(ENEMY_POOL_SIZE, false);
    // The summons of a kind that came since the last call, each checked
    // where it dropped in; those already counted are freed when asked.
    auto newSummons = [&](int32_t first, int32_t last, bool free) {
        int32_t n = 0;
        for (Enemy& o : gEnemies) {
            if (o.state == ENEMY_FREE || o.kind < first || o.kind > last || o.summoned != 1) {
                if (o.state == ENEMY_FREE) seen[o.index] = false;
                continue;
            }
            if (!seen[o.index]) {
                seen[o.index] = true;
                n++;
                float d = hypotf(o.position.x + 40.0f, o.position.z + 40.0f);
                EXPECT_GE(d, 2.0f) << "kind " << o.kind;
                EXPECT_LT(d, 10.0f) << "kind " << o.kind;
                EXPECT_NEAR(o.position.y, 10.0f, 0.8f) << "kind " << o.kind;
            }
            if (free) {
                o.state = ENEMY_FREE;
                seen[o.index] = false;
            }
        }
        return n;
    };
    Enemy& c = spawnAt(KIND_CATERPILLAR, -40.0f, -25.0f);
    int32_t most = 0, summoned = 0;
    for (int32_t frame = 0; frame < 2000; ++frame) {
        playerAt(-40.0f, -40.0f);
        frames(1);
        summoned += newSummons(KIND_BEE_YELLOW, KIND_BEE_YELLOW, false);
        most = std::max(most, aliveOfKind(KIND_BEE_YELLOW));
    }
    EXPECT_EQ(most, 8) << "eight bees kept";
    for (int32_t frame = 0; frame < 30000 && caterpillarSummons(c) < 45; ++frame) {
        summoned += newSummons(KIND_BEE_YELLOW, KIND_BEE_YELLOW, true);   // each bee killed at once
        playerAt(-40.0f, -40.0f);
        frames(1);
    }
    summoned += newSummons(KIND_BEE_YELLOW, KIND_BEE_YELLOW, true);
    EXPECT_EQ(summoned, 39);

    resetEnemies();
    spawnAt(KIND_CRAB, -40.0f, -25.0f);
    int32_t bombs = 0;
    for (int32_t frame = 0; frame < 2000; ++frame) {
        playerAt(-40.0f, -40.0f);
        frames(1);
        bombs += newSummons(KIND_BOMB_RED, KIND_BOMB_YELLOW, true);   // the crab alone calls the next
    }
    EXPECT_GE(bombs, 3);
}

// The devil hand, woken, hovers and attacks in turns: three sweeps across
// the arena, then a slam from above 15 that lands a blow with a shake.
TEST_F(ModelBoss, DevilHandSlamsEveryFourthAttack) {
    Enemy& h = spawnAt(KIND_DEVIL_HAND, start.x, start.z);
    h.position.y = 3.0f;
    aiState(h) = 0;
    std::vector<int32_t> attacks;
    float highest = 0.0f;
    int32_t blows = 0;
    for (int32_t frame = 0; frame < 6000 && attacks.size() < 4; ++frame) {
        playerAt(start.x, start.z + 10.0f);
        int32_t before = aiState(h);
        frames(1);
        if (before == 0 && aiState(h) != 0) attacks.push_back(aiState(h));
        if (aiState(h) == 1) highest = std::max(highest, h.position.y);
        blows += takeAttacks(h, 14);
    }
    for (int32_t frame = 0; frame < 600 && aiState(h) == 1; ++frame) {
        playerAt(start.x, start.z + 10.0f);
        frames(1);
        highest = std::max(highest, h.position.y);
        blows += takeAttacks(h, 14);
    }
    EXPECT_EQ(attacks, (std::vector<int32_t>{2, 2, 2, 1}));
    EXPECT_GT(highest, 15.0f);
    EXPECT_EQ(blows, 1) << "the slam lands one blow";
    EXPECT_EQ(aiState(h), 0);
    EXPECT_EQ(h.flying, 1);
}
