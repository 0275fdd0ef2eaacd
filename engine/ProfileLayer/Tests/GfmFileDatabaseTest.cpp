// The file database on trees in a private scratch folder: roots and their
// lazy loading, notifications, the cache file, refreshes at idle time after
// changes behind the database's back, link upkeep (rings included), folder
// loops through symbolic links, and the user's operations.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GDate.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GSignal.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileCollection.h"
#include "GfmFileDatabase.h"
#include "GfmFileLink.h"
#include "GfmFileSingle.h"
#include "GfmReadOnlyFiles.h"
#include "GmAcquiredFile.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// Builds engine text from UTF-8 bytes, naming the encoding so that the result does not hang on a
// default. It passes a plain C string, so text after an embedded null character would be lost.
GString DbText(const std::string& utf8) { return GString(utf8.c_str(), GUTF8Encoding::Instance()); }

// Records each notification code in the order it arrives. The using-declaration keeps the base
// class's other Update overloads visible, which the override below would otherwise hide.
class DbTestObserver : public GObserver {
public:
    using GObserver::Update;
    void Update(GSubject*, int32_t code) override { codes.push_back(code); }
    // Grows until a test clears it. Tests that compare codes clear it right after Attach, so that
    // what attaching itself sends does not count.
    std::vector<int32_t> codes;
};

// The time the database sees, moved by hand so that no test has to wait. It is a global because
// the database takes a plain function as its clock, and SetUp sets it back to 0 for each test.
double gDbTestClock = 0;
double DbTestClock() { return gDbTestClock; }

// Gives each test a scratch folder with a database root "db" in it. Caches, import sources and
// export targets lie beside "db", so they never turn up as entries of the tree under test.
class GfmFileDatabaseTest : public gmtest::TempFolderTest {
protected:
    // The base class goes first because the paths below need its scratch folder. XDG_DATA_HOME is
    // the base of the desktop trash folder, so pointing it into the scratch folder keeps deleted
    // test files out of the user's own trash.
    void SetUp() override {
        gmtest::TempFolderTest::SetUp();
        fTrash.reset(new ovtest::ScopedEnv("XDG_DATA_HOME", fScratch.File("xdg")));
        fType = GFileType::FindByKind(kFileTypeActionList);
        fClient = new gmtest::ActionListClient();
        // The registry takes ownership of the client. fClient is kept only to read and reset its
        // counter, and must not be used after UnregisterAll.
        GfmFileBaseFactory::Instance().RegisterClient(fType, fClient, true);
        mkdir(fScratch.File("db").c_str(), 0700);
        gDbTestClock = 0;
    }
    // The registry and the read-only list are singletons that outlive the test, so both are
    // emptied here. A test that stops at a failed ASSERT between locking and unlocking the root
    // would otherwise leave it locked for the next one.
    void TearDown() override {
        GfmFileBaseFactory::Instance().UnregisterAll();
        GfmReadOnlyFiles::Instance().Remove(Path(""));
        fTrash.reset();
        gmtest::TempFolderTest::TearDown();
    }
    std::string File(const std::string& name) const { return fScratch.File("db/" + name); }
    // An empty name stands for the root itself and gets no trailing slash: File("") would give
    // ".../db/", while this gives ".../db".
    GPathName Path(const std::string& name) const {
        return PathOf(name.empty() ? fScratch.File("db") : File(name));
    }
    // The cache sits in "caches" next to "db", not inside the root. Relative paths in a cache
    // therefore start with "../db/".
    GPathName Cache(const std::string& name = "cache") const { return PathOf(fScratch.File("caches/" + name)); }

