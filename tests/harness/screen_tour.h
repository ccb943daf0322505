// tests/harness/screen_tour.h: every screen a player meets, reached the way
// a player reaches it: a row of the tour names the screen, the saved game
// (or fresh start) it begins from, the pad input that leads there and the
// ticks to let it settle; the tour then reads the frame (on the recording
// device its layout, on OpenGL its pixels). A row without a start goes on
// from where the row before it left the game, so rows from one start share
// one boot. A new screen is a new row.
//
// The pad script is words separated by blanks:
//   Z X C V W up down left right   a tap of that button (then 8 idle ticks); "Z*3" taps it three times
//   wait:N                         N idle ticks
//   hold:BUTTON:N                  the button held for N ticks
//   place:NAME                     the town map's cursor to a place, chosen (shop, market, plaza,
//                                  guild, tavern, church, adventurers)
//   scenes                         confirms through the story scenes running until none runs
//   until:CONDITION                idle ticks until the condition (screen_tour.cpp names them) holds
//   do:ACTION                      a step of play the harness knows (screen_tour.cpp names them)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/harness/screen_tour_layout.h"

struct ScreenRow {
    const char* name;
    const char* start;    // a start (screen_tour.cpp names them); null: on from the row before
    const char* inputs;   // the pad script
    int32_t ticks;        // idle ticks after it, before the frame is read
    // What must be on the screen, ';' between: "text:Closed" (a text holding
    // it, letters of either case alike), "number:47/60" (a number of those
    // digits), "number:HP" (the chosen adventurer's HP and its most, as the
    // game holds them then), "no-text:LOAD"; and
    // "enemy-icon" (the enemy panel's icon shows the enemy hit, in its own
    // sheet's colours);
    // "bare-text" where the screen's texts stand on the 3D scene by design
    // (the effect editor's), "bare:TEXT" where that one text stands on
    // the 3D scene by its placement (a floor's condition names), and
    // "plate-under:PLATE" where the plate so described ("item_win.tga cell
    // (640,544)-(832,584)") lies under a later panel by the screen's own
    // placement.
    const char* expect;
    // A listed fault that still shows on this screen, named; null when the
    // screen must pass. A marked row must still fail, so the mark goes as
    // the fix lands.
    const char* knownFault;
};
extern const ScreenRow SCREEN_TOUR[];
extern const int32_t SCREEN_TOUR_COUNT;

// How the tour draws: on the recording device for the checks, or on
// OpenGL for pictures (the contact sheet).
enum ScreenTourDrawing : int32_t { SCREEN_TOUR_RECORDING = 0, SCREEN_TOUR_PICTURES };
struct ScreenTourOptions {
    ScreenTourDrawing drawing;
    const char* sourceDir;   // the source tree, whose tests/game/campaign/ holds the saved starts
};

// Brings the game to row `index`'s screen: on from the current position
// when it lies earlier on the same chain of rows, else booted afresh from
// the chain's start. False, with the reason in why, when a step could not
// be made.
bool reachScreenRow(int32_t index, const ScreenTourOptions& options, std::string& why);
// Ends the tour's running game.
void endScreenTour();

// What the row expects that the layout lacks, one line each.
std::vector<std::string> checkRowExpectations(const ScreenRow& row, const ScreenLayout& layout);
// The checks of checkScreenLayout that apply to the row's screen, and its expectations.
std::vector<std::string> checkScreenRow(const ScreenRow& row, const ScreenLayout& layout);
// The row's screen as the file and test names take it: letters, digits and '_'.
std::string screenRowId(const ScreenRow& row);
