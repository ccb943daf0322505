/*
 * Draws the dungeon HUD: the chosen adventurer's panel, any charge, gem or status gauge, floor
 * condition names, the minimap, the floor plate, the kill combo, the mark, floating number popups
 * and the panel of the enemy last hit. drawDungeonOverlay calls these in a fixed order through one
 * shared sprite batch and colour op. Gauges draw under add-signed. The overlay resets to modulate
 * for the text and plates, then sets add-signed again for the mark and popups. fade is 128 times
 * gHud.hudFade: bottom pieces move down by it and the enemy panel moves up by it.
 */
#include "field/hud_dungeon.h"
#include "engine/colours.h"
#include "engine/math.h"

#include <cmath>
#include <cstdio>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/scene_pictures.h"
#include "engine/screen_mapping.h"
#include "engine/settings.h"
#include "engine/sprites.h"
#include "engine/stage_index.h"
#include "engine/text.h"
#include "field/hud.h"
#include "field/hud_bar.h"
#include "field/hud_cells.h"
#include "field/hud_shop.h"
#include "field/resources.h"

constexpr uint32_t MINIMAP_TILE_COLOUR = 0x9BFFFFFF;
constexpr uint32_t DOT_ENEMY = 0xFFFF0000;
constexpr uint32_t DOT_STORY_ENEMY = 0xFFFF7FFF;   // kinds 29..31, the story's own creatures
constexpr uint32_t DOT_GATE = 0xFF00FFFF;
constexpr uint32_t DOT_CHEST = 0xFFFFFF00;
// drawStatusGauge draws only for this statusWord, and at most STATUS_GAUGE_BARS bars from each
// end.
constexpr int32_t STATUS_GAUGE_WORD = 4;
constexpr int32_t STATUS_GAUGE_BARS = 10;

// Floors of exactly 3 by 3 rooms get no minimap.
bool floorHasMinimap(int32_t roomsX, int32_t roomsY) { return !(roomsX == 3 && roomsY == 3); }

// Asleep or awake: the map shows the floor's enemies however far they are.
bool minimapShowsEnemy(const Enemy& e) { return e.state != ENEMY_FREE && e.mapFlag; }

// With elapsed = duration - timer, the scale is 5 at elapsed 0, 3 at elapsed 4, and 2 from elapsed
// 6 on.
float damagePopupScale(int32_t duration, int32_t timer) {
    float s = 5.0f - static_cast<float>(duration - timer) / 2.0f;
    return s > 2.0f ? s : 2.0f;
}

static void drawChargeGauge(float fade) {
    if (gParty.models[0] != CHARGE_CHARACTER) return;
    int32_t q = gParty.chargeGauge < CHARGE_MAX ? gParty.chargeGauge : CHARGE_MAX;
    setSpriteColourOp(GFX_TOP_ADDSIGNED);
    bindSpriteTexture(gHpMpBaseTexture);
    for (int32_t pass = 0; pass < 2; ++pass) {
        // Pass 0 lays 12 cells of level 5 - q / CHARGE_STEP. Pass 1 lays (q mod CHARGE_STEP) / 5
        // cells one level lower over them. With q = 2 CHARGE_STEP + 10, that is 12 cells of level
        // 3, then 2 of level 2.
        int32_t level = (pass == 0 ? 5 : 4) - q / CHARGE_STEP;
        if (level < 0) level = 0;
        int32_t cells = pass == 0 ? 12 : (q % CHARGE_STEP) / 5;
        float left = HPMP_CHARGE_CELL_LEFT + 16.0f * level;
        // Cells are 15 wide but only 7 apart, so they overlap.
        for (int32_t k = 0; k < cells; ++k)
            addSpriteRect(16.0f + 7.0f * k, fade + 360.0f, 15.0f, 23.0f, {left, 256.0f, left + 15.0f, 279.0f},
                          gHpMpBaseTexture, HALF_GREY);
    }
    addSpriteRect(100.0f, fade + 362.0f, 63.0f, 15.0f, HPMP_CHARGE_LABEL, gHpMpBaseTexture, HALF_GREY);
    flushSprites();
    setSpriteColourOp(GFX_TOP_MODULATE);
}

