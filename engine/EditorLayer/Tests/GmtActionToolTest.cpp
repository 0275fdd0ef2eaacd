// The catalogue of the add-action panel: the categories and their actions,
// the names the registry gives them, the family bits of the family filter,
// and the favourite and recent lists kept in their files between tools.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GOVDeclaredVisitor.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GmInterpreterTestSupport.h"
#include "GmtActionTool.h"

namespace {

using gmtest::PathOf;

// Exercises GmtActionTool from outside: a tool is built, asked for its categories, changed through
// its favourite and recent lists, then destroyed so that its lists reach their files. The two list
// paths belong to the class, not to a tool, so the fixture points them into the scratch folder
// before a test and empties them afterwards. Several tests therefore put a tool in an inner scope:
// what was saved can be checked only once that tool is gone. Categories are single bits, and the
// tests compare lists, masks and registry answers for the same identities.
constexpr int32_t kActionToolTestUnknown = 987654;

// An action of a chosen family, for the family bits of every family code.
class ActionToolTestAction : public GOVDeclaredVisitor {
public:
    // Family and identity are free to choose, so one class can stand in for all ten families in
    // FamilyBits.
    ActionToolTestAction(int32_t family, int32_t identity)
        : GOVDeclaredVisitor("ActionToolTestAction", family, identity, {}) {}
    // The copy constructor carries family and identity over, so a clone reports the same family as
    // the action it came from.
    GOVisitorBase* Clone() const override { return new ActionToolTestAction(*this); }
};

class GmtActionToolTest : public gmitest::InterpreterTest {
protected:
    // The lists folder is not created here. Tests that expect saved files without making it rely
    // on the save creating it.
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        GmtActionTool::SetRecentListFile(PathOf(File("lists/Recent")));
        GmtActionTool::SetFavoriteListFile(PathOf(File("lists/Favorites")));
    }
    // The paths are static and would outlive the test; left set, a later tool would load from and
    // save into this test's folder.
    void TearDown() override {
        GmtActionTool::SetRecentListFile(GPathName());
        GmtActionTool::SetFavoriteListFile(GPathName());
        gmitest::InterpreterTest::TearDown();
    }
    // A missing file gives an empty string, because the iterator of a stream that failed to open
    // is already at its end. Binary mode keeps the CR LF pairs for exact comparison.
    std::string Contents(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<int32_t> Ids(const GTable<int32_t>& table) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < table.Count(); ++i) out.push_back(table[i]);
        return out;
    }
    // GetCategoryActions appends to the table it is given, so a fresh one is used here to get this
    // category's entries alone.
    static std::vector<int32_t> Category(const GmtActionTool& tool, uint32_t bit) {
        GTable<int32_t> out;
        tool.GetCategoryActions(bit, out);
        return Ids(out);
    }
    // The exact text of a saved list. An empty list still has its two marker lines, which is how a
    // written empty list differs from a file that was never written.
    static std::string ListText(std::initializer_list<int32_t> ids) {
        std::string text = "#BEGINTABLE\r\n";
        for (int32_t id : ids) text += "\"" + std::to_string(id) + "\"\r\n";
        return text + "#ENDTABLE\r\n";
    }
};

TEST_F(GmtActionToolTest, WithoutListFilesBothListsStartEmptyAndAreWrittenAtTheEnd) {
    {
        GmtActionTool tool;
        EXPECT_TRUE(Category(tool, GmtActionTool::kCategoryRecent).empty());
        EXPECT_TRUE(Category(tool, GmtActionTool::kCategoryFavorites).empty());
        // Thirteen fixed categories from bit 8 to bit 32768, plus bit 1 for all, bit 2 for recent
        // and bit 4 for favourites.
        EXPECT_EQ(tool.GetCategoryCount(), 16);
    }
    EXPECT_EQ(Contents(File("lists/Recent")), ListText({}));
    EXPECT_EQ(Contents(File("lists/Favorites")), ListText({}));
}

