// dungeon/flying_enemies.cpp: the behaviours of the kinds that do not
// simply walk: the hovering bats and bombs, the circling bees, the three
// pumpkins (dropper, spinner, bouncer), the fading ghosts and the
// salamander the floor timer releases. thinkEnemy runs them once a frame.
#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/enemy_behaviours.h"
#include "engine/device.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field_state.h"

namespace {

constexpr int32_t SIDE_PARTY = 1;   // the enemies' attacks hit the party
constexpr float LIFT_CLAMP = 0.1f;   // the fastest climb or sink of a flyer

// Limits a vertical speed to [-0.1, 0.1].
float clampLift(float v) { return fminf(fmaxf(v, -LIFT_CLAMP), LIFT_CLAMP); }

// Climbs while below `low`, sinks while above `high`.
void keepBand(Enemy& e, float low, float high, float climb, float sink) {
    // Below the band the damped speed gains climb; above it sink is taken off before damping by
    // 0.95; inside the band the speed is kept and only clamped.
    float& vy = e.velocity.y;
    if (e.position.y < low) vy = vy * 0.95f + climb;
    else if (e.position.y > high) vy = (vy - sink) * 0.95f;
    vy = clampLift(vy);
}

// The bats' and bombs' bobbing flight half a unit above the ground.
void hover(Enemy& e) {
    // h swings between 0.2 and 0.8 over about 157 frames (2 PI / 0.04), so the band runs from
    // ground + h to one unit above that.
    float h = 0.5f + 0.3f * sinf(0.04f * static_cast<float>(aiFrames(e)));
    keepBand(e, e.groundHeight + h, e.groundHeight + h + 1.0f, 0.019f, 0.02f);
    e.flying = 1;
}

// Both the state and its frame count return to 0.
void backToState0(Enemy& e) { aiState(e) = aiFrames(e) = 0; }

// ---- Bats.

// ---- Bees.
constexpr int32_t BEE_CYCLE = 288;
// Radius of the ring a bee circles about its drifting anchor.
constexpr float BEE_RING = 5.0f;

// ---- Bombs.
constexpr int32_t STATE_BOMB_WAIT = 8;

// ---- Pumpkins.
constexpr float PUMPKIN_WAKE = 13.0f;
// Once its wait ends, a pumpkin drops only when within this distance of the player.
constexpr float PUMPKIN_DROP_REACH = 4.0f;
// The bouncer's horizontal speed after each frame's rescaling.
constexpr float BOUNCER_SPEED = 0.25f;
// Beyond this distance from the player the bouncer's velocity signs turn toward her.
constexpr float BOUNCER_HOMING = 20.0f;

// ---- Ghosts.
constexpr int32_t GHOST_FADE_STEP = 16;
// Spots tried before a ghost gives up and stays where it is.
constexpr int32_t GHOST_TELEPORT_TRIES = 20;
constexpr float GHOST_LEASH = 20.0f;

// ---- The salamander.
constexpr float SALAMANDER_LOSES_PLAYER = 30.0f;
// A salamander is removed beyond this distance from the player.
constexpr float SALAMANDER_LEASH = 35.0f;
// Think frames after which a salamander is removed.
constexpr int32_t SALAMANDER_LIFE = 900;

// Ignores height: only x and z count.
float horizontalDistance(const Vector3& a, const Vector3& b) { return hypotf(a.x - b.x, a.z - b.z); }

// Frees the enemy and zeroes its respawn timer.
void removeForGood(Enemy& e) {
    e.state = ENEMY_FREE;
    e.respawnTimer = 0;
}

// One fuse spark near the top of a bomb, coloured by its kind.
void fuseSpark(Enemy& e) {
    // The spark lands within 1.5 scale of the bomb, on the half circle from 0.5 PI to 1.5 PI about
    // its eighth-turn facing, shifted 0.4 against that facing and 2 above it.
    float scale = enemyKindOf(e).scale;
    float dir = static_cast<float>(e.motion.direction) * (2.0f * PI / 8.0f);
    float theta = (randomUnit() + 0.5f) * PI;
    float r = randomUnit() * scale * 1.5f;
    float x = e.position.x + r * sinf(dir + theta) - 0.4f * sinf(dir);
    float y = e.position.y + 2.0f;
    float z = e.position.z + r * cosf(dir + theta) - 0.4f * cosf(dir);
    // Green bombs flash lower down, 0.8 scale below the others' sparks.
    if (e.kind == KIND_BOMB_GREEN) {
        spawnEffectObject(nullptr, x, y - 0.8f * scale, z, EFFECT_FUSE_FLASH, scale * 0.25f, 1);
    } else {
        int32_t kind = e.kind == KIND_BOMB_BLUE ? EFFECT_BURST_SPARKS : EFFECT_FUSE_SPARK;
        spawnEffectObject(nullptr, x, y, z, kind, scale * 0.125f, 1);
    }
}

// The ghosts' shot, from either variant's attack state.
void ghostShot(Enemy& e) {
    // Both variants fire at frame 19. KIND_GHOST_O fires ATTACK_GHOST_SHOT with a sound and
    // returns to state 0 at frame 71; the other fires ATTACK_GHOST_TRAP silently and returns at
    // 51.
    bool old = e.kind == KIND_GHOST_O;
    aiFrames(e)++;
    setMotion(e.motion, MOTION_ATTACK);
    if (aiFrames(e) == 19) {
        spawnEnemyAttack(e, old ? ATTACK_GHOST_SHOT : ATTACK_GHOST_TRAP, SIDE_PARTY);
        if (old) playSoundEffect(SOUND_STRIKE);
    }
    if (aiFrames(e) == (old ? 71 : 51)) backToState0(e);
}

// Reappears a few units from the player, facing her, where the line from
// her is free; stays put when no try is free (turned the way its last try
// looked, which its next shot follows) or the spot is beyond its leash (and
// then starts its fade over).
void ghostTeleport(Enemy& e) {
    const Vector3& p = playerPosition();
    Vector3 before = e.position;
    bool moved = false;
    for (int32_t i = 0; i < GHOST_TELEPORT_TRIES && !moved; i++) {
        // Each try draws one of four quarter-turn headings and a distance of 5 to 8, plus up to 1
        // of jitter on each axis.
        e.yaw = static_cast<float>(randomInt() & 3) * (PI / 2.0f);
        float k = randomUnit() * 3.0f + 5.0f;
        float ox = k * sinf(e.yaw) + (randomUnit() - 0.5f) * 2.0f;
        float oz = k * cosf(e.yaw) + (randomUnit() - 0.5f) * 2.0f;
        // The segment from 2 above the player out to the spot must be free; a blocked try still
        // keeps the yaw it drew.
        if (!segmentFree(p.x, 2.0f, p.z, ox, 0.0f, oz)) continue;
        e.position.x = p.x + ox;
        e.position.z = p.z + oz;
        // Turns round to face back toward the player.
        e.yaw += PI;
        moved = true;
    }
    // The leash is checked after the move: a spot over 20 from home puts it back and restarts
    // state 0 at frame 0, so it fades out again.
    if (horizontalDistance(e.position, e.home) > GHOST_LEASH) {
        e.position = before;
        aiFrames(e) = 0;
    }
}

// The bouncer's walls: what stops a rolling pumpkin.
bool bouncesOff(int32_t surface) {
    return surface == SURFACE_SOLID || surface == SURFACE_CLIFF || surface == SURFACE_DAMAGE ||
           surface == SURFACE_INVISIBLE_WALL;
}

float randomSign() { return (randomInt() & 1) ? -1.0f : 1.0f; }

}  // namespace

