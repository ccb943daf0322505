// dungeon/dungeon.h: what other folders and game/ may use of the dungeon:
// the field's per-tick frame, the floor start, the enemy kinds, the placed
// objects, the pickups, the floor's conditions, event requests and the
// departure screen. Its words are in dungeon/dungeon_state.h.
#pragma once
#include <cstdint>

#include "dungeon/dungeon_files.h"
#include "dungeon/dungeon_state.h"
#include "engine/math.h"
#include "engine/stage_index.h"

// The field's frame (game mode 1), shop floor and dungeon alike.
void updateFieldFrame();
// The field's life without any control, under an event or the pause.
void updateDungeonScenery();
// The party's sprites and shadows are not drawn this frame.
bool charactersHidden();
// The floor-start countdown (gRun.floorIntroTimer): the party is not drawn
// above 90 and grows in from 90 to 60.
int32_t floorIntroFrames();
// Frames since the floor's countdown ended; the start voices play on it.
int32_t startVoiceFrame();
// The player steers (no countdown, prompt or run end holds the party).
bool playerControlFree();

// Starting a stage of the field, shop or dungeon (on the scene loader
// thread; the shop entry and the town map call it directly).
void startFloor();
// What a floor start leaves to the main thread, run at the loader's end (or
// right after a direct startFloor).
void finishFloorStart();
// A run starts: readies the adventurer and the loot odds.
void beginExpedition();
// The shelves the current stage's layout placed (its group B blocks); the
// vending sales try only those.
int32_t countPlacedShelves();
// gStageIndex := the stage of the run's dungeon and floor.
void selectDungeonStage();
// Lays out the current dungeon floor (gFloorGrid.mapGrid and its rooms, start, exit,
// chests and traps), drawing from the shared random generator.
void generateFloor();
// Runs the floor's clock down by frames; when it has run out it starts
// again at restart frames and the result is true.
bool countDownFloorTime(int32_t frames, int32_t restart);
// The step of the current fixed floor's script; 0 while none runs.
int32_t floorScriptStep();
// Turns the crystal block of the finale floor of dungeon 4 one step.
void spinFinalFloorBlock();

// The enemy kinds: the compiled-in table, whose stats and drops the data
// files overwrite at start-up.
constexpr int32_t ENEMY_KIND_CAPACITY = 100;
constexpr int32_t ENEMY_KIND_NAME_SIZE = 32;
enum EnemyModelKind : int32_t {
    ENEMY_MODEL_SPRITE = 0,    // a sprite sheet and motion table
    ENEMY_MODEL_SKINNED = 1,   // a gEnemyModels slot
    ENEMY_MODEL_END = 2,       // ends the kind table
};
struct EnemyKind {
    char name[ENEMY_KIND_NAME_SIZE];   // matched at the start of data lines
    int32_t modelKind;     // EnemyModelKind
    int32_t modelNumber;   // sprite sheet and motion number, or gEnemyModels slot; -1 none
    float scale;           // drawing and size scale
    float shadowSize;      // 0: no shadow
    float animSpeed;       // sprite kinds' motion speed
    int32_t baseHp;        // the six stats "data/enemy.txt" overwrites, in its order
    int32_t baseExp;
    int32_t attack;
    int32_t defence;
    int32_t magic;
    int32_t magicDefence;
    float pushRadius;
    float centreHeight;
    float hitRadius;
    float wallRadius;
    int32_t dropItems[2];  // item ids, -1 none
};
extern EnemyKind gEnemyKinds[ENEMY_KIND_CAPACITY];

