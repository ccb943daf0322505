/*
 * Once the floor's countdown runs out, spawns extra enemies of one kind near a living party and
 * requests a one-off event shortly after the first of them. gTimeOut counts the ticks since that
 * first spawn and the spawns so far, and resetTimeLimitState clears both.
 */
#include "adventurers/time_limit.h"

#include <cmath>
#include <numbers>

#include "adventurers/party.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "field/field_state.h"
#include "story/story.h"

TimeOutState gTimeOut;

void runTimeLimit(PartyState& party) {
    uint8_t* flags = runningGameState().storyFlags;
    // Stays 0 until the first spawn sets it to 1, then rises by one per call, so it exceeds 59 on
    // the 59th call after that spawn.
    if (gTimeOut.timeOutStarted > 0) {
        gTimeOut.timeOutStarted++;
        if (gTimeOut.timeOutStarted > 59 && party.hp > 0.0f && !flags[FLAG_TIME_OUT_EVENT_SEEN]) {
            // The flag is set only if requestEvent accepts, so a refused request is retried on the
            // next tick.
            if (requestEvent(EVENT_TIME_OUT.major, EVENT_TIME_OUT.minor, 1)) flags[FLAG_TIME_OUT_EVENT_SEEN] = 1;
        }
    }
    // A dead party passes 0, which halts the countdown.
    int32_t frames = party.hp > 0.0f ? (isFloorConditionActive(25) ? 2 : 1) : 0;
    if (!countDownFloorTime(frames, TIME_OUT_INTERVAL)) return;
    int32_t live = 0;
    for (const Enemy& e : gEnemies)
        if (e.state == ENEMY_ALIVE && e.kind == TIME_OUT_ENEMY_KIND) live++;
    if (live >= TIME_OUT_ENEMY_MAX) return;
    const Vector3& p = party.positions[0];
    // A free spot 12 units away in a random direction, on the ground at
    // about the floor's height.
    for (int32_t attempt = 0; attempt < 20; attempt++) {
        float a = randomUnit() * 2.0f * std::numbers::pi_v<float>;
        float dx = 15.0f * std::sin(a);
        float dz = 15.0f * std::cos(a);
        float t;
        CollisionHit hit;
        if (castMapSegment(p.x, p.y + 0.2f, p.z, dx, 0.0f, dz, &t, &hit)) continue;
        float gx = p.x + 0.8f * dx;
        float gz = p.z + 0.8f * dz;
        CollisionHit ground;
        if (!findGroundUnder(gx, p.y + 0.2f, gz, &ground)) continue;
        // If all 20 tries fail, nothing spawns on this call.
        if (ground.floorHeight < -0.5f || ground.floorHeight >= 0.5f) continue;
        spawnEnemy(gx, p.y, gz, TIME_OUT_ENEMY_KIND);
        if (gTimeOut.timeOutStarted == 0) gTimeOut.timeOutStarted = 1;
        gTimeOut.timeOutSpawns++;
        break;
    }
}

void resetTimeLimitState() { gTimeOut = TimeOutState{}; }
