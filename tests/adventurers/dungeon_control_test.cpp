// The player's control of member 0: the speed limit, friction and gravity
// of a tick, the dash and its crash into a wall, skill points, Zoze's charge
// gauge and the enemies of the floor's time-out, on a real collision block.
#include "adventurers/dungeon_control.h"
#include "adventurers/gem_collection.h"
#include "adventurers/party_status.h"
#include "adventurers/time_limit.h"
#include "adventurers/trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "dungeon/dungeon.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "field/field_state.h"
#include "game/state_registry.h"
#include "platform/window.h"
#include "tests/adventurers/collision_room.h"
#include "tests/adventurers/party_on_flat_ground.h"
#include "tools/model_shapes.h"
#include "tools/xfile_writer.h"

namespace {

// Indices used with choose(), ADVENTURER_MODELS, gCharaTable and runningGameState().adventurers;
// the friction test also uses index 4 directly for the second attack.
constexpr int32_t RERADO = 1;
constexpr int32_t DEDAR = 6;
constexpr int32_t ZOZE = 7;

// A dungeon floor (or the shop) with the party standing at the origin on
// flat ground, the input read from player 1, nothing worn.
class DungeonControl : public ::testing::Test {
protected:
    // The window and current stage are saved before prepare() points them at the headless backend
    // and the fixture's own stage, so TearDown can restore them; prepare() itself may run many
    // times per test without touching these saved values.
    void SetUp() override {
        previousWindow = gWindow;
        gWindow = &WINDOW_HEADLESS;
        previousStage = gCurrentStage;
        prepare();
    }
    // cleanUp runs while gCurrentStage still points at the fixture's stage, and only then are the
    // saved globals put back.
    void TearDown() override {
        cleanUp();
        gCurrentStage = previousStage;
        gWindow = previousWindow;
    }
    // A fresh case: used by SetUp and by the tables' loops.
    void prepare() {
        // Game state is reset before the per-adventurer fields below are written into
        // runningGameState(), so each case starts from the same known values.
        headlessWindowReset();
        resetGameState();
        stage = StageRecord{};
        stage.maptype = 1;
        stage.stageCode = 10;
        gCurrentStage = &stage;
        // Fixed seed, so anything random in the tick, such as where a time-out enemy is placed,
        // repeats from run to run.
        seedRandom(7);
        // With walkSpeed 0.15 and dashSpeed 0.2, the speed table expects 0.15 for "walking" and
        // 0.2 for "dashing".
        for (CharaRecord& row : gCharaTable) row = CharaRecord{};
        for (int32_t k = 0; k < ADVENTURER_COUNT; k++) {
            gCharaTable[k].walkSpeed = 0.15f;
            gCharaTable[k].dashSpeed = 0.2f;
            AdventurerRecord& a = runningGameState().adventurers[k];
            // The fixture treats -1 as an empty slot; wear() later writes itemId << 6 into one
            // slot.
            for (int32_t& key : a.equipment) key = -1;
            a.hpBase = 100;
            a.spBase = 40;
            // spBase 40 is the base the SP refill cases are measured against: at 17 SP after
            // paying, the refill fires; at exactly 20 SP, half of 40, it does not.
            a.nextLevelExp = 300;
        }
        resetFloorMap();
        resetMapCollision();
        // inputBlocked is 1 so the first tick keeps its input; the first-tick test shows that with
        // 0 the tick clears the pad word and sets the flag itself.
        choose(RERADO);
        gDungeonControl.inputBlocked = 1;
        // A large limit keeps the time-out spawner quiet in ordinary tests; the time-out tests set
        // it to 0 to fire it.
        gFloorStart.floorTimeLimit = 1000000;
    }
    void cleanUp() {
        resetMapCollision();
        resetFloorMap();
        resetGameState();
        for (CharaRecord& row : gCharaTable) row = CharaRecord{};
    }

    void choose(int32_t adventurer) {
        gChosenAdventurer = adventurer;
        standPartyOnFlatGround(gParty, onShop() ? HEROINE_MODEL : ADVENTURER_MODELS[adventurer],
                               onShop() ? -1 : HEROINE_MODEL, 40.0f);
    }
    // Only stageCode decides this; toShop() also sets maptype 0 to match.
    bool onShop() const { return stage.stageCode <= SHOP_STAGE_LAST; }
    // Flat collision ground at height 0, so the movement step lands member 0.
    void standOnFloor() {
        // buildCollisionRoom already puts block 0 in grid cell (0, 0); listing it as placed block
        // 0 as well gives the shop floor ground to stand on.
        buildCollisionRoom({FLAT_FLOOR});
        gPlacedBlocks.countA = 1;   // the shop's floor is a placed block
        gPlacedBlocks.blockId[0] = 0;
    }
    // Choosing the same adventurer again re-stands the party with the shop's models: the heroine
    // leads and there is no second model (-1).
    void toShop() {
        stage.maptype = 0;
        stage.stageCode = 0;
        choose(gChosenAdventurer);
    }
    void wear(int32_t itemId, int32_t slot = 1) {
        // The item id sits above six low bits of the slot word; the default slot is 1, and the
        // second item of a case goes in slot 2.
        runningGameState().adventurers[gChosenAdventurer].equipment[slot] = itemId << 6;
    }
    void condition(int32_t id) {
        // This replaces any earlier condition rather than adding one; rollState 1 marks the list
        // as rolled.
        gFloorConditionList.count = 1;
        gFloorConditionList.ids[0] = id;
        gFloorConditionList.rollState = 1;
    }
    // One tick of member 0 with these pad words.
    void tick(uint16_t held = 0, uint16_t pressed = 0) {
        // raw is the held word and pressed holds this tick's new presses; updateDungeonPlayer
        // reads player 1's record, gInputState[0].
        gInputState[0].raw = held;
        gInputState[0].pressed = pressed;
        updateDungeonPlayer();
    }

