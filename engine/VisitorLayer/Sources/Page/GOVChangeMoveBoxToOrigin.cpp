/*
 * Shifts a page's content and boxes by one translation, measured from the current lower-left
 * corner of the chosen box. ChangeBeginPage does all the work: it runs a short chain of selection
 * and matrix steps over the content, then applies the same matrix to the boxes, and returns 1 for
 * a page it moved. The settings live in fBox and fNewOrigin and are mirrored as published
 * parameters; setters and loading refresh that mirror, and ApplyParameters reads it back.
 */
#include "GOVChangeMoveBoxToOrigin.h"

#include <cmath>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOTypeSet.h"
#include "GOVChangeMatrix.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectContentsFromForm.h"
#include "GOVSelectOperator.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVMoveBoxToOriginCategory = 0x4020;
constexpr int32_t kGOVMoveBoxToOriginName = 410639;
constexpr int32_t kGOVMoveBoxToOriginMessage = 4310292;
constexpr int32_t kGOVMoveBoxToOriginLine = 309137;
// "media box" .. "bleed box" and "media" .. "bleed" at these ids plus the kind.
constexpr int32_t kGOVMoveBoxToOriginBoxWords = 4308604;
constexpr int32_t kGOVMoveBoxToOriginKindWords = 410122;
constexpr double kGOVMoveBoxToOriginTolerance = 0.001;

// Fits a stored kind into the known range at the point of use, for the box lookup as well as the
// word ids; fBox keeps the value it was given.
int32_t GOVMoveBoxKind(int32_t box) { return box >= GOPage::kMediaBox && box <= GOPage::kBleedBox ? box : 1; }

}  // namespace

GOVChangeMoveBoxToOrigin::GOVChangeMoveBoxToOrigin() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVMoveBoxToOriginCategory);
    PublishParameters();
}

// Publishes again so that the clone's parameters are set from its own fields.
GOVChangeMoveBoxToOrigin::GOVChangeMoveBoxToOrigin(const GOVChangeMoveBoxToOrigin& other)
    : GOVDefaultChange(other), fBox(other.fBox), fNewOrigin(other.fNewOrigin) {
    PublishParameters();
}

void GOVChangeMoveBoxToOrigin::Register() { GOVRegistry::RegisterPrototype(new GOVChangeMoveBoxToOrigin()); }

void GOVChangeMoveBoxToOrigin::GetName(GString& out) const { GStringTable::GetString(kGOVMoveBoxToOriginName, out); }

void GOVChangeMoveBoxToOrigin::GetDescription(GString& out) const { GetName(out); }

void GOVChangeMoveBoxToOrigin::SetBox(int32_t box) {
    fBox = box;
    UpdateParameters();
}

void GOVChangeMoveBoxToOrigin::SetNewOrigin(const GPointBase<double>& origin) {
    fNewOrigin = origin;
    UpdateParameters();
}

void GOVChangeMoveBoxToOrigin::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fBox);
    stored.PutDouble(1, fNewOrigin.x);
    stored.PutDouble(2, fNewOrigin.y);
}

// Keys 0 to 2 must stay as SaveParameters writes them, or stored settings would land in the wrong
// fields.
void GOVChangeMoveBoxToOrigin::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(0, fBox);
    stored.GetDouble(1, fNewOrigin.x);
    stored.GetDouble(2, fNewOrigin.y);
    UpdateParameters();
}

void GOVChangeMoveBoxToOrigin::PublishParameters() {
    SetParameter(GBuffer("Box"), GValue(static_cast<GOPage::PageBoxType>(fBox)));
    SetParameter(GBuffer("NewOrigin"), GValue(fNewOrigin));
}

void GOVChangeMoveBoxToOrigin::UpdateParameters() {
    ReplaceParameter(GBuffer("Box"), GValue(static_cast<GOPage::PageBoxType>(fBox)));
    ReplaceParameter(GBuffer("NewOrigin"), GValue(fNewOrigin));
}

void GOVChangeMoveBoxToOrigin::ApplyParameters() {
    // Read through a local of the enum type, because "Box" is published as a PageBoxType while
    // fBox is a plain integer.
    GOPage::PageBoxType box = static_cast<GOPage::PageBoxType>(fBox);
    GOVDocumentSupport::ReadParameter(*this, "Box", box);
    fBox = box;
    GOVDocumentSupport::ReadParameter(*this, "NewOrigin", fNewOrigin);
}

void GOVChangeMoveBoxToOrigin::SetUpMessages() {
    SetMessage(kGOVMoveBoxToOriginMessage);
    SetRecordValue(GBuffer("BoxType"), kGOVMoveBoxToOriginBoxWords + GOVMoveBoxKind(fBox));
}

void GOVChangeMoveBoxToOrigin::LogPage(GOPage*) { LogHit(); }

// The line depends on the box setting alone, so the record is not consulted and each record gets
// the same text.
bool GOVChangeMoveBoxToOrigin::WriteRecordReport(XAReportRecordCursor& record) {
    const GString word = GStringTable::GetString(kGOVMoveBoxToOriginKindWords + GOVMoveBoxKind(fBox));
    GString line = GOVDocumentSupport::FormatText(kGOVMoveBoxToOriginLine, word);
    (void)record;
    GOVDocumentSupport::WriteLine(GOVDocumentSupport::kWordFixed, line);
    return true;
}

int32_t GOVChangeMoveBoxToOrigin::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    const GRectBase<double> box = page->GetBox(GOVMoveBoxKind(fBox), false);
    // With the corner at (-10, 5) and the new origin at (0, 0), dx is 10 and dy is -5.
    const double dx = fNewOrigin.x - box.left, dy = fNewOrigin.y - box.bottom;
    // Both distances must be below the tolerance to skip the page; an offset along one axis is
    // enough to move it.
    if (std::fabs(dx) < kGOVMoveBoxToOriginTolerance && std::fabs(dy) < kGOVMoveBoxToOriginTolerance) return 0;
    const GMatrixBase<double> move = GOVPageBoxSupport::Translation(dx, dy);
    // An unbounded box gives no distance to move by.
    if (!GOVPageBoxSupport::IsUsableMatrix(move)) return 0;
    // Forms move as whole objects: what lies inside them is deselected, or
    // it would move a second time with the form.
    GOVSelectOperator all(GOVSelectOperator::kSelectAll);
    // The order of the steps matters: both selections must exist before they are combined, the
    // matrix change works on the combined result, and the pop comes last so that the selection is
    // still there when the change runs.
    GOVSelectContentsFromForm outsideForms(1);
    GOVSelectOperator both(GOVSelectOperator::kAnd);
    GOVChangeMatrix change(move, false, GOPage::kCropBox, GOVChangeMatrix::kIdentity);
    GOVSelectOperator pop(GOVSelectOperator::kPop);
    GOVisitorBase* const steps[] = {&all, &outsideForms, &both, &change, &pop};
    GOVPageBoxSupport::RunSteps(page, steps, 5);
    // Using the same matrix as for the content keeps the content in place relative to the boxes.
    page->TransformBoxes(move, false);
    return 1;
}
