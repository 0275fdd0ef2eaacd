/*
 * Gives each colour space its value ranges and family, and turns the calibrated, Lab and XYZ
 * spaces into Little CMS profiles built from their stored numbers. A managed conversion asks such
 * a space for MakeEngineProfile, closes the handle itself, and uses GetEngineProfileKey to find a
 * transform it has built before. Whatever shapes a profile therefore has to show in the key as
 * well. The ICC-based spaces build nothing: they own a reader, and a clone gets a reader over its
 * own copy of the bytes.
 */
#include "GCColorSpace.h"

#include <lcms2.h>

#include <cstdio>

#include "GBuffer.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"

namespace {

void GCAppendPairs(GTable<double>& out, int32_t count, double low, double high) {
    for (int32_t i = 0; i < count; ++i) {
        out.Append(low);
        out.Append(high);
    }
}

// A chromaticity from an XYZ triple; D50 for a triple that has none.
cmsCIExyY GCChromaticity(const double xyz[3]) {
    const double sum = xyz[0] + xyz[1] + xyz[2];
    // Written as a negation so that a NaN sum takes the D50 way too, and the divisions below never
    // meet zero.
    if (!(sum > 0.0)) return *cmsD50_xyY();
    cmsCIExyY out;
    out.x = xyz[0] / sum;
    out.y = xyz[1] / sum;
    // Only the direction of the triple counts; its brightness is dropped. White 0.9642, 1, 0.8249
    // sums to 2.7891 and gives x 0.3457, y 0.3585.
    out.Y = 1.0;
    return out;
}

void GCAppendKey(std::string& key, const double* values, int count) {
    char text[32];
    for (int i = 0; i < count; ++i) {
        // The comma keeps neighbours apart, so 1, 23 and 12, 3 give different keys. Values that
        // agree to nine significant digits count as equal.
        std::snprintf(text, sizeof text, "%.9g,", values[i]);
        key += text;
    }
}

// Zero, negative and NaN gammas become a straight line, since the comparison fails for all three.
double GCUsableGamma(double gamma) { return gamma > 0.0 ? gamma : 1.0; }

void GCCopy(double* to, const double* from, int count) {
    for (int i = 0; i < count; ++i) to[i] = from[i];
}

}  // namespace

GCColorSpace::~GCColorSpace() = default;

void GCColorSpace::GetRanges(GTable<double>& out) const {
    out.RemoveAll();
    GCAppendPairs(out, GetComponentCount(), 0.0, 1.0);
}

// A model outside the list, kICCBased among them, has no family and gives 0, which the device
// formulas refuse.
int32_t GCColorSpace::GetFamily() const {
    switch (GetModel()) {
        case kGray:
        case kCalGray:
        case kICCBasedGray: return kGray;
        case kRGB:
        case kCalRGB:
        case kICCBasedRGB: return kRGB;
        case kCMYK:
        case kICCBasedCMYK: return kCMYK;
        case kLab:
        case kICCBasedLab: return kLab;
        case kXYZ: return kXYZ;
        default: return 0;
    }
}

bool GCColorSpace::IsDevice() const {
    const int32_t model = GetModel();
    return model == kGray || model == kRGB || model == kCMYK;
}

GCCalGray::GCCalGray(const double white[3], const double black[3], double gamma) : fGamma(gamma) {
    GCCopy(fWhite, white, 3);
    GCCopy(fBlack, black, 3);
}

void* GCCalGray::MakeEngineProfile() const {
    const cmsCIExyY white = GCChromaticity(fWhite);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, GCUsableGamma(fGamma));
    if (!curve) return nullptr;
    cmsHPROFILE profile = cmsCreateGrayProfile(&white, curve);
    // The profile keeps its own copy of the curve, so this one is freed whether or not the profile
    // was made.
    cmsFreeToneCurve(curve);
    return profile;
}

// The black point is absent here because the profile does not use it either: spaces that differ
// only there share one transform.
std::string GCCalGray::GetEngineProfileKey() const {
    std::string key = "CalGray:";
    GCAppendKey(key, fWhite, 3);
    GCAppendKey(key, &fGamma, 1);
    return key;
}