    // Writes a real action list. The first argument is its path below "db" and the second the name
    // stored inside the file; the two may differ, and several tests depend on that. A failed
    // ASSERT in here leaves only this helper, not the calling test.
    void MakeList(const std::string& name, const std::string& stored) {
        const std::string path = File(name);
        // A slash is always found, since File puts "db/" in front. For "sub/b.kxl" the part before
        // it is ".../db/sub", which is created first; for "b.kxl" it is "db", which exists
        // already.
        const size_t slash = path.rfind('/');
        GFileSystem::CreateFolder(PathOf(path.substr(0, slash)));
        GmActionListFile file(PathOf(path), true);
        file.GetActionList()->SetName(DbText(stored));
        ASSERT_TRUE(file.WriteToFile());
    }
    void MakeFolder(const std::string& name) { GFileSystem::CreateFolder(Path(name)); }
    // Adds one root at position 0 and returns without scanning it. The root stays pending until a
    // call needs the tree, so files made between this call and the first use are still picked up
    // by the load.
    std::unique_ptr<GfmFileDatabase> NewDatabase(const std::string& root = "", const GPathName& cache = GPathName()) {
        std::unique_ptr<GfmFileDatabase> db(new GfmFileDatabase(&DbTestClock));
        db->AddRoot(0, Path(root), fType, cache, true);
        return db;
    }
    // "name[child,child]" of a node, children in display order.
    static std::string Shape(GfmFileNode* node) {
        // The top node has no entry, so its text starts directly with a bracket: a root "db"
        // holding two lists gives "[db[a.kxl,b.kxl]]".
        std::string text;
        if (node->GetEntry()) text = Text(node->GetEntry()->GetPathName().GetLeafName());
        // A broken entry is marked with "!" behind its name, as in "Gone.ln_!", so one string
        // comparison checks order, nesting and link state together.
        if (node->GetEntry() && node->GetEntry()->IsBroken()) text += "!";
        // A node without children gets no brackets, so an empty folder looks like a file: a
        // database with one empty root reads "[db]".
        if (node->ChildCount() == 0) return text;
        text += "[";
        for (int32_t i = 0; i < node->ChildCount(); ++i) text += (i ? "," : "") + Shape(node->ChildAt(i));
        return text + "]";
    }
    // An index path leads from the top node downwards: the first number picks the root, the next a
    // child in display order. {0, 2} is the third child of the first root.
    static GfmIndexPath IP(std::initializer_list<int32_t> items) {
        GfmIndexPath path;
        for (int32_t i : items) path.Append(i);
        return path;
    }
    // Gives the stored name, which is not the file name. A null entry gives empty text, so a
    // failed lookup shows up as a wrong name and not as a crash.
    static std::string Name(const GfmFileRef& entry) {
        GString name;
        if (entry) entry->GetName(name);
        return Text(name);
    }
    // One idle refresh as the engine drives it: the tick after the interval,
    // then idle slices until the job is done.
    void IdleRefresh(GfmFileDatabase& db) {
        // One unit more than the interval makes the refresh due whatever interval the test has
        // set.
        gDbTestClock += db.GetRefreshInterval() + 1.0;
        GSignal<GEmptyMessage>::Get(GfmFileDatabase::kIdleTickSignal)->Send(GEmptyMessage());
        ASSERT_TRUE(db.IsRefreshing());
        // The slice count turns a refresh that never finishes into a failed test in place of a
        // hang.
        int slices = 0;
        while (db.DoIdle()) ASSERT_LT(++slices, 100000);
        // The database must still listen once the job is done, or no later tick could start
        // another refresh.
        EXPECT_TRUE(db.IsTickConnected());
    }

    std::unique_ptr<ovtest::ScopedEnv> fTrash;
    GFileType* fType = nullptr;
    // Counts in "opened" how many files were opened, which is how the tests tell a scan from a
    // cache hit.
    gmtest::ActionListClient* fClient = nullptr;  // owned by the registry
};

// A root stays pending after AddRoot until something needs the tree. The test triggers loading by
// three routes, namely attaching an observer, asking for the tree root and removing another root,
// and watches the pending count and the number of opened files.
TEST_F(GfmFileDatabaseTest, RootsLoadWhenFirstNeeded) {
    MakeFolder("A");
    MakeFolder("B");
    MakeFolder("C");
    MakeList("B/one.kxl", "One");
    GfmFileDatabase db(&DbTestClock);
    db.AddRoot(5, Path("B"), fType, GPathName(), true);
    EXPECT_EQ(db.PendingRootCount(), 1);
    EXPECT_EQ(fClient->opened, 0);  // not scanned before it is needed
    DbTestObserver observer;
    db.Attach(&observer);
    EXPECT_EQ(db.PendingRootCount(), 0);
    EXPECT_EQ(fClient->opened, 1);
    db.Detach(&observer);
    db.AddRoot(0, Path("A"), fType, GPathName(), true);
    // The index is a position, not a sort key. B was added at 5 while it was alone and so stands
    // first; A at 0 pushes it back, and C at 2 goes behind both. Sorting by the numbers 0, 2 and 5
    // would give A, C, B.
    db.AddRoot(2, Path("C"), fType, GPathName(), true);
    EXPECT_EQ(db.PendingRootCount(), 2);
    // Asking for the tree root loads A and C, which were still pending a line earlier.
    EXPECT_EQ(Shape(db.GetTreeRoot()), "[A,B[one.kxl],C]");
    GTable<GPathName> roots;
    db.GetRootPaths(roots);
    ASSERT_EQ(roots.Count(), 3);
    EXPECT_EQ(roots[0], Path("A"));
    EXPECT_EQ(roots[2], Path("C"));
    EXPECT_TRUE(db.IsRootPath(Path("B")));
    EXPECT_TRUE(db.IsInsideRoots(Path("B/one.kxl")));
    // "Bx" begins with the same letters as the root "B" but is a sibling of it, so a plain
    // comparison of text prefixes would answer wrongly here.
    EXPECT_FALSE(db.IsInsideRoots(Path("Bx")));
    EXPECT_FALSE(db.IsInsideRoots(GPathName()));
    MakeFolder("Z");
    db.AddRoot(-3, Path("Z"), fType, GPathName(), true);  // a negative index goes first
    EXPECT_EQ(db.IndexOfRoot(Path("Z"), fType), 0);
    // A root removed while pending leaves both tables and writes no cache.
    db.AddRoot(9, Path(""), fType, Cache(), true);
    db.RemoveRoot(Path(""), fType);
    EXPECT_EQ(db.PendingRootCount(), 0);  // the other pending root (Z) loaded
    EXPECT_EQ(db.IndexOfRoot(Path(""), fType), -1);
    db.RemoveRoot(Path("B"), fType);
    EXPECT_EQ(db.RootPosition(Path("B"), fType), -1);
    EXPECT_EQ(Shape(db.GetTreeRoot()), "[Z,A,C]");
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(Cache()));
}

