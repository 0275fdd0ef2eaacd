/*
 * Moves, aligns, fits, scales, flips or turns the content of a page by a single matrix.
 * ChangeBeginPage drives it: ContentBox measures the content where the operation needs it,
 * ComputeMatrix combines that with ReferenceBox and the page's rotation, and a select, change and
 * pop sequence applies the matrix. One class serves twelve operation types, and the table of texts
 * supplies their identities and messages. The fields are mirrored as parameters, so code that
 * changes a field has to republish it, and ApplyParameters brings parameter values back into the
 * fields.
 */
#include "GOVChangeTransformPage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GBuffer.h"
#include "GName.h"
#include "GNumerics.h"
#include "GAnchorPoint.h"
#include "GOFormContent.h"
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GOVBoundingBoxes.h"
#include "GOVChangeMatrix.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBox.h"
#include "GOVSelectInvisible.h"
#include "GOVSelectOperator.h"
#include "GOValueDict.h"
#include "GProgressStep.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUnits.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVChangeTransformPageCategory = 0x4000;
constexpr double kGOVChangeTransformPageRadiansPerDegree = 0.017453292519943295;
// Content already in place within this distance is not moved.
constexpr double kGOVChangeTransformPageAlignTolerance = 1.0;

// Name, description and report message of each operation, 1 to 12.
struct GOVTransformTexts {
    int32_t identity;
    int32_t name;
    int32_t description;
    int32_t message;
    // The four corner placements share message 4310251, which receives its corner as a record
    // value. The fixed record has no such value to fill in, so each corner has a line of its own,
    // 4310287 to 4310290.
    int32_t fixedLine;
};
// The row for a type is the type less 1, so the order is part of the meaning. Rows 10 and 11 share
// identity 2067 and the name, and differ in their description.
const GOVTransformTexts kGOVTransformTexts[12] = {
    {1049, 494120, 494120, 4310250, 4310250}, {1051, 494121, 494130, 4310251, 4310287},
    {1053, 494121, 494131, 4310251, 4310288}, {1050, 494121, 494132, 4310251, 4310289},
    {1052, 494121, 494133, 4310251, 4310290}, {1054, 494122, 494122, 4310252, 4310252},
    {1056, 494123, 494134, 4310253, 4310253}, {2017, 494514, 494514, 4310254, 4310254},
    {2018, 494125, 494125, 4310255, 4310255}, {2067, 494126, 494135, 4310256, 4310256},
    {2067, 494126, 494136, 4310256, 4310256}, {2068, 494127, 494137, 4310257, 4310257},
};
constexpr int32_t kGOVTransformNotReady = 494138;
// "center", "lower left", ... "center bottom" for the corners 0 to 8.
constexpr int32_t kGOVTransformCornerWords = 4310270;
// "media box" .. "bleed box".
constexpr int32_t kGOVTransformBoxWords = 4308604;

// Returns null for a type outside 1 to 12. The type can come from stored parameters, so callers
// check the result before using it.
const GOVTransformTexts* GOVTransformTextsOf(int32_t type) {
    return type >= 1 && type <= 12 ? &kGOVTransformTexts[type - 1] : nullptr;
}

// The corner that types 1 to 5 align on.
int32_t GOVTransformAlignCorner(int32_t type) {
    // The type must be 1 to 5, as there is no range check: type 3 reads corners[2], which is
    // corner 4. ComputeMatrix and SetUpMessages call this for the placements alone.
    static const int32_t corners[5] = {0, 2, 4, 1, 3};
    return corners[type - 1];
}

using GOVTransformRect = GOVChangeTransformPage::Rect;
using GOVTransformMatrix = GOVChangeTransformPage::Matrix;

double GOVTransformWidth(const GOVTransformRect& r) { return GOVSelectByPageBox::Width(r); }
double GOVTransformHeight(const GOVTransformRect& r) { return GOVSelectByPageBox::Height(r); }

// Takes the rectangle by value, because Transform changes it in place and callers still need the
// original.
GOVTransformRect GOVTransformMapped(GOVTransformRect r, const GOVTransformMatrix& m) {
    r.Transform(m);
    return r;
}

