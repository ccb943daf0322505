// The floor objects: a full pool, the fades of an opened chest and an open
// return gate with the random draws they make, a hit decoration settling
// back, and the door cut-scene that raises a switch out of the ground.
#include "dungeon/floor_objects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dungeon/field_frame.h"
#include "engine/random.h"
#include "field/field.h"
#include "field/field_state.h"

namespace {

// Each test starts from an empty object pool, a reset camera, free effect records and no door
// cut-scene running. The generator is seeded with 42, so the random draws that drawsDuring counts
// are the same on every run.
class FloorObjects : public ::testing::Test {
protected:
    void SetUp() override {
        resetFloorObjects();
        resetFieldCamera();
        resetEffects(0);   // the chests' sparkles find free effect records
        gRun.switchCutTimer = 0;
        seedRandom(42);
    }
    void TearDown() override {
        resetFloorObjects();
        resetFieldCamera();
        gRun.switchCutTimer = 0;
    }
    // Places an object at height 3.0 with size 0.5 and yaw 0.25. The first test shows the height
    // drops to 0 when there is no ground under the object, while home keeps the given x.
    static int32_t place(int32_t kind, float x = -40.0f, float z = -40.0f) {
        return placeFloorObject(Vector3{x, 3.0f, z}, Vector3{0.5f, 0.5f, 0.5f}, 0.25f, kind);
    }
    // Draws the generator made during f (each draw is one step of the state).
    template <typename F>
    static int32_t drawsDuring(F f) {
        uint32_t before = gRandomState;
        f();
        int32_t draws = 0;
        // Steps a copy of the old state through the generator's linear step until it matches the
        // new state. For example, one draw makes the copy match after one step, so the count is 1.
        // An unchanged state gives 0, and a state this loop never reaches stops at 100.
        for (uint32_t s = before; s != gRandomState && draws < 100; ++draws) s = s * 214013u + 2531011u;
        return draws;
    }
    // One frame of the field frame while the door cut-scene runs.
    static void cutFrame() {
        // The timer is decremented before the update, so the first call runs with the timer at
        // SWITCH_CUT_FRAMES - 1.
        --gRun.switchCutTimer;
        updateSwitchCut();
    }
};

}  // namespace

TEST_F(FloorObjects, PlacingFillsTheFirstFreeSlotFromTheKindTable) {
    int32_t first = place(FLOOR_OBJECT_CHEST);
    int32_t second = place(FLOOR_OBJECT_MAGIC_CIRCLE);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 1);
    const FloorObject& chest = gFloorObjects[0];
    EXPECT_EQ(chest.kind, FLOOR_OBJECT_CHEST);
    EXPECT_EQ(chest.hitPoints, 1);
    EXPECT_EQ(gFloorObjects[1].hitPoints, 5);
    EXPECT_FLOAT_EQ(chest.position.y, 0.0f);   // no ground under it: 0
    EXPECT_FLOAT_EQ(chest.home.x, -40.0f);
    EXPECT_FLOAT_EQ(chest.yaw, 0.25f);
    EXPECT_EQ(chest.state, FLOOR_OBJECT_IDLE);
    for (int32_t serial : chest.recentAttacks) EXPECT_EQ(serial, -1);
    // Setting the kind to FREE is all it takes to free a slot, so the next placement takes slot 0
    // again.
    gFloorObjects[0].kind = FLOOR_OBJECT_FREE;
    EXPECT_EQ(place(FLOOR_OBJECT_TREE_A), 0);
    // Kinds 23 and -1 are both rejected with -1.
    EXPECT_EQ(placeFloorObject(Vector3{}, Vector3{}, 0.0f, 23), -1);
    EXPECT_EQ(placeFloorObject(Vector3{}, Vector3{}, 0.0f, -1), -1);
}

TEST_F(FloorObjects, AFullPoolPlacesNothingAndLeavesSlotZeroAlone) {
    // Each grass object gets x = -i, so slot 0 sits at x 0. That value tells whether a stray
    // placement overwrote it.
    for (int32_t i = 0; i < FLOOR_OBJECT_MAX; ++i) ASSERT_EQ(place(FLOOR_OBJECT_GRASS_A, -1.0f * (float)i), i);
    // The state and counter are set to values no placement would give, so any reset of slot 0
    // would show.
    gFloorObjects[0].state = FLOOR_OBJECT_OPENED;
    gFloorObjects[0].counter = 33;
    EXPECT_EQ(place(FLOOR_OBJECT_CHEST, -99.0f), -1);
    EXPECT_EQ(placeSwitchObject(1, FLOOR_OBJECT_RETURN_GATE, Vector3{}, Vector3{}, 0.0f), -1);
    const FloorObject& zero = gFloorObjects[0];
    EXPECT_EQ(zero.kind, FLOOR_OBJECT_GRASS_A);
    EXPECT_EQ(zero.state, FLOOR_OBJECT_OPENED);
    EXPECT_EQ(zero.counter, 33);
    EXPECT_FLOAT_EQ(zero.position.x, 0.0f);
    EXPECT_EQ(gSwitchRegistry.objects[1], -1);
    // The row that found no object reveals nothing.
    triggerSwitchCut(1);
    // The failed switch placement left row 1 at -1, so triggering row 1 never starts the timer.
    EXPECT_EQ(gRun.switchCutTimer, 0);
}

