/*
 * Compares a document's version keys with the standard asked for and logs a hit for each kind of
 * mismatch. The standard code is not kept here but in the GOVSelectPDFXVersionKey selection, to
 * which the parameter methods, storing and loading are forwarded. LogDocument gets a set of bits
 * from CompareVersionKeys and maps them to the five configurations, which SetUpMessages must have
 * made before. Those configurations also carry the target standard as record text, so the code has
 * to be settled by then.
 */
#include "GOVCheckPDFXVersionKey.h"

#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectPDFXVersionKey.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckXKName = 4310855;
// The messages of the five problems in slot order.
constexpr int32_t kGOVCheckXKMessages[5] = {4310857, 4310851, 4310852, 4310853, 4310854};
constexpr int32_t kGOVCheckXKOldLine = 4310856;

}  // namespace

GOVCheckPDFXVersionKey::GOVCheckPDFXVersionKey(int32_t code) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x120000u);
    SetSelection(new GOVSelectPDFXVersionKey(code));
}

GOVCheckPDFXVersionKey::GOVCheckPDFXVersionKey(const GOVCheckPDFXVersionKey& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVCheckPDFXVersionKey::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFXVersionKey(0)); }

// Gives null when there is no selection or it is of another class, which is why the callers test
// the result.
GOVSelectPDFXVersionKey* GOVCheckPDFXVersionKey::KeySelection() const {
    return dynamic_cast<GOVSelectPDFXVersionKey*>(GetSelection());
}

int32_t GOVCheckPDFXVersionKey::GetVersionCode() const {
    const GOVSelectPDFXVersionKey* selection = KeySelection();
    // Without a key selection the check works with code 0, the code the registered prototype has
    // as well.
    return selection ? selection->GetVersionCode() : 0;
}

GOVisitorBase* GOVCheckPDFXVersionKey::Clone() const {
    GOVCheckPDFXVersionKey* clone = new GOVCheckPDFXVersionKey(*this);
    // Publishes through the clone's selection, and does nothing if that is not a key selection.
    clone->PublishParameters();
    return clone;
}

int32_t GOVCheckPDFXVersionKey::GetVersion() const {
    const GOVSelectPDFXVersionKey* selection = KeySelection();
    // The stored layout is the selection's, so its version is the one to report; 2 stands in when
    // there is none.
    return selection ? selection->GetVersion() : 2;
}

void GOVCheckPDFXVersionKey::GetName(GString& out) const { GStringTable::GetString(kGOVCheckXKName, out); }

void GOVCheckPDFXVersionKey::SaveParameters(GOValueDict& stored) {
    // The selection writes its own entries; without one nothing is added to the dictionary.
    if (GOVSelectPDFXVersionKey* selection = KeySelection()) selection->SaveParameters(stored);
}

void GOVCheckPDFXVersionKey::LoadParameters(const GOValueDict& stored) {
    if (GOVSelectPDFXVersionKey* selection = KeySelection()) selection->LoadParameters(stored);
}

void GOVCheckPDFXVersionKey::PublishParameters() {
    if (GOVSelectPDFXVersionKey* selection = KeySelection()) selection->PublishParameters();
}

void GOVCheckPDFXVersionKey::UpdateParameters() {
    if (GOVSelectPDFXVersionKey* selection = KeySelection()) selection->UpdateParameters();
}

void GOVCheckPDFXVersionKey::ApplyParameters() {
    if (GOVSelectPDFXVersionKey* selection = KeySelection()) selection->ApplyParameters();
}

void GOVCheckPDFXVersionKey::SetUpMessages() {
    const int32_t code = GetVersionCode();
    const GString target = GOPDFXSupport::GetStandardName(code);
    // Stays empty for codes other than 0 and 6, and the conformance text is then left off the
    // record.
    GString conformance;
    if (code == 0) conformance = GString("PDF/X-1a:2001");
    if (code == 6) conformance = GString("A or B");
    for (int32_t slot = 0; slot < 5; ++slot) {
        GrRecordConfiguration* configuration = CreateConfiguration(GetLevel());
        fConfigurations[slot] = configuration;
        SetConfigurationMessage(configuration, kGOVCheckXKMessages[slot]);
        // At level 1 the configuration keeps its message but gets no record texts.
        if (!configuration || GetLevel() == 1) continue;
        ConfigurationScope scope(*this, configuration);
        SetRecordText(GBuffer("PDFXTargetVersion"), target);
        if (!conformance.IsEmpty()) SetRecordText(GBuffer("PDFXTargetConformance"), conformance);
    }
}

void GOVCheckPDFXVersionKey::LogDocument(GODocument* document) {
    if (!document) return;
    const int32_t code = GetVersionCode();
    // Bit 1 leads to slot 0 or 1, bit 2 to slot 2, bit 4 to slot 3 and bit 8 to slot 4. The bits
    // add up, so a value of 5 logs two hits: slot 0 or 1, then slot 3.
    fBits = GOPDFXSupport::CompareVersionKeys(*document, code);
    if (fBits == 0) return;
    if (fBits & 1) {
        GString found;
        // The value to quote is read where the standard keeps it: codes 4 to 7 use the XMP
        // metadata, with a PDF/A key for 6 and 7, and the others use the Info dictionary.
        if (code == 4 || code == 5)
            document->GetXMPInfoText(GName("GTS_PDFXVersion"), found);
        else if (code == 6 || code == 7)
            document->GetXMPInfoText(GName("PDFAVersion"), found);
        else
            document->GetInfoText(GName("GTS_PDFXVersion"), found);
        // With no value found there is nothing to quote, so slot 0 is logged; otherwise slot 1
        // shows the value.
        if (found.IsEmpty())
            LogConfiguration(fConfigurations[0]);
        else
            LogConfigurationWithText(fConfigurations[1], GBuffer("PDFXVersion"), found);
    }
    if (fBits & 2) LogConfiguration(fConfigurations[2]);
    if (fBits & 4) LogConfiguration(fConfigurations[3]);
    if (fBits & 8) LogConfiguration(fConfigurations[4]);
    // Reached once for a document with a mismatch, however many hits were logged above.
    SetFailed();
}

bool GOVCheckPDFXVersionKey::WriteRecordReport(XAReportRecordCursor& record) {
    GString value;
    record.GetText(GOVDocumentSupport::kFieldOldValue1, value);
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    // Stored records get one common line with their saved value filled in, not the five messages
    // of a new run. The result is true only when the record's word is the warning one.
    GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(kGOVCheckXKOldLine, value));
    return word == GOVDocumentSupport::kWordWarning;
}
