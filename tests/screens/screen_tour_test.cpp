// The screen tour: every screen a player meets, reached from saved games by
// the pad (tests/harness/screen_tour_rows.cpp), drawn on the recording
// device and checked as a person reads it: no two texts overlap, nothing
// leaves the screen, a number's digits stand apart, a text drawn over a
// panel lies inside it and no later panel hides it, and no two cells a
// picture is read from overlap unless they are one art. A row marked with a
// listed fault must still fail, so the mark goes when the fix lands.
//
// With TOLLI_SCREENS_DIR set the tour draws with OpenGL instead and writes
// each screen, and the contact sheet's pages, into that folder
// (scripts/screens); the checks then wait for a recording run. With
// TOLLI_SCREEN_LAYOUT set each row prints the layout it read.
#include "tests/harness/screen_tour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include "engine/archive.h"
#include "dungeon/dungeon.h"
#include "engine/device.h"
#include "engine/scene_pictures.h"
#include "engine/sprites.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "platform/gfx.h"
#include "platform/image.h"
#include "story/event_cells.h"
#include "story/story_files.h"
#include "tests/engine/font_draw_rig.h"
#include "tests/harness/harness.h"
#include "tests/harness/screen_tour_frame.h"
#include "tests/harness/screen_tour_layout.h"
#include "tests/harness/screen_tour_sheet.h"

namespace {

// An unset or empty TOLLI_SCREENS_DIR both count as no folder, so only a non-empty value switches
// the tour into drawing pictures.
const char* picturesFolder() {
    const char* folder = getenv("TOLLI_SCREENS_DIR");
    return folder && *folder ? folder : nullptr;
}

// Each test instance gets one row index into SCREEN_TOUR as its parameter.
class ScreenTour : public ::testing::TestWithParam<int32_t> {
public:
    // Runs once after every row: the tour is ended first, then the frames kept by each row are
    // laid out into the contact sheet's pages. A negative page count means the sheet could not be
    // written.
    static void TearDownTestSuite() {
        endScreenTour();
        if (const char* folder = picturesFolder()) {
            int32_t pages = writeContactSheet(folder);
            if (pages < 0) ADD_FAILURE() << "the contact sheet could not be written into " << folder;
        }
    }
};

// Puts each line after a newline and two spaces, so the result can be appended to a failure
// message as an indented list; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& line : lines) s += "\n  " + line;
    return s;
}

TEST_P(ScreenTour, Screen) {
    const ScreenRow& row = SCREEN_TOUR[GetParam()];
    const char* folder = picturesFolder();
    std::string why;
    // Pictures mode draws with OpenGL; otherwise the recording device keeps the quads that the
    // layout checks read.
    ScreenTourOptions options = {folder ? SCREEN_TOUR_PICTURES : SCREEN_TOUR_RECORDING, TOLLI_SOURCE_DIR};
    const bool reached = reachScreenRow(GetParam(), options, why);
    // The pictures show where a row that was not reached stopped, too.
    if (folder && gHarness.startup == STARTUP_OK && !gHarness.quit) {
        // One 32-bit texel per pixel of a sheet frame, row by row.
        std::vector<uint32_t> frame((size_t)SHEET_FRAME_WIDTH * SHEET_FRAME_HEIGHT);
        if (harnessReadFrame(frame.data(), SHEET_FRAME_WIDTH, SHEET_FRAME_HEIGHT)) {
            const std::string caption = reached ? row.name : row.name + std::string(" (not reached)");
            EXPECT_TRUE(keepSheetFrame(folder, GetParam(), caption, frame.data()));
        }
    }
    // The frame is kept before this assertion, so a row that failed to reach its screen still
    // shows on the sheet where it stopped.
    ASSERT_TRUE(reached) << why;
    // Pictures mode has no recorded quads, so it stops here without checking the layout.
    if (folder) return;
    ScreenLayout layout = readScreenLayout(row.name);
    if (getenv("TOLLI_SCREEN_LAYOUT")) printf("%s", describeLayout(layout).c_str());
    std::vector<std::string> faults = checkScreenRow(row, layout);
    // The check is turned around for a known fault: the row must still fail. A row that passes
    // fails the test until its mark is removed, and the faults it still shows are printed, not
    // counted as failures.
    if (row.knownFault) {
        EXPECT_FALSE(faults.empty()) << row.name << " passes now: take its mark (\"" << row.knownFault
                                     << "\") off its row";
        if (!faults.empty()) printf("%s: known fault \"%s\":%s\n", row.name, row.knownFault, joined(faults).c_str());
    } else {
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }
}

