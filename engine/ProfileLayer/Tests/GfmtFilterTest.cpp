// The browser's filter, favourites, recents, mounted folders, item images
// and callbacks, on file databases in a private scratch folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "GObserver.h"
#include "GObserverT.h"
#include "GUTF8Encoding.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileDatabase.h"
#include "GfmRenamedFiles.h"
#include "GfmtDatabases.h"
#include "GfmtFavorites.h"
#include "GfmtFileDatabaseTool.h"
#include "GfmtFilter.h"
#include "GfmtItemTools.h"
#include "GfmtMounting.h"
#include "GfmtToolTestSupport.h"
#include "GmActionList.h"
#include "GmActionListFile.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// Passes only a pointer, so the text ends at the first zero byte. Naming the encoding lets the
// tests use multi-byte letters such as the umlaut in the word-splitting cases.
GString FilterTestText(const std::string& utf8) { return GString(utf8.c_str(), GUTF8Encoding::Instance()); }

// Copies a table in order into a plain vector, so that one EXPECT_EQ checks count, content and
// order together and prints both sides on failure.
std::vector<std::string> FilterTestTexts(const GTable<GString>& table) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(Text(table[i]));
    return out;
}

// Records the codes a subject sends, in order, so a test can check how often it was notified as
// well as that it was.
class FilterTestCodes : public GObserver {
public:
    using GObserver::Update;
    // Overriding one Update overload hides the others of the base class, which is why the using
    // declaration stands above it.
    void Update(GSubject*, int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

// The path-carrying counterpart of FilterTestCodes. Both vectors grow in the same call, so
// codes[i] and paths[i] describe the same notification.
class FilterTestPathCodes : public GObserverT<GPathName> {
public:
    using GObserverT<GPathName>::Update;
    void Update(GSubjectT<GPathName>*, const GPathName& path, int32_t code) override {
        codes.push_back(code);
        paths.push_back(Text(path.GetString()));
    }
    std::vector<int32_t> codes;
    std::vector<std::string> paths;
};

// Works on files under a scratch folder: File(name) gives a place there as a string and Path(name)
// as a path object. Tests that check stored settings build the tool themselves with a module and a
// group prefix; the others use NewTool.
class GfmtFilterTest : public gmtest::FileDatabaseToolTest {
protected:
    // A stored list at the path with its stored name and author.
    void MakeNamedList(const std::string& name, const std::string& stored, const std::string& author) {
        // The parent folder is cut from the full path and created first, so "sub/deep.kxl" makes
        // "sub" without a separate MakeFolder call.
        const std::string path = File(name);
        GFileSystem::CreateFolder(PathOf(path.substr(0, path.rfind('/'))));
        GmActionListFile file(PathOf(path), true);
        file.GetActionList()->SetName(FilterTestText(stored));
        file.GetActionList()->SetAuthor(FilterTestText(author));
        // A fatal assertion leaves only the function it stands in. After a failed write the
        // calling test still runs on, with the failure recorded.
        ASSERT_TRUE(file.WriteToFile());
    }
    // Gives null when there is no such node. Since Matches(nullptr) is false, a misspelt name
    // would look just like a hidden node, so several tests assert the node before expecting it to
    // be hidden.
    GfmFileNode* Node(GfmtFileDatabaseTool& tool, const std::string& name) {
        return tool.GetFileDatabase()->FindNode(Path(name), false);
    }
    // Builds a tool with 0 for the module and an empty group name, so these tests start from
    // default settings. The caller owns the tool.
    static std::unique_ptr<GfmtFileDatabaseTool> NewTool(GFileType* type) {
        return std::unique_ptr<GfmtFileDatabaseTool>(new GfmtFileDatabaseTool(type, 0, GBuffer()));
    }
};

// --- Words and history ----------------------------------------------------

TEST_F(GfmtFilterTest, TextsSplitIntoLowerCaseWords) {
    // The filter works with null for both arguments, so words, history and options can be tested
    // without a database.
    GfmtFilter filter(nullptr, nullptr);
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Spaces, commas and semicolons split words outside quotes but not inside. Either kind of
    // quote ends the current word and starts or ends a quoted run, so "don't stop" gives "don" and
    // then "t stop", running to the end because nothing closes it. Empty runs give no word, as in
    // "x''y". Lower-casing reaches beyond ASCII.
    const Case cases[] = {
        {"Color \"Sheet Fed\", proof;final", {"color", "sheet fed", "proof", "final"}},
        {"don't stop", {"don", "t stop"}},
        {"a \"open quote", {"a", "open quote"}},
        {"x''y", {"x", "y"}},
        {" ,;  ", {}},
        {"", {}},
        {"\xC3\x84rger", {"\xC3\xA4rger"}},
    };
    for (const Case& c : cases) {
        // One filter serves all the cases, so each call must also drop the words of the case
        // before. The two empty results prove that, as they follow a text that had words.
        filter.SetText(FilterTestText(c.text));
        EXPECT_EQ(FilterTestTexts(filter.GetWords()), c.words) << c.text;
    }
}

// Covers how a new text enters the history: it replaces the front entry when it extends it, leaves
// the list alone when it is a beginning of it, moves up when already listed, and otherwise goes in
// at the front.
TEST_F(GfmtFilterTest, HistoryKeepsTenTextsWithoutDuplicates) {
    GfmtFilter filter(nullptr, nullptr);
    FilterTestCodes observer;
    filter.Attach(&observer);
    // Imitates typing letter by letter. "ab" extends "a" and "abc" extends "ab", so each replaces
    // the front entry and a single one remains.
    for (const char* text : {"a", "ab", "abc"}) filter.SetText(FilterTestText(text));
    EXPECT_EQ(FilterTestTexts(filter.GetHistory()), (std::vector<std::string>{"abc"}));
    filter.SetText(FilterTestText("xyz"));
    EXPECT_EQ(FilterTestTexts(filter.GetHistory()), (std::vector<std::string>{"xyz", "abc"}));
    // Deleting back to a beginning of the latest text keeps that text.
    filter.SetText(FilterTestText("xy"));
    EXPECT_EQ(FilterTestTexts(filter.GetHistory()), (std::vector<std::string>{"xyz", "abc"}));
    // Three typed texts, "xyz" and "xy" make five changes. The last one counts too, although it
    // left the history as it was.
    EXPECT_EQ(observer.codes, (std::vector<int32_t>(5, GfmtFilter::kChanged)));
    filter.SetText(FilterTestText("xy"));  // unchanged: nothing happens
    EXPECT_EQ(observer.codes.size(), 5u);
    EXPECT_TRUE(filter.IsModified());

    GfmtFilter other(nullptr, nullptr);
    // None of these texts is a beginning of another, so each gets its own entry and the typing
    // rule stays out of the way.
    for (const char* text : {"t1", "u2", "v3", "w4", "x5"}) other.SetText(FilterTestText(text));
    other.SetText(FilterTestText("u2"));  // at place 4: moves to the front
    EXPECT_EQ(FilterTestTexts(other.GetHistory()), (std::vector<std::string>{"u2", "x5", "w4", "v3", "t1"}));
    // Five more distinct texts fill the list to exactly ten: f1, e1, d1, c1, b1, u2, x5, w4, v3,
    // t1. Nothing has been dropped yet, so index 9 is still "t1".
    for (const char* text : {"b1", "c1", "d1", "e1", "f1"}) other.SetText(FilterTestText(text));
    EXPECT_EQ(other.GetHistory().Count(), GfmtFilter::kHistoryLength);
    EXPECT_EQ(Text(other.GetHistory()[9]), "t1");
    other.SetText(FilterTestText("g1"));  // the eleventh distinct text drops the oldest
    EXPECT_EQ(other.GetHistory().Count(), GfmtFilter::kHistoryLength);
    EXPECT_EQ(Text(other.GetHistory()[0]), "g1");
    // "g1" pushed every entry back by one place and "t1" off the end, which leaves "v3" last.
    EXPECT_EQ(Text(other.GetHistory()[9]), "v3");
    // The observer is declared after the filter and so is destroyed first. Detaching keeps the
    // filter from holding a pointer to a dead observer.
    filter.Detach(&observer);
}

TEST_F(GfmtFilterTest, OptionsAndHiddenFoldersNotifyOnlyChanges) {
    GfmtFilter filter(nullptr, nullptr);
    FilterTestCodes observer;
    filter.Attach(&observer);
    EXPECT_EQ(filter.GetOptions(), GfmtFilter::kSearchName);
    // Sets the value the filter already has, which must neither notify nor mark it as modified.
    filter.SetOptions(GfmtFilter::kSearchName);
    EXPECT_TRUE(observer.codes.empty());
    EXPECT_FALSE(filter.IsModified());
    // Options are flags that can be combined; one call that changes several sends one
    // notification.
    filter.SetOptions(GfmtFilter::kSearchAuthor | GfmtFilter::kSearchCompany);
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{GfmtFilter::kChanged}));
    EXPECT_TRUE(filter.IsModified());

