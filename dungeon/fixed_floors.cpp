/*
 * Sets up and runs, frame by frame, the scripted and boss floors of each dungeon. At floor start a
 * setupFloorDungeonN function first calls beginSetup, which clears the remembered boss, chest and
 * partner indices. It then places gates, chests, party and enemies from the floor index, the story
 * flags and the play mode, and endSetup zeroes the sequence timer. Each frame a runDungeonNScript
 * routes to a floor's step machine, which switches on gFloorScript.state and compares timer()
 * against frame numbers, then adds 1 to the timer. nextState sets a step and zeroes the timer, so
 * frame checks count from the step's start; gRun.playerControl, the boss-music flag and the switch
 * slots 0 and 1 are the main outputs.
 */
#include "dungeon/fixed_floors.h"

#include <algorithm>
#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/departure.h"
#include "dungeon/dungeon_files.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/enemies.h"
#include "dungeon/field_frame.h"
#include "dungeon/final_floor.h"
#include "dungeon/floor_objects.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "field/field_state.h"
#include "story/story.h"

// Shared by set-up and scripts: state is the current step, sequenceTimer its frame count, and the
// three indices name pool entries found at set-up or spawn time; resetFixedFloors restores every
// field to its default.
FloorScriptState gFloorScript;

namespace {

constexpr int32_t BOSS_WAITING = 8;   // the behaviours' waiting state
const Vector3 CIRCLE_SIZE = {0.0f, 0.5f, 0.5f};
const Vector3 WIDE_CIRCLE_SIZE = {0.5f, 0.5f, 0.5f};
const Vector3 GATE_SIZE = {0.35f, 0.35f, 0.35f};
const Vector3 WIDE_CHEST_SIZE = {0.5f, 0.5f, 0.5f};
// Grid cells are 40 units apart along -x and -z, so this is the centre of the cell at row 1,
// column 1; arena cameras, gates and breakables are placed relative to it.
const Vector3 ARENA_CENTRE = {-40.0f, 0.0f, -40.0f};

// Survival mode skips story events and flags in every script below, and always replays fights
// already won in story play.
bool survival() { return runningGameState().playMode == PLAY_MODE_SURVIVAL; }

const Vector3& floorStart() { return gFloorPlan.floorStartPos; }

// spawnEnemy may fail and return null; the waiting AI state is set only on success, and the null
// is passed on.
Enemy* spawnWaitingBoss(float x, float y, float z, int32_t kind) {
    Enemy* e = spawnEnemy(x, y, z, kind);
    if (e) aiState(*e) = BOSS_WAITING;
    return e;
}

// Stores the pool index so later steps can look the boss up again; -1 marks a failed spawn.
void spawnRememberedBoss(float x, float y, float z, int32_t kind) {
    Enemy* e = spawnWaitingBoss(x, y, z, kind);
    gFloorScript.bossIndex = e ? e->index : -1;
}

// Slot 0 (magic circle) and slot 1 (return gate) sit 5 units either side of the arena centre along
// x; they show only when a script calls triggerSwitchCut on their slot.
void placeArenaGates() {
    placeSwitchObject(0, FLOOR_OBJECT_MAGIC_CIRCLE, Vector3{-35.0f, 0.0f, -40.0f}, CIRCLE_SIZE, 0.0f);
    placeSwitchObject(1, FLOOR_OBJECT_RETURN_GATE, Vector3{-45.0f, 0.0f, -40.0f}, GATE_SIZE, 0.0f);
}

// A negative course means the run is not a Boss Rush; battles count from 0, so with 5 battles the
// last is battle 4.
bool bossRushLastBattle() {
    return gRun.bossRushCourse >= 0 && gRun.bossRushBattle == getBossRushBattleCount() - 1;
}

// A Boss Rush floor's one way on: home after the course's last battle.
void placeBossRushGate(const Vector3& at, const Vector3& circleSize) {
    if (bossRushLastBattle()) placeSwitchObject(0, FLOOR_OBJECT_RETURN_GATE, at, GATE_SIZE, 0.0f);
    else placeSwitchObject(0, FLOOR_OBJECT_MAGIC_CIRCLE, at, circleSize, 0.0f);
}

// Blocks standing in for the scripted floors' walls, all at the arena centre.
void buildBreakables(int32_t firstBlock, int32_t count) {
    // Replaces the whole breakable set with count blocks, ids firstBlock onward, all stacked at
    // the arena centre with 100 hits each.
    BreakableObjects& b = gBreakableObjects;
    b.count = count;
    for (int32_t i = 0; i < count; i++) {
        b.alive[i] = 1;
        b.hitsLeft[i] = 100;
        b.blockId[i] = firstBlock + i;
        b.flashTimer[i] = 0;
        b.position[i][0] = ARENA_CENTRE.x;
        b.position[i][1] = ARENA_CENTRE.y;
        b.position[i][2] = ARENA_CENTRE.z;
        b.scale[i] = 1.0f;
        b.yaw[i] = 0.0f;
    }
}

// The state is left to each floor's own set-up; only the camera and the three remembered indices
// are reset here.
void beginSetup() {
    cameraFollowPlayer();
    gFloorScript.bossIndex = -1;
    gFloorScript.chestIndex = -1;
    gFloorScript.partnerIndex = -1;
}

// Zeroed last so a floor's script sees timer 0 on its first frame, whatever the set-up did with
// nextState-free assignments to the state.
void endSetup() { gFloorScript.sequenceTimer = 0; }

// Casts a level segment from `from` to (toX, toZ); no hit counts as free, and so does a hit whose
// fraction t is at or past the far end.
bool segmentFree(const Vector3& from, float toX, float toZ) {
    float t = 1.0f;
    CollisionHit hit = {};
    if (!castMapSegment(from.x, from.y, from.z, toX - from.x, 0.0f, toZ - from.z, &t, &hit)) return true;
    return t >= 1.0f;
}

// The magic circle and return gate of a generated floor: beside each other
// in the first room whose block has a shape above 4, else in the first two
// rooms.
void placeGeneratedFloorGates() {
    for (int32_t r = 0; r < MAP_GRID_SIZE; r++) {
        for (int32_t c = 0; c < MAP_GRID_SIZE; c++) {
            const MapCell& cell = gFloorGrid.mapGrid[r][c];
            if (cell.blockId < 0 || cell.shapeIndex <= 4) continue;
            // Example: a cell at row 2, column 3 has its centre at x=-120, z=-80, giving the
            // circle at x=-116.5 and the gate at x=-123.5.
            float x = -40.0f * (float)c, z = -40.0f * (float)r;
            placeSwitchObject(0, FLOOR_OBJECT_MAGIC_CIRCLE, Vector3{3.5f + x, 0.0f, z}, CIRCLE_SIZE, 0.0f);
            placeSwitchObject(1, FLOOR_OBJECT_RETURN_GATE, Vector3{-3.5f + x, 0.0f, z}, GATE_SIZE, 0.0f);
            return;
        }
    }
    // Fallback when no cell qualifies: the first occupied cell in row order gets the circle, the
    // second the gate; with only one occupied cell no gate is placed.
    int32_t placed = 0;
    for (int32_t r = 0; r < MAP_GRID_SIZE && placed < 2; r++) {
        for (int32_t c = 0; c < MAP_GRID_SIZE && placed < 2; c++) {
            if (gFloorGrid.mapGrid[r][c].blockId < 0) continue;
            Vector3 centre = {-40.0f * (float)c, 0.0f, -40.0f * (float)r};
            if (placed == 0) placeSwitchObject(0, FLOOR_OBJECT_MAGIC_CIRCLE, centre, CIRCLE_SIZE, 0.0f);
            else placeSwitchObject(1, FLOOR_OBJECT_RETURN_GATE, centre, GATE_SIZE, 0.0f);
            placed++;
        }
    }
}

}  // namespace

