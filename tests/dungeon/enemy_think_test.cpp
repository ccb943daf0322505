// The behaviour dispatch on a real floor: gravity by flight and stun (a
// stunned enemy neither turns nor attacks but falls, a hit flyer drops),
// which routine a kind and variant run, the shared walk in stretches and
// its line-ups, the hovering kobold, the dashing bat and the glyph's hits.
#include <cmath>

#include "engine/config_index.h"
#include "tests/dungeon/enemy_floor.h"

namespace {

using EnemyThink = EnemyFloor;

struct GravityCase {
    const char* what;
    int32_t kind;
    int32_t flying;
    int32_t flinch, stun;
    float before, after;
};
const GravityCase GRAVITY_CASES[] = {
    {"a flinching walker falls", KIND_KNIGHT_BLUE, 0, 10, 0, 0.3f, 0.25f},
    {"a stunned walker falls no faster than 0.7", KIND_KNIGHT_BLUE, 0, 0, 10, -0.68f, -0.7f},
    {"a golem's fall is not held", KIND_GOLEM, 0, 10, 0, -0.68f, -0.73f},
    {"a hit flyer loses a quarter, then 0.05", KIND_BAT_YELLOW, 1, 10, 0, 0.4f, 0.25f},
    {"a stunned flyer settles at -0.2 a frame", KIND_BAT_YELLOW, 1, 0, 10, -0.2f, -0.2f},
};

TEST_F(EnemyThink, GravityFollowsFlightAndStun) {
    for (const GravityCase& c : GRAVITY_CASES) {
        Enemy& e = spawnAt(c.kind, start.x, start.z);
        e.flying = c.flying;
        e.flinchTimer = c.flinch;
        e.hitStun = c.stun;
        e.velocity.y = c.before;
        float yaw = e.yaw;
        thinkEnemy(e);
        EXPECT_NEAR(e.velocity.y, c.after, 1e-6f) << c.what;
        // No routine ran: nothing prepared, counted or turned.
        EXPECT_EQ(e.firstThink, 1) << c.what;
        EXPECT_EQ(aiFrames(e), 0) << c.what;
        EXPECT_EQ(e.yaw, yaw) << c.what;
        e.state = ENEMY_FREE;
    }
}

// A real blow lifts a knight off the ground: while it flinches it falls
// back without its routine, then walks again.
TEST_F(EnemyThink, AStunnedEnemyStillFallsAndThenGoesOn) {
    Enemy& e = spawnAt(KIND_KNIGHT_BLUE, start.x, start.z);
    frames(3);
    e.yaw = 0.0f;
    ASSERT_EQ(strike(e, PI), 1);   // from behind: not blocked
    EXPECT_EQ(e.flinchTimer, 40);
    EXPECT_EQ(aiFrames(e), 0);
    float top = e.position.y;
    int32_t flinching = 0;
    while (e.flinchTimer > 0 && flinching < 100) {
        frames(1);
        flinching++;
        top = fmaxf(top, e.position.y);
        if (e.flinchTimer > 0) {
            EXPECT_EQ(aiFrames(e), 0) << "frame " << flinching;
        }
    }
    EXPECT_EQ(flinching, 40);
    EXPECT_GT(top, start.y + 0.3f) << "the blow lifted it";
    EXPECT_EQ(e.position.y, e.groundHeight) << "and it came down while flinching";
    EXPECT_EQ(aiFrames(e), 1) << "the frame its flinch ran out it walks again";
}

// Which routine runs: seen by what each does on its first frame.
TEST_F(EnemyThink, EachKindRunsItsOwnRoutine) {
    struct Case {
        const char* what;
        int32_t kind, variant;
        int32_t counter;   // ai[1] after one frame
    };
    const Case CASES[] = {
        {"slime", KIND_SLIME_PINK, 0, 1},
        {"kobold", KIND_KOBOLD, 0, 1},
        {"squad member (no line of its own)", KIND_KOBOLD, 2, 0},
        {"hovering kobold below 2 lands", KIND_KOBOLD, 3, 0},
        {"dashing bat", KIND_BAT_RED, 3, 1},
        {"roper", KIND_ROPER_LARGE_BLUE, 0, 1},
        {"rabbit", KIND_RABBIT, 0, 1},
        {"mushroom", KIND_MUSHROOM_VIOLET, 0, 1},
        {"knight", KIND_KNIGHT_RED, 0, 1},
        {"wanderer", KIND_WANDERER, 0, 1},
        {"stone tunny: wander and charge", KIND_STONE_TUNNY, 0, 1},
        {"kind 32: wander and charge", 32, 0, 1},
        {"primeval feather: wander and charge", KIND_PRIMEVAL_FEATHER, 0, 1},
        {"skeleton", KIND_SKELETON_GOLD, 0, 1},
    };
    for (const Case& c : CASES) {
        Enemy& e = spawnAt(c.kind, start.x, start.z, c.variant);
        thinkEnemy(e);
        EXPECT_EQ(aiFrames(e), c.counter) << c.what;
        e.state = ENEMY_FREE;
    }
    Enemy& hover = spawnAt(KIND_KOBOLD, start.x, start.z, 3);
    thinkEnemy(hover);
    EXPECT_EQ(hover.variant, 0);

    // A skeleton's spawn may rise twice.
    Enemy& skeleton = spawnAt(KIND_SKELETON_WHITE, start.x, start.z);
    thinkEnemy(skeleton);
    EXPECT_EQ(skeleton.revives, 2);
    EXPECT_EQ(skeleton.firstThink, 0);
    skeleton.revives = 0;
    thinkEnemy(skeleton);
    EXPECT_EQ(skeleton.revives, 0) << "only on its first frame";

    Enemy& jelly = spawnAt(KIND_JELLYFISH, start.x, start.z);
    jelly.alpha = 255;
    thinkEnemy(jelly);
    EXPECT_EQ(jelly.alpha, gJellyfishAlpha);
    EXPECT_EQ(gJellyfishAlpha, 127);

    // A trap's orbiting minion stands in its first motion, whatever its kind.
    Enemy& minion = spawnAt(KIND_SLIME_GREEN, start.x, start.z);
    minion.trapSpawned = 1;
    setMotion(minion.motion, 3);
    thinkEnemy(minion);
    EXPECT_EQ(minion.motion.requestedMotion, 0);
}

// wanderStep called alone (the enemy stays put) with the player lined up
// 6 ahead along z.
int32_t firstLineUp(Enemy& e, int32_t stretches, int32_t* stretchFrames, int32_t limit = 1000) {
    int32_t stretch = 0;
    for (int32_t frame = 1; frame <= limit; ++frame) {
        int32_t got = wanderStep(e, 8.0f, 20, 0.025f, 5, 30, stretches);
        if (aiFrames(e) == 1 && stretch < 4) stretchFrames[stretch++] = 5 + walkExtraFrames(e) + 30;
        if (got) return frame;
    }
    return -1;
}

TEST_F(EnemyThink, WanderStepLinesUpAfterItsDelayAndStretches) {
    playerAt(start.x + 0.5f, start.z + 6.0f);
    int32_t lengths[4] = {};
    Enemy& eager = spawnAt(KIND_KOBOLD, start.x, start.z);
    EXPECT_EQ(firstLineUp(eager, 0, lengths), 20) << "with 0 stretches at the delay";
    EXPECT_FLOAT_EQ(eager.yaw, 0.0f) << "facing the player along z";
    EXPECT_EQ(walkStretches(eager), 0);

    Enemy& patient = spawnAt(KIND_KOBOLD, start.x, start.z);
    int32_t at = firstLineUp(patient, 2, lengths);
    EXPECT_EQ(at, lengths[0] + lengths[1] + 20) << "two whole stretches, then the delay of the third";
    EXPECT_EQ(aiFrames(patient), 20);

    // Off the line, too near or out of range: it never lines up.
    const struct {
        float dx, dz;
    } OFF[] = {{1.5f, 6.0f}, {0.0f, 2.0f}, {0.0f, 8.0f}, {-8.0f, 1.0f}, {-6.0f, 1.5f}};
    for (const auto& o : OFF) {
        playerAt(start.x + o.dx, start.z + o.dz);
        Enemy& e = spawnAt(KIND_KOBOLD, start.x, start.z);
        EXPECT_EQ(firstLineUp(e, 0, lengths, 600), -1) << o.dx << ", " << o.dz;
        e.state = ENEMY_FREE;
    }
    playerAt(start.x - 6.0f, start.z + 1.4f);
    Enemy& alongX = spawnAt(KIND_KOBOLD, start.x, start.z);
    EXPECT_EQ(firstLineUp(alongX, 0, lengths), 20) << "lined up along x";
    EXPECT_FLOAT_EQ(alongX.yaw, -PI / 2.0f);
}

// A stretch started with the player within 3 leads away from her; farther
// away it leads toward her.
TEST_F(EnemyThink, ANewStretchLeadsAwayFromANearPlayer) {
    for (float distance : {2.5f, 6.0f}) {
        playerAt(start.x, start.z + distance);
        Enemy& e = spawnAt(KIND_KOBOLD, start.x, start.z);
        int32_t toward = 0, away = 0;
        for (int32_t i = 0; i < 400; ++i) {
            aiFrames(e) = 0;
            wanderStep(e, 8.0f, 1000, 0.025f, 5, 30, 0);
            float c = cosf(e.yaw);
            toward += c > 0.999f;
            away += c < -0.999f;
        }
        if (distance < 3.0f) {
            EXPECT_GT(away, 2 * toward) << "near: " << away << " away, " << toward << " toward";
        } else {
            EXPECT_GT(toward, 2 * away) << "far: " << away << " away, " << toward << " toward";
        }
        e.state = ENEMY_FREE;
    }
}

// A hovering kobold on a ledge aims, shoots and aims again; pushed below
// height 2 it is an ordinary kobold for good.
TEST_F(EnemyThink, AHoveringKoboldShootsFromAboveAndOnceDownStaysDown) {
    playerAt(start.x + 6.0f, start.z);
    Enemy& e = spawnAt(KIND_KOBOLD, start.x, start.z, 3);
    e.yaw = 0.0f;
    // Held up on a ledge 5 high.
    auto onLedge = [&e](int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            e.position.y = 5.0f;
            e.velocity.y = 0.0f;
            frames(1);
        }
    };
    int32_t shotFrame = -1, aiming = -1;
    for (int32_t frame = 1; frame <= 300 && shotFrame < 0; ++frame) {
        float yaw = e.yaw;
        clearSounds();
        onLedge(1);
        ASSERT_EQ(e.variant, 3);
        EXPECT_EQ(e.guardMode, 1);
        if (aiState(e) == 0) {
            EXPECT_LE(fabsf(e.yaw - yaw), 0.1f + 1e-5f) << "frame " << frame;
            EXPECT_EQ(e.motion.requestedMotion, 0);
        }
        if (aiState(e) == 1 && aiFrames(e) == 1) aiming = frame;
        if (soundRequested(691)) shotFrame = frame;
    }
    ASSERT_GT(aiming, 80);
    EXPECT_EQ(shotFrame, aiming + 25) << "the shot on the 26th frame of its attack";
    EXPECT_FLOAT_EQ(e.yaw, PI / 2.0f) << "it has turned to the player";
    onLedge(90 - 26);
    EXPECT_EQ(aiState(e), 1);
    onLedge(1);
    EXPECT_EQ(aiState(e), 0) << "back to aiming at 91";
    EXPECT_EQ(aiFrames(e), 0);

