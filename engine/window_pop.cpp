/*
 * Maps one step of the 15-step pop to x and y scales and an alpha: closing only flattens the
 * height and fades, while opening grows, fades in and wobbles.
 */
#include "engine/window_pop.h"

#include <cmath>

WindowPop computeWindowPopCurve(int32_t n, int32_t closing) {
    WindowPop pop{1.0f, 1.0f, 255};
    if (closing) {
        float sy = 1.0f - 0.15f * static_cast<float>(WINDOW_POP_STEPS - n);
        pop.scaleY = sy > 0.0f ? sy : 0.0f;
        int32_t alpha = 50 * n - 495;
        pop.alpha = alpha > 0 ? alpha : 0;
        return pop;
    }
    float k = 0.2f * static_cast<float>(n) + 0.4f;
    if (k > 1.0f) k = 1.0f;
    float g = n <= 5 ? 0.8f : n <= 10 ? 0.3f : n <= 15 ? 0.1f : 0.0f;
    int32_t alpha = 86 * n;
    pop.alpha = alpha < 255 ? alpha : 255;
    // The sine runs one full cycle every 10 steps and is zero again at step 15, so both scales end
    // at exactly 1.
    float s = std::sin(static_cast<float>(n) * 9.424778f / 15.0f);
    pop.scaleX = 1.0f + 0.125f * g * s;
    pop.scaleY = k * (1.0f - 0.125f * g * s);
    return pop;
}
