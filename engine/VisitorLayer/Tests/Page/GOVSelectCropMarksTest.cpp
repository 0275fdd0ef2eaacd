// The crop-mark selection: which sets of marks are found (none, one, a
// nested pair, the colours that count), which paths and sub-paths draw a
// recognised line, its validity, its stored and named values, and hostile
// pages that end cleanly.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOContextScope.h"
#include "GOCropMarksSupport.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"
#include "GOVCropMarksTestSupport.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectCropMarks.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GValue.h"
#include "OvTestSupport.h"

namespace {

// Drives the crop-mark selection mainly through whole pages: the fixture writes a small PDF, opens
// it, and walks its page with a recorder that passes each path to the selection and keeps the
// answers as a string of ones and zeros. The position in that string is the drawing order of the
// content, so the order in which marks are put together decides what an expected string means.
// Other tests skip the walk and check settings, stored records and named values on the selection
// itself, and one feeds hand-made paths straight to the support class that finds the marks.
typedef GRectBase<double> Box;

using govcropmarks::kBleed;
using govcropmarks::kTrim;

// The selection's answer for every path of a page in walk order.
class GOVCropRecorder : public GOVDefault {
public:
    explicit GOVCropRecorder(GOVSelectCropMarks& select) : fSelect(select) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // The first mark of a set is answered 1 before the walk reaches the other marks, so the
    // selection gets the whole page here, ahead of the first path.
    void BeginPage(GOPage* page) override { fSelect.SelectBeginPage(page); }
    void VisitPath(GOPath* path) override {
        // Each path adds exactly one character, so the length of the string is also the number of
        // paths visited.
        answers += fSelect.SelectPath(path) ? "1" : "0";
        // Sub-paths are asked right after their own path and go into a separate string, which
        // keeps one character per path in the first.
        for (int32_t i = 0; i < path->GetSubPathCount(); ++i) subPaths += fSelect.SelectSubPath(path->GetSubPath(i)) ? "1" : "0";
    }
    std::string answers, subPaths;

private:
    // Held by reference: the selection must outlive the recorder, and what the walk changes in it
    // stays visible to the caller.
    GOVSelectCropMarks& fSelect;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

}  // namespace

// The fixture turns page content into answers: Page builds a one-page document and Run walks it
// with the caller's selection.
class GOVSelectCropMarksTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> Page(const std::string& content) {
        // The order is fixed by the references inside the bodies: catalog 1, page tree 2, page 3,
        // content stream 4. A body inserted in between would break them.
        const std::vector<std::string> bodies = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << " + govcropmarks::Resources() +
                " >> /Contents 4 0 R >>",
            govfixture::Stream("", content)};
        // The counter gives each document of a test its own file name, so a later page does not
        // overwrite an earlier one.
        const std::string path = fScratch.File("crop" + std::to_string(fCount++) + ".pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    std::string Run(GOVSelectCropMarks& select, const std::string& content, std::string* subPaths = nullptr) {
        // The document is declared first and so destroyed last, after the recorder, the page and
        // the context scope that depend on it.
        std::unique_ptr<GODocument> document = Page(content);
        GOContextScope scope(document.get());
        GSharedObject<GOPage> page = document->GetPage(0);
        GOVCropRecorder recorder(select);
        page->Accept(recorder);
        if (subPaths) *subPaths = recorder.subPaths;
        return recorder.answers;
    }
    int fCount = 0;
};

