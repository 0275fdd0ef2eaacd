// What a shared settings folder may hold or be asked for: names that are no
// file names, files cut short, nested without end or unreadable, import
// lists naming paths, link loops, failing writes; and what the store makes
// of its own files' permissions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "SettingsTestSupport.h"

using namespace SettingsConfigurator;
using namespace settingstest;

namespace {

// Lists full paths at every depth, without the folder itself, and sorts them because find promises
// no order. Comparing two listings shows entries that came or went, but not changed contents.
std::vector<std::string> Entries(const std::string& folder) {
    std::string listing;
    ovtest::RunToolCapture({"find", folder, "-mindepth", "1"}, listing);
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(listing.substr(start, end - start));
    std::sort(out.begin(), out.end());
    return out;
}

// The member order matters: each member is initialised from the one before it, and destruction
// runs backwards, so the collections are released before the configurator and the store.
struct HostileStore {
    HostileStore() : configurator(store.Open()), top(configurator->GetRootCollection()), c(top->CreateCollection(u"C")) {}
    Store store;
    std::unique_ptr<ConfiguratorXML> configurator;
    RefPtr<Collection> top;
    RefPtr<Collection> c;
};

}  // namespace

TEST(SettingsHostileTest, NamesThatAreNoFileNamesAreRefusedBeforeAPath) {
    HostileStore f;
    const std::vector<std::string> before = Entries(f.store.Scratch(""));
    // The length is given because the text would otherwise end at the zero in its middle.
    const uni16string zero(u"a\0b", 3);
    const uni16string collectionNames[] = {u"..", u".", u"a/b", u"../escape", zero, u"CON", u"lpt1", u"", u"Settings Folder"};
    for (const uni16string& name : collectionNames) {
        EXPECT_FALSE(f.c->CreateCollection(name)) << U8(name);
        // Renaming must refuse the same names as creating does, and leave the collection as it
        // was.
        f.c->Rename(name);
        EXPECT_EQ(U8(f.c->GetName()), "C");
    }
    const std::string settingNames[] = {"..", "a/b", "../../escape", std::string("a\0b", 3), "NUL", "", "x:y"};
    for (const std::string& name : settingNames) {
        EXPECT_FALSE(f.c->GetSetting(name)) << name;
        // Unlike CreateCollection, this returns an object even for a refused name, so callers need
        // no null check. The object lives in memory only.
        RefPtr<Setting> made = f.c->CreateSetting(name);
        ASSERT_TRUE(made) << name;
        made->GetRootGroup()->SetUInt32("N", 1);
        // A setting without a file is never written.
        EXPECT_FALSE(static_cast<SettingXML*>(made.Get())->Save()) << name;
        f.c->DeleteSetting(name);
    }
    // An import list naming a path resolves nothing and makes nothing.
    f.c->AddImport(u"../x");
    f.c->AddImport(u"..");
    EXPECT_FALSE(f.c->ResolveImport(u"../x"));
    SearchVisitor visitor("S");
    EXPECT_TRUE(f.c->Search(visitor));
    f.configurator->Synchronize();
    // The import list did change, but its path was already in the first listing, so equal listings
    // mean that no name made or removed an entry.
    EXPECT_EQ(Entries(f.store.Scratch("")), before);
}

TEST(SettingsHostileTest, WrittenFilesAreForOwnerAndGroupOnly) {
    HostileStore f;
    RefPtr<Setting> s = f.c->CreateSetting("S");
    f.c->AddImport(u"X");
    s->GetRootGroup()->SetUInt32("N", 1);
    f.configurator->Synchronize();
    for (const std::string& file : {f.store.SettingFile("C", "S"), f.store.Root() + "/C/ImportCollections"}) {
        // The two masks together cover all nine permission bits, so exactly 0660 passes: read and
        // write for owner and group, nothing else.
        EXPECT_EQ(ModeOf(file) & 0660u, 0660u) << file;
        EXPECT_EQ(ModeOf(file) & 0117u, 0u) << file;
    }
    for (const std::string& folder : {f.store.Root(), f.store.Root() + "/C", f.store.Root() + "/C/Settings Folder"}) {
        EXPECT_EQ(ModeOf(folder) & 0770u, 0770u) << folder;
        // Folders are held to less than files: others may not write, but may read or enter, so
        // both 0770 and 0775 pass.
        EXPECT_EQ(ModeOf(folder) & 0002u, 0u) << folder;
    }
}

