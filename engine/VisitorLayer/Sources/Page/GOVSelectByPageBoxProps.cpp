/*
 * Selects pages by one of four box tests: whether a box is defined, whether two boxes differ,
 * whether a box reaches out of the media box, or how far the bleed box extends around another box.
 * SelectBeginPage runs the test chosen by fSelectOption through Meets and stores the answer, which
 * SelectObject passes on to the content unless only page objects are wanted. The constructors,
 * LoadParameters and ApplyParameters keep the fields and the named parameters in step.
 */
#include "GOVSelectByPageBoxProps.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GToleranceComparator.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectByPageBoxPropsName = 405150;
constexpr uint32_t kGOVSelectByPageBoxPropsCategory = 0x20;
constexpr double kGOVSelectByPageBoxPropsTolerance = 0.5;

// Each option reads its own fields: 666 takes fPageBox and fSelectIfBoxNotDefined, 667 takes
// fPageBox as a pair code, 668 takes fPageBox as a box type, and 669 takes fPageBox2,
// fCompareOperation and fPoints. The values are stored under key 3, so changing them would change
// what saved settings mean.
enum : int32_t { kGOVPageBoxPropsDefined = 666, kGOVPageBoxPropsPairDiffers = 667, kGOVPageBoxPropsOutsideMedia = 668, kGOVPageBoxPropsBleedAround = 669 };

typedef GRectBase<double> GOVPageBoxPropsRect;

}  // namespace

GOVSelectByPageBoxProps::GOVSelectByPageBoxProps(bool selectPageObjOnly, int32_t selectOption, int32_t pageBox,
                                                 int32_t pageBox2, double points, int32_t compareOperation,
                                                 bool selectIfBoxNotDefined)
    : fPageBox(pageBox),
      fPageBox2(pageBox2),
      fSelectOption(selectOption),
      fPoints(points),
      fCompareOperation(compareOperation),
      fSelectIfBoxNotDefined(selectIfBoxNotDefined),
      fSelectPageObjOnly(selectPageObjOnly) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectByPageBoxPropsCategory);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectByPageBoxProps::GOVSelectByPageBoxProps(const GOVSelectByPageBoxProps& other)
    : GOVDefaultSelect(other),
      fPageBox(other.fPageBox),
      fPageBox2(other.fPageBox2),
      fSelectOption(other.fSelectOption),
      fPoints(other.fPoints),
      fCompareOperation(other.fCompareOperation),
      fSelectIfBoxNotDefined(other.fSelectIfBoxNotDefined),
      fSelectPageObjOnly(other.fSelectPageObjOnly),
      fLastResult(other.fLastResult) {
    PublishParameters();
}

// In argument order the prototype picks page objects only, tests whether box type 1 is defined,
// and, because the last argument is true, selects the pages that lack it. The second box, the
// points and the comparison play no part in that option.
void GOVSelectByPageBoxProps::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectByPageBoxProps(true, kGOVPageBoxPropsDefined, 1, 1, 0, 1, true));
}

void GOVSelectByPageBoxProps::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelectByPageBoxPropsName, out);
}

void GOVSelectByPageBoxProps::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fPageBox);
    stored.PutBool(2, fSelectIfBoxNotDefined);
    stored.PutLong(3, fSelectOption);
    stored.PutLong(4, fPageBox2);
    stored.PutLong(5, fCompareOperation);
    stored.PutDouble(6, fPoints);
    stored.PutBool(7, fSelectPageObjOnly);
}

void GOVSelectByPageBoxProps::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(1, fPageBox);
    stored.GetBool(2, fSelectIfBoxNotDefined);
    stored.GetLong(3, fSelectOption);
    stored.GetLong(4, fPageBox2);
    stored.GetLong(5, fCompareOperation);
    stored.GetDouble(6, fPoints);
    // A form without key 7 gets false, so the page's content is selected along with the page,
    // whatever this object held before. SaveParameters writes no version number here; the key
    // itself shows whether the setting was stored.
    if (stored.Has(7))
        stored.GetBool(7, fSelectPageObjOnly);
    else
        fSelectPageObjOnly = false;
    UpdateParameters();
}

void GOVSelectByPageBoxProps::PublishParameters() {
    SetParameter(GBuffer("PageBox"), GValue(fPageBox));
    SetParameter(GBuffer("SelectIfBoxNotDefined"), GValue(fSelectIfBoxNotDefined));
    SetParameter(GBuffer("SelectOption"), GValue(fSelectOption));
    SetParameter(GBuffer("PageBox2"), GValue(fPageBox2));
    SetParameter(GBuffer("CompareOperation"), GValue(fCompareOperation));
    SetParameter(GBuffer("Points"), GValue(fPoints));
    SetParameter(GBuffer("SelectPageObjOnly"), GValue(fSelectPageObjOnly));
}

void GOVSelectByPageBoxProps::UpdateParameters() {
    ReplaceParameter(GBuffer("PageBox"), GValue(fPageBox));
    ReplaceParameter(GBuffer("SelectIfBoxNotDefined"), GValue(fSelectIfBoxNotDefined));
    ReplaceParameter(GBuffer("SelectOption"), GValue(fSelectOption));
    ReplaceParameter(GBuffer("PageBox2"), GValue(fPageBox2));
    ReplaceParameter(GBuffer("CompareOperation"), GValue(fCompareOperation));
    ReplaceParameter(GBuffer("Points"), GValue(fPoints));
    ReplaceParameter(GBuffer("SelectPageObjOnly"), GValue(fSelectPageObjOnly));
}

