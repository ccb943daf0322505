// field/effect_free_steps.cpp: the steps of the effect objects that move on
// their own: sparks and streaks, smoke and dust, debris, the weather around
// the camera, spinning ring slices and the marks that stand still.
#include <cmath>

#include "dungeon/dungeon.h"
#include "field/effect_steps.h"

using namespace effect_step;

// Only counts ticks and never returns true.
bool countFrames(EffectObject& o) {
    ++o.frame;
    return false;
}

bool driftSparks(EffectObject& o) {
    // The move comes before the velocity changes, so each change first moves the object on the
    // next call.
    step(o);
    damp(o, 0.97f);
    return age(o, 24);
}

bool sparkleSlow(EffectObject& o) {
    step(o);
    return age(o, 48);
}

bool longStreak(EffectObject& o) {
    step(o);
    damp(o, 0.98f);
    return age(o, 128);
}

bool driftingRock(EffectObject& o) {
    step(o);
    damp(o, 0.998f);
    return age(o, 305);
}

bool sparkle(EffectObject& o) {
    step(o);
    o.velocity[1] -= 0.001f;
    damp(o, 0.97f);
    return age(o, 32);
}

bool guardSparks(EffectObject& o) {
    step(o);
    o.velocity[1] -= 0.002f;
    damp(o, 0.97f);
    return age(o, 40);
}

bool risingSparkles(EffectObject& o) {
    // A negative frame holds the sparkles in place while age still runs, so they start moving
    // later.
    if (o.frame >= 0) {
        step(o);
        o.velocity[1] += 0.002f;
        damp(o, 0.97f);
    }
    return age(o, 64);
}

// The lifetime comes from paramA, and the pull downward is added after damping.
bool fallingForItsTime(EffectObject& o) {
    step(o);
    damp(o, 0.97f);
    o.velocity[1] -= 0.02f;
    return age(o, o.paramA);
}

// The death motes last 128 ticks, a floor object's motes their second word's.
bool motes(EffectObject& o) {
    step(o);
    // offset[1] serves as this object's own vertical push, added to its velocity on every call.
    o.velocity[1] += o.offset[1];
    damp(o, 0.97f);
    return age(o, o.kind == EFFECT_DEATH_MOTES ? 128 : o.paramB);
}

bool fountain(EffectObject& o) {
    step(o);
    turn(o, 0.1f, 0.03f, 0.01f);
    damp(o, 0.995f);
    o.velocity[1] -= 0.03f;
    return age(o, 64);
}

bool fastDrift(EffectObject& o) {
    // Moves and ages twice in one call: velocity is doubled, 0.9604 is 0.98 squared, and frame
    // rises by 2. From frame 0 it is done on the 64th call, when frame reaches 128.
    for (int32_t a = 0; a < 3; ++a) o.position[a] += 2.0f * o.velocity[a];
    damp(o, 0.9604f);
    o.frame += 2;
    return o.frame > 127;
}

bool gatheringStreaks(EffectObject& o) {
    // Moves against its velocity once the frame is past 0.
    if (o.frame > 0)
        for (int32_t a = 0; a < 3; ++a) o.position[a] -= o.velocity[a];
    return age(o, 24);
}

bool turningFlare(EffectObject& o) {
    if (o.frame > 0) {
        scaledStep(o);
        damp(o, 0.95f);
        o.angles[2] += 0.1f;
    }
    return age(o, 24);
}

bool flare(EffectObject& o) {
    if (o.frame > 0) {
        scaledStep(o);
        damp(o, 0.95f);
    }
    return age(o, 24);
}

// The pale smoke spreads as it goes; the other puffs slow down.
bool smokePuff(EffectObject& o) {
    if (o.frame > 0) {
        scaledStep(o);
        // Pale smoke is damped by a factor above 1, so its speed grows on each call.
        damp(o, o.kind == EFFECT_PALE_SMOKE ? 1.05f : 0.95f);
    }
    return age(o, 32);
}

bool impactSpray(EffectObject& o) {
    if (o.frame >= 0) {
        scaledStep(o);
        damp(o, 0.9f);
    }
    return age(o, 16);
}

bool risingSmoke(EffectObject& o) {
    if (o.frame > 0) {
        scaledStep(o);
        o.velocity[0] *= 0.95f;
        o.velocity[1] *= 0.95f;
        o.velocity[2] *= 0.99f;
        // The lift is added after the 0.95 damping, and the roll follows the z speed.
        o.velocity[1] += 0.01f;
        o.angles[2] += o.velocity[2] * 0.1f;
    }
    return age(o, 128);
}

bool tumblingDebris(EffectObject& o) {
    if (o.frame >= 0) {
        scaledStep(o);
        o.velocity[1] -= 0.02f;
        damp(o, 0.95f);
    }
    // The spin is applied even while the frame is negative, and the spin rate kept in angles[1]
    // shrinks by 3% a call.
    o.angles[2] += o.angles[1];
    o.angles[1] *= 0.97f;
    return age(o, 32);
}

bool droplets(EffectObject& o) {
    scaledStep(o);
    // paramA sets the fall: paramA 5 pulls the velocity down by 0.015 a call.
    o.velocity[1] -= (float)o.paramA * 0.003f;
    damp(o, 0.92f);
    return age(o, 24);
}

