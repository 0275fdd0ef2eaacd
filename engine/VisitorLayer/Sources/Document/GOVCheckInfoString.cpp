/*
 * Tests one text field of the document information against a compare text and reports the document
 * when the operation holds. There is no selection: LogDocument reads the field from the source
 * that ReadFrom names, asks fMatch, and passes the matching words to Report. SetUpMessages has to
 * run first, because it makes the two configurations that the reports are logged under. The
 * compare text and the exact flag are also held inside fMatch, so each change to them must be
 * followed by fMatch.Set. A second identity turns the same class into a fixed Producer test with
 * its own name and report line.
 */
#include "GOVCheckInfoString.h"

#include "GAutoPtr.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GrValueString.h"
#include "GrValueTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckISName = 410551;
constexpr int32_t kGOVCheckISDescription = 410552;
constexpr int32_t kGOVCheckISProducerName = 410550;
constexpr int32_t kGOVCheckISOldFieldNames = 471355;
constexpr int32_t kGOVCheckISEmptyMessage = 4309490;
constexpr int32_t kGOVCheckISCompareMessage = 4309491;
constexpr int32_t kGOVCheckISIsEmpty = 4309492;
constexpr int32_t kGOVCheckISIsNotEmpty = 4309493;
// Operations start at 1, so the first text used is 4309494 and the base itself, which is the "is
// not empty" text, is never reached through this constant.
constexpr int32_t kGOVCheckISComparators = 4309493;  // + Operation 1 to 4
constexpr int32_t kGOVCheckISInconsistent = 4310155;
constexpr int32_t kGOVCheckISLine = 410549;
constexpr int32_t kGOVCheckISEmptyLine = 410553;
constexpr int32_t kGOVCheckISOperatorTexts = 492153;  // + Operation 1 to 4
constexpr int32_t kGOVCheckISIsEmptyText = 492174;
constexpr int32_t kGOVCheckISIsNotEmptyText = 492175;
constexpr int32_t kGOVCheckISOldLine = 301126;
constexpr int32_t kGOVCheckISProducerLine = 301016;
constexpr uint32_t kGOVCheckISCategory = 0xe3fe0000u;

GString GOVCheckISText(int32_t id) { return id ? GStringTable::GetString(id) : GString(); }

// Old indexes 0 to 5 give the texts 471355 to 471360; any other index gives an empty name instead
// of an unrelated text.
GString GOVCheckISOldFieldName(int32_t oldIndex) {
    return oldIndex >= 0 && oldIndex <= 5 ? GStringTable::GetString(kGOVCheckISOldFieldNames + oldIndex) : GString();
}

}  // namespace

GOVCheckInfoString::GOVCheckInfoString(int32_t infoType, int32_t operation, bool exactMatch,
                                       const GString& compareString, int32_t readFrom)
    : fInfoType(infoType),
      fOldIndex(GOVDocInfoMatch::OldIndexOf(infoType)),
      fOperation(operation),
      fExactMatch(exactMatch),
      fCompareString(compareString),
      fReadFrom(readFrom),
      fMatch(compareString, exactMatch) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckISCategory);
    // Without a selection the whole test rests on LogDocument.
    SetSelection(nullptr);
}

GOVCheckInfoString::GOVCheckInfoString(int32_t kind, int32_t oldIndex, const GString& compareString, bool exactMatch)
    : GOVCheckInfoString(GOVDocInfoMatch::InfoTypeOf(oldIndex), 3, exactMatch, compareString, 0) {
    // The delegated constructor derived the old index back from the field type. The caller's index
    // is put back here, so that it is kept even where the two mappings do not lead back to the
    // same number.
    fOldIndex = oldIndex;
    // Has to follow the delegated constructor, which sets the plain identity.
    if (kind == 1) SetIdentityNumber(kProducerIdentity);
}

