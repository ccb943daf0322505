// dungeon/sea_bosses.cpp: the jellyfish (kinds 70 and 71), which drifts on
// a fixed figure over the arena, summons ropers, strikes with two tentacles
// and rains volleys; and the crab (kinds 68 and 69), which walks sideways,
// pinches, sweeps, sprays and fires volleys, calls down bombs, and can be
// knocked on its back by a kicked bomb's blast. thinkEnemy runs them once a
// frame.
#include <cmath>
#include <cstdio>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/model_boss_steps.h"
#include "engine/debug_text.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field.h"

namespace {

// Both routines hold their entrance in this state: the jellyfish sinks into place, the crab waits
// on the floor script's timer.
constexpr int32_t BOSS_WAITING = 8;

// ---- The jellyfish.
constexpr int32_t JELLY_CYCLE = 800;
// The entrance sinks from 16 to this height over JELLY_DESCENT frames; frame 120 puts it at 16 -
// 10*120/240 = 11.
constexpr float JELLY_HEIGHT = 6.0f;
constexpr int32_t JELLY_DESCENT = 240;
// The spin rises one a frame over cycle frames 30 to 89 and falls over 200 to 259; from 0 it
// reaches 30 at frame 59 and drops below at 230, so the tentacles rest in between.
constexpr int32_t FAST_SPIN = 30;            // tentacles rest while the spin is this fast
constexpr int32_t SUMMON_AT = 190;
constexpr int32_t SUMMON_POOL_LIMIT = 8;     // fewer records alive than this
constexpr float SUMMON_RING = 12.0f;
constexpr float SUMMON_CLEARANCE = 8.0f;
constexpr int32_t SUMMON_TRIES = 20;
constexpr float TENTACLE_REACH = 8.0f;
// State 0 is idle; only this value runs the strike, which hits every frame from 41 to 69 and rests
// at 120.
constexpr int32_t TENTACLE_STRIKING = 3;
constexpr int32_t TENTACLE_SOUND_AT = 44;
constexpr int32_t TENTACLE_HIT_FROM = 41;
constexpr int32_t TENTACLE_HIT_TO = 69;
constexpr int32_t TENTACLE_REST_AT = 120;
// With n = variant + 1 slams a cycle, the k-th falls at 550 + k*280/n in integer arithmetic: n = 3
// gives 550, 643 and 736, all before the cycle wraps at 800.
constexpr int32_t VOLLEY_FROM = 500;
constexpr int32_t VOLLEY_FIRST = 550;
constexpr int32_t VOLLEY_SPAN = 280;

// HP below two thirds gives 1 and below a third 2, plus one for the red kind, so 0 to 3; with
// maxHp 300, hp 150 gives 1 and hp 90 gives 2.
int32_t jellyfishPhase(const Enemy& e) {
    int32_t phase = 0;
    if (e.hp < e.maxHp * 2.0f / 3.0f) phase = 1;
    if (e.hp < e.maxHp / 3.0f) phase = 2;
    return phase + (e.kind == KIND_JELLYFISH_RED ? 1 : 0);
}

// Ropers at points of the ring around the arena that stand on ground and
// keep away from the player.
void summonRopers(Enemy& e) {
    const Vector3& p = playerPosition();
    // Each of variant + 1 ropers gets up to 20 draws; one within 8 of the player, with no ground
    // found below height 6 or ground below 0 is dropped, and a roper whose draws all fail is not
    // summoned.
    for (int32_t n = 0; n <= e.variant; n++) {
        for (int32_t i = 0; i < SUMMON_TRIES; i++) {
            float a = 2.0f * PI * randomUnit();
            float x = ARENA_X + SUMMON_RING * sinf(a), z = ARENA_Z + SUMMON_RING * cosf(a);
            if (hypotf(x - p.x, z - p.z) < SUMMON_CLEARANCE) continue;
            CollisionHit hit = {};
            if (!findGroundUnder(x, JELLY_HEIGHT, z, &hit) || hit.floorHeight < 0.0f) continue;
            if (Enemy* roper = spawnEnemy(x, hit.floorHeight, z, JELLYFISH_ROPER_KIND)) roper->summoned = 1;
            break;
        }
    }
}

// Tentacle t strikes from attach point 1 + t and drives motion slot 2 + t; a strike starts when
// the tip comes within 8 of the player horizontally, and its frame count runs on while idle.
void stepTentacle(Enemy& e, int32_t t) {
    int32_t& state = tentacleState(e, t);
    int32_t& frames = tentacleFrames(e, t);
    Vector3 tip = attachPoint(e, 1 + t);
    const Vector3& p = playerPosition();
    if (state == 0 && hypotf(tip.x - p.x, tip.z - p.z) < TENTACLE_REACH) {
        state = TENTACLE_STRIKING;
        frames = 0;
    }
    frames++;
    if (state != TENTACLE_STRIKING) return;
    jellyfishSlotMotion(e, 2 + t) = MOTION_JELLYFISH_TENTACLE + t;
    if (frames == TENTACLE_SOUND_AT) playSoundEffect(SOUND_WHOOSH);
    if (frames >= TENTACLE_HIT_FROM && frames <= TENTACLE_HIT_TO) {
        spawnEffectObject(nullptr, tip.x, tip.y, tip.z, EFFECT_SPINNING_STAR, 0.6f, 1);
        fireFrom(e, ATTACK_BODY_BLOW, tip, e.yaw);
    }
    if (frames == TENTACLE_REST_AT) {
        state = 0;
        jellyfishSlotMotion(e, 2 + t) = MOTION_STAND;
    }
}

void fireVolley(Enemy& e, int32_t c) {
    if (c < VOLLEY_FROM) return;
    int32_t n = e.variant + 1;
    for (int32_t k = 0; k < n; k++) {
        if (c != VOLLEY_FIRST + k * VOLLEY_SPAN / n) continue;
        float d = 4.0f * (randomUnit() + 1.0f);
        float a = 2.0f * PI * randomUnit();
        // Each slam lands on the ground plane 4*(draw + 1) from the arena centre in a random
        // direction, not aimed at the player.
        fireFrom(e, ATTACK_SLAM, Vector3{ARENA_X + d * sinf(a), 0.0f, ARENA_Z + d * cosf(a)}, e.yaw);
    }
}

// ---- The crab.
constexpr float CRAB_STEP = 0.02f;
// Drag is applied in thinkCrab before crabSidestep adds CRAB_STEP, so a steady walk settles where
// v = 0.9v + 0.02, at 0.2 units a frame.
constexpr float CRAB_DRAG = 0.9f;
constexpr float CRAB_SIZE = 5.0f;
constexpr float FACING_CONE = 0.3f * PI;     // |a| below this: the player is in front
// Within pi/20 of straight ahead the crab walks forward; beyond it, it steps sideways toward the
// player's side.
constexpr float SIDESTEP_CONE = PI / 20.0f;
constexpr float NEAR = 7.5f;
constexpr float IN_REACH = 15.0f;
// The summon timer counts to 60 and restarts at -60, so walking checks for a bomb every 120
// frames; after a sweep sets it to 0, the next check comes at 60.
constexpr int32_t SUMMON_EVERY = 60;
constexpr int32_t CLAW_LEFT = 6;             // attach points
constexpr int32_t CLAW_RIGHT = 7;
constexpr int32_t MOUTH = 5;
constexpr int32_t STATE_PINCH_LEFT = 1;
constexpr int32_t STATE_PINCH_RIGHT = 2;
constexpr int32_t STATE_SWEEP = 3;
constexpr int32_t STATE_SPRAY = 4;
constexpr int32_t STATE_VOLLEY = 5;
constexpr int32_t STATE_KNOCKED_OVER = 6;
// flipCrab zeroes the counter, so the first knocked-over frame jumps it to 30, which starts the
// throw.
constexpr int32_t KNOCKED_HOLD = 30;         // the frame count is held at this or more
constexpr int32_t KNOCKED_LYING = 180;       // the frame it starts to get up
constexpr int32_t KNOCKED_UP = 120;
constexpr float THROW_SPEED = 1.51f;
// Where the dust of its fall rises, about the body, in model units (a fifth
// of a world unit). The summon timer names the point: it holds a value from
// -60 to 59 here, so only its two low bits are read.
const float KNOCKED_DUST_POINTS[4][2] = {{28.0f, -27.0f}, {-28.0f, -27.0f}, {28.0f, 24.0f}, {-28.0f, 24.0f}};
constexpr float MODEL_TO_WORLD = 0.2f;

// State 0 is the sidestep walk, restarted so that it picks a new direction on its first frame.
void crabBackToWalk(Enemy& e) { aiState(e) = aiFrames(e) = 0; }

void crabSummons(Enemy& e) {
    int32_t& timer = crabSummonTimer(e);
    if (++timer < SUMMON_EVERY) return;
    timer = -SUMMON_EVERY;
    int32_t limit = e.kind == KIND_CRAB_BLACK ? 3 : 2;
    // The limit counts every record in use, not only bombs; when the pool is full summonIntoArena
    // returns null and nothing is summoned.
    if (enemiesInUse() >= limit) return;
    int32_t kind = CRAB_BOMB_KINDS[0];
    if (e.kind == KIND_CRAB_BLACK) kind = CRAB_BOMB_KINDS[randomInt() & 3];
    summonIntoArena(kind, 10.0f, 30);
}

// Near and in front, or at the frame-60 check, three draws in four pinch with either claw evenly,
// else a volley. Farther off, in front gives spray or volley evenly and elsewhere sweep or volley
// evenly, each test drawing its own number.
void chooseCrabAttack(Enemy& e, float d, float a, bool atSixty) {
    aiFrames(e) = 0;
    bool front = fabsf(a) < FACING_CONE;
    if ((d < NEAR && front) || atSixty) {
        if (randomInt() & 3) aiState(e) = (randomInt() & 1) ? STATE_PINCH_RIGHT : STATE_PINCH_LEFT;
        else aiState(e) = STATE_VOLLEY;
        return;
    }
    if ((randomInt() & 1) && !front) aiState(e) = STATE_SWEEP;
    else if ((randomInt() & 1) && front) aiState(e) = STATE_SPRAY;
    else aiState(e) = STATE_VOLLEY;
}

void crabSidestep(Enemy& e, float d, float a) {
    int32_t c = ++aiFrames(e);
    int32_t& dir = crabWalkDirection(e);
    // Fixed on the first frame: 0 straight, 1 toward negative offsets, 2 toward positive, matching
    // HEADINGS and the walk motions counted from MOTION_WALK.
    if (c == 1) dir = a > SIDESTEP_CONE ? 2 : (a < -SIDESTEP_CONE ? 1 : 0);
    const float HEADINGS[3] = {0.0f, -PI / 2.0f, PI / 2.0f};
    float h = e.yaw + HEADINGS[dir];
    e.velocity.x += CRAB_STEP * sinf(h);
    e.velocity.z += CRAB_STEP * cosf(h);
    setEnemyMotion(e, MOTION_WALK + dir);
    if (c == 60 && d < IN_REACH && fabsf(a) < FACING_CONE) chooseCrabAttack(e, d, a, true);
    else if (c > 119) chooseCrabAttack(e, d, a, false);
}

void crabPinch(Enemy& e, float d, float a) {
    int32_t c = ++aiFrames(e);
    bool left = aiState(e) == STATE_PINCH_LEFT;
    setEnemyMotion(e, left ? MOTION_CRAB_PINCH_LEFT : MOTION_CRAB_PINCH_RIGHT);
    if (c == 20) playSoundEffect(SOUND_CLAW_SNAP);
    if (c >= 25 && c <= 39) fireFrom(e, ATTACK_BODY_BLOW, attachPoint(e, left ? CLAW_LEFT : CLAW_RIGHT), e.yaw);
    if (c != (e.kind == KIND_CRAB_BLACK ? 110 : 130)) return;
    // Half the time, with the player still in reach and in front, the other claw pinches next.
    if ((randomInt() & 1) && d < IN_REACH && fabsf(a) < FACING_CONE) {
        aiState(e) = left ? STATE_PINCH_RIGHT : STATE_PINCH_LEFT;
        aiFrames(e) = 0;
    } else {
        crabBackToWalk(e);
    }
}

void crabSweep(Enemy& e, float a) {
    int32_t c = ++aiFrames(e);
    setEnemyMotion(e, MOTION_CRAB_SWEEP);
    if (c == 35) {
        playSoundEffect(SOUND_WHOOSH);
        e.aiFloat[0] = e.yaw;
        e.aiFloat[1] = a;
    }
    // The angle runs (c-35)*pi/60, so the turn is the stored offset times a sine rising from 0 to
    // about 0.999 at frame 64; at frame 50 it has turned 0.71 of the way.
    if (c >= 35 && c <= 64) e.yaw = e.aiFloat[0] + sinf((float)(c - 35) * (PI / 2.0f) / 30.0f) * e.aiFloat[1];
    if (c == 75) {
        startCameraShake(10, 4, 4, 1.0f);
        playSoundEffect(SOUND_QUAKE);
    }
    if (c >= 75 && c <= 79) {
        fireFrom(e, ATTACK_BODY_BLOW, attachPoint(e, CLAW_LEFT), e.yaw);
        fireFrom(e, ATTACK_BODY_BLOW, attachPoint(e, CLAW_RIGHT), e.yaw);
    }
    if (c == 95) {
        crabBackToWalk(e);
        crabSummonTimer(e) = 0;
    }
}

void crabShoot(Enemy& e) {
    int32_t c = ++aiFrames(e);
    bool volley = aiState(e) == STATE_VOLLEY;
    setEnemyMotion(e, MOTION_CRAB_SPRAY);
    // A volley fires a bubble from the mouth each frame 20 to 99, 80 in all; a spray fires
    // bouncing balls from the body on frames 51 to 99, each within pi/20 of the heading.
    if (c >= 20 && c <= 99) {
        if (volley) {
            Vector3 mouth = attachPoint(e, MOUTH);
            fireFrom(e, ATTACK_BUBBLE, mouth, e.yaw);
            spawnEffect(nullptr, mouth.x, mouth.y, mouth.z, PARTICLE_BUBBLES, 1.0f, EFFECT_LIFETIME_DEFAULT, 0.0f,
                        EFFECT_ATTACH_FREE);
            if (c == 20) playSoundEffect(SOUND_BUBBLE_VOLLEY);
        } else if (c >= 51) {
            float jitter = (randomUnit() * 2.0f - 1.0f) * (PI / 20.0f);
            fireFrom(e, ATTACK_BOUNCING_BALL, e.position, e.yaw + jitter);
            if ((c - 51) % 4 == 0) playSoundEffect(SOUND_SPIT);
        }
    }
    if (c == (volley ? 200 : 160)) crabBackToWalk(e);
}

void knockedDust(Enemy& e, int32_t effect, float scale) {
    const float* p = KNOCKED_DUST_POINTS[crabSummonTimer(e) & 3];
    spawnEffectObject(nullptr, e.position.x + p[0] * MODEL_TO_WORLD, -2.0f, e.position.z + p[1] * MODEL_TO_WORLD,
                      effect, scale, 1);
}

// Thrown up by a kicked bomb's blast, it lands on its back, lies open to
// hits at its plain defence, then gets up.
void crabKnockedOver(Enemy& e) {
    // busy is set every frame and cleared only while lying, so the crab is busy through the throw
    // and the getting up.
    e.busy = 1;
    e.sizeFactor = 1.0f;
    aiFrames(e)++;
    int32_t& frames = crabWalkDirection(e);
    frames = frames + 1 < KNOCKED_HOLD ? KNOCKED_HOLD : frames + 1;
    int32_t& step = crabTurnedOver(e);
    if (step == 0) {
        if (frames == KNOCKED_HOLD) {
            startCameraShake(30, 4, 4, 1.0f);
            e.velocity = Vector3{0.0f, THROW_SPEED, 0.0f};
            knockedDust(e, EFFECT_TURNING_SLICE, 2.0f);
        }
        if (frames <= 139) knockedDust(e, EFFECT_SPLASH_DROPS, 1.0f);
        if (frames >= 31) setEnemyMotion(e, MOTION_CRAB_THROWN);
        // Landing is taken once past frame 39 with the body at height 1 or lower; both counters
        // then restart for the lying step.
        if (frames > 39 && e.position.y <= 1.0f) {
            startCameraShake(30, 4, 4, 1.0f);
            playSoundEffect(SOUND_QUAKE);
            step = 1;
            aiFrames(e) = frames = 0;
        }
    } else if (step == 1) {
        e.busy = 0;
        if (frames >= 60) setEnemyMotion(e, MOTION_CRAB_ON_BACK);
        if (frames == KNOCKED_LYING) {
            step = 2;
            aiFrames(e) = 0;
        }
    } else {
        setEnemyMotion(e, MOTION_CRAB_GETTING_UP);
        if (aiFrames(e) == KNOCKED_UP) {
            e.busy = 0;
            crabBackToWalk(e);
        }
    }
}

}  // namespace

