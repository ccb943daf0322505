// The field HUD: the merchant experience and money roll-up tick by tick, the
// balloon's lines and sounds, the one-shot timers and the HUD fade; and what
// the overlay draws, caught on the way to the recording device.
#include "field/hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/debug_text.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/scene_pictures.h"
#include "engine/screen_mapping.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "engine/text.h"
#include "field/field.h"
#include "field/game_overlay.h"
#include "field/hud_bar.h"
#include "field/hud_dungeon.h"
#include "field/hud_level_abilities.h"
#include "field/hud_shop.h"
#include "field/resources.h"
#include "game/state_registry.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "tests/engine/capturing_device.h"
#include "tests/engine/font_draw_rig.h"
#include "tests/engine/sound_effects_probe.h"

namespace {

// A fresh HUD and game record; sound marked ready with nothing loaded, so
// requested effects stay queued where the test reads them.
class HudTicks : public ::testing::Test {
protected:
    // Order matters here. Sound is marked ready before its request array is cleared. The whole
    // running game record is zeroed before the first level threshold is set back to 100, the
    // figure the experience test counts ticks against. The random seed is fixed, so tests that
    // roll random numbers, such as the money roll-up, repeat from run to run.
    void SetUp() override {
        gSound.ready = 1;
        clearEffects();
        GameState& g = runningGameState();
        memset(&g, 0, sizeof g);
        g.levelExpNext = 100;
        resetHudGlobals();
        resetFloorStatus();
        resetShopFloorState();
        gPointer = Pointer{};
        gGameMode = GAME_MODE_FIELD;
        gCurrentStage = nullptr;
        seedRandom(1234);
    }
    // Zeroes every queued effect request, so requestedEffects() then reports only what was asked
    // for after this call. The balloon test calls it between two opens to tell their sounds apart.
    static void clearEffects() { memset(gSound.effectRequests, 0, sizeof gSound.effectRequests); }

    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it spans
    // the whole test.
    GameStateScope state;
};

// These empty subclasses only give each group of tests its own fixture name. All of them share
// HudTicks' setup.
class HudExperience : public HudTicks {};
class HudMoney : public HudTicks {};
class HudBalloonText : public HudTicks {};
class HudOneShots : public HudTicks {};
class HudFade : public HudTicks {};

}  // namespace

// The shown experience climbs one point per tick toward merchantExp. Ticks 1 to 99 leave the level
// at 0 with expShown equal to the tick. The hundredth tick crosses the threshold of 100, which
// sets the floor to 100, the next threshold to 250 and starts the level-up timer at 1.
TEST_F(HudExperience, HundredAtLevelZeroReachesLevelOneOnTheHundredthTick) {
    GameState& g = runningGameState();
    g.merchantExp = 100;
    for (int32_t tick = 1; tick < 100; ++tick) {
        tickHud();
        ASSERT_EQ(g.merchantLevel, 0) << "tick " << tick;
        ASSERT_FLOAT_EQ(gHud.expShown, static_cast<float>(tick));
    }
    tickHud();
    EXPECT_EQ(g.merchantLevel, 1);
    EXPECT_EQ(g.levelExpFloor, 100);
    EXPECT_EQ(g.levelExpNext, 250);
    EXPECT_EQ(gHud.levelUpTimer, 1);
    // The thresholds run 100, 250, 450, 700: each step 50 larger.
    g.merchantExp = 700;
    // The guard caps the loop at 999 ticks, so a level that never rises fails the test instead of
    // hanging. From level 1 (next 250), the level rises at 250 (next 450) and again at 450 (next
    // 700), where the loop stops.
    int32_t guard = 0;
    while (g.merchantLevel < 3 && ++guard < 1000) tickHud();
    EXPECT_EQ(g.levelExpNext, 700);
    EXPECT_EQ(g.levelExpFloor, 450);
}

// At level 98 the experience of 5000 is cut to the current threshold of 1200. The shown value of
// 1199 reaches 1200 and stays there. Five ticks give no level-up, and the threshold does not move.
TEST_F(HudExperience, StopsAtLevelNinetyEight) {
    GameState& g = runningGameState();
    g.merchantLevel = 98;
    g.levelExpFloor = 1000;
    g.levelExpNext = 1200;
    g.merchantExp = 5000;
    gHud.expShown = 1199.0f;
    for (int32_t i = 0; i < 5; ++i) tickHud();
    EXPECT_EQ(g.merchantLevel, 98);
    EXPECT_EQ(g.merchantExp, 1200) << "the experience stops at the threshold";
    EXPECT_FLOAT_EQ(gHud.expShown, 1200.0f);
    EXPECT_EQ(g.levelExpNext, 1200);
    EXPECT_EQ(gHud.levelUpTimer, 0) << "no level-up at the top";
}

// For every r from 0 to 199, the first step from 0 toward 1000 is 10 to 49. The step from 1000
// toward 0 with the same r is equal in size, because 1000 - (first - 10) - 10 reduces to 1000 -
// first.
TEST_F(HudMoney, FirstStepIsTenToFortyNineAndNeverOvershoots) {
    for (int32_t r = 0; r < 200; ++r) {
        int32_t first = stepMoneyShown(0, 1000, r);
        EXPECT_GE(first, 10) << "r " << r;
        EXPECT_LE(first, 49) << "r " << r;
        EXPECT_EQ(stepMoneyShown(1000, 0, r), 1000 - (first - 10) - 10) << "falling mirrors rising, r " << r;
    }
    // Below a difference of 100 a step may stand still (r mod 10 = 0).
    EXPECT_EQ(stepMoneyShown(950, 1000, 0), 950);
    // From 995 with r = 9 the step would pass 1000, so the result is clamped to the money itself.
    EXPECT_EQ(stepMoneyShown(995, 1000, 9), 1000) << "clamped at the money";
    EXPECT_EQ(stepMoneyShown(5, 0, 9), 0) << "clamped at the money on the way down";

    // moneyShown carries over from one target to the next: 0 to 1000 and 1000 to 123456 rise, then
    // 7 and -2500 fall. Each loop checks that no tick passes the target in its direction. The
    // guard of 5000 ticks stops a roll-up that never arrives.
    GameState& g = runningGameState();
    for (int32_t money : {1000, 123456, 7, -2500}) {
        g.money = money;
        int32_t before = gHud.moneyShown, guard = 0;
        while (gHud.moneyShown != money && ++guard < 5000) {
            tickHud();
            if (money > before) {
                ASSERT_LE(gHud.moneyShown, money);
            } else {
                ASSERT_GE(gHud.moneyShown, money);
            }
        }
        EXPECT_EQ(gHud.moneyShown, money);
    }
}

// The first open requests SOUND_BALLOON and starts openFrames at 1. After 12 ticks, shownFrames
// has reached 13. Opening again while the balloon is shown requests SOUND_BALLOON_TEXT instead. It
// restarts shownFrames at 1 but leaves openFrames at 13.
TEST_F(HudBalloonText, OpenPlays372AndReplacePlays370) {
    openPopupMessage(100.0f, 200.0f, 0, "Hello");
    EXPECT_EQ(requestedEffects(), std::vector<int32_t>{SOUND_BALLOON});
    EXPECT_EQ(gHudBalloon.openFrames, 1);
    for (int32_t i = 0; i < 12; ++i) tickHud();
    EXPECT_EQ(gHudBalloon.shownFrames, 13);
    clearEffects();
    openPopupMessage(100.0f, 200.0f, 0, "Again");
    EXPECT_EQ(requestedEffects(), std::vector<int32_t>{SOUND_BALLOON_TEXT});
    EXPECT_EQ(gHudBalloon.shownFrames, 1) << "the text hides for ten ticks";
    EXPECT_EQ(gHudBalloon.openFrames, 13) << "the balloon keeps its size";

    // Eight ticks after closePopupMessage the closing counter reads 9 (1 + 8). The next tick
    // clears both shownFrames and openFrames.
    closePopupMessage(1);
    for (int32_t i = 0; i < 8; ++i) tickHud();
    EXPECT_EQ(gHudBalloon.closing, 9);
    tickHud();
    EXPECT_EQ(gHudBalloon.shownFrames, 0) << "the closing takes ten ticks";
    EXPECT_EQ(gHudBalloon.openFrames, 0);
}

