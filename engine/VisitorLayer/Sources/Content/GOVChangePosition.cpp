/*
 * Moves selected objects by working out a translation and handing it to GOVChangeMatrix, which
 * does the displacing. BeginPage prepares one shared matrix visitor for relative and group moves,
 * while individual absolute moves are measured and moved one object at a time. The Change methods
 * all end in Move, which counts its successes in fMoves; BeginForm compares that count to find out
 * whether a form went as a whole. The run state lasts from BeginPage to EndPage, and Move does
 * nothing outside that span. The settings are kept both as fields and as named parameters, and go
 * to and from a dictionary under numbered keys.
 */
#include "GOVChangePosition.h"

#include <cmath>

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
#include "GOVSelectOperator.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUnits.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVChangePositionCategory = 0x4000;
constexpr int32_t kGOVChangePositionName = 410150;
constexpr int32_t kGOVChangePositionAbsoluteText = 410640;
constexpr int32_t kGOVChangePositionRelativeText = 410641;
constexpr int32_t kGOVChangePositionMessage = 4310569;
// "center", "lower left", ... "center bottom" for the corners 0 to 8.
constexpr int32_t kGOVChangePositionCornerWords = 4310270;
// Pi / 180, so a page rotation of 90 becomes about 1.5708 for std::cos and std::sin.
constexpr double kGOVChangePositionRadiansPerDegree = 0.017453292519943295;

// The corner of each absolute mode of the older stored form (0 to 4).
const int32_t kGOVChangePositionOlderCorners[5] = {2, 4, 0, 1, 3};
// Also the length of the table above: modes 0 to 4 index it, and 5 must never reach it.
constexpr int32_t kGOVChangePositionOlderRelative = 5;

}  // namespace

GOVChangePosition::GOVChangePosition(int32_t corner, double x, double y, bool individual,
                                     GOPage::PageBoxType pageBox)
    : fMoveAbsolute(true), fCorner(corner), fIndividual(individual), fAbsoluteTo(x, y), fPageBox(pageBox) {
    Construct();
}

GOVChangePosition::GOVChangePosition(double x, double y, GOPage::PageBoxType pageBox)
    : fMoveAbsolute(false), fCorner(0), fIndividual(true), fRelativeTo(x, y), fPageBox(pageBox) {
    Construct();
}

// Only settings are copied. The page, the inner visitor, the moved forms and the count start from
// their defaults, so a clone can't share the matrix visitor that fInner owns. A new setting has to
// be added to this list by hand.
GOVChangePosition::GOVChangePosition(const GOVChangePosition& other)
    : GOVDefaultChange(other),
      fMoveAbsolute(other.fMoveAbsolute),
      fCorner(other.fCorner),
      fIndividual(other.fIndividual),
      fAbsoluteTo(other.fAbsoluteTo),
      fRelativeTo(other.fRelativeTo),
      fPageBox(other.fPageBox),
      fUsePageRotation(other.fUsePageRotation) {
    PublishParameters();
}

GOVChangePosition::~GOVChangePosition() = default;

// Called from the constructor bodies, when the fields already hold their values, because
// PublishParameters reads them.
void GOVChangePosition::Construct() {
    for (int32_t kind : {GOPageContent::kKind, GOFormContent::kKind, GOClippingObject::kKind})
        GetStrategy().AddTypes(GOTypeSet(kind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVChangePositionCategory);
    PublishParameters();
}

void GOVChangePosition::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangePosition(0, 0, 0, false, GOPage::kCropBox));
}

void GOVChangePosition::SetUsePageRotation(bool on) {
    fUsePageRotation = on;
    // The named parameter has to follow the field, or a later ApplyParameters would bring back the
    // old value.
    UpdateParameters();
}

void GOVChangePosition::GetName(GString& out) const { GStringTable::GetString(kGOVChangePositionName, out); }

