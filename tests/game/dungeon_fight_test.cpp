// A whole dungeon floor fought by the pad: a run of the Hall of Trials
// begun the way the game begins one (beginExpedition, then the stage change
// into its first floor), the floor peopled from the spawn lists, and the
// adventurer steered with the pad from room to room to the nearest living
// enemy and swinging when it is close, until no enemy of the floor is left
// or the run ends in defeat. Twice from the same seed in one process, to
// the same run checksum at the same tick. And the floor's risks and rewards
// met the same way: a chest opened, an enemy's drop picked up, a trap
// walked onto.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "game/state_checksum.h"
#include "platform/window.h"
#include "shop/shop.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

// Vuror, the first adventurer the guild offers, on a floor of fifteen
// enemies that he clears in some 5,300 ticks: both runs, boots included,
// take under three seconds on the recording device.
constexpr uint32_t SEED = 16;
constexpr int32_t ADVENTURER = 0;
constexpr int32_t HALL_OF_TRIALS = 0;
constexpr int32_t HALL_STAGE_KEY = 5;
constexpr int32_t FIGHT_TICK_LIMIT = 20000;

constexpr float SWING_REACH = 2.5f;
constexpr float LONG_SWING_REACH = 6.0f;   // tried when she can get no nearer
constexpr int32_t STUCK_TICKS = 90;        // she has moved less than 1 in this long
constexpr int32_t UNSTICK_TICKS = 20;

int32_t stageWithKey(int32_t key) {
    for (int32_t s = 0; s < gStageCount; ++s)
        if (gStages[s].stageCode == key) return s;
    return -1;
}

int32_t countEnemies(int32_t state) {
    int32_t n = 0;
    for (const Enemy& e : gEnemies) n += e.state == state;
    return n;
}

bool roomAt(int32_t col, int32_t row) {
    return col >= 0 && row >= 0 && col < MAP_GRID_SIZE && row < MAP_GRID_SIZE &&
           gFloorGrid.mapGrid[row][col].blockId >= 0;
}

// ---- The pad. Member 0's facing is the pad's heading less the camera's yaw.
struct PadDirection {
    uint16_t buttons;
    float heading;
};
const PadDirection PAD_DIRECTIONS_8[] = {
    {BUTTON_UP, 0.0f},
    {BUTTON_UP | BUTTON_LEFT, PI / 4.0f},
    {BUTTON_LEFT, PI / 2.0f},
    {BUTTON_DOWN | BUTTON_LEFT, 3.0f * PI / 4.0f},
    {BUTTON_DOWN, PI},
    {BUTTON_DOWN | BUTTON_RIGHT, 5.0f * PI / 4.0f},
    {BUTTON_RIGHT, 3.0f * PI / 2.0f},
    {BUTTON_UP | BUTTON_RIGHT, 7.0f * PI / 4.0f},
};

float angleBetween(float a, float b) {
    float d = fmodf(a - b, 2.0f * PI);
    if (d < 0.0f) d += 2.0f * PI;
    return d > PI ? 2.0f * PI - d : d;
}

// The pad direction that turns her nearest toward (x, z).
uint16_t padToward(float x, float z) {
    const Vector3& at = gParty.positions[0];
    float bearing = atan2f(x - at.x, z - at.z);
    uint16_t best = 0;
    float bestGap = 10.0f;
    for (const PadDirection& d : PAD_DIRECTIONS_8) {
        float gap = angleBetween(d.heading - gCamera.yaw, bearing);
        if (gap < bestGap) {
            bestGap = gap;
            best = d.buttons;
        }
    }
    return best;
}

// ---- The way through the floor: a lattice of points 2 apart over its
// rooms, each far enough from the walls and the floor's objects for her to
// stand on, joined where the floor between two neighbours is open. Built
// once the floor has started; searched each tick from where she stands.
constexpr int32_t LATTICE_PER_CELL = 20;
constexpr int32_t LATTICE_SIZE = MAP_GRID_SIZE * LATTICE_PER_CELL;
constexpr float LATTICE_STEP = 2.0f;
constexpr float WAIST = 1.0f;        // above the ground, where the walls are probed
constexpr float CLEARANCE = 0.9f;    // from a lattice point to the nearest wall; off the blocks' seams
constexpr float WIDTH = 0.6f;        // half her width, for the lines she walks
constexpr int32_t LOOK_AHEAD = 12;   // lattice steps she may cut across

const int32_t SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

