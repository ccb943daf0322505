// field/effect_editor_menu.cpp: the effect editor's panels (the definition's
// twenty parameters or the set's seven slots) and its key menu.
#include <cstdio>

#include "engine/scene_pictures.h"
#include "engine/sprites.h"
#include "engine/text.h"
#include "field/effect_banks.h"
#include "field/effect_editor.h"
#include "field/effect_images.h"
#include "field/field.h"
#include "field/hud_cells.h"

// Row i of the definition panel takes its label from entry i here and its value from case i of
// formatDefinitionValue, so the two orders must stay the same.
const char* const EFFECT_PARAM_ROWS[EFFECT_DEFINITION_ROWS] = {
    "\x83G\x83t\x83\x46\x83N\x83g\x94\xD4\x8D\x86",              // エフェクト番号
    "\x89\xE6\x91\x9C\x94\xD4\x8D\x86",                          // 画像番号
    "\x83\x5E\x83\x43\x83v",                                     // タイプ
    "\x94\xAD\x90\xB6\x90\x94",                                  // 発生数
    "\x91S\x91\xCC\x83X\x83P\x81\x5B\x83\x8B",                   // 全体スケール
    "\x8F\x89\x91\xAC\x93x",                                     // 初速度
    "\x89\xC1\x91\xAC\x93x",                                     // 加速度
    "\x8F\x64\x97\xCD",                                          // 重力
    "\x8Fo\x8C\xBB\x8E\x9E\x8A\xD4",                             // 出現時間
    "\x8F\xC1\x96\xC5\x8E\x9E\x8A\xD4",                          // 消滅時間
    "\x8F\xC1\x96\xC5\x8E\x9E\x8A\xD4\x91\x9D\x8C\xB8",          // 消滅時間増減
    "\x8F\x89\x8A\xFA\x83X\x83P\x81\x5B\x83\x8B",                // 初期スケール
    "\x89\xC1\x91\xAC\x83X\x83P\x81\x5B\x83\x8B",                // 加速スケール
    "\x8F\x89\x91\xAC\x82w\x82x\x94\xE4\x97\xA6",                // 初速ＸＹ比率
    "\x8F\x89\x91\xAC\x82x\x81\x7D\x94\xE4\x97\xA6",             // 初速Ｙ±比率
    "\x97\xB1\x82w\x82x\x94\xE4\x97\xA6",                        // 粒ＸＹ比率
    "\x83\xBF\x91\x9D\x89\xC1\x8E\x9E\x8A\xD4",                  // α増加時間
    "\x83\xBF\x8C\xB8\x90\x8A\x8E\x9E\x8A\xD4",                  // α減衰時間
    "\x8Fo\x8C\xBB\x8F\xC1\x96\xC5\x8F\x88\x97\x9D",             // 出現消滅処理
    "\x95\x60\x89\xE6\x95\xFB\x96\x40",                          // 描画方法
};

// Indexed directly by a definition's appearMode when row 18 is drawn, one name for each value from
// 0 to EFFECT_APPEAR_MODE_MAX.
const char* const EFFECT_APPEAR_MODE_NAMES[EFFECT_APPEAR_MODE_MAX + 1] = {
    "\x83\x41\x83\x8B\x83t\x83\x40",   // アルファ
    "\x8Ag\x91\xE5\x8Fk\x8F\xAC",      // 拡大縮小
    "\x82\x60\x8Ag\x8Fk",              // Ａ拡縮
};

// Row 19 looks a drawing method up here only while it lies in 0..EFFECT_DRAW_METHOD_MAX; any other
// value is shown as a number.
const char* const EFFECT_DRAW_METHOD_NAMES[EFFECT_DRAW_METHOD_MAX + 1] = {
    "\x89\xC1\x8EZ",          // 加算
    "\x95s\x93\xA7\x96\xBE",  // 不透明
    "\x94\xBC\x93\xA7\x96\xBE",  // 半透明
    "\x89\x65",               // 影
    "\x92\xE1\x89\x65",       // 低影
};

