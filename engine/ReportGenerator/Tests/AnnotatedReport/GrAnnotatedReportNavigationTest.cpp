// The layers and the bookmarks of the annotated report, built as the report
// builds them (document bookmarks, "Stop Highlighting", the web link, then
// a view) into a document of the test, saved and read back by pikepdf
// through annotated_report_dump.py: the optional-content groups and their
// radio group, which overlay belongs to which group, and the outline with
// its actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GAName.h"
#include "GOBookmark.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOTintValue.h"
#include "GrAnnotatedReportActions.h"
#include "GrAnnotatedReportBookmarks.h"
#include "GrAnnotatedReportHighlights.h"
#include "GrAnnotatedReportLayers.h"
#include "GrAnnotatedReportSummary.h"
#include "GrAnnotatedReportTestSupport.h"
#include "GrWarningLevel.h"

namespace {

using C = GrReportCategory;
using L = GrWarningLevel;

class GrAnnotatedReportNavigationTest : public artest::AnnotatedReportTest {
protected:
    void TearDown() override {
        fDocument.reset();
        AnnotatedReportTest::TearDown();
    }
    void Pages(int32_t count) { fDocument.reset(MakeDocument(count)); }
    // The report's layers and bookmarks of the items in the view.
    void Build(const std::vector<GrReportItem*>& items, int32_t view, bool webLink = false) {
        GTable<GrReportItem*> table;
        for (GrReportItem* item : items) table.Append(item);
        GrAnnotatedReportSummary summary(fDocument.get(), fHolder->GetMain(true), table);
        GOColorSpec colour(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), new GOTintValue(0));
        GrAnnotatedReportHighlights highlights(fDocument.get(), &summary, colour);
        GrAnnotatedReportLayers layers(fDocument.get(), &highlights);
        GrAnnotatedReportActions actions(fDocument.get(), &layers);
        GrAnnotatedReportBookmarks bookmarks(fDocument.get(), summary.GetItems(), &actions);
        bookmarks.AddDocumentBookmarks();
        bookmarks.AddStopHighlighting();
        if (webLink) bookmarks.AddWebLink(GString("Our site"), GBuffer("http://example.org/"));
        bookmarks.AddView(view);
    }
    std::vector<std::string> Dump() {
        return Python(
            ovtest::ReadFileBytes(ovtest::SourceFile("engine/ReportGenerator/Tests/AnnotatedReport/annotated_report_dump.py"))
                .c_str(),
            Save(*fDocument, "report.pdf"));
    }
    // The dump's lines that start with the prefix.
    static std::vector<std::string> Lines(const std::vector<std::string>& dump, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& line : dump)
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        return out;
    }
    // The outline's lines (titles and actions only).
    static std::vector<std::string> Tree(const std::vector<std::string>& dump) {
        std::vector<std::string> out;
        for (const std::string& line : dump) {
            if (line[0] != 'B') continue;
            const size_t bar = line.find(" | ");
            out.push_back(line.substr(0, bar) + " " + line.substr(line.find("A=", bar)));
        }
        return out;
    }

    std::unique_ptr<GODocument> fDocument;
};

#define SKIP_WITHOUT_PIKEPDF(dump) \
    if ((dump).empty()) GTEST_SKIP() << "needs Debian's python3 with pikepdf"

// Without optional content of its own the document gets the empty group and
// the item groups in the order they were first needed: the empty group on,
// the items off, all in one radio group. An item on page 2 of 3 has its
// highlight there and belongs to the overlays of pages 1 and 3; an item on
// every page to no overlay; a document-level item gets no group.
TEST_F(GrAnnotatedReportNavigationTest, GroupsAndTheirOverlays) {
    Pages(3);
    GrReportItem* second = Item(C::kCheck, L::kEnforce, {1}, "On page 2");
    GrReportItem* every = Item(C::kCheck, L::kCaution, {0, 1, 2}, "Everywhere");
    GrReportItem* document = Item(C::kCheck, L::kEnforce, {-1}, "Document");
    Build({second, every, document}, GrAnnotatedReportBookmarks::kReportItemsView);
    const std::vector<std::string> dump = Dump();
    SKIP_WITHOUT_PIKEPDF(dump);
    EXPECT_EQ(Lines(dump, "OCGs"), (std::vector<std::string>{"OCGs EmptyOCG 1 2"}));
    EXPECT_EQ(Lines(dump, "ON"), (std::vector<std::string>{"ON EmptyOCG"}));
    EXPECT_EQ(Lines(dump, "OFF"), (std::vector<std::string>{"OFF 1 2"}));
    EXPECT_EQ(Lines(dump, "RB"), (std::vector<std::string>{"RB EmptyOCG 1 2"}));
    EXPECT_EQ(Lines(dump, "P"), (std::vector<std::string>{"P1 group EmptyOCG", "P1 ocmd 1", "P1 group 2",
                                                            "P2 group 1", "P2 group 2", "P3 ocmd 1", "P3 group 2"}));
}