struct Lattice {
    uint8_t open[LATTICE_SIZE][LATTICE_SIZE];   // [gz][gx]: bit k the way to SIDES[k]; 0x80 standing room
    int8_t from[LATTICE_SIZE][LATTICE_SIZE];    // the search's step back: a SIDES index, -1 the start
    int32_t steps[LATTICE_SIZE][LATTICE_SIZE];  // -1 not reached
    int32_t queue[LATTICE_SIZE * LATTICE_SIZE];
};
Lattice gLattice;

float latticeX(int32_t g) { return 19.0f - LATTICE_STEP * (float)g; }

// Both ways: a segment meets only front faces, so one that starts inside a
// wall would pass out of it.
bool segmentOpen(float x, float z, float dx, float dz) {
    float along = 0.0f;
    CollisionHit hit = {};
    return castMapSegment(x, WAIST, z, dx, 0.0f, dz, &along, &hit) == 0 &&
           castMapSegment(x + dx, WAIST, z + dz, -dx, 0.0f, -dz, &along, &hit) == 0;
}

// The floor's objects that stand in her way (grass, chests, the circle), as
// circles; none of them moves.
constexpr int32_t BLOCKER_MAX = 64;
struct Blockers {
    int32_t count;
    float x[BLOCKER_MAX], z[BLOCKER_MAX], radius[BLOCKER_MAX];
};
Blockers gBlockers;

void gatherBlockers() {
    Blockers& b = gBlockers;
    b.count = 0;
    for (const FloorObject& o : gFloorObjects) {
        if (o.kind < 0 || o.kind >= FLOOR_OBJECT_KIND_COUNT || b.count == BLOCKER_MAX) continue;
        const FloorObjectKindRow& body = FLOOR_OBJECT_KINDS[o.kind];
        if (body.flags[0] == 0 || o.size.x * body.values[0] <= 0.0f) continue;
        b.x[b.count] = o.position.x;
        b.z[b.count] = o.position.z;
        b.radius[b.count] = o.size.x * body.values[0];
        ++b.count;
    }
}

// No object within `margin` of the segment from a to (x, z).
bool clearOfBlockers(const Vector3& a, float x, float z, float margin) {
    const Blockers& b = gBlockers;
    float dx = x - a.x, dz = z - a.z, length2 = dx * dx + dz * dz;
    for (int32_t i = 0; i < b.count; ++i) {
        float t = length2 > 0.0f ? ((b.x[i] - a.x) * dx + (b.z[i] - a.z) * dz) / length2 : 0.0f;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        float ex = a.x + t * dx - b.x[i], ez = a.z + t * dz - b.z[i], reach = b.radius[i] + margin;
        if (ex * ex + ez * ez < reach * reach) return false;
    }
    return true;
}

// The line from a and two beside it, as wide as she is.
bool wideOpen(const Vector3& a, float x, float z) {
    float dx = x - a.x, dz = z - a.z, d = sqrtf(dx * dx + dz * dz);
    if (d < 0.001f) return true;
    if (!clearOfBlockers(a, x, z, WIDTH)) return false;
    float sx = -dz / d * WIDTH, sz = dx / d * WIDTH;
    return segmentOpen(a.x, a.z, dx, dz) && segmentOpen(a.x + sx, a.z + sz, dx, dz) &&
           segmentOpen(a.x - sx, a.z - sz, dx, dz);
}

bool standingRoom(int32_t gx, int32_t gz) {
    if (!roomAt(gx / LATTICE_PER_CELL, gz / LATTICE_PER_CELL)) return false;
    float x = latticeX(gx), z = latticeX(gz);
    if (!clearOfBlockers(Vector3{x, 0.0f, z}, x, z, CLEARANCE)) return false;
    CollisionHit ground = {};
    if (!findGroundUnder(x, 5.0f, z, &ground) || ground.floorHeight < -1.0f) return false;
    for (int32_t k = 0; k < 8; ++k) {
        float a = (float)k * (PI / 4.0f);
        if (!segmentOpen(x, z, CLEARANCE * sinf(a), CLEARANCE * cosf(a))) return false;
    }
    return true;
}

