/*
 * Keeps the GTS_PDFXVersion and GTS_PDFXConformance keys in line with one version code.
 * ChangeDocument stamps them when the fix is not linked, and ChangeEndDocument takes them out of
 * the Info dictionary when HasFailed answers true. Both do nothing unless Usable accepts the code.
 * fVersion mirrors the "Version" parameter: PublishParameters and UpdateParameters carry it out,
 * ApplyParameters brings it back.
 */
#include "GOVChangePDFXVersionKey.h"

#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOXMPMetadata.h"
#include "GString.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVChangePDFXVersionKeyChanged = 4308467;
constexpr int32_t kGOVChangePDFXVersionKeyRemoved = 4310320;
constexpr int32_t kGOVChangePDFXVersionKeyFirstWord = 4309556;
}  // namespace

GOVChangePDFXVersionKey::GOVChangePDFXVersionKey(int32_t version) : fVersion(version) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x120000u);
}

void GOVChangePDFXVersionKey::Register() { GOVRegistry::RegisterPrototype(new GOVChangePDFXVersionKey(0)); }

GOVisitorBase* GOVChangePDFXVersionKey::Clone() const {
    GOVChangePDFXVersionKey* clone = new GOVChangePDFXVersionKey(*this);
    // Publishing again ties the clone's "Version" parameter to its own fVersion.
    clone->PublishParameters();
    return clone;
}

void GOVChangePDFXVersionKey::GetName(GString& out) const { GStringTable::GetString(492600, out); }

bool GOVChangePDFXVersionKey::IsReady(GString& message) {
    if (Usable()) return true;
    GStringTable::GetString(14710, message);
    return false;
}

void GOVChangePDFXVersionKey::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fVersion);
    if (fVersion >= 0 && fVersion <= 3) GOVDocumentSupport::StoreVersion(stored, 1);
}

void GOVChangePDFXVersionKey::LoadParameters(const GOValueDict& stored) {
    // Key 1 whatever the stored version.
    fCodeMissing = !GOVDocumentSupport::LoadLong(stored, 1, fVersion);
    UpdateParameters();
}

void GOVChangePDFXVersionKey::PublishParameters() { SetParameter(GBuffer("Version"), GValue(fVersion)); }
void GOVChangePDFXVersionKey::UpdateParameters() { ReplaceParameter(GBuffer("Version"), GValue(fVersion)); }

void GOVChangePDFXVersionKey::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer("Version"));
    // An absent parameter or one of another type leaves the code and the flag alone. A proper
    // value also clears fCodeMissing, so setting the parameter can make a refused fix usable
    // again.
    if (!value || value->GetType() != GValueTypeOf<int32_t>::kType) return;
    value->GetValue(fVersion);
    fCodeMissing = false;
}

void GOVChangePDFXVersionKey::SetUpMessages() {
    fChanged = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fChanged, kGOVChangePDFXVersionKeyChanged);
    fRemoved = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fRemoved, kGOVChangePDFXVersionKeyRemoved);
    // The word numbers run in step with the codes: code 3 gives 4309556 + 3 = 4309559. Outside 0
    // to 5 no value is attached to the messages.
    if (fVersion >= 0 && fVersion <= 5) {
        const int32_t word = kGOVChangePDFXVersionKeyFirstWord + fVersion;
        SetConfigurationValue(fChanged, GBuffer("RequiredPDFXVersionKey"), word);
        SetConfigurationValue(fRemoved, GBuffer("RequiredPDFXVersionKey"), word);
    }
}

int32_t GOVChangePDFXVersionKey::ChangeDocument(GODocument* document) {
    // A linked fix only removes the keys, once the checks have run.
    if (!document || !Usable() || IsLinked()) return 0;
    // A comparison result of 0 leaves the document untouched and unreported.
    if (GOPDFXSupport::CompareVersionKeys(*document, fVersion) == 0) return 0;
    // The new version goes into the Info dictionary only, so keys left under these two namespaces
    // could contradict it.
    if (GOXMPMetadata* xmp = document->GetXMP(false)) {
        // The keys of the older PDF/X schema and of the Adobe PDF schema.
        for (const char* ns : {"http://ns.adobe.com/pdfx/1.3/", "http://ns.adobe.com/pdf/1.3/"}) {
            xmp->Delete(GBuffer(ns), GBuffer("GTS_PDFXVersion"));
            xmp->Delete(GBuffer(ns), GBuffer("GTS_PDFXConformance"));
        }
        document->StoreXMP();
    }
    // The text cannot be null here, because Usable has already looked it up for the same code.
    document->SetInfoEntry(GName("GTS_PDFXVersion"), GString(GOPDFXSupport::GetPDFXVersionText(fVersion)));
    // Only code 0 writes a conformance entry; for other codes an old entry is removed, as it would
    // no longer fit the new version.
    if (fVersion == 0)
        document->SetInfoEntry(GName("GTS_PDFXConformance"), GString("PDF/X-1a:2001"));
    else
        document->RemoveInfoEntry(GName("GTS_PDFXConformance"));
    LogConfiguration(fChanged);
    return 3;
}

int32_t GOVChangePDFXVersionKey::ChangeEndDocument(GODocument* document) {
    // A refused fix leaves the keys as they were, also after a failure.
    if (!document || !Usable() || !HasFailed()) return 0;
    GString version;
    if (!document->GetXMP(false) && !document->GetInfoText(GName("GTS_PDFXVersion"), version)) return 0;
    document->RemoveInfoEntry(GName("GTS_PDFXVersion"));
    document->RemoveInfoEntry(GName("GTS_PDFXConformance"));
    LogConfiguration(fRemoved);
    return 3;
}
