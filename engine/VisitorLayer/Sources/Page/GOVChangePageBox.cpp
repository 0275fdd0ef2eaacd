/*
 * Sets or removes one page box: to a fixed rectangle, by margins, to another box, around the
 * selected content, or to the largest or smallest size in the document. VisitDocument first scans
 * the pages, leaving its result in fNewPageBoxRect or fPagesDiffer. ChangeBeginPage then reads
 * these for each page, has ComputeBox work out the target and writes it. fLastNewBox and
 * fPageFailed carry one page's outcome to LogPage, so LogPage has to run before the next page is
 * changed. The settings live both as fields and as named parameters, which have to be kept in
 * step.
 */
#include "GOVChangePageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GBuffer.h"
#include "GException.h"
#include "GNumerics.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVBoundingBoxes.h"
#include "GOVChangeTransformPage.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBox.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPageIfObjSel.h"
#include "GOValueDict.h"
#include "GProgressStep.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUnits.h"
#include "GValue.h"
#include "GODBInterpreter.h"
#include "GrRecordConfiguration.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr uint32_t kGOVChangePageBoxCategory = 0x4020;
constexpr int32_t kGOVChangePageBoxFailureCategory = 14;
// The farthest a written coordinate may lie from the origin, in units.
constexpr double kGOVChangePageBoxLimit = 32767;

// "media" .. "bleed" at this id plus the box kind.
constexpr int32_t kGOVPageBoxKindWords = 410122;
// "media box" .. "bleed box" at this id plus the box kind.
constexpr int32_t kGOVPageBoxWords = 4308604;
constexpr int32_t kGOVChangePageBoxName = 410630;
constexpr int32_t kGOVChangePageBoxLargestName = 410631;
constexpr int32_t kGOVChangePageBoxSmallestName = 410632;
constexpr int32_t kGOVChangePageBoxRemoveName = 410633;
constexpr int32_t kGOVChangePageBoxResizeText = 410634;
constexpr int32_t kGOVChangePageBoxResizeByText = 410642;
constexpr int32_t kGOVChangePageBoxOtherBoxText = 410636;
constexpr int32_t kGOVChangePageBoxSelectionText = 410637;

constexpr int32_t kGOVPageSizeResizedBy = 4310560;
constexpr int32_t kGOVPageSizeResizedTo = 4310561;
constexpr int32_t kGOVBoxToSelection = 4310562;
constexpr int32_t kGOVPageSizeChanged = 4310563;
constexpr int32_t kGOVBoxResizedBy = 4310564;
constexpr int32_t kGOVBoxResizedTo = 4310565;
constexpr int32_t kGOVBoxChanged = 4310566;
constexpr int32_t kGOVBoxRemoved = 4310567;
constexpr int32_t kGOVPageSizeFailed = 4310568;
// "Changed page size to (%1, %2) pt", then the crop, art, trim and bleed box.
constexpr int32_t kGOVPageBoxChangedLines = 309130;
constexpr int32_t kGOVPageBoxFailedLine = 309135;
constexpr int32_t kGOVPageBoxRemovedLine = 309136;
// Fields of the stored records read back for the report lines.
constexpr int32_t kGOVPageBoxFieldCount = 8;
constexpr int32_t kGOVPageBoxFieldValue = 17;
constexpr int32_t kGOVPageBoxFieldFixed = 24;
constexpr int32_t kGOVPageBoxFieldFailed = 26;
constexpr int32_t kGOVPageBoxFieldFailedPages = 27;

using GOVPageBoxRect = GOVChangePageBox::Rect;

// Relies on the box kinds being consecutive numbers from kMediaBox up to kBleedBox, as do the
// loops in Register and the text ids made by adding a kind to a base id.
bool GOVPageBoxKindValid(int32_t box) { return box >= GOPage::kMediaBox && box <= GOPage::kBleedBox; }

// Falls back to the media box, so that an id made from a base plus a kind stays within its group
// of texts. The field that held the odd kind is not corrected.
int32_t GOVPageBoxKind(int32_t box) { return GOVPageBoxKindValid(box) ? box : GOPage::kMediaBox; }

// Changing a box gives 1043 plus the kind and removing one gives 3127 plus the kind, while largest
// and smallest have one identity each, whatever the box. Construct sets the identity once, so
// loading another box kind later does not change it.
int32_t GOVChangePageBoxIdentity(int32_t operation, int32_t box) {
    switch (operation) {
        case GOVChangePageBox::kLargest: return GOVChangePageBox::kLargestIdentity;
        case GOVChangePageBox::kSmallest: return GOVChangePageBox::kSmallestIdentity;
        case GOVChangePageBox::kRemove: return box >= GOPage::kCropBox && box <= GOPage::kBleedBox ? 3127 + box : 3129;
        default: return 1043 + GOVPageBoxKind(box);
    }
}

// Scales the coordinates about the origin, so the position moves along with the size: 10 to 110
// scaled by 0.5 becomes 5 to 55.
GOVPageBoxRect GOVPageBoxScaled(const GOVPageBoxRect& r, double factor) {
    return GOVPageBoxRect(r.left * factor, r.bottom * factor, r.right * factor, r.top * factor);
}

