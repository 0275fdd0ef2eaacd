/*
 * Compares the part and conformance entries of a document's XMP metadata with those of the
 * configured PDF/A level and logs one hit when they do not fit. LogDocument leaves the decision to
 * ConformanceIs, which is static and so works without a check object. The level is held in fLevel
 * and mirrored in the "Version" parameter, so a change on one side has to be carried to the other
 * before the next use.
 */
#include "GOVCheckPDFAVersionKey.h"

#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVChangePDFAVersionKey.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVCheckPDFAVersionKeyName = 473838;
constexpr int32_t kGOVCheckPDFAVersionKeyMessage = 4310750;
// The name texts of levels 0 to 4.
constexpr int32_t kGOVCheckPDFAVersionKeyFirstLevelName = 4310785;

bool GOVPDFAKnownLevel(int32_t level) { return level >= 0 && level <= 4; }
}  // namespace

GOVCheckPDFAVersionKey::GOVCheckPDFAVersionKey(int32_t level) : fLevel(level) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x20000u);
    PublishParameters();
}

GOVCheckPDFAVersionKey::GOVCheckPDFAVersionKey(const GOVCheckPDFAVersionKey& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other), fLevel(other.fLevel) {}

void GOVCheckPDFAVersionKey::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFAVersionKey(1)); }

bool GOVCheckPDFAVersionKey::ConformanceIs(GODocument& document, int32_t level) {
    // An unknown level is met by no document, so the check then reports each one it gets.
    if (!GOVPDFAKnownLevel(level)) return false;
    GString part;
    GString conformance;
    if (document.GetXMPInfoText(GName("PDFAVersion"), part) != 0) return false;
    if (document.GetXMPInfoText(GName("PDFAConformance"), conformance) != 0) return false;
    // The part has to match before the conformance letter counts. A part 1 file of conformance A
    // fails here for level 3, although its letter alone would pass below.
    if (!(part == GString(GOVChangePDFAVersionKey::GetPartText(level)))) return false;
    if (conformance == GString(GOVChangePDFAVersionKey::GetConformanceText(level))) return true;
    // A file of a stronger conformance of the same part meets the weaker
    // levels too (ISO 19005-1 2.2, ISO 19005-2 2.3): level A meets B, and in
    // part 2 U; level U meets B.
    if (conformance == GString("A")) return level == 1 || level == 3 || level == 4;
    // Equal letters have returned already, so "U" is left to satisfy level 3 only; for level 2 it
    // is too weak.
    return conformance == GString("U") && level == 3;
}

GOVisitorBase* GOVCheckPDFAVersionKey::Clone() const {
    GOVCheckPDFAVersionKey* clone = new GOVCheckPDFAVersionKey(*this);
    // The copy constructor takes over fLevel but publishes nothing, so the clone's "Version" is
    // set here.
    clone->PublishParameters();
    return clone;
}

void GOVCheckPDFAVersionKey::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPDFAVersionKeyName, out); }

void GOVCheckPDFAVersionKey::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fLevel); }

void GOVCheckPDFAVersionKey::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fLevel);
    // Without this a later ApplyParameters would read the old parameter back over the loaded
    // level.
    UpdateParameters();
}

void GOVCheckPDFAVersionKey::PublishParameters() { SetParameter(GBuffer("Version"), GValue(fLevel)); }

void GOVCheckPDFAVersionKey::UpdateParameters() { ReplaceParameter(GBuffer("Version"), GValue(fLevel)); }

void GOVCheckPDFAVersionKey::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Version", fLevel); }

void GOVCheckPDFAVersionKey::SetUpMessages() { SetMessage(kGOVCheckPDFAVersionKeyMessage); }

void GOVCheckPDFAVersionKey::LogDocument(GODocument* document) {
    if (!document || ConformanceIs(*document, fLevel)) return;
    // The name texts are numbered consecutively, so level 3 uses text 4310788. Other levels have
    // no name and are logged with an empty text.
    if (GOVPDFAKnownLevel(fLevel))
        LogHitWithTextId(GBuffer("PDFATargetVersion"), kGOVCheckPDFAVersionKeyFirstLevelName + fLevel);
    else
        LogHitWithText(GBuffer("PDFATargetVersion"), GString());
    SetFailed();
}