// The two configuration pointers are copied as they are, so a copy refers to the same
// configurations as its source until its own SetUpMessages replaces them.
GOVCheckInfoString::GOVCheckInfoString(const GOVCheckInfoString& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fInfoType(other.fInfoType),
      fOldIndex(other.fOldIndex),
      fOperation(other.fOperation),
      fExactMatch(other.fExactMatch),
      fCompareString(other.fCompareString),
      fReadFrom(other.fReadFrom),
      fMatch(other.fMatch),
      fMain(other.fMain),
      fInconsistent(other.fInconsistent) {}

void GOVCheckInfoString::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckInfoString(5, 1, false, GString(), 0));
    GOVRegistry::RegisterPrototype(new GOVCheckInfoString(1, 0, GString("PDFWriter"), false));
}

GOVisitorBase* GOVCheckInfoString::Clone() const {
    // Copying does not publish the settings, so the clone does it here.
    GOVCheckInfoString* clone = new GOVCheckInfoString(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckInfoString::GetName(GString& out) const {
    GStringTable::GetString(GetIdentityCode() == kProducerIdentity ? kGOVCheckISProducerName : kGOVCheckISName, out);
}

void GOVCheckInfoString::GetDescription(GString& out) const {
    if (GetIdentityCode() == kProducerIdentity) {
        GetName(out);
        return;
    }
    out = GOVDocumentSupport::FormatText(kGOVCheckISDescription, GOVCheckISOldFieldName(fOldIndex));
}

int32_t GOVCheckInfoString::ComparatorOf(int32_t operation) {
    static const int32_t kComparators[4] = {GOVDocInfoMatch::kEquals, GOVDocInfoMatch::kNotEquals,
                                            GOVDocInfoMatch::kContains, GOVDocInfoMatch::kNotContains};
    // Operation 3, for example, reads entry 2 and gives kContains. The range test keeps a stored
    // or edited operation outside 1 to 4 from reading past the table.
    return operation >= 1 && operation <= 4 ? kComparators[operation - 1] : 0;
}

// Field type and old index describe the same field and are both saved, so they are changed
// together here.
void GOVCheckInfoString::SetInfoType(int32_t infoType) {
    fInfoType = infoType;
    fOldIndex = GOVDocInfoMatch::OldIndexOf(infoType);
}

// Keys 1 to 3 are what the loader reads from every version, 4, 6 and 7 from version 2 on, and 8
// from version 3 on. The compare text goes under both 2 and 7 for that reason.
void GOVCheckInfoString::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fOldIndex);
    stored.PutString(2, fCompareString);
    stored.PutBool(3, fExactMatch);
    stored.PutLong(4, fInfoType);
    stored.PutString(5, GString());
    stored.PutLong(6, fOperation);
    stored.PutString(7, fCompareString);
    // Source 0 is what the loader assumes for version 2, so such a check loses nothing by being
    // marked with the lower version. Any other source needs version 3, or key 8 would not be read.
    if (fReadFrom == 0) GOVDocumentSupport::StoreVersion(stored, 2);
    stored.PutLong(8, fReadFrom);
}

void GOVCheckInfoString::LoadParameters(const GOValueDict& stored) {
    if (GetIdentityCode() == kProducerIdentity) {
        // The fixed test: whatever was stored, Producer contains "PDFWriter".
        SetInfoType(5);
        fOperation = 3;
        fCompareString = GString("PDFWriter");
        fReadFrom = 0;
    } else {
        const int32_t version = GetStoredVersion(stored);
        GOVDocumentSupport::LoadLong(stored, 1, fOldIndex);
        GOVDocumentSupport::LoadString(stored, 2, fCompareString);
        GOVDocumentSupport::LoadBool(stored, 3, fExactMatch);
        // The old index is the only field information in version 1; for later versions this is the
        // fallback when key 4 is missing or not a known field type.
        fInfoType = GOVDocInfoMatch::InfoTypeOf(fOldIndex);
        fOperation = 0;
        fReadFrom = 0;
        if (version >= 2) {
            int32_t infoType = 0;
            // An unknown type is dropped and the field derived from the old index stays. A known
            // one also replaces the old index, through SetInfoType.
            if (GOVDocumentSupport::LoadLong(stored, 4, infoType) && GOVDocInfoMatch::IsInfoType(infoType))
                SetInfoType(infoType);
            GOVDocumentSupport::LoadLong(stored, 6, fOperation);
            // A stored operation of 7, for instance, becomes 1, so that from version 2 on the
            // operation is one that ComparatorOf knows.
            if (fOperation < 1 || fOperation > 4) fOperation = 1;
            GString again;
            // An empty text under key 7 does not erase the one already read from key 2.
            if (GOVDocumentSupport::LoadString(stored, 7, again) && !again.IsEmpty()) fCompareString = again;
        }
        if (version >= 3) GOVDocumentSupport::LoadLong(stored, 8, fReadFrom);
    }
    // The matcher keeps its own form of the text and the flag, and would go on testing the former
    // ones without this.
    fMatch.Set(fCompareString, fExactMatch);
    UpdateParameters();
}

