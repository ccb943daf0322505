// dungeon/walking_enemies.cpp: the behaviours of the kinds that walk on
// the ground: slimes, the wander-and-charge kinds (skeletons among them),
// knights, the rabbit, the ordinary mushroom, ropers, kobolds and the
// wanderer. Each wanders, lines up with the player and then lunges,
// charges or shoots; thinkEnemy runs them once a frame.
#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/enemy_behaviours.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field_state.h"

namespace {

constexpr int32_t SIDE_PARTY = 1;   // the enemies' attacks hit the party

// A charge along the heading of the stretch, which is not re-aimed: with
// t = ai[1] - 1, accelerate while first <= t < last.
void chargeStep(Enemy& e, int32_t first, int32_t last, float a) {
    // t is one less than the frame count, so the caller must already have advanced aiFrames this
    // frame; with chargeStep(e, 1, 40, a) it accelerates while aiFrames runs from 2 to 40.
    int32_t t = aiFrames(e) - 1;
    if (t >= first && t < last) accelerateEnemy(e, a);
}

// ---- Slimes.
constexpr float SLIME_HOP = 0.3f;
constexpr float SLIME_LUNGE_LEAP = 0.5f;
constexpr float SLIME_LUNGE_ACCELERATION = 0.03f;

// Per-colour timing for the slime's walk and lunge: frames before hopping starts, acceleration
// while walking, and the lunge frame at which it returns to wandering.
struct SlimeSteps {
    int32_t hopDelay;
    float walkAcceleration;
    int32_t lungeLength;
};

// Red waits 15 frames, yellow starts at once, and every other kind (blue, pink, iron among them)
// takes the slow 30-frame default.
SlimeSteps slimeSteps(int32_t kind) {
    if (kind == KIND_SLIME_RED) return {15, 0.012f, 90};
    if (kind == KIND_SLIME_YELLOW) return {0, 0.014f, 60};
    return {30, 0.01f, 90};
}

// One stretch of the hopping walk: on its first frame it draws 0..63 extra frames (0..31 for
// yellow) and picks a heading from the player's position.
void slimeHopWalk(Enemy& e, const SlimeSteps& steps) {
    int32_t c = ++aiFrames(e);
    if (c == 1) {
        walkExtraFrames(e) = randomInt() & 63;
        if (e.kind == KIND_SLIME_YELLOW) walkExtraFrames(e) /= 2;
        axisPick(e, playerPosition().x, playerPosition().z, 5.0f, 0.0f);
    }
    // Before hopDelay it neither moves nor hops; with yellow's delay of 0, t simply equals c.
    if (c < steps.hopDelay) return;
    int32_t t = c - steps.hopDelay;
    bool grounded = enemyOnGround(e);
    // Three hops per stretch, only when grounded on those exact frames, so a slime still airborne
    // then misses that hop.
    if (grounded && (t == 2 || t == 18 || t == 34)) e.velocity.y = SLIME_HOP;
    if (t >= 1 && t < 40) accelerateEnemy(e, steps.walkAcceleration);
    // Example: blue, delay 30 and 40 extra frames, ends the stretch at c = 100; only pink goes on
    // to spit, the others lunge.
    if (t >= walkExtraFrames(e) + 30) {
        aiFrames(e) = 0;
        // In the air it only starts another stretch.
        if (grounded) aiState(e) = e.kind == KIND_SLIME_PINK ? 2 : 1;
    }
}

// Leaps on t = 1 and pushes along its heading for t 1..29; the lunge ends at t = lungeLength, 90
// or 60 frames.
void slimeLunge(Enemy& e, const SlimeSteps& steps) {
    int32_t t = ++aiFrames(e) - 1;
    if (t == 1) e.velocity.y = SLIME_LUNGE_LEAP;
    chargeStep(e, 1, 30, SLIME_LUNGE_ACCELERATION);
    if (t == steps.lungeLength) aiState(e) = aiFrames(e) = 0;
}

// Two hops at frames 2 and 17, each followed three frames later by a spit, then back to wandering
// at frame 30.
void slimeSpit(Enemy& e) {
    int32_t c = ++aiFrames(e);
    if (c == 2 || c == 17) e.velocity.y = SLIME_HOP;
    if (c == 5 || c == 20) {
        spawnEnemyAttack(e, ATTACK_SPIT, SIDE_PARTY);
        playSoundEffect(SOUND_SPIT);
    }
    if (c == 30) aiState(e) = aiFrames(e) = 0;
}

// ---- The wander-and-charge kinds.
constexpr int32_t STATE_RETURN_HOME = 8;

// ---- Knights.
constexpr int32_t STATE_BLOCK_RECOIL = 4;
constexpr int32_t BLOCK_RECOIL_FRAMES = 20;

// These fields are passed straight to wanderStep, except chargeAcceleration, chargeLength and
// shieldDrop, which shape the charge.
struct KnightSteps {
    int32_t lineUpDelay;
    float walkSpeed;
    int32_t wait;
    int32_t walkFrames;
    int32_t stretches;          // whole stretches walked before a line-up counts
    float chargeAcceleration;   // the line-up range is 260 times it
    int32_t chargeLength;
    int32_t shieldDrop;         // charge frames with the shield up
};

// Indexed by kind - KIND_KNIGHT_BLUE, so the five knight kinds must be consecutive in this order;
// e.g. gold lines up within 0.04 × 260 = 10.4.
constexpr KnightSteps KNIGHT_STEPS[5] = {
    {40, 0.015f, 20, 40, 2, 0.03f, 60, 5},    // knight_blue
    {30, 0.02f, 30, 20, 1, 0.03f, 80, 10},    // knight_gray
    {20, 0.035f, 5, 30, 1, 0.04f, 90, 20},    // knight_gold
    {20, 0.02f, 0, 15, 0, 0.04f, 70, 20},     // knight_green
    {20, 0.025f, 5, 30, 0, 0.05f, 50, 20},    // knight_red
};

// ---- The rabbit.
constexpr float RABBIT_DODGE_REACH = 4.0f;
// The rabbit dodges only during the first 20 frames of the player's attack, when it is within 4
// units.
constexpr int32_t PLAYER_ATTACKING = 2;
constexpr int32_t DODGE_FRAMES_OF_ATTACK = 20;
constexpr int32_t STATE_DODGE = 2;

// ---- The mushroom.
constexpr int32_t MUSHROOM_STRETCH = 40;
// Six 40-frame stretches, 240 frames in all, before the mushroom rushes.
constexpr int32_t MUSHROOM_STRETCHES = 6;
constexpr int32_t MUSHROOM_GROUNDED_HOP = 8;   // it hops on the grounded frame after this many

// ---- Ropers.
constexpr float AMBUSH_DISTANCE = 18.0f;

// Per-frame acceleration toward the player and the turn rate handed to turnEnemyTowardPlayer.
struct RoperSteps {
    float walk;
    float turn;
};

RoperSteps roperSteps(int32_t kind) {
    switch (kind) {
    case KIND_ROPER_GREEN: return {0.015f, 0.03f};
    case KIND_ROPER_RED: return {0.023f, 0.03f};
    case KIND_ROPER_BLUE: return {0.02f, 0.04f};
    case KIND_ROPER_YELLOW: return {0.027f, 0.05f};
    case KIND_ROPER_PINK: return {0.023f, 0.05f};
    default: return {0.025f, 0.06f};   // the three large ropers
    }
}

// ---- Kobolds.
constexpr int32_t SQUAD_MEMBERS = 3;
// Every 120 frames of the leader's count: aiming pose from frame 30 and a throw at frame 56.
constexpr int32_t VOLLEY_PERIOD = 120;
constexpr int32_t VOLLEY_AIM = 30;
constexpr int32_t VOLLEY_SHOT = 56;

// Shared by knights, the rabbit and kobolds; resetting aiFrames makes the attack's frame timings
// count from 1.
void enterAttack(Enemy& e) {
    aiState(e) = 1;
    aiFrames(e) = 0;
    setMotion(e.motion, MOTION_ATTACK);
}

// A squad is recognised by kind and an exactly equal home, which formSquad copies from the leader;
// a includes itself when alive.
bool sameSquad(const Enemy& a, const Enemy& b) {
    return b.state == ENEMY_ALIVE && b.kind == a.kind && b.home.x == a.home.x && b.home.z == a.home.z;
}

// The squad's leader calls three more kobolds to its line.
void formSquad(Enemy& leader, int32_t axis) {
    // Axis 1 lines members up at +2, +4 and +6 along z, facing +x; axis 2 lines them up along x,
    // facing the negative z direction.
    float facing = axis == 1 ? PI / 2.0f : PI;
    for (int32_t i = 1; i <= SQUAD_MEMBERS; i++) {
        float step = 2.0f * static_cast<float>(i);
        const Vector3& at = leader.position;
        Enemy* m = axis == 1 ? spawnEnemy(at.x, at.y, at.z + step, leader.kind)
                             : spawnEnemy(at.x + step, at.y, at.z, leader.kind);
        if (!m) continue;   // the pool is full: the squad does without
        squadSlot(*m) = 2 * i;
        m->home = leader.home;
        m->variant = 2;
        m->state = ENEMY_ALIVE;
        m->yaw = facing;
        m->summoned = 1;
    }
    leader.yaw = facing;
}

// The leader alone advances aiFrames and aims, and copies both onto every member, so the whole
// squad poses and throws in step.
void thinkKoboldSquad(Enemy& e) {
    int32_t axis = squadAxis(e);   // the leader's line, 1 along z or 2 along x; members have 0
    if (axis != 0 && e.firstThink) {
        e.firstThink = 0;
        formSquad(e, axis);
    }
    // Read before the leader's increment, so the volley timing uses last frame's count.
    int32_t c = aiFrames(e);
    if (axis != 0) {
        aiFrames(e)++;
        const Vector3& p = playerPosition();
        // The line runs along z, so it faces the player along x: π/2 toward larger x, 3π/2
        // otherwise.
        if (axis == 1) e.yaw = p.x > e.position.x ? PI / 2.0f : 3.0f * PI / 2.0f;
        else e.yaw = p.z > e.position.z ? 0.0f : PI;
    }
    setMotion(e.motion, c % VOLLEY_PERIOD >= VOLLEY_AIM ? MOTION_ATTACK : MOTION_STAND);
    if (c % VOLLEY_PERIOD == VOLLEY_SHOT && e.paralysis <= 0) {
        spawnEnemyAttack(e, ATTACK_KOBOLD_THROW, SIDE_PARTY);
        playSoundEffect(SOUND_BOW);
    }
    bool hit = false;
    for (Enemy& o : gEnemies) {
        if (!sameSquad(e, o)) continue;
        if (axis != 0 && &o != &e) {
            aiFrames(o) = aiFrames(e);
            o.yaw = e.yaw;
        }
        // One flinching or hit-stunned member, the thinker included, is enough to break the whole
        // squad.
        hit = hit || o.flinchTimer > 0 || o.hitStun > 0;
    }
    if (!hit) return;
    // A hit breaks the formation into single archers.
    for (Enemy& o : gEnemies) {
        if (!sameSquad(e, o)) continue;
        // Variant 1 sends each of them down thinkKobold's archer path from the next think on.
        o.variant = 1;
        aiFrames(o) = 0;
    }
}

}  // namespace

