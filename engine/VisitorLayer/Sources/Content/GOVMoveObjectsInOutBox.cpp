/*
 * Shifts selected content, clips and, on request, annotations across the edge of a page box. The
 * Change methods obtain an object's box and pass it to Move, which gets the translation from Shift
 * and applies it through a GOVChangeMatrix. That matrix change, the page box and the record of
 * moved forms belong to the current page; PageBox builds them up anew when the page changes, and
 * DropPage finishes and clears them. The direction is not a field of its own but follows from the
 * identity number.
 */
#include "GOVMoveObjectsInOutBox.h"

#include "GBuffer.h"
#include "GOAnnotation.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingObject.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GODBInterpreter.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVBoundingBoxes.h"
#include "GOVChangeMatrix.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr uint32_t kGOVMoveInOutCategory = 0x4400;
constexpr int32_t kGOVMoveInOutPrintingArea = 6;
// Per direction: name, description, record message, summary line.
constexpr int32_t kGOVMoveIntoTexts[4] = {492650, 492652, 4308481, 308481};
constexpr int32_t kGOVMoveOutOfTexts[4] = {492651, 492653, 4308482, 308482};
// The words of boxes 1 to 5: in the description, in the record message,
// in the summary line; and those of the printing area.
constexpr int32_t kGOVMoveDescriptionWords = 492654;
constexpr int32_t kGOVMoveDescriptionPrintingArea = 492665;
// Word bases are added to the box code, so box 1 reads text 4308605.
constexpr int32_t kGOVMoveRecordWords = 4308604;
constexpr int32_t kGOVMoveRecordPrintingArea = 4308531;
constexpr int32_t kGOVMoveSummaryWords = 308106;
constexpr int32_t kGOVMoveSummaryPrintingArea = 308531;

// Codes outside the range leave the texts without a box word instead of reading an unrelated
// string.
bool GOVMoveIsBoxCode(int32_t code) { return code >= GOPage::kMediaBox && code <= GOPage::kBleedBox; }

}  // namespace

GOVMoveObjectsInOutBox::GOVMoveObjectsInOutBox(int32_t pageBox, bool into, bool handleAnnots)
    : fPageBox(pageBox), fHandleAnnots(handleAnnots) {
    for (int32_t kind : {GOPageContent::kKind, GOFormContent::kKind, GOClippingObject::kKind, GOAnnotation::kKind})
        GetStrategy().AddTypes(GOTypeSet(kind));
    // GetInto compares this number, so it must be set before anything that asks for the direction.
    SetIdentityNumber(into ? kIntoIdentity : kOutOfIdentity);
    SetCertifyCategory(kGOVMoveInOutCategory);
    PublishParameters();
}

// The direction travels with the base class copy. The page, the matrix change and the counters
// start fresh, so a clone never shares a running matrix change.
GOVMoveObjectsInOutBox::GOVMoveObjectsInOutBox(const GOVMoveObjectsInOutBox& other)
    : GOVDefaultChange(other),
      fPageBox(other.fPageBox),
      fHandleAnnots(other.fHandleAnnots),
      fUsePrintingArea(other.fUsePrintingArea) {
    PublishParameters();
}

GOVMoveObjectsInOutBox::~GOVMoveObjectsInOutBox() = default;

void GOVMoveObjectsInOutBox::Register() {
    // Stored parameters do not carry the direction, so each direction needs its own prototype.
    GOVRegistry::RegisterPrototype(new GOVMoveObjectsInOutBox(GOPage::kMediaBox, true, false));
    GOVRegistry::RegisterPrototype(new GOVMoveObjectsInOutBox(GOPage::kMediaBox, false, false));
}

void GOVMoveObjectsInOutBox::SetUsePrintingArea(bool on) { fUsePrintingArea = on; }

void GOVMoveObjectsInOutBox::GetName(GString& out) const {
    GStringTable::GetString(GetInto() ? kGOVMoveIntoTexts[0] : kGOVMoveOutOfTexts[0], out);
}

void GOVMoveObjectsInOutBox::GetDescription(GString& out) const {
    GString word;
    if (fUsePrintingArea)
        GStringTable::GetString(kGOVMoveDescriptionPrintingArea, word);
    else if (GOVMoveIsBoxCode(fPageBox))
        GStringTable::GetString(kGOVMoveDescriptionWords + fPageBox, word);
    out = GOVDocumentSupport::FormatText(GetInto() ? kGOVMoveIntoTexts[1] : kGOVMoveOutOfTexts[1], word);
}

void GOVMoveObjectsInOutBox::SaveParameters(GOValueDict& stored) {
    // Version 1 holds everything but the printing area.
    GOVDocumentSupport::StoreVersion(stored, fUsePrintingArea ? 2 : 1);
    stored.PutLong(1, fPageBox);
    stored.PutBool(2, fHandleAnnots);
    if (fUsePrintingArea) stored.PutBool(3, true);
}

