// tools/pause_pictures.cpp: the pause sheet, the calendar and the control sheets.
#include "tools/pause_pictures.h"

#include <cstdio>

#include "story/pause_cells.h"
#include "tools/scene_pictures.h"
#include "tools/system_pictures.h"

// The pause sheet: the board, the menu's entry labels (story/pause_cells.h)
// down its right side, and the merchant level's plate (720, 368)-(864, 416)
// that the save list shows.
constexpr uint32_t LIT_RIM = 0xFFFFF4D0;

Canvas drawPauseSheet() {
    Canvas c = drawBoard(1024, 512, 640, 480);
    fillRect(c, 648, 0, 1024, 436, CLEAR);
    for (int32_t id = 0; id < PAUSE_LABEL_COUNT; ++id)
        for (int32_t lit = 0; lit < 2; ++lit) {
            int32_t x = PAUSE_LABEL_LEFT + PAUSE_LABEL_WIDTH * lit, y = PAUSE_LABEL_ROW * id;
            // The plate keeps to the cell's left 124 pixels: the column's
            // right-hand entries stand at x 512 and must end on the screen.
            // It leaves the cell's top 8 clear: a chosen entry's label rests
            // at y -8 while its page is open, and shows whole there.
            const int32_t top = y + PAUSE_LABEL_CUT;
            // The chosen entry's plate is bright gold with a pale rim and
            // white letters: a player tells it from the dark ones at a glance
            // (the column zigzags, so its place alone does not say).
            panel(c, x, top, x + PAUSE_LABEL_PLATE, y + PAUSE_LABEL_HEIGHT - 1, 10, lit ? 0xF0E8B848 : 0xF04A3A20,
                  lit ? 0xF0A87820 : 0xF02A1E10, lit ? LIT_RIM : GOLD, 2);
            const uint32_t letterTop = lit ? 0xFFFFFFFFu : CREAM, letterBottom = lit ? CREAM : GOLD;
            // A label too long for the plate at full width is written at half
            // width, so it keeps a margin inside the border.
            int32_t cx = x + PAUSE_LABEL_PLATE / 2, cy = (top + y + PAUSE_LABEL_HEIGHT - 1) / 2;
            if (textWidth(PAUSE_LABELS[id], 2) <= PAUSE_LABEL_PLATE - 2 * PAUSE_LABEL_MARGIN)
                textCentered(c, cx, cy, PAUSE_LABELS[id], 2, letterTop, letterBottom, INK);
            else
                textStretched(c, cx - textWidth(PAUSE_LABELS[id], 1) / 2, cy - 7, PAUSE_LABELS[id], 1, 2, letterTop,
                              letterBottom, INK);
        }
    // The save list writes the level's digits from 132 texels into this
    // cell: the plate ends short of them, so the level stands beside it.
    panel(c, 722, 370, 832, 414, 12, 0xF04A3A20, 0xF02A1E10, GOLD, 2);
    textCentered(c, 777, 392, "SHOP LV", 2, CREAM, GOLD, INK);
    // The party page's badges and hint plate.
    const int32_t badgeLefts[2] = {PAUSE_BADGE_STORY_LEFT, PAUSE_BADGE_CARD_LEFT};
    for (int32_t b = 0; b < 2; ++b) {
        int32_t x = badgeLefts[b], y = PAUSE_BADGE_TOP;
        panel(c, x, y, x + PAUSE_BADGE_WIDTH - 1, y + PAUSE_BADGE_HEIGHT - 1, 10, b ? 0xF0A07820 : 0xF0306040,
              b ? 0xF0604810 : 0xF0183020, GOLD, 2);
        textCentered(c, x + PAUSE_BADGE_WIDTH / 2, y + PAUSE_BADGE_HEIGHT / 2, PAUSE_BADGE_LABELS[b], 2, CREAM, GOLD, INK);
    }
    panel(c, PAUSE_HINT_LEFT, PAUSE_HINT_TOP, PAUSE_HINT_LEFT + PAUSE_HINT_WIDTH - 1, PAUSE_HINT_TOP + PAUSE_HINT_HEIGHT - 1,
          10, 0xE02A1E10, 0xE02A1E10, GOLD_DARK, 2);
    textCentered(c, PAUSE_HINT_LEFT + PAUSE_HINT_WIDTH / 2, PAUSE_HINT_TOP + PAUSE_HINT_HEIGHT / 2, PAUSE_HINT_LABEL, 2,
                 CREAM, GOLD, INK);
    return c;
}

