// bench/busiest_floor.h: the scene the frame benchmarks share: the Hall of
// Trials' first floor reached the way a run reaches it, 128 enemies around
// the heroine, and the attack-object and effect-object pools full of swings,
// beams, shots, sparks, smoke, rings and trails (untimed set-up), and the
// draw tally of one of its frames as benchmark counters.
#pragma once
#include <benchmark/benchmark.h>

#include <cmath>
#include <iterator>
#include <string>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "field/field_state.h"
#include "platform/draw_tally.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

inline bool reachFloor(int32_t width, int32_t height) {
    HarnessOptions options = harnessDrawingOptions();
    options.screenWidth = width;
    options.screenHeight = height;
    if (!harnessBootSavedGame(options)) return false;
    gChosenAdventurer = 0;
    beginExpedition();
    gRun.dungeonIndex = 0;
    for (int32_t s = 0; s < gStageCount; ++s)
        if (gStages[s].stageCode == 5) requestStageChange(s, 0, 0, 0);
    harnessRunTicks(18);
    harnessRunTicksWhile(isSceneLoading);
    for (int32_t t = 0; t < 600 && (gRun.floorIntroTimer > 0 || gRun.playerControl != PLAYER_FREE); ++t)
        holdButtons((isDialogActive() || gEventReady != 0) && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    return gRun.playerControl == PLAYER_FREE;
}

// Enemies in rings around the heroine; every attack record a drawn kind at
// an age it shows; every effect record one of the drawn kinds, spawned as
// the game spawns them.
inline void fillEnemies() {
    const Vector3 at = gParty.positions[0];
    for (int32_t i = 0; i < ENEMY_POOL_SIZE; ++i) {
        float a = (float)i * 0.37f, r = 3.0f + (float)(i % 16);
        if (!spawnEnemy(at.x + r * sinf(a), at.y, at.z + r * cosf(a), i % 4)) break;
    }
}

inline void fillFight() {
    const Vector3 at = gParty.positions[0];
    static const int32_t ATTACKS[] = {ATTACK_SWORD_SWING, ATTACK_THRUST, ATTACK_SPIN_SLASH,
                                      ATTACK_LANCE_SPIN, ATTACK_ASSASSIN_STRIKE, ATTACK_PUMPKIN_BEAM,
                                      ATTACK_SPIT, ATTACK_SPIKE, ATTACK_BUBBLE_FAN,
                                      ATTACK_BLACK_HOLE, ATTACK_HAND_BEAM, ATTACK_ARROW_SPREAD,
                                      ATTACK_BARRAGE, ATTACK_FALLING_STRIKE};
    for (int32_t i = 0; i < ATTACK_OBJECT_POOL_SIZE; ++i) {
        AttackObject& o = gAttackObjects[i];
        o = AttackObject{};
        o.kind = ATTACKS[i % (int32_t)std::size(ATTACKS)];
        float t = (float)i * 0.11f, r = 1.0f + (float)(i % 12);
        o.position = o.origin = Vector3{at.x + r * sinf(t), at.y + 1.0f, at.z + r * cosf(t)};
        o.velocity = Vector3{0.2f * sinf(t), 0.0f, 0.2f * cosf(t)};
        o.yaw = t;
        o.age = 5 + i % 70;
        o.scale = 1.0f;
        o.ownerParty = 0;
        o.ownerEnemy = -1;
    }
    static const int32_t EFFECTS[] = {EFFECT_ATTACH_PARTY, EFFECT_GATHERING_STREAKS, EFFECT_DUST_PUFF,
                                      EFFECT_STAGE_DUST, EFFECT_ICE_FOUNTAIN, EFFECT_CHARGE_RING,
                                      EFFECT_GRASS_BURST, EFFECT_RISING_SPARKLES, EFFECT_DEATH_MOTES,
                                      EFFECT_TETHER_ORBS, EFFECT_LEAF_BURST, EFFECT_IMPACT_SPRAY,
                                      EFFECT_UPBURST};
    for (int32_t i = 0; gEffectObjects[EFFECT_OBJECT_POOL_SIZE - 1].kind == -1 && i < EFFECT_OBJECT_POOL_SIZE; ++i) {
        float t = (float)i * 0.23f, r = 1.0f + (float)(i % 10);
        const int32_t kind = EFFECTS[i % (int32_t)std::size(EFFECTS)];
        spawnEffectObject(&gParty, at.x + r * sinf(t), at.y + 1.0f, at.z + r * cosf(t), kind, 0.3f, 4);
    }
    for (int32_t i = 0; i < 8; ++i) updateEffectObjects();
}

// One more frame drawn with the tally on; each pass's quads (two triangles
// a quad) and the pixels it covered become counters named after the pass.
inline void countFramePasses(benchmark::State& state) {
    drawTallyNextFrame();
    renderFrame();
    for (int32_t i = 0; i < gDrawTally.passCount; ++i) {
        const DrawPassTally& pass = gDrawTally.passes[i];
        if (pass.triangles == 0) continue;
        state.counters[std::string(pass.name) + ".quads"] = (double)(pass.triangles / 2);
        state.counters[std::string(pass.name) + ".px"] = (double)pass.pixels;
    }
}
