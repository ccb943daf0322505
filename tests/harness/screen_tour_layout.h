// tests/harness/screen_tour_layout.h: a drawn screen as a person reads it,
// and the checks that it can be read. A screen's layout is made from the
// recording device's quads of one frame (gfx.h's GfxQuadRecord): glyph quads
// grouped into the text runs they were drawn as (with their string), digit
// quads of the pictures' digit rows grouped into numbers (with their
// digits), and every other 2D quad a panel, each by the box its ink covers
// on the 640 x 480 screen. The checks are pure functions over a layout, so
// small made-up layouts test them too; each fault names the screen and what
// overlapped what.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct LayoutBox {
    float left, top, right, bottom;
};

enum LayoutKind : int32_t {
    LAYOUT_TEXT = 0,   // a drawn string: its glyphs are the parts
    LAYOUT_NUMBER,     // digit cells of one number: its digits are the parts
    LAYOUT_PANEL,      // any other picture: touching quads of one draw, one part each
};

// An item's order is its draw's number times this, plus, for a panel, its
// piece within the draw.
constexpr int32_t LAYOUT_PIECE_ORDERS = 64;

struct LayoutItem {
    LayoutKind kind;
    std::string text;   // the string, the number's glyphs ("506,365G"), or the panel's first cell
    LayoutBox box;      // the ink of all parts
    std::vector<LayoutBox> parts;
    std::string partGlyphs;         // numbers: what each part shows (digits, and a comma or coin sign beside them)
    int32_t order;                  // the draw that put down its first part, times LAYOUT_PIECE_ORDERS: later
                                    // draws lie above; within a draw, a panel laid across an earlier piece's
                                    // edge is a later piece (the order's remainder)
    int32_t sheet;                  // panels and numbers: the picture's number within the frame; -1 none
    std::vector<LayoutBox> cells;   // panels and numbers: each quad's source cell in texels
    std::vector<LayoutBox> cellInks;   // for each cell, the box its inked texels fill (empty: none)
    // Panels: for each part whose ink does not fill its box (a plate cut to
    // an L, an arrow), the pieces of an 8 x 8 grid over the quad that hold
    // ink; empty where the box is ink throughout (or the part was made up).
    std::vector<std::vector<LayoutBox>> inkCells;
    bool opaque;                    // panels: solid enough to hide what lies below (no see-through band)
    bool backing;                   // panels: solid enough, at half or more, to back a text over the 3D scene
    bool backdrop;                  // panels: covers the whole screen (a background, a fade, the 3D scene's shade)
    bool band;                      // panels: spans the screen's width or height (a letterbox bar, a ticker)
    bool figure;                    // panels: a tall picture of no window sheet (a portrait, a visitor)
    bool glow;                      // panels: drawn adding light, which hides nothing
    bool flat;                      // panels: one colour stretched over the box (a tint), nothing to cut at an edge
    bool pointer;                   // panels: the pointer, which stands over what it points at
    int32_t groundContrast;         // texts: the brightness spread (0..255) of the window sheet's art under it;
                                    // panels: of their own art inside their edges (lettering, a drawing)
};

struct ScreenLayout {
    std::string screen;
    std::vector<LayoutItem> items;         // in drawing order
    std::vector<std::string> sheetNames;   // by LayoutItem::sheet
    bool scene3d;                          // 3D drawing lies under the quads
};

// The checks, each adding a line per fault to faults ("screen: what").
// Two texts or numbers whose ink overlaps.
void checkMarksOverlap(const ScreenLayout& layout, std::vector<std::string>& faults);
// A glyph, digit or panel on the 640 x 480 screen whose ink reaches beyond
// its edge (one wholly off it shows nothing, as a window slid away; a
// figure may stand cut by the edge, a flat tint run past it, and a ticker's
// text run past it).
void checkOffScreen(const ScreenLayout& layout, std::vector<std::string>& faults);
// Two digits of one number whose ink overlaps by more than the pixel their
// soft edges may touch by (their cells may overlap, as long as the ink stays
// apart; a comma tucks in between).
void checkDigitsOverlap(const ScreenLayout& layout, std::vector<std::string>& faults);
// A text or number drawn over a panel that does not lie inside it (a
// figure or a band across the screen may lie under anything, a panel does
// not count where a later one under the mark holds it whole, and a piece
// laid on a plate that holds the mark whole, as a gauge's fill, may end
// under the mark).
void checkMarksInsidePanels(const ScreenLayout& layout, std::vector<std::string>& faults);
// A text or number that a panel drawn later hides in part, or that shows
// through a see-through one (one hidden whole by a solid panel lies under a
// window stacked over it, and is not seen).
void checkMarksUncovered(const ScreenLayout& layout, std::vector<std::string>& faults);
// A small plate that bears writing (a text or number drawn on it, or
// lettering of its own) whose inner part (inside a fifth of each edge; for
// a piece of the plate's own draw, as a place plate hung under a bar, inside
// a border's width) a panel drawn later covers in part: the footer hint under a card, a list
// row under the description panel. A plate hidden whole lies under a
// window stacked over it, one laid wholly on a plate is drawn on it, pieces
// laid on one backing (a portrait on the adventurer panel's bars) are one
// widget, and the pointer and a band across the screen stand over anything.
void checkPlatesUncovered(const ScreenLayout& layout, std::vector<std::string>& faults);
// A text over the 3D scene with no backing (a panel at least half solid) or
// band under it (a menu as bare text on the floor); texts on 2D screens and
// numbers (a hit's damage) are free.
void checkTextsOnPanels(const ScreenLayout& layout, std::vector<std::string>& faults);
// A text written over a plate's own lettering or drawing (the art under it
// spreads over more than half the brightness range) rather than on a plain
// part of a window or plate.
void checkTextsOnPlainGround(const ScreenLayout& layout, std::vector<std::string>& faults);
// What a person sees of the layout: items (and parts) wholly off the screen
// or wholly under a solid panel drawn later are left out.
ScreenLayout visibleLayout(const ScreenLayout& layout);

// One cell of a picture that the drawing code read.
struct SheetCell {
    std::string sheet;
    LayoutBox cell;   // texels
    LayoutBox ink;    // texels: the box of the cell's inked texels (the cell itself where not read)
};
// Two cells of one picture that overlap, unless they are the same art: the
// same cell give or take two texels, one inside the other (a bar's fill
// drawn in part, a tint from a corner of a larger cell), or cells whose ink
// lies wholly in their shared part (two reads of one label); or unless they
// share only clear texels, neither's ink reaching into the other.
void checkSheetCellsOverlap(const std::string& screen, const std::vector<SheetCell>& cells,
                            std::vector<std::string>& faults);
// The cells of the layout's panels and numbers, by sheet name.
std::vector<SheetCell> layoutSheetCells(const ScreenLayout& layout);

// Every check above on the visible layout; a screen that draws its texts on
// the 3D scene by design is spared checkTextsOnPanels.
enum LayoutChecks : int32_t { LAYOUT_ALL_CHECKS = 0, LAYOUT_TEXT_BARE_ALLOWED };
std::vector<std::string> checkScreenLayout(const ScreenLayout& layout, LayoutChecks checks = LAYOUT_ALL_CHECKS);

// Every item of the layout, a line each, in drawing order.
std::string describeLayout(const ScreenLayout& layout);
// A box as "(l,t)-(r,b)" in whole pixels, for the faults' lines.
std::string describeBox(const LayoutBox& box);
