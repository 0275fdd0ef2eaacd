/*
 * Holds the process-wide change logger and box logger, plus the switch that mutes change logging.
 * Callers fetch a logger with the getters at the moment they log, so a swap or a mute takes effect
 * at the next fetch. The globals own what is installed: a setter takes over the pointer and
 * deletes the one before it.
 */
#include "GOVChangeLogger.h"

#include <algorithm>

namespace {
GOVChangeLogger* gGOVChangeLoggerInstalled = nullptr;
bool gGOVChangeLoggingEnabled = true;
GOVBBoxLogger* gGOVBBoxLoggerInstalled = nullptr;

GOVChangeLoggerNull& GOVChangeLoggerSwitchedOff() {
    static GOVChangeLoggerNull logger;
    return logger;
}
}  // namespace

GOVChangeLogger::~GOVChangeLogger() = default;

GOVChangeLogger* GetChangeLogger() {
    // The switch leaves the installed logger in place, so switching logging on again brings back
    // the same one.
    if (!gGOVChangeLoggingEnabled) return &GOVChangeLoggerSwitchedOff();
    if (!gGOVChangeLoggerInstalled) gGOVChangeLoggerInstalled = new GOVChangeLoggerNull();
    return gGOVChangeLoggerInstalled;
}

void SetChangeLogger(GOVChangeLogger* logger) {
    // Installing the current logger again must do nothing, or the delete below would free the
    // logger just kept.
    if (logger == gGOVChangeLoggerInstalled) return;
    GOVChangeLogger* previous = gGOVChangeLoggerInstalled;
    gGOVChangeLoggerInstalled = logger;
    delete previous;
}

bool SetChangeLoggingEnabled(bool enabled) {
    const bool previous = gGOVChangeLoggingEnabled;
    gGOVChangeLoggingEnabled = enabled;
    return previous;
}

void GOVChangeLoggerNull::BeginRun() {}
void GOVChangeLoggerNull::LogChange(GOVisitorBase*) {}
void GOVChangeLoggerNull::LogBoxChange(GOVisitorBase*, const GRectBase<double>&, const GRectBase<double>&) {}
void GOVChangeLoggerNull::LogSignOff(GOVisitorBase*) {}
void GOVChangeLoggerNull::EndRun() {}

GOVBBoxLogger::~GOVBBoxLogger() = default;

GOVBBoxLogger* GetBBoxLogger() { return gGOVBBoxLoggerInstalled; }

void SetBBoxLogger(GOVBBoxLogger* logger) {
    if (logger == gGOVBBoxLoggerInstalled) return;
    GOVBBoxLogger* previous = gGOVBBoxLoggerInstalled;
    gGOVBBoxLoggerInstalled = logger;
    delete previous;
}

void GOVBBoxLoggerNull::LogBoxes(const GRectBase<double>&, const GRectBase<double>&) {}

// Sorts each axis on its own: left 10, right 4, bottom 0, top 7 becomes left 4, bottom 0, right
// 10, top 7.
GRectBase<double> GOVNormalizedBox(const GRectBase<double>& box) {
    return GRectBase<double>(std::min(box.left, box.right), std::min(box.bottom, box.top),
                             std::max(box.left, box.right), std::max(box.bottom, box.top));
}