void GOVSelectByPageBoxProps::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PageBox", fPageBox);
    GOVDocumentSupport::ReadParameter(*this, "SelectIfBoxNotDefined", fSelectIfBoxNotDefined);
    GOVDocumentSupport::ReadParameter(*this, "SelectOption", fSelectOption);
    GOVDocumentSupport::ReadParameter(*this, "PageBox2", fPageBox2);
    GOVDocumentSupport::ReadParameter(*this, "CompareOperation", fCompareOperation);
    GOVDocumentSupport::ReadParameter(*this, "Points", fPoints);
    GOVDocumentSupport::ReadParameter(*this, "SelectPageObjOnly", fSelectPageObjOnly);
}

// A null page answers false under every option, even when fSelectIfBoxNotDefined asks for pages
// without the box.
bool GOVSelectByPageBoxProps::Meets(GOPage* page) const {
    if (!page) return false;
    const double t = kGOVSelectByPageBoxPropsTolerance;
    switch (fSelectOption) {
        case kGOVPageBoxPropsDefined: {
            const bool defined = page->HasBox(fPageBox);
            return fSelectIfBoxNotDefined ? !defined : defined;
        }
        case kGOVPageBoxPropsPairDiffers: {
            int32_t first = 0;
            // In this option fPageBox is a pair code, not a box type: 101 compares the crop box
            // with the trim box, 102 the art box with the trim box, and other codes select
            // nothing.
            if (fPageBox == 101)
                first = GOPage::kCropBox;
            else if (fPageBox == 102)
                first = GOPage::kArtBox;
            else
                return false;
            // A missing box is not a difference, so both have to be defined before their sides are
            // compared.
            if (!page->HasBox(first) || !page->HasBox(GOPage::kTrimBox)) return false;
            const GOVPageBoxPropsRect a = page->GetBox(first, true);
            const GOVPageBoxPropsRect b = page->GetBox(GOPage::kTrimBox, true);
            const GToleranceComparator differs(GComparatorBase::kNotEqual, t);
            // One side that differs by more than half a point is enough. Both boxes are cut to the
            // media box, so a difference that lies wholly outside it does not count.
            return differs.Compare(a.left, b.left) || differs.Compare(a.bottom, b.bottom) ||
                   differs.Compare(a.right, b.right) || differs.Compare(a.top, b.top);
        }
        case kGOVPageBoxPropsOutsideMedia: {
            // Read uncut, because a box cut to the media box could not reach out of it.
            const GOVPageBoxPropsRect box = page->GetBox(fPageBox, false);
            const GOVPageBoxPropsRect media = page->GetBox(GOPage::kMediaBox, false);
            // "More than": the first value exceeds the second by more than t.
            const GToleranceComparator beyond(GComparatorBase::kLess, t);
            // The operands swap for the left and bottom sides, where reaching out means a smaller
            // value. With a media box from 0 to 600, a right side of 600.4 stays within the
            // tolerance, while 601 on the right or -1 on the left selects the page.
            return beyond.Compare(box.right, media.right) || beyond.Compare(box.top, media.top) ||
                   beyond.Compare(media.left, box.left) || beyond.Compare(media.bottom, box.bottom);
        }
        case kGOVPageBoxPropsBleedAround: {
            const GOVPageBoxPropsRect bleed = page->GetBox(GOPage::kBleedBox, true);
            const GOVPageBoxPropsRect box = page->GetBox(fPageBox2, true);
            // The stored code is used directly as the comparator's operator, so values outside 2
            // to 6 fall back to 1 before the cast.
            const int32_t code = fCompareOperation >= 2 && fCompareOperation <= 6 ? fCompareOperation : 1;
            const GToleranceComparator compare(static_cast<GComparatorBase::Operator>(code), t);
            // An unbounded margin (a side at infinity) is no number and compares false.
            const double margins[4] = {bleed.top - box.top, bleed.right - box.right, box.left - bleed.left,
                                       box.bottom - bleed.bottom};
            // A margin is positive where the bleed box extends past the other box: a bleed box
            // from -9 to 604 around a box from 0 to 595 gives 9 on the left and 9 on the right.
            // All four margins must pass, so one failing side rejects the page.
            for (double margin : margins)
                if (!compare.Compare(margin, fPoints)) return false;
            return true;
        }
        default: return false;
    }
}

// The page itself gets the answer whatever fSelectPageObjOnly says; that flag only holds the
// answer back from the content in SelectObject.
bool GOVSelectByPageBoxProps::SelectBeginPage(GOPage* page) {
    fLastResult = false;
    fLastResult = Meets(page);
    return fLastResult;
}

bool GOVSelectByPageBoxProps::SelectObject(GOObject*) { return !fSelectPageObjOnly && fLastResult; }

// Drops the previous document's last answer, so objects met before the first page begins are not
// selected by it.
bool GOVSelectByPageBoxProps::SelectDocument(GODocument*) {
    fLastResult = false;
    return false;
}

bool GOVSelectByPageBoxProps::SelectEndDocument(GODocument*) { return false; }
