// The XML settings folder: its layout, the root folder, collections on
// disk, import lists, settings files as collections see them, the shared
// mode and a second configurator over the same folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"

using namespace SettingsConfigurator;
using namespace settingstest;

namespace {

// The tests compare whole files byte for byte, so the spaces around the equals sign and the line
// end are part of what the store must write. Files written by hand here start with it too.
const char kDeclaration[] = "<?xml version = \"1.0\" ?>\n";

// Sorts the UTF-8 forms, so that a comparison does not depend on the order in which the folder's
// entries are listed.
std::vector<std::string> Sorted(std::vector<uni16string> names) {
    std::vector<std::string> out;
    for (const uni16string& name : names) out.push_back(U8(name));
    std::sort(out.begin(), out.end());
    return out;
}

// Keeps the stored order and any repeats, unlike Sorted, because the tests check both. The
// collection must not be null, as it is dereferenced at once.
std::vector<std::string> ImportsOf(const RefPtr<Collection>& collection) {
    std::vector<std::string> names;
    for (ImportCollectionIterator it = collection->ImportsBegin(); it != collection->ImportsEnd(); ++it)
        names.push_back(U8(*it));
    return names;
}

}  // namespace

TEST(SettingsFolderTest, DefaultRootIsMadeInTheSharedSettingsFolder) {
    ovtest::ScratchDir dir;
    // Two shared folders are offered, and the root is expected in the first, "machine". Both
    // variables have to be set before the configurator exists, since its constructor already makes
    // the root.
    ovtest::ScopedEnv shared("XDG_CONFIG_DIRS", dir.File("machine") + ":" + dir.File("other"));
    ovtest::ScopedEnv home("XDG_CONFIG_HOME", dir.File("home"));
    ConfiguratorXML configurator;
    EXPECT_TRUE(configurator.shared);
    const std::string root = dir.File("machine/SettingsConfigurator");
    EXPECT_TRUE(Exists(root));
    RefPtr<Collection> top = configurator.GetRootCollection();
    EXPECT_EQ(U8(top->GetName()), "SettingsConfigurator");
    EXPECT_TRUE(Exists(root + "/Settings Folder"));
    // A list without imports is one self-closed element, not an open and close pair.
    EXPECT_EQ(ReadText(root + "/ImportCollections"), std::string(kDeclaration) + "<ImportCollections/>\n");
    // When the shared folder can be used, nothing is made in the user's own.
    EXPECT_FALSE(Exists(dir.File("home/SettingsConfigurator")));
}

TEST(SettingsFolderTest, UnwritableSharedFolderFallsBackToTheUsersOwn) {
    ovtest::ScratchDir dir;
    // A file where the shared folder should be: it cannot be made, also
    // for a user whom permissions do not stop.
    WriteText(dir.File("blocked"), "x");
    ovtest::ScopedEnv shared("XDG_CONFIG_DIRS", dir.File("blocked/xdg"));
    ovtest::ScopedEnv home("XDG_CONFIG_HOME", dir.File("home"));
    // Capturing starts before the configurator is made, because the notice is printed by its
    // constructor.
    testing::internal::CaptureStderr();
    ConfiguratorXML configurator;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the settings are kept in " + dir.File("home/SettingsConfigurator")), std::string::npos) << said;
    // One line end means that the fallback is reported once, on a single line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_EQ(U8(configurator.GetRootCollection()->GetName()), "SettingsConfigurator");
    EXPECT_TRUE(Exists(dir.File("home/SettingsConfigurator/ImportCollections")));
}