// A smoke sparkle (effect kind 14) draws its speed, direction, rise and turn.
constexpr int32_t SPARKLE_START_DRAWS = 4;

TEST_F(FloorObjects, AnOpenedChestGlowsSparklesOverItsLastNineFramesAndGoesAt120) {
    for (int32_t kind : {FLOOR_OBJECT_CHEST, FLOOR_OBJECT_TRAP_CHEST, FLOOR_OBJECT_MAGIC_CIRCLE}) {
        SCOPED_TRACE(kind);
        resetFloorObjects();
        int32_t index = place(kind);
        gFloorObjects[index].state = FLOOR_OBJECT_OPENED;
        int32_t sparkleFrames = 0;
        for (int32_t frame = 1; frame <= CHEST_FADE_FRAMES; ++frame) {
            int32_t draws = drawsDuring(animateFloorObjects);
            const FloorObject& chest = gFloorObjects[index];
            if (frame < CHEST_FADE_FRAMES) {
                ASSERT_EQ(chest.kind, kind) << "frame " << frame;
                EXPECT_EQ(chest.counter, frame);
                // The fade rises 17 per frame and stops at frame 88: frame 50 gives 850, and frame
                // 100 gives 17 * 88 = 1496.
                EXPECT_EQ(chest.fadeLevels[0], 17 * (frame < 88 ? frame : 88));
                EXPECT_EQ(chest.fadeLevels[99], chest.fadeLevels[0]);
                // The sparkle's two offsets, then the sparkle's own start.
                EXPECT_EQ(draws, frame > 110 ? 2 + SPARKLE_START_DRAWS : 0) << "frame " << frame;
                sparkleFrames += draws > 0;
            } else {
                // On the last frame the slot is freed, and no sparkle is drawn.
                EXPECT_EQ(chest.kind, FLOOR_OBJECT_FREE);
                EXPECT_EQ(draws, 0);
            }
        }
        EXPECT_EQ(sparkleFrames, 9);
    }
}

TEST_F(FloorObjects, AnOpenReturnGateGlowsUpTo1360) {
    int32_t gate = place(FLOOR_OBJECT_RETURN_GATE);
    int32_t closed = place(FLOOR_OBJECT_RETURN_GATE);
    gFloorObjects[gate].state = FLOOR_OBJECT_ACTIVE;
    for (int32_t frame = 1; frame <= 90; ++frame) {
        animateFloorObjects();
        // The counter and fade climb 17 per frame until they reach RETURN_GATE_GLOW_MAX. Frame 10
        // wants 170, and every frame after the cap wants the cap.
        int32_t want = 17 * frame < RETURN_GATE_GLOW_MAX ? 17 * frame : RETURN_GATE_GLOW_MAX;
        ASSERT_EQ(gFloorObjects[gate].counter, want) << frame;
        ASSERT_EQ(gFloorObjects[gate].fadeLevels[50], want) << frame;
    }
    EXPECT_EQ(gFloorObjects[gate].state, FLOOR_OBJECT_ACTIVE);
    // The idle gate does not glow, but its frameCount still advances on all 90 frames.
    EXPECT_EQ(gFloorObjects[closed].counter, 0);
    EXPECT_EQ(gFloorObjects[closed].frameCount, 90);
}

TEST_F(FloorObjects, AHitDecorationSettlesAndShakesForItsFrames) {
    int32_t tree = place(FLOOR_OBJECT_TREE_B);
    FloorObject& object = gFloorObjects[tree];
    object.state = FLOOR_OBJECT_ACTIVE;
    object.shakeFrames = 5;
    for (int32_t frame = 1; frame <= 5; ++frame) {
        // Each shaking frame makes two draws, and the offset stays within a quarter unit. The
        // active state goes back to idle on the first frame.
        EXPECT_EQ(drawsDuring(animateFloorObjects), 2) << frame;
        EXPECT_EQ(object.state, FLOOR_OBJECT_IDLE);
        EXPECT_GE(object.shakeOffset.x, -0.25f);
        EXPECT_LT(object.shakeOffset.z, 0.25f);
    }
    // With shakeFrames spent there are no draws and the offset is zero. frameCount reaches 6 after
    // six calls.
    EXPECT_EQ(drawsDuring(animateFloorObjects), 0);
    EXPECT_FLOAT_EQ(object.shakeOffset.x, 0.0f);
    EXPECT_EQ(object.frameCount, 6);
}