void thinkJellyfish(Enemy& e) {
    e.velocity = Vector3{};
    e.guardMode = 1;
    // Recomputed every frame, so lost HP raises the roper and slam counts at once.
    e.variant = jellyfishPhase(e);
    if (aiState(e) == BOSS_WAITING) {
        int32_t c = ++aiFrames(e);
        e.position.y = 16.0f - 10.0f * (float)c / (float)JELLY_DESCENT;
        if (c >= JELLY_DESCENT) aiState(e) = aiFrames(e) = 0;
        setEnemyMotion4(e, jellyfishSlotMotion(e, 0), jellyfishSlotMotion(e, 1), jellyfishSlotMotion(e, 2),
                        jellyfishSlotMotion(e, 3));
        return;
    }
    float f = (float)aiFrames(e)++;
    int32_t c = aiFrames(e) % JELLY_CYCLE;
    // A circle of radius 2 about the arena centre, one turn per 2*pi/0.01, about 628 frames, plus
    // a 0.5 wobble along the diagonal; f is the running count while c wraps at 800.
    e.position = Vector3{0.5f * sinf(0.015f * f) + 2.0f * sinf(0.01f * f) + ARENA_X, JELLY_HEIGHT,
                         0.5f * sinf(0.015f * f) + 2.0f * cosf(0.01f * f) + ARENA_Z};
    int32_t& spin = jellyfishSpin(e);
    if (c >= 30 && c < 90) spin++;
    if (c >= 200 && c < 260) spin--;
    e.yaw += 0.001f * (float)spin;
    jellyfishSlotMotion(e, 1) = (c >= 150 && c < 250) || c >= 500 ? MOTION_JELLYFISH_SUMMON : MOTION_STAND;
    if (c == SUMMON_AT && enemiesAlive() < SUMMON_POOL_LIMIT) summonRopers(e);
    if (spin < FAST_SPIN) {
        stepTentacle(e, 0);
        stepTentacle(e, 1);
    }
    fireVolley(e, c);
    setEnemyMotion4(e, jellyfishSlotMotion(e, 0), jellyfishSlotMotion(e, 1), jellyfishSlotMotion(e, 2),
                    jellyfishSlotMotion(e, 3));
}

