// The summoning kings on a real floor: where their summons land, the king
// slime swallowing its old blue slimes, the king bat's waves, the king
// pumpkin's fade and escort, and the king knight's guard.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/dungeon/enemy_floor.h"

namespace {

class KingBoss : public EnemyFloor {
protected:
    void SetUp() override {
        EnemyFloor::SetUp();
        for (AttackObject& a : gAttackObjects) a.kind = 0;
        dungeonBefore = gRun.dungeonIndex;
    }
    void TearDown() override { gRun.dungeonIndex = dungeonBefore; }

    // A king past its entrance, at (x, z).
    static Enemy& kingAt(int32_t kind, float x, float z) {
        Enemy& e = spawnAt(kind, x, z);
        aiState(e) = 0;
        return e;
    }
    static int32_t living(int32_t first, int32_t last) {
        int32_t n = 0;
        for (const Enemy& o : gEnemies) n += o.state != ENEMY_FREE && o.kind >= first && o.kind <= last;
        return n;
    }
    static void freeKinds(int32_t first, int32_t last) {
        for (Enemy& o : gEnemies)
            if (o.kind >= first && o.kind <= last) o.state = ENEMY_FREE;
    }
    static int32_t attacksOf(const Enemy& e, int32_t kind) {
        int32_t n = 0;
        for (const AttackObject& a : gAttackObjects) n += a.kind == kind && a.ownerEnemy == e.index;
        return n;
    }
    // The records taken since `before` (a copy of the pool's states).
    static std::vector<int32_t> newcomers(const std::vector<int32_t>& before) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i)
            if (before[(size_t)i] == ENEMY_FREE && gEnemies[i].state == ENEMY_ALIVE) out.push_back(i);
        return out;
    }
    static std::vector<int32_t> states() {
        std::vector<int32_t> s;
        for (const Enemy& o : gEnemies) s.push_back(o.state);
        return s;
    }
    int32_t dungeonBefore = 0;
};

// Every summon drops in from height 10 at 2 to 10 from (-40, -40), more
// than 10 from the player, marked summoned; with the player standing in the
// ring's middle no try is far enough and the last point is taken.
TEST_F(KingBoss, SummonsDropIntoTheRingAroundTheArenaCentreAwayFromThePlayer) {
    struct Case {
        float px, pz;
        bool farFromPlayer;
    };
    const Case CASES[] = {{-40.0f, -20.0f, true}, {-46.0f, -40.0f, true}, {-40.0f, -40.0f, false}};
    for (const Case& c : CASES) {
        resetEnemies();
        Enemy& king = kingAt(KIND_KING_KNIGHT, start.x, start.z);
        int32_t seen = 0;
        for (int32_t round = 0; round < 20; ++round) {
            playerAt(c.px, c.pz);
            std::vector<int32_t> before = states();
            king.position = Vector3{start.x, start.y, start.z};
            for (int32_t t = 0; t < 3; ++t) thinkKingKnight(king);
            for (int32_t i : newcomers(before)) {
                const Enemy& s = gEnemies[i];
                float r = hypotf(s.position.x + 40.0f, s.position.z + 40.0f);
                EXPECT_GE(r, 2.0f) << "player at " << c.px << ", " << c.pz;
                EXPECT_LT(r, 10.0f);
                EXPECT_EQ(s.position.y, 10.0f) << "it drops in";
                EXPECT_EQ(s.summoned, 1);
                EXPECT_GE(s.kind, KIND_KNIGHT_BLUE);
                EXPECT_LE(s.kind, KIND_KNIGHT_RED);
                float gap = hypotf(s.position.x - c.px, s.position.z - c.pz);
                if (c.farFromPlayer) {
                    EXPECT_GT(gap, 10.0f) << "player at " << c.px << ", " << c.pz;
                } else {
                    EXPECT_LE(gap, 10.0f);
                }
                ++seen;
            }
            freeKinds(KIND_KNIGHT_BLUE, KIND_KNIGHT_RED);
        }
        EXPECT_EQ(seen, 20 * 3) << "three knights a round, one a tick";
    }
}

