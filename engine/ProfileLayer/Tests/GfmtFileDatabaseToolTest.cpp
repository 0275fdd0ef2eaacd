// The file-database tool and its components on a memory preference module
// and a private scratch folder: settings stored per component group and
// read back by a new tool, the database lists with their cache files, the
// selection, the manual ordering and the in-place rename.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GEmptyMessage.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GPrefMemoryModule.h"
#include "GReceiver.h"
#include "GSignal.h"
#include "GSpecialFolder.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileCollection.h"
#include "GfmFileDatabase.h"
#include "GfmReadOnlyFiles.h"
#include "GfmRenamedFiles.h"
#include "GfmtDatabases.h"
#include "GfmtFileDatabaseTool.h"
#include "GfmtMounting.h"
#include "GfmtOrdering.h"
#include "GfmtPreferences.h"
#include "GfmtRename.h"
#include "GfmtSelection.h"
#include "GfmtToolStrings.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"
#include "GfmtToolTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

using gmtest::kToolTestModule;

// Keeps the codes in the order they arrive, so a test can compare the whole sequence and notice an
// extra or missing notification as well as a wrong one.
class ToolTestObserver : public GObserver {
public:
    using GObserver::Update;
    void Update(GSubject*, int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

// Refuses every change it is asked about.
class ToolTestVeto : public GObserver {
public:
    // The selection is only borrowed and has to outlive this observer.
    explicit ToolTestVeto(GfmtSelection* selection) : fSelection(selection) {}
    using GObserver::Update;
    // The refusal is given from inside the notification: SetVetoed() is called while the selection
    // is asking. Other codes pass without effect.
    void Update(GSubject*, int32_t code) override {
        if (code == GfmtSelection::kAsking && veto) fSelection->SetVetoed();
    }
    // Switched off to let changes through while the observer stays attached.
    bool veto = true;

private:
    GfmtSelection* fSelection;
};

// Counts how often signal 105 is sent during its lifetime; GfmtPreferences sends it when a setting
// is stored.
class ToolTestSignal105 : public GReceiver<GEmptyMessage> {
public:
    ToolTestSignal105() { Connect(105); }
    // Without this the signal would go on calling a receiver that no longer exists.
    ~ToolTestSignal105() override { Disconnect(105); }
    void Receive(int32_t, const GEmptyMessage&) override { ++count; }
    int count = 0;
};

// A component with one list, to drive the list storage directly.
class ToolTestListComponent : public GfmtToolBase {
public:
    // Public, so a test can fill them directly. The component does not notice such changes, which
    // is why the tests call SetModified() themselves.
    GTable<GPathName> paths;
    GTable<GString> names;
    GTable<bool> flags;

protected:
    // The prefix and a running index form the keys: "Path" gives Path0, Path1 and so on, up to the
    // first index that is missing.
    void LoadSettings() override {
        ReadList("Path", paths);
        ReadList("Name", names);
        ReadList("Flag", flags);
    }
    void SaveSettings() override {
        WriteList("Path", paths);
        WriteList("Name", names);
        WriteList("Flag", flags);
    }
};

class GfmtFileDatabaseToolTest : public gmtest::FileDatabaseToolTest {};

// --- Stored lists and the tool's settings --------------------------------

TEST_F(GfmtFileDatabaseToolTest, ListsLeaveNoStaleKeysAndStopAtTheFirstGap) {
    ToolTestListComponent component;
    for (int i = 0; i < 5; ++i) component.paths.Append(Path("p" + std::to_string(i)));
    // Save() writes only a modified component, and appending to the public table does not mark it.
    component.SetModified();
    component.Save(kToolTestModule, GBuffer("G"));
    EXPECT_TRUE(Has("G", "Path4"));
    // From the back, so that index 3 still means the same entry after 4 is gone. Path0 to Path2
    // remain.
    component.paths.RemoveAt(4);
    component.paths.RemoveAt(3);
    component.flags.Append(true);
    component.flags.Append(false);
    component.SetModified();
    component.Save(kToolTestModule, GBuffer("G"));
    EXPECT_TRUE(Has("G", "Path2"));
    // Path3 and Path4 are left from the first save. If Path3 stayed, a later load would find no
    // gap after Path2 and bring the removed entries back.
    EXPECT_FALSE(Has("G", "Path3"));
    EXPECT_FALSE(Has("G", "Path4"));
    EXPECT_EQ(Stored("G", "Flag0"), "true");
    EXPECT_EQ(Stored("G", "Flag1"), "false");

    // Reading stops at the first missing index.
    Put("H", "Path0", File("zero"));
    // Path1 is left out on purpose, so this key lies behind a gap and must not be read.
    Put("H", "Path2", File("two"));
    Put("H", "Name0", "n");
    Put("H", "Flag0", "yes");
    component.Load(GBuffer("H"));
    // The table held three paths before the load. A count of one shows both that the old content
    // was replaced and that reading ended before Path2.
    ASSERT_EQ(component.paths.Count(), 1);
    EXPECT_EQ(component.paths[0], Path("zero"));
    ASSERT_EQ(component.flags.Count(), 1);
    EXPECT_FALSE(component.flags[0]);  // anything but "true" reads as false
    // Loading is no change of its own, so saving right after it has nothing to write.
    EXPECT_FALSE(component.IsModified());

    // An unchanged component writes nothing, even with its keys missing.
    component.Save(kToolTestModule, GBuffer("Unwritten"));
    // Asks for the keys of the group and not for single ones, so a write under any key would be
    // noticed.
    GTable<GBuffer> keys;
    fModule->GetKeys(GBuffer("Unwritten"), keys);
    EXPECT_EQ(keys.Count(), 0);
}

TEST_F(GfmtFileDatabaseToolTest, SettingsSurviveANewToolOnTheSameModule) {
    MakeFolder("Shared");
    MakeList("Shared/one.kxl");
    {
        // The inner scope matters: the settings are written when the tool is destroyed, and only
        // then is the base group free for the next tool.
        GfmtFileDatabaseTool tool(fType, kToolTestModule, GBuffer("Tools"));
        tool.GetAdditionalDatabases()->Add(Path("Shared"), GString("Team"), true);
        // A new tool sorts manually, so one toggle gives the alphabetic mode checked below.
        tool.GetOrdering()->ToggleMode();
        EXPECT_TRUE(tool.GetSelection()->SelectSingle(Path("Shared/one.kxl")));
    }
    // Each component has its own group, made of the base group, an underscore and the component's
    // part.
    EXPECT_EQ(Stored("Tools_Ordering", "SortingMode"), "Alphabetic");
    EXPECT_EQ(Stored("Tools_Selection", "Path0"), File("Shared/one.kxl"));
    EXPECT_EQ(Stored("Tools_Additional", "Name0"), "Team");
    EXPECT_EQ(Stored("Tools_Additional", "ReadOnly0"), "true");
    // The cache base is put together from the cache root, the base group, the list and the name of
    // the database folder.
    EXPECT_EQ(Stored("Tools_Additional", "Cache0"), CacheRoot() + "/Tools/Additional/Shared");
    // The base is only a prefix; the files themselves carry endings such as "_all".
    EXPECT_TRUE(Exists(CacheRoot() + "/Tools/Additional/Shared_all"));

    GfmtFileDatabaseTool again(fType, kToolTestModule, GBuffer("Tools"));
    EXPECT_EQ(again.GetOrdering()->GetMode(), GfmFileDatabase::kModeAlphabetic);
    GPathName single;
    ASSERT_TRUE(again.GetSelection()->GetSingle(single));
    EXPECT_EQ(single, Path("Shared/one.kxl"));
    GfmtAdditionalDatabases* additional = again.GetAdditionalDatabases();
    ASSERT_EQ(additional->GetCount(), 1);
    EXPECT_EQ(additional->GetPath(0), Path("Shared"));
    GString name;
    additional->GetName(0, name);
    EXPECT_EQ(Text(name), "Team");
    EXPECT_TRUE(additional->IsReadOnly(0));
    EXPECT_EQ(additional->GetCache(0), PathOf(CacheRoot() + "/Tools/Additional/Shared"));
    // The loaded list has also been passed on to the file database, which shows the folder as a
    // root again.
    EXPECT_EQ(RootNames(*again.GetFileDatabase()), "Shared");
    int32_t module = 0;
    GBuffer group;
    // True only for a tool that owns a settings group; its module and base group come back
    // unchanged.
    ASSERT_TRUE(again.GetSettingsLocation(module, group));
    EXPECT_EQ(module, kToolTestModule);
    EXPECT_EQ(Text(group), "Tools");
    // The database was added read-only, and that mark outlives both tools.
    GfmReadOnlyFiles::Instance().Remove(Path("Shared"));
}

TEST_F(GfmtFileDatabaseToolTest, ALiveBaseGroupIsNotUsedTwice) {
    // Differs from the default mode, so it can be seen whether a tool has loaded its settings.
    Put("Busy_Ordering", "SortingMode", "Alphabetic");
    // Held by a pointer so that it can be ended in the middle of the test.
    std::unique_ptr<GfmtFileDatabaseTool> first(new GfmtFileDatabaseTool(fType, kToolTestModule, GBuffer("Busy")));
    EXPECT_EQ(first->GetOrdering()->GetMode(), GfmFileDatabase::kModeAlphabetic);
    {
        // The group belongs to the first tool while that one lives. The second runs on defaults,
        // without a settings location or a cache folder.
        GfmtFileDatabaseTool second(fType, kToolTestModule, GBuffer("Busy"));
        EXPECT_EQ(second.GetOrdering()->GetMode(), GfmFileDatabase::kModeManual);  // not loaded
        int32_t module = 0;
        GBuffer group;
        EXPECT_FALSE(second.GetSettingsLocation(module, group));
        EXPECT_TRUE(second.GetCacheFolder().GetString().IsEmpty());
        // A change that would be stored by a tool with a group. Here it must not reach the module,
        // or two tools would overwrite each other's settings.
        second.GetSelection()->SelectSingle(Path("x.kxl"));
    }
    EXPECT_FALSE(Has("Busy_Selection", "Path0"));  // nor saved
    // Destroying the owner releases the group, so the third tool can load from it again.
    first.reset();
    GfmtFileDatabaseTool third(fType, kToolTestModule, GBuffer("Busy"));
    EXPECT_EQ(third.GetOrdering()->GetMode(), GfmFileDatabase::kModeAlphabetic);
}

TEST_F(GfmtFileDatabaseToolTest, CacheFolderNamesAndTheStartUpConfiguration) {
    {
        GfmtFileDatabaseTool tool(fType, kToolTestModule, GBuffer("Ab:c/d"));
        // Colon and slash become underscores: "Ab:c/d" would otherwise open a folder level of its
        // own.
        EXPECT_EQ(tool.GetCacheFolder(), PathOf(CacheRoot() + "/Ab_c_d"));
        EXPECT_EQ(tool.GetBuiltInDatabases()->GetCacheRoot(), PathOf(CacheRoot() + "/Ab_c_d/BuiltIn"));
        EXPECT_EQ(tool.GetAdditionalDatabases()->GetCacheRoot(), PathOf(CacheRoot() + "/Ab_c_d/Additional"));
    }
    {
        // Module 0 and no base group: defaults, no settings, no caches.
        MakeFolder("Local");
        GfmtFileDatabaseTool tool(fType, 0, GBuffer());
        int32_t module = 5;
        GBuffer group;
        EXPECT_FALSE(tool.GetSettingsLocation(module, group));
        EXPECT_TRUE(tool.GetCacheFolder().GetString().IsEmpty());
        tool.GetBuiltInDatabases()->Add(Path("Local"), GString("Local"), false);
        EXPECT_TRUE(tool.GetBuiltInDatabases()->GetCache(0).GetString().IsEmpty());
        // A change that a tool with a base group would store when it ends; the check for groups
        // below shows that it is dropped.
        tool.GetOrdering()->ToggleMode();
    }
    // Asking for the cache folders does not create them, and no database was added that would have
    // needed one.
    EXPECT_FALSE(Exists(CacheRoot() + "/Ab_c_d"));
    GTable<GBuffer> groups;
    fModule->GetGroupNames(groups);
    // Covers both tools: the first had a group but nothing to save, the second had changes but no
    // group.
    EXPECT_EQ(groups.Count(), 0);
}

TEST_F(GfmtFileDatabaseToolTest, PathSignalRefreshesTheDatabaseAndTheRegistryForgetsGoneTools) {
    MakeFolder("Root");
    std::unique_ptr<GfmtFileDatabaseTool> tool(new GfmtFileDatabaseTool(fType, 0, GBuffer()));
    tool->GetBuiltInDatabases()->Add(Path("Root"), GString("Root"), false);
    GfmFileDatabase* db = tool->GetFileDatabase();
    // The folder is still empty when it is added, so the file below can only appear through the
    // signal.
    EXPECT_EQ(Names(db->GetRootNode(0)), "");
    // Written directly to disk, past the tool and its database.
    MakeList("Root/new.kxl");
    // Whoever changes a file outside the database sends its path on this signal, and the database
    // brings itself up to date.
    GSignal<GPathName>::Get(GfmtFileDatabaseTool::kPathChangedSignal)->Send(Path("Root/new.kxl"));
    EXPECT_EQ(Names(db->GetRootNode(0)), "new.kxl");

    GfmtFileDatabaseTool::Register(fType, tool.get());
    EXPECT_EQ(GfmtFileDatabaseTool::FindForFileType(fType), tool.get());
    {
        // A copy shares the components but listens to nothing.
        GfmtFileDatabaseTool copy(*tool);
        // The same object and not an equal one: a change made through either tool is seen by both.
        EXPECT_EQ(copy.GetFileDatabase(), db);
        EXPECT_EQ(copy.GetSelection(), tool->GetSelection());
        int32_t module = 0;
        GBuffer group;
        EXPECT_FALSE(copy.GetSettingsLocation(module, group));
    }
    // The copy has been destroyed by now, and the shared database still works for the original.
    EXPECT_EQ(Names(db->GetRootNode(0)), "new.kxl");
    tool.reset();
    // The destructor takes the tool out of the registry, so a lookup afterwards gives null and not
    // a dangling pointer.
    EXPECT_EQ(GfmtFileDatabaseTool::FindForFileType(fType), nullptr);
}

TEST_F(GfmtFileDatabaseToolTest, DialogStatesReadAndWriteTheirTexts) {
    // Another test in the same process may already have registered the user module. It is
    // registered here, and unregistered at the end, only when it was absent.
    const bool ownUser = GPrefModule::GetModule(GPrefModule::kUserModule) == nullptr;
    if (ownUser) GPrefModule::Register(GPrefModule::kUserModule, new GPrefMemoryModule(), true);
    GPrefModule* user = GPrefModule::GetModule(GPrefModule::kUserModule);
    const GBuffer group(GfmtPreferences::kGroup);
    GfmtPreferences& prefs = GfmtPreferences::Instance();
    struct Case {
        const char* stored;
        GTriState expected;
    };
    // Only the exact lower-case texts "true" and "false" decide. An absent key, an unknown word
    // and "TRUE" all mean ask.
    const Case cases[] = {{nullptr, kTriStateAsk},     {"ask", kTriStateAsk},  {"maybe", kTriStateAsk},
                          {"true", kTriStateTrue},     {"false", kTriStateFalse}, {"TRUE", kTriStateAsk}};
    for (const Case& c : cases) {
        // Removed in each round, so the absent case is really absent and no case sees the value of
        // the one before.
        user->Remove(group, GBuffer("EditLotsOfFilesWarning"));
        if (c.stored) user->Set(group, GBuffer("EditLotsOfFilesWarning"), GString(c.stored));
        EXPECT_EQ(prefs.GetEditLotsOfFilesWarning(), c.expected) << (c.stored ? c.stored : "(absent)");
    }
    // Made after the read loop, so it counts only what the setters below send.
    ToolTestSignal105 signal;
    prefs.SetUseLocalInstead(kTriStateTrue);
    EXPECT_EQ(Text(user->Get(group, GBuffer("UseLocalInstead"))), "true");
    EXPECT_EQ(signal.count, 1);
    prefs.SetRemoveFromFavoritesWarning(kTriStateAsk);
    // Ask is stored as a text of its own; the key is not removed, even though an absent key would
    // read the same.
    EXPECT_EQ(Text(user->Get(group, GBuffer("RemoveFromFavoritesWarning"))), "ask");
    prefs.SetRemoveFromFavoritesWarning(kTriStateFalse);
    EXPECT_EQ(prefs.GetRemoveFromFavoritesWarning(), kTriStateFalse);
    EXPECT_EQ(prefs.GetUseLocalInstead(), kTriStateTrue);
    // One signal for each of the three setter calls; the getters in between send none.
    EXPECT_EQ(signal.count, 3);
    // When the module belonged to someone else it lives on, so the group must not be left in it.
    user->RemoveGroup(group);
    if (ownUser) GPrefModule::Unregister(GPrefModule::kUserModule);
}

TEST_F(GfmtFileDatabaseToolTest, ToolTextsAreRegistered) {
    GfmtFileDatabaseTool tool(fType, 0, GBuffer());
    struct Case {
        int32_t id;
        const char* text;
    };
    const Case cases[] = {
        {11023000, "copy"},
        {11023001, "Favorites"},
        {11023002, "Recent"},
        {11023010, "Save failed"},
        {11023011, "The changes could not be saved in this location."},
        {11023013, "Changes can not be saved in a read-only location. Do you want to save in the \"Local\" "
                   "category instead?"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(GStringTable::GetString(c.id)), c.text) << c.id;
}

// --- Database lists and their caches -------------------------------------

TEST_F(GfmtFileDatabaseToolTest, CachesAreNamedAfterTheirFoldersAndDeletedWithTheirSiblings) {
    // Two different folders with the same last name, so their cache names would collide.
    MakeFolder("one/Actions");
    MakeFolder("two/Actions");
    GfmtFileDatabaseTool tool(fType, kToolTestModule, GBuffer("Names"));
    GfmtAdditionalDatabases* list = tool.GetAdditionalDatabases();
    const std::string root = CacheRoot() + "/Names/Additional";
    list->Add(Path("one/Actions"), GString("A"), false);
    list->Add(Path("two/Actions"), GString("B"), false);
    EXPECT_EQ(list->GetCache(0), PathOf(root + "/Actions"));
    // "Actions" is taken by the first database, so the second one gets the number 2 appended to
    // its base.
    EXPECT_EQ(list->GetCache(1), PathOf(root + "/Actions2"));
    EXPECT_TRUE(Exists(root + "/Actions_all"));
    EXPECT_TRUE(Exists(root + "/Actions2_all"));

    // What belongs to a cache base.
    struct Case {
        const char* entry;
        bool belongs;
    };
    // An entry belongs when its name is the base itself or the base followed by an underscore. A
    // plain prefix test would also accept Local2_all, which is the cache of another database whose
    // base is Local2.
    const Case cases[] = {{"Local", true},       {"Local_all", true}, {"Local_enUS", true},
                          {"Local2_all", false}, {"LocalX", false},   {"Loca_all", false}};
    for (const Case& c : cases)
        EXPECT_EQ(GfmtDatabases::BelongsTo(PathOf(root + "/" + c.entry), PathOf(root + "/Local")), c.belongs)
            << c.entry;
    // The folder must match too: the same name one level down does not belong.
    EXPECT_FALSE(GfmtDatabases::BelongsTo(PathOf(root + "/sub/Local_all"), PathOf(root + "/Local")));

    MakeFolder("Local");
    list->Add(Path("Local"), GString("L"), false);
    ASSERT_EQ(list->GetCache(2), PathOf(root + "/Local"));
    // Local_enUS is a sibling that has to go with the database. The other two only begin with the
    // same letters and have to stay.
    for (const char* name : {"Local_enUS", "Local2_all", "LocalX"}) Touch(root + "/" + name);
    // Removes the list entry together with the cache files of its base.
    list->Remove(2);
    EXPECT_FALSE(Exists(root + "/Local_all"));
    EXPECT_FALSE(Exists(root + "/Local_enUS"));
    EXPECT_TRUE(Exists(root + "/Local2_all"));
    EXPECT_TRUE(Exists(root + "/LocalX"));
    EXPECT_TRUE(Exists(root + "/Actions_all"));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(RootNames(*tool.GetFileDatabase()), "Actions,Actions");

    // Out of range: ignored.
    list->Remove(7);
    // Reading outside the list gives an empty path and false, for an index past the end as well as
    // for a negative one.
    EXPECT_TRUE(list->GetPath(7).GetString().IsEmpty());
    EXPECT_FALSE(list->IsReadOnly(-1));
    // Inserting at 10 into a list of two appends.
    list->Insert(10, Path("Local"), GString("L"), false, GPathName());
    EXPECT_EQ(list->GetPath(2), Path("Local"));
    EXPECT_EQ(RootNames(*tool.GetFileDatabase()), "Actions,Actions,Local");
}

TEST_F(GfmtFileDatabaseToolTest, ACacheBaseOutsideTheCacheRootIsNeverDeleted) {
    // Settings may name any folder as a cache: the user's documents here.
    const std::string documents = fScratch.File("Documents");
    mkdir(documents.c_str(), 0700);
    // These names are chosen to fit the deletion rule. Documents_all and Documents_notes would
    // belong to the base "Documents", and letter_all to a base "letter", so accepting one of the
    // stored bases below would cost a file.
    Touch(documents + "/letter.txt");
    Touch(documents + "/letter_all");
    Touch(fScratch.File("Documents_all"));
    Touch(fScratch.File("Documents_notes"));
    MakeFolder("Shared");
    Put("Out_Additional", "Path0", File("Shared"));
    // The plain case: a base that lies openly outside the cache root.
    Put("Out_Additional", "Cache0", documents);
    Put("Out_Additional", "Path1", File("Shared"));
    // The text begins with the cache root but climbs out of it with "..", so comparing the
    // beginnings of the paths would not be enough.
    Put("Out_Additional", "Cache1", CacheRoot() + "/Out/Additional/../../../../../Documents");
    // A base in a folder below the root may lead anywhere through a link.
    GFileSystem::CreateFolder(PathOf(CacheRoot() + "/Out/Additional"));
    symlink(documents.c_str(), (CacheRoot() + "/Out/Additional/link").c_str());
    Put("Out_Additional", "Path2", File("Shared"));
    // By its text this base lies below the root, without any "..". Only the link leads from there
    // into the documents.
    Put("Out_Additional", "Cache2", CacheRoot() + "/Out/Additional/link/letter");
    Put("Out_BuiltIn", "Path0", File("Shared"));
    Put("Out_BuiltIn", "Cache0", documents);
    {
        GfmtFileDatabaseTool tool(fType, kToolTestModule, GBuffer("Out"));
        GfmtAdditionalDatabases* list = tool.GetAdditionalDatabases();
        ASSERT_EQ(list->GetCount(), 3);
        // None of the stored bases is taken over. Each entry gets a new one directly in the cache
        // root of its list, named after the folder Shared and numbered from the second on.
        EXPECT_EQ(list->GetCache(0), PathOf(CacheRoot() + "/Out/Additional/Shared"));
        EXPECT_EQ(list->GetCache(1), PathOf(CacheRoot() + "/Out/Additional/Shared2"));
        EXPECT_EQ(list->GetCache(2), PathOf(CacheRoot() + "/Out/Additional/Shared3"));
        EXPECT_TRUE(Exists(CacheRoot() + "/Out/Additional/Shared_all"));
        // Shared has a remembered cache in the built-in settings, but that one lies outside as
        // well, so a new base is chosen here too.
        tool.GetBuiltInDatabases()->InsertPath(0, Path("Shared"));
        EXPECT_EQ(tool.GetBuiltInDatabases()->GetCache(0), PathOf(CacheRoot() + "/Out/BuiltIn/Shared"));
        // Removing an entry is what deletes cache files, so these calls are where a wrongly
        // accepted base would do its damage.
        tool.GetBuiltInDatabases()->Remove(0);
        // From the back, so that the indices of the remaining entries stay valid.
        list->Remove(2);
        list->Remove(1);
        list->Remove(0);
        // The entry's own cache is still deleted, so the documents below are not spared just
        // because nothing is deleted at all.
        EXPECT_FALSE(Exists(CacheRoot() + "/Out/Additional/Shared_all"));
    }
    EXPECT_TRUE(Exists(documents + "/letter.txt"));
    EXPECT_TRUE(Exists(documents + "/letter_all"));
    EXPECT_TRUE(Exists(fScratch.File("Documents_all")));
    EXPECT_TRUE(Exists(fScratch.File("Documents_notes")));
    GfmReadOnlyFiles::Instance().Remove(Path("Shared"));
}

TEST_F(GfmtFileDatabaseToolTest, AdditionalListsArePaddedOnLoad) {
    for (const char* name : {"a", "b", "c"}) MakeFolder(name);
    // Stores the folders a, b and c as Path0 to Path2; 'a' + i picks the letter.
    for (int i = 0; i < 3; ++i) Put("Pad_Additional", "Path" + std::to_string(i), File(std::string(1, char('a' + i))));
    Put("Pad_Additional", "Name0", "First");
    Put("Pad_Additional", "Name1", "Second");
    // Lies behind the gap at Name2. Reading ends there, so this name is never seen.
    Put("Pad_Additional", "Name5", "Beyond");
    {
        GfmtFileDatabaseTool tool(fType, kToolTestModule, GBuffer("Pad"));
        GfmtAdditionalDatabases* list = tool.GetAdditionalDatabases();
        // The paths decide how many databases there are; the other lists are filled up to that
        // count.
        ASSERT_EQ(list->GetCount(), 3);
        // Filling the gaps counts as a change, and this is what makes the destructor write the
        // completed lists.
        EXPECT_TRUE(list->IsModified());
        // The third database has no stored name and takes that of its folder.
        const char* expected[] = {"First", "Second", "c"};
        for (int i = 0; i < 3; ++i) {
            GString name;
            list->GetName(i, name);
            EXPECT_EQ(Text(name), expected[i]);
            // No ReadOnly key is stored at all, and the missing entries are filled with false.
            EXPECT_FALSE(list->IsReadOnly(i));
        }
    }
    // Written back at destruction although nobody changed it.
    EXPECT_EQ(Stored("Pad_Additional", "Name2"), "c");
    EXPECT_EQ(Stored("Pad_Additional", "ReadOnly2"), "false");
    EXPECT_EQ(Stored("Pad_Additional", "Cache2"), CacheRoot() + "/Pad/Additional/c");
    EXPECT_TRUE(Exists(CacheRoot() + "/Pad/Additional/c_all"));
}

TEST_F(GfmtFileDatabaseToolTest, BuiltInListRemembersCachesOfExistingFolders) {
    MakeFolder("Kept");
    MakeFolder("Listed");
    const std::string root = CacheRoot() + "/Mem/BuiltIn";
    GFileSystem::CreateFolder(PathOf(root));
    // The cache files are made by hand, so the test can tell which ones the tool keeps. The folder
    // Gone does not exist, and Stray_all is not named in the settings.
    for (const char* name : {"Kept_all", "Gone_all", "Listed_all", "Stray_all"}) Touch(root + "/" + name);
    Put("Mem_BuiltIn", "Path0", File("Kept"));
    Put("Mem_BuiltIn", "Cache0", root + "/Kept");
    Put("Mem_BuiltIn", "Path1", File("Gone"));
    Put("Mem_BuiltIn", "Cache1", root + "/Gone");
    Put("Mem_BuiltIn", "Path2", File("Listed"));
    Put("Mem_BuiltIn", "Cache2", root + "/Listed");
    {
        GfmtFileDatabaseTool tool(fType, kToolTestModule, GBuffer("Mem"));
        EXPECT_FALSE(Exists(root + "/Stray_all"));  // purged: no listed cache
        GfmtBuiltInDatabases* list = tool.GetBuiltInDatabases();
        // The stored entries are only remembered caches. The databases themselves have to be added
        // anew by the program at each start.
        EXPECT_EQ(list->GetCount(), 0);
        // The folder matches a remembered entry, so its existing cache is used again and no second
        // one is made.
        list->Add(Path("Listed"), GString("Listed"), true);
        EXPECT_EQ(list->GetCache(0), PathOf(root + "/Listed"));  // found again
        EXPECT_TRUE(list->Contains(Path("Listed")));
        EXPECT_TRUE(list->IsReadOnly(0));
    }
    // Kept was not added this time, but its folder still exists, so its cache waits for a later
    // start.
    EXPECT_TRUE(Exists(root + "/Kept_all"));
    // With the folder missing, the stored entry does not protect its cache.
    EXPECT_FALSE(Exists(root + "/Gone_all"));
    EXPECT_TRUE(Exists(root + "/Listed_all"));
    // The databases in the list are written first and the remembered ones after them. Listed moves
    // from index 2 to 0, Kept follows at 1.
    EXPECT_EQ(Stored("Mem_BuiltIn", "Path0"), File("Listed"));
    EXPECT_EQ(Stored("Mem_BuiltIn", "Path1"), File("Kept"));
    EXPECT_EQ(Stored("Mem_BuiltIn", "Cache1"), root + "/Kept");
    // Three entries were stored and two are left, since Gone is dropped. The key of the third must
    // go as well.
    EXPECT_FALSE(Has("Mem_BuiltIn", "Path2"));
    GfmReadOnlyFiles::Instance().Remove(Path("Listed"));
}

TEST_F(GfmtFileDatabaseToolTest, BuiltInRootsComeBeforeAdditionalRoots) {
    for (const char* name : {"A", "B", "C", "X", "Y"}) MakeFolder(name);
    GfmtFileDatabaseTool tool(fType, 0, GBuffer());
    GfmtBuiltInDatabases* builtIn = tool.GetBuiltInDatabases();
    GfmtAdditionalDatabases* additional = tool.GetAdditionalDatabases();
    builtIn->Add(Path("A"), GString("A"), false);
    builtIn->Add(Path("B"), GString("B"), false);
    additional->Add(Path("X"), GString("X"), false);
    // Index 2 is the end of the built-in list, but X already stands there among the roots. C has
    // to be put in front of it.
    builtIn->Insert(2, Path("C"), GString("C"), false, GPathName());
    EXPECT_EQ(RootNames(*tool.GetFileDatabase()), "A,B,C,X");
    // The index counts within the additional list. With three built-in databases before it, index
    // 1 there is the fifth root.
    additional->InsertPath(1, Path("Y"));
    EXPECT_EQ(RootNames(*tool.GetFileDatabase()), "A,B,C,X,Y");
    GString name;
    additional->GetName(1, name);
    // InsertPath() is given no name, so the folder's own name is used.
    EXPECT_EQ(Text(name), "Y");
    additional->ChangePath(0, Path("A"));
    EXPECT_EQ(additional->GetPath(0), Path("A"));
    additional->GetName(0, name);
    EXPECT_EQ(Text(name), "X");  // the display name stays with the database
    additional->SetReadOnly(1, true);
    EXPECT_TRUE(additional->IsReadOnly(1));
    // Undone because the mark would otherwise stay behind after the test.
    additional->SetReadOnly(1, false);
}

// --- Selection, ordering, rename ------------------------------------------

TEST_F(GfmtFileDatabaseToolTest, SelectionAsksBeforeEveryChange) {
    MakeList("a.kxl");
    MakeList("b.kxl");
    GfmtFileDatabaseTool tool(fType, 0, GBuffer());
    GfmtSelection* selection = tool.GetSelection();
    ToolTestObserver observer;
    selection->Attach(&observer);
    EXPECT_TRUE(selection->SelectSingle(Path("a.kxl")));
    // 10 is the question before the change, 0 the report after it.
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{10, 0}));
    observer.codes.clear();
    // Selecting what is already selected is no change: the result is false and nobody is even
    // asked.
    EXPECT_FALSE(selection->SelectSingle(Path("a.kxl")));
    EXPECT_TRUE(observer.codes.empty());

    ToolTestVeto veto(selection);
    selection->Attach(&veto);
    // Refused by the attached observer, so the selection keeps its single entry.
    EXPECT_FALSE(selection->Add(Path("b.kxl")));
    GTable<GPathName> selected;
    selection->GetSelection(selected, false);
    EXPECT_EQ(selected.Count(), 1);
    veto.veto = false;
    EXPECT_TRUE(selection->Add(Path("b.kxl")));  // the veto was cleared
    // The observers are declared after the tool and are destroyed before it, so they have to be
    // detached by hand. The selection would otherwise keep pointers to dead objects.
    selection->Detach(&veto);

    observer.codes.clear();
    selection->GetSelection(selected, false);
    // The same paths again, without and then with the second argument. Only true makes the
    // selection ask and report although nothing differs.
    EXPECT_FALSE(selection->SetSelection(selected, false));
    EXPECT_TRUE(observer.codes.empty());
    EXPECT_TRUE(selection->SetSelection(selected, true));
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{10, 0}));
    EXPECT_TRUE(selection->IsModified());
    selection->Detach(&observer);
}

