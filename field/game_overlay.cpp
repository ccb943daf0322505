/*
 * Draws the 2D layer laid over play each frame: screen tints, a letterbox that follows the HUD
 * fade, numbers and icons above characters, the shop's stock menu and information panels, the
 * condition ticker and the shop's morning curtain. drawGameOverlay runs these pieces in a fixed
 * back-to-front order and picks shop or dungeon pieces from the game mode and the stage's layout.
 * Most helpers bind a texture, queue sprite rectangles and flush them before any text goes down.
 * They read shared HUD, shop floor, party and running game state and keep no state of their own,
 * apart from the ticker's static copy buffer.
 */
#include "field/game_overlay.h"
#include "engine/colours.h"
#include "engine/math.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/config_index.h"
#include "engine/debug_text.h"
#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/render_states.h"
#include "engine/save_file.h"
#include "engine/scene_pictures.h"
#include "engine/screen_mapping.h"
#include "engine/sprites.h"
#include "engine/stage_index.h"
#include "engine/story_flags.h"
#include "engine/text.h"
#include "field/effect_editor.h"
#include "field/field_state.h"
#include "field/hud.h"
#include "field/hud_bar.h"
#include "field/hud_cells.h"
#include "field/mood_cells.h"
#include "field/hud_dungeon.h"
#include "field/hud_level_abilities.h"
#include "field/hud_shop.h"
#include "field/resources.h"
#include "field/world_renderer.h"
#include "shop/shop.h"
#include "shop/shop_state.h"

// Colour of the orders panel's column headings.
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr int32_t CONDITION_DARKNESS = 16;   // the floor condition that darkens the edges
constexpr int32_t STOCK_MENU_ROWS = 6;
constexpr int32_t LEVEL_LIST_ROWS = 5;
constexpr int32_t CURTAIN_TICKS = 140;
constexpr float PANEL_TEXT_WIDTH = 320.0f;
// Cap on how many '@'-separated pieces one news line is split into before drawing stops.
constexpr int32_t NEWS_PIECES_MAX = 5;
// A trend slot whose definition equals this takes the fixed "Price of ... has dropped." sentence
// instead of a looked-up text.
constexpr int32_t TREND_PRICE_DROP = 500;

// The ticker copies both news texts and condition names into one static buffer sized by the news
// limits, so this keeps condition names and counts from outgrowing it.
static_assert(FLOOR_CONDITION_NAME_SIZE <= NEWS_TEXT_SIZE && FLOOR_CONDITION_MAX <= NEWS_COUNT,
              "the ticker's copies hold a condition name too");

// The shop's overlay also stands before any stage is bound and on a town
// layout.
static bool onShopLayout() { return !gCurrentStage || gCurrentStage->maptype == STAGE_MAP_SHOP; }

// Maps the HUD fade to the bar height in pixels, 32 at full fade; for example fade 0.5 gives 16. A
// fade within 0.1 of zero counts as none, so the first fade step alone draws no bar.
float letterboxHeight(float fade) {
    if (fade >= -0.1f && fade <= 0.1f) return 0.0f;
    return 32.0f * fade;
}

// Day number for the morning curtain is the date plus one, capped at DAY_SHOWN_MAX; date 0 shows
// as Day 1.
int32_t curtainDay(int32_t date) { return date + 1 < DAY_SHOWN_MAX ? date + 1 : DAY_SHOWN_MAX; }

void drawBadge(float x, float y, uint32_t argb) {
    addSpriteRect(x, y, 64.0f, 48.0f, ITEMWIN_ARROW_UP, gItemWindowTexture, argb);
}

void drawBadge2(float x, float y, uint32_t argb) {
    addSpriteRect(x, y, 64.0f, 48.0f, ITEMWIN_ARROW_DOWN, gItemWindowTexture, argb);
}

// Covers the whole 640x480 screen with one tinted sprite and flushes at once, so it lands over
// everything drawn before it.
static void fullScreen(uint32_t argb) {
    bindSpriteTexture(gSystemTexture);
    addSpriteRect(0.0f, 0.0f, 640.0f, 480.0f, SYSTEM_TINT, gSystemTexture, argb);
    flushSprites();
}

