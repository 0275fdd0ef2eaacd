// The single-file databases of an earlier generation, made with an
// independent writer (pikepdf): entries, identifiers, conversion into
// stored files that open as this system's own, the once-only conversion of
// the start-up, and outside files gone wrong.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GABool.h"
#include "GADict.h"
#include "GDate.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileDatabase.h"
#include "GName.h"
#include "GODocument.h"
#include "GSpecialFolder.h"
#include "GfmFileProperties.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmLegacyDatabase.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// Runs old PDF databases through reading, conversion and the start-up's once-only run. SetUp
// writes the Python script below into a scratch folder and runs it, so every test works on freshly
// made input in "old", while converted files go to "out". Names and Unique translate between real
// file names and names with their counter hidden, which lets tests compare against fixed lists.
// GmLegacyStartUpTest builds on the same fixture and first redirects two special folders into the
// scratch folder; its TearDown has to put them back, because that setting outlives the test.
const char* const kLegacyFixtureScript = R"PY(
import sys
try:
    import pikepdf
except ImportError:
    sys.exit(77)
from pikepdf import Name, Dictionary, Array, String

folder = sys.argv[1]

def listdict(pdf, name, ident, last):
    info = Dictionary(Name=String(name))
    if last is not None:
        info.LastChanged = String(last)
    return pdf.make_indirect(Dictionary(Type=Name.ActionList, Creator=Name.Wayhold, Version=1,
                                        IDWithinDatabase=ident, Info=pdf.make_indirect(info)))

def profdict(pdf, name, ident, last):
    info = Dictionary(Name=String(name), LastChanged=String(last))
    return pdf.make_indirect(Dictionary(Type=Name.JobProfile, Creator=Name.Wayhold, Version=2.00004,
                                        IDWithinDatabase=ident, Info=pdf.make_indirect(info),
                                        Data=pdf.make_indirect(Dictionary())))

def database(pdf, wayhold):
    pdf.Root['/ZQRN:Palvenne'] = pdf.make_indirect(Dictionary(Wayhold=pdf.make_indirect(wayhold)))

# Action lists: two of one name, a name with "/" and ":", one without a date,
# an element that is no dictionary, and one whose dictionaries lead round.
pdf = pikepdf.new()
pdf.add_blank_page()
cyclic = listdict(pdf, 'Cycle', 15, 'D:20190505050505Z')
cyclic.Info.Self = cyclic.Info
cyclic.Loop = cyclic
entries = Array([listdict(pdf, 'Same', 10, 'D:20200102030405Z'), listdict(pdf, 'Same', 11, 'D:20210101000000Z'),
                 listdict(pdf, 'A/B:C', 12, 'D:20220303030303Z'), listdict(pdf, 'Undated', 13, None), 5, cyclic])
database(pdf, Dictionary(ActionListDatabase=entries))
pdf.save(folder + '/Wayhold 4 ActionList DB.pdf')

# Profiles: one page, two arrays, one profile whose date cannot be read.
pdf = pikepdf.new()
pdf.add_blank_page()
database(pdf, Dictionary(JobProfileDatabase=Array([profdict(pdf, 'Sheetfed', 1, 'D:20180101101010Z'),
                                                   profdict(pdf, 'Odd date', 2, 'not a date')]),
                         JobProfileDatabase2=Array([profdict(pdf, 'Second', 3, 'D:20170707070707Z')])))
pdf.save(folder + '/Wayhold 4 Profiles DB.pdf')

# Outside input gone wrong.
pdf = pikepdf.new()
pdf.add_blank_page()
database(pdf, Dictionary(ActionListDatabase=Array([None] * 100000)))
pdf.save(folder + '/huge.pdf', compress_streams=True, object_stream_mode=pikepdf.ObjectStreamMode.generate)
pdf = pikepdf.new()
pdf.add_blank_page()
database(pdf, Dictionary(ActionListDatabase=Dictionary(), JobProfileDatabase=5))
pdf.save(folder + '/wrongtypes.pdf')
pdf = pikepdf.new()
pdf.add_blank_page()
pdf.add_blank_page()
database(pdf, Dictionary(JobProfileDatabase=Array([profdict(pdf, 'Lost', 4, 'D:20180101101010Z')])))
pdf.save(folder + '/twopages.pdf')
)PY";