// Mode 0 only does the boss-floor line-up and camera, placing no gates; mode 1 places the arena's
// two gates, mode 2 the Boss Rush gate; floors without a boss get the generated-floor gates
// whenever mode is not 0.
void placeFloorEntrances(int32_t mode) {
    bool boss = hasBossOnFloor();
    if (boss) {
        const Vector3 from = {-40.0f, 0.3f, -40.0f};
        int32_t k = 0;
        while (k < 9 && !segmentFree(from, -22.0f - (float)k, -41.0f)) k++;
        aimFollowerWalk(Vector3{-22.0f - (float)k, 0.0f, -41.0f});
        wideCameraOn(ARENA_CENTRE);
        const Vector3& s = floorStart();
        lineUpParty(s.x, s.y, s.z - 5.0f, 1.0f, -1.0f);
    }
    if (mode == 0) return;
    if (!boss) {
        placeGeneratedFloorGates();
        return;
    }
    if (mode == 1) {
        placeArenaGates();
        return;
    }
    placeBossRushGate(ARENA_CENTRE, CIRCLE_SIZE);
}

void setupFloorDungeon0() {
    beginSetup();
    // Floor 4 is the trial floor that runDungeon0Script stages; its return gate is switch slot 0
    // at the floor start, opened by the tutorial hand-off.
    if (gFloorIndex == 4) {
        const Vector3& s = floorStart();
        placePartyOnly(s.x, s.y, s.z, 1.5f, survival() ? 5.0f : 0.0f);
        placeSwitchObject(0, FLOOR_OBJECT_RETURN_GATE, s, GATE_SIZE, 0.0f);
    } else if (isBossFloor()) {
        placeFloorEntrances(1);
    }
    endSetup();
}

void setupFloorDungeon1() {
    beginSetup();
    if (gFloorIndex == 14) {
        // Once beaten in story play the floor is quiet on later visits; survival always gets the
        // fight.
        bool done = storyFlag(FLAG_DUNGEON_1_BOSS_BEATEN) && !survival();
        const Vector3 gate = {-35.0f, 0.0f, -30.0f}, chest = {-40.0f, 0.0f, -30.0f};
        // On a cleared visit the gate is a plain floor object rather than a switch slot.
        if (done) placeFloorObject(gate, GATE_SIZE, 0.0f, FLOOR_OBJECT_RETURN_GATE);
        else placeSwitchObject(0, FLOOR_OBJECT_RETURN_GATE, gate, GATE_SIZE, 0.0f);
        // Kept so step 2 of runDuelThiefFloor can hide the chest and lower it by 0.5 until the
        // gates open.
        gFloorScript.chestIndex = placeFloorObject(chest, GATE_SIZE, 0.0f, FLOOR_OBJECT_CHEST);
        const Vector3& s = floorStart();
        if (done) {
            // Jumps straight to the closing step, which skips the already-set beaten flag and
            // opens both slots at frame 31.
            gFloorScript.state = 6;
        } else {
            placeSwitchObject(1, FLOOR_OBJECT_CHEST, chest, GATE_SIZE, 0.0f);
            // First story visit: the boss is not spawned here; step 0 of runDuelThiefFloor brings
            // it in with its arrival event at frame 60.
            if (!storyFlag(FLAG_DUNGEON_1_BOSS_INTRO_SEEN) && !survival()) {
                setStoryFlag(FLAG_DUNGEON_1_BOSS_INTRO_SEEN, 1);
                lineUpParty(s.x, s.y, s.z, 1.0f, -1.0f);
            } else {
                // Repeat visits and survival skip the arrival and flight, starting at step 2 with
                // the boss already spawned.
                lineUpParty(s.x, s.y, s.z - 5.0f, 1.3f, -1.3f);
                gFloorScript.state = 2;
                spawnRememberedBoss(-40.0f, 10.0f, -32.0f, 25);
            }
        }
    } else if (isBossFloor()) {
        placeFloorEntrances(1);
    }
    endSetup();
}

void setupFloorDungeon2() {
    beginSetup();
    if (gFloorIndex == 29) {
        placeSwitchObject(0, FLOOR_OBJECT_RETURN_GATE, Vector3{-45.0f, 0.0f, 65.0f}, GATE_SIZE, 0.0f);
        lineUpParty(-40.0f, 0.0f, -54.0f, 0.0f, -1.3f);
        if (storyFlag(FLAG_GARDEN_BOSS_BEATEN) && !survival()) {
            // Step 10 of updateGardenBossFloor opens slot 0 every frame, so a cleared arena is
            // simply open.
            gFloorScript.state = 10;
        } else {
            gFloorScript.state = 0;
            spawnRememberedBoss(-40.0f, 0.0f, -40.0f, KIND_DUEL_ARCHER);
            // Bout 0 selects the first block grid and room base.
            gFloorScript.bossBout = 0;
        }
    } else if (isBossFloor()) {
        placeFloorEntrances(1);
    }
    endSetup();
}

namespace {

// Dungeon 3's tower floors 29 and 49: the glyph's arena.
void setupGlyphFloor(float z0, int32_t clearedFlag) {
    // Floor 29's gates are placed by the caller before this; floor 49 gets only a return gate, and
    // only on a cleared visit.
    lineUpParty(-40.0f, 0.0f, z0, 0.0f, -1.3f);
    // Survival or an unset cleared flag gives the fight from step 0; otherwise step 8, which on
    // floor 29 falls to the default branch that opens both slots after 25 frames, and on floor 49
    // opens slot 0.
    if (survival() || !storyFlag(clearedFlag)) {
        gFloorScript.state = 0;
        spawnRememberedBoss(-40.0f, 0.0f, -35.0f, KIND_GLYPH);
        return;
    }
    gFloorScript.state = 8;
    if (gFloorIndex == 49)
        placeSwitchObject(0, FLOOR_OBJECT_RETURN_GATE, Vector3{-40.0f, 0.03f, -40.0f}, GATE_SIZE, 0.0f);
}

}  // namespace

void setupFloorDungeon3() {
    beginSetup();
    // The tower gate floor: three blocks, ids 1 to 3, make up a single-block floor; runTowerGate
    // slides blocks 0 and 1 apart.
    if (storyFlag(FLAG_TOWER_STORY_FLOOR)) {
        const Vector3& s = floorStart();
        for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++)
            lineUpMember(k, s.x + (float)k, s.y, s.z + 5.0f - (float)k);
        faceParty(0.0f);
        buildBreakables(1, 3);
        gFloorGrid.singleBlockFloor = 1;
    } else if (gFloorIndex == 19) {
        spawnGolemGroup(-40.0f, -12.0f, -35.0f, KIND_GOLEM);
        placeFloorEntrances(1);
    } else if (gFloorIndex == 29) {
        placeArenaGates();
        setupGlyphFloor(-48.0f, FLAG_TOWER_FIRST_DUEL_WON);
    } else if (gFloorIndex == 49) {
        setupGlyphFloor(-56.0f, FLAG_EVENT_7_9_DUE);
    } else if (isBossFloor()) {
        placeFloorEntrances(1);
    } else {
        cameraFollowPlayer();
    }
    endSetup();
}

