/*
 * Judges the layers of a document against a set of rule bits, once, when EndDocument is reached.
 * Judge answers the two presence rules from the raw catalog entry and the other four from the
 * configurations and groups of the optional content properties. The findings go to five
 * configurations, which SetUpMessages creates in a fixed slot order that Judge relies on by
 * number. Findings that concern names pass through LogNames, which marks the check as failed even
 * when nothing can be logged. The rule bits are stored in one of three formats, chosen by their
 * value.
 */
#include "GOVCheckOptionalContent.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAObject.h"
#include "GADeepProcessingStrategy.h"
#include "GAVisitor.h"
#include "GException.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOOCConfigDict.h"
#include "GOOCGroup.h"
#include "GOOCProperties.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVOCSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GrReportDatabase.h"
#include "GrValueString.h"
#include "GrValueTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckOCName = 4305130;
// The messages in slot order: layers, name missing, names repeat, missing
// from Order, AS entry.
constexpr int32_t kGOVCheckOCMessages[5] = {4305131, 4305132, 4305133, 4305134, 4305135};
constexpr int32_t kGOVCheckOCKeyFlag = 1;
constexpr int32_t kGOVCheckOCKeyRules = 2;

// Collects the optional content groups reached from the catalog: a group
// that "OCGs" leaves out is still one of the file's groups.
class GOVCheckOCGroupFinder : public GAVisitor {
public:
    // Both arguments are kept as references, so they must outlive the walk; the groups found go
    // straight into the caller's table.
    explicit GOVCheckOCGroupFinder(GOOCProperties& properties, GTable<GOOCGroup*>& groups)
        : fProperties(properties), fGroups(groups) {}

    void BeginDict(const GADict& dict) override {
        GAObject type;
        dict.Get(type, GName("Type"));
        // The type is tested before the object is treated as a name, since "Type" may be absent or
        // hold something else.
        if (type.GetType() != kGAName || !GAName(type).Equals("OCG")) return;
        GOOCGroup* group = fProperties.GetGroup(dict);
        // The lookup keeps the table free of duplicates, including the groups the caller put in
        // before the walk.
        if (group && fGroups.Find(group) < 0) fGroups.Append(group);
    }

private:
    GOOCProperties& fProperties;
    GTable<GOOCGroup*>& fGroups;
};

// A group's name; empty when it has none that is a string.
GString GOVCheckOCGroupName(const GOOCGroup& group) {
    // The general handler stands last, so an out-of-memory or abort exception still reaches the
    // caller and only the other ones turn into an empty name.
    try {
        return group.GetName();
    } catch (const GMemoryException&) {
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        return GString();
    }
}

}  // namespace

GOVCheckOptionalContent::GOVCheckOptionalContent(int32_t checksToPerform) : fChecksToPerform(checksToPerform) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x10000000u);
    PublishParameters();
}

// The int32_t argument selects the constructor above; a bool would select this one again.
GOVCheckOptionalContent::GOVCheckOptionalContent(bool flag) : GOVCheckOptionalContent(static_cast<int32_t>(flag ? 3 : 1)) {}

// The configurations are not copied: the copy starts with five null slots and gets its own from
// SetUpMessages.
GOVCheckOptionalContent::GOVCheckOptionalContent(const GOVCheckOptionalContent& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other), fChecksToPerform(other.fChecksToPerform) {}

void GOVCheckOptionalContent::Register() { GOVRegistry::RegisterPrototype(new GOVCheckOptionalContent(false)); }

