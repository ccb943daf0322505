// field/effect_objects.h: the hard-coded effects of the field: the per-kind
// rules that move and end the effect objects each logic tick, the weapon
// trail's spline, and clearing every effect pool when a scene or floor
// changes. Main thread only.
#pragma once
#include <cstdint>

#include "field/field_state.h"

// Every object free and the trail's histories empty.
void resetEffectObjects();

// Advances the trail objects (kind 148): the histories take the current
// edges of the first enemy's exported bones, and from a trail's third tick
// the trail strip follows their spline. The world effect pass runs it once
// after a tick.
void updateTrails();

// The natural cubic spline through count points at the parameters 0 ..
// count - 1: k gets a sixth of the second derivative at each point.
constexpr int32_t SPLINE_MAX_POINTS = TRAIL_HISTORY_POINTS;
void solveSpline(const float* points, int32_t count, float* k);
// The spline at t; beyond the last point the last segment's cubic goes on.
float evalSpline(float t, const float* points, int32_t count, const float* k);

// One row per effect-object kind: its step each tick, its drawing in each
// sprite group of the world effect pass, and its start. A kind's every rule
// is read here; the steps are in field/, the recipes in adventurers/.
enum EffectSpawnCount : int32_t {
    SPAWN_FIXED = 0,          // fixedCount objects per request
    SPAWN_COUNT = 1,          // the request's count of them (none below 1)
    SPAWN_AT_LEAST_ONE = 2,   // the count, but at least one
};
class GfxDevice;
using EffectObjectStep = bool (*)(EffectObject& o);   // true when it ends
using EffectObjectPicture = void (*)(GfxDevice* d, const EffectObject& o, int32_t slot);
using EffectObjectRecipe = void (*)(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
struct EffectObjectRow {
    EffectObjectStep step;             // null: the trail pass moves it
    EffectObjectPicture shotPicture;   // null: not drawn in that group
    EffectObjectPicture effectPicture;
    EffectObjectPicture smokePicture;
    EffectSpawnCount countRule;
    int32_t fixedCount;
    EffectObjectRecipe recipe;         // null: no request starts it
};
// The row of a kind; a kind without one (or outside the kinds) only counts
// its frames, is drawn by no sprite group and has no recipe.
const EffectObjectRow& effectObjectRow(int32_t kind);
