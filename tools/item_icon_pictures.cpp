// tools/item_icon_pictures.cpp: one sheet of badges per item category.
#include "tools/item_icon_pictures.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "shop/item_icon_cells.h"
#include "tools/picture_canvas.h"
#include "tools/picture_files.h"

namespace {

// One category's icons in 32 x 32 cells, eight a row, at each item's icon
// cell: a badge whose shape follows the cell and whose colour the category.
Canvas drawItemIcons(const ItemIconRow* rows, int32_t category, int32_t height) {
    Canvas c = makeCanvas(256, height, KEY);
    uint32_t hue = mix(0xFF4060C0, 0xFFD08030, (float)(category % 10) / 9);
    hue = mix(hue, 0xFF40B060, (float)(category / 10 % 3) / 3);
    for (int32_t i = 0; i < ITEM_ICON_ROW_MAX; ++i) {
        const ItemIconRow& item = rows[i];
        if (!item.valid || item.category != category || item.cell / 8 * 32 + 32 > height) continue;
        float cx = (float)(item.cell % 8 * 32) + 16, cy = (float)(item.cell / 8 * 32) + 16;
        // Pale enough to read at the half grey the lists draw a row's icon
        // in, on their navy window, and ringed dark then white so a find
        // stands out on any dungeon floor.
        uint32_t body = mix(hue, WHITE, 0.2f), light = mix(hue, WHITE, 0.55f);
        uint32_t rim = mix(hue, WHITE, 0.8f), dark = mix(hue, BLACK, 0.6f);
        for (int32_t y = -14; y < 14; ++y)
            for (int32_t x = -14; x < 14; ++x) {
                float fx = (float)x + 0.5f, fy = (float)y + 0.5f;
                float d = 0;
                switch (item.cell % 4) {
                case 0: d = 12 - std::hypot(fx, fy); break;                        // a round badge
                case 1: d = 13 - std::fabs(fx) - std::fabs(fy); break;             // a gem
                case 2: d = 11 - std::fmax(std::fabs(fx), std::fabs(fy)); break;   // a box
                default: d = std::fmin(12 - std::fabs(fx) * 1.6f, 12 - std::fabs(fy)); break;   // a bottle
                }
                if (d <= 0) continue;
                set(c, (int32_t)cx + x, (int32_t)cy + y, d < 1.2f ? dark : d < 3.6f ? rim : fx + fy < 0 ? light : body);
            }
    }
    return c;
}

}  // namespace

// The icon sheets the sample item table needs; false when it cannot be read.
bool drawItemIconSheets(const std::filesystem::path& folder, int32_t* written) {
    FILE* file = fopen((folder / "data/item.txt").c_str(), "rb");
    if (!file) return true;   // no item table: no sheets
    std::vector<char> text;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;) text.insert(text.end(), chunk, chunk + n);
    fclose(file);
    static ItemIconRow rows[ITEM_ICON_ROW_MAX];
    readItemIconRows(text.data(), (int32_t)text.size(), rows);
    static ItemIconSheet sheets[ITEM_ICON_CATEGORY_COUNT];
    int32_t count = planItemIconSheets(rows, ITEM_ICON_ROW_MAX, sheets);
    for (int32_t i = 0; i < count; ++i) {
        char name[ITEM_ICON_SHEET_NAME_SIZE];
        itemIconSheetName(sheets[i].category, name);
        std::filesystem::path path = folder / name;
        std::error_code error;
        if (std::filesystem::exists(path, error)) continue;
        std::filesystem::create_directories(path.parent_path(), error);
        if (!writeFile(path, encodeBmp(drawItemIcons(rows, sheets[i].category, sheets[i].height)))) return false;
        ++*written;
    }
    return true;
}