    // Map geometry, in world units, through the real collision reader.
    void buildBlock(XFileMesh mesh) {
        // Unlike buildCollisionRoom, this resets the collision first, sets a one-by-one room grid,
        // and adds walls in a single winding only.
        XFileScene scene = {};
        int32_t root = addFrame(scene, "Root", -1);
        mesh.frame = addFrame(scene, "Piece", root);
        scene.meshes.push_back(mesh);
        std::string text = xfileWriteText(scene);
        resetMapCollision();
        // Loads the geometry as block 0, which the next line puts in grid cell (0, 0).
        loadCollisionText(text.data(), (int32_t)text.size(), "test.x", 0);
        gFloorGrid.mapGrid[0][0].blockId = 0;
        gFloorGrid.roomsX = 1;
        gFloorGrid.roomsY = 1;
    }
    // Model x is world -x; model units are five world units.
    static void worldQuad(XFileMesh& mesh, const float world[4][3], int32_t material) {
        // Same transform as the collision room: world (2, 1, -3) becomes model (-10, 5, -15).
        float corners[4][3];
        for (int32_t i = 0; i < 4; i++) {
            corners[i][0] = -world[i][0] * 5.0f;
            corners[i][1] = world[i][1] * 5.0f;
            corners[i][2] = world[i][2] * 5.0f;
        }
        // The normal passed is always straight up, walls included.
        const float normal[3] = {0, 1, 0};
        addQuad(mesh, corners, normal, material);
    }
    static XFileMesh floorMesh() {
        XFileMesh mesh = shapeMesh("m", 0);
        mesh.materials.push_back(shapeMaterial("yuka", 1, 1, 1));
        // A 40 by 40 square at height 0, centred on the party's starting point at the origin.
        const float floor[4][3] = {{20, 0, -20}, {20, 0, 20}, {-20, 0, 20}, {-20, 0, -20}};
        worldQuad(mesh, floor, 0);
        return mesh;
    }
    // The floor and a wall across z = 1 facing the origin.
    static XFileMesh floorAndWallMesh() {
        XFileMesh mesh = floorMesh();
        // The wall spans x -5..5 and height 0..3 in the plane z = 1; the dash test checks it is
        // hit one unit ahead along +z.
        const float wall[4][3] = {{5, 0, 1}, {5, 3, 1}, {-5, 3, 1}, {-5, 0, 1}};
        worldQuad(mesh, wall, 0);
        return mesh;
    }

    // The fixture owns this record, and gCurrentStage points at it for the whole test.
    StageRecord stage;
    StageRecord* previousStage = nullptr;
    decltype(gWindow) previousWindow = nullptr;
};

}  // namespace

// Worked values from the table: item 2408 adds 0.02 and 2409 adds 0.08, so both make 0.15 + 0.02 +
// 0.08 = 0.25. Conditions 11 and 12 and buff slots 0 and 3 multiply by 1.3, and with 2409 worn,
// slot 3 gives 0.23 * 1.3. Buff slot 1 changes nothing. Stun (state 1) and the first skill (state
// 4) give 0.5, even with an item worn.
TEST_F(DungeonControl, SpeedLimitFollowsItemsBuffsStunSkillsAndWater) {
    struct Case {
        const char* name;
        int32_t adventurer;
        bool dashing;
        int32_t item1, item2;
        int32_t conditionId;
        int32_t buff;          // buff slot 0..3, -1 none
        int32_t actionState;
        float waterDepth;      // < 0: dry ground
        float want;
    };
    // The water rows put surfaceHeight at member 0's height plus waterDepth. The expected limits
    // there (0.3, 0.25, 0.2) stand as given rather than following from the dry rows.
    const Case CASES[] = {
        {"walking", RERADO, false, 0, 0, 0, -1, 0, -1, 0.15f},
        {"dashing", RERADO, true, 0, 0, 0, -1, 0, -1, 0.2f},
        {"item 2408", RERADO, false, 2408, 0, 0, -1, 0, -1, 0.17f},
        {"item 2409", RERADO, false, 2409, 0, 0, -1, 0, -1, 0.23f},
        {"both items", RERADO, false, 2408, 2409, 0, -1, 0, -1, 0.25f},
        {"condition 11", RERADO, false, 0, 0, 11, -1, 0, -1, 0.15f * 1.3f},
        {"condition 12 on a dash", RERADO, true, 0, 0, 12, -1, 0, -1, 0.2f * 1.3f},
        {"medicine 4108", RERADO, false, 0, 0, 0, 0, 0, -1, 0.15f * 1.3f},
        {"medicine 4109 does not", RERADO, false, 0, 0, 0, 1, 0, -1, 0.15f},
        {"medicine 4111", RERADO, false, 2409, 0, 0, 3, 0, -1, (0.15f + 0.08f) * 1.3f},
        {"stunned", RERADO, false, 2409, 0, 0, -1, 1, -1, 0.5f},
        {"first skill", RERADO, false, 0, 0, 0, -1, 4, -1, 0.5f},
        {"Dedar's second skill", DEDAR, false, 0, 0, 0, -1, 5, -1, 1.0f},
        {"Dedar's third skill", DEDAR, false, 0, 0, 0, -1, 6, -1, 0.15f},
        {"at the water's surface", RERADO, false, 2409, 0, 0, -1, 0, 0.0f, 0.3f},
        {"half deep", RERADO, false, 0, 0, 0, -1, 1, 0.5f, 0.25f},
        {"deeper than one", RERADO, false, 0, 0, 0, -1, 0, 3.0f, 0.2f},
    };
    // Each case starts from prepare() and ends with cleanUp(), so items, buffs and conditions
    // never carry into the next row.
    for (const Case& c : CASES) {
        prepare();
        choose(c.adventurer);
        PartyState& p = gParty;
        p.dashing = c.dashing ? 1 : 0;
        if (c.item1) wear(c.item1, 1);
        if (c.item2) wear(c.item2, 2);
        if (c.conditionId) condition(c.conditionId);
        // Any positive timer marks the buff as running; 100 is enough.
        if (c.buff >= 0) p.buffTimers[c.buff] = 100;
        p.actionState = c.actionState;
        // A negative depth leaves the ground record alone, which means dry ground.
        if (c.waterDepth >= 0.0f) {
            p.ground[0].floorFlag = 1;
            p.ground[0].surfaceHeight = p.positions[0].y + c.waterDepth;
        }
        // The limit is read directly, with no tick, so friction plays no part in these
        // expectations.
        EXPECT_FLOAT_EQ(playerSpeedLimit(p), c.want) << c.name;
        cleanUp();
    }
}