// Character 42's gems: one back cell per gem, filled per ten of its value;
// fresh fills and the label flash for ten frames after a gain, then pulse.
static void drawGemGauge(float fade) {
    const PartyState& party = gParty;
    if (party.models[0] != GEM_CHARACTER || party.gemCount < 1) return;
    int32_t t = party.gemTimer;
    int32_t v = 127;
    // v stays 127 up to t = 10, then follows a half sine over 30 steps, peaking at 64 at t = 25
    // and ending near 0 from t = 40.
    if (t > 10) v = static_cast<int32_t>(64.0f * sinf(static_cast<float>(t - 10 < 30 ? t - 10 : 30) * PI / 30.0f));
    bool fresh = t >= 1 && t <= 10;
    setSpriteColourOp(GFX_TOP_ADDSIGNED);
    bindSpriteTexture(gHpMpBaseTexture);
    // Each full ten of gemValue fills one gem from the left: 35 fills 3.
    int32_t filled = party.gemValue / 10;
    for (int32_t k = 0; k < party.gemCount; ++k) {
        float x = 16.0f + 7.0f * static_cast<float>(k);
        addSpriteRect(x, fade + 360.0f, 15.0f, 23.0f, HPMP_GEM_BACK, gHpMpBaseTexture, HALF_GREY);
        if (k < filled)
            addSpriteRect(x, fade + 360.0f, 15.0f, 23.0f, fresh ? HPMP_GEM_FILL_NEW : HPMP_GEM_FILL, gHpMpBaseTexture,
                          greyArgb(255, v));
    }
    // The new label's alpha is 25 t, 250 at t = 10; at t = 0 no label shows.
    if (fresh)
        addSpriteRect(16.0f, fade + 346.0f, 63.0f, 15.0f, HPMP_GEM_LABEL_NEW, gHpMpBaseTexture,
                      static_cast<uint32_t>(25 * t) << 24 | 0x7F7F7F);
    else if (t > 10)
        addSpriteRect(16.0f, fade + 346.0f, 63.0f, 15.0f, HPMP_GEM_LABEL, gHpMpBaseTexture, greyArgb(255, v));
    flushSprites();
}

// A status with its gauge: bars close in from both ends, and a full gauge
// shows its word.
static void drawStatusGauge() {
    const PartyState& party = gParty;
    int32_t w = party.statusGauge;
    if (party.statusWord != STATUS_GAUGE_WORD || w <= 0) return;
    setSpriteColourOp(GFX_TOP_ADDSIGNED);
    bindSpriteTexture(gItemWindowTexture);
    addSpriteRect(208.0f, 216.0f, 224.0f, 48.0f, ITEMWIN_STATUS_FRAME, gItemWindowTexture, HALF_GREY);
    int32_t bars = w < STATUS_GAUGE_BARS ? w : STATUS_GAUGE_BARS;
    // Bar k sits at 236 + 8k and at 395 - 8k; with 10 bars the left run ends at 316 and the right
    // run starts at 323.
    for (int32_t k = 0; k < bars; ++k) {
        addSpriteRect(236.0f + 8.0f * k, 219.0f, 8.0f, 40.0f, ITEMWIN_STATUS_BAR, gItemWindowTexture, HALF_GREY);
        addSpriteRect(395.0f - 8.0f * k, 219.0f, 8.0f, 40.0f, ITEMWIN_STATUS_BAR, gItemWindowTexture, HALF_GREY);
    }
    // From a gauge of 10 on, the word covers the middle.
    if (w > 9) addSpriteRect(256.0f, 216.0f, 128.0f, 48.0f, ITEMWIN_STATUS_FULL, gItemWindowTexture, HALF_GREY);
    flushSprites();
}

