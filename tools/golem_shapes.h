// tools/golem_shapes.h: the golems' skinned models for tools/makemodels and
// the tests, built from boxes like the crab (tools/skinned_shapes.h): the
// golem's body ("golem_g01.x") with its head as the model's 26th animation
// (the part the game sways), its right and left arms ("golem_g02.x",
// "golem_g03.x"), each ending in the fist frame whose place the game
// exports ("crystal_r", "crystal_l") and starting at the shoulder frame it
// lets go from ("kata_r", "kata_l"), and the crystal the fists carry. The
// arms are drawn where the body is and play its motion times, so they
// carry the body's hips and chest with the same keys. One animation set
// holds every motion on one time line: frame f of the game's motion ranges
// (60 a second) is key time 80 f. The crystal golem of the deepest dungeon
// ("cyg_body.X", "cyg_core.X", "cyg_r.X", "cyg_l.X") floats, with its core
// and two great hands.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math.h"
#include "tools/skinned_shapes.h"

namespace golem_shapes {

constexpr uint32_t TICKS_PER_FRAME = 80;   // key ticks of 1/4800 s per game frame
constexpr int32_t LAST_FRAME = 2460;       // past the last motion range of either family
constexpr int32_t KEY_STEP = 10;

// Where f lies in [a, b): 0..1, clamped.
inline float span(float f, float a, float b) {
    if (f <= a) return 0.0f;
    if (f >= b) return 1.0f;
    return (f - a) / (b - a);
}
inline float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
inline float wave(float f, float from, float period) { return sinf((f - from) / period * TWO_PI); }

// The motion ranges of the golems (frames): 0 walk 20-139, 1 right punch
// 200-336, 2 left punch 500-636, 3 rising 360-479, 4 and 5 staggers
// 700-820 and 840-960, 6 leap 1140-1260, 7 slam 980-1100, 8 and 9 the
// punches pulled back 1280-1340 and 1360-1420, 10 the collapse 1500-2100.
struct GolemPose {
    float hipsY;         // model units up (negative: crouched or sunk)
    float hipsTilt;      // about x: forward is positive
    float waistTwist;    // about y
    float chestLean;     // about x
    float legSwing;      // right thigh about x; the left swings the other way
    float armRight;      // shoulder about x: 0 hanging, pi/2 straight ahead, pi up
    float armLeft;
    float elbowRight;    // forearm bend
    float elbowLeft;
    float rockDrop;      // 0 floating, 1 fallen
};

inline GolemPose golemPose(float f) {
    GolemPose p = {};
    if (f >= 20 && f < 140) {   // walk
        float w = wave(f, 20, 120);
        p.legSwing = 0.45f * w;
        p.armRight = -0.25f * w;
        p.armLeft = 0.25f * w;
        p.hipsY = 3.0f * fabsf(w);
        p.elbowRight = p.elbowLeft = 0.3f;
    } else if (f >= 200 && f < 337) {   // right punch: wind back, then out and held
        float back = smooth(span(f, 200, 260)), out = smooth(span(f, 270, 290));
        p.waistTwist = 0.4f * back - 0.7f * out;
        p.armRight = -0.6f * back * (1.0f - out) + 1.6f * out;
        p.elbowRight = 1.4f * back * (1.0f - out);
        p.chestLean = 0.25f * out;
        p.armLeft = 0.3f;
        p.elbowLeft = 0.6f;
    } else if (f >= 500 && f < 637) {   // left punch
        float back = smooth(span(f, 500, 560)), out = smooth(span(f, 570, 590));
        p.waistTwist = -0.4f * back + 0.7f * out;
        p.armLeft = -0.6f * back * (1.0f - out) + 1.6f * out;
        p.elbowLeft = 1.4f * back * (1.0f - out);
        p.chestLean = 0.25f * out;
        p.armRight = 0.3f;
        p.elbowRight = 0.6f;
    } else if (f >= 360 && f < 480) {   // rising out of the floor, arms clawing up
        float w = wave(f, 360, 60);
        p.armRight = 2.4f + 0.3f * w;
        p.armLeft = 2.4f - 0.3f * w;
        p.chestLean = -0.2f;
    } else if ((f >= 700 && f < 821) || (f >= 840 && f < 961)) {   // staggered
        float from = f < 821 ? 700.0f : 840.0f;
        float t = span(f, from, from + 120);
        p.hipsTilt = -0.25f * sinf(t * 3.1415927f);
        p.chestLean = -0.3f * sinf(t * 3.1415927f);
        p.armRight = p.armLeft = 0.5f * sinf(t * 3.1415927f);
    } else if (f >= 980 && f < 1101) {   // slam: both arms up, then down on the ground
        float up = smooth(span(f, 980, 992)), down = smooth(span(f, 992, 1000));
        p.armRight = p.armLeft = 2.8f * up * (1.0f - down) + 1.3f * down;
        p.chestLean = -0.3f * up * (1.0f - down) + 0.6f * down;
        p.hipsY = -12.0f * down;
        p.legSwing = 0.0f;
    } else if (f >= 1140 && f < 1261) {   // leap: crouch, stretch in the air, land
        float crouch = smooth(span(f, 1140, 1158)) * (1.0f - smooth(span(f, 1158, 1164)));
        float air = smooth(span(f, 1160, 1170)) * (1.0f - smooth(span(f, 1222, 1230)));
        float land = smooth(span(f, 1226, 1232)) * (1.0f - smooth(span(f, 1236, 1260)));
        p.hipsY = -20.0f * crouch - 22.0f * land;
        p.armRight = p.armLeft = 2.6f * air + 0.6f * (crouch + land);
        p.legSwing = 0.0f;
        p.chestLean = 0.4f * (crouch + land) - 0.2f * air;
    } else if ((f >= 1280 && f < 1341) || (f >= 1360 && f < 1421)) {   // a punch pulled back
        bool right = f < 1341;
        float from = right ? 1280.0f : 1360.0f;
        float back = 1.0f - smooth(span(f, from, from + 50));
        (right ? p.armRight : p.armLeft) = 1.6f * back;
        p.waistTwist = (right ? -0.7f : 0.7f) * back;
        p.chestLean = 0.25f * back;
    } else if (f >= 1500 && f < 2101) {   // the collapse: it sags, kneels and falls apart
        float sag = smooth(span(f, 1500, 1620)), kneel = smooth(span(f, 1620, 1760));
        float fall = smooth(span(f, 1760, 1900));
        p.chestLean = 0.5f * sag + 0.6f * fall;
        p.armRight = 0.3f * sag;
        p.armLeft = 0.2f * sag;
        p.hipsY = -30.0f * kneel - 30.0f * fall;
        p.hipsTilt = 0.3f * fall;
        p.rockDrop = smooth(span(f, 1600, 1760));
    }
    return p;
}

// The rocks that float around the golem's shoulders and back: where each
// sits, in the chest's space, and how it bobs.
constexpr int32_t GOLEM_ROCKS = 13;
inline void rockPlace(int32_t k, float f, float drop, float out[3]) {
    float a = (float)k / GOLEM_ROCKS * TWO_PI;
    float bob = 5.0f * sinf(f * 0.05f + (float)k);
    out[0] = 62.0f * sinf(a);
    out[1] = 30.0f + 18.0f * cosf(2.0f * a) + bob - drop * (120.0f + 6.0f * (float)k);
    out[2] = 30.0f + 14.0f * cosf(a);
}

// A bone: its parent among the rig's bones (-1 the model's top frame), its
// rest offset from that parent, and a box around its joint.
struct RigBone {
    char name[24];
    int32_t parent;
    float rest[3];
    float lo[3], hi[3];
    int32_t material;   // -1: no box (a frame the game only reads)
};

// How a bone moves with the pose: which word turns it and about which axis,
// and whether its place moves too.
enum BoneMotion : int32_t {
    BONE_HIPS, BONE_WAIST, BONE_CHEST, BONE_THIGH_R, BONE_THIGH_L, BONE_SHIN_R, BONE_SHIN_L, BONE_STILL,
    BONE_SHOULDER_R, BONE_SHOULDER_L, BONE_ELBOW_R, BONE_ELBOW_L, BONE_ROCK, BONE_HEAD
};

struct Rig {
    XFileScene scene;
    XFileMesh mesh;
    std::vector<int32_t> frames;     // per bone: its frame in the scene
    std::vector<int32_t> motions;    // per bone: BoneMotion
    std::vector<int32_t> rockIndex;  // per bone: the rock it is, or -1
};

inline void addRigBone(Rig& rig, const RigBone& b, int32_t motion, int32_t rock = -1) {
    int32_t parent = b.parent < 0 ? 0 : rig.frames[(size_t)b.parent];
    int32_t frame = addFrame(rig.scene, b.name, parent, b.rest[0], b.rest[1], b.rest[2]);
    if (b.material >= 0) skinned_shapes::addBoneBox(rig.mesh, rig.scene, frame, b.lo, b.hi, b.material);
    rig.frames.push_back(frame);
    rig.motions.push_back(motion);
    rig.rockIndex.push_back(rock);
}

// A turn of angle about an axis as the file stores it: the reader takes
// the stored turn the other way round, so it is written negated.
inline std::vector<float> turnKey(float ax, float ay, float az, float angle) {
    return skinned_shapes::rotationKey(ax, ay, az, -angle);
}

// The keys of every bone, sampled along the whole time line. The reader
// lists a model's animations in reverse order of the file, and the game
// times them by that list: written last bone first, bone k is part k.
inline void animateRig(Rig& rig, const std::vector<RigBone>& bones) {
    using namespace skinned_shapes;
    int32_t set = addAnimationSet(rig.scene, "motion");
    for (size_t i = rig.frames.size(); i-- > 0;) {
        int32_t motion = rig.motions[i];
        // A copy: adding the animation grows the scene's frames.
        char target[XFILE_NAME_SIZE];
        snprintf(target, sizeof target, "%s", rig.scene.frames[(size_t)rig.frames[i]].name);
        char name[XFILE_NAME_SIZE + 8];
        snprintf(name, sizeof name, "%s_motion", target);
        std::vector<uint32_t> times;
        std::vector<float> turns, places;
        // A still bone keeps its place with two keys; it still counts in
        // the order of the parts the game times.
        int32_t step = motion == BONE_STILL ? LAST_FRAME : KEY_STEP;
        for (int32_t f = 0; f <= LAST_FRAME; f += step) {
            float t = (float)f;
            GolemPose p = golemPose(t);
            times.push_back((uint32_t)f * TICKS_PER_FRAME);
            float angle = 0.0f, ax = 1.0f, ay = 0.0f;
            float place[3] = {bones[i].rest[0], bones[i].rest[1], bones[i].rest[2]};
            switch (motion) {
            case BONE_HIPS: angle = p.hipsTilt; place[1] += p.hipsY; break;
            case BONE_WAIST: angle = p.waistTwist; ax = 0.0f; ay = 1.0f; break;
            case BONE_CHEST: angle = p.chestLean; break;
            case BONE_THIGH_R: angle = p.legSwing; break;
            case BONE_THIGH_L: angle = -p.legSwing; break;
            case BONE_SHIN_R: angle = -0.5f * fabsf(p.legSwing); break;
            case BONE_SHIN_L: angle = -0.5f * fabsf(p.legSwing); break;
            case BONE_SHOULDER_R: angle = p.armRight; break;
            case BONE_SHOULDER_L: angle = p.armLeft; break;
            case BONE_ELBOW_R: angle = p.elbowRight; break;
            case BONE_ELBOW_L: angle = p.elbowLeft; break;
            case BONE_ROCK: rockPlace(rig.rockIndex[i], t, p.rockDrop, place); angle = 0.03f * t; ax = 0; ay = 1; break;
            case BONE_HEAD:
                // Turned only in the frames the game holds it in: a slow look
                // from side to side as it sways between 665 and 670.
                angle = t >= 660 && t <= 680 ? 0.1f * (t - 667.5f) : 0.0f;
                ax = 0.0f;
                ay = 1.0f;
                break;
            default: break;
            }
            std::vector<float> key = turnKey(ax, ay, 1.0f - ax - ay, angle);
            turns.insert(turns.end(), key.begin(), key.end());
            places.insert(places.end(), place, place + 3);
        }
        XFileAnimation& animation = addAnimation(rig.scene, set, name, target);
        addKeys(animation, 0, times, turns);
        addKeys(animation, 2, times, places);
    }
}

// The body's bones in part order; the head is the 26th (part 25).
// Model units: the golem stands some 150 high, facing -z; the game draws
// it mirrored, so its right (-x here) shows on its right.
inline std::vector<RigBone> golemBodyBones() {
    std::vector<RigBone> bones = {
        {"hips", -1, {0, 60, 0}, {-30, -12, -20}, {30, 14, 20}, 0},                 // 0
        {"waist", 0, {0, 14, 0}, {-26, 0, -18}, {26, 20, 18}, 0},                   // 1
        {"chest", 1, {0, 20, 0}, {-44, 0, -26}, {44, 50, 26}, 0},                   // 2
        {"thigh_r", 0, {-20, -8, 0}, {-10, -30, -10}, {10, 0, 10}, 0},              // 3
        {"shin_r", 3, {0, -30, 0}, {-11, -22, -12}, {11, 0, 12}, 0},                // 4
        {"foot_r", 4, {0, -22, 0}, {-13, -6, -20}, {13, 0, 12}, 1},                 // 5
        {"thigh_l", 0, {20, -8, 0}, {-10, -30, -10}, {10, 0, 10}, 0},               // 6
        {"shin_l", 6, {0, -30, 0}, {-11, -22, -12}, {11, 0, 12}, 0},                // 7
        {"foot_l", 7, {0, -22, 0}, {-13, -6, -20}, {13, 0, 12}, 1},                 // 8
        {"pauldron_r", 2, {-44, 44, 0}, {-16, -4, -18}, {10, 14, 18}, 1},           // 9
        {"pauldron_l", 2, {44, 44, 0}, {-10, -4, -18}, {16, 14, 18}, 1},            // 10
        {"core", 2, {0, 26, -27}, {-7, -7, -4}, {7, 7, 2}, 2},                      // 11
    };
    for (int32_t k = 0; k < GOLEM_ROCKS; ++k) {   // 12 .. 24
        float s = 5.0f + (float)(k % 3) * 2.0f;
        RigBone rock = {"", 2, {0, 0, 0}, {-s, -s, -s}, {s, s, s}, 1};
        snprintf(rock.name, sizeof rock.name, "iwa%02d", (int)k);
        bones.push_back(rock);
    }
    bones.push_back({"head", 2, {0, 50, -4}, {-14, 0, -16}, {14, 22, 12}, 0});   // 25
    bones.push_back({"eye", 25, {0, 12, -16}, {-9, -2, -1}, {9, 3, 0}, 2});      // 26
    return bones;
}

inline int32_t golemBoneMotion(int32_t i) {
    static const int32_t MOTIONS[12] = {BONE_HIPS, BONE_WAIST, BONE_CHEST, BONE_THIGH_R, BONE_SHIN_R, BONE_STILL,
                                        BONE_THIGH_L, BONE_SHIN_L, BONE_STILL, BONE_STILL, BONE_STILL, BONE_STILL};
    if (i < 12) return MOTIONS[i];
    if (i < 12 + GOLEM_ROCKS) return BONE_ROCK;
    if (i == 12 + GOLEM_ROCKS) return BONE_HEAD;
    return BONE_STILL;
}

struct GolemColours {
    float stone[3];
    float dark[3];
    float glow[3];
    const char* texture;   // the stone's picture, beside the model
};
constexpr GolemColours GOLEM_COLOURS = {{0.75f, 0.68f, 0.55f}, {0.5f, 0.45f, 0.38f}, {0.4f, 1.0f, 0.6f}, "golem_g.bmp"};
constexpr GolemColours DARK_GOLEM_COLOURS = {{0.35f, 0.3f, 0.42f}, {0.22f, 0.2f, 0.28f}, {1.0f, 0.3f, 0.3f},
                                             "golem_d.bmp"};

inline std::vector<XFileMaterial> golemMaterials(const GolemColours& c) {
    return {shapeMaterial("golem_stone", c.stone[0], c.stone[1], c.stone[2], c.texture),
            shapeMaterial("golem_dark", c.dark[0], c.dark[1], c.dark[2], c.texture),
            shapeMaterial("golem_glow", c.glow[0], c.glow[1], c.glow[2])};
}

inline Rig startRig(const char* top, const GolemColours& colours) {
    Rig rig;
    addFrame(rig.scene, top, -1);
    rig.mesh = shapeMesh("golem_mesh", 0);
    rig.mesh.materials = golemMaterials(colours);
    return rig;
}

inline XFileScene finishRig(Rig& rig, const std::vector<RigBone>& bones) {
    rig.scene.meshes.push_back(rig.mesh);
    animateRig(rig, bones);
    return rig.scene;
}

inline XFileScene golemBodyScene(const GolemColours& colours) {
    Rig rig = startRig("golem", colours);
    std::vector<RigBone> bones = golemBodyBones();
    for (size_t i = 0; i < bones.size(); ++i) {
        int32_t motion = golemBoneMotion((int32_t)i);
        addRigBone(rig, bones[i], motion, motion == BONE_ROCK ? (int32_t)i - 12 : -1);
    }
    return finishRig(rig, bones);
}

// An arm: the body's hips, waist and chest (no boxes: the body draws them)
// carry the shoulder, the upper arm, the forearm and the fist. The fist's
// crystal frame is the point the game exports and punches from.
inline XFileScene golemArmScene(const GolemColours& colours, bool right) {
    Rig rig = startRig(right ? "golem_arm_r" : "golem_arm_l", colours);
    float side = right ? -1.0f : 1.0f;
    std::vector<RigBone> bones = {
        {"hips", -1, {0, 60, 0}, {0, 0, 0}, {0, 0, 0}, -1},
        {"waist", 0, {0, 14, 0}, {0, 0, 0}, {0, 0, 0}, -1},
        {"chest", 1, {0, 20, 0}, {0, 0, 0}, {0, 0, 0}, -1},
        {"kata", 2, {side * 58, 40, 0}, {-14, -34, -14}, {14, 6, 14}, 0},
        {"hiji", 3, {0, -34, 0}, {-13, -36, -13}, {13, 0, 13}, 1},
        {"te", 4, {0, -36, 0}, {-17, -28, -17}, {17, 0, 17}, 0},
        {"crystal", 5, {0, -20, 0}, {0, 0, 0}, {0, 0, 0}, -1},
    };
    // The shoulder, elbow, hand and fist crystal of that side: "kata_r" ...
    for (size_t i = 3; i < bones.size(); ++i) {
        size_t n = strlen(bones[i].name);
        snprintf(bones[i].name + n, sizeof bones[i].name - n, "%s", right ? "_r" : "_l");
    }
    const int32_t motions[7] = {BONE_HIPS, BONE_WAIST, BONE_CHEST, right ? BONE_SHOULDER_R : BONE_SHOULDER_L,
                                right ? BONE_ELBOW_R : BONE_ELBOW_L, BONE_STILL, BONE_STILL};
    for (size_t i = 0; i < bones.size(); ++i) addRigBone(rig, bones[i], motions[i]);
    return finishRig(rig, bones);
}

// The crystal on a fist: two crossed, pointed slabs, drawn unskinned.
inline XFileScene golemCrystalScene(const GolemColours& colours) {
    XFileScene scene = {};
    int32_t top = addFrame(scene, "golem_crystal", -1);
    XFileMesh mesh = shapeMesh("golem_crystal_mesh", top);
    mesh.materials = {shapeMaterial("crystal", colours.glow[0], colours.glow[1], colours.glow[2])};
    const float aLo[3] = {-6, -18, -2}, aHi[3] = {6, 18, 2};
    const float bLo[3] = {-2, -14, -6}, bHi[3] = {2, 14, 6};
    addBox(mesh, aLo, aHi, 0);
    addBox(mesh, bLo, bHi, 0);
    scene.meshes.push_back(mesh);
    return scene;
}

// ---- The crystal golem: a floating torso of crystal (its motion ranges 0
// hover 20-200 ... 12 collapse 1820-2120, 13 the broken hover 2140-2440),
// the core that rides in it, and its two hands.
inline XFileScene crystalGolemPart(const char* top, int32_t part) {
    using namespace skinned_shapes;
    XFileScene scene = {};
    int32_t root = addFrame(scene, top, -1);
    int32_t body = addFrame(scene, "body", root, 0.0f, 40.0f, 0.0f);
    XFileMesh mesh = shapeMesh("cyg_mesh", root);
    mesh.materials = {shapeMaterial("cyg_crystal", 0.55f, 0.75f, 1.0f, "cyg.bmp"),
                      shapeMaterial("cyg_core", 1.0f, 0.45f, 0.8f)};
    if (part == 0) {   // the torso: shards around an open heart
        const float lo[4][3] = {{-40, -10, -20}, {-50, 30, -24}, {30, 30, -24}, {-20, 60, -20}};
        const float hi[4][3] = {{40, 20, 20}, {-30, 70, 24}, {50, 70, 24}, {20, 90, 20}};
        for (int i = 0; i < 4; ++i) addBoneBox(mesh, scene, body, lo[i], hi[i], 0);
    } else if (part == 1) {   // the core
        const float lo[3] = {-12, 28, -12}, hi[3] = {12, 52, 12};
        addBoneBox(mesh, scene, body, lo, hi, 1);
    } else {   // a hand: palm and three fingers
        const float palmLo[3] = {-22, -8, -22}, palmHi[3] = {22, 8, 22};
        addBoneBox(mesh, scene, body, palmLo, palmHi, 0);
        for (int i = 0; i < 3; ++i) {
            float x = -16.0f + 16.0f * (float)i;
            const float lo[3] = {x - 5, -6, -52}, hi[3] = {x + 5, 6, -22};
            addBoneBox(mesh, scene, body, lo, hi, 0);
        }
    }
    scene.meshes.push_back(mesh);
    // Hovering: a slow rise and fall and a turn, the broken hover lower and
    // tilted, the collapse sinking away.
    int32_t set = addAnimationSet(scene, "motion");
    XFileAnimation& hover = addAnimation(scene, set, "body_motion", "body");
    std::vector<uint32_t> times;
    std::vector<float> turns, places;
    for (int32_t f = 0; f <= LAST_FRAME; f += KEY_STEP) {
        float t = (float)f;
        float y = 40.0f + 6.0f * sinf(t * 0.05f);
        float tilt = 0.0f;
        if (t >= 1820 && t < 2121) y -= 60.0f * smooth(span(t, 1820, 2100)), tilt = 0.5f * span(t, 1820, 2100);
        if (t >= 2140) y -= 20.0f, tilt = 0.3f;
        times.push_back((uint32_t)f * TICKS_PER_FRAME);
        std::vector<float> key = turnKey(1.0f, 0.0f, 0.0f, tilt);
        turns.insert(turns.end(), key.begin(), key.end());
        places.insert(places.end(), {0.0f, y, 0.0f});
    }
    addKeys(hover, 0, times, turns);
    addKeys(hover, 2, times, places);
    return scene;
}

// Every golem model the game can ask for, by its path in the game folder.
struct GolemModelFile {
    const char* path;
    XFileScene scene;
};
inline std::vector<GolemModelFile> golemModelFiles() {
    return {{"xfile2/golem_g/golem_g01.x", golemBodyScene(GOLEM_COLOURS)},
            {"xfile2/golem_g/golem_g02.x", golemArmScene(GOLEM_COLOURS, true)},
            {"xfile2/golem_g/golem_g03.x", golemArmScene(GOLEM_COLOURS, false)},
            {"xfile2/golem_g/golem_crystal01.x", golemCrystalScene(GOLEM_COLOURS)},
            {"xfile2/d_golem_g/golem_g01.x", golemBodyScene(DARK_GOLEM_COLOURS)},
            {"xfile2/d_golem_g/golem_g02.x", golemArmScene(DARK_GOLEM_COLOURS, true)},
            {"xfile2/d_golem_g/golem_g03.x", golemArmScene(DARK_GOLEM_COLOURS, false)},
            {"xfile2/d_golem_g/golem_crystal01.x", golemCrystalScene(DARK_GOLEM_COLOURS)},
            {"xfile2/crystal_gorem/cyg_body.X", crystalGolemPart("cyg_body", 0)},
            {"xfile2/crystal_gorem/cyg_core.X", crystalGolemPart("cyg_core", 1)},
            {"xfile2/crystal_gorem/cyg_r.X", crystalGolemPart("cyg_r", 2)},
            {"xfile2/crystal_gorem/cyg_l.X", crystalGolemPart("cyg_l", 2)}};
}

}  // namespace golem_shapes
