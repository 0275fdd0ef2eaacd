// The editing of the action lists embedded in a profile: selection, moves,
// removal, adding and exporting, the test of a file before it is added, and
// the validation of a section as one chain of actions.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GException.h"
#include "GFileSystem.h"
#include "GOVDeclaredVisitor.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GObserver.h"
#include "GmInterpreterTestSupport.h"
#include "GmtEmbeddedActionListsTool.h"
#include "GmtSimpleException.h"

namespace {

using gmitest::StoredAction;
using gmtest::PathOf;
using gmtest::Text;

// Identities of test actions of each family.
constexpr int32_t kToolTestChange = 990001;
// Family 2 action: a tool of kind 1 takes it with code 0, a tool of kind 0 refuses it with code 3.
constexpr int32_t kToolTestCheck = 990002;
// Family 3 gets the same answers as family 2: code 3 from kind 0 and code 0 from kind 1.
constexpr int32_t kToolTestInform = 990003;
// Family 6 is judged like the family 1 action 990001: code 0 from kind 0, code 4 from kind 1.
constexpr int32_t kToolTestAdd = 990006;
// Registered in family 1 like 990001, yet kind 1 answers 0 for it and 4 for 990001. The identity
// itself makes the difference, so this number can't be swapped for a free test identity.
constexpr int32_t kToolTestKeepsChecks = 2095;
// Family 5 action that kind 0 refuses with a code of its own, 5, while kind 1 gives it the same 4
// as a plain change.
constexpr int32_t kToolTestRemovesWorkflow = 2101;
// The fixture registers neither this identity nor the next. The tests count on both being known
// already, since a list with an unknown identity gets code 2.
constexpr int32_t kToolTestSelectAll = 1215;
// Needs selections before it: a chain that opens with this action fails validation, one where it
// follows two select-all actions passes.
constexpr int32_t kToolTestOr = 1216;

// An action of a chosen family and identity.
class EmbeddedToolTestAction : public GOVDeclaredVisitor {
public:
    // The last base argument is empty for each prototype, so two test actions differ only in these
    // two numbers.
    EmbeddedToolTestAction(int32_t family, int32_t identity)
        : GOVDeclaredVisitor("EmbeddedToolTestAction", family, identity, {}) {}
    // The copy constructor carries family and identity over, so a clone is judged exactly like its
    // prototype.
    GOVisitorBase* Clone() const override { return new EmbeddedToolTestAction(*this); }
};

// Counts notices from a tool, which lets a test prove that an edit without effect stays silent as
// well as that a real one is announced.
class EmbeddedToolCounter : public GObserver {
public:
    using GObserver::Update;
    // Sender and code are ignored: the tests check how many notices arrive, not which.
    void Update(GSubject*, int32_t) override { ++count; }
    int count = 0;
};

class GmtEmbeddedActionListsToolTest : public gmitest::InterpreterTest {
protected:
    // The base is set up before the block is created, and TearDown goes the other way round, so
    // the block exists only while the base environment does.
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        fBlock.reset(new GOVRegistrationBlock(&RegisterTestActions, nullptr));
    }
    // The block has to go first. Left to the destructor of fBlock, it would outlive the base's
    // TearDown.
    void TearDown() override {
        fBlock.reset();
        gmitest::InterpreterTest::TearDown();
    }
    // Static, so that its address can be handed to the registration block as a plain function
    // pointer.
    static void RegisterTestActions() {
        const struct {
            int32_t identity;
            int32_t family;
        } prototypes[] = {{kToolTestChange, 1}, {kToolTestCheck, 2},      {kToolTestInform, 3},
                          {kToolTestAdd, 6},    {kToolTestKeepsChecks, 1}, {kToolTestRemovesWorkflow, 5}};
        // An identity that is already registered is left alone, so running this again doesn't
        // register a second prototype for it.
        for (const auto& p : prototypes)
            if (!GOVRegistry::Find(p.identity))
                GOVRegistry::RegisterPrototype(new EmbeddedToolTestAction(p.family, p.identity));
    }
    // Writes a list file whose actions have an identity and nothing else, and returns its path.
    // The name given here is also the one the tool later shows for the entry.
    std::string List(const std::string& name, std::initializer_list<int32_t> identities) {
        std::vector<StoredAction> actions;
        for (int32_t identity : identities) actions.push_back({identity, {}, {}});
        return ListFile(name, actions);
    }
    // Copies the entry names into plain strings, in section order, so a whole section can be
    // compared in one expectation after each edit.
    static std::vector<std::string> Names(GmtEmbeddedActionListsTool& tool) {
        std::vector<std::string> names;
        const GTable<GString>& table = tool.EntryNames();
        for (int32_t i = 0; i < table.Count(); ++i) names.push_back(Text(table[i]));
        return names;
    }
    // Directory entries in the order readdir gives them, which is not sorted. The one caller
    // expects a single name, so the order doesn't matter there.
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        DIR* dir = opendir(folder.c_str());
        // A folder that can't be opened yields a null entry at once, so the result is empty and
        // closedir is skipped.
        while (dirent* entry = dir ? readdir(dir) : nullptr)
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        if (dir) closedir(dir);
        return names;
    }
    // Reads the bytes unchanged. A file that can't be opened gives an empty string, the same as an
    // empty file.
    std::string Contents(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A pointer rather than a plain member, because the block must be created after the base's
    // SetUp and released before its TearDown.
    std::unique_ptr<GOVRegistrationBlock> fBlock;
};

