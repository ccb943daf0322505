// The attacks seen through the real OpenGL backend: each of the eight
// adventurers, on the Hall of Trials' first floor entered the way the
// departure enters it, swings and uses her first skill from the pad; in the
// frames after, the pixels of what the press made (attack objects with
// their sprites and props, effect objects, particles, clones) are told apart from
// the scene by drawing the same moment again without them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/settings.h"
#include "engine/stage_index.h"
#include "field/field.h"
#include "field/field_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

constexpr int32_t W = 640;
constexpr int32_t H = 480;
constexpr int32_t HALL_OF_TRIALS = 0;
constexpr int32_t HALL_STAGE_KEY = 5;
constexpr int32_t LOOK_TICKS = 90;   // after a press: some skills wind up for a second
constexpr int32_t LOOK_EVERY = 3;    // ticks between the frames looked at
constexpr int32_t MIN_PIXELS = 20;   // changed pixels that make an effect seen

// Boots the saved game with the adventurer chosen and takes the run to its
// first floor with the heroine free to move. On the way there the game
// draws one frame in five (its slowest frame-skip setting): nobody looks.
bool reachTheFirstFloor(int32_t adventurer) {
    HarnessOptions options = harnessDrawingOptions();
    options.seed = 7;
    options.frameSkip = FRAME_SKIP_MAX;
    if (!harnessBootSavedGame(options)) return false;
    gChosenAdventurer = adventurer;
    // As the departure leaves: the field scene loads again on the dungeon's
    // stage, with the pictures and props that only a dungeon loads.
    beginExpedition();
    gRun.dungeonIndex = HALL_OF_TRIALS;
    gFloorIndex = 0;
    selectDungeonStage();
    if (gStageIndex < 0 || gStages[gStageIndex].stageCode != HALL_STAGE_KEY) return false;
    gGameMode = GAME_MODE_FIELD;
    startSceneLoader();
    harnessRunTicksWhile(isSceneLoading);
    for (int32_t t = 0; t < 600 && (gRun.floorIntroTimer > 0 || gRun.playerControl != PLAYER_FREE); ++t)
        holdButtons((isDialogActive() || gEventReady != 0) && t % 2 == 0 ? BUTTON_CONFIRM : 0, 1);
    // The floor's conditions are rolled once she is free; their banner
    // holds the floor while it runs.
    holdButtons(0, 2);
    for (int32_t t = 0; t < 600 && gConditionBanner.counter != 0; ++t) holdButtons(0, 1);
    gFrameSkip = 0;
    return gRun.playerControl == PLAYER_FREE && gConditionBanner.counter == 0;
}

int32_t brightness(uint32_t argb) {
    return (int32_t)((argb >> 16) & 0xFF) + (int32_t)((argb >> 8) & 0xFF) + (int32_t)(argb & 0xFF);
}

// The effect objects live before the press; the others are the press's,
// but for the weather and the fairy's sparkle, which the floor goes on
// making meanwhile. Particles are the press's when their definition had
// none alive before it (the floor's own go on with theirs); so are the
// clones that a skill calls up.
bool gLiveBefore[EFFECT_OBJECT_POOL_SIZE];
bool gDefinitionLiveBefore[EFFECT_COUNT];
bool gCloneBefore[PARTY_GHOST_COUNT];
bool ambient(int32_t kind) {
    switch (kind) {
    case 24: case 31: case 63: case 79: case 86: case 88: return true;
    default: return false;
    }
}

void notePressMoment() {
    for (int32_t i = 0; i < EFFECT_OBJECT_POOL_SIZE; ++i) gLiveBefore[i] = gEffectObjects[i].kind != -1;
    for (bool& live : gDefinitionLiveBefore) live = false;
    for (const Particle& p : gParticles)
        if (p.definition >= 0 && p.definition < EFFECT_COUNT) gDefinitionLiveBefore[p.definition] = true;
    for (int32_t i = 0; i < PARTY_GHOST_COUNT; ++i) gCloneBefore[i] = gParty.clones[i].timer > 0;
}

bool pressParticle(const Particle& p) {
    return p.definition >= 0 && p.definition < EFFECT_COUNT && !gDefinitionLiveBefore[p.definition];
}

