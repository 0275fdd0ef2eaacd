/*
 * Sets or removes one text entry of the document information, picked by the index fChange. That
 * index selects the key, the word in descriptions and the word in records, and it is also what the
 * stored settings hold. SetUpMessages prepares the record from the current settings,
 * ChangeDocument performs the change and logs the hit, and WriteRecordReport turns a record back
 * into a line of text. The Producer entry has rules of its own, kept both in IsReady and in
 * ChangeDocument: it cannot be removed and cannot be set to an empty text.
 */
#include "GOVChangeDocumentInfo.h"

#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVVariableTranslator.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVChangeDocumentInfoName = 471350;
constexpr int32_t kGOVChangeDocumentInfoDescription = 471351;
constexpr int32_t kGOVChangeDocumentInfoFirstWord = 471355;
constexpr int32_t kGOVChangeDocumentInfoNoProducerRemoval = 494390;
constexpr int32_t kGOVChangeDocumentInfoNoProducerValue = 494391;
constexpr int32_t kGOVChangeDocumentInfoChanged = 4308100;
constexpr int32_t kGOVChangeDocumentInfoRemoved = 4308101;
constexpr int32_t kGOVChangeDocumentInfoReportChanged = 308100;
constexpr int32_t kGOVChangeDocumentInfoReportRemoved = 308101;
constexpr uint32_t kGOVChangeDocumentInfoCategory = 0x100000u;

struct GOVChangeDocumentInfoRow {
    const char* key;
    int32_t reportWord;
};

// The order is fixed: saved settings hold the row number, and the display words follow the same
// sequence from 471355. Index 3 is Author here and word 471358 there, so a row moved or inserted
// would change the meaning of saved fixes.
const GOVChangeDocumentInfoRow kGOVChangeDocumentInfoRows[] = {
    {"Producer", 4302014}, {"Title", 4302017},   {"Subject", 4302018},
    {"Author", 4302016},   {"Creator", 4302015}, {"Keywords", 4302019},
};

// The bounds match the six rows above and must grow with them; the lookups into the table rely on
// this test, because fChange can come from stored settings or parameters unchecked.
bool GOVChangeDocumentInfoKnown(int32_t change) { return change >= 0 && change <= 5; }
}  // namespace

GOVChangeDocumentInfo::GOVChangeDocumentInfo(int32_t change, bool remove, const GString& newValue)
    : fChange(change), fRemove(remove), fNewValue(newValue) {
    if (change == kProducer && !remove) fNewValue = GString("Unknown");
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangeDocumentInfoCategory);
}

GOVChangeDocumentInfo::GOVChangeDocumentInfo(const GOVChangeDocumentInfo& other)
    : GOVDefaultChange(other),
      fChange(other.fChange),
      fRemove(other.fRemove),
      fNewValue(other.fNewValue),
      fOldKeyPresent(other.fOldKeyPresent) {}

void GOVChangeDocumentInfo::Register() { GOVRegistry::RegisterPrototype(new GOVChangeDocumentInfo(1, true, GString())); }

const char* GOVChangeDocumentInfo::GetKeyName(int32_t change) {
    return GOVChangeDocumentInfoKnown(change) ? kGOVChangeDocumentInfoRows[change].key : nullptr;
}

GOVisitorBase* GOVChangeDocumentInfo::Clone() const {
    GOVChangeDocumentInfo* clone = new GOVChangeDocumentInfo(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeDocumentInfo::GetName(GString& out) const { GStringTable::GetString(kGOVChangeDocumentInfoName, out); }

void GOVChangeDocumentInfo::GetDescription(GString& out) const {
    GString word;
    // An index outside the table leaves the word empty instead of fetching an unrelated string
    // past the six.
    if (GOVChangeDocumentInfoKnown(fChange)) GStringTable::GetString(kGOVChangeDocumentInfoFirstWord + fChange, word);
    out = GOVDocumentSupport::FormatText(kGOVChangeDocumentInfoDescription, word);
}

bool GOVChangeDocumentInfo::IsReady(GString& message) {
    if (fChange != kProducer) return true;
    if (fRemove) {
        GStringTable::GetString(kGOVChangeDocumentInfoNoProducerRemoval, message);
        return false;
    }
    if (fNewValue.IsEmpty()) {
        GStringTable::GetString(kGOVChangeDocumentInfoNoProducerValue, message);
        return false;
    }
    return true;
}

void GOVChangeDocumentInfo::SaveParameters(GOValueDict& stored) {
    // The downgrade works on a copy, so saving leaves the configured text of the fix as it is.
    GString older(fNewValue);
    bool needsNewer = false;
    const bool downgraded = GOVVariableTranslator::Instance()->DowngradeText(older, needsNewer);
    stored.PutLong(1, fChange);
    stored.PutBool(2, fRemove);
    stored.PutString(3, downgraded ? older : fNewValue);
    stored.PutBool(4, fOldKeyPresent);
    // Version 2 is written when the text was downgraded and needs nothing newer; in the other
    // cases it is 3. A downgraded text with needsNewer set is therefore stored in its older form
    // but under version 3.
    GOVDocumentSupport::StoreVersion(stored, downgraded && !needsNewer ? 2 : 3);
}

void GOVChangeDocumentInfo::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version < 0) return;
    // Settings below version 2 are not asked for key 4 and count as true, although a newly built
    // fix starts with false. The assignment has to come before the versioned load, which may
    // overwrite it.
    fOldKeyPresent = true;
    if (version >= 2) GOVDocumentSupport::LoadBool(stored, 4, fOldKeyPresent);
    GOVDocumentSupport::LoadLong(stored, 1, fChange);
    GOVDocumentSupport::LoadBool(stored, 2, fRemove);
    GOVDocumentSupport::LoadString(stored, 3, fNewValue);
    UpdateParameters();
}