void buildLattice() {
    gatherBlockers();
    Lattice& l = gLattice;
    for (int32_t gz = 0; gz < LATTICE_SIZE; ++gz)
        for (int32_t gx = 0; gx < LATTICE_SIZE; ++gx) l.open[gz][gx] = standingRoom(gx, gz) ? 0x80 : 0;
    for (int32_t gz = 0; gz < LATTICE_SIZE; ++gz)
        for (int32_t gx = 0; gx < LATTICE_SIZE; ++gx) {
            if (!l.open[gz][gx]) continue;
            for (int32_t k = 0; k < 4; ++k) {
                int32_t nx = gx + SIDES[k][0], nz = gz + SIDES[k][1];
                if (nx < 0 || nz < 0 || nx >= LATTICE_SIZE || nz >= LATTICE_SIZE || !l.open[nz][nx]) continue;
                Vector3 from{latticeX(gx), 0.0f, latticeX(gz)};
                float x = latticeX(nx), z = latticeX(nz);
                if (segmentOpen(from.x, from.z, x - from.x, z - from.z) && clearOfBlockers(from, x, z, WIDTH))
                    l.open[gz][gx] |= (uint8_t)(1 << k);
            }
        }
}

struct LatticePoint {
    int32_t gx = -1, gz = -1;
};

bool samePoint(LatticePoint a, LatticePoint b) { return a.gx == b.gx && a.gz == b.gz; }

// The standing point nearest p within three steps; with needLine one that a
// wide line from p reaches, with reached one the last search reached.
LatticePoint nearestPoint(const Vector3& p, bool needLine, bool reached) {
    int32_t cx = (int32_t)lroundf((19.0f - p.x) / LATTICE_STEP), cz = (int32_t)lroundf((19.0f - p.z) / LATTICE_STEP);
    LatticePoint best;
    float bestD = 1e9f;
    for (int32_t dz = -3; dz <= 3; ++dz)
        for (int32_t dx = -3; dx <= 3; ++dx) {
            int32_t gx = cx + dx, gz = cz + dz;
            if (gx < 0 || gz < 0 || gx >= LATTICE_SIZE || gz >= LATTICE_SIZE || !gLattice.open[gz][gx]) continue;
            float ex = latticeX(gx) - p.x, ez = latticeX(gz) - p.z, d = ex * ex + ez * ez;
            if (d >= bestD || (reached && gLattice.steps[gz][gx] < 0)) continue;
            if (needLine && !wideOpen(p, latticeX(gx), latticeX(gz))) continue;
            bestD = d;
            best = LatticePoint{gx, gz};
        }
    return best;
}

// Every standing point's steps from `start`.
void searchFrom(LatticePoint start) {
    Lattice& l = gLattice;
    for (int32_t gz = 0; gz < LATTICE_SIZE; ++gz)
        for (int32_t gx = 0; gx < LATTICE_SIZE; ++gx) l.steps[gz][gx] = -1;
    if (start.gx < 0) return;
    int32_t head = 0, tail = 0;
    l.queue[tail++] = start.gz * LATTICE_SIZE + start.gx;
    l.steps[start.gz][start.gx] = 0;
    l.from[start.gz][start.gx] = -1;
    while (head < tail) {
        int32_t gz = l.queue[head] / LATTICE_SIZE, gx = l.queue[head] % LATTICE_SIZE;
        ++head;
        for (int32_t k = 0; k < 4; ++k) {
            if (!(l.open[gz][gx] & (1 << k))) continue;
            int32_t nx = gx + SIDES[k][0], nz = gz + SIDES[k][1];
            if (l.steps[nz][nx] >= 0) continue;
            l.steps[nz][nx] = l.steps[gz][gx] + 1;
            l.from[nz][nx] = (int8_t)k;
            l.queue[tail++] = nz * LATTICE_SIZE + nx;
        }
    }
}

// The point she heads for on her way to goal (steps away on the lattice,
// INT32_MAX when no way is known): the goal itself at the end of the way,
// with no way known, or with the way open; else the farthest point back
// along the way that she sees, or the way's next point once she stands on
// its first. searchFrom(here) must have run.
Vector3 wayToward(const Vector3& goal, LatticePoint here, LatticePoint goalPoint, int32_t steps) {
    const Vector3& at = gParty.positions[0];
    if (steps <= 1 || steps == INT32_MAX || (steps <= LOOK_AHEAD && wideOpen(at, goal.x, goal.z))) return goal;
    LatticePoint p = goalPoint, seen = here, next = here;
    for (;;) {
        int32_t n = gLattice.steps[p.gz][p.gx];
        if (n == 1) next = p;
        if (n > 0 && n <= LOOK_AHEAD && samePoint(seen, here) && wideOpen(at, latticeX(p.gx), latticeX(p.gz)))
            seen = p;
        int32_t k = gLattice.from[p.gz][p.gx];
        if (k < 0) break;
        p = LatticePoint{p.gx - SIDES[k][0], p.gz - SIDES[k][1]};
    }
    float hx = latticeX(here.gx) - at.x, hz = latticeX(here.gz) - at.z;
    if (samePoint(seen, here) && hx * hx + hz * hz < 0.5f) seen = next;
    return Vector3{latticeX(seen.gx), at.y, latticeX(seen.gz)};
}

