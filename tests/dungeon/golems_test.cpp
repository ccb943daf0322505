// The golems and the armgolem on a real floor: the golem's attack pattern
// with intact and broken arms, its punch landing from the arm's fist, the
// stone golems it calls up, the armgolem's sixths paid with pillars, and its
// hands' volleys.
#include <cmath>
#include <vector>

#include "tests/dungeon/enemy_floor.h"

namespace {

// What the golem does at each step of its pattern: the state it entered
// from walking and how many frames it stayed there.
struct GolemTurn {
    int32_t step;
    int32_t state;
    int32_t frames;
};

class Golem : public EnemyFloor {
protected:
    void SetUp() override {
        EnemyFloor::SetUp();
        for (AttackObject& a : gAttackObjects) a.kind = 0;
        gBreakableObjects = BreakableObjects{};
    }
    // A golem group risen out of the floor, as its boss floor raises it:
    // 240 frames from 12 below, then it walks.
    static Enemy& risenGolem(int32_t kind) {
        Enemy* g = spawnGolemGroup(start.x, start.y - 12.0f, start.z, kind);
        EXPECT_NE(g, nullptr);
        int32_t rising = 0;
        for (; rising < 300 && aiState(*g) == 8; ++rising) {
            frames(1);
            EXPECT_LE(g->position.y, 0.0f);
        }
        EXPECT_EQ(rising, 241) << "risen after 240 frames";
        EXPECT_EQ(g->noGround, 0);
        return *g;
    }
    static Enemy* armOf(int32_t kind) {
        for (Enemy& e : gEnemies)
            if (e.state != ENEMY_FREE && e.kind == kind) return &e;
        return nullptr;
    }
    static int32_t attacksOf(int32_t owner, int32_t kind) {
        int32_t n = 0;
        for (const AttackObject& a : gAttackObjects) n += a.kind == kind && a.ownerEnemy == owner;
        return n;
    }
    // The next turns of the pattern, the player standing before the golem
    // and no stone golem about.
    static std::vector<GolemTurn> playPattern(Enemy& g, int32_t turns) {
        std::vector<GolemTurn> out;
        int32_t was = aiState(g);
        for (int32_t frame = 0; frame < 20000 && (int32_t)out.size() < turns; ++frame) {
            playerAt(g.position.x, g.position.z + 8.0f);
            for (Enemy& e : gEnemies)
                if (e.kind == KIND_SILVER_GOLEM || e.kind == KIND_GOLD_GOLEM) e.state = ENEMY_FREE;
            frames(1);
            int32_t now = aiState(g);
            if (was == 0 && now != 0) out.push_back({golemPatternStep(g), now, 0});
            if (now != 0 && !out.empty()) out.back().frames++;
            was = now;
        }
        return out;
    }
    static int32_t countKind(int32_t kind) {
        int32_t n = 0;
        for (const Enemy& e : gEnemies) n += e.state != ENEMY_FREE && e.kind == kind;
        return n;
    }
};

// Intact arms punch (state 1) and slam (2); with both arms broken every
// punch step is a pause of 120 frames and the slam a punch. The leaps stay.
TEST_F(Golem, BrokenArmsTurnPunchesIntoPausesAndTheSlamIntoAPunch) {
    const int32_t intact[12] = {1, 1, 2, 3, 3, 1, 1, 1, 3, 3, 3, 1};   // steps 1..11, then 0
    const int32_t broken[12] = {4, 4, 1, 3, 3, 4, 4, 4, 3, 3, 3, 4};
    for (bool armsBroken : {false, true}) {
        resetEnemies();
        seedRandom(2024);
        Enemy& g = risenGolem(KIND_GOLEM);
        if (armsBroken) armOf(KIND_GOLEM_RIGHT)->hp = armOf(KIND_GOLEM_LEFT)->hp = 0.0f;
        std::vector<GolemTurn> turns = playPattern(g, 13);
        ASSERT_EQ(turns.size(), 13u) << (armsBroken ? "broken" : "intact");
        for (int32_t i = 0; i < 12; ++i) {
            const GolemTurn& t = turns[(size_t)i];
            EXPECT_EQ(t.step, (i + 1) % 12);
            EXPECT_EQ(t.state, armsBroken ? broken[i] : intact[i]) << "step " << t.step << (armsBroken ? " broken" : "");
            // It stands from the step's frame through frame 120 of the pause
            // (160 of the punch).
            if (t.state == 4) {
                EXPECT_EQ(t.frames, 121) << "step " << t.step;
            }
            if (t.state == 1 && !armsBroken) {
                EXPECT_EQ(t.frames, 161) << "step " << t.step;
            }
        }
        // The arms are never in reach, and the golem takes no knock-back.
        EXPECT_EQ(armOf(KIND_GOLEM_RIGHT)->busy, 1);
        EXPECT_EQ(armOf(KIND_GOLEM_LEFT)->busy, 1);
        EXPECT_EQ(g.guardMode, 1);
    }
}

// The punch lands on frame 100 from the punching arm's fist (its attach
// point of its side), with the blast's sound; the golem faces the player.
TEST_F(Golem, APunchLandsFromTheFistOfTheArm) {
    Enemy& g = risenGolem(KIND_GOLEM);
    Enemy& right = *armOf(KIND_GOLEM_RIGHT);
    Enemy& left = *armOf(KIND_GOLEM_LEFT);
    int32_t punchFrame = -1, blowFrame = -1;
    Vector3 fist = {};
    for (int32_t frame = 0; frame < 400 && blowFrame < 0; ++frame) {
        playerAt(g.position.x, g.position.z + 8.0f);
        // The drawing exports the fists; here they stand beside the body.
        right.attachPos[0] = Vector3{g.position.x - 2.0f, g.position.y + 1.0f, g.position.z + 2.0f};
        left.attachPos[1] = Vector3{g.position.x + 2.0f, g.position.y + 1.0f, g.position.z + 2.0f};
        fist = right.attachPos[0];
        clearSounds();
        frames(1);
        if (punchFrame < 0 && aiState(g) == 1) punchFrame = frame;
        if (attacksOf(right.index, 14) > 0) blowFrame = frame;
    }
    ASSERT_GE(punchFrame, 0);
    ASSERT_EQ(blowFrame - punchFrame, 100);
    EXPECT_EQ(attacksOf(left.index, 14), 0) << "only the right arm punches on step 1";
    EXPECT_TRUE(soundRequested(SOUND_EXPLOSION));
    for (const AttackObject& a : gAttackObjects)
        if (a.kind == 14 && a.ownerEnemy == right.index) {
            EXPECT_NEAR(a.position.x, fist.x, 0.5f);
            EXPECT_NEAR(a.position.z, fist.z, 0.5f);
        }
    EXPECT_EQ(right.position.x, g.position.x) << "put back on its golem";
    float off = fabsf(remainderf(g.yaw - bearingToPlayer(g), 2.0f * PI));
    EXPECT_LT(off, 0.3f);
}

// The stone golems called up: the golem keeps one about and makes four,
// 30, 30, 30 and 90 counting frames apart; the dark golem keeps two about
// and makes nine, five 30 apart and four 90 apart. Frames in which enough
// are about, or the golem is busy attacking, do not count.
struct SummonCase {
    int32_t golem;
    int32_t stoneKind;
    int32_t keepFrames;   // how long each summon is left standing
    std::vector<int32_t> gaps;
};

TEST_F(Golem, TheGolemsCallUpStoneGolemsFourAndNine) {
    const SummonCase cases[] = {
        {KIND_GOLEM, KIND_SILVER_GOLEM, 0, {30, 30, 30, 90}},
        {KIND_GOLEM, KIND_SILVER_GOLEM, 45, {30, 30, 30, 90}},
        {KIND_GOLEM_DARK, KIND_GOLD_GOLEM, 0, {30, 30, 30, 30, 30, 90, 90, 90, 90}},
    };
    for (const SummonCase& c : cases) {
        resetEnemies();
        seedRandom(7);
        Enemy& g = risenGolem(c.golem);
        std::vector<int32_t> gaps;
        int32_t counting = 0;
        bool wasAlive[ENEMY_POOL_SIZE] = {};
        int32_t bornAt[ENEMY_POOL_SIZE] = {};
        int32_t keepAbout = c.golem == KIND_GOLEM ? 1 : 2;
        for (int32_t frame = 0; frame < 12000; ++frame) {
            // Far from the arena's centre, so the first point drawn stands.
            playerAt(-40.0f + 40.0f, -40.0f);
            bool counts = aiState(g) == 0 && countKind(c.stoneKind) < keepAbout;
            frames(1);
            if (counts) counting++;
            for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
                const Enemy& e = gEnemies[i];
                bool alive = e.state == ENEMY_ALIVE && e.kind == c.stoneKind;
                bool born = alive && !wasAlive[i];
                wasAlive[i] = alive;
                if (!born) continue;
                bornAt[i] = frame;
                EXPECT_EQ(e.summoned, 1);
                gaps.push_back(counting);
                counting = 0;
                float r = hypotf(e.home.x + 40.0f, e.home.z + 40.0f);
                EXPECT_GE(r, 2.0f);
                EXPECT_LE(r, 10.0f);
                EXPECT_EQ(e.home.y, 1.0f);
            }
            for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i)
                if (wasAlive[i] && frame - bornAt[i] >= c.keepFrames) {
                    gEnemies[i].state = ENEMY_FREE;
                    wasAlive[i] = false;
                }
        }
        EXPECT_EQ(gaps, c.gaps) << "golem kind " << c.golem << " summons kept " << c.keepFrames;
    }
}

