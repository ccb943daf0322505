/*
 * Drives the booted game through its own input poll. holdButtons queues one script step starting
 * at the current update count and runs that many ticks, and tapButtons builds a press then release
 * from it. walkTo and pointListAtEntry loop on padToward or the item list's state, reading the
 * game again after each tick.
 */
#include "tests/harness/buttons.h"

#include <cmath>

#include "adventurers/adventurers_state.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "shop/shop_state.h"
#include "tests/harness/harness.h"

// A script step counts in updates, waiting ticks included, like the run.
void holdButtons(uint16_t buttons, int32_t ticks) {
    InputScriptStep step{gUpdateCount, buttons};
    harnessRunTicks(ticks, &step, 1);
}

void tapButtons(uint16_t buttons, int32_t after) {
    holdButtons(buttons, 1);
    holdButtons(0, after);
}

uint16_t padToward(float x, float z, float near) {
    const Vector3& at = gParty.positions[0];
    const float dx = x - at.x, dz = z - at.z;
    uint16_t buttons = 0;
    // Each axis is judged alone, so a goal off on both gives a diagonal: with dx 5, dz -5 and near
    // 1 she gets RIGHT and UP.
    if (dx > near) buttons |= BUTTON_RIGHT;
    if (dx < -near) buttons |= BUTTON_LEFT;
    if (dz > near) buttons |= BUTTON_DOWN;
    if (dz < -near) buttons |= BUTTON_UP;
    return buttons;
}

bool walkTo(float x, float z, float near, int32_t limit) {
    for (int32_t t = 0; t < limit; ++t) {
        const uint16_t buttons = padToward(x, z, near);
        if (buttons == 0) {
            holdButtons(0, 2);
            return true;
        }
        holdButtons(buttons, 1);
    }
    return false;
}

bool pointListAtEntry(int32_t entry) {
    constexpr int32_t MAX_LIST_PRESSES = 200;
    // Page turns and row steps both count against the limit, so an entry that cannot be reached
    // ends in false instead of looping.
    for (int32_t presses = 0; presses < MAX_LIST_PRESSES; ++presses) {
        const ItemListState& s = gItemList;
        int32_t page = 0;
        while (page + 1 < s.pageCount && s.pageStart[page + 1] <= entry) ++page;
        if (s.page != page) {
            tapButtons(BUTTON_RIGHT, 1);
            continue;
        }
        int32_t row = entry - s.pageStart[page];
        if (s.cursor[page] == row) return true;
        tapButtons(s.cursor[page] < row ? BUTTON_DOWN : BUTTON_UP, 1);
    }
    return false;
}