// The body attack is spawned once, on the first think; the state picks walk (0), lunge (1) or spit
// (2).
void thinkSlime(Enemy& e) {
    if (e.firstThink) {
        e.firstThink = 0;
        spawnEnemyAttack(e, ATTACK_SLIME_BODY, SIDE_PARTY);
    }
    setMotion(e.motion, MOTION_STAND);
    // Recomputed each frame from the kind, so the table is the only source of timing.
    SlimeSteps steps = slimeSteps(e.kind);
    if (aiState(e) == 0) slimeHopWalk(e, steps);
    else if (aiState(e) == 1) slimeLunge(e, steps);
    else if (aiState(e) == 2) slimeSpit(e);
    // The iron slime is neither knocked back nor interrupted by hits.
    if (e.kind == KIND_SLIME_IRON) e.guardMode = 1;
}

void thinkWanderCharge(Enemy& e) {
    if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
        int32_t c = ++aiFrames(e);
        // Aims on the stretch's first frame and draws 0..63 extra frames; e.g. 10 extra ends the
        // stretch at c = 70.
        if (c == 1) {
            ringAim(e, 8.0f);
            walkExtraFrames(e) = randomInt() & 63;
        }
        walkWindow(e, c, 30, 40, 0.02f);
        if (c - 30 >= walkExtraFrames(e) + 30) {
            aiFrames(e) = 0;
            // An airborne enemy only starts another stretch rather than charging.
            if (enemyOnGround(e)) {
                aiState(e) = 1;
                setMotion(e.motion, MOTION_ATTACK);
            }
        }
    } else if (aiState(e) == 1) {
        // Spawns the attack on frame 13, pushes on frames 2..40 and ends at aiFrames 91.
        if (++aiFrames(e) == 13) spawnEnemyAttack(e, ATTACK_CHARGE, SIDE_PARTY);
        chargeStep(e, 1, 40, 0.04f);
        if (aiFrames(e) - 1 == 90) aiState(e) = aiFrames(e) = 0;
    } else if (aiState(e) == STATE_RETURN_HOME) {
        aiFrames(e)++;
        // Velocity is 5% of the remaining gap each frame, so it slows as it nears home; after 90
        // frames it wanders again whether it arrived or not.
        e.velocity.x = (e.home.x - e.position.x) * 0.05f;
        e.velocity.z = (e.home.z - e.position.z) * 0.05f;
        if (aiFrames(e) == 90) aiState(e) = aiFrames(e) = 0;
    }
}

