// Cloning the selection: only the selected sub-paths of a path, objects of
// a selected form inside the form's copy, the transformation baked into
// copies, copies only listed without a root target. Pages copied whole
// onto an empty page render as the originals (pdftoppm) and pass qpdf.
#include "GOVCloneSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOMarkedContainer.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVSetLastAdded.h"
#include "GOVWalkTestSupport.h"
#include "GotPageContentSaver.h"
#include "OvTestSupport.h"

namespace {

std::string GOVCSBox(GOObject* object) {
    GRectBase<double> box;
    if (auto* sub = dynamic_cast<GOSubPath*>(object))
        sub->GetBoundingBox(box);
    else if (auto* element = dynamic_cast<GOElement*>(object))
        element->GetBoundingBox(box);
    char text[96];
    std::snprintf(text, sizeof text, "%g %g %g %g", std::round(box.left * 1000) / 1000,
                  std::round(box.bottom * 1000) / 1000, std::round(box.right * 1000) / 1000,
                  std::round(box.top * 1000) / 1000);
    return text;
}

std::string GOVCSKind(GOObject* object) {
    if (dynamic_cast<GOPath*>(object)) return "path " + GOVCSBox(object);
    if (dynamic_cast<GOForm*>(object)) return "form";
    if (dynamic_cast<GOMarkedContainer*>(object)) return "marked";
    return "other";
}

std::vector<std::string> GOVCSKinds(const GTable<GOObject*>& table) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(GOVCSKind(table[i]));
    return out;
}

class GOVCloneSelectionTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> PageOf(const std::string& name, const std::string& content,
                                       const std::string& resources = "", const std::vector<std::string>& more = {}) {
        std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " +
                                                resources + " >> /Contents 4 0 R >>",
                                            govfixture::Stream("", content)};
        objects.insert(objects.end(), more.begin(), more.end());
        return Open(name, objects);
    }

    // Marks the page's objects as `pick` says, then runs the visitor over it.
    static void Clone(GODocument& document, GOVCloneSelection& visitor, std::function<bool(GOObject*)> pick) {
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(0);
        govwalktest::SelectionMarker mark(pick);
        page->Accept(mark);
        page->Accept(visitor);
    }
};

std::string GOVCSForm() {
    return govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 5 0]",
                              "1 0 0 rg 0 0 10 10 re f 0 0 1 rg 20 20 10 10 re f");
}

}  // namespace

TEST_F(GOVCloneSelectionTest, OnlyTheSelectedSubPathsOfAPathAreCopied) {
    std::unique_ptr<GODocument> document = PageOf("sub.pdf", "0 0 10 10 re 20 0 10 10 re 40 0 10 10 re f");
    GTable<GOObject*> all, top;
    GOVCloneSelection visitor(document->GetGADoc(), &all, &top);
    Clone(*document, visitor, [](GOObject* object) {
        if (dynamic_cast<GOPath*>(object)) return true;
        auto* sub = dynamic_cast<GOSubPath*>(object);
        return sub && GOVCSBox(sub) == "20 0 30 10";
    });
    ASSERT_EQ(top.Count(), 1);
    auto* copy = dynamic_cast<GOPath*>(top[0]);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetSubPathCount(), 1);
    EXPECT_EQ(GOVCSBox(copy->GetSubPath(0)), "20 0 30 10");
    EXPECT_EQ(all.Count(), 1);
    EXPECT_EQ(visitor.GetOpenCount(), 0);
    // Without a root target the copies are only listed, and not marked.
    EXPECT_EQ(copy->GetFlags() & GOVSetLastAdded::kLastAddedFlag, 0u);
    delete copy;
}

