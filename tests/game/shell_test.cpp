// Start-up and shut-down order, the window's events and the menu commands,
// on the headless window and the recording graphics device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/config_index.h"
#include "engine/device.h"
#include "engine/fades.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/settings.h"
#include "game/startup.h"
#include "game/window_proc.h"
#include "platform/clock.h"
#include "platform/glyphs.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/window.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/harness/harness.h"
#include "tests/temp_folder.h"
#include "tests/test_files.h"
#include "tools/archive_writer.h"

// Copies the shell trace's recorded step names into a vector so a whole sequence can be compared
// with EXPECT_EQ. The tests read it both after boot and after harnessShutdown and expect the
// shutdown steps appended, so the trace keeps growing across a shutdown.
static std::vector<std::string> traceSteps() {
    return std::vector<std::string>(gShellTrace.steps, gShellTrace.steps + gShellTrace.count);
}

// Every shell test boots on the recording graphics device. Tests that need a failing window or
// another game folder start from these options and change one field.
static HarnessOptions recordingOptions() {
    HarnessOptions options;
    options.gfx = &GFX_RECORDING;
    return options;
}

// The exact order of a successful boot, ending in messageLoop. Both the first test and the tables
// test compare the trace against it whole, so adding or moving a start-up step means changing this
// list too.
static const std::vector<std::string> STARTUP_STEPS = {
    "initGameGlobals", "seedRandom",     "loadSettings",       "createMainWindow",   "openArchive",
    "initGraphicsDevice",    "clearDebugText", "initInputDevices",    "prepareSkinnedModels", "loadIndexFiles",
    "initGlyphCache",  "initSound",      "loadFontFiles",      "loadSystemTextures", "loadSaveFile",
    "resetNewsAndEvents", "loadTitleTextures", "enterTitleScreen", "messageLoop",
};

// The tail of a full shutdown, recorded after the settings are saved and the archive and fonts
// closed. The graphics-failure test expects a shorter variant of it, without releaseDevice.
static const std::vector<std::string> SHUTDOWN_APP_STEPS = {
    "shutdownApp", "releaseAllTextures", "releaseSystemTextures", "releaseDevice",
    "releaseGraphicsDevice", "releaseInputDevices", "unloadSounds", "shutdownSound",
};

// Takes the first vector by value, so it appends to a copy and STARTUP_STEPS itself is never
// changed.
static std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ShellStartup, RunsEveryStepInOrderAndShutsDownInOrder) {
    ASSERT_EQ(harnessBoot(recordingOptions()), STARTUP_OK);
    EXPECT_EQ(traceSteps(), STARTUP_STEPS);
    EXPECT_EQ(gGameMode, GAME_MODE_TITLE);
    EXPECT_EQ(gAppActive, 1);
    // Both off-screen targets exist after the system pictures.
    EXPECT_NE(gRenderTargetSurfaces[0], nullptr);
    EXPECT_NE(gRenderTargetSurfaces[1], nullptr);

    // The answer is set before the close is posted; with no the close would be refused and
    // gHarness.quit would stay false.
    gHeadlessMessageBoxes.yesNoAnswer = MESSAGE_BOX_ANSWER_YES;
    harnessPostEvent(WINDOW_EVENT_CLOSE);
    harnessRunTicks(10);
    EXPECT_TRUE(gHarness.quit);
    // Returns 0 after a boot that succeeded; the failed boots below return 1.
    EXPECT_EQ(harnessShutdown(), 0);
    // Expected full trace: the start-up, then saving settings and closing the archive and fonts,
    // then the application's release steps.
    std::vector<std::string> want =
        concat(concat(STARTUP_STEPS, {"saveSettings", "closeArchive", "freeFontFiles"}), SHUTDOWN_APP_STEPS);
    EXPECT_EQ(traceSteps(), want);
    EXPECT_EQ(gGfxDevice, nullptr);
    EXPECT_EQ(gOpenGraphics, nullptr);
}

TEST(ShellStartup, FontFilesAreBuiltOnlyWhenAsked) {
    // gMakeFont is read during boot and cleared straight after it, so later tests in the same
    // process do not build fonts.
    gMakeFont = 1;
    ASSERT_EQ(harnessBoot(recordingOptions()), STARTUP_OK);
    gMakeFont = 0;
    std::vector<std::string> steps = traceSteps();
    // The build must come directly before the load, which the check on the next element proves.
    auto build = std::find(steps.begin(), steps.end(), "buildFontFiles");
    ASSERT_NE(build, steps.end());
    EXPECT_EQ(*(build + 1), "loadFontFiles");
    harnessShutdown();
}