// Condition names are drawn as they are, never as format strings.
static void drawConditionNames() {
    int32_t n = gConditionBanner.nameSlide;
    // Names slide in from x = 960 by 16 per nameSlide step and stop at 632 from step 21. They are
    // right-aligned there and move down 256 pixels at hudFade 1.
    float x = 960.0f - 16.0f * n > 632.0f ? 960.0f - 16.0f * n : 632.0f;
    int32_t count = gFloorConditionList.count < FLOOR_CONDITION_MAX ? gFloorConditionList.count : FLOOR_CONDITION_MAX;
    // Further names stack upwards above the first, one line each.
    for (int32_t i = 0; i < count; ++i)
        drawTextRight(x, 420.0f + 256.0f * gHud.hudFade - 20.0f * i, gFloorConditionList.names[i], 0xC8FFFFFF, 0.825f);
}

// Writes six pre-transformed vertices, two triangles, straight into gSpriteBatch, scaled from the
// 640-wide layout. uv is used as given, so callers pass coordinates already divided by the
// picture's size. Nothing is bound here, and the quad is dropped when fewer than six vertices
// remain.
static void addMapQuad(float x, float y, float size, const SpriteSource& uv, uint32_t argb) {
    if (gSpriteVertexCount > SPRITE_VERTEX_MAX - 6) return;
    float s = static_cast<float>(gScreenSize.width) / 640.0f;
    float l = x * s, t = y * s, r = (x + size) * s, b = (y + size) * s;
    SpriteVertex* v = gSpriteBatch + gSpriteVertexCount;
    const float px[6] = {r, l, r, l, l, r}, py[6] = {b, b, t, b, t, t};
    const float pu[6] = {uv.right, uv.left, uv.right, uv.left, uv.left, uv.right};
    const float pv[6] = {uv.bottom, uv.bottom, uv.top, uv.bottom, uv.top, uv.top};
    for (int32_t i = 0; i < 6; ++i) {
        v[i].x = px[i];
        v[i].y = py[i];
        v[i].z = 0.0f;
        v[i].rhw = 1.0f;
        v[i].specular = 0;
        v[i].diffuse = argb;
        v[i].u = pu[i];
        v[i].v = pv[i];
    }
    gSpriteVertexCount += 6;
}

static void drawMinimap() {
    if (!floorHasMinimap(gFloorGrid.roomsX, gFloorGrid.roomsY)) return;
    // Cell c lies at ox + 16 (c + 1), so the grid's last column always spans 620 to 636 whatever
    // the room count; rows end the same way at 432 plus the fade.
    float ox = 620.0f - 16.0f * gFloorGrid.roomsX, oy = 256.0f * gHud.hudFade + 416.0f - 16.0f * gFloorGrid.roomsY;
    bindSpriteTexture(gMapTexture);
    for (int32_t r = 0; r < gFloorGrid.roomsY && r < MAP_GRID_SIZE; ++r)
        for (int32_t c = 0; c < gFloorGrid.roomsX && c < MAP_GRID_SIZE; ++c) {
            const MapCell& cell = gFloorGrid.mapGrid[r][c];
            if (cell.blockId < 0 || !cell.flags) continue;
            int32_t column = cell.shapeIndex % 5;
            // Shape indices above 4 use the second set's rows, four lower.
            int32_t row = cell.shapeIndex > 4 ? cell.rotation + 4 : cell.rotation;
            // Tiles are read half a texel inside: column 2, row 1 spans u 96.5/256 to 143.5/256.
            SpriteSource uv = {(column * 48 + 0.5f) / 256.0f, (row * 48 + 0.5f) / 512.0f,
                               (column * 48 + 47.5f) / 256.0f, (row * 48 + 47.5f) / 512.0f};
            addMapQuad(ox + 16.0f * (c + 1), oy + 16.0f * (r + 1), 16.0f, uv, MINIMAP_TILE_COLOUR);
        }
    flushSprites();
    // World x and z map at 0.4 pixels per unit, decreasing, so 40 units is one cell. A position of
    // -40 col lands at ox + 22 + 16 col, which centres the 4-pixel dot in grid column col.
    auto dot = [ox, oy](float px, float pz, const SpriteSource& cell, uint32_t colour) {
        addSpriteRect(ox + 38.0f - 0.4f * (px + 40.0f), oy + 38.0f - 0.4f * (pz + 40.0f), 4.0f, 4.0f, cell,
                      gMapTexture, colour);
    };
    dot(gParty.positions[0].x, gParty.positions[0].z, MAP_DOT_PLAYER, WHITE);
    for (const Enemy& e : gEnemies) {
        if (!minimapShowsEnemy(e)) continue;
        bool story = e.kind >= KIND_EVENT_CREATURE && e.kind <= KIND_WANDERER;
        dot(e.position.x, e.position.z, MAP_DOT_ENEMY, story ? DOT_STORY_ENEMY : DOT_ENEMY);
    }
    if (!isBossFloor()) {
        // The gate (entry 1), then the chests; each once it was seen.
        int32_t last = gLayoutCells.count + 1 < LAYOUT_CELL_MAX - 1 ? gLayoutCells.count + 1 : LAYOUT_CELL_MAX - 1;
        for (int32_t i = 1; i <= last; ++i) {
            if (!gLayoutCells.floorCellSeen[i]) continue;
            const GridCell& cell = gLayoutCells.cells[i];
            bool gate = i == 1;
            dot(-40.0f * cell.col, -40.0f * cell.row, gate ? MAP_DOT_GATE : MAP_DOT_CHEST, gate ? DOT_GATE : DOT_CHEST);
        }
    }
    flushSprites();
}

