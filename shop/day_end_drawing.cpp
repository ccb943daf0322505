// The day report's and the item choice's drawing, and the run-result band;
// they only read gDayReport, gItemChoice and the running game.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dungeon/dungeon.h"
#include "engine/colours.h"
#include "engine/device.h"
#include "engine/scene_pictures.h"
#include "engine/sprites.h"
#include "engine/text.h"
#include "field/field.h"
#include "shop/day_end.h"
#include "shop/item_db.h"
#include "shop/item_list.h"
#include "shop/item_windows.h"
#include "shop/window_cells.h"

constexpr float PANEL_REST_Y = 120.0f;
constexpr int32_t PANEL_STAGGER = 8;
constexpr int32_t PANEL_BOUNCE = 30;
constexpr int32_t TITLES_FROM = 20;
constexpr int32_t TOTALS_FROM = 30;
constexpr int32_t STAMP_FROM = 61;
constexpr int32_t STAMP_ZOOM = 10;
constexpr int32_t WEEK_LABEL_FROM = 31;
constexpr int32_t BOARD_NUMBERS_FROM = 61;
constexpr int32_t RESULT_STAMP_AFTER = 80;
constexpr float BAND_X = 80.0f;
constexpr float BAND_TEXT_Y = 14.0f;   // the words in the middle of the banner's band

static TextureSlot& boardPicture() { return gScenePictures[0]; }
static TextureSlot& stampPicture() { return gScenePictures[2]; }

// Clamps a to the range 0 to 1 and puts it in the top byte as 0 to 255, keeping the low 24 bits of
// rgb. For example, 0.5 with white truncates to 127 and gives 0x7FFFFFFF.
static uint32_t alphaOf(float a, uint32_t rgb = 0xFFFFFF) {
    if (a < 0.0f) a = 0.0f;
    if (a > 1.0f) a = 1.0f;
    return static_cast<uint32_t>(a * 255.0f) << 24 | (rgb & 0xFFFFFF);
}

// Binds, adds one rectangle and flushes on every call, so each cell is a batch of its own and
// cells from different sheets can follow one another in any order.
static void drawCell(const TextureSlot& sheet, const SpriteSource& src, float x, float y, float w, float h, uint32_t colour) {
    bindSpriteTexture(sheet);
    addSpriteRect(x, y, w, h, src, sheet, colour);
    flushSprites();
}

// The arrows are centred on (x, y): the 64 by 48 rectangle is pulled back by half its size.
void drawUpArrow(float x, float y, uint32_t colour) { drawCell(boardPicture(), REPORT_ARROW_UP, x - 32.0f, y - 24.0f, 64.0f, 48.0f, colour); }
void drawDownArrow(float x, float y, uint32_t colour) {
    drawCell(boardPicture(), REPORT_ARROW_DOWN, x - 32.0f, y - 24.0f, 64.0f, 48.0f, colour);
}

// Digits map to cells 0 to 9, and characters found in REPORT_BOARD_EXTRA map to 10 plus their
// position there; anything else gives -1. The ch != 0 test is needed because strchr also finds the
// terminating zero.
static int32_t boardGlyph(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    const char* extra = strchr(REPORT_BOARD_EXTRA, ch);
    return extra && ch != 0 ? 10 + static_cast<int32_t>(extra - REPORT_BOARD_EXTRA) : -1;
}

// Draws one batch from the board sheet and flushes once at the end.
void drawBoardDigits(float x, float y, const char* text, uint32_t colour) {
    const TextureSlot& sheet = boardPicture();
    bindSpriteTexture(sheet);
    for (const char* p = text; *p; ++p) {
        // A space is skipped before the advance, so it takes no width at all.
        if (*p == ' ') continue;
        int32_t glyph = boardGlyph(*p);
        // A character with no glyph draws nothing but still advances the pen.
        if (glyph >= 0) {
            float left = REPORT_DIGIT_LEFT + REPORT_DIGIT_SIZE * static_cast<float>(glyph);
            SpriteSource src = {left, REPORT_DIGIT_TOP, left + REPORT_DIGIT_SIZE, REPORT_DIGIT_TOP + REPORT_DIGIT_SIZE};
            addSpriteRect(x, y, REPORT_DIGIT_SIZE, REPORT_DIGIT_SIZE, src, sheet, colour);
        }
        // The character just before a comma steps 16 pixels instead of 32, which closes the gap at
        // each group mark.
        x += p[1] == ',' ? 16.0f : 32.0f;
    }
    flushSprites();
}

