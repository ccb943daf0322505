/*
 * Checks a screen layout read from one frame for drawing faults, and prints layouts as text.
 * checkScreenLayout first narrows the layout to what is visible, dropping parts off the screen and
 * items held whole by a later opaque panel. It then runs each check in turn, and each appends
 * "screen: what" lines to one shared faults vector. The checks compare items by order, where a
 * larger order was drawn later and lies above. Marks (texts and numbers) are tested against each
 * other, the screen's edges, and the panels below and above them. Plates are tested against panels
 * laid over their inked inside, and the cells of one sheet against each other.
 */
#include "tests/harness/screen_tour_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The screen box used by the off-screen check, the visible filter and onScreen's clamp.
constexpr float SCREEN_WIDTH = 640.0f;
constexpr float SCREEN_HEIGHT = 480.0f;
// Ink read from filtered, scaled pictures bleeds by up to a pixel each way,
// so boxes that touch may meet by two: overlaps and overhangs count beyond it.
constexpr float SLACK = 2.0f;
// A number's digits are read from their own texels, their soft edges
// included: digits that touch by a pixel stand apart; by two they overlap.
constexpr float DIGIT_SLACK = 1.0f;
// A text's ground is busy art when its brightness spreads over more than this.
constexpr int32_t BUSY_GROUND = 128;
// A plate this small (a sixth of the screen) is one piece: another panel
// over its edge cuts it; a larger window may have others laid on it.
constexpr float SMALL_PLATE_AREA = 640.0f * 480.0f / 6.0f;
// A plate's writing lies inside this share of each edge; its rim may lie
// under a neighbour. A piece drawn with it (a widget's own) may cover no
// more of it than a border is wide.
constexpr float PLATE_INNER = 0.2f;
// Caps the rim for a panel of the plate's own draw. For a 200 x 60 plate the rim is 40 x 12 for
// other draws, but min(40, 12) x min(12, 12) = 12 x 12 for its own draw.
constexpr float PLATE_BORDER = 12.0f;
// Cells of one picture within this many texels on every edge are one cell.
constexpr float SAME_CELL_TEXELS = 2.0f;

// Boxes must share more than SLACK on both axes. Spans 0..10 and 8..20 meet by exactly 2, so they
// do not overlap.
bool overlaps(const LayoutBox& a, const LayoutBox& b) {
    return std::min(a.right, b.right) - std::max(a.left, b.left) > SLACK &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > SLACK;
}

// Compares every part of one item with every part of the other, so gaps between a string's glyphs
// never count as ink.
bool anyPartsOverlap(const std::vector<LayoutBox>& a, const std::vector<LayoutBox>& b) {
    for (const LayoutBox& x : a)
        for (const LayoutBox& y : b)
            if (overlaps(x, y)) return true;
    return false;
}

// Whether part k of a panel puts ink on the box: on its grid's inked
// pieces where it has them.
bool inkOverlaps(const LayoutItem& panel, size_t k, const LayoutBox& box) {
    // Without grid pieces (the ink fills its box, or the texels could not be read), the whole part
    // is used.
    if (k >= panel.inkCells.size() || panel.inkCells[k].empty()) return overlaps(panel.parts[k], box);
    for (const LayoutBox& cell : panel.inkCells[k])
        if (overlaps(cell, box)) return true;
    return false;
}

// Slack widens the outer box on every side. A slack of 0 demands plain containment.
bool inside(const LayoutBox& inner, const LayoutBox& outer, float slack) {
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack && inner.right <= outer.right + slack &&
           inner.bottom <= outer.bottom + slack;
}

bool isMark(const LayoutItem& item) { return item.kind == LAYOUT_TEXT || item.kind == LAYOUT_NUMBER; }

// Texts and numbers print their read text. Panels print their sheet name, or "untextured" when the
// sheet index is out of range, such as -1 for a tint.
std::string describe(const ScreenLayout& layout, const LayoutItem& item) {
    switch (item.kind) {
        case LAYOUT_TEXT:
            return "text \"" + item.text + "\" " + describeBox(item.box);
        case LAYOUT_NUMBER:
            return "number " + item.text + " " + describeBox(item.box);
        case LAYOUT_PANEL:
            break;
    }
    std::string sheet = item.sheet >= 0 && item.sheet < (int32_t)layout.sheetNames.size()
                            ? layout.sheetNames[(size_t)item.sheet]
                            : std::string("untextured");
    return "panel " + sheet + " " + item.text + " " + describeBox(item.box);
}