// The enemy kinds the code names, by their row in gEnemyKinds.
enum EnemyKindNumber : int32_t {
    KIND_SLIME_GREEN = 0,
    KIND_SLIME_RED = 1,
    KIND_SLIME_BLUE = 2,
    KIND_SLIME_YELLOW = 3,
    KIND_SLIME_PINK = 4,
    KIND_SLIME_IRON = 5,
    KIND_BAT_YELLOW = 6,
    KIND_BAT_GREEN = 7,
    KIND_BAT_BLUE = 8,
    KIND_BAT_RED = 9,
    KIND_BEE_YELLOW = 10,
    KIND_BEE_GREEN = 11,
    KIND_BEE_RED = 12,
    KIND_MUSHROOM_RED = 13,
    KIND_MUSHROOM_VIOLET = 14,
    KIND_KOBOLD = 16,
    KIND_ROPER_GREEN = 17,
    KIND_ROPER_RED = 18,
    KIND_ROPER_BLUE = 19,
    KIND_ROPER_YELLOW = 20,
    KIND_ROPER_PINK = 21,
    KIND_RABBIT = 22,
    KIND_KING_SLIME = 23,
    KIND_MOUSE_PANEL = 24,
    KIND_DUEL_THIEF = 25,
    KIND_STONE_TUNNY = 26,
    KIND_DUEL_ARCHER = 27,
    KIND_GLYPH = 28,
    KIND_EVENT_CREATURE = 29,
    KIND_WREN = 30,
    KIND_WANDERER = 31,
    KIND_PUMPKIN = 15,
    KIND_WISP = 34,
    KIND_GOLD_GOLEM = 35,
    KIND_SILVER_GOLEM = 36,
    KIND_BOMB_RED = 37,
    KIND_BOMB_BLUE = 38,
    KIND_BOMB_GREEN = 39,
    KIND_BOMB_YELLOW = 40,
    KIND_ALMA = 41,
    KIND_HYDRA = 42,
    KIND_FATHER = 43,
    KIND_KNIGHT_BLUE = 44,
    KIND_KNIGHT_GRAY = 45,
    KIND_KNIGHT_GOLD = 46,
    KIND_KNIGHT_GREEN = 47,
    KIND_KNIGHT_RED = 48,
    KIND_KING_KNIGHT = 49,
    KIND_SKELETON_WHITE = 50,
    KIND_SKELETON_GOLD = 51,
    KIND_GHOST_O = 52,
    KIND_GHOST_N = 53,
    KIND_KING_BAT = 54,
    KIND_KING_PUMPKIN = 55,
    KIND_ROPER_LARGE_GREEN = 56,
    KIND_ROPER_LARGE_RED = 57,
    KIND_ROPER_LARGE_BLUE = 58,
    KIND_MOUSE_BRAVE = 59,
    KIND_MOUSE_TUNNY = 60,
    KIND_GOLEM = 61,
    KIND_GOLEM_RIGHT = 62,
    KIND_GOLEM_LEFT = 63,
    KIND_GOLEM_DARK = 64,
    KIND_GOLEM_DARK_RIGHT = 65,
    KIND_GOLEM_DARK_LEFT = 66,
    KIND_CATERPILLAR = 67,
    KIND_CRAB = 68,
    KIND_CRAB_BLACK = 69,
    KIND_JELLYFISH = 70,
    KIND_JELLYFISH_RED = 71,
    KIND_DEVIL_HAND = 72,
    KIND_ARMGOLEM = 73,
    KIND_ARMGOLEM_CORE = 74,
    KIND_ARMGOLEM_RIGHT_HAND = 75,
    KIND_ARMGOLEM_LEFT_HAND = 76,
    KIND_PRIMEVAL_BODY = 77,
    KIND_PRIMEVAL_FEATHER = 78,
};
// The compiled-in rows, the data files' stats and drops forgotten.
void resetEnemyKinds();
// The kind whose name is the longest beginning of the line (the first of
// equal length), scanning up to the end row; blank names never match. -1 none.
int32_t findEnemyKindAt(const char* line, const char* end);
// "data/enemy.txt": the compiled rows, then the file's stats and drops.
void loadEnemyKinds();
// The lines of an enemy table over gEnemyKinds as it stands. Each stat is
// held within 0..ENEMY_STAT_MAX; drops name whole items, and a name no item
// has is told once, with the file and line.
constexpr int32_t ENEMY_STAT_MAX = 9999;
void parseEnemyKinds(const char* text, int32_t length);

