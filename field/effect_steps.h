// field/effect_steps.h: the effect objects' per-kind steps, one logic tick
// each, as the effect-object table names them; each returns true when the
// object ends. The free kinds (sparks, streaks, smoke, debris, weather,
// rings, still marks) are in effect_free_steps.cpp; the kinds that follow
// the controlled character, an enemy, an attack object, a floor object or
// the running skill are in effect_anchored_steps.cpp. Main thread only.
#pragma once
#include <cstdint>

#include "adventurers/adventurers.h"
#include "engine/math.h"
#include "field/field.h"

namespace effect_step {

inline void step(EffectObject& o) {
    for (int32_t a = 0; a < 3; ++a) o.position[a] += o.velocity[a];
}
inline void scaledStep(EffectObject& o) {
    for (int32_t a = 0; a < 3; ++a) o.position[a] += o.velocity[a] * o.scale;
}
inline void damp(EffectObject& o, float f) {
    for (float& v : o.velocity) v *= f;
}
inline void turn(EffectObject& o, float x, float y, float z) {
    o.angles[0] += x;
    o.angles[1] += y;
    o.angles[2] += z;
}
inline void place(EffectObject& o, const Vector3& at, float dx, float dy, float dz) {
    o.position[0] = at.x + dx;
    o.position[1] = at.y + dy;
    o.position[2] = at.z + dz;
}
inline Vector3 positionOf(const EffectObject& o) { return Vector3{o.position[0], o.position[1], o.position[2]}; }
// Raises the frame; true when it has reached the end.
inline bool age(EffectObject& o, int32_t end) { return ++o.frame == end; }

}  // namespace effect_step

// Kinds with no rule of their own only count their frames.
bool countFrames(EffectObject& o);

// Free kinds.
bool driftSparks(EffectObject& o);        // step, x 0.97, 24 ticks
bool sparkleSlow(EffectObject& o);
bool longStreak(EffectObject& o);
bool driftingRock(EffectObject& o);
bool sparkle(EffectObject& o);
bool guardSparks(EffectObject& o);
bool risingSparkles(EffectObject& o);
bool fallingForItsTime(EffectObject& o);  // ends when the frame reaches paramA
bool motes(EffectObject& o);
bool fountain(EffectObject& o);
bool fastDrift(EffectObject& o);
bool gatheringStreaks(EffectObject& o);
bool turningFlare(EffectObject& o);
bool flare(EffectObject& o);
bool smokePuff(EffectObject& o);
bool impactSpray(EffectObject& o);
bool risingSmoke(EffectObject& o);
bool tumblingDebris(EffectObject& o);
bool droplets(EffectObject& o);
bool grassOrLeafBurst(EffectObject& o);
bool wind(EffectObject& o);
bool risingWeather(EffectObject& o);
bool leaves(EffectObject& o);
bool snow(EffectObject& o);
bool briefScaledStep(EffectObject& o);    // scaled step, 16 ticks
bool risingFence(EffectObject& o);
bool spinningGlow(EffectObject& o);
bool turningMark(EffectObject& o);
bool tumblingSlice(EffectObject& o);
bool wideSlice(EffectObject& o);
bool twinRings(EffectObject& o);
bool ripple(EffectObject& o);
bool standsStill(EffectObject& o);
bool lastingMark(EffectObject& o);
bool confetti(EffectObject& o);
bool gatheringSparkle(EffectObject& o);
bool prizeSwarm(EffectObject& o);

// Anchored kinds.
bool chargeSpark(EffectObject& o);
bool heroGroundStar(EffectObject& o);
bool twinStar(EffectObject& o);
bool risingFlame(EffectObject& o);
bool skillRing(EffectObject& o);
bool drainOrbs(EffectObject& o);
bool orbsToEnemy(EffectObject& o);
bool shotCompanion(EffectObject& o);
bool floorObjectMark(EffectObject& o);
bool convergingSpark(EffectObject& o);
bool convergedStreak(EffectObject& o);
bool orbitingMark(EffectObject& o);
bool spiralBand(EffectObject& o);
bool skillEmitter(EffectObject& o);
bool skillArch(EffectObject& o);
bool stunMark(EffectObject& o);
bool partyOrb(EffectObject& o);
