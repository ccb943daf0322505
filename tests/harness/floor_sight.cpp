/*
 * Decides whether a floor point would be seen: it must project onto the 640 x 480 screen in front
 * of the camera, and the floor's map must leave the ground line from the heroine's spot to it
 * open. inSightFrom builds the follow camera over another spot from the current yaw and framing.
 */
#include "tests/harness/floor_sight.h"

#include <cmath>

#include "adventurers/adventurers_state.h"
#include "engine/device.h"
#include "engine/screen_mapping.h"
#include "field/field.h"
#include "field/field_state.h"
#include "tests/harness/fight_driver.h"

namespace {

constexpr float SCREEN_WIDTH = 640.0f;
constexpr float SCREEN_HEIGHT = 480.0f;

// A negative depth counts as in front of the camera; the right and bottom edges count as off the
// screen.
bool onScreen(const Vector3& point, const Matrix4& view) {
    ProjectedPoint p;
    projectToScreen(&p, point, view);
    return p.depth < 0.0f && p.x >= 0.0f && p.x < SCREEN_WIDTH && p.y >= 0.0f && p.y < SCREEN_HEIGHT;
}

bool nothingBetween(const Vector3& from, const Vector3& point) {
    return segmentOpen(from.x, from.z, point.x - from.x, point.z - from.z);
}

}  // namespace

bool inPlayersSight(const Vector3& point) {
    const Vector3& at = gParty.positions[0];
    return onScreen(point, gCamera.view) && nothingBetween(at, point);
}

bool inSightFrom(const Vector3& spot, const Vector3& point) {
    const FieldCameraState& c = gFieldCamera;
    const float d = c.cameraOffsets.distance + c.cameraDistance;
    const Vector3 target{spot.x, c.cameraOffsets.height + c.cameraHeight + c.cameraGround, spot.z};
    // The eye sits d from the spot along the current yaw, raised by the elevation above the
    // target's height.
    const Vector3 eye{spot.x + d * std::sin(gCamera.yaw), c.cameraOffsets.elevation + c.cameraElevation + target.y,
                      spot.z - d * std::cos(gCamera.yaw)};
    const Matrix4 view = matrixLookAtRH(eye, target, Vector3{0.0f, 1.0f, 0.0f});
    return onScreen(point, view) && nothingBetween(spot, point);
}
