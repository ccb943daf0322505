// dungeon/story_creatures.cpp: the enemy kinds that are characters of the
// story, not foes: the wren and the event creature wander until the player
// walks up to them and then start their event scenes; the hydra and the
// father stand idle for their floor's sequence. None can be hit.
#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/enemy_behaviours.h"
#include "engine/device.h"
#include "engine/random.h"
#include "engine/story_flags.h"
#include "story/story.h"

namespace {

constexpr float MEETING_REACH = 3.0f;

// The event creature's four meetings, each counted in its own story flag;
// FLAG_DOOR_ENTRY says one of them started.
constexpr int32_t MEETINGS = 4;

// Its flight.
constexpr int32_t STATE_FLEE = 1;
constexpr int32_t WAY_OUT_WAIT = 120;
constexpr int32_t WAY_OUT_TRIES = 20;
constexpr float WAY_OUT_REACH = 15.0f;
constexpr int32_t FADE_FROM = 90;
constexpr int32_t FADE_STEP = 8;

constexpr int32_t SCRIPT_STATE_SEQUENCE = 3;   // the hydra floor's sequence moves them from here on

// The wanderer's walk: straight stretches toward the player along an axis.
void wander(Enemy& e) {
    if (aiState(e) == 0) {
        int32_t c = ++aiFrames(e);
        if (c == 1) {
            wanderWait(e) = randomInt() & 63;
            axisPick(e, playerPosition().x, playerPosition().z, 5.0f, 0.0f);
        }
        walkWindow(e, c, 30, 60, 0.02f);
        if (c - 30 >= wanderWait(e) + 60) aiFrames(e) = 0;
    }
}

void walkLook(Enemy& e) {
    float speed = hypotf(e.velocity.x, e.velocity.z);
    setMotion(e.motion, speed > 0.02f ? MOTION_WALK : MOTION_STAND);
}

// The first meeting not yet had: 1..4, or 0 after all four.
int32_t nextMeeting() {
    for (int32_t n = 1; n <= MEETINGS; n++)
        if (!storyFlag(FLAG_CREATURE_MEETING_FIRST + n - 1)) return n;
    return 0;
}

// Seeks a free way 15 long in one of eight directions; after 120 ticks
// without one it runs along its heading as it is. The 120th tick still
// makes its tries (and draws), and a free way found then is taken.
void seekWayOut(Enemy& e) {
    if (++wayOutFrames(e) >= WAY_OUT_WAIT) aiFrames(e) = 1;
    for (int32_t i = 0; i < WAY_OUT_TRIES; i++) {
        float d = static_cast<float>(randomInt() & 7) * (2.0f * PI / 8.0f);
        if (!segmentFree(e.position.x, e.position.y, e.position.z, WAY_OUT_REACH * sinf(d), 0.0f,
                         WAY_OUT_REACH * cosf(d)))
            continue;
        e.yaw = d;
        aiFrames(e) = 1;
        return;
    }
}

}  // namespace

void thinkWren(Enemy& e) {
    e.noPlayerBlock = 0;
    e.busy = 1;
    if (creatureMet(e) == 0 && distanceToPlayer(e) < MEETING_REACH) {
        // It turns to the player on screen and waits there until its event
        // can start.
        float bearing = bearingToPlayer(e);
        e.yaw = bearing;
        e.motion.direction =
            static_cast<int32_t>((gCamera.yaw + bearing + PI / 8.0f) / (2.0f * PI) * 8.0f + 8.0f) & 7;
        setMotion(e.motion, MOTION_STAND);
        if (requestEvent(EVENT_WREN_MET.major, EVENT_WREN_MET.minor, 0) == 1) {
            creatureMet(e) = 1;
            setStoryFlag(FLAG_RETINUE_MET);
        }
        return;
    }
    wander(e);
    walkLook(e);
}

void thinkEventCreature(Enemy& e) {
    e.busy = 1;
    e.noPlayerBlock = 0;
    if (creatureMet(e) == 0 && distanceToPlayer(e) < MEETING_REACH) {
        // A meeting counts only once its event has started: a refused
        // request is tried again next tick without using up a meeting.
        int32_t n = nextMeeting();
        if (n > 0 && requestEvent(EVENT_CREATURE_MEETINGS_MAJOR, n, 0) == 1) {
            setStoryFlag(FLAG_CREATURE_MEETING_FIRST + n - 1);
            creatureMet(e) = 1;
            setStoryFlag(FLAG_DOOR_ENTRY);
        }
    }
    if (aiState(e) == 0) {
        if (creatureMet(e) == 1) {
            aiState(e) = STATE_FLEE;
            aiFrames(e) = 0;
        } else {
            wander(e);
        }
    } else if (aiState(e) == STATE_FLEE) {
        // It runs off and fades away.
        if (aiFrames(e) == 0) seekWayOut(e);
        if (aiFrames(e) > 0) {
            accelerateEnemy(e, 0.02f);
            if (++aiFrames(e) >= FADE_FROM) {
                e.alpha -= FADE_STEP;
                if (e.alpha < 0) {
                    e.state = ENEMY_FREE;
                    return;
                }
            }
        }
    }
    walkLook(e);
}

void thinkHydra(Enemy& e) {
    e.busy = e.noPlayerBlock = 1;
    if (gFloorScript.state < SCRIPT_STATE_SEQUENCE) setMotion(e.motion, MOTION_STAND);
}
