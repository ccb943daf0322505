// The log's lines, taken by a sink instead of stderr.
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/held_reports.h"
#include "platform/window.h"

namespace {

std::vector<std::string> sLines;

void keepLine(const char* line) { sLines.push_back(line); }

}  // namespace

// A message box's report reaches the sink in UTF-8, and nothing of it
// reaches stderr; with the sink taken away, stderr has the lines again.
TEST(LogSink, TakesEveryLineInsteadOfStderr) {
    sLines.clear();
    const WindowBackend* previous = gWindow;
    gWindow = &WINDOW_HEADLESS;
    headlessWindowReset();
    logSetSink(keepLine);
    testing::internal::CaptureStderr();
    logLine("count %d", 3);
    showMessageBox("\x83\x65\x83\x58\x83\x67", "error", MESSAGE_BOX_OK);   // テスト
    std::string written = testing::internal::GetCapturedStderr();
    logSetSink(nullptr);
    gWindow = previous;
    EXPECT_EQ(written, "");
    ASSERT_EQ(sLines.size(), 2u);
    EXPECT_EQ(sLines[0], "count 3");
    EXPECT_EQ(sLines[1], "error: \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");

    testing::internal::CaptureStderr();
    logLine("back");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "back\n");
    EXPECT_EQ(sLines.size(), 2u);
}

// A thread that holds its reports (a start-up worker) writes no line and
// shows no box; the main thread gives them out later, lines and boxes in the
// order they were made, and the box as shown there. Lines the thread makes
// after letting go, and other threads' lines, go out as they come.
TEST(HeldReports, ComeOutInTheirOrderOnlyWhenGivenOut) {
    sLines.clear();
    const WindowBackend* previous = gWindow;
    gWindow = &WINDOW_HEADLESS;
    headlessWindowReset();
    logSetSink(keepLine);
    HeldReports held;
    int32_t answer = -1;
    std::thread worker([&] {
        holdReportsOnThisThread(&held);
        logLine("first %d", 1);
        answer = showMessageBox("\x83\x65\x83\x58\x83\x67", "error", MESSAGE_BOX_OK);   // テスト
        logLine("last");
        holdReportsOnThisThread(nullptr);
        logLine("let go");
    });
    worker.join();
    logLine("main");
    EXPECT_EQ(answer, MESSAGE_BOX_ANSWER_OK);
    EXPECT_EQ(gHeadlessMessageBoxes.total, 0);
    EXPECT_EQ(sLines, (std::vector<std::string>{"let go", "main"}));

    giveOutHeldReports(held);
    logSetSink(nullptr);
    gWindow = previous;
    EXPECT_EQ(sLines, (std::vector<std::string>{"let go", "main", "first 1", "error: \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88",
                                                "last"}));
    ASSERT_EQ(gHeadlessMessageBoxes.total, 1);
    EXPECT_STREQ(gHeadlessMessageBoxes.boxes[0].caption, "error");
    EXPECT_TRUE(held.reports.empty());
}