void GOVMoveObjectsInOutBox::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    // An unknown version leaves every setting and published parameter as it was.
    if (version < 1 || version > 2) return;
    int32_t box = GOPage::kMediaBox;
    // A missing key keeps the current value; the local default is never copied over.
    if (stored.GetLong(1, box)) fPageBox = box;
    bool annots = false;
    if (stored.GetBool(2, annots)) fHandleAnnots = annots;
    bool printing = false;
    // Unlike the two settings above, this one is switched off when it is absent: loading version 1
    // clears an earlier true.
    fUsePrintingArea = version == 2 && stored.GetBool(3, printing) && printing;
    UpdateParameters();
}

// One list serves both publishing and refreshing, so the two cannot drift apart in names or
// values. ApplyParameters reads the same names back and must be kept in step by hand.
#define OV_MOVE_IN_OUT_PARAMETERS(Put)                     \
    Put(GBuffer("PageBox"), GValue(fPageBox));             \
    Put(GBuffer("HandleAnnots"), GValue(fHandleAnnots));   \
    Put(GBuffer("UsePrintingArea"), GValue(fUsePrintingArea));

void GOVMoveObjectsInOutBox::PublishParameters() { OV_MOVE_IN_OUT_PARAMETERS(SetParameter) }

void GOVMoveObjectsInOutBox::UpdateParameters() { OV_MOVE_IN_OUT_PARAMETERS(ReplaceParameter) }

#undef OV_MOVE_IN_OUT_PARAMETERS

void GOVMoveObjectsInOutBox::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PageBox", fPageBox);
    GOVDocumentSupport::ReadParameter(*this, "HandleAnnots", fHandleAnnots);
    GOVDocumentSupport::ReadParameter(*this, "UsePrintingArea", fUsePrintingArea);
}

void GOVMoveObjectsInOutBox::SetUpMessages() {
    SetMessage(GetInto() ? kGOVMoveIntoTexts[2] : kGOVMoveOutOfTexts[2]);
    if (fUsePrintingArea)
        SetRecordValue(GBuffer("BoxType"), kGOVMoveRecordPrintingArea);
    else if (GOVMoveIsBoxCode(fPageBox))
        SetRecordValue(GBuffer("BoxType"), kGOVMoveRecordWords + fPageBox);
}

bool GOVMoveObjectsInOutBox::WriteRecordReport(XAReportRecordCursor& record) {
    // The box word comes from the action's own box choice.
    GString word;
    if (fUsePrintingArea)
        GStringTable::GetString(kGOVMoveSummaryPrintingArea, word);
    else if (GOVMoveIsBoxCode(fPageBox))
        GStringTable::GetString(kGOVMoveSummaryWords + fPageBox, word);
    GString line;
    GStringTable::GetString(GetInto() ? kGOVMoveIntoTexts[3] : kGOVMoveOutOfTexts[3], line);
    line.Substitute(word);
    // The line leads to the moved object: its page and where it lies now.
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // With no interpreter the record counts as handled, although no line is written.
    if (!interpreter) return true;
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    interpreter->WriteCountedObjectLine(GODBInterpreter::kSeverityFixed, line, object.count, 1, object.page,
                                        object.box, 0);
    return true;
}

void GOVMoveObjectsInOutBox::LogContentObject(GOContentObject*) {
    if (LogHit()) LogObjectInfo();
}

void GOVMoveObjectsInOutBox::LogClippingObject(GOClippingObject*) {
    if (LogHit()) LogObjectInfo();
}

void GOVMoveObjectsInOutBox::LogAnnotation(GOAnnotation*) {
    if (LogHit()) LogObjectInfo();
}

// Ends the work on a page. It can be called at any time, since without a matrix change it only
// clears state; the matrix change is finished and destroyed while fPage still refers to the page.
void GOVMoveObjectsInOutBox::DropPage() {
    if (fMove) {
        try {
            fMove->FinishRun();
        } catch (...) {
            // What moved has moved; the finish has nothing left to undo.
        }
    }
    fMove.reset();
    fPage = nullptr;
    fMovedForms.Clear();
}

void GOVMoveObjectsInOutBox::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    // Clears whatever an interrupted run may have left behind. fMoves is not reset, because it is
    // only compared before and after a call.
    DropPage();
    fMatrixChangesMade = 0;
}

void GOVMoveObjectsInOutBox::FinishRun() {
    DropPage();
    GOVDefaultChange::FinishRun();
}

void GOVMoveObjectsInOutBox::EndPage(GOPage* page) {
    DropPage();
    GOVDefaultChange::EndPage(page);
}

void GOVMoveObjectsInOutBox::BeginForm(GOForm* form) {
    // A rise in fMoves across the base call shows that something moved while the form began. The
    // form is then marked, and MoveContent leaves its content alone.
    const int32_t before = fMoves;
    fMovedForms.Enter();
    GOVDefaultChange::BeginForm(form);
    if (fMoves != before) fMovedForms.MarkMoved();
}

void GOVMoveObjectsInOutBox::EndForm(GOForm* form) {
    // Pairs with the Enter in BeginForm, so the two calls must stay balanced.
    fMovedForms.Leave();
    GOVDefaultChange::EndForm(form);
}

