#pragma once
// Colour management from sRGB to Ghostscript's default CMYK, for tests that
// compare conversions with what transicc gives for the same two profiles.
#include <fstream>

#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace govmanaged {

constexpr const char* kRGBProfile = "/usr/share/color/icc/ghostscript/srgb.icc";
constexpr const char* kCMYKProfile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// Whether transicc and both profiles are there.
inline bool HaveRGBToCMYK() {
    return ovtest::HaveTool("transicc") && std::ifstream(kRGBProfile) && std::ifstream(kCMYKProfile);
}

// Colour management on for objects in the top level: relative
// colorimetric, the RGB profile for sources and the CMYK one for targets.
inline void ManageRGBToCMYK() {
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.SetCMMMode(1, GCColorManipulation::kObjects);
    context.SetRenderingIntent(3, GCColorManipulation::kObjects);
    context.SetProfile(3, 0, new GICCProfileReader(GPathName(kRGBProfile)), GCColorManipulation::kObjects);
    context.SetProfileMode(3, 0, 1, GCColorManipulation::kObjects);
    context.SetProfile(4, 1, new GICCProfileReader(GPathName(kCMYKProfile)), GCColorManipulation::kObjects);
    context.SetProfileMode(4, 1, 1, GCColorManipulation::kObjects);
}

}  // namespace govmanaged
