// tests/adventurers/routine_fixture.h: the adventurers' action routines run
// through the player's control, one tick at a time, on a booted game with
// sound, so what a routine plays is heard: each tick keeps the frame it
// reached, the sound effects it asked for and the voices it loaded. The
// party stands at the origin of a dungeon floor with no map, at a level
// that opens every skill, with no critical chance unless a test gives one.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/dungeon_control.h"
#include "adventurers/dungeon_control_steps.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/frame_loop.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "game/state_registry.h"
#include "platform/audio.h"
#include "platform/file_requests.h"
#include "platform/window.h"
#include "tests/engine/sound_effects_probe.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

// What one tick of the control left behind.
struct RoutineTick {
    int32_t frame;                      // the action frame the tick reached
    int32_t state;                      // the action state after it
    std::vector<int32_t> sounds;        // effect numbers, in slot order
    std::vector<std::string> voices;    // clips loaded
};

class RoutineFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        HarnessOptions options;
        options.audio = &AUDIO_HEADLESS;
        ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    }
    static void TearDownTestSuite() { harnessShutdown(); }

    void SetUp() override {
        ASSERT_TRUE(gSound.ready) << "the effects are observed through the loaded sound";
        savedStage = gCurrentStage;
        memcpy(savedChara, gCharaTable, sizeof savedChara);
        stage = StageRecord{};
        stage.maptype = 1;
        stage.stageCode = 10;
        gCurrentStage = &stage;
        resetFloorMap();
        resetMapCollision();
        resetVoiceBags();
        for (int32_t k = 0; k < ADVENTURER_COUNT; ++k) {
            gCharaTable[k].criticalChance = 0.0f;
            AdventurerRecord& a = runningGameState().adventurers[k];
            a.level = 99;
            a.spBase = 100;
            for (int32_t& key : a.equipment) key = -1;
        }
        refreshSkillUnlocks();
        gCamera.yaw = 0.0f;   // the pad's headings are the world's
        seedRandom(11);
        fileRequestsRecord(true);
        clearSounds();
    }
    void TearDown() override {
        fileRequestsRecord(false);
        clearSounds();
        resetMapCollision();
        resetFloorMap();
        gCurrentStage = savedStage;
        memcpy(gCharaTable, savedChara, sizeof savedChara);
    }

    static void clearSounds() { memset(gSound.effectRequests, 0, sizeof gSound.effectRequests); }

    // The adventurer on the floor, standing still at the origin on dry ground.
    void choose(int32_t adventurer) {
        gChosenAdventurer = adventurer;
        PartyState& p = gParty;
        p = PartyState{};
        p.models[0] = ADVENTURER_MODELS[adventurer];
        p.models[1] = HEROINE_MODEL;
        p.models[2] = FAIRY_MODEL;
        p.positions[1] = Vector3{1.0f, 0.0f, 0.0f};
        p.positions[2] = Vector3{2.0f, 3.0f, 0.0f};
        p.hp = p.hpShown = 100.0f;
        p.sp = p.spShown = 100.0f;
        p.nearestPickup = -1;
        for (int32_t& k : p.gemQueue) k = -1;
        p.randomShot = -1;
        p.leaderAlpha = 255;
        p.input = &gInputState[0];
        for (CollisionHit& g : p.ground) {
            g.block = -1;
            g.normalY = 1.0f;
        }
    }

    // One tick of the control with these pad words.
    const RoutineTick& tick(uint16_t held = 0, uint16_t pressed = 0) {
        gInputState[0].raw = held;
        gInputState[0].pressed = pressed;
        clearSounds();
        int32_t voicesBefore = fileRequestKept();
        int32_t frameBefore = gParty.actionFrame;
        int32_t stateBefore = gParty.actionState;
        updatePlayerAction();
        RoutineTick t;
        t.state = gParty.actionState;
        // An action that ended this tick reached the frame after the last.
        bool ended = stateBefore != ACTION_FREE && t.state == ACTION_FREE;
        t.frame = ended ? frameBefore + 1 : gParty.actionFrame;
        t.sounds = requestedEffects();
        for (int32_t i = voicesBefore; i < fileRequestKept(); ++i) {
            FileRequest r = fileRequestAt(i);
            if (strncmp(r.path, "bin/se/", 7) == 0) t.voices.push_back(r.path);
        }
        ticks.push_back(t);
        return ticks.back();
    }
    // Attack pressed on a free tick: the control starts the attack.
    void pressAttack(uint16_t alsoHeld = 0) {
        tick(BUTTON_CONFIRM | alsoHeld, BUTTON_CONFIRM);
        ASSERT_EQ(gParty.actionState, ACTION_ATTACK);
        ticks.clear();
    }
    // The button of a skill slot pressed on a free tick: the control pays and starts it.
    void pressSkill(int32_t slot) {
        uint16_t button = (uint16_t)(BUTTON_SKILL_0 << slot);
        tick(button, button);
        ASSERT_EQ(gParty.actionState, ACTION_SKILL_FIRST + gSkillSlots[gChosenAdventurer][slot]);
        ticks.clear();
    }
    // Ticks with the held word until the action is over; false past limit.
    bool runToEnd(uint16_t held = 0, int32_t limit = 400) {
        for (int32_t i = 0; i < limit; ++i)
            if (tick(held).state == ACTION_FREE) return true;
        return false;
    }

    // The frames at which the effect played, in order.
    std::vector<int32_t> framesOfSound(int32_t number) const {
        std::vector<int32_t> frames;
        for (const RoutineTick& t : ticks)
            if (std::find(t.sounds.begin(), t.sounds.end(), number) != t.sounds.end()) frames.push_back(t.frame);
        return frames;
    }
    // The frames at which a voice was loaded, in order.
    std::vector<int32_t> framesOfVoices() const {
        std::vector<int32_t> frames;
        for (const RoutineTick& t : ticks)
            if (!t.voices.empty()) frames.push_back(t.frame);
        return frames;
    }
    // Every voice loaded, in order.
    std::vector<std::string> voices() const {
        std::vector<std::string> all;
        for (const RoutineTick& t : ticks) all.insert(all.end(), t.voices.begin(), t.voices.end());
        return all;
    }
    template <size_t N>
    static bool isOneOf(const std::string& clip, const char* const (&clips)[N]) {
        for (const char* c : clips)
            if (clip == c) return true;
        return false;
    }

    GameStateScope scope;
    StageRecord stage;
    StageRecord* savedStage = nullptr;
    CharaRecord savedChara[CHARA_ROW_COUNT];
    std::vector<RoutineTick> ticks;
};