TEST(SettingsFolderTest, SetRootFolderTakesACollectionFolderOrMakesOne) {
    Store store;
    const std::string plain = store.Scratch("plain");
    const std::string collection = store.Scratch("collection");
    mkdir(plain.c_str(), 0700);
    mkdir(collection.c_str(), 0700);
    WriteText(collection + "/ImportCollections", std::string(kDeclaration) + "<ImportCollections/>\n");

    ConfiguratorXML own;
    // The folder holds an ImportCollections file, so it becomes the root itself and gives the root
    // collection its name.
    EXPECT_TRUE(own.SetRootFolder(FolderSpec(collection)));
    EXPECT_EQ(U8(own.GetRootCollection()->GetName()), "collection");
    // The same folder is accepted further down by a configurator that has no root yet. Here one is
    // already in use, so the call is refused before anything is made in the folder.
    EXPECT_FALSE(own.SetRootFolder(FolderSpec(plain)));
    EXPECT_FALSE(Exists(plain + "/SettingsConfigurator"));

    ConfiguratorXML made;
    // A folder that does not exist is refused, not made. The failure does not use up the
    // configurator: the next call on it succeeds.
    EXPECT_FALSE(made.SetRootFolder(FolderSpec(store.Scratch("missing"))));
    EXPECT_TRUE(made.SetRootFolder(FolderSpec(plain)));
    // Without an ImportCollections file the folder only serves as the parent, and a
    // SettingsConfigurator folder is made inside it.
    EXPECT_TRUE(Exists(plain + "/SettingsConfigurator"));
    EXPECT_EQ(U8(made.GetRootCollection()->GetName()), "SettingsConfigurator");
}

TEST(SettingsFolderTest, ChildCollectionsAreTheFoldersButTheSettingsFolder) {
    Store store;
    auto configurator = store.Open();
    RefPtr<Collection> top = configurator->GetRootCollection();
    // This name differs from the reserved "Settings Folder" in case alone. It must be listed as an
    // ordinary collection, so the exclusion has to compare case exactly, although looking up a
    // collection ignores case.
    mkdir((store.Root() + "/settings folder").c_str(), 0700);
    mkdir((store.Root() + "/Proofing").c_str(), 0700);
    WriteText(store.Root() + "/notes.txt", "ignored");
    // Folders made by others are seen once the configurator reloads (as
    // every GetConfigurator does).
    configurator->Reload();
    EXPECT_EQ(Sorted(top->GetCollectionNames()), (std::vector<std::string>{"Proofing", "settings folder"}));
    RefPtr<Collection> proofing = top->GetCollection(u"PROOFING");
    ASSERT_TRUE(proofing);
    EXPECT_EQ(U8(proofing->GetName()), "Proofing");
    // Both spellings must give the same object. Two objects for one folder could hold different
    // states of it.
    EXPECT_EQ(top->GetCollection(u"proofing"), proofing);
    // The folder was made bare by mkdir. By the time the collection has been handed out, its
    // settings folder and import list have been added.
    EXPECT_TRUE(Exists(store.Root() + "/Proofing/Settings Folder"));
    EXPECT_TRUE(Exists(store.Root() + "/Proofing/ImportCollections"));
    EXPECT_FALSE(top->GetCollection(u"Missing"));
}

TEST(SettingsFolderTest, CollectionNamesAreUniqueInTheTree) {
    Store store;
    auto configurator = store.Open();
    RefPtr<Collection> top = configurator->GetRootCollection();
    RefPtr<Collection> a = top->CreateCollection(u"A");
    RefPtr<Collection> b = top->CreateCollection(u"B");
    ASSERT_TRUE(a->CreateCollection(u"Shared"));
    // "Shared" already exists below A, and a name may occur once in the whole tree, not once per
    // parent. The refusal gives null and must leave no folder behind.
    EXPECT_FALSE(b->CreateCollection(u"Shared"));
    EXPECT_FALSE(Exists(store.Root() + "/B/Shared"));
    // Within the same parent, asking for an existing name is no error: it returns the collection
    // already there, whatever the case.
    EXPECT_EQ(a->CreateCollection(u"SHARED"), a->GetCollection(u"Shared"));
}

