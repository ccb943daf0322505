/*
 * Keeps a fixed pool of placed floor objects (trees, grass, chests, return gates, magic circles)
 * and animates them each frame. placeFloorObject takes the first free slot, drops the object onto
 * the ground found under its position and raises gFloorObjectsEnd past the highest slot it has
 * filled. placeSwitchObject records a slot in a row of gSwitchRegistry and hides it;
 * triggerSwitchCut later shows one row and starts a cut-scene that updateSwitchCut plays frame by
 * frame, raising the switches and circling the camera over them. animateFloorObjects skips free
 * and hidden slots, fades opened chests and circles until their slot is freed, and raises the fade
 * levels of active return gates.
 */
#include "dungeon/floor_objects.h"
#include "engine/math.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "dungeon/field_frame.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/skin_models.h"
#include "engine/sound.h"
#include "field/field_state.h"
#include "platform/log.h"


// A slot whose kind is FLOOR_OBJECT_FREE is unused; because placeFloorObject scans from slot 0,
// freed low slots are reused before any higher one.
FloorObject gFloorObjects[FLOOR_OBJECT_MAX];
// Only grows while objects are placed; freeing a slot never lowers it, and only clearFloorObjects
// sets it back to 0.
int32_t gFloorObjectsEnd;
// Every switch row starts as -1, no object; resetFloorObjects restores this same value.
SwitchRegistry gSwitchRegistry = {{-1, -1}, 0, {}, 0};

// Rows 7 and 9 to 22 belong to kinds nothing places; they stay empty and
// indestructible.
const FloorObjectKindRow FLOOR_OBJECT_KINDS[FLOOR_OBJECT_KIND_COUNT] = {
    {0, FIELD_MESH_TREE_A, -1, {3.0f, 10.0f, 1.0f}, {1, 1, 1}},    // 0 tree
    {0, FIELD_MESH_TREE_B, -1, {2.0f, 2.0f, 0.5f}, {0, 1, 1}},     // 1 tree
    {0, FIELD_MESH_GRASS_A, -1, {1.0f, 10.0f, 0.0f}, {1, 1, 1}},   // 2 grass
    {0, FIELD_MESH_GRASS_B, -1, {1.0f, 10.0f, 0.0f}, {1, 1, 1}},   // 3 grass
    {1, FIELD_MODEL_CHEST, 1, {5.0f, 6.0f, 0.0f}, {1, 1, 1}},      // 4 treasure chest
    {1, FIELD_MODEL_CHEST, 1, {5.0f, 6.0f, 0.0f}, {1, 1, 1}},      // 5 trap chest, the same look
    {1, FIELD_MODEL_DOOR, 1, {4.0f, 6.0f, 0.0f}, {1, 1, 1}},       // 6 return gate
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},     // 7
    {-1, 0, 5, {0.3f, 2.0f, 0.0f}, {1, 1, 1}},     // 8 magic circle: a turning disc
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},     // 9..22
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
    {0, 0, -1, {0.0f, 0.0f, 0.0f}, {0, 0, 0}},
};

// "木の配置数オーバー": the pool is full.
static const char POOL_FULL_TEXT[] = "\x96\xD8\x82\xCC\x94\x7A\x92\x75\x90\x94\x83\x49\x81\x5B\x83\x6F\x81\x5B";

// Sets every fade level to one value: 0 for a new object, the growing glow for opened or activated
// ones.
static void setFadeLevels(FloorObject& object, int32_t level) {
    for (int32_t& fade : object.fadeLevels) fade = level;
}

// Returns the slot index, or -1 when the kind is out of range or the pool is full. The object's
// height becomes the floor found under the given point, or 0 on a miss, and that settled point is
// kept as its home.
int32_t placeFloorObject(const Vector3& position, const Vector3& size, float angle, int32_t kind) {
    if (kind < 0 || kind >= FLOOR_OBJECT_KIND_COUNT) {
        logLine("floor object of unknown kind %d not placed", kind);
        return -1;
    }
    int32_t index = 0;
    while (index < FLOOR_OBJECT_MAX && gFloorObjects[index].kind != FLOOR_OBJECT_FREE) ++index;
    // Mended: a full pool handed back slot 0, a live object the caller then
    // changed; now nothing is placed and the caller skips it. The report is
    // logged, since placing runs on the loader thread, where no box may open.
    if (index == FLOOR_OBJECT_MAX) {
        logSjis("error", POOL_FULL_TEXT);
        return -1;
    }
    FloorObject& object = gFloorObjects[index];
    // Keeps the end one past the new slot: filling slot 5 while the end is 3 makes it 6; filling
    // slot 1 leaves it at 3.
    if (index >= gFloorObjectsEnd) gFloorObjectsEnd = index + 1;
    object.kind = kind;
    // Each placement starts with its kind's hit points from FLOOR_OBJECT_KINDS.
    object.hitPoints = FLOOR_OBJECT_KINDS[kind].hitPoints;
    object.position = position;
    object.ground = CollisionHit{};
    // On a miss the empty CollisionHit stays in ground and the object rests at height 0.
    object.position.y = findGroundUnder(position.x, position.y, position.z, &object.ground)
                            ? object.ground.floorHeight
                            : 0.0f;
    object.home = object.position;
    object.size = size;
    object.yaw = angle;
    object.tilt = 0.0f;
    object.spin = 0.0f;
    object.state = FLOOR_OBJECT_IDLE;
    object.counter = 0;
    setFadeLevels(object, 0);
    object.spinSpeed = 0.0f;
    object.wasHit = 0;
    // -1 is the empty mark in every recent-attack slot.
    for (int32_t& serial : object.recentAttacks) serial = -1;
    return index;
}

