/*
 * Compares the type of an ICC-based colour's alternate space with a wanted subtype, held
 * separately for fill, stroke and image. The select methods fetch the colour spaces and leave the
 * verdict to MatchesSubType, which relies on GOVSelectByColorSpace to get past Indexed and pattern
 * spaces. Paths and text share SelectPainted, while images and shadings share the image settings.
 * Selection reads only the fields, so a changed named parameter takes effect once ApplyParameters
 * has copied it into its field; loading works the other way, fields first and then the parameters.
 */
#include "GOVSelectByICCTagSubType.h"

#include "GException.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOICCSpace.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByColorSpace.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVICCSubTypeName = 494040;
constexpr int32_t kGOVICCSubTypeDescription = 494041;
constexpr int32_t kGOVICCSubTypeNothingSelected = 472629;
}  // namespace

// A subtype of 4 switches its side off and is not itself kept: the kind becomes 0 for text or 1
// for the image, and DescribeArguments rebuilds the 4 from the check flag. So (2, 4, 4) gives fill
// on with kind 2, stroke off with kind 0 and image off with kind 1.
GOVSelectByICCTagSubType::GOVSelectByICCTagSubType(int32_t textFill, int32_t textStroke, int32_t image) {
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
    fCheckTextFill = textFill != 4;
    fPopupTextFill = fCheckTextFill ? textFill : 0;
    fCheckTextStroke = textStroke != 4;
    fPopupTextStroke = fCheckTextStroke ? textStroke : 0;
    fCheckImageFill = image != 4;
    fPopupImageFill = fCheckImageFill ? image : 1;
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

void GOVSelectByICCTagSubType::Register() { GOVRegistry::RegisterPrototype(new GOVSelectByICCTagSubType(0, 0, 1)); }

GOVisitorBase* GOVSelectByICCTagSubType::Clone() const {
    auto* clone = new GOVSelectByICCTagSubType(*this);
    // The defaulted copy constructor has no publish step of its own, so the clone's parameters are
    // set from its copied fields here.
    clone->PublishParameters();
    return clone;
}

void GOVSelectByICCTagSubType::GetName(GString& out) const { GStringTable::GetString(kGOVICCSubTypeName, out); }

void GOVSelectByICCTagSubType::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVICCSubTypeDescription, out);
}

bool GOVSelectByICCTagSubType::IsReady(GString& message) {
    if (fCheckTextFill || fCheckTextStroke || fCheckImageFill) return true;
    GStringTable::GetString(kGOVICCSubTypeNothingSelected, message);
    return false;
}

int32_t GOVSelectByICCTagSubType::GetPacked() const {
    // The prototype's (0, 0, 1) packs to 16384 for fill on, 512 for stroke on, 16 for image on and
    // 1 for the image kind, 16913 in all.
    return GOVSelectByColorSpace::PackGroups(fCheckTextFill, fPopupTextFill, fCheckTextStroke, fPopupTextStroke,
                                             fCheckImageFill, fPopupImageFill);
}

void GOVSelectByICCTagSubType::SaveParameters(GOValueDict& stored) { stored.PutLong(1, GetPacked()); }

void GOVSelectByICCTagSubType::LoadParameters(const GOValueDict& stored) {
    int32_t packed = 0;
    // Without key 1 the packed value is 0, whose on bits are all clear, so the three sides end up
    // off and IsReady then returns false.
    if (!stored.GetLong(1, packed)) packed = 0;
    GOVSelectByColorSpace::UnpackGroups(packed, fCheckTextFill, fPopupTextFill, fCheckTextStroke, fPopupTextStroke,
                                        fCheckImageFill, fPopupImageFill);
    UpdateParameters();
}

void GOVSelectByICCTagSubType::PublishParameters() {
    SetParameter(GBuffer("PopupTextFill"), GValue(fPopupTextFill));
    SetParameter(GBuffer("PopupTextStroke"), GValue(fPopupTextStroke));
    SetParameter(GBuffer("PopupImageFill"), GValue(fPopupImageFill));
    SetParameter(GBuffer("CheckTextFill"), GValue(fCheckTextFill));
    SetParameter(GBuffer("CheckTextStroke"), GValue(fCheckTextStroke));
    SetParameter(GBuffer("CheckImageFill"), GValue(fCheckImageFill));
}