void setupFloorDungeon4() {
    beginSetup();
    // Marking both story scenes seen in survival makes every later check of these flags treat them
    // as done, such as floor 29's gate condition below.
    if (survival()) {
        setStoryFlag(FLAG_DEEP_FLOOR_10_STORY_SEEN, 1);
        setStoryFlag(FLAG_DEEP_FLOOR_30_STORY_SEEN, 1);
    }
    const Vector3& s = floorStart();
    switch (gFloorIndex) {
    case 99: setupFinalFloor(); return;   // it sets its own timer
    case 69:
        spawnGolemGroup(-40.0f, -12.0f, -35.0f, KIND_GOLEM_DARK);
        placeFloorEntrances(1);
        break;
    case 79:
        // First story visit: the camera follows and the party stands 15 back, and the state is
        // left for runMeetingFloor to spawn the pair; otherwise step 4 opens both gates at once.
        if (!storyFlag(FLAG_MEETING_FLOOR_SEEN) && !survival()) {
            cameraFollowPlayer();
            lineUpParty(s.x, s.y, s.z - 15.0f, 1.0f, -1.0f);
        } else {
            gFloorScript.state = 4;
        }
        placeArenaGates();
        break;
    case 29:
        widenCamera(CAMERA_WIDE);
        lineUpParty(s.x, s.y, s.z - 15.0f, 1.0f, -1.0f);
        if (!storyFlag(FLAG_DUNGEON_SCENE) || survival()) {
            // Twenty waiting enemies scattered over a 20 by 20 square about the arena centre,
            // cycling through kinds 37, 38, 39, 40; for example r1=0.25 gives x=-45.
            for (int32_t i = 0; i < 20; i++) {
                float r1 = randomUnit();
                float r2 = randomUnit();
                spawnWaitingBoss((r1 - 0.5f) * 20.0f - 40.0f, 0.0f, (r2 - 0.5f) * 20.0f - 40.0f, 37 + i % 4);
            }
        }
        // Gates exist only once a scene flag is set or in survival; the mode-0 call after still
        // lines up the party when the spawned enemies count as a boss.
        if (storyFlag(FLAG_DEEP_FLOOR_30_STORY_SEEN) || storyFlag(FLAG_DUNGEON_SCENE) || survival()) placeArenaGates();
        placeFloorEntrances(0);
        break;
    case 49:
        placeFloorEntrances(1);
        // A closed duel goes to step 7, which opens both gates; otherwise Alma waits at z=-34 with
        // the party at z=-52.
        if (storyFlag(FLAG_DEEP_DUEL_CLOSED) && !survival()) {
            gFloorScript.state = 7;
        } else {
            lineUpParty(-40.0f, 0.0f, -52.0f, 0.0f, -1.3f);
            spawnWaitingBoss(-40.0f, 0.0f, -34.0f, KIND_ALMA);
        }
        break;
    default:
        if (isBossFloor()) placeFloorEntrances(1);
        break;
    }
    endSetup();
}

namespace {

// Dungeon 5's resting floors 29 and 59: the way home and the chests of the run.
void setupRestingFloor() {
    // Resting floor: the party is placed, the return gate is always open as a plain object, and up
    // to three chests follow, the first 2 units up and 10 ahead of the start.
    const Vector3& s = floorStart();
    placePartyOnly(s.x, s.y, s.z, 1.5f, 0.0f);
    placeFloorObject(Vector3{-48.0f, 0.0f, -42.0f}, GATE_SIZE, 0.0f, FLOOR_OBJECT_RETURN_GATE);
    // Fewer chests on floor 29 when the run began further down: 2 from start floor 10, 1 from
    // start floor 20, else 3.
    int32_t n = 3;
    if (gFloorIndex == 29 && gRun.startFloorIndex == 10) n = 2;
    if (gFloorIndex == 29 && gRun.startFloorIndex == 20) n = 1;
    const Vector3 chests[3] = {{s.x, 2.0f, s.z + 10.0f}, {-53.0f, 0.0f, -35.0f}, {-27.0f, 0.0f, -35.0f}};
    for (int32_t i = 0; i < n; i++) placeFloorObject(chests[i], WIDE_CHEST_SIZE, 0.0f, FLOOR_OBJECT_CHEST);
}

// The arm golem's arena on floor 58.
void setupArmGolemFloor() {
    // Five blocks fill the arena; kinds 73, 75 and 76 wait, kind 74 is spawned with its default
    // AI.
    buildBreakables(1, 5);
    spawnWaitingBoss(-40.0f, 1.0f, -40.0f, 73);
    spawnEnemy(-40.0f, 1.0f, -40.0f, 74);
    spawnWaitingBoss(-32.0f, 1.0f, -40.0f, 75);
    spawnWaitingBoss(-48.0f, 1.0f, -40.0f, 76);
    placeBossRushGate(Vector3{-40.0f, 0.0f, -47.0f}, WIDE_CIRCLE_SIZE);
    holdCameraOn(ARENA_CENTRE);
    const Vector3 s = floorStart();
    for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++)
        lineUpMember(k, s.x + (float)k, s.y, s.z - 5.0f - (float)k);
    faceParty(0.0f);
    widenCamera(CAMERA_WIDEST);
    aimFollowerWalk(Vector3{-40.0f, 0.0f, -73.0f});
    // Moved after the line-up, which used the old start; later reads of floorStart on this floor
    // get (-40, 0, -60).
    gFloorPlan.floorStartPos = Vector3{-40.0f, 0.0f, -60.0f};
}

}  // namespace

// Example: dungeon 5 floor 30 gives 1, floor 29 or any floor of dungeon 4 gives 0.
int32_t floorStartBossMusic() { return gRun.dungeonIndex >= 5 && gFloorIndex > 29 ? 1 : 0; }

void setupFloorDungeon5() {
    beginSetup();
    switch (gFloorIndex) {
    case 29:
    case 59: setupRestingFloor(); break;
    case 58: setupArmGolemFloor(); break;
    case 41:
        spawnGolemGroup(-40.0f, -12.0f, -35.0f, KIND_GOLEM);
        placeFloorEntrances(2);
        break;
    case 56:
        spawnGolemGroup(-40.0f, -12.0f, -35.0f, KIND_GOLEM_DARK);
        placeFloorEntrances(2);
        break;
    case 45:
        spawnRememberedBoss(-35.0f, 20.0f, -25.0f, 72);
        placeFloorEntrances(2);
        break;
    case 37:
        // Floor 37 repeats the garden fight with a Boss Rush gate in place of the return gate;
        // runDungeon5Script drives it with updateGardenBossFloor(1).
        placeBossRushGate(Vector3{-45.0f, 0.0f, 65.0f}, WIDE_CIRCLE_SIZE);
        lineUpParty(-40.0f, 0.0f, -54.0f, 0.0f, -1.3f);
        gFloorScript.state = 0;
        spawnRememberedBoss(-40.0f, 0.0f, -40.0f, KIND_DUEL_ARCHER);
        gFloorScript.bossBout = 0;
        break;
    default:
        // Floors 30 and deeper use Boss Rush entrances; generated floors among them get the two
        // generated-floor gates instead, as placeFloorEntrances does for floors without a boss.
        if (gFloorIndex >= 30) placeFloorEntrances(2);
        else cameraFollowPlayer();
        break;
    }
    endSetup();
}

void resetSequenceTimer() { gFloorScript.sequenceTimer = 0; }

