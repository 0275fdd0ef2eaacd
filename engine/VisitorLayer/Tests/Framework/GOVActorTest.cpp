// The actor: preparation of the chain, the page walk, page events and the
// page-index maps, failure records and the dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GCColorManipulation.h"
#include "GException.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPageIndexMap.h"
#include "GOProcessingStrategy.h"
#include "GOVActor.h"
#include "GOVChange.h"
#include "GOVFamilyTestSupport.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorBlock.h"
#include "GOVisitorTestSupport.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GotPageContentSaver.h"
#include "GrRDBSliceDoc.h"
#include "GrRecordCollection.h"
#include "GrRDBSlicePage.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "OvTestSupport.h"

namespace {

// Counts the pages handed to it, by their tags.
class ActorTestSaver : public GotPageContentSaver {
public:
    explicit ActorTestSaver(std::vector<int32_t>& saved) : fSaved(saved) {}
    void SavePageContent(GOPage* page) override { fSaved.push_back(govfamily::PageTag(page)); }

private:
    std::vector<int32_t>& fSaved;
};

typedef std::function<void(GOPage*)> ActorTestAction;

// A step of a chain that notes each call as "<name>:<what>" (for pages
// "<name>:<tag>@<index the step is shown>") and may act on the pages it
// visits, by tag.
class ActorTestStep : public GOVisitorBase {
public:
    // A step that does not swallow lets its failures leave the page.
    ActorTestStep(const std::string& name, std::vector<std::string>* log, bool swallow = true)
        : fName(name), fLog(log), fHandler(swallow) {
        SetIdentityNumber(4900);
        SetGroupingClass(kGroupNever);
    }
    GOVisitorBase* Clone() const override { return new ActorTestStep(*this); }
    int32_t GetFamily() const override { return kFamilyInform; }
    bool ChangesDocument() const override { return changes; }
    uint32_t GetRequiredPermissions() const override { return permissions; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void GetName(GString& out) const override { out = GString(fName.c_str()); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void PrepareRun() override { Note("PrepareRun"); }
    void FinishRun() override { Note("FinishRun"); }
    void VisitDocument(GODocument*) override { Note("VisitDocument"); }
    void EndDocument(GODocument*) override { Note("EndDocument"); }
    void BeginPage(GOPage* page) override {
        const int32_t tag = govfamily::PageTag(page);
        Note(std::to_string(tag) + "@" + std::to_string(ViewIndex(page)));
        auto it = actions.find(tag);
        if (it != actions.end()) it->second(page);
    }

    // The index under which the document shows the page to this step.
    static int32_t ViewIndex(GOPage* page) {
        GOPageIndexMapBase* map = page->GetDocument()->GetPageIndexMap();
        return map ? map->FromDocumentIndex(page->GetIndex()) : page->GetIndex();
    }

    std::map<int32_t, ActorTestAction> actions;
    bool changes = false;
    uint32_t permissions = 0;

private:
    void Note(const std::string& what) {
        if (fLog) fLog->push_back(fName + ":" + what);
    }
    std::string fName;
    std::vector<std::string>* fLog;
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler;
};

class GOVActorTest : public govfamily::LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        GotPageContentSaver::SetInstance(new ActorTestSaver(saved));
    }
    void TearDown() override {
        GotPageContentSaver::SetInstance(nullptr);
        LayerFixture::TearDown();
    }
    // The page lines of the log of one step.
    std::vector<std::string> PagesOf(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind(name + ":", 0) == 0 && line.find('@') != std::string::npos)
                out.push_back(line.substr(name.size() + 1));
        return out;
    }
    // A chain of the steps, in order (the table takes clones).
    static void Fill(GOVTable& chain, const std::vector<ActorTestStep*>& steps) {
        for (ActorTestStep* step : steps) chain.Append(step->Clone());
    }

    // The dump tests' switches and dump files.
    static void Set(const char* key, const std::string& value) {
        GPrefModule::SetString(GPrefModule::kActionListModule, GBuffer("ActionList_Optimization"), GBuffer(key),
                               GString(value.c_str()));
    }
    static std::vector<std::string> Lines(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line end CR LF: " << line;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // Two steps that may share a walk.
    static void FillGroupable(GOVTable& chain, std::vector<std::string>* log) {
        ActorTestStep a("a", log), b("b", log);
        a.SetGroupingClass(GOVisitorBase::kGroupAnywhere);
        b.SetGroupingClass(GOVisitorBase::kGroupAnywhere);
        Fill(chain, {&a, &b});
    }

    std::vector<std::string> log;
    std::vector<int32_t> saved;
};

}  // namespace

