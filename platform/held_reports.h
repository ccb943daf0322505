// platform/held_reports.h: log lines and message boxes that a start-up worker
// holds back, for the main thread to give out at the step they belong to, as
// if that step had run there. Boxes held this way must be plain OK boxes: the
// worker goes on as if each were answered (OK, or yes for a yes/no box).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HeldReport {
    bool box;              // a message box; else a log line
    std::string text;      // a box's text (Shift-JIS) or the line (UTF-8)
    std::string caption;   // a box's caption
    int32_t kind;          // a box's MessageBoxKind
};
struct HeldReports {
    std::vector<HeldReport> reports;   // in the order they were made
};

// From now on this thread's log lines and message boxes go into held; null
// lets them out again as they come.
void holdReportsOnThisThread(HeldReports* held);
// The record this thread holds into, or null.
HeldReports* heldReportsOfThisThread();
// Logs the lines and shows the boxes, in their order, and empties held.
void giveOutHeldReports(HeldReports& held);