    GfmtFilter view(nullptr, nullptr);
    view.Attach(&observer);
    // The observer now listens to both filters, so the codes from the first are cleared before
    // counting those of the second.
    observer.codes.clear();
    view.SetFolderShown(Path("A/B"), false);
    EXPECT_FALSE(view.IsFolderShown(Path("A/B")));
    EXPECT_FALSE(view.IsFolderShown(Path("A/B/c.kxl")));
    // Hiding compares whole path parts, not characters: "A/BC" begins with the text "A/B" but is a
    // different folder.
    EXPECT_TRUE(view.IsFolderShown(Path("A/BC")));
    EXPECT_TRUE(view.IsFolderShown(Path("A")));
    view.SetFolderShown(Path("A"), true);  // removes A/B, which lies inside A
    EXPECT_TRUE(view.IsFolderShown(Path("A/B")));
    view.SetFolderShown(Path("A"), true);  // nothing left to remove: no notification
    // The two codes come from hiding A/B and from showing A the first time.
    EXPECT_EQ(observer.codes, (std::vector<int32_t>(2, GfmtFilter::kChanged)));
    EXPECT_FALSE(view.IsModified());  // hidden folders are not stored

    // A copy keeps the view, not the search.
    view.SetFolderShown(Path("Hidden"), false);
    view.SetText(FilterTestText("word"));
    view.SetOptions(GfmtFilter::kSearchDescription);
    // The source has a hidden folder, a text and a non-default option at this point, so the checks
    // below can tell what is carried over from what goes back to its default.
    GfmtFilter copy(view);
    EXPECT_TRUE(copy.GetText().IsEmpty());
    EXPECT_EQ(copy.GetOptions(), GfmtFilter::kSearchName);
    EXPECT_EQ(copy.GetHistory().Count(), 0);
    EXPECT_EQ(copy.GetWords().Count(), 0);
    EXPECT_FALSE(copy.IsFolderShown(Path("Hidden/x.kxl")));
    view.Detach(&observer);
    filter.Detach(&observer);
}