// A blue slime younger than 600 frames is left alone; from 600 it is pulled
// 0.2 a frame toward the king and swallowed within 3: it vanishes, the king
// grows back to five times its size (its defence by the square) and flashes
// 30 frames later without healing. A dying one is never swallowed.
TEST_F(KingBoss, ASlimeIsSwallowedOnlyFromTheAgeOf600AndMakesTheKingFiveTimesAsTough) {
    Enemy& king = kingAt(KIND_KING_SLIME, start.x, start.z);
    frames(1);
    king.sizeFactor = 1.0f;
    kingSummonTimer(king) = 11;   // no summons of its own for a while
    Enemy& slime = spawnAt(KIND_SLIME_BLUE, start.x + 6.0f, start.z);
    slime.age = 598;
    aiState(slime) = 99;          // it stands still
    float x0 = slime.position.x;
    thinkKingSlime(king);
    EXPECT_EQ(slime.position.x, x0) << "599 frames old: left alone";
    slime.age = 600;
    thinkKingSlime(king);
    EXPECT_NEAR(slime.position.x, x0 - 0.2f, 0.01f) << "600: pulled in";

    // A hit on the small king, for comparison.
    king.hp = 1000.0f;
    ASSERT_EQ(strike(king, 0.0f), 1);
    float smallDamage = 1000.0f - king.hp;

    slime.position.x = king.position.x + 2.5f;
    slime.position.z = king.position.z;
    slime.position.y = king.position.y;
    clearSounds();
    thinkKingSlime(king);
    EXPECT_EQ(slime.state, ENEMY_FREE) << "swallowed";
    EXPECT_EQ(king.sizeFactor, 5.0f);
    EXPECT_EQ(king.healAmount, -1);
    EXPECT_EQ(king.healTimer, 30);
    EXPECT_TRUE(soundRequested(319));
    EXPECT_TRUE(soundRequested(337));

    king.hp = 1000.0f;
    king.hitSerials[0] = king.hitSerials[1] = -1;
    king.flinchTimer = 0;
    ASSERT_EQ(strike(king, 0.0f), 1);
    EXPECT_LT(1000.0f - king.hp, smallDamage) << "a swallowed slime makes it tougher";

    Enemy& dying = spawnAt(KIND_SLIME_BLUE, king.position.x + 1.0f, king.position.z);
    dying.position.y = king.position.y;
    dying.age = 700;
    dying.state = ENEMY_DYING;
    thinkKingSlime(king);
    EXPECT_EQ(dying.state, ENEMY_DYING) << "a dying slime is not swallowed";
}

// In dungeon 0 the king slime keeps at most one blue slime on the field,
// one every 600 frames at most; in dungeon 4 up to five.
TEST_F(KingBoss, TheKingSlimeKeepsItsCapOfBlueSlimes) {
    struct Case {
        int32_t dungeon, cap;
    };
    for (Case c : {Case{0, 1}, Case{4, 5}}) {
        resetEnemies();
        gRun.dungeonIndex = c.dungeon;
        Enemy& king = kingAt(KIND_KING_SLIME, start.x, start.z);
        int32_t most = 0, summons = 0;
        std::vector<int32_t> spawnTicks;
        for (int32_t t = 0; t < 3600; ++t) {
            std::vector<int32_t> before = states();
            playerAt(king.position.x, king.position.z + 12.0f);
            thinkKingSlime(king);
            for (int32_t i : newcomers(before)) {
                EXPECT_EQ(gEnemies[i].kind, KIND_SLIME_BLUE);
                // Held where they drop and kept young: none is swallowed.
                aiState(gEnemies[i]) = 99;
                ++summons;
                spawnTicks.push_back(t);
            }
            most = std::max(most, living(KIND_SLIME_BLUE, KIND_SLIME_BLUE));
        }
        EXPECT_EQ(most, c.cap) << "dungeon " << c.dungeon;
        EXPECT_EQ(summons, c.cap) << "dungeon " << c.dungeon;
        for (size_t i = 1; i < spawnTicks.size(); ++i) EXPECT_EQ(spawnTicks[i] - spawnTicks[i - 1], 600);
        ASSERT_FALSE(spawnTicks.empty());
        EXPECT_EQ(spawnTicks[0], 9) << "the first on its tenth tick";
    }
}