// Trace: (0.3, 0.4) has length 0.5, so capping it to 0.15 scales it by 0.3, giving (0.09, 0.12).
// Ground friction 0.82 then leaves (0.0738, 0.0984). The direction is kept.
TEST_F(DungeonControl, ATickCapsTheHorizontalSpeedKeepingItsDirection) {
    standOnFloor();
    gParty.velocity = Vector3{0.3f, 0.0f, 0.4f};   // 0.5 per tick
    // The floor must exist here, or member 0 would count as airborne and air friction 0.99 would
    // apply instead.
    tick();
    // Capped to 0.15, then the ground's friction.
    EXPECT_NEAR(gParty.velocity.x, 0.09f * 0.82f, 1e-6f);
    EXPECT_NEAR(gParty.velocity.z, 0.12f * 0.82f, 1e-6f);

    // In the shop the cap is 0.175, so -1 along z ends at -0.175 * 0.82.
    toShop();
    standOnFloor();
    gParty.velocity = Vector3{0.0f, 0.0f, -1.0f};
    tick();
    EXPECT_NEAR(gParty.velocity.z, -0.175f * 0.82f, 1e-6f) << "the shop's limit";
}

// Each row sets one cause and expects the friction factor that wins. Ground gives 0.82, air 0.99,
// a hop 0.97 even in the air, the second attack and snowy wind 0.95, and the slippery floor 0.998.
// Wearing item 2411 brings the last two back to 0.82.
TEST_F(DungeonControl, FrictionByGroundAirHopAndStage) {
    struct Case {
        const char* name;
        float height;          // member 0 above its ground
        int32_t hopTimer;
        int32_t windsnow;
        int32_t slipperyCondition;
        int32_t sureFooting;
        int32_t actionState;
        float want;
    };
    const Case CASES[] = {
        {"on the ground", 0, 0, 0, 0, 0, 0, 0.82f},
        {"second attack", 0, 0, 0, 0, 0, 3, 0.95f},
        {"snowy wind", 0, 0, 1, 0, 0, 0, 0.95f},
        {"snowy wind, sure footing", 0, 0, 1, 0, 1, 0, 0.82f},
        {"slippery floor", 0, 0, 0, 1, 0, 0, 0.998f},
        {"slippery floor, sure footing", 0, 0, 0, 1, 1, 0, 0.82f},
        {"in the air", 2, 0, 0, 0, 0, 0, 0.99f},
        {"hopping", 0, 20, 0, 0, 0, 0, 0.97f},
        {"hopping in the air", 2, 20, 0, 0, 0, 0, 0.97f},
    };
    for (const Case& c : CASES) {
        prepare();
        stage.windsnow = c.windsnow;
        // Index 4 stands for Zuzi, whose action state 3 is the second attack.
        choose(c.actionState == 3 ? 4 : RERADO);   // the second attack is Zuzi's
        if (c.slipperyCondition) condition(9);
        if (c.sureFooting) wear(2411);
        // With a hop length of 30, a hopTimer of 20 is still inside the hop.
        gDungeonControl.hopLength = 30;
        standOnFloor();
        PartyState& p = gParty;
        // A height of 2 lifts member 0 off the floor; a height of 0 leaves it standing on the
        // floor.
        p.positions[0].y = c.height;
        p.hopTimer = c.hopTimer;
        p.actionState = c.actionState;
        p.velocity = Vector3{0.1f, 0.0f, -0.05f};
        // With the slide already equal to the velocity, easing toward it changes nothing, so only
        // friction scales the velocity.
        p.slideVelocityX = 0.1f;   // the slide eases toward the velocity it already has
        p.slideVelocityZ = -0.05f;
        tick();
        // Expected values: 0.1 * 0.82 = 0.082 on the ground, 0.1 * 0.99 = 0.099 in the air.
        EXPECT_NEAR(p.velocity.x, 0.1f * c.want, 1e-6f) << c.name;
        EXPECT_NEAR(p.velocity.z, -0.05f * c.want, 1e-6f) << c.name;
        // Gravity, then the vertical friction; on the ground the landing stops the fall.
        EXPECT_NEAR(p.velocity.y, c.height > 0.0f ? -0.03f * 0.95f : 0.0f, 1e-6f) << c.name;
        cleanUp();
    }
}

// Member 0 starts high in the air with no collision loaded, so every tick applies gravity.
TEST_F(DungeonControl, GravityPullsByThreeHundredthsAndStopsAtTwo) {
    PartyState& p = gParty;
    p.positions[0].y = 100.0f;
    tick();
    // One tick: 0 - 0.03 = -0.03, then vertical friction 0.95 gives -0.0285.
    EXPECT_NEAR(p.velocity.y, -0.03f * 0.95f, 1e-7f);
    p.velocity.y = -1.99f;
    tick();
    // -1.99 - 0.03 = -2.02, clamped to -2 before friction, leaving -1.9.
    EXPECT_NEAR(p.velocity.y, -2.0f * 0.95f, 1e-6f) << "-2.02 is held at -2";
    p.velocity.y = -5.0f;
    tick();
    // A velocity already past the clamp is also held at -2, so the clamp is not only reached by
    // adding gravity.
    EXPECT_NEAR(p.velocity.y, -2.0f * 0.95f, 1e-6f);
}

// The DASHES table is true at indices 1, 4, 5 and 6. The double tap is a press, one idle tick, and
// the same press again.
TEST_F(DungeonControl, OnlyAdventurersWithTheDashFlagDashOnADoubleTap) {
    // Rerado, Zuzi, Doda and Dedar carry ability flag 0x80.
    const bool DASHES[ADVENTURER_COUNT] = {false, true, false, false, true, true, true, false};
    for (int32_t a = 0; a < ADVENTURER_COUNT; a++) {
        prepare();
        choose(a);
        // A single press never dashes, whatever the adventurer.
        tick(BUTTON_UP, BUTTON_UP);
        EXPECT_EQ(gParty.dashing, 0) << "adventurer " << a << ": one press";
        tick();
        tick(BUTTON_UP, BUTTON_UP);
        EXPECT_EQ(gParty.dashing, DASHES[a] ? 1 : 0) << "adventurer " << a;
        if (DASHES[a]) {
            // Holding the dash direction with no new press keeps the dash going.
            tick(BUTTON_UP, 0);
            EXPECT_EQ(gParty.dashing, 1) << "adventurer " << a << ": held";
            // Holding up and down together counts as the opposite direction and ends the dash.
            tick(BUTTON_UP | BUTTON_DOWN, 0);
            EXPECT_EQ(gParty.dashing, 0) << "adventurer " << a << ": the opposite direction ends it";
        }
        cleanUp();
    }
}

