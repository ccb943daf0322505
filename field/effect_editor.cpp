// field/effect_editor.cpp: the effect editor's tick: switching the mode and
// the bank, the clipboard, editing a definition or a set and their previews.
#include "field/effect_editor.h"

#include <cstdint>

#include "engine/input.h"
#include "field/effect_banks.h"
#include "field/effect_images.h"
#include "field/field.h"
#include "field/particles.h"

// Shared by every editor tick: the mode, the bank, the selected definition and set (numbered
// globally, 0..399), the cursor rows, the preview animation and frame, and the clipboard.
EffectEditorState gEffectEditor;

void resetEffectEditor() {
    gEffectEditor = EffectEditorState{};
    // A negative preview frame means no set preview is running, so editSet returns before spawning
    // anything until confirm sets it to 0.
    gEffectEditor.setPreviewFrame = -1;
}

// A true modulo for negative values, so a step below zero wraps to the top: wrapped(-1, 20) = ((-1
// % 20) + 20) % 20 = 19. count must be above zero.
static int32_t wrapped(int32_t value, int32_t count) { return ((value % count) + count) % count; }
static int32_t atLeast(int32_t value, int32_t low) { return value < low ? low : value; }
static int32_t within(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }
static float atLeast(float value, float low) { return value < low ? low : value; }
static float within(float value, float low, float high) { return value < low ? low : value > high ? high : value; }

// The record number moved by step within its bank.
static int32_t stepInBank(int32_t number, int32_t step) {
    // The bank is kept and only the index wraps: 199 + 1 gives bank 1 and index wrapped(100, 100)
    // = 0, so 100; 100 - 1 gives 199.
    int32_t bank = number / EFFECT_BANK_SIZE;
    return bank * EFFECT_BANK_SIZE + wrapped(number % EFFECT_BANK_SIZE + step, EFFECT_BANK_SIZE);
}

// The preview image runs as a particle's would.
static void stepPreviewImage(const EffectDefinition& d) {
    // d.image indexes gEffectImages directly, so it must already lie within the table.
    const EffectImage& row = gEffectImages[d.image];
    ++gEffectEditor.animTick;
    // An interval of zero or less never advances the frame. Past the last frame, a loop value of 1
    // restarts at 0; any other value holds the last frame, or frame 0 when the row has no frames.
    if (row.interval > 0 && gEffectEditor.animTick >= row.interval) {
        gEffectEditor.animTick = 0;
        if (++gEffectEditor.animFrame >= row.frames)
            gEffectEditor.animFrame = row.loop == 1 ? 0 : (row.frames > 0 ? row.frames - 1 : 0);
    }
}

// Row 0 moves the selection rather than a value and resets the running effects. Rows 1..19 each
// step one field: some wrap, some are clamped to the editor's bounds, and count, scales, speeds,
// gravity, size and growth are unbounded.
static void stepDefinitionValue(EffectDefinition& d, int32_t row, int32_t step) {
    float s = (float)step;
    switch (row) {
    case 0:
        gEffectEditor.definition = stepInBank(gEffectEditor.definition, step);
        resetEffects(1);
        break;
    case 1:
        // With no images loaded the image number is left alone, since wrapped needs a count above
        // zero.
        if (gEffectImageCount > 0) d.image = wrapped(d.image + step, gEffectImageCount);
        break;
    case 2: d.type = wrapped(d.type + step, EFFECT_TYPE_MAX + 1); break;
    case 3: d.count += step; break;
    case 4: d.overallScale += 0.1f * s; break;
    case 5: d.initialSpeed += 0.01f * s; break;
    case 6: d.acceleration = atLeast(d.acceleration + 0.01f * s, 0.0f); break;
    case 7: d.gravity += 0.001f * s; break;
    case 8: d.appearTime = within(d.appearTime + 0.1f * s, 0.0f, EFFECT_APPEAR_TIME_MAX); break;
    case 9: d.vanishTime = atLeast(d.vanishTime + step, -1); break;
    case 10: d.vanishSpread = atLeast(d.vanishSpread + step, 0); break;
    case 11: d.initialSize += 0.1f * s; break;
    case 12: d.sizeGrowth += 0.001f * s; break;
    case 13: d.speedXYRatio = within(d.speedXYRatio + 0.01f * s, 0.0f, 1.0f); break;
    case 14: d.speedYBias = within(d.speedYBias + 0.05f * s, -1.0f, 1.0f); break;
    case 15: d.particleXYRatio = within(d.particleXYRatio + 0.01f * s, 0.0f, 1.0f); break;
    case 16: d.alphaRiseTime = atLeast(d.alphaRiseTime + step, 0); break;
    case 17: d.alphaFallTime = atLeast(d.alphaFallTime + step, 0); break;
    case 18: d.appearMode = (int8_t)within(d.appearMode + step, 0, EFFECT_APPEAR_MODE_MAX); break;
    case 19: d.drawMethod = (int8_t)within(d.drawMethod + step, 0, EFFECT_DRAW_METHOD_MAX); break;
    default: break;
    }
}