// State 0 wanders within 18 until wanderStep reports 1; state 1 spits at frame 26 unless paralysed
// and returns at frame 91. swoopClock counts every frame and restarts when the attack begins.
void thinkBat(Enemy& e) {
    hover(e);
    swoopClock(e)++;
    if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
        if (wanderStep(e, 18.0f, 20, 0.025f, 5, 30, 0) == 1) {
            swoopClock(e) = aiFrames(e) = 0;
            aiState(e) = 1;
            setMotion(e.motion, MOTION_ATTACK);
        }
    } else if (aiState(e) == 1) {
        // The attack motion lasts for frames 1 to 59, then it stands.
        int32_t c = ++aiFrames(e);
        setMotion(e.motion, c < 60 ? MOTION_ATTACK : MOTION_STAND);
        if (c == 26 && e.paralysis <= 0) {
            spawnEnemyAttack(e, ATTACK_SPIT, SIDE_PARTY);
            playSoundEffect(SOUND_SPIT);
        }
        if (c == 91) backToState0(e);
    }
}

void thinkBee(Enemy& e) {
    if (e.firstThink) {
        e.firstThink = 0;
        e.noPlayerBlock = 1;
    }
    e.flying = 1;
    if (aiState(e) == 0) {
        // Circles an anchor that drifts toward the player on two cycles of
        // four and toward its home on the other two.
        float level = 2.5f + 2.0f * sinf(0.05f * static_cast<float>(e.age));
        keepBand(e, level - 0.5f, level + 0.5f, 0.0285f, 0.03f);
        // beeClock runs on through every cycle of 288. At h 1 a wait of 0 to 127 is drawn and the
        // anchor jumps to the goal; at h wait + 130 the cycle ends, at 170 for a wait of 40.
        int32_t h = beeClock(e) % BEE_CYCLE;
        beeClock(e)++;
        // beeDives counts ended cycles: cycles 0 and 1 of every four aim at the player and end in
        // a dive (state 1); cycles 2 and 3 aim at home and stay in state 0.
        bool atPlayer = beeDives(e) % 4 < 2;
        const Vector3& goal = atPlayer ? playerPosition() : e.home;
        if (h == 1) {
            beeWait(e) = randomInt() & 127;
            e.target.x = goal.x;
            e.target.z = goal.z;
        }
        if (h == beeWait(e) + 130) {
            aiState(e) = atPlayer ? 1 : 0;
            aiFrames(e) = 0;
            setMotion(e.motion, MOTION_ATTACK);
            beeDives(e)++;
            // The new phase picks the bee's place on the ring in sevenths of a turn; the sine adds
            // a sway of up to 0.628, a tenth of a turn.
            e.phase = randomInt() & 7;
            return;
        }
        e.target.x += (goal.x - e.target.x) * 0.05f;
        e.target.z += (goal.z - e.target.z) * 0.05f;
        float u = static_cast<float>(e.phase & 7) * (2.0f * PI / 7.0f) +
                  0.628319f * sinf(0.04f * static_cast<float>(beeClock(e) + 2 * beeWait(e)));
        // The ring angle is taken relative to the camera's yaw, so a phase keeps its place on
        // screen as the camera turns.
        float px = e.target.x + BEE_RING * sinf(u - gCamera.yaw);
        float pz = e.target.z + BEE_RING * cosf(u - gCamera.yaw);
        float dx = px - e.position.x, dz = pz - e.position.z;
        float d = hypotf(dx, dz);
        // The bee faces the player, not the ring point it flies toward.
        if (d > 0.0f) turnEnemyTowardPlayer(e, 0.1f);
        // Within 1 of its ring point it gets no push.
        if (d > 1.0f) {
            e.velocity.x += 0.033f * dx / d;
            e.velocity.z += 0.033f * dz / d;
        }
        setMotion(e.motion, MOTION_STAND);
    } else if (aiState(e) == 1) {
        int32_t c = ++aiFrames(e);
        // It turns to the player until frame 19 and stings at 20; from frame 15 to 54 it dives at
        // 0.18 a frame while speeding forward.
        if (c == 20) spawnEnemyAttack(e, ATTACK_BEE_STING, SIDE_PARTY);
        if (c < 20) turnEnemyTowardPlayer(e, 0.1f);
        if (c >= 15 && c <= 54) {
            e.velocity.y = -0.18f;
            accelerateEnemy(e, 0.07f);
        }
        if (c == 70) backToState0(e);
    }
}