// ---- The checks on small made-up screens.

LayoutItem text(const char* s, LayoutBox box, int32_t order) {
    // A text item whose single part is its own box, with every flag false; order is its place in
    // the draw order.
    return LayoutItem{LAYOUT_TEXT, s, box, {box}, "", order, -1, {}, {}, {}, false, false, false, false, false, false, false, false, 0};
}
LayoutItem panel(LayoutBox box, int32_t order, bool opaque = true, bool backdrop = false, bool figure = false,
                 bool glow = false) {
    // A panel whose box covers the full width from 0 to 640 counts as a band, and so does any
    // backdrop; that value goes in the slot after backdrop.
    bool band = box.left <= 0 && box.right >= 640;
    return LayoutItem{LAYOUT_PANEL, "cell", box,  {box}, "",    order, 0,     {}, {}, {}, opaque, opaque, backdrop,
                      band || backdrop, figure, glow, false, false, 0};
}
LayoutItem number(const char* digits, std::vector<LayoutBox> parts, int32_t order) {
    // A number's box is the union of its digit parts: (10,10)-(34,42) and (26,10)-(50,42) give
    // (10,10)-(50,42), as in the "floor digits 16 apart" message.
    LayoutBox box = parts.front();
    for (const LayoutBox& p : parts)
        box = {std::min(box.left, p.left), std::min(box.top, p.top), std::max(box.right, p.right),
               std::max(box.bottom, p.bottom)};
    return LayoutItem{LAYOUT_NUMBER, digits, box, parts, digits, order, -1, {}, {}, {}, false, false, false, false, false, false, false, false, 0};
}
// The top bar as an L: a strip along the top for the money, a block at the
// left for the day, the lower right corner clear.
LayoutItem lShapedBar(int32_t order) {
    LayoutItem bar = panel({0, 0, 230, 102}, order);
    // Ink covers a strip 230 wide by 56 high and a block 115 wide from y 56 to 102, leaving the
    // corner from x 115 to 230 and y 56 to 102 without ink even though the panel's box covers it.
    bar.inkCells = {{{0, 0, 230, 56}, {0, 56, 115, 102}}};
    return bar;
}
ScreenLayout screenOf(std::vector<LayoutItem> items, bool scene3d = false) {
    // Every made-up screen is named "made-up" and reads from one picture, "sheet.tga", which is
    // why the expected fault lines start with "made-up: " and name "panel sheet.tga".
    return ScreenLayout{"made-up", std::move(items), {"sheet.tga"}, scene3d};
}

struct CheckCase {
    const char* name;
    std::vector<LayoutItem> items;
    // Each entry only has to occur somewhere inside the matching fault line.
    std::vector<const char*> faults;   // a piece of each fault line, in order
    bool scene3d = false;
};

