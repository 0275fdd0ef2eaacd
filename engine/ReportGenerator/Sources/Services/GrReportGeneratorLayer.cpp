/*
 * Installs and removes the alternate font holder as a static count leaves zero and returns to it.
 * The fonts file goes straight to the holder class and does not depend on the count.
 */
#include "GrReportGeneratorLayer.h"

#include "GPathName.h"
#include "GrPDFReportAltFontHolder.h"

namespace {

struct RgLayerState {
    int32_t fontSupport = 0;
};

RgLayerState& RgState() {
    static RgLayerState state;
    return state;
}

}  // namespace

bool GrReportGeneratorLayer::StartFontSupport() {
    RgLayerState& state = RgState();
    // The test sees the count before it is raised: the start that finds 0 installs a holder, while
    // one that finds 1 only makes it 2.
    if (state.fontSupport++ == 0) GrPDFReportAltFontHolder::SetInstance(new GrPDFReportAltFontHolder());
    return true;
}

void GrReportGeneratorLayer::StopFontSupport() {
    RgLayerState& state = RgState();
    if (state.fontSupport == 0) return;
    if (--state.fontSupport == 0) GrPDFReportAltFontHolder::SetInstance(nullptr);
}

int32_t GrReportGeneratorLayer::GetFontSupportCount() { return RgState().fontSupport; }

void GrReportGeneratorLayer::SetAlternateFontsFile(const GPathName& file) {
    GrPDFReportAltFontHolder::SetAlternateFontsPath(file);
}

const GPathName& GrReportGeneratorLayer::GetAlternateFontsFile() {
    return GrPDFReportAltFontHolder::GetAlternateFontsPath();
}