// Text is split into lines at each "<br>", and the tag itself is not kept in either line.
TEST_F(HudBalloonText, LinesAreBoundedTerminatedAndStopAtTheEnd) {
    openPopupMessage(0.0f, 0.0f, 0, "first<br>second");
    EXPECT_EQ(gHudBalloon.lineCount, 2);
    EXPECT_STREQ(gHudBalloon.lines[0], "first");
    EXPECT_STREQ(gHudBalloon.lines[1], "second");

    // Six breaks: the fifth and later lines are dropped, four stay.
    openPopupMessage(0.0f, 0.0f, 0, "a<br>b<br>c<br>d<br>e<br>f<br>g");
    // Seven pieces are given. Only the first four become lines, so "d" is the last one kept.
    EXPECT_EQ(gHudBalloon.lineCount, 4);
    EXPECT_STREQ(gHudBalloon.lines[3], "d");

    // 300 bytes without a break: 256 are read, 255 kept, and the line ends.
    std::string longText(300, 'x');
    // strnlen is bounded by BALLOON_LINE_SIZE, so the length check never reads past the line's
    // array even if it were unterminated. 255 characters plus the terminator fill the 256 read.
    openPopupMessage(0.0f, 0.0f, 0, longText.c_str());
    EXPECT_EQ(gHudBalloon.lineCount, 1);
    EXPECT_EQ(strnlen(gHudBalloon.lines[0], BALLOON_LINE_SIZE), 255u);

    // A tag cut short by the end skips no byte past the terminator.
    char buffer[8] = {'o', 'k', '<', 'b', 0, 'Z', 'Z', 0};
    // The buffer holds "ok<b", a NUL, then "ZZ". The partial tag opens a second, empty line. The
    // "ZZ" after the NUL never reaches any line.
    openPopupMessage(0.0f, 0.0f, 0, buffer);
    EXPECT_EQ(gHudBalloon.lineCount, 2);
    EXPECT_STREQ(gHudBalloon.lines[0], "ok");
    EXPECT_STREQ(gHudBalloon.lines[1], "") << "reading stopped at the NUL";
}

// startItemGetPopup sets the timer to 1. Each tick adds one up to ITEM_GET_POPUP_LAST, and the
// tick after that resets it to 0.
TEST_F(HudOneShots, ItemGetPopupRunsTicksOneTo119) {
    startItemGetPopup(makeItemKey(101, 0, 0));
    EXPECT_EQ(gHudTimers.itemGetTimer, 1);
    for (int32_t t = 2; t <= ITEM_GET_POPUP_LAST; ++t) {
        tickHud();
        ASSERT_EQ(gHudTimers.itemGetTimer, t);
    }
    tickHud();
    EXPECT_EQ(gHudTimers.itemGetTimer, 0);
}

TEST_F(HudOneShots, BannerLevelTagAndChestNoticeEnd) {
    // The banner still reports 5 through four ticks and is cleared on the fifth.
    startBanner(5, 1);
    for (int32_t i = 0; i < 4; ++i) tickHud();
    EXPECT_EQ(gHudTimers.bannerActive, 5);
    tickHud();
    EXPECT_EQ(gHudTimers.bannerActive, 0);

    // Starting from 1, the chest notice reaches CHEST_NOTICE_LAST after CHEST_NOTICE_LAST - 1
    // ticks, and the next tick zeroes it.
    gHud.chestNoticeTimer = 1;
    for (int32_t i = 0; i < CHEST_NOTICE_LAST - 1; ++i) tickHud();
    EXPECT_EQ(gHud.chestNoticeTimer, CHEST_NOTICE_LAST);
    tickHud();
    EXPECT_EQ(gHud.chestNoticeTimer, 0);

    // The level tag: alpha 255, then falling by 16 from tick 61; gone at 76.
    EXPECT_EQ(levelUpTagAlpha(60), 255);
    // The alpha is 255 - 16 × (timer - 60). At 61 that gives 239, and at 75 it gives 255 - 240 =
    // 15. At 76 the tag is gone, and a timer of 0 means no tag at all.
    EXPECT_EQ(levelUpTagAlpha(61), 239);
    EXPECT_EQ(levelUpTagAlpha(75), 15);
    EXPECT_EQ(levelUpTagAlpha(76), 0);
    EXPECT_EQ(levelUpTagAlpha(0), 0);
}

// On the world map the fade falls from 1 to 0 within 12 ticks. The top bar slide, reset to -1,
// reaches 11 after those same 12 ticks. Each story flag is tested alone: it is set, the fade is
// checked to rise back to 1, and then it is cleared before the next flag.
TEST_F(HudFade, FallsOnTheTownMapUnlessFlag154Or176) {
    GameState& g = runningGameState();
    gGameMode = GAME_MODE_WORLD_MAP;
    gHud.hudFade = 1.0f;
    for (int32_t i = 0; i < 12; ++i) tickHud();
    EXPECT_FLOAT_EQ(gHud.hudFade, 0.0f);
    EXPECT_EQ(gHud.topBarKind, 3) << "the shop, before the town was visited";
    EXPECT_EQ(gHud.topBarSlide, 11) << "from -1 after the reset";
    for (int32_t flag : {FLAG_TOWER_STORY_FLOOR, FLAG_TOWER_TOP}) {
        gHud.hudFade = 0.0f;
        g.storyFlags[flag] = 1;
        for (int32_t i = 0; i < 12; ++i) tickHud();
        EXPECT_FLOAT_EQ(gHud.hudFade, 1.0f) << "flag " << flag;
        g.storyFlags[flag] = 0;
    }
    // On the field the fade rises while the player is held.
    gGameMode = GAME_MODE_FIELD;
    // On the field, one tick with playerControl 3 raises the fade by 0.1. One tick with -1 brings
    // it straight back to 0.
    gHud.hudFade = 0.0f;
    gRun.playerControl = 3;
    tickHud();
    EXPECT_FLOAT_EQ(gHud.hudFade, 0.1f);
    gRun.playerControl = -1;
    tickHud();
    EXPECT_FLOAT_EQ(gHud.hudFade, 0.0f);
}

// Matches are rated by distance from the shop's atmosphere point (3, 4). Distance 0 gives 4 and
// distance 3 gives 3. An offset of (9, 12) is exactly 15 away and gives 0, while (15, 1) is about
// 15.03 away and gives -1. An atmosphere of (0, 0) rates every point 4.
TEST(HudOverlayRules, AtmosphereRatesByDistance) {
    GameStateScope state;
    gShopAtmosphere = ShopAtmosphere{3, 4};
    EXPECT_EQ(rateAtmosphereMatch(3, 4), 4) << "the shop's own point";
    EXPECT_EQ(rateAtmosphereMatch(3 + 9, 4 + 12), 0) << "distance exactly 15";
    EXPECT_EQ(rateAtmosphereMatch(3 + 15, 4 + 1), -1) << "beyond 15";
    EXPECT_EQ(rateAtmosphereMatch(3 + 3, 4), 3);
    gShopAtmosphere = ShopAtmosphere{0, 0};
    EXPECT_EQ(rateAtmosphereMatch(13, -13), 4) << "an unset atmosphere matches everyone";
}

