// tests/harness/scripted_expedition.h: the scripted player's trip into the
// dungeon, driven by the pad alone. From the town map it walks to the guild,
// hires an adventurer (or keeps the one it has), picks the open dungeon that
// suits her, departs, and clears floors with the fight driver's routing,
// answering the magic circle's "Go to the next floor?" yes once a floor is
// clear; it comes home the way the game gives: a floor's return gate (shut
// gates are opened with a blow), or the run's end. Only boss floors and the
// trial's last floor offer a gate, so once she wants to go home she goes on
// to the next floor that has one. On the floors she fights every enemy (a
// crab, which turns aside all but blows on its face, from before it),
// opens the chests while her bag has room and picks up what lies about (when
// she has beaten no enemy in a long while she leaves the rest and makes for
// the way on); on the Amber Garden's last floor she goes where the archer's
// duel wants her, and on the deepest dungeon's last floor where its staging
// does (the pad held on through its scripted walk).
// It reads the game's state to decide and never writes it, and it draws no
// random number, so a run repeats to its checksum.
#pragma once
#include <cstdint>

constexpr int32_t EXPEDITION_FLOORS_NOTED = 8;
struct ExpeditionResult {
    bool entered;            // a run began in a dungeon
    int32_t floorsCleared;   // floors left with none of their enemies alive
    int32_t itemsFound;      // items she came home with, into storage
    bool defeated;           // the run ended with her beaten
    int32_t floorsPassed;    // floors left by their way on, to the next floor
    // A newcomer's trip: on each floor played, in turn, the ticks from its
    // start until she first had its way on (the magic circle or a return
    // gate) on the screen; -1 when she never had.
    int32_t wayFoundTicks[EXPEDITION_FLOORS_NOTED];
    // What her equipment adds to her attack, defence, magic and magic
    // defence when she first moves on the first floor (after "Equip items
    // in bag?"); -1 when she never did.
    int32_t gearStats;
};

// From the town map with the player free to choose: to the guild to hire (or
// keep) an adventurer, into the open dungeon that suits her, floors cleared
// by the pad until maxFloors or her HP runs low, then home with what she
// found; returns once the game is back on the town map or the shop floor
// with the player free.
// EXPEDITION_HURRIES: where a floor shows its way on she makes for it,
// fighting only what comes near, and leaves its chests and items (a player
// on her way to a dungeon's last boss); boss floors are fought out as ever.
enum ExpeditionPace { EXPEDITION_CLEARS, EXPEDITION_HURRIES };
// meetsCreature: she walks up to the little creature that wanders the
// floors, whose meetings are the story's, before anything else.
// dungeon: where she goes, at its first row she has not passed (the newest
// dungeon the story has opened by default).
// homeOnceMet: she goes home from the floor where she met the creature (no
// second meeting comes before she has been home).
constexpr int32_t EXPEDITION_NEWEST_DUNGEON = -1;
ExpeditionResult scriptedExpedition(int32_t maxFloors, ExpeditionPace pace = EXPEDITION_CLEARS, bool meetsCreature = false,
                                    int32_t dungeon = EXPEDITION_NEWEST_DUNGEON, bool homeOnceMet = false);
// A newcomer's trip (tests/harness/novice_player.h): the guild's first
// adventurer, with the gear she was hired in, into the dungeon at its first
// row; the packed stored keys (her better gear) go into the bag's first
// rows at the guild, and the first floor's "Equip items in bag?" is
// answered yes, so she wears what beats her own. On the floors she fights the nearest enemy she has on the screen
// (swinging, never dodging), opens the chests and picks up what she sees,
// looks the rooms over for the rest and only then takes the way on she has
// seen; below a third of her HP she stops fighting and makes for the way
// she has seen, or looks for one. She knows nothing of a floor she has not
// had on the screen. Home past maxFloors by the first return gate she finds,
// or beaten.
ExpeditionResult noviceExpedition(int32_t dungeon, int32_t maxFloors, const int32_t* packed = nullptr,
                                  int32_t packedCount = 0);
// Its first half: from the town map to the guild, an adventurer hired and
// out into the newest open dungeon at the row after her deepest floor; true
// once the screen has left for a floor.
bool scriptedDeparture();
// After a run has ended: through the run's report and item choice, the whole
// bag taken home (after a defeat its first item); true once back on the town
// map or the shop floor with the player free.
bool scriptedHomecoming();
