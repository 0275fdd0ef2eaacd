// Pages: editor-made pages, pages read from files on first use (boxes,
// rotation, user unit, die nicks, content), box fallbacks and removal, and
// hostile page dictionaries that end in listed errors with sound values.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "DocumentOpenException.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"

using namespace KvelDoc;
using KvelObj::Rectangle;

namespace page_test {

// Opens one-page files with chosen page entries and checks what the page makes of them. Open
// writes the file, replaces the fixture's document and hands out its first page; the page
// dictionary is read when a value is first asked for, and errors found then go to the document's
// list. Tests therefore ask for a box before they count errors. Lengths come back in thousandths
// of a point, as x, y, width and height. Other tests build pages in memory with no engine page
// behind them.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        // The document must go while the engine is still up. As a member it would otherwise live
        // until the fixture is destroyed, which is after GOTerminate.
        fDocument.reset();
        GOTerminate();
    }
    // A one-page file whose page dictionary has the extra entries.
    Page& Open(const std::string& pageEntries) {
        const std::string path = fScratch.File("page.pdf");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << ovtest::PdfOfBodies({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                        "<</Type/Page/Parent 2 0 R" + pageEntries + ">>"});
        }
        // Replacing the document destroys the one before, so a page reference from an earlier Open
        // must not be used after this.
        fDocument.reset(new Document(KvelSys::FileSpec(path), OpenOptions()));
        return **fDocument->PagesBegin();
    }
    // Counts what the current document has listed so far, so it needs an Open first, and errors of
    // a page not yet read are not in it.
    uint32_t Errors() { return fDocument->GetErrorAggregator().GetCount(); }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<Document> fDocument;
};

}  // namespace page_test

using namespace page_test;

// GetBox follows the fallbacks while HasBox tells whether the page has that box itself, so an
// unset crop box is found by the first and denied by the second.
TEST_F(PageTest, EditorPageHasItsMediaBoxAndAnEmptyContent) {
    Page page(nullptr, Rectangle(0, 0, 612000, 792000));
    ASSERT_NE(page.GetContent(), nullptr);
    EXPECT_EQ(page.GetContent()->ContentBegin(), page.GetContent()->ContentEnd());
    EXPECT_FALSE(page.GetContent()->GetPdfPageContent()->IsBound());
    EXPECT_EQ(*page.GetBox(kCropBox), Rectangle(0, 0, 612000, 792000));
    EXPECT_FALSE(page.HasBox(kCropBox));
    // Removing the media box has no effect, since the fallbacks of the other boxes end there.
    page.RemoveBox(kMediaBox);
    EXPECT_TRUE(page.HasBox(kMediaBox));
    page.SetBox(kCropBox, Rectangle(10, 10, 100, 100));
    EXPECT_EQ(*page.GetBox(kTrimBox), Rectangle(10, 10, 100, 100));
    EXPECT_EQ(page.GetPdfPage()->GetChanges(), 0u);  // unbound: nothing to write back
    // The current box moves along the fallbacks when it goes.
    page.SetBox(kTrimBox, Rectangle(20, 20, 50, 50));
    // Removing the current box moves the choice one step at a time: from trim to crop, and after
    // that from crop to media.
    page.SetCurrentBox(kTrimBox);
    page.RemoveBox(kTrimBox);
    EXPECT_EQ(page.GetCurrentBox(), kCropBox);
    page.SetCurrentBox(kCropBox);
    page.RemoveBox(kCropBox);
    EXPECT_EQ(page.GetCurrentBox(), kMediaBox);
    // Two contents are never equivalent, even of identical pages.
    Page other(nullptr, Rectangle(0, 0, 612000, 792000));
    EXPECT_FALSE(page.GetContent()->IsSameAs(*other.GetContent()));
}