// With zero source and source-colour destination blending the vignette multiplies what is already
// on screen and so darkens the edges. The blend states are put back to ordinary alpha blending
// afterwards; without that every later sprite would also multiply.
static void drawVignette() {
    if (gGameMode != GAME_MODE_FIELD || onShopLayout() || !isFloorConditionActive(CONDITION_DARKNESS)) return;
    if (gGfxDevice) {
        gGfxDevice->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_ZERO);
        gGfxDevice->setRenderState(GFX_RS_DESTBLEND, GFX_BLEND_SRCCOLOR);
    }
    bindSpriteTexture(gShadeTexture);
    addSpriteRect(0.0f, 0.0f, 640.0f, 480.0f, SHADE_VIGNETTE, gShadeTexture, 0x37FFFFFF);
    flushSprites();
    if (gGfxDevice) {
        gGfxDevice->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
        gGfxDevice->setRenderState(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    }
}

// The top bar uses the fractional height and the bottom bar the height truncated to whole pixels;
// fade 0.55 gives a 17.6 px top bar and a 17 px bottom bar starting at y 463.
static void drawLetterbox() {
    float h = letterboxHeight(gHud.hudFade);
    if (h <= 0.0f) return;
    float lower = static_cast<float>(static_cast<int32_t>(h));
    bindSpriteTexture(gSystemTexture);
    addSpriteRect(0.0f, 0.0f, 640.0f, h, SYSTEM_TINT, gSystemTexture, BLACK);
    addSpriteRect(0.0f, 480.0f - lower, 640.0f, lower, SYSTEM_TINT, gSystemTexture, BLACK);
    flushSprites();
}

// The gauge shows a digit only for the charging character in party slot 0, and only while
// chargeGauge / CHARGE_STEP is 1 to 9. The phase within the current step, capped at 16, drives a
// sine bob, so the digit rises up to 32 px and settles back over the first 16 ticks of each step.
// Points whose view depth is not negative are skipped before mapping to screen.
static void drawChargeDigit() {
    if (gParty.models[0] != CHARGE_CHARACTER) return;
    int32_t q = gParty.chargeGauge, n = q / CHARGE_STEP;
    if (q <= 0 || n <= 0 || n > 9) return;
    const Vector3& at = gParty.positions[0];
    if (getViewDepth(at.x, at.y, at.z) >= 0.0f) return;
    ScreenPoint s;
    mapWorldToScreen(at.x, at.y, at.z, &s);
    int32_t k = q % CHARGE_STEP < 16 ? q % CHARGE_STEP : 16;
    float y = s.y - 32.0f * std::sin(k * PI / 16.0f) + 12.0f;
    float left = HPMP_SMALL_DIGIT_LEFT + 24.0f * n;
    bindSpriteTexture(gHpMpBaseTexture);
    addSpriteRect(s.x - 10.0f, y - 14.0f, 20.0f, 20.0f, {left, HPMP_SMALL_DIGIT_TOP, left + 24.0f, HPMP_SMALL_DIGIT_TOP + 24.0f},
                  gHpMpBaseTexture, 0xFFFFBF7F);
    flushSprites();
}

// A beaten bomb's seconds left, 9 down to 1, red from 3.
static void drawBombCountdowns() {
    // Only dying bombs of the kinds from KIND_BOMB_RED to KIND_BOMB_YELLOW count. The digit drops
    // one per 60 dying frames: frames 0-59 show 9, frames 480-539 show 1, and from 540 nothing is
    // drawn.
    for (const Enemy& e : gEnemies) {
        if (e.state != ENEMY_DYING || e.kind < KIND_BOMB_RED || e.kind > KIND_BOMB_YELLOW) continue;
        int32_t n = 9 - e.dyingFrames / 60;
        if (n < 1 || n > 9) continue;
        const Vector3& at = e.position;
        if (getViewDepth(at.x, at.y, at.z) >= 0.0f) continue;
        ScreenPoint s;
        mapWorldToScreen(at.x, at.y, at.z, &s);
        float left = HPMP_SMALL_DIGIT_LEFT + 24.0f * n;
        bindSpriteTexture(gHpMpBaseTexture);
        addSpriteRect(s.x - 16.0f, s.y - 22.4f, 32.0f, 32.0f,
                      {left, HPMP_SMALL_DIGIT_TOP, left + 24.0f, HPMP_SMALL_DIGIT_TOP + 24.0f}, gHpMpBaseTexture,
                      n <= 3 ? 0xFFFF4040 : 0xFF7F7F7F);
        flushSprites();
    }
}