// A null entry gives an empty string, so a test can compare names by index without first checking
// which entries exist.
std::string LegacyName(GfmFileProperties* entry) {
    GString name;
    if (entry) entry->GetName(name);
    return Text(name);
}

class GmLegacyDatabaseTest : public gmtest::TempFolderTest {
protected:
    // The base class comes first because fScratch is used right after it. The script then gets
    // "old" as its one argument and saves all its PDFs there. "out" is not made here; the
    // conversions have to create it themselves.
    void SetUp() override {
        gmtest::TempFolderTest::SetUp();
        const std::string python = ovtest::FindTool("/usr/bin/python3");
        if (python.empty()) GTEST_SKIP() << "Debian's python3 is not installed";
        const std::string script = fScratch.File("legacy.py");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before python reads it.
        std::ofstream(script) << kLegacyFixtureScript;
        mkdir(fScratch.File("old").c_str(), 0700);
        const int status = ovtest::RunTool({python, script, fScratch.File("old")});
        // The script exits with 77 when its import of pikepdf fails. That skips the test, while
        // another non-zero status is a real failure and is caught by the assertion below.
        if (status == 77) GTEST_SKIP() << "pikepdf is not installed";
        ASSERT_EQ(status, 0);
    }
    GPathName Old(const std::string& name) const { return PathOf(fScratch.File("old/" + name)); }
    GPathName Out(const std::string& name = "") const { return PathOf(fScratch.File("out/" + name)); }
    // True for folders as well as files, since it asks just whether stat succeeds.
    static bool Exists(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
    // The files of the scratch folder, sorted, with a counter that made a
    // name unique shown as XXX.
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        DIR* dir = opendir(fScratch.File(folder).c_str());
        // A folder that cannot be opened gives an empty list, the same as an empty folder. A test
        // that must tell the two apart has to check separately that the folder exists.
        if (!dir) return names;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const size_t dot = name.rfind('.');
            // Looks for an underscore and three digits right before the last dot. In
            // "Same_001.kxl" the dot is at 8, the underscore at 4, and the first non-digit from 5
            // on is the dot itself, so the name becomes "Same_XXX.kxl". "A_B_C.kxl" has an
            // underscore at the right place, 1, but "B" at 2 is no digit, so it stays as it is.
            if (dot != std::string::npos && dot >= 4 && name[dot - 4] == '_' &&
                name.find_first_not_of("0123456789", dot - 3) == dot)
                name.replace(dot - 3, 3, "XXX");
            names.push_back(name);
        }
        closedir(dir);
        // readdir promises no order, so the names are sorted to be comparable with a fixed list.
        // "Same.kxl" comes before "Same_XXX.kxl" because a dot sorts before an underscore.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The real name of the file shown as `name` by Names.
    std::string Unique(const std::string& folder, const std::string& name) const {
        DIR* dir = opendir(fScratch.File(folder).c_str());
        std::string found;
        while (dir && !found.size()) {
            dirent* entry = readdir(dir);
            if (!entry) break;
            const std::string real = entry->d_name;
            // Compares the parts before and after "XXX" and ignores the three characters between.
            // For a name without "XXX", find gives npos and the first comparison covers the whole
            // name; npos + 3 then wraps round to 2, and the second comparison repeats part of the
            // first. Plain names therefore match themselves.
            if (real.size() == name.size() && real.compare(0, name.find("XXX"), name, 0, name.find("XXX")) == 0 &&
                real.compare(name.find("XXX") + 3, std::string::npos, name, name.find("XXX") + 3, std::string::npos) == 0)
                found = real;
        }
        if (dir) closedir(dir);
        // Empty when the folder cannot be opened or holds no matching file.
        return found;
    }
    static GDate DateOf(GfmFileProperties& entry) {
        // Starts from a fixed old date, so a date that was not filled in stands out in a
        // comparison with a recent one.
        GDate date(1, 1, 1990, true);
        entry.GetLastChanged(date);
        return date;
    }
};

