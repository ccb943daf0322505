// The party's attack objects: the words every object starts with, each
// shape's place, motion and turn, the object counts against a full pool,
// refused kinds, the falling strike's aim, the golem's fans, and the
// requests the clones and the rain of arrows make through the game.
#include "adventurers/hero_attacks.h"
#include "adventurers/dungeon_control.h"
#include "adventurers/trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/stage_index.h"
#include "game/state_registry.h"
#include "platform/log.h"

namespace {

// Tolerance for the float checks below; values built from sinf, cosf and scaling are compared
// within it, while values the spawn sets outright (hitRadius, a rise of 0.7) are compared exactly.
constexpr float EPS = 1e-5f;
// The strike tests place every enemy with this one kind and then look only at positions and state
// fields.
constexpr int32_t TARGET_KIND = 0;
constexpr int32_t BUSY_KIND = 1;   // fills a pool record only

// The leader stands at LEADER facing HEADING; her sprite looks along
// direction 2 (a quarter turn).
const Vector3 LEADER = {10.0f, 2.0f, -4.0f};
// The party's facing. The swings, pushes and bouncing shot move along dirOf(HEADING), while most
// shots use the sprite's angle S8. Since 0.3 is far from PI/2, a position or velocity check shows
// which of the two angles an object took.
constexpr float HEADING = 0.3f;
constexpr int32_t SPRITE = 2;
// The sprite's angle: a direction counts eighths of a turn (as fanStart uses it), so direction 2
// gives 2 * PI/4 = PI/2.
constexpr float S8 = PI / 2.0f;

// A horizontal unit vector with x = sin and z = cos, so t = 0 points along +z and t = PI/2 along
// +x; dirOf(S8) is about (1, 0, 0). Expected positions and velocities are built from it.
Vector3 dirOf(float t) { return {sinf(t), 0.0f, cosf(t)}; }

// The refused-kind test clears this before each call and installs keepLogLine only around that
// call, so it holds exactly the lines that one request wrote.
std::vector<std::string> sLogLines;
void keepLogLine(const char* line) { sLogLines.push_back(line); }

// got and want are evaluated once into g_ and w_, so an expression passed in runs once. Each axis
// gets its own check, so a failure names the axis. The do/while(0) makes the macro one statement,
// usable after an if.
#define EXPECT_VEC_NEAR(got, want, why)                  \
    do {                                                 \
        Vector3 g_ = (got), w_ = (want);                 \
        EXPECT_NEAR(g_.x, w_.x, EPS) << why << " x";     \
        EXPECT_NEAR(g_.y, w_.y, EPS) << why << " y";     \
        EXPECT_NEAR(g_.z, w_.z, EPS) << why << " z";     \
    } while (0)

// Every test starts from the same leader: position, sprite direction, facing, critical flag,
// matrix and strike ordinal. The global stage pointer is aimed at a record this fixture owns.
class HeroAttackFixture : public ::testing::Test {
protected:
    GameStateScope scope;
    StageRecord stage{};
    // Holds the stage pointer from before the test so TearDown can put it back; during the test
    // gCurrentStage points at the member stage, which dies with the fixture.
    StageRecord* savedStage = nullptr;
    void SetUp() override {
        savedStage = gCurrentStage;
        resetGameState();
        stage.maptype = 1;
        gCurrentStage = &stage;
        resetEnemyKinds();
        gRun.dungeonIndex = 0;
        gFloorIndex = 1;
        // A fixed seed keeps draws repeatable in tests that do not reseed.
        seedRandom(2024);
        PartyState& p = gParty;
        p.positions[0] = LEADER;
        p.motions[0].direction = SPRITE;
        p.facing = HEADING;
        // The defaults test expects each object to copy this flag; the dash test sets it again and
        // expects the dash's shot to carry 0.
        p.critical = 1;
        // An angle unlike HEADING and S8, so the memcmp in the defaults test can only match if the
        // object's orientation holds this matrix's bytes.
        p.matrix = matrixRotationY(0.7f);
        // The strike tests set their own ordinal. The rain test expects the updates to move it
        // from here to 0 and then to 1.
        p.strikeOrdinal = -1;
    }
    void TearDown() override {
        gCurrentStage = savedStage;
        resetEnemyKinds();
    }

    // The live objects in pool order.
    static std::vector<AttackObject*> live() {
        std::vector<AttackObject*> out;
        // Any nonzero kind counts as live; kind 0 marks a free record, which is also what
        // fillPoolExcept writes into the records it leaves free.
        for (AttackObject& a : gAttackObjects)
            if (a.kind != 0) out.push_back(&a);
        return out;
    }
    // Takes records so that only the given ones stay free.
    static void fillPoolExcept(std::initializer_list<int32_t> free) {
        // Marks every record busy and then clears only the listed ones. Because spawning takes
        // only kind-0 records, a request can land only there; {10, 300, 511} leaves exactly three.
        for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i) gAttackObjects[i].kind = BUSY_KIND;
        for (int32_t i : free) gAttackObjects[i].kind = 0;
    }
    static Enemy& enemyAt(float dx, float dz) {
        // The enemy stands at the leader's height, offset by dx and dz. EXPECT_NE records a failed
        // spawn as a test failure.
        Enemy* e = spawnEnemy(LEADER.x + dx, LEADER.y, LEADER.z + dz, TARGET_KIND);
        EXPECT_NE(e, nullptr);
        return *e;
    }
    // The fan kinds' start: ahead of the sprite, moved off her middle.
    static Vector3 fanStart(float reach, int32_t direction) {
        // Moves reach units along the direction's angle, lifts 1.3, then shifts: 0.41 toward -x
        // for direction 0, 0.41 toward +x for direction 4, and 0.1 toward -z for any other. For
        // example, direction 2 with reach 1.2 gives (11.2, 3.3, -4.1).
        Vector3 p = vec3Add(LEADER, vec3Scale(dirOf(direction * PI / 4.0f), reach));
        p.y += 1.3f;
        if (direction == 0) p.x -= 0.41f;
        else if (direction == 4) p.x += 0.41f;
        else p.z -= 0.1f;
        return p;
    }
};

using HeroAttackDefaults = HeroAttackFixture;
using HeroAttackMelee = HeroAttackFixture;
using HeroAttackArrows = HeroAttackFixture;
using HeroAttackPool = HeroAttackFixture;
using HeroAttackRefused = HeroAttackFixture;
using HeroAttackMagic = HeroAttackFixture;
using HeroAttackStrike = HeroAttackFixture;
using HeroAttackFan = HeroAttackFixture;
using HeroAttackCallers = HeroAttackFixture;
using HeroAttackHeld = HeroAttackFixture;

