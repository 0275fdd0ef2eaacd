// The fix that sets the trim and bleed boxes from the crop marks and the
// check of the boxes against the marks: nested sets, a single set, the
// tolerance of 0.02 points, the single set on the bleed box, the flags, the
// validity and description texts and the stored form; on a document drawn
// by reportlab the boxes set agree with the drawn marks and pdfinfo shows
// them after saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVChangeSetBoxFromMarks.h"
#include "GOVCheckCropMarks.h"
#include "GOVCropMarksTestSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GotPageContentSaver.h"
#include "OvTestSupport.h"

namespace {

typedef GRectBase<double> Box;

using govcropmarks::kBleed;
using govcropmarks::kTrim;

// Two decimals keep 100.02 and 100.00 apart, which the tolerance cases below depend on. The order
// is left, bottom, right, top, as in a PDF box array.
std::string GOVMarksBox(const Box& r) {
    char text[120];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", r.left, r.bottom, r.right, r.top);
    return text;
}

// A null configuration counts as 0, so a mark kind for which nothing was set up reads the same as
// one without hits.
size_t GOVMarksHits(GOVisitorBase& visitor, GrRecordConfiguration* configuration) {
    if (!configuration) return 0;
    size_t hits = 0;
    // Counts the logged entries that begin with the ten characters of "Instances="; the number
    // after the sign is not read, so an entry "Instances=3" would add one, not three.
    for (const std::string& value : govdoctest::Logged(visitor, configuration))
        if (value.compare(0, 10, "Instances=") == 0) ++hits;
    return hits;
}

// Hits under the trim, bleed and both configurations.
template <class Action>
std::string GOVMarksHitCounts(Action& action) {
    // A template because the fix and the check are separate types that offer the same three
    // getters; the text "1/0/0" means one hit under trim alone.
    return std::to_string(GOVMarksHits(action, action.GetConfiguration())) + "/" +
           std::to_string(GOVMarksHits(action, action.GetBleedConfiguration())) + "/" +
           std::to_string(GOVMarksHits(action, action.GetBothConfiguration()));
}

}  // namespace

class GOVCropMarksBoxesTest : public govfixture::FixtureTest {
protected:
    // One page of 600 by 800 with the content and the page entries given.
    std::unique_ptr<GODocument> Page(const std::string& content, const std::string& boxes = "") {
        // Object numbers follow the position in this list: catalog 1, page tree 2, page 3, content
        // 4. The references inside the strings are written by hand to match, so a body inserted in
        // the middle means renumbering them.
        const std::vector<std::string> bodies = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] " + boxes + " /Resources << " +
                govcropmarks::Resources() + " >> /Contents 4 0 R >>",
            govfixture::Stream("", content)};
        // The counter gives each call a file of its own. The table test needs this, since its
        // first document is still alive when the second one for the same row is written.
        const std::string path = fScratch.File("boxes" + std::to_string(fCount++) + ".pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    static void Run(GOVisitorBase& visitor, GODocument& document) {
        govdoctest::RunVisitorOverPages(visitor, document);
    }
    // Trim box first, then bleed box. A page that defines neither reads as its media box here, so
    // "0.00 0.00 600.00 800.00" in an expected text means the box was not set.
    static std::string Boxes(GODocument& document, int32_t index = 0) {
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(index);
        return GOVMarksBox(page->GetBox(GOPage::kTrimBox, false)) + " / " +
               GOVMarksBox(page->GetBox(GOPage::kBleedBox, false));
    }
    int fCount = 0;
};