void GOVCheckInfoString::PublishParameters() {
    GOVDocInfoMatch::PublishSettings(*this, false, fExactMatch, fInfoType, fOperation, fCompareString, fReadFrom);
}

void GOVCheckInfoString::UpdateParameters() {
    GOVDocInfoMatch::PublishSettings(*this, true, fExactMatch, fInfoType, fOperation, fCompareString, fReadFrom);
}

void GOVCheckInfoString::ApplyParameters() {
    // The field type goes through a local, so that SetInfoType can bring the old index along with
    // it.
    int32_t infoType = fInfoType;
    GOVDocInfoMatch::ApplySettings(*this, fExactMatch, infoType, fOperation, fCompareString, fReadFrom);
    SetInfoType(infoType);
    fMatch.Set(fCompareString, fExactMatch);
}

// Makes one configuration for a match and one for disagreeing sources, then fills in the values of
// the first that are the same for every hit. An empty compare text switches to a message of its
// own, in which operations 1 and 3 read as "is empty" and 2 and 4 as "is not empty".
void GOVCheckInfoString::SetUpMessages() {
    const bool empty = fCompareString.IsEmpty();
    fMain = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fMain, empty ? kGOVCheckISEmptyMessage : kGOVCheckISCompareMessage);
    fInconsistent = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fInconsistent, kGOVCheckISInconsistent);
    // The values below are set only on a configuration that exists and will be logged.
    if (!fMain || !ShouldLog(fMain)) return;
    ConfigurationScope scope(*this, fMain);
    // A field outside the table is reported under an empty name.
    if (GOVDocInfoMatch::IsInfoType(fInfoType))
        SetRecordValue(GBuffer("InfoType"), GOVDocInfoMatch::DisplayNameOf(fInfoType));
    else
        SetRecordText(GBuffer("InfoType"), GString());
    if (empty) {
        SetRecordValue(GBuffer("Comparator"),
                       fOperation == 1 || fOperation == 3 ? kGOVCheckISIsEmpty : kGOVCheckISIsNotEmpty);
    } else if (fOperation >= 1 && fOperation <= 4) {
        SetRecordValue(GBuffer("Comparator"), kGOVCheckISComparators + fOperation);
        // For "does not equal" and "contains none" there is no matched word to show, so the
        // compare text is fixed here. For 1 and 3 Report supplies the value with each hit.
        if (fOperation == 2 || fOperation == 4) SetRecordText(GBuffer("ReferenceInfo"), fCompareString);
    }
}

void GOVCheckInfoString::Report(const GTable<GString>& matched) {
    // Comes before the tests below, so the result counts as failed even when the hit itself is not
    // logged.
    SetFailed();
    if (!fMain || !ShouldLog(fMain)) return;
    ConfigurationScope scope(*this, fMain);
    // In these cases no value is added to the hit: an empty compare text has none to show, and for
    // 2 and 4 SetUpMessages has already set it.
    if (fCompareString.IsEmpty() || fOperation == 2 || fOperation == 4) {
        LogHit();
        return;
    }
    if (!LogHit()) return;
    // One matched word is logged as a plain string, several as a table. With none, the compare
    // text stands in for it.
    if (matched.Count() == 1) {
        LogValue(GName("ReferenceInfo"), GAutoPtr<GrValue>(new GrValueString(matched[0])));
    } else if (matched.Count() == 0) {
        LogValue(GName("ReferenceInfo"), GAutoPtr<GrValue>(new GrValueString(fCompareString)));
    } else {
        GAutoPtr<GrValueTable> list(new GrValueTable());
        for (int32_t i = 0; i < matched.Count(); ++i) list->Append(GAutoPtr<GrValue>(new GrValueString(matched[i])));
        // Release gives up the typed pointer, so that just the new GAutoPtr owns the table.
        LogValue(GName("ReferenceInfo"), GAutoPtr<GrValue>(list.Release()));
    }
}

