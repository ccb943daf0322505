// The shop floor's customers: the day's lineup walks in one by one, wanders
// the shop's grid from shelf to shelf and stops to look; before the shop
// opens the street crowd strolls past the door. Main thread, once per tick
// from the shop floor's control.
#include "shop/floor_customers.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/device.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/settings.h"
#include "engine/story_flags.h"
#include "field/field.h"

// Holds the shop floor's customers and the street crowd in one global state. setCustomerLineup
// turns customer types into rows of CUSTOMER_MODELS, and updateCustomers sends the next lineup
// entry to the door every 30 ticks. Each occupied slot then loops through moveCustomer's states:
// pick a free cell beside a shelf, step across the grid cell by cell, stand facing the shelf, pick
// again. The street crowd runs separately: initStreetCrowd places a standing figure, and
// updateStreetCrowd fast-forwards 180 steps on its first call, then walks the crowd only while
// gShopDayPhase is 0. resetFloorCustomersState clears everything and sets up the crowd, so it must
// run before either update.
FloorCustomersState gFloorCustomers;

// The lookup loop in setCustomerLineup stops at the final row, whose model is -1, so that row must
// stay last.
const CustomerModel CUSTOMER_MODELS[] = {
    {10, 12}, {35, 14}, {37, 16}, {29, 2},  {28, 4},  {32, 3}, {39, 11}, {36, 13}, {38, 15}, {37, 17},
    {30, 5},  {31, 7},  {40, 6},  {41, 8},  {42, 9},  {43, 18}, {48, 19}, {66, 20}, {-1, -1},
};
// Walker k draws row k % CROWD_WALKER_COUNT, and these numbers index CUSTOMER_MODELS.
const int32_t CROWD_MODEL_ROWS[CROWD_WALKER_COUNT] = {0, 1, 6, 7, 9, 8};

// Spawn interval in ticks; since the counter is bumped before the test, the first customer appears
// on tick 30.
constexpr int32_t SPAWN_EVERY = 30;
// Random cells drawn per call before chooseTarget gives up for this tick.
constexpr int32_t TARGET_TRIES = 30;
constexpr int32_t STEP_TICKS = 20;         // a step lasts stepDelay + 20 ticks
// A customer stops to browse after this many steps even if it has not reached its target.
constexpr int32_t STEPS_BEFORE_BROWSING = 5;
constexpr int32_t BROWSE_TICKS = 120;
constexpr int32_t BROWSE_TICKS_NO_MODEL = 60;
// Per-axis speed limit per tick, applied before pace scales it.
constexpr float VELOCITY_MAX = 0.1f;
// Limit on total displacement in one tick, including wall pushes.
constexpr float TICK_MOVE_MAX = 0.2f;
constexpr int32_t STRAIGHT_LOOK_MAX = 10;  // cells looked along a row or column
constexpr int32_t SPARKLE_MODEL = 66;
// Crowd steps run at once on the first crowd update, so walkers are already spread along the
// street when it is first seen.
constexpr int32_t CROWD_WARM_UP_STEPS = 180;
constexpr int32_t CROWD_PAUSE_TICKS = 180;
constexpr int32_t CROWD_ROW_STANDING = 14;
constexpr int32_t CROWD_ROW_STANDING_LEAVING = 16;
// The grid's codes as the customers read them: 0 and 9 are walkable, 2 to 8
// are shelf cells.
constexpr int32_t GRID_FREE = 0;
constexpr int32_t GRID_CUSTOMER_WAY = 9;
constexpr int32_t GRID_SHELF_FIRST = 2;
constexpr int32_t GRID_SHELF_LAST = 8;

// Returns -1 for rows outside the table. Callers read a negative result as no model: browsing is
// shorter and no animation is advanced.
int32_t customerModelNumber(int32_t row) {
    if (row < 0 || row >= CUSTOMER_MODEL_ROWS) return -1;
    return CUSTOMER_MODELS[row].model;
}

