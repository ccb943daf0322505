/*
 * Builds two lookup tables for the screen tour, each once per run: the digit rows that a quad's
 * source cell is matched against to be read as a glyph, and the names used to label the picture
 * sheets a frame draws from. Each table is filled by a lambda on first call into a function-local
 * static, and every later call returns that same vector. Both tables hold pointers to global slots
 * rather than textures, so a slot's texture is read when the table is searched.
 */
#include "tests/harness/screen_tour_cells.h"

#include <string>

#include "engine/scene_pictures.h"
#include "field/hud_cells.h"
#include "shop/window_cells.h"

// Rows are searched in this order and the first that fits wins. For example, a cell whose top and
// size match the first row and whose left is ITEMWIN_LARGE_DIGIT_LEFT + 48 gives n = 48 / 24 = 2,
// so it reads as '2'.
const std::vector<DigitRow>& screenDigitRows() {
    static const std::vector<DigitRow> rows = [] {
        // A row's step may differ from its cell width. The popup row's cells are 19 wide but start
        // 20 apart, so its fifth cell begins 80 texels right of HPMP_POPUP_DIGIT_LEFT.
        std::vector<DigitRow> r = {
            {&gItemWindowTexture, ITEMWIN_LARGE_DIGIT_LEFT, ITEMWIN_LARGE_DIGIT_TOP, 24.0f, 24.0f, 24.0f, "0123456789"},
            {&gItemWindowTexture, ITEMWIN_LARGE_COMMA.left, ITEMWIN_LARGE_COMMA.top,
             ITEMWIN_LARGE_COMMA.right - ITEMWIN_LARGE_COMMA.left, ITEMWIN_LARGE_COMMA.bottom - ITEMWIN_LARGE_COMMA.top,
             24.0f, ","},
            {&gItemWindowTexture, ITEMWIN_LARGE_SIGN.left, ITEMWIN_LARGE_SIGN.top,
             ITEMWIN_LARGE_SIGN.right - ITEMWIN_LARGE_SIGN.left, ITEMWIN_LARGE_SIGN.bottom - ITEMWIN_LARGE_SIGN.top,
             54.0f, "G"},
            {&gItemWindowTexture, 0.0f, ITEMWIN_LEVEL_DIGIT_TOP, ITEMWIN_LEVEL_DIGIT_WIDTH, ITEMWIN_LEVEL_DIGIT_HEIGHT,
             ITEMWIN_LEVEL_DIGIT_WIDTH, "0123456789"},
            {&gItemWindowTexture, ITEMWIN_FLOOR_DIGIT_LEFT, ITEMWIN_FLOOR_DIGIT_TOP, 24.0f, 32.0f, 24.0f, "0123456789"},
            {&gItemWindowTexture, ITEMWIN_FLOOR_LETTER.left, ITEMWIN_FLOOR_LETTER.top, 32.0f, 32.0f, 32.0f, "F"},
            {&gItemWindowTexture, 0.0f, ITEMWIN_COMBO_DIGIT_TOP, 32.0f, 40.0f, 32.0f, "0123456789"},
            {&gHpMpBaseTexture, HPMP_SMALL_DIGIT_LEFT, HPMP_SMALL_DIGIT_TOP, 24.0f, 24.0f, 24.0f, "0123456789/"},
            {&gHpMpBaseTexture, HPMP_POPUP_DIGIT_LEFT, 432.0f, 19.0f, 24.0f, 20.0f, "0123456789"},
            {&gEnemyHpTexture, ENEHP_DIGIT_LEFT, ENEHP_DIGIT_TOP, 24.0f, 24.0f, 24.0f, "0123456789"},
            {&gShopModeTexture, SHOPMODE_DIGIT_LEFT, SHOPMODE_DIGIT_TOP, SHOPMODE_DIGIT_WIDTH, SHOPMODE_DIGIT_HEIGHT,
             SHOPMODE_DIGIT_WIDTH, "0123456789"},
            // The day report's board, while the report's sheet is the first scene picture.
            {&gScenePictures[0], REPORT_DIGIT_LEFT, REPORT_DIGIT_TOP, REPORT_DIGIT_SIZE, REPORT_DIGIT_SIZE,
             REPORT_DIGIT_SIZE, "0123456789,-S#P"},
        };
        // The counter's bonus glyphs, a row per bonus kind.
        for (int32_t kind = 0; kind < 4; ++kind)
            r.push_back({&gItemWindowTexture, ITEMWIN_BONUS_GLYPH_LEFT, ITEMWIN_BONUS_GLYPH_TOP + 24.0f * (float)kind,
                         16.0f, 24.0f, 16.0f, "0123456789+-"});
        // Bonus kind k lies 24 texels below kind k - 1, so kind 2's row top is
        // ITEMWIN_BONUS_GLYPH_TOP + 48.
        return r;
    }();
    return rows;
}

// A texture lookup takes the first entry whose slot holds it, so a texture bound in two slots is
// named by the earlier entry.
const std::vector<NamedSlot>& screenPictureSlots() {
    static const std::vector<NamedSlot> slots = [] {
        std::vector<NamedSlot> s = {
            {&gSystemTexture, "system.bmp"},         {&gNowLoadingTexture, "nowloading.tga"},
            {&gSaveWindowTexture, "savewindow.tga"}, {&gWindowTexture, "window.tga"},
            {&gItemWindowTexture, "item_win.tga"},   {&gDataWindowTexture, "data_win.tga"},
            {&gPlayerGaugeTexture, "pc_gage.tga"},   {&gHpMpBaseTexture, "hpmp_base.tga"},
            {&gHpMpExpTexture, "hpmp_exp.tga"},      {&gEnemyHpTexture, "ene_hp2.tga"},
            {&gMagicGemTexture, "magicjem.tga"},     {&gEffectTexture, "effect.bmp"},
            {&gShadeTexture, "shade.bmp"},           {&gScenePicture, "mappoint.tga"},
            {&gCalendarTexture, "calendar.tga"},     {&gNamePlateTexture, "chrname.tga"},
            {&gShopModeTexture, "shopmode.tga"},     {&gFpsTexture, "fps2.tga"},
        };
        // Names that live as long as the program.
        static std::vector<std::string> names;
        // The reserve matches the number of names pushed below, so the vector never reallocates. A
        // reallocation could move short strings and leave earlier c_str pointers in the table
        // dangling.
        names.reserve(SCENE_PICTURE_COUNT + PAUSE_TEXTURE_COUNT);
        // The name is stored first, and the table then points at the stored copy, never at the
        // temporary argument.
        auto named = [&](const TextureSlot* slot, std::string name) {
            names.push_back(std::move(name));
            s.push_back({slot, names.back().c_str()});
        };
        // Indexed entries come after the fixed ones, so a fixed name wins for a texture that both
        // hold.
        for (int32_t k = 0; k < SCENE_PICTURE_COUNT; ++k)
            named(&gScenePictures[k], "scene picture " + std::to_string(k));
        for (int32_t k = 0; k < PAUSE_TEXTURE_COUNT; ++k)
            named(&gPauseTextures[k], "pause picture " + std::to_string(k));
        return s;
    }();
    return slots;
}
