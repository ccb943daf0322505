// field/field.h: the field's front door: what the other folders ask of the
// map collision, the effects, the camera, the HUD and the field's models
// and pictures, and the entry points game/ wires (the mode table's updates
// and drawings, the loaders, the table readers and the resets). The words
// of the field that others read are in field/field_state.h; others change
// them only through the services here. Every other header of field/ is the
// field's own.
#pragma once
#include <cstdint>

#include "engine/collision_hit.h"
#include "engine/config_index.h"   // gEffectEditorOn
#include "engine/math.h"
#include "engine/meshes.h"
#include "engine/textures.h"

struct GameState;

// Map collision.

// Surface codes, from the start of a face's material name.
enum SurfaceCode : int32_t {
    SURFACE_SOLID = 0,
    SURFACE_CLIFF = 1,
    SURFACE_DAMAGE = 2,
    SURFACE_HIT = 3,
    SURFACE_NONE = 4,          // never built into a block
    SURFACE_WATER = 5,
    SURFACE_SNOW = 6,
    SURFACE_INVISIBLE_WALL = 7,
    SURFACE_TREE1 = 8,
    SURFACE_TREE2 = 9,
    SURFACE_GRASS1 = 10,
    SURFACE_GRASS2 = 11,
    SURFACE_BARREL = 12,
    SURFACE_TREASURE = 13,
    SURFACE_CANDLESTAND = 14,
    SURFACE_CRYSTAL = 15,
    SURFACE_TORCH = 16,
};

struct CollisionTriangle {
    float a, b, c, d;     // plane: a x + b y + c z + d = 0; normal e1 x e0, not normalised
    float normalLengthSquared;
    float x[3], y[3], z[3];      // vertices by axis
    float ex[3], ey[3], ez[3];   // edges e0 = v1 - v0, e1 = v2 - v1, e2 = v0 - v2, by axis
    float minX, minY, minZ, maxX, maxY, maxZ;   // enlarged box
    int32_t surface;      // SurfaceCode
};

int32_t findGroundUnder(float x, float y, float z, CollisionHit* hit);
int32_t castMapSegment(float x, float y, float z, float dx, float dy, float dz, float* t, CollisionHit* hit);
void placeBlockDecorations();
// The triangle a hit names, while its block still holds it; null for a hit
// of nothing or of a block rebuilt since.
const CollisionTriangle* hitTriangle(const CollisionHit& hit);
// A horizontal direction turned from the world into the block a ground hit
// was found in, and back.
void hitDirectionToBlock(const CollisionHit& hit, float* x, float* z);
void hitDirectionToWorld(const CollisionHit& hit, float* x, float* z);
// The surface code of the triangle a hit names; -1 when hitTriangle has none.
int32_t hitSurface(const CollisionHit& hit);
// Segments as x0, z0, x1, z1: 1 when they cross or touch.
int32_t doSegmentsCross2D(const float a[4], const float b[4]);
// Map block `block` built from the image of a text .x file in memory, as
// the stage loader builds it from the file; the number of faces read.
int32_t loadCollisionText(const char* text, int32_t length, const char* path, int32_t block);

// Effects.

// How a spawned effect behaves toward its owner.
enum EffectAttachKind : int32_t {
    EFFECT_ATTACH_FREE = 0,
    EFFECT_ATTACH_PARTY = 1,            // follows the party's controlled character (owner a PartyState)
    EFFECT_ATTACH_PARTY_VELOCITY = 2,   // starts with the character's velocity
    EFFECT_ATTACH_PARTY_VELOCITY_B = 3,
    EFFECT_ATTACH_GAUGE = 4,            // overlay: the particles home on the merchant gauge
    EFFECT_ATTACH_ENEMY_VELOCITY = 5,   // starts with the enemy's velocity (owner an Enemy)
    EFFECT_ATTACH_ENEMY = 6,            // follows the enemy
};

