// field/mood_cells.h: the shop's atmosphere chart "bmp/mood_para.tga"
// (512 x 512; the panel draws its top 512 x 480 at x 64). The marker sits
// on the chart's cross by the shop's atmosphere: decoration to the left,
// items upward, one step per point. tools/makepictures draws the chart's
// axes, grid and labels to these numbers.
#pragma once

constexpr float MOOD_CHART_LEFT = 64.0f;      // where the chart lies on the screen
constexpr float MOOD_CHART_WIDTH = 512.0f;
constexpr float MOOD_CHART_HEIGHT = 480.0f;
constexpr float MOOD_CENTRE_X = 256.0f;       // the cross, in texels of the picture
constexpr float MOOD_CENTRE_Y = 240.0f;
constexpr float MOOD_STEP = 12.0f;            // texels per atmosphere point
constexpr float MOOD_MARKER_SIZE = 96.0f;