// The gap from the first press to the second is 16 ticks here, against 2 in the double-tap test,
// so the window closes somewhere in between.
TEST_F(DungeonControl, ASecondPressAfterTheWindowDoesNotDash) {
    tick(BUTTON_LEFT, BUTTON_LEFT);
    // Fifteen idle ticks between the presses.
    for (int32_t i = 0; i < 15; i++) tick();
    tick(BUTTON_LEFT, BUTTON_LEFT);
    EXPECT_EQ(gParty.dashing, 0);
    tick();
    tick(BUTTON_RIGHT, BUTTON_RIGHT);
    // A second press in a different direction never completes a double tap.
    EXPECT_EQ(gParty.dashing, 0) << "another direction";
}

// The same double tap as in the dash test is ignored on the shop floor.
TEST_F(DungeonControl, TheShopFloorHasNoDashAndItsOwnLimit) {
    toShop();
    standOnFloor();
    tick(BUTTON_UP, BUTTON_UP);
    tick();
    tick(BUTTON_UP, BUTTON_UP);
    EXPECT_EQ(gParty.dashing, 0);
    // Thirty ticks holding up, with no new presses, is enough to reach the cap.
    for (int32_t i = 0; i < 30; i++) tick(BUTTON_UP, 0);
    float vx = gParty.velocity.x;
    float vz = gParty.velocity.z;
    // Between 0.17 and 0.175 times friction 0.82, the speed sits just under the shop's cap.
    EXPECT_LE(std::sqrt(vx * vx + vz * vz), 0.175f * 0.82f + 1e-6f);
    EXPECT_GT(std::sqrt(vx * vx + vz * vz), 0.17f * 0.82f) << "walking reaches the limit";
}

TEST_F(DungeonControl, ADashIntoAWallStunsForSixtyTicksAndBouncesBack) {
    // The dash test needs a real wall in block 0 that the map segment cast can hit.
    buildBlock(floorAndWallMesh());
    float t;
    CollisionHit hit;
    // The cast goes along +z at height 0.7 from the origin, where the party stands; a result of 1
    // is a hit.
    ASSERT_EQ(castMapSegment(0.0f, 0.7f, 0.0f, 0.0f, 0.0f, 1.4f, &t, &hit), 1) << "the wall stands 1 ahead";
    PartyState& p = gParty;
    p.dashing = 1;
    p.dashDirection = BUTTON_UP;
    // updatePlayerAction is called directly rather than through tick(), so p.input must be pointed
    // at the pad record by hand.
    gInputState[0].raw = BUTTON_UP;
    p.input = &gInputState[0];
    // Dashing up (toward +z) runs into the wall one unit ahead.
    updatePlayerAction();
    EXPECT_EQ(p.actionState, 1);
    // The stun starts at 60 and the same call takes one off it.
    EXPECT_EQ(p.stunTimer, 59) << "60, counted down in the same tick";
    EXPECT_FLOAT_EQ(p.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, 0.3f);
    // The bounce is 0.14 back from the wall along -z, with a 0.3 lift and no sideways part.
    EXPECT_FLOAT_EQ(p.velocity.z, -0.14f);

    // The stun holds the figure for its 60 ticks, then frees it.
    int32_t ticks = 0;
    // The cap of 100 calls stops the loop if the stun never ends.
    while (p.actionState == 1 && ticks < 100) {
        updatePlayerAction();
        ticks++;
    }
    // The first call plus 59 more make 60 ticks of stun, and the dash flag is cleared by the end.
    EXPECT_EQ(1 + ticks, 60);
    EXPECT_EQ(p.dashing, 0);

    // Facing away from the wall, a dash runs free.
    choose(RERADO);
    p.dashing = 1;
    p.dashDirection = BUTTON_DOWN;
    p.input = &gInputState[0];
    // Dashing down, away from the wall, hits nothing, and the state stays 0.
    updatePlayerAction();
    EXPECT_EQ(p.actionState, 0);
}

// sp is the value before paying and want the value after. halfItem wears 2507 in slot 1,
// refillItem wears 2506 in slot 2, and paid is spendSp's expected return.
struct SpCase {
    const char* name;
    int32_t adventurer;
    float sp;
    int32_t cost;
    int32_t conditionId;
    int32_t halfItem, refillItem;
    int32_t spBase;
    int32_t paid;
    float want;
};
// Worked rows: condition 1 halves a cost of 5 to 2 (40 to 38) but never below 1, and Zoze pays
// full. The half-price item makes 10 cost 5: 6 SP leaves 1, and 4 SP is refused with nothing
// taken. A refill after paying adds 10 at spBase 40, and 100 at spBase 1000 (495 to 595).
const SpCase SP_CASES[] = {
    {"full price", RERADO, 40, 5, 0, 0, 0, 40, 1, 35},
    {"condition 1 halves", RERADO, 40, 5, 1, 0, 0, 40, 1, 38},
    {"condition 1, at least 1", RERADO, 40, 1, 1, 0, 0, 40, 1, 39},
    {"condition 1 spares Zoze nothing", ZOZE, 40, 5, 1, 0, 0, 40, 1, 35},
    {"half-price item", RERADO, 40, 10, 0, 1, 0, 40, 1, 35},
    {"half-price item, SP between half and cost", RERADO, 6, 10, 0, 1, 0, 40, 1, 1},
    {"half-price item, below half", RERADO, 4, 10, 0, 1, 0, 40, 0, 4},
    {"half-price item, at least 1", RERADO, 1, 1, 0, 1, 0, 40, 1, 0},
    {"not for Zoze", ZOZE, 40, 10, 0, 1, 0, 40, 1, 30},
    {"too dear", RERADO, 4, 5, 0, 0, 0, 40, 0, 4},
    {"refill below half", RERADO, 22, 5, 0, 0, 1, 40, 1, 27},
    {"no refill at half", RERADO, 25, 5, 0, 0, 1, 40, 1, 20},
    {"refill at most 100", RERADO, 500, 5, 0, 0, 1, 1000, 1, 595},
};

