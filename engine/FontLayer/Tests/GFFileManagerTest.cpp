// The installed-font catalogue: the files fontconfig lists, read with
// FreeType for their names and kinds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GFFileManager.h"
#include "GFFontNames.h"
#include "GFInitialize.h"
#include "GMemoryOutStream.h"
#include "OvTestSupport.h"

// Every file fc-list names is in the catalogue (fc-list also names files
// FreeType reads, so the lists are equal), in path order.
TEST(GFFileManagerTest, TheCatalogueHoldsTheFilesFcListNames) {
    if (!ovtest::HaveTool("fc-list")) GTEST_SKIP() << "needs fc-list";
    std::string listed;
    // The doubled backslash hands fc-list a backslash and an n, which its format language turns
    // into a line end.
    ASSERT_EQ(ovtest::RunToolCapture({"fc-list", "--format", "%{file}\\n"}, listed), 0);
    // fc-list prints one line per face, so a collection file comes up several times; the set folds
    // those lines into one path.
    std::set<std::string> expected;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) expected.insert(line);
    GFFileManager& catalogue = GFFileManager::Instance();
    // The catalogue is one instance for the whole process, so the scan is made afresh rather than
    // relying on what an earlier test left in it.
    catalogue.Rescan();
    std::vector<std::string> paths;
    for (const GFFileManager::Entry& entry : catalogue.GetAllFiles()) paths.push_back(entry.path);
    // Order is checked on the vector, because the sets compared next sort their paths themselves.
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()), expected);
}

namespace {

// Reading programs needs the font layer started.
class GFFileManagerFontTest : public ::testing::Test {
protected:
    void SetUp() override { GFInitialize(); }
    void TearDown() override { GFTerminate(); }
};

}  // namespace