// M then a move that brings the point q onto p.
GOVTransformMatrix GOVTransformThenMove(GOVTransformMatrix m, const GPointBase<double>& p, const GPointBase<double>& q) {
    // Concat adds the move after m. With p at (10, 10) and q at (4, 7) the move is (6, 3), where q
    // is the point as it lies once m has been applied.
    m.Concat(GOVPageBoxSupport::Translation(p.x - q.x, p.y - q.y));
    return m;
}

// D, then M, then D inverted: M taken in the space D maps into.
GOVTransformMatrix GOVTransformInSpace(const GOVTransformMatrix& display, const GOVTransformMatrix& m) {
    // Lets a change be stated as the viewer sees it. If the display maps (x, y) to (y, -x), a move
    // by (10, 0) on screen becomes (y + 10, -x) and, mapped back, (x, y + 10): a move along the
    // page's y axis. An offset in the display matrix cancels out for a move.
    GOVTransformMatrix inverse = display;
    inverse.Invert();
    GOVTransformMatrix out = display;
    out.Concat(m);
    out.Concat(inverse);
    return out;
}

// Expects a rotation already brought into 0 to 359, as Rotation returns it; -90 would not be
// recognized.
bool GOVTransformIsQuarterTurn(int32_t rotation) { return rotation == 90 || rotation == 270; }


}  // namespace

// An unknown type gets the identity of the first row, so there is a valid number even where the
// other lookups give up.
int32_t GOVChangeTransformPage::IdentityOf(int32_t operationType) {
    const GOVTransformTexts* texts = GOVTransformTextsOf(operationType);
    return texts ? texts->identity : kGOVTransformTexts[0].identity;
}

GOVChangeTransformPage::GOVChangeTransformPage(int32_t operationType, int32_t referenceCorner,
                                               const Rect& referenceRect, GOPage::PageBoxType pageBoxType,
                                               bool usePageRotation)
    : fOperationType(operationType),
      fReferenceRect(referenceRect),
      fReferenceCorner(referenceCorner),
      fPageBoxType(pageBoxType),
      fUsePageRotation(usePageRotation) {
    Construct();
}

// For this operation fTransformX and fTransformY are factors, where 1 means unchanged. The move
// constructor stores a distance in the same two fields, and the rotate constructor stores the
// angle in degrees in fTransformX.
GOVChangeTransformPage::GOVChangeTransformPage(double scaleX, double scaleY, int32_t referenceCorner,
                                               GOPage::PageBoxType pageBoxType, bool usePageRotation,
                                               bool scaleAboutAnchorPoint)
    : fOperationType(kScale),
      fReferenceCorner(referenceCorner),
      fPageBoxType(pageBoxType),
      fTransformX(scaleX),
      fTransformY(scaleY),
      fScaleXYUseAnchorPoint(scaleAboutAnchorPoint),
      fUsePageRotation(usePageRotation) {
    Construct();
}

GOVChangeTransformPage::GOVChangeTransformPage(const GPointBase<double>& distance, bool usePageRotation)
    : fOperationType(kMove),
      fReferenceCorner(0),
      fPageBoxType(GOPage::kMediaBox),
      fTransformX(distance.x),
      fTransformY(distance.y),
      fUsePageRotation(usePageRotation) {
    Construct();
}

GOVChangeTransformPage::GOVChangeTransformPage(double angle, int32_t referenceCorner, GOPage::PageBoxType pageBoxType,
                                               bool usePageRotation)
    : fOperationType(kRotate),
      fReferenceCorner(referenceCorner),
      fPageBoxType(pageBoxType),
      fTransformX(angle),
      fUsePageRotation(usePageRotation) {
    Construct();
}

// The fields are listed by hand. One left out here would start from its own initial value in the
// copy instead of taking the other's.
GOVChangeTransformPage::GOVChangeTransformPage(const GOVChangeTransformPage& other)
    : GOVDefaultChange(other),
      fOperationType(other.fOperationType),
      fReferenceRect(other.fReferenceRect),
      fReferenceCorner(other.fReferenceCorner),
      fPageBoxType(other.fPageBoxType),
      fTransformX(other.fTransformX),
      fTransformY(other.fTransformY),
      fScaleXYUseAnchorPoint(other.fScaleXYUseAnchorPoint),
      fLeftMargin(other.fLeftMargin),
      fRightMargin(other.fRightMargin),
      fTopMargin(other.fTopMargin),
      fBottomMargin(other.fBottomMargin),
      fUsePageRotation(other.fUsePageRotation),
      fUseVisibleObjects(other.fUseVisibleObjects),
      fTransformHorizontally(other.fTransformHorizontally),
      fTransformVertically(other.fTransformVertically) {
    PublishParameters();
}