TEST_F(GOVSelectCropMarksTest, SetsOfMarksAndWhatIsSelected) {
    // A set is eight paths, two lines at each of four corners, hence eight characters per set in
    // the expected answers.
    const std::string trim = govcropmarks::Marks(kTrim, 6, 15);
    // Trim marks are drawn first, so with both sets present characters 1 to 8 belong to trim and 9
    // to 16 to bleed.
    const std::string both = trim + govcropmarks::Marks(kBleed, 6, 18);
    struct Case {
        const char* what;
        bool selectTrim, selectBleed;
        std::string content;
        const char* answers;
    };
    // A single set counts as trim: asking only for bleed gives eight zeros there, while the same
    // trim marks nested with a second set leave bleed to the other eight.
    const std::vector<Case> cases = {
        {"no marks", true, true, "100 100 400 600 re f", "0"},
        {"one set, trim selected", true, false, trim, "11111111"},
        {"one set, only bleed selected", false, true, trim, "00000000"},
        {"nested sets, only bleed selected", false, true, both, "0000000011111111"},
        {"nested sets, only trim selected", true, false, both, "1111111100000000"},
        {"nested sets, both selected", true, true, both, "1111111111111111"},
        {"offsets 6 and 7.5 do not form corners", true, true, govcropmarks::Marks(kTrim, 6, 15, "/CS0", 7.5),
         "00000000"},
        {"marks in 100 % black are not marks by default", true, true, govcropmarks::Marks(kTrim, 6, 15, "/CS1"),
         "00000000"},
    };
    for (const Case& c : cases) {
        // The arguments are the four colour switches (CMYK 400, Separation All, 100 % black, extra
        // colour), the extra colour, the deviation, then trim and bleed.
        GOVSelectCropMarks select(true, true, false, false, nullptr, 0, c.selectTrim, c.selectBleed);
        EXPECT_EQ(Run(select, c.content), c.answers) << c.what;
    }
    // The same black marks as in the last case are found once the third switch is on.
    GOVSelectCropMarks black(true, true, true, false, nullptr, 0, true, true);
    EXPECT_EQ(Run(black, govcropmarks::Marks(kTrim, 6, 15, "/CS1")), "11111111");
}

TEST_F(GOVSelectCropMarksTest, OtherPathsOnARecognisedLine) {
    // The recognised bottom-left horizontal runs from 79 to 94 at y 100.
    // A filled outline on the line widened by 0.5 at both ends is
    // selected; one widened at one end only, or by 1.5, is not.
    const std::string content = govcropmarks::Marks(kTrim, 6, 15) + "78.5 100 m 94.5 100 l h f\n" +
                                "79 100 m 94.5 100 l h f\n" + "77.5 100 m 95.5 100 l h f\n";
    GOVSelectCropMarks select;
    std::string subPaths;
    // Eight marks, then the three outlines. The first runs from 78.5 to 94.5, 0.5 beyond 79 and
    // 94, and gets 1; the second starts at 79 and the third at 77.5, and both get 0.
    EXPECT_EQ(Run(select, content, &subPaths), "11111111100");
    // Each mark has one sub-path, so index 8 is where the answers for the outlines begin.
    EXPECT_EQ(subPaths.substr(8), "100");
}

TEST_F(GOVSelectCropMarksTest, ValidityNeedsAColourAndASet) {
    GString message;
    EXPECT_TRUE(GOVSelectCropMarks().IsReady(message));
    GOVSelectCropMarks noColour(false, false, false, false, nullptr, 0, true, true);
    EXPECT_FALSE(noColour.IsReady(message));
    // The %1 is expected as it stands: IsReady leaves the placeholder in the message.
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: Select at least one Mark type to select and at least one color.");
    GOVSelectCropMarks noSet(true, true, false, false, nullptr, 0, false, false);
    EXPECT_FALSE(noSet.IsReady(message));
    GString text;
    GOVSelectCropMarks(true, true, false, false, nullptr, 0, true, true).GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select trim and bleed marks");
    GOVSelectCropMarks(true, true, false, false, nullptr, 0, false, true).GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select bleed marks");
    GOVSelectCropMarks(true, true, false, false, nullptr, 0, true, false).GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select trim marks");
}