static void drawFloorPlate(float fade) {
    float y0 = fade + 436.0f;
    // In a boss rush the course and battle replace the dungeon and floor.
    int32_t d = gRun.bossRushCourse >= 0 ? gRun.bossRushCourse : gRun.dungeonIndex;
    int32_t f = gRun.bossRushBattle >= 0 ? gRun.bossRushBattle : gFloorIndex;
    bindSpriteTexture(gItemWindowTexture);
    addSpriteRect(460.0f, y0, 180.0f, 40.0f, ITEMWIN_FLOOR_PLATE, gItemWindowTexture, WHITE);
    if (d == PLATE_LAST_DUNGEON)
        addSpriteRect(468.0f, y0 + 4.0f, 96.0f, 32.0f, ITEMWIN_LAST_DUNGEON_NAME, gItemWindowTexture, WHITE);
    else
        addSpriteRect(468.0f, y0, 180.0f, 40.0f,
                      {448.0f, ITEMWIN_DUNGEON_NAME_TOP + 40.0f * d, 628.0f, ITEMWIN_DUNGEON_NAME_TOP + 40.0f * d + 40.0f},
                      gItemWindowTexture, WHITE);
    // The floor number shows only outside a boss rush.
    if (gRun.bossRushCourse < 0) {
        char text[16];
        // Floor 3 prints as " 3"; the space is skipped without advancing j, so the digits pack
        // from 560. The letter lands at 576 for floor 3 and at 592 for floor 12.
        snprintf(text, sizeof text, "%2d", f + 1);
        int32_t j = 0;
        for (const char* p = text; *p; ++p) {
            if (*p < '0' || *p > '9') continue;
            float left = ITEMWIN_FLOOR_DIGIT_LEFT + 24.0f * (*p - '0');
            addSpriteRect(560.0f + 16.0f * j, y0 + 2.0f, 24.0f, 32.0f,
                          {left, ITEMWIN_FLOOR_DIGIT_TOP, left + 24.0f, ITEMWIN_FLOOR_DIGIT_TOP + 32.0f},
                          gItemWindowTexture, WHITE);
            ++j;
        }
        addSpriteRect(560.0f + 16.0f * j, y0 + 2.0f, 24.0f, 32.0f, ITEMWIN_FLOOR_LETTER, gItemWindowTexture, WHITE);
    }
    flushSprites();
}