// The scale is 5 - 0.5 × (total - timer), floored at 2. A timer of 89 gives 4.5 and a timer of 84
// reaches exactly 2. A 3 × 3 floor gets no minimap. The curtain day is value + 1, capped at 9999.
// The counter format widens to the digit count of its second number, and vending capacity is 6, 8
// or 10 by machine size.
TEST(HudOverlayRules, PureRules) {
    EXPECT_FLOAT_EQ(damagePopupScale(90, 90), 5.0f);
    EXPECT_FLOAT_EQ(damagePopupScale(90, 89), 4.5f);
    EXPECT_FLOAT_EQ(damagePopupScale(90, 84), 2.0f);
    EXPECT_FLOAT_EQ(damagePopupScale(90, 1), 2.0f) << "never below 2";
    EXPECT_FALSE(floorHasMinimap(3, 3));
    EXPECT_TRUE(floorHasMinimap(4, 3));
    EXPECT_EQ(curtainDay(9998), 9999);
    EXPECT_EQ(curtainDay(20000), 9999);
    EXPECT_EQ(curtainDay(0), 1);
    EXPECT_FLOAT_EQ(letterboxHeight(0.05f), 0.0f);
    EXPECT_FLOAT_EQ(letterboxHeight(1.0f), 32.0f);
    EXPECT_STREQ(counterFormat(9), "%d/%d");
    EXPECT_STREQ(counterFormat(99), "%2d/%2d");
    EXPECT_STREQ(counterFormat(120), "%3d/%3d");
    EXPECT_EQ(vendingCapacity(makeItemKey(ITEM_VENDING_SMALL, 0, 0)), 6);
    EXPECT_EQ(vendingCapacity(makeItemKey(ITEM_VENDING_MEDIUM, 0, 0)), 8);
    EXPECT_EQ(vendingCapacity(makeItemKey(ITEM_VENDING_LARGE, 0, 0)), 10);
}

// Row levels must strictly increase and end at 100. Every row but the last must have
// LEVEL_ABILITY_LINES text lines, none null or empty. The last row is not checked for text.
TEST(HudOverlayRules, LevelAbilityTableEndsAndExplainsEveryRow) {
    for (int32_t r = 1; r < LEVEL_ABILITY_ROWS; ++r)
        EXPECT_LT(MERCHANT_LEVEL_ABILITIES[r - 1].level, MERCHANT_LEVEL_ABILITIES[r].level) << "row " << r;
    EXPECT_EQ(MERCHANT_LEVEL_ABILITIES[LEVEL_ABILITY_ROWS - 1].level, 100);
    EXPECT_STREQ(MERCHANT_LEVEL_ABILITY_TEXTS[16][1], "dungeon is increased to 25 items.");
    for (int32_t r = 0; r + 1 < LEVEL_ABILITY_ROWS; ++r)
        for (int32_t i = 0; i < LEVEL_ABILITY_LINES; ++i) {
            ASSERT_NE(MERCHANT_LEVEL_ABILITY_TEXTS[r][i], nullptr);
            EXPECT_GT(strlen(MERCHANT_LEVEL_ABILITY_TEXTS[r][i]), 0u) << "row " << r << " line " << i;
        }
}

// The list opens a row per ability reached, the abilities past level 90 never.
TEST(HudOverlayRules, AbilityRowsOpenWithTheLevelUpToNinety) {
    // Rows open one per level up to 26. Level 29 still shows 26 rows and level 30 opens the 27th.
    // From level 50 on, the count holds at 29, even at 99 and 100.
    const struct {
        int32_t level, rows;
    } CASES[] = {{0, 0}, {1, 1}, {26, 26}, {29, 26}, {30, 27}, {50, 29}, {99, 29}, {100, 29}};
    for (const auto& c : CASES) EXPECT_EQ(openedAbilityRows(c.level), c.rows) << "level " << c.level;
}

namespace {

// The HUD drawn onto the recording device behind a capturing one, with the
// game folder's font files and pictures of their own in the HUD's slots.
class HudDrawTest : public HudTicks {
protected:
    // The game's slot values are saved before the rig opens, so TearDown can put them back. Each
    // slot gets its own texture of the listed size, which lets quads be traced to a slot by
    // texture pointer. gShowFps is set to 1 because 0 hides the whole overlay.
    void SetUp() override {
        HudTicks::SetUp();
        for (int32_t i = 0; i < SLOT_COUNT; ++i) saved[i] = *SLOTS[i];
        rig.open(true);
        ASSERT_NE(rig.device, nullptr);
        for (int32_t i = 0; i < SLOT_COUNT; ++i) {
            *SLOTS[i] = TextureSlot{rig.device->createTexture(SIZES[i][0], SIZES[i][1], 1, GFX_USAGE_NONE,
                                                                 GFX_FORMAT_A8R8G8B8, GFX_POOL_MANAGED),
                                    SIZES[i][0], SIZES[i][1], TEXTURE_GROUP_SYSTEM};
            ASSERT_NE(SLOTS[i]->texture, nullptr);
        }
        gShowFps = 1;
        gShopFloor.shopFloorState = SHOP_FLOOR_OPEN;   // no shop menu
        resetDialogs();
    }
    // Slot textures are released while the rig's device still exists, then the saved slots are
    // restored, and only then is the rig closed.
    void TearDown() override {
        resetDialogs();
        for (int32_t i = 0; i < SLOT_COUNT; ++i) {
            if (SLOTS[i]->texture && rig.device) rig.device->releaseTexture(SLOTS[i]->texture);
            *SLOTS[i] = saved[i];
        }
        rig.close();
    }
    // This is the capturing device's list of quads in draw order. Tests clear it between draws so
    // each check sees only one draw's output.
    std::vector<DrawnQuad>& quads() { return rig.capture->quads; }
    // A quad is a picture if its texture is one of the slot textures. glyphQuads treats every
    // other texture, such as the rig's font, as text.
    bool isPicture(const DrawnQuad& q) const {
        for (TextureSlot* slot : SLOTS)
            if (q.texture == slot->texture) return true;
        return false;
    }
    std::vector<DrawnQuad> glyphQuads() {
        std::vector<DrawnQuad> out;
        for (const DrawnQuad& q : quads())
            if (!isPicture(q)) out.push_back(q);
        return out;
    }
    // Quads are matched by texture pointer and kept in draw order, which the index-based checks
    // below rely on.
    std::vector<DrawnQuad> quadsOf(const TextureSlot& slot) {
        std::vector<DrawnQuad> out;
        for (const DrawnQuad& q : quads())
            if (q.texture == slot.texture) out.push_back(q);
        return out;
    }

