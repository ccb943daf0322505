// dungeon/crawler_bosses.cpp: the caterpillar (kind 67), which pauses,
// crawls, charges, sprays spikes and keeps bees about it; and the devil hand
// (kind 72), which hovers, slams down from a height and sweeps the arena.
// thinkEnemy runs them once a frame.
#include <algorithm>
#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/model_boss_steps.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field.h"

namespace {

// Both bosses start in this state: the caterpillar holds for CATERPILLAR_WAIT frames, and the hand
// until its own start condition in thinkDevilHand is met; either then drops to state 0.
constexpr int32_t BOSS_WAITING = 8;

// ---- The caterpillar.
constexpr int32_t CATERPILLAR_WAIT = 240;
constexpr int32_t SUMMON_WAIT = 119;
constexpr int32_t SUMMON_TRIES = 30;
constexpr int32_t STATE_CRAWL = 1;
constexpr int32_t STATE_CHARGE = 2;
constexpr int32_t STATE_SPIKES = 3;
constexpr float CHARGE_CONE = 0.2f * PI;
// Frames of the spike state on which a volley of eight spikes fires: four volleys, 32 spikes, all
// before the state ends at frame 60.
constexpr int32_t SPIKE_VOLLEYS[4] = {20, 24, 28, 32};

// The spikes' fan: (angle / pi, distance, height) for spikes u mod 4; the
// first four fan out to one side, the next four to the other.
struct SpikeFan {
    float angle;
    float distance;
    float height;
};
// For u = 1, the spike leaves 0.8 pi to one side of the heading, 3 units out and 0.5 up; for u =
// 5, it leaves 0.8 pi to the other side.
constexpr SpikeFan CATERPILLAR_SPIKE_FAN[4] = {{0.6f, 3.0f, 2.0f}, {0.8f, 3.0f, 0.5f}, {0.85f, 3.0f, 3.2f},
                                               {0.45f, 0.5f, 3.5f}};

// Bees kept about it: 3 in the first three dungeons, 5 in the fourth, 8 beyond.
int32_t beeLimit() {
    if (gRun.dungeonIndex <= 2) return 3;
    return gRun.dungeonIndex == 3 ? 5 : 8;
}

void summonBees(Enemy& e) {
    int32_t limit = beeLimit();
    // While the bees are at the limit, the timer does not advance, so the next wait resumes where
    // it stopped.
    if (enemiesAliveOfKind(CATERPILLAR_BEE_KIND) >= limit) return;
    int32_t& timer = caterpillarSummonTimer(e);
    int32_t& summons = caterpillarSummons(e);
    if (++timer <= SUMMON_WAIT) return;
    summons++;
    // The reset value stretches later waits. With a limit of 3, summons 1 to 3 wait 120 frames, 4
    // to 6 wait 320 and later ones 520. From the fifteenth summon on, the count and timer still
    // run but nothing more is summoned.
    timer = summons > 2 * limit ? -400 : (summons > limit ? -200 : 0);
    if (summons < 5 * limit) summonIntoArena(CATERPILLAR_BEE_KIND, 10.0f, SUMMON_TRIES);
}

// Turns the heading toward the player by at most step.
void turnToward(Enemy& e, float step) {
    float off = bearingOffset(e);
    e.yaw += std::clamp(off, -step, step);
}

// Stands for 11 to 74 frames, with the extra 0 to 63 frames rolled on the first one. It then
// charges if its heading is within 0.2 pi of the player. A one-in-eight roll forces a charge and a
// later one-in-eight roll cancels it. Without a charge it crawls three times in four and sprays
// spikes otherwise.
void caterpillarPause(Enemy& e) {
    int32_t c = ++aiFrames(e);
    setEnemyMotion(e, MOTION_STAND);
    if (c == 1) caterpillarPauseExtra(e) = randomInt() & 63;
    if (c <= caterpillarPauseExtra(e) + 10) return;
    bool charge = fabsf(bearingOffset(e)) < CHARGE_CONE;
    if ((randomInt() & 7) == 0) charge = true;
    if ((randomInt() & 7) == 0) charge = false;
    aiFrames(e) = 0;
    if (charge) aiState(e) = STATE_CHARGE;
    else aiState(e) = (randomInt() & 3) ? STATE_CRAWL : STATE_SPIKES;
}

// Walks for 180 frames, turning at most 0.02 pi a frame toward the player, then returns to the
// pause.
void caterpillarCrawl(Enemy& e) {
    int32_t c = ++aiFrames(e);
    setEnemyMotion(e, MOTION_WALK);
    turnToward(e, 0.02f * PI);
    accelerateEnemy(e, 0.01f);
    if (c == 180) aiState(e) = aiFrames(e) = 0;
}

// The caterpillar gathers for frames 1 to 60 and charges from 61. It raises dust and steers for
// frames 61 to 120, lands its body blow at 70, shows the stop at 111 and returns to the pause at
// 211.
void caterpillarCharge(Enemy& e) {
    int32_t c = ++aiFrames(e);
    if (c == 1) setEnemyMotion(e, MOTION_CATERPILLAR_GATHER);
    if (c == 61) {
        setEnemyMotion(e, MOTION_CATERPILLAR_CHARGE);
        playSoundEffect(SOUND_GATE_OPENS);
    }
    if (c >= 61 && c <= 120) {
        turnToward(e, 0.005f * PI);
        accelerateEnemy(e, 0.05f);
        float dx = (randomUnit() - 0.5f) * 5.0f, dz = (randomUnit() - 0.5f) * 5.0f;
        spawnEffectObject(nullptr, e.position.x + dx, 0.5f, e.position.z + dz, EFFECT_STAGE_DUST, 0.3f, 1);
    }
    if (c == 70) spawnEnemyAttack(e, ATTACK_BODY_BLOW, SIDE_PARTY);
    if (c == 111) setEnemyMotion(e, MOTION_CATERPILLAR_STOP);
    if (c == 211) aiState(e) = aiFrames(e) = 0;
}

void caterpillarSpikes(Enemy& e) {
    int32_t c = ++aiFrames(e);
    for (int32_t volley : SPIKE_VOLLEYS) {
        if (c != volley) continue;
        for (int32_t u = 0; u < 8; u++) {
            const SpikeFan& s = CATERPILLAR_SPIKE_FAN[u % 4];
            // The first four spikes of a volley add the fan angle to the heading and the last four
            // subtract it, which mirrors the fan.
            float h = u < 4 ? e.yaw + s.angle * PI : e.yaw - s.angle * PI;
            Vector3 from = {e.position.x + s.distance * sinf(h), e.position.y + s.height,
                            e.position.z + s.distance * cosf(h)};
            fireFrom(e, ATTACK_SPIKE, from, h);
        }
    }
    if (c == 60) aiState(e) = aiFrames(e) = 0;
}

// ---- The devil hand.
constexpr int32_t STATE_SLAM = 1;
constexpr int32_t STATE_SWEEP = 2;
constexpr float HOVER_HEIGHT = 3.0f;
constexpr float SLAM_TOP = 15.0f;
constexpr int32_t SLAM_REST = 160;
constexpr float SWEEP_HEADING = -1.87f;
constexpr int32_t SWEEP_TURN_FRAMES = 200;
constexpr float SWEEP_X = -20.0f;
constexpr float DRIFT_CAP = 0.04f;
constexpr int32_t DUNGEON_5 = 5;

// Toward (x, z) with the offset capped per frame, the velocity eased.
void driftToward(Enemy& e, float x, float z, float gain) {
    // The pull is scaled by gain and capped at 0.04 a frame, and the velocity keeps 0.9 of itself.
    // Under a steady capped pull the velocity settles at 0.36, since (0.36 + 0.04) * 0.9 = 0.36.
    float ox = std::clamp((x - e.position.x) * gain, -DRIFT_CAP, DRIFT_CAP);
    float oz = std::clamp((z - e.position.z) * gain, -DRIFT_CAP, DRIFT_CAP);
    e.velocity.x = (e.velocity.x + ox) * 0.9f;
    e.velocity.z = (e.velocity.z + oz) * 0.9f;
}

void handHover(Enemy& e) {
    int32_t c = ++aiFrames(e);
    setEnemyMotion(e, MOTION_STAND);
    turnEnemyTowardPlayer(e, 0.01f);
    int32_t& attacks = devilHandAttacks(e);
    // The hand hovers for at least 200 frames, and for longer only once the attack count passes
    // 140. Attacks 1 to 3 are sweeps, the fourth is a slam, and the pattern repeats.
    if (c < 200 || c < attacks + 60) return;
    attacks++;
    aiState(e) = attacks % 4 == 0 ? STATE_SLAM : STATE_SWEEP;
    aiFrames(e) = devilHandStep(e) = 0;
}

// Step 0 rises 0.1 a frame over the player until above SLAM_TOP. Step 1 falls until within 2 of
// the ground, then strikes. Step 2 waits for the landing. Step 3 rests SLAM_REST frames before the
// hover resumes.
void handSlam(Enemy& e) {
    aiFrames(e)++;
    int32_t& step = devilHandStep(e);
    const Vector3& p = playerPosition();
    if (step == 0) {   // rising over the player
        e.position.y += 0.1f;
        turnEnemyTowardPlayer(e, 0.01f);
        driftToward(e, p.x, p.z, 0.1f);
        if (e.position.y > SLAM_TOP) step = 1;
        return;
    }
    // thinkDevilHand sets flying every frame, so it must be cleared on each frame after the rise
    // for the hand to fall.
    e.flying = 0;
    if (step == 1 && e.position.y - e.groundHeight < 2.0f) {
        spawnEnemyAttack(e, ATTACK_BODY_BLOW, SIDE_PARTY);
        for (int32_t k = 0; k < 4; k++)
            spawnEffectObject(nullptr, e.position.x, e.position.y - 2.0f, e.position.z, EFFECT_IMPACT_RINGS, 1.0f, 1);
        startCameraShake(16, 4, 4, 1.0f);
        startAfterimage(16);
        step = 2;
    }
    if (step == 2 && enemyOnGround(e)) {
        playSoundEffect(SOUND_QUAKE);
        step = 3;
        aiFrames(e) = 0;
    }
    if (step == 3 && aiFrames(e) >= SLAM_REST) {
        aiState(e) = aiFrames(e) = step = 0;
        e.flying = 1;
    }
}

void handSweep(Enemy& e) {
    int32_t c = ++aiFrames(e);
    // For the first 200 frames the hand turns toward SWEEP_HEADING at up to 0.02 a frame and eases
    // its height into 1.9 to 2.1.
    if (c <= SWEEP_TURN_FRAMES) {
        e.yaw += std::clamp(wrapAngle(SWEEP_HEADING - e.yaw), -0.02f, 0.02f);
        if (e.position.y < 1.9f) e.position.y += 0.02f;
        if (e.position.y > 2.1f) e.position.y -= 0.02f;
        // Counted once per sweep, so the z target below alternates between -80 and 0 from one
        // sweep to the next.
        if (c == SWEEP_TURN_FRAMES) devilHandSweeps(e)++;
        return;
    }
    int32_t s = c - SWEEP_TURN_FRAMES;
    if (s == 10) {
        spawnEnemyAttack(e, ATTACK_SWEEP_BEAM, SIDE_PARTY);
        playSoundEffect(SOUND_CHIME);
    }
    if (s == 75) playSoundEffect(SOUND_BREATH);
    float z = ARENA_Z;
    if (s >= 101 && s <= 299) z = devilHandSweeps(e) % 2 == 0 ? -80.0f : 0.0f;
    driftToward(e, SWEEP_X, z, 1.0f);
    // The sweep ends when s passes 430, 631 frames into the state.
    if (s > 430) aiState(e) = aiFrames(e) = 0;
}

}  // namespace

