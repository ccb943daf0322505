// field/effect_editor.h: the built-in effect editor, on while the
// configuration index says "effectmode:". It replaces the shop floor's
// control (updateEffectEditor, field.h) and the game overlay's HUD
// (drawEditorMenu), edits one definition or one set of one bank at a time,
// previews them in the shop and keeps a one-record clipboard. The window's
// save commands write the banks; the editor itself writes nothing.
// Main thread only.
#pragma once
#include <cstdint>

#include "field/field_state.h"

constexpr int32_t EFFECT_DEFINITION_ROWS = 20;
// Row 0 the set number, then nine rows a slot: effect number, start frame,
// red, green, blue, scale, x, y, z.
constexpr int32_t EFFECT_SLOT_ROWS = 9;
constexpr int32_t EFFECT_SET_ROWS = 1 + EFFECT_SLOT_ROWS * EFFECT_SET_SLOTS;   // 64
constexpr int32_t EFFECT_COLOUR_LEVELS = 100;                                  // red, green, blue 0..99

// The ranges the editor steps a definition's type and drawing method over
// (a bank may hold other values, which it shows by number).
constexpr int32_t EFFECT_TYPE_MAX = PARTICLE_SHAPE_DOME;
constexpr int32_t EFFECT_DRAW_METHOD_MAX = 4;

// Where the previews play, in the shop's world.
constexpr float EFFECT_PREVIEW_POINT[3] = {-4.0f, 1.0f, -2.0f};

// The definition editor's row labels and the names of the fade targets and
// the drawing methods, Shift-JIS.
extern const char* const EFFECT_PARAM_ROWS[EFFECT_DEFINITION_ROWS];
extern const char* const EFFECT_APPEAR_MODE_NAMES[EFFECT_APPEAR_MODE_MAX + 1];
extern const char* const EFFECT_DRAW_METHOD_NAMES[EFFECT_DRAW_METHOD_MAX + 1];

// The input of the two modes, called by updateEffectEditor.
void editDefinition();
void editSet();
// The current mode's panel and the key menu, over the field instead of the HUD.
void drawEditorMenu();
void drawDefinitionEditor();
void drawSetEditor();
