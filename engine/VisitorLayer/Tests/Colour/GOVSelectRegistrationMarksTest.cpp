// The registration-mark selection: what is selected on pages with and
// without marks of the three styles, the edges of the mark rectangles, the
// colour settings on all recognisers, the stored values with the extra
// colour, and later pages of a document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOCMYKValue.h"
#include "GOContainerFile.h"
#include "GOContextScope.h"
#include "GOCropMarksSupport.h"
#include "GOVCollectVisitors.h"
#include "GOVDocumentTestSupport.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GORegistrationMarksTestSupport.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"
#include "GOVDefault.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectRegistrationMarks.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GValue.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"

namespace {

typedef GRectBase<double> Box;

// The selection's answer for every path of a page in walk order, and
// whether it selected a page.
class GOVRegRecorder : public GOVDefault {
public:
    // Keeps a reference to the selection, which the tests go on reading after the recorder is
    // gone.
    explicit GOVRegRecorder(GOVSelectRegistrationMarks& select) : fSelect(select) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Lets the selection search the page before its paths are asked about. The bar character opens
    // a page's answers, so "|1111|0" is four selected paths on one page and one unselected path on
    // the next.
    void BeginPage(GOPage* page) override {
        pageSelected = pageSelected || fSelect.SelectBeginPage(page);
        answers += "|";
    }
    // Asks for the path and then for its sub-paths, whatever the first answer was. The two go into
    // separate strings because a path may have several sub-paths.
    void VisitPath(GOPath* path) override {
        answers += fSelect.SelectPath(path) ? "1" : "0";
        for (int32_t i = 0; i < path->GetSubPathCount(); ++i)
            subPaths += fSelect.SelectSubPath(path->GetSubPath(i)) ? "1" : "0";
    }
    std::string answers, subPaths;
    bool pageSelected = false;

private:
    GOVSelectRegistrationMarks& fSelect;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

// A filled rectangle path outside any content.
std::unique_ptr<GOPath> GOVRegRectangle(const Box& box) {
    std::unique_ptr<GOPath> path(new GOPath());
    auto* sub = new GOSubPath();
    sub->SetRectangle(box);
    path->AppendSubPath(sub);
    path->SetFillRule(1);
    return path;
}

}  // namespace

// Builds documents whose trim box, 100 100 500 700, is where the drawn marks belong, and runs one
// selection over all their pages in order.
class GOVSelectRegistrationMarksTest : public govfixture::FixtureTest {
protected:
    // A document of one page per content, with the trim box of the marks.
    std::unique_ptr<GODocument> Pages(const std::vector<std::string>& contents) {
        std::string kids;
        // Page i is object 3 + 2i and its content object 4 + 2i: two pages are objects 3 and 5
        // with contents 4 and 6. The loop below must append page and content in that order to
        // match.
        for (size_t i = 0; i < contents.size(); ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                           "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                               std::to_string(contents.size()) + " >>"};
        for (size_t i = 0; i < contents.size(); ++i) {
            bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /TrimBox [100 100 500 700] "
                             "/Resources << " +
                             govregmarks::Resources() + " >> /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
            bodies.push_back(govfixture::Stream("", contents[i]));
        }
        return Open("select" + std::to_string(fCount++) + ".pdf", bodies);
    }
    std::string Run(GOVSelectRegistrationMarks& select, const std::vector<std::string>& contents,
                    std::string* subPaths = nullptr, bool* pageSelected = nullptr) {
        std::unique_ptr<GODocument> document = Pages(contents);
        GOContextScope scope(document.get());
        // The recorder and the document end with this call, the selection does not: callers read
        // its mark rectangles afterwards. The recorder forwards no end of page to it.
        GOVRegRecorder recorder(select);
        for (int32_t i = 0; i < document->GetPageCount(); ++i) document->GetPage(i)->Accept(recorder);
        if (subPaths) *subPaths = recorder.subPaths;
        if (pageSelected) *pageSelected = recorder.pageSelected;
        return recorder.answers;
    }
    int fCount = 0;
};

TEST_F(GOVSelectRegistrationMarksTest, WhatIsSelected) {
    // An ordinary blue square inside the trim box. It is drawn last, so the final answer of a page
    // shows that content other than marks is left alone.
    const std::string other = "0 0 1 rg 200 200 100 100 re f\n";
    struct Case {
        const char* what;
        std::string content;
        const char* answers;
        size_t rects;
    };
    // The centre marks are stroked crosses: the stroked tombo pass finds
    // them as well.
    const std::vector<Case> cases = {
        {"no marks", other, "|0", 0},
        {"three centre crosses", govregmarks::CenterMarks(3) + other, "|0000", 0},
        {"centre marks", govregmarks::CenterMarks() + other, "|11110", 8},
        {"corner marks", govregmarks::CornerMarks() + other, "|111111110", 12},
        {"filled tombo marks", govregmarks::TomboMarks(true) + other, "|111111110", 4},
        {"stroked tombo marks", govregmarks::TomboMarks(false) + other, "|11110", 8},
    };
    for (const Case& c : cases) {
        GOVSelectRegistrationMarks select;
        // Starts as true so that the check below fails unless Run really writes the recorder's
        // false into it.
        bool pageSelected = true;
        EXPECT_EQ(Run(select, {c.content}, nullptr, &pageSelected), c.answers) << c.what;
        EXPECT_FALSE(pageSelected) << c.what;
        EXPECT_EQ(select.GetMarkRects().size(), c.rects) << c.what;
    }
}

TEST_F(GOVSelectRegistrationMarksTest, PathsOnAndAcrossTheEdgesOfAMarkRectangle) {
    GOVSelectRegistrationMarks select;
    std::string subPaths;
    Run(select, {govregmarks::CenterMarks()}, &subPaths);
    // Eight sub-path answers from the four crosses, each of them selected along with its path.
    EXPECT_EQ(subPaths, "11111111");
    ASSERT_FALSE(select.GetMarkRects().empty());
    // Copied, and still there although the document of the run is closed.
    const Box r = select.GetMarkRects()[0];
    // A box equal to the rectangle counts as inside, so the edges belong to it.
    EXPECT_TRUE(select.SelectPath(GOVRegRectangle(r).get()));
    // Too far left by 0.001, too far right by a millionth, and lying across the bottom edge. None
    // is selected: the whole box must be inside, without tolerance, and an overlap is not enough.
    for (const Box& across : {Box(r.left - 0.001, r.bottom, r.right, r.top), Box(r.left, r.bottom, r.right + 1e-6, r.top),
                              Box(r.left, r.bottom - 5, r.right, r.bottom + 1)})
        EXPECT_FALSE(select.SelectPath(GOVRegRectangle(across).get()));
}

TEST_F(GOVSelectRegistrationMarksTest, ColourSettingsOnAllRecognisers) {
    GOVSelectRegistrationMarks select;
    select.ReplaceParameter(GBuffer("DetectCMYK400"), GValue(false));
    select.ReplaceParameter(GBuffer("DetectSeparationAll"), GValue(false));
    select.ReplaceParameter(GBuffer("Detect100PercentBlack"), GValue(false));
    // A value of another type leaves the setting alone.
    select.ReplaceParameter(GBuffer("DetectExtraColor"), GValue(int32_t(1)));
    select.ApplyParameters();
    // One setting on the selection has to reach the centre, corner and tombo recognisers alike, as
    // each searches the page by itself.
    for (const GORegistrationMarksSupport* s :
         std::vector<const GORegistrationMarksSupport*>{&select.GetCenter(), &select.GetCorner(), &select.GetTombo()}) {
        EXPECT_FALSE(s->GetDetectCMYK400() || s->GetDetectSeparationAll() || s->GetDetect100PercentBlack() ||
                     s->GetDetectExtraColor());
    }
    // With every colour setting off no mark colour is left to look for, so neither the four
    // crosses nor the eight tombo paths are found.
    EXPECT_EQ(Run(select, {govregmarks::CenterMarks(), govregmarks::TomboMarks(true)}), "|0000|00000000");
    // Detection of the extra colour without a colour value stays off.
    select.ReplaceParameter(GBuffer("DetectExtraColor"), GValue(true));
    select.ApplyParameters();
    EXPECT_FALSE(select.GetTombo().GetDetectExtraColor());
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVSelectRegistrationMarks::kIdentity));
    ASSERT_NE(dynamic_cast<GOVSelectRegistrationMarks*>(made.get()), nullptr);
    GString name;
    made->GetName(name);
    EXPECT_EQ(name, GString("Select registration marks"));
}

