// The effect banks: loading from loose files and the archive, the name
// lists, saving a bank with its dumps, and reading the dumps back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/archive.h"
#include "field/effect_banks.h"
#include "field/field.h"
#include "field/field_state.h"
#include "platform/window.h"
#include "tests/temp_folder.h"
#include "tools/archive_writer.h"

namespace {

// A fixture giving each test a headless window, a temporary folder as its working directory and an
// archive with no entries, so every bank is loaded only from what the test itself writes. TearDown
// puts the shared bank and editor records back to their defaults, so no test sees another's edits.
class EffectBank : public ::testing::Test {
protected:
    void SetUp() override {
        // With the headless window, message boxes are recorded instead of shown; the tests read
        // gHeadlessMessageBoxes to count them.
        gWindow = &WINDOW_HEADLESS;
        headlessWindowReset();
        // Held through a pointer so TearDown can leave the folder at a point it chooses. While it
        // lives, relative paths such as "ef/effect2.dat" resolve inside the temporary folder.
        inside = std::make_unique<WorkingDirectory>(folder.path());
        // No archive: every lookup there finds nothing.
        ArchiveBuilder b;
        std::string error;
        // "." is the temporary folder here, so the empty archive is written there and not into the
        // real working directory.
        ASSERT_TRUE(writeArchiveFiles(b, ".", false, error)) << error;
        ASSERT_TRUE(openArchive());
    }
    void TearDown() override {
        // The folder is left first, then the banks and the editor are put back to their defaults.
        inside.reset();
        resetEffectBanks();
        resetEffectEditor();
    }
    // A bank image of the records as they stand, then cut to length bytes.
    static std::vector<uint8_t> bankImage(int32_t bank, size_t length) {
        // A whole file is laid out as all of the bank's definitions followed by all of its sets.
        // The bank's first record is bank * EFFECT_BANK_SIZE; the tests take bank 2 as definitions
        // 200 to 299.
        std::vector<uint8_t> bytes(EFFECT_BANK_FILE_BYTES);
        memcpy(bytes.data(), &gEffectBanks.definitions[bank * EFFECT_BANK_SIZE], EFFECT_BANK_DEFINITION_BYTES);
        memcpy(bytes.data() + EFFECT_BANK_DEFINITION_BYTES, &gEffectBanks.sets[bank * EFFECT_BANK_SIZE],
               EFFECT_BANK_SET_BYTES);
        // Cutting to a shorter length makes a truncated file. A longer length appends zero bytes.
        bytes.resize(length);
        return bytes;
    }
    // The length is passed explicitly, so the parser never relies on a terminator.
    static void names(const std::string& text) { parseEffectNames(text.data(), (int32_t)text.size()); }