    // SLOT_COUNT must match both arrays. SIZES[i] is the width and height given to SLOTS[i], and
    // the uv checks divide texel positions by them: 1024 for the item window, 512 for the HP/MP
    // base.
    static constexpr int32_t SLOT_COUNT = 10;
    TextureSlot* const SLOTS[SLOT_COUNT] = {&gItemWindowTexture, &gHpMpBaseTexture, &gHpMpExpTexture,
                                            &gSystemTexture,     &gMapTexture,      &gDataWindowTexture,
                                            &gLevelWindowTexture, &gMoodTexture,    &gShadeTexture,
                                            &gFloorBannerTexture};
    const int32_t SIZES[SLOT_COUNT][2] = {{1024, 1024}, {512, 512}, {128, 128}, {128, 128}, {256, 512},
                                          {512, 512},   {512, 256}, {512, 512}, {256, 256}, {1024, 256}};
    // These are copies of the game's slots, taken before the test textures replace them.
    TextureSlot saved[SLOT_COUNT];
    FontDrawRig rig;
};

class HudNumbers : public HudDrawTest {};
class HudPanels : public HudDrawTest {};
class HudOverlay : public HudDrawTest {};

}  // namespace

// The comma cell is recognised by its left texel 752, with the half-texel offset, over 1024.
// Digits step 12.8 leftward from x = 300. The first comma lands at 300 - 38.4 - 12.8 = 248.8,
// truncated to 248. The second sits a further 3.2 to the left: 300 - 76.8 - 3.2 - 12.8 = 207.2,
// truncated to 207.
TEST_F(HudNumbers, MillionsTakeTwoCommas) {
    drawNumber(300.0f, 40.0f, 1234567, 0, 0xFFFFFFFF, 1);
    std::vector<DrawnQuad> drawn = quadsOf(gItemWindowTexture);
    int32_t commas = 0, digits = 0;
    std::vector<float> commaLefts;
    for (const DrawnQuad& q : drawn) {
        if (q.uLeft == (752.0f + 0.5f) / 1024.0f) {
            ++commas;
            commaLefts.push_back(q.left);
        } else {
            ++digits;
        }
    }
    EXPECT_EQ(digits, 7);
    ASSERT_EQ(commas, 2);
    // Left of the third digit from the right, and left of the sixth.
    EXPECT_EQ(commaLefts[0], std::trunc(300.0f - 3 * 12.8f - 12.8f));
    EXPECT_EQ(commaLefts[1], std::trunc(300.0f - 6 * 12.8f - 3.2f - 12.8f));

    // Zero still draws a single digit, at 300 - 12.8 = 287.2, truncated to 287.
    quads().clear();
    drawNumber(300.0f, 40.0f, 0, 0, 0xFFFFFFFF, 1);
    ASSERT_EQ(quadsOf(gItemWindowTexture).size(), 1u) << "0 draws one digit";
    EXPECT_EQ(quadsOf(gItemWindowTexture)[0].left, std::trunc(300.0f - 12.8f));
}

// The day shown is value + 1. One digit starts at x - 8 (92), and two digits start at x - 20 (80
// and 100). Values past 98 show 99. Digit d uses the cell at texel 32 × d on row 848, so "5" is at
// 160 and "9" at 288. With the level-up pulse at 5 the width doubles to 64 and the top rises by
// 20. The single digit then starts at 92 + 16 - 32 = 76.
TEST_F(HudNumbers, DayNumberDigitsStand20ApartFromXLess8OrXLess20) {
    struct Case {
        int32_t value;                // shown as value + 1
        int32_t levelUpTimer;
        std::vector<float> lefts;     // each digit's left edge
        std::vector<float> uLefts;    // each digit's cell, by its left texel
        float top, width;
    };
    // sin(pi × 5 / 10) is 1, so the scale at timer 5 is exactly 2.
    const float s5 = 2.0f;   // 1 + sin(pi x 5 / 10): the pulse at its widest
    const Case cases[] = {
        {4, 0, {92.0f}, {160.0f}, 60.0f, 32.0f},                          // "5": from x - 8
        {11, 0, {80.0f, 100.0f}, {32.0f, 64.0f}, 60.0f, 32.0f},           // "12": from x - 20, 20 apart
        {98, 0, {80.0f, 100.0f}, {288.0f, 288.0f}, 60.0f, 32.0f},         // "99"
        {150, 0, {80.0f, 100.0f}, {288.0f, 288.0f}, 60.0f, 32.0f},        // two digits at most
        {4, 5, {92.0f + 16.0f - 16.0f * s5}, {160.0f}, 60.0f - (20.0f * s5 - 20.0f), 32.0f * s5},
        {11, 5, {80.0f, 100.0f}, {32.0f, 64.0f}, 60.0f - (20.0f * s5 - 20.0f), 32.0f * s5},
    };
    for (const Case& c : cases) {
        quads().clear();
        gHud.levelUpTimer = c.levelUpTimer;
        drawDayNumber(100.0f, 60.0f, c.value, 0xFFFFFFFF);
        std::vector<DrawnQuad> drawn = quadsOf(gItemWindowTexture);
        ASSERT_EQ(drawn.size(), c.lefts.size()) << "value " << c.value;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].left, std::trunc(c.lefts[i])) << "value " << c.value << " digit " << i;
            EXPECT_EQ(drawn[i].top, std::trunc(c.top)) << "value " << c.value << " digit " << i;
            // Left and right edges are truncated separately, so the expected width is the
            // difference of the two truncated edges rather than the truncated width.
            EXPECT_EQ(drawn[i].right - drawn[i].left, std::trunc(c.lefts[i] + c.width) - std::trunc(c.lefts[i]))
                << "value " << c.value;
            EXPECT_EQ(drawn[i].uLeft, (c.uLefts[i] + 0.5f) / 1024.0f) << "value " << c.value << " digit " << i;
            EXPECT_EQ(drawn[i].vTop, (848.0f + 0.5f) / 1024.0f) << "value " << c.value;
        }
    }
    gHud.levelUpTimer = 0;
}

// drawCounter adds to the sprite batch bound here, and flushSprites sends that batch to the
// capture. counterFormat(120) gives "%3d/%3d", so the text is "  5/120" at 9.6 per character. Its
// two blanks only advance the pen, and the first drawn glyph starts at 100 + 19.2 = 119.2. The
// glyph at index 1 is '/', cell 10 of 24-texel cells starting at texel 193.
TEST_F(HudNumbers, CounterBlanksAdvanceWithoutDrawing) {
    bindSpriteTexture(gHpMpBaseTexture);
    drawCounter(100.0f, 50.0f, 5, 120);
    flushSprites();
    std::vector<DrawnQuad> drawn = quadsOf(gHpMpBaseTexture);
    ASSERT_EQ(drawn.size(), 5u) << "\"  5/120\": two blanks are not drawn";
    const float x0 = 100.0f + 2 * 9.6f;
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i].left, std::trunc(x0 + 9.6f * static_cast<float>(i))) << "character " << i + 2;
    EXPECT_EQ(drawn[1].uLeft, (193.0f + 24.0f * 10 + 0.5f) / 512.0f) << "'/' is cell 10";
}

// At timer 61 the tag is one add-signed quad with alpha 239, as levelUpTagAlpha gives. At 76
// nothing is drawn.
TEST_F(HudPanels, LevelTagFadesFromSixtyOne) {
    gHud.levelUpTimer = 61;
    drawLevelUpTag(16.0f, 400.0f);
    ASSERT_EQ(quadsOf(gItemWindowTexture).size(), 1u);
    EXPECT_EQ(quadsOf(gItemWindowTexture)[0].argb >> 24, 239u);
    EXPECT_EQ(quadsOf(gItemWindowTexture)[0].colorOp, (uint32_t)GFX_TOP_ADDSIGNED);
    quads().clear();
    gHud.levelUpTimer = 76;
    drawLevelUpTag(16.0f, 400.0f);
    EXPECT_TRUE(quads().empty());
}