// The icon over the controlled character's head while its emotion timer
// runs (the shop floor's prompt: its fade is the timer, its kind the cell);
// it pops up over the timer's first eight ticks.
static void drawEmotionIcon() {
    // promptFade is the timer; zero means no icon.
    const int32_t t = gParty.promptFade;
    if (t == 0) return;
    const Vector3& at = gParty.positions[0];
    const float y = at.y + 0.1f * gFieldCamera.cameraOffsets.elevation + 4.0f;
    if (getViewDepth(at.x, y, at.z) >= 0.0f) return;
    ScreenPoint s;
    mapWorldToScreen(at.x, y, at.z, &s);
    float w = 32.0f, h = 32.0f, lift = 0.0f;
    // Over ticks 1-7 the sprite is squashed and lifted. At tick 4 sin is 1 and f is 0.5, so it
    // stands 72 tall, 24 wide and 32 px higher. From tick 8 it rests at 32x32.
    if (t < 8) {
        const float f = static_cast<float>(t) / 8.0f, a = static_cast<float>(t) * PI / 8.0f;
        h = (std::sin(a) + f) * 48.0f;
        w = (2.0f - std::sin(a) - f) * 48.0f;
        lift = 32.0f * std::sin(a);
    }
    const int32_t c = gParty.promptKind;
    // The kind picks a 48 px cell in a four-column grid; kind 5 is column 1, row 1, so it sits 48
    // right of HPMP_EMOTION_LEFT and 48 down.
    const float left = HPMP_EMOTION_LEFT + static_cast<float>(c % 4) * 48.0f, top = static_cast<float>(c / 4) * 48.0f;
    bindSpriteTexture(gHpMpBaseTexture);
    // The rectangle starts at s.x - w, so its right edge sits on the mapped head point whatever
    // width the pop gives it.
    addSpriteRect(s.x - w, s.y - 0.7f * h - lift, w, h, {left, top, left + 48.0f, top + 48.0f}, gHpMpBaseTexture, WHITE);
    flushSprites();
}

static void drawStockMenu(const GameState& g) {
    // The list's cursor, top row and last cursor value.
    const int32_t position = gShopFloor.shopFloorCursor[0], scroll = gShopFloor.shopFloorCursor[1], rowCount = gShopFloor.shopFloorCursor[2] + 1;
    // The row backings go in one pass under a single texture binding, with the arrow badges, and
    // are flushed before the text pass so the text lands on top.
    bindSpriteTexture(gItemWindowTexture);
    for (int32_t k = 0; k < STOCK_MENU_ROWS; ++k) {
        // The cursor's row is drawn opaque and indented 16 px; the others use alpha 155.
        bool selected = k == position - scroll;
        uint32_t alpha = selected ? 255 : 155;
        float shift = selected ? 16.0f : 0.0f;
        addSpriteRect(16.0f + shift, 104.0f + 40.0f * k, 240.0f, 44.0f, ITEMWIN_STOCK_ROW, gItemWindowTexture,
                      alpha << 24 | 0xFFFFFF);
    }
    if (scroll > 0) drawBadge(16.0f, 92.0f, WHITE);
    if (scroll < rowCount - 5) drawBadge2(16.0f, 352.0f, WHITE);
    flushSprites();
    int32_t shelf = gShopPlacement.shopEditState[0];
    for (int32_t k = 0; k < STOCK_MENU_ROWS; ++k) {
        bool selected = k == position - scroll;
        int32_t alpha = selected ? 255 : 155;
        float shift = selected ? 16.0f : 0.0f;
        uint32_t colour = static_cast<uint32_t>(alpha) << 24 | 0xFFFFFF;
        // List index = visible row + scroll. Indices 0 and 1 are the two fixed commands, and index
        // i from 2 up shows slot i-2 labelled i-1, so slot 0 reads " 1:".
        int32_t i = k + scroll;
        if (i == 0 || i == 1) {
            drawText(shift + 64.0f, 40.0f * k + 118.0f, i == 0 ? "Revert To Table" : "Done Stocking", colour, 0.923f);
            continue;
        }
        char label[16];
        snprintf(label, sizeof label, "%2d:", i - 1);
        drawText(shift + 28.0f, 40.0f * k + 118.0f, label, colour, 0.769f);
        int32_t slot = i - 2;
        // A slot is drawn only when the shelf and slot are in range and the slot holds an item, -1
        // meaning empty; empty slots keep just their number.
        if (shelf >= 0 && shelf < SHELF_COUNT && slot >= 0 && slot < VENDING_STOCK_SLOTS &&
            g.vendingStock[shelf][slot] != -1)
            drawItemListEntry(shift + 56.0f, 40.0f * k + 110.0f, g.vendingStock[shelf][slot], alpha);
    }
}

