/*
 * Judges page orientation in two ways. For the purposes 969 and 970 a selection picks the pages
 * with the unwanted orientation, and LogPage logs them one by one. For 971 no single page can be
 * wrong, so there is no selection, LogPage stays silent, and the pages are counted when the
 * document ends. The selection depends on purpose and box, so loading and applying rebuild it.
 */
#include "GOVCheckPageOrientation.h"

#include "GBuffer.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageOrientation.h"
#include "GOValueDict.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckPageOrientationName = 494261;
constexpr uint32_t kGOVCheckPageOrientationCategory = 0x0C01FFE0u;
constexpr int32_t kGOVCheckPageOrientationMessage = 4310604;
// "portrait layout", "landscape layout", "the same orientation".
constexpr int32_t kGOVCheckPageOrientationWords = 4310605;
// "Not all pages have portrait layout" and the two after it.
constexpr int32_t kGOVCheckPageOrientationLines = 309231;

// The three purposes are consecutive numbers, so a range test is enough, and the distance from 969
// serves as index into the words and the report lines.
bool GOVCheckPageOrientationKnown(int32_t purpose) {
    return purpose >= GOVCheckPageOrientation::kAllPortrait && purpose <= GOVCheckPageOrientation::kSameOrientation;
}

}  // namespace

GOVCheckPageOrientation::GOVCheckPageOrientation(int32_t purpose, int32_t referenceBox)
    : fPurpose(purpose), fReferenceBox(referenceBox) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckPageOrientationCategory);
    MakeSelection();
}

GOVCheckPageOrientation::GOVCheckPageOrientation(const GOVCheckPageOrientation& other)
    : GOVDefaultCheck(other), fPurpose(other.fPurpose), fReferenceBox(other.fReferenceBox) {
    PublishParameters();
}

void GOVCheckPageOrientation::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckPageOrientation(kSameOrientation, GOPage::kTrimBox));
}

// The selection is the opposite of the demand: if all pages must be portrait, the landscape pages
// are the failing ones. Any other purpose clears the selection, so that none is left over from an
// earlier setting.
void GOVCheckPageOrientation::MakeSelection() {
    if (fPurpose == kAllPortrait)
        SetSelection(new GOVSelectByPageOrientation(GOVSelectByPageOrientation::kSelectLandscape, fReferenceBox));
    else if (fPurpose == kAllLandscape)
        SetSelection(new GOVSelectByPageOrientation(GOVSelectByPageOrientation::kSelectPortrait, fReferenceBox));
    else
        SetSelection(nullptr);
}

void GOVCheckPageOrientation::GetName(GString& out) const {
    GStringTable::GetString(kGOVCheckPageOrientationName, out);
}

void GOVCheckPageOrientation::SaveParameters(GOValueDict& stored) {
    // The media box needs no key of its own, because LoadParameters assumes it when the version is
    // 1. Nothing is lost by the shorter form.
    if (fReferenceBox == GOPage::kMediaBox) {
        GOVDocumentSupport::StoreVersion(stored, 1);
        stored.PutLong(1, fPurpose);
        return;
    }
    GOVDocumentSupport::StoreVersion(stored, 2);
    stored.PutLong(2, fReferenceBox);
    stored.PutLong(1, fPurpose);
}

void GOVCheckPageOrientation::LoadParameters(const GOValueDict& stored) {
    // Must come before the version is looked at: version 1 has no box, and a check built with the
    // trim box, as the prototype is, would otherwise keep it instead of the media box.
    fReferenceBox = GOPage::kMediaBox;
    const int32_t version = GetStoredVersion(stored);
    if (version == 2) stored.GetLong(2, fReferenceBox);
    // Any other version leaves the purpose as it was, while the box has already become the media
    // box.
    if (version == 1 || version == 2) stored.GetLong(1, fPurpose);
    UpdateParameters();
    MakeSelection();
}

void GOVCheckPageOrientation::PublishParameters() {
    // The cast decides the type under which the value is published: CheckAction has its own type
    // number, declared in the header, and a bare int32_t would not carry it.
    SetParameter(GBuffer("Purpose"), GValue(static_cast<CheckAction>(fPurpose)));
    SetParameter(GBuffer("ReferenceBox"), GValue(static_cast<GOPage::PageBoxType>(fReferenceBox)));
}

void GOVCheckPageOrientation::UpdateParameters() {
    ReplaceParameter(GBuffer("Purpose"), GValue(static_cast<CheckAction>(fPurpose)));
    ReplaceParameter(GBuffer("ReferenceBox"), GValue(static_cast<GOPage::PageBoxType>(fReferenceBox)));
}

void GOVCheckPageOrientation::ApplyParameters() {
    // Reading goes through a local of the enum type, the type the parameter was published with. It
    // starts from the field, so a read that leaves it alone changes nothing.
    auto purpose = static_cast<CheckAction>(fPurpose);
    GOVDocumentSupport::ReadParameter(*this, "Purpose", purpose);
    fPurpose = purpose;
    auto box = static_cast<GOPage::PageBoxType>(fReferenceBox);
    GOVDocumentSupport::ReadParameter(*this, "ReferenceBox", box);
    fReferenceBox = box;
    MakeSelection();
}

void GOVCheckPageOrientation::SetUpMessages() {
    SetMessage(kGOVCheckPageOrientationMessage);
    // Purpose 970 gives 4310606, "landscape layout". An unknown purpose has no word, so the record
    // value is left out.
    if (GOVCheckPageOrientationKnown(fPurpose))
        SetRecordValue(GBuffer("OrientationType"), kGOVCheckPageOrientationWords + (fPurpose - kAllPortrait));
}

void GOVCheckPageOrientation::LogPage(GOPage*) {
    // Without a selection of its own every page reaches the check: only the
    // two page-wise purposes report pages.
    if (fPurpose == kAllPortrait || fPurpose == kAllLandscape) LogHit();
}

void GOVCheckPageOrientation::LogDocument(GODocument*) {}

// LogDocumentEnd has no parameter, so the document is lent to it through fEndingDocument for as
// long as the base class call runs.
void GOVCheckPageOrientation::EndDocument(GODocument* document) {
    fEndingDocument = document;
    try {
        GOVDefaultCheck::EndDocument(document);
    } catch (...) {
        // Cleared on the failing path too, so that no pointer to a document outlives the call that
        // supplied it.
        fEndingDocument = nullptr;
        throw;
    }
    fEndingDocument = nullptr;
}

void GOVCheckPageOrientation::LogDocumentEnd() {
    // Outside EndDocument the pointer is null and nothing is counted.
    if (fPurpose != kSameOrientation || !fEndingDocument) return;
    int32_t portrait = 0;
    int32_t landscape = 0;
    GOVPageGeometryVisitors::CountOrientations(*fEndingDocument, fReferenceBox, portrait, landscape);
    // One hit for the whole document: three portrait pages and one landscape page give one, four
    // portrait pages give none. Square pages are in neither count, so portrait pages mixed with
    // square ones pass.
    if (portrait > 0 && landscape > 0) LogHit();
}

bool GOVCheckPageOrientation::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t purpose = 0;
    // A record that does not carry the purpose was made by this check.
    if (!record.GetLong(kFieldPurpose, purpose)) purpose = fPurpose;
    if (!GOVCheckPageOrientationKnown(purpose)) return true;
    return GOVPageGeometryVisitors::WriteCheckLine(record, kGOVCheckPageOrientationLines + (purpose - kAllPortrait));
}