// Grass turns slower and settles sooner than leaves.
bool grassOrLeafBurst(EffectObject& o) {
    scaledStep(o);
    o.velocity[1] -= 0.01f;
    o.velocity[0] *= 0.95f;
    o.velocity[1] *= 0.92f;
    o.velocity[2] *= 0.95f;
    // Grass ends at 124 ticks, leaves at 224.
    if (o.kind == EFFECT_GRASS_BURST) {
        turn(o, -0.03f, -0.01f, -0.03f);
        return age(o, 124);
    }
    turn(o, -0.05f, -0.03f, -0.05f);
    return age(o, 224);
}

bool wind(EffectObject& o) {
    // The vertical speed is set, not added, from angles[1], which turn changes on every call, so
    // the bob swings within ±0.03.
    o.velocity[1] = sinf(o.angles[1]) * 0.03f;
    scaledStep(o);
    turn(o, -0.05f, -0.03f, -0.05f);
    return age(o, 1240);
}

bool risingWeather(EffectObject& o) {
    scaledStep(o);
    turn(o, -0.05f, -0.03f, -0.05f);
    return age(o, 1240);
}

bool leaves(EffectObject& o) {
    // Stops moving two ticks before paramB but keeps aging until 140.
    if (o.frame < o.paramB - 2) {
        scaledStep(o);
        o.angles[2] -= 0.005f;
    }
    return age(o, 140);
}

bool snow(EffectObject& o) {
    // Stops moving and turning at paramB and stays until age reaches 1240.
    if (o.frame < o.paramB) {
        scaledStep(o);
        o.angles[1] += 0.02f;
    }
    return age(o, 1240);
}

bool briefScaledStep(EffectObject& o) {
    scaledStep(o);
    return age(o, 16);
}

bool risingFence(EffectObject& o) {
    scaledStep(o);
    return age(o, 56);
}

bool spinningGlow(EffectObject& o) {
    scaledStep(o);
    o.angles[2] += 0.1f;
    return age(o, o.kind == EFFECT_SPINNING_STAR ? 32 : 16);
}

bool turningMark(EffectObject& o) {
    // velocity[0] is the spin rate here, not a movement; the held kind lasts paramB + 40.
    o.angles[1] += o.velocity[0];
    if (o.kind == EFFECT_TURNING_MARK_HELD) return age(o, o.paramB + 40);
    return age(o, o.kind == EFFECT_TURNING_MARK ? 40 : 144);
}

bool tumblingSlice(EffectObject& o) {
    o.angles[0] += o.velocity[0];
    return age(o, 48);
}

bool wideSlice(EffectObject& o) {
    o.angles[0] += o.velocity[0] * 0.5f;
    return age(o, o.kind == EFFECT_WIDE_RING_SLICE ? 32 : 160);
}

bool twinRings(EffectObject& o) {
    o.angles[0] += 0.2f;
    return age(o, 64);
}

bool ripple(EffectObject& o) {
    // velocity[0] grows by velocity[1] on each call, and no step applies it as a movement.
    o.velocity[0] += o.velocity[1];
    return age(o, 48);
}

// The marks that stand still, each for its own time.
bool standsStill(EffectObject& o) {
    switch (o.kind) {
    case EFFECT_STILL_MARK: return age(o, 256);
    case EFFECT_GUARD_GLOW: return age(o, 8);
    case EFFECT_GROWING_FLASH: return age(o, 40);
    case EFFECT_OWNER_SHADOW: return age(o, 300);
    case EFFECT_BRIEF_MARK: return age(o, 120);
    case EFFECT_FUSE_FLASH: return age(o, 13);
    // The hanging streak's time is paramA + 62.
    case EFFECT_HANGING_STREAK: return age(o, o.paramA + 62);
    default: return age(o, 300);   // the pulse rings
    }
}

bool lastingMark(EffectObject& o) {
    // Caps the frame at 400 and never returns true.
    if (o.frame < 400) ++o.frame;
    return false;
}

bool confetti(EffectObject& o) {
    // The sideways sway is a sine of paramA + frame, so paramA shifts each piece's phase; one
    // swing takes about 2π / 0.05 ≈ 126 ticks.
    o.velocity[0] += sinf((float)(o.paramA + o.frame) * 0.05f) * 0.001f;
    step(o);
    turn(o, PI / 200.0f, PI / 200.0f, PI / 200.0f);
    return age(o, 256);
}

bool gatheringSparkle(EffectObject& o) {
    // Ticks 0..19 rise, and the vertical speed tends to 0.98 (0.0196 / 0.02). Ticks 20..119 are
    // pulled toward (0, 1.5, -1) by 1/1200 of the gap. Afterwards it holds still until age reaches
    // 600.
    if (o.frame >= 0 && o.frame < 20) {
        step(o);
        o.velocity[1] = o.velocity[1] * 0.98f + 0.0196f;
    } else if (o.frame >= 20 && o.frame < 120) {
        step(o);
        o.velocity[0] += -o.position[0] / 1200.0f;
        o.velocity[1] += (1.5f - o.position[1]) / 1200.0f;
        o.velocity[2] += (-1.0f - o.position[2]) / 1200.0f;
        damp(o, 0.98f);
    }
    return age(o, 600);
}

bool prizeSwarm(EffectObject& o) {
    // Moves only on ticks 1..100, and on tick 100 sprays one drop of pickDropKind's kind at its
    // position.
    if (o.frame >= 1 && o.frame <= 100) step(o);
    if (o.frame == 100)
        sprayDropsWithPlus(nullptr, o.position[0], o.position[1], o.position[2], pickDropKind(), 1, 1.0f, 0, 0, -1);
    return age(o, 116);
}