TEST(ShellStartup, FailedWindowEndsAtOnceWithFailure) {
    HarnessOptions options = recordingOptions();
    // Makes createMainWindow fail. The trace stops at that step, and the shutdown afterwards
    // returns 1 without adding a single step.
    options.windowFails = true;
    EXPECT_EQ(harnessBoot(options), STARTUP_NO_WINDOW);
    EXPECT_EQ(traceSteps().back(), "createMainWindow");
    EXPECT_EQ(harnessShutdown(), 1);
    EXPECT_EQ(traceSteps().back(), "createMainWindow");   // nothing released or written
}

// Which of the two failures the recording device simulates: opening the graphics, or creating the
// device on them.
struct GraphicsFailureCase {
    bool openFails;
    bool deviceFails;
};

TEST(ShellStartup, GraphicsFailureShowsMessageAndShutsDown) {
    for (GraphicsFailureCase c : {GraphicsFailureCase{true, false}, GraphicsFailureCase{false, true}}) {
        // The failures are set only around the boot and cleared at once, so the later shutdown and
        // later tests run on a working device.
        gfxRecordingSetFailures(c.openFails, c.deviceFails);
        StartupResult result = harnessBoot(recordingOptions());
        gfxRecordingSetFailures(false, false);
        EXPECT_EQ(result, STARTUP_NO_GRAPHICS) << "open fails " << c.openFails;
        ASSERT_EQ(gHeadlessMessageBoxes.count, 1);
        const RecordedMessageBox& box = gHeadlessMessageBoxes.boxes[0];
        EXPECT_STREQ(box.caption, "error");
        EXPECT_EQ(box.kind, MESSAGE_BOX_OK);
        // Two lines of Shift-JIS text.
        EXPECT_NE(strchr(box.text, '\n'), nullptr);
        // The text is Shift-JIS, so only its first byte is compared, against a fixed lead byte.
        EXPECT_EQ((unsigned char)box.text[0], 0x83);

        EXPECT_EQ(harnessShutdown(), 1);
        std::vector<std::string> want = {"initGameGlobals", "seedRandom", "loadSettings", "createMainWindow",
                                         "openArchive", "initGraphicsDevice", "saveSettings", "closeArchive",
                                         "freeFontFiles", "shutdownApp", "releaseAllTextures",
                                         "releaseSystemTextures"};
        // releaseGraphicsDevice is expected only in the case where the open succeeded and the
        // device creation failed.
        if (!c.openFails) want.push_back("releaseGraphicsDevice");
        want.insert(want.end(), {"releaseInputDevices", "unloadSounds", "shutdownSound"});
        EXPECT_EQ(traceSteps(), want) << "open fails " << c.openFails;
    }
}

// The tables are read on a worker beside the graphics driver's start, and the
// system pictures they name are prepared there too; what the tables report
// still comes at their own step: after the graphics, before the system
// pictures' boxes. When the graphics fail, the tables' box is never shown.
TEST(ShellStartup, TheTablesReportAtTheirOwnStepThoughReadBesideTheDriversStart) {
    namespace fs = std::filesystem;
    TempFolder folder("tables");
    // Links every entry of the game's data folder except tollivand, bin, lnkdata.bin and
    // bmpdata.bin. The archive written below and the copied picture pack fill the folder instead.
    for (const fs::directory_entry& entry : fs::directory_iterator(TOLLI_GAME_DATA_DIR)) {
        std::string name = entry.path().filename().string();
        if (name != "tollivand" && name != "bin" && name != "lnkdata.bin" && name != "bmpdata.bin")
            fs::create_symlink(entry.path(), folder.file(name));
    }
    // An index holding one table, which names a drop no item has, beside the
    // game's own pictures; and a damaged system picture, loose.
    const std::string ENEMIES = "slime_green:12,1,20,3,0,8:No Such Thing:No Such Thing\n";
    ArchiveBuilder archive;
    std::string error;
    ASSERT_TRUE(addIndexEntry(archive, "data/enemy.txt", (const uint8_t*)ENEMIES.data(), ENEMIES.size(), error));
    ASSERT_TRUE(writeArchiveFiles(archive, folder.path(), false, error)) << error;
    // The original picture pack overwrites the one writeArchiveFiles writes, so the game's own
    // pictures load.
    fs::copy_file(std::string(TOLLI_GAME_DATA_DIR) + "/bmpdata.bin", folder.file("bmpdata.bin"),
                  fs::copy_options::overwrite_existing);
    // A loose system picture with a header start and nothing after it. It yields the last box,
    // captioned with its path.
    folder.write("bmp/system.bmp", "BM but nothing more");
    HarnessOptions options = recordingOptions();
    options.gameDir = folder.path().c_str();
    ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    // The trace matches a normal boot, because the worker's reading adds no step of its own.
    EXPECT_EQ(traceSteps(), STARTUP_STEPS);
    // The index has no enemy lists and no model table either: each is told
    // once the tables are read.
    ASSERT_EQ(gHeadlessMessageBoxes.count, 4);
    EXPECT_STREQ(gHeadlessMessageBoxes.boxes[0].text, "data/enemy.txt line 1: No Such Thing");
    EXPECT_EQ(std::string(gHeadlessMessageBoxes.boxes[1].text).rfind("data/enemylist.txt ", 0), 0u);
    EXPECT_EQ(std::string(gHeadlessMessageBoxes.boxes[2].text).rfind("data/model.txt ", 0), 0u);
    EXPECT_STREQ(gHeadlessMessageBoxes.boxes[3].caption, "bmp/system.bmp");
    harnessShutdown();

    // Same folder with the graphics open failing: only the graphics error box appears, and none of
    // the table reports.
    gfxRecordingSetFailures(true, false);
    StartupResult result = harnessBoot(options);
    gfxRecordingSetFailures(false, false);
    EXPECT_EQ(result, STARTUP_NO_GRAPHICS);
    ASSERT_EQ(gHeadlessMessageBoxes.count, 1);
    EXPECT_STREQ(gHeadlessMessageBoxes.boxes[0].caption, "error");
    harnessShutdown();
}

