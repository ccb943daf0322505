// A dungeon floor for the enemies' behaviour tests: a saved game continued
// with its sound open and taken by the real stage change onto a floor of
// dungeon 1 whose enemy list is empty, once per suite. Each test starts
// with the pool freed, the generator seeded and the player standing at the
// floor's start, and spawns its enemies with spawnEnemy; frames run through
// updateEnemies, with the player put where the test wants her. The game's
// words are given back after each test.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/enemy_behaviours.h"
#include "dungeon/spawn_tables.h"
#include "engine/loaders.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "game/state_registry.h"
#include "platform/audio.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

class EnemyFloor : public ::testing::Test {
protected:
    static constexpr int32_t DUNGEON = 1;
    static constexpr int32_t FLOOR = 2;
    static constexpr int32_t STAGE_KEY = 6;
    static inline const AudioBackend* sAudioBefore = nullptr;
    static inline bool sReady = false;
    static inline GameStateScope* sBefore = nullptr;

    static void SetUpTestSuite() {
        sBefore = new GameStateScope;
        sAudioBefore = gAudioBackend;
        HarnessOptions options;
        options.audio = &AUDIO_HEADLESS;
        sReady = harnessBootSavedGame(options);
        if (!sReady) return;
        parseFloorEnemyLists("", 0);
        gRun.dungeonIndex = DUNGEON;
        requestStageChange(stageWithKey(STAGE_KEY), 0, 0, FLOOR);
        harnessRunTicks(18);
        sReady = harnessRunTicksWhile(isSceneLoading) >= 0 && gFloorIndex == FLOOR;
    }
    static void TearDownTestSuite() {
        harnessShutdown();
        // The boot's tables go with it: no enemy list, no floor conditions.
        parseFloorEnemyLists("", 0);
        parseFloorConditions("", 0);
        gAudioBackend = sAudioBefore;
        delete sBefore;   // the words as the suite found them
        sBefore = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(sReady) << "the floor did not come up";
        ASSERT_TRUE(gSound.ready) << "the sound did not open";
        resetEnemies();
        seedRandom(2024);
        start = gFloorPlan.floorStartPos;
        playerAt(start.x, start.z + 10.0f);   // near enough to keep them awake
        gParty.actionState = 0;
        gParty.actionFrame = 0;
        clearSounds();
    }

    static int32_t stageWithKey(int32_t key) {
        for (int32_t s = 0; s < gStageCount; ++s)
            if (gStages[s].stageCode == key) return s;
        return -1;
    }
    static void playerAt(float x, float z) { gParty.positions[0] = Vector3{x, start.y, z}; }
    // An enemy of a kind standing on the floor at (x, z), its HP plenty for
    // the tests' blows.
    static Enemy& spawnAt(int32_t kind, float x, float z, int32_t variant = 0) {
        Enemy* e = spawnEnemy(x, start.y, z, kind);
        EXPECT_NE(e, nullptr);
        e->variant = variant;
        e->hp = e->maxHp = e->shownHp = 1000.0f;
        return *e;
    }
    static void frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) updateEnemies();
    }
    static int32_t soundSlot(int32_t number) {
        for (int32_t i = 0; i < SOUND_EFFECT_COUNT; ++i)
            if (SOUND_EFFECT_TABLE[i] == number) return i;
        return -1;
    }
    static void clearSounds() {
        for (uint8_t& r : gSound.effectRequests) r = 0;
    }
    static bool soundRequested(int32_t number) { return gSound.effectRequests[soundSlot(number)] != 0; }
    // A party blow (kind 2) half a unit from the body's centre, from the
    // side at `angle` off the enemy's facing (0 the front); what the hit
    // resolution reports.
    static int32_t strike(const Enemy& e, float angle) {
        AttackObject* a = allocAttackObject();
        EXPECT_NE(a, nullptr);
        if (!a) return 0;
        a->kind = 2;
        a->side = ATTACK_SIDE_PARTY;
        a->ownerParty = 0;
        float at = e.yaw + angle;
        a->position = Vector3{e.centre.x + 0.5f * sinf(at), e.centre.y, e.centre.z + 0.5f * cosf(at)};
        int32_t result = resolveAttackHit(*a);
        a->kind = 0;   // spent
        return result;
    }
    // Walls `half` from the floor's start on every side: two copies of the
    // stage's closed room (block 9, its boss floors' one cell) set down as a
    // scripted floor's blocks, placed from the middle of the start's room as
    // the collision places them on a floor of rooms. The box is half a unit
    // longer along z, so that no line from the start meets a corner.
    static void wallStartIn(float half) {
        BreakableObjects& walls = gBreakableObjects;
        walls.count = 2;
        for (int32_t i = 0; i < 2; ++i) {
            float side = i == 0 ? -1.0f : 1.0f;
            walls.alive[i] = 1;
            walls.hitsLeft[i] = 100;
            walls.blockId[i] = 9;
            walls.scale[i] = 1.0f;
            walls.position[i][0] = side * (20.0f - half);
            walls.position[i][1] = 0.0f;
            walls.position[i][2] = side * (20.0f - half) + 0.5f;
        }
    }
    static float speedOf(const Enemy& e) { return hypotf(e.velocity.x, e.velocity.z); }
    static float flatDistance(const Vector3& a, const Vector3& b) { return hypotf(a.x - b.x, a.z - b.z); }

    static inline Vector3 start = {};
    GameStateScope scope;
};