// Shared end of the four operation constructors. It runs after the member initializers, since both
// the identity and the published parameters depend on the fields being set.
void GOVChangeTransformPage::Construct() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(IdentityOf(fOperationType));
    SetCertifyCategory(kGOVChangeTransformPageCategory);
    PublishParameters();
}

// A prototype is a starting point and not tied to its type: LoadParameters replaces the operation
// type with the stored one. That is also how kFlipVertically is reached, which has no prototype in
// this list.
void GOVChangeTransformPage::Register() {
    for (int32_t type : {kCenter, kUpperLeft, kUpperRight, kLowerLeft, kLowerRight, kShrinkToFit, kScaleToFit,
                         kFlipHorizontally})
        GOVRegistry::RegisterPrototype(new GOVChangeTransformPage(type, 0, Rect(), GOPage::kMediaBox, true));
    GOVRegistry::RegisterPrototype(new GOVChangeTransformPage(1.0, 1.0, 0, GOPage::kMediaBox, true, false));
    GOVRegistry::RegisterPrototype(new GOVChangeTransformPage(GPointBase<double>(0, 0), true));
    GOVRegistry::RegisterPrototype(new GOVChangeTransformPage(90.0, 0, GOPage::kMediaBox, true));
}

// The margins are meant as displayed; ReferenceBox assigns them to the page's edges. A positive
// margin moves its edge inwards and a negative one enlarges the box.
void GOVChangeTransformPage::SetMargins(double left, double right, double top, double bottom) {
    fLeftMargin = left;
    fRightMargin = right;
    fTopMargin = top;
    fBottomMargin = bottom;
    UpdateParameters();
}

void GOVChangeTransformPage::SetDirections(bool horizontally, bool vertically) {
    fTransformHorizontally = horizontally;
    fTransformVertically = vertically;
    UpdateParameters();
}

void GOVChangeTransformPage::GetName(GString& out) const {
    const GOVTransformTexts* texts = GOVTransformTextsOf(fOperationType);
    GStringTable::GetString(texts ? texts->name : 410330, out);
}

void GOVChangeTransformPage::GetDescription(GString& out) const {
    const GOVTransformTexts* texts = GOVTransformTextsOf(fOperationType);
    if (!texts) {
        GStringTable::GetString(410330, out);
        return;
    }
    // A move and a rotation carry their numbers in the description, so these two are formatted,
    // while the rest use a plain text.
    if (fOperationType == kMove) {
        out = GOVDocumentSupport::FormatText(texts->description, GUnits::FormatLengthWithUnit(fTransformX, 1),
                                             GUnits::FormatLengthWithUnit(fTransformY, 1));
        return;
    }
    if (fOperationType == kRotate) {
        out = GOVDocumentSupport::FormatText(texts->description, GString(fTransformX, 1));
        return;
    }
    GStringTable::GetString(texts->description, out);
}

bool GOVChangeTransformPage::IsReady(GString& message) {
    if (!GOVDefaultChange::IsReady(message)) return false;
    // With both directions off, a placement could not move anything. The check applies to the
    // other operations too, although ComputeMatrix uses the directions for placements alone.
    if (fTransformHorizontally || fTransformVertically) return true;
    GStringTable::GetString(kGOVTransformNotReady, message);
    return false;
}

// Picks the lowest version that can hold the settings, testing the newest feature first. Margins
// together with page rotation switched off give 4, and as a version also writes the keys of the
// lower ones, the margins are still stored. Testing the margins first would give 3 and lose the
// rotation flag.
int32_t GOVChangeTransformPage::StoredVersion() const {
    if (fScaleXYUseAnchorPoint) return 7;
    if (fUseVisibleObjects) return 6;
    if (!fTransformHorizontally || !fTransformVertically) return 5;
    if (!fUsePageRotation) return 4;
    if (fLeftMargin != 0 || fRightMargin != 0 || fTopMargin != 0 || fBottomMargin != 0) return 3;
    return 2;
}

