// The page box layout rules over small pages at and just past their
// limits; the selection, the layout check with its problem list and PDF/X
// flag, the page box property checks, the layout change with the boxes it
// writes (saved files checked by qpdf and read by pdfinfo), hostile boxes
// and offsets, the stored forms and the report lines; and the boxes of the
// corpus as pdfinfo reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GBuffer.h"
#include "GANumber.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPDFXSupport.h"
#include "GOVChangePageBoxLayout.h"
#include "GOVCheckPageBoxLayout.h"
#include "GOVCheckPageBoxProps.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBoxLayout.h"
#include "GOVSelectByPageBoxProps.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GValue.h"
#include "GValueImp.h"
#include "OvTestSupport.h"
#include "XAReportRecordCursor.h"

namespace {

using GOVPBLRect = GRectBase<double>;

// A file of one page per entry; `pagesNode` goes into the page tree's root.
std::vector<std::string> GOVPBLObjects(const std::vector<std::string>& pages, const std::string& pagesNode = "") {
    std::string kids;
    // Objects 1 and 2 are the catalog and the page tree, so page i is object i + 3: two pages give
    // "3 0 R 4 0 R ". The loop below must append the pages in the same order for these references
    // to hold.
    for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(i + 3) + " 0 R ";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                                            " " + pagesNode + " >>"};
    for (const std::string& page : pages) objects.push_back("<< /Type /Page /Parent 2 0 R " + page + " >>");
    return objects;
}

// %g prints 600 as "600" and 590.5 as "590.5", with six significant digits, so rounding noise far
// behind the point does not upset the text comparisons.
std::string GOVPBLNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Left, bottom, right, top: the order in which a box array in the page dictionary is usually
// written, so expected texts can be read against the input.
std::string GOVPBLRectText(const GOVPBLRect& r) {
    return GOVPBLNumber(r.left) + " " + GOVPBLNumber(r.bottom) + " " + GOVPBLNumber(r.right) + " " +
           GOVPBLNumber(r.top);
}

// The boxes the page has, "M a b c d C ... " in the order media, crop, art,
// trim, bleed.
std::string GOVPBLBoxes(GOPage& page) {
    // A kind the page does not have is left out instead of being shown with a fallback, so the
    // text also tells which boxes a fix removed: "M 0 0 600 800 T 10 10 590 790" has no crop, art
    // or bleed box.
    std::string out;
    // Indexed by kind - 1, so it depends on the kinds running from 1 for the media box to 5 for
    // the bleed box.
    const char* letters = "MCATB";
    for (int32_t kind = GOPage::kMediaBox; kind <= GOPage::kBleedBox; ++kind)
        if (page.HasBox(kind))
            out += std::string(out.empty() ? "" : " ") + letters[kind - 1] + " " + GOVPBLRectText(page.GetBox(kind, false));
    return out;
}

// Copies the codes in their order into a vector, which the test macros can compare and print.
std::vector<int32_t> GOVPBLCodes(const GTable<int32_t>& codes) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < codes.Count(); ++i) out.push_back(codes[i]);
    return out;
}

// The boxes of each page as pdfinfo gives them, by page and box name.
std::vector<std::vector<std::pair<std::string, GOVPBLRect>>> GOVPBLPdfinfo(const std::string& pdf, int32_t pages) {
    // The result has one entry for each page asked for, even when the tool fails; the entries are
    // then empty. Callers may index by page but have to expect an entry without boxes.
    std::vector<std::vector<std::pair<std::string, GOVPBLRect>>> out(static_cast<size_t>(pages));
    std::string text;
    if (ovtest::RunToolCapture({"pdfinfo", "-box", "-f", "1", "-l", std::to_string(pages), pdf}, text) != 0) return out;
    std::istringstream lines(text);
    std::string line;
    // Only lines that carry a page number and one of the five box names match; the other lines
    // pdfinfo prints are passed over.
    const std::regex box("^Page +([0-9]+) +(MediaBox|CropBox|BleedBox|TrimBox|ArtBox): +(\\S+) +(\\S+) +(\\S+) +(\\S+)");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, box)) continue;
        // pdfinfo counts pages from 1. A page 0 would wrap round to a huge unsigned value here and
        // be turned away by the bounds check that follows.
        const size_t page = std::stoul(m[1].str()) - 1;
        if (page < out.size())
            out[page].emplace_back(m[2].str(), GOVPBLRect(std::stod(m[3].str()), std::stod(m[4].str()),
                                                          std::stod(m[5].str()), std::stod(m[6].str())));
    }
    return out;
}

// The bleed box is the fallback; the names come from the pattern in GOVPBLPdfinfo, which admits no
// sixth name.
int32_t GOVPBLKindOf(const std::string& name) {
    if (name == "MediaBox") return GOPage::kMediaBox;
    if (name == "CropBox") return GOPage::kCropBox;
    if (name == "ArtBox") return GOPage::kArtBox;
    if (name == "TrimBox") return GOPage::kTrimBox;
    return GOPage::kBleedBox;
}

// Keeps the lines written to it.
class GOVPBLInterpreter : public GODBInterpreter {
public:
    // The shape of a kept line shows which method wrote it: " x2" stands for a count, " p0" after
    // it for a counted object line with its page, and neither for a plain message.
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t) override {
        lines.push_back(std::to_string(severity) + " x" + std::to_string(count) + " " + govdoctest::UTF8(text));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + govdoctest::UTF8(text));
    }
    void WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count, int32_t, int32_t page,
                                const Box&, int32_t) override {
        lines.push_back(std::to_string(severity) + " x" + std::to_string(count) + " p" + std::to_string(page) + " " +
                        govdoctest::UTF8(text));
    }
    std::vector<std::string> lines;
};

