// tests/adventurers/routine_stage.h: a dungeon floor for the action
// routines' tests. The game is booted once per suite with sound, so the
// effects and voices a routine asks for are heard; each case puts the
// chosen adventurer on flat ground at the origin with every skill slot
// open, drives member 0 through the dungeon control tick by tick (or calls a
// routine directly) and keeps a log of what each tick did.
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
#include "engine/input.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "game/state_registry.h"
#include "platform/audio.h"
#include "platform/file_requests.h"
#include "tests/adventurers/collision_room.h"
#include "tests/engine/sound_effects_probe.h"
#include "tests/harness/harness.h"

// What one tick of member 0 did.
struct StageTick {
    int32_t state;        // actionState as the tick began
    int32_t frame;        // the routine's frame this tick (after its step); 0 outside an action
    int32_t stateAfter;   // actionState after the tick
    int32_t motion;       // member 0's motion after the tick
    bool motionStarted;   // that motion began (again) this tick
    std::vector<int32_t> sounds;
    std::vector<std::string> voices;
};

class RoutineStage : public ::testing::Test {
protected:
    static constexpr int32_t ZUZI = 4;
    static constexpr int32_t DODA = 5;
    static constexpr int32_t DEDAR = 6;
    static constexpr int32_t ZOZE = 7;

    static void SetUpTestSuite() {
        HarnessOptions options;
        options.audio = &AUDIO_HEADLESS;
        ASSERT_EQ(harnessBoot(options), STARTUP_OK);
        ASSERT_TRUE(gSound.ready) << "the routines' sounds are heard";
    }
    static void TearDownTestSuite() { harnessShutdown(); }

    void SetUp() override {
        std::copy(std::begin(gCharaTable), std::end(gCharaTable), std::begin(savedChara));
        stage = StageRecord{};
        stage.maptype = 1;
        stage.stageCode = 10;
        gCurrentStage = &stage;
        gFloorIndex = 1;   // not a boss floor
        resetFloorMap();
        resetMapCollision();
        buildCollisionRoom({FLAT_FLOOR});
        gFloorGrid.roomsX = 1;
        gFloorGrid.roomsY = 1;
        gDungeonControl.inputBlocked = 1;
        gDungeonControl.forcedInput = -1;
        gFloorStart.floorTimeLimit = 1000000;
        gFloorConditionList = FloorConditionList{};
        gFloorConditionList.rollState = 1;   // this floor has none
        resetVoiceBags();
        seedRandom(2024);
        memset(gSound.effectRequests, 0, sizeof gSound.effectRequests);
        fileRequestsRecord(true);
    }
    void TearDown() override {
        fileRequestsRecord(false);
        memset(gSound.effectRequests, 0, sizeof gSound.effectRequests);
        resetMapCollision();
        std::copy(std::begin(savedChara), std::end(savedChara), std::begin(gCharaTable));
    }

    // A new party on the floor with adventurer a in front: level 98, so every
    // skill slot is open, nothing worn, full health and 40 SP, no critical
    // hits unless a case asks for them.
    void choose(int32_t a) {
        gChosenAdventurer = a;
        GameState& game = runningGameState();
        for (int32_t k = 0; k < ADVENTURER_COUNT; ++k) {
            AdventurerRecord& r = game.adventurers[k];
            for (int32_t& key : r.equipment) key = -1;
            r.level = 98;
            r.hpBase = 100;
            r.hpBonus = 0;
            r.spBase = 40;
            r.spBonus = 0;
            r.nextLevelExp = 100000000;
            gCharaTable[k].criticalChance = 0.0f;
        }
        refreshSkillUnlocks();
        PartyState& p = gParty;
        p = PartyState{};
        p.models[0] = ADVENTURER_MODELS[a];
        p.models[1] = HEROINE_MODEL;
        p.models[2] = FAIRY_MODEL;
        p.positions[2] = Vector3{2.0f, 3.0f, 0.0f};
        p.hp = p.hpShown = 100.0f;
        p.sp = p.spShown = 40.0f;
        p.nearestPickup = -1;
        for (int32_t& k : p.gemQueue) k = -1;
        p.randomShot = -1;
        p.leaderAlpha = 255;
        for (CollisionHit& g : p.ground) {
            g.block = -1;
            g.normalY = 1.0f;
        }
        p.input = &gInputState[0];
        gInputState[0] = InputRecord{};
        log.clear();
    }
    static void criticalChance(float chance) { gCharaTable[gChosenAdventurer].criticalChance = chance; }
    // The arm part, weapon or other item in the first equipment slot.
    static void wear(int32_t itemId) {
        runningGameState().adventurers[gChosenAdventurer].equipment[0] = itemId == -1 ? -1 : itemId << 6;
    }