// Once the tables are read, an enemy list that gives a dungeon no enemy (its
// boss floors would stand empty and count as cleared at once) and a model
// table that lacks a golem arm's fist or shoulder (its blows would come from
// nowhere) are each told in a box that names the file; the sample's own
// tables bring none.
TEST(ShellStartup, FightTablesThatLeaveFloorsEmptyOrArmsPartlessAreTold) {
    namespace fs = std::filesystem;
    // The sample tables are read from the source tree, and each case writes them (or an altered
    // copy) into the archive.
    const fs::path data = fs::path(TOLLI_SOURCE_DIR) / "sampledata/data";
    const std::string items = readTextFile(data / "item.txt");
    const std::string lists = readTextFile(data / "enemylist.txt");
    const std::string models = readTextFile(data / "model.txt");
    std::string noShoulders = models;
    // Each find-and-erase pass removes one occurrence of a shoulder line, until neither line is
    // left anywhere in the table.
    for (const char* line : {"05:kata_r\n", "06:kata_l\n"})
        for (size_t at; (at = noShoulders.find(line)) != std::string::npos;) noShoulders.erase(at, strlen(line));
    // One archive variant. lists and want may be null, and want is compared only as a prefix of
    // the box's text.
    struct Case {
        const char* what;
        const std::string* lists;   // null: no such entry
        std::string models;
        const char* want;           // the box's text, up to its first space; null: no box
    };
    // zeroedLists has the sample's length but only NUL bytes. cutLists ends just before the
    // DungeonNum_4 entry, so only dungeons 4 to 6 lose their enemies.
    const std::string emptyLists, zeroedLists(lists.size(), '\0'), cutLists = lists.substr(0, lists.find("DungeonNum_4"));
    const Case CASES[] = {
        {"the sample's tables", &lists, models, nullptr},
        {"no enemy list", nullptr, models, "data/enemylist.txt gives no enemy to dungeon 1 2 3 4 5 6:"},
        {"an empty enemy list", &emptyLists, models, "data/enemylist.txt gives no enemy to dungeon 1 2 3 4 5 6:"},
        {"a zeroed enemy list", &zeroedLists, models, "data/enemylist.txt gives no enemy to dungeon 1 2 3 4 5 6:"},
        {"an enemy list cut before dungeon 4", &cutLists, models, "data/enemylist.txt gives no enemy to dungeon 4 5 6:"},
        {"a model table cut before the arms", &lists, models.substr(0, models.find("no:4")),
         "data/model.txt names no fist or shoulder for the golem's arms (model 4 5 7 8)."},
        {"a model table whose arms have no shoulder", &lists, noShoulders,
         "data/model.txt names no fist or shoulder for the golem's arms (model 4 5 7 8)."},
    };
    // The archive's files are written for each case (so they are not links
    // into the sample's folder); the game's pictures are copied back over
    // the picture pack it writes.
    TempFolder folder("fight_tables");
    // Links the same entries as the tables test, leaving the archive files and picture pack to be
    // written for each case.
    for (const fs::directory_entry& entry : fs::directory_iterator(TOLLI_GAME_DATA_DIR)) {
        std::string name = entry.path().filename().string();
        if (name != "tollivand" && name != "bin" && name != "lnkdata.bin" && name != "bmpdata.bin")
            fs::create_symlink(entry.path(), folder.file(name));
    }
    HarnessOptions options = recordingOptions();
    options.gameDir = folder.path().c_str();
    // Each case writes a fresh archive, boots, copies the box texts out, and shuts down before
    // checking them.
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        ArchiveBuilder archive;
        std::string error;
        // Adds one named entry to this case's archive, printing the builder's error text when it
        // fails.
        auto add = [&](const char* name, const std::string& text) {
            ASSERT_TRUE(addIndexEntry(archive, name, (const uint8_t*)text.data(), text.size(), error)) << error;
        };
        add("data/item.txt", items);
        // A null pointer leaves enemylist.txt out of the archive entirely.
        if (c.lists) add("data/enemylist.txt", *c.lists);
        add("data/model.txt", c.models);
        ASSERT_TRUE(writeArchiveFiles(archive, folder.path(), false, error)) << error;
        fs::copy_file(std::string(TOLLI_GAME_DATA_DIR) + "/bmpdata.bin", folder.file("bmpdata.bin"),
                      fs::copy_options::overwrite_existing);
        ASSERT_EQ(harnessBoot(options), STARTUP_OK);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < gHeadlessMessageBoxes.count; i++) texts.push_back(gHeadlessMessageBoxes.boxes[i].text);
        harnessShutdown();
        // For the sample's own tables, no box may appear at all.
        if (!c.want) {
            EXPECT_TRUE(texts.empty()) << texts[0];
            continue;
        }
        // A broken table gives exactly one box, matched on the first strlen(want) characters.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].substr(0, strlen(c.want)), c.want);
    }
}

