// tests/adventurers/party_on_flat_ground.h: the party as the control's
// tests start it: member 0 with the given model, the follower and the fairy
// beside it, full HP and the given SP, no pickup near, an empty gem queue,
// no random shot, fully shown, over flat ground as the ground probe leaves
// it.
#pragma once
#include "adventurers/adventurers.h"

inline void standPartyOnFlatGround(PartyState& p, int32_t leaderModel, int32_t followerModel, float sp) {
    p = PartyState{};
    p.models[0] = leaderModel;
    p.models[1] = followerModel;
    p.models[2] = FAIRY_MODEL;
    p.positions[2] = Vector3{2.0f, 3.0f, 0.0f};
    p.hp = p.hpShown = 100.0f;
    p.sp = p.spShown = sp;
    p.nearestPickup = -1;
    for (int32_t& k : p.gemQueue) k = -1;
    p.randomShot = -1;
    p.leaderAlpha = 255;
    for (CollisionHit& g : p.ground) {
        g.block = -1;
        g.normalY = 1.0f;
    }
}