// The effect definitions (the particle emitters of the effect banks) the
// code starts by number, named for what the game shows with them.
enum EffectDefinitionNumber : int32_t {
    PARTICLE_BLAST_CORE = 1,         // 1..3 together: a blast, a burst object, a body bursting
    PARTICLE_BLAST_SPRAY = 2,
    PARTICLE_BLAST_DUST = 3,
    PARTICLE_CIRCLE_GLOW = 5,
    PARTICLE_FLAME = 15,
    PARTICLE_DARK_MIST = 21,
    PARTICLE_AURA = 22,
    PARTICLE_AURA_SPARK = 24,
    PARTICLE_DARK_HIT = 25,          // a hit under Dark Soul
    PARTICLE_AURA_RISING = 26,
    PARTICLE_SHADOW_POOL = 27,
    PARTICLE_AURA_CROWN = 28,
    PARTICLE_FLASH = 29,
    PARTICLE_STREAK = 30,
    PARTICLE_LEVEL_UP = 33,
    PARTICLE_CIRCLE = 38,
    PARTICLE_SHELF_SPARKLE = 59,     // over a stocked shelf of the shop
    PARTICLE_SPARK = 62,
    PARTICLE_BURST = 63,
    PARTICLE_LIGHT = 64,
    PARTICLE_SLAM_PILLAR = 66,       // 66..69: a heavy slam
    PARTICLE_SLAM_RING = 67,
    PARTICLE_SLAM_GATHER = 68,
    PARTICLE_SLAM_DUST = 69,
    PARTICLE_BUBBLES = 82,
    PARTICLE_SHADOW = 83,
    PARTICLE_GREAT_BURST = 87,       // 87, 88, 90: a great spell's burst
    PARTICLE_GREAT_BURST_RING = 88,
    PARTICLE_GREAT_BURST_SPRAY = 90,
    PARTICLE_LUNGE_DUST = 91,
};
// The effect sets (timed groups of definitions) the code starts by number.
enum EffectSetNumber : int32_t {
    EFFECT_SET_PILLAR = 2,
    EFFECT_SET_BURST = 3,
    EFFECT_SET_CLONE = 4,               // a clone appears
    EFFECT_SET_FUSION = 7,              // two items fuse at the counter
    EFFECT_SET_CHARM_FLASH = 9,         // a worn charm acts
    EFFECT_SET_CHARM_BROKEN = 10,       // a broken charm is announced
    EFFECT_SET_MAGIC_HIT = 11,
    EFFECT_SET_BLAST = 12,
    EFFECT_SET_SHOWCASE_SPARKLE = 59,   // an item shown at the counter
    EFFECT_SET_SHOWCASE_BURST = 61,
    EFFECT_SET_DAY_SCORE = 100,         // the day score's sparkle
};

// A lifetime of 0 or less means the definition's own; spawners pass this.
constexpr int32_t EFFECT_LIFETIME_DEFAULT = -1;

// Emits the particles of effect definition `definition` at a world point;
// with an owner and an attach kind that follows, they follow it.
void spawnEffect(const void* owner, float x, float y, float z, int32_t definition, float scale, int32_t lifetime,
                 float angle, int32_t attachKind);
// Starts effect set `set` at a world point in the first free instance;
// dropped when all instances run.
void spawnEffectSet(const void* owner, float x, float y, float z, int32_t set, float scale, int32_t lifetime,
                    float angle, int32_t attachKind);
// Starts effect set `set` on the overlay at a 640x480 point; dropped when all
// instances run.
void spawnScreenEffectSet(float px, float py, int32_t set, float scale, int32_t lifetime, int32_t attachKind);