// The page-index maps on their own: removal and insertion forwards and back.
TEST_F(GOVActorTest, PageIndexMapMapsForwardAndBack) {
    GOPageEventList first;
    first.Append(GOPageEvent{3, -1});
    GOPageEventList second;
    second.Append(GOPageEvent{1, 2});
    GTable<const GOPageEventList*> lists;
    lists.Append(&first);
    lists.Append(&second);
    GOPageIndexMap map(lists);
    const int32_t forward[][2] = {{0, 0}, {1, 3}, {2, 4}, {3, -1}, {4, 5}, {-1, -1}};
    for (const auto& c : forward) EXPECT_EQ(map.MapForward(c[0]), c[1]) << c[0];
    const int32_t back[][2] = {{0, 0}, {1, -1}, {2, -1}, {3, 1}, {4, 2}, {5, 4}};
    for (const auto& c : back) EXPECT_EQ(map.MapBack(c[0]), c[1]) << c[0];
    EXPECT_EQ(map.ToDocumentIndex(4), map.MapForward(4));
    EXPECT_EQ(map.FromDocumentIndex(4), map.MapBack(4));
    // Insertions that would leave the 32-bit range have no page.
    GOPageEventList huge;
    huge.Append(GOPageEvent{0, 2147483647});
    GTable<const GOPageEventList*> big;
    big.Append(&huge);
    EXPECT_EQ(GOPageIndexMap(big).MapForward(5), -1);
}

// Passes in order: PrepareRun, document visits, pages (every step on a
// page before the next page), document ends, FinishRun; a leading "Select
// all" is put in front; every page is saved.
TEST_F(GOVActorTest, ARunWalksPageMajor) {
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", "", ""}));
    ActorTestStep a("a", &log), b("b", &log);
    // Each page runs in a level of its own of the colour manipulation.
    std::vector<int32_t> levels;
    for (int32_t tag = 0; tag < 3; ++tag)
        b.actions[tag] = [&levels](GOPage*) { levels.push_back(GCColorManipulation::Instance().GetLevelCount()); };
    GOVTable chain;
    Fill(chain, {&a, &b});
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(levels, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(GCColorManipulation::Instance().GetLevelCount(), 0);
    EXPECT_EQ(GCColorManipulation::Instance().GetFlags(0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:PrepareRun", "b:PrepareRun", "a:VisitDocument", "b:VisitDocument",
                                              "a:0@0", "b:0@0", "a:1@1", "b:1@1", "a:2@2", "b:2@2",
                                              "a:EndDocument", "b:EndDocument", "a:FinishRun", "b:FinishRun"}));
    EXPECT_EQ(saved, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(chain.Count(), 2) << "the caller's chain is not changed";
    EXPECT_EQ(actor.GetCurrentPosition(), -1);
}

// An empty chain still walks every page; scope kinds other than 0 and 1
// visit no page but run the document passes.
TEST_F(GOVActorTest, ScopesChooseThePages) {
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", "", "", "", "", ""}));
    GOVDefaultActor actor;
    GOVTable empty;
    actor.Run(document.get(), empty, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(saved, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));

    saved.clear();
    GPageSet pages;
    pages.AddPage(4);
    pages.AddRange(1, 2);
    pages.AddPage(17);
    actor.Run(document.get(), empty, GOVScope(GOVScope::kPageSet, pages));
    EXPECT_EQ(saved, (std::vector<int32_t>{1, 2, 4}));

    // Every page of a page set: the progress weights are computed in
    // floating point and the walk stops at the last page.
    saved.clear();
    GPageSet every;
    every.SetEveryPage();
    actor.Run(document.get(), empty, GOVScope(GOVScope::kPageSet, every));
    EXPECT_EQ(saved, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));

    saved.clear();
    ActorTestStep a("a", &log);
    GOVTable chain;
    Fill(chain, {&a});
    actor.Run(document.get(), chain, GOVScope(7));
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"a:PrepareRun", "a:VisitDocument", "a:EndDocument", "a:FinishRun"}));
}

