// dungeon/final_floor.cpp: the last floor of the deepest dungeon. The party
// walks up a corridor to a spinning crystal where two figures wait among
// scattered coins; the coins stream into the crystal, the armgolem rises
// and is fought, and a staged ending brings down an apparition with the
// fairy before the run ends as cleared. A retry after a defeat starts at the
// boss's entrance; a visit after the clear finds only the return gate.
// Survival plays the same path without its events.
#include "dungeon/final_floor.h"

#include <algorithm>
#include <cmath>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/enemies.h"
#include "dungeon/enemy_behaviours.h"
#include "dungeon/field_frame.h"
#include "dungeon/fixed_floors.h"
#include "dungeon/floor_objects.h"
#include "dungeon/pickups.h"
#include "engine/fades.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/story_flags.h"
#include "field/field.h"
#include "field/field_state.h"
#include "story/story.h"

FinalFloorState gFinalFloor;

void resetFinalFloor() { gFinalFloor = FinalFloorState{}; }

namespace {

constexpr int32_t CRYSTAL = 5;               // the crystal's entry in the breakable list
constexpr int32_t BREAKABLE_COUNT = 6;       // entries 0..5, block ids 1..6
constexpr float CRYSTAL_SCALE = 0.5f;
constexpr float CRYSTAL_SINK = -5.0f;        // the crystal's height, held every frame
constexpr float CRYSTAL_TURN = 0.025f;       // radians per spin
constexpr int32_t BOSS_WAITING = 8;          // the behaviours' waiting state
constexpr int32_t DYING = ENEMY_DYING;
constexpr int32_t FAIRY = 2;                 // member 2 is the fairy, member 1 the follower
constexpr int32_t FOLLOWER_MEMBER = 1;
// These coins are scattered at setup for a first visit. The stream in state 3 adds 4 per frame for
// frames 31 to 119, which is 356 more.
constexpr int32_t SCATTERED_COINS = 400;
constexpr int32_t STREAM_COINS_PER_FRAME = 4;
constexpr float COIN_CENTRE_X = -40.0f;
constexpr float COIN_CENTRE_Z = -46.0f;
// Each frame the pull adds 0.2 of the coin's ground offset from the crystal to its speed, and the
// ground speed is then capped at 0.5.
constexpr float STREAM_PULL = 0.2f;
constexpr float STREAM_TOP_SPEED = 0.5f;
constexpr int32_t FADE_KIND = 1;
constexpr int32_t FADE_FRAMES = 120;
constexpr int32_t BANNER_LENGTH = 180;
constexpr float CORRIDOR_LEFT = -41.0f;
constexpr float CORRIDOR_RIGHT = -39.0f;
constexpr float CORRIDOR_BACK = -78.0f;
constexpr int32_t FIGHT_STATE = 10;          // the corridor holds the leader until here
const Vector3 START_POINT = {-40.0f, 0.0f, -60.0f};
const Vector3 GATE_POINT = {-40.0f, 0.0f, -45.0f};
const Vector3 GATE_SIZE = {0.35f, 0.35f, 0.35f};
const Vector3 AUTO_WALK_POINT = {-40.0f, 0.0f, -73.0f};

bool survival() { return runningGameState().playMode == PLAY_MODE_SURVIVAL; }
int32_t& timer() { return gFloorScript.sequenceTimer; }
int32_t& state() { return gFloorScript.state; }

// Zeroing the timer makes each state's checks, such as t == 120, count from that state's own
// start.
void nextState(int32_t s) {
    state() = s;
    timer() = 0;
}

void requestUnlessSurvival(const EventNumber& e, int32_t loaderMode = 0) {
    if (!survival()) requestEvent(e.major, e.minor, loaderMode);
}

// Stored pool indices are checked again on every use. A value of -1, an index outside the pool, or
// a freed slot gives null, so a vanished figure is skipped.
Enemy* remembered(int32_t index) {
    if (index < 0 || index >= ENEMY_POOL_SIZE || gEnemies[index].state == ENEMY_FREE) return nullptr;
    return &gEnemies[index];
}

// Returns the pool index, or -1 when spawnEnemy fails. The stored -1 then makes remembered return
// null.
int32_t spawnRemembered(float x, float y, float z, int32_t kind, bool waiting, float yaw) {
    Enemy* e = spawnEnemy(x, y, z, kind);
    if (!e) return -1;
    if (waiting) aiState(*e) = BOSS_WAITING;
    e->yaw = yaw;
    return e->index;
}

void freeRemembered(int32_t index) {
    if (Enemy* e = remembered(index)) e->state = ENEMY_FREE;
}

// Points at the crystal's row in the breakable positions: [0] is x, [1] is y and [2] is z.
float* crystal() { return gBreakableObjects.position[CRYSTAL]; }

// Places the coin on a circle around (-40, -46): an angle of 0 puts it at the given distance along
// +z. The PICKUP_FROM_FINAL_FLOOR tag is what streamCoins filters on.
void spawnCoin(float distance, float angle, int32_t kind) {
    sprayDrops(nullptr, COIN_CENTRE_X + distance * sinf(angle), 0.0f, COIN_CENTRE_Z + distance * cosf(angle), kind,
               1, 0.0f, 0, PICKUP_FROM_FINAL_FLOOR, 1, 0);
}

// The floor's coins fly into the crystal and vanish there.
void streamCoins() {
    const float* c = crystal();
    for (Pickup& p : gPickups) {
        // A negative kind marks a free slot. Only the coins tagged by spawnCoin are moved here.
        if (p.kind < 0 || p.callerWord != PICKUP_FROM_FINAL_FLOOR) continue;
        // A coin's vertical speed is zeroed during its first three frames (ages 0 to 2).
        if (p.age < 3) p.vy = 0.0f;
        p.x += p.vx * p.timeScale;
        p.y += p.vy * p.timeScale;
        p.z += p.vz * p.timeScale;
        p.vx *= 0.97f;
        p.vz *= 0.97f;
        p.vy *= 0.95f;
        p.y = std::clamp(p.y, 0.0f, 5.0f);
        // From age 1, a coin within 1 unit of the crystal on the ground plane is freed. Otherwise
        // a gap of 10 units adds 2 to the speed, which the cap then cuts back to 0.5.
        if (p.age >= 1) {
            float dx = c[0] - p.x, dz = c[2] - p.z;
            if (sqrtf(dx * dx + dz * dz) < 1.0f) {
                p.kind = -1;
                continue;
            }
            p.vx += STREAM_PULL * dx;
            p.vz += STREAM_PULL * dz;
            float speed = sqrtf(p.vx * p.vx + p.vz * p.vz);
            if (speed > STREAM_TOP_SPEED) {
                p.vx *= STREAM_TOP_SPEED / speed;
                p.vz *= STREAM_TOP_SPEED / speed;
            }
        }
        p.age++;
    }
}

// The held figure of kind 30 keeps to the fairy once the fight is set up.
void wrenOnFairy() {
    // Only x, z and facing are copied from the fairy; the figure keeps its own height.
    Enemy* wren = remembered(gFinalFloor.wrenIndex);
    if (!wren) return;
    const Vector3& fairy = gParty.positions[FAIRY];
    wren->position.x = fairy.x;
    wren->position.z = fairy.z;
    wren->motion.direction = gParty.motions[FAIRY].direction;
    wren->yaw = 0.0f;
    setMotion(wren->motion, MOTION_STAND);
}

void stateApproach() {
    gRun.playerControl = PLAYER_FREE;
    // The state waits until the leader walks past z -67 toward the crystal.
    if (gParty.positions[0].z <= -67.0f) return;
    requestUnlessSurvival(EVENT_FINAL_CORRIDOR);
    nextState(1);
}

void stateLookAhead() {
    int32_t t = timer();
    holdScriptedCamera();
    // The camera pans for 100 frames, the event comes at 120, and the state moves on at 200.
    if (t < 100) panCamera(Vector3{0.0f, 0.0f, 0.2f}, Vector3{0.0f, 0.0f, 0.2f});
    if (t == 120) requestUnlessSurvival(EVENT_FINAL_CRYSTAL);
    if (t == 200) nextState(2);
}

void stateFormationWalk() {
    gRun.playerControl = PLAYER_SCRIPTED_WALK;
    formUpBehindLeader();
    // The party walks in formation under script until the leader passes z -55.
    if (gParty.positions[0].z <= -55.0f) return;
    requestUnlessSurvival(EVENT_FINAL_APPROACH);
    nextState(3);
    stopLeader();
}

void stateCoinStream() {
    int32_t t = timer();
    if (t < 60) panCamera(Vector3{0.0f, -0.2f, -0.04f}, Vector3{0.0f, 0.04f, -0.04f});
    // From frame 21 the two figures face yaw 0. Until frame 120 the fairy flies toward the
    // crystal's z and the party stays frozen.
    if (t >= 21) {
        for (int32_t index : {gFinalFloor.wrenIndex, gFinalFloor.almaIndex})
            if (Enemy* e = remembered(index)) e->yaw = 0.0f;
        if (t < 120) {
            flyFairyInto(crystal()[2], 0.2f);
            freezeParty();
        }
    }
    if (t >= 31 && t <= 119) {
        for (int32_t n = 0; n < STREAM_COINS_PER_FRAME; n++) {
            // The spawn distance is (r + 0.6) * 10, so r = 0.5 puts the coin 11 units from the
            // centre. randomInt() & 3 picks a coin kind from 0 to 3.
            float distance = (randomUnit() + 0.6f) * 10.0f;
            float angle = 2.0f * PI * randomUnit();
            spawnCoin(distance, angle, randomInt() & 3);
        }
    }
    // Coins keep streaming after frame 119 without new ones, until the state ends at 200.
    if (t >= 31) streamCoins();
    if (t == 200) {
        requestUnlessSurvival(EVENT_FINAL_COINS);
        nextState(4);
    }
}

// The boss's entrance: at 130 the fight is set up behind the fade.
void setUpFight() {
    // Every live figure of Alma's kind is freed before the boss parts appear.
    for (Enemy& e : gEnemies)
        if (e.state == ENEMY_ALIVE && e.kind == KIND_ALMA) e.state = ENEMY_FREE;
    gBossMusicFlag = 1;
    int32_t* parts = gFinalFloor.partIndex;
    // All four parts are spawned 15 units up over the crystal's spot. The body and both hands
    // wait, and the core does not. Part 0 is the one whose dying ends the fight.
    parts[0] = spawnRemembered(-40.0f, 15.0f, -40.0f, KIND_ARMGOLEM, true, 0.0f);
    parts[1] = spawnRemembered(-40.0f, 15.0f, -40.0f, KIND_ARMGOLEM_CORE, false, 0.0f);
    parts[2] = spawnRemembered(-32.0f, 15.0f, -40.0f, KIND_ARMGOLEM_RIGHT_HAND, true, 0.0f);
    parts[3] = spawnRemembered(-48.0f, 15.0f, -40.0f, KIND_ARMGOLEM_LEFT_HAND, true, 0.0f);
    // In survival the fade in still runs. On a retry outside survival, no fade in is started here.
    if (!storyFlag(FLAG_FINAL_BOSS_MET) || survival()) startFadeIn(FADE_KIND, FADE_FRAMES);
    gBreakableObjects.alive[CRYSTAL] = 0;
    scriptCamera(Vector3{-40.0f, 12.0f, -70.0f}, Vector3{-40.0f, 3.5f, -45.0f});
    lineUpParty(-40.0f, 0.0f, -50.0f, 0.9f, -1.0f);
}

void stateBossEntrance() {
    int32_t t = timer();
    // A fade out starting at frame 10 lasts 120 frames, so it ends at 130, when the fight is built
    // behind it.
    if (t == 10) startFadeOut(FADE_KIND, FADE_FRAMES);
    if (t == 130) setUpFight();
    if (t >= 130) wrenOnFairy();
    // A first meeting holds until frame 350 and plays the boss event. Otherwise the fight starts
    // one frame after setup.
    if (!storyFlag(FLAG_FINAL_BOSS_MET)) {
        if (t == 350) {
            requestUnlessSurvival(EVENT_FINAL_BOSS);
            nextState(8);
            setStoryFlag(FLAG_FINAL_BOSS_MET, 1);
        }
    } else if (t == 131) {
        nextState(8);
    }
}

void stateFightStart() {
    int32_t t = timer();
    if (t == 30) startBanner(BANNER_LENGTH, 0);
    if (t == 240) playAdventurerStartVoice();
    // At frame 240 the follower walks toward AUTO_WALK_POINT, every part leaves its waiting state
    // (aiState 0), and the party and a wide camera are released.
    if (t < 240) return;
    walkFollowerTo(AUTO_WALK_POINT);
    for (int32_t index : gFinalFloor.partIndex)
        if (Enemy* e = remembered(index)) aiState(*e) = 0;
    releaseParty();
    widenCamera(CAMERA_WIDEST);
    nextState(FIGHT_STATE);
}

void stateFight() {
    gRun.playerControl = PLAYER_FREE;
    wrenOnFairy();
    // The boss's dying state is not checked during the first 60 frames of the fight.
    if (timer() < 61) return;
    Enemy* boss = remembered(gFinalFloor.partIndex[0]);
    if (boss && boss->state == DYING) nextState(13);
}

void stateBossDown() {
    int32_t t = timer();
    // A fade out runs from 120 to 240. Behind it, the body is set down turned around, both hands
    // are freed, and the party and the figure are placed for the ending. Frame 360 moves on to the
    // burst.
    if (t == 120) startFadeOut(FADE_KIND, FADE_FRAMES);
    if (t == 240) {
        startFadeIn(FADE_KIND, FADE_FRAMES);
        gBossMusicFlag = 0;
        if (Enemy* boss = remembered(gFinalFloor.partIndex[0])) {
            boss->position = Vector3{-40.0f, 0.0f, -50.0f};
            boss->yaw = PI;
        }
        freeRemembered(gFinalFloor.partIndex[2]);
        freeRemembered(gFinalFloor.partIndex[3]);
        lineUpParty(-42.0f, 0.0f, -57.0f, 1.5f, 1.5f);
        stopFollowerWalk();
        if (Enemy* wren = remembered(gFinalFloor.wrenIndex)) {
            wren->position.x = gParty.positions[FOLLOWER_MEMBER].x + 2.0f;
            wren->position.z = gParty.positions[FOLLOWER_MEMBER].z;
            wren->yaw = 0.0f;
        }
        scriptCamera(Vector3{-40.0f, 6.0f, -75.0f}, Vector3{-40.0f, 8.5f, -50.0f});
        freezeParty();
    }
    if (t == 360) nextState(20);
}

void stateBurst() {
    int32_t t = timer();
    if (t == 1) {
        startCameraShake(10, 16, 16, 1.0f);
        playSoundEffect(SOUND_ICE_PILLAR);
        // Eight burst particles are spawned at the same point above the crystal's spot.
        for (int32_t n = 0; n < 8; n++) spawnEffect(nullptr, -40.0f, 20.0f, -50.0f, PARTICLE_BURST, 1.0f, -1, 0.0f, 0);
    }
    if (t == 30) {
        requestUnlessSurvival(EVENT_FINAL_BOSS_FALLS);
        nextState(21);
    }
}

void stateLightFalls() {
    int32_t t = timer();
    if (t == 1) startAfterimage(40);
    if (t == 20 && !survival()) startFadeOut(FADE_KIND, 20);
    if (t < 60) panCamera(Vector3{0.0f, 0.1f, 0.5f}, Vector3{0.0f, -0.1f, 1.0f});
    if (t == 60) {
        // loaderMode 1 is passed to this event only.
        requestUnlessSurvival(EVENT_FINAL_LIGHT, 1);
        nextState(22);
        const FieldCameraState& cam = gFieldCamera;
        // The camera keeps its x and y, and its eye and target move to fixed z values.
        placeCamera(Vector3{cam.cameraEye.x, cam.cameraEye.y, -75.0f},
                    Vector3{cam.cameraTarget.x, cam.cameraTarget.y, -50.0f});
    }
}

void stateAscent() {
    int32_t t = timer();
    Enemy* boss = remembered(gFinalFloor.partIndex[0]);
    Enemy* core = remembered(gFinalFloor.partIndex[1]);
    if (t == 1) playSoundEffect(SOUND_POWER_GATHERS);
    if (t > 0 && t < 320) {
        if (t % 2 == 0 && boss) {
            float r = randomUnit();
            spawnEffect(nullptr, boss->position.x, boss->position.y + 10.0f * r, boss->position.z - 1.0f,
                        PARTICLE_LIGHT, 1.5f, -1, 0.0f, 0);
        }
        if (t % 10 == 0) playSoundEffect(SOUND_CHIME);
    }
    if (t > 60 && t < 320) {
        // Between frames 61 and 319, the body and core rise together: t 61 gives y 5.6 and t 319
        // gives y 31.4.
        float y = (float)(t - 15) * 0.1f + 1.0f;
        if (boss) boss->position.y = y;
        if (core) core->position.y = y;
        panCamera(Vector3{}, Vector3{0.0f, 0.08f, 0.0f});
    }
    if (t == 200) startFadeOut(FADE_KIND, FADE_FRAMES);
    // At 320, behind the fade out started at 200, the camera target drops back, the fade in
    // starts, and the body and core are freed.
    if (t == 320) {
        panCamera(Vector3{}, Vector3{0.0f, -20.8f, 0.0f});
        startFadeIn(FADE_KIND, FADE_FRAMES);
        freeRemembered(gFinalFloor.partIndex[0]);
        freeRemembered(gFinalFloor.partIndex[1]);
    }
    if (t == 440) {
        // At 440 the fairy reappears at y 20, with the apparition two units to its side.
        placeMember(FAIRY, Vector3{-40.0f, 20.0f, -45.0f});
        turnMember(FAIRY, 4);
        showMember(FAIRY);
        gFinalFloor.apparitionIndex = spawnRemembered(-38.0f, 20.0f, -45.0f, KIND_PRIMEVAL_BODY, false, 0.0f);
    }
    if (t >= 440) {
        // The two sink together. lowerMember lowers the fairy by 0.05 per frame while it is above
        // 5, and the apparition copies its height.
        float y = gParty.positions[FAIRY].y;
        if (y > 5.0f) y = lowerMember(FAIRY, 0.05f);
        if (Enemy* body = remembered(gFinalFloor.apparitionIndex)) body->position.y = y;
    }
    if (t == 710) {
        requestUnlessSurvival(EVENT_FINAL_APPARITION);
        nextState(23);
    }
}

// The run's records, as a boss floor's end keeps them.
void recordTheClear() {
    GameState& game = runningGameState();
    // deepestFloors keeps the highest floor index reached in this dungeon.
    int32_t& deepest = game.deepestFloors[gRun.dungeonIndex];
    if (deepest < gFloorIndex) deepest = gFloorIndex;
    recordBestTime(bestTimeSlot(gRun.dungeonIndex, gFloorIndex, -1, -1, 0));
}

void stateFarewell() {
    int32_t t = timer();
    Enemy* wren = remembered(gFinalFloor.wrenIndex);
    Enemy* body = remembered(gFinalFloor.apparitionIndex);
    // The fairy keeps sinking down to 1.5, and the apparition follows its height.
    if (gParty.positions[FAIRY].y > 1.5f) {
        float fairyY = lowerMember(FAIRY, 0.05f);
        if (body) body->position.y = fairyY;
    }
    if (t < 60) panCamera(Vector3{0.0f, 0.1f, 0.2f}, Vector3{0.0f, -0.1f, 0.2f});
    // The follower walks +z at 0.15 per frame until it passes -47. The figure walks alongside and
    // the leader drifts slowly.
    if (gParty.positions[FOLLOWER_MEMBER].z < -47.0f) {
        walkMemberZ(FOLLOWER_MEMBER, 0.15f);
        if (wren) {
            wren->position.z += 0.15f;
            setMotion(wren->motion, MOTION_WALK);
        }
        driftLeaderZ(0.005f);
        setMemberMotion(FOLLOWER_MEMBER, MOTION_WALK);
        gRun.playerControl = PLAYER_SCRIPTED_WALK;
    } else {
        setMemberMotion(0, MOTION_STAND);
        setMemberMotion(FOLLOWER_MEMBER, MOTION_STAND);
        if (wren) setMotion(wren->motion, MOTION_STAND);
    }
    if (t == 200) gFinalFloor.almaIndex = spawnRemembered(-45.0f, 0.0f, -46.5f, KIND_ALMA, true, PI / 2.0f);
    if (t == 205) {
        // At frame 205 the party, the figure and the apparition all turn to direction 6 and yaw
        // -PI/2.
        faceParty(-PI / 2.0f);
        turnParty(6);
        for (Enemy* e : {wren, body}) {
            if (!e) continue;
            e->motion.direction = 6;
            e->yaw = -PI / 2.0f;
        }
    }
    if (t == 250) requestUnlessSurvival(EVENT_FINAL_FAREWELL);
    if (t == 300) {
        // At frame 300 the run ends as cleared through a return gate. FLAG_DELIVERY_DUE is read
        // before the cleared flag is set, so it is raised only on the first clear.
        gRun.gatePrompt = 120;
        gRun.gateIsReturn = 1;
        gRun.runEndState = RUN_CLEARED;
        if (!storyFlag(FLAG_STORY_FLOOR_CLEARED)) setStoryFlag(FLAG_DELIVERY_DUE, 1);
        setStoryFlag(FLAG_STORY_FLOOR_CLEARED, 1);
        recordTheClear();
    }
}

}  // namespace