// The tool gets the prefix "F" and its filter reads and writes the group "F_Filter". Values are
// put there before the tool exists, so that it finds them when it loads.
TEST_F(GfmtFilterTest, SettingsAreStoredInTheFilterGroup) {
    Put("F_Filter", "String", "old text");
    Put("F_Filter", "Options", "6");
    Put("F_Filter", "ShowEmptyMainCategories", "false");
    // Two entries more than the history limit, to show that the limit applies when a text is added
    // and not on loading.
    for (int i = 0; i < 12; ++i) Put("F_Filter", "History" + std::to_string(i), "h" + std::to_string(i));
    {
        GfmtFileDatabaseTool tool(fType, gmtest::kToolTestModule, GBuffer("F"));
        GfmtFilter* filter = tool.GetFilter();
        EXPECT_EQ(Text(filter->GetText()), "old text");
        EXPECT_EQ(FilterTestTexts(filter->GetWords()), (std::vector<std::string>{"old", "text"}));
        EXPECT_EQ(filter->GetOptions(), 6);
        EXPECT_FALSE(filter->GetShowEmptyMainCategories());
        EXPECT_EQ(filter->GetHistory().Count(), 12);  // loading does not shorten the list
        EXPECT_FALSE(filter->IsModified());
        // Adding "new" at the front is what shortens the loaded list: "new" and h0 to h8 remain.
        filter->SetText(FilterTestText("new"));
    }
    // The store is read after the tool's scope has ended, so anything it writes while being
    // destroyed is included.
    EXPECT_EQ(Stored("F_Filter", "String"), "new");
    EXPECT_EQ(Stored("F_Filter", "Options"), "6");
    EXPECT_EQ(Stored("F_Filter", "ShowEmptyMainCategories"), "false");
    EXPECT_EQ(Stored("F_Filter", "History0"), "new");
    // The loop above had put a value under History10, so saving must remove keys beyond the
    // shortened list, not just overwrite the first ten.
    EXPECT_FALSE(Has("F_Filter", "History10"));
    // The components that store nothing leave their groups empty.
    for (const char* group : {"F_CallBacks", "F_ImageMgr", "F_Mounting", "F_Favorites", "F_Recents"}) {
        GTable<GBuffer> keys;
        fModule->GetKeys(GBuffer(group), keys);
        EXPECT_EQ(keys.Count(), 0) << group;
    }
}