// Searches the lattice from where she stands; the point searched from.
LatticePoint searchFromHere() {
    const Vector3& at = gParty.positions[0];
    LatticePoint here = nearestPoint(at, true, false);
    if (here.gx < 0) here = nearestPoint(at, false, false);
    searchFrom(here);
    return here;
}

int32_t stepsTo(const Vector3& p, LatticePoint* point) {
    *point = nearestPoint(p, false, true);
    return point->gx >= 0 ? gLattice.steps[point->gz][point->gx] : INT32_MAX;
}

// The living enemy fewest steps away and the point she heads for.
const Enemy* chooseTarget(Vector3& aim) {
    LatticePoint here = searchFromHere();
    const Enemy* best = nullptr;
    LatticePoint bestPoint;
    int32_t bestSteps = 0;
    for (const Enemy& e : gEnemies) {
        if (e.state != ENEMY_ALIVE) continue;
        LatticePoint p;
        int32_t n = stepsTo(e.position, &p);
        if (!best || n < bestSteps) {
            best = &e;
            bestSteps = n;
            bestPoint = p;
        }
    }
    if (!best) return nullptr;
    aim = wayToward(best->position, here, bestPoint, bestSteps);
    return best;
}

// The way to a point of the floor.
Vector3 aimAt(const Vector3& goal) {
    LatticePoint here = searchFromHere();
    LatticePoint p;
    int32_t n = stepsTo(goal, &p);
    return wayToward(goal, here, p, n);
}