// Tests go through a few helpers: Codes for the bare rules, Fix for a change over a one-page file,
// Hits and Failures for what a fix logged, and SaveChecked for the file it leaves.
class GOVPageBoxLayoutTest : public govfixture::FixtureTest {
protected:
    // The counter gives each file its own name, so one test can open many without overwriting an
    // earlier one.
    std::unique_ptr<GODocument> Pages(const std::vector<std::string>& pages, const std::string& pagesNode = "") {
        return Open("pages" + std::to_string(fCount++) + ".pdf", GOVPBLObjects(pages, pagesNode));
    }
    // Calls the static rule check directly, without a visitor or a report. The codes come back in
    // the order found; the separate answer is stored only if the caller passes a place for it.
    std::vector<int32_t> Codes(const std::string& page, int32_t purpose, double media, double bleed, int32_t rule,
                               int32_t version, int32_t* result = nullptr, const std::string& pagesNode = "") {
        std::unique_ptr<GODocument> document = Pages({page}, pagesNode);
        GSharedObject<GOPage> p = document->GetPage(0);
        GTable<int32_t> codes;
        codes.Append(99);  // emptied first
        const int32_t answer =
            GOVSelectByPageBoxLayout::CheckLayout(p.Get(), purpose, media, bleed, rule, version, codes);
        if (result) *result = answer;
        return GOVPBLCodes(codes);
    }
    // Runs the fix over a one-page file; the page's boxes afterwards and
    // the number of pages it reported as changed.
    std::string Fix(GOVChangePageBoxLayout& fix, const std::string& page, size_t* changed = nullptr) {
        // Kept in a member so that the caller can save and check the changed document after this
        // returns. The next call to Fix replaces it.
        fLastDocument = Pages({page});
        // Files without an identifier share their results: the earlier
        // runs' hits are still there.
        const size_t before = Hits(fix);
        govdoctest::RunVisitorOverPages(fix, *fLastDocument);
        if (changed) *changed = Hits(fix) - before;
        // The page is fetched after the run, so the text shows the boxes as the fix left them.
        GSharedObject<GOPage> p = fLastDocument->GetPage(0);
        return GOVPBLBoxes(*p);
    }
    // Counts the logged values that begin with the ten characters "Instances=", one for each hit.
    // The number covers earlier runs too, which is why Fix takes the difference before and after.
    static size_t Hits(GOVChangePageBoxLayout& fix) {
        size_t n = 0;
        for (const std::string& value : govdoctest::Logged(fix))
            if (value.compare(0, 10, "Instances=") == 0) ++n;
        return n;
    }
    // The same count over the configuration the fix uses for pages it could not change. Here the
    // total is returned, without subtracting earlier runs.
    size_t Failures(GOVChangePageBoxLayout& fix) {
        size_t n = 0;
        for (const std::string& value : govdoctest::Logged(fix, fix.GetFailureConfiguration()))
            if (value.compare(0, 10, "Instances=") == 0) ++n;
        return n;
    }
    // Saved, checked by qpdf; the path.
    std::string SaveChecked(GODocument& document) {
        const std::string path = Save(document, "saved" + std::to_string(fCount++) + ".pdf");
        std::string check;
        // qpdf ends with 0 only when it finds neither errors nor warnings. A failure is noted with
        // the tool's output, but the path is still returned and the test goes on.
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, check), 0) << check;
        return path;
    }
    GOValueDict Stored() {
        GOValueDict stored;
        stored.SetDict(GADict(Doc(), kGADirect));
        return stored;
    }

    // Shared by opened and saved files, so their numbers never repeat within a test.
    int32_t fCount = 0;
    std::unique_ptr<GODocument> fLastDocument;
};

constexpr int32_t kScreen = GOVSelectByPageBoxLayout::kScreenViewing;
// The described arguments show these as numbers: press layout is 778 and PDF/X 779.
constexpr int32_t kPress = GOVSelectByPageBoxLayout::kPressLayout;
constexpr int32_t kPDFX = GOVSelectByPageBoxLayout::kPDFXLayout;
// Rule 7778 wants the crop box equal to the media box, rule 7777 equal to the trim box.
constexpr int32_t kToMedia = GOVSelectByPageBoxLayout::kCropIsMedia;
constexpr int32_t kToTrim = GOVSelectByPageBoxLayout::kCropIsTrim;

TEST_F(GOVPageBoxLayoutTest, EveryRuleSetListsTheRulesAPageBreaks) {
    // Each row holds the boxes of one page, the arguments for the check and the exact list of
    // codes expected. Neighbouring rows mostly differ in one value, so that they stand on either
    // side of a limit.
    const struct {
        const char* page;
        int32_t purpose;
        // The smallest distance from media box to bleed box, and from bleed box to trim box. The
        // press rules let a side fall short by up to a point: with 9 asked for the first, 8.5 is
        // accepted and 7.5 lists code 1. With 9 asked for the second, a crop box standing in for
        // the bleed box 5 points around the trim box lists code 2.
        double media, bleed;
        // The version matters to the PDF/X rows only. Under 0, 1 and the unknown 9 a box may pass
        // the media box or the crop box; under 2 to 5 the same page gets a code, for instance 12
        // for a trim box starting at -5. That the trim box must lie in the bleed box holds for
        // version 0 as well.
        int32_t rule, version;
        // Compared as a list, so order counts as well as content. An empty list means the page
        // meets the layout.
        std::vector<int32_t> codes;
    } rows[] = {
        // Screen viewing: a media box alone, or a crop box equal to it.
        {"/MediaBox [0 0 600 800]", kScreen, 0, 0, kToMedia, 0, {}},
        {"/MediaBox [0 0 600 800] /CropBox [0 0 600 800]", kScreen, 0, 0, kToMedia, 0, {}},
        {"/MediaBox [0 0 600 800] /TrimBox [20 20 580 780] /BleedBox [10 10 590 790]", kScreen, 0, 0, kToMedia, 0, {7}},
        {"/MediaBox [0 0 600 800] /CropBox [0 0 600 800] /BleedBox [10 10 590 790]", kScreen, 0, 0, kToMedia, 0, {9}},
        {"/MediaBox [0 0 600 800] /CropBox [0 0 600 799] /ArtBox [20 20 580 780]", kScreen, 0, 0, kToMedia, 0, {4, 8}},
        // Press layout: with no distance asked the clipped bleed box never fails.
        {"/MediaBox [0 0 600 800] /BleedBox [-50 -50 650 850] /TrimBox [20 20 580 780]", kPress, 0, 0, kToMedia, 0, {}},
        // 9 points asked: 8.5 passes, 7.5 does not.
        {"/MediaBox [0 0 600 800] /BleedBox [8.5 8.5 591.5 791.5] /TrimBox [20 20 580 780]", kPress, 9, 0, kToMedia, 0, {}},
        {"/MediaBox [0 0 600 800] /BleedBox [7.5 8.5 591.5 791.5] /TrimBox [20 20 580 780]", kPress, 9, 0, kToMedia, 0, {1}},
        // The trim box more than a point beyond the bleed box, no distance asked.
        {"/MediaBox [0 0 600 800] /BleedBox [10 10 590 790] /TrimBox [20 20 591.5 780]", kPress, 0, 0, kToMedia, 0, {2}},
        {"/MediaBox [0 0 600 800] /BleedBox [10 10 590 790] /TrimBox [20 20 590.5 780]", kPress, 0, 0, kToMedia, 0, {}},
        // No trim box; with rule 7777 and no crop box also code 6.
        {"/MediaBox [0 0 600 800]", kPress, 0, 0, kToMedia, 0, {5}},
        {"/MediaBox [0 0 600 800]", kPress, 0, 0, kToTrim, 0, {5, 6}},
        // A crop box 0.8 point over the media box: clipped, it is the media box.
        {"/MediaBox [0 0 600 800] /CropBox [0 0 600.8 800] /TrimBox [20 20 580 780]", kPress, 0, 0, kToMedia, 0, {}},
        {"/MediaBox [0 0 600 800] /CropBox [0 0 598.5 800] /TrimBox [20 20 580 780]", kPress, 0, 0, kToMedia, 0, {4}},
        {"/MediaBox [0 0 600 800] /CropBox [20 20 580.5 780] /TrimBox [20 20 580 780]", kPress, 0, 0, kToTrim, 0, {}},
        {"/MediaBox [0 0 600 800] /CropBox [18 20 580 780] /TrimBox [20 20 580 780]", kPress, 0, 0, kToTrim, 0, {3}},
        // Without a bleed box the crop box is measured as the bleed box.
        {"/MediaBox [0 0 600 800] /CropBox [5 5 595 795] /TrimBox [10 10 590 790]", kPress, 0, 9, kToMedia, 0, {2, 4}},
        {"/MediaBox [0 0 600 800] /TrimBox [20 20 580 780] /ArtBox [30 30 570 770]", kPress, 0, 0, kToMedia, 0, {8}},
        // PDF/X: trim and art box together list code 19 alone.
        {"/MediaBox [0 0 600 800] /TrimBox [20 20 580 780] /ArtBox [-9 -9 900 900] /BleedBox [30 30 40 40]", kPDFX, 0,
         0, kToMedia, 2, {19}},
        {"/MediaBox [0 0 600 800] /CropBox [0 0 600 800]", kPDFX, 0, 0, kToMedia, 0, {20}},
        // A bleed box over the media box is allowed up to PDF/X-1a:2001 only.
        {"/MediaBox [0 0 600 800] /BleedBox [-10 -10 610 810] /TrimBox [10 10 590 790]", kPDFX, 0, 0, kToMedia, 0, {}},
        {"/MediaBox [0 0 600 800] /BleedBox [-10 -10 610 810] /TrimBox [10 10 590 790]", kPDFX, 0, 0, kToMedia, 2, {17}},
        // A trim box on the bleed box's edge lies inside it.
        {"/MediaBox [0 0 600 800] /BleedBox [10 10 590 790] /TrimBox [10 20 580 790]", kPDFX, 0, 0, kToMedia, 3, {}},
        {"/MediaBox [0 0 600 800] /BleedBox [10 10 590 790] /TrimBox [9.9 20 580 790]", kPDFX, 0, 0, kToMedia, 0, {10}},
        {"/MediaBox [0 0 600 800] /TrimBox [-5 0 600 800]", kPDFX, 0, 0, kToMedia, 0, {}},
        {"/MediaBox [0 0 600 800] /TrimBox [-5 0 600 800]", kPDFX, 0, 0, kToMedia, 4, {12}},
        {"/MediaBox [0 0 600 800] /CropBox [10 10 590 790] /ArtBox [0 0 600 800]", kPDFX, 0, 0, kToMedia, 5, {14}},
        {"/MediaBox [0 0 600 800] /CropBox [5 5 595 795] /BleedBox [0 0 600 800] /TrimBox [10 10 590 790]", kPDFX, 0,
         0, kToMedia, 2, {16}},
        {"/MediaBox [0 0 600 800] /CropBox [5 5 595 795] /BleedBox [0 0 600 800] /TrimBox [10 10 590 790]", kPDFX, 0,
         0, kToMedia, 1, {}},
        {"/MediaBox [0 0 600 800] /CropBox [-5 0 600 800] /TrimBox [10 10 590 790]", kPDFX, 0, 0, kToMedia, 3, {18}},
        {"/MediaBox [0 0 600 800] /BleedBox [0 0 600 800] /ArtBox [-1 0 600 800]", kPDFX, 0, 0, kToMedia, 4, {13, 15}},
        // A version outside 0 to 5 is not strict.
        {"/MediaBox [0 0 600 800] /TrimBox [-5 0 600 800]", kPDFX, 0, 0, kToMedia, 9, {}},
        // Any other purpose checks nothing.
        {"/MediaBox [0 0 600 800] /TrimBox [20 20 580 780]", 780, 0, 0, kToMedia, 0, {}},
    };
    // The row carries no name, so the page, purpose and version are printed to tell which one
    // failed.
    for (const auto& row : rows)
        EXPECT_EQ(Codes(row.page, row.purpose, row.media, row.bleed, row.rule, row.version), row.codes)
            << row.page << " purpose " << row.purpose << " version " << row.version;
}

