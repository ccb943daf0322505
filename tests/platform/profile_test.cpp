// The settings-file reader and writer on real files in a temporary folder.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/file_size_limit.h"
#include "tests/temp_folder.h"
#include "tests/test_files.h"

// Each test gets its own temporary folder, with a settings path inside it. Each read helper loads,
// queries and releases the text, so every read sees the file as it is on disk at that moment.
class SettingsProfile : public ::testing::Test {
protected:
    // Writes raw bytes to the settings file, so tests can supply arbitrary line ends, NULs and
    // missing final breaks.
    void writeIni(const std::string& bytes) { folder.write("tolli.ini", bytes); }
    std::string iniText() { return readTextFile(path); }
    // Counts everything in the folder. A count of 1 after a write means no temporary file was left
    // beside the settings file.
    int folderEntries() {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++n;
        return n;
    }
    // The fallback comes back when the file, section or key is missing; a failed load still leaves
    // text usable by the getter.
    int32_t readInt(const char* section, const char* key, int32_t fallback) {
        ProfileText text;
        profileLoad(text, path.c_str());
        int32_t value = profileGetInt(text, section, key, fallback);
        profileRelease(text);
        return value;
    }
    // outSize may be smaller than the 64-byte buffer, so tests can check cutting; it must not
    // exceed 64.
    std::string readString(const char* section, const char* key, const char* fallback, int32_t outSize = 64) {
        ProfileText text;
        profileLoad(text, path.c_str());
        char out[64];
        int32_t n = profileGetString(text, section, key, fallback, out, outSize);
        profileRelease(text);
        // The returned count must be the length of the string written, not counting the
        // terminator.
        EXPECT_EQ(n, (int32_t)strlen(out));
        return out;
    }

    // folder is declared before path, so it is built first and path can be taken from it.
    TempFolder folder{"profile"};
    std::string path = folder.file("tolli.ini");
};

TEST_F(SettingsProfile, MissingFileSectionOrKeyGivesTheDefault) {
    ProfileText text;
    // A missing file fails the load, yet the getters below still answer with their defaults.
    EXPECT_FALSE(profileLoad(text, path.c_str()));
    EXPECT_EQ(profileGetInt(text, "setup", "fps", 7), 7);
    char out[8];
    // The returned 4 is the length of "none".
    EXPECT_EQ(profileGetString(text, "setup", "fps", "none", out, sizeof out), 4);
    EXPECT_STREQ(out, "none");
    profileRelease(text);

    writeIni("[setup]\nfps=2\n[config]\nse=3\n");
    EXPECT_EQ(readInt("setup", "fps", 7), 2);
    EXPECT_EQ(readInt("option", "fps", 7), 7);   // no such section
    EXPECT_EQ(readInt("setup", "se", 7), 7);     // the key is in another section
    EXPECT_EQ(readInt("config", "mu", 7), 7);
}

// Each value is written as key k<index> under section [n], then read back as an integer.
struct IntCase {
    const char* value;   // the text after '=' in the file
    int32_t want;
};

// The fallback is 77 throughout.
const IntCase INT_CASES[] = {
    {"12", 12},
    {"\" 12abc\"", 12},        // blanks inside quotes are skipped, digits end at the first other byte
    {" 12abc", 12},
    {"-3", -3},
    {"+5", 5},
    {"007", 7},
    {"1.9", 1},
    {"abc", 0},                // a value without digits is 0, not the default
    {"0x10", 0},
    {"- 3", 0},
    {"--3", 0},
    {"", 77},                  // an empty value is the default
    {"   ", 77},
    {"\"\"", 77},
    {"'42'", 42},
    {"\t8\t", 8},
    {"4294967297", 1},         // wraps at 32 bits
    {"2147483648", INT32_MIN},
    {"-2147483648", INT32_MIN},
};

// One file carries every case as k0, k1, … with CRLF breaks, so all cases are read from the same
// layout.
TEST_F(SettingsProfile, IntegersReadLikeTheWindowsReader) {
    std::string file = "[n]\r\n";
    for (size_t i = 0; i < std::size(INT_CASES); ++i) {
        file += 'k';
        file += std::to_string(i) + "=" + INT_CASES[i].value + "\r\n";
    }
    // A line with no '=' at all, read below as bare.
    file += "bare\r\n";
    writeIni(file);
    for (size_t i = 0; i < std::size(INT_CASES); ++i) {
        std::string key = "k";
        key += std::to_string(i);
        EXPECT_EQ(readInt("n", key.c_str(), 77), INT_CASES[i].want) << "value [" << INT_CASES[i].value << "]";
    }
    // A line without '=' is not a key, so the fallback comes back.
    EXPECT_EQ(readInt("n", "bare", 77), 77);   // a line without '='
}

