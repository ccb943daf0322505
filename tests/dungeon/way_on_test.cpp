// A newcomer's first trip, played by the pad through the real game: a new
// game to the second day, the guild's free swordsman hired, out into the
// Hall of Trials with an empty bag ("Equip items in bag?" answered yes), a
// floor under a thick fog, an enemy beaten on the way, and then the magic
// circle stood on at a full stop: "Go to the next floor?" must come, and
// come again after a "No" once she has stepped off and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/field_frame.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/stage_index.h"
#include "engine/textures.h"
#include "tests/harness/buttons.h"
#include "tests/harness/fight_driver.h"
#include "tests/harness/harness.h"
#include "tests/harness/magic_circle.h"
#include "tests/harness/packed_picture.h"
#include "tests/harness/scripted_expedition.h"
#include "tests/harness/scripted_player.h"

namespace {

constexpr int32_t FOG = 16;                 // "A thick fog hangs low"
constexpr int32_t FIRST_TRIP_DATE = 2;      // the second day's report
constexpr int32_t STEP_LIMIT = 3000;
constexpr float STAND_REACH = 0.3f;         // she stops this near the circle's middle
constexpr float STEP_OFF_REACH = 4.0f;      // beyond the reach in which a gate is noticed
constexpr int32_t STAND_TICKS = 300;        // five seconds at a full stop

// What the trip saw.
struct WayOnSeen {
    bool onFloor = false;
    bool fog = false;
    bool beaten = false;
    bool firstPrompt = false;
    bool promptAgain = false;
};
WayOnSeen gSeen;

bool sceneOrDialog() { return gEventReady != 0 || isDialogActive(); }
bool nextFloorAsked() { return gYesNoWindow.openCounter > 0 && gRun.gatePrompt > 0 && gRun.gateIsReturn == 0; }

// One tick of her pad: scenes and messages read, "Equip items in bag?"
// answered yes, else the buttons given.
void padTick(int32_t t, uint16_t buttons) {
    if (gYesNoWindow.openCounter > 0 && gRun.equipPrompt > 0)
        buttons = t % 2 == 0 && gYesNoWindow.closingCounter == 0 ? BUTTON_CONFIRM : 0;
    else if (sceneOrDialog())
        buttons = t % 2 == 0 && !nextFloorAsked() ? BUTTON_CONFIRM : 0;
    holdButtons(buttons, 1);
}

float distanceTo(const Vector3& p) {
    return hypotf(p.x - gParty.positions[0].x, p.z - gParty.positions[0].z);
}

// Walks her by the way through the floor until she is within reach (or,
// with away, farther than it); the circle may ask on her way in, which
// stops her. False when she got neither.
bool walkNear(const Vector3& goal, float reach, bool away = false) {
    for (int32_t t = 0; t < STEP_LIMIT; ++t) {
        const float d = distanceTo(goal);
        if (away ? d > reach : d < reach || nextFloorAsked()) return true;
        const Vector3 aim = away ? gFloorPlan.floorStartPos : aimAt(goal);
        padTick(t, nextFloorAsked() ? 0 : padToward(aim.x, aim.z));
    }
    return false;
}

// At a full stop, no key held, for a while: true once the circle asks.
bool standAndWait() {
    for (int32_t t = 0; t < STAND_TICKS; ++t) {
        if (nextFloorAsked()) return true;
        padTick(t, 0);
    }
    return nextFloorAsked();
}

// Her answer to the open question, then the window closed.
void answerNo() {
    for (int32_t t = 0; t < STEP_LIMIT && gYesNoWindow.openCounter > 0; ++t)
        holdButtons(t % 2 == 0 && gYesNoWindow.closingCounter == 0 ? BUTTON_CANCEL : 0, 1);
}

bool freeOnFloor() {
    return gGameMode == GAME_MODE_FIELD && !isSceneLoading() && isDungeonStage(gCurrentStage) &&
           gRun.floorIntroTimer == 0 && gRun.playerControl == PLAYER_FREE && !sceneOrDialog();
}

ExpeditionResult firstTrip() {
    ExpeditionResult result{};
    if (!scriptedDeparture()) return result;
    result.entered = true;
    for (int32_t t = 0; t < STEP_LIMIT && !freeOnFloor(); ++t) padTick(t, 0);
    if (!freeOnFloor()) return result;
    gSeen.onFloor = true;
    mapFightFloor();
    // The nearest enemy fought until one is beaten.
    for (int32_t t = 0; t < 4 * STEP_LIMIT && !gSeen.beaten; ++t) {
        Vector3 aim{};
        const Enemy* e = chooseTarget(aim);
        uint16_t buttons = 0;
        if (e && distanceTo(e->position) < FIGHT_SWING_REACH) {
            buttons = padToward(e->position.x, e->position.z);
            if (t % 8 == 0) buttons |= BUTTON_CONFIRM;
        } else if (e) {
            buttons = padToward(aim.x, aim.z);
        }
        const int32_t dying = countEnemies(ENEMY_DYING);
        padTick(t, buttons);
        gSeen.beaten = countEnemies(ENEMY_DYING) > dying;
    }
    gSeen.fog = isFloorConditionActive(FOG) != 0;
    const FloorObject* circle = shownMagicCircle();
    if (!circle) return result;
    const Vector3 middle = circle->position;
    if (!walkNear(middle, STAND_REACH)) return result;
    gSeen.firstPrompt = standAndWait();
    answerNo();
    if (!walkNear(middle, STEP_OFF_REACH, true) || !walkNear(middle, STAND_REACH)) return result;
    gSeen.promptAgain = standAndWait();
    return result;
}

const PlayerJudgement FIRST_TRIP = {nullptr, nullptr, nullptr, nullptr, firstTrip};

// Seeds whose first floor rolls the fog, at one and at two ticks a drawn frame.
struct WayOnCase {
    uint32_t seed;
    int32_t frameSkip;
};
const WayOnCase WAY_ON_CASES[] = {{12, 0}, {15, 1}};

}  // namespace

