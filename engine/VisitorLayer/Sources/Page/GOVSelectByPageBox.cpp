/*
 * Judges a page by one of its boxes, either comparing width and height with a required size or
 * matching the whole box against a rectangle. SelectBeginPage measures the box, tests it through
 * Meets, applies the inversion and keeps the answer in fLastResult, which SelectObject hands on to
 * the page's content, so a page has to begin before its objects are asked about. The settings are
 * fields mirrored into named parameters: the constructors publish them, LoadParameters refreshes
 * them from a stored form, and ApplyParameters reads them back into the fields.
 */
#include "GOVSelectByPageBox.h"

#include <cmath>
#include <limits>

#include "GBuffer.h"
#include "GNumerics.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GToleranceComparator.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectByPageBoxName = 494087;
constexpr uint32_t kGOVSelectByPageBoxCategory = 0x20;

// A size is stored as its two numbers, width first.
bool GOVSelectByPageBoxLoadSize(const GOValueDict& stored, int32_t key, GSizeBase<double>& out) {
    GPointBase<double> pair;
    if (!stored.GetPoint(key, pair)) return false;
    out = GSizeBase<double>(pair.x, pair.y);
    return true;
}

// Infinity replaces a length that is no number, so the later comparison gets an ordered value
// instead of NaN: with both sides at plus infinity, high - low is NaN and infinity is answered. A
// finite length keeps its sign, so low 10 and high 4 give -6.
double GOVSelectByPageBoxSide(double low, double high, bool infinite) {
    if (infinite) return std::numeric_limits<double>::infinity();
    const double length = high - low;
    return std::isnan(length) ? std::numeric_limits<double>::infinity() : length;
}

}  // namespace

GOVSelectByPageBox::GOVSelectByPageBox(int32_t widthRelation, int32_t heightRelation, int32_t boxType,
                                       const Size& size, double tolerance, bool invert)
    : fPageBoxType(boxType),
      fPageBoxSize(size),
      fCheckSize(true),
      fTolerance(tolerance),
      fSelectTypeWidth(widthRelation),
      fSelectTypeHeight(heightRelation),
      fInvert(invert) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectByPageBoxCategory);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectByPageBox::GOVSelectByPageBox(int32_t relation, int32_t boxType, const Rect& rect, double tolerance,
                                       bool invert)
    : fPageBoxType(boxType),
      fPageBoxRect(rect),
      fCheckSize(false),
      fTolerance(tolerance),
      fSelectTypeWidth(relation),
      fSelectTypeHeight(relation),
      fInvert(invert) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectByPageBoxCategory);
    SetGroupingClass(kGroupAnywhere);
}

// The parameters are published again from this object's own copied fields. fLastResult is copied
// too, so a clone taken in the middle of a page goes on giving that page's answer.
GOVSelectByPageBox::GOVSelectByPageBox(const GOVSelectByPageBox& other)
    : GOVDefaultSelect(other),
      fPageBoxType(other.fPageBoxType),
      fPageBoxRect(other.fPageBoxRect),
      fPageBoxSize(other.fPageBoxSize),
      fCheckSize(other.fCheckSize),
      fTolerance(other.fTolerance),
      fSelectTypeWidth(other.fSelectTypeWidth),
      fSelectTypeHeight(other.fSelectTypeHeight),
      fLastResult(other.fLastResult),
      fInvert(other.fInvert) {
    PublishParameters();
}

void GOVSelectByPageBox::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectByPageBox(0, 0, 1, Size(0, 0), 5, false));
}

void GOVSelectByPageBox::GetName(GString& out) const { GStringTable::GetString(kGOVSelectByPageBoxName, out); }

void GOVSelectByPageBox::SaveParameters(GOValueDict& stored) {
    GOVDocumentSupport::StoreVersion(stored, 1);
    stored.PutLong(1, fPageBoxType);
    stored.PutRect(2, fPageBoxRect);
    stored.PutPoint(3, GPointBase<double>(fPageBoxSize.width, fPageBoxSize.height));
    stored.PutBool(4, fCheckSize);
    stored.PutDouble(5, fTolerance);
    stored.PutLong(6, fSelectTypeWidth);
    // Stopping here leaves out keys 7 and 8, and LoadParameters takes a missing key 7 as equal
    // relations with an inverted answer. Relations 2 and 2 stop here when fInvert is true, but go
    // on to version 2 when it is false, since the answer would otherwise be read back as inverted.
    if (fSelectTypeWidth == fSelectTypeHeight && fInvert) return;
    GOVDocumentSupport::StoreVersion(stored, 2);
    stored.PutLong(7, fSelectTypeHeight);
    stored.PutBool(8, fInvert);
}

void GOVSelectByPageBox::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(1, fPageBoxType);
    Rect rect;
    if (stored.GetRect(2, rect)) fPageBoxRect = rect;
    GOVSelectByPageBoxLoadSize(stored, 3, fPageBoxSize);
    stored.GetBool(4, fCheckSize);
    stored.GetDouble(5, fTolerance);
    // The height follows the width first, so a form without key 7 gets one relation for both; key
    // 7 has to be read after this to override it.
    if (stored.GetLong(6, fSelectTypeWidth)) fSelectTypeHeight = fSelectTypeWidth;
    // A record of version 1 always stands for an inverted answer.
    fInvert = true;
    if (stored.Has(7)) {
        stored.GetLong(7, fSelectTypeHeight);
        bool invert = true;
        if (stored.GetBool(8, invert)) fInvert = invert;
    }
    UpdateParameters();
}

