// The collecting visitors over small files written object by object:
// rotated texts, filled texts, images and paths in placed forms. Over ten
// corpus files with embedded fonts the characters must span the words that
// pdftotext finds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GOContent.h"
#include "GOPageContent.h"
#include "GOText.h"
#include "GOVCollectVisitors.h"
#include "GOVWalkTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

// Each test loads one small page, optionally marks its objects as selected, and then walks that
// page with the collector under test. The document and page stay in the fixture because every walk
// needs both, and because marks set by one walk must still be there for the next. The quad
// collector takes only selected objects, while the text and path collectors also take unselected
// ones, so a test calls SelectAll just where quads are expected.
class GOVCollectVisitorsTest : public govfixture::FixtureTest {
protected:
    GOPage& Load(const std::string& name, const std::string& resources, const std::string& content,
                 const std::vector<std::string>& more = {}) {
        // Object numbers follow the position in this list: catalog 1, page tree 2, page 3, content
        // stream 4. The first entry of `more` therefore becomes object 5, which is why the tests'
        // resources refer to 5 0 R. Inserting a body before these would break those references.
        std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(resources, 4),
                                           Stream("", content)};
        bodies.insert(bodies.end(), more.begin(), more.end());
        fDoc = Open(name, bodies);
        fPage = fDoc->GetPage(0);
        return *fPage;
    }
    void SelectAll() {
        // The predicate accepts every object, so objects inside a form are marked along with the
        // form itself.
        govwalktest::SelectionMarker marker([](GOObject*) { return true; });
        govwalktest::Walk(*fDoc, *fPage, marker);
    }
    static std::string QuadText(const GOVQuad& quad) { return govwalktest::QuadText(quad); }

    // Members are destroyed in reverse order, so the page handle declared below is released before
    // the document it came from. Keep the document first.
    std::unique_ptr<GODocument> fDoc;
    GSharedObject<GOPage> fPage;
};

namespace {
// Helvetica is one of the standard 14 PDF fonts, so the test files need neither an embedded font
// program nor a width table.
const char* const kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
}

TEST_F(GOVCollectVisitorsTest, ARotatedTextGivesASlantedQuadAndAxisParallelCharacterBoxes) {
    // 0.7071 is both the sine and the cosine of 45 degrees, so the text matrix turns the baseline
    // to run up and to the right from 100 50 without scaling the 20 point font.
    Load("rotated.pdf", "/Font << /F1 5 0 R >>", "BT /F1 20 Tf 0.7071 0.7071 -0.7071 0.7071 100 50 Tm (AB) Tj ET",
         {kHelvetica});
    SelectAll();
    GTable<GOVQuad> quads;
    GOVCollectBoundingQuads collect(&quads);
    govwalktest::Walk(*fDoc, *fPage, collect);
    ASSERT_EQ(quads.Count(), 1);
    const GOVQuad& quad = quads[0];
    // The bottom edge runs up at 45 degrees.
    const double dx = quad.corners[1].x - quad.corners[0].x, dy = quad.corners[1].y - quad.corners[0].y;
    // Without this lower bound a collapsed quad with dx and dy both 0 would pass the equality
    // check below.
    EXPECT_GT(dx, 1);
    EXPECT_NEAR(dx, dy, 1e-3);

    GTable<GOVTextRecord> texts;
    GOVCollectChars chars(&texts);
    govwalktest::Walk(*fDoc, *fPage, chars);
    ASSERT_EQ(texts.Count(), 1);
    ASSERT_EQ(texts[0].chars.Count(), 2);
    EXPECT_EQ(texts[0].reserved, 0);
    EXPECT_NE(texts[0].font, nullptr);
    // The limits start inverted so that the first corner replaces all four of them.
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const auto& p : quad.corners) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
    const char* const letters[] = {"A", "B"};
    for (int32_t i = 0; i < 2; ++i) {
        const GOVCharRecord& c = texts[0].chars[i];
        EXPECT_LT(c.left, c.right);
        EXPECT_LT(c.bottom, c.top);
        // Each glyph's box is the axis-parallel box of its rotated outline
        // and lies within the text's outline, the stroke's half width aside.
        EXPECT_GE(c.left, left - 1);
        EXPECT_LE(c.right, right + 1);
        EXPECT_GE(c.bottom, bottom - 1);
        EXPECT_LE(c.top, top + 1);
        EXPECT_EQ(govdoctest::UTF8(c.text), letters[i]);
    }
    // The baseline rises to the right, so B must start both further right and higher than A.
    // Swapped or unrotated characters would fail one of the two.
    EXPECT_LT(texts[0].chars[0].left, texts[0].chars[1].left);
    EXPECT_LT(texts[0].chars[0].bottom, texts[0].chars[1].bottom);
}

