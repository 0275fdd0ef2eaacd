// The page boxes chapter over page-box items: pages with the same boxes and
// rotation share a group, the table of sizes with its undefined boxes, the
// page text and the rotation text, and the chapter switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GrReportChaptersTestSupport.h"
#include "GrValueRect.h"
#include "GrValueString.h"
#include "GrValueWithUnit.h"
#include "GrReportPageBoxesChapter.h"

namespace {

// The corners are left, bottom, right and top, not a width and height: Box(10, 10, 602, 782) is
// 592 x 772 points.
std::shared_ptr<GrValue> Box(double l, double b, double r, double t) {
    return std::make_shared<GrValueWithUnit>(true, new GrValueRect(GRectBase<double>(l, b, r, t)));
}

// A box that is not defined is passed as an empty string value under its key, not left out.
// TrimBox is in that state in each record, and BleedBox and ArtBox are not set. The media box is
// fixed, so two pages differ only by rotation and crop box.
grtest::InfoRecord PageBoxes(int32_t page, int32_t rotate, bool crop = true) {
    grtest::InfoRecord record{page, {{"MediaBox", Box(0, 0, 612, 792)}, {"Rotate", std::make_shared<GrValueNumber>(rotate)}}};
    record.values.push_back({"CropBox", crop ? Box(10, 10, 602, 782) : std::make_shared<GrValueString>()});
    record.values.push_back({"TrimBox", std::make_shared<GrValueString>()});
    return record;
}

}  // namespace

class GrReportPageBoxesChapterTest : public grtest::InfoChapterTest {};

TEST_F(GrReportPageBoxesChapterTest, TwelveAlikePagesFormOneGroup) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    grtest::InfoFinding finding{GrReportCategory::kPageBoxInfo, {}};
    // Page indices 0 to 11 must come back as the range 1-12.
    for (int32_t page = 0; page < 12; ++page) finding.records.push_back(PageBoxes(page, 0));
    const auto lines = Lines(Write({finding}));
    const std::string text = Joined(lines);
    EXPECT_TRUE(HasLine(lines, "Defined for pages 1-12")) << text;
    // A row holds the defined size and then the effective one, both as width x height.
    EXPECT_TRUE(HasLine(lines, "Media box (M) 612 pt x 792 pt 612 pt x 792 pt")) << text;
    EXPECT_TRUE(HasLine(lines, "Crop box (C) 592 pt x 772 pt 592 pt x 772 pt")) << text;
    // An undefined trim box takes its effective size from the crop box: 602 - 10 = 592 and 782 -
    // 10 = 772.
    EXPECT_TRUE(HasLine(lines, "Trim box (T) not defined 592 pt x 772 pt")) << text;
    EXPECT_TRUE(HasLine(lines, "Media box starts at : (0, 0) pt")) << text;
    EXPECT_TRUE(HasLine(lines, "Page rotation : 0 degrees")) << text;
    EXPECT_NE(text.find("Defined page boxes"), std::string::npos) << text;
    EXPECT_NE(text.find("Effective page boxes"), std::string::npos) << text;
}

TEST_F(GrReportPageBoxesChapterTest, RotationAndMissingCropBoxMakeTheirOwnGroups) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    // The first and last pages are alike but not neighbours, and still form one group, "1,4". Page
    // 2 is split off by its rotation alone and page 3 by its missing crop box alone.
    grtest::InfoFinding finding{GrReportCategory::kPageBoxInfo,
                                {PageBoxes(0, 0), PageBoxes(1, 270), PageBoxes(2, 0, false), PageBoxes(3, 0)}};
    const auto lines = Lines(Write({finding}));
    const std::string text = Joined(lines);
    EXPECT_TRUE(HasLine(lines, "Defined for pages 1,4")) << text;
    EXPECT_TRUE(HasLine(lines, "Defined for page 2")) << text;
    EXPECT_TRUE(HasLine(lines, "Defined for page 3")) << text;
    // A stored rotation of 270 is worded as the shorter turn the other way.
    EXPECT_TRUE(HasLine(lines, "Page rotation : 90 degrees counterclockwise")) << text;
    // With no crop box the effective size is that of the media box, 612 x 792.
    EXPECT_TRUE(HasLine(lines, "Crop box (C) not defined 612 pt x 792 pt")) << text;
}

TEST_F(GrReportPageBoxesChapterTest, SwitchedOffGathersNothing) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    // The layout has to be saved to a file first, because Write takes its path. The module lives
    // in its own block and is gone before the report runs.
    const std::string layout = fDir.File("off.prefs");
    {
        GPrefFileModule module(GPathName(layout.c_str()), GUnicodeEncoding::Instance());
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString("1"));
        module.Set(GBuffer("WayholdReportPageBoxesChapter"), GBuffer("IncludeThisChapter"), GString("false"));
        module.Save();
    }
    grtest::InfoFinding finding{GrReportCategory::kPageBoxInfo, {PageBoxes(0, 0)}};
    const std::string text = Joined(Lines(Write({finding}, layout)));
    // "Defined for page" is the common start of the one-page and the several-page heading, so this
    // search covers both.
    EXPECT_EQ(text.find("Defined for page"), std::string::npos) << text;
    EXPECT_EQ(text.find("Media box (M)"), std::string::npos) << text;
}

