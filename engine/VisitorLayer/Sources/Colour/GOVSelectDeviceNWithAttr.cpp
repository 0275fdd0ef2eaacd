/*
 * Tests the DeviceN space behind an object's colour for its type and for entries in its attributes
 * dictionary. The Select methods fetch the space or spaces of an object and leave the decision to
 * Matches, which changes nothing. The four settings live both in fields and in named parameters:
 * Publish and Update copy fields to parameters, Apply copies parameters to fields. Matches reads
 * only the fields, so a changed parameter has no effect until ApplyParameters has run.
 */
#include "GOVSelectDeviceNWithAttr.h"

#include "GADict.h"
#include "GOColorSpec.h"
#include "GODeviceNSpace.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOVDeviceNSupport.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVDeviceNAttrSelectName = 494305;
constexpr int32_t kGOVDeviceNAttrNoPaint = 494330;

}  // namespace

GOVSelectDeviceNWithAttr::GOVSelectDeviceNWithAttr(bool fill, bool stroke, int32_t deviceNType, int32_t attributes)
    : fDeviceNType(deviceNType), fAttributes(attributes), fFill(fill), fStroke(stroke) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

GOVSelectDeviceNWithAttr::GOVSelectDeviceNWithAttr(const GOVSelectDeviceNWithAttr& other)
    : GOVDefaultSelect(other),
      fDeviceNType(other.fDeviceNType),
      fAttributes(other.fAttributes),
      fFill(other.fFill),
      fStroke(other.fStroke) {
    PublishParameters();
}

void GOVSelectDeviceNWithAttr::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectDeviceNWithAttr(true, true, kPlainDeviceN, kProcess | kMixingHints));
}

GOVisitorBase* GOVSelectDeviceNWithAttr::Clone() const { return new GOVSelectDeviceNWithAttr(*this); }

void GOVSelectDeviceNWithAttr::GetName(GString& out) const { GStringTable::GetString(kGOVDeviceNAttrSelectName, out); }

bool GOVSelectDeviceNWithAttr::IsReady(GString& message) {
    // The base class is asked first, so its message is not overwritten by the one about fill and
    // stroke.
    if (!GOVDefaultSelect::IsReady(message)) return false;
    if (fFill || fStroke) return true;
    GStringTable::GetString(kGOVDeviceNAttrNoPaint, message);
    return false;
}

void GOVSelectDeviceNWithAttr::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fAttributes);
    stored.PutLong(2, fDeviceNType);
    stored.PutBool(3, fFill);
    stored.PutBool(4, fStroke);
}

void GOVSelectDeviceNWithAttr::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fAttributes);
    GOVDocumentSupport::TakeLong(stored, 2, fDeviceNType);
    GOVDocumentSupport::TakeBool(stored, 3, fFill);
    GOVDocumentSupport::TakeBool(stored, 4, fStroke);
    // Stored values reach only the fields, so the parameters are replaced here to agree; a later
    // ApplyParameters would otherwise bring the old values back.
    UpdateParameters();
}

void GOVSelectDeviceNWithAttr::PublishParameters() {
    SetParameter(GBuffer("Attributes"), GValue(fAttributes));
    SetParameter(GBuffer("DeviceNType"), GValue(fDeviceNType));
    SetParameter(GBuffer("Fill"), GValue(fFill));
    SetParameter(GBuffer("Stroke"), GValue(fStroke));
}

void GOVSelectDeviceNWithAttr::UpdateParameters() {
    ReplaceParameter(GBuffer("Attributes"), GValue(fAttributes));
    ReplaceParameter(GBuffer("DeviceNType"), GValue(fDeviceNType));
    ReplaceParameter(GBuffer("Fill"), GValue(fFill));
    ReplaceParameter(GBuffer("Stroke"), GValue(fStroke));
}

void GOVSelectDeviceNWithAttr::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Attributes", fAttributes);
    GOVDocumentSupport::ReadParameter(*this, "DeviceNType", fDeviceNType);
    GOVDocumentSupport::ReadParameter(*this, "Fill", fFill);
    GOVDocumentSupport::ReadParameter(*this, "Stroke", fStroke);
}

bool GOVSelectDeviceNWithAttr::Matches(GOColorSpaceResource* space) const {
    GODeviceNSpace* deviceN = GOVDeviceNSupport::DeviceNBehind(space, true);
    if (!deviceN) return false;
    switch (fDeviceNType) {
        case kBoth:
            break;
        case kNChannel:
            if (!deviceN->IsNChannel()) return false;
            break;
        case kPlainDeviceN:
            if (deviceN->IsNChannel()) return false;
            break;
        // A loaded type outside 1 to 3 matches nothing.
        default:
            return false;
    }
    const GADict attributes = GOVDeviceNSupport::Attributes(deviceN);
    // An empty request matches nothing, although the loops below would let it pass.
    if (!attributes.IsValid() || fAttributes == 0) return false;
    const struct {
        int32_t bit;
        const char* key;
        int32_t type;
    } outer[] = {{kColorants, "Colorants", kGADict},
                 {kProcess, "Process", kGADict},
                 {kMixingHints, "MixingHints", kGADict}},
      inner[] = {{kSolidities, "Solidities", kGADict},
                 {kPrintingOrder, "PrintingOrder", kGAArray},
                 {kDotGain, "DotGain", kGADict}};
    // Every requested bit has to be satisfied: the prototype's mask 2 | 4 = 6 needs both "Process"
    // and "MixingHints", and one missing or wrongly typed entry rejects the space.
    for (const auto& entry : outer)
        if ((fAttributes & entry.bit) && !GOVDeviceNSupport::HasEntry(attributes, entry.key, entry.type)) return false;
    // Bits 8, 16 and 32 concern entries inside the mixing hints. Mask 6 has none of them (6 & 56 =
    // 0) and is done here; mask 8 requires the hints dictionary to exist even though bit 4 was not
    // set.
    if (!(fAttributes & (kSolidities | kPrintingOrder | kDotGain))) return true;
    const GADict hints = GOVDeviceNSupport::DictEntry(attributes, "MixingHints");
    if (!hints.IsValid()) return false;
    for (const auto& entry : inner)
        if ((fAttributes & entry.bit) && !GOVDeviceNSupport::HasEntry(hints, entry.key, entry.type)) return false;
    return true;
}

template <class Painted>
bool GOVSelectDeviceNWithAttr::SelectPainted(Painted* object) const {
    if (!object) return false;
    // The colour of an unpainted side is not looked at, and the stroke is judged only when the
    // fill did not already match.
    if (fFill && object->IsFilled() && Matches(object->GetFillColor().GetColorSpace())) return true;
    return fStroke && object->IsStroked() && Matches(object->GetStrokeColor().GetColorSpace());
}

bool GOVSelectDeviceNWithAttr::SelectPath(GOPath* object) { return SelectPainted(object); }

bool GOVSelectDeviceNWithAttr::SelectText(GOText* object) { return SelectPainted(object); }

// fFill and fStroke play no part for images and shadings, but IsReady still wants one of them set.
bool GOVSelectDeviceNWithAttr::SelectImageBase(GOImageInterface* object) {
    return Matches(GOVDeviceNSupport::SpaceOf(object));
}

bool GOVSelectDeviceNWithAttr::SelectShading(GOShading* object) { return Matches(GOVDeviceNSupport::SpaceOf(object)); }