// Every fault line is prefixed with the screen's name, so faults from several screens can share
// one list.
void add(std::vector<std::string>& faults, const ScreenLayout& layout, const std::string& what) {
    faults.push_back(layout.screen + ": " + what);
}

// A mark drawn over a band across the screen (a ticker scrolling past the edges).
bool onBand(const ScreenLayout& layout, const LayoutItem& mark) {
    // Only the band's vertical extent is compared, and it must have been drawn before the mark.
    // Backdrops are left out because they fill the whole screen.
    for (const LayoutItem& panel : layout.items)
        if (panel.kind == LAYOUT_PANEL && panel.band && !panel.backdrop && panel.order < mark.order &&
            mark.box.top >= panel.box.top - SLACK && mark.box.bottom <= panel.box.bottom + SLACK)
            return true;
    return false;
}

}   // namespace

// Floors the top-left and ceils the bottom-right, so the printed box covers the real one.
// (10.5,3.2)-(20.1,9) prints as (10,3)-(21,9).
std::string describeBox(const LayoutBox& box) {
    char s[64];
    snprintf(s, sizeof s, "(%d,%d)-(%d,%d)", (int)std::floor(box.left), (int)std::floor(box.top),
             (int)std::ceil(box.right), (int)std::ceil(box.bottom));
    return s;
}

// Each pair of marks is tested once (j > i), whatever their order, and every overlapping pair
// gives its own line.
void checkMarksOverlap(const ScreenLayout& layout, std::vector<std::string>& faults) {
    const std::vector<LayoutItem>& items = layout.items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!isMark(items[i])) continue;
        for (size_t j = i + 1; j < items.size(); ++j)
            if (isMark(items[j]) && anyPartsOverlap(items[i].parts, items[j].parts))
                add(faults, layout, describe(layout, items[i]) + " overlaps " + describe(layout, items[j]));
    }
}

// Backdrops, figures and flat tints are spared, and so are marks carried on a band.
void checkOffScreen(const ScreenLayout& layout, std::vector<std::string>& faults) {
    const LayoutBox screen = {0.0f, 0.0f, SCREEN_WIDTH, SCREEN_HEIGHT};
    for (const LayoutItem& item : layout.items) {
        if (item.kind == LAYOUT_PANEL && (item.backdrop || item.figure || item.flat)) continue;
        if (isMark(item) && onBand(layout, item)) continue;
        // A part wholly off the screen shows nothing (a window slid away);
        // one that reaches in from beyond an edge is cut.
        for (const LayoutBox& part : item.parts)
            if (overlaps(part, screen) && !inside(part, screen, 0.5f)) {
                // The whole part is printed, so a maintainer can see how far it reaches past the
                // edge.
                add(faults, layout, describe(layout, item) + " leaves the screen at " + describeBox(part));
                break;
            }
    }
}

// Each number's parts are ordered left to right, so only neighbours are compared, and a number
// reports at most one overlap.
void checkDigitsOverlap(const ScreenLayout& layout, std::vector<std::string>& faults) {
    for (const LayoutItem& item : layout.items) {
        if (item.kind != LAYOUT_NUMBER) continue;
        // A comma tucks in under the digits' gap and a coin sign stands by them.
        auto digit = [&](size_t i) {
            // Glyphs past the end of partGlyphs count as digits, so a short partGlyphs never
            // spares a pair.
            return i >= item.partGlyphs.size() || (item.partGlyphs[i] != ',' && item.partGlyphs[i] != 'G');
        };
        auto inkOverlap = [&](size_t i) {
            const LayoutBox& a = item.parts[i];
            const LayoutBox& b = item.parts[i + 1];
            // Uses the tighter DIGIT_SLACK, because digit ink is read from its own texels, soft
            // edges included. Inks that share exactly 1 pixel pass; 1.5 fails.
            return std::min(a.right, b.right) - std::max(a.left, b.left) > DIGIT_SLACK &&
                   std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > DIGIT_SLACK;
        };
        for (size_t i = 0; i + 1 < item.parts.size(); ++i)
            if (digit(i) && digit(i + 1) && inkOverlap(i)) {
                add(faults, layout,
                    describe(layout, item) + ": digit " + describeBox(item.parts[i]) + " overlaps the next, " +
                        describeBox(item.parts[i + 1]));
                break;
            }
    }
}

