// A floor of each dungeon whose spawn list places flying kinds, fought by the
// pad (tests/harness/fight_driver.h) until it is clear: the bats, pumpkins,
// ghosts and bombs take to the air, attack her, the ghosts fade, and all are
// struck down with the rest of the floor; the run repeats to its checksum at
// the same tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "platform/window.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/harness.h"

namespace {

// Rerado, the quick thief, at the top level, so that the deepest dungeon's
// floor of fifty-two enemies is hers to clear before its time runs out.
constexpr uint32_t SEED = 61;
constexpr int32_t ADVENTURER = 1;
constexpr int32_t LEVEL = 99;
constexpr int32_t FIGHT_TICK_LIMIT = 30000;

struct FlyersFloor {
    const char* name;
    int32_t dungeon, floor;
    const char* flyers[2];   // the flying kinds its row places; null ends
    bool strike;             // they are seen to attack her (a pumpkin she beats before it drops)
    bool fade;               // they are seen fading (the ghosts)
};
const FlyersFloor FLYERS_FLOORS[] = {
    {"HallOfTrialsPumpkins", 0, 5, {"pumpkin", nullptr}, false, false},
    {"SecondDungeonBats", 1, 0, {"bat_green", nullptr}, true, false},
    {"ThirdDungeonBats", 2, 10, {"bat_green", nullptr}, true, false},
    {"FourthDungeonGhostsAndBats", 3, 10, {"GHOST_O", "bat_red"}, true, true},
    {"FifthDungeonBombs", 4, 0, {"bomb_red", nullptr}, true, false},
    {"SixthDungeonBats", 5, 0, {"bat_red", nullptr}, true, false},
};

void levelledAdventurer(GameState& game) { game.adventurers[ADVENTURER].level = LEVEL; }

int32_t livingOfKind(const char* name) {
    int32_t n = 0;
    for (const Enemy& e : gEnemies)
        n += e.state == ENEMY_ALIVE && e.kind >= 0 && e.kind < ENEMY_KIND_CAPACITY &&
             strcmp(gEnemyKinds[e.kind].name, name) == 0;
    return n;
}

bool isFlyer(const FlyersFloor& f, int32_t kind) {
    if (kind < 0 || kind >= ENEMY_KIND_CAPACITY) return false;
    for (const char* name : f.flyers)
        if (name && strcmp(gEnemyKinds[kind].name, name) == 0) return true;
    return false;
}

// What the row's flyers were seen doing, tick by tick.
struct FlyersSeen {
    const FlyersFloor* floor = nullptr;
    int32_t flew = 0;           // ticks a flyer was seen in flight
    int32_t attacks = 0;        // attack objects a flyer made
    int32_t faded = 0;          // ticks a flyer was seen part-transparent
    int32_t lastSerial = -1;    // attack objects up to this serial are counted
};
FlyersSeen gSeen;

void watchFlyers() {
    FlyersSeen& s = gSeen;
    for (const Enemy& e : gEnemies) {
        if (e.state != ENEMY_ALIVE || !isFlyer(*s.floor, e.kind)) continue;
        if (e.flying) ++s.flew;
        if (e.alpha < 255) ++s.faded;
    }
    int32_t newest = s.lastSerial;
    for (const AttackObject& a : gAttackObjects) {
        if (a.kind == 0 || a.serial <= s.lastSerial || a.ownerEnemy < 0 || a.ownerEnemy >= ENEMY_POOL_SIZE) continue;
        if (isFlyer(*s.floor, gEnemies[a.ownerEnemy].kind)) ++s.attacks;
        if (a.serial > newest) newest = a.serial;
    }
    s.lastSerial = newest;
}

struct FlyersRun {
    FightResult fight;
    FlyersSeen seen;
    int32_t flyersAtStart = 0;   // of the row's flying kinds
    bool started = false;
};

FlyersRun fightFlyersFloor(const FlyersFloor& f) {
    FlyersRun run;
    FightStart start;
    start.seed = SEED;
    start.adventurer = ADVENTURER;
    start.dungeon = f.dungeon;
    start.floor = f.floor;
    start.change = levelledAdventurer;
    run.started = startFightFloor(start);
    if (!run.started) return run;
    for (const char* name : f.flyers)
        if (name) run.flyersAtStart += livingOfKind(name);
    gSeen = FlyersSeen{};
    gSeen.floor = &f;
    run.fight = fightFloor(FIGHT_TICK_LIMIT, watchFlyers);
    run.seen = gSeen;
    for (int32_t i = 0; i < gHeadlessMessageBoxes.total && i < HEADLESS_MESSAGE_BOX_MAX; ++i)
        ADD_FAILURE() << "message box: " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
    return run;
}

class FlyingEnemyFight : public ::testing::TestWithParam<FlyersFloor> {};

}  // namespace

TEST_P(FlyingEnemyFight, TheFloorIsClearedByThePadAndRepeatsToItsChecksum) {
    const FlyersFloor& f = GetParam();
    FlyersRun first = fightFlyersFloor(f);
    ASSERT_TRUE(first.started);
    EXPECT_GT(first.flyersAtStart, 0) << "the row's flyers are on the floor";
    EXPECT_TRUE(first.fight.cleared) << "after " << first.fight.ticks << " ticks, defeated " << first.fight.defeated;
    EXPECT_GE(first.fight.beaten, first.fight.enemies) << "every enemy of the floor was beaten";
    EXPECT_GT(first.seen.flew, 0) << "the flyers took to the air";
    if (f.strike) {
        EXPECT_GT(first.seen.attacks, 0) << "the flyers attacked";
    }
    if (f.fade) {
        EXPECT_GT(first.seen.faded, 0) << "the flyers faded";
    }
    RecordProperty("fightTicks", first.fight.ticks);
    RecordProperty("enemiesBeaten", first.fight.beaten);

    FlyersRun second = fightFlyersFloor(f);
    EXPECT_EQ(second.fight.checksum, first.fight.checksum);
    EXPECT_EQ(second.fight.ticks, first.fight.ticks);
    EXPECT_EQ(second.fight.updates, first.fight.updates);
    EXPECT_EQ(second.fight.beaten, first.fight.beaten);
    EXPECT_EQ(second.fight.hp, first.fight.hp);
}

INSTANTIATE_TEST_SUITE_P(EveryDungeon, FlyingEnemyFight, ::testing::ValuesIn(FLYERS_FLOORS),
                         [](const testing::TestParamInfo<FlyersFloor>& info) { return info.param.name; });