TEST_F(GOVSelectRegistrationMarksTest, ExtraColourRoundTrip) {
    GmActionListFile file(GPathName(fScratch.File("marks.kxl").c_str()), true);
    const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
    // The action is put into the file's list before anything is stored in it, and the selection
    // then writes into that same dictionary through `stored`.
    file.GetActionList()->GetData().Append(action);
    GOValueDict stored(action);
    // The extra colour of the test. The crosses drawn further down use the same four numbers as
    // their stroke colour.
    const GOColorSpec orange(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), new GOCMYKValue(0, 0.5, 1, 0));
    GOVSelectRegistrationMarks select;
    select.SetDetectCMYK400(false);
    select.SetExtraColor(true, orange);
    select.UpdateParameters();
    select.SaveIdentity(stored, file.GetContainer());
    bool flag = true;
    // The return value and the flag are tested together: the flag starts as true, so a key that
    // could not be read does not pass for a stored false.
    EXPECT_TRUE(stored.GetBool(1, flag) && !flag);
    EXPECT_TRUE(stored.GetBool(3, flag) && flag);
    EXPECT_TRUE(stored.Has(GOVSelectRegistrationMarks::kKeyColor));
    EXPECT_TRUE(stored.GetBool(4, flag) && flag);

    GOVSelectRegistrationMarks loaded;
    loaded.LoadIdentity(stored, file.GetContainer());
    // The loaded colour must compare equal to the original on all three recognisers, not just be
    // present.
    for (const GORegistrationMarksSupport* s :
         std::vector<const GORegistrationMarksSupport*>{&loaded.GetCenter(), &loaded.GetCorner(), &loaded.GetTombo()}) {
        EXPECT_FALSE(s->GetDetectCMYK400());
        ASSERT_TRUE(s->GetDetectExtraColor());
        EXPECT_TRUE(s->GetExtraColor() == orange);
    }
    // Extra colour marks are found by it.
    const std::string marks = govregmarks::CenterMarks();
    // Keeps the drawing of the crosses but swaps their opening colour setup for a CMYK stroke
    // colour. The 6 is the length of " 1 SCN", so the rest starts right behind it; that text has
    // to occur in the fixture for the cut to fall in the right place.
    std::string inOrange = "q 0 0.5 1 0 K" + marks.substr(marks.find(" 1 SCN") + 6);
    EXPECT_EQ(Run(loaded, {inOrange}), "|1111");

    // The colour object missing: extra colour reads back off.
    stored.Remove(GOVSelectRegistrationMarks::kKeyColor);
    // Loads into the object that already has orange switched on, so the result also shows that
    // loading clears an earlier setting.
    loaded.LoadIdentity(stored, file.GetContainer());
    EXPECT_FALSE(loaded.GetCenter().GetDetectExtraColor());
    EXPECT_FALSE(loaded.GetTombo().GetDetectExtraColor());
}

