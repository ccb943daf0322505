#include "platform/held_reports.h"

#include "platform/log.h"
#include "platform/window.h"

static thread_local HeldReports* tHeld;

void holdReportsOnThisThread(HeldReports* held) { tHeld = held; }

HeldReports* heldReportsOfThisThread() { return tHeld; }

void giveOutHeldReports(HeldReports& held) {
    // Taken first: a box shown below may be held again by this thread.
    std::vector<HeldReport> reports;
    reports.swap(held.reports);
    for (const HeldReport& r : reports) {
        if (r.box) showMessageBox(r.text.c_str(), r.caption.c_str(), r.kind);
        else logLine("%s", r.text.c_str());
    }
}