// Each row starts fresh so items and conditions cannot leak; the chosen adventurer's spBase is set
// per row.
TEST_F(DungeonControl, SpendSpHalvesRefusesAndRefills) {
    for (const SpCase& c : SP_CASES) {
        prepare();
        choose(c.adventurer);
        runningGameState().adventurers[c.adventurer].spBase = (int16_t)c.spBase;
        if (c.conditionId) condition(c.conditionId);
        if (c.halfItem) wear(2507);
        if (c.refillItem) wear(2506, 2);
        gParty.sp = c.sp;
        // The return is 1 when SP was taken and 0 when refused, and a refusal leaves sp unchanged.
        EXPECT_EQ(spendSp(gParty, c.cost), c.paid) << c.name;
        EXPECT_FLOAT_EQ(gParty.sp, c.want) << c.name;
        // The rest timer starts at 60 only when SP was actually paid.
        EXPECT_EQ(gParty.spRestTimer, c.paid ? 60 : 0) << c.name;
        cleanUp();
    }
}

// Dedar is given three skills, with skill id 2 in slot 2; the selected skill costs 30 and only 29
// SP is on hand.
TEST_F(DungeonControl, ASkillCostingMoreThanTheSpChangesNothing) {
    choose(DEDAR);
    gSkillCounts[DEDAR] = 3;
    gSkillSlots[DEDAR][2] = 2;
    PartyState& p = gParty;
    p.selectedSkill = 2;   // 30 SP
    p.sp = 29.0f;
    p.critical = 1;
    static PartyState before;
    // A byte copy of the whole party record lets the test prove that a refused skill changes
    // nothing at all, critical included.
    memcpy(&before, &p, sizeof p);
    EXPECT_EQ(useSkill(p), 0);
    EXPECT_EQ(memcmp(&before, &p, sizeof p), 0);

    // Pressing its button is refused the same way; with SP it starts.
    gInputState[0].pressed = BUTTON_SKILL_2;
    p.input = &gInputState[0];
    // Pressing skill 2 with 29 SP is refused too, so the action state stays 0.
    checkSkillButtons(p);
    EXPECT_EQ(p.actionState, 0);
    p.sp = 30.0f;
    checkSkillButtons(p);
    // With exactly 30 SP the skill starts as state 4 plus the slot, clears critical and spends all
    // 30.
    EXPECT_EQ(p.actionState, 4 + 2);
    EXPECT_EQ(p.critical, 0);
    EXPECT_FLOAT_EQ(p.sp, 0.0f);

    // The half-price item pays 15 of 29.
    choose(DEDAR);
    // The half-price item makes 30 cost 15, so 29 leaves 14; useSkill returns 2 here instead of 0.
    wear(2507);
    gParty.selectedSkill = 2;
    gParty.sp = 29.0f;
    EXPECT_EQ(useSkill(gParty), 2);
    // 29 - 15 = 14.
    EXPECT_FLOAT_EQ(gParty.sp, 14.0f);
}

// Zoze starts with 10 segments and stage 0. The recharge waits 89 calls and starts on the 90th. It
// then adds 10 to the gauge every fifth call, reaching 100 at call 50, and chargeStage climbs from
// 1 to 11.
TEST_F(DungeonControl, ZozesGaugeRefillsAfterNinetyTicksByTenEveryFive) {
    choose(ZOZE);
    PartyState& p = gParty;
    gInputState[0] = InputRecord{};
    p.input = &gInputState[0];
    // No buttons are pressed, so the calls only count time.
    for (int32_t t = 1; t < 90; t++) {
        handleActionButtons(p);
        ASSERT_EQ(p.chargeStage, 0) << "tick " << t;
    }
    // The segment count is untouched while the recharge waits.
    EXPECT_EQ(p.chargeSegments, 10);
    handleActionButtons(p);
    EXPECT_EQ(p.chargeStage, 1) << "the recharge starts at tick 90";
    int32_t gauge = 0;
    // Confirm is pressed on every call of the refill, yet no attack starts until the gauge is
    // full.
    for (int32_t t = 1; t <= 50; t++) {
        gInputState[0].pressed = BUTTON_CONFIRM;
        handleActionButtons(p);
        if (t % 5 == 0) gauge += 10;
        ASSERT_EQ(p.chargeGauge, gauge) << "refill tick " << t;
        ASSERT_EQ(p.actionState, 0) << "no attack while it refills, tick " << t;
    }
    EXPECT_EQ(p.chargeGauge, 100);
    EXPECT_EQ(p.chargeStage, 11);
    // pressed still holds the confirm from the loop's last call, so this call, with the gauge
    // full, starts the attack.
    handleActionButtons(p);
    EXPECT_EQ(p.actionState, 2) << "full, the attack starts";
    EXPECT_EQ(p.chargeGauge, 100) << "capped";
}

// The fixture's default adventurer, Rerado, attacks on the first confirm with no gauge.
TEST_F(DungeonControl, OtherAdventurersAttackWithoutAGauge) {
    PartyState& p = gParty;
    gInputState[0] = InputRecord{};
    gInputState[0].pressed = BUTTON_CONFIRM;
    p.input = &gInputState[0];
    p.velocity = Vector3{0.1f, 0.0f, 0.1f};
    p.holdCharge = 9;
    // The attack sets state 2, zeroes the horizontal velocity and clears the hold charge.
    handleActionButtons(p);
    EXPECT_EQ(p.actionState, 2);
    EXPECT_EQ(p.chargeSegments, 0);
    EXPECT_FLOAT_EQ(p.velocity.x, 0.0f) << "an attack stops the figure";
    EXPECT_EQ(p.holdCharge, 0);
}