void editDefinition() {
    EffectEditorState& e = gEffectEditor;
    // The preview advances before any edit of this tick, with the definition selected as the tick
    // began.
    stepPreviewImage(gEffectBanks.definitions[e.definition]);
    uint16_t repeat = gInputState[0].repeat;
    if (repeat & BUTTON_UP) e.definitionRow = wrapped(e.definitionRow - 1, EFFECT_DEFINITION_ROWS);
    if (repeat & BUTTON_DOWN) e.definitionRow = wrapped(e.definitionRow + 1, EFFECT_DEFINITION_ROWS);
    // Right gives +1 and left -1, so holding both gives no step.
    int32_t step = ((repeat & BUTTON_RIGHT) ? 1 : 0) - ((repeat & BUTTON_LEFT) ? 1 : 0);
    // Any left or right press restarts the preview animation, even one whose step cancels out.
    if (repeat & (BUTTON_LEFT | BUTTON_RIGHT)) {
        e.animTick = 0;
        e.animFrame = 0;
    }
    if (step != 0) stepDefinitionValue(gEffectBanks.definitions[e.definition], e.definitionRow, step);
    // Confirm spawns the selected definition at scale 1 at the preview point.
    if (gInputState[0].pressed & BUTTON_CONFIRM)
        spawnParticles(nullptr, EFFECT_PREVIEW_POINT[0], EFFECT_PREVIEW_POINT[1], EFFECT_PREVIEW_POINT[2],
                       e.definition, 1.0f, 0, 0.0f, 0, 0);
}

static void stepSetValue(EffectSet& set, int32_t row, int32_t step) {
    if (row == 0) {
        gEffectEditor.set = stepInBank(gEffectEditor.set, step);
        resetEffects(1);
        return;
    }
    // Row 0 selects the set. Each slot then takes EFFECT_SLOT_ROWS rows, so row = 1 + slot *
    // EFFECT_SLOT_ROWS + field.
    int32_t slot = (row - 1) / EFFECT_SLOT_ROWS;
    int32_t field = (row - 1) % EFFECT_SLOT_ROWS;
    float s = (float)step;
    switch (field) {
    // A number past the last definition would name nothing and be lost on
    // the next load, so the slot stops at the last one.
    case 0: set.effect[slot] = within(set.effect[slot] + step, -1, EFFECT_COUNT - 1); break;
    case 1: set.startFrame[slot] = atLeast(set.startFrame[slot] + step, 0); break;
    case 2:
    case 3:
    case 4: {
        int32_t& c = set.colour[slot][field - 2];
        // Each colour channel wraps over its levels rather than stopping at an end.
        c = wrapped(c + step, EFFECT_COLOUR_LEVELS);
        break;
    }
    case 5: set.scale[slot] += 0.01f * s; break;
    // Fields from 6 up step the slot's position components in order.
    default: set.position[slot][field - 6] += 0.01f * s; break;
    }
}