// A step that removes the page it visits: later steps skip it, it is not
// saved and the walk goes on with the page after it. A removal of a further
// page in the same call, when no position is current any more, is dropped.
TEST_F(GOVActorTest, RemovingTheVisitedPageEndsItsVisit) {
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", "", "", "", "", ""}));
    ActorTestStep a("a", &log), b("b", &log);
    a.actions[1] = [](GOPage* page) {
        GODocument* doc = page->GetDocument();
        doc->DeletePage(ActorTestStep::ViewIndex(page));
        doc->DeletePage(3);
    };
    GOVTable chain;
    Fill(chain, {&a, &b});
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(PagesOf("a"), (std::vector<std::string>{"0@0", "1@1", "2@1", "3@2", "5@3"}));
    EXPECT_EQ(PagesOf("b"), (std::vector<std::string>{"0@0", "2@1", "3@2", "5@3"}));
    EXPECT_EQ(saved, (std::vector<int32_t>{0, 2, 3, 5}));
    EXPECT_EQ(document->GetPageCount(), 4);
}

// A page inserted before the visited page is not visited in this run; one
// inserted after it is.
TEST_F(GOVActorTest, InsertedPagesBeforeAreSkippedAfterAreVisited) {
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", "", ""}));
    ActorTestStep a("a", &log);
    a.actions[1] = [](GOPage* page) {
        GODocument* doc = page->GetDocument();
        const int32_t at = ActorTestStep::ViewIndex(page);
        doc->InsertNewPage(at, GRectBase<double>(0, 0, 150, 100));
        doc->InsertNewPage(at + 2, GRectBase<double>(0, 0, 160, 100));
    };
    GOVTable chain;
    Fill(chain, {&a});
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(PagesOf("a"), (std::vector<std::string>{"0@0", "1@1", "60@3", "2@4"}));
    EXPECT_EQ(saved, (std::vector<int32_t>{0, 1, 60, 2}));
}

// Several pages of another document inserted at once, before the visited
// page: none of them is visited and no page is visited twice; inserted
// after it, each is visited once.
TEST_F(GOVActorTest, SeveralInsertedPagesMoveTheWalkAsOnePageDoes) {
    std::unique_ptr<GODocument> source(govfamily::MakeDocument({"", "", "", "", "", "", "", ""}));
    // Asking for more pages than the source has after page 5 inserts the
    // three it has, and the walk moves by those three.
    for (const int32_t asked : {3, 10})
    for (const int32_t offset : {0, 1}) {
        log.clear();
        saved.clear();
        std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", "", ""}));
        ActorTestStep a("a", &log);
        GODocument* from = source.get();
        a.actions[1] = [from, offset, asked](GOPage* page) {
            // Pages 5, 6 and 7 of the source (tags 5 to 7).
            page->GetDocument()->InsertPages(ActorTestStep::ViewIndex(page) + offset, from, 5, asked);
        };
        GOVTable chain;
        Fill(chain, {&a});
        GOVDefaultActor actor;
        actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
        const std::vector<int32_t> expected =
            offset == 0 ? std::vector<int32_t>{0, 1, 2} : std::vector<int32_t>{0, 1, 5, 6, 7, 2};
        EXPECT_EQ(saved, expected) << asked;
        EXPECT_EQ(document->GetPageCount(), 6);
    }
}

// Scope {2, 5}: a removal of page 3 while page 2 is visited takes the walk
// to the page that was 5 at the start (now 4); a page of the set removed
// earlier in the run is skipped.
TEST_F(GOVActorTest, APageSetFollowsRemovals) {
    GPageSet pages;
    pages.AddPage(2);
    pages.AddPage(5);
    {
        std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", "", "", "", "", "", ""}));
        ActorTestStep a("a", &log);
        a.actions[2] = [](GOPage* page) { page->GetDocument()->DeletePage(3); };
        GOVTable chain;
        Fill(chain, {&a});
        GOVDefaultActor actor;
        actor.Run(document.get(), chain, GOVScope(GOVScope::kPageSet, pages));
        EXPECT_EQ(PagesOf("a"), (std::vector<std::string>{"2@2", "5@4"}));
    }
    log.clear();
    pages.AddPage(6);
    {
        std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", "", "", "", "", "", ""}));
        ActorTestStep a("a", &log);
        a.actions[2] = [](GOPage* page) { page->GetDocument()->DeletePage(5); };
        GOVTable chain;
        Fill(chain, {&a});
        GOVDefaultActor actor;
        actor.Run(document.get(), chain, GOVScope(GOVScope::kPageSet, pages));
        EXPECT_EQ(PagesOf("a"), (std::vector<std::string>{"2@2", "6@5"}));
    }
}

