/*
 * Rescales a page's boxes by one matrix that keeps a chosen point of one box in place.
 * ChangeBeginPage asks ComputeMatrix for that matrix and, if it gets one, maps the boxes through
 * it. The settings live in the fields: PublishParameters and UpdateParameters copy them out to
 * named parameters, ApplyParameters reads them back, and SaveParameters and LoadParameters
 * exchange them with a numbered dictionary.
 */
#include "GOVChangeTransformPageBox.h"

#include <utility>

#include "GAnchorPoint.h"
#include "GBuffer.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBox.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVChangeTransformPageBoxCategory = 0x20;
constexpr int32_t kGOVChangeTransformPageBoxName = 494128;
constexpr int32_t kGOVChangeTransformPageBoxMessage = 4310258;

}  // namespace

GOVChangeTransformPageBox::GOVChangeTransformPageBox(double scaleX, double scaleY, int32_t referenceCorner,
                                                     GOPage::PageBoxType pageBoxType, bool usePageRotation)
    : fScaleX(scaleX),
      fScaleY(scaleY),
      fReferenceCorner(referenceCorner),
      fPageBoxType(pageBoxType),
      fUsePageRotation(usePageRotation) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVChangeTransformPageBoxCategory);
    PublishParameters();
}

GOVChangeTransformPageBox::GOVChangeTransformPageBox(const GOVChangeTransformPageBox& other)
    : GOVDefaultChange(other),
      fScaleX(other.fScaleX),
      fScaleY(other.fScaleY),
      fReferenceCorner(other.fReferenceCorner),
      fPageBoxType(other.fPageBoxType),
      fUsePageRotation(other.fUsePageRotation) {
    PublishParameters();
}

// With factors of 1 by 1 ComputeMatrix returns false, so the prototype changes no page until other
// factors are loaded or applied.
void GOVChangeTransformPageBox::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangeTransformPageBox(1, 1, 1, GOPage::kMediaBox, true));
}

void GOVChangeTransformPageBox::GetName(GString& out) const {
    GStringTable::GetString(kGOVChangeTransformPageBoxName, out);
}

void GOVChangeTransformPageBox::GetDescription(GString& out) const { GetName(out); }

// LoadParameters reads the same keys 1 to 5 with the same types, so renumbering one here alone
// would misread stored settings.
void GOVChangeTransformPageBox::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fPageBoxType);
    stored.PutLong(2, fReferenceCorner);
    stored.PutDouble(3, fScaleX);
    stored.PutDouble(4, fScaleY);
    stored.PutBool(5, fUsePageRotation);
}

void GOVChangeTransformPageBox::LoadParameters(const GOValueDict& stored) {
    // The enum goes through an integer because it is read with GetLong; without key 1 the present
    // box type stays.
    int32_t box = fPageBoxType;
    if (stored.GetLong(1, box)) fPageBoxType = static_cast<GOPage::PageBoxType>(box);
    stored.GetLong(2, fReferenceCorner);
    stored.GetDouble(3, fScaleX);
    stored.GetDouble(4, fScaleY);
    stored.GetBool(5, fUsePageRotation);
    UpdateParameters();
}

void GOVChangeTransformPageBox::PublishParameters() {
    SetParameter(GBuffer("ScaleX"), GValue(fScaleX));
    SetParameter(GBuffer("ScaleY"), GValue(fScaleY));
    SetParameter(GBuffer("ReferenceCorner"), GValue(fReferenceCorner));
    SetParameter(GBuffer("PageBoxType"), GValue(fPageBoxType));
    SetParameter(GBuffer("UsePageRotation"), GValue(fUsePageRotation));
}

void GOVChangeTransformPageBox::UpdateParameters() {
    ReplaceParameter(GBuffer("ScaleX"), GValue(fScaleX));
    ReplaceParameter(GBuffer("ScaleY"), GValue(fScaleY));
    ReplaceParameter(GBuffer("ReferenceCorner"), GValue(fReferenceCorner));
    ReplaceParameter(GBuffer("PageBoxType"), GValue(fPageBoxType));
    ReplaceParameter(GBuffer("UsePageRotation"), GValue(fUsePageRotation));
}

// The names must match those in PublishParameters and UpdateParameters, or a changed setting would
// not reach its field.
void GOVChangeTransformPageBox::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ScaleX", fScaleX);
    GOVDocumentSupport::ReadParameter(*this, "ScaleY", fScaleY);
    GOVDocumentSupport::ReadParameter(*this, "ReferenceCorner", fReferenceCorner);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxType", fPageBoxType);
    GOVDocumentSupport::ReadParameter(*this, "UsePageRotation", fUsePageRotation);
}

void GOVChangeTransformPageBox::SetUpMessages() { SetMessage(kGOVChangeTransformPageBoxMessage); }

void GOVChangeTransformPageBox::LogPage(GOPage*) { LogHit(); }

bool GOVChangeTransformPageBox::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVChangeTransformPageBoxMessage);
}

bool GOVChangeTransformPageBox::ComputeMatrix(GOPage* page, GMatrixBase<double>& out) const {
    out = GMatrixBase<double>();
    // The null test also serves ChangeBeginPage, which uses the page without testing it again.
    if (!page || (fScaleX == 1 && fScaleY == 1)) return false;
    const GRectBase<double> box = GOVSelectByPageBox::MeasuredBox(page, fPageBoxType);
    const int32_t rotation = fUsePageRotation ? page->GetRotate() : 0;
    // The factors are meant for the page as displayed. At a quarter turn its displayed width runs
    // along the page's own y axis, so ScaleX 2 and ScaleY 1 become sx 1 and sy 2.
    double sx = fScaleX, sy = fScaleY;
    // The stored rotation as it is: 450 turns the page, but does not swap.
    if (rotation == 90 || rotation == 270 || rotation == -90 || rotation == -270) std::swap(sx, sy);
    GMatrixBase<double> m = GOVPageBoxSupport::Scaling(sx, sy);
    GRectBase<double> scaled = box;
    scaled.Transform(m);
    const GPointBase<double> p = GAnchorPoint(box, fReferenceCorner, rotation);
    const GPointBase<double> q = GAnchorPoint(scaled, fReferenceCorner, rotation);
    // Scaling moves the reference point from p to q, and this shift brings it back: with both
    // factors 2, p (100, 50) goes to q (200, 100), and the shift is (-100, -50). It must follow
    // the scaling, since p - q is measured after it.
    m.Concat(GOVPageBoxSupport::Translation(p.x - q.x, p.y - q.y));
    // A factor of 0 would leave boxes without extent, a huge one boxes without bounds.
    if (!GOVPageBoxSupport::IsUsableMatrix(m)) return false;
    out = m;
    return true;
}

int32_t GOVChangeTransformPageBox::ChangeBeginPage(GOPage* page) {
    GMatrixBase<double> m;
    if (!ComputeMatrix(page, m)) return 0;
    // The matrix is worked out before the loop, so rewriting the reference box here does not
    // affect the boxes after it. Boxes the page lacks are skipped rather than created.
    for (int32_t type : {GOPage::kMediaBox, GOPage::kCropBox, GOPage::kTrimBox, GOPage::kBleedBox, GOPage::kArtBox}) {
        if (!page->HasBox(type)) continue;
        GRectBase<double> box = page->GetBox(type, false);
        box.Transform(m);
        page->SetBox(type, box, false);
    }
    return 1;
}