// The ticker's texts are drawn as they are: a news text or a condition name
// is data, never a format string.
static void drawTicker(const GameState& g) {
    // The counter rises elsewhere and drives everything here: band height, label, scroll position
    // and when the ticker closes.
    const int32_t& c = gConditionBanner.counter;
    if (c == 0) return;
    bool shop = onShopLayout();
    // The shop scrolls news at scale 0.7; other floors scroll the active floor conditions at 0.5.
    // The count is clamped to the array it reads from.
    float s = shop ? 0.7f : 0.5f;
    int32_t n = shop ? g.newsCount : gFloorConditionList.count;
    int32_t limit = shop ? NEWS_COUNT : FLOOR_CONDITION_MAX;
    if (n > limit) n = limit;
    if (n <= 0) return;
    // A news text read from a save may fill its field without an end; each
    // is drawn from a terminated copy.
    static char texts[NEWS_COUNT][NEWS_TEXT_SIZE];
    for (int32_t i = 0; i < n; ++i) {
        const char* from = shop ? g.newsTexts[i] : gFloorConditionList.names[i];
        size_t length = strnlen(from, NEWS_TEXT_SIZE - 1);
        memcpy(texts[i], from, length);
        texts[i][length] = 0;
    }
    auto textAt = [&](int32_t i) -> const char* { return texts[i]; };
    // The band grows 3.2 px per tick to its full 64 at counter 20.
    float h = 3.2f * c < 64.0f ? 3.2f * c : 64.0f;
    // length estimates how long the texts take to pass: a base of 320 * s plus half of each scaled
    // text width and gap. Once the counter is 60 ticks past it, the band shrinks 3.2 px per tick,
    // and when the height would go negative the ticker is closed.
    float length = 320.0f * s;
    for (int32_t i = 0; i < n; ++i) length += s * (getTextWidth(textAt(i), 1.1f) + 8.0f) / 2.0f;
    if (c > length + 60.0f) h -= 3.2f * (c - (length + 60.0f));
    if (h < 0.0f) {
        closeConditionTicker();
        h = 0.0f;
    }
    bindSpriteTexture(gItemWindowTexture);
    if (h > 0.0f) addSpriteRect(0.0f, 64.0f - h / 2.0f, 640.0f, h, ITEMWIN_TICKER_BAND, gItemWindowTexture, WHITE);
    // The label cell shows only while the counter is between 31 and 59.
    if (c > 30 && c < 60) addSpriteRect(208.0f, 48.0f, 224.0f, 32.0f, ITEMWIN_TICKER_LABEL, gItemWindowTexture, WHITE);
    flushSprites();
    // The texts enter at the right edge at counter 60 and move left 2 / s px per tick, about 2.86
    // px at the shop's 0.7 and 4 px elsewhere. Each following text starts its own width plus 32 px
    // further right.
    float x = 640.0f - (2.0f * c - 120.0f) / s;
    for (int32_t i = 0; i < n; ++i) {
        float w = getTextWidth(textAt(i), 1.1f);
        drawText(x, 52.0f, textAt(i), WHITE, 1.1f);
        x += w + 32.0f;
    }
}

static void drawBlinkingMarker(float x, float y) {
    // Alternates between two adjacent 96 px cells every 16 ticks. It queues only and leaves the
    // bind and flush to the caller.
    int32_t b = (gTickCounter / 16) % 2;
    float left = ITEMWIN_MARKER_LEFT + 96.0f * b;
    addSpriteRect(x, y, 96.0f, 96.0f, {left, ITEMWIN_MARKER_TOP, left + 96.0f, ITEMWIN_MARKER_TOP + 96.0f},
                  gItemWindowTexture, WHITE);
}