GCCalRGB::GCCalRGB(const double white[3], const double black[3], const double gamma[3], const double matrix[9]) {
    GCCopy(fWhite, white, 3);
    GCCopy(fBlack, black, 3);
    GCCopy(fGamma, gamma, 3);
    GCCopy(fMatrix, matrix, 9);
}

void* GCCalRGB::MakeEngineProfile() const {
    const cmsCIExyY white = GCChromaticity(fWhite);
    cmsCIExyYTRIPLE primaries;
    primaries.Red = GCChromaticity(fMatrix);
    primaries.Green = GCChromaticity(fMatrix + 3);
    primaries.Blue = GCChromaticity(fMatrix + 6);
    cmsToneCurve* curves[3] = {};
    for (int i = 0; i < 3; ++i) curves[i] = cmsBuildGamma(nullptr, GCUsableGamma(fGamma[i]));
    cmsHPROFILE profile = nullptr;
    if (curves[0] && curves[1] && curves[2]) profile = cmsCreateRGBProfile(&white, &primaries, curves);
    // Each curve can fail on its own, so those that were built are freed even when no profile came
    // of them.
    for (cmsToneCurve* curve : curves)
        if (curve) cmsFreeToneCurve(curve);
    return profile;
}

std::string GCCalRGB::GetEngineProfileKey() const {
    std::string key = "CalRGB:";
    GCAppendKey(key, fWhite, 3);
    GCAppendKey(key, fGamma, 3);
    GCAppendKey(key, fMatrix, 9);
    return key;
}

GCLab::GCLab(const double white[3], const double black[3], const double ranges[6]) {
    GCCopy(fWhite, white, 3);
    GCCopy(fBlack, black, 3);
    GCCopy(fRanges, ranges, 6);
}

GCLab* GCLab::MakeD50() {
    const cmsCIEXYZ* d50 = cmsD50_XYZ();
    const double white[3] = {d50->X, d50->Y, d50->Z};
    const double black[3] = {0, 0, 0};
    const double ranges[6] = {0, 100, -128, 127, -128, 127};
    return new GCLab(white, black, ranges);
}

void GCLab::GetRanges(GTable<double>& out) const {
    out.RemoveAll();
    out.AppendRange(fRanges, 6);
}

void* GCLab::MakeEngineProfile() const {
    const cmsCIExyY white = GCChromaticity(fWhite);
    return cmsCreateLab4Profile(&white);
}

// The ranges stay out of the key, as the profile depends on the white point alone.
std::string GCLab::GetEngineProfileKey() const {
    std::string key = "Lab:";
    GCAppendKey(key, fWhite, 3);
    return key;
}

void GCXYZ::GetRanges(GTable<double>& out) const {
    out.RemoveAll();
    GCAppendPairs(out, 3, 0.0, 2.0);
}

void* GCXYZ::MakeEngineProfile() const { return cmsCreateXYZProfile(); }

GCICCBased::GCICCBased(GICCProfileReader* profile) : fProfile(profile) {}

GCICCBased::~GCICCBased() = default;

int32_t GCICCBased::GetComponentCount() const {
    switch (GetModel()) {
        case kICCBasedGray: return 1;
        case kICCBasedCMYK: return 4;
        // RGB and Lab profiles both have three components.
        default: return 3;
    }
}

GICCProfileReader* GCICCBased::ReaderOver(GInStream* stream) { return new GICCProfileReader(stream, true); }

GICCProfileReader* GCICCBased::CopyProfile() const {
    if (!fProfile) return new GICCProfileReader(nullptr, false);
    return new GICCProfileReader(new GMemoryInStream(new GBuffer(fProfile->GetData())), true);
}

void GCICCBasedLab::GetRanges(GTable<double>& out) const {
    out.RemoveAll();
    const double ranges[6] = {0, 100, -128, 127, -128, 127};
    out.AppendRange(ranges, 6);
}
