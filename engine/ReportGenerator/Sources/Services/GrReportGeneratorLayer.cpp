#include "GrReportGeneratorLayer.h"

#include "GPathName.h"
#include "GrCheckHelpLinks.h"
#include "GrPDFReportAltFontHolder.h"
#include "ReportStringTable.h"

namespace {

struct RgLayerState {
    int32_t fontSupport = 0;
    int32_t starts = 0;
};

RgLayerState& RgState() {
    static RgLayerState state;
    return state;
}

}  // namespace

bool GrReportGeneratorLayer::StartFontSupport() {
    RgLayerState& state = RgState();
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

bool GrReportGeneratorLayer::Start() {
    RgLayerState& state = RgState();
    if (state.starts > 0) {
        ++state.starts;
        return true;
    }
    RegisterReportStrings();
    InitReportGlobals();
    try {
        if (GrPDFReportAltFontHolder* holder = GrPDFReportAltFontHolder::GetInstance()) holder->LoadAlternateFonts();
    } catch (...) {
        ReleaseReportGlobals();
        throw;
    }
    state.starts = 1;
    return true;
}

void GrReportGeneratorLayer::Stop() {
    RgLayerState& state = RgState();
    if (state.starts == 0) return;
    if (--state.starts == 0) ReleaseReportGlobals();
}

int32_t GrReportGeneratorLayer::GetStartCount() { return RgState().starts; }