// A report without any item on a page makes only the empty group, which
// "Stop Highlighting" needs; no overlay belongs to anything else.
TEST_F(GrAnnotatedReportNavigationTest, WithoutPageItemsOnlyTheEmptyGroup) {
    Pages(2);
    Build({Item(C::kCheck, L::kEnforce, {-1}), Item(C::kFix, L::kEnforce, {})},
          GrAnnotatedReportBookmarks::kReportItemsView);
    const std::vector<std::string> dump = Dump();
    SKIP_WITHOUT_PIKEPDF(dump);
    EXPECT_EQ(Lines(dump, "OCGs"), (std::vector<std::string>{"OCGs EmptyOCG"}));
    EXPECT_EQ(Lines(dump, "P"), (std::vector<std::string>{"P1 group EmptyOCG"}));
}

// The document's own groups and radio groups stay, before the report's;
// entries of the wrong kind are replaced.
TEST_F(GrAnnotatedReportNavigationTest, TheDocumentsOwnLayersStay) {
    Pages(1);
    const GADoc doc = fDocument->GetGADoc();
    GADict own(doc, kGAIndirect);
    own.Put(GName("Type"), GAName(doc, GBuffer("OCG"), kGADirect));
    own.Put(GName("Name"), GAString(doc, GString("Own"), kGADirect));
    GADict other(doc, kGAIndirect);
    other.Put(GName("Type"), GAName(doc, GBuffer("OCG"), kGADirect));
    other.Put(GName("Name"), GAString(doc, GString("Other"), kGADirect));
    auto array = [&doc](std::initializer_list<GAObject> objects) {
        GAArray made(doc, kGADirect);
        for (const GAObject& o : objects) made.Append(o);
        return made;
    };
    GADict configuration(doc, kGADirect);
    configuration.Put(GName("ON"), array({own}));
    configuration.Put(GName("OFF"), GAName(doc, GBuffer("Wrong"), kGADirect));
    configuration.Put(GName("RBGroups"), array({array({own, other})}));
    configuration.Put(GName("BaseState"), GAName(doc, GBuffer("ON"), kGADirect));
    GADict properties(doc, kGADirect);
    properties.Put(GName("OCGs"), array({own, other}));
    properties.Put(GName("D"), configuration);
    GADict catalog;
    doc.GetCatalog(catalog);
    catalog.Put(GName("OCProperties"), properties);

    Build({Item(C::kCheck, L::kEnforce, {0})}, GrAnnotatedReportBookmarks::kReportItemsView);
    const std::vector<std::string> dump = Dump();
    SKIP_WITHOUT_PIKEPDF(dump);
    EXPECT_EQ(Lines(dump, "OCGs"), (std::vector<std::string>{"OCGs Own Other EmptyOCG 1"}));
    EXPECT_EQ(Lines(dump, "ON"), (std::vector<std::string>{"ON Own EmptyOCG"}));
    EXPECT_EQ(Lines(dump, "OFF"), (std::vector<std::string>{"OFF 1"}));
    EXPECT_EQ(Lines(dump, "RB"), (std::vector<std::string>{"RB Own Other", "RB EmptyOCG 1"}));
}

