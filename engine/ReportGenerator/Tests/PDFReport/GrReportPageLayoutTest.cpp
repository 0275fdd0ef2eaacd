// The page flow of the PDF report over a report document of the test: a
// table row that does not fit moves whole to a new page, the last row of a
// page keeps off the footer, a paragraph longer
// than a page runs below the body there, and page templates that cannot
// be used give blank A4 pages. Page texts are read back with pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPrefMemoryModule.h"
#include "GRectBase.h"
#include "GString.h"
#include "GTable.h"
#include "GOVFixtureSupport.h"
#include "GrPDFReportTestSupport.h"
#include "GrReportLayout.h"
#include "GrReportPageLayout.h"
#include "GtxTextBlock.h"
#include "ReportFontManager.h"

class GrReportPageLayoutTest : public grtest::PDFReportTest {
protected:
    void SetUp() override {
        PDFReportTest::SetUp();
        fReportDoc.Open();
        fReport.reset(new GODocument(fReportDoc, false));
        fReport->EnsureCatalog();
        fLayout.reset(new GrReportLayout(new GPrefMemoryModule(), true));
        fFonts.reset(new ReportFontManager(fReportDoc));
    }
    void TearDown() override {
        fPages.reset();
        fFonts.reset();
        fLayout.reset();
        fReport.reset();
        fReportDoc.Close();
        fReportDoc = GADoc();
        PDFReportTest::TearDown();
    }
    void Set(const char* group, const char* key, const std::string& value) {
        fLayout->GetModule().Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString("1"));
        fLayout->GetModule().Set(GBuffer(group), GBuffer(key), GString(value.c_str()));
        fLayout->LoadLayout();
    }
    GrReportPageLayout& Pages() {
        fPages.reset(new GrReportPageLayout(*fReport, *fLayout, GPathName(fDir.File("layout.prefs").c_str())));
        fPages->SetFontManager(fFonts.get());
        GrReportPageLayout::FooterTexts footer;
        footer.reportFor = GString("Report for test");
        fPages->SetFooterTexts(footer);
        return *fPages;
    }
    std::string Save() {
        fPages->FinishPage();
        const std::string path = fDir.File("pages.pdf");
        fReportDoc.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        if (ovtest::HaveTool("qpdf")) {
            std::string out;
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, out), 0) << out;
        }
        return path;
    }
    static std::string PageText(const std::string& path, int page) {
        std::string out;
        ovtest::RunToolCapture({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), path, "-"}, out);
        return out;
    }

    GADoc fReportDoc;
    std::unique_ptr<GODocument> fReport;
    std::unique_ptr<GrReportLayout> fLayout;
    std::unique_ptr<ReportFontManager> fFonts;
    std::unique_ptr<GrReportPageLayout> fPages;
};

// The third cell does not fit above the body's bottom: the first two leave
// the old page and the whole row starts the new one; the footer is on both.
TEST_F(GrReportPageLayoutTest, ARowThatDoesNotFitMovesWholeToANewPage) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    GrReportPageLayout& pages = Pages();
    pages.StartNewPage(false);
    const GrReportLayout::Area& body = pages.GetBody();
    pages.SetCurrentY(body.bottom + 25);
    GTable<double> columns;
    for (double x : {40.0, 120.0, 130.0, 210.0, 220.0, 260.0}) columns.Append(x);
    GTable<GString> cells;
    cells.Append(GString("alpha"));
    cells.Append(GString("beta"));
    cells.Append(GString("gamma delta epsilon zeta eta theta iota kappa lambda"));
    const double lowest = pages.WriteTableRow(cells, columns, 0, GrReportPageLayout::kBodyStyle, 0);
    EXPECT_EQ(fReport->GetPageCount(), 3);
    EXPECT_LT(lowest, body.top);
    const std::string path = Save();
    const std::string first = PageText(path, 2);
    const std::string second = PageText(path, 3);
    EXPECT_EQ(first.find("alpha"), std::string::npos) << first;
    EXPECT_EQ(first.find("beta"), std::string::npos) << first;
    for (const char* word : {"alpha", "beta", "gamma", "lambda"}) EXPECT_NE(second.find(word), std::string::npos) << word;
    EXPECT_NE(first.find("Report for test"), std::string::npos);
    EXPECT_NE(second.find("Report for test"), std::string::npos);
}