TEST_F(GfmtFileDatabaseToolTest, SelectionQueriesAndFollowingTheDatabase) {
    MakeList("one/a.kxl");
    MakeList("one/b.kxl");
    MakeList("two/c.kxl");
    GfmtFileDatabaseTool tool(fType, 0, GBuffer());
    // Path("") is the scratch folder itself, so the files made above are all below one root.
    tool.GetBuiltInDatabases()->Add(Path(""), GString("db"), false);
    GfmFileDatabase* db = tool.GetFileDatabase();
    GfmtSelection* selection = tool.GetSelection();

    GTable<GPathName> paths;
    paths.Append(Path("one"));
    paths.Append(Path("one/a.kxl"));
    ASSERT_TRUE(selection->SetSelection(paths, false));
    GTable<GPathName> expanded;
    // The folder is replaced by its files. a.kxl is selected both by itself and through its
    // folder, yet it appears only once.
    selection->GetSelection(expanded, true);
    ASSERT_EQ(expanded.Count(), 2);
    EXPECT_EQ(expanded[0], Path("one/a.kxl"));
    EXPECT_EQ(expanded[1], Path("one/b.kxl"));
    GfmIndexPath target;
    // With true, several entries are accepted as long as they lead to one collection. The folder
    // "one" and a file inside it both lead to "one".
    ASSERT_TRUE(selection->GetTargetCollection(target, true));
    GfmIndexPath one;
    ASSERT_TRUE(db->FindIndexPath(Path("one"), one));
    // Equal depth alone does not identify the folder; the next line compares the collection
    // itself.
    EXPECT_EQ(target.Count(), one.Count());
    EXPECT_EQ(selection->GetTargetCollection(true), db->GetCollection(one));
    EXPECT_FALSE(selection->GetTargetCollection(target, false));  // two selected
    EXPECT_TRUE(selection->HasCollection());
    GTable<GfmFileSingle*> files;
    EXPECT_TRUE(selection->GetSelectedFiles(files));
    // Counts only files selected directly. The folder is not expanded here, so b.kxl is missing.
    EXPECT_EQ(files.Count(), 1);

    paths.RemoveAll();
    paths.Append(Path("one/a.kxl"));
    paths.Append(Path("two/c.kxl"));
    ASSERT_TRUE(selection->SetSelection(paths, false));
    // The two files lie in different folders, so there is no common collection even when several
    // entries are allowed.
    EXPECT_FALSE(selection->GetTargetCollection(target, true));
    EXPECT_FALSE(selection->HasCollection());
    EXPECT_FALSE(selection->HasRootOrMounted());
    // Mounting is enough to change the answer; the selection stays as it was.
    tool.GetMounting()->Mount(Path("two/c.kxl"));
    EXPECT_TRUE(selection->HasRootOrMounted());

    GPathName single;
    // Following the database: a deleted selected file leaves the selection.
    db->Attach(selection);
    ToolTestObserver observer;
    selection->Attach(&observer);
    GfmIndexPath c;
    ASSERT_TRUE(db->FindIndexPath(Path("two/c.kxl"), c));
    ASSERT_TRUE(db->Delete(c, false));
    GTable<GPathName> now;
    selection->GetSelection(now, false);
    ASSERT_EQ(now.Count(), 1);
    EXPECT_EQ(now[0], Path("one/a.kxl"));
    // Looks only for the change code, because the other codes sent along the way are not what this
    // check is about.
    EXPECT_NE(std::find(observer.codes.begin(), observer.codes.end(), 0), observer.codes.end());
    selection->Detach(&observer);
    db->Detach(selection);

    // A renamed selected file stays selected under its new path.
    db->Attach(selection);
    ASSERT_TRUE(selection->SelectSingle(Path("one/b.kxl")));
    // The new name is given without an extension; the file keeps its own and becomes bee.kxl.
    ASSERT_TRUE(db->Rename(Path("one/b.kxl"), GString("bee")));
    ASSERT_TRUE(selection->GetSingle(single));
    EXPECT_EQ(single, Path("one/bee.kxl"));
    db->Detach(selection);

    // A rebuild (a batch closing) keeps only the paths the database knows.
    paths.RemoveAll();
    // A path that never existed. SetSelection() takes it as it is; only the rebuild below sorts it
    // out.
    paths.Append(Path("one/gone.kxl"));
    paths.Append(Path("one/a.kxl"));
    ASSERT_TRUE(selection->SetSelection(paths, false));
    db->Attach(selection);
    // Changing the sorting mode rebuilds the tree, which is used here to start the clean-up. Of
    // the two paths only a.kxl is left, so GetSingle() succeeds.
    db->SetSortingMode(GfmFileDatabase::kModeAlphabetic);
    ASSERT_TRUE(selection->GetSingle(single));
    EXPECT_EQ(single, Path("one/a.kxl"));
    db->Detach(selection);

    GTable<GfmIndexPath> indexPaths;
    indexPaths.Append(one);
    indexPaths.Append(IP({0, 9, 9}));  // names nothing: selects nothing
    // True although one of the two index paths leads nowhere: the valid one is selected and the
    // other is skipped.
    ASSERT_TRUE(selection->SetSelectionByIndexPaths(indexPaths));
    ASSERT_TRUE(selection->GetSingle(single));
    EXPECT_EQ(single, Path("one"));
    EXPECT_TRUE(selection->GetSingleEntry(false).Get() != nullptr);
}