namespace {

constexpr int32_t BANNER_FRAME = 30;
constexpr int32_t BANNER_FRAMES = 180;
constexpr int32_t INTRO_FRAMES = 240;     // the camera's look at the arena before the fight
// The empty-pool check is skipped for the first 61 frames of step 0.
constexpr int32_t GATE_CHECK_FROM = 61;

// Counts dying enemies as present, unlike liveEnemyLeft, so the boss-floor sequence waits until
// every entry is freed.
bool enemyPoolEmpty() {
    for (const Enemy& e : gEnemies)
        if (e.state != ENEMY_FREE) return false;
    return true;
}

int32_t& timer() { return gFloorScript.sequenceTimer; }

// The script's own increment at the end of the frame means the first full frame of the new step
// reads timer 1.
void nextState(int32_t state) {
    gFloorScript.state = state;
    timer() = 0;
}

// The party appears out of the light on an entrance floor while the camera
// swings a quarter turn about it and comes down.
void runEntranceEffect(int32_t length) {
    // Runs only while the timer is below length. Before frame 350 each member gets fade 0, size 1;
    // from 350 fade rises and size shrinks over 10 frames: t=355 gives f=0.5, fade 0.5, size 1.5.
    int32_t t = timer();
    if (t >= length) return;
    gRun.playerControl = PLAYER_LOCKED;
    holdScriptedCamera();
    for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++) {
        turnMember(k, 0);
        float fade = 0.0f, size = 1.0f;
        if (t >= 350) {
            float f = (float)(t - 350) * 0.1f;
            fade = std::min(1.0f, f);
            size = std::max(1.0f, 2.0f - f);
        }
        sizeMember(k, fade, size);
    }
    Vector3 target = {gParty.positions[0].x, 5.0f, gParty.positions[0].z};
    // phase goes from -π/2 at t=0 to 0 at t=350 and stays there; height falls 1/14 per frame from
    // 40 to its floor of 15, reached at t=350 (40-350/14=15).
    float phase = std::min(0.0f, (float)t * (PI / 2.0f) / 350.0f - PI / 2.0f);
    placeCamera(Vector3{target.x + 15.0f * sinf(phase), std::max(15.0f, 40.0f - (float)t / 14.0f),
                        target.z - 15.0f * cosf(phase)},
                target);
}

}  // namespace

void playAdventurerStartVoice() {
    // Silent for an adventurer outside the table or with no voices; with two voices the low random
    // bit picks one.
    if (gChosenAdventurer < 0 || gChosenAdventurer >= ADVENTURER_COUNT) return;
    const BossStartVoice& voice = BOSS_START_VOICES[gChosenAdventurer];
    if (voice.count == 0) return;
    int32_t pick = voice.count == 2 ? (randomInt() & 1) : 0;
    playVoice(voice.paths[pick]);
}

// Active only in step 0 and ends in step 1. revealGates 1 opens both slots at the end; 0 leaves
// the gates to the caller, as dungeon 4's story floors do.
void updateBossFloorSequence(int32_t revealGates) {
    if (gFloorScript.state != 0) return;
    int32_t t = timer();
    if (t == BANNER_FRAME) startBanner(BANNER_FRAMES, 0);
    if (hasBossOnFloor()) {
        if (t == BANNER_FRAME) gBossMusicFlag = 1;
        // With a boss, frames 0-239 hold the fixed arena view with the player locked; from 240 on,
        // each frame frees control, starts the follower walk and widens the camera.
        if (t >= 0 && t < INTRO_FRAMES) {
            scriptCamera(Vector3{-40.0f, 12.0f, -65.0f}, Vector3{-40.0f, 3.5f, -40.0f});
            gRun.playerControl = PLAYER_LOCKED;
        }
        if (t == INTRO_FRAMES) playAdventurerStartVoice();
        if (t >= INTRO_FRAMES) {
            gRun.playerControl = PLAYER_FREE;
            startFollowerWalk();
            widenCamera(CAMERA_WIDE);
        }
    }
    // Ends the sequence once nothing is left in the pool from frame 61; a floor without a boss
    // ends here as soon as it is empty.
    if (t >= GATE_CHECK_FROM && enemyPoolEmpty()) {
        if (revealGates == 1) {
            triggerSwitchCut(0);
            triggerSwitchCut(1);
        }
        stopFollowerWalk();
        gBossMusicFlag = 0;
        nextState(1);
    }
}

void runDungeon0Script() {
    if (gFloorIndex == 4 && !survival()) {
        // A two-frame hand-off: a done tutorial sets the opening flag and starts slot 0's cut; a
        // later frame with the cut timer at 0 clears both flags and plays the gate-opened event.
        if (gRun.switchCutTimer == 0) {
            if (storyFlag(FLAG_TRIAL_GATE_OPENING)) {
                setStoryFlag(FLAG_TRIAL_GATE_OPENING, 0);
                setStoryFlag(FLAG_DUNGEON_TUTORIAL_DONE, 0);
                requestEvent(EVENT_TRIAL_GATE_OPENED.major, EVENT_TRIAL_GATE_OPENED.minor, 0);
            } else if (storyFlag(FLAG_DUNGEON_TUTORIAL_DONE)) {
                setStoryFlag(FLAG_TRIAL_GATE_OPENING, 1);
                triggerSwitchCut(0);
            }
        }
        gRun.playerControl = PLAYER_FREE;
        cameraFollowPlayer();
        // Until the trial is cleared the entrance effect runs frames 0-470, and the hint event
        // starts on its last frame.
        if (!storyFlag(FLAG_TRIAL_CLEARED)) {
            if (timer() == 470) requestEvent(EVENT_TRIAL_FLOOR_HINT.major, EVENT_TRIAL_FLOOR_HINT.minor, 0);
            runEntranceEffect(471);
        }
    }
    timer()++;
}

