// Colour bars: which squares count as patches, which patches join into a
// bar, the patch count limits, what the selection picks around a bar, its
// stored and named values, and hostile pages that end cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOFindColorBars.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVCollectVisitors.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectColorBars.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GValue.h"
#include "OvTestSupport.h"

namespace {

// The selection's answer for every path and text of a page in walk order
// ("P1" a selected path, "T0" a text left alone).
class GOVColorBarRecorder : public GOVDefault {
public:
    // Holds the selection by reference, so the selection has to outlive the recorder and keeps
    // whatever state the walk leaves in it. The two type sets open both contents and content
    // objects to the walk; objects drawn by a form are answered too, the form itself adds no
    // entry.
    explicit GOVColorBarRecorder(GOVSelectColorBars& select) : fSelect(select) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // The bars are complete as soon as SelectBeginPage returns, before a path or text of the page
    // is visited. Their sizes are copied here because SelectEndPage empties the list, so after the
    // walk there would be nothing left to count.
    void BeginPage(GOPage* page) override {
        fSelect.SelectBeginPage(page);
        bars = fSelect.GetBars().size();
        for (const GOColorBar& bar : fSelect.GetBars()) patches.push_back(bar.patches.size());
    }
    void EndPage(GOPage* page) override { fSelect.SelectEndPage(page); }
    void VisitPath(GOPath* path) override { Add("P", fSelect.SelectPath(path)); }
    void VisitText(GOText* text) override { Add("T", fSelect.SelectText(text)); }
    std::string answers;
    size_t bars = 0;
    std::vector<size_t> patches;

private:
    // Puts a blank between answers but not before the first, so the string compares exactly with
    // literals such as "P1 T0".
    void Add(const char* kind, bool selected) {
        if (!answers.empty()) answers += " ";
        answers += std::string(kind) + (selected ? "1" : "0");
    }
    GOVSelectColorBars& fSelect;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

// `count` squares of side `size` in a row from (100, 100), `gap` apart,
// each drawn by `draw` (x, y, size) and painted by `paint`.
std::string GOVBarRow(int count, double size, double gap, const std::string& paint = "f",
                      const std::string& how = "re", double y = 100) {
    std::string out;
    char text[200];
    for (int i = 0; i < count; ++i) {
        // Counts the step from the left edge of one square to the next: with size 10 and gap 2 the
        // squares start at 100, 112, 124, and a row of five ends at 158.
        const double x = 100 + i * (size + gap);
        if (how == "re") {
            // Six decimals matter here: a side of 4 mm is 11.338583 pt and must stay below the
            // default minimum of 11.3386, while four decimals would round it up to exactly that
            // minimum.
            std::snprintf(text, sizeof text, "%.6f %.6f %.6f %.6f re %s\n", x, y, size, size, paint.c_str());
        } else if (how == "lines") {
            // Three line-tos, with `h` drawing the fourth side.
            std::snprintf(text, sizeof text, "%.4f %.4f m %.4f %.4f l %.4f %.4f l %.4f %.4f l h %s\n", x, y, x + size,
                          y, x + size, y + size, x, y + size, paint.c_str());
        } else {
            // The same outline, but a fourth line-to returns to the start before `h`. The shape on
            // paper is equal, the number of path segments is not.
            std::snprintf(text, sizeof text, "%.4f %.4f m %.4f %.4f l %.4f %.4f l %.4f %.4f l %.4f %.4f l h %s\n", x, y,
                          x + size, y, x + size, y + size, x, y + size, x, y, paint.c_str());
        }
        out += text;
    }
    return out;
}

}  // namespace

// Builds one-page documents around a content string and runs a selection over them. Fm1, Fm2 and
// Fm3 are forms that place a patch or a label under a matrix of their own, so the tests can tell
// position from matrix.
class GOVSelectColorBarsTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> Page(const std::string& content) {
        // The position in this list gives the object number: the content is object 4 and the three
        // forms are 5, 6 and 7. Inserting a body in the middle would break the references in the
        // page dictionary.
        const std::vector<std::string> bodies = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2000 400] /Resources << /Font << /F1 << /Type /Font "
            "/Subtype /Type1 /BaseFont /Helvetica >> >> /XObject << /Fm1 5 0 R /Fm2 6 0 R /Fm3 7 0 R >> >> "
            "/Contents 4 0 R >>",
            govfixture::Stream("", content),
            // A patch that would continue the row, under a shifting matrix.
            govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 2000 400] /Matrix [1 0 0 1 0.001 0]",
                               "124 100 10 10 re f"),
            govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 2000 400] /Matrix [1 0 0 1 0.5 0] "
                               "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
                               "BT /F1 4 Tf 101 103 Td (A) Tj ET"),
            govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 2000 400] "
                               "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
                               "BT /F1 4 Tf 101 103 Td (A) Tj ET")};
        // The counter gives each document its own file, as one test opens many pages in the same
        // scratch directory.
        const std::string path = fScratch.File("bars" + std::to_string(fCount++) + ".pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    // The bars' patch counts and the answers for the page's objects.
    std::string Run(GOVSelectColorBars& select, const std::string& content) {
        std::unique_ptr<GODocument> document = Page(content);
        // Declared after the document and before the page, so that on return the page is released
        // first, then the scope, then the document.
        GOContextScope scope(document.get());
        GSharedObject<GOPage> page = document->GetPage(0);
        GOVColorBarRecorder recorder(select);
        page->Accept(recorder);
        std::string counts;
        for (size_t n : recorder.patches) counts += (counts.empty() ? "" : ",") + std::to_string(n);
        EXPECT_TRUE(select.GetBars().empty()) << "bars are forgotten at the end of the page";
        // The result reads like "[4,3] P1 P1 ...": bar sizes in the order found, then the answers.
        // Without bars the brackets stay empty, and callers cut the string at the first blank when
        // they need the sizes alone.
        return "[" + counts + "] " + recorder.answers;
    }
    int fCount = 0;
};

