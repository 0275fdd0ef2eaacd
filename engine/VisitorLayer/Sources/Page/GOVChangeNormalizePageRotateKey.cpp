/*
 * Replaces itself with a list of page selections and page actions that bring the /Rotate entries
 * to the chosen form. It changes no page directly: AppendExpansion builds the steps from
 * fNormalizeMethod and, for portrait geometry, fReferenceBox. Both settings exist as fields and as
 * named parameters, so code that changes a field has to update the parameter, and ApplyParameters
 * copies the parameters back into the fields.
 */
#include "GOVChangeNormalizePageRotateKey.h"

#include "GBuffer.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVChangeApplyPageRotation.h"
#include "GOVChangePageRotation.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageOrientation.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPageRotation.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVNormalizeRotateCategory = 201457632u;
constexpr int32_t kGOVNormalizeRotateName = 4310679;
constexpr int32_t kGOVDocumentKind = 2;

}  // namespace

GOVChangeNormalizePageRotateKey::GOVChangeNormalizePageRotateKey(int32_t method, int32_t referenceBox)
    : fNormalizeMethod(method), fReferenceBox(referenceBox) {
    // Registered for the document kind and not for pages, as the steps of the expansion do the
    // page work.
    GetStrategy().AddTypes(GOTypeSet(kGOVDocumentKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVNormalizeRotateCategory);
    PublishParameters();
}

GOVChangeNormalizePageRotateKey::GOVChangeNormalizePageRotateKey(const GOVChangeNormalizePageRotateKey& other)
    : GOVDefaultChange(other), fNormalizeMethod(other.fNormalizeMethod), fReferenceBox(other.fReferenceBox) {
    // Published again from the copied fields, so the copy's parameters match its own values.
    PublishParameters();
}

void GOVChangeNormalizePageRotateKey::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangeNormalizePageRotateKey(kApplyRotation, GOPage::kTrimBox));
}

void GOVChangeNormalizePageRotateKey::GetName(GString& out) const {
    GStringTable::GetString(kGOVNormalizeRotateName, out);
}

void GOVChangeNormalizePageRotateKey::GetDescription(GString& out) const { GetName(out); }

// The media box is what LoadParameters assumes without key 2, so it needs no key. Method 1 with
// the trim box is stored as version 2, with the trim box in key 2 and 1 in key 1.
void GOVChangeNormalizePageRotateKey::SaveParameters(GOValueDict& stored) {
    if (fReferenceBox == GOPage::kMediaBox) {
        GOVDocumentSupport::StoreVersion(stored, 1);
    } else {
        GOVDocumentSupport::StoreVersion(stored, 2);
        stored.PutLong(2, fReferenceBox);
    }
    stored.PutLong(1, fNormalizeMethod);
}

void GOVChangeNormalizePageRotateKey::LoadParameters(const GOValueDict& stored) {
    // Reset first, because version 1 holds no box and would otherwise keep the one set before. An
    // unknown version also ends with the media box but keeps its method.
    fReferenceBox = GOPage::kMediaBox;
    const int32_t version = GetStoredVersion(stored);
    if (version == 2) GOVDocumentSupport::LoadLong(stored, 2, fReferenceBox);
    if (version == 1 || version == 2) GOVDocumentSupport::LoadLong(stored, 1, fNormalizeMethod);
    UpdateParameters();
}

void GOVChangeNormalizePageRotateKey::PublishParameters() {
    SetParameter(GBuffer("NormalizeMethod"), GValue(fNormalizeMethod));
    SetParameter(GBuffer("ReferenceBox"), GValue(static_cast<GOPage::PageBoxType>(fReferenceBox)));
}

void GOVChangeNormalizePageRotateKey::UpdateParameters() {
    ReplaceParameter(GBuffer("NormalizeMethod"), GValue(fNormalizeMethod));
    ReplaceParameter(GBuffer("ReferenceBox"), GValue(static_cast<GOPage::PageBoxType>(fReferenceBox)));
}

void GOVChangeNormalizePageRotateKey::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "NormalizeMethod", fNormalizeMethod);
    // The parameter is published as a PageBoxType, so it is read through a local of that type. The
    // local starts from the field, which keeps its value if the read leaves the local untouched.
    auto box = static_cast<GOPage::PageBoxType>(fReferenceBox);
    GOVDocumentSupport::ReadParameter(*this, "ReferenceBox", box);
    fReferenceBox = box;
}

void GOVChangeNormalizePageRotateKey::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    // The steps report as they do, with logging on exactly when it is on
    // for this action.
    const bool logging = GetLevel() != 1;
    // Every step passes through here, so none keeps a logging state of its own.
    auto add = [&](GOVisitorBase* step) {
        step->EnableLogging(logging);
        AppendStep(out, step);
    };
    auto rotation = [](int32_t degrees) { return new GOVSelectPageRotation(degrees); };
    switch (fNormalizeMethod) {
        case kApplyRotation:
            add(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
            add(new GOVChangeApplyPageRotation());
            break;
        case kClearRotation:
            add(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
            add(new GOVChangePageRotation(0));
            break;
        case kPortraitGeometry:
            // Landscape pages at 0 or 180 get portrait geometry and are shown
            // through a rotation of 90.
            add(new GOVSelectByPageOrientation(GOVSelectByPageOrientation::kSelectLandscape, fReferenceBox));
            add(rotation(0));
            add(rotation(180));
            add(new GOVSelectOperator(GOVSelectOperator::kOr));
            add(new GOVSelectOperator(GOVSelectOperator::kAnd));
            // The order matters: 270 is set, turned into the content, and then 90 is set, together
            // a full turn. A page of 800 by 600 at rotation 0 becomes 600 by 800 and is still seen
            // as 800 by 600.
            add(new GOVChangePageRotation(270));
            add(new GOVChangeApplyPageRotation());
            add(new GOVChangePageRotation(90));
            // Portrait pages shown at 90 or 270 get portrait geometry at 0.
            add(new GOVSelectByPageOrientation(GOVSelectByPageOrientation::kSelectPortrait, fReferenceBox));
            add(rotation(90));
            add(rotation(270));
            add(new GOVSelectOperator(GOVSelectOperator::kOr));
            add(new GOVSelectOperator(GOVSelectOperator::kAnd));
            add(new GOVChangeApplyPageRotation());
            break;
        default:
            break;
    }
}
