#pragma once
// The categories of record configurations, by code: 0 "None", 1 "Custom",
// 2 "Fix", 3 "Check", 4 "FontInfo", 5 "ColorInfo", 6 "ImageInfo",
// 7 "OPIInfo", 8 "ColourRetouchInfo", 9 "GeneralDocInfo",
// 10 "EngineFlavorInfo", 11 "PageBoxInfo", 12 "OutputIntentInfo",
// 13 "Failure", 14 "AnticipatedFailure", 15 "SignOff", 16 "ColorPageRanges".
#include <cstdint>

#include "GBuffer.h"

class GrReportCategory {
public:
    enum Code : int32_t {
        kNone = 0,
        kCustom = 1,
        kFix = 2,
        kCheck = 3,
        kFontInfo = 4,
        kColorInfo = 5,
        kImageInfo = 6,
        kOPIInfo = 7,
        kColourRetouchInfo = 8,
        kGeneralDocInfo = 9,
        kEngineFlavorInfo = 10,
        kPageBoxInfo = 11,
        kOutputIntentInfo = 12,
        kFailure = 13,
        kAnticipatedFailure = 14,
        kSignOff = 15,
        kColorPageRanges = 16,
        kCodeCount = 17
    };

    GrReportCategory() = delete;
    // Null outside 0 to 16.
    static const char* GetName(int32_t code);
    // The code of a name (byte for byte), 0 for a name that is none.
    static int32_t FromName(const GBuffer& name);
};