// A panel under a mark that a later panel, also under it, holds whole: the
// mark was put on the upper one.
LayoutBox onScreen(const LayoutBox& b) {
    // Clamps a box to the screen, so the containment tests below judge only the visible piece of a
    // mark or part.
    return {std::max(b.left, 0.0f), std::max(b.top, 0.0f), std::min(b.right, SCREEN_WIDTH),
            std::min(b.bottom, SCREEN_HEIGHT)};
}

// Only panels drawn strictly between the lower panel and the mark count, and the mark's visible
// box must fit one of their parts within SLACK.
bool onUpperPanel(const ScreenLayout& layout, const LayoutItem& mark, const LayoutItem& lower) {
    for (const LayoutItem& upper : layout.items)
        if (upper.kind == LAYOUT_PANEL && upper.order > lower.order && upper.order < mark.order)
            for (const LayoutBox& part : upper.parts)
                if (inside(onScreen(mark.box), onScreen(part), SLACK)) return true;
    return false;
}

// A piece laid on a plate that holds the mark whole (a gauge's fill, a
// portrait on the panel's back): the mark stands on the plate, and the
// piece's edge may pass under it, as a wounded adventurer's bar ends under
// her HP.
static bool onPlateUnder(const ScreenLayout& layout, const LayoutItem& mark, const LayoutItem& panel, const LayoutBox& piece) {
    // The address test keeps the piece from counting as its own plate. The panel's other parts may
    // serve, since plate.order <= panel.order includes the panel itself.
    for (const LayoutItem& plate : layout.items)
        if (plate.kind == LAYOUT_PANEL && !plate.band && !plate.figure && plate.order <= panel.order)
            for (const LayoutBox& part : plate.parts)
                if (&part != &piece && inside(onScreen(mark.box), part, SLACK) && inside(piece, part, SLACK))
                    return true;
    return false;
}

// Each earlier panel (not a band or figure) whose ink meets the mark's box must hold the mark
// within SLACK. For example, a text at (100,100)-(200,120) over part (90,95)-(195,130) passes the
// right edge by 5, which is a fault unless an upper panel or a plate below carries it.
void checkMarksInsidePanels(const ScreenLayout& layout, std::vector<std::string>& faults) {
    for (const LayoutItem& mark : layout.items) {
        if (!isMark(mark)) continue;
        for (const LayoutItem& panel : layout.items) {
            if (panel.kind != LAYOUT_PANEL || panel.band || panel.figure || panel.order >= mark.order) continue;
            if (onUpperPanel(layout, mark, panel)) continue;
            for (size_t k = 0; k < panel.parts.size(); ++k) {
                const LayoutBox& part = panel.parts[k];
                if (inkOverlaps(panel, k, mark.box) && !inside(onScreen(mark.box), part, SLACK) &&
                    !onPlateUnder(layout, mark, panel, part)) {
                    add(faults, layout,
                        describe(layout, mark) + " runs out of " + describe(layout, panel) + " (" + describeBox(part) +
                            ")");
                    // One line per mark and panel, however many of the panel's parts the mark
                    // leaves.
                    break;
                }
            }
        }
    }
}

// Whether the panel puts ink on any of the boxes.
static bool inkOverAny(const LayoutItem& panel, const std::vector<LayoutBox>& boxes) {
    // Goes part by part, so a panel's grid pieces decide, not its bounding box.
    for (size_t k = 0; k < panel.parts.size(); ++k)
        for (const LayoutBox& b : boxes)
            if (inkOverlaps(panel, k, b)) return true;
    return false;
}

// Every later panel whose ink meets the mark's parts gives a line, except backdrops and glows.
// Opaque panels are worded as hiding the mark, others as showing through.
void checkMarksUncovered(const ScreenLayout& layout, std::vector<std::string>& faults) {
    for (const LayoutItem& mark : layout.items) {
        if (!isMark(mark)) continue;
        for (const LayoutItem& panel : layout.items)
            if (panel.kind == LAYOUT_PANEL && !panel.backdrop && !panel.glow && panel.order > mark.order &&
                inkOverAny(panel, mark.parts))
                add(faults, layout,
                    describe(layout, mark) + (panel.opaque ? " lies in part under " : " shows through ") +
                        describe(layout, panel));
    }
}