bool GOVPageBoxFinite(const GOVPageBoxRect& r) {
    return std::isfinite(r.left) && std::isfinite(r.bottom) && std::isfinite(r.right) && std::isfinite(r.top);
}

double GOVPageBoxWidth(const GOVPageBoxRect& r) { return GOVSelectByPageBox::Width(r); }
double GOVPageBoxHeight(const GOVPageBoxRect& r) { return GOVSelectByPageBox::Height(r); }


// Reads a box kind through a local of the enum type, because the parameters are published with
// that type while the fields are plain integers. The local starts from the field, so a read that
// leaves it alone keeps the old kind.
void GOVPageBoxReadKind(GOVisitorBase& visitor, const char* name, int32_t& field) {
    GOPage::PageBoxType kind = static_cast<GOPage::PageBoxType>(field);
    GOVDocumentSupport::ReadParameter(visitor, name, kind);
    field = kind;
}

// Six significant digits without trailing zeros: 612 gives "612" and 0.1 gives "0.1", while
// 1234567 gives "1.23457e+06".
std::string GOVPageBoxNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

}  // namespace

// Builds the kChange form, which takes its size from the given rectangle unless SetType chooses
// another source. The margins keep their class defaults until SetResize or SetAround is called.
GOVChangePageBox::GOVChangePageBox(int32_t box, double x0, double y0, double x1, double y1, int32_t transformType,
                                   int32_t mirrorMargins, double precision, int32_t addMissingBox,
                                   int32_t adjustBoxes)
    : fNewPageBoxRect(x0, y0, x1, y1),
      fAddMissingBox(addMissingBox != 0),
      fPrecision(precision),
      fMirrorMargins(mirrorMargins != 0),
      fOperation(kChange),
      fPageBoxType(box),
      fTransformType(transformType),
      fIgnoreUserUnit(true),
      fAdjustBoxes(adjustBoxes != 0) {
    Construct();
}

// Builds the forms that need no rectangle. Any operation other than kSmallest and kRemove, kChange
// included, becomes kLargest. Removing a box drops the transform type, as there is no new box to
// place the content in. For largest and smallest, fNewPageBoxRect gets its value from
// ScanDocument.
GOVChangePageBox::GOVChangePageBox(int32_t operation, int32_t box, int32_t transformType, double precision,
                                   int32_t addMissingBox, int32_t ignoreUserUnit, int32_t adjustBoxes)
    : fAddMissingBox(addMissingBox != 0),
      fPrecision(precision),
      fMirrorMargins(false),
      fOperation(operation == kSmallest || operation == kRemove ? operation : kLargest),
      fPageBoxType(box),
      fTransformType(operation == kRemove ? 0 : transformType),
      fIgnoreUserUnit(ignoreUserUnit != 0),
      fAdjustBoxes(adjustBoxes != 0) {
    Construct();
}

// Copies the settings and also the state of a run, such as fPagesDiffer and fLastNewBox. fFailure
// is not copied: SetUpMessages has to create it for the copy before LogPage can report a failed
// page.
GOVChangePageBox::GOVChangePageBox(const GOVChangePageBox& other)
    : GOVDefaultChange(other),
      fNewPageBoxRect(other.fNewPageBoxRect),
      fLastNewBox(other.fLastNewBox),
      fAddMissingBox(other.fAddMissingBox),
      fPrecision(other.fPrecision),
      fMirrorMargins(other.fMirrorMargins),
      fJustClipTheBox(other.fJustClipTheBox),
      fLeftAround(other.fLeftAround),
      fRightAround(other.fRightAround),
      fTopAround(other.fTopAround),
      fBottomAround(other.fBottomAround),
      fLeftResize(other.fLeftResize),
      fRightResize(other.fRightResize),
      fTopResize(other.fTopResize),
      fBottomResize(other.fBottomResize),
      fOperation(other.fOperation),
      fPageBoxType(other.fPageBoxType),
      fPageBoxToType(other.fPageBoxToType),
      fType(other.fType),
      fTransformType(other.fTransformType),
      fIgnoreUserUnit(other.fIgnoreUserUnit),
      fAdjustBoxes(other.fAdjustBoxes),
      fOnlyIfPagesDiffer(other.fOnlyIfPagesDiffer),
      fPagesDiffer(other.fPagesDiffer),
      fPageFailed(other.fPageFailed) {
    PublishParameters();
}

GOVChangePageBox::~GOVChangePageBox() = default;

// Has to run after the fields are set, since both the identity and the published parameters are
// taken from them.
void GOVChangePageBox::Construct() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(GOVChangePageBoxIdentity(fOperation, fPageBoxType));
    SetCertifyCategory(kGOVChangePageBoxCategory);
    PublishParameters();
}

void GOVChangePageBox::Register() {
    // One prototype for each box kind, as each has its own identity; all start as 612 by 792 with
    // a precision of 0.1.
    for (int32_t box = GOPage::kMediaBox; box <= GOPage::kBleedBox; ++box)
        GOVRegistry::RegisterPrototype(new GOVChangePageBox(box, 0, 0, 612, 792, 0, 0, 0.1, 1, 0));
    GOVRegistry::RegisterPrototype(new GOVChangePageBox(kLargest, GOPage::kMediaBox, 0, 0.1, 1, 1, 0));
    GOVRegistry::RegisterPrototype(new GOVChangePageBox(kSmallest, GOPage::kMediaBox, 0, 0.1, 1, 1, 0));
    // Starts at the crop box: ChangeBeginPage refuses to remove the media box, so there is no
    // prototype for it.
    for (int32_t box = GOPage::kCropBox; box <= GOPage::kBleedBox; ++box)
        GOVRegistry::RegisterPrototype(new GOVChangePageBox(kRemove, box, 0, 0.1, 1, 1, 0));
}