void thinkKnight(Enemy& e) {
    const KnightSteps& k = KNIGHT_STEPS[e.kind - KIND_KNIGHT_BLUE];
    if (e.firstThink) e.firstThink = 0;
    // The shield is up but late in the charge.
    e.blocking = 1;
    // Outside the charge, the recoil state included, the shield stays up; blue lowers it from
    // charge frame 5, gold from frame 20.
    if (aiState(e) == 1 && aiFrames(e) >= k.shieldDrop) e.blocking = 0;
    if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
        // Charging needs both a line-up reported by wanderStep and solid ground; the stretch count
        // restarts for the next approach.
        if (wanderStep(e, k.chargeAcceleration * 260.0f, k.lineUpDelay, k.walkSpeed, k.wait, k.walkFrames,
                       k.stretches) == 1 &&
            enemyOnGround(e)) {
            walkStretches(e) = 0;
            enterAttack(e);
        }
    } else if (aiState(e) == 1) {
        if (++aiFrames(e) == 20) spawnEnemyAttack(e, ATTACK_KNIGHT_CHARGE, SIDE_PARTY);
        // Pushes on t 15..34 and ends at t = chargeLength, e.g. gold's charge lasts 90 frames.
        chargeStep(e, 15, 35, k.chargeAcceleration);
        if (aiFrames(e) - 1 == k.chargeLength) aiState(e) = aiFrames(e) = 0;
    } else if (aiState(e) == STATE_BLOCK_RECOIL) {
        // The hit resolution put it here on a blocked blow.
        if (++aiFrames(e) == BLOCK_RECOIL_FRAMES) {
            aiState(e) = aiFrames(e) = 0;
            setMotion(e.motion, MOTION_WALK);
        }
    }
}