// Boots the saved game (changed by change, when given), begins the run on
// the Hall of Trials' first floor the way the game does and waits until she
// is free to move; the way through it is then built. False when the game
// did not come up.
bool startFirstFloor(int32_t seed, void (*change)(GameState& game) = nullptr) {
    HarnessOptions options;
    options.seed = seed;
    if (!harnessBootSavedGame(options, change)) {
        ADD_FAILURE() << "the saved game did not come up";
        return false;
    }
    gChosenAdventurer = ADVENTURER;
    beginExpedition();
    gRun.dungeonIndex = HALL_OF_TRIALS;
    int32_t stage = stageWithKey(HALL_STAGE_KEY);
    EXPECT_GE(stage, 0) << "a stage under key " << HALL_STAGE_KEY;
    requestStageChange(stage, 0, 0, 0);
    harnessRunTicks(18);   // the fade-out, then the loader starts
    EXPECT_GE(harnessRunTicksWhile(isSceneLoading), 0) << "the floor loaded";
    EXPECT_EQ(gFloorIndex, 0);
    // The first floor's countdown, and "Equip items in bag?" answered.
    for (int32_t t = 0; t < 600 && (gRun.floorIntroTimer > 0 || gRun.playerControl != PLAYER_FREE); ++t)
        holdButtons((isDialogActive() || gEventReady != 0) && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    EXPECT_EQ(gRun.playerControl, PLAYER_FREE);
    buildLattice();
    return true;
}

struct FightResult {
    int32_t enemies = 0;      // alive when she was first free
    int32_t beaten = 0;       // enemies that began to die (a respawned one counts again)
    int32_t ticks = 0;        // of the fight, from her first free tick
    int32_t updates = 0;      // of the whole run (gUpdateCount)
    float hpAtStart = 0.0f;
    float hp = 0.0f;
    float damageTaken = 0.0f; // the HP lost, tick by tick (a level-up refills it)
    bool cleared = false;
    bool defeated = false;
    uint64_t checksum = 0;
};

// Boots the saved game, begins the run on the Hall of Trials' first floor
// and fights it by the pad. A beaten enemy may come back later (a respawn
// waits while she is far); the floor counts as cleared once none is alive
// or dying.
FightResult fightFirstFloor() {
    FightResult result;
    if (!startFirstFloor(SEED)) return result;
    result.enemies = countEnemies(ENEMY_ALIVE);
    result.hpAtStart = gParty.hp;
    int32_t was[ENEMY_POOL_SIZE];
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) was[i] = gEnemies[i].state;
    bool swung = false;
    Vector3 lastSpot = gParty.positions[0];
    int32_t unstick = 0, unstickTurn = 0;
    for (; result.ticks < FIGHT_TICK_LIMIT; ++result.ticks) {
        if (gRun.runEndState == RUN_DEFEATED) {
            result.defeated = true;
            break;
        }
        if (countEnemies(ENEMY_ALIVE) == 0 && countEnemies(ENEMY_DYING) == 0) {
            result.cleared = true;
            break;
        }
        uint16_t buttons = 0;
        Vector3 aim = gParty.positions[0];
        if (result.ticks % 1000 == 0) fprintf(stderr, "t %d alive %d dying %d pos %.1f %.1f hp %.1f act %d ctl %d\n", result.ticks, countEnemies(ENEMY_ALIVE), countEnemies(ENEMY_DYING), gParty.positions[0].x, gParty.positions[0].z, gParty.hp, gParty.actionState, gRun.playerControl);
        if (result.ticks == 1000 || result.ticks==0) for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) if (gEnemies[i].state == ENEMY_ALIVE) fprintf(stderr, "  e%d kind %d pos %.1f %.1f %.1f hp %d\n", i, gEnemies[i].kind, gEnemies[i].position.x, gEnemies[i].position.y, gEnemies[i].position.z, (int)gEnemies[i].hp);
        const Enemy* target = isDialogActive() ? nullptr : chooseTarget(aim);
        if (isDialogActive()) {
            // The magic circle asks whether to go on: no, to stay and fight.
            if (result.ticks % 2 == 0) buttons = gYesNoWindow.openCounter ? BUTTON_CANCEL : BUTTON_CONFIRM;
        } else if (target) {
            const Vector3& at = gParty.positions[0];
            float dx = target->position.x - at.x, dz = target->position.z - at.z;
            float distance = sqrtf(dx * dx + dz * dz);
            // Caught on something the way does not know of: every other
            // time a swing at an enemy just out of reach, else a while in a
            // direction of her own, a quarter turn on from the last.
            bool longSwing = false;
            if (result.ticks % STUCK_TICKS == 0) {
                float mx = at.x - lastSpot.x, mz = at.z - lastSpot.z;
                if (mx * mx + mz * mz < 1.0f && gParty.actionState == 0) {
                    if (++unstickTurn % 2 == 0 && distance < LONG_SWING_REACH) longSwing = true;
                    else unstick = UNSTICK_TICKS;
                }
                lastSpot = at;
            }
            if (unstick > 0) {
                --unstick;
                float a = (float)unstickTurn * (PI / 2.0f) + 0.3f;
                aim = Vector3{at.x + 10.0f * sinf(a), at.y, at.z + 10.0f * cosf(a)};
            }
            buttons = longSwing ? padToward(target->position.x, target->position.z) : padToward(aim.x, aim.z);
            // An attack starts on a press, with her turned by the pad first.
            if ((distance < SWING_REACH || longSwing) && !swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
        }
        swung = (buttons & BUTTON_CONFIRM) != 0;
        float hpBefore = gParty.hp;
        holdButtons(buttons, 1);
        if (gParty.hp < hpBefore) result.damageTaken += hpBefore - gParty.hp;
        for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
            if (was[i] == ENEMY_ALIVE && gEnemies[i].state == ENEMY_DYING) ++result.beaten;
            was[i] = gEnemies[i].state;
        }
    }
    result.hp = gParty.hp;
    result.updates = gUpdateCount;
    result.checksum = headlessStateChecksum();
    for (int32_t i = 0; i < gHeadlessMessageBoxes.total && i < HEADLESS_MESSAGE_BOX_MAX; ++i)
        ADD_FAILURE() << "message box: " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
    return result;
}

// ---- The floor's rooms hold her in. A room's open side meets its
// neighbour's wall end-on at the seam between their cells; she walks along
// the seam past every room's corners, a quarter unit inside it, and then
// turns out across the other seam, as the fight's way-finding once led her.
constexpr float CELL_SPAN = LATTICE_STEP * (float)LATTICE_PER_CELL;   // a room's cell, 40 across
constexpr float SEAM_INSET = 0.25f;
constexpr float SEAM_RUN_UP = 3.0f;
constexpr int32_t SEAM_WALK_TICKS = 45;