void GOVChangePageBox::SetOnlyIfPagesDiffer(bool on) {
    fOnlyIfPagesDiffer = on;
    UpdateParameters();
}

// The other box has three uses in ComputeBox: it is the target for kOtherBox, the limit when
// fJustClipTheBox is on, and, when it is 0, it turns off the margins around a selection.
void GOVChangePageBox::SetType(int32_t type, int32_t otherBox) {
    fType = type;
    fPageBoxToType = otherBox;
    UpdateParameters();
}

// The order is left, right, top, bottom, unlike the left, bottom, right, top of Rect. Positive
// values move an edge outward and negative ones inward.
void GOVChangePageBox::SetResize(double left, double right, double top, double bottom) {
    fLeftResize = left;
    fRightResize = right;
    fTopResize = top;
    fBottomResize = bottom;
    UpdateParameters();
}

// Takes the same order as SetResize. ComputeBox uses these margins only for kSelection.
void GOVChangePageBox::SetAround(double left, double right, double top, double bottom) {
    fLeftAround = left;
    fRightAround = right;
    fTopAround = top;
    fBottomAround = bottom;
    UpdateParameters();
}

void GOVChangePageBox::SetJustClipTheBox(bool on) {
    fJustClipTheBox = on;
    UpdateParameters();
}

void GOVChangePageBox::GetName(GString& out) const {
    switch (fOperation) {
        case kLargest: GStringTable::GetString(kGOVChangePageBoxLargestName, out); return;
        case kSmallest: GStringTable::GetString(kGOVChangePageBoxSmallestName, out); return;
        default: break;
    }
    const GString word = GStringTable::GetString(kGOVPageBoxKindWords + GOVPageBoxKind(fPageBoxType));
    out = GOVDocumentSupport::FormatText(fOperation == kRemove ? kGOVChangePageBoxRemoveName : kGOVChangePageBoxName,
                                         word);
}

void GOVChangePageBox::GetDescription(GString& out) const {
    if (fOperation != kChange) {
        GetName(out);
        return;
    }
    const GString word = GStringTable::GetString(kGOVPageBoxKindWords + GOVPageBoxKind(fPageBoxType));
    switch (fType) {
        case kResize: {
            // FormatText gets the box word, the left and the top margin; right and bottom are put
            // in afterwards through %4 and %5. The text therefore has to number the margins left,
            // top, right, bottom.
            out = GOVDocumentSupport::FormatText(kGOVChangePageBoxResizeByText, word,
                                                 GUnits::FormatLengthWithUnit(fLeftResize, 2),
                                                 GUnits::FormatLengthWithUnit(fTopResize, 2));
            out.ReplaceAll(0, GString("%4"), GUnits::FormatLengthWithUnit(fRightResize, 2));
            out.ReplaceAll(0, GString("%5"), GUnits::FormatLengthWithUnit(fBottomResize, 2));
            return;
        }
        case kOtherBox:
            out = GOVDocumentSupport::FormatText(
                kGOVChangePageBoxOtherBoxText, word,
                GStringTable::GetString(kGOVPageBoxKindWords + GOVPageBoxKind(fPageBoxToType)));
            return;
        case kSelection: out = GOVDocumentSupport::FormatText(kGOVChangePageBoxSelectionText, word); return;
        default: out = GOVDocumentSupport::FormatText(kGOVChangePageBoxResizeText, word); return;
    }
}

bool GOVChangePageBox::IsReady(GString& message) {
    if (!GOVDefaultChange::IsReady(message)) return false;
    // Only the fixed rectangle can be judged before the run; the other sources depend on the
    // pages.
    if (fOperation != kChange || fType != kRectangle) return true;
    // A NaN fails the comparisons too.
    if (fNewPageBoxRect.right - fNewPageBoxRect.left > 0 && fNewPageBoxRect.top - fNewPageBoxRect.bottom > 0)
        return true;
    return false;
}

// Compares exactly, because key 6 holds one point for all four margins and can carry them without
// loss only when both pairs are equal.
bool GOVChangePageBox::SymmetricResize() const {
    return fLeftResize == fRightResize && fTopResize == fBottomResize;
}

// Picks the version by what the settings need, the most demanding first. Uneven margins together
// with fOnlyIfPagesDiffer give 6, which loses nothing, as LoadParameters reads key 18 from version
// 5 on. A selection with that flag gives 5 for the same reason.
int32_t GOVChangePageBox::StoredVersion() const {
    if (fOperation == kChange && fType == kResize && !SymmetricResize()) return 6;
    if (fOnlyIfPagesDiffer) return 5;
    if (fType == kSelection) return 4;
    return fIgnoreUserUnit ? 2 : 3;
}

