#include "dungeon/pickups.h"

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/math.h"
#include "engine/random.h"
#include "field/field.h"
#include "field/field_state.h"

Pickup gPickups[PICKUP_POOL_SIZE];
PickupsInUse gPickupsInUse;
GemDropState gGemDrops;

constexpr int32_t PLUS_FREE_FIRST = 3200;   // ids 3200..3299 never carry a plus
constexpr int32_t PLUS_FREE_LAST = 3299;

static void takePickup(int32_t i) {
    ++gPickupsInUse.all;
    if (i < PICKUP_GEM_SLOTS) ++gPickupsInUse.gemSlots;
}

// The counts never drop below zero: a pickup a test placed by hand was never
// counted.
void freePickup(Pickup& p) {
    if (p.kind == -1) return;
    p.kind = -1;
    if (gPickupsInUse.all > 0) --gPickupsInUse.all;
    if (&p - gPickups < PICKUP_GEM_SLOTS && gPickupsInUse.gemSlots > 0) --gPickupsInUse.gemSlots;
}

int32_t plusForRoll(int32_t r) {
    r %= 100;
    return r < 50 ? 0 : r < 70 ? 1 : r < 85 ? 2 : r < 95 ? 3 : 4;
}

void sprayDrops(const void* owner, float x, float y, float z, int32_t kind, int32_t count, float speed,
                int32_t itemFlags, int32_t callerWord, int32_t frozen, int32_t plus) {
    bool gem = kind < PICKUP_ITEM_FIRST;
    int32_t limit = gem ? PICKUP_GEM_SLOTS : PICKUP_POOL_SIZE;
    // Slots all in use have none to give, so none is looked for.
    if ((gem ? gPickupsInUse.gemSlots : gPickupsInUse.all) >= limit) return;
    int32_t placed = 0;
    for (int32_t i = 0; i < limit && placed < count; i++) {
        Pickup& p = gPickups[i];
        if (p.kind != -1) continue;
        takePickup(i);
        p.x = x;
        p.y = y;
        p.z = z;
        p.vx = p.vy = p.vz = 0.0f;
        p.age = randomInt() & 7;
        p.itemFlags = 0;
        p.plus = plus > 0 ? plus : 0;
        p.callerWord = callerWord;
        p.frozen = frozen;
        if (kind >= PICKUP_ITEM_FIRST) {
            p.itemFlags = itemFlags;
            int32_t id = kind - PICKUP_ITEM_FIRST;
            if (plus < 0) p.plus = id >= PLUS_FREE_FIRST && id <= PLUS_FREE_LAST ? 0 : plusForRoll(randomInt());
        }
        p.kind = kind;
        p.timeScale = 1.0f;
        p.state = PICKUP_LOOSE;
        p.owner = owner;
        float s = (randomUnit() + 0.2f) * 0.5f;
        float a = 2.0f * PI * randomUnit();
        p.vx = s * sinf(a) * speed;
        p.vy = (randomUnit() + 0.2f) * speed * 0.5f;
        p.vz = s * cosf(a) * speed;
        placed++;
    }
    // Every slot up to the limit was looked at and is in use, whatever the
    // counts said.
    if (placed < count) {
        if (!gem) gPickupsInUse.all = PICKUP_POOL_SIZE;
        gPickupsInUse.gemSlots = PICKUP_GEM_SLOTS;
    }
}

bool dropPickup(const void* owner, float x, float y, float z, int32_t kind) {
    if (gPickupsInUse.all >= PICKUP_POOL_SIZE) return false;
    for (int32_t i = 0; i < PICKUP_POOL_SIZE; i++) {
        Pickup& p = gPickups[i];
        if (p.kind != -1) continue;
        takePickup(i);
        p = Pickup{};
        p.x = x;
        p.y = y;
        p.z = z;
        p.kind = kind;
        p.timeScale = 1.0f;
        p.state = PICKUP_RISING;
        p.owner = owner;
        return true;
    }
    gPickupsInUse = PickupsInUse{PICKUP_POOL_SIZE, PICKUP_GEM_SLOTS};
    return false;
}

void sprayDropsRandomPlus(const void* owner, float x, float y, float z, int32_t kind, int32_t count, float speed,
                          int32_t itemFlags, int32_t callerWord) {
    sprayDrops(owner, x, y, z, kind, count, speed, itemFlags, callerWord, 0, -1);
}

void sprayDropsWithPlus(const void* owner, float x, float y, float z, int32_t kind, int32_t count, float speed,
                        int32_t itemFlags, int32_t callerWord, int32_t plus) {
    sprayDrops(owner, x, y, z, kind, count, speed, itemFlags, callerWord, 0, plus);
}

// Gem kinds 1, 2, 3, 0 for the draws 0..3; every second call of a floor
// takes the first draw the party wishes for instead.
int32_t pickDropKind() {
    int32_t k = randomInt() & 3;
    if (++gGemDrops.dropKindToggle & 1) {
        for (int32_t w = PARTY_WISH_FLAGS - 1; w >= 0; w--)
            if (gParty.wishFlags[w]) k = w;
    }
    return (k + 1) & 3;
}

static void startPopup(float x, float y, float z, int32_t value, int32_t type, int32_t duration) {
    for (NumberPopup& p : gNumberPopups) {
        if (p.timer > 0) continue;
        p.position = Vector3{x, y, z};
        p.duration = duration;
        p.timer = duration;
        p.value = value;
        p.type = type;
        return;
    }
}

void spawnDamagePopup(float x, float y, float z, int32_t value, int32_t type) {
    startPopup(x, y, z, value, type, type == POPUP_TYPE_PARTY_DAMAGE ? 90 : 60);
}