TEST_F(GOVSelectRegistrationMarksTest, TomboMarksOnEveryPage) {
    GOVSelectRegistrationMarks select;
    const std::string filled = govregmarks::TomboMarks(true), stroked = govregmarks::TomboMarks(false);
    // Filled and stroked marks alternate to show that each page is judged on its own marks: 8
    // paths, then 4, then the same again, with nothing carried over.
    EXPECT_EQ(Run(select, {filled, stroked, filled, stroked}), "|11111111|1111|11111111|1111");
    // A copy made between pages keeps the settings and no page's bars.
    std::unique_ptr<GOVisitorBase> copy(select.Clone());
    auto& again = static_cast<GOVSelectRegistrationMarks&>(*copy);
    // The original has just searched four pages, so an empty list here means the copy left the
    // page results behind. The run below shows that it still works.
    EXPECT_TRUE(again.GetTombo().GetHorizontalBars().empty());
    EXPECT_EQ(Run(again, {stroked}), "|1111");
}

TEST_F(GOVSelectRegistrationMarksTest, MarksDrawnOnCorpusPagesAreFoundAgain) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "pikepdf missing";
    for (const char* name : {"issue6127", "issue925", "cmykjpeg", "issue4379"}) {
        SCOPED_TRACE(name);
        const std::string original = corpus + "/" + name + ".pdf";
        const std::string marked = fScratch.File(std::string(name) + "-marks.pdf");
        const std::string bled = fScratch.File(std::string(name) + "-bleed.pdf");
        const std::string script =
            ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVRegistrationMarksFixtures.py");
        // The script writes a copy of the file with marks drawn; with "bleed" as last argument the
        // copy carries a second set for the bleed box.
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, script, original, marked}), 0);
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, script, original, bled, "bleed"}), 0);
        for (const std::string& path : {original, marked, bled}) {
            const bool marks = path != original;
            const int32_t sets = path == bled ? 2 : 1;
            GODocument document{GPathName(path.c_str())};
            GOContextScope scope(&document);
            for (int32_t p = 0; p < document.GetPageCount(); ++p) {
                GSharedObject<GOPage> page = document.GetPage(p);
                // Marks are expected on the first page of the two altered copies. The other pages
                // and the original serve as the counter-check and must yield nothing.
                const bool drawn = marks && p == 0;
                GOVSelectRegistrationMarks select;
                select.SelectBeginPage(page.Get());
                // The centre crosses: once as centre marks, once as stroked
                // tombo marks, four rectangles each.
                EXPECT_EQ(select.GetMarkRects().size(), drawn ? 8u : 0u) << path << " page " << p;
                GOCropMarksSupport crop;
                // The crop mark support works in steps: search area, collected marks, candidates,
                // result. The media box is the area because the marks lie outside the trim box.
                crop.SetSearchRect(page->GetBox(GOPage::kMediaBox, false));
                GTable<GOVPathRecord> paths;
                GOVCollectPaths collect(&paths);
                page->Accept(collect);
                crop.CollectMarks(paths);
                crop.FindCandidates();
                GOCropMarksSupport::Candidate inner, outer;
                const int32_t found = crop.SelectResult(inner, outer);
                EXPECT_EQ(found, drawn ? sets : 0) << path << " page " << p;
                // Without the expected number of sets the two candidates are not worth comparing;
                // the mismatch has already been reported above.
                if (!drawn || found != sets) continue;
                const Box box = GOCropMarksSupport::GetCandidateBox(inner);
                // The inner candidate must give back the trim box, and with two sets the outer one
                // the bleed box, so the marks are located and not just counted.
                EXPECT_TRUE(box.IsEqual(page->GetBox(GOPage::kTrimBox, false)))
                    << box.left << " " << box.bottom << " " << box.right << " " << box.top;
                if (sets == 2) {
                    const Box bleed = page->GetBox(GOPage::kBleedBox, false);
                    EXPECT_TRUE(GOCropMarksSupport::GetCandidateBox(outer).IsEqual(bleed));
                }
            }
        }
    }
}
