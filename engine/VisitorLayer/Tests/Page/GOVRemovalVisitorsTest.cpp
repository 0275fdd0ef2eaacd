// The removal actions: empty pages (with and without the objects outside
// the page box), the interactive form, objects neither filled nor stroked,
// and the page scaling factor removed or applied (2, 0.5, a page too large
// to scale, a unit that is no usable number); their stored forms and
// prototypes. Saved files are checked with qpdf.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOContent.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVRemoveEmptyPages.h"
#include "GOVRemoveFormFields.h"
#include "GOVRemoveInvisible.h"
#include "GOVRemoveScalingFactor.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "OvTestSupport.h"

namespace {

// Builds small PDF files, runs one removal action over their pages and measures what is left:
// boxes, the first path's position, the page count or the catalog's entries. An action runs either
// through its expansion, placed behind a step that selects everything, or directly as a visitor
// over the pages. Most changed documents are then saved and, where qpdf is installed, checked by
// it. The last two tests change no page and look at the registered prototypes and at what the
// actions store and load.
class GOVRemovalVisitorsTest : public govfixture::FixtureTest {
protected:
    // One page of the given size and /UserUnit with one filled square at
    // (100, 100).
    std::unique_ptr<GODocument> UnitPage(const std::string& name, const std::string& unit) {
        // The list order gives the object numbers, so the content stream must stay fourth to match
        // /Contents 4 0 R. An empty `unit` leaves the /UserUnit entry out altogether.
        return Open(name, {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /TrimBox [10 10 602 782] " +
                               (unit.empty() ? std::string() : "/UserUnit " + unit) + " /Contents 4 0 R >>",
                           govfixture::Stream("", "100 100 50 50 re f")});
    }

    // Runs the action's program over every page as the actor does.
    static void Run(GODocument& document, const GOVisitorBase& action) {
        // The action itself is not put into the chain, only the steps it expands to. Select-all
        // goes in front of them so that they find every object selected.
        GTable<GOVisitorBase*> expansion;
        action.AppendExpansion(expansion);
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        for (int32_t i = 0; i < expansion.Count(); ++i) chain.Append(expansion[i]);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }

    // `page` counts from 0. %g prints whole numbers without decimals, so a box can be compared
    // with plain text such as "0 0 1224 1584", in the order left, bottom, right, top.
    static std::string Box(GODocument& document, int32_t page, int32_t kind) {
        const GRectBase<double> box = document.GetPage(page)->GetBox(kind, false);
        char text[96];
        std::snprintf(text, sizeof text, "%g %g %g %g", box.left, box.bottom, box.right, box.top);
        return text;
    }

    static std::string FirstPathBox(GODocument& document) {
        // The scope is opened before the page is fetched and lasts until the function returns, so
        // the content is read within the document's context.
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(0);
        GOContent* content = page->GetContent();
        // A page without content gives a null pointer, which ends the loop at once. The function
        // then returns an empty string, so a missing path shows up as a failed comparison.
        for (int32_t i = 0; content && i < content->GetCount(); ++i)
            if (auto* path = dynamic_cast<GOPath*>(content->GetAt(i))) {
                GRectBase<double> box;
                path->GetBoundingBox(box);
                char text[96];
                std::snprintf(text, sizeof text, "%g %g %g %g", box.left, box.bottom, box.right, box.top);
                return text;
            }
        return "";
    }

    void ExpectClean(GODocument& document, const std::string& name) {
        const std::string saved = Save(document, name);
        // Without qpdf the document is still saved, but its structure goes unchecked and the test
        // carries on.
        if (!ovtest::HaveTool("qpdf")) return;
        std::string check;
        // qpdf ends with 0 only when it has neither errors nor warnings, so a mere warning fails
        // the test too. Its output is printed with the failure.
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
    }
};

}  // namespace

