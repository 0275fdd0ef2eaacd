// The pages of the classic report composed from section files written by
// hand: geometry of titles, headings, rules, rows and footers, page breaks,
// the release stage, outlines and document information, read back with
// qpdf (through report_pdf.py) and poppler's tools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GException.h"
#include "GODocument.h"
#include "GOInterpreteDBtoPDFReport.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUnicodeEncoding.h"
#include "ReportComposer.h"
#include "ReportTestSupport.h"
#include "XAReportRecordCursor.h"

namespace {

using reporttest::Cells;
using reporttest::FindText;
using reporttest::Numbers;

// Each test describes its sections as plain lines, lets Compose turn them into a saved report and
// then looks for texts by their content and position. Positions are in points from the lower left
// corner of the page.
class ReportComposerTest : public reporttest::ReportTest {
protected:
    // Composes the sections (each a list of lines) and saves the report.
    ovtest::Json Compose(const std::vector<std::vector<std::string>>& sections, const std::string& stage = "",
                         const std::string& extra = "") {
        GTable<GPathName> files;
        // One file is written for each section, in the order the report is to show them.
        for (size_t i = 0; i < sections.size(); ++i) {
            const std::string file = File("section" + std::to_string(i));
            reporttest::WriteSectionFile(file, sections[i]);
            files.Append(reporttest::Path(file));
        }
        fReport = File("report.pdf");
        ReportComposer composer(reporttest::Path(fReport));
        // The checked document need not exist: its name goes into the footer and its path into the
        // links. The texts after the files are the release stage, the application name and the
        // optional extra footer line.
        EXPECT_TRUE(composer.ComposePages(reporttest::Path("/data/jobs/checked.pdf"), files, GString(stage.c_str()),
                                          GString("Vudurudiz 12"), GString(extra.c_str())));
        // ComposePages builds the pages in memory and Save writes the file, so the report can be
        // read only after both.
        EXPECT_TRUE(composer.Save());
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", fReport}), 0);
        return reporttest::Describe(fReport);
    }
    // Builds the lines of a section file: language, title, column layout, headings, then rows. The
    // layout is the number of columns followed by their distances from the left margin at 60, so
    // "2 0 80" puts the columns at x 60 and 140.
    static std::vector<std::string> Section(const std::string& title, const std::string& layout,
                                            const std::vector<std::string>& headings,
                                            const std::vector<std::string>& rows) {
        std::vector<std::string> lines = {"enUS", title, layout, Cells(headings)};
        lines.insert(lines.end(), rows.begin(), rows.end());
        return lines;
    }

