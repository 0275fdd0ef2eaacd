/*
 * Implements three checks that report actions and two fixes that remove them. The checks read
 * entries from annotations, pages or the catalog, gather type names or places, and log them
 * together with the object concerned. The fixes change the dictionaries through a visitor or a
 * search handler, log one hit for an object they changed and answer 3, or 0 when nothing was
 * removed. Parameters are exclusion lists or a choice of places, and their stored form must stay
 * in step between SaveParameters and LoadParameters. Results kept in members are reset at the
 * start of each change hook.
 */
#include "GOVActionChecks.h"

#include <set>

#include <vector>

#include "GAArray.h"
#include "GADeepProcessingStrategy.h"
#include "GADictIterator.h"
#include "GAName.h"
#include "GOAnnotation.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GODBInterpreter.h"
#include "XAReportRecordCursor.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVCountActionsByType.h"
#include "GAVRemoveActions.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVActionTypes.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GName.h"
#include "GrValueNumber.h"

namespace {
constexpr uint32_t kGOVActionChecksCategory = 0xe3fe0000u;

// The excluded codes of a stored list: the integers of key 1 in order, up
// to the first element that is none, whatever the getter answers.
void GOVActionChecksLoadList(const GOValueDict& stored, GTable<int32_t>& out) {
    // Reading into a local table and emptying `out` first means that no earlier entry survives;
    // when nothing could be read, the list ends up empty.
    GTable<int32_t> read;
    stored.GetLongTable(1, read);
    out.RemoveAll();
    for (int32_t i = 0; i < read.Count(); ++i) out.Append(read[i]);
}

// "Fixed" for a record of level 13, "Error" otherwise; with the record's
// count. Answers whether the level was 13.
bool GOVActionChecksFixedLine(const XAReportRecordCursor& record, int32_t textId) {
    int32_t level = 0;
    // A level that cannot be read counts as an error, and a count that cannot be read as 1. The
    // answer is the same whether or not there is an interpreter to write to.
    const bool ordinary = record.GetLong(GOVDocumentSupport::kFieldLevel, level) && level == 13;
    int32_t count = 1;
    if (!record.GetLong(GOVDocumentSupport::kFieldCount, count)) count = 1;
    if (GODBInterpreter* interpreter = GODBInterpreter::Current())
        interpreter->WriteLine(ordinary ? GOVDocumentSupport::kWordFixed : GOVDocumentSupport::kWordError,
                               GStringTable::GetString(textId), count, 0);
    return ordinary;
}

bool GOVActionChecksHas(const GAObject& holder, const char* key) {
    // The type is tested before the object is wrapped as a dictionary. Only the presence of the
    // key counts, not its value.
    return holder.IsValid() && holder.GetType() == kGADict && GADict(holder).Has(GName(key));
}

}  // namespace

// ---------------------------------------------------------------------------
// Actions by place

// Collects the type names of actions, of additional-actions dictionaries
// and of form fields, each action dictionary once.
class GOVCheckActions::Collector {
public:
    explicit Collector(const GTable<int32_t>& excluded) : fExcluded(excluded) {}