TEST_F(ScreenTour, ChecksFindWhatCannotBeRead) {
    const std::vector<CheckCase> cases = {
        {"a label over another",
         {text("ADV GUILD", {300, 40, 380, 56}, 1), text("Closed", {340, 48, 390, 62}, 2)},
         {"text \"ADV GUILD\" (300,40)-(380,56) overlaps text \"Closed\""}},
        {"labels whose ink boxes touch", {text("A", {0, 0, 10, 10}, 1), text("B", {8.5f, 0, 20, 10}, 2)}, {}},
        {"a band cut at the right edge", {text("GUILD MASTER", {560, 10, 660, 30}, 1)}, {"leaves the screen"}},
        {"a banner in from the left",
         {panel({-40, 100, 200, 140}, 1)},
         {"panel sheet.tga cell (-40,100)-(200,140) leaves"}},
        {"a backdrop larger than the screen", {panel({-10, -10, 650, 490}, 1, true, true)}, {}},
        {"the effect editor's flat tint run past the screen's foot",
         {[] {
             // A flat tint that is not opaque runs past the foot of the 480-high screen, and no
             // fault is expected for it.
             LayoutItem tint = panel({416, 64, 632, 544}, 1, false);
             tint.flat = true;
             return tint;
         }()},
         {}},
        {"a portrait cut by the bottom edge", {panel({4, 111, 229, 496}, 1, true, false, true)}, {}},
        {"a line over a portrait",
         {panel({4, 111, 229, 496}, 1, true, false, true), text("Someone knocked", {200, 330, 480, 346}, 2)},
         {}},
        {"a name wholly under a window stacked over it",
         {text("Endless", {464, 169, 517, 182}, 1), panel({67, 163, 572, 284}, 2)},
         {}},
        {"a day number over the counter's letterbox bar",
         {panel({0, 448, 640, 480}, 1), number("1", {{15, 427, 32, 460}}, 2)},
         {}},
        {"\"Closed\" written over the guild's plate's own label",
         {panel({468, 97, 607, 133}, 1),
          [] {
              LayoutItem t = text("Closed", {507, 105, 576, 125}, 2);
              // A groundContrast of 200 marks the text as drawn over the plate's own art; the
              // gradient case below uses 20 and passes.
              t.groundContrast = 200;
              return t;
          }()},
         {"text \"Closed\" (507,105)-(576,125) is written over its plate's own art"}},
        {"a line on a window's plain gradient",
         {panel({20, 300, 620, 460}, 1),
          [] {
              LayoutItem t = text("Gems lie about", {40, 320, 300, 340}, 2);
              t.groundContrast = 20;
              return t;
          }()},
         {}},
        {"a window slid wholly away", {panel({-600, 100, -100, 300}, 1), text("LOAD", {-500, 120, -440, 140}, 2)}, {}},
        {"floor digits 16 apart",
         {number("96", {{10, 10, 34, 42}, {26, 10, 50, 42}}, 1)},
         {"number 96 (10,10)-(50,42): digit (10,10)-(34,42) overlaps the next"}},
        {"the floor's digits, whose ink meets by two pixels",
         {number("36F", {{560, 440, 578, 464}, {576, 440, 594, 464}, {596, 440, 620, 464}}, 1)},
         {"digit (560,440)-(578,464) overlaps the next"}},
        {"digits whose cells overlap while their ink stays apart",
         {number("10", {{10, 10, 20, 33}, {23, 10, 41, 33}}, 1)},
         {}},
        {"a comma tucked under the digits' gap",
         {number("1,0", {{10, 10, 22, 33}, {17, 22, 26, 37}, {24, 10, 42, 33}}, 1)},
         {}},
        {"floor digits 24 apart", {number("96", {{10, 10, 34, 42}, {34, 10, 58, 42}}, 1)}, {}},
        {"a line inside its window",
         {panel({20, 300, 620, 460}, 1), text("The Dragon Mail went", {40, 320, 400, 340}, 2)},
         {}},
        {"a line over the window's edge",
         {panel({20, 300, 620, 460}, 1), text("The Dragon Mail went for 18000 gold.", {40, 320, 640, 340}, 2)},
         {"runs out of panel sheet.tga"}},
        {"HP digits past a wounded adventurer's bar, on the panel's back",
         {panel({8, 376, 253, 478}, 1), panel({80, 386, 130, 425}, 2), number("47/60", {{159, 388, 215, 407}}, 3)},
         {}},
        {"a label past a row plate and its window's edge",
         {panel({20, 300, 300, 460}, 1), panel({30, 320, 290, 350}, 2), text("Lapis Ruins 01:28:68", {40, 325, 330, 340}, 3)},
         {"runs out of panel sheet.tga cell (20,300)-(300,460)", "runs out of panel sheet.tga cell (30,320)-(290,350)"}},
        {"a title in the clear corner of an L-shaped bar drawn over it",
         {text("Fusion Result", {167, 69, 264, 82}, 1), lShapedBar(2)},
         {}},
        {"a title under the inked strip of an L-shaped bar",
         {text("Fusion Result", {167, 30, 264, 43}, 1), lShapedBar(2)},
         {"text \"Fusion Result\" (167,30)-(264,43) lies in part under panel"}},
        {"an order's title window over the top bar's clear corner",
         {lShapedBar(1), number("519,397", {{120, 14, 200, 36}}, 2), panel({136, 60, 295, 135}, 3)},
         {}},
        {"an order's title window over the top bar's money strip",
         {lShapedBar(1), number("519,397", {{120, 14, 200, 36}}, 2), panel({136, 40, 295, 135}, 3)},
         {"panel sheet.tga cell (0,0)-(230,102) lies in part under panel sheet.tga cell (136,40)-(295,135)"}},
        // The top bar and its place plate are drawn together: a piece of one
        // draw may cover no more than a border's width of the bar's ink; a
        // window of a later draw may cover its rim.
        {"a place plate hung over the top bar's foot, drawn with it",
         {lShapedBar(64), number("3", {{71, 60, 95, 79}}, 128), panel({28, 80, 148, 160}, 65)},
         {"panel sheet.tga cell (0,0)-(230,102) lies in part under panel sheet.tga cell (28,80)-(148,160)"}},
        {"a place plate hung just under the top bar's foot",
         {lShapedBar(64), number("3", {{71, 60, 95, 79}}, 128), panel({28, 103, 148, 160}, 65)},
         {}},
        {"a window of a later draw over the top bar's foot",
         {lShapedBar(64), number("3", {{71, 60, 95, 79}}, 128), panel({28, 84, 300, 160}, 192)},
         {}},
        {"the title's footer hint under the slot chooser's third card",
         {[] {
              LayoutItem footer = panel({112, 448, 528, 480}, 1);
              // With high groundContrast the footer has visible content, so the later card that
              // covers part of it is reported.
              footer.groundContrast = 200;
              return footer;
          }(),
          panel({2, 342, 638, 474}, 2)},
         {"panel sheet.tga cell (112,448)-(528,480) lies in part under panel sheet.tga cell (2,342)-(638,474)"}},
        {"a bag row's plate under the description panel",
         {panel({16, 296, 256, 336}, 1), text("Iron Ore", {64, 308, 130, 322}, 2), panel({2, 320, 638, 478}, 3)},
         {"panel sheet.tga cell (16,296)-(256,336) lies in part under"}},
        {"a menu row whose rim lies under the next",
         {panel({0, 100, 200, 164}, 1), text("Open Store", {60, 124, 140, 138}, 2), panel({0, 160, 200, 224}, 3)},
         {}},
        {"the portrait laid on the adventurer panel's bars",
         {panel({8, 376, 253, 479}, 1), panel({80, 386, 237, 425}, 2), number("47/60", {{159, 388, 215, 407}}, 3),
          panel({29, 396, 91, 458}, 4)},
         {}},
        {"the pointer beside a row's plate",
         {panel({304, 150, 560, 190}, 1), text("Swordsman Vuror", {345, 162, 490, 176}, 2),
          [] {
              // The pointer flag lets this panel overlap the row's plate and text without a fault.
              LayoutItem pointer = panel({300, 150, 340, 190}, 3);
              pointer.pointer = true;
              return pointer;
          }()},
         {}},
        {"a text over the 3D scene's shade",
         {panel({0, 0, 640, 480}, 1, true, true), text("96F", {10, 10, 60, 30}, 2)},
         {}},
        {"a day number under the ticker",
         {number("12", {{500, 4, 520, 28}, {520, 4, 540, 28}}, 1), panel({0, 0, 640, 24}, 2)},
         {"number 12 (500,4)-(540,28) lies in part under panel"}},
        {"a speech line on its window over a menu window",
         {panel({256, 40, 620, 352}, 1), panel({120, 320, 560, 470}, 2),
          text("Before you stock up,", {250, 349, 445, 368}, 3)},
         {}},
        {"a menu as bare text on the shop floor",
         {text("Change Walls", {280, 270, 370, 285}, 1)},
         {"text \"Change Walls\" (280,270)-(370,285) stands bare"},
         true},
        {"a dimmed menu row on its half-solid plate on the shop floor",
         {[] {
              LayoutItem row = panel({200, 300, 440, 338}, 1, false);
              // The backing flag makes this half-solid plate count as ground for text on the 3D
              // scene; the case after it, without the flag, leaves the same text standing bare.
              row.backing = true;
              return row;
          }(),
          text("Never Mind", {281, 312, 358, 326}, 2)},
         {},
         true},
        {"a menu on a faint veil on the shop floor",
         {panel({200, 300, 440, 338}, 1, false), text("Never Mind", {281, 312, 358, 326}, 2)},
         {"text \"Never Mind\" (281,312)-(358,326) stands bare"},
         true},
        {"a menu on its plates on the shop floor",
         {panel({260, 260, 400, 295}, 1), text("Open Store", {280, 270, 370, 285}, 2)},
         {},
         true},
        {"a text under a glowing highlight",
         {text("Buy", {100, 100, 140, 120}, 1), panel({90, 95, 300, 125}, 2, false, false, false, true)},
         {}},
        {"a hint under a see-through card",
         {text("Z CHOOSE", {300, 455, 390, 470}, 1), panel({0, 340, 640, 480}, 2, false)},
         {"text \"Z CHOOSE\" (300,455)-(390,470) shows through panel"}},
        {"a day number under a see-through ticker",
         {number("37", {{69, 60, 82, 79}, {83, 60, 96, 79}}, 1), panel({0, 32, 640, 96}, 2, false)},
         {"number 37 (69,60)-(96,79) shows through panel"}},
        {"a ticker's text past the edges",
         {panel({0, 32, 640, 96}, 1), text("The price of Food", {584, 54, 1028, 73}, 2)},
         {}},
    };
    for (const CheckCase& c : cases) {
        // Each case is checked as a screen of its own, with its scene3d flag.
        std::vector<std::string> faults = checkScreenLayout(screenOf(c.items, c.scene3d));
        // The number of faults must match exactly, and all of them are printed when it does not.
        ASSERT_EQ(faults.size(), c.faults.size()) << c.name << joined(faults);
        for (size_t i = 0; i < faults.size(); ++i) {
            // Every fault line starts with the screen's name followed by ": ".
            EXPECT_EQ(faults[i].rfind("made-up: ", 0), 0u) << c.name << ": " << faults[i];
            // Fault lines are matched to the expected pieces in order, by substring.
            EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << c.name << ": " << faults[i];
        }
    }
}

