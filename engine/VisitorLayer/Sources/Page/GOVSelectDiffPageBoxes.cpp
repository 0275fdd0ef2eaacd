/*
 * Compares the sizes of two boxes of each page with a wanted difference and carries the answer
 * over to the page's objects. SelectBeginPage stores the result of Meets in fLastResult, and
 * SelectObject returns it unchanged, so the page hook has to run before the objects of that page.
 * The difference and the two box types are the only settings; they are stored under keys 1 to 3
 * and published by name.
 */
#include "GOVSelectDiffPageBoxes.h"

#include "GBuffer.h"
#include "GNumerics.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBox.h"
#include "GOValueDict.h"
#include "GPointBase.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVSelectDiffPageBoxesCategory = 0x20;
constexpr double kGOVSelectDiffPageBoxesTolerance = 0.001;

}  // namespace

GOVSelectDiffPageBoxes::GOVSelectDiffPageBoxes(int32_t boxType1, int32_t boxType2, const Size& difference)
    : fDifference(difference), fPageBoxType1(boxType1), fPageBoxType2(boxType2) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectDiffPageBoxesCategory);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectDiffPageBoxes::GOVSelectDiffPageBoxes(const GOVSelectDiffPageBoxes& other)
    : GOVDefaultSelect(other),
      fDifference(other.fDifference),
      fPageBoxType1(other.fPageBoxType1),
      fPageBoxType2(other.fPageBoxType2),
      fLastResult(other.fLastResult) {
    PublishParameters();
}

// The prototype compares a box type with itself against a zero difference, so a page with a finite
// box is not selected until other values are set.
void GOVSelectDiffPageBoxes::Register() { GOVRegistry::RegisterPrototype(new GOVSelectDiffPageBoxes(1, 1, Size(0, 0))); }

void GOVSelectDiffPageBoxes::SaveParameters(GOValueDict& stored) {
    stored.PutPoint(1, GPointBase<double>(fDifference.width, fDifference.height));
    stored.PutLong(2, fPageBoxType1);
    stored.PutLong(3, fPageBoxType2);
}

void GOVSelectDiffPageBoxes::LoadParameters(const GOValueDict& stored) {
    GPointBase<double> pair;
    // The size is stored as a point, width in x and height in y; the field changes only when
    // GetPoint succeeds.
    if (stored.GetPoint(1, pair)) fDifference = Size(pair.x, pair.y);
    stored.GetLong(2, fPageBoxType1);
    stored.GetLong(3, fPageBoxType2);
    UpdateParameters();
}

void GOVSelectDiffPageBoxes::PublishParameters() {
    SetParameter(GBuffer("Difference"), GValue(fDifference));
    SetParameter(GBuffer("PageBoxType1"), GValue(fPageBoxType1));
    SetParameter(GBuffer("PageBoxType2"), GValue(fPageBoxType2));
}

void GOVSelectDiffPageBoxes::UpdateParameters() {
    ReplaceParameter(GBuffer("Difference"), GValue(fDifference));
    ReplaceParameter(GBuffer("PageBoxType1"), GValue(fPageBoxType1));
    ReplaceParameter(GBuffer("PageBoxType2"), GValue(fPageBoxType2));
}

void GOVSelectDiffPageBoxes::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Difference", fDifference);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxType1", fPageBoxType1);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxType2", fPageBoxType2);
}

// The differences are signed, first box minus second, so swapping the types changes the outcome.
// Boxes of 600 x 800 and 594 x 794 give 6 and 6: a wanted difference of (6, 6) leaves the page
// out, while (0, 0) or (-6, -6) selects it. One deviating direction is enough.
bool GOVSelectDiffPageBoxes::Meets(GOPage* page) const {
    if (!page) return false;
    const GRectBase<double> first = GOVSelectByPageBox::MeasuredBox(page, fPageBoxType1);
    const GRectBase<double> second = GOVSelectByPageBox::MeasuredBox(page, fPageBoxType2);
    const double dw = GOVSelectByPageBox::Width(first) - GOVSelectByPageBox::Width(second);
    const double dh = GOVSelectByPageBox::Height(first) - GOVSelectByPageBox::Height(second);
    // Two unbounded boxes give no number: their difference is not the one asked for.
    return !GIsEqualDouble2(dw, dh, fDifference.width, fDifference.height, kGOVSelectDiffPageBoxesTolerance,
                            GGetEngineTolerance().relative);
}

bool GOVSelectDiffPageBoxes::SelectBeginPage(GOPage* page) {
    fLastResult = false;
    fLastResult = Meets(page);
    return fLastResult;
}

// Ignores the object itself: the answer is that of the page begun last.
bool GOVSelectDiffPageBoxes::SelectObject(GOObject*) { return fLastResult; }

bool GOVSelectDiffPageBoxes::SelectDocument(GODocument*) {
    // Drops the answer left from an earlier document, so objects met before the first page are not
    // selected.
    fLastResult = false;
    return false;
}

bool GOVSelectDiffPageBoxes::SelectEndDocument(GODocument*) { return false; }

void GOVSelectDiffPageBoxes::GetName(GString& out) const { GStringTable::GetString(472756, out); }