// The effect objects' kinds, named for what each shows; the kinds the
// spawner knows have a recipe, and every kind's step, picture and recipe are
// one row of the effect-object table. The tumbling debris kinds come in runs
// that share one rule; a run is named by its ends.
enum EffectObjectKind : int32_t {
    EFFECT_HIT_SPARKS = 1,              // a burst of round sparks flying out
    EFFECT_HIT_SPARKS_THIN = 2,         // the same burst drawn as thin streaks
    EFFECT_HIT_SPARKS_WIDE = 3,         // the same burst drawn as wide streaks
    EFFECT_SHOT_FLASH = 4,              // a spinning glow that fades out
    EFFECT_FLARE_SPARKS = 5,            // drifting, turning flares (a dash, a charge)
    EFFECT_PARTY_ORB_1 = 6,             // 6..9: orbs that fly from the camera's side to the party
    EFFECT_PARTY_ORB_2 = 7,
    EFFECT_PARTY_ORB_3 = 8,
    EFFECT_PARTY_ORB_4 = 9,
    EFFECT_DRIFTING_STAR = 10,
    EFFECT_DRIFTING_GOLD = 11,
    EFFECT_DRIFTING_GLOW = 12,
    EFFECT_DUST_PUFF = 14,              // a grey puff of dust or smoke
    EFFECT_IMPACT_SPRAY = 15,           // eight fast fragments of an impact
    EFFECT_DROPLETS = 16,               // falling drops; a count of ten or more throws them higher
    EFFECT_RIPPLE = 17,                 // a ring drifting on water
    EFFECT_OBJECT_PIECE = 18,           // 18..20 ride on a floor object and fall once it is hit
    EFFECT_OBJECT_GLOW = 19,
    EFFECT_OBJECT_GROUND_GLOW = 20,
    EFFECT_GRASS_BURST = 21,
    EFFECT_LEAF_BURST = 22,
    EFFECT_WIND = 24,                   // gusts drifting across the view
    EFFECT_IMPACT_FLASH = 25,
    EFFECT_STUN_MARK = 26,              // rides on a held enemy, then bursts into a spark
    EFFECT_SMOKE = 27,
    EFFECT_SHOT_BURST = 28,             // a ring spreading where a shot ends
    EFFECT_SHOT_COMPANION = 29,         // keeps beside an attack object
    EFFECT_QUICK_FENCE = 30,            // a ring of panels rising fast
    EFFECT_SPARKLE = 31,                // a fading sparkle beside the fairy or a customer
    EFFECT_SKILL_EMITTER = 32,          // makes skill arches while the skill runs
    EFFECT_SKILL_ARCH = 33,
    EFFECT_RISING_TWIN_STAR = 34,
    EFFECT_HERO_GROUND_STAR = 35,
    EFFECT_STILL_MARK = 36,
    EFFECT_DEBRIS_A_FIRST = 37,         // tumbling debris, 37..40
    EFFECT_DEBRIS_A_LAST = 40,
    EFFECT_GUARD_SPARKS = 41,
    EFFECT_GUARD_GLOW = 42,
    EFFECT_STAGE_DUST = 43,             // a puff in the stage's smoke colour
    EFFECT_GATHERING_STREAKS = 44,      // streaks closing in on a point
    EFFECT_RISING_SPARKLES = 45,
    EFFECT_RISING_FENCE = 46,           // a ring of panels rising slowly around a floor object
    EFFECT_TWIN_RINGS = 50,             // two spinning ring slices
    EFFECT_IMPACT_RINGS = 51,           // ring slices flung around an impact
    EFFECT_CONVERGING_SPARK = 52,       // closes in on the controlled character, then leaves a streak
    EFFECT_CONVERGED_STREAK = 53,
    EFFECT_FALLING_GLOW = 54,
    EFFECT_DEBRIS_B_FIRST = 55,         // tumbling debris, 55..58
    EFFECT_DEBRIS_B_LAST = 58,
    EFFECT_MAGENTA_SMOKE = 59,
    EFFECT_SINKING_TWIN_STAR = 60,
    EFFECT_SPIRAL_BAND = 61,
    EFFECT_PALE_RING_SLICE = 62,
    EFFECT_EMBERS = 63,                 // rising embers around the camera
    EFFECT_BROAD_STREAKS = 64,
    EFFECT_SKILL_RING = 65,             // pulsing rings at the controlled character's feet
    EFFECT_GROUND_WAVE = 66,
    EFFECT_UPBURST = 67,                // streaks shooting up in a circle
    EFFECT_GROWING_FLASH = 68,
    EFFECT_DEATH_MOTES = 69,            // motes rising where an enemy fell
    EFFECT_DEBRIS_C_FIRST = 70,         // tumbling debris, 70..73
    EFFECT_DEBRIS_C_LAST = 73,
    EFFECT_ORBITING_MARK = 74,
    EFFECT_TURNING_MARK_HELD = 75,      // turns until its second word's time has passed
    EFFECT_TURNING_MARK = 76,
    EFFECT_RED_RING_SLICE = 77,
    EFFECT_SPLASH_DROPS = 78,
    EFFECT_LEAVES = 79,                 // leaves falling through the view
    EFFECT_OWNER_SHADOW = 80,           // a shadow copied from its owner
    EFFECT_WIDE_RING_SLICE = 81,
    EFFECT_STRIPE_STREAKS = 82,
    EFFECT_LONG_STREAKS = 83,
    EFFECT_BRIEF_MARK = 84,
    EFFECT_TURNING_SLICE = 85,
    EFFECT_BUBBLES = 86,                // bubbles rising around the camera
    EFFECT_DARK_RING_SLICE = 87,
    EFFECT_SNOW = 88,                   // flakes falling, or rising, through the view
    EFFECT_PALE_SMOKE = 89,
    EFFECT_RISING_FLAME = 90,
    EFFECT_FUSE_SPARK = 92,
    EFFECT_HANGING_STREAK = 93,
    EFFECT_WIDENING_STREAKS = 94,
    EFFECT_FUSE_FLASH = 95,
    EFFECT_LASTING_MARK = 96,           // stays until the pools are cleared
    EFFECT_PULSE_RINGS = 97,
    EFFECT_CHARGE_RING = 98,            // pulses at the feet while a charge is held
    EFFECT_CHARGE_SPARK = 99,           // closes in on the controlled character from where it starts
    EFFECT_SPARKLE_LARGE = 100,
    EFFECT_SPARKLE_FLASH = 101,
    EFFECT_NARROW_STREAKS = 102,
    EFFECT_RISING_SMOKE = 103,
    EFFECT_SPARKLE_SLOW = 104,
    EFFECT_LONG_STREAK = 105,
    EFFECT_GATHERING_SPARKLE = 108,
    EFFECT_OBJECT_MOTES = 109,
    EFFECT_PRIZE_SWARM = 110,           // a swarm that drops a pickup
    EFFECT_BURST_SPARKS = 111,
    EFFECT_SPINNING_STAR = 112,
    EFFECT_FAST_DRIFT = 113,
    EFFECT_FADING_PULSE_RINGS = 114,
    EFFECT_DASH_STREAKS = 115,          // streaks left behind along a heading
    EFFECT_FALLING_ROCK = 116,
    EFFECT_TETHER_ORBS = 117,           // orbs homing on an enemy
    EFFECT_RED_SMOKE = 118,
    EFFECT_PILLAR_STREAKS = 119,
    EFFECT_ENEMY_CHARGE_SPARK = 120,    // closes in on an enemy
    EFFECT_DRIFTING_ROCK = 121,
    EFFECT_DEBRIS_D_FIRST = 122,        // tumbling debris, 122..132
    EFFECT_DEBRIS_D_LAST = 132,
    EFFECT_DEBRIS_E_FIRST = 134,        // tumbling debris, 134..144
    EFFECT_DEBRIS_E_LAST = 144,
    EFFECT_WATER_SPRAY = 145,
    EFFECT_REPORT_CONFETTI = 146,       // the day's report showers coins
    EFFECT_ENEMY_ORBS = 147,            // orbs homing on an enemy
    EFFECT_WEAPON_TRAIL = 148,          // the spline trail of a boss's weapon
    EFFECT_ROCK_FOUNTAIN = 150,
    EFFECT_ICE_FOUNTAIN = 151,
    EFFECT_DRAIN_ORBS = 152,            // orbs homing on the controlled character
    EFFECT_OBJECT_KIND_LIMIT = 153,     // kinds are below this
};

