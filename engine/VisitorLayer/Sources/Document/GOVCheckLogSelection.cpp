/*
 * Reports whatever its selection hits with a message written by the user, one text for each report
 * language. The texts sit in a table whose index is also the language index and the storage key.
 * SetUpMessages turns them into record configurations, optionally with a prefix that names a page
 * or a document, and the Log methods only pick the configuration that fits the object.
 * WriteRecordReport later chooses one text again for the written report.
 */
#include "GOVCheckLogSelection.h"

#include "GAException.h"
#include "GBuffer.h"
#include "GOClippingObject.h"
#include "GOContext.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPSXObject.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVLogSelName = 410565;
constexpr int32_t kGOVLogSelNoText = 410566;
constexpr int32_t kGOVLogSelPagePrefix = 4310580;
constexpr int32_t kGOVLogSelDocumentPrefix = 4310581;
// Kept apart from the message keys, which are the language indexes counted from 0.
constexpr int32_t kGOVLogSelPrefixKey = 100;

// The position of a code is the key its message is saved under, so reordering the list would give
// stored texts to the wrong languages.
const char* const kGOVLogSelCodes[GOVCheckLogSelection::kLanguageCount] = {"enUS", "frFR", "deDE", "esES",
                                                                            "jaJA", "itIT", "zhCN", "nlNL"};

// Gives the table one entry per language from the start; the loops that index it up to
// kLanguageCount rely on that.
GTable<GString> GOVLogSelEmptyMessages() {
    GTable<GString> out;
    for (int32_t i = 0; i < GOVCheckLogSelection::kLanguageCount; ++i) out.Append(GString());
    return out;
}

}  // namespace

GOVCheckLogSelection::GOVCheckLogSelection() : fMessages(GOVLogSelEmptyMessages()) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAll));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
    PublishParameters();
}

// The three configurations are not taken over here; SetUpMessages makes those of the copy.
GOVCheckLogSelection::GOVCheckLogSelection(const GOVCheckLogSelection& other)
    : GOVDefaultCheck(other),
      fMessages(other.fMessages),
      fSelectedLanguage(other.fSelectedLanguage),
      fReportObjectType(other.fReportObjectType) {}

void GOVCheckLogSelection::Register() { GOVRegistry::RegisterPrototype(new GOVCheckLogSelection()); }

int32_t GOVCheckLogSelection::LanguageIndex(const GBuffer& code) const {
    // Compares the whole code, so a language outside the list gives -1, which callers must test
    // before they use it as an index.
    for (int32_t i = 0; i < kLanguageCount; ++i)
        if (code == GBuffer(kGOVLogSelCodes[i])) return i;
    return -1;
}

GBuffer GOVCheckLogSelection::LanguageCode(int32_t index) const {
    return index >= 0 && index < kLanguageCount ? GBuffer(kGOVLogSelCodes[index]) : GBuffer();
}

GOVisitorBase* GOVCheckLogSelection::Clone() const {
    GOVCheckLogSelection* clone = new GOVCheckLogSelection(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckLogSelection::GetName(GString& out) const { GStringTable::GetString(kGOVLogSelName, out); }
void GOVCheckLogSelection::GetDescription(GString& out) const { GetName(out); }

// A single non-empty text in any language is enough. Otherwise the caller gets the reason in
// message.
bool GOVCheckLogSelection::IsReady(GString& message) {
    for (int32_t i = 0; i < fMessages.Count(); ++i)
        if (!fMessages[i].IsEmpty()) return true;
    GStringTable::GetString(kGOVLogSelNoText, message);
    return false;
}

void GOVCheckLogSelection::SaveParameters(GOValueDict& stored) {
    for (int32_t i = 0; i < kLanguageCount; ++i) stored.PutString(i, fMessages[i]);
    // Written only when the option is on; the loader takes a missing key as off.
    if (fReportObjectType) stored.PutBool(kGOVLogSelPrefixKey, true);
    // Written after the framework's own version table, so that an action
    // without the prefix stays readable by readers of the first version.
    GOVDocumentSupport::StoreVersion(stored, fReportObjectType ? 2 : 1);
}

void GOVCheckLogSelection::LoadParameters(const GOValueDict& stored) {
    // A language without a stored text is emptied, so no message from before the load survives.
    for (int32_t i = 0; i < kLanguageCount; ++i)
        if (!stored.GetString(i, fMessages[i])) fMessages[i] = GString();
    switch (GetStoredVersion(stored)) {
        case 1:
            fReportObjectType = false;
            break;
        case 2:
            // Reset first, so that the option is off and does not keep its former state when the
            // key is missing.
            fReportObjectType = false;
            stored.GetBool(kGOVLogSelPrefixKey, fReportObjectType);
            break;
        default:
            // Only a newer stored form than this class knows gets here.
            throw GAExWrongObjectType();
    }
    UpdateParameters();
}

void GOVCheckLogSelection::PublishParameters() {
    SetParameter(GBuffer("SelectedLanguage"), GValue(fSelectedLanguage));
    SetParameter(GBuffer("ReportString"), GValue(fMessages));
    SetParameter(GBuffer("ReportLoggedObjectType"), GValue(fReportObjectType));
}

void GOVCheckLogSelection::UpdateParameters() {
    ReplaceParameter(GBuffer("SelectedLanguage"), GValue(fSelectedLanguage));
    ReplaceParameter(GBuffer("ReportString"), GValue(fMessages));
    ReplaceParameter(GBuffer("ReportLoggedObjectType"), GValue(fReportObjectType));
}

void GOVCheckLogSelection::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "SelectedLanguage", fSelectedLanguage);
    const GValue* messages = FindParameter(GBuffer("ReportString"));
    // The value is peeked at as a table only after its type has been checked; with a parameter
    // that is missing or of another type, the present messages stay.
    if (messages && messages->GetType() == GValueTypeOf<GTable<GString>>::kType)
        SetMessages(*messages->PeekValue<GTable<GString>>());
    GOVDocumentSupport::ReadParameter(*this, "ReportLoggedObjectType", fReportObjectType);
}

