/*
 * Decides whether a colour is a neutral gray and applies that test to the painted sides of paths
 * and texts and to the colour of stencil masks. SelectPath and SelectText pass both sides to
 * SelectPainted, which picks by fCheckWhat and calls the static IsGray. The two settings are
 * mirrored as named parameters; the tests read the fields, so edited parameters count only after
 * ApplyParameters.
 */
#include "GOVSelectGray.h"

#include <cstdio>
#include <memory>

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectColorRange.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GToleranceComparator.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVGrayName = 473530;
constexpr int32_t kGOVGrayDescription = 473531;
constexpr int32_t kGOVGrayPartWords = 400121;

const char* const kGOVGrayKeyWhat = "CheckWhat";
const char* const kGOVGrayKeyEpsilon = "Epsilon";

}  // namespace

GOVSelectGray::GOVSelectGray(int32_t checkWhat, double epsilon) : fCheckWhat(checkWhat), fEpsilon(epsilon) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectGray::GOVSelectGray(const GOVSelectGray& other)
    : GOVDefaultSelect(other), fCheckWhat(other.fCheckWhat), fEpsilon(other.fEpsilon) {
    PublishParameters();
}

void GOVSelectGray::Register() { GOVRegistry::RegisterPrototype(new GOVSelectGray(1, 1.0)); }

GOVisitorBase* GOVSelectGray::Clone() const { return new GOVSelectGray(*this); }

void GOVSelectGray::GetName(GString& out) const { GStringTable::GetString(kGOVGrayName, out); }

void GOVSelectGray::GetDescription(GString& out) const {
    char epsilon[64];
    std::snprintf(epsilon, sizeof(epsilon), "%f", fEpsilon);
    // The word for the side is found by offset: fCheckWhat 1 to 3 gives string ids 400122 to
    // 400124.
    out = GOVDocumentSupport::FormatText(kGOVGrayDescription, GStringTable::GetString(kGOVGrayPartWords + fCheckWhat),
                                         GString(epsilon));
}

void GOVSelectGray::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fCheckWhat);
    stored.PutDouble(2, fEpsilon);
    GOVDocumentSupport::StoreVersion(stored, 1);
}

void GOVSelectGray::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fCheckWhat);
    GOVDocumentSupport::TakeDouble(stored, 2, fEpsilon);
    UpdateParameters();
}

void GOVSelectGray::PublishParameters() {
    SetParameter(GBuffer(kGOVGrayKeyWhat), GValue(fCheckWhat));
    SetParameter(GBuffer(kGOVGrayKeyEpsilon), GValue(fEpsilon));
}

void GOVSelectGray::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVGrayKeyWhat), GValue(fCheckWhat));
    ReplaceParameter(GBuffer(kGOVGrayKeyEpsilon), GValue(fEpsilon));
}

void GOVSelectGray::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVGrayKeyWhat, fCheckWhat);
    GOVDocumentSupport::ReadParameter(*this, kGOVGrayKeyEpsilon, fEpsilon);
}

// The colour is resolved first and the space of the result decides; a colour that cannot be
// resolved, or has no space or no value, is not gray. The resolved object belongs to this method,
// hence the unique_ptr.
bool GOVSelectGray::IsGray(const GOColorSpec& color, double epsilon) {
    std::unique_ptr<GOColorSpec> resolved(GOVSelectColorRange::ResolvePaintColor(color));
    if (!resolved || !resolved->HasColorSpace() || !resolved->GetValue()) return false;
    GTable<double> c;
    resolved->GetValue()->AppendComponents(c);
    // Percent becomes a fraction of the component range 0 to 1: an epsilon of 1 allows 0.01.
    const GToleranceComparator equal(GComparatorBase::kEqual, epsilon / 100);
    switch (resolved->GetColorSpace()->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceRGB:
        // All three pairs are compared because closeness is not transitive: at 1 percent, 0.500,
        // 0.508 and 0.516 agree as neighbours, but the outer two differ by 0.016 and the colour is
        // not gray. The count is checked before the components are indexed.
        case GOColorSpaceResource::kDeviceCMYK:
            // Black is not looked at: 0/0/0/k is gray for every k.
            return c.Count() >= 3 && equal.Compare(c[0], c[1]) && equal.Compare(c[1], c[2]) &&
                   equal.Compare(c[2], c[0]);
        // One component cannot deviate, so epsilon plays no part.
        case GOColorSpaceResource::kDeviceGray: return true;
        default: return false;
    }
}

bool GOVSelectGray::SelectPainted(bool filled, bool stroked, const GOColorSpec& fill,
                                  const GOColorSpec& stroke) const {
    switch (fCheckWhat) {
        case 1: return filled && IsGray(fill, fEpsilon);
        case 2: return stroked && IsGray(stroke, fEpsilon);
        case 3: return (stroked && IsGray(stroke, fEpsilon)) || (filled && IsGray(fill, fEpsilon));
        default: return false;
    }
}

bool GOVSelectGray::SelectPath(GOPath* object) {
    return object &&
           SelectPainted(object->IsFilled(), object->IsStroked(), object->GetFillColor(), object->GetStrokeColor());
}

bool GOVSelectGray::SelectText(GOText* object) {
    return object &&
           SelectPainted(object->IsFilled(), object->IsStroked(), object->GetFillColor(), object->GetStrokeColor());
}

bool GOVSelectGray::SelectImageBase(GOImageInterface* object) {
    // Only a stencil mask is painted in a colour of its own; fCheckWhat is not consulted, so masks
    // are tested even when it asks for strokes.
    return object && object->IsImageMask() && IsGray(object->GetMaskColor(), fEpsilon);
}