// The king bat of dungeon 4 (cap 8) calls 39 bats in the whole fight: a
// wave every 30 frames, after 16 waves every 90, after 32 every 150.
TEST_F(KingBoss, TheKingBatOfDungeonFourCallsThirtyNineBatsInSlowingWaves) {
    gRun.dungeonIndex = 4;
    Enemy& king = kingAt(KIND_KING_BAT, start.x, start.z);
    std::vector<int32_t> spawnTicks;
    for (int32_t t = 0; t < 9000; ++t) {
        std::vector<int32_t> before = states();
        playerAt(king.position.x, king.position.z + 12.0f);
        thinkKingBat(king);
        for (int32_t i : newcomers(before)) {
            EXPECT_GE(gEnemies[i].kind, KIND_BAT_YELLOW);
            EXPECT_LE(gEnemies[i].kind, KIND_BAT_RED);
            spawnTicks.push_back(t);
        }
        freeKinds(KIND_BAT_YELLOW, KIND_BAT_RED);   // every bat beaten at once
    }
    ASSERT_EQ(spawnTicks.size(), 39u);
    for (size_t i = 1; i < spawnTicks.size(); ++i) {
        int32_t want = i <= 16 ? 30 : i <= 32 ? 90 : 150;
        EXPECT_EQ(spawnTicks[i] - spawnTicks[i - 1], want) << "after wave " << i;
    }
}

// The hovering kings come down from above in 240 frames and then hover
// about 1.5 above the ground round the player, never lying on it; the king
// bat too, which the boss group drops in from 15 up (its home's height).
TEST_F(KingBoss, TheHoveringKingsDescendAndHoverAboveTheGround) {
    for (int32_t kind : {KIND_KING_BAT, KIND_KING_PUMPKIN}) {
        resetEnemies();
        playerAt(start.x, start.z + 10.0f);
        Enemy& king = spawnAt(kind, start.x, start.z);
        if (kind == KIND_KING_BAT) king.position.y = king.home.y = start.y + 15.0f;
        aiState(king) = 8;
        frames(120);
        EXPECT_NEAR(king.position.y, (kind == KIND_KING_BAT ? 16.0f : 15.0f) - 120 * 0.0625f, 0.2f);
        frames(120);
        EXPECT_EQ(aiState(king), 0) << "kind " << kind;
        float low = 100.0f, high = -100.0f;
        for (int32_t t = 0; t < 1200; ++t) {
            playerAt(king.position.x + 3.0f, king.position.z + 6.0f);
            frames(1);
            freeKinds(KIND_BAT_YELLOW, KIND_BAT_RED);
            freeKinds(KIND_PUMPKIN, KIND_PUMPKIN);
            freeKinds(KIND_GHOST_O, KIND_GHOST_N);
            if (t < 300) continue;
            float h = king.position.y - king.groundHeight;
            low = std::min(low, h);
            high = std::max(high, h);
        }
        EXPECT_GT(low, 0.4f) << "kind " << kind;
        EXPECT_LT(high, 3.5f) << "kind " << kind;
    }
}