    void Action(const GAObject& action) {
        // Follows the chain that starts at the action. An action met before, for example one
        // shared by two triggers, is recognised by its implementation address and not named again;
        // the callback answers the same for it as for a new one.
        GOVActionWalk::ForEachChainedAction(action, [&](const GADict& each) {
            if (!fSeen.insert(each.GetObjectImp()).second) return false;
            fKept.push_back(each);
            Add(each);
            return false;
        });
    }
    void AdditionalActions(const GAObject& actions) {
        // Missing or malformed additional actions contribute nothing, so callers can pass on
        // whatever ReadEntry left.
        if (!actions.IsValid() || actions.GetType() != kGADict) return;
        const GADict dict(actions);
        std::vector<GName> keys;
        {
            GADictIterator it{dict};
            GName key("AA");
            while (it.NextKey(key)) keys.push_back(key);
        }
        // Works in three passes: keys, then values, then the walk along the chains. No iterator is
        // open while entries are read, and values other than dictionaries are dropped before the
        // walk.
        std::vector<GAObject> values;
        for (const GName& key : keys) {
            GAObject value;
            GOVDocumentSupport::ReadEntry(dict, key, value);
            if (value.GetType() == kGADict) values.push_back(value);
        }
        for (const GAObject& value : values) Action(value);
    }
    const GTable<GBuffer>& GetNames() const { return fNames; }

private:
    void Add(const GADict& action) {
        GAObject type;
        GOVDocumentSupport::ReadEntry(action, GName("S"), type);
        if (type.GetType() != kGAName) return;
        GBuffer name;
        GAName(type).GetString(name);
        int32_t code = GetActionTypeCode(name);
        // A named action is reported by what it names, if that has a code of its own: with "N" set
        // to a known name, both the text and the code are replaced. With a missing or unknown "N"
        // it stays "Named".
        if (code == kActionTypeNamed) {
            GAObject named;
            GOVDocumentSupport::ReadEntry(action, GName("N"), named);
            GBuffer namedText;
            if (named.GetType() == kGAName) GAName(named).GetString(namedText);
            const int32_t namedCode = named.GetType() == kGAName ? GetActionTypeCode(namedText) : 0;
            if (namedCode != 0) {
                name = namedText;
                code = namedCode;
            }
        }
        // The test comes after the replacement, so excluding the code of "Named" does not hide a
        // named action whose "N" has its own code. A type is compared by code but reported by its
        // text.
        if (fExcluded.Find(code) >= 0) return;
        // A linear search keeps the names distinct and in the order they were found.
        for (int32_t i = 0; i < fNames.Count(); ++i)
            if (fNames[i] == name) return;
        fNames.Append(name);
    }

    // A reference to the check's own table. Each collector is a local of one hook, so the table
    // outlives it.
    const GTable<int32_t>& fExcluded;
    std::set<const GAObjectImp*> fSeen;
    std::vector<GAObject> fKept;  // keeps the addresses in fSeen unique
    GTable<GBuffer> fNames;
};

GOVCheckActions::GOVCheckActions(const GTable<int32_t>& excluded) : fExcluded(excluded) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAll));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVActionChecksCategory);
}

void GOVCheckActions::Register() { GOVRegistry::RegisterPrototype(new GOVCheckActions()); }
GOVisitorBase* GOVCheckActions::Clone() const { return new GOVCheckActions(*this); }
void GOVCheckActions::GetName(GString& out) const { GStringTable::GetString(492935, out); }
void GOVCheckActions::GetDescription(GString& out) const { GStringTable::GetString(492935, out); }

void GOVCheckActions::SaveParameters(GOValueDict& stored) {
    // An empty list is stored as version 1 without any list. Otherwise the list goes under key 1,
    // which LoadParameters reads only for version 2, the number GetVersion answers.
    if (fExcluded.Count() == 0) {
        GOVDocumentSupport::StoreVersion(stored, 1);
        return;
    }
    stored.PutLongTable(1, fExcluded);
}

void GOVCheckActions::LoadParameters(const GOValueDict& stored) {
    // Emptied whatever the version is, so that loading version 1 means no exclusions rather than
    // those held before.
    fExcluded.RemoveAll();
    if (GetStoredVersion(stored) == 2) GOVActionChecksLoadList(stored, fExcluded);
}

void GOVCheckActions::SetUpMessages() { SetMessage(4310700); }

bool GOVCheckActions::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(308528));
    // True only for the warning word; the line is written in every case.
    return word == GOVDocumentSupport::kWordWarning;
}

void GOVCheckActions::Report(const GTable<GBuffer>& names) {
    // No names means neither a hit nor a failure, which is also the outcome when all the types
    // found are excluded. Otherwise one hit carries every name of the object.
    if (names.Count() == 0) return;
    LogHitWithTextList(GBuffer("ActionTypes"), names);
    SetFailed();
}

void GOVCheckActions::LogAnnotation(GOAnnotation* object) {
    if (!object || !object->GetDict().IsValid()) return;
    // One collector serves both entries, so an action reachable from "A" and from "AA" is examined
    // once and a type found in both is listed once.
    Collector collector(fExcluded);
    GAObject action, actions;
    GOVDocumentSupport::ReadEntry(object->GetDict(), GName("A"), action);
    GOVDocumentSupport::ReadEntry(object->GetDict(), GName("AA"), actions);
    collector.Action(action);
    collector.AdditionalActions(actions);
    Report(collector.GetNames());
}

