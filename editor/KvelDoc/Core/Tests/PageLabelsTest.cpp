// Page labels: the number tree read into ranges, and labels formatted from
// them; hostile trees end in the engine's exception, never a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"
#include "PageLabels.h"
#include "PdfBindings.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace page_labels_test {

// Builds small PDF files around a "PageLabels" value, reads the value into a list and formats
// labels from that list. Reading and formatting are tested apart: the format tests fill a
// PageLabelList by hand, while the fixture writes a file, opens it as a Document and calls
// ReadPageLabels. The list outlives its document, so one page in the file is enough to ask for
// labels of many page numbers. Further tests look at the labels a Document reads by itself, and a
// last one compares a corpus with pikepdf.
std::string Utf8(const KvelSys::Core::uni16string& text) {
    std::string out;
    // Each UTF-16 unit is cut to one char, which is right for the ASCII labels used here but not
    // for other text.
    for (char16_t c : text) out.push_back(static_cast<char>(c));
    return out;
}

// A one-page document whose catalog has the given "PageLabels" value (none
// when empty); objects from 4 on are `extra`. Labels of later page numbers
// are still computed from the list.
std::string LabelledPdf(const std::string& labels, const std::vector<std::string>& extra = {}) {
    // The position in this vector fixes the object number: catalog 1, page tree 2, page 3. The
    // references in the strings depend on it, so a new body must go after these three.
    std::vector<std::string> bodies = {
        "<</Type/Catalog/Pages 2 0 R" + (labels.empty() ? std::string() : "/PageLabels " + labels) + ">>",
        "<</Type/Pages/Kids[3 0 R]/Count 1>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]>>"};
    bodies.insert(bodies.end(), extra.begin(), extra.end());
    return ovtest::PdfOfBodies(bodies);
}

class PageLabelsTest : public ::testing::Test {
protected:
    // Each test brings the engine up and TearDown takes it down, so documents have to be gone by
    // the end of the test body.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override { GOTerminate(); }

    // The stream lives in an inner block so that it is flushed and closed before the document
    // opens the same path. The result is a list of its own, still used after the document here is
    // destroyed. An exception from a malformed tree passes through to the caller.
    PageLabelList Read(const std::string& pdf) {
        const std::string path = fScratch.File("labels.pdf");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << pdf;
        }
        Document document{KvelSys::FileSpec(path), OpenOptions()};
        return ReadPageLabels(*document.GetPdfDocument());
    }
    // Page numbers start at 1 and may run past the pages the file really has, as the list alone
    // decides the label.
    std::vector<std::string> Labels(const PageLabelList& list, int pages) {
        std::vector<std::string> out;
        for (int n = 1; n <= pages; ++n) out.push_back(Utf8(FormatPageLabel(list, n)));
        return out;
    }

    ovtest::ScratchDir fScratch;
};

}  // namespace page_labels_test

using namespace page_labels_test;

// Zero and negative values have no numeral and no letters. Letters repeat instead of counting in
// base 26: 53 is (53 - 1) % 26 = 0, so A, written 52 / 26 + 1 = 3 times.
TEST(PageLabelFormatTest, RomanAndLetters) {
    const struct {
        int64_t value;
        const char* roman;
        const char* letters;
    } cases[] = {{0, "", ""},          {-3, "", ""},          {1, "I", "A"},           {4, "IV", "D"},
                 {9, "IX", "I"},       {14, "XIV", "N"},      {26, "XXVI", "Z"},       {27, "XXVII", "AA"},
                 {28, "XXVIII", "BB"}, {53, "LIII", "AAA"},   {1994, "MCMXCIV", ""},  {4000, "MMMM", ""},
                 {490, "CDXC", ""},    {3999, "MMMCMXCIX", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8(FormatRoman(c.value, false)), c.roman) << c.value;
        std::string lower = c.roman;
        // The numerals are plain capitals, so a fixed shift gives the lower-case form and the
        // table needs one column for both.
        for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
        EXPECT_EQ(Utf8(FormatRoman(c.value, true)), lower) << c.value;
        // An empty letters column for a positive value means that the row does not test letters;
        // for zero or less it is the expected result.
        if (*c.letters != 0 || c.value <= 0) {
            EXPECT_EQ(Utf8(FormatLetters(c.value, false)), c.letters) << c.value;
        }
    }
    EXPECT_EQ(Utf8(FormatLetters(28, true)), "bb");
}