struct CornerEscape {
    bool escaped = false;
    int32_t row = 0, col = 0;
    float x = 0.0f, z = 0.0f;
    int32_t tries = 0;
};

// The grid's column of an x (its row of a z): column c spans x from
// 20 - 40 (c + 1) to 20 - 40 c.
int32_t cellOf(float v) { return (int32_t)floorf((20.0f - v) / CELL_SPAN); }

// Holds the pad toward (x, z) for a while; false once she has left the
// floor's rooms or sunk under their floors.
bool walkToward(float x, float z) {
    for (int32_t t = 0; t < SEAM_WALK_TICKS; ++t) {
        holdButtons(isDialogActive() ? (t % 2 == 0 ? BUTTON_CANCEL : 0) : padToward(x, z), 1);
        const Vector3& at = gParty.positions[0];
        if (at.y < -1.0f || !roomAt(cellOf(at.x), cellOf(at.z))) return false;
    }
    return true;
}

CornerEscape walkEveryRoomCorner() {
    CornerEscape result;
    if (!startFirstFloor(SEED)) return result;
    for (int32_t row = 0; row < MAP_GRID_SIZE && !result.escaped; ++row)
        for (int32_t col = 0; col < MAP_GRID_SIZE && !result.escaped; ++col) {
            if (!roomAt(col, row)) continue;
            float east = 20.0f - CELL_SPAN * (float)col, north = 20.0f - CELL_SPAN * (float)row;
            for (int32_t corner = 0; corner < 8 && !result.escaped; ++corner) {
                float sx = corner & 1 ? 1.0f : -1.0f, sz = corner & 2 ? 1.0f : -1.0f;
                float cx = sx > 0.0f ? east : east - CELL_SPAN, cz = sz > 0.0f ? north : north - CELL_SPAN;
                bool alongX = (corner & 4) != 0;
                // Along one seam toward the corner, then out across the other.
                float startX = alongX ? cx - sx * SEAM_RUN_UP : cx - sx * SEAM_INSET;
                float startZ = alongX ? cz - sz * SEAM_INSET : cz - sz * SEAM_RUN_UP;
                // Only where she can stand: no wall of the room's own on the seam.
                float midX = east - CELL_SPAN / 2.0f, midZ = north - CELL_SPAN / 2.0f;
                if (!segmentOpen(startX, startZ, midX - startX, midZ - startZ)) continue;
                placePlayer(startX, startZ, 0.0f);
                gParty.positions[0].y = 0.0f;
                ++result.tries;
                const Vector3& at = gParty.positions[0];
                bool held = alongX ? walkToward(cx + sx * CELL_SPAN, startZ) && walkToward(at.x, cz + sz * CELL_SPAN)
                                   : walkToward(startX, cz + sz * CELL_SPAN) && walkToward(cx + sx * CELL_SPAN, at.z);
                if (!held) result = CornerEscape{true, row, col, cx, cz, result.tries};
            }
        }
    harnessShutdown();
    return result;
}

// ---- A floor's risks and rewards, met by the pad, by an adventurer a few
// levels up: she fights the floor's enemies and picks up an item one of
// them dropped, opens a chest and sees its item rise into the bag, and
// walks onto a trap, which springs.
constexpr uint32_t LOOT_SEED = 16;
constexpr int32_t LOOT_LEVEL = 9;
constexpr int32_t LOOT_TICK_LIMIT = 30000;
constexpr float PICK_REACH = 1.0f;   // the pick-up reaches 1.5

int32_t baggedItems() {
    int32_t n = 0;
    for (int32_t i = 0; i < gBagCapacity; ++i) n += gBag[i] != ITEM_KEY_NONE;
    return n;
}

// An item an enemy flung out, lying or still bouncing; -1 none.
int32_t droppedItem() {
    for (int32_t i = 0; i < PICKUP_POOL_SIZE; ++i)
        if (gPickups[i].kind >= PICKUP_ITEM_FIRST && gPickups[i].state != PICKUP_RISING) return i;
    return -1;
}

const FloorObject* closedChest() {
    for (const FloorObject& o : gFloorObjects)
        if (o.kind == FLOOR_OBJECT_CHEST && o.state == FLOOR_OBJECT_IDLE) return &o;
    return nullptr;
}

