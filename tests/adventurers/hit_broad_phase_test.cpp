// The attack objects' broad phase: a full pool of objects against a full
// pool of enemies (crabs and jellyfish among them, hit at their legs) hits
// the same enemies in the same order with and without it, tick after tick.
// The same fight fills the effect objects' and the gems' pools: their in-use
// counts, which let a spawn into a full pool give up without looking, agree
// with their records through filling, ending and clearing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/hit_broad_phase.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "field/field_state.h"
#include "game/state_checksum.h"
#include "game/state_registry.h"

namespace {

constexpr int32_t CRAB_KIND = 68;
constexpr int32_t JELLYFISH_KIND = 70;
constexpr int32_t TICKS = 12;

// What one tick did: each enemy's hits in the order they came (the serials
// its ring took, emptied before the tick), its HP, and the whole state.
struct TickRecord {
    std::vector<int32_t> hits;
    std::vector<float> hp;
    uint32_t random;
    uint64_t state;
};

class AttackObjectBroadPhase : public ::testing::Test {
protected:
    GameStateScope scope;
    StageRecord stage{};
    StageRecord* savedStage = nullptr;
    void SetUp() override { savedStage = gCurrentStage; }
    void TearDown() override {
        setHitBroadPhase(true);
        gCurrentStage = savedStage;
        resetEnemyKinds();
    }

    // Enemies in rings around the character, every eighth a crab or a
    // jellyfish whose legs spread around its body; objects of every sort
    // (swings, held beams, ice shards, rocks, enemy beams) among them.
    void setUpFight() {
        resetGameState();
        resetEnemyKinds();
        seedRandom(1234);
        stage = StageRecord{};
        stage.maptype = 1;
        gCurrentStage = &stage;
        gParty.hp = 1e9f;
        gParty.totals[0] = 40;
        gParty.actionState = 2;
        gParty.positions[0] = Vector3{0.0f, 0.0f, 0.0f};
        for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
            float a = (float)i * 0.37f, r = 2.0f + (float)(i % 16);
            int32_t kind = i % 8 == 3 ? CRAB_KIND : i % 8 == 5 ? JELLYFISH_KIND : i % 4;
            Enemy* e = spawnEnemy(r * sinf(a), 0.0f, r * cosf(a), kind);
            ASSERT_NE(e, nullptr);
            e->hp = e->maxHp = 1e9f;
            e->centre = e->position;
            e->neverDormant = 1;
            for (int32_t k = 0; k < ENEMY_ATTACH_POINTS; ++k) {
                float t = (float)k * 0.9f;
                e->attachPos[k] = Vector3{e->position.x + 1.5f * sinf(t), 0.5f, e->position.z + 1.5f * cosf(t)};
            }
        }
        static const int32_t KINDS[] = {2, 114, 31, 86, 136, 97, 13, 117};
        for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i) {
            AttackObject* o = allocAttackObject();
            ASSERT_NE(o, nullptr);
            int32_t kind = KINDS[i % 8];
            float t = (float)i * 0.11f, r = 1.0f + (float)(i % 12);
            o->kind = kind;
            o->position = Vector3{r * sinf(t), 1.0f, r * cosf(t)};
            o->yaw = t;
            o->age = 6 + i % 60;
            bool enemys = kind == 86 || kind == 136 || kind == 13;
            o->side = enemys ? ATTACK_SIDE_TRAP : ATTACK_SIDE_PARTY;
            o->ownerParty = enemys ? -1 : 0;
            if (kind == 136) {
                o->ownerEnemy = i % ENEMY_POOL_SIZE;
                o->origin = gEnemies[o->ownerEnemy].position;
                o->age = 75 + i % 50;
            }
        }
    }

    std::vector<TickRecord> play(bool broadPhase) {
        setHitBroadPhase(broadPhase);
        setUpFight();
        std::vector<TickRecord> ticks;
        for (int32_t t = 0; t < TICKS; ++t) {
            for (AttackObject& a : gAttackObjects) a.serial = takeAttackSerial();
            for (Enemy& e : gEnemies) {
                for (int32_t& s : e.hitSerials) s = -1;
                e.hitSerialNext = 0;
            }
            gParty.invincibility = 0;
            gParty.stunTimer = 0;
            updateAttackObjects();
            TickRecord r;
            for (const Enemy& e : gEnemies) {
                r.hits.push_back(-2);   // the next enemy's hits
                for (int32_t k = 0; k < e.hitSerialNext; ++k) r.hits.push_back(e.hitSerials[k]);
                r.hp.push_back(e.hp);
            }
            r.random = gRandomState;
            r.state = t % 4 == 3 ? headlessStateChecksum() : 0;   // a few: it is slow
            ticks.push_back(r);
        }
        return ticks;
    }
};