// A later step that removes a later page: the earlier step keeps the old
// numbering on the following pages, the later one sees the new numbering.
TEST_F(GOVActorTest, EarlierStepsKeepTheirNumbering) {
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", "", "", "", ""}));
    ActorTestStep a("a", &log), b("b", &log);
    b.actions[0] = [](GOPage* page) { page->GetDocument()->DeletePage(2); };
    a.actions[3] = [](GOPage* page) {
        // Through the map: what this step calls page 4 is the last page.
        EXPECT_EQ(govfamily::PageTag(page->GetDocument()->GetPage(4).Get()), 4);
    };
    GOVTable chain;
    Fill(chain, {&a, &b});
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(PagesOf("a"), (std::vector<std::string>{"0@0", "1@1", "3@3", "4@4"}));
    EXPECT_EQ(PagesOf("b"), (std::vector<std::string>{"0@0", "1@1", "3@2", "4@3"}));
}

// A run started from inside a run does nothing; RunVisitor runs a clone.
TEST_F(GOVActorTest, ReentrantRunsAreIgnoredAndRunVisitorClones) {
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", ""}));
    GOVDefaultActor actor;
    ActorTestStep inner("inner", &log);
    ActorTestStep outer("outer", &log);
    outer.actions[0] = [&](GOPage* page) {
        actor.RunVisitor(page->GetDocument(), inner, GOVScope(GOVScope::kEveryPage));
    };
    actor.RunVisitor(document.get(), outer, GOVScope(GOVScope::kEveryPage));
    EXPECT_TRUE(PagesOf("inner").empty());
    EXPECT_EQ(PagesOf("outer"), (std::vector<std::string>{"0@0", "1@1"}));
    EXPECT_EQ(outer.actions.size(), 1u) << "the caller's visitor was touched";
    // The actor is idle again.
    log.clear();
    actor.RunVisitor(document.get(), inner, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(PagesOf("inner"), (std::vector<std::string>{"0@0", "1@1"}));
}

// Page failures 1121015 and 1122100 become failure records 4301007 and
// 4301008 of their page, sharing constants and contexts; any other failure
// goes to the first visitor's handler; the walk goes on.
TEST_F(GOVActorTest, PageFailuresBecomeRecords) {
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", "", "", ""}));
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    ActorTestStep a("a", &log, false), b("b", &log);
    a.actions[0] = [](GOPage*) { throw GException(1121015); };
    a.actions[1] = [](GOPage*) { throw GException(1121015); };
    a.actions[2] = [](GOPage*) { throw GException(1122100); };
    a.actions[3] = [](GOPage*) { throw GException(4999002); };
    GOVTable chain;
    Fill(chain, {&a, &b});
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    EXPECT_TRUE(PagesOf("b").empty()) << "a failed page ends for every later step";
    EXPECT_TRUE(saved.empty());
    GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(document->GetGADoc());
    std::vector<int32_t> messages;
    std::vector<GrRecordConstants*> constants;
    std::vector<GrRecordContext*> contexts;
    for (int32_t p = 0; p < 4; ++p) {
        GrRDBSlicePage* page = slice->GetPageSlice(p);
        GTable<GrRecordConfiguration*> configurations;
        if (page) page->CollectConfigurations(configurations);
        for (int32_t r = 0; r < configurations.Count(); ++r) {
            GrRecordConfiguration* configuration = configurations[r];
            GTable<GrRecord*> records;
            page->FindRecords(configuration, records);
            messages.push_back(configuration->GetContext()->GetStringID());
            constants.push_back(configuration->GetConstants());
            contexts.push_back(configuration->GetContext());
            EXPECT_EQ(govfamily::Values(records, "Instances"), std::vector<std::string>{"#1"});
        }
        if (p == 3) {
            EXPECT_EQ(configurations.Count(), 0);
        }
    }
    EXPECT_EQ(messages, (std::vector<int32_t>{4301007, 4301007, 4301008}));
    ASSERT_EQ(constants.size(), 3u);
    EXPECT_EQ(constants[0], constants[2]);
    EXPECT_EQ(contexts[0], contexts[1]);
    EXPECT_NE(contexts[0], contexts[2]);
    EXPECT_NE(constants[0]->Get(GName("Category")), nullptr);
    const GrValueNumber* action = dynamic_cast<const GrValueNumber*>(constants[0]->Get(GName("ActionID")));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetValue(), -1);
}

