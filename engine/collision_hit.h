// engine/collision_hit.h: what a ground query or a segment cast against the
// map's collision found, kept by every record that stands on the ground.
#pragma once
#include <cstdint>

struct CollisionHit {
    float normalX, normalY, normalZ;   // unit
    float floorHeight;                 // ground query only
    int32_t triangle;
    int32_t block;
    int32_t candidate;                 // segment cast only: 0 the main block or first piece, then in order
    int32_t floorFlag;                 // ground query only: 0 none, 1 in water, 2 on snow
    float surfaceHeight;               // ground query only: the water or snow height
    float a, b, c, d;                  // the plane of the hit triangle
    // Ground query only: the point as tested in the found block's own
    // coordinates (those of its triangles), and the map cell's quarter
    // turns and the placed slot's angle that took it there.
    float localX, localZ;
    int32_t cellTurns;
    float slotYaw;
};