namespace {

// Dying enemies do not count, so a fight ends as soon as the last foe starts dying.
bool liveEnemyLeft() {
    for (const Enemy& e : gEnemies)
        if (e.state != ENEMY_FREE && e.state != ENEMY_DYING) return true;
    return false;
}

// The end of a fight: the screen fades out at fadeAt and, once t is past
// after and the fade is done, comes back on the party lined up at depth z
// facing the arena's side, in the next step.
void runEndOfBattle(int32_t fadeAt, int32_t after, float z, int32_t next) {
    // Called every frame of its step: the 120-frame fade-out starts at fadeAt, and nothing else
    // happens until the timer is past after and the fade is done.
    int32_t t = timer();
    gRun.playerControl = PLAYER_LOCKED;
    if (t == fadeAt) startFadeOut(0, 120);
    if (t <= after || !isFadeOutDone()) return;
    releaseCameraHold();
    stopFollowerWalk();
    const Vector3& s = floorStart();
    for (int32_t k = 0; k < PARTY_MEMBER_COUNT; k++) {
        // Members stand 1.5 apart toward -z: z, z-1.5, z-3 and so on, all at the floor start's x.
        lineUpMember(k, s.x, s.y, z - 1.5f * (float)k);
        turnMember(k, 6);
    }
    faceParty(-PI / 2.0f);
    nextState(next);
    startFadeIn(0, 30);
}

// Dungeon 1's arena (floor 14): the boss is introduced by its events, flies
// in under the camera's look, and the gates and the chest open after the
// closing event.
void runDuelThiefFloor() {
    int32_t t = timer();
    // Control is freed each frame and each step locks it again; only step 3, the fight, and step 7
    // leave it free.
    gRun.playerControl = PLAYER_FREE;
    switch (gFloorScript.state) {
    case 0:
        gRun.playerControl = PLAYER_LOCKED;
        if (t == 60) {
            requestEvent(EVENT_DUNGEON_1_BOSS_ARRIVES.major, EVENT_DUNGEON_1_BOSS_ARRIVES.minor, 0);
            spawnRememberedBoss(-40.0f, 5.0f, -20.0f, KIND_DUEL_THIEF);
            nextState(1);
        }
        break;
    case 1: {
        gRun.playerControl = PLAYER_LOCKED;
        float f = (float)t;
        // The look point flies from (a=0, b=-34, c=0) at t=0 to (4, -22, -π/4) at t=40 and holds;
        // from 240 it sinks 0.05 and backs 0.25 per frame, so b is back at -34 by t=288 and a is 1
        // at t=300.
        float a = std::min(4.0f, 4.0f * f / 40.0f);
        float b = std::min(-22.0f, 12.0f * f / 40.0f - 34.0f);
        float c = std::max(-PI / 4.0f, -(PI / 4.0f) * f / 40.0f);
        if (t >= 240) {
            a = std::max(0.0f, 4.0f - 0.05f * (f - 240.0f));
            b = std::max(-34.0f, -22.0f - 0.25f * (f - 240.0f));
        }
        scriptCamera(Vector3{-40.0f + 15.0f * sinf(c), a + 15.0f, b - 15.0f * cosf(c)}, Vector3{-40.0f, a, b});
        if (t == 300) {
            nextState(2);
            requestEvent(EVENT_DUNGEON_1_BOSS_FACED.major, EVENT_DUNGEON_1_BOSS_FACED.minor, 0);
        }
        break;
    }
    case 2:
        gRun.playerControl = PLAYER_LOCKED;
        cameraFollowPlayer();
        // Frame 1 is the first full frame of the step, whether entered from step 1 or from a
        // repeat visit's set-up.
        if (t == 1) {
            int32_t chest = gFloorScript.chestIndex;
            if (chest >= 0 && chest < FLOOR_OBJECT_MAX && gFloorObjects[chest].kind == FLOOR_OBJECT_CHEST) {
                gFloorObjects[chest].state = FLOOR_OBJECT_HIDDEN;
                gFloorObjects[chest].position.y -= 0.5f;
            }
            walkFollowerTo(Vector3{-27.0f, 0.0f, -41.0f});
            holdCameraOn(ARENA_CENTRE);
            startBanner(BANNER_FRAMES, 0);
            gBossMusicFlag = 1;
            playVoice(BOSS_START_VOICES[1].paths[0]);
        }
        if (t == 120) {
            playAdventurerStartVoice();
            nextState(3);
        }
        break;
    case 3:
        // t >= 1 skips the entry frame, whose pool may not yet reflect the step's start.
        if (t >= 1 && !liveEnemyLeft()) {
            // Survival skips the fade and the fall event and goes straight to opening the gates.
            nextState(survival() ? 6 : 4);
            gBossMusicFlag = 0;
        }
        break;
    case 4: runEndOfBattle(60, 60, floorStart().z, 5); break;
    case 5:
        gRun.playerControl = PLAYER_LOCKED;
        if (t == 30) requestEvent(EVENT_DUNGEON_1_BOSS_FALLS.major, EVENT_DUNGEON_1_BOSS_FALLS.minor, 0);
        if (t == 31) nextState(6);
        break;
    case 6:
        gRun.playerControl = PLAYER_LOCKED;
        // The beaten flag and its event come only the first time outside survival; frame 31 opens
        // both slots and step 7 then idles.
        if (t == 30 && !storyFlag(FLAG_DUNGEON_1_BOSS_BEATEN) && !survival()) {
            setStoryFlag(FLAG_DUNGEON_1_BOSS_BEATEN, 1);
            requestEvent(EVENT_DUNGEON_1_BOSS_BEATEN.major, EVENT_DUNGEON_1_BOSS_BEATEN.minor, 0);
        }
        if (t == 31) {
            triggerSwitchCut(0);
            triggerSwitchCut(1);
            nextState(7);
        }
        break;
    default: break;
    }
}

// The falling blocks of the dungeon-2 boss's three bouts: row r from the
// room's base toward -z, column c.
constexpr int32_t GARDEN_ROWS = 6;
constexpr int32_t GARDEN_COLUMNS = 9;
constexpr uint8_t GARDEN_GRIDS[3][GARDEN_ROWS][GARDEN_COLUMNS] = {
    {{0, 1, 1, 0, 0, 0, 1, 1, 0},
     {1, 0, 1, 0, 0, 0, 1, 1, 1},
     {0, 1, 1, 1, 1, 1, 0, 1, 0},
     {1, 1, 0, 1, 1, 1, 1, 1, 1},
     {0, 1, 1, 1, 1, 1, 0, 1, 0},
     {0, 0, 0, 0, 0, 0, 1, 1, 0}},
    {{0, 1, 1, 0, 1, 0, 1, 1, 0},
     {1, 0, 1, 0, 1, 0, 1, 1, 1},
     {0, 1, 1, 1, 0, 1, 0, 1, 0},
     {1, 1, 0, 1, 1, 1, 1, 1, 1},
     {0, 1, 1, 1, 1, 1, 0, 1, 0},
     {0, 0, 0, 0, 0, 0, 1, 1, 0}},
    {{0, 1, 1, 0, 0, 0, 1, 1, 0},
     {1, 0, 1, 0, 1, 0, 1, 1, 1},
     {0, 1, 1, 1, 0, 1, 0, 1, 0},
     {1, 1, 0, 1, 1, 1, 1, 1, 1},
     {0, 1, 1, 1, 1, 1, 0, 1, 0},
     {0, 0, 0, 0, 0, 0, 0, 1, 1}},
};
// Indexed by bossBout, clamped to 0-2, so bouts past 2 reuse the third room.
constexpr float GARDEN_ROOM_BASES[3] = {-25.0f, 25.25f, 75.5f};
constexpr int32_t GARDEN_BLOCK_ID = 13;

float gardenBase() {
    int32_t bout = std::clamp(gFloorScript.bossBout, 0, 2);
    return GARDEN_ROOM_BASES[bout];
}

// Each non-zero grid cell becomes a block, until BREAKABLE_OBJECT_MAX: column c at x=-25-3.8c (c=8
// gives -55.4), row r at z=base-3.8r, starting 20 to 25 units up, two hits each.
void dropGardenBlocks(float base) {
    BreakableObjects& b = gBreakableObjects;
    b.count = 0;
    const auto& grid = GARDEN_GRIDS[std::clamp(gFloorScript.bossBout, 0, 2)];
    for (int32_t r = 0; r < GARDEN_ROWS; r++) {
        for (int32_t c = 0; c < GARDEN_COLUMNS && b.count < BREAKABLE_OBJECT_MAX; c++) {
            if (!grid[r][c]) continue;
            int32_t i = b.count++;
            b.alive[i] = 1;
            b.hitsLeft[i] = 2;
            b.blockId[i] = GARDEN_BLOCK_ID;
            b.flashTimer[i] = 0;
            b.position[i][0] = -25.0f - 3.8f * (float)c;
            b.position[i][1] = 20.0f + 5.0f * randomUnit();
            b.position[i][2] = base - 3.8f * (float)r;
            b.scale[i] = 1.0f;
            b.yaw[i] = 0.0f;
        }
    }
}

// One frame of the falling blocks; true once every block is down.
bool settleGardenBlocks() {
    BreakableObjects& b = gBreakableObjects;
    bool down = true;
    for (int32_t i = 0; i < b.count; i++) {
        float& y = b.position[i][1];
        if (y <= 0.0f) continue;
        // Every 16th block plays the landing sound on its last step: y=0.5 sounds, then becomes 0.
        if (i % 16 == 0 && y <= 0.5f) playSoundEffect(SOUND_BLOCK_LANDS);
        // Falls 0.5 per frame, so a block starting at 25 takes 50 frames.
        y = std::max(0.0f, y - 0.5f);
        if (y > 0.0f) down = false;
    }
    return down;
}

}  // namespace

