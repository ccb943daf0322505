// adventurers/adventurers.h: the front door of the adventurers and combat:
// what the other folders call and read of the party, the adventurers'
// records and stats, the motions, attack and effect objects, the bag, the
// player's control on dungeon floors and the heroine's shop floor, plus
// the entry points the field frame and game/ wire. The state these work on
// is in adventurers/adventurers_state.h; every other header of the folder
// is private to it.
#pragma once
#include <cstdint>

#include "adventurers/adventurers_files.h"
#include "engine/adventurer_record.h"
#include "engine/collision_hit.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/motion_state.h"
#include "engine/save_file.h"

// ---- The adventurers' tuning rows and level stats. gCharaTable is filled
// once at start-up by the chara table loader (field/field_tables.cpp) and
// read-only after.
constexpr int32_t CHARA_ROW_COUNT = 10;        // rows 0..7 used, one per adventurer

// One adventurer's tuning row: the stats at level 1 and at level 100 between
// which the stats by level interpolate, and the movement speeds.
struct CharaRecord {
    int32_t startLevel;        // 0-based level of a new game's adventurer
    int32_t hp;                // at level 1
    int32_t sp;
    int32_t attack;
    int32_t defence;
    int32_t magic;
    int32_t magicDefence;
    float walkSpeed;           // units per tick
    float dashSpeed;
    float criticalChance;      // 0..1
    int32_t hp100;             // at level 100
    int32_t sp100;
    int32_t attack100;
    int32_t defence100;
    int32_t magic100;
    int32_t magicDefence100;
};
extern CharaRecord gCharaTable[CHARA_ROW_COUNT];
// "data/chara.txt" into gCharaTable, after writing the defaults into rows
// 0..7 (rows 8 and 9 stay zero).
void loadCharaTable();
// The lines of a chara table over gCharaTable as it stands:
// "00k:" level, ATK, DEF, MAG, MDEF, HP, SP, walk, dash, critical (level
// 1-based, stored minus 1) and "10k:" ATK, DEF, MAG, MDEF, HP, SP at level
// 100, for row k 0..9. Values a line does not reach keep theirs; other lines
// are passed over.
void parseCharaTable(const char* text, int32_t length);

// Sets the base ATK, DEF, MAG, MDEF, HP and SP of the eight adventurers of
// that game from their levels and their chara rows; the HP and SP bonuses
// stay. Runs for a new game, a new loop, departure and every level-up.
void recomputeLevelStats(GameState& game);
// The shown HP and SP move 1% of their maximum per tick toward the real ones
// (the dungeon control and the pause menu run it).
void easeGauges();
// One stat at 0-based level: the level-1 value e moved toward the level-100
// value h by level / 100, truncated toward zero. Pure.
int32_t statForLevel(int32_t e, int32_t h, int32_t level);
// The chosen adventurer's attack, defence, magic and magic-defence totals
// from base values and the five equipped items, into gParty.totals; clears
// the party's equipment-effect block.
void recomputeAdventurerTotals();
// Cumulative experience that leaves level index n - 1: 0 for n = 0, else
// n (n + 1) 150, with n held to the levels there are. Pure.
int32_t getExpForLevel(int32_t n);
// A loaded game's adventurers: a level outside the levels there are is held
// to them, and such a level or an experience range that runs backwards gets
// its level's range again.
void repairAdventurerLevels(GameState& game);
// The largest base stat, and sum of a base stat and the equipment's, the
// game keeps (either sign); far beyond any the tables give.
constexpr int32_t ADVENTURER_STAT_MAX = 99999;
// A loaded game's adventurers: attack, defence, magic and magic defence held
// within +-ADVENTURER_STAT_MAX, so that adding the equipment cannot overflow.
void repairAdventurerStats(GameState& game);
// Puts the eight adventurers of a game record back at the start of a level
// with their chara rows' level-1 stats and no experience: level 0 for all,
// or with startLevels each chara row's start level (adventurer 0 always at
// level 0). recomputeLevelStats then sets the stats of those levels.
void resetAdventurerRecords(GameState& game, bool startLevels);
// One level-up step of the record (the chosen adventurer's in the running
// game): the next level, its stats, full HP and SP; at the highest level
// only the excess experience is dropped and HP and SP refilled.
void levelUp(AdventurerRecord& record);
// The adventurer 0..7 the departure screen hires for the run.
void chooseAdventurer(int32_t adventurer);
// Opens the skill slots of each adventurer that the level reached allows
// (the slot order too), for every adventurer of the running game.
void refreshSkillUnlocks();


// ---- The party of a field stage.
// The three figures of a field stage: 0 the controlled character, 1 the
// follower, 2 the fairy.
constexpr int32_t PARTY_MEMBER_COUNT = 3;
constexpr int32_t PARTY_TRAIL_LENGTH = 40;    // ticks of member 0's trail
constexpr int32_t PARTY_GHOST_COUNT = 5;      // clones, afterimages
constexpr int32_t PARTY_MODEL_SLOTS = 10;
constexpr int32_t PARTY_BUFF_COUNT = 4;       // medicines 4108..4111
constexpr int32_t PARTY_AILMENT_COUNT = 3;
constexpr int32_t PARTY_GEM_QUEUE = 6;
constexpr int32_t PARTY_WISH_FLAGS = 4;       // gem kinds 1, 2, 3, 0 in priority order
constexpr float PARTY_FALL_FLOOR = -30.0f;    // no member sinks below it: a body over no floor rests here

