// tools/picture_list.h: every picture the picture tool draws, by path and
// size, with its drawer.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/picture_canvas.h"

struct PictureFile {
    std::string path;
    int32_t width;
    int32_t height;
    std::function<Canvas()> draw;
};

std::vector<PictureFile> allPictures();