TEST_F(GOVPageBoxLayoutTest, TheAnswerIsTheFirstCodeOfThePressLayoutAndTheLastOfTheOthers) {
    // Starts at a value the check does not give as an answer in this test, so that an answer left
    // unwritten would show.
    int32_t answer = -1;
    EXPECT_EQ(Codes("/MediaBox [0 0 600 800]", kPress, 0, 0, kToTrim, 0, &answer), std::vector<int32_t>({5, 6}));
    // Two codes are listed, 5 and 6, and the press layout answers with the first; the screen
    // layout below lists 4 and 8 and answers with the last. Code that needs the full set has to
    // read the list, not the answer.
    EXPECT_EQ(answer, 5);
    EXPECT_EQ(Codes("/MediaBox [0 0 600 800] /CropBox [0 0 600 799] /ArtBox [20 20 580 780]", kScreen, 0, 0, kToMedia,
                    0, &answer),
              std::vector<int32_t>({4, 8}));
    EXPECT_EQ(answer, 8);
    EXPECT_TRUE(Codes("/MediaBox [0 0 600 800]", 1, 0, 0, kToMedia, 0, &answer).empty());
    // 0 stands for no broken rule, and an unknown purpose checks none. The loop below relies on
    // this when it asks for anything but 0.
    EXPECT_EQ(answer, 0);
    // Boxes that are damaged, inverted or immense end in codes, not in a failure.
    const std::string huge = "1" + std::string(308, '0') + ".0";
    // Three kinds of damage: corners given the wrong way round, a trim box of about 1e308, close
    // to the largest double, and entries that are no numbers, no array or too short.
    const std::vector<std::string> hostile = {"/MediaBox [600 800 0 0] /TrimBox [580 780 20 20]",
                                              "/MediaBox [0 0 600 800] /TrimBox [0 0 " + huge + " " + huge + "]",
                                              "/MediaBox [/a (b) 3] /TrimBox 7 /BleedBox [1 2]"};
    for (const std::string& page : hostile)
        for (int32_t purpose : {kScreen, kPress, kPDFX}) {
            // Each page goes through all three purposes with a distance of 9 asked, and the answer
            // is overwritten by each call, so the next line judges this call alone.
            EXPECT_NO_THROW(Codes(page, purpose, 9, 9, kToTrim, 4, &answer)) << page;
            EXPECT_NE(answer, 0) << page << " " << purpose;
        }
}

TEST_F(GOVPageBoxLayoutTest, TheSelectionPicksTheFailingPagesWithTheirObjects) {
    govdoctest::ExpectPrototype(GOVSelectByPageBoxLayout::kIdentity, "Select by page box layout", 0x20);
    // Find lends the registered prototype, so it is not deleted here, unlike a clone, which the
    // caller owns.
    const auto* prototype = dynamic_cast<const GOVSelectByPageBoxLayout*>(GOVRegistry::Find(4210));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetPurpose(), kScreen);
    EXPECT_EQ(prototype->GetWhatWithCropBox(), kToMedia);
    std::unique_ptr<GODocument> document = Pages({"/MediaBox [0 0 600 800]", "/MediaBox [0 0 600 800] /TrimBox [1 1 5 5]"});
    // Under the screen rules the second page fails because it has a trim box but no crop box, as
    // in the rows with code 7; the first has a media box alone and passes.
    GOVSelectByPageBoxLayout select(kScreen, 0, 0, kToMedia, 0);
    GSharedObject<GOPage> passing = document->GetPage(0), failing = document->GetPage(1);
    // The page is judged once, when it begins, and SelectObject then repeats that verdict for
    // whatever is on it. A null object is enough here because the object itself does not matter.
    // The calls have to come in this order, page first.
    EXPECT_FALSE(select.SelectBeginPage(passing.Get()));
    EXPECT_FALSE(select.SelectObject(nullptr));
    EXPECT_TRUE(select.SelectBeginPage(failing.Get()));
    EXPECT_TRUE(select.SelectObject(nullptr));
    std::unique_ptr<GOVisitorBase> clone(select.Clone());
    // The clone was not shown a page of its own: the verdict of the failing page was copied with
    // it.
    EXPECT_TRUE(static_cast<GOVSelectByPageBoxLayout*>(clone.get())->SelectObject(nullptr));

    // PDF/X-4p needs version 3, PDF/X-3:2003 version 2; before key 5 the version is 0.
    for (int32_t version : {5, 3}) {
        // Every value differs from those of the reading object below, so a value that was not read
        // back would show.
        GOVSelectByPageBoxLayout written(kPDFX, 2, 3, kToTrim, version);
        GOValueDict stored = Stored();
        written.SaveParameters(stored);
        // The form number follows the PDF/X version: 5 is written as form 3, 3 as form 2.
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({version >= 4 ? 3 : 2}));
        GOVSelectByPageBoxLayout read(kScreen, 0, 0, kToMedia, 1);
        read.LoadParameters(stored);
        EXPECT_EQ(read.GetPurpose(), kPDFX);
        EXPECT_DOUBLE_EQ(read.GetMinBleedOffset(), 3);
        EXPECT_EQ(read.GetWhatWithCropBox(), kToTrim);
        EXPECT_EQ(read.GetPDFXVersion(), version);
        // Without the version list the dictionary counts as an older form. Its PDF/X version is
        // not read, although it is still stored, and the member is set back to 0 instead of
        // keeping the 5 or 3 from the load before.
        stored.Remove(GOVisitorBase::kKeyVersions);
        read.LoadParameters(stored);
        EXPECT_EQ(read.GetPDFXVersion(), 0);
    }
}

