// The page content counts and page checks: empty pages inside a box, the
// number of paths on a page, the page count with its parities and
// multiples, the page scaling factor, pre-separated pages; the XY scaling
// difference of images, also under forms and turns; their report lines;
// and, over the corpus, page counts against pdfinfo and image scalings
// against pdfimages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GException.h"
#include "GMatrixBase.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOPage.h"
#include "GOVCheckEmptyPages.h"
#include "GOVCheckNumPages.h"
#include "GOVCheckNumberOfPathsOnPage.h"
#include "GOVCheckScalingFactor.h"
#include "GOVCheckSeparatedPage.h"
#include "GOVCheckXYScalingDifference.h"
#include "GOVDocumentTestSupport.h"
#include "GOVPageGeometryTestSupport.h"
#include "GOVPageTestPages.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GString.h"
#include "GValue.h"
#include "OvTestSupport.h"
#include "XAReportRecordCursor.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"

namespace {


// The numbers recorded under the name in the visitor's configuration.
std::vector<double> GOVPCNumbers(GOVisitorBase& visitor, const std::string& name) {
    std::vector<double> out;
    // With no current database the answer is empty, the same as for a name under which nothing was
    // recorded.
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!database) return out;
    // The cast drops recorded values that are not numbers, so the result can be shorter than the
    // list of records.
    for (const grtest::RecordedValue& recorded : grtest::Recorded(*database, visitor.GetConfiguration()))
        if (const auto* number = dynamic_cast<const GrValueNumber*>(recorded.value))
            if (recorded.name == name) out.push_back(number->GetValue());
    return out;
}

// A 100 by 100 grey image as object 5 of the fixtures, placed as /Im.
const char* const kGOVPCResources = "<< /XObject << /Im 5 0 R /Fm 6 0 R >> >>";

}  // namespace

