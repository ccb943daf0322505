/*
 * Decides which enemies a dungeon floor starts with and what they drop, all read from the floor's
 * spawn row of gFloorSpawnTable. spawnFloorEnemies is the entry point: fixed-script floors get
 * nothing here, floors with a boss get spawnBossGroup, and every other floor goes through
 * populateFloor, which builds a shuffled unit pool from the row and hands units to placeUnit room
 * by room. getKindDropItem reads drops from the same row, or in a Boss Rush from the course's
 * listed floor. spawnPlacedEnemies places the stage's fixed rows through placeRow, and its counter
 * in gEnemySpawnState makes that happen only while the counter is still 0.
 */
#include "dungeon/spawn_tables.h"

#include <cmath>
#include <cstdint>

#include "dungeon/enemy_behaviours.h"
#include "dungeon/field_frame.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"

// In dungeon 5 every floor from 29 on counts; elsewhere every fifth floor does, e.g. floor 14
// gives 14 % 5 == 4.
bool isBossFloor() {
    if (gRun.dungeonIndex == 5) return gFloorIndex >= 29;
    return gFloorIndex % 5 == 4;
}

// clampCount caps each entry at SPAWN_COUNT_MAX units, so SPAWN_ENTRIES entries can never fill
// more than this many pool slots.
constexpr int32_t SPAWN_POOL_MAX = SPAWN_ENTRIES * SPAWN_COUNT_MAX;
// Group sizes handed out to rooms in a cycle before the shuffle, e.g. seven rooms get 2, 1, 1, 1,
// 3, 2, 1.
constexpr int32_t ROOM_GROUP_PATTERN[5] = {2, 1, 1, 1, 3};
// The battles' floors of each Boss Rush course: the drop rows of its dungeon.
constexpr int32_t BOSS_RUSH_BATTLES = 13;
// Each course's list ends at -1, and battle b reads column b. Course 0's list holds only the end
// mark, so dropRow gives no row for it.
constexpr int32_t BOSS_RUSH_FLOORS[5][BOSS_RUSH_BATTLES + 1] = {
    {-1},
    {4, 9, 14, -1},
    {4, 9, 19, 24, 29, -1},
    {4, 9, 14, 19, 29, 39, 44, 49, -1},
    {4, 9, 14, 19, 24, 34, 39, 49, 54, 59, 69, 89, 99, -1},
};

// The golems stand like pillars, set closer in; a kobold of variant 2
// hugs the wall.
static bool pillarKind(int32_t kind) { return kind == KIND_GOLD_GOLEM || kind == KIND_SILVER_GOLEM; }
static bool wallHugger(int32_t kind, int32_t variant) { return kind == KIND_KOBOLD && variant == 2; }

// A negative count becomes 0, so that entry adds no units; anything above SPAWN_COUNT_MAX is cut
// to it.
static int32_t clampCount(int32_t n) { return n < 0 ? 0 : n > SPAWN_COUNT_MAX ? SPAWN_COUNT_MAX : n; }

// Scans dungeon d's rows up to the first one with a negative floorFrom and returns the first whose
// inclusive range holds the floor, e.g. a 10..14 row matches floor 14. It returns null for a
// dungeon outside the table or when no row matches.
static const FloorSpawnRange* findRow(int32_t d, int32_t floor) {
    if (d < 0 || d >= SPAWN_DUNGEONS) return nullptr;
    for (const FloorSpawnRange& row : gFloorSpawnTable[d]) {
        if (row.floorFrom < 0) break;
        if (floor >= row.floorFrom && floor <= row.floorTo) return &row;
    }
    return nullptr;
}

// The row the floor's enemies come from (a Boss Rush plays dungeon 5's).
static const FloorSpawnRange* floorSpawnRow() { return findRow(gRun.dungeonIndex, gFloorIndex); }

// Dungeon 0 floor 4 and dungeon 4 floors 29 and 99 count as boss floors whatever the table says.
// Any other floor needs isBossFloor and a boss kind among its row's entries before the first -1
// kind.
bool hasBossOnFloor() {
    if (gRun.dungeonIndex == 0 && gFloorIndex == 4) return true;
    if (gRun.dungeonIndex == 4 && (gFloorIndex == 29 || gFloorIndex == 99)) return true;
    if (!isBossFloor()) return false;
    const FloorSpawnRange* row = floorSpawnRow();
    if (!row) return false;
    for (int32_t i = 0; i < SPAWN_ENTRIES && row->entries[i].kind != -1; i++)
        if (isBossKind(row->entries[i].kind)) return true;
    return false;
}