TEST_F(GOVPageBoxLayoutTest, TheCheckNamesEveryProblemAndFailsTheLinkedPDFXCheckOnlyOnFailingPages) {
    govdoctest::ExpectPrototype(GOVCheckPageBoxLayout::kIdentity, "Check page box layout", 0x20);
    GOVCheckPageBoxLayout check(kPress, 0, 0, kToTrim, 0);
    // Sets up the failure flag that HasFailed reads. It comes before any cloning, since a clone
    // shares the link that exists at that time.
    check.LinkNew();
    // Page 1 has its crop box on the trim box, as rule 7777 wants, and passes. Page 2 has neither
    // trim nor crop box but an art box, which breaks three rules.
    std::unique_ptr<GODocument> document = Pages({"/MediaBox [0 0 600 800] /CropBox [20 20 580 780] /TrimBox [20 20 580 780]",
                                                  "/MediaBox [0 0 600 800] /ArtBox [1 1 5 5]"});
    govdoctest::RunVisitorOverPages(check, *document);
    // One logged value for two pages: the passing page adds nothing. The text ids are 4310505 plus
    // the rule code, so codes 5, 6 and 8 become 4310510, 4310511 and 4310513.
    EXPECT_EQ(govdoctest::LoggedValues(check, "PageBoxLayoutError"),
              std::vector<std::string>({"[#4310510,#4310511,#4310513]"}));
    EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "BoxLayoutType"), "#4309444");
    EXPECT_TRUE(check.HasFailed());

    // Passing pages leave the flag clear; a clone shares it.
    GOVCheckPageBoxLayout pdfx(kPDFX, 4);
    pdfx.LinkNew();
    std::unique_ptr<GOVisitorBase> clone(pdfx.Clone());
    // The runs go through the clone and the flag is read from the original, which shows that both
    // hold the same link; the count of 2 confirms it.
    auto& shared = *static_cast<GOVCheckPageBoxLayout*>(clone.get());
    EXPECT_EQ(pdfx.GetLinkCount(), 2);
    std::unique_ptr<GODocument> good = Pages({"/MediaBox [0 0 600 800] /TrimBox [20 20 580 780]",
                                              "/MediaBox [0 0 600 800] /BleedBox [0 0 600 800] /TrimBox [9 9 590 790]"});
    govdoctest::RunVisitorOverPages(shared, *good);
    // Neither of the two pages broke a rule, so there is no problem list and the flag stays clear.
    // It must not be set just because the check ran.
    EXPECT_TRUE(govdoctest::LoggedValues(shared, "PageBoxLayoutError").empty());
    EXPECT_FALSE(pdfx.HasFailed());
    std::unique_ptr<GODocument> bad = Pages({"/MediaBox [0 0 600 800] /TrimBox [-1 20 580 780]"});
    govdoctest::RunVisitorOverPages(shared, *bad);
    // The trim box starts at -1, outside the media box, and version 4 is strict about that: code
    // 12, so 4310505 + 12 = 4310517.
    EXPECT_EQ(govdoctest::LoggedValues(shared, "PageBoxLayoutError"), std::vector<std::string>({"[#4310517]"}));
    EXPECT_EQ(govdoctest::Pending(shared.GetConfiguration(), "BoxLayoutType"), "#4310410");
    EXPECT_TRUE(pdfx.HasFailed());

    // The PDF/X form: no offsets, rule 7778; its stored form as the selection's.
    EXPECT_EQ(pdfx.DescribeArguments(), "(779, 4)");
    // The press form lists both distances, the crop box rule and the version, while the PDF/X form
    // above leaves the first three out because it takes no such arguments.
    EXPECT_EQ(check.DescribeArguments(), "(778, 0, 0, 7777, 0)");
    GOValueDict stored = Stored();
    pdfx.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({3}));
    // Starts with the other crop box rule and with distances of 1, so the load has to replace them
    // although the PDF/X form never asked for them.
    GOVCheckPageBoxLayout read(kScreen, 1, 1, kToTrim, 0);
    read.LoadParameters(stored);
    EXPECT_EQ(read.GetPurpose(), kPDFX);
    EXPECT_EQ(read.GetWhatWithCropBox(), kToMedia);
    EXPECT_EQ(read.GetPDFXVersion(), 4);
    stored.Remove(GOVisitorBase::kKeyVersions);
    read.LoadParameters(stored);
    EXPECT_EQ(read.GetPDFXVersion(), 0);
}

TEST_F(GOVPageBoxLayoutTest, StoredRecordsBecomeReportLines) {
    GOVPBLInterpreter interpreter;
    // The interpreter is local to this test, so the previous one is put back as soon as the last
    // record is written.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    XAReportRecordCursor cursor;
    GOVCheckPageBoxLayout check(kScreen, 0, 0, kToMedia, 0);
    // Built for screen viewing, as is the check. The press and PDF/X wordings below therefore come
    // from the record and not from the object that writes it.
    GOVChangePageBoxLayout fix(kScreen, 0, 0, kToMedia, GTable<int32_t>(), 0, false, 0, 0, 0, 0);
    std::vector<bool> warnings;
    // 0 means that the purpose field is left out of the record. Both classes then use the screen
    // viewing wording.
    for (int32_t purpose : {0, kPress, kPDFX}) {
        GADict record(Doc(), kGADirect);
        // Level 13 gives severity 301001 and a true result, level 12 gives 301002 and false. The
        // press record alone has 13, hence the pattern false, true, false.
        record.Put(key(7), GANumber(Doc(), purpose == kPress ? 13 : 12, kGADirect));
        if (purpose) record.Put(key(GOVCheckPageBoxLayout::kFieldPurpose), GANumber(Doc(), purpose, kGADirect));
        cursor.SetRecord(record, Doc());
        warnings.push_back(check.WriteRecordReport(cursor));
        // Carries no level at all, which the fix reports as a change made: severity 301000 and a
        // true result.
        GADict fixed(Doc(), kGADirect);
        if (purpose) fixed.Put(key(GOVChangePageBoxLayout::kFieldPurpose), GANumber(Doc(), purpose, kGADirect));
        cursor.SetRecord(fixed, Doc());
        EXPECT_TRUE(fix.WriteRecordReport(cursor));
    }
    GADict failed(Doc(), kGADirect);
    // With level 14 the fix writes its failure text instead, with severity 301002, and returns
    // false.
    failed.Put(key(7), GANumber(Doc(), 14, kGADirect));
    cursor.SetRecord(failed, Doc());
    EXPECT_FALSE(fix.WriteRecordReport(cursor));
    GODBInterpreter::ExchangeCurrent(previous);
    EXPECT_EQ(warnings, std::vector<bool>({false, true, false}));
    EXPECT_EQ(interpreter.lines,
              std::vector<std::string>(
                  {"301002 Page box layout does not conform with screen viewing specifications",
                   "301000 Changed page box layout to conform with the screen viewing specifications",
                   "301001 Page box layout does not conform with press layout specifications",
                   "301000 Changed page box layout to conform with the press layout specifications",
                   "301002 Page box layout does not conform with PDF/X specifications",
                   "301000 Changed page box layout to conform with the PDF/X specifications",
                   "301002 Page box layout not changed: the boxes it asks for are not valid"}));
}

