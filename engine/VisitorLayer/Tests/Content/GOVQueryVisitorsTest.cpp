// The list of selected objects, the fonts of texts and the removal of
// pages over small files written object by object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOContext.h"
#include "GOForm.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVQueryVisitors.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVWalkTestSupport.h"
#include "GrRDBSliceDoc.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

// Runs query and removal visitors over small PDFs and checks what they collect or leave behind.
// Selection comes first in each run: a marker walk or a selecting visitor at the head of the chain
// picks the objects, and the visitor under test then works on that choice. Page removal is judged
// by the remaining page count and by the messages in the fixture's report database.
class GOVQueryVisitorsTest : public govfixture::FixtureTest {
protected:
    // A document of `count` empty pages.
    std::unique_ptr<GODocument> Pages(const std::string& name, int count) {
        std::string kids;
        // The page tree must be object 2, but its Kids are known only after the loop, so an empty
        // entry keeps its place. With count 3 the pages become objects 3, 4 and 5.
        std::vector<std::string> bodies = {kCatalog, ""};
        for (int i = 0; i < count; ++i) {
            kids += std::to_string(3 + i) + " 0 R ";
            bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
        }
        bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>";
        return Open(name, bodies);
    }
    // Removes every page and answers the messages recorded for the document.
    std::vector<int32_t> RemoveAll(GODocument& document) {
        GOVTable chain;
        // Every page is selected before the removal gets its turn; in the other order it would
        // find nothing selected.
        chain.Append(new govfixture::PickSelect([](GOObject* o) { return dynamic_cast<GOPage*>(o) != nullptr; }));
        GOVDefaultRemovePages* remove = new GOVDefaultRemovePages();
        remove->SetLevel(3);
        chain.Append(remove);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        std::vector<int32_t> messages;
        GrRDBSliceDoc* slice = fDatabase.FindOrCreateDocSlice(document.GetGADoc());
        GTable<GrRecordConfiguration*> configurations;
        // Without a slice the table stays empty, and so does the answer. Messages are counted per
        // configuration, not per removed page.
        if (slice) slice->CollectConfigurations(configurations);
        for (int32_t i = 0; i < configurations.Count(); ++i)
            messages.push_back(configurations[i]->GetContext()->GetStringID());
        return messages;
    }
};

// All pages are selected in both documents, yet one remains. A single page leaves no message at
// all; with three pages two go, under one configuration and so one message.
TEST_F(GOVQueryVisitorsTest, TheLastPageOfADocumentStays) {
    auto one = Pages("one.pdf", 1);
    EXPECT_TRUE(RemoveAll(*one).empty());
    EXPECT_EQ(one->GetPageCount(), 1);

    auto three = Pages("three.pdf", 3);
    EXPECT_EQ(RemoveAll(*three), std::vector<int32_t>{4309529});
    EXPECT_EQ(three->GetPageCount(), 1);
}

TEST_F(GOVQueryVisitorsTest, ThePageRemovalIsARegisteredRemoveAction) {
    GOVDefaultRemovePages remove;
    EXPECT_EQ(remove.GetIdentityCode(), 2076);
    EXPECT_EQ(remove.GetFamily(), GOVisitorBase::kFamilyRemove);
    EXPECT_EQ(remove.GetChangeKinds(), 32);
    EXPECT_EQ(remove.GetCertifyCategory(), 0x0C01FC84u);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(2076));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<GOVDefaultRemovePages*>(made.get()), nullptr);
}

// The page draws a path at 0 and a form whose path starts at 5, so the left edge tells which of
// them was listed.
TEST_F(GOVQueryVisitorsTest, ASelectedFormContentListsItsObjectsNotTheForm) {
    auto document = Open("form.pdf", {kCatalog, govfixture::kPagesObject, Page("/XObject << /Fm 5 0 R >>", 4),
                                      Stream("", "0 0 10 10 re f /Fm Do"),
                                      Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "5 5 1 1 re f")});
    GSharedObject<GOPage> page = document->GetPage(0);
    // The depth of the content stack separates the form's content from the page's: neither the
    // page's own path nor the form object gets selected.
    govwalktest::SelectionMarker marker([](GOObject*) { return GOContext::ContentStack().Count() > 2; });
    govwalktest::Walk(*document, *page, marker);
    GOVGetSelectedObjects::Result result(new GTable<GOObject*>());
    GOVGetSelectedObjects visitor(result, false);
    // The copy does the walk while the test reads the original's table, so this also requires a
    // clone to share its result.
    std::unique_ptr<GOVisitorBase> copy(visitor.Clone());
    govwalktest::Walk(*document, *page, *copy);
    int paths = 0, forms = 0;
    for (int32_t i = 0; i < result->Count(); ++i) {
        if (auto* path = dynamic_cast<GOPath*>((*result)[i])) {
            GRectBase<double> box;
            path->GetBoundingBox(box);
            EXPECT_EQ(box.left, 5);
            ++paths;
        }
        if (dynamic_cast<GOForm*>((*result)[i])) ++forms;
    }
    EXPECT_EQ(paths, 1);
    EXPECT_EQ(forms, 0);
}

// Four texts use two fonts: F1 appears at sizes 10, 12 and 9, the last in the clipping-only mode
// 7, and F2 once. The rendering mode outlasts ET, hence the 0 Tr before the last text. The path
// between them is selected too but adds no font.
TEST_F(GOVQueryVisitorsTest, AFontUsedByManyTextsIsEnteredOnce) {
    auto document =
        Open("fonts.pdf", {kCatalog, govfixture::kPagesObject,
                           Page("/Font << /F1 5 0 R /F2 6 0 R >>", 4),
                           Stream("", "BT /F1 10 Tf (a) Tj ET BT /F1 12 Tf (b) Tj ET BT /F1 9 Tf 7 Tr (c) Tj ET "
                                      "0 0 1 1 re f BT /F2 9 Tf 0 Tr (d) Tj ET"),
                           "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                           "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"});
    GSharedObject<GOPage> page = document->GetPage(0);
    govwalktest::SelectionMarker marker([](GOObject*) { return true; });
    govwalktest::Walk(*document, *page, marker);
    GOVFontTable fonts;
    GOVGatherFontsFromTexts visitor(&fonts);
    govwalktest::Walk(*document, *page, visitor);
    EXPECT_EQ(fonts.Count(), 2);
}
