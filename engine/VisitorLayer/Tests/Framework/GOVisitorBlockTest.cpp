// Visitor programs: the jumps compiled from postfix selection expressions,
// delivery of each visit kind, the dump, grouping, and member failures.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GAException.h"
#include "GBuffer.h"
#include "GMemoryOutStream.h"
#include "GOClipPath.h"
#include "GOSimpleException.h"
#include "GOVMessageTables.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorBlock.h"
#include "GOVisitorTestSupport.h"
#include "GStringTable.h"

using govtest::GOVTestObjects;

namespace {

// Records what it is called for, in a log shared by the members.
typedef std::vector<std::string> GOVBKLog;

// A select member that selects the objects it is given.
class GOVBKSelect : public GOVDefaultSelect {
public:
    GOVBKSelect(std::string name, GOVBKLog* log) : fName(std::move(name)), fLog(log) { SetGroupingClass(0); }
    GOVisitorBase* Clone() const override { return new GOVBKSelect(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectObject(GOObject* object) override {
        fLog->push_back(fName);
        return selects.count(object) > 0;
    }
    std::set<GOObject*> selects;

private:
    std::string fName;
    GOVBKLog* fLog;
};

// A check member: logs the paths it sees and a few container visits.
class GOVBKCheck : public govtest::GOVTestAction {
public:
    GOVBKCheck(std::string name, GOVBKLog* log) : fName(std::move(name)), fLog(log) {}
    GOVisitorBase* Clone() const override { return new GOVBKCheck(*this); }
    void VisitPath(GOPath*) override {
        fLog->push_back(fName);
        if (throwing) throw GOSimpleException(1110005);
    }
    void EndPageContent(GOPageContent*) override { fLog->push_back(fName + ".EndPageContent"); }
    void EndPage(GOPage*) override { fLog->push_back(fName + ".EndPage"); }
    void VisitImageResource(GOImageResource*) override { fLog->push_back(fName + ".ImageResource"); }
    bool throwing = false;

private:
    std::string fName;
    GOVBKLog* fLog;
};

// Members from a text: "S" a select member, "C" a check, or an operator
// name (OR, AND, XOR, NOT, POP, ALL, DUP).
GTable<GOVisitorBase*> GOVBKChain(const std::vector<std::string>& words, GOVBKLog* log) {
    GTable<GOVisitorBase*> chain;
    int s = 0, c = 0;
    for (const std::string& w : words) {
        if (w == "S") chain.Append(new GOVBKSelect("S" + std::to_string(++s), log));
        else if (w == "C") chain.Append(new GOVBKCheck("C" + std::to_string(++c), log));
        else if (GOVisitorBase* op = govtest::GOVTestOperator(w)) chain.Append(op);
    }
    return chain;
}

// The whole of a visitor table as one program, as the actor builds it.
std::unique_ptr<GOVisitorBlock> GOVBKProgram(const std::vector<std::string>& words, GOVBKLog* log) {
    GOVTable table;
    table.AdoptAll(GOVBKChain(words, log));
    std::unique_ptr<GOVisitorBlock> block(
        new GOVisitorBlock(table.GetCompanions(), table.GetVisitors(), 0, table.Count()));
    EXPECT_EQ(table.GetVisitors().Count(), 0);
    EXPECT_EQ(table.GetCompanions().Count(), 0);
    return block;
}

std::string GOVBKJumps(const GOVisitorBlock& block) {
    std::string out;
    for (int32_t i = 0; i < block.GetMemberCount(); ++i) {
        const GOVisitorBlock::JumpInstruction& j = block.GetJump(i);
        if (!out.empty()) out += " ";
        out += j.kind == GOVisitorBlock::kNOP ? "-" : (j.kind == GOVisitorBlock::kJS ? "JS" : "JNS") + std::to_string(j.offset);
    }
    return out;
}

// A fix that replaces a clip of its own with another whenever it sees a path,
// through the strategy of the walk it takes part in.
class GOVBKReplacer : public govtest::GOVTestAction {
public:
    GOVBKReplacer() : old(new GOClipPath()), replacement(new GOClipPath()) {}
    GOVisitorBase* Clone() const override { return new GOVBKReplacer(*this); }
    void VisitPath(GOPath*) override {
        GetWalkStrategy()->ReplaceSharedChild(old.Get(), replacement.Get(), false);
        GetWalkStrategy()->MarkReplaced();
    }
    GSharedObject<GOClippingObject> old;
    GSharedObject<GOClippingObject> replacement;
};

}  // namespace

// Two resource-replacing fixes walk as one block: what the first (not the
// last) records reaches the walk's strategy, as the last one's does, and
// neither member's own strategy keeps anything the walk would miss.
TEST(GOVisitorBlockTest, EveryMembersReplacementsReachTheWalk) {
    GOVTable table;
    table.Append(new GOVBKReplacer());
    table.Append(new GOVBKReplacer());
    GOVisitorBlock block(table.GetCompanions(), table.GetVisitors(), 0, 2);
    auto* first = static_cast<GOVBKReplacer*>(block.GetMember(0));
    auto* last = static_cast<GOVBKReplacer*>(block.GetMember(1));
    GOVTestObjects o;
    o.path.PushSelection(true);
    block.VisitPath(&o.path);
    GOProcessingStrategy* walk = block.GetProcessingStrategy();
    GOVBKReplacer probe;
    EXPECT_EQ(walk->ProcessSharedChild(first->old.Get(), probe), first->replacement.Get());
    EXPECT_EQ(walk->ProcessSharedChild(last->old.Get(), probe), last->replacement.Get());
    EXPECT_TRUE(walk->TakeReplaced());
    EXPECT_FALSE(first->GetProcessingStrategy()->TakeReplaced());
    // A copy of a member walks alone again.
    std::unique_ptr<GOVisitorBase> alone(first->Clone());
    EXPECT_EQ(alone->GetWalkStrategy(), alone->GetProcessingStrategy());
}

TEST(GOVisitorBlockTest, JumpsAreCompiledFromThePostfixExpressions) {
    const struct {
        std::vector<std::string> members;
        const char* jumps;
    } rows[] = {
        {{"S", "S", "OR", "C"}, "- JS2 - JNS1"},
        // The jump on S2 lands on S3's, which jumps again: past the end.
        {{"S", "S", "OR", "S", "OR"}, "- JS4 - JS2 -"},
        {{"S", "S", "AND", "C"}, "- JNS3 - JNS1"},
        // An XOR inside an OR: no jump inside the XOR, the OR's short cut is lost.
        {{"S", "S", "S", "XOR", "OR"}, "- - - - -"},
        // A run of checks without a select before it skips itself.
        {{"C", "C"}, "JNS2 -"},
        {{"S", "NOT", "C", "C", "POP"}, "- - JNS2 - -"},
        {{"S", "S", "OR", "C", "S", "C"}, "- JS2 - JNS1 - JNS1"},
    };
    for (const auto& row : rows) {
        GOVBKLog log;
        std::unique_ptr<GOVisitorBlock> block = GOVBKProgram(row.members, &log);
        EXPECT_EQ(GOVBKJumps(*block), row.jumps) << ::testing::PrintToString(row.members);
        block->ClearJumps();
        for (int32_t i = 0; i < block->GetMemberCount(); ++i) EXPECT_EQ(block->GetJump(i).kind, GOVisitorBlock::kNOP);
    }
}

TEST(GOVisitorBlockTest, ALongOrChainCompilesWithoutRecursion) {
    GOVBKLog log;
    std::vector<std::string> words = {"S"};
    for (int i = 1; i < 100000; ++i) {
        words.push_back("S");
        words.push_back("OR");
    }
    std::unique_ptr<GOVisitorBlock> block = GOVBKProgram(words, &log);
    ASSERT_EQ(block->GetMemberCount(), 199999);
    // The first right operand jumps past the end; so does every later one.
    EXPECT_EQ(block->GetJump(1).kind, GOVisitorBlock::kJS);
    EXPECT_GE(1 + block->GetJump(1).offset, 199999);
    EXPECT_GE(199997 + block->GetJump(199997).offset, 199999);
    EXPECT_EQ(block->GetJump(0).kind, GOVisitorBlock::kNOP);
}

TEST(GOVisitorBlockTest, AnObjectPassesTheMembersWithItsJumps) {
    const struct {
        bool s1, s2;
        const char* seen;
    } rows[] = {{true, false, "S1 C1"}, {false, true, "S1 S2 C1"}, {false, false, "S1 S2"}};
    for (const auto& row : rows) {
        GOVBKLog log;
        std::unique_ptr<GOVisitorBlock> block = GOVBKProgram({"S", "S", "OR", "C"}, &log);
        GOVTestObjects o;
        if (row.s1) static_cast<GOVBKSelect*>(block->GetMember(0))->selects.insert(&o.path);
        if (row.s2) static_cast<GOVBKSelect*>(block->GetMember(1))->selects.insert(&o.path);
        block->VisitPath(&o.path);
        std::string seen;
        for (const std::string& s : log) seen += (seen.empty() ? "" : " ") + s;
        EXPECT_EQ(seen, row.seen) << row.s1 << row.s2;
        // Without jumps every member sees it.
        log.clear();
        block->ClearJumps();
        block->VisitPath(&o.path);
        EXPECT_EQ(log.size(), 3u) << row.s1 << row.s2;
    }
}

TEST(GOVisitorBlockTest, EndsReachTheLastMemberAndPageVisitsEveryMember) {
    GOVBKLog log;
    std::unique_ptr<GOVisitorBlock> block = GOVBKProgram({"C", "C"}, &log);
    block->ClearJumps();
    GOVTestObjects o;
    block->EndPageContent(&o.pageContent);
    block->EndPage(&o.page);
    EXPECT_EQ(log, (GOVBKLog{"C2.EndPageContent", "C1.EndPage", "C2.EndPage"}));
    // A filtered visit reaches only the members whose strategy wants the kind.
    log.clear();
    static_cast<GOVBKCheck*>(block->GetMember(0))->strategy.RemoveTypes(GOTypeSet(GOTypeSet::kAll));
    block->VisitImageResource(&o.imageResource);
    EXPECT_EQ(log, GOVBKLog{"C2.ImageResource"});
}

TEST(GOVisitorBlockTest, AFailingMemberLeavesTheOthersTheirVisit) {
    GOVBKLog log;
    std::unique_ptr<GOVisitorBlock> block = GOVBKProgram({"C", "C"}, &log);
    block->ClearJumps();
    static_cast<GOVBKCheck*>(block->GetMember(0))->throwing = true;
    GOVTestObjects o;
    block->VisitPath(&o.path);
    EXPECT_EQ(log, (GOVBKLog{"C1", "C2"}));
    EXPECT_EQ(static_cast<GOVBKCheck*>(block->GetMember(0))->handler.handled, 1);
    // A handler that throws on ends the delivery.
    GOVBKLog log2;
    std::unique_ptr<GOVisitorBlock> strict = GOVBKProgram({"C", "C"}, &log2);
    strict->ClearJumps();
    GOVBKCheck* first = static_cast<GOVBKCheck*>(strict->GetMember(0));
    first->throwing = true;
    first->handler = govtest::GOVTestHandler(false);
    EXPECT_THROW(strict->VisitPath(&o.path), GOSimpleException);
    EXPECT_EQ(log2, GOVBKLog{"C1"});
}

// A failure that the walk meets before any member is called (the program is
// the walking visitor, as for an annotation whose appearance dictionary is
// not a dictionary) reaches every member's handler, which records it as the
// member's failure; none is lost to the program's own handler.
TEST(GOVisitorBlockTest, AFailureOfTheWalkReachesEveryMember) {
    GOVBKLog log;
    std::unique_ptr<GOVisitorBlock> block = GOVBKProgram({"C", "C"}, &log);
    try {
        throw GAExWrongObjectType();
    } catch (GException&) {
        block->GetExceptionHandler()->HandleCurrentException();
    }
    EXPECT_EQ(static_cast<GOVBKCheck*>(block->GetMember(0))->handler.handled, 1);
    EXPECT_EQ(static_cast<GOVBKCheck*>(block->GetMember(1))->handler.handled, 1);
    EXPECT_TRUE(log.empty());
    // A member handler that throws on ends the round.
    std::unique_ptr<GOVisitorBlock> strict = GOVBKProgram({"C", "C"}, &log);
    static_cast<GOVBKCheck*>(strict->GetMember(0))->handler = govtest::GOVTestHandler(false);
    try {
        throw GAExWrongObjectType();
    } catch (GException&) {
        EXPECT_THROW(strict->GetExceptionHandler()->HandleCurrentException(), GAExWrongObjectType);
    }
    EXPECT_EQ(static_cast<GOVBKCheck*>(strict->GetMember(1))->handler.handled, 0);
    // A copy hands to the shared members as well.
    std::unique_ptr<GOVisitorBase> copy(block->Clone());
    try {
        throw GOSimpleException(1110005);
    } catch (GException&) {
        copy->GetExceptionHandler()->HandleCurrentException();
    }
    EXPECT_EQ(static_cast<GOVBKCheck*>(block->GetMember(1))->handler.handled, 2);
}

TEST(GOVisitorBlockTest, TheDumpPutsItsColumnsAt12And20And30) {
    GStringTable::Terminate();
    GStringTable::DisableStringFiles();
    GOVMessageTables::Register();
    GOVBKLog log;
    std::unique_ptr<GOVisitorBlock> block = GOVBKProgram({"S", "S", "OR"}, &log);
    const std::string line1 = std::string(reinterpret_cast<const char*>(block->DumpLine(1).Data()),
                                          static_cast<size_t>(block->DumpLine(1).Length()));
    EXPECT_EQ(line1, "ID: -1      B: 1     : JS 2   : Unknown action");
    const GBuffer op = block->DumpLine(2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(op.Data()), static_cast<size_t>(op.Length())),
              "ID: 1216    B: 2     : NOP    : OR");
    GBuffer dumped;
    GMemoryOutStream out(dumped);
    block->Dump(out);
    const std::string text(reinterpret_cast<const char*>(dumped.Data()), static_cast<size_t>(dumped.Length()));
    EXPECT_EQ(text.substr(0, 4), "ID: ");
    EXPECT_NE(text.find(line1 + "\r\n"), std::string::npos);
    EXPECT_EQ(text.size() - text.rfind("\r\n"), 2u);
    GStringTable::Terminate();
}

TEST(GOVisitorBlockTest, ShareCopiesAndChangesDocumentWhenAMemberDoes) {
    GOVBKLog log;
    std::unique_ptr<GOVisitorBlock> block = GOVBKProgram({"S", "C"}, &log);
    EXPECT_EQ(block->GetFamily(), GOVisitorBase::kFamilyControl);
    EXPECT_FALSE(block->ChangesDocument());
    std::unique_ptr<GOVisitorBase> copy(block->Clone());
    EXPECT_EQ(static_cast<GOVisitorBlock*>(copy.get())->GetMember(1), block->GetMember(1));
    block.reset();
    // The copy still holds the members.
    EXPECT_EQ(static_cast<GOVisitorBlock*>(copy.get())->GetMember(0)->GetFamily(), GOVisitorBase::kFamilySelect);
}

TEST(GOVisitorBlockTest, GroupingFollowsClassesAndHowTheMembersWalk) {
    const struct {
        std::vector<int32_t> classes;
        int32_t streamsAt;  // index of a member whose strategy streams content, or -1
        int32_t length;
    } rows[] = {
        {{3, 0, 0}, -1, 0},
        {{0, 0, 3}, -1, 2},
        {{0, 0, 3}, 2, 1},
        {{0, 0, 2, 0}, -1, 3},
        {{0, 0, 2, 0}, 2, 2},
        {{1, 0, 0}, -1, 3},
        {{0, 0, 0}, 1, 1},
    };
    for (const auto& row : rows) {
        GOVBKLog log;
        GTable<GOVisitorBase*> chain;
        for (size_t i = 0; i < row.classes.size(); ++i) {
            GOVBKCheck* check = new GOVBKCheck("C", &log);
            check->SetGroupingClass(row.classes[i]);
            if (static_cast<int32_t>(i) == row.streamsAt) check->strategy.SetStreamsContent(true);
            chain.Append(check);
        }
        EXPECT_EQ(GOVisitorBlock::GroupLength(chain, 0), row.length) << ::testing::PrintToString(row.classes)
                                                                      << " streams at " << row.streamsAt;
        chain.DeleteAll();
    }
}

// The program takes a run of entries out of a visitor table: the visitors
// become its members and their companions (none where the table has none)
// go with them; the table closes up behind the run.
TEST(GOVisitorBlockTest, AProgramTakesItsEntriesAndTheirCompanionsOutOfTheTable) {
    GOVBKLog log;
    GOVTable table;
    table.AdoptAll(GOVBKChain({"C", "S", "C", "C"}, &log));
    table.GetCompanions().DeleteAt(2);
    table.GetCompanions().InsertAt(2, nullptr);
    const GOVisitorBase* member = table.GetVisitors()[1];
    const GOVisitorBase* companion = table.GetCompanions()[1];
    const GOVisitorBase* last = table.GetVisitors()[3];
    GOVisitorBlock block(table.GetCompanions(), table.GetVisitors(), 1, 2);
    ASSERT_EQ(block.GetMemberCount(), 2);
    EXPECT_EQ(block.GetMember(0), member);
    EXPECT_EQ(block.GetCompanion(0), companion);
    EXPECT_EQ(block.GetCompanion(1), nullptr);
    ASSERT_EQ(table.Count(), 2);
    ASSERT_EQ(table.GetCompanions().Count(), 2);
    EXPECT_EQ(table.GetVisitors()[1], last);
    // Copies share the companions; the last to go deletes them (the
    // sanitizer run sees a leak or a double deletion otherwise).
    std::unique_ptr<GOVisitorBase> copy(block.Clone());
    EXPECT_EQ(static_cast<GOVisitorBlock*>(copy.get())->GetCompanion(0), companion);
}
