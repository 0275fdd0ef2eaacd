/*
 * Compares the orientation of each page with a fixed one or with the first orientation seen, and
 * lets the page's objects share the answer. SelectBeginPage does the work and leaves the result in
 * fLastResult, which SelectObject returns, so it must run before the objects of its page.
 * fFirstOrientation carries over from page to page, which makes the order of the pages matter for
 * kSelectOtherThanFirst.
 */
#include "GOVSelectByPageOrientation.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectByPageOrientationName = 473400;
constexpr uint32_t kGOVSelectByPageOrientationCategory = 0x0C01FFE0u;

}  // namespace

// kSquare in fFirstOrientation means that no orientation has been taken yet; this works because
// square pages never get as far as setting it.
GOVSelectByPageOrientation::GOVSelectByPageOrientation(int32_t action, int32_t referenceBox)
    : fAction(action), fFirstOrientation(GOPage::kSquare), fReferenceBox(referenceBox) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectByPageOrientationCategory);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectByPageOrientation::GOVSelectByPageOrientation(const GOVSelectByPageOrientation& other)
    : GOVDefaultSelect(other),
      fAction(other.fAction),
      fFirstOrientation(GOPage::kSquare),
      fLastResult(other.fLastResult),
      fReferenceBox(other.fReferenceBox) {
    PublishParameters();
}

void GOVSelectByPageOrientation::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectByPageOrientation(kSelectOtherThanFirst, GOPage::kTrimBox));
}

void GOVSelectByPageOrientation::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelectByPageOrientationName, out);
}

void GOVSelectByPageOrientation::SaveParameters(GOValueDict& stored) {
    // The media box is left out of the record because LoadParameters assumes it whenever no box is
    // stored.
    if (fReferenceBox == GOPage::kMediaBox) {
        GOVDocumentSupport::StoreVersion(stored, 1);
        stored.PutLong(1, fAction);
        return;
    }
    GOVDocumentSupport::StoreVersion(stored, 2);
    stored.PutLong(2, fReferenceBox);
    stored.PutLong(1, fAction);
}

void GOVSelectByPageOrientation::LoadParameters(const GOValueDict& stored) {
    // Set before the version is looked at: a version 1 record has no box and means the media box,
    // whatever box this object held before.
    fReferenceBox = GOPage::kMediaBox;
    const int32_t version = GetStoredVersion(stored);
    if (version == 2) stored.GetLong(2, fReferenceBox);
    if (version == 1 || version == 2) GOVDocumentSupport::LoadLong(stored, 1, fAction);
    UpdateParameters();
}

void GOVSelectByPageOrientation::PublishParameters() {
    SetParameter(GBuffer("Action"), GValue(fAction));
    SetParameter(GBuffer("ReferenceBox"), GValue(static_cast<GOPage::PageBoxType>(fReferenceBox)));
}

void GOVSelectByPageOrientation::UpdateParameters() {
    ReplaceParameter(GBuffer("Action"), GValue(fAction));
    ReplaceParameter(GBuffer("ReferenceBox"), GValue(static_cast<GOPage::PageBoxType>(fReferenceBox)));
}

void GOVSelectByPageOrientation::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Action", fAction);
    auto box = static_cast<GOPage::PageBoxType>(fReferenceBox);
    GOVDocumentSupport::ReadParameter(*this, "ReferenceBox", box);
    fReferenceBox = box;
}

bool GOVSelectByPageOrientation::SelectBeginPage(GOPage* page) {
    fLastResult = false;
    if (!page) return false;
    const int32_t orientation = page->GetOrientation(fReferenceBox);
    // Leaves before the switch, so a square page cannot become the reference for later pages.
    if (orientation == GOPage::kSquare) return false;
    switch (fAction) {
        case kSelectPortrait: fLastResult = orientation == GOPage::kPortrait; break;
        case kSelectLandscape: fLastResult = orientation == GOPage::kLandscape; break;
        case kSelectOtherThanFirst:
            // The page that sets the reference is itself not picked. For square, portrait,
            // landscape, portrait, the second page sets portrait and only the third is selected.
            if (fFirstOrientation == GOPage::kSquare)
                fFirstOrientation = orientation;
            else
                fLastResult = orientation != fFirstOrientation;
            break;
        default: break;
    }
    return fLastResult;
}

bool GOVSelectByPageOrientation::SelectObject(GOObject*) { return fLastResult; }

// Drops the last page's answer, so objects met before the next page begins are not selected by it.
bool GOVSelectByPageOrientation::SelectDocument(GODocument*) {
    fLastResult = false;
    return false;
}

bool GOVSelectByPageOrientation::SelectEndDocument(GODocument*) { return false; }