TEST_F(GmtEmbeddedActionListsToolTest, EntryTestCodes) {
    std::ofstream(File("text.kxl")) << "no list";
    // One file with the code expected from each kind of tool; 0 means the file may be added.
    struct Case {
        std::string file;
        int32_t changes;  // code for kind 0
        int32_t checks;   // code for kind 1
    };
    // Each registered case opens with the same select-all action, so the second action alone
    // decides the code. The last two files hold no readable list and get code 1 from both kinds.
    const Case cases[] = {
        {List("Check", {kToolTestSelectAll, kToolTestCheck}), 3, 0},
        {List("Inform", {kToolTestSelectAll, kToolTestInform}), 3, 0},
        {List("Change", {kToolTestSelectAll, kToolTestChange}), 0, 4},
        {List("Add", {kToolTestSelectAll, kToolTestAdd}), 0, 4},
        {List("Keeps", {kToolTestSelectAll, kToolTestKeepsChecks}), 0, 0},
        {List("Workflow", {kToolTestSelectAll, kToolTestRemovesWorkflow}), 5, 4},
        {List("Unknown", {kToolTestSelectAll, 987654}), 2, 2},
        {File("text.kxl"), 1, 1},
        {File("missing.kxl"), 1, 1},
    };
    GmProfile& profile = Profile({});
    GmtEmbeddedActionListsTool changes(0, &profile);
    GmtEmbeddedActionListsTool checks(1, &profile);
    // The section key is 36100 plus the kind, which is why the validation test addresses the lists
    // of a kind 1 tool as 36101.
    EXPECT_EQ(changes.GetKey(), 36100);
    EXPECT_EQ(checks.GetKey(), 36101);
    for (const Case& c : cases) {
        EXPECT_EQ(changes.TestEntryFile(PathOf(c.file)), c.changes) << c.file;
        EXPECT_EQ(checks.TestEntryFile(PathOf(c.file)), c.checks) << c.file;
    }
    EXPECT_EQ(profile.GetSettingArrayCount(36100), 0);  // testing changes nothing
}