TEST_F(ScreenTour, SheetCellsOverlapOnlyAsOneArt) {
    struct CellCase {
        const char* name;
        LayoutBox a, b;
        bool fault;
        // The cells' inked texels; none given: ink all over.
        std::optional<LayoutBox> aInk = std::nullopt, bInk = std::nullopt;
    };
    const CellCase cases[] = {
        {"the level footer over the money panel", {320, 0, 640, 160}, {480, 0, 768, 128}, true},
        {"a menu row and a stock row, a texel apart", {400, 240, 639, 303}, {400, 240, 640, 304}, false},
        {"a bar's fill drawn in part", {0, 256, 196, 304}, {0, 256, 80, 304}, false},
        {"neighbouring digits", {512, 144, 536, 168}, {536, 144, 560, 168}, false},
        {"the enemy's HP label read 6 texels right of the adventurer's, its letters in both",
         {199, 432, 247, 456}, {193, 432, 239, 456}, false, LayoutBox{203, 434, 236, 454}, LayoutBox{203, 434, 236, 454}},
        {"the enemy's HP label over the SP label's clear left edge",
         {199, 432, 247, 456}, {239, 432, 284, 456}, false, LayoutBox{203, 434, 236, 454}, LayoutBox{249, 434, 282, 454}},
        {"the adventurer's HP letters reaching out of the enemy's label",
         {199, 432, 247, 456}, {193, 432, 239, 456}, true, LayoutBox{203, 434, 236, 454}, LayoutBox{194, 434, 236, 454}},
        {"the SP letters reaching into the enemy's label",
         {199, 432, 247, 456}, {239, 432, 284, 456}, true, LayoutBox{203, 434, 236, 454}, LayoutBox{241, 434, 282, 454}},
    };
    for (const CellCase& c : cases) {
        // A case that gives no ink counts its whole cell as inked.
        const LayoutBox aInk = c.aInk.value_or(c.a), bInk = c.bInk.value_or(c.b);
        std::vector<std::string> faults;
        // Both cells come from one picture, so their overlap is judged by the ink rules.
        checkSheetCellsOverlap("made-up", {{"item_win.tga", c.a, aInk}, {"item_win.tga", c.b, bInk}}, faults);
        EXPECT_EQ(!faults.empty(), c.fault) << c.name << joined(faults);
        faults.clear();
        // The same boxes read from two different pictures must never be reported.
        checkSheetCellsOverlap("made-up", {{"item_win.tga", c.a, aInk}, {"hpmp_base.tga", c.b, bInk}}, faults);
        EXPECT_TRUE(faults.empty()) << c.name << ": cells of two pictures never clash";
    }
}