TEST(PageLabelFormatTest, RangesAndStyles) {
    // An entry holds the zero-based first page, the style, the prefix and the start number less
    // one. Page 5 has index 4, which is 0 past the second entry's start, so its number is 0 + 0 +
    // 1 = 1.
    PageLabelList list;
    list.push_back({0, 'r', {}, 0});
    list.push_back({4, 'D', {}, 0});
    EXPECT_EQ(Utf8(FormatPageLabel(list, 1)), "i");
    EXPECT_EQ(Utf8(FormatPageLabel(list, 4)), "iv");
    EXPECT_EQ(Utf8(FormatPageLabel(list, 5)), "1");
    EXPECT_EQ(Utf8(FormatPageLabel(list, 6)), "2");
    EXPECT_EQ(Utf8(FormatPageLabel({}, 1)), "");
    // "St" 0 in Roman numbers the first page 0: no numeral.
    EXPECT_EQ(Utf8(FormatPageLabel({{0, 'R', {}, -1}}, 1)), "");
    // Decimal style shows negative numbers as they are: index 0 plus -5 plus 1 is -4.
    EXPECT_EQ(Utf8(FormatPageLabel({{0, 'D', {}, -5}}, 1)), "-4");
    // An unknown style adds no number, which leaves the prefix alone on each page of the range.
    EXPECT_EQ(Utf8(FormatPageLabel({{0, 'X', u"P-", 0}}, 3)), "P-");
}

TEST(PageLabelFormatTest, ExtremeNumbersStaySound) {
    // "St" 2147483647 near the top of the page range: no overflow, and a
    // letter label that would run to millions of letters shows the number.
    PageLabelList list{{0, 'A', {}, 2147483646}};
    EXPECT_EQ(Utf8(FormatPageLabel(list, 1)), "2147483647");
    // Index 2147483646 plus offset 2147483646 plus 1 is 4294967293, beyond 32 bits, so the sum
    // must be formed in a wider type.
    EXPECT_EQ(Utf8(FormatPageLabel(list, 2147483647)), "4294967293");
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // literal before the minus sign applies.
    PageLabelList low{{0, 'D', {}, -2147483647 - 1}};
    EXPECT_EQ(Utf8(FormatPageLabel(low, 1)), "-2147483647");
    // The longest letter label still in letters.
    EXPECT_EQ(FormatPageLabel({{0, 'a', {}, 0}}, 26 * 9999 + 1).size(), 10000u);
    // Number 259975 above takes 259974 / 26 + 1 = 10000 letters. This one would take 10001, which
    // is over the limit, so the number itself is shown.
    EXPECT_EQ(Utf8(FormatPageLabel({{0, 'a', {}, 0}}, 26 * 10000 + 1)), "260001");
}

TEST_F(PageLabelsTest, NoTreeGivesNoLabels) {
    const PageLabelList list = Read(LabelledPdf(""));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Labels(list, 2), (std::vector<std::string>{"", ""}));
}