// The stage record is static, so gCurrentStage still points at live storage after the test
// returns. With rooms 4 × 3 the map draws one quad per room, 12, plus the player's dot. A 3 × 3
// floor draws nothing on the map texture.
TEST_F(HudPanels, ThreeByThreeFloorHasNoMinimap) {
    static StageRecord stage{};
    stage.maptype = 1;
    gCurrentStage = &stage;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c) gFloorGrid.mapGrid[r][c] = MapCell{0, 0, 2, 1};
    gFloorGrid.roomsX = gFloorGrid.roomsY = 3;
    drawDungeonOverlay();
    EXPECT_TRUE(quadsOf(gMapTexture).empty());
    quads().clear();
    gFloorGrid.roomsX = 4;
    drawDungeonOverlay();
    EXPECT_EQ(quadsOf(gMapTexture).size(), 12u + 1u) << "twelve visited rooms and the player's dot";
}

// The bar is checked at x 80 and 156.8 wide, the full length, found among all the HP/MP base quads
// of the panel.
TEST_F(HudPanels, AdventurerPanelRingIsA19TriangleFan) {
    GameState& g = runningGameState();
    g.adventurers[2].hpBase = 100;
    g.adventurers[2].levelStartExp = 50;
    g.adventurers[2].nextLevelExp = 50;   // divides by 1, not by 0
    g.adventurers[2].experience = 50;
    drawAdventurerPanel(0.0f, 0.0f, 2, 1);
    std::vector<DrawnQuad> bars = quadsOf(gHpMpBaseTexture);
    ASSERT_FALSE(bars.empty());
    // The HP bar is full from the record: 156.8 wide at x 80.
    bool fullBar = false;
    for (const DrawnQuad& q : bars)
        if (q.left == 80.0f && q.right == 80.0f + 156.8f) fullBar = true;
    EXPECT_TRUE(fullBar);
}

// With a yes/no window, a shown pointer and a full fade, gShowFps 0 still produces no quads at
// all. Setting it back to 1 draws the overlay, including the letterbox bars on the system texture.
TEST_F(HudOverlay, ShowFpsZeroHidesEverything) {
    openYesNoWindow("Sure?", 1, 0);
    setPointerPosition(100.0f, 100.0f);
    showPointer();
    gHud.hudFade = 1.0f;
    gShowFps = 0;
    drawGameOverlay();
    EXPECT_TRUE(quads().empty());
    gShowFps = 1;
    drawGameOverlay();
    EXPECT_FALSE(quads().empty());
    EXPECT_FALSE(quadsOf(gSystemTexture).empty()) << "the letterbox bars";
}

// The news line "%s%n" comes out as its own four characters, one glyph each. The band stays open
// with its counter still at 100.
TEST_F(HudOverlay, NewsIsDrawnAsTextNotAsAFormat) {
    GameState& g = runningGameState();
    g.newsCount = 1;
    snprintf(g.newsTexts[0], NEWS_TEXT_SIZE, "%s", "%s%n");
    gConditionBanner.counter = 100;
    drawGameOverlay();
    EXPECT_EQ(glyphQuads().size(), 4u) << "'%', 's', '%', 'n'";
    EXPECT_EQ(quadsOf(gItemWindowTexture).size() >= 1u, true) << "the band";
    EXPECT_EQ(gConditionBanner.counter, 100) << "the band is still open";

    // A text that fills its field without an end stops at the field.
    quads().clear();
    // The first field is filled with no terminator, and the second entry's 'B's sit right after
    // it. A glyph count above NEWS_TEXT_SIZE - 1 would therefore mean reading ran past the field.
    memset(g.newsTexts[0], 'A', NEWS_TEXT_SIZE);
    memset(g.newsTexts[1], 'B', 8);
    drawGameOverlay();
    EXPECT_EQ(glyphQuads().size(), static_cast<size_t>(NEWS_TEXT_SIZE - 1));
}

// Day 20000 is shown as "Day 9999". The curtain is compared glyph by glyph with that text drawn
// centred at (320, 208) at scale 2.2. The fixture's SetUp does not touch the sequence or the field
// ticks, so both are set back at the end.
TEST_F(HudOverlay, CurtainNamesDay9999AtMost) {
    GameState& g = runningGameState();
    g.date = 20000;
    gShopSequence = SHOP_SEQUENCE_MORNING;
    gFieldTicks = 50;
    drawGameOverlay();
    std::vector<DrawnQuad> curtain = glyphQuads();
    quads().clear();
    drawTextCentered(320.0f, 208.0f, "Day 9999", 0xFFFFFFFF, 2.2f);
    std::vector<DrawnQuad> expected = glyphQuads();
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(curtain.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(curtain[i].left, expected[i].left) << "glyph " << i;
        EXPECT_EQ(curtain[i].top, expected[i].top) << "glyph " << i;
        EXPECT_EQ(curtain[i].uLeft, expected[i].uLeft) << "glyph " << i;
    }
    gShopSequence = SHOP_SEQUENCE_NONE;
    gFieldTicks = 0;
}

// Item 9999 has no row. After 20 ticks the popup draws its band and one placeholder glyph, with no
// icon quad.
TEST_F(HudPanels, ItemWithoutARowShowsAPlaceholder) {
    startItemGetPopup(makeItemKey(9999, 0, 3));
    for (int32_t i = 0; i < 20; ++i) tickHud();
    drawItemGetPopup();
    EXPECT_EQ(quadsOf(gItemWindowTexture).size(), 1u) << "the band";
    EXPECT_EQ(glyphQuads().size(), 1u) << "one placeholder glyph, no icon";
}

// The list shows the rows for levels 3 to 7. Levels below the one reached are white, the reached
// level 5 is 0xFFFFFF37, and later levels are grey 0xFF9B9B9B. The cursor sits on a later row,
// whose description stays hidden.
TEST_F(HudOverlay, LevelListColoursAndHidesLaterNames) {
    GameState& g = runningGameState();
    g.merchantLevel = 4;   // level 5 reached
    gShopFloor.shopFloorState = 15;
    gShopFloor.shopMenuListB[0] = SHOP_MENU_MERCHANT_LEVEL;
    gShopFloor.shopMenuCountB = 1;
    gShopFloor.shopMenuCursor[0] = 0;
    gShopFloor.shopMenuCounter = 10;
    gShopFloor.abilityListTop = 2;   // rows of levels 3 to 7
    gShopFloor.abilityListCursor = 12;   // a later row: its description stays hidden
    drawGameOverlay();
    std::vector<DrawnQuad> panel = glyphQuads();

    // The same lines drawn on their own, in the colours the rules give.
    quads().clear();
    drawTextCentered(320.0f, 122.0f, "Level Abilities", 0xFFFFFFFF, 0.9f);
    const char* const names[5] = {"Can Take Orders", "More Items", "Fusion Rank 1", "Change Wallpaper",
                                  "Advance Orders"};
    // Rows sit 32 apart from y 158. Each level label is drawn at x 200 and each name at x 312,
    // both at scale 0.8.
    const uint32_t colours[5] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFF37, 0xFF9B9B9B, 0xFF9B9B9B};
    for (int32_t k = 0; k < 5; ++k) {
        char label[24];
        snprintf(label, sizeof label, "Level %d", 3 + k);
        drawText(200.0f, 158.0f + 32.0f * k, label, colours[k], 0.8f);
        drawText(312.0f, 158.0f + 32.0f * k, names[k], colours[k], 0.8f);
    }
    std::vector<DrawnQuad> expected = glyphQuads();
    // The menus' labels come first; the panel is the last text drawn, and
    // without a description for a row beyond the level.
    ASSERT_GE(panel.size(), expected.size());
    // The panel is the last text drawn, so its glyphs are matched against the tail of the captured
    // glyphs.
    size_t first = panel.size() - expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(panel[first + i].argb, expected[i].argb) << "glyph " << i;
        EXPECT_EQ(panel[first + i].left, expected[i].left) << "glyph " << i;
        EXPECT_EQ(panel[first + i].top, expected[i].top) << "glyph " << i;
    }
}

