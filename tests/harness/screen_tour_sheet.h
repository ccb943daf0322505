// tests/harness/screen_tour_sheet.h: the screen tour's contact sheet: each
// screen's frame as a PNG of its own, and pages of four frames under their
// names for a person to look through.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t SHEET_FRAME_WIDTH = 640;
constexpr int32_t SHEET_FRAME_HEIGHT = 480;

// Keeps a frame (640 x 480, 0xAARRGGBB, top row first) for the pages and
// writes it to folder as "NN_name.png"; false when it cannot be written.
bool keepSheetFrame(const std::string& folder, int32_t index, const std::string& name, const uint32_t* argb);
// Writes the frames kept so far, in their order, as "sheet_NN.png" pages
// of four; the number of pages written, or -1 when one failed.
int32_t writeContactSheet(const std::string& folder);