// A game folder whose first archive volume lost all but its first bytes:
// the box that ends the start-up is drawn with the game's Japanese glyphs,
// the first one (起) where the text begins.
TEST(ShellStartup, DamagedArchiveVolumeShowsItsBoxInTheGamesGlyphs) {
    namespace fs = std::filesystem;
    TempFolder folder("damaged");
    for (const fs::directory_entry& entry : fs::directory_iterator(TOLLI_GAME_DATA_DIR)) {
        std::string name = entry.path().filename().string();
        // Everything except bin and tollivand is linked, and bin is copied for real, so truncating
        // a volume below leaves the game's own data untouched.
        if (name != "bin" && name != "tollivand") fs::create_directory_symlink(entry.path(), folder.file(name));
    }
    fs::copy(std::string(TOLLI_GAME_DATA_DIR) + "/bin", folder.file("bin"), fs::copy_options::recursive);
    // Leaves only the first 5 bytes of the first archive volume, which makes the boot fail with
    // STARTUP_NO_ARCHIVE.
    fs::resize_file(folder.file("bin/data000.bin"), 5);

    HarnessOptions options = recordingOptions();
    options.gameDir = folder.path().c_str();
    EXPECT_EQ(harnessBoot(options), STARTUP_NO_ARCHIVE);
    ASSERT_EQ(gHeadlessMessageBoxes.count, 1);
    char text[512];
    // Converts the box's Shift-JIS text into a 512-byte UTF-8 buffer so it can be compared with
    // the expected sentence.
    sjisToUtf8(gHeadlessMessageBoxes.boxes[0].text, text, sizeof text);
    EXPECT_STREQ(text, "起動に必要なファイル　bin/data000.bin　にデータ欠損があります");
    // The picture of the last drawn box is copied out before the shutdown.
    ASSERT_NE(headlessLastMessageBoxPicture(), nullptr);
    const MessageBoxPicture box = *headlessLastMessageBoxPicture();
    EXPECT_EQ(harnessShutdown(), 1);

    GlyphFaceMetrics metrics = {};
    GlyphFaceResult opened = GLYPH_FACE_NONE;
    // Opens the fallback face at the message box's cell size. With no such face installed the
    // glyph check is skipped, but the checks on the text still count.
    GlyphFace* face = openOwnGlyphFace(GLYPH_FALLBACK_FACE, MESSAGE_BOX_CELL, &metrics, &opened);
    if (!face) GTEST_SKIP() << "no Japanese face installed";
    std::unique_ptr<GlyphBitmap> glyph(new GlyphBitmap);
    // Renders, by its code, the character the box's text starts with, so its solid pixels can be
    // looked for in the box picture.
    renderOwnGlyph(face, 0x8B4E, glyph.get());
    closeOwnGlyphFace(face);
    ASSERT_GT(glyph->byteCount, 0);
    // The baseline is the text rectangle's top, plus half the line height the face leaves spare,
    // plus the face's ascent. For a line of 20 and a face height of 16, for example, that is the
    // top + 2 + ascent.
    int32_t baseline = box.textRect[1] + (MESSAGE_BOX_LINE - metrics.height) / 2 + metrics.ascent;
    int32_t solid = 0, matched = 0;
    for (int32_t row = 0; row < glyph->boxHeight; ++row) {
        for (int32_t col = 0; col < glyph->boxWidth; ++col) {
            // Only fully inked glyph pixels are checked, because edge pixels at lower levels may
            // blend differently into the box.
            if (glyph->levels[row * glyph->pitch + col] != GLYPH_LEVEL_MAX) continue;
            // Each solid pixel is placed from the text rectangle's left plus the glyph's left
            // offset, and from the baseline minus the glyph's top plus the row.
            int32_t x = box.textRect[0] + glyph->boxLeft + col;
            int32_t y = baseline - glyph->boxTop + row;
            ++solid;
            matched += box.pixels[(size_t)y * box.width + x] == MESSAGE_BOX_INK;
        }
    }
    // Needing more than ten solid pixels keeps the comparison from passing on an empty glyph;
    // every one of them must be drawn in MESSAGE_BOX_INK.
    EXPECT_GT(solid, 10);
    EXPECT_EQ(matched, solid);
}

