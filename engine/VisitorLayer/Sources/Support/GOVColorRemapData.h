#pragma once
// One rule of a colour-remap table: which colours it takes (a colour space,
// a specific colour, a colour range, a special range or all other colours)
// and what becomes of them (kept, replaced by a specific colour, converted
// to a colour space). A new rule takes the colours of DeviceRGB and keeps
// them. The tables that the fixes copy are built from these records.
#include <cstdint>
#include <string>

#include "GOColorSpec.h"

class GOVColorRemapData {
public:
    enum SourceKind : int32_t {
        kSourceColorSpace = 1000,
        kSourceSpecificColor = 1001,
        kSourceColorRange = 1002,
        kSourceSpecialRange = 1003,
        kSourceAllOther = 1004,
    };
    enum SpecialRange : int32_t {
        // RGB colours with three equal components, CMYK colours with equal,
        // non-zero cyan, magenta and yellow.
        kRangeGray = 3000,
        // RGB black and impure CMYK black.
        kRangeBlack = 3001,
    };
    enum TargetKind : int32_t {
        kTargetKeep = 2000,
        kTargetSpecificColor = 2001,
        kTargetColorSpace = 2002,
    };
    enum ColorSpaceCode : int32_t {
        kDeviceGray = 1,
        kDeviceRGB = 2,
        kDeviceCMYK = 3,
        kCalGray = 4,
        kCalRGB = 5,
        kLab = 6,
        kICCBased = 7,
        kSeparation = 8,
        kDeviceN = 9,
        kIndexed = 10,
        kPattern = 11,
    };

    GOVColorRemapData() = default;

    int32_t GetSourceKind() const { return fSourceKind; }
    void SetSourceKind(int32_t kind) { fSourceKind = kind; }
    int32_t GetSourceColorSpace() const { return fSourceColorSpace; }
    void SetSourceColorSpace(int32_t code) { fSourceColorSpace = code; }
    int32_t GetSpecialRange() const { return fSpecialRange; }
    void SetSpecialRange(int32_t range) { fSpecialRange = range; }
    // On: ICC-based colours whose base space is RGB or CMYK fall into the
    // special range too.
    bool GetSpecialRangeIncludesICC() const { return fSpecialRangeICC; }
    void SetSpecialRangeIncludesICC(bool on) { fSpecialRangeICC = on; }
    int32_t GetTargetKind() const { return fTargetKind; }
    void SetTargetKind(int32_t kind) { fTargetKind = kind; }
    int32_t GetTargetColorSpace() const { return fTargetColorSpace; }
    void SetTargetColorSpace(int32_t code) { fTargetColorSpace = code; }
    const GOColorSpec& GetTargetColor() const { return fTargetColor; }
    void SetTargetColor(const GOColorSpec& color) { fTargetColor = color; }
    // For a Separation source: whether the separations None and All and the
    // process-colour separations count. A colour with a spot colourant
    // always does.
    bool GetIncludeNone() const { return fIncludeNone; }
    void SetIncludeNone(bool on) { fIncludeNone = on; }
    bool GetIncludeAll() const { return fIncludeAll; }
    void SetIncludeAll(bool on) { fIncludeAll = on; }
    bool GetIncludeProcess() const { return fIncludeProcess; }
    void SetIncludeProcess(bool on) { fIncludeProcess = on; }

    // Every field, in the order above, as "name=value" words.
    std::string Describe() const;

private:
    int32_t fSourceKind = kSourceColorSpace;
    int32_t fSourceColorSpace = kDeviceRGB;
    int32_t fSpecialRange = kRangeBlack;
    bool fSpecialRangeICC = true;
    int32_t fTargetKind = kTargetKeep;
    int32_t fTargetColorSpace = kDeviceCMYK;
    GOColorSpec fTargetColor;
    bool fIncludeNone = true;
    bool fIncludeAll = true;
    bool fIncludeProcess = true;
};
