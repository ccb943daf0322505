/*
 * Drives the field camera each frame from the shared gFieldCamera state. updateFieldCamera picks
 * framing offsets from the camera mode and shop view, eases a ground height under the first party
 * position, and builds a wanted eye and look-at point behind that position along gCamera.yaw. It
 * then snaps or eases 20% toward them, adds shake and builds the view matrix. In scripted mode the
 * wanted pose is the current one, so eye and target stay where scriptCamera, placeCamera,
 * panCamera or the defeat orbit put them. The setters below change modes, holds and flags that the
 * next updateFieldCamera reads.
 */
#include "field/field_camera.h"
#include "engine/math.h"

#include <cmath>
#include <cstdio>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/debug_text.h"
#include "engine/device.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/screen_mapping.h"
#include "engine/sprites.h"
#include "engine/stage_index.h"
#include "field/world_renderer.h"

constexpr int32_t VIEW_SPIN_SAMPLES = 8;

// The framing the wider views aim for, as height, distance and elevation;
// the offsets are these less CAMERA_DEFAULTS.
constexpr CameraTuning SHOP_HIGH_VIEW_FRAMING = {-1.8f, 18.0f, 11.8f};   // mode 0, views 2 and 3
constexpr CameraTuning WIDE_FRAMING = {-1.8f, 19.0f, 25.8f};             // mode 2
constexpr CameraTuning WIDEST_FRAMING = {-1.8f, 29.0f, 33.0f};           // mode 3

// The box the look-at point keeps to on the shop stages "0-1" to "0-4", in
// views 0 and 2.
struct CameraClamp {
    // Indexed by stage code 0 to 3; x is always held to minX..maxX.
    float minX, maxX;
    // False leaves z with no lower bound; maxZ always applies.
    bool hasMinZ;
    float minZ, maxZ;
};
constexpr int32_t CAMERA_CLAMP_COUNT = 4;
constexpr CameraClamp CAMERA_CLAMPS[CAMERA_CLAMP_COUNT] = {
    {-5.0f, -1.0f, false, 0.0f, 1.0f},
    {-5.0f, 5.0f, true, -3.0f, 1.0f},
    {-5.0f, 15.0f, true, -3.0f, 1.0f},
    {-5.0f, 15.0f, true, -3.0f, 8.5f},
};

// The tuning at its defaults, everything else at zero: what a fresh process has.
static FieldCameraState freshFieldCamera() {
    // Value-initialised, so offsets, holds, flags, shake-free poses and viewSpin all start at
    // zero.
    FieldCameraState camera{};
    camera.cameraHeight = CAMERA_DEFAULTS.height;
    camera.cameraDistance = CAMERA_DEFAULTS.distance;
    camera.cameraElevation = CAMERA_DEFAULTS.elevation;
    return camera;
}

FieldCameraState gFieldCamera = freshFieldCamera();

void initCameraHeight() { gFieldCamera.cameraHeight = CAMERA_DEFAULTS.height; }
void initCameraDistance() { gFieldCamera.cameraDistance = CAMERA_DEFAULTS.distance; }
void initCameraElevation() { gFieldCamera.cameraElevation = CAMERA_DEFAULTS.elevation; }

// With no current stage this gives STAGE_CODE_UNKNOWN, which shopView and clampToShop test against
// their own ranges.
static int32_t currentStageCode() { return gCurrentStage ? gCurrentStage->stageCode : STAGE_CODE_UNKNOWN; }

// The shop's chosen view on the shop stages; 0 everywhere else.
static int32_t shopView() {
    int32_t code = currentStageCode();
    return code >= 0 && code <= SHOP_STAGE_LAST ? runningGameState().shopCameraView : 0;
}

static void setFramingOffsets(const CameraTuning& framing) {
    // Offsets are framing less defaults, so defaults plus offsets land exactly on the framing
    // while the tuning stays at defaults: the summed height becomes -1.8 whatever
    // CAMERA_DEFAULTS.height is.
    gFieldCamera.cameraOffsets.height = framing.height - CAMERA_DEFAULTS.height;
    gFieldCamera.cameraOffsets.distance = framing.distance - CAMERA_DEFAULTS.distance;
    gFieldCamera.cameraOffsets.elevation = framing.elevation - CAMERA_DEFAULTS.elevation;
}

