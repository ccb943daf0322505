// dungeon/duel_thief_archer.cpp: two adventurers met as bosses. The thief
// fights freely in the square arena around (-40, -40), lines up for a blow,
// a throw or a charge, and leaps away after three quick hits. The archer is
// staged by the dungeon-2 arena's script in three bouts: she walks in,
// hides in one of the fallen blocks and fires from it while kobolds come
// out of the others, and in the last bout fights in the open. Their dying
// sequences are the enemy update's.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "adventurers/adventurers_state.h"
#include "dungeon/departure.h"
#include "dungeon/dungeon_files.h"
#include "dungeon/enemy_behaviours.h"
#include "engine/debug_text.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field_state.h"

namespace {

constexpr int32_t SIDE_PARTY = 1;   // the enemies' attacks hit the party
constexpr int32_t STATE_WAITING = 8;   // placed by the floor's script, not yet fighting
constexpr float ARENA_X = -40.0f;
constexpr float ARENA_Z = -40.0f;

bool onLine(float across) { return fabsf(across) < 1.5f; }

void toState(Enemy& e, int32_t state) {
    aiState(e) = state;
    aiFrames(e) = 0;
}

void motionBySpeed(Enemy& e) { setMotion(e.motion, hypotf(e.velocity.x, e.velocity.z) > 0.05f ? MOTION_WALK : MOTION_STAND); }

// ---- The thief.
constexpr int32_t THIEF_HIT_WINDOW = 60;
constexpr int32_t THIEF_HIT_BUSY = 10;
constexpr int32_t THIEF_LEAP_HITS = 3;
constexpr float THIEF_LEAP_LIFT = 1.0f;
constexpr float THIEF_LEAP_SPREAD = 20.0f;      // the landing point lies in the arena's square
constexpr float THIEF_LEAP_CLEARANCE = 10.0f;   // and this far from the player
constexpr int32_t THIEF_LEAP_TRIES = 30;
constexpr float THIEF_WALK = 0.047f;
constexpr float THIEF_RANGED_SQUARE = 10.0f;    // the throw needs the player this near the centre
constexpr float THIEF_RANGED_REACH = 12.0f;     // and a free line this long

enum ThiefAttack : int32_t { THIEF_CHARGE = 0, THIEF_RANGED = 1, THIEF_CLOSE = 2, THIEF_FACE = 3 };
enum ThiefState : int32_t { THIEF_APPROACH = 0, THIEF_BLOW = 1, THIEF_THROW = 2, THIEF_CHARGING = 3 };



// Three counted hits: a leap to a random point of the arena away from the
// player. Nothing else runs until it lands.
void thiefLeap(Enemy& e) {
    e.busy = 1;
    setMotion(e.motion, MOTION_DUELIST_POSE);
    const Vector3& p = playerPosition();
    if (aiFrames(e) == 1) {
        e.velocity.y = THIEF_LEAP_LIFT;
        for (int32_t i = 0; i < THIEF_LEAP_TRIES; i++) {
            e.aiFloat[0] = (randomUnit() - 0.5f) * THIEF_LEAP_SPREAD + ARENA_X;
            e.aiFloat[2] = (randomUnit() - 0.5f) * THIEF_LEAP_SPREAD + ARENA_Z;
            if (hypotf(e.aiFloat[0] - p.x, e.aiFloat[2] - p.z) > THIEF_LEAP_CLEARANCE) break;
        }
    }
    e.velocity.x *= 0.95f;
    e.velocity.z *= 0.95f;
    if (aiFrames(e) <= 19) {
        e.velocity.x = (e.aiFloat[0] - e.position.x) * 0.08f;
        e.velocity.z = (e.aiFloat[2] - e.position.z) * 0.08f;
    }
    if (aiFrames(e) >= 21 && enemyOnGround(e)) aiState(e) = aiFrames(e) = duelHits(e) = 0;
}

// The boss group's start: in the Boss Rush a fixed wait; elsewhere a jump
// into the arena under the script's look, then the fight once it says so.
void thiefWaits(Enemy& e) {
    if (gRun.dungeonIndex == BOSS_RUSH_DUNGEON) {
        if (aiFrames(e) >= 240) toState(e, THIEF_APPROACH);
        return;
    }
    if (gFloorScript.state < 2) {
        if (aiFrames(e) == 240) e.velocity.y = 0.8f;
        if (aiFrames(e) >= 240 && aiFrames(e) <= 267) e.velocity.z = -0.4f;
    }
    if (gFloorScript.state == 3) toState(e, THIEF_APPROACH);
}

void chooseThiefAttack(Enemy& e) {
    e.variant = static_cast<int32_t>(randomInt() & 3);
    if (randomInt() & 1) e.variant = THIEF_CLOSE;
    if ((randomInt() & 3) == 0) e.variant = THIEF_CLOSE;
}

// Whether the chosen attack fires this frame; on a line-up it turns to face
// the player along that axis.
bool thiefAttackReady(Enemy& e, float dx, float dz) {
    if (e.variant == THIEF_RANGED) {
        const Vector3& p = playerPosition();
        if (fabsf(p.x - ARENA_X) >= THIEF_RANGED_SQUARE || fabsf(p.z - ARENA_Z) >= THIEF_RANGED_SQUARE) return false;
        if (!segmentFree(e.position.x, e.position.y + 1.0f, e.position.z, THIEF_RANGED_REACH * sinf(e.yaw), 0.0f,
                         THIEF_RANGED_REACH * cosf(e.yaw)))
            return false;
        e.yaw = fabsf(dx) > fabsf(dz) ? atan2f(dx, 0.0f) : atan2f(0.0f, dz);
        return true;
    }
    float reach = e.variant == THIEF_CLOSE ? 4.0f : 8.0f;
    float nearest = e.variant == THIEF_CLOSE ? 0.0f : 1.5f;
    bool alongZ = onLine(dx) && fabsf(dz) > nearest && fabsf(dz) < reach;
    bool alongX = !alongZ && onLine(dz) && fabsf(dx) > nearest && fabsf(dx) < reach;
    if (!alongZ && !alongX) return false;
    if ((alongZ ? fabsf(dz) : fabsf(dx)) < 3.0f) e.variant = THIEF_CLOSE;
    if (e.variant == THIEF_FACE) return false;
    e.yaw = alongZ ? atan2f(0.0f, dz) : atan2f(dx, 0.0f);
    return true;
}

void thiefApproach(Enemy& e, float dx, float dz) {
    if (aiFrames(e) == 1) chooseThiefAttack(e);
    if (aiFrames(e) % 30 == 1) {
        thiefWalkExtra(e) = static_cast<int32_t>(randomInt() & 63);
        duelHeading(e);
    }
    if (aiFrames(e) >= 10 && thiefAttackReady(e, dx, dz) && enemyOnGround(e)) {
        static constexpr int32_t NEXT[3] = {THIEF_CHARGING, THIEF_THROW, THIEF_BLOW};
        toState(e, NEXT[e.variant]);
        return;
    }
    if (aiFrames(e) >= 5) {
        if (e.variant == THIEF_FACE) e.yaw = bearingToPlayer(e);
        else accelerateEnemy(e, THIEF_WALK);
        if (aiFrames(e) - 4 >= thiefWalkExtra(e) + 30) aiFrames(e) = 0;
    }
    motionBySpeed(e);
}

void thiefBlow(Enemy& e) {
    setMotion(e.motion, aiFrames(e) <= 2 ? MOTION_STAND : MOTION_ATTACK);
    if (aiFrames(e) == 7) {
        playReVoice(RERADO_VOICE_ATTACK);
        playSoundEffect(SOUND_SWING);
        spawnEnemyAttack(e, ATTACK_THIEF_BLOW, SIDE_PARTY);
    }
    if (aiFrames(e) == 28) toState(e, THIEF_APPROACH);
}

void thiefThrow(Enemy& e) {
    setMotion(e.motion, MOTION_DUELIST_CROUCH);
    if (aiFrames(e) == 12) {
        spawnEnemyAttack(e, ATTACK_THROW, SIDE_PARTY);
        playReVoice(RERADO_VOICE_ATTACK);
        playSoundEffect(SOUND_SWING);
    }
    if (aiFrames(e) == 51) toState(e, THIEF_APPROACH);
}

// Gathers, then rushes along its heading trailing sparks.
void thiefCharge(Enemy& e) {
    int32_t t = aiFrames(e);
    setMotion(e.motion, t <= 44 ? MOTION_DUELIST_POSE : MOTION_DUELIST_RAISED);
    if (t == 1) playReVoice(RERADO_VOICE_SHOUT);
    if (t >= 45 && t <= 64) {
        e.busy = 1;
        accelerateEnemy(e, 0.08f);
        float x = e.position.x + 3.0f * sinf(e.yaw), y = e.position.y + 1.5f, z = e.position.z + 3.0f * cosf(e.yaw);
        if (t % 2 == 1) spawnEffectObject(nullptr, x, y, z, EFFECT_FLARE_SPARKS, 0.5f, 1);
        spawnEffectObject(nullptr, x, y, z, EFFECT_DASH_STREAKS, 0.3f, static_cast<int32_t>(e.yaw * 65536.0f));
    }
    if (t == 50) {
        playSoundEffect(SOUND_SLAM);
        spawnEnemyAttack(e, ATTACK_LUNGE, SIDE_PARTY);
    }
    if (t == 65) e.busy = 0;
    if (t == 110) toState(e, THIEF_APPROACH);
}

// ---- The archer.
constexpr float ARCHER_BASE_LINES[3] = {-27.0f, 23.25f, 73.5f};   // by bout: where she stops walking in
constexpr float ARCHER_WALK = 0.06f;
constexpr int32_t ARCHER_HIDING_CHOICES = 11;   // she hides in one of the first eleven blocks
constexpr int32_t ARCHER_FIRE_CYCLE = 150;
constexpr float ARCHER_FOUND_REACH = 2.5f;      // the first bout ends when the player walks up this near
constexpr int32_t ARCHER_LEAVES_AT = 100;
constexpr float ARCHER_WALK_OUT = 36.0f;
constexpr int32_t ARCHER_HELD_INVINCIBILITY = 5;
constexpr int32_t KOBOLD_INTERVAL = 240;
constexpr float KOBOLD_LIFT = 5.0f;
constexpr int32_t KOBOLD_HOVER = 3;


// The script's steps the archer follows (the dungeon-2 arena's).
enum ArcherScript : int32_t {
    SCRIPT_BLOCKS_FALL = 3,
    SCRIPT_ENTRANCE = 4,
    SCRIPT_FIRING = 5,
    SCRIPT_EXPOSED = 6,
    SCRIPT_FREE_FIGHT = 7,
};

int32_t archerBout() { return std::clamp(gFloorScript.bossBout, 0, 2); }

void steerToArenaLine(Enemy& e) {
    if (e.position.x < ARENA_X - 1.0f) e.velocity.x += ARCHER_WALK;
    else if (e.position.x > ARENA_X + 1.0f) e.velocity.x -= ARCHER_WALK;
}

bool hidingPlaceStands(const Enemy& e) {
    int32_t k = hidingPlace(e);
    return k >= 0 && k < gBreakableObjects.count && gBreakableObjects.alive[k];
}

void printArcherDebug(const Enemy& e) {
    char text[24];
    snprintf(text, sizeof text, "A4:%d", (int)hidingPlace(e));
    printDebugText(45, 10, text);
    int32_t k = hidingPlace(e);
    if (k >= 0 && k < BREAKABLE_OBJECT_MAX) {
        snprintf(text, sizeof text, "BD:%d", (int)gBreakableObjects.alive[k]);
        printDebugText(45, 11, text);
    }
}

// Walks in along the arena's middle, then (in the later bouts) takes a
// block to hide in and stands in it.
void archerEntrance(Enemy& e, int32_t bout, float z0) {
    if (bout >= 1 && e.position.z > z0 - 2.0f) e.alpha = 0;
    if (e.position.z < z0 && hidingPlace(e) == -1) {
        steerToArenaLine(e);
        e.velocity.z += ARCHER_WALK;
        e.yaw = 0.0f;
    } else {
        e.velocity.z *= 0.9f;
        e.yaw = PI;
        if (bout >= 1) {
            // A short arena (fewer blocks than choices) still gives her one.
            int32_t choices = std::min(ARCHER_HIDING_CHOICES, gBreakableObjects.count);
            if (hidingPlace(e) == -1 && choices > 0) hidingPlace(e) = static_cast<int32_t>(randomInt() % choices);
            int32_t k = hidingPlace(e);
            if (k >= 0) {
                e.position.x = gBreakableObjects.position[k][0];
                e.position.z = gBreakableObjects.position[k][2];
                e.velocity = Vector3{0.0f, 0.0f, 0.0f};
                if (!gBreakableObjects.alive[k]) e.alpha = 0;
            }
        }
    }
    if (gFloorScript.state == SCRIPT_ENTRANCE && gFloorScript.sequenceTimer > 60) {
        gFloorScript.sequenceTimer = 0;
        gFloorScript.state = SCRIPT_FIRING;
    }
}

void archerVoice(int32_t bout) {
    if (bout == 0) {
        playVoice(ZAZURU_ATTACK_VOICES[randomInt() & 3]);
    } else if (bout == 1) {
        uint32_t pick = randomInt() & 3;   // the fourth pick is silent
        if (pick < 3) playVoice(ZAZURU_CRITICAL_VOICES[pick]);
    } else {
        playVoice(ARCHER_LAST_BOUT_VOICES[randomInt() % 6]);
    }
}

// Fires from where she stands in cycles of 150 frames, until she is found:
// walked up to in the first bout, her block broken in the later ones.
void archerFires(Enemy& e, int32_t bout, float distance) {
    int32_t c = aiFrames(e) % ARCHER_FIRE_CYCLE;
    if (c == 10) setMotion(e.motion, MOTION_DUELIST_RAISED);
    if (c == 50) setMotion(e.motion, MOTION_STAND);
    if (bout == 0 && c >= 26 && c <= 30) {
        spawnEnemyAttack(e, ATTACK_LOBBED_ARROW, SIDE_PARTY);
        if ((c - 26) % 2 == 0) playSoundEffect(SOUND_ARROW);
    } else if (bout == 1 && c >= 26 && c <= 35) {
        spawnEnemyAttack(e, ATTACK_LOBBED_ARROW, SIDE_PARTY);
        playSoundEffect(SOUND_ARROW);
    } else if (bout == 2 && (c == 26 || c == 34 || c == 42 || c == 50)) {
        spawnEnemyAttack(e, ATTACK_FALLING_STRIKE, SIDE_PARTY);
    }
    if (c == 26) archerVoice(bout);
    // With no block to hide in she counts as found.
    bool found = bout == 0 ? distance < ARCHER_FOUND_REACH : !hidingPlaceStands(e);
    if (found) {
        gFloorScript.sequenceTimer = 0;
        e.alpha = 255;
        gFloorScript.state = SCRIPT_EXPOSED;
    }
}

// Found: the party cannot be hurt meanwhile. After the first two bouts the
// other blocks burst and she walks off to the next room; after the last she
// turns to fight.
void archerExposed(Enemy& e, int32_t bout, float z0) {
    makeLeaderInvincible(ARCHER_HELD_INVINCIBILITY);
    int32_t t = gFloorScript.sequenceTimer;
    if (bout < 2) {
        clearBossArena(e, t);
        if (t >= ARCHER_LEAVES_AT) {
            e.noWallCheck = 0;
            releaseCameraHold();
            stopFollowerWalk();
            setMotion(e.motion, MOTION_WALK);
            steerToArenaLine(e);
            if (e.position.z < z0 + ARCHER_WALK_OUT) {
                hidingPlace(e) = -1;
                e.velocity.z += ARCHER_WALK;
                e.yaw = 0.0f;
            }
        }
    } else if (t >= 4 * gBreakableObjects.count + 20) {
        aiState(e) = aiFrames(e) = 0;
        gFloorScript.state = SCRIPT_FREE_FIGHT;
        wideCameraOn(gFieldCamera.cameraFixedPoint);   // the point the arena held before
        e.variant = 1;
    }
}

void archerStaged(Enemy& e, int32_t bout, float z0, float distance) {
    aiFrames(e)++;
    e.busy = e.noPlayerBlock = e.noWallCheck = 1;
    switch (gFloorScript.state) {
    case SCRIPT_BLOCKS_FALL: case SCRIPT_ENTRANCE: archerEntrance(e, bout, z0); break;
    case SCRIPT_FIRING: archerFires(e, bout, distance); break;
    case SCRIPT_EXPOSED: archerExposed(e, bout, z0); break;
    default: break;
    }
}

// The last bout in the open: an ordinary fighter that shoots along rows
// and columns, kept inside the room.
void archerFights(Enemy& e, float z0) {
    e.busy = e.noPlayerBlock = e.noWallCheck = 0;
    e.guardMode = 1;
    if (aiState(e) == 0) {
        if (wanderStep(e, 12.0f, 20, 0.025f, 5, 30, 0) && enemyOnGround(e)) {
            archerCounter(e) = aiFrames(e) = 0;
            aiState(e) = 1;
            setMotion(e.motion, MOTION_ATTACK);
        } else {
            motionBySpeed(e);
        }
    } else if (aiState(e) == 1) {
        setMotion(e.motion, MOTION_ATTACK);
        aiFrames(e)++;
        if (aiFrames(e) == 12) {
            playSoundEffect(SOUND_ARROW);
            spawnEnemyAttack(e, (randomInt() & 1) ? ATTACK_ARROW_SPREAD : ATTACK_ARROW, SIDE_PARTY);
        }
        if (aiFrames(e) > 79) toState(e, 0);
    }
    e.position.z = std::clamp(e.position.z, z0 - 32.2f, z0 + 1.8f);
}

int32_t hoveringKobolds() {
    int32_t n = 0;
    for (const Enemy& k : gEnemies) n += k.state == ENEMY_ALIVE && k.kind == ARCHER_KOBOLD_KIND && k.variant == KOBOLD_HOVER;
    return n;
}

// While she fires or fights, a hovering kobold comes out of a block that has
// not yet released one, every 240 frames while fewer than the bout's number
// fly: the r-th such block from the last, r drawn from 0 to 7 (none for 0).
void releaseKobolds(Enemy& e, int32_t bout) {
    if (gFloorScript.state != SCRIPT_FIRING && gFloorScript.state != SCRIPT_FREE_FIGHT) return;
    if (hoveringKobolds() >= bout + 2) return;
    if (++koboldWait(e) <= KOBOLD_INTERVAL) return;
    koboldWait(e) = 0;
    int32_t r = static_cast<int32_t>(randomInt() & 7);
    const BreakableObjects& b = gBreakableObjects;
    for (int32_t k = std::min(b.count, BREAKABLE_OBJECT_MAX) - 1; k >= 0; k--) {
        if (!b.alive[k] || gEnemySpawnState.koboldReleased[k]) continue;
        if (--r != 0) continue;
        Enemy* kobold = spawnEnemy(b.position[k][0], b.position[k][1] + KOBOLD_LIFT, b.position[k][2], ARCHER_KOBOLD_KIND);
        if (!kobold) return;   // a full pool: the block keeps its kobold for later
        kobold->summoned = 1;
        kobold->variant = KOBOLD_HOVER;
        gEnemySpawnState.koboldReleased[k] = 1;
        return;
    }
}

}  // namespace