void GOVChangePageBox::SaveParameters(GOValueDict& stored) {
    const int32_t version = StoredVersion();
    GOVDocumentSupport::StoreVersion(stored, version);
    stored.PutLong(1, fType);
    stored.PutLong(2, fPageBoxType);
    stored.PutLong(3, fPageBoxToType);
    stored.PutRect(5, fNewPageBoxRect);
    // Left and top stand for all four margins here. Uneven margins of a type other than kResize do
    // not raise the version, since ComputeBox does not read them for such a type.
    if (version < 6) stored.PutPoint(6, GPointBase<double>(fLeftResize, fTopResize));
    stored.PutLong(7, fTransformType);
    stored.PutBool(8, fMirrorMargins);
    stored.PutBool(9, fJustClipTheBox);
    stored.PutDouble(10, fLeftAround);
    stored.PutDouble(11, fRightAround);
    stored.PutDouble(12, fTopAround);
    stored.PutDouble(13, fBottomAround);
    stored.PutDouble(14, fPrecision);
    stored.PutBool(15, fAddMissingBox);
    stored.PutBool(16, fIgnoreUserUnit);
    stored.PutBool(17, fAdjustBoxes);
    stored.PutBool(18, fOnlyIfPagesDiffer);
    if (version >= 6) {
        stored.PutDouble(19, fLeftResize);
        stored.PutDouble(20, fTopResize);
        stored.PutDouble(21, fRightResize);
        stored.PutDouble(22, fBottomResize);
    }
}

// Reads versions 1 to 6 and leaves every field as it was for any other number. The operation is
// not among the stored values, so it stays the one given at construction.
void GOVChangePageBox::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version < 1 || version > 6) return;
    // Cleared first, as versions below 5 do not set it and an earlier value would survive.
    fOnlyIfPagesDiffer = false;
    // Spreads the one stored point over the four margins: (10, 20) gives 10 at left and right and
    // 20 at top and bottom. Without key 6 the margins stay as they are.
    auto symmetric = [&] {
        GPointBase<double> size;
        if (!stored.GetPoint(6, size)) return;
        fLeftResize = fRightResize = size.x;
        fTopResize = fBottomResize = size.y;
    };
    if (version == 6) {
        GOVPageBoxSupport::LoadDouble(stored, 19, fLeftResize);
        GOVPageBoxSupport::LoadDouble(stored, 20, fTopResize);
        GOVPageBoxSupport::LoadDouble(stored, 21, fRightResize);
        GOVPageBoxSupport::LoadDouble(stored, 22, fBottomResize);
    }
    if (version >= 5) GOVPageBoxSupport::LoadBool(stored, 18, fOnlyIfPagesDiffer);
    stored.GetLong(1, fType);
    stored.GetLong(2, fPageBoxType);
    stored.GetLong(3, fPageBoxToType);
    Rect rect;
    if (stored.GetRect(5, rect)) fNewPageBoxRect = rect;
    if (version < 6) symmetric();
    if (!stored.GetLong(7, fTransformType)) fTransformType = 0;
    // For version 1 only the keys up to 7 are read, so the remaining settings get fixed values.
    // fAdjustBoxes becomes true here, although the registered prototypes start with it off.
    if (version == 1) {
        fMirrorMargins = fJustClipTheBox = false;
        fLeftAround = fRightAround = fTopAround = fBottomAround = 0;
        fAddMissingBox = true;
        fIgnoreUserUnit = true;
        fPrecision = 0.1;
        fAdjustBoxes = true;
    } else {
        GOVPageBoxSupport::LoadBool(stored, 8, fMirrorMargins);
        GOVPageBoxSupport::LoadBool(stored, 9, fJustClipTheBox);
        GOVPageBoxSupport::LoadDouble(stored, 10, fLeftAround);
        GOVPageBoxSupport::LoadDouble(stored, 11, fRightAround);
        GOVPageBoxSupport::LoadDouble(stored, 12, fTopAround);
        GOVPageBoxSupport::LoadDouble(stored, 13, fBottomAround);
        GOVPageBoxSupport::LoadDouble(stored, 14, fPrecision);
        GOVPageBoxSupport::LoadBool(stored, 15, fAddMissingBox);
        // A missing key counts as true, for this setting and the next, whatever the field held
        // before.
        if (!stored.GetBool(16, fIgnoreUserUnit)) fIgnoreUserUnit = true;
        if (!stored.GetBool(17, fAdjustBoxes)) fAdjustBoxes = true;
    }
    // Without this the parameters would keep their old values, and a later ApplyParameters would
    // write those over the loaded fields.
    UpdateParameters();
}

