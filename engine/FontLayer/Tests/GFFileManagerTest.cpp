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

#include "GFFileManager.h"
#include "GFInitialize.h"
#include "OvTestSupport.h"

// Every file fc-list names is in the catalogue (fc-list also names files
// FreeType reads, so the lists are equal), in path order.
TEST(GFFileManagerTest, TheCatalogueHoldsTheFilesFcListNames) {
    if (!ovtest::HaveTool("fc-list")) GTEST_SKIP() << "needs fc-list";
    std::string listed;
    ASSERT_EQ(ovtest::RunToolCapture({"fc-list", "--format", "%{file}\\n"}, listed), 0);
    std::set<std::string> expected;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) expected.insert(line);
    GFFileManager& catalogue = GFFileManager::Instance();
    catalogue.Rescan();
    std::vector<std::string> paths;
    for (const GFFileManager::Entry& entry : catalogue.GetAllFiles()) paths.push_back(entry.path);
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
            if (entry.path.size() < suffix.size() ||
                entry.path.compare(entry.path.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            found = true;
            EXPECT_EQ(entry.kind, row.kind) << entry.path;
            EXPECT_TRUE(GFFileManager::IsKindUsableForText(entry.kind));
            EXPECT_FALSE(entry.name.empty());
            EXPECT_TRUE(entry.LoadFont().IsUsable()) << entry.path;
        }
        if (!found) ADD_FAILURE() << row.suffix << " is not installed (install-deps.sh installs it)";
    }
    EXPECT_FALSE(GFFileManager::IsKindUsableForText(GFFileManager::kKindBitmap));
    // One entry per name, outline fonts first.
    std::set<std::string> names;
    for (const GFFileManager::Entry& entry : catalogue.GetUniqueFonts())
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    std::set<std::string> all;
    for (const GFFileManager::Entry& entry : catalogue.GetAllFiles()) all.insert(entry.name);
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
    char folder[] = "/tmp/GFFileManagerTestXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string copy = std::string(folder) + "/user.ttf";
    std::string ignored;
    ASSERT_EQ(ovtest::RunToolCapture({"cp", source, copy}, ignored), 0);
    const auto holds = [&] {
        for (const GFFileManager::Entry& entry : catalogue.GetAllFiles())
            if (entry.path == copy) return true;
        return false;
    };
    catalogue.AddFolder(GFFileManager::kUserList, folder);
    catalogue.AddFolder(GFFileManager::kUserList, folder);
    EXPECT_EQ(catalogue.GetFolders(GFFileManager::kUserList).size(), 1u);
    EXPECT_TRUE(catalogue.GetFolders(GFFileManager::kLibraryList).empty());
    EXPECT_FALSE(holds());
    catalogue.Rescan();
    EXPECT_TRUE(holds());
    catalogue.RemoveAllFolders(GFFileManager::kUserList);
    catalogue.Rescan();
    EXPECT_FALSE(holds());
    std::remove(copy.c_str());
    rmdir(folder);
}