TEST_F(PageTest, LoadsBoxesOnFirstUse) {
    Page& page = Open("/MediaBox[0 0 200 100]/CropBox[10 10 190 90]/TrimBox[20 20 180 80]");
    // Opening the document must leave the page dictionary unread; the GetBox call on the next line
    // is what triggers the reading.
    EXPECT_FALSE(page.GetPdfPage()->IsRead());
    EXPECT_EQ(*page.GetBox(kMediaBox), Rectangle(0, 0, 200000, 100000));
    EXPECT_TRUE(page.GetPdfPage()->IsRead());
    EXPECT_TRUE(page.HasBox(kCropBox));
    // There is no bleed box in the file, so this is the crop box: [10 10 190 90] gives width 190 -
    // 10 = 180 and height 90 - 10 = 80, times 1000.
    EXPECT_EQ(*page.GetBox(kBleedBox), Rectangle(10000, 10000, 180000, 80000));
    EXPECT_EQ(*page.GetBox(kTrimBox), Rectangle(20000, 20000, 160000, 60000));
    EXPECT_FALSE(page.HasBox(kArtBox));
    // Reading alone sets the attribute bits, though nothing was edited. The mask leaves out other
    // bits, which may be set or not.
    EXPECT_EQ(page.GetPdfPage()->GetChanges() & Page::kAttributesChanged, Page::kAttributesChanged);
    ASSERT_NE(page.GetContent(), nullptr);
    EXPECT_TRUE(page.GetContent()->GetPdfPageContent()->IsBound());
    EXPECT_EQ(page.GetPageIndex(), 0);
    EXPECT_EQ(page.Resolve(), &page);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PageTest, RotationsAreReducedIntoAFullTurn) {
    const struct {
        const char* rotate;
        int32_t rotation;
    } cases[] = {{"0", 0}, {"90", 270}, {"180", 180}, {"450", 270}, {"-90", 90}, {"2147483648", 0}};
    for (const auto& c : cases) {
        Page& page = Open(std::string("/MediaBox[0 0 10 10]/Rotate ") + c.rotate);
        const int32_t rotation = page.GetRotation();
        EXPECT_GE(rotation, 0) << c.rotate;
        EXPECT_LT(rotation, 360) << c.rotate;
        // This value does not fit a signed 32-bit integer, so the test asks just for a result
        // within the full turn and the 0 in its row is not compared.
        if (std::string(c.rotate) != "2147483648") {
            EXPECT_EQ(rotation, c.rotation) << c.rotate;
        }
    }
}

// The unit multiplies the boxes and the nicks alike: 100 * 2 * 1000 = 200000. Nick values are
// taken in pairs, so the string spoils the pair "(x) 5" while 10 20 and 30 40 remain.
TEST_F(PageTest, UserUnitScalesBoxesAndNicks) {
    Page& page = Open("/MediaBox[0 0 100 50]/UserUnit 2/PieceInfo<</inPDF<</Nicks[10 20 (x) 5 30 40]>>>>");
    EXPECT_EQ(*page.GetBox(kMediaBox), Rectangle(0, 0, 200000, 100000));
    const Page::DieNicks nicks = page.GetDieNicks();
    ASSERT_EQ(nicks.size(), 2u);
    EXPECT_EQ(nicks[0], KvelObj::Point(20000, 40000));
    EXPECT_EQ(nicks[1], KvelObj::Point(60000, 80000));
    // The unit is also kept as a property of the content, where it can be found by name.
    const double* scaling = page.GetContent()->Find<double>(KvelSys::Core::uni16string(u"Content::UserScaling"));
    ASSERT_NE(scaling, nullptr);
    EXPECT_EQ(*scaling, 2.0);
}

// Five values cannot be split into pairs, and the whole list is given up rather than the last
// value.
TEST_F(PageTest, OddNicksGiveNone) {
    Page& page = Open("/MediaBox[0 0 100 50]/PieceInfo<</inPDF<</Nicks[1 2 3 4 5]>>>>");
    EXPECT_TRUE(page.GetDieNicks().empty());
    // Without a "UserUnit" entry the property is absent, not 1.0.
    EXPECT_EQ(page.GetContent()->Find<double>(KvelSys::Core::uni16string(u"Content::UserScaling")), nullptr);
}

