/*
 * Sets the blending colour space of the transparency groups of pages and forms to the one a
 * numeric code selects, or removes it for code 0. The page and form callbacks both ask the same
 * check first and answer 3 after a change, 0 when the group already fits. For a form that paints a
 * soft mask, the mask's backdrop colour is converted along with the space. The code is held in one
 * field, which the stored settings, the published parameter and the message text must all agree
 * with.
 */
#include "GOVChangePageBlendCS.h"

#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOForm.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOSoftMaskContent.h"
#include "GOSoftMaskDict.h"
#include "GOTransparencyGroup.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {
constexpr int32_t kGOVBlendCSName = 492509;
constexpr int32_t kGOVBlendCSMessage = 4308564;
constexpr int32_t kGOVBlendCSReport = 308440;
constexpr uint32_t kGOVBlendCSCategory = 0x1F000u;

// The backdrop in the new space, when the form paints a soft mask that has
// one; the form keeps its old space until the caller sets the new one.
void GOVBlendCSConvertBackdrop(GOForm& form, GOColorSpaceResource* from, GOColorSpaceResource* to) {
    // The mask is reached from the form through its parent content; a form used in another way
    // ends here with nothing converted.
    auto* content = dynamic_cast<GOSoftMaskContent*>(form.GetParent());
    auto* mask = content ? dynamic_cast<GOSoftMaskDict*>(content->GetOwner()) : nullptr;
    // With code 0 the target is null, and a form may have had no group space; either way there is
    // no pair of spaces to convert between.
    if (!mask || !from || !to) return;
    GTable<double> backdrop;
    mask->GetBackdrop(backdrop);
    if (backdrop.Count() == 0) return;
    GOColorValue* value = from->ConvertValue(new GOColorNValue(backdrop));
    if (!value) return;
    const GOColorSpec color(from, value);
    const GOConversionResult converted = ConvertColor(color, to, GOConversionSettings());
    if (converted.IsEmpty() || !converted.color->GetValue()) return;
    GTable<double> values;
    converted.color->GetValue()->AppendComponents(values);
    if (values.Count() > 0) mask->SetBackdrop(values);
}
}  // namespace

GOVChangePageBlendCS::GOVChangePageBlendCS(int32_t code) : fCode(code) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVBlendCSCategory);
}

void GOVChangePageBlendCS::Register() { GOVRegistry::RegisterPrototype(new GOVChangePageBlendCS(3)); }

GOVisitorBase* GOVChangePageBlendCS::Clone() const {
    auto* clone = new GOVChangePageBlendCS(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangePageBlendCS::GetName(GString& out) const { GStringTable::GetString(kGOVBlendCSName, out); }

void GOVChangePageBlendCS::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fCode); }

void GOVChangePageBlendCS::LoadParameters(const GOValueDict& stored) {
    int32_t value = 0;
    // Without a stored entry under key 1 the present code stays; the published value is refreshed
    // in both cases.
    if (stored.GetLong(1, value)) fCode = value;
    UpdateParameters();
}

void GOVChangePageBlendCS::PublishParameters() { SetParameter(GBuffer("BlendCS"), GValue(fCode)); }
void GOVChangePageBlendCS::UpdateParameters() { ReplaceParameter(GBuffer("BlendCS"), GValue(fCode)); }
void GOVChangePageBlendCS::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "BlendCS", fCode); }

GOColorSpaceResource* GOVChangePageBlendCS::TargetSpace(int32_t code) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    switch (code) {
        case 0: return nullptr;
        case 1: return factory->GetDeviceGraySpace();
        case 2: return factory->GetDeviceRGBSpace();
        // Code 3 and every value outside 0 to 2 select CMYK; CodeTextId has the same default, so
        // the message names the space that is set.
        default: return factory->GetDeviceCMYKSpace();
    }
}

int32_t GOVChangePageBlendCS::CodeTextId(int32_t code) {
    switch (code) {
        case 0: return 4300509;
        case 1: return 4304006;
        case 2: return 4304007;
        default: return 4304008;
    }
}

bool GOVChangePageBlendCS::NeedsChange(int32_t code, GOColorSpaceResource* current) {
    // Code 0 must be answered first, because its target is null and the comparison below
    // dereferences the target.
    if (code == 0) return current != nullptr;
    // Only the types are compared: with code 2, a group in an RGB device space is left alone,
    // while one without a space gets it.
    return !current || current->GetColorSpaceType() != TargetSpace(code)->GetColorSpaceType();
}

void GOVChangePageBlendCS::SetUpMessages() {
    SetMessage(kGOVBlendCSMessage);
    SetRecordValue(GBuffer("RequiredPageBlendCS"), CodeTextId(fCode));
}

bool GOVChangePageBlendCS::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVBlendCSReport);
}

bool GOVChangePageBlendCS::ChangeGroup(GOTransparencyGroup& group) {
    if (!NeedsChange(fCode, group.GetGroupColorSpace())) return false;
    group.SetGroupColorSpace(TargetSpace(fCode));
    return true;
}

int32_t GOVChangePageBlendCS::ChangeBeginPage(GOPage* object) {
    if (!object || !ChangeGroup(*object)) return 0;
    LogHit();
    return 3;
}

int32_t GOVChangePageBlendCS::ChangeBeginForm(GOForm* object) {
    if (!object) return 0;
    // Holds the old space across the replacement below, as the conversion needs it as its source.
    GSharedObject<GOColorSpaceResource> old(object->GetGroupColorSpace());
    if (!NeedsChange(fCode, old.Get())) return 0;
    // Must come before the new space is set; ChangeGroup has no place for this step, so its check
    // and assignment are repeated here.
    GOVBlendCSConvertBackdrop(*object, old.Get(), TargetSpace(fCode));
    object->SetGroupColorSpace(TargetSpace(fCode));
    LogHit();
    return 3;
}