// The form (moved by its Matrix and by cm) holds the copy of its selected
// square; only the form is a top-level copy, both are in the list of all.
TEST_F(GOVCloneSelectionTest, ObjectsOfASelectedFormStayInTheFormsCopy) {
    std::unique_ptr<GODocument> document =
        PageOf("form.pdf", "q 1 0 0 1 50 50 cm /Fm0 Do Q", "/XObject << /Fm0 5 0 R >>", {GOVCSForm()});
    GTable<GOObject*> all, top;
    GOVCloneSelection visitor(document->GetGADoc(), &all, &top);
    Clone(*document, visitor, [](GOObject* object) {
        if (dynamic_cast<GOForm*>(object)) return true;
        return dynamic_cast<GOPath*>(object) && GOVCSBox(object) == "20 20 30 30";
    });
    EXPECT_EQ(GOVCSKinds(top), std::vector<std::string>{"form"});
    EXPECT_EQ(GOVCSKinds(all), (std::vector<std::string>{"form", "path 20 20 30 30"}));
    ASSERT_EQ(top.Count(), 1);
    auto* form = dynamic_cast<GOForm*>(top[0]);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GetContent()->GetCount(), 1);
    EXPECT_EQ(form->GetContent()->GetAt(0), all[1]);
    // The form's copy stands where the form stood: 50 50 moved, 5 0 by its
    // Matrix.
    EXPECT_EQ(GOVCSBox(form), "55 50 155 150");
    EXPECT_EQ(visitor.GetOpenCount(), 0);
    delete form;
}

// An object under 2 0 0 2 0 0 cm: its copy covers the same page area, in
// a content of the page's own space, and, with a root target, is appended
// there and marked as added last.
TEST_F(GOVCloneSelectionTest, TheTransformationIsBakedIntoTheCopy) {
    std::unique_ptr<GODocument> document = PageOf("scaled.pdf", "q 2 0 0 2 0 0 cm 5 5 10 10 re f Q");
    std::unique_ptr<GODocument> target = PageOf("target.pdf", "");
    GOContextScope scope(target.get());
    GSharedObject<GOPage> targetPage = target->GetPage(0);
    GTable<GOObject*> all, top;
    GOVCloneSelection visitor(target->GetGADoc(), &all, &top);
    visitor.SetRootTarget(targetPage->GetContent());
    Clone(*document, visitor, [](GOObject* object) { return dynamic_cast<GOPath*>(object) != nullptr; });
    ASSERT_EQ(top.Count(), 1);
    EXPECT_EQ(GOVCSKind(top[0]), "path 10 10 30 30");
    ASSERT_EQ(targetPage->GetContent()->GetCount(), 1);
    EXPECT_EQ(targetPage->GetContent()->GetAt(0), top[0]);
    EXPECT_NE(static_cast<GOPath*>(top[0])->GetFlags() & GOVSetLastAdded::kLastAddedFlag, 0u);
}

// Whole pages (a cm, a form with its Matrix, a marked section with
// properties) copied onto an empty page of another file render as before.
TEST_F(GOVCloneSelectionTest, CopiedPagesRenderAsTheOriginals) {
    if (!ovtest::HaveTool("pdftoppm") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs pdftoppm and qpdf";
    const struct {
        const char* name;
        std::string content;
        std::string resources;
        std::vector<std::string> more;
    } rows[] = {
        {"cm", "0.2 0.6 0.2 rg q 2 0 0 1.5 10 20 cm 5 5 30 20 re f Q 0 0 1 RG 3 w 100 100 m 180 150 l S", "", {}},
        {"form", "q 1 0 0 1 50 50 cm /Fm0 Do Q 0.5 g 150 10 20 20 re f", "/XObject << /Fm0 5 0 R >>",
         {GOVCSForm()}},
        {"marked", "/Span << /Lang (en) >> BDC q 0 1 0 0 k 0.5 0 0 0.5 40 40 cm 0 0 100 100 re f Q EMC", "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string source = std::string(row.name) + ".pdf";
        std::unique_ptr<GODocument> document = PageOf(source, row.content, row.resources, row.more);
        std::unique_ptr<GODocument> target = PageOf(std::string("empty-") + row.name + ".pdf", "");
        {
            GOContextScope scope(target.get());
            GSharedObject<GOPage> targetPage = target->GetPage(0);
            GTable<GOObject*> all;
            GOVCloneSelection visitor(target->GetGADoc(), &all, nullptr);
            visitor.SetRootTarget(targetPage->GetContent());
            Clone(*document, visitor, [](GOObject*) { return true; });
            EXPECT_GT(targetPage->GetContent()->GetCount(), 0);
            GotPageContentSaver::Instance().SavePageContent(targetPage.Get());
        }
        const std::string saved = Save(*target, std::string("copied-") + row.name + ".pdf");
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
        std::string before, after;
        ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "72", fScratch.File(source)}, before), 0);
        ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "72", saved}, after), 0);
        EXPECT_TRUE(before == after) << "renders differ";
    }
}