TEST_F(SettingsProfile, SectionsAndKeysIgnoreCaseAndSurroundingBlanks) {
    writeIni("[ SeTuP ]\r\n  FPS = 3 \r\nWinMode=0\r\n");
    EXPECT_EQ(readInt("setup", "fps", 0), 3);
    EXPECT_EQ(readInt("SETUP", "winmode", 1), 0);
}

TEST_F(SettingsProfile, OnlyTheFirstSectionAndKeyOfANameCount) {
    writeIni("[setup]\nfps=1\nFps=2\n[other]\nfps=5\n[SETUP]\nfps=3\nwinx=4\n");
    EXPECT_EQ(readInt("setup", "fps", 0), 1);
    // The second [SETUP] is ignored as a duplicate section name, so its winx is never found and
    // the fallback 0 is returned.
    EXPECT_EQ(readInt("setup", "winx", 0), 0);
    EXPECT_EQ(readInt("other", "fps", 0), 5);
}

// Values lose surrounding blanks and one matching pair of quotes, and are cut to fit the buffer.
TEST_F(SettingsProfile, StringsAreTrimmedUnquotedAndCut) {
    writeIni("[s]\nname =  \"a b\"  \nodd='x\"\nlong=abcdefghij\n");
    EXPECT_EQ(readString("s", "name", "-"), "a b");
    EXPECT_EQ(readString("s", "odd", "-"), "'x\"");   // unmatched quotes stay
    // A size of 5 leaves room for four characters and the terminator, and the fallback is cut the
    // same way.
    EXPECT_EQ(readString("s", "long", "-", 5), "abcd");
    EXPECT_EQ(readString("s", "none", "fallback", 4), "fal");
}