// One close scenario: window mode, whether the title's own quit was chosen, the answer to give,
// how the close was raised, and whether a box and a quit are expected.
struct QuitCase {
    const char* name;
    int32_t windowed;
    int32_t titleQuit;
    int32_t answer;
    int32_t closeKind;   // 0 the user, WINDOW_CLOSE_FORCED the system
    bool asked;
    bool quits;
};

TEST(ShellWindow, CloseAsksOnlyWhenWindowedAndNotFromTheTitle) {
    const QuitCase CASES[] = {
        {"windowed, answered no", 1, 0, MESSAGE_BOX_ANSWER_NO, 0, true, false},
        {"windowed, answered yes", 1, 0, MESSAGE_BOX_ANSWER_YES, 0, true, true},
        {"full screen", 0, 0, MESSAGE_BOX_ANSWER_NO, 0, false, true},
        {"title's own exit", 1, 1, MESSAGE_BOX_ANSWER_NO, 0, false, true},
        {"ended by the system", 1, 0, MESSAGE_BOX_ANSWER_NO, WINDOW_CLOSE_FORCED, false, true},
    };
    for (const QuitCase& c : CASES) {
        ASSERT_EQ(harnessBoot(recordingOptions()), STARTUP_OK);
        gWindowed = c.windowed;
        gTitle.quitChosen = c.titleQuit;
        gHeadlessMessageBoxes.yesNoAnswer = c.answer;
        harnessPostEvent(WINDOW_EVENT_CLOSE, c.closeKind);
        harnessRunTicks(5);
        // total counts every box raised, so 0 proves the quit went ahead without asking.
        EXPECT_EQ(gHeadlessMessageBoxes.total, c.asked ? 1 : 0) << c.name;
        if (c.asked) {
            EXPECT_STREQ(gHeadlessMessageBoxes.boxes[0].caption, "EXIT?") << c.name;
            EXPECT_STREQ(gHeadlessMessageBoxes.boxes[0].text, "Do you really want to quit the game?") << c.name;
            EXPECT_EQ(gHeadlessMessageBoxes.boxes[0].kind, MESSAGE_BOX_YES_NO) << c.name;
        }
        EXPECT_EQ(gHarness.quit, c.quits) << c.name;
        harnessShutdown();
    }
}