// The same database is destroyed twice, first with its root still pending and then after loading
// it. Only the loaded one may leave a cache, since a root that was never scanned has no entries to
// write down.
TEST_F(GfmFileDatabaseTest, DestroyedWithARootPendingItWritesNoCache) {
    MakeList("one.kxl", "One");
    {
        auto db = NewDatabase("", Cache());
        EXPECT_EQ(db->PendingRootCount(), 1);
    }
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(Cache()));
    {
        auto db = NewDatabase("", Cache());
        // Loads the root without an observer and without asking for the tree, which is enough for
        // a cache to exist once the database is gone.
        db->ProcessPendingRoots();
    }
    EXPECT_TRUE(GFileSystem::FileExistsNoThrow(Cache()));
}

TEST_F(GfmFileDatabaseTest, SortModeChangesAndBatchesNotifyAsPromised) {
    // Each list stores its first letter as its name, so sorting by stored name and sorting by file
    // name give the same order.
    for (const char* name : {"c.kxl", "a.kxl", "b.kxl"}) MakeList(name, std::string(1, name[0]));
    auto db = NewDatabase();
    DbTestObserver observer;
    db->Attach(&observer);
    observer.codes.clear();
    // Manual is the mode a new database starts in, so setting it changes nothing and must send
    // nothing.
    db->SetSortingMode(GfmFileDatabase::kModeManual);
    EXPECT_TRUE(observer.codes.empty());
    db->SetSortingMode(GfmFileDatabase::kModeAlphabetic);
    // The comparison covers the order as well as the codes: one change of mode sends exactly these
    // three, one after another.
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{12, 10, 11}));
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db[a.kxl,b.kxl,c.kxl]]");

    observer.codes.clear();
    GfmFileTree& tree = db->GetTree();
    // Between BeginBatch and EndBatch changes take effect in the tree but are not announced;
    // EndBatch then sends the one code that is due.
    tree.BeginBatch();
    GfmTreeChange move(GfmFileTree::kMoveNode);
    move.path = IP({0, 0});
    // The target counts positions before the node is taken out. In a, b, c position 2 is the gap
    // before c, so a lands between b and c.
    move.target = IP({0, 2});
    ASSERT_TRUE(tree.Apply(move));
    EXPECT_TRUE(observer.codes.empty());
    tree.EndBatch();
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{10}));
    // 0 to 2 ends between the two children that followed.
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db[b.kxl,a.kxl,c.kxl]]");
    GfmTreeChange back(GfmFileTree::kMoveNode);
    // Moving towards the front needs no such shift: c goes from position 2 to 0 and b, a follow.
    // The database is in alphabetic mode all the while, yet a move made directly on the tree is
    // not sorted away.
    back.path = IP({0, 2});
    back.target = IP({0, 0});
    ASSERT_TRUE(tree.Apply(back));
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db[c.kxl,b.kxl,a.kxl]]");
    // A kind of change that the tree does not know is turned down and announces nothing. The two
    // codes counted below come from the batch and from the move back.
    GfmTreeChange ignored(7);
    EXPECT_FALSE(tree.Apply(ignored));
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{10, 10}));
    db->Detach(&observer);
}

// The database listens to the idle tick only while it has both an interval above 0 and an
// observer. The test adds the interval, lets one tick come too early and one on time, then takes
// the observers away.
TEST_F(GfmFileDatabaseTest, TheTickIsHeardOnlyWithAnIntervalAndAnObserver) {
    auto db = NewDatabase();
    DbTestObserver first, second;
    db->Attach(&first);
    EXPECT_FALSE(db->IsTickConnected());  // interval 0: never
    const int opened = fClient->opened;
    // The list is made after the first Attach has loaded the root, so only a refresh can bring it
    // into the tree.
    MakeList("late.kxl", "Late");
    db->Attach(&second);  // a second observer does not refresh
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db]");
    EXPECT_EQ(fClient->opened, opened);
    db->SetRefreshInterval(30);
    EXPECT_TRUE(db->IsTickConnected());
    // The clock stands at 10 and the interval is 30, so this tick starts nothing. IdleRefresh then
    // adds 31, which is past the interval.
    gDbTestClock += 10;
    GSignal<GEmptyMessage>::Get(GfmFileDatabase::kIdleTickSignal)->Send(GEmptyMessage());
    EXPECT_FALSE(db->IsRefreshing());  // not yet due
    IdleRefresh(*db);
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db[late.kxl]]");
    db->Detach(&first);
    db->Detach(&second);
    EXPECT_FALSE(db->IsTickConnected());
}