void setupFinalFloor() {
    gFinalFloor = FinalFloorState{};
    // Survival marks the boss as met so stateBossEntrance skips its wait and event. The retry and
    // cleared branches below exclude survival, so survival always plays the first-visit path.
    if (survival()) setStoryFlag(FLAG_FINAL_BOSS_MET, 1);
    BreakableObjects& b = gBreakableObjects;
    b.count = BREAKABLE_COUNT;
    // All six entries start alive at (-40, 0, -40) with block ids 1 to 6. Only the crystal is
    // shrunk.
    for (int32_t i = 0; i < BREAKABLE_COUNT; i++) {
        b.alive[i] = 1;
        b.hitsLeft[i] = 100;
        b.blockId[i] = i + 1;
        b.flashTimer[i] = 0;
        b.position[i][0] = -40.0f;
        b.position[i][1] = 0.0f;
        b.position[i][2] = -40.0f;
        b.scale[i] = 1.0f;
        b.yaw[i] = 0.0f;
    }
    b.scale[CRYSTAL] = CRYSTAL_SCALE;
    // After the clear, only the return gate is placed. State 24 frees the player and triggers
    // switch cut 0.
    if (storyFlag(FLAG_STORY_FLOOR_CLEARED) && !survival()) {
        placeSwitchObject(0, FLOOR_OBJECT_RETURN_GATE, GATE_POINT, GATE_SIZE, 0.0f);
        state() = 24;
        b.alive[CRYSTAL] = 0;
        return;
    }
    // On a retry the floor starts in state 4 at timer 130, so the fight is set up at once. Only
    // the figure is spawned, and the fairy stays hidden.
    if (storyFlag(FLAG_FINAL_BOSS_MET) && !survival()) {
        state() = 4;
        timer() = 130;
        b.alive[CRYSTAL] = 0;
        gFinalFloor.wrenIndex = spawnRemembered(-38.0f, 0.0f, -46.0f, KIND_WREN, true, -PI / 2.0f);
        hideMember(FAIRY);
        freezeParty();
        return;
    }
    lineUpParty(-40.0f, 0.0f, -73.0f, 1.0f, -1.0f);
    gFinalFloor.wrenIndex = spawnRemembered(-38.0f, 0.0f, -46.0f, KIND_WREN, true, -PI / 2.0f);
    gFinalFloor.almaIndex = spawnRemembered(-42.0f, 0.0f, -46.0f, KIND_ALMA, true, PI / 2.0f);
    // The coins are scattered at (r + 0.2) * 14 from the coin centre, at random angles.
    for (int32_t i = 0; i < SCATTERED_COINS; i++) {
        float r = randomUnit();
        float r2 = randomUnit();
        spawnCoin((r + 0.2f) * 14.0f, 2.0f * PI * r2, randomInt() & 3);
    }
}