// A limit of 0 spawns one enemy of the time-out kind and sets the limit back to the interval.
TEST_F(DungeonControl, TimeOutSpawnsAKind34EnemyEvery240TicksWhileFewerThanFiveLive) {
    buildBlock(floorMesh());
    PartyState& p = gParty;
    gFloorStart.floorTimeLimit = 0;
    // One tick with the limit already at 0 does the spawn.
    tick();
    EXPECT_EQ(gFloorStart.floorTimeLimit, TIME_OUT_INTERVAL);
    EXPECT_EQ(gTimeOut.timeOutSpawns, 1);
    EXPECT_EQ(gTimeOut.timeOutStarted, 1);
    int32_t spawned = 0;
    for (const Enemy& e : gEnemies) {
        if (e.state != ENEMY_ALIVE) continue;
        spawned++;
        EXPECT_EQ(e.kind, TIME_OUT_ENEMY_KIND);
        // The enemy is placed 12 units from member 0 on the level ground, at member 0's height.
        EXPECT_NEAR(std::hypot(e.position.x - p.positions[0].x, e.position.z - p.positions[0].z), 12.0f, 1e-4f)
            << "0.8 along a 15-unit line";
        EXPECT_FLOAT_EQ(e.position.y, p.positions[0].y);
    }
    EXPECT_EQ(spawned, 1);

    // The interval's 240 ticks bring the limit back to 0 with no spawn; the next tick spawns the
    // second enemy.
    for (int32_t t = 0; t < TIME_OUT_INTERVAL; t++) tick();
    EXPECT_EQ(gTimeOut.timeOutSpawns, 1) << "240 ticks later the limit is just used up";
    tick();
    EXPECT_EQ(gTimeOut.timeOutSpawns, 2);
    EXPECT_GT(gTimeOut.timeOutStarted, 200) << "counting up since the first";

    // Two time-out enemies plus these three make five of that kind alive, so the next spawn is
    // held back. The kind-12 enemy is not counted.
    for (int32_t n = 0; n < 3; n++) spawnEnemy(0, 0, 0, TIME_OUT_ENEMY_KIND);
    spawnEnemy(0, 0, 0, 12);   // another kind does not count
    for (int32_t t = 0; t < TIME_OUT_INTERVAL + 1; t++) tick();
    EXPECT_EQ(gTimeOut.timeOutSpawns, 2) << "five live";
    // Marking slot 0 as dying drops the live count to four, so the next time-out spawns again.
    gEnemies[0].state = ENEMY_DYING;
    for (int32_t t = 0; t < TIME_OUT_INTERVAL + 1; t++) tick();
    EXPECT_EQ(gTimeOut.timeOutSpawns, 3) << "a dying one no longer counts";
}

// With no collision loaded, placing an enemy fails, yet the limit is still reset to the interval.
TEST_F(DungeonControl, TimeOutNeedsGroundAtFloorLevelAndStopsOnBossFloors) {
    // No ground anywhere: twenty tries and nothing.
    gFloorStart.floorTimeLimit = 0;
    // The tick spends the twenty placement tries and spawns nothing.
    tick();
    EXPECT_EQ(gTimeOut.timeOutSpawns, 0);
    EXPECT_EQ(gFloorStart.floorTimeLimit, TIME_OUT_INTERVAL);

    buildBlock(floorMesh());
    // Floor index 4 is treated as a boss floor: the limit stays at 0 and nothing spawns.
    gFloorIndex = 4;
    gFloorStart.floorTimeLimit = 0;
    tick();
    EXPECT_EQ(gFloorStart.floorTimeLimit, 0) << "no time limit on a boss floor";
    EXPECT_EQ(gTimeOut.timeOutSpawns, 0);
    gFloorIndex = 0;
    condition(25);
    gFloorStart.floorTimeLimit = 10;
    tick();
    // Condition 25 takes 2 per tick off the limit: 10 becomes 8.
    EXPECT_EQ(gFloorStart.floorTimeLimit, 8) << "condition 25 runs the clock twice as fast";
}

// side is read and written. The four straight facings give sprites 0, 2, 4 and 6 and set side to 0
// for front and back, 1 for left and right.
TEST_F(DungeonControl, SpriteDirectionsKeepTheSideViewForDiagonals) {
    struct Case { float facing; int32_t sideBefore; int32_t want; int32_t sideAfter; };
    const Case CASES[] = {
        {0.0f, 1, 0, 0},
        {PI / 2, 0, 2, 1},
        {PI, 1, 4, 0},
        {-PI / 2, 0, 6, 1},
        {PI / 4, 1, 2, 1},    // a diagonal seen sideways
        {PI / 4, 0, 0, 0},    // or from the front
        {3 * PI / 4, 0, 4, 0},
        {-PI / 4, 1, 6, 1},
    };
    // A diagonal keeps the side it was given and picks the sprite to match: PI/4 gives 2 seen from
    // the side, or 0 from the front.
    for (const Case& c : CASES) {
        int32_t side = c.sideBefore;
        EXPECT_EQ(spriteDirectionFor(c.facing, 0.0f, side), c.want) << c.facing << " side " << c.sideBefore;
        EXPECT_EQ(side, c.sideAfter) << c.facing;
    }
}

// Moving member 0 one unit per tick fills the trail, newest first.
TEST_F(DungeonControl, AfterimagesTakeEveryOtherTrailEntryAndEnd) {
    PartyState& p = gParty;
    // Each tick pushes the current x onto the trail.
    for (int32_t t = 0; t < 20; t++) {
        p.positions[0].x = (float)t;
        tick();
    }
    EXPECT_FLOAT_EQ(p.trailPositions[0].x, 19.0f);
    EXPECT_FLOAT_EQ(p.trailPositions[3].x, 16.0f);
    // An afterimage timer of 2 starts the images on this tick and ends them on the next.
    p.afterimageTimer = 2;
    p.positions[0].x = 20.0f;
    tick();
    for (int32_t j = 0; j < PARTY_GHOST_COUNT; j++) {
        // The new x of 20 is pushed first, so trail entries 3, 5, 7 and on hold 17, 15, 13 and on;
        // image j takes entry 3 + 2j, and each image timer starts at 20.
        EXPECT_FLOAT_EQ(p.afterimages[j].position.x, 20.0f - (float)(3 + 2 * j)) << j;
        EXPECT_EQ(p.afterimages[j].timer, 20) << j;
    }
    tick();
    EXPECT_EQ(p.afterimageTimer, 0);
    // When the afterimage timer runs out, every image's timer is cleared.
    for (const GhostImage& g : p.afterimages) EXPECT_EQ(g.timer, 0);
}