// The model (motion table) of each adventurer on a dungeon floor, by
// adventurer 0..7; the heroine is model 0 and the fairy model 1.
constexpr int32_t ADVENTURER_MODELS[ADVENTURER_COUNT] = {3, 27, 28, 30, 40, 31, 41, 42};
constexpr int32_t HEROINE_MODEL = 0;
constexpr int32_t FAIRY_MODEL = 1;

// The motion numbers (animation blocks of a model's motion table, and the
// animations of the bosses drawn as models) the code asks for. 0 and 1 mean
// the same wherever they are asked for but on the golems, 3 on every sheet
// that has it, and 2, 4 and 6 on the party's; any other belongs to one sheet
// or model and is named with it, so one number may carry a name on each.
enum MotionNumber : int32_t {
    MOTION_STAND = 0,               // idle
    MOTION_WALK = 1,
    MOTION_STUNNED = 2,             // a party member's
    MOTION_RUN = 2,                 // the same block on the shop floor: the party runs in
    MOTION_DEFEATED = 2,            // an enemy's: knocked back, or down
    MOTION_ATTACK = 3,              // the sheet's first action: a swing, thrust, shot, cast, blow or bite
    MOTION_ITEM_USE = 4,            // a party member's, raised: an item used, goods placed on a shelf
    MOTION_HELD_POSE = 6,           // a party member's: held still, facing the fairy
    MOTION_HEROINE_TENDING = 3,     // the heroine's at the counter's menu and reaching to a shelf
    MOTION_HEROINE_AT_COUNTER = 5,  // behind the counter while the shop is open
    MOTION_FAIRY_HOVER = 4,         // beside the one she talks to
    MOTION_FAIRY_LESSON = 5,        // while a lesson is repeated
    MOTION_RERADO_DASH = 4,
    MOTION_RERADO_DODGE = 6,
    MOTION_ZIREZUZ_RAISE = 4,
    MOTION_ZAZURU_AIM = 4,
    MOTION_ZAZURU_DRAW = 5,
    MOTION_ZAZURU_LOOSE = 6,
    MOTION_ZUZI_SECOND_BLOW = 4,    // also the grab combo's last blows
    MOTION_ZUZI_STANCE = 5,         // the skills' stance, the grab's lunge
    MOTION_ZUZI_JAB = 6,            // the grab combo's blows
    MOTION_ZUZI_HOOK = 7,
    MOTION_ZUZI_KNEE = 8,
    MOTION_ZUZI_ELBOW = 9,
    MOTION_DEDAR_GATHER = 4,        // before the rush
    MOTION_DEDAR_SHADOW = 5,        // the shadow and Dark Soul
    MOTION_DODA_FLURRY = 5,
    MOTION_ZOZE_CHARGE = 4,
    MOTION_DUELIST_RAISED = 4,      // the duelling thief's and archer's
    MOTION_DUELIST_CROUCH = 5,
    MOTION_DUELIST_POSE = 6,
    MOTION_GLYPH_GATHER = 4,        // the glyph's and Alma's
    MOTION_GLYPH_SPECIAL = 5,
    MOTION_GLYPH_BURST = 6,
    MOTION_FLYER_SPIN = 4,          // a flying enemy's
    MOTION_FLYER_ROLL = 5,
    MOTION_BOMB_LIT = 2,
    MOTION_STONE_GOLEM_CRACKED = 1, // a stone golem's below 70% of its health and 30%
    MOTION_STONE_GOLEM_CRUMBLING = 2,
    MOTION_SKELETON_COLLAPSE = 4,
    MOTION_SKELETON_RISE = 5,
    MOTION_KNIGHT_GUARD = 4,        // the knights': the shield held up
    MOTION_KING_SLAM = 5,
    MOTION_JELLYFISH_TENTACLE = 2,  // the first tentacle's strike; the second's is 3
    MOTION_JELLYFISH_SUMMON = 10,
    MOTION_JELLYFISH_DEFEATED = 13,
    MOTION_CRAB_PINCH_LEFT = 4,     // the crab's; 1 to 3 walk ahead, left and right
    MOTION_CRAB_PINCH_RIGHT = 5,
    MOTION_CRAB_SWEEP = 6,
    MOTION_CRAB_THROWN = 8,
    MOTION_CRAB_ON_BACK = 9,
    MOTION_CRAB_GETTING_UP = 11,
    MOTION_CRAB_SPRAY = 12,
    MOTION_CRAB_DEFEATED = 14,
    MOTION_CATERPILLAR_GATHER = 2,  // before the charge
    MOTION_CATERPILLAR_CHARGE = 3,
    MOTION_CATERPILLAR_STOP = 4,
    MOTION_CATERPILLAR_DEFEATED = 5,
    MOTION_GOLEM_WALK = 0,          // the golems'
    MOTION_GOLEM_PUNCH_RIGHT = 1,
    MOTION_GOLEM_PUNCH_LEFT = 2,
    MOTION_GOLEM_RISE = 3,
    MOTION_GOLEM_LEAP = 6,
    MOTION_GOLEM_SLAM = 7,
    MOTION_GOLEM_PULL_RIGHT = 8,
    MOTION_GOLEM_PULL_LEFT = 9,
    MOTION_GOLEM_DEFEATED = 10,
    MOTION_ARMGOLEM_FALLING = 12,   // the armgolem's and its core's
    MOTION_ARMGOLEM_FALLEN = 13,
    MOTION_MOUSE_BITE = 2,          // the mouse bosses'
    MOTION_MOUSE_SPIN = 13,
    MOTION_MOUSE_MEAL = 14,
    MOTION_MOUSE_HEALED = 15,
    MOTION_MOUSE_DIZZY = 16,
    MOTION_MOUSE_LUNGE = 17,
    MOTION_MOUSE_DEFEATED = 18,
    MOTION_CROWD_STROLL = 2,        // a passer-by's before the shop front
    MOTION_CROWD_PAUSE = 3,
    MOTION_VISITOR_GESTURE = 2,     // the second story visitor's, as she talks
    MOTION_VISITOR_POSE = 3,
};