static void drawKillCombo() {
    if (gFloorStatus.enemyKillCombo <= 0) return;
    char text[16];
    // Three right-aligned slots at 16, 40 and 64: a combo of 7 puts its digit at 64.
    snprintf(text, sizeof text, "%3d", gFloorStatus.enemyKillCombo);
    bindSpriteTexture(gItemWindowTexture);
    for (int32_t j = 0; j < 3 && text[j]; ++j) {
        if (text[j] < '0' || text[j] > '9') continue;
        float left = 32.0f * (text[j] - '0');
        addSpriteRect(16.0f + 24.0f * j, 160.0f, 32.0f, 40.0f,
                      {left, ITEMWIN_COMBO_DIGIT_TOP, left + 32.0f, ITEMWIN_COMBO_DIGIT_TOP + 40.0f}, gItemWindowTexture,
                      WHITE);
    }
    addSpriteRect(96.0f, 160.0f, 96.0f, 40.0f, ITEMWIN_COMBO_WORD, gItemWindowTexture, WHITE);
    flushSprites();
}

// The enemy last hit: HP bar, frame, icon, level and HP counter.
static void drawEnemyPanel(float fade) {
    int32_t index = gRun.lastHitValue;
    // y = -fade lifts the panel off the top as the HUD fades.
    if (gRun.lastHitTimer <= 0 || index < 0 || index >= ENEMY_POOL_SIZE) return;
    const Enemy& e = gEnemies[index];
    float y = -fade;
    // maxHp is floored at 1, and the fill is cut to 207 h pixels.
    float h = e.hp / (e.maxHp > 1.0f ? e.maxHp : 1.0f);
    bindSpriteTexture(gEnemyHpTexture);
    addSpriteRect(416.0f, y + 20.0f, 207.0f, 19.0f, ENEHP_BAR_BACK, gEnemyHpTexture, WHITE);
    addSpriteRect(416.0f, y + 20.0f, 207.0f * h, 19.0f, ENEHP_BAR_FILL, gEnemyHpTexture, WHITE);
    addSpriteRect(360.0f, y, 280.0f, 64.0f, ENEHP_FRAME, gEnemyHpTexture, WHITE);
    flushSprites();
    // The icon has its own texture, so the batch is flushed around it.
    if (e.kind >= 0 && e.kind < ENEMY_ICON_SLOTS) {
        const TextureSlot& icon = gEnemyIconTextures[e.kind];
        bindSpriteTexture(icon);
        addSpriteRect(364.0f, y - 4.0f, 64.0f, 64.0f, {0.0f, 0.0f, 64.0f, 64.0f}, icon, WHITE);
        flushSprites();
    }
    bindSpriteTexture(gEnemyHpTexture);
    addSpriteRect(404.0f, y + 32.0f, 24.0f, 24.0f, ENEHP_LEVEL_LABEL, gEnemyHpTexture, WHITE);
    char text[16];
    // The level shows as level + 1, held at 99, so one or two digits 12 pixels apart.
    snprintf(text, sizeof text, "%d", e.level + 1 < 99 ? e.level + 1 : 99);
    for (int32_t j = 0; text[j]; ++j) {
        float left = ENEHP_DIGIT_LEFT + 24.0f * (text[j] - '0');
        addSpriteRect(418.0f + 12.0f * j, y + 32.0f, 24.0f, 24.0f,
                      {left, ENEHP_DIGIT_TOP, left + 24.0f, ENEHP_DIGIT_TOP + 24.0f}, gEnemyHpTexture, WHITE);
    }
    flushSprites();
    bindSpriteTexture(gHpMpBaseTexture);
    addSpriteRect(456.0f, y + 40.0f, 38.4f, 19.2f, HPMP_ENEMY_HP_LABEL, gHpMpBaseTexture, WHITE);
    drawCounter(488.0f, y + 40.0f, static_cast<int32_t>(e.hp), static_cast<int32_t>(e.maxHp));
    flushSprites();
}