// Apply: the unit goes and content and boxes grow by it, when the scaled
// page stays within 32767 units; remove: the unit goes whatever the size.
TEST_F(GOVRemovalVisitorsTest, ThePageScalingFactorIsRemovedOrApplied) {
    // With unit 2 the page grows from 612 by 792 to 1224 by 1584, and the square from 100..150 to
    // 200..300. Unit 100 would make the width 61200, above 32767, so applying changes nothing and
    // the unit stays; removing it has no such limit.
    const struct {
        const char* unit;
        int32_t apply;
        bool unitStays;
        const char* media;
        const char* square;
        bool failed;
    } rows[] = {
        {"2", 1, false, "0 0 1224 1584", "200 200 300 300", false},
        {"0.5", 1, false, "0 0 306 396", "50 50 75 75", false},
        {"100", 1, true, "0 0 612 792", "100 100 150 150", true},
        {"100", 0, false, "0 0 612 792", "100 100 150 150", false},
        {"2.5", 0, false, "0 0 612 792", "100 100 150 150", false},
        {"0", 1, true, "0 0 612 792", "100 100 150 150", true},
        {"-3", 1, true, "0 0 612 792", "100 100 150 150", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.unit) + (row.apply ? " apply" : " remove"));
        // Opened anew for each row, because the action changes the document.
        std::unique_ptr<GODocument> document = UnitPage("unit.pdf", row.unit);
        GOVRemoveScalingFactor action(row.apply);
        // One class serves both actions, and the flag given to the constructor decides which
        // identity it reports.
        EXPECT_EQ(action.GetIdentityCode(), row.apply ? 3309 : 3307);
        govdoctest::RunVisitorOverPages(action, *document);
        double unit = 0;
        // The return value tells whether the page still has a unit. It is expected to be true for
        // "0" and "-3" as well, since a refused unit is left in place.
        EXPECT_EQ(document->GetPage(0)->GetUserUnit(unit), row.unitStays);
        EXPECT_EQ(Box(*document, 0, GOPage::kMediaBox), row.media);
        EXPECT_EQ(FirstPathBox(*document), row.square);
        ExpectClean(*document, "unit-out.pdf");
    }
    // The trim box grows with the page.
    std::unique_ptr<GODocument> twice = UnitPage("trim.pdf", "2");
    GOVRemoveScalingFactor apply(1);
    govdoctest::RunVisitorOverPages(apply, *twice);
    // Each edge of [10 10 602 782] is doubled: 10 to 20, 602 to 1204 and 782 to 1564.
    EXPECT_EQ(Box(*twice, 0, GOPage::kTrimBox), "20 20 1204 1564");
    // A page without a unit is left alone.
    std::unique_ptr<GODocument> none = UnitPage("none.pdf", "");
    GOVRemoveScalingFactor other(1);
    // Called directly, without a run; 0 is the result for a page that has no unit to apply.
    EXPECT_EQ(other.ChangeBeginPage(none->GetPage(0).Get()), 0);
}

TEST_F(GOVRemovalVisitorsTest, EmptyPagesGoAndObjectsOutsideTheBoxCountOnlyWhenAsked) {
    for (int32_t ignore : {0, 1}) {
        SCOPED_TRACE(ignore);
        // The first page has a square inside its box, the second has no content, and the third has
        // a square at 0..10 while its trim box starts at 50. Only the third depends on the
        // setting.
        std::unique_ptr<GODocument> document =
            Open("pages.pdf", {"<< /Type /Catalog /Pages 2 0 R >>",
                               "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 6 0 R >>",
                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /TrimBox [50 50 150 150] "
                               "/Contents 7 0 R >>",
                               govfixture::Stream("", "60 60 10 10 re f"), govfixture::Stream("", "0 0 10 10 re f")});
        Run(*document, GOVRemoveEmptyPages(ignore, GOPage::kTrimBox));
        // The page without content goes either way. With `ignore` at 1 the third page counts as
        // empty too, which leaves one page instead of two.
        EXPECT_EQ(document->GetPageCount(), ignore ? 1 : 2);
        ExpectClean(*document, "pages-out.pdf");
    }
}

