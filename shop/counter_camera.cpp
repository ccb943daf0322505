// The counter's camera while the shop is open: a scripted shot that eases
// toward the counter of each shop size and, in the two larger shops, rises
// to take in more of the floor. Main thread, once per counter tick.

#include "engine/save_file.h"
#include "field/field.h"
#include "field/field_state.h"
#include "shop/counter.h"

// The look-at point's x and z per shop size, and the elevation the larger
// shops rise to (0: the base elevation is kept).
struct CounterShot {
    float x, z;
    float elevation;
};
const CounterShot COUNTER_SHOTS[SHOP_SIZE_COUNT] = {
    {-3.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f},
    {5.5f, -1.0f, 25.0f},
    {5.5f, 5.5f, 29.0f},
};
constexpr float COUNTER_CAMERA_EASE = 0.1f;
constexpr float COUNTER_ELEVATION_STEP = 1.5f;

float stepTowardExactly(float value, float goal, float step) {
    if (value < goal) return value + step < goal ? value + step : goal;
    if (value > goal) return value - step > goal ? value - step : goal;
    return value;
}

void stepCounterCamera() {
    int32_t size = runningGameState().shopSize;
    if (size < 0 || size >= SHOP_SIZE_COUNT) size = 0;
    const CounterShot& shot = COUNTER_SHOTS[size];
    const FieldCameraState& cam = gFieldCamera;
    holdScriptedCamera();
    // Raised before the easing: neither reads what the other writes.
    if (shot.elevation > 0.0f) {
        float goal = shot.elevation - cam.cameraElevation;
        float elevation = stepTowardExactly(cam.cameraOffsets.elevation, goal, COUNTER_ELEVATION_STEP);
        setCameraOffsets(CameraOffsets{cam.cameraOffsets.distance, elevation, cam.cameraOffsets.height});
    }
    easeCameraOver(shot.x, shot.z, COUNTER_CAMERA_EASE, 1.0f);
}
