/*
 * Compares the measured size of each page's box with a reference size and lets the page's objects
 * share the answer. The reference is either the size set beforehand or, with
 * fFirstPageAsReference, the size of the first page that reaches SelectBeginPage, which then sets
 * fReferenceTaken. SelectObject returns the fLastResult of the latest page, so SelectBeginPage
 * must come first. The setters and LoadParameters end in UpdateParameters, so that the named
 * parameters follow the fields.
 */
#include "GOVSelectByPageSize.h"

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

constexpr uint32_t kGOVSelectByPageSizeCategory = 0x20;
// Two sizes are the same when each side is within a point.
constexpr double kGOVSelectByPageSizeTolerance = 1.0;

}  // namespace

// The size of 0 by 0 is a placeholder until SetSize, a record, a parameter or the first page
// replaces it.
GOVSelectByPageSize::GOVSelectByPageSize(int32_t selectType, int32_t boxType)
    : fSelectType(selectType), fSize(0, 0), fBoxType(boxType) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectByPageSizeCategory);
    SetGroupingClass(kGroupAnywhere);
}

// The reference and the flag that it is taken are copied, so a clone goes on comparing with the
// same page instead of taking a new one.
GOVSelectByPageSize::GOVSelectByPageSize(const GOVSelectByPageSize& other)
    : GOVDefaultSelect(other),
      fFirstPageAsReference(other.fFirstPageAsReference),
      fSelectType(other.fSelectType),
      fReferenceTaken(other.fReferenceTaken),
      fSize(other.fSize),
      fBoxType(other.fBoxType),
      fLastResult(other.fLastResult) {
    PublishParameters();
}

void GOVSelectByPageSize::Register() { GOVRegistry::RegisterPrototype(new GOVSelectByPageSize(1, 1)); }

void GOVSelectByPageSize::SetFirstPageAsReference(bool on) {
    fFirstPageAsReference = on;
    UpdateParameters();
}

void GOVSelectByPageSize::SetSize(const Size& size) {
    fSize = size;
    UpdateParameters();
}

void GOVSelectByPageSize::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fFirstPageAsReference);
    stored.PutLong(2, fSelectType);
    // The size is stored as a point, width in x and height in y; LoadParameters unpacks it in the
    // same order.
    stored.PutPoint(3, GPointBase<double>(fSize.width, fSize.height));
    stored.PutLong(4, fBoxType);
}

void GOVSelectByPageSize::LoadParameters(const GOValueDict& stored) {
    stored.GetBool(1, fFirstPageAsReference);
    stored.GetLong(2, fSelectType);
    GPointBase<double> size;
    // A record without key 3 leaves the present size as it is.
    if (stored.GetPoint(3, size)) fSize = Size(size.x, size.y);
    stored.GetLong(4, fBoxType);
    UpdateParameters();
}

void GOVSelectByPageSize::PublishParameters() {
    SetParameter(GBuffer("FirstPageAsReference"), GValue(fFirstPageAsReference));
    SetParameter(GBuffer("SelectType"), GValue(fSelectType));
    SetParameter(GBuffer("Size"), GValue(fSize));
    SetParameter(GBuffer("BoxType"), GValue(static_cast<GOPage::PageBoxType>(fBoxType)));
}

void GOVSelectByPageSize::UpdateParameters() {
    ReplaceParameter(GBuffer("FirstPageAsReference"), GValue(fFirstPageAsReference));
    ReplaceParameter(GBuffer("SelectType"), GValue(fSelectType));
    ReplaceParameter(GBuffer("Size"), GValue(fSize));
    ReplaceParameter(GBuffer("BoxType"), GValue(static_cast<GOPage::PageBoxType>(fBoxType)));
}

void GOVSelectByPageSize::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "FirstPageAsReference", fFirstPageAsReference);
    GOVDocumentSupport::ReadParameter(*this, "SelectType", fSelectType);
    GOVDocumentSupport::ReadParameter(*this, "Size", fSize);
    auto box = static_cast<GOPage::PageBoxType>(fBoxType);
    GOVDocumentSupport::ReadParameter(*this, "BoxType", box);
    fBoxType = box;
}

bool GOVSelectByPageSize::SelectBeginPage(GOPage* page) {
    fLastResult = false;
    if (!page) return false;
    const GOVSelectByPageBox::Rect box = GOVSelectByPageBox::MeasuredBox(page, fBoxType);
    const double width = GOVSelectByPageBox::Width(box);
    const double height = GOVSelectByPageBox::Height(box);
    // Width and height are used as measured, with no swap for a turned page such as
    // GOVSelectByPageFormat makes.
    if (fFirstPageAsReference && !fReferenceTaken) {
        // Set once, so later pages go on to the comparison below and do not replace the reference.
        fReferenceTaken = true;
        fSize = Size(width, height);
        // Tests for type 1 exactly, while the comparison below treats every type but 0 as "same
        // size"; a type of 2 therefore picks matching pages but not the reference page.
        fLastResult = fSelectType == 1;
        return fLastResult;
    }
    // Against a reference of 595 by 842, a page of 595.5 by 842 is the same size, while one of 600
    // by 842 differs and is picked by type 0.
    const bool same = GIsEqualDouble2(width, height, fSize.width, fSize.height, kGOVSelectByPageSizeTolerance,
                                      GGetEngineTolerance().relative);
    fLastResult = fSelectType == 0 ? !same : same;
    return fLastResult;
}

bool GOVSelectByPageSize::SelectObject(GOObject*) { return fLastResult; }

bool GOVSelectByPageSize::SelectDocument(GODocument*) {
    fLastResult = false;
    return false;
}

bool GOVSelectByPageSize::SelectEndDocument(GODocument*) { return false; }

void GOVSelectByPageSize::GetName(GString& out) const { GStringTable::GetString(494087, out); }