TEST_F(PageTest, HostileValuesEndInListedErrorsAndSoundValues) {
    // File syntax has no exponents: the long numbers are written out.
    const std::string e300 = "1" + std::string(300, '0');
    const std::string e308 = "1" + std::string(308, '0');
    const std::string e400 = "1" + std::string(400, '0');
    // Each row tells whether a media box survives and whether an error gets listed; the two are
    // independent. A bad crop box costs an error but leaves the media box, and a nick too large to
    // hold is dropped without an error.
    const struct {
        std::string entries;
        bool mediaBox;
        bool errors;
    } cases[] = {
        {"/MediaBox[0 0 100 100]/UserUnit 0", true, false},
        {"/MediaBox[0 0 100 100]/UserUnit -1", true, false},
        {"/MediaBox[0 0 100 100]/UserUnit " + e308, false, true},
        {"/MediaBox[0 0 " + e308 + " " + e308 + "]", false, true},
        {"/MediaBox[0 0 " + e400 + " 5]", false, true},
        {"/MediaBox[0 0 100 100]/CropBox[0 0 " + e308 + " 5]", true, true},
        {"/MediaBox[0 0 100 100]/PieceInfo<</inPDF<</Nicks[" + e300 + " 1 2 3]>>>>", true, false},
        {"/MediaBox[0 0 100 100]/PieceInfo<</inPDF<</Nicks 5>>>>", true, true},
    };
    for (const auto& c : cases) {
        // The entries can hold hundreds of digits, so the trace is cut to 60 characters.
        SCOPED_TRACE(c.entries.substr(0, 60));
        // Open returns a reference, which cannot be bound inside the try block and used after it,
        // hence the pointer.
        Page* opened = nullptr;
        try {
            opened = &Open(c.entries);
        } catch (const DocumentOpenException&) {
            ADD_FAILURE() << "not opened";
            continue;
        }
        Page& page = *opened;
        // This first GetBox makes the page read its dictionary, so it must come before the error
        // count below.
        const Rectangle* media = page.GetBox(kMediaBox);
        EXPECT_EQ(media != nullptr, c.mediaBox) << c.entries;
        // With the media box lost, the trim box can still be found through a crop box of the
        // page's own.
        EXPECT_EQ(page.GetBox(kTrimBox) != nullptr, c.mediaBox || page.HasBox(kCropBox)) << c.entries;
        EXPECT_EQ(Errors() > 0, c.errors) << c.entries;
        // The longest list holds two pairs, and its first is out of range, so one nick at most can
        // remain.
        EXPECT_LE(page.GetDieNicks().size(), 1u) << c.entries;
        // Units 0 and -1 count as one and leave the box at 100 * 1000. The unit of 1e308 does not
        // get here, as scaling by it overflows and leaves no media box.
        if (media != nullptr && std::string(c.entries).find("UserUnit") != std::string::npos) {
            EXPECT_EQ(*media, Rectangle(0, 0, 100000, 100000)) << c.entries;
        }
    }
}

TEST_F(PageTest, CorpusPagesLoad) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    int loaded = 0;
    // Taking each twelfth file spreads the sample over the corpus, and the loop stops after 20
    // loaded documents. Files that fail to open do not count towards the 20.
    for (size_t i = 0; i < files.size() && loaded < 20; i += 12) {
        std::unique_ptr<Document> document;
        try {
            document.reset(new Document(KvelSys::FileSpec(files[i]), OpenOptions()));
        } catch (const DocumentOpenException&) {
            continue;
        }
        for (auto it = document->PagesBegin(); it != document->PagesEnd(); ++it) {
            Page& page = **it;
            page.EnsureLoaded();
            // A page may lack a usable media box, but where there is one the art box must be found
            // through the fallbacks.
            if (page.GetBox(kMediaBox) != nullptr) {
                EXPECT_NE(page.GetBox(kArtBox), nullptr);
            }
            const int32_t rotation = page.GetRotation();
            EXPECT_TRUE(rotation >= 0 && rotation < 360) << files[i];
        }
        ++loaded;
    }
}