// Runs at the start of every updateFieldCamera, so in follow, wide and widest modes it overwrites
// whatever setCameraOffsets stored; only other modes, such as scripted, keep offsets set from
// outside.
static void setModeOffsets(int32_t view) {
    if (gFieldCamera.cameraMode == CAMERA_FOLLOW) {
        if (view >= 2) setFramingOffsets(SHOP_HIGH_VIEW_FRAMING);
        else gFieldCamera.cameraOffsets = CameraOffsets{};
    } else if (gFieldCamera.cameraMode == CAMERA_WIDE) {
        setFramingOffsets(WIDE_FRAMING);
    } else if (gFieldCamera.cameraMode == CAMERA_WIDEST) {
        setFramingOffsets(WIDEST_FRAMING);
    }
}

// Eases toward three units above the character's feet, less four, never
// below 0 nor the stage's death height.
static void updateGround(float characterY) {
    float candidate = characterY - 4.0f;
    if (candidate < 0.0f) candidate = 0.0f;
    if (gCurrentStage && candidate < (float)gCurrentStage->deathheight) candidate = (float)gCurrentStage->deathheight;
    // updateGround runs before updateFieldCamera clears cameraReset, so a snap also jumps the
    // ground to its settled value. Otherwise each frame closes 10% of the gap plus 0.3, whose
    // fixed point is candidate + 3: character y 10 gives candidate 6, and ground 6 goes to 6.3 and
    // settles at 9.
    if (gFieldCamera.cameraReset) gFieldCamera.cameraGround = candidate + 3.0f;
    else gFieldCamera.cameraGround = gFieldCamera.cameraGround + (candidate - gFieldCamera.cameraGround) * 0.1f + 0.3f;
}

float runEndPullBack(int32_t runEndTimer) {
    if (runEndTimer <= 60) return 0.0f;
    if (runEndTimer >= 240) return 5.0f;
    // A quarter sine from 0 at timer 60 to 5 at timer 240, continuous at both ends: timer 150
    // gives 5·sin(π/4) ≈ 3.54.
    return 5.0f * std::sin((float)(runEndTimer - 60) * (PI / 2.0f) / 180.0f);
}

static void clampToShop(float& x, float& z) {
    int32_t code = currentStageCode();
    // Only stage codes 0 to 3 have a box; any other code leaves the point unclamped.
    if (code < 0 || code >= CAMERA_CLAMP_COUNT) return;
    const CameraClamp& c = CAMERA_CLAMPS[code];
    if (x < c.minX) x = c.minX;
    if (x > c.maxX) x = c.maxX;
    if (c.hasMinZ && z < c.minZ) z = c.minZ;
    if (z > c.maxZ) z = c.maxZ;
}

// Closes 20% of the gap per call: 0 toward 10 gives 2, then 3.6, then 4.88.
static float ease(float from, float to) { return from + (to - from) * 0.2f; }

static void printCameraLines() {
    char line[64];
    // Each line shows the effective value, offset plus tuning, at column 30 of rows 0 to 3;
    // snprintf truncates anything past 63 characters.
    std::snprintf(line, sizeof line, "HEIT:%f", gFieldCamera.cameraOffsets.height + gFieldCamera.cameraHeight);
    printDebugText(30, 0, line);
    std::snprintf(line, sizeof line, "DIST:%f", gFieldCamera.cameraOffsets.distance + gFieldCamera.cameraDistance);
    printDebugText(30, 1, line);
    std::snprintf(line, sizeof line, "CANG:%f", gFieldCamera.cameraOffsets.elevation + gFieldCamera.cameraElevation);
    printDebugText(30, 2, line);
    std::snprintf(line, sizeof line, "MIPMAP:%f", MIPMAP_LOD_BIAS);
    printDebugText(30, 3, line);
}