void GOVChangeTransformPage::SaveParameters(GOValueDict& stored) {
    const int32_t version = StoredVersion();
    GOVDocumentSupport::StoreVersion(stored, version);
    stored.PutLong(1, fOperationType);
    stored.PutRect(2, fReferenceRect);
    stored.PutLong(5, fReferenceCorner);
    stored.PutDouble(6, fTransformX);
    stored.PutDouble(7, fTransformY);
    stored.PutLong(8, fPageBoxType);
    if (version >= 3) {
        stored.PutDouble(9, fLeftMargin);
        stored.PutDouble(10, fRightMargin);
        stored.PutDouble(11, fTopMargin);
        stored.PutDouble(12, fBottomMargin);
    }
    if (version >= 4) stored.PutBool(13, fUsePageRotation);
    if (version >= 5) {
        stored.PutBool(14, fTransformHorizontally);
        stored.PutBool(15, fTransformVertically);
    }
    if (version >= 6) stored.PutBool(16, fUseVisibleObjects);
    if (version >= 7) stored.PutBool(17, fScaleXYUseAnchorPoint);
}

void GOVChangeTransformPage::LoadParameters(const GOValueDict& stored) {
    // These are the values StoredVersion treats as ordinary, so keys that an older version lacks
    // mean the same as when they were left out: a version 2 dictionary loads without margins, with
    // page rotation and with both directions on.
    fLeftMargin = fRightMargin = fTopMargin = fBottomMargin = 0;
    fUsePageRotation = true;
    fTransformHorizontally = fTransformVertically = true;
    fScaleXYUseAnchorPoint = false;
    const int32_t version = GetStoredVersion(stored);
    if (version >= 1 && version <= 7) {
        if (version >= 3) {
            GOVPageBoxSupport::LoadDouble(stored, 9, fLeftMargin);
            GOVPageBoxSupport::LoadDouble(stored, 10, fRightMargin);
            GOVPageBoxSupport::LoadDouble(stored, 11, fTopMargin);
            GOVPageBoxSupport::LoadDouble(stored, 12, fBottomMargin);
        }
        if (version >= 4) GOVPageBoxSupport::LoadBool(stored, 13, fUsePageRotation);
        if (version >= 5) {
            GOVPageBoxSupport::LoadBool(stored, 14, fTransformHorizontally);
            GOVPageBoxSupport::LoadBool(stored, 15, fTransformVertically);
        }
        if (version >= 6) GOVPageBoxSupport::LoadBool(stored, 16, fUseVisibleObjects);
        if (version >= 7) GOVPageBoxSupport::LoadBool(stored, 17, fScaleXYUseAnchorPoint);
        int32_t box = GOPage::kMediaBox;
        // Version 1 did not define key 8, so whatever is found there is ignored and the media box
        // is used.
        if (version < 2 || !stored.GetLong(8, box)) box = GOPage::kMediaBox;
        fPageBoxType = static_cast<GOPage::PageBoxType>(box);
    }
    stored.GetLong(1, fOperationType);
    stored.GetRect(2, fReferenceRect);
    if (!stored.GetLong(5, fReferenceCorner)) fReferenceCorner = 0;
    // Looks at the presence of the keys and not at their values, because a stored distance of 0 is
    // valid. It has to be noted before the values are replaced by 0 for missing keys.
    const bool hasDistance = stored.Has(6) || stored.Has(7);
    if (!stored.GetDouble(6, fTransformX)) fTransformX = 0;
    if (!stored.GetDouble(7, fTransformY)) fTransformY = 0;
    // ContentBox prefers a reference rectangle that is not empty to measuring. Clearing it makes
    // the fits measure the page's own content.
    if (fOperationType == kShrinkToFit || fOperationType == kScaleToFit) fReferenceRect = Rect();
    // An older move kept its distance in the rectangle's right and top numbers.
    if (fOperationType == kMove && !hasDistance) {
        fTransformX = fReferenceRect.right;
        fTransformY = fReferenceRect.top;
    }
    UpdateParameters();
}