// Entries keep their position in the stored array, broken ones included, so index and array
// position stay in step.
TEST_F(GmLegacyDatabaseTest, ActionListEntriesAndIdentifiers) {
    GmLegacyActionListDatabase db(Old("Wayhold 4 ActionList DB.pdf"));
    // Six elements were written, and the number 5 and the undated list count too, though neither
    // gives an entry.
    ASSERT_EQ(db.GetCount(), 6);
    const char* names[] = {"Same", "Same", "A/B:C", "", "", "Cycle"};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(LegacyName(db.GetEntry(i)), names[i]) << i;
    // An undated entry and one that is no dictionary give nothing, every time.
    EXPECT_EQ(db.GetEntry(3), nullptr);
    EXPECT_EQ(db.GetEntry(3), nullptr);
    EXPECT_EQ(db.GetEntry(4), nullptr);
    // One below and one past the valid range 0 to 5: both give null.
    EXPECT_EQ(db.GetEntry(-1), nullptr);
    EXPECT_EQ(db.GetEntry(6), nullptr);
    // Asking again, with the second argument set, has to return the same object and not a new one.
    EXPECT_EQ(db.GetEntry(0), db.GetEntry(0, true));
    // FindByID returns an index, not the identifier: 11 belongs to the second list, at index 1.
    EXPECT_EQ(db.FindByID(11), 1);
    EXPECT_EQ(db.FindByID(13), -1);  // there, but gives no valid list
    EXPECT_EQ(db.FindByID(99), -1);
    EXPECT_EQ(Text(db.GetFileExtension()), "kxl");
}

// The first array holds two profiles, so the one element of JobProfileDatabase2 continues at index
// 2.
TEST_F(GmLegacyDatabaseTest, ProfileEntriesAreNumberedThroughBothArrays) {
    GmLegacyProfileDatabase db(Old("Wayhold 4 Profiles DB.pdf"));
    ASSERT_EQ(db.GetCount(), 3);
    EXPECT_EQ(LegacyName(db.GetEntry(2)), "Second");
    EXPECT_EQ(db.FindByID(3), 2);
    EXPECT_EQ(db.FindByID(1), 0);
    // Identifier 4 was written into twopages.pdf, not into this database.
    EXPECT_EQ(db.FindByID(4), -1);
    EXPECT_EQ(Text(db.GetFileExtension()), "qvp");
}