void spawnNumberPopup(float x, float y, float z, int32_t value, int32_t type) {
    startPopup(x, y, z, value, type, type == POPUP_TYPE_HP_HEAL || type == 3 ? 90 : 60);
}

void resetPickups() {
    for (Pickup& p : gPickups) {
        p = Pickup{};
        p.kind = -1;
    }
    gPickupsInUse = PickupsInUse{};
    gGemDrops = GemDropState{};
}

constexpr float PICKUP_DRAG = 0.97f;
constexpr float PICKUP_GRAVITY = 0.05f;
constexpr float PICKUP_BOUNCE = -0.7f;
constexpr float PICKUP_SETTLE_SPEED = 0.3f;   // a landing slower than this stops
constexpr float WALL_PROBE_LENGTH = 1.5f;
constexpr float WALL_PROBE_HEIGHT = 0.6f;
constexpr int32_t WALL_PROBES = 3;
constexpr int32_t DRIFT_ONLY_AGE = 1200;      // from here no gravity, magnet or ground
constexpr int32_t GEM_MAGNET_AGE = 60;
constexpr float GEM_MAGNET_PULL = 0.2f;
constexpr int32_t GEM_LIFETIME = 240;
constexpr int32_t RISE_SPARKLE_AGE = 10;
constexpr int32_t RISE_FROM_AGE = 20;
constexpr int32_t RISE_TO_AGE = 80;
constexpr float RISE_STEP = 0.05f;
constexpr int32_t RISE_INTO_BAG_AGE = 120;

static bool isGem(const Pickup& p) { return p.kind <= PICKUP_GEM_LAST; }

// Three probes a third of a turn apart push the pickup out of any wall
// they meet and turn its slide along the wall's normal.
static void pushOutOfWalls(Pickup& p) {
    for (int32_t k = 0; k < WALL_PROBES; k++) {
        float a = static_cast<float>(k) * 2.0f * PI / static_cast<float>(WALL_PROBES);
        float dx = WALL_PROBE_LENGTH * sinf(a), dz = WALL_PROBE_LENGTH * cosf(a);
        float t = 0.0f;
        CollisionHit hit{};
        if (!castMapSegment(p.x, p.y + WALL_PROBE_HEIGHT, p.z, dx, 0.0f, dz, &t, &hit)) continue;
        p.x -= (1.0f - t) * dx;
        p.z -= (1.0f - t) * dz;
        p.vx = 0.1f * hit.normalX;
        p.vz = 0.1f * hit.normalZ;
    }
}

// Gravity, the gems' pull toward the character and the ground: a slow
// landing stops (an item then settles), a fast one bounces.
static void fallAndLand(Pickup& p) {
    p.vy -= PICKUP_GRAVITY;
    if (isGem(p) && p.age > GEM_MAGNET_AGE) {
        const Vector3& c = gParty.positions[0];
        p.vx += GEM_MAGNET_PULL * (c.x - p.x);
        p.vz += GEM_MAGNET_PULL * (c.z - p.z);
        float speed = sqrtf(p.vx * p.vx + p.vz * p.vz);
        if (speed > 1.0f) {
            p.vx *= 0.5f / speed;
            p.vz *= 0.5f / speed;
        }
    }
    if (!findGroundUnder(p.x, p.y, p.z, &p.ground)) return;
    p.groundHeight = p.ground.floorHeight;
    if (p.y >= p.groundHeight) return;
    p.y = p.groundHeight;
    if (p.vy >= 0.0f) return;
    if (p.vy > -PICKUP_SETTLE_SPEED) {
        p.vy = 0.0f;
        if (!isGem(p)) {
            p.vx = p.vz = 0.0f;
            p.state = PICKUP_SETTLED;
        }
    } else {
        p.vy *= PICKUP_BOUNCE;
    }
}

// An item out of a chest sparkles, rises and goes into the bag; true once
// it has.
static bool riseIntoBag(Pickup& p) {
    if (p.age == RISE_SPARKLE_AGE) spawnEffectObject(nullptr, p.x, p.y, p.z, EFFECT_RISING_SPARKLES, 0.15f, 1);
    if (p.age > RISE_FROM_AGE && p.age < RISE_TO_AGE) p.y += RISE_STEP;
    if (p.age != RISE_INTO_BAG_AGE) return false;
    pickUpItem(p.kind, p.itemFlags, p.plus);
    freePickup(p);
    return true;
}

void updatePickups() {
    int32_t live = gWorldDraw.effectCounts.pickups;
    if (live > PICKUP_POOL_SIZE) live = PICKUP_POOL_SIZE;
    for (int32_t i = 0; i < live; i++) {
        Pickup& p = gPickups[i];
        if (p.kind == -1) continue;
        if (p.frozen) {
            p.age--;   // held: the count below gives it back
        } else if (p.state == PICKUP_RISING) {
            if (riseIntoBag(p)) continue;
        } else if (p.state == PICKUP_LOOSE) {
            p.x += p.vx * p.timeScale;
            p.y += p.vy * p.timeScale;
            p.z += p.vz * p.timeScale;
            p.vx *= PICKUP_DRAG;
            p.vy *= PICKUP_DRAG;
            p.vz *= PICKUP_DRAG;
            pushOutOfWalls(p);
            if (p.age < DRIFT_ONLY_AGE) fallAndLand(p);
        }
        p.age++;
        if (isGem(p) && (p.age >= GEM_LIFETIME || p.y < -1.0f)) freePickup(p);
    }
}