void GOVChangePosition::GetDescription(GString& out) const {
    if (!fMoveAbsolute) {
        out = GOVDocumentSupport::FormatText(kGOVChangePositionRelativeText,
                                             GUnits::FormatLengthWithUnit(fRelativeTo.x, 4),
                                             GUnits::FormatLengthWithUnit(fRelativeTo.y, 4));
        return;
    }
    GString corner;
    // The corner words are consecutive string numbers, so corner 1 reads base + 1, "lower left". A
    // corner outside 0 to 8 looks up no word.
    if (fCorner >= 0 && fCorner <= 8) GStringTable::GetString(kGOVChangePositionCornerWords + fCorner, corner);
    out = GOVDocumentSupport::FormatText(kGOVChangePositionAbsoluteText, GUnits::FormatLengthWithUnit(fAbsoluteTo.x, 4),
                                         GUnits::FormatLengthWithUnit(fAbsoluteTo.y, 4), corner);
}

void GOVChangePosition::SaveParameters(GOValueDict& stored) {
    // Version 1 implies page rotation on and carries no key 16. Only settings with rotation off
    // are written as version 2, with key 16 set to false.
    GOVDocumentSupport::StoreVersion(stored, fUsePageRotation ? 1 : 2);
    stored.PutBool(10, fMoveAbsolute);
    stored.PutLong(11, fCorner);
    stored.PutBool(12, fIndividual);
    stored.PutPoint(13, fAbsoluteTo);
    stored.PutPoint(14, fRelativeTo);
    stored.PutLong(15, fPageBox);
    if (!fUsePageRotation) stored.PutBool(16, false);
}

void GOVChangePosition::LoadParameters(const GOValueDict& stored) {
    // Set before the version is examined, since a version 1 form has no key for it and means on.
    fUsePageRotation = true;
    const int32_t version = GetStoredVersion(stored);
    // An unknown version leaves the other settings as they were.
    if (version < 1 || version > 2) return;
    if (version == 2) stored.GetBool(16, fUsePageRotation);
    int32_t box = GOPage::kMediaBox;
    // A stored form without key 15 means the media box, although Register builds its prototype
    // with the crop box.
    if (!stored.GetLong(15, box)) box = GOPage::kMediaBox;
    fPageBox = static_cast<GOPage::PageBoxType>(box);
    // Key 10 tells the two layouts apart: SaveParameters always writes it, and the older form is
    // read from keys 1 to 3.
    if (stored.Has(10)) {
        stored.GetBool(10, fMoveAbsolute);
        stored.GetLong(11, fCorner);
        stored.GetBool(12, fIndividual);
        stored.GetPoint(13, fAbsoluteTo);
        stored.GetPoint(14, fRelativeTo);
    } else {
        fIndividual = true;
        double x = 0, y = 0;
        stored.GetDouble(2, x);
        stored.GetDouble(3, y);
        // The older form has one target for both kinds of move, so both fields get it and the mode
        // decides which one counts.
        fAbsoluteTo = fRelativeTo = GPointBase<double>(x, y);
        int32_t mode = 0;
        stored.GetLong(1, mode);
        if (mode == kGOVChangePositionOlderRelative) {
            fMoveAbsolute = false;
            fCorner = 1;
        } else if (mode >= 0 && mode < kGOVChangePositionOlderRelative) {
            fMoveAbsolute = true;
            // For example, mode 1 (upper right) becomes corner 4, and mode 3 (lower left) becomes
            // corner 1. A mode outside 0 to 5 changes neither the corner nor the kind of move.
            fCorner = kGOVChangePositionOlderCorners[mode];
        }
    }
    UpdateParameters();
}

// One list serves both publishing and updating, so the two can't drift apart. The names must match
// those read in ApplyParameters letter for letter.
#define OV_POSITION_PARAMETERS(Put)                                \
    Put(GBuffer("MoveAbsolute"), GValue(fMoveAbsolute));           \
    Put(GBuffer("Corner"), GValue(fCorner));                       \
    Put(GBuffer("Individual"), GValue(fIndividual));               \
    Put(GBuffer("AbsoluteTo"), GValue(fAbsoluteTo));               \
    Put(GBuffer("RelativeTo"), GValue(fRelativeTo));               \
    Put(GBuffer("PageBox"), GValue(fPageBox));                     \
    Put(GBuffer("UsePageRotation"), GValue(fUsePageRotation));

