/*
 * Brings the report layer up on the first start and takes it down on the last stop; one static
 * count decides which calls do the work. A nested start returns true at once, whatever the first
 * start reported.
 */
#include "GrReportStartUp.h"

#include "GcpVudurudizData.h"
#include "GrCheckHelpLinks.h"
#include "GrPDFReportAltFontHolder.h"
#include "GrReportGeneratorLayer.h"
#include "GrReportLayerStart.h"
#include "GrReportToolManager.h"
#include "GtxTextLayout.h"
#include "ReportStringTable.h"

namespace {

int32_t gGrReportStarts = 0;

}  // namespace

bool GrReportStartUp() {
    if (gGrReportStarts++ > 0) return true;
    const bool database = GrReportLayerStart();
    const bool textLayout = GtxTextLayoutStartUp();
    RegisterReportStrings();
    GrReportGeneratorLayer::StartFontSupport();
    InitReportGlobals();
    try {
        // The fonts of the alternate-fonts file handed over before the start.
        if (GrPDFReportAltFontHolder* holder = GrPDFReportAltFontHolder::GetInstance()) holder->LoadAlternateFonts();
        GcpVudurudizDataStartUp();
    } catch (...) {
        // The count is already raised here, so this stop lowers it again and runs the whole
        // teardown before the exception goes on to the caller.
        GrReportShutDown();
        throw;
    }
    return database && textLayout;
}

bool GrReportShutDown() {
    if (gGrReportStarts == 0) return true;
    if (--gGrReportStarts > 0) return true;
    GcpVudurudizDataShutDown();
    ReleaseReportGlobals();
    GrReportToolManager::Release();
    GrReportGeneratorLayer::StopFontSupport();
    GtxTextLayoutShutDown();
    GrReportLayerStop();
    return true;
}

int32_t GrReportStartUpCount() { return gGrReportStarts; }