// --- Which nodes are shown --------------------------------------------------

TEST_F(GfmtFilterTest, SearchWordsShowMatchingFilesAndTheFoldersAboveThem) {
    MakeNamedList("Smith.kxl", "Smith", "Jones");
    MakeNamedList("other.kxl", "Other", "Smith");
    MakeNamedList("sub/deep.kxl", "Deep Blue", "Nobody");
    MakeFolder("sub/empty");
    MakeFolder("Empty");
    auto tool = NewTool(fType);
    // The scratch folder itself becomes root 0. "Empty" lies inside it and is added again as root
    // 1, to have a root without any files.
    tool->GetBuiltInDatabases()->Add(Path(""), GString("db"), false);
    tool->GetBuiltInDatabases()->Add(Path("Empty"), GString("Empty"), false);
    GfmtFilter* filter = tool->GetFilter();
    GfmFileDatabase* db = tool->GetFileDatabase();
    // Makes sure the lookup finds files before the cases rely on it.
    ASSERT_TRUE(Node(*tool, "other.kxl"));

    EXPECT_TRUE(filter->Matches(db->GetTreeRoot(), false));
    EXPECT_FALSE(filter->Matches(nullptr, false));
    EXPECT_TRUE(filter->Matches(Node(*tool, "sub/empty"), false));  // no words: everything

    struct Case {
        const char* text;
        int32_t options;
        std::vector<std::string> shown;
    };
    const std::vector<std::string> all = {"Smith.kxl", "other.kxl", "sub", "sub/deep.kxl", "sub/empty"};
    // Words match as parts of a text whatever their case, and one matching word is enough: "x
    // jones" finds the file by Jones. Only the fields chosen in the options count, so "smi" finds
    // different files by author and by name. "BLUE" matches the stored name "Deep Blue", not the
    // file name, and brings in the folder "sub" but not the empty folder beside the file.
    const Case cases[] = {
        {"smi", GfmtFilter::kSearchAuthor, {"other.kxl"}},
        {"smi", GfmtFilter::kSearchName, {"Smith.kxl"}},
        {"BLUE", GfmtFilter::kSearchName, {"sub", "sub/deep.kxl"}},
        {"nothing here", GfmtFilter::kSearchName | GfmtFilter::kSearchAuthor, {}},
        {"x jones", GfmtFilter::kSearchAuthor, {"Smith.kxl"}},
    };
    for (const Case& c : cases) {
        filter->SetText(FilterTestText(c.text));
        filter->SetOptions(c.options);
        std::vector<std::string> shown;
        for (const std::string& name : all)
            if (filter->Matches(Node(*tool, name), false)) shown.push_back(name);
        // The vectors are compared in order, so the expected names must follow the order of the
        // list "all".
        EXPECT_EQ(shown, c.shown) << c.text;
        // The database roots are shown whatever the text, the empty one too.
        EXPECT_TRUE(filter->Matches(db->GetRootNode(0), false));
        EXPECT_TRUE(filter->Matches(db->GetRootNode(1), false));
        // Ignoring the text shows every file again.
        EXPECT_TRUE(filter->Matches(Node(*tool, "Smith.kxl"), true));
    }

    // The display name counts as the name.
    GfmRenamedFiles::Instance().SetDisplayName(Path("other.kxl"), FilterTestText("Renamed Thing"));
    // The last case left the options on author, so the name search has to be switched back on.
    filter->SetOptions(GfmtFilter::kSearchName);
    filter->SetText(FilterTestText("thing"));
    // The stored name is "Other", so the match can come only from the display name. That name is
    // kept in a shared instance and is therefore cleared right after this check.
    EXPECT_TRUE(filter->Matches(Node(*tool, "other.kxl"), false));
    GfmRenamedFiles::Instance().SetDisplayName(Path("other.kxl"), GString());

    // A hidden folder hides what lies inside it.
    filter->SetText(GString());
    filter->SetFolderShown(Path("sub"), false);
    // Passing true ignores the search text but does not override a hidden folder.
    EXPECT_FALSE(filter->Matches(Node(*tool, "sub/deep.kxl"), true));
}

