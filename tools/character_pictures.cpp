// tools/character_pictures.cpp: the character sheets, their layout and motions.
#include "tools/character_pictures.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/motion_files.h"
#include "tools/enemy_pictures.h"
#include "tools/king_pictures.h"
#include "tools/picture_files.h"

namespace {

// The field's characters: one 64 x 96 figure per frame, cut into six
// 32 x 32 cells (two columns, three rows) that lie on the sheet in list
// order, eight a row. Frames 0 to 4 stand facing front, front side, side,
// back side and back; 5 to 9 take a step. Every motion's layout in
// "bmp/chr/formdata.bin" is the same: frame f shows cells 0 to 5 from list
// entry 6 f. The background is the colour key.
constexpr int32_t FIGURE_FRAMES = 10;
constexpr int32_t FIGURE_CELLS = 6;

struct FigureLook {
    uint32_t body;
    uint32_t hair;
    uint32_t skin;
    bool wings;
};

FigureLook figureLook(int32_t sheet) {
    switch (sheet) {
    case 0: return {0xFFC04060, 0xFF8A5030, 0xFFF2D6B8, false};   // the heroine
    case 1:
    case 2: return {0xFF60C0A0, 0xFFE8D060, 0xFFF2D6B8, true};    // the fairy
    case 3: return {0xFF8890A0, 0xFF4A3A30, 0xFFE8C8A8, false};   // the knight
    default: break;
    }
    uint32_t hue = mix(0xFF4060C0, 0xFFD08030, (float)(sheet % 7) / 6);
    return {mix(hue, 0xFF40A0B0, (float)(sheet % 3) / 3), mix(hue, BLACK, 0.6f), 0xFFE8C8A8, false};
}

Canvas drawFigureFrame(const FigureLook& look, int32_t frame) {
    Canvas c = makeCanvas(64, 96, KEY);
    int32_t facing = frame % 5;       // 0 front .. 4 back
    int32_t step = frame / 5;
    uint32_t dark = mix(look.body, BLACK, 0.45f);
    if (look.wings) {
        flatDisc(c, 18, 44, 12, 0xFFD8F0F8);
        flatDisc(c, 46, 44, 12, 0xFFD8F0F8);
    }
    // Legs, apart on a step.
    int32_t spread = step ? 6 : 2;
    fillRect(c, 32 - spread - 8, 66, 32 - spread, 92, dark);
    fillRect(c, 32 + spread, 66, 32 + spread + 8, 92, dark);
    fillRect(c, 20, 38, 44, 70, look.body);
    fillRect(c, 20, 66, 44, 70, dark);
    flatDisc(c, 32, 24, 14, look.skin);
    // Hair over the top, over all of the head from behind.
    fillRect(c, 18, 9, 46, facing == 4 ? 36 : 17, look.hair);
    if (facing == 3) fillRect(c, 18, 9, 38, 32, look.hair);
    // Eyes move toward the side the figure faces.
    int32_t shift = facing == 1 ? 4 : (facing == 2 ? 8 : 0);
    if (facing <= 2) {
        if (facing < 2) fillRect(c, 25 + shift, 22, 28 + shift, 27, INK);
        fillRect(c, 36 + shift, 22, 39 + shift, 27, INK);
    }
    return c;
}

}  // namespace

Canvas drawSheetFrame(int32_t sheet, int32_t frame) {
    return isKingSheet(sheet)    ? drawKingFrame(sheet, frame)
           : isEnemySheet(sheet) ? drawEnemyFrame(sheet, frame)
                                 : drawFigureFrame(figureLook(sheet), frame);
}

Canvas drawCharacterSheet(int32_t sheet) {
    Canvas c = makeCanvas(256, 256, KEY);
    for (int32_t f = 0; f < FIGURE_FRAMES; ++f) {
        Canvas figure = drawSheetFrame(sheet, f);
        for (int32_t k = 0; k < FIGURE_CELLS; ++k) {
            int32_t index = FIGURE_CELLS * f + k;
            int32_t sx = index % 8 * 32, sy = index / 8 * 32;
            int32_t fx = k % 2 * 32, fy = k / 2 * 32;
            for (int32_t y = 0; y < 32; ++y)
                for (int32_t x = 0; x < 32; ++x)
                    c.pixels[(size_t)(sy + y) * 256 + (size_t)(sx + x)] = figure.pixels[(size_t)(fy + y) * 64 + (size_t)(fx + x)];
        }
    }
    return c;
}

// "bmp/chr/formdata.bin", big-endian: the offset table of every motion
// (all at one shared layout), then the layout's counts, first entries and
// cell positions.
std::vector<uint8_t> formDataBytes() {
    const uint32_t base = 4 * CHARACTER_SHEETS;
    std::vector<uint8_t> out(base + 0x800 + 2 * FIGURE_FRAMES * FIGURE_CELLS, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        out[at] = (uint8_t)(v >> 8);
        out[at + 1] = (uint8_t)v;
    };
    for (int32_t m = 0; m < CHARACTER_SHEETS; ++m) {
        put16(4 * (size_t)m, base >> 16);
        put16(4 * (size_t)m + 2, base & 0xFFFF);
    }
    for (int32_t f = 0; f < FIGURE_FRAMES; ++f) {
        put16(base + 0x400 + 2 * (size_t)f, FIGURE_CELLS);
        put16(base + 0x600 + 2 * (size_t)f, (uint32_t)(FIGURE_CELLS * f));
        for (int32_t k = 0; k < FIGURE_CELLS; ++k) put16(base + 0x800 + 2 * (size_t)(FIGURE_CELLS * f + k), (uint32_t)k);
    }
    return out;
}

// Every motion file the game reads that the sample data does not hold as a
// source: a figure standing, walking, running and hit, in the layout every
// sample sheet shares (64 x 96 frames of six cells on a 256 x 256 sheet).
bool writeMotionFiles(const char* folder) {
    for (const char* name : MOTION_FILES) {
        std::filesystem::path path = std::filesystem::path(folder) / name;
        std::error_code error;
        if (std::filesystem::exists(path, error)) continue;   // a committed file wins
        std::filesystem::create_directories(path.parent_path(), error);
        std::string figure = path.stem().string();
        std::string text = "[" + figure + "]\n// a sample figure in the shared sheet layout\n" + figure +
                           "\n256,256\n64,0\n96\n100\n-\n"
                           "/ 0 standing: front, front side, side, back side, back, ticks\n0,1,2,3,4,30\n"
                           "/ 1 walking\n0,1,2,3,4,8\n5,6,7,8,9,8\n"
                           "/ 2 running\n5,6,7,8,9,5\n0,1,2,3,4,5\n"
                           "/ 3 hit\n5,6,7,8,9,12\nHALT\n/\n";
        if (!writeFile(path, std::vector<uint8_t>(text.begin(), text.end()))) {
            fprintf(stderr, "makepictures: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