// A frozen copy of the leader: a clone or an afterimage.
struct GhostImage {
    MotionState motion;
    Vector3 position;
    int32_t timer;
    float angleOffset;
    int32_t slot;
};

// A spare model instance carried by the party; -1 free.
struct ModelSlot {
    int32_t model;
    Vector3 position;
    float angle;
};

// PartyState::actionState.
enum ActionState : int32_t {
    ACTION_FREE = 0,
    ACTION_STUNNED = 1,
    ACTION_ATTACK = 2,
    ACTION_SECOND_ATTACK = 3,
    ACTION_SKILL_FIRST = 4,   // 4 + skill id 0..4
    ACTION_PICK_UP = 11,
    ACTION_ITEM_USE = 12,
    ACTION_FACING_FAIRY = 14,
    ACTION_HELD_POSE = 15,
};

// The live state of the field's three figures; one record, rebuilt by
// every floor start. Words the field only resets are kept so the record
// reads as the field's code uses it.
struct PartyState {
    int32_t hitFlags;                  // 2 set by a hit of the running action, 1 a chained press
    int32_t hopTimer;                  // ticks of the entry and recovery hop
    int32_t airTicks;                  // 0 on the ground
    int32_t splashArmed;               // 1 while a rising splash may play
    int32_t frozen;                    // 1 stops the follower, fairy and camera
    int32_t models[PARTY_MEMBER_COUNT];      // motion table per member, -1 absent
    Vector3 positions[PARTY_MEMBER_COUNT];   // world units, y up
    Vector3 trailPositions[PARTY_TRAIL_LENGTH];       // member 0's, newest first
    MotionState trailMotions[PARTY_TRAIL_LENGTH];
    Vector3 velocity;                  // member 0, units per tick
    int32_t reservedA[6];
    int32_t afterimageTimer;
    int32_t leaderAlpha;               // 0..255
    MotionState motions[PARTY_MEMBER_COUNT];
    GhostImage clones[PARTY_GHOST_COUNT];
    GhostImage afterimages[PARTY_GHOST_COUNT];
    int32_t cloneShotTimer;
    float memberScales[2 * PARTY_MEMBER_COUNT];   // k horizontal, 3 + k vertical; <= 0 hides
    int32_t tapWindow;
    int32_t idleTicks;
    int32_t dodgeTimer;
    int32_t sideFacing;                // 1 while the leader faces sideways
    int32_t nearestPickup;             // -1 none
    int32_t gemQueue[PARTY_GEM_QUEUE]; // newest first, -1 empty
    int32_t rendererWords[16];
    int32_t berserkTimer;
    int32_t zazuruTimer;
    int32_t darkSoulTimer;
    int32_t reservedB;
    int32_t reservedC;
    int32_t stunTimer;
    int32_t healGlowTimer;
    int32_t levelGlowTimer;
    CollisionHit ground[PARTY_MEMBER_COUNT];
    float groundHeights[PARTY_MEMBER_COUNT];   // -10 before the probe, PARTY_FALL_FLOOR over nothing
    float shadowHeights[PARTY_MEMBER_COUNT];
    Matrix4 matrix;                    // member 0's world matrix
    InputRecord* input;                // what member 0 reads
    int32_t delayedHpAmount;
    int32_t delayedSpAmount;
    int32_t delayedHpTimer;
    int32_t delayedSpTimer;
    int32_t holdCharge;
    int32_t attackWord;
    int32_t reservedD;
    int32_t promptFade;                // 0..10
    int32_t promptKind;                // 0 none, 1 talk, 7 leave the shop
    int32_t hitCounter;
    int32_t hitCooldown;
    int32_t buffTimers[PARTY_BUFF_COUNT];
    int32_t glideTimer;
    float glideAngle;
    float slideVelocityX;
    float slideVelocitySpare;
    float slideVelocityZ;
    int32_t dashing;
    int32_t dashWindow;
    int32_t dashDirection;             // pad bits 1, 2, 4, 8
    int32_t abilityFlags;
    int32_t dashTicks;
    int32_t actionState;               // ActionState
    int32_t actionFrame;
    int32_t reservedE;
    int32_t tick;
    int32_t strikeOrdinal;
    float facing;                      // radians; x moves by its sine, z by its cosine
    float cameraYawTarget;
    int32_t critical;
    float fadeIn;                      // 0..1
    float pushFactor;
    int32_t reservedF;
    float equipEffectValue;            // cleared by recomputeAdventurerTotals, set by nothing
    int32_t equipEffectWords[6];
    // Every second gem an enemy drops is of the first kind wished for here.
    uint8_t wishFlags[PARTY_WISH_FLAGS];
    uint8_t equipEffectFlags[20];
    int32_t equipEffectCount;          // 5 after recomputeAdventurerTotals
    int32_t totals[4];                 // ATK, DEF, MAG, MDEF with equipment
    float hp;
    float sp;
    float hpShown;
    float spShown;
    int32_t gaugeSteps;
    int32_t gaugeRising;
    int32_t spRestTimer;
    int32_t selectedSkill;             // 0..4
    int32_t chargeIdle;
    int32_t chargeGauge;               // 0..100
    int32_t chargeSegments;
    float chargeAccumulator;
    int32_t chargeStage;               // 0..60
    int32_t skillStep;
    int32_t invincibility;
    int32_t reservedG;
    int32_t ailmentTimers[PARTY_AILMENT_COUNT];
    int32_t moveLock;
    int32_t reservedH;
    int32_t shotKind;
    int32_t randomShot;                // -1 none
    int32_t actionTimer;
    ModelSlot modelSlots[PARTY_MODEL_SLOTS];
    // What the effect objects follow of a running skill: its anchor point,
    // whether it still runs, a stored height and its gauge counter. The
    // skill routines write them.
    Vector3 skillPoint;
    int32_t skillActive;
    float skillHeight;
    int32_t skillGauge;
    // What the dungeon HUD shows of a character's own gauges: character
    // 42's gems (count, value in tenths of a gem, frames since the last
    // gain), a status (statusWord 4 shows statusGauge, 0..10) and a mark.
    int32_t gemCount;
    int32_t gemValue;
    int32_t gemTimer;
    int32_t statusWord;
    int32_t statusGauge;
    int32_t markFlag;
};

