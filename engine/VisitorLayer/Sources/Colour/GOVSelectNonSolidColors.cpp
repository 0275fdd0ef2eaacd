/*
 * Judges an object by the colours it paints with and takes it as soon as one of them is not made
 * purely of full or absent ink. The path, text and image hooks pick the colours in use and hand
 * them to IsNonSolid, which decides by colour space. A coloured tiling pattern has no value to
 * test, so its content is gathered into a report and the colours found there go back through
 * IsNonSolid. The list of open patterns is the one state those nested calls share, and it is empty
 * again once the outermost call ends.
 */
#include "GOVSelectNonSolidColors.h"

#include <algorithm>
#include <memory>

#include "GOColorInfoReport.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOTilingColorSpace.h"
#include "GOVGatherColorInfo.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GToleranceComparator.h"

namespace {

constexpr int32_t kGOVNonSolidName = 410635;
// Coloured patterns painting patterns painting patterns: deeper than any
// sound file needs.
constexpr size_t kGOVNonSolidMaxPatternDepth = 16;

}  // namespace

GOVSelectNonSolidColors::GOVSelectNonSolidColors() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
}

// Copies the base only, so a clone starts with no open patterns, even when the source is in the
// middle of judging one.
GOVSelectNonSolidColors::GOVSelectNonSolidColors(const GOVSelectNonSolidColors& other) : GOVDefaultSelect(other) {
    SetIdentityNumber(kIdentity);
}

void GOVSelectNonSolidColors::Register() { GOVRegistry::RegisterPrototype(new GOVSelectNonSolidColors()); }

GOVisitorBase* GOVSelectNonSolidColors::Clone() const { return new GOVSelectNonSolidColors(*this); }

void GOVSelectNonSolidColors::GetName(GString& out) const { GStringTable::GetString(kGOVNonSolidName, out); }

void GOVSelectNonSolidColors::GetDescription(GString& out) const { GStringTable::GetString(kGOVNonSolidName, out); }

bool GOVSelectNonSolidColors::SelectPath(GOPath* object) {
    return object && ((object->IsFilled() && IsNonSolid(object->GetFillColor())) ||
                      (object->IsStroked() && IsNonSolid(object->GetStrokeColor())));
}

bool GOVSelectNonSolidColors::SelectText(GOText* object) {
    return object && ((object->IsFilled() && IsNonSolid(object->GetFillColor())) ||
                      (object->IsStroked() && IsNonSolid(object->GetStrokeColor())));
}

bool GOVSelectNonSolidColors::SelectImageBase(GOImageInterface* object) {
    if (!object) return false;
    // An ordinary image is taken without a look at its samples; the mask colour is asked for only
    // when the image is a stencil mask.
    return !object->IsImageMask() || IsNonSolid(object->GetMaskColor());
}

bool GOVSelectNonSolidColors::IsNonSolid(const GOColorSpec& color) {
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    if (type == GOColorSpaceResource::kShadingPattern) return true;
    if (type == GOColorSpaceResource::kTilingPattern) {
        auto* pattern = dynamic_cast<GOTilingColorSpace*>(space);
        // Must come before the content is gathered, since this is what ends the recursion: with 16
        // patterns open, a seventeenth level counts as solid.
        if (!pattern || fOpenPatterns.size() >= kGOVNonSolidMaxPatternDepth ||
            std::find(fOpenPatterns.begin(), fOpenPatterns.end(), space) != fOpenPatterns.end())
            return false;
        GOColorInfoReport report(1);
        GOVGatherColorInfo gatherer(&report, 1, false, false);
        gatherer.Gather(pattern->GetContent());
        // Pushed only after gathering has succeeded; from here on, each way out has to pop the
        // entry.
        fOpenPatterns.push_back(space);
        bool nonSolid = false;
        try {
            GOColorInfoReport::ColorIterator it = report.BeginColors();
            GOColorSpec used;
            while (!nonSolid && report.NextColor(it, used)) nonSolid = IsNonSolid(used);
        } catch (...) {
            // The same instance judges later objects too, and an entry left behind would make this
            // pattern count as solid from then on.
            fOpenPatterns.pop_back();
            throw;
        }
        fOpenPatterns.pop_back();
        return nonSolid;
    }
    std::unique_ptr<GOColorSpec> base(color.GetBaseColor());
    if (!base || !base->HasColorSpace() || !base->GetValue()) return false;
    switch (base->GetColorSpace()->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceRGB:
        case GOColorSpaceResource::kCalRGB:
        case GOColorSpaceResource::kLab:
        case GOColorSpaceResource::kCalGray:
        case GOColorSpaceResource::kICCBased: return true;
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN:
        case GOColorSpaceResource::kDeviceCMYK:
        case GOColorSpaceResource::kDeviceGray:
        case GOColorSpaceResource::kPatternWithBase: {
            GTable<double> c;
            base->GetValue()->AppendComponents(c);
            const GToleranceComparator differs(GComparatorBase::kNotEqual, kTolerance);
            // One tint is enough: components 0, 1, 0, 0.5 are non-solid because of the 0.5, while
            // 0, 1, 0, 1 are solid, and so is 0.00001 in place of a 0.
            for (int32_t i = 0; i < c.Count(); ++i)
                if (differs.Compare(c[i], 0) && differs.Compare(c[i], 1)) return true;
            return false;
        }
        default: return false;
    }
}