void thinkRabbit(Enemy& e) {
    if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
        int32_t c = ++aiFrames(e);
        if (c == 1) {
            ringAimWithWallTest(e, 2.0f, 3.0f, 0.0f);
            walkExtraFrames(e) = randomInt() & 63;
        }
        // Checked every wander frame before walking, so a dodge cuts a stretch short at any point.
        if (gParty.actionState == PLAYER_ATTACKING && gParty.actionFrame < DODGE_FRAMES_OF_ATTACK &&
            distanceToPlayer(e) < RABBIT_DODGE_REACH) {
            aiFrames(e) = 0;
            aiState(e) = STATE_DODGE;
            // Facing the player makes the negative acceleration below carry it straight away.
            e.yaw = bearingToPlayer(e);
        } else {
            walkWindow(e, c, 30, 60, 0.02f);
            if (c - 30 >= walkExtraFrames(e) + 30) {
                aiFrames(e) = 0;
                if (enemyOnGround(e)) enterAttack(e);
            }
        }
    } else if (aiState(e) == 1) {
        int32_t c = ++aiFrames(e);
        // Hops on frame 2, spawns its attack on frame 5, pushes on frames 2..30 and resumes
        // wandering on frame 41.
        if (c == 2) e.velocity.y = 0.6f;
        if (c == 5) spawnEnemyAttack(e, ATTACK_CHARGE, SIDE_PARTY);
        chargeStep(e, 1, 30, 0.04f);
        if (c == 41) aiState(e) = aiFrames(e) = 0;
    } else if (aiState(e) == STATE_DODGE) {
        // A back-flip away from the player; a leap over the attack only
        // where there is room behind.
        int32_t t = ++aiFrames(e) - 1;
        if (t < 30) accelerateEnemy(e, -0.04f);
        // Only on the first dodge frame, probing 3 units behind it from a raised point; with no
        // room it just backs off on the ground.
        if (t == 0 && segmentFree(e.position.x, e.position.y + 1.0f, e.position.z, -3.0f * sinf(e.yaw), 0.0f,
                                  -3.0f * cosf(e.yaw))) {
            e.busy = 1;
            e.velocity.y = 0.6f;
        }
        // Cleared from frame 6 whether or not the leap set it; the dodge lasts 61 frames.
        if (t >= 6) e.busy = 0;
        if (t == 60) aiState(e) = aiFrames(e) = 0;
    }
}