TEST_F(ScreenTour, RowsSayWhatMustShow) {
    ScreenLayout layout = screenOf({text("Closed today", {0, 0, 50, 10}, 1), number("47/60", {{0, 20, 10, 30}}, 2)});
    // The expectation is a list split by ";": "text:" matches a piece of a shown text ("Closed"
    // inside "Closed today"), "number:" matches a shown number, and "no-text:" must match no text.
    ScreenRow row = {"made-up", nullptr, "", 0, "text:Closed;number:47/60;no-text:LOAD", nullptr};
    EXPECT_TRUE(checkRowExpectations(row, layout).empty());
    row.expect = "text:Open;number:60/60;no-text:Closed";
    std::vector<std::string> missing = checkRowExpectations(row, layout);
    // Each unmet entry gives one line, in the order of the expectation string.
    ASSERT_EQ(missing.size(), 3u) << joined(missing);
    EXPECT_EQ(missing[0], "made-up: does not show text:Open");
    EXPECT_EQ(missing[1], "made-up: does not show number:60/60");
    EXPECT_EQ(missing[2], "made-up: shows no-text:Closed");
}

TEST_F(ScreenTour, RowsNameWhatTheirScreenPlacesOnPurpose) {
    ScreenLayout layout = screenOf({text("Every trap is armed", {481, 421, 632, 436}, 1),
                                    text("Lapis Ruins", {40, 40, 120, 56}, 2)},
                                   true);
    // "bare:" names the one text this 3D screen leaves bare on purpose; "Lapis Ruins" is not
    // named, so it is still reported.
    ScreenRow row = {"made-up", nullptr, "", 0, "bare:Every trap is armed", nullptr};
    std::vector<std::string> faults = checkScreenRow(row, layout);
    ASSERT_EQ(faults.size(), 1u) << joined(faults);
    EXPECT_NE(faults[0].find("text \"Lapis Ruins\""), std::string::npos) << faults[0];

    layout = screenOf({panel({0, 424, 192, 464}, 1), number("1", {{15, 427, 32, 460}}, 2), panel({128, 288, 576, 464}, 3)});
    // "plate-under:" names a panel that this row lets lie under a later one, here the plate under
    // the speech window.
    row.expect = "plate-under:sheet.tga cell (0,424)-(192,464)";
    EXPECT_TRUE(checkScreenRow(row, layout).empty()) << joined(checkScreenRow(row, layout));
    row.expect = nullptr;
    // Without the expectation, the plate under the window is one fault.
    EXPECT_EQ(checkScreenRow(row, layout).size(), 1u) << "the level gauge under the speech window";
}