// Files are added, deleted and renamed with plain system calls, so the database hears of nothing
// until an idle refresh compares its tree with the disk.
TEST_F(GfmFileDatabaseTest, ChangesBehindItsBackAppearAfterAnIdleRefresh) {
    MakeList("keep.kxl", "Keep");
    MakeList("gone.kxl", "Gone");
    MakeList("sub/old name.kxl", "Old");
    auto db = NewDatabase();
    db->SetSortingMode(GfmFileDatabase::kModeAlphabetic);
    db->SetRefreshInterval(5);
    DbTestObserver observer;
    db->Attach(&observer);
    // The link file takes its name from the stored name of the original plus ".ln_". That is why
    // it is "Gone.ln_" with a capital, though the file it points to is gone.kxl.
    ASSERT_TRUE(db->CreateLink(Path("sub"), Path("gone.kxl")));
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db[gone.kxl,keep.kxl,sub[Gone.ln_,old name.kxl]]]");

    MakeList("added.kxl", "Added");
    // A direct unlink leaves the link file in place, so after the refresh the link is still listed
    // but marked broken.
    ASSERT_EQ(unlink(File("gone.kxl").c_str()), 0);
    ASSERT_EQ(rename(File("sub/old name.kxl").c_str(), File("sub/new name.kxl").c_str()), 0);
    IdleRefresh(*db);
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db[added.kxl,keep.kxl,sub[Gone.ln_!,new name.kxl]]]");

    // The original comes back: the link is whole again.
    MakeList("gone.kxl", "Gone");
    IdleRefresh(*db);
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db[added.kxl,gone.kxl,keep.kxl,sub[Gone.ln_,new name.kxl]]]");
    // With false the lookup returns the link itself; with true, as further down, it follows the
    // link and returns the entry of the original.
    GfmFileRef link = db->FindEntry(Path("sub/Gone.ln_"), false);
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->IsBroken());
    EXPECT_EQ(db->FindEntry(Path("sub/Gone.ln_"), true)->GetPathName(), Path("gone.kxl"));
    db->Detach(&observer);
}

// The first database writes the cache, the second must rebuild the same tree from it without
// opening a file, and the third must reopen just the one file whose date has changed.
TEST_F(GfmFileDatabaseTest, ACacheRestoresEveryEntryWithoutOpeningFiles) {
    MakeList("a.kxl", "A");
    MakeList("sub/b.kxl", "B");
    { std::ofstream(File("notes.txt")) << "not a list"; }
    std::string shape;
    {
        auto db = NewDatabase("", Cache());
        shape = Shape(db->GetTreeRoot());
        ASSERT_TRUE(db->CreateLink(Path("sub"), Path("a.kxl")));
        // Taken again after the link was made, because the cache is expected to bring back the
        // link as well.
        shape = Shape(db->GetTreeRoot());
    }
    ASSERT_TRUE(GFileSystem::FileExistsNoThrow(Cache()));
    const std::string bytes = ovtest::ReadFileBytes(Text(Cache().GetString()));
    // FF FE is the byte order mark of little-endian UTF-16, the form in which the cache is stored.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    fClient->opened = 0;
    {
        auto db = NewDatabase("", Cache());
        EXPECT_EQ(Shape(db->GetTreeRoot()), shape);
        EXPECT_EQ(fClient->opened, 0);  // every entry, the unknown file included, came from the cache
        EXPECT_EQ(Name(db->FindEntry(Path("sub/b.kxl"), false)), "B");
        GfmFileLink* link = db->FindLink(Path("sub/A.ln_"));
        ASSERT_TRUE(link);
        EXPECT_FALSE(link->IsBroken());
        EXPECT_EQ(link->GetOriginal(), Path("a.kxl"));
    }
    // A changed date sends just that file to the factory.
    GFileSystem::SetModificationDate(Path("a.kxl"), GDate(1, 1, 2031, 0, 0, 0, true));
    fClient->opened = 0;
    {
        auto db = NewDatabase("", Cache());
        EXPECT_EQ(Shape(db->GetTreeRoot()), shape);
        // Neither the list in "sub" nor the link to a.kxl is counted: a changed date on one file
        // does not spread to the other entries.
        EXPECT_EQ(fClient->opened, 1);
    }
}

