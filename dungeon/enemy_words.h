// dungeon/enemy_words.h: the enemy families' behaviour words by name, the
// ones only dungeon/'s behaviour code reads and writes (the words the hits
// and the tests reach, ai state and frames among them, are in
// dungeon/dungeon_state.h).
#pragma once
#include <cstdint>

#include "dungeon/dungeon_state.h"

// Walkers: the stretches walked since the last line-up, and a stretch's
// extra frames (the roper's extra wait).
inline int32_t& walkStretches(Enemy& e) { return e.ai[2]; }
inline int32_t walkStretches(const Enemy& e) { return e.ai[2]; }
inline int32_t& walkExtraFrames(Enemy& e) { return e.ai[3]; }
inline int32_t walkExtraFrames(const Enemy& e) { return e.ai[3]; }
// Mushrooms: the frames a hop has stood on the ground.
inline int32_t& mushroomGroundFrames(Enemy& e) { return e.ai[3]; }
inline int32_t mushroomGroundFrames(const Enemy& e) { return e.ai[3]; }
// Kobold squads: the leader's line (1 along z, 2 along x; members 0), and a
// member's place in the line.
inline int32_t& squadAxis(Enemy& e) { return e.ai[3]; }
inline int32_t squadAxis(const Enemy& e) { return e.ai[3]; }
inline int32_t& squadSlot(Enemy& e) { return e.ai[4]; }
inline int32_t squadSlot(const Enemy& e) { return e.ai[4]; }
// The duel bosses (the thief, the glyph, alma): hits counted in the open hit
// window, and the window's frames.
inline int32_t& duelHits(Enemy& e) { return e.ai[3]; }
inline int32_t duelHits(const Enemy& e) { return e.ai[3]; }
inline int32_t& duelWindowFrames(Enemy& e) { return e.ai[4]; }
inline int32_t duelWindowFrames(const Enemy& e) { return e.ai[4]; }
// The thief: the extra frames of the current walk.
inline int32_t& thiefWalkExtra(Enemy& e) { return e.ai[2]; }
// The archer: a counter of every frame, the breakable object she hides in
// (-1 none) and the frames toward her next kobold.
inline int32_t& archerCounter(Enemy& e) { return e.ai[2]; }
inline int32_t& koboldWait(Enemy& e) { return e.ai[5]; }
// The glyph and alma: 0 while crossing the arena to the side of a special
// attack, then its frames; the timer toward the special attacks (alma's
// retreat); the glyph's untouchable frames after a counter-burst; the shot
// timers (aiExtra 1 to 3) and the side of the retreat (1 or 2).
inline int32_t& crossedFrames(Enemy& e) { return e.ai[2]; }
inline int32_t crossedFrames(const Enemy& e) { return e.ai[2]; }
inline int32_t& specialTimer(Enemy& e) { return e.ai[5]; }
inline int32_t specialTimer(const Enemy& e) { return e.ai[5]; }
inline int32_t& guardFrames(Enemy& e) { return e.ai[6]; }
inline int32_t guardFrames(const Enemy& e) { return e.ai[6]; }
inline int32_t& shotTimer(Enemy& e, int32_t k) { return e.aiExtra[k]; }
inline int32_t shotTimer(const Enemy& e, int32_t k) { return e.aiExtra[k]; }
inline int32_t& retreatSide(Enemy& e) { return e.aiExtra[5]; }
inline int32_t retreatSide(const Enemy& e) { return e.aiExtra[5]; }
// Hovering kobolds: a hover's extra frames.
inline int32_t& hoverExtraFrames(Enemy& e) { return e.ai[3]; }
inline int32_t hoverExtraFrames(const Enemy& e) { return e.ai[3]; }
// A golem's arm: the frames of its landing after it let go.
inline int32_t& armLandingFrames(Enemy& e) { return e.ai[2]; }
inline int32_t armLandingFrames(const Enemy& e) { return e.ai[2]; }
// The golems: the arm of the punch (0 right, 1 left) or the leap's target
// (0 the player, 1 home), the step of the attack pattern, and the summon
// counter and the summons made.
inline int32_t& golemSide(Enemy& e) { return e.ai[2]; }
inline int32_t golemSide(const Enemy& e) { return e.ai[2]; }
inline int32_t& golemPatternStep(Enemy& e) { return e.ai[3]; }
inline int32_t golemPatternStep(const Enemy& e) { return e.ai[3]; }
inline int32_t& golemSummonTimer(Enemy& e) { return e.ai[4]; }
inline int32_t golemSummonTimer(const Enemy& e) { return e.ai[4]; }
inline int32_t& golemSummons(Enemy& e) { return e.ai[5]; }
inline int32_t golemSummons(const Enemy& e) { return e.ai[5]; }
// The armgolem: 1 while it pays for a lost sixth of its HP with a pillar,
// and the sixths lost so far (the next pillar to go).
inline int32_t& armgolemPaying(Enemy& e) { return e.ai[3]; }
inline int32_t armgolemPaying(const Enemy& e) { return e.ai[3]; }
inline int32_t& armgolemSixthsLost(Enemy& e) { return e.ai[4]; }
inline int32_t armgolemSixthsLost(const Enemy& e) { return e.ai[4]; }
// The armgolem's hands: nonzero while something else holds them, their
// frames in all, and the 300-frame cycles done (aiFrames counts within one).
inline int32_t& handHeld(Enemy& e) { return e.ai[2]; }
inline int32_t handHeld(const Enemy& e) { return e.ai[2]; }
inline int32_t& handTotalFrames(Enemy& e) { return e.ai[3]; }
inline int32_t handTotalFrames(const Enemy& e) { return e.ai[3]; }
inline int32_t& handCycles(Enemy& e) { return e.ai[4]; }
inline int32_t handCycles(const Enemy& e) { return e.ai[4]; }
// The summoning kings. The king slime: the frames toward its next shrink,
// a hop-walk's extra frames and the summon timer. The hovering king bat and
// king pumpkin: the rhythm's frame counter and its random offset; the bat's
// summon timer and wave count; the pumpkin's fade (1 fading out).
inline int32_t& kingShrinkFrames(Enemy& e) { return e.ai[2]; }
inline int32_t kingShrinkFrames(const Enemy& e) { return e.ai[2]; }
inline int32_t& kingHopExtraFrames(Enemy& e) { return e.ai[3]; }
inline int32_t kingHopExtraFrames(const Enemy& e) { return e.ai[3]; }
inline int32_t& kingSummonTimer(Enemy& e) { return e.ai[4]; }
inline int32_t kingSummonTimer(const Enemy& e) { return e.ai[4]; }
inline int32_t& kingRhythm(Enemy& e) { return e.ai[2]; }
inline int32_t kingRhythm(const Enemy& e) { return e.ai[2]; }
inline int32_t& kingRhythmOffset(Enemy& e) { return e.ai[3]; }
inline int32_t kingRhythmOffset(const Enemy& e) { return e.ai[3]; }
inline int32_t& kingBatWaves(Enemy& e) { return e.ai[5]; }
inline int32_t kingBatWaves(const Enemy& e) { return e.ai[5]; }
inline int32_t& kingPumpkinFading(Enemy& e) { return e.ai[4]; }
inline int32_t kingPumpkinFading(const Enemy& e) { return e.ai[4]; }
// The mice. One word serves three steps: the roam flags (bit 0 near its
// roaming point or long enough on the way, bit 1 long enough roaming), the
// frames of an approach, then the attack's sub-mode. Besides: the frames
// roamed, the mushroom crop's timer, the spin and meal mode, and what the
// last meal was (MouseMeal).
enum MouseMeal : int32_t { MOUSE_ATE_NOTHING = 0, MOUSE_ATE_VIOLET = 1, MOUSE_ATE_RED = 2 };
inline int32_t& mouseRoamFlags(Enemy& e) { return e.ai[2]; }
inline int32_t mouseRoamFlags(const Enemy& e) { return e.ai[2]; }
inline int32_t& mouseApproachFrames(Enemy& e) { return e.ai[2]; }
inline int32_t mouseApproachFrames(const Enemy& e) { return e.ai[2]; }
inline int32_t& mouseAttackMode(Enemy& e) { return e.ai[2]; }
inline int32_t mouseAttackMode(const Enemy& e) { return e.ai[2]; }
inline int32_t& mouseRoamFrames(Enemy& e) { return e.ai[3]; }
inline int32_t mouseRoamFrames(const Enemy& e) { return e.ai[3]; }
inline int32_t& mouseCropTimer(Enemy& e) { return e.ai[4]; }
inline int32_t mouseCropTimer(const Enemy& e) { return e.ai[4]; }
inline int32_t& mouseMealMode(Enemy& e) { return e.aiExtra[0]; }
inline int32_t mouseMealMode(const Enemy& e) { return e.aiExtra[0]; }
inline int32_t& mouseMeal(Enemy& e) { return e.aiExtra[1]; }
inline int32_t mouseMeal(const Enemy& e) { return e.aiExtra[1]; }
// Bats and the wandering ghosts: ticks since the last swoop.
inline int32_t& swoopClock(Enemy& e) { return e.ai[2]; }
inline int32_t swoopClock(const Enemy& e) { return e.ai[2]; }
// Bees: the circling clock, a circle's random extra wait, the dives made
// (every other pair of dives goes home instead).
inline int32_t& beeClock(Enemy& e) { return e.ai[2]; }
inline int32_t beeClock(const Enemy& e) { return e.ai[2]; }
inline int32_t& beeWait(Enemy& e) { return e.ai[3]; }
inline int32_t beeWait(const Enemy& e) { return e.ai[3]; }
inline int32_t& beeDives(Enemy& e) { return e.ai[4]; }
inline int32_t beeDives(const Enemy& e) { return e.ai[4]; }
// Bombs and the wren: a wander stretch's random extra wait.
inline int32_t& wanderWait(Enemy& e) { return e.ai[3]; }
inline int32_t wanderWait(const Enemy& e) { return e.ai[3]; }
// Pumpkins: awake once the player came near, a float's random extra wait,
// the ticks a drop has stood on the ground.
inline int32_t& pumpkinAwake(Enemy& e) { return e.ai[3]; }
inline int32_t pumpkinAwake(const Enemy& e) { return e.ai[3]; }
inline int32_t& pumpkinWait(Enemy& e) { return e.ai[2]; }
inline int32_t pumpkinWait(const Enemy& e) { return e.ai[2]; }
inline int32_t& pumpkinLanded(Enemy& e) { return e.ai[4]; }
inline int32_t pumpkinLanded(const Enemy& e) { return e.ai[4]; }
// The teleporting ghost: the random wait before it reappears.
inline int32_t& ghostWait(Enemy& e) { return e.ai[3]; }
inline int32_t ghostWait(const Enemy& e) { return e.ai[3]; }
// The salamander: its turning sense (0 or 1) and a wobble phase 0..255.
inline int32_t& turnSense(Enemy& e) { return e.ai[3]; }
inline int32_t turnSense(const Enemy& e) { return e.ai[3]; }
inline int32_t& wobblePhase(Enemy& e) { return e.ai[4]; }
inline int32_t wobblePhase(const Enemy& e) { return e.ai[4]; }
// Orbiting minions: the turning clock, and 1 while the ring draws in.
inline int32_t& orbitClock(Enemy& e) { return e.ai[2]; }
inline int32_t orbitClock(const Enemy& e) { return e.ai[2]; }
inline int32_t& orbitClosing(Enemy& e) { return e.ai[3]; }
inline int32_t orbitClosing(const Enemy& e) { return e.ai[3]; }
// Mushrooms: the ticks spent over no ground; a burrowing one stays 1 until a
// blow restarts its behaviour (it then rises at once).
inline int32_t& noGroundFrames(Enemy& e) { return e.ai[4]; }
inline int32_t noGroundFrames(const Enemy& e) { return e.ai[4]; }
inline int32_t& burrowUntouched(Enemy& e) { return e.ai[2]; }
inline int32_t burrowUntouched(const Enemy& e) { return e.ai[2]; }
// Stone turrets: a lone one's aim locked (1); in a cluster the turning
// clock, the leader mark (1) and the facing in eighths of a turn.
inline int32_t& turretLocked(Enemy& e) { return e.ai[2]; }
inline int32_t turretLocked(const Enemy& e) { return e.ai[2]; }
inline int32_t& clusterClock(Enemy& e) { return e.ai[2]; }
inline int32_t clusterClock(const Enemy& e) { return e.ai[2]; }
inline int32_t& clusterLeader(Enemy& e) { return e.ai[3]; }
inline int32_t clusterLeader(const Enemy& e) { return e.ai[3]; }
inline int32_t& clusterFacing(Enemy& e) { return e.ai[4]; }
inline int32_t clusterFacing(const Enemy& e) { return e.ai[4]; }
// The wren and the event creature: 1 once met; the ticks spent seeking a
// way out.
inline int32_t& wayOutFrames(Enemy& e) { return e.ai[2]; }
inline int32_t wayOutFrames(const Enemy& e) { return e.ai[2]; }
// Crabs: the summon timer.
inline int32_t& crabSummonTimer(Enemy& e) { return e.ai[4]; }
// The jellyfish: its spin; its four motion slots' motions (aiExtra 0..3),
// its two tentacles' states (6, 7) and frame counters (8, 9).
inline int32_t& jellyfishSpin(Enemy& e) { return e.ai[5]; }
inline int32_t& jellyfishSlotMotion(Enemy& e, int32_t slot) { return e.aiExtra[slot]; }
inline int32_t& tentacleState(Enemy& e, int32_t t) { return e.aiExtra[6 + t]; }
inline int32_t& tentacleFrames(Enemy& e, int32_t t) { return e.aiExtra[8 + t]; }
// The caterpillar: a pause's random extra frames, the summon timer and the
// bees summoned.
inline int32_t& caterpillarPauseExtra(Enemy& e) { return e.ai[3]; }
inline int32_t& caterpillarSummonTimer(Enemy& e) { return e.ai[4]; }
inline int32_t& caterpillarSummons(Enemy& e) { return e.ai[5]; }
// The devil hand: the step within an attack, the attacks and the sweeps made.
inline int32_t& devilHandStep(Enemy& e) { return e.ai[2]; }
inline int32_t& devilHandAttacks(Enemy& e) { return e.ai[3]; }
inline int32_t& devilHandSweeps(Enemy& e) { return e.ai[4]; }