GOVisitorBase* GOVCheckOptionalContent::Clone() const {
    GOVCheckOptionalContent* clone = new GOVCheckOptionalContent(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckOptionalContent::GetName(GString& out) const { GStringTable::GetString(kGOVCheckOCName, out); }

int32_t GOVCheckOptionalContent::FormatOf(int32_t checksToPerform) {
    // Rule set 1 gives format 1, rule set 3 gives format 2, and any other set, such as 120, needs
    // format 3.
    if (checksToPerform == 1) return 1;
    if (checksToPerform == 3) return 2;
    return 3;
}

void GOVCheckOptionalContent::SaveParameters(GOValueDict& stored) {
    // Older readers load what they understand: the oldest format that holds
    // the rules is written.
    const int32_t format = FormatOf(fChecksToPerform);
    GOVDocumentSupport::StoreVersion(stored, format);
    // Format 1 writes no value at all, because its version number already stands for rule 1.
    if (format == 2) stored.PutBool(kGOVCheckOCKeyFlag, true);
    if (format == 3) stored.PutLong(kGOVCheckOCKeyRules, fChecksToPerform);
}

void GOVCheckOptionalContent::LoadParameters(const GOValueDict& stored) {
    const int32_t format = GetStoredVersion(stored);
    bool flag = false;
    int32_t rules = 0;
    switch (format) {
        case 1: fChecksToPerform = 1; break;
        // A flag that is missing or false falls back to rule 1; only a stored true gives 3.
        case 2: fChecksToPerform = GOVDocumentSupport::LoadBool(stored, kGOVCheckOCKeyFlag, flag) && flag ? 3 : 1; break;
        case 3:
            // When the value is missing, the current rules stay, as they do for an unknown format
            // below.
            if (GOVDocumentSupport::LoadLong(stored, kGOVCheckOCKeyRules, rules)) fChecksToPerform = rules;
            break;
        default: break;
    }
    UpdateParameters();
}

void GOVCheckOptionalContent::PublishParameters() {
    SetParameter(GBuffer("ChecksToPerform"), GValue(fChecksToPerform));
}

void GOVCheckOptionalContent::UpdateParameters() {
    ReplaceParameter(GBuffer("ChecksToPerform"), GValue(fChecksToPerform));
}

void GOVCheckOptionalContent::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ChecksToPerform", fChecksToPerform);
}

void GOVCheckOptionalContent::SetUpMessages() {
    // All five are created whatever the rules are, so a slot number means the same message for
    // every setting.
    for (int32_t slot = 0; slot < 5; ++slot) {
        fConfigurations[slot] = CreateConfiguration(GetLevel());
        SetConfigurationMessage(fConfigurations[slot], kGOVCheckOCMessages[slot]);
    }
}

bool GOVCheckOptionalContent::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(kGOVCheckOCMessages[0]));
    return word == GOVDocumentSupport::kWordWarning;
}

void GOVCheckOptionalContent::EndDocument(GODocument* document) {
    if (ShouldReport(document)) Judge(*document);
}

void GOVCheckOptionalContent::LogNames(GrRecordConfiguration* configuration, const GTable<GString>& names,
                                       const GString* group) {
    // Failing comes before the early return, so the result holds at level 1, without a
    // configuration or without a report database.
    SetFailed();
    if (!configuration || GetLevel() == 1 || !GrReportDatabase::GetCurrent()) return;
    // The hit and the values after it are logged while this scope makes the given configuration
    // the current one.
    ConfigurationScope scope(*this, configuration);
    if (!LogInstance()) return;
    if (group) LogValue(GName("OCGroupName"), GAutoPtr<GrValue>(new GrValueString(*group)));
    // The list is built under its own type so that names can be appended, then released into a
    // pointer of the base type that LogValue is given.
    GAutoPtr<GrValueTable> list(new GrValueTable());
    for (int32_t i = 0; i < names.Count(); ++i) list->Append(GAutoPtr<GrValue>(new GrValueString(names[i])));
    LogValue(GName("ConfigName"), GAutoPtr<GrValue>(list.Release()));
}