// The nearest trap still lying in wait that springs on her (armed); null
// when none is left.
const TrapEntry* armedTrap() {
    const TrapEntry* best = nullptr;
    float bestD = 0.0f;
    for (const TrapEntry& t : gFloorPlan.trapList) {
        if (t.kind == 0 || !t.armed) continue;
        float dx = t.position.x - gParty.positions[0].x, dz = t.position.z - gParty.positions[0].z;
        float d = dx * dx + dz * dz;
        if (!best || d < bestD) {
            best = &t;
            bestD = d;
        }
    }
    return best;
}

struct LootResult {
    bool chestPaid = false;      // a chest's item rose into the bag
    bool dropPicked = false;     // an item an enemy dropped was picked up
    bool trapSprang = false;     // a trap went off on her
    int32_t trapKind = 0;
    int32_t chestItem = -1;
    int32_t droppedItemId = -1;
    int32_t ticks = 0;
    bool defeated = false;
};

void levelledAdventurer(GameState& game) { game.adventurers[ADVENTURER].level = LOOT_LEVEL; }

LootResult playForLoot() {
    LootResult result;
    if (!startFirstFloor(LOOT_SEED, levelledAdventurer)) return result;
    EXPECT_NE(closedChest(), nullptr) << "the floor has a chest";
    EXPECT_NE(armedTrap(), nullptr) << "the floor has an armed trap";

    int32_t risingSlot = -1, risingItem = -1, dropSlot = -1, dropItemId = -1;
    bool swung = false;
    Vector3 lastSpot = gParty.positions[0];
    int32_t unstick = 0, unstickTurn = 0;
    for (; result.ticks < LOOT_TICK_LIMIT; ++result.ticks) {
        if (gRun.runEndState == RUN_DEFEATED) {
            result.defeated = true;
            break;
        }
        if (result.chestPaid && result.dropPicked && result.trapSprang) break;
        const Vector3& at = gParty.positions[0];
        // What she goes for: an item lying on the floor, a closed chest, an
        // enemy while none has dropped anything, then a trap.
        Vector3 goal = at;
        float reach = 0.0f;
        bool swing = false, pick = false;
        int32_t lying = droppedItem();
        const FloorObject* chest = closedChest();
        const Enemy* enemy = nullptr;
        Vector3 enemyAim = at;
        const TrapEntry* trap = armedTrap();
        if (lying >= 0 && !result.dropPicked) {
            goal = Vector3{gPickups[lying].x, at.y, gPickups[lying].z};
            reach = PICK_REACH;
            pick = true;
        } else if ((enemy = chooseTarget(enemyAim)) != nullptr) {
            goal = enemy->position;
            reach = SWING_REACH;
            swing = true;
        } else if (chest && !result.chestPaid && risingSlot < 0) {
            goal = chest->position;
            reach = chest->size.x * FLOOR_OBJECT_KINDS[chest->kind].values[0] + 1.5f;   // its body and a blade
            swing = true;
        } else if (trap && !result.trapSprang) {
            goal = trap->position;
            reach = 0.5f;
        }
        uint16_t buttons = 0;
        float dx = goal.x - at.x, dz = goal.z - at.z, distance = sqrtf(dx * dx + dz * dz);
        if (isDialogActive()) {
            if (result.ticks % 2 == 0) buttons = gYesNoWindow.openCounter ? BUTTON_CANCEL : BUTTON_CONFIRM;
        } else {
            Vector3 aim = enemy ? enemyAim : aimAt(goal);
            if (result.ticks % STUCK_TICKS == 0) {
                float mx = at.x - lastSpot.x, mz = at.z - lastSpot.z;
                if (mx * mx + mz * mz < 1.0f && gParty.actionState == 0 && distance > reach) {
                    ++unstickTurn;
                    unstick = UNSTICK_TICKS;
                }
                lastSpot = at;
            }
            if (unstick > 0) {
                --unstick;
                float a = (float)unstickTurn * (PI / 2.0f) + 0.3f;
                aim = Vector3{at.x + 10.0f * sinf(a), at.y, at.z + 10.0f * cosf(a)};
            }
            if (distance > reach || swing) buttons = padToward(aim.x, aim.z);
            if (distance <= reach && (swing || pick) && !swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
        }
        swung = (buttons & BUTTON_CONFIRM) != 0;
        int32_t bagBefore = baggedItems();
        int32_t kinds[TRAP_MAX];
        for (int32_t i = 0; i < TRAP_MAX; ++i) kinds[i] = gFloorPlan.trapList[i].kind;
        if (lying >= 0) {
            dropSlot = lying;
            dropItemId = gPickups[lying].kind - PICKUP_ITEM_FIRST;
        }
        holdButtons(buttons, 1);
        // A chest's item appears rising; once its slot is freed it is in the bag.
        if (risingSlot < 0) {
            for (int32_t i = 0; i < PICKUP_POOL_SIZE; ++i)
                if (gPickups[i].kind >= PICKUP_ITEM_FIRST && gPickups[i].state == PICKUP_RISING) {
                    risingSlot = i;
                    risingItem = gPickups[i].kind - PICKUP_ITEM_FIRST;
                }
        } else if (gPickups[risingSlot].kind == -1) {
            result.chestPaid = baggedItems() == bagBefore + 1 && gBag[bagBefore] >> ITEM_KEY_ID_SHIFT == risingItem;
            result.chestItem = risingItem;
            risingSlot = -2;   // one chest is enough
        }
        if (dropSlot >= 0 && gPickups[dropSlot].kind == -1 && baggedItems() == bagBefore + 1 &&
            gBag[bagBefore] >> ITEM_KEY_ID_SHIFT == dropItemId) {
            result.dropPicked = true;
            result.droppedItemId = dropItemId;
        }
        dropSlot = -1;
        for (int32_t i = 0; i < TRAP_MAX && !result.trapSprang; ++i)
            if (kinds[i] != 0 && gFloorPlan.trapList[i].kind == 0 && gParty.hitCooldown == 60) {
                result.trapSprang = true;
                result.trapKind = kinds[i];
            }
    }
    for (int32_t i = 0; i < gHeadlessMessageBoxes.total && i < HEADLESS_MESSAGE_BOX_MAX; ++i)
        ADD_FAILURE() << "message box: " << gHeadlessMessageBoxes.boxes[i].text;
    harnessShutdown();
    return result;
}

}  // namespace