// An out-of-range row places an ordinary visible object. For a valid row the slot, or -1 when
// placing failed, is written into the row, and a placed object is hidden until triggerSwitchCut
// shows it.
int32_t placeSwitchObject(int32_t row, int32_t kind, const Vector3& position, const Vector3& size, float angle) {
    int32_t index = placeFloorObject(position, size, angle, kind);
    if (row < 0 || row >= SWITCH_ROW_COUNT) return index;
    gSwitchRegistry.objects[row] = index;
    if (index >= 0) gFloorObjects[index].state = FLOOR_OBJECT_HIDDEN;
    return index;
}

// Null for a row out of range or a row holding -1.
static FloorObject* switchObject(int32_t row) {
    if (row < 0 || row >= SWITCH_ROW_COUNT) return nullptr;
    int32_t index = gSwitchRegistry.objects[row];
    return index >= 0 && index < FLOOR_OBJECT_MAX ? &gFloorObjects[index] : nullptr;
}

// Does nothing for an empty row or a switch already shown. Otherwise it sets the run's cut timer,
// restarts the cut-scene frame, shows the object and sinks it 5 below home, where raiseSwitch
// lifts it from.
void triggerSwitchCut(int32_t row) {
    FloorObject* object = switchObject(row);
    if (!object || object->state != FLOOR_OBJECT_HIDDEN) return;
    gRun.switchCutTimer = SWITCH_CUT_FRAMES;
    gSwitchRegistry.switchCutFrame = 0;
    object->state = FLOOR_OBJECT_IDLE;
    // Any row but 0 sets 1, so updateSwitchCut then raises rows 0 and 1 together; row 0 alone
    // raises only itself.
    gSwitchRegistry.lastRowShown = row != 0 ? 1 : 0;
    object->position.y = object->home.y - 5.0f;
}

// A shake offset in [-0.25, 0.25).
static float shakeDraw() { return (randomUnit() - 0.5f) * 0.5f; }

// One switch rising out of the ground at frame f of the cut-scene.
static void raiseSwitch(FloorObject& object, int32_t f) {
    // The rise begins at frame 30; the sound and fence effect start at the object's sunken
    // position.
    if (f == 30) {
        playSoundEffect(SOUND_SWITCH);
        spawnEffectObject(nullptr, object.position.x, object.position.y, object.position.z, EFFECT_RISING_FENCE, 0.11f, 1);
    }
    if (object.kind == FLOOR_OBJECT_MAGIC_CIRCLE) {
        // The circle never sinks or shakes: it opens out instead.
        object.position = object.home;
        // The width opens from 0 to size.y over frames 30 to 50: at frame 40 it is half of size.y.
        if (f < 30) object.size.x = 0.0f;
        else if (f < 50) object.size.x = (float)(f - 30) * object.size.y / 20.0f;
        else object.size.x = object.size.y;
        return;
    }
    if (f == 0) object.position.y = object.home.y - 5.0f;
    if (f >= 30 && f < 50) {
        // From 5 below home at frame 30 it climbs 0.25 a frame while shaking on x and z: at frame
        // 40 it is 2.5 below, and at frame 50 it snaps to home with no shake.
        object.position.y = object.home.y - (2.0f - 0.1f * (float)(f - 30)) * 2.5f;
        object.position.x = object.home.x + shakeDraw();
        object.position.z = object.home.z + shakeDraw();
    } else if (f == 50) {
        object.position = object.home;
    }
}

