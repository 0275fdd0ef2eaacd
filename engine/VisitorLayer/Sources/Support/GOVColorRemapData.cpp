#include "GOVColorRemapData.h"

#include <cstdio>

#include "GBuffer.h"
#include "GString.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOSeparationSpace.h"

namespace {

// "none", or the space's family (with a separation's colourant name) and
// the components of the value.
std::string GOVRemapDataDescribeColor(const GOColorSpec& color) {
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space) return "none";
    GBuffer family;
    space->GetFamilyName(family);
    std::string out = GBufferToStdString(family);
    if (auto* separation = dynamic_cast<GOSeparationSpace*>(space)) {
        GBuffer colorant;
        separation->GetColorantName(colorant);
        out += "(" + GBufferToStdString(colorant) + ")";
    }
    out += "[";
    if (const GOColorValue* value = color.GetValue()) {
        GTable<double> components;
        value->AppendComponents(components);
        for (int32_t i = 0; i < components.Count(); ++i) {
            char text[40];
            std::snprintf(text, sizeof(text), "%g", components[i]);
            out += (i ? " " : "") + std::string(text);
        }
    }
    return out + "]";
}

}  // namespace

std::string GOVColorRemapData::Describe() const {
    using std::to_string;
    return "source=" + to_string(fSourceKind) + " space=" + to_string(fSourceColorSpace) +
           " range=" + to_string(fSpecialRange) + " rangeICC=" + (fSpecialRangeICC ? "1" : "0") +
           " target=" + to_string(fTargetKind) + " targetSpace=" + to_string(fTargetColorSpace) +
           " color=" + GOVRemapDataDescribeColor(fTargetColor) + " none=" + (fIncludeNone ? "1" : "0") +
           " all=" + (fIncludeAll ? "1" : "0") + " process=" + (fIncludeProcess ? "1" : "0");
}