// The hard-coded effect objects; free while kind is -1. The spawner
// (spawnEffectObject) fills them, updateEffectObjects moves and ends them by
// kind, the effect passes draw them.
constexpr int32_t EFFECT_OBJECT_POOL_SIZE = 4096;
constexpr int32_t EFFECT_OWNER_MATRIX_WORDS = 17;
struct EffectObject {
    float position[3];
    float velocity[3];   // per-tick motion; for some kinds a spin rate or a direction
    float angles[3];     // about x, y, z
    float offset[3];     // from a followed anchor; kinds 69 and 109 push up by its y
    int32_t kind;        // EffectObjectKind; -1 free
    int32_t frame;       // ticks since spawn; negative while it waits
    float scale;         // size, and the factor of a scaled step
    int32_t variant;
    int32_t paramA;      // by kind: a lifetime, a rate, or an index
    int32_t paramB;      // by kind: a lifetime, or an enemy, attack object or model slot
    const void* owner;
    float ownerMatrix[EFFECT_OWNER_MATRIX_WORDS];   // a matrix and a value copied from the owner (kind 80)
};

// Starts effect objects of kind at a point in the first free records: a
// fixed number per kind, or for some kinds count of them (none for a count
// below 1, at least one for the smoke and dust kinds); for others count is
// carried into the objects' words. A full pool starts fewer; a kind without
// a recipe starts nothing and is logged.
void spawnEffectObject(const void* owner, float x, float y, float z, int32_t kind, float scale, int32_t count);

