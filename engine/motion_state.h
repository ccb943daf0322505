// engine/motion_state.h: a sprite figure's animation words, the record the
// party's, the enemies' and the shop's figures each hold one of (the
// adventurers' motion code writes them).
#pragma once
#include <cstdint>

// A sprite figure's animation: setMotion and advanceMotion alone write the
// first six words; the drawing reads the flash, tint and split words.
struct MotionState {
    int32_t motion;            // animation block of the model's motion table
    int32_t spare;
    float keyTime;             // ticks within the current keyframe
    int32_t ticks;             // ticks since the motion began
    int32_t keyIndex;          // keyframe (frame row) within the block
    int32_t requestedMotion;   // equal to motion once set
    int32_t direction;         // eight-way sprite direction 0..7; 2 and 6 the side views
    int32_t whiteFlash;        // counted down by the status tick; drawn white while above 0
    int32_t tint;              // tinted while above 0
    int32_t tintSuppress;      // nonzero cancels the tint
    int32_t splitTimer;        // drawn split while above 0
};