// A fresh roll each frame while the shake lasts; its last frame zeroes it.
static void stepShake() {
    CameraShake& s = gCameraShake;
    if (s.framesLeft > 0) --s.framesLeft;
    // startCameraShake(3, …) gives two rolled frames (3→2, 2→1) and zeroes on the third; a shake
    // already at zero stays zeroed.
    if (s.framesLeft == 0) {
        s.spriteX = 0;
        s.spriteY = 0;
        s.cameraY = 0.0f;
        return;
    }
    // With a non-negative roll, amplitude 10 gives -5 to 4; zero or negative amplitudes keep the
    // previous value.
    if (s.amplitudeX > 0) s.spriteX = randomInt() % s.amplitudeX - s.amplitudeX / 2;
    if (s.amplitudeY > 0) s.spriteY = randomInt() % s.amplitudeY - s.amplitudeY / 2;
    // With randomUnit in 0..1 the roll stays within a quarter of cameraAmplitude either side.
    if (s.cameraAmplitude > 0.0f) s.cameraY = (randomUnit() - 0.5f) * s.cameraAmplitude / 2.0f;
}

void updateFieldCamera() {
    int32_t view = shopView();
    setModeOffsets(view);
    const Vector3& character = gParty.positions[0];
    updateGround(character.y);

    Vector3 wantedEye = gFieldCamera.cameraEye;
    Vector3 wantedTarget = gFieldCamera.cameraTarget;
    if (gFieldCamera.cameraMode == CAMERA_SCRIPTED) {
        // The wanted pose stays the current one, so the easing below leaves a scripted eye and
        // target where they were set; the ground is forced to 3, overriding updateGround.
        gFieldCamera.cameraGround = 3.0f;
    } else {
        float x = character.x;
        float z = character.z;
        if (view >= 2) z -= 5.0f;
        if (gFieldCamera.cameraFixedOn) {
            // The look-at point is the midpoint of the fixed point and the character: fixed x 0
            // and character x 10 give 5. This replaces z, including the view-2 shift above.
            x = gFieldCamera.cameraFixedPoint.x + (character.x - gFieldCamera.cameraFixedPoint.x) * 0.5f;
            z = gFieldCamera.cameraFixedPoint.z + (character.z - gFieldCamera.cameraFixedPoint.z) * 0.5f;
        }
        // Only views 0 and 2 are boxed; views 1 and 3 roam freely.
        if (view == 0 || view == 2) clampToShop(x, z);
        float p = runEndPullBack(gRun.runEndTimer);
        float d = gFieldCamera.cameraOffsets.distance + gFieldCamera.cameraDistance + p;
        wantedTarget = Vector3{x, gFieldCamera.cameraOffsets.height + gFieldCamera.cameraHeight + gFieldCamera.cameraGround, z};
        // At yaw 0 the eye sits d behind on z and d along x at yaw π/2; the run-end pull-back adds
        // to both the distance and the height.
        wantedEye = Vector3{x + d * std::sin(gCamera.yaw), gFieldCamera.cameraOffsets.elevation + gFieldCamera.cameraElevation + p + wantedTarget.y,
                            z - d * std::cos(gCamera.yaw)};
    }

    // A snap jumps both poses once and clears itself, so following frames ease again.
    if (gFieldCamera.cameraReset) {
        gFieldCamera.cameraReset = 0;
        gFieldCamera.cameraEye = wantedEye;
        gFieldCamera.cameraTarget = wantedTarget;
    } else {
        gFieldCamera.cameraEye = Vector3{ease(gFieldCamera.cameraEye.x, wantedEye.x), ease(gFieldCamera.cameraEye.y, wantedEye.y), ease(gFieldCamera.cameraEye.z, wantedEye.z)};
        gFieldCamera.cameraTarget = Vector3{ease(gFieldCamera.cameraTarget.x, wantedTarget.x), ease(gFieldCamera.cameraTarget.y, wantedTarget.y),
                                ease(gFieldCamera.cameraTarget.z, wantedTarget.z)};
    }

    // Kept: the heights carry the last frame's roll and this frame's, so a
    // shake moves the view by two rolls at once.
    gCamera.eye = gFieldCamera.cameraEye;
    gCamera.target = gFieldCamera.cameraTarget;
    gCamera.eye.y += gCameraShake.cameraY;
    gCamera.target.y += gCameraShake.cameraY;
    printCameraLines();
    stepShake();
    gCamera.eye.y += gCameraShake.cameraY;
    gCamera.target.y += gCameraShake.cameraY;
    buildRolledViewMatrix();
}

