// The paid week's shower, seen on the real OpenGL backend: a saved game on
// the night of the week's last day opens its shop by the pad, the night's
// visitors come and go, and the player confirms through the report to the
// payment. From the frame the payment is settled the report rains
// confetti-coloured coins over the payment board, every frame, across the
// screen; none are drawn before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/save_file.h"
#include "engine/story_flags.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/harness/shop_day.h"
#include "tests/harness/tick_observer.h"

namespace {

constexpr int32_t W = 640;
constexpr int32_t H = 480;
constexpr int32_t PAYMENT_DAY = 7;     // the first week's last day
constexpr int32_t NIGHT_PHASE = 3;
constexpr int32_t NIGHT_MONEY = 12000;
// Where the payment board rests once it has slid in.
constexpr int32_t BOARD_LEFT = 64, BOARD_TOP = 48, BOARD_RIGHT = 576, BOARD_BOTTOM = 432;

void nightOfThePaymentDay(GameState& game) {
    game.date = PAYMENT_DAY;
    game.dayPhase = NIGHT_PHASE;
    game.money = NIGHT_MONEY;
    game.storyFlags[FLAG_SELLERS] = 1;
}

// A pixel of the shower: one of its saturated hues (a primary or two at
// full strength, the third off), which neither the board, its digits and
// stamp, the money display nor the blurred shop behind them hold.
bool showerPixel(uint32_t argb) {
    int32_t r = (int32_t)(argb >> 16 & 0xFF), g = (int32_t)(argb >> 8 & 0xFF), b = (int32_t)(argb & 0xFF);
    int32_t hi = r > g ? (r > b ? r : b) : (g > b ? g : b);
    int32_t lo = r < g ? (r < b ? r : b) : (g < b ? g : b);
    return hi >= 120 && lo <= 16;
}

struct ShowerFrame {
    int32_t sinceSettled;   // payment frames since the shower's first
    int32_t overBoard;      // shower pixels inside the board
    int32_t left;           // and in the screen's left and right halves
    int32_t right;
};
std::vector<ShowerFrame> gShowerFrames;

void lookAtThePayment() {
    const DayReportState& r = gDayReport;
    if (gGameMode != GAME_MODE_OVERLAY || !r.paymentDay) return;
    static std::vector<uint32_t> pixels((size_t)W * H);
    if (!harnessReadFrame(pixels.data(), W, H)) return;
    // While the payment counts up, its end is not yet set.
    ShowerFrame f = {r.payEndFrame > 0 ? r.paymentFrame - r.payEndFrame : -1, 0, 0, 0};
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            if (!showerPixel(pixels[(size_t)y * W + x])) continue;
            bool board = x >= BOARD_LEFT && x < BOARD_RIGHT && y >= BOARD_TOP && y < BOARD_BOTTOM;
            f.overBoard += board;
            (x < W / 2 ? f.left : f.right)++;
        }
    gShowerFrames.push_back(f);
}

}  // namespace

TEST(EffectSpritePixelsReport, APaidWeekRainsCoinsOverThePaymentBoard) {
    HarnessOptions options = harnessDrawingOptions();
    options.seed = 20240611;
    ASSERT_TRUE(harnessBootSavedGame(options, nightOfThePaymentDay));
    ASSERT_EQ(gShopFloor.shopFloorState, SHOP_FLOOR_WALKING);
    // "Open Store", as the shop day's player opens it.
    gShopFloor.shopFloorState = SHOP_FLOOR_OPEN;
    beginShopDay();
    int32_t ticks = 0;
    while (gGameMode != GAME_MODE_OVERLAY && ticks < SHOP_DAY_MAX_TICKS) holdButtons(shopDayButtons(ticks++), 1);
    ASSERT_EQ(gGameMode, GAME_MODE_OVERLAY) << "the night's report opens after its visitors";

    gShowerFrames.clear();
    harnessObserveFrames(lookAtThePayment);
    for (ticks = 0; gGameMode == GAME_MODE_OVERLAY && !gDayReport.leaving && ticks < 3000; ++ticks)
        holdButtons(ticks % 2 ? BUTTON_CONFIRM : 0, 1);
    harnessObserveFrames(nullptr);
    ASSERT_TRUE(gDayReport.paymentDay);
    ASSERT_FALSE(gDayReport.paidShort) << "12,000 pays the first week's 10,000";

    int32_t before = 0, beforeFrames = 0, showerFrames = 0;
    for (const ShowerFrame& f : gShowerFrames) {
        if (f.sinceSettled < 0) {
            before = std::max(before, f.left + f.right);
            ++beforeFrames;
            continue;
        }
        ++showerFrames;
        // The first coins fall in above the board and reach it some 15 frames on.
        if (f.sinceSettled < 20) continue;
        EXPECT_GT(f.overBoard, 40) << "coins over the board, frame " << f.sinceSettled << " of the shower";
        EXPECT_GT(f.left, 20) << "frame " << f.sinceSettled;
        EXPECT_GT(f.right, 20) << "frame " << f.sinceSettled;
    }
    EXPECT_GT(beforeFrames, 60) << "the board slides in and the payment counts up first";
    EXPECT_EQ(before, 0) << "nothing of the shower's hues before the payment is settled";
    EXPECT_GE(showerFrames, 100) << "the shower falls until the player leaves the report";
    harnessShutdown();
}
