// The title's options and records windows: settings within their ranges
// with their feedback, the header written only after a change and kept over
// a restart, "Clear Save Data", and the records shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "platform/audio.h"
#include "platform/window.h"
#include "story/options_window.h"
#include "story/title.h"
#include "tests/story/title_fixture.h"

namespace {

// Reads the header from the front of a save file into a zeroed SaveHeader. It uses EXPECT rather
// than ASSERT because googletest's fatal assertions work only in functions returning void, so a
// missing file records a failure and yields zeros.
SaveHeader readHeader(const std::string& file) {
    SaveHeader header = {};
    FILE* f = fopen(file.c_str(), "rb");
    EXPECT_NE(f, nullptr) << file;
    if (!f) return header;
    EXPECT_EQ(fread(&header, 1, sizeof header, f), sizeof header);
    fclose(f);
    return header;
}

using Options = TitleGame;

// Opens the options window and waits until it stands open.
void openOptions(TitleGame& game) {
    game.chooseEntry(TITLE_OPTIONS);
    // The window stands open once windowOpen has counted up to TITLE_WINDOW_SLIDE.
    game.run(TITLE_WINDOW_SLIDE);
    ASSERT_EQ(gTitle.windowOpen, TITLE_WINDOW_SLIDE);
    ASSERT_EQ(gTitle.windowKind, TITLE_WINDOW_OPTIONS);
}

// Music goes up one step to 6 and is louder at once. Sound goes down to 8 with one cursor sound.
// After the voice row is skipped, message speed rises to 2 and text skip turns on. optionsState 1
// records the change, yet nothing is written until the window is left.
TEST_F(Options, ChangedSettingsAreWrittenToTheHeaderAndSurviveARestart) {
    boot(true);
    openOptions(*this);
    int32_t quieter = audioVolume(AUDIO_PATH_MUSIC);
    tapButtons(BUTTON_RIGHT);
    EXPECT_EQ(gOptionMusicLevel, 6);
    EXPECT_GT(audioVolume(AUDIO_PATH_MUSIC), quieter);   // louder at once
    tapButtons(BUTTON_DOWN);
    int32_t cursorSounds = effectStarts(SOUND_CURSOR);
    tapButtons(BUTTON_LEFT);
    EXPECT_EQ(gOptionSoundLevel, 8);
    EXPECT_EQ(effectStarts(SOUND_CURSOR), cursorSounds + 1);
    tapButtons(BUTTON_DOWN);
    tapButtons(BUTTON_DOWN);
    tapButtons(BUTTON_RIGHT);
    EXPECT_EQ(gOptionMessageSpeed, 2);
    tapButtons(BUTTON_DOWN);
    tapButtons(BUTTON_RIGHT);
    EXPECT_EQ(gOptionTextSkip, 1);
    EXPECT_EQ(gTitle.optionsState, 1);
    EXPECT_FALSE(std::filesystem::exists(path("save.dat")));

    tapButtons(BUTTON_CANCEL, 0);
    EXPECT_EQ(gTitle.optionsState, 2);   // the "Saving" banner's tick
    EXPECT_FALSE(isPointerShown());
    // One frame later the window closes with the cursor back on Options, and both save.dat and
    // _save.dat hold the new values beside the untouched voice level of 9.
    run(1);
    EXPECT_EQ(gTitle.optionsState, 0);
    EXPECT_EQ(gTitle.windowClosing, 1);
    EXPECT_EQ(gTitle.menuCodes[gTitle.menuCursor], TITLE_OPTIONS);
    for (const char* name : {"save.dat", "_save.dat"}) {
        SaveHeader header = readHeader(path(name));
        EXPECT_EQ(header.optionMusicLevel, 6) << name;
        EXPECT_EQ(header.optionSoundLevel, 8) << name;
        EXPECT_EQ(header.optionVoiceLevel, 9) << name;
        EXPECT_EQ(header.optionMessageSpeed, 2) << name;
        EXPECT_EQ(header.optionTextSkip, 1) << name;
    }

    // A restart reads the settings back from the header.
    restart();
    EXPECT_EQ(gOptionMusicLevel, 6);
    EXPECT_EQ(gOptionSoundLevel, 8);
    EXPECT_EQ(gOptionMessageSpeed, 2);
    EXPECT_EQ(gOptionTextSkip, 1);
}

// Two Downs reach the voice row; lowering it from 9 to 8 plays the sample, which loads without a
// message box.
TEST_F(Options, TheVoiceRowPlaysTheHeroinesSampleFromTheGameFolder) {
    boot(true);
    openOptions(*this);
    tapButtons(BUTTON_DOWN);
    tapButtons(BUTTON_DOWN);
    const int32_t boxes = gHeadlessMessageBoxes.total;
    tapButtons(BUTTON_LEFT);
    EXPECT_EQ(gOptionVoiceLevel, 8);
    EXPECT_EQ(gHeadlessMessageBoxes.total, boxes);   // no "file not found"
    EXPECT_NE(gSound.voice.samples, nullptr);
}

// Down then Up moves the cursor but changes no setting. Confirming therefore leaves with
// optionsState 3 and the pointer shown, and once the window has slid shut no save file exists.
TEST_F(Options, LeavingWithoutAChangeWritesNothing) {
    boot(true);
    openOptions(*this);
    tapButtons(BUTTON_DOWN);
    tapButtons(BUTTON_UP);
    ASSERT_EQ(gTitle.optionsState, 0);
    tapButtons(BUTTON_CONFIRM, 0);
    EXPECT_EQ(gTitle.optionsState, 3);
    EXPECT_TRUE(isPointerShown());
    run(TITLE_WINDOW_SLIDE + 1);
    EXPECT_TRUE(isTitleIdle());
    EXPECT_FALSE(std::filesystem::exists(path("save.dat")));
    EXPECT_FALSE(std::filesystem::exists(path("_save.dat")));
}

// One step on one row: the value it starts from, the step, the value expected after it and whether
// the call must report a change.
struct SettingCase {
    const char* name;
    int32_t row, start, step, want;
    bool changed;
};

// Levels run 0 to 9, message speed 0 to 2 and text skip 0 to 1; a step at a bound changes nothing
// and reports false. A value out of range is first pulled to its nearest bound, so speed 7 stepped
// down becomes 2 - 1 = 1 and music -4 stepped up becomes 0 + 1 = 1. A step that would pass the
// bound leaves speed 7 as it was.
TEST(OptionsSettings, StayInsideTheirRangesAndStopSilentlyAtTheBounds) {
    const SettingCase CASES[] = {
        {"music up", OPTION_ROW_MUSIC, 5, 1, 6, true},
        {"music at the top", OPTION_ROW_MUSIC, 9, 1, 9, false},
        {"music at the bottom", OPTION_ROW_MUSIC, 0, -1, 0, false},
        {"sound down", OPTION_ROW_SOUND, 9, -1, 8, true},
        {"voice at the top", OPTION_ROW_VOICE, 9, 1, 9, false},
        {"message speed at FAST", OPTION_ROW_MESSAGE_SPEED, 2, 1, 2, false},
        {"message speed at SLOW", OPTION_ROW_MESSAGE_SPEED, 0, -1, 0, false},
        {"skip on", OPTION_ROW_TEXT_SKIP, 0, 1, 1, true},
        {"skip already on", OPTION_ROW_TEXT_SKIP, 1, 1, 1, false},
        // Values from a foreign header count from their nearest bound.
        {"message speed 7, down", OPTION_ROW_MESSAGE_SPEED, 7, -1, 1, true},
        {"message speed 7, up", OPTION_ROW_MESSAGE_SPEED, 7, 1, 7, false},
        {"music -4, up", OPTION_ROW_MUSIC, -4, 1, 1, true},
        {"the clear row has no setting", OPTION_ROW_CLEAR_SAVE, 0, 1, 0, false},
    };
    for (const SettingCase& c : CASES) {
        // Every setting is reset to a middle value before each case, so only the row under test
        // starts from the case's value.
        gOptionMusicLevel = gOptionSoundLevel = gOptionVoiceLevel = 5;
        gOptionMessageSpeed = 1;
        gOptionTextSkip = 0;
        switch (c.row) {
        case OPTION_ROW_MUSIC: gOptionMusicLevel = c.start; break;
        case OPTION_ROW_SOUND: gOptionSoundLevel = c.start; break;
        case OPTION_ROW_VOICE: gOptionVoiceLevel = c.start; break;
        case OPTION_ROW_MESSAGE_SPEED: gOptionMessageSpeed = c.start; break;
        case OPTION_ROW_TEXT_SKIP: gOptionTextSkip = (uint16_t)c.start; break;
        default: break;
        }
        EXPECT_EQ(changeOptionSetting(c.row, c.step, true), c.changed) << c.name;
        // Reads back the setting of the stepped row; the clear row has none and counts as 0.
        int32_t now = c.row == OPTION_ROW_MUSIC ? gOptionMusicLevel
                      : c.row == OPTION_ROW_SOUND ? gOptionSoundLevel
                      : c.row == OPTION_ROW_VOICE ? gOptionVoiceLevel
                      : c.row == OPTION_ROW_MESSAGE_SPEED ? (int32_t)gOptionMessageSpeed
                      : c.row == OPTION_ROW_TEXT_SKIP ? (int32_t)gOptionTextSkip
                                                      : 0;
        EXPECT_EQ(now, c.want) << c.name;
    }
}

// Shown values are clamped, not the stored ones: music 12 shows as 9, message speed 7 as FAST and
// -3 as SLOW, and any non-zero text skip as ON.
TEST(OptionsSettings, ValuesAreShownInsideTheirRanges) {
    struct ShownCase {
        int32_t row, value;
        const char* want;
    };
    const ShownCase CASES[] = {
        {OPTION_ROW_MUSIC, 5, "5"},          {OPTION_ROW_MUSIC, 12, "9"},
        {OPTION_ROW_MESSAGE_SPEED, 0, "SLOW"}, {OPTION_ROW_MESSAGE_SPEED, 1, "MED"},
        {OPTION_ROW_MESSAGE_SPEED, 2, "FAST"}, {OPTION_ROW_MESSAGE_SPEED, 7, "FAST"},
        {OPTION_ROW_MESSAGE_SPEED, -3, "SLOW"}, {OPTION_ROW_TEXT_SKIP, 0, "OFF"},
        {OPTION_ROW_TEXT_SKIP, 1, "ON"},      {OPTION_ROW_TEXT_SKIP, 300, "ON"},
    };
    char text[16];
    for (const ShownCase& c : CASES) {
        gOptionMusicLevel = c.row == OPTION_ROW_MUSIC ? c.value : 5;
        gOptionMessageSpeed = c.row == OPTION_ROW_MESSAGE_SPEED ? c.value : 1;
        gOptionTextSkip = (uint16_t)(c.row == OPTION_ROW_TEXT_SKIP ? c.value : 0);
        formatOptionValue(text, sizeof text, c.row);
        EXPECT_STREQ(text, c.want) << "row " << c.row << " value " << c.value;
    }
}

// Before boot, the save holds slot 2 played, slot 5 cleared, a record score of 1234 and a music
// level of 8.
TEST_F(Options, ClearSaveDataAsksFirstThenRenewsEverything) {
    playedSlot(2);
    clearedSlot(5, true);
    testSaveImage().header.recordScore = 1234;
    testSaveImage().header.optionMusicLevel = 8;
    boot();
    openOptions(*this);
    // One Up puts the cursor on the clear row.
    tapButtons(BUTTON_UP);
    ASSERT_EQ(gTitle.rowCursor, OPTION_ROW_CLEAR_SAVE);
    tapButtons(BUTTON_CONFIRM);
    EXPECT_EQ(gTitle.clearQuestionOpen, 1);
    EXPECT_STREQ(gYesNoWindow.lines[0], "Clearing all data. Are you sure?");
    EXPECT_EQ(gYesNoWindow.choice, 1);   // on "no"
    run(4);
    tapButtons(BUTTON_CANCEL, 4);   // cannot be cancelled
    EXPECT_EQ(gTitle.clearQuestionOpen, 1);
    // Confirming on "no" closes the question and keeps slot 2's 3600 play ticks.
    tapButtons(BUTTON_CONFIRM, 0);
    ASSERT_TRUE(runUntil([] { return gTitle.clearQuestionOpen == 0; }, 30));
    EXPECT_EQ(gSaveImage.slots[2].playTicks, 3600);
    EXPECT_TRUE(isPointerShown());

    // The second time, Left moves to "yes". Both slots are emptied, the record score and music
    // level go back to 0 and 5, and the header on disk is rewritten, while optionsState 1 marks
    // the settings as changed.
    tapButtons(BUTTON_CONFIRM, 5);
    tapButtons(BUTTON_LEFT);
    tapButtons(BUTTON_CONFIRM, 0);
    ASSERT_TRUE(runUntil([] { return gTitle.clearQuestionOpen == 0; }, 30));
    EXPECT_EQ(gSaveImage.slots[2].playTicks, 0);
    EXPECT_EQ(gSaveImage.slots[5].playTicks, 0);
    EXPECT_EQ(gRecordScore, 0);
    EXPECT_EQ(gOptionMusicLevel, 5);
    EXPECT_EQ(gTitle.optionsState, 1);
    EXPECT_EQ(readHeader(path("save.dat")).recordScore, 0);

    // Leaving afterwards gives a four-entry menu with the cursor on its third entry, and the
    // restart finds the same count.
    tapButtons(BUTTON_CANCEL, 1);
    std::vector<int32_t> codes(gTitle.menuCodes, gTitle.menuCodes + gTitle.menuCount);
    EXPECT_EQ(codes, (std::vector<int32_t>{0, 7, 2, 3}));
    EXPECT_EQ(gTitle.menuCursor, 2);
    restart();
    EXPECT_EQ(gTitle.menuCount, 4);
}

using Records = TitleGame;

// The records window opens straight from the menu with the pointer hidden. Cancel plays the
// confirm sound once and returns the title to idle with the cursor on Records.
TEST_F(Records, TheWindowOpensFromTheMenuAndClosesOnConfirmOrCancel) {
    testSaveImage().header.recordsUnlocked = 1;
    testSaveImage().header.recordHellDays = 45;
    boot();
    chooseEntry(TITLE_RECORDS);
    EXPECT_EQ(gTitle.windowKind, TITLE_WINDOW_RECORDS);
    EXPECT_FALSE(isPointerShown());
    run(TITLE_WINDOW_SLIDE + 2);   // drawn open
    int32_t confirms = effectStarts(SOUND_CONFIRM);
    tapButtons(BUTTON_CANCEL, TITLE_WINDOW_SLIDE + 1);
    EXPECT_EQ(effectStarts(SOUND_CONFIRM), confirms + 1);
    EXPECT_TRUE(isTitleIdle());
    EXPECT_EQ(gTitle.menuCodes[gTitle.menuCursor], TITLE_RECORDS);
}

// Row 0 is in points, row 1 in gold, and rows 2 and 3 in days; a zero value shows dashes in place
// of the number.
TEST(RecordsWindow, ValuesShowTheirUnitOrDashesWithoutARecord) {
    struct RecordCase {
        int32_t row, value;
        const char* want;
    };
    const RecordCase CASES[] = {
        {0, 0, "-- pt"},  {0, 98765, "98765 pt"}, {1, 0, "-- gold"}, {1, 1200000, "1200000 gold"},
        {2, 0, "Day --"}, {2, 45, "Day 45"},      {3, 0, "Day --"},  {3, 7, "Day 7"},
    };
    char text[32];
    for (const RecordCase& c : CASES) {
        formatRecordValue(text, sizeof text, c.row, c.value);
        EXPECT_STREQ(text, c.want) << "row " << c.row << " value " << c.value;
    }
}

}   // namespace