// Six labels are asked of each one-page file, enough to cross from one range into the next. Pages
// before the first key stay empty, a prefix without a style repeats without a number, and a
// "PageLabels" value that is a string gives no labels rather than an exception.
TEST_F(PageLabelsTest, TreesAsWritten) {
    const struct {
        std::string labels;
        std::vector<std::string> extra;
        std::vector<std::string> expected;
    } cases[] = {
        {"<</Nums[0<</S/r>>4 4 0 R]>>", {"<</S/D/St 1>>"}, {"i", "ii", "iii", "iv", "1", "2"}},
        {"<</Nums[0<</P(A-)/S/D/St 8>>]>>", {}, {"A-8", "A-9", "A-10", "A-11", "A-12", "A-13"}},
        {"<</Nums[0<</P(Cover)>>]>>", {}, {"Cover", "Cover", "Cover", "Cover", "Cover", "Cover"}},
        {"<</Nums[2<</S/D>>]>>", {}, {"", "", "1", "2", "3", "4"}},
        // An odd "Nums": the trailing key goes.
        {"<</Nums[0<</S/A>>3]>>", {}, {"A", "B", "C", "D", "E", "F"}},
        // Kids in order; their own "Nums" beside "Kids" is ignored.
        {"<</Kids[4 0 R 5 0 R]/Nums[0<</S/R>>]>>",
         {"<</Nums[0<</S/a>>]>>", "<</Nums[3<</S/D/St 10>>]>>"},
         {"a", "b", "c", "10", "11", "12"}},
        {"<</Nums[0<</S/A/St 2147483647>>]>>", {}, {"2147483647", "2147483648", "2147483649", "2147483650",
                                                    "2147483651", "2147483652"}},
        {"(not a tree)", {}, {"", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        const PageLabelList list = Read(LabelledPdf(c.labels, c.extra));
        EXPECT_EQ(Labels(list, 6), c.expected) << c.labels;
    }
}

// ReadPageLabels is called directly here, so the exception reaches the test. A dictionary with
// neither "Kids" nor "Nums" raises, unlike the string value in the test above, which is passed
// over.
TEST_F(PageLabelsTest, HostileTreesRaiseTheEngineException) {
    const struct {
        std::string labels;
        std::vector<std::string> extra;
    } cases[] = {
        {"4 0 R", {"<</Kids[4 0 R]>>"}},                        // a node its own kid
        {"4 0 R", {"<</Kids[5 0 R]>>", "<</Kids[4 0 R]>>"}},     // a longer cycle
        {"<</Nums[(x)<</S/D>>]>>", {}},                           // key not a number
        {"<</Nums[0 5]>>", {}},                                   // value not a dictionary
        {"<</Foo 1>>", {}},                                       // neither Kids nor Nums
        {"<</Kids[1]>>", {}},                                     // kid not a dictionary
        {"<</Nums[0<</S(D)>>]>>", {}},                            // style not a name
        {"<</Nums[0<</P/Name>>]>>", {}},                          // prefix not a string
    };
    for (const auto& c : cases) EXPECT_THROW(Read(LabelledPdf(c.labels, c.extra)), GAExWrongObjectType) << c.labels;
    // Nesting deeper than any writer makes.
    std::vector<std::string> chain;
    // Body i becomes object 4 + i and points at object 5 + i, so the chain runs from 4 to 204
    // without a cycle.
    for (int i = 0; i < 200; ++i) chain.push_back("<</Kids[" + std::to_string(5 + i) + " 0 R]>>");
    // Object 204 is a well-formed leaf, so the depth of the chain is the one thing left to reject.
    chain.push_back("<</Nums[0<</S/D>>]>>");
    EXPECT_THROW(Read(LabelledPdf("4 0 R", chain)), GAExWrongObjectType);
}

// The labels come from the document itself, with no call to ReadPageLabels by the test.
TEST_F(PageLabelsTest, TheDocumentReadsItsLabelsWhenItOpens) {
    const std::string path = fScratch.File("open.pdf");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << LabelledPdf("<</Nums[0<</P(p-)/S/r/St 3>>]>>");
    }
    Document document{KvelSys::FileSpec(path), OpenOptions()};
    ASSERT_NE(document.GetPageLabels(), nullptr);
    // The next line dereferences PagesBegin, so an empty document has to stop the test here.
    ASSERT_EQ(document.GetPageCount(), 1u);
    EXPECT_EQ(Utf8(document.GetPageLabel(document.PagesBegin())), "p-iii");
    // A readable tree adds nothing to the error list; the test below counts one error for a broken
    // tree.
    EXPECT_EQ(document.GetErrorAggregator().GetCount(), 0u);
    // Loading again reads them again.
    document.RevertToSaved();
    ASSERT_NE(document.GetPageLabels(), nullptr);
    EXPECT_EQ(Utf8(document.GetPageLabel(document.PagesBegin())), "p-iii");
    // A new document has none.
    Document fresh;
    EXPECT_EQ(fresh.GetPageLabels(), nullptr);
}

// These are trees that make ReadPageLabels throw, but the constructor must not pass that on. The
// document opens with its page, has a null label list and empty labels, and lists exactly one
// error.
TEST_F(PageLabelsTest, AHostileTreeCostsTheLabelsNotTheDocument) {
    const struct {
        std::string labels;
        std::vector<std::string> extra;
    } cases[] = {
        {"4 0 R", {"<</Kids[5 0 R]>>", "<</Kids[4 0 R]>>"}},  // a "Kids" cycle
        {"<</Nums[0 5]>>", {}},                              // value not a dictionary
        {"<</Nums[(x)<</S/D>>]>>", {}},                      // key not a number
    };
    for (const auto& c : cases) {
        const std::string path = fScratch.File("hostile.pdf");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << LabelledPdf(c.labels, c.extra);
        }
        Document document{KvelSys::FileSpec(path), OpenOptions()};
        EXPECT_EQ(document.GetPageLabels(), nullptr) << c.labels;
        ASSERT_EQ(document.GetPageCount(), 1u) << c.labels;
        EXPECT_EQ(Utf8(document.GetPageLabel(document.PagesBegin())), "") << c.labels;
        EXPECT_EQ(document.GetErrorAggregator().GetCount(), 1u) << c.labels;
    }
}

