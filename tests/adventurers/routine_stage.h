// tests/adventurers/routine_stage.h: the adventurers' action routines on a
// dungeon floor. The game is booted once per suite with sound, so the
// effects and voices a routine asks for are heard; each case puts the
// chosen adventurer on flat ground at the origin with every skill slot
// open, drives member 0 through the dungeon control tick by tick (or calls
// a routine directly) and keeps a log of what each tick did, the attack
// objects it made among it. RoutineFloorFixture instead enters a real floor
// through the stage change and attacks from the pad.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/dungeon_control.h"
#include "adventurers/dungeon_control_steps.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/device.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/motion_files.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "game/state_registry.h"
#include "platform/audio.h"
#include "platform/file_requests.h"
#include "platform/window.h"
#include "tests/adventurers/collision_room.h"
#include "tests/adventurers/party_on_flat_ground.h"
#include "tests/engine/sound_effects_probe.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

// What one tick of member 0 did.
struct StageTick {
    int32_t state;        // actionState as the tick began
    int32_t stateAfter;   // actionState after it
    int32_t frame;        // the frame the routine stepped to (one past the frame before); 0 outside an action
    int32_t frameAfter;   // actionFrame as the tick left it: a charge holds it, a repeat sends it back
    int32_t motion;       // member 0's motion after the tick
    bool motionStarted;   // that motion began (again) this tick
    std::vector<int32_t> sounds;        // effect numbers, in slot order
    std::vector<std::string> voices;    // clips loaded
    std::vector<int32_t> made;          // the kind of each attack object the player's step made
    std::vector<int32_t> freed;         // and of each it freed (the world's update after it not counted)
};

using Frames = std::vector<int32_t>;

// Frames first, first + step, ... up to last.
inline Frames framesFrom(int32_t first, int32_t last, int32_t step) {
    Frames f;
    for (int32_t i = first; i <= last; i += step) f.push_back(i);
    return f;
}

// The adventurers, as gChosenAdventurer numbers them.
constexpr int32_t VUROR = 0;
constexpr int32_t RERADO = 1;
constexpr int32_t ZIREZUZ = 2;
constexpr int32_t ZAZURU = 3;
constexpr int32_t ZUZI = 4;
constexpr int32_t DODA = 5;
constexpr int32_t DEDAR = 6;
constexpr int32_t ZOZE = 7;

class RoutineStage : public ::testing::Test {
protected:
    static constexpr int32_t ANY_STATE = -1;

    static void SetUpTestSuite() {
        HarnessOptions options;
        options.audio = &AUDIO_HEADLESS;
        ASSERT_EQ(harnessBoot(options), STARTUP_OK);
        ASSERT_TRUE(gSound.ready) << "the routines' sounds are heard";
    }
    static void TearDownTestSuite() { harnessShutdown(); }

    void SetUp() override {
        savedStage = gCurrentStage;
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
        gCamera.yaw = 0.0f;                  // the pad's headings are the world's
        resetEnemies();
        resetVoiceBags();
        seedRandom(2024);
        clearSounds();
        fileRequestsRecord(true);
    }
    void TearDown() override {
        fileRequestsRecord(false);
        clearSounds();
        resetEnemies();
        resetMapCollision();
        resetFloorMap();
        gCurrentStage = savedStage;
        std::copy(std::begin(savedChara), std::end(savedChara), std::begin(gCharaTable));
    }

    static void clearSounds() { memset(gSound.effectRequests, 0, sizeof gSound.effectRequests); }

    // A new party on the floor with adventurer a in front, no attack object
    // about: level 99, so every skill slot is open, nothing worn, full
    // health and sp SP, no critical hits unless a case asks for them.
    void choose(int32_t a, int32_t sp = 100) {
        gChosenAdventurer = a;
        GameState& game = runningGameState();
        for (int32_t k = 0; k < ADVENTURER_COUNT; ++k) {
            AdventurerRecord& r = game.adventurers[k];
            for (int32_t& key : r.equipment) key = -1;
            r.level = 99;
            r.hpBase = 100;
            r.hpBonus = 0;
            r.spBase = sp;
            r.spBonus = 0;
            r.nextLevelExp = 100000000;
            gCharaTable[k].criticalChance = 0.0f;
        }
        refreshSkillUnlocks();
        PartyState& p = gParty;
        standPartyOnFlatGround(p, ADVENTURER_MODELS[a], HEROINE_MODEL, (float)sp);
        p.positions[1] = Vector3{1.0f, 0.0f, 0.0f};
        p.input = &gInputState[0];
        gInputState[0] = InputRecord{};
        resetAttackObjects();
        log.clear();
    }
    static void criticalChance(float chance) { gCharaTable[gChosenAdventurer].criticalChance = chance; }
    // The arm part, weapon or other item in the first equipment slot.
    static void wear(int32_t itemId) {
        runningGameState().adventurers[gChosenAdventurer].equipment[0] = itemId == -1 ? -1 : itemId << 6;
    }