TEST_F(GOVSelectCropMarksTest, StoredVersionsAndDeviation) {
    struct Case {
        double deviation;
        bool black, trim, bleed;
        int32_t version;
    };
    // The version is the lowest that can hold the settings: 1 for the plain case, 2 once a
    // deviation or black is set, 3 once trim or bleed is off, even if a deviation is set too.
    for (const Case& c : std::vector<Case>{{0, false, true, true, 1}, {0.5, false, true, true, 2},
                                           {0, true, true, true, 2}, {0, false, true, false, 3},
                                           {0.5, false, false, true, 3}}) {
        GOVSelectCropMarks select(true, false, c.black, false, nullptr, c.deviation, c.trim, c.bleed);
        GOValueDict stored{GADict(Doc(), kGADirect)};
        select.SaveParameters(stored);
        GTable<int32_t> versions;
        ASSERT_TRUE(stored.GetLongTable(GOVisitorBase::kKeyVersions, versions));
        ASSERT_EQ(versions.Count(), 1);
        EXPECT_EQ(versions[0], c.version) << c.deviation;
        EXPECT_EQ(stored.Has(4), c.version >= 2);
        EXPECT_EQ(stored.Has(6), c.version >= 3);
        // In the first row each of these starting values differs from the saved one, so a setting
        // that loading left alone would show up.
        GOVSelectCropMarks loaded(false, true, true, true, nullptr, 3, false, false);
        loaded.LoadParameters(stored);
        GOVCropMarkSettings& s = loaded.GetSettings();
        EXPECT_TRUE(s.support.GetDetectCMYK400());
        EXPECT_FALSE(s.support.GetDetectSeparationAll());
        EXPECT_FALSE(s.support.GetDetectExtraColor());
        EXPECT_EQ(s.support.GetTolerance(), c.deviation);
        EXPECT_EQ(s.support.GetDetect100PercentBlack(), c.black);
        EXPECT_EQ(s.trim, c.trim);
        EXPECT_EQ(s.bleed, c.bleed);
    }
    // A version-1 record: no deviation, no black, both sets.
    GOValueDict old{GADict(Doc(), kGADirect)};
    old.PutBool(1, true);
    old.PutBool(2, true);
    old.PutBool(3, true);
    // Without a version table the record reads as version 1, so keys 4 to 6 are passed over: the
    // deviation becomes 0, neither 0.7 nor the 0.3 the object started with.
    old.PutDouble(4, 0.7);
    old.PutBool(5, true);
    old.PutBool(6, false);
    GOVSelectCropMarks loaded(true, true, true, false, nullptr, 0.3, false, false);
    loaded.LoadParameters(old);
    EXPECT_EQ(loaded.GetSettings().support.GetTolerance(), 0);
    EXPECT_FALSE(loaded.GetSettings().support.GetDetect100PercentBlack());
    // The colour of key 3 is not in any file here: extra colour reads off.
    EXPECT_FALSE(loaded.GetSettings().support.GetDetectExtraColor());
    EXPECT_TRUE(loaded.GetSettings().trim && loaded.GetSettings().bleed);

    // A loaded deviation is rounded to five decimals: 0.123456 becomes 0.12346 and 0.000004
    // becomes 0. Keep 0.5 as the last row, because the bucket width checked after the loop is
    // computed from it.
    for (const auto& row : std::vector<std::pair<double, double>>{{0.123456, 0.12346}, {0.000004, 0}, {0.5, 0.5}}) {
        GOValueDict stored{GADict(Doc(), kGADirect)};
        stored.PutDouble(4, row.first);
        GTable<int32_t> versions;
        // Key 4 is read only from version 2 on, so the table is needed for the deviation to count.
        versions.Append(2);
        stored.PutLongTable(GOVisitorBase::kKeyVersions, versions);
        loaded.LoadParameters(stored);
        EXPECT_DOUBLE_EQ(loaded.GetSettings().support.GetTolerance(), row.second) << row.first;
    }
    const GOCropMarksSupport& support = loaded.GetSettings().support;
    EXPECT_DOUBLE_EQ(support.GetBucketWidth(), 0.502);
    EXPECT_DOUBLE_EQ(support.GetMaxOffset(), 30);
}