// Maps a floor direction to one of eight sprite facings relative to the camera. atan2(dx, dz)
// measures from +z toward +x, and the PI/8 offset rounds to the nearest eighth. With yaw 0, (0,1)
// gives 8.5, so 0, and (1,0) gives 10.5, so 2. The +8 and the last line keep the result in 0..7.
int32_t spriteDirectionOf(float dx, float dz) {
    float turn = (std::atan2(dx, dz) + gCamera.yaw + PI / 8.0f) / TWO_PI * 8.0f + 8.0f;
    int32_t d = (int32_t)turn % 8;
    return d < 0 ? d + 8 : d;
}

// ---- the lineup and the slots -------------------------------------------------------

void setCustomerLineup(const int32_t* lineup) {
    FloorCustomersState& f = gFloorCustomers;
    // Entries are appended after any already queued. Reading stops at the first negative entry or
    // when the lineup is full. A type with no matching row is dropped.
    if (gSEasyDisp || !lineup) return;
    for (int32_t i = 0; i < CUSTOMER_LINEUP_MAX && lineup[i] >= 0; i++) {
        if (f.lineupCount >= CUSTOMER_LINEUP_MAX) return;
        for (int32_t row = 0; CUSTOMER_MODELS[row].model >= 0; row++) {
            if (CUSTOMER_MODELS[row].customerType != lineup[i]) continue;
            f.lineup[f.lineupCount++] = row;
            break;
        }
    }
}

// A lineupIndex of -1 marks the slot as free for spawnCustomer and updateCustomers.
static void freeSlot(CustomerSlot& slot) {
    slot = CustomerSlot{};
    slot.lineupIndex = -1;
    slot.modelRow = -1;
    slot.scale = 1.0f;
}

void resetCustomers() {
    FloorCustomersState& f = gFloorCustomers;
    for (CustomerSlot& slot : f.slots) freeSlot(slot);
    for (int32_t& row : f.lineup) row = -1;
    f.lineupCount = 0;
    f.spawnTicks = 0;
    f.nextLineup = 0;
}

// The door cell is (6,2) for shop size 0 and (7,0) otherwise. The figure starts facing heading 1,
// which is +y. Pace is (r+1)/2, so it lies between 0.5 and 1 when r is between 0 and 1. Even slots
// turn left and odd slots turn right.
void placeAtShopDoor(CustomerSlot& slot, int32_t slotNumber) {
    bool smallest = runningGameState().shopSize == 0;
    slot.gx = smallest ? 6 : 7;
    slot.gy = smallest ? 2 : 0;
    slot.x = shopCellX(slot.gx);
    slot.y = 0.0f;
    slot.z = shopCellZ(slot.gy);
    slot.destX = slot.x;
    slot.destZ = slot.z;
    slot.velX = slot.velZ = 0.0f;
    slot.gridHeading = 1;
    slot.walkState = WALK_CHOOSE_TARGET;
    slot.walkTimer = 0;
    slot.pace = (randomUnit() + 1.0f) * 0.5f;
    slot.stepDelay = randomInt() % 10;
    slot.stepsTaken = 0;
    slot.turnRight = slotNumber % 2;
    slot.motion = MotionState{};
    setMotion(slot.motion, MOTION_STAND);
}

// Takes the first free slot and tags it with the current nextLineup. Returns -1 when every slot is
// busy. updateCustomers still advances nextLineup in that case, so that entry never appears.
int32_t spawnCustomer(int32_t modelRow) {
    FloorCustomersState& f = gFloorCustomers;
    for (int32_t i = 0; i < CUSTOMER_SLOT_COUNT; i++) {
        CustomerSlot& slot = f.slots[i];
        if (slot.lineupIndex >= 0) continue;
        freeSlot(slot);
        slot.lineupIndex = f.nextLineup;
        slot.modelRow = modelRow;
        placeAtShopDoor(slot, i);
        return i;
    }
    return -1;
}

// The grid is row-major, with y as the row. Cells off the grid count as blocked, so walkers never
// leave it.
bool isShopCellFree(int32_t x, int32_t y) {
    if (x < 0 || x >= SHOP_GRID_COLUMNS || y < 0 || y >= SHOP_GRID_ROWS) return false;
    int32_t code = gShopGrid[y * SHOP_GRID_COLUMNS + x];
    return code == GRID_FREE || code == GRID_CUSTOMER_WAY;
}