// Bees are summoned on every active frame whatever the state. An unknown state falls back to the
// pause.
void thinkCaterpillar(Enemy& e) {
    e.guardMode = 1;
    if (aiState(e) == BOSS_WAITING) {
        if (++aiFrames(e) >= CATERPILLAR_WAIT) aiState(e) = aiFrames(e) = 0;
        return;
    }
    summonBees(e);
    switch (aiState(e)) {
    case 0: caterpillarPause(e); break;
    case STATE_CRAWL: caterpillarCrawl(e); break;
    case STATE_CHARGE: caterpillarCharge(e); break;
    case STATE_SPIKES: caterpillarSpikes(e); break;
    default: aiState(e) = aiFrames(e) = 0; break;
    }
}

void thinkDevilHand(Enemy& e) {
    e.flying = e.guardMode = e.noPlayerBlock = 1;
    switch (aiState(e)) {
    case BOSS_WAITING: {
        int32_t c = ++aiFrames(e);
        if (e.position.y > HOVER_HEIGHT) e.position.y = std::max(e.position.y - 0.16f, HOVER_HEIGHT);
        // In dungeon 5 the hand starts 240 frames after waiting begins; elsewhere it waits for the
        // floor script to reach state 3.
        bool go = gRun.dungeonIndex == DUNGEON_5 ? c >= 240 : gFloorScript.state == 3;
        if (go) aiState(e) = aiFrames(e) = 0;
        break;
    }
    case 0: handHover(e); break;
    case STATE_SLAM: handSlam(e); break;
    case STATE_SWEEP: handSweep(e); break;
    default: aiState(e) = aiFrames(e) = 0; break;
    }
}