TEST_F(GfmtFileDatabaseToolTest, MovingUpAndDownInManualOrder) {
    MakeManualFolder("f", {"a.kxl", "b.kxl", "c.kxl", "d.kxl", "e.kxl"});
    // Gives the folder f a neighbour at the root, so that f itself has something to move past near
    // the end of the test.
    MakeList("z.kxl");
    GfmtFileDatabaseTool tool(fType, 0, GBuffer());
    tool.GetBuiltInDatabases()->Add(Path(""), GString("db"), false);
    GfmFileDatabase* db = tool.GetFileDatabase();
    GfmtSelection* selection = tool.GetSelection();
    GfmtOrdering* ordering = tool.GetOrdering();
    GfmIndexPath folder;
    ASSERT_TRUE(db->FindIndexPath(Path("f"), folder));
    // The node stays in use through all the moves, and Names(node) reads its current children each
    // time.
    GfmFileNode* node = db->GetTree().NodeAt(folder);
    ASSERT_EQ(Names(node), "a.kxl,b.kxl,c.kxl,d.kxl,e.kxl");

    // Record the order of the moves the database is asked for.
    struct MoveLog : GObserver {
        // Borrowed from the tool and set below, before the log is attached.
        GfmFileDatabase* db;
        std::vector<int32_t> from;
        using GObserver::Update;
        void Update(GSubject*, int32_t code) override {
            // There may be no current change when a notification arrives, hence the check for null
            // below. For a move, the last index of the path is the position in the folder.
            const GfmTreeChange* change = db->GetTree().GetCurrentChange();
            if (code == GfmFileDatabase::kTreeChanged && change && change->kind == GfmFileTree::kMoveNode)
                from.push_back(change->path[change->path.Count() - 1]);
        }
    } log;
    log.db = db;
    db->Attach(&log);

    GTable<GPathName> paths;
    // Selected in the reverse of their order in the folder, to show that the moves go by position
    // and not by the order of selecting.
    paths.Append(Path("f/d.kxl"));
    paths.Append(Path("f/c.kxl"));
    ASSERT_TRUE(selection->SetSelection(paths, false));
    EXPECT_TRUE(ordering->CanMoveUp());
    ordering->MoveUp();
    // Moving up starts at the top: c goes from 2 to 1, then d from 3 to 2, which gives a,c,d,b,e.
    // Starting with d would only swap the two and then swap them back.
    EXPECT_EQ(log.from, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Names(node), "a.kxl,c.kxl,d.kxl,b.kxl,e.kxl");
    log.from.clear();
    ordering->MoveDown();
    // Moving down starts at the bottom, for the same reason: d goes from 2 to 3, then c from 1 to
    // 2, and the first order is back.
    EXPECT_EQ(log.from, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(Names(node), "a.kxl,b.kxl,c.kxl,d.kxl,e.kxl");
    db->Detach(&log);

    struct Case {
        std::vector<int32_t> last;  // last index of each entry in f
        bool up;
        bool down;
    };
    // The entries move together or not at all. In the last case the third file could go up, but
    // the first one cannot, so the whole selection may only move down.
    const Case cases[] = {{{0}, false, true}, {{4}, true, false}, {{3}, true, true}, {{0, 2}, false, true}};
    for (const Case& c : cases) {
        GTable<GfmIndexPath> indexPaths;
        for (int32_t last : c.last) {
            // The path of a child is the folder's path with the child's index appended.
            GfmIndexPath p = folder;
            p.Append(last);
            indexPaths.Append(p);
        }
        selection->SetSelectionByIndexPaths(indexPaths);
        EXPECT_EQ(ordering->CanMoveUp(), c.up) << c.last[0];
        EXPECT_EQ(ordering->CanMoveDown(), c.down) << c.last[0];
    }
    // No database root, no mounted folder, no fixed database.
    GTable<GfmIndexPath> rootOnly;
    rootOnly.Append(IP({0}));
    selection->SetSelectionByIndexPaths(rootOnly);
    EXPECT_FALSE(ordering->CanMoveDown());
    EXPECT_FALSE(ordering->CanMove(GfmIndexPath(), 2));
    selection->SelectSingle(Path("f"));
    ASSERT_EQ(Names(db->GetRootNode(0)), "z.kxl,f");
    // f is the last entry of the root, so up is its only way. The same call turning false after
    // the mounting is therefore due to the mounting and not to the position.
    EXPECT_TRUE(ordering->CanMoveUp());
    tool.GetMounting()->Mount(Path("f"));
    EXPECT_FALSE(ordering->CanMoveDown());
    EXPECT_FALSE(ordering->CanMoveUp());
    // Only the mounted folder itself is held in place; the files inside it can still be moved.
    selection->SelectSingle(Path("f/c.kxl"));
    EXPECT_TRUE(ordering->CanMoveUp());
    // The argument is the index of the root. From here on nothing below that database moves, not
    // even the file that could a moment ago.
    ordering->AddFixedDatabase(0);
    EXPECT_FALSE(ordering->CanMoveUp());
}

TEST_F(GfmtFileDatabaseToolTest, NothingMovesInAlphabeticOrderAndLoadingTheModeNotifies) {
    // A manual order that differs from the alphabetic one: b is first here, but in the middle once
    // the names are sorted.
    MakeManualFolder("f", {"b.kxl", "a.kxl", "c.kxl"});
    Put("Sort_Ordering", "SortingMode", "Alphabetic");
    {
        GfmtFileDatabaseTool tool(fType, kToolTestModule, GBuffer("Sort"));
        tool.GetBuiltInDatabases()->Add(Path(""), GString("db"), false);
        GfmtOrdering* ordering = tool.GetOrdering();
        EXPECT_EQ(ordering->GetMode(), GfmFileDatabase::kModeAlphabetic);
        // Loading a mode other than the one the database had counts as a change, unlike loading a
        // list.
        EXPECT_TRUE(ordering->IsModified());
        tool.GetSelection()->SelectSingle(Path("f/b.kxl"));
        // By its sorted position b has a neighbour on either side, so only the sorting mode can be
        // what stops it.
        EXPECT_FALSE(ordering->CanMoveUp());
        EXPECT_FALSE(ordering->CanMoveDown());
        ordering->ToggleMode();
        EXPECT_TRUE(ordering->CanMoveDown());  // b leads the manual order again
        EXPECT_FALSE(ordering->CanMoveUp());
    }
    EXPECT_EQ(Stored("Sort_Ordering", "SortingMode"), "Manual");

    // Loading "Alphabetic" over a manual database: 0, 1 and 10, modified.
    GfmFileDatabase db;
    // Built without a tool, so that the observer can be attached before the settings are loaded. A
    // tool would have loaded them in its constructor.
    GfmtSelection selection(&db, nullptr);
    GfmtOrdering ordering(&db, &selection, nullptr);
    ToolTestObserver observer;
    ordering.Attach(&observer);
    Put("Load_Ordering", "SortingMode", "Alphabetic");
    ordering.Load(GBuffer("Load_Ordering"));
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{0, 1, 10}));
    EXPECT_TRUE(ordering.IsModified());
    observer.codes.clear();
    ordering.Load(GBuffer("Missing_Ordering"));  // no key: manual
    EXPECT_EQ(ordering.GetMode(), GfmFileDatabase::kModeManual);
    // Falling back to manual for want of a key sends the same notifications as a stored mode.
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{0, 1, 10}));
    ordering.Detach(&observer);
}

