#pragma once
// Reports objects of the element type (0 text and line art, 1 images, 2 any
// object, 3 transparency groups) in the colour type (0 RGB, 1 CMYK, 2
// indexed, 3 device-specific, 4 and 5 calibrated, 6 gray, 7 calibrated gray,
// 8 calibrated RGB, 9 Lab, 10 ICC based, 11 pattern or shading, 12 spot, 13
// RGB gray or impure CMYK gray, 14 RGB black or impure CMYK black, 15
// NChannel). With ignoreDeviceNProcessColors a DeviceN space of process
// colorants only is no spot colour.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckColorType : public GOVDeclaredVisitor {
public:
    GOVCheckColorType(int32_t elementType, int32_t colorType, int32_t flag, int32_t ignoreDeviceNProcessColors)
        : GOVDeclaredVisitor("GOVCheckColorType", kFamilyCheck, IdentityOf(elementType, colorType), {elementType, colorType, flag, ignoreDeviceNProcessColors}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckColorType(*this); }

    // ICC-based colours are tested through their alternate colour space too
    // (for the special ranges).
    void SetIncludeICCBased(bool on) { SetOption("IncludeICCBased", on); }
    bool GetIncludeICCBased() const { return GetOption("IncludeICCBased"); }

    // Text and line art of types 0 to 4: 1135 to 1139; images: 1140 to 1144;
    // any object: 2078; -1 otherwise.
    static int32_t IdentityOf(int32_t elementType, int32_t colorType) {
        if (elementType == 2) return 2078;
        if ((elementType == 0 || elementType == 1) && colorType >= 0 && colorType <= 4)
            return 1135 + 5 * elementType + colorType;
        return -1;
    }
};