// noStory 1 (survival or floor 37) skips the intro events and the story flags but keeps the
// staging.
void updateGardenBossFloor(int32_t noStory) {
    int32_t t = timer();
    float base = gardenBase();
    gRun.playerControl = PLAYER_FREE;
    switch (gFloorScript.state) {
    case 0:
        gRun.playerControl = PLAYER_LOCKED;
        if (!storyFlag(FLAG_GARDEN_BOSS_INTRO_SEEN) && !noStory) {
            if (t == 30) requestEvent(EVENT_GARDEN_BOSS_INTRO_FIRST.major, EVENT_GARDEN_BOSS_INTRO_FIRST.minor, 0);
            if (t == 120) requestEvent(EVENT_GARDEN_BOSS_INTRO_SECOND.major, EVENT_GARDEN_BOSS_INTRO_SECOND.minor, 0);
        }
        // The party is walked in on frames 60-99.
        if (t > 59 && t < 100) gRun.playerControl = PLAYER_SCRIPTED_WALK;
        if (t == 150) {
            if (!noStory) setStoryFlag(FLAG_GARDEN_BOSS_INTRO_SEEN, 1);
            gBossMusicFlag = 1;
            nextState(3);
        }
        break;
    case 3:
        gRun.playerControl = PLAYER_LOCKED;
        // Runs once per bout: the follower, the camera and a fresh set of blocks all follow the
        // current room base.
        if (t == 1) {
            startFollowerWalk();
            aimFollowerWalk(Vector3{-24.0f, 0.0f, base - 20.0f});
            wideCameraOn(Vector3{-40.0f, 0.0f, base - 15.0f});
            dropGardenBlocks(base);
        }
        // Step 4 begins the frame every block reaches the floor.
        if (settleGardenBlocks()) nextState(4);
        break;
    case 5:
        // Bounds follow the room base: bout 0 (base -25) gives -57.2 to -23.2.
        holdLeaderZ(base - 32.2f, base + 1.8f);
        break;
    case 6:
        if (t < 120) gRun.playerControl = PLAYER_LOCKED;
        else cameraFollowPlayer();
        // Passing base+25 (z=0 in bout 0) starts the next bout, whose step 3 drops the next grid
        // in the next room.
        if (gParty.positions[0].z > base + 25.0f) {
            gFloorScript.bossBout++;
            nextState(3);
        }
        break;
    case 7:
        if (t >= 1 && !liveEnemyLeft()) {
            if (!noStory) {
                setStoryFlag(FLAG_SHOP_AFTER_RUN, 1);
                setStoryFlag(FLAG_GARDEN_BOSS_BEATEN, 1);
            }
            nextState(8);
            gBossMusicFlag = 0;
        }
        break;
    // The party lines up at z=57 after the fight.
    case 8: runEndOfBattle(180, 180, 57.0f, 9); break;
    case 9:
        gRun.playerControl = PLAYER_LOCKED;
        if (t == 30 && !noStory) requestEvent(EVENT_GARDEN_BOSS_BEATEN.major, EVENT_GARDEN_BOSS_BEATEN.minor, 0);
        if (t == 60) nextState(10);
        break;
    // Repeated every frame; also reached directly by the cleared-visit set-up.
    case 10: triggerSwitchCut(0); break;
    default: break;
    }
}

void runDungeon1Script() {
    if (gFloorIndex == 14) runDuelThiefFloor();
    else if (isBossFloor()) updateBossFloorSequence(1);
    timer()++;
}

void runDungeon2Script() {
    if (gFloorIndex == 29) updateGardenBossFloor(survival() ? 1 : 0);
    else if (isBossFloor()) updateBossFloorSequence(1);
    timer()++;
}

namespace {


// A change to the stage floor `stageFloor` uses, entering floor `entry`.
// The stage shown stays current until the change carries it out, as a
// gate's change keeps it: the change loads the new stage's models only when
// it differs from the current one, and the tower's gate stage swaps blocks
// 1 to 3 for the gate's, which have no floor where a corridor or a pool
// should be.
void changeToStageOfFloor(int32_t stageFloor, int32_t entry) {
    // Example: runTowerGate passes gFloorIndex+1 with the current floor as entry, so the stage is
    // that of the next floor while the floor number is kept.
    const int32_t floor = gFloorIndex, shown = gStageIndex;
    gFloorIndex = stageFloor;
    selectDungeonStage();
    const int32_t next = gStageIndex;
    gFloorIndex = floor;
    gStageIndex = shown;
    requestStageChange(next, 0, 0, entry);
}

// The floor after this one in its stage, the floor number kept.
void changeToNextFloorsStage() { changeToStageOfFloor(gFloorIndex + 1, gFloorIndex); }

// The tower gate (story flag 154): the two gate blocks part and the party
// walks on to the tower proper.
void runTowerGate() {
    int32_t t = timer();
    gRun.playerControl = PLAYER_LOCKED;
    scriptCamera(Vector3{-40.0f, 12.0f, -55.0f}, Vector3{-40.0f, 3.5f, -30.0f});
    // A lasting mark effect is spawned at frames 100, 300, 500 and so on.
    if (t % 200 == 100) spawnEffectObject(nullptr, 0.0f, 0.0f, 0.0f, EFFECT_LASTING_MARK, 1.0f, 1);
    if (t == 200) {
        // In survival only the rest of frame 200 is skipped; the fade, shake and stage change
        // still follow.
        if (survival()) return;
        requestEvent(EVENT_TOWER_GATE_OPENS.major, EVENT_TOWER_GATE_OPENS.minor, 0);
    }
    if (t == 230) startFadeIn(1, 60);
    if (t == 260) {
        startCameraShake(140, 4, 4, 0.5f);
        playSoundEffect(SOUND_GATE_OPENS);
    }
    // Over frames 260-399 blocks 0 and 1 move apart 0.02 each per frame, 2.8 units each in all,
    // while the 140-frame shake runs.
    if (t >= 260 && t < 400 && gBreakableObjects.count >= 2) {
        gBreakableObjects.position[0][0] += 0.02f;
        gBreakableObjects.position[1][0] -= 0.02f;
    }
    if (t >= 401) gRun.playerControl = PLAYER_SCRIPTED_WALK;
    if (t == 460) {
        // Swapping the flags first stops runDungeon3Script from running the gate scene again.
        setStoryFlag(FLAG_TOWER_STORY_FLOOR, 0);
        setStoryFlag(FLAG_TOWER_FIRST_BLOCK, 1);
        changeToNextFloorsStage();
    }
}

// The tower top (story flag 176): the closing event, then the run ends as
// cleared through the return-gate prompt.
void runTowerTop() {
    int32_t t = timer();
    gRun.playerControl = PLAYER_LOCKED;
    if (t == 200) {
        if (survival()) return;
        requestEvent(EVENT_TOWER_TOP.major, EVENT_TOWER_TOP.minor, 0);
    }
    // Clearing the flag makes this run once; the gate prompt, marked as a return, then ends the
    // run as cleared.
    if (t == 300) {
        setStoryFlag(FLAG_TOWER_TOP, 0);
        gRun.gatePrompt = 120;
        gRun.gateIsReturn = 1;
        gRun.runEndState = RUN_CLEARED;
    }
}

// The walk into the arena, its banner and music, and its fixed view made
// ready; each floor says when the camera turns to that view.
void startArenaFight(float walkZ) {
    walkFollowerTo(Vector3{-24.0f, 0.0f, walkZ});
    // The second argument is passed as given; the floors below choose when the camera moves to
    // this held view.
    holdCameraOn(ARENA_CENTRE, 2);
    gBossMusicFlag = 1;
    startBanner(BANNER_FRAMES, 0);
}

// Floor 29: the glyph's first fight.
void runGlyphFloor29() {
    int32_t t = timer();
    gRun.playerControl = PLAYER_FREE;
    switch (gFloorScript.state) {
    case 0:
        gRun.playerControl = PLAYER_LOCKED;
        if (t < 150) {
            cameraFollowPlayer();
            releaseCameraHold();
        }
        if (t == 120 && !storyFlag(FLAG_TOWER_FIRST_DUEL_INTRO_SEEN)) {
            // In survival this frame's remaining checks are skipped; the scripted walk and the
            // frame-150 start are on other frames and still run.
            if (survival()) return;
            requestEvent(EVENT_TOWER_FIRST_DUEL.major, EVENT_TOWER_FIRST_DUEL.minor, 0);
        }
        if (t > 60 && t < 100) gRun.playerControl = PLAYER_SCRIPTED_WALK;
        if (t == 150) {
            setStoryFlag(FLAG_TOWER_FIRST_DUEL_INTRO_SEEN, 1);
            startArenaFight(-35.0f);
            widenCamera(CAMERA_WIDE);
        }
        if (t == 270) nextState(3);
        break;
    case 3:
        if (t >= 1 && !liveEnemyLeft()) {
            setStoryFlag(FLAG_TOWER_FIRST_DUEL_WON, 1);
            nextState(4);
            gBossMusicFlag = 0;
        }
        break;
    case 4: runEndOfBattle(180, 180, floorStart().z - 5.0f, 5); break;
    case 5:
        gRun.playerControl = PLAYER_LOCKED;
        if (t == 30 && !survival()) requestEvent(EVENT_TOWER_FIRST_DUEL_WON.major, EVENT_TOWER_FIRST_DUEL_WON.minor, 0);
        if (t == 60) nextState(7);
        break;
    default:
        // Any step from 7 up, including set-up's 8 on cleared visits, opens both slots from frame
        // 25 on.
        if (gFloorScript.state >= 7 && t >= 25) {
            triggerSwitchCut(0);
            triggerSwitchCut(1);
        }
        break;
    }
}

// Floor 49: the glyph's last fight, then the tower top.
void runGlyphFloor49() {
    int32_t t = timer();
    gRun.playerControl = PLAYER_FREE;
    switch (gFloorScript.state) {
    case 0:
        gRun.playerControl = PLAYER_LOCKED;
        cameraFollowPlayer();
        if (t >= 0 && t < 280) {
            // The view pans from z=-50 to -30, t/8-50 reaching -30 at t=160 and holding to 280;
            // t=80 gives -40.
            float z = std::min(-30.0f, (float)t / 8.0f - 50.0f);
            scriptCamera(Vector3{-40.0f, 8.0f, z - 25.0f}, Vector3{-40.0f, 3.5f, z});
        }
        if (t == 30) spawnRememberedBoss(-35.0f, 20.0f, -25.0f, 72);
        if (t == 150 && !storyFlag(FLAG_TOWER_LAST_DUEL_INTRO_SEEN) && !survival()) requestEvent(EVENT_TOWER_LAST_DUEL.major, EVENT_TOWER_LAST_DUEL.minor, 0);
        if (t > 44 && t < 130) gRun.playerControl = PLAYER_SCRIPTED_WALK;
        if (t == 160) {
            // The pan above runs on to 280: the camera keeps to it.
            setStoryFlag(FLAG_TOWER_LAST_DUEL_INTRO_SEEN, 1);
            startArenaFight(-35.0f);
        }
        if (t == 280) {
            playAdventurerStartVoice();
            nextState(3);
        }
        break;
    case 3:
        if (t >= 1 && !liveEnemyLeft()) {
            setStoryFlag(FLAG_EVENT_7_9_DUE, 1);
            nextState(4);
            gBossMusicFlag = 0;
        }
        break;
    case 4: runEndOfBattle(180, 60, floorStart().z - 5.0f, 5); break;
    case 5: {
        gRun.playerControl = PLAYER_LOCKED;
        if (t == 30 && !survival()) requestEvent(EVENT_TOWER_LAST_DUEL_WON.major, EVENT_TOWER_LAST_DUEL_WON.minor, 0);
        if (t == 45) {
            setStoryFlag(FLAG_TOWER_TOP, 1);
            GameState& game = runningGameState();
            // The deepest floor only rises; the best time is recorded before the stage change to
            // floor 0's stage and the floor index reset.
            int32_t& deepest = game.deepestFloors[gRun.dungeonIndex];
            if (deepest < gFloorIndex) deepest = gFloorIndex;
            recordBestTime(bestTimeSlot(gRun.dungeonIndex, gFloorIndex, -1, -1, 0));
            changeToStageOfFloor(0, 0);
            gFloorIndex = 0;
        }
        if (t == 60) nextState(7);
        break;
    }
    case 8: triggerSwitchCut(0); break;
    default: break;
    }
}

}  // namespace