TEST_F(GmtActionToolTest, TheAllListFollowsTheCategoriesWithTheirDuplicates) {
    GmtActionTool tool;
    const std::vector<int32_t> all = Category(tool, GmtActionTool::kCategoryAll);
    std::vector<int32_t> expected;
    int32_t fixed = 0;
    // Starts at 8 because the three lower bits are the all, recent and favourite lists, which are
    // not part of the fixed catalogue.
    for (uint32_t bit = 8; bit <= GmtActionTool::kLastCategory; bit <<= 1) {
        for (int32_t id : Category(tool, bit)) {
            ++fixed;
            // A category may list an identity the registry cannot make. Such an entry stays in its
            // category but is left out of the all list, so both it and its bit 1 depend on this
            // result.
            std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(id));
            if (made) expected.push_back(id);
            // Every listed identity has the category's bit, made or not.
            EXPECT_NE(tool.GetCategoryMask(id) & static_cast<int32_t>(bit), 0) << id;
            EXPECT_EQ(tool.GetCategoryMask(id) & 1, made ? 1 : 0) << id;
        }
    }
    // One term for each fixed category in bit order, 521 in total. The ninth term, 8, is bit 2048,
    // whose eight actions are spelled out below.
    EXPECT_EQ(fixed, 81 + 64 + 25 + 85 + 28 + 5 + 43 + 37 + 8 + 78 + 24 + 35 + 8);
    EXPECT_EQ(all, expected);
    EXPECT_GE(std::count(all.begin(), all.end(), 1054), 2);
    // Appended to what the caller had, for the fixed categories only.
    GTable<int32_t> out;
    out.Append(7);
    // The 7 already in the table stays in front and the eight actions of bit 2048 follow it, which
    // makes nine entries.
    tool.GetCategoryActions(2048, out);
    EXPECT_EQ(Ids(out), (std::vector<int32_t>{7, 1217, 1218, 1216, 1215, 2082, 4199, 1219, 4724}));
    // 3 is two bits at once and 65536 lies past the last category. Neither names a category, so
    // nothing is appended and the count stays at nine.
    tool.GetCategoryActions(3, out);
    tool.GetCategoryActions(65536, out);
    EXPECT_EQ(out.Count(), 9);
    EXPECT_TRUE(Category(tool, 3).empty());
}

TEST_F(GmtActionToolTest, NamesMasksAndLookUps) {
    GmtActionTool tool;
    EXPECT_EQ(gmtest::Text(tool.GetActionName(1215)), "Select all");
    EXPECT_EQ(tool.FindActionByName(GString("Select all")), 1215);
    // 0 is the answer for a name not found, so 0 cannot serve as an action's identity.
    EXPECT_EQ(tool.FindActionByName(GString("No action bears this name")), 0);
    EXPECT_TRUE(tool.GetActionName(kActionToolTestUnknown).IsEmpty());
    EXPECT_EQ(tool.GetCategoryMask(kActionToolTestUnknown), 0);
    EXPECT_EQ(tool.GetCategoryMask(1215), 1 | 2048);
    // 1054 stands twice in "Page" and twice in "Position and Size".
    EXPECT_EQ(tool.GetCategoryMask(1054), 1 | 8 | 1024);
    EXPECT_EQ(GmtActionTool::GetCategoryNameString(1), 11020355);
    EXPECT_EQ(GmtActionTool::GetCategoryNameString(32768), 11020392);
    EXPECT_EQ(GmtActionTool::GetCategoryNameString(3), 0);
}

TEST_F(GmtActionToolTest, FamilyBits) {
    // The prototypes must be in the registry before GetFamilyFilterBit can find a family by
    // identity.
    GOVRegistrationBlock block(
        [] {
            for (int32_t family = 0; family <= 9; ++family)
                GOVRegistry::RegisterPrototype(new ActionToolTestAction(family, 990100 + family));
        },
        nullptr);
    // Indexed by family: 4 gives bit 1, while 1, 5 and 6 share bit 2. Families 0, 7 and 9 have no
    // bit.
    const int32_t bits[] = {0, 2, 4, 8, 1, 2, 2, 0, 16, 0};
    for (int32_t family = 0; family <= 9; ++family) {
        EXPECT_EQ(GmtActionTool::GetFamilyFilterBit(990100 + family), bits[family]) << family;
        ActionToolTestAction action(family, 990100 + family);
        EXPECT_EQ(GmtActionTool::GetVisitorFamilyFilterBit(&action), bits[family]) << family;
    }
    // An identity the registry does not know counts as bit 1, but a null visitor gives 0. The
    // zeros expected above therefore also prove that the test prototypes were found.
    EXPECT_EQ(GmtActionTool::GetFamilyFilterBit(kActionToolTestUnknown), 1);
    EXPECT_EQ(GmtActionTool::GetVisitorFamilyFilterBit(nullptr), 0);
    EXPECT_EQ(GmtActionTool::GetFamilyFilterBit(1215), 1);
    EXPECT_EQ(GmtActionTool::GetFamilyFilterBit(4724), 16);
}