// This test has no fixture, so it starts and stops the engine itself. Both skips come before the
// start and therefore leave nothing to undo.
TEST(PageLabelsCorpusTest, LabelsAgreeWithPikepdf) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (ovtest::RunTool({"/usr/bin/python3", "-c", "import pikepdf"}) != 0) GTEST_SKIP() << "no pikepdf";
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    int compared = 0;
    for (const std::string& file : files) {
        // The list, page count and labels are declared outside the try block because they are
        // compared after the document in it has been destroyed.
        PageLabelList list;
        size_t pages = 0;
        std::vector<std::string> opened;
        try {
            Document document{KvelSys::FileSpec(file), OpenOptions()};
            list = ReadPageLabels(*document.GetPdfDocument());
            pages = document.GetPageCount();
            // The labels the document read at its open are the same.
            for (auto at = document.PagesBegin(); at != document.PagesEnd(); ++at)
                opened.push_back(Utf8(document.GetPageLabel(at)));
        } catch (...) {
            // A file that cannot be opened or read is passed over, since this test is about the
            // labels of readable files.
            continue;
        }
        for (size_t n = 1; n <= opened.size(); ++n)
            EXPECT_EQ(opened[n - 1], Utf8(FormatPageLabel(list, static_cast<int32_t>(n)))) << file << " page " << n;
        // Without a list the label is empty for each page while pikepdf still gives numbers, so a
        // comparison would fail for no reason.
        if (list.empty()) continue;
        std::string out;
        if (ovtest::RunToolCapture({"/usr/bin/python3", "-c",
                                    "import sys, pikepdf\n"
                                    "with pikepdf.open(sys.argv[1]) as pdf:\n"
                                    "    for p in pdf.pages: print(p.label)\n",
                                    file},
                                   out) != 0)
            continue;
        std::istringstream lines(out);
        std::string expected;
        // Labels arrive one to a line in page order. The loop ends at the shorter of the page
        // count and the tool's output.
        for (size_t n = 1; n <= pages && std::getline(lines, expected); ++n) {
            // fStart counts from 0 and n from 1, so the condition below holds from the first page
            // of the first range on: with fStart 2, from n = 3.
            const std::string ours = Utf8(FormatPageLabel(list, static_cast<int32_t>(n)));
            // pikepdf numbers pages outside every range; ours are empty there.
            if (!ours.empty() || list.front().fStart < static_cast<int32_t>(n)) {
                EXPECT_EQ(ours, expected) << file << " page " << n;
            }
        }
        ++compared;
    }
    GOTerminate();
    // The count goes into the test report, where a run that compared few files can be told from a
    // full one.
    RecordProperty("files", compared);
}
