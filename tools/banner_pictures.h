// tools/banner_pictures.h: the floors' banners for the picture tool, to
// field/banner_cells.h: a dungeon's title and a boss's name.
#pragma once
#include <cstdint>

#include "tools/picture_canvas.h"

Canvas drawDungeonTitle(int32_t dungeon);
Canvas drawBossBanner(const char* name);