// The key menu's first line, drawn whether or not the clipboard holds a record.
static const char MENU_EFFECT[] = "\x82P\x81\x44\x83G\x83t\x83\x46\x83N\x83g";                     // １．エフェクト
// This line and MENU_COPY fill the second and third lines while the clipboard is empty;
// MENU_CANCEL and MENU_PASTE_FORMAT take their places while it holds a record.
static const char MENU_SWITCH_MODE[] = "\x82Q\x81\x44\x83\x82\x81\x5B\x83h\x90\xD8\x91\xD6";       // ２．モード切替
static const char MENU_COPY[] = "\x82R\x81\x44\x83R\x83s\x81\x5B";                                 // ３．コピー
// Its %d gets the bank counted from one: drawEditorMenu passes bank + 1, so bank 0 shows as 1.
static const char MENU_BANK_FORMAT[] =
    "\x82S\x81\x44\x83X\x83\x8D\x83\x62\x83g\x90\xD8\x82\xE8\x91\xD6\x82\xA6%d";                  // ４．スロット切り替え%d
static const char MENU_CANCEL[] = "\x82Q\x81\x44\x83L\x83\x83\x83\x93\x83Z\x83\x8B";               // ２．キャンセル
// Its %d gets the clipboard's record number.
static const char MENU_PASTE_FORMAT[] = "\x82R\x81\x44\x93\x5C\x82\xE8\x95t\x82\xAF %d  ";        // ３．貼り付け %d

// Every label and value is drawn at this scale; only a wide value in the set view's bottom row
// shrinks below it.
constexpr float EDITOR_TEXT_SCALE = 0.7f;
// A bottom-row value wider than this is scaled to fit: a text 55 wide is drawn at 0.7 × 44 / 55 =
// 0.56.
constexpr float BOTTOM_COLUMN_ROOM = 44.0f;   // the set view's values stand 48 apart
constexpr uint32_t EDITOR_WHITE = 0xFFFFFFFF;
constexpr uint32_t EDITOR_YELLOW = 0xFFFFFF37;
constexpr uint32_t EDITOR_PANEL = 0x80FFFFFF;

// The row the cursor is on is drawn yellow and every other row white.
static uint32_t rowColour(bool current) { return current ? EDITOR_YELLOW : EDITOR_WHITE; }

// Flushes straight after queuing the one rectangle, so the panel is submitted before the text
// drawn over it.
static void drawPanel(float x, float y, float width, float height) {
    bindSpriteTexture(gSystemTexture);
    addSpriteRect(x, y, width, height, SYSTEM_TINT, gSystemTexture, EDITOR_PANEL);
    flushSprites();
}

// The current definition's image at the editor's animation frame.
static void drawPreviewImage(const EffectDefinition& d) {
    // The row is picked straight from the definition's image number; a row whose group falls
    // outside the table draws nothing.
    const EffectImage& row = gEffectImages[d.image];
    if (row.group < 0 || row.group >= EFFECT_GROUP_MAX) return;
    // x1 and y1 are used as the width and height of one frame, not as the far corner.
    float x = row.x0, y = row.y0, w = row.x1, h = row.y1;
    if (row.frames > 1) {
        // Frames run left to right across the 256-texel sheet and then down: a frame 32 wide gives
        // 8 columns, so animFrame 10 starts at x0 + 2 × 32, y0 + 1 × h. A width under 1 counts as
        // one column.
        int32_t columns = w >= 1.0f ? (int32_t)(EFFECT_SHEET_TEXELS / w) : 1;
        if (columns < 1) columns = 1;
        x += (float)(gEffectEditor.animFrame % columns) * w;
        y += (float)(gEffectEditor.animFrame / columns) * h;
    }
    // Nothing is drawn while the group's texture has not been loaded.
    const TextureSlot& sheet = gEffectImageTextures[row.group];
    if (!sheet.texture) return;
    bindSpriteTexture(sheet);
    // Always drawn 32 × 32 at a fixed screen point inside the definition panel, whatever the
    // frame's size.
    addSpriteRect(592.0f, 104.0f, 32.0f, 32.0f, SpriteSource{x, y, x + w, y + h}, sheet, EDITOR_WHITE);
    flushSprites();
}

