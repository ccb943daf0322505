// tools/title_pictures.h: the title screen's pictures for the picture
// tool: the background, the logo, the menu sheet and the frame.
#pragma once

#include "tools/picture_canvas.h"

Canvas drawTitleBackground();
Canvas drawTitleLogo();
Canvas drawTitleMenuSheet();
Canvas drawTitleFrame();
