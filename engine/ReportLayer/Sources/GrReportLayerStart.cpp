/*
 * Keeps one count for the process, so that nested starts and stops reach the object model only at
 * the outermost pair.
 */
#include "GrReportLayerStart.h"

#include <cstdint>

#include "GOInitialize.h"
#include "GrReportStrings.h"

namespace {
int32_t gGrReportLayerStarts = 0;
}  // namespace

bool GrReportLayerStart() {
    if (gGrReportLayerStarts > 0) {
        ++gGrReportLayerStarts;
        return true;
    }
    const bool started = GOInitialize();
    // The count stays 0 here, so a later start tries again.
    if (!started) return false;
    ++gGrReportLayerStarts;
    GrRegisterReportStrings();
    return true;
}

bool GrReportLayerStop() {
    if (gGrReportLayerStarts == 0) return true;
    if (--gGrReportLayerStarts == 0) GOTerminate();
    return true;
}

int GrReportLayerCount() { return gGrReportLayerStarts; }