// ---- Motions and movement.
// angle turned toward target by at most maxStep the short way round; radians in [-pi, pi].
float turnToward(float angle, float target, float maxStep);
// Switches a figure to motion id; the same id keeps its time.
void setMotion(MotionState& state, int32_t id);
// One animation step of a figure of that model at that speed (1.0 normal).
void advanceMotion(MotionState& state, int32_t model, float speed);
// angle turned toward target by at most maxStep the short way round; radians
// in [-pi, pi]. The field figures' common bounded turn (the bosses' too).
float turnToward(float angle, float target, float maxStep);
// Puts member 0 at (x, z) facing angle, still, with the camera snapped.
void placePlayer(float x, float z, float angle);
// A floor starts: the fairy rests before she wanders again.
void resetFairyWander();
// A floor starts: its first tick clears the input, no warp or heroine's
// comment is pending and no time-out enemy has come.
void resetFloorControl();
// The follower, the fairy and the members' ground heights.
void moveFollowers();
// The party's tick when nobody controls it.
void updateIdleParty();

// ---- The party's services: what a floor start, a stage script, a trap or
// the shop does to the party, its follower and the player's control
// (adventurers/party_services.cpp). Member 0 is the leader, 1 the follower,
// 2 the fairy.
// A floor starts: the members in a row back from start, member 0 at leader,
// still and facing PI, every motion and status afresh, drawn whole.
void placePartyAtStart(const Vector3& start, const Vector3& leader);
// Each member's model (motion table), -1 absent.
void setPartyModels(int32_t leader, int32_t follower, int32_t fairy);
// A run starts with member 0's HP and SP full.
void fillLeaderGauges(float hp, float sp);
// The gem pick-up queue empty.
void clearGemQueue();
// The yaw the party's view turns to; the pad's headings are measured from it.
void turnPartyViewTo(float yaw);
// The party faces angle (radians; x moves by its sine, z by its cosine).
void faceParty(float angle);
// Member k turns to sprite direction 0..7 (2 and 6 the side views).
void turnMember(int32_t k, int32_t direction);
// Every member turns to sprite direction 0..7.
void turnParty(int32_t direction);
// Member k switches to motion id.
void setMemberMotion(int32_t k, int32_t id);
// Every member switches to motion id.
void setPartyMotion(int32_t id);
// Member k stands at the point, still and facing the camera.
void lineUpMember(int32_t k, float x, float y, float z);
// Member k at (x + dx k, y, z + dz k) for every member, the party facing 0.
void lineUpParty(float x, float y, float z, float dx, float dz);
// The party facing 0, member k at (x + step k, y, z - step k + zOffset); motions untouched.
void placePartyOnly(float x, float y, float z, float step, float zOffset);
// Member k stands at the point.
void placeMember(int32_t k, const Vector3& at);
// The follower and the fairy walk in formation beside and behind member 0, facing the camera.
void formUpBehindLeader();
// Member k steps along z.
void walkMemberZ(int32_t k, float step);
// Member k sinks by step; its new height.
float lowerMember(int32_t k, float step);
// The fairy, while shown, flies step along z until she reaches z and vanishes.
void flyFairyInto(float z, float step);
// Member k drawn again at full width.
void showMember(int32_t k);
// Member k hidden (width 0).
void hideMember(int32_t k);
// Member k's drawn width and height (<= 0 hides).
void sizeMember(int32_t k, float width, float height);
// The follower, the fairy and the camera stop where they are.
void freezeParty();
// The follower, the fairy and the camera move again.
void releaseParty();
// Member 0 stands still.
void stopLeader();
// Member 0 drifts along z at v per tick (a scripted walk).
void driftLeaderZ(float v);
// Member 0 kept within x left..right and z no less than back.
void holdLeaderInCorridor(float left, float right, float back);
// Member 0 kept within z low..high.
void holdLeaderZ(float low, float high);
// Member 0 stunned for ticks, in the stunned motion.
void stunLeader(int32_t ticks);
// Member 0's HP down to 0.
void emptyLeaderHp();
// Member 0 back at the point facing heading, free and no longer stunned.
void returnLeaderTo(const Vector3& at, float heading);
// Member 0 suffers the ailment (0..PARTY_AILMENT_COUNT - 1) for ticks.
void afflictLeader(int32_t ailment, int32_t ticks);
// Member 0 cannot be hurt for ticks.
void makeLeaderInvincible(int32_t ticks);
// Member 0 takes no new hit for ticks.
void holdLeaderHits(int32_t ticks);
// A trap chest is sensed near member 0: no prompt, the warning count starts.
void warnOfTrapChest();
// The party as the owner of drops and effects it makes.
const void* partyOwner();
// The point the follower walks to when set walking.
void aimFollowerWalk(const Vector3& point);
// The follower walks to its point instead of following member 0.
void startFollowerWalk();
// The follower follows member 0 again.
void stopFollowerWalk();
// The follower walks to the point.
void walkFollowerTo(const Vector3& point);
// A warp trap sprang: the warp sequence starts.
void startWarp();
// Every attack object free, serials by pool index (the effects' reset).
void freeAttackObjects();
// The shop floor back to the heroine walking.
void letHeroineWalk();

