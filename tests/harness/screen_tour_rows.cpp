// The tour's rows: the screens in the order a player meets them, each chain
// of rows from one start.
#include "tests/harness/screen_tour.h"

const ScreenRow SCREEN_TOUR[] = {
    // name, start, inputs, ticks, expect, knownFault
    {"title", "title", "", 60, nullptr, nullptr},
    {"title collection", nullptr, "title:collection", 40, nullptr, nullptr},
    {"title options", nullptr, "X wait:30 title:options", 40, nullptr, nullptr},
    {"title quit chosen", nullptr, "X wait:30 down", 30, nullptr, nullptr},
    {"title load list", "title_with_a_save", "title:load", 40, nullptr, nullptr},
    {"title after the ending", "title_with_a_cleared_game", "", 40, nullptr, nullptr},
    {"title new game plus chooser", nullptr, "title:new_game_plus", 60, nullptr, nullptr},
    {"title records", nullptr, "X wait:30 title:records", 40, nullptr, nullptr},
    {"shop floor first morning", "first_morning", "", 30, nullptr, nullptr},
    {"pause menu day 1", nullptr, "W", 40, nullptr, nullptr},
    {"pause items", nullptr, "menu:items", 40, nullptr, nullptr},
    {"pause options", nullptr, "X wait:20 menu:options", 40, nullptr, nullptr},
    {"pause save", nullptr, "X wait:20 menu:save", 40, nullptr, nullptr},
    {"pause collection", nullptr, "X wait:20 menu:collection", 40, nullptr, nullptr},
    {"shop counter", "shop_day", "do:price_entry", 10, nullptr, nullptr},
    {"day report", nullptr, "do:day_report", 60, nullptr, nullptr},
    {"payment board", nullptr, "Z*6", 60, nullptr, nullptr},
    {"town map", "second_morning", "", 30, nullptr, nullptr},
    {"market", nullptr, "place:market until:market", 60, nullptr, nullptr},
    {"adventurers guild", "second_morning", "do:guild", 30, nullptr, nullptr},
    {"bag", nullptr, "do:hire", 30, nullptr, nullptr},
    {"block list", nullptr, "do:blocks:0", 30, nullptr, nullptr},
    {"dungeon floor 1", nullptr, "do:depart:0", 60, nullptr, nullptr},
    {"dungeon floor 1 settled", nullptr, "", 200, nullptr, nullptr},
    {"pause menu in the dungeon", nullptr, "W", 40, nullptr, nullptr},
    {"pause status", nullptr, "menu:status", 40, nullptr, nullptr},
    {"endless morning scene", "endless", "", 60, nullptr, nullptr},
    {"shop floor endless", nullptr, "scenes", 30, nullptr, nullptr},
    {"town map endless", nullptr, "do:door", 30, nullptr, nullptr},
    {"merchants guild", nullptr, "place:guild until:market", 60, nullptr, nullptr},
    {"church", nullptr, "X wait:30 scenes until:town_map place:church", 90, nullptr, nullptr},
    {"plaza", nullptr, "scenes until:town_map place:plaza", 90, nullptr, nullptr},
    {"tavern", nullptr, "scenes until:town_map place:tavern", 90, nullptr, nullptr},
    {"shop floor from the town", nullptr, "scenes until:town_map place:shop until:field", 90, nullptr, nullptr},
    {"counter menu", nullptr, "do:counter", 30, nullptr, nullptr},
    {"fairy menu", nullptr, "X wait:30 do:fairy", 30, nullptr, nullptr},
};
const int32_t SCREEN_TOUR_COUNT = (int32_t)(sizeof SCREEN_TOUR / sizeof SCREEN_TOUR[0]);