    TempFolder folder{"effect_banks"};
    std::unique_ptr<WorkingDirectory> inside;
};

TEST_F(EffectBank, WithoutFilesEveryRecordHasItsDefaults) {
    // Both values are set away from zero so the test can show that loading resets the editor's
    // bank and clipboard.
    gEffectEditor.bank = 3;
    gEffectEditor.clipboardHeld = 1;
    loadEffectBanks();
    for (int32_t n = 0; n < EFFECT_COUNT; n++) {
        const EffectDefinition& d = gEffectBanks.definitions[n];
        ASSERT_STREQ(d.name, "unknown") << n;
        ASSERT_EQ(d.count, 16) << n;
        ASSERT_EQ(d.vanishTime, 24) << n;
        ASSERT_EQ(d.alphaFallTime, 8) << n;
        ASSERT_EQ(d.speedXYRatio, 0.5f) << n;
        const EffectSet& s = gEffectBanks.sets[n];
        ASSERT_STREQ(s.name, "unknown") << n;
        for (int32_t k = 0; k < EFFECT_SET_SLOTS; k++) {
            ASSERT_EQ(s.effect[k], -1) << n;
            ASSERT_EQ(s.colour[k][3], 100) << n;
            ASSERT_EQ(s.scale[k], 1.0f) << n;
        }
    }
    EXPECT_EQ(gEffectEditor.bank, 0);
    EXPECT_EQ(gEffectEditor.clipboardHeld, 0);
    EXPECT_EQ(gHeadlessMessageBoxes.total, 0);
}

TEST_F(EffectBank, AShortLooseFileChangesOnlyTheLeadingDefinitionsOfItsBank) {
    resetEffectBanks();
    // These edits go into the image built below. Loading first resets every record, so only what
    // the file carries survives.
    gEffectBanks.definitions[100].count = 5;
    gEffectBanks.definitions[101].count = 6;
    gEffectBanks.sets[100].effect[0] = 7;
    // Two definitions and half of the third of bank 1.
    folder.write("ef/effect2.dat", bankImage(1, 2 * sizeof(EffectDefinition) + 50));
    loadEffectBanks();
    EXPECT_EQ(gEffectBanks.definitions[100].count, 5);
    EXPECT_EQ(gEffectBanks.definitions[101].count, 6);
    EXPECT_EQ(gEffectBanks.definitions[102].count, 16);
    EXPECT_STREQ(gEffectBanks.definitions[102].name, "unknown");   // the cut one keeps its name's terminator
    // Set 100 lies past the cut, so the default of -1 is back after the reset.
    EXPECT_EQ(gEffectBanks.sets[100].effect[0], -1);
    EXPECT_EQ(gEffectBanks.definitions[0].count, 16);
}

// Types above 10 are flat quads and keep their number; a draw method no
// pass asks for stays as written (such particles are simply never drawn).
TEST_F(EffectBank, FlatTypesAndUndrawnMethodsLoadAsWritten) {
    resetEffectBanks();
    struct Case {
        int32_t type;
        int8_t drawMethod;
        int32_t wantType;
    };
    // Each row is the written type, the written draw method and the type expected after loading.
    // Only the negative type -3 becomes 0; 10, 11, 12 and 1000 keep their numbers, and every draw
    // method is kept.
    const Case cases[] = {{10, 4, 10}, {11, 0, 11}, {12, 5, 12}, {1000, 9, 1000}, {-3, 2, 0}};
    for (int32_t i = 0; i < (int32_t)(sizeof cases / sizeof cases[0]); i++) {
        gEffectBanks.definitions[200 + i].type = cases[i].type;
        gEffectBanks.definitions[200 + i].drawMethod = cases[i].drawMethod;
    }
    folder.write("ef/effect3.dat", bankImage(2, EFFECT_BANK_FILE_BYTES));
    // The reset between writing and loading makes the records come only from the file.
    resetEffectBanks();
    loadEffectBanks();
    for (int32_t i = 0; i < (int32_t)(sizeof cases / sizeof cases[0]); i++) {
        const EffectDefinition& d = gEffectBanks.definitions[200 + i];
        EXPECT_EQ(d.type, cases[i].wantType) << "definition " << 200 + i;
        EXPECT_EQ(d.drawMethod, cases[i].drawMethod) << "definition " << 200 + i;
    }
}

TEST_F(EffectBank, TheArchiveEntryFillsABankWithoutALooseFileAndExtraBytesAreIgnored) {
    resetEffectBanks();
    gEffectBanks.definitions[299].type = 5;
    gEffectBanks.sets[299].startFrame[6] = 40;
    std::vector<uint8_t> image = bankImage(2, EFFECT_BANK_FILE_BYTES);
    // Past the bank's end, 300 bytes of 0xEE are appended. Definition 300, the start of bank 3,
    // must still have its default.
    image.resize(image.size() + 300, 0xEE);
    ArchiveBuilder b;
    std::string error;
    ASSERT_TRUE(addIndexEntry(b, "ef/effect3.dat", image.data(), image.size(), error));
    ASSERT_TRUE(writeArchiveFiles(b, ".", false, error)) << error;
    ASSERT_TRUE(openArchive());
    loadEffectBanks();
    EXPECT_EQ(gEffectBanks.definitions[299].type, 5);
    EXPECT_EQ(gEffectBanks.sets[299].startFrame[6], 40);
    EXPECT_EQ(gEffectBanks.definitions[300].count, 16);   // bank 3 untouched by the extra bytes
}

TEST_F(EffectBank, DamagedRecordsAreMadeSound) {
    std::vector<uint8_t> image(EFFECT_BANK_FILE_BYTES, 0xFF);   // every byte 0xFF: no terminator, all out of range
    // The image goes straight into bank 0, with no file involved. Read as integers, bytes of 0xFF
    // give -1.
    applyEffectBankImage(0, image.data(), (int32_t)image.size());
    const EffectDefinition& d = gEffectBanks.definitions[0];
    EXPECT_EQ(d.name[EFFECT_NAME_SIZE - 1], 0);
    EXPECT_EQ(d.image, 0);           // -1
    EXPECT_EQ(d.type, 0);            // -1: no shape
    EXPECT_EQ(d.drawMethod, -1);     // stays: no pass draws it
    EXPECT_EQ(d.appearMode, 0);
    EXPECT_EQ(d.count, -1);          // counts are the particles' business
    EXPECT_EQ(gEffectBanks.sets[0].name[EFFECT_NAME_SIZE - 1], 0);
    for (int32_t k = 0; k < EFFECT_SET_SLOTS; k++) EXPECT_EQ(gEffectBanks.sets[0].effect[k], -1);   // -1 stays

    EffectDefinition big = defaultEffectDefinition();
    // EFFECT_IMAGE_ROWS is one past the last row, so it is out of range and falls back to 0.
    big.image = EFFECT_IMAGE_ROWS;
    sanitizeEffectDefinition(big);
    EXPECT_EQ(big.image, 0);
    EffectSet set = defaultEffectSet();
    // EFFECT_COUNT and -2 are both out of range and become -1. EFFECT_COUNT - 1 is the last valid
    // number, so it is kept.
    set.effect[0] = EFFECT_COUNT;
    set.effect[1] = EFFECT_COUNT - 1;
    set.effect[2] = -2;
    sanitizeEffectSet(set);
    EXPECT_EQ(set.effect[0], -1);
    EXPECT_EQ(set.effect[1], EFFECT_COUNT - 1);
    EXPECT_EQ(set.effect[2], -1);
}

// The times are ranged as the editor ranges them; one outside takes its
// default. A particle's age starts at minus its place in the emission times
// the appear time, so a huge or infinite appear time would not fit it.
TEST_F(EffectBank, TimesOutsideTheEditorsLimitsTakeTheirDefaults) {
    struct TimeCase {
        float appearTime;
        int32_t vanishTime, vanishSpread, alphaRiseTime, alphaFallTime;
        float wantAppearTime;
        int32_t wantVanishTime, wantVanishSpread, wantAlphaRiseTime, wantAlphaFallTime;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A worked row: {3e9, -2, -1, -1, -5} loads as {0, 24, 0, 0, 8}. Rows 4 to 6 place the appear
    // time's bounds: -0.1 and 100.5 become 0, while 100 is kept. Row 2 shows that a vanish time of
    // -1 is kept, and INT32_MAX passes for every integer time.
    const TimeCase CASES[] = {
        {3e9f, -2, -1, -1, -5, 0.0f, 24, 0, 0, 8},
        {inf, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 0.0f, 24, 0, 0, 8},
        {-inf, -1, 0, 0, 0, 0.0f, -1, 0, 0, 0},
        {std::nanf(""), 5, 3, 2, 1, 0.0f, 5, 3, 2, 1},
        {-0.1f, 0, 0, 0, 0, 0.0f, 0, 0, 0, 0},
        {100.5f, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0.0f, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {100.0f, 24, 0, 0, 8, 100.0f, 24, 0, 0, 8},
        {2.5f, 24, 0, 0, 8, 2.5f, 24, 0, 0, 8},
    };
    resetEffectBanks();
    for (size_t i = 0; i < std::size(CASES); i++) {
        EffectDefinition& d = gEffectBanks.definitions[i];
        d.appearTime = CASES[i].appearTime;
        d.vanishTime = CASES[i].vanishTime;
        d.vanishSpread = CASES[i].vanishSpread;
        d.alphaRiseTime = CASES[i].alphaRiseTime;
        d.alphaFallTime = CASES[i].alphaFallTime;
    }
    // Bank 0 is written to effect1.dat, and the records are reset before loading, so the checks
    // see the values as they come through the loader's ranging.
    folder.write("ef/effect1.dat", bankImage(0, EFFECT_BANK_FILE_BYTES));
    resetEffectBanks();
    loadEffectBanks();
    for (size_t i = 0; i < std::size(CASES); i++) {
        const EffectDefinition& d = gEffectBanks.definitions[i];
        const TimeCase& c = CASES[i];
        EXPECT_EQ(d.appearTime, c.wantAppearTime) << "case " << i;
        EXPECT_EQ(d.vanishTime, c.wantVanishTime) << "case " << i;
        EXPECT_EQ(d.vanishSpread, c.wantVanishSpread) << "case " << i;
        EXPECT_EQ(d.alphaRiseTime, c.wantAlphaRiseTime) << "case " << i;
        EXPECT_EQ(d.alphaFallTime, c.wantAlphaFallTime) << "case " << i;
    }
}

TEST_F(EffectBank, NameListLinesNameTheDefinitionTheirNumberGives) {
    resetEffectBanks();
    // The second list names definition 5 of bank 0, not 105.
    folder.write("ef/efname2.txt", "/ comment\r\n005:spark\r\n012:\r\n399:last\n400:beyond\n05:short\nx05:odd\n");
    // The lists are read in order, so this later file's name for definition 5 replaces "spark".
    folder.write("ef/efname4.txt", "005:later wins\n");
    loadEffectBanks();
    EXPECT_STREQ(gEffectBanks.definitions[5].name, "later wins");
    EXPECT_STREQ(gEffectBanks.definitions[105].name, "unknown");
    EXPECT_STREQ(gEffectBanks.definitions[12].name, "");
    EXPECT_STREQ(gEffectBanks.definitions[399].name, "last");
    EXPECT_STREQ(gEffectBanks.definitions[0].name, "unknown");
}

TEST_F(EffectBank, ANameKeepsAtMost99BytesAndNoHalfCharacter) {
    resetEffectBanks();
    // From a 600-byte name only 99 bytes are kept.
    names("001:" + std::string(600, 'a') + "\n");
    EXPECT_EQ(strlen(gEffectBanks.definitions[1].name), 99u);
    // 98 bytes and a double-byte character that would end at byte 100.
    names("002:" + std::string(98, 'b') + "\x82\xa0" + "\n");
    EXPECT_EQ(std::string(gEffectBanks.definitions[2].name), std::string(98, 'b'));
}

TEST_F(EffectBank, SavingABankWritesItsFileAndBothDumps) {
    resetEffectBanks();
    // The ef folder is made first so the save has a folder to write into.
    std::filesystem::create_directories(folder.path() + "/ef");
    strcpy(gEffectBanks.definitions[205].name, "ring");
    gEffectBanks.definitions[205].type = 5;
    gEffectBanks.definitions[205].gravity = -0.25f;
    gEffectBanks.sets[205].effect[1] = 205;
    gEffectBanks.sets[205].position[1][2] = 1.5f;
    // saveEffectBank returns 1 on success and 0 on failure, as the next test shows.
    ASSERT_EQ(saveEffectBank(2), 1);
    std::vector<uint8_t> bank = readFile(folder.file("ef/effect3.dat"));
    ASSERT_EQ(bank.size(), (size_t)EFFECT_BANK_FILE_BYTES);
    // The saved file has exactly the layout bankImage builds, byte for byte.
    EXPECT_EQ(bank, bankImage(2, EFFECT_BANK_FILE_BYTES));
    std::string dump = readTextFile(folder.file("ef/effect3.idx"));
    // /エフェクトの登録, an empty line, then the records by their global numbers.
    EXPECT_EQ(dump.rfind("/\x83G\x83t\x83\x46\x83N\x83g\x82\xcc\x93o\x98^\n\n200:\n", 0), 0u) << dump.substr(0, 40);
    EXPECT_NE(dump.find("205:\n\x96\xbc\x8f\xcc:ring\n"), std::string::npos);
    std::string sets = readTextFile(folder.file("effect_set.idx"));
    EXPECT_NE(sets.find("205:\n"), std::string::npos);
    // The set dump holds only the saved bank's sets, so set 5 of bank 0 is absent.
    EXPECT_EQ(sets.find("005:\n"), std::string::npos);
    // The save writes through ef/effect3.dat.tmp, and that file is gone once the save succeeds.
    EXPECT_FALSE(std::filesystem::exists(folder.file("ef/effect3.dat.tmp")));
    EXPECT_EQ(gHeadlessMessageBoxes.total, 0);

    // A later save of bank 0 replaces the set dump with bank 0's sets.
    ASSERT_EQ(saveEffectBank(0), 1);
    sets = readTextFile(folder.file("effect_set.idx"));
    EXPECT_NE(sets.find("005:\n"), std::string::npos);
    EXPECT_EQ(sets.find("205:\n"), std::string::npos);

    // Both dumps read back into the records they came from.
    EffectDefinition savedDefinition = gEffectBanks.definitions[205];
    EffectSet savedSet = gEffectBanks.sets[205];
    // effect_set.idx now holds bank 0's sets, so bank 2's sets are dumped to a file of their own
    // before being read back.
    ASSERT_TRUE(writeSetDump("bank2_sets.idx", 2));
    resetEffectBanks();
    readDefinitionDump("ef/effect3.idx");
    readSetDump("bank2_sets.idx");
    // The definition is compared only up to its pad170 field; the bytes from there on are left out
    // of the comparison.
    EXPECT_EQ(memcmp(&gEffectBanks.definitions[205], &savedDefinition, offsetof(EffectDefinition, pad170)), 0);
    EXPECT_EQ(memcmp(&gEffectBanks.sets[205], &savedSet, sizeof savedSet), 0);
}

TEST_F(EffectBank, AFailedSaveLeavesTheOldFilesAndSaysSo) {
    folder.write("ef/effect3.dat", "old bank");
    folder.write("ef/effect3.idx", "old dump");
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directories(folder.file("ef/effect3.dat.tmp"));
    // The temporary file cannot be created, so the save fails, and neither the old bank file nor
    // the old dump is replaced.
    EXPECT_EQ(saveEffectBank(2), 0);
    EXPECT_EQ(readTextFile(folder.file("ef/effect3.dat")), "old bank");
    EXPECT_EQ(readTextFile(folder.file("ef/effect3.idx")), "old dump");
    // The set dump is not written at all when the bank file fails.
    EXPECT_FALSE(std::filesystem::exists(folder.file("effect_set.idx")));
    ASSERT_EQ(gHeadlessMessageBoxes.count, 1);
    // A single box is shown, naming the bank file, with the caption "error".
    EXPECT_STREQ(gHeadlessMessageBoxes.boxes[0].text, "ef/effect3.dat");
    EXPECT_STREQ(gHeadlessMessageBoxes.boxes[0].caption, "error");
}

TEST_F(EffectBank, SetDumpSlotsAdvanceAfterEachPositionLine) {
    resetEffectBanks();
    // エフェクト番号:
    const std::string effect = "\x83G\x83t\x83\x46\x83N\x83g\x94\xd4\x8d\x86:";
    // Lines add to the current slot until a "pos:" line, which closes the slot and moves to the
    // next. Slot 0 gets effect 3, frame 4 and position (1,2,3). Slot 1 gets effect 9, scale 2.5,
    // alpha 4 and z 7.
    std::string text = "017:\n" + effect + "3\nframe:4\npos:1,2,3\n" + effect + "9\nscale:2.5\ncol:1,2,3,4\npos:0,0,7\n";
    for (int32_t k = 0; k < 8; k++) text += effect + "1\npos:0,0,0\n";   // past the seventh slot: dropped
    // A number line starts a new set, so the effect line that follows applies to set 18.
    text += "018:\n" + effect + "999\n";
    parseSetDump(text.data(), (int32_t)text.size());
    const EffectSet& s = gEffectBanks.sets[17];
    EXPECT_EQ(s.effect[0], 3);
    EXPECT_EQ(s.startFrame[0], 4);
    EXPECT_EQ(s.position[0][2], 3.0f);
    EXPECT_EQ(s.effect[1], 9);
    EXPECT_EQ(s.scale[1], 2.5f);
    EXPECT_EQ(s.colour[1][3], 4);
    EXPECT_EQ(s.position[1][2], 7.0f);
    EXPECT_EQ(gEffectBanks.sets[18].effect[0], -1);   // out of range
}

}  // namespace