void GOVCheckActions::LogPage(GOPage* object) {
    if (!object || !object->GetDict().IsValid()) return;
    Collector collector(fExcluded);
    GAObject actions;
    GOVDocumentSupport::ReadEntry(object->GetDict(), GName("AA"), actions);
    collector.AdditionalActions(actions);
    Report(collector.GetNames());
}

void GOVCheckActions::LogDocument(GODocument* object) {
    if (!object) return;
    GADict catalog;
    object->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return;
    // Shared by the open action, the catalog's additional actions, the form fields and the
    // outline, so the document gets at most one hit, with each type name listed once.
    Collector collector(fExcluded);
    GAObject open, actions, outlines;
    // A destination array is no action; Action takes dictionaries only.
    GOVDocumentSupport::ReadEntry(catalog, GName("OpenAction"), open);
    collector.Action(open);
    GOVDocumentSupport::ReadEntry(catalog, GName("AA"), actions);
    collector.AdditionalActions(actions);
    // The callback answers false so that the walk goes on to the remaining fields. Only "AA" is
    // read here, not a field's own "A".
    GOVActionWalk::ForEachInteractiveFormField(catalog, [&](const GADict& field) {
        GAObject fieldActions;
        GOVDocumentSupport::ReadEntry(field, GName("AA"), fieldActions);
        collector.AdditionalActions(fieldActions);
        return false;
    });
    GOVDocumentSupport::ReadEntry(catalog, GName("Outlines"), outlines);
    // The outline root is only the way to the first item; the items' own "A" entries are what is
    // collected.
    if (outlines.GetType() == kGADict) {
        GAObject first;
        GOVDocumentSupport::ReadEntry(GADict(outlines), GName("First"), first);
        GOVActionWalk::ForEachOutlineItem(first, [&](const GADict& item) {
            GAObject action;
            GOVDocumentSupport::ReadEntry(item, GName("A"), action);
            collector.Action(action);
        });
    }
    Report(collector.GetNames());
}

// ---------------------------------------------------------------------------
// Actions by type

GOVCheckActionsByType::GOVCheckActionsByType(const GTable<int32_t>& excluded) : fExcluded(excluded) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVActionChecksCategory);
}

void GOVCheckActionsByType::Register() { GOVRegistry::RegisterPrototype(new GOVCheckActionsByType()); }

GOVisitorBase* GOVCheckActionsByType::Clone() const {
    // The defaulted copy constructor does not run the body of the constructor above, so the copy
    // has to publish its parameters here.
    GOVCheckActionsByType* clone = new GOVCheckActionsByType(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckActionsByType::GetName(GString& out) const { GStringTable::GetString(433375, out); }
void GOVCheckActionsByType::GetDescription(GString& out) const { GStringTable::GetString(433375, out); }

// The list is stored even when empty and read back without a look at the version, unlike in
// GOVCheckActions.
void GOVCheckActionsByType::SaveParameters(GOValueDict& stored) { stored.PutLongTable(1, fExcluded); }

void GOVCheckActionsByType::LoadParameters(const GOValueDict& stored) { GOVActionChecksLoadList(stored, fExcluded); }

void GOVCheckActionsByType::SetUpMessages() { SetMessage(4310480); }

void GOVCheckActionsByType::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return;
    GAVCountActionsByType count;
    // The walk starts at the catalog and counts actions wherever it meets them, not just at the
    // entries GOVCheckActions reads.
    GADeepProcessingStrategy strategy;
    catalog.Accept(count, strategy);
    if (count.GetTotal() == 0) return;
    GTable<GBuffer> names;
    int32_t total = 0;
    // Names and total cover the same types: with three "GoTo" and two "URI" actions and "URI"
    // excluded, the list holds "GoTo" alone and the total is 3.
    for (int32_t code = 0; code < kActionTypeCount; ++code) {
        if (count.GetCount(code) == 0 || fExcluded.Find(code) >= 0) continue;
        names.Append(GetActionTypeName(code));
        total += count.GetCount(code);
    }
    // Reached when every type found is excluded; no hit is logged then.
    if (total == 0) return;
    // One hit carrying both values.
    if (LogHitWithTextList(GBuffer("ActionTypes"), names))
        LogValue(GName("NumActions"), GAutoPtr<GrValue>(new GrValueNumber(total)));
}

// ---------------------------------------------------------------------------
// Additional actions

GOVCheckAdditionalActions::GOVCheckAdditionalActions(int32_t places) : fPlaces(places) {
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVActionChecksCategory);
}