// Every kind of the party's side: how many objects one request makes. Each
// object carries the party's words and the next serial, whatever the
// record held before.
TEST_F(HeroAttackDefaults, EveryKindMakesItsCountWithThePartysWordsAndConsecutiveSerials) {
    struct Count { int32_t kind, count; };
    // Kind and the number of objects one request makes. Most make one; the multi-box swings,
    // volleys, fans and the rain make 3 to 8.
    const Count COUNTS[] = {
        {2, 1},   {3, 1},   {4, 1},   {84, 1},  {34, 1},  {103, 1}, {88, 1},  {109, 3}, {110, 3},
        {111, 3}, {112, 3}, {91, 1},  {92, 1},  {94, 1},  {135, 1}, {133, 1}, {134, 1}, {113, 1},
        {125, 1}, {114, 1}, {117, 1}, {102, 1}, {138, 1}, {139, 1}, {62, 1},  {95, 1},  {96, 1},
        {130, 1}, {131, 1}, {155, 1}, {157, 1}, {116, 1}, {121, 1}, {77, 1},  {78, 1},  {79, 3},
        {80, 5},  {165, 6}, {166, 8}, {81, 1},  {82, 1},  {83, 1},  {99, 1},  {97, 1},  {106, 8},
        {98, 1},  {100, 1}, {105, 8}, {104, 1}, {115, 4}, {118, 8}, {120, 8}, {122, 8}, {119, 1},
        {123, 1}, {124, 5}, {126, 1},
    };
    for (const Count& c : COUNTS) {
        // Cleared each pass so the new objects must sit from record 0 upward and can be compared
        // with gAttackObjects[i].
        resetAttackObjects();
        // A record left behind by an ended object of the enemies' side.
        AttackObject& old = gAttackObjects[0];
        old.side = ATTACK_SIDE_ENEMY;
        old.ownerEnemy = 5;
        old.homingTarget = 9;
        old.frameCounter = 7;
        old.spare[0] = old.spare[1] = 4;
        old.lifeScale = 3.0f;
        old.pointIndex = 2;
        old.target = {1.0f, 1.0f, 1.0f};
        // Starting at 40 makes the serials 40, 41, … stand apart from zero, and the counter after
        // the call must read 40 + count.
        gCombat.attackSerial = 40;
        spawnHeroAttack(gParty, c.kind, -1);
        std::vector<AttackObject*> made = live();
        ASSERT_EQ((int32_t)made.size(), c.count) << "kind " << c.kind;
        EXPECT_EQ(gCombat.attackSerial, 40 + c.count) << "kind " << c.kind;
        for (int32_t i = 0; i < c.count; ++i) {
            const AttackObject& a = *made[i];
            EXPECT_EQ(&a, &gAttackObjects[i]) << "kind " << c.kind << ": the first free records";
            EXPECT_EQ(a.kind, c.kind);
            EXPECT_EQ(a.serial, 40 + i) << "kind " << c.kind << " object " << i;
            EXPECT_EQ(a.side, ATTACK_SIDE_PARTY) << "kind " << c.kind;
            EXPECT_EQ(a.anchor, -1) << "kind " << c.kind;
            EXPECT_EQ(a.ownerParty, 0) << "kind " << c.kind;
            EXPECT_EQ(a.ownerEnemy, -1) << "kind " << c.kind;
            EXPECT_EQ(a.pointIndex, -1) << "kind " << c.kind;
            EXPECT_EQ(a.critical, 1) << "kind " << c.kind;
            EXPECT_EQ(a.lifeScale, 1.0f) << "kind " << c.kind;
            EXPECT_EQ(a.spare[1], 0) << "kind " << c.kind;
            // Kind 83 alone starts spare[0] at 3; every other kind in the table starts it at 0.
            EXPECT_EQ(a.spare[0], c.kind == 83 ? 3 : 0) << "kind " << c.kind;
            EXPECT_EQ(a.frameCounter, 0) << "kind " << c.kind;
            EXPECT_EQ(a.homingTarget, -1) << "kind " << c.kind;
            EXPECT_EQ(a.target.x, 0.0f) << "kind " << c.kind;
            // A byte comparison with the party's matrix, stricter than a near comparison of its
            // entries.
            EXPECT_EQ(std::memcmp(&a.orientation, &gParty.matrix, sizeof(Matrix4)), 0) << "kind " << c.kind;
        }
    }
}

// The swings and pushes start half a unit behind the leader, a unit up,
// and move along her heading; their power, reach, wall test and roll are
// the kind's.
TEST_F(HeroAttackMelee, BoxesAndPushesFollowTheHeadingWithTheirKindsPower) {
    // How the kind turns the first random draw r into its roll: SPIN gives a full turn r * 2PI;
    // TILT gives (r - 0.5) * PI/2, between -PI/4 and PI/4; NONE leaves 0. For example, TILT with r
    // = 0.8 gives about 0.471.
    enum Roll { NONE, SPIN, TILT };
    struct Case {
        int32_t kind;
        float speed, power, hitRadius;
        int32_t wallCheck;
        Roll roll;
    };
    const Case CASES[] = {
        {2, 3.0f, 1.0f, 20.0f, 1, SPIN},    {3, 3.0f, 1.0f, 20.0f, 1, SPIN},   {84, 3.0f, 1.0f, 20.0f, 1, SPIN},
        {34, 3.0f, 2.0f, 20.0f, 1, SPIN},   {103, 3.0f, 1.2f, 20.0f, 1, SPIN}, {88, 3.0f, 1.0f, 20.0f, 1, NONE},
        {91, 3.0f, 0.7f, 0.0f, 1, NONE},    {133, 3.0f, 0.0f, 0.0f, 1, NONE},  {134, 3.0f, 0.4f, 0.0f, 1, NONE},
        {113, 1.0f, 1.0f, 0.0f, 1, TILT},   {125, 1.0f, 1.5f, 0.0f, 1, TILT},  {114, 1.0f, 0.3f, 0.0f, 1, TILT},
        {117, 0.0f, 1.0f, 0.0f, 1, TILT},   {138, 1.0f, 0.2f, 0.0f, 0, NONE},  {139, 1.0f, 0.1f, 0.0f, 0, NONE},
    };
    // Half a unit back along the heading: with sin 0.3 ≈ 0.2955 and cos 0.3 ≈ 0.9553, this is
    // about (9.852, 2.5, -4.478) after the lift.
    Vector3 start = vec3Subtract(LEADER, vec3Scale(dirOf(HEADING), 0.5f));
    start.y += 0.5f;   // half a unit under the leader, then a unit up
    for (const Case& c : CASES) {
        resetAttackObjects();
        // Draw once, then reseed, so the spawn's first draw equals r; this holds only if the roll
        // is the spawn's first draw.
        seedRandom(77);
        float r = randomUnit();
        seedRandom(77);
        spawnHeroAttack(gParty, c.kind, -1);
        const AttackObject& a = gAttackObjects[0];
        EXPECT_VEC_NEAR(a.position, start, "kind " << c.kind);
        EXPECT_VEC_NEAR(a.velocity, vec3Scale(dirOf(HEADING), c.speed), "kind " << c.kind);
        // Every kind here has the sprite's angle as its yaw even though it moves along HEADING.
        EXPECT_NEAR(a.yaw, S8, EPS) << "kind " << c.kind << ": the sprite's angle";
        EXPECT_FLOAT_EQ(a.power, c.power) << "kind " << c.kind;
        EXPECT_EQ(a.hitRadius, c.hitRadius) << "kind " << c.kind;
        EXPECT_EQ(a.wallCheck, c.wallCheck) << "kind " << c.kind;
        float roll = c.roll == SPIN ? r * 2.0f * PI : c.roll == TILT ? (r - 0.5f) * PI / 2.0f : 0.0f;
        EXPECT_NEAR(a.roll, roll, EPS) << "kind " << c.kind;
    }
}