namespace {

// The actor's switches in the action-list module, registered for as long
// as a test holds it.
class GOVActorDumpModule {
public:
    GOVActorDumpModule() {
        GPrefModule::Register(GPrefModule::kActionListModule, new GPrefMemoryModule(), true);
    }
    ~GOVActorDumpModule() { GPrefModule::Unregister(GPrefModule::kActionListModule); }
    GOVActorDumpModule(const GOVActorDumpModule&) = delete;
    GOVActorDumpModule& operator=(const GOVActorDumpModule&) = delete;
};

}  // namespace

// The switches get their defaults in the module; with a dump path every run
// appends its block: two empty lines, 52 "#", the date, one line per
// visitor or program member, and the reduction.
TEST_F(GOVActorTest, RunsAppendTheirDumps) {
    GOVActorDumpModule module;
    ovtest::ScratchDir scratch;
    {
        GOVDefaultActor defaults;
        EXPECT_FALSE(defaults.IsGroupingDisabled());
        EXPECT_FALSE(defaults.AreJumpsDisabled());
        EXPECT_TRUE(defaults.GetDumpPath().GetString().IsEmpty());
        EXPECT_TRUE(GPrefModule::HasValue(GPrefModule::kActionListModule, GBuffer("ActionList_Optimization"),
                                          GBuffer("DisableGroup")));
    }
    const std::string path = scratch.File("dump.txt");
    Set("Dump", path);
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"", ""}));
    GOVDefaultActor actor;
    GOVTable chain;
    FillGroupable(chain, &log);
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    // Grouped, the steps still see every page.
    EXPECT_EQ(PagesOf("a"), (std::vector<std::string>{"0@0", "1@1", "0@0", "1@1"}));
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 16u);
    for (size_t start : {size_t(0), size_t(8)}) {
        EXPECT_EQ(lines[start], "");
        EXPECT_EQ(lines[start + 1], "");
        EXPECT_EQ(lines[start + 2], std::string(52, '#'));
        EXPECT_EQ(lines[start + 3].rfind("D:", 0), 0u) << lines[start + 3];
        EXPECT_EQ(lines[start + 4].rfind("ID: ", 0), 0u) << lines[start + 4];
        EXPECT_NE(lines[start + 4].find("B: 0"), std::string::npos) << lines[start + 4];
        EXPECT_NE(lines[start + 6].find(": b"), std::string::npos) << lines[start + 6];
        EXPECT_EQ(lines[start + 7], "Reduced amount of visitors: 1/3");
    }
}

// "DisableGroup" makes no programs: one "ID: " line per visitor, the code
// padded to 30 columns; "DisableJump" clears the programs' jump tables.
TEST_F(GOVActorTest, SwitchesTurnGroupingAndJumpsOff) {
    GOVActorDumpModule module;
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("dump.txt");
    Set("Dump", path);
    Set("DisableGroup", "true");
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({""}));
    {
        GOVDefaultActor actor;
        EXPECT_TRUE(actor.IsGroupingDisabled());
        GOVTable chain;
        FillGroupable(chain, &log);
        actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    }
    std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 8u);
    // "Select all" (1215) was put in front of the chain.
    EXPECT_EQ(lines[4].rfind("ID: 1215", 0), 0u) << lines[4];
    std::string expected = "ID: 4900";
    expected.append(30 - expected.size(), ' ');
    EXPECT_EQ(lines[5], expected + ": a");
    EXPECT_EQ(lines[6], expected + ": b");
    EXPECT_EQ(lines[7], "Reduced amount of visitors: 3/3");

    Set("DisableGroup", "false");
    Set("DisableJump", "true");
    GOVDefaultActor actor;
    EXPECT_TRUE(actor.AreJumpsDisabled());
    GOVTable chain;
    FillGroupable(chain, &log);
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    lines = Lines(path);
    ASSERT_EQ(lines.size(), 16u);
    for (size_t i = 12; i < 15; ++i) EXPECT_NE(lines[i].find(" : NOP"), std::string::npos) << lines[i];
}

// A dump that cannot be written makes the run fail before any visitor is
// called.
TEST_F(GOVActorTest, AnUnwritableDumpFailsTheRun) {
    GOVActorDumpModule module;
    ovtest::ScratchDir scratch;
    Set("Dump", scratch.Path());
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({""}));
    GOVDefaultActor actor;
    GOVTable chain;
    FillGroupable(chain, &log);
    EXPECT_THROW(actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage)), GException);
    EXPECT_TRUE(log.empty());
    // The actor is idle again.
    Set("Dump", "");
}

