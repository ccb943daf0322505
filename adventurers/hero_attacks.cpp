// The party's attack objects: for each kind, where its objects start, how
// they move, how they are turned, how hard and how wide they hit, and how
// many one request makes. The objects then live under the attack objects'
// tick. Main thread.
#include "adventurers/hero_attacks.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/attack_geometry.h"
#include "dungeon/dungeon_state.h"
#include "engine/math.h"
#include "engine/random.h"
#include "platform/log.h"

namespace {


// How a kind's objects are laid out; each shape has its fill below.
enum HeroAttackShape : uint8_t {
    SHAPE_MELEE,    // a box in front of the anchor, fast along the heading
    SHAPE_PUSH,     // the same box, slow
    SHAPE_HELD,     // placed by the leader; most stay where they start
    SHAPE_ARROW,    // a volley spread around the sprite angle
    SHAPE_MAGIC,    // the magician's shots
    SHAPE_ARCHER,   // the archer's skill shots, the falling strikes among them
    SHAPE_FAN,      // the golem's weapon shots, one every tick or four
};

// What a melee box or push also gets.
enum HeroAttackFlag : uint8_t {
    FLAG_SPIN = 1,    // roll: a full random turn
    FLAG_TILT = 2,    // roll: a random quarter turn around upright
    FLAG_REACH = 4,   // hitRadius 20
    FLAG_WALL = 8,    // wallCheck 1
};

struct HeroAttackKind {
    int16_t kind;
    uint8_t shape;
    uint8_t count;    // objects per request
    uint8_t flags;
    float power;
    float speed;
    float scale;
};

// Every kind the party's side may request; any other is refused.
const HeroAttackKind HERO_ATTACK_KINDS[] = {
    // Melee boxes.
    {2, SHAPE_MELEE, 1, FLAG_SPIN | FLAG_REACH | FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {3, SHAPE_MELEE, 1, FLAG_SPIN | FLAG_REACH | FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {4, SHAPE_MELEE, 1, FLAG_SPIN | FLAG_REACH | FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {84, SHAPE_MELEE, 1, FLAG_SPIN | FLAG_REACH | FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {34, SHAPE_MELEE, 1, FLAG_SPIN | FLAG_REACH | FLAG_WALL, 2.0f, 3.0f, 1.0f},
    {103, SHAPE_MELEE, 1, FLAG_SPIN | FLAG_REACH | FLAG_WALL, 1.2f, 3.0f, 1.0f},
    {88, SHAPE_MELEE, 1, FLAG_REACH | FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {109, SHAPE_MELEE, 3, FLAG_SPIN | FLAG_REACH | FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {110, SHAPE_MELEE, 3, FLAG_SPIN | FLAG_REACH | FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {111, SHAPE_MELEE, 3, FLAG_SPIN | FLAG_REACH | FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {112, SHAPE_MELEE, 3, FLAG_SPIN | FLAG_REACH | FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {91, SHAPE_MELEE, 1, FLAG_WALL, 0.7f, 3.0f, 1.0f},
    {92, SHAPE_MELEE, 1, FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {94, SHAPE_MELEE, 1, FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {135, SHAPE_MELEE, 1, FLAG_WALL, 1.0f, 3.0f, 1.0f},
    {133, SHAPE_MELEE, 1, FLAG_WALL, 0.0f, 3.0f, 1.0f},
    {134, SHAPE_MELEE, 1, FLAG_WALL, 0.4f, 3.0f, 1.0f},
    // Slow pushes.
    {113, SHAPE_PUSH, 1, FLAG_TILT | FLAG_WALL, 1.0f, 1.0f, 1.0f},
    {125, SHAPE_PUSH, 1, FLAG_TILT | FLAG_WALL, 1.5f, 1.0f, 1.0f},
    {114, SHAPE_PUSH, 1, FLAG_TILT | FLAG_WALL, 0.3f, 1.0f, 1.0f},
    {117, SHAPE_PUSH, 1, FLAG_TILT | FLAG_WALL, 1.0f, 0.0f, 1.0f},
    {102, SHAPE_PUSH, 1, FLAG_REACH | FLAG_WALL, 0.2f, 1.0f, 1.0f},
    {138, SHAPE_PUSH, 1, 0, 0.2f, 1.0f, 1.0f},
    {139, SHAPE_PUSH, 1, 0, 0.1f, 1.0f, 1.0f},
    // Held in place.
    {62, SHAPE_HELD, 1, 0, 1.0f, 0.0f, 1.0f},
    {95, SHAPE_HELD, 1, 0, 1.0f, 0.0f, 1.0f},
    {96, SHAPE_HELD, 1, 0, 1.0f, 0.0f, 1.0f},
    {130, SHAPE_HELD, 1, 0, 2.0f, 0.0f, 1.0f},
    {131, SHAPE_HELD, 1, 0, 1.0f, 0.0f, 1.0f},
    {155, SHAPE_HELD, 1, 0, 1.0f, 0.0f, 1.3f},
    {157, SHAPE_HELD, 1, 0, 10.0f, 2.0f, 1.3f},
    {116, SHAPE_HELD, 1, 0, 1.0f, 2.0f, 1.0f},
    {121, SHAPE_HELD, 1, 0, 1.0f, 2.0f, 1.0f},
    // Arrow volleys.
    {77, SHAPE_ARROW, 1, 0, 0.7f, 0.3f, 0.32f},
    {78, SHAPE_ARROW, 1, 0, 1.0f, 0.5f, 0.4f},
    {79, SHAPE_ARROW, 3, 0, 1.0f, 0.5f, 0.4f},
    {80, SHAPE_ARROW, 5, 0, 1.0f, 0.5f, 0.4f},
    {165, SHAPE_ARROW, 6, 0, 1.0f, 0.5f, 0.4f},
    {166, SHAPE_ARROW, 8, 0, 1.0f, 0.5f, 0.4f},
    {81, SHAPE_ARROW, 1, 0, 1.5f, 0.5f, 1.0f},
    {82, SHAPE_ARROW, 1, 0, 1.0f, 0.3f, 1.0f},
    {83, SHAPE_ARROW, 1, 0, 1.0f, 0.5f, 1.0f},
    {99, SHAPE_ARROW, 1, 0, 1.8f, 0.3f, 1.5f},
    // The magician's shots.
    {97, SHAPE_MAGIC, 1, 0, 0.5f, 0.1f, 0.3f},
    {106, SHAPE_MAGIC, 8, 0, 0.5f, 0.1f, 0.3f},
    {98, SHAPE_MAGIC, 1, 0, 0.45f, 0.5f, 0.3f},
    // The archer's skill shots.
    {100, SHAPE_ARCHER, 1, 0, 1.0f, 0.4f, 0.5f},
    {105, SHAPE_ARCHER, 8, 0, 1.0f, 0.0f, 0.3f},
    {104, SHAPE_ARCHER, 1, 0, 1.0f, 0.0f, 0.6f},
    // Fans.
    {115, SHAPE_FAN, 4, 0, 0.25f, 0.18f, 0.3f},
    {118, SHAPE_FAN, 8, 0, 0.25f, 0.18f, 0.3f},
    {120, SHAPE_FAN, 8, 0, 0.125f, 0.5f, 0.15f},
    {122, SHAPE_FAN, 8, 0, 0.125f, 0.5f, 0.15f},
    {119, SHAPE_FAN, 1, 0, 1.0f, 0.3f, 0.8f},
    {123, SHAPE_FAN, 1, 0, 1.0f, 0.24f, 0.3f},
    {124, SHAPE_FAN, 5, 0, 0.5f, 0.3f, 0.3f},
    {126, SHAPE_FAN, 1, 0, 0.3f, 0.25f, 0.4f},
};

// The angle of volley arrow i from the sprite angle: the fan ahead, then
// the ones that fly backward.
constexpr float ARROW_OFFSETS[8] = {0.0f, -0.18f, 0.18f, -0.36f, 0.36f, PI, 3.3215928f, 2.9615927f};

// Enemies farther than this from the leader are not aimed at by a strike.
constexpr float STRIKE_REACH = 16.0f;

const HeroAttackKind* findKind(int32_t kind) {
    for (const HeroAttackKind& k : HERO_ATTACK_KINDS)
        if (k.kind == kind) return &k;
    return nullptr;
}


// What one request reads of the party.
struct Stance {
    Vector3 leader;
    Vector3 start;        // P0: under the leader or at the clone
    int32_t direction;    // the leader's sprite direction 0..7
    float s8;             // its angle
    float heading;
};

// Sideways views stand off the sprite's middle: shots start from the hand.
Vector3 facingShift(Vector3 p, int32_t direction) {
    if (direction == 0) p.x -= 0.41f;
    else if (direction == 4) p.x += 0.41f;
    else p.z -= 0.1f;
    return p;
}

void melee(AttackObject& a, const HeroAttackKind& k, const Stance& s, int32_t anchor, int32_t i) {
    a.position = up(sub(s.start, mul(dir(s.heading), 0.5f)), 1.0f);
    a.velocity = mul(dir(s.heading), k.speed);
    a.yaw = s.s8;
    if (k.kind == ATTACK_LANCE_FLURRY) {
        a.pitch = (randomUnit() - 0.5f) * 3.5f;
        a.yaw = s.s8 + a.pitch * 0.104f;
        a.roll = randomUnit() * 2.5f;
    }
    if (k.flags & FLAG_SPIN) a.roll = randomUnit() * TWO_PI;
    if (k.flags & FLAG_TILT) a.roll = (randomUnit() - 0.5f) * PI / 2.0f;
    if (k.flags & FLAG_REACH) a.hitRadius = 20.0f;
    if (k.flags & FLAG_WALL) a.wallCheck = 1;
    a.power = k.power;
    if (k.kind == ATTACK_THRUST && anchor >= 0) a.power = 0.5f;   // a clone's copy of the thief's swing
    if (k.kind >= ATTACK_ASSASSIN_STRIKE && k.kind <= ATTACK_DARK_CRITICAL) a.variant = i - 1;   // left, middle, right
}

void held(AttackObject& a, const HeroAttackKind& k, const Stance& s) {
    a.power = k.power;
    a.scale = k.scale;
    switch (k.kind) {
    case ATTACK_DASH_STRIKE: case ATTACK_FIST_DASH_STRIKE: case ATTACK_MAGIC_BLAST: case ATTACK_PULL:
        a.yaw = s.heading;
        break;
    case ATTACK_BLACK_HOLE:
        a.position = up(s.leader, 4.7f);
        a.yaw = s.s8;
        a.hitRadius = 0.5f;
        break;
    case ATTACK_GOLEM_GREAT_SPELL:
        a.yaw = s.s8;
        break;
    case ATTACK_GOLEM_BREATH:
        a.position = up(s.leader, 1.0f);
        a.origin = up(s.leader, 0.9f);
        a.yaw = s.s8;
        a.velocity = mul(dir(s.s8), k.speed);
        break;
    default:   // 116, 121
        a.position = facingShift(up(add(s.leader, mul(dir(s.s8), 1.2f)), 1.3f), s.direction);
        a.yaw = s.s8;
        a.velocity = mul(dir(s.s8), k.speed);
        break;
    }
}

void arrow(AttackObject& a, const HeroAttackKind& k, const Stance& s, int32_t i) {
    float angle = s.s8 + ARROW_OFFSETS[i];
    bool fromBow = (k.kind >= ATTACK_ARROW_WEAK && k.kind <= ATTACK_ARROW_FIVE) || k.kind == ATTACK_ARROW_SIX ||
                   k.kind == ATTACK_ARROW_EIGHT;
    if (fromBow) a.position = up(add(s.leader, mul(dir(angle), 0.8f)), 1.4f);
    else a.position = up(add(s.leader, mul(dir(angle), 0.3f)), k.kind == ATTACK_THROW ? 0.0f : 0.7f);
    a.velocity = mul(dir(angle), k.speed);
    if (k.kind == ATTACK_ARROW_WEAK) a.velocity.y = 0.07f;
    if (k.kind == ATTACK_THROW) a.spare[0] = 3;
    a.yaw = angle;
    a.hitRadius = 0.5f;
    a.wallCheck = 1;
    a.power = k.power;
    a.scale = k.scale;
}

void magic(AttackObject& a, const HeroAttackKind& k, const Stance& s, int32_t i) {
    if (k.kind == ATTACK_BARRAGE) {
        float angle = s.s8 + (randomUnit() - 0.5f) * 0.75f;
        a.position = up(add(s.leader, mul(dir(angle), 1.3f)), 1.2f);
        a.velocity = mul(dir(angle), k.speed);
        a.velocity.y = randomUnit() * 0.1f;
        a.yaw = angle;
        a.wallCheck = 1;
    } else {
        a.position = up(add(s.leader, mul(dir(s.s8), 0.8f)), 1.1f);
        a.velocity = mul(dir(s.s8), k.speed);
        a.yaw = s.s8;
        if (k.kind == ATTACK_ORBIT) {
            a.pitch = randomUnit() * TWO_PI;
            a.roll = randomUnit() * TWO_PI;
            a.yaw = static_cast<float>(i) * TWO_PI / 10.0f;
            a.wallCheck = 1;
        }
    }
    a.power = k.power;
    a.scale = k.scale;
    a.hitRadius = 0.5f;
}

// The aim of a falling strike: the eligible enemy near the leader whose
// rank in pool order is the party's strike ordinal; null when there is none.
const Enemy* strikeAim(const PartyState& party, Vector3 leader) {
    int32_t rank = 0;
    for (const Enemy& e : gEnemies) {
        if (e.state != ENEMY_ALIVE || e.busy != 0 || e.noPlayerBlock != 0) continue;
        float dx = e.position.x - leader.x;
        float dz = e.position.z - leader.z;
        if (sqrtf(dx * dx + dz * dz) >= STRIKE_REACH) continue;
        if (rank == party.strikeOrdinal) return &e;
        ++rank;
    }
    return nullptr;
}

void archer(AttackObject& a, const HeroAttackKind& k, const PartyState& party, const Stance& s, int32_t i) {
    a.scale = k.scale;
    if (k.kind == ATTACK_BOUNCING_ARROW) {
        a.position = up(add(s.leader, mul(dir(s.heading), 0.5f)), 1.5f);
        a.velocity = mul(dir(s.heading), k.speed);
        a.bouncesLeft = 2;
        a.wallCheck = 1;
    } else if (k.kind == ATTACK_ARROW_RAIN) {
        float angle = s.s8 + (randomUnit() - 0.5f) * PI;
        a.position = up(s.leader, 3.0f);
        float speed = randomUnit() * 0.08f + 0.04f;
        a.velocity = {speed * sinf(angle), 0.7f, speed * cosf(angle)};
        a.yaw = angle;
        a.hitRadius = 0.5f;
        a.variant = i;
        a.wallCheck = 1;
    } else {   // 104: falls from above onto its aim in 10 ticks
        float rho = (randomUnit() + 0.5f) * 4.0f;
        float theta = randomUnit() * TWO_PI;
        a.position = up(add(s.leader, mul(dir(theta), rho)), 20.0f);
        if (const Enemy* e = strikeAim(party, s.leader)) {
            a.origin = e->position;
        } else {
            float rhoNear = (randomUnit() + 0.5f) * 8.0f;
            float thetaNear = randomUnit() * TWO_PI;
            a.origin = add(s.leader, mul(dir(thetaNear), rhoNear));
        }
        Vector3 fall = sub(a.origin, a.position);
        a.velocity = {fall.x / 10.0f, fall.y / 10.0f, fall.z / 10.0f};
    }
}

void fan(AttackObject& a, const HeroAttackKind& k, const PartyState& party, const Stance& s, int32_t i) {
    float base = k.kind == ATTACK_AIMED_FAN ? s.heading : s.s8;
    a.position = facingShift(up(add(s.leader, mul(dir(s.s8), 1.2f)), 1.3f), s.direction);
    a.origin = facingShift(up(add(s.leader, mul(dir(s.s8), 0.8f)), 1.3f), s.direction);
    // The held charge moves the pattern on, so successive requests spread.
    int32_t m = (party.holdCharge + i) % 32;
    float u = static_cast<float>(m % 8 - 4);
    float v = static_cast<float>(m / 8);
    float yaw = base + (0.0125f * v + 0.05f * u) * PI;
    float vy = 0.0f;
    a.scale = k.scale;
    a.hitRadius = 0.5f;
    a.wallCheck = 1;
    a.roll = randomUnit() * TWO_PI;
    a.age = -i;
    a.power = k.power;
    switch (k.kind) {
    case ATTACK_BUBBLE_FAN:
        yaw = base + (0.0025f * v + 0.01f * u) * PI;
        if (i > 0) a.variant = 1;
        break;
    case ATTACK_SCATTER_FAN: case ATTACK_AIMED_FAN:
        yaw = base + (randomUnit() - 0.5f) * 0.3f;
        vy = randomUnit() * 0.01f - (k.kind == ATTACK_SCATTER_FAN ? 0.1f : 0.07f);
        if (i == 3) vy = 0.0f;
        break;
    case ATTACK_BOOMERANG:
        yaw = base + (randomUnit() - 0.5f) * 0.3f;
        a.pitch = base;
        break;
    case ATTACK_METEOR:
        yaw = base;
        vy = 0.1f;
        break;
    case ATTACK_LANCE_DROP: {
        // Object 0 flies straight back, the others alternate outward.
        float k10 = static_cast<float>((i + 1) / 2) * PI / 10.0f;
        yaw = base - PI;
        yaw = (i % 2 == 1) ? yaw + k10 : yaw - k10;
        vy = randomUnit() * 0.01f + 0.15f;
        a.age = -4 * i;
        break;
    }
    case ATTACK_WIDE_SHOT:
        yaw = base + (randomUnit() - 0.5f) * 2.1991148f;
        break;
    default:   // 115
        break;
    }
    a.yaw = yaw;
    a.velocity = {k.speed * sinf(yaw), vy, k.speed * cosf(yaw)};
    if (k.kind == ATTACK_LANCE_DROP) {
        a.position.x -= 2.0f * a.velocity.x;
        a.position.z -= 2.0f * a.velocity.z;
    }
}

}  // namespace

void spawnHeroAttack(PartyState& party, int32_t kind, int32_t anchor) {
    const HeroAttackKind* k = findKind(kind);
    // A bad request makes nothing and takes no serial, so the serials of
    // the objects made afterwards run on unbroken.
    if (!k) {
        logLine("hero attack of unknown kind %d not made", kind);
        return;
    }
    if (anchor < -1 || anchor >= PARTY_GHOST_COUNT) {
        logLine("hero attack of kind %d from unknown anchor %d not made", kind, anchor);
        return;
    }
    Stance s;
    s.leader = party.positions[0];
    s.start = anchor < 0 ? up(s.leader, -0.5f) : party.clones[anchor].position;
    s.direction = party.motions[0].direction;
    s.s8 = static_cast<float>(s.direction) * TWO_PI / 8.0f;
    s.heading = party.facing;
    for (int32_t i = 0; i < k->count; ++i) {
        // A full pool cuts the request short; what was made stays.
        AttackObject* a = allocAttackObject();
        if (!a) return;
        a->kind = kind;
        a->side = ATTACK_SIDE_PARTY;
        a->anchor = anchor;
        a->ownerParty = 0;
        a->position = s.start;
        a->critical = party.critical;
        a->orientation = party.matrix;
        switch (k->shape) {
        case SHAPE_MELEE: case SHAPE_PUSH: melee(*a, *k, s, anchor, i); break;
        case SHAPE_HELD: held(*a, *k, s); break;
        case SHAPE_ARROW: arrow(*a, *k, s, i); break;
        case SHAPE_MAGIC: magic(*a, *k, s, i); break;
        case SHAPE_ARCHER: archer(*a, *k, party, s, i); break;
        default: fan(*a, *k, party, s, i); break;
        }
    }
}