TEST_F(GmLegacyDatabaseTest, ConvertedFilesOpenAsStoredFilesAndKeepTheirDates) {
    GmLegacyActionListDatabase lists(Old("Wayhold 4 ActionList DB.pdf"));
    // Entries that give no list do not make the conversion fail: the result is true although two
    // of the six elements yield no file.
    ASSERT_TRUE(lists.ConvertAll(Out("lists")));
    // Six elements give four files. "/" and ":" in a name become underscores, and the second list
    // called "Same" gets a counter, so it does not replace the first.
    EXPECT_EQ(Names("out/lists"), (std::vector<std::string>{"A_B_C.kxl", "Cycle.kxl", "Same.kxl", "Same_XXX.kxl"}));
    struct ListCase {
        const char* file;
        int32_t entry;
    };
    // The first of the two equal names keeps the plain file name, so "Same.kxl" must match entry 0
    // and the one with the counter entry 1. The cyclic list is entry 5.
    for (const ListCase& c : {ListCase{"Same.kxl", 0}, ListCase{"Same_XXX.kxl", 1}, ListCase{"A_B_C.kxl", 2},
                              ListCase{"Cycle.kxl", 5}}) {
        const std::string real = Unique("out/lists", c.file);
        GmActionListFile file(Out("lists/" + real), false);
        ASSERT_TRUE(file.IsValid()) << c.file;
        EXPECT_EQ(LegacyName(file.GetActionList()), LegacyName(lists.GetEntry(c.entry))) << c.file;
        // The date in the new file has to be the one from the old entry; a stamp with the time of
        // conversion would fail here.
        EXPECT_EQ(DateOf(*file.GetActionList()).Compare(DateOf(*lists.GetEntry(c.entry))), 0) << c.file;
        if (ovtest::HaveTool("qpdf")) {
            // qpdf exits with 0 when it finds neither errors nor warnings. This covers the list
            // whose dictionaries lead round too.
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", fScratch.File("out/lists/" + real)}), 0);
        }
    }

    // The file database of stored lists takes every converted file as one.
    GFileType* type = GFileType::FindByKind(kFileTypeActionList);
    // The factory is shared by the whole process, so the client registered here has to be taken
    // out again below or it would stay in place for later tests.
    GfmFileBaseFactory::Instance().RegisterClient(type, new gmtest::ActionListClient(), true);
    {
        // The inner scope ends the database's life before the factory's clients are unregistered.
        GfmFileDatabase database;
        database.AddRoot(0, Out("lists"), type, GPathName(), false);
        database.ProcessPendingRoots();
        GfmFileNode* root = database.GetRootNode(0);
        ASSERT_NE(root, nullptr);
        // Asserted, not just expected, since the loop below goes by the number of children.
        ASSERT_EQ(root->ChildCount(), 4);
        for (int32_t i = 0; i < root->ChildCount(); ++i)
            EXPECT_EQ(root->ChildAt(i)->GetEntry()->GetKind(), GfmFileBase::kSingle);
    }
    GfmFileBaseFactory::Instance().UnregisterAll();

    // Taken before the conversion, as a mark to compare the date of the profile with the
    // unreadable date against.
    const GDate before(true);
    GmLegacyProfileDatabase profiles(Old("Wayhold 4 Profiles DB.pdf"));
    ASSERT_TRUE(profiles.ConvertAll(Out("profiles")));
    // Profiles of both arrays land in one folder.
    EXPECT_EQ(Names("out/profiles"), (std::vector<std::string>{"Odd date.qvp", "Second.qvp", "Sheetfed.qvp"}));
    GmProfileFile sheetfed(Out("profiles/Sheetfed.qvp"), false);
    ASSERT_TRUE(sheetfed.IsValid());
    EXPECT_EQ(DateOf(*sheetfed.GetProfile()).Compare(GDate(1, 1, 2018, 10, 10, 10, true)), 0);
    // A date that cannot be read gives the time of the conversion.
    GmProfileFile odd(Out("profiles/Odd date.qvp"), false);
    ASSERT_TRUE(odd.IsValid());
    // The starting date in DateOf is much earlier than this bound, so a date that was left unset
    // fails here.
    EXPECT_GE(DateOf(*odd.GetProfile()).Compare(GDate(1, 1, 2026, true)), 0);
    EXPECT_GE(DateOf(*odd.GetProfile()).Compare(before), -1);
    GmProfileFile second(Out("profiles/Second.qvp"), false);
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(LegacyName(second.GetProfile()), "Second");
}