void thinkBomb(Enemy& e) {
    // A dead bomb slides and can be kicked.
    e.kicked = 1;
    e.guardMode = 1;
    hover(e);
    // One spark on each odd frame of its age.
    if (e.age & 1) fuseSpark(e);
    if (aiState(e) == STATE_BOMB_WAIT) {
        // No branch in this function enters state 8; once in it the bomb rests 240 frames.
        if (++aiFrames(e) == 240) backToState0(e);
    } else if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
        int32_t c = ++aiFrames(e);
        // On frame 1 it aims at a ring point and draws a wait of 0 to 63.
        if (c == 1) {
            ringAimWithWallTest(e, 8.0f, 3.0f, 1.0f);
            wanderWait(e) = randomInt() & 63;
        }
        walkWindow(e, c, 30, 60, 0.02f);
        // After 60 + wait frames (80 for a wait of 20) it rolls once: a one-in-three chance, and
        // within 15 of the player, to attack; otherwise it starts another wander.
        if (c - 30 >= wanderWait(e) + 30) {
            aiFrames(e) = 0;
            bool roll = randomInt() % 3 == 0;
            if (roll && distanceToPlayer(e) < 15.0f) {
                aiState(e) = 1;
                setMotion(e.motion, MOTION_ATTACK);
            }
        }
    } else if (aiState(e) == 1) {
        int32_t c = ++aiFrames(e);
        // The blast comes at frame 5 unless paralysed; it returns at 81.
        if (c == 5 && e.paralysis <= 0) {
            spawnEnemyAttack(e, ATTACK_BOMB_BLAST, SIDE_PARTY);
            playSoundEffect(SOUND_SPIT);
        }
        if (c == 81) backToState0(e);
    }
}