static bool isShelf(int32_t x, int32_t y) {
    if (x < 0 || x >= SHOP_GRID_COLUMNS || y < 0 || y >= SHOP_GRID_ROWS) return false;
    int32_t code = gShopGrid[y * SHOP_GRID_COLUMNS + x];
    return code >= GRID_SHELF_FIRST && code <= GRID_SHELF_LAST;
}

// ---- walking ----------------------------------------------------------------------

static const int32_t HEADING_STEPS[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

// Right means the next entry in HEADING_STEPS (for example 0 → 1), and left means the previous one
// (0 → 3).
static int32_t turned(const CustomerSlot& slot, int32_t heading) {
    return slot.turnRight ? (heading + 1) % 4 : (heading + 3) % 4;
}

// The cells from the slot toward (tx, ty) along one axis are all walkable,
// looking at most 10 cells ahead.
static bool straightWayFree(const CustomerSlot& slot, int32_t dx, int32_t dy, int32_t cells) {
    if (cells > STRAIGHT_LOOK_MAX) cells = STRAIGHT_LOOK_MAX;
    for (int32_t k = 1; k <= cells; k++)
        if (!isShopCellFree(slot.gx + dx * k, slot.gy + dy * k)) return false;
    return true;
}

// If the customer shares a row or column with the target and the cells between them are free, it
// steps one cell toward the target. From (3,5) toward (3,2), cells (3,4), (3,3) and (3,2) are
// checked. Otherwise it turns with a one-in-eight chance, then tries its heading and up to three
// turns. If all four neighbours are blocked, it stays put.
void chooseCustomerStep(CustomerSlot& slot) {
    if (slot.gx == slot.targetX && slot.gy != slot.targetY) {
        int32_t dy = slot.targetY > slot.gy ? 1 : -1;
        if (straightWayFree(slot, 0, dy, std::abs(slot.targetY - slot.gy))) {
            slot.gy += dy;
            return;
        }
    } else if (slot.gy == slot.targetY && slot.gx != slot.targetX) {
        int32_t dx = slot.targetX > slot.gx ? 1 : -1;
        if (straightWayFree(slot, dx, 0, std::abs(slot.targetX - slot.gx))) {
            slot.gx += dx;
            return;
        }
    }
    if (randomInt() % 8 == 0) slot.gridHeading = turned(slot, slot.gridHeading);
    int32_t heading = slot.gridHeading;
    for (int32_t tries = 0; tries < 4; tries++) {
        int32_t nx = slot.gx + HEADING_STEPS[heading][0];
        int32_t ny = slot.gy + HEADING_STEPS[heading][1];
        if (isShopCellFree(nx, ny)) {
            slot.gx = nx;
            slot.gy = ny;
            slot.gridHeading = heading;
            return;
        }
        heading = turned(slot, heading);
    }
}

// Only the first free cell drawn is judged. If no shelf touches it, the state stays
// WALK_CHOOSE_TARGET and the next tick draws again. Later shelf checks override earlier ones, so a
// shelf at y+1 wins. The side number indexes SHELF_SIDE_DIRECTIONS.
static void chooseTarget(CustomerSlot& slot) {
    slot.targetX = 1;
    slot.targetY = 3;
    for (int32_t tries = 0; tries < TARGET_TRIES; tries++) {
        int32_t x = 1 + randomInt() % 8;
        int32_t y = 1 + randomInt() % 7;
        if (!isShopCellFree(x, y)) continue;
        int32_t side = -1;
        if (isShelf(x - 1, y)) side = 1;
        if (isShelf(x + 1, y)) side = 3;
        if (isShelf(x, y - 1)) side = 2;
        if (isShelf(x, y + 1)) side = 0;
        if (side >= 0) {
            slot.targetX = x;
            slot.targetY = y;
            slot.shelfSide = side;
            slot.walkState = WALK_START_STEP;
        }
        return;
    }
}

static float clampVelocity(float v) { return v > VELOCITY_MAX ? VELOCITY_MAX : (v < -VELOCITY_MAX ? -VELOCITY_MAX : v); }

// The grid cell changes at once, and the world position glides after it. Speed is distance over
// stepDelay+20 ticks: 2.0 units over 25 ticks gives 0.08, while 3.0 over 20 gives 0.15, which is
// clamped to 0.1 so the figure lags its cell. heading only places the sparkle effect.
static void startStep(CustomerSlot& slot) {
    slot.walkTimer = 0;
    slot.walkState = WALK_STEPPING;
    slot.heading = randomUnit() * TWO_PI;
    chooseCustomerStep(slot);
    slot.destX = shopCellX(slot.gx);
    slot.destZ = shopCellZ(slot.gy);
    float ticks = (float)(slot.stepDelay + STEP_TICKS);
    slot.velX = clampVelocity((slot.destX - slot.x) / ticks);
    slot.velZ = clampVelocity((slot.destZ - slot.z) / ticks);
}

// The shelf's side seen from the target cell, as a direction on the floor.
static const float SHELF_SIDE_DIRECTIONS[4][2] = {{0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}};

// Eight rays of length 1 around the figure push it off walls, cliffs and
// anything solid close by.
static void pushOffWalls(CustomerSlot& slot) {
    for (int32_t k = 0; k < 8; k++) {
        float a = (float)k * TWO_PI / 8.0f;
        float dx = std::sin(a), dz = std::cos(a);
        float t = 1.0f;
        CollisionHit hit{};
        // t starts at the full ray length of 1. Solid surfaces push the figure only when the hit
        // is nearer than 0.75, while cliffs, damage and invisible walls push it on any hit.
        if (!castMapSegment(slot.x, slot.y + 0.7f, slot.z, dx, 0.0f, dz, &t, &hit)) continue;
        int32_t surface = hitSurface(hit);
        bool wall = surface == SURFACE_CLIFF || surface == SURFACE_DAMAGE || surface == SURFACE_INVISIBLE_WALL;
        if (wall || (surface == SURFACE_SOLID && t < 0.75f)) {
            slot.x -= dx;
            slot.z -= dz;
        }
    }
}

// Runs one tick of the state machine: choose target, start step, stepping, and browsing (the
// default case). Movement, wall pushes and the per-tick cap are applied afterwards in every state.
void moveCustomer(CustomerSlot& slot) {
    float startX = slot.x, startZ = slot.z;
    switch (slot.walkState) {
    case WALK_CHOOSE_TARGET: chooseTarget(slot); break;
    case WALK_START_STEP:
        setMotion(slot.motion, MOTION_WALK);
        startStep(slot);
        break;
    case WALK_STEPPING:
        setMotion(slot.motion, MOTION_WALK);
        if (++slot.walkTimer >= slot.stepDelay + STEP_TICKS) {
            slot.walkState = WALK_START_STEP;
            slot.stepsTaken++;
            bool arrived = slot.gx == slot.targetX && slot.gy == slot.targetY;
            if (slot.stepsTaken >= STEPS_BEFORE_BROWSING || arrived) {
                // The count resets only when the limit is reached. Arriving after 3 steps keeps 3,
                // so the next walk browses after 2 more steps.
                if (slot.stepsTaken >= STEPS_BEFORE_BROWSING) slot.stepsTaken = 0;
                slot.walkState = WALK_BROWSING;
                slot.walkTimer = 0;
            }
        }
        break;
    default: {
        setMotion(slot.motion, MOTION_STAND);
        slot.velX = slot.velZ = 0.0f;
        int32_t side = slot.shelfSide >= 0 && slot.shelfSide < 4 ? slot.shelfSide : 0;
        slot.motion.direction = spriteDirectionOf(SHELF_SIDE_DIRECTIONS[side][0], SHELF_SIDE_DIRECTIONS[side][1]);
        int32_t browse = customerModelNumber(slot.modelRow) >= 0 ? BROWSE_TICKS : BROWSE_TICKS_NO_MODEL;
        // Browsing lasts 120 ticks, or 60 without a model, and then a new target is picked.
        if (++slot.walkTimer >= browse) slot.walkState = WALK_CHOOSE_TARGET;
        break;
    }
    }
    slot.x += slot.pace * slot.velX;
    slot.z += slot.pace * slot.velZ;
    // The largest shop size allows z up to 16.5; every other size stops at 9.0.
    float zMax = runningGameState().shopSize == SHOP_SIZE_COUNT - 1 ? 16.5f : 9.0f;
    if (slot.z > zMax) slot.z = zMax;
    bool moving = slot.velX != 0.0f || slot.velZ != 0.0f;
    if (moving) pushOffWalls(slot);
    float mx = slot.x - startX, mz = slot.z - startZ;
    float moved = std::sqrt(mx * mx + mz * mz);
    // For example, a 0.3 move after pushes is scaled by 0.2/0.3 back to length 0.2, keeping its
    // direction.
    if (moved > TICK_MOVE_MAX) {
        slot.x = startX + mx * TICK_MOVE_MAX / moved;
        slot.z = startZ + mz * TICK_MOVE_MAX / moved;
    }
    // While browsing, velocity is zero, so the facing toward the shelf set above is kept.
    if (moving) slot.motion.direction = spriteDirectionOf(slot.velX, slot.velZ);
}

void updateCustomers() {
    FloorCustomersState& f = gFloorCustomers;
    f.spawnTicks++;
    // The tutorial flag stops new arrivals, but customers already inside keep moving.
    if (!storyFlag(FLAG_STORY_TUTORIAL) && f.spawnTicks % SPAWN_EVERY == 0 && f.nextLineup < f.lineupCount) {
        spawnCustomer(f.lineup[f.nextLineup]);
        f.nextLineup++;
    }
    for (CustomerSlot& slot : f.slots) {
        if (slot.lineupIndex < 0) continue;
        moveCustomer(slot);
        int32_t model = customerModelNumber(slot.modelRow);
        if (model >= 0) advanceMotion(slot.motion, model, 1.0f);
        // The sparkle appears every fourth field tick, 3.6 up and 0.6 out along the heading drawn
        // at the last step.
        if (model == SPARKLE_MODEL && gFieldTicks % 4 == 0)
            spawnEffectObject(nullptr, slot.x + 0.6f * std::sin(slot.heading), slot.y + 3.6f,
                              slot.z + 0.6f * std::cos(slot.heading), EFFECT_SPARKLE, 0.1f, 1);
    }
}

// ---- the street crowd ---------------------------------------------------------------

void initStreetCrowd() {
    FloorCustomersState& f = gFloorCustomers;
    for (CrowdWalker& w : f.walkers) {
        w = CrowdWalker{};
        w.modelRow = -1;
    }
    // Walker 0 keeps direction 0, so stepWalker always leaves it standing. The others keep
    // modelRow -1 and are skipped until spawned.
    CrowdWalker& standing = f.walkers[0];
    standing.x = -2.8f;
    standing.y = 1.2f;
    standing.z = -10.5f;
    standing.direction = 0;
    standing.modelRow = storyFlag(FLAG_STANDING_WALKER) ? CROWD_ROW_STANDING_LEAVING : CROWD_ROW_STANDING;
    setMotion(standing.motion, MOTION_STAND);
    f.nextWalker = 1;
    f.crowdTicks = 0;
    f.crowdStarted = 0;
}

// Past one of the shop fronts, or short of the other.
static void drawWalkerStopX(CrowdWalker& w) {
    // Either 13 to 18 or -7 to -1 when randomUnit gives 0 to 1, which matches the two inShopFront
    // ranges.
    w.stopX = randomInt() % 2 == 0 ? 13.0f + 5.0f * randomUnit() : -(1.0f + 6.0f * randomUnit());
}

static void drawWalkerStopMode(CrowdWalker& w) {
    // With stopChance 40, about 20% pause (mode 2), 32% stroll past the fronts (mode 1) and 48%
    // just walk.
    if (randomInt() % 100 < w.stopChance / 2) w.stopMode = 2;
    else if (randomInt() % 100 < w.stopChance) w.stopMode = 1;
    else w.stopMode = 0;
}

// Walkers 1 to 5 start at x = 4.6k - 14, from -9.4 to 9.0, on a lane between z -11 and -15.
static void spawnWalker(int32_t k) {
    CrowdWalker& w = gFloorCustomers.walkers[k];
    w = CrowdWalker{};
    w.modelRow = CROWD_MODEL_ROWS[k % CROWD_WALKER_COUNT];
    w.direction = randomInt() % 2 == 0 ? 1 : -1;
    w.x = 4.6f * (float)k - 14.0f;
    w.y = 0.0f;
    w.z = -11.0f - 4.0f * randomUnit();
    w.speed = (randomUnit() + 1.0f) * 0.5f;
    drawWalkerStopX(w);
    w.stopChance = randomInt() % 100;
    drawWalkerStopMode(w);
    setMotion(w.motion, MOTION_WALK);
}

static bool inShopFront(float x) { return (x > -7.0f && x < -1.0f) || (x > 13.0f && x < 18.0f); }

static void stepWalker(CrowdWalker& w) {
    if (w.direction == 0) {
        setMotion(w.motion, MOTION_STAND);
        return;
    }
    // The pause counts from 1 past 180 ticks, then the walker turns back with even odds.
    if (w.pauseTimer > 0) {
        setMotion(w.motion, MOTION_CROWD_PAUSE);
        if (++w.pauseTimer > CROWD_PAUSE_TICKS) {
            w.pauseTimer = 0;
            if (randomInt() % 2 == 0) w.direction = -w.direction;
        }
        return;
    }
    setMotion(w.motion, w.stopMode >= 1 && inShopFront(w.x) ? MOTION_CROWD_STROLL : MOTION_WALK);
    float before = w.x;
    w.x += (float)w.direction * w.speed * 0.05f;
    w.motion.direction = w.direction > 0 ? 6 : 2;
    // Crossing stopX from either side counts.
    bool passed = (before < w.stopX && w.x >= w.stopX) || (before > w.stopX && w.x <= w.stopX);
    if (w.stopMode == 2 && passed) w.pauseTimer = 1;
    // At either end of the street the walker turns around, takes a new lane, a new stop point and
    // a new mode; stopChance is kept.
    if (w.x > 25.0f || w.x < -15.0f) {
        w.direction = -w.direction;
        w.z = -11.0f - 4.0f * randomUnit();
        drawWalkerStopX(w);
        drawWalkerStopMode(w);
    }
}

void stepStreetCrowd() {
    FloorCustomersState& f = gFloorCustomers;
    if (gShopDayPhase != 0) return;
    f.crowdTicks++;
    // One walker is added per crowd step, so the warm-up has all six present after its first five
    // steps.
    if (f.nextWalker < CROWD_WALKER_COUNT) spawnWalker(f.nextWalker++);
    for (CrowdWalker& w : f.walkers) {
        if (w.modelRow < 0) continue;
        stepWalker(w);
        advanceMotion(w.motion, customerModelNumber(w.modelRow), 1.0f);
    }
}

void updateStreetCrowd() {
    FloorCustomersState& f = gFloorCustomers;
    // crowdStarted is set even when the day phase blocks stepping, so the warm-up never repeats
    // until initStreetCrowd clears it.
    if (!f.crowdStarted) {
        f.crowdStarted = 1;
        for (int32_t i = 0; i < CROWD_WARM_UP_STEPS; i++) stepStreetCrowd();
        return;
    }
    stepStreetCrowd();
}

void resetFloorCustomersState() {
    // The whole state is value-reset first, and the helpers then set the -1 markers that an empty
    // state lacks.
    gFloorCustomers = FloorCustomersState{};
    resetCustomers();
    initStreetCrowd();
    freeSlot(gFloorCustomers.visitor);
    gFloorCustomers.storyVisitBase = STORY_VISIT_CLOCK_BASE;
}
