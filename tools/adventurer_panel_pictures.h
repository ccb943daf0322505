// tools/adventurer_panel_pictures.h: the adventurer panel's sheet for the
// picture tool, "bmp/hpmp_base.tga", to the HPMP cells of field/hud_cells.h.
#pragma once

#include "tools/picture_canvas.h"

Canvas drawHpMpBase();