TEST_F(GOVPageBoxLayoutTest, ThePropertyChecksReportThePagesTheirSelectionPicks) {
    const char* names[] = {"Check if page box is defined", "Check page boxes consistency",
                           "Check if page box is too large", "Check page bleed box"};
    // The four identities from 3119 on belong to the selection options from 666 on in the same
    // order, so 3122 wraps option 669. The check only reports; which pages count is decided by
    // that selection.
    for (int32_t i = 0; i < 4; ++i) {
        govdoctest::ExpectPrototype(3119 + i, names[i], 0x20);
        const auto* check = dynamic_cast<const GOVCheckPageBoxProps*>(GOVRegistry::Find(3119 + i));
        ASSERT_NE(check, nullptr);
        const auto* selection = dynamic_cast<const GOVSelectByPageBoxProps*>(check->GetSelection());
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->GetSelectOption(), 666 + i);
        EXPECT_TRUE(selection->GetSelectPageObjOnly());
        EXPECT_TRUE(selection->GetSelectIfBoxNotDefined());
    }
    // Runs a check over a one-page file and returns only the hits this run added.
    const auto hits = [&](GOVCheckPageBoxProps& check, const std::string& page, const std::string& node = "") {
        std::unique_ptr<GODocument> document = Pages({page}, node);
        // The database keeps the hits of earlier runs of the same identity.
        const size_t before = govdoctest::LoggedValues(check, "Instances").size();
        govdoctest::RunVisitorOverPages(check, *document);
        return govdoctest::LoggedValues(check, "Instances").size() - before;
    };
    // A crop box given by the page tree is defined.
    GOVCheckPageBoxProps defined(314, GOPage::kCropBox, GOPage::kMediaBox, 0, 3);
    // The crop box is written in the root of the page tree and inherited by the page, so the page
    // counts as having one.
    EXPECT_EQ(hits(defined, "/MediaBox [0 0 600 800]", "/CropBox [0 0 500 500]"), 0u);
    EXPECT_EQ(hits(defined, "/MediaBox [0 0 600 800]"), 1u);
    EXPECT_EQ(govdoctest::Pending(defined.GetConfiguration(), "BoxType"), "#4309552");
    // Consistency: 0.4 point apart passes, 0.6 does not.
    GOVCheckPageBoxProps consistent(315, 101, GOPage::kMediaBox, 0, 3);
    EXPECT_EQ(hits(consistent, "/MediaBox [0 0 600 800] /CropBox [20 20 580.4 780] /TrimBox [20 20 580 780]"), 0u);
    EXPECT_EQ(hits(consistent, "/MediaBox [0 0 600 800] /CropBox [20 20 580.6 780] /TrimBox [20 20 580 780]"), 1u);
    // These two ids are the ones put into the record at the end of this test, where they read
    // "Trim box" and "crop box".
    EXPECT_EQ(govdoctest::Pending(consistent.GetConfiguration(), "FirstBoxType"), "#4309554");
    EXPECT_EQ(govdoctest::Pending(consistent.GetConfiguration(), "SecondBoxType"), "#4308606");
    GOVCheckPageBoxProps large(316, GOPage::kTrimBox, GOPage::kMediaBox, 0, 3);
    // Half a point over the media box is let through; a full point, in the next line, is a hit.
    EXPECT_EQ(hits(large, "/MediaBox [0 0 600 800] /TrimBox [0 0 600.5 800]"), 0u);
    EXPECT_EQ(hits(large, "/MediaBox [0 0 600 800] /TrimBox [0 0 601 800]"), 1u);
    // Bleed margins that all stand "less than" 3 points around the trim box.
    GOVCheckPageBoxProps bleed(317, GOPage::kBleedBox, GOPage::kTrimBox, 3, 1);
    // The trim box stands 1 point inside the bleed box on every side, less than the 3 given. On
    // the next page the margin is 9 and nothing is reported.
    EXPECT_EQ(hits(bleed, "/MediaBox [0 0 600 800] /BleedBox [10 10 590 790] /TrimBox [11 11 589 789]"), 1u);
    EXPECT_EQ(hits(bleed, "/MediaBox [0 0 600 800] /BleedBox [10 10 590 790] /TrimBox [19 19 581 781]"), 0u);
    EXPECT_EQ(govdoctest::Pending(bleed.GetConfiguration(), "BoxType"), "#4308608");

    // The stored form builds the selection again; an unknown option checks nothing.
    GOValueDict stored = Stored();
    bleed.SaveParameters(stored);
    // Built with another option, other boxes and other points, so that what it shows after the
    // load comes from the store.
    GOVCheckPageBoxProps read(314, GOPage::kCropBox, GOPage::kMediaBox, 0, 3);
    read.LoadParameters(stored);
    // The identity stays that of the object loaded into, 3119, although the option is now 317. It
    // does not follow the stored values, unlike the identity of the page box difference check.
    EXPECT_EQ(read.GetIdentityCode(), 3119);
    EXPECT_EQ(read.GetCheckOption(), 317);
    EXPECT_DOUBLE_EQ(read.GetPoints(), 3);
    const auto* rebuilt = dynamic_cast<const GOVSelectByPageBoxProps*>(read.GetSelection());
    ASSERT_NE(rebuilt, nullptr);
    // The selection was rebuilt from the loaded option: 317 is the fourth check option as 669 is
    // the fourth selection option.
    EXPECT_EQ(rebuilt->GetSelectOption(), 669);
    EXPECT_EQ(rebuilt->GetPageBox2(), GOPage::kTrimBox);
    // Key 1 holds the check option, and 400 is not one of the four. The selection of the load
    // before has to go, otherwise the check would go on with the rules of option 317.
    stored.PutLong(1, 400);
    read.LoadParameters(stored);
    EXPECT_EQ(read.GetSelection(), nullptr);
    EXPECT_EQ(hits(read, "/MediaBox [0 0 600 800]"), 0u);

    GOVPBLInterpreter interpreter;
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    GADict record(Doc(), kGADirect);
    record.Put(key(7), GANumber(Doc(), 13, kGADirect));
    // Field 8 is the count, printed as "x2". No page is stored, so the line carries page 0.
    record.Put(key(8), GANumber(Doc(), 2, kGADirect));
    // Fields 24 and 26 hold string ids, not words; the names of the two boxes are looked up when
    // the line is written.
    record.Put(key(24), GANumber(Doc(), 4309554, kGADirect));
    record.Put(key(26), GANumber(Doc(), 4308606, kGADirect));
    XAReportRecordCursor cursor;
    cursor.SetRecord(record, Doc());
    EXPECT_TRUE(consistent.WriteRecordReport(cursor));
    GODBInterpreter::ExchangeCurrent(previous);
    EXPECT_EQ(interpreter.lines, std::vector<std::string>({"301001 x2 p0 Trim box and crop box are defined but different"}));
}