TEST(ShellWindow, EscapeClosesOnlyTheIdleTitleAndNotWhileLoading) {
    ASSERT_EQ(harnessBoot(recordingOptions()), STARTUP_OK);
    gHeadlessMessageBoxes.yesNoAnswer = MESSAGE_BOX_ANSWER_NO;
    // While a scene is loading, Escape must raise nothing, even after two pumps.
    gSceneLoading = 1;
    harnessPostEvent(WINDOW_EVENT_KEY_DOWN, WINDOW_KEY_ESCAPE);
    harnessPumpEvents();
    harnessPumpEvents();
    EXPECT_EQ(gHeadlessMessageBoxes.total, 0);
    gSceneLoading = 0;

    harnessPostEvent(WINDOW_EVENT_KEY_DOWN, WINDOW_KEY_ESCAPE);
    // Two pumps are needed because the key only posts a close event, which is handled on the next
    // pump.
    harnessPumpEvents();   // the key posts a close ...
    harnessPumpEvents();   // ... which asks
    EXPECT_EQ(gHeadlessMessageBoxes.total, 1);
    EXPECT_FALSE(gHarness.quit);

    gHeadlessMessageBoxes.yesNoAnswer = MESSAGE_BOX_ANSWER_YES;
    harnessPostEvent(WINDOW_EVENT_KEY_DOWN, WINDOW_KEY_ESCAPE);
    // Three ticks leave room for both the key and the close it posts.
    harnessRunTicks(3);
    EXPECT_TRUE(gHarness.quit);
    harnessShutdown();
}

TEST(ShellWindow, ActivationFollowsMinimising) {
    ASSERT_EQ(harnessBoot(recordingOptions()), STARTUP_OK);
    // The third argument marks the window as minimised, which clears gAppActive.
    harnessPostEvent(WINDOW_EVENT_ACTIVATE, 0, 1);
    harnessPumpEvents();
    EXPECT_EQ(gAppActive, 0);
    int32_t ticks = gTickCounter;
    // While minimised the loop waits instead of running frames.
    for (int i = 0; i < 100; ++i) {
        clockVirtualAdvance(1000);
        messageLoopStep();
    }
    EXPECT_EQ(gTickCounter, ticks);
    // A plain deactivation keeps the application active, so exactly two more ticks run.
    harnessPostEvent(WINDOW_EVENT_ACTIVATE, 0, 0);   // deactivated, not minimised: still runs
    harnessPumpEvents();
    EXPECT_EQ(gAppActive, 1);
    harnessRunTicks(2);
    EXPECT_EQ(gTickCounter, ticks + 2);
    harnessShutdown();
}

// A drag on one edge, the rectangle as dragged, and the rectangle the lock should leave.
struct AspectCase {
    int32_t edge;
    int32_t rect[4];
    int32_t want[4];
};

TEST(ShellWindow, AspectLockKeepsFourByThree) {
    // Frame 4, caption 19, menu 19. The right-edge case keeps width 640, giving a client of 632
    // wide by 474 high and an outer height of 520, so its bottom moves to 50 + 520 = 570.
    const WindowMetrics m = {4, 19, 19};
    // Client width 640 - 8 = 632 -> height 474 + 8 + 19 + 19 = 520.
    const AspectCase CASES[] = {
        {WINDOW_EDGE_RIGHT, {100, 50, 740, 300}, {100, 50, 740, 570}},
        {WINDOW_EDGE_BOTTOM_RIGHT, {0, 0, 640, 10}, {0, 0, 640, 520}},
        {WINDOW_EDGE_BOTTOM, {0, 0, 640, 10}, {0, 0, 640, 520}},
        {WINDOW_EDGE_TOP, {0, 100, 640, 900}, {0, 380, 640, 900}},
        {WINDOW_EDGE_TOP_LEFT, {0, -300, 640, 200}, {0, 0, 640, 520}},   // above the screen: top at 0
    };
    // The top-edge case keeps its bottom at 900 and moves its top to 900 - 520 = 380. Dragged
    // above the screen, the top is clamped to 0 and the bottom follows to 520.
    for (const AspectCase& c : CASES) {
        int32_t rect[4] = {c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
        applyAspectLock(c.edge, rect, m);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i], c.want[i]) << "edge " << c.edge << " side " << i;
    }
}