TEST_F(PageTest, TextNotesGetTheirMinimumSizeAndPopUp) {
    const std::string e999 = "1" + std::string(999, '0');
    Page& page = Open("/MediaBox[0 0 500 500]/Annots[<</Type/Annot/Subtype/Text/Rect[100 200 105 205]"
                      "/Contents(Hello)/T(Ann)/M(D:20200102030405Z)>><</Type/Annot/Subtype/Link/Rect[0 0 10 10]>>"
                      "<</Type/Annot/Subtype/Text/Rect[0 0 " +
                      e999 + " 10]>>]");
    std::vector<Annotation> notes(page.NotesBegin(), page.NotesEnd());
    // Three annotations give one note: the link is of another kind, and the last text note has a
    // coordinate too large to hold.
    ASSERT_EQ(notes.size(), 1u);
    // The 5 by 5 point rectangle grows to 15 by 15 with its top left corner kept: the top is
    // 205000, so y is 205000 - 15000 = 190000.
    EXPECT_EQ(notes[0].fRectangle, Rectangle(100000, 190000, 15000, 15000));
    // No pop-up is given in the file, so one of 80 by 80 points is made at the note's origin.
    EXPECT_EQ(notes[0].fPopupRectangle, Rectangle(100000, 190000, 80000, 80000));
    EXPECT_FALSE(notes[0].fOpen);
    EXPECT_EQ(notes[0].fContents, KvelSys::Core::uni16string(u"Hello"));
    EXPECT_EQ(notes[0].fAuthor, KvelSys::Core::uni16string(u"Ann"));
    EXPECT_TRUE(notes[0].fPdfAnnotation->IsBound());
    EXPECT_EQ(notes[0].fColor[2], 0.0f);
    Page copy(nullptr, Rectangle(0, 0, 1000, 1000));
    page.AppendNotesTo(copy);
    ASSERT_EQ(std::distance(copy.NotesBegin(), copy.NotesEnd()), 1);
    // The copied note belongs to a page made in memory, so it must not stay bound to the
    // annotation in the file.
    EXPECT_FALSE(copy.NotesBegin()->fPdfAnnotation->IsBound());
}

// Reading a page, its notes with their pop-ups and its content takes no
// lasting reference to the engine page: once the document goes, the page
// goes with it.
TEST_F(PageTest, ReadingThePageKeepsNoReferenceToTheEnginePage) {
    Page& page = Open("/MediaBox[0 0 500 500]/Annots[<</Type/Annot/Subtype/Text/Rect[10 10 40 40]"
                      "/Popup<</Type/Annot/Subtype/Popup/Rect[50 50 150 150]/Open true>>>>"
                      "<</Type/Annot/Subtype/Widget/Rect[0 0 10 10]>>]");
    // GetPage hands over a reference that the test has to give back, which the Release at the end
    // does.
    GOPage* counted = page.GetPdfPage()->GetPage();
    ASSERT_NE(counted, nullptr);
    // The count is taken before EnsureLoaded and already includes the test's own reference, so an
    // equal count later shows that loading kept none.
    const int32_t before = counted->GetRefCount();
    page.EnsureLoaded();
    ASSERT_EQ(std::distance(page.NotesBegin(), page.NotesEnd()), 1);
    // The pop-up has to be bound to the file's own annotation, or the case of a note with a real
    // pop-up would go untested.
    EXPECT_TRUE(page.NotesBegin()->fPdfPopup->IsBound());
    ASSERT_NE(page.GetContent(), nullptr);
    EXPECT_EQ(counted->GetRefCount(), before);
    counted->Release();
}