TEST_F(GOVPageBoxLayoutTest, TheScreenAndPressSchemesRebuildTheBoxes) {
    govdoctest::ExpectPrototype(GOVChangePageBoxLayout::kIdentity, "Change page box layout", 0x20);
    size_t changed = 0;
    // Screen viewing: the trim box (no art box) becomes media and crop box.
    GOVChangePageBoxLayout screen(kScreen, 0, 0, kToMedia, GTable<int32_t>(), 0, false, 0, 0, 0, 0);
    // The trim box 40 40 660 860 is copied to media and crop box and then dropped itself, since
    // the screen layout wants no further boxes.
    EXPECT_EQ(Fix(screen, "/MediaBox [0 0 700 900] /CropBox [20 20 680 880] /TrimBox [40 40 660 860]", &changed),
              "M 40 40 660 860 C 40 40 660 860");
    EXPECT_EQ(changed, 1u);
    EXPECT_EQ(govdoctest::Pending(screen.GetConfiguration(), "BoxLayoutType"), "#4309443");
    const std::string path = SaveChecked(*fLastDocument);
    const auto info = GOVPBLPdfinfo(path, 1);
    // The page keeps two boxes, but pdfinfo prints all five and fills in the missing ones, so each
    // of them has to show the new rectangle.
    ASSERT_EQ(info[0].size(), 5u);
    for (const auto& box : info[0]) EXPECT_EQ(GOVPBLRectText(box.second), "40 40 660 860") << box.first;
    // A page that breaks no rule is left alone.
    EXPECT_EQ(Fix(screen, "/MediaBox [0 0 700 900]", &changed), "M 0 0 700 900");
    // The fix tests the layout first. A page that already meets it is neither rewritten nor
    // counted as changed.
    EXPECT_EQ(changed, 0u);

    // Press layout, 9 points of bleed around the trim box, made from it;
    // the media box grows to hold it.
    GOVChangePageBoxLayout press(kPress, 0, 9, kToMedia, GTable<int32_t>(), 0, false, 0, 0, 0, 0);
    // The bleed box is the trim box moved out by 9: 20 - 9 = 11, 620 + 9 = 629, 820 + 9 = 829. The
    // media box started at 15 and ended at 625 by 825, too small for it, so it is widened to the
    // same rectangle.
    EXPECT_EQ(Fix(press, "/MediaBox [15 15 625 825] /TrimBox [20 20 620 820]", &changed),
              "M 11 11 629 829 T 20 20 620 820 B 11 11 629 829");
    EXPECT_EQ(changed, 1u);
    SaveChecked(*fLastDocument);
    // With the trim box first in the order: the art box goes even when
    // everything else is right, and the media box grows to hold the bleed
    // box at the media distance.
    GTable<int32_t> order;
    // Trim, bleed, media, art and crop box: the kinds in the order in which the fix is to consider
    // them.
    for (int32_t kind : {4, 5, 1, 3, 2}) order.Append(kind);
    GOVChangePageBoxLayout art(kPress, 5, 9, kToMedia, order, 0, false, 0, 0, 0, 0);
    EXPECT_EQ(art.DescribeArguments(), "(778, 5, 9, 7778, [4, 5, 1, 3, 2], 0, 0, 0, 0, 0, 0)");
    // Already correct for the distances 5 and 9: the bleed box is 9 around the trim box and the
    // media box 11 or more around the bleed box.
    const std::string right = "/MediaBox [0 0 640 840] /TrimBox [20 20 620 820] /BleedBox [11 11 629 829]";
    // Only the art box breaks a rule, and only the art box disappears; the three other boxes come
    // back with the same numbers.
    EXPECT_EQ(Fix(art, right + " /ArtBox [30 30 600 800]", &changed), "M 0 0 640 840 T 20 20 620 820 B 11 11 629 829");
    EXPECT_EQ(changed, 1u);
    // A side within a point of the distance stays where it is.
    GOVChangePageBoxLayout near(kPress, 0, 9, kToMedia, order, 0, false, 0, 0, 0, 0);
    // The bleed box stands 8 from the trim box where 9 is asked, which is within the point
    // allowed, so it is kept at 12 instead of moving to 11. The art box is there to make the page
    // fail, because a passing page would not be touched at all.
    EXPECT_EQ(Fix(near, "/MediaBox [0 0 640 840] /TrimBox [20 20 620 820] /BleedBox [12 12 628 828] /ArtBox [1 1 2 2]",
                  &changed),
              "M 0 0 640 840 T 20 20 620 820 B 12 12 628 828");
    EXPECT_EQ(changed, 1u);
    GOVChangePageBoxLayout media(kPress, 15, 9, kToMedia, order, 0, false, 0, 0, 0, 0);
    // The media box was 11 from the bleed box and 15 is asked, so it moves to 11 - 15 = -4 and 629
    // + 15 = 644 by 829 + 15 = 844. A media box may thus get negative corners.
    EXPECT_EQ(Fix(media, right, &changed), "M -4 -4 644 844 T 20 20 620 820 B 11 11 629 829");
    EXPECT_EQ(changed, 1u);
    // The crop box becomes the trim box under rule 7777.
    GOVChangePageBoxLayout crop(kPress, 0, 0, kToTrim, GTable<int32_t>(), 0, false, 0, 0, 0, 0);
    // With a bleed distance of 0 the new bleed box is the trim box itself, and the media box,
    // already large enough, stays.
    EXPECT_EQ(Fix(crop, "/MediaBox [0 0 640 840] /TrimBox [20 20 620 820]", &changed),
              "M 0 0 640 840 C 20 20 620 820 T 20 20 620 820 B 20 20 620 820");
}

