// adventurers/action_routines.h: the adventurers' attack and skill routines,
// one per adventurer and action; each advances the party's actionFrame once
// per tick and ends by setting actionState and actionFrame to 0. The dungeon
// control picks the routine by action state and member 0's model. The steps
// the routines share are below (adventurers/action_routines.cpp).
#pragma once
#include <cstdint>

#include "engine/math.h"

struct PartyState;

void runVuAttack(PartyState& party);
void runVuSkill1(PartyState& party);
void runVuSkill2(PartyState& party);
void runReAttack(PartyState& party);
void runReSkill1(PartyState& party);
void runReSkill2(PartyState& party);
void runReSkill3(PartyState& party);
void runZiAttack(PartyState& party);
void runZiSkill1(PartyState& party);
void runZiSkill2(PartyState& party);
void runZiSkill3(PartyState& party);
void runZiSkill4(PartyState& party);
void runZiSkill5(PartyState& party);
void runZaAttack(PartyState& party);
void runZaSkill1(PartyState& party);
void runZaSkill2(PartyState& party);
void runZaSkill3(PartyState& party);
void runZaSkill4(PartyState& party);
void runZuAttack(PartyState& party);
void runZuAttack2(PartyState& party);
void runZuSkill1(PartyState& party);
void runZuSkill2(PartyState& party);
void runZuSkill3(PartyState& party);
void runZuSkill4(PartyState& party);
void runDoAttack(PartyState& party);
void runDoSkill1(PartyState& party);
void runDoSkill2(PartyState& party);
void runDoSkill3(PartyState& party);
void runDoSkill4(PartyState& party);
void runDeAttack(PartyState& party);
void runDeSkill1(PartyState& party);
void runDeSkill2(PartyState& party);
void runDeSkill3(PartyState& party);
void runZoAttack(PartyState& party);
void runZoSkill1(PartyState& party);

// Moves member 0 and the followers to a random open cell at least 20 units
// away (with no such cell nobody moves).
void warpToRandomCell();

// ---- The steps the routines share.
// The leader's sprite direction as an angle (eighths of a turn).
float spriteAngle(const PartyState& party);
// The leader's position raised by dy.
Vector3 leaderPoint(const PartyState& party, float dy);
// Invincibility is raised to ticks, never lowered.
void raiseInvincibility(PartyState& party, int32_t ticks);
// Restarts motion m of the leader from its first frame.
void restartMotion(PartyState& party, int32_t motion);
// The leader's horizontal velocity := speed along angle (y untouched).
void setGroundVelocity(PartyState& party, float speed, float angle);
// The pad words the leader reads this tick.
int32_t heldButtons(const PartyState& party);
int32_t pressedButtons(const PartyState& party);
// At an attack's first frame: critical := 1 when a draw falls below the
// adventurer's critical chance.
void rollCritical(PartyState& party);
// When the attack is critical: a short invincibility, the hit-stop, the chime
// and the flash over the leader.
void playCriticalFlourish(PartyState& party);
// The circle under the magician as a skill starts, with its sound.
void castCircle(PartyState& party);
// One tick of a dash strike: the leader runs along her heading and leaves
// sparks (odd frames) and a streak at distance ahead, height up.
void stepDashStrike(PartyState& party, float distance, float height, float sparkScale);
// The splash of an action started in water; nothing on dry ground.
void splashIfInWater(PartyState& party);
// An attack's cancel window: once one of its objects hit, a skill button or
// the use button starts a skill in its place. True when a skill took over.
bool runCancelWindow(PartyState& party);
// The action is over: the control is free again.
void endAction(PartyState& party);