TEST_F(GOVRemovalVisitorsTest, PathsNeitherFilledNorStrokedGo) {
    // The operator n ends the first rectangle without painting it; the second is filled and the
    // line is stroked. Only the first is neither.
    std::unique_ptr<GODocument> document =
        Open("invisible.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
                               govfixture::Stream("", "10 10 20 20 re n 50 50 20 20 re f 0 0 m 5 5 l S")});
    Run(*document, GOVRemoveInvisible());
    const std::string saved = Save(*document, "invisible-out.pdf");
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    std::string objects;
    // The qdf form writes streams uncompressed, so the path operators can be searched for as plain
    // text.
    ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", saved, "-"}, objects);
    EXPECT_EQ(objects.find("10 10 20 20 re"), std::string::npos) << objects.substr(0, 2000);
    // Also guards the check before it: if the output were empty or unreadable, the removed path
    // would be missing for the wrong reason.
    EXPECT_NE(objects.find("50 50 20 20 re"), std::string::npos);
}

TEST_F(GOVRemovalVisitorsTest, TheInteractiveFormGoesAlsoWithoutAWidget) {
    // The field list is empty and the form has no widget to meet on a page, so the action must
    // remove the catalog entry without being led there by one.
    std::unique_ptr<GODocument> document =
        Open("form.pdf", {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> >>", govfixture::kPagesObject,
                          govfixture::kPageObject});
    Run(*document, GOVRemoveFormFields());
    // The catalog is fetched after the run, so the check sees its changed state.
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    EXPECT_FALSE(catalog.Has(GName("AcroForm")));
    ExpectClean(*document, "form-out.pdf");
}

TEST_F(GOVRemovalVisitorsTest, Prototypes) {
    govdoctest::ExpectPrototype(1043, "Remove Empty Page", 4);
    govdoctest::ExpectPrototype(3163, "Remove form fields", 0x1F000);
    govdoctest::ExpectPrototype(3139, "Remove invisible objects without fill and stroke", 0x1F000);
    // These two identities belong to the same class and differ by its flag, so each needs a
    // prototype of its own.
    govdoctest::ExpectPrototype(3307, "Remove page scaling factor", 0x4060);
    govdoctest::ExpectPrototype(3309, "Apply page scaling factor", 0x4060);
}

TEST_F(GOVRemovalVisitorsTest, StoredForms) {
    std::unique_ptr<GODocument> document =
        Open("stored.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject, govfixture::kPageObject});
    const GADict direct(document->GetGADoc(), kGADirect);
    // Both values differ from what a version 1 dictionary loads as, which is false and 1.
    GOVRemoveEmptyPages empty(1, 4);
    GOValueDict stored(direct);
    empty.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{2});
    GOVRemoveEmptyPages back;
    back.LoadParameters(stored);
    EXPECT_TRUE(back.GetIgnoreObjectsOutsidePageBox());
    EXPECT_EQ(back.GetPageBox(), 4);
    EXPECT_EQ(back.DescribeArguments(), "(1, 4)");
    // Version 1 stored neither setting.
    GOValueDict old(GADict(document->GetGADoc(), kGADirect));
    GTable<int32_t> versions;
    versions.Append(1);
    // The version table makes this a version 1 dictionary. Keys 1 and 2 are filled all the same,
    // to show that loading does not read them for that version.
    old.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    old.PutBool(1, true);
    old.PutLong(2, 4);
    // Starts with both settings changed, so loading has to reset them; leaving them untouched
    // would fail the checks.
    GOVRemoveEmptyPages first(1, 4);
    first.LoadParameters(old);
    EXPECT_FALSE(first.GetIgnoreObjectsOutsidePageBox());
    EXPECT_EQ(first.GetPageBox(), 1);

    GOVRemoveScalingFactor remove(0);
    GOValueDict scaling(GADict(document->GetGADoc(), kGADirect));
    remove.SaveParameters(scaling);
    // Built as the apply action and loaded from a stored remove action, so both the flag and the
    // identity have to turn, from 3309 to 3307.
    GOVRemoveScalingFactor loaded(1);
    loaded.LoadParameters(scaling);
    EXPECT_FALSE(loaded.GetScale());
    EXPECT_EQ(loaded.GetIdentityCode(), 3307);

}
