#pragma once
// What the interpreter's tests share: a started engine and visitor layer
// with a scratch folder as temporary folder, fixture profiles made through
// GmProfile and saved as ".qvp" files, action-list files to embed, and the
// readable dump of what a profile builds.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADictIterator.h"
#include "GAObject.h"
#include "GAFlateFilter.h"
#include "GAStream.h"
#include "GOVDeclaredVisitor.h"
#include "GName.h"
#include "GException.h"
#include "GODocument.h"
#include "GPathName.h"
#include "OvTestSupport.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GUTF8Encoding.h"
#include "GOVLayer.h"
#include "GOVRegistry.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GRangeSet.h"
#include "GString.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmInformationBuilder.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmRunTableDump.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"
#include "ProfileTestSupport.h"

namespace gmitest {

using Settings = std::map<int32_t, std::string>;

// The dump line of the "Select all" operator as the builders make it.
const char* const kSelectAll = "GOVSelectOperator 1215 (1) level=1 signoff=0";

// The dump lines of the select operators OR, AND and NOT.
const char* const kOr = "GOVSelectOperator 1216 (3) level=1 signoff=0";
const char* const kAnd = "GOVSelectOperator 1217 (4) level=1 signoff=0";
const char* const kNot = "GOVSelectOperator 1218 (5) level=1 signoff=0";

// The dump line of a selection: no level, no sign-off.
inline std::string Selected(const std::string& visitor) { return visitor + " level=1 signoff=0"; }

// Dump lines numbered from 1.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    int32_t n = 0;
    for (const std::string& line : lines) out += std::to_string(++n) + " " + line + "\n";
    return out;
}

// Groups of dump lines, numbered from 1 through all of them.
inline std::string Numbered(const std::vector<std::vector<std::string>>& groups) {
    std::string out;
    int32_t n = 0;
    for (const auto& group : groups)
        for (const std::string& line : group) out += std::to_string(++n) + " " + line + "\n";
    return out;
}

// Every text setting the profile stores, by key (UTF-8).
inline Settings StoredSettings(const GmProfile& profile) {
    Settings out;
    GAObject data;
    profile.GetRoot().Get(data, GName("Data"));
    if (!data.IsValid() || data.GetType() != kGADict) return out;
    GADictIterator it{GADict(data)};
    GName key("");
    while (it.NextKey(key)) {
        const int32_t number = key.GetText().ToInt();
        GString text;
        if (profile.GetSettingText(number, text)) out[number] = text.ToStdString(GUTF8Encoding::Instance());
    }
    return out;
}

// Attaches the bytes to the setting (under its key + 20) as a
// Flate-compressed stream.
inline void AttachData(GmProfile& profile, int32_t key, const std::string& bytes) {
    const GADoc doc = profile.GetRoot().GetDoc();
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    profile.PutSettingObject(key + 20, GAStream(doc, GADict(doc, kGADirect), GBuffer(bytes.data(), bytes.size()),
                                                filters, kGAIndirect));
}

// A prototype the registry should hold: its identity, declared class name
// and family.
struct DeclaredRow {
    int32_t identity;
    const char* name;
    int32_t family;
};

// Every row is registered as a declared action of that name and family.
inline void ExpectDeclaredPrototypes(std::initializer_list<DeclaredRow> rows) {
    for (const DeclaredRow& row : rows) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(row.identity));
        ASSERT_TRUE(made) << row.identity;
        const auto* declared = dynamic_cast<const GOVDeclaredVisitor*>(made.get());
        ASSERT_TRUE(declared) << row.identity;
        EXPECT_STREQ(declared->GetClassName(), row.name);
        EXPECT_EQ(made->GetIdentityCode(), row.identity);
        EXPECT_EQ(made->GetFamily(), row.family);
    }
}

// The identities of the actions that recorded something in the database.
inline std::set<int32_t> RecordedIdentities(GrReportDatabase& database) {
    std::set<int32_t> recorded;
    GTable<GrRecordConfiguration*> configurations;
    database.CollectConfigurations(configurations);
    for (int32_t i = 0; i < configurations.Count(); ++i) {
        GrRecordConfiguration* configuration = configurations[i];
        if (!configuration->GetConstants() || grtest::RecordsOf(database, configuration).empty()) continue;
        const auto* action = dynamic_cast<const GrValueNumber*>(configuration->GetConstants()->Get(GName("ActionID")));
        if (action) recorded.insert(static_cast<int32_t>(action->GetValue()));
    }
    return recorded;
}

// Has the actor run the table over every page of the document with a fresh
// report database; the identities of the actions that recorded something.
inline std::set<int32_t> RunRecorded(GOVTable& table, GODocument& document) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GOVDefaultActor actor;
    actor.Run(&document, table, GOVScope(GOVScope::kEveryPage));
    return RecordedIdentities(database);
}

