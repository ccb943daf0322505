#include "tests/harness/fight_driver.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/stage_index.h"
#include "engine/state_hash.h"
#include "field/field.h"
#include "field/field_state.h"
#include "game/state_checksum.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr float LONG_SWING_REACH = 6.0f;   // tried when she can get no nearer
constexpr int32_t COUNTDOWN_TICK_LIMIT = 600;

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

// ---- The lattice.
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

struct LatticePoint {
    int32_t gx = -1, gz = -1;
};

bool samePoint(LatticePoint a, LatticePoint b) { return a.gx == b.gx && a.gz == b.gz; }

// The lattice does not change while a floor is fought, so the last search
// stands while she searches from the same point.
LatticePoint gSearchedFrom;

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
    gSearchedFrom = LatticePoint{};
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
    if (samePoint(start, gSearchedFrom) && start.gx >= 0) return;
    gSearchedFrom = start;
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

}  // namespace

int32_t countEnemies(int32_t state) {
    int32_t n = 0;
    for (const Enemy& e : gEnemies) n += e.state == state;
    return n;
}

bool roomAt(int32_t col, int32_t row) {
    return col >= 0 && row >= 0 && col < MAP_GRID_SIZE && row < MAP_GRID_SIZE &&
           gFloorGrid.mapGrid[row][col].blockId >= 0;
}

// Both ways: a segment meets only front faces, so one that starts inside a
// wall would pass out of it.
bool segmentOpen(float x, float z, float dx, float dz) {
    float along = 0.0f;
    CollisionHit hit = {};
    return castMapSegment(x, WAIST, z, dx, 0.0f, dz, &along, &hit) == 0 &&
           castMapSegment(x + dx, WAIST, z + dz, -dx, 0.0f, -dz, &along, &hit) == 0;
}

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

