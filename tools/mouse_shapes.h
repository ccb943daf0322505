// tools/mouse_shapes.h: the three mouse bosses' skinned models for
// tools/makemodels ("xfile2/g_lat/g_lat_06.x" to "g_lat_08.x", the enemy
// model rows 0 to 2): a body with a head, a jaw, two ears and a tail, built
// from boxes as tools/skinned_shapes.h builds its models. One animation set
// holds every motion the mice play, each at its place on the model's
// timeline (motion frame f is tick 80 f: the game plays a motion's frames
// in milliseconds, and a millisecond is 4.8 ticks): roaming, bites, the
// spin, the meal, the heal's jump, the dizzy wobble and the lunge. The
// head looks along -z.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/skinned_shapes.h"

struct MouseModel {
    const char* file;      // below the game folder
    const char* texture;   // beside it, in the packed data
    const char* textureName;   // as the model names it
    float size;            // times the panel mouse
    float r, g, b;
    uint32_t coatA, coatB; // the texture's two colours
};
inline const MouseModel MOUSE_MODELS[] = {
    {"xfile2/g_lat/g_lat_06.x", "xfile2/g_lat/g_lat_06.bmp", "g_lat_06.bmp", 1.0f, 0.75f, 0.72f, 0.70f, 0xFFB8B0A8, 0xFF9C948C},
    {"xfile2/g_lat/g_lat_07.x", "xfile2/g_lat/g_lat_07.bmp", "g_lat_07.bmp", 1.15f, 0.85f, 0.6f, 0.35f, 0xFFC89048, 0xFFA87438},
    {"xfile2/g_lat/g_lat_08.x", "xfile2/g_lat/g_lat_08.bmp", "g_lat_08.bmp", 1.3f, 0.45f, 0.5f, 0.7f, 0xFF6078B0, 0xFF4A5E90},
};

namespace mouse_shapes {

// A bone's keys of one kind over the whole timeline: each motion's own
// keys between rest keys at its ends, so no motion bleeds into the next.
struct Track {
    std::vector<uint32_t> times;
    std::vector<float> values;
    std::vector<float> rest;
    void key(int32_t frame, const std::vector<float>& value) {
        times.push_back((uint32_t)frame * 80u);
        values.insert(values.end(), value.begin(), value.end());
    }
    // A motion from `first` to `last` frame with keys at the frames between.
    void motion(int32_t first, int32_t last, const std::vector<std::pair<int32_t, std::vector<float>>>& inner) {
        key(first, rest);
        for (const auto& [frame, value] : inner) key(frame, value);
        key(last, rest);
    }
};

inline std::vector<float> turnY(float a) { return skinned_shapes::rotationKey(0, 1, 0, a); }
inline std::vector<float> turnX(float a) { return skinned_shapes::rotationKey(1, 0, 0, a); }
inline std::vector<float> turnZ(float a) { return skinned_shapes::rotationKey(0, 0, 1, a); }

// The jaw's snaps of a bite at each frame given: open 5 frames before, shut on it.
inline std::vector<std::pair<int32_t, std::vector<float>>> snaps(std::initializer_list<int32_t> frames) {
    std::vector<std::pair<int32_t, std::vector<float>>> out;
    for (int32_t f : frames) {
        out.push_back({f - 5, turnX(0.7f)});
        out.push_back({f, turnX(0.0f)});
    }
    return out;
}

}  // namespace mouse_shapes