// Builds the profile's run table, hands every visitor of the identities to
// `inspect` (which may count them), runs the table over the corpus file
// and answers which of the identities recorded something.
inline std::set<int32_t> CorpusRunHits(GmProfile& profile, const std::string& name,
                                       const std::set<int32_t>& identities,
                                       const std::function<void(GOVisitorBase&)>& inspect) {
    std::unique_ptr<GODocument> document;
    try {
        document.reset(new GODocument(GPathName((ovtest::CorpusDir() + "/" + name).c_str())));
    } catch (const GException&) {
        ADD_FAILURE() << "cannot open " << name;
        return {};
    }
    GOVTable table;
    GmProfileVisitorBuilder(table, &profile);
    for (int32_t i = 0; i < table.Count(); ++i) {
        GOVisitorBase* visitor = table.GetVisitors()[i];
        if (!identities.count(visitor->GetIdentityCode())) continue;
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(visitor), nullptr) << visitor->GetIdentityCode();
        inspect(*visitor);
    }
    std::set<int32_t> hits;
    EXPECT_NO_THROW(hits = RunRecorded(table, *document));
    std::set<int32_t> out;
    for (int32_t identity : hits)
        if (identities.count(identity)) out.insert(identity);
    return out;
}

// One stored action: its identity, and further integer keys.
struct StoredAction {
    int32_t identity;
    std::map<int32_t, int32_t> values;
    std::vector<int32_t> versions;
};

// An action-list file at `path` of the actions as they store themselves
// (with the list's container for their sample objects).
inline std::string WriteActionList(const std::string& path, const char* listName,
                                   const std::vector<GOVisitorBase*>& actions) {
    GmActionListFile file(gmtest::PathOf(path), true);
    file.GetActionList()->SetName(GString(listName));
    for (GOVisitorBase* action : actions) {
        const GADict dict(file.GetDocument()->GetGADoc(), kGADirect);
        GOValueDict values(dict);
        action->SaveIdentity(values, file.GetContainer());
        file.GetActionList()->GetData().Append(dict);
    }
    EXPECT_TRUE(file.WriteToFile());
    return path;
}
inline std::string WriteActionList(const std::string& path, const char* listName,
                                   std::initializer_list<GOVisitorBase*> actions) {
    return WriteActionList(path, listName, std::vector<GOVisitorBase*>(actions));
}

class InterpreterTest : public gmtest::TempFolderTest {
protected:
    void SetUp() override {
        gmtest::TempFolderTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
    }
    void TearDown() override {
        GOVLayerStop();
        gmtest::TempFolderTest::TearDown();
    }

    std::string File(const std::string& name) const { return fScratch.File(name); }

    // An action-list file holding the actions.
    std::string ListFile(const std::string& name, const std::vector<StoredAction>& actions) {
        const std::string path = File(name + ".kxl");
        GmActionListFile file(gmtest::PathOf(path), true);
        file.GetActionList()->SetName(GString(name.c_str()));
        for (const StoredAction& action : actions) {
            const GADict dict(file.GetDocument()->GetGADoc(), kGADirect);
            GOValueDict values(dict);
            values.PutLong(GOVisitorBase::kKeyIdentity, action.identity);
            for (const auto& value : action.values) values.PutLong(value.first, value.second);
            if (!action.versions.empty()) {
                GTable<int32_t> versions;
                for (int32_t v : action.versions) versions.Append(v);
                values.PutLongTable(GOVisitorBase::kKeyVersions, versions);
            }
            file.GetActionList()->GetData().Append(dict);
        }
        EXPECT_TRUE(file.WriteToFile());
        return path;
    }

    // The plate names of the file's first page on Ghostscript's separation
    // device, rendered into the scratch folder `folder`.
    std::set<std::string> SeparationPlates(const std::string& pdf, const std::string& folder) {
        const std::set<std::string> plates = ovtest::SeparationPlates(pdf, File(folder));
        EXPECT_FALSE(plates.empty()) << pdf;
        return plates;
    }

    // An action-list file of the actions as they store themselves (with
    // the list's container for their sample objects).
    std::string ListOfActions(const std::string& fileName, const char* listName,
                              std::initializer_list<GOVisitorBase*> actions) {
        return WriteActionList(File(fileName), listName, actions);
    }

    // A profile file of the version with the settings and embedded lists,
    // saved and opened again.
    GmProfile& Profile(const Settings& settings, int32_t major = 2, int32_t minor = 0,
                       const std::vector<std::string>& listsBefore = {},
                       const std::vector<std::string>& listsAfter = {}) {
        const std::string path = File("profile" + std::to_string(fFiles.size()) + ".qvp");
        {
            GmProfileFile file(gmtest::PathOf(path), true);
            GmProfile& profile = *file.GetProfile();
            EXPECT_TRUE(profile.IsValid());
            for (const auto& setting : settings)
                profile.SetSettingText(setting.first, GString(setting.second.c_str()));
            for (const std::string& list : listsBefore)
                EXPECT_TRUE(profile.AddEmbeddedList(GmProfileBuild::kKeyListsBefore, gmtest::PathOf(list)));
            for (const std::string& list : listsAfter)
                EXPECT_TRUE(profile.AddEmbeddedList(GmProfileBuild::kKeyListsAfter, gmtest::PathOf(list)));
            profile.SetVersion(major, minor);
            EXPECT_TRUE(file.WriteToFile());
        }
        fFiles.emplace_back(new GmProfileFile(gmtest::PathOf(path), false));
        EXPECT_TRUE(fFiles.back()->IsValid());
        return *fFiles.back()->GetProfile();
    }

    // The dump of what the profile builds, and the builder's result.
    std::string Build(GmProfile* profile, int32_t& result) {
        GOVTable table;
        result = GmProfileVisitorBuilder(table, profile);
        return GmDumpRunTable(table);
    }
    std::string Build(GmProfile* profile) {
        int32_t result = -1;
        return Build(profile, result);
    }

    std::vector<std::unique_ptr<GmProfileFile>> fFiles;
};

}  // namespace gmitest