// Whether the plate bears writing: its own lettering, or a text or number
// drawn on it later.
static bool bearsWriting(const ScreenLayout& layout, const LayoutItem& plate, const LayoutBox& part) {
    // A plate whose art spreads more than BUSY_GROUND counts as written on even with no mark over
    // it.
    if (plate.groundContrast > BUSY_GROUND) return true;
    for (const LayoutItem& mark : layout.items)
        if (isMark(mark) && mark.order > plate.order && inside(onScreen(mark.box), part, SLACK)) return true;
    return false;
}

// Whether an earlier plate holds both boxes: pieces of one widget.
static bool onOneBacking(const ScreenLayout& layout, const LayoutItem& lower, const LayoutBox& a, const LayoutBox& b) {
    // Any earlier plain panel part (not backdrop, band or figure) that holds both boxes within
    // SLACK qualifies, except the plate's own part a.
    for (const LayoutItem& backing : layout.items)
        if (backing.kind == LAYOUT_PANEL && !backing.backdrop && !backing.band && !backing.figure &&
            backing.order <= lower.order)
            for (const LayoutBox& part : backing.parts)
                if (&part != &a && inside(a, part, SLACK) && inside(b, part, SLACK)) return true;
    return false;
}

// Plates are panels other than backdrops, bands, figures, glows and flat tints. Each small plate
// part that bears writing is tested against every later panel that puts ink on its inside.
void checkPlatesUncovered(const ScreenLayout& layout, std::vector<std::string>& faults) {
    for (const LayoutItem& plate : layout.items) {
        if (plate.kind != LAYOUT_PANEL || plate.backdrop || plate.band || plate.figure || plate.glow || plate.flat)
            continue;
        // Once a fault is found, the remaining parts and panels are skipped.
        bool found = false;   // one line per plate
        for (size_t p = 0; p < plate.parts.size(); ++p) {
            const LayoutBox& part = plate.parts[p];
            // Parts larger than a sixth of the screen (51200 square pixels) are skipped: a 300 x
            // 200 window, at 60000, may have other panels laid on it.
            if (found || (part.right - part.left) * (part.bottom - part.top) > SMALL_PLATE_AREA ||
                !bearsWriting(layout, plate, part))
                continue;
            // The inner part where the plate has ink: a panel over its clear
            // corner covers none of it.
            auto inkedInside = [&](float rimX, float rimY) {
                // Trims the part by the rim on each side, and keeps only the grid pieces that fall
                // inside that trimmed box. Without pieces, the whole trimmed box counts as ink.
                const LayoutBox inner = {part.left + rimX, part.top + rimY, part.right - rimX, part.bottom - rimY};
                std::vector<LayoutBox> inked;
                if (p < plate.inkCells.size() && !plate.inkCells[p].empty()) {
                    for (const LayoutBox& cell : plate.inkCells[p]) {
                        const LayoutBox piece = {std::max(cell.left, inner.left), std::max(cell.top, inner.top),
                                                 std::min(cell.right, inner.right), std::min(cell.bottom, inner.bottom)};
                        if (piece.right > piece.left && piece.bottom > piece.top) inked.push_back(piece);
                    }
                } else {
                    inked.push_back(inner);
                }
                return inked;
            };
            // With a 100 x 50 part, rimX is 20 and rimY 10. For the same draw the rims become
            // min(20,12) = 12 and min(10,12) = 10.
            const float rimX = (part.right - part.left) * PLATE_INNER, rimY = (part.bottom - part.top) * PLATE_INNER;
            const std::vector<LayoutBox> inkedInner = inkedInside(rimX, rimY);
            const std::vector<LayoutBox> inkedInBorder =
                inkedInside(std::min(rimX, PLATE_BORDER), std::min(rimY, PLATE_BORDER));
            for (const LayoutItem& over : layout.items) {
                // Pointers are allowed to rest on plates, and backdrops, bands and glows are never
                // counted as covering.
                if (over.kind != LAYOUT_PANEL || over.order <= plate.order || over.backdrop || over.band ||
                    over.glow || over.pointer)
                    continue;
                // Dividing by LAYOUT_PIECE_ORDERS recovers the draw index shared by the pieces of
                // one draw.
                const bool oneDraw = over.order / LAYOUT_PIECE_ORDERS == plate.order / LAYOUT_PIECE_ORDERS;
                const std::vector<LayoutBox>& inked = oneDraw ? inkedInBorder : inkedInner;
                bool covers = false;
                for (size_t k = 0; k < over.parts.size() && !covers; ++k) {
                    bool onInk = false;
                    for (const LayoutBox& piece : inked) onInk = onInk || inkOverlaps(over, k, piece);
                    // A panel part that holds the plate, or lies wholly within it, is no cover.
                    // Neither is one that sits with the plate on a common backing.
                    covers = onInk && !inside(part, over.parts[k], SLACK) && !inside(over.parts[k], part, SLACK) &&
                             !onOneBacking(layout, plate, part, over.parts[k]);
                }
                if (covers) {
                    add(faults, layout, describe(layout, plate) + " lies in part under " + describe(layout, over));
                    found = true;
                    break;
                }
            }
        }
    }
}