// The two tower flags are checked on every floor, alongside the floor routing; boss floors are
// those with index 4, 9, 14 and so on.
void runDungeon3Script() {
    if (storyFlag(FLAG_TOWER_STORY_FLOOR)) runTowerGate();
    if (storyFlag(FLAG_TOWER_TOP)) runTowerTop();
    if (gFloorIndex == 29) runGlyphFloor29();
    else if (gFloorIndex == 49) runGlyphFloor49();
    else if (gFloorIndex % 5 == 4) updateBossFloorSequence(1);
    timer()++;
}

namespace {

// Null for -1, an index outside the pool, or an entry that has been freed.
Enemy* rememberedEnemy(int32_t index) {
    if (index < 0 || index >= ENEMY_POOL_SIZE || gEnemies[index].state == ENEMY_FREE) return nullptr;
    return &gEnemies[index];
}

void revealBothGates() {
    triggerSwitchCut(0);
    triggerSwitchCut(1);
}

// Floor 79: the two who wait there and the events they bring.
void runMeetingFloor() {
    int32_t t = timer();
    switch (gFloorScript.state) {
    case 0:
        gRun.playerControl = PLAYER_LOCKED;
        // Step 1 is set without nextState, so its frame-120 event counts from the floor's start.
        if (t == 1) {
            Enemy* hydra = spawnEnemy(-29.0f, 0.0f, -34.0f, KIND_HYDRA);
            Enemy* father = spawnEnemy(-31.0f, 0.0f, -34.0f, KIND_FATHER);
            gFloorScript.partnerIndex = hydra ? hydra->index : -1;
            gFloorScript.bossIndex = father ? father->index : -1;
            gFloorScript.state = 1;
            gBossMusicFlag = 1;
        }
        break;
    case 1:
        gRun.playerControl = PLAYER_LOCKED;
        if (t == 120) {
            requestEvent(EVENT_MEETING_FLOOR_ARRIVAL.major, EVENT_MEETING_FLOOR_ARRIVAL.minor, 0);
            nextState(2);
        }
        break;
    case 2:
        gRun.playerControl = PLAYER_LOCKED;
        // Scripted walk on frames 30-89, then the walk event at frame 110.
        if (t > 29 && t < 90) gRun.playerControl = PLAYER_SCRIPTED_WALK;
        if (t == 110) {
            requestEvent(EVENT_MEETING_FLOOR_WALK.major, EVENT_MEETING_FLOOR_WALK.minor, 0);
            nextState(3);
        }
        break;
    case 3: {
        if (t == 1) {
            // On the step's first frame the partner is removed and the remembered boss plays its
            // defeated motion; each frame after, the party must come within 4 units of it.
            if (Enemy* hydra = rememberedEnemy(gFloorScript.partnerIndex)) hydra->state = ENEMY_FREE;
            if (Enemy* father = rememberedEnemy(gFloorScript.bossIndex)) setMotion(father->motion, MOTION_DEFEATED);
        }
        Enemy* father = rememberedEnemy(gFloorScript.bossIndex);
        if (father) {
            float dx = gParty.positions[0].x - father->position.x, dz = gParty.positions[0].z - father->position.z;
            // Squared distance against 16: dx 3, dz 2 gives 13, inside.
            if (dx * dx + dz * dz < 16.0f) {
                requestEvent(EVENT_MEETING_FLOOR_FACED.major, EVENT_MEETING_FLOOR_FACED.minor, 0);
                // Its last scene is under way: a later visit opens the gates
                // at once rather than staging the meeting again.
                setStoryFlag(FLAG_MEETING_FLOOR_SEEN, 1);
                nextState(4);
            }
        }
        break;
    }
    case 4:
        // Locked for the first 10 frames; the gates are opened again every frame of this step.
        if (t < 10) gRun.playerControl = PLAYER_LOCKED;
        revealBothGates();
        break;
    default: break;
    }
}

// Floor 49: Alma's fight.
void runAlmaFloor() {
    int32_t t = timer();
    switch (gFloorScript.state) {
    case 0:
        gRun.playerControl = PLAYER_LOCKED;
        if (t < 150) {
            cameraFollowPlayer();
            releaseCameraHold();
        }
        if (t == 140) {
            // Survival skips only the rest of frame 140.
            if (survival()) return;
            requestEvent(EVENT_DEEP_DUEL.major, EVENT_DEEP_DUEL.minor, 0);
        }
        if (t > 59 && t < 120) gRun.playerControl = PLAYER_SCRIPTED_WALK;
        if (t == 150) {
            startArenaFight(-40.0f);
            widenCamera(CAMERA_WIDE);
        }
        if (t == 270) nextState(3);
        break;
    case 3:
        if (t >= 1 && !liveEnemyLeft()) {
            setStoryFlag(FLAG_DEEP_DUEL_WON, 1);
            nextState(4);
            gBossMusicFlag = 0;
        }
        break;
    case 4: runEndOfBattle(180, 180, floorStart().z - 5.0f, 5); break;
    case 5:
        gRun.playerControl = PLAYER_LOCKED;
        // Set every frame of this step, so the next visit's set-up goes to step 7.
        setStoryFlag(FLAG_DEEP_DUEL_CLOSED, 1);
        if (t == 30 && !survival()) requestEvent(EVENT_DEEP_DUEL_WON.major, EVENT_DEEP_DUEL_WON.minor, 0);
        if (t == 60) nextState(7);
        break;
    case 7:
        // The gates open at once; the player waits 21 frames.
        if (t < 21) gRun.playerControl = PLAYER_LOCKED;
        revealBothGates();
        break;
    default: break;
    }
}

// After the fight of floors 9 and 29 the story takes the party away once:
// floor 9 into its event, floor 29 back to the shop.
void leaveForStory(int32_t flag) {
    // Runs each frame of step 1 on floors 9 and 29; with the flag already set it goes straight to
    // step 2, which opens the gates.
    int32_t t = timer();
    if (!storyFlag(flag)) {
        gRun.playerControl = PLAYER_LOCKED;
        // The timer still counts from the sequence's switch to step 1, so the fade starts 120
        // frames after the fight ends.
        if (t == 120) startFadeOut(0, 120);
        if (t <= 120 || !isFadeOutDone()) return;
        if (gFloorIndex == 9) {
            requestEvent(EVENT_DEEP_FLOOR_10_STORY.major, EVENT_DEEP_FLOOR_10_STORY.minor, 1);
        } else {
            releaseFieldResources();
            setStoryFlag(FLAG_STANDING_WALKER, 1);
            const GameState& game = runningGameState();
            // The shop size picks the field stage only when it lies in range; otherwise the stage
            // index is left as it is.
            if (game.shopSize >= 0 && game.shopSize < SHOP_SIZE_COUNT) gStageIndex = game.shopSize;
            gGameMode = GAME_MODE_FIELD;
            startSceneLoader();
            startFadeIn(0, 17);
        }
        setStoryFlag(flag, 1);
    }
    nextState(2);
}

// The boss floors of dungeon 4 without a staging of their own.
void runDungeon4BossFloor() {
    // Floors 9 and 29 in story play keep their gates shut at the sequence's end and leave through
    // leaveForStory instead.
    bool storyFloor = (gFloorIndex == 9 || gFloorIndex == 29) && !survival();
    updateBossFloorSequence(storyFloor ? 0 : 1);
    if (survival() || gFloorScript.state == 0) return;
    int32_t t = timer();
    if (gFloorScript.state == 1) {
        gRun.playerControl = PLAYER_FREE;
        cameraFollowPlayer();
        // Locked until the event at frame 120; once its flag is set the condition fails and the
        // next frame takes the last branch, opening both gates.
        if (gFloorIndex == 59 && !storyFlag(FLAG_DEEP_FLOOR_60_EVENT_SEEN)) {
            gRun.playerControl = PLAYER_LOCKED;
            if (t == 120) {
                requestEvent(EVENT_DEEP_FLOOR_60.major, EVENT_DEEP_FLOOR_60.minor, 0);
                setStoryFlag(FLAG_DEEP_FLOOR_60_EVENT_SEEN, 1);
            }
        } else if (gFloorIndex == 9) {
            leaveForStory(FLAG_DEEP_FLOOR_10_STORY_SEEN);
        } else if (gFloorIndex == 29) {
            leaveForStory(FLAG_DEEP_FLOOR_30_STORY_SEEN);
        } else {
            revealBothGates();
        }
    } else if (gFloorScript.state == 2) {
        gRun.playerControl = PLAYER_FREE;
        revealBothGates();
    }
}

}  // namespace