// Which enemies a dungeon floor holds, from "data/enemylist.txt".
constexpr int32_t SPAWN_DUNGEONS = 10;
constexpr int32_t SPAWN_FILE_DUNGEONS = 6;        // "DungeonNum_1" .. "DungeonNum_6"
constexpr int32_t SPAWN_ROWS = 60;
constexpr int32_t SPAWN_ENTRIES = 31;
constexpr int32_t SPAWN_DROPS = 3;
// The units one list line may ask for: the loader clamps its count to 0..128.
constexpr int32_t SPAWN_COUNT_MAX = 128;
struct SpawnEntry {
    int32_t kind;      // -1 ends the list
    int32_t variant;
    int32_t count;
};
struct FloorSpawnRange {
    int32_t floorFrom;   // 0-based; -1 ends the dungeon's list
    int32_t floorTo;
    SpawnEntry entries[SPAWN_ENTRIES];
    int32_t drops[SPAWN_ENTRIES][SPAWN_DROPS];   // item ids, -1 none
};
extern FloorSpawnRange gFloorSpawnTable[SPAWN_DUNGEONS][SPAWN_ROWS];
extern int32_t gWispDrops[SPAWN_DUNGEONS];   // per dungeon, -1 none
void loadFloorEnemyLists();   // "data/enemylist.txt"
// The lines of an enemy list file, after emptying every row and wisp drop.
void parseFloorEnemyLists(const char* text, int32_t length);
// Run at start-up once the tables are read: tells the player, in a box
// naming the file, of an enemy list that gives a dungeon no enemy (a
// missing, empty or zeroed "data/enemylist.txt": its boss floors would stand
// empty and count as cleared at once), and of a model table that lacks a
// part a golem's arm strikes from ("data/model.txt").
void checkFightTables();

// The floor conditions, from "data/snews.txt".
constexpr int32_t CONDITION_DUNGEONS = 6;
constexpr int32_t CONDITION_ROWS = 30;
constexpr int32_t CONDITION_PAIRS = 20;
constexpr int32_t CONDITION_COUNT = 64;
constexpr int32_t CONDITION_NAME_SIZE = 64;   // 63 characters and the terminator
constexpr int32_t CONDITION_NONE = -2;        // "NON": a pick that means no condition
struct ConditionPair {
    int32_t id;       // -1 empty, -2 no condition
    int32_t weight;
};
struct FloorConditionRange {
    int32_t floorFrom;   // 1-based, inclusive; -1 an empty row that ends the list
    int32_t floorTo;
    ConditionPair pairs[CONDITION_PAIRS];
};
struct FloorCondition {
    int32_t enabled;
    char name[CONDITION_NAME_SIZE];
};
extern FloorConditionRange gFloorConditionRanges[CONDITION_DUNGEONS][CONDITION_ROWS];
extern FloorCondition gFloorConditions[CONDITION_COUNT];
extern int32_t gFloorConditionCount;
void loadFloorConditions();   // "data/snews.txt"
// The lines of a floor condition file, after emptying every row and condition.
void parseFloorConditions(const char* text, int32_t length);

// ---- The enemy pool (gEnemies, dungeon/dungeon_state.h). Main thread, but
// for a floor's first population, spawned on the scene loader thread.
// Brings an enemy of a kind to life at a point; null when the pool is full.
Enemy* spawnEnemy(float x, float y, float z, int32_t kind);
// 1 + level x 0.1, or x 0.12 from level 50: scales a kind's attack values.
float getEnemyLevelScale(int32_t kind);
// Switches a 3D-model enemy's motion (slot 0) with a ten-frame cross-fade
// from the channel it played.
void setEnemyMotion(Enemy& e, int32_t motion);
// One frame of the whole pool: respawns, HP bars, sleep, animation,
// behaviour or dying, movement, centres and the kill height.
void updateEnemies();
// Per-part frames of every 3D-model enemy from its motion channels.
void updateEnemyMotionFrames();
// The enemy turns dying: kill combo, experience, the drop roll.
void killEnemy(Enemy& e);
// The floor's boss fight: dungeon 0 floor 4 and dungeon 4 floors 29 and 99;
// otherwise a boss floor whose spawn row lists a boss kind.
bool hasBossOnFloor();
// Breakable block i (gBreakableObjects) breaks apart: it stops being alive,
// throws up debris with a sound and a shake, and one time in four lets out
// an enemy, else one in eight a chest's loot (skipped with the bag full).
void destroyBreakableObject(int32_t i);
// Springs a trap of kind (1..10; others go off doing nothing) at (x, z): 1
// when it went off, 0 when story flag 216 or the worn trap ward (2508)
// blocked it.
int32_t triggerTrap(float x, float z, int32_t kind);
// An opened chest's item, chosen by the run's tier odds and the items' rank
// marks (a few story floors hand out their own), rising out of it at (x, y
// + 0.5, z) into the bag; with the pickup pool full it goes straight into
// the bag. 1 when the item was placed or bagged, 0 when none could be
// chosen or the bag was full (the fairy says so).
int32_t rollChestLoot(float x, float y, float z);
// Frees a pickup that is picked up, ends or is cleared away; every free goes
// through here, so the pool knows when it is full.
void freePickup(Pickup& p);