// Full alpha until the timer drops below 16, then 16 t - 1: 239 at 15, 15 at 1.
static int32_t popupAlpha(int32_t timer) { return timer < 16 ? 16 * timer - 1 : 255; }

// out is filled even when the depth test fails; callers use it only on true.
static bool popupOnScreen(const NumberPopup& p, ScreenPoint& out) {
    mapWorldToScreen(p.position.x, p.position.y, p.position.z, &out);
    return getViewDepth(p.position.x, p.position.y, p.position.z) < 0.0f;
}

static void drawPopupLabels() {
    bindSpriteTexture(gItemWindowTexture);
    for (const NumberPopup& p : gNumberPopups) {
        if (p.timer <= 0 || p.type < POPUP_TYPE_LABEL_FIRST) continue;
        ScreenPoint s;
        if (!popupOnScreen(p, s)) continue;
        // Type t reads row 24 t + 528. The label rises as the timer falls, in integer steps of
        // timer / 4, and sits 16 pixels higher per unit of value.
        float top = 24.0f * p.type + 528.0f;
        uint32_t colour = static_cast<uint32_t>(popupAlpha(p.timer)) << 24 | 0x7F7F7F;
        addSpriteRect(s.x - 64.0f, s.y - 32.0f + p.timer / 4 - 16.0f * p.value, 128.0f, 24.0f,
                      {ITEMWIN_POPUP_LABEL_LEFT, top, ITEMWIN_POPUP_LABEL_LEFT + 128.0f, top + 24.0f}, gItemWindowTexture,
                      colour);
    }
    flushSprites();
}

// Adds to the batch only; drawPopupNumbers binds gHpMpBaseTexture and flushes.
static void drawPopupNumber(const NumberPopup& p, const ScreenPoint& sp) {
    uint32_t alpha = static_cast<uint32_t>(popupAlpha(p.timer)) << 24;
    // Every type except party damage starts 18 pixels further left.
    float s = 1.0f, x = sp.x, y = sp.y - 16.0f + p.timer / 4;
    if (p.type != POPUP_TYPE_PARTY_DAMAGE) x -= 18.0f;
    uint32_t rgb = 0x7F7F7F;
    bool bounce = false;
    switch (p.type) {
    case POPUP_TYPE_HP_HEAL:
    case POPUP_TYPE_SP_HEAL: {
        rgb = 0x37A5FF;
        const SpriteSource tag = p.type == POPUP_TYPE_HP_HEAL ? SpriteSource{193.0f, 432.0f, 237.0f, 456.0f}
                                                              : SpriteSource{241.0f, 432.0f, 285.0f, 456.0f};
        addSpriteRect(x - 28.0f, y, 44.0f, 24.0f, tag, gHpMpBaseTexture, alpha | rgb);
        break;
    }
    case 2:
        rgb = 0xFFCD37;
        x -= 8.0f;
        break;
    case 3:
        rgb = 0xC3E9FB;
        x += 16.0f;
        addSpriteRect(x - 72.0f, y, 80.0f, 32.0f, {37.0f, 576.0f, 117.0f, 608.0f}, gHpMpBaseTexture, alpha | rgb);
        addSpriteRect(x, y, 16.0f, 32.0f, {117.0f, 576.0f, 133.0f, 608.0f}, gHpMpBaseTexture, alpha | rgb);
        if (p.value > 99) x += 12.0f;
        break;
    case 4:
        rgb = 0x9B3F9B;
        y = sp.y;
        bounce = true;
        break;
    case POPUP_TYPE_PARTY_DAMAGE:
        rgb = 0xBF1F1F;
        s = damagePopupScale(p.duration, p.timer);
        // Party damage shifts left by 8 s for one digit and 24 s otherwise, to stay centred as it
        // grows.
        x -= p.value < 10 ? s * 8.0f : s * 24.0f;
        y = sp.y - 16.0f * s;
        break;
    default:
        y = sp.y;
        bounce = true;
        break;
    }
    char text[16];
    // A padding space moves x 12 pixels unscaled, while each digit moves it 12 s.
    snprintf(text, sizeof text, "%3d", p.value);
    int32_t j = 0;
    for (const char* c = text; *c; ++c, ++j) {
        if (*c == ' ') {
            x += 12.0f;
            continue;
        }
        int32_t d = *c == '/' ? SMALL_DIGIT_SLASH : *c - '0';
        if (d < 0 || d > SMALL_DIGIT_SLASH) continue;
        float dy = 0.0f;
        // Digit j hops while 56 + 2j - timer is between 1 and 15, peaking 32 pixels up at 8. Digit
        // 0 hops for timers 41 to 55, highest at 48, and each later digit starts 2 steps later.
        int32_t e = 56 + 2 * j - p.timer;
        if (bounce && e > 0 && e < 16) dy = -32.0f * std::sin(e * PI / 16.0f);
        float left = HPMP_POPUP_DIGIT_LEFT + 20.0f * d;
        addSpriteRect(x, y + dy, 19.0f * s, 24.0f * s, {left, 432.0f, left + 19.0f, 456.0f}, gHpMpBaseTexture,
                      alpha | rgb);
        x += 12.0f * s;
    }
    // The heal's trailing cell moves right with two- and three-digit values.
    if (p.type == POPUP_TYPE_HP_HEAL || p.type == POPUP_TYPE_SP_HEAL) {
        if (p.value > 9) x += 12.0f;
        if (p.value > 99) x += 24.0f;
        addSpriteRect(x + 16.0f, y, 16.0f, 24.0f, {461.0f, 464.0f, 477.0f, 488.0f}, gHpMpBaseTexture, alpha | rgb);
    } else if (p.type == 2) {
        addSpriteRect(x, y, 16.0f, 32.0f, {133.0f, 576.0f, 149.0f, 608.0f}, gHpMpBaseTexture, alpha | rgb);
    }
}