// The king pumpkin fades out from rhythm frame offset + 20 and, wholly
// faded from offset + 84 (by the blows' tick) until the fade-in at offset
// + 180, cannot be hit.
TEST_F(KingBoss, TheKingPumpkinCannotBeHitWhileWhollyFaded) {
    Enemy& king = kingAt(KIND_KING_PUMPKIN, start.x, start.z);
    int32_t hits = 0, misses = 0;
    for (int32_t t = 0; t < 400; ++t) {
        playerAt(king.position.x, king.position.z + 14.0f);
        int32_t rhythm = kingRhythm(king) % 400;   // the frame this tick's blow meets
        int32_t offset = kingRhythmOffset(king);
        frames(1);
        freeKinds(KIND_PUMPKIN, KIND_PUMPKIN);
        freeKinds(KIND_GHOST_O, KIND_GHOST_N);
        if (rhythm < 2) continue;
        king.hitSerials[0] = -1;
        king.flinchTimer = 0;
        // Its alpha reaches 0 on the fade's 64th tick; a blow of the next
        // tick (offset + 84) is the first to pass over it.
        bool faded = rhythm >= offset + 83 && rhythm < offset + 180;
        EXPECT_EQ(king.busy, faded ? 1 : 0) << "rhythm frame " << rhythm << ", offset " << offset;
        if (rhythm == offset + 60 || rhythm == offset + 100 || rhythm == offset + 200) {
            int32_t r = strike(king, 0.0f);
            if (faded) misses += r == 0;
            else hits += r == 1;
        }
    }
    EXPECT_EQ(hits, 2) << "hit while visible";
    EXPECT_EQ(misses, 1) << "missed while faded";
}

// With its escort full (4 ghosts and pumpkins outside dungeon 4) it spits
// a bomb-like attack; short of it, up to three come, the pumpkins as
// bouncers.
TEST_F(KingBoss, TheKingPumpkinSpitsWithItsEscortFullAndSummonsOtherwise) {
    Enemy& king = kingAt(KIND_KING_PUMPKIN, start.x, start.z);
    aiState(king) = 1;
    aiFrames(king) = 19;
    for (int32_t i = 0; i < 4; ++i) aiState(spawnAt(i % 2 ? KIND_GHOST_O : KIND_PUMPKIN, start.x, start.z + 30.0f)) = 99;
    clearSounds();
    std::vector<int32_t> before = states();
    thinkKingPumpkin(king);
    EXPECT_EQ(attacksOf(king, 90), 1);
    EXPECT_TRUE(soundRequested(330));
    EXPECT_TRUE(newcomers(before).empty());

    freeKinds(KIND_PUMPKIN, KIND_PUMPKIN);
    freeKinds(KIND_GHOST_O, KIND_GHOST_N);
    aiState(king) = 1;
    aiFrames(king) = 19;
    before = states();
    thinkKingPumpkin(king);
    std::vector<int32_t> came = newcomers(before);
    ASSERT_EQ(came.size(), 3u);
    for (int32_t i : came) {
        const Enemy& s = gEnemies[i];
        if (s.kind == KIND_PUMPKIN) {
            EXPECT_EQ(s.variant, 2);
        } else {
            EXPECT_TRUE(s.kind == KIND_GHOST_O || s.kind == KIND_GHOST_N) << s.kind;
            EXPECT_LE(s.variant, 1);
        }
    }
}

// The king knight's guard: none during its entrance, three right after,
// and a knight taken from it is replaced on the next tick.
TEST_F(KingBoss, TheKingKnightsGuardRefillsOnTheNextTick) {
    Enemy& king = spawnAt(KIND_KING_KNIGHT, start.x, start.z);
    aiState(king) = 8;
    frames(239);
    EXPECT_EQ(living(KIND_KNIGHT_BLUE, KIND_KNIGHT_RED), 0) << "no guard while it enters";
    playerAt(-40.0f, -10.0f);
    for (int32_t t = 0; t < 4; ++t) thinkKingKnight(king);
    EXPECT_EQ(aiState(king), 0);
    EXPECT_EQ(living(KIND_KNIGHT_BLUE, KIND_KNIGHT_RED), 3);
    for (Enemy& o : gEnemies)
        if (o.state != ENEMY_FREE && o.kind >= KIND_KNIGHT_BLUE && o.kind <= KIND_KNIGHT_RED) {
            o.state = ENEMY_FREE;   // beaten and gone
            break;
        }
    EXPECT_EQ(living(KIND_KNIGHT_BLUE, KIND_KNIGHT_RED), 2);
    thinkKingKnight(king);
    EXPECT_EQ(living(KIND_KNIGHT_BLUE, KIND_KNIGHT_RED), 3);
    gRun.dungeonIndex = 4;
    thinkKingKnight(king);
    thinkKingKnight(king);
    EXPECT_EQ(living(KIND_KNIGHT_BLUE, KIND_KNIGHT_RED), 5) << "five in dungeon 4";
    EXPECT_EQ(king.blocking, 1);
    EXPECT_EQ(king.guardMode, 1);
}