// Cell picks a 128-pixel row of the stamp sheet; for example, cell 2 reads rows 256 to 384. The
// square is centred on (cx, cy) and scaled about that point.
static void drawStamp(int32_t cell, float cx, float cy, float scale, uint32_t colour) {
    float top = 128.0f * static_cast<float>(cell);
    SpriteSource src = {0.0f, top, 128.0f, top + 128.0f};
    float size = 128.0f * scale;
    drawCell(stampPicture(), src, cx - size / 2.0f, cy - size / 2.0f, size, size, colour);
}

// A zoom from `from` times the size down to 1 over `frames` frames.
static float zoom(int32_t frame, float from, int32_t frames) {
    // From `frames` on the size stays 1. Before that it falls in a straight line: from 3 over 10
    // frames, frame 5 gives 3 - 2 * 5 / 10 = 2.
    if (frame >= frames) return 1.0f;
    return from - (from - 1.0f) * static_cast<float>(frame) / static_cast<float>(frames);
}

// --- the report ------------------------------------------------------------------------

static const char* const LOG_TITLES[DAY_LOG_COUNT] = {"Sold", "Bough\x82\x94", "Found"};

// Leaves an empty string for a negative key or an unknown item. The name is cut at ITEM_NAME_SIZE
// characters and at the buffer size.
static void itemName(char* out, int32_t size, int32_t key) {
    out[0] = 0;
    int32_t row = key >= 0 ? findItemDef(itemKeyId(key)) : -1;
    if (row < 0) return;
    snprintf(out, static_cast<size_t>(size), "%.*s", ITEM_NAME_SIZE, gItemDefinitions[row].name);
}

// A damped bounce onto the resting line over PANEL_BOUNCE frames.
static float panelDrop(int32_t frame) {
    // The height is 480 times (1 - t) squared times |cos(3 pi t)|. It starts 480 above the resting
    // line and touches that line at frames 5, 15 and 25, with each rebound lower than the last.
    if (frame >= PANEL_BOUNCE) return PANEL_REST_Y;
    float t = static_cast<float>(frame) / static_cast<float>(PANEL_BOUNCE);
    float height = 480.0f * (1.0f - t) * (1.0f - t) * std::fabs(std::cos(3.0f * 3.14159265f * t));
    return PANEL_REST_Y - height;
}

static void drawLogPanels(float alpha) {
    const DayReportState& r = gDayReport;
    const GameState& game = runningGameState();
    for (int32_t list = 0; list < DAY_LOG_COUNT; list++) {
        // Each list starts PANEL_STAGGER frames after the one before it, so the third panel
        // appears only once panelFrame passes 16.
        int32_t frame = r.panelFrame - PANEL_STAGGER * list;
        if (frame <= 0) continue;
        bool selected = list == r.selectedList;
        // The panels step 208 pixels apart but are 224 wide, so neighbours overlap by 16.
        float x = 208.0f * static_cast<float>(list);
        // The selected list sits 32 pixels higher and is drawn in full white; the others are
        // tinted grey.
        float y = panelDrop(frame) - (selected ? 32.0f : 0.0f);
        uint32_t colour = alphaOf(alpha, selected ? 0xFFFFFF : 0xA0A0A0);
        drawCell(boardPicture(), REPORT_LOG_PANEL, x, y, 224.0f, 224.0f, colour);
        drawCell(boardPicture(), REPORT_TITLE_PLATE, x + 18.0f, y - 40.0f, 188.0f, 64.0f, colour);
        drawTextCentered(x + 112.0f, y - 26.0f, LOG_TITLES[list], colour, 1.0f);
        int32_t count = game.dayLogCounts[list];
        int32_t scroll = r.scroll[list];
        char name[ITEM_NAME_SIZE + 1];
        for (int32_t row = 0; row < LOG_ROWS_SHOWN; row++) {
            int32_t entry = scroll + row;
            // Stops at a negative entry, at the day's count or at the log's capacity, whichever
            // comes first.
            if (entry < 0 || entry >= count || entry >= DAY_LOG_ENTRIES) break;
            itemName(name, sizeof name, game.dayLogs[list][entry]);
            drawText(x + 16.0f, y + 34.0f + 26.0f * static_cast<float>(row), name, colour, 0.7f);   // below the title plate
        }
        // The up arrow shows once the list is scrolled; the down arrow shows while entries remain
        // below the shown rows.
        if (scroll > 0) drawUpArrow(x + 112.0f, y + 12.0f, colour);
        if (scroll + LOG_ROWS_SHOWN < count) drawDownArrow(x + 112.0f, y + 212.0f, colour);
    }
}

