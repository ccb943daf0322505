/*
 * Runs one field frame of a dungeon run, with the run's shared counters kept in gRun.
 * updateFieldFrame first scans for nearby gates. runPhase can then claim the whole frame for one
 * exclusive phase: a switch cut, the condition banner, hit stop, the equip prompt or the gate
 * prompt. If none applies, runOrdinaryFrame advances the timers, the run end, falls, the party,
 * enemies and pickups. closeFrame then runs the stage script, effects and debug text, except on
 * frames that slow motion skips. The prompts count up in their own gRun fields: 2 opens a yes/no
 * window and later values poll it. The answers lead to the next floor, to town, or to a cleared or
 * returned end, which runRunEnd finishes.
 */
#include "dungeon/field_frame.h"

#include <cmath>
#include <cstdio>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/stage_index.h"
#include "dungeon/departure.h"
#include "dungeon/enemies.h"
#include "dungeon/field_events.h"
#include "dungeon/floor_objects.h"
#include "dungeon/pickups.h"
#include "dungeon/spawn_tables.h"
#include "dungeon/stage_scripts.h"
#include "dungeon/traps.h"
#include "engine/debug_text.h"
#include "engine/dialogs.h"
#include "engine/fades.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/story_flags.h"
#include "field/field_state.h"
#include "story/story.h"
#include "story/story_state.h"

RunState gRun;

