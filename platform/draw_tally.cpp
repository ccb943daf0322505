/*
 * Keeps the per-pass draw tally: a new frame resets it with pass 0 named "frame", and naming a
 * pass selects its slot by string content or appends a new one.
 */
#include "platform/draw_tally.h"

#include <cstring>

DrawTally gDrawTally;

void drawTallyNextFrame() {
    gDrawTally = DrawTally{};
    gDrawTally.on = true;
    gDrawTally.passCount = 1;
    gDrawTally.passes[0].name = "frame";
}

void drawTallyPass(const char* name) {
    DrawTally& t = gDrawTally;
    if (!t.on) return;
    for (int32_t i = 0; i < t.passCount; ++i)
        if (strcmp(t.passes[i].name, name) == 0) {
            t.current = i;
            return;
        }
    // With every slot taken, any unknown name folds into the last pass, whatever that pass is
    // called.
    if (t.passCount == DRAW_TALLY_PASS_MAX) {
        t.current = DRAW_TALLY_PASS_MAX - 1;
        return;
    }
    t.current = t.passCount++;
    t.passes[t.current] = DrawPassTally{name, 0, 0, 0};
}