TEST_F(HeroAttackMelee, TheAssassinsSwingIsThreeBoxesAndTheLanceThrustTilts) {
    spawnHeroAttack(gParty, 111, -1);
    for (int32_t i = 0; i < 3; ++i) {
        // The three boxes carry variants -1, 0 and 1 in record order.
        EXPECT_EQ(gAttackObjects[i].variant, i - 1) << i;
        EXPECT_EQ(gAttackObjects[i].hitRadius, 20.0f) << i;
    }
    // Different rolls show that each box draws its own.
    EXPECT_NE(gAttackObjects[0].roll, gAttackObjects[1].roll) << "a fresh roll for each";

    resetAttackObjects();
    // The same reseed trick with two draws: the first sets the pitch and the second the roll.
    seedRandom(5);
    float r1 = randomUnit(), r2 = randomUnit();
    seedRandom(5);
    spawnHeroAttack(gParty, 102, -1);
    const AttackObject& a = gAttackObjects[0];
    // The pitch lies between -1.75 and 1.75, and the yaw leans 0.104 per unit of pitch. For
    // example, r1 = 0.9 gives a pitch of 1.4 and a yaw of PI/2 + 0.1456.
    float pitch = (r1 - 0.5f) * 3.5f;
    EXPECT_NEAR(a.pitch, pitch, EPS);
    EXPECT_NEAR(a.yaw, S8 + pitch * 0.104f, EPS);
    EXPECT_NEAR(a.roll, r2 * 2.5f, EPS);
    EXPECT_FLOAT_EQ(a.power, 0.2f);
    EXPECT_EQ(a.hitRadius, 20.0f);
    EXPECT_VEC_NEAR(a.velocity, dirOf(HEADING), "speed 1");
}

// A clone's swing starts from the clone, not under the leader, at half
// the power.
TEST_F(HeroAttackMelee, TheThiefsSwingFromACloneStartsThereAtHalfPower) {
    // The clone's request is made first, so record 0 holds the clone's swing and record 1 the
    // leader's.
    gParty.clones[3].position = {-7.0f, 1.0f, 12.0f};
    spawnHeroAttack(gParty, 3, 3);
    spawnHeroAttack(gParty, 3, -1);
    const AttackObject& clone = gAttackObjects[0];
    const AttackObject& leader = gAttackObjects[1];
    // Both swings start half a unit behind along the heading; the clone's is lifted a full unit
    // from the clone, the leader's only 0.5, matching the start in the previous test.
    Vector3 back = vec3Scale(dirOf(HEADING), -0.5f);
    EXPECT_EQ(clone.anchor, 3);
    EXPECT_VEC_NEAR(clone.position, vec3Add(vec3Add(gParty.clones[3].position, back), Vector3{0.0f, 1.0f, 0.0f}),
                    "clone");
    EXPECT_FLOAT_EQ(clone.power, 0.5f);
    EXPECT_EQ(leader.anchor, -1);
    EXPECT_VEC_NEAR(leader.position, vec3Add(vec3Add(LEADER, back), Vector3{0.0f, 0.5f, 0.0f}), "leader");
    EXPECT_FLOAT_EQ(leader.power, 1.0f);
}