TEST_F(AttackObjectBroadPhase, AFullPoolHitsTheSameEnemiesInTheSameOrderWithAndWithoutIt) {
    std::vector<TickRecord> scanned = play(false);
    std::vector<TickRecord> culled = play(true);
    int32_t hits = 0;
    for (int32_t t = 0; t < TICKS; ++t) {
        EXPECT_EQ(culled[t].hits, scanned[t].hits) << "tick " << t;
        EXPECT_EQ(culled[t].hp, scanned[t].hp) << "tick " << t;
        EXPECT_EQ(culled[t].random, scanned[t].random) << "tick " << t;
        EXPECT_EQ(culled[t].state, scanned[t].state) << "tick " << t;
        for (int32_t s : scanned[t].hits) hits += s >= 0;
    }
    EXPECT_GT(hits, 20 * TICKS);   // the objects keep finding enemies
}

TEST_F(AttackObjectBroadPhase, AnObjectIsTestedOnlyAgainstTheEnemiesItCanReach) {
    setUpFight();
    AttackObject far{};
    far.position = Vector3{500.0f, 1.0f, 500.0f};
    far.hitRadius = 1.0f;
    AttackObject amid = far;
    amid.position = gEnemies[40].centre;
    const int16_t* list = nullptr;
    EXPECT_EQ(hitCandidates(far, &list), -1);   // outside the tick every enemy is tried
    beginHitBroadPhase();
    EXPECT_EQ(hitCandidates(far, &list), 0);
    int32_t n = hitCandidates(amid, &list);
    ASSERT_GT(n, 0);
    EXPECT_LT(n, ENEMY_POOL_SIZE / 4);
    bool found = false;
    for (int32_t c = 0; c < n; ++c) {
        found = found || list[c] == 40;
        if (c > 0) {
            EXPECT_LT(list[c - 1], list[c]);   // in pool order
        }
    }
    EXPECT_TRUE(found);
    // A record taken from the pool during the tick is tried where it stands.
    gEnemies[ENEMY_POOL_SIZE - 1].state = ENEMY_FREE;
    Enemy* late = spawnEnemy(500.0f, 0.0f, 500.0f, 0);
    ASSERT_NE(late, nullptr);
    late->centre = late->position;
    n = hitCandidates(far, &list);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0], late->index);
    endHitBroadPhase();
}

// The pools' counts against their records: a count above the records would
// turn away a spawn that has room.
void expectCountsMatchRecords(int32_t tick) {
    int32_t effects = 0, particles = 0, pickups = 0, gemSlots = 0;
    for (const EffectObject& o : gEffectObjects) effects += o.kind != -1;
    for (const Particle& p : gParticles) particles += p.definition != -1;
    for (int32_t i = 0; i < PICKUP_POOL_SIZE; ++i) {
        pickups += gPickups[i].kind != -1;
        gemSlots += i < PICKUP_GEM_SLOTS && gPickups[i].kind != -1;
    }
    EXPECT_EQ(gEffectObjectsInUse, effects) << "tick " << tick;
    EXPECT_EQ(gParticlesInUse, particles) << "tick " << tick;
    EXPECT_EQ(gPickupsInUse.all, pickups) << "tick " << tick;
    EXPECT_EQ(gPickupsInUse.gemSlots, gemSlots) << "tick " << tick;
}

TEST_F(AttackObjectBroadPhase, TheEffectPoolsCountWhatTheyHoldThroughAFightThatFillsThem) {
    setUpFight();
    bool effectsFull = false, gemsFull = false;
    bool effectsEnded = false, gemsTaken = false;
    for (int32_t t = 0; t < 3 * TICKS; ++t) {
        for (AttackObject& a : gAttackObjects) a.serial = takeAttackSerial();
        gParty.invincibility = 0;
        gParty.stunTimer = 0;
        updateAttackObjects();
        effectsFull = effectsFull || gEffectObjectsInUse == EFFECT_OBJECT_POOL_SIZE;
        gemsFull = gemsFull || gPickupsInUse.gemSlots == PICKUP_GEM_SLOTS;
        expectCountsMatchRecords(t);
        // From the second half the effects move on and end, and the gems are
        // picked up: the pools fill again from their first free records.
        if (t < 3 * TICKS / 2) continue;
        int32_t effects = gEffectObjectsInUse;
        updateEffectObjects();
        effectsEnded = effectsEnded || gEffectObjectsInUse < effects;
        for (int32_t i = t % 3; i < PICKUP_GEM_SLOTS; i += 3) {
            gemsTaken = gemsTaken || gPickups[i].kind != -1;
            freePickup(gPickups[i]);
        }
        expectCountsMatchRecords(t);
    }
    EXPECT_TRUE(effectsFull && gemsFull);
    EXPECT_TRUE(effectsEnded && gemsTaken);
    resetEffects(1);
    expectCountsMatchRecords(-1);
    EXPECT_EQ(gEffectObjectsInUse + gParticlesInUse + gPickupsInUse.all, 0);
}

}  // namespace