// The recording device keeps the last frame's quads only while asked, and the
// tour reads them back as the strings and numbers drawn.
TEST_F(ScreenTour, TheRecordingDeviceKeepsTheFramesTextsAndDigits) {
    FontDrawRig rig;
    rig.open(false);
    ASSERT_NE(rig.device, nullptr);
    GfxDevice* device = rig.device;
    TextureSlot sheet;
    // A 1024-square sheet whose texels are written by hand below.
    sheet.texture = device->createTexture(1024, 1024, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8, GFX_POOL_MANAGED);
    sheet.width = sheet.height = 1024;
    GfxLockedRect rect;
    // The texels can be written only while the texture is locked; it is unlocked before any
    // drawing.
    ASSERT_EQ(device->lockRect(sheet.texture, 0, &rect), GFX_OK);
    // Ink in the large digits' cells 9 and 6, two texels in from each edge.
    for (int32_t d : {9, 6})
        for (int32_t y = 146; y < 166; ++y)
            for (int32_t x = 514 + 24 * d; x < 534 + 24 * d; ++x)
                ((uint32_t*)((uint8_t*)rect.bits + (size_t)y * (size_t)rect.pitch))[x] = 0xFFFFFFFF;
    device->unlockRect(sheet.texture, 0);
    // The global item-window slot is saved here and restored once the frame has been read, so
    // later tests see the sheet they expect.
    const TextureSlot keptSlot = gItemWindowTexture;
    gItemWindowTexture = sheet;
    auto drawFrame = [&] {
        device->beginScene();
        drawText(100.0f, 200.0f, "SHOP LV 3", 0xFFFFFFFF, 1.0f);
        bindSpriteTexture(sheet);
        for (int32_t k = 0; k < 2; ++k) {
            // The cells start at 512 + 24 * digit: 728 for the 9 and 656 for the 6, each 24 texels
            // wide.
            float left = 512.0f + 24.0f * (k == 0 ? 9.0f : 6.0f);
            // Both digits are drawn 24 pixels wide, 16 apart (x 20 and 36), so their cells overlap
            // by 8 pixels.
            addSpriteRect(20.0f + 16.0f * (float)k, 30.0f, 24.0f, 24.0f, {left, 144.0f, left + 24.0f, 168.0f}, sheet,
                          0xFFFFFFFF);
        }
        flushSprites();
        device->endScene();
        device->present();
    };
    drawFrame();
    // A frame drawn before recording is switched on leaves the record empty.
    EXPECT_EQ(gGfxQuadRecord.count, 0) << "nothing is kept unless asked";
    gfxRecordQuads(true);
    drawFrame();
    // Two frames are drawn while recording; since the record holds one frame, the layout must not
    // show each item twice.
    drawFrame();   // the record holds one frame
    ScreenLayout layout = readScreenLayout("rig");
    gfxRecordQuads(false);
    gItemWindowTexture = keptSlot;
    device->releaseTexture(sheet.texture);
    rig.close();

    std::vector<const LayoutItem*> texts, numbers;
    // Every item that is not text goes into the numbers list, and its kind is checked below.
    for (const LayoutItem& item : layout.items) (item.kind == LAYOUT_TEXT ? texts : numbers).push_back(&item);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "SHOP LV 3");
    // "SHOP LV 3" has 9 characters, two of them spaces, which leaves 7 inked glyphs.
    EXPECT_EQ(texts[0]->parts.size(), 7u) << "one part per inked glyph";
    EXPECT_GE(texts[0]->box.left, 100.0f);
    EXPECT_LT(texts[0]->box.left, 106.0f);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->kind, LAYOUT_NUMBER);
    EXPECT_EQ(numbers[0]->text, "96");
    ASSERT_EQ(numbers[0]->parts.size(), 2u);
    // Drawn at scale 1 from x 20, the 9's ink, two texels in from each side, covers 22 to 42.
    EXPECT_NEAR(numbers[0]->parts[0].left, 22.0f, 0.6f) << "the ink, two texels in";
    EXPECT_NEAR(numbers[0]->parts[0].right, 42.0f, 0.6f);
    std::vector<std::string> faults;
    checkDigitsOverlap(layout, faults);
    // The ink spans 22 to 42 and 38 to 58, which overlap by 4 pixels, so exactly one digit fault
    // is reported.
    EXPECT_EQ(faults.size(), 1u) << "24-pixel digits drawn 16 apart" << joined(faults);
}