// A blow the king knight's shield blocks puts it into its recoil; near the
// player it then answers with a ground slam one time in three, out of
// reach of blows until it ends 100 frames later.
TEST_F(KingBoss, TheKingKnightAnswersABlockedBlowWithAGroundSlam) {
    int32_t slams = 0;
    for (int32_t round = 0; round < 12; ++round) {
        resetEnemies();
        seedRandom(100 + round);
        Enemy& king = kingAt(KIND_KING_KNIGHT, start.x, start.z);
        playerAt(start.x, start.z + 3.0f);
        frames(1);
        ASSERT_EQ(strike(king, 0.0f), 1);
        ASSERT_EQ(aiState(king), 4) << "blocked";
        for (int32_t t = 0; t < 20; ++t) thinkKingKnight(king);
        if (aiState(king) != 2) {
            EXPECT_EQ(aiState(king), 0);
            continue;
        }
        ++slams;
        clearSounds();
        for (AttackObject& a : gAttackObjects) a.kind = 0;
        thinkKingKnight(king);
        EXPECT_EQ(king.busy, 1);
        for (int32_t t = 2; t <= 40; ++t) thinkKingKnight(king);
        EXPECT_EQ(attacksOf(king, 14), 1);
        EXPECT_TRUE(soundRequested(675));
        for (int32_t t = 41; t <= 101; ++t) thinkKingKnight(king);
        EXPECT_EQ(king.busy, 0);
        EXPECT_EQ(aiState(king), 0);
    }
    EXPECT_GT(slams, 0);
    EXPECT_LT(slams, 12);
}

}  // namespace

namespace {

// A boss floor loads the pictures of what its boss calls: a king's family,
// a mouse's mushrooms.
TEST_F(KingBoss, ABossFloorMarksTheKindsItsBossCallsForLoading) {
    struct Case {
        const char* boss;
        std::vector<int32_t> called;
    };
    const Case CASES[] = {
        {"king_slime", {KIND_SLIME_BLUE}},
        {"king_bat", {KIND_BAT_YELLOW, KIND_BAT_GREEN, KIND_BAT_BLUE, KIND_BAT_RED}},
        {"king_pumpkin", {KIND_GHOST_O, KIND_GHOST_N, KIND_PUMPKIN}},
        {"king_knight", {KIND_KNIGHT_BLUE, KIND_KNIGHT_GRAY, KIND_KNIGHT_GOLD, KIND_KNIGHT_GREEN, KIND_KNIGHT_RED}},
        {"mouse_tunny", {KIND_MUSHROOM_RED, KIND_MUSHROOM_VIOLET}},
    };
    int32_t floorBefore = gFloorIndex;
    for (const Case& c : CASES) {
        std::string lists = std::string("DungeonNum_2\nf:1-9\n") + c.boss + " x1\n";
        parseFloorEnemyLists(lists.c_str(), (int32_t)lists.size());
        gRun.dungeonIndex = 1;
        gFloorIndex = 4;
        int32_t flags[ENEMY_KIND_CAPACITY] = {};
        markFloorEnemyKinds(flags);
        for (int32_t kind : c.called) EXPECT_NE(flags[kind], 0) << c.boss << " calls kind " << kind;
    }
    parseFloorEnemyLists("", 0);
    gFloorIndex = floorBefore;
}

}  // namespace