// One list serves both methods below, so names and value types cannot drift apart between
// publishing and updating. ApplyParameters has to read the same names with the same types.
// fOperation and fAdjustBoxes are not parameters and come only from the constructor or, for
// fAdjustBoxes, also from key 17.
#define OV_PAGE_BOX_PARAMETERS(Put)                                                          \
    Put(GBuffer("IgnoreUserUnit"), GValue(fIgnoreUserUnit));                                 \
    Put(GBuffer("Type"), GValue(fType));                                                     \
    Put(GBuffer("PageBoxType"), GValue(static_cast<GOPage::PageBoxType>(fPageBoxType)));     \
    Put(GBuffer("PageBoxToType"), GValue(static_cast<GOPage::PageBoxType>(fPageBoxToType))); \
    Put(GBuffer("NewPageBoxRect"), GValue(fNewPageBoxRect));                                 \
    Put(GBuffer("TransformType"), GValue(fTransformType));                                   \
    Put(GBuffer("MirrorMargins"), GValue(fMirrorMargins));                                   \
    Put(GBuffer("JustClipTheBox"), GValue(fJustClipTheBox));                                 \
    Put(GBuffer("LeftAround"), GValue(fLeftAround));                                         \
    Put(GBuffer("RightAround"), GValue(fRightAround));                                       \
    Put(GBuffer("TopAround"), GValue(fTopAround));                                           \
    Put(GBuffer("BottomAround"), GValue(fBottomAround));                                     \
    Put(GBuffer("LeftResize"), GValue(fLeftResize));                                         \
    Put(GBuffer("RightResize"), GValue(fRightResize));                                       \
    Put(GBuffer("TopResize"), GValue(fTopResize));                                           \
    Put(GBuffer("BottomResize"), GValue(fBottomResize));                                     \
    Put(GBuffer("Precision"), GValue(fPrecision));                                           \
    Put(GBuffer("AddMissingBox"), GValue(fAddMissingBox));                                   \
    Put(GBuffer("OnlyIfPagesDiffer"), GValue(fOnlyIfPagesDiffer));

void GOVChangePageBox::PublishParameters() { OV_PAGE_BOX_PARAMETERS(SetParameter) }

void GOVChangePageBox::UpdateParameters() { OV_PAGE_BOX_PARAMETERS(ReplaceParameter) }

#undef OV_PAGE_BOX_PARAMETERS

// The reverse of UpdateParameters: fields changed without an update before this call are
// overwritten by the published values.
void GOVChangePageBox::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "IgnoreUserUnit", fIgnoreUserUnit);
    GOVDocumentSupport::ReadParameter(*this, "Type", fType);
    GOVPageBoxReadKind(*this, "PageBoxType", fPageBoxType);
    GOVPageBoxReadKind(*this, "PageBoxToType", fPageBoxToType);
    GOVDocumentSupport::ReadParameter(*this, "NewPageBoxRect", fNewPageBoxRect);
    GOVDocumentSupport::ReadParameter(*this, "TransformType", fTransformType);
    GOVDocumentSupport::ReadParameter(*this, "MirrorMargins", fMirrorMargins);
    GOVDocumentSupport::ReadParameter(*this, "JustClipTheBox", fJustClipTheBox);
    GOVDocumentSupport::ReadParameter(*this, "LeftAround", fLeftAround);
    GOVDocumentSupport::ReadParameter(*this, "RightAround", fRightAround);
    GOVDocumentSupport::ReadParameter(*this, "TopAround", fTopAround);
    GOVDocumentSupport::ReadParameter(*this, "BottomAround", fBottomAround);
    GOVDocumentSupport::ReadParameter(*this, "LeftResize", fLeftResize);
    GOVDocumentSupport::ReadParameter(*this, "RightResize", fRightResize);
    GOVDocumentSupport::ReadParameter(*this, "TopResize", fTopResize);
    GOVDocumentSupport::ReadParameter(*this, "BottomResize", fBottomResize);
    GOVDocumentSupport::ReadParameter(*this, "Precision", fPrecision);
    GOVDocumentSupport::ReadParameter(*this, "AddMissingBox", fAddMissingBox);
    GOVDocumentSupport::ReadParameter(*this, "OnlyIfPagesDiffer", fOnlyIfPagesDiffer);
}

// The order of the cases matters: removal, largest or smallest, and selection each have one
// message for every box, so they are tested before the media box. What remains splits into page
// size texts for the media box and box texts for the others.
void GOVChangePageBox::SetUpMessages() {
    const int32_t box = GOVPageBoxKind(fPageBoxType);
    int32_t message = kGOVBoxChanged;
    bool boxWord = true;
    if (fOperation == kRemove) {
        message = kGOVBoxRemoved;
    } else if (fOperation != kChange) {
        message = kGOVPageSizeChanged;
    } else if (fType == kSelection) {
        message = kGOVBoxToSelection;
    } else if (box == GOPage::kMediaBox) {
        message = fType == kResize ? kGOVPageSizeResizedBy : fType == kOtherBox ? kGOVPageSizeResizedTo
                                                                               : kGOVPageSizeChanged;
        // The page size texts are used here without a box word, so no BoxType is recorded.
        boxWord = false;
    } else {
        message = fType == kResize ? kGOVBoxResizedBy : fType == kOtherBox ? kGOVBoxResizedTo : kGOVBoxChanged;
    }
    SetMessage(message);
    if (boxWord) SetRecordValue(GBuffer("BoxType"), kGOVPageBoxWords + box);
    // A second configuration with its own level and category, so that pages that could not be
    // changed are logged apart from the hits.
    fFailure = CreateConfiguration(GetFailureLevel(), kGOVChangePageBoxFailureCategory);
    SetConfigurationMessage(fFailure, kGOVPageSizeFailed);
}

