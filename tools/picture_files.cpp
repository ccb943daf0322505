// tools/picture_files.cpp: TGA and BMP encoding of the canvas, through
// stb_image_write where it serves, and the 8-bit run-length BMP by hand.
#include "tools/picture_files.h"

#include <algorithm>
#include <cstdio>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

void appendBytes(void* context, void* data, int size) {
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The canvas as the writer takes it: bytes R, G, B (and A), top row first.
std::vector<uint8_t> canvasBytes(const Canvas& c, int channels) {
    std::vector<uint8_t> bytes;
    bytes.reserve(c.pixels.size() * (size_t)channels);
    for (uint32_t argb : c.pixels) {
        bytes.push_back((uint8_t)(argb >> 16));
        bytes.push_back((uint8_t)(argb >> 8));
        bytes.push_back((uint8_t)argb);
        if (channels == 4) bytes.push_back((uint8_t)(argb >> 24));
    }
    return bytes;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A bottom-up 8-bit run-length BMP: the picture pack's LZW dictionary stops
// growing after 4,095 strings, and a 24-bit picture of flat fields fills it
// long before its upper rows, which then pack worse than stored. Only runs
// of one index are written; empty when the picture has over 256 colours.
std::vector<uint8_t> encodeBmpRle8(const Canvas& c) {
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices(c.pixels.size());
    for (size_t i = 0; i < c.pixels.size(); ++i) {
        uint32_t rgb = c.pixels[i] & 0xFFFFFF;
        size_t n = std::find(palette.begin(), palette.end(), rgb) - palette.begin();
        if (n == palette.size()) {
            if (n == 256) return {};
            palette.push_back(rgb);
        }
        indices[i] = (uint8_t)n;
    }
    std::vector<uint8_t> stream;
    for (int32_t y = c.height - 1; y >= 0; --y) {
        const uint8_t* row = &indices[(size_t)y * c.width];
        for (int32_t x = 0; x < c.width;) {
            int32_t run = 1;
            while (x + run < c.width && run < 255 && row[x + run] == row[x]) ++run;
            stream.push_back((uint8_t)run);
            stream.push_back(row[x]);
            x += run;
        }
        stream.push_back(0);
        stream.push_back(y > 0 ? 0 : 1);   // end of line; after the top row, of the picture
    }
    uint32_t offset = 14 + 40 + 4 * (uint32_t)palette.size();
    std::vector<uint8_t> out = {'B', 'M'};
    put32(out, offset + (uint32_t)stream.size());
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, (uint32_t)c.width);
    put32(out, (uint32_t)c.height);
    put16(out, 1);    // planes
    put16(out, 8);    // bits
    put32(out, 1);    // run-length, 8 bits
    put32(out, (uint32_t)stream.size());
    put32(out, 2835);   // 72 dots an inch, both ways
    put32(out, 2835);
    put32(out, (uint32_t)palette.size());
    put32(out, 0);
    for (uint32_t rgb : palette) put32(out, rgb);   // blue, green, red, zero
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

}  // namespace

// 32-bit run-length encoded TGA with its alpha, written bottom row first
// (the header says so); runs stay within a row.
std::vector<uint8_t> encodeTga(const Canvas& c) {
    std::vector<uint8_t> rgba = canvasBytes(c, 4);
    std::vector<uint8_t> out;
    stbi_write_tga_with_rle = 1;
    if (!stbi_write_tga_to_func(appendBytes, &out, c.width, c.height, 4, rgba.data())) out.clear();
    return out;
}

// BMP pictures are keyed: a texel with no alpha at all becomes the colour
// key, the others lose their alpha. Run-length encoded while the colours fit
// a palette, else a bottom-up 24-bit BMP.
std::vector<uint8_t> encodeBmp(Canvas c) {
    for (uint32_t& argb : c.pixels)
        if (!(argb >> 24)) argb = KEY;
    std::vector<uint8_t> out = encodeBmpRle8(c);
    if (!out.empty()) return out;
    std::vector<uint8_t> rgb = canvasBytes(c, 3);
    if (!stbi_write_bmp_to_func(appendBytes, &out, c.width, c.height, 3, rgb.data())) out.clear();
    return out;
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return false;   // the encoder refused the picture
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}
