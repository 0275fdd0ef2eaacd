/*
 * Moves a page's selected objects as one rigid block. At the start of a page it measures the
 * objects' common bounding box, works out one translation and wraps it in an inner matrix change
 * held in fInner. The element and clip callbacks that follow hand their object to that inner
 * change, so the objects keep their positions relative to each other. fInner is null on a page
 * with nothing to do, and that alone turns the callbacks into no-ops. fMovedForms and fMoves keep
 * content inside a moved form from being shifted twice.
 */
#include "GOVChangeMove.h"

#include "GAnchorPoint.h"
#include "GBuffer.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingObject.h"
#include "GOContentObject.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVBoundingBoxes.h"
#include "GOVChangeMatrix.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVChangeMoveCategory = 0x4000;
constexpr int32_t kGOVChangeMoveName = 410638;
constexpr int32_t kGOVChangeMoveMessage = 4310291;
constexpr int32_t kGOVChangeMoveCornerWords = 4310270;
constexpr int32_t kGOVChangeMoveBoxWords = 4308604;

// An unknown corner falls back to 0, the centre, so the word id stays within the nine corner
// words: 4 gives 4310274, while 12 gives 4310270.
int32_t GOVChangeMoveCorner(int32_t corner) { return corner >= 0 && corner <= 8 ? corner : 0; }

}  // namespace

GOVChangeMove::GOVChangeMove(int32_t objectsAnchorPoint, int32_t sourceAnchorPoint, int32_t sourceBox,
                             bool usePageRotation)
    : fSourceBox(sourceBox),
      fSourceAnchorPoint(sourceAnchorPoint),
      fObjectsAnchorPoint(objectsAnchorPoint),
      fUsePageRotation(usePageRotation) {
    // These kinds match the callbacks below: elements and clipping objects are moved, and forms
    // have to be entered for the double-move check to work.
    for (int32_t kind : {GOPageContent::kKind, GOFormContent::kKind, GOClippingObject::kKind})
        GetStrategy().AddTypes(GOTypeSet(kind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVChangeMoveCategory);
    PublishParameters();
}

// fInner, fMovedForms and fMoves are left out of the copy, so a clone starts with no inner change
// and a move count of 0, even when it is taken during a run.
GOVChangeMove::GOVChangeMove(const GOVChangeMove& other)
    : GOVDefaultChange(other),
      fSourceBox(other.fSourceBox),
      fSourceAnchorPoint(other.fSourceAnchorPoint),
      fObjectsAnchorPoint(other.fObjectsAnchorPoint),
      fUsePageRotation(other.fUsePageRotation) {
    PublishParameters();
}

// Defined here because the header only forward-declares GOVChangeMatrix, and unique_ptr needs the
// complete type to delete it.
GOVChangeMove::~GOVChangeMove() = default;

void GOVChangeMove::Register() { GOVRegistry::RegisterPrototype(new GOVChangeMove(0, 0, GOPage::kCropBox, true)); }

void GOVChangeMove::GetName(GString& out) const { GStringTable::GetString(kGOVChangeMoveName, out); }

void GOVChangeMove::GetDescription(GString& out) const { GetName(out); }

void GOVChangeMove::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fSourceBox);
    stored.PutLong(2, fSourceAnchorPoint);
    stored.PutLong(3, fObjectsAnchorPoint);
    stored.PutBool(4, fUsePageRotation);
}

// The keys must stay those of SaveParameters. The closing update keeps the published parameters in
// step with the fields, since ApplyParameters later reads the fields back from them.
void GOVChangeMove::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(1, fSourceBox);
    stored.GetLong(2, fSourceAnchorPoint);
    stored.GetLong(3, fObjectsAnchorPoint);
    stored.GetBool(4, fUsePageRotation);
    UpdateParameters();
}

// One list serves both publishing and updating, so the two cannot drift apart. The names must also
// match the strings in ApplyParameters.
#define OV_MOVE_PARAMETERS(Put)                                      \
    Put(GBuffer("SourceBox"), GValue(fSourceBox));                   \
    Put(GBuffer("SourceAnchorPoint"), GValue(fSourceAnchorPoint));   \
    Put(GBuffer("ObjectsAnchorPoint"), GValue(fObjectsAnchorPoint)); \
    Put(GBuffer("UsePageRotation"), GValue(fUsePageRotation));

void GOVChangeMove::PublishParameters() { OV_MOVE_PARAMETERS(SetParameter) }

void GOVChangeMove::UpdateParameters() { OV_MOVE_PARAMETERS(ReplaceParameter) }

#undef OV_MOVE_PARAMETERS