// The volley spreads 0, -0.18, +0.18, -0.36, +0.36 around the sprite's
// angle; the widest one also shoots three arrows backward.
TEST_F(HeroAttackArrows, VolleysSpreadAroundTheSpriteAngleAndTheLastFlyBackward) {
    // The first five spread in 0.18 steps, alternating sides of the sprite's angle. The last three
    // add PI, pointing backward with the same ±0.18 spread.
    const float OFFSETS[8] = {0.0f, -0.18f, 0.18f, -0.36f, 0.36f, PI, PI + 0.18f, PI - 0.18f};
    gCombat.attackSerial = 100;
    spawnHeroAttack(gParty, 166, -1);
    for (int32_t i = 0; i < 8; ++i) {
        const AttackObject& a = gAttackObjects[i];
        float angle = S8 + OFFSETS[i];
        EXPECT_NEAR(a.yaw, angle, EPS) << i;
        // Each arrow starts 0.8 along its own angle and 1.4 up; arrow 0 starts at about (10.8,
        // 3.4, -4).
        Vector3 at = vec3Add(LEADER, vec3Scale(dirOf(angle), 0.8f));
        at.y += 1.4f;
        EXPECT_VEC_NEAR(a.position, at, "arrow " << i);
        EXPECT_VEC_NEAR(a.velocity, vec3Scale(dirOf(angle), 0.5f), "arrow " << i);
        EXPECT_EQ(a.serial, 100 + i) << "eight consecutive serials";
        EXPECT_FLOAT_EQ(a.scale, 0.4f);
        EXPECT_EQ(a.hitRadius, 0.5f);
        EXPECT_EQ(a.wallCheck, 1);
    }

    // The weakest arrow rises a little; the thief's knife flies at her height.
    resetAttackObjects();
    spawnHeroAttack(gParty, 77, -1);
    // The rise is set outright, so an exact float check is used.
    EXPECT_FLOAT_EQ(gAttackObjects[0].velocity.y, 0.07f);
    EXPECT_FLOAT_EQ(gAttackObjects[0].power, 0.7f);
    EXPECT_FLOAT_EQ(gAttackObjects[0].scale, 0.32f);
    resetAttackObjects();
    spawnHeroAttack(gParty, 83, -1);
    // Kind 83 starts 0.3 ahead with no lift, at the leader's own height.
    EXPECT_VEC_NEAR(gAttackObjects[0].position, vec3Add(LEADER, vec3Scale(dirOf(S8), 0.3f)), "kind 83");
    resetAttackObjects();
    spawnHeroAttack(gParty, 99, -1);
    Vector3 at = vec3Add(LEADER, vec3Scale(dirOf(S8), 0.3f));
    at.y += 0.7f;
    EXPECT_VEC_NEAR(gAttackObjects[0].position, at, "kind 99");
    EXPECT_VEC_NEAR(gAttackObjects[0].velocity, vec3Scale(dirOf(S8), 0.3f), "kind 99");
    EXPECT_FLOAT_EQ(gAttackObjects[0].power, 1.8f);
}

// A request takes the free records it finds, in order; when they run out
// the rest is dropped and no serial is spent on it.
TEST_F(HeroAttackPool, AFullPoolCutsTheVolleyShort) {
    // Three free records for a three-arrow volley. The arrows take them in index order, so record
    // 511, the highest, gets the third arrow at +0.18, and the serial moves from 7 to 10.
    fillPoolExcept({10, 300, 511});
    gCombat.attackSerial = 7;
    spawnHeroAttack(gParty, 79, -1);
    EXPECT_EQ(gAttackObjects[10].kind, 79);
    EXPECT_EQ(gAttackObjects[300].kind, 79);
    EXPECT_EQ(gAttackObjects[511].kind, 79);
    EXPECT_NEAR(gAttackObjects[511].yaw, S8 + 0.18f, EPS) << "the third arrow of the volley";
    EXPECT_EQ(gCombat.attackSerial, 10);

    // With one free record only the first arrow, the middle one, is made. It takes serial 10, and
    // the two dropped arrows spend none, leaving the counter at 11.
    fillPoolExcept({300});
    spawnHeroAttack(gParty, 79, -1);
    EXPECT_EQ(gAttackObjects[300].kind, 79);
    EXPECT_NEAR(gAttackObjects[300].yaw, S8, EPS) << "the middle arrow only";
    EXPECT_EQ(gAttackObjects[300].serial, 10);
    EXPECT_EQ(gCombat.attackSerial, 11);

    // With nothing free the counter stays at 11.
    spawnHeroAttack(gParty, 79, -1);   // nothing free
    EXPECT_EQ(gCombat.attackSerial, 11);
}

// A kind the party's side does not have, or an anchor that is no clone,
// makes nothing, spends no serial and no random draw, and is logged.
TEST_F(HeroAttackRefused, UnknownKindsAndAnchorsMakeNothingAndAreLogged) {
    struct Case { int32_t kind, anchor; const char* line; };
    // Anchor -1 means the leader and anchor 3 is accepted in the clone test, so 5 and -2 are the
    // refused anchors; kind 160 is a kind that only the enemies' side has.
    const Case CASES[] = {
        {0, -1, "hero attack of unknown kind 0 not made"},
        {1, -1, "hero attack of unknown kind 1 not made"},
        {5, -1, "hero attack of unknown kind 5 not made"},
        {160, -1, "hero attack of unknown kind 160 not made"},    // an enemy's kind
        {-2, -1, "hero attack of unknown kind -2 not made"},
        {3, 5, "hero attack of kind 3 from unknown anchor 5 not made"},
        {3, -2, "hero attack of kind 3 from unknown anchor -2 not made"},
    };
    for (const Case& c : CASES) {
        resetAttackObjects();
        gCombat.attackSerial = 33;
        // Kept so the test can show that a refused request makes no random draw.
        uint32_t random = gRandomState;
        sLogLines.clear();
        // The sink is reset to nullptr right after the call, so later tests write nothing into
        // sLogLines.
        logSetSink(keepLogLine);
        spawnHeroAttack(gParty, c.kind, c.anchor);
        logSetSink(nullptr);
        EXPECT_TRUE(live().empty()) << c.kind;
        EXPECT_EQ(gCombat.attackSerial, 33) << c.kind;
        EXPECT_EQ(gRandomState, random) << c.kind;
        ASSERT_EQ(sLogLines.size(), 1u) << c.kind;
        EXPECT_EQ(sLogLines[0], c.line);
    }
}

TEST_F(HeroAttackMagic, TheMagiciansShotsStartAheadOfTheSprite) {
    // All eight objects of kind 106 start at one point, 0.8 along S8 and 1.1 up, and drift at 0.1
    // along S8.
    spawnHeroAttack(gParty, 106, -1);
    Vector3 at = vec3Add(LEADER, vec3Scale(dirOf(S8), 0.8f));
    at.y += 1.1f;
    for (int32_t i = 0; i < 8; ++i) {
        const AttackObject& a = gAttackObjects[i];
        EXPECT_VEC_NEAR(a.position, at, "object " << i);
        EXPECT_VEC_NEAR(a.velocity, vec3Scale(dirOf(S8), 0.1f), "object " << i);
        // The yaw is i tenths of a turn from zero, not from S8: object 5 has yaw PI, so the eight
        // run from 0 to 1.4PI.
        EXPECT_NEAR(a.yaw, (float)i * 2.0f * PI / 10.0f, EPS) << "tenths of a turn: " << i;
        EXPECT_EQ(a.wallCheck, 1);
    }
    resetAttackObjects();
    spawnHeroAttack(gParty, 97, -1);
    EXPECT_EQ(gAttackObjects[0].wallCheck, 0) << "the slow orb passes walls";
    EXPECT_FLOAT_EQ(gAttackObjects[0].power, 0.5f);

    resetAttackObjects();
    // For kind 98 the first draw spreads the angle up to ±0.375 around S8 and the second lifts the
    // velocity by 0 to 0.1; the start is 1.3 along that angle and 1.2 up.
    seedRandom(11);
    float r1 = randomUnit(), r2 = randomUnit();
    seedRandom(11);
    spawnHeroAttack(gParty, 98, -1);
    float angle = S8 + (r1 - 0.5f) * 0.75f;
    Vector3 fire = vec3Add(LEADER, vec3Scale(dirOf(angle), 1.3f));
    fire.y += 1.2f;
    EXPECT_VEC_NEAR(gAttackObjects[0].position, fire, "kind 98");
    EXPECT_VEC_NEAR(gAttackObjects[0].velocity, (Vector3{0.5f * sinf(angle), r2 * 0.1f, 0.5f * cosf(angle)}),
                    "kind 98");
}