void GOVChangePageBox::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    if (fOperation != kChange || fType != kSelection) {
        GOVDefaultChange::AppendExpansion(out);
        return;
    }
    // The pages that hold selected content are changed too; the page alone
    // is selected, so the measure still sees only the selected content.
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kDuplicate));
    AppendStep(out, new GOVSelectPageIfObjSel(true));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kOr));
    AppendStep(out, Clone());
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

// Looks at all pages before any is changed, either to find the largest or smallest size or to
// learn whether the pages differ. Without one of these needs it returns at once and fPagesDiffer
// stays as it is.
void GOVChangePageBox::ScanDocument(GODocument* document) {
    const bool extreme = fOperation == kLargest || fOperation == kSmallest;
    if (!extreme && !(fOperation == kChange && fOnlyIfPagesDiffer)) return;
    // Starts from false, so a document with one page, or none that can be read, counts as uniform
    // and ChangeBeginPage leaves it alone.
    if (fOnlyIfPagesDiffer && !extreme) fPagesDiffer = false;
    const bool largest = fOperation == kLargest;
    const GEngineTolerance tolerance = GGetEngineTolerance();
    Rect extent;
    bool first = true;
    const int32_t count = document ? document->GetPageCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        Rect box;
        try {
            GSharedObject<GOPage> page = document->GetPage(i);
            if (!page) continue;
            box = page->GetBox(fPageBoxType, true);
            // Turns page units into points, so that pages with different user units compare by
            // real size: a width of 306 at a user unit of 2 counts as 612.
            if (!fIgnoreUserUnit) box = GOVPageBoxScaled(box, GOVPageBoxSupport::UserUnit(page.Get()));
        } catch (const GException&) {
            // A page that cannot be read has no size to offer.
            continue;
        }
        // The first readable page sets the starting extent; comparing with an empty one would make
        // it the smallest.
        if (first) {
            extent = box;
            first = false;
            continue;
        }
        const double w = GOVPageBoxWidth(box), h = GOVPageBoxHeight(box);
        const double ew = GOVPageBoxWidth(extent), eh = GOVPageBoxHeight(extent);
        bool takeWidth, takeHeight;
        // Width and height are judged separately, so the result need not be the size of any one
        // page: 600 by 800 and 800 by 600 give 800 by 800 as largest and 600 by 600 as smallest.
        if (extreme) {
            takeWidth = largest ? w > ew : w < ew;
            takeHeight = largest ? h > eh : h < eh;
        } else {
            // Here a difference beyond the tolerance in either direction is enough. The flag is
            // never cleared again within the loop, so one differing page settles it.
            takeWidth = !GIsEqualDouble(w, ew, tolerance.tolerance, tolerance.relative);
            takeHeight = !GIsEqualDouble(h, eh, tolerance.tolerance, tolerance.relative);
            if (takeWidth || takeHeight) fPagesDiffer = true;
        }
        // Both edges are taken together from one page, which keeps the width intact; the vertical
        // edges may come from another page.
        if (takeWidth) extent.left = box.left, extent.right = box.right;
        if (takeHeight) extent.bottom = box.bottom, extent.top = box.top;
    }
    // If no page could be read, the earlier rectangle stays. The parameter is updated too, so that
    // ApplyParameters would read back the measured size and not the old one.
    if (extreme && !first) {
        fNewPageBoxRect = extent;
        UpdateParameters();
    }
}

void GOVChangePageBox::VisitDocument(GODocument* document) {
    // Must come first: once the base class starts changing pages, the sizes found would no longer
    // be the original ones.
    ScanDocument(document);
    GOVDefaultChange::VisitDocument(document);
}

bool GOVChangePageBox::OutOfRange(const Rect& box) const {
    // NaN has to be caught here, because the comparison below is false for it and would let it
    // pass. A coordinate of exactly 32767 is still in range.
    if (!GOVPageBoxFinite(box)) return true;
    for (double v : {box.left, box.bottom, box.right, box.top})
        if (std::fabs(v) > kGOVChangePageBoxLimit) return true;
    return false;
}

