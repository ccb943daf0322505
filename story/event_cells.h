// story/event_cells.h: where the event's pieces lie in its pictures, in
// texels. tools/makepictures draws the sample sheets to this layout.
#pragma once
#include <cstdint>

#include "engine/sprites.h"

constexpr int32_t EVENT_SHEET_SIZE = 512;   // the window and the name sheet
constexpr int32_t EVENT_BACKGROUND_WIDTH = 1024;
constexpr int32_t EVENT_BACKGROUND_HEIGHT = 512;
constexpr int32_t EVENT_NAME_PLATE_WIDTH = 128;
constexpr int32_t EVENT_NAME_PLATE_HEIGHT = 32;
constexpr int32_t EVENT_NAME_PLATE_COUNT = 54;   // 22 in the upper columns, 32 below

// Where name-plate cell n lies on the name sheet: cells 0..21 in columns of
// seven from the top left, the rest in columns of eight from y 256.
constexpr SpriteSource eventNamePlateCell(int32_t cell) {
    float x, y;
    if (cell < 22) {
        x = (float)(EVENT_NAME_PLATE_WIDTH * (cell / 7));
        y = (float)(EVENT_NAME_PLATE_HEIGHT * (cell % 7));
    } else {
        int32_t m = cell - 22;
        x = (float)(EVENT_NAME_PLATE_WIDTH * (m / 8));
        y = (float)(256 + EVENT_NAME_PLATE_HEIGHT * (m % 8));
    }
    return {x, y, x + EVENT_NAME_PLATE_WIDTH, y + EVENT_NAME_PLATE_HEIGHT};
}

// The speech balloon (416 x 176 cells at (0, 0) and (0, 176)) and its text:
// the dark body lies inside the cell at this rectangle; the lines start 64
// right of the balloon's left edge and 56 below its top, 30 apart, at
// scale 1, so every line a scene shows must end inside the body.
constexpr SpriteSource EVENT_BALLOON_BODY = {6.0f, 6.0f, 410.0f, 150.0f};
// The tail under the body, toward the speaker, ends this far down the cell:
// the scenes stand the balloon 270 or 280 down, so its tail ends above the
// skip hint, drawn from 440 down over the same corner of the screen.
constexpr float EVENT_BALLOON_TAIL_BOTTOM = 160.0f;
// "bmp/data_win.tga": the skip hint's plate, drawn 200 x 32 at (440, 440)
// over the scene, the balloon included.
constexpr SpriteSource EVENT_SKIP_HINT = {288.0f, 384.0f, 488.0f, 416.0f};
constexpr float EVENT_SKIP_HINT_X = 440.0f;
constexpr float EVENT_SKIP_HINT_Y = 440.0f;
constexpr float EVENT_TEXT_LEFT = 64.0f;
constexpr float EVENT_TEXT_TOP = 56.0f;
constexpr int32_t EVENT_LINE_SPACING = 30;
