/*
 * Reads one entry of the open archives, decodes it by the file type its bytes show, and copies the
 * texels out; any failing step returns the empty picture.
 */
#include "tests/harness/packed_picture.h"

#include "engine/archive.h"
#include "platform/image.h"

PackedPicture readPackedPicture(const char* path) {
    PackedPicture p;
    const int32_t size = getArchiveEntrySize(path);
    if (size <= 0) return p;
    std::vector<uint8_t> bytes((size_t)size);
    if (readArchiveEntry(path, bytes.data(), size) != size) return p;
    Image image = {};
    if (imageDecode(bytes.data(), bytes.size(), imageFileType(bytes.data(), bytes.size()), &image) != IMAGE_OK) return p;
    p.width = image.width;
    p.height = image.height;
    // The texels are copied, width times height of them, before imageFree releases the decoder's
    // image.
    p.pixels.assign(image.pixels, image.pixels + (size_t)image.width * (size_t)image.height);
    imageFree(&image);
    return p;
}