TEST_F(GfmtFilterTest, EmptyMainCategoriesFollowTheirSetting) {
    MakeFolder("Empty");
    MakeFolder("Full/Mounted");
    MakeNamedList("Full/a.kxl", "A", "");
    // The setting is stored before the tool is built, under the tool's prefix "E", so that the
    // filter loads it as false.
    Put("E_Filter", "ShowEmptyMainCategories", "false");
    GfmtFileDatabaseTool tool(fType, gmtest::kToolTestModule, GBuffer("E"));
    tool.GetBuiltInDatabases()->Add(Path("Empty"), GString("Empty"), false);
    tool.GetBuiltInDatabases()->Add(Path("Full"), GString("Full"), false);
    tool.GetMounting()->Mount(Path("Full/Mounted"));
    GfmtFilter* filter = tool.GetFilter();
    GfmFileDatabase* db = tool.GetFileDatabase();
    // The roots are fetched by index below with no path lookup before them, so the pending ones
    // are processed first.
    db->ProcessPendingRoots();
    filter->SetText(FilterTestText("zzz"));
    // With the default setting an empty root is shown whatever the text, as the search test
    // expects. Here the stored false hides it.
    EXPECT_FALSE(filter->Matches(db->GetRootNode(0), false));
    EXPECT_TRUE(filter->Matches(db->GetRootNode(1), false));  // has children, though none matches
    // The setting reaches mounted folders as well as roots, and ignoring the text makes no
    // difference to it.
    EXPECT_FALSE(filter->Matches(Node(tool, "Full/Mounted"), true));  // mounted and empty
}