// Call once per frame while the cut-scene plays. This function never counts gRun.switchCutTimer
// down; whenever that timer is 0 or below, the camera is handed back to the player.
void updateSwitchCut() {
    int32_t f = gSwitchRegistry.switchCutFrame;
    if (f == 0) startFrozenFrameFade();
    Vector3 focus = {};
    int32_t rows = 0;
    for (int32_t row = 0; row <= gSwitchRegistry.lastRowShown && row < SWITCH_ROW_COUNT; ++row) {
        FloorObject* object = switchObject(row);
        if (!object) continue;
        raiseSwitch(*object, f);
        // The first shown row's home is the focus; a second row is averaged in, so two switches
        // are watched from their midpoint.
        focus = rows == 0 ? object->home
                          : Vector3{(focus.x + object->home.x) * 0.5f, (focus.y + object->home.y) * 0.5f,
                                    (focus.z + object->home.z) * 0.5f};
        ++rows;
    }
    if (f >= 1) {
        // The camera starts 20 out from the focus at angle PI and 10 above it, turns 0.002 a
        // frame, sinks 0.01 a frame and shortens its z reach 0.01 a frame: at frame 100 it is 9
        // above and 19 out along z.
        float a = PI + 0.002f * (float)f;
        scriptCamera(Vector3{focus.x + 20.0f * sinf(a), focus.y + 10.0f - 0.01f * (float)f,
                             focus.z + (20.0f - 0.01f * (float)f) * cosf(a)},
                     Vector3{focus.x, focus.y + 3.0f, focus.z});
    }
    ++gSwitchRegistry.switchCutFrame;
    if (gRun.switchCutTimer <= 0) {
        cameraFollowPlayer();
        snapCamera();
    }
}

// An opened chest or circle: the glow rises, sparkles rise over the last
// frames, and at 120 the slot is free. Returns false once freed.
static bool fadeOpenedObject(FloorObject& object) {
    ++object.counter;
    // The level climbs 17 a frame and holds from frame 88, at 1496.
    setFadeLevels(object, 17 * (object.counter < 88 ? object.counter : 88));
    // Returning false makes animateFloorObjects skip this slot's shake and frame count.
    if (object.counter >= CHEST_FADE_FRAMES) {
        object.kind = FLOOR_OBJECT_FREE;
        return false;
    }
    // Dust rises on each frame past 110 until the slot is freed.
    if (object.counter > 110) {
        float dz = shakeDraw();
        float dx = shakeDraw();
        spawnEffectObject(nullptr, object.position.x + dx, object.position.y + 0.5f, object.position.z + dz, EFFECT_DUST_PUFF,
                          0.325f, 1);
    }
    return true;
}

// Walks the whole pool each frame, not just up to gFloorObjectsEnd. An active return gate gains 17
// a frame up to RETURN_GATE_GLOW_MAX; trees, grass and other kinds stay active for one frame only
// before falling back to idle.
void animateFloorObjects() {
    for (FloorObject& object : gFloorObjects) {
        if (object.kind == FLOOR_OBJECT_FREE || object.state == FLOOR_OBJECT_HIDDEN) continue;
        switch (object.kind) {
        case FLOOR_OBJECT_CHEST:
        case FLOOR_OBJECT_TRAP_CHEST:
        case FLOOR_OBJECT_MAGIC_CIRCLE:
            if (object.state == FLOOR_OBJECT_OPENED && !fadeOpenedObject(object)) continue;
            break;
        case FLOOR_OBJECT_RETURN_GATE:
            if (object.state == FLOOR_OBJECT_ACTIVE) {
                object.counter += 17;
                if (object.counter > RETURN_GATE_GLOW_MAX) object.counter = RETURN_GATE_GLOW_MAX;
                setFadeLevels(object, object.counter);
            }
            break;
        default:
            if (object.state == FLOOR_OBJECT_ACTIVE) object.state = FLOOR_OBJECT_IDLE;
            break;
        }
        // While shakeFrames counts down, each frame draws a new x and z offset in [-0.25, 0.25);
        // once it is spent the offset returns to 0.
        if (object.shakeFrames > 0) {
            --object.shakeFrames;
            object.shakeOffset.x = shakeDraw();
            object.shakeOffset.z = shakeDraw();
        } else {
            object.shakeOffset.x = 0.0f;
            object.shakeOffset.z = 0.0f;
        }
        ++object.frameCount;
    }
}

// Frees every slot and clears its counters only; position, fade levels and other fields are left
// for placeFloorObject to set on reuse. The switch registry is not touched.
void clearFloorObjects() {
    for (FloorObject& object : gFloorObjects) {
        object.kind = FLOOR_OBJECT_FREE;
        object.state = FLOOR_OBJECT_IDLE;
        object.counter = 0;
        object.frameCount = 0;
        object.shakeFrames = 0;
    }
    gFloorObjectsEnd = 0;
}

// Empties the switch rows and the cut-scene frame but leaves the pool as it is.
void resetSwitchState() {
    for (int32_t& object : gSwitchRegistry.objects) object = -1;
    gSwitchRegistry.lastRowShown = 0;
    gSwitchRegistry.switchCutFrame = 0;
}

// Zeroes every object, then frees all slots and restores the registry's starting value.
void resetFloorObjects() {
    for (FloorObject& object : gFloorObjects) object = FloorObject{};
    clearFloorObjects();
    gSwitchRegistry = SwitchRegistry{{-1, -1}, 0, {}, 0};
}