TEST(SettingsFolderTest, ImportListFileIsWrittenAndReadAsStored) {
    Store store;
    auto configurator = store.Open();
    RefPtr<Collection> top = configurator->GetRootCollection();
    RefPtr<Collection> c = top->CreateCollection(u"C");
    const std::string file = store.Root() + "/C/ImportCollections";
    c->AddImport(u"A");
    c->AddImport(u"B");
    // "a" counts as a repeat of "A", so the file keeps two entries, with the spelling that came
    // first. Each change reaches the disk at once; no Save is called before the file is read.
    c->AddImport(u"a");
    EXPECT_EQ(ReadText(file), std::string(kDeclaration) +
                                  "<ImportCollections>\n\t<Import Value=\"A\"/>\n\t<Import Value=\"B\"/>\n"
                                  "</ImportCollections>\n");
    struct stat before;
    stat(file.c_str(), &before);
    c->RemoveImport(u"Z");
    struct stat after;
    stat(file.c_str(), &after);
    // An unchanged inode shows that the file was not replaced: removing a name that is not in the
    // list must not cause a write.
    EXPECT_EQ(before.st_ino, after.st_ino);
    c->RemoveImport(u"b");
    EXPECT_EQ(ImportsOf(c), (std::vector<std::string>{"A"}));

    // A name longer than the buffer is cut before the character that does
    // not fit (three bytes each: 682 fit in 2,047).
    uni16string longName(700, u'\u20AC');
    // 700 characters need 2,100 bytes. After 682 of them 2,046 bytes are used, and the one byte
    // left cannot hold any part of the next character that would be valid alone.
    c->AddImport(longName);
    const std::string text = ReadText(file);
    const std::string cut = U8(uni16string(682, u'\u20AC'));
    EXPECT_NE(text.find("Value=\"" + cut + "\"/>"), std::string::npos);
    // 0xE2 is the first byte of the character in UTF-8, so this catches a whole 683rd character as
    // well as a broken one.
    EXPECT_EQ(text.find(cut + "\xE2"), std::string::npos);

    // Reading takes every child's "Value" whatever its element name, once.
    mkdir((store.Root() + "/D").c_str(), 0700);
    WriteText(store.Root() + "/D/ImportCollections",
              std::string(kDeclaration) + "<List><Import Value=\"X\"/><Other Value=\"Y\"/><Import Value=\"X\"/></List>\n");
    configurator->Reload();
    // "Y" comes from an element with another name, and the second "X" is dropped.
    EXPECT_EQ(ImportsOf(top->GetCollection(u"D")), (std::vector<std::string>{"X", "Y"}));
}

TEST(SettingsFolderTest, SettingsAreFilesOfTheSettingsFolder) {
    Store store;
    auto configurator = store.Open();
    RefPtr<Collection> top = configurator->GetRootCollection();
    RefPtr<Collection> c = top->CreateCollection(u"C");
    // Looking up a missing setting gives null and must not make its file; that is left to
    // CreateSetting.
    EXPECT_FALSE(c->GetSetting("Absent"));
    EXPECT_FALSE(Exists(store.SettingFile("C", "Absent")));
    RefPtr<Setting> made = c->CreateSetting("Inks");
    EXPECT_TRUE(made->IsDefault());
    EXPECT_NE(ReadText(store.SettingFile("C", "Inks")).find("<IsDefault Value=\"true\"/>"), std::string::npos);
    // The first "Inks" in the tree became the default. A later one of the same name does not, even
    // though it sits in the parent collection.
    RefPtr<Setting> second = top->CreateSetting("Inks");
    EXPECT_FALSE(second->IsDefault());
    c->DeleteSetting("Inks");
    EXPECT_FALSE(Exists(store.SettingFile("C", "Inks")));
    // Looking again after the deletion shows that the collection does not bring the setting back
    // from memory.
    EXPECT_FALSE(c->GetSetting("Inks"));
    // Renaming the root is ignored without an error: neither its name nor its folder changes.
    top->Rename(u"Other");
    EXPECT_EQ(U8(top->GetName()), "SettingsConfigurator");
    EXPECT_TRUE(Exists(store.Root()));
}