void GOVCheckAdditionalActions::Register() { GOVRegistry::RegisterPrototype(new GOVCheckAdditionalActions()); }
GOVisitorBase* GOVCheckAdditionalActions::Clone() const { return new GOVCheckAdditionalActions(*this); }
void GOVCheckAdditionalActions::GetName(GString& out) const { GStringTable::GetString(433380, out); }
void GOVCheckAdditionalActions::GetDescription(GString& out) const { GStringTable::GetString(433380, out); }

void GOVCheckAdditionalActions::SaveParameters(GOValueDict& stored) {
    // Profiles that judge every place read as before.
    if (fPlaces == kEverywhere) {
        GOVDocumentSupport::StoreVersion(stored, 1);
        return;
    }
    stored.PutLong(1, fPlaces);
}

void GOVCheckAdditionalActions::LoadParameters(const GOValueDict& stored) {
    // The default is set first and left only for a version 2 value equal to kFormsAndPages.
    // Version 1, a missing number or any other number, such as 5, gives kEverywhere.
    fPlaces = kEverywhere;
    int32_t places = 0;
    if (GetStoredVersion(stored) == 2 && GOVDocumentSupport::LoadLong(stored, 1, places) && places == kFormsAndPages)
        fPlaces = places;
}

void GOVCheckAdditionalActions::SetUpMessages() {
    SetMessage(4310485);
    // A clone copies this pointer along with the other members, so it is cleared before the choice
    // of places decides whether a new configuration is made. Its uses below stand behind the same
    // test of fPlaces.
    fActionEntries = nullptr;
    if (fPlaces != kFormsAndPages) return;
    fActionEntries = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fActionEntries, 4310490);
}

void GOVCheckAdditionalActions::LogDocument(GODocument* object) {
    if (!object) return;
    GADict catalog;
    object->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return;
    // Gathers the places first, so that a catalog and a field that both have additional actions
    // give one hit listing two places.
    GTable<int32_t> places;
    if (catalog.Has(GName("AA"))) places.Append(4310486);
    // Any field with additional actions, or a kid of one: which is found
    // first does not change what is reported.
    if (GOVActionWalk::ForEachInteractiveFormField(catalog, [](const GADict& field) { return field.Has(GName("AA")); }))
        places.Append(4310489);
    if (places.Count() != 0) {
        LogHitWithTextIdList(GBuffer("AALocation"), places);
        SetFailed();
    }
    // A widget merged into its field is reported as the annotation.
    if (fPlaces == kFormsAndPages &&
        GOVActionWalk::ForEachInteractiveFormField(catalog, [](const GADict& field) {
            return field.Has(GName("A")) && !GOVActionChecksHas(field, "Subtype");
        })) {
        LogConfigurationWithTextId(fActionEntries, GBuffer("AALocation"), 4310489);
        SetFailed();
    }
}

void GOVCheckAdditionalActions::LogPage(GOPage* object) {
    // Looks at "AA" alone, whichever places were chosen.
    if (!object || !GOVActionChecksHas(object->GetDict(), "AA")) return;
    LogHitWithTextId(GBuffer("AALocation"), 4310488);
    SetFailed();
}

void GOVCheckAdditionalActions::LogAnnotation(GOAnnotation* object) {
    if (!object) return;
    if (fPlaces == kFormsAndPages) {
        // Other annotations may carry actions of the allowed types.
        GBuffer subtype;
        object->GetSubtype(subtype);
        // Leaves before the "AA" test as well, so with kFormsAndPages a link annotation is not
        // reported even for additional actions.
        if (subtype != GBuffer("Widget")) return;
        // Does not end the method: a widget with both "A" and "AA" is logged once under the action
        // entries and once more below.
        if (GOVActionChecksHas(object->GetDict(), "A")) {
            LogConfigurationWithTextId(fActionEntries, GBuffer("AALocation"), 4310487);
            SetFailed();
        }
    }
    if (!GOVActionChecksHas(object->GetDict(), "AA")) return;
    LogHitWithTextId(GBuffer("AALocation"), 4310487);
    SetFailed();
}

