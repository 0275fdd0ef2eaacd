// Visitor tables: ownership of visitors and companions, the preparations
// before a run (leading select, expansion, user selection, permissions) and
// the validation of the chain's selection program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOVMessageItem.h"
#include "GOVMessageTables.h"
#include "GOVSelectFromUser.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Counts the instances alive, so that every test can see that the table
// deleted what it owned.
int gGOVTTLive = 0;

// An action with a tag (kept by clones), a family, an expansion size, a
// readiness answer and required permissions.
class GOVTTAction : public govtest::GOVTestAction {
public:
    GOVTTAction(std::string tag, int32_t family) : GOVTestAction(family), tag(std::move(tag)) { ++gGOVTTLive; }
    GOVTTAction(const GOVTTAction& other)
        : GOVTestAction(other),
          tag(other.tag),
          expansion(other.expansion),
          ready(other.ready),
          reason(other.reason),
          permissions(other.permissions),
          clones(other.clones + 1) {
        ++gGOVTTLive;
    }
    ~GOVTTAction() override { --gGOVTTLive; }
    GOVisitorBase* Clone() const override { return new GOVTTAction(*this); }
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override {
        if (expansion < 0) return GOVisitorBase::AppendExpansion(out);
        for (int32_t i = 0; i < expansion; ++i) {
            GOVTTAction* part = new GOVTTAction(tag + "." + std::to_string(i), GetFamily());
            out.Append(part);
        }
    }
    bool IsReady(GString& message) override {
        message = GString(reason.c_str());
        return ready;
    }
    uint32_t GetRequiredPermissions() const override { return permissions; }

    std::string tag;
    int32_t expansion = -1;  // -1: the default expansion, a clone
    bool ready = true;
    std::string reason;
    uint32_t permissions = 0;
    int clones = 0;  // how many clonings away from the original
};

