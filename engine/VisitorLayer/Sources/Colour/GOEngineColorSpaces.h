#pragma once
// The colour engine's spaces for the colour spaces of a document, the ICC
// profiles embedded in ICCBased spaces, the process-wide list of colour
// problems met on the way and the missing-profile errors of conversions.
#include <cstdint>

#include "GTable.h"

class GCCalGray;
class GCCalRGB;
class GCColorSpace;
class GCLab;
class GICCProfileReader;
class GOColorSpaceResource;
class GOICCSpace;
class GString;

// One entry of the colour problem list.
struct GOColorProblem {
    int32_t message = 0;
    int32_t flag = 0;
};

// A new engine space (the caller owns it) standing for the space, or null:
// device, calibrated and Lab spaces have one; an ICCBased space the space of
// its profile, or the device space of its component count when the profile
// is unusable; other families none.
GCColorSpace* MakeEngineColorSpace(GOColorSpaceResource* space);
// The engine space of the embedded profile, or null: the profile must be an
// ICC profile whose colour space fits the component count (1 gray, 3 RGB or
// Lab, 4 CMYK); one that does not is recorded as 1200010 (flag 0).
GCColorSpace* MakeICCEngineColorSpace(GOICCSpace* space);
GCCalGray* MakeCalGrayEngineSpace(GOColorSpaceResource* space);
GCCalRGB* MakeCalRGBEngineSpace(GOColorSpaceResource* space);
GCLab* MakeLabEngineSpace(GOColorSpaceResource* space);

// A new reader over an in-memory copy of the embedded profile, or null when
// the stream holds no ICC profile or more than the reader takes.
GICCProfileReader* LoadICCProfile(GOICCSpace* space);
// The profile's description; false (1200010 recorded, flag 1) when the
// stream holds no ICC profile, and false without a stream.
bool GetICCProfileDescription(GOICCSpace* space, GString& out);
// The document kind of the profile's colour space (520, 513, 514, 1028), or 0.
int32_t GetICCProcessKind(GOICCSpace* space);
// The model of the ICC engine space (10 to 13), or 0.
int32_t GetICCEngineModel(GOICCSpace* space);

void ReportColorProblem(int32_t message, int32_t flag);
// The list, oldest first; it lives for the whole process.
const GTable<GOColorProblem>& GetColorProblems();

// Raises the missing-profile error of the model: 1121011 gray (2), 1121012
// RGB (3), 1121013 CMYK (4), 1121014 Lab (8), 1112023 for any other.
[[noreturn]] void RaiseMissingProfile(int32_t model);