// The value of a definition row as the panel shows it.
static void formatDefinitionValue(const EffectDefinition& d, int32_t row, char* out, size_t size) {
    switch (row) {
    case 0: snprintf(out, size, "%3d", (int)gEffectEditor.definition); break;
    case 1: snprintf(out, size, "%3d", (int)d.image); break;
    case 2: snprintf(out, size, "%3d", (int)d.type); break;
    case 3: snprintf(out, size, "%3d", (int)d.count); break;
    case 4: snprintf(out, size, "%3.3f", (double)d.overallScale); break;
    case 5: snprintf(out, size, "%3.3f", (double)d.initialSpeed); break;
    case 6: snprintf(out, size, "%3.3f", (double)d.acceleration); break;
    case 7: snprintf(out, size, "%3.3f", (double)d.gravity); break;
    case 8: snprintf(out, size, "%3.3f", (double)d.appearTime); break;
    case 9: snprintf(out, size, "%3d", (int)d.vanishTime); break;
    case 10: snprintf(out, size, "%3d", (int)d.vanishSpread); break;
    case 11: snprintf(out, size, "%3.3f", (double)d.initialSize); break;
    case 12: snprintf(out, size, "%3.3f", (double)d.sizeGrowth); break;
    case 13: snprintf(out, size, "%3.3f", (double)d.speedXYRatio); break;
    case 14: snprintf(out, size, "%3.3f", (double)d.speedYBias); break;
    case 15: snprintf(out, size, "%3.3f", (double)d.particleXYRatio); break;
    case 16: snprintf(out, size, "%3d", (int)d.alphaRiseTime); break;
    case 17: snprintf(out, size, "%3d", (int)d.alphaFallTime); break;
    case 18: snprintf(out, size, "%s", EFFECT_APPEAR_MODE_NAMES[d.appearMode]); break;
    // Row 19, and any row past it, ends up here.
    default:
        if (d.drawMethod >= 0 && d.drawMethod <= EFFECT_DRAW_METHOD_MAX)
            snprintf(out, size, "%s", EFFECT_DRAW_METHOD_NAMES[d.drawMethod]);
        else
            snprintf(out, size, "%3d", (int)d.drawMethod);
        break;
    }
}

void drawDefinitionEditor() {
    // The entry is read by reference from the bank on every draw, so an edit shows on the next
    // frame.
    const EffectDefinition& d = gEffectBanks.definitions[gEffectEditor.definition];
    // Twenty rows 16 apart start at y 88, so the last one starts at 392 and ends by 408, inside
    // this panel's 64..416.
    drawPanel(448.0f, 64.0f, 184.0f, 352.0f);
    drawText(464.0f, 64.0f, d.name, EDITOR_WHITE, EDITOR_TEXT_SCALE);
    for (int32_t i = 0; i < EFFECT_DEFINITION_ROWS; i++) {
        uint32_t colour = rowColour(i == gEffectEditor.definitionRow);
        float y = 88.0f + 16.0f * (float)i;
        char value[64];
        formatDefinitionValue(d, i, value, sizeof value);
        drawText(464.0f, y, EFFECT_PARAM_ROWS[i], colour, EDITOR_TEXT_SCALE);
        drawText(560.0f, y, value, colour, EDITOR_TEXT_SCALE);
    }
    drawPreviewImage(d);
}