// Only sets flags and never clears any, so the caller starts from a cleared array. With no row for
// the floor it returns before marking even the fixed kinds below. markSummonedKinds is called even
// for a kind outside the array.
void markFloorEnemyKinds(int32_t flags[ENEMY_KIND_CAPACITY]) {
    const FloorSpawnRange* row = floorSpawnRow();
    if (!row) return;
    for (int32_t i = 0; i < SPAWN_ENTRIES && row->entries[i].kind != -1; i++) {
        int32_t k = row->entries[i].kind;
        if (k >= 0 && k < ENEMY_KIND_CAPACITY) flags[k] = 1;
        markSummonedKinds(k, flags);
    }
    // Kinds that behaviours, events and the floor timer may add.
    for (int32_t k : {2, 29, 30, 31, 32, 33, 34, 37}) flags[k] = 1;
}

// The floors whose fixed-floor scripts stage their own enemies.
static bool isStagedFloor(int32_t d, int32_t f) {
    switch (d) {
    case 0: return f == 4;
    case 1: return f == 14;
    case 2: return f == 29;
    case 3: return f == 19 || f == 29 || f == 49;
    case 4: return f == 29 || f == 49 || f == 69 || f == 79 || f == 99;
    case 5: return f == 37 || f == 41 || f == 56 || f == 58;
    default: return false;
    }
}

// Uses only the row's first entry, e.g. three units stand at x -50, -40 and -30, with the outer
// two at z -38. Kinds 70 and 71 sit at z -40 and kinds 23 and 54 at height 15. The first failed
// spawn stops the rest.
static void spawnBossGroup() {
    if (storyFlag(FLAG_DUNGEON_SCENE)) return;
    const FloorSpawnRange* row = floorSpawnRow();
    if (!row) return;
    int32_t k = row->entries[0].kind;
    int32_t n = clampCount(row->entries[0].count);
    if (k == -1 || n == 0) return;
    for (int32_t i = 0; i < n; i++) {
        float x = -40.0f, y = 0.0f, z = -34.0f;
        if (n == 2) x = 10.0f * static_cast<float>(i) - 45.0f;
        if (n == 3) {
            x = 10.0f * static_cast<float>(i) - 50.0f;
            if (i != 1) z = -38.0f;
        }
        if (k == 70 || k == 71) z = -40.0f;
        if (k == 23 || k == 54) y = 15.0f;
        Enemy* e = spawnEnemy(x, y, z, k);
        if (!e) return;
        e->state = ENEMY_ALIVE;
        aiState(*e) = 8;
    }
}

void spawnFloorEnemies() {
    // Staged floors are skipped before the boss test, so their scripts alone decide their enemies.
    if (isStagedFloor(gRun.dungeonIndex, gFloorIndex)) return;
    if (!hasBossOnFloor()) populateFloor();
    else spawnBossGroup();
}

// Cells off the grid count as holding no block, so placeUnit's neighbour checks can step past the
// edge without bounds checks of their own.
static bool cellHoldsBlock(int32_t col, int32_t row) {
    if (col < 0 || row < 0 || col >= MAP_GRID_SIZE || row >= MAP_GRID_SIZE) return false;
    return gFloorGrid.mapGrid[row][col].blockId >= 0;
}

// Swaps each of the first n values with one drawn at random.
static void shuffle(int32_t* v, int32_t n) {
    // Takes a value modulo n, so callers must pass n of at least 1; populateFloor returns earlier
    // for n < 1 and for an empty pool.
    for (int32_t i = 0; i < n; i++) {
        int32_t j = randomInt() % n;
        int32_t t = v[i];
        v[i] = v[j];
        v[j] = t;
    }
}

struct PoolUnit {
    int32_t kind;
    int32_t variant;
};

enum Visitor : int32_t { VISITOR_NONE, VISITOR_EVENT_CREATURE, VISITOR_PARTY };