// The pixels the attack objects and the press's effect objects, particles
// and clones change in this moment's frame: drawn as it is, then again
// without them (and put back).
int32_t effectPixels() {
    static std::vector<uint32_t> with((size_t)W * H), without((size_t)W * H);
    static AttackObject attacks[ATTACK_OBJECT_POOL_SIZE];
    static EffectObject effects[EFFECT_OBJECT_POOL_SIZE];
    static Particle particles[PARTICLE_POOL_SIZE];
    renderFrame();
    if (!harnessReadFrame(with.data(), W, H)) return -1;
    memcpy(attacks, gAttackObjects, sizeof attacks);
    memcpy(effects, gEffectObjects, sizeof effects);
    memcpy(particles, gParticles, sizeof particles);
    GhostImage clones[PARTY_GHOST_COUNT];
    memcpy(clones, gParty.clones, sizeof clones);
    int32_t trailDue = gRun.trailDue;
    for (AttackObject& a : gAttackObjects) a.kind = 0;
    for (int32_t i = 0; i < EFFECT_OBJECT_POOL_SIZE; ++i)
        if (!gLiveBefore[i] && !ambient(gEffectObjects[i].kind)) gEffectObjects[i].kind = -1;
    for (Particle& p : gParticles)
        if (pressParticle(p)) p.definition = -1;
    for (int32_t i = 0; i < PARTY_GHOST_COUNT; ++i)
        if (!gCloneBefore[i]) gParty.clones[i].timer = 0;
    renderFrame();
    bool read = harnessReadFrame(without.data(), W, H);
    memcpy(gAttackObjects, attacks, sizeof attacks);
    memcpy(gEffectObjects, effects, sizeof effects);
    memcpy(gParticles, particles, sizeof particles);
    memcpy(gParty.clones, clones, sizeof clones);
    gRun.trailDue = trailDue;
    if (!read) return -1;
    int32_t n = 0;
    for (size_t i = 0; i < with.size(); ++i) n += std::abs(brightness(with[i]) - brightness(without[i])) > 24;
    return n;
}

// The most effect pixels in one of the frames after pressing the buttons.
int32_t mostPixelsAfterPressing(uint16_t buttons) {
    notePressMoment();
    tapButtons(buttons, 1);
    int32_t most = 0;
    for (int32_t t = 0; t < LOOK_TICKS; t += LOOK_EVERY) {
        // Only the frames looked at are drawn: the ticks between run as one frame.
        gFrameSkip = LOOK_EVERY - 1;
        holdButtons(0, LOOK_EVERY);
        gFrameSkip = 0;
        int32_t n = effectPixels();
        if (n > most) most = n;
    }
    return most;
}

class EffectSpritePixels : public ::testing::TestWithParam<int32_t> {
protected:
    void TearDown() override { harnessShutdown(); }
};

TEST_P(EffectSpritePixels, AnAttackAndASkillShowOnScreen) {
    int32_t adventurer = GetParam();
    ASSERT_TRUE(reachTheFirstFloor(adventurer)) << "adventurer " << adventurer;
    EXPECT_GT(mostPixelsAfterPressing(BUTTON_CONFIRM), MIN_PIXELS) << "adventurer " << adventurer << "'s attack";
    // Back to rest before the skill.
    for (int32_t t = 0; t < 120 && gParty.actionState != 0; ++t) holdButtons(0, 1);
    ASSERT_GT(gSkillCounts[adventurer], 0) << "adventurer " << adventurer << " has a skill to use";
    EXPECT_GT(mostPixelsAfterPressing(BUTTON_CANCEL), MIN_PIXELS) << "adventurer " << adventurer << "'s skill";
}

INSTANTIATE_TEST_SUITE_P(EveryAdventurer, EffectSpritePixels, ::testing::Range(0, ADVENTURER_COUNT));

// A stone trap (of either height) sprung at her feet: the stones falling
// round her are drawn as rock, lit, not as blank white blocks. The stones'
// lit colour adds to their picture, and a white stand-in for their material
// saturated it; in a window they flashed as white cubes round the party.
class FallingStones : public ::testing::TestWithParam<int32_t> {};

TEST_P(FallingStones, ReadAsRockAndNotAsWhiteBlocks) {
    ASSERT_TRUE(reachTheFirstFloor(0));
    const Vector3 feet = gParty.positions[0];
    notePressMoment();
    ASSERT_EQ(triggerTrap(feet.x, feet.z, GetParam()), 1);
    static std::vector<uint32_t> with((size_t)W * H), without((size_t)W * H);
    static AttackObject attacks[ATTACK_OBJECT_POOL_SIZE];
    int32_t stonePixels = 0, whitePixels = 0;
    for (int32_t t = 0; t < LOOK_TICKS; t += LOOK_EVERY) {
        gFrameSkip = LOOK_EVERY - 1;
        holdButtons(0, LOOK_EVERY);
        gFrameSkip = 0;
        renderFrame();
        ASSERT_TRUE(harnessReadFrame(with.data(), W, H));
        memcpy(attacks, gAttackObjects, sizeof attacks);
        for (AttackObject& a : gAttackObjects) a.kind = 0;
        renderFrame();
        const bool read = harnessReadFrame(without.data(), W, H);
        memcpy(gAttackObjects, attacks, sizeof attacks);
        ASSERT_TRUE(read);
        for (size_t i = 0; i < with.size(); ++i) {
            if (std::abs(brightness(with[i]) - brightness(without[i])) <= 24) continue;
            ++stonePixels;
            whitePixels += brightness(with[i]) >= 3 * 245;
        }
    }
    ASSERT_GT(stonePixels, MIN_PIXELS) << "the stones were not seen";
    EXPECT_LT(whitePixels * 10, stonePixels) << whitePixels << " of the stones' " << stonePixels << " pixels white";
    harnessShutdown();
}

INSTANTIATE_TEST_SUITE_P(BothStoneTraps, FallingStones, ::testing::Values(2, 3));

}  // namespace
