// tools/sea_boss_shapes.h: the model bosses of the arena, built from boxes
// like the crab (tools/skinned_shapes.h): the jellyfish, whose two tentacle
// tips "shokushu_l" and "shokushu_r" a model table row exports as parts 1
// and 2 (its strikes start from them); the caterpillar, a head and four
// body segments that ripple; and the devil hand, a palm and four fingers
// that curl. Each has one looping animation set, so every motion of its
// kind's motion table moves it. Model units: 25 to a world unit at the
// kinds' scale 1.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "tools/skinned_shapes.h"

namespace sea_boss_shapes {

// Boxes (lo, hi in the frame's rest space, material) that all follow the
// frame's bone, under one skin weight list.
struct BoneBox {
    float lo[3];
    float hi[3];
    int32_t material;
};
inline void addBoneBoxes(XFileMesh& mesh, const XFileScene& scene, int32_t frame, std::initializer_list<BoneBox> boxes) {
    int32_t first = (int32_t)(mesh.positions.size() / 3);
    float place[3];
    skinned_shapes::restPlace(scene, frame, place);
    for (const BoneBox& b : boxes) {
        const float lo[3] = {b.lo[0] + place[0], b.lo[1] + place[1], b.lo[2] + place[2]};
        const float hi[3] = {b.hi[0] + place[0], b.hi[1] + place[1], b.hi[2] + place[2]};
        addBox(mesh, lo, hi, b.material);
    }
    skinned_shapes::addBone(mesh, scene, frame, first);
}

// A bob of a frame about its rest place: up by `lift` and back, over
// `period` ticks (4,800 a second).
inline void addBob(XFileScene& scene, int32_t set, const char* name, const char* target, const float rest[3],
                   float lift, uint32_t period) {
    using namespace skinned_shapes;
    XFileAnimation& bob = addAnimation(scene, set, name, target);
    addKeys(bob, 2, {0, period / 2, period},
            {rest[0], rest[1], rest[2], rest[0], rest[1] + lift, rest[2], rest[0], rest[1], rest[2]});
}

// A swing of a frame about an axis by `angle` and back.
inline void addSwing(XFileScene& scene, int32_t set, const char* name, const char* target, float ax, float ay,
                     float az, float angle, uint32_t period) {
    using namespace skinned_shapes;
    XFileAnimation& swing = addAnimation(scene, set, name, target);
    addKeys(swing, 0, {0, period / 2, period},
            joined({rotationKey(ax, ay, az, 0.0f), rotationKey(ax, ay, az, angle), rotationKey(ax, ay, az, 0.0f)}));
}

}  // namespace sea_boss_shapes

// The jellyfish ("xfile2/kurage/kurage_01.x", and the red one's copy): a
// bell ("kasa") over the arena with two tentacles hanging from it, each
// ending in a tip frame 140 below the bell. The tips are where it is hit:
// from its height of 6 they hang to about 2.5 above the ground at the red
// one's scale of 0.8 (1.6 at the plain one's 1.0), within a blow's reach.
inline XFileScene jellyfishScene(const char* texture) {
    using namespace skinned_shapes;
    using namespace sea_boss_shapes;
    XFileScene scene = {};
    int32_t top = addFrame(scene, "kurage", -1);
    int32_t bell = addFrame(scene, "kasa", top, 0.0f, 30.0f, 0.0f);
    int32_t armL = addFrame(scene, "ude_l", bell, -25.0f, -10.0f, 0.0f);
    int32_t armR = addFrame(scene, "ude_r", bell, 25.0f, -10.0f, 0.0f);
    int32_t tipL = addFrame(scene, "shokushu_l", armL, 0.0f, -130.0f, 0.0f);
    int32_t tipR = addFrame(scene, "shokushu_r", armR, 0.0f, -130.0f, 0.0f);
    XFileMesh mesh = shapeMesh("kurage_mesh", top);
    mesh.materials = {shapeMaterial("kurage_body", 1.0f, 1.0f, 1.0f, texture),
                      shapeMaterial("kurage_core", 1.0f, 0.9f, 0.6f)};
    addBoneBoxes(mesh, scene, bell, {{{-45, -10, -45}, {45, 30, 45}, 0}, {{-30, 30, -30}, {30, 45, 30}, 1}});
    for (int32_t arm : {armL, armR}) addBoneBoxes(mesh, scene, arm, {{{-5, -130, -5}, {5, 0, 5}, 0}});
    for (int32_t tip : {tipL, tipR}) addBoneBoxes(mesh, scene, tip, {{{-8, -12, -8}, {8, 0, 8}, 1}});
    scene.meshes.push_back(mesh);
    int32_t set = addAnimationSet(scene, "drift");
    const float bellRest[3] = {0.0f, 30.0f, 0.0f};
    addBob(scene, set, "kasa_pulse", "kasa", bellRest, 8.0f, 9600);
    addSwing(scene, set, "ude_l_sway", "ude_l", 0, 0, 1, 0.5f, 7200);
    addSwing(scene, set, "ude_r_sway", "ude_r", 0, 0, 1, -0.5f, 7200);
    return scene;
}

