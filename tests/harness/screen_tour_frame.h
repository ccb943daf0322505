// tests/harness/screen_tour_frame.h: the layout of the frame the recording
// device drew last, read from its quad record (gfxRecordQuads must have been
// on while the frame was drawn): glyph quads of the glyph cache grouped into
// the strings drawText laid down, digit cells grouped into numbers, and the
// other quads into panels, each by the ink its picture's texels hold.
// Main thread, between frames.
#pragma once
#include <string>

#include "tests/harness/screen_tour_layout.h"

ScreenLayout readScreenLayout(const std::string& screen);