// A select step with a tag.
class GOVTTSelect : public GOVDefaultSelect {
public:
    explicit GOVTTSelect(std::string tag) : tag(std::move(tag)) { ++gGOVTTLive; }
    GOVTTSelect(const GOVTTSelect& other) : GOVDefaultSelect(other), tag(other.tag) { ++gGOVTTLive; }
    ~GOVTTSelect() override { --gGOVTTLive; }
    GOVisitorBase* Clone() const override { return new GOVTTSelect(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    std::string tag;
};

// A chain from words: "S" select, "C" check, "F" fix, "I" inform, "X"
// control, "U" incomplete check, or an operator (OR, AND, XOR, NOT, POP, DUP,
// ALL).
GTable<GOVisitorBase*> GOVTTChain(const std::vector<std::string>& words) {
    GTable<GOVisitorBase*> chain;
    int n = 0;
    for (const std::string& w : words) {
        const std::string tag = w + std::to_string(++n);
        if (w == "S") chain.Append(new GOVTTSelect(tag));
        else if (w == "C") chain.Append(new GOVTTAction(tag, GOVisitorBase::kFamilyCheck));
        else if (w == "F") chain.Append(new GOVTTAction(tag, GOVisitorBase::kFamilyChange));
        else if (w == "I") chain.Append(new GOVTTAction(tag, GOVisitorBase::kFamilyInform));
        else if (w == "X") chain.Append(new GOVTTAction(tag, GOVisitorBase::kFamilyControl));
        else if (w == "U") {
            GOVTTAction* action = new GOVTTAction(tag, GOVisitorBase::kFamilyCheck);
            action->ready = false;
            chain.Append(action);
        } else if (GOVisitorBase* op = govtest::GOVTestOperator(w)) chain.Append(op);
        else ADD_FAILURE() << "unknown word " << w;
    }
    return chain;
}

// A visitor as a word: the tag of the test's own ones, "user" for a
// selection from the user's, the identity code of the others.
std::string GOVTTWord(const GOVisitorBase* v) {
    if (!v) return "-";
    if (auto a = dynamic_cast<const GOVTTAction*>(v)) return a->tag;
    if (auto s = dynamic_cast<const GOVTTSelect*>(v)) return s->tag;
    if (dynamic_cast<const GOVSelectFromUser*>(v)) return "user";
    return std::to_string(v->GetIdentityCode());
}

std::string GOVTTWords(const GTable<GOVisitorBase*>& table) {
    std::string out;
    for (int32_t i = 0; i < table.Count(); ++i) out += (i ? " " : "") + GOVTTWord(table[i]);
    return out;
}

std::string GOVTTText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

class GOVTableTest : public govtest::GOVTestWithMessages {
protected:
    void SetUp() override {
        gGOVTTLive = 0;
        GOVTestWithMessages::SetUp();
    }
    void TearDown() override {
        EXPECT_EQ(gGOVTTLive, 0) << "visitors left undeleted";
        GOVTestWithMessages::TearDown();
    }
};

}  // namespace

TEST_F(GOVTableTest, EveryEntryHasItsOwnCompanionAndCopiesCloneBoth) {
    GOVTable table;
    table.AdoptAll(GOVTTChain({"S", "C"}));
    table.Append(new GOVTTAction("F", GOVisitorBase::kFamilyChange));
    table.InsertAt(1, new GOVTTAction("I", GOVisitorBase::kFamilyInform));
    GTable<GOVisitorBase*> kept = GOVTTChain({"C"});
    table.AppendCopies(kept);
    EXPECT_EQ(GOVTTWords(table.GetVisitors()), "S1 I C2 F C1");
    ASSERT_EQ(table.GetCompanions().Count(), 5);
    for (int32_t i = 0; i < table.Count(); ++i) {
        // A companion of the same action, not the visitor itself.
        EXPECT_EQ(GOVTTWord(table.GetCompanions()[i]), GOVTTWord(table.GetVisitors()[i])) << i;
        EXPECT_NE(table.GetCompanions()[i], table.GetVisitors()[i]) << i;
    }
    // The list given to AppendCopies keeps its own visitor.
    EXPECT_NE(table.GetVisitors()[4], kept[0]);
    kept.DeleteAll();

    // An entry without companion keeps none in copies.
    table.GetCompanions().DeleteAt(2);
    table.GetCompanions().InsertAt(2, nullptr);
    GOVTable copy(table);
    GOVTable appended;
    appended.AppendTable(table);
    for (const GOVTable* t : {&copy, &appended}) {
        EXPECT_EQ(GOVTTWords(t->GetVisitors()), "S1 I C2 F C1");
        EXPECT_EQ(GOVTTWords(t->GetCompanions()), "S1 I - F C1");
        for (int32_t i = 0; i < t->Count(); ++i) {
            EXPECT_NE(t->GetVisitors()[i], table.GetVisitors()[i]);
            if (t->GetCompanions()[i]) {
                EXPECT_NE(t->GetCompanions()[i], table.GetCompanions()[i]);
            }
        }
    }
    // A table appended to itself is copied once.
    appended.AppendTable(appended);
    EXPECT_EQ(GOVTTWords(appended.GetVisitors()), "S1 I C2 F C1 S1 I C2 F C1");
    appended.DeleteAll();
    EXPECT_EQ(appended.Count(), 0);
    EXPECT_EQ(appended.GetCompanions().Count(), 0);
}

TEST_F(GOVTableTest, EnsureLeadingSelectPutsSelectAllInFrontOfOtherActions) {
    const struct {
        std::vector<std::string> chain;
        const char* after;
    } rows[] = {
        {{}, ""},
        {{"S", "C"}, "S1 C2"},
        {{"NOT", "C"}, "1218 C2"},
        {{"C", "S"}, "1215 C1 S2"},
        {{"X"}, "1215 X1"},
    };
    for (const auto& row : rows) {
        GOVTable table;
        table.AdoptAll(GOVTTChain(row.chain));
        table.EnsureLeadingSelect();
        EXPECT_EQ(GOVTTWords(table.GetVisitors()), row.after) << ::testing::PrintToString(row.chain);
        EXPECT_EQ(GOVTTWords(table.GetCompanions()), row.after) << ::testing::PrintToString(row.chain);
    }
}

TEST_F(GOVTableTest, ExpandAllGivesEachPartTheExpandedActionAsCompanion) {
    GOVTable table;
    table.AdoptAll(GOVTTChain({"S", "C", "F"}));
    static_cast<GOVTTAction*>(table.GetVisitors()[1])->expansion = 3;
    static_cast<GOVTTAction*>(table.GetVisitors()[2])->expansion = 0;
    table.ExpandAll();
    EXPECT_EQ(GOVTTWords(table.GetVisitors()), "S1 C2.0 C2.1 C2.2");
    EXPECT_EQ(GOVTTWords(table.GetCompanions()), "S1 C2 C2 C2");
    // Clones of the expanded visitor, one each.
    for (int32_t i = 1; i < 4; ++i) {
        EXPECT_EQ(static_cast<GOVTTAction*>(table.GetCompanions()[i])->clones, 1) << i;
        for (int32_t k = 1; k < i; ++k) EXPECT_NE(table.GetCompanions()[i], table.GetCompanions()[k]);
    }
    // The parts are steps of the expanded action, and stay its steps when
    // a part expands again; a visitor that is its own expansion is no step.
    GString name;
    table.GetCompanions()[1]->GetName(name);
    EXPECT_EQ(table.GetVisitors()[0]->GetOwningActionID(), 0);
    static_cast<GOVTTAction*>(table.GetVisitors()[2])->expansion = 2;
    table.ExpandAll();
    EXPECT_EQ(GOVTTWords(table.GetVisitors()), "S1 C2.0 C2.1.0 C2.1.1 C2.2");
    for (int32_t i = 1; i < 5; ++i) {
        EXPECT_EQ(table.GetVisitors()[i]->GetOwningActionID(), table.GetCompanions()[1]->GetIdentityCode()) << i;
        EXPECT_TRUE(table.GetVisitors()[i]->GetOwningActionName() == name) << i;
    }
    EXPECT_EQ(table.GetVisitors()[0]->GetOwningActionID(), 0);
}

TEST_F(GOVTableTest, TheFirstActionAfterEachSelectionAlsoNeedsTheUsersSelection) {
    const struct {
        std::vector<std::string> chain;
        const char* after;
    } rows[] = {
        {{"S", "C", "C"}, "S1 user 1217 C2 C3"},
        {{"S", "S", "OR", "F", "S", "I"}, "S1 S2 1216 user 1217 F4 S5 user 1217 I6"},
        // Control steps are no actions; actions before any selection are left.
        {{"C", "S", "X", "C"}, "C1 S2 X3 user 1217 C4"},
        {{"S"}, "S1"},
    };
    for (const auto& row : rows) {
        GOVTable table;
        table.AdoptAll(GOVTTChain(row.chain));
        table.InsertUserSelection();
        EXPECT_EQ(GOVTTWords(table.GetVisitors()), row.after) << ::testing::PrintToString(row.chain);
        // The inserted pair has no companions.
        for (int32_t i = 0; i < table.Count(); ++i) {
            const std::string word = GOVTTWord(table.GetVisitors()[i]);
            EXPECT_EQ(table.GetCompanions()[i] == nullptr, word == "user" || word == "1217") << word;
        }
    }
}

TEST_F(GOVTableTest, RemoveUnsupportedDropsActionsNeedingWhatTheMaskLacks) {
    const struct {
        int32_t mask;
        const char* left;
        bool removed;
    } rows[] = {
        {-1, "S1 C2 F3 F4", false},
        {4 | 8, "S1 C2 F3 F4", false},
        {4, "S1 C2 F3", true},
        {0, "S1 C2", true},
    };
    for (const auto& row : rows) {
        GOVTable table;
        table.AdoptAll(GOVTTChain({"S", "C", "F", "F"}));
        static_cast<GOVTTAction*>(table.GetVisitors()[2])->permissions = 4;
        static_cast<GOVTTAction*>(table.GetVisitors()[3])->permissions = 4 | 8;
        EXPECT_EQ(table.RemoveUnsupported(row.mask), row.removed) << row.mask;
        EXPECT_EQ(GOVTTWords(table.GetVisitors()), row.left) << row.mask;
        EXPECT_EQ(GOVTTWords(table.GetCompanions()), row.left) << row.mask;
    }
}

TEST_F(GOVTableTest, ValidationStopsAtTheFirstFaultyLine) {
    const struct {
        std::vector<std::string> chain;
        bool checkSelection;
        int32_t result, line;
        const char* message;
    } rows[] = {
        {{"S", "S", "AND", "C"}, true, 0, -1, "Correct"},
        {{"S", "AND"}, true, 1, 2, "Line 2: AND needs to be preceded by 2 Selects"},
        {{"S", "AND"}, false, 0, -1, "Correct"},
        {{"S", "OR", "C"}, true, 1, 2, "Line 2: OR needs to be preceded by 2 Selects"},
        {{"S", "C", "XOR"}, true, 1, 3, "Line 3: XOR needs to be preceded by 2 Selects"},
        {{"NOT", "S"}, true, 1, 1, "Line 1: NOT needs to be preceded by a Select"},
        {{"POP"}, true, 1, 1, "Line 1: Remove top of selection stack needs to be preceded by a Select"},
        {{"DUP", "S"}, true, 1, 1, "Line 1: Duplicate top of selection stack needs to be preceded by a Select"},
        // Duplicating the one selection leaves two for the AND.
        {{"S", "DUP", "AND", "NOT", "C"}, true, 0, -1, "Correct"},
        // Removing one of two leaves one: a second removal is fine, a third not.
        {{"S", "S", "POP", "POP", "POP"}, true, 1, 5,
         "Line 5: Remove top of selection stack needs to be preceded by a Select"},
        {{"ALL", "S", "XOR"}, true, 0, -1, "Correct"},
        {{"S", "S", "U", "C"}, true, 2, 3, "Line 3: Incomplete Action"},
        {{"U", "AND"}, false, 2, 1, "Line 1: Incomplete Action"},
    };
    for (const auto& row : rows) {
        GOVTable table;
        table.AdoptAll(GOVTTChain(row.chain));
        GString message;
        int32_t line = 0;
        EXPECT_EQ(table.Validate(message, line, row.checkSelection), row.result) << ::testing::PrintToString(row.chain);
        EXPECT_EQ(line, row.line) << ::testing::PrintToString(row.chain);
        EXPECT_EQ(GOVTTText(message), row.message) << ::testing::PrintToString(row.chain);
    }
}

TEST_F(GOVTableTest, AnIncompleteActionGivesItsOwnReasonWithItsLine) {
    GOVTable table;
    table.AdoptAll(GOVTTChain({"S", "U"}));
    static_cast<GOVTTAction*>(table.GetVisitors()[1])->reason = "Line %1: no colour chosen (%1)";
    GString message;
    int32_t line = 0;
    EXPECT_EQ(table.Validate(message, line, true), GOVTable::kIncomplete);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(GOVTTText(message), "Line 2: no colour chosen (2)");
}

TEST_F(GOVTableTest, ValidateAllReportsEveryFaultyLine) {
    GOVTable table;
    // The AND lacks an operand (line 2) and leaves no selection; the OR has
    // its two, line 6 is incomplete, the NOT has its operand, the first
    // removal takes the last selection and the second finds none (line 10).
    table.AdoptAll(GOVTTChain({"S", "AND", "S", "S", "OR", "U", "NOT", "C", "POP", "POP"}));
    GTable<GOVMessageItem> items;
    EXPECT_FALSE(table.ValidateAll(items));
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items[0].GetNumber(), 2);
    EXPECT_EQ(GOVTTText(items[0].GetText()), "Line 2: AND needs to be preceded by 2 Selects");
    EXPECT_EQ(items[1].GetNumber(), 6);
    EXPECT_EQ(GOVTTText(items[1].GetText()), "Line 6: Incomplete Action");
    EXPECT_EQ(items[2].GetNumber(), 10);
    EXPECT_EQ(GOVTTText(items[2].GetText()),
              "Line 10: Remove top of selection stack needs to be preceded by a Select");

