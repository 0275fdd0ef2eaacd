// The check family: which visits report through which logging operation,
// and the expansion of a check's selection program into the chain.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GException.h"
#include "GOPath.h"
#include "GOTypeSet.h"
#include "GOVCheck.h"
#include "GOVDefaultSelect.h"
#include "GOVFamilyTestSupport.h"
#include "GOVSelectOperator.h"
#include "GOVisitorTestSupport.h"

namespace {

// Notes the logging operations that a check's visits call.
class CheckTestCheck : public GOVDefaultCheck {
public:
    CheckTestCheck() {
        SetIdentityNumber(4800);
        SetLevel(3);
    }
    GOVisitorBase* Clone() const override { return new CheckTestCheck(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void LogUnknownObject(GOUnknownObject*) override { calls.push_back("LogUnknownObject"); }
    void LogPath(GOPath*) override {
        calls.push_back("LogPath");
        if (failOnPath) throw GException(4999003);
    }
    void LogPage(GOPage*) override { calls.push_back("LogPage"); }
    void LogContent(GOContent*) override { calls.push_back("LogContent"); }
    void LogFontResource(GOFontResource*) override { calls.push_back("LogFontResource"); }
    void LogDocumentEnd() override { calls.push_back("LogDocumentEnd"); }
    void LogDocument(GODocument*) override { calls.push_back("LogDocument"); }
    std::vector<std::string> calls;
    bool failOnPath = false;
};

// Selects paths by a predicate; may throw for a path.
class CheckTestSelect : public GOVDefaultSelect {
public:
    explicit CheckTestSelect(std::function<bool(GOPath*)> predicate) : fPredicate(predicate) {}
    GOVisitorBase* Clone() const override { return new CheckTestSelect(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectPath(GOPath* path) override { return fPredicate(path); }

private:
    std::function<bool(GOPath*)> fPredicate;
};

class GOVCheckTest : public govfamily::LayerFixture {};

}  // namespace

// Selected objects reach their logging operation, unselected ones (a
// resource included) do not; BeginMarkedContainerContent logs a content,
// EndDocument logs the document's end and no other end visit reports;
// nothing is reported at level 1 or without a current database.
TEST_F(GOVCheckTest, SelectedObjectsReachTheirLoggingOperation) {
    govtest::GOVTestObjects objects;
    CheckTestCheck check;
    EXPECT_EQ(check.GetFamily(), 2);
    EXPECT_EQ(check.GetRequiredPermissions(), 0u);
    EXPECT_FALSE(check.ChangesDocument());
    EXPECT_EQ(check.GetCategory(), 3);
    EXPECT_TRUE(check.GetProcessingStrategy()->WantsObject(GOTypeSet(55)));
    const auto visitAll = [&](CheckTestCheck& c) {
        c.VisitUnknownObject(&objects.unknown);
        c.VisitPath(&objects.path);
        c.VisitPathBase(&objects.path);
        c.BeginPage(&objects.page);
        c.EndPage(&objects.page);
        c.BeginMarkedContainerContent(&objects.markedContent);
        c.EndMarkedContainerContent(&objects.markedContent);
        c.VisitType1FontResource(&objects.type1Font);
        c.EndDocument(&objects.document);
    };
    {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        visitAll(check);
        EXPECT_TRUE(check.calls.empty()) << "nothing is selected";
        for (GOObject* object : std::vector<GOObject*>{&objects.unknown, &objects.path, &objects.page,
                                                       &objects.markedContent, &objects.type1Font, &objects.document})
            object->PushSelection(true);
        visitAll(check);
        EXPECT_EQ(check.calls, (std::vector<std::string>{"LogUnknownObject", "LogPath", "LogPage", "LogContent",
                                                         "LogFontResource", "LogDocumentEnd"}));
        CheckTestCheck silent;
        silent.SetLevel(1);
        visitAll(silent);
        EXPECT_TRUE(silent.calls.empty());
    }
    CheckTestCheck without;
    visitAll(without);
    EXPECT_TRUE(without.calls.empty()) << "no current database";
}

// A check with a selection expands to DUP, the program, AND, its clone and
// POP; without one, to its clone alone.
TEST_F(GOVCheckTest, ASelectionExpandsAroundTheCheck) {
    CheckTestCheck plain;
    GTable<GOVisitorBase*> out;
    plain.AppendExpansion(out);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_NE(dynamic_cast<CheckTestCheck*>(out[0]), nullptr);
    EXPECT_NE(out[0], &plain);
    delete out[0];
    out.RemoveAll();

    CheckTestCheck check;
    check.SetSelection(new CheckTestSelect([](GOPath*) { return true; }));
    GOVisitorExHandler* handler = dynamic_cast<GOVisitorExHandler*>(check.GetSelection()->GetExceptionHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetVisitor(), &check) << "failures of the program are the check's";
    check.AppendExpansion(out);
    ASSERT_EQ(out.Count(), 5);
    const auto code = [&](int32_t i) {
        GOVSelectOperator* op = dynamic_cast<GOVSelectOperator*>(out[i]);
        return op ? op->GetCode() : -1;
    };
    EXPECT_EQ(code(0), 8);
    EXPECT_NE(dynamic_cast<CheckTestSelect*>(out[1]), nullptr);
    EXPECT_EQ(code(2), 4);
    CheckTestCheck* clone = dynamic_cast<CheckTestCheck*>(out[3]);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->GetSelection(), nullptr) << "the clone carries a clone of the program";
    EXPECT_NE(clone->GetSelection(), check.GetSelection());
    EXPECT_EQ(code(4), 7);
    for (int32_t i = 0; i < out.Count(); ++i) delete out[i];
}

// Run as the chain runs it over paths, the expansion lets the check see the
// paths that both the chain and its program selected, and leaves every
// selection stack as it was, also when a member of the program throws and
// when the check's logging operation throws (both go to the handlers).
TEST_F(GOVCheckTest, TheStacksAfterACheckAreThoseFromBefore) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    std::unique_ptr<GODocument> document(
        govfamily::MakeDocument({"0 0 1 1 re f 2 2 1 1 re f 4 4 1 1 re f 6 6 1 1 re f"}));
    GSharedObject<GOPage> page = document->GetPage(0);
    GOContent* content = page->GetContent();
    ASSERT_EQ(content->GetCount(), 4);
    std::vector<GOPath*> paths;
    for (int32_t i = 0; i < 4; ++i) paths.push_back(dynamic_cast<GOPath*>(content->GetAt(i)));
    // The chain so far selected paths 0 and 1 (under a further entry).
    const bool chain[] = {true, true, false, false};
    for (int32_t i = 0; i < 4; ++i) {
        paths[i]->PushSelection(i % 2 == 0);
        paths[i]->PushSelection(chain[i]);
    }
    std::vector<int32_t> before;
    for (GOPath* path : paths) before.push_back(path->GetSelectionBits());

    CheckTestCheck check;
    check.failOnPath = true;
    // The program selects paths 1 and 2 and fails on path 3.
    GOPath* failing = paths[3];
    GOPath* first = paths[1];
    GOPath* second = paths[2];
    check.SetSelection(new CheckTestSelect([=](GOPath* path) {
        if (path == failing) throw GException(4999004);
        return path == first || path == second;
    }));
    GTable<GOVisitorBase*> expansion;
    check.AppendExpansion(expansion);
    CheckTestCheck* clone = dynamic_cast<CheckTestCheck*>(expansion[3]);
    ASSERT_NE(clone, nullptr);
    for (int32_t i = 0; i < expansion.Count(); ++i) expansion[i]->PrepareConfiguration();
    for (GOPath* path : paths)
        for (int32_t i = 0; i < expansion.Count(); ++i) path->Accept(*expansion[i]);
    // Only path 1 is selected both by the chain and by the program.
    EXPECT_EQ(clone->calls, std::vector<std::string>{"LogPath"});
    std::vector<int32_t> after;
    for (GOPath* path : paths) after.push_back(path->GetSelectionBits());
    EXPECT_EQ(after, before);
    for (int32_t i = 0; i < expansion.Count(); ++i) delete expansion[i];
}