void duelHeading(Enemy& e) {
    constexpr float AIM_RADIUS = 4.0f;
    constexpr float REACH = 4.0f;
    const Vector3& p = playerPosition();
    float theta = randomUnit() * (2.0f * PI);
    float dx = p.x + AIM_RADIUS * sinf(theta) - e.position.x;
    float dz = p.z + AIM_RADIUS * cosf(theta) - e.position.z;
    if (fabsf(dx) < fabsf(dz)) dx *= 0.5f;
    else dz *= 0.5f;
    for (int32_t i = 0; i < 20; i++) {
        e.yaw = static_cast<float>(randomInt() & 3) * (PI / 2.0f);
        if (randomInt() % 3 != 0) e.yaw = atan2f(dx, dz);
        if (segmentFree(e.position.x, e.position.y + 1.0f, e.position.z, REACH * sinf(e.yaw), 0.0f,
                        REACH * cosf(e.yaw)))
            return;
    }
}

void thinkDuelThief(Enemy& e) {
    if (e.busy > 0) e.busy--;
    aiFrames(e)++;
    duelWindowFrames(e)++;
    if (duelHits(e) >= THIEF_LEAP_HITS) {
        thiefLeap(e);
        return;
    }
    const Vector3& p = playerPosition();
    float dx = p.x - e.position.x, dz = p.z - e.position.z;
    switch (aiState(e)) {
    case STATE_WAITING: thiefWaits(e); break;
    case THIEF_APPROACH: thiefApproach(e, dx, dz); break;
    case THIEF_BLOW: thiefBlow(e); break;
    case THIEF_THROW: thiefThrow(e); break;
    case THIEF_CHARGING: thiefCharge(e); break;
    default: break;
    }
}

void onDuelThiefDamaged(Enemy& e) {
    if (duelWindowFrames(e) < THIEF_HIT_WINDOW) {
        duelHits(e)++;
        aiFrames(e) = 0;
    } else {
        // A new window: this hit neither counts nor staggers.
        e.flinchTimer = 0;
        duelWindowFrames(e) = 0;
    }
    e.busy = THIEF_HIT_BUSY;
}

void thinkDuelArcher(Enemy& e) {
    float distance = distanceToPlayer(e);
    if (distance == 0.0f) distance = 0.01f;
    int32_t bout = archerBout();
    float z0 = ARCHER_BASE_LINES[bout];
    if (e.firstThink) {
        e.firstThink = 0;
        hidingPlace(e) = -1;
        for (int32_t& released : gEnemySpawnState.koboldReleased) released = 0;
    }
    printArcherDebug(e);
    if (e.variant == 0) archerStaged(e, bout, z0, distance);
    else archerFights(e, z0);
    archerCounter(e)++;
    releaseKobolds(e, bout);
}
