#pragma once
// Reports objects of a kind (0 text and line art, 1 images, 2 any object, 3
// transparency groups) in a colour type: 0 RGB, 1 CMYK, 2 indexed, 3
// device-specific, 4 and 5 calibrated, 6 gray, 7 calibrated gray, 8
// calibrated RGB, 9 Lab, 10 ICC based, 11 pattern or shading, 12 spot, 13
// RGB gray or impure CMYK gray, 14 RGB black or impure CMYK black, 15
// NChannel. With the last flag a DeviceN space of process colourants only
// does not count as spot.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckColorType : public GOVDeclaredVisitor {
public:
    GOVCheckColorType(int32_t elementType, int32_t colorType, int32_t flag, int32_t ignoreDeviceNProcessColors)
        : GOVDeclaredVisitor("GOVCheckColorType", kFamilyCheck, IdentityOf(elementType, colorType),
                             {elementType, colorType, flag, ignoreDeviceNProcessColors}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckColorType(*this); }
    int32_t GetElementType() const { return GetInteger(0); }
    int32_t GetColorType() const { return GetInteger(1); }
    int32_t GetFlag() const { return GetInteger(2); }
    int32_t GetIgnoreDeviceNProcessColors() const { return GetInteger(3); }

    // ICC-based colours are tested through their alternate colour space too
    // (for the special ranges).
    void SetIncludeICCBased(bool on) { SetOption("IncludeICCBased", on); }
    bool GetIncludeICCBased() const { return GetOption("IncludeICCBased"); }

    // 2078 for any object; text and line art in types 0 to 4: 1135 to 1139;
    // images in types 0 to 4: 1140 to 1144; -1 otherwise.
    static int32_t IdentityOf(int32_t elementType, int32_t colorType) {
        if (elementType == 2) return 2078;
        if (colorType < 0 || colorType > 4) return -1;
        if (elementType == 0) return 1135 + colorType;
        if (elementType == 1) return 1140 + colorType;
        return -1;
    }
};