void thinkMushroom(Enemy& e) {
    if (e.firstThink) {
        e.firstThink = 0;
        spawnEnemyAttack(e, ATTACK_BODY, SIDE_PARTY);
    }
    if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
        int32_t c = ++aiFrames(e);
        if (c == 1) ringAim(e, 8.0f);
        if (c < MUSHROOM_STRETCH) {
            accelerateEnemy(e, 0.02f);
            // The grounded counter carries over between stretches; on the ninth grounded frame it
            // hops and re-aims at a random point 3 units from the player.
            if (enemyOnGround(e) && ++mushroomGroundFrames(e) > MUSHROOM_GROUNDED_HOP) {
                mushroomGroundFrames(e) = 0;
                e.velocity.y = 0.6f;
                // A new heading toward a point near the player.
                float theta = randomUnit() * (2.0f * PI);
                const Vector3& p = playerPosition();
                axisPick(e, p.x + 3.0f * sinf(theta), p.z + 3.0f * cosf(theta), 5.0f, 1.0f);
            }
        }
        if (c == MUSHROOM_STRETCH) {
            aiFrames(e) = 0;
            if (++walkStretches(e) == MUSHROOM_STRETCHES) {
                walkStretches(e) = 0;
                aiState(e) = 1;
                setMotion(e.motion, MOTION_ATTACK);
            }
        }
    } else if (aiState(e) == 1) {
        // The rush: the body itself hurts.
        aiFrames(e)++;
        // The rush pushes on frames 2..40 and ends after 90 frames.
        chargeStep(e, 1, 40, 0.04f);
        if (aiFrames(e) - 1 == 90) aiState(e) = aiFrames(e) = 0;
    }
}