// Without an outline the report's tree is the only one; an empty outline
// still gets its empty, closed "Document bookmarks" node; the document's
// own items move under that node, after the report's tree.
TEST_F(GrAnnotatedReportNavigationTest, TheDocumentsOwnBookmarks) {
    Pages(1);
    Build({}, GrAnnotatedReportBookmarks::kReportItemsView, true);
    std::vector<std::string> dump = Dump();
    SKIP_WITHOUT_PIKEPDF(dump);
    EXPECT_EQ(Lines(dump, "B"),
              (std::vector<std::string>{
                  "B0 Vudurudiz Report | F=1 C=- Count=2 M=- A=-",
                  "B1 Stop Highlighting | F=- C=0 0 1 Count=- M=- A=show /ON EmptyOCG",
                  "B1 Our site | F=- C=0 0 1 Count=- M=- A=uri http://example.org/",
              }));

    Pages(1);
    fDocument->GetOutlines(true);
    Build({}, GrAnnotatedReportBookmarks::kReportItemsView);
    dump = Dump();
    EXPECT_EQ(Lines(dump, "B"), (std::vector<std::string>{
                                    "B0 Vudurudiz Report | F=1 C=- Count=1 M=- A=-",
                                    "B1 Stop Highlighting | F=- C=0 0 1 Count=- M=- A=show /ON EmptyOCG",
                                    "B0 Document bookmarks | F=1 C=- Count=- M=/DocumentBookmarks A=-",
                                }));

    Pages(1);
    GOBookmark* outline = fDocument->GetOutlines(true);
    for (const char* title : {"First", "Second"})
        outline->AppendChild(GOObjectFactory::GetInstance()->CreateBookmark(fDocument->GetGADoc(), GString(title)));
    Build({}, GrAnnotatedReportBookmarks::kReportItemsView);
    dump = Dump();
    EXPECT_EQ(Tree(dump), (std::vector<std::string>{"B0 Vudurudiz Report A=-", "B1 Stop Highlighting A=show /ON EmptyOCG",
                                                    "B0 Document bookmarks A=-", "B1 First A=-", "B1 Second A=-"}));
    EXPECT_EQ(Lines(dump, "B0 Document")[0], "B0 Document bookmarks | F=1 C=- Count=-2 M=/DocumentBookmarks A=-");
}