void updateViewOrientation() {
    float dx = gCamera.eye.x - gCamera.target.x;
    float dz = gCamera.eye.z - gCamera.target.z;
    // An eye straight above the target gets a tiny z offset, giving yaw π and a horizontal
    // distance that is not zero.
    if (dx == 0.0f && dz == 0.0f) dz = 0.01f;
    float yaw = std::atan2(dx, dz) + PI;
    float h = std::sqrt(dx * dx + dz * dz);
    // Eye level with the target gives pitch 0; an eye almost straight above gives nearly π/2.
    float pitch = PI / 2.0f - std::atan2(h, gCamera.eye.y - gCamera.target.y);
    gBillboardMatrix = matrixMultiply(matrixRotationX(pitch), matrixRotationY(yaw));

    // One count for each of the flare's eight sample directions, every one
    // of which counts.
    gFieldCamera.viewSpin.count = VIEW_SPIN_SAMPLES;
    // Count is always 8 here, so visibility climbs 10% of the gap per call toward 8: from 0 it
    // goes 0.8, 1.52, 2.17.
    gFieldCamera.viewSpin.visibility = gFieldCamera.viewSpin.visibility + ((float)gFieldCamera.viewSpin.count - gFieldCamera.viewSpin.visibility) * 0.1f;
}

void startCameraShake(int32_t frames, int32_t amplitudeX, int32_t amplitudeY, float cameraAmplitude) {
    CameraShake& s = gCameraShake;
    // Displacements are zeroed so no roll from an earlier shake shows before the first stepShake.
    s.framesLeft = frames;
    s.amplitudeX = amplitudeX;
    s.amplitudeY = amplitudeY;
    s.cameraAmplitude = cameraAmplitude;
    s.spriteX = 0;
    s.spriteY = 0;
    s.cameraY = 0.0f;
}

void startDefeatOrbit() { gFieldCamera.defeatOrbitFrame = 1; }
// Clears only the frame, leaving the mode scripted until something such as cameraFollowPlayer
// changes it.
void stopDefeatOrbit() { gFieldCamera.defeatOrbitFrame = 0; }
void resetViewSpin() { gFieldCamera.viewSpin = ViewSpin{}; }

// The camera circles the fallen boss's spot, sinking and closing in on z.
void updateDefeatOrbit() {
    if (gFieldCamera.defeatOrbitFrame == 0) return;
    ++gFieldCamera.defeatOrbitFrame;
    gFieldCamera.cameraMode = CAMERA_SCRIPTED;
    gFieldCamera.cameraTarget = Vector3{-40.0f, 6.0f, -40.0f};
    // On the last frame the target is set but the eye is not, and follow mode takes over from that
    // pose.
    if (gFieldCamera.defeatOrbitFrame > DEFEAT_ORBIT_FRAMES) {
        gFieldCamera.defeatOrbitFrame = 0;
        gFieldCamera.cameraMode = CAMERA_FOLLOW;
        return;
    }
    // Frame 2 gives t = 62: angle π + 0.124, eye height 11.38, x radius 16 and z radius 15.38.
    float t = (float)(gFieldCamera.defeatOrbitFrame + 60);
    float a = t * 0.002f + PI;
    float s = t * 0.01f;
    gFieldCamera.cameraEye = Vector3{-40.0f + 16.0f * std::sin(a), 12.0f - s, -40.0f + (16.0f - s) * std::cos(a)};
}

// Unlike resetCameraView, this also restores the tuning defaults and clears reset, freeze, hold
// point and view spin.
void resetFieldCamera() { gFieldCamera = freshFieldCamera(); }