// Clone 2 has 10 ticks left; the others start at 0 and are left alone.
TEST_F(DungeonControl, ClonesStandAroundTheLeader) {
    PartyState& p = gParty;
    p.positions[0] = Vector3{5.0f, 0.0f, -5.0f};
    p.clones[2].timer = 10;
    p.clones[2].slot = 2;
    p.clones[2].angleOffset = 0.5f;
    tick();
    // The clone stands 5 units from the leader at twice its slot's offset plus its own 0.5.
    float heading = 2.0f * CLONE_ANGLE_OFFSETS[2] + 0.5f;
    EXPECT_NEAR(p.clones[2].position.x, 5.0f + 5.0f * std::sin(heading), 1e-5f);
    EXPECT_NEAR(p.clones[2].position.z, -5.0f + 5.0f * std::cos(heading), 1e-5f);
    // The active clone's timer drops by one per tick.
    EXPECT_EQ(p.clones[2].timer, 9);
    EXPECT_EQ(p.clones[0].timer, 0) << "an idle clone stays";
}

// A 3 by 3 room grid, with layout cells 1 and 2 at column/row (1, 0) and (2, 2).
TEST_F(DungeonControl, TheMiniMapMarksCellsWithinTwentyUnits) {
    gFloorGrid.roomsX = 3;
    gFloorGrid.roomsY = 3;
    gLayoutCells.cells[1].col = 1;   // the exit in cell (1, 0)
    gLayoutCells.cells[1].row = 0;
    gLayoutCells.cells[2].col = 2;
    gLayoutCells.cells[2].row = 2;
    // From (-20, -5), the twenty-unit reach marks grid cells [0][0] and [0][1] but not [0][2] or
    // [1][0]; layout cell 1 is seen and cell 2 is not.
    gParty.positions[0] = Vector3{-20.0f, 0.0f, -5.0f};
    tick();
    EXPECT_NE(gFloorGrid.mapGrid[0][0].flags, 0);
    EXPECT_NE(gFloorGrid.mapGrid[0][1].flags, 0);
    EXPECT_EQ(gFloorGrid.mapGrid[0][2].flags, 0);
    EXPECT_EQ(gFloorGrid.mapGrid[1][0].flags, 0);
    EXPECT_EQ(gLayoutCells.floorCellSeen[1], 1);
    EXPECT_EQ(gLayoutCells.floorCellSeen[2], 0);
    // Condition 19 marks the whole grid, so the far cell [2][2] and layout cell 2 are shown as
    // well.
    condition(19);
    tick();
    EXPECT_NE(gFloorGrid.mapGrid[2][2].flags, 0) << "condition 19 shows the whole floor";
    EXPECT_EQ(gLayoutCells.floorCellSeen[2], 1);
}

// With inputBlocked at 0, the tick clears the pad word, sets the flag to 1 and leaves the party
// still.
TEST_F(DungeonControl, TheFirstTickOfAFloorDropsTheInputAndScriptsForceIt) {
    gDungeonControl.inputBlocked = 0;
    gInputState[0].raw = BUTTON_UP;
    gInputState[0].pressed = BUTTON_UP;
    updateDungeonPlayer();
    // The held up was dropped, so velocity.z stays 0.
    EXPECT_EQ(gInputState[0].raw, 0);
    EXPECT_EQ(gDungeonControl.inputBlocked, 1);
    EXPECT_FLOAT_EQ(gParty.velocity.z, 0.0f);
    // A forced word replaces the held input and clears the presses, so the confirm starts no
    // attack while up moves the party toward +z.
    gDungeonControl.forcedInput = BUTTON_UP;
    gInputState[0].pressed = BUTTON_CONFIRM;
    updateDungeonPlayer();
    EXPECT_EQ(gInputState[0].raw, BUTTON_UP);
    EXPECT_EQ(gInputState[0].pressed, 0);
    EXPECT_EQ(gParty.actionState, 0) << "the press was dropped";
    EXPECT_GT(gParty.velocity.z, 0.0f) << "the forced word steers";
}

// Gem value: an ordinary gem (callerWord 0) gives 10 experience and a small one (callerWord 1)
// gives 1. Condition 2 doubles these to 20 and 2, and story flag 13 gives 100. The experience goes
// to Rerado.
TEST_F(DungeonControl, GemsBecomeExperienceAndTheNearestItemIsKept) {
    struct Case {
        const char* name;
        int32_t callerWord;
        int32_t conditionId;
        bool flag13;
        int32_t want;
    };
    // A gem of age 31 is old enough to collect; the second part shows that age 30 is not.
    const Case CASES[] = {
        {"a gem", 0, 0, false, 10},
        {"a small gem", 1, 0, false, 1},
        {"condition 2 doubles", 0, 2, false, 20},
        {"condition 2, small", 1, 2, false, 2},
        {"flag 13 gives 100", 1, 2, true, 100},
    };
    for (const Case& c : CASES) {
        prepare();
        if (c.conditionId) condition(c.conditionId);
        if (c.flag13) runningGameState().storyFlags[FLAG_GEM_EXPERIENCE_100] = 1;
        Pickup& gem = gPickups[3];
        // Kind 2 is the gem kind collected in these rows.
        gem.kind = 2;
        gem.age = 31;
        gem.callerWord = c.callerWord;
        gem.x = 1.0f;
        collectGems();
        EXPECT_EQ(runningGameState().adventurers[RERADO].experience, c.want) << c.name;
        // A collected pickup has its kind set to -1.
        EXPECT_EQ(gem.kind, -1) << c.name << ": taken";
        cleanUp();
    }

    // Young gems, gems while the queue is full and gems rising into the bag
    // stay; an item within reach becomes the nearest pickup, the closer wins.
    gPickups[0].kind = 1;
    gPickups[0].age = 30;
    gPickups[1].kind = 0;
    gPickups[1].age = 40;
    gPickups[1].state = 2;
    gPickups[2].kind = 9;
    gPickups[2].x = 1.2f;
    gPickups[5].kind = 12;
    gPickups[5].z = -0.5f;
    gPickups[6].kind = 8;
    // z = 1.6 is beyond the 1.5 reach.
    gPickups[6].z = 1.6f;   // beyond 1.5
    collectGems();
    EXPECT_EQ(gPickups[0].kind, 1);
    EXPECT_EQ(gPickups[1].kind, 0);
    EXPECT_EQ(gParty.nearestPickup, 5);
    gPickups[0].age = 31;
    // A nonzero last entry in the gem queue counts as full, so even the now old enough gem 0 stays
    // uncollected and gives no experience.
    gParty.gemQueue[PARTY_GEM_QUEUE - 1] = 2;
    collectGems();
    EXPECT_EQ(gPickups[0].kind, 1) << "the gem queue is full";
    EXPECT_EQ(runningGameState().adventurers[RERADO].experience, 0);
}