void updateEffectObjects();   // once per tick
// Frees the particles, effect sets, effect objects, number popups and
// attack objects, and with all the pickups too (a floor starts).
void resetEffects(int32_t all);
// Rebuilds the effects' vertex arrays.
void buildEffectMeshes();
// One tick of the effect editor, which replaces the shop floor's control while on.
void updateEffectEditor();

// Camera.

struct CameraTuning {
    float height;      // added to the look-at height
    float distance;    // eye behind the look-at point
    float elevation;   // eye above the look-at point
};
constexpr CameraTuning CAMERA_DEFAULTS = {-1.8f, 14.0f, 21.0f};

enum CameraMode : int32_t {
    CAMERA_FOLLOW = 0,
    CAMERA_SCRIPTED = 1,   // the scene places the eye and the target (scriptCamera, panCamera, ...)
    CAMERA_WIDE = 2,       // follow, wider and higher
    CAMERA_WIDEST = 3,
};

// Added to the tuning values; set by the camera in modes 0, 2 and 3, by
// scenes (setCameraOffsets) in mode 1.
struct CameraOffsets {
    float distance;
    float elevation;
    float height;
};

// Once per drawn frame from the world drawing; a scene that holds the field
// still calls it to settle the view it placed.
void updateFieldCamera();
// A new call replaces a running shake.
void startCameraShake(int32_t frames, int32_t amplitudeX, int32_t amplitudeY, float cameraAmplitude);
void startDefeatOrbit();
void updateDefeatOrbit();
// Ends the orbit where it stands (a new floor starts).
void stopDefeatOrbit();
// The lens flare's glare builds up again from nothing (a new floor starts).
void resetViewSpin();
// A new floor starts with no skill's or warp's darkening over it.
void clearSkillCountdown();

