// tools/effect_pictures.h: the field's effect sheets for the picture tool,
// every cell where field/effect_cells.h puts it, on the colour key.
#pragma once

#include "tools/picture_canvas.h"

// "bmp/effect_shot.bmp", 256 x 256: arrows, slashes, bursts and sparks.
Canvas drawEffectShotSheet();
// "bmp/effect.bmp", 256 x 256: glows, streaks, strips, the smoke frames and
// the burst and flare animations.
Canvas drawEffectSheet();
// "bmp/effect_mahi.bmp", 256 x 64: six frames of the paralysis marks.
Canvas drawParalysisFrames();