void thinkPumpkin(Enemy& e) {
    if (pumpkinAwake(e) == 0) {
        // Asleep on the ground until the player comes near.
        if (distanceToPlayer(e) < PUMPKIN_WAKE) pumpkinAwake(e) = 1;
        return;
    }
    float ground = e.groundHeight;
    if (aiState(e) == 0) {
        e.flying = 1;
        // Once awake it hovers 6.5 to 7.5 above its ground.
        keepBand(e, ground + 6.5f, ground + 7.5f, 0.019f, 0.02f);
        setMotion(e.motion, MOTION_STAND);
        int32_t c = ++aiFrames(e);
        if (c == 1) {
            ringAimWithWallTest(e, 2.0f, 3.0f, 0.0f);
            pumpkinWait(e) = randomInt() & 63;
        }
        walkWindow(e, c, 30, 60, 0.02f);
        if (c - 30 >= pumpkinWait(e) + 30) {
            aiFrames(e) = 0;
            // Too far when the wait ends, it stays in state 0 and starts a new wait.
            if (distanceToPlayer(e) < PUMPKIN_DROP_REACH) {
                pumpkinLanded(e) = 0;
                aiState(e) = 1;
                setMotion(e.motion, MOTION_ATTACK);
            }
        }
    } else if (aiState(e) == 1) {
        // The drop: it hurts on the way down, and the landing shakes the
        // screen once.
        e.flying = 0;
        int32_t c = ++aiFrames(e);
        // Within 0.5 of the ground only the first landing frame shakes the camera, since
        // pumpkinLanded keeps counting. Between 0.5 and 2.5 above it, each frame spawns a body
        // blow.
        if (e.position.y <= ground + 0.5f) {
            if (++pumpkinLanded(e) == 1) {
                startCameraShake(10, 4, 4, 1.0f);
                playSoundEffect(SOUND_QUAKE);
            }
        } else if (e.position.y < ground + 2.5f) {
            spawnEnemyAttack(e, ATTACK_BODY_BLOW, SIDE_PARTY);
        }
        if (c == 121) backToState0(e);
    }
}

