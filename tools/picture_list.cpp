// tools/picture_list.cpp: the pictures by path: the table of single
// pictures, then the numbered families (the adventurers', the ending's, the
// character sheets, the enemy icons, the dungeon titles and boss banners).
#include "tools/picture_list.h"

#include <cstdio>
#include <iterator>

#include "dungeon/departure_cells.h"
#include "tools/adventurer_panel_pictures.h"
#include "tools/banner_pictures.h"
#include "tools/character_pictures.h"
#include "tools/departure_pictures.h"
#include "tools/effect_pictures.h"
#include "tools/event_pictures.h"
#include "tools/field_pictures.h"
#include "tools/hud_pictures.h"
#include "tools/item_window_pictures.h"
#include "tools/pause_pictures.h"
#include "tools/scene_pictures.h"
#include "tools/shop_pictures.h"
#include "tools/system_pictures.h"
#include "tools/title_pictures.h"
#include "tools/town_pictures.h"

namespace {

// The opening's message pages.
const char* const OPENING_PAGE_1[3] = {"LONG AGO A RED MOON", "ROSE OVER THE TOWN", "OF TOLLIVAND."};
const char* const OPENING_PAGE_2[3] = {"A SMALL SHOP OPENED", "AT THE EDGE OF", "THE NIGHT FOREST."};
const char* const EXTRA_PAGE_1[3] = {"IN THE OLD LIBRARY", "A BOOK WAITED", "TO BE OPENED."};
const char* const EXTRA_PAGE_2[3] = {"ITS PAGES TOLD", "OF ANOTHER SHOP", "AND ANOTHER DAY."};

const PictureFile PICTURES[] = {
    {"bmp/system.bmp", 128, 128, drawSystem},
    {"bmp/fps2.tga", 256, 32, drawFpsDigits},
    {"bmp/nowloading.tga", 256, 64, drawNowLoading},
    {"bmp/savewindow.tga", 512, 128, drawSaveWindow},
    {"bmp/window.tga", 64, 64, drawWindowFrame},
    {"bmp/item_win.tga", 1024, 1024, drawItemWindow},
    {"bmp/data_win.tga", 512, 512, drawDataWindow},
    {"bmp/pc_gage.tga", 512, 512, [] { return drawGauges(512, 512, 0xFF3DBE5A, 0xFFE0B040); }},
    {"bmp/hpmp_base.tga", 512, 512, drawHpMpBase},
    {"bmp/hpmp_exp.tga", 128, 128, drawExperienceRing},
    {"bmp/ene_hp2.tga", 512, 256, drawEnemyPanel},
    {"bmp/magicjem.tga", 512, 256, drawMagicGems},
    {"bmp/effect.bmp", 256, 256, drawEffectSheet},
    {"bmp/kumonosu.tga", 128, 128, drawCobweb},
    {"bmp/katter.tga", 64, 64, drawKatter},
    {"bmp/effect_mahi.bmp", 256, 64, drawParalysisFrames},
    {"bmp/snow.bmp", 128, 128, [] { return drawGlows(128, 128, 128, 2.0f); }},
    {"bmp/effect_shot.bmp", 256, 256, drawEffectShotSheet},
    {"bmp/shade.bmp", 256, 256, drawShade},
    {"bmp/flare.tga", 256, 256, drawFlareAtlas},
    // The effect image groups "ef/grp1.idx" names: soft glows in 64-texel
    // cells and sharp sparks in 32-texel cells.
    {"bmp/effect/ef_glow.bmp", 256, 256, [] { return drawGlows(256, 256, 64, 1.5f); }},
    {"bmp/effect/ef_spark.bmp", 256, 256, [] { return drawGlows(256, 256, 32, 3.0f); }},
    {"bmp/title_bg2.bmp", 1024, 1024, drawTitleBackground},
    {"bmp/title01.tga", 512, 256, drawTitleLogo},
    {"bmp/title_fuki.tga", 512, 1024, drawTitleMenuSheet},
    {"bmp/title_waku.tga", 1024, 512, drawTitleFrame},
    {"bmp/pause.tga", 1024, 512, drawPauseSheet},
    {"bmp/calendar.tga", 512, 512, drawCalendar},
    {"bmp/result_bord01.tga", 512, 256, [] { return drawBoard(512, 256, 512, 256); }},
    {"bmp/dungeonbord.tga", 1024, 512, [] { return drawBoard(1024, 512, 320, 360); }},

    // The opening.
    {"bmp/op/akaituki.bmp", 1024, 1024,
     [] {
         Canvas c = drawBackdrop(1024, 1024, 0xFF0C0A24, 0xFF4A1830, 0xFF1A1420, "RED MOON");
         flatDisc(c, 840, 230, 96, 0xFFC83028);
         return c;
     }},
    {"bmp/op/yorumori.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF0C1430, 0xFF1C3048, 0xFF14281C, "NIGHT FOREST"); }},
    {"bmp/op/messe01.tga", 1024, 1024, [] { return drawTextPage(1024, 1024, OPENING_PAGE_1, 3, 4); }},
    {"bmp/op/messe02.tga", 1024, 1024, [] { return drawTextPage(1024, 1024, OPENING_PAGE_2, 3, 4); }},
    {"bmp/op/yousei.bmp", 512, 512, [] { return drawFigure(512, 0xFF70D0C0, 0); }},
    {"bmp/op/ex_op_lib.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF3A2418, 0xFF6A4828, 0xFF2A1A10, "LIBRARY"); }},
    {"bmp/op/ex_op_book.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF4A3420, 0xFFC8B088, 0xFF3A2818, "THE BOOK"); }},
    {"bmp/op/ex_messe01.tga", 1024, 1024, [] { return drawTextPage(1024, 1024, EXTRA_PAGE_1, 3, 4); }},
    {"bmp/op/ex_messe02.tga", 1024, 1024, [] { return drawTextPage(1024, 1024, EXTRA_PAGE_2, 3, 4); }},

    // The town map by morning, evening and night.
    {"bmp/worldmap_nomal.bmp", 1024, 512, [] { return drawTownMap(0); }},
    {"bmp/worldmap_yugata.bmp", 1024, 512, [] { return drawTownMap(1); }},
    {"bmp/worldmap_night.bmp", 1024, 512, [] { return drawTownMap(2); }},
    {"bmp/mappoint.tga", 256, 1024, drawTownMapIcons},

    // The day report.
    {"bmp/choushuu.tga", 1024, 1024, drawReportSheet},
    {"bmp/hanko.tga", 128, 1024, drawSeals},

    {"bmp/end/ending_bg.bmp", 1024, 1024, [] { return drawBackdrop(1024, 1024, 0xFF283C78, 0xFFE8A868, 0xFF3A5A30, "ENDING"); }},

    // The merchants' guild and the market.
    {"bmp/ivent/bg_guild.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF4A3020, 0xFF8A6038, 0xFF3A2818, "MERCHANTS GUILD"); }},
    {"bmp/ivent/13syounin_01.tga", 512, 512, [] { return drawFigure(512, 0xFF8A6A3A, 0); }},
    {"bmp/ivent/bg_ichiba.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF70A8E0, 0xFFB8D8F0, 0xFF9A8060, "MARKET"); }},
    {"bmp/ivent/bg_ichiba2.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF5A3870, 0xFFE89058, 0xFF6A5040, "MARKET"); }},
    {"bmp/ivent/01saffiel_04.tga", 512, 512, [] { return drawFigure(512, 0xFFB05070, 0); }},
    {"bmp/ivent/02yoss_01.tga", 512, 512, [] { return drawFigure(512, 0xFF5070B0, 0); }},
    // The shop's information panels (level abilities, news, orders) draw
    // its (0, 0)-(320, 256) corner, each with its own title and rows: a
    // plain board, whole within that corner.
    {"bmp/leve_win.tga", 512, 256,
     [] {
         Canvas c = makeCanvas(512, 256, CLEAR);
         panel(c, 0, 0, 320, 256, 20, NAVY_TOP, NAVY_BOTTOM, GOLD, 3);
         return c;
     }},
    {"bmp/mood_para.tga", 512, 512, drawMoodChart},
    // The dungeon floor's own pictures.
    {"bmp/map.bmp", 256, 512, drawMinimap},
    {"bmp/mahoujin.bmp", 128, 128,
     [] {
         // The floors lay it at size 0.5, so the picture's half-width is
         // about 3 units and the prompt opens within 1 of the centre. The
         // bright pad is that unit (radius 20 of 64): a player steps into
         // the ring he sees, and a ring drawn wider let him stand in it,
         // short of the middle, with no question coming. Around it a dim
         // warm glow, which marks the spot from across its room and does
         // not read as a rim to step inside. Gold round white, near no
         // floor's grey or colour.
         Canvas c = makeCanvas(128, 128, KEY);
         flatDisc(c, 64, 64, 40, 0xFF5A4010);
         flatDisc(c, 64, 64, 20, 0xFFFFC030);
         flatDisc(c, 64, 64, 16, 0xFFFFF4C8);
         flatDisc(c, 64, 64, 10, 0xFFFFC030);
         flatDisc(c, 64, 64, 6, 0xFFFFFFFF);
         return c;
     }},
    {"bmp/dungeon_clear.tga", 512, 512, [] { return drawPlates(512, 512, 512, 256, "CLEAR", 0); }},
    {"bmp/shopmode.tga", 1024, 512, drawShopMode},

    // The customers' portraits at the counter, one face each. The figures
    // stand three 32nds lower than the others: the shopkeeper's head then
    // lies below the top bar, which the HUD draws over her portrait.
    {"bmp/cust/c00_0.tga", 512, 512, [] { return drawFigure(512, 0xFFB05070, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c01_0.tga", 512, 512, [] { return drawFigure(512, 0xFF60A0C0, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c02_0.tga", 512, 512, [] { return drawFigure(512, 0xFF9A6040, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c03_0.tga", 512, 512, [] { return drawFigure(512, 0xFF506A50, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c04_0.tga", 512, 512, [] { return drawFigure(512, 0xFF6050A0, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c05_0.tga", 512, 512, [] { return drawFigure(512, 0xFF70A060, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c06_0.tga", 512, 512, [] { return drawFigure(512, 0xFFC07040, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c07_0.tga", 512, 512, [] { return drawFigure(512, 0xFF8080A0, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c08_0.tga", 512, 512, [] { return drawFigure(512, 0xFF403848, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c09_0.tga", 512, 512, [] { return drawFigure(512, 0xFF909088, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c10_0.tga", 512, 512, [] { return drawFigure(512, 0xFF8A9A40, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c11_0.tga", 512, 512, [] { return drawFigure(512, 0xFF7080A0, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c12_0.tga", 512, 512, [] { return drawFigure(512, 0xFFC080C0, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c13_0.tga", 512, 512, [] { return drawFigure(512, 0xFF4A70B0, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c14_0.tga", 512, 512, [] { return drawFigure(512, 0xFF70A0A0, COUNTER_FIGURE_DROP); }},
    {"bmp/cust/c19_0.tga", 512, 512, [] { return drawFigure(512, 0xFFD0A070, COUNTER_FIGURE_DROP); }},

    // The adventurers' guild: no title plate, the storage list's windows
    // stand where it would.
    {"bmp/boukenguild_bg.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF3A2A20, 0xFF7A5030, 0xFF2A2018, ""); }},
    {"bmp/brave_sel.tga", 512, 512, [] { return drawPlates(512, 512, 512, 512, "PARTY", 8); }},
    {"bmp/dungeonmap.tga", 1024, 512, drawDungeonMap},

    // The town's places.
    {"bmp/ivent/bg_kyoukai.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF88A8D8, 0xFFE8E0C8, 0xFF8A8A90, "CHURCH"); }},
    {"bmp/ivent/bg_hiro1.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF78B0E8, 0xFFC8E0F0, 0xFFA89070, "PLAZA"); }},
    {"bmp/ivent/bg_hiro2.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF6A4878, 0xFFF0A060, 0xFF806048, "PLAZA"); }},
    {"bmp/ivent/bg_hiro3.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF101838, 0xFF2A3A68, 0xFF302838, "PLAZA"); }},
    {"bmp/ivent/bg_sakaba.bmp", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF3A2010, 0xFFA06028, 0xFF4A3018, "TAVERN"); }},

    // The pause menu.
    // No name plate: the calendar, the pages and the chosen entry's label
    // (at (32, -8)) cover every corner of it in turn.
    {"bmp/pause_bg_safo.tga", 1024, 512, [] { return drawBackdrop(1024, 512, 0xFF2C3A66, 0xFF4A5A8A, 0xFF202838, ""); }},
    {"bmp/pause_endless.tga", 1024, 512,
     [] {
         Canvas c = drawPauseSheet();
         namePlate(c, 320, 24, "ENDLESS", 2);
         return c;
     }},
};

// The eight adventurers, in their order: a picture of each and a sheet of
// their controls.
struct Adventurer {
    const char* picture;
    const char* controls;
    const char* name;
    uint32_t hue;
};
const Adventurer ADVENTURERS[8] = {
    {"bmp/st_vuror.tga", "bmp/sousa_vur.tga", "VUROR", 0xFFC04848},
    {"bmp/st_rerado.tga", "bmp/sousa_rer.tga", "RERADO", 0xFF4878C0},
    {"bmp/st_zirezuz.tga", "bmp/sousa_zir.tga", "ZIREZUZ", 0xFF48A060},
    {"bmp/st_zazuru.tga", "bmp/sousa_zaz.tga", "ZAZURU", 0xFFC0A040},
    {"bmp/st_zuzi.tga", "bmp/sousa_zuz.tga", "ZUZI", 0xFF9060C0},
    {"bmp/st_doda.tga", "bmp/sousa_dod.tga", "DODA", 0xFF40A8A8},
    {"bmp/st_dedar.tga", "bmp/sousa_ded.tga", "DEDAR", 0xFFC07040},
    {"bmp/st_zoze.tga", "bmp/sousa_zoz.tga", "ZOZE", 0xFF808898},
};

const char* const STAFF_LINES[5][3] = {
    {"STAFF", "", "TOLLIVAND TEAM"}, {"PROGRAM", "", "TOLLIVAND TEAM"}, {"PICTURES", "", "MAKEPICTURES"},
    {"SOUND", "", "MAKESOUNDS"},     {"THANK YOU", "", "FOR PLAYING!"},
};

// The floor banners' boss words and the names their banners show: each
// word names the one boss the sample's enemy lists place under it, the
// golems, mice, crabs and jellyfish in either colour; "monster" is a floor
// of many enemies and no boss.
struct BossBanner {
    const char* word;
    const char* name;
};
const BossBanner BOSS_BANNERS[] = {
    {"kingslim", "KING SLIME"},     {"jijo", "GIANT MOUSE"},        {"rerado", "RERADO THE THIEF"},
    {"kingahriman", "KING BAT"},    {"omu", "GREAT CATERPILLAR"},   {"monster", "MONSTER HORDE"},
    {"kani", "GIANT CRAB"},         {"zazuru", "ZAZURU THE ARCHER"}, {"kabocha", "KING PUMPKIN"},
    {"kurage", "GREAT JELLYFISH"},  {"gorem", "GOLEM"},             {"dedar", "THE GLYPH"},
    {"dedar2", "DEVIL HAND"},       {"zoze", "ALMA"},               {"zoze2", "ARM GOLEM"},
};

}  // namespace

// Every picture: the table above, the adventurers', the ending's numbered
// ones, the character sheets and the floor banners.
std::vector<PictureFile> allPictures() {
    std::vector<PictureFile> all(std::begin(PICTURES), std::end(PICTURES));
    for (int32_t i = 0; i < EVENT_PICTURE_FILE_COUNT; ++i)
        all.push_back({EVENT_PICTURES[i].path, EVENT_PICTURES[i].width, EVENT_PICTURES[i].height, EVENT_PICTURES[i].draw});
    for (int32_t i = 0; i < 8; ++i) {
        const Adventurer& a = ADVENTURERS[i];
        all.push_back({a.picture, 512, 512, [a] { return drawFigure(512, a.hue, 0); }});
        all.push_back({a.controls, 1024, 512, [a, i] { return drawControlSheet(a.name, i); }});
    }
    char path[64];
    for (int32_t i = 1; i <= 11; ++i) {
        snprintf(path, sizeof path, "bmp/end/end_screen%02d.tga", i);
        float t = (float)(i - 1) / 10;
        uint32_t sky = mix(0xFF78B0E8, 0xFF101838, t), glow = mix(0xFFC8E0F0, 0xFFE89058, t);
        std::string name = "SCENE " + std::to_string(i);
        all.push_back({path, 512, 512, [=] { return drawBackdrop(512, 512, sky, glow, 0xFF5A7040, name.c_str()); }});
    }
    for (int32_t i = 1; i <= 5; ++i) {
        snprintf(path, sizeof path, "bmp/end/staff%02d.tga", i);
        all.push_back({path, 512, 512, [i] { return drawTextPage(512, 512, STAFF_LINES[i - 1], 3, 3); }});
    }
    for (int32_t sheet = 0; sheet < CHARACTER_SHEETS; ++sheet) {
        snprintf(path, sizeof path, "bmp/chr/chr%02d.bmp", sheet);
        all.push_back({path, 256, 256, [sheet] { return drawCharacterSheet(sheet); }});
    }
    // The enemy kinds' small icons, by kind number (kind 0 has its own name).
    for (int32_t k = 0; k < 83; ++k) {
        if (k == 0) snprintf(path, sizeof path, "bmp/en/sraim_g_mini.tga");
        else snprintf(path, sizeof path, "bmp/en/enemy%02d_mini.tga", k);
        all.push_back({path, 64, 64, [k] { return drawEnemyIcon(k); }});
    }
    for (int32_t d = 0; d < DUNGEON_MAP_PLACE_COUNT; ++d) {
        snprintf(path, sizeof path, "bmp/title/dungeon_title%d.tga", d + 1);
        all.push_back({path, 1024, 256, [d] { return drawDungeonTitle(d); }});
    }
    for (const BossBanner& boss : BOSS_BANNERS) {
        snprintf(path, sizeof path, "bmp/title/bossname_%s.tga", boss.word);
        const char* name = boss.name;
        all.push_back({path, 512, 128, [name] { return drawBossBanner(name); }});
    }
    return all;
}
