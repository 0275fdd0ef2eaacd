/*
 * Finds the text of a message and derives from it the variables that hits log. The text comes from
 * the string tables by id or, failing that, from texts stored per language, and the extension is
 * put in before parsing. The parser reports back through OnVariable into a table that GetVariables
 * has just opened. Changing an id or a text drops the parsed variables, and the next request
 * parses again.
 */
#include "GrRecordContext.h"

#include "GADoc.h"
#include "GANumber.h"
#include "GASCIIEncoding.h"
#include "GAString.h"
#include "GStringTable.h"
#include "GrFactory.h"
#include "GrContextParser.h"
#include "GrGroupInstances.h"
#include "GrRecordConfigStore.h"
#include "GrValue.h"
#include "GrValueStringID.h"
#include "GrVariable.h"
#include "GrWriteSupport.h"

namespace {

const GBuffer& GrContextEnglish() {
    static const GBuffer english("enUS");
    return english;
}

}  // namespace

GrRecordContext::GrRecordContext(GrRecordConfigStore* store) : fStore(store) {}

GrRecordContext::GrRecordContext(const GrRecordContext& other, GrRecordConfigStore* store)
    : GrContextParserClient(), fStringID(other.fStringID), fExtensionID(other.fExtensionID),
      fLanguages(other.fLanguages), fStore(store) {
    // Each context deletes its own text table, so the copy needs a separate one. The kept
    // dictionary isn't taken over.
    if (other.fTexts) fTexts = new GDict<GBuffer, GString>(*other.fTexts);
}

GrRecordContext::GrRecordContext(const GADict& dict, GrRecordConfigStore* store) : fStore(store) {
    GANumber id;
    dict.GetNumber(id, GName("StringID"));
    fStringID = id.GetLong();
    GAObject extension;
    dict.Get(extension, GName("ExtensionID"));
    if (extension.GetType() == kGADict) {
        GAutoPtr<GrValue> value = GrFactory::GetInstance().ReadValue(extension);
        // The extension is stored as a whole value dictionary, not as a plain number. A value of
        // another kind leaves the id at -1.
        if (value->GetKind() == GrValue::kStringID) fExtensionID = static_cast<GrValueStringID&>(*value).GetID();
    }
    // The dictionary uses language codes as keys, so the known languages are tried one by one;
    // entries that are no strings are passed over.
    const GTable<GString>& languages = GStringTable::GetAvailableLanguages();
    for (int32_t i = 0; i < languages.Count(); ++i) {
        const GBuffer language = languages[i].Converted(GASCIIEncoding::Instance());
        if (language.IsEmpty()) continue;
        GAObject text;
        dict.Get(text, GName(language));
        if (text.GetType() != kGAString) continue;
        GString value;
        GAString(text).GetText(value);
        SetText(language, value);
    }
    if (store) fPersisted = dict;
}

GrRecordContext::~GrRecordContext() {
    ForgetVariables();
    delete fTexts;
}

// Both caches go together because the name list is derived from the variables. References from
// GetVariables and GetVariableNames are invalid afterwards.
void GrRecordContext::ForgetVariables() {
    if (fVariables) {
        for (int32_t i = fVariables->FirstEntry(); i >= 0; i = fVariables->NextEntry(i)) delete fVariables->ValueAt(i);
        delete fVariables;
        fVariables = nullptr;
    }
    delete fVariableNames;
    fVariableNames = nullptr;
}

void GrRecordContext::SetStringID(int32_t id) {
    if (id != fStringID) ForgetVariables();
    fStringID = id;
}

void GrRecordContext::SetExtensionID(int32_t id) {
    if (id != fExtensionID) ForgetVariables();
    fExtensionID = id;
}

// Takes ownership in every case: a repeated name, or a call while no table is open, deletes the
// variable. The first variable of a name therefore wins.
void GrRecordContext::OnVariable(const GName& name, GrVariable* variable) {
    if (!fVariables || fVariables->Contains(name)) {
        delete variable;
        return;
    }
    fVariables->Set(name, variable);
}

bool GrRecordContext::IsEqual(const GrRecordContext& other) const {
    return fStringID == other.fStringID && fExtensionID == other.fExtensionID;
}

void GrRecordContext::SetText(const GBuffer& language, const GString& text) {
    if (!fTexts) fTexts = new GDict<GBuffer, GString>(7);
    fTexts->Set(language, text);
    // The new text may be the one the variables were parsed from.
    ForgetVariables();
    fLanguages.Append(language);
}