// ---------------------------------------------------------------------------
// Removal of actions

GOVChangeRemoveActions::GOVChangeRemoveActions() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVActionChecksCategory);
}

void GOVChangeRemoveActions::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveActions()); }

GOVisitorBase* GOVChangeRemoveActions::Clone() const {
    // Published again for the copy, as in GOVCheckActionsByType.
    GOVChangeRemoveActions* clone = new GOVChangeRemoveActions(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveActions::GetName(GString& out) const { GStringTable::GetString(492936, out); }
void GOVChangeRemoveActions::GetDescription(GString& out) const { GStringTable::GetString(492936, out); }
void GOVChangeRemoveActions::SetUpMessages() { SetMessage(4308529); }

bool GOVChangeRemoveActions::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVActionChecksFixedLine(record, 308529);
}

int32_t GOVChangeRemoveActions::ChangeDocument(GODocument* document) {
    // Reset before the early returns, so that a run without a document or catalog does not keep
    // the count of the one before.
    fRemoved = 0;
    if (!document) return 0;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return 0;
    GAVRemoveActions remove;
    GAPartialProcessingStrategy strategy(false, false);
    catalog.Accept(remove, strategy);
    fRemoved = remove.GetCount();
    // Without a removal nothing is logged and the answer is 0. Otherwise there is a single hit,
    // however many actions went; the number stays available through GetRemovedCount.
    if (fRemoved == 0) return 0;
    LogHit();
    return 3;
}

// ---------------------------------------------------------------------------
// Removal of JavaScript

void GOJavascriptProcessor::FoundAction(const GADict& container, const GName& key, const GADict&) {
    // Takes the entry out of its holder and leaves the action dictionary itself as it is, so
    // another holder of the same action keeps its reference.
    container.Remove(key);
    fFound = true;
}

void GOJavascriptProcessor::FoundNameTree(const GADict& names, const GName& key, const GADict&) {
    // Drops the whole tree by its one entry in the names dictionary instead of emptying it script
    // by script.
    names.Remove(key);
    fFound = true;
}

GOVChangeRemoveJavascript::GOVChangeRemoveJavascript() {
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    GetStrategy().AddTypes(GOTypeSet(3));
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVActionChecksCategory);
}

void GOVChangeRemoveJavascript::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveJavascript()); }
GOVisitorBase* GOVChangeRemoveJavascript::Clone() const { return new GOVChangeRemoveJavascript(*this); }
void GOVChangeRemoveJavascript::GetName(GString& out) const { GStringTable::GetString(492871, out); }
void GOVChangeRemoveJavascript::GetDescription(GString& out) const { GStringTable::GetString(492871, out); }
void GOVChangeRemoveJavascript::SetUpMessages() { SetMessage(4308523); }

bool GOVChangeRemoveJavascript::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVActionChecksFixedLine(record, 308523);
}

int32_t GOVChangeRemoveJavascript::Finish() {
    // Turns the flag set by the two handlers into a result, with one hit for the object no matter
    // how many entries were removed.
    if (!fFound) return 0;
    LogHit();
    return 3;
}

int32_t GOVChangeRemoveJavascript::ChangeDocument(GODocument* object) {
    // The flag must be cleared before the search and read after it, since this object is also the
    // handler the search calls. Left over from an earlier object, it would report a change where
    // none was made.
    fFound = false;
    SearchDocumentJavaScript(object, *this);
    return Finish();
}

int32_t GOVChangeRemoveJavascript::ChangeBeginPage(GOPage* object) {
    // The same sequence for a page; its result does not depend on what was found in the document.
    fFound = false;
    SearchPageJavaScript(object, *this);
    return Finish();
}

int32_t GOVChangeRemoveJavascript::ChangeAnnotation(GOAnnotation* object) {
    // Cleared for each annotation, so one with JavaScript does not make the next one count as
    // changed.
    fFound = false;
    SearchAnnotationJavaScript(object, *this);
    return Finish();
}
