/*
 * Keeps captured 640 x 480 frames and lays them out as paged contact sheets. keepSheetFrame turns
 * each frame into packed RGB, writes it as its own PNG, and stores it with a caption in sFrames
 * under its index. writeContactSheet later reads every stored frame in ascending index order and
 * places them four to a page, two by two. Each frame sits under a caption band drawn with the
 * bitmap font.
 */
#include "tests/harness/screen_tour_sheet.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

namespace {

constexpr int32_t CAPTION_HEIGHT = 28;
constexpr int32_t CAPTION_SCALE = 2;   // the bitmap font's pixels to the page's
constexpr int32_t PAGE_COLUMNS = 2;
constexpr int32_t PAGE_ROWS = 2;
// Each cell is a 28-pixel caption band over a frame, 508 pixels tall, so a page is 1280 x 1016.
constexpr int32_t CELL_HEIGHT = CAPTION_HEIGHT + SHEET_FRAME_HEIGHT;

struct KeptFrame {
    std::string caption;
    std::vector<uint8_t> rgb;
};
// Keyed by index, so a repeated index replaces the earlier frame, and iteration order is sheet
// order.
std::map<int32_t, KeptFrame> sFrames;

// The caption's letters as the bitmap font lays them, filled into the page.
void drawCaption(std::vector<uint8_t>& page, int32_t pageWidth, int32_t x, int32_t y, const std::string& text) {
    // Holds up to 2000 quads; the font routine is given the byte size and returns how many quads
    // it filled.
    static float quads[4 * 4 * 2000];   // four vertices of four floats a quad
    std::vector<char> chars(text.begin(), text.end());
    chars.push_back(0);
    unsigned char white[4] = {255, 255, 255, 255};
    int32_t count = stb_easy_font_print(0.0f, 0.0f, chars.data(), white, quads, sizeof quads);
    for (int32_t q = 0; q < count; ++q) {
        const float* v = quads + q * 16;   // x, y, z, colour per vertex
        // Vertex 0 is a quad's top-left corner and vertex 2, eight floats on, its bottom-right;
        // each font pixel becomes a 2 x 2 block.
        int32_t x0 = (int32_t)v[0], y0 = (int32_t)v[1], x1 = (int32_t)v[8], y1 = (int32_t)v[9];
        for (int32_t py = y0 * CAPTION_SCALE; py < y1 * CAPTION_SCALE; ++py)
            for (int32_t px = x0 * CAPTION_SCALE; px < x1 * CAPTION_SCALE; ++px) {
                int32_t sx = x + px, sy = y + py;
                // Clipping at the page's left and right edges keeps a long caption from wrapping
                // onto the next row of pixels.
                if (sx < 0 || sx >= pageWidth || sy < 0) continue;
                uint8_t* p = &page[((size_t)sy * (size_t)pageWidth + (size_t)sx) * 3];
                p[0] = p[1] = p[2] = 255;
            }
    }
}

}   // namespace

bool keepSheetFrame(const std::string& folder, int32_t index, const std::string& name, const uint32_t* argb) {
    KeptFrame frame;
    char caption[160];
    // For example, index 3 and "Shop" give "03  Shop".
    snprintf(caption, sizeof caption, "%02d  %s", index, name.c_str());
    frame.caption = caption;
    frame.rgb.resize((size_t)SHEET_FRAME_WIDTH * SHEET_FRAME_HEIGHT * 3);
    for (size_t i = 0; i < (size_t)SHEET_FRAME_WIDTH * SHEET_FRAME_HEIGHT; ++i) {
        // The shifts keep red, green and blue and drop the alpha byte.
        frame.rgb[i * 3 + 0] = (uint8_t)(argb[i] >> 16);
        frame.rgb[i * 3 + 1] = (uint8_t)(argb[i] >> 8);
        frame.rgb[i * 3 + 2] = (uint8_t)argb[i];
    }
    std::string id;
    // Every character that is not a letter or digit becomes '_', so "Shop Floor" is written as
    // "03_Shop_Floor.png".
    for (char c : name) id += isalnum((unsigned char)c) ? c : '_';
    char file[64];
    snprintf(file, sizeof file, "/%02d_", index);
    bool ok = stbi_write_png((folder + file + id + ".png").c_str(), SHEET_FRAME_WIDTH, SHEET_FRAME_HEIGHT, 3,
                             frame.rgb.data(), SHEET_FRAME_WIDTH * 3) != 0;
    // The frame is kept for the sheet even when its PNG failed to write.
    sFrames[index] = std::move(frame);
    return ok;
}

int32_t writeContactSheet(const std::string& folder) {
    const int32_t perPage = PAGE_COLUMNS * PAGE_ROWS;
    const int32_t width = PAGE_COLUMNS * SHEET_FRAME_WIDTH, height = PAGE_ROWS * CELL_HEIGHT;
    std::vector<const KeptFrame*> frames;
    for (const auto& [index, frame] : sFrames) frames.push_back(&frame);
    int32_t pages = 0;
    // Five frames give page one with frames 0 to 3 and page two with frame 4 alone; the function
    // returns 2.
    for (size_t first = 0; first < frames.size(); first += (size_t)perPage, ++pages) {
        // Cells with no frame stay dark grey (40, 40, 40).
        std::vector<uint8_t> page((size_t)width * (size_t)height * 3, 40);
        for (int32_t k = 0; k < perPage && first + (size_t)k < frames.size(); ++k) {
            const KeptFrame& f = *frames[first + (size_t)k];
            // Slot k = 3 lands at x = 640, y = 508.
            const int32_t x = (k % PAGE_COLUMNS) * SHEET_FRAME_WIDTH, y = (k / PAGE_COLUMNS) * CELL_HEIGHT;
            drawCaption(page, width, x + 8, y + 4, f.caption);
            for (int32_t row = 0; row < SHEET_FRAME_HEIGHT; ++row)
                std::copy_n(&f.rgb[(size_t)row * SHEET_FRAME_WIDTH * 3], SHEET_FRAME_WIDTH * 3,
                            &page[((size_t)(y + CAPTION_HEIGHT + row) * (size_t)width + (size_t)x) * 3]);
        }
        char file[32];
        snprintf(file, sizeof file, "/sheet_%02d.png", pages + 1);
        // Pages written before the failure stay on disk.
        if (!stbi_write_png((folder + file).c_str(), width, height, 3, page.data(), width * 3)) return -1;
    }
    return pages;
}
