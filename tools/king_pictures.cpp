/*
 * Draws the four crowned king figures as 64 x 96 frames on the colour key for the sheets
 * isKingSheet picks out. drawKingFrame splits a frame number into a facing and a step and hands
 * them to one figure's drawer. Each drawer paints back to front with hard-edged ellipses,
 * triangles and rectangles, so later shapes cover earlier ones, and each ends with the shared
 * crown. Facings 3 and 4 show no face, and facing 2 shows only one eye.
 */
#include "tools/king_pictures.h"

#include <cmath>

namespace {

constexpr int32_t SHEET_KING_SLIME = 33;
constexpr int32_t SHEET_KING_KNIGHT = 58;
constexpr int32_t SHEET_KING_BAT = 63;
constexpr int32_t SHEET_KING_PUMPKIN = 64;
constexpr uint32_t CROWN = 0xFFF0C838;
constexpr uint32_t CROWN_GEM = 0xFFD02840;

// Hard-edged shapes: a colour-keyed sheet has no half-covered texels.
void ellipse(Canvas& c, float cx, float cy, float rx, float ry, uint32_t argb) {
    // A texel is filled when its centre lies inside the ellipse, scaled so that the rim is at 1.
    for (int32_t y = (int32_t)(cy - ry); y <= (int32_t)(cy + ry); ++y)
        for (int32_t x = (int32_t)(cx - rx); x <= (int32_t)(cx + rx); ++x) {
            float dx = ((float)x + 0.5f - cx) / rx, dy = ((float)y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) set(c, x, y, argb);
        }
}

void triangle(Canvas& c, Point a, Point b, Point p, uint32_t argb) {
    auto side = [](Point u, Point v, float x, float y) { return (v.x - u.x) * (y - u.y) - (v.y - u.y) * (x - u.x); };
    // Scans the whole canvas rather than a bounding box.
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            float fx = (float)x + 0.5f, fy = (float)y + 0.5f;
            float s1 = side(a, b, fx, fy), s2 = side(b, p, fx, fy), s3 = side(p, a, fx, fy);
            // Accepts both signs so that the corners may come in either winding order.
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) set(c, x, y, argb);
        }
}

// A three-pointed crown with a gem, its base from x0 to x1 at y.
void crown(Canvas& c, float x0, float x1, float y) {
    float w = x1 - x0;
    fillRect(c, (int32_t)x0, (int32_t)y - 5, (int32_t)x1, (int32_t)y, CROWN);
    for (int32_t k = 0; k < 3; ++k) {
        // k = 0, 1, 2 puts the spikes at x0, the middle and x1; each is 0.4 w wide at its base and
        // rises from y - 4 to y - 13.
        float mid = x0 + w * (0.5f * (float)k) ;
        triangle(c, {mid - w * 0.2f, y - 4}, {mid + w * 0.2f, y - 4}, {mid, y - 13}, CROWN);
    }
    ellipse(c, (x0 + x1) / 2, y - 3, 2.5f, 2.5f, CROWN_GEM);
}

// Two eyes that slide toward the side the figure faces; none from behind.
void eyes(Canvas& c, int32_t facing, float cx, float y, float apart, float size, uint32_t argb) {
    if (facing >= 3) return;
    // With apart 9 and facing 1, the eyes sit at cx - 5.4 and cx + 12.6.
    float shift = facing == 1 ? apart * 0.4f : (facing == 2 ? apart * 0.8f : 0.0f);
    // Facing 2 is a profile: the left eye is dropped.
    if (facing < 2) ellipse(c, cx - apart + shift, y, size, size * 1.3f, argb);
    ellipse(c, cx + apart + shift, y, size, size * 1.3f, argb);
}

Canvas kingSlime(int32_t facing, int32_t step) {
    Canvas c = makeCanvas(64, 96, KEY);
    // On the step the body widens by 3 and flattens by 3, and the crown drops 3 so that it stays
    // on the lowered top.
    float squash = step ? 3.0f : 0.0f;
    ellipse(c, 32, 72 + squash / 2, 29 + squash, 22 - squash, 0xFF3868D8);
    ellipse(c, 24, 64, 8, 5, 0xFF88B0F8);   // the shine
    eyes(c, facing, 32, 70, 9, 3.5f, INK);
    crown(c, 20, 44, 52 + squash);
    return c;
}