void thinkCrab(Enemy& e) {
    float d = distanceToPlayer(e);
    float a = bearingOffset(e);
    e.glides = 0;
    e.guardMode = 1;
    if (aiState(e) == 0) crabSummons(e);
    if (aiState(e) == BOSS_WAITING) {
        setEnemyMotion(e, gFloorScript.sequenceTimer >= 80 ? MOTION_CRAB_SPRAY : MOTION_STAND);
        // The entrance ends only if the script timer equals 240 exactly on a frame this runs.
        if (gFloorScript.sequenceTimer == 240) crabBackToWalk(e);
        return;
    }
    e.flying = e.noGround = e.noWallCheck = 0;
    e.velocity.x *= CRAB_DRAG;
    e.velocity.z *= CRAB_DRAG;
    e.sizeFactor = CRAB_SIZE;
    switch (aiState(e)) {
    case 0: crabSidestep(e, d, a); break;
    case STATE_PINCH_LEFT: case STATE_PINCH_RIGHT: crabPinch(e, d, a); break;
    case STATE_SWEEP: crabSweep(e, a); break;
    case STATE_SPRAY: case STATE_VOLLEY: crabShoot(e); break;
    case STATE_KNOCKED_OVER: crabKnockedOver(e); break;
    default: crabBackToWalk(e); break;
    }
    for (int32_t w = 0; w < 4; w++) {
        char line[16];
        // snprintf cuts each line to 15 characters; the four ai words print on rows 21 to 24 every
        // frame.
        snprintf(line, sizeof line, "KANI:%4d  ", e.ai[w]);
        printDebugText(30, 21 + w, line);
    }
}
