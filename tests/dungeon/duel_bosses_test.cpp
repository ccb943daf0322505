// The duel bosses on a real floor: the thief's hit window and its leap, its
// throw only inside the arena's square; the archer found by walking up in
// her first bout and only by breaking her block later, and her kobolds only
// from blocks that still hold one; the glyph's special attacks on their
// timers by phase, its swarm of 48 bats and their detonation; alma's quick
// second hit and her retreat while the player is stunned.
#include <cmath>

#include "tests/dungeon/enemy_floor.h"

namespace {

using DuelBossThief = EnemyFloor;
using DuelBossArcher = EnemyFloor;
using DuelBossGlyph = EnemyFloor;
using DuelBossAlma = EnemyFloor;

constexpr float ARENA_X = -40.0f;
constexpr float ARENA_Z = -40.0f;

int32_t attacksOfKind(int32_t kind) {
    int32_t n = 0;
    for (const AttackObject& a : gAttackObjects) n += a.kind == kind;
    return n;
}

void clearAttacks() {
    for (AttackObject& a : gAttackObjects) a.kind = 0;
}

int32_t livingOfKind(int32_t kind) {
    int32_t n = 0;
    for (const Enemy& e : gEnemies) n += e.state == ENEMY_ALIVE && e.kind == kind;
    return n;
}

// Standing still on whatever it stands on, so that its routine alone runs.
void standStill(Enemy& e) {
    e.position.y = e.groundHeight;
    e.velocity = Vector3{0.0f, 0.0f, 0.0f};
}

// The thief's window: a hit 60 or more thinking frames after the window
// opened opens a new one and neither counts nor staggers; hits inside it
// count and stagger, the count adding up across windows; the third counted
// hit leaps to a point of the arena more than 10 from the player, and the
// count starts over once it lands. Every hit is by a real blow.
TEST_F(DuelBossThief, HitsCountOnlyInsideTheWindowAndTheThirdLeaps) {
    Enemy& e = spawnAt(KIND_DUEL_THIEF, start.x, start.z);
    playerAt(start.x + 6.0f, start.z + 6.0f);   // near enough to keep it awake, not lined up
    frames(70);
    ASSERT_EQ(e.flinchTimer, 0);
    ASSERT_GE(duelWindowFrames(e), 60);
    ASSERT_EQ(strike(e, PI), 1);
    EXPECT_EQ(duelHits(e), 0) << "a late hit opens a window";
    EXPECT_EQ(duelWindowFrames(e), 0);
    EXPECT_EQ(e.flinchTimer, 0) << "and does not stagger";
    EXPECT_EQ(e.busy, 10);
    EXPECT_EQ(strike(e, PI), 0) << "out of reach while busy";

    int32_t counted = 0;
    for (int32_t blow = 0; blow < 3; ++blow) {
        // Inside the window, each after the last stagger ran out.
        for (int32_t i = 0; i < 200 && (e.busy > 0 || e.flinchTimer > 0); ++i) frames(1);
        if (blow == 1) {
            // A quiet minute between the second and third: the count is kept.
            frames(60);
            ASSERT_EQ(strike(e, PI), 1);
            EXPECT_EQ(duelHits(e), counted) << "a late hit leaves the count";
            frames(10);
        }
        ASSERT_LT(duelWindowFrames(e), 60);
        ASSERT_EQ(strike(e, PI), 1);
        EXPECT_EQ(duelHits(e), ++counted);
        EXPECT_GT(e.flinchTimer, 0) << "a counted hit staggers";
    }
    ASSERT_EQ(duelHits(e), 3);
    for (int32_t i = 0; i < 100 && e.flinchTimer > 0; ++i) frames(1);
    // The leap's first frame: up, and out of reach.
    playerAt(ARENA_X, ARENA_Z);
    e.position = Vector3{ARENA_X + 2.0f, e.position.y, ARENA_Z};
    aiFrames(e) = 0;
    thinkDuelThief(e);
    EXPECT_EQ(e.velocity.y, 1.0f);
    EXPECT_EQ(e.busy, 1);
    EXPECT_EQ(e.motion.motion, 6);
    float lx = e.aiFloat[0], lz = e.aiFloat[2];
    EXPECT_LE(fabsf(lx - ARENA_X), 10.0f);
    EXPECT_LE(fabsf(lz - ARENA_Z), 10.0f);
    EXPECT_GT(hypotf(lx - ARENA_X, lz - ARENA_Z), 10.0f) << "away from the player";
    // It lands (held on the ground here) and starts over.
    for (int32_t t = 2; t <= 20; ++t) thinkDuelThief(e);
    EXPECT_EQ(duelHits(e), 3) << "still in the air";
    standStill(e);
    thinkDuelThief(e);
    EXPECT_EQ(duelHits(e), 0);
    EXPECT_EQ(aiState(e), 0);
}

// The throw (attack 1) fires only while the player stands inside the
// 20 x 20 square around the arena's centre; the other attacks need her
// lined up along a row or column instead.
TEST_F(DuelBossThief, TheThrowOnlyInsideTheArenasSquare) {
    const struct {
        float px, pz;
        bool fires;
    } CASES[] = {
        {ARENA_X + 9.9f, ARENA_Z + 6.0f, true},
        {ARENA_X - 9.9f, ARENA_Z - 9.9f, true},
        {ARENA_X + 10.1f, ARENA_Z, false},
        {ARENA_X, ARENA_Z - 10.5f, false},
        {ARENA_X + 30.0f, ARENA_Z + 30.0f, false},
    };
    for (const auto& c : CASES) {
        resetEnemies();
        clearAttacks();
        Enemy& e = spawnAt(KIND_DUEL_THIEF, ARENA_X, ARENA_Z);
        standStill(e);
        aiState(e) = 0;
        aiFrames(e) = 10;   // past the choice and the heading of its walk
        e.variant = 1;
        e.yaw = 0.0f;
        playerAt(c.px, c.pz);
        thinkDuelThief(e);
        EXPECT_EQ(aiState(e) == 2, c.fires) << c.px << ", " << c.pz;
        if (!c.fires) continue;
        for (int32_t t = 0; t < 12; ++t) thinkDuelThief(e);
        EXPECT_EQ(attacksOfKind(83), 1) << "thrown at frame 12";
    }
    // A charge (attack 0) fires lined up along a column, even out of the square.
    resetEnemies();
    Enemy& e = spawnAt(KIND_DUEL_THIEF, ARENA_X + 40.0f, ARENA_Z);
    standStill(e);
    aiFrames(e) = 10;
    e.variant = 0;
    playerAt(ARENA_X + 40.0f, ARENA_Z + 6.0f);
    thinkDuelThief(e);
    EXPECT_EQ(aiState(e), 3);
    EXPECT_NEAR(e.yaw, 0.0f, 1e-6f) << "facing her along the column";
}

// A few blocks for the archer's arena, standing in a row at the bout's base.
void placeBlocks(int32_t count, float z) {
    BreakableObjects& b = gBreakableObjects;
    b.count = count;
    for (int32_t i = 0; i < count; ++i) {
        b.alive[i] = 1;
        b.hitsLeft[i] = 2;
        b.blockId[i] = 13;
        b.position[i][0] = -25.0f - 3.8f * (float)i;
        b.position[i][1] = 0.0f;
        b.position[i][2] = z;
    }
}

// Bout 0 ends when the player walks up to her; in bouts 1 and 2 walking up
// does nothing, and breaking the block she hides in ends the bout.
TEST_F(DuelBossArcher, FoundByWalkingUpFirstThenOnlyByBreakingHerBlock) {
    Enemy& e = spawnAt(KIND_DUEL_ARCHER, ARENA_X, ARENA_Z);
    gFloorScript.bossBout = 0;
    gFloorScript.state = 5;
    gFloorScript.sequenceTimer = 40;
    placeBlocks(12, -27.0f);
    playerAt(ARENA_X, ARENA_Z + 2.6f);
    thinkDuelArcher(e);
    EXPECT_EQ(gFloorScript.state, 5) << "not yet within 2.5";
    EXPECT_EQ(hidingPlace(e), -1) << "she hides in nothing in the first bout";
    e.alpha = 0;
    playerAt(ARENA_X, ARENA_Z + 2.4f);
    thinkDuelArcher(e);
    EXPECT_EQ(gFloorScript.state, 6);
    EXPECT_EQ(gFloorScript.sequenceTimer, 0);
    EXPECT_EQ(e.alpha, 255);

    for (int32_t bout = 1; bout <= 2; ++bout) {
        const float z0 = bout == 1 ? 23.25f : 73.5f;
        resetEnemies();
        Enemy& a = spawnAt(KIND_DUEL_ARCHER, ARENA_X, z0 + 0.1f);
        gFloorScript.bossBout = bout;
        gFloorScript.state = 4;
        gFloorScript.sequenceTimer = 0;
        placeBlocks(12, z0);
        thinkDuelArcher(a);
        int32_t k = hidingPlace(a);
        ASSERT_GE(k, 0) << "bout " << bout << ": she took a block";
        ASSERT_LT(k, 11);
        EXPECT_EQ(a.position.x, gBreakableObjects.position[k][0]);
        EXPECT_EQ(a.alpha, 0) << "unseen in her block";
        gFloorScript.state = 5;
        playerAt(a.position.x, a.position.z + 0.5f);
        for (int32_t t = 0; t < 200; ++t) thinkDuelArcher(a);
        EXPECT_EQ(gFloorScript.state, 5) << "bout " << bout << ": walking up finds nothing";
        gBreakableObjects.alive[(k + 1) % 12] = 0;
        thinkDuelArcher(a);
        EXPECT_EQ(gFloorScript.state, 5) << "another block broken";
        gBreakableObjects.alive[k] = 0;
        thinkDuelArcher(a);
        EXPECT_EQ(gFloorScript.state, 6) << "bout " << bout << ": her block broken";
        EXPECT_EQ(a.alpha, 255);
    }
}

// A room with fewer than eleven blocks still gives her one of its own to
// hide in (never a record past the room's count), and a room with none
// leaves her nowhere to hide: she is found at once rather than never.
TEST_F(DuelBossArcher, AShortRoomStillHidesHerAndAnEmptyOneExposesHer) {
    for (int32_t draw = 0; draw < 20; ++draw) {
        resetEnemies();
        Enemy& a = spawnAt(KIND_DUEL_ARCHER, ARENA_X, 23.35f);
        gFloorScript.bossBout = 1;
        gFloorScript.state = 4;
        placeBlocks(3, 23.25f);
        for (int32_t i = 3; i < 11; ++i) gBreakableObjects.position[i][0] = 900.0f;   // stale records past the count
        thinkDuelArcher(a);
        ASSERT_GE(hidingPlace(a), 0);
        EXPECT_LT(hidingPlace(a), 3) << "draw " << draw;
        EXPECT_LT(a.position.x, 600.0f);
    }
    resetEnemies();
    Enemy& a = spawnAt(KIND_DUEL_ARCHER, ARENA_X, 23.35f);
    gFloorScript.bossBout = 1;
    gFloorScript.state = 4;
    gBreakableObjects.count = 0;
    thinkDuelArcher(a);
    EXPECT_EQ(hidingPlace(a), -1);
    gFloorScript.state = 5;
    thinkDuelArcher(a);
    EXPECT_EQ(gFloorScript.state, 6) << "nowhere to hide";
}

// Kobolds come out of the blocks that stand and have not released one;
// none when every block has released one or is broken.
TEST_F(DuelBossArcher, NoKoboldWhenNoBlockHoldsOne) {
    const struct {
        const char* what;
        int32_t released, broken;   // bit k: block k
        bool expectKobold;
    } CASES[] = {
        {"every block released one", 0x7, 0x0, false},
        {"every block broken", 0x0, 0x7, false},
        {"released or broken", 0x5, 0x2, false},
        {"block 1 holds one", 0x5, 0x0, true},
    };
    for (const auto& c : CASES) {
        resetEnemies();
        Enemy& e = spawnAt(KIND_DUEL_ARCHER, ARENA_X, ARENA_Z);
        playerAt(ARENA_X, ARENA_Z + 20.0f);   // not found
        gFloorScript.bossBout = 0;
        gFloorScript.state = 5;
        placeBlocks(3, -27.0f);
        thinkDuelArcher(e);   // its first think clears the flags
        for (int32_t k = 0; k < 3; ++k) {
            gEnemySpawnState.koboldReleased[k] = (c.released >> k) & 1;
            gBreakableObjects.alive[k] = !((c.broken >> k) & 1);
        }
        // Forty releases' worth: each picks the r-th holding block, r 0..7.
        for (int32_t t = 0; t < 40 * 241; ++t) {
            thinkDuelArcher(e);
            clearAttacks();
        }
        EXPECT_EQ(livingOfKind(KIND_KOBOLD) > 0, c.expectKobold) << c.what;
        if (!c.expectKobold) continue;
        EXPECT_EQ(livingOfKind(KIND_KOBOLD), 1) << "block 1's only";
        EXPECT_EQ(gEnemySpawnState.koboldReleased[1], 1);
        for (const Enemy& k : gEnemies) {
            if (k.state != ENEMY_ALIVE || k.kind != KIND_KOBOLD) continue;
            EXPECT_EQ(k.variant, 3) << "hovering";
            EXPECT_EQ(k.summoned, 1);
            EXPECT_EQ(k.position.x, gBreakableObjects.position[1][0]);
            EXPECT_EQ(k.position.y, 5.0f) << "above its block";
        }
    }
}

// The glyph's special attacks by phase: none at full health; swarm at 240
// and detonation at 660 when weakened; 120 and 540 enraged (floor 49, below
// 30%), where its slash is attack 23.
TEST_F(DuelBossGlyph, SpecialTimersRunByPhase) {
    const int32_t floorBefore = gFloorIndex;
    const struct {
        const char* what;
        int32_t floor;
        float health;
        int32_t variant, swarmAt, detonateAt;
    } CASES[] = {
        {"full health", 29, 1.0f, 0, 0, 0},
        {"weakened", 29, 0.25f, 1, 240, 660},
        {"weakened on the last floor", 49, 0.5f, 1, 240, 660},
        {"enraged", 49, 0.25f, 2, 120, 540},
    };
    for (const auto& c : CASES) {
        resetEnemies();
        gFloorIndex = c.floor;
        Enemy& e = spawnAt(KIND_GLYPH, start.x, start.z);
        playerAt(start.x + 50.0f, start.z + 50.0f);   // never lined up
        e.hp = c.health * e.maxHp;
        aiState(e) = 0;
        int32_t swarmAt = 0, detonateAt = 0;
        for (int32_t t = 0; t < 1000 && !detonateAt; ++t) {
            int32_t timer = specialTimer(e);
            standStill(e);
            thinkGlyph(e);
            if (aiState(e) == 5 && !swarmAt) {
                swarmAt = specialTimer(e);
                aiState(e) = 0;   // back to stalking at once: only the timer is looked at
            }
            if (aiState(e) == 4) {
                detonateAt = timer + 1;
                EXPECT_EQ(specialTimer(e), 0);
            }
        }
        EXPECT_EQ(e.variant, c.variant) << c.what;
        EXPECT_EQ(swarmAt, c.swarmAt) << c.what;
        EXPECT_EQ(detonateAt, c.detonateAt) << c.what;
        if (c.variant == 0) {
            EXPECT_EQ(specialTimer(e), 0) << c.what << ": it never runs";
        }
    }
    // The enraged slash.
    resetEnemies();
    clearAttacks();
    gFloorIndex = 49;
    Enemy& e = spawnAt(KIND_GLYPH, start.x, start.z);
    e.hp = 0.2f * e.maxHp;
    aiState(e) = 1;
    for (int32_t t = 0; t < 7; ++t) thinkGlyph(e);
    EXPECT_EQ(e.variant, 2);
    EXPECT_EQ(e.guardMode, 1);
    EXPECT_TRUE(soundRequested(SOUND_DARK_SOUL)) << "the enraging roar";
    EXPECT_GT(attacksOfKind(23), 0);
    EXPECT_EQ(attacksOfKind(22), 0);
    gFloorIndex = floorBefore;
}

// One swarm sends 48 yellow bats, all but two keeping no wall checks (five
// when enraged); the detonation then bursts every yellow bat of the floor,
// summoned or not, and none comes back.
TEST_F(DuelBossGlyph, ASwarmSends48BatsAndTheDetonationTakesEveryYellowBat) {
    for (int32_t enraged = 0; enraged < 2; ++enraged) {
        resetEnemies();
        clearAttacks();
        Enemy& wild = spawnAt(KIND_BAT_YELLOW, start.x + 8.0f, start.z);
        Enemy& e = spawnAt(KIND_GLYPH, start.x, start.z);
        e.variant = enraged ? 2 : 1;
        e.hp = (enraged ? 0.2f : 0.25f) * e.maxHp;
        int32_t floorBefore = gFloorIndex;
        gFloorIndex = enraged ? 49 : 29;
        aiState(e) = 5;
        aiFrames(e) = crossedFrames(e) = retreatSide(e) = 0;
        playerAt(start.x, start.z - 10.0f);
        for (int32_t t = 0; t < 60; ++t) {
            thinkGlyph(e);
            EXPECT_EQ(e.alpha, 0) << "unseen while crossing";
            EXPECT_EQ(e.busy, 1);
        }
        EXPECT_EQ(crossedFrames(e), 1);
        for (int32_t t = 0; t < 69; ++t) thinkGlyph(e);
        EXPECT_EQ(aiState(e), 0) << "back to stalking at 70";
        int32_t bats = 0, walled = 0;
        for (const Enemy& b : gEnemies) {
            if (b.state != ENEMY_ALIVE || b.kind != KIND_BAT_YELLOW || b.summoned != 1) continue;
            bats++;
            EXPECT_EQ(b.variant, 3);
            walled += b.noWallCheck == 0;
        }
        EXPECT_EQ(bats, 48);
        EXPECT_EQ(walled, enraged ? 5 : 2);
        aiState(e) = 4;
        aiFrames(e) = 0;
        thinkGlyph(e);
        EXPECT_EQ(livingOfKind(KIND_BAT_YELLOW), 0);
        EXPECT_EQ(wild.state, ENEMY_FREE) << "the floor's own bat too";
        EXPECT_EQ(wild.respawnTimer, 0);
        EXPECT_EQ(attacksOfKind(151), 49);
        EXPECT_TRUE(soundRequested(SOUND_SHATTER));
        gFloorIndex = floorBefore;
    }
}

// A hit after a quiet minute lands without a flinch and makes alma
// untouchable for 10 frames; a second hit within 60 restarts her attack and
// makes her untouchable for 30.
TEST_F(DuelBossAlma, ASecondHitWithin60Gives30Untouchable) {
    Enemy& e = spawnAt(KIND_ALMA, start.x, start.z);
    playerAt(start.x + 6.0f, start.z + 6.0f);
    aiState(e) = 0;
    frames(61);
    int32_t hits = duelHits(e);
    ASSERT_EQ(strike(e, PI), 1);
    EXPECT_EQ(e.flinchTimer, 0);
    EXPECT_EQ(duelWindowFrames(e), 0);
    EXPECT_EQ(e.busy, 10);
    EXPECT_EQ(duelHits(e), hits) << "not counted";
    frames(9);
    EXPECT_EQ(strike(e, PI), 0) << "untouchable";
    frames(1);
    ASSERT_EQ(e.busy, 0);
    aiFrames(e) = 17;   // well into a stalk
    hits = duelHits(e);   // the stalk's walk shares the word
    ASSERT_EQ(strike(e, PI), 1);
    EXPECT_EQ(duelHits(e), hits + 1);
    EXPECT_EQ(aiFrames(e), 0) << "the running attack starts over";
    EXPECT_EQ(e.busy, 30);
    EXPECT_GT(e.flinchTimer, 0);
    int32_t window = duelWindowFrames(e);
    for (int32_t i = 0; i < 200 && e.busy > 0; ++i) {
        frames(1);
        if (e.busy > 0) {
            EXPECT_EQ(strike(e, PI), 0);
        }
    }
    EXPECT_EQ(duelWindowFrames(e) - window, 30) << "thirty thinking frames out of reach";
}

// When the player is stunned longer than 60 ticks, alma (after a quiet
// minute of stalking) retreats to the side away from her and casts her
// great spell; a retreat point farther than 25 is given up.
TEST_F(DuelBossAlma, RetreatsToCastWhileThePlayerIsStunnedUnlessTooFar) {
    const struct {
        const char* what;
        float ax, az;   // alma's start
        bool casts;
    } CASES[] = {
        {"near the retreat point", ARENA_X, -40.0f, true},
        {"too far from it", ARENA_X + 30.0f, -40.0f, false},
    };
    for (const auto& c : CASES) {
        resetEnemies();
        clearAttacks();
        Enemy& e = spawnAt(KIND_ALMA, c.ax, c.az);
        standStill(e);
        playerAt(ARENA_X, -45.0f);   // south of the centre: she retreats north, to z -25
        aiState(e) = 0;
        specialTimer(e) = 58;
        gParty.stunTimer = 61;
        thinkAlma(e);
        EXPECT_NE(aiState(e), 5) << c.what << ": not before a quiet minute";
        thinkAlma(e);
        EXPECT_EQ(aiState(e), 5) << c.what;
        gParty.stunTimer = 0;
        int32_t cast = -1;
        for (int32_t t = 0; t < 300 && aiState(e) == 5; ++t) {
            thinkAlma(e);
            if (attacksOfKind(156) > 0 && cast < 0) cast = t;
        }
        EXPECT_EQ(cast >= 0, c.casts) << c.what;
        if (c.casts) {
            EXPECT_EQ(retreatSide(e), 1) << "the side away from her";
            EXPECT_TRUE(soundRequested(SOUND_POWER_GATHERS));
        }
        EXPECT_EQ(aiState(e), 0) << c.what << ": stalking again";
    }
    gParty.stunTimer = 0;
}

}  // namespace