TEST_F(FloorObjects, ASwitchRisesOutOfTheGroundUnderTheCutSceneCamera) {
    int32_t index = placeSwitchObject(0, FLOOR_OBJECT_RETURN_GATE, Vector3{-80.0f, 0.0f, -40.0f},
                                      Vector3{0.35f, 0.35f, 0.35f}, 0.0f);
    ASSERT_EQ(gSwitchRegistry.objects[0], index);
    FloorObject& door = gFloorObjects[index];
    EXPECT_EQ(door.state, FLOOR_OBJECT_HIDDEN);
    door.shakeFrames = 3;
    // Even with shakeFrames set, a hidden door makes no draws and its frameCount stays at 0.
    EXPECT_EQ(drawsDuring(animateFloorObjects), 0);   // hidden: neither animated nor shaken
    EXPECT_EQ(door.frameCount, 0);

    triggerSwitchCut(0);
    EXPECT_EQ(gRun.switchCutTimer, SWITCH_CUT_FRAMES);
    EXPECT_EQ(door.state, FLOOR_OBJECT_IDLE);
    // Revealing the door sets it idle, 5 below the ground, and starts the timer.
    EXPECT_FLOAT_EQ(door.position.y, -5.0f);
    triggerSwitchCut(0);   // already revealed: nothing
    EXPECT_EQ(gRun.switchCutTimer, SWITCH_CUT_FRAMES);

    for (int32_t f = 0; f < SWITCH_CUT_FRAMES; ++f) {
        int32_t draws = drawsDuring(cutFrame);
        SCOPED_TRACE(testing::Message() << "frame " << f);
        if (f < 30) {
            EXPECT_FLOAT_EQ(door.position.y, -5.0f);
        } else if (f < 50) {
            // The door waits 30 frames, then rises 0.25 per frame. For example, f = 30 gives -5.0,
            // f = 40 gives -2.5, and f = 49 gives -0.25. Each rising frame shakes x by two draws.
            EXPECT_FLOAT_EQ(door.position.y, -(2.0f - 0.1f * (float)(f - 30)) * 2.5f);
            EXPECT_LT(fabsf(door.position.x + 80.0f), 0.25f + 1e-5f);
            EXPECT_EQ(draws, 2);
        } else {
            EXPECT_FLOAT_EQ(door.position.x, -80.0f);
            EXPECT_FLOAT_EQ(door.position.y, 0.0f);
            EXPECT_FLOAT_EQ(door.position.z, -40.0f);
            EXPECT_EQ(draws, 0);
        }
        if (f >= 1 && f < SWITCH_CUT_FRAMES - 1) {
            EXPECT_EQ(gFieldCamera.cameraMode, CAMERA_SCRIPTED);
            EXPECT_FLOAT_EQ(gFieldCamera.cameraTarget.y, 3.0f);
            // The eye circles the door starting half a turn round, moving 0.002 radians per frame.
            // The z offset shrinks by 0.01 per frame. The first and last frames are left
            // unchecked.
            float a = 3.14159265358979323846f + 0.002f * (float)f;
            EXPECT_FLOAT_EQ(gFieldCamera.cameraEye.x, -80.0f + 20.0f * sinf(a));
            EXPECT_FLOAT_EQ(gFieldCamera.cameraEye.z, -40.0f + (20.0f - 0.01f * (float)f) * cosf(a));
        }
    }
    // Once the cut-scene ends, the camera follows again with its reset flag set.
    EXPECT_EQ(gSwitchRegistry.switchCutFrame, SWITCH_CUT_FRAMES);
    EXPECT_EQ(gFieldCamera.cameraMode, CAMERA_FOLLOW);
    EXPECT_EQ(gFieldCamera.cameraReset, 1);
}

TEST_F(FloorObjects, RevealingRowOneReplaysRowZeroAndLooksBetweenThem) {
    int32_t door = placeSwitchObject(0, FLOOR_OBJECT_RETURN_GATE, Vector3{0.0f, 0.0f, 0.0f}, Vector3{1, 1, 1}, 0.0f);
    int32_t circle =
        placeSwitchObject(1, FLOOR_OBJECT_MAGIC_CIRCLE, Vector3{-40.0f, 0.0f, -80.0f}, Vector3{0.5f, 0.5f, 0.5f}, 0.0f);
    triggerSwitchCut(0);
    for (int32_t f = 0; f < SWITCH_CUT_FRAMES; ++f) cutFrame();
    triggerSwitchCut(1);
    EXPECT_EQ(gSwitchRegistry.lastRowShown, 1);
    for (int32_t f = 0; f <= 40; ++f) cutFrame();
    // Row 0's door rises again; the circle stays put and opens out.
    EXPECT_FLOAT_EQ(gFloorObjects[door].position.y, -2.5f);
    EXPECT_FLOAT_EQ(gFloorObjects[circle].position.y, 0.0f);
    // The circle grows toward its placed size: 10 * 0.5 / 20 = 0.25 here, and 0.5 by frame 50.
    EXPECT_FLOAT_EQ(gFloorObjects[circle].size.x, 10.0f * 0.5f / 20.0f);
    // The camera looks at the midpoint of (0, 0) and (-40, -80).
    EXPECT_FLOAT_EQ(gFieldCamera.cameraTarget.x, -20.0f);
    EXPECT_FLOAT_EQ(gFieldCamera.cameraTarget.z, -40.0f);
    for (int32_t f = 41; f <= 50; ++f) cutFrame();
    EXPECT_FLOAT_EQ(gFloorObjects[circle].size.x, 0.5f);
}
