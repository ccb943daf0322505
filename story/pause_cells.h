// story/pause_cells.h: the pause menu's entry labels on the pause sheet
// ("bmp/pause.tga" and its endless twin), which tools/makepictures draws to
// the same cells: the label of entry id at row 40 x id, plain in the first
// column, lit in the second.
#pragma once
#include <cstdint>

constexpr int32_t PAUSE_LABEL_LEFT = 648;
constexpr int32_t PAUSE_LABEL_WIDTH = 160;
constexpr int32_t PAUSE_LABEL_HEIGHT = 39;
constexpr int32_t PAUSE_LABEL_ROW = 40;
constexpr int32_t PAUSE_LABEL_PLATE = 124;   // the drawn plate's width inside a cell
constexpr int32_t PAUSE_LABEL_CUT = 8;       // rows above the plate: the chosen label rests at y -8
constexpr int32_t PAUSE_LABEL_MARGIN = 10;   // a label's least room to the plate's ends
constexpr int32_t PAUSE_LABEL_COUNT = 7;
// By entry id: party status, Food/Medicines, options, save, return to title,
// equipment, collection.
constexpr const char* PAUSE_LABELS[PAUSE_LABEL_COUNT] = {"STATUS", "ITEMS", "OPTIONS", "SAVE",
                                                         "TITLE",  "EQUIP", "COLLECTION"};

// The party page's plates on the pause sheet, below the labels: the two
// availability badges (by story, by True Card) side by side, and the hint
// plate the summary shows over the menu's fixed plate, of its size.
constexpr int32_t PAUSE_BADGE_TOP = 290;
constexpr int32_t PAUSE_BADGE_WIDTH = 120;
constexpr int32_t PAUSE_BADGE_HEIGHT = 32;
constexpr int32_t PAUSE_BADGE_STORY_LEFT = 648;
constexpr int32_t PAUSE_BADGE_CARD_LEFT = 776;
constexpr const char* PAUSE_BADGE_LABELS[2] = {"STORY", "TRUE CARD"};
constexpr int32_t PAUSE_HINT_LEFT = 648;
constexpr int32_t PAUSE_HINT_TOP = 328;
constexpr int32_t PAUSE_HINT_WIDTH = 256;
constexpr int32_t PAUSE_HINT_HEIGHT = 40;
constexpr const char* PAUSE_HINT_LABEL = "CONFIRM: SKILLS";

// An adventurer's control sheet ("bmp/sousa_*.tga", 1024 x 512): the board
// of controls in its left 640 x 480, and the cells of its five skills, by
// skill id, down the strip on the right. The party page's skill view shows
// the board, and over it the cell of each unlocked skill k in the row at
// y = 128 + 80 x (the adventurer's row offset + k), from x 128.
constexpr int32_t CONTROL_BOARD_WIDTH = 640;
constexpr int32_t CONTROL_BOARD_HEIGHT = 480;
constexpr int32_t CONTROL_SKILL_LEFT = 640;
constexpr int32_t CONTROL_SKILL_WIDTH = 384;
constexpr int32_t CONTROL_SKILL_HEIGHT = 80;
constexpr int32_t CONTROL_SKILL_CELLS = 5;
constexpr int32_t CONTROL_SKILL_X = 128;
constexpr int32_t CONTROL_SKILL_Y = 128;
constexpr int32_t CONTROL_SKILL_ROW_OFFSETS[8] = {2, 1, -1, 0, 1, 0, 1, 3};

// "bmp/calendar.tga" (512 x 512): the month calendar in its 380 x 380
// corner, and beside it today's marker, a ring drawn over the day's cell
// (41 x 44 from its top left), so the payment day's "$" shows inside it
// when today is the payment day.
constexpr int32_t CALENDAR_TODAY_LEFT = 392;
constexpr int32_t CALENDAR_TODAY_TOP = 8;
constexpr int32_t CALENDAR_TODAY_WIDTH = 41;
constexpr int32_t CALENDAR_TODAY_HEIGHT = 44;
