#pragma once
// Selects objects whose fill (checkWhat 1) or stroke (2) colour lies in the
// component ranges of a colour space type: one gray component (520), three
// RGB components (513; the converted-values option converts the colour to
// DeviceRGB first), four CMYK components (flag 0: DeviceCMYK 514; flag 1: a
// DeviceN colour whose process colorants take the ranges and whose other
// colorants are 0, 64), or a separation tint (32) with its colorant choice.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVSelectColorRange : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1229;

    // One gray component.
    GOVSelectColorRange(double from, double to, int32_t checkWhat, int32_t colorSpaceType)
        : GOVDeclaredVisitor("GOVSelectColorRange", kFamilySelect, kIdentity, {from, to, checkWhat, colorSpaceType}) {}
    // Three RGB components.
    GOVSelectColorRange(double from1, double to1, double from2, double to2, double from3, double to3,
                        int32_t checkWhat, int32_t colorSpaceType)
        : GOVDeclaredVisitor("GOVSelectColorRange", kFamilySelect, kIdentity,
                             {from1, to1, from2, to2, from3, to3, checkWhat, colorSpaceType}) {}
    // Four components; deviceN 0 DeviceCMYK, 1 the process colorants of DeviceN.
    GOVSelectColorRange(double from1, double to1, double from2, double to2, double from3, double to3, double from4,
                        double to4, int32_t checkWhat, int32_t deviceN)
        : GOVDeclaredVisitor("GOVSelectColorRange", kFamilySelect, kIdentity,
                             {from1, to1, from2, to2, from3, to3, from4, to4, checkWhat, deviceN}) {}
    // A separation tint: choice 3 the colorant "Black", 4 with
    // selectAllSpotColors on any colorant but "None".
    GOVSelectColorRange(double from, double to, int32_t checkWhat, int32_t selectAllSpotColors, int32_t colorantChoice,
                        const GString& colorant)
        : GOVDeclaredVisitor("GOVSelectColorRange", kFamilySelect, kIdentity,
                             {from, to, checkWhat, selectAllSpotColors, colorantChoice, colorant}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectColorRange(*this); }

    void SetCheckConvertedValues(bool on) { SetOption("CheckConvertedValues", on); }
    bool GetCheckConvertedValues() const { return GetOption("CheckConvertedValues"); }
};