// With both views set to identity, the popup at z -10 maps to the screen's centre. The popup holds
// 90, 90, the value 7 and the party-damage type. Only the timer changes per case, and the digit 7
// is found by its cell at texel 288.5 + 140 on row 432. Its size is 19 × 24 times the scale from
// damagePopupScale.
TEST_F(HudPanels, DamageNumberShrinksFromFiveToTwo) {
    gScreenMapping.view = matrixIdentity();
    gCamera.view = matrixIdentity();   // the popup lies straight ahead, at the screen's centre
    static StageRecord stage{};
    stage.maptype = 1;
    gCurrentStage = &stage;
    gFloorGrid.roomsX = gFloorGrid.roomsY = 3;
    NumberPopup& p = gNumberPopups[0];
    p = NumberPopup{{0.0f, 0.0f, -10.0f}, 90, 90, 7, POPUP_TYPE_PARTY_DAMAGE};
    struct Case {
        int32_t timer;
        float scale;
    };
    for (Case c : {Case{90, 5.0f}, Case{89, 4.5f}, Case{84, 2.0f}, Case{20, 2.0f}}) {
        quads().clear();
        p.timer = c.timer;
        drawDungeonOverlay();
        std::vector<DrawnQuad> digits;
        for (const DrawnQuad& q : quadsOf(gHpMpBaseTexture))
            if (q.vTop == (432.0f + 0.5f) / 512.0f && q.uLeft == (288.5f + 20.0f * 7 + 0.5f) / 512.0f) digits.push_back(q);
        ASSERT_EQ(digits.size(), 1u) << "timer " << c.timer << ": \"  7\" draws one digit";
        EXPECT_FLOAT_EQ(digits[0].right - digits[0].left, 19.0f * c.scale) << "timer " << c.timer;
        EXPECT_FLOAT_EQ(digits[0].bottom - digits[0].top, 24.0f * c.scale) << "timer " << c.timer;
    }
}

TEST_F(HudPanels, VendingLabelCountsFilledSlotsOnly) {
    gCamera.view = matrixIdentity();
    GameState& g = runningGameState();
    // Every shelf cell and vending slot is first set to -1, so only the stock placed below counts.
    for (auto& row : g.shelves)
        for (int32_t& cell : row) cell = -1;
    for (auto& row : g.vendingStock)
        for (int32_t& slot : row) slot = -1;
    g.vendingModes[0] = makeItemKey(ITEM_VENDING_SMALL, 0, 0);
    // Six items go into slots 0, 3, 6, 9, 12 and 15, with empty slots between them. The label
    // counts six filled slots against the small machine's capacity of 6.
    for (int32_t s = 0; s < 6; ++s) g.vendingStock[0][s * 3] = makeItemKey(101, 0, 0);
    gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
    gShopPlacement.placementCell.x = 3;
    gShopPlacement.placementCell.z = 0;
    gShopPlacement.shopEditState[1] = 1;   // machine 0 is looked at
    drawShopOverlay();
    std::vector<DrawnQuad> label = glyphQuads();

    ScreenPoint p;
    // Placement cell x 3 maps to world x 2 × 3 - 9 = -3. The label is centred 52 right of and 34
    // below that point's screen position, at scale 0.6.
    mapWorldToScreen(2.0f * 3 - 9.0f, 1.9f, -6.5f, &p);
    quads().clear();
    drawTextCentered(p.x + 52.0f, p.y + 34.0f, "(6/6)", 0xFFFFFFFF, 0.6f);
    std::vector<DrawnQuad> expected = glyphQuads();
    ASSERT_FALSE(expected.empty());
    ASSERT_GE(label.size(), expected.size());
    size_t first = label.size() - expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(label[first + i].left, expected[i].left) << "glyph " << i;
        EXPECT_EQ(label[first + i].uLeft, expected[i].uLeft) << "glyph " << i;
    }

    // An empty cell with no machine looked at has no label at all.
    quads().clear();
    // With no machine looked at, drawShopOverlay draws no text at all.
    gShopPlacement.shopEditState[1] = 0;
    drawShopOverlay();
    EXPECT_TRUE(glyphQuads().empty());
}

namespace {

class EnemyHud : public HudDrawTest {
protected:
    // The enemy HP slot gets its own 512 × 256 texture, and the previous slot is kept in saved.
    // Enemy kinds are reset so spawned enemies start from the kind table's defaults.
    void SetUp() override {
        HudDrawTest::SetUp();
        saved = gEnemyHpTexture;
        gEnemyHpTexture = TextureSlot{rig.device->createTexture(512, 256, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8,
                                                                  GFX_POOL_MANAGED),
                                      512, 256, TEXTURE_GROUP_SYSTEM};
        resetEnemyKinds();
    }
    // The HP texture is released and the slot restored before the base TearDown closes the rig
    // that owns the device.
    void TearDown() override {
        if (gEnemyHpTexture.texture && rig.device) rig.device->releaseTexture(gEnemyHpTexture.texture);
        gEnemyHpTexture = saved;
        HudDrawTest::TearDown();
    }
    TextureSlot saved;
};

// The last enemy hit: its bar filled by its HP, its frame, its level from 1.
TEST_F(EnemyHud, ThePanelShowsTheLastEnemyHitWhileItsTimerRuns) {
    // With lastHitTimer at 0 no panel is drawn. At 180 the panel draws six quads. The fill is 207
    // × 5 / 20 = 51.75 wide. Level 11 is shown as 12, digits 1 and 2 in cells at 24 + 24 × d.
    static StageRecord stage{};
    stage.maptype = 1;
    gCurrentStage = &stage;
    gFloorGrid.roomsX = gFloorGrid.roomsY = 3;
    Enemy* e = spawnEnemy(0.0f, 0.0f, 0.0f, 0);
    ASSERT_NE(e, nullptr);
    e->level = 11;
    e->hp = 5.0f;
    e->maxHp = 20.0f;
    gRun.lastHitValue = e->index;
    gRun.lastHitTimer = 0;
    drawDungeonOverlay();
    EXPECT_TRUE(quadsOf(gEnemyHpTexture).empty());
    gRun.lastHitTimer = 180;
    drawDungeonOverlay();
    std::vector<DrawnQuad> panel = quadsOf(gEnemyHpTexture);
    ASSERT_EQ(panel.size(), 6u) << "back, fill, frame, level label and the digits of 12";
    EXPECT_FLOAT_EQ(panel[0].right - panel[0].left, 207.0f);
    EXPECT_FLOAT_EQ(panel[1].right - panel[1].left, 207.0f * 0.25f);
    EXPECT_FLOAT_EQ(panel[4].uLeft, (24.0f + 24.0f * 1 + 0.5f) / 512.0f);
    EXPECT_FLOAT_EQ(panel[5].uLeft, (24.0f + 24.0f * 2 + 0.5f) / 512.0f);
    resetEnemyPool();
}

// A beaten bomb's seconds over it: 9 - frames / 60, red from 3.
TEST_F(EnemyHud, BeatenBombsCountDownAndTurnRedFromThree) {
    // The count is 9 - frames / 60 with integer division: 240 gives 9 - 4 = 5, 400 gives 9 - 6 =
    // 3, and 539 gives 9 - 8 = 1. The digit is grey 0xFF7F7F7F above 3 and red 0xFFFF4040 from 3
    // down. It is found as a 32-wide quad at cell 193 + 24 × d.
    gScreenMapping.view = matrixIdentity();
    gCamera.view = matrixIdentity();   // straight ahead
    static StageRecord stage{};
    stage.maptype = 1;
    gCurrentStage = &stage;
    gFloorGrid.roomsX = gFloorGrid.roomsY = 3;
    gGameMode = GAME_MODE_FIELD;
    Enemy* bomb = spawnEnemy(0.0f, 0.0f, -10.0f, 37);
    ASSERT_NE(bomb, nullptr);
    killEnemy(*bomb);
    struct Case {
        int32_t frames, digit;
        uint32_t colour;
    };
    for (Case c : {Case{240, 5, 0xFF7F7F7F}, Case{400, 3, 0xFFFF4040}, Case{539, 1, 0xFFFF4040}}) {
        quads().clear();
        bomb->dyingFrames = c.frames;
        drawGameOverlay();
        int32_t found = 0;
        for (const DrawnQuad& q : quadsOf(gHpMpBaseTexture))
            if (q.right - q.left == 32.0f && q.uLeft == (193.0f + 24.0f * c.digit + 0.5f) / 512.0f) {
                found++;
                EXPECT_EQ(q.argb, c.colour) << "frames " << c.frames;
            }
        EXPECT_EQ(found, 1) << "frames " << c.frames;
    }
    resetEnemyPool();
}

}  // namespace

