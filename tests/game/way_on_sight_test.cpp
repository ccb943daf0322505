// The way on in sight: on the story dungeons' generated floors, the magic
// circle that leads on is seen from the middle of the room it lies in,
// through the camera that follows the heroine there, with no wall between
// (tests/harness/floor_sight.h), so a player who looks each room over finds
// it. Floors are started the way a run starts them, one row's first floor
// after another in one game.
#include <gtest/gtest.h>

#include <cmath>

#include "adventurers/adventurers.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/loaders.h"
#include "engine/stage_index.h"
#include "field/field_state.h"
#include "tests/harness/floor_sight.h"
#include "tests/harness/harness.h"
#include "tests/harness/magic_circle.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr uint32_t SEED = 41;
constexpr float CELL = 40.0f;                                    // a floor's grid cell
constexpr int32_t STORY_DUNGEONS = 5;
constexpr int32_t DUNGEON_ROWS[STORY_DUNGEONS] = {1, 3, 6, 10, 20};   // five-floor rows
constexpr int32_t FLOORS_A_ROW = 5;
constexpr int32_t FADE_TICKS = 18;
constexpr int32_t SETTLE_TICKS = 4;   // the camera drawn on the new floor

// The floor started as a gate starts the next one; false when it did not load.
bool startFloor(int32_t dungeon, int32_t floor) {
    beginExpedition();
    gRun.dungeonIndex = dungeon;
    const int32_t was = gFloorIndex, wasStage = gStageIndex;
    gFloorIndex = floor;
    selectDungeonStage();
    const int32_t next = gStageIndex;
    gFloorIndex = was;
    gStageIndex = wasStage;
    if (next < 0 || next >= gStageCount) return false;
    requestStageChange(next, 0, 0, floor);
    harnessRunTicks(FADE_TICKS);
    if (harnessRunTicksWhile(isSceneLoading) < 0 || gFloorIndex != floor) return false;
    harnessRunTicks(SETTLE_TICKS);
    return true;
}

}  // namespace

TEST(WayOnInSight, EveryGeneratedFloorsCircleIsSeenFromItsRoomsMiddle) {
    HarnessOptions options;
    options.seed = SEED;
    ASSERT_TRUE(harnessBootSavedGame(options));
    int32_t checked = 0;
    for (int32_t dungeon = 0; dungeon < STORY_DUNGEONS; ++dungeon)
        for (int32_t row = 0; row < DUNGEON_ROWS[dungeon]; ++row) {
            const int32_t floor = row * FLOORS_A_ROW;
            ASSERT_TRUE(startFloor(dungeon, floor)) << "dungeon " << dungeon << " floor " << floor + 1;
            const FloorObject* circle = shownMagicCircle();
            if (!circle) continue;   // a boss's or a fixed floor: no generated way on
            const Vector3 middle{CELL * std::round(circle->position.x / CELL), circle->position.y,
                                 CELL * std::round(circle->position.z / CELL)};
            EXPECT_TRUE(inSightFrom(middle, circle->position))
                << "dungeon " << dungeon << " floor " << floor + 1 << ": the circle at " << circle->position.x << ", "
                << circle->position.z << " (camera yaw " << gCamera.yaw << ", fov " << gCamera.fov << ", mode "
                << gFieldCamera.cameraMode << ", ground " << gFieldCamera.cameraGround << ")";
            ++checked;
        }
    harnessShutdown();
    EXPECT_GT(checked, 30) << "the story dungeons' generated floors";
}