// The 300% command gives a 1920 x 1440 client, so the outer size adds twice the frame to the
// width, and the caption, menu and twice the frame to the height. The left edge stays at the
// window's reported position.
TEST(ShellWindow, MenuCommandsScaleAndToggleTheLock) {
    ASSERT_EQ(harnessBoot(recordingOptions()), STARTUP_OK);
    const WindowMetrics m = gWindow->metrics();
    harnessPostEvent(WINDOW_EVENT_COMMAND, MENU_SCALE_300);
    harnessPumpEvents();
    int32_t x, y;
    gWindow->getPosition(&x, &y);
    EXPECT_EQ(gHeadlessWindow.rect[2] - gHeadlessWindow.rect[0], 1920 + 2 * m.frame);
    EXPECT_EQ(gHeadlessWindow.rect[3] - gHeadlessWindow.rect[1], 1440 + m.caption + m.menu + 2 * m.frame);
    EXPECT_EQ(gHeadlessWindow.rect[0], x);

    harnessPostEvent(WINDOW_EVENT_COMMAND, MENU_SCALE_50);
    harnessPumpEvents();
    EXPECT_EQ(gHeadlessWindow.rect[2] - gHeadlessWindow.rect[0], 320 + 2 * m.frame);

    // The lock starts on and the command toggles it off. The sizing event sent afterwards must
    // leave the headless window's rectangle exactly as it was.
    EXPECT_EQ(gWindowAspectLock, 1);
    harnessPostEvent(WINDOW_EVENT_COMMAND, MENU_ASPECT_LOCK);
    harnessPumpEvents();
    EXPECT_EQ(gWindowAspectLock, 0);
    // Without the lock a drag is left as it is.
    int32_t before[4] = {gHeadlessWindow.rect[0], gHeadlessWindow.rect[1], gHeadlessWindow.rect[2], gHeadlessWindow.rect[3]};
    WindowEvent sizing = {};
    sizing.kind = WINDOW_EVENT_SIZING;
    sizing.a = WINDOW_EDGE_RIGHT;
    sizing.rect[0] = 0; sizing.rect[1] = 0; sizing.rect[2] = 500; sizing.rect[3] = 100;
    windowPostEvent(sizing);
    harnessPumpEvents();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gHeadlessWindow.rect[i], before[i]);

    harnessPostEvent(WINDOW_EVENT_COMMAND, MENU_ABOUT);
    harnessPumpEvents();
    ASSERT_EQ(gHeadlessMessageBoxes.count, 1);
    EXPECT_STREQ(gHeadlessMessageBoxes.boxes[0].caption, "About");
    harnessShutdown();
}

TEST(ShellWindow, ReturnToTitleResetsTheScene) {
    ASSERT_EQ(harnessBoot(recordingOptions()), STARTUP_OK);
    // Sets a game mode, the event and blackout flags, a running fade and a non-zero idle count.
    // All of them must be reset by returning to the title.
    gGameMode = GAME_MODE_DEPARTURE;
    gEventReady = 1;
    gBlackout = 1;
    startFadeOut(0, 17);
    gTitle.idleTicks = 500;
    harnessPostEvent(WINDOW_EVENT_COMMAND, MENU_RETURN_TO_TITLE);
    harnessPumpEvents();
    EXPECT_EQ(gGameMode, GAME_MODE_TITLE);
    EXPECT_EQ(gEventReady, 0);
    EXPECT_EQ(gBlackout, 0);
    EXPECT_EQ(gFadeState, 0);
    EXPECT_EQ(gTitle.idleTicks, 0);
    // The render targets were released and made again, and still work.
    EXPECT_NE(gRenderTargetSurfaces[0], nullptr);
    // Exactly two default-pool textures are live afterwards, matching the two render targets made
    // again.
    EXPECT_EQ(gGfxDevice->liveDefaultPoolTextures(), 2);
    harnessShutdown();
}

struct TitleReturnCase {
    const char* name;
    int32_t windowed;
    int32_t mode;
    int32_t answer;
    bool asked;
    bool returns;
};

// Return to Title Screen throws away what was played since the last save,
// so in a window it asks first, as the quit does; from the title itself
// nothing is lost.
TEST(ShellWindow, ReturnToTitleAsksFirstInAWindowWhileAGameRuns) {
    const TitleReturnCase CASES[] = {
        {"windowed in the town, answered no", 1, GAME_MODE_WORLD_MAP, MESSAGE_BOX_ANSWER_NO, true, false},
        {"windowed in the town, answered yes", 1, GAME_MODE_WORLD_MAP, MESSAGE_BOX_ANSWER_YES, true, true},
        {"full screen", 0, GAME_MODE_WORLD_MAP, MESSAGE_BOX_ANSWER_NO, false, true},
        {"on the title", 1, GAME_MODE_TITLE, MESSAGE_BOX_ANSWER_NO, false, true},
    };
    // idleTicks is set to 500 as a marker: it reads 0 only if the title was entered anew.
    for (const TitleReturnCase& c : CASES) {
        ASSERT_EQ(harnessBoot(recordingOptions()), STARTUP_OK);
        gWindowed = c.windowed;
        gGameMode = c.mode;
        gTitle.idleTicks = 500;
        gHeadlessMessageBoxes.yesNoAnswer = c.answer;
        harnessPostEvent(WINDOW_EVENT_COMMAND, MENU_RETURN_TO_TITLE);
        harnessPumpEvents();
        EXPECT_EQ(gHeadlessMessageBoxes.total, c.asked ? 1 : 0) << c.name;
        // The box's fields are read only when one was recorded, so a missing box fails on total
        // alone.
        if (c.asked && gHeadlessMessageBoxes.count > 0) {
            EXPECT_STREQ(gHeadlessMessageBoxes.boxes[0].caption, RETURN_TO_TITLE_CAPTION) << c.name;
            EXPECT_STREQ(gHeadlessMessageBoxes.boxes[0].text, RETURN_TO_TITLE_QUESTION) << c.name;
            EXPECT_EQ(gHeadlessMessageBoxes.boxes[0].kind, MESSAGE_BOX_YES_NO) << c.name;
        }
        EXPECT_EQ(gGameMode, c.returns ? GAME_MODE_TITLE : c.mode) << c.name;
        EXPECT_EQ(gTitle.idleTicks, c.returns ? 0 : 500) << c.name << ": the title was entered anew";
        harnessShutdown();
    }
}

