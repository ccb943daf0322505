// The story's creatures on a real floor: the event creature's four
// meetings, counted only once their events start, its flight and fade, and
// the wren that waits facing the player until its one event can start.
#include <cmath>

#include "engine/story_flags.h"
#include "story/story_state.h"
#include "tests/dungeon/enemy_floor.h"

namespace {

class StoryCreature : public EnemyFloor {
protected:
    void SetUp() override {
        EnemyFloor::SetUp();
        for (int32_t n = 0; n < 4; ++n) setStoryFlag(FLAG_CREATURE_MEETING_FIRST + n, 0);
        for (int32_t f : {FLAG_DOOR_ENTRY, FLAG_RETINUE_MET}) setStoryFlag(f, 0);
        gEventReady = 0;
    }
    void TearDown() override { endEvent(); }
    // Another event's scene, loading over the field.
    static void startOtherEvent() { ASSERT_EQ(requestEvent(8, 5, 0), 1); }
    // The running event is over.
    static void endEvent() {
        if (!gEventReady) return;
        waitForLoaderThread();
        pollLoaderThread();
        gEventReady = 0;
    }
    static bool eventIs(int32_t major, int32_t minor) {
        return gEventReady != 0 && gEventNumber.major == major && gEventNumber.minor == minor;
    }
    static bool meetingFlag(int32_t n) { return storyFlag(FLAG_CREATURE_MEETING_FIRST + n - 1); }
};

// Met while another event loads, the creature uses up no meeting and tries
// again every tick; the meeting that starts counts, and the creature runs
// off and fades away.
TEST_F(StoryCreature, ARefusedMeetingRetriesAndOnlyAStartedOneCounts) {
    Enemy& e = spawnAt(KIND_EVENT_CREATURE, start.x, start.z);
    startOtherEvent();
    for (int32_t frame = 0; frame < 30; ++frame) {
        playerAt(e.position.x, e.position.z + 2.0f);
        frames(1);
        ASSERT_EQ(e.ai[4], 0);
        EXPECT_EQ(e.busy, 1);
    }
    for (int32_t n = 1; n <= 4; ++n) EXPECT_FALSE(meetingFlag(n)) << "meeting " << n << " used up";
    EXPECT_FALSE(storyFlag(FLAG_DOOR_ENTRY));
    endEvent();
    setStoryFlag(FLAG_CREATURE_MEETING_FIRST, 1);   // met once before
    playerAt(e.position.x, e.position.z + 2.0f);
    frames(1);
    EXPECT_EQ(e.ai[4], 1);
    EXPECT_TRUE(eventIs(8, 2));
    EXPECT_TRUE(meetingFlag(2));
    EXPECT_FALSE(meetingFlag(3));
    EXPECT_TRUE(storyFlag(FLAG_DOOR_ENTRY));
    endEvent();
    int32_t frame = 0;
    while (e.state == ENEMY_ALIVE && frame < 400) {
        playerAt(e.position.x, e.position.z + 2.0f);
        frames(1);
        ++frame;
        EXPECT_EQ(aiState(e), 1) << "fleeing";
        EXPECT_EQ(gEventReady, 0) << "met once only";
    }
    EXPECT_EQ(e.state, ENEMY_FREE) << "faded away";
    EXPECT_GT(frame, 90);
    EXPECT_FALSE(meetingFlag(3));
}

// Where no way of the eight is free (walls 6 from it on every side), the
// fleeing creature makes its twenty tries on each of its 120 ticks of
// waiting, the 120th too, and then runs along its heading.
TEST_F(StoryCreature, AFleeingCreatureWithNoWayOutTriesFor120TicksThenRunsOn) {
    wallStartIn(6.0f);
    Enemy& e = spawnAt(KIND_EVENT_CREATURE, start.x, start.z);
    playerAt(start.x, start.z + 2.0f);
    frames(1);
    ASSERT_EQ(e.ai[4], 1) << "met";
    endEvent();
    const float heading = e.yaw;
    const Vector3 at = e.position;
    for (int32_t tick = 1; tick <= 120; ++tick) {
        const uint32_t before = gRandomState;
        for (int32_t i = 0; i < 20; ++i) randomInt();
        const uint32_t afterTries = gRandomState;
        gRandomState = before;
        frames(1);
        ASSERT_EQ(gRandomState, afterTries) << "tick " << tick << ": its twenty tries";
        ASSERT_EQ(aiFrames(e) > 0, tick == 120) << "tick " << tick;
        ASSERT_EQ(e.yaw, heading) << "tick " << tick << ": no way was free";
        if (tick < 120) {
            ASSERT_EQ(e.position.x, at.x) << "tick " << tick << ": it waits where it was";
            ASSERT_EQ(e.position.z, at.z) << "tick " << tick;
        }
    }
    const uint32_t running = gRandomState;
    frames(10);
    EXPECT_EQ(gRandomState, running) << "no more tries once it runs";
    float moved = flatDistance(e.position, at);
    EXPECT_GT(moved, 0.0f);
    EXPECT_NEAR((e.position.x - at.x) / moved, sinf(heading), 1e-3f) << "along its heading";
    EXPECT_NEAR((e.position.z - at.z) / moved, cosf(heading), 1e-3f);
}

// With all four meetings had, finding it starts nothing and it stays.
TEST_F(StoryCreature, TheFifthMeetingDoesNothing) {
    for (int32_t n = 1; n <= 4; ++n) setStoryFlag(FLAG_CREATURE_MEETING_FIRST + n - 1, 1);
    Enemy& e = spawnAt(KIND_EVENT_CREATURE, start.x, start.z);
    for (int32_t frame = 0; frame < 200; ++frame) {
        playerAt(e.position.x, e.position.z + 2.0f);
        frames(1);
        ASSERT_EQ(gEventReady, 0);
    }
    EXPECT_EQ(e.ai[4], 0);
    EXPECT_EQ(aiState(e), 0);
    EXPECT_EQ(e.state, ENEMY_ALIVE);
    EXPECT_FALSE(storyFlag(FLAG_DOOR_ENTRY));
}

// The wren walks up and, met while another event loads, stands facing the
// player until its own can start; then never again.
TEST_F(StoryCreature, TheWrenWaitsFacingThePlayerThenStartsItsEventOnce) {
    Enemy& e = spawnAt(KIND_WREN, start.x, start.z);
    frames(60);
    startOtherEvent();
    playerAt(e.position.x + 1.5f, e.position.z + 1.5f);
    Vector3 at = e.position;
    frames(20);
    EXPECT_EQ(e.ai[4], 0);
    EXPECT_NEAR(e.yaw, bearingToPlayer(e), 0.05f) << "it faces the player";
    EXPECT_LT(flatDistance(e.position, at), 0.5f) << "it waits";
    EXPECT_FALSE(storyFlag(FLAG_RETINUE_MET));
    endEvent();
    frames(1);
    EXPECT_EQ(e.ai[4], 1);
    EXPECT_TRUE(eventIs(10, 3));
    EXPECT_TRUE(storyFlag(FLAG_RETINUE_MET));
    endEvent();
    for (int32_t frame = 0; frame < 100; ++frame) {
        playerAt(e.position.x + 1.0f, e.position.z);
        frames(1);
        ASSERT_EQ(gEventReady, 0) << "its event starts once";
    }
    EXPECT_EQ(strike(e, 0.0f), 0) << "it cannot be hit";
}

}  // namespace