    GOVTable good;
    good.AdoptAll(GOVTTChain({"S", "S", "AND", "C"}));
    GTable<GOVMessageItem> none;
    EXPECT_TRUE(good.ValidateAll(none));
    EXPECT_EQ(none.Count(), 0);
    // The item's text-less form.
    EXPECT_TRUE(GOVMessageItem(7).GetText().IsEmpty());
    EXPECT_EQ(GOVMessageItem(7).GetNumber(), 7);
}

// The mask the actor gives RemoveUnsupported: every flag when the document is
// not encrypted or was opened with the owner password, else the file's flags.
// A fix that needs the modify flag stays for an owner, goes for a user of a
// file that forbids changes.
TEST_F(GOVTableTest, OwnersKeepTheFixesThatUsersOfALockedFileLose) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    const std::string source = corpus + "/160F-2019.pdf";
    const std::string locked = scratch.File("locked.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "user", "owner", "128", "--use-aes=y", "--modify=none", "--",
                               source, locked}),
              0);
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    {
        const struct {
            std::string file;
            const char* password;
            const char* left;
        } rows[] = {
            {source, nullptr, "S1 C2 F3"},
            {locked, "owner", "S1 C2 F3"},
            {locked, "user", "S1 C2"},
        };
        for (const auto& row : rows) {
            std::unique_ptr<GODocument> document(
                row.password ? new GODocument(GPathName(row.file.c_str()), GBuffer(row.password))
                             : new GODocument(GPathName(row.file.c_str())));
            GOVTable table;
            table.AdoptAll(GOVTTChain({"S", "C", "F"}));
            static_cast<GOVTTAction*>(table.GetVisitors()[2])->permissions = GODocument::kModifyPermission;
            table.RemoveUnsupported(document->GetGrantedPermissions());
            EXPECT_EQ(GOVTTWords(table.GetVisitors()), row.left) << row.file << " " << (row.password ? row.password : "");
        }
    }
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}