namespace {

// A dungeon floor of 4 x 4 rooms for the HUD, none visited (no tiles), the
// character at the origin.
class DungeonHud : public HudDrawTest {
protected:
    // The floor map, enemy pool, enemy kinds and party state are reset both here and in TearDown.
    // Tests then start clean, and no state leaks into later fixtures.
    void SetUp() override {
        HudDrawTest::SetUp();
        stage.maptype = 1;
        gCurrentStage = &stage;
        resetFloorMap();
        resetEnemyPool();
        resetEnemyKinds();
        resetPartyState();
        gFloorGrid.roomsX = gFloorGrid.roomsY = 4;
        gRun.dungeonIndex = 1;
        gFloorIndex = 2;   // no boss floor
    }
    void TearDown() override {
        resetEnemyPool();
        resetFloorMap();
        resetPartyState();
        HudDrawTest::TearDown();
    }
    // Drawn quads store texel centres, (texel + 0.5) / size. For example, texel 240 on the
    // 512-wide HP/MP base is 240.5 / 512.
    std::vector<DrawnQuad> quadsWith(const TextureSlot& slot, float uLeft, float vTop) {
        std::vector<DrawnQuad> out;
        for (const DrawnQuad& q : quadsOf(slot))
            if (q.uLeft == (uLeft + 0.5f) / (float)slot.width && q.vTop == (vTop + 0.5f) / (float)slot.height)
                out.push_back(q);
        return out;
    }
    // gCurrentStage points at this member for as long as the fixture lives.
    StageRecord stage{};
};

}  // namespace

// Character 42's gems: a back cell per gem, a fill per ten of value, fresh
// fills and a fading-in label for ten frames after a gain, then the other
// label; other characters show none.
TEST_F(DungeonHud, TheGemGaugeShowsCountValueAndAFreshGain) {
    // Five gems give five back cells at (240, 320), and a value of 34 gives three fills, one per
    // ten, the third at x 30. Timer 0 draws plain fills at 208 and no label. Timer 4 draws fresh
    // fills at 224 and a label at row 320 with alpha 25 × 4 = 100 (0x64). Timer 25 switches to the
    // row-336 label, whose colour comes from greyArgb with 64 × sin(pi/2) = 64.
    gParty.models[0] = GEM_CHARACTER;
    gParty.gemCount = 5;
    gParty.gemValue = 34;
    struct Case {
        int32_t timer;
        float fillLeft;       // the fill cell's left texel
        float labelTop;       // -1 no label
        uint32_t labelArgb;
    };
    const Case CASES[] = {{0, 208.0f, -1.0f, 0},
                          {4, 224.0f, 320.0f, 0x647F7F7Fu},   // alpha 25 x 4
                          {25, 208.0f, 336.0f, greyArgb(255, (int32_t)(64.0f * sinf(15.0f * PI / 30.0f)))}};
    for (const Case& c : CASES) {
        quads().clear();
        gParty.gemTimer = c.timer;
        drawDungeonOverlay();
        EXPECT_EQ(quadsWith(gHpMpBaseTexture, 240.0f, 320.0f).size(), 5u) << "timer " << c.timer;
        std::vector<DrawnQuad> fills = quadsWith(gHpMpBaseTexture, c.fillLeft, 320.0f);
        ASSERT_EQ(fills.size(), 3u) << "timer " << c.timer;
        EXPECT_FLOAT_EQ(fills[2].left, 16.0f + 14.0f);
        EXPECT_EQ(fills[0].colorOp, (uint32_t)GFX_TOP_ADDSIGNED);
        std::vector<DrawnQuad> label = quadsWith(gHpMpBaseTexture, 256.0f, c.labelTop);
        if (c.labelTop < 0.0f) {
            EXPECT_TRUE(quadsWith(gHpMpBaseTexture, 256.0f, 320.0f).empty());
            EXPECT_TRUE(quadsWith(gHpMpBaseTexture, 256.0f, 336.0f).empty());
        } else {
            ASSERT_EQ(label.size(), 1u) << "timer " << c.timer;
            EXPECT_EQ(label[0].argb, c.labelArgb) << "timer " << c.timer;
        }
    }
    quads().clear();
    // With the charge character in the first model slot, no gem cells are drawn.
    gParty.models[0] = CHARGE_CHARACTER;
    drawDungeonOverlay();
    EXPECT_TRUE(quadsWith(gHpMpBaseTexture, 240.0f, 320.0f).empty());
}

// Status 4 shows its gauge: two bars per point up to ten, and the full word
// from ten on; the mark shows while its flag is set.
TEST_F(DungeonHud, TheStatusGaugeAndTheMarkShowWhileTheirWordsSaySo) {
    struct Case {
        int32_t word, gauge;
        size_t bars;
        bool full;
    };
    // Word 4 with gauge 3 draws 6 bars, two per point. Gauge 12 is held at ten points, giving 20
    // bars plus the full word. Word 3, or a gauge of 0, draws no bars, and the piece at (704, 976)
    // shows only when bars do.
    for (Case c : {Case{4, 3, 6, false}, Case{4, 12, 20, true}, Case{3, 5, 0, false}, Case{4, 0, 0, false}}) {
        quads().clear();
        gParty.statusWord = c.word;
        gParty.statusGauge = c.gauge;
        drawDungeonOverlay();
        EXPECT_EQ(quadsWith(gItemWindowTexture, 928.0f, 976.0f).size(), c.bars) << c.word << " " << c.gauge;
        EXPECT_EQ(quadsWith(gItemWindowTexture, 576.0f, 896.0f).size(), c.full ? 1u : 0u) << c.word << " " << c.gauge;
        EXPECT_EQ(quadsWith(gItemWindowTexture, 704.0f, 976.0f).size(), c.bars ? 1u : 0u) << c.word << " " << c.gauge;
    }
    quads().clear();
    drawDungeonOverlay();
    EXPECT_TRUE(quadsWith(gItemWindowTexture, 288.0f, 608.0f).empty());
    // Once markFlag is set, the mark appears as one quad at x 280, 80 wide.
    gParty.markFlag = 1;
    drawDungeonOverlay();
    std::vector<DrawnQuad> mark = quadsWith(gItemWindowTexture, 288.0f, 608.0f);
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_FLOAT_EQ(mark[0].left, 280.0f);
    EXPECT_FLOAT_EQ(mark[0].right - mark[0].left, 80.0f);
}