    std::string fReport;
};

// The six numbers are a PDF text matrix: four for size and rotation, then x and y. A text that was
// not found is reported by its name instead of being dereferenced. ASSERT leaves only this helper,
// so the calling test goes on with its next check.
void ExpectMatrix(const ovtest::Json* text, std::vector<double> matrix, const std::string& what) {
    ASSERT_TRUE(text) << what;
    const std::vector<double> got = Numbers(text->At("m"));
    ASSERT_EQ(got.size(), 6u) << what;
    // The tolerance is for values such as the sine in a rotated heading, which are written to the
    // file with few decimals.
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
    // The title stands at the left margin in 18 points, and the headings follow 48 points below
    // it.
    ExpectMatrix(FindText(page, "Errors & Warnings"), {18, 0, 0, 18, 60, 720}, "title");
    EXPECT_EQ(FindText(page, "Errors & Warnings")->At("font").text, "/Helvetica-BoldOblique");
    ExpectMatrix(FindText(page, "Severity"), {10.5, 0, 0, 10.5, 60, 672}, "heading 1");
    ExpectMatrix(FindText(page, "Description"), {10.5, 0, 0, 10.5, 140, 672}, "heading 2");
    EXPECT_EQ(FindText(page, "Severity")->At("font").text, "/Helvetica-Bold");
    ASSERT_EQ(page.At("lines").items.size(), 1u);
    // The rule lies 5 points under the heading baseline at 672 and leaves the same margin on both
    // sides: 595 - 60 = 535.
    EXPECT_EQ(Numbers(page.At("lines").items[0]), (std::vector<double>{60, 667, 535, 667}));
    // Rows 15 points apart after the heading's 20; the blank line is a gap.
    ExpectMatrix(FindText(page, "Error"), {10.5, 0, 0, 10.5, 60, 652}, "row 1");
    EXPECT_EQ(FindText(page, "Error")->At("font").text, "/Times-Roman");
    ExpectMatrix(FindText(page, "Text is too small"), {10.5, 0, 0, 10.5, 140, 652}, "row 1 value");
    // The blank line takes a row height of its own: 652 - 15 - 15 = 622.
    ExpectMatrix(FindText(page, "Warning"), {10.5, 0, 0, 10.5, 60, 622}, "row 2");
    ExpectMatrix(FindText(page, "Report for checked.pdf"), {7.5, 0, 0, 7.5, 60, 48}, "footer 1");
    ExpectMatrix(FindText(page, "Page 1"), {7.5, 0, 0, 7.5, 475, 36}, "page number");
    // The line holds the time of composition, so it cannot be looked up by its full text; its
    // start and end are compared instead.
    bool created = false;
    for (const ovtest::Json& t : page.At("texts").items) {
        const std::string& s = t.At("text").text;
        // The ending " by Vudurudiz 12" has 16 characters. The size is tested first, because on a
        // shorter text the unsigned subtraction would wrap and substr would throw.
        if (s.rfind("Created on ", 0) == 0 && s.size() > 16 && s.substr(s.size() - 16) == " by Vudurudiz 12") {
            created = true;
            EXPECT_EQ(Numbers(t.At("m"))[5], 36);
        }
    }
    EXPECT_TRUE(created);
    ASSERT_EQ(report.At("outlines").items.size(), 1u);
    const ovtest::Json& outline = report.At("outlines").items[0];
    EXPECT_EQ(outline.At("title").text, "Errors & Warnings");
    // Page indexes count from 0 here, whereas the printed page numbers count from 1.
    EXPECT_EQ(outline.At("page").number, 0);
    ASSERT_EQ(outline.At("dest").items.size(), 4u);
    EXPECT_EQ(outline.At("dest").items[0].text, "/XYZ");
    // After /XYZ come left, top and zoom. The top is the page height, so the jump shows the head
    // of the page, and the null zoom keeps the reader's current one.
    EXPECT_EQ(outline.At("dest").items[2].number, 792);
    EXPECT_EQ(outline.At("dest").items[3].kind, ovtest::Json::kNull);
    // Makes a viewer open the report with the outline panel showing.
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
    // The value of a row is its index, so finding a number on a page tells exactly where the break
    // fell.
    for (int i = 0; i < 500; ++i) rows.push_back(Cells({"Row", std::to_string(i)}));
    const ovtest::Json report = Compose(
        {Section("First", "2 0 80", {"Item", "Value"}, rows), Section("Second", "2 0 80", {"Item", "Value"}, {})},
        "", "Printed by the night shift");
    const auto& pages = report.At("pages").items;
    // 672 - 20 = 652 down to 84 in steps of 15: 38 rows on the first page.
    ASSERT_EQ(pages.size(), 15u);
    for (size_t p = 0; p < pages.size(); ++p) {
        const ovtest::Json* number = FindText(pages[p], "Page " + std::to_string(p + 1));
        // The numbering runs through all sections: the second one starts with "Page 15" and not
        // with "Page 1".
        ExpectMatrix(number, {7.5, 0, 0, 7.5, 475, 36}, "page " + std::to_string(p + 1));
        // The extra line takes the lowest place at 36 and pushes this line up from 48 to 60. The
        // page number stays at 36, on the right.
        ExpectMatrix(FindText(pages[p], "Report for checked.pdf"), {7.5, 0, 0, 7.5, 60, 60}, "footer");
        ExpectMatrix(FindText(pages[p], "Printed by the night shift"), {7.5, 0, 0, 7.5, 60, 36}, "extra");
        // The headings are 12 points lower than without an extra line, at 660 instead of 672.
        // Continued pages keep them at the same height, although no title stands above.
        ExpectMatrix(FindText(pages[p], "Item"), {10.5, 0, 0, 10.5, 60, 660}, "headings");
        // Only the first page of a section has the title.
        EXPECT_EQ(FindText(pages[p], "First") != nullptr, p == 0);
    }
    ExpectMatrix(FindText(pages[0], "0"), {10.5, 0, 0, 10.5, 140, 640}, "first row");
    // The last row of a page is the first below 84 + 15, the next page goes on.
    ExpectMatrix(FindText(pages[0], "37"), {10.5, 0, 0, 10.5, 140, 85}, "last row");
    ExpectMatrix(FindText(pages[1], "38"), {10.5, 0, 0, 10.5, 140, 640}, "continued");
    EXPECT_TRUE(FindText(pages[13], "499"));
    // A section without rows still gets its page, title and headings.
    EXPECT_TRUE(FindText(pages[14], "Second"));
    // Continued pages add no outline entry: 15 pages, but 2 entries.
    ASSERT_EQ(report.At("outlines").items.size(), 2u);
    EXPECT_EQ(report.At("outlines").items[1].At("page").number, 14);
}

TEST_F(ReportComposerTest, ReleaseStageRotatedHeadingsAndShortRows) {
    GStringTable::SetLanguage(GString("deDE"));
    const ovtest::Json report = Compose(
        {Section("Images", "5 0 100 200 300 400", {"Type", "!Page", "A", "B", "C"},
                 {Cells({"JPEG", "3"}), std::string(Cells({"x"})) + "\"y\"", "no quote at all", "\"z\"", "",
                  Cells({"long", std::string(200, 'w')})}),
         {"enUS"}},
        "Beta Version");
    // The composition puts back the language it found.
    GString language;
    GStringTable::GetCurrentLanguage(language);
    EXPECT_EQ(reporttest::Text(language), "enUS");  // "deDE" has no table: English was current
    const auto& pages = report.At("pages").items;
    // The second section consists of a language line alone and still takes a page.
    ASSERT_EQ(pages.size(), 2u);
    const ovtest::Json* stage = FindText(pages[0], "Beta Version");
    // The same quarter turn for every stage text: 54 points, running down from y 720 when there is
    // no extra footer line.
    ExpectMatrix(stage, {0, -54, 54, 0, 475, 720}, "release stage");
    EXPECT_EQ(Numbers(stage->At("fill")), (std::vector<double>{0.4, 0, 0.6}));
    EXPECT_EQ(stage->At("font").text, "/Times-Roman");
    ExpectMatrix(FindText(pages[1], "Beta Version"), {0, -54, 54, 0, 475, 720}, "on every section");
    const double r = 7.424621202458749;
    // A leading "!" in a heading turns it by 45 degrees and is not drawn itself. Each part of the
    // matrix is 10.5 * 0.7071 = 7.4246, and x is the margin 60 plus the column distance 100.
    ExpectMatrix(FindText(pages[0], "Page"), {r, r, -r, r, 160, 672}, "rotated heading");
    // Two values of five, the rest empty.
    ExpectMatrix(FindText(pages[0], "JPEG"), {10.5, 0, 0, 10.5, 60, 652}, "first value");
    ExpectMatrix(FindText(pages[0], "3"), {10.5, 0, 0, 10.5, 160, 652}, "second value");
    // A row whose cells are badly separated draws what came before the fault.
    ExpectMatrix(FindText(pages[0], "x"), {10.5, 0, 0, 10.5, 60, 637}, "badly separated");
    // "y" directly follows the tab of "x" but has no tab of its own, so the row ends after its
    // first cell.
    EXPECT_FALSE(FindText(pages[0], "y"));
    // A first cell without its tab draws nothing, a line without cells is a gap.
    EXPECT_FALSE(FindText(pages[0], "z"));
    // Each faulty or empty line still uses up a row height: this is the sixth row, at 652 - 5 * 15
    // = 577.
    ExpectMatrix(FindText(pages[0], "long"), {10.5, 0, 0, 10.5, 60, 577}, "after the gaps");
    // A value wider than its column is neither cut nor wrapped.
    EXPECT_TRUE(FindText(pages[0], std::string(200, 'w')));
    // A section without a title line: the release stage and the footer only.
    EXPECT_EQ(reporttest::Texts(pages[1]).size(), 4u);
    // Without a title there is nothing to name an outline entry, so only the first section has
    // one.
    EXPECT_EQ(report.At("outlines").items.size(), 1u);
}

TEST_F(ReportComposerTest, NoSectionsGiveNoPagesButTheDocumentInformation) {
    // Compose also expects the save to succeed and qpdf to accept the file, so a document without
    // pages has to be valid as well.
    const ovtest::Json report = Compose({});
    EXPECT_TRUE(report.At("pages").items.empty());
    EXPECT_EQ(report.At("info").At("/Producer").text, "Vudurudiz 12");
}

TEST_F(ReportComposerTest, TheLanguageOfEachFileChoosesTheFooterTexts) {
    // 4513 is the word before the page number, 4517 stands before the document name, and 4518
    // takes the date and the application name in this order.
    static const GStringTableItem kGerman[] = {{4513, "Seite"}, {4517, "Bericht zu"}, {4518, "Erstellt %s von %s"}};
    GStringTable::AddStrings(GBuffer("deDE"), "WinAnsiEncoding", kGerman, 3);
    // The first line of each section file selects the language for its page, so one report can mix
    // languages.
    const ovtest::Json report = Compose({{"deDE", "Fehler", "2 0 80", Cells({"A", "B"})},
                                         {"xxXX", "Errors", "2 0 80", Cells({"A", "B"})}});
    const auto& pages = report.At("pages").items;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(FindText(pages[0], "Seite 1"));
    EXPECT_TRUE(FindText(pages[0], "Bericht zu checked.pdf"));
    // A language without a table falls back to English.
    EXPECT_TRUE(FindText(pages[1], "Page 2"));
    GString language;
    GStringTable::GetCurrentLanguage(language);
    // The last file asked for "xxXX" and the first for "deDE"; neither stays current after the
    // composition.
    EXPECT_EQ(reporttest::Text(language), "enUS");
}

TEST_F(ReportComposerTest, AFailingCompositionPutsTheLanguageBackAndSavesNothing) {
    static const GStringTableItem kGerman[] = {{4513, "Seite"}};
    GStringTable::AddStrings(GBuffer("deDE"), "WinAnsiEncoding", kGerman, 1);
    // The first section file is English, so the composition has to leave German before it fails.
    // Were both the same, a language that was not put back would go unnoticed.
    GStringTable::SetLanguage(GString("deDE"));
    const std::string old = File("report.pdf");
    reporttest::WriteSectionFile(old, {"an old report"});
    const std::string first = File("first");
    reporttest::WriteSectionFile(first, {"enUS", "Errors", "2 0 80", Cells({"A", "B"})});
    GTable<GPathName> files;
    // The file that exists comes first, so a page has already been composed when the missing one
    // makes ComposePages throw.
    files.Append(reporttest::Path(first));
    files.Append(reporttest::Path(File("missing")));
    {
        // The block ends the composer's life before the checks below, so anything its destructor
        // did to the language or the file would show there too.
        ReportComposer composer(reporttest::Path(old));
        EXPECT_THROW(composer.ComposePages(reporttest::Path("/x/checked.pdf"), files, GString(), GString("A 1"),
                                           GString()),
                     GException);
        // After a failed composition Save refuses and leaves the file at the report path alone,
        // even though one page was finished.
        EXPECT_FALSE(composer.Save());
    }
    GString language;
    GStringTable::GetCurrentLanguage(language);
    EXPECT_EQ(reporttest::Text(language), "deDE");
    // The old file is 2 bytes of byte order mark and 15 UTF-16 units of 2 bytes: the 13 letters of
    // "an old report" plus carriage return and line feed.
    EXPECT_EQ(ovtest::ReadFileBytes(old).size(), 2u + 2u * 15u);
}

TEST_F(ReportComposerTest, DecodeCellReadsItsByteCountNeverPastTheCell) {
    // The length is passed explicitly, so the bytes reach the string exactly as listed, even when
    // their number is odd for a 16-bit encoding.
    auto cell = [](const std::string& bytes) {
        return GString(bytes.data(), static_cast<int32_t>(bytes.size()), GUnicodeEncoding::Instance());
    };
    // A raw cell is FE FF, three decimal digits for the byte count, then 8-bit text. "005" takes
    // all five bytes of the name, and "004" leaves the trailing space out. A cell that ends within
    // the digits decodes to an empty text. The literals are split after \xFF because the digits
    // would otherwise be read as part of the hex escape.
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {std::string("\xFE\xFF" "005Cyan\xE9", 10), "Cyan\xC3\xA9"},
        {std::string("\xFE\xFF" "004Cyan ", 10), "Cyan"},
        // A count beyond the cell's bytes stops at the cell's end.
        {std::string("\xFE\xFF" "999Cy", 7), "Cy"},
        {std::string("\xFE\xFF" "9", 3), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reporttest::Text(ReportComposer::DecodeCell(cell(c.bytes))), c.text) << c.text;
    }
    // A text without the raw prefix comes back unchanged.
    EXPECT_EQ(reporttest::Text(ReportComposer::DecodeCell(GString("plain"))), "plain");
}

