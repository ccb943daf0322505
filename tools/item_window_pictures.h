// tools/item_window_pictures.h: the item window picture for the picture
// tool, "bmp/item_win.tga": the cells the save list, the HUD bar and the
// item screens read.
#pragma once

#include "tools/picture_canvas.h"

Canvas drawItemWindow();