namespace {

// A length in points as the chapter writes it in the unit: two decimals at
// most, no trailing zeros.
std::string PBLength(double points, bool millimetres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", millimetres ? points * 25.4 / 72 : points);
    // "%.2f" puts a point in every number, so stripping zeros stops there and keeps those of the
    // whole part: 100 gives "100.00", then "100." and "100". In millimetres, 612 points are 215.90
    // and end as "215.9 mm".
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out + (millimetres ? " mm" : " pt");
}

// pdfinfo -box of every page: per page the five boxes (left bottom right
// top, in points) in the order MediaBox CropBox BleedBox TrimBox ArtBox,
// and the rotation.
struct PBPage {
    std::vector<std::vector<double>> boxes;
    int32_t rotate = 0;
};

std::vector<PBPage> PBPdfinfoPages(const std::string& file) {
    std::string out;
    // pdfinfo cuts the last page down to the page count of the file, so the large number asks for
    // all pages without knowing how many there are.
    ovtest::RunToolCapture({"pdfinfo", "-box", "-f", "1", "-l", "100000", file}, out);
    std::vector<PBPage> pages;
    std::istringstream lines(out);
    static const char* const kKeys[] = {"MediaBox:", "CropBox:", "BleedBox:", "TrimBox:", "ArtBox:"};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string word, key;
        size_t number = 0;
        // Lines of interest look like "Page 1 MediaBox: 0.00 0.00 612.00 792.00" or "Page 1 rot:
        // 0". "Page size:" fails at the number, and "Pages: 5" at the missing key. A page number
        // of 0 is refused because the index below is number - 1.
        if (!(fields >> word >> number >> key) || word != "Page" || number == 0) continue;
        // The vector grows before the reference is taken, since a resize may move the pages.
        if (pages.size() < number) pages.resize(number);
        PBPage& page = pages[number - 1];
        if (key == "rot:") fields >> page.rotate;
        for (size_t k = 0; k < 5; ++k) {
            if (key != kKeys[k]) continue;
            std::vector<double> box(4);
            for (double& v : box) fields >> v;
            // The list stays empty until the first box of a page is read and then has five places,
            // so a page for which no box was printed can be told by its size.
            if (page.boxes.size() <= k) page.boxes.resize(5);
            page.boxes[k] = box;
        }
    }
    return pages;
}

}  // namespace

// Items made from pdfinfo's boxes of sizes.pdf and issue10529.pdf: one group
// per distinct set of boxes, whose defined and effective sizes are
// pdfinfo's, in points and in millimetres.
TEST_F(GrReportPageBoxesChapterTest, CorpusBoxesFromPdfinfoInPointsAndMillimetres) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("pdftotext"))
        GTEST_SKIP() << "needs the corpus and poppler-utils";
    static const char* const kKeys[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
    static const char* const kLabels[] = {"Media box (M)", "Crop box (C)", "Bleed box (B)", "Trim box (T)",
                                          "Art box (A)"};
    for (const char* name : {"sizes.pdf", "issue10529.pdf"}) {
        const std::vector<PBPage> pages = PBPdfinfoPages(corpus + "/" + name);
        ASSERT_FALSE(pages.empty()) << name;
        grtest::InfoFinding finding{GrReportCategory::kPageBoxInfo, {}};
        // Only the boxes are compared here, while the chapter also splits by rotation. The group
        // count below therefore needs files in which pages with equal boxes have equal rotation.
        std::vector<std::vector<std::vector<double>>> distinct;
        for (size_t p = 0; p < pages.size(); ++p) {
            // Ends the test before the loop below indexes a page that has no boxes.
            ASSERT_EQ(pages[p].boxes.size(), 5u) << name << " page " << p + 1;
            grtest::InfoRecord record{static_cast<int32_t>(p),
                                      {{"Rotate", std::make_shared<GrValueNumber>(pages[p].rotate)}}};
            for (size_t k = 0; k < 5; ++k) {
                const std::vector<double>& b = pages[p].boxes[k];
                // All five boxes are passed as defined, so the defined and effective columns must
                // show the same size. That is why the expected row repeats it.
                record.values.push_back({kKeys[k], Box(b[0], b[1], b[2], b[3])});
            }
            finding.records.push_back(record);
            if (std::find(distinct.begin(), distinct.end(), pages[p].boxes) == distinct.end())
                distinct.push_back(pages[p].boxes);
        }
        for (const bool millimetres : {false, true}) {
            SCOPED_TRACE(std::string(name) + (millimetres ? " mm" : " pt"));
            fUser->Set("General", "Unit", GString(millimetres ? "mm" : "pt"));
            // A new report document for each report.
            fReport.Close();
            fReport = GADoc();
            fReport.Open();
            const auto lines = Lines(Write({finding}));
            const std::string text = Joined(lines);
            int32_t groups = 0;
            // rfind from position 0 is a test for the start of the line, and the result counts as
            // 0 or 1. It takes in both "page" and "pages".
            for (const std::string& line : lines) groups += line.rfind("Defined for page", 0) == 0;
            EXPECT_EQ(groups, static_cast<int32_t>(distinct.size())) << text;
            for (const auto& boxes : distinct) {
                for (size_t k = 0; k < 5; ++k) {
                    const std::string size = PBLength(boxes[k][2] - boxes[k][0], millimetres) + " x " +
                                             PBLength(boxes[k][3] - boxes[k][1], millimetres);
                    // A defined size wider than its column puts its last unit
                    // on the line below.
                    const std::string unit = millimetres ? " mm" : " pt";
                    // The defined size loses its unit here and the effective size keeps it. For
                    // 612 x 792 points in millimetres the line reads "Media box (M) 215.9 mm x
                    // 279.4 215.9 mm x 279.4 mm", with "mm" alone on the next line.
                    const std::string wrapped =
                        std::string(kLabels[k]) + " " + size.substr(0, size.size() - unit.size()) + " " + size;
                    bool found = HasLine(lines, std::string(kLabels[k]) + " " + size + " " + size);
                    for (size_t i = 0; !found && i + 1 < lines.size(); ++i)
                        found = lines[i] == wrapped && lines[i + 1] == unit.substr(1);
                    EXPECT_TRUE(found) << size << "\n" << text;
                }
            }
        }
    }
}