// Each row goes through the fix and then, on a new document, through the check, and both have to
// give the same hit counts.
TEST_F(GOVCropMarksBoxesTest, FixSetsTheBoxesTheMarksDescribe) {
    // At the lower left corner the horizontal trim mark runs from x = 100 - 6 - 15 = 79 to 94 at y
    // = 100; the matching bleed mark added below runs from 91 - 6 - 18 = 67 to 85 at y = 91.
    const std::string trim = govcropmarks::Marks(kTrim, 6, 15);
    const std::string both = trim + govcropmarks::Marks(kBleed, 6, 18);
    struct Case {
        const char* what;
        std::string content, boxes;
        bool trimFlag, bleedFlag;
        const char* after;   // trim box / bleed box
        // A page where both boxes are to be set counts once under "both" and not under trim or
        // bleed as well.
        const char* counts;  // hits: trim / bleed / both
    };
    // A single set of marks is taken for trim marks even with both flags on, so the bleed box
    // stays unset. A box 0.02 off its mark is left as it is, one 0.03 off is replaced. Where the
    // single set already agrees with the bleed box, nothing changes, although the trim box lies
    // elsewhere.
    const std::vector<Case> cases = {
        {"nested sets", both, "", true, true, "100.00 100.00 500.00 700.00 / 91.00 91.00 509.00 709.00", "0/0/1"},
        {"nested sets, bleed only", both, "", false, true, "0.00 0.00 600.00 800.00 / 91.00 91.00 509.00 709.00",
         "0/1/0"},
        {"nested sets, trim only", both, "", true, false, "100.00 100.00 500.00 700.00 / 0.00 0.00 600.00 800.00",
         "1/0/0"},
        {"one set", trim, "", true, true, "100.00 100.00 500.00 700.00 / 0.00 0.00 600.00 800.00", "1/0/0"},
        {"one set, 0.03 off", trim, "/TrimBox [100.03 100 500 700]", true, true,
         "100.00 100.00 500.00 700.00 / 0.00 0.00 600.00 800.00", "1/0/0"},
        {"one set, 0.02 off", trim, "/TrimBox [100.02 100 500 700]", true, true,
         "100.02 100.00 500.00 700.00 / 0.00 0.00 600.00 800.00", "0/0/0"},
        {"one set on the bleed box", trim, "/TrimBox [50 50 550 750] /BleedBox [100 100 500 700]", true, true,
         "50.00 50.00 550.00 750.00 / 100.00 100.00 500.00 700.00", "0/0/0"},
        {"both boxes right", both, "/TrimBox [100 100 500 700] /BleedBox [91 91 509 709]", true, true,
         "100.00 100.00 500.00 700.00 / 91.00 91.00 509.00 709.00", "0/0/0"},
        {"no marks", "100 100 400 600 re f", "", true, true, "0.00 0.00 600.00 800.00 / 0.00 0.00 600.00 800.00",
         "0/0/0"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GODocument> document = Page(c.content, c.boxes);
        GOVChangeSetBoxFromMarks fix;
        fix.GetSettings().trim = c.trimFlag;
        fix.GetSettings().bleed = c.bleedFlag;
        Run(fix, *document);
        EXPECT_EQ(Boxes(*document), c.after) << c.what;
        EXPECT_EQ(GOVMarksHitCounts(fix), c.counts) << c.what;

        // The check reports what the fix would set, on a fresh copy.
        std::unique_ptr<GODocument> fresh = Page(c.content, c.boxes);
        // The document above already carries the boxes the fix set, so a check run on it would
        // have nothing left to report.
        GOVCheckCropMarks check;
        check.GetSettings().trim = c.trimFlag;
        check.GetSettings().bleed = c.bleedFlag;
        Run(check, *fresh);
        EXPECT_EQ(GOVMarksHitCounts(check), c.counts) << c.what;
    }
}

// Runs with the default settings from a generated file through check, fix and save to external
// tools, then loads the saved file and checks it again.
TEST_F(GOVCropMarksBoxesTest, ReportlabMarksGiveTheDrawnBoxes) {
    const std::string path = fScratch.File("reportlab.pdf");
    // Asserted, not just expected, because the rest of the test reads the file this script writes.
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython,
                               ovtest::SourceFile("engine/VisitorLayer/Tests/Page/GOVCropMarksFixtures.py"), path}),
              0);
    std::string saved;
    {
        // The inner block destroys the document before the saved file is examined and opened
        // again; only its path leaves the block.
        GODocument document{GPathName(path.c_str())};
        GOVCheckCropMarks check;
        Run(check, document);
        // Page 1 has both sets and gives the single "both" hit, pages 2 and 4 give the two trim
        // hits, and page 3 gives none. The fix finds the same counts afterwards, so the check has
        // left the boxes alone.
        EXPECT_EQ(GOVMarksHitCounts(check), "2/0/1");
        GOVChangeSetBoxFromMarks fix;
        Run(fix, document);
        EXPECT_EQ(GOVMarksHitCounts(fix), "2/0/1");
        {
            GOContextScope scope(&document);
            // Each page goes through the content saver before the document is saved below, while
            // the scope for this document is open.
            for (int32_t p = 0; p < document.GetPageCount(); ++p)
                GotPageContentSaver::Instance().SavePageContent(document.GetPage(p).Get());
        }
        saved = Save(document, "reportlab-fixed.pdf");
    }
    // qpdf exits with 0 only if it finds neither errors nor warnings, so a mere warning about the
    // saved file fails here too.
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string info;
    // The exit code is not looked at: if the tool fails, the expected lines are missing and the
    // searches below fail, printing what was captured. The searches include the column padding of
    // pdfinfo, so they depend on its layout.
    ovtest::RunToolCapture({"pdfinfo", "-box", "-f", "1", "-l", "4", saved}, info);
    EXPECT_NE(info.find("Page    1 BleedBox:     91.00    91.00   509.00   709.00"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    1 TrimBox:     100.00   100.00   500.00   700.00"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 TrimBox:     100.00   100.00   500.00   700.00"), std::string::npos) << info;
    // Marks in 100 % black are not looked for by default.
    EXPECT_NE(info.find("Page    3 TrimBox:       0.00     0.00   600.00   800.00"), std::string::npos) << info;
    // A colour bar beside the marks changes nothing.
    EXPECT_NE(info.find("Page    4 TrimBox:     100.00   100.00   500.00   700.00"), std::string::npos) << info;

    // A second load shows that the boxes reached the file: the pages that gave hits before now
    // agree with their marks, and page 3 stays silent as before.
    GODocument again{GPathName(saved.c_str())};
    GOVCheckCropMarks check;
    Run(check, again);
    EXPECT_EQ(GOVMarksHitCounts(check), "0/0/0");
}

