// dungeon/mouse_bosses.cpp: the three mouse bosses, large model enemies
// that share one routine. A mouse roams its arena, bites and lunges at the
// player, sweeps the room with a fan of shots and keeps a crop of
// mushrooms growing round the arena's centre (-40, -40); it walks over to
// an old one and eats it: a red one heals it, a violet one leaves it dizzy
// and defenceless. Hits never interrupt it. thinkEnemy runs it once a tick;
// it enters in state 8.
#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/enemy_behaviours.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field_state.h"

namespace {

constexpr int32_t SIDE_PARTY = 1;   // the enemies' attacks hit the party
constexpr float ARENA_CENTRE = -40.0f;

enum MouseState : int32_t {
    MOUSE_ROAM = 0,
    MOUSE_ATTACK = 1,   // the approach while ai[1] is 0, then the bites
    MOUSE_MEAL = 2,
    MOUSE_SPIN = 3,
    MOUSE_DIZZY = 4,    // after a violet mushroom
    MOUSE_HEALED = 5,   // after a red one
    MOUSE_ENTRANCE = 8,
};

// The model's motions.

// Attack sub-modes.
constexpr int32_t BITE = 0;
constexpr int32_t DOUBLE_BITE = 1;
constexpr int32_t LUNGING_BITE = 2;   // mouse_tunny only

struct MouseKind {
    int32_t kind;
    float sizeFactor;
    float approachSpeed;
    int32_t violetOdds;          // a new mushroom is violet one time in this many
    int32_t biteModes[2];        // the sub-mode on an even and on an odd draw
    int32_t biteMotions[2];
    int32_t modeLengths[3];      // frames of sub-modes 0, 1 and 2
};
constexpr MouseKind MOUSE_KINDS[] = {
    {KIND_MOUSE_PANEL, 1.5f, 0.02f, 2, {DOUBLE_BITE, BITE}, {MOTION_ATTACK, MOTION_MOUSE_BITE}, {75, 114, 141}},
    {KIND_MOUSE_BRAVE, 2.0f, 0.022f, 3, {DOUBLE_BITE, BITE}, {MOTION_ATTACK, MOTION_MOUSE_BITE}, {60, 99, 141}},
    {KIND_MOUSE_TUNNY, 3.0f, 0.025f, 4, {DOUBLE_BITE, LUNGING_BITE}, {MOTION_ATTACK, MOTION_MOUSE_LUNGE}, {75, 114, 141}},
};

const MouseKind& mouseKind(const Enemy& e) {
    for (const MouseKind& k : MOUSE_KINDS)
        if (k.kind == e.kind) return k;
    return MOUSE_KINDS[0];
}

// ---- The crop.
constexpr int32_t CROP_MAX = 4;
constexpr int32_t CROP_DUE = 10;
constexpr int32_t CROP_PERIOD = 180;
constexpr float CROP_RING_SPAN = 10.0f;
constexpr float CROP_RING_INNER = 2.0f;
constexpr int32_t MUSHROOM_RISES = 2;   // the variant that rises out of the ground
constexpr int32_t MUSHROOM_RIPE_AGE = 600;
constexpr float MUSHROOM_NEAR = 4.0f;   // nearer ones are not sought out

// ---- Steering.
constexpr float ROAM_TURN = 0.0628319f;
constexpr float ROAM_SPEED = 0.02f;
constexpr float AIM_TURN = 0.15708f;
constexpr float MEAL_TURN = 0.0942478f;
constexpr float MOUTH = 1.4f;
constexpr int32_t ROAM_CONTACT_AFTER = 60;
constexpr int32_t FAN_SHOTS = 13;
constexpr float FAN_SWING = 0.942478f;

float flatDistance(float ax, float az, float bx, float bz) { return hypotf(ax - bx, az - bz); }
float headingTo(const Enemy& e, float x, float z) { return atan2f(x - e.position.x, z - e.position.z); }
bool isMushroom(const Enemy& m) { return m.kind == KIND_MUSHROOM_RED || m.kind == KIND_MUSHROOM_VIOLET; }

void enterState(Enemy& e, int32_t state) {
    aiState(e) = state;
    aiFrames(e) = 0;
    mouseRoamFlags(e) = 0;
}

int32_t livingMushrooms() {
    int32_t n = 0;
    for (const Enemy& m : gEnemies) n += m.state != ENEMY_FREE && isMushroom(m);
    return n;
}

// A mushroom every 180 frames while fewer than four stand, rising out of
// the ground round the arena's centre.
void growCrop(Enemy& e, int32_t standing) {
    int32_t& timer = mouseCropTimer(e);
    if (++timer == CROP_DUE && standing < CROP_MAX) {
        float a = randomUnit() * (2.0f * PI);
        float r = randomUnit() * CROP_RING_SPAN + CROP_RING_INNER;
        int32_t kind = randomInt() % mouseKind(e).violetOdds == 0 ? KIND_MUSHROOM_VIOLET : KIND_MUSHROOM_RED;
        Enemy* m = spawnEnemy(r * sinf(a) + ARENA_CENTRE, 0.0f, r * cosf(a) + ARENA_CENTRE, kind);
        if (m) {
            m->variant = MUSHROOM_RISES;
            m->summoned = 1;
        }
    }
    if (timer >= CROP_PERIOD) timer = 0;
}

// The nearest ripe mushroom more than 4 away; -1 none.
int32_t ripeMushroom(const Enemy& e) {
    int32_t best = -1;
    float bestD = 0.0f;
    for (const Enemy& m : gEnemies) {
        if (m.state == ENEMY_FREE || !isMushroom(m) || m.age < MUSHROOM_RIPE_AGE) continue;
        float d = flatDistance(m.position.x, m.position.z, e.position.x, e.position.z);
        if (d <= MUSHROOM_NEAR || (best >= 0 && d >= bestD)) continue;
        best = m.index;
        bestD = d;
    }
    return best;
}

// A point short of the player on the mouse's side.
void aimShortOfPlayer(Enemy& e, float shortBy) {
    const Vector3& p = playerPosition();
    float b = bearingToPlayer(e);
    e.target.x = p.x - shortBy * sinf(b);
    e.target.z = p.z - shortBy * cosf(b);
}

void roam(Enemy& e) {
    setEnemyMotion(e, MOTION_WALK);
    if (++mouseRoamFrames(e) > ROAM_CONTACT_AFTER) spawnEnemyAttack(e, ATTACK_CONTACT, SIDE_PARTY);
    if (aiFrames(e) == 0) {
        float r = randomUnit() * 5.0f + 7.0f;
        float theta = randomUnit() * (2.0f * PI);
        e.target.x = ARENA_CENTRE + r * sinf(theta);
        e.target.z = ARENA_CENTRE + r * cosf(theta);
    }
    aiFrames(e)++;
    e.yaw = turnToward(e.yaw, headingTo(e, e.target.x, e.target.z), ROAM_TURN);
    accelerateEnemy(e, ROAM_SPEED);
    if (flatDistance(e.target.x, e.target.z, e.position.x, e.position.z) < 8.0f || aiFrames(e) > 240)
        mouseRoamFlags(e) |= 1;
    if (aiFrames(e) > 120) mouseRoamFlags(e) |= 2;
    if (mouseRoamFlags(e) != 3) return;
    // Its choice: a meal, a spin, a little more roaming, or the player.
    aiFrames(e) = 0;
    e.phase = ripeMushroom(e);   // -1 none
    if (e.phase >= 0 && (randomInt() & 1) == 0) {
        enterState(e, MOUSE_MEAL);
    } else if (randomInt() % 20 == 0) {
        aiState(e) = MOUSE_SPIN;
    } else if ((randomInt() & 3) != 0) {
        enterState(e, MOUSE_ATTACK);
        mouseRoamFrames(e) = 0;
        aimShortOfPlayer(e, 1.5f);
    }
}

void approach(Enemy& e) {
    const MouseKind& k = mouseKind(e);
    int32_t n = ++mouseApproachFrames(e);
    if (n < 60 && flatDistance(e.target.x, e.target.z, e.position.x, e.position.z) > 5.0f) aimShortOfPlayer(e, 3.5f);
    e.yaw = turnToward(e.yaw, headingTo(e, e.target.x, e.target.z), ROAM_TURN);
    accelerateEnemy(e, k.approachSpeed);
    if (flatDistance(e.target.x, e.target.z, e.position.x, e.position.z) < 4.0f || n > 120) {
        aiFrames(e) = 1;
        e.velocity.x = e.velocity.z = 0.0f;
        int32_t odd = randomInt() & 1;
        mouseAttackMode(e) = k.biteModes[odd];
        setEnemyMotion(e, k.biteMotions[odd]);
    }
}

// A bite with the mouse moved `lunge` units along its heading for the call.
void biteAhead(Enemy& e, float lunge) {
    Vector3 at = e.position;
    e.position.x += lunge * sinf(e.yaw);
    e.position.z += lunge * cosf(e.yaw);
    spawnEnemyAttack(e, ATTACK_BODY_BLOW, SIDE_PARTY);
    e.position = at;
}

void bite(Enemy& e) {
    if (aiFrames(e) < 20) e.yaw = turnToward(e.yaw, bearingToPlayer(e), AIM_TURN);
    int32_t c = ++aiFrames(e);
    int32_t mode = mouseAttackMode(e);
    if (c == 22 || c == 51 || c == 95) spawnEffectObject(nullptr, e.position.x, e.position.y, e.position.z, EFFECT_WEAPON_TRAIL, 1.0f, 1);
    bool snaps = c == 20 || (mode != BITE && c == 51) || (mode == LUNGING_BITE && c == 95);
    if (snaps) playSoundEffect(SOUND_SWING);
    if (c == 25 || (mode != BITE && c == 56)) biteAhead(e, mode == LUNGING_BITE ? 1.0f : 0.0f);
    if (mode == LUNGING_BITE && c == 100) {
        biteAhead(e, 2.0f);
        playSoundEffect(SOUND_QUAKE);
        spawnEffectObject(nullptr, e.position.x + 8.0f * sinf(e.yaw), e.position.y, e.position.z + 8.0f * cosf(e.yaw),
                          EFFECT_UPBURST, 1.0f, 1);
        startCameraShake(10, 4, 4, 1.0f);
        startAfterimage(30);
    }
    int32_t length = mode >= BITE && mode <= LUNGING_BITE ? mouseKind(e).modeLengths[mode] : 0;
    if (c >= length) enterState(e, MOUSE_ROAM);
}

void finishMeal(Enemy& e) {
    if (mouseMealMode(e) == 0) enterState(e, MOUSE_ROAM);
    else enterState(e, mouseMeal(e) == MOUSE_ATE_VIOLET ? MOUSE_DIZZY : MOUSE_HEALED);
}

void meal(Enemy& e) {
    bool known = e.phase >= 0 && e.phase < ENEMY_POOL_SIZE;
    if (aiFrames(e) == 0) {
        int32_t n = ++mouseApproachFrames(e);
        if (n >= 180 || !known) {
            finishMeal(e);   // it never got there
            return;
        }
        const Enemy& m = gEnemies[e.phase];
        float mouthX = e.position.x + MOUTH * sinf(e.yaw), mouthZ = e.position.z + MOUTH * cosf(e.yaw);
        e.yaw = turnToward(e.yaw, atan2f(m.position.x - mouthX, m.position.z - mouthZ), MEAL_TURN);
        accelerateEnemy(e, ROAM_SPEED);
        if (flatDistance(mouthX, mouthZ, m.position.x, m.position.z) < MOUTH) {
            aiFrames(e) = 1;
            setEnemyMotion(e, MOTION_MOUSE_MEAL);
        }
        return;
    }
    int32_t c = ++aiFrames(e);
    if (c == 38) {
        mouseMeal(e) = MOUSE_ATE_NOTHING;
        Enemy& m = gEnemies[e.phase];
        // Gone before it arrived (or its record taken by another): nothing eaten.
        if (m.state == ENEMY_ALIVE && isMushroom(m)) {
            m.state = ENEMY_FREE;   // gone without a death, drops or experience
            playSoundEffect(SOUND_DEFEATED);
            mouseMeal(e) = m.kind == KIND_MUSHROOM_RED ? MOUSE_ATE_RED : MOUSE_ATE_VIOLET;
        }
    }
    if (c == 48) mouseMealMode(e) = mouseMeal(e);
    if (c == 120) finishMeal(e);
}

// Thirteen shots swept back and forth across +-0.94 rad.
void spin(Enemy& e) {
    mouseMealMode(e) = 4;
    if (aiFrames(e) == 0) setEnemyMotion(e, MOTION_MOUSE_SPIN);
    int32_t c = ++aiFrames(e);
    if (c < 15) e.yaw = turnToward(e.yaw, bearingToPlayer(e), AIM_TURN);
    int32_t k = (c - 40) / 8;
    if (c >= 40 && (c - 40) % 8 == 0 && k < FAN_SHOTS) {
        float yaw = e.yaw;
        e.yaw += FAN_SWING * sinf(static_cast<float>(k) * 7.85398f / static_cast<float>(FAN_SHOTS));
        spawnEnemyAttack(e, ATTACK_BOUNCING_BALL, SIDE_PARTY);
        e.yaw = yaw;
        if (k % 4 == 0) playSoundEffect(SOUND_SPIT);
    }
    if (c == 209) {
        mouseMealMode(e) = 0;
        enterState(e, MOUSE_ROAM);
    }
}

// The aftermath of a meal ends with its mode cleared, so that a later meal
// that never reaches its mushroom is not taken for another of the same.
void endAftermath(Enemy& e) {
    mouseMealMode(e) = 0;
    enterState(e, MOUSE_ROAM);
}

void dizzy(Enemy& e) {
    int32_t c = ++aiFrames(e);
    e.noDefence = 1;
    e.sizeFactor = 1.0f;
    if (c == 1) setEnemyMotion(e, MOTION_MOUSE_DIZZY);
    if (c == 20) playSoundEffect(SOUND_HEAVY_LANDING);
    if (c == 120) endAftermath(e);
}

void healed(Enemy& e) {
    int32_t c = ++aiFrames(e);
    if (c == 1) setEnemyMotion(e, MOTION_MOUSE_HEALED);
    if (c == 11) {
        spawnEffectObject(nullptr, e.position.x, e.position.y, e.position.z, EFFECT_UPBURST, 0.5f, 1);
        startCameraShake(30, 4, 4, 1.0f);
        playSoundEffect(SOUND_QUAKE);
        startAfterimage(32);
    }
    if (c == 40) {
        endAftermath(e);
        float heal = e.maxHp / 6.0f;
        e.hp = fminf(e.hp + heal, e.maxHp);
        spawnNumberPopup(e.position.x, e.position.y + 0.5f, e.position.z, static_cast<int32_t>(heal),
                         POPUP_TYPE_HP_HEAL);
    }
}

void entrance(Enemy& e) {
    int32_t c = ++aiFrames(e);
    setEnemyMotion(e, c < 200 ? MOTION_MOUSE_SPIN : MOTION_STAND);
    if (c == 45) {
        playSoundEffect(SOUND_ROAR);
        startAfterimage(32);
        spawnEffectObject(nullptr, e.position.x, e.position.y + 8.0f, e.position.z - 4.0f, EFFECT_GROWING_FLASH, 0.15f, 1);
    }
    if (c == 240) enterState(e, MOUSE_ROAM);
}

}  // namespace

void thinkMouse(Enemy& e) {
    if (e.firstThink) e.firstThink = 0;
    e.noDefence = 0;
    e.hitResponse = 1;
    e.sizeFactor = mouseKind(e).sizeFactor;
    int32_t standing = livingMushrooms();
    if (aiState(e) != MOUSE_ENTRANCE) growCrop(e, standing);
    switch (aiState(e)) {
    case MOUSE_ENTRANCE: entrance(e); break;
    case MOUSE_ROAM: roam(e); break;
    case MOUSE_ATTACK:
        if (aiFrames(e) == 0) approach(e);
        else bite(e);
        break;
    case MOUSE_MEAL: meal(e); break;
    case MOUSE_SPIN: spin(e); break;
    case MOUSE_DIZZY: dizzy(e); break;
    case MOUSE_HEALED: healed(e); break;
    default: break;
    }
}