const Enemy* chooseTarget(Vector3& aim, bool (*isTarget)(const Enemy& e)) {
    LatticePoint here = searchFromHere();
    const Enemy* best = nullptr;
    LatticePoint bestPoint;
    int32_t bestSteps = 0;
    for (const Enemy& e : gEnemies) {
        if (e.state != ENEMY_ALIVE || (isTarget && !isTarget(e))) continue;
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

Vector3 aimAt(const Vector3& goal) {
    LatticePoint here = searchFromHere();
    LatticePoint p;
    int32_t n = stepsTo(goal, &p);
    return wayToward(goal, here, p, n);
}

// The archer's floor script: the steps in which she fires from cover and in
// which she has been found,
// the room's middle line, and how far a blow reaches a block's side from its
// centre.
constexpr int32_t ARCHER_DUEL_FLOOR = 29;
constexpr int32_t ARCHER_FIRING = 5;
constexpr int32_t ARCHER_FOUND = 6;
constexpr float GARDEN_ROOM_X = -40.0f;
constexpr float GARDEN_NEXT_ROOM = 30.0f;
constexpr float ARCHER_REACH = 1.5f;
constexpr float BLOCK_REACH = 3.0f;

StagedGoal archerDuelGoal() {
    StagedGoal g;
    if (gRun.dungeonIndex != 2 || gFloorIndex != ARCHER_DUEL_FLOOR) return g;
    // The archer is the boss the arena's script remembers.
    int32_t boss = gFloorScript.bossIndex;
    if (boss < 0 || boss >= ENEMY_POOL_SIZE || gEnemies[boss].state == ENEMY_FREE) return g;
    const Enemy* archer = &gEnemies[boss];
    int32_t bout = gFloorScript.bossBout < 0 ? 0 : gFloorScript.bossBout > 2 ? 2 : gFloorScript.bossBout;
    const Vector3& at = gParty.positions[0];
    if (gFloorScript.state == ARCHER_FIRING) {
        int32_t k = hidingPlace(*archer);
        if (bout == 0 || k < 0 || k >= gBreakableObjects.count) return StagedGoal{true, archer->position, ARCHER_REACH, false};
        const float* b = gBreakableObjects.position[k];
        return StagedGoal{true, Vector3{b[0], at.y, b[2]}, BLOCK_REACH, true};
    }
    if (gFloorScript.state == ARCHER_FOUND && bout < 2)
        return StagedGoal{true, Vector3{GARDEN_ROOM_X, at.y, ARCHER_GARDEN_BASES[bout] + GARDEN_NEXT_ROOM}, 0.0f, false};
    return g;
}

// The last floor: its script's step from which the armgolem fights, and
// the one in which it has fallen; the corridor's far end, by the crystal.
constexpr int32_t FINAL_DUNGEON = 4;
constexpr int32_t FINAL_FLOOR = 99;
constexpr int32_t FINAL_FIGHT = 10;
constexpr int32_t FINAL_FALLEN = 13;
constexpr float CORRIDOR_X = -40.0f;
constexpr float CORRIDOR_END_Z = -50.0f;
// The armgolem keeps some 7 in front of her and a few up: her blows reach
// its bulk from there.
constexpr float ARMGOLEM_SWING_REACH = 8.0f;

StagedGoal finalFloorGoal() {
    StagedGoal g;
    if (gRun.dungeonIndex != FINAL_DUNGEON || gFloorIndex != FINAL_FLOOR) return g;
    const Vector3& at = gParty.positions[0];
    const StagedGoal standBy{true, at, 1.0f, false};
    if (gFloorScript.state < FINAL_FIGHT) return StagedGoal{true, Vector3{CORRIDOR_X, at.y, CORRIDOR_END_Z}, 0.0f, false};
    if (gFloorScript.state >= FINAL_FALLEN) return standBy;
    for (const Enemy& e : gEnemies)
        if (e.kind == KIND_ARMGOLEM && e.state == ENEMY_ALIVE)
            return e.busy ? standBy : StagedGoal{true, e.position, ARMGOLEM_SWING_REACH, true};
    return standBy;
}

bool startFightFloor(const FightStart& start) {
    HarnessOptions options;
    options.seed = start.seed;
    if (!harnessBootSavedGame(options, start.change)) {
        fprintf(stderr, "fight: the saved game did not come up\n");
        return false;
    }
    gChosenAdventurer = start.adventurer;
    beginExpedition();
    gRun.dungeonIndex = start.dungeon;
    // The floor's stage, chosen as a gate chooses the next one: the words
    // it reads and sets stay as they were until the stage changes.
    int32_t floor = gFloorIndex, stage = gStageIndex;
    gFloorIndex = start.floor;
    selectDungeonStage();
    int32_t next = gStageIndex;
    gFloorIndex = floor;
    gStageIndex = stage;
    if (next < 0 || next >= gStageCount) {
        fprintf(stderr, "fight: dungeon %d floor %d has no stage\n", (int)start.dungeon, (int)start.floor);
        return false;
    }
    requestStageChange(next, 0, 0, start.floor);
    harnessRunTicks(18);   // the fade-out, then the loader starts
    if (harnessRunTicksWhile(isSceneLoading) < 0 || gFloorIndex != start.floor) {
        fprintf(stderr, "fight: dungeon %d floor %d did not load\n", (int)start.dungeon, (int)start.floor);
        return false;
    }
    // The countdown, and "Equip items in bag?" answered.
    for (int32_t t = 0; t < COUNTDOWN_TICK_LIMIT && (gRun.floorIntroTimer > 0 || gRun.playerControl != PLAYER_FREE); ++t)
        holdButtons((isDialogActive() || gEventReady != 0) && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    if (gRun.playerControl != PLAYER_FREE) {
        fprintf(stderr, "fight: she was never free to move on dungeon %d floor %d\n", (int)start.dungeon,
                (int)start.floor);
        return false;
    }
    buildLattice();
    return true;
}

FightResult fightFloor(const FightPlan& plan) {
    FightResult result;
    result.enemies = countEnemies(ENEMY_ALIVE);
    result.hpAtStart = gParty.hp;
    int32_t was[ENEMY_POOL_SIZE];
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) was[i] = gEnemies[i].state;
    bool swung = false;
    Vector3 lastSpot = gParty.positions[0];
    int32_t unstick = 0, unstickTurn = 0;
    for (; result.ticks < plan.tickLimit; ++result.ticks) {
        if (gRun.runEndState == RUN_DEFEATED) {
            result.defeated = true;
            break;
        }
        if (plan.done ? plan.done() : countEnemies(ENEMY_ALIVE) == 0 && countEnemies(ENEMY_DYING) == 0) {
            result.cleared = true;
            break;
        }
        uint16_t buttons = 0;
        Vector3 aim = gParty.positions[0];
        const bool held = gRun.playerControl != PLAYER_FREE;
        const Enemy* target = isDialogActive() || gEventReady != 0 || held ? nullptr : chooseTarget(aim, plan.isTarget);
        if (gEventReady != 0) {
            // A scene over the floor (the floor's time running out): its
            // lines read through.
            if (result.ticks % 2 == 0) buttons = BUTTON_CONFIRM;
        } else if (isDialogActive()) {
            // The magic circle asks whether to go on: no, to stay and fight.
            if (result.ticks % 2 == 0) buttons = gYesNoWindow.openCounter ? BUTTON_CANCEL : BUTTON_CONFIRM;
        } else if (target) {
            const Vector3& at = gParty.positions[0];
            const Vector3 goal = plan.strikePoint ? plan.strikePoint(*target) : target->position;
            if (plan.strikePoint) aim = aimAt(goal);
            float dx = goal.x - at.x, dz = goal.z - at.z;
            float distance = sqrtf(dx * dx + dz * dz);
            // Caught on something the way does not know of: every other
            // time a swing at an enemy just out of reach, else a while in a
            // direction of her own, a quarter turn on from the last.
            bool longSwing = false;
            if (result.ticks % FIGHT_STUCK_TICKS == 0) {
                float mx = at.x - lastSpot.x, mz = at.z - lastSpot.z;
                if (mx * mx + mz * mz < 1.0f && gParty.actionState == 0) {
                    if (++unstickTurn % 2 == 0 && distance < LONG_SWING_REACH) longSwing = true;
                    else unstick = FIGHT_UNSTICK_TICKS;
                }
                lastSpot = at;
            }
            if (unstick > 0) {
                --unstick;
                float a = (float)unstickTurn * (PI / 2.0f) + 0.3f;
                aim = Vector3{at.x + 10.0f * sinf(a), at.y, at.z + 10.0f * cosf(a)};
            }
            buttons = longSwing ? padToward(goal.x, goal.z) : padToward(aim.x, aim.z);
            // An attack starts on a press, with her turned by the pad first.
            if ((distance < plan.swingReach || longSwing) && !swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
        }
        swung = (buttons & BUTTON_CONFIRM) != 0;
        float hpBefore = gParty.hp;
        holdButtons(buttons, 1);
        if (plan.afterTick) plan.afterTick();
        if (gParty.hp < hpBefore) result.damageTaken += hpBefore - gParty.hp;
        for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
            if (was[i] == ENEMY_ALIVE && gEnemies[i].state == ENEMY_DYING) ++result.beaten;
            was[i] = gEnemies[i].state;
        }
    }
    result.hp = gParty.hp;
    result.updates = gUpdateCount;
    result.checksum = headlessStateChecksum();
    return result;
}

static uint64_t gRecordedEffects;

// Each live effect object's kind, start and flight, folded in after a tick.
static void foldEffectObjects() {
    for (const EffectObject& o : gEffectObjects) {
        if (o.kind == -1) continue;
        gRecordedEffects = fnv1a64(&o.kind, sizeof o.kind, gRecordedEffects);
        gRecordedEffects = fnv1a64(o.position, sizeof o.position, gRecordedEffects);
        gRecordedEffects = fnv1a64(o.velocity, sizeof o.velocity, gRecordedEffects);
        gRecordedEffects = fnv1a64(o.angles, sizeof o.angles, gRecordedEffects);
    }
}

RecordedFight fightRecordedFloor() {
    RecordedFight run;
    FightStart start;
    start.seed = RECORDED_FIGHT_SEED;
    if (!startFightFloor(start)) return run;
    gRecordedEffects = FNV64_OFFSET;
    run.fight = fightFloor(RECORDED_FIGHT_TICK_LIMIT, foldEffectObjects);
    run.effects = gRecordedEffects;
    return run;
}

std::string formatRecordedFight(const RecordedFight& run) {
    char text[64];
    snprintf(text, sizeof text, "checksum %016" PRIx64 "\neffects %016" PRIx64 "\n", run.fight.checksum, run.effects);
    return text;
}
