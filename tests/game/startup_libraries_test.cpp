// The libraries a start-up maps: the movie reader's FFmpeg libraries are not
// among those the program is linked against (they would be loaded, with all
// they pull in, before main()); the first movie opens them.
#include <gtest/gtest.h>

#include <elf.h>
#include <string>
#include <vector>

#include "platform/ffmpeg_library.h"
#include "platform/movie.h"
#include "tests/test_files.h"

// The DT_NEEDED names of an ELF file's dynamic section.
static std::vector<std::string> linkedLibraries(const char* path) {
    std::vector<uint8_t> bytes = readFile(path);
    std::vector<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr)) return names;
    const Elf64_Ehdr& header = *reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    if (header.e_shoff + (size_t)header.e_shnum * sizeof(Elf64_Shdr) > bytes.size()) return names;
    const Elf64_Shdr* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header.e_shoff);
    for (int i = 0; i < header.e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNAMIC || sections[i].sh_link >= header.e_shnum) continue;
        const char* strings = reinterpret_cast<const char*>(bytes.data()) + sections[sections[i].sh_link].sh_offset;
        const Elf64_Dyn* entry = reinterpret_cast<const Elf64_Dyn*>(bytes.data() + sections[i].sh_offset);
        for (; entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_NEEDED) names.push_back(strings + entry->d_un.d_val);
    }
    return names;
}

// This program links the game as the game's own programs do.
TEST(StartupLibraries, FfmpegIsNotLinkedAndTheFirstMovieOpensIt) {
    std::vector<std::string> linked = linkedLibraries("/proc/self/exe");
    ASSERT_FALSE(linked.empty());
    for (const std::string& name : linked)
        for (const char* ffmpeg : {"libavcodec", "libavformat", "libavutil", "libswscale", "libswresample"})
            EXPECT_NE(name.rfind(ffmpeg, 0), 0u) << name;

    std::vector<uint8_t> movie = readFile(std::string(TOLLI_GAME_DATA_DIR) + "/tolli_op.wmv");
    ASSERT_FALSE(movie.empty());
    ASSERT_TRUE(movieOpenMemory(movie.data(), movie.size(), 0, nullptr));
    EXPECT_TRUE(ffmpegLibraryOpened());
    EXPECT_GT(movieWidth(), 0);
    EXPECT_NE(movieFrame(), nullptr);
    movieClose();
}