void thinkPumpkinVariant1(Enemy& e) {
    e.guardMode = 1;
    if (aiState(e) == 0) {
        turnEnemyTowardPlayer(e, 0.03f);
        setMotion(e.motion, MOTION_STAND);
        if (++aiFrames(e) == 120) {
            aiFrames(e) = 0;
            aiState(e) = 1;
            pumpkinLanded(e) = 0;
            setMotion(e.motion, MOTION_ATTACK);
        }
    } else if (aiState(e) == 1) {
        // The spin slows its turn to a stop.
        e.flying = 0;
        // The turn step is 0.01 until frame 45, then falls 0.001 a frame to 0 at frame 55.
        float step = aiFrames(e) < 45 ? 0.01f : fmaxf(0.0f, 0.01f - static_cast<float>(aiFrames(e) - 45) * 0.001f);
        turnEnemyTowardPlayer(e, step);
        int32_t c = ++aiFrames(e);
        if (c == 5) spawnEnemyAttack(e, ATTACK_PUMPKIN_BEAM, SIDE_PARTY);
        if (c == 110) backToState0(e);
    }
    // Set last, so the spin motion replaces both states' motions every frame.
    setMotion(e.motion, MOTION_FLYER_SPIN);
}

void thinkPumpkinVariant2(Enemy& e) {
    if (e.firstThink) {
        e.firstThink = 0;
        // Each axis gets 0.1 to 0.5 with a random sign; the speed is rescaled to 0.25 below, so
        // only the direction lasts.
        float vx = randomUnit() * 0.4f + 0.1f;
        vx *= randomSign();
        float vz = randomUnit() * 0.4f + 0.1f;
        vz *= randomSign();
        e.velocity.x = vx;
        e.velocity.z = vz;
        e.noPlayerBlock = 1;
        spawnEnemyAttack(e, ATTACK_BODY, SIDE_PARTY);
    }
    e.guardMode = 1;
    Vector3& v = e.velocity;
    if (distanceToPlayer(e) > BOUNCER_HOMING) {
        const Vector3& p = playerPosition();
        // Keeps each axis's size but points it at the player.
        v.x = copysignf(fabsf(v.x), p.x - e.position.x);
        v.z = copysignf(fabsf(v.z), p.z - e.position.z);
    }
    float speed = hypotf(v.x, v.z);
    if (speed > 0.0f) {
        v.x *= BOUNCER_SPEED / speed;
        v.z *= BOUNCER_SPEED / speed;
    }
    const EnemyKind& kind = enemyKindOf(e);
    // Probes the four axis directions out to twice the kind's scaled wall radius.
    float reach = 2.0f * kind.scale * kind.wallRadius;
    for (int32_t i = 0; i < 4; i++) {
        float a = static_cast<float>(i) * (PI / 2.0f);
        float dx = reach * sinf(a), dz = reach * cosf(a);
        float t = 0.0f;
        CollisionHit hit = {};
        if (!castMapSegment(e.position.x, e.position.y + 0.6f, e.position.z, dx, 0.0f, dz, &t, &hit)) continue;
        if (t >= 1.0f || !bouncesOff(hitSurface(hit))) continue;
        // It is pushed back by the part of the probe past the hit, and the matching component
        // flips: probes 0 and 2 lie along z, 1 and 3 along x.
        e.position.x -= (1.0f - t) * dx;
        e.position.z -= (1.0f - t) * dz;
        if (i % 2 == 0) v.z = -v.z;
        else v.x = -v.x;
    }
    setMotion(e.motion, MOTION_FLYER_ROLL);
    // Spins 0.25 a frame, kept within PI.
    e.yaw += 0.25f;
    if (e.yaw > PI) e.yaw -= 2.0f * PI;
}

