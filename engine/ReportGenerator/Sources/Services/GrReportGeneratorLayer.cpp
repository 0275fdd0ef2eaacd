#include "GrReportGeneratorLayer.h"

#include "GPathName.h"

namespace {

struct RgLayerState {
    int32_t fontSupport = 0;
    int32_t starts = 0;
    GPathName alternateFonts;
};

RgLayerState& RgState() {
    static RgLayerState state;
    return state;
}

}  // namespace

bool GrReportGeneratorLayer::StartFontSupport() {
    ++RgState().fontSupport;
    return true;
}

void GrReportGeneratorLayer::StopFontSupport() {
    RgLayerState& state = RgState();
    if (state.fontSupport > 0) --state.fontSupport;
}

int32_t GrReportGeneratorLayer::GetFontSupportCount() { return RgState().fontSupport; }

void GrReportGeneratorLayer::SetAlternateFontsFile(const GPathName& file) { RgState().alternateFonts = file; }

const GPathName& GrReportGeneratorLayer::GetAlternateFontsFile() { return RgState().alternateFonts; }

bool GrReportGeneratorLayer::Start() {
    RgLayerState& state = RgState();
    ++state.starts;
    return true;
}

void GrReportGeneratorLayer::Stop() {
    RgLayerState& state = RgState();
    if (state.starts > 0) --state.starts;
}

int32_t GrReportGeneratorLayer::GetStartCount() { return RgState().starts; }
