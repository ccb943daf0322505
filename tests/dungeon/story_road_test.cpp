// The story's road on the shipped sample data, walked from the Jade Way's
// last boss to the Lapis Ruins' opening on one game, continued from its save
// for the story's last morning. Every story flag
// on the way is raised by the game itself: a boss floor's own script once
// its fight is over, a customer the day's planner sends starting his visit
// at the counter's check, a town place's scene taking its rule from
// "data/event.txt", the guild's scenes, the shop floor's story triggers and
// the event creature meeting the party. What the test does in between is a
// player's part or the calendar's: it enters the floors as their gates do,
// stocks the shelves, gives the story's customers the deals that win their
// trust, and moves the clock to the moment of the next step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/departure.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/enemies.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/random.h"
#include "engine/scene_pictures.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "engine/textures.h"
#include "field/field.h"
#include "field/field_state.h"
#include "platform/window.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/harness/scripted_expedition.h"
#include "tests/harness/town_map.h"

namespace {

constexpr uint32_t SEED = 20261213;
constexpr int32_t TICK_LIMIT = 6000;
constexpr int32_t PLANNED_DAYS = 40;   // seeds tried for a day that plans the story's customer

// The road's start: the Hall of Trials behind her (the first adventurer
// hired, the trial's way home taken, the dungeon map offered), saved on the
// shop floor on a morning of the second week, by a shop that has traded its
// way to merchant level 6 (its lessons on sellers and requests had).
const int32_t ROAD_START_FLAGS[] = {16, 17, 18, 20, 21, 22, 24, 26, 29, 30, 33, 34, 35, 39, 41, 42, 43, 44,
                                    45, 46, 48, 49, 50, 51, 53, 54, 57, 59, 66, 67, 74, FLAG_ADVENTURER_AVAILABLE,
                                    FLAG_TUTORIAL_REPEAT, FLAG_SELLERS, FLAG_REQUESTS, FLAG_LEVEL_EVENT_6};
constexpr int32_t ROAD_START_DATE = 12;
constexpr int32_t ROAD_START_LEVEL = 6;
constexpr int32_t ROAD_START_MONEY = 30000;
constexpr int32_t ADVENTURER_LEVEL = 40;
constexpr int32_t EVENING = 2;
constexpr int32_t LAST_DAY = 36;
constexpr int32_t CREATURE_MEETINGS = 4;
constexpr int32_t CAST_ADVENTURERS = 7;      // the last morning asks for adventurers 0 to 6
constexpr int32_t TRUST_POINTS = 3;          // a story customer's points before he joins
constexpr int32_t WINDOW_FOOD = 4001;         // a food the fighter smells in the window
constexpr int32_t FURNISHINGS_FIRST = 5000;
constexpr float GARDEN_GATE_X = -45.0f;        // the garden's way home, in its last room
constexpr float GARDEN_GATE_Z = 65.0f;   // floors, walls, vending machines, counters, rugs

void roadStart(GameState& game) {
    for (int32_t flag : ROAD_START_FLAGS) game.storyFlags[flag] = 1;
    game.date = ROAD_START_DATE;
    game.dayPhase = 0;
    game.money = ROAD_START_MONEY;
    game.merchantLevel = ROAD_START_LEVEL;
    game.deepestFloors[0] = 4;
    AdventurerRecord& vuror = game.adventurers[0];
    vuror.level = ADVENTURER_LEVEL;
    vuror.experience = getExpForLevel(ADVENTURER_LEVEL);
    vuror.nextLevelExp = getExpForLevel(ADVENTURER_LEVEL + 1);
}

bool loading() { return isSceneLoading(); }

// Ticks with the pad idle, confirming every other tick through a scene, an
// open message or a yes/no question (yes is the first answer), until done
// holds; false when it did not within the limit.
template <class Done>
bool runUntil(Done done, int32_t limit = TICK_LIMIT) {
    for (int32_t t = 0; t < limit; ++t) {
        if (done()) return true;
        bool waits = gEventReady != 0 || isDialogActive() || gYesNoWindow.openCounter > 0;
        holdButtons(waits && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    }
    return done();
}

bool flag(int32_t n) { return storyFlag(n); }

// The shop's night after the garden, and the last morning's first scene.
constexpr EventNumber EVENT_FINDS_NIGHT = {4, 4};
bool seen(EventNumber e) { return runningGameState().seenEvents[e.major * 60 + e.minor] != 0; }

// The floor as its gate reaches it: its stage and load, the floor start with
// its set-up, in a run begun as the departure screen begins one.
bool enterFloor(int32_t dungeon, int32_t floor) {
    beginExpedition();
    gGameMode = GAME_MODE_FIELD;
    gRun.dungeonIndex = dungeon;
    gRun.bossRushCourse = gRun.bossRushBattle = -1;
    gRun.runEndState = RUN_GOES_ON;
    gFloorIndex = floor;
    int32_t shown = gStageIndex;
    selectDungeonStage();
    int32_t stage = gStageIndex;
    gStageIndex = shown;
    gFloorStart.expeditionStart = 0;
    requestStageChange(stage, 0, 0, floor);
    harnessRunTicks(18);
    return harnessRunTicksWhile(loading) >= 0 && gFloorIndex == floor && gGameMode == GAME_MODE_FIELD;
}

// The boss and whatever fights beside it go down: the fights themselves are
// the pad's (DuelBoss/DuelFight and the boss fights of tests/game).
void bossFalls() {
    for (Enemy& e : gEnemies) e.state = ENEMY_FREE;
}

// The shop's check between a phase's first visits, as the counter makes it
// on a day the planner planned: true once the event started. The shelves
// hold what the customer likes, so he comes when the story lets him.
bool storyVisit(EventNumber want) {
    for (uint32_t seed = 1; seed <= PLANNED_DAYS; ++seed) {
        seedRandom(seed);
        beginShopDay();
        harnessRunTicksWhile(loading);
        checkStoryVisits();
        bool started = gEventReady != 0 && gEventNumber.major == want.major && gEventNumber.minor == want.minor;
        if (!runUntil([] { return gEventReady == 0; })) return false;
        releaseTextureGroup(TEXTURE_GROUP_SHOPKEEPER);   // as the phase's close does
        if (started) return true;
    }
    return false;
}

// The deals at the counter that win a customer's trust.
void dealsWon(int32_t relationIndex) { runningGameState().customerRelations[relationIndex].points = TRUST_POINTS; }

// The town map, as the day's report or a place's leave brings it up.
bool onTownMap() {
    return gGameMode == GAME_MODE_WORLD_MAP && !isSceneLoading() && gEventReady == 0 &&
           gWorldMap.clock > (float)WORLD_MAP_CHOICE_TICKS &&
           gWorldMap.leaveCounter == 0;
}
bool toTownMap() {
    if (gGameMode != GAME_MODE_WORLD_MAP) {
        gGameMode = GAME_MODE_WORLD_MAP;
        startFadeIn(0, 17);
        startSceneLoader();
    }
    return runUntil(onTownMap);
}

// A town place chosen on the map by the pad: its scene comes up, plays its
// waiting event (the rule's own flag set as it is taken) and leaves for the
// map. The event it played.
bool choosePlace(int32_t place) { return toTownMap() && chooseTownPlace(place); }
EventNumber visitPlace(int32_t place) {
    EventNumber played{-1, -1};
    if (!choosePlace(place)) return played;
    runUntil([&] {
        if (gEventReady != 0) played = gEventNumber;
        return played.major >= 0 && onTownMap();
    });
    return played;
}

// The market or the merchants' guild chosen on the map: the story event its
// second frame starts, played through (-1 when none), and the heroine leaves
// for the map again (the guild's sequence ends by sending her there itself).
EventNumber visitMarket(int32_t place) {
    EventNumber played{-1, -1};
    if (!choosePlace(place)) return played;
    int32_t ticks = 0;
    runUntil([&] {
        if (gEventReady != 0) played = gEventNumber;
        bool settled = gGameMode == GAME_MODE_MARKET && !isSceneLoading() && gEventReady == 0 && ++ticks > 30;
        return settled || onTownMap();
    });
    for (int32_t i = 0; i < 10 && !onTownMap(); ++i) {
        tapButtons(BUTTON_CANCEL, 10);
        runUntil(onTownMap, 60);
    }
    return played;
}

// Steered by the pad into a gate until its question comes up.
bool stepInto(float x, float z) {
    for (int32_t t = 0; t < TICK_LIMIT; ++t) {
        if (gYesNoWindow.openCounter > 0) return true;
        const Vector3& at = gParty.positions[0];
        bool near = (at.x - x) * (at.x - x) + (at.z - z) * (at.z - z) < 4.0f;
        holdButtons(padToward(x, z) | (near && t % 8 == 0 ? BUTTON_CONFIRM : 0), 1);
    }
    return false;
}

int32_t offered() { return departureDungeonsOffered(runningGameState()); }

// The night passes: the game, saved tonight, is continued on the shop floor
// and she comes in by the door on the given date's morning, as the day's
// report sends her; everything the days before raised is kept.
GameState* sCarried = nullptr;
// The rooms of the floor standing with no ground at their middles: none
// once the stage's own blocks are loaded.
int32_t roomsWithoutGround() {
    int32_t missing = 0;
    for (int32_t row = 0; row < MAP_GRID_SIZE; ++row)
        for (int32_t col = 0; col < MAP_GRID_SIZE; ++col) {
            CollisionHit hit = {};
            if (gFloorGrid.mapGrid[row][col].blockId >= 0 &&
                !findGroundUnder(-40.0f * (float)col, 0.0f, -40.0f * (float)row, &hit))
                ++missing;
        }
    return missing;
}

bool newMorningAtHome(int32_t date) {
    sCarried = new GameState(runningGameState());
    harnessShutdown();
    HarnessOptions options;
    options.seed = SEED;
    bool up = harnessBootSavedGame(options, [](GameState& game) {
        int32_t resume = game.resumeLocation;
        game = *sCarried;
        game.resumeLocation = resume;
    });
    delete sCarried;
    sCarried = nullptr;
    if (!up || gGameMode != GAME_MODE_FIELD) return false;
    GameState& game = runningGameState();
    game.date = date;
    game.dayPhase = 0;
    gTimeOfDay = 0.0f;
    enterShopFromDoor();
    gShopSequence = SHOP_SEQUENCE_MORNING;
    gFieldTicks = 0;
    return true;
}

}  // namespace

class StoryRoad : public ::testing::Test {
protected:
    void TearDown() override {
        harnessShutdown();
        gRun.dungeonIndex = 0;
        gRun.bossRushCourse = gRun.bossRushBattle = -1;
    }
};

// From the Jade Way's last boss to the Lapis Ruins' hundredth floor: each
// dungeon is offered once the story's flags allow it and not before, each
// story customer's visit starts once its flag is raised, and the last floor
// opens on its first visit.
TEST_F(StoryRoad, TheGameRaisesEveryFlagFromTheJadeWaysBossToTheLapisRuins) {
    HarnessOptions options;
    options.seed = SEED;
    ASSERT_TRUE(harnessBootSavedGame(options, roadStart));
    GameState& game = runningGameState();
    ASSERT_EQ(offered(), 2) << "the Hall of Trials and the Jade Way";
    // Shelves of the market's first goods, one of each kind: between them
    // every customer finds what he likes.
    int32_t placed = 0;
    for (int32_t r = 0; r < gItemDefinitionCount && placed < 2 * SHELF_CELLS; ++r) {
        const ItemDefinition& d = gItemDefinitions[r];
        if (d.price <= 0 || d.marketRank != 1 || d.id >= FURNISHINGS_FIRST) continue;
        game.shelves[1 + placed / SHELF_CELLS][placed % SHELF_CELLS] = makeItemKey(d.id, 0, 0);
        ++placed;
    }
    ASSERT_EQ(placed, 2 * SHELF_CELLS);

    // The Jade Way's last boss: the thief's arena runs its meeting, the fight
    // ends and its closing scene raises the flag that sends him to the shop.
    ASSERT_TRUE(enterFloor(1, 14));
    ASSERT_TRUE(runUntil([] { return gFloorScript.state == 3; })) << "state " << gFloorScript.state;
    bossFalls();
    ASSERT_TRUE(runUntil([] { return gFloorScript.state == 7; }));
    EXPECT_TRUE(flag(FLAG_DUNGEON_1_BOSS_BEATEN));

    // The little creature that wanders the floors, met four times: the last
    // meeting calls the lancer to the shop.
    for (int32_t meeting = 0; meeting < CREATURE_MEETINGS; ++meeting) {
        SCOPED_TRACE("meeting " + std::to_string(meeting + 1));
        const Vector3& at = gParty.positions[0];
        Enemy* creature = spawnEnemy(at.x + 1.0f, at.y, at.z, KIND_EVENT_CREATURE);
        ASSERT_NE(creature, nullptr);
        const int32_t met = FLAG_CREATURE_MEETING_FIRST + meeting;
        EXPECT_TRUE(runUntil([&] { return storyFlag(met) && gEventReady == 0; }, 600));
        EXPECT_TRUE(seen(EventNumber{EVENT_CREATURE_MEETINGS_MAJOR, meeting + 1}));
        creature->state = ENEMY_FREE;
    }
    EXPECT_TRUE(flag(FLAG_EVENT_8_5_DUE));

    // Evenings at the shop.
    game.dayPhase = EVENING;
    EXPECT_TRUE(storyVisit(EVENT_CUSTOMER_3_VISIT)) << "the thief comes";
    dealsWon(1);
    EXPECT_TRUE(storyVisit(EVENT_ADVENTURER_1_JOINS)) << "the thief joins";
    EXPECT_TRUE(flag(FLAG_ADVENTURER_1_AVAILABLE));
    EXPECT_TRUE(storyVisit(EVENT_CUSTOMER_7_VISIT)) << "the lancer comes";
    dealsWon(5);
    EXPECT_TRUE(storyVisit(EVENT_ADVENTURER_5_JOINS)) << "the lancer joins";
    EXPECT_TRUE(flag(FLAG_ADVENTURER_5_AVAILABLE));

    // The tavern that evening: the thief drinks to the shop and will come
    // by again; his return opens the Amber Garden.
    EventNumber tavern = visitPlace(TOWN_PLACE_TAVERN);
    EXPECT_EQ(tavern.major, 11);
    EXPECT_EQ(tavern.minor, 6);
    EXPECT_TRUE(flag(FLAG_EVENT_3_7_DUE));
    EXPECT_TRUE(storyVisit(EVENT_CUSTOMER_3_RETURNS)) << "the thief returns";
    EXPECT_EQ(offered(), 3) << "the Amber Garden";

    // The Amber Garden's last boss: the archer's bouts end (they are the
    // pad's, DuelBoss/DuelFight), the arena's script closes the fight and
    // raises its flags; she takes the way home it opens.
    ASSERT_TRUE(enterFloor(2, 29));
    ASSERT_TRUE(runUntil([] { return gFloorScript.state == 4; })) << "state " << gFloorScript.state;
    gFloorScript.state = 7;   // her last bout in the open
    gFloorScript.sequenceTimer = 0;
    bossFalls();
    ASSERT_TRUE(runUntil([] { return gFloorScript.state == 10; }));
    EXPECT_TRUE(flag(FLAG_GARDEN_BOSS_BEATEN));
    EXPECT_TRUE(flag(FLAG_SHOP_AFTER_RUN));
    ASSERT_TRUE(runUntil([] { return gRun.playerControl == PLAYER_FREE && gEventReady == 0; }));
    ASSERT_TRUE(stepInto(GARDEN_GATE_X, GARDEN_GATE_Z)) << "to the return gate";
    ASSERT_TRUE(runUntil([] { return gRun.runEndState != RUN_GOES_ON; }, 600)) << "the run ends";
    ASSERT_TRUE(scriptedHomecoming()) << "home";
    EXPECT_FALSE(flag(FLAG_SHOP_AFTER_RUN));

    // Home in the shop: the adventurers' finds that night, and the next
    // morning the archer is a regular.
    ASSERT_TRUE(runUntil([] { return seen(EVENT_FINDS_NIGHT) && gEventReady == 0; })) << "mode " << gGameMode;
    EXPECT_FALSE(flag(FLAG_SHOP_AFTER_RUN_DONE));
    game.date += 1;
    game.dayPhase = 0;
    ASSERT_TRUE(runUntil([] { return storyFlag(FLAG_MORNING_EVENT_DUE) && gEventReady == 0; }));
    game.dayPhase = EVENING;
    dealsWon(3);
    EXPECT_TRUE(storyVisit(EVENT_ADVENTURER_3_JOINS)) << "the archer joins";
    EXPECT_TRUE(flag(FLAG_ADVENTURER_3_AVAILABLE));

    // The plaza: a stranger asks the way to the shop; the assassin's visit
    // brings the swordsman with the Obsidian Tower's news.
    game.dayPhase = 1;
    EventNumber plaza = visitPlace(TOWN_PLACE_PLAZA);
    EXPECT_EQ(plaza.major, 11);
    EXPECT_EQ(plaza.minor, 7);
    EXPECT_TRUE(flag(FLAG_EVENT_7_4_DUE));
    game.dayPhase = EVENING;
    EXPECT_TRUE(storyVisit(EVENT_CUSTOMER_8_VISIT)) << "the assassin comes";
    EXPECT_TRUE(storyVisit(EVENT_CUSTOMER_2_VISIT)) << "the swordsman brings the news";
    EXPECT_EQ(offered(), 4) << "the Obsidian Tower";

    // The tower: the first departure into it stages its gate; its first duel
    // and its last, and the top that ends the run as cleared.
    game.dayPhase = 1;
    ASSERT_TRUE(toTownMap());
    ASSERT_TRUE(scriptedDeparture());
    EXPECT_EQ(gRun.dungeonIndex, 3);
    ASSERT_TRUE(runUntil([] { return storyFlag(FLAG_TOWER_FIRST_BLOCK) && !isSceneLoading(); }));
    EXPECT_FALSE(flag(FLAG_TOWER_STORY_FLOOR));
    // The gate's stage swaps three blocks for the gate's; the floor beyond
    // it stands on its own stage's.
    ASSERT_TRUE(runUntil([] { return !gStageChange.pending && !isSceneLoading() && !gFloorGrid.singleBlockFloor; }));
    EXPECT_EQ(roomsWithoutGround(), 0);
    ASSERT_TRUE(enterFloor(3, 29));
    ASSERT_TRUE(runUntil([] { return gFloorScript.state == 3; })) << "state " << gFloorScript.state;
    bossFalls();
    ASSERT_TRUE(runUntil([] { return storyFlag(FLAG_TOWER_FIRST_DUEL_WON); }));
    ASSERT_TRUE(enterFloor(3, 49));
    ASSERT_TRUE(runUntil([] { return gFloorScript.state == 3; })) << "state " << gFloorScript.state;
    bossFalls();
    ASSERT_TRUE(runUntil([] { return gRun.runEndState != RUN_GOES_ON; })) << "the tower's top ends the run";
    EXPECT_TRUE(flag(FLAG_EVENT_7_9_DUE));
    ASSERT_TRUE(scriptedHomecoming());

    // The assassin returns and joins.
    game.dayPhase = EVENING;
    EXPECT_TRUE(storyVisit(EVENT_CUSTOMER_8_RETURNS)) << "the assassin returns";
    dealsWon(6);
    EXPECT_TRUE(storyVisit(EVENT_ADVENTURER_6_JOINS)) << "the assassin joins";
    EXPECT_TRUE(flag(FLAG_ADVENTURER_6_AVAILABLE));

    // The market one morning: the guild's clerk asks for her; the guild's
    // three scenes by day, then food in the window brings the fighter.
    game.dayPhase = 0;
    EventNumber market = visitMarket(TOWN_PLACE_MARKET);
    EXPECT_EQ(market.major, 11);
    EXPECT_EQ(market.minor, 8);
    EXPECT_EQ(game.storyFlags[FLAG_GUILD_SEQUENCE], 1);
    for (int32_t minor = 2; minor <= 4; ++minor) {
        EventNumber guild = visitMarket(TOWN_PLACE_MERCHANTS_GUILD);
        EXPECT_EQ(guild.major, 6);
        EXPECT_EQ(guild.minor, minor);
    }
    visitMarket(TOWN_PLACE_MERCHANTS_GUILD);
    EXPECT_TRUE(flag(FLAG_GUILD_SEQUENCE_END));
    for (int32_t& key : game.shelves[0]) key = makeItemKey(WINDOW_FOOD, 0, 0);
    game.dayPhase = EVENING;
    EXPECT_TRUE(storyVisit(EVENT_CUSTOMER_6_VISIT)) << "the fighter comes for the food";
    dealsWon(4);
    EXPECT_TRUE(storyVisit(EVENT_ADVENTURER_4_JOINS)) << "the fighter joins";
    EXPECT_TRUE(flag(FLAG_ADVENTURER_4_AVAILABLE));

    // The magician's quest, her ingredients already found in the dungeons.
    for (int32_t id : QUEST_INGREDIENT_IDS) addItemToStorage(makeItemKey(id, 0, 0));
    EXPECT_TRUE(storyVisit(EVENT_QUEST_GIVEN_READY)) << "the magician asks and is served";
    EXPECT_TRUE(flag(FLAG_QUEST_PAID));
    dealsWon(2);
    EXPECT_TRUE(storyVisit(EVENT_ADVENTURER_2_JOINS)) << "the magician joins";
    EXPECT_TRUE(flag(FLAG_ADVENTURER_2_AVAILABLE));
    for (int32_t a = 0; a < CAST_ADVENTURERS; ++a)
        EXPECT_TRUE(flag(FLAG_ADVENTURER_AVAILABLE + a)) << "adventurer " << a;

    // The story's last morning in the shop: every adventurer knows the shop,
    // they ask for her by name, and the Lapis Ruins open.
    ASSERT_TRUE(newMorningAtHome(LAST_DAY));
    GameState& lastDay = runningGameState();
    ASSERT_TRUE(runUntil([] { return storyFlag(FLAG_FIFTH_DUNGEON_OPEN) && gEventReady == 0; }, 1200));
    EXPECT_TRUE(seen(EVENT_CAST_GATHERED));
    ASSERT_TRUE(flag(FLAG_FIFTH_DUNGEON_OPEN));
    EXPECT_EQ(offered(), 5) << "the Lapis Ruins";
    lastDay.dayPhase = 1;
    ASSERT_TRUE(toTownMap());
    ASSERT_TRUE(scriptedDeparture());
    EXPECT_EQ(gRun.dungeonIndex, 4) << "the newest dungeon the guild's map offers";

    // Its last floor's set-up: the final floor opens on its first visit.
    ASSERT_TRUE(enterFloor(4, 99));
    EXPECT_EQ(gFloorScript.state, 0);
    EXPECT_FALSE(flag(FLAG_FINAL_BOSS_MET));

    for (int32_t i = 0; i < gHeadlessMessageBoxes.count; ++i)
        ADD_FAILURE() << gHeadlessMessageBoxes.boxes[i].caption << ": " << gHeadlessMessageBoxes.boxes[i].text;
}