// The rain of arrows: eight shots up, their variants counting in the order
// of the records they took.
TEST_F(HeroAttackStrike, TheRainsShotsCountInSlotOrder) {
    // Nine free records for eight shots: the shots fill the first eight in index order, and record
    // 40 stays free.
    fillPoolExcept({1, 2, 4, 8, 9, 20, 21, 30, 40});
    spawnHeroAttack(gParty, 105, -1);
    const int32_t SLOTS[8] = {1, 2, 4, 8, 9, 20, 21, 30};
    for (int32_t i = 0; i < 8; ++i) {
        const AttackObject& a = gAttackObjects[SLOTS[i]];
        EXPECT_EQ(a.kind, 105) << i;
        // The variant counts shots, not records: the shot in record 20 has variant 5.
        EXPECT_EQ(a.variant, i) << "slot " << SLOTS[i];
        EXPECT_VEC_NEAR(a.position, vec3Add(LEADER, Vector3{0.0f, 3.0f, 0.0f}), "shot " << i);
        EXPECT_EQ(a.velocity.y, 0.7f);
        // The horizontal speed and angle come from draws, so only their ranges are checked: a
        // speed from 0.04 to under 0.12, within a quarter turn of S8.
        float speed = sqrtf(a.velocity.x * a.velocity.x + a.velocity.z * a.velocity.z);
        EXPECT_GE(speed, 0.04f - EPS);
        EXPECT_LT(speed, 0.12f);
        EXPECT_LE(std::fabs(a.yaw - S8), PI / 2.0f);
    }
    EXPECT_EQ(gAttackObjects[40].kind, 0);
}

// The strike counts the enemies it may aim at in pool order: alive, not
// busy, not blocking the player, within 16 units horizontally.
TEST_F(HeroAttackStrike, AimsAtTheEnemyOfTheStrikeOrdinalOrFallsNearTheLeader) {
    // Six enemies are placed; in pool order the eligible ones are first (5, 0), second (-8, 6) at
    // distance 10, and third (-15, 0.5) at about 15.008. Excluded are one busy, one exactly 16
    // away (so the limit is below 16), one not blocking the player, and one dying.
    Enemy& first = enemyAt(5.0f, 0.0f);
    enemyAt(3.0f, 3.0f).busy = 1;
    Enemy& second = enemyAt(-8.0f, 6.0f);
    second.position.y += 30.0f;   // height does not count
    enemyAt(0.0f, -16.0f);        // too far
    enemyAt(2.0f, 2.0f).noPlayerBlock = 1;
    enemyAt(1.0f, 0.0f).state = ENEMY_DYING;
    Enemy& third = enemyAt(-15.0f, 0.5f);
    // Ordinals count from 0, so 2 picks the third eligible enemy.
    gParty.strikeOrdinal = 2;

    // The four draws serve both cases. A hit uses r[0] and r[1] for its start; a miss reseeds,
    // uses the same two for the start, and then r[2] and r[3] for the fall point.
    seedRandom(99);
    float r[4];
    for (float& v : r) v = randomUnit();
    seedRandom(99);
    spawnHeroAttack(gParty, 104, -1);
    const AttackObject& a = gAttackObjects[0];
    // The strike starts 20 above the leader, offset by a radius of 2 to 6 units at a random
    // full-turn angle.
    float rho = (r[0] + 0.5f) * 4.0f, theta = r[1] * 2.0f * PI;
    Vector3 start = vec3Add(LEADER, vec3Scale(dirOf(theta), rho));
    start.y += 20.0f;
    EXPECT_VEC_NEAR(a.position, start, "start above the leader");
    EXPECT_VEC_NEAR(a.origin, third.position, "the third eligible enemy");
    // The velocity is one tenth of the way from start to target, so ten updates reach the target.
    EXPECT_VEC_NEAR(vec3Add(a.position, vec3Scale(a.velocity, 10.0f)), a.origin, "there in 10 ticks");
    EXPECT_FLOAT_EQ(a.scale, 0.6f);
    EXPECT_EQ(a.variant, 0);

    // Made without a reset, so the strike takes record 1; ordinal 0 aims at the first eligible
    // enemy.
    gParty.strikeOrdinal = 0;
    spawnHeroAttack(gParty, 104, -1);
    EXPECT_VEC_NEAR(gAttackObjects[1].origin, first.position, "ordinal 0: the first");

    // With two eligible enemies the third ordinal misses: a random point
    // 4 to 12 units from the leader, at her height.
    third.state = ENEMY_FREE;
    gParty.strikeOrdinal = 2;
    resetAttackObjects();
    seedRandom(99);
    spawnHeroAttack(gParty, 104, -1);
    const AttackObject& miss = gAttackObjects[0];
    // The fall radius is (r[2] + 0.5) * 8, between 4 and 12; for example, r[2] = 0.25 gives 6.
    Vector3 near = vec3Add(LEADER, vec3Scale(dirOf(r[3] * 2.0f * PI), (r[2] + 0.5f) * 8.0f));
    EXPECT_VEC_NEAR(miss.origin, near, "the fall point");
    float dx = miss.origin.x - LEADER.x, dz = miss.origin.z - LEADER.z;
    EXPECT_GE(sqrtf(dx * dx + dz * dz), 4.0f - EPS);
    EXPECT_LT(sqrtf(dx * dx + dz * dz), 12.0f);
    EXPECT_EQ(miss.origin.y, LEADER.y);
    EXPECT_VEC_NEAR(vec3Add(miss.position, vec3Scale(miss.velocity, 10.0f)), miss.origin, "there in 10 ticks");
}

