// Every enemy that comes onto a boss floor can be drawn: the floor's start
// loads the sheet or model and the panel icon of each kind its row places
// and of each kind its boss calls in later. A kind left out shows in a
// window as a shadow with nothing above it and a blank icon on the enemy
// panel, while it still bites. Each floor is begun the way the game begins
// a run and fought by the pad, and every enemy is looked at after each tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/scene_pictures.h"
#include "engine/skin_models.h"
#include "field/resources.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/harness.h"

namespace {

struct SummoningFloor {
    const char* name;
    int32_t dungeon;
    int32_t floor;   // 0-based
    void (*game)(GameState& game);   // the adventurer's level: one that lasts, and lets the boss live a while
};
template <int32_t LEVEL>
void levelled(GameState& game) {
    game.adventurers[0].level = LEVEL;
}
// The first floor, in the sample's lists, of each boss that calls others in
// besides the kings and the mice (their own fights' tests).
const SummoningFloor SUMMONING_FLOORS[] = {
    {"Caterpillar", 2, 9, levelled<30>},     {"Crab", 2, 19, levelled<30>},
    {"ThiefArcher", 2, 29, levelled<30>},
    {"Jellyfish", 3, 9, levelled<40>},       {"SilverGolem", 3, 19, levelled<40>},
    {"Glyph", 3, 29, levelled<28>},          {"JellyfishRed", 4, 39, levelled<60>},
    {"BlackCrab", 4, 89, levelled<60>},
};
// At most this long: each has called its help in well before.
constexpr int32_t FIGHT_TICKS = 3000;

// What the drawing of an enemy of the kind binds and has not got; empty
// when it has everything.
std::string missingPictures(int32_t kind) {
    if (kind < 0 || kind >= ENEMY_KIND_CAPACITY) return "a kind beyond the table";
    const EnemyKind& k = gEnemyKinds[kind];
    if (k.modelKind == ENEMY_MODEL_SPRITE) {
        if (k.modelNumber < 0 || k.modelNumber >= CHARACTER_TEXTURE_COUNT || !gCharacterTextures[k.modelNumber].texture)
            return "its sheet";
    } else if (k.modelKind == ENEMY_MODEL_SKINNED) {
        if (k.modelNumber < 0 || k.modelNumber >= ENEMY_MODEL_COUNT || !gEnemyModels[k.modelNumber].data)
            return "its model";
    }
    if (kind < ENEMY_ICON_COUNT && !gEnemyIconTextures[kind].texture) return "its icon";
    return {};
}

// What the fight has seen so far, looked at after each of its ticks.
struct Seen {
    const char* floor = "";
    bool held[ENEMY_POOL_SIZE] = {};   // the record holds an enemy
    int32_t called = 0;                // enemies that came after the fight began
    bool reported[ENEMY_KIND_CAPACITY] = {};
};
Seen sSeen;

void lookAtTheEnemies() {
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
        const Enemy& e = gEnemies[i];
        if (e.state == ENEMY_FREE) {
            sSeen.held[i] = false;
            continue;
        }
        if (!sSeen.held[i]) ++sSeen.called;
        sSeen.held[i] = true;
        std::string missing = missingPictures(e.kind);
        if (missing.empty() || e.kind < 0 || e.kind >= ENEMY_KIND_CAPACITY || sSeen.reported[e.kind]) continue;
        sSeen.reported[e.kind] = true;
        ADD_FAILURE() << sSeen.floor << ": kind " << e.kind << " (" << gEnemyKinds[e.kind].name << ") lacks "
                      << missing;
    }
}

class BossSummons : public ::testing::TestWithParam<SummoningFloor> {};

TEST_P(BossSummons, EveryEnemyOnTheFloorHasItsPicturesLoaded) {
    const SummoningFloor& f = GetParam();
    FightStart start;
    start.seed = 5;
    start.dungeon = f.dungeon;
    start.floor = f.floor;
    start.change = f.game;
    ASSERT_TRUE(startFightFloor(start)) << f.name;
    sSeen = Seen{};
    sSeen.floor = f.name;
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) sSeen.held[i] = gEnemies[i].state != ENEMY_FREE;
    FightResult fight = fightFloor(FIGHT_TICKS, lookAtTheEnemies);
    EXPECT_GT(sSeen.called, 0) << f.name << ": the boss called no one in (" << fight.ticks << " ticks" << (fight.cleared ? ", cleared" : "") << (fight.defeated ? ", defeated" : "") << ")";
    harnessShutdown();
}

INSTANTIATE_TEST_SUITE_P(OnTheirFloors, BossSummons, ::testing::ValuesIn(SUMMONING_FLOORS),
                         [](const ::testing::TestParamInfo<SummoningFloor>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