void runDungeon4Script() {
    // Freed at the start of every frame; each floor's script locks it again where it needs to.
    gRun.playerControl = PLAYER_FREE;
    bool sceneDone = storyFlag(FLAG_DUNGEON_SCENE);
    if (gFloorIndex == 99) {
        updateFinalFloor();
    } else if (gFloorIndex == 79) {
        runMeetingFloor();
    } else if (sceneDone) {
        if (gFloorScript.state == 0 && timer() >= 60) {
            revealBothGates();
            setStoryFlag(FLAG_DUNGEON_SCENE, 0);
            nextState(2);
        }
    } else if (gFloorIndex == 49) {
        runAlmaFloor();
    } else if (gFloorIndex % 5 == 4) {
        runDungeon4BossFloor();
    }
    timer()++;
}

void runDungeon5Script() {
    // Slot 0 is triggered every frame, and the entrance effect runs frames 0-370.
    if (gFloorIndex == 29 || gFloorIndex == 59) {
        triggerSwitchCut(0);
        gRun.playerControl = PLAYER_FREE;
        cameraFollowPlayer();
        runEntranceEffect(371);
    } else if (gFloorIndex == 58) {
        updateBossFloorSequence(1);
        // Whenever the camera is not following the player it is set to the widest view.
        if (gFieldCamera.cameraMode != CAMERA_FOLLOW) widenCamera(CAMERA_WIDEST);
    } else if (gFloorIndex == 37) {
        updateGardenBossFloor(1);
    } else if (gFloorIndex >= 30) {
        updateBossFloorSequence(1);
    }
    // Set after the floor's script, so on these floors this wins: off on floor 59, on for floors
    // from 30 unless this is the Boss Rush's last battle.
    if (gFloorIndex == 59) gBossMusicFlag = 0;
    else if (gFloorIndex >= 30 && !bossRushLastBattle()) gBossMusicFlag = 1;
    timer()++;
}

int32_t floorScriptStep() { return gFloorScript.state; }

// A first-departure event marks itself seen only once it has started: while
// another event holds the stage the departure screen asks again next tick.
int32_t startDepartureEvent() {
    if (!storyFlag(FLAG_ADVENTURERS_GUILD_CALLS)) return 0;
    if (!storyFlag(FLAG_DEPARTURE_EVENT_A)) {
        if (!requestEvent(EVENT_GUILD_FIRST_VISIT.major, EVENT_GUILD_FIRST_VISIT.minor, 1)) return 0;
        setStoryFlag(FLAG_DEPARTURE_EVENT_A, 1);
        setBlackout();
        return 1;
    }
    if (!storyFlag(FLAG_DEPARTURE_EVENT_B)) {
        // Event B also marks the departure events done and an adventurer available, so the next
        // call returns 2.
        if (!requestEvent(EVENT_FIRST_ADVENTURER.major, EVENT_FIRST_ADVENTURER.minor, 1)) return 0;
        setStoryFlag(FLAG_DEPARTURE_EVENT_B, 1);
        setStoryFlag(FLAG_DEPARTURE_EVENTS_DONE, 1);
        setStoryFlag(FLAG_ADVENTURER_AVAILABLE, 1);
        setBlackout();
        return 1;
    }
    if (!storyFlag(FLAG_DEPARTURE_EVENTS_DONE)) return 0;
    setStoryFlag(FLAG_ADVENTURERS_GUILD_CALLS, 0);
    setStoryFlag(FLAG_DEPARTURE_EVENTS_DONE, 0);
    return 2;
}

void resetFixedFloors() {
    gFloorScript = FloorScriptState{};
}