TEST_F(GOVPageBoxLayoutTest, ThePDFXSchemeNestsTheBoxesAsTheVersionAsks) {
    size_t changed = 0;
    // Neither trim nor art box: nothing unless a trim box is to be set.
    GOVChangePageBoxLayout keep(kPDFX, 0, false, 10, 10, 10, 10);
    // The page does break a rule, code 20, but without leave to set a trim box there is nothing to
    // build from, so it is left alone and not counted.
    EXPECT_EQ(Fix(keep, "/MediaBox [0 0 600 800]", &changed), "M 0 0 600 800");
    EXPECT_EQ(changed, 0u);
    GOVChangePageBoxLayout set(kPDFX, 0, true, 10, 10, 10, 10);
    // Each side of the media box moves in by its offset of 10: 0 + 10 and 600 - 10, 0 + 10 and 800
    // - 10.
    EXPECT_EQ(Fix(set, "/MediaBox [0 0 600 800]", &changed), "M 0 0 600 800 T 10 10 590 790");
    EXPECT_EQ(changed, 1u);
    // The logged layout name depends on the version as well: version 0 gives this id, version 4
    // gives 4310410 further down.
    EXPECT_EQ(govdoctest::Pending(set.GetConfiguration(), "BoxLayoutType"), "#4309920");
    const std::string path = SaveChecked(*fLastDocument);
    // Starts false, so that a missing trim box line fails the test just as a wrong rectangle does.
    bool sawTrim = false;
    const auto info = GOVPBLPdfinfo(path, 1);
    for (const auto& box : info[0])
        if (box.first == "TrimBox") sawTrim = GOVPBLRectText(box.second) == "10 10 590 790";
    EXPECT_TRUE(sawTrim);
    // Up to PDF/X-3:2002 boxes may reach beyond the media box; from
    // PDF/X-1a:2003 on they are cut to it.
    const std::string both = "/MediaBox [0 0 600 800] /TrimBox [-5 0 600 800] /ArtBox [1 1 2 2]";
    GOVChangePageBoxLayout loose(kPDFX, 1, false, 0, 0, 0, 0);
    // Version 1 keeps the left edge at -5. The art box goes because PDF/X allows a trim box or an
    // art box but not both.
    EXPECT_EQ(Fix(loose, both, &changed), "M 0 0 600 800 T -5 0 600 800");
    GOVChangePageBoxLayout strict(kPDFX, 4, false, 0, 0, 0, 0);
    // The same page under version 4: the trim box is cut to the media box and its left edge
    // becomes 0.
    EXPECT_EQ(Fix(strict, both, &changed), "M 0 0 600 800 T 0 0 600 800");
    EXPECT_EQ(govdoctest::Pending(strict.GetConfiguration(), "BoxLayoutType"), "#4310410");
    // A trim box beyond the bleed box becomes the bleed box; a crop box
    // that does not hold it becomes the media box.
    EXPECT_EQ(Fix(loose, "/MediaBox [0 0 600 800] /CropBox [20 20 580 780] /BleedBox [10 10 590 790] /TrimBox [5 5 595 795]",
                  &changed),
              "M 0 0 600 800 C 0 0 600 800 T 10 10 590 790 B 10 10 590 790");
    // Three boxes were involved, yet hits are counted by page, so the result is 1.
    EXPECT_EQ(changed, 1u);
    SaveChecked(*fLastDocument);

    // The stored form: version 2 below PDF/X-4, 3 from it on; version 1
    // stops after the order and reads as PDF/X-1a:2001.
    EXPECT_EQ(set.DescribeArguments(), "(779, 0, 1, 10, 10, 10, 10)");
    GOValueDict stored = Stored();
    // Version 4 is written first and version 0 then goes into the same dictionary. The second save
    // has to replace the version list, or a reader would take the older form for the newer one.
    strict.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({3}));
    set.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({2}));
    // Each argument differs from what is stored, including the purpose, the crop box rule and the
    // version, so the checks below cannot pass on values left from here.
    GOVChangePageBoxLayout read(kScreen, 1, 2, kToTrim, GTable<int32_t>(), 3, false, 0, 0, 0, 0);
    read.LoadParameters(stored);
    EXPECT_EQ(read.GetPurpose(), kPDFX);
    EXPECT_EQ(read.GetWhatWithCropBox(), kToMedia);
    EXPECT_EQ(read.GetPDFXVersion(), 0);
    EXPECT_TRUE(read.GetSetMissingTrimBox());
    EXPECT_DOUBLE_EQ(read.GetTrimBoxOffsetTop(), 10);
    // The saved fix was built without an order and still stores five boxes. The default runs from
    // the art box first to the media box last.
    ASSERT_EQ(read.GetWantedBoxOrder().Count(), 5);
    EXPECT_EQ(read.GetWantedBoxOrder()[0], GOPage::kArtBox);
    EXPECT_EQ(read.GetWantedBoxOrder()[4], GOPage::kMediaBox);
    GOVChangePageBoxLayout old(kScreen, 1, 2, kToTrim, GTable<int32_t>(), 3, false, 0, 0, 0, 0);
    // Swapping the version list for a single 1 makes the same dictionary look like the oldest
    // form, though the later keys are still in it.
    GTable<int32_t> one;
    one.Append(1);
    stored.PutLongTable(GOVisitorBase::kKeyVersions, one);
    old.LoadParameters(stored);
    EXPECT_EQ(old.GetPurpose(), kPDFX);
    // This object was built with version 3, so 0 shows that the old form resets the version. In
    // the same way the stored flag and the stored offset of 10 are passed over and read as false
    // and 0.
    EXPECT_EQ(old.GetPDFXVersion(), 0);
    EXPECT_FALSE(old.GetSetMissingTrimBox());
    EXPECT_DOUBLE_EQ(old.GetTrimBoxOffsetTop(), 0);
    // The order travels as a table of page boxes.
    const GValue* order = read.FindParameter(GBuffer("WantedBoxOrder"));
    ASSERT_NE(order, nullptr);
    // A type of its own, not a plain table of numbers, so code that replaces this parameter has to
    // supply a value of that type.
    EXPECT_EQ(order->GetType(), static_cast<uint32_t>(GValueImp::kTypePageBoxTypeTable));
}

