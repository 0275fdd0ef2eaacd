/*
 * Translates between category codes and names through one table indexed by code.
 */
#include "GrReportCategory.h"

#include "GrValue.h"

namespace {

// The position is the code: entry 3 is "Check". A new name must take the same place here as its
// code in the enum, and kCodeCount must grow with it.
const char* const kGrReportCategoryNames[GrReportCategory::kCodeCount] = {
    "None",          "Custom",         "Fix",         "Check",          "FontInfo",
    "ColorInfo",     "ImageInfo",      "OPIInfo",     "ColourRetouchInfo", "GeneralDocInfo",
    "EngineFlavorInfo", "PageBoxInfo", "OutputIntentInfo", "Failure",   "AnticipatedFailure",
    "SignOff",       "ColorPageRanges"};

}  // namespace

const char* GrReportCategory::GetName(int32_t code) {
    return code >= 0 && code < kCodeCount ? kGrReportCategoryNames[code] : nullptr;
}

int32_t GrReportCategory::FromName(const GBuffer& name) {
    const int32_t code = GrIndexOfName(name, kGrReportCategoryNames, kCodeCount);
    return code < 0 ? kNone : code;
}