TEST_F(GmtActionToolTest, FavouritesAreKeptOnceAndSurviveTheTool) {
    {
        GmtActionTool tool;
        tool.AddFavorite(1215);
        tool.AddFavorite(1218);
        tool.AddFavorite(1215);
        tool.RemoveFavorite(1216);
        // The second add of 1215 neither repeats it nor moves it behind 1218, and removing 1216,
        // which was never added, changes nothing.
        EXPECT_EQ(Category(tool, 4), (std::vector<int32_t>{1215, 1218}));
        EXPECT_EQ(tool.GetCategoryMask(1218), 1 | 4 | 2048);
        tool.RemoveFavorite(1215);
        EXPECT_EQ(Category(tool, 4), (std::vector<int32_t>{1218}));
        EXPECT_EQ(tool.GetCategoryMask(1215), 1 | 2048);
        tool.AddFavorite(kActionToolTestUnknown);
        // The registry cannot make this identity, so bit 1 is missing and the favourite bit stands
        // alone. The entry is still saved and loaded again.
        EXPECT_EQ(tool.GetCategoryMask(kActionToolTestUnknown), 4);
    }
    EXPECT_EQ(Contents(File("lists/Favorites")), ListText({1218, kActionToolTestUnknown}));
    GmtActionTool again;
    EXPECT_EQ(Category(again, 4), (std::vector<int32_t>{1218, kActionToolTestUnknown}));
}

// The list runs from oldest to newest and holds ten entries. With 1 to 10 in it, using 5 again
// moves it to the end and keeps 1; a further 11 makes the list too long, so 1 goes.
TEST_F(GmtActionToolTest, RecentActionsKeepTheLastTenInOrderOfUse) {
    const struct {
        std::vector<int32_t> added;
        std::vector<int32_t> recent;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // An action used again moves to the newest end; nothing is dropped.
        {{1, 2, 3, 2}, {1, 3, 2}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5}, {1, 2, 3, 4, 6, 7, 8, 9, 10, 5}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5, 11}, {2, 3, 4, 6, 7, 8, 9, 10, 5, 11}},
    };
    for (const auto& c : cases) {
        GmtActionTool tool;
        for (int32_t id : Category(tool, 2)) tool.AddRecent(id);  // empty
        for (int32_t id : c.added) tool.AddRecent(id);
        EXPECT_EQ(Category(tool, 2), c.recent);
        EXPECT_EQ(tool.GetCategoryMask(c.recent.back()) & 2, 2);
        // Cleared while the tool still lives, so that its end leaves no list behind in the file.
        // The reload at the end of the test, which finds just two actions, depends on that.
        GmtActionTool::SetRecentListFile(GPathName());  // the next case starts empty
    }
    GmtActionTool::SetRecentListFile(PathOf(File("lists/Recent")));
    {
        GmtActionTool tool;
        tool.AddRecent(1215);
        tool.AddRecent(1216);
    }
    GmtActionTool again;
    EXPECT_EQ(Category(again, 2), (std::vector<int32_t>{1215, 1216}));
}

TEST_F(GmtActionToolTest, UnreadableFilesLeaveWhatWasReadAndAFailedSaveKeepsTheOldFile) {
    // The output streams below do not create folders, so this one has to exist first.
    mkdir(File("lists").c_str(), 0700);
    const struct {
        const char* text;
        std::vector<int32_t> read;
    } cases[] = {
        {"#BEGINTABLE\r\n\"1215\"\r\n\"1216\"\r\n#ENDTABLE\r\n", {1215, 1216}},
        {"#BEGINTABLE\r\n\"1215\"\r\nstray\r\n\"1216\"\r\n", {1215}},
        {"#BEGINTABLE\r\n\"1215", {}},
        {"no table", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::ofstream(File("lists/Favorites"), std::ios::binary) << c.text;
        GmtActionTool tool;
        EXPECT_EQ(Category(tool, 4), c.read) << c.text;
        GmtActionTool::SetFavoriteListFile(GPathName());
        GmtActionTool::SetFavoriteListFile(PathOf(File("lists/Favorites")));
        tool.AddFavorite(4724);
        // The file is replaced whole only when the save succeeds: with its
        // scratch name taken by a folder, the save fails and the old list stays.
        mkdir(File("lists/.Favorites.part").c_str(), 0700);
        // With a file inside, the folder cannot be removed as an empty one to make room for the
        // scratch file.
        std::ofstream(File("lists/.Favorites.part/inside")) << "kept";
        const std::string before = Contents(File("lists/Favorites"));
        { GmtActionTool other; }
        // The second tool has come and gone while the scratch name was blocked, so its save
        // failed. Even a damaged text must still be there unchanged.
        EXPECT_EQ(Contents(File("lists/Favorites")), before);
        EXPECT_EQ(Contents(File("lists/.Favorites.part/inside")), "kept");
        // rmdir refuses a folder that is not empty, so the inner file goes first. The outer tool
        // ends after this, with the scratch name free again.
        std::remove(File("lists/.Favorites.part/inside").c_str());
        rmdir(File("lists/.Favorites.part").c_str());
    }
}

}  // namespace