// Trailing blanks are cut from a default but leading ones stay, so a default of only blanks reads
// as "". A null default reads as "".
TEST_F(SettingsProfile, DefaultsLoseTrailingBlanksAndNullIsEmpty) {
    writeIni("[s]\nname=x\n");
    EXPECT_EQ(readString("s", "none", "fb \t "), "fb");
    EXPECT_EQ(readString("s", "none", "  lead"), "  lead");
    EXPECT_EQ(readString("s", "none", "   "), "");
    EXPECT_EQ(readString("s", "none", nullptr), "");
    EXPECT_EQ(readString("s", "name", nullptr), "x");
    // A text with no bytes returns 0 and writes an empty string over what the buffer held.
    ProfileText missing = {nullptr, 0};
    char out[8] = "junk";
    EXPECT_EQ(profileGetString(missing, "s", "name", nullptr, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
}

// The same settings with each editor's line ends read alike, and a write
// finds the section rather than appending a second one.
TEST_F(SettingsProfile, LineEndsOfEveryKindReadAlikeAndWritesKeepThem) {
    // The same settings are written with CRLF, LF and lone CR breaks. Each write reuses the file's
    // own break: se is replaced in place, and vo is added after mu, the last key of [config].
    for (const char* br : {"\r\n", "\n", "\r"}) {
        std::string b = br;
        writeIni("[setup]" + b + "fps=2" + b + "[config]" + b + "se=3" + b + "mu=4" + b);
        EXPECT_EQ(readInt("setup", "fps", 0), 2) << "break " << b.size();
        EXPECT_EQ(readInt("config", "se", 0), 3) << "break " << b.size();
        EXPECT_EQ(readInt("config", "mu", 0), 4) << "break " << b.size();
        EXPECT_EQ(readString("config", "se", "-"), "3") << "break " << b.size();
        ASSERT_TRUE(profileWriteInt(path.c_str(), "config", "se", 9));
        ASSERT_TRUE(profileWriteInt(path.c_str(), "config", "vo", 5));
        EXPECT_EQ(iniText(), "[setup]" + b + "fps=2" + b + "[config]" + b + "se=9" + b + "mu=4" + b + "vo=5" + b)
            << "break " << b.size();
    }
    // Breaks of different kinds in one file, including a lone CR between a header and a key, and
    // no final break.
    writeIni("[a]\rx=1\n[b]\r\ny=2\rz=3");
    EXPECT_EQ(readInt("a", "x", 0), 1);
    EXPECT_EQ(readInt("b", "y", 0), 2);
    EXPECT_EQ(readInt("b", "z", 0), 3);
}

// Files that stop anywhere, hold NULs or a byte-order mark.
struct OddFileCase {
    const char* name;
    std::string bytes;
    int32_t want;   // config/se, fallback 77
};

// The expectations show where reading stops. A NUL inside a value ends it, so that value reads 8.
// Leading NULs leave no section, and a key before any header or on the header's own line is not
// found.
const OddFileCase ODD_FILE_CASES[] = {
    {"empty", "", 77},
    {"only breaks", "\n\r\n\n", 77},
    {"bracket", "[", 77},
    {"unclosed header", "[config\nse=1\n", 1},
    {"header and key on one line", "[config]se=3", 77},
    {"ends inside the value", "[config]\nse=4", 4},
    {"ends on a lone CR", "[config]\r\nse=5\r", 5},
    {"byte-order mark", "\xEF\xBB\xBF[config]\nse=6\n", 6},
    {"NULs before", std::string("\0\0[config]\nse=7\n", 16), 77},
    {"NUL inside the value", std::string("[config]\nse=8\0" "9\n", 16), 8},
    {"key before any section", "se=1\n[config]\n", 77},
};

TEST_F(SettingsProfile, OddFilesReadWithoutHarm) {
    for (const OddFileCase& c : ODD_FILE_CASES) {
        writeIni(c.bytes);
        EXPECT_EQ(readInt("config", "se", 77), c.want) << c.name;
        // Whatever was there, a written key reads back.
        ASSERT_TRUE(profileWriteInt(path.c_str(), "config", "mu", 9)) << c.name;
        EXPECT_EQ(readInt("config", "mu", 77), 9) << c.name;
        EXPECT_EQ(readInt("config", "se", 77), c.want) << c.name;
    }
}

struct WriteCase {
    const char* name;
    // Null means the test deletes the file and the write has to create it.
    const char* before;   // null: no file
    const char* section;
    const char* key;
    const char* after;
};

// A new or empty file is written with CRLF. An existing file keeps its own breaks, spacing, case,
// comments and blank lines. A missing key goes after the section's last non-blank line, and a
// missing section is appended.
const WriteCase WRITE_CASES[] = {
    {"new file", nullptr, "config", "se", "[config]\r\nse=9\r\n"},
    {"value replaced, other lines kept", "; by hand\n[config]\nse=12\nmu=3\n\n[setup]\nfoo=bar\n", "config", "se",
     "; by hand\n[config]\nse=9\nmu=3\n\n[setup]\nfoo=bar\n"},
    {"spacing and case kept", "[Config]\r\nSE = 12  \r\n", "config", "se", "[Config]\r\nSE = 9  \r\n"},
    {"key added after the section's last line", "[config]\r\nse=1\r\n\r\n[setup]\r\nfps=2\r\n", "config", "mu",
     "[config]\r\nse=1\r\nmu=9\r\n\r\n[setup]\r\nfps=2\r\n"},
    {"key added to the last section", "[setup]\nfps=2\n[config]\nse=1\n", "config", "mu",
     "[setup]\nfps=2\n[config]\nse=1\nmu=9\n"},
    {"key added to an empty section", "[config]\n[setup]\n", "config", "se", "[config]\nse=9\n[setup]\n"},
    {"section appended, file without a final break", "[setup]\nfps=2", "config", "se",
     "[setup]\nfps=2\n[config]\nse=9\n"},
    {"header without a break", "[config]", "config", "se", "[config]\r\nse=9\r\n"},
    {"key without '='", "[config]\nse\nmu=1\n", "config", "se", "[config]\nse=9\nmu=1\n"},
    {"empty value", "[config]\nse=\n", "config", "se", "[config]\nse=9\n"},
    {"commented key is not the key", "[config]\n;se=4\n", "config", "se", "[config]\n;se=4\nse=9\n"},
    {"first of two sections", "[config]\nmu=1\n[CONFIG]\nse=3\n", "config", "se",
     "[config]\nmu=1\nse=9\n[CONFIG]\nse=3\n"},
    {"empty file", "", "config", "se", "[config]\r\nse=9\r\n"},
};

TEST_F(SettingsProfile, WritesEditInPlace) {
    for (const WriteCase& c : WRITE_CASES) {
        // The file is removed before each case, so no case sees the one before it.
        unlink(path.c_str());
        if (c.before) writeIni(c.before);
        ASSERT_TRUE(profileWriteInt(path.c_str(), c.section, c.key, 9)) << c.name;
        EXPECT_EQ(iniText(), c.after) << c.name;
        EXPECT_EQ(readInt(c.section, c.key, 0), 9) << c.name;
        // Exactly one entry means the write left no temporary file behind.
        EXPECT_EQ(folderEntries(), 1) << c.name << ": a temporary file was left";
    }
}

// A rewrite must keep the file's permission bits; 0640 differs from a typical default, so a lost
// mode would show.
TEST_F(SettingsProfile, RewriteKeepsTheFileMode) {
    writeIni("[config]\nse=1\n");
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(profileWriteString(path.c_str(), "config", "se", "2"));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A break inside a value or a section name could add lines or sections, so the write is refused
// and the file stays byte for byte as it was.
TEST_F(SettingsProfile, LineBreaksInNamesOrValuesAreRefused) {
    writeIni("[config]\nse=1\n");
    EXPECT_FALSE(profileWriteString(path.c_str(), "config", "se", "2\n[x]"));
    EXPECT_FALSE(profileWriteString(path.c_str(), "con\rfig", "se", "2"));
    EXPECT_EQ(iniText(), "[config]\nse=1\n");
}

TEST_F(SettingsProfile, FailedWriteLeavesTheOldFileAsItWas) {
    const std::string old = "[config]\r\nse=3\r\n";
    writeIni(old);
    chmod(path.c_str(), 0644);
    // A read-only folder means no new file can be created beside the settings file.
    chmod(folder.path().c_str(), 0555);
    // Root writes into read-only folders; as an ordinary user it may not.
    bool root = geteuid() == 0;
    if (root) {
        // As root, the filesystem user id is switched so that folder permissions apply;
        // setfsuid(-1) changes nothing and returns the current id, which confirms the switch took
        // effect.
        setfsuid(65534);
        if (setfsuid((uid_t)-1) != 65534) GTEST_SKIP() << "cannot act as an ordinary user here";
    }
    bool wrote = profileWriteInt(path.c_str(), "config", "se", 9);
    // The root filesystem id is restored right after the write, so the later checks and the
    // cleanup run with the usual rights.
    if (root) setfsuid(0);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(iniText(), old);
    EXPECT_EQ(folderEntries(), 1);

    // Writing to a path inside a folder that does not exist must also fail.
    std::string noFolder = folder.file("missing/tolli.ini");
    EXPECT_FALSE(profileWriteInt(noFolder.c_str(), "config", "se", 9));
}

// Past a file-size limit the write fails cleanly: the reason in errno, the
// old file whole and no temporary beside it.
TEST_F(SettingsProfile, AWritePastTheFileSizeLimitFailsWithItsReason) {
    const std::string old = "[config]\r\nse=3\r\nmu=4\r\n";
    writeIni(old);
    bool wrote;
    int error;
    {
        // The limit of 8 bytes is smaller than the 22-byte file, and it holds only within this
        // block, around the write.
        FileSizeLimit limit(8);
        errno = 0;
        wrote = profileWriteInt(path.c_str(), "config", "se", 9);
        // errno is copied straight after the write, before any other call can change it.
        error = errno;
    }
    EXPECT_FALSE(wrote);
    // EFBIG is the error for a file exceeding the size limit.
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(iniText(), old);
    EXPECT_EQ(folderEntries(), 1);
}

TEST_F(SettingsProfile, OversizedFileReadsAsMissingAndIsNotReplaced) {
    std::string big = "[config]\nse=3\n";
    // One byte over PROFILE_MAX_BYTES, with valid settings at the start; only the size makes the
    // file unreadable.
    big.resize(PROFILE_MAX_BYTES + 1, ' ');
    writeIni(big);
    ProfileText text;
    EXPECT_FALSE(profileLoad(text, path.c_str()));
    EXPECT_EQ(profileGetInt(text, "config", "se", 77), 77);
    profileRelease(text);
    // A file too large to read is also not rewritten, so its bytes stay as they were.
    EXPECT_FALSE(profileWriteInt(path.c_str(), "config", "se", 9));
    EXPECT_EQ(iniText().size(), big.size());

    // A folder in the file's place is not a file either.
    std::filesystem::remove(path);
    // A folder standing at the settings path is neither loaded nor written.
    std::filesystem::create_directory(path);
    EXPECT_FALSE(profileLoad(text, path.c_str()));
    EXPECT_FALSE(profileWriteInt(path.c_str(), "config", "se", 9));
}