// The status tick counts invincibility down and stops it at -100.
TEST_F(DungeonControl, StatusTickCountsInvincibilityAndCuresAilmentsWithTheItem) {
    PartyState& p = gParty;
    // -99 becomes -100 and then stays there, while actionTimer counts down 3 to 2.
    p.invincibility = -99;
    p.actionTimer = 3;
    tickPartyStatus(p);
    EXPECT_EQ(p.invincibility, -100);
    EXPECT_EQ(p.actionTimer, 2);
    tickPartyStatus(p);
    EXPECT_EQ(p.invincibility, -100) << "not below -100";
    p.invincibility = 10;
    p.stunTimer = 5;
    tickPartyStatus(p);
    // While the stun timer is positive, invincibility is held rather than counted down.
    EXPECT_EQ(p.invincibility, 10) << "held while stunned";
    EXPECT_EQ(p.abilityFlags, 0xc9) << "Rerado's bits";

    // Ailment timers count down by one per status tick.
    p.ailmentTimers[0] = 50;
    p.ailmentTimers[2] = 7;
    tickPartyStatus(p);
    EXPECT_EQ(p.ailmentTimers[0], 49);
    EXPECT_EQ(p.ailmentTimers[2], 6);
    wear(2504);
    // Wearing item 2504 clears every ailment timer to 0 in one tick.
    tickPartyStatus(p);
    EXPECT_EQ(p.ailmentTimers[0], 0);
    EXPECT_EQ(p.ailmentTimers[2], 0);
}

// The names stay hidden while tickerDone is 0, however many ticks pass.
TEST_F(DungeonControl, TheConditionNamesSlideInOnceTheTickerClosed) {
    for (int32_t t = 0; t < 10; t++) tick();
    EXPECT_EQ(gConditionBanner.nameSlide, 0);
    gConditionBanner.tickerDone = 1;
    // 250 ticks are enough for the slide to reach its maximum.
    for (int32_t t = 0; t < 250; t++) tick();
    EXPECT_EQ(gConditionBanner.nameSlide, CONDITION_NAME_SLIDE_MAX);
}

// The warp runs 119 ticks after starting at 1. The darkening peaks at 30 when warpTimer reads 59
// and falls back to 0. Invincibility stays at least 60 throughout.
TEST_F(DungeonControl, TheWarpDarkensTurnsAndHoldsEverythingElse) {
    PartyState& p = gParty;
    p.positions[0].y = 5.0f;   // in the air, yet no gravity while warping
    gDungeonControl.warpTimer = 1;
    int32_t darkest = 0;
    int32_t ticks = 0;
    // The cap of 200 ticks stops the loop if the warp never ends.
    while (gDungeonControl.warpTimer > 0 && ticks < 200) {
        tick();
        ticks++;
        if (gWorldDraw.skillCountdown > darkest) darkest = gWorldDraw.skillCountdown;
        ASSERT_GE(p.invincibility, 60) << "tick " << ticks;
        if (gDungeonControl.warpTimer == 59) {
            EXPECT_EQ(gWorldDraw.skillCountdown, 30);
        }
    }
    // warpTimer starts at 1, and 119 more ticks bring it to 120, where it resets.
    EXPECT_EQ(ticks, 119) << "it ends at 120";
    EXPECT_EQ(darkest, 30);
    EXPECT_EQ(gWorldDraw.skillCountdown, 0);
    EXPECT_FLOAT_EQ(p.velocity.y, 0.0f);
    // With no gravity during the warp, velocity.y stays 0, and facing turns 0.5 per tick: 119 *
    // 0.5 = 59.5.
    EXPECT_NEAR(p.facing, 0.5f * 119, 1e-3f);
    tick();
    EXPECT_LT(p.velocity.y, 0.0f) << "afterwards the tick runs again";
}

// Facing PI/2 points along +x. hopPush 5 sets invincibility to 5 and a push of 0.05 along x, which
// the hop friction 0.97 scales.
TEST_F(DungeonControl, TheEntryHopLiftsPushesAndEndsAtItsLength) {
    PartyState& p = gParty;
    gDungeonControl.hopPush = 5;
    gDungeonControl.hopLength = 30;
    p.hopTimer = 1;
    p.facing = 3.14159265f / 2;   // toward +x
    tick();
    EXPECT_EQ(p.invincibility, 5) << "set after this tick's status count";
    // The lift of 0.2 replaces this tick's gravity, then vertical friction gives 0.19.
    EXPECT_NEAR(p.velocity.y, 0.2f * 0.95f, 1e-6f) << "the lift replaces gravity's pull of this tick";
    EXPECT_NEAR(p.velocity.x, 0.05f * 0.97f, 1e-6f);
    EXPECT_EQ(p.hopTimer, 2);
    // hopTimer counts 2 up to 30, and reaching the hop length of 30 sets it to 0.
    for (int32_t t = 2; t < 30; t++) tick();
    EXPECT_EQ(p.hopTimer, 0);

    // While stunned, one tick clears a pending hop.
    choose(RERADO);
    p.hopTimer = 3;
    p.actionState = 1;   // stunned: the hop waits, and the stun clears it
    p.stunTimer = 10;
    tick();
    EXPECT_EQ(p.hopTimer, 0);
}

// After 31 idle ticks, a press opens the tap window.
TEST_F(DungeonControl, TheTapWindowOpensOnAPressAfterThirtyIdleTicks) {
    for (int32_t t = 0; t < 31; t++) tick();
    tick(BUTTON_LEFT, BUTTON_LEFT);
    EXPECT_EQ(gParty.tapWindow, 1);
    // Holding left with no new press for 60 ticks closes it.
    for (int32_t t = 0; t < 60; t++) tick(BUTTON_LEFT, 0);
    EXPECT_EQ(gParty.tapWindow, 0) << "it ends after 60";
    tick();
    tick(BUTTON_LEFT, BUTTON_LEFT);
    // A single idle tick before the press is too short, so the window stays shut.
    EXPECT_EQ(gParty.tapWindow, 0) << "not idle long enough";
}