// Runs every frame, whatever the state. Chimes and sparks are timed off spinCount rather than the
// state timer: a chime on every 10th spin, a spark on every 15th.
void spinFinalFloorBlock() {
    int32_t t = timer();
    int32_t n = gFinalFloor.spinCount;
    bool spark = false;
    if (state() == 3) {
        if (t == 30) playSoundEffect(SOUND_POWER_GATHERS);
        if (t >= 46) {
            if (n % 10 == 0) playSoundEffect(SOUND_CHIME);
            spark = n % 15 == 0;
        }
    } else if (state() == 4 && t < 60) {
        spark = n % 15 == 0;
    }
    const float* c = crystal();
    if (spark) spawnEffect(nullptr, c[0], 5.0f, c[2] - 1.0f, PARTICLE_SPARK, 1.5f, -1, 0.0f, 0);
    gFinalFloor.spinCount++;
    gBreakableObjects.yaw[CRYSTAL] += CRYSTAL_TURN;
}

void updateFinalFloor() {
    spinFinalFloorBlock();
    // The floor start is reset every frame, so the return after a fall in checkFallOut always
    // lands at START_POINT.
    gFloorPlan.floorStartPos = START_POINT;
    if (state() < FIGHT_STATE) {
        // Before the fight, the leader is held in the corridor between x -41 and -39, back to z
        // -78.
        holdLeaderInCorridor(CORRIDOR_LEFT, CORRIDOR_RIGHT, CORRIDOR_BACK);
    }
    // The crystal's height is forced every frame, whatever else moved it.
    crystal()[1] = CRYSTAL_SINK;
    // Control is locked by default each frame, and the states that allow movement free it again.
    gRun.playerControl = PLAYER_LOCKED;
    gBreakableObjects.count = BREAKABLE_COUNT;
    switch (state()) {
    case 0: stateApproach(); break;
    case 1: stateLookAhead(); break;
    case 2: stateFormationWalk(); break;
    case 3: stateCoinStream(); break;
    case 4: stateBossEntrance(); break;
    case 8: stateFightStart(); break;
    case FIGHT_STATE: stateFight(); break;
    case 13: stateBossDown(); break;
    case 20: stateBurst(); break;
    case 21: stateLightFalls(); break;
    case 22: stateAscent(); break;
    case 23: stateFarewell(); break;
    case 24:
        gRun.playerControl = PLAYER_FREE;
        triggerSwitchCut(0);
        break;
    default: break;
    }
}

void holdEnemyA(Enemy& e) {
    e.noPlayerBlock = 1;
    e.busy = 1;
}

void holdEnemyB(Enemy& e) { holdEnemyA(e); }

void holdEnemyFlagged(Enemy& e) {
    holdEnemyA(e);
    e.flying = 1;
}
