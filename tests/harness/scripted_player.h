// tests/harness/scripted_player.h: a player who plays whole days of a new
// game by the pad, shared by the whole-game tests and the benchmark. From the
// title's New Game it plays the first day as the story leads it (out to the
// merchants' guild, home to the stocking lesson, the counter's lessons),
// then day after day: it sets what the storage holds out on the empty shelf
// places, opens the shop at the counter for each phase, haggles with a fixed
// strategy, goes to the market for goods its customers can pay when its
// stock runs low or its purse has outgrown it,
// goes into the dungeon between shop phases when it is asked to, and
// confirms through the night's report, where the week's debt is paid.
//
// It only holds buttons on the scripted keyboard (tests/harness/buttons.h);
// it reads the game's state to decide, as a player reads the screen, and
// writes none of it. Nothing here draws a random number, so a run with the
// same seed repeats bit for bit.
#pragma once
#include <cstdint>

#include "adventurers/adventurers.h"
#include "tests/harness/scripted_expedition.h"

// Where another player judges for herself (tests/harness/novice_player.h):
// each entry that is not null stands in for the scripted player's own
// judgement at that point; the pad work around it stays the scripted
// player's.
struct PlayerJudgement {
    // A stored good she sets out on an empty shelf place (the list's first
    // such is taken).
    bool (*setsOut)(int32_t key);
    // On a free shop floor before noon, no market trip made today: the
    // shelves want goods from the market.
    bool (*wantsMarket)();
    // On the market's open Buy list: the entries to buy, in order, and how
    // many of each; their count (at most max).
    int32_t (*chooseWares)(int32_t* entries, int32_t* quantities, int32_t max);
    // The price entered at the counter now (outside the lessons).
    int32_t (*askPrice)();
    // The day's trip, from the town map with the guild open: into the
    // dungeon and home again.
    ExpeditionResult (*expedition)();
};

// How the player plays. The defaults are the good player's.
struct ScriptedPlayerOptions {
    // Haggle: ask just under the customer's walk-out price, then come down
    // toward the offer round by round, meeting it on the last; buy from a
    // seller near his floor. false: take every first offer and ask.
    bool haggle = true;
    // Buy goods at the market when the stock runs low.
    bool market = true;
    // At noon, out to the adventurers' guild and into the
    // dungeon for at most this many floors (tests/harness/scripted_expedition.h),
    // home with what was found; 0: the player keeps to the shop and the market.
    int32_t expeditionFloors = 0;
    // How she goes through the floors (tests/harness/scripted_expedition.h).
    ExpeditionPace expeditionPace = EXPEDITION_CLEARS;
    // Days from one expedition to the next.
    int32_t expeditionEveryDays = 7;
    // The day (0-based) whose night's report ends the run: 14 is the second
    // week's payment day.
    int32_t lastDate = 14;
    // Once each phase, out to the town map to look for the places a story
    // scene waits at (the map marks them): the plaza, the tavern and the church
    // so marked are visited (and with followsStory the market so marked and
    // the merchants' guild while its clerk's story runs), then home.
    bool visitMarkedPlaces = false;
    // She does what the scenes ask of her: she deals fairly, without
    // haggling, with a story customer whose adventurer has not joined yet,
    // keeps the magician's ingredients for her (buying those the guild
    // sells), sets a dish out in the window once the fighter is hungry for
    // one, and on the floors walks up to the little creature she has met in
    // its scenes.
    bool followsStory = false;
    // With followsStory: she goes into the dungeon only for what the story
    // wants of its floors (the little creature's meetings, the brew's
    // ingredients) and keeps the shop the other days.
    bool storyTripsOnly = false;
    // The run also ends once this holds (null: never), on the town map: the
    // player stays there when she finds it holding on her way out or home.
    bool (*until)() = nullptr;
    // Another player's judgement where it is her own (null: the scripted
    // player's throughout).
    const PlayerJudgement* judgement = nullptr;
};

constexpr int32_t SCRIPTED_DAYS_MAX = 64;

// One day as its night's report saw it.
struct ScriptedDay {
    int32_t date = 0;          // 0-based, as the report counts it
    int32_t money = 0;         // when the report opened
    int32_t sold = 0;          // the day's logs: sold, bought, found
    int32_t bought = 0;
    int32_t found = 0;
    ShopAtmosphere mood{0, 0};  // the shop's atmosphere at the night's end
    int32_t quota = 0;         // due on a payment day, else 0
    int32_t paid = 0;          // what the payment took
    bool paymentShort = false;
    bool expedition = false;   // the dungeon was entered this day
};

struct ScriptedPlayerRun {
    ScriptedDay days[SCRIPTED_DAYS_MAX];
    int32_t dayCount = 0;
    int32_t paymentsMade = 0;
    bool paymentMissed = false;   // a week's debt fell short: the game is over
    int32_t deals = 0;            // sales and purchases closed at the counter
    int32_t marketTrips = 0;
    int32_t floorsCleared = 0;    // by the expeditions
    int32_t itemsFound = 0;
    int32_t ticks = 0;            // updates run by the player
    uint64_t checksum = 0;        // the whole state's at the end
    char failure[200] = "";       // set when the player could not go on
};

// Boots nothing: plays, on a game booted to its title, New Game and then
// day after day until the report of options.lastDate has closed, a payment
// fell short, or the player found no way on (failure says where).
ScriptedPlayerRun playScriptedGame(const ScriptedPlayerOptions& options);
// Plays on in the same way a game already under way (a saved game taken up,
// a run come home), from the scene it stands in. After the report of the
// story's last day the game is left at its ending.
ScriptedPlayerRun playScriptedDays(const ScriptedPlayerOptions& options);

// At the ending, as the story's last report leaves the game (the after-
// ending save): its scenes and the True Card's message read, "Save the
// game?" answered yes and the endless game saved into slot from the save
// page, then no, and on to the title. True once the title is up; false,
// with the step on stderr, when the ending did not go that way.
bool playEndingSave(int32_t slot);

// The run's money by day, one line a day, for a test to print.
void printScriptedDays(const ScriptedPlayerRun& run, const char* title);

// The shop floor's shelf places, as its layout shows them.
int32_t shelfPlaces();