void GOVChangeMove::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "SourceBox", fSourceBox);
    GOVDocumentSupport::ReadParameter(*this, "SourceAnchorPoint", fSourceAnchorPoint);
    GOVDocumentSupport::ReadParameter(*this, "ObjectsAnchorPoint", fObjectsAnchorPoint);
    GOVDocumentSupport::ReadParameter(*this, "UsePageRotation", fUsePageRotation);
}

void GOVChangeMove::SetUpMessages() {
    SetMessage(kGOVChangeMoveMessage);
    SetRecordValue(GBuffer("ObjectsAnchorPoint"), kGOVChangeMoveCornerWords + GOVChangeMoveCorner(fObjectsAnchorPoint));
    SetRecordValue(GBuffer("BoxsAnchorPoint"), kGOVChangeMoveCornerWords + GOVChangeMoveCorner(fSourceAnchorPoint));
    // The fallback applies to the message word alone; fSourceBox itself keeps its value.
    const int32_t box = fSourceBox >= GOPage::kMediaBox && fSourceBox <= GOPage::kBleedBox ? fSourceBox : 1;
    SetRecordValue(GBuffer("BoxType"), kGOVChangeMoveBoxWords + box);
}

void GOVChangeMove::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    GOVPageBoxSupport::AppendOnSelectedPages(out, Clone());
}

void GOVChangeMove::LogContentObject(GOContentObject*) { LogHit(); }

void GOVChangeMove::LogClippingObject(GOClippingObject*) { LogHit(); }

// Clears what an earlier page left behind before any early return, so a page that is skipped
// cannot move objects by the previous page's matrix.
int32_t GOVChangeMove::ChangeBeginPage(GOPage* page) {
    fInner.reset();
    fMovedForms.Clear();
    if (!page) return 0;
    GOVGetFixedBoundingBox measure(true, false, nullptr, nullptr);
    GOVisitorBase* const steps[] = {&measure};
    // The measuring has to finish before the first object moves, because every object of the page
    // shares the one translation derived from it.
    GOVPageBoxSupport::RunSteps(page, steps, 1);
    GRectBase<double> common;
    if (!measure.GetBoundingBox(common) || common.IsEmpty()) return 0;
    const int32_t r = fUsePageRotation ? page->GetRotate() : 0;
    const GPointBase<double> p = GAnchorPoint(page->GetBox(fSourceBox, true), fSourceAnchorPoint, r);
    const GPointBase<double> q = GAnchorPoint(common, fObjectsAnchorPoint, r);
    // The shift is target minus current: with the box's anchor at (0, 0) and the objects' anchor
    // at (100, 50), it is (-100, -50).
    const GMatrixBase<double> move = GOVPageBoxSupport::Translation(p.x - q.x, p.y - q.y);
    if (!GOVPageBoxSupport::IsUsableMatrix(move)) return 0;
    fInner.reset(new GOVChangeMatrix(move, false, static_cast<GOPage::PageBoxType>(fSourceBox),
                                     GOVChangeMatrix::kIdentity));
    fInner->PrepareRun();
    // The page is not reported.
    return 0;
}

int32_t GOVChangeMove::ChangeEndPage(GOPage*) { return 0; }

// The inner run ends after the base class has finished the page, and fInner is dropped even if
// FinishRun throws.
void GOVChangeMove::EndPage(GOPage* page) {
    GOVDefaultChange::EndPage(page);
    if (fInner) {
        try {
            fInner->FinishRun();
        } catch (...) {
            // What moved has moved; the finish has nothing left to undo.
        }
    }
    fInner.reset();
}

void GOVChangeMove::BeginForm(GOForm* form) {
    // fMoves is compared around the base call: if it grew, the form itself was moved there, and
    // its level is marked so that Move skips what lies inside. Only the difference counts, so
    // fMoves is never reset.
    const int32_t before = fMoves;
    fMovedForms.Enter();
    GOVDefaultChange::BeginForm(form);
    if (fMoves != before) fMovedForms.MarkMoved();
}

void GOVChangeMove::EndForm(GOForm* form) {
    fMovedForms.Leave();
    GOVDefaultChange::EndForm(form);
}

// Returns 1 for an object handed to the inner change and 0 for one left alone.
int32_t GOVChangeMove::Move(GOContentObject* object) {
    // What lies in a form moved as a whole has moved with it.
    if (!object || !fInner || fMovedForms.Inside()) return 0;
    object->Accept(*fInner);
    ++fMoves;
    return 1;
}

int32_t GOVChangeMove::ChangeElement(GOElement* object) { return Move(object); }

int32_t GOVChangeMove::ChangeClipPath(GOClipPath* object) { return Move(object); }

int32_t GOVChangeMove::ChangeClipText(GOClipText* object) { return Move(object); }
