// tools/shop_pictures.h: the shop's sheets for the picture tool, to
// shop/window_cells.h and field/mood_cells.h: the shop-mode sheet, the
// atmosphere chart and the day report's sheet and stamps.
#pragma once

#include "tools/picture_canvas.h"

Canvas drawShopMode();
Canvas drawMoodChart();
Canvas drawSeals();
Canvas drawReportSheet();