void thinkRoper(Enemy& e) {
    // Set on every think, not only the first.
    e.noPlayerBlock = 1;
    if (e.firstThink) {
        e.firstThink = 0;
        spawnEnemyAttack(e, ATTACK_ROPER_BODY, SIDE_PARTY);
        turnEnemyTowardPlayer(e, 1.0f);
        if (e.variant == 1) {
            // Calls a second roper to the far side of the player.
            const Vector3& p = playerPosition();
            float dx = p.x - e.position.x, dz = p.z - e.position.z;
            // The second roper goes on the player's dominant axis: e.g. dx = -10, dz = 4 uses
            // ALONG_X with side -18, trying (-18, 0), then (0, 18), then (0, -18).
            float side = (fabsf(dx) > fabsf(dz) ? dx : dz) < 0.0f ? -AMBUSH_DISTANCE : AMBUSH_DISTANCE;
            const float ALONG_X[3][2] = {{side, 0.0f}, {0.0f, AMBUSH_DISTANCE}, {0.0f, -AMBUSH_DISTANCE}};
            const float ALONG_Z[3][2] = {{0.0f, side}, {AMBUSH_DISTANCE, 0.0f}, {-AMBUSH_DISTANCE, 0.0f}};
            const float(*offsets)[2] = fabsf(dx) > fabsf(dz) ? ALONG_X : ALONG_Z;
            for (int32_t i = 0; i < 3; i++) {
                float ox = offsets[i][0], oz = offsets[i][1];
                // The first offset with a free segment from the player is used; a failed spawn
                // there still ends the search. Variant 2 keeps the new roper from calling another.
                if (!segmentFree(p.x, 0.7f, p.z, ox, 0.5f, oz)) continue;
                Enemy* second = spawnEnemy(p.x + ox, 0.0f, p.z + oz, e.kind);
                if (second) {
                    second->variant = 2;
                    second->summoned = 1;
                }
                break;
            }
        }
    }
    if (e.kind == KIND_ROPER_BLUE || e.kind == KIND_ROPER_YELLOW) e.guardMode = 2;
    if (e.kind >= KIND_ROPER_LARGE_GREEN && e.kind <= KIND_ROPER_LARGE_BLUE) e.guardMode = 1;
    // A copy, so pink's standstill zeroes walking for this frame only.
    RoperSteps steps = roperSteps(e.kind);
    if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
        int32_t c = ++aiFrames(e);
        // Only blue leaves state 0: after 121..135 frames of approach it backs off.
        if (e.kind == KIND_ROPER_BLUE) {
            if (c == 1) walkExtraFrames(e) = randomInt() % 15;
            if (c > walkExtraFrames(e) + 120) {
                aiFrames(e) = 0;
                aiState(e) = 1;
            }
        } else if (e.kind == KIND_ROPER_PINK) {
            // It rests, then glows and stands firm.
            int32_t d = c % 400;
            e.guardMode = 0;
            if (d >= 30 && d < 60) steps.walk = 0.0f;
            if (d >= 60 && d < 180) {
                walkStretches(e)++;
                e.guardMode = 1;
            }
            if (d >= 30 && d < 180 && walkStretches(e) % 4 == 0) {
                float y = e.position.y + randomUnit() + 0.5f;
                spawnEffect(nullptr, e.position.x, y, e.position.z, PARTICLE_FLAME, 0.5f, EFFECT_LIFETIME_DEFAULT,
                            0.0f, EFFECT_ATTACH_FREE);
            }
        }
        // Every roper kind in state 0 turns and walks toward the player each frame.
        turnEnemyTowardPlayer(e, steps.turn);
        accelerateEnemy(e, steps.walk);
    } else if (aiState(e) == 1 && e.kind == KIND_ROPER_BLUE) {
        // Backs off for 20 frames, then only turns.
        turnEnemyTowardPlayer(e, steps.turn);
        // The extra wait is drawn on frame 1, after that frame's backing off, and it turns back to
        // approaching once aiFrames passes extra + 30.
        if (aiFrames(e) < 20) accelerateEnemy(e, -steps.walk);
        if (++aiFrames(e) == 1) walkExtraFrames(e) = randomInt() % 15;
        if (aiFrames(e) > walkExtraFrames(e) + 30) aiState(e) = aiFrames(e) = 0;
    }
}