// ---- Attack objects: every swing, shot, beam, falling rock and grab of the
// field, of either side, in one fixed pool (free when the kind is 0). The
// spawners fill a record taken with allocAttackObject; updateAttackObjects
// moves, resolves and ends it by its kind; the field drawing reads the pool
// up to gWorldDraw.effectCounts.attackObjects.
constexpr int32_t ATTACK_OBJECT_POOL_SIZE = 512;
// Whom an object hits: the party's side enemies and floor objects, an
// enemy's the controlled character, a trap's both (but not its own owner).
enum AttackSide : int32_t { ATTACK_SIDE_PARTY = 0, ATTACK_SIDE_ENEMY = 1, ATTACK_SIDE_TRAP = 3 };

// The attack kinds, of either side, named for what each is in a fight;
// one kind may serve the party and an enemy alike (a volley's arrows).
enum AttackKind : int32_t {
    ATTACK_SWORD_SWING = 2,           // the swordsman's attack
    ATTACK_THRUST = 3,                // the thief's attack, a clone's too
    ATTACK_BOLT = 4,                  // the magician's attack
    ATTACK_BODY = 10,                 // a body's contact while it moves on
    ATTACK_SLIME_BODY = 11,           // a slime's or a summoned minion's contact
    ATTACK_CHARGE = 12,
    ATTACK_KNIGHT_CHARGE = 13,
    ATTACK_BODY_BLOW = 14,            // a heavy body's blow, its reach by the owner's kind
    ATTACK_CONTACT = 15,
    ATTACK_THIEF_BLOW = 16,
    ATTACK_BEE_STING = 17,
    ATTACK_DEATH_BLAST = 18,          // a dying boss's blast, hitting both sides
    ATTACK_ROPER_BODY = 19,
    ATTACK_SALAMANDER_BODY = 20,
    ATTACK_LUNGE = 21,                // a strike ahead of the owner while it lunges
    ATTACK_GLYPH_SLASH = 22,
    ATTACK_GLYPH_SLASH_ENRAGED = 23,
    ATTACK_PUMPKIN_BEAM = 30,
    ATTACK_SPIT = 31,                 // a growing ball spat ahead
    ATTACK_SPIKE = 33,
    ATTACK_SPIN_SLASH = 34,           // a swordsman's skill
    ATTACK_BLINKING_ROCK = 35,        // drawn as a rock on even frames; no routine here spawns it
    ATTACK_DRIFTING_BALL = 37,        // a great ball drifting down from high (the mouse bosses')
    ATTACK_BOUNCING_BALL = 38,
    ATTACK_BUBBLE = 43,
    ATTACK_DASH_STRIKE = 62,             // the thief's and the lancer's skill
    ATTACK_SLAM = 70,                 // a slam that lands after a wind-up
    ATTACK_ARROW_WEAK = 77,           // an uncharged arrow, slower and dropping
    ATTACK_ARROW = 78,                // one arrow
    ATTACK_ARROW_SPREAD = 79,         // three arrows
    ATTACK_ARROW_FIVE = 80,           // 80, 165, 166: five, six and eight arrows by charge
    ATTACK_SLASH_WAVE = 81,           // a flying slash (the swordsman's and lancer's skills, a knight king's)
    ATTACK_CHARGED_BOLT = 82,         // the magician's after a long charge
    ATTACK_THROW = 83,                // a thrown blade
    ATTACK_CRITICAL_SLASH = 84,
    ATTACK_KOBOLD_THROW = 86,
    ATTACK_LANCE_THRUST = 88,         // the lancer's attack
    ATTACK_BOMB_BLAST = 90,           // creeps after the leader, then bursts
    ATTACK_FIST = 91,                 // the black belt's attack; 92 and 94 the second
    ATTACK_FIST_SECOND = 92,
    ATTACK_FIST_SECOND_CRITICAL = 94,
    ATTACK_FIST_DASH_STRIKE = 95,     // the black belt's dash strike
    ATTACK_MAGIC_BLAST = 96,          // the magician's skills 96..98 and 106
    ATTACK_MAGIC_BEAM = 97,
    ATTACK_BARRAGE = 98,
    ATTACK_VOLLEY = 99,               // the archer's skills 99, 100 and 105
    ATTACK_BOUNCING_ARROW = 100,
    ATTACK_LANCE_FLURRY = 102,        // the lancer's rapid thrusts
    ATTACK_LANCE_SPIN = 103,          // the lancer's spinning sweep
    ATTACK_FALLING_STRIKE = 104,      // falls on a point from above
    ATTACK_ARROW_RAIN = 105,          // each arrow turns into a falling strike
    ATTACK_ORBIT = 106,
    ATTACK_GHOST_TRAP = 107,          // bursts where it was set
    ATTACK_GHOST_SHOT = 108,
    ATTACK_ASSASSIN_STRIKE = 109,
    ATTACK_ASSASSIN_CRITICAL = 110,
    ATTACK_DARK_STRIKE = 111,         // the assassin's strikes under Dark Soul
    ATTACK_DARK_CRITICAL = 112,
    ATTACK_RECOIL = 113,              // the shot pushes its shooter back
    ATTACK_HELD_BEAM = 114,           // burns on while held
    ATTACK_FAN_SHOTS = 115,           // 115..126: the golem's shots, by her weapon
    ATTACK_WHIRL = 116,
    ATTACK_SATELLITE = 117,           // circle the golem until seven wait, then all fly
    ATTACK_BUBBLE_FAN = 118,
    ATTACK_BOOMERANG = 119,
    ATTACK_SCATTER_FAN = 120,
    ATTACK_DARK_WHIRL = 121,
    ATTACK_AIMED_FAN = 122,           // turned after the nearest enemy
    ATTACK_METEOR = 123,              // lobbed high, lands with a quake
    ATTACK_LANCE_DROP = 124,          // homes on an enemy, then drops
    ATTACK_FIXED_BEAM = 125,
    ATTACK_WIDE_SHOT = 126,
    ATTACK_PULL = 130,                // the assassin's skills 130 and 131
    ATTACK_BLACK_HOLE = 131,
    ATTACK_LOBBED_ARROW = 132,
    ATTACK_GRAB = 133,                // the black belt's grab, and the combo that follows a hit
    ATTACK_GRAB_BLOW = 134,
    ATTACK_GRAB_FINISH = 135,
    ATTACK_HAND_BEAM = 136,
    ATTACK_SCREECH = 137,
    ATTACK_DASH_CRASH = 138,          // a dash that runs into an enemy: stunned (138) or knocked back
    ATTACK_DASH_BUMP = 139,
    ATTACK_LOBBED_SHOT = 150,
    ATTACK_LINGERING_BURST = 151,
    ATTACK_FAN_SPREAD = 152,          // five shots fanned out
    ATTACK_DASH_BODY = 153,
    ATTACK_SWEEP_BEAM = 154,
    ATTACK_GOLEM_GREAT_SPELL = 155,   // the golem's skill; its breath 157 follows
    ATTACK_GREAT_SPELL = 156,
    ATTACK_GOLEM_BREATH = 157,
    ATTACK_GREAT_SPELL_BREATH = 158,  // follows a great spell (156)
    ATTACK_OPPONENT_BOLT = 160,       // 160..164: an opponent's copies of the party's weapon shots
    ATTACK_OPPONENT_HEAVY_SHOT = 161,
    ATTACK_OPPONENT_RAPID_SHOT = 162,
    ATTACK_OPPONENT_VOLLEY = 163,
    ATTACK_AIMED_LOB = 164,
    ATTACK_ARROW_SIX = 165,
    ATTACK_ARROW_EIGHT = 166,
};