// One unit of a group in the room at (col, row): up to 100 tries at a
// random point 5..19 from the centre with a clear line and ground under it.
static void placeUnit(int32_t col, int32_t row, int32_t kind, int32_t variant, int32_t visitorKind) {
    // Rooms sit 40 units apart along the negative axes, e.g. col 2, row 1 is centred on (-80,
    // -40).
    float cx = -40.0f * static_cast<float>(col), cz = -40.0f * static_cast<float>(row);
    for (int32_t attempt = 0; attempt < 100; attempt++) {
        float a = randomUnit() * 2.0f * PI;
        float d = randomUnit() * 14.0f + 5.0f;
        float ox = sinf(a) * d, oz = cosf(a) * d;
        float t = 0.0f;
        CollisionHit hit{};
        // A try is dropped when the segment from the centre to the point hits the map.
        if (castMapSegment(cx, 0.5f, cz, ox, 0.0f, oz, &t, &hit)) continue;
        // A visitor takes over the unit's kind but keeps the pool unit's variant, so the pillar
        // and wall tests below see the visitor's kind.
        if (visitorKind >= 0) kind = visitorKind;
        bool pillar = pillarKind(kind);
        bool hugger = wallHugger(kind, variant);
        // E.g. a point 15 from the centre moves to 12.
        if (pillar) {
            ox *= 0.8f;
            oz *= 0.8f;
        }
        // The random point is dropped for a fixed offset beside the first neighbour found holding
        // a block. With none on any side the unit is not placed.
        if (hugger) {
            if (cellHoldsBlock(col, row + 1)) ox = -3.0f, oz = -10.0f;
            else if (cellHoldsBlock(col, row - 1)) ox = -3.0f, oz = 10.0f;
            else if (cellHoldsBlock(col + 1, row) || cellHoldsBlock(col - 1, row)) ox = 10.0f, oz = -3.0f;
            else return;
        }
        CollisionHit ground{};
        // Needs ground under the point that is no lower than -1; otherwise it tries another point.
        if (!findGroundUnder(cx + ox, 0.5f, cz + oz, &ground) || ground.floorHeight < -1.0f) continue;
        if (storyFlag(FLAG_NO_ENEMIES)) return;
        Enemy* e = spawnEnemy(cx + ox, 0.5f, cz + oz, kind);
        if (!e) return;
        e->state = ENEMY_ALIVE;
        e->variant = variant;
        if (pillar) squadAxis(*e) = 1;
        // 2 when the wall found lies on a row neighbour, 1 when on a column neighbour.
        if (hugger) squadAxis(*e) = cellHoldsBlock(col, row + 1) || cellHoldsBlock(col, row - 1) ? 2 : 1;
        return;
    }
}