TEST(SettingsFolderTest, RenamedCollectionKeepsFolderAndNameInAgreement) {
    Store store;
    auto configurator = store.Open();
    RefPtr<Collection> top = configurator->GetRootCollection();
    RefPtr<Collection> c = top->CreateCollection(u"C");
    top->CreateCollection(u"Taken");
    // The name belongs to a sibling, so the rename has no effect. The test learns this from the
    // name, which must still be "C".
    c->Rename(u"Taken");
    EXPECT_EQ(U8(c->GetName()), "C");
    c->Rename(u"Renamed");
    EXPECT_EQ(U8(c->GetName()), "Renamed");
    EXPECT_TRUE(Exists(store.Root() + "/Renamed/ImportCollections"));
    // A setting made after the rename must land in the new folder, so no path from before the
    // rename may be kept.
    c->CreateSetting("S");
    EXPECT_TRUE(Exists(store.SettingFile("Renamed", "S")));
    EXPECT_EQ(Sorted(top->GetCollectionNames()), (std::vector<std::string>{"Renamed", "Taken"}));
}

TEST(SettingsFolderTest, SharedModeRereadsChangedFilesUnlessTheSettingHasChanges) {
    Store store;
    auto configurator = store.Open();
    RefPtr<Collection> top = configurator->GetRootCollection();
    RefPtr<Setting> setting = top->CreateSetting("S");
    setting->GetRootGroup()->SetUInt32("Width", 1);
    // In shared mode the lookup first writes the pending width, which the steps below rely on to
    // find ">1<" in the file. The file then matches the loaded setting, so the same object comes
    // back.
    EXPECT_EQ(top->GetSetting("S"), setting);  // saved on the way
    const std::string file = store.SettingFile("", "S");
    std::string text = ReadText(file);
    ASSERT_NE(text.find(">1<"), std::string::npos);
    const size_t at = text.find(">1<");
    // The new text is as long as the old one, so the file size alone cannot reveal the change.
    WriteText(file, text.replace(at, 3, ">7<"));
    RefPtr<Setting> reread = top->GetSetting("S");
    // The old object is still held by this test, so its address cannot be reused and the
    // comparison is reliable.
    EXPECT_NE(reread, setting);
    EXPECT_EQ(reread->GetRootGroup()->GetUInt32("Width"), 7u);
    // A loaded setting with changes of its own is written over the file.
    reread->GetRootGroup()->SetUInt32("Width", 9);
    text = ReadText(file);
    // The file still holds 7, as the 9 exists in memory only. Now memory says 9 and the file says
    // 8: the lookup must keep the object, write the 9 and lose the 8.
    WriteText(file, text.replace(text.find(">7<"), 3, ">8<"));
    EXPECT_EQ(top->GetSetting("S"), reread);
    EXPECT_NE(ReadText(file).find(">9<"), std::string::npos);
}

TEST(SettingsFolderTest, UnsharedModeKeepsLoadedSettingsAndSavesOnRequest) {
    Store store;
    auto configurator = store.Open(false);
    RefPtr<Collection> top = configurator->GetRootCollection();
    RefPtr<Collection> child = top->CreateCollection(u"Child");
    RefPtr<Setting> setting = child->CreateSetting("S");
    RefPtr<Setting> topSetting = top->CreateSetting("T");
    setting->GetRootGroup()->SetUInt32("Width", 5);
    topSetting->GetRootGroup()->SetUInt32("Height", 6);
    const std::string file = store.SettingFile("Child", "S");
    // Rewriting the file with its own text touches it without changing a value. Without sharing,
    // the lookup must neither read it again nor write the pending 5.
    WriteText(file, ReadText(file));
    EXPECT_EQ(child->GetSetting("S"), setting);
    EXPECT_EQ(ReadText(file).find(">5<"), std::string::npos);
    EXPECT_TRUE(configurator->Save());
    EXPECT_NE(ReadText(file).find(">5<"), std::string::npos);
    EXPECT_NE(ReadText(store.SettingFile("", "T")).find(">6<"), std::string::npos);
    const auto& settings = static_cast<CollectionXML&>(*top).Settings();
    ASSERT_EQ(settings.count("T"), 1u);
    // After saving, the top collection still knows the name "T" but no longer holds the loaded
    // setting, although this test does.
    EXPECT_FALSE(settings.at("T"));

    // Shared: Save writes nothing.
    configurator->SetShared(true);
    setting->GetRootGroup()->SetUInt32("Width", 50);
    // The result is true although nothing is written, so in shared mode it is no sign that changes
    // reached the disk. Synchronize does write them.
    EXPECT_TRUE(configurator->Save());
    EXPECT_EQ(ReadText(file).find(">50<"), std::string::npos);
    EXPECT_TRUE(configurator->Synchronize());
    EXPECT_NE(ReadText(file).find(">50<"), std::string::npos);
}