// The same fifteen names appear here, in UpdateParameters and in ApplyParameters. A new field
// needs an entry in all three, or it will be missing from one direction of the exchange.
void GOVChangeTransformPage::PublishParameters() {
    SetParameter(GBuffer("OperationType"), GValue(fOperationType));
    SetParameter(GBuffer("ReferenceRect"), GValue(fReferenceRect));
    SetParameter(GBuffer("ReferenceCorner"), GValue(fReferenceCorner));
    SetParameter(GBuffer("PageBoxType"), GValue(fPageBoxType));
    SetParameter(GBuffer("TransformX"), GValue(fTransformX));
    SetParameter(GBuffer("TransformY"), GValue(fTransformY));
    SetParameter(GBuffer("ScaleXYUseAnchorPoint"), GValue(fScaleXYUseAnchorPoint));
    SetParameter(GBuffer("LeftMargin"), GValue(fLeftMargin));
    SetParameter(GBuffer("RightMargin"), GValue(fRightMargin));
    SetParameter(GBuffer("TopMargin"), GValue(fTopMargin));
    SetParameter(GBuffer("BottomMargin"), GValue(fBottomMargin));
    SetParameter(GBuffer("UsePageRotation"), GValue(fUsePageRotation));
    SetParameter(GBuffer("UseVisibleObjects"), GValue(fUseVisibleObjects));
    SetParameter(GBuffer("TransformHorizontally"), GValue(fTransformHorizontally));
    SetParameter(GBuffer("TransformVertically"), GValue(fTransformVertically));
}

void GOVChangeTransformPage::UpdateParameters() {
    ReplaceParameter(GBuffer("OperationType"), GValue(fOperationType));
    ReplaceParameter(GBuffer("ReferenceRect"), GValue(fReferenceRect));
    ReplaceParameter(GBuffer("ReferenceCorner"), GValue(fReferenceCorner));
    ReplaceParameter(GBuffer("PageBoxType"), GValue(fPageBoxType));
    ReplaceParameter(GBuffer("TransformX"), GValue(fTransformX));
    ReplaceParameter(GBuffer("TransformY"), GValue(fTransformY));
    ReplaceParameter(GBuffer("ScaleXYUseAnchorPoint"), GValue(fScaleXYUseAnchorPoint));
    ReplaceParameter(GBuffer("LeftMargin"), GValue(fLeftMargin));
    ReplaceParameter(GBuffer("RightMargin"), GValue(fRightMargin));
    ReplaceParameter(GBuffer("TopMargin"), GValue(fTopMargin));
    ReplaceParameter(GBuffer("BottomMargin"), GValue(fBottomMargin));
    ReplaceParameter(GBuffer("UsePageRotation"), GValue(fUsePageRotation));
    ReplaceParameter(GBuffer("UseVisibleObjects"), GValue(fUseVisibleObjects));
    ReplaceParameter(GBuffer("TransformHorizontally"), GValue(fTransformHorizontally));
    ReplaceParameter(GBuffer("TransformVertically"), GValue(fTransformVertically));
}

// Overwrites the fields with the parameter values. ContentBox and ComputeMatrix read the fields
// and not the parameters, so a changed parameter has no effect until this has run.
void GOVChangeTransformPage::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "OperationType", fOperationType);
    GOVDocumentSupport::ReadParameter(*this, "ReferenceRect", fReferenceRect);
    GOVDocumentSupport::ReadParameter(*this, "ReferenceCorner", fReferenceCorner);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxType", fPageBoxType);
    GOVDocumentSupport::ReadParameter(*this, "TransformX", fTransformX);
    GOVDocumentSupport::ReadParameter(*this, "TransformY", fTransformY);
    GOVDocumentSupport::ReadParameter(*this, "ScaleXYUseAnchorPoint", fScaleXYUseAnchorPoint);
    GOVDocumentSupport::ReadParameter(*this, "LeftMargin", fLeftMargin);
    GOVDocumentSupport::ReadParameter(*this, "RightMargin", fRightMargin);
    GOVDocumentSupport::ReadParameter(*this, "TopMargin", fTopMargin);
    GOVDocumentSupport::ReadParameter(*this, "BottomMargin", fBottomMargin);
    GOVDocumentSupport::ReadParameter(*this, "UsePageRotation", fUsePageRotation);
    GOVDocumentSupport::ReadParameter(*this, "UseVisibleObjects", fUseVisibleObjects);
    GOVDocumentSupport::ReadParameter(*this, "TransformHorizontally", fTransformHorizontally);
    GOVDocumentSupport::ReadParameter(*this, "TransformVertically", fTransformVertically);
}