static void drawAtmospherePanel(float x0) {
    bindSpriteTexture(gMoodTexture);
    addSpriteRect(x0 + MOOD_CHART_LEFT, 0.0f, MOOD_CHART_WIDTH, MOOD_CHART_HEIGHT,
                  {0.0f, 0.0f, MOOD_CHART_WIDTH, MOOD_CHART_HEIGHT}, gMoodTexture, WHITE);
    flushSprites();
    bindSpriteTexture(gItemWindowTexture);
    // The marker is centred on the chart point: each decoration step moves it MOOD_STEP left of
    // MOOD_CENTRE_X, and each items step moves it MOOD_STEP up from MOOD_CENTRE_Y.
    drawBlinkingMarker(x0 + MOOD_CHART_LEFT + MOOD_CENTRE_X - MOOD_STEP * gShopAtmosphere.decoration - MOOD_MARKER_SIZE / 2.0f,
                       MOOD_CENTRE_Y - MOOD_STEP * gShopAtmosphere.items - MOOD_MARKER_SIZE / 2.0f);
    flushSprites();
}

static const char* itemNameById(int32_t id, bool lookUp) {
    // With lookUp the id is resolved through findItemDef; otherwise it is used as a definitions
    // row directly. Either way an out-of-range row yields an empty name.
    int32_t row = lookUp ? findItemDef(id) : id;
    if (row < 0 || row >= ITEM_DEFINITION_MAX) return "";
    return gItemDefinitions[row].name;
}

// One news line, broken at '@' when it is wider than the panel.
static float drawNewsLine(float x, float y, const char* text) {
    if (getTextWidth(text, 0.7f) <= PANEL_TEXT_WIDTH) {
        drawText(x, y, text, WHITE, 0.7f);
        return y;
    }
    char piece[NEWS_TEXT_SIZE * 2];
    const char* p = text;
    for (int32_t count = 0; count < NEWS_PIECES_MAX && *p; ++count) {
        if (getTextWidth(p, 0.7f) <= PANEL_TEXT_WIDTH) {
            drawText(x, y, p, WHITE, 0.7f);
            break;
        }
        const char* at = strchr(p, '@');
        size_t length = at ? static_cast<size_t>(at - p) : strlen(p);
        // A piece longer than the local buffer is truncated there, keeping room for the
        // terminator.
        if (length >= sizeof piece) length = sizeof piece - 1;
        memcpy(piece, p, length);
        piece[length] = 0;
        drawText(x, y, piece, WHITE, 0.7f);
        if (!at) break;
        p = at + 1;
        y += 16.0f;
    }
    return y;
}

static void drawNewsPanel(const GameState& g, float x0) {
    bindSpriteTexture(gLevelWindowTexture);
    addSpriteRect(x0 + 128.0f, 128.0f, 384.0f, 256.0f, {0.0f, 0.0f, 320.0f, 256.0f}, gLevelWindowTexture, WHITE);
    flushSprites();
    drawTextCentered(x0 + 320.0f, 168.0f, "News Summary", WHITE, 0.9f);
    float y = 200.0f;
    char line[NEWS_TEXT_SIZE * 2];
    for (const TrendSlot& slot : g.trendSlots) {
        // Slots with a definition below 1 are empty, and definitions with no text are skipped too,
        // so neither takes a row.
        if (slot.definition < 1) continue;
        if (slot.definition == TREND_PRICE_DROP) {
            // Item ids above 10 are looked up as definition ids, smaller ones are used as table
            // rows.
            snprintf(line, sizeof line, "Price of %s has dropped.", itemNameById(slot.item, slot.item > 10));
        } else if (const char* text = trendDefinitionText(slot.definition)) {
            if (slot.item == -1) {
                snprintf(line, sizeof line, "%s", text);
            } else {
                const char* name = itemNameById(slot.item, slot.item > 10 && slot.effect != 0);
                size_t n = 0;
                // Each '<' and the three bytes after it are replaced by the item name. The two
                // inner steps plus the loop's own ++p move past them, and the p[1] check stops the
                // skip at the text's end. Copying stops one byte short of the buffer so the
                // terminator always fits.
                for (const char* p = text; *p && n + 1 < sizeof line; ++p) {
                    if (*p == '<') {
                        for (const char* q = name; *q && n + 1 < sizeof line; ++q) line[n++] = *q;
                        for (int32_t k = 0; k < 2 && p[1]; ++k) ++p;
                        continue;
                    }
                    line[n++] = *p;
                }
                line[n] = 0;
            }
        } else {
            continue;
        }
        // Entries are 24 px apart below the last line the previous entry used, so a split entry
        // pushes the rest down.
        y = drawNewsLine(x0 + 160.0f, y, line);
        y += 24.0f;
    }
}