void thinkKobold(Enemy& e) {
    if (e.variant == 2) {
        thinkKoboldSquad(e);
        return;
    }
    bool archer = e.variant == 1;
    if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
        // Archers line up from 18 units away, lungers from 8.
        if (wanderStep(e, archer ? 18.0f : 8.0f, 20, 0.025f, 5, 30, 0) == 1 && enemyOnGround(e)) {
            walkStretches(e) = 0;
            enterAttack(e);
        }
    } else if (aiState(e) == 1 && archer) {
        // Throws on frame 26 unless paralysed, with the volley's sound; ends at frame 91.
        if (++aiFrames(e) == 26 && e.paralysis <= 0) {
            spawnEnemyAttack(e, ATTACK_KOBOLD_THROW, SIDE_PARTY);
            playSoundEffect(SOUND_BOW);
        }
        if (aiFrames(e) == 91) aiState(e) = aiFrames(e) = 0;
    } else if (aiState(e) == 1) {
        if (++aiFrames(e) == 20) {
            spawnEnemyAttack(e, ATTACK_LUNGE, SIDE_PARTY);
            playSoundEffect(SOUND_LUNGE);
        }
        chargeStep(e, 15, 35, 0.05f);
        int32_t t = aiFrames(e) - 1;
        // On even frames 15..34, while it charges, ten dust puffs appear 2 units ahead at blade
        // height.
        if (t >= 15 && t < 35 && t % 2 == 0) {
            // Dust ahead of the blade.
            float x = e.position.x + 2.0f * sinf(e.yaw) + (randomUnit() - 0.5f) * 0.2f;
            float z = e.position.z + 2.0f * cosf(e.yaw) + (randomUnit() - 0.5f) * 0.2f;
            spawnEffect(nullptr, x, e.position.y + 1.5f, z, PARTICLE_LUNGE_DUST, 0.5f, EFFECT_LIFETIME_DEFAULT, 0.0f,
                        EFFECT_ATTACH_FREE);
        }
        if (aiFrames(e) == 91) aiState(e) = aiFrames(e) = 0;
    }
}

void thinkWanderer(Enemy& e) {
    // Never attacks, and attacks pass over it.
    e.busy = 1;
    e.noPlayerBlock = 0;
    // The same stretch as the other wanderers, with no state: e.g. 20 extra frames ends it at c =
    // 110.
    int32_t c = ++aiFrames(e);
    if (c == 1) {
        walkExtraFrames(e) = randomInt() & 63;
        axisPick(e, playerPosition().x, playerPosition().z, 5.0f, 0.0f);
    }
    walkWindow(e, c, 30, 60, 0.02f);
    if (c - 30 >= walkExtraFrames(e) + 60) aiFrames(e) = 0;
    // Only horizontal speed counts, so a fall alone does not start the walk animation.
    float speed = sqrtf(e.velocity.x * e.velocity.x + e.velocity.z * e.velocity.z);
    setMotion(e.motion, speed > 0.02f ? MOTION_WALK : MOTION_STAND);
}