static void drawTotals(float alpha) {
    const DayReportState& r = gDayReport;
    const GameState& game = runningGameState();
    if (r.panelFrame >= TITLES_FROM) {
        // The titles shrink from twice their size to normal over the 10 frames after TITLES_FROM;
        // the report day is shown counted from 1.
        float scale = zoom(r.panelFrame - TITLES_FROM, 2.0f, 10);
        char day[32];
        snprintf(day, sizeof day, "Day %d", r.reportDay + 1);
        drawTextCentered(320.0f, 8.0f, "Daily Profits", alphaOf(alpha), scale);
        drawTextCentered(320.0f, 48.0f, day, alphaOf(alpha), scale);
    }
    if (r.panelFrame < TOTALS_FROM) return;
    int32_t t = r.panelFrame - TOTALS_FROM;
    // The totals slide in from 64 pixels to the right and fade in over 20 frames. For example, at
    // t = 5 they are 48 pixels out at a quarter of alpha.
    float slide = t < 20 ? 64.0f * static_cast<float>(20 - t) / 20.0f : 0.0f;
    uint32_t colour = alphaOf(alpha * (t < 20 ? static_cast<float>(t) / 20.0f : 1.0f));
    char text[64];
    // Only a positive profit gets a plus sign; zero prints as 0, and a negative value brings its
    // own minus.
    if (r.shownProfit > 0) snprintf(text, sizeof text, "+%d", r.shownProfit);
    else snprintf(text, sizeof text, "%d", r.shownProfit);
    drawText(288.0f + slide, 408.0f, "Profits", colour, 1.0f);
    drawTextRight(576.0f + slide, 408.0f, text, colour, 1.0f);
    int32_t total = r.totalBefore + r.shownScore;
    // The total is padded to 8 characters. The sign in brackets follows game.dayScore, not the
    // shown score.
    if (game.dayScore > 0) snprintf(text, sizeof text, "%8d(+%d)", total, r.shownScore);
    else snprintf(text, sizeof text, "%8d(%d)", total, r.shownScore);
    drawText(288.0f + slide, 440.0f, "Score Difference", colour, 1.0f);
    drawTextRight(632.0f + slide, 440.0f, text, colour, 1.0f);
}

// "1,234,567": thousands apart with commas.
static void groupDigits(char* out, int32_t size, int32_t value) { formatThousands(out, size, value); }

void drawPaymentBoard() {
    const DayReportState& r = gDayReport;
    const GameState& game = runningGameState();
    // The board enters from the right at 32 pixels a frame: at frame 0 it is 640 pixels out, and
    // it rests from frame 20 on. The shake offsets are added afterwards.
    float slide = 640.0f - 32.0f * static_cast<float>(r.paymentFrame);
    float x = 64.0f + (slide > 0.0f ? slide : 0.0f) + static_cast<float>(r.shakeX);
    float y = 48.0f + static_cast<float>(r.shakeY);
    drawCell(boardPicture(), REPORT_PAYMENT_BOARD, x, y, 512.0f, 384.0f, WHITE);
    if (r.paymentFrame >= WEEK_LABEL_FROM) {
        if (game.playMode == PLAY_MODE_SURVIVAL || game.playMode == PLAY_MODE_ENDLESS) {
            char label[64];
            // Survival and endless play label the board with date / 7 and the quota in board
            // digits. The other modes pick a week row from the board sheet.
            snprintf(label, sizeof label, "S#%d", game.date / 7);
            drawBoardDigits(x + 32.0f, y + 24.0f, label, WHITE);
            snprintf(label, sizeof label, "%dP", r.quota);
            drawBoardDigits(x + 224.0f, y + 24.0f, label, WHITE);
        } else {
            // The row is clamped to the sheet's rows; for example, weekEndDay 14 gives row 1.
            int32_t row = (game.weekEndDay - 1) / 7;
            if (row < 0) row = 0;
            if (row >= REPORT_WEEK_ROWS) row = REPORT_WEEK_ROWS - 1;
            float top = REPORT_WEEK_TOP + REPORT_WEEK_HEIGHT * static_cast<float>(row);
            SpriteSource src = {REPORT_WEEK_LEFT, top, REPORT_WEEK_LEFT + REPORT_WEEK_WIDTH, top + REPORT_WEEK_HEIGHT};
            drawCell(boardPicture(), src, x + 96.0f, y + 24.0f, REPORT_WEEK_WIDTH, REPORT_WEEK_HEIGHT, WHITE);
        }
    }
    if (r.paymentFrame >= BOARD_NUMBERS_FROM) {
        char digits[32];
        groupDigits(digits, sizeof digits, r.quota);
        drawBoardDigits(x + 160.0f, y + 120.0f, digits, WHITE);
        groupDigits(digits, sizeof digits, r.paid);
        drawBoardDigits(x + 160.0f, y + 216.0f, digits, WHITE);
    }
    if (r.payEndFrame > 0) {
        // The result stamp appears RESULT_STAMP_AFTER - 10 = 70 frames after payEndFrame and
        // shrinks from 3 times its size over STAMP_ZOOM frames.
        int32_t frame = r.paymentFrame - (r.payEndFrame - 10) - RESULT_STAMP_AFTER;
        if (frame >= 0) drawStamp(r.paidShort ? STAMP_SHORT : STAMP_PAID, x + 420.0f, y + 300.0f, zoom(frame, 3.0f, STAMP_ZOOM), WHITE);
    }
    // The HUD bar is drawn last so that it lies over the board.
    drawHudBar();
}

