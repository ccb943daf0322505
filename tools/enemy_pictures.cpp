/*
 * Draws the enemy creatures' figures, one 64 x 96 frame at a time on the colour key.
 * drawEnemyFrame finds the sheet's entry in ENEMY_LOOKS and turns the frame number into a Pose
 * (facing = frame % 5, step = frame / 5). It hands that pose and the entry's colour to the
 * family's drawing routine, then rings the figure with ink. The family routines build each figure
 * from shared hard-edged primitives that overwrite whole texels, so later calls cover earlier ones
 * and the order of calls sets what is in front. outline must run after everything else, because it
 * only paints key texels that touch drawn ones.
 */
#include "tools/enemy_pictures.h"

#include <cmath>
#include <initializer_list>

#include "engine/math.h"

namespace {

// The ink outline() paints on key texels that border the figure.
constexpr uint32_t OUTLINE = 0xFF141018;
// The eye whites that most families pass to eyes().
constexpr uint32_t EYE_WHITE = 0xFFF8F8F0;

// Each member has exactly one drawing routine, and drawEnemyFrame's switch names every one; a new
// family needs a routine and a case.
enum class Family { SLIME, BAT, BEE, MUSHROOM, PUMPKIN, KOBOLD, ROPER, RABBIT, WREN, SALAMANDER, GOLEM, BOMB, KNIGHT,
                    SKELETON, GHOST, APPARITION, FEATHER };

// One table row: the sheet number is the lookup key, the family picks the routine, and the colour
// becomes that routine's main colour (body, fur, cap, shell, stone and so on).
struct EnemyLook {
    int32_t sheet;   // as the enemy kinds' table names it
    Family family;
    uint32_t colour;
};

// Every creature's sheet. The ropers' pink sheet is the hydra's too.
const EnemyLook ENEMY_LOOKS[] = {
    {4, Family::SLIME, 0xFF3C78E0},      {5, Family::SLIME, 0xFF48B840},      {6, Family::SLIME, 0xFF8A94A6},
    {7, Family::SLIME, 0xFFF088C0},      {8, Family::SLIME, 0xFFD83838},      {9, Family::SLIME, 0xFFE8D038},
    {11, Family::BAT, 0xFFD0A830},       {12, Family::BAT, 0xFF4060C8},       {13, Family::BAT, 0xFF50A040},
    {14, Family::BAT, 0xFFC03030},       {15, Family::BEE, 0xFFE04830},       {16, Family::BEE, 0xFF70C040},
    {17, Family::BEE, 0xFFF0C828},       {18, Family::MUSHROOM, 0xFFD83030}, {34, Family::MUSHROOM, 0xFF9050C8},
    {19, Family::PUMPKIN, 0xFFE87A1C},   {20, Family::KOBOLD, 0xFFB07840},    {21, Family::ROPER, 0xFF4878D0},
    {22, Family::ROPER, 0xFF58A848},     {23, Family::ROPER, 0xFFE080B0},     {24, Family::ROPER, 0xFFC84040},
    {25, Family::ROPER, 0xFFD8C040},     {26, Family::RABBIT, 0xFFF4F4F8},    {44, Family::GOLEM, 0xFFD8B040},
    {45, Family::GOLEM, 0xFFB8C0CC},     {46, Family::SALAMANDER, 0xFFD8401C}, {48, Family::WREN, 0xFF9A6438},
    {49, Family::BOMB, 0xFFC83030},      {50, Family::BOMB, 0xFF40A040},      {51, Family::BOMB, 0xFF3858C8},
    {52, Family::BOMB, 0xFFE0C030},      {53, Family::KNIGHT, 0xFF3058C0},    {54, Family::KNIGHT, 0xFF707880},
    {55, Family::KNIGHT, 0xFFE0B030},    {56, Family::KNIGHT, 0xFF389048},    {57, Family::KNIGHT, 0xFFC03030},
    {59, Family::SKELETON, 0xFFF0F0E4},  {60, Family::SKELETON, 0xFFE8C050}, {61, Family::GHOST, 0xFFE8F2FF},
    {62, Family::GHOST, 0xFFD8C8F8},     {66, Family::APPARITION, 0xFFF8F0D0}, {67, Family::FEATHER, 0xFFF8F4E8},
};

// Linear search, so the first row with a matching sheet wins. It returns nullptr for a sheet not
// in the table, which isEnemySheet and drawEnemyFrame rely on. The pointer is into the static
// table, so it stays valid.
const EnemyLook* lookOf(int32_t sheet) {
    for (const EnemyLook& look : ENEMY_LOOKS)
        if (look.sheet == sheet) return &look;
    return nullptr;
}

// turn() gives 0, 0.5, 1, 0.5 and 0 for facings 0 to 4, so front side and back side sit halfway.
// step is 0 for standing frames and 1 for stepping frames.
struct Pose {
    int32_t facing;   // 0 front .. 4 back
    int32_t step;
    // How far the figure has turned toward +x: 0 facing or leaving the
    // viewer, 1 seen from the side.
    float turn() const { return facing == 2 ? 1.0f : (facing == 1 || facing == 3 ? 0.5f : 0.0f); }
    // True for front, front side and side, the facings that show a face; the routines skip eyes
    // and mouths when it is false.
    bool face() const { return facing <= 2; }
};

// Both mix toward black or white by t, so t = 0 keeps the colour and t = 1 gives pure black or
// white.
uint32_t darker(uint32_t c, float t) { return mix(c, BLACK, t); }
uint32_t lighter(uint32_t c, float t) { return mix(c, WHITE, t); }

// Hard-edged shapes, sampled at texel centres: a colour-keyed sheet has no
// half-covered texels.
void ellipse(Canvas& c, float cx, float cy, float rx, float ry, uint32_t argb) {
    // Scans the bounding box with one spare texel each side and keeps texels whose centre lies
    // inside. For example, cx 32 and rx 22 scan x from 9 to 55.
    for (int32_t y = (int32_t)(cy - ry) - 1; y <= (int32_t)(cy + ry) + 1; ++y)
        for (int32_t x = (int32_t)(cx - rx) - 1; x <= (int32_t)(cx + rx) + 1; ++x) {
            float dx = ((float)x + 0.5f - cx) / rx, dy = ((float)y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) set(c, x, y, argb);
        }
}

// Rounds each float edge to the nearest texel before filling, so fractional layout values still
// land on whole texels.
void box(Canvas& c, float x0, float y0, float x1, float y1, uint32_t argb) {
    fillRect(c, (int32_t)std::lround(x0), (int32_t)std::lround(y0), (int32_t)std::lround(x1), (int32_t)std::lround(y1),
             argb);
}

// Even-odd fill of a polygon.
void shape(Canvas& c, const Point* p, int32_t n, uint32_t argb) {
    // Runs the crossing test for every texel of the canvas, so each call costs width x height x n
    // edge checks whatever the polygon's size.
    for (int32_t y = 0; y < c.height; ++y) {
        float fy = (float)y + 0.5f;
        for (int32_t x = 0; x < c.width; ++x) {
            float fx = (float)x + 0.5f;
            bool inside = false;
            // j starts at the last vertex, so the closing edge back to the first point is tested
            // too. An edge crossing the scanline at fy flips inside. A horizontal edge fails the
            // first test, so its zero y difference is never divided by.
            for (int32_t i = 0, j = n - 1; i < n; j = i++)
                if ((p[i].y > fy) != (p[j].y > fy) &&
                    fx < (p[j].x - p[i].x) * (fy - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                    inside = !inside;
            if (inside) set(c, x, y, argb);
        }
    }
}

// Lets callers write small polygons inline as brace lists.
void shape(Canvas& c, std::initializer_list<Point> points, uint32_t argb) {
    shape(c, points.begin(), (int32_t)points.size(), argb);
}

// A stroke r texels either side of the segment, with round ends.
void stroke(Canvas& c, float x0, float y0, float x1, float y1, float r, uint32_t argb) {
    // Projects each texel centre onto the segment, with t clamped to 0..1, and fills it if it is
    // within r of that nearest point; the clamping makes the round ends. A zero-length segment
    // uses t = 0 and draws a disc at (x0, y0).
    float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    for (int32_t y = (int32_t)(std::fmin(y0, y1) - r) - 1; y <= (int32_t)(std::fmax(y0, y1) + r) + 1; ++y)
        for (int32_t x = (int32_t)(std::fmin(x0, x1) - r) - 1; x <= (int32_t)(std::fmax(x0, x1) + r) + 1; ++x) {
            float px = (float)x + 0.5f - x0, py = (float)y + 0.5f - y0;
            float t = length2 > 0 ? std::fmax(0.0f, std::fmin(1.0f, (px * dx + py * dy) / length2)) : 0.0f;
            float ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) set(c, x, y, argb);
        }
}

// A waving limb from (x0, y0) to (x1, y1), thinning from r0 to r1.
void tentacle(Canvas& c, float x0, float y0, float x1, float y1, float phase, float wave, float r0, float r1,
              uint32_t argb) {
    // Walks eight straight strokes along the chord and offsets each joint along the chord's unit
    // normal. The offset is scaled by t, so the root stays put and the sway grows toward the tip,
    // while the radius runs linearly from r0 to r1.
    constexpr int32_t SEGMENTS = 8;
    float dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
    float nx = -dy / length, ny = dx / length;
    float px = x0, py = y0;
    for (int32_t i = 1; i <= SEGMENTS; ++i) {
        float t = (float)i / SEGMENTS;
        // For example, at the tip (t = 1) with phase 0, sin(1.5 PI) = -1, so the tip sits wave
        // texels to the normal's negative side.
        float off = wave * std::sin(t * PI * 1.5f + phase) * t;
        float qx = x0 + dx * t + nx * off, qy = y0 + dy * t + ny * off;
        stroke(c, px, py, qx, qy, r0 + (r1 - r0) * t, argb);
        px = qx;
        py = qy;
    }
}

// An eight-rayed star round (cx, cy).
void star(Canvas& c, float cx, float cy, float outer, float inner, uint32_t argb) {
    // Sixteen vertices alternate between outer and inner radii, PI / 8 apart. Vertex 0 is an outer
    // point straight above the centre, since y subtracts r cos a.
    Point p[16];
    for (int32_t i = 0; i < 16; ++i) {
        float a = (float)i * PI / 8, r = i % 2 ? inner : outer;
        p[i] = {cx + r * std::sin(a), cy - r * std::cos(a)};
    }
    shape(c, p, 16, argb);
}

// Two eyes that slide toward the side the creature faces: one from the
// side, none from behind.
void eyes(Canvas& c, const Pose& p, float cx, float y, float apart, float r, uint32_t white, uint32_t pupil) {
    // Back side and back draw no eyes. Both eyes shift by 1.2 x apart x turn: with apart 7, the
    // front side moves them 4.2 texels and the side moves them 8.4. The pupils move a further 0.35
    // r x turn inside the whites.
    if (!p.face()) return;
    float shift = apart * p.turn() * 1.2f;
    float look = r * 0.35f * p.turn();
    for (float side : {-1.0f, 1.0f}) {
        if (p.facing == 2 && side < 0) continue;
        float x = cx + side * apart + shift;
        ellipse(c, x, y, r, r * 1.25f, white);
        ellipse(c, x + look, y + r * 0.15f, r * 0.5f, r * 0.7f, pupil);
    }
}

// A ring of ink round everything drawn, on the key only: the silhouette
// reads on any floor at the camera's distance.
void outline(Canvas& c, int32_t width) {
    // Each pass reads a copy taken before it starts, so texels inked in this pass do not spread
    // within it. Width 2 gives a ring two texels thick. Only in-bounds neighbours among the eight
    // count.
    for (int32_t pass = 0; pass < width; ++pass) {
        std::vector<uint32_t> was = c.pixels;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                if (was[(size_t)y * c.width + x] != KEY) continue;
                bool edge = false;
                for (int32_t dy = -1; dy <= 1 && !edge; ++dy)
                    for (int32_t dx = -1; dx <= 1 && !edge; ++dx) {
                        int32_t nx = x + dx, ny = y + dy;
                        if ((dx || dy) && nx >= 0 && ny >= 0 && nx < c.width && ny < c.height)
                            edge = was[(size_t)ny * c.width + nx] != KEY;
                    }
                if (edge) set(c, x, y, OUTLINE);
            }
    }
}

// A blob with a drip on top, squashed on the step, its eyes big.
void slime(Canvas& c, const Pose& p, uint32_t body) {
    // Standing, rx 22 and ry 19 put the centre at y 74; stepping, rx 26 and ry 15 put it at 78.
    // Either way the bottom stays at 93 and the blob only squashes wider. The drip is drawn first
    // so the body covers its base, and the box squares off the lower half.
    float rx = p.step ? 26.0f : 22.0f, ry = p.step ? 15.0f : 19.0f, cy = 93 - ry;
    float lean = p.step ? 4.0f : 0.0f;
    shape(c, {{23, cy - ry + 6}, {41, cy - ry + 6}, {34 + lean, cy - ry - 10}}, body);
    ellipse(c, 32, cy, rx, ry, body);
    box(c, 32 - rx * 0.85f, cy, 32 + rx * 0.85f, 93, body);
    ellipse(c, 32 - rx * 0.5f, cy - ry * 0.45f, 5, 3.5f, lighter(body, 0.65f));
    eyes(c, p, 32, cy - 1, 7, 4.5f, EYE_WHITE, INK);
    // The mouth shows only from the front and the front side, shifted with the eyes.
    if (p.facing <= 1) {
        float s = 5 * p.turn();
        stroke(c, 28 + s, cy + 9, 36 + s, cy + 9, 1.2f, darker(body, 0.6f));
    }
}

// Scalloped wings raised while standing and swept down on the step: the
// step frames beat.
void bat(Canvas& c, const Pose& p, uint32_t body) {
    // The far wing (side -1) shrinks with turn: to 0.55 of its reach from the side and 0.775 from
    // the front side.
    uint32_t wing = darker(body, 0.4f);
    for (float side : {-1.0f, 1.0f}) {
        float reach = side < 0 ? 1.0f - 0.45f * p.turn() : 1.0f;   // the far wing, turned away
        // Mirrors each offset about the centre column x = 32 for the wing on this side.
        auto X = [&](float d) { return 32 + side * d * reach; };
        if (!p.step)
            shape(c, {{X(6), 46}, {X(29), 22}, {X(28), 44}, {X(23), 39}, {X(18), 50}, {X(12), 45}, {X(8), 60}}, wing);
        else
            shape(c, {{X(6), 50}, {X(24), 68}, {X(28), 88}, {X(21), 80}, {X(15), 85}, {X(11), 73}, {X(7), 64}}, wing);
    }
    float sx = 3 * p.turn();
    shape(c, {{22 + sx, 50}, {23 + sx, 33}, {30 + sx, 46}}, body);   // the ears
    shape(c, {{42 + sx, 50}, {41 + sx, 33}, {34 + sx, 46}}, body);
    ellipse(c, 32, 57, 11, 13, body);
    stroke(c, 28, 68, 27, 74, 1.5f, wing);
    stroke(c, 36, 68, 37, 74, 1.5f, wing);
    eyes(c, p, 32 + sx, 53, 4.5f, 3, 0xFFFFE860, INK);
    if (p.facing <= 1) {
        shape(c, {{27 + sx, 61}, {30 + sx, 61}, {28.5f + sx, 66}}, WHITE);   // fangs
        shape(c, {{34 + sx, 61}, {37 + sx, 61}, {35.5f + sx, 66}}, WHITE);
    }
}

// An ellipse in bands of two colours, top to bottom.
void bandedEllipse(Canvas& c, float cx, float cy, float rx, float ry, uint32_t a, uint32_t b, float band) {
    // The band index counts from the ellipse's top edge, so with a band of 6.5 the first 6.5 rows
    // take colour a, the next b, and so on.
    for (int32_t y = (int32_t)(cy - ry) - 1; y <= (int32_t)(cy + ry) + 1; ++y)
        for (int32_t x = (int32_t)(cx - rx) - 1; x <= (int32_t)(cx + rx) + 1; ++x) {
            float dx = ((float)x + 0.5f - cx) / rx, dy = ((float)y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy > 1.0f) continue;
            int32_t k = (int32_t)(((float)y + 0.5f - (cy - ry)) / band);
            set(c, x, y, k % 2 ? b : a);
        }
}

// A striped body with a long sting under it, wings raised and swept down
// by turns.
void bee(Canvas& c, const Pose& p, uint32_t stripe) {
    // Turning moves the head right (hx) and the abdomen left (ax): from the side, hx is 44 and ax
    // is 24.
    float k = p.turn();
    float hx = 32 + 12 * k, ax = 32 - 8 * k;
    uint32_t wing = 0xFFD8ECFF, dark = 0xFF2A2024;
    if (!p.step) {
        ellipse(c, 17 + 6 * k, 36, 13, 9, wing);
        ellipse(c, 47 + 2 * k, 36, 13, 9, wing);
    } else {
        ellipse(c, 17 + 6 * k, 58, 13, 5, wing);
        ellipse(c, 47 + 2 * k, 58, 13, 5, wing);
    }
    // Drawn before the abdomen, so the body covers the sting's base.
    shape(c, {{ax - 6 - 6 * k, 74}, {ax + 6 - 6 * k, 74}, {ax - 16 * k, 93}}, dark);   // the sting
    bandedEllipse(c, ax, 62, 14 + 4 * k, 16, stripe, dark, 6.5f);
    ellipse(c, (hx + ax) / 2 + 2 * k, 45, 10, 8, darker(stripe, 0.55f));
    stroke(c, hx - 4, 28, hx - 9, 14, 1.5f, dark);   // antennae
    stroke(c, hx + 4, 28, hx + 9 + 2 * k, 14, 1.5f, dark);
    ellipse(c, hx - 9, 14, 2.5f, 2.5f, dark);
    ellipse(c, hx + 9 + 2 * k, 14, 2.5f, 2.5f, dark);
    ellipse(c, hx, 34, 10, 9, stripe);
    eyes(c, p, hx, 33, 4.5f, 3.5f, EYE_WHITE, INK);
}

// A spotted cap on a stalk with feet; it hops on the step.
void mushroom(Canvas& c, const Pose& p, uint32_t cap) {
    // On the step everything rises 5 texels except the feet, which rise only 40% of that (2
    // texels).
    float up = p.step ? 5.0f : 0.0f, apart = p.step ? 3.0f : 0.0f;
    uint32_t stalk = 0xFFF0E0C0, foot = 0xFFB8A080;
    ellipse(c, 24 - apart, 90 - up * 0.4f, 6, 3.5f, foot);
    ellipse(c, 40 + apart, 90 - up * 0.4f, 6, 3.5f, foot);
    ellipse(c, 32, 76 - up, 13, 13, stalk);
    // Only rows 36 - up to 63 - up of an ellipse centred at 62 - up (radii 29 by 25) are filled,
    // which leaves the dome above the rim.
    for (int32_t y = (int32_t)(36 - up); y < (int32_t)(64 - up); ++y)   // the cap: an ellipse's upper part
        for (int32_t x = 2; x < 62; ++x) {
            float dx = ((float)x + 0.5f - 32) / 29, dy = ((float)y + 0.5f - (62 - up)) / 25;
            if (dx * dx + dy * dy <= 1.0f) set(c, x, y, cap);
        }
    box(c, 4, 61 - up, 60, 64 - up, darker(cap, 0.35f));
    ellipse(c, 19, 52 - up, 5, 4, WHITE);
    ellipse(c, 35, 44 - up, 6, 4, WHITE);
    ellipse(c, 47, 55 - up, 4, 3, WHITE);
    // The colours are swapped here: ink sockets with small white highlights for pupils.
    eyes(c, p, 32, 75 - up, 5, 3, INK, 0xFFFFFFFF);
}

// A jack-o'-lantern whose carved face flickers on the step.
void pumpkin(Canvas& c, const Pose& p, uint32_t skin) {
    // Alternating concentric ellipses, 27, 15, 13, 4 and 2.5 wide and all 21 tall, leave the rib
    // lines between skin bands.
    float cy = p.step ? 66.0f : 63.0f;
    uint32_t rib = darker(skin, 0.35f), stem = 0xFF487028;
    shape(c, {{34, cy - 21}, {52, cy - 30}, {46, cy - 20}}, 0xFF58A030);   // a leaf
    box(c, 29, cy - 29, 35, cy - 18, stem);
    ellipse(c, 32, cy, 27, 21, skin);
    ellipse(c, 32, cy, 15, 21, rib);
    ellipse(c, 32, cy, 13, 21, skin);
    ellipse(c, 32, cy, 4, 21, rib);
    ellipse(c, 32, cy, 2.5f, 21, skin);
    // Back views end here, with no carved face.
    if (!p.face()) return;
    uint32_t glow = p.step ? 0xFFFFF4B0 : 0xFFFFC830;
    float s = 9 * p.turn();
    // The left socket shows only for facings 0 and 1; from the side only the near eye and the
    // mouth remain.
    if (p.facing < 2) shape(c, {{17 + s, cy - 1}, {28 + s, cy - 1}, {22.5f + s, cy - 11}}, glow);
    shape(c, {{36 + s, cy - 1}, {47 + s, cy - 1}, {41.5f + s, cy - 11}}, glow);
    shape(c, {{16 + s, cy + 5}, {48 + s, cy + 5}, {43 + s, cy + 15}, {38 + s, cy + 10}, {32 + s, cy + 16}, {26 + s, cy + 10},
              {21 + s, cy + 15}},
          glow);
}

// A dog-headed little fighter with pointed ears, a tail and a club.
void kobold(Canvas& c, const Pose& p, uint32_t fur) {
    // The tail and limbs come before the tunic and head, so those cover their joints; the club is
    // held on the right.
    float k = p.turn();
    float spread = p.step ? 6.0f : 2.0f;
    uint32_t dark = darker(fur, 0.4f), tunic = 0xFF5A6A30, club = 0xFF6A4020, muzzle = lighter(fur, 0.45f);
    stroke(c, 24, 74, 10, 62, 3, fur);   // the tail
    box(c, 32 - spread - 7, 72, 32 - spread, 93, dark);
    box(c, 32 + spread, 72, 32 + spread + 7, 93, dark);
    box(c, 20, 50, 44, 76, tunic);
    stroke(c, 21, 54, 15, 70, 3.5f, fur);
    stroke(c, 43, 54, 50, 66, 3.5f, fur);
    stroke(c, 50, 68, 55, 42, 3, club);
    ellipse(c, 55, 40, 6, 8, club);
    float hx = 32 + 3 * k;
    shape(c, {{hx - 12, 34}, {hx - 13, 13}, {hx - 3, 28}}, fur);   // the ears
    shape(c, {{hx + 12, 34}, {hx + 13, 13}, {hx + 3, 28}}, fur);
    ellipse(c, hx, 38, 13, 12, fur);
    // From behind there is no muzzle, nose or eyes.
    if (!p.face()) return;
    float mx = hx + 11 * k;
    ellipse(c, mx, 44, 7, 5, muzzle);
    ellipse(c, mx + 5 * k, 41, 3, 2.2f, INK);
    eyes(c, p, hx, 34, 5, 2.5f, EYE_WHITE, INK);
}

// A lump with one great eye on tentacles that wave by turns.
void roper(Canvas& c, const Pose& p, uint32_t body) {
    // The step's phase of PI flips every tentacle's wave. The five lower ones each add their own
    // offset i, so they ripple out of step with one another.
    uint32_t dark = darker(body, 0.3f);
    float phase = p.step ? PI : 0.0f;
    for (int32_t i = 0; i < 5; ++i)
        tentacle(c, 20 + 6 * (float)i, 68, 8 + 12 * (float)i, 91, phase + (float)i, 4, 4, 2, dark);
    // The arms swap by turns: the left ends up at y 30 while standing and down at 70 on the step,
    // and the right does the opposite.
    tentacle(c, 16, 52, 7, p.step ? 70.0f : 30.0f, phase, 3, 4, 2, dark);
    tentacle(c, 48, 52, 57, p.step ? 30.0f : 70.0f, phase, 3, 4, 2, dark);
    ellipse(c, 32, 50, 19, 23, body);
    ellipse(c, 25, 37, 5, 4, lighter(body, 0.5f));
    if (!p.face()) return;
    float ex = 32 + 9 * p.turn();
    ellipse(c, ex, 46, 8, 9, EYE_WHITE);
    ellipse(c, ex + 2 * p.turn(), 47, 4, 5, INK);
    // The mouth shows from the front and the front side only.
    if (p.facing <= 1) ellipse(c, ex, 62, 6, 2.5f, darker(body, 0.65f));
}

// A round white hare with long ears; it hops on the step.
void rabbit(Canvas& c, const Pose& p, uint32_t fur) {
    // back moves the ears 5 texels left on the step; up lifts the body 8 and the feet half that.
    float k = p.turn(), up = p.step ? 8.0f : 0.0f, back = p.step ? -5.0f : 0.0f;
    uint32_t shade = darker(fur, 0.18f), inner = 0xFFF0A0B0;
    ellipse(c, 24, 91 - up * 0.5f, 7, 3, shade);
    ellipse(c, 40, 91 - up * 0.5f, 7, 3, shade);
    ellipse(c, 32 - 18 * k, 78 - up, 5, 5, shade);   // the tail
    ellipse(c, 32 - 4 * k, 76 - up, 16, 14, fur);
    float hx = 32 + 6 * k;
    ellipse(c, hx - 6 + back, 34 - up, 4.5f, 14, fur);
    ellipse(c, hx + 6 + back, 34 - up, 4.5f, 14, fur);
    if (p.face()) {
        ellipse(c, hx - 6 + back, 35 - up, 2, 10, inner);
        ellipse(c, hx + 6 + back, 35 - up, 2, 10, inner);
    }
    ellipse(c, hx, 56 - up, 13, 11, fur);
    // From behind, the tail is drawn again at the centre so it shows over the body.
    if (p.facing == 4) ellipse(c, 32, 80 - up, 5, 5, shade);
    eyes(c, p, hx, 55 - up, 5, 2.5f, 0xFFE02838, 0xFF600818);
    if (p.facing <= 1) ellipse(c, hx + 4 * k, 61 - up, 2, 1.5f, inner);
}

// A small brown bird with its tail cocked up; it hops with its wings out.
void wren(Canvas& c, const Pose& p, uint32_t brown) {
    // The legs come first; the body covers their tops.
    float k = p.turn(), up = p.step ? 6.0f : 0.0f;
    uint32_t dark = darker(brown, 0.4f), belly = 0xFFE8C898, beak = 0xFFD8A040;
    stroke(c, 28, 84 - up, 27, 93, 1.5f, dark);
    stroke(c, 36, 84 - up, 37, 93, 1.5f, dark);
    // The tail appears from every facing but the front, before the body, so only its cocked tip
    // shows.
    if (p.facing > 0) {
        float tx = 32 - 14 * k;
        shape(c, {{tx - 5, 72 - up}, {tx + 5, 70 - up}, {tx - 8 * k + 4, 42 - up}, {tx - 8 * k - 5, 44 - up}}, dark);
    }
    // On the step the wings spread out; standing, a folded wing patch is painted over the body
    // further down.
    if (p.step) {
        shape(c, {{26, 70 - up}, {6, 52 - up}, {14, 68 - up}, {28, 76 - up}}, dark);
        shape(c, {{38, 70 - up}, {58, 52 - up}, {50, 68 - up}, {36, 76 - up}}, dark);
    }
    ellipse(c, 32 - 3 * k, 74 - up, 15, 12, brown);
    if (p.face()) ellipse(c, 32 + 2 * k, 78 - up, 9, 7, belly);
    if (!p.step) ellipse(c, 27 - 3 * k, 72 - up, 8, 6, dark);
    float hx = 32 + 9 * k;
    ellipse(c, hx, 57 - up, 10, 9, brown);
    if (!p.face()) return;
    // The beak points down from the front. Otherwise it points right, and from the side it is 9
    // texels longer than from the front side.
    if (p.facing == 0) shape(c, {{hx - 3, 60 - up}, {hx + 3, 60 - up}, {hx, 67 - up}}, beak);
    else shape(c, {{hx + 7, 56 - up}, {hx + 7, 61 - up}, {hx + 8 + 9 * k, 59 - up}}, beak);
    eyes(c, p, hx, 55 - up, 4, 2.5f, INK, WHITE);
}

// A long fire lizard low on its four legs, a flame at its tail's tip.
void salamander(Canvas& c, const Pose& p, uint32_t skin) {
    // u = 1 - k bends the tail up behind the body when front or back on and trails it to the left
    // from the side. Front: base (32, 78), mid (40, 62), tip (44, 46). Side: base (22, 78), mid
    // (10, 70), tip (4, 60).
    float k = p.turn(), u = 1 - k;
    uint32_t dark = darker(skin, 0.35f), crest = 0xFFF08C28, spot = 0xFFFFD040;
    Point base = {32 - 10 * k, 78}, mid = {32 - 22 * k + 8 * u, 70 - 8 * u}, tip = {32 - 28 * k + 12 * u, 60 - 14 * u};
    stroke(c, base.x, base.y, mid.x, mid.y, 5, skin);
    stroke(c, mid.x, mid.y, tip.x, tip.y, 3, skin);
    // The flame's point leans right on the step and left while standing.
    float lick = p.step ? 4.0f : -3.0f;
    shape(c, {{tip.x - 6, tip.y + 2}, {tip.x + 6, tip.y + 2}, {tip.x + lick, tip.y - 16}}, 0xFFFFE070);
    shape(c, {{tip.x - 3, tip.y + 1}, {tip.x + 3, tip.y + 1}, {tip.x + lick * 0.5f, tip.y - 8}}, crest);
    float bx = 32 - 2 * k, rx = 10 + 10 * k;
    for (int32_t i = 0; i < 4; ++i) {
        // The legs sit at rx x -0.8, -0.27, 0.26 and 0.79 from bx. Neighbouring legs swing
        // opposite ways, and the step flips every swing.
        float x = bx + rx * (-0.8f + 0.53f * (float)i), swing = (i % 2 ? 3.0f : -3.0f) * (p.step ? 1.0f : -1.0f);
        stroke(c, x, 82, x + swing, 92, 2.5f, dark);
    }
    for (int32_t i = 0; i < 3; ++i) {
        // The three crest spikes alternate 8 and 5 texels tall, and adding step swaps which ones
        // are tall.
        float x = bx + (float)(i - 1) * (6 + 6 * k), h = (i + p.step) % 2 ? 8.0f : 5.0f;
        shape(c, {{x - 4, 72}, {x + 4, 72}, {x, 72 - h}}, crest);
    }
    ellipse(c, bx, 79, rx, 9, skin);
    ellipse(c, bx - rx * 0.4f, 77, 2.5f, 2, spot);
    ellipse(c, bx + rx * 0.3f, 81, 2.5f, 2, spot);
    float hx = 32 + 20 * k;
    // The head is drawn only for facings with a face; from behind the body alone shows.
    if (p.facing <= 2) {
        ellipse(c, hx, 77, 9 + 2 * k, 7, skin);
        eyes(c, p, hx, 73, 4, 2.5f, 0xFFFFF070, INK);
    }
}

// Stone blocks: a wide body, square head, block fists; an arm swings up on
// the step.
void golem(Canvas& c, const Pose& p, uint32_t stone) {
    // On the step the left fist rises by lift while the right drops by half of it.
    float spread = p.step ? 5.0f : 1.0f, lift = p.step ? 7.0f : 0.0f;
    uint32_t dark = darker(stone, 0.35f), light = lighter(stone, 0.35f);
    box(c, 32 - spread - 11, 74, 32 - spread - 1, 93, dark);
    box(c, 32 + spread + 1, 74, 32 + spread + 11, 93, dark);
    box(c, 3, 44 - lift, 11, 70 - lift, dark);
    box(c, 2, 66 - lift, 12, 76 - lift, stone);
    box(c, 53, 44 + lift * 0.5f, 61, 70 + lift * 0.5f, dark);
    box(c, 52, 66 + lift * 0.5f, 62, 76 + lift * 0.5f, stone);
    box(c, 10, 42, 54, 76, stone);
    box(c, 10, 42, 54, 45, light);
    box(c, 10, 58, 54, 60, dark);
    box(c, 31, 45, 33, 58, dark);
    box(c, 22, 24, 42, 42, stone);
    box(c, 22, 24, 42, 27, light);
    if (!p.face()) return;
    float s = 6 * p.turn();
    // The glowing left eye shows only for facings 0 and 1.
    if (p.facing < 2) box(c, 25 + s, 31, 30 + s, 35, 0xFF60F0FF);
    box(c, 34 + s, 31, 39 + s, 35, 0xFF60F0FF);
}

// A round bomb on little feet; its fuse's spark flares on the step.
void bomb(Canvas& c, const Pose& p, uint32_t shell) {
    // The feet and fuse are drawn first, so the cap and the shell cover their ends.
    uint32_t feet = 0xFF302830, rope = 0xFFC8B088;
    ellipse(c, 24, 91, 6, 3, feet);
    ellipse(c, 40, 91, 6, 3, feet);
    stroke(c, 34, 48, 37, 40, 1.8f, rope);
    stroke(c, 37, 40, 43, 33, 1.8f, rope);
    // The step shows a larger two-layer spark; standing shows a small single one.
    if (p.step) {
        star(c, 44, 29, 12, 5, 0xFFFFA020);
        star(c, 44, 29, 7, 3, 0xFFFFF8C0);
    } else {
        star(c, 44, 30, 6, 3, 0xFFFFD040);
    }
    box(c, 26, 45, 38, 52, 0xFF707880);
    ellipse(c, 32, 70, 21, 21, shell);
    ellipse(c, 23, 61, 6, 4, lighter(shell, 0.6f));
    if (!p.face()) return;
    eyes(c, p, 32, 73, 6, 3.5f, EYE_WHITE, INK);
    float s = 7.2f * p.turn();
    // The brows shift by 7.2 x turn, which is the 1.2 x apart x turn that eyes() gives with apart
    // 6, so they stay over the eyes.
    if (p.facing < 2) stroke(c, 21 + s, 64, 29 + s, 67, 1.5f, INK);   // the angry brows
    stroke(c, 35 + s, 67, 43 + s, 64, 1.5f, INK);
}

// Plate armour, a plumed helmet, a shield and a sword; the shield on the
// back from behind.
void knight(Canvas& c, const Pose& p, uint32_t colour) {
    // The steel is tinted 20% toward the look's colour; the colour itself paints the plume, tabard
    // and shield face.
    uint32_t steel = mix(0xFF9AA2B4, colour, 0.2f), dark = darker(steel, 0.45f), blade = 0xFFE0E4F0;
    float spread = p.step ? 6.0f : 2.0f;
    float k = p.turn();
    box(c, 32 - spread - 8, 70, 32 - spread, 93, dark);
    box(c, 32 + spread, 70, 32 + spread + 8, 93, dark);
    ellipse(c, 32 - 6 * k, 10, 5, 8, colour);   // the plume
    box(c, 18, 40, 46, 72, steel);
    box(c, 25, 44, 39, 72, colour);
    ellipse(c, 32, 26, 13, 14, steel);
    // Facings with a face show the visor slit, the sword on the right and the shield on the left;
    // otherwise a round shield covers the back.
    if (p.face()) {
        float s = 6 * k;
        box(c, 22 + s, 24, 42 + s * 0.5f, 29, INK);
        box(c, 50, 18, 54, 60, blade);
        box(c, 45, 58, 59, 62, GOLD);
        box(c, 50, 62, 54, 70, dark);
        box(c, 2, 40, 19, 70, steel);
        shape(c, {{2, 69}, {19, 69}, {10.5f, 80}}, steel);
        box(c, 4, 42, 17, 68, colour);
        shape(c, {{4, 67}, {17, 67}, {10.5f, 77}}, colour);
        box(c, 9, 45, 12, 70, steel);
        box(c, 5, 52, 16, 55, steel);
    } else {
        ellipse(c, 32, 56, 14, 16, steel);
        ellipse(c, 32, 56, 12, 14, colour);
        box(c, 30, 43, 34, 69, steel);
    }
}

// White bones: a skull with dark sockets, ribs, thin limbs and a rusty blade.
void skeleton(Canvas& c, const Pose& p, uint32_t bone) {
    // Legs and feet spread 6 texels on the step and 1 while standing.
    float spread = p.step ? 6.0f : 1.0f;
    float r = 2.3f;
    stroke(c, 29, 66, 29 - spread, 91, r, bone);
    stroke(c, 35, 66, 35 + spread, 91, r, bone);
    ellipse(c, 27 - spread, 92, 4, 2, bone);
    ellipse(c, 37 + spread, 92, 4, 2, bone);
    ellipse(c, 32, 64, 9, 4, bone);
    stroke(c, 32, 36, 32, 64, r, bone);
    stroke(c, 20, 39, 44, 39, r, bone);
    // Each lower rib is 2 texels shorter at each end: y 45 spans 23 to 41, y 51 spans 25 to 39,
    // and y 57 spans 27 to 37.
    for (float y : {45.0f, 51.0f, 57.0f}) stroke(c, 23 + (y - 45) / 3, y, 41 - (y - 45) / 3, y, 2, bone);
    stroke(c, 20, 40, 15, 58, r, bone);
    stroke(c, 44, 40, 49, 58, r, bone);
    // The blade is drawn only when the face shows, so it is hidden behind the body from behind.
    if (p.face()) stroke(c, 49, 58, 56, 30, 2.2f, 0xFFA09080);
    ellipse(c, 32, 22, 12, 12, bone);
    box(c, 26, 28, 38, 36, bone);
    if (!p.face()) return;
    float s = 5 * p.turn();
    if (p.facing < 2) ellipse(c, 27 + s, 22, 3.5f, 4, INK);
    ellipse(c, 37 + s, 22, 3.5f, 4, INK);
    shape(c, {{30.5f + s, 29}, {33.5f + s, 29}, {32 + s, 26}}, INK);
    box(c, 28 + s, 32, 37 + s, 33, darker(bone, 0.5f));
}

// A pale sheet floating free of the floor, its hem waving.
void ghost(Canvas& c, const Pose& p, uint32_t sheet) {
    // On the step the ghost bobs 3 texels up, its hem wave shifts by 6.5 texels, and its arms swap
    // heights.
    float bob = p.step ? -3.0f : 0.0f, phase = p.step ? 6.5f : 0.0f, lift = p.step ? 4.0f : -4.0f;
    uint32_t hollow = 0xFF302848;
    ellipse(c, 9, 52 + bob + lift, 5, 9, sheet);
    ellipse(c, 55, 52 + bob - lift, 5, 9, sheet);
    ellipse(c, 32, 36 + bob, 20, 20, sheet);
    for (int32_t x = 8; x < 56; ++x) {
        float fx = (float)x + 0.5f;
        // The hem is a sine with a 13-texel period and an amplitude of 5 about y 80 + bob.
        float bottom = 80 + bob + 5 * std::sin((fx + phase) * 2 * PI / 13);
        for (int32_t y = (int32_t)(36 + bob); y < (int32_t)bottom; ++y) {
            // The sheet widens by 0.1 texel per row below its centre: 40 rows down, its half-width
            // is 24.
            float half = 20 + ((float)y - 36 - bob) * 0.1f;
            if (std::fabs(fx - 32) <= half) set(c, x, y, sheet);
        }
    }
    if (!p.face()) return;
    float s = 6 * p.turn();
    if (p.facing < 2) ellipse(c, 25 + s, 36 + bob, 4, 6, hollow);
    ellipse(c, 39 + s, 36 + bob, 4, 6, hollow);
    ellipse(c, 32 + s, 50 + bob, 5, 6, hollow);
}

// The ending's apparition: a robed figure of light with great white wings
// and a halo.
void apparition(Canvas& c, const Pose& p, uint32_t robe) {
    // Standing, the wing tips reach up to y 16; on the step they fall to y 40.
    uint32_t gold = 0xFFF0C848, wing = 0xFFFFFFFF, skin = 0xFFF8E8D8;
    float tip = p.step ? 40.0f : 16.0f;
    for (float side : {-1.0f, 1.0f}) {
        auto X = [&](float d) { return 32 + side * d; };
        shape(c, {{X(6), 44}, {X(29), tip}, {X(28), tip + 22}, {X(22), tip + 30}, {X(16), tip + 36}, {X(8), 66}}, wing);
    }
    shape(c, {{25, 36}, {39, 36}, {50, 93}, {14, 93}}, robe);
    box(c, 20, 82, 44, 86, gold);
    ellipse(c, 32, 30, 13, 16, gold);   // long hair
    ellipse(c, 32, 7, 11, 3.5f, gold);  // the halo
    if (p.face()) ellipse(c, 32 + 4 * p.turn(), 26, 9, 10, skin);
    // The white and the pupil share one colour, so each eye reads as a solid dot; eyes() draws
    // none from behind.
    eyes(c, p, 32 + 4 * p.turn(), 26, 3.5f, 1.5f, 0xFF6080C0, 0xFF6080C0);
}

// One great feather, swaying.
void feather(Canvas& c, const Pose& p, uint32_t vane) {
    // Nine points go up the right edge and their mirrors come down the left, giving 18 in order
    // round the outline. The spine bends by sway x t squared.
    float sway = p.step ? 6.0f : -6.0f;
    Point edge[18];   // up the right side, down the left
    for (int32_t i = 0; i < 9; ++i) {
        float t = (float)i / 8, y = 88 - 78 * t, x = 32 + sway * t * t;
        // For example, the half-width is about 4 at the quill (t = 0), about 12.8 at t = 0.5 and 0
        // at the tip (t = 1).
        float w = 13 * std::sin(PI * (0.1f + 0.9f * t));
        edge[i] = {x + w, y};
        edge[17 - i] = {x - w, y};
    }
    shape(c, edge, 18, vane);
    ellipse(c, 32 + sway * 0.6f, 28, 6, 8, 0xFFF0C848);
    ellipse(c, 32 + sway * 0.6f, 28, 3, 4, 0xFF3090A0);
    stroke(c, 32, 93, 32 + sway, 12, 1.5f, 0xFFC8A040);
}

}  // namespace