void GOVChangeTransformPage::SetUpMessages() {
    const GOVTransformTexts* texts = GOVTransformTextsOf(fOperationType);
    if (!texts) return;
    SetMessage(texts->message);
    // The centre placement is left out because it has a message of its own, 4310250, while the
    // corner placements share one that names the corner.
    if (fOperationType >= kUpperLeft && fOperationType <= kLowerRight)
        SetRecordValue(GBuffer("RequiredCorner"), kGOVTransformCornerWords + GOVTransformAlignCorner(fOperationType));
    // The box number is added to a base text number, so a value outside 1 to 5 is replaced by the
    // media box before it can pick an unrelated text.
    const int32_t box = fPageBoxType >= 1 && fPageBoxType <= 5 ? fPageBoxType : GOPage::kMediaBox;
    SetRecordValue(GBuffer("PageBoxType"), kGOVTransformBoxWords + box);
    GrRecordConfiguration* configuration = GetConfiguration();
    GOVPageBoxSupport::PutRunValue(configuration, "RequiredRectangle", GOVPageBoxSupport::RectValue(fReferenceRect));
    GOVPageBoxSupport::PutRunValue(configuration, "MoveDistance", GOVPageBoxSupport::SizeValue(fTransformX, fTransformY));
    // The rectangle merely carries the four margins as one value; it does not describe an area on
    // the page.
    GOVPageBoxSupport::PutRunValue(configuration, "Scale",
                                   GOVPageBoxSupport::RectValue(Rect(fLeftMargin, fRightMargin, fTopMargin, fBottomMargin)));
}

void GOVChangeTransformPage::LogPage(GOPage*) { LogHit(); }

bool GOVChangeTransformPage::WriteRecordReport(XAReportRecordCursor& record) {
    const GOVTransformTexts* texts = GOVTransformTextsOf(fOperationType);
    // An unknown type writes nothing and still reports success.
    if (!texts) return true;
    return WriteFixedRecord(record, texts->fixedLine);
}

int32_t GOVChangeTransformPage::Rotation(GOPage* page) const {
    if (!fUsePageRotation || !page) return 0;
    // The remainder keeps the sign of the page's value: -90 stays -90 and becomes 270 here, while
    // 450 becomes 90. When page rotation is not used the answer is 0, so callers need no separate
    // test.
    int32_t r = page->GetRotate() % 360;
    if (r < 0) r += 360;
    return r;
}

GOVChangeTransformPage::Rect GOVChangeTransformPage::ReferenceBox(GOPage* page) const {
    Rect box = GOVSelectByPageBox::MeasuredBox(page, fPageBoxType);
    // The displayed left, right, top and bottom margins on the unrotated edges.
    double x0 = fLeftMargin, x1 = fRightMargin, y0 = fBottomMargin, y1 = fTopMargin;
    // On a page turned by 90 the left edge of the unrotated page is shown at the top. A top margin
    // of 20 therefore moves box.left by 20. A rotation that is not a quarter turn is handled like
    // 0.
    switch (Rotation(page)) {
        case 90: x0 = fTopMargin, x1 = fBottomMargin, y0 = fLeftMargin, y1 = fRightMargin; break;
        case 180: x0 = fRightMargin, x1 = fLeftMargin, y0 = fTopMargin, y1 = fBottomMargin; break;
        case 270: x0 = fBottomMargin, x1 = fTopMargin, y0 = fRightMargin, y1 = fLeftMargin; break;
        default: break;
    }
    box.left += x0;
    box.right -= x1;
    box.bottom += y0;
    box.top -= y1;
    return box;
}

GOVChangeTransformPage::Rect GOVChangeTransformPage::ContentBox(GOPage* page) const {
    // A given reference rectangle stands in for the content, so nothing is measured. A null page
    // ends here too, before any step could run on it.
    if (!fReferenceRect.IsEmpty() || !page) return fReferenceRect;
    Rect box;
    GOVGetFixedBoundingBox measure(fUseVisibleObjects, false, nullptr, nullptr);
    if (fUseVisibleObjects) {
        GOVSelectInvisible invisible;
        GOVSelectOperator invert(GOVSelectOperator::kNot);
        GOVSelectOperator pop(GOVSelectOperator::kPop);
        // The order matters: the invisible objects are selected, the selection is inverted to the
        // visible ones, the measure sees that selection, and the last step takes it off the stack
        // again so the page is left with the selections it had.
        GOVisitorBase* const steps[] = {&invisible, &invert, &measure, &pop};
        GOVPageBoxSupport::RunSteps(page, steps, 4);
    } else {
        GOVisitorBase* const steps[] = {&measure};
        GOVPageBoxSupport::RunSteps(page, steps, 1);
    }
    // The empty rectangle tells ChangeBeginPage that there is no content, and it then leaves the
    // page alone.
    if (!measure.GetBoundingBox(box)) return Rect();
    return box;
}

