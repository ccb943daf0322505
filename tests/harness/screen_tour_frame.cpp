#include "tests/harness/screen_tour_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/device.h"
#include "engine/dialogs.h"
#include "engine/scene_pictures.h"
#include "engine/glyph_cache.h"
#include "engine/text.h"
#include "platform/gfx.h"
#include "tests/harness/screen_tour_cells.h"

namespace {

constexpr float SCREEN_WIDTH = 640.0f;
constexpr float SCREEN_HEIGHT = 480.0f;
constexpr uint32_t INK_ALPHA = 64;        // a texel at least this solid is ink
constexpr uint32_t UNSEEN_ALPHA = 8;      // a quad fainter than this shows nothing
constexpr uint32_t OPAQUE_ALPHA = 160;    // a panel drawn this solid hides what lies below...
constexpr uint32_t BACKING_ALPHA = 128;   // ...and one this solid backs a text over the 3D scene
constexpr uint32_t SOLID_ALPHA = 200;     // ...where nine in ten of its ink texels are this solid
constexpr float TOUCH = 1.0f;             // quads of one draw this close make one panel...
constexpr float CROSS = 2.0f;             // ...unless one lies this far across the other's edge
constexpr float CELL_SLACK = 1.0f;        // texels a digit cell may be off its row
constexpr float FIGURE_HEIGHT = 300.0f;   // a portrait or visitor stands at least this tall
constexpr float PLATE_INSET = 0.2f;       // a plate's own lettering is read inside this share of each edge
constexpr float TINT_CELL = 8.0f;         // a cell this small stretched over...
constexpr float TINT_SPAN = 32.0f;        // ...a box this large each way is a flat tint

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

// A quad's source cell in texels, as addSpriteQuad's texture coordinates
// give it back (half a texel in on the left and top edges).
LayoutBox sourceCell(const GfxRecordedQuad& q) {
    float w = (float)q.textureWidth, h = (float)q.textureHeight;
    float u0 = std::min(q.uLeft, q.uRight) * w, u1 = std::max(q.uLeft, q.uRight) * w;
    float v0 = std::min(q.vTop, q.vBottom) * h, v1 = std::max(q.vTop, q.vBottom) * h;
    auto half = [](float x) { return std::round(x * 2.0f) / 2.0f; };
    return {half(u0 - 0.5f), half(v0 - 0.5f), half(u1), half(v1)};
}

// The part of the quad its texels put ink on; the whole quad for a quad
// without readable texels or whose coordinates wrap.
class InkReader {
public:
    // solid: whether the ink is solid enough to hide what lies below (a
    // see-through band or window is not).
    // cells, when given, gets the pieces of an 8 x 8 grid over the quad
    // that hold ink, or nothing when the ink fills its box.
    LayoutBox ink(const GfxRecordedQuad& q, bool* solid = nullptr, std::vector<LayoutBox>* cells = nullptr) {
        if (cells) cells->clear();
        LayoutBox whole = {q.left, q.top, q.right, q.bottom};
        if (solid) *solid = true;
        int32_t x0, y0, x1, y1;
        const TexelBox* found = texels(q, x0, y0, x1, y1);
        if (!found) return whole;
        const TexelBox& t = *found;
        if (solid) *solid = t.solid;
        if (t.empty) return LayoutBox{q.left, q.top, q.left, q.top};
        // Texel edges back to the screen, the quad's coordinates mapped linearly.
        auto screenX = [&](float texel) {
            float u = texel / (float)q.textureWidth;
            return q.left + (u - q.uLeft) / (q.uRight - q.uLeft) * (q.right - q.left);
        };
        auto screenY = [&](float texel) {
            float v = texel / (float)q.textureHeight;
            return q.top + (v - q.vTop) / (q.vBottom - q.vTop) * (q.bottom - q.top);
        };
        if (q.uRight == q.uLeft || q.vBottom == q.vTop) return whole;
        float ax = screenX((float)t.x0), bx = screenX((float)t.x1);
        float ay = screenY((float)t.y0), by = screenY((float)t.y1);
        LayoutBox box = {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
        box.left = std::max(box.left, q.left);
        box.top = std::max(box.top, q.top);
        box.right = std::min(box.right, q.right);
        box.bottom = std::min(box.bottom, q.bottom);
        if (cells && !inkFillsBox(t, x0, y0, x1, y1)) {
            for (int32_t gy = 0; gy < INK_GRID; ++gy)
                for (int32_t gx = 0; gx < INK_GRID; ++gx) {
                    if (!(t.mask >> (gy * INK_GRID + gx) & 1)) continue;
                    float cx0 = screenX(gridEdge(x0, x1, gx)), cx1 = screenX(gridEdge(x0, x1, gx + 1));
                    float cy0 = screenY(gridEdge(y0, y1, gy)), cy1 = screenY(gridEdge(y0, y1, gy + 1));
                    LayoutBox cell = {std::max(std::min(cx0, cx1), box.left), std::max(std::min(cy0, cy1), box.top),
                                      std::min(std::max(cx0, cx1), box.right), std::min(std::max(cy0, cy1), box.bottom)};
                    if (cell.right > cell.left && cell.bottom > cell.top) cells->push_back(cell);
                }
        }
        return box;
    }

    // The box of the quad's inked texels, in texels; the cell itself for a
    // quad without readable texels, an empty box for a clear one.
    LayoutBox texelInk(const GfxRecordedQuad& q, const LayoutBox& cell) {
        int32_t x0, y0, x1, y1;
        const TexelBox* found = texels(q, x0, y0, x1, y1);
        if (!found) return cell;
        const TexelBox& t = *found;
        if (t.empty) return LayoutBox{cell.left, cell.top, cell.left, cell.top};
        return LayoutBox{(float)t.x0, (float)t.y0, (float)t.x1, (float)t.y1};
    }

    // The spread of brightness (0..255) of the quad's solid texels under the
    // screen box: a plain plate or window shows little, a picture's own
    // lettering or drawing much.
    // With faint set, texels down to ink's alpha count too: letters on a
    // half-clear strip.
    int32_t contrastUnder(const GfxRecordedQuad& q, const LayoutBox& box, bool faint = false) {
        if (!q.texture || q.textureWidth <= 0 || q.uRight == q.uLeft || q.vBottom == q.vTop || q.right <= q.left ||
            q.bottom <= q.top)
            return 0;
        auto texelX = [&](float x) {
            float u = q.uLeft + (x - q.left) / (q.right - q.left) * (q.uRight - q.uLeft);
            return std::clamp((int32_t)(u * (float)q.textureWidth), 0, q.textureWidth - 1);
        };
        auto texelY = [&](float y) {
            float v = q.vTop + (y - q.top) / (q.bottom - q.top) * (q.vBottom - q.vTop);
            return std::clamp((int32_t)(v * (float)q.textureHeight), 0, q.textureHeight - 1);
        };
        int32_t x0 = texelX(box.left), x1 = texelX(box.right), y0 = texelY(box.top), y1 = texelY(box.bottom);
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        auto key = std::make_tuple(q.texture, x0, y0, x1, y1, faint);
        auto known = contrasts.find(key);
        if (known != contrasts.end()) return known->second;
        GfxLockedRect rect = {};
        if (!gGfxDevice || gGfxDevice->lockRect(q.texture, 0, &rect) != GFX_OK || !rect.bits) return 0;
        int32_t low = 255, high = 0;
        for (int32_t y = y0; y <= y1; ++y) {
            const uint32_t* row = (const uint32_t*)((const uint8_t*)rect.bits + (size_t)y * (size_t)rect.pitch);
            for (int32_t x = x0; x <= x1; ++x) {
                uint32_t c = row[x];
                if (alphaOf(c) < (faint ? INK_ALPHA : SOLID_ALPHA)) continue;
                int32_t luma = (int32_t)((((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF)) / 10);
                low = std::min(low, luma);
                high = std::max(high, luma);
            }
        }
        gGfxDevice->unlockRect(q.texture, 0);
        return contrasts[key] = high >= low ? high - low : 0;
    }

private:
    static constexpr int32_t INK_GRID = 8;
    struct TexelBox {
        bool empty;
        int32_t x0, y0, x1, y1;
        bool solid;
        uint64_t mask;   // the grid's cells (row by row) that hold ink
    };
    // The quad's texel rectangle (x0, y0)-(x1, y1) and its scan, kept for the
    // next quad of the same cell; none for a quad without readable texels or
    // whose coordinates wrap.
    const TexelBox* texels(const GfxRecordedQuad& q, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
        if (!q.texture || q.textureWidth <= 0 || q.textureHeight <= 0 || q.colorOp == GFX_TOP_SELECTARG2) return nullptr;
        float uMin = std::min(q.uLeft, q.uRight), uMax = std::max(q.uLeft, q.uRight);
        float vMin = std::min(q.vTop, q.vBottom), vMax = std::max(q.vTop, q.vBottom);
        if (uMin < -0.01f || vMin < -0.01f || uMax > 1.01f || vMax > 1.01f) return nullptr;
        x0 = std::clamp((int32_t)std::floor(uMin * (float)q.textureWidth), 0, q.textureWidth - 1);
        x1 = std::clamp((int32_t)std::ceil(uMax * (float)q.textureWidth), x0 + 1, q.textureWidth);
        y0 = std::clamp((int32_t)std::floor(vMin * (float)q.textureHeight), 0, q.textureHeight - 1);
        y1 = std::clamp((int32_t)std::ceil(vMax * (float)q.textureHeight), y0 + 1, q.textureHeight);
        bool additive = q.alphaBlend && q.destBlend == GFX_BLEND_ONE;
        auto key = std::make_tuple(q.texture, x0, y0, x1, y1, additive);
        auto found = cache.find(key);
        if (found == cache.end()) found = cache.emplace(key, scan(q, x0, y0, x1, y1, additive)).first;
        return &found->second;
    }

    static float gridEdge(int32_t from, int32_t to, int32_t k) {
        return (float)from + (float)(to - from) * (float)k / (float)INK_GRID;
    }
    static int32_t gridCell(int32_t from, int32_t to, int32_t texel) {
        return std::min((texel - from) * INK_GRID / std::max(to - from, 1), INK_GRID - 1);
    }
    // Whether every grid cell the ink box spans holds ink.
    static bool inkFillsBox(const TexelBox& t, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        for (int32_t gy = gridCell(y0, y1, t.y0); gy <= gridCell(y0, y1, t.y1 - 1); ++gy)
            for (int32_t gx = gridCell(x0, x1, t.x0); gx <= gridCell(x0, x1, t.x1 - 1); ++gx)
                if (!(t.mask >> (gy * INK_GRID + gx) & 1)) return false;
        return true;
    }
    TexelBox scan(const GfxRecordedQuad& q, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool additive) {
        GfxLockedRect rect = {};
        TexelBox box = {true, x1, y1, x0, y0, false, 0};
        if (!gGfxDevice || gGfxDevice->lockRect(q.texture, 0, &rect) != GFX_OK || !rect.bits)
            return {false, x0, y0, x1, y1, true, ~0ull};
        int64_t inked = 0, solid = 0;
        for (int32_t y = y0; y < y1; ++y) {
            const uint32_t* row = (const uint32_t*)((const uint8_t*)rect.bits + (size_t)y * (size_t)rect.pitch);
            for (int32_t x = x0; x < x1; ++x) {
                uint32_t c = row[x];
                uint32_t bright = std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
                if (alphaOf(c) < INK_ALPHA || (additive && bright < INK_ALPHA)) continue;
                ++inked;
                solid += alphaOf(c) >= SOLID_ALPHA;
                box.empty = false;
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
                box.mask |= 1ull << (gridCell(y0, y1, y) * INK_GRID + gridCell(x0, x1, x));
            }
        }
        gGfxDevice->unlockRect(q.texture, 0);
        box.solid = !additive && solid >= inked * 9 / 10;
        return box;
    }
    std::map<std::tuple<GfxTexture*, int32_t, int32_t, int32_t, int32_t, bool>, TexelBox> cache;
    std::map<std::tuple<GfxTexture*, int32_t, int32_t, int32_t, int32_t, bool>, int32_t> contrasts;
};

bool emptyBox(const LayoutBox& b) { return b.right <= b.left || b.bottom <= b.top; }

// Whether a lies within b, give or take the slack of filtered edges.
bool within(const LayoutBox& a, const LayoutBox& b) {
    return a.left >= b.left - CROSS && a.top >= b.top - CROSS && a.right <= b.right + CROSS &&
           a.bottom <= b.bottom + CROSS;
}

LayoutBox unite(const LayoutBox& a, const LayoutBox& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// What a quad's cell shows when it is a cell of a number's digit rows; 0
// when it is none.
char digitOfCell(const GfxRecordedQuad& q, const LayoutBox& cell) {
    for (const DigitRow& d : screenDigitRows()) {
        if (!d.slot->texture || d.slot->texture != q.texture) continue;
        if (std::fabs(cell.top - d.top) > CELL_SLACK || std::fabs((cell.bottom - cell.top) - d.height) > CELL_SLACK ||
            std::fabs((cell.right - cell.left) - d.width) > CELL_SLACK)
            continue;
        int32_t n = (int32_t)std::lround((cell.left - d.left) / d.step);
        if (n < 0 || n >= (int32_t)strlen(d.glyphs) || std::fabs(cell.left - (d.left + d.step * (float)n)) > CELL_SLACK)
            continue;
        return d.glyphs[n];
    }
    return 0;
}

struct Glyph {
    int32_t entry;
    LayoutBox quad;
    LayoutBox ink;
    int32_t draw;
};

// The cell units a glyph moves the pen by, as drawText steps.
float glyphAdvance(const Glyph& g) {
    float s = (g.quad.bottom - g.quad.top) / (float)GLYPH_QUAD_SIDE;
    return (float)(gGlyphCache[g.entry].inkWidth - TEXT_ADVANCE_TRIM) * s;
}

// How many blanks (each 21 units, the full-width one 42) stand between two
// glyphs of one string; -1 when the second is no continuation of the first.
int32_t blanksBetween(const Glyph& a, const Glyph& b) {
    float s = (a.quad.bottom - a.quad.top) / (float)GLYPH_QUAD_SIDE;
    if (std::fabs(a.quad.top - b.quad.top) > 1.0f ||
        std::fabs((b.quad.bottom - b.quad.top) - (a.quad.bottom - a.quad.top)) > 0.5f)
        return -1;
    float gap = b.quad.left - (a.quad.left + glyphAdvance(a));
    const float blank = (float)(GLYPH_SPACE_INK_WIDTH - TEXT_ADVANCE_TRIM) * s;
    for (int32_t n = 0; n <= 4; ++n)
        if (std::fabs(gap - blank * (float)n) <= 1.5f) return n;
    return -1;
}

std::string glyphText(int32_t entry) {
    const GlyphCacheEntry& e = gGlyphCache[entry];
    std::string s(1, (char)e.code[0]);
    if (e.code[0] >= 0x80 && e.code[1]) s += (char)e.code[1];
    return s;
}

}   // namespace

ScreenLayout readScreenLayout(const std::string& screen) {
    ScreenLayout layout;
    layout.screen = screen;
    layout.scene3d = gGfxQuadRecord.meshDraws > 0;
    std::map<GfxTexture*, int32_t> glyphEntries;
    for (int32_t i = 0; i < GLYPH_CACHE_SIZE; ++i)
        if (gGlyphTextures[i] && gGlyphCache[i].inUse) glyphEntries[gGlyphTextures[i]] = i;
    std::map<GfxTexture*, int32_t> sheets;
    auto sheetOf = [&](GfxTexture* texture) {
        if (!texture) return -1;
        auto found = sheets.find(texture);
        if (found != sheets.end()) return found->second;
        std::string name = "picture " + std::to_string(sheets.size());
        for (const NamedSlot& s : screenPictureSlots())
            if (s.slot->texture == texture) {
                name = s.name;
                break;
            }
        if (glyphEntries.count(texture)) name = "glyph \"" + glyphText(glyphEntries[texture]) + "\"";
        int32_t index = (int32_t)layout.sheetNames.size();
        layout.sheetNames.push_back(name);
        sheets[texture] = index;
        return index;
    };

    InkReader inks;
    // The textured quads of window sheets drawn so far, for what lies under a text.
    std::vector<GfxRecordedQuad> plates;
    std::vector<Glyph> run;
    std::string runText;
    // The number being read: its digits' quads, in drawing order.
    struct Digit {
        LayoutBox quad, ink, cell, cellInk;
        char glyph;
    };
    std::vector<Digit> digits;
    GfxTexture* digitsTexture = nullptr;
    int32_t digitsOrder = 0;
    int32_t panelDraw = -1;
    std::vector<LayoutItem> panels;   // the components of the current draw

    auto closeRun = [&] {
        if (run.empty()) return;
        LayoutItem item = {};
        item.kind = LAYOUT_TEXT;
        item.text = runText;
        item.order = run[0].draw * LAYOUT_PIECE_ORDERS;
        item.sheet = -1;
        bool first = true;
        for (const Glyph& g : run) {
            if (emptyBox(g.ink)) continue;
            item.parts.push_back(g.ink);
            item.box = first ? g.ink : unite(item.box, g.ink);
            first = false;
        }
        // The last window sheet's quad under the text: what it is written on.
        for (auto q = plates.rbegin(); q != plates.rend() && !item.parts.empty(); ++q)
            if (q->left <= item.box.left && q->right >= item.box.right && q->top <= item.box.top &&
                q->bottom >= item.box.bottom) {
                item.groundContrast = inks.contrastUnder(*q, item.box);
                break;
            }
        if (!item.parts.empty()) layout.items.push_back(item);
        run.clear();
        runText.clear();
    };
    // Digits may be laid from the last one leftward: read left to right.
    auto closeNumber = [&] {
        if (digits.empty()) return;
        std::stable_sort(digits.begin(), digits.end(),
                         [](const Digit& a, const Digit& b) { return a.quad.left < b.quad.left; });
        LayoutItem number = {};
        number.kind = LAYOUT_NUMBER;
        number.order = digitsOrder;
        number.sheet = sheetOf(digitsTexture);
        bool first = true;
        for (const Digit& d : digits) {
            number.text += d.glyph;
            number.cells.push_back(d.cell);
            number.cellInks.push_back(d.cellInk);
            if (emptyBox(d.ink)) continue;
            number.parts.push_back(d.ink);
            number.partGlyphs += d.glyph;
            number.box = first ? d.ink : unite(number.box, d.ink);
            first = false;
        }
        if (!number.parts.empty()) layout.items.push_back(number);
        digits.clear();
    };
    auto closePanels = [&] {
        for (LayoutItem& p : panels) {
            bool wide = p.box.left <= 1.0f && p.box.right >= SCREEN_WIDTH - 1.0f;
            bool tall = p.box.top <= 1.0f && p.box.bottom >= SCREEN_HEIGHT - 1.0f;
            p.backdrop = wide && tall;
            p.band = wide || tall;
            layout.items.push_back(p);
        }
        panels.clear();
        panelDraw = -1;
    };

    for (int32_t i = 0; i < gGfxQuadRecord.count; ++i) {
        GfxRecordedQuad q = gGfxQuadRecord.quads[i];
        // Stage 0 showing the vertex colour alone: a tint, whatever is bound.
        if (q.colorOp == GFX_TOP_SELECTARG2) q.texture = nullptr;
        bool modulated = q.colorOp != GFX_TOP_SELECTARG1;
        if (q.alphaBlend && modulated && alphaOf(q.argb) < UNSEEN_ALPHA) continue;
        LayoutBox quadBox = {q.left, q.top, q.right, q.bottom};
        auto glyph = glyphEntries.find(q.texture);
        // A glyph's texture stretched over a bar is no glyph (the bar shows it, though).
        const float cellU0 = 1.5f / (float)GLYPH_QUAD_SIDE, cellU1 = 41.0f / (float)GLYPH_QUAD_SIDE;
        bool glyphCell = std::fabs(q.uLeft - cellU0) < 0.02f && std::fabs(q.uRight - cellU1) < 0.02f &&
                         std::fabs(q.vTop - cellU0) < 0.02f && std::fabs(q.vBottom - cellU1) < 0.02f;
        if (glyph != glyphEntries.end() && glyphCell) {
            closeNumber();
            closePanels();
            Glyph g = {glyph->second, quadBox, inks.ink(q), q.draw};
            int32_t blanks = run.empty() ? -1 : blanksBetween(run.back(), g);
            if (blanks < 0)
                closeRun();
            else
                runText.append((size_t)blanks, ' ');
            run.push_back(g);
            runText += glyphText(g.entry);
            continue;
        }
        closeRun();
        LayoutBox cell = q.texture ? sourceCell(q) : LayoutBox{0, 0, 0, 0};
        bool solidInk = true;
        std::vector<LayoutBox> inkCells;
        LayoutBox ink = inks.ink(q, &solidInk, &inkCells);
        const char digit = q.texture ? digitOfCell(q, cell) : 0;
        if (digit) {
            closePanels();
            // A digit goes on with the number when it is of the same picture,
            // on its line and beside it, within a cell either side.
            bool continues = false;
            if (!digits.empty() && digitsTexture == q.texture) {
                float left = digits[0].quad.left, right = digits[0].quad.right, top = digits[0].quad.top;
                for (const Digit& d : digits) {
                    left = std::min(left, d.quad.left);
                    right = std::max(right, d.quad.right);
                }
                float width = quadBox.right - quadBox.left;
                continues = std::fabs(quadBox.top - top) <= 0.5f * (quadBox.bottom - quadBox.top) &&
                            quadBox.right >= left - width - 1.0f && quadBox.left <= right + width + 1.0f;
            }
            if (!continues) {
                closeNumber();
                digitsTexture = q.texture;
                digitsOrder = q.draw * LAYOUT_PIECE_ORDERS;
            }
            digits.push_back({quadBox, ink, cell, inks.texelInk(q, cell), digit});
            continue;
        }
        closeNumber();
        if (emptyBox(ink)) continue;
        if (q.draw != panelDraw) closePanels();
        panelDraw = q.draw;
        bool additive = q.alphaBlend && q.destBlend == GFX_BLEND_ONE;
        bool opaque = !additive && solidInk && (!q.alphaBlend || alphaOf(q.argb) >= OPAQUE_ALPHA);
        bool backing = !additive && solidInk && (!q.alphaBlend || alphaOf(q.argb) >= BACKING_ALPHA);
        // The spread of the plate's art inside its edges (its border left out):
        // lettering or a drawing of its own.
        const float insetX = (ink.right - ink.left) * PLATE_INSET, insetY = (ink.bottom - ink.top) * PLATE_INSET;
        const int32_t art = q.texture && q.rectangle ? inks.contrastUnder(q, {ink.left + insetX, ink.top + insetY,
                                                                             ink.right - insetX, ink.bottom - insetY},
                                                                       true)
                                                     : 0;
        // Joins the first component of this draw it touches, unless it lies
        // across that one's edge (a place plate hung over the foot of the
        // bar it is drawn with): a piece of its own, above.
        LayoutItem* into = nullptr;
        for (LayoutItem& p : panels) {
            bool touches = ink.left <= p.box.right + TOUCH && p.box.left <= ink.right + TOUCH &&
                           ink.top <= p.box.bottom + TOUCH && p.box.top <= ink.bottom + TOUCH;
            bool crosses = std::min(ink.right, p.box.right) - std::max(ink.left, p.box.left) > CROSS &&
                           std::min(ink.bottom, p.box.bottom) - std::max(ink.top, p.box.top) > CROSS &&
                           !within(ink, p.box) && !within(p.box, ink);
            if (touches && !crosses) {
                into = &p;
                break;
            }
        }
        if (!into) {
            LayoutItem p = {};
            p.kind = LAYOUT_PANEL;
            p.order = q.draw * LAYOUT_PIECE_ORDERS + std::min((int32_t)panels.size(), LAYOUT_PIECE_ORDERS - 1);
            p.sheet = sheetOf(q.texture);
            p.box = ink;
            p.text = q.texture ? "cell " + describeBox(cell) : "tint";
            p.opaque = opaque;
            p.backing = backing;
            p.groundContrast = art;
            p.glow = additive;
            p.pointer = q.texture && q.texture == gNowLoadingTexture.texture && cell.left == POINTER_CELL.left &&
                        cell.top == POINTER_CELL.top && cell.right == POINTER_CELL.right &&
                        cell.bottom == POINTER_CELL.bottom;
            p.flat = q.rectangle && (!q.texture || (cell.right - cell.left <= TINT_CELL &&
                                                    cell.bottom - cell.top <= TINT_CELL)) &&
                     q.right - q.left >= TINT_SPAN && q.bottom - q.top >= TINT_SPAN;
            // A standing figure: a tall picture of no window sheet.
            p.figure = p.sheet >= 0 && layout.sheetNames[(size_t)p.sheet].rfind("picture ", 0) == 0 &&
                       ink.bottom - ink.top >= FIGURE_HEIGHT;
            panels.push_back(p);
            into = &panels.back();
        } else {
            into->box = unite(into->box, ink);
            into->opaque = into->opaque && opaque;
            into->backing = into->backing && backing;
            into->groundContrast = std::max(into->groundContrast, art);
            into->glow = into->glow && additive;
            into->flat = false;
        }
        into->parts.push_back(ink);
        into->inkCells.push_back(inkCells);
        // A window sheet's plate, not a full-screen picture or a figure.
        const bool fullScreen =
            q.left <= 1.0f && q.top <= 1.0f && q.right >= SCREEN_WIDTH - 1.0f && q.bottom >= SCREEN_HEIGHT - 1.0f;
        if (q.texture && q.rectangle && !fullScreen && !into->figure && into->sheet >= 0 &&
            layout.sheetNames[(size_t)into->sheet].rfind("picture ", 0) != 0)
            plates.push_back(q);
        // A turned quad's or a ring wedge's bounds are no cell of its picture.
        if (q.texture && q.rectangle) {
            into->cells.push_back(cell);
            into->cellInks.push_back(inks.texelInk(q, cell));
        }
    }
    closeRun();
    closeNumber();
    closePanels();
    std::stable_sort(layout.items.begin(), layout.items.end(),
                     [](const LayoutItem& a, const LayoutItem& b) { return a.order < b.order; });
    return layout;
}