// The golem's fans start ahead of the sprite, off her middle by the facing.
TEST_F(HeroAttackFan, StartsAheadOfTheSpriteShiftedByItsFacing) {
    // These four directions cover all three of fanStart's shifts: 0 goes toward -x, 4 toward +x,
    // and 2 and 5 toward -z.
    for (int32_t direction : {0, 2, 4, 5}) {
        resetAttackObjects();
        gParty.motions[0].direction = direction;
        spawnHeroAttack(gParty, 123, -1);
        const AttackObject& a = gAttackObjects[0];
        EXPECT_VEC_NEAR(a.position, fanStart(1.2f, direction), "direction " << direction);
        // The origin uses reach 0.8 with the same lift and shift as the position.
        EXPECT_VEC_NEAR(a.origin, fanStart(0.8f, direction), "direction " << direction);
        float yaw = direction * PI / 4.0f;
        // Speed 0.24 along the direction's angle with a 0.1 rise. Direction 5 gives yaw 5PI/4, so
        // x and z are both about -0.170.
        EXPECT_VEC_NEAR(a.velocity, (Vector3{0.24f * sinf(yaw), 0.1f, 0.24f * cosf(yaw)}), "direction " << direction);
        resetAttackObjects();
        spawnHeroAttack(gParty, 121, -1);
        EXPECT_VEC_NEAR(gAttackObjects[0].position, fanStart(1.2f, direction), "kind 121, direction " << direction);
    }
}

// Object 0 flies back from the leader, the others at +-pi/10 and +-2pi/10
// around it, each four ticks after the one before.
TEST_F(HeroAttackFan, TheBackShotFansOutBehindFourTicksApart) {
    // The turns are in units of PI, added to S8 - PI: object 0 points along -x, away from the
    // sprite's angle, and object 3 sits 0.2PI to one side of it.
    const float TURNS[5] = {0.0f, 0.1f, -0.1f, 0.2f, -0.2f};
    spawnHeroAttack(gParty, 124, -1);
    for (int32_t i = 0; i < 5; ++i) {
        const AttackObject& a = gAttackObjects[i];
        float yaw = S8 - PI + TURNS[i] * PI;
        EXPECT_NEAR(a.yaw, yaw, EPS) << i;
        // The ages run 0, -4, -8, -12, -16.
        EXPECT_EQ(a.age, -4 * i) << i;
        EXPECT_NEAR(a.velocity.x, 0.3f * sinf(yaw), EPS) << i;
        EXPECT_NEAR(a.velocity.z, 0.3f * cosf(yaw), EPS) << i;
        // The rise is drawn, so only its range, 0.15 to under 0.16, is checked.
        EXPECT_GE(a.velocity.y, 0.15f) << i;
        EXPECT_LT(a.velocity.y, 0.16f) << i;
        // The start is fanStart moved back horizontally by two of the object's own velocity steps.
        Vector3 start = fanStart(1.2f, SPRITE);
        start.x -= 2.0f * a.velocity.x;
        start.z -= 2.0f * a.velocity.z;
        EXPECT_VEC_NEAR(a.position, start, "object " << i << " moved back by two steps");
        EXPECT_FLOAT_EQ(a.power, 0.5f);
    }
}

// The held charge moves the spread on: m = charge + i (mod 32) picks
// u = m mod 8 - 4 and v = m div 8.
TEST_F(HeroAttackFan, TheHeldChargeMovesTheSpreadPattern) {
    struct Case { int32_t charge; int32_t m[4]; };
    // Charge 30 wraps past 32: m runs 30, 31, 0, 1.
    const Case CASES[] = {{0, {0, 1, 2, 3}}, {4, {4, 5, 6, 7}}, {30, {30, 31, 0, 1}}};
    float first[2][4] = {};
    for (const Case& c : CASES) {
        resetAttackObjects();
        gParty.holdCharge = c.charge;
        spawnHeroAttack(gParty, 115, -1);
        for (int32_t i = 0; i < 4; ++i) {
            const AttackObject& a = gAttackObjects[i];
            // For m = 30, u = 30 % 8 - 4 = 2 and v = 3, giving yaw S8 + 0.1375PI. For m = 0, u =
            // -4 and v = 0, giving S8 - 0.2PI.
            float u = (float)(c.m[i] % 8 - 4), v = (float)(c.m[i] / 8);
            float yaw = S8 + (0.0125f * v + 0.05f * u) * PI;
            EXPECT_NEAR(a.yaw, yaw, EPS) << "charge " << c.charge << " object " << i;
            EXPECT_NEAR(a.velocity.x, 0.18f * sinf(yaw), EPS) << "charge " << c.charge << " object " << i;
            EXPECT_EQ(a.velocity.y, 0.0f);
            EXPECT_EQ(a.age, -i) << "one a tick";
            EXPECT_FLOAT_EQ(a.power, 0.25f);
            // Keeps the yaws for charges 0 and 4, so the final loop shows that four steps of
            // charge change every angle.
            if (c.charge < 8) first[c.charge / 4][i] = a.yaw;
        }
    }
    for (int32_t i = 0; i < 4; ++i) EXPECT_NE(first[0][i], first[1][i]) << i;

    // The narrow fan and the scatter shots.
    resetAttackObjects();
    gParty.holdCharge = 0;
    spawnHeroAttack(gParty, 118, -1);
    // At charge 0, kind 118's first object leans 0.04PI off S8. Record 0 has variant 0 and record
    // 7 has variant 1.
    EXPECT_NEAR(gAttackObjects[0].yaw, S8 - 0.04f * PI, EPS);
    EXPECT_EQ(gAttackObjects[0].variant, 0);
    EXPECT_EQ(gAttackObjects[7].variant, 1);
    resetAttackObjects();
    // Moving the facing to 1.0 shows that kind 122 spreads around the facing, within 0.15, not
    // around S8; its fourth shot is flat and the rest sink faster than 0.06.
    gParty.facing = 1.0f;
    spawnHeroAttack(gParty, 122, -1);
    for (int32_t i = 0; i < 8; ++i) {
        const AttackObject& a = gAttackObjects[i];
        EXPECT_LE(std::fabs(a.yaw - 1.0f), 0.15f) << "around the heading: " << i;
        if (i == 3) EXPECT_EQ(a.velocity.y, 0.0f);
        else EXPECT_LT(a.velocity.y, -0.06f) << i;
    }
}