// Bad input is no error to the caller: the database reports a count, converts what it can, which
// here is nothing, and still returns true.
TEST_F(GmLegacyDatabaseTest, OutsideFilesGoneWrongGiveEmptyDatabases) {
    std::ofstream(fScratch.File("old/garbage.pdf")) << "%PDF-1.4\nnot really\n";
    struct Case {
        const char* file;
        bool profiles;
        int32_t count;
    };
    // The garbage has a PDF header and no structure; wrongtypes.pdf has a dictionary and a number
    // where arrays belong; twopages.pdf holds a readable profile but one page too many. huge.pdf
    // counts all its 100000 nulls, yet none of them becomes a file.
    const Case cases[] = {
        {"missing.pdf", false, 0}, {"garbage.pdf", false, 0},   {"garbage.pdf", true, 0},
        {"wrongtypes.pdf", false, 0}, {"wrongtypes.pdf", true, 0}, {"twopages.pdf", true, 0},
        {"huge.pdf", false, 100000},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GmLegacyMutatorDatabase> db;
        if (c.profiles)
            db.reset(new GmLegacyProfileDatabase(Old(c.file)));
        else
            db.reset(new GmLegacyActionListDatabase(Old(c.file)));
        EXPECT_EQ(db->GetCount(), c.count) << c.file;
        // The suffix keeps the list run and the profile run of the same file in separate folders.
        const GPathName folder = Out(std::string(c.file) + (c.profiles ? ".p" : ".l"));
        EXPECT_TRUE(db->ConvertAll(folder)) << c.file;
        // Needed beside the next check, because Names gives an empty list for a missing folder
        // too.
        EXPECT_TRUE(GFileSystem::FolderExistsNoThrow(folder)) << c.file;
        EXPECT_TRUE(Names("out/" + std::string(c.file) + (c.profiles ? ".p" : ".l")).empty()) << c.file;
    }
}

// Marking writes to the old file while the database object stays usable. The flag is then looked
// up through a separately opened document, after the database object is gone.
TEST_F(GmLegacyDatabaseTest, MarkingConvertedWritesTheFlagIntoTheLegacyFile) {
    {
        GmLegacyActionListDatabase db(Old("Wayhold 4 ActionList DB.pdf"));
        db.MarkConverted();
        EXPECT_EQ(db.GetCount(), 6);
        EXPECT_EQ(LegacyName(db.GetEntry(2)), "A/B:C");
    }
    GODocument document(Old("Wayhold 4 ActionList DB.pdf"));
    GADict catalog;
    document.GetGADoc().GetCatalog(catalog);
    GAObject object;
    catalog.Get(object, GName("ZQRN:Palvenne"));
    ASSERT_EQ(object.GetType(), kGADict);
    // The flag sits in the outer dictionary, beside the entry that holds the arrays. The temporary
    // GADict is made from object before Get overwrites that same object with the flag.
    GADict(object).Get(object, GName("Converted"));
    ASSERT_EQ(object.GetType(), kGABool);
    EXPECT_TRUE(GABool(object).GetValue());
    if (ovtest::HaveTool("qpdf")) {
        std::string json;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", fScratch.File("old/Wayhold 4 ActionList DB.pdf")}, json),
                  0);
        // An independent reader has to see the flag as a PDF boolean; a string "true" would appear
        // in quotes in the JSON.
        EXPECT_NE(json.find("\"/Converted\": true"), std::string::npos);
    }
}

// The start-up's conversion, with the operating system's and the shared
// settings folder in the scratch folder.
class GmLegacyStartUpTest : public GmLegacyDatabaseTest {
protected:
    void SetUp() override {
        GmLegacyDatabaseTest::SetUp();
        // GTEST_SKIP in the base class returns from that SetUp alone, so without this line the
        // code below would go on and redirect the folders for a skipped test.
        if (IsSkipped()) return;
        // Both current folders have to be remembered before either is replaced.
        fOldWindows = GPathName(kSpecialFolderWindows);
        fOldCommon = GPathName(kSpecialFolderCommonApplicationData);
        SetSpecialFolder(kSpecialFolderWindows, PathOf(fScratch.File("win")));
        SetSpecialFolder(kSpecialFolderCommonApplicationData, PathOf(fScratch.File("common")));
        GFileSystem::CreateFolder(PathOf(fScratch.File("win/Palvenne Prefs Folder")));
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp. The remembered paths are still empty then, and
        // restoring them would set the special folders to nothing.
        if (!fOldWindows.GetString().IsEmpty()) SetSpecialFolder(kSpecialFolderWindows, fOldWindows);
        if (!fOldCommon.GetString().IsEmpty()) SetSpecialFolder(kSpecialFolderCommonApplicationData, fOldCommon);
        GmLegacyDatabaseTest::TearDown();
    }
    // Takes the name of a file the script made and puts a copy where the start-up looks for old
    // databases; the original in "old" stays unchanged.
    void Install(const char* name) {
        GFileSystem::CopyFile(Old(name), PathOf(fScratch.File(std::string("win/Palvenne Prefs Folder/") + name)),
                              true, false);
    }
    std::string Run() {
        std::ostringstream log;
        GmConvertLegacyDatabases(log);
        return log.str();
    }
    std::string Prefs(const std::string& name) const { return fScratch.File("common/Palvenne Prefs Folder/" + name); }