void GOVCheckOptionalContent::Judge(GODocument& document) {
    const int32_t rules = fChecksToPerform;
    GADict catalog;
    document.GetGADoc().GetCatalog(catalog);
    GAObject entry;
    catalog.Get(entry, GName("OCProperties"));
    // Without the entry there is nothing to judge under any rule, so even the configuration rules
    // end here.
    if (entry.GetType() == kGANull) return;

    if (rules & (kHasLayers | kHasProperties)) {
        // With kHasProperties the entry alone is enough. With kHasLayers alone, "OCGs" must be an
        // array with at least one element, so an empty array is reported under rules 3 but not
        // under rule 1.
        bool layers = (rules & kHasProperties) != 0;
        if (!layers && entry.GetType() == kGADict) {
            GAObject groups;
            GADict(entry).Get(groups, GName("OCGs"));
            layers = groups.GetType() == kGAArray && GAArray(groups).GetCount() > 0;
        }
        if (layers) {
            LogConfiguration(fConfigurations[0]);
            SetFailed();
        }
    }
    // The four bits add up to 120; rules 3, for instance, share none of them and stop here.
    if (!(rules & (kNameMissing | kNamesRepeat | kMissingFromOrder | kAutoState))) return;
    GOOCProperties* properties = document.GetOCProperties();
    if (!properties) return;
    GTable<GOOCConfigDict*> configs;
    properties->GetConfigs(configs);

    if (rules & kNameMissing) {
        for (int32_t i = 0; i < configs.Count(); ++i) {
            // One unnamed configuration is enough for the hit, so the loop ends at the first.
            if (!configs[i]->GetName().IsEmpty()) continue;
            LogConfiguration(fConfigurations[1]);
            SetFailed();
            break;
        }
    }
    if (rules & kNamesRepeat) {
        // Two tables keep each repeated name to one mention: the names A, B, A, A leave A, B in
        // seen and a single A in repeated. If kNameMissing is off, empty names take part too, and
        // two unnamed configurations count as a repeat.
        GTable<GString> seen, repeated;
        for (int32_t i = 0; i < configs.Count(); ++i) {
            const GString name = configs[i]->GetName();
            // An unnamed configuration is already reported as such.
            if (name.IsEmpty() && (rules & kNameMissing)) continue;
            if (seen.Find(name) < 0)
                seen.Append(name);
            else if (repeated.Find(name) < 0)
                repeated.Append(name);
        }
        if (!repeated.IsEmpty()) LogNames(fConfigurations[2], repeated, nullptr);
    }
    if (rules & kMissingFromOrder) {
        GTable<GOOCGroup*> groups;
        properties->GetGroups(groups);
        // The finder comes after GetGroups because it adds only what the table lacks, here groups
        // reached from the catalog but not returned by GetGroups.
        GOVCheckOCGroupFinder finder(*properties, groups);
        GADeepProcessingStrategy strategy;
        catalog.Accept(finder, strategy);
        for (int32_t g = 0; g < groups.Count(); ++g) {
            // Collected anew for each group: a group gives at most one hit, which lists all the
            // configurations that leave it out.
            GTable<GString> missing;
            for (int32_t i = 0; i < configs.Count(); ++i) {
                GAObject order;
                configs[i]->GetOrderObject(order);
                // A configuration whose "Order" is not an array is passed over, so it cannot miss
                // a group.
                if (order.GetType() != kGAArray) continue;
                if (!GOVOCSupport::OrderContains(*configs[i], groups[g])) missing.Append(configs[i]->GetName());
            }
            if (missing.IsEmpty()) continue;
            const GString name = GOVCheckOCGroupName(*groups[g]);
            LogNames(fConfigurations[3], missing, &name);
        }
    }
    if (rules & kAutoState) {
        GTable<GString> automatic;
        // All configurations with an "AS" entry share one hit that lists their names.
        for (int32_t i = 0; i < configs.Count(); ++i)
            if (configs[i]->GetDict().Has(GName("AS"))) automatic.Append(configs[i]->GetName());
        if (!automatic.IsEmpty()) LogNames(fConfigurations[4], automatic, nullptr);
    }
}
