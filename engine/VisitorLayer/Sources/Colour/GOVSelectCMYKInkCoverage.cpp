/*
 * Turns fill, stroke and mask colours into a total ink percentage and compares it with a
 * reference, while ordinary images are handed to GOInkCoverageCalculator. Colours go from the
 * select methods through ColorMeetsCondition to MeetsCondition, which cuts the sum to a whole
 * percentage before comparing. Images need fSelectWholeImage and go through ImageMeetsCondition,
 * which turns the window size into pixels at the image's resolution. Both routes draw on the same
 * operator and reference fields.
 */
#include "GOVSelectCMYKInkCoverage.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "GBuffer.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOImageInterface.h"
#include "GOInkCoverageCalculator.h"
#include "GOPath.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVCMYKInkSelectName = 433204;

// None and All are left out of the sum, since neither names a single ink.
bool GOVInkIsCountedColorant(const GBuffer& name) {
    const int32_t kind = GOGetColorantKind(name);
    return kind != kGOColorantNone && kind != kGOColorantAll;
}

// The colour with its pattern and Indexed steps resolved: an uncoloured
// pattern by its underlying colour, an Indexed colour by its table entry.
std::unique_ptr<GOColorSpec> GOVInkResolve(const GOColorSpec& color) {
    // Works on an owned copy because each step replaces the colour. At most eight steps are taken,
    // so a chain of spaces that leads back to itself still ends. A step that yields no colour ends
    // the loop, and the caller has to check for null.
    std::unique_ptr<GOColorSpec> resolved(new GOColorSpec(color));
    for (int32_t depth = 0; depth < 8 && resolved && resolved->GetValue(); ++depth) {
        GOColorSpaceResource* space = resolved->GetColorSpace();
        const int32_t type = space ? space->GetColorSpaceType() : 0;
        if (type == GOColorSpaceResource::kUncoloredTilingPattern) {
            GOColorSpaceResource* under = GOGetUnderlyingSpace(space);
            if (!under) return nullptr;
            // The clone is made before reset destroys the colour it is taken from.
            resolved.reset(new GOColorSpec(under, resolved->GetValue()->Clone()));
        } else if (type == GOColorSpaceResource::kIndexed) {
            resolved.reset(resolved->GetBaseColor());
        } else {
            break;
        }
    }
    return resolved;
}

}  // namespace

// One window value serves as both width and height; the two can differ only after loading or
// through the parameters.
GOVSelectCMYKInkCoverage::GOVSelectCMYKInkCoverage(int32_t referenceCoverage, int32_t compareOperator,
                                                   bool selectWholeImage, double window)
    : fReference(referenceCoverage),
      fOperator(compareOperator),
      fWindowWidth(window),
      fWindowHeight(window),
      fSelectWholeImage(selectWholeImage) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

GOVSelectCMYKInkCoverage::GOVSelectCMYKInkCoverage(const GOVSelectCMYKInkCoverage& other)
    : GOVDefaultSelect(other),
      fReference(other.fReference),
      fOperator(other.fOperator),
      fWindowWidth(other.fWindowWidth),
      fWindowHeight(other.fWindowHeight),
      fSelectWholeImage(other.fSelectWholeImage) {
    PublishParameters();
}

void GOVSelectCMYKInkCoverage::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectCMYKInkCoverage(300, 2, false, 0.0));
}

GOVisitorBase* GOVSelectCMYKInkCoverage::Clone() const { return new GOVSelectCMYKInkCoverage(*this); }

void GOVSelectCMYKInkCoverage::GetName(GString& out) const { GStringTable::GetString(kGOVCMYKInkSelectName, out); }

void GOVSelectCMYKInkCoverage::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fReference);
    stored.PutLong(2, fOperator);
    if (fOperator == 1 || fOperator == 2) GOVDocumentSupport::StoreVersion(stored, 1);
    stored.PutDouble(3, fWindowWidth);
    stored.PutDouble(4, fWindowHeight);
    stored.PutBool(5, fSelectWholeImage);
}

void GOVSelectCMYKInkCoverage::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fReference);
    GOVDocumentSupport::TakeLong(stored, 2, fOperator);
    // Read through a local so that a missing key leaves the width or height unchanged.
    double value = 0;
    if (stored.GetDouble(3, value)) fWindowWidth = value;
    if (stored.GetDouble(4, value)) fWindowHeight = value;
    GOVDocumentSupport::TakeBool(stored, 5, fSelectWholeImage);
    UpdateParameters();
}

void GOVSelectCMYKInkCoverage::PublishParameters() {
    SetParameter(GBuffer("ReferenceCoverage"), GValue(fReference));
    SetParameter(GBuffer("CompareOperator"), GValue(fOperator));
    SetParameter(GBuffer("SelectWholeImage"), GValue(fSelectWholeImage));
    SetParameter(GBuffer("WindowWidth"), GValue(fWindowWidth));
    SetParameter(GBuffer("WindowHeight"), GValue(fWindowHeight));
}

void GOVSelectCMYKInkCoverage::UpdateParameters() {
    ReplaceParameter(GBuffer("ReferenceCoverage"), GValue(fReference));
    ReplaceParameter(GBuffer("CompareOperator"), GValue(fOperator));
    ReplaceParameter(GBuffer("SelectWholeImage"), GValue(fSelectWholeImage));
    ReplaceParameter(GBuffer("WindowWidth"), GValue(fWindowWidth));
    ReplaceParameter(GBuffer("WindowHeight"), GValue(fWindowHeight));
}