// Callers get a reference to the cached box, which the next change of page overwrites. Without a
// page the box is reset and fPage is null, which Move takes as a reason to do nothing.
const GOVMoveObjectsInOutBox::Rect& GOVMoveObjectsInOutBox::PageBox() {
    const GTable<GOPage*>& pages = GOContext::PageStack();
    GOPage* page = pages.Count() > 0 ? pages[pages.Count() - 1] : nullptr;
    if (page != fPage.Get()) {
        // The matrix change of the previous page must be finished before fPage is replaced.
        DropPage();
        fPage = page;
        fBox = Rect();
        if (page) {
            int32_t type = fPageBox;
            if (fUsePrintingArea) type = page->HasBox(GOPage::kBleedBox) ? GOPage::kBleedBox : GOPage::kTrimBox;
            fBox = page->GetBox(type, true);
        }
    }
    return fBox;
}

// Horizontal and vertical shifts are worked out independently, and both rectangles must have
// ordered edges and share one coordinate space.
GPointBase<double> GOVMoveObjectsInOutBox::Shift(const Rect& o, const Rect& b, bool into) {
    double dx = 0, dy = 0;
    if (into) {
        // With the box's left edge at 20 and the object's at 10, dx is 10.25 and the object lands
        // at 20.25. An object that sticks out on both sides is aligned to the left edge, as the
        // right edge is tested only second. Equal edges cause no shift.
        if (b.left > o.left)
            dx = b.left - o.left + kMargin;
        else if (b.right < o.right)
            dx = b.right - o.right - kMargin;
        if (b.bottom > o.bottom)
            dy = b.bottom - o.bottom + kMargin;
        else if (b.top < o.top)
            dy = b.top - o.top - kMargin;
    } else {
        // Objects leave to the right and downwards, and touching edges count as overlap. For a box
        // from 0 to 100 and an object from 10 to 30 on both axes, dx is 90.25 and dy is -30.25,
        // which puts the object's left edge at 100.25 and its top at -0.25.
        if (o.left <= b.right && b.left <= o.right) dx = b.right - o.left + kMargin;
        if (o.bottom <= b.top && b.bottom <= o.top) dy = b.bottom - o.top - kMargin;
    }
    return GPointBase<double>(dx, dy);
}

int32_t GOVMoveObjectsInOutBox::Move(GOObject* object, const Rect& box) {
    // This call comes first because it also updates fPage, which the next line tests.
    const Rect& pageBox = PageBox();
    if (!object || !fPage) return 0;
    const GPointBase<double> t = Shift(box, pageBox, GetInto());
    // Leaving here keeps a page without moves from creating a matrix change.
    if (t.x == 0 && t.y == 0) return 0;
    const GMatrixBase<double> m = GOVPageBoxSupport::Translation(t.x, t.y);
    // The first move on a page creates the matrix change and later moves only give it a new
    // translation. Its PrepareRun is matched by the FinishRun in DropPage.
    if (!fMove) {
        fMove.reset(new GOVChangeMatrix(m, false, GOPage::kCropBox, GOVChangeMatrix::kIdentity));
        fMove->PrepareRun();
        ++fMatrixChangesMade;
    } else {
        fMove->SetMatrix(m, false, GOPage::kCropBox, GOVChangeMatrix::kIdentity);
    }
    object->Accept(*fMove);
    // Counted only after Accept returns, so a move that throws does not mark a form as moved.
    ++fMoves;
    return 3;
}

int32_t GOVMoveObjectsInOutBox::MoveContent(GOContentObject* object, bool clip) {
    // What lies in a form moved as a whole has moved with it.
    if (!object || fMovedForms.Inside()) return 0;
    // The flag tells the measurement whether a clip is being measured: false from ChangeElement,
    // true from the two clip methods.
    GOVGetFixedBoundingBox measure(false, clip, nullptr, nullptr);
    GOVisitorBase* const measuring[] = {&measure};
    GOVPageBoxSupport::RunSteps(object, measuring, 1);
    Rect box;
    // An object without a measurable extent has no edge to align and stays where it is.
    if (!measure.GetBoundingBox(box) || box.IsEmpty()) return 0;
    return Move(object, box);
}

int32_t GOVMoveObjectsInOutBox::ChangeAnnotation(GOAnnotation* object) {
    if (!fHandleAnnots || !object) return 0;
    Rect rect;
    // An annotation brings its own rectangle, so it needs no measuring pass and no check for moved
    // forms.
    object->GetRect(rect);
    return Move(object, rect);
}

int32_t GOVMoveObjectsInOutBox::ChangeElement(GOElement* object) { return MoveContent(object, false); }

int32_t GOVMoveObjectsInOutBox::ChangeClipText(GOClipText* object) { return MoveContent(object, true); }

int32_t GOVMoveObjectsInOutBox::ChangeClipPath(GOClipPath* object) { return MoveContent(object, true); }