void thinkGhost(Enemy& e) {
    if (e.firstThink) {
        e.firstThink = 0;
        // Starts invisible, busy and passing through the player.
        e.alpha = 0;
        e.busy = e.noPlayerBlock = 1;
    }
    if (aiState(e) == 0) {
        // Fades out, reappears near the player and fades in; out of reach
        // until it is whole again.
        setMotion(e.motion, MOTION_STAND);
        int32_t c = ++aiFrames(e);
        if (c == 1) ghostWait(e) = randomInt() % 30;
        // Fades out 16 a frame until appear (frame 90 to 119), then teleports and fades in; alpha
        // passes 255 on its 16th frame in and it becomes solid, 15 frames before the shot at wait
        // + 120.
        int32_t appear = ghostWait(e) + 90;
        if (c < appear) {
            e.alpha = e.alpha > GHOST_FADE_STEP ? e.alpha - GHOST_FADE_STEP : 0;
            e.busy = e.noPlayerBlock = 1;
        }
        if (c == appear) ghostTeleport(e);
        if (c >= appear) {
            e.alpha += GHOST_FADE_STEP;
            if (e.alpha > 255) {
                e.alpha = 255;
                e.busy = e.noPlayerBlock = 0;
            }
        }
        if (c == ghostWait(e) + 120) {
            aiFrames(e) = 0;
            aiState(e) = 1;
        }
    } else if (aiState(e) == 1) {
        ghostShot(e);
    }
}

void thinkGhostVariant(Enemy& e) {
    if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
        // Wanders within 10; it shoots only when wanderStep reports 1 while it is on the ground.
        if (wanderStep(e, 10.0f, 20, 0.025f, 5, 30, 0) == 1 && enemyOnGround(e)) {
            swoopClock(e) = aiFrames(e) = 0;
            aiState(e) = 1;
            setMotion(e.motion, MOTION_ATTACK);
        }
    } else if (aiState(e) == 1) {
        ghostShot(e);
    }
}

void thinkSalamander(Enemy& e) {
    e.noPlayerBlock = 1;
    if (e.firstThink) {
        e.firstThink = 0;
        spawnEnemyAttack(e, ATTACK_SALAMANDER_BODY, SIDE_PARTY);
        turnEnemyTowardPlayer(e, 1.0f);
        e.guardMode = 1;
        // A random turn sense and a wobble start from 0 to 255.
        turnSense(e) = randomInt() & 1;
        wobblePhase(e) = randomInt() & 255;
    }
    // Over 30 from the player, past 900 think frames, or over 35 from home, it leaves for good.
    if (distanceToPlayer(e) > SALAMANDER_LOSES_PLAYER || aiFrames(e) > SALAMANDER_LIFE ||
        horizontalDistance(e.position, e.home) > SALAMANDER_LEASH) {
        removeForGood(e);
        return;
    }
    wobblePhase(e) = (wobblePhase(e) + 1) & 255;
    float wobble = sinf(static_cast<float>(wobblePhase(e)) * (2.0f * PI / 256.0f));
    // Flames on every other frame, 2.5 to 4.5 above it and spread up to 1.5 either way along x
    // only.
    if (aiFrames(e) % 2 == 0) {
        float x = e.position.x + (randomUnit() - 0.5f) * 3.0f;
        float y = e.position.y + 2.0f * randomUnit() + 2.5f;
        spawnEffect(nullptr, x, y, e.position.z, PARTICLE_FLAME, 0.5f, EFFECT_LIFETIME_DEFAULT, 0.0f,
                    EFFECT_ATTACH_FREE);
    }
    // It swerves one way, then the other, then homes in.
    setMotion(e.motion, MOTION_STAND);
    // A 380-frame cycle: it swerves one way for 60 frames, back for 60, then homes in on the
    // player for 260.
    int32_t g = ++aiFrames(e) % 380;
    float swerve = turnSense(e) == 0 ? 0.02f : -0.02f;
    if (g < 60) e.yaw += swerve;
    else if (g < 120) e.yaw -= swerve;
    else turnEnemyTowardPlayer(e, 0.03f);
    // The push wobbles between 0.015 and 0.025 over a 256-frame wave.
    accelerateEnemy(e, 0.005f * wobble + 0.02f);
}