// k counts halves of 640 x 480: 2 is 648 x 526 outside, and 6 is a client of 1920 x 1440.
struct ScaleCase {
    int32_t k;
    int32_t at[2];        // the window's top-left corner before
    int32_t usable[4];    // the desktop's usable area
    int32_t want[4];      // the outer rectangle after
};

// With the frame {4, 19, 19} a client of w x h is an outer w + 8 by h + 46.
TEST(ShellWindow, ScalingKeepsTheWindowOnTheDesktop) {
    const WindowMetrics m = {4, 19, 19};
    const ScaleCase CASES[] = {
        {2, {100, 50}, {0, 0, 1280, 1024}, {100, 50, 748, 576}},        // fits: the corner stays
        {2, {900, 700}, {0, 0, 1280, 1024}, {632, 498, 1280, 1024}},    // moved back onto the desktop
        {4, {100, 50}, {0, 0, 1280, 1024}, {0, 24, 1280, 1024}},        // 1280 x 960 shrinks to 1272 x 954
        {6, {100, 50}, {0, 0, 1280, 1024}, {0, 24, 1280, 1024}},        // 1920 x 1440 as well
        {6, {-50, -20}, {0, 30, 1920, 1080}, {0, 30, 1346, 1080}},      // a panel on top: 1338 x 1004, never above it
        {6, {0, 0}, {0, 0, 3840, 2160}, {0, 0, 1928, 1486}},            // room for the whole step
    };
    for (const ScaleCase& c : CASES) {
        // Only the top-left corner is given; scaledWindowRect fills in the right and bottom, and
        // moves the corner when the window would leave the usable area.
        int32_t rect[4] = {c.at[0], c.at[1], 0, 0};
        scaledWindowRect(c.k, 640, 480, m, c.usable, rect);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rect[i], c.want[i]) << "step " << c.k << " from " << c.at[0] << ", " << c.at[1] << " side " << i;
        EXPECT_GE(rect[0], c.usable[0]);
        EXPECT_GE(rect[1], c.usable[1]);
        EXPECT_LE(rect[2], c.usable[2]);
        EXPECT_LE(rect[3], c.usable[3]);
        // The client's width and height, outside the 8 and 46 of frame, must keep 4:3 within a
        // rounding error of 4.
        EXPECT_LE(abs((rect[2] - rect[0] - 8) * 3 - (rect[3] - rect[1] - 46) * 4), 4) << "step " << c.k << ": 4:3 kept";
    }

    // Through the window's command on a 1280 x 1024 desktop.
    ASSERT_EQ(harnessBoot(recordingOptions()), STARTUP_OK);
    const int32_t desktop[4] = {0, 0, 1280, 1024};
    // The headless window reports this desktop as its usable area to the window's own scale
    // commands.
    memcpy(gHeadlessWindow.usable, desktop, sizeof desktop);
    for (int32_t command : {MENU_SCALE_200, MENU_SCALE_300}) {
        harnessPostEvent(WINDOW_EVENT_COMMAND, command);
        harnessPumpEvents();
        EXPECT_GE(gHeadlessWindow.rect[0], 0) << command;
        EXPECT_GE(gHeadlessWindow.rect[1], 0) << command;
        EXPECT_LE(gHeadlessWindow.rect[2], 1280) << command;
        EXPECT_LE(gHeadlessWindow.rect[3], 1024) << command;
    }
    harnessShutdown();
}
