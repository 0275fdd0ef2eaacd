// The pages of the classic report composed from section files written by
// hand: geometry of titles, headings, rules, rows and footers, page breaks,
// the release stage, outlines and document information, read back with
// qpdf (through report_pdf.py) and poppler's tools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GException.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUnicodeEncoding.h"
#include "ReportComposer.h"
#include "ReportTestSupport.h"

namespace {

using reporttest::Cells;
using reporttest::FindText;
using reporttest::Numbers;

class ReportComposerTest : public reporttest::ReportTest {
protected:
    // Composes the sections (each a list of lines) and saves the report.
    ovtest::Json Compose(const std::vector<std::vector<std::string>>& sections, const std::string& stage = "",
                         const std::string& extra = "") {
        GTable<GPathName> files;
        for (size_t i = 0; i < sections.size(); ++i) {
            const std::string file = File("section" + std::to_string(i));
            reporttest::WriteSectionFile(file, sections[i]);
            files.Append(reporttest::Path(file));
        }
        fReport = File("report.pdf");
        ReportComposer composer(reporttest::Path(fReport));
        EXPECT_TRUE(composer.ComposePages(reporttest::Path("/data/jobs/checked.pdf"), files, GString(stage.c_str()),
                                          GString("Vudurudiz 12"), GString(extra.c_str())));
        EXPECT_TRUE(composer.Save());
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", fReport}), 0);
        return reporttest::Describe(fReport);
    }
    static std::vector<std::string> Section(const std::string& title, const std::string& layout,
                                            const std::vector<std::string>& headings,
                                            const std::vector<std::string>& rows) {
        std::vector<std::string> lines = {"enUS", title, layout, Cells(headings)};
        lines.insert(lines.end(), rows.begin(), rows.end());
        return lines;
    }

    std::string fReport;
};

void ExpectMatrix(const ovtest::Json* text, std::vector<double> matrix, const std::string& what) {
    ASSERT_TRUE(text) << what;
    const std::vector<double> got = Numbers(text->At("m"));
    ASSERT_EQ(got.size(), 6u) << what;
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], matrix[i], 1e-4) << what << " " << i;
}

}  // namespace

TEST_F(ReportComposerTest, ASectionIsATitledTableWithFooterAndOutline) {
    const ovtest::Json report =
        Compose({Section("Errors & Warnings", "2 0 80", {"Severity", "Description"},
                         {Cells({"Error", "Text is too small"}), "", Cells({"Warning", "RGB used"})})});
    ASSERT_EQ(report.At("pages").items.size(), 1u);
    const ovtest::Json& page = report.At("pages").items[0];
    EXPECT_EQ(Numbers(page.At("mediabox")), (std::vector<double>{0, 0, 595, 792}));
    ExpectMatrix(FindText(page, "Errors & Warnings"), {18, 0, 0, 18, 60, 720}, "title");
    EXPECT_EQ(FindText(page, "Errors & Warnings")->At("font").text, "/Helvetica-BoldOblique");
    ExpectMatrix(FindText(page, "Severity"), {10.5, 0, 0, 10.5, 60, 672}, "heading 1");
    ExpectMatrix(FindText(page, "Description"), {10.5, 0, 0, 10.5, 140, 672}, "heading 2");
    EXPECT_EQ(FindText(page, "Severity")->At("font").text, "/Helvetica-Bold");
    ASSERT_EQ(page.At("lines").items.size(), 1u);
    EXPECT_EQ(Numbers(page.At("lines").items[0]), (std::vector<double>{60, 667, 535, 667}));
    // Rows 15 points apart after the heading's 20; the blank line is a gap.
    ExpectMatrix(FindText(page, "Error"), {10.5, 0, 0, 10.5, 60, 652}, "row 1");
    EXPECT_EQ(FindText(page, "Error")->At("font").text, "/Times-Roman");
    ExpectMatrix(FindText(page, "Text is too small"), {10.5, 0, 0, 10.5, 140, 652}, "row 1 value");
    ExpectMatrix(FindText(page, "Warning"), {10.5, 0, 0, 10.5, 60, 622}, "row 2");
    ExpectMatrix(FindText(page, "Report for checked.pdf"), {7.5, 0, 0, 7.5, 60, 48}, "footer 1");
    ExpectMatrix(FindText(page, "Page 1"), {7.5, 0, 0, 7.5, 475, 36}, "page number");
    bool created = false;
    for (const ovtest::Json& t : page.At("texts").items) {
        const std::string& s = t.At("text").text;
        if (s.rfind("Created on ", 0) == 0 && s.size() > 16 && s.substr(s.size() - 16) == " by Vudurudiz 12") {
            created = true;
            EXPECT_EQ(Numbers(t.At("m"))[5], 36);
        }
    }
    EXPECT_TRUE(created);
    ASSERT_EQ(report.At("outlines").items.size(), 1u);
    const ovtest::Json& outline = report.At("outlines").items[0];
    EXPECT_EQ(outline.At("title").text, "Errors & Warnings");
    EXPECT_EQ(outline.At("page").number, 0);
    ASSERT_EQ(outline.At("dest").items.size(), 4u);
    EXPECT_EQ(outline.At("dest").items[0].text, "/XYZ");
    EXPECT_EQ(outline.At("dest").items[2].number, 792);
    EXPECT_EQ(outline.At("dest").items[3].kind, ovtest::Json::kNull);
    EXPECT_EQ(report.At("pagemode").text, "/UseOutlines");
    EXPECT_EQ(report.At("info").At("/Creator").text, "Vudurudiz 12");
    EXPECT_EQ(report.At("info").At("/Producer").text, "Vudurudiz 12");
    EXPECT_EQ(report.At("info").At("/CreationDate").text.rfind("D:", 0), 0u);

    // The four fonts of the classic report, as an independent reader sees them.
    const std::string fonts = reporttest::ToolOutput({"pdffonts", fReport});
    for (const char* name : {"Times-Roman", "Helvetica-BoldOblique", "Helvetica-Bold"})
        EXPECT_NE(fonts.find(name), std::string::npos) << name << "\n" << fonts;
    EXPECT_NE(reporttest::ToolOutput({"pdfinfo", fReport}).find("595 x 792 pts"), std::string::npos);
}

