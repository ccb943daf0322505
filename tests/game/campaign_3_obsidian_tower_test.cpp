// The Obsidian Tower from its start (the garden's run saved it, see
// campaign.h), climbed by the pad to its top: its first departure's gate,
// its fifty floors, the golem and both of the glyph's duels; and the days
// after it, in which the whole cast comes to know the shop, on to the
// story's last morning.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "adventurers/adventurers_state.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "story/story.h"
#include "tests/game/campaign.h"
#include "tests/harness/scripted_player.h"

using namespace campaign;

namespace {

bool towerClimbed() { return storyFlag(FLAG_EVENT_7_9_DUE) != 0; }

constexpr int32_t TOWER = 3;
constexpr int32_t TOWER_FLOORS = 50;
// Days the scripted player is given: the tower's start stands on the day
// before the second week's payment.
constexpr int32_t TOWER_DAYS = 2;

// The date each adventurer was first seen joined in this run (JOINED_BEFORE
// at its start, NOT_JOINED not yet), kept by the run's end test as the days
// go by.
constexpr int32_t NOT_JOINED = -1;
constexpr int32_t JOINED_BEFORE = -2;
int32_t sJoinedOn[CAST];
void startNotingJoins() {
    for (int32_t a = 0; a < CAST; ++a)
        sJoinedOn[a] = storyFlag(FLAG_ADVENTURER_AVAILABLE + a) ? JOINED_BEFORE : NOT_JOINED;
}
void noteJoins() {
    for (int32_t a = 0; a < CAST; ++a)
        if (sJoinedOn[a] == NOT_JOINED && storyFlag(FLAG_ADVENTURER_AVAILABLE + a))
            sJoinedOn[a] = runningGameState().date;
}
void printJoins() {
    for (int32_t a = 0; a < CAST; ++a) {
        if (sJoinedOn[a] >= 0) printf("  adventurer %d joined by day %d\n", a, sJoinedOn[a] + 1);
        else printf("  adventurer %d %s\n", a, sJoinedOn[a] == JOINED_BEFORE ? "joined before" : "not joined");
    }
}

// The third and fourth weeks' debts fall due on these days (0-based); runs
// of the days after the tower end on the mornings after them, and the first
// on the third week's middle.
constexpr int32_t THIRD_WEEK_MIDDLE_DATE = 19;
constexpr int32_t THIRD_PAYMENT_DATE = 21;
constexpr int32_t FOURTH_PAYMENT_DATE = 28;
bool thirdWeekMiddleNoting() {
    noteJoins();
    return runningGameState().date >= THIRD_WEEK_MIDDLE_DATE;
}
bool thirdWeekPaidNoting() {
    noteJoins();
    return runningGameState().date > THIRD_PAYMENT_DATE;
}
bool fourthWeekPaidNoting() {
    noteJoins();
    return runningGameState().date > FOURTH_PAYMENT_DATE;
}
bool lastMorningNoting() {
    noteJoins();
    return runningGameState().date >= STORY_LAST_DATE;
}

bool seen(EventNumber e) { return runningGameState().seenEvents[e.major * 60 + e.minor] != 0; }

// After the tower: a trip every other day, five floors in a hurry, while
// the story wants its floors (the little creature's meetings, the brew's
// ingredients); the days between are the town's errands (a visit to the
// market or the guild passes a phase, so none on the way to a trip at
// noon), and once the story wants nothing more of the floors, the shop.
constexpr int32_t AFTER_TOWER_FLOORS = 5;
constexpr int32_t AFTER_TOWER_TRIP_EVERY = 2;

// How a player who follows the story plays the days after the tower, until
// the run's end holds on the town map or the report of lastDate has closed.
ScriptedPlayerOptions afterTower(bool (*until)(), int32_t lastDate) {
    ScriptedPlayerOptions play;
    play.expeditionFloors = AFTER_TOWER_FLOORS;
    play.expeditionPace = EXPEDITION_HURRIES;
    play.expeditionEveryDays = AFTER_TOWER_TRIP_EVERY;
    play.visitMarkedPlaces = true;
    play.followsStory = true;
    play.storyTripsOnly = true;
    play.until = until;
    play.lastDate = lastDate;
    return play;
}

// The days after the tower played, noting who joins, to the morning of
// date, no debt left short, out on the town map, which is saved as the
// start called name.
void keepTheShopTo(bool (*until)(), int32_t date, const char* title, const char* name) {
    startNotingJoins();
    ScriptedPlayerRun days = playScriptedDays(afterTower(until, date));
    printScriptedDays(days, title);
    printJoins();
    EXPECT_STREQ(days.failure, "");
    EXPECT_FALSE(days.paymentMissed);
    ASSERT_EQ(runningGameState().date, date);
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP) << "out on the town map";
    expectNoMessageBoxes();
    TempFolder folder("campaign");
    EXPECT_NE(saveStart(name, folder), "") << name << " saved";
}

}  // namespace

