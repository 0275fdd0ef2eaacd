/*
 * Picks one target orientation per document and turns its pages by setting their /Rotate entry.
 * VisitDocument runs first: it clears the state of the last document, finds out whether the pages
 * differ if that was asked for, and settles the prevailing orientation. ChangeBeginPage then uses
 * that outcome for each page through Turn, and ChangeEndDocument answers for the whole document.
 * The setting in fWantedOrientation stays as made; fDocumentOrientation, fPagesDiffer and fChanged
 * carry the state between these calls.
 */
#include "GOVChangePageOrientation.h"

#include "GBuffer.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVChangePageOrientationName = 494267;
constexpr uint32_t kGOVChangePageOrientationCategory = 0x0C01FFE0u;
constexpr int32_t kGOVChangePageOrientationMessage = 4310611;
// "portrait", "landscape", "prevailing page orientation" for 567 .. 569.
constexpr int32_t kGOVChangePageOrientationWords = 4310612;
// "Changed page orientation to portrait", ".. to landscape".
constexpr int32_t kGOVChangePageOrientationLines = 309235;

// The three words lie in the order of the constants, so 568 gives 4310612 + 1 = 4310613. A value
// outside 567 .. 569 gets the portrait word, which keeps the id inside the three.
int32_t GOVChangePageOrientationWord(int32_t orientation) {
    const bool known = orientation >= GOVChangePageOrientation::kPortrait &&
                       orientation <= GOVChangePageOrientation::kPrevailing;
    return kGOVChangePageOrientationWords +
           (known ? orientation - GOVChangePageOrientation::kPortrait : 0);
}

}  // namespace

GOVChangePageOrientation::GOVChangePageOrientation(int32_t wantedOrientation, int32_t referenceBox)
    : fWantedOrientation(wantedOrientation), fReferenceBox(referenceBox), fDocumentOrientation(wantedOrientation) {
    GetStrategy().AddTypes(GOTypeSet(2));
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    // Reads the member fields, so it has to come after their initialisation. A virtual call in a
    // constructor runs this class's own version.
    PublishParameters();
    SetCertifyCategory(kGOVChangePageOrientationCategory);
}

// The state of the current document is copied along with the settings, so a copy answers the
// getters as its source does until its own VisitDocument starts afresh.
GOVChangePageOrientation::GOVChangePageOrientation(const GOVChangePageOrientation& other)
    : GOVDefaultChange(other),
      fWantedOrientation(other.fWantedOrientation),
      fChanged(other.fChanged),
      fOnlyIfPagesDiffer(other.fOnlyIfPagesDiffer),
      fPagesDiffer(other.fPagesDiffer),
      fReferenceBox(other.fReferenceBox),
      fDocumentOrientation(other.fDocumentOrientation) {
    PublishParameters();
}

void GOVChangePageOrientation::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangePageOrientation(kPortrait, GOPage::kTrimBox));
}

void GOVChangePageOrientation::GetName(GString& out) const {
    GStringTable::GetString(kGOVChangePageOrientationName, out);
}

void GOVChangePageOrientation::SetOnlyIfPagesDiffer(bool on) {
    fOnlyIfPagesDiffer = on;
    // The published parameter must follow the field, since ApplyParameters reads the parameter
    // back into it.
    UpdateParameters();
}

// The lowest version that can hold the settings is written. A box other than the media box forces
// version 3, which stores OnlyIfPagesDiffer even when it is off; the wanted orientation goes under
// key 1 in each version.
void GOVChangePageOrientation::SaveParameters(GOValueDict& stored) {
    if (fReferenceBox != GOPage::kMediaBox) {
        GOVDocumentSupport::StoreVersion(stored, 3);
        stored.PutLong(3, fReferenceBox);
        stored.PutBool(2, fOnlyIfPagesDiffer);
    } else if (fOnlyIfPagesDiffer) {
        GOVDocumentSupport::StoreVersion(stored, 2);
        stored.PutBool(2, fOnlyIfPagesDiffer);
    } else {
        GOVDocumentSupport::StoreVersion(stored, 1);
    }
    stored.PutLong(1, fWantedOrientation);
}

void GOVChangePageOrientation::LoadParameters(const GOValueDict& stored) {
    // Versions 1 and 2 have no key for the box, and version 1 none for OnlyIfPagesDiffer. These
    // values are what SaveParameters implies by leaving the keys out, so they must be set before
    // reading, or an object loaded twice would keep old ones.
    fReferenceBox = GOPage::kMediaBox;
    fOnlyIfPagesDiffer = false;
    const int32_t version = GetStoredVersion(stored);
    if (version == 3) stored.GetLong(3, fReferenceBox);
    if (version == 2 || version == 3) stored.GetBool(2, fOnlyIfPagesDiffer);
    // With a version outside 1 .. 3 the wanted orientation is not read and stays as it was.
    if (version >= 1 && version <= 3) stored.GetLong(1, fWantedOrientation);
    fDocumentOrientation = fWantedOrientation;
    UpdateParameters();
}

void GOVChangePageOrientation::PublishParameters() {
    SetParameter(GBuffer("WantedOrientation"), GValue(fWantedOrientation));
    SetParameter(GBuffer("OnlyIfPagesDiffer"), GValue(fOnlyIfPagesDiffer));
    SetParameter(GBuffer("ReferenceBox"), GValue(static_cast<GOPage::PageBoxType>(fReferenceBox)));
}