TEST(DungeonFight, TheFirstFloorIsFoughtByThePadAndRepeatsToItsChecksum) {
    FightResult first = fightFirstFloor();
    ASSERT_TRUE(first.cleared || first.defeated)
        << "after " << first.ticks << " ticks " << countEnemies(ENEMY_ALIVE) << " enemies still stood";
    EXPECT_GT(first.enemies, 0) << "the spawn list peopled the floor";
    if (first.cleared) {
        EXPECT_GE(first.beaten, first.enemies) << "every enemy of the floor was beaten";
    } else {
        EXPECT_LE(first.hp, 0.0f) << "defeated";
    }
    EXPECT_GT(first.damageTaken, 0.0f) << "the enemies struck back";
    RecordProperty("fightTicks", first.ticks);
    RecordProperty("enemiesBeaten", first.beaten);
    RecordProperty("finalHp", (int)first.hp);

    FightResult second = fightFirstFloor();
    EXPECT_EQ(second.checksum, first.checksum);
    EXPECT_EQ(second.ticks, first.ticks);
    EXPECT_EQ(second.updates, first.updates);
    EXPECT_EQ(second.beaten, first.beaten);
    EXPECT_EQ(second.hp, first.hp);
    EXPECT_EQ(second.cleared, first.cleared);
}

TEST(DungeonFight, NoRoomCornerLetsHerOffTheFloor) {
    CornerEscape r = walkEveryRoomCorner();
    EXPECT_GT(r.tries, 0) << "the floor has rooms";
    RecordProperty("cornerWalks", r.tries);
    EXPECT_FALSE(r.escaped) << "she left the room of row " << r.row << ", column " << r.col << " by its corner at ("
                            << r.x << ", " << r.z << ")";
}

TEST(DungeonLoot, AFloorPaysOutAChestADropAndATrapByThePad) {
    LootResult r = playForLoot();
    EXPECT_FALSE(r.defeated) << "after " << r.ticks << " ticks";
    EXPECT_TRUE(r.chestPaid) << "a chest's item rose into the bag (item " << r.chestItem << ")";
    EXPECT_TRUE(r.dropPicked) << "an enemy's drop was picked up";
    EXPECT_TRUE(r.trapSprang) << "a trap went off on her";
    RecordProperty("lootTicks", r.ticks);
    RecordProperty("chestItem", r.chestItem);
    RecordProperty("droppedItem", r.droppedItemId);
    RecordProperty("trapKind", r.trapKind);
}
