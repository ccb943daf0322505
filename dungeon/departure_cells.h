// dungeon/departure_cells.h: where the departure screen's dungeon map puts
// its six dungeons on the 640 x 480 screen (the map picture is drawn whole),
// and their names. tools/makepictures draws the sample map
// "bmp/dungeonmap.tga" to this layout, and each dungeon's title picture (the
// banner of its floors) with its name.
#pragma once
#include <cstdint>

constexpr int32_t DUNGEON_MAP_PLACE_COUNT = 6;
// A dungeon's place: its top-left; the pointer stands at (x + 32, y + 88),
// the name is written below it at (x + 48, y + 104), where the pointer
// leaves it whole.
struct DungeonMapPlace {
    float x;
    float y;
};
constexpr DungeonMapPlace DUNGEON_MAP_PLACES[DUNGEON_MAP_PLACE_COUNT] = {
    {-16, 112}, {112, 179}, {240, 96}, {408, 160}, {488, 64}, {272, 256},
};
constexpr const char* DUNGEON_NAMES[DUNGEON_MAP_PLACE_COUNT] = {"Hall of Trials", "Jade Way",    "Amber Garden",
                                                              "Obsidian Tower", "Lapis Ruins", "Crystal Nightmare"};
constexpr float DUNGEON_MAP_NAME_DX = 48.0f;
constexpr float DUNGEON_MAP_NAME_DY = 104.0f;