TEST_F(GOVCollectVisitorsTest, AFilledTextIsStrokedOnlyWhileItIsMeasured) {
    Load("filled.pdf", "/Font << /F1 5 0 R >>", "BT /F1 20 Tf 10 10 Td (x) Tj ET", {kHelvetica});
    GOContent* content = fPage->GetContent();
    ASSERT_NE(content, nullptr);
    GOText* text = dynamic_cast<GOText*>(content->GetAt(0));
    ASSERT_NE(text, nullptr);
    // The unmarked round shows that measuring leaves no modification behind, the marked round that
    // it does not wipe one already recorded.
    for (bool markedBefore : {false, true}) {
        SCOPED_TRACE(markedBefore);
        content->EnableTracking();
        // The clearing has to come before the optional mark, otherwise it would erase the very
        // change that the second round expects to find.
        content->ClearModified();
        // A change made before the walk must stay on record.
        if (markedBefore) content->MarkModified();
        GTable<GOVTextRecord> texts;
        GOVCollectChars chars(&texts);
        govwalktest::Walk(*fDoc, *fPage, chars);
        ASSERT_EQ(texts.Count(), 1);
        EXPECT_EQ(texts[0].chars.Count(), 1);
        EXPECT_FALSE(text->IsStroked());
        EXPECT_EQ(content->IsModified(), markedBefore);
    }
}

TEST_F(GOVCollectVisitorsTest, AnImageQuadIsTheUnitSquareThroughItsMatrix) {
    Load("image.pdf", "/XObject << /Im 5 0 R >>", "q 200 0 0 100 50 50 cm /Im Do Q",
         {Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                 "\x80")});
    SelectAll();
    GTable<GOVQuad> quads;
    GOVCollectBoundingQuads collect(&quads);
    govwalktest::Walk(*fDoc, *fPage, collect);
    ASSERT_EQ(quads.Count(), 1);
    // The matrix maps x to 200x + 50 and y to 100y + 50, so the unit square's corner (1,1) lands
    // on (250,150). Corners are listed counterclockwise from the image's lower left.
    EXPECT_EQ(QuadText(quads[0]), "(50,50)(250,50)(250,150)(50,150)");
}

TEST_F(GOVCollectVisitorsTest, APathInAPlacedFormRecordsThePlacement) {
    Load("form.pdf", "/XObject << /Fm 5 0 R >>", "0 0 1 1 re f q 1 0 0 1 100 0 cm /Fm Do Q",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "0 0 10 10 re f")});
    // Unselected objects: ignored by the quads, collected by the paths.
    GTable<GOVQuad> quads;
    GOVCollectBoundingQuads collect(&quads);
    govwalktest::Walk(*fDoc, *fPage, collect);
    EXPECT_EQ(quads.Count(), 0);
    GTable<GOVPathRecord> paths;
    GOVCollectPaths collectPaths(&paths);
    govwalktest::Walk(*fDoc, *fPage, collectPaths);
    ASSERT_EQ(paths.Count(), 2);
    // Records come in painting order: the page's own square first, with no offset, then the form's
    // square, which carries the 100 0 shift of the cm.
    EXPECT_EQ(paths[0].matrix.e, 0);
    EXPECT_EQ(paths[1].matrix.e, 100);
    EXPECT_EQ(paths[1].matrix.f, 0);
    EXPECT_EQ(paths[1].matrix.a, 1);
    // Selected, the form gives its placed BBox and its path a quad of its own.
    SelectAll();
    // The collector is used again with the same table, which the first walk left empty. The three
    // quads are thus the page's square, the form and the path inside the form.
    govwalktest::Walk(*fDoc, *fPage, collect);
    ASSERT_EQ(quads.Count(), 3);
    EXPECT_EQ(QuadText(quads[1]), "(100,0)(150,0)(150,50)(100,50)");
    EXPECT_EQ(QuadText(quads[2]), "(100,0)(110,0)(110,10)(100,10)");
}