// What the other folders ask of the camera; the camera's words change only
// here.
// The camera follows the controlled character (the usual view).
void cameraFollowPlayer();
// The follow view from further and higher: CAMERA_WIDE, or CAMERA_WIDEST.
void widenCamera(CameraMode mode);
// The follow views look halfway between the character and the point (x and z); hold: any non-zero.
void holdCameraOn(const Vector3& point, int32_t hold = 1);
// An arena's wide view: held on the point and CAMERA_WIDE.
void wideCameraOn(const Vector3& point);
// The follow views look at the character alone again.
void releaseCameraHold();
// The camera leaves its eye and target to the scene, where they stand (the scripted view).
void holdScriptedCamera();
// The scripted view with this eye and target.
void scriptCamera(const Vector3& eye, const Vector3& target);
// The eye and target put here, the view's mode kept.
void placeCamera(const Vector3& eye, const Vector3& target);
// The eye and target moved by these steps (a scripted view's slow pan).
void panCamera(const Vector3& eyeStep, const Vector3& targetStep);
// The look-at point put over (x, z) at once, its height kept.
void aimCameraAt(float x, float z);
// The look-at point eased toward (x, z), the eye behind it at the yaw, distance and elevation x elevationScale.
void easeCameraOver(float x, float z, float ease, float elevationScale);
// The offsets over the tuning that the scripted view keeps (the follow views set their own).
void setCameraOffsets(const CameraOffsets& offsets);
// A floor starts: no offsets, no held point, the follow view.
void resetCameraView();
// The next camera update jumps to the wanted place instead of easing there.
void snapCamera();
// The world drawing leaves the camera where it stands (a hit stop), until unfrozen.
void freezeCamera();
void unfreezeCamera();
// One step of the skill's or warp's darkening over the world: deeper, up to 30.
void deepenWorldFade();
// One step back: lighter, down to none.
void liftWorldFade();
// The effect pass looks at every effect-object slot (the day's report, drawn with no world scene).
void countEveryEffectObject();

// HUD and popups.

// Clears the balloon, the banner, the item-get popup and the HUD fade; run at
// every floor start, when a game starts from the title and on the town map.
// The closing counter, the text scale and the gauge shake stay.
void resetHudState();
// A loaded game's merchant level is held to the levels there are (0..98);
// with such a level, or an experience range that runs backwards, the range
// becomes that level's again, as the level-ups from level 0 build it.
void repairMerchantLevel(GameState& game);

// The balloon. A '<' in the text ends a line and is skipped with the three
// bytes after it; reading stops at the NUL or after 256 bytes; a line keeps
// at most 255 bytes and at most four lines are kept.
void openPopupMessage(float x, float y, int32_t ignored, const char* text);
void closePopupMessage(int32_t withSound);
void setPopupMirror(int32_t mirrored, int32_t ignored);
void setPopupTextScale(float scale);
void setPopupPosition(float x, float y);

// The gauge shows this merchant experience at once, with no climb to it.
void showMerchantExpAtOnce(int32_t exp);
// The level-up tag runs from its first frame.
void startLevelUpTag();
// The chest notice tells of a chest of this tier from its first frame.
void startChestNotice(int32_t tier);

void startBanner(int32_t duration, int32_t kind);
void startItemGetPopup(int32_t itemKey);
// The news ticker runs from the next tick (a market day has advanced).
void startNewsBanner();

// The value right-aligned so its last digit ends 12.8 left of x (or of the
// sign), in large digits of the item window picture; commas between every
// three digits when asked. Flushes.
void drawNumber(float x, float y, int32_t value, int32_t withSign, uint32_t argb, int32_t withCommas);
// fromRecord non-zero shows full HP and SP; zero the controlled character's.
void drawAdventurerPanel(float x, float y, int32_t adventurer, int32_t fromRecord);
// A menu row: the item window's row plate, width wide from left, with its
// label centred on it, both in argb. Flushes.
void drawMenuPlate(float left, float top, float width, const char* label, uint32_t argb);
// The merchant level (value + 1) in the item window's large level digits,
// popping while the level-up tag starts; the pause menu's calendar uses it too.
void drawDayNumber(float x, float y, int32_t value, uint32_t argb);
// One item's icon standing on a shop-floor cell, at a height above it.
void drawCellItemIcon(int32_t cellX, int32_t cellY, int32_t itemKey, float height);
// The top bar: panel, place picture, day clock, day, money and a dungeon
// floor's centre banner.
void drawHudBar();

// The rows of the "Level Abilities" list a merchant level has opened (the
// abilities up to level 90 it has reached).
int32_t openedAbilityRows(int32_t merchantLevel);
// 4 best .. 0 poorest, -1 the customer will not come, by the distance of the
// point (x, y) from the shop's atmosphere (decoration total, item total).
int32_t rateAtmosphereMatch(int32_t x, int32_t y);

// Field models and pictures.

