// dungeon/duel_glyph_alma.cpp: the glyph and alma, two bosses that fight
// the adventurer as another adventurer would. Between attacks they stalk
// like ordinary enemies; timers that run faster as they weaken choose the
// next attack; a quick second hit is answered (the glyph's counter-burst,
// alma's untouchable moment); and each crosses the arena for a special
// attack: the glyph's bat swarm, alma's great spell while the player is
// stunned. The glyph's damage hook is the dispatch's; alma's is here.
#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/departure.h"
#include "dungeon/dungeon_files.h"
#include "dungeon/enemy_behaviours.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field_state.h"

namespace {

constexpr int32_t SIDE_PARTY = 1;   // the enemies' attacks hit the party
constexpr int32_t STATE_WAITING = 8;
constexpr int32_t HIT_WINDOW = 60;
constexpr int32_t SCRIPT_FIGHT = 3;   // the arena script's step in which the fight runs
constexpr float ARENA_X = -40.0f;
constexpr float ARENA_Z = -40.0f;
constexpr float WALK_SPEED = 0.05f;   // faster than this shows the walk

// Shot timers in aiExtra: the glyph's dash and big shot; alma's three shots.
constexpr int32_t TIMER_1 = 1;
constexpr int32_t TIMER_2 = 2;
constexpr int32_t TIMER_3 = 3;


void toState(Enemy& e, int32_t state) {
    aiState(e) = state;
    aiFrames(e) = 0;
}

void motionBySpeed(Enemy& e) {
    setMotion(e.motion, hypotf(e.velocity.x, e.velocity.z) > WALK_SPEED ? MOTION_WALK : MOTION_STAND);
}

// The attack pose: standing for two frames, then the strike.
void strikePose(Enemy& e) { setMotion(e.motion, aiFrames(e) <= 2 ? MOTION_STAND : MOTION_ATTACK); }

// Velocity eases toward (x, z); later in the crossing it also slows.
void steerAcross(Enemy& e, float x, float z, int32_t slowFrom) {
    e.velocity.x = e.velocity.x * 0.97f + 0.0097f * (x - e.position.x);
    e.velocity.z = e.velocity.z * 0.97f + 0.0097f * (z - e.position.z);
    if (aiFrames(e) >= slowFrom) {
        float f = 1.0f - static_cast<float>(aiFrames(e) - 40) * 0.01f;
        e.velocity.x *= f;
        e.velocity.z *= f;
    }
}

void particlesAt(Enemy& e, float x, float y, float z, int32_t definition, float scale) {
    spawnEffect(&e, x, y, z, definition, scale, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
}

// ---- The glyph.
constexpr int32_t ENRAGE_FLOOR = 49;   // the tower's last fight: the glyph enrages there
constexpr float ENRAGED_BELOW = 0.3f;
constexpr float WEAKENED_BELOW_ON_ENRAGE_FLOOR = 0.7f;
constexpr int32_t PHASE_ENRAGED = 2;
constexpr float GLYPH_WALK = 0.03f;
constexpr float GLYPH_DASH_SPEED = 0.8f;
constexpr int32_t GLYPH_BURST_GUARD = 60;
constexpr float SWARM_SPREAD = 0.942478f;   // the bats' headings spread over 54 degrees

enum GlyphState : int32_t {
    GLYPH_STALK = 0,
    GLYPH_SLASH = 1,
    GLYPH_DASH = 2,
    GLYPH_BIG_SHOT = 3,
    GLYPH_DETONATE = 4,
    GLYPH_SWARM = 5,
};


// Particle definitions.
constexpr int32_t ATTACH_FOLLOW = 5;
constexpr int32_t ATTACH_FOLLOW_CENTRE = 6;

void glyphPhase(Enemy& e) {
    bool enraged = e.hp < ENRAGED_BELOW * e.maxHp;
    if (gFloorIndex != ENRAGE_FLOOR) {
        e.variant = enraged ? 1 : 0;
        return;
    }
    if (!enraged) {
        e.variant = e.hp < WEAKENED_BELOW_ON_ENRAGE_FLOOR * e.maxHp ? 1 : 0;
        return;
    }
    if (e.variant == PHASE_ENRAGED) return;
    playDeVoice(DEDAR_VOICE_DARK_SOUL);
    const Vector3& at = e.position;
    particlesAt(e, at.x, at.y + 3.0f, at.z, PARTICLE_AURA_RISING, 1.5f);
    particlesAt(e, at.x, at.y + 3.0f, at.z, PARTICLE_AURA_CROWN, 1.5f);
    particlesAt(e, at.x, at.y, at.z, PARTICLE_SHADOW_POOL, 1.5f);
    startCameraShake(32, 4, 4, 1.0f);
    playSoundEffect(SOUND_DARK_SOUL);
    e.variant = PHASE_ENRAGED;
}

// An aura that follows the enraged glyph.
void glyphAura(Enemy& e) {
    e.guardMode = 1;
    if (aiFrames(e) % 3 == 0) spawnEffect(&e, 0.0f, 0.0f, 0.0f, PARTICLE_AURA_SPARK, 0.8f, -1, 0.0f, ATTACH_FOLLOW_CENTRE);
    if ((aiFrames(e) & 31) == 0) spawnEffect(&e, 0.0f, 0.0f, 0.0f, PARTICLE_AURA, 0.7f, -1, 0.0f, ATTACH_FOLLOW_CENTRE);
}

// The answer to a quick second hit: a blast around it, then sixty frames
// out of reach.
void glyphCounterBurst(Enemy& e) {
    setMotion(e.motion, MOTION_GLYPH_BURST);
    e.busy = 1;
    const Vector3& at = e.position;
    if (aiFrames(e) == 4) {
        particlesAt(e, at.x, at.y - 4.0f, at.z, PARTICLE_GREAT_BURST, 1.5f);
        particlesAt(e, at.x, at.y - 4.0f, at.z, PARTICLE_GREAT_BURST_SPRAY, 1.5f);
        startCameraShake(10, 4, 4, 1.0f);
        spawnEnemyAttack(e, ATTACK_BODY_BLOW, SIDE_PARTY);
        playSoundEffect(SOUND_QUAKE);
        startAfterimage(32);
        particlesAt(e, at.x, at.y - 4.0f, at.z, PARTICLE_GREAT_BURST_RING, 1.5f);
    }
    if (aiFrames(e) == 8) particlesAt(e, at.x, at.y - 4.0f, at.z, PARTICLE_GREAT_BURST_RING, 1.5f);
    guardFrames(e) = GLYPH_BURST_GUARD;
    if (aiFrames(e) >= 21) {
        toState(e, GLYPH_STALK);
        duelHits(e) = 0;
    }
}

void glyphWaits(Enemy& e) {
    bool ready = gRun.dungeonIndex == BOSS_RUSH_DUNGEON ? aiFrames(e) >= 240 : gFloorScript.state == SCRIPT_FIGHT;
    if (ready) toState(e, GLYPH_STALK);
}

// The player on a row or column of the glyph within the attack's reach:
// its heading along that axis.
bool lineUp(const Enemy& e, float nearest, float reach, float* yaw) {
    const Vector3& p = playerPosition();
    float dx = p.x - e.position.x, dz = p.z - e.position.z;
    if (fabsf(dx) < 1.5f && fabsf(dz) > nearest && fabsf(dz) < reach) {
        *yaw = atan2f(0.0f, dz);
        return true;
    }
    if (fabsf(dz) < 1.5f && fabsf(dx) > nearest && fabsf(dx) < reach) {
        *yaw = atan2f(dx, 0.0f);
        return true;
    }
    return false;
}

void glyphStalks(Enemy& e) {
    int32_t v = e.variant;
    if (v > 0) {
        specialTimer(e)++;
        if (specialTimer(e) == 360 - 120 * v) {
            toState(e, GLYPH_SWARM);
            crossedFrames(e) = retreatSide(e) = 0;
            return;
        }
        if (specialTimer(e) == 780 - 120 * v) {
            toState(e, GLYPH_DETONATE);
            crossedFrames(e) = specialTimer(e) = 0;
            return;
        }
    }
    shotTimer(e, TIMER_1)++;
    shotTimer(e, TIMER_2)++;
    if (aiFrames(e) % 60 == 1) duelHeading(e);
    if (aiFrames(e) >= 10) {
        int32_t w = shotTimer(e, TIMER_2) > (8 - v) * 30 ? 2 : shotTimer(e, TIMER_1) > (6 - v) * 30 ? 1 : 0;
        float yaw = e.yaw;
        bool lined = w > 0 ? lineUp(e, 1.5f, 18.0f, &yaw) : lineUp(e, 0.0f, 4.0f, &yaw);
        if (lined) {
            e.yaw = yaw;
            if (enemyOnGround(e)) {
                if (w == 2) {
                    toState(e, GLYPH_BIG_SHOT);
                    crossedFrames(e) = shotTimer(e, TIMER_2) = 0;
                } else if (w == 1) {
                    toState(e, GLYPH_DASH);
                    crossedFrames(e) = shotTimer(e, TIMER_1) = 0;
                } else {
                    toState(e, GLYPH_SLASH);
                }
                return;
            }
        }
    }
    int32_t walked = aiFrames(e) - 5;
    if (walked >= 1) accelerateEnemy(e, GLYPH_WALK);
    if (walked > 29) aiFrames(e) = 0;
    motionBySpeed(e);
}

void glyphSlash(Enemy& e) {
    strikePose(e);
    if (aiFrames(e) == 7) {
        playDeVoice(DEDAR_VOICE_ATTACK);
        playSoundEffect(SOUND_SWING);
        spawnEnemyAttack(e, e.variant == PHASE_ENRAGED ? ATTACK_GLYPH_SLASH_ENRAGED : ATTACK_GLYPH_SLASH, SIDE_PARTY);
    }
    if (aiFrames(e) == 38) toState(e, GLYPH_STALK);
}

// Gathers while turning to the player, then rushes along its heading.
void glyphDash(Enemy& e) {
    int32_t t = aiFrames(e);
    e.busy = 1;
    const Vector3& at = e.position;
    if (t == 1 || t == 20) {
        if (t == 1) e.velocity.x = e.velocity.z = 0.0f;
        particlesAt(e, at.x, at.y, at.z, PARTICLE_DARK_MIST, 1.0f);
        particlesAt(e, at.x, at.y + 2.0f, at.z, PARTICLE_FLASH, 1.2f);
    }
    if (t == 1) {
        setMotion(e.motion, MOTION_STAND);
        setMotion(e.motion, MOTION_GLYPH_GATHER);
        playSoundEffect(SOUND_RUSH_START);
        playDeVoice(DEDAR_VOICE_RUSH);
    }
    if (t < 10) turnEnemyTowardPlayer(e, 0.1f);
    if (t == 40) playSoundEffect(SOUND_THUNDER);
    if (t == 50) spawnEnemyAttack(e, ATTACK_LUNGE, SIDE_PARTY);
    if (t >= 50) setMotion(e.motion, MOTION_ATTACK);
    if (t >= 50 && t < 60) {
        float sx = sinf(e.yaw), sz = cosf(e.yaw);
        e.velocity.x = GLYPH_DASH_SPEED * sx;
        e.velocity.z = GLYPH_DASH_SPEED * sz;
        e.yaw = static_cast<float>(e.motion.direction) * (2.0f * PI / 8.0f);
        if (t % 3 == 0) {
            float x = at.x - 20.0f * sx + (randomUnit() - 0.5f) * 3.0f;
            float y = at.y + 2.0f + (randomUnit() - 0.5f) * 3.0f;
            float z = at.z - 20.0f * sz + (randomUnit() - 0.5f) * 3.0f;
            spawnEffect(&e, x, y, z, PARTICLE_STREAK, 1.8f, -1, 0.0f, ATTACH_FOLLOW);
        }
    }
    if (t == 85) toState(e, GLYPH_STALK);
}

void glyphBigShot(Enemy& e) {
    strikePose(e);
    if (aiFrames(e) == 7) {
        playDeVoice(DEDAR_VOICE_ATTACK);
        playSoundEffect(SOUND_SWING);
        spawnEnemyAttack(e, ATTACK_FAN_SPREAD, SIDE_PARTY);
    }
    if (aiFrames(e) == 148) toState(e, GLYPH_STALK);
}

// Every yellow bat of the floor, summoned or not, bursts.
void glyphDetonates(Enemy& e) {
    for (Enemy& bat : gEnemies) {
        if (bat.kind != GLYPH_BAT_KIND || (bat.state != ENEMY_ALIVE && bat.state != ENEMY_DYING)) continue;
        spawnEnemyAttack(bat, ATTACK_LINGERING_BURST, SIDE_PARTY);
        bat.state = ENEMY_FREE;
        bat.respawnTimer = 0;
        playSoundEffect(SOUND_SHATTER);
    }
    if (aiFrames(e) == 30) toState(e, GLYPH_STALK);
}

// The bats that keep their wall checks: they stay in the arena.
bool batKeepsWalls(int32_t c, bool enraged) {
    if (c == 30 || c == 45) return true;
    return enraged && (c == 15 || c == 35 || c == 55);
}

// Unseen, it crosses to the side of the arena away from the player, then
// sends a swarm of dashing bats at her, one a frame.
void glyphSwarm(Enemy& e) {
    setMotion(e.motion, MOTION_GLYPH_SPECIAL);
    e.busy = 1;
    const Vector3& at = e.position;
    if (crossedFrames(e) == 0) {
        e.alpha = 0;
        if (retreatSide(e) == 0) retreatSide(e) = playerPosition().z < ARENA_Z ? 1 : 2;
        steerAcross(e, ARENA_X, retreatSide(e) == 1 ? -30.0f : -50.0f, 41);
        particlesAt(e, at.x, at.y, at.z, PARTICLE_SHADOW, 3.0f);
        if (aiFrames(e) == 60) {
            crossedFrames(e) = 1;
            e.yaw = retreatSide(e) == 1 ? PI : 0.0f;
        }
        return;
    }
    int32_t c = ++crossedFrames(e);
    e.alpha = 255;
    if (c == 2) playDeVoice(DEDAR_VOICE_DARK_SOUL);
    if (c < 40 && c % 8 == 0) {
        particlesAt(e, at.x, at.y, at.z, PARTICLE_DARK_MIST, 1.2f);
        particlesAt(e, at.x, at.y, at.z, PARTICLE_AURA, 1.0f);
    }
    if (c == 12) playSoundEffect(SOUND_POWER_GATHERS);
    if (c >= 12 && c < 60) {
        // A full pool drops the bat.
        if (Enemy* bat = spawnEnemy(at.x, 0.0f, at.z, GLYPH_BAT_KIND)) {
            bat->summoned = 1;
            bat->variant = 3;
            bat->noWallCheck = batKeepsWalls(c, e.variant == PHASE_ENRAGED) ? 0 : 1;
            bat->yaw = e.yaw + (randomUnit() - 0.5f) * SWARM_SPREAD;
        }
    }
    if (c == 70) toState(e, GLYPH_STALK);
}

// ---- Alma.
constexpr int32_t ALMA_ENTRANCE = 250;
constexpr int32_t ALMA_STUN_TO_RETREAT = 60;   // the player stunned longer than this
constexpr int32_t ALMA_QUIET_TO_RETREAT = 60;
constexpr float ALMA_WALK = 0.03f;
constexpr float ALMA_RETREAT_REACH = 25.0f;
constexpr int32_t ALMA_QUIET_HIT_BUSY = 10;
constexpr int32_t ALMA_QUICK_HIT_BUSY = 30;

enum AlmaState : int32_t {
    ALMA_STALK = 0,
    ALMA_BOLTS = 1,
    ALMA_HEAVY_SHOT = 2,
    ALMA_RAPID_SHOTS = 3,
    ALMA_VOLLEY = 4,
    ALMA_RETREAT = 5,
};


// The line-up reach of each shot.
constexpr float ALMA_SHOT_REACH[4] = {20.0f, 18.0f, 25.0f, 15.0f};

bool oneTimeInEight() { return (randomInt() & 7) == 0; }

void almaStalks(Enemy& e) {
    specialTimer(e)++;
    if (gParty.stunTimer > ALMA_STUN_TO_RETREAT && specialTimer(e) >= ALMA_QUIET_TO_RETREAT) {
        toState(e, ALMA_RETREAT);
        specialTimer(e) = crossedFrames(e) = retreatSide(e) = 0;
        return;
    }
    int32_t v = e.variant;
    shotTimer(e, TIMER_1)++;
    shotTimer(e, TIMER_2)++;
    shotTimer(e, TIMER_3)++;
    int32_t shot = 0;
    if (shotTimer(e, TIMER_1) > (6 - v) * 30) shot = 1;
    if (shotTimer(e, TIMER_2) > (8 - v) * 30) shot = 2;
    if (shotTimer(e, TIMER_3) > (12 - v) * 30) shot = 3;
    if (aiFrames(e) == 1) shot = static_cast<int32_t>(randomInt() & 3);
    if (wanderStep(e, ALMA_SHOT_REACH[shot], 5, ALMA_WALK, 5, 30, 0)) {
        aiFrames(e) = 0;
        if (shot == 3) {
            shotTimer(e, TIMER_3) = 0;
            aiState(e) = ALMA_VOLLEY;
            return;
        }
        e.yaw = bearingToPlayer(e);
        if (shot == 2) {
            crossedFrames(e) = shotTimer(e, TIMER_2) = 0;
            aiState(e) = ALMA_HEAVY_SHOT;
        } else if (shot == 1) {
            crossedFrames(e) = shotTimer(e, TIMER_1) = 0;
            aiState(e) = ALMA_BOLTS;
        } else {
            aiState(e) = ALMA_RAPID_SHOTS;
        }
        return;
    }
    motionBySpeed(e);
}

void almaBolts(Enemy& e) {
    int32_t t = ++aiFrames(e);
    if (t == 1 && oneTimeInEight()) playZoVoice(0);
    strikePose(e);
    if (t == 7 || t == 15 || t == 23 || t == 31) {
        spawnEnemyAttack(e, ATTACK_OPPONENT_BOLT, SIDE_PARTY);
        playSoundEffect(SOUND_SHOT_RAPID);
    }
    if (t == 60) toState(e, ALMA_STALK);
}

void almaHeavyShot(Enemy& e) {
    int32_t t = ++aiFrames(e);
    if (t == 1) playVoice(ALMA_HEAVY_SHOT_VOICE);
    strikePose(e);
    if (t == 7) {
        spawnEnemyAttack(e, ATTACK_OPPONENT_HEAVY_SHOT, SIDE_PARTY);
        playSoundEffect(SOUND_SHOT_LAUNCH);
    }
    if (t == 60) toState(e, ALMA_STALK);
}

void almaRapidShots(Enemy& e) {
    int32_t t = ++aiFrames(e);
    strikePose(e);
    if (t == 1 && oneTimeInEight()) playZoVoice(0);
    if (t == 7 || t == 11 || t == 15 || t == 19) {
        spawnEnemyAttack(e, ATTACK_OPPONENT_RAPID_SHOT, SIDE_PARTY);
        playSoundEffect(SOUND_SHOT_SMALL);
    }
    if (t == 43) toState(e, ALMA_STALK);
}

void almaVolley(Enemy& e) {
    int32_t t = ++aiFrames(e);
    strikePose(e);
    if (t == 1) playVoice(ALMA_HEAVY_SHOT_VOICE);
    if (t == 7 || t == 17 || t == 27 || t == 37) {
        spawnEnemyAttack(e, ATTACK_OPPONENT_VOLLEY, SIDE_PARTY);
        playSoundEffect(SOUND_VOLLEY);
    }
    if (t == 63) toState(e, ALMA_STALK);
}

// While the player is stunned: back across the arena to the side she is
// not on, then the great spell. A retreat point too far off is given up.
void almaRetreats(Enemy& e) {
    setMotion(e.motion, MOTION_GLYPH_SPECIAL);
    aiFrames(e)++;
    e.busy = 1;
    if (crossedFrames(e) == 0) {
        const Vector3& p = playerPosition();
        if (retreatSide(e) == 0) retreatSide(e) = p.z >= ARENA_Z ? 2 : 1;
        float goalX = p.x, goalZ = retreatSide(e) == 1 ? -25.0f : -55.0f;
        if (hypotf(goalX - e.position.x, goalZ - e.position.z) > ALMA_RETREAT_REACH) {
            toState(e, ALMA_STALK);
            return;
        }
        steerAcross(e, goalX, goalZ, 31);
        if (aiFrames(e) >= 40) {
            crossedFrames(e) = 1;
            e.yaw = retreatSide(e) == 1 ? PI : 0.0f;
        }
        return;
    }
    int32_t c = ++crossedFrames(e);
    e.alpha = 255;
    if (c == 2) {
        playZoVoice(1);
        playVoice(ALMA_GREAT_SPELL_VOICE);   // over the picked line
    }
    setMotion(e.motion, MOTION_GLYPH_GATHER);
    if (c == 12) {
        spawnEnemyAttack(e, ATTACK_GREAT_SPELL, SIDE_PARTY);
        playSoundEffect(SOUND_POWER_GATHERS);
    }
    if (c == 230) toState(e, ALMA_STALK);
}

}  // namespace

void thinkGlyph(Enemy& e) {
    e.busy = 0;
    glyphPhase(e);
    if (e.variant == PHASE_ENRAGED) glyphAura(e);
    aiFrames(e)++;
    duelWindowFrames(e)++;
    if (duelHits(e) > 0) {
        glyphCounterBurst(e);
        return;
    }
    if (guardFrames(e) > 0) {
        e.busy = 1;
        guardFrames(e)--;
    }
    switch (aiState(e)) {
    case STATE_WAITING: glyphWaits(e); break;
    case GLYPH_STALK: glyphStalks(e); break;
    case GLYPH_SLASH: glyphSlash(e); break;
    case GLYPH_DASH: glyphDash(e); break;
    case GLYPH_BIG_SHOT: glyphBigShot(e); break;
    case GLYPH_DETONATE: glyphDetonates(e); break;
    case GLYPH_SWARM: glyphSwarm(e); break;
    default: break;
    }
}

void thinkAlma(Enemy& e) {
    if (e.busy > 0) e.busy--;
    duelWindowFrames(e)++;
    switch (aiState(e)) {
    case STATE_WAITING:
        if (++aiFrames(e) == ALMA_ENTRANCE) toState(e, ALMA_STALK);
        break;
    case ALMA_STALK: almaStalks(e); break;
    case ALMA_BOLTS: almaBolts(e); break;
    case ALMA_HEAVY_SHOT: almaHeavyShot(e); break;
    case ALMA_RAPID_SHOTS: almaRapidShots(e); break;
    case ALMA_VOLLEY: almaVolley(e); break;
    case ALMA_RETREAT: almaRetreats(e); break;
    default: break;
    }
}

void onAlmaDamaged(Enemy& e) {
    if (duelWindowFrames(e) >= HIT_WINDOW) {
        // The first hit after a quiet minute lands without a flinch.
        e.flinchTimer = 0;
        duelWindowFrames(e) = 0;
        e.busy = ALMA_QUIET_HIT_BUSY;
    } else {
        duelHits(e)++;
        aiFrames(e) = 0;
        e.busy = ALMA_QUICK_HIT_BUSY;
    }
}