// ---- The event scenes' balloon and skip hint, for every place a scene
// stands a balloon: drawn in one corner of the screen, the tail must end
// above the hint, and the hint hide whatever ends under it.

// A picture of the packed sample data, ARGB texels row by row; empty when
// it cannot be read.
std::vector<uint32_t> samplePicture(const char* path, int32_t& width) {
    // The width is zero on every failure path, so callers can rely on it.
    width = 0;
    const int32_t size = getArchiveEntrySize(path);
    if (size <= 0) return {};
    std::vector<uint8_t> bytes((size_t)size);
    // A short read counts as a failure.
    if (readArchiveEntry(path, bytes.data(), size) != size) return {};
    Image image = {};
    if (imageDecode(bytes.data(), bytes.size(), imageFileType(bytes.data(), bytes.size()), &image) != IMAGE_OK) return {};
    // The texels are copied out before imageFree releases the decoded image.
    std::vector<uint32_t> pixels(image.pixels, image.pixels + (size_t)image.width * (size_t)image.height);
    width = image.width;
    imageFree(&image);
    return pixels;
}

// The window positions the scenes give a balloon with a tail (styles -1
// and 1: "windowpos:Y,STYLE").
std::set<int32_t> tailedBalloonPositions() {
    std::set<int32_t> positions;
    // Every file under sampledata/iv is scanned line by line.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TOLLI_SOURCE_DIR) + "/sampledata/iv")) {
        std::ifstream scene(entry.path());
        std::string line;
        while (std::getline(scene, line)) {
            int32_t y = 0, style = 0;
            // Only lines that give both numbers and a style of -1 or 1 count; a set keeps each
            // position once.
            if (sscanf(line.c_str(), "windowpos:%d,%d", &y, &style) == 2 && (style == -1 || style == 1))
                positions.insert(y);
        }
    }
    return positions;
}