    // Let fall: below 2 it lands for good.
    int32_t fall = 0;
    while (e.variant == 3 && fall < 100) {
        frames(1);
        fall++;
    }
    EXPECT_LT(fall, 100);
    EXPECT_EQ(e.guardMode, 0);
    onLedge(3);
    EXPECT_EQ(e.variant, 0) << "raised again, it stays an ordinary kobold";
    EXPECT_EQ(e.guardMode, 0);
}

TEST_F(EnemyThink, ADashingBatBecomesAnOrdinaryBatAfterFortyFrames) {
    Enemy& e = spawnAt(KIND_BAT_GREEN, start.x, start.z, 3);
    e.yaw = 0.0f;   // along the open corridor
    float z = e.position.z;
    for (int32_t frame = 1; frame <= 40; ++frame) {
        frames(1);
        EXPECT_EQ(e.position.y, 1.0f);
        float step = e.position.z - z;
        z = e.position.z;
        EXPECT_GE(step, 0.3f - 1e-5f) << "frame " << frame;
        EXPECT_LT(step, 0.4f) << "frame " << frame;
        EXPECT_EQ(e.flying, 1);
        EXPECT_EQ(e.neverDormant, 1);
        if (frame < 40) {
            EXPECT_EQ(e.variant, 3);
            EXPECT_EQ(e.busy, 1) << "out of reach while it dashes";
            EXPECT_EQ(e.noPlayerBlock, 1);
        }
    }
    EXPECT_EQ(e.variant, 0);
    EXPECT_EQ(e.busy, 0);
    EXPECT_EQ(e.noPlayerBlock, 0);
    EXPECT_EQ(e.state, ENEMY_ALIVE);
}