void editSet() {
    EffectEditorState& e = gEffectEditor;
    uint16_t repeat = gInputState[0].repeat;
    if (repeat & BUTTON_UP) e.setRow = wrapped(e.setRow - 1, EFFECT_SET_ROWS);
    if (repeat & BUTTON_DOWN) e.setRow = wrapped(e.setRow + 1, EFFECT_SET_ROWS);
    int32_t step = ((repeat & BUTTON_RIGHT) ? 1 : 0) - ((repeat & BUTTON_LEFT) ? 1 : 0);
    if (step != 0) stepSetValue(gEffectBanks.sets[e.set], e.setRow, step);
    // Confirm clears the running effects and replays the set from frame 0.
    if (gInputState[0].pressed & BUTTON_CONFIRM) {
        resetEffects(1);
        e.setPreviewFrame = 0;
    }
    if (e.setPreviewFrame < 0) return;
    // Unlike set playback the preview never stops: it runs until the next confirm.
    const EffectSet& set = gEffectBanks.sets[e.set];
    // On each tick, every slot that has an effect and whose start frame equals the preview frame
    // is spawned at the preview point plus its offset, at its own scale.
    for (int32_t slot = 0; slot < EFFECT_SET_SLOTS; slot++) {
        if (set.effect[slot] == -1 || set.startFrame[slot] != e.setPreviewFrame) continue;
        spawnParticles(nullptr, EFFECT_PREVIEW_POINT[0] + set.position[slot][0],
                       EFFECT_PREVIEW_POINT[1] + set.position[slot][1], EFFECT_PREVIEW_POINT[2] + set.position[slot][2],
                       set.effect[slot], set.scale[slot], 0, 0.0f, 0, 0);
    }
    // The frame saturates at INT32_MAX instead of overflowing.
    if (e.setPreviewFrame < INT32_MAX) e.setPreviewFrame++;
}

void updateEffectEditor() {
    EffectEditorState& e = gEffectEditor;
    uint16_t pressed = gInputState[0].pressed;
    // Cancel switches the mode only while the clipboard is empty. Holding the clipboard, cancel
    // empties it instead.
    if ((pressed & BUTTON_CANCEL) && !e.clipboardHeld)
        e.mode = e.mode == EFFECT_EDITOR_DEFINITIONS ? EFFECT_EDITOR_SETS : EFFECT_EDITOR_DEFINITIONS;
    // What the clipboard held as the tick began decides what button 6 and
    // cancel do: a copy is not emptied by a cancel of the same tick.
    bool held = e.clipboardHeld != 0;
    if (e.mode == EFFECT_EDITOR_DEFINITIONS)
        editDefinition();
    else
        editSet();
    if (pressed & BUTTON_VIEW) {
        // Bank numbers cycle 0..EFFECT_BANK_COUNT-1 with both selections keeping their index:
        // definition 137 in bank 1 becomes 237 in bank 2.
        e.bank = (e.bank + 1) % EFFECT_BANK_COUNT;
        e.definition = e.bank * EFFECT_BANK_SIZE + e.definition % EFFECT_BANK_SIZE;
        e.set = e.bank * EFFECT_BANK_SIZE + e.set % EFFECT_BANK_SIZE;
    }
    bool definitions = e.mode == EFFECT_EDITOR_DEFINITIONS;
    // Button 6 copies the selected record of the current mode when the clipboard is empty.
    // Otherwise it pastes into the selected record of the current mode and empties the clipboard.
    if (pressed & BUTTON_SUB) {
        if (!held) {
            e.clipboardHeld = 1;
            // The number of the record that was copied, kept alongside its copy.
            e.clipboardNumber = definitions ? e.definition : e.set;
            if (definitions)
                e.clipboardDefinition = gEffectBanks.definitions[e.definition];
            else
                e.clipboardSet = gEffectBanks.sets[e.set];
        } else {
            if (definitions)
                gEffectBanks.definitions[e.definition] = e.clipboardDefinition;
            else
                gEffectBanks.sets[e.set] = e.clipboardSet;
            e.clipboardHeld = 0;
        }
    }
    // Because held was read before the copy, a copy made on this tick survives a cancel pressed on
    // the same tick.
    if ((pressed & BUTTON_CANCEL) && held) e.clipboardHeld = 0;
}