void GOVChangePageOrientation::UpdateParameters() {
    ReplaceParameter(GBuffer("WantedOrientation"), GValue(fWantedOrientation));
    ReplaceParameter(GBuffer("OnlyIfPagesDiffer"), GValue(fOnlyIfPagesDiffer));
    ReplaceParameter(GBuffer("ReferenceBox"), GValue(static_cast<GOPage::PageBoxType>(fReferenceBox)));
}

void GOVChangePageOrientation::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "WantedOrientation", fWantedOrientation);
    GOVDocumentSupport::ReadParameter(*this, "OnlyIfPagesDiffer", fOnlyIfPagesDiffer);
    // The parameter is published as a GOPage::PageBoxType while the field is an int32_t, so it is
    // read through a variable of the published type. That variable starts from the current field.
    auto box = static_cast<GOPage::PageBoxType>(fReferenceBox);
    GOVDocumentSupport::ReadParameter(*this, "ReferenceBox", box);
    fReferenceBox = box;
    fDocumentOrientation = fWantedOrientation;
}

void GOVChangePageOrientation::SetUpMessages() {
    SetMessage(kGOVChangePageOrientationMessage);
    SetRecordValue(GBuffer("RequiredPageOrientation"), GOVChangePageOrientationWord(fWantedOrientation));
}

void GOVChangePageOrientation::LogDocument(GODocument*) {
    // The hit names the orientation the document was turned to, also in
    // prevailing mode.
    LogHitWithTextId(GBuffer("RequiredPageOrientation"), GOVChangePageOrientationWord(fDocumentOrientation));
}

bool GOVChangePageOrientation::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t orientation = 0;
    // A record without the field falls back on the setting, which may be 569.
    if (!record.GetLong(kFieldOrientation, orientation)) orientation = fWantedOrientation;
    // There are only two report lines, for 567 and 568. Another value would index past them, so it
    // writes nothing and still answers true.
    if (orientation != kPortrait && orientation != kLandscape) return true;
    return WriteFixedRecord(record, kGOVChangePageOrientationLines + (orientation - kPortrait));
}

void GOVChangePageOrientation::VisitDocument(GODocument* document) {
    fChanged = false;
    // Each document chooses anew; the setting itself stays as it was made.
    fDocumentOrientation = fWantedOrientation;
    // Without this option fPagesDiffer is not worked out here; it starts out true, which lets the
    // pages through in ChangeBeginPage.
    if (fOnlyIfPagesDiffer && document) {
        fPagesDiffer = false;
        const int32_t count = document->GetPageCount();
        int32_t first = 0;
        // Stops at the first page that differs from page 0, as one is enough. An empty document or
        // one with a single page leaves fPagesDiffer false, so nothing is turned.
        for (int32_t i = 0; i < count && !fPagesDiffer; ++i) {
            GSharedObject<GOPage> page = document->GetPage(i);
            if (!page) continue;
            const int32_t orientation = page->GetOrientation(fReferenceBox);
            if (i == 0)
                first = orientation;
            else
                fPagesDiffer = orientation != first;
        }
    }
    // The prevailing orientation is chosen before the pages are met, so that
    // each page is turned as it passes and the fixes after this one in the
    // chain (applying the rotation) see the turned page.
    if (document && fPagesDiffer && fDocumentOrientation == kPrevailing) {
        int32_t portrait = 0;
        int32_t landscape = 0;
        GOVPageGeometryVisitors::CountOrientations(*document, fReferenceBox, portrait, landscape);
        // Both orientations must occur. With 3 portrait and 5 landscape pages the choice is
        // landscape; with 4 and 4 it is portrait. If either count is 0, the value stays
        // kPrevailing and ChangeBeginPage turns no page.
        if (portrait > 0 && landscape > 0) fDocumentOrientation = portrait < landscape ? kLandscape : kPortrait;
    }
    GOVDefaultChange::VisitDocument(document);
}

// The new /Rotate is an absolute value worked out from the shape of the unrotated box, not a step
// added to the old one. A 612 x 792 box shown as portrait gets 90 to become landscape; a 792 x 612
// box shown as portrait is already rotated, so 0 makes it landscape. Towards portrait, the wide
// box gets 270 and the tall one 0.
bool GOVChangePageOrientation::Turn(GOPage* page, int32_t wanted) const {
    const int32_t orientation = page->GetOrientation(fReferenceBox);
    const GRectBase<double> box = page->GetBox(fReferenceBox, fReferenceBox != GOPage::kMediaBox);
    const bool upright = box.right - box.left < box.top - box.bottom;
    int32_t rotate = 0;
    if (orientation == GOPage::kPortrait && wanted == kLandscape)
        rotate = upright ? 90 : 0;
    else if (orientation == GOPage::kLandscape && wanted == kPortrait)
        rotate = upright ? 0 : 270;
    else
        return false;
    // The entry is read before and after the write, so only a real difference counts as a change.
    const int32_t before = page->GetRotate();
    page->SetRotate(rotate);
    return page->GetRotate() != before;
}

int32_t GOVChangePageOrientation::ChangeBeginPage(GOPage* page) {
    if (!page || !fPagesDiffer) return 0;
    // This also catches a prevailing choice that was left open because only one orientation, or
    // neither, was found.
    if (fDocumentOrientation != kPortrait && fDocumentOrientation != kLandscape) return 0;
    if (Turn(page, fDocumentOrientation)) fChanged = true;
    // Pages are not reported one by one: the document has one hit.
    return 0;
}

// Answers 3 once for the document if Turn changed at least one page, which fits the single hit
// written by LogDocument.
int32_t GOVChangePageOrientation::ChangeEndDocument(GODocument*) { return fChanged ? 3 : 0; }