struct AttackObject {
    int32_t kind;            // 0 free
    int32_t side;            // AttackSide
    int32_t anchor;          // -1 placed from the leader, 0..4 from that clone
    int32_t ownerParty;      // 0 gParty (the party's side), -1 none
    int32_t ownerEnemy;      // gEnemies index of the enemy that made it, -1 none
    CollisionHit ground;     // the last ground found under it
    Vector3 position;
    Vector3 velocity;        // added to the position at the start of every tick
    Vector3 origin;          // start, anchor or aim point, per kind
    Vector3 target;          // the homing kinds' last target point
    float pitch, yaw, roll;
    int32_t age;             // ticks; a spawner may start it below 0 to delay it
    int32_t variant;         // per kind: sub-index, bounce counter or mark
    int32_t pointIndex;
    float hitRadius;         // reach added to the target's radius; negative shrinks
    float power;             // damage factor
    int32_t critical;
    float lifeScale;
    uint8_t spare[2];
    uint8_t bouncesLeft;     // kind 100: relaunches left after a hit
    int32_t wallCheck;       // nonzero: tested against walls and breakable blocks
    Matrix4 orientation;
    float scale;
    int32_t frameCounter;    // the drawing blinks some kinds on it
    int32_t homingTarget;    // kind 124's locked enemy (gEnemies index), -1 none
    int32_t serial;          // each target is hit once per serial
};
// One tick of every live attack object, in pool order.
void updateAttackObjects();
// The first free record, set to a fresh object's starting words (kind still
// 0, a new serial, no owner); null when all are live and the request drops.
AttackObject* allocAttackObject();
// The serial the next object gets; serials only grow.
int32_t takeAttackSerial();
// What one attack object touches now: 0 nothing (or hits are suspended), 1 a
// target was hit, 2 the controlled character guarded it.
int32_t resolveAttackHit(AttackObject& a);

