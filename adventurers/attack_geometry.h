// adventurers/attack_geometry.h: the vector steps the attack objects, their
// spawners and the action routines place and aim with, under short names.
// Private to adventurers/.
#pragma once
#include <cmath>

#include "engine/math.h"

// (sin t, 0, cos t): along the ground at heading t.
inline Vector3 dir(float t) { return {sinf(t), 0.0f, cosf(t)}; }
inline Vector3 add(Vector3 a, Vector3 b) { return vec3Add(a, b); }
inline Vector3 sub(Vector3 a, Vector3 b) { return vec3Subtract(a, b); }
inline Vector3 mul(Vector3 a, float s) { return vec3Scale(a, s); }
// a raised by h.
inline Vector3 up(Vector3 a, float h) { return {a.x, a.y + h, a.z}; }