TEST_F(ScreenTour, TheBalloonsTailEndsAboveTheSkipHint) {
    HarnessOptions options;
    // The harness is booted only to read packed entries, and both pictures are copied out before
    // it shuts down.
    ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    int32_t sheetWidth = 0, hintWidth = 0;
    const std::vector<uint32_t> sheet = samplePicture(EVENT_WINDOW_SHEET, sheetWidth);
    const std::vector<uint32_t> hint = samplePicture("bmp/data_win.tga", hintWidth);
    harnessShutdown();
    ASSERT_FALSE(sheet.empty());
    ASSERT_FALSE(hint.empty());
    // Alpha at or above 64 counts as ink.
    constexpr uint32_t INK = 64;
    // The balloon's lowest inked row.
    int32_t tailBottom = 0;
    // Scans from the sheet's origin to 30 rows below the balloon body and 6 columns past its right
    // edge; tailBottom ends one past the lowest row holding ink.
    for (int32_t y = 0; y < (int32_t)(EVENT_BALLOON_BODY.bottom + 30); ++y)
        for (int32_t x = 0; x < (int32_t)(EVENT_BALLOON_BODY.right + 6); ++x)
            if (sheet[(size_t)y * (size_t)sheetWidth + (size_t)x] >> 24 >= INK) tailBottom = y + 1;
    const std::set<int32_t> positions = tailedBalloonPositions();
    ASSERT_FALSE(positions.empty());
    for (int32_t y : positions) {
        // A balloon whose body itself reaches the hint's row has its tail under the hint.
        if ((float)y + EVENT_BALLOON_BODY.bottom > EVENT_SKIP_HINT_Y) continue;
        // One pixel of slack is allowed between the tail's tip and the hint's row.
        EXPECT_LE((float)(y + tailBottom), EVENT_SKIP_HINT_Y + 1.0f)
            << "a balloon " << y << " down puts its tail's tip " << y + tailBottom << " down, into the skip hint";
    }
    // The hint's plate is solid inside its rim.
    const SpriteSource& cell = EVENT_SKIP_HINT;
    int32_t seeThrough = 0;
    // The scan is kept 4 texels in from the top and bottom and 6 from the sides, so only the
    // plate's inside counts; any texel with alpha below 255 is counted.
    for (int32_t y = (int32_t)cell.top + 4; y < (int32_t)cell.bottom - 4; ++y)
        for (int32_t x = (int32_t)cell.left + 6; x < (int32_t)cell.right - 6; ++x)
            seeThrough += hint[(size_t)y * (size_t)hintWidth + (size_t)x] >> 24 < 255;
    EXPECT_EQ(seeThrough, 0) << "texels of the skip hint a tail under it shows through";
}

// Every kind drawn from a sheet on the floor has, in its panel's icon, that
// creature: the icon's solid colours are its sheet's (the tour's enemy
// panel row checks the one it shows in play).
TEST_F(ScreenTour, EveryCreatureKindsIconShowsItsOwnSheet) {
    constexpr uint32_t SHEET_KEY = 0x00FF00;   // the sheets' colour key
    // An icon may show up to two colours that its sheet lacks before the kind fails.
    constexpr size_t STRAY_COLOURS = 2;
    // Collects the distinct colours with alpha of 128 or more, without alpha and leaving out the
    // key colour.
    auto solid = [](const std::vector<uint32_t>& pixels, uint32_t key) {
        std::set<uint32_t> colours;
        for (uint32_t c : pixels)
            if (c >> 24 >= 128 && (c & 0x00FFFFFFu) != key) colours.insert(c & 0x00FFFFFFu);
        return colours;
    };
    HarnessOptions options;
    ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    int32_t checked = 0;
    // The loop stops at the capacity or at the first kind marked ENEMY_MODEL_END.
    for (int32_t kind = 0; kind < ENEMY_KIND_CAPACITY && gEnemyKinds[kind].modelKind != ENEMY_MODEL_END; ++kind) {
        const EnemyKind& k = gEnemyKinds[kind];
        // Only sprite kinds with a model number are checked.
        if (k.modelKind != ENEMY_MODEL_SPRITE || k.modelNumber < 0) continue;
        char iconPath[64], sheetPath[64];
        // Kind 0's icon has its own file name; every other kind's icon is numbered by kind.
        if (kind == 0) snprintf(iconPath, sizeof iconPath, "bmp/en/sraim_g_mini.tga");
        else snprintf(iconPath, sizeof iconPath, "bmp/en/enemy%02d_mini.tga", kind);
        snprintf(sheetPath, sizeof sheetPath, "bmp/chr/chr%02d.bmp", k.modelNumber);
        int32_t width = 0;
        // The key given here has alpha bits set, so it never equals a 24-bit colour: only the
        // alpha test drops texels from the icon.
        const std::set<uint32_t> icon = solid(samplePicture(iconPath, width), 0xFFFFFFFFu);
        const std::set<uint32_t> sheet = solid(samplePicture(sheetPath, width), SHEET_KEY);
        size_t foreign = 0;
        // Counts the icon colours that do not occur anywhere in the sheet.
        for (uint32_t c : icon) foreign += sheet.count(c) == 0;
        EXPECT_FALSE(icon.empty()) << iconPath;
        EXPECT_LE(foreign, STRAY_COLOURS) << "kind " << kind << " (" << k.name << "): " << iconPath
                                          << " shows colours " << sheetPath << " has not";
        ++checked;
    }
    harnessShutdown();
    // Fails if no kind was checked at all, so an empty kind table cannot pass.
    EXPECT_GT(checked, 0);
}

// One instance per tour row, each named by screenRowId.
INSTANTIATE_TEST_SUITE_P(, ScreenTour, ::testing::Range(0, SCREEN_TOUR_COUNT),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return screenRowId(SCREEN_TOUR[info.param]);
                         });

}   // namespace
