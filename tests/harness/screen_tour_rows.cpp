// The tour's rows: the screens in the order a player meets them, each chain
// of rows from one start.
#include "tests/harness/screen_tour.h"

const ScreenRow SCREEN_TOUR[] = {
    // name, start, inputs, ticks, expect, knownFault
    {"title", "title", "", 60, nullptr, nullptr},
    {"title options", nullptr, "down*2 Z", 40, nullptr, nullptr},
    {"title records", nullptr, "X wait:30 down*3 Z", 40, nullptr, nullptr},
    {"shop floor first morning", "first_morning", "", 30, nullptr, nullptr},
    {"pause menu", nullptr, "W", 40, nullptr, nullptr},
};
const int32_t SCREEN_TOUR_COUNT = (int32_t)(sizeof SCREEN_TOUR / sizeof SCREEN_TOUR[0]);
