// tools/pause_pictures.h: the pause menu's pictures for the picture tool,
// to story/pause_cells.h: its sheet, the calendar and the adventurers'
// control sheets.
#pragma once
#include <cstdint>

#include "tools/picture_canvas.h"

Canvas drawPauseSheet();
Canvas drawCalendar();
Canvas drawControlSheet(const char* name, int32_t adventurer);