// Writes cache files by hand and reads from the entry's name whether they were used. The record
// says "From cache" while the file itself says "A", so the two sources cannot be confused.
TEST_F(GfmFileDatabaseTest, CachesOfAnotherVersionOrDamagedAreIgnored) {
    MakeList("a.kxl", "A");
    // Writes UTF-16 by hand, mark first and then the low byte of each unit before the high one:
    // '#' is 0x23 and becomes 23 00. The stream is a temporary, so it is closed before the
    // database opens the file.
    auto writeCache = [&](const std::u16string& text) {
        GFileSystem::CreateFolder(Cache().GetParent());
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        std::ofstream(Text(Cache().GetString()), std::ios::binary) << bytes;
    };
    const std::u16string entry =
        u"#BEGINDICT\r\n\"InfoType\" \"File\"\r\n\"PathName\" \"../db/a.kxl\"\r\n\"FileType\" \"kxl\"\r\n"
        u"\"Name\" \"From cache\"\r\n\"ModificationDate\" \"<CURRENT>\"\r\n#ENDDICT\r\n";
    // A configuration, the name the entry must then have, and how many files must be opened. A
    // cache that is taken opens none; one with version 2 or unreadable text is dropped, and the
    // scan opens a.kxl once.
    struct Case {
        std::u16string configuration;
        const char* name;
        int opened;
    } cases[] = {
        {u"#BEGINDICT\r\n\"InfoType\" \"ConfigurationInfo\"\r\n\"Version\" \"3\"\r\n#ENDDICT\r\n", "From cache", 0},
        {u"#BEGINDICT\r\n\"InfoType\" \"ConfigurationInfo\"\r\n\"Version\" \"<CURRENT>\"\r\n#ENDDICT\r\n", "From cache",
         0},
        {u"#BEGINDICT\r\n\"InfoType\" \"ConfigurationInfo\"\r\n\"Version\" \"2\"\r\n#ENDDICT\r\n", "A", 1},
        {u"garbage", "A", 1},
    };
    for (const Case& c : cases) {
        // The cache lies in its own folder: relative paths are read from there.
        writeCache(c.configuration + entry);
        fClient->opened = 0;
        GfmFileDatabase db(&DbTestClock);
        db.AddRoot(0, Path(""), fType, Cache(), false);
        EXPECT_EQ(Name(db.FindEntry(Path("a.kxl"), false)), c.name);
        EXPECT_EQ(fClient->opened, c.opened);
    }
    // A record that speaks for a path outside its root is not taken.
    writeCache(std::u16string(cases[0].configuration) +
               u"#BEGINDICT\r\n\"InfoType\" \"Collection\"\r\n\"PathName\" \"/\"\r\n#ENDDICT\r\n" + entry);
    GfmFileDatabase db(&DbTestClock);
    db.AddRoot(0, Path(""), fType, Cache(), false);
    // The record for "/" comes before the good one and must neither add a node nor stop the record
    // after it from being used.
    EXPECT_EQ(Shape(db.GetTreeRoot()), "[db[a.kxl]]");
}

// Builds two kinds of endless path, a folder whose symbolic link leads back to the root and two
// link files that point at each other. Each operation on them has to return, so most of the checks
// are that the calls below end at all.
TEST_F(GfmFileDatabaseTest, LinkRingsAndFolderLoopsEnd) {
    MakeList("x.kxl", "X");
    MakeFolder("loop");
    ASSERT_EQ(symlink(File("").c_str(), File("loop/back").c_str()), 0);  // db/loop/back -> db
    {
        auto db = NewDatabase();
        ASSERT_TRUE(db->CreateLink(Path(""), Path("x.kxl")));
        // A link to a link: loop/X.ln_ points at X.ln_, not at x.kxl. Rewriting X.ln_ to point at
        // loop/X.ln_ then closes the ring.
        ASSERT_TRUE(db->CreateLink(Path("loop"), Path("X.ln_")));
        // Point the first link at the second: a ring of two link files.
        GfmFileRef second = db->FindEntry(Path("loop/X.ln_"), false);
        ASSERT_TRUE(second);
        GfmFileBaseFactory::Instance().CreateLinkFile(Path("X.ln_"), *second);
    }
    // A second database reads the ring from disk, so no state of the one that built it helps.
    auto db = NewDatabase();
    DbTestObserver observer;
    db->Attach(&observer);
    GfmFileNode* root = db->GetTreeRoot();
    const std::string shape = Shape(root);
    EXPECT_NE(shape.find("back"), std::string::npos);
    // An opening bracket behind "back" would mean that the folder was given children, that is,
    // that the scan went through the symbolic link.
    EXPECT_EQ(shape.find("back["), std::string::npos);
    // Followed round the ring, the links lead nowhere.
    EXPECT_FALSE(db->FindEntry(Path("X.ln_"), true));
    EXPECT_FALSE(db->FindEntry(Path("loop/X.ln_"), true));
    db->ResolveLinks(Path(""));
    // Which of the two links is found broken may depend on where resolving starts, so either one
    // will do.
    EXPECT_TRUE(db->FindEntry(Path("X.ln_"), false)->IsBroken() ||
                db->FindEntry(Path("loop/X.ln_"), false)->IsBroken());
    db->SetRefreshInterval(1);
    IdleRefresh(*db);
    db->RefreshAll(true);
    // This path goes through the symbolic link and names a folder that the tree holds under a
    // shorter path; the call only has to come back.
    db->RefreshPath(Path("loop/back/loop"));
    // The folder that leads back to the root is listed but never entered.
    EXPECT_EQ(Shape(db->GetTreeRoot()).find("back["), std::string::npos);
    db->Detach(&observer);
}

