/*
 * Brings up the report layer and then the visitor layer as one counted unit, and hands this start
 * and stop to the certify workflow as callbacks.
 */
#include "GrProcessingLayer.h"

#include "GOVLayer.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GrReportLayerStart.h"

namespace {
int32_t gGrProcessingStarts = 0;
}  // namespace

bool GrProcessingLayerStart() {
    if (gGrProcessingStarts > 0) {
        ++gGrProcessingStarts;
        return true;
    }
    if (!GrReportLayerStart()) return false;
    try {
        // A plain refusal leaves only the report layer to take back.
        if (!GOVLayerStart()) {
            GrReportLayerStop();
            return false;
        }
    } catch (...) {
        // The visitor layer counts a start whose registrations threw.
        GOVLayerStop();
        GrReportLayerStop();
        throw;
    }
    // Counted only once both layers are up, so a failed start needs no matching stop.
    ++gGrProcessingStarts;
    return true;
}

void GrProcessingLayerStop() {
    if (gGrProcessingStarts == 0) return;
    if (--gGrProcessingStarts > 0) return;
    GOVLayerStop();
    GrReportLayerStop();
}

int32_t GrProcessingLayerCount() { return gGrProcessingStarts; }

void GrRegisterProcessingLayer() {
    GcwtCertifyWorkflowCoreImp::SetProcessingLayer(&GrProcessingLayerStart, &GrProcessingLayerStop);
}