static void drawOrdersPanel(const GameState& g, float x0) {
    bindSpriteTexture(gLevelWindowTexture);
    addSpriteRect(x0 + 104.0f, 78.0f, 432.0f, 368.0f, {0.0f, 0.0f, 320.0f, 256.0f}, gLevelWindowTexture, WHITE);
    flushSprites();
    drawTextCentered(x0 + 320.0f, 128.0f, "Advance Order Summary", WHITE, 0.9f);
    drawText(x0 + 144.0f, 156.0f, "Deadline", GREEN, 0.7f);
    drawText(x0 + 272.0f, 156.0f, "Orderee", GREEN, 0.7f);
    drawText(x0 + 384.0f, 156.0f, "Order Details", GREEN, 0.7f);
    float y = 180.0f;
    // While this story request is given but unpaid it takes the first row, and the order list
    // starts 24 px lower.
    if (g.storyFlags[FLAG_QUEST_GIVEN] && !g.storyFlags[FLAG_QUEST_PAID]) {
        drawText(x0 + 136.0f, 180.0f, "No Deadline", WHITE, 0.7f);
        drawText(x0 + 272.0f, 180.0f, "Zirezuz", WHITE, 0.7f);
        drawText(x0 + 384.0f, 172.0f, "Charred Lizard, Bat Wings", WHITE, 0.6f);
        drawText(x0 + 384.0f, 188.0f, "Slime Liver", WHITE, 0.6f);
        y += 24.0f;
    }
    char text[REQUEST_NAME_SIZE + 32];
    for (const OrderRecord& o : g.orders) {
        // Only orders whose active field is exactly 1 are listed.
        if (o.active != 1) continue;
        if (o.daysLeft < 0)
            drawText(x0 + 136.0f, y, "Due Date Passed", RED, 0.7f);
        else if (o.daysLeft == 0)
            drawText(x0 + 136.0f, y, "Today", WHITE, 0.7f);
        else if (o.daysLeft == 1)
            drawText(x0 + 136.0f, y, "by tomorrow", WHITE, 0.7f);
        else {
            snprintf(text, sizeof text, "in %d days", o.daysLeft);
            drawText(x0 + 136.0f, y, text, WHITE, 0.7f);
        }
        const char* who = customerTypeName(o.customerType);
        drawText(x0 + 272.0f, y, who, WHITE, 0.7f);
        const char* what = requestOrderName(o.requestRow);
        // The comparison covers only the length of what, so any non-empty name that is a leading
        // part of that phrase takes the two-line form at the smaller scale.
        if (strncmp(what, "cold weather clothes", strlen(what)) == 0 && what[0]) {
            snprintf(text, sizeof text, "%d cold weather", o.quantity);
            drawText(x0 + 384.0f, y - 5.0f, text, WHITE, 0.6f);
            drawText(x0 + 384.0f, y + 5.0f, "clothes", WHITE, 0.6f);
        } else {
            snprintf(text, sizeof text, "%d %s", o.quantity, what);
            drawText(x0 + 384.0f, y, text, WHITE, 0.7f);
        }
        y += 24.0f;
    }
}