void GOVSelectByICCTagSubType::UpdateParameters() {
    ReplaceParameter(GBuffer("PopupTextFill"), GValue(fPopupTextFill));
    ReplaceParameter(GBuffer("PopupTextStroke"), GValue(fPopupTextStroke));
    ReplaceParameter(GBuffer("PopupImageFill"), GValue(fPopupImageFill));
    ReplaceParameter(GBuffer("CheckTextFill"), GValue(fCheckTextFill));
    ReplaceParameter(GBuffer("CheckTextStroke"), GValue(fCheckTextStroke));
    ReplaceParameter(GBuffer("CheckImageFill"), GValue(fCheckImageFill));
}

void GOVSelectByICCTagSubType::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PopupTextFill", fPopupTextFill);
    GOVDocumentSupport::ReadParameter(*this, "PopupTextStroke", fPopupTextStroke);
    GOVDocumentSupport::ReadParameter(*this, "PopupImageFill", fPopupImageFill);
    GOVDocumentSupport::ReadParameter(*this, "CheckTextFill", fCheckTextFill);
    GOVDocumentSupport::ReadParameter(*this, "CheckTextStroke", fCheckTextStroke);
    GOVDocumentSupport::ReadParameter(*this, "CheckImageFill", fCheckImageFill);
}

bool GOVSelectByICCTagSubType::MatchesSubType(GOColorSpaceResource* space, int32_t subtype) {
    // Indexed by subtype, and saved settings hold these indexes, so the order has to stay as it
    // is.
    static const int32_t kAlternates[4] = {GOColorSpaceResource::kDeviceGray, GOColorSpaceResource::kDeviceRGB,
                                           GOColorSpaceResource::kDeviceCMYK, GOColorSpaceResource::kLab};
    // Guards the table index, and makes a kind outside 0 to 3 match nothing.
    if (subtype < 0 || subtype > 3) return false;
    // BaseSpaceOf can return null; the cast passes that on and also gives null for a space that is
    // not ICC-based.
    auto* icc = dynamic_cast<GOICCSpace*>(GOVSelectByColorSpace::BaseSpaceOf(space));
    if (!icc) return false;
    try {
        GOColorSpaceResource* alternate = icc->GetAlternateSpace();
        return alternate && alternate->GetColorSpaceType() == kAlternates[subtype];
    } catch (const GException&) {
        // A space whose alternate cannot be told is of no subtype.
        return false;
    }
}

// The fill is tested first and can only reject; the stroke then decides if it is checked. With
// fill 2 and stroke 4, a path whose ICC-based fill has a CMYK alternate is selected whatever its
// stroke; with stroke 2 it must also be stroked in such a colour. A checked side that is not
// painted counts as a mismatch.
template <class Painted>
bool GOVSelectByICCTagSubType::SelectPainted(Painted* object) const {
    if (!object || (!fCheckTextFill && !fCheckTextStroke)) return false;
    if (fCheckTextFill && (!object->IsFilled() || !MatchesSubType(object->GetFillColor().GetColorSpace(), fPopupTextFill)))
        return false;
    if (!fCheckTextStroke) return true;
    return object->IsStroked() && MatchesSubType(object->GetStrokeColor().GetColorSpace(), fPopupTextStroke);
}

bool GOVSelectByICCTagSubType::SelectPath(GOPath* object) { return SelectPainted(object); }

bool GOVSelectByICCTagSubType::SelectText(GOText* object) { return SelectPainted(object); }

bool GOVSelectByICCTagSubType::SelectImageBase(GOImageInterface* object) {
    return object && fCheckImageFill && MatchesSubType(GOVSelectByColorSpace::ImageSpaceOf(object), fPopupImageFill);
}

bool GOVSelectByICCTagSubType::SelectShading(GOShading* object) {
    return object && fCheckImageFill && MatchesSubType(object->GetColorSpace(), fPopupImageFill);
}

std::string GOVSelectByICCTagSubType::DescribeArguments() const {
    return "(" + std::to_string(fCheckTextFill ? fPopupTextFill : 4) + ", " +
           std::to_string(fCheckTextStroke ? fPopupTextStroke : 4) + ", " +
           std::to_string(fCheckImageFill ? fPopupImageFill : 4) + ")";
}