bool GOVChangeTransformPage::ComputeMatrix(GOPage* page, const Rect& content, Matrix& out) const {
    // The result is reset at once and filled in at the very end, so on a false return the caller
    // holds a default matrix and no half-built one.
    out = Matrix();
    const Rect box = ReferenceBox(page);
    const int32_t r = Rotation(page);
    const int32_t rotation = fUsePageRotation && page ? page->GetRotate() : 0;
    Matrix m;
    switch (fOperationType) {
        case kCenter:
        case kUpperLeft:
        case kUpperRight:
        case kLowerLeft:
        case kLowerRight: {
            // The same corner is taken from the box and from the content, and the difference is
            // the move. The page rotation goes into both lookups so that a corner is meant as
            // displayed.
            const int32_t corner = GOVTransformAlignCorner(fOperationType);
            const GPointBase<double> p = GAnchorPoint(box, corner, rotation);
            const GPointBase<double> q = GAnchorPoint(content, corner, rotation);
            if (GIsEqualDouble2(p.x, p.y, q.x, q.y, kGOVChangeTransformPageAlignTolerance,
                                GGetEngineTolerance().relative))
                return false;
            double dx = p.x - q.x, dy = p.y - q.y;
            // On a page turned a quarter, the displayed horizontal is the page's y axis.
            const bool moveX = GOVTransformIsQuarterTurn(r) ? fTransformVertically : fTransformHorizontally;
            const bool moveY = GOVTransformIsQuarterTurn(r) ? fTransformHorizontally : fTransformVertically;
            // A direction that is switched off loses its share of the move. If the gap is (0, 30)
            // and x alone may change, the move becomes (0, 0) and the identity test at the end
            // reports that nothing is to be done.
            if (!moveX) dx = 0;
            if (!moveY) dy = 0;
            m = GOVPageBoxSupport::Translation(dx, dy);
            break;
        }
        case kShrinkToFit:
        case kScaleToFit: {
            const double cw = GOVTransformWidth(content), ch = GOVTransformHeight(content);
            // Nothing to fit: an empty page or a content of one line.
            if (!(cw > 0) || !(ch > 0)) return false;
            // The smaller ratio keeps the whole content inside the box. A box of 600 by 800 and
            // content of 300 by 200 give 2 and 4, so s is 2 and the content becomes 600 by 400.
            const double s = std::min(GOVTransformWidth(box) / cw, GOVTransformHeight(box) / ch);
            if (!std::isfinite(s) || !(s > 0)) return false;
            // Shrinking never enlarges: with s at 2 it keeps the size and just aligns the content,
            // while kScaleToFit doubles it. At 0.5 both scale.
            const Matrix scale =
                fOperationType == kScaleToFit || s < 1 ? GOVPageBoxSupport::Scaling(s, s) : Matrix();
            const GPointBase<double> p = GAnchorPoint(box, fReferenceCorner, rotation);
            // Scaling happens about the origin and so displaces the content, which is why q comes
            // from the scaled content. A corner at 100 lies at 50 after a factor of 0.5, and the
            // move is measured from there.
            const GPointBase<double> q = GAnchorPoint(GOVTransformMapped(content, scale), fReferenceCorner, rotation);
            m = GOVTransformThenMove(scale, p, q);
            break;
        }
        case kMove: {
            const Matrix move = GOVPageBoxSupport::Translation(fTransformX, fTransformY);
            // The distance is given as the viewer sees the page, so it is carried through the
            // display matrix of the crop box; otherwise it runs along the page's own axes.
            if (fUsePageRotation && page) {
                Matrix display;
                page->GetPageMatrix(display, GOPage::kCropBox);
                m = GOVTransformInSpace(display, move);
            } else {
                m = move;
            }
            break;
        }
        case kScale: {
            // Factors of exactly 1 end the operation, even when the content does not lie on the
            // anchor point; this operation does not align without scaling.
            if (fTransformX == 1 && fTransformY == 1) return false;
            Matrix scale = GOVPageBoxSupport::Scaling(fTransformX, fTransformY);
            if (fUsePageRotation && page) {
                Matrix display;
                page->GetPageMatrix(display, GOPage::kCropBox);
                scale = GOVTransformInSpace(display, scale);
            }
            const GPointBase<double> p = GAnchorPoint(box, fReferenceCorner, rotation);
            // Decides what stays in place. Using the box makes its anchor point the fixed point:
            // for a box from 0 to 100, a centred anchor and a factor of 2, the anchor goes from 50
            // to 100 and the move of -50 brings it back. Using the content instead places the
            // scaled content's anchor on that of the box, wherever the content was before.
            const GPointBase<double> q = GAnchorPoint(
                GOVTransformMapped(fScaleXYUseAnchorPoint ? box : content, scale), fReferenceCorner, rotation);
            m = GOVTransformThenMove(scale, p, q);
            break;
        }
        case kFlipHorizontally:
        case kFlipVertically: {
            const Matrix flip = fOperationType == kFlipHorizontally ? GOVPageBoxSupport::Scaling(-1, 1)
                                                                    : GOVPageBoxSupport::Scaling(1, -1);
            // The mirror axis runs through the middle of the reference box, margins included, so
            // unequal margins shift it. The rotation is passed along because the flip is meant for
            // the page as displayed.
            m = GTransformAboutPoint(flip, (box.left + box.right) / 2, (box.bottom + box.top) / 2, rotation);
            break;
        }
        case kRotate: {
            const double theta = fTransformX * kGOVChangeTransformPageRadiansPerDegree;
            const GPointBase<double> p = GAnchorPoint(box, fReferenceCorner, rotation);
            // The anchor is brought to the origin, turned about it and put back, so it does not
            // move. At 90 degrees a point 10 to the right of the anchor ends up 10 above it.
            m = GOVPageBoxSupport::Translation(-p.x, -p.y);
            m.Concat(Matrix(std::cos(theta), std::sin(theta), -std::sin(theta), std::cos(theta), 0, 0));
            m.Concat(GOVPageBoxSupport::Translation(p.x, p.y));
            break;
        }
        default: return false;
    }
    // Reporting no matrix for an identity keeps the page from being run through the steps and
    // counted as changed.
    if (GOVChangeMatrix::IsEqualMatrix(m, Matrix())) return false;
    // A factor of 0, an unbounded box or a content without extent gives a
    // matrix that would collapse or lose the content.
    if (!GOVPageBoxSupport::IsUsableMatrix(m)) return false;
    out = m;
    return true;
}