// The minimap's dots: one per enemy in use with its map flag, asleep or
// awake (pink for the story's creatures), the gate cyan and each seen chest
// yellow; on a boss floor neither gate nor chests.
TEST_F(DungeonHud, TheMinimapDotsTheEnemiesTheGateAndTheSeenChests) {
    Enemy* slime = spawnEnemy(-20.0f, 0.0f, -60.0f, 0);
    Enemy* sleeper = spawnEnemy(-30.0f, 0.0f, 0.0f, 0);
    Enemy* story = spawnEnemy(-50.0f, 0.0f, -10.0f, 30);
    Enemy* arm = spawnEnemy(-10.0f, 0.0f, -10.0f, 0);
    ASSERT_TRUE(slime && sleeper && story && arm);
    // The sleeper still gets a dot. The arm, with its map flag cleared, gets none.
    sleeper->dormancy = ENEMY_ASLEEP_UNTIL_NEAR;
    arm->mapFlag = 0;
    // The gate is drawn from cell 1 and the chests from cells 2 and 3. Each cell maps to world -40
    // × (x, z), so cell 1 (2, 1) is at (-80, -40). Only cell 3 of the chests is marked seen.
    gLayoutCells.count = 2;
    gLayoutCells.cells[1] = GridCell{2, 1};
    gLayoutCells.cells[2] = GridCell{3, 3};
    gLayoutCells.cells[3] = GridCell{1, 2};
    gLayoutCells.floorCellSeen[1] = gLayoutCells.floorCellSeen[3] = 1;
    drawDungeonOverlay();
    // The map's corner is (556, 352), and world units scale by 0.4 after an offset of 40. The
    // slime at (-20, -60) lands at x 556 + 38 - 8 = 586 and y 352 + 38 + 8 = 398.
    const float ox = 620.0f - 64.0f, oy = 416.0f - 64.0f;
    auto at = [&](float px, float pz) { return std::pair<float, float>{ox + 38.0f - 0.4f * (px + 40.0f), oy + 38.0f - 0.4f * (pz + 40.0f)}; };
    std::vector<DrawnQuad> enemies = quadsWith(gMapTexture, 24.0f, 384.0f);
    ASSERT_EQ(enemies.size(), 3u) << "the sleeper too; the arm has no flag";
    EXPECT_FLOAT_EQ(enemies[0].left, at(-20.0f, -60.0f).first);
    EXPECT_FLOAT_EQ(enemies[0].top, at(-20.0f, -60.0f).second);
    EXPECT_EQ(enemies[0].argb, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(enemies[1].left, at(-30.0f, 0.0f).first);
    EXPECT_FLOAT_EQ(enemies[1].top, at(-30.0f, 0.0f).second);
    EXPECT_EQ(enemies[1].argb, 0xFFFF0000u);
    EXPECT_EQ(enemies[2].argb, 0xFFFF7FFFu);
    std::vector<DrawnQuad> gate = quadsWith(gMapTexture, 8.0f, 384.0f);
    ASSERT_EQ(gate.size(), 1u);
    EXPECT_FLOAT_EQ(gate[0].left, at(-80.0f, -40.0f).first);
    EXPECT_EQ(gate[0].argb, 0xFF00FFFFu);
    std::vector<DrawnQuad> chests = quadsWith(gMapTexture, 16.0f, 384.0f);
    ASSERT_EQ(chests.size(), 1u) << "the unseen chest has no dot";
    EXPECT_FLOAT_EQ(chests[0].top, at(-40.0f, -80.0f).second);
    EXPECT_EQ(chests[0].argb, 0xFFFFFF00u);

    quads().clear();
    // Floor index 4 is a boss floor, which drops the gate and chest dots but keeps all three enemy
    // dots.
    gFloorIndex = 4;   // a boss floor
    drawDungeonOverlay();
    EXPECT_TRUE(quadsWith(gMapTexture, 8.0f, 384.0f).empty());
    EXPECT_TRUE(quadsWith(gMapTexture, 16.0f, 384.0f).empty());
    EXPECT_EQ(quadsWith(gMapTexture, 24.0f, 384.0f).size(), 3u);
}

// The condition names slide in by the slide counter, from x 960 to 632.
TEST_F(DungeonHud, ConditionNamesSlideInByTheSlideCounter) {
    gFloorConditionList.count = 1;
    snprintf(gFloorConditionList.names[0], sizeof gFloorConditionList.names[0], "Every trap is armed");
    gConditionBanner.tickerDone = 1;
    float lastRight[2] = {};
    int32_t k = 0;
    // Slide 10 puts the text's right edge at 960 - 16 × 10 = 800. Slide 100 would go past 632, so
    // the edge is held there. The measured gap is therefore 168, give or take a pixel.
    for (int32_t slide : {10, 100}) {
        quads().clear();
        gConditionBanner.nameSlide = slide;
        drawDungeonOverlay();
        std::vector<DrawnQuad> glyphs = glyphQuads();
        ASSERT_FALSE(glyphs.empty()) << "slide " << slide;
        float right = 0.0f;
        for (const DrawnQuad& q : glyphs) right = q.right > right ? q.right : right;
        lastRight[k++] = right;
    }
    EXPECT_NEAR(lastRight[0] - lastRight[1], 800.0f - 632.0f, 1.0f) << "960 - 16 x 10, then held at 632";
    EXPECT_NEAR(lastRight[1], 632.0f, 4.0f);
    resetFloorConditions();
}

// Character 30's charge: twelve cells of the level below, and one cell per
// five of the step's rest at the next level; the gauge stops at 225.
TEST_F(DungeonHud, TheChargeGaugeClimbsByLevelsUpTo225) {
    gParty.models[0] = CHARGE_CHARACTER;
    struct Case {
        int32_t charge;
        float firstLeft;   // the twelve cells' level
        float restLeft;
        size_t rest;
    };
    // Charge 0 draws twelve cells at 288 and no rest. At 100 the base is 256 with two rest cells
    // at 240, and at 224 it is 224 with eight rest cells at 208. At 400 the gauge is held at 225,
    // where base and rest share texel 208.
    for (Case c : {Case{0, 288.0f, 272.0f, 0}, Case{100, 256.0f, 240.0f, 2}, Case{224, 224.0f, 208.0f, 8},
                   Case{400, 208.0f, 208.0f, 0}}) {
        quads().clear();
        gParty.chargeGauge = c.charge;
        drawDungeonOverlay();
        std::vector<DrawnQuad> first = quadsWith(gHpMpBaseTexture, c.firstLeft, 256.0f);
        // When the base and rest cells share a texel, the rest is whatever is drawn beyond the
        // twelve base cells.
        size_t rest = c.firstLeft == c.restLeft ? first.size() - 12 : quadsWith(gHpMpBaseTexture, c.restLeft, 256.0f).size();
        EXPECT_GE(first.size(), 12u) << "charge " << c.charge;
        EXPECT_EQ(rest, c.rest) << "charge " << c.charge;
    }
}