// fInvert has no parameter: it comes from the constructor or the stored form, and ApplyParameters
// leaves it alone. The names must match those in UpdateParameters and ApplyParameters, or a field
// and its parameter drift apart.
void GOVSelectByPageBox::PublishParameters() {
    SetParameter(GBuffer("PageBoxType"), GValue(fPageBoxType));
    SetParameter(GBuffer("PageBoxRect"), GValue(fPageBoxRect));
    SetParameter(GBuffer("PageBoxSize"), GValue(fPageBoxSize));
    SetParameter(GBuffer("CheckSize"), GValue(fCheckSize));
    SetParameter(GBuffer("Tolerance"), GValue(fTolerance));
    SetParameter(GBuffer("SelectTypeWidth"), GValue(fSelectTypeWidth));
    SetParameter(GBuffer("SelectTypeHeight"), GValue(fSelectTypeHeight));
}

void GOVSelectByPageBox::UpdateParameters() {
    ReplaceParameter(GBuffer("PageBoxType"), GValue(fPageBoxType));
    ReplaceParameter(GBuffer("PageBoxRect"), GValue(fPageBoxRect));
    ReplaceParameter(GBuffer("PageBoxSize"), GValue(fPageBoxSize));
    ReplaceParameter(GBuffer("CheckSize"), GValue(fCheckSize));
    ReplaceParameter(GBuffer("Tolerance"), GValue(fTolerance));
    ReplaceParameter(GBuffer("SelectTypeWidth"), GValue(fSelectTypeWidth));
    ReplaceParameter(GBuffer("SelectTypeHeight"), GValue(fSelectTypeHeight));
}

void GOVSelectByPageBox::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PageBoxType", fPageBoxType);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxRect", fPageBoxRect);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxSize", fPageBoxSize);
    GOVDocumentSupport::ReadParameter(*this, "CheckSize", fCheckSize);
    GOVDocumentSupport::ReadParameter(*this, "Tolerance", fTolerance);
    GOVDocumentSupport::ReadParameter(*this, "SelectTypeWidth", fSelectTypeWidth);
    GOVDocumentSupport::ReadParameter(*this, "SelectTypeHeight", fSelectTypeHeight);
}

// A null page gives a default rectangle, so Meets still runs its test on that instead of answering
// false.
GOVSelectByPageBox::Rect GOVSelectByPageBox::MeasuredBox(GOPage* page, int32_t boxType) {
    return page ? page->GetBox(boxType, true) : Rect();
}

double GOVSelectByPageBox::Width(const Rect& rect) {
    return GOVSelectByPageBoxSide(rect.left, rect.right, rect.IsInfinite());
}

double GOVSelectByPageBox::Height(const Rect& rect) {
    return GOVSelectByPageBoxSide(rect.bottom, rect.top, rect.IsInfinite());
}

// The comparator reads its operator from the second value to the first, so kLess holds when the
// first exceeds the second by more than the tolerance. With tolerance 5 and 595 required, relation
// 4 (larger than) becomes kLess and accepts 601 but not 598.
GComparatorBase::Operator GOVSelectByPageBox::RelationOperator(int32_t relation) {
    switch (relation) {
        case 0: return GComparatorBase::kNotEqual;
        case 2: return GComparatorBase::kGreater;
        case 3: return GComparatorBase::kGreaterOrEqual;
        case 4: return GComparatorBase::kLess;
        case 5: return GComparatorBase::kLessOrEqual;
        default: return GComparatorBase::kEqual;
    }
}

bool GOVSelectByPageBox::MeetsRelation(int32_t relation, double value, double required, double tolerance) {
    return GToleranceComparator(RelationOperator(relation), tolerance).Compare(value, required);
}

bool GOVSelectByPageBox::Meets(GOPage* page) const {
    const Rect box = MeasuredBox(page, fPageBoxType);
    if (fCheckSize)
        return MeetsRelation(fSelectTypeWidth, Width(box), fPageBoxSize.width, fTolerance) &&
               MeetsRelation(fSelectTypeHeight, Height(box), fPageBoxSize.height, fTolerance);
    // The rectangle is judged as a whole, so the width relation alone decides and the height
    // relation is not read.
    const bool equal = RectanglesEqual(fPageBoxRect, box, fTolerance);
    return fSelectTypeWidth == 0 ? !equal : equal;
}

bool GOVSelectByPageBox::SelectBeginPage(GOPage* page) {
    // Cleared before the test, so an exception leaving Meets cannot leave the previous page's
    // answer behind.
    fLastResult = false;
    const bool meets = Meets(page);
    fLastResult = fInvert ? !meets : meets;
    return fLastResult;
}

bool GOVSelectByPageBox::SelectObject(GOObject*) { return fLastResult; }

// Clearing the answer keeps the last page of one document from deciding about objects that arrive
// before the next document's first page begins.
bool GOVSelectByPageBox::SelectDocument(GODocument*) {
    fLastResult = false;
    return false;
}

bool GOVSelectByPageBox::SelectEndDocument(GODocument*) { return false; }