    // One control tick with these pad words.
    StageTick& tick(uint16_t held = 0, uint16_t pressed = 0) {
        gInputState[0].raw = held;
        gInputState[0].pressed = pressed;
        int32_t state = gParty.actionState, frame = gParty.actionFrame;
        updateDungeonPlayer();
        return note(state, frame);
    }
    StageTick& press(uint16_t button) { return tick(button, button); }
    // One direct call of a routine, with the pad words as they stand.
    StageTick& step(void (*routine)(PartyState&)) {
        int32_t state = gParty.actionState, frame = gParty.actionFrame;
        routine(gParty);
        return note(state, frame);
    }
    // Control ticks until the action is over (at most limit), holding held.
    void finish(uint16_t held = 0, int32_t limit = 1000) {
        for (int32_t i = 0; i < limit && gParty.actionState != ACTION_FREE; ++i) tick(held);
        ASSERT_EQ(gParty.actionState, ACTION_FREE) << "the action ended within " << limit << " ticks";
    }
    // Zoze's gauge filled the way the control fills it: idle, then the refill.
    void fillGauge() {
        for (int32_t i = 0; i < 400 && (gParty.chargeGauge < 100 || gParty.chargeStage != 0); ++i) tick();
        ASSERT_EQ(gParty.chargeGauge, 100);
    }

    // The frames, in the ticks of an action state, at which sound played.
    std::vector<int32_t> soundFrames(int32_t sound, int32_t state) const {
        std::vector<int32_t> frames;
        for (const StageTick& t : log)
            if (t.state == state && std::count(t.sounds.begin(), t.sounds.end(), sound)) frames.push_back(t.frame);
        return frames;
    }
    // The frames at which motion began in the ticks of an action state.
    std::vector<int32_t> motionStarts(int32_t motion, int32_t state) const {
        std::vector<int32_t> frames;
        for (const StageTick& t : log)
            if (t.state == state && t.motionStarted && t.motion == motion) frames.push_back(t.frame);
        return frames;
    }
    // The frames of the voices in the ticks of an action state, and each voice.
    std::vector<std::pair<int32_t, std::string>> voices(int32_t state) const {
        std::vector<std::pair<int32_t, std::string>> out;
        for (const StageTick& t : log)
            if (t.state == state)
                for (const std::string& v : t.voices) out.push_back({t.frame, v});
        return out;
    }
    // The frame at which an action state handed the control back; 0 if it did not.
    int32_t endFrame(int32_t state) const {
        for (const StageTick& t : log)
            if (t.state == state && t.stateAfter != state) return t.frame;
        return 0;
    }
    static bool oneOf(const std::string& voice, const char* const* clips, int32_t count) {
        return std::find(clips, clips + count, voice) != clips + count;
    }

    std::vector<StageTick> log;
    StageRecord stage;

private:
    StageTick& note(int32_t state, int32_t frameBefore) {
        StageTick t;
        t.state = state;
        t.frame = state >= ACTION_ATTACK ? frameBefore + 1 : 0;
        t.stateAfter = gParty.actionState;
        t.motion = gParty.motions[0].motion;
        t.motionStarted = gParty.motions[0].ticks == 0;
        t.sounds = requestedEffects();
        memset(gSound.effectRequests, 0, sizeof gSound.effectRequests);
        for (; voicesSeen < fileRequestKept(); ++voicesSeen) {
            FileRequest r = fileRequestAt(voicesSeen);
            if (strncmp(r.path, "bin/se/", 7) == 0) t.voices.push_back(r.path);
        }
        log.push_back(t);
        return log.back();
    }

    GameStateScope scope;
    CharaRecord savedChara[CHARA_ROW_COUNT];
    int32_t voicesSeen = 0;
};