void GOVCheckLogSelection::SetMessages(const GTable<GString>& messages) {
    // An editor may hand back another number of texts: the table keeps
    // exactly one per report language.
    for (int32_t i = 0; i < kLanguageCount; ++i) fMessages[i] = i < messages.Count() ? messages[i] : GString();
}

void GOVCheckLogSelection::SetMessageTexts(const std::vector<GString>& texts) {
    GTable<GString> table;
    for (const GString& text : texts) table.Append(text);
    SetMessages(table);
}

// Builds one configuration holding a text for each language that has a message. With prefix 0 the
// message is used as it is; otherwise the localized prefix text is fetched and its %1 replaced, so
// that a prefix such as "Page: %1" with the message "Logo" gives "Page: Logo".
GrRecordConfiguration* GOVCheckLogSelection::MakeConfiguration(int32_t prefixId) {
    GrRecordConfiguration* configuration = CreateConfiguration(GetLevel());
    if (!configuration) return nullptr;
    for (int32_t i = 0; i < kLanguageCount; ++i) {
        // A language without a message gets no entry at all, not even a bare prefix.
        if (fMessages[i].IsEmpty()) continue;
        const GBuffer code = LanguageCode(i);
        GString text = fMessages[i];
        if (prefixId != 0) {
            // A language without a table, or without the prefix text, gives
            // an empty text rather than one in another language.
            GStringTable::GetLanguageString(GString(code.CString()), prefixId, text);
            text.ReplaceAll(0, GString("%1"), fMessages[i]);
        }
        SetConfigurationText(configuration, code, text);
    }
    return configuration;
}

// With the option off, all three pointers name the same configuration, so the Log methods need not
// ask for the option themselves.
void GOVCheckLogSelection::SetUpMessages() {
    fPlain = MakeConfiguration(0);
    if (fReportObjectType) {
        fPage = MakeConfiguration(kGOVLogSelPagePrefix);
        fDocument = MakeConfiguration(kGOVLogSelDocumentPrefix);
    } else {
        fPage = fPlain;
        fDocument = fPlain;
    }
}

void GOVCheckLogSelection::LogDocument(GODocument*) { LogConfiguration(fDocument); }
void GOVCheckLogSelection::LogPage(GOPage*) { LogConfiguration(fPage); }

void GOVCheckLogSelection::LogPageContent(GOPageContent*) {
    // A page that is selected with its content is reported once, by the page.
    const GTable<GOPage*>& pages = GOContext::PageStack();
    // The last entry is the current page. With an empty stack there is no page that could have
    // reported already, so the content is logged.
    GOPage* page = pages.IsEmpty() ? nullptr : pages[pages.Count() - 1];
    if (page && page->IsSelected()) return;
    LogConfiguration(fPage);
}

// Elements and clipping objects use the text without a prefix even when the option is on, since
// prefixes exist only for pages and documents.
void GOVCheckLogSelection::LogElement(GOElement*) { LogConfiguration(fPlain); }
void GOVCheckLogSelection::LogClippingObject(GOClippingObject*) { LogConfiguration(fPlain); }
// Deliberately empty: a PostScript XObject gives no record even when it is selected.
void GOVCheckLogSelection::LogPSXObject(GOPSXObject*) {}

bool GOVCheckLogSelection::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // Without an interpreter no line can be written, but the result still follows from the word.
    if (!interpreter) return word == GOVDocumentSupport::kWordWarning;
    GString language;
    GStringTable::GetCurrentLanguage(language);
    const int32_t current = LanguageIndex(GBuffer(language.ToStdString(GUTF8Encoding::Instance()).c_str()));
    GString text = current >= 0 ? fMessages[current] : GString();
    // If the current language is unknown or has no text, the first non-empty message in table
    // order is taken. With only frFR and deDE filled and nlNL current, that is the French one.
    for (int32_t i = 0; i < kLanguageCount && text.IsEmpty(); ++i) text = fMessages[i];
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    interpreter->WriteObjectLine(word, text, 0, object.page, object.box, 0);
    return word == GOVDocumentSupport::kWordWarning;
}

// Gives "()" when there are no messages, the quoted text when all entries are equal, and "(mixed)"
// otherwise. The number after "texts=" counts the table entries, empty ones included, so a message
// in enUS alone already reads as mixed.
std::string GOVCheckLogSelection::DescribeArguments() const {
    std::string out = "()";
    bool any = false;
    for (int32_t i = 0; i < fMessages.Count(); ++i) any = any || !fMessages[i].IsEmpty();
    if (!any) return out;
    out += " texts=" + std::to_string(fMessages.Count());
    for (int32_t i = 1; i < fMessages.Count(); ++i)
        if (fMessages[i] != fMessages[0]) return out + " (mixed)";
    return out + " \"" + fMessages[0].ToStdString(GUTF8Encoding::Instance()) + "\"";
}