// Each outcome of Add has its own status: taken, not a file of this type, or refused by the
// read-only list. AddFolder follows, with targets inside the source and a source that contains
// itself.
TEST_F(GfmFileDatabaseTest, AddAnswersWithItsStatus) {
    MakeList("Report.kxl", "Report");
    MakeFolder("target");
    { std::ofstream(fScratch.File("plain.txt")) << "text"; }
    GFileSystem::CreateFolder(PathOf(fScratch.File("outside")));
    {
        GmActionListFile file(PathOf(fScratch.File("outside/Report.kxl")), true);
        file.GetActionList()->SetName(DbText("Report"));
        ASSERT_TRUE(file.WriteToFile());
    }
    auto db = NewDatabase();
    db->SetSortingMode(GfmFileDatabase::kModeAlphabetic);
    GfmIndexPath target;
    ASSERT_TRUE(db->FindIndexPath(Path("target"), target));
    GfmIndexPath at(target);
    // The added 0 means "before the first child of target". The path stays good for the calls
    // below because the successful adds go into target and so do not move target itself.
    at.Append(0);
    GPathName out;
    // Starts at a value that none of the expected statuses should have, so a call that forgets to
    // set it is noticed.
    int32_t status = -1;
    EXPECT_TRUE(db->Add(PathOf(fScratch.File("outside/Report.kxl")), at, out, status));
    EXPECT_EQ(status, GfmFileDatabase::kAdded);
    EXPECT_EQ(out, Path("target/Report.kxl"));
    EXPECT_TRUE(db->Add(PathOf(fScratch.File("outside/Report.kxl")), at, out, status));
    EXPECT_EQ(status, GfmFileDatabase::kAdded);
    EXPECT_NE(out, Path("target/Report.kxl"));  // a unique file name
    // The second copy gets a new stored name along with its new file name, so the two can be told
    // apart in the display.
    EXPECT_EQ(Name(db->FindEntry(out, false)), "Report (2)");
    EXPECT_FALSE(db->Add(PathOf(fScratch.File("plain.txt")), at, out, status));
    EXPECT_EQ(status, GfmFileDatabase::kNotTaken);
    EXPECT_FALSE(db->Add(PathOf(fScratch.File("missing")), at, out, status));
    EXPECT_EQ(status, GfmFileDatabase::kNotTaken);
    GfmReadOnlyFiles::Instance().SetReadOnly(Path("target"), true);
    EXPECT_FALSE(db->Add(PathOf(fScratch.File("outside/Report.kxl")), at, out, status));
    EXPECT_EQ(status, GfmFileDatabase::kRefused);
    GfmReadOnlyFiles::Instance().SetReadOnly(Path("target"), false);
    EXPECT_THROW(db->GetCurrentImport(), GException);
    // A folder never goes into itself or below itself.
    GfmIndexPath root = IP({0, 0});
    EXPECT_FALSE(db->AddFolder(Path(""), root, out));
    // "target/.." is the root spelled in another way, and target lies inside the root. Comparing
    // the two paths as text would not reveal that.
    EXPECT_FALSE(db->AddFolder(Path("target/.."), at, out));
    // A source that leads back into itself through a symbolic link is
    // imported once.
    ASSERT_EQ(symlink(fScratch.File("outside").c_str(), fScratch.File("outside/again").c_str()), 0);
    EXPECT_TRUE(db->AddFolder(PathOf(fScratch.File("outside")), root, out));
    EXPECT_EQ(out, Path("outside"));
    EXPECT_TRUE(db->FindSingle(Path("outside/Report.kxl")));
    // "again" leads back to "outside" itself, so it must not become a folder in the copy.
    EXPECT_FALSE(GFileSystem::FolderExistsNoThrow(Path("outside/again")));
}

TEST_F(GfmFileDatabaseTest, NewFilesFoldersAndLinksTakeTheNextFreeName) {
    // The file names say nothing about the stored names "Untitled" and "Untitled (2)". The new
    // file must become "Untitled (3)", so the search for a free name goes by stored names.
    MakeList("first.kxl", "Untitled");
    MakeList("second.kxl", "Untitled (2)");
    MakeList("Report.kxl", "Report");
    auto db = NewDatabase();
    GPathName out;
    ASSERT_TRUE(db->NewFile(IP({0, 0}), GString(), out));
    EXPECT_EQ(Name(db->FindEntry(out, false)), "Untitled (3)");
    GfmIndexPath report;
    ASSERT_TRUE(db->FindIndexPath(Path("Report.kxl"), report));
    GPathName link;
    ASSERT_TRUE(db->CreateLink(IP({0, 0}), report, link));
    EXPECT_EQ(link, Path("Report.ln_"));
    // Looked up again because the link was inserted at {0, 0}, which moves the siblings behind it
    // one place down and makes the earlier index path stale.
    ASSERT_TRUE(db->FindIndexPath(Path("Report.kxl"), report));
    ASSERT_TRUE(db->CreateLink(IP({0, 0}), report, link));
    EXPECT_EQ(Text(link.GetString()), Text(Path("Report (2).ln_").GetString()));
    // The slash in the wanted name must not act as a path, so the new folder's parent is still the
    // root.
    ASSERT_TRUE(db->NewFolder(IP({0, 0}), DbText("../Escape"), out));
    EXPECT_EQ(out.GetParent(), Path(""));
    // The read-only list holds for new files and links too.
    GfmReadOnlyFiles::Instance().SetReadOnly(Path(""), true);
    EXPECT_FALSE(db->NewFile(IP({0, 0}), GString("x"), out));
    EXPECT_FALSE(db->CreateLink(IP({0, 0}), report, link));
    EXPECT_FALSE(db->NewFolder(IP({0, 0}), GString("x"), out));
    GfmReadOnlyFiles::Instance().SetReadOnly(Path(""), false);
}