// Puts the target box into n and returns whether the page needs it. The adjustments build on one
// another in a fixed order: source, user unit, mirroring, clipping, selection margins. The page's
// box is not written here; ChangeBeginPage does that.
bool GOVChangePageBox::ComputeBox(GOPage* page, const Rect& current, Rect& n) {
    const int32_t k = fPageBoxType;
    // Sizes measured in points become the page's units; the boxes of the
    // page itself already are in them.
    const bool inPoints = fOperation != kChange || fType == kRectangle;
    n = current;
    switch (fOperation) {
        case kLargest:
        case kSmallest: n = fNewPageBoxRect; break;
        default:
            switch (fType) {
                case kRectangle: n = fNewPageBoxRect; break;
                case kResize:
                    // Each margin moves its edge outward: 0 to 600 with a left of 10 and a right
                    // of 20 becomes -10 to 620, and negative margins shrink the box.
                    n = Rect(current.left - fLeftResize, current.bottom - fBottomResize, current.right + fRightResize,
                             current.top + fTopResize);
                    break;
                case kOtherBox: n = page->GetBox(fPageBoxToType, true); break;
                case kSelection: {
                    Rect box;
                    // The measure writes its result into box through the pointer while the steps
                    // run, so box must outlive them.
                    GOVGetClippedBoundingBox measure(true, &box);
                    {
                        GProgressStep step(0);
                        GOVisitorBase* const steps[] = {&measure};
                        GOVPageBoxSupport::RunSteps(page, steps, 1);
                    }
                    // Nothing selected, or content without bounds: the box stays.
                    if (!box.IsEmpty() && !box.IsInfinite()) n = box;
                    break;
                }
                default: break;
            }
            break;
    }
    // Points are divided by the user unit: 612 points on a page with a user unit of 2 are 306
    // units. Boxes taken from the page skip this, or they would be scaled twice.
    if (inPoints && !fIgnoreUserUnit) n = GOVPageBoxScaled(n, 1 / GOVPageBoxSupport::UserUnit(page));
    // Swaps the left and right margins within the media box on every second page and keeps the
    // width. With a media box from 0 to 600, a box from 20 to 500 becomes 100 to 580. The media
    // box itself has no margins to mirror.
    if (fMirrorMargins && k != GOPage::kMediaBox && page->GetIndex() % 2 == 1) {
        const Rect m = page->GetBox(GOPage::kMediaBox, false);
        const double left = m.left + (m.right - n.right);
        const double right = m.right - (n.left - m.left);
        n.left = left;
        n.right = right;
    }
    // Keeps the part common to both boxes: 10 to 700 limited by 0 to 600 gives 10 to 600.
    if (fJustClipTheBox && fPageBoxToType != 0) {
        const Rect other = page->GetBox(fPageBoxToType, true);
        n.left = std::max(n.left, other.left);
        n.bottom = std::max(n.bottom, other.bottom);
        n.right = std::min(n.right, other.right);
        n.top = std::min(n.top, other.top);
    }
    // Comes after the clipping, so the margins may reach beyond the other box: 10 to 600 with 5 on
    // each side becomes 5 to 605.
    if (fOperation == kChange && fType == kSelection && fPageBoxToType != 0 &&
        (fLeftAround != 0 || fRightAround != 0 || fTopAround != 0 || fBottomAround != 0)) {
        n.left -= fLeftAround;
        n.right += fRightAround;
        n.bottom -= fBottomAround;
        n.top += fTopAround;
    }
    // A missing box is written even when the result equals the current one, so the page gets an
    // entry of its own.
    if (fAddMissingBox && !page->HasBox(k)) return true;
    const double p = fPrecision;
    // Only the size counts for largest and smallest: a box from 10 to 622 is left alone when the
    // target runs from 0 to 612.
    if (fOperation == kLargest || fOperation == kSmallest)
        return !(std::fabs(GOVPageBoxWidth(current) - GOVPageBoxWidth(n)) < p &&
                 std::fabs(GOVPageBoxHeight(current) - GOVPageBoxHeight(n)) < p);
    // All four edges have to lie closer than the precision for the page to be skipped. The test is
    // strict, so a precision of 0 always asks for the change. A NaN edge also does, and is then
    // stopped by the finite check in ChangeBeginPage.
    return !(std::fabs(n.left - current.left) < p && std::fabs(n.bottom - current.bottom) < p &&
             std::fabs(n.right - current.right) < p && std::fabs(n.top - current.top) < p);
}

// Changes one page and returns 0 when nothing was done. A failed page returns 3 just as a changed
// one does, and fPageFailed is what tells LogPage the two apart.
int32_t GOVChangePageBox::ChangeBeginPage(GOPage* page) {
    // Cleared before any return, so that the failure of an earlier page is not reported for this
    // one.
    fPageFailed = false;
    if (!page || !fPagesDiffer) return 0;
    const int32_t k = fPageBoxType;
    if (fOperation == kRemove) {
        // Only an existing box from crop to bleed can go; the media box is refused.
        if (k < GOPage::kCropBox || k > GOPage::kBleedBox || !page->HasBox(k)) return 0;
        page->RemoveBox(k);
        return 3;
    }
    // Taken before the box is written, because the transform below needs the old box.
    const Rect current = page->GetBox(k, true);
    const bool inPoints = fOperation != kChange || fType == kRectangle;
    // Dividing by a small user unit can push a size out of range: 792 at 0.01 becomes 79200, above
    // 32767. The page then fails before anything on it is changed.
    if (inPoints && !fIgnoreUserUnit &&
        OutOfRange(GOVPageBoxScaled(fNewPageBoxRect, 1 / GOVPageBoxSupport::UserUnit(page)))) {
        fPageFailed = true;
        return 3;
    }
    Rect n;
    if (!ComputeBox(page, current, n)) return 0;
    // A box that is no finite rectangle is never written.
    if (!GOVPageBoxFinite(n)) {
        fPageFailed = true;
        return 3;
    }
    page->SetBox(k, n, fAdjustBoxes);
    fLastNewBox = n;
    if (fTransformType != 0) {
        GProgressStep step(0);
        // The content is placed only after the new box is set: the transform is given the old box,
        // while the page already holds the new one.
        GOVChangeTransformPage place(fTransformType, 0, current, static_cast<GOPage::PageBoxType>(GOVPageBoxKind(k)),
                                     true);
        place.ChangeBeginPage(page);
    }
    return 3;
}