TEST_F(GfmtFilterTest, LinksFollowTheirOriginalsAndRingsEnd) {
    MakeNamedList("Hidden/x.kxl", "X", "");
    MakeNamedList("Shown/y.kxl", "Y", "");
    MakeFolder("Links");
    MakeFolder("loop");
    // Gives the folder tree a cycle: going down through loop/back arrives at the top again, so a
    // walk without a stop would not end.
    ASSERT_EQ(symlink(File("").c_str(), File("loop/back").c_str()), 0);  // db/loop/back -> db
    {
        // This first tool only prepares the links. The checks use a second one, which starts from
        // the finished files on disk.
        auto tool = NewTool(fType);
        tool->GetBuiltInDatabases()->Add(Path(""), GString("db"), false);
        GfmFileDatabase* db = tool->GetFileDatabase();
        ASSERT_TRUE(db->CreateLink(Path("Links"), Path("Hidden/x.kxl")));
        ASSERT_TRUE(db->CreateLink(Path("Links"), Path("Shown/y.kxl")));
        // Two more links that lead to each other.
        ASSERT_TRUE(db->CreateLink(Path(""), Path("Shown/y.kxl")));
        // The ring is built in steps. Y.ln_ at the top first leads to a real file, loop/Y.ln_ is
        // made to lead to Y.ln_, and then Y.ln_ is rewritten to lead to loop/Y.ln_.
        ASSERT_TRUE(db->CreateLink(Path("loop"), Path("Y.ln_")));
        GfmFileRef second = db->FindEntry(Path("loop/Y.ln_"), false);
        // The entry is dereferenced on the next line, so a failed lookup has to end the test here.
        ASSERT_TRUE(second);
        GfmFileBaseFactory::Instance().CreateLinkFile(Path("Y.ln_"), *second);
    }
    auto tool = NewTool(fType);
    tool->GetBuiltInDatabases()->Add(Path(""), GString("db"), false);
    GfmtFilter* filter = tool->GetFilter();
    filter->SetFolderShown(Path("Hidden"), false);
    ASSERT_TRUE(Node(*tool, "Links/X.ln_"));
    // The link itself lies in a folder that is shown. It is hidden because its original lies in
    // "Hidden".
    EXPECT_FALSE(filter->Matches(Node(*tool, "Links/X.ln_"), false));
    EXPECT_TRUE(filter->Matches(Node(*tool, "Links/Y.ln_"), false));
    // Round the ring and through the folder loop, the walks end.
    ASSERT_TRUE(Node(*tool, "Y.ln_"));
    // A ring has no original at its end, so its links count as not shown, even with the text
    // ignored.
    EXPECT_FALSE(filter->Matches(Node(*tool, "Y.ln_"), true));
    EXPECT_FALSE(filter->Matches(Node(*tool, "loop/Y.ln_"), false));
    filter->SetText(FilterTestText("y"));
    EXPECT_FALSE(filter->Matches(Node(*tool, "Links/Y.ln_"), false));  // with words, links are never shown
    // The folder appears for its real file y.kxl, whose stored name matches, so the rule against
    // links does not touch it.
    EXPECT_TRUE(filter->Matches(Node(*tool, "Shown"), false));
    // The loop folder holds only the ring's link and the way back up.
    EXPECT_FALSE(filter->Matches(Node(*tool, "loop"), false));
}

// --- Favourites, recents and mounted folders --------------------------------