TEST(WayOn, TheCircleAsksANewcomerUnderFogAfterAFight) {
    for (const WayOnCase& c : WAY_ON_CASES) {
        gSeen = WayOnSeen{};
        HarnessOptions boot;
        boot.seed = c.seed;
        boot.frameSkip = c.frameSkip;
        ASSERT_EQ(harnessBoot(boot), STARTUP_OK);
        ScriptedPlayerOptions options;
        options.lastDate = FIRST_TRIP_DATE;
        options.expeditionFloors = 1;
        options.judgement = &FIRST_TRIP;
        playScriptedGame(options);
        harnessShutdown();
        const std::string where = "seed " + std::to_string(c.seed) + ", frame skip " + std::to_string(c.frameSkip);
        ASSERT_TRUE(gSeen.onFloor) << where;
        EXPECT_TRUE(gSeen.fog) << where << ": the floor's condition";
        EXPECT_TRUE(gSeen.beaten) << where;
        EXPECT_TRUE(gSeen.firstPrompt) << where << ": \"Go to the next floor?\" on the circle";
        EXPECT_TRUE(gSeen.promptAgain) << where << ": asked again after a no, off and back";
    }
}

// The ring a player steps into is where the prompt opens. The floors lay
// the circle's picture at size 0.5, 3.072 units from its middle to its
// side (256 x 0.5 x 0.024): every bright texel of it lies within the reach
// that arms the prompt, and outside that only a dim glow. A ring drawn three
// units wide let a player stand inside it, short of its middle, and wait
// for a question that never came.
TEST(WayOn, TheRingsBrightPadLiesWithinThePromptsReach) {
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    const PackedPicture ring = readPackedPicture("bmp/mahoujin.bmp");
    harnessShutdown();
    ASSERT_EQ(ring.width, 128);
    ASSERT_EQ(ring.height, 128);
    constexpr float HALF_WIDTH = 3.072f;
    constexpr float BRIGHT = 0.5f;   // of the luminance scale
    float farthest = 0.0f;
    for (int32_t y = 0; y < ring.height; ++y)
        for (int32_t x = 0; x < ring.width; ++x) {
            const uint32_t t = ring.at(x, y);
            if (t == TEXTURE_COLOR_KEY) continue;   // drawn transparent
            const float luminance = (0.2126f * (float)((t >> 16) & 0xFF) + 0.7152f * (float)((t >> 8) & 0xFF) +
                                     0.0722f * (float)(t & 0xFF)) / 255.0f;
            if (luminance <= BRIGHT) continue;
            const float units = hypotf((float)x + 0.5f - 64.0f, (float)y + 0.5f - 64.0f) / 64.0f * HALF_WIDTH;
            farthest = std::max(farthest, units);
        }
    EXPECT_GT(farthest, 0.5f * GATE_ARM_REACH) << "a pad to see";
    EXPECT_LE(farthest, GATE_ARM_REACH) << "bright texels beyond the reach that arms the prompt";
}
