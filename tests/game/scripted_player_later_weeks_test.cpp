// The scripted player past the first two weeks: from the Obsidian Tower's
// start (the campaign's save, on the second payment's day) a player who
// follows the story, looking in at the town's marked places each phase, and
// keeps the shop, her stock growing with her purse. Prints its money by day.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/campaign.h"
#include "tests/harness/scripted_player.h"

namespace {

// 0-based payment days: the second, third and fourth weeks'.
constexpr int32_t SECOND_PAYMENT_DATE = 14;
constexpr int32_t THIRD_PAYMENT_DATE = 21;
constexpr int32_t FOURTH_PAYMENT_DATE = 28;
constexpr int32_t THIRD_DEBT = 80000;

}  // namespace

// Played to the fourth week's payment, or to the first payment that falls
// short: the second week's 30,000 and the third week's 80,000 are paid from
// the shop's trade alone. The fourth week's 200,000 is not yet earned by
// her; the run goes on to it to print how far she gets.
TEST(ScriptedPlayer, FromTheTowersStartTheSecondAndThirdDebtsArePaid) {
    ASSERT_TRUE(campaign::bootOnStart(campaign::OBSIDIAN_TOWER_START));
    ASSERT_LE(runningGameState().date, SECOND_PAYMENT_DATE);
    ScriptedPlayerOptions play;
    play.visitMarkedPlaces = true;
    play.lastDate = FOURTH_PAYMENT_DATE;
    const ScriptedPlayerRun run = playScriptedDays(play);
    printScriptedDays(run, "the tower's start toward the fourth payment");
    EXPECT_STREQ(run.failure, "");
    EXPECT_GE(run.paymentsMade, 2) << "the second and third weeks' debts paid";
    bool thirdPaid = false;
    for (int32_t i = 0; i < run.dayCount; ++i)
        if (run.days[i].date == THIRD_PAYMENT_DATE)
            thirdPaid = run.days[i].quota == THIRD_DEBT && run.days[i].paid == THIRD_DEBT && !run.days[i].paymentShort;
    EXPECT_TRUE(thirdPaid) << "the third week's 80,000 paid on its day";
    harnessShutdown();
}