TEST_F(GOVSelectColorBarsTest, PatchesAndBars) {
    struct Case {
        const char* what;
        std::string content;
        const char* bars;  // patch counts of the bars found
    };
    const std::string fiveRow = GOVBarRow(5, 10, 2);
    // All cases run with sides from 5 to 20 and a border of 2.2. A gap of 2 therefore joins and a
    // gap of 3 does not, and a bar needs 3 to 50 patches. In the last case the form's shift of
    // 0.001 is enough to keep the third square out, which leaves two squares, too few for a bar.
    const std::vector<Case> cases = {
        {"five squares 2 apart", fiveRow, "[5]"},
        {"five squares 3 apart", GOVBarRow(5, 10, 3), "[]"},
        {"two squares", GOVBarRow(2, 10, 2), "[]"},
        {"three squares", GOVBarRow(3, 10, 2), "[3]"},
        {"fifty squares", GOVBarRow(50, 10, 2), "[50]"},
        {"fifty-one squares", GOVBarRow(51, 10, 2), "[]"},
        {"move-to and three line-tos", GOVBarRow(5, 10, 2, "f", "lines"), "[5]"},
        {"four line-tos", GOVBarRow(5, 10, 2, "f", "four"), "[]"},
        {"stroked squares", GOVBarRow(5, 10, 2, "S"), "[]"},
        {"filled and stroked squares", GOVBarRow(5, 10, 2, "B"), "[]"},
        {"10 by 10.001", "100 100 10 10.001 re f 112 100 10 10.001 re f 124 100 10 10.001 re f", "[]"},
        {"smaller than the minimum", GOVBarRow(5, 4, 2), "[]"},
        {"tops differ by 0.01",
         "100 100 10 10 re f 112 100.01 10 10 re f 124 100 10 10 re f 136 100.01 10 10 re f", "[]"},
        {"two touching rows", GOVBarRow(4, 10, 2, "f", "re", 100) + GOVBarRow(3, 10, 2, "f", "re", 110), "[4,3]"},
        // Once the second row is as long as the first, the two bars share
        // both vertical edges and touch, so they are joined like a column.
        {"two touching rows of one length", GOVBarRow(4, 10, 2) + GOVBarRow(4, 10, 2, "f", "re", 110), "[8]"},
        {"a patch beside the end of a row joins it", GOVBarRow(3, 10, 2) + "136 100 10 10 re f", "[4]"},
        {"a patch above the middle of a row does not", GOVBarRow(3, 10, 2) + "112 110 10 10 re f", "[3]"},
        {"a column", "100 100 10 10 re f 100 112 10 10 re f 100 124 10 10 re f", "[3]"},
        {"a patch under another matrix joins no bar",
         "100 100 10 10 re f 112 100 10 10 re f /Fm1 Do", "[]"},
    };
    for (const Case& c : cases) {
        GOVSelectColorBars select(5, 20, 2.2);
        const std::string result = Run(select, c.content);
        // Compares the bracketed sizes alone; the answers after the first blank are left to the
        // other tests.
        EXPECT_EQ(result.substr(0, result.find(' ')), c.bars) << c.what;
    }
}