// The pause menu's month calendar: a heading and six weeks of seven days,
// columns 45 and rows 48 pixels apart from (24, 32), each day numbered, in
// the 380 x 380 corner the menu draws. The story's 36 days, from the first
// week's fifth cell: its last payment falls on day 36, in the sixth week.
constexpr int32_t CALENDAR_FIRST_CELL = 4;
constexpr int32_t CALENDAR_DAYS = 36;

Canvas drawCalendar() {
    Canvas c = makeCanvas(512, 512, CLEAR);
    panel(c, 0, 0, 380, 380, 12, 0xF04A3A20, 0xF02A1E10, GOLD, 2);
    // The heading's right half holds the payment due, drawn by the menu.
    text(c, 24, 10, "MONTH", 2, CREAM, GOLD, INK);
    for (int32_t cell = CALENDAR_FIRST_CELL; cell < CALENDAR_FIRST_CELL + CALENDAR_DAYS; ++cell) {
        int32_t x = 24 + 45 * (cell % 7), y = 32 + 48 * (cell / 7);
        fillRect(c, x, y, x + 41, y + 44, 0xF0605030);
        char day[4];
        snprintf(day, sizeof day, "%d", cell - CALENDAR_FIRST_CELL + 1);
        // Numbered in the lower right corner: the menu's markers lie over
        // the cells' upper half.
        text(c, x + 41 - 3 - textWidth(day, 2), y + 44 - 4 - 14, day, 2, CREAM, GOLD, INK);
    }
    panel(c, CALENDAR_TODAY_LEFT, CALENDAR_TODAY_TOP, CALENDAR_TODAY_LEFT + CALENDAR_TODAY_WIDTH,
          CALENDAR_TODAY_TOP + CALENDAR_TODAY_HEIGHT, 6, CLEAR, CLEAR, 0xFFFF4040, 3);
    return c;
}

// An adventurer's control sheet (story/pause_cells.h): the board with its
// name, a plate of controls above the skill rows and a locked plate in each
// skill row that fits the screen; the five skill cells down the right.
Canvas drawControlSheet(const char* name, int32_t adventurer) {
    Canvas c = makeCanvas(1024, 512, CLEAR);
    panel(c, 0, 0, CONTROL_BOARD_WIDTH, CONTROL_BOARD_HEIGHT, 20, NAVY_TOP, NAVY_TOP, GOLD, 3);
    namePlate(c, CONTROL_BOARD_WIDTH / 2, 28, name, 2);
    int32_t offset = CONTROL_SKILL_ROW_OFFSETS[adventurer];
    int32_t firstRow = CONTROL_SKILL_Y + CONTROL_SKILL_HEIGHT * offset;
    if (firstRow - 8 - 56 >= 40) {
        panel(c, 24, 56, CONTROL_BOARD_WIDTH - 24, firstRow - 8, 8, 0xF04A3A20, 0xF04A3A20, GOLD_DARK, 2);
        textCentered(c, CONTROL_BOARD_WIDTH / 2, (56 + firstRow - 8) / 2, "MOVE  ATTACK  GUARD", 2, CREAM, GOLD, INK);
    }
    for (int32_t k = 0; k < CONTROL_SKILL_CELLS; ++k) {
        int32_t y = firstRow + CONTROL_SKILL_HEIGHT * k;
        if (y < 48 || y + CONTROL_SKILL_HEIGHT > CONTROL_BOARD_HEIGHT) continue;
        panel(c, CONTROL_SKILL_X + 4, y + 4, CONTROL_SKILL_X + CONTROL_SKILL_WIDTH - 4, y + CONTROL_SKILL_HEIGHT - 4, 10,
              0xF0202830, 0xF0202830, GOLD_DARK, 2);
        textCentered(c, CONTROL_SKILL_X + CONTROL_SKILL_WIDTH / 2, y + CONTROL_SKILL_HEIGHT / 2, "LOCKED", 2, 0xFF707880,
                     0xFF707880, INK);
    }
    for (int32_t skill = 0; skill < CONTROL_SKILL_CELLS; ++skill) {
        int32_t y = CONTROL_SKILL_HEIGHT * skill;
        panel(c, CONTROL_SKILL_LEFT + 4, y + 4, CONTROL_SKILL_LEFT + CONTROL_SKILL_WIDTH - 4, y + CONTROL_SKILL_HEIGHT - 4,
              10, 0xF08A6A30, 0xF05A4A20, GOLD, 2);
        char label[24];
        snprintf(label, sizeof label, "SKILL %d", skill + 1);
        textCentered(c, CONTROL_SKILL_LEFT + CONTROL_SKILL_WIDTH / 2, y + CONTROL_SKILL_HEIGHT / 2, label, 3, CREAM, GOLD,
                     INK);
    }
    return c;
}
