// The mouse bosses on a real floor: the mushroom crop, which mushrooms it
// seeks out, what a red and a violet one do to it, the fan of shots, and
// how each kind bites.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/dungeon/enemy_floor.h"

namespace {

class MouseBoss : public EnemyFloor {
protected:
    void SetUp() override {
        EnemyFloor::SetUp();
        for (AttackObject& a : gAttackObjects) a.kind = 0;
        for (NumberPopup& p : gNumberPopups) p.timer = 0;
    }
    // A mouse past its entrance, roaming at the floor's start.
    static Enemy& mouse(int32_t kind) {
        Enemy& e = spawnAt(kind, start.x, start.z);
        aiState(e) = 0;
        mouseCropTimer(e) = 11;   // no mushroom of its own for a while
        return e;
    }
    // A mushroom that stands still, `age` frames old, at (x, z).
    static Enemy& mushroom(int32_t kind, float x, float z, int32_t age) {
        Enemy& m = spawnAt(kind, x, z);
        aiState(m) = 99;
        m.age = age;
        return m;
    }
    // Steps the mouse alone (its meal's mushroom is not moved).
    static void think(Enemy& e, int32_t n) {
        for (int32_t i = 0; i < n; ++i) thinkMouse(e);
    }
    static std::vector<const AttackObject*> attacksOf(const Enemy& e, int32_t kind) {
        std::vector<const AttackObject*> out;
        for (const AttackObject& a : gAttackObjects)
            if (a.kind == kind && a.ownerEnemy == e.index) out.push_back(&a);
        return out;
    }
};

// While fewer than four stand a mushroom rises every 180 frames in the
// ring round (-40, -40), red or violet, marked summoned; none while it
// enters.
TEST_F(MouseBoss, ItGrowsAMushroomEvery180FramesWhileFewerThanFourStand) {
    Enemy& e = spawnAt(KIND_MOUSE_PANEL, start.x, start.z);
    aiState(e) = 8;
    think(e, 200);
    EXPECT_EQ(mouseCropTimer(e), 0) << "no crop while it enters";
    aiState(e) = 0;
    std::vector<int32_t> grown;
    for (int32_t t = 0; t < 1200; ++t) {
        playerAt(e.position.x, e.position.z + 30.0f);
        think(e, 1);
        for (Enemy& m : gEnemies) {
            if (m.state != ENEMY_ALIVE || (m.kind != KIND_MUSHROOM_RED && m.kind != KIND_MUSHROOM_VIOLET) || m.age != 0)
                continue;
            EXPECT_EQ(m.variant, 2) << "it rises out of the ground";
            EXPECT_EQ(m.summoned, 1);
            float r = hypotf(m.position.x + 40.0f, m.position.z + 40.0f);
            EXPECT_GE(r, 2.0f);
            EXPECT_LT(r, 12.0f);
            m.age = 1;   // counted once
            grown.push_back(t);
        }
    }
    ASSERT_EQ(grown.size(), 4u) << "four, then no more";
    for (size_t i = 1; i < grown.size(); ++i) EXPECT_EQ(grown[i] - grown[i - 1], 180);
}

// Only mushrooms 600 frames old or more (and more than 4 away) are sought
// out: with a young one the mouse never goes to eat; with a ripe one it
// does, to that very one.
TEST_F(MouseBoss, OnlyMushroomsAtLeast600FramesOldAreSoughtOut) {
    for (int32_t age : {599, 600}) {
        int32_t meals = 0;
        for (int32_t round = 0; round < 16; ++round) {
            resetEnemies();
            seedRandom(500 + round);
            Enemy& e = mouse(KIND_MOUSE_BRAVE);
            Enemy& m = mushroom(KIND_MUSHROOM_RED, start.x + 6.0f, start.z, age);
            Enemy& near = mushroom(KIND_MUSHROOM_RED, start.x + 1.0f, start.z, 900);   // too near
            (void)near;
            playerAt(start.x, start.z + 20.0f);
            // About to decide: far enough on its way and long enough roaming.
            aiFrames(e) = 130;
            mouseRoamFlags(e) = 3;
            think(e, 1);
            if (aiState(e) == 2) {
                ++meals;
                EXPECT_EQ(e.phase, m.index);
            }
        }
        if (age < 600) {
            EXPECT_EQ(meals, 0) << "a young mushroom is left alone";
        } else {
            EXPECT_GT(meals, 0) << "a ripe one is eaten";
        }
    }
}

struct MealCase {
    int32_t kind;
    int32_t mushroomKind;
    int32_t aftermath;   // the state the meal leaves it in
};

// A meal from the mushroom at its mouth: the mushroom vanishes on frame 38
// and the meal ends on frame 120.
void eatAt(Enemy& e, Enemy& m) {
    aiState(e) = 2;
    aiFrames(e) = mouseApproachFrames(e) = 0;
    e.phase = m.index;
    e.yaw = 0.0f;
    m.position = Vector3{e.position.x, m.position.y, e.position.z + 1.4f};
    thinkMouse(e);
    ASSERT_EQ(aiFrames(e), 1) << "its mouth reached the mushroom";
    for (int32_t c = 2; c <= 120; ++c) thinkMouse(e);
}

// A red mushroom heals a sixth of the maximum HP, shown as a number popup,
// 40 frames into its aftermath.
TEST_F(MouseBoss, ARedMushroomHealsASixthOfItsMaximumHp) {
    Enemy& e = mouse(KIND_MOUSE_PANEL);
    e.maxHp = 600.0f;
    e.hp = 300.0f;
    Enemy& m = mushroom(KIND_MUSHROOM_RED, start.x + 6.0f, start.z, 700);
    playerAt(start.x, start.z + 20.0f);
    clearSounds();
    eatAt(e, m);
    EXPECT_EQ(m.state, ENEMY_FREE) << "eaten";
    EXPECT_TRUE(soundRequested(337));
    EXPECT_EQ(mouseMeal(e), MOUSE_ATE_RED);
    ASSERT_EQ(aiState(e), 5);
    think(e, 39);
    EXPECT_EQ(e.hp, 300.0f);
    think(e, 1);
    EXPECT_EQ(e.hp, 400.0f);
    EXPECT_EQ(aiState(e), 0);
    bool shown = false;
    for (const NumberPopup& p : gNumberPopups) shown = shown || (p.timer > 0 && p.value == 100 && p.type == 1);
    EXPECT_TRUE(shown) << "+100 over its head";

    // Near full HP the heal stops at the maximum.
    e.hp = 590.0f;
    Enemy& m2 = mushroom(KIND_MUSHROOM_RED, start.x + 6.0f, start.z, 700);
    eatAt(e, m2);
    think(e, 40);
    EXPECT_EQ(e.hp, 600.0f);

    // A meal that never reaches its mushroom heals nothing, after a red one too.
    Enemy& far = mushroom(KIND_MUSHROOM_RED, start.x + 200.0f, start.z, 700);
    e.hp = 300.0f;
    aiState(e) = 2;
    aiFrames(e) = mouseApproachFrames(e) = 0;
    e.phase = far.index;
    think(e, 180);
    EXPECT_EQ(aiState(e), 0) << "it gave up";
    think(e, 60);
    EXPECT_EQ(e.hp, 300.0f);
}

// A violet mushroom leaves "mouse_tunny" dizzy for 120 frames: its defence
// falls from nine times the kind's value to nothing, so a blow does more.
TEST_F(MouseBoss, AVioletMushroomTakesTheTunnysDefenceFor120Frames) {
    Enemy& e = mouse(KIND_MOUSE_TUNNY);
    playerAt(start.x, start.z + 20.0f);
    frames(1);
    e.hp = 1000.0f;
    ASSERT_EQ(strike(e, 0.0f), 1);
    float guarded = 1000.0f - e.hp;
    EXPECT_EQ(e.sizeFactor, 3.0f);

    Enemy& m = mushroom(KIND_MUSHROOM_VIOLET, start.x + 6.0f, start.z, 700);
    eatAt(e, m);
    EXPECT_EQ(mouseMeal(e), MOUSE_ATE_VIOLET);
    ASSERT_EQ(aiState(e), 4);
    clearSounds();
    think(e, 20);
    EXPECT_TRUE(soundRequested(360));
    EXPECT_EQ(e.noDefence, 1);
    EXPECT_EQ(e.sizeFactor, 1.0f);
    e.hp = 1000.0f;
    for (int32_t& s : e.hitSerials) s = -1;
    ASSERT_EQ(strike(e, 0.0f), 1);
    EXPECT_GT(1000.0f - e.hp, guarded) << "no defence while dizzy";
    think(e, 99);
    EXPECT_EQ(aiState(e), 4);
    think(e, 1);
    EXPECT_EQ(aiState(e), 0) << "dizzy for 120 frames";
    think(e, 1);
    EXPECT_EQ(e.noDefence, 0);
    EXPECT_EQ(e.sizeFactor, 3.0f);
}

// The spin: thirteen shots on frames 40 + 8k, swept back and forth across
// +-0.94 rad of its heading, with sound 330 on every fourth.
TEST_F(MouseBoss, TheSpinSweepsThirteenShotsAcrossItsFront) {
    Enemy& e = mouse(KIND_MOUSE_PANEL);
    playerAt(start.x, start.z + 10.0f);
    aiState(e) = 3;
    aiFrames(e) = 0;
    think(e, 20);
    float heading = e.yaw;
    int32_t shots = 0, sounds = 0;
    for (int32_t c = 21; c <= 209; ++c) {
        clearSounds();
        std::vector<const AttackObject*> before = attacksOf(e, 38);
        think(e, 1);
        sounds += soundRequested(330);
        std::vector<const AttackObject*> now = attacksOf(e, 38);
        if (now.size() == before.size()) continue;
        ASSERT_EQ(now.size(), before.size() + 1) << "frame " << c;
        int32_t k = (c - 40) / 8;
        EXPECT_EQ(c, 40 + 8 * k);
        const AttackObject* a = nullptr;
        for (const AttackObject* o : now)
            if (std::find(before.begin(), before.end(), o) == before.end()) a = o;
        ASSERT_NE(a, nullptr);
        float want = heading + 0.942478f * sinf((float)k * 7.85398f / 13.0f);
        float got = atan2f(a->velocity.x, a->velocity.z);
        EXPECT_NEAR(remainderf(got - want, 2.0f * PI), 0.0f, 1e-3f) << "shot " << k;
        ++shots;
    }
    EXPECT_EQ(shots, 13);
    EXPECT_EQ(sounds, 4);
    EXPECT_EQ(aiState(e), 0);
    EXPECT_EQ(mouseMealMode(e), 0);
}

// Each kind's bites: "mouse_brave" ends them 15 frames earlier than the
// others; only "mouse_tunny" lunges (sub-mode 2, three bites, 141 frames).
TEST_F(MouseBoss, EachKindBitesForItsOwnLengthAndOnlyTheTunnyLunges) {
    struct Case {
        int32_t kind;
        int32_t lengths[3];   // by sub-mode; 0 never chosen
    };
    const Case CASES[] = {
        {KIND_MOUSE_PANEL, {75, 114, 0}},
        {KIND_MOUSE_BRAVE, {60, 99, 0}},
        {KIND_MOUSE_TUNNY, {0, 114, 141}},
    };
    for (const Case& c : CASES) {
        bool seen[3] = {false, false, false};
        for (int32_t round = 0; round < 10; ++round) {
            resetEnemies();
            for (AttackObject& a : gAttackObjects) a.kind = 0;
            seedRandom(900 + round);
            Enemy& e = mouse(c.kind);
            playerAt(start.x, start.z + 3.0f);
            aiState(e) = 1;
            aiFrames(e) = 0;
            mouseApproachFrames(e) = 0;
            e.target = Vector3{start.x, 0.0f, start.z + 1.0f};
            think(e, 1);
            ASSERT_EQ(aiFrames(e), 1) << "near: it bites at once";
            int32_t mode = mouseAttackMode(e);
            ASSERT_GE(mode, 0);
            ASSERT_LE(mode, 2);
            ASSERT_GT(c.lengths[mode], 0) << "kind " << c.kind << " sub-mode " << mode;
            seen[mode] = true;
            int32_t length = 1;
            while (aiState(e) == 1 && length < 300) {
                think(e, 1);
                ++length;
            }
            EXPECT_EQ(length, c.lengths[mode]) << "kind " << c.kind << " sub-mode " << mode;
            size_t bites = attacksOf(e, 14).size();
            EXPECT_EQ(bites, mode == 0 ? 1u : mode == 1 ? 2u : 3u) << "kind " << c.kind;
        }
        for (int32_t m = 0; m < 3; ++m) EXPECT_EQ(seen[m], c.lengths[m] > 0) << "kind " << c.kind << " sub-mode " << m;
    }
}

}  // namespace