TEST_F(GOVCropMarksBoxesTest, TextsValidityAndStoredForm) {
    struct Case {
        bool trim, bleed;
        const char* fix;
        const char* check;
    };
    // With both flags off the text falls back to the trim wording; "boxes" in the plural appears
    // only when both flags are on.
    for (const Case& c : std::vector<Case>{
             {true, false, "Use trim marks to set page box", "Check if trim marks match page box"},
             {false, false, "Use trim marks to set page box", "Check if trim marks match page box"},
             {true, true, "Use trim and bleed marks to set page boxes", "Check if trim and bleed marks match page boxes"},
             {false, true, "Use bleed marks to set page box", "Check if bleed marks match page box"}}) {
        GOVChangeSetBoxFromMarks fix;
        GOVCheckCropMarks check;
        fix.GetSettings().trim = check.GetSettings().trim = c.trim;
        fix.GetSettings().bleed = check.GetSettings().bleed = c.bleed;
        GString text;
        fix.GetDescription(text);
        EXPECT_EQ(govdoctest::UTF8(text), c.fix);
        check.GetDescription(text);
        EXPECT_EQ(govdoctest::UTF8(text), c.check);
    }
    GOVChangeSetBoxFromMarks fix;
    GOVCheckCropMarks check;
    GString message;
    // The default settings are ready to run, so the refusals below come from the two colours
    // switched off and nothing else.
    EXPECT_TRUE(fix.IsReady(message));
    for (GOCropMarksSupport* support : {&fix.GetSettings().support, &check.GetSettings().support}) {
        support->SetDetectCMYK400(false);
        support->SetDetectSeparationAll(false);
    }
    EXPECT_FALSE(fix.IsReady(message));
    // The placeholder %1 is still in the text: the message comes back as a template, without a
    // line number filled in.
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: Select at least one box to set and at least one color.");
    EXPECT_FALSE(check.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: Select at least one Mark type to check and at least one color.");

    // With both flags on the stored form claims version 2 and leaves out keys 6 and 7.
    GOVChangeSetBoxFromMarks stored;
    stored.GetSettings().support.SetTolerance(0.5);
    GOValueDict values{GADict(Doc(), kGADirect)};
    stored.SaveParameters(values);
    EXPECT_EQ(govdoctest::StoredVersions(values), std::vector<int32_t>({2}));
    EXPECT_TRUE(values.Has(4) && values.Has(5));
    EXPECT_FALSE(values.Has(6) || values.Has(7));
    GOVChangeSetBoxFromMarks loaded;
    // Trim is switched off first so that the load has something to change: a stored form without
    // keys 6 and 7 turns both flags on.
    loaded.GetSettings().trim = false;
    loaded.LoadParameters(values);
    EXPECT_TRUE(loaded.GetSettings().trim && loaded.GetSettings().bleed);
    EXPECT_EQ(loaded.GetSettings().support.GetTolerance(), 0.5);
    // One flag off is enough to need version 3, which adds keys 6 and 7 beside 4 and 5.
    stored.GetSettings().bleed = false;
    GOValueDict three{GADict(Doc(), kGADirect)};
    stored.SaveParameters(three);
    EXPECT_EQ(govdoctest::StoredVersions(three), std::vector<int32_t>({3}));
    EXPECT_TRUE(three.Has(4) && three.Has(5) && three.Has(6) && three.Has(7));

    // "ExtraColor" counts only with its flag; without a colour the flag goes off.
    GOVCheckCropMarks named;
    // The parameter alone does not touch the settings; ApplyParameters carries it over, and there
    // the flag is dropped because no colour came with it.
    named.ReplaceParameter(GBuffer("DetectExtraColor"), GValue(true));
    named.ApplyParameters();
    EXPECT_FALSE(named.GetSettings().support.GetDetectExtraColor());
    for (int32_t code : {4511, 4512}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(code));
        EXPECT_NE(made, nullptr) << code;
    }
    GString name;
    // The name does not follow the flags: a default check has both on, as its "both" hit in the
    // test above shows, yet its name speaks of trim marks alone.
    GOVCheckCropMarks().GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Check if trim marks match page box");
}