void populateFloor() {
    static int32_t size[MAP_GRID_SIZE * MAP_GRID_SIZE];
    static PoolUnit pool[SPAWN_POOL_MAX];
    static int32_t order[SPAWN_POOL_MAX];
    int32_t rooms = gFloorPlan.roomCount;
    if (rooms > MAP_GRID_SIZE * MAP_GRID_SIZE) rooms = MAP_GRID_SIZE * MAP_GRID_SIZE;
    // Two rooms stay free of enemies: the first two layout cells, or on a boss floor only the
    // first. A plan of 3 rooms gives one group-sized room.
    int32_t n = rooms - 2;
    if (n < 1) return;
    bool boss = isBossFloor();
    for (int32_t i = 0; i < n; i++) size[i] = ROOM_GROUP_PATTERN[i % 5];
    if (boss)
        for (int32_t i = 0; i < rooms; i++) size[i] = i % 3 + 4;
    shuffle(size, n);

    const FloorSpawnRange* row = floorSpawnRow();
    if (!row) return;
    int32_t poolSize = 0;
    // Each entry appears count times, e.g. (A, 2), (B, 1) gives A, A, B; order then shuffles the
    // indices into that pool.
    for (int32_t i = 0; i < SPAWN_ENTRIES && row->entries[i].kind != -1; i++)
        for (int32_t c = clampCount(row->entries[i].count); c > 0; c--)
            pool[poolSize++] = PoolUnit{row->entries[i].kind, row->entries[i].variant};
    // A row whose counts are all 0 has nothing to place.
    if (poolSize == 0) return;
    for (int32_t i = 0; i < poolSize; i++) order[i] = i;
    shuffle(order, poolSize);

    const GameState& g = runningGameState();
    // Visitors never come on survival runs or boss floors; each one needs its own 1-in-10 roll and
    // its story conditions.
    bool visitors = g.playMode != PLAY_MODE_SURVIVAL && !boss;
    bool pendingA = false, pendingB = false;
    if (visitors) {
        pendingA = randomInt() % 10 == 0 && storyFlag(FLAG_TRIAL_CLEARED) && !storyFlag(FLAG_EVENT_8_5_DUE) && !storyFlag(FLAG_DOOR_ENTRY) && g.date > 7;
        pendingB = randomInt() % 10 == 0 && g.date > 9 && !storyFlag(FLAG_FIFTH_DUNGEON_OPEN) && gRun.dungeonIndex >= 0 &&
                   gRun.dungeonIndex <= 2 && !storyFlag(FLAG_RETINUE_MET);
    }

    int32_t kept = boss ? 1 : 2;
    int32_t filled = 0, next = 0;
    // Rooms are visited row by row, and only cells holding a block count.
    for (int32_t z = 0; z < gFloorGrid.roomsY && z < MAP_GRID_SIZE; z++) {
        for (int32_t x = 0; x < gFloorGrid.roomsX && x < MAP_GRID_SIZE; x++) {
            if (!cellHoldsBlock(x, z)) continue;
            bool empty = false;
            for (int32_t c = 0; c < kept; c++)
                if (gLayoutCells.cells[c].col == x && gLayoutCells.cells[c].row == z) empty = true;
            if (empty) continue;
            // Only the rooms that were given a size take enemies.
            if (filled == (boss ? rooms : n)) return;
            filled++;
            int32_t s = size[filled - 1];
            // A room of size 1 takes two single-unit groups; larger sizes take one group of that
            // many.
            int32_t groups = s < 2 ? 2 : 1;
            int32_t visitor = VISITOR_NONE;
            // The event creature takes the third filled room as one unit. The party takes the
            // second as five units: the wren first, then wanderers.
            if (pendingA && filled == 3) visitor = VISITOR_EVENT_CREATURE, s = 1, groups = 1;
            if (pendingB && filled == 2) visitor = VISITOR_PARTY, s = 5, groups = 1;
            for (int32_t gi = 0; gi < groups; gi++) {
                PoolUnit u = pool[order[next]];
                // The pool is reused from the start once every unit has been used, so rooms never
                // run out of units.
                next = (next + 1) % poolSize;
                int32_t units = s;
                // A pillar of variant 1 or a wall hugger always comes alone, even in a visitor
                // room, cutting the party to one unit.
                if ((pillarKind(u.kind) && u.variant == 1) || wallHugger(u.kind, u.variant)) units = 1;
                for (int32_t j = 0; j < units; j++) {
                    int32_t vk = -1;
                    if (visitor == VISITOR_EVENT_CREATURE) vk = KIND_EVENT_CREATURE;
                    if (visitor == VISITOR_PARTY) vk = j == 0 ? KIND_WREN : KIND_WANDERER;   // the wren and her retinue
                    placeUnit(x, z, u.kind, u.variant, vk);
                }
            }
        }
    }
}

bool isBossKind(int32_t kind) {
    switch (kind) {
    case KIND_KING_SLIME: case KIND_MOUSE_PANEL: case KIND_DUEL_THIEF: case KIND_DUEL_ARCHER: case KIND_GLYPH:
    case KIND_ALMA: case KIND_FATHER: case KIND_KING_KNIGHT: case KIND_KING_BAT: case KIND_KING_PUMPKIN: return true;
    // The kinds listed, plus every kind from KIND_MOUSE_BRAVE to KIND_ARMGOLEM inclusive.
    default: return kind >= KIND_MOUSE_BRAVE && kind <= KIND_ARMGOLEM;
    }
}

// The row drops come from: the floor's, or in a Boss Rush battle the
// course's dungeon at the battle's listed floor.
static const FloorSpawnRange* dropRow() {
    // A negative course means no Boss Rush; the floor's own row is used.
    int32_t course = gRun.bossRushCourse;
    if (course < 0) return floorSpawnRow();
    int32_t b = gRun.bossRushBattle;
    if (course > 4 || b < 0 || b >= BOSS_RUSH_BATTLES || BOSS_RUSH_FLOORS[course][0] < 0) return nullptr;
    // A -1 at or before the battle means the course has fewer battles, e.g. course 1 battle 3
    // gives null, battle 2 dungeon 1's floor-14 row.
    for (int32_t i = 0; i <= b; i++)
        if (BOSS_RUSH_FLOORS[course][i] < 0) return nullptr;
    return findRow(course, BOSS_RUSH_FLOORS[course][b]);
}

