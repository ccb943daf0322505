// tools/banner_pictures.cpp: the dungeon titles and the boss name banners.
#include "tools/banner_pictures.h"

#include <cctype>
#include <string>

#include "dungeon/departure_cells.h"
#include "field/banner_cells.h"

// A dungeon's title picture, the banner its floors open with: a ribbon
// across the middle half of the cell the banner shows, the dungeon's number
// above its name. The banner opens at twice its size about the screen's
// middle, so what it shows keeps to the middle half: drawn whole from its
// first frame on.
Canvas drawDungeonTitle(int32_t dungeon) {
    Canvas c = makeCanvas(1024, 256, CLEAR);
    const int32_t w = (int32_t)DUNGEON_TITLE_CELL.right, h = (int32_t)DUNGEON_TITLE_CELL.bottom;
    const int32_t half = w / 4;
    panel(c, w / 2 - half + 4, h / 2 - 60, w / 2 + half - 4, h / 2 + 60, 16, 0xE02C3A66, 0xE0141B36, GOLD, 3);
    std::string number = "DUNGEON " + std::to_string(dungeon + 1);
    textCentered(c, w / 2, h / 2 - 32, number.c_str(), 2, GOLD, GOLD_DARK, 0xC0000000, 1);
    std::string name = DUNGEON_NAMES[dungeon];
    for (char& ch : name) ch = (char)toupper((unsigned char)ch);
    int32_t scale = 3;
    while (scale > 1 && textWidth(name.c_str(), scale) > 2 * half - 24) --scale;
    textCentered(c, w / 2, h / 2 + 14, name.c_str(), scale, WHITE, CREAM, 0xC0000000, 2);
    return c;
}

// A boss's name banner, shown whole as its floor's fight begins: a dark red
// ribbon, "BOSS" above the name. Like the dungeon titles it opens at twice
// its size, so the ribbon and the name keep to the middle 320 texels.
Canvas drawBossBanner(const char* name) {
    const int32_t w = (int32_t)BOSS_NAME_CELL.right, h = (int32_t)BOSS_NAME_CELL.bottom;
    Canvas c = makeCanvas(w, h, CLEAR);
    const int32_t half = 160;
    panel(c, w / 2 - half + 4, 14, w / 2 + half - 4, h - 14, 14, 0xE0502020, 0xE0240A0A, GOLD, 3);
    textCentered(c, w / 2, 36, "BOSS", 2, GOLD, GOLD_DARK, 0xC0000000, 1);
    int32_t scale = 4;
    while (scale > 1 && textWidth(name, scale) > 2 * half - 24) --scale;
    textCentered(c, w / 2, 76, name, scale, WHITE, CREAM, 0xC0000000, 2);
    return c;
}
