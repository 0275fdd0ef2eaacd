// "Add pages": where blank or copied pages go for each stop condition and
// place, what the report records, the template of blank pages, the stored
// form with the source PDF kept inside it, and the checks of the settings.
// Written files are checked with qpdf and pdfinfo.
#include "GOVAddPages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GFileSystem.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOPage.h"
#include "GOSimpleException.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSetLastAdded.h"
#include "GOValueDict.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "OvTestSupport.h"

namespace {

// Pages of the given widths, each with a small filled square, or with
// `extra` in the first page's dictionary.
std::vector<std::string> GOAddPagesBodies(const std::vector<int>& widths, const std::string& extra = "") {
    // The place in this list fixes the object number: catalog 1, page tree 2, then page i at 3 +
    // 2i and its content at 4 + 2i. Widths {101, 102} give pages 3 and 5 with contents 4 and 6, so
    // a body added before the end shifts the references built below.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (size_t i = 0; i < widths.size(); ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
    bodies.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(widths.size()) + " >>");
    for (size_t i = 0; i < widths.size(); ++i) {
        // The width serves as the page's name: Describe reads it back from the media box, so
        // widths in one document have to differ for a misplaced page to show.
        bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(widths[i]) + " 300] " +
                         (i == 0 ? extra : "") + " /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
        // The square is needed because Describe takes a page without content objects for a blank
        // one; with an empty stream the original pages would show as "+" too.
        bodies.push_back(govfixture::Stream("", "0 0 10 10 re f"));
    }
    return bodies;
}

// Consecutive widths, so count 3 gives 101, 102, 103 and a page's last digits tell its original
// position.
std::vector<int> GOAddPagesWidths(int count, int first = 101) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(first + i);
    return out;
}

class GOVAddPagesTest : public govfixture::FixtureTest {
protected:
    // `extra` reaches the first page only, which is the page blank pages take their boxes and
    // rotation from.
    std::unique_ptr<GODocument> Pages(int count, const std::string& extra = "") {
        return Open("doc.pdf", GOAddPagesBodies(GOAddPagesWidths(count), extra));
    }
    std::string SourcePdf(const std::string& name, int count) {
        const std::string path = fScratch.File(name);
        // Source widths start at 201 while the target documents start at 101, so a copied page
        // cannot be mistaken for one that was there before.
        govfixture::WriteFile(path, govfixture::PdfOfObjects(GOAddPagesBodies(GOAddPagesWidths(count, 201))));
        return path;
    }

    // Each page as the width of its media box, "+" for a blank page.
    static std::string Describe(GODocument& document) {
        GOContextScope scope(&document);
        std::string out;
        for (int32_t i = 0; i < document.GetPageCount(); ++i) {
            GSharedObject<GOPage> page = document.GetPage(i);
            GOContent* content = page->GetContent();
            // A page with no content object at all counts as blank, as does one whose content is
            // empty.
            const bool blank = !content || content->GetCount() == 0;
            // The right edge equals the width only because the media boxes made above start at 0.
            const int width = static_cast<int>(page->GetBox(GOPage::kMediaBox, false).right);
            out += (out.empty() ? "" : " ") + (blank ? std::string("+") : std::to_string(width));
        }
        return out;
    }
    // The pages carrying the last-added mark, as page numbers.
    static std::string Marked(GODocument& document) {
        GOContextScope scope(&document);
        // The set joins neighbouring numbers when formatted: marked pages 1, 2, 5 and 6 come out
        // as "1-2,5-6", the same form the report uses for its location.
        GRangeSet marked;
        for (int32_t i = 0; i < document.GetPageCount(); ++i) {
            GSharedObject<GOPage> page = document.GetPage(i);
            if (page->GetFlags() & GOVSetLastAdded::kLastAddedFlag) marked.AddValue(i + 1);
        }
        GString text;
        marked.Format(text, 0, GString(","), GString("-"));
        return govdoctest::UTF8(text);
    }
};

}  // namespace

