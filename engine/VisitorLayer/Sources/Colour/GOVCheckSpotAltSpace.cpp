/*
 * Reports painted objects whose spot colour space has an alternate space outside the allowed
 * kinds. The allowed kinds are not held in a field: the selection holds their complement, and
 * GetAllowed and SetAllowed convert between the two. Saving, publishing and the messages all read
 * them back through the selection, so one must be set before any of these run. Objects that pass
 * the selection are hits without further tests.
 */
#include "GOVCheckSpotAltSpace.h"

#include "GOColorSpaceChoices.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectSpotAltSpace.h"
#include "GOValueDict.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVAltSpaceCheckName = 492530;
constexpr int32_t kGOVAltSpaceIsNot = 4308452;
constexpr int32_t kGOVAltSpaceIsNeither = 4310890;
constexpr int32_t kGOVAltSpaceLine = 308452;
constexpr int32_t kGOVAltSpaceCMYKOrGray = 492532;

GTable<int32_t> GOVAltSpaceComplement(const GTable<int32_t>& table) {
    GTable<int32_t> out;
    GOColorSpaceChoices::Complement(table, out, true);
    return out;
}

// The order does not matter, so 1, 0 is the default as much as 0, 1; the count rules out longer
// lists.
bool GOVAltSpaceIsDefault(const GTable<int32_t>& allowed) {
    return allowed.Count() == 2 && allowed.IndexOf(0) >= 0 && allowed.IndexOf(1) >= 0;
}

}  // namespace

GOVCheckSpotAltSpace::GOVCheckSpotAltSpace() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    // The selection has to be set before PublishParameters, which reads the allowed kinds from it.
    SetSelection(new GOVSelectSpotAltSpace());
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

GOVCheckSpotAltSpace::GOVCheckSpotAltSpace(const GOVCheckSpotAltSpace& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {
    PublishParameters();
}

void GOVCheckSpotAltSpace::Register() { GOVRegistry::RegisterPrototype(new GOVCheckSpotAltSpace()); }

GOVisitorBase* GOVCheckSpotAltSpace::Clone() const { return new GOVCheckSpotAltSpace(*this); }

void GOVCheckSpotAltSpace::GetName(GString& out) const { GStringTable::GetString(kGOVAltSpaceCheckName, out); }

const GOVSelectSpotAltSpace& GOVCheckSpotAltSpace::GetAltSpaceSelection() const {
    // The cast is unchecked, so this check must hold no other type of selection.
    return *static_cast<const GOVSelectSpotAltSpace*>(GetSelection());
}

GTable<int32_t> GOVCheckSpotAltSpace::GetAllowed() const { return GOVAltSpaceComplement(GetAltSpaceSelection().GetChosen()); }

void GOVCheckSpotAltSpace::SetAllowed(const GTable<int32_t>& allowed) {
    SetSelection(new GOVSelectSpotAltSpace(GOVAltSpaceComplement(allowed)));
}

bool GOVCheckSpotAltSpace::IsReady(GString& message) {
    // The base check goes first, and when it refuses, its message stands and the selection is not
    // asked.
    if (!GOVDefaultCheck::IsReady(message)) return false;
    return static_cast<GOVSelectSpotAltSpace*>(GetSelection())->IsReady(message);
}

void GOVCheckSpotAltSpace::SaveParameters(GOValueDict& stored) {
    const GTable<int32_t> allowed = GetAllowed();
    const bool plain = GOVAltSpaceIsDefault(allowed);
    // The default is stored as version 1 without a list; LoadParameters fills in 0 and 1 for that
    // version itself.
    if (!plain) GOColorSpaceChoices::Write(stored, 1, allowed);
    GOVDocumentSupport::StoreVersion(stored, plain ? 1 : 2);
}

void GOVCheckSpotAltSpace::LoadParameters(const GOValueDict& stored) {
    GTable<int32_t> allowed;
    allowed.Append(0);
    allowed.Append(1);
    const int32_t version = GetStoredVersion(stored);
    // Version -1 is read like version 2 and later, with the list under key 1.
    if (version >= 2 || version == -1) GOColorSpaceChoices::Read(stored, 1, allowed);
    SetAllowed(allowed);
    UpdateParameters();
}

void GOVCheckSpotAltSpace::PublishParameters() { GOColorSpaceChoices::Publish(*this, GetAllowed()); }

void GOVCheckSpotAltSpace::UpdateParameters() { GOColorSpaceChoices::Republish(*this, GetAllowed()); }

void GOVCheckSpotAltSpace::ApplyParameters() {
    GTable<int32_t> allowed;
    GOColorSpaceChoices::Fetch(*this, allowed);
    // The fetched kinds take effect only through a new selection.
    SetAllowed(allowed);
}

void GOVCheckSpotAltSpace::SetUpMessages() {
    GTable<int32_t> texts;
    GOColorSpaceChoices::MessageIds(GetAllowed(), texts);
    // One allowed text fits the first message. With more, the last goes into a value of its own
    // and is removed from the list so it is not named twice: three texts give a list of two and
    // one last.
    if (texts.Count() < 2) {
        SetMessage(kGOVAltSpaceIsNot);
    } else {
        SetMessage(kGOVAltSpaceIsNeither);
        SetRecordValue(GBuffer("LastRequiredColorSpace"), texts[texts.Count() - 1]);
        texts.RemoveAt(texts.Count() - 1);
    }
    SetRecordTextIdList(GBuffer("RequiredColorSpace"), texts);
}

// Shared by the four handlers below, which only guard against null, so that each hit is both
// logged and marks the check failed.
void GOVCheckSpotAltSpace::Hit() {
    LogHit();
    SetFailed();
}

void GOVCheckSpotAltSpace::LogPath(GOPath* object) {
    if (object) Hit();
}

void GOVCheckSpotAltSpace::LogText(GOText* object) {
    if (object) Hit();
}

void GOVCheckSpotAltSpace::LogImageInterface(GOImageInterface* object) {
    if (object) Hit();
}

void GOVCheckSpotAltSpace::LogShading(GOShading* object) {
    if (object) Hit();
}

bool GOVCheckSpotAltSpace::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(
        word, GOVDocumentSupport::FormatText(kGOVAltSpaceLine, GStringTable::GetString(kGOVAltSpaceCMYKOrGray)));
    // The line is written whatever the word is; only the result tells a warning from the rest.
    return word == GOVDocumentSupport::kWordWarning;
}