    // One tick with these pad words: the player's whole dungeon tick, or,
    // where a case sets update to updatePlayerAction, the control's action
    // step alone, so the velocity and heights a routine sets are seen
    // before movement takes them up. A world tick also runs the enemies and
    // the attack objects, as the dungeon's frame does after the player.
    StageTick& tick(uint16_t held = 0, uint16_t pressed = 0) {
        gInputState[0].raw = held;
        gInputState[0].pressed = pressed;
        Before before = now();
        update();
        std::map<int32_t, int32_t> objects = liveObjects();
        if (world) {
            updateEnemies();
            updateAttackObjects();
        }
        return note(before, objects);
    }
    StageTick& press(uint16_t button) { return tick(button, button); }
    // Attack pressed on a free tick: the control starts the attack; the log
    // starts with its first frame.
    void pressAttack() {
        press(BUTTON_CONFIRM);
        ASSERT_EQ(gParty.actionState, ACTION_ATTACK);
        log.clear();
    }
    // The button of a skill slot pressed on a free tick: the control pays
    // and starts it; the log starts with its first frame.
    void pressSkill(int32_t slot) {
        press((uint16_t)(BUTTON_SKILL_0 << slot));
        ASSERT_EQ(gParty.actionState, ACTION_SKILL_FIRST + gSkillSlots[gChosenAdventurer][slot]);
        log.clear();
    }
    // One direct call of a routine, with the pad words as they stand.
    StageTick& step(void (*routine)(PartyState&)) {
        Before before = now();
        routine(gParty);
        return note(before, liveObjects());
    }
    // Ticks holding held until the action is over; false if it is not
    // within limit ticks.
    [[nodiscard]] bool finish(uint16_t held = 0, int32_t limit = 1000) {
        for (int32_t i = 0; i < limit && gParty.actionState != ACTION_FREE; ++i) tick(held);
        return gParty.actionState == ACTION_FREE;
    }
    // Zoze's gauge filled the way the control fills it: idle, then the refill.
    void fillGauge() {
        for (int32_t i = 0; i < 400 && (gParty.chargeGauge < 100 || gParty.chargeStage != 0); ++i) tick();
        ASSERT_EQ(gParty.chargeGauge, 100);
    }