// The services other folders change the camera through; each is the lines
// its callers held, in their order.

void cameraFollowPlayer() { gFieldCamera.cameraMode = CAMERA_FOLLOW; }

void widenCamera(CameraMode mode) { gFieldCamera.cameraMode = mode; }

// Any nonzero hold turns the midpoint blend on; zero turns it off but still stores the point.
void holdCameraOn(const Vector3& point, int32_t hold) {
    gFieldCamera.cameraFixedOn = hold;
    gFieldCamera.cameraFixedPoint = point;
}

void wideCameraOn(const Vector3& point) {
    gFieldCamera.cameraFixedOn = 1;
    gFieldCamera.cameraMode = CAMERA_WIDE;
    gFieldCamera.cameraFixedPoint = point;
}

void releaseCameraHold() { gFieldCamera.cameraFixedOn = 0; }

// In scripted mode the wanted pose is the current one, so the camera stays exactly where it is.
void holdScriptedCamera() { gFieldCamera.cameraMode = CAMERA_SCRIPTED; }

void scriptCamera(const Vector3& eye, const Vector3& target) {
    gFieldCamera.cameraMode = CAMERA_SCRIPTED;
    gFieldCamera.cameraTarget = target;
    gFieldCamera.cameraEye = eye;
}

// The mode stays as it is; in follow modes the next update eases from here toward the follow pose
// unless snapCamera was called.
void placeCamera(const Vector3& eye, const Vector3& target) {
    gFieldCamera.cameraTarget = target;
    gFieldCamera.cameraEye = eye;
}

// The moved pose persists only in scripted mode; follow modes ease away from it next update.
void panCamera(const Vector3& eyeStep, const Vector3& targetStep) {
    gFieldCamera.cameraTarget.x += targetStep.x;
    gFieldCamera.cameraTarget.y += targetStep.y;
    gFieldCamera.cameraTarget.z += targetStep.z;
    gFieldCamera.cameraEye.x += eyeStep.x;
    gFieldCamera.cameraEye.y += eyeStep.y;
    gFieldCamera.cameraEye.z += eyeStep.z;
}

void aimCameraAt(float x, float z) {
    gFieldCamera.cameraTarget.x = x;
    gFieldCamera.cameraTarget.z = z;
}

// Target y is kept; the eye uses the effective distance without the run-end pull-back. At yaw 0 it
// sits at target z less the distance, raised by the scaled elevation.
void easeCameraOver(float x, float z, float ease, float elevationScale) {
    gFieldCamera.cameraTarget.x += (x - gFieldCamera.cameraTarget.x) * ease;
    gFieldCamera.cameraTarget.z += (z - gFieldCamera.cameraTarget.z) * ease;
    float distance = gFieldCamera.cameraDistance + gFieldCamera.cameraOffsets.distance;
    float elevation = (gFieldCamera.cameraElevation + gFieldCamera.cameraOffsets.elevation) * elevationScale;
    gFieldCamera.cameraEye.x = gFieldCamera.cameraTarget.x + std::sin(gCamera.yaw) * distance;
    gFieldCamera.cameraEye.y = gFieldCamera.cameraTarget.y + elevation;
    gFieldCamera.cameraEye.z = gFieldCamera.cameraTarget.z - std::cos(gCamera.yaw) * distance;
}

void setCameraOffsets(const CameraOffsets& offsets) { gFieldCamera.cameraOffsets = offsets; }

// Tuning, snap and freeze flags are kept; in follow mode the next setModeOffsets may restore
// shop-view offsets.
void resetCameraView() {
    gFieldCamera.cameraOffsets = CameraOffsets{};
    gFieldCamera.cameraFixedOn = 0;
    gFieldCamera.cameraMode = CAMERA_FOLLOW;
}

// Read by the next updateGround and updateFieldCamera, which jump the ground, eye and target.
void snapCamera() { gFieldCamera.cameraReset = 1; }

void freezeCamera() { gFieldCamera.cameraFrozen = 1; }

void unfreezeCamera() { gFieldCamera.cameraFrozen = 0; }