TEST_F(GOVSelectColorBarsTest, DefaultSizeRangeStartsJustAboveFourMillimetres) {
    const double fourMillimetres = 4 / 25.4 * 72;
    GOVSelectColorBars select;
    EXPECT_EQ(Run(select, GOVBarRow(3, fourMillimetres, 1)), "[] P0 P0 P0");
    // A side equal to the minimum counts, so the lower limit is inclusive.
    EXPECT_EQ(Run(select, GOVBarRow(3, 11.3386, 1)), "[3] P1 P1 P1");
}

TEST_F(GOVSelectColorBarsTest, TextInsideABarIsSelectedUnderTheSameMatrixOnly) {
    GOVSelectColorBars select(5, 20, 2.2);
    // This bar covers x from 100 to 158 and y from 100 to 110. The label at 101, 103 lies inside
    // it, the one at 200 lies past its right end.
    const std::string bar = GOVBarRow(5, 10, 2);
    // A label in the bar; the same label moved by a matrix; a label beyond
    // the border; a small path inside the bar that is no patch.
    const std::string content = bar + "BT /F1 4 Tf 101 103 Td (A) Tj ET\n" +
                                "/Fm2 Do\n" +
                                "BT /F1 4 Tf 200 103 Td (A) Tj ET\n" + "101 101 1 1 re S\n";
    // The second label is shifted by just 0.5 and is still inside the bar, yet it is left alone
    // because its matrix differs. The last path is stroked and much too small for a patch, but
    // lying inside the bar is enough to select it.
    EXPECT_EQ(Run(select, content), "[5] P1 P1 P1 P1 P1 T1 T0 T0 P1");
    // The same label drawn by a form whose matrix is the identity is selected.
    EXPECT_EQ(Run(select, bar + "/Fm3 Do\n"), "[5] P1 P1 P1 P1 P1 T1");
}

