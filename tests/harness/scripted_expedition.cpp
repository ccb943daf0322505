#include "tests/harness/scripted_expedition.h"

#include <cmath>
#include <cstdio>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/floor_sight.h"
#include "tests/harness/harness.h"

namespace {

constexpr int32_t SCREEN_TICK_LIMIT = 4000;    // a screen, scene or load that takes longer is stuck
constexpr int32_t FLOOR_TICK_LIMIT = 40000;    // a floor she has not left by then is given up
constexpr int32_t GUILD_VISITS = 3;            // the guild's first visits play their scenes and send her out
constexpr float LOW_HP_SHARE = 0.3f;           // below this share of her HP she looks for the way home
constexpr float FRESH_HP_SHARE = 0.9f;         // the share she wants to meet a dungeon's last row with
constexpr float STEP_ON_REACH = 0.6f;          // she walks this near a gate's middle to stand in it
constexpr float PICKUP_REACH = 1.0f;           // an item on the ground is picked up from this near
constexpr float HURRY_FIGHT_REACH = 8.0f;      // in a hurry she fights an enemy this near
constexpr int32_t GIVE_UP_TICKS = 8000;        // no enemy beaten for this long: she makes for the way on
constexpr int32_t GROW_TICKS = 20000;          // a floor of a dungeon's last row is fought this long
constexpr float LONG_SWING_REACH = 6.0f;       // tried at a goal she can get no nearer to
constexpr float OBJECT_SWING_REACH = 1.0f;     // she swings at a chest or gate this far from its edge
constexpr float CELL = 40.0f;                  // a floor's grid cell
constexpr float WIDTH = 0.6f;                  // half her width, for the lines she walks
// Dungeons 0..4 are the story's; the sixth opens after the ending.
constexpr int32_t STORY_DUNGEONS = 5;
// Five-floor rows of each dungeon's block list, as the list shows them;
// the row after them, once offered, is the Boss Rush.
constexpr int32_t DUNGEON_BLOCKS[6] = {1, 3, 6, 10, 20, 12};

bool sceneOrDialog() { return gEventReady != 0 || isDialogActive(); }

// A scene runs, or a message stands open waiting to be read (a press while
// it closes would reach the screen under it).
bool waitsForConfirm() {
    return gEventReady != 0 || (gMessageWindow.openCounter >= 8 && !gMessageWindow.closing) ||
           (gYesNoWindow.openCounter > 0 && gYesNoWindow.closingCounter == 0);
}

// One tick with the pad idle, or confirming every other tick through a
// story scene or an open message.
void idleTick(int32_t t) { holdButtons(waitsForConfirm() && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1); }

bool waitUntil(bool (*done)(), int32_t limit = SCREEN_TICK_LIMIT) {
    for (int32_t t = 0; t < limit; ++t) {
        if (done()) return true;
        idleTick(t);
    }
    return done();
}

bool onTownMap() {
    return gGameMode == GAME_MODE_WORLD_MAP && !isSceneLoading() && gEventReady == 0 &&
           gWorldMap.clock > (float)WORLD_MAP_CHOICE_TICKS && gWorldMap.leaveCounter == 0;
}

bool onShopFloor() {
    return gGameMode == GAME_MODE_FIELD && !isSceneLoading() && gEventReady == 0 &&
           gShopFloor.shopFloorState == SHOP_FLOOR_WALKING && gParty.actionState == 0;
}

// ---- The town map.

// The button that takes the map's cursor one place nearer the adventurers'
// guild, which stands alone at the right of the map's upper row: from the
// lower rows up the right-hand column, along the upper row from the left
// (wrapping past its left end).
uint16_t towardGuild(int32_t place) {
    switch (place) {
    case TOWN_PLACE_SHOP: return BUTTON_RIGHT;     // to the merchants' guild
    case TOWN_PLACE_PLAZA: return BUTTON_UP;       // to the church
    case TOWN_PLACE_MARKET: return BUTTON_UP;      // to the tavern
    case TOWN_PLACE_TAVERN: return BUTTON_LEFT;    // past the row's left end
    case TOWN_PLACE_CHURCH: return BUTTON_RIGHT;
    default: return BUTTON_UP;                     // from the merchants' guild
    }
}

// On the town map: the cursor to the adventurers' guild and chosen; true once
// its screen has come up.
bool chooseGuild() {
    if (!waitUntil(onTownMap)) return false;
    if (gWorldMap.placeState[TOWN_PLACE_ADVENTURERS_GUILD] == PLACE_CLOSED) return false;
    for (int32_t i = 0; i < 8 && gWorldMap.cursorPlace != TOWN_PLACE_ADVENTURERS_GUILD; ++i)
        tapButtons(towardGuild(gWorldMap.cursorPlace), 2);
    if (gWorldMap.cursorPlace != TOWN_PLACE_ADVENTURERS_GUILD) return false;
    tapButtons(BUTTON_CONFIRM, 1);
    return waitUntil([] { return gGameMode != GAME_MODE_WORLD_MAP && !isSceneLoading(); });
}

// ---- The departure screen.

bool departureWaits() {
    const DepartureScreenState& d = gDepartureScreen;
    return gGameMode == GAME_MODE_DEPARTURE && !isSceneLoading() && !sceneOrDialog() && d.frameCount > 1 &&
           d.leaveMode == DEPARTURE_STAYS && d.introState == 0;
}

// The dungeon the trip is for (EXPEDITION_NEWEST_DUNGEON: the newest open).
int32_t gWantedDungeon = EXPEDITION_NEWEST_DUNGEON;

// The dungeon that suits her: the one wanted, else the newest the story has
// opened; and in it the row after the deepest floor she has reached, as far
// as the list is open (never the Boss Rush).
void chooseDungeon(int32_t& dungeon, int32_t& block) {
    const DepartureScreenState& d = gDepartureScreen;
    const GameState& game = runningGameState();
    dungeon = d.dungeonCount - 1 < STORY_DUNGEONS - 1 ? d.dungeonCount - 1 : STORY_DUNGEONS - 1;
    if (gWantedDungeon >= 0 && gWantedDungeon < dungeon) dungeon = gWantedDungeon;
    int32_t next = (game.deepestFloors[dungeon] + 1) / 5;
    int32_t last = d.unlocked[dungeon] - 1;
    if (last > DUNGEON_BLOCKS[dungeon] - 1) last = DUNGEON_BLOCKS[dungeon] - 1;
    block = next < last ? next : last;
    if (block < 0) block = 0;
}

// Steps a cursor word to want with the two buttons, one tap at a time.
bool stepCursor(const int32_t& cursor, int32_t want, uint16_t less, uint16_t more) {
    for (int32_t i = 0; i < 40 && cursor != want; ++i) tapButtons(cursor < want ? more : less, 2);
    return cursor == want;
}

// What she packs into the bag before she departs (noviceExpedition's
// gear): stored item keys, one bag row each.
const int32_t* gPacked = nullptr;
int32_t gPackedCount = 0;

// On the bag list: each key to pack into the next bag row, from the storage
// list the row's confirm opens. False when a key could not be packed.
bool packBag() {
    DepartureScreenState& d = gDepartureScreen;
    for (int32_t i = 0; i < gPackedCount && i < gBagCapacity; ++i) {
        if (d.bagState != BAG_LIST_FOCUS || !stepCursor(d.bagCursor, i + 1, BUTTON_UP, BUTTON_DOWN)) return false;
        tapButtons(BUTTON_CONFIRM, ITEM_LIST_SLIDE_TICKS + 2);
        if (d.bagState != BAG_CHOOSING) return false;
        const ItemListState& s = gItemList;
        int32_t entry = -1;
        for (int32_t p = 0; p < s.pageCount && entry < 0; ++p)
            for (int32_t c = 0; c < s.pageSize[p] && entry < 0; ++c)
                if (s.entries[s.pageStart[p] + c].key == gPacked[i]) entry = s.pageStart[p] + c;
        if (entry < 0 || !pointListAtEntry(entry)) return false;
        tapButtons(BUTTON_CONFIRM, ITEM_LIST_FLASH_TICKS + 2);
        if (gBag[i] != gPacked[i] || !waitUntil(departureWaits)) return false;
    }
    return true;
}

// From the guild's screen to the first floor: the adventurer under the
// cursor hired (the list's first when the cursor is on "Leave" or she is
// refused), the bag packed with what she takes (nothing, but for a
// newcomer's gear), and the dungeon and row chosen when the map is
// offered. True once the screen has left for a floor.
bool departFromGuild() {
    DepartureScreenState& d = gDepartureScreen;
    if (!waitUntil(departureWaits)) return false;
    if (d.adventurerCursor == 0) tapButtons(BUTTON_DOWN, 2);
    tapButtons(BUTTON_CONFIRM, 2);
    if (d.adventurerMode) {
        stepCursor(d.adventurerCursor, 1, BUTTON_UP, BUTTON_DOWN);
        tapButtons(BUTTON_CONFIRM, 2);
    }
    if (d.adventurerMode || !waitUntil(departureWaits)) return false;
    if (d.bagState == BAG_CHOOSING) tapButtons(BUTTON_CANCEL, 2);
    if (!packBag()) {
        fprintf(stderr, "expedition: the bag was not packed (bag state %d, row %d)\n", (int)d.bagState,
                (int)d.bagCursor);
        return false;
    }
    if (!stepCursor(d.bagCursor, 0, BUTTON_UP, BUTTON_DOWN)) return false;
    tapButtons(BUTTON_CONFIRM, 2);
    if (d.dungeonMode) {
        int32_t dungeon = 0, block = 0;
        chooseDungeon(dungeon, block);
        if (!stepCursor(d.dungeonCursor, dungeon, BUTTON_LEFT, BUTTON_RIGHT)) return false;
        tapButtons(BUTTON_CONFIRM, 2);
        if (!d.floorMode || !stepCursor(d.floorCursor, block, BUTTON_UP, BUTTON_DOWN)) return false;
        tapButtons(BUTTON_CONFIRM, 2);
    }
    return waitUntil([] { return gGameMode == GAME_MODE_FIELD && !isSceneLoading(); });
}

// ---- The way through a floor: its rooms, a cell of the grid each, joined
// where the line between two neighbours' middles is open. Coarse, but it
// keeps her out of dead ends; within sight she walks straight.

struct Cell {
    int32_t col = -1, row = -1;
};
Cell cellAt(const Vector3& p) { return Cell{(int32_t)lroundf(-p.x / CELL), (int32_t)lroundf(-p.z / CELL)}; }
Vector3 cellMiddle(Cell c, float y) { return Vector3{-CELL * (float)c.col, y, -CELL * (float)c.row}; }
bool isRoom(Cell c) { return roomAt(c.col, c.row); }

const int32_t SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

struct Rooms {
    uint8_t open[MAP_GRID_SIZE][MAP_GRID_SIZE];   // [row][col]: bit k the way to SIDES[k]
    int8_t from[MAP_GRID_SIZE][MAP_GRID_SIZE];    // the search's step back; -1 the start
    int32_t steps[MAP_GRID_SIZE][MAP_GRID_SIZE];  // -1 not reached
    int32_t queue[MAP_GRID_SIZE * MAP_GRID_SIZE];
};
Rooms gRooms;

void joinRooms() {
    for (int32_t r = 0; r < MAP_GRID_SIZE; ++r)
        for (int32_t c = 0; c < MAP_GRID_SIZE; ++c) {
            gRooms.open[r][c] = 0;
            if (!roomAt(c, r)) continue;
            for (int32_t k = 0; k < 4; ++k) {
                Cell n{c + SIDES[k][0], r + SIDES[k][1]};
                if (isRoom(n) && segmentOpen(-CELL * (float)c, -CELL * (float)r, -CELL * (float)SIDES[k][0],
                                             -CELL * (float)SIDES[k][1]))
                    gRooms.open[r][c] |= (uint8_t)(1 << k);
            }
        }
}

void searchRooms(Cell start) {
    for (auto& row : gRooms.steps)
        for (int32_t& s : row) s = -1;
    if (!isRoom(start)) return;
    int32_t head = 0, tail = 0;
    gRooms.queue[tail++] = start.row * MAP_GRID_SIZE + start.col;
    gRooms.steps[start.row][start.col] = 0;
    gRooms.from[start.row][start.col] = -1;
    while (head < tail) {
        int32_t r = gRooms.queue[head] / MAP_GRID_SIZE, c = gRooms.queue[head] % MAP_GRID_SIZE;
        ++head;
        for (int32_t k = 0; k < 4; ++k) {
            if (!(gRooms.open[r][c] & (1 << k))) continue;
            int32_t nc = c + SIDES[k][0], nr = r + SIDES[k][1];
            if (gRooms.steps[nr][nc] >= 0) continue;
            gRooms.steps[nr][nc] = gRooms.steps[r][c] + 1;
            gRooms.from[nr][nc] = (int8_t)k;
            gRooms.queue[tail++] = nr * MAP_GRID_SIZE + nc;
        }
    }
}

// Rooms between her and p (searchRooms from her room must have run);
// NO_WAY when no way is known.
constexpr int32_t NO_WAY = 1000;
int32_t roomsTo(const Vector3& p) {
    Cell c = cellAt(p);
    return isRoom(c) && gRooms.steps[c.row][c.col] >= 0 ? gRooms.steps[c.row][c.col] : NO_WAY;
}

// The line from where she stands keeps over the rooms: outside them there
// is no wall for a line to meet, only the floor's edge.
constexpr float OVER_ROOMS_STEP = 4.0f;
bool overRooms(float dx, float dz, float d) {
    const Vector3& at = gParty.positions[0];
    for (float s = 0.0f; s < d; s += OVER_ROOMS_STEP)
        if (!isRoom(cellAt(Vector3{at.x + dx * s / d, at.y, at.z + dz * s / d}))) return false;
    return true;
}

// A line as wide as she is from where she stands, over the rooms.
bool inSight(float x, float z) {
    const Vector3& at = gParty.positions[0];
    float dx = x - at.x, dz = z - at.z, d = sqrtf(dx * dx + dz * dz);
    if (d < 0.001f) return true;
    if (!overRooms(dx, dz, d)) return false;
    float sx = -dz / d * WIDTH, sz = dx / d * WIDTH;
    return segmentOpen(at.x, at.z, dx, dz) && segmentOpen(at.x + sx, at.z + sz, dx, dz) &&
           segmentOpen(at.x - sx, at.z - sz, dx, dz);
}

// The point she heads for on her way to goal: the goal when it is in sight
// or no way is known; else the middle of the room nearest the goal along
// the way that she sees, or her own room's middle.
Vector3 wayPoint(const Vector3& goal) {
    const Vector3& at = gParty.positions[0];
    Cell here = cellAt(at), there = cellAt(goal);
    int32_t rooms = roomsTo(goal);
    if (rooms == 0 || rooms == NO_WAY || inSight(goal.x, goal.z)) return goal;
    for (Cell c = there;;) {
        Vector3 m = cellMiddle(c, at.y);
        if (inSight(m.x, m.z)) return m;
        int32_t k = gRooms.from[c.row][c.col];
        if (k < 0) break;
        c = Cell{c.col - SIDES[k][0], c.row - SIDES[k][1]};
    }
    return cellMiddle(here, at.y);
}

// ---- A floor, played.

enum GoalKind {
    GOAL_NONE, GOAL_ENEMY, GOAL_CHEST, GOAL_ITEM, GOAL_GATE_TO_OPEN, GOAL_CIRCLE, GOAL_RETURN, GOAL_STAGED, GOAL_MEET,
    GOAL_LOOK   // a newcomer's walk to a room she has not looked over
};

struct Goal {
    GoalKind kind = GOAL_NONE;
    Vector3 at{};
    float body = 0.0f;   // a floor object's reach from its middle: she swings from its edge
    const Enemy* enemy = nullptr;
};

float bodyOf(const FloorObject& o) { return o.size.x * FLOOR_OBJECT_KINDS[o.kind].values[0]; }

float distanceTo(const Vector3& p) {
    const Vector3& at = gParty.positions[0];
    float dx = p.x - at.x, dz = p.z - at.z;
    return sqrtf(dx * dx + dz * dz);
}

// The nearest of the candidates by the rooms between, then by the straight line.
struct Nearest {
    bool found = false;
    Vector3 at{};
    float body = 0.0f;
    const Enemy* enemy = nullptr;
    int32_t rooms = 0;
    float distance = 0.0f;
    void offer(const Vector3& p, float objectBody = 0.0f, const Enemy* e = nullptr) {
        int32_t n = roomsTo(p);
        float d = distanceTo(p);
        if (found && (n > rooms || (n == rooms && d >= distance))) return;
        found = true;
        at = p;
        body = objectBody;
        enemy = e;
        rooms = n;
        distance = d;
    }
};

// A newcomer's trip (noviceExpedition): she acts only on what she has seen
// on the screen, and looks through the rooms for the rest.
bool gNewcomer = false;
constexpr float NEWCOMER_LOW_HP_SHARE = 1.0f / 3.0f;
constexpr float ROOM_SIGHT_REACH = 30.0f;      // rooms farther than this are not looked for on the screen
constexpr int32_t ROOM_LOOK_TICKS = 900;       // a room she cannot get into is given up after this long
struct Sighting {
    bool circle = false, gate = false;         // the floor's ways, once seen
    uint8_t looked[MAP_GRID_SIZE][MAP_GRID_SIZE] = {};   // [row][col]: rooms looked over
    Cell heading;                              // the room she is on her way to look over
    int32_t headingTicks = 0;
    bool lookedAll = false;                    // every room looked over once, no way seen
};
Sighting gSighting;

bool hpLow() {
    int32_t most = chosenMaxHp();
    return most > 0 && gParty.hp < (gNewcomer ? NEWCOMER_LOW_HP_SHARE : LOW_HP_SHARE) * (float)most;
}

// The nearest room by the way she has not looked over yet: a room is looked
// over once its middle has been on the screen in the open. When every room
// she can reach has been, and lookAgain, she looks them over again (the way
// on may show only once the floor's enemies are beaten); false when none is
// left to look over.
bool roomToLookOver(Cell& room, bool lookAgain) {
    const Vector3& at = gParty.positions[0];
    for (int32_t r = 0; r < MAP_GRID_SIZE; ++r)
        for (int32_t c = 0; c < MAP_GRID_SIZE; ++c) {
            const Vector3 middle = cellMiddle(Cell{c, r}, at.y);
            if (!gSighting.looked[r][c] && isRoom(Cell{c, r}) && distanceTo(middle) < ROOM_SIGHT_REACH &&
                inPlayersSight(middle))
                gSighting.looked[r][c] = 1;
        }
    for (int32_t pass = 0; pass < 2; ++pass) {
        int32_t best = NO_WAY;
        for (int32_t r = 0; r < MAP_GRID_SIZE; ++r)
            for (int32_t c = 0; c < MAP_GRID_SIZE; ++c) {
                const int32_t steps = gRooms.steps[r][c];
                if (steps < 0 || gSighting.looked[r][c] || steps >= best) continue;
                best = steps;
                room = Cell{c, r};
            }
        if (best == NO_WAY) {
            if (!lookAgain) return false;
            gSighting.lookedAll = true;
            for (auto& row : gSighting.looked)
                for (uint8_t& looked : row) looked = 0;
            continue;
        }
        // A room whose middle she does not see in a long while is passed over.
        if (room.col == gSighting.heading.col && room.row == gSighting.heading.row) {
            if (++gSighting.headingTicks > ROOM_LOOK_TICKS) {
                gSighting.looked[room.row][room.col] = 1;
                gSighting.headingTicks = 0;
            }
        } else {
            gSighting.heading = room;
            gSighting.headingTicks = 0;
        }
        return true;
    }
    return false;
}

// The thing is hers to go for: any, for a player who knows the floor; what
// is on the screen, for a newcomer.
bool seen(const Vector3& p) { return !gNewcomer || inPlayersSight(p); }

// A way on or home, once the newcomer has had it on the screen.
const FloorObject* sightedWay(const FloorObject* way, bool& sighted) {
    if (!gNewcomer || !way) return way;
    if (!sighted) sighted = inPlayersSight(way->position);
    return sighted ? way : nullptr;
}

const FloorObject* findObject(int32_t kind) {
    const FloorObject* best = nullptr;
    for (int32_t i = 0; i < gFloorObjectsEnd && i < FLOOR_OBJECT_MAX; ++i) {
        const FloorObject& o = gFloorObjects[i];
        if (o.kind != kind || o.state == FLOOR_OBJECT_HIDDEN || o.state == FLOOR_OBJECT_OPENED) continue;
        if (!best || distanceTo(o.position) < distanceTo(best->position)) best = &o;
    }
    return best;
}

// The trip's pace (scriptedExpedition's), and on this floor whether she has
// given up the enemies she cannot get at.
ExpeditionPace gPace = EXPEDITION_CLEARS;
bool gGivenUp = false;
bool gMeetsCreature = false;

// In a hurry to a dungeon's last boss, on the floor before its last row: a
// defeat there keeps none of the floors passed, so unless she is near her
// full HP she goes home by this floor's gate, and the next trip sets out
// from the last row whole.
bool tiredBeforeLastRow() {
    const int32_t dungeon = gRun.dungeonIndex;
    if (gPace != EXPEDITION_HURRIES || dungeon < 0 || dungeon >= STORY_DUNGEONS) return false;
    const int32_t most = chosenMaxHp();
    return gFloorIndex + 1 == (DUNGEON_BLOCKS[dungeon] - 1) * 5 && most > 0 && gParty.hp < FRESH_HP_SHARE * (float)most;
}

// The last row of a story dungeon, before its last boss: for a while on
// each of its floors she fights as if clearing it, even in a hurry, to grow
// before the boss (a level gained fills her HP).
bool onLastRow() {
    const int32_t dungeon = gRun.dungeonIndex;
    return dungeon >= 0 && dungeon < STORY_DUNGEONS && gFloorIndex >= (DUNGEON_BLOCKS[dungeon] - 1) * 5;
}
bool gGrows = false;

// A crab turns aside every blow but those on the middle of its face, and
// its bulk pushes her off: she goes round to stand before it and strikes
// from there, as a player who has seen her blows glance off does.
constexpr float CRAB_STAND = 4.0f;           // before its face, where its push leaves her
constexpr float CRAB_STRIKE_REACH = 5.0f;    // she strikes its face from this near
constexpr float CRAB_FACE = 0.25f * PI;      // she is before it within this of its heading

bool isCrab(const Enemy& e) { return e.kind == KIND_CRAB || e.kind == KIND_CRAB_BLACK; }

// Where she stands to strike the crab: before its face when she is on its
// front half, else first at its side, on her way round.
Vector3 crabStand(const Enemy& crab, float& offFace) {
    const Vector3& at = gParty.positions[0];
    offFace = atan2f(at.x - crab.position.x, at.z - crab.position.z) - crab.yaw;
    while (offFace > PI) offFace -= 2.0f * PI;
    while (offFace < -PI) offFace += 2.0f * PI;
    float heading = crab.yaw;
    if (fabsf(offFace) > PI / 2.0f) heading += offFace > 0.0f ? PI / 2.0f : -PI / 2.0f;
    return Vector3{crab.position.x + CRAB_STAND * sinf(heading), at.y, crab.position.z + CRAB_STAND * cosf(heading)};
}

// What she goes for next: the enemies first, then, while her bag has room,
// the closed chests (a trapped one looks the same, so she opens those too)
// and the items on the ground, then the way on, or home when she wants to
// go home and this floor offers a way. In a hurry, where the floor shows a
// way on she fights only the enemies in her room and near, and leaves the
// chests and items; once she has given up the enemies left, she makes for
// the way on and fights none (the one near her may be the one out of reach).
// The little creature that wanders the floors: its meetings are the story's
// (they call the lancer to the shop), so she walks up to it before anything.
constexpr int32_t KIND_STORY_CREATURE = 29;

bool creatureToMeet(const Enemy& e) { return e.state == ENEMY_ALIVE && e.kind == KIND_STORY_CREATURE && creatureMet(e) == 0; }

// A newcomer with nothing in sight to fight or take: the rooms she has not
// looked over first, then the way she has seen (home by a gate, else on).
Goal newcomerWayOn(const FloorObject* gate, const FloorObject* circle, bool wantsHome) {
    Cell room;
    const bool wayKnown = gate || circle;
    if ((!wayKnown || !hpLow()) && roomToLookOver(room, !wayKnown))
        return Goal{GOAL_LOOK, cellMiddle(room, gParty.positions[0].y)};
    if (gate && (wantsHome || !circle))
        return Goal{gate->state == FLOOR_OBJECT_ACTIVE ? GOAL_RETURN : GOAL_GATE_TO_OPEN, gate->position,
                    bodyOf(*gate)};
    if (circle) return Goal{GOAL_CIRCLE, circle->position};
    return Goal{};
}

Goal chooseGoal(bool wantsHome) {
    Nearest enemy, chest, item, creature;
    for (const Enemy& e : gEnemies) {
        if (gMeetsCreature && creatureToMeet(e)) creature.offer(e.position, 0.0f, &e);
        else if (e.state == ENEMY_ALIVE && seen(e.position)) enemy.offer(e.position, 0.0f, &e);
    }
    if (creature.found) return Goal{GOAL_MEET, creature.at, 0.0f, creature.enemy};
    const FloorObject* gate = sightedWay(findObject(FLOOR_OBJECT_RETURN_GATE), gSighting.gate);
    const FloorObject* circle = sightedWay(findObject(FLOOR_OBJECT_MAGIC_CIRCLE), gSighting.circle);
    // A newcomer low on HP stops fighting and makes for the way she knows,
    // or looks for one.
    const bool hurries = ((gPace == EXPEDITION_HURRIES && !gGrows) || gGivenUp) && (gate || circle);
    const bool fightsNear = hurries && !gGivenUp && enemy.rooms == 0 && enemy.distance < HURRY_FIGHT_REACH;
    // A newcomer who has given up the enemies she cannot get at, with no
    // way on seen yet, leaves them and goes on looking the rooms over.
    const bool leavesThem = gNewcomer && gGivenUp && !gate && !circle;
    if (enemy.found && (!hurries || fightsNear) && !leavesThem)
        return Goal{GOAL_ENEMY, enemy.at, 0.0f, enemy.enemy};
    for (int32_t i = 0; i < gFloorObjectsEnd && i < FLOOR_OBJECT_MAX; ++i) {
        const FloorObject& o = gFloorObjects[i];
        bool chestKind = o.kind == FLOOR_OBJECT_CHEST || o.kind == FLOOR_OBJECT_TRAP_CHEST;
        if (chestKind && o.state == FLOOR_OBJECT_IDLE && o.hitPoints != -1 && seen(o.position))
            chest.offer(o.position, bodyOf(o));
    }
    const bool bagFull = isBagFull() || hurries;   // in a hurry she takes nothing
    if (chest.found && !bagFull) return Goal{GOAL_CHEST, chest.at, chest.body};
    if (!bagFull) {
        for (const Pickup& p : gPickups)
            if (p.kind >= PICKUP_ITEM_FIRST && p.state != PICKUP_RISING && seen(Vector3{p.x, p.y, p.z}))
                item.offer(Vector3{p.x, p.y, p.z});
        if (item.found) return Goal{GOAL_ITEM, item.at};
    }
    // Every room looked over and no way on seen (the first dungeon's last
    // floor shows only its chest, whose opening opens the gate home): the
    // chest she sees is all there is to try, full bag or not.
    if (gNewcomer && gSighting.lookedAll && !gate && !circle && chest.found)
        return Goal{GOAL_CHEST, chest.at, chest.body};
    if (gNewcomer) return newcomerWayOn(gate, circle, wantsHome);
    if (gate && (wantsHome || !circle))
        return Goal{gate->state == FLOOR_OBJECT_ACTIVE ? GOAL_RETURN : GOAL_GATE_TO_OPEN, gate->position,
                    bodyOf(*gate)};
    if (circle) return Goal{GOAL_CIRCLE, circle->position};
    // No way on shows: a chest is all there is to try, full bag or not.
    if (chest.found) return Goal{GOAL_CHEST, chest.at, chest.body};
    return Goal{};
}

struct FloorPlay {
    int32_t ticks = 0;
    bool swung = false;
    Vector3 lastSpot{};
    int32_t unstick = 0, unstickTurn = 0;
    Goal goal;
};

// Caught on something the way does not know of: every other time a swing at
// a goal just out of reach, else a while in a direction of her own, a
// quarter turn on from the last. True for the swing.
bool checkStuck(FloorPlay& f, float distance) {
    if (f.ticks % FIGHT_STUCK_TICKS != 0) return false;
    const Vector3& at = gParty.positions[0];
    float mx = at.x - f.lastSpot.x, mz = at.z - f.lastSpot.z;
    f.lastSpot = at;
    if (mx * mx + mz * mz >= 1.0f || gParty.actionState != 0) return false;
    if (++f.unstickTurn % 2 == 0 && distance < LONG_SWING_REACH) return true;
    f.unstick = FIGHT_UNSTICK_TICKS;
    return false;
}

// Where a boss's staging wants her (the archer's garden): straight there,
// a blow when near if it asks for one or when she is stuck.
uint16_t steerStaged(FloorPlay& f, const StagedGoal& staged) {
    f.goal = Goal{GOAL_STAGED, staged.at};
    float distance = distanceTo(staged.at);
    bool stuck = false;
    if (f.ticks % FIGHT_STUCK_TICKS == 0) {
        const Vector3& at = gParty.positions[0];
        float mx = at.x - f.lastSpot.x, mz = at.z - f.lastSpot.z;
        stuck = mx * mx + mz * mz < 1.0f && distance > staged.reach;
        f.lastSpot = at;
    }
    uint16_t buttons = distance > staged.reach || staged.swing ? padToward(staged.at.x, staged.at.z) : 0;
    bool blow = (distance < staged.reach && staged.swing) || stuck;
    if (blow && !f.swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
    return buttons;
}

// Before the crab's face, a blow at it; else round to the place to stand.
uint16_t steerAtCrab(FloorPlay& f) {
    const Enemy& crab = *f.goal.enemy;
    float offFace = 0.0f;
    const Vector3 stand = crabStand(crab, offFace);
    if (fabsf(offFace) < CRAB_FACE && distanceTo(crab.position) < CRAB_STRIKE_REACH) {
        uint16_t buttons = padToward(crab.position.x, crab.position.z);
        if (!f.swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
        return buttons;
    }
    const Vector3 aim = wayPoint(stand);
    return padToward(aim.x, aim.z);
}

// The buttons of a tick on which she is free to move.
uint16_t steer(FloorPlay& f, bool wantsHome) {
    StagedGoal staged = archerDuelGoal();
    if (!staged.any) staged = finalFloorGoal();
    if (staged.any) return steerStaged(f, staged);
    f.goal = chooseGoal(wantsHome);
    if (f.goal.kind == GOAL_NONE) return 0;
    if (f.goal.kind == GOAL_ENEMY && isCrab(*f.goal.enemy)) return steerAtCrab(f);
    const Vector3& at = gParty.positions[0];
    float distance = distanceTo(f.goal.at);
    bool swingAt = f.goal.kind == GOAL_ENEMY || f.goal.kind == GOAL_CHEST || f.goal.kind == GOAL_GATE_TO_OPEN;
    bool longSwing = checkStuck(f, distance) && swingAt;
    Vector3 aim = wayPoint(f.goal.at);
    if (f.unstick > 0) {
        --f.unstick;
        float a = (float)f.unstickTurn * (PI / 2.0f) + 0.3f;
        aim = Vector3{at.x + 10.0f * sinf(a), at.y, at.z + 10.0f * cosf(a)};
    }
    uint16_t buttons = 0;
    if (swingAt) {
        bool near = distance < (f.goal.body > 0.0f ? f.goal.body + OBJECT_SWING_REACH : FIGHT_SWING_REACH) || longSwing;
        buttons = near ? padToward(f.goal.at.x, f.goal.at.z) : padToward(aim.x, aim.z);
        // An attack starts on a press, with her turned by the pad first.
        if (near && !f.swung && gParty.actionState == 0) buttons |= BUTTON_CONFIRM;
    } else if (f.goal.kind == GOAL_ITEM) {
        if (distance > PICKUP_REACH) buttons = padToward(aim.x, aim.z);
        else if (gParty.nearestPickup >= 0 && !f.swung && gParty.actionState == 0) buttons = BUTTON_CONFIRM;
    } else if (f.goal.kind == GOAL_MEET || f.goal.kind == GOAL_LOOK) {
        buttons = padToward(aim.x, aim.z);
    } else if (gRun.gatePrompt < 0) {
        // Its question was answered no while she passed: out of its reach
        // and back, so that it asks again.
        buttons = padToward(2.0f * at.x - f.goal.at.x, 2.0f * at.z - f.goal.at.z);
    } else if (distance > STEP_ON_REACH) {
        buttons = padToward(aim.x, aim.z);
    }
    return buttons;
}

// A yes/no window on the floor: "Equip items in bag?" yes; a gate's question
// yes when that gate is where she is going, no when she only passed it.
uint16_t answer(const FloorPlay& f) {
    if (gRun.equipPrompt > 0) return BUTTON_CONFIRM;
    bool wanted = gRun.gateIsReturn ? f.goal.kind == GOAL_RETURN : f.goal.kind == GOAL_CIRCLE;
    return wanted ? BUTTON_CONFIRM : BUTTON_CANCEL;
}

enum FloorEnd { FLOOR_LEFT, RUN_ENDED, FLOOR_STUCK };

// What the chosen adventurer's five pieces add to her four stats.
int32_t gearStats() {
    int32_t totals[ITEM_STAT_COUNT] = {};
    if (gChosenAdventurer < 0 || gChosenAdventurer >= ADVENTURER_COUNT) return 0;
    const AdventurerRecord& a = runningGameState().adventurers[gChosenAdventurer];
    for (int32_t key : a.equipment) getItemStats(key, totals);
    return totals[0] + totals[1] + totals[2] + totals[3];
}

// Plays the floor she stands on until she has left it by a gate or the run
// has ended; counts it cleared when none of its enemies was left alive.
FloorEnd playFloor(bool wantsHome, ExpeditionResult& result) {
    const int32_t floor = gFloorIndex;
    FloorPlay f;
    f.lastSpot = gParty.positions[0];
    bool joined = false, clear = false;
    int32_t alive = countEnemies(ENEMY_ALIVE), lastBeaten = 0;
    gGivenUp = false;
    gSighting = Sighting{};
    const int32_t noted = result.floorsPassed;   // this floor's place among the trip's
    if (noted < EXPEDITION_FLOORS_NOTED) result.wayFoundTicks[noted] = -1;
    const bool grows = onLastRow();
    gGrows = grows;
    for (; f.ticks < FLOOR_TICK_LIMIT; ++f.ticks) {
        if (gGameMode != GAME_MODE_FIELD || gRun.runEndState != RUN_GOES_ON) break;
        if (gFloorIndex != floor && !isSceneLoading()) break;
        uint16_t buttons = 0;
        if (isSceneLoading()) {
            buttons = 0;   // through the gate: the screen fades out into the next floor
        } else if (gYesNoWindow.openCounter > 0) {
            buttons = f.ticks % 2 == 0 && gYesNoWindow.closingCounter == 0 ? answer(f) : 0;
        } else if (sceneOrDialog()) {
            buttons = f.ticks % 2 == 0 && waitsForConfirm() ? BUTTON_CONFIRM : 0;
        } else if (gRun.playerControl == PLAYER_FREE && gRun.floorIntroTimer == 0) {
            // Her room's way is searched afresh each tick; the joins once a floor.
            if (!joined) joinRooms();
            joined = true;
            if (result.gearStats < 0) result.gearStats = gearStats();
            searchRooms(cellAt(gParty.positions[0]));
            buttons = steer(f, wantsHome || hpLow() || tiredBeforeLastRow());
        } else if (gRun.playerControl == PLAYER_SCRIPTED_WALK) {
            // A scripted walk goes as far as the pad takes her: on toward
            // where the floor's staging wants her.
            const StagedGoal staged = finalFloorGoal();
            if (staged.any) buttons = padToward(staged.at.x, staged.at.z);
        }
        f.swung = (buttons & BUTTON_CONFIRM) != 0;
        if (gNewcomer && noted < EXPEDITION_FLOORS_NOTED && result.wayFoundTicks[noted] < 0 &&
            (gSighting.circle || gSighting.gate))
            result.wayFoundTicks[noted] = f.ticks;
        holdButtons(buttons, 1);
        if (countEnemies(ENEMY_ALIVE) == 0 && countEnemies(ENEMY_DYING) == 0 && gRun.floorIntroTimer == 0) clear = true;
        // The enemies left out of her reach: no one beaten in a long while.
        if (countEnemies(ENEMY_ALIVE) < alive) lastBeaten = f.ticks;
        alive = countEnemies(ENEMY_ALIVE);
        if (f.ticks - lastBeaten > GIVE_UP_TICKS) gGivenUp = true;
        gGrows = grows && f.ticks < GROW_TICKS;
    }
    if (f.ticks >= FLOOR_TICK_LIMIT) {
        fprintf(stderr, "expedition: dungeon %d floor %d not left after %d ticks (goal %d, %d enemies)\n",
                (int)gRun.dungeonIndex, (int)floor, (int)f.ticks, (int)f.goal.kind, (int)countEnemies(ENEMY_ALIVE));
        return FLOOR_STUCK;
    }
    if (clear && gRun.runEndState != RUN_DEFEATED) ++result.floorsCleared;
    return gFloorIndex != floor && gRun.runEndState == RUN_GOES_ON ? FLOOR_LEFT : RUN_ENDED;
}

// ---- Home.

bool bagEmpty() {
    for (int32_t key : gBag)
        if (key != ITEM_KEY_NONE) return false;
    return true;
}

// The item choice after the run: the whole bag taken home after a return,
// or after a defeat the first item of the bag kept.
bool bringItemsHome() {
    // Ticks spent choosing; past the limit whatever is chosen is taken.
    constexpr int32_t CHOOSING_LIMIT = 200;
    int32_t choosing = 0;
    for (int32_t t = 0; t < SCREEN_TICK_LIMIT; ++t) {
        if (gGameMode == GAME_MODE_WORLD_MAP || (gGameMode == GAME_MODE_FIELD && gRun.runEndState == RUN_GOES_ON))
            break;
        uint16_t buttons = BUTTON_CONFIRM;
        const ItemChoiceState& c = gItemChoice;
        bool choice = gEventReady == 0 && gGameMode == GAME_MODE_OVERLAY && gDayReport.runOutcome == RUN_DEFEATED &&
                      !gDayReport.intro && !gDayReport.leaving && !gDayReport.wholeBag;
        if (choice) {
            bool done = c.chosenItems[0] != ITEM_KEY_NONE || bagEmpty() || ++choosing > CHOOSING_LIMIT;
            if (c.listActive) buttons = done ? BUTTON_CANCEL : BUTTON_CONFIRM;
            else if (!done) buttons = c.cursor == 0 ? BUTTON_DOWN : BUTTON_CONFIRM;
            else if (c.cursor != 0) buttons = BUTTON_UP;
        }
        holdButtons(t % 2 == 0 ? buttons : 0, 1);
    }
    return waitUntil([] { return onTownMap() || onShopFloor(); });
}

}  // namespace

static bool departure() {
    for (int32_t visit = 0; visit < GUILD_VISITS; ++visit) {
        if (!chooseGuild()) {
            fprintf(stderr, "expedition: the adventurers' guild could not be chosen\n");
            return false;
        }
        if (gGameMode != GAME_MODE_DEPARTURE) break;
        // Its first visits play their scenes and send her back to the map.
        if (!waitUntil([] { return departureWaits() || onTownMap(); })) break;
        if (gGameMode == GAME_MODE_WORLD_MAP) continue;
        if (departFromGuild()) return true;
    }
    fprintf(stderr, "expedition: no departure from the guild (mode %d)\n", (int)gGameMode);
    return false;
}

bool scriptedDeparture() {
    gWantedDungeon = EXPEDITION_NEWEST_DUNGEON;
    return departure();
}

bool scriptedHomecoming() { return bringItemsHome(); }

ExpeditionResult scriptedExpedition(int32_t maxFloors, ExpeditionPace pace, bool meetsCreature, int32_t dungeon,
                                    bool homeOnceMet) {
    gPace = pace;
    gMeetsCreature = meetsCreature;
    gWantedDungeon = dungeon;
    ExpeditionResult result{false, 0, 0, false, 0, {}, -1};
    const int32_t storedBefore = runningGameState().storageCount;
    const bool departed = departure();
    gWantedDungeon = EXPEDITION_NEWEST_DUNGEON;
    if (!departed) return result;
    result.entered = true;
    int32_t played = 0;
    for (;;) {
        bool wantsHome = played + 1 >= maxFloors || (homeOnceMet && storyFlag(FLAG_DOOR_ENTRY));
        FloorEnd end = playFloor(wantsHome, result);
        ++played;
        if (end == FLOOR_STUCK) return result;
        if (end == RUN_ENDED) break;
        ++result.floorsPassed;
        if (!waitUntil([] { return !isSceneLoading(); })) return result;
    }
    result.defeated = gRun.runEndState == RUN_DEFEATED;
    if (!bringItemsHome()) {
        fprintf(stderr, "expedition: she did not come home (mode %d)\n", (int)gGameMode);
        return result;
    }
    result.itemsFound = runningGameState().storageCount - storedBefore;
    return result;
}

ExpeditionResult noviceExpedition(int32_t dungeon, int32_t maxFloors, const int32_t* packed, int32_t packedCount) {
    gNewcomer = true;
    gPacked = packed;
    gPackedCount = packed ? packedCount : 0;
    const ExpeditionResult result = scriptedExpedition(maxFloors, EXPEDITION_CLEARS, false, dungeon);
    gPacked = nullptr;
    gPackedCount = 0;
    gNewcomer = false;
    return result;
}