TEST_F(GmtEmbeddedActionListsToolTest, SelectMoveAndRemove) {
    const std::string a = List("A", {kToolTestSelectAll}), b = List("B", {kToolTestSelectAll}),
                      c = List("C", {kToolTestSelectAll});
    // The fourth argument fills the section of kind 0; the tests for kind 1 pass their lists as
    // the fifth.
    GmProfile& profile = Profile({}, 2, 0, {a, b, c});
    GmtEmbeddedActionListsTool tool(0, &profile);
    EmbeddedToolCounter counter;
    tool.Attach(&counter);
    EXPECT_EQ(tool.GetSelectedIndex(), -1);
    EXPECT_EQ(Names(tool), (std::vector<std::string>{"A", "B", "C"}));

    // Nothing to do: nothing changes, nobody hears.
    tool.MoveEntryUp();
    tool.RemoveEntry();
    tool.SelectEntry(0);
    tool.MoveEntryUp();
    tool.SelectEntry(2);
    tool.MoveEntryDown();
    // Five calls had no effect: two without a selection, one up from the first place and one down
    // from the last among them. Only the two selections were heard.
    EXPECT_EQ(counter.count, 2);  // the two selections
    EXPECT_EQ(Names(tool), (std::vector<std::string>{"A", "B", "C"}));

    // The selection follows the moved entry: C goes from index 2 to 1 and stays selected, so the
    // next move down puts the same list back.
    tool.MoveEntryUp();
    EXPECT_EQ(tool.GetSelectedIndex(), 1);
    EXPECT_EQ(Names(tool), (std::vector<std::string>{"A", "C", "B"}));
    tool.MoveEntryDown();
    EXPECT_EQ(tool.GetSelectedIndex(), 2);
    EXPECT_EQ(Names(tool), (std::vector<std::string>{"A", "B", "C"}));
    // Two notices came from the selections, and the two moves that took effect add four more.
    EXPECT_EQ(counter.count, 6);
    EXPECT_TRUE(profile.IsModified());

    tool.RemoveEntry();  // the last of three: the new last is selected
    EXPECT_EQ(tool.GetSelectedIndex(), 1);
    EXPECT_EQ(Names(tool), (std::vector<std::string>{"A", "B"}));
    // Removing the first of two entries keeps index 0 selected, which now stands for B.
    tool.SelectEntry(0);
    tool.RemoveEntry();
    EXPECT_EQ(tool.GetSelectedIndex(), 0);
    tool.RemoveEntry();  // the only entry: nothing left to select
    EXPECT_EQ(tool.GetSelectedIndex(), -1);
    EXPECT_TRUE(Names(tool).empty());

    // Adding also works on a section that has been emptied, with nothing selected.
    EXPECT_TRUE(tool.AddEntryFromFile(PathOf(c)));
    EXPECT_EQ(Names(tool), (std::vector<std::string>{"C"}));
    std::ofstream(File("text.kxl")) << "no list";
    // A file that holds no list is refused with false, and the count below shows that the section
    // kept its one entry.
    EXPECT_FALSE(tool.AddEntryFromFile(PathOf(File("text.kxl"))));
    EXPECT_EQ(tool.GetCount(), 1);
    // The counter is declared after the tool and so destroyed before it; detaching here keeps the
    // tool from holding a pointer to a dead observer.
    tool.Detach(&counter);
}

TEST_F(GmtEmbeddedActionListsToolTest, ExportCopiesTheSelectedListOrLeavesTheTarget) {
    GmProfile& profile = Profile({}, 2, 0, {}, {List("Exported", {kToolTestSelectAll, kToolTestCheck})});
    GmtEmbeddedActionListsTool tool(1, &profile);
    std::ofstream(File("target.kxl")) << "old content";
    // Without a selection the call returns quietly and must not even empty the existing target.
    tool.ExportEntry(PathOf(File("target.kxl")));  // nothing selected
    EXPECT_EQ(Contents(File("target.kxl")), "old content");
    tool.SelectEntry(0);
    tool.ExportEntry(PathOf(File("target.kxl")));
    // The export is read back as a list file, which proves that the old text was replaced by a
    // complete list and not merely overwritten at its start.
    GmActionListFile exported(PathOf(File("target.kxl")), false);
    ASSERT_TRUE(exported.IsValid());
    GString name;
    exported.GetActionList()->GetName(name);
    EXPECT_EQ(Text(name), "Exported");
    // A copy that cannot be put in place fails and leaves what was there,
    // and nothing beside it.
    GFileSystem::CreateFolder(PathOf(File("out/folder.kxl")));
    // The folder standing at the target name is not empty, so a file can't take its place.
    std::ofstream(File("out/folder.kxl/inside")) << "kept";
    EXPECT_THROW(tool.ExportEntry(PathOf(File("out/folder.kxl"))), GException);
    EXPECT_EQ(Contents(File("out/folder.kxl/inside")), "kept");
    // Only the folder itself may remain in "out": a half-finished copy left beside it would show
    // up as a second name.
    EXPECT_EQ(Names(File("out")), (std::vector<std::string>{"folder.kxl"}));
}