namespace {

// After the banner has shown for 30 frames, any of these buttons switches it to its fast roll.
constexpr int32_t BANNER_PRESS_MASK = BUTTON_CONFIRM | BUTTON_CANCEL | BUTTON_SUB;
constexpr int32_t RUN_END_VOICE_FRAME = 60;
constexpr int32_t RUN_END_LEAVE = 119;
bool survivalPlay() { return runningGameState().playMode == PLAY_MODE_SURVIVAL; }

// Every opened return gate and every magic circle not disabled within reach
// of the character, in pool order: the last one decides gRun.gateIsReturn.
void scanGates() {
    // Gates are only noticed while the camera follows the leader, the player moves freely, and
    // neither slow motion nor a run end is active.
    if (gFieldCamera.cameraMode != CAMERA_FOLLOW || gRun.runEndState != RUN_GOES_ON || gRun.slowMotionTimer != 0 ||
        gRun.playerControl != PLAYER_FREE)
        return;
    const Vector3& p = gParty.positions[0];
    for (const FloorObject& o : gFloorObjects) {
        bool counts = (o.kind == FLOOR_OBJECT_RETURN_GATE && o.state == FLOOR_OBJECT_ACTIVE) ||
                      (o.kind == FLOOR_OBJECT_MAGIC_CIRCLE && o.state != FLOOR_OBJECT_HIDDEN);
        if (!counts) continue;
        float dx = o.position.x - p.x;
        float dz = o.position.z - p.z;
        float d = sqrtf(dx * dx + dz * dz);
        // The negated test also skips a NaN distance.
        if (!(d < GATE_NOTICE_REACH)) continue;
        gRun.gateIsReturn = o.kind == FLOOR_OBJECT_RETURN_GATE ? 1 : 0;
        // The prompt opens only when none is showing and the guard has run out. The guard is set
        // here and counted down in updateFieldFrame, so a closed prompt cannot reopen for
        // GATE_GUARD_FRAMES frames.
        if (gRun.gatePrompt == 0 && gRun.gateGuard == 0 && d < GATE_ARM_REACH) {
            gRun.gatePrompt = 1;
            gRun.gateGuard = GATE_GUARD_FRAMES;
        }
        // A refused prompt is cleared only after the character steps beyond arm reach, so standing
        // on the gate after answering no does not ask again.
        if (gRun.gatePrompt == GATE_PROMPT_REFUSED && d > GATE_ARM_REACH) gRun.gatePrompt = 0;
    }
}

// The floor-condition banner; true when it ran (the frame then finishes).
bool runConditionBanner() {
    const StageRecord* stage = currentFieldStage();
    // A counter of 0 means there is no banner, and shop floors never show one.
    if (gConditionBanner.counter == 0 || !stage || stage->maptype == STAGE_MAP_SHOP) return false;
    // A negative counter, or a locked player, keeps the banner on screen without advancing it.
    if (gRun.playerControl == PLAYER_FREE && gConditionBanner.counter > 0) {
        // rollState 2, set by a button press, makes the banner advance eight counts per frame
        // instead of one.
        gConditionBanner.counter += gFloorConditionList.rollState == 2 ? 8 : 1;
        if (gConditionBanner.counter > 30 && (gInputState[0].pressed & BANNER_PRESS_MASK))
            gFloorConditionList.rollState = 2;
        // The sound plays only on the frame when the counter equals exactly 30, so a step of 8
        // that jumps over 30 plays nothing.
        if (gConditionBanner.counter == 30 && !isBossFloor() && gFloorConditionList.count > 0)
            playSoundEffect(SOUND_CONDITION_BANNER);
    }
    updateStatusOfPlayer();
    return true;
}

void closePrompt() {
    resetDialogs();
    hidePointer();
    gRun.playerControl = PLAYER_FREE;
}

void runEquipPrompt() {
    if (!isFadeInDone()) return;
    // Counters stop at PROMPT_COUNT_CEILING, so a window left open for a long time does not keep
    // growing the value.
    if (gRun.equipPrompt < PROMPT_COUNT_CEILING) gRun.equipPrompt++;
    // Value 1 only waits one frame after the fade. Value 2 opens the window, and every later frame
    // polls it.
    if (gRun.equipPrompt == 2) {
        playSoundEffect(SOUND_PROMPT);
        openYesNoWindow("Equip items in bag?", 1, 0);
    } else if (gRun.equipPrompt > 2) {
        int32_t answer = updateYesNoWindow(1);
        gRun.playerControl = PLAYER_LOCKED;
        // Answer 1 sorts the bag and recomputes totals. Answers 1 and 2 both close the prompt, and
        // any other result keeps polling.
        if (answer == 1) {
            sortBagByStats();
            recomputeAdventurerTotals();
        }
        if (answer == 1 || answer == 2) {
            gRun.equipPrompt = 0;
            closePrompt();
        }
    }
}

void leaveThroughGate() {
    if (!gRun.gateIsReturn) {
        // The next floor's stage is found by stepping gFloorIndex and letting selectDungeonStage
        // choose. Both indices are then restored, so the current floor stays as it is until
        // requestStageChange loads the next one as floor gFloorIndex + 1.
        int32_t floor = gFloorIndex;
        int32_t stage = gStageIndex;
        gFloorIndex++;
        // The boss-rush battle count is not restored, so the next floor starts with it advanced.
        if (gRun.bossRushBattle >= 0) gRun.bossRushBattle++;
        selectDungeonStage();
        int32_t next = gStageIndex;
        gFloorIndex = floor;
        gStageIndex = stage;
        requestStageChange(next, 0, 0, gFloorIndex + 1);
    } else {
        openItemSelectScreen();
    }
    resetDialogs();
    hidePointer();
}

void answerGate(int32_t answer) {
    if (answer == 1) {
        stopLeader();
        if (!gRun.gateIsReturn) {
            gRun.gatePrompt = GATE_PROMPT_LEAVING;
            // On floor index 98 with the event flag unset, the event is requested first.
            // GATE_PROMPT_LEAVE_NEXT makes runGatePrompt wait one frame before leaving.
            if (gFloorIndex == 98 && !storyFlag(FLAG_FLOOR_99_EVENT)) {
                requestEvent(EVENT_FLOOR_99_LEFT.major, EVENT_FLOOR_99_LEFT.minor, 0);
                setStoryFlag(FLAG_FLOOR_99_EVENT, 1);
                gRun.gatePrompt = GATE_PROMPT_LEAVE_NEXT;
            }
        } else {
            // A return gate on the dungeon's last floor counts as a clear; anywhere else it counts
            // as a return to town.
            if (gFloorIndex == getDungeonFloorCount(gRun.dungeonIndex) - 1) {
                gRun.runEndState = RUN_CLEARED;
                playVoice(CLEARED_VOICE);
            } else {
                gRun.runEndState = RUN_RETURNED;
                playVoice(RETURNED_VOICE);
            }
            gRun.gatePrompt = 0;
        }
        gRun.playerControl = PLAYER_FREE;
    } else if (answer == 2) {
        // A refused prompt stays shut until scanGates sees the character walk out of arm reach.
        gRun.gatePrompt = GATE_PROMPT_REFUSED;
        closePrompt();
    }
}

void runGatePrompt() {
    if (gRun.gatePrompt < PROMPT_COUNT_CEILING) gRun.gatePrompt++;
    // While the trial chest flag is set, the gate never asks. Count 2 requests the trial event,
    // and count 3 ends the trial, sets its flags and frees the player.
    if (storyFlag(FLAG_TRIAL_CHEST)) {
        gRun.playerControl = PLAYER_LOCKED;
        if (gRun.gatePrompt == 2) {
            requestEvent(EVENT_TRIAL_CHEST.major, EVENT_TRIAL_CHEST.minor, 0);
        } else if (gRun.gatePrompt == 3) {
            gRun.gatePrompt = 0;
            setStoryFlag(FLAG_TRIAL_CLEARED, 1);
            setStoryFlag(FLAG_TRIAL_CHEST, 0);
            setStoryFlag(FLAG_DUNGEON_TUTORIAL_DONE, 1);
            gRun.playerControl = PLAYER_FREE;
        }
    } else if (gRun.gatePrompt == 2) {
        playSoundEffect(SOUND_PROMPT);
        openYesNoWindow(gRun.gateIsReturn ? "Return to town now?" : "Go to the next floor?", 1, 0);
        // The floor time is recorded as soon as the prompt opens, so it is kept even if the player
        // answers no.
        recordBestTime(
            bestTimeSlot(gRun.dungeonIndex, gFloorIndex, gRun.bossRushCourse, gRun.bossRushBattle, gRun.gateIsReturn));
    } else if (gRun.gatePrompt > 2 && gRun.gatePrompt <= PROMPT_COUNT_CEILING) {
        int32_t answer = updateYesNoWindow(1);
        gRun.playerControl = PLAYER_LOCKED;
        answerGate(answer);
    }
    // A leave delayed for the event is turned into a real leave here and carried out on the next
    // call.
    if (gRun.gatePrompt == GATE_PROMPT_LEAVE_NEXT) {
        gRun.gatePrompt = GATE_PROMPT_LEAVING;
        return;
    }
    if (gRun.gatePrompt == GATE_PROMPT_LEAVING) leaveThroughGate();
}

void bumpRunCounter() {
    if (gChosenAdventurer < 0 || gChosenAdventurer >= ADVENTURER_COUNT) return;
    AdventurerRecord& a = runningGameState().adventurers[gChosenAdventurer];
    // Each counter stops at RUN_COUNT_MAX.
    if (gRun.runEndState == RUN_DEFEATED && a.defeats < RUN_COUNT_MAX) a.defeats++;
    if (gRun.runEndState == RUN_RETURNED && a.returns < RUN_COUNT_MAX) a.returns++;
    if (gRun.runEndState == RUN_CLEARED && a.clears < RUN_COUNT_MAX) a.clears++;
}

void runRunEnd() {
    gRun.playerControl = PLAYER_LOCKED;
    stopFollowerWalk();
    int32_t before = gRun.runEndTimer;
    // The defeat voice plays on the single frame when the timer is at 60.
    if (gRun.runEndTimer == RUN_END_VOICE_FRAME && gRun.runEndState == RUN_DEFEATED) {
        const char* voice = defeatVoice(gChosenAdventurer);
        if (voice) playVoice(voice);
    }
    if (gRun.runEndTimer < PROMPT_COUNT_CEILING) gRun.runEndTimer++;
    if (gRun.runEndTimer >= PROMPT_COUNT_CEILING) {
        if (gRun.runEndState == RUN_DEFEATED) {
            // The first defeat while the flag is unset sets the flag and requests its event,
            // except in survival. From then on, a defeat waits for a confirm press. Other endings
            // leave at once.
            if (!storyFlag(FLAG_FIRST_DEFEAT_SEEN)) {
                setStoryFlag(FLAG_FIRST_DEFEAT_SEEN, 1);
                if (!survivalPlay()) requestEvent(EVENT_FIRST_DEFEAT.major, EVENT_FIRST_DEFEAT.minor, 0);
            } else if (gInputState[0].pressed & BUTTON_CONFIRM) {
                gRun.runEndTimer = RUN_END_LEAVE;
            }
        } else {
            gRun.runEndTimer = RUN_END_LEAVE;
        }
    }
    // Only the frame that reaches 119 acts: the item selection takes the
    // game out of mode 1, and a frame that still ran after it must not
    // count the run twice.
    if (gRun.runEndTimer == RUN_END_LEAVE && before != RUN_END_LEAVE) {
        openItemSelectScreen();
        bumpRunCounter();
    }
}

// Steps 1 to 8 of an ordinary frame; false when slow motion skips the rest
// of the frame, the closing steps included.
bool runOrdinaryFrame() {
    if (gRun.specialMusicTimer > 0) gRun.specialMusicTimer--;
    // startVoiceTimer counts the frames since the floor intro ended.
    if (gRun.floorIntroTimer == 0) gRun.startVoiceTimer++;
    if (gRun.runEndState == RUN_GOES_ON) gRun.floorTime++;
    if (gRun.runEndState > RUN_GOES_ON) runRunEnd();
    if (gRun.slowMotionTimer > 0) {
        gRun.slowMotionTimer--;
        // Slow motion lets only one frame in three through. Starting from 9, the counter goes 8,
        // 7, 6, and only the frame at 6 carries on.
        if (gRun.slowMotionTimer % 3 != 0) return false;
    }
    if (gRun.floorIntroTimer > 0) {
        gRun.floorIntroTimer--;
        gRun.playerControl = PLAYER_LOCKED;
        // One frame before the intro ends, the first-floor event plays, but only while its flag is
        // unset and not in survival.
        if (gRun.floorIntroTimer == 1 && !storyFlag(FLAG_FIRST_FLOOR_SEEN)) {
            setStoryFlag(FLAG_FIRST_FLOOR_SEEN, 1);
            if (!survivalPlay()) requestEvent(EVENT_FIRST_FLOOR.major, EVENT_FIRST_FLOOR.minor, 0);
        }
        // The end of the intro arms the equip prompt, which runPhase runs from the next frame.
        if (gRun.floorIntroTimer == 0) gRun.equipPrompt = 1;
    }
    checkFallOut();
    const StageRecord* stage = currentFieldStage();
    // Stage codes up to SHOP_STAGE_LAST are shop floors, which use their own update.
    if (stage && stage->stageCode <= SHOP_STAGE_LAST) {
        updateShopFloor();
    } else if (stage) {
        updateDungeonParty();
    }
    // Traps, enemies and floor objects stay still while the intro runs.
    if (gRun.floorIntroTimer == 0) {
        checkTrapProximity();
        updateEnemies();
        updateAttackObjects();
        updateEnemyMotionFrames();
        animateFloorObjects();
    }
    if (gRun.lastHitTimer > 0) gRun.lastHitTimer--;
    updatePickups();
    for (NumberPopup& popup : gNumberPopups)
        if (popup.timer > 0) popup.timer--;
    gRun.trailDue = 1;
    return true;
}

void closeFrame() {
    // On the first boss-rush battle, and on dungeon 5 floor 30, the stage script waits until the
    // equip prompt is idle or only armed (0 or 1). Everywhere else it waits out hit stop.
    bool equipFirst =
        (gRun.bossRushCourse >= 0 && gRun.bossRushBattle == 0) || (gRun.dungeonIndex == 5 && gFloorIndex == 30);
    if (equipFirst ? (gRun.equipPrompt == 0 || gRun.equipPrompt == 1) : gRun.hitStopTimer == 0) runStageScript();
    updateEffectObjects();
    updateDefeatOrbit();
    // The random draw is kept: every frame that closes advances the shared
    // sequence by one number.
    char line[80];
    snprintf(line, sizeof line, "%d", randomInt());
    printDebugText(0, 4, line);
    const Vector3& p = gParty.positions[0];
    snprintf(line, sizeof line, "X:%f", static_cast<double>(p.x));
    printDebugText(0, 4, line);
    snprintf(line, sizeof line, "Y:%f", static_cast<double>(p.y));
    printDebugText(0, 5, line);
    snprintf(line, sizeof line, "Z:%f", static_cast<double>(p.z));
    printDebugText(0, 6, line);
}

// The frame's exclusive phases; true when one ran and the frame closes.
bool runPhase() {
    // A switch cut takes the whole frame, and nothing else updates.
    if (gRun.switchCutTimer > 0) {
        gRun.switchCutTimer--;
        updateSwitchCut();
        return true;
    }
    InputRecord& input = gInputState[0];
    // Presses made during hit stop are collected, then merged into the first frame after it, so no
    // press is lost.
    if (gRun.hitStopTimer > 0) {
        gRun.hitStopInput |= input.pressed;
    } else {
        input.pressed = static_cast<uint16_t>(input.pressed | gRun.hitStopInput);
        gRun.hitStopInput = 0;
    }
    // The banner is checked before hit stop counts down, so hit stop is frozen while the banner
    // shows.
    if (runConditionBanner()) return true;
    if (gRun.hitStopTimer > 0) {
        gRun.hitStopTimer--;
        freezeCamera();
        return true;
    }
    // On a tower story floor, the equip prompt keeps its count but is not run until the tower top
    // flag is set.
    if (gRun.equipPrompt > 0 && (!storyFlag(FLAG_TOWER_STORY_FLOOR) || storyFlag(FLAG_TOWER_TOP))) {
        runEquipPrompt();
        return true;
    }
    if (gRun.gatePrompt > 0) {
        runGatePrompt();
        return true;
    }
    return false;
}

}  // namespace

