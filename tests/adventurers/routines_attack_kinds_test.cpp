// The attack objects the eight adventurers' attacks and skills make,
// started from the pad through the player's tick on an empty floor: each
// routine's kinds appear at their frames, as many objects each time as the
// kind makes, and no other kind appears.
#include <gtest/gtest.h>

#include "tests/adventurers/routine_stage.h"

namespace {

using RoutineAttackKinds = RoutineStage;

constexpr int32_t ATTACK = -1;   // the attack button, not a skill

}  // namespace

TEST_F(RoutineAttackKinds, EachRoutineMakesItsKindAtItsFrames) {
    struct Case {
        const char* name;
        int32_t adventurer;
        int32_t skill;   // the skill id, or ATTACK
        bool critical;
        int32_t kind;
        Frames frames;   // one entry per object
    };
    const Case CASES[] = {
        {"Vuror's swing", VUROR, ATTACK, false, 2, {4}},
        {"Vuror's critical swing", VUROR, ATTACK, true, 84, {4}},
        {"Vuror's spin", VUROR, 0, false, 34, {5}},
        {"Vuror's guard strike", VUROR, 1, false, 81, {12}},
        {"Rerado's thrust, no clone", RERADO, ATTACK, false, 3, {4}},
        {"Rerado's dash", RERADO, 1, false, 62, {5}},
        {"Rerado's throw", RERADO, 2, false, 83, {8}},
        {"Zirezuz's blast", ZIREZUZ, 0, false, 96, {24}},
        {"Zirezuz's beam", ZIREZUZ, 1, false, 97, {26}},
        {"Zirezuz's barrage", ZIREZUZ, 2, false, 98, framesFrom(16, 54, 2)},
        {"Zirezuz's orbit", ZIREZUZ, 3, false, 106, Frames(8, 32)},
        {"Zazuru's volley", ZAZURU, 0, false, 99, {20}},
        {"Zazuru's bouncing shot", ZAZURU, 1, false, 100, {20}},
        {"Zazuru's rain", ZAZURU, 2, false, 105, Frames(8, 16)},
        {"Zuzi's first blow", ZUZI, ATTACK, false, 91, {7}},
        {"Zuzi's rush", ZUZI, 0, false, 95, {24}},
        {"Zuzi's grab", ZUZI, 1, false, 133, {4}},
        {"Doda's thrust", DODA, ATTACK, false, 88, {16}},
        {"Doda's charge", DODA, 0, false, 62, {5}},
        {"Doda's flurry", DODA, 1, false, 102, framesFrom(1, 59, 2)},
        {"Doda's sweep", DODA, 2, false, 103, {5}},
        {"Doda's stand", DODA, 3, false, 81, {12}},
        {"Dedar's rush", DEDAR, 0, false, 130, {30}},
        {"Dedar's shadow", DEDAR, 1, false, 131, {1}},
        {"Zoze's skill", ZOZE, 0, false, 155, {1}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        choose(c.adventurer);
        if (c.critical) criticalChance(1.0f);
        int32_t state = ACTION_ATTACK;
        if (c.skill == ATTACK) {
            pressAttack();
        } else {
            int32_t slot = 0;
            while (gSkillSlots[c.adventurer][slot] != c.skill) ++slot;
            pressSkill(slot);
            state = ACTION_SKILL_FIRST + c.skill;
        }
        ASSERT_TRUE(finish());
        EXPECT_EQ(attackFrames(c.kind, state), c.frames);
        EXPECT_EQ(objectsMade(), c.frames.size()) << "no other kind";
    }
}