void GOVSelectCMYKInkCoverage::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ReferenceCoverage", fReference);
    GOVDocumentSupport::ReadParameter(*this, "CompareOperator", fOperator);
    GOVDocumentSupport::ReadParameter(*this, "SelectWholeImage", fSelectWholeImage);
    GOVDocumentSupport::ReadParameter(*this, "WindowWidth", fWindowWidth);
    GOVDocumentSupport::ReadParameter(*this, "WindowHeight", fWindowHeight);
}

bool GOVSelectCMYKInkCoverage::MeetsCondition(double percent) const {
    // The 0.0005 lifts sums that floating-point error left just under a whole number: 299.9999
    // becomes 300, while 299.9 is still cut to 299.
    const int32_t h = static_cast<int32_t>(std::trunc(percent + 0.0005));
    return GOInkCoverageCalculator::Matches(fOperator, h, fReference);
}

int32_t GOVSelectCMYKInkCoverage::GetReportComparator() const {
    // Indexed by operator, so 2 gives 6 and 3 gives 2. Entry 0 is a filler: an operator outside 1
    // to 6 yields 0 without reading the table.
    static const int32_t kSigns[7] = {0, 1, 6, 2, 3, 4, 5};
    return fOperator >= 1 && fOperator <= 6 ? kSigns[fOperator] : 0;
}

bool GOVSelectCMYKInkCoverage::ColorMeetsCondition(const GOColorSpec& color) {
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    // These patterns carry no single colour to sum. Uncoloured tiling patterns go on, as
    // GOVInkResolve replaces them by their underlying colour.
    if (type == GOColorSpaceResource::kShadingPattern || type == GOColorSpaceResource::kTilingPattern) return false;
    GTable<double> components;
    double coverage = 0;
    // Tints are summed by colorant, without going to the alternate space. Two counted colorants at
    // 0.9 and 0.8 beside a None at 0.5 give 1.7, compared as 170. A DeviceN with no counted
    // colorant goes on with a coverage of 0.
    if (type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN) {
        auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
        if (!special || !color.GetValue()) return false;
        color.GetValue()->AppendComponents(components);
        GTable<GBuffer> names;
        special->GetColorantNames(names);
        bool counted = false;
        for (int32_t i = 0; i < names.Count() && i < components.Count(); ++i) {
            if (!GOVInkIsCountedColorant(names[i])) continue;
            counted = true;
            coverage += components[i];
        }
        // A Separation of "None" or "All" puts down no countable ink.
        if (type == GOColorSpaceResource::kSeparation && !counted) return false;
    } else {
        std::unique_ptr<GOColorSpec> resolved = GOVInkResolve(color);
        if (!resolved || !resolved->GetValue() || !resolved->GetColorSpace()) return false;
        resolved->GetValue()->AppendComponents(components);
        switch (resolved->GetColorSpace()->GetColorSpaceType()) {
            case GOColorSpaceResource::kDeviceCMYK:
                // Components are fractions, so 0.8, 0.7, 0.9 and 0.6 sum to 3.0, compared as 300.
                for (int32_t i = 0; i < 4 && i < components.Count(); ++i) coverage += components[i];
                break;
            case GOColorSpaceResource::kDeviceGray:
                if (components.Count() < 1) return false;
                // Gray runs from 0 for black to 1 for white, so 0.25 counts as 75 percent ink.
                coverage = 1.0 - components[0];
                break;
            default: return false;
        }
    }
    return MeetsCondition(coverage * 100.0);
}

bool GOVSelectCMYKInkCoverage::ImageMeetsCondition(GOImageInterface& image) {
    double horizontal = 0, vertical = 0;
    image.GetResolution(horizontal, vertical, true);
    auto cells = [](double window, double resolution) {
        // A window of 10 at a resolution of 300 gives 41.67, cut to 41 pixels. The negated test
        // that follows turns anything below 1, and also a value that is not a number, into 1; the
        // prototype's window of 0 ends up there.
        const double pixels = std::trunc(window * resolution / 72.0);
        // A window beyond any raster is one cell of the largest size.
        if (!(pixels >= 1.0)) return 1;
        // Capped before the cast, since converting a double beyond the int32_t range is undefined.
        return pixels >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(pixels);
    };
    GOInkCoverageCalculator calculator;
    calculator.SetImage(image);
    // An operator outside 1 to 6 falls back to 2 for images.
    const int32_t comparison = fOperator >= 1 && fOperator <= 6 ? fOperator : 2;
    return calculator.HasArea(cells(fWindowWidth, horizontal), cells(fWindowHeight, vertical), comparison,
                              fReference);
}

// One side that meets the condition is enough, and fill and stroke are judged apart: 200 percent
// in each does not add up to 400.
bool GOVSelectCMYKInkCoverage::SelectPath(GOPath* object) {
    if (!object) return false;
    if (object->IsFilled() && ColorMeetsCondition(object->GetFillColor())) return true;
    return object->IsStroked() && ColorMeetsCondition(object->GetStrokeColor());
}

bool GOVSelectCMYKInkCoverage::SelectText(GOText* object) {
    if (!object) return false;
    if (object->IsFilled() && ColorMeetsCondition(object->GetFillColor())) return true;
    return object->IsStroked() && ColorMeetsCondition(object->GetStrokeColor());
}

bool GOVSelectCMYKInkCoverage::SelectImageBase(GOImageInterface* object) {
    if (!object) return false;
    // A stencil mask paints with one colour, so it is judged like a fill and does not depend on
    // fSelectWholeImage.
    if (object->IsImageMask()) return ColorMeetsCondition(object->GetMaskColor());
    return fSelectWholeImage && ImageMeetsCondition(*object);
}