// The armgolem over an arena of five pillars.
class GolemArmgolem : public Golem {
protected:
    void SetUp() override {
        Golem::SetUp();
        BreakableObjects& b = gBreakableObjects;
        b.count = 5;
        for (int32_t i = 0; i < b.count; ++i) {
            b.alive[i] = 1;
            b.hitsLeft[i] = 100;
            b.blockId[i] = 1 + i;
            b.position[i][0] = -40.0f;
            b.position[i][1] = 0.0f;
            b.position[i][2] = -40.0f;
            b.scale[i] = 1.0f;
        }
    }
    static Enemy& armgolem() {
        Enemy* e = spawnEnemy(start.x, start.y + 1.0f, start.z, KIND_ARMGOLEM);
        EXPECT_NE(e, nullptr);
        e->hp = e->maxHp = e->shownHp = 600.0f;
        return *e;
    }
};

// A blow of any size stops at the next sixth of the maximum HP; the sixth
// is paid with pillar 0, which shakes and sinks while the armgolem is out of
// reach for 330 frames, and is then gone; the next blow takes the next sixth.
TEST_F(GolemArmgolem, ABlowStopsAtTheNextSixthLockedForThePillar) {
    for (float blow : {0.2f, 1.0f, 100.0f}) {
        resetEnemies();
        Enemy& e = armgolem();
        frames(1);
        float sixth = e.maxHp / 6.0f;
        damageEnemy(e, (int32_t)(blow * e.maxHp), 0);
        EXPECT_EQ(e.state, ENEMY_ALIVE) << "blow " << blow;
        EXPECT_FLOAT_EQ(e.hp, e.maxHp - sixth) << "blow " << blow;
        EXPECT_EQ(armgolemPaying(e), 1);
        bool shook = false, rumbled = false, effectSound = false;
        int32_t locked = 0;
        for (int32_t frame = 1; frame <= 400; ++frame) {
            clearSounds();
            frames(1);
            float hpBefore = e.hp;
            if (e.busy) {
                locked++;
                strike(e, 0.0f);   // passes over it
                EXPECT_EQ(e.hp, hpBefore) << "frame " << frame;
            }
            if (frame >= 30 && frame < 210 && gBreakableObjects.position[0][1] > 0.0f) shook = true;
            if (frame == 30) effectSound = soundRequested(SOUND_ORB);
            if (frame == 150) rumbled = soundRequested(SOUND_GATE_OPENS);
            if (frame == 329) {
                EXPECT_EQ(gBreakableObjects.alive[0], 1);
            }
            if (frame == 320) {
                EXPECT_LT(gBreakableObjects.position[0][1], -40.0f) << "sunk";
            }
        }
        EXPECT_EQ(locked, 330) << "blow " << blow;
        EXPECT_TRUE(shook);
        EXPECT_TRUE(effectSound);
        EXPECT_TRUE(rumbled);
        EXPECT_EQ(gBreakableObjects.alive[0], 0);
        EXPECT_EQ(gBreakableObjects.alive[1], 1);
        EXPECT_EQ(armgolemSixthsLost(e), 1);
        EXPECT_EQ(armgolemPaying(e), 0);
        damageEnemy(e, (int32_t)(blow * e.maxHp), 0);
        EXPECT_FLOAT_EQ(e.hp, e.maxHp - 2.0f * sixth);
        e.state = ENEMY_FREE;
        gBreakableObjects.alive[0] = 1;
        gBreakableObjects.position[0][1] = 0.0f;
    }
}

