// The tour's rows: the screens in the order a player meets them, each chain
// of rows from one start.
#include "tests/harness/screen_tour.h"

// Each row names a screen, then gives a start (a named state, or nullptr), the space-separated
// inputs to play, the ticks to run after them, an expectation and a known fault, as the column
// comment lists. The file's own comment describes the rows as chains, each from one start, in the
// order a player meets the screens. Moving a row with a nullptr start to another place in the
// table therefore changes which screen it reaches. A non-null expectation takes one of two forms
// in this table: "text:" followed by a string (for example "text:Music"), or the single word
// "bare-text". The known-fault strings are built from adjacent string literals, which C++ joins
// into one string, so each reads as phrases separated by "; ". Many of those phrases begin with
// "new:". Input tokens take a handful of forms: a bare key or word ("W", "scenes"), a prefixed one
// ("wait:30", "menu:items", "place:market"), a repeat ("down*2"), or a key held for a count
// ("hold:Z:1"). The last row is the only one whose tick count is 0.
const ScreenRow SCREEN_TOUR[] = {
    // name, start, inputs, ticks, expect, knownFault
    {"title", "title", "", 60, nullptr, nullptr},
    {"title collection", nullptr, "title:collection", 40, nullptr, nullptr},
    {"title options", nullptr, "X wait:30 title:options", 40, "text:Music", nullptr},
    {"title quit chosen", nullptr, "X wait:30 down", 30, nullptr, nullptr},
    {"title load list", "title_with_a_save", "title:load", 40, nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "new: the save list's cards run past the screen's bottom"},
    {"title after the ending", "title_with_a_cleared_game", "", 40, nullptr, nullptr},
    {"title records", nullptr, "title:records", 40, "text:Record End-game Score", nullptr},
    {"title new game plus chooser", nullptr, "X wait:30 title:new_game_plus", 60, nullptr,
     "the shop level spills out of the SHOP LV plate; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"shop floor first morning", "first_morning", "", 30, nullptr, nullptr},
    {"pause menu day 1", nullptr, "W", 40, nullptr, nullptr},
    {"pause items", nullptr, "menu:items", 40, nullptr, "new: the item lists' description panel runs below the screen"},
    {"pause options", nullptr, "X wait:20 menu:options", 40, nullptr, nullptr},
    {"pause save", nullptr, "X wait:20 menu:save", 40, nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "new: the save list's cards run past the screen's bottom"},
    {"pause collection", nullptr, "X wait:20 menu:collection", 40, nullptr, nullptr},
    {"haggling", "shop_day", "do:price_entry", 40, nullptr,
     "the haggling window's item panel covers the money panel's coin; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "new: the price entry's digit cursor stands over the price"},
    {"day report", nullptr, "do:day_report", 60, "text:Daily Profits", nullptr},
    {"calendar day 35", "day_35", "W", 40, nullptr, nullptr},
    {"calendar day 36", "day_36", "W", 40, nullptr,
     "the calendar has 35 cells: day 36's marks stand in an empty place"},
    {"short payment report", "short_payment_day", "do:report", 60, nullptr, nullptr},
    {"report's rank", nullptr, "Z", 60, nullptr, nullptr},
    {"payment board", nullptr, "Z wait:40 Z", 60, nullptr, nullptr},
    {"game over", nullptr, "do:confirm_to_mode:2", 60, nullptr, nullptr},
    {"effect editor", "first_morning", "do:effect_editor", 30, "bare-text", nullptr},
    {"effect editor set view", nullptr, "X", 30, "bare-text",
     "new: the effect editor's set view's backdrop runs below the screen"},
    {"town map", "second_morning", "", 30, nullptr, "new: the map's \"Closed\" is written over a place plate's own art"},
    {"market", nullptr, "place:market until:market", 60, nullptr, nullptr},
    {"market buy list", nullptr, "scenes Z", 60, nullptr,
     "new: the item lists' description panel runs below the screen; "
     "item lists: three blank category tabs under the list's heading"},
    {"adventurers guild", "second_morning", "do:guild", 30, nullptr, nullptr},
    {"bag", nullptr, "do:hire", 30, nullptr, "new: the item lists' description panel runs below the screen"},
    {"hall of trials title card", nullptr, "do:set_out", 40, nullptr, nullptr},
    {"hall of trials first scene", nullptr, "", 200, nullptr, nullptr},
    {"pause menu in the dungeon", nullptr, "W", 40, nullptr, nullptr},
    {"pause status", nullptr, "menu:status", 40, nullptr, nullptr},
    {"endless morning scene", "endless", "", 60, nullptr, nullptr},
    {"shop floor endless", nullptr, "scenes", 30, nullptr,
     "new: the shop floor's two-digit merchant level runs over its experience bar; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"town map endless", nullptr, "do:door", 30, nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"adventurers guild endless", nullptr, "do:guild", 30, nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"bag endless", nullptr, "do:hire", 30, nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "new: the item lists' description panel runs below the screen; "
     "item lists: three blank category tabs under the list's heading"},
    {"dungeon map", nullptr, "do:set_out", 30, nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "new: the dungeon map's cursor covers the chosen dungeon's name"},
    {"block list", nullptr, "do:dungeon:1", 30, nullptr,
     "the block list is see-through, its texts running into the map's labels; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"jade way title card", nullptr, "do:depart:2", 10, nullptr, nullptr},
    {"equip question", nullptr, "", 200, nullptr, nullptr},
    {"jade way floor 11", nullptr, "right Z", 30, nullptr,
     "the news ticker covers the day number; "
     "new: the adventurer panel's HP and SP digits overlap and run out of their bars; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"pause menu on floor 11", nullptr, "W", 40, nullptr, nullptr},
    {"pause status on floor 11", nullptr, "menu:status", 40, "text:Vuror",
     "new: the adventurer panel's HP and SP digits overlap and run out of their bars; "
     "new: the status page's equipment name starts left of its plate, under the hint plate"},
    {"pause equipment on floor 11", nullptr, "X wait:20 menu:equipment", 40, nullptr,
     "new: the item lists' description panel runs below the screen; "
     "item lists: three blank category tabs under the list's heading"},
    {"pause items on floor 11", nullptr, "X wait:20 menu:items", 40, nullptr,
     "new: the item lists' description panel runs below the screen; "
     "item lists: three blank category tabs under the list's heading"},
    {"boss rush banner", "endless",
     "scenes do:door do:guild do:hire do:set_out do:dungeon:1 do:depart:3 wait:200 right Z", 60, nullptr, nullptr},
    {"boss rush fight", nullptr, "right Z", 300, nullptr, nullptr},
    {"obsidian tower floor 36", "endless",
     "scenes do:door do:guild do:hire do:set_out do:dungeon:3 do:depart:7 wait:200 right Z", 30,
     nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "the news ticker covers the day number; "
     "new: the adventurer panel's HP and SP digits overlap and run out of their bars"},
    {"town map endless again", "endless", "scenes do:door", 30, nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"merchants guild", nullptr, "place:guild until:market", 60, nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "new: the merchants' guild's menu window runs past the right edge"},
    {"merchants guild buy list", nullptr, "scenes Z", 60, nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "new: the item lists' description panel runs below the screen; "
     "item lists: three blank category tabs under the list's heading"},
    {"fusion", nullptr, "X wait:30 down*2 Z", 60, "text:Ingredients",
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "new: the item lists' description panel runs below the screen; "
     "new: the fusion list's heading lies under the money panel"},
    {"church", nullptr, "X wait:30 X wait:30 scenes until:town_map place:church", 90, nullptr, nullptr},
    {"plaza", nullptr, "scenes until:town_map place:plaza", 90, nullptr, nullptr},
    {"tavern", nullptr, "scenes until:town_map place:tavern", 90, nullptr,
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"shop floor from the town", nullptr, "scenes until:town_map place:shop until:field", 90, nullptr,
     "new: the shop floor's two-digit merchant level runs over its experience bar; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"counter menu", nullptr, "do:counter", 30, nullptr,
     "the counter's and fairy's menus are bare text over the 3D floor; "
     "new: the shop floor's two-digit merchant level runs over its experience bar; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"fairy menu", nullptr, "X wait:30 do:fairy", 30, nullptr,
     "the counter's and fairy's menus are bare text over the 3D floor; "
     "new: the shop floor's two-digit merchant level runs over its experience bar; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"fairy merchant level", nullptr, "down Z", 40, nullptr,
     "the fairy's Merchant Level footer holds the money panel's art; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "new: the merchant level list's arrow covers its first row"},
    {"town map on the guild's day of rest", "endless_guild_rests", "scenes do:door", 30, nullptr,
     "the map's \"Closed\" label over \"ADV GUILD\"; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"guild at night", "endless_night", "scenes do:door place:adventurers", 30, "text:closed",
     "the guild at night takes Z with nothing on screen saying it is closed; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\""},
    {"last day report", "last_day", "scenes place:shop until:field do:report", 60, nullptr, nullptr},
    {"ending", nullptr, "do:confirm_to_mode:7", 120, "text:The last payment is made.", nullptr},
    {"ending save question", nullptr, "do:ending_question", 20, nullptr, nullptr},
    {"ending save page", nullptr, "hold:Z:1 wait:40", 0, nullptr,
     "the shop level spills out of the SHOP LV plate; "
     "digits drawn closer than their ink is wide, as the floor's \"96F\"; "
     "new: the save list's cards run past the screen's bottom"},
};
// Dividing the array's byte size by one row's byte size gives the number of rows; with the 73 rows
// above it comes to 73. Because the count is derived this way, adding or removing rows keeps it
// right with no edit here. It works only where the array's full size is in view, that is, in this
// same translation unit after the initializer. The parentheses can be left off because sizeof is
// applied to an expression rather than a type. The cast narrows the size_t result to int32_t.
const int32_t SCREEN_TOUR_COUNT = (int32_t)(sizeof SCREEN_TOUR / sizeof SCREEN_TOUR[0]);