void checkTextsOnPanels(const ScreenLayout& layout, std::vector<std::string>& faults) {
    // Applies only when the frame drew meshes, because a bare text is then read against the 3D
    // scene.
    if (!layout.scene3d) return;
    for (const LayoutItem& mark : layout.items) {
        if (mark.kind != LAYOUT_TEXT) continue;
        bool onPanel = false;
        for (const LayoutItem& panel : layout.items)
            if (panel.kind == LAYOUT_PANEL && (panel.opaque || panel.backing || panel.band) && !panel.backdrop &&
                panel.order < mark.order)
                for (const LayoutBox& part : panel.parts) onPanel = onPanel || overlaps(part, mark.box);
        if (!onPanel) add(faults, layout, describe(layout, mark) + " stands bare over the 3D scene");
    }
}

void checkTextsOnPlainGround(const ScreenLayout& layout, std::vector<std::string>& faults) {
    // groundContrast for a text is the brightness spread of the last window-sheet quad holding it.
    // Above 128, the text is counted as written over art.
    for (const LayoutItem& mark : layout.items)
        if (mark.kind == LAYOUT_TEXT && mark.groundContrast > BUSY_GROUND)
            add(faults, layout, describe(layout, mark) + " is written over its plate's own art");
}

// Items arrive sorted by order, so only later items are searched as covers. The check uses each
// cover's whole box, which must hold the item's box with no slack.
ScreenLayout visibleLayout(const ScreenLayout& layout) {
    const LayoutBox screen = {0.0f, 0.0f, SCREEN_WIDTH, SCREEN_HEIGHT};
    ScreenLayout seen = layout;
    seen.items.clear();
    for (size_t i = 0; i < layout.items.size(); ++i) {
        LayoutItem item = layout.items[i];
        std::vector<LayoutBox> parts;
        std::vector<std::vector<LayoutBox>> inkCells;
        for (size_t k = 0; k < item.parts.size(); ++k)
            if (overlaps(item.parts[k], screen)) {
                parts.push_back(item.parts[k]);
                // Grid pieces are copied only for parts that have them, keeping inkCells aligned
                // with the kept parts.
                if (k < item.inkCells.size()) inkCells.push_back(item.inkCells[k]);
            }
        if (parts.empty()) continue;
        item.parts = parts;
        item.inkCells = inkCells;
        // The box is rebuilt from the parts that remain, so a window half off the screen is judged
        // by its visible parts.
        item.box = parts[0];
        for (const LayoutBox& part : parts)
            item.box = {std::min(item.box.left, part.left), std::min(item.box.top, part.top),
                        std::max(item.box.right, part.right), std::max(item.box.bottom, part.bottom)};
        bool hidden = false;
        for (size_t j = i + 1; j < layout.items.size() && !hidden; ++j) {
            const LayoutItem& over = layout.items[j];
            if (over.kind != LAYOUT_PANEL || !over.opaque || over.order <= item.order) continue;
            hidden = inside(item.box, over.box, 0.0f);
        }
        if (!hidden) seen.items.push_back(item);
    }
    return seen;
}