// The objects placed by the leader: where each stands, which of her two
// angles turns it, and how it moves off.
TEST_F(HeroAttackHeld, EachStandsByTheLeaderTurnedByItsOwnAngle) {
    struct Case {
        int32_t kind;
        Vector3 position, velocity;
        float yaw, power, scale, hitRadius;
    };
    // Half a unit under the leader, and zero motion.
    const Vector3 under = {LEADER.x, LEADER.y - 0.5f, LEADER.z};
    const Vector3 still = {0.0f, 0.0f, 0.0f};
    // The yaw column shows which angle turns the kind: HEADING for 62, 95, 96 and 130, and S8 for
    // the rest.
    const Case CASES[] = {
        {62, under, still, HEADING, 1.0f, 1.0f, 0.0f},
        {95, under, still, HEADING, 1.0f, 1.0f, 0.0f},
        {96, under, still, HEADING, 1.0f, 1.0f, 0.0f},
        {130, under, still, HEADING, 2.0f, 1.0f, 0.0f},
        {131, vec3Add(LEADER, Vector3{0.0f, 4.7f, 0.0f}), still, S8, 1.0f, 1.0f, 0.5f},
        {155, under, still, S8, 1.0f, 1.3f, 0.0f},
        {157, vec3Add(LEADER, Vector3{0.0f, 1.0f, 0.0f}), vec3Scale(dirOf(S8), 2.0f), S8, 10.0f, 1.3f, 0.0f},
        {116, fanStart(1.2f, SPRITE), vec3Scale(dirOf(S8), 2.0f), S8, 1.0f, 1.0f, 0.0f},
        {121, fanStart(1.2f, SPRITE), vec3Scale(dirOf(S8), 2.0f), S8, 1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : CASES) {
        resetAttackObjects();
        // An unchanged random state afterward shows that these kinds make no draw.
        uint32_t random = gRandomState;
        spawnHeroAttack(gParty, c.kind, -1);
        const AttackObject& a = gAttackObjects[0];
        EXPECT_VEC_NEAR(a.position, c.position, "kind " << c.kind);
        EXPECT_VEC_NEAR(a.velocity, c.velocity, "kind " << c.kind);
        EXPECT_NEAR(a.yaw, c.yaw, EPS) << "kind " << c.kind;
        EXPECT_FLOAT_EQ(a.power, c.power) << "kind " << c.kind;
        EXPECT_FLOAT_EQ(a.scale, c.scale) << "kind " << c.kind;
        EXPECT_EQ(a.hitRadius, c.hitRadius) << "kind " << c.kind;
        EXPECT_EQ(a.wallCheck, 0) << "kind " << c.kind;
        EXPECT_EQ(gRandomState, random) << "kind " << c.kind << " draws nothing";
    }
    resetAttackObjects();
    spawnHeroAttack(gParty, 157, -1);
    // Kind 157's origin sits 0.9 up, a tenth below its starting position.
    EXPECT_VEC_NEAR(gAttackObjects[0].origin, vec3Add(LEADER, Vector3{0.0f, 0.9f, 0.0f}), "kind 157");

    // The bouncing shot goes along the heading, not the sprite's angle.
    resetAttackObjects();
    spawnHeroAttack(gParty, 100, -1);
    const AttackObject& b = gAttackObjects[0];
    // Kind 100 starts 0.5 along the heading and 1.5 up, moves at 0.4 along the heading, and has
    // two bounces left.
    Vector3 at = vec3Add(LEADER, vec3Scale(dirOf(HEADING), 0.5f));
    at.y += 1.5f;
    EXPECT_VEC_NEAR(b.position, at, "kind 100");
    EXPECT_VEC_NEAR(b.velocity, vec3Scale(dirOf(HEADING), 0.4f), "kind 100");
    EXPECT_EQ(b.bouncesLeft, 2);
    EXPECT_FLOAT_EQ(b.scale, 0.5f);
    EXPECT_EQ(b.variant, 0);
    EXPECT_EQ(b.wallCheck, 1);
}

// Each fan object draws its roll first, then its own angle, then its rise.
TEST_F(HeroAttackFan, TheScatterShotsDrawRollThenAngleThenRise) {
    seedRandom(31);
    float r[24];
    // Draws 3i, 3i + 1 and 3i + 2 belong to object i; 24 draws cover eight objects, but only the
    // first four are checked.
    for (float& v : r) v = randomUnit();
    seedRandom(31);
    spawnHeroAttack(gParty, 120, -1);
    // Up to the flat fourth shot: whether it still draws a rise it does not
    // use is left open here.
    for (int32_t i = 0; i < 4; ++i) {
        const AttackObject& a = gAttackObjects[i];
        // The angle spreads ±0.15 around S8, and the rise runs from -0.1 to -0.09.
        float yaw = S8 + (r[3 * i + 1] - 0.5f) * 0.3f;
        EXPECT_NEAR(a.roll, r[3 * i] * 2.0f * PI, EPS) << i;
        EXPECT_NEAR(a.yaw, yaw, EPS) << i;
        float rise = i == 3 ? 0.0f : r[3 * i + 2] * 0.01f - 0.1f;
        EXPECT_VEC_NEAR(a.velocity, (Vector3{0.5f * sinf(yaw), rise, 0.5f * cosf(yaw)}), "object " << i);
        EXPECT_FLOAT_EQ(a.scale, 0.15f);
        EXPECT_FLOAT_EQ(a.power, 0.125f);
    }

    struct Case { int32_t kind; float spread, speed, power, scale; };
    // Reseeding to 31 gives each one-shot r[0] for its roll and r[1] for its angle, spread by the
    // given width.
    const Case ONE_SHOTS[] = {{119, 0.3f, 0.3f, 1.0f, 0.8f}, {126, 2.1991148f, 0.25f, 0.3f, 0.4f}};
    for (const Case& c : ONE_SHOTS) {
        resetAttackObjects();
        seedRandom(31);
        spawnHeroAttack(gParty, c.kind, -1);
        const AttackObject& a = gAttackObjects[0];
        float yaw = S8 + (r[1] - 0.5f) * c.spread;
        EXPECT_NEAR(a.roll, r[0] * 2.0f * PI, EPS) << c.kind;
        EXPECT_NEAR(a.yaw, yaw, EPS) << c.kind;
        EXPECT_VEC_NEAR(a.velocity, (Vector3{c.speed * sinf(yaw), 0.0f, c.speed * cosf(yaw)}), "kind " << c.kind);
        EXPECT_FLOAT_EQ(a.power, c.power) << c.kind;
        EXPECT_FLOAT_EQ(a.scale, c.scale) << c.kind;
        // Kind 119's pitch holds the base angle S8; kind 126's is 0.
        EXPECT_NEAR(a.pitch, c.kind == 119 ? S8 : 0.0f, EPS) << c.kind << ": the base angle";
    }
}

// A clone fires when the clone shot timer runs out, from where it stood.
TEST_F(HeroAttackCallers, ClonesSwingFromTheirPlaces) {
    PartyState& p = gParty;
    // Two clones are set up with timers and slots. A shot timer of 1 lets the next
    // runTrailAndGhosts run it out.
    p.clones[0].timer = 50;
    p.clones[0].slot = 0;
    p.clones[0].position = {1.0f, 2.0f, 3.0f};
    p.clones[2].timer = 50;
    p.clones[2].slot = 2;
    p.clones[2].position = {-4.0f, 2.0f, 8.0f};
    p.cloneShotTimer = 1;
    runTrailAndGhosts(p);
    std::vector<AttackObject*> made = live();
    ASSERT_EQ(made.size(), 2u);
    Vector3 back = vec3Scale(dirOf(HEADING), -0.5f);
    // Half a unit behind along the heading and one unit up from each clone.
    back.y = 1.0f;
    EXPECT_EQ(made[0]->anchor, 0);
    EXPECT_VEC_NEAR(made[0]->position, vec3Add(Vector3{1.0f, 2.0f, 3.0f}, back), "clone 0");
    EXPECT_EQ(made[1]->anchor, 2);
    EXPECT_VEC_NEAR(made[1]->position, vec3Add(Vector3{-4.0f, 2.0f, 8.0f}, back), "clone 2");
    EXPECT_FLOAT_EQ(made[1]->power, 0.5f);
    // The second run makes nothing, so a run-out timer fires once.
    runTrailAndGhosts(p);
    EXPECT_EQ(live().size(), 2u) << "once per timer";
}

// A double tap starts a dash; the adventurer's ability picks its shot,
// which never lands a critical.
TEST_F(HeroAttackCallers, ADashFiresTheShotOfItsAbility) {
    struct Case { int32_t abilities, kind; };
    // 0x82 gives 138 and 0x84 gives 139. 0x86 has both bits and gets 138. 0x80 has neither and
    // dashes without a shot.
    const Case CASES[] = {{0x82, 138}, {0x84, 139}, {0x86, 138}, {0x80, 0}};
    stage.stageCode = 10;   // a dungeon floor
    InputRecord pad{};
    for (const Case& c : CASES) {
        resetAttackObjects();
        PartyState& p = gParty;
        // The previous pass left a dash running, so its state is cleared before each tap sequence.
        p.dashing = p.dashWindow = p.dashDirection = 0;
        p.critical = 1;
        p.abilityFlags = c.abilities;
        p.input = &pad;
        // Up, release, up across three steerPlayer calls makes the double tap.
        for (int32_t pressed : {(int32_t)BUTTON_UP, 0, (int32_t)BUTTON_UP}) {
            pad.raw = pad.pressed = (uint16_t)pressed;
            steerPlayer(p);
        }
        // Cleared so the party does not keep a pointer to the local pad.
        p.input = nullptr;
        EXPECT_EQ(p.dashing, 1) << c.abilities;
        std::vector<AttackObject*> made = live();
        if (c.kind == 0) {
            EXPECT_TRUE(made.empty()) << c.abilities;
            continue;
        }
        ASSERT_EQ(made.size(), 1u) << c.abilities;
        EXPECT_EQ(made[0]->kind, c.kind);
        EXPECT_EQ(made[0]->critical, 0) << c.abilities;
    }
}

// The golem's great bow looses its breath at age 200, from the leader.
TEST_F(HeroAttackCallers, TheGreatBowLoosesItsBreathAtAge200) {
    spawnHeroAttack(gParty, 155, -1);
    // After 199 updates there is still only the bow; the 200th update adds the breath.
    for (int32_t t = 0; t < 199; ++t) updateAttackObjects();
    ASSERT_EQ(live().size(), 1u) << "nothing before age 200";
    updateAttackObjects();
    std::vector<AttackObject*> made = live();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->kind, 155) << "the bow stays";
    const AttackObject& breath = *made[1];
    EXPECT_EQ(breath.kind, 157);
    EXPECT_NEAR(breath.yaw, S8, EPS);
    EXPECT_FLOAT_EQ(breath.power, 10.0f);
    EXPECT_FLOAT_EQ(breath.scale, 1.3f);
    // After 300 more updates nothing is live, so the bow and its breath have ended and no second
    // breath was made.
    for (int32_t t = 0; t < 300; ++t) updateAttackObjects();
    EXPECT_TRUE(live().empty()) << "only one breath per bow";
}