TEST_F(GfmtFileDatabaseToolTest, RenameBeginsEndsAndCommits) {
    MakeList("old.kxl");
    MakeList("other.kxl");
    GfmtFileDatabaseTool tool(fType, 0, GBuffer());
    tool.GetBuiltInDatabases()->Add(Path(""), GString("db"), false);
    GfmtRename* rename = tool.GetRename();
    ToolTestObserver observer;
    rename->Attach(&observer);
    rename->Begin();  // nothing selected
    EXPECT_FALSE(rename->IsRenaming());
    EXPECT_TRUE(observer.codes.empty());
    tool.GetSelection()->SelectSingle(Path("old.kxl"));
    rename->Begin();
    EXPECT_TRUE(rename->IsRenaming());
    // A second start ends the running rename first: 0 for the begin, then 1 for its end and 0 for
    // the new begin.
    rename->Begin();
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{0, 1, 0}));
    // The name comes without an extension, and the file is stored as new.kxl.
    EXPECT_TRUE(rename->Commit(GString("new")));
    EXPECT_TRUE(rename->IsRenaming());  // left to the caller
    EXPECT_TRUE(Exists(File("new.kxl")));
    EXPECT_FALSE(Exists(File("old.kxl")));
    rename->End();
    EXPECT_FALSE(rename->IsRenaming());
    // Nothing is being renamed any more, so this call sends nothing: only one more 1 is in the
    // list.
    rename->End();
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{0, 1, 0, 1}));
    rename->Detach(&observer);
}

}  // namespace