// Builds the small files the checks run over, together with the empty dictionaries and report
// records used for their stored forms and report lines. The file-building methods end in the first
// `Content`.
class GOVPageContentChecksTest : public govgeometry::GeometryTest {
protected:
    // One page per entry (media box 200 x 200 unless given); objects 5 and
    // 6 are an image of `width` x `height` pixels and a form of matrix
    // `form` that places it, on single-page files.
    std::unique_ptr<GODocument> Content(const std::vector<govpages::PageSpec>& pages, int width = 100,
                                        int height = 100, const std::string& form = "1 0 0 1 0 0") {
        // A copy, because a media box is appended to each entry whose text names none.
        std::vector<govpages::PageSpec> all = pages;
        for (auto& page : all)
            if (page.dict.find("/MediaBox") == std::string::npos) page.dict += " /MediaBox [0 0 200 200]";
        std::vector<std::string> extra;
        // The resources name objects 5 and 6 by fixed number, and those numbers are the image and
        // the form on a one-page file. A file of several pages gets neither the two objects nor
        // the resources, so its content must not use /Im or /Fm.
        if (all.size() == 1) {
            // Grey at 8 bits is one byte per pixel, so the data is width times height bytes. The
            // cast comes before the product, which is then not computed in int.
            extra.push_back(govfixture::Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                                                   " /Height " + std::to_string(height) +
                                                   " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                               std::string(static_cast<size_t>(width) * height, '\x80')));
            // The form draws the image 100 by 100 units, so the form's matrix alone decides how
            // unequal the two directions are on the page.
            extra.push_back(govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Matrix [" + form +
                                                   "] /Resources << /XObject << /Im 5 0 R >> >>",
                                               "q 100 0 0 100 0 0 cm /Im Do Q"));
        }
        // The running count gives each document its own file name, so a test can keep several open
        // at once.
        return Open("content" + std::to_string(fCount++) + ".pdf",
                    govpages::Objects(all, all.size() == 1 ? kGOVPCResources : "<< >>", extra));
    }
    // One page by construction, so the content may place /Im and /Fm.
    std::unique_ptr<GODocument> Content(const std::string& content, const std::string& dict = "") {
        return Content({govpages::PageSpec{dict, content}});
    }
    // These pages are not empty: each one fills a unit square.
    static std::vector<govpages::PageSpec> Blank(int count) {
        return std::vector<govpages::PageSpec>(count, govpages::PageSpec{"", "0 0 1 1 re f"});
    }
    GOValueDict Dict() {
        GOValueDict stored;
        stored.SetDict(GADict(Doc(), kGADirect));
        return stored;
    }
    // A report record as the cursor reads it: the level under key 7 and the count under key 8. In
    // the tests below level 13 gives lines starting 301001 and level 14 lines starting 301002.
    GADict Record(int32_t level, int32_t count) {
        GADict dict(Doc(), kGADirect);
        dict.Put(GName(XAReportRecordCursor::EncodeKey(7)), GANumber(Doc(), level, kGADirect));
        dict.Put(GName(XAReportRecordCursor::EncodeKey(8)), GANumber(Doc(), count, kGADirect));
        return dict;
    }
};

TEST_F(GOVPageContentChecksTest, EmptyPagesCanIgnoreWhatLiesOutsideABox) {
    // A white rectangle outside the trim box; a page without content; a
    // rectangle across the trim box's edge.
    std::unique_ptr<GODocument> document =
        Content({govpages::PageSpec{"/TrimBox [20 20 180 180]", "1 g 0 0 10 10 re f"},
                 govpages::PageSpec{"", ""},
                 govpages::PageSpec{"/TrimBox [20 20 180 180]", "1 g 10 10 20 20 re f"}});
    // Page 1 paints from 0 to 10, wholly outside a trim box that starts at 20, so it counts as
    // empty. Page 3 paints from 10 to 30 and reaches into the box, so it does not.
    EXPECT_EQ(Run(GOVCheckEmptyPages(1, GOPage::kTrimBox), *document, 4301128).pages, "1 2");
    // With the flag at 0 the place of an object no longer matters, and a white rectangle is
    // content like any other: page 2 alone is empty.
    EXPECT_EQ(Run(GOVCheckEmptyPages(0, GOPage::kMediaBox), *document, 4301021).pages, "2");
    GOVCheckEmptyPages inside(1, GOPage::kTrimBox);
    govdoctest::RunVisitorOverPages(inside, *document);
    // The box goes with each hit as the id of its word ("trim box").
    EXPECT_EQ(govdoctest::LoggedValues(inside, "PageBox"), (std::vector<std::string>{"#4308608", "#4308608"}));
}

TEST_F(GOVPageContentChecksTest, EmptyPagesStoreTheirBoxAndReadOnlyComplete) {
    GOVCheckEmptyPages check(1, GOPage::kBleedBox);
    GOValueDict stored = Dict();
    check.SaveParameters(stored);
    // Starts from values other than the stored ones, so the comparison below can pass only if both
    // were read.
    GOVCheckEmptyPages back(0, 1);
    back.LoadParameters(stored);
    EXPECT_EQ(back.DescribeArguments(), "(1, 5)");
    // One key alone in a version-1 record gives the defaults.
    GOValueDict half = Dict();
    // `back` still holds (1, 5) from the load before. The (0, 1) expected below shows that an
    // incomplete record resets both values instead of leaving the old ones or taking the one key
    // present.
    half.PutBool(1, true);
    back.LoadParameters(half);
    EXPECT_EQ(back.DescribeArguments(), "(0, 1)");
    back.SetParameter(GBuffer("PageBox"), GValue(GOPage::kArtBox));
    // An int32 is not read as a bool: the flag ends at 0 in spite of the 1 given, while the box,
    // given with its proper type, becomes 3.
    back.SetParameter(GBuffer("IgnoreObjectsOutsidePageBox"), GValue(int32_t(1)));
    back.ApplyParameters();
    EXPECT_EQ(back.DescribeArguments(), "(0, 3)");
    govdoctest::ExpectPrototype(1191, "Check for Empty Pages", 127008);
}

TEST_F(GOVPageContentChecksTest, PathsOnAPageBreakingTheRequirementAreReported) {
    // Each "re f" pair counts as one path, so this page has exactly 100 and sits on the boundary
    // of the comparisons below.
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += "0 0 1 1 re f\n";
    std::unique_ptr<GODocument> document = Content({govpages::PageSpec{"", hundred},
                                                   govpages::PageSpec{"", "0 0 1 1 re f"}});
    // "less than" 100: the page of 100 paths breaks it.
    EXPECT_EQ(Run(GOVCheckNumberOfPathsOnPage(1, 100), *document, 4301116).pages, "1");
    // 100 is less than 101, so the requirement is met and nothing is reported.
    EXPECT_EQ(Run(GOVCheckNumberOfPathsOnPage(1, 101), *document, 4301116).pages, "");
    // Code 3 requires "equal to": the page with one path meets it, the page with 100 does not.
    EXPECT_EQ(Run(GOVCheckNumberOfPathsOnPage(3, 1), *document, 4301116).pages, "1");
    // Code 6 requires "more than": 100 exceeds 50, and the single path of page 2 does not.
    EXPECT_EQ(Run(GOVCheckNumberOfPathsOnPage(6, 50), *document, 4301116).pages, "2");
    // A code outside 1 to 6 reports nothing.
    EXPECT_EQ(Run(GOVCheckNumberOfPathsOnPage(9, 50), *document, 4301116).pages, "");
    // The opposite is the comparison that holds when the requirement is broken: what is not less
    // than (1) is more than or equal to (5), and what is not "not equal to" (4) is equal to (3).
    EXPECT_EQ(GOVCheckNumberOfPathsOnPage::Opposite(1), 5);
    EXPECT_EQ(GOVCheckNumberOfPathsOnPage::Opposite(4), 3);
    GString description;
    // The description words the requirement itself, not its breach.
    GOVCheckNumberOfPathsOnPage(1, 100).GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Number of paths on page must be less than 100");
    GOVCheckNumberOfPathsOnPage wrong(2, 7);
    // A bool is not read as an operator, and the 2 held before does not survive it: the operator
    // falls to 0 while the reference stays 7.
    wrong.SetParameter(GBuffer("CompareOperator"), GValue(true));
    wrong.ApplyParameters();
    EXPECT_EQ(wrong.DescribeArguments(), "(0, 7)");
}

TEST_F(GOVPageContentChecksTest, PageCountsBreakComparisonsParitiesAndMultiples) {
    // The codes state a requirement and a hit means it is broken. Code 9 wants a multiple: 7
    // leaves 3 over 4 and hits, while a reference of 0 gives no hit. Code 8 wants an even count
    // and 7 an odd one; the count -1 must still be seen as odd, although its remainder by 2 is -1
    // in C++. The unknown code 0 never hits.
    const struct {
        int32_t code, reference, count;
        bool hit;
    } cases[] = {
        {9, 4, 7, true}, {9, 0, 7, false}, {9, 7, 7, false}, {8, 0, 6, false}, {7, 0, 6, true}, {7, 0, 7, false},
        {1, 7, 7, true}, {1, 8, 7, false}, {2, 7, 7, false}, {3, 7, 6, true}, {4, 7, 7, true}, {5, 8, 7, true},
        {6, 7, 7, true}, {6, 6, 7, false}, {8, 0, -1, true}, {0, 1, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GOVCheckNumPages::IsHit(c.code, c.reference, c.count), c.hit) << c.code << " " << c.reference;
    std::unique_ptr<GODocument> seven = Content(Blank(7));
    // The page count belongs to the document, so the hit is counted there and not against a page.
    EXPECT_EQ(Run(GOVCheckNumPages(9, 4), *seven, 4301117).documentHits, 1);
    EXPECT_EQ(Run(GOVCheckNumPages(9, 0), *seven, 4301117).documentHits, 0);
    std::unique_ptr<GODocument> six = Content(Blank(6));
    EXPECT_EQ(Run(GOVCheckNumPages(8, 0), *six, 4301122).documentHits, 0);
    EXPECT_EQ(Run(GOVCheckNumPages(7, 0), *six, 4301122).documentHits, 1);

    govgeometry::LineInterpreter interpreter;
    // Report lines go to the current interpreter, so a collecting one is put in its place. The
    // previous one must be restored before the local object ends, or the current pointer would
    // dangle; the checks in between are EXPECTs, which do not leave the test early.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    XAReportRecordCursor cursor;
    cursor.SetRecord(Record(13, 1), Doc());
    // The return value follows the record here: true for level 13, false for level 14.
    EXPECT_TRUE(GOVCheckNumPages(7, 0).WriteRecordReport(cursor));
    cursor.SetRecord(Record(14, 1), Doc());
    EXPECT_FALSE(GOVCheckNumPages(1, 4).WriteRecordReport(cursor));
    EXPECT_FALSE(GOVCheckNumPages(9, 4).WriteRecordReport(cursor));
    GODBInterpreter::ExchangeCurrent(previous);
    // The lines word what was found, the opposite of the requirement: code 7 asks for an odd count
    // and reports "is even", code 1 asks for "less than" and reports "more than or equal to".
    EXPECT_EQ(interpreter.lines,
              (std::vector<std::string>{"301001 Number of pages is even", "301002 Number of pages is more than or equal to 4",
                                        "301002 Number of pages is is not a multiple of 4"}));

    GOVCheckNumPages stored(6, 12);
    GOValueDict values = Dict();
    stored.SaveParameters(values);
    EXPECT_EQ(govdoctest::StoredVersions(values), std::vector<int32_t>{2});
    GOVCheckNumPages back(1, 1);
    back.LoadParameters(values);
    EXPECT_EQ(back.DescribeArguments(), "(6, 12)");
}

TEST_F(GOVPageContentChecksTest, ScalingFactorReadsTheUserUnitAsAWholeNumber) {
    std::unique_ptr<GODocument> document =
        Content({govpages::PageSpec{"", "0 0 1 1 re f"}, govpages::PageSpec{"/UserUnit 1", "0 0 1 1 re f"},
                 govpages::PageSpec{"/UserUnit 2.5", "0 0 1 1 re f"}, govpages::PageSpec{"/UserUnit 2", "0 0 1 1 re f"}});
    // Having the key is what counts as use: page 2 is a hit although its unit is 1, and page 1 has
    // no key.
    EXPECT_EQ(Run(GOVCheckScalingFactor(), *document, 4301130).pages, "2 3 4");
    // The second argument chooses between equal to and different from the factor given first. Page
    // 2 has exactly 1, and page 1 without a unit is no hit either.
    EXPECT_EQ(Run(GOVCheckScalingFactor(1, false, true, true), *document, 4301125).pages, "3 4");
    // Now equality with 2 is asked for, and the 2.5 of page 3 is read as 2, so it hits beside page
    // 4.
    EXPECT_EQ(Run(GOVCheckScalingFactor(2, true, true, true), *document, 4301123).pages, "3 4");
    // With the third argument false the check looks for pages without the key.
    EXPECT_EQ(Run(GOVCheckScalingFactor(1, false, false, false), *document, 4301127).pages, "1");
    // A hit fails the PDF/X check it is linked to.
    GOVCheckScalingFactor linked;
    // The link is made before the run, so that a hit during it can reach the linked check.
    linked.LinkNew();
    govdoctest::RunVisitorOverPages(linked, *document);
    EXPECT_TRUE(linked.HasFailed());

    govgeometry::LineInterpreter interpreter;
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    XAReportRecordCursor cursor;
    cursor.SetRecord(Record(14, 1), Doc());
    GOVCheckScalingFactor(3, false, true, true).WriteRecordReport(cursor);
    // With the third argument false the factor 3 does not appear in the line, even though the last
    // argument is true.
    GOVCheckScalingFactor(3, false, false, true).WriteRecordReport(cursor);
    GOVCheckScalingFactor().WriteRecordReport(cursor);
    GODBInterpreter::ExchangeCurrent(previous);
    EXPECT_EQ(interpreter.lines, (std::vector<std::string>{"301002 Page scaling factor is used and is not 3",
                                                           "301002 Page scaling factor is not used",
                                                           "301002 Page scaling factor is used"}));
    GOVCheckScalingFactor stored(4, true, true, true);
    GOValueDict values = Dict();
    stored.SaveParameters(values);
    GOVCheckScalingFactor back;
    back.LoadParameters(values);
    EXPECT_EQ(back.DescribeArguments(), "(4, 1, 1, 1)");
    govdoctest::ExpectPrototype(3306, "Check if page scaling factor is used", 0x40);
}

TEST_F(GOVPageContentChecksTest, SeparatedPagesAreReportedAndFailTheirPDFXCheck) {
    std::unique_ptr<GODocument> document =
        Content({govpages::PageSpec{"", "0 0 1 1 re f"}, govpages::PageSpec{"/SeparationInfo << /DeviceColorant /Cyan >>", ""},
                 govpages::PageSpec{"/SeparationInfo 3", ""}});
    // The presence of the key decides, not its value: page 3 holds a plain number there and is
    // reported too.
    EXPECT_EQ(Run(GOVCheckSeparatedPage(), *document, 4301035).pages, "2 3");
    GOVCheckSeparatedPage linked;
    linked.LinkNew();
    govdoctest::RunVisitorOverPages(linked, *document);
    EXPECT_TRUE(linked.HasFailed());
    govdoctest::ExpectPrototype(3205, "Check for pre-separated pages", 0x0C01FFE0u);
}

TEST_F(GOVPageContentChecksTest, XYScalingCountsOnlyTheLengthsOfTheImagesAxes) {
    // Each axis length is divided by the pixels along it, and the difference is the larger scale
    // over the smaller, less one, in percent: 231/100 over 200/100 is 1.155, so 15.5. Exactly 15
    // does not exceed the limit 15. The quarter turn gives the same 15.5, since lengths are
    // measured and not single matrix entries. At limit 0 a difference of 0.04 passes and 0.06
    // hits, so a little slack is allowed.
    const struct {
        GMatrixBase<double> m;
        int width, height, limit;
        bool hit;
        double difference;
    } cases[] = {
        {GMatrixBase<double>(200, 0, 0, 230, 0, 0), 100, 100, 15, false, 15},
        {GMatrixBase<double>(200, 0, 0, 231, 0, 0), 100, 100, 15, true, 15.5},
        {GMatrixBase<double>(0, 231, -200, 0, 0, 0), 100, 100, 15, true, 15.5},
        {GMatrixBase<double>(200, 0, 0, 100, 0, 0), 100, 50, 15, false, 0},
        {GMatrixBase<double>(100, 0, 0, 100.06, 0, 0), 100, 100, 0, true, 0.06},
        {GMatrixBase<double>(100, 0, 0, 100.04, 0, 0), 100, 100, 0, false, 0.04},
    };
    for (const auto& c : cases) {
        double x = 0, y = 0, difference = 0;
        ASSERT_TRUE(GOVCheckXYScalingDifference::Measure(c.m, c.width, c.height, x, y, difference));
        EXPECT_NEAR(difference, c.difference, 1e-9);
        EXPECT_EQ(GOVCheckXYScalingDifference::IsHit(difference, c.limit), c.hit) << c.m.d;
    }
    double x = 0, y = 0, difference = 0;
    // Where no scale can be formed, `Measure` answers false: an axis of no length, an image
    // without pixels in one direction, a matrix entry that is not a number.
    EXPECT_FALSE(GOVCheckXYScalingDifference::Measure(GMatrixBase<double>(0, 0, 0, 1, 0, 0), 10, 10, x, y, difference));
    EXPECT_FALSE(GOVCheckXYScalingDifference::Measure(GMatrixBase<double>(1, 0, 0, 1, 0, 0), 0, 10, x, y, difference));
    EXPECT_FALSE(GOVCheckXYScalingDifference::Measure(GMatrixBase<double>(NAN, 0, 0, 1, 0, 0), 1, 1, x, y, difference));

    // Placed on a page, and inside a form that scales by 1 x 2.
    std::unique_ptr<GODocument> placed = Content("q 200 0 0 231 0 0 cm /Im Do Q q 200 0 0 230 0 0 cm /Im Do Q");
    // Of the two placements 231 high gives 15.5 and hits, 230 high gives 15 and does not, so one
    // number is recorded.
    GOVCheckXYScalingDifference check(15);
    govdoctest::RunVisitorOverPages(check, *placed);
    EXPECT_EQ(GOVPCNumbers(check, "ScalingDifference"), std::vector<double>{15.5});
    // The scales go with a hit only when the message names them.
    EXPECT_TRUE(GOVPCNumbers(check, "XScaling").empty());
    // The image is 100 by 100 units in the form and 100 by 200 on the page: scales 1 and 2, a
    // difference of 100 percent. The form's matrix must therefore be part of the measurement.
    std::unique_ptr<GODocument> formed = Content({govpages::PageSpec{"", "/Fm Do"}}, 100, 100, "1 0 0 2 0 0");
    GOVCheckXYScalingDifference inForm(15);
    govdoctest::RunVisitorOverPages(inForm, *formed);
    EXPECT_EQ(GOVPCNumbers(inForm, "ScalingDifference"), std::vector<double>{100});

    govgeometry::LineInterpreter interpreter;
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    GADict record = Record(13, 1);
    // The record carries 15.5, while the line expected below says 15 %, without a fraction.
    record.Put(GName(XAReportRecordCursor::EncodeKey(17)), GANumber(Doc(), 15.5, kGADirect));
    XAReportRecordCursor cursor;
    cursor.SetRecord(record, Doc());
    EXPECT_TRUE(GOVCheckXYScalingDifference(15).WriteRecordReport(cursor));
    GODBInterpreter::ExchangeCurrent(previous);
    EXPECT_EQ(interpreter.lines, std::vector<std::string>{"301001 XY scaling difference of image is 15 %"});
    govdoctest::ExpectPrototype(1126, "Check XY scaling difference", 0x4000);
    GOValueDict values = Dict();
    GOVCheckXYScalingDifference(7).SaveParameters(values);
    GOVCheckXYScalingDifference back(15);
    back.LoadParameters(values);
    EXPECT_EQ(back.GetScalingDifferenceLimit(), 7);
}

namespace {

// pdfimages' x-ppi and y-ppi of the images of a file's first pages.
std::vector<std::pair<double, double>> GOVPCPdfimagesPpi(const std::string& path, int lastPage) {
    std::vector<std::pair<double, double>> out;
    std::string text;
    // A failing tool gives an empty list, which the caller treats like a file without images.
    if (ovtest::RunToolCapture({"pdfimages", "-list", "-f", "1", "-l", std::to_string(lastPage), path}, text) != 0)
        return out;
    std::istringstream lines(text);
    std::string line;
    // The first two lines are the column titles and a rule, not images.
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        if (w.size() < 14 || w[2] != "image") continue;
        // "object ID" fills two words, so x-ppi is word 12 and y-ppi word 13, which is why 14
        // words are required. Rows of another type, such as soft masks, are passed over.
        out.emplace_back(std::atof(w[12].c_str()), std::atof(w[13].c_str()));
    }
    return out;
}

}  // namespace

TEST_F(GOVPageContentChecksTest, CorpusPageCountsAndImageScalingsAgreeWithPoppler) {
    const std::vector<std::string> paths = ovtest::CorpusPdfFiles();
    if (paths.empty() || !ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("pdfimages"))
        GTEST_SKIP() << "needs the corpus, pdfinfo and pdfimages";
    int32_t counted = 0, scaled = 0;
    std::vector<std::string> differences;
    // Takes each third file of the corpus.
    for (size_t i = 0; i < paths.size(); i += 3) {
        const std::string& path = paths[i];
        std::string info;
        if (ovtest::RunToolCapture({"pdfinfo", path}, info) != 0) continue;
        const std::string pages = govdoctest::ToolLine(info, "Pages");
        if (pages.empty()) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(path.c_str())));
        } catch (const GException&) {
            continue;
        }
        // Text that is not a number becomes 0 here and is dropped by the lower bound; the upper
        // bound limits the pages visited per file.
        const int32_t count = std::atoi(pages.c_str());
        if (count < 1 || count > 50) continue;
        // Without a slash `rfind` gives npos, and adding one wraps to 0, so the whole path is
        // kept.
        const std::string name = path.substr(path.rfind('/') + 1);
        // The count pdfinfo gives meets "equal to" and breaks "not equal to".
        if (Run(GOVCheckNumPages(3, count), *document, 4301117).documentHits != 0 ||
            Run(GOVCheckNumPages(4, count), *document, 4301117).documentHits != 1)
            differences.push_back(name + " pages " + pages);
        ++counted;
        // Images whose pixels pdfimages shows with clearly different x and
        // y resolutions are hits at a limit well below; files whose images
        // all show the same resolution in both directions give none at a
        // limit above pdfimages' rounding.
        const std::vector<std::pair<double, double>> ppi = GOVPCPdfimagesPpi(path, count);
        if (ppi.empty()) continue;
        int32_t distorted = 0;
        bool allEqual = true;
        // pdfimages rounds to whole numbers: the differences are taken at
        // the rounding's worst, and small resolutions settle nothing.
        for (const auto& p : ppi) {
            const double high = std::max(p.first, p.second), low = std::min(p.first, p.second);
            // Half a unit of rounding weighs too much here: a printed 10 may be anything from 9.5
            // to 10.5. Such an image proves no distortion and also rules out the check for equal
            // resolutions. The bound keeps the divisor `low - 0.5` above zero as well.
            if (low < 20) {
                allEqual = false;
                continue;
            }
            // The smallest difference the printed numbers allow. 150 by 100 gives 149.5/100.5,
            // about 48.8 percent, and counts; 130 by 100 gives about 28.9 and does not.
            if (((high - 0.5) / (low + 0.5) - 1) * 100 > 30) ++distorted;
            // The largest difference they allow. 100 by 100 gives 100.5/99.5, about 1 percent, and
            // stays equal; 104 by 100 gives just over 5 and does not.
            if (((high + 0.5) / (low - 0.5) - 1) * 100 >= 5) allEqual = false;
        }
        GOVCheckXYScalingDifference low(20);
        govdoctest::RunVisitorOverPages(low, *document);
        const size_t lowHits = GOVPCNumbers(low, "ScalingDifference").size();
        // A lower bound only: images between 20 and 30 percent, or of small resolution, may hit
        // without being counted as distorted.
        if (static_cast<int32_t>(lowHits) < distorted)
            differences.push_back(name + " distorted images " + std::to_string(distorted) + " hits " +
                                  std::to_string(lowHits));
        if (allEqual) {
            // The limit matches the 5 percent used for `allEqual`; raising one without the other
            // would break the reasoning.
            GOVCheckXYScalingDifference high(5);
            govdoctest::RunVisitorOverPages(high, *document);
            if (!GOVPCNumbers(high, "ScalingDifference").empty())
                differences.push_back(name + " square images give hits");
        }
        ++scaled;
    }
    // Guards against a pass in which nearly every file was skipped.
    EXPECT_GT(counted, 5);
    // The message is built only on failure, when the list has an entry, so `front()` is not called
    // on an empty one.
    EXPECT_TRUE(differences.empty()) << differences.size() << " first: " << differences.front();
    // Noted in the test's results but not checked, so a corpus without images does not fail.
    RecordProperty("files_with_images", scaled);
}