void drawSetEditor() {
    const EffectEditorState& e = gEffectEditor;
    const EffectSet& set = gEffectBanks.sets[e.set];
    drawPanel(416.0f, 64.0f, 216.0f, 480.0f);
    char text[160];
    // The header is the set number, zero-padded to three digits, then the set's name; it counts as
    // the current row when setRow is 0.
    snprintf(text, sizeof text, "%03d %s", (int)e.set, set.name);
    drawText(432.0f, 68.0f, text, rowColour(e.setRow == 0), EDITOR_TEXT_SCALE);
    for (int32_t s = 0; s < EFFECT_SET_SLOTS; s++) {
        // Each slot takes 44 pixels. Its effect line is at y + 24, its frame and colour at y + 36,
        // and its scale and position at y + 48.
        float y = 64.0f + 44.0f * (float)s;
        // Slot s owns the nine rows from 1 + 9s: slot 2 covers rows 19..27, with its effect number
        // on 19 and its z on 27.
        int32_t first = 1 + EFFECT_SLOT_ROWS * s;
        // Field numbers follow EFFECT_SLOT_ROWS' order: 0 is the effect, 1 the frame, 2..4 red,
        // green and blue, 5 the scale, and 6..8 x, y and z.
        auto colour = [&](int32_t field) { return rowColour(e.setRow == first + field); };
        int32_t effect = set.effect[s];
        // An effect number outside the bank is shown as dashes and is never used to index the
        // definitions.
        if (effect >= 0 && effect < EFFECT_COUNT)
            snprintf(text, sizeof text, "%03d %s", (int)effect, gEffectBanks.definitions[effect].name);
        else
            snprintf(text, sizeof text, "---");
        drawText(432.0f, y + 24.0f, text, colour(0), EDITOR_TEXT_SCALE);
        static const char* const TOP_FORMATS[4] = {"F%3d", "R%3d", "G%3d", "B%3d"};
        static const float TOP_X[4] = {448.0f, 488.0f, 528.0f, 568.0f};
        const int32_t top[4] = {set.startFrame[s], set.colour[s][0], set.colour[s][1], set.colour[s][2]};
        for (int32_t k = 0; k < 4; k++) {
            snprintf(text, sizeof text, TOP_FORMATS[k], (int)top[k]);
            drawText(TOP_X[k], y + 36.0f, text, colour(1 + k), EDITOR_TEXT_SCALE);
        }
        static const char* const BOTTOM_FORMATS[4] = {"S%2.2f", "X%2.2f", "Y%2.2f", "Z%2.2f"};
        static const float BOTTOM_X[4] = {448.0f, 496.0f, 544.0f, 592.0f};
        const float bottom[4] = {set.scale[s], set.position[s][0], set.position[s][1], set.position[s][2]};
        for (int32_t k = 0; k < 4; k++) {
            snprintf(text, sizeof text, BOTTOM_FORMATS[k], (double)bottom[k]);
            // A value wider than its column ("X-30.00") is written smaller,
            // so it ends before the next one starts.
            float width = getTextWidth(text, EDITOR_TEXT_SCALE);
            float scale = width > BOTTOM_COLUMN_ROOM ? EDITOR_TEXT_SCALE * BOTTOM_COLUMN_ROOM / width : EDITOR_TEXT_SCALE;
            drawText(BOTTOM_X[k], y + 48.0f, text, colour(5 + k), scale);
        }
    }
}

// Draws the current mode's panel first, then the menu lines at x 480, 12 pixels apart from y 4.
void drawEditorMenu() {
    const EffectEditorState& e = gEffectEditor;
    if (e.mode == EFFECT_EDITOR_DEFINITIONS)
        drawDefinitionEditor();
    else
        drawSetEditor();
    char text[64];
    drawText(480.0f, 4.0f, MENU_EFFECT, EDITOR_WHITE, EDITOR_TEXT_SCALE);
    // While a record is held, cancel and paste replace switching, copying and the bank line, and
    // the bank line is not drawn at all.
    if (e.clipboardHeld) {
        drawText(480.0f, 16.0f, MENU_CANCEL, EDITOR_WHITE, EDITOR_TEXT_SCALE);
        snprintf(text, sizeof text, MENU_PASTE_FORMAT, (int)e.clipboardNumber);
        drawText(480.0f, 28.0f, text, EDITOR_WHITE, EDITOR_TEXT_SCALE);
    } else {
        drawText(480.0f, 16.0f, MENU_SWITCH_MODE, EDITOR_WHITE, EDITOR_TEXT_SCALE);
        drawText(480.0f, 28.0f, MENU_COPY, EDITOR_WHITE, EDITOR_TEXT_SCALE);
        snprintf(text, sizeof text, MENU_BANK_FORMAT, (int)(e.bank + 1));
        drawText(480.0f, 40.0f, text, EDITOR_WHITE, EDITOR_TEXT_SCALE);
    }
}