void GOVChangeDocumentInfo::PublishParameters() {
    SetParameter(GBuffer("Change"), GValue(fChange));
    SetParameter(GBuffer("Remove"), GValue(fRemove));
    SetParameter(GBuffer("NewValue"), GValue(fNewValue));
    SetParameter(GBuffer("OldKeyPresent"), GValue(fOldKeyPresent));
}

void GOVChangeDocumentInfo::UpdateParameters() {
    ReplaceParameter(GBuffer("Change"), GValue(fChange));
    ReplaceParameter(GBuffer("Remove"), GValue(fRemove));
    ReplaceParameter(GBuffer("NewValue"), GValue(fNewValue));
    ReplaceParameter(GBuffer("OldKeyPresent"), GValue(fOldKeyPresent));
}

void GOVChangeDocumentInfo::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Change", fChange);
    GOVDocumentSupport::ReadParameter(*this, "Remove", fRemove);
    GOVDocumentSupport::ReadParameter(*this, "NewValue", fNewValue);
    GOVDocumentSupport::ReadParameter(*this, "OldKeyPresent", fOldKeyPresent);
}

void GOVChangeDocumentInfo::SetUpMessages() {
    SetMessage(fRemove ? kGOVChangeDocumentInfoRemoved : kGOVChangeDocumentInfoChanged);
    if (GOVChangeDocumentInfoKnown(fChange))
        SetRecordValue(GBuffer("InfoType"), kGOVChangeDocumentInfoRows[fChange].reportWord);
    SetRecordText(GBuffer("RequiredInfo"), fNewValue);
}

bool GOVChangeDocumentInfo::WriteRecordReport(XAReportRecordCursor& record) {
    // Starting at -1 keeps a record without an index from being reported as Producer, which is
    // index 0; its word stays empty.
    int32_t index = -1;
    GString value;
    bool removed = fRemove;
    record.GetLong(GOVDocumentSupport::kFieldOldValue1, index);
    record.GetText(GOVDocumentSupport::kFieldOldValue2, value);
    record.GetBool(GOVDocumentSupport::kFieldOldValue3, removed);
    GString word;
    if (GOVChangeDocumentInfoKnown(index)) GStringTable::GetString(kGOVChangeDocumentInfoFirstWord + index, word);
    const int32_t severity = GOVDocumentSupport::FixWord(record);
    GOVDocumentSupport::WriteLine(
        severity, removed ? GOVDocumentSupport::FormatText(kGOVChangeDocumentInfoReportRemoved, word)
                          : GOVDocumentSupport::FormatText(kGOVChangeDocumentInfoReportChanged, word, value));
    // The line is written for any severity, but true is returned just for a fix that was carried
    // out.
    return severity == GOVDocumentSupport::kWordFixed;
}

int32_t GOVChangeDocumentInfo::ChangeDocument(GODocument* document) {
    if (!document || !GOVChangeDocumentInfoKnown(fChange)) return 0;
    const GName key(kGOVChangeDocumentInfoRows[fChange].key);
    if (fRemove) {
        // The producer is never removed.
        if (fChange == kProducer) return 0;
        // An entry that could not be removed gives no hit and no change.
        if (!document->RemoveInfoEntry(key)) return 0;
        LogHit();
        return 3;
    }
    // Translated from the configured text for every document: a value
    // computed for one document must not be written into the next.
    GString value(fNewValue);
    int32_t pageCount = document->GetPageCount();
    // A negative page count is raised to 0, so the translator never gets a negative end for the
    // range that starts at page 1.
    if (pageCount < 0) pageCount = 0;
    GOVVariableTranslator::Instance()->Translate(document, 1, pageCount, value);
    // IsReady checks the configured text, but a text made of variables may translate to nothing
    // for this document, so the Producer is tested again on the result.
    if (fChange == kProducer && value.IsEmpty()) return 0;
    GString xmpText;
    GString infoText;
    document->GetXMPInfoText(key, xmpText);
    document->GetInfoText(key, infoText);
    // Both places have to hold the value already for the document to be left alone. If the
    // dictionary says "A" and the XMP text says "B", setting "A" still writes the entry.
    if (xmpText == value && infoText == value) return 0;
    document->SetInfoEntry(key, value);
    LogHit();
    return 3;
}