    // The frames, in the ticks of an action state, at which the sound played.
    Frames soundFrames(int32_t sound, int32_t state = ANY_STATE) const {
        return framesOf(&StageTick::sounds, sound, state);
    }
    // The frames at which motion began in the ticks of an action state.
    Frames motionStarts(int32_t motion, int32_t state = ANY_STATE) const {
        Frames frames;
        for (const StageTick& t : log)
            if (in(t, state) && t.motionStarted && t.motion == motion) frames.push_back(t.frame);
        return frames;
    }
    // The frames of the voices in the ticks of an action state, and each voice.
    std::vector<std::pair<int32_t, std::string>> voices(int32_t state = ANY_STATE) const {
        std::vector<std::pair<int32_t, std::string>> out;
        for (const StageTick& t : log)
            if (in(t, state))
                for (const std::string& v : t.voices) out.push_back({t.frame, v});
        return out;
    }
    // The frames of the ticks that loaded a voice, in order.
    Frames voiceFrames(int32_t state = ANY_STATE) const {
        Frames frames;
        for (const StageTick& t : log)
            if (in(t, state) && !t.voices.empty()) frames.push_back(t.frame);
        return frames;
    }
    // The frame of each attack object of kind made in the ticks of an action
    // state: a request that makes eight objects at 32 gives 32 eight times.
    Frames attackFrames(int32_t kind, int32_t state = ANY_STATE) const {
        return framesOf(&StageTick::made, kind, state);
    }
    // How many attack objects of any kind the ticks of an action state made.
    size_t objectsMade(int32_t state = ANY_STATE) const {
        size_t n = 0;
        for (const StageTick& t : log)
            if (in(t, state)) n += t.made.size();
        return n;
    }
    // The same for the objects of kind that were freed.
    Frames freedFrames(int32_t kind, int32_t state = ANY_STATE) const {
        return framesOf(&StageTick::freed, kind, state);
    }
    // The frame at which an action state handed the control back; 0 if it did not.
    int32_t endFrame(int32_t state) const {
        for (const StageTick& t : log)
            if (t.state == state && t.stateAfter != state) return t.frame;
        return 0;
    }
    static bool isOneOf(const std::string& voice, std::span<const char* const> clips) {
        return std::find(clips.begin(), clips.end(), voice) != clips.end();
    }
    // The ticks of the action state loaded one voice, at that frame, one of the clips.
    void expectOneLine(int32_t frame, std::span<const char* const> clips, int32_t state = ANY_STATE) const {
        auto lines = voices(state);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, frame);
        EXPECT_TRUE(isOneOf(lines[0].second, clips)) << lines[0].second;
    }
    // Every motion of the figure's file the control and the routines set has frames.
    static void expectMotions(int32_t model, std::initializer_list<int32_t> motions) {
        const MotionRecord& record = gMotions[model];
        for (int32_t m : motions) {
            const int32_t* row = record.frames[m];
            EXPECT_TRUE(row[0] == MOTION_HOLD || row[MOTION_ROW_VALUES - 1] > 0) << record.path << " motion " << m;
        }
    }
    // A packed motion file of that name on the 256-wide sheet whose motions
    // 0 .. count - 1 each have a first row.
    static void expectMotionFile(int32_t model, const char* name, int32_t count) {
        const MotionRecord& r = gMotions[model];
        EXPECT_STREQ(r.name, name);
        EXPECT_EQ(r.sheetWidth, 256);
        for (int32_t m = 0; m < count; ++m)
            EXPECT_GT(r.frames[m][MOTION_ROW_VALUES - 1], 0) << name << " motion " << m << " has a first row";
    }

    void (*update)() = updateDungeonPlayer;
    bool world = false;   // the enemies and attack objects run after the player
    std::vector<StageTick> log;
    StageRecord stage;

private:
    struct Before {
        int32_t state, frame;
        std::map<int32_t, int32_t> objects;
    };
    static std::map<int32_t, int32_t> liveObjects() {
        std::map<int32_t, int32_t> count;
        for (const AttackObject& a : gAttackObjects)
            if (a.kind != 0) count[a.kind]++;
        return count;
    }
    static bool in(const StageTick& t, int32_t state) { return state == ANY_STATE || t.state == state; }
    // The frame of every tick of the state once for each time value stands in its list.
    Frames framesOf(std::vector<int32_t> StageTick::*list, int32_t value, int32_t state) const {
        Frames frames;
        for (const StageTick& t : log)
            if (in(t, state))
                for (int32_t v : t.*list)
                    if (v == value) frames.push_back(t.frame);
        return frames;
    }
    Before now() const { return {gParty.actionState, gParty.actionFrame, liveObjects()}; }
    // The tick's record; objects are the live ones as the player's step left them.
    StageTick& note(const Before& before, const std::map<int32_t, int32_t>& objects) {
        StageTick t;
        t.state = before.state;
        t.frame = before.state >= ACTION_ATTACK ? before.frame + 1 : 0;
        t.stateAfter = gParty.actionState;
        t.frameAfter = gParty.actionFrame;
        t.motion = gParty.motions[0].motion;
        t.motionStarted = gParty.motions[0].ticks == 0;
        t.sounds = requestedEffects();
        clearSounds();
        for (; voicesSeen < fileRequestKept(); ++voicesSeen) {
            FileRequest r = fileRequestAt(voicesSeen);
            if (strncmp(r.path, "bin/se/", 7) == 0) t.voices.push_back(r.path);
        }
        std::map<int32_t, int32_t> change;
        for (const auto& [kind, n] : objects) change[kind] += n;
        for (const auto& [kind, n] : before.objects) change[kind] -= n;
        for (const auto& [kind, n] : change) {
            for (int32_t i = 0; i < n; ++i) t.made.push_back(kind);
            for (int32_t i = 0; i < -n; ++i) t.freed.push_back(kind);
        }
        log.push_back(t);
        return log.back();
    }

    GameStateScope scope;
    StageRecord* savedStage = nullptr;
    CharaRecord savedChara[CHARA_ROW_COUNT];
    int32_t voicesSeen = 0;
};

// The same floor, each tick the control's action step alone
// (updatePlayerAction): the velocity, heights and invincibility a routine
// sets are seen before the player's tick moves, counts down or recomputes
// them.
class RoutineActionStage : public RoutineStage {
protected:
    RoutineActionStage() { update = updatePlayerAction; }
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