TEST(SettingsFolderTest, SecondConfiguratorSeesTheFirstsChanges) {
    Store store;
    auto first = store.Open();
    auto second = store.Open();
    RefPtr<Collection> top1 = first->GetRootCollection();
    RefPtr<Collection> top2 = second->GetRootCollection();
    RefPtr<Collection> a1 = top1->CreateCollection(u"A");
    RefPtr<Collection> gone1 = top1->CreateCollection(u"Gone");
    RefPtr<Setting> s1 = a1->CreateSetting("S");

    second->Reload();
    RefPtr<Collection> a2 = top2->GetCollection(u"A");
    ASSERT_TRUE(a2);
    ASSERT_TRUE(top2->GetCollection(u"Gone"));
    // Loading the setting here, before the first configurator changes it, makes the later 42 prove
    // that Reload drops outdated values.
    EXPECT_EQ(a2->GetSetting("S")->GetRootGroup()->GetUInt32("Width"), 0u);

    s1->GetRootGroup()->SetUInt32("Width", 42);
    // The second configurator learns of changes through the files alone, so the 42 has to be on
    // disk before it reloads.
    EXPECT_TRUE(first->Synchronize());
    a1->AddImport(u"Gone");
    gone1.Reset();
    top1->DeleteCollection(u"Gone");

    EXPECT_TRUE(second->Reload());
    // The collection handle was taken before the reload and must stay usable after it.
    EXPECT_EQ(a2->GetSetting("S")->GetRootGroup()->GetUInt32("Width"), 42u);
    EXPECT_EQ(ImportsOf(top2->GetCollection(u"A")), (std::vector<std::string>{"Gone"}));
    EXPECT_FALSE(top2->GetCollection(u"Gone"));
    // The import list keeps the name of a deleted collection; resolving it then simply gives null.
    EXPECT_FALSE(a2->ResolveImport(u"Gone"));
    EXPECT_EQ(Sorted(top2->GetCollectionNames()), (std::vector<std::string>{"A"}));
}

TEST(SettingsFolderTest, EveryWrittenFileIsWellFormed) {
    if (!ovtest::HaveTool("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    Store store;
    {
        // The inner block ends the configurator and all handles before the files are looked at, so
        // anything written on release is checked too.
        auto configurator = store.Open();
        RefPtr<Collection> top = configurator->GetRootCollection();
        // The names and values from here on carry characters that XML must escape or encode, in
        // each place where the store writes text: folder names, imports, group names and values.
        RefPtr<Collection> c = top->CreateCollection(u"Caf\u00E9 & 'x'");
        c->AddImport(u"A&B <\"x\">");
        RefPtr<Setting> s = c->CreateSetting("Odd & 'name'");
        s->AddImport(u"\u00DCber");
        RefPtr<Group> g = s->GetRootGroup()->CreateGroup("G<&>\"'");
        g->SetText("T&", "a<b>&\"c'");
        g->SetUnicode("U", u"\u00E9\u4E2D");
        g->SetFloat("F", 1.25);
        g->SetBool("B", true);
        g->SetBinary("Bin", "\x7F&<>");
        g->CreateGroup("Inner")->SetUInt32("N", 3);
        configurator->Synchronize();
    }
    std::vector<std::string> files;
    std::string all;
    ASSERT_EQ(ovtest::RunToolCapture({"find", store.Root(), "-type", "f"}, all), 0);
    size_t start = 0;
    // Takes the lines that end in a line break, which is how find prints each path.
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        files.push_back(all.substr(start, end - start));
    // Two import lists, the root's and the collection's, and one setting file. Groups live inside
    // the setting file.
    ASSERT_EQ(files.size(), 3u) << all;
    for (const std::string& file : files) {
        EXPECT_EQ(ovtest::RunTool({"xmllint", "--noout", file}), 0) << file;
    }
}