// A run with a visitor that changes the document is framed by the change
// logger's BeginRun and EndRun; one without is not.
TEST_F(GOVActorTest, ChangingRunsOpenTheChangeLog) {
    std::vector<std::string> changes;
    SetChangeLogger(new govfamily::ChangeLog(changes));
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({""}));
    GOVDefaultActor actor;
    ActorTestStep reader("r", &log), fixer("f", &log);
    fixer.changes = true;
    actor.RunVisitor(document.get(), reader, GOVScope(GOVScope::kEveryPage));
    EXPECT_TRUE(changes.empty());
    actor.RunVisitor(document.get(), fixer, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(changes, (std::vector<std::string>{"BeginRun", "EndRun"}));
}

// Visitors that the permissions of a document opened without the owner
// password forbid are dropped, with one failure record 4301008 for the
// document; the owner password keeps them.
TEST_F(GOVActorTest, ForbiddenVisitorsAreDroppedAndReported) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "no qpdf";
    ovtest::ScratchDir scratch;
    const std::string plain = scratch.File("plain.pdf");
    const std::string locked = scratch.File("locked.pdf");
    try {
        std::unique_ptr<GODocument> made(govfamily::MakeDocument({"0 0 10 10 re f", ""}));
        GADoc doc = made->GetGADoc();
        doc.Save(GADocSaveParams(0, GPathName(plain.c_str()), 0, 0));
    } catch (GException& e) {
        FAIL() << "save " << e.GetID();
    }
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "user", "owner", "128", "--use-aes=y", "--modify=none", "--", plain, locked}), 0);
    for (const bool owner : {false, true}) {
        log.clear();
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(locked.c_str()), GBuffer("user")));
            if (owner) document->ApplyPassword(GBuffer("owner"));
        } catch (GException& e) {
            FAIL() << "open " << e.GetID();
        }
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        ActorTestStep reader("r", &log), fixer("f", &log), other("g", &log);
        fixer.permissions = 4;
        other.permissions = 4;
        GOVTable chain;
        Fill(chain, {&reader, &fixer, &other});
        GOVDefaultActor actor;
        try {
            actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
        } catch (GException& e) {
            FAIL() << "run " << e.GetID();
        }
        EXPECT_EQ(PagesOf("r").size(), 2u) << owner;
        EXPECT_EQ(PagesOf("f").size(), owner ? 2u : 0u);
        GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(document->GetGADoc());
        GTable<GrRecordConfiguration*> configurations;
        if (slice->GetRecordCollection()) slice->GetRecordCollection()->GetConfigurations(configurations);
        std::vector<int32_t> messages;
        for (int32_t i = 0; i < configurations.Count(); ++i)
            messages.push_back(configurations[i]->GetContext()->GetStringID());
        EXPECT_EQ(messages, owner ? std::vector<int32_t>() : std::vector<int32_t>{4301008}) << owner;
    }
}

// An empty chain over every corpus file walks as many pages as qpdf finds
// in the page tree (qpdf --show-npages, or the pages --show-pages lists
// where the two differ: a file may claim more pages than its tree holds).
TEST_F(GOVActorTest, AnEmptyChainWalksEveryCorpusPage) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "no qpdf";
    GOVDefaultActor actor;
    int32_t compared = 0;
    for (const std::string& file : files) {
        std::string claimed, listed;
        if (ovtest::RunToolCapture({"qpdf", "--show-npages", file}, claimed) != 0) continue;
        if (ovtest::RunToolCapture({"qpdf", "--show-pages", file}, listed) != 0) continue;
        int64_t tree = 0;
        std::istringstream in(listed);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("page ", 0) == 0) ++tree;
        const int64_t expected = std::min<int64_t>(std::stoll(claimed), tree);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (GException&) {
            continue;
        }
        saved.clear();
        GOVTable empty;
        try {
            actor.Run(document.get(), empty, GOVScope(GOVScope::kEveryPage));
        } catch (GException& e) {
            ADD_FAILURE() << file << ": " << e.GetID();
            continue;
        }
        EXPECT_EQ(static_cast<int64_t>(saved.size()), expected) << file;
        ++compared;
    }
    EXPECT_GT(compared, 200);
}