// A sheet counts as an enemy exactly when the table has a row for it.
bool isEnemySheet(int32_t sheet) { return lookOf(sheet) != nullptr; }

// Standing frames come first (0 to 4) and stepping frames follow (5 to 9), in the shared facing
// order.
Canvas drawEnemyFrame(int32_t sheet, int32_t frame) {
    Canvas c = makeCanvas(64, 96, KEY);
    const EnemyLook* look = lookOf(sheet);
    // A sheet with no row gives a blank key canvas, with no outline pass.
    if (!look) return c;
    // For example, frame 7 gives facing 2 (side) and step 1.
    Pose p = {frame % 5, frame / 5};
    uint32_t colour = look->colour;
    switch (look->family) {
    case Family::SLIME: slime(c, p, colour); break;
    case Family::BAT: bat(c, p, colour); break;
    case Family::BEE: bee(c, p, colour); break;
    case Family::MUSHROOM: mushroom(c, p, colour); break;
    case Family::PUMPKIN: pumpkin(c, p, colour); break;
    case Family::KOBOLD: kobold(c, p, colour); break;
    case Family::ROPER: roper(c, p, colour); break;
    case Family::RABBIT: rabbit(c, p, colour); break;
    case Family::WREN: wren(c, p, colour); break;
    case Family::SALAMANDER: salamander(c, p, colour); break;
    case Family::GOLEM: golem(c, p, colour); break;
    case Family::BOMB: bomb(c, p, colour); break;
    case Family::KNIGHT: knight(c, p, colour); break;
    case Family::SKELETON: skeleton(c, p, colour); break;
    case Family::GHOST: ghost(c, p, colour); break;
    case Family::APPARITION: apparition(c, p, colour); break;
    case Family::FEATHER: feather(c, p, colour); break;
    }
    // Runs after the family routine so the ring surrounds every drawn part, two texels thick.
    outline(c, 2);
    return c;
}