// Rows down a full page: the last one stays a blank line above the footer
// (pdftotext's word boxes of the page keep a gap of half a line at least),
// and the next row starts the next page.
TEST_F(GrReportPageLayoutTest, APagesLastRowStaysAboveTheFooter) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    GrReportPageLayout& pages = Pages();
    pages.StartNewPage(false);
    GTable<double> columns;
    for (double x : {40.0, 200.0, 210.0, 400.0}) columns.Append(x);
    for (int32_t i = 0; fReport->GetPageCount() < 3; ++i)
        pages.WriteLabelValueRow(GString(("row" + std::to_string(i)).c_str()), GString("yg"), columns, 0);
    const std::string path = Save();
    std::string boxes;
    ovtest::RunToolCapture({"pdftotext", "-bbox", "-f", "2", "-l", "2", path, "-"}, boxes);
    double rowsBottom = 0, footerTop = 1e9;
    std::istringstream in(boxes);
    for (std::string line; std::getline(in, line);) {
        const size_t word = line.find("<word ");
        if (word == std::string::npos) continue;
        const auto number = [&line](const char* key) {
            const size_t at = line.find(std::string(key) + "=\"");
            return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + std::strlen(key) + 2);
        };
        const std::string text = line.substr(line.find('>') + 1, line.rfind('<') - line.find('>') - 1);
        if (text == "Report" || text == "for" || text == "test")
            footerTop = std::min(footerTop, number("yMin"));
        else
            rowsBottom = std::max(rowsBottom, number("yMax"));
    }
    ASSERT_GT(rowsBottom, 0) << boxes;
    EXPECT_GE(footerTop - rowsBottom, fLayout->GetBodyStyle().fontSize / 2) << boxes;
}

// The footer's texts stand in their order, the run's profile under the
// checked file.
TEST_F(GrReportPageLayoutTest, TheFooterNamesTheProfileUnderTheFile) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    GrReportPageLayout& pages = Pages();
    GrReportPageLayout::FooterTexts footer;
    footer.reportFor = GString("Report for test");
    footer.profile = GString("Vudurudiz Profile: PDF/X-4");
    footer.vudurudized = GString("Vudurudized on today");
    footer.generatedBy = GString("Report generated by the test");
    pages.SetFooterTexts(footer);
    pages.StartNewPage(false);
    const std::string text = PageText(Save(), 2);
    size_t at = 0;
    for (const char* line : {"Report for test", "Vudurudiz Profile: PDF/X-4", "Vudurudized on today",
                             "Report generated by the test"}) {
        const size_t found = text.find(line);
        ASSERT_NE(found, std::string::npos) << line << "\n" << text;
        EXPECT_GE(found, at) << line;
        at = found;
    }
}

// A paragraph longer than a page starts a new page and runs below the body.
TEST_F(GrReportPageLayoutTest, AParagraphLongerThanAPageRunsBelowTheBody) {
    GrReportPageLayout& pages = Pages();
    pages.StartNewPage(false);
    std::string text;
    for (int i = 0; i < 900; ++i) text += "word" + std::to_string(i) + " ";
    const GrReportLayout::Area& body = pages.GetBody();
    const double reached = pages.WriteParagraph(GString(text.c_str()), GrReportPageLayout::kBodyStyle, body.left,
                                                body.right, body.bottom);
    EXPECT_EQ(fReport->GetPageCount(), 3);
    EXPECT_LT(reached, body.bottom);
    Save();
}

// Template pages that cannot serve (page 0, a page beyond the file, a file
// whose content cannot be read completely) give one blank A4 page; a good
// one gives its own box.
TEST_F(GrReportPageLayoutTest, UnusableTemplatesGiveBlankA4Pages) {
    govfixture::WriteFile(fDir.File("good.pdf"),
                          govfixture::PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 700] "
                                                    "/Resources << >> /Contents 4 0 R >>",
                                                    govfixture::Stream("", "0 0 10 10 re f")}));
    govfixture::WriteFile(fDir.File("broken.pdf"),
                          govfixture::PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 700] "
                                                    "/Resources << >> /Contents 4 0 R >>",
                                                    govfixture::Stream("/Filter /FlateDecode", "not deflated")}));
    struct Case {
        const char* file;
        const char* page;
        double width;
    } cases[] = {{"good.pdf", "1", 500}, {"good.pdf", "0", 595.28}, {"good.pdf", "2", 595.28},
                 {"broken.pdf", "1", 595.28}, {"missing.pdf", "1", 595.28}};
    for (const Case& c : cases) {
        Set("WayholdReportPDFTemplates", "PageTemplatePath", c.file);
        Set("WayholdReportPDFTemplates", "PageTemplatePage", c.page);
        GrReportPageLayout& pages = Pages();
        pages.StartNewPage(false);
        const GRectBase<double> box = pages.GetCurrentPage()->GetBox(GOPage::kMediaBox, false);
        EXPECT_DOUBLE_EQ(box.right, c.width) << c.file << " " << c.page;
        pages.FinishPage();
        fPages.reset();
        while (fReport->GetPageCount() > 0) fReport->DeletePage(0);
    }
}