    GPathName fOldWindows;
    GPathName fOldCommon;
};

TEST_F(GmLegacyStartUpTest, OldDatabasesConvertOnce) {
    // With no old file in place, both kinds report that there was nothing to do.
    EXPECT_EQ(Run(),
              "  Converting old databases... PDF Profiles did not need conversion. Action lists did not need "
              "conversion.Done\n");
    Install("Wayhold 4 ActionList DB.pdf");
    Install("Wayhold 4 Profiles DB.pdf");
    // This run converts although an earlier one already took place, so a start without old files
    // must not leave markers that block a later conversion. Profiles are reported before action
    // lists.
    EXPECT_EQ(Run(), "  Converting old databases... PDF Profiles converted. Action lists converted.Done\n");
    EXPECT_TRUE(Exists(Prefs("Converted Old PDF Profile DataBase")));
    EXPECT_TRUE(Exists(Prefs("Converted Old Action List DataBase")));
    const std::vector<std::string> lists = {"A_B_C.kxl", "Cycle.kxl", "Same.kxl", "Same_XXX.kxl"};
    const std::vector<std::string> profiles = {"Odd date.qvp", "Second.qvp", "Sheetfed.qvp"};
    EXPECT_EQ(Names("common/Palvenne Prefs Folder/Action Lists/From Old Database"), lists);
    EXPECT_EQ(Names("common/Palvenne Prefs Folder/PDF Profiles/From Old Database"), profiles);
    // The second start finds the markers and converts nothing.
    EXPECT_EQ(Run(),
              "  Converting old databases... PDF Profiles did not need conversion. Action lists did not need "
              "conversion.Done\n");
    // The folders hold the same files as after the first conversion, with no second set under new
    // counters.
    EXPECT_EQ(Names("common/Palvenne Prefs Folder/Action Lists/From Old Database"), lists);
    EXPECT_EQ(Names("common/Palvenne Prefs Folder/PDF Profiles/From Old Database"), profiles);
}

TEST_F(GmLegacyStartUpTest, AFileThatCouldNotBeWrittenLeavesNoMarker) {
    Install("Wayhold 4 ActionList DB.pdf");
    // A folder where the first converted list would go: that file cannot be written.
    GFileSystem::CreateFolder(PathOf(Prefs("Action Lists/From Old Database/Same.kxl")));
    const std::string log = Run();
    // One unwritten list is enough to keep the whole kind from being reported as converted.
    EXPECT_EQ(log.find("Action lists converted."), std::string::npos) << log;
    EXPECT_FALSE(Exists(Prefs("Converted Old Action List DataBase")));
    // The others were written; the next start tries again.
    EXPECT_TRUE(Exists(Prefs("Action Lists/From Old Database/A_B_C.kxl")));
    // The folder named "Same.kxl" is still in the way, so the second start cannot finish either
    // and again leaves no marker.
    EXPECT_NE(Run().find("Action lists"), std::string::npos);
    EXPECT_FALSE(Exists(Prefs("Converted Old Action List DataBase")));
}

}  // namespace
