// field/banner_cells.h: the floor banner's pictures, in texels (left, top,
// right, bottom): a dungeon's title picture "bmp/title/dungeon_title1.tga"
// .. "dungeon_title6.tga" (1024 x 256) shows its top-left 640 x 240 across
// the screen; a boss's name banner "bmp/title/bossname_*.tga" (512 x 128)
// shows whole. tools/makepictures draws the sample banners into these cells.
#pragma once

#include "engine/sprites.h"

constexpr SpriteSource DUNGEON_TITLE_CELL = {0.0f, 0.0f, 640.0f, 240.0f};
constexpr SpriteSource BOSS_NAME_CELL = {0.0f, 0.0f, 512.0f, 128.0f};