// Reports pairs of cells on one sheet whose source rectangles share more than half a texel. Cells
// within 2 texels of each other, or nested, count as one art and are skipped. So are cells whose
// ink each lies in the other's cell, and cells whose ink reaches neither the other cell.
void checkSheetCellsOverlap(const std::string& screen, const std::vector<SheetCell>& cells,
                            std::vector<std::string>& faults) {
    auto sameArt = [](const LayoutBox& a, const LayoutBox& b) {
        const float t = SAME_CELL_TEXELS;
        bool same = std::fabs(a.left - b.left) <= t && std::fabs(a.top - b.top) <= t &&
                    std::fabs(a.right - b.right) <= t && std::fabs(a.bottom - b.bottom) <= t;
        return same || inside(a, b, t) || inside(b, a, t);
    };
    auto cellOverlap = [](const LayoutBox& a, const LayoutBox& b) {
        return std::min(a.right, b.right) - std::max(a.left, b.left) > 0.5f &&
               std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 0.5f;
    };
    auto oneLabel = [](const SheetCell& a, const SheetCell& b) {
        const float t = SAME_CELL_TEXELS;
        return inside(a.ink, b.cell, t) && inside(b.ink, a.cell, t);
    };
    auto clearBetween = [&](const SheetCell& a, const SheetCell& b) {
        return !cellOverlap(a.ink, b.cell) && !cellOverlap(b.ink, a.cell);
    };
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const SheetCell& a = cells[i];
            const SheetCell& b = cells[j];
            if (a.sheet != b.sheet || !cellOverlap(a.cell, b.cell) || sameArt(a.cell, b.cell) || oneLabel(a, b) ||
                clearBetween(a, b))
                continue;
            faults.push_back(screen + ": cells " + describeBox(a.cell) + " and " + describeBox(b.cell) + " of " +
                             a.sheet + " overlap");
        }
}

// Collects each distinct cell per sheet name, comparing edges exactly. When no ink was read for a
// cell, its ink falls back to the cell itself.
std::vector<SheetCell> layoutSheetCells(const ScreenLayout& layout) {
    std::vector<SheetCell> cells;
    for (const LayoutItem& item : layout.items) {
        if (item.sheet < 0 || item.sheet >= (int32_t)layout.sheetNames.size()) continue;
        for (size_t k = 0; k < item.cells.size(); ++k) {
            const LayoutBox& cell = item.cells[k];
            const std::string& sheet = layout.sheetNames[(size_t)item.sheet];
            bool known = false;
            for (const SheetCell& c : cells)
                known = known || (c.sheet == sheet && c.cell.left == cell.left && c.cell.top == cell.top &&
                                  c.cell.right == cell.right && c.cell.bottom == cell.bottom);
            // The first item to use a cell supplies its ink, and later duplicates are dropped.
            if (!known) cells.push_back({sheet, cell, k < item.cellInks.size() ? item.cellInks[k] : cell});
        }
    }
    return cells;
}

// Every check sees the visible layout, not the drawn one. LAYOUT_TEXT_BARE_ALLOWED turns off only
// the bare-text check.
std::vector<std::string> checkScreenLayout(const ScreenLayout& drawn, LayoutChecks checks) {
    const ScreenLayout layout = visibleLayout(drawn);
    std::vector<std::string> faults;
    checkMarksOverlap(layout, faults);
    checkOffScreen(layout, faults);
    checkDigitsOverlap(layout, faults);
    checkMarksInsidePanels(layout, faults);
    checkMarksUncovered(layout, faults);
    checkPlatesUncovered(layout, faults);
    if (checks != LAYOUT_TEXT_BARE_ALLOWED) checkTextsOnPanels(layout, faults);
    checkTextsOnPlainGround(layout, faults);
    checkSheetCellsOverlap(layout.screen, layoutSheetCells(layout), faults);
    return faults;
}

// Prints the layout as given, without visibility filtering: one line per item with its order,
// flags and art spread, plus the piece count of each part that has grid pieces.
std::string describeLayout(const ScreenLayout& layout) {
    std::string s = layout.screen + (layout.scene3d ? " (over a 3D scene)" : "") + ":\n";
    for (const LayoutItem& item : layout.items) {
        s += "  " + std::to_string(item.order) + " " + describe(layout, item);
        if (item.kind == LAYOUT_PANEL)
            s += std::string(item.opaque ? " opaque" : "") +
                 (item.backdrop ? " backdrop"
                  : item.band   ? " band"
                                : "") +
                 (item.figure ? " figure" : "") + (item.glow ? " glow" : "") + (item.flat ? " flat" : "") +
                 (item.pointer ? " pointer" : "") +
                 (item.groundContrast > 0 ? " art spread " + std::to_string(item.groundContrast) : "");
        for (size_t k = 0; k < item.inkCells.size(); ++k)
            if (!item.inkCells[k].empty())
                s += ", part " + std::to_string(k) + " inked in " + std::to_string(item.inkCells[k].size()) + " pieces";
        s += "\n";
    }
    return s;
}