void GOVChangePosition::PublishParameters() { OV_POSITION_PARAMETERS(SetParameter) }

void GOVChangePosition::UpdateParameters() { OV_POSITION_PARAMETERS(ReplaceParameter) }

#undef OV_POSITION_PARAMETERS

void GOVChangePosition::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "MoveAbsolute", fMoveAbsolute);
    GOVDocumentSupport::ReadParameter(*this, "Corner", fCorner);
    GOVDocumentSupport::ReadParameter(*this, "Individual", fIndividual);
    GOVDocumentSupport::ReadParameter(*this, "AbsoluteTo", fAbsoluteTo);
    GOVDocumentSupport::ReadParameter(*this, "RelativeTo", fRelativeTo);
    GOVDocumentSupport::ReadParameter(*this, "PageBox", fPageBox);
    GOVDocumentSupport::ReadParameter(*this, "UsePageRotation", fUsePageRotation);
}

void GOVChangePosition::SetUpMessages() { SetMessage(kGOVChangePositionMessage); }

void GOVChangePosition::LogContentObject(GOContentObject*) { LogHit(); }

void GOVChangePosition::LogClippingObject(GOClippingObject*) { LogHit(); }

// The result is target plus page corner minus object corner, in page space. Without rotation, a
// target of (10, 20), a box corner at (0, 0) and an object corner at (100, 50) give (-90, -30).
GPointBase<double> GOVChangePosition::AbsoluteTranslation(GOPage* page, const Rect& objectBox) const {
    const int32_t r = fUsePageRotation && page ? page->GetRotate() : 0;
    const Rect box = page ? page->GetBox(fPageBox, true) : Rect();
    const GPointBase<double> o = GAnchorPoint(box, 1, r);
    const GPointBase<double> q = GAnchorPoint(objectBox, fCorner, r);
    // The target is given along the displayed axes.
    const double t = r * kGOVChangePositionRadiansPerDegree;
    const double x = fAbsoluteTo.x, y = fAbsoluteTo.y;
    // Turns the target from displayed axes to page axes: with a rotation of 90, (10, 20) becomes
    // (-20, 10). With r at 0 it passes unchanged.
    return GPointBase<double>(x * std::cos(t) - y * std::sin(t) + o.x - q.x,
                              x * std::sin(t) + y * std::cos(t) + o.y - q.y);
}

void GOVChangePosition::BeginPage(GOPage* page) {
    // The page itself is not reported: the class takes over its visit.
    fPage = page;
    fInner.reset();
    fMovedForms.Clear();
    if (!page) return;
    if (!fMoveAbsolute) {
        // The offset stays as given; the matrix visitor is told through its viewer-space flag
        // whether to take it along the displayed axes.
        fInner.reset(new GOVChangeMatrix(GOVPageBoxSupport::Translation(fRelativeTo.x, fRelativeTo.y),
                                         fUsePageRotation, fPageBox, GOVChangeMatrix::kIdentity));
    } else if (!fIndividual) {
        // The common box is measured once, before anything on the page moves, so all objects get
        // the same shift and keep their distances. Without a usable box the shift stays (0, 0).
        GOVGetFixedBoundingBox measure(true, false, nullptr, nullptr);
        GOVisitorBase* const steps[] = {&measure};
        GOVPageBoxSupport::RunSteps(page, steps, 1);
        Rect box;
        GPointBase<double> t(0, 0);
        if (measure.GetBoundingBox(box) && !box.IsEmpty() && box.right >= box.left && box.top >= box.bottom)
            t = AbsoluteTranslation(page, box);
        // Viewer space is off because AbsoluteTranslation has already turned the target; turning
        // it again would rotate the shift twice.
        fInner.reset(new GOVChangeMatrix(GOVPageBoxSupport::Translation(t.x, t.y), false, GOPage::kCropBox,
                                         GOVChangeMatrix::kIdentity));
    }
    if (fInner) fInner->PrepareRun();
}

