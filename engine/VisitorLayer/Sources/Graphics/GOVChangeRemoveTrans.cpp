/*
 * Strips transparency from content elements, annotations and pages, each through its own Change
 * method. Elements are tested against fProperties one by one, while annotations and pages change
 * only when fProperties sets no restriction. Each method looks before it writes, so an object that
 * is already opaque is neither touched nor counted. Whatever was changed ends in Changed, which
 * logs the hit and supplies the return value.
 */
#include "GOVChangeRemoveTrans.h"

#include "GADict.h"
#include "GANumber.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOPage.h"
#include "GOSoftMaskContent.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOVTransparencyFacts.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVChangeRemoveTransName = 492350;
constexpr int32_t kGOVChangeRemoveTransDescription = 492351;
constexpr int32_t kGOVChangeRemoveTransNothingChecked = 492361;
constexpr int32_t kGOVChangeRemoveTransMessage = 4308310;
constexpr int32_t kGOVChangeRemoveTransReportText = 308310;

// Whether the BM entry names anything but Normal and Compatible.
bool GOVRemoveTransHasBlendMode(GOElement* element) {
    // One other name is enough: Normal followed by Multiply gives true, while Normal alone,
    // Compatible alone or an empty list gives false.
    GTable<GBuffer> modes;
    element->GetBlendModes(modes);
    for (int32_t i = 0; i < modes.Count(); ++i)
        if (!(modes[i] == GBuffer("Normal") || modes[i] == GBuffer("Compatible"))) return true;
    return false;
}

}  // namespace

GOVChangeRemoveTrans::GOVChangeRemoveTrans(int32_t checkFill, int32_t checkStroke, int32_t checkSpot)
    : fProperties(checkFill, checkStroke, checkSpot) {
    // The types are added before the removal below, so that adding the broad content set cannot
    // bring soft mask content back in.
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    // A soft mask's group is part of the mask, which goes with the element
    // it masks: neither reported nor changed on its own.
    GetStrategy().RemoveTypes(GOTypeSet(GOSoftMaskContent::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1f000u);
    PublishParameters();
}

void GOVChangeRemoveTrans::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveTrans()); }

GOVisitorBase* GOVChangeRemoveTrans::Clone() const {
    GOVChangeRemoveTrans* clone = new GOVChangeRemoveTrans(*this);
    // The parameter list is built from fProperties, which the clone has as its own copy, so it
    // publishes again.
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveTrans::GetName(GString& out) const { GStringTable::GetString(kGOVChangeRemoveTransName, out); }

void GOVChangeRemoveTrans::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVChangeRemoveTransDescription, out);
}

bool GOVChangeRemoveTrans::IsReady(GString& message) {
    if (fProperties.all || fProperties.AnyChecked()) return true;
    GStringTable::GetString(kGOVChangeRemoveTransNothingChecked, message);
    return false;
}

void GOVChangeRemoveTrans::SaveParameters(GOValueDict& stored) { fProperties.Save(stored, false); }

void GOVChangeRemoveTrans::LoadParameters(const GOValueDict& stored) {
    fProperties.Load(stored, false);
    // Brings the published parameters in line with the values just loaded.
    UpdateParameters();
}

void GOVChangeRemoveTrans::PublishParameters() {
    GOVImageFacts::PublishParameters(*this, fProperties.Named(), false);
}

void GOVChangeRemoveTrans::UpdateParameters() { GOVImageFacts::PublishParameters(*this, fProperties.Named(), true); }

void GOVChangeRemoveTrans::ApplyParameters() { GOVImageFacts::ApplyParameters(*this, fProperties.Named()); }

void GOVChangeRemoveTrans::SetUpMessages() { SetMessage(kGOVChangeRemoveTransMessage); }

bool GOVChangeRemoveTrans::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVChangeRemoveTransReportText);
}

// Called once per object after all its changes, so an element that loses both its alpha and its
// soft mask still counts as one hit.
int32_t GOVChangeRemoveTrans::Changed() {
    LogHit();
    return 3;
}

// Each property is tested separately and only those that differ are set. An element with fill
// alpha 0.5, stroke alpha 1 and blend mode Normal gets just its fill alpha set and gives one hit;
// one with nothing to remove returns 0 and keeps its shared state.
int32_t GOVChangeRemoveTrans::ChangeElement(GOElement* object) {
    if (!object || !fProperties.Matches(object)) return 0;
    bool changed = false;
    // Each setter gives the element a state of its own first, so that the
    // objects sharing its graphics state keep their transparency.
    if (object->GetFillAlpha() != 1) {
        object->SetFillAlpha(1);
        changed = true;
    }
    if (object->GetStrokeAlpha() != 1) {
        object->SetStrokeAlpha(1);
        changed = true;
    }
    // An element whose only mode is Compatible passes this test and keeps that name; it is not
    // rewritten to Normal.
    if (GOVRemoveTransHasBlendMode(object)) {
        object->SetBlendMode(GBuffer("Normal"));
        changed = true;
    }
    // This is the soft mask of the graphics state. An image can have another of its own, which is
    // handled next.
    if (object->GetSoftMask()) {
        object->SetSoftMask(nullptr);
        changed = true;
    }
    if (auto* image = dynamic_cast<GOImage*>(object)) {
        // An image's own transparency sits either in a separate soft mask or inside its JPEG 2000
        // data, so both are asked about.
        if (image->HasSoftMask() || image->GetSoftMaskInData() > 0) {
            image->RemoveSoftMask();
            changed = true;
        }
    }
    // Only the form's group is dropped here.
    if (auto* form = dynamic_cast<GOForm*>(object)) {
        if (form->IsTransparencyGroup()) {
            form->RemoveTransparencyGroup();
            changed = true;
        }
    }
    return changed ? Changed() : 0;
}

int32_t GOVChangeRemoveTrans::ChangeAnnotation(GOAnnotation* object) {
    // The checked properties describe painted elements, so with a restriction in force an
    // annotation is left as it is.
    if (!fProperties.Unrestricted() || !GOVTransparencyFacts::IsTransparentAnnotation(object)) return 0;
    GADict dict = object->GetDict();
    // CA is overwritten with 1, the value PDF also assumes when the entry is absent, so the
    // annotation becomes fully opaque.
    dict.Put(GName("CA"), GANumber(dict.GetDoc(), 1.0, kGADirect));
    return Changed();
}

int32_t GOVChangeRemoveTrans::ChangeBeginPage(GOPage* object) {
    // Deals with the page's group alone; the elements on the page come through ChangeElement.
    if (!fProperties.Unrestricted() || !GOVTransparencyFacts::IsTransparentPage(object)) return 0;
    object->RemoveTransparencyGroup();
    return Changed();
}