// Exported folders get at most 31 characters of their name, so the 40 letters lose nine. Files in
// an exported folder are named after their stored name, with the slash of "a/b" replaced to give
// "a_b.kxl".
TEST_F(GfmFileDatabaseTest, ExportCutsFolderNamesAndUsesStoredNames) {
    const std::string longName(40, 'F');
    MakeList(longName + "/file.kxl", "a/b");
    auto db = NewDatabase();
    GfmIndexPath folder;
    ASSERT_TRUE(db->FindIndexPath(Path(longName), folder));
    const std::string out = fScratch.File("out");
    mkdir(out.c_str(), 0700);
    ASSERT_TRUE(db->ExportFolder(folder, PathOf(out)));
    const std::string exported = out + "/" + std::string(31, 'F');
    EXPECT_TRUE(GFileSystem::FolderExistsNoThrow(PathOf(exported)));
    EXPECT_TRUE(GFileSystem::FileExistsNoThrow(PathOf(exported + "/a_b.kxl")));
    // Export of a single file uses exactly the path it is given; the stored name plays no part
    // here.
    EXPECT_TRUE(db->Export(Path(longName + "/file.kxl"), PathOf(out + "/copy.kxl"), false));
    EXPECT_TRUE(GFileSystem::FileExistsNoThrow(PathOf(out + "/copy.kxl")));
    GfmReadOnlyFiles::Instance().SetReadOnly(PathOf(out), true);
    EXPECT_FALSE(db->ExportFolder(folder, PathOf(out)));
    GfmReadOnlyFiles::Instance().SetReadOnly(PathOf(out), false);
}

// Covers moves inside a folder, between folders, as a copy, and into a root of another type. The
// last argument of MoveItem decides: true takes the source away, false leaves it.
TEST_F(GfmFileDatabaseTest, MovesReorderCopyAndKeepHiddenFiles) {
    MakeList("a.kxl", "A");
    MakeList("b.kxl", "B");
    MakeList("c.kxl", "C");
    MakeList("folder/inner.kxl", "Inner");
    MakeFolder("into");
    { std::ofstream(File("folder/.hidden")) << "keep me"; }
    {
        // The order the user arranged.
        const std::u16string text =
            u"#BEGINDICT\r\n\"sortmode\" \"manual\"\r\n\"orderlist\" \"#BEGINTABLE\\n\\\"a.kxl\\\"\\n"
            u"\\\"b.kxl\\\"\\n\\\"c.kxl\\\"\\n\\\"folder\\\"\\n\\\"into\\\"\\n#ENDTABLE\\n\"\r\n#ENDDICT\r\n";
        // The sorting file is UTF-16 with its mark, written before the database exists so that the
        // first load already finds the order in it.
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        std::ofstream(File(".infofile"), std::ios::binary) << bytes;
    }
    auto db = NewDatabase();
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db[a.kxl,b.kxl,c.kxl,folder[inner.kxl],into]]");
    GPathName out;
    // Within its folder a move only reorders, and the sorting file keeps it.
    ASSERT_TRUE(db->MoveItem(IP({0, 0}), IP({0, 2}), out, true));
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db[b.kxl,a.kxl,c.kxl,folder[inner.kxl],into]]");
    const std::string sorting = ovtest::ReadFileBytes(File(".infofile"));
    EXPECT_FALSE(sorting.empty());
    // A folder moves with its hidden files; its source goes only when empty.
    GfmIndexPath into;
    ASSERT_TRUE(db->FindIndexPath(Path("into"), into));
    GfmIndexPath target(into);
    // Position 0 inside "into": the moved folder becomes its child and keeps its own name.
    target.Append(0);
    GfmIndexPath folder;
    ASSERT_TRUE(db->FindIndexPath(Path("folder"), folder));
    ASSERT_TRUE(db->MoveItem(folder, target, out, true));
    EXPECT_EQ(out, Path("into/folder"));
    EXPECT_EQ(ovtest::ReadFileBytes(File("into/folder/.hidden")), "keep me");
    EXPECT_FALSE(GFileSystem::FolderExistsNoThrow(Path("folder")));
    EXPECT_TRUE(db->FindSingle(Path("into/folder/inner.kxl")));
    // A copy into another folder.
    GfmIndexPath c;
    ASSERT_TRUE(db->FindIndexPath(Path("c.kxl"), c));
    // "into" was the fifth child of the root. The move took "folder" out from in front of it, so
    // it is now the fourth and its old index path would miss.
    ASSERT_TRUE(db->FindIndexPath(Path("into"), into));
    target = into;
    target.Append(0);
    ASSERT_TRUE(db->MoveItem(c, target, out, false));
    // The copy is called "C.kxl" after the stored name "C", not "c.kxl" after the source file.
    EXPECT_EQ(out, Path("into/C.kxl"));
    EXPECT_TRUE(GFileSystem::FileExistsNoThrow(Path("c.kxl")));
    // A folder of another type takes nothing: false, not true.
    MakeFolder("profiles");
    GfmFileDatabase other(&DbTestClock);
    other.AddRoot(0, Path(""), fType, GPathName(), true);
    // The second root holds another file type. Its folder also lies inside the first root, but the
    // target {1, 0} names it by its own place in the tree, where the type differs.
    other.AddRoot(1, Path("profiles"), GFileType::FindByKind(kFileTypeVudurudizProfile), GPathName(), true);
    GfmIndexPath a;
    ASSERT_TRUE(other.FindIndexPath(Path("a.kxl"), a));
    EXPECT_FALSE(other.MoveItem(a, IP({1, 0}), out, true));
    EXPECT_TRUE(GFileSystem::FileExistsNoThrow(Path("a.kxl")));
}