TEST_F(EnemyThink, ADashingBatWithoutWallChecksVanishesAfterAHundredFrames) {
    Enemy& e = spawnAt(KIND_BAT_GREEN, start.x, start.z, 3);
    e.yaw = 0.0f;
    e.noWallCheck = 1;   // as the glyph sends them
    frames(99);
    EXPECT_EQ(e.state, ENEMY_ALIVE);
    EXPECT_EQ(e.variant, 3);
    EXPECT_EQ(e.busy, 1);
    frames(1);
    EXPECT_EQ(e.state, ENEMY_FREE);
    EXPECT_EQ(e.respawnTimer, 0);
    playerAt(start.x, start.z + 200.0f);   // far away, where a held record would count down
    frames(700);
    EXPECT_EQ(e.state, ENEMY_FREE) << "never respawned";
}

// Hits within 60 frames of the glyph's window count toward it; a later hit
// opens a new window and takes no flinch. Every hit makes it untouchable.
TEST_F(EnemyThink, TheGlyphCountsHitsInsideItsWindow) {
    Enemy& e = spawnAt(KIND_GLYPH, start.x, start.z);
    duelWindowFrames(e) = 59;
    aiFrames(e) = 12;
    damageEnemy(e, 1, 0);
    EXPECT_EQ(duelHits(e), 1);
    EXPECT_EQ(aiFrames(e), 0);
    EXPECT_EQ(e.busy, 1);
    e.busy = 0;
    duelWindowFrames(e) = 60;
    e.flinchTimer = 40;
    damageEnemy(e, 1, 0);
    EXPECT_EQ(duelHits(e), 1);
    EXPECT_EQ(duelWindowFrames(e), 0);
    EXPECT_EQ(e.flinchTimer, 0);
    EXPECT_EQ(e.busy, 1);
}

}  // namespace