// The rain's shots turn into strikes, one every four ticks, each aiming
// at the enemy of its own ordinal.
TEST_F(HeroAttackCallers, TheRainsShotsBecomeStrikesAtTheirOrdinals) {
    // The eight shots fill records 0 to 7. After 20 updates shot 0 has ended, and the first strike
    // is in record 8 with ordinal 0, aimed at the first enemy.
    Enemy& first = enemyAt(4.0f, 0.0f);
    Enemy& second = enemyAt(0.0f, -6.0f);
    spawnHeroAttack(gParty, 105, -1);
    for (int32_t t = 0; t < 20; ++t) updateAttackObjects();
    EXPECT_EQ(gAttackObjects[0].kind, 0) << "the first shot ended";
    EXPECT_EQ(gAttackObjects[8].kind, 104);
    EXPECT_EQ(gParty.strikeOrdinal, 0);
    EXPECT_VEC_NEAR(gAttackObjects[8].origin, first.position, "the first strike");
    // Four updates later shot 1 ends, the ordinal moves to 1, and the second strike takes record
    // 0, aimed at the second enemy.
    for (int32_t t = 0; t < 4; ++t) updateAttackObjects();
    EXPECT_EQ(gAttackObjects[1].kind, 0);
    EXPECT_EQ(gAttackObjects[0].kind, 104) << "the second strike takes the first free record";
    EXPECT_EQ(gParty.strikeOrdinal, 1);
    EXPECT_VEC_NEAR(gAttackObjects[0].origin, second.position, "the second strike");
}

}  // namespace