// A blow smaller than what is left of the sixth only takes HP; the sixth
// pillar's blow ends the fight instead of paying.
TEST_F(GolemArmgolem, ASmallBlowPaysNothingAndTheLastSixthKills) {
    Enemy& e = armgolem();
    frames(1);
    damageEnemy(e, (int32_t)(e.maxHp / 12.0f), 0);
    EXPECT_EQ(armgolemPaying(e), 0);
    EXPECT_LT(e.hp, e.maxHp);
    armgolemSixthsLost(e) = 5;
    damageEnemy(e, (int32_t)e.maxHp, 0);
    EXPECT_EQ(e.state, ENEMY_DYING);
}

// The hands hover on either side and fire in a pattern of five cycles of
// 300 frames: the right hand in cycles 0, 2 and 4, the left in 1, 3 and 4,
// each on frame 120.
TEST_F(GolemArmgolem, TheHandsFireByTheirFiveCyclePattern) {
    gRun.dungeonIndex = 5;
    Enemy& right = spawnAt(KIND_ARMGOLEM_RIGHT_HAND, -32.0f, -40.0f);
    Enemy& left = spawnAt(KIND_ARMGOLEM_LEFT_HAND, -48.0f, -40.0f);
    aiState(right) = aiState(left) = 8;
    frames(240);
    EXPECT_EQ(aiState(right), 0) << "arrived in dungeon 5 after 240 frames";
    std::vector<int32_t> shots[2];
    for (int32_t frame = 0; frame < 1500; ++frame) {
        playerAt(-40.0f, -50.0f);
        int32_t before[2] = {attacksOf(right.index, 136), attacksOf(left.index, 136)};
        frames(1);
        if (attacksOf(right.index, 136) > before[0]) shots[0].push_back(frame);
        if (attacksOf(left.index, 136) > before[1]) shots[1].push_back(frame);
        EXPECT_EQ(right.position.y, 1.5f);
    }
    EXPECT_EQ(shots[0], (std::vector<int32_t>{119, 719, 1319}));
    EXPECT_EQ(shots[1], (std::vector<int32_t>{419, 1019, 1319}));
    EXPECT_NEAR(right.position.x, -20.0f, 6.0f);
    EXPECT_NEAR(left.position.x, -60.0f, 6.0f);
    EXPECT_EQ(handCycles(right), 5);
}

// Outside its own dungeon the arriving armgolem is held, sinking into
// place; its core rides with it.
TEST_F(GolemArmgolem, HeldArrivalSinksAndTheCoreRidesAlong) {
    gRun.dungeonIndex = 4;
    Enemy& e = armgolem();
    e.position.y = 3.0f;
    aiState(e) = 8;
    Enemy* core = spawnEnemy(-10.0f, 0.0f, -10.0f, KIND_ARMGOLEM_CORE);
    ASSERT_NE(core, nullptr);
    frames(400);
    EXPECT_EQ(aiState(e), 8);
    EXPECT_NEAR(e.position.y, 1.0f, 0.11f);
    EXPECT_EQ(e.busy, 1);
    EXPECT_EQ(core->position.x, e.position.x);
    EXPECT_EQ(core->position.z, e.position.z);
    EXPECT_EQ(core->busy, 1);
}

}  // namespace