int32_t GOVChangeTransformPage::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    GProgressStep step(0);
    const GOVTransformTexts* texts = GOVTransformTextsOf(fOperationType);
    if (!texts) return 0;
    // Only the fits and the placements measure the content.
    const bool measures = fOperationType <= kShrinkToFit || fOperationType == kScaleToFit ||
                          (fOperationType == kScale && !fScaleXYUseAnchorPoint);
    // The operations that skip the measuring get an empty rectangle, which ComputeMatrix does not
    // look at for them. An operation that starts to use the content must also be added to the
    // condition above, or it would work on that empty rectangle.
    const Rect content = measures ? ContentBox(page) : Rect();
    // A page with nothing on it has no content to place; moving it anyway
    // would only carry the annotations off.
    if (measures && content.IsEmpty()) return 0;
    Matrix m;
    if (!ComputeMatrix(page, content, m)) return 0;
    // The steps share the page's selection stack: everything is selected, the matrix change acts
    // on that selection, and the pop removes it again. Without the pop the extra selection would
    // remain for whatever runs next.
    GOVSelectOperator select(GOVSelectOperator::kSelectAll);
    GOVChangeMatrix change(m, false, GOPage::kCropBox, GOVChangeMatrix::kIdentity);
    // Forms move as whole objects: what they hold keeps its own matrices.
    if (auto* strategy = dynamic_cast<GOProcessingStrategyDefault*>(change.GetProcessingStrategy()))
        strategy->RemoveTypes(GOTypeSet(GOFormContent::kKind));
    GOVSelectOperator pop(GOVSelectOperator::kPop);
    GOVisitorBase* const steps[] = {&select, &change, &pop};
    GOVPageBoxSupport::RunSteps(page, steps, 3);
    // Returned once the steps have run; whether they altered an object is not looked at.
    return 1;
}