// Settles on one value according to ReadFrom and tests it once at the end. Source 3 adds a
// comparison of both places beforehand, and source 4 a trial of the first place.
void GOVCheckInfoString::LogDocument(GODocument* document) {
    if (!document) return;
    const int32_t comparator = ComparatorOf(fOperation);
    GTable<GString> matched;
    GString value;
    if (fReadFrom == 3) {
        const GString info = GOVDocInfoMatch::Read(*document, fInfoType, 2);
        const GString xmp = GOVDocInfoMatch::Read(*document, fInfoType, 1);
        // When the two places differ, the difference is the finding: it is logged under
        // fInconsistent and the operation is not tested. Past this point both texts are equal, so
        // either could serve as the value.
        if (!(info == xmp)) {
            SetFailed();
            if (GOVDocInfoMatch::IsInfoType(fInfoType))
                LogConfigurationWithTextId(fInconsistent, GBuffer("InfoType"), GOVDocInfoMatch::DisplayNameOf(fInfoType));
            else
                LogConfigurationWithText(fInconsistent, GBuffer("InfoType"), GString());
            return;
        }
        value = info;
    } else if (fReadFrom == 4) {
        value = GOVDocInfoMatch::Read(*document, fInfoType, 2);
        // The Info dictionary is tried first and the XMP text is read only if that fails. With
        // operation 1, compare text "B", Info "A" and XMP "B", the first trial fails, the value
        // becomes "B", and the final test decides on it.
        if (!fMatch.Holds(comparator, value, &matched)) value = GOVDocInfoMatch::Read(*document, fInfoType, 1);
        // The test below runs again on the chosen value, so it must start from an empty list and
        // not from the words of the trial.
        matched.RemoveAll();
    } else {
        value = GOVDocInfoMatch::Read(*document, fInfoType, fReadFrom);
    }
    if (fMatch.Holds(comparator, value, &matched)) Report(matched);
}

// New records hold the field, the operation and the compare text in fields
// 16 to 18; older ones of the plain check only the old field index in 16.
bool GOVCheckInfoString::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    int32_t first = 0, operation = 0;
    const bool hasFirst = record.GetLong(GOVDocumentSupport::kFieldOldValue1, first);
    // The second field tells the two record forms apart: if it is present, the field, operation
    // and compare text come from the record and not from the members of this check.
    if (record.GetLong(GOVDocumentSupport::kFieldOldValue2, operation)) {
        GString compare;
        record.GetText(GOVDocumentSupport::kFieldOldValue3, compare);
        const GString field = GOVCheckISText(GOVDocInfoMatch::FieldNameOf(first));
        // Mirrors SetUpMessages: with no compare text, the line speaks of an empty or non-empty
        // field instead of a comparison.
        if (compare.IsEmpty()) {
            const int32_t state = operation == 1 || operation == 3 ? kGOVCheckISIsEmptyText : kGOVCheckISIsNotEmptyText;
            GOVDocumentSupport::WriteLine(word,
                                          GOVDocumentSupport::FormatText(kGOVCheckISEmptyLine, field, GOVCheckISText(state)));
        } else {
            const GString relation =
                operation >= 1 && operation <= 4 ? GOVCheckISText(kGOVCheckISOperatorTexts + operation) : GString();
            GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(kGOVCheckISLine, field, relation, compare));
        }
    } else if (GetIdentityCode() == kProducerIdentity) {
        GOVDocumentSupport::WriteLine(word, GStringTable::GetString(kGOVCheckISProducerLine));
    } else {
        // A record without the first field falls back to the old index that this check itself
        // holds.
        GOVDocumentSupport::WriteLine(
            word, GOVDocumentSupport::FormatText(kGOVCheckISOldLine, GOVCheckISOldFieldName(hasFirst ? first : fOldIndex)));
    }
    return word == GOVDocumentSupport::kWordWarning;
}
