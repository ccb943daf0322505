/*
 * Detects when the party leader has fallen out of the floor, and starts story events in the field.
 * checkFallOut runs every frame. A new fall deals fall damage and starts fallTimer, and the leader
 * stays stunned while the timer counts down. When the timer runs out, the run ends as defeated if
 * HP is gone; otherwise the leader goes back to the floor start. requestEvent and
 * updateQueuedEvent both go through startRequestedEvent, which clears the queued request and sets
 * gEventReady, so further requests are refused while that flag is nonzero.
 */
#include "dungeon/field_events.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/field_frame.h"
#include "dungeon/floor_generator.h"
#include "dungeon/floor_objects.h"
#include "dungeon/floor_start.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "field/field_state.h"
#include "story/story.h"
#include "story/story_state.h"

FieldEventState gFieldEvents;

namespace {

// This stun is renewed on every frame of the fall, so the leader is held for the whole countdown.
constexpr int32_t STUN_FRAMES = 30;
constexpr int32_t FLOOR_FLAG_WATER = 1;

bool hasFallen() {
    const StageRecord* stage = currentFieldStage();
    if (!stage) return false;
    const Vector3& at = gParty.positions[0];
    // The margin is one unit below the stage value: with deathheight -10, the leader counts as
    // fallen only once y drops below -11.
    if (at.y < (float)(stage->deathheight - 1)) return true;
    // The movement holds a body off the floor on the party's fall floor, so a
    // death height under it (the stage file's default among them) is never
    // reached and the body would lie there for good: resting on the fall
    // floor is a fall whatever the stage says.
    if (at.y == PARTY_FALL_FLOOR) return true;
    // On water stages the depth test is replaced: touching ground whose floorFlag is 1 counts as a
    // fall.
    return stage->deathheight == DEATH_HEIGHT_WATER && gParty.ground[0].floorFlag == FLOOR_FLAG_WATER;
}

int32_t runningMaxHp() {
    // An out-of-range adventurer gives 0, so fallDamage then deals nothing.
    if (gChosenAdventurer < 0 || gChosenAdventurer >= ADVENTURER_COUNT) return 0;
    const AdventurerRecord& a = runningGameState().adventurers[gChosenAdventurer];
    return a.hpBase + a.hpBonus;
}

void holdStunned() {
    stunLeader(STUN_FRAMES);
}

}  // namespace

static void startRequestedEvent(int32_t major, int32_t minor, int32_t loaderMode) {
    // Clearing the queued request first stops updateQueuedEvent from starting the same event again
    // on the next frame.
    gSwitchRegistry.queued.pending = 0;
    gFieldEvents.eventStartArg = 0;
    chooseEvent(major, minor);
    gEventReady = 2;
    startEventLoader(loaderMode);
}

int32_t requestEvent(int32_t major, int32_t minor, int32_t loaderMode) {
    // Returns 0 and does nothing while another event is ready. The callers in this document ignore
    // the result, so a refused request is simply dropped.
    if (gEventReady != 0) return 0;
    startRequestedEvent(major, minor, loaderMode);
    return 1;
}

void updateQueuedEvent() {
    QueuedEvent& queued = gSwitchRegistry.queued;
    if (!queued.pending) return;
    // The party is put back at the queued point on every frame the request waits, including frames
    // where gEventReady still blocks it.
    placePlayer(queued.point.x, queued.point.z, gParty.facing);
    if (gEventReady == 0) startRequestedEvent(queued.major, queued.minor, queued.loaderMode);
}

// The cast truncates. Max HP 250 gives 25, or 50 when doubled. Max HP 15 gives 1, or 3 when
// doubled.
int32_t fallDamage(int32_t maxHp, bool doubled) { return (int32_t)(maxHp * (doubled ? 0.2 : 0.1)); }

void checkFallOut() {
    // Only a fall that begins while no fall timer runs and the run is still going deals damage, so
    // one fall is counted once.
    if (gRun.runEndState == RUN_GOES_ON && gFieldEvents.fallTimer == 0 && hasFallen()) {
        // When the fall is spared, the damage is zero, but the timer, the stun and the return to
        // the start still happen.
        bool spared = gRun.runEndTimer > 0 || gRun.gatePrompt > 0 || gParty.invincibility > 0;
        // Dungeon 5 doubles the fall damage, except inside a boss rush.
        bool doubled = gRun.dungeonIndex == 5 && gRun.bossRushBattle < 0;
        applyDamageToPlayer(spared ? 0 : fallDamage(runningMaxHp(), doubled));
        if (gParty.hp < 0.0f) emptyLeaderHp();
        gFieldEvents.fallTimer = FALL_FRAMES;
    }
    if (gFieldEvents.fallTimer <= 0) return;
    gFieldEvents.fallTimer--;
    holdStunned();
    // Everything below runs only on the frame where the timer reaches 0.
    if (gFieldEvents.fallTimer > 0) return;
    if (gParty.hp <= 0.0f) {
        emptyLeaderHp();
        // runEndState is only overwritten if no other end was set during the fall.
        if (gRun.runEndState == RUN_GOES_ON) gRun.runEndState = RUN_DEFEATED;
        return;
    }
    returnLeaderTo(gFloorPlan.floorStartPos, gFloorStart.floorStartHeading);
    snapCamera();
}

void resetFieldEventState() {
    gFieldEvents = FieldEventState{};
}