Canvas kingBat(int32_t facing, int32_t step) {
    Canvas c = makeCanvas(64, 96, KEY);
    uint32_t wing = 0xFF40285A, body = 0xFF5A3C7A;
    // The tip's y is 40 on the step and 60 standing.
    float tip = step ? 40.0f : 60.0f;   // the wings beat
    triangle(c, {30, 50}, {2, tip}, {14, 72}, wing);
    triangle(c, {34, 50}, {62, tip}, {50, 72}, wing);
    ellipse(c, 32, 60, 14, 17, body);
    triangle(c, {20, 46}, {26, 36}, {28, 48}, body);   // ears
    triangle(c, {44, 46}, {38, 36}, {36, 48}, body);
    eyes(c, facing, 32, 56, 6, 2.5f, 0xFFE82830);
    crown(c, 24, 40, 42);
    return c;
}

Canvas kingPumpkin(int32_t facing, int32_t step) {
    Canvas c = makeCanvas(64, 96, KEY);
    // The step lowers the whole pumpkin, its ribs, stem, face and crown, by 2.
    float bob = step ? 2.0f : 0.0f;
    ellipse(c, 32, 66 + bob, 28, 22, 0xFFE07820);
    for (float x : {18.0f, 32.0f, 46.0f}) fillRect(c, (int32_t)x - 1, (int32_t)(48 + bob), (int32_t)x + 1, (int32_t)(86 + bob), 0xFFB85A10);
    fillRect(c, 30, (int32_t)(38 + bob), 35, (int32_t)(46 + bob), 0xFF487028);   // the stem
    if (facing < 3) {
        float shift = facing == 1 ? 4.0f : (facing == 2 ? 8.0f : 0.0f);
        uint32_t glow = 0xFFFFE070;
        if (facing < 2) triangle(c, {20 + shift, 66 + bob}, {28 + shift, 66 + bob}, {24 + shift, 58 + bob}, glow);
        triangle(c, {36 + shift, 66 + bob}, {44 + shift, 66 + bob}, {40 + shift, 58 + bob}, glow);
        triangle(c, {20 + shift, 74 + bob}, {44 + shift, 74 + bob}, {32 + shift, 80 + bob}, glow);
    }
    crown(c, 22, 42, 46 + bob);
    return c;
}

Canvas kingKnight(int32_t facing, int32_t step) {
    Canvas c = makeCanvas(64, 96, KEY);
    uint32_t steel = 0xFF9098A8, dark = 0xFF505868, cape = 0xFFA02030;
    int32_t spread = step ? 6 : 2;
    fillRect(c, 32 - spread - 8, 68, 32 - spread, 93, dark);
    fillRect(c, 32 + spread, 68, 32 + spread + 8, 93, dark);
    // The cape is drawn before the steel body, so from behind only its edges beside the body show.
    if (facing >= 3) fillRect(c, 16, 36, 48, 80, cape);
    fillRect(c, 18, 38, 46, 72, steel);
    ellipse(c, 32, 26, 13, 13, steel);
    if (facing < 3) fillRect(c, 22 + (facing == 2 ? 6 : 0), 24, 42 + (facing == 2 ? 4 : 0), 28, INK);   // the visor
    // The shield and sword show only in facings 0 to 2.
    if (facing <= 2) {
        fillRect(c, 4, 40, 16, 66, 0xFF3050A0);    // the shield
        fillRect(c, 9, 44, 11, 62, CROWN);
        fillRect(c, 50, 22, 53, 62, 0xFFD8DCE8);   // the sword
        fillRect(c, 46, 58, 57, 61, CROWN);
    }
    crown(c, 21, 43, 16);
    return c;
}

}  // namespace

bool isKingSheet(int32_t sheet) {
    return sheet == SHEET_KING_SLIME || sheet == SHEET_KING_KNIGHT || sheet == SHEET_KING_BAT || sheet == SHEET_KING_PUMPKIN;
}

Canvas drawKingFrame(int32_t sheet, int32_t frame) {
    // For example, frame 7 is facing 2 on the step.
    int32_t facing = frame % 5, step = frame / 5;
    switch (sheet) {
    case SHEET_KING_SLIME: return kingSlime(facing, step);
    case SHEET_KING_BAT: return kingBat(facing, step);
    case SHEET_KING_PUMPKIN: return kingPumpkin(facing, step);
    // Any sheet other than the slime, bat or pumpkin gets the knight.
    default: return kingKnight(facing, step);
    }
}