// Each row is looked up by file name among the scanned paths, then the entry's kind, name and
// loaded program are checked. The unique list is held against the full one by name.
TEST_F(GFFileManagerFontTest, KindsNamesAndUniqueFonts) {
    GFFileManager& catalogue = GFFileManager::Instance();
    const struct {
        const char* suffix;
        int32_t kind;
    } rows[] = {
        {"/DejaVuSans.ttf", GFFileManager::kKindTrueType},
        {"/NimbusSans-Regular.otf", GFFileManager::kKindOpenTypeCFF},
        {"/NimbusSans-Regular.t1", GFFileManager::kKindType1},
    };
    for (const auto& row : rows) {
        const std::string suffix = row.suffix;
        bool found = false;
        for (const GFFileManager::Entry& entry : catalogue.GetAllFiles()) {
            // The length test has to come first: for a path shorter than the suffix the unsigned
            // subtraction wraps to a huge position, and compare throws on a position past the end.
            if (entry.path.size() < suffix.size() ||
                entry.path.compare(entry.path.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            found = true;
            EXPECT_EQ(entry.kind, row.kind) << entry.path;
            EXPECT_TRUE(GFFileManager::IsKindUsableForText(entry.kind));
            EXPECT_FALSE(entry.name.empty());
            // The loaded font is a temporary that is gone by the end of this statement, well
            // before TearDown stops the font layer.
            EXPECT_TRUE(entry.LoadFont().IsUsable()) << entry.path;
        }
        // A missing font fails the test instead of skipping it, and the loop still goes on to the
        // other rows.
        if (!found) ADD_FAILURE() << row.suffix << " is not installed (install-deps.sh installs it)";
    }
    EXPECT_FALSE(GFFileManager::IsKindUsableForText(GFFileManager::kKindBitmap));
    // One entry per name, outline fonts first.
    std::set<std::string> names;
    for (const GFFileManager::Entry& entry : catalogue.GetUniqueFonts())
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    std::set<std::string> all;
    for (const GFFileManager::Entry& entry : catalogue.GetAllFiles()) all.insert(entry.name);
    // Together with the check above, this shows that folding to one entry per name loses no name
    // of the full list.
    EXPECT_EQ(names, all);
    GFFileManager::Entry entry;
    EXPECT_FALSE(GFFileManager::ReadEntry("/nonexistent/font.ttf", entry));
}

// A user folder's fonts join the catalogue at the next Rescan, and leave it
// when the list is emptied.
TEST(GFFileManagerTest, UserFoldersJoinAtTheNextRescan) {
    GFFileManager& catalogue = GFFileManager::Instance();
    catalogue.Rescan();
    std::string source;
    for (const GFFileManager::Entry& entry : catalogue.GetAllFiles())
        if (entry.kind == GFFileManager::kKindTrueType) {
            source = entry.path;
            break;
        }
    if (source.empty()) GTEST_SKIP() << "no TrueType font installed";
    const ovtest::ScratchDir scratch;
    const std::string folder = scratch.Path();
    const std::string copy = scratch.File("user.ttf");
    std::string ignored;
    ASSERT_EQ(ovtest::RunToolCapture({"cp", source, copy}, ignored), 0);
    // Asks the catalogue again at each call, so the same check serves before and after each
    // rescan.
    const auto holds = [&] {
        for (const GFFileManager::Entry& entry : catalogue.GetAllFiles())
            if (entry.path == copy) return true;
        return false;
    };
    // The same folder is added twice to show that a list keeps it once, and that the library list
    // stays empty.
    catalogue.AddFolder(GFFileManager::kUserList, folder);
    catalogue.AddFolder(GFFileManager::kUserList, folder);
    EXPECT_EQ(catalogue.GetFolders(GFFileManager::kUserList).size(), 1u);
    EXPECT_TRUE(catalogue.GetFolders(GFFileManager::kLibraryList).empty());
    EXPECT_FALSE(holds());
    catalogue.Rescan();
    EXPECT_TRUE(holds());
    // The catalogue outlives this test, so the scratch folder has to leave it again. The last
    // ASSERT stands before the folder is added, so no failed check can return early and skip this.
    catalogue.RemoveAllFolders(GFFileManager::kUserList);
    catalogue.Rescan();
    EXPECT_FALSE(holds());
}

// A program by PostScript name and kind: the file fontconfig lists for that
// name and format, every byte; another kind gives that kind's file; a name
// nobody installed gives nothing and writes nothing.
TEST(GFFileManagerTest, ProgramsByPostScriptNameAndKind) {
    if (!ovtest::HaveTool("fc-list")) GTEST_SKIP() << "needs fc-list";
    std::string listed;
    ASSERT_EQ(ovtest::RunToolCapture({"fc-list", ":postscriptname=NimbusSans-Bold", "--format",
                                      "%{fontformat}|%{file}\\n"},
                                     listed),
              0);
    std::set<std::string> cff, type1;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        // A line such as "CFF|/fonts/NimbusSans-Bold.otf" has its bar at 3: the format is the
        // first 3 characters, the path all that follows the bar.
        const size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        const std::string format = line.substr(0, bar), file = line.substr(bar + 1);
        // The format "CFF" can also stand for a bare CFF program, so the ending keeps only
        // OpenType files. The size test keeps the subtraction from wrapping.
        if (format == "CFF" && file.size() > 4 && file.compare(file.size() - 4, 4, ".otf") == 0) cff.insert(file);
        if (format == "Type 1") type1.insert(file);
    }
    if (cff.empty() || type1.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed (install-deps.sh installs it)";
    GFFileManager& catalogue = GFFileManager::Instance();
    catalogue.Rescan();
    const struct {
        int32_t kind;
        // When a format is installed more than once, the first path in order is expected. Neither
        // set is empty here, as the skip above saw to that.
        std::string expected;
    } rows[] = {{GFFileManager::kKindOpenTypeCFF, *cff.begin()}, {GFFileManager::kKindType1, *type1.begin()}};
    for (const auto& row : rows) {
        GFFileManager::Entry entry;
        ASSERT_TRUE(catalogue.FindFont("NimbusSans-Bold", row.kind, entry));
        EXPECT_EQ(entry.path, row.expected);
        GBuffer bytes;
        GMemoryOutStream out(bytes);
        ASSERT_TRUE(catalogue.LoadFontProgram("NimbusSans-Bold", row.kind, out));
        const std::string file = ovtest::ReadFileBytes(row.expected);
        // Without this, an unreadable file would compare equal to an empty output.
        ASSERT_FALSE(file.empty());
        // The length is passed because a font program holds zero bytes, at which a plain C string
        // would end.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length())), file);
    }
    GBuffer none;
    GMemoryOutStream out(none);
    GFFileManager::Entry entry;
    EXPECT_FALSE(catalogue.FindFont("Helvetica-Bold", GFFileManager::kKindType1, entry));
    EXPECT_FALSE(catalogue.LoadFontProgram("Helvetica-Bold", GFFileManager::kKindOpenTypeCFF, out));
    // This name is installed, but as CFF and Type 1 only: asking for TrueType must not fall back
    // to another kind. The three refusals are followed by one length check, since both loads share
    // the buffer.
    EXPECT_FALSE(catalogue.LoadFontProgram("NimbusSans-Bold", GFFileManager::kKindTrueType, out));
    EXPECT_EQ(none.Length(), 0);
}

// The catalogue and the matching of font names share one loaded font
// configuration; a rescan still sees at once a font put into one of the
// configuration's folders (within the second it was loaded), and so does
// the matching after it.
TEST(GFFileManagerTest, ARescanSeesAFontInstalledJustNow) {
    std::string source;
    for (const std::string& folder : ovtest::ProjectFontFolders())
        if (access((folder + "/DejaVuSans.ttf").c_str(), R_OK) == 0) source = folder + "/DejaVuSans.ttf";
    if (source.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed (install-deps.sh installs it)";
    GFFileManager& catalogue = GFFileManager::Instance();
    // Looks by name rather than path, as the font sits in a different folder under each
    // configuration.
    const auto holds = [&catalogue] {
        for (const GFFileManager::Entry& entry : catalogue.GetAllFiles())
            if (entry.name == "DejaVuSans") return true;
        return false;
    };
    GFInstalledFontQuery query;
    query.family = "DejaVu Sans";
    {
        // The folder is declared before the configuration that points at it, so it is destroyed
        // after it.
        const ovtest::ScratchDir fonts;
        const ovtest::OwnFontConfig config({fonts.Path()});
        catalogue.Rescan();
        EXPECT_FALSE(holds());
        EXPECT_EQ(GFMatchInstalledFont(query), "");
        std::string ignored;
        ASSERT_EQ(ovtest::RunToolCapture({"cp", source, fonts.File("DejaVuSans.ttf")}, ignored), 0);
        // Nothing is done between the copy and this rescan to let time pass, so a folder time with
        // one-second steps may not have moved.
        catalogue.Rescan();
        EXPECT_TRUE(holds());
        EXPECT_EQ(GFMatchInstalledFont(query), "DejaVuSans");
    }
    // The block's configuration has ended, but the catalogue still holds the scratch folder's
    // entries until it is scanned again.
    catalogue.Rescan();
    EXPECT_TRUE(holds()) << "the system's configuration again";
}
