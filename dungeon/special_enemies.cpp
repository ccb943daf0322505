// dungeon/special_enemies.cpp: the behaviours that place their enemy
// themselves rather than steer it: a trap's minions circling their trap,
// the burrowing and pop-up mushrooms, and the stone golem turrets.
// thinkEnemy runs them once a frame; the mushrooms and the minions run
// even while their enemy flinches.
#include <cmath>
#include <cstdio>

#include "adventurers/adventurers_state.h"
#include "dungeon/enemy_behaviours.h"
#include "engine/debug_text.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field_state.h"

namespace {

constexpr int32_t SIDE_PARTY = 1;   // the enemies' attacks hit the party

// ---- The orbiting minions.
constexpr float ORBIT_RADIUS = 10.0f;
constexpr int32_t ORBIT_BREATH = 300;   // frames to shrink the full radius (it turns back at 280)
constexpr int32_t ORBIT_TURN_BACK = 280;

// ---- The mushrooms.
constexpr int32_t BURROW_CYCLE = 140;
constexpr int32_t BURROW_DIVE = 40;
constexpr int32_t BURROW_NEW_SPOT = 60;
constexpr int32_t BURROW_RISE = 130;
constexpr int32_t BURROW_SPOT_TRIES = 100;
constexpr float BURROW_DEPTH = 4.0f;      // held here, out of sight and reach
constexpr float BURROW_STEP = 0.5f;
constexpr float NO_HOME_BELOW = -100.0f;
constexpr float NO_GROUND_BELOW = -500.0f;
constexpr int32_t NO_GROUND_FRAMES = 300;

// ---- The stone golems.
constexpr int32_t CLUSTER_MEMBERS = 3;
constexpr int32_t CLUSTER_TURN = 360;
constexpr int32_t CLUSTER_CYCLE = 400;
constexpr int32_t VOLLEY_FRAMES[4] = {2, 10, 18, 26};

bool stunned(const Enemy& e) { return e.flinchTimer > 0 || e.hitStun > 0; }

void removeForGood(Enemy& e) {
    e.state = ENEMY_FREE;
    e.respawnTimer = 0;
}

void setFloatPosition(Enemy& e, const Vector3& p) {
    e.aiFloat[0] = p.x;
    e.aiFloat[1] = p.y;
    e.aiFloat[2] = p.z;
}

// The ground under where it is heading; a mushroom over no ground for 300
// frames is gone for good. False when it was removed.
bool refreshGround(Enemy& e) {
    CollisionHit hit = {};
    if (findGroundUnder(e.position.x + e.velocity.x, e.position.y + 8.0f, e.position.z + e.velocity.z, &hit))
        e.groundHeight = hit.floorHeight;
    if (e.groundHeight < NO_GROUND_BELOW && ++noGroundFrames(e) > NO_GROUND_FRAMES) {
        removeForGood(e);
        return false;
    }
    return true;
}

// Dust where it is going to come up.
void riseDust(Enemy& e, int32_t c) {
    if (c > 90 && c < 120)
        spawnEffectObject(nullptr, e.aiFloat[0], e.groundHeight, e.aiFloat[2], EFFECT_DUST_PUFF, 0.15f, 1);
}

// Deep under the ground it is held there, out of sight and reach.
void holdBelowGround(Enemy& e) {
    float floor = e.groundHeight - BURROW_DEPTH;
    if (e.aiFloat[1] < floor) {
        e.aiFloat[1] = floor;
        e.scaleX = e.hitSize = 0.0f;
    }
}

void placeAtFloatPosition(Enemy& e) { e.position = Vector3{e.aiFloat[0], e.aiFloat[1], e.aiFloat[2]}; }

// A free spot near home for the burrower to come up at; with none it
// comes up where it went down.
void pickSurfacingSpot(Enemy& e) {
    const EnemyKind& kind = enemyKindOf(e);
    for (int32_t i = 0; i < BURROW_SPOT_TRIES; i++) {
        float d = (randomUnit() + 1.0f) * 4.0f + 2.0f * kind.scale * kind.wallRadius;
        float a = randomUnit() * (2.0f * PI);
        float dx = d * sinf(a), dz = d * cosf(a);
        if (!segmentFree(e.home.x, e.home.y, e.home.z, dx, 0.0f, dz)) continue;
        e.aiFloat[0] = e.home.x + dx;
        e.aiFloat[1] = e.home.y;
        e.aiFloat[2] = e.home.z + dz;
        return;
    }
}

void golemVolley(Enemy& e, bool whileParalysed) {
    for (int32_t f : VOLLEY_FRAMES) {
        if (aiFrames(e) != f || (!whileParalysed && e.paralysis > 0)) continue;
        spawnEnemyAttack(e, ATTACK_SPIT, SIDE_PARTY);
        playSoundEffect(SOUND_SPIT);
    }
}

bool sameCluster(const Enemy& a, const Enemy& b) {
    return b.state == ENEMY_ALIVE && b.kind == a.kind && b.home.x == a.home.x && b.home.y == a.home.y &&
           b.home.z == a.home.z;
}

}  // namespace

void thinkOrbitingMinion(Enemy& e) {
    if (e.firstThink) {
        e.firstThink = 0;
        spawnEnemyAttack(e, ATTACK_SLIME_BODY, SIDE_PARTY);
    }
    // The ring of eight breathes in and out while it turns.
    float r = ORBIT_RADIUS - static_cast<float>(aiFrames(e)) * ORBIT_RADIUS / static_cast<float>(ORBIT_BREATH);
    float a = static_cast<float>(e.orbitSlot) * (2.0f * PI / 8.0f) + static_cast<float>(orbitClock(e)) * 0.015f;
    e.position = Vector3{e.orbitCentre.x + r * sinf(a), e.orbitCentre.y, e.orbitCentre.z + r * cosf(a)};
    orbitClock(e)++;
    if (orbitClosing(e) == 0) {
        if (++aiFrames(e) == ORBIT_TURN_BACK) orbitClosing(e) = 1;
    } else if (--aiFrames(e) == 0) {
        orbitClosing(e) = 0;
    }
}