TEST(SettingsHostileTest, FilesAreReplacedWholeAndAFailedWriteKeepsTheOldOne) {
    HostileStore f;
    RefPtr<Setting> s = f.c->CreateSetting("S");
    auto* setting = static_cast<SettingXML*>(s.Get());
    s->GetRootGroup()->SetUInt32("N", 1);
    ASSERT_TRUE(setting->Save());
    const std::string path = f.store.SettingFile("C", "S");
    const std::string old = ReadText(path);
    struct stat before;
    stat(path.c_str(), &before);

    // A file size limit makes every write of more than a few bytes fail,
    // whoever runs the test.
    s->GetRootGroup()->SetText("Long", std::string(4000, 'x'));
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges.
    small.rlim_cur = 64;
    // Going over the limit raises this signal, which by default ends the process. Ignored, it lets
    // the write fail with an error that Save can report.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved1 = setting->Save();
    // The limit holds for the whole process, so it is lifted before the checks, whose own output
    // might go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved1);
    // The setting stays marked as changed, which lets the second Save below try again.
    EXPECT_TRUE(setting->IsChanged());
    EXPECT_EQ(ReadText(path), old);
    // The old file must be the only entry: a failed write leaves no temporary file behind.
    EXPECT_EQ(Entries(f.store.Root() + "/C/Settings Folder"), (std::vector<std::string>{path}));

    EXPECT_TRUE(setting->Save());
    EXPECT_FALSE(setting->IsChanged());
    struct stat after;
    stat(path.c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed into place
    EXPECT_NE(ReadText(path).find(std::string(4000, 'x')), std::string::npos);
    EXPECT_EQ(Entries(f.store.Root() + "/C/Settings Folder"), (std::vector<std::string>{path}));
}

TEST(SettingsHostileTest, FilesThatCannotBeReadAreNeverOverwritten) {
    HostileStore f;
    // Made only to get the text of a real setting file, which is then cut in half for the first
    // case.
    f.top->CreateSetting("Cut");
    std::string nested;
    // A reader that calls itself once per level would risk running out of stack at 100,000 levels.
    for (int i = 0; i < 100000; ++i) nested += "<Group Name=\"g\">";
    for (int i = 0; i < 100000; ++i) nested += "</Group>";
    const std::string whole = ReadText(f.store.SettingFile("", "Cut"));
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"Cut", whole.substr(0, whole.size() / 2)},
        {"Nested", "<?xml version = \"1.0\" ?>\n<SettingType Value=\"Nested\"><RootGroup>" + nested +
                       "</RootGroup></SettingType>\n"},
        {"Garbage", std::string("\x00\xFF<<<&&&", 9)},
        {"Empty", ""},
    };
    for (const Case& c : cases) {
        const std::string path = f.store.SettingFile("C", c.name);
        WriteText(path, c.text);
        // Reloading makes the lookup below go to the file just written.
        f.configurator->Reload();
        RefPtr<Setting> s = f.c->GetSetting(c.name);
        ASSERT_TRUE(s) << c.name;
        // A new setting's values, in memory only.
        EXPECT_TRUE(s->DoesInherit()) << c.name;
        EXPECT_TRUE(s->GetRootGroup()->GetItemNames().empty()) << c.name;
        s->GetRootGroup()->SetUInt32("N", 1);
        // Saving would replace a file whose contents are unknown with a few new values, so it must
        // fail, and the change stays pending.
        EXPECT_FALSE(static_cast<SettingXML*>(s.Get())->Save()) << c.name;
        EXPECT_TRUE(static_cast<SettingXML*>(s.Get())->IsChanged()) << c.name;
        f.configurator->Synchronize();
        s.Reset();
        f.c->DeleteSetting("unrelated");
        // Saving, synchronizing, releasing the handle and deleting another name have all been
        // tried by now; none may alter a byte.
        EXPECT_EQ(ReadText(path), c.text) << c.name;
    }
}

TEST(SettingsHostileTest, UnreadableSettingFileIsLeftAsItIs) {
    HostileStore f;
    RefPtr<Setting> s = f.c->CreateSetting("Locked");
    s->GetRootGroup()->SetUInt32("N", 7);
    f.configurator->Synchronize();
    s.Reset();
    const std::string path = f.store.SettingFile("C", "Locked");
    const std::string old = ReadText(path);
    chmod(path.c_str(), 0);
    f.configurator->Reload();
    f.c->DeleteSetting("other");
    RefPtr<Setting> again = f.c->GetSetting("Locked");
    ASSERT_TRUE(again);
    // Read when permissions do not stop the reader, else a new setting's
    // values; the file stays as it was either way.
    const uint32_t n = again->GetRootGroup()->GetUInt32("N");
    // Zero is accepted only for an ordinary user. Root can read the file despite its mode and must
    // therefore see the 7.
    EXPECT_TRUE(n == 7u || (n == 0u && geteuid() != 0)) << n;
    again.Reset();
    f.configurator->Synchronize();
    // Access is restored first, because an ordinary user could not read the file for the
    // comparison.
    chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadText(path), old);
}

TEST(SettingsHostileTest, SymbolicLinkLoopsAreNotFollowed) {
    HostileStore f;
    RefPtr<Collection> deep = f.c->CreateCollection(u"Deep");
    // Loop leads from Deep back up to the root, and Back leads from C to C itself. Following
    // either would make a walk through the tree endless.
    ASSERT_EQ(symlink(f.store.Root().c_str(), (f.store.Root() + "/C/Deep/Loop").c_str()), 0);
    ASSERT_EQ(symlink((f.store.Root() + "/C").c_str(), (f.store.Root() + "/C/Back").c_str()), 0);
    f.configurator->Reload();
    EXPECT_TRUE(deep->GetCollectionNames().empty());
    EXPECT_FALSE(deep->GetCollection(u"Loop"));
    // A name that does not exist forces the search through the whole tree, so it returns only if
    // the links are passed over.
    EXPECT_FALSE(f.top->FindDefaultSetting("Missing"));
    EXPECT_FALSE(f.top->FindCollection(u"Missing"));
    // Real folders beside the links are still found, and as the object held since before the
    // reload.
    EXPECT_EQ(f.top->FindCollection(u"Deep"), deep);
    SearchVisitor visitor("Missing");
    EXPECT_TRUE(deep->Search(visitor));
    std::vector<std::string> children;
    for (CollectionIterator it = f.c->CollectionsBegin(); it != f.c->CollectionsEnd(); ++it)
        children.push_back(U8((*it)->GetName()));
    EXPECT_EQ(children, (std::vector<std::string>{"Deep"}));
}