TEST_F(GOVAddPagesTest, PagesGoWhereTheStopConditionAndPlacesPutThem) {
    // `location` counts pages in the finished document. Ten pages up to a multiple of 4 need 12,
    // hence "11-12". With 5 pages, a goal of 10 and the places "before 2" and "after the last",
    // one page goes to the first place and the other four to the end, hence "2,7-10". After 3 and
    // before 4 name the same gap, which is filled once.
    const struct {
        const char* name;
        int pages;
        bool stop;
        int32_t op;
        int32_t number;
        int32_t exact;
        bool beforeLast, afterLast, before;
        const char* beforeRange;
        bool after;
        const char* afterRange;
        const char* expected;
        const char* location;
    } rows[] = {
        {"default on one page", 1, true, 1, 1, 1, false, true, false, "", false, "", "101", ""},
        {"until multiple of 4", 10, true, 2, 4, 1, false, true, false, "", false, "",
         "101 102 103 104 105 106 107 108 109 110 + +", "11-12"},
        {"until odd on even", 4, true, 3, 1, 1, false, true, false, "", false, "", "101 102 103 104 +", "5"},
        {"until odd on odd", 3, true, 3, 1, 1, false, true, false, "", false, "", "101 102 103", ""},
        {"until even on odd", 3, true, 4, 1, 1, false, true, false, "", false, "", "101 102 103 +", "4"},
        {"until even on even", 2, true, 4, 1, 1, false, true, false, "", false, "", "101 102", ""},
        {"two before 1 and 3", 5, false, 1, 1, 2, false, false, true, "1,3", false, "",
         "+ + 101 102 + + 103 104 105", "1-2,5-6"},
        {"after 3 and before 4 is one place", 5, false, 1, 1, 1, false, false, true, "4", true, "3",
         "101 102 103 + 104 105", "4"},
        {"missing pages go to the last place", 5, true, 1, 10, 1, false, true, true, "2", false, "",
         "101 + 102 103 104 105 + + + +", "2,7-10"},
        {"before the last page", 3, false, 1, 1, 1, true, false, false, "", false, "", "101 102 + 103", "3"},
        {"a multiple of 0 adds nothing", 3, true, 2, 0, 1, false, true, false, "", false, "", "101 102 103", ""},
        {"places outside the document", 2, false, 1, 1, 1, false, false, true, "5-9", false, "", "101 102", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<GODocument> document = Pages(row.pages);
        GOVAddPages action(row.op, row.number);
        // The constructor takes only operator and number; this call is what switches the stop
        // condition off for the rows where `stop` is false, leaving the exact number to decide.
        action.SetStopCondition(row.stop, row.op, row.number);
        // Counts pages for one place: 2 at the places before 1 and before 3 give four new pages in
        // all.
        action.SetExactNumber(row.exact);
        action.SetPlaces(row.beforeLast, row.afterLast, row.before, GRangeSet(row.beforeRange), row.after,
                         GRangeSet(row.afterRange));
        govdoctest::RunVisitorOverPages(action, *document);
        EXPECT_EQ(Describe(*document), row.expected);
        EXPECT_EQ(Marked(*document), row.location);
        // One added page is reported through the singular configuration and several through the
        // plural one. Both are read into one list, so a row need not say which it expects, and a
        // second hit would make the list too long and fail.
        std::vector<std::string> locations = govdoctest::LoggedValues(action, "Location", action.GetSingularConfiguration());
        for (const std::string& plural : govdoctest::LoggedValues(action, "Location", action.GetPluralConfiguration()))
            locations.push_back(plural);
        // An empty location means that no hit is recorded, which differs from a hit with an empty
        // text.
        EXPECT_EQ(locations, *row.location ? std::vector<std::string>{row.location} : std::vector<std::string>{});
    }
}

// The hit of the example: 2 blank pages at the end under 4309512.
TEST_F(GOVAddPagesTest, TheHitNamesTheCountAndTheLocation) {
    std::unique_ptr<GODocument> document = Pages(10);
    GOVAddPages action(GOVAddPages::kUntilMultipleOf, 4);
    govdoctest::RunVisitorOverPages(action, *document);
    // Asserted because the next lines go through the pointer; it is the plural configuration since
    // two pages are added.
    ASSERT_NE(action.GetPluralConfiguration(), nullptr);
    EXPECT_EQ(action.GetPluralConfiguration()->GetContext()->GetStringID(), 4309512);
    EXPECT_EQ(govdoctest::LoggedValues(action, "NumberOfAddedPages", action.GetPluralConfiguration()),
              std::vector<std::string>{"2"});
    EXPECT_EQ(govdoctest::LoggedValues(action, "Location", action.GetPluralConfiguration()),
              std::vector<std::string>{"11-12"});
    const std::string saved = Save(*document, "multiple.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        std::string pages;
        ovtest::RunToolCapture({"qpdf", "--show-npages", saved}, pages);
        // Only two characters are compared because qpdf ends the number with a newline.
        EXPECT_EQ(pages.substr(0, 2), "12");
    }
}

// Blank pages take the first page's media box, crop box and rotation, and
// no trim box the first page does not have.
TEST_F(GOVAddPagesTest, BlankPagesCopyTheBoxesTheFirstPageHas) {
    std::unique_ptr<GODocument> document = Pages(1, "/CropBox [10 10 90 290] /Rotate 90");
    // One page with a goal of 2 gives exactly one blank page, at index 1.
    GOVAddPages action(GOVAddPages::kUntil, 2);
    govdoctest::RunVisitorOverPages(action, *document);
    ASSERT_EQ(document->GetPageCount(), 2);
    {
        GOContextScope scope(document.get());
        GSharedObject<GOPage> page = document->GetPage(1);
        EXPECT_TRUE(page->HasBox(GOPage::kCropBox));
        // By the PDF standard a missing trim box falls back to the crop box, so comparing box
        // values could not show whether one was written; asking for its presence can.
        EXPECT_FALSE(page->HasBox(GOPage::kTrimBox));
        EXPECT_EQ(page->GetBox(GOPage::kCropBox, false).left, 10);
        EXPECT_EQ(page->GetBox(GOPage::kMediaBox, false).right, 101);
        // The rotation has to come along with the boxes, or the blank page would be shown upright
        // beside a turned first page.
        EXPECT_EQ(page->GetRotate(), 90);
    }
    const std::string saved = Save(*document, "boxes.pdf");
    if (ovtest::HaveTool("pdfinfo")) {
        std::string info;
        // The same values are read from the saved file by another program. The runs of spaces in
        // the expected lines are pdfinfo's own column padding.
        ovtest::RunToolCapture({"pdfinfo", "-box", "-f", "2", "-l", "2", saved}, info);
        EXPECT_NE(info.find("Page    2 CropBox:      10.00    10.00    90.00   290.00"), std::string::npos) << info;
        EXPECT_NE(info.find("Page    2 rot:   90"), std::string::npos) << info;
    }
}

// Source pages 2-3 twice at the end: 2, 3, 2, 3; a range outside the file
// fails the check and adds nothing.
TEST_F(GOVAddPagesTest, SourcePagesCycleAndARangeOutsideTheFileIsRefused) {
    const std::string source = SourcePdf("source.pdf", 4);
    std::unique_ptr<GODocument> document = Pages(1);
    GOVAddPages action(GOVAddPages::kUntil, 1);
    action.SetStopCondition(false, GOVAddPages::kUntil, 1);
    // With source pages this counts rounds through the range, not single pages: 2 rounds of pages
    // 2-3 make four new pages.
    action.SetExactNumber(2);
    action.SetSourceFile(GPathName(source.c_str()), false, GRangeSet("2-3"));
    ASSERT_NE(action.GetSourceFile(), nullptr);
    EXPECT_TRUE(action.GetSourceFile()->IsValid());
    // The count is that of the whole file, 4, not of the two pages chosen from it.
    EXPECT_EQ(action.GetSourceFile()->GetPageCount(), 4);
    GString message;
    EXPECT_TRUE(action.IsReady(message));
    govdoctest::RunVisitorOverPages(action, *document);
    EXPECT_EQ(Describe(*document), "101 202 203 202 203");
    // Copied pages are reported under another message than blank ones, which use 4309512.
    EXPECT_EQ(action.GetPluralConfiguration()->GetContext()->GetStringID(), 4310592);
    const std::string saved = Save(*document, "copied.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }

    GOVAddPages outside(GOVAddPages::kUntil, 1);
    outside.SetStopCondition(false, GOVAddPages::kUntil, 1);
    // The file has 4 pages, so 7-9 lies wholly outside although the file itself is valid.
    outside.SetSourceFile(GPathName(source.c_str()), false, GRangeSet("7-9"));
    EXPECT_FALSE(outside.IsReady(message));
    // The message comes back with its %1 still in place; the check does not fill it in.
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: PDF does not have pages in the range");
    std::unique_ptr<GODocument> other = Open("other.pdf", GOAddPagesBodies({101}));
    // Run in spite of the refused check: the run by itself must leave the document at its single
    // page.
    govdoctest::RunVisitorOverPages(outside, *other);
    EXPECT_EQ(Describe(*other), "101");
}

TEST_F(GOVAddPagesTest, TheChecksNameWhatIsMissing) {
    // The file exists and can be read, so the refusal below is about its bytes and not about a
    // missing file.
    const std::string notPdf = fScratch.File("notes.txt");
    govfixture::WriteFile(notPdf, "just text\n");
    // In the second row "after the last page" is a usable place, yet the check refuses: a place
    // that is selected with an empty page range is enough to fail it. The last row changes nothing
    // and shows that the starting form passes, so each refusal comes from the row's own setting.
    const struct {
        const char* name;
        std::function<void(GOVAddPages&)> set;
        const char* message;
    } rows[] = {
        {"no place", [](GOVAddPages& a) { a.SetPlaces(false, false, false, GRangeSet(), false, GRangeSet()); },
         "Line %1: No locations selected"},
        {"before without pages", [](GOVAddPages& a) { a.SetPlaces(false, true, true, GRangeSet(), false, GRangeSet()); },
         "Line %1: No locations selected"},
        {"a file that is no PDF",
         [&](GOVAddPages& a) { a.SetSourceFile(GPathName(notPdf.c_str()), true, GRangeSet()); },
         "Line %1: No valid PDF file selected"},
        {"the plain form", [](GOVAddPages&) {}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GOVAddPages action(GOVAddPages::kUntil, 1);
        row.set(action);
        GString message;
        // An empty expected message stands for "ready".
        EXPECT_EQ(action.IsReady(message), *row.message == 0);
        EXPECT_EQ(govdoctest::UTF8(message), row.message);
    }
}

// A run that would make more pages than a PDF can hold fails before it
// inserts anything.
TEST_F(GOVAddPagesTest, AnUnboundedCountFailsTheStepCleanly) {
    std::unique_ptr<GODocument> document = Pages(2);
    GOVAddPages action(GOVAddPages::kUntil, 1);
    action.SetStopCondition(false, GOVAddPages::kUntil, 1);
    // Three places are set below, before 1, before 2 and after the last, so the total would be 3 x
    // 2147483647 = 6442450941 pages, which does not even fit 32 bits.
    action.SetExactNumber(INT32_MAX);
    action.SetPlaces(false, true, true, GRangeSet("1-2"), false, GRangeSet());
    GOContextScope scope(document.get());
    GOVAddedObjects added;
    // The step is called directly so that its exception reaches this check.
    EXPECT_THROW(action.AddDocument(document.get(), added), GOSimpleException);
    EXPECT_EQ(document->GetPageCount(), 2);
}

TEST_F(GOVAddPagesTest, ThePlainFormStoresOnlyItsTwoKeys) {
    std::unique_ptr<GODocument> document = Pages(1);
    GOVAddPages plain(GOVAddPages::kUntilMultipleOf, 4);
    GOValueDict stored(GADict(document->GetGADoc(), kGADirect));
    plain.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    // Keys 3 to 15 belong to the longer form; the default places and exact number must not leave
    // any of them behind.
    for (int32_t key = 3; key <= 15; ++key) EXPECT_FALSE(stored.Has(key)) << key;
    // Version 1 reads keys 1 and 2 only.
    stored.PutLong(4, 7);
    // Keys 4 and 6 are planted in a version 1 dictionary to show that the version decides what is
    // read, not the presence of a key.
    stored.PutBool(6, false);
    GOVAddPages loaded(GOVAddPages::kUntil, 1);
    // The action starts with a setting of its own; after the load it describes itself by operator
    // and number alone, (2, 4).
    loaded.SetExactNumber(3);
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetCompareOperator(), GOVAddPages::kUntilMultipleOf);
    EXPECT_EQ(loaded.GetNumOfPages(), 4);
    GString message;
    EXPECT_TRUE(loaded.IsReady(message));
    EXPECT_EQ(loaded.DescribeArguments(), "(2, 4)");

    GOVAddPages placed(GOVAddPages::kUntil, 1);
    placed.SetStopCondition(false, GOVAddPages::kUntil, 1);
    placed.SetPlaces(false, false, true, GRangeSet("2"), false, GRangeSet());
    GOValueDict full(GADict(document->GetGADoc(), kGADirect));
    placed.SaveParameters(full);
    EXPECT_EQ(govdoctest::StoredVersions(full), std::vector<int32_t>{2});
    // Key 12 holds the source PDF, as the next test shows, and this action has none.
    EXPECT_FALSE(full.Has(12));
    GOVAddPages back(GOVAddPages::kUntil, 1);
    back.LoadParameters(full);
    // The loaded action runs over a new five page document: one blank page before page 2, the
    // exact number having been left at its default.
    std::unique_ptr<GODocument> five = Open("five.pdf", GOAddPagesBodies(GOAddPagesWidths(5)));
    govdoctest::RunVisitorOverPages(back, *five);
    EXPECT_EQ(Describe(*five), "101 + 102 103 104 105");
    govdoctest::ExpectPrototype(3114, "Add pages", 4);
}

// The source PDF travels inside the stored action; loading writes it to a
// private temporary file that goes with the last copy of the action.
TEST_F(GOVAddPagesTest, ALoadedActionRecreatesAndRemovesItsTemporaryPdf) {
    const std::string source = SourcePdf("kept.pdf", 2);
    // The stored dictionaries are made in this document, so it stays open for the whole test.
    std::unique_ptr<GODocument> holder = Pages(1);
    GOValueDict stored(GADict(holder->GetGADoc(), kGADirect));
    {
        GOVAddPages action(GOVAddPages::kUntil, 1);
        action.SetStopCondition(false, GOVAddPages::kUntil, 1);
        // An empty range takes the whole file: the run below adds both pages, 201 and 202.
        action.SetSourceFile(GPathName(source.c_str()), true, GRangeSet());
        action.SaveParameters(stored);
    }
    ASSERT_TRUE(stored.Has(12));
    // With the original gone from disk, the load can take the pages only from the dictionary.
    std::remove(source.c_str());
    std::string temporary;
    {
        std::unique_ptr<GOVAddPages> loaded(new GOVAddPages(GOVAddPages::kUntil, 1));
        loaded->LoadParameters(stored);
        ASSERT_NE(loaded->GetSourceFile(), nullptr);
        EXPECT_TRUE(loaded->GetSourceFile()->IsTemporary());
        EXPECT_TRUE(loaded->GetSourceFile()->IsValid());
        // Kept as a value of its own because it is still needed after both actions are gone.
        const GPathName path = loaded->GetSourceFile()->GetPath();
        temporary = govdoctest::UTF8(path.GetString());
        EXPECT_NE(temporary.find("AddPages_"), std::string::npos) << temporary;
        EXPECT_TRUE(GFileSystem::FileExistsNoThrow(path));
        std::unique_ptr<GOVisitorBase> copy(loaded->Clone());
        // The action that wrote the file goes first; the file has to stay because the copy still
        // reads from it.
        loaded.reset();
        EXPECT_TRUE(GFileSystem::FileExistsNoThrow(path));
        std::unique_ptr<GODocument> document = Open("target.pdf", GOAddPagesBodies({101}));
        govdoctest::RunVisitorOverPages(*copy, *document);
        EXPECT_EQ(Describe(*document), "101 201 202");
        // Now the last user is gone, and the file with it.
        copy.reset();
        EXPECT_FALSE(GFileSystem::FileExistsNoThrow(path));
    }

    // Stored bytes that are no PDF leave no file behind and fail the check.
    GOValueDict broken(GADict(holder->GetGADoc(), kGADirect));
    {
        GOVAddPages action(GOVAddPages::kUntil, 1);
        action.SetStopCondition(false, GOVAddPages::kUntil, 1);
        const std::string text = fScratch.File("plain.txt");
        govfixture::WriteFile(text, "not a PDF at all\n");
        // Saving does not refuse these bytes; they are found to be no PDF when the action is
        // loaded.
        action.SetSourceFile(GPathName(text.c_str()), true, GRangeSet());
        action.SaveParameters(broken);
    }
    GOVAddPages loaded(GOVAddPages::kUntil, 1);
    loaded.LoadParameters(broken);
    // The source is invalid but not null, so the action still knows that a PDF was asked for and
    // the check refuses it, where a null source would mean blank pages.
    ASSERT_NE(loaded.GetSourceFile(), nullptr);
    EXPECT_FALSE(loaded.GetSourceFile()->IsValid());
    GString message;
    EXPECT_FALSE(loaded.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: No valid PDF file selected");
}
