// dungeon/king_bosses.cpp: the four kings that rule a family of ordinary
// enemies and keep calling its members into the fight: the king slime
// (swallows its old blue slimes and grows), the king bat and the king
// pumpkin (hover around the player, summoning bats or ghosts and pumpkins)
// and the king knight (fights like a knight while its guard stays full).
// Every summon lands in a ring around the arena's centre (-40, -40).
// thinkEnemy runs them once a tick; each enters in state 8.
#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/enemy_behaviours.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "field/field_state.h"

namespace {

constexpr int32_t SIDE_PARTY = 1;   // the enemies' attacks hit the party
constexpr int32_t STATE_ENTRANCE = 8;
constexpr int32_t ENTRANCE_FRAMES = 240;

// The kinds the kings call, in three runs: the bats, the ghosts and the
// pumpkin, the knights.
constexpr int32_t BOSS_SUMMON_KINDS[12] = {
    KIND_BAT_YELLOW,  KIND_BAT_GREEN,  KIND_BAT_BLUE,    KIND_BAT_RED,      // 0..3
    KIND_GHOST_O,     KIND_GHOST_N,    KIND_PUMPKIN,                        // 4..6
    KIND_KNIGHT_BLUE, KIND_KNIGHT_GRAY, KIND_KNIGHT_GOLD, KIND_KNIGHT_GREEN, KIND_KNIGHT_RED,   // 7..11
};
constexpr int32_t SUMMON_GHOSTS_FIRST = 4;
constexpr int32_t SUMMON_KNIGHTS_FIRST = 7;

// The summon ring: radius 2 to 10 around the arena's centre, more than 10
// from the player.
constexpr float SUMMON_CENTRE = -40.0f;
constexpr float SUMMON_RING_SPAN = 8.0f;
constexpr float SUMMON_RING_INNER = 2.0f;
constexpr float SUMMON_PLAYER_GAP = 10.0f;
constexpr int32_t SUMMON_TRIES = 30;
constexpr float SUMMON_DROP_HEIGHT = 10.0f;

// ---- The king slime.
constexpr float SLIME_KING_FULL_SIZE = 5.0f;
constexpr int32_t SLIME_SWALLOW_AGE = 600;      // a blue slime left this long is pulled in
constexpr float SLIME_PULL = 0.2f;
constexpr float SLIME_SWALLOW_REACH = 3.0f;
constexpr float SLIME_SWALLOW_HEIGHT = 2.0f;
constexpr float SLIME_SWALLOW_GROWTH = 4.0f;
constexpr int32_t SLIME_SHRINK_PERIOD = 300;
constexpr float SLIME_SHRINK_STEP = 1.34f;
constexpr int32_t SLIME_SUMMON_DUE = 10;
constexpr int32_t SLIME_SUMMON_PERIOD = 600;
constexpr int32_t HEAL_FLASH_DELAY = 30;

// ---- The hovering kings.
constexpr int32_t RHYTHM = 400;
constexpr float SWING = 0.628319f;          // how far the hover point swings round the player
constexpr float HOVER_DISTANCE = 8.0f;
constexpr float HOVER_PULL = 0.005f;
constexpr float HOVER_DRAG = 0.96f;
constexpr float HOVER_TURN = 0.1f;
constexpr float LIFT = 0.0095f;
constexpr float SINK = 0.01f;
constexpr float LIFT_CLAMP = 0.1f;
constexpr float GROUND_UNKNOWN = -1000.0f;   // no ground found under it yet
constexpr int32_t BAT_SUMMON_DUE = 30;
constexpr int32_t PUMPKIN_FADE_STEP = 4;
constexpr float PUMPKIN_JUMP_SPAN = 15.0f;
constexpr float PUMPKIN_JUMP_GAP = 8.0f;
constexpr int32_t PUMPKIN_JUMP_TRIES = 20;

// ---- The king knight.
constexpr float SLAM_ANSWER_REACH = 5.0f;

float flatDistance(float ax, float az, float bx, float bz) { return hypotf(ax - bx, az - bz); }

void enterState(Enemy& e, int32_t state) {
    aiState(e) = state;
    aiFrames(e) = 0;
}

// Enemies alive or dying whose kind lies in [first, last].
int32_t countKinds(int32_t first, int32_t last) {
    int32_t n = 0;
    for (const Enemy& o : gEnemies) n += o.state != ENEMY_FREE && o.kind >= first && o.kind <= last;
    return n;
}

// One enemy of a kind dropped in at a point of the summon ring; null when
// the pool is full.
Enemy* summon(int32_t kind) {
    const Vector3& p = playerPosition();
    float x = 0.0f, z = 0.0f;
    for (int32_t i = 0; i < SUMMON_TRIES; i++) {
        float a = randomUnit() * (2.0f * PI);
        float r = randomUnit() * SUMMON_RING_SPAN + SUMMON_RING_INNER;
        x = r * sinf(a) + SUMMON_CENTRE;
        z = r * cosf(a) + SUMMON_CENTRE;
        if (flatDistance(x, z, p.x, p.z) > SUMMON_PLAYER_GAP && (x != p.x || z != p.z)) break;
    }
    Enemy* s = spawnEnemy(x, SUMMON_DROP_HEIGHT, z, kind);
    if (s) s->summoned = 1;
    return s;
}

// ---- The king slime.

int32_t slimeCap() {
    switch (gRun.dungeonIndex) {
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    default: return 1;
    }
}

void swallow(Enemy& king, Enemy& s) {
    s.state = ENEMY_FREE;
    s.hp = 0.0f;
    s.revives = 0;
    startCameraShake(8, 4, 4, 1.0f);
    playSoundEffect(SOUND_THUD);
    spawnEffectObject(nullptr, s.position.x, s.position.y + 0.5f, s.position.z, EFFECT_ENEMY_ORBS, 0.2f, king.index);
    // A flash 30 frames on, without healing.
    king.healAmount = -1;
    king.healTimer = HEAL_FLASH_DELAY;
    kingShrinkFrames(king) = 0;
    playSoundEffect(SOUND_DEFEATED);
    king.sizeFactor = fminf(king.sizeFactor + SLIME_SWALLOW_GROWTH, SLIME_KING_FULL_SIZE);
}

// Pulls every old blue slime toward the king and swallows those that
// reach it; the living blue slimes of any age afterwards.
int32_t pullBlueSlimes(Enemy& king) {
    int32_t living = 0;
    for (Enemy& s : gEnemies) {
        if (s.state == ENEMY_FREE || s.kind != KIND_SLIME_BLUE) continue;
        if (s.age >= SLIME_SWALLOW_AGE) {
            float dx = king.position.x - s.position.x, dz = king.position.z - s.position.z;
            float d = sqrtf(dx * dx + dz * dz);
            if (d >= SLIME_SWALLOW_REACH) {
                s.position.x += SLIME_PULL * dx / d;
                s.position.z += SLIME_PULL * dz / d;
            } else if (fabsf(king.position.y - s.position.y) < SLIME_SWALLOW_HEIGHT && s.state != ENEMY_DYING) {
                swallow(king, s);
                continue;
            }
        }
        living++;
    }
    return living;
}

void shrinkKingSlime(Enemy& e) {
    if (++kingShrinkFrames(e) != SLIME_SHRINK_PERIOD) return;
    kingShrinkFrames(e) = 0;
    if (e.sizeFactor <= 1.0f) return;
    playSoundEffect(SOUND_BLOCK_LANDS);
    e.sizeFactor = fmaxf(e.sizeFactor - SLIME_SHRINK_STEP, 1.0f);
    for (int32_t i = 0; i <= 9; i++) {
        float a = static_cast<float>(i) * (PI / 4.0f);
        spawnEffectObject(nullptr, e.position.x + 2.0f * sinf(a), e.position.y + 2.5f, e.position.z + 2.0f * cosf(a),
                          EFFECT_DUST_PUFF, 0.45f, 4);
    }
}

void kingSlimeHopWalk(Enemy& e) {
    setMotion(e.motion, MOTION_STAND);
    int32_t c = ++aiFrames(e);
    if (c == 1) {
        ringAim(e, 8.0f);
        kingHopExtraFrames(e) = (randomInt() & 127) + 63;
    }
    int32_t t = c - 30;
    if (t < 0) return;
    bool grounded = enemyOnGround(e);
    if (grounded && (t == 2 || t == 18 || t == 34)) e.velocity.y = 0.3f;
    if (t >= 1 && t < 40) accelerateEnemy(e, 0.015f);
    if (t >= kingHopExtraFrames(e) + 30) {
        aiFrames(e) = 0;
        if (grounded) enterState(e, 2);
    }
}

// A leap at the player that lands on frame 31 with a shock.
void kingSlimeStomp(Enemy& e) {
    int32_t c = ++aiFrames(e);
    if (c == 1) e.velocity.y = 1.0f;
    e.velocity.x *= 0.95f;
    e.velocity.z *= 0.95f;
    const Vector3& p = playerPosition();
    if (c < 20 && (p.x != e.position.x || p.z != e.position.z)) {
        e.velocity.x = 0.025f * (p.x - e.position.x);
        e.velocity.z = 0.025f * (p.z - e.position.z);
    }
    if (c == 31) {
        spawnEnemyAttack(e, ATTACK_BODY_BLOW, SIDE_PARTY);
        startCameraShake(30, 4, 4, 1.0f);
        playSoundEffect(SOUND_QUAKE);
        startAfterimage(16);
    }
    if (c > 60) enterState(e, 0);
}

// ---- The hovering kings.

// The bat's cap and how many of the bat kinds it calls, by dungeon (and in
// the hundred floors by floor).
void batSummons(int32_t& cap, int32_t& variety) {
    switch (gRun.dungeonIndex) {
    case 0: case 1: cap = 3; variety = 2; return;
    case 2: cap = 4; variety = 2; return;
    case 3: cap = 6; variety = 3; return;
    case 4: cap = 8; variety = 4; return;
    default: break;
    }
    if (gFloorIndex < 38) cap = 4, variety = 2;
    else if (gFloorIndex < 45) cap = 6, variety = 3;
    else cap = 8, variety = 4;
}

// Steps the rhythm; the frame within it before the step.
int32_t stepRhythm(Enemy& e) {
    int32_t t = kingRhythm(e) % RHYTHM;
    kingRhythm(e)++;
    return t;
}

// Hovers 8 units from the player on its own side, swinging round her, and
// bobs 1.5 above the ground.
void hoverAroundPlayer(Enemy& e, int32_t t, bool turnAlways) {
    float w = static_cast<float>((e.phase & 7) * 50 + t) * (2.0f * PI / static_cast<float>(RHYTHM));
    if (aiState(e) == 0 || aiState(e) == 1) {
        const Vector3& p = playerPosition();
        e.target.x = p.x;
        e.target.z = p.z;
        float swing = SWING * sinf(w) + bearingToPlayer(e);
        float gx = e.target.x - HOVER_DISTANCE * sinf(swing), gz = e.target.z - HOVER_DISTANCE * cosf(swing);
        float d = flatDistance(gx, gz, e.position.x, e.position.z);
        if (d > 0.0f) {
            if (aiState(e) == 0 || turnAlways) turnEnemyTowardPlayer(e, HOVER_TURN);
            e.velocity.x = e.velocity.x * HOVER_DRAG + HOVER_PULL * (gx - e.position.x) / d;
            e.velocity.z = e.velocity.z * HOVER_DRAG + HOVER_PULL * (gz - e.position.z) / d;
        }
    }
    e.glides = 1;
    float wanted = fmaxf(e.groundHeight, e.home.y) + 0.5f * sinf(3.0f * w) + 1.5f;
    float& vy = e.velocity.y;
    if (e.position.y < wanted) vy = vy * 0.95f + LIFT;
    else if (e.position.y > wanted + 1.0f) vy = (vy - SINK) * 0.95f;
    vy = fminf(fmaxf(vy, -LIFT_CLAMP), LIFT_CLAMP);
}

// The descent from above: y falls from `top` by 1/16 a frame. A king the
// boss group dropped in from high above hovers, from then on, over the
// ground it came down to, not at the height it was dropped from (its
// home's): up there no blow would reach it.
bool hoverEntrance(Enemy& e, float top) {
    if (aiState(e) != STATE_ENTRANCE) return false;
    int32_t c = ++aiFrames(e);
    e.position.y = top - static_cast<float>(c) * 0.0625f;
    if (c == ENTRANCE_FRAMES) {
        enterState(e, 0);
        if (e.groundHeight > GROUND_UNKNOWN) e.home.y = fminf(e.home.y, e.groundHeight);
    }
    return true;
}

void summonBatWave(Enemy& e) {
    int32_t cap = 0, variety = 0;
    batSummons(cap, variety);
    if (countKinds(KIND_BAT_YELLOW, KIND_BAT_RED) >= cap) return;
    if (++kingSummonTimer(e) < BAT_SUMMON_DUE) return;
    int32_t waves = ++kingBatWaves(e);
    // The waves slow down: one per 30, then 90, then 150 frames.
    kingSummonTimer(e) = waves > 4 * cap ? -120 : waves > 2 * cap ? -60 : 0;
    if (waves < 5 * cap) summon(BOSS_SUMMON_KINDS[randomInt() % variety]);
}

// The ghosts and pumpkins it calls, or with its escort full a spat bomb.
void summonPumpkinEscort(Enemy& e) {
    int32_t cap = 4;
    if (gRun.dungeonIndex == 4) cap = gFloorIndex < 10 ? 6 : 5;
    int32_t count = countKinds(KIND_GHOST_O, KIND_GHOST_N) + countKinds(KIND_PUMPKIN, KIND_PUMPKIN);
    if (count >= cap) {
        spawnEnemyAttack(e, ATTACK_BOMB_BLAST, SIDE_PARTY);
        playSoundEffect(SOUND_SPIT);
        return;
    }
    int32_t n = cap - count < 3 ? cap - count : 3;
    int32_t f = randomInt() % 3;
    for (int32_t i = 0; i < n; i++) {
        int32_t kind = BOSS_SUMMON_KINDS[SUMMON_GHOSTS_FIRST + f];
        Enemy* s = summon(kind);
        // The pumpkins it calls are bouncers.
        if (s) s->variant = kind == KIND_PUMPKIN ? 2 : randomInt() & 1;
        f = (f + 1) % 3;
    }
}

// Near the player as it fades in, it reappears somewhere else of the arena.
void pumpkinJump(Enemy& e) {
    const Vector3& p = playerPosition();
    if (distanceToPlayer(e) >= PUMPKIN_JUMP_GAP) return;
    for (int32_t i = 0; i < PUMPKIN_JUMP_TRIES; i++) {
        float x = (randomUnit() - 0.5f) * PUMPKIN_JUMP_SPAN + SUMMON_CENTRE;
        float z = (randomUnit() - 0.5f) * PUMPKIN_JUMP_SPAN + SUMMON_CENTRE;
        if (flatDistance(x, z, p.x, p.z) > PUMPKIN_JUMP_GAP) {
            e.position.x = x;
            e.position.z = z;
            return;
        }
    }
}

// While wholly faded, attacks pass over it.
void fadePumpkin(Enemy& e) {
    e.busy = 0;
    if (kingPumpkinFading(e) == 0) {
        e.alpha = e.alpha + PUMPKIN_FADE_STEP > 255 ? 255 : e.alpha + PUMPKIN_FADE_STEP;
    } else if (e.alpha - PUMPKIN_FADE_STEP < 0) {
        e.alpha = 0;
        e.busy = 1;
    } else {
        e.alpha -= PUMPKIN_FADE_STEP;
    }
}

// ---- The king knight.

void kingKnightSlam(Enemy& e) {
    int32_t c = ++aiFrames(e);
    e.blocking = 0;
    setMotion(e.motion, MOTION_KING_SLAM);
    const Vector3& at = e.position;
    if (c == 1) {
        e.busy = 1;
        spawnEffect(nullptr, at.x, at.y, at.z, PARTICLE_SLAM_GATHER, 2.5f, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
    }
    if (c == 40) {
        spawnEffect(nullptr, at.x, at.y + 4.0f, at.z, PARTICLE_SLAM_PILLAR, 2.0f, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
        spawnEffect(nullptr, at.x, at.y, at.z, PARTICLE_SLAM_RING, 1.5f, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
        spawnEffect(nullptr, at.x, at.y, at.z, PARTICLE_SLAM_DUST, 1.5f, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
        spawnEnemyAttack(e, ATTACK_BODY_BLOW, SIDE_PARTY);
        playSoundEffect(SOUND_THUNDER);
    }
    if (c - 1 == 100) {
        e.busy = 0;
        enterState(e, 0);
    }
}

}  // namespace

void thinkKingSlime(Enemy& e) {
    if (e.firstThink) {
        e.firstThink = 0;
        e.sizeFactor = SLIME_KING_FULL_SIZE;
    }
    int32_t living = pullBlueSlimes(e);
    if (aiState(e) == STATE_ENTRANCE) {
        int32_t c = ++aiFrames(e);
        if (c == 30) {
            startCameraShake(30, 4, 4, 1.0f);
            playSoundEffect(SOUND_QUAKE);
            startAfterimage(32);
        }
        if (c == ENTRANCE_FRAMES) enterState(e, 0);
        return;
    }
    shrinkKingSlime(e);
    float wanted = e.sizeFactor / SLIME_KING_FULL_SIZE * 0.75f + 0.15f;
    if (fabsf(e.hitSize - wanted) > 0.1f) e.hitSize += e.hitSize < wanted ? 0.1f : -0.1f;
    // One blue slime every 600 frames at most, while fewer than the cap live.
    int32_t& timer = kingSummonTimer(e);
    if (timer >= SLIME_SUMMON_DUE) {
        if (++timer >= SLIME_SUMMON_PERIOD) timer = 0;
    } else if (living < slimeCap()) {
        if (++timer == SLIME_SUMMON_DUE) summon(KIND_SLIME_BLUE);
    }
    e.hitResponse = 1;
    if (aiState(e) == 0) kingSlimeHopWalk(e);
    else if (aiState(e) == 2) kingSlimeStomp(e);
}

void thinkKingBat(Enemy& e) {
    e.guardMode = 1;
    e.flying = 1;   // its lift is far below gravity's pull: it must not fall
    if (e.firstThink) e.firstThink = 0;
    if (hoverEntrance(e, 16.0f)) return;
    if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
    } else if (aiState(e) == 1) {
        setMotion(e.motion, MOTION_ATTACK);
        int32_t c = ++aiFrames(e);
        if (c == 20) {
            spawnEnemyAttack(e, ATTACK_SCREECH, SIDE_PARTY);
            playSoundEffect(SOUND_SHADOW);
        }
        if (c == 100) {
            // The screech throws it back, away from where its picture faces.
            float b = static_cast<float>(e.motion.direction) * (2.0f * PI / 8.0f);
            e.velocity.x -= 0.5f * sinf(b);
            e.velocity.z -= 0.5f * cosf(b);
        }
        e.velocity.x *= 0.95f;
        e.velocity.z *= 0.95f;
        if (c == 300) enterState(e, 0);
    }
    summonBatWave(e);
    int32_t t = stepRhythm(e);
    if (t == 1) kingRhythmOffset(e) = randomInt() & 63;
    if (t == kingRhythmOffset(e) + 300) enterState(e, 1);
    hoverAroundPlayer(e, t, false);
}

void thinkKingPumpkin(Enemy& e) {
    e.guardMode = 1;
    e.flying = 1;   // as the king bat
    if (e.firstThink) {
        e.firstThink = 0;
        e.busy = e.noPlayerBlock = 1;
    }
    if (hoverEntrance(e, 15.0f)) return;
    if (aiState(e) == 0) {
        setMotion(e.motion, MOTION_STAND);
    } else if (aiState(e) == 1) {
        setMotion(e.motion, MOTION_ATTACK);
        int32_t c = ++aiFrames(e);
        if (c == 20) summonPumpkinEscort(e);
        if (c == 60) enterState(e, 0);
    }
    int32_t t = stepRhythm(e);
    int32_t offset = kingRhythmOffset(e);
    if (t == 1) kingRhythmOffset(e) = randomInt() & 63;
    else if (t == offset + 20) kingPumpkinFading(e) = 1;
    else if (t == offset + 180) {
        kingPumpkinFading(e) = 0;
        pumpkinJump(e);
    } else if (t == offset + 300) {
        enterState(e, 1);
    }
    hoverAroundPlayer(e, t, true);
    fadePumpkin(e);
}

void thinkKingKnight(Enemy& e) {
    if (e.firstThink) e.firstThink = 0;
    e.blocking = 1;
    if (aiState(e) == 1 && aiFrames(e) >= 20) e.blocking = 0;
    e.guardMode = 1;
    // The guard is refilled at once, one knight a tick.
    int32_t cap = gRun.dungeonIndex == 4 ? 5 : 3;
    if (aiState(e) != STATE_ENTRANCE && countKinds(KIND_KNIGHT_BLUE, KIND_KNIGHT_RED) < cap)
        summon(BOSS_SUMMON_KINDS[SUMMON_KNIGHTS_FIRST + randomInt() % 5]);
    switch (aiState(e)) {
    case STATE_ENTRANCE:
        if (++aiFrames(e) == ENTRANCE_FRAMES) enterState(e, 0);
        break;
    case 0:
        setMotion(e.motion, MOTION_STAND);
        if (wanderStep(e, 20.8f, 20, 0.025f, 5, 30, 0) == 1 && enemyOnGround(e)) {
            walkStretches(e) = 0;
            enterState(e, 1);
            setMotion(e.motion, MOTION_ATTACK);
        }
        break;
    case 1:
        ++aiFrames(e);
        setMotion(e.motion, MOTION_ATTACK);
        if (aiFrames(e) == 25) spawnEnemyAttack(e, ATTACK_SLASH_WAVE, SIDE_PARTY);
        if (aiFrames(e) - 1 == 90) enterState(e, 0);
        break;
    case 4:
        // The recoil of a blocked blow; near the player it may answer with a slam.
        if (++aiFrames(e) == 20) {
            aiFrames(e) = 0;
            if (distanceToPlayer(e) < SLAM_ANSWER_REACH && randomInt() % 3 == 0) {
                enterState(e, 2);
            } else {
                enterState(e, 0);
                setMotion(e.motion, MOTION_WALK);
            }
        }
        break;
    case 2: kingKnightSlam(e); break;
    default: break;
    }
}

void markSummonedKinds(int32_t boss, int32_t flags[ENEMY_KIND_CAPACITY]) {
    int32_t first = 0, last = -1;
    switch (boss) {
    case KIND_KING_SLIME: flags[KIND_SLIME_BLUE] = 1; return;
    case KIND_KING_BAT: last = SUMMON_GHOSTS_FIRST - 1; break;
    case KIND_KING_PUMPKIN: first = SUMMON_GHOSTS_FIRST, last = SUMMON_KNIGHTS_FIRST - 1; break;
    case KIND_KING_KNIGHT: first = SUMMON_KNIGHTS_FIRST, last = 11; break;
    case KIND_MOUSE_PANEL: case KIND_MOUSE_BRAVE: case KIND_MOUSE_TUNNY:
        flags[KIND_MUSHROOM_RED] = flags[KIND_MUSHROOM_VIOLET] = 1;
        return;
    case KIND_GOLEM: flags[KIND_SILVER_GOLEM] = 1; return;
    case KIND_GOLEM_DARK: flags[KIND_GOLD_GOLEM] = 1; return;
    case KIND_JELLYFISH: case KIND_JELLYFISH_RED: flags[JELLYFISH_ROPER_KIND] = 1; return;
    case KIND_CRAB: flags[CRAB_BOMB_KINDS[0]] = 1; return;
    case KIND_CRAB_BLACK:
        for (int32_t bomb : CRAB_BOMB_KINDS) flags[bomb] = 1;
        return;
    case KIND_CATERPILLAR: flags[CATERPILLAR_BEE_KIND] = 1; return;
    case KIND_DUEL_ARCHER: flags[ARCHER_KOBOLD_KIND] = 1; return;
    case KIND_GLYPH: flags[GLYPH_BAT_KIND] = 1; return;
    default: return;
    }
    for (int32_t i = first; i <= last; i++) flags[BOSS_SUMMON_KINDS[i]] = 1;
}