void GOVChangePosition::EndPage(GOPage* page) {
    // Pairs with PrepareRun in BeginPage. Individual absolute moves have no inner visitor to
    // finish. An exception stops here, so the page state is still cleared and the base class still
    // gets its EndPage.
    if (fInner) {
        try {
            fInner->FinishRun();
        } catch (...) {
            // What moved has moved; the finish has nothing left to undo.
        }
    }
    fInner.reset();
    fPage = nullptr;
    GOVDefaultChange::EndPage(page);
}

void GOVChangePosition::BeginForm(GOForm* form) {
    // Only a difference in fMoves matters, so it is never reset. If it goes from 4 to 5 while the
    // base class handles the form, the form itself was moved, and Move then refuses its content
    // until EndForm.
    const int32_t before = fMoves;
    fMovedForms.Enter();
    GOVDefaultChange::BeginForm(form);
    if (fMoves != before) fMovedForms.MarkMoved();
}

void GOVChangePosition::EndForm(GOForm* form) {
    fMovedForms.Leave();
    GOVDefaultChange::EndForm(form);
}

// Returns 1 and raises fMoves together, or does neither; BeginForm relies on that.
int32_t GOVChangePosition::Move(GOContentObject* object) {
    // What lies in a form moved as a whole has moved with it.
    if (!object || !fPage || fMovedForms.Inside()) return 0;
    if (fMoveAbsolute && fIndividual) {
        GOVGetFixedBoundingBox measure(false, dynamic_cast<GOClippingObject*>(object) != nullptr, nullptr, nullptr);
        GOVisitorBase* const measuring[] = {&measure};
        GOVPageBoxSupport::RunSteps(object, measuring, 1);
        Rect box;
        // An object without a measurable box has no corner to bring to the target, so it stays and
        // isn't counted.
        if (!measure.GetBoundingBox(box) || box.IsEmpty()) return 0;
        const GPointBase<double> t = AbsoluteTranslation(fPage, box);
        // Each object needs a translation of its own, hence a fresh visitor instead of the shared
        // one.
        GOVChangeMatrix move(GOVPageBoxSupport::Translation(t.x, t.y), false, GOPage::kCropBox,
                             GOVChangeMatrix::kIdentity);
        GOVisitorBase* const moving[] = {&move};
        GOVPageBoxSupport::RunSteps(object, moving, 1);
    } else if (fInner) {
        // One visitor serves the whole page, so its pattern copies, kept per pattern and matrix,
        // can be reused between objects.
        object->Accept(*fInner);
    } else {
        return 0;
    }
    ++fMoves;
    return 1;
}

int32_t GOVChangePosition::ChangeElement(GOElement* object) { return Move(object); }

int32_t GOVChangePosition::ChangeClipPath(GOClipPath* object) { return Move(object); }

int32_t GOVChangePosition::ChangeClipText(GOClipText* object) { return Move(object); }

// Static and independent of the settings above: the offset is applied as given, with no corner,
// page box or rotation worked in.
void GOVChangePosition::MoveElement(GOElement& element, const GPointBase<double>& offset) {
    GOVSelectOperator select(GOVSelectOperator::kSelectAll);
    GOVChangeMatrix move(GOVPageBoxSupport::Translation(offset.x, offset.y), false, GOPage::kMediaBox,
                         GOVChangeMatrix::kMoveSelection);
    GOVSelectOperator pop(GOVSelectOperator::kPop);
    // The selection the move works on is taken off again, so the element
    // leaves as unselected as it came.
    GOVisitorBase* const steps[] = {&select, &move, &pop};
    GOVPageBoxSupport::RunSteps(&element, steps, 3);
}