// From the Obsidian Tower's start the scripted player keeps the shop, looks
// in at the town's marked places each phase, does what the story's scenes
// ask of her, and goes into the tower at noon on her way to its top: the
// first departure stages the tower's gate, then its floors are passed by the
// pad (the expedition in a hurry, walking up to the little creature on the
// way), the golem fought out, the glyph beaten in its first duel and in its
// last, and the tower's top ends the run as cleared; she comes home with the
// assassin's return due, and the town map she comes home to is saved as the
// start of the days after the tower.
TEST_F(Campaign, TheObsidianTowersFloorsToItsLastBossBeatenAndHome) {
    ASSERT_TRUE(bootOnStart(OBSIDIAN_TOWER_START));
    const GameState& game = runningGameState();
    ASSERT_TRUE(storyFlag(FLAG_FOURTH_DUNGEON_OPEN));
    ASSERT_EQ(game.deepestFloors[TOWER], 0) << "the tower not yet entered";
    const int32_t startLevel = game.adventurers[0].level;
    ScriptedPlayerOptions play;
    play.expeditionFloors = TOWER_FLOORS;
    play.expeditionPace = EXPEDITION_HURRIES;
    play.expeditionEveryDays = 1;
    play.visitMarkedPlaces = true;
    play.followsStory = true;
    play.until = towerClimbed;
    play.lastDate = game.date + TOWER_DAYS;
    ScriptedPlayerRun days = playScriptedDays(play);
    printScriptedDays(days, "The Obsidian Tower to its top");
    EXPECT_STREQ(days.failure, "");
    EXPECT_FALSE(days.paymentMissed);
    EXPECT_TRUE(storyFlag(FLAG_TOWER_FIRST_BLOCK)) << "the tower's gate was staged";
    EXPECT_TRUE(storyFlag(FLAG_TOWER_FIRST_DUEL_WON));
    EXPECT_EQ(game.deepestFloors[TOWER], TOWER_FLOORS - 1);
    ASSERT_TRUE(towerClimbed()) << "the glyph's last duel was won";
    EXPECT_FALSE(storyFlag(FLAG_TOWER_TOP)) << "the tower's top was left";
    EXPECT_GT(game.adventurers[0].level, startLevel) << "grown on the way";
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP) << "home";
    expectNoMessageBoxes();

    TempFolder folder("campaign");
    EXPECT_NE(saveStart(AFTER_TOWER_START, folder), "") << "the tower's return saved";
}

// From the tower's return a player who follows the story's asks plays on to
// the third week's middle, out on the town map, which is saved (the days
// after the tower are cut there: their trips make them the campaign's
// longest run).
TEST_F(Campaign, TheDaysAfterTheTowerToTheThirdWeeksMiddle) {
    ASSERT_TRUE(bootOnStart(AFTER_TOWER_START));
    ASSERT_TRUE(towerClimbed());
    ASSERT_LT(runningGameState().date, THIRD_WEEK_MIDDLE_DATE);
    keepTheShopTo(thirdWeekMiddleNoting, THIRD_WEEK_MIDDLE_DATE, "The days after the tower, to the third week's middle",
                  THIRD_WEEK_MIDDLE_START);
}