// The shower falls in the shop's view, which the report's camera keeps
// placing; the device still holds the screen camera of the last frame's
// overlay effects, which would shrink it to a speck in the middle.
static void drawReportShower() {
    // Without a device the view transform is left as it is, but the effects are still drawn.
    if (gGfxDevice) gGfxDevice->setTransform(GFX_TS_VIEW, gCamera.view.m);
    drawEffectObjects3D();
}

void drawDayReport() {
    const DayReportState& r = gDayReport;
    // The report fades by 0.05 for each payment frame, so it is gone at frame 20, the same frame
    // at which the sliding board comes to rest.
    float alpha = 1.0f - 0.05f * static_cast<float>(r.paymentFrame);
    if (alpha > 0.0f) {
        drawLogPanels(alpha);
        drawTotals(alpha);
        // The rank doubles as the stamp's cell, so only ranks from 0 to below REPORT_RANK_COUNT
        // are drawn.
        if (r.timer >= STAMP_FROM && r.rank >= 0 && r.rank < REPORT_RANK_COUNT)
            // Zoomed about (544, 96), so at rest it ends inside the screen's right edge.
            drawStamp(r.rank, 544.0f, 96.0f, zoom(r.timer - STAMP_FROM, 3.0f, STAMP_ZOOM), alphaOf(alpha));
    }
    if (r.paymentDay) drawPaymentBoard();
    // The coin shower of a paid week falls over the board: the board covers
    // most of the screen, and a shower under it showed only at its edges.
    drawReportShower();
}

// --- the item choice -------------------------------------------------------------------

static const char* const CHOICE_PROMPTS[CHOSEN_ITEMS_MAX] = {
    "Please select 1 item.",
    "Please select 2 items.",
    "Please select 3 items.",
};

void drawItemChoice() {
    const DayReportState& r = gDayReport;
    // While the intro runs, nothing of the choice is drawn.
    if (r.intro) return;
    // The prompt's index is slots - 1, so itemChoiceSlots must give 1 to CHOSEN_ITEMS_MAX here.
    if (!r.wholeBag) {
        int32_t slots = itemChoiceSlots(runningGameState().merchantLevel);
        drawText(16.0f, 48.0f, CHOICE_PROMPTS[slots - 1], WHITE, 0.8f);
    }
    drawItemListWindow(0.0f, 0.0f);
    drawItemInfoPanel();
}

static const char* const BAND_TEXTS[3] = {"Defeated...", "Back through the gate", "Dungeon cleared!"};

void drawLoadingBand() {
    // runEndState 1 to 3 picks the band's text; other states and a timer at zero or below draw
    // nothing.
    if (gRun.runEndTimer <= 0 || gRun.runEndState < 1 || gRun.runEndState > 3) return;
    // The band moves down 2 pixels a frame from -120 and holds at 96 from timer 108. From timer
    // 120 it rises 6 pixels a frame and stops at -48, which it reaches at timer 144.
    float y = 2.0f * static_cast<float>(gRun.runEndTimer) - 120.0f;
    if (y > 96.0f) y = 96.0f;
    if (gRun.runEndTimer >= 120) {
        y = 96.0f - 6.0f * static_cast<float>(gRun.runEndTimer - 120);
        if (y < -48.0f) y = -48.0f;
    }
    drawCell(gItemWindowTexture, ITEMWIN_RESULT_BAND, BAND_X, y, 480.0f, 128.0f, WHITE);
    drawTextCentered(BAND_X + 240.0f, y + BAND_TEXT_Y, BAND_TEXTS[gRun.runEndState - 1], WHITE, 1.2f);
}