static void drawPopupNumbers() {
    bindSpriteTexture(gHpMpBaseTexture);
    for (const NumberPopup& p : gNumberPopups) {
        // Label types are drawn by drawPopupLabels instead. Modulate is restored afterwards, so
        // the enemy panel draws under it.
        if (p.timer <= 0 || p.type >= POPUP_TYPE_LABEL_FIRST) continue;
        ScreenPoint s;
        if (!popupOnScreen(p, s)) continue;
        drawPopupNumber(p, s);
    }
    flushSprites();
    setSpriteColourOp(GFX_TOP_MODULATE);
}

void drawDungeonOverlay() {
    float fade = 128.0f * gHud.hudFade;
    // The panel's offset is fade, sliding it down 128 pixels at hudFade 1.
    drawAdventurerPanel(0.0f, fade, gChosenAdventurer, 0);
    drawChargeGauge(fade);
    drawGemGauge(fade);
    drawStatusGauge();
    // drawGemGauge and drawStatusGauge leave add-signed set; text, minimap, plate and combo need
    // modulate.
    setSpriteColourOp(GFX_TOP_MODULATE);
    drawConditionNames();
    drawMinimap();
    drawFloorPlate(fade);
    drawKillCombo();
    // Alpha blending is set before the mark, popups and enemy panel, which start under add-signed
    // again.
    if (gGfxDevice) {
        gGfxDevice->setRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
        gGfxDevice->setRenderState(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    }
    setSpriteColourOp(GFX_TOP_ADDSIGNED);
    if (gParty.markFlag) {
        bindSpriteTexture(gItemWindowTexture);
        addSpriteRect(280.0f, 120.0f, 80.0f, 80.0f, ITEMWIN_MARK, gItemWindowTexture, HALF_GREY);
        flushSprites();
    }
    drawPopupLabels();
    drawPopupNumbers();
    drawEnemyPanel(fade);
    drawLevelUpTag(16.0f, 400.0f);
}