// The items view: categories in their order with singular and plural
// titles and colours; a page-level item goes to its first page and lists
// each of its pages; a document-level item hides the highlights; a
// signed-off item is a warning; an item of no list gets no bookmark.
TEST_F(GrAnnotatedReportNavigationTest, TheReportItemsView) {
    Pages(5);
    std::vector<GrReportItem*> items;
    for (int32_t i = 0; i < 12; ++i) items.push_back(Item(C::kCheck, L::kEnforce, {-1}, "Error"));
    items.push_back(Item(C::kCheck, L::kEnforce, {2, 4}, "On pages 3 and 5"));
    items.push_back(Item(C::kFix, L::kEnforce, {}, "Fixed"));
    items.push_back(Item(C::kSignOff, L::kCaution, {1}, "Signed off"));
    items.push_back(Item(C::kFailure, L::kCaution, {}, "Failed"));
    items.push_back(Item(C::kAnticipatedFailure, L::kCaution, {}, "Anticipated"));
    items.push_back(Item(C::kCheck, L::kIgnore, {3}, "Ignored"));
    Build(items, GrAnnotatedReportBookmarks::kReportItemsView);
    const std::vector<std::string> dump = Dump();
    SKIP_WITHOUT_PIKEPDF(dump);
    std::vector<std::string> expected = {
        "B0 Vudurudiz Report | F=1 C=- Count=23 M=- A=-",
        "B1 Stop Highlighting | F=- C=0 0 1 Count=- M=- A=show /ON EmptyOCG",
        "B1 1 critical failure | F=- C=1 0 0 Count=1 M=- A=-",
        "B2 Failed | F=- C=- Count=- M=/Bookmark A=show /ON EmptyOCG",
        "B1 13 errors | F=- C=1 0 0 Count=13 M=- A=-",
    };
    for (int32_t i = 0; i < 12; ++i) expected.push_back("B2 Error | F=- C=- Count=- M=/Bookmark A=show /ON EmptyOCG");
    const std::vector<std::string> rest = {
        "B2 On pages 3 and 5 | F=- C=- Count=-2 M=/Bookmark A=goto 3 /XYZ 0 100 null next show 1",
        "B3 page 3 | F=- C=- Count=- M=/Bookmark A=goto 3 /XYZ 0 100 null next show 1",
        "B3 page 5 | F=- C=- Count=- M=/Bookmark A=goto 5 /XYZ 0 100 null next show 1",
        "B1 1 non-critical failure | F=- C=1 0.33 0 Count=1 M=- A=-",
        "B2 Anticipated | F=- C=- Count=- M=/Bookmark A=show /ON EmptyOCG",
        "B1 1 warning | F=- C=1 0.33 0 Count=1 M=- A=-",
        "B2 Signed off | F=- C=- Count=-1 M=/Bookmark A=goto 2 /XYZ 0 100 null next show 2",
        "B3 page 2 | F=- C=- Count=- M=/Bookmark A=goto 2 /XYZ 0 100 null next show 2",
        "B1 1 fix | F=- C=0 1 0 Count=1 M=- A=-",
        "B2 Fixed | F=- C=- Count=- M=/Bookmark A=show /ON EmptyOCG",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(Lines(dump, "B"), expected);
    // The item of no list still has its group and highlight.
    EXPECT_EQ(Lines(dump, "OCGs"), (std::vector<std::string>{"OCGs EmptyOCG 1 2 3"}));
    EXPECT_EQ(Lines(dump, "P4"), (std::vector<std::string>{"P4 ocmd 1 2", "P4 group 3"}));
}

// The pages view: a node per page that has items, each of its items going
// to that page and showing the item's group; the "document" node lists the
// items on the document, which hide the highlights; an item on the
// document and page 2 is under both.
TEST_F(GrAnnotatedReportNavigationTest, ThePagesView) {
    Pages(5);
    GrReportItem* span = Item(C::kCheck, L::kEnforce, {1, 2, 3}, "Pages 2 to 4");
    GrReportItem* both = Item(C::kCheck, L::kCaution, {-1, 1}, "Document and page 2");
    GrReportItem* fix = Item(C::kFix, L::kEnforce, {}, "Fixed");
    Build({span, both, fix}, GrAnnotatedReportBookmarks::kPagesView);
    const std::vector<std::string> dump = Dump();
    SKIP_WITHOUT_PIKEPDF(dump);
    EXPECT_EQ(Tree(dump), (std::vector<std::string>{
                              "B0 Vudurudiz Report A=-",
                              "B1 Stop Highlighting A=show /ON EmptyOCG",
                              "B1 document A=show /ON EmptyOCG",
                              "B2 1 warning A=-",
                              "B3 Document and page 2 A=show /ON EmptyOCG",
                              "B2 1 fix A=-",
                              "B3 Fixed A=show /ON EmptyOCG",
                              "B1 page 2 A=goto 2 /XYZ 0 100 null next show 1",
                              "B2 1 error A=-",
                              "B3 Pages 2 to 4 A=goto 2 /XYZ 0 100 null next show 1",
                              "B2 1 warning A=-",
                              "B3 Document and page 2 A=goto 2 /XYZ 0 100 null next show 2",
                              "B1 page 3 A=goto 3 /XYZ 0 100 null next show 1",
                              "B2 1 error A=-",
                              "B3 Pages 2 to 4 A=goto 3 /XYZ 0 100 null next show 1",
                              "B1 page 4 A=goto 4 /XYZ 0 100 null next show 1",
                              "B2 1 error A=-",
                              "B3 Pages 2 to 4 A=goto 4 /XYZ 0 100 null next show 1",
                          }));
    // The page nodes and the "document" node are closed.
    for (const std::string& line : Lines(dump, "B1 page")) EXPECT_NE(line.find("Count=-"), std::string::npos) << line;
    EXPECT_NE(Lines(dump, "B1 document")[0].find("Count=-4"), std::string::npos) << Lines(dump, "B1 document")[0];
}

// One action per item, shared by its bookmarks; any other view adds
// nothing under the root.
TEST_F(GrAnnotatedReportNavigationTest, ActionsAreSharedAndOtherViewsAddNothing) {
    Pages(2);
    GrReportItem* item = Item(C::kCheck, L::kEnforce, {0, 1});
    GTable<GrReportItem*> table;
    table.Append(item);
    GrAnnotatedReportSummary summary(fDocument.get(), fHolder->GetMain(true), table);
    GOColorSpec colour(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), new GOTintValue(0));
    GrAnnotatedReportHighlights highlights(fDocument.get(), &summary, colour);
    GrAnnotatedReportLayers layers(fDocument.get(), &highlights);
    GrAnnotatedReportActions actions(fDocument.get(), &layers);
    EXPECT_TRUE(actions.GetItemAction(*item).IsSameObject(actions.GetItemAction(*item)));
    EXPECT_TRUE(actions.GetHideAction().IsSameObject(actions.GetHideAction()));
    GAObject next1;
    GAObject next2;
    actions.MakeShowItemAction(*item, 1).Get(next1, GName("Next"));
    actions.MakeShowItemAction(*item, 2).Get(next2, GName("Next"));
    EXPECT_TRUE(next1.IsSameObject(next2));
    EXPECT_EQ(layers.GetGroupsArray().GetCount(), 2);
    GrAnnotatedReportBookmarks bookmarks(fDocument.get(), summary.GetItems(), &actions);
    bookmarks.AddView(7);
    EXPECT_EQ(bookmarks.GetRoot()->GetFirst(), nullptr);
}

}  // namespace