GString GrRecordContext::GetStoredText(const GBuffer& language) const {
    GString text;
    // Once a text table exists it alone answers. A language missing there gives an empty text, and
    // the kept dictionary isn't asked.
    if (fTexts) {
        fTexts->Get(language, text);
        return text;
    }
    if (fPersisted.IsValid() && !language.IsEmpty()) {
        GAObject stored;
        fPersisted.Get(stored, GName(language));
        if (stored.GetType() == kGAString) GAString(stored).GetText(text);
    }
    return text;
}

GString GrRecordContext::GetExtensionText(bool english) const {
    GString text;
    if (fExtensionID == -1) return text;
    if (english)
        GStringTable::GetLanguageString(GString("enUS"), fExtensionID, text);
    else
        GStringTable::GetString(fExtensionID, text);
    return text;
}

// Tries the string table first, then the stored texts; outside English, the current language comes
// before "enUS". With extension "cover", "Page %Context%" becomes "Page cover"; without an
// extension the placeholder stays.
GString GrRecordContext::GetMessageText(bool english) const {
    GString text;
    bool found = false;
    if (fStringID != -1)
        found = english ? GStringTable::GetLanguageString(GString("enUS"), fStringID, text)
                        : GStringTable::GetString(fStringID, text);
    if (!found) {
        if (english) {
            text = GetStoredText(GrContextEnglish());
        } else {
            text = GetStoredText(GrValueStringID::CurrentLanguage());
            if (text.IsEmpty()) text = GetStoredText(GrContextEnglish());
        }
    }
    const GString extension = GetExtensionText(english);
    if (!extension.IsEmpty()) text.ReplaceAll(0, GString("%Context%"), extension);
    return text;
}

const GDict<GName, GrVariable*>& GrRecordContext::GetVariables() {
    if (!fVariables) {
        // The table must exist before parsing starts, since OnVariable discards what arrives
        // without one.
        fVariables = new GDict<GName, GrVariable*>(7);
        // Parses the English text whatever the current language, so a translation can't change
        // which variables are logged.
        GrContextParser::Parse(GetMessageText(true), *this);
        const GName instances("Instances");
        if (!fVariables->Contains(instances))
            fVariables->Set(instances, new GrVariable(GAutoPtr<GrValueGroup>(new GrGroupInstances())));
    }
    return *fVariables;
}

const GTable<GName>& GrRecordContext::GetVariableNames() {
    if (!fVariableNames) {
        const GDict<GName, GrVariable*>& variables = GetVariables();
        fVariableNames = new GTable<GName>();
        for (int32_t i = variables.FirstEntry(); i >= 0; i = variables.NextEntry(i))
            fVariableNames->Append(variables.KeyAt(i));
    }
    return *fVariableNames;
}

bool GrRecordContext::HasVariable(const GName& name) { return GetVariables().Contains(name); }

// The groups are new and empty, so hits collected in out don't touch this context. A group already
// under the same name is deleted and replaced.
void GrRecordContext::CopyVariables(GDict<GName, GrValueGroup*>& out) {
    const GDict<GName, GrVariable*>& variables = GetVariables();
    for (int32_t i = variables.FirstEntry(); i >= 0; i = variables.NextEntry(i)) {
        GAutoPtr<GrValueGroup> group = variables.ValueAt(i)->GetGroup().NewEmpty();
        GrValueGroup* previous = nullptr;
        if (out.Get(variables.KeyAt(i), previous)) delete previous;
        out.Set(variables.KeyAt(i), group.Release());
    }
}

GAObject GrRecordContext::Write(const GADoc& doc) {
    if (GrRecordConfigStore::ReusePersisted(fPersisted, doc, fStore, this)) return fPersisted;
    GADict dict = GrNewTypedDict(doc, "Context", kGAIndirect);
    dict.Put(GName("StringID"), GANumber(doc, fStringID, kGADirect));
    // Without a positive id the stored texts are the only source, so every language is written.
    // With one, only the table's text in the current language is added beside the id.
    if (fStringID <= 0) {
        for (int32_t i = 0; i < fLanguages.Count(); ++i)
            if (!fLanguages[i].IsEmpty())
                dict.Put(GName(fLanguages[i]), GAString(doc, GetStoredText(fLanguages[i]), kGADirect));
    } else {
        const GBuffer language = GrValueStringID::CurrentLanguage();
        if (!language.IsEmpty()) dict.Put(GName(language), GAString(doc, GStringTable::GetString(fStringID), kGADirect));
    }
    // Written as a string-id value, the form the constructor reading a dictionary expects.
    if (fExtensionID > 0) dict.Put(GName("ExtensionID"), GrValueStringID(fExtensionID).Write(doc));
    if (fStore) {
        fPersisted = dict;
        fStore->RegisterSaved(dict, this);
    }
    return dict;
}