TEST_F(GOVSelectCropMarksTest, NamedValues) {
    GOVSelectCropMarks select;
    for (const char* key : {"SelectTrimMarks", "SelectBleedMarks", "DetectCMYK400", "DetectSeparationAll",
                            "Detect100PercentBlack", "DetectExtraColor", "ExtraColor", "Deviation"})
        EXPECT_NE(select.FindParameter(GBuffer(key)), nullptr) << key;
    select.ReplaceParameter(GBuffer("SelectTrimMarks"), GValue(false));
    select.ReplaceParameter(GBuffer("Deviation"), GValue(0.25));
    // An integer is the wrong value type for this switch, so the setting keeps its default, true.
    select.ReplaceParameter(GBuffer("DetectCMYK400"), GValue(int32_t(0)));
    // The replaced values are applied together here, before the settings are read.
    select.ApplyParameters();
    EXPECT_FALSE(select.GetSettings().trim);
    EXPECT_EQ(select.GetSettings().support.GetTolerance(), 0.25);
    EXPECT_TRUE(select.GetSettings().support.GetDetectCMYK400());
    std::unique_ptr<GOVisitorBase> copy(select.Clone());
    EXPECT_FALSE(static_cast<GOVSelectCropMarks&>(*copy).GetSettings().trim);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(4509));
    ASSERT_NE(dynamic_cast<GOVSelectCropMarks*>(made.get()), nullptr);
}

TEST_F(GOVSelectCropMarksTest, HostilePagesEndCleanly) {
    // A hundred thousand hairlines of mark length in the mark colour.
    std::string content = "/CS0 CS 1 SCN 0.25 w\n";
    char text[120];
    for (int i = 0; i < 50000; ++i) {
        // The integer division comes first, giving 100 rows 8 apart with 500 start points each.
        // For i = 501 the start is (1, 8), with one line to (16, 8) and one to (1, 23).
        std::snprintf(text, sizeof text, "%d %d m %d %d l S %d %d m %d %d l S\n", i % 500, i / 500 * 8, i % 500 + 15,
                      i / 500 * 8, i % 500, i / 500 * 8, i % 500, i / 500 * 8 + 15);
        content += text;
    }
    GOVSelectCropMarks select;
    const std::string answers = Run(select, content);
    // Only the number of answers is checked, two per round; which lines are taken for marks is
    // left open.
    EXPECT_EQ(answers.size(), 100000u);

    // Not-a-number coordinates are never marks.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GOCropMarksSupport support;
    support.SetDetect100PercentBlack(true);
    support.SetSearchRect(Box(0, 0, 600, 800));
    std::vector<std::unique_ptr<GOPath>> paths;
    GTable<GOVPathRecord> records;
    // Sixteen paths are as many as two full sets. The first eight have one unusable end, the
    // others two.
    for (int i = 0; i < 16; ++i) {
        paths.emplace_back(new GOPath());
        auto* sub = new GOSubPath();
        sub->MoveTo(GPointBase<double>(nan, 100));
        sub->LineTo(GPointBase<double>(i < 8 ? 15 : nan, 100));
        paths.back()->AppendSubPath(sub);
        paths.back()->SetFillRule(1);
        paths.back()->SetStroked(false);
        GOVPathRecord record;
        // The record holds a bare pointer, so the vector that owns the paths has to live until the
        // last call on the support.
        record.path = paths.back().get();
        records.Append(record);
    }
    // The steps build on each other: collect the marks, form candidates from them, then pick the
    // result.
    support.CollectMarks(records);
    support.FindCandidates();
    GOCropMarksSupport::Candidate inner, outer;
    EXPECT_EQ(support.SelectResult(inner, outer), 0);
}