// From the third week's middle she plays on in the same way through the
// third week's 80,000, to the morning after it, out on the town map, which
// is saved.
TEST_F(Campaign, TheThirdWeeksMiddleThroughItsPayment) {
    ASSERT_TRUE(bootOnStart(THIRD_WEEK_MIDDLE_START));
    ASSERT_EQ(runningGameState().date, THIRD_WEEK_MIDDLE_DATE);
    keepTheShopTo(thirdWeekPaidNoting, THIRD_PAYMENT_DATE + 1, "From the third week's middle through its payment",
                  THIRD_WEEK_PAID_START);
}

// From the morning after the third week's payment she plays on in the same
// way, through the fourth week's 200,000, to the morning after it, out on
// the town map, which is saved.
TEST_F(Campaign, TheThirdWeekPaidKeepsTheShopThroughTheFourthWeeksPayment) {
    ASSERT_TRUE(bootOnStart(THIRD_WEEK_PAID_START));
    ASSERT_EQ(runningGameState().date, THIRD_PAYMENT_DATE + 1);
    keepTheShopTo(fourthWeekPaidNoting, FOURTH_PAYMENT_DATE + 1, "From the third week's payment through the fourth's",
                  FOURTH_WEEK_PAID_START);
}

// From the morning after the fourth week's payment she plays on to the
// story's last morning, out on the town map, which is saved as the last
// day's start. By then the whole cast has come to know the shop, each by her
// own doing in these runs or the ones before: the assassin comes back and is
// dealt with fairly until he joins; the creature's last meeting calls the
// lancer, who comes by and joins once trusted; the archer joins the same
// way; the market's clerk sends her to the merchants' guild for its story,
// after which a dish in the window brings the fighter; the magician's
// ingredients are bought or found and kept for her and handed over.
TEST_F(Campaign, TheFourthWeekPaidOnToTheStorysLastMorningTheCastGathered) {
    ASSERT_TRUE(bootOnStart(FOURTH_WEEK_PAID_START));
    const GameState& game = runningGameState();
    ASSERT_EQ(game.date, FOURTH_PAYMENT_DATE + 1);
    keepTheShopTo(lastMorningNoting, STORY_LAST_DATE, "From the fourth week's payment to the story's last morning",
                  LAST_DAY_START);

    // The lancer: the creature met four times on the floors, his visit, his trust.
    for (int32_t m = 0; m < 4; ++m) EXPECT_TRUE(storyFlag(FLAG_CREATURE_MEETING_FIRST + m)) << "meeting " << m + 1;
    EXPECT_TRUE(seen(EVENT_CUSTOMER_7_VISIT));
    EXPECT_TRUE(seen(EVENT_ADVENTURER_5_JOINS)) << "the lancer";
    // The archer, the assassin back from the tower's news, the fighter after
    // the guild's story and the window's dish, the magician after her brew.
    EXPECT_TRUE(seen(EVENT_ADVENTURER_3_JOINS)) << "the archer";
    EXPECT_TRUE(seen(EVENT_CUSTOMER_8_RETURNS));
    EXPECT_TRUE(seen(EVENT_ADVENTURER_6_JOINS)) << "the assassin";
    EXPECT_TRUE(storyFlag(FLAG_GUILD_SEQUENCE_END));
    EXPECT_TRUE(seen(EVENT_CUSTOMER_6_VISIT));
    EXPECT_TRUE(seen(EVENT_ADVENTURER_4_JOINS)) << "the fighter";
    EXPECT_TRUE(storyFlag(FLAG_QUEST_PAID)) << "the brew's ingredients handed over";
    EXPECT_TRUE(seen(EVENT_ADVENTURER_2_JOINS)) << "the magician";
    for (int32_t a = 0; a < CAST; ++a) EXPECT_TRUE(storyFlag(FLAG_ADVENTURER_AVAILABLE + a)) << "adventurer " << a;
    EXPECT_TRUE(castGathered());
    EXPECT_FALSE(storyFlag(FLAG_FIFTH_DUNGEON_OPEN)) << "the ruins open only after the story's end";
    printf("  the last morning: %d gold, Vuror at level %d\n", game.money, game.adventurers[0].level);
}