// A game under way, with sound: the adventurer sets out and her run's first
// floor is entered through the real stage change; then she attacks from
// the pad through the dungeon's own tick.
class RoutineFloorFixture : public ::testing::Test {
protected:
    void TearDown() override {
        fileRequestsRecord(false);
        harnessShutdown();
        gRun.dungeonIndex = 0;
    }

    // Boots, sets out with the adventurer and enters a later floor of
    // dungeon 1 (no countdown, no equip question).
    void enterFloor(int32_t adventurer) {
        HarnessOptions options;
        options.audio = &AUDIO_HEADLESS;
        ASSERT_TRUE(harnessBootSavedGame(options));
        boxesBefore = gHeadlessMessageBoxes.total;
        fileRequestsRecord(true);
        gChosenAdventurer = adventurer;
        beginExpedition();
        gFloorStart.expeditionStart = 0;
        gRun.dungeonIndex = 1;
        int32_t stage = -1;
        for (int32_t s = 0; s < gStageCount; ++s)
            if (gStages[s].stageCode == 10) stage = s;
        ASSERT_GE(stage, 0) << "a dungeon stage";
        requestStageChange(stage, 0, 0, 2);
        harnessRunTicks(18);
        ASSERT_GE(harnessRunTicksWhile(isSceneLoading), 0) << "the floor loaded";
        ASSERT_EQ(gParty.models[0], ADVENTURER_MODELS[adventurer]);
        // The floor's conditions are rolled on her first free tick; their
        // banner holds the floor while it shows.
        for (int32_t i = 0; i < 600 && !readyToAct(); ++i) harnessRunTicks(1);
        ASSERT_TRUE(readyToAct());
    }
    static bool readyToAct() {
        return gRun.playerControl == PLAYER_FREE && gParty.actionState == ACTION_FREE &&
               gFloorConditionList.rollState != 0 && gConditionBanner.counter == 0;
    }
    // A tap of the attack button; true once the attack it started is over.
    bool attackOnce(int32_t limit = 300) {
        tapButtons(BUTTON_CONFIRM);
        bool sawAttack = gParty.actionState == ACTION_ATTACK;
        for (int32_t i = 0; i < limit; ++i) {
            if (gParty.actionState == ACTION_ATTACK) sawAttack = true;
            else if (sawAttack) return true;
            harnessRunTicks(1);
        }
        return false;
    }
    // The voices loaded since the boot, and every requested file found.
    std::vector<std::string> voicesAndNoMissingFile() {
        std::vector<std::string> voices;
        for (int32_t i = 0; i < fileRequestKept(); ++i) {
            FileRequest r = fileRequestAt(i);
            EXPECT_TRUE(r.found) << r.path;
            if (strncmp(r.path, "bin/se/", 7) == 0) voices.push_back(r.path);
        }
        EXPECT_EQ(gHeadlessMessageBoxes.total, boxesBefore);
        return voices;
    }
    template <size_t N>
    static bool anyOf(const std::vector<std::string>& voices, const char* const (&clips)[N]) {
        for (const std::string& v : voices)
            for (const char* c : clips)
                if (v == c) return true;
        return false;
    }

    int32_t boxesBefore = 0;
};
