/*
 * Stamps a document's XMP metadata with the part and conformance letter of one PDF/A level, or
 * takes both out again. The level code fVersion drives both paths. ChangeDocument turns it into
 * two texts and writes whichever differs from what the document holds, and ChangeEndDocument
 * removes the two keys once HasFailed reports a failure. SetUpMessages creates the two
 * configurations that these steps log, so it belongs before them.
 */
#include "GOVChangePDFAVersionKey.h"

#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVChangePDFAVersionKeyName = 473680;
constexpr int32_t kGOVChangePDFAVersionKeyChanged = 4310780;
constexpr int32_t kGOVChangePDFAVersionKeyRemoved = 4310781;
constexpr int32_t kGOVChangePDFAVersionKeyFirstWord = 4310785;
constexpr uint32_t kGOVChangePDFAVersionKeyCategory = 0x20000u;
}  // namespace

GOVChangePDFAVersionKey::GOVChangePDFAVersionKey(int32_t version) : fVersion(version) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangePDFAVersionKeyCategory);
}

// The copy holds the same two configuration pointers as its source, not new configurations. They
// stay shared until SetUpMessages runs on the copy and replaces them.
GOVChangePDFAVersionKey::GOVChangePDFAVersionKey(const GOVChangePDFAVersionKey& other)
    : GOVDefaultChange(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fVersion(other.fVersion),
      fChanged(other.fChanged),
      fRemoved(other.fRemoved) {}

void GOVChangePDFAVersionKey::Register() { GOVRegistry::RegisterPrototype(new GOVChangePDFAVersionKey(1)); }

const char* GOVChangePDFAVersionKey::GetPartText(int32_t version) {
    return GOPDFXSupport::PDFAKindOfLevel(version) == 7 ? "2" : "1";
}

// Codes 0 and 2 give "A" and 4 gives "U". Codes 1 and 3 reach the default and give "B", as does a
// code out of range, so code that writes the result has to check Usable first, as ChangeDocument
// does.
const char* GOVChangePDFAVersionKey::GetConformanceText(int32_t version) {
    switch (version) {
        case 0:
        case 2:
            return "A";
        case 4:
            return "U";
        default:
            return "B";
    }
}

GOVisitorBase* GOVChangePDFAVersionKey::Clone() const {
    GOVChangePDFAVersionKey* clone = new GOVChangePDFAVersionKey(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangePDFAVersionKey::GetName(GString& out) const {
    GStringTable::GetString(kGOVChangePDFAVersionKeyName, out);
}

void GOVChangePDFAVersionKey::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fVersion); }

void GOVChangePDFAVersionKey::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fVersion);
    // LoadLong may have altered the field directly, so the published parameter is brought in line
    // with it. ApplyParameters goes the other way, from parameter to field.
    UpdateParameters();
}

void GOVChangePDFAVersionKey::PublishParameters() { SetParameter(GBuffer("Version"), GValue(fVersion)); }

void GOVChangePDFAVersionKey::UpdateParameters() { ReplaceParameter(GBuffer("Version"), GValue(fVersion)); }

void GOVChangePDFAVersionKey::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Version", fVersion); }

void GOVChangePDFAVersionKey::SetUpMessages() {
    fChanged = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fChanged, kGOVChangePDFAVersionKeyChanged);
    fRemoved = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fRemoved, kGOVChangePDFAVersionKeyRemoved);
    // The level names are five consecutive text numbers: version 0 gives 4310785 and version 4
    // gives 4310789. A code outside the range would point past this run, so the value is then left
    // unset.
    if (fVersion >= 0 && fVersion <= 4) {
        const int32_t word = kGOVChangePDFAVersionKeyFirstWord + fVersion;
        SetConfigurationValue(fChanged, GBuffer("RequiredPDFAVersionKey"), word);
        SetConfigurationValue(fRemoved, GBuffer("RequiredPDFAVersionKey"), word);
    }
}

bool GOVChangePDFAVersionKey::IsReady(GString& message) {
    if (Usable()) return true;
    GStringTable::GetString(14710, message);
    return false;
}

int32_t GOVChangePDFAVersionKey::ChangeDocument(GODocument* document) {
    // A linked fix only removes the keys, once the checks have run.
    if (!document || !Usable() || IsLinked()) return 0;
    const GName partKey("PDFAVersion");
    const GName conformanceKey("PDFAConformance");
    const GString part(GetPartText(fVersion));
    const GString conformance(GetConformanceText(fVersion));
    // Both start empty, so a key for which no text is delivered differs from the wanted one and
    // gets written.
    GString presentPart;
    GString presentConformance;
    document->GetXMPInfoText(partKey, presentPart);
    document->GetXMPInfoText(conformanceKey, presentConformance);
    bool changed = false;
    // The two keys are compared separately. If the part already matches but the letter is "A"
    // where "B" is wanted, only the conformance is rewritten.
    if (!(presentPart == part)) {
        document->SetXMPInfoText(partKey, part);
        changed = true;
    }
    if (!(presentConformance == conformance)) {
        document->SetXMPInfoText(conformanceKey, conformance);
        changed = true;
    }
    // A document that already carries the right identification is neither stored nor logged.
    if (!changed) return 0;
    document->StoreXMP();
    LogConfiguration(fChanged);
    return 3;
}

int32_t GOVChangePDFAVersionKey::ChangeEndDocument(GODocument* document) {
    if (!document || !Usable() || !HasFailed()) return 0;
    // Without XMP metadata there is no identification to take out, so nothing is logged either.
    if (!document->GetXMP(false)) return 0;
    document->RemoveInfoEntry(GName("PDFAVersion"));
    document->RemoveInfoEntry(GName("PDFAConformance"));
    LogConfiguration(fRemoved);
    return 3;
}