TEST_F(GmtEmbeddedActionListsToolTest, ValidationRunsOverTheJoinedChainOnce) {
    const std::string two = List("Two selections", {kToolTestSelectAll, kToolTestSelectAll});
    const std::string orFirst = List("Or first", {kToolTestOr, kToolTestCheck});
    const std::string unknown = List("Unknown", {kToolTestSelectAll, 987654});
    const std::string lonelyOr = List("Lonely", {kToolTestOr});
    // The lists of one section, the expected answer and the message, which names the list where
    // the joined chain breaks.
    struct Case {
        std::vector<std::string> lists;
        bool valid;
        const char* message;
    };
    // "Or first" is valid only because the two selections of the list before it count for it too.
    // "Lonely" holds the same kind of action at the start of the chain and fails, although
    // selections follow.
    const Case cases[] = {
        {{}, true, ""},
        {{two, orFirst}, true, ""},
        {{two, unknown}, false, "Action List Unknown contains configuration errors"},
        {{lonelyOr, two}, false, "Action List Lonely contains configuration errors"},
    };
    for (const Case& c : cases) {
        GmProfile& profile = Profile({}, 2, 0, {}, c.lists);
        GmtEmbeddedActionListsTool tool(1, &profile);
        // Starts with text so that the valid cases prove that the message is cleared.
        GString message("stale");
        EXPECT_EQ(tool.Validate(message), c.valid) << c.message;
        EXPECT_EQ(Text(message), c.message);
        // Checked once: a changed profile gives the same answer.
        profile.SwapEmbeddedLists(36101, 0, c.lists.size() > 1 ? 1 : 0);
        // The swap went through the profile and not through the tool, so the stored answer stands.
        // For the second case the chain now opens with "Or first" and would fail if it were
        // checked afresh.
        EXPECT_EQ(tool.Validate(message), c.valid);
        EXPECT_EQ(Text(message), c.message);
    }
}

// An edit through the tool itself makes the next validation check again.
TEST_F(GmtEmbeddedActionListsToolTest, AnEditThroughTheToolChecksAgain) {
    const std::string two = List("Two selections", {kToolTestSelectAll, kToolTestSelectAll});
    const std::string orFirst = List("Or first", {kToolTestOr, kToolTestCheck});
    const std::string unknown = List("Unknown", {kToolTestSelectAll, 987654});
    GmProfile& profile = Profile({}, 2, 0, {}, {two, orFirst});
    GmtEmbeddedActionListsTool tool(1, &profile);
    GString message;
    EXPECT_TRUE(tool.Validate(message));
    // Selecting the second entry first is needed, since moves and removals act on the selected
    // entry.
    tool.SelectEntry(1);
    tool.MoveEntryUp();  // "Or first" now has nothing before it
    EXPECT_FALSE(tool.Validate(message));
    EXPECT_EQ(Text(message), "Action List Or first contains configuration errors");
    tool.MoveEntryDown();
    EXPECT_TRUE(tool.Validate(message));
    EXPECT_EQ(Text(message), "");
    // The unknown action arrives at the end of a valid chain, so the message must name the added
    // list, now at index 2.
    EXPECT_TRUE(tool.AddEntryFromFile(PathOf(unknown)));
    EXPECT_FALSE(tool.Validate(message));
    EXPECT_EQ(Text(message), "Action List Unknown contains configuration errors");
    tool.SelectEntry(2);
    tool.RemoveEntry();
    EXPECT_TRUE(tool.Validate(message));
    // Taking away the list with the two selections breaks the one that relied on them, so a
    // removal can make a valid section invalid.
    tool.SelectEntry(0);
    tool.RemoveEntry();  // "Or first" alone
    EXPECT_FALSE(tool.Validate(message));
    EXPECT_EQ(Text(message), "Action List Or first contains configuration errors");
}

TEST_F(GmtEmbeddedActionListsToolTest, ATooRecentProfileIsRefused) {
    GmProfile& profile = Profile({}, 3, 0);
    try {
        GmtEmbeddedActionListsTool tool(0, &profile);
        // Reached only when the constructor doesn't throw; without it the test would pass silently
        // in that case.
        ADD_FAILURE() << "a version-3 profile was taken";
    } catch (const GmtSimpleException& e) {
        EXPECT_EQ(e.GetID(), 11022900);
        // The strings are registered before the text is asked for; the identity above is checked
        // without them.
        GmtRegisterEditorStrings();
        EXPECT_EQ(Text(e.GetMessageText()), "The version of the Vudurudiz Profile is too recent.");
    }
}

}  // namespace