TEST_F(GOVSelectColorBarsTest, StoredAndNamedValues) {
    GOVSelectColorBars select(6, 18, 3);
    // The three values are stored under keys 1, 2 and 3: smallest side, largest side, border. Each
    // differs from its default, so the values read back below cannot be defaults that happened to
    // match.
    GOValueDict stored{GADict(Doc(), kGADirect)};
    select.SaveParameters(stored);
    double value = 0;
    ASSERT_TRUE(stored.GetDouble(1, value));
    EXPECT_EQ(value, 6);
    ASSERT_TRUE(stored.GetDouble(2, value));
    EXPECT_EQ(value, 18);
    ASSERT_TRUE(stored.GetDouble(3, value));
    EXPECT_EQ(value, 3);
    GOVSelectColorBars loaded;
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetMinPatchSize(), 6);
    EXPECT_EQ(loaded.GetMaxPatchSize(), 18);
    EXPECT_EQ(loaded.GetBorder(), 3);
    const GValue* shown = loaded.FindParameter(GBuffer("ColorPatchesMaxBorder"));
    ASSERT_NE(shown, nullptr);
    double border = 0;
    shown->GetValue(border);
    EXPECT_EQ(border, 3);

    // Only doubles are taken.
    loaded.ReplaceParameter(GBuffer("MinPatchSize"), GValue(int32_t(2)));
    // A double replaces the old maximum, whereas the integer given for the minimum is refused and
    // 6 stays. The getters are read after ApplyParameters.
    loaded.ReplaceParameter(GBuffer("MaxPatchSize"), GValue(19.5));
    loaded.ApplyParameters();
    EXPECT_EQ(loaded.GetMinPatchSize(), 6);
    EXPECT_EQ(loaded.GetMaxPatchSize(), 19.5);

    GOVSelectColorBars defaults;
    EXPECT_EQ(defaults.GetIdentityCode(), 4705);
    EXPECT_EQ(defaults.GetMinPatchSize(), 11.3386);
    EXPECT_EQ(defaults.GetMaxPatchSize(), 16.5);
    EXPECT_EQ(defaults.GetBorder(), 2.2);
    GString name;
    defaults.GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Select color bars");
    std::unique_ptr<GOVisitorBase> copy(select.Clone());
    // The copy is made from `select`, built with 6, 18 and 3, so 18 shows that Clone carries the
    // settings over instead of the default 16.5.
    EXPECT_EQ(static_cast<GOVSelectColorBars&>(*copy).GetMaxPatchSize(), 18);
}

TEST_F(GOVSelectColorBarsTest, HostilePagesEndCleanly) {
    // Ten thousand touching patches in one row: one bar too long to keep,
    // found without a deep recursion.
    GOVSelectColorBars select(5, 20, 2.2);
    // Looks at the head of the result alone; ten thousand answers follow it.
    EXPECT_EQ(Run(select, GOVBarRow(10000, 10, 2)).substr(0, 3), "[] ");

    // Not-a-number and infinite boxes are never patches.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Owns the paths for the rest of the test, since the records hold plain pointers to them.
    std::vector<std::unique_ptr<GOPath>> paths;
    GTable<GOVPathRecord> records;
    // Three broken boxes followed by three proper squares with a side of 10, so exactly three
    // patches must come back.
    for (const GRectBase<double>& r : {GRectBase<double>(nan, 0, 10, 10), GRectBase<double>(0, 0, nan, nan),
                                       GRectBase<double>(0, 0, inf, inf), GRectBase<double>(0, 0, 10, 10),
                                       GRectBase<double>(12, 0, 22, 10), GRectBase<double>(24, 0, 34, 10)}) {
        paths.emplace_back(new GOPath());
        auto* sub = new GOSubPath();
        sub->SetRectangle(r);
        paths.back()->AppendSubPath(sub);
        paths.back()->SetFillRule(1);
        paths.back()->SetStroked(false);
        GOVPathRecord record;
        record.path = paths.back().get();
        records.Append(record);
    }
    std::vector<GOVPathRecord> patches;
    GOColorBars::CollectColorPatches(records, 5, 20, patches);
    EXPECT_EQ(patches.size(), 3u);
    // A matrix that sends a square to infinity leaves no patch.
    for (int32_t i = 0; i < records.Count(); ++i) records[i].matrix = GMatrixBase<double>(1e308, 0, 0, 1e308, 0, 0);
    // The vector still holds the three patches of the first call, so an empty result also shows
    // that the call replaces its output instead of appending. Scaling by 1e308 overflows: 10
    // becomes infinity, and the width of a square starting at 12 becomes infinity minus infinity.
    GOColorBars::CollectColorPatches(records, 5, 20, patches);
    EXPECT_TRUE(patches.empty());
}

TEST_F(GOVSelectColorBarsTest, RegisteredUnderItsIdentity) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(4705));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<GOVSelectColorBars*>(made.get()), nullptr);
}