TEST_F(ReportComposerTest, LongSectionsContinueWithHeadingsAndConsecutivePageNumbers) {
    std::vector<std::string> rows;
    for (int i = 0; i < 500; ++i) rows.push_back(Cells({"Row", std::to_string(i)}));
    const ovtest::Json report = Compose(
        {Section("First", "2 0 80", {"Item", "Value"}, rows), Section("Second", "2 0 80", {"Item", "Value"}, {})},
        "", "Printed by the night shift");
    const auto& pages = report.At("pages").items;
    // 672 - 20 = 652 down to 84 in steps of 15: 38 rows on the first page.
    ASSERT_EQ(pages.size(), 15u);
    for (size_t p = 0; p < pages.size(); ++p) {
        const ovtest::Json* number = FindText(pages[p], "Page " + std::to_string(p + 1));
        ExpectMatrix(number, {7.5, 0, 0, 7.5, 475, 36}, "page " + std::to_string(p + 1));
        ExpectMatrix(FindText(pages[p], "Report for checked.pdf"), {7.5, 0, 0, 7.5, 60, 60}, "footer");
        ExpectMatrix(FindText(pages[p], "Printed by the night shift"), {7.5, 0, 0, 7.5, 60, 36}, "extra");
        ExpectMatrix(FindText(pages[p], "Item"), {10.5, 0, 0, 10.5, 60, 660}, "headings");
        // Only the first page of a section has the title.
        EXPECT_EQ(FindText(pages[p], "First") != nullptr, p == 0);
    }
    ExpectMatrix(FindText(pages[0], "0"), {10.5, 0, 0, 10.5, 140, 640}, "first row");
    // The last row of a page is the first below 84 + 15, the next page goes on.
    ExpectMatrix(FindText(pages[0], "37"), {10.5, 0, 0, 10.5, 140, 85}, "last row");
    ExpectMatrix(FindText(pages[1], "38"), {10.5, 0, 0, 10.5, 140, 640}, "continued");
    EXPECT_TRUE(FindText(pages[13], "499"));
    EXPECT_TRUE(FindText(pages[14], "Second"));
    ASSERT_EQ(report.At("outlines").items.size(), 2u);
    EXPECT_EQ(report.At("outlines").items[1].At("page").number, 14);
}