// ---- Effect objects: the hard-coded visual effects (dust, splashes,
// sparks) started by the field's figures; field/'s spawner fills each record.
// The effect objects' start recipes, as the effect-object table names them:
// each fills one fresh record (its kind, place and scale already set) as the
// made-th object of a request with that scale and count.
struct EffectObject;
void startHitSparks(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startConfetti(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startDashStreaks(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startChargeSpark(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startUpburst(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startFountain(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startHomingOrbs(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startSplashDrops(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startConvergedStreak(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startGatheringStreaks(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startGuardSparks(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startSkillRing(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startSkillArch(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startRingSlice(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startLeaderMotes(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startSparkle(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startRisingSparkles(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startTurned(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startGuardGlow(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startGrassBurst(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startLeafBurst(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startWeather(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startDroplets(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startImpactSpray(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startRipple(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startPuff(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
void startAsPlaced(EffectObject& o, float scale, int32_t count, int32_t made, const void* owner);
// Starts the attack objects of one enemy's attack kind (one to eight of
// them), owned by the enemy; side 1 hits the party, side 3 also the other
// enemies. A full pool drops the rest of the request; a kind no enemy
// attacks with starts nothing and is logged.
struct Enemy;
void spawnEnemyAttack(const Enemy& enemy, int32_t kind, int32_t side);
// Starts a trap's object at a point: a falling rock (dropped from 2 above
// it) or an arrow flying along angle (radians). Any other kind starts
// nothing and is logged.
enum TrapAttackKind : int32_t { TRAP_ROCK = 44, TRAP_ARROW = 140 };
void spawnTrapAttack(int32_t kind, float x, float y, float z, float angle);

// ---- The adventurer's bag on a run: BAG_SIZE item keys (-1 empty, kept
// packed from the first entry), of which the first gBagCapacity are usable
// (adventurers/adventurers_state.h). The departure screen packs it, the
// title empties it when a game starts, the dungeon fills it and the item
// choice brings it back.
constexpr int32_t BAG_SIZE = 38;
// The usable entries a merchant of this 0-based level may carry: 20, then
// 25 from level 16, 30 from 23 and 35 from 39.
int32_t bagCapacityForLevel(int32_t merchantLevel);
// Stores key in the first empty of the first capacity entries; 1 when
// stored, 0 when none of them is empty.
int32_t addToBag(int32_t key, int32_t capacity);
// Every entry empty.
void emptyBag();
// The filled usable entries plus the items rising into the bag reach
// gBagCapacity.
bool isBagFull();
// Member 0 takes amount of HP damage (hit resolution, falls): the voice, the
// revive (2510) at 0 HP and the emergency heal (2505) below half.
void applyDamageToPlayer(int32_t amount);
// The trap protection item (2508): 1 when worn, and then it acted.
int32_t tryItemEffect2508();
// The luck item (2509): 1 when worn, and then it acted (a chest's tier
// counters climb faster).
int32_t tryItemEffect2509();
// An item flies into the bag (kinds from 7: item id kind - 7): the score,
// the heroine's voice, the item-get popup and its sound; 1 when stored.
// With the bag full the fairy says so and the result is 0.
int32_t pickUpItem(int32_t kind, int32_t itemFlags, int32_t plus);
// The chosen adventurer's maximum HP and SP, their bonuses included.
int32_t chosenMaxHp();
int32_t chosenMaxSp();
// Eating and medicines from the field menu.
// The nominal maximum-HP gain of a medicine (4101..4107), else 0.
int32_t getMaxHpGain(int32_t key);
// A food's HP (its attack) and SP (its defence) values, raised by a plus.
int32_t getFoodHp(int32_t key);
int32_t getFoodSp(int32_t key);
// 0 nothing, 1 HP, 2 SP, 3 both; the gains as applied. HP stays at 1 or more.
int32_t useFood(int32_t key, int32_t* hpGain, int32_t* spGain);
// The value the item window shows: the maximum-HP gain applied (the bonus
// stops at 200), 30 for the attack and defence buffs, else 0.
int32_t useMedicine(int32_t key);
// On return from the dungeon: the items that belong to the adventurer leave
// the bag, her own equipment goes in, and the saved equipment sets return.
// The item choice runs it first.
void settleBagOnReturn();
// The bag's services for the departure screen, the item list, the field
// menu, the title and the day's end.
// The usable entries become those of a merchant of this level.
void sizeBagForLevel(int32_t merchantLevel);
// Every entry of the bag and of its departure packing empty.
void unpackDepartureBag();
// The empty entries among the first ones close up; the others keep their order.
void closeUpBag(int32_t entries);
// key into the bag's entry, in place of what was there.
void putInBag(int32_t entry, int32_t key);
// The departure screen packs key into the entry (taken from storage).
void packForDeparture(int32_t entry, int32_t key);
// Every item of the bag back to storage, the bag empty.
void returnBagToStorage();
// Strikes the key off the departure packing; false when it was not there.
bool strikeFromDeparture(int32_t key);
// Every item in the bag identified (a run that came home).
void identifyBag();
// Takes the c-th non-empty entry (c from 1) out; the later ones move up.
void removeBagItem(int32_t c);
// The first capacity entries rearranged: identified items first in the item
// list's order, the unidentified after them; empty entries keep their places.
void rearrangeBag(int32_t capacity);
// The pause menu opens: no thrown-away item waits.
void clearUsedItems();
// An item thrown away in the pause menu waits to be scattered as a pickup.
void queueUsedItem(int32_t key);

// ---- The bosses' voices.
// The thief's, the assassin's and the golem's lines, which their boss
// forms share: the attack, or a skill's (the golem: a nonzero flag for the
// strong lines). Unknown types play nothing.
enum ReradoVoice : int32_t {
    RERADO_VOICE_ATTACK = 0,
    RERADO_VOICE_SHOUT = 1,
};
enum DedarVoice : int32_t {
    DEDAR_VOICE_ATTACK = 0,
    DEDAR_VOICE_DARK_SOUL = 1,
    DEDAR_VOICE_RUSH = 2,
};
void playReVoice(int32_t type);   // ReradoVoice
void playDeVoice(int32_t type);   // DedarVoice
void playZoVoice(int32_t flag);

// ---- The player's control of member 0 on a dungeon floor (and of the
// heroine on the shop floor), once per logic tick from the field frame.
// The dungeon floor's per-tick entry: start voices, the heroine's comment,
// updateDungeonPlayer and the balloon.
void updateDungeonParty();
// Member 0's tick: input, status, actions, gems, the time limit, movement.
void updateDungeonPlayer();
// The status timers and animation steps of the field's party.
void updateStatusOfPlayer();

// ---- The heroine's side of the shop on shop and town stages: walking,
// stocking shelves and vending machines, the shop and fairy menus, editing
// the decorations and moving the tables, opening the shop (whose day then
// runs the counter), leaving for the town, and the morning greeting, the
// day phases and the night talk. updateShopFloor runs once per logic tick
// from the field frame; main thread.

// gShopFloor.shopFloorState.
enum ShopFloorStateCode : int32_t {
    SHOP_FLOOR_MENU = 0,             // the shop menu
    SHOP_FLOOR_WALKING = 1,
    SHOP_FLOOR_EDITING = 2,          // moving tables
    SHOP_FLOOR_DECORATING = 3,       // choosing a decoration
    SHOP_FLOOR_OPEN = 4,             // the shop day runs
    SHOP_FLOOR_MENU_CHOSEN = 10,
    SHOP_FLOOR_FAIRY_MENU = 15,
    SHOP_FLOOR_FAIRY_CHOSEN = 16,
    SHOP_FLOOR_INFO_PAGE = 17,       // atmosphere, news, orders
    SHOP_FLOOR_LEVEL_LIST = 18,
    SHOP_FLOOR_HOLDS_OVERLAY = 23,   // a decoration's pictures load
    SHOP_FLOOR_LECTURES = 30,
    SHOP_FLOOR_ITEM_INFO = 50,
};
// The lengths of the shop menu's list (A) and the fairy menu's list (B).
constexpr int32_t SHOP_MENU_A_MAX = 7;
constexpr int32_t SHOP_MENU_B_MAX = 8;

// Floor start: walking, not leaving.
void resetShopFloorState();
void updateShopFloor();
// Entrance 0 the door, 1 inside.
void placePlayerAtEntrance(int32_t entrance);
// The closed shop, inside, facing the fairy.
void enterShop();
// The shop entered through the door, with the story's morning hooks.
void enterShopFromDoor();
// While tables are moved: the carried items over the moved shelf's cells.
void drawShopPlacementGrid();
// A phase has closed: the controlled character's action state is reset and
// the shopkeeper stands behind the counter at (x, z), facing the camera.
void placeShopkeeper(float x, float z);

// ---- The shop floor's grid of SHOP_GRID_COLUMNS x SHOP_GRID_ROWS cells
// (gShopGrid), the shelves (display tables) standing on it with the items
// on their cells, and the shop's atmosphere point. The shelf positions,
// items, vending words and decorations live in the running GameState;
// gShopGrid is rebuilt from them. Main thread.
constexpr int32_t SHOP_GRID_COLUMNS = 20;   // x 0..19
constexpr int32_t SHOP_GRID_ROWS = 15;      // z 0..14
constexpr int32_t SHELF_CELL_COUNT = 4;     // cells a shelf covers

// Each shelf's shape: 3 a 2 x 2 shelf, 4 four cells in a line.
extern const int32_t SHELF_SHAPES[SHELF_LAYOUT_COUNT];
// A layout read from a save that puts a shelf off the floor, on a wall or
// over another shelf is put back to the size's default layout. Returns 1
// when it was reset.
int32_t repairShelfLayout(GameState& game);
// Every shelf item, vending machine and vending stock back to storage, the
// size's default layout, the atmosphere recomputed.
void applyShopLayout(GameState& game);

// A cell of the grid; -1 none.
struct ShopCellPos {
    int32_t x;
    int32_t z;
};

// The shop's atmosphere point: P from the decorations and the fancy and
// plain items, Q from the decorations and the holy and sinister items, each
// -13..13.
struct ShopAtmosphere {
    int32_t decoration;   // P
    int32_t items;        // Q
};
constexpr int32_t SHOP_ATMOSPHERE_LIMIT = 13;
// Sums the decorations and the shop's items into gShopAtmosphere.
void computeShopAtmosphere();
// How far one item set out moves the atmosphere (unclamped); {0, 0} for no
// item or one the table does not know.
ShopAtmosphere itemAtmosphereShift(int32_t key);
