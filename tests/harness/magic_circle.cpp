/*
 * Moves a test past a floor as a player would: find the first shown magic circle, tick with the
 * pad while dialogs or scenes are answered, and stand on the circle pressing confirm until the
 * floor index moves on. Presses fall only on even ticks, so the button is let go between them.
 */
#include "tests/harness/magic_circle.h"

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/dialogs.h"
#include "engine/loaders.h"
#include "tests/harness/buttons.h"

const FloorObject* shownMagicCircle() {
    for (const FloorObject& o : gFloorObjects)
        if (o.kind == FLOOR_OBJECT_MAGIC_CIRCLE && o.state != FLOOR_OBJECT_HIDDEN) return &o;
    return nullptr;
}

bool runWhileAnswering(bool (*busy)(), int32_t limit) {
    for (int32_t t = 0; t < limit; ++t) {
        if (!busy()) return true;
        holdButtons((isDialogActive() || gEventReady != 0) && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    }
    return !busy();
}

bool takeShownCircle(int32_t limit) {
    const FloorObject* circle = shownMagicCircle();
    if (!circle) return false;
    const int32_t floor = gFloorIndex;
    // Half a unit off its middle: within the reach that raises the prompt.
    gParty.positions[0] = Vector3{circle->position.x + 0.5f, circle->position.y, circle->position.z};
    // The loop stops as soon as the floor index changes, and success needs exactly the next index.
    for (int32_t t = 0; t < limit && gFloorIndex == floor; ++t)
        holdButtons(t % 2 == 0 && gRun.gatePrompt > 2 ? BUTTON_CONFIRM : 0, 1);
    return gFloorIndex == floor + 1;
}
