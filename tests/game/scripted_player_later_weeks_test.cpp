// The scripted player past the first two weeks: from the Amber Garden's
// start (the campaign's save, in the second week) a player who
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
constexpr int32_t FOURTH_DEBT = 200000;

// The debt paid in full on its day.
bool paidOn(const ScriptedPlayerRun& run, int32_t date, int32_t debt) {
    for (int32_t i = 0; i < run.dayCount; ++i)
        if (run.days[i].date == date)
            return run.days[i].quota == debt && run.days[i].paid == debt && !run.days[i].paymentShort;
    return false;
}

}  // namespace

// Played to the fourth week's payment: the second week's 30,000, the third
// week's 80,000 and the fourth week's 200,000 are paid from the shop's trade
// alone.
TEST(ScriptedPlayer, FromTheAmberGardensStartTheSecondThirdAndFourthDebtsArePaid) {
    ASSERT_TRUE(campaign::bootOnStart(campaign::AMBER_GARDEN_START));
    ASSERT_LE(runningGameState().date, SECOND_PAYMENT_DATE);
    ScriptedPlayerOptions play;
    play.visitMarkedPlaces = true;
    play.lastDate = FOURTH_PAYMENT_DATE;
    const ScriptedPlayerRun run = playScriptedDays(play);
    printScriptedDays(run, "the garden's start to the fourth payment");
    EXPECT_STREQ(run.failure, "");
    EXPECT_FALSE(run.paymentMissed);
    EXPECT_EQ(run.paymentsMade, 3) << "the second, third and fourth weeks' debts paid";
    EXPECT_TRUE(paidOn(run, THIRD_PAYMENT_DATE, THIRD_DEBT)) << "the third week's 80,000 paid on its day";
    EXPECT_TRUE(paidOn(run, FOURTH_PAYMENT_DATE, FOURTH_DEBT)) << "the fourth week's 200,000 paid on its day";
    harnessShutdown();
}
