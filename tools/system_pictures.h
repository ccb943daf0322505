// tools/system_pictures.h: the system pictures for the picture tool: the
// fades' cells, the frame-rate digits, the loading sign, the windows and
// the boards of the save list, options and records.
#pragma once

#include "tools/picture_canvas.h"

Canvas drawSystem();
Canvas drawFpsDigits();
Canvas drawNowLoading();
Canvas drawSaveWindow();
Canvas drawWindowFrame();
Canvas drawDataWindow();
// A board of boardW x boardH on a width x height picture, plates down its
// right side.
Canvas drawBoard(int32_t width, int32_t height, int32_t boardW, int32_t boardH);