TEST_F(GfmtFilterTest, FavouritesAndRecentsAnswerForTheirFolders) {
    MakeNamedList("Fav/Sub/file.kxl", "F", "");
    MakeNamedList("FavOther/g.kxl", "G", "");
    MakeNamedList("Recent/r.kxl", "R", "");
    auto tool = NewTool(fType);
    tool->GetBuiltInDatabases()->Add(Path(""), GString("db"), false);
    GfmtFavorites* favorites = tool->GetFavorites();
    GfmtRecents* recents = tool->GetRecents();
    GfmFileDatabase* db = tool->GetFileDatabase();
    GfmIndexPath fav;
    // An index path gives the position at each level of the tree. This one leads to "Fav" and is
    // the base of the variants built further down.
    ASSERT_TRUE(db->FindIndexPath(Path("Fav"), fav));

    // Without folders every answer is no.
    EXPECT_FALSE(favorites->HasFolder());
    EXPECT_FALSE(favorites->Contains(Path("Fav")));
    EXPECT_EQ(favorites->GetNode(), nullptr);
    // -1 stands for "not under the folder" and is also the answer while no folder is set.
    EXPECT_EQ(favorites->PrefixLength(fav), -1);
    EXPECT_FALSE(favorites->IsUnder(fav));
    EXPECT_FALSE(recents->HasFolder());
    EXPECT_FALSE(recents->IsUnder(fav));

    favorites->SetFolder(Path("Fav"));
    recents->SetFolder(Path("Recent"));
    struct Case {
        const char* path;
        bool favourite;
        bool recent;
    };
    // "FavOther" shares its first letters with "Fav" without lying inside it, and the empty path
    // is the parent folder, which is not contained either.
    const Case cases[] = {{"Fav", true, false},        {"Fav/Sub/file.kxl", true, false}, {"FavOther", false, false},
                          {"FavOther/g.kxl", false, false}, {"Recent/r.kxl", false, true},   {"", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(favorites->Contains(Path(c.path)), c.favourite) << c.path;
        EXPECT_EQ(recents->Contains(Path(c.path)), c.recent) << c.path;
    }
    EXPECT_EQ(favorites->GetNode(), db->FindNode(Path("Fav"), false));
    GfmIndexPath below = fav;
    below.Append(0);
    // The result is the length of the folder's own index path, not that of the path asked about,
    // so the folder and an entry below it give the same number.
    EXPECT_EQ(favorites->PrefixLength(below), fav.Count());
    EXPECT_TRUE(favorites->IsUnder(below));
    EXPECT_EQ(favorites->PrefixLength(fav), fav.Count());
    GfmIndexPath sibling = fav;
    // The same length as "below" but with a different position at the folder's own level, so
    // comparing lengths alone would give the wrong answer.
    sibling[sibling.Count() - 1] += 1;
    sibling.Append(0);
    EXPECT_EQ(favorites->PrefixLength(sibling), -1);
    GfmIndexPath shorter = fav;
    // The parent of the folder: it agrees at every level it has but ends too early to be under it.
    shorter.RemoveAt(shorter.Count() - 1);
    EXPECT_EQ(favorites->PrefixLength(shorter), -1);
    GfmIndexPath recent;
    ASSERT_TRUE(db->FindIndexPath(Path("Recent/r.kxl"), recent));
    EXPECT_TRUE(recents->IsUnder(recent));
    // Each object answers for its own folder, so an entry under the favourites is not under the
    // recents.
    EXPECT_FALSE(recents->IsUnder(below));
}

TEST_F(GfmtFilterTest, MountingNotifiesUnmountsOnly) {
    MakeNamedList("Top/Mounted/a.kxl", "A", "");
    MakeFolder("Top/Other");
    auto tool = NewTool(fType);
    tool->GetBuiltInDatabases()->Add(Path("Top"), GString("Top"), false);
    GfmtMounting* mounting = tool->GetMounting();
    FilterTestPathCodes observer;
    mounting->Attach(&observer);
    mounting->Unmount(Path("Top/Mounted"));  // not mounted: nothing
    EXPECT_TRUE(observer.codes.empty());
    // With nothing mounted even index 0 gives null, as does index 7 later with one folder mounted.
    EXPECT_EQ(mounting->FindMountedNode(0), nullptr);

    mounting->Mount(Path("Top/Mounted"));
    EXPECT_TRUE(mounting->IsMounted(Path("Top/Mounted")));
    EXPECT_FALSE(mounting->IsMounted(Path("Top")));
    GfmIndexPath mounted;
    ASSERT_TRUE(tool->GetFileDatabase()->FindIndexPath(Path("Top/Mounted"), mounted));
    EXPECT_TRUE(mounting->IsEntryMounted(mounted));
    GfmIndexPath nowhere;
    // A position that leads to no mounted folder must give a plain no.
    nowhere.Append(9);
    EXPECT_FALSE(mounting->IsEntryMounted(nowhere));
    EXPECT_EQ(mounting->FindMountedNode(0), tool->GetFileDatabase()->FindNode(Path("Top/Mounted"), false));
    EXPECT_EQ(mounting->FindMountedNode(7), nullptr);

    mounting->Unmount(Path("Top/Mounted"));
    // Exactly one code after a mount and an unmount shows that mounting itself sent nothing.
    EXPECT_EQ(observer.codes, (std::vector<int32_t>{GfmtMounting::kUnmounted}));
    // The observer gets the full path on disk, not the name relative to the scratch folder.
    EXPECT_EQ(observer.paths, (std::vector<std::string>{File("Top/Mounted")}));
    mounting->Unmount(Path("Top/Mounted"));
    EXPECT_EQ(observer.codes.size(), 1u);

    // The same observer is attached to another object next. Its codes are not cleared, so the
    // count goes on from one.
    mounting->Detach(&observer);

    // A set favourites folder is unmounted when the favourites go.
    GfmtMounting standalone(nullptr);
    standalone.Attach(&observer);
    standalone.Mount(Path("F"));
    {
        // The inner scope ends the favourites while the mounting object still exists, which their
        // clean-up needs in order to unmount the folder.
        GfmtFavorites favorites(nullptr, &standalone);
        favorites.SetFolder(Path("F"));
    }
    EXPECT_FALSE(standalone.IsMounted(Path("F")));
    // One code from the first part and one from the end of the favourites; setting the folder
    // added none.
    EXPECT_EQ(observer.codes, (std::vector<int32_t>(2, GfmtMounting::kUnmounted)));
    standalone.Detach(&observer);
}

// --- Item images and callbacks ------------------------------------------------

bool FilterTestProvider(const GPathName& path, GfmtImagePair& out) {
    if (path.GetLeafName() != GString("provided")) return false;
    out.image = GString("from provider");
    out.secondImage = GString("second");
    return true;
}

TEST_F(GfmtFilterTest, ImagesAskTheProviderFirstAndCallbacksRunTheirActions) {
    GfmtImageManager images;
    EXPECT_TRUE(images.ShowsImages());
    GfmtImagePair pair;
    EXPECT_FALSE(images.GetImages(Path("provided"), pair));
    // Images are stored for this path too, so the check below proves that the provider goes before
    // them and does not just fill a gap.
    images.SetImages(Path("provided"), GfmtImagePair{GString("stored"), GString("stored 2")});
    images.SetImages(Path("plain"), GfmtImagePair{GString("plain"), GString("plain 2")});
    images.SetProvider(&FilterTestProvider);
    ASSERT_TRUE(images.GetImages(Path("provided"), pair));
    EXPECT_EQ(Text(pair.image), "from provider");
    EXPECT_EQ(Text(pair.secondImage), "second");
    // The pair still holds the provider's images from the call before, so "plain" shows that the
    // stored ones were written over them.
    ASSERT_TRUE(images.GetImages(Path("plain"), pair));
    EXPECT_EQ(Text(pair.image), "plain");
    EXPECT_FALSE(images.GetImages(Path("none"), pair));

    GfmtCallBacks callBacks;
    EXPECT_FALSE(callBacks.HasCallBack(Path("a")));
    EXPECT_TRUE(callBacks.GetText(Path("a")).IsEmpty());
    callBacks.Invoke(Path("a"));  // nothing to call
    int calls = 0;
    // The action captures the counter by reference, so the counter must still exist whenever the
    // action is invoked.
    callBacks.SetCallBack(Path("a"), GString("Get more"),
                          std::make_shared<std::function<void()>>([&calls] { ++calls; }));
    EXPECT_TRUE(callBacks.HasCallBack(Path("a")));
    EXPECT_EQ(Text(callBacks.GetText(Path("a"))), "Get more");
    callBacks.Invoke(Path("a"));
    callBacks.Invoke(Path("b"));
    // Only the call for "a" counted; "b" has no action and invoking it did nothing.
    EXPECT_EQ(calls, 1);
}

}  // namespace