static void drawLevelPanel(const GameState& g, float x0) {
    bindSpriteTexture(gLevelWindowTexture);
    addSpriteRect(x0 + 160.0f, 80.0f, 320.0f, 256.0f, {0.0f, 0.0f, 320.0f, 256.0f}, gLevelWindowTexture, WHITE);
    flushSprites();
    bindSpriteTexture(gItemWindowTexture);
    // The description lines stand where the item windows' side panel
    // stands, so they take its backing; the cell right of the list frame
    // would cut the money panel's art across the text.
    addSpriteRect(x0, 332.0f, 640.0f, 160.0f, ITEMWIN_SIDE_PANEL, gItemWindowTexture, WHITE);
    // The up badge shows once the list is scrolled. The down badge shows while the top row is
    // below 17.
    if (gShopFloor.abilityListTop > 0) drawBadge(x0 + 190.0f, 130.0f, WHITE);
    if (gShopFloor.abilityListTop < 17) drawBadge2(x0 + 190.0f, 318.0f, WHITE);
    flushSprites();
    drawTextCentered(x0 + 320.0f, 122.0f, "Level Abilities", WHITE, 0.9f);
    // reached is the level the merchant works toward. firstBeyond is the first table row needing
    // more than that; rows from there on are greyed, and a row exactly at reached is highlighted.
    int32_t reached = g.merchantLevel + 1;
    int32_t firstBeyond = LEVEL_ABILITY_ROWS;
    for (int32_t r = 0; r < LEVEL_ABILITY_ROWS; ++r)
        if (MERCHANT_LEVEL_ABILITIES[r].level > reached) {
            firstBeyond = r;
            break;
        }
    char text[32];
    for (int32_t k = 0; k < LEVEL_LIST_ROWS; ++k) {
        int32_t r = gShopFloor.abilityListTop + k;
        if (r < 0 || r >= LEVEL_ABILITY_ROWS) continue;
        const LevelAbility& row = MERCHANT_LEVEL_ABILITIES[r];
        uint32_t colour = row.level == reached ? YELLOW : r >= firstBeyond ? DIM_GREY : WHITE;
        float y = 158.0f + 32.0f * k;
        snprintf(text, sizeof text, "Level %d", row.level);
        drawText(x0 + 200.0f, y, text, colour, 0.8f);
        bool named = row.level < 10 || row.level <= g.merchantLevel + 2;
        drawText(x0 + 312.0f, y, named ? row.name : "???", colour, 0.8f);
    }
    // The blinking marker goes on the first row whose level is above the current one, and only if
    // that row is inside the five visible rows.
    int32_t marker = LEVEL_ABILITY_ROWS;
    for (int32_t r = 0; r < LEVEL_ABILITY_ROWS; ++r)
        if (MERCHANT_LEVEL_ABILITIES[r].level > g.merchantLevel) {
            marker = r;
            break;
        }
    int32_t m = marker - gShopFloor.abilityListTop;
    if (m >= 0 && m < LEVEL_LIST_ROWS) {
        bindSpriteTexture(gItemWindowTexture);
        drawBlinkingMarker(x0 + 408.0f, 108.0f + 32.0f * m);
        flushSprites();
    }
    int32_t sel = gShopFloor.abilityListCursor;
    // The description lines show for the first nine rows, or for any row the merchant has reached.
    if (sel >= 0 && sel < LEVEL_ABILITY_ROWS && (sel < 9 || MERCHANT_LEVEL_ABILITIES[sel].level <= reached))
        for (int32_t i = 0; i < LEVEL_ABILITY_LINES; ++i)
            drawText(x0 + 80.0f, 372.0f + 30.0f * i, MERCHANT_LEVEL_ABILITY_TEXTS[sel][i], WHITE, 0.85f);
}

static void drawInformationPanel(const GameState& g) {
    int32_t index = gShopFloor.shopMenuCursor[0];
    if (index < 0 || index >= SHOP_MENU_B_MAX) return;
    int32_t entry = gShopFloor.shopMenuListB[index];
    // The panels slide in from the left: shopMenuCounter 0 puts them 640 px off screen, and 10
    // brings them to x 0.
    float x0 = 64.0f * gShopFloor.shopMenuCounter - 640.0f;
    const int32_t state = gShopFloor.shopFloorState;
    // Atmosphere, news and orders open on the info page or the fairy menu. The level panel opens
    // on the level list or the fairy menu.
    bool fairyMenu = state == SHOP_FLOOR_FAIRY_MENU || state == SHOP_FLOOR_FAIRY_CHOSEN;
    bool listPanels = fairyMenu || state == SHOP_FLOOR_INFO_PAGE;
    bool levelPanel = fairyMenu || state == SHOP_FLOOR_LEVEL_LIST;
    if (entry == SHOP_MENU_ATMOSPHERE && listPanels) drawAtmospherePanel(x0);
    if (entry == SHOP_MENU_NEWS && listPanels) drawNewsPanel(g, x0);
    if (entry == SHOP_MENU_ORDERS && listPanels) drawOrdersPanel(g, x0);
    if (entry == SHOP_MENU_MERCHANT_LEVEL && levelPanel) drawLevelPanel(g, x0);
}