TEST_F(GfmFileDatabaseTest, DeletingWithAndWithoutLinks) {
    MakeList("box/one.kxl", "One");
    MakeList("two.kxl", "Two");
    auto db = NewDatabase();
    ASSERT_TRUE(db->CreateLink(Path(""), Path("box/one.kxl")));
    ASSERT_TRUE(db->CreateLink(Path(""), Path("two.kxl")));
    // With false the links to the file survive as broken entries. With true, used on the folder
    // below, links to files inside the deleted folder go too, both from the tree and from the
    // disk.
    EXPECT_TRUE(db->Delete(Path("two.kxl"), false));
    EXPECT_TRUE(db->FindEntry(Path("Two.ln_"), false)->IsBroken());
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(Path("two.kxl")));
    EXPECT_TRUE(db->Delete(Path("box"), true));
    EXPECT_FALSE(db->FindEntry(Path("One.ln_"), false));
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(Path("One.ln_")));
    EXPECT_FALSE(db->DeleteLink(Path("missing")));
    EXPECT_TRUE(db->DeleteLink(Path("Two.ln_")));
    // Each list, folder and link has been deleted by now, so the root must be left without
    // children.
    EXPECT_EQ(Shape(db->GetTreeRoot()), "[db]");
}

// Renames a file through its link, then the folder that holds it, and checks that the link points
// to the right place each time. The link keeps its own file name "One.ln_" throughout; only the
// name it shows and its original change.
TEST_F(GfmFileDatabaseTest, RenamesFollowLinksAndRetargetThem) {
    MakeList("box/one.kxl", "One");
    // Lies in the root, so it does not stand in the way when a file in "crate" is renamed to
    // "taken" later on.
    MakeList("taken.kxl", "Other");
    auto db = NewDatabase();
    ASSERT_TRUE(db->CreateLink(Path(""), Path("box/one.kxl")));
    GPathName out;
    // Renaming through the link renames the file it points to.
    ASSERT_TRUE(db->Rename(Path("One.ln_"), DbText("Uno"), out));
    EXPECT_EQ(Name(db->FindEntry(Path("box/Uno.kxl"), false)), "Uno");
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(Path("box/one.kxl")));
    EXPECT_EQ(Name(db->FindEntry(Path("One.ln_"), false)), "Uno");
    // A folder renamed: the link follows into the new folder.
    ASSERT_TRUE(db->Rename(Path("box"), DbText("crate"), out));
    EXPECT_EQ(out, Path("crate"));
    // The link is looked up again and must give the new path of the original, although the rename
    // was asked for the folder and not for the file.
    GfmFileLink* link = db->FindLink(Path("One.ln_"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetOriginal(), Path("crate/Uno.kxl"));
    EXPECT_FALSE(link->IsBroken());
    // A stored name whose file name is taken changes only the stored name.
    ASSERT_TRUE(db->Rename(Path("crate/Uno.kxl"), DbText("taken"), out));
    EXPECT_EQ(out, Path("crate/taken.kxl"));
    MakeList("crate/clash.kxl", "Clash");
    { std::ofstream(File("crate/taken2.kxl")) << ""; }
    // Both files were made without the database knowing, so they are read in before one is renamed
    // to the name of the other.
    db->RefreshAll(true);
    ASSERT_TRUE(db->Rename(Path("crate/clash.kxl"), DbText("taken2"), out));
    EXPECT_EQ(out, Path("crate/clash.kxl"));
    // The file keeps its path because taken2.kxl already exists, yet its stored name changes: a
    // rename can succeed with the path unchanged.
    EXPECT_EQ(Name(db->FindEntry(Path("crate/clash.kxl"), false)), "taken2");
}

}  // namespace