TEST_F(ReportComposerTest, LinkRecordsBecomeAnnotationsBesideTheirColumns) {
    // A record is a cell of numbers after the visible columns: its kind, the column it belongs to,
    // then its own values. This kind also needs the next cell, which names the annotation subtype
    // and the action.
    const std::string wayhold = Cells({"2147483601 1 3101 0", "Wayhold"});
    const ovtest::Json report = Compose({Section(
        "Errors", "2 0 80", {"Severity", "Description"},
        {Cells({"Error", "at"}) + Cells({"2147483600 2 3 10 20 30 40"}) + wayhold,
         Cells({"Error", "point"}) + Cells({"2147483600 2 1 7 8 7 8"}) + Cells({"2147483601 1 3101 -1", "Wayhold"}),
         Cells({"Warning", "help"}) + Cells({"2147483605 1", "http://help.example/a?b=1"}) +
             Cells({"2147483606 1", "CheckFonts", "ZQRN:ReportHelp", "http://help.example/a"}),
         Cells({"Warning", "data"}) + Cells({"2147483604 2 5 6", "Datahold"}),
         // Skipped kinds, a record beside no column and a record without its name cell.
         Cells({"Fixed", "none"}) + Cells({"2147483602 1 2 3", "2147483600 9 1 0 0 1 1", "2147483601 1 5 6"})})});
    const ovtest::Json& page = report.At("pages").items[0];
    const auto& annots = page.At("annots").items;
    // The five rows give 2 + 2 + 2 + 1 + 0 annotations, in the order of their records; the last
    // row adds none.
    ASSERT_EQ(annots.size(), 7u);
    const std::string dir = fScratch.Path();
    // The relative path from the report's folder to the checked document.
    std::string up;
    // One "../" for each slash climbs from the report's folder to the root: a folder "/tmp/x"
    // gives "../../". The increment steps past the slash just found, without which the search
    // would never end.
    for (size_t at = 0; (at = dir.find('/', at)) != std::string::npos; ++at) up += "../";
    const std::string file = up + "data/jobs/checked.pdf";

    // An object link beside column 2 (x 140) of the row at y 652.
    const ovtest::Json& link = annots[0];
    EXPECT_EQ(link.At("/Subtype").text, "/Link");
    EXPECT_EQ(link.At("/Type").text, "/Annot");
    // The box is the 20 points left of the column, 140 - 20 = 120, and reaches from 2 points below
    // the row's baseline at 652 to 12 above it.
    EXPECT_EQ(Numbers(link.At("/Rect")), (std::vector<double>{120, 650, 140, 664}));
    EXPECT_EQ(Numbers(link.At("/Border")), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(link.At("/H").text, "/I");
    const ovtest::Json& go = link.At("/A");
    EXPECT_EQ(go.At("/Type").text, "/Action");
    EXPECT_EQ(go.At("/S").text, "/GoToR");
    ASSERT_EQ(go.At("/D").items.size(), 6u);
    // The record counts pages from 1 and the destination from 0, so page 3 becomes 2. The other
    // four numbers are the rectangle that the viewer fits into its window.
    EXPECT_EQ(go.At("/D").items[0].number, 2);
    EXPECT_EQ(go.At("/D").items[1].text, "/FitR");
    EXPECT_EQ(std::vector<double>({go.At("/D").items[2].number, go.At("/D").items[3].number,
                                   go.At("/D").items[4].number, go.At("/D").items[5].number}),
              (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(go.At("/F").text, file);
    EXPECT_TRUE(go.At("/NewWindow").boolean);

    // The plug-in action beside column 1 (x 60), hidden, with its sub-id.
    const ovtest::Json& action = annots[1];
    EXPECT_EQ(action.At("/Subtype").text, "/Wayhold");
    EXPECT_EQ(Numbers(action.At("/Rect")), (std::vector<double>{40, 650, 60, 664}));
    // Value 1 is the Invisible flag of PDF: a viewer without a handler for this subtype shows
    // nothing in its place.
    EXPECT_EQ(action.At("/F").number, 1);
    EXPECT_EQ(action.At("/A").At("/S").text, "/Wayhold");
    EXPECT_EQ(action.At("/A").At("/ZQRN:ActionID").number, 3101);
    // A sub-id of 0 is a real value and is written; only -1 means that there is none.
    EXPECT_EQ(action.At("/A").At("/ZQRN:ActionSub").number, 0);

    // A point grows to 5 x 5; the sub-id -1 is left out.
    const auto& point = annots[2].At("/A").At("/D").items;
    // The record has the box 7 8 7 8, without width or height. The far corner moves to 7 + 5 and 8
    // + 5, because a viewer could not fit an empty rectangle.
    EXPECT_EQ(std::vector<double>({point[0].number, point[2].number, point[3].number, point[4].number,
                                   point[5].number}),
              (std::vector<double>{0, 7, 8, 12, 13}));
    EXPECT_FALSE(annots[3].At("/A").Find("/ZQRN:ActionSub"));

    // The web link and the help action share the box left of the marker.
    const ovtest::Json& web = annots[4];
    EXPECT_EQ(web.At("/Subtype").text, "/Link");
    // This box ends at 40, where the box for object links and actions of column 1 begins, so the
    // two kinds can stand side by side.
    EXPECT_EQ(Numbers(web.At("/Rect")), (std::vector<double>{20, 620, 40, 634}));
    EXPECT_EQ(web.At("/A").At("/S").text, "/URI");
    EXPECT_EQ(web.At("/A").At("/URI").text, "http://help.example/a?b=1");
    EXPECT_EQ(web.At("/BS").At("/W").number, 0);
    EXPECT_EQ(web.At("/BS").At("/S").text, "/S");
    const ovtest::Json& help = annots[5];
    EXPECT_EQ(help.At("/Subtype").text, "/ZQRN:ReportHelp");
    EXPECT_EQ(Numbers(help.At("/Rect")), (std::vector<double>{20, 620, 40, 634}));
    EXPECT_EQ(help.At("/F").number, 1);
    // The help action is identified by a name taken from its record, whereas the plug-in action
    // above has a number under the same key.
    EXPECT_EQ(help.At("/A").At("/ZQRN:ActionID").text, "/CheckFonts");
    EXPECT_EQ(help.At("/A").At("/URI").text, "http://help.example/a");

    // The data action: no flags.
    const ovtest::Json& data = annots[6];
    EXPECT_EQ(data.At("/Subtype").text, "/Datahold");
    EXPECT_EQ(data.At("/A").At("/ZQRN:Data1").number, 5);
    EXPECT_EQ(data.At("/A").At("/ZQRN:Data2").number, 6);
    EXPECT_FALSE(data.Find("/F"));

    // The markers, column by column: glyph 8 for object links, N for
    // actions, one "?" for the two help links.
    std::vector<std::string> markers;
    for (const ovtest::Json& t : page.At("texts").items) {
        // The "?" is not drawn in ZapfDingbats like the other markers, so it has to be matched by
        // its text.
        if (t.At("font").text == "/ZapfDingbats" || t.At("text").text == "?") {
            const std::vector<double> m = Numbers(t.At("m"));
            markers.push_back(t.At("text").text + "@" + std::to_string(static_cast<int>(m[4])) + "," +
                              std::to_string(static_cast<int>(m[5])));
        }
    }
    // Within a row the marker of column 1 comes first, even where its record stood second. The
    // last entry belongs to the record without a name cell: its marker is drawn, but no annotation
    // is added.
    EXPECT_EQ(markers, (std::vector<std::string>{"N@40,652", "8@120,652", "N@40,637", "8@120,637", "?@20,622",
                                                 "N@120,607", "N@40,592"}));
}

// The OPI colour cell is written as raw 8-bit bytes behind FE FF; the
// composition decodes it into the text of its platform code page.
TEST_F(ReportComposerTest, TheSectionWritersRowsComposeIncludingTheRawColourCell) {
    GTable<GPathName> paths;
    for (int32_t i = 0; i < GOInterpreteDBtoPDFReport::kSectionCount; ++i)
        paths.Append(reporttest::Path(File("written" + std::to_string(i))));
    // The real writer produces the files here instead of WriteSectionFile, so a change of format
    // on either side shows up as a failure.
    GOInterpreteDBtoPDFReport writer;
    writer.OpenSectionFiles(paths, 0, nullptr);
    XAReportOPIInfo info;
    info.versions = 1;
    info.tint = -1;
    info.samplesPerPixel = -1;
    info.bitsPerSample = -1;
    info.transparency = -1;
    info.includedImageQuality = -1;
    info.file13 = GBuffer("photo.tif");
    // The last byte is above 127 and belongs to an 8-bit code page, so it comes through correctly
    // only if the composer decodes the cell by its byte count.
    info.colorName = GBuffer("Cyan\xE9");
    info.color[0] = 0.5;
    writer.AddOPILine(info, 1, 2, GODBInterpreter::Box(10, 20, 30, 40));
    // The files have to be closed before the composer reads them, or rows still in a buffer could
    // be absent.
    writer.CloseSectionFiles();
    const GTable<GPathName>& kept = writer.GetSectionPaths();
    fReport = File("report.pdf");
    {
        ReportComposer composer(reporttest::Path(fReport));
        ASSERT_TRUE(composer.ComposePages(reporttest::Path(File("checked.pdf")), kept, GString(), GString("A 1"),
                                          GString()));
        ASSERT_TRUE(composer.Save());
    }
    const ovtest::Json report = reporttest::Describe(fReport);
    const auto& pages = report.At("pages").items;
    // One page for each kept section, including those to which no row was added.
    ASSERT_EQ(pages.size(), static_cast<size_t>(kept.Count()));
    // Section numbers count from 1 and pages from 0. The index fits only because no earlier
    // section was left out and none needs a second page.
    const ovtest::Json& opi = pages[GOInterpreteDBtoPDFReport::kSectionOpi - 1];
    // "Cyan" and e acute in WinAnsi, as the Times-Roman of the report shows it.
    EXPECT_TRUE(FindText(opi, "[0.5 0 0 0 Cyan\xC3\xA9]")) << reporttest::Texts(opi).size();
    EXPECT_TRUE(FindText(opi, "photo.tif"));
    // The box passed to AddOPILine becomes a link record, and the composer turns it into one
    // annotation.
    ASSERT_EQ(opi.At("annots").items.size(), 1u);
    const std::string fonts = reporttest::ToolOutput({"pdffonts", fReport});
    // The marker beside that link brings this font into the report.
    EXPECT_NE(fonts.find("ZapfDingbats"), std::string::npos) << fonts;
    // pdftotext places the title at the left margin.
    const std::string boxes = reporttest::ToolOutput({"pdftotext", "-bbox", "-f", "1", "-l", "1", fReport, "-"});
    EXPECT_NE(boxes.find("xMin=\"60.000000\""), std::string::npos);
    // 475 is where the page number starts, at the right of the footer.
    EXPECT_NE(boxes.find("xMin=\"475.000000\""), std::string::npos);
}

// Section files that the run never writes still end in a report or an
// engine exception, never a crash or a hang.
TEST_F(ReportComposerTest, MalformedSectionFilesComposeOrFailCleanly) {
    // In order: a layout that announces 999999999 columns but gives a single distance, a file cut
    // in the middle of a 16-bit character, 8-bit text without a byte order mark whose last cell is
    // never closed, a lone byte order mark, and an empty file.
    const std::vector<std::string> files = {
        std::string("\xFF\xFE" "e\0n\0U\0S\0\r\0\n\0T\0\r\0\n\0" "9\0" "9\0" "9\0" "9\0" "9\0" "9\0" "9\0" "9\0"
                    "9\0 \0" "1\0\r\0\n\0\"\0a\0", 46),
        std::string("\xFF\xFE" "e\0n\0U\0S\0\r\0\n\0", 13),
        std::string("plain 8-bit\r\nTitle\r\n2 0 80\r\n\"A\"\t\"B\"\t\r\n\"x\"\t\"unterminated"),
        std::string("\xFF\xFE", 2),
        std::string(),
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = File("bad" + std::to_string(i));
        // Written as raw bytes, because WriteSectionFile would add the byte order mark and line
        // ends that these files are meant to lack.
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        std::fwrite(files[i].data(), 1, files[i].size(), file);
        std::fclose(file);
        GTable<GPathName> list;
        list.Append(reporttest::Path(path));
        ReportComposer composer(reporttest::Path(File("bad.pdf")));
        try {
            composer.ComposePages(reporttest::Path("/x/checked.pdf"), list, GString(), GString("A 1"), GString());
            // A composition that returns must have made exactly one page for the one file, however
            // little could be read from it.
            EXPECT_EQ(composer.GetDocument().GetPageCount(), 1) << i;
        } catch (const GException&) {
        }
    }
}