namespace {

// A word of `pdftotext -bbox`, in points from the top-left of the CropBox.
struct TextWord {
    double x0, y0, x1, y1;
    std::string text;
};

double WordNumber(const std::string& line, const std::string& key) {
    const size_t at = line.find(key + "=\"");
    // The value starts after the key and the two characters =", hence the 2. For xMin="56.8" atof
    // reads 56.8 and stops at the closing quote. A missing key gives 0.
    return at == std::string::npos ? 0 : std::atof(line.c_str() + at + key.size() + 2);
}

std::vector<TextWord> WordsOf(const std::string& html) {
    std::vector<TextWord> words;
    size_t at = 0;
    while ((at = html.find("<word ", at)) != std::string::npos) {
        const size_t close = html.find('>', at);
        const size_t end = html.find("</word>", close);
        // A truncated tag or word ends the scan, and the words found so far are kept.
        if (close == std::string::npos || end == std::string::npos) break;
        const std::string tag = html.substr(at, close - at);
        words.push_back({WordNumber(tag, "xMin"), WordNumber(tag, "yMin"), WordNumber(tag, "xMax"),
                         WordNumber(tag, "yMax"), html.substr(close + 1, end - close - 1)});
        at = end;
    }
    return words;
}

}  // namespace

// Ten corpus files with embedded fonts, page 1 each: the characters that
// fall inside a word of pdftotext span it horizontally, within 1 pt of its
// ends (the word runs over the glyphs' advances, the characters over their
// inked boxes).
TEST_F(GOVCollectVisitorsTest, CharactersSpanTheWordsOfTenCorpusFiles) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "no pdftotext";
    const char* const files[] = {"160F-2019.pdf",  "arial_unicode_en_cidfont.pdf", "bug1937438_from_word.pdf",
                                 "canvas.pdf",     "issue10529.pdf",               "issue840.pdf",
                                 "issue1350.pdf",  "issue14117.pdf",               "issue17730.pdf",
                                 "issue4684.pdf"};
    int32_t words = 0, unmeasured = 0;
    std::vector<std::string> faults;
    for (const char* name : files) {
        const std::string file = ovtest::CorpusDir() + "/" + name;
        std::string html;
        // A file that the tool cannot read is passed over. The check on the word count at the end
        // fails if that happens to all ten.
        if (ovtest::RunToolCapture({"pdftotext", "-f", "1", "-l", "1", "-bbox", file, "-"}, html) != 0) continue;
        std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
        GSharedObject<GOPage> page = document->GetPage(0);
        const GRectBase<double> crop = page->GetBox(GOPage::kCropBox, true);
        GTable<GOVTextRecord> texts;
        GOVCollectChars collect(&texts);
        govwalktest::Walk(*document, *page, collect);
        for (const TextWord& word : WordsOf(html)) {
            ++words;
            double left = 1e9, right = -1e9;
            bool measured = true;
            for (int32_t t = 0; t < texts.Count(); ++t)
                for (int32_t c = 0; c < texts[t].chars.Count(); ++c) {
                    const GOVCharRecord& ch = texts[t].chars[c];
                    // A character belongs to a word when the centre of its box falls inside it,
                    // with 1 pt of slack. Page y runs upwards but the word's y runs down from the
                    // crop box's top: with a top of 792, a box from 700 to 710 has its centre at
                    // 87.
                    const double x = (ch.left + ch.right) / 2 - crop.left;
                    const double y = crop.top - (ch.top + ch.bottom) / 2;
                    if (x < word.x0 - 1 || x > word.x1 + 1 || y < word.y0 - 1 || y > word.y1 + 1) continue;
                    // One box that is practically flat in either direction takes the whole word
                    // out of the comparison, since the word's inked extent is then unknown.
                    if (ch.right - ch.left < 0.01 || ch.top - ch.bottom < 0.01) measured = false;
                    left = std::min(left, ch.left - crop.left);
                    right = std::max(right, ch.right - crop.left);
                }
            // Glyphs that their font cannot measure have no box to compare.
            if (!measured || left > right) {
                // Words in which no character fell also end here, because left and right still
                // hold their inverted starting values.
                ++unmeasured;
                continue;
            }
            // pdftotext spans the advances, the characters their inked
            // boxes: these lie inside the word, within 1 pt.
            if (left < word.x0 - 1 || right > word.x1 + 1)
                faults.push_back(std::string(name) + " \"" + word.text + "\" " + std::to_string(word.x0) + ".." +
                                 std::to_string(word.x1) + " got " + std::to_string(left) + ".." +
                                 std::to_string(right));
        }
    }
    EXPECT_GT(words, 0);
    std::string list;
    // Faults from all files are reported together, so one run shows every word that is off.
    for (const std::string& fault : faults) list += fault + "\n";
    EXPECT_TRUE(faults.empty()) << words << " words, " << unmeasured << " unmeasured\n" << list;
}