static void drawCurtain(const GameState& g) {
    int32_t t = gFieldTicks;
    // Runs only during the morning sequence and for the first 140 field ticks.
    if (gShopSequence != SHOP_SEQUENCE_MORNING || t >= CURTAIN_TICKS) return;
    // Until tick 122 the screen is black and the mode and day text fades in at 8 alpha per tick,
    // opaque from about tick 32.
    if (t < 122) {
        fullScreen(BLACK);
        int32_t a = 8 * t < 255 ? 8 * t : 255;
        uint32_t colour = static_cast<uint32_t>(a < 0 ? 0 : a) << 24 | 0xFFFFFF;
        if (g.playMode == PLAY_MODE_SURVIVAL) drawTextCentered(320.0f, 168.0f, "Survival Mode", colour, 1.8f);
        if (g.playMode == PLAY_MODE_ENDLESS) drawTextCentered(320.0f, 168.0f, "Endless Mode", colour, 1.8f);
        char text[32];
        snprintf(text, sizeof text, "Day %d", curtainDay(g.date));
        drawTextCentered(320.0f, 208.0f, text, colour, 2.2f);
    }
    // From tick 91 a white wash rises by 8 per tick and is capped at 255 from tick 122. After that
    // the black stops and the white falls 16 per tick: tick 130 has alpha 127, and from tick 138
    // nothing is drawn.
    if (t > 90) {
        int32_t a = 8 * t - 720 < 255 ? 8 * t - 720 : 255;
        if (t > 122) a -= 16 * (t - 122);
        if (a > 0) fullScreen(static_cast<uint32_t>(a) << 24 | 0xFFFFFF);
    }
}

void drawGameOverlay() {
    // The view projection is cached even when the overlay is switched off, so the world-to-screen
    // mapping stays current.
    cacheViewProjection();
    if (gShowFps == 0) return;
    if (gGfxDevice) set2DRenderStates();
    drawVignette();
    drawLetterbox();
    // With the effect editor open, only the tints, letterbox and editor menu are drawn.
    if (gEffectEditorOn) {
        drawEditorMenu();
        return;
    }
    drawPopupBalloon();
    const GameState& g = runningGameState();
    bool field = gGameMode == GAME_MODE_FIELD;
    bool shop = field && onShopLayout();
    if (field) {
        if (shop)
            drawShopOverlay();
        else
            drawDungeonOverlay();
        drawEmotionIcon();
        // The head digits are drawn with additive-signed colour, and modulate is restored before
        // the HUD so later sprites are tinted as usual.
        setSpriteColourOp(GFX_TOP_ADDSIGNED);
        drawChargeDigit();
        drawBombCountdowns();
        setSpriteColourOp(GFX_TOP_MODULATE);
    }
    drawHudBar();
    // The stock list is drawn only in shop edit mode 2.
    if (shop && gShopFloor.shopEditMode == 2) drawStockMenu(g);
    drawItemListWindow(0.0f, 0.0f);
    if (shop) drawCounterWindow();
    drawYesNoWindow();
    if (field) {
        drawTicker(g);
        if (shop) drawInformationPanel(g);
    }
    drawPointer();
    drawMessageWindow();
    if (shop) drawCurtain(g);
    // Outside the shop a skill countdown flashes the screen white at 10 alpha per tick left,
    // capped at 255; a countdown of 20 gives alpha 200.
    if (field && !shop && gWorldDraw.skillCountdown > 0)
        fullScreen(static_cast<uint32_t>(10 * gWorldDraw.skillCountdown < 255 ? 10 * gWorldDraw.skillCountdown : 255) << 24 | 0xFFFFFF);
}