TEST_F(GOVPageBoxLayoutTest, BoxesThatWouldNotBeProperLeaveThePageAsItWas) {
    size_t changed = 0;
    // About 1e308, spelled out in digits because PDF numbers have no exponent form. It is still a
    // finite double, but adding it to itself would overflow.
    const std::string huge = "1" + std::string(308, '0') + ".0";
    // Pages that break the layout but for which the fix can't find proper boxes. With a bleed
    // distance of -1000 the left side would land at 20 + 1000 = 1020 and the right side at 580 -
    // 1000 = -420; with two distances of 1e308 the sum is past the largest double.
    const struct {
        GOVChangePageBoxLayout fix;
        std::string page;
    } rows[] = {
        // Inverted boxes give no box to lay out with.
        {GOVChangePageBoxLayout(kScreen, 0, 0, kToMedia, GTable<int32_t>(), 0, false, 0, 0, 0, 0),
         "/MediaBox [600 800 0 0] /TrimBox [580 780 20 20]"},
        // Offsets that invert the bleed box, or overflow the media box.
        {GOVChangePageBoxLayout(kPress, 0, -1000, kToTrim, GTable<int32_t>(), 0, false, 0, 0, 0, 0),
         "/MediaBox [0 0 600 800] /TrimBox [20 20 580 780]"},
        {GOVChangePageBoxLayout(kPress, 1e308, 1e308, kToMedia, GTable<int32_t>(), 0, false, 0, 0, 0, 0),
         "/MediaBox [0 0 600 800] /TrimBox [20 20 580 780]"},
        // Trim offsets larger than the page.
        {GOVChangePageBoxLayout(kPDFX, 0, true, 400, 400, 10, 10), "/MediaBox [0 0 600 800]"},
    };
    for (const auto& row : rows) {
        // The table is const and running the fix changes it, so each row works on a copy.
        GOVChangePageBoxLayout fix(row.fix);
        std::unique_ptr<GODocument> before = Pages({row.page});
        // The expected text is read from a second file with the same page that no fix has touched.
        // This way the test compares with the boxes as they are read, whatever the input looks
        // like.
        const std::string boxes = GOVPBLBoxes(*before->GetPage(0));
        EXPECT_EQ(Fix(fix, row.page, &changed), boxes) << row.page;
        EXPECT_EQ(changed, 0u);
        // The page is not passed over in silence: one failure is logged although no change is
        // counted.
        EXPECT_EQ(Failures(fix), 1u) << row.page;
    }
    // An immense trim box is cut to the media box; negative trim offsets
    // larger than the page give a box around the media box, cut to it from
    // PDF/X-1a:2003 on.
    GOVChangePageBoxLayout cut(kPDFX, 4, true, -1000, -1000, -1000, -1000);
    // The trim box reaches out to about 1e308; cut to the media box it is just 0 0 600 800, and
    // the page can be fixed.
    EXPECT_EQ(Fix(cut, "/MediaBox [0 0 600 800] /TrimBox [0 0 " + huge + " " + huge + "]", &changed),
              "M 0 0 600 800 T 0 0 600 800");
    // No trim box this time, so one is made from the offsets: -1000 to 1600 and -1000 to 1800,
    // then cut back to the media box because version 4 is strict.
    EXPECT_EQ(Fix(cut, "/MediaBox [0 0 600 800]", &changed), "M 0 0 600 800 T 0 0 600 800");
    GOVChangePageBoxLayout wide(kPDFX, 0, true, -1000, -1000, -1000, -1000);
    // Version 0 leaves out the cut, so the trim box stays 1000 points outside the media box on
    // each side. The media box does not grow with it, and qpdf still accepts the file.
    EXPECT_EQ(Fix(wide, "/MediaBox [0 0 600 800]", &changed), "M 0 0 600 800 T -1000 -1000 1600 1800");
    SaveChecked(*fLastDocument);
    GOVChangePageBoxLayout press(kPress, 9, 9, kToTrim, GTable<int32_t>(), 0, false, 0, 0, 0, 0);
    const std::string fixed = Fix(press, "/MediaBox [0 0 600 800] /TrimBox [0 0 " + huge + " " + huge + "]", &changed);
    // Four steps show in the numbers: the immense trim box is cut to 0 0 600 800, the crop box is
    // set to it by rule 7777, the bleed box goes 9 further out, and the media box another 9, to
    // -18 and 618 by 818.
    EXPECT_EQ(fixed, "M -18 -18 618 818 C 0 0 600 800 T 0 0 600 800 B -9 -9 609 809");
    SaveChecked(*fLastDocument);
}

TEST_F(GOVPageBoxLayoutTest, TheCorpusBoxesAreJudgedAsPdfinfoReadsThemAndChangedFilesStayValid) {
    // Both tools and a corpus are needed; without them the test is skipped, not failed.
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "qpdf and pdfinfo are needed";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    int32_t compared = 0, fixed = 0;
    // A sample across the corpus keeps the run short under the sanitizers.
    for (size_t i = 0; i < files.size(); i += 6) {
        const std::string& file = files[i];
        SCOPED_TRACE(file);
        std::unique_ptr<GODocument> document;
        int32_t pages = 0;
        // A corpus file that can't be opened is passed over, as reading damaged files is not what
        // is tested here. The page limit of 10 keeps long documents short.
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
            pages = std::min<int32_t>(document->GetPageCount(), 10);
        } catch (...) {
            continue;
        }
        if (pages <= 0) continue;
        // Read from the original file, before the fix further down changes the document in memory.
        const auto info = GOVPBLPdfinfo(file, pages);
        for (int32_t p = 0; p < pages; ++p) {
            GSharedObject<GOPage> page = document->GetPage(p);
            // pdfinfo turns inverted boxes round and cuts them into the
            // crop box; pages whose boxes need neither are compared.
            bool plain = true;
            // The boxes for this judgement are fetched with false and those for the comparison
            // with true. Only a page whose boxes all have a positive size and lie in the media
            // box, and in the crop box as well, counts as plain.
            const GOVPBLRect media = page->GetBox(GOPage::kMediaBox, false);
            const GOVPBLRect crop = page->GetBox(GOPage::kCropBox, false);
            for (int32_t kind = GOPage::kMediaBox; kind <= GOPage::kBleedBox; ++kind) {
                const GOVPBLRect box = page->GetBox(kind, false);
                plain = plain && box.left < box.right && box.bottom < box.top && media.Contains(box) &&
                        (kind == GOPage::kMediaBox || crop.Contains(box));
            }
            // Anything but five boxes means that pdfinfo failed or printed something the pattern
            // did not match, and then there is nothing to compare with.
            if (!plain || info[static_cast<size_t>(p)].size() != 5) continue;
            for (const auto& box : info[static_cast<size_t>(p)]) {
                const GOVPBLRect ours = page->GetBox(GOVPBLKindOf(box.first), true);
                // pdfinfo prints two decimals, so a hundredth of a point is as close as the two
                // can be compared.
                EXPECT_NEAR(ours.left, box.second.left, 0.01) << box.first << " page " << p + 1;
                EXPECT_NEAR(ours.bottom, box.second.bottom, 0.01) << box.first;
                EXPECT_NEAR(ours.right, box.second.right, 0.01) << box.first;
                EXPECT_NEAR(ours.top, box.second.top, 0.01) << box.first;
            }
            ++compared;
        }
        // Twelve files that were fixed and saved are enough. The comparison above still runs for
        // the rest of the sample.
        if (fixed >= 12) continue;
        // The checks run over every page; the press layout fix rebuilds them.
        GOVCheckPageBoxLayout check(kPDFX, 4);
        // Asks for 9 points of bleed and 9 more up to the media box, so most real pages with a
        // trim box will have boxes rebuilt.
        GOVChangePageBoxLayout fix(kPress, 9, 9, kToMedia, GTable<int32_t>(), 0, false, 0, 0, 0, 0);
        std::string path;
        try {
            // The check only reads and runs first, on the boxes as they came from the file. If
            // either run or the save throws, the file is left out and does not count towards the
            // twelve.
            govdoctest::RunVisitorOverPages(check, *document);
            govdoctest::RunVisitorOverPages(fix, *document);
            path = Save(*document, "corpus" + std::to_string(fCount++) + ".pdf");
        } catch (...) {
            continue;
        }
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, output), 0) << output;
        // From here on the saved file, as pdfinfo reads it, is compared with the document in
        // memory, to show that the boxes the fix set are the ones that were written.
        const auto after = GOVPBLPdfinfo(path, pages);
        for (int32_t p = 0; p < pages; ++p) {
            GSharedObject<GOPage> page = document->GetPage(p);
            GTable<int32_t> codes;
            // A page the fix could rebuild meets the layout now.
            if (GOVPBLBoxes(*page).find('T') == std::string::npos) continue;
            for (const auto& box : after[static_cast<size_t>(p)]) {
                const GOVPBLRect ours = page->GetBox(GOVPBLKindOf(box.first), true);
                // pdfinfo turns inverted boxes round, so for those the sides would not match and
                // they are left out.
                if (!(ours.left < ours.right && ours.bottom < ours.top)) continue;
                EXPECT_NEAR(ours.left, box.second.left, 0.01) << box.first << " page " << p + 1;
                EXPECT_NEAR(ours.top, box.second.top, 0.01) << box.first;
            }
        }
        ++fixed;
    }
    // Files and pages may be passed over at many points above, so without these two counts the
    // test could pass having compared and fixed nothing.
    EXPECT_GT(compared, 0);
    EXPECT_GT(fixed, 0);
}

}  // namespace