inline XFileScene mouseScene(const MouseModel& look) {
    using namespace skinned_shapes;
    using namespace mouse_shapes;
    const float k = look.size;
    XFileScene scene = {};
    int32_t top = addFrame(scene, "mouse", -1);
    int32_t body = addFrame(scene, "body", top, 0.0f, 45.0f * k, 0.0f);
    int32_t head = addFrame(scene, "head", body, 0.0f, 15.0f * k, -95.0f * k);
    int32_t jaw = addFrame(scene, "jaw", head, 0.0f, -12.0f * k, -20.0f * k);
    int32_t earL = addFrame(scene, "ear_l", head, -30.0f * k, 35.0f * k, 10.0f * k);
    int32_t earR = addFrame(scene, "ear_r", head, 30.0f * k, 35.0f * k, 10.0f * k);
    int32_t tail = addFrame(scene, "tail", body, 0.0f, 0.0f, 100.0f * k);
    XFileMesh mesh = shapeMesh("mouse_mesh", top);
    mesh.materials = {shapeMaterial("mouse_coat", look.r, look.g, look.b, look.textureName),
                      shapeMaterial("mouse_inner", 0.95f, 0.6f, 0.65f), shapeMaterial("mouse_eye", 0.05f, 0.05f, 0.05f)};
    auto box = [&](int32_t frame, float x0, float y0, float z0, float x1, float y1, float z1, int32_t material) {
        const float lo[3] = {x0 * k, y0 * k, z0 * k}, hi[3] = {x1 * k, y1 * k, z1 * k};
        addBoneBox(mesh, scene, frame, lo, hi, material);
    };
    box(body, -60, -45, -100, 60, 40, 100, 0);
    box(head, -40, -25, -55, 40, 30, 15, 0);
    box(head, -28, 8, -56, -14, 18, -54, 2);    // eyes
    box(head, 14, 8, -56, 28, 18, -54, 2);
    box(jaw, -30, -10, -35, 30, 0, 5, 1);
    box(earL, -22, 0, -4, 22, 40, 4, 1);
    box(earR, -22, 0, -4, 22, 40, 4, 1);
    box(tail, -5, -5, 0, 5, 5, 150, 1);
    scene.meshes.push_back(mesh);

    int32_t set = addAnimationSet(scene, "motions");
    // The body: it bobs as it roams, jumps when healed, rushes on the lunge.
    Track bodyPlace{{}, {}, {0.0f, 45.0f * k, 0.0f}};
    auto at = [k](float y, float z) { return std::vector<float>{0.0f, y * k, z * k}; };
    bodyPlace.key(0, bodyPlace.rest);
    bodyPlace.motion(140, 259, {{200, at(49, 0)}});                               // 0 standing
    bodyPlace.motion(400, 439, {{410, at(53, 0)}, {420, at(45, 0)}, {430, at(53, 0)}});   // 1 roaming
    bodyPlace.motion(600, 699, {{620, at(45, -15)}, {650, at(45, -25)}});        // 3 double bite
    bodyPlace.motion(1840, 1879, {{1855, at(110, 0)}});                            // 15 healed: a jump
    bodyPlace.motion(2040, 2189, {{2065, at(45, -20)}, {2096, at(45, -35)}, {2140, at(60, -80)}});   // 17 lunge
    // Its turn: the whole spin, and the dizzy wobble.
    Track bodyTurn{{}, {}, turnY(0.0f)};
    bodyTurn.key(0, bodyTurn.rest);
    bodyTurn.motion(1480, 1689, {{1510, turnY(2.0f)}, {1545, turnY(4.1f)}, {1580, turnY(6.2f)},
                                 {1620, turnY(8.3f)}, {1660, turnY(10.4f)}});
    bodyTurn.motion(1900, 2019, {{1930, turnZ(0.35f)}, {1960, turnZ(-0.35f)}, {1990, turnZ(0.35f)}});
    XFileAnimation& bodyMoves = addAnimation(scene, set, "body_move", "body");
    addKeys(bodyMoves, 0, bodyTurn.times, bodyTurn.values);
    addKeys(bodyMoves, 2, bodyPlace.times, bodyPlace.values);
    // The head dips to bite and to eat.
    Track headTurn{{}, {}, turnX(0.0f)};
    headTurn.key(0, headTurn.rest);
    headTurn.motion(500, 559, {{520, turnX(-0.35f)}});
    headTurn.motion(600, 699, {{620, turnX(-0.35f)}, {651, turnX(-0.35f)}});
    headTurn.motion(1700, 1819, {{1720, turnX(-0.6f)}, {1800, turnX(-0.6f)}});
    headTurn.motion(2040, 2189, {{2065, turnX(-0.35f)}, {2135, turnX(-0.5f)}});
    XFileAnimation& headMoves = addAnimation(scene, set, "head_turn", "head");
    addKeys(headMoves, 0, headTurn.times, headTurn.values);
    // The jaw snaps on the bites' frames (the game bites 20 and 51 frames in).
    Track jawTurn{{}, {}, turnX(0.0f)};
    jawTurn.key(0, jawTurn.rest);
    jawTurn.motion(500, 559, snaps({520}));
    jawTurn.motion(600, 699, snaps({620, 651}));
    jawTurn.motion(1700, 1819, snaps({1730, 1745, 1760, 1775}));
    jawTurn.motion(2040, 2189, snaps({2060, 2091, 2135}));
    XFileAnimation& jawMoves = addAnimation(scene, set, "jaw_turn", "jaw");
    addKeys(jawMoves, 0, jawTurn.times, jawTurn.values);
    // The ears droop while dizzy; the tail swings while it stands and roams.
    for (int32_t side = 0; side < 2; ++side) {
        float s = side ? 1.0f : -1.0f;
        Track ear{{}, {}, turnZ(0.0f)};
        ear.key(0, ear.rest);
        ear.motion(1900, 2019, {{1920, turnZ(s * 1.1f)}, {2000, turnZ(s * 1.1f)}});
        XFileAnimation& earMoves = addAnimation(scene, set, side ? "ear_r_turn" : "ear_l_turn", side ? "ear_r" : "ear_l");
        addKeys(earMoves, 0, ear.times, ear.values);
    }
    (void)earL;
    (void)earR;
    Track tailTurn{{}, {}, turnY(0.0f)};
    tailTurn.key(0, tailTurn.rest);
    tailTurn.motion(140, 259, {{170, turnY(0.4f)}, {230, turnY(-0.4f)}});
    tailTurn.motion(400, 439, {{410, turnY(0.5f)}, {430, turnY(-0.5f)}});
    XFileAnimation& tailMoves = addAnimation(scene, set, "tail_turn", "tail");
    addKeys(tailMoves, 0, tailTurn.times, tailTurn.values);
    return scene;
}
