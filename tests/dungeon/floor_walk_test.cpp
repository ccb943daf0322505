// The party on the Obsidian Tower's first floor, walked by the pad on a run
// begun the way the game begins one: its snow dead ends hold her against
// every wall and along every seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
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

}  // namespace