void thinkMushroomVariant1(Enemy& e) {
    if (e.firstThink) {
        e.firstThink = 0;
        spawnEnemyAttack(e, ATTACK_BODY, SIDE_PARTY);
        setFloatPosition(e, e.home);
        e.noGround = 1;
        if (e.home.y < NO_HOME_BELOW) {
            removeForGood(e);
            return;
        }
    }
    if (!stunned(e)) setMotion(e.motion, MOTION_STAND);
    int32_t c = ++aiFrames(e);
    e.scaleX = e.hitSize = 1.0f;
    // Within reach for the first 40 frames of its cycle; then it sinks,
    // moves under the ground and rises somewhere else.
    if (c == BURROW_DIVE) e.busy = e.noGround = 1;
    if (c > BURROW_DIVE) e.aiFloat[1] = e.groundHeight - static_cast<float>(c - BURROW_DIVE) * BURROW_STEP;
    if (c > BURROW_RISE)
        e.aiFloat[1] = static_cast<float>(c - BURROW_RISE) * BURROW_STEP + e.groundHeight - 5.0f;
    riseDust(e, c);
    if (!refreshGround(e)) return;
    e.noWallCheck = 1;
    if (c == BURROW_CYCLE) {
        aiFrames(e) = 0;
        e.busy = 0;
        e.aiFloat[1] = e.groundHeight;
        e.noGround = 1;
    }
    holdBelowGround(e);
    if (c == BURROW_NEW_SPOT) pickSurfacingSpot(e);
    char line[48];
    snprintf(line, sizeof line, "Y:%f", static_cast<double>(e.aiFloat[1]));
    printDebugText(30, 7, line);
    placeAtFloatPosition(e);
}

void thinkMushroomVariant2(Enemy& e) {
    if (e.firstThink) {
        e.firstThink = 0;
        spawnEnemyAttack(e, ATTACK_BODY, SIDE_PARTY);
        aiFrames(e) = 90;
        setFloatPosition(e, e.home);
        burrowUntouched(e) = 1;
        e.noGround = e.busy = e.hitResponse = 1;
    }
    if (!stunned(e)) setMotion(e.motion, MOTION_STAND);
    // A hit before it is up brings it straight up.
    if (burrowUntouched(e) == 0 && aiFrames(e) < BURROW_RISE) aiFrames(e) = BURROW_RISE;
    int32_t c = ++aiFrames(e);
    e.scaleX = e.hitSize = 1.0f;
    if (!refreshGround(e)) return;
    float ground = e.groundHeight;
    e.aiFloat[1] = ground - BURROW_DEPTH;
    if (c > BURROW_RISE) e.aiFloat[1] += static_cast<float>(c - BURROW_RISE) * BURROW_STEP;
    riseDust(e, c);
    e.noWallCheck = 1;
    if (c == BURROW_CYCLE) {
        e.busy = 0;
        e.noGround = 1;
        e.aiFloat[1] = ground;
    }
    if (e.aiFloat[1] > ground) e.aiFloat[1] = ground;
    holdBelowGround(e);
    placeAtFloatPosition(e);
}

void thinkStoneGolem(Enemy& e) {
    e.guardMode = 1;
    bool leader = clusterLeader(e) == 1;
    if (e.firstThink) {
        e.firstThink = 0;
        if (leader && e.variant > 0) {
            // Three more back to back with it; a full pool leaves it short.
            for (int32_t i = 1; i <= CLUSTER_MEMBERS; i++) {
                Enemy* m = spawnEnemy(e.home.x, e.home.y, e.home.z, e.kind);
                if (!m) continue;
                m->state = ENEMY_ALIVE;
                clusterFacing(*m) = 2 * i;
                m->variant = 1;
                m->home = e.home;
            }
        }
    }
    if (aiState(e) == 0) {
        if (e.variant > 0) {
            aiFrames(e)++;
            golemVolley(e, false);
            if (aiFrames(e) == 100) aiFrames(e) = 0;
        } else if (turretLocked(e) == 1) {
            // A lone turret, once its aim has locked, fires even paralysed.
            aiFrames(e)++;
            golemVolley(e, true);
            if (aiFrames(e) == 60) aiFrames(e) = turretLocked(e) = 0;
        } else {
            turnEnemyTowardPlayer(e, 0.02f);
            float off = fabsf(e.yaw - bearingToPlayer(e));
            if (off < 0.1f || off > 6.18319f) turretLocked(e) = 1;
        }
    }
    // The cracked looks.
    if (e.hp < 0.3f * e.maxHp) setMotion(e.motion, MOTION_STONE_GOLEM_CRUMBLING);
    else if (e.hp < 0.7f * e.maxHp) setMotion(e.motion, MOTION_STONE_GOLEM_CRACKED);
    else setMotion(e.motion, MOTION_STAND);
    if (e.variant > 0) {
        clusterClock(e)++;
        if (leader && clusterClock(e) == CLUSTER_TURN) {
            for (Enemy& o : gEnemies)
                if (sameCluster(e, o)) clusterFacing(o)++;
        }
        if (leader && clusterClock(e) == CLUSTER_CYCLE) clusterClock(e) = 0;
        float a = static_cast<float>(clusterFacing(e)) * (PI / 4.0f);
        e.position.x = e.home.x + 0.5f * sinf(a);
        e.position.z = e.home.z + 0.5f * cosf(a);
        e.yaw = a;
    }
}