// Reports the page last handled by ChangeBeginPage from fPageFailed and fLastNewBox. A failed page
// goes to the failure configuration alone and gives no hit.
void GOVChangePageBox::LogPage(GOPage*) {
    if (fPageFailed) {
        if (ShouldLog(fFailure)) LogConfiguration(fFailure);
        return;
    }
    LogHit();
    if (fOperation == kRemove) return;
    GrRecordConfiguration* configuration = GetConfiguration();
    // What is recorded depends on the source of the size: the box written for fixed, largest and
    // smallest sizes, the four margins for kResize, and the name of the other box for kOtherBox. A
    // selection records no dimensions.
    if (fOperation != kChange || fType == kRectangle) {
        GOVPageBoxSupport::PutRunValue(configuration, "RequiredDimensions", GOVPageBoxSupport::RectValue(fLastNewBox));
    } else if (fType == kResize) {
        GOVPageBoxSupport::PutRunValue(configuration, "RequiredDimensions",
                                       GOVPageBoxSupport::RectValue(
                                           Rect(fLeftResize, fTopResize, fRightResize, fBottomResize)));
    } else if (fType == kOtherBox) {
        SetRecordValue(GBuffer("RequiredDimensions"), kGOVPageBoxKindWords + GOVPageBoxKind(fPageBoxToType));
    } else {
        return;
    }
    LogHit();
}

// Turns one stored record into report lines: one for a removal, otherwise up to two, for changed
// and for failed pages. Without a current interpreter there is nowhere to write, and it still
// returns true.
bool GOVChangePageBox::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (!interpreter) return true;
    auto write = [&](int32_t severity, const GString& text, int32_t count) {
        // The count is passed on only when it is above one; a single case is written as a plain
        // message.
        if (count > 1)
            interpreter->WriteLine(severity, text, count, 0);
        else
            interpreter->WriteMessage(severity, text, 0);
    };
    int32_t count = 1;
    if (fOperation == kRemove) {
        record.GetLong(kGOVPageBoxFieldCount, count);
        GString word;
        record.GetText(kGOVPageBoxFieldValue, word);
        write(GOVDocumentSupport::kWordFixed, GOVDocumentSupport::FormatText(kGOVPageBoxRemovedLine, word), count);
        return true;
    }
    // The number of fixed pages is preferred, with the general count as fallback. A count of 0
    // leaves out the line about changed pages.
    if (!record.GetLong(kGOVPageBoxFieldFixed, count)) record.GetLong(kGOVPageBoxFieldCount, count);
    if (count > 0) {
        GTable<double> size;
        record.GetRealList(kGOVPageBoxFieldValue, size);
        // A list that is too short gives 0.0 instead of reading past its end.
        auto number = [&](int32_t i) { return GString(i < size.Count() ? size[i] : 0.0, 1); };
        // Largest and smallest use the first line, about the page size. Changing a box adds the
        // kind less one, so the lines have to follow the order of the box kinds.
        const int32_t line = kGOVPageBoxChangedLines + (fOperation == kChange ? GOVPageBoxKind(fPageBoxType) - 1 : 0);
        write(GOVDocumentSupport::kWordFixed, GOVDocumentSupport::FormatText(line, number(0), number(1)), count);
    }
    int32_t failed = 0;
    // The failed pages are listed as ranges, with commas between them and a hyphen inside: pages
    // 1, 2, 3 and 7 read as 1-3,7.
    if (fOperation != kChange && record.GetLong(kGOVPageBoxFieldFailed, failed) && failed > 0) {
        GString pages;
        PageRangeSet failedPages;
        if (record.GetPageRanges(kGOVPageBoxFieldFailedPages, failedPages))
            failedPages.Format(pages, 1, GString(","), GString("-"));
        write(GOVDocumentSupport::kWordError, GOVDocumentSupport::FormatText(kGOVPageBoxFailedLine, pages), failed);
    }
    return true;
}

// Writes the values in the order of the matching constructor's arguments, so a change to either
// constructor has to be repeated here. For a registered kChange prototype the text after the box
// kind is 0, 0, 612, 792, 0, 0, 0.1, 1, 0.
std::string GOVChangePageBox::DescribeArguments() const {
    const auto number = &GOVPageBoxNumber;
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    std::string out;
    if (fOperation == kChange) {
        out = "(" + std::to_string(fPageBoxType) + ", " + number(fNewPageBoxRect.left) + ", " +
              number(fNewPageBoxRect.bottom) + ", " + number(fNewPageBoxRect.right) + ", " +
              number(fNewPageBoxRect.top) + ", " + std::to_string(fTransformType) + ", " + flag(fMirrorMargins) +
              ", " + number(fPrecision) + ", " + flag(fAddMissingBox) + ", " + flag(fAdjustBoxes) + ")";
    } else {
        out = "(" + std::to_string(fOperation) + ", " + std::to_string(fPageBoxType) + ", " +
              std::to_string(fTransformType) + ", " + number(fPrecision) + ", " + flag(fAddMissingBox) + ", " +
              flag(fIgnoreUserUnit) + ", " + flag(fAdjustBoxes) + ")";
    }
    // No constructor takes this flag, so it follows the closing bracket as a word and appears only
    // when it is on.
    if (fOnlyIfPagesDiffer) out += " onlyIfPagesDiffer";
    return out;
}