// Marks (non-zero) flag k for every enemy kind k the current floor can
// show (its spawn row's kinds and those events may add); the caller clears
// the flags first. A floor without a row marks nothing.
void markFloorEnemyKinds(int32_t flags[ENEMY_KIND_CAPACITY]);
// Outside dungeon 5 every fifth floor (index % 5 = 4); in dungeon 5 every
// floor from index 29 (the Boss Rush floors).
bool isBossFloor();

// One row per kind of placed object: what the renderer and collision read,
// and the hit points a placed object starts with.
constexpr int32_t FLOOR_OBJECT_KIND_COUNT = 23;
struct FloorObjectKindRow {
    int32_t type;        // -1 drawn as a disc, 0 decoration, 1 model with a hit reaction
    int32_t model;
    int32_t hitPoints;
    float values[3];
    int32_t flags[3];
};
extern const FloorObjectKindRow FLOOR_OBJECT_KINDS[FLOOR_OBJECT_KIND_COUNT];
// How the field's drawing reads a row: type -1 none (the circle is drawn by
// the effects), 0 a field mesh, 1 a field model; the third float is the
// shadow's size (0 none); the third flag asks for culling; every placed kind
// draws in pass 0.
inline int32_t floorObjectKindPass(const FloorObjectKindRow&) { return 0; }
inline float floorObjectKindShadow(const FloorObjectKindRow& row) { return row.values[2]; }
inline bool floorObjectKindCulls(const FloorObjectKindRow& row) { return row.flags[2] != 0; }

// Takes the first free slot for kind at position (y set to the ground
// under it, 0 when none), size and angle in radians; returns its index, or
// -1 when the pool is full or the kind is unknown (the report is logged).
int32_t placeFloorObject(const Vector3& position, const Vector3& size, float angle, int32_t kind);
// Forgets the registered switches and the last row shown before a new scene
// starts; a queued event request stays.
void resetSwitchState();

// Scatters up to count pickups of one kind (gems 0..3, items id + 7) from a
// point, flung out at speed; plus -1 draws a random plus for items.
void sprayDropsWithPlus(const void* owner, float x, float y, float z, int32_t kind, int32_t count, float speed,
                        int32_t itemFlags, int32_t callerWord, int32_t plus);
// The gem kind of a dropped gem.
int32_t pickDropKind();
// A number popup (NumberPopupType) in the first free of the 32 (none when
// all run): damage lasts 90 frames for the party's, numbers 90 for a heal of
// hit points and for type 3, else 60.
void spawnDamagePopup(float x, float y, float z, int32_t value, int32_t type);
void spawnNumberPopup(float x, float y, float z, int32_t value, int32_t type);

// 1 on a dungeon stage when id is among the floor's active conditions.
int32_t isFloorConditionActive(int32_t id);
// Chooses the floor's condition from its row of the condition table, drawing
// from the shared random generator; none on boss floors, while story flag
// 154 or 176 is set, or when the row's weights sum to 0 or less.
void rollFloorConditions();
// Once per tick of the dungeon control: after the ticker's band has closed
// the condition names slide in, up to CONDITION_NAME_SLIDE_MAX.
void advanceConditionNameSlide();

// Starts event iv<major>_<minor> with the loader mode (1 and 4 fade in once
// loaded, 3 and 4 fade out quickly at the end); 1 when taken, 0 while
// another event loads or runs, and then nothing changes.
int32_t requestEvent(int32_t major, int32_t minor, int32_t loaderMode);
// Every tick: a queued request starts once no event runs; until then the
// controlled character is held at its point.
void updateQueuedEvent();

// The adventurers' guild departure screen (mode 11): set up when the mode
// is entered, one tick, and its drawing.
void initDepartureScreen();
void updateDepartureScreen();
void drawDepartureScreen();
// Around an overlay over the departure screen: its list cursors kept and given back.
void saveDepartureListState();
void restoreDepartureListState();

