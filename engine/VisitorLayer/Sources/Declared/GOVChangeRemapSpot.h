#pragma once
// Remaps a spot colour: kind 0 to gray (a tint t becomes DeviceGray 1 - t),
// 1 to the CMYK equivalent of its own definition, 2 to the fixed CMYK value
// scaled by the tint, 3 to a new spot colour of the target name whose
// alternate is the fixed value. The four values are percentages.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVChangeRemapSpot : public GOVDeclaredVisitor {
public:
    GOVChangeRemapSpot(const GString& spotName, int32_t remapKind, double cyan, double magenta, double yellow,
                       double black, const GString& targetName)
        : GOVDeclaredVisitor("GOVChangeRemapSpot", kFamilyChange, 3191,
                             {spotName, remapKind, cyan, magenta, yellow, black, targetName}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemapSpot(*this); }
    const GString& GetSpotName() const { return GetText(0); }
    int32_t GetRemapKind() const { return GetInteger(1); }
    double GetCyan() const { return GetReal(2); }
    double GetMagenta() const { return GetReal(3); }
    double GetYellow() const { return GetReal(4); }
    double GetBlack() const { return GetReal(5); }
    const GString& GetTargetName() const { return GetText(6); }
};