const StageRecord* currentFieldStage() {
    // An index outside the stage table gives null, and the callers then treat the floor as having
    // no stage.
    if (gStageIndex < 0 || gStageIndex >= gStageCount || gStageIndex >= STAGE_CODE_COUNT) return nullptr;
    return &gStages[gStageIndex];
}

bool charactersHidden() { return gRun.charDrawFlag != 0; }
int32_t floorIntroFrames() { return gRun.floorIntroTimer; }
int32_t startVoiceFrame() { return gRun.startVoiceTimer; }
bool playerControlFree() { return gRun.playerControl == PLAYER_FREE; }

const char* defeatVoice(int32_t adventurer) {
    if (adventurer < 0 || adventurer >= ADVENTURER_COUNT) return nullptr;
    return DEFEAT_VOICES[adventurer];
}

int32_t bestTimeSlot(int32_t dungeon, int32_t floor, int32_t bossRushCourse, int32_t bossRushBattle,
                     int32_t atReturnGate) {
    constexpr int32_t COLUMNS = BEST_TIME_SECTIONS;
    constexpr int32_t LAST_ROW = DUNGEON_COUNT - 1;
    // Dungeon 5 keeps its three ten-floor blocks and the run from floor 30 in
    // columns 0..3; a course whose dungeon fills its whole row (course 4)
    // takes the next free column there instead of running into column 0.
    constexpr int32_t SPARE_COLUMN = 4;
    if (bossRushBattle >= 0) {
        // Boss rush records only at a return gate, on courses 1 to 4. The column is the course
        // dungeon's floor count divided by 5: 15 floors gives column 3 in that course's row.
        if (!atReturnGate || bossRushCourse < 1 || bossRushCourse > 4) return -1;
        int32_t column = getDungeonFloorCount(bossRushCourse) / 5;
        if (column < COLUMNS) return bossRushCourse * COLUMNS + column;
        return LAST_ROW * COLUMNS + SPARE_COLUMN;
    }
    if (floor < 0) return -1;
    if (dungeon == LAST_ROW) {
        // In the last row, floors 9, 19 and 29 record in columns 0, 1 and 2, and other floors
        // below 30 give -1. From floor 30 onward, only the return gate records, in column 3.
        if (floor < 30) return floor % 10 == 9 ? LAST_ROW * COLUMNS + floor / 10 : -1;
        return atReturnGate ? LAST_ROW * COLUMNS + 3 : -1;
    }
    // Other dungeons record on floor indices 4, 9, 14 and so on. Floor 14 in dungeon 1 gives
    // BEST_TIME_SECTIONS + 2.
    if (dungeon < 0 || dungeon > LAST_ROW || floor % 5 != 4 || floor / 5 >= COLUMNS) return -1;
    return dungeon * COLUMNS + floor / 5;
}

void recordBestTime(int32_t slot) {
    if (slot < 0 || slot >= DUNGEON_COUNT * BEST_TIME_SECTIONS) return;
    int32_t& record = runningGameState().bestTimes[slot / BEST_TIME_SECTIONS][slot % BEST_TIME_SECTIONS];
    // A stored 0 means no record yet; otherwise the lower time is kept.
    if (record == 0 || record > gRun.floorTime) record = gRun.floorTime;
}

void updateFieldFrame() {
    // Characters are drawn unless something sets the flag again during this frame.
    gRun.charDrawFlag = 0;
    unfreezeCamera();
    if (gRun.gateGuard > 0) gRun.gateGuard--;
    scanGates();
    // An exclusive phase skips the ordinary frame but still closes it. A frame that slow motion
    // skips does not close at all.
    if (!runPhase() && !runOrdinaryFrame()) return;
    closeFrame();
}

// A reduced update that animates the party, enemies and scenery without updateEnemies, traps,
// pickups or the stage script.
void updateDungeonScenery() {
    updateIdleParty();
    tickEnemyAnimations();
    updateAttackObjects();
    animateFloorObjects();
    updateEffectObjects();
    updateDefeatOrbit();
}

void resetFieldFrameState() {
    gRun = RunState{};
}
