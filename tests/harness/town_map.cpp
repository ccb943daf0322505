#include "tests/harness/town_map.h"

#include "engine/input.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"

namespace {

// The map's cursor grid: the row and column of each place's first cell (the
// shop alone at the bottom, the market, plaza and merchants' guild above it,
// the tavern, church and adventurers' guild at the top).
constexpr int32_t PLACE_ROW[] = {3, 2, 2, 2, 1, 1, 1};
constexpr int32_t PLACE_COLUMN[] = {1, 0, 1, 2, 0, 1, 2};
constexpr int32_t CURSOR_STEPS_MAX = 12;
static_assert(sizeof PLACE_ROW / sizeof PLACE_ROW[0] == TOWN_PLACE_ADVENTURERS_GUILD + 1);

}  // namespace

bool chooseTownPlace(int32_t place) {
    for (int32_t i = 0; i < CURSOR_STEPS_MAX && getWorldMapPlace() != place; ++i) {
        int32_t at = getWorldMapPlace();
        uint16_t b = PLACE_ROW[at] > PLACE_ROW[place]         ? BUTTON_UP
                     : PLACE_ROW[at] < PLACE_ROW[place]       ? BUTTON_DOWN
                     : PLACE_COLUMN[at] > PLACE_COLUMN[place] ? BUTTON_LEFT
                                                              : BUTTON_RIGHT;
        tapButtons(b, 2);
    }
    if (getWorldMapPlace() != place) return false;
    tapButtons(BUTTON_CONFIRM, 1);
    return true;
}
