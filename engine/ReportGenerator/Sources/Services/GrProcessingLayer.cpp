/*
 * Counts nested starts in one static number without a lock, and touches the two layers only when
 * that number leaves zero or returns to it.
 */
#include "GrProcessingLayer.h"

#include "GOVLayer.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GrReportStartUp.h"

namespace {
int32_t gGrProcessingStarts = 0;
}  // namespace

bool GrProcessingLayerStart() {
    if (gGrProcessingStarts > 0) {
        ++gGrProcessingStarts;
        return true;
    }
    if (!GrReportStartUp()) {
        // The report layer counts a start that failed.
        GrReportShutDown();
        return false;
    }
    try {
        if (!GOVLayerStart()) {
            GrReportShutDown();
            return false;
        }
    } catch (...) {
        // The visitor layer counts a start whose registrations threw.
        GOVLayerStop();
        GrReportShutDown();
        throw;
    }
    // Reached only when both layers run, so after a failed start the count is still 0 and the next
    // call tries again in full.
    ++gGrProcessingStarts;
    return true;
}

void GrProcessingLayerStop() {
    if (gGrProcessingStarts == 0) return;
    // After two starts the first stop lowers 2 to 1 and returns here; the second goes on to stop
    // the layers.
    if (--gGrProcessingStarts > 0) return;
    GOVLayerStop();
    GrReportShutDown();
}

int32_t GrProcessingLayerCount() { return gGrProcessingStarts; }

void GrRegisterProcessingLayer() {
    GcwtCertifyWorkflowCoreImp::SetProcessingLayer(&GrProcessingLayerStart, &GrProcessingLayerStop);
}
