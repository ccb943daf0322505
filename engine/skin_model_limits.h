// engine/skin_model_limits.h: the skinned models' two sizes that the records
// drawn with them hold arrays of (an enemy's part times and attach points),
// apart from the models themselves so those records need not see the device.
#pragma once
#include <cstdint>

constexpr int32_t MODEL_EXPORT_BONES = 10;
constexpr int32_t MODEL_ANIMATION_TIMES = 100;
