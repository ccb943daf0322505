// The party on the Obsidian Tower's first floor, walked by the pad on a run
// begun the way the game begins one: its snow dead ends hold her against
// every wall and along every seam, and a body that is off the floor all the
// same falls and is brought back to the floor's start rather than lying
// under the map for good.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/field_events.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "field/field.h"
#include "tests/harness/buttons.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t SEED = 3;
constexpr int32_t ADVENTURER = 0;
// A player at the tower has levelled her: the floor's enemies do not end
// the run while she walks.
constexpr int32_t TOWER_LEVEL = 30;
constexpr int32_t OBSIDIAN_TOWER = 3;
constexpr int32_t SNOW_DEAD_END_BLOCK = 8;
constexpr float CELL_SPAN = 40.0f;
constexpr float EIGHTH_TURN = PI / 4.0f;
// She walks some 0.15 a tick: from a room's centre to its wall in about 120.
constexpr int32_t TO_THE_WALL_TICKS = 160;
constexpr int32_t ALONG_THE_WALL_TICKS = 140;
constexpr float WALL_NEAR = 12.0f;   // from the centre: the walls stand 18 to 20 out

void levelledAdventurer(GameState& game) { game.adventurers[ADVENTURER].level = TOWER_LEVEL; }

bool startTowerFloor() {
    FightStart start;
    start.seed = SEED;
    start.adventurer = ADVENTURER;
    start.change = levelledAdventurer;
    start.dungeon = OBSIDIAN_TOWER;
    start.floor = 0;
    return startFightFloor(start) && gGameMode == GAME_MODE_FIELD;
}

// The grid's column of an x (its row of a z): column c spans x from
// 20 - 40 (c + 1) to 20 - 40 c.
int32_t cellOf(float v) { return (int32_t)floorf((20.0f - v) / CELL_SPAN); }

bool onTheFloor() {
    const Vector3& at = gParty.positions[0];
    return at.y > -1.0f && roomAt(cellOf(at.x), cellOf(at.z));
}

// Holds the pad toward heading (world radians) for ticks; false once she
// has left the floor's rooms or sunk under their floors.
bool holdHeading(float heading, int32_t ticks) {
    for (int32_t t = 0; t < ticks; ++t) {
        const Vector3& at = gParty.positions[0];
        uint16_t pad = padToward(at.x + 50.0f * sinf(heading), at.z + 50.0f * cosf(heading));
        holdButtons(isDialogActive() ? (t % 2 == 0 ? BUTTON_CANCEL : 0) : pad, 1);
        if (!onTheFloor()) return false;
    }
    return true;
}

class FloorWalk : public ::testing::Test {
protected:
    void TearDown() override { harnessShutdown(); }
};

// From the centre of every snow dead end she walks into each of eight
// headings until a wall stops her, then along that wall one way and the
// other, into the corners and out across the open side's seams.
TEST_F(FloorWalk, TheTowersSnowDeadEndsHoldHerAgainstEveryWallAndAlongItsSeams) {
    ASSERT_TRUE(startTowerFloor());
    int32_t deadEnds = 0, walks = 0, reached = 0;
    for (int32_t row = 0; row < MAP_GRID_SIZE; ++row)
        for (int32_t col = 0; col < MAP_GRID_SIZE; ++col) {
            if (gFloorGrid.mapGrid[row][col].blockId != SNOW_DEAD_END_BLOCK) continue;
            ++deadEnds;
            for (int32_t heading = 0; heading < 8; ++heading)
                for (float along : {-2.0f, 2.0f}) {
                    placePlayer(-CELL_SPAN * (float)col, -CELL_SPAN * (float)row, 0.0f);
                    gParty.positions[0].y = 0.0f;
                    const float into = (float)heading * EIGHTH_TURN;
                    bool held = holdHeading(into, TO_THE_WALL_TICKS);
                    const Vector3& at = gParty.positions[0];
                    float walked = hypotf(at.x + CELL_SPAN * (float)col, at.z + CELL_SPAN * (float)row);
                    ++walks;
                    if (walked > WALL_NEAR) ++reached;
                    held = held && holdHeading(into + along * EIGHTH_TURN, ALONG_THE_WALL_TICKS);
                    EXPECT_TRUE(held) << "dead end at row " << row << " column " << col << " heading " << heading
                                      << " then " << along << " eighths: she stood at " << at.x << ", " << at.y
                                      << ", " << at.z;
                }
        }
    EXPECT_GE(deadEnds, 2) << "the floor has snow dead ends to walk";
    // The floor's enemies stop her now and then; most walks reach the wall.
    EXPECT_GE(reached * 4, walks * 3) << reached << " of " << walks << " walks reached the wall";
    EXPECT_EQ(gRun.runEndState, RUN_GOES_ON);
}

// A body over a cell without a room falls to the bottom and lies there;
// the tower's stage sets no death height, so the fall is told by the bottom
// itself: a tenth of her HP, sixty frames stunned, back at the floor's start.
TEST_F(FloorWalk, ABodyOffTheFloorFallsAndIsBroughtBackToTheFloorsStart) {
    ASSERT_TRUE(startTowerFloor());
    ASSERT_LT(gCurrentStage->deathheight, (int32_t)PARTY_FALL_FLOOR) << "a stage whose death height no body reaches";
    const Vector3 start = gFloorPlan.floorStartPos;
    int32_t startCol = cellOf(start.x), startRow = cellOf(start.z);
    int32_t emptyCol = -1, emptyRow = -1;
    for (int32_t dr = -1; dr <= 1 && emptyCol < 0; ++dr)
        for (int32_t dc = -1; dc <= 1 && emptyCol < 0; ++dc)
            if ((dr != 0 || dc != 0) && !roomAt(startCol + dc, startRow + dr)) {
                emptyCol = startCol + dc;
                emptyRow = startRow + dr;
            }
    ASSERT_GE(emptyCol, 0) << "a cell without a room beside the start";

    placePlayer(-CELL_SPAN * (float)emptyCol, -CELL_SPAN * (float)emptyRow, 0.0f);
    const float hp = gParty.hp;
    int32_t fellAt = -1;
    for (int32_t t = 0; t < 400 && fellAt < 0; ++t) {
        holdButtons(0, 1);
        if (gFieldEvents.fallTimer > 0) fellAt = t;
    }
    ASSERT_GE(fellAt, 0) << "she lies at " << gParty.positions[0].y << " under the map";
    EXPECT_EQ(gParty.hp, hp - (float)fallDamage(chosenMaxHp(), false));
    for (int32_t t = 0; t < FALL_FRAMES + 5 && gFieldEvents.fallTimer > 0; ++t) holdButtons(0, 1);
    const Vector3& at = gParty.positions[0];
    EXPECT_EQ(gFieldEvents.fallTimer, 0);
    EXPECT_NEAR(at.x, start.x, 0.5f);
    EXPECT_NEAR(at.z, start.z, 0.5f);
    EXPECT_TRUE(onTheFloor());
    EXPECT_EQ(gRun.runEndState, RUN_GOES_ON);
}

}  // namespace