int32_t getKindDropItem(int32_t kind, int32_t slot, int32_t variant) {
    if (slot < 0 || slot >= SPAWN_DROPS) return -1;
    // A wisp drops only from slot 1, from its dungeon's entry in gWispDrops.
    if (kind == KIND_WISP) {
        int32_t d = gRun.dungeonIndex;
        return slot == 1 && d >= 0 && d < SPAWN_DUNGEONS ? gWispDrops[d] : -1;
    }
    const FloorSpawnRange* row = dropRow();
    if (!row) return -1;
    int32_t byKind = -1;
    // An entry with the same variant wins at once; otherwise the kind's first entry is used, e.g.
    // entries (K, 0), (K, 2) give entry 0 for variant 3.
    for (int32_t i = 0; i < SPAWN_ENTRIES && row->entries[i].kind != -1; i++) {
        if (row->entries[i].kind != kind) continue;
        if (row->entries[i].variant == variant) return row->drops[i][slot];
        if (byKind < 0) byKind = i;
    }
    return byKind < 0 ? -1 : row->drops[byKind][slot];
}

// Every stage's list of the shipped table ends at its first row.
constexpr PlacementEntry LIST_END = {PLACEMENT_END, 0.0f, 0.0f, 0.0f, 0, 0, 0};
// Rows after each stage's first are zero-initialised, and the first row ends the list, so these
// lists place nothing as written.
PlacementEntry gPlacementTable[PLACEMENT_STAGES][PLACEMENT_ROWS] = {
    {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END},
    {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END},
    {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END}, {LIST_END},
};

constexpr float PLACED_RING_RADIUS = 6.0f;

// One row's units: a single unit on the row's point, several on a ring
// round it, all asleep until the party comes near and held for the row's
// start delay.
static void placeRow(const PlacementEntry& row) {
    // A count of 0 or less places nothing; a full pool stops the row early.
    EnemySpawnState& s = gEnemySpawnState;
    for (int32_t j = 0; j < row.count; j++) {
        Enemy* e = allocEnemy();
        if (!e) return;
        e->kind = row.kind;
        e->home = Vector3{row.x, row.y, row.z};
        e->position = e->home;
        if (row.count > 1) {
            // Evenly spaced angles, e.g. count 4 gives 0, PI/2, PI and 3PI/2; home stays on the
            // row's point.
            float a = 2.0f * PI * static_cast<float>(j) / static_cast<float>(row.count);
            e->position.x = row.x + PLACED_RING_RADIUS * sinf(a);
            e->position.z = row.z + PLACED_RING_RADIUS * cosf(a);
        }
        e->state = ENEMY_ALIVE;
        // Phases are taken from placementOrder in turn, wrapping after ENEMY_PLACEMENT_SLOTS
        // units.
        e->phase = s.placementOrder[s.placementNext % ENEMY_PLACEMENT_SLOTS];
        s.placementNext = (s.placementNext + 1) % ENEMY_PLACEMENT_SLOTS;
        e->level = row.level;
        // E.g. base 50 at level 5 gives 50 * 2.0 = 100 HP, or 10 with FLAG_WEAK_ENEMIES.
        float maxHp = static_cast<float>(enemyKindOf(*e).baseHp) * (1.0f + 0.2f * static_cast<float>(row.level));
        if (storyFlag(FLAG_WEAK_ENEMIES)) maxHp *= 0.1f;
        e->maxHp = e->hp = maxHp;
        e->dormancy = ENEMY_ASLEEP_UNTIL_NEAR;
        e->freezeTimer = row.startDelay;
        e->yaw = PI;
        s.spawnSerial++;
    }
}

void spawnPlacedEnemies() {
    EnemySpawnState& s = gEnemySpawnState;
    // Rows are placed only while the counter is 0; a stage index outside the table places nothing
    // but still advances it.
    if (s.placedOnce == 0 && gStageIndex >= 0 && gStageIndex < PLACEMENT_STAGES) {
        for (const PlacementEntry& row : gPlacementTable[gStageIndex]) {
            if (row.startDelay == PLACEMENT_END) break;
            if (row.startDelay != PLACEMENT_SKIP) placeRow(row);
        }
    }
    // Counts every frame of the floor; held short of wrapping back to 0.
    if (s.placedOnce < INT32_MAX) s.placedOnce++;
}