// The stage and enemy parts, group 3, the field models, props, tables and
// the shared mesh textures: when the field is left.
void releaseFieldResources();
// Release every entry of the kind but the chosen one (the layout editor closes).
void releaseOtherShopWalls();
void releaseOtherShopFloors();
void releaseOtherShopRugs();
void releaseOtherShopTables();
// The picture of a shop wall choice, counted as a save's choice is.
TextureSlot* shopWallPicture(int32_t choice);
// One loaded mesh under the world transform already set, its subsets grouped
// by texture in the shared table's order.
void drawMeshObject(const MeshRecord* mesh);

// The shop's walkers in the world drawing, on the field's character sheets:
// one frame of the figure's motion turned toward the camera at the scale,
// and a round shadow flat on the floor at height y. Main thread, inside the
// model and shadow passes.
struct MotionState;
void drawFieldFigure(const MotionState& state, int32_t model, float scale, const Vector3& at, uint32_t argb);
void drawRoundFloorShadow(float x, float y, float z, float scale, int32_t grey);

// What game/ wires.

// The mode table's parts of game mode 1 and of the scenes drawn over it.
void tickHud();
void drawWorld3D();
void drawGameOverlay();
void drawItemGetPopup();
void drawOverlayEffects();
void emptyOverlayHook();
// The 3D effect pass; the market draws it over its screens too, with the
// effect-object marks of the last world scene.
void drawEffectObjects3D();

// The loader jobs and the scene hooks.
void loadFieldResources();
// The current stage's models: released unless the stage stays the same,
// then bound for the new stage.
void releaseStageModels();
void bindStageModels();
void releaseEnemyModels();
void loadFloorEnemies();
// The shop day's customer pictures: the first set, and a visitor's own.
void loadCustomerPortraitsA();
void loadCustomerPortraitsB();
// One shop part: with all 0 only the chosen entry, with 1 every entry but
// the chosen one (the layout editor preloads the alternatives).
void loadShopWalls(int32_t all);
void loadShopFloors(int32_t all);
void loadShopRugs(int32_t all);
void loadShopTables(int32_t all);
// Releases the field's resources, texture groups 0 to 29 and the off-screen
// render targets: before a device reset, on the return to the title and at
// shut-down.
void releaseAllTextures();
// The effect editor's save command: bank 0..3's file and its two dumps. 1 when
// the bank file was written; 0 after telling the player it was not (the old
// file stays).
int32_t saveEffectBank(int32_t bank);
// At start-up: the temporaries a save cut off (the game killed while it
// wrote) left beside the bank files and the dumps are removed; the files
// themselves are whole, old or new.
void removeStaleEffectBankTemporaries();

// The field's master tables, each read from its text file by loadIndexFiles
// at start-up, in the order loadIndexFiles keeps.
void loadModelTable();          // "data/model.txt"
// The skinned models' bone export: the frame name model number's table row
// exports as bone k (null when its flag is off).
const char* modelPartName(int32_t modelNumber, int32_t bone);
// The effect image groups: the pictures the particles draw from, one
// texture each, named by the effect group files.
constexpr int32_t EFFECT_GROUP_MAX = 20;
constexpr int32_t EFFECT_GROUP_NAME_SIZE = 256;   // 255 characters and the terminator
extern char gEffectImageGroups[EFFECT_GROUP_MAX][EFFECT_GROUP_NAME_SIZE];
extern int32_t gEffectGroupCount;
extern TextureSlot gEffectImageTextures[EFFECT_GROUP_MAX];
// "ef/grp1.idx" to "ef/grp4.idx": the effect image groups and rows, counted afresh.
void loadEffectGroups();
// The effect image groups' pictures, 256 x 256 each, into the system group.
void loadEffectImageTextures();
// Those pictures' requests, as loadEffectImageTextures asks; returns how many.
int32_t listEffectImageRequests(TexturePictureRequest out[EFFECT_GROUP_MAX]);
// Reads the banks at start-up, as the last step of loadIndexFiles.
void loadEffectBanks();

// Two rows of the field's state table that tests of the camera's and the
// collision's users run between cases: the camera as a fresh process has
// it, and every map block emptied.
void resetFieldCamera();
void resetMapCollision();
