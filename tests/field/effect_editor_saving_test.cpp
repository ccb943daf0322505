// The effect editor's save shortcuts on a booted game: each bank saved to its
// loose file and read again by the next load, a failed save, and the editor off.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/config_index.h"
#include "field/effect_banks.h"
#include "field/field.h"
#include "game/window_proc.h"
#include "platform/window.h"
#include "tests/harness/harness.h"
#include "tests/temp_folder.h"

namespace {

// エフェクトデータｎを保存しました with ｎ the bank's number from １.
std::string savedText(int32_t bank) {
    std::string text =
        "\x83\x47\x83\x74\x83\x46\x83\x4E\x83\x67\x83\x66\x81\x5B\x83\x5E\x82\x50\x82\xF0\x95\xDB\x91\xB6\x82\xB5\x82"
        "\xDC\x82\xB5\x82\xBD";
    text[17] = (char)(0x50 + bank);
    return text;
}

// The command of the shortcut Ctrl+Shift+digit.
int32_t shortcutCommand(char digit) {
    for (int32_t i = 0; i < MENU_SHORTCUT_COUNT; i++)
        if (MENU_SHORTCUTS[i].key == digit && MENU_SHORTCUTS[i].mods == (WINDOW_MOD_CTRL | WINDOW_MOD_SHIFT))
            return MENU_SHORTCUTS[i].command;
    return 0;
}

std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void switchEditor(const char* configText) { parseConfigIndex(configText, (int32_t)strlen(configText)); }

TEST(EffectEditorSaving, EachBankSavesFromItsShortcutAndLoadsAgain) {
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    switchEditor("effectmode:\n");
    ASSERT_EQ(gEffectEditorOn, 1);
    for (int32_t bank = 0; bank < EFFECT_BANK_COUNT; bank++) {
        SCOPED_TRACE(bank);
        EffectDefinition& d = gEffectBanks.definitions[bank * EFFECT_BANK_SIZE + 7];
        snprintf(d.name, sizeof d.name, "saved %d", (int)bank);
        d.count = 30 + bank;
        gEffectBanks.sets[bank * EFFECT_BANK_SIZE + 9].effect[0] = bank * EFFECT_BANK_SIZE + 7;
        int32_t before = gHeadlessMessageBoxes.count;
        harnessPostEvent(WINDOW_EVENT_COMMAND, shortcutCommand((char)('1' + bank)));
        harnessPumpEvents();
        ASSERT_EQ(gHeadlessMessageBoxes.count, before + 1);
        EXPECT_EQ(std::string(gHeadlessMessageBoxes.boxes[before].text), savedText(bank));
        EXPECT_STREQ(gHeadlessMessageBoxes.boxes[before].caption, "system");
        char path[32];
        snprintf(path, sizeof path, "ef/effect%d.dat", (int)(bank + 1));
        EXPECT_EQ(std::filesystem::file_size(path), (uintmax_t)EFFECT_BANK_FILE_BYTES);
    }
    // The next start reads the loose files before the archive.
    resetEffectBanks();
    loadEffectBanks();
    for (int32_t bank = 0; bank < EFFECT_BANK_COUNT; bank++) {
        char name[24];
        snprintf(name, sizeof name, "saved %d", (int)bank);
        EXPECT_STREQ(gEffectBanks.definitions[bank * EFFECT_BANK_SIZE + 7].name, name);
        EXPECT_EQ(gEffectBanks.definitions[bank * EFFECT_BANK_SIZE + 7].count, 30 + bank);
        EXPECT_EQ(gEffectBanks.sets[bank * EFFECT_BANK_SIZE + 9].effect[0], bank * EFFECT_BANK_SIZE + 7);
    }
    harnessShutdown();
}

TEST(EffectEditorSaving, AFailedSaveSaysSoAndLeavesTheOldFiles) {
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    switchEditor("effectmode:\n");
    harnessPostEvent(WINDOW_EVENT_COMMAND, shortcutCommand('3'));
    harnessPumpEvents();
    ASSERT_EQ(gHeadlessMessageBoxes.count, 1);
    const std::string oldBank = fileBytes("ef/effect3.dat");
    const std::string oldDump = fileBytes("ef/effect3.idx");
    ASSERT_EQ(oldBank.size(), (size_t)EFFECT_BANK_FILE_BYTES);
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directories("ef/effect3.dat.tmp");
    strcpy(gEffectBanks.definitions[200].name, "lost");
    harnessPostEvent(WINDOW_EVENT_COMMAND, shortcutCommand('3'));
    harnessPumpEvents();
    ASSERT_EQ(gHeadlessMessageBoxes.count, 2);
    EXPECT_STREQ(gHeadlessMessageBoxes.boxes[1].caption, "error");
    EXPECT_STREQ(gHeadlessMessageBoxes.boxes[1].text, "ef/effect3.dat");
    EXPECT_EQ(fileBytes("ef/effect3.dat"), oldBank);
    EXPECT_EQ(fileBytes("ef/effect3.idx"), oldDump);
    harnessShutdown();
}

// A save cut off (the game killed while it wrote) leaves temporaries beside
// the bank file and the dumps it was replacing. The files themselves are
// whole, old or new; the next start-up removes the temporaries and keeps
// the files.
TEST(EffectEditorSaving, TheNextStartRemovesTheTemporariesOfASaveCutOff) {
    namespace fs = std::filesystem;
    TempFolder folder("effect_temporaries");
    for (const fs::directory_entry& entry : fs::directory_iterator(TOLLI_GAME_DATA_DIR)) {
        std::string name = entry.path().filename().string();
        if (name != "tollivand") fs::create_symlink(entry.path(), folder.file(name));
    }
    const std::string bank(EFFECT_BANK_FILE_BYTES, '\0');
    folder.write("ef/effect2.dat", bank);
    folder.write("ef/effect2.idx", "/dump\n");
    const char* const TEMPORARIES[] = {"ef/effect1.dat.tmp", "ef/effect2.dat.tmp", "ef/effect2.idx.tmp",
                                       "ef/effect4.idx.tmp", "effect_set.idx.tmp"};
    for (const char* temporary : TEMPORARIES) folder.write(temporary, "cut off");
    folder.write("ef/notes.tmp", "not a save's");
    HarnessOptions options;
    options.gameDir = folder.path().c_str();
    ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    for (const char* temporary : TEMPORARIES) EXPECT_FALSE(fs::exists(folder.file(temporary))) << temporary;
    EXPECT_EQ(fileBytes(folder.file("ef/effect2.dat").c_str()), bank);
    EXPECT_EQ(fileBytes(folder.file("ef/effect2.idx").c_str()), "/dump\n");
    EXPECT_TRUE(fs::exists(folder.file("ef/notes.tmp")));
    harnessShutdown();
}

TEST(EffectEditorSaving, WithTheEditorOffTheBankShortcutsDoNothing) {
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    switchEditor("");
    ASSERT_EQ(gEffectEditorOn, 0);
    for (char digit : {'2', '3', '4'}) {
        harnessPostEvent(WINDOW_EVENT_COMMAND, shortcutCommand(digit));
        harnessPumpEvents();
    }
    EXPECT_EQ(gHeadlessMessageBoxes.count, 0);
    EXPECT_FALSE(std::filesystem::exists("ef"));
    // Ctrl+Shift+1 stands for the title command, which it is without the editor.
    EXPECT_EQ(shortcutCommand('1'), MENU_RETURN_TO_TITLE);
    harnessShutdown();
}

}  // namespace