// The caterpillar ("xfile2/boss_omu/omu_boss_01.x"): a head ("atama") and
// four body segments ("do1" .. "do4") in a row behind it that rise in turn.
inline XFileScene caterpillarScene() {
    using namespace skinned_shapes;
    using namespace sea_boss_shapes;
    XFileScene scene = {};
    int32_t top = addFrame(scene, "omu", -1);
    XFileMesh mesh = shapeMesh("omu_mesh", top);
    mesh.materials = {shapeMaterial("omu_body", 1.0f, 1.0f, 1.0f, "omu_boss.bmp"),
                      shapeMaterial("omu_eye", 0.9f, 0.2f, 0.2f)};
    int32_t head = addFrame(scene, "atama", top, 0.0f, 25.0f, 50.0f);
    addBoneBoxes(mesh, scene, head, {{{-25, -25, -20}, {25, 25, 20}, 0}, {{-18, 5, 20}, {18, 15, 24}, 1}});
    int32_t set = addAnimationSet(scene, "crawl");
    const float headRest[3] = {0.0f, 25.0f, 50.0f};
    addBob(scene, set, "atama_nod", "atama", headRest, 6.0f, 4800);
    for (int32_t k = 1; k <= 4; ++k) {
        char name[16], anim[24];
        snprintf(name, sizeof name, "do%d", (int)k);
        snprintf(anim, sizeof anim, "do%d_ripple", (int)k);
        float z = 50.0f - 38.0f * (float)k;
        int32_t segment = addFrame(scene, name, top, 0.0f, 20.0f, z);
        addBoneBoxes(mesh, scene, segment, {{{-22, -20, -18}, {22, 20, 18}, 0}});
        const float rest[3] = {0.0f, 20.0f, z};
        addBob(scene, set, anim, name, rest, 8.0f, 2400 + 600 * (uint32_t)k);
    }
    scene.meshes.push_back(mesh);
    return scene;
}

// The devil hand ("xfile2/maou/maou_02.X"): a palm ("te") and four fingers
// ("yubi1" .. "yubi4") that curl and open.
inline XFileScene devilHandScene() {
    using namespace skinned_shapes;
    using namespace sea_boss_shapes;
    XFileScene scene = {};
    int32_t top = addFrame(scene, "maou", -1);
    int32_t palm = addFrame(scene, "te", top, 0.0f, 30.0f, 0.0f);
    XFileMesh mesh = shapeMesh("maou_mesh", top);
    mesh.materials = {shapeMaterial("maou_skin", 1.0f, 1.0f, 1.0f, "maou.bmp"),
                      shapeMaterial("maou_nail", 0.3f, 0.05f, 0.1f)};
    addBoneBoxes(mesh, scene, palm, {{{-40, -10, -35}, {40, 10, 35}, 0}});
    int32_t set = addAnimationSet(scene, "grasp");
    for (int32_t k = 1; k <= 4; ++k) {
        char name[16], anim[24];
        snprintf(name, sizeof name, "yubi%d", (int)k);
        snprintf(anim, sizeof anim, "yubi%d_curl", (int)k);
        int32_t finger = addFrame(scene, name, palm, -30.0f + 20.0f * (float)(k - 1), 0.0f, 35.0f);
        addBoneBoxes(mesh, scene, finger, {{{-7, -7, 0}, {7, 7, 45}, 0}, {{-7, -7, 45}, {7, 7, 52}, 1}});
        addSwing(scene, set, anim, name, 1, 0, 0, 0.9f, 6000 + 400 * (uint32_t)k);
    }
    scene.meshes.push_back(mesh);
    return scene;
}
