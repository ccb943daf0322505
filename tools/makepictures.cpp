// makepictures: draws the sample pictures every built scene loads, each at
// the size its set asks for, into <folder>/bmp/; the item icon sheets
// follow the item table in <folder>/data/item.txt, read with the game's own
// reader and planned as the game plans them.
//   makepictures <folder>
// The build runs it on a staging copy of sampledata/ before packing, so a
// picture committed under sampledata/bmp/ wins over the drawn one of the same
// name. Plain shapes, gradients and a built-in 5 x 7 letter pattern; the
// texel rectangles the drawers read (the fade cells, the frame-rate digits,
// the loading sign, the title's menu cells) are where they expect them. The
// pictures of scenes whose drawers read no cells yet are flat fields, plain
// shapes and a name, drawn on the canvas of tools/picture_canvas.h. The
// drawers lie in tools/*_pictures.cpp, one file to a group of sheets;
// tools/picture_list.cpp names every picture with its size and drawer.
// TGA pictures are written run-length encoded with their own alpha; BMP
// pictures are opaque and mark transparency with the colour key (opaque pure
// green), 8-bit run-length encoded while their colours fit a palette, else
// 24-bit through stb_image_write like the TGA pictures.
#include <cstdio>
#include <filesystem>

#include "tools/character_pictures.h"
#include "tools/item_icon_pictures.h"
#include "tools/picture_files.h"
#include "tools/picture_list.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: makepictures <folder>\n");
        return 2;
    }
    int32_t written = 0;
    for (const PictureFile& picture : allPictures()) {
        std::filesystem::path path = std::filesystem::path(argv[1]) / picture.path;
        std::error_code error;
        if (std::filesystem::exists(path, error)) continue;   // a committed picture wins
        std::filesystem::create_directories(path.parent_path(), error);
        Canvas canvas = picture.draw();
        if (canvas.width != picture.width || canvas.height != picture.height) {
            fprintf(stderr, "makepictures: %s drawn at %dx%d\n", picture.path.c_str(), canvas.width, canvas.height);
            return 1;
        }
        bool tga = picture.path.ends_with(".tga");
        if (!writeFile(path, tga ? encodeTga(canvas) : encodeBmp(canvas))) {
            fprintf(stderr, "makepictures: cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    std::filesystem::path forms = std::filesystem::path(argv[1]) / "bmp/chr/formdata.bin";
    std::error_code formsError;
    if (!std::filesystem::exists(forms, formsError) && !writeFile(forms, formDataBytes())) {
        fprintf(stderr, "makepictures: cannot write %s\n", forms.c_str());
        return 1;
    }
    if (!writeMotionFiles(argv[1])) return 1;
    if (!drawItemIconSheets(argv[1], &written)) {
        fprintf(stderr, "makepictures: cannot write the item icon sheets into %s\n", argv[1]);
        return 1;
    }
    printf("makepictures: %d pictures drawn into %s\n", written, argv[1]);
    return 0;
}