// ---- What other folders change of the dungeon's records, one service each
// The world holds still for frames: a hit's weight (gRun.hitStopTimer).
void startHitStop(int32_t frames);
// The HUD shows the enemy last hit (its pool index) for frames.
void showLastHit(int32_t enemy, int32_t frames);
// The run ends (a RunEndState); the field frame plays its end.
void endRun(int32_t how);
// The gate prompt arms, as on reaching a gate (a trial chest opened).
void armGatePrompt();
// The trail's update that the field frame made due is taken.
void takeTrailDue();
// The run's end is over: its state and sequence frames back to none.
void clearRunEnd();
// One more frame of the run end's sequence while below last.
void countRunEndFrame(int32_t last);
// The banner (the floor's conditions, the shop's news) starts.
void startConditionBanner();
// One more frame of the running banner; its count now.
int32_t advanceConditionBanner();
// The ticker's band has closed: the banner ends and the names slide in.
void closeConditionTicker();
// The mini-map's cell at row, column has been visited.
void markMapCellVisited(int32_t row, int32_t column);
// The layout cell's mark is uncovered on the mini-map.
void markLayoutCellSeen(int32_t cell);
// The shop's placed blocks take their models: the rug's and each table's.
void placeShopBlockModels(int32_t rugModel, const int32_t* tableModels);
// The number popups all end.
void clearNumberPopups();
// The pickup at a pool index is freed (picked up).
void freePickupAt(int32_t pickup);
// Every pickup is freed.
void clearPickups();
// A breakable object takes a hit: it flashes and has one hit less left.
void strikeBreakableObject(int32_t object);
// A breakable object's flash counts down a frame.
void countDownBreakableFlash(int32_t object);
// An enemy's velocity gains a pull.
void pullEnemy(int32_t enemy, Vector3 by);
// An enemy is paralysed for ticks.
void paralyseEnemy(int32_t enemy, int32_t ticks);
// An enemy's behaviour moves to a state (its attack found its mark).
void setEnemyBehaviourState(int32_t enemy, int32_t state);
// An enemy remembers the attack (its serial) that hit it, so it hits once.
void markEnemyHitBy(int32_t enemy, int32_t serial);
// An enemy is held stunned for frames (a vortex caught it).
void stunEnemy(int32_t enemy, int32_t frames);
// A crab is thrown onto its back: its behaviour starts the turned-over state.
void flipCrab(int32_t enemy);
// An enemy blocks a blow: its guard motion plays and its guard state starts.
void raiseEnemyGuard(int32_t enemy);
// An enemy's behaviour is skipped for frames (0 ends a flinch).
void flinchEnemy(int32_t enemy, int32_t frames);
// An enemy is drawn white for frames.
void flashEnemyWhite(int32_t enemy, int32_t frames);
// An enemy's sprite starts drawing split (a pull caught it).
void startEnemySplit(int32_t enemy);
// An enemy brought below 1 HP is held at 0 for frames before it dies.
void holdEnemyKill(int32_t enemy, int32_t frames);
// A blow moves an enemy: half the flinch when it half-guards, its behaviour
// restarted (not a trap's), and then stopped while stunned, else staggered
// off at velocity.
void knockEnemyBack(int32_t enemy, Vector3 velocity);
// An enemy takes damage: popups, pickups for a labelled hit, death below 1 HP.
void woundEnemy(int32_t enemy, int32_t amount, int32_t flags);
// An enemy's motion switches at once, without a cross-fade.
void playEnemyMotion(int32_t enemy, int32_t motion);
// An enemy heals by amount over frames (its grab took it).
void healEnemy(int32_t enemy, int32_t amount, int32_t frames);
// The bones the next model update exports go to an enemy's attach points,
// none of them written yet; exportEnemyBone writes each.
void exportBonesToEnemy(int32_t enemy);
// Bone k of the enemy being drawn (its place, its matrix and the ground
// under it): the skinned models' export hook.
void exportEnemyBone(void* enemy, int32_t bone, const Matrix4& combined);
// A floor object remembers the attack (its serial) that hit it and shakes.
void markFloorObjectHitBy(int32_t object, int32_t serial);
// A floor object stops shaking (cut grass bursts instead).
void stopFloorObjectShake(int32_t object);
// A floor object has one hit point less.
void chipFloorObject(int32_t object);
// A floor object (a chest) is open.
void openFloorObject(int32_t object);
// A floor object (a return gate) is active.
void activateFloorObject(int32_t object);
// A chest stays shut and opens with the next hit (the bag was full).
void keepChestShut(int32_t object);
// A floor object was struck down; the effects anchored to it react.
void markFloorObjectBroken(int32_t object);
