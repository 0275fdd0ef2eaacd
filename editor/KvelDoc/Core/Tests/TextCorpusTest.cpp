// Text placement on the corpus: every engine text of every page of each
// file, clip texts included, becomes a text of the document model (its
// codes, adjustments, text state and matrices), and every word that
// pdftotext finds on the page must lie within 1 pt of the union of the
// texts' visual boxes; the left edge of a word of plain horizontal text must
// be within 0.5 pt of a glyph origin. Rotated text, Type 3 fonts and
// invisible text are compared by box only. Left out, by rule and counted:
// words of annotation and form-field appearances (not page content), and
// words of codes the engine places no glyph for. The texts' fonts are those
// of the document's font list. The first pages are one test; the later
// pages, most of the corpus's words, are shared out over a few. The first
// pages are compared once more with the texts the content reader makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ClipConversion.h"
#include "ContentClasses.h"
#include "FontManager.h"
#include "GAFileLayer.h"
#include "ClipLists.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOContainer.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GOFontResource.h"
#include "GOForm.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GSharedObject.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "GOTextState.h"
#include "GOType3FontResource.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"
#include "TextEngineTestSupport.h"

namespace text_corpus_test {

using KvelDoc::Text;
using KvelObj::Rectangle;
using KvelObj::Transformation;
using EngineMatrix = GMatrixBase<double>;

// A box in points, y upwards.
struct PointBox {
    double left, bottom, right, top;
    bool Contains(double x, double y, double slack) const {
        return x >= left - slack && x <= right + slack && y >= bottom - slack && y <= top + slack;
    }
};

struct PlacedText {
    PointBox box;
    // Vertical text: where pdftotext puts each glyph's box, at the pen
    // position a font size across and up, without the glyph's position
    // vector.
    std::vector<PointBox> readerBoxes;
    // Glyph origins in points, when the text is plain horizontal text.
    std::vector<std::pair<double, double>> origins;
    bool comparesOrigins = false;
};

// A text whose codes the engine lays out as no glyph at all (codes its
// font's encoding does not map): it starts at (x, y) and its codes reach
// at most `reach` along its writing direction, which, without glyphs, is
// taken either way; `size` is its font size on the page (pdftotext puts a
// vertical glyph's box a size above its pen).
struct UnplacedText {
    double x, y, reach, size;
    bool Holds(const PointBox& word) const {
        const bool down = word.left - 1 <= x && x <= word.right + 1 && word.top <= y + size + 1 &&
                          word.bottom >= y - reach - 1;
        const bool across = word.bottom - 1 <= y && y <= word.top + 1 && word.left >= x - 1 &&
                            word.right <= x + reach + 1;
        return down || across;
    }
};

struct CorpusWord {
    int page;
    PointBox box;
};

using textenginetest::MakeModelText;

// `placement` places the text on the page: its own transformation for a
// text of the page's top level.
PlacedText Place(Text& text, bool visible, bool type3, const Transformation& placement) {
    PlacedText placed;
    const Rectangle box = text.GetBoundingBox(16, 1.0);
    placed.box = {box.x / 1000.0, box.y / 1000.0, static_cast<double>(box.Right()) / 1000.0,
                  static_cast<double>(box.Top()) / 1000.0};
    Transformation object = placement;
    object *= text.GetTextMatrix();
    const bool upright = object.b == 0 && object.c == 0 && object.a > 0 && object.d > 0;
    placed.comparesOrigins = visible && !type3 && upright && text.GetWritingMode() == 0;
    if (upright && text.GetWritingMode() == 1 && text.GetFont()) {
        // pdftotext sizes the box by the text's vertical scale alone: the
        // horizontal scaling narrows the glyphs but not its boxes.
        const double across = text.GetFontSize() * object.d, up = text.GetFontSize() * object.d;
        for (size_t i = 0; i < text.GetGlyphCount(); ++i) {
            const KvelObj::Point v = text.GetFont()->GetVerticalOrigin(text.GetGlyphs()[i].code);
            Transformation glyph = text.GetGlyphTransformation(i);
            glyph.tx *= 1000;
            glyph.ty *= 1000;
            Transformation m = object;
            m *= glyph;
            // Glyph space in millionths of an em, as the font's boxes.
            const double vx = v.x, vy = v.y;
            const double px = (m.a * vx + m.c * vy + m.tx) / 1000, py = (m.b * vx + m.d * vy + m.ty) / 1000;
            placed.readerBoxes.push_back({px, py, px + across, py + up});
        }
    }
    if (!placed.comparesOrigins) return placed;
    for (size_t i = 0; i < text.GetGlyphCount(); ++i) {
        Transformation glyph = text.GetGlyphTransformation(i);
        glyph.tx *= 1000;
        glyph.ty *= 1000;
        Transformation m = object;
        m *= glyph;
        placed.origins.emplace_back(m.tx / 1000, m.ty / 1000);
    }
    return placed;
}

// The texts of clips (render modes 4 to 7), each once: a text clipping
// group's members, nested groups entered.
void CollectClipTexts(GOClippingObject* clip, std::vector<GOClipText*>& out, int depth) {
    if (clip == nullptr || depth > 64) return;
    if (auto* text = dynamic_cast<GOClipText*>(clip)) {
        if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
    } else if (auto* group = dynamic_cast<GOClippingGroup*>(clip)) {
        for (int32_t i = 0; i < group->GetCount(); ++i) CollectClipTexts(group->GetAt(i), out, depth + 1);
    }
}

// The texts of a content, forms entered with their matrices; a text that
// only clips is invisible text.
void CollectTexts(GOContent* content, const EngineMatrix& outer, KvelFont::FontManager& fonts,
                  std::vector<PlacedText>& out, std::vector<UnplacedText>& unplaced, int depth) {
    if (content == nullptr || depth > 8) return;
    std::vector<GOClipText*> clipTexts;
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        GOContentObject* object = content->GetAt(i);
        if (auto* element = dynamic_cast<GOElement*>(object))
            for (const auto& entry : KvelDoc::MakeClipList(element->GetClip()))
                CollectClipTexts(entry.Get(), clipTexts, 0);
        if (auto* engineText = dynamic_cast<GOText*>(object)) {
            EngineMatrix page;
            engineText->GetMatrix(page);
            page.Concat(outer);
            std::unique_ptr<Text> text = MakeModelText(*engineText, fonts, page);
            if (!text) continue;
            GBuffer bytes;
            engineText->GetBytes(bytes);
            if (text->GetGlyphCount() == 0 && bytes.Length() > 0) {
                const EngineMatrix& tm = engineText->GetTextMatrix();
                EngineMatrix start = tm;
                start.Concat(page);
                const double scale = std::max(std::hypot(start.a, start.b), std::hypot(start.c, start.d));
                unplaced.push_back({start.e, start.f, bytes.Length() * engineText->GetFontSize() * scale,
                                    engineText->GetFontSize() * scale});
            }
            const bool type3 = dynamic_cast<GOType3FontResource*>(engineText->GetFont()) != nullptr;
            const bool visible = engineText->IsFilled() || engineText->IsStroked();
            out.push_back(Place(*text, visible, type3, text->GetTransformation()));
        } else if (auto* form = dynamic_cast<GOForm*>(object)) {
            EngineMatrix inner, element;
            form->GetFormMatrix(inner);
            form->GetMatrix(element);
            inner.Concat(element);
            inner.Concat(outer);
            CollectTexts(form->GetContent(), inner, fonts, out, unplaced, depth + 1);
        } else if (auto* container = dynamic_cast<GOContainer*>(object)) {
            CollectTexts(container->GetContent(), outer, fonts, out, unplaced, depth + 1);
        }
    }
    for (GOClipText* clipText : clipTexts) {
        EngineMatrix page;
        clipText->GetMatrix(page);
        page.Concat(outer);
        std::unique_ptr<Text> text = MakeModelText(*clipText, fonts, page);
        if (text) out.push_back(Place(*text, false, false, text->GetTransformation()));
    }
}

// Words of annotation appearances, by file and page.
using AppearanceWords = std::map<std::pair<std::string, int>, int>;

// The words of a range of pages of every file (first and last counted from
// 1, a last page of 0 being the file's last), by file; the words that lie in
// annotation appearances are only counted, by file and page.
std::map<std::string, std::vector<CorpusWord>> WordsOfFiles(const std::vector<std::string>& files, int first,
                                                             int last, AppearanceWords& appearanceWords) {
    std::vector<std::string> args = {"/usr/bin/python3",
                                     ovtest::SourceFile("editor/KvelDoc/Core/Tests/text_words_bbox.py"),
                                     std::to_string(first), std::to_string(last)};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    std::map<std::string, std::vector<CorpusWord>> words;
    if (ovtest::RunToolCapture(args, output) != 0) return words;
    // The files go by their place in the list: their paths, repeated on
    // every line, would be most of the output.
    std::istringstream lines(output);
    std::string kind;
    size_t number = 0;
    CorpusWord word;
    int rotate = 0;
    while (lines >> kind >> number >> word.page >> word.box.left >> word.box.bottom >> word.box.right >>
           word.box.top >> rotate) {
        if (number >= files.size()) continue;
        const std::string& file = files[number];
        if (kind == "word")
            words[file].push_back(word);
        else
            ++appearanceWords[{file, word.page}];
    }
    return words;
}

// The corpus files, or those named in OV_TEXT_CORPUS_ONLY.
std::vector<std::string> CorpusFilesToCompare() {
    std::vector<std::string> paths;
    const char* only = std::getenv("OV_TEXT_CORPUS_ONLY");
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        const std::string base = path.substr(path.find_last_of('/') + 1);
        if (only == nullptr || std::string(only).find(base) != std::string::npos) paths.push_back(path);
    }
    return paths;
}

// The boxes of a page's texts, in which a word's points are looked up: the
// boxes are kept in order of their left edges, so that a point is compared
// only with those that start left of it, and the widest box bounds how far
// left the search has to begin.
class PageBoxes {
public:
    explicit PageBoxes(const std::vector<PlacedText>& texts) {
        for (const PlacedText& text : texts) {
            fBoxes.push_back(text.box);
            fBoxes.insert(fBoxes.end(), text.readerBoxes.begin(), text.readerBoxes.end());
        }
        std::sort(fBoxes.begin(), fBoxes.end(), [](const PointBox& a, const PointBox& b) { return a.left < b.left; });
        for (const PointBox& box : fBoxes) fWidest = std::max(fWidest, box.right - box.left);
    }
    // Whether a box reaches the point across, within the slack, and the
    // height from low to high along it.
    bool Reaches(double x, double low, double high, double slack) const {
        auto at = std::lower_bound(fBoxes.begin(), fBoxes.end(), x - slack - fWidest,
                                   [](const PointBox& box, double left) { return box.left < left; });
        for (; at != fBoxes.end() && at->left - slack <= x; ++at)
            if (x <= at->right + slack && at->bottom - slack <= high && at->top + slack >= low) return true;
        return false;
    }

private:
    std::vector<PointBox> fBoxes;
    double fWidest = 0;
};

// pdftotext gives a word the height of its font's ascent and descent, not
// that of its glyphs (nor of the font's box): a word is compared along its
// middle. The points 1 pt in from its ends and its centre must each lie
// within 1 pt of a text box across, and that box must reach, within 1 pt,
// the middle half of the word's height.
bool CoveredByUnion(const PointBox& word, const PageBoxes& boxes) {
    const double inset = 1.0, slack = 1.0;
    const double cx = (word.left + word.right) / 2, cy = (word.bottom + word.top) / 2;
    const double quarter = (word.top - word.bottom) / 4;
    const double xs[3] = {std::min(word.left + inset, cx), cx, std::max(word.right - inset, cx)};
    for (double x : xs)
        if (!boxes.Reaches(x, cy - quarter, cy + quarter, slack)) return false;
    return true;
}

// The glyph origins of a page's plain horizontal texts, in order of x.
class PageOrigins {
public:
    explicit PageOrigins(const std::vector<PlacedText>& texts) {
        for (const PlacedText& text : texts) fOrigins.insert(fOrigins.end(), text.origins.begin(), text.origins.end());
        std::sort(fOrigins.begin(), fOrigins.end());
    }
    // An origin within the distance of x across, between low and high.
    bool Meets(double x, double distance, double low, double high) const {
        auto at = std::lower_bound(fOrigins.begin(), fOrigins.end(),
                                   std::make_pair(x - distance, -std::numeric_limits<double>::infinity()));
        for (; at != fOrigins.end() && at->first <= x + distance; ++at)
            if (at->second >= low && at->second <= high) return true;
        return false;
    }

private:
    std::vector<std::pair<double, double>> fOrigins;
};

// Words whose middle lies only in texts of plain horizontal text are
// compared by their left edge, with the glyph origins of every such text (a
// word may begin in one text object and go on in the next).
bool LeftEdgeMeetsAnOrigin(const PointBox& word, const std::vector<PlacedText>& texts, const PageOrigins& origins,
                           bool& compared) {
    const double cx = (word.left + word.right) / 2, cy = (word.bottom + word.top) / 2;
    compared = false;
    for (const PlacedText& text : texts) {
        if (!text.box.Contains(cx, cy, 0)) continue;
        if (!text.comparesOrigins) return true;
        compared = true;
    }
    if (!compared) return true;
    return origins.Meets(word.left, 0.5, word.bottom - 1, word.top + 1);
}

// What the comparison of pages found, by file.
struct PlacementTally {
    int files = 0, pages = 0, checked = 0, originChecked = 0;
    std::map<std::string, int> outside, offOrigin, unplacedWords;

    int Outside() const { return Sum(outside); }
    int OffOrigin() const { return Sum(offOrigin); }
    int Unplaced() const { return Sum(unplacedWords); }
    static int Sum(const std::map<std::string, int>& counts) {
        int total = 0;
        for (const auto& entry : counts) total += entry.second;
        return total;
    }
};

// The texts the content reader made of the page, clip texts among them,
// placed by their absolute transformations.
void CollectReadTexts(KvelDoc::Page& page, std::vector<PlacedText>& out, std::vector<UnplacedText>& unplaced) {
    const std::shared_ptr<KvelDoc::PageContent> content = page.GetContent();
    if (!content) return;
    content->EnsureParsed();
    KvelDoc::ForEachContentObject(*content, [&](KvelDoc::ContentObject& object) {
        auto* text = dynamic_cast<Text*>(&object);
        if (text == nullptr) return true;
        const auto binding = KvelDoc::GetPdfContentObject(object);
        auto* engineText = binding ? dynamic_cast<GOText*>(binding->GetEngineObject()) : nullptr;
        const bool type3 =
            engineText != nullptr && dynamic_cast<GOType3FontResource*>(engineText->GetFont()) != nullptr;
        const bool visible = !text->IsClippingPath() && (text->IsFilled() || text->IsStroked());
        const Transformation placement = text->GetAbsoluteTransformation();
        if (engineText != nullptr && text->GetGlyphCount() == 0) {
            GBuffer bytes;
            engineText->GetBytes(bytes);
            if (bytes.Length() > 0) {
                Transformation start = placement;
                start *= text->GetTextMatrix();
                const double scale = std::max(std::hypot(start.a, start.b), std::hypot(start.c, start.d));
                unplaced.push_back({start.tx / 1000, start.ty / 1000,
                                    bytes.Length() * engineText->GetFontSize() * scale,
                                    engineText->GetFontSize() * scale});
            }
        }
        out.push_back(Place(*text, visible, type3, placement));
        return true;
    });
}

// Places the texts of the document's page (counted from 0) and compares the
// words of that page with them. False when the page cannot be read. The
// texts are the engine texts converted here, or, `throughReader`, those the
// content reader made.
bool ComparePage(KvelDoc::Document& document, int index, const std::string& name,
                 const std::vector<const CorpusWord*>& words, PlacementTally& tally, bool throughReader) {
    if (index < 0 || static_cast<size_t>(index) >= document.GetPageCount()) return false;
    // What is read of the page belongs to this document.
    GOContextScope scope(document.GetEngineDocument());
    KvelDoc::Page& page = **(document.PagesBegin() + index);
    page.EnsureLoaded();
    // The binding hands out a counted reference: held here, it goes with
    // this page, before the document does.
    GSharedObject<GOPage> enginePage;
    if (GOPage* counted = page.GetPdfPage() ? page.GetPdfPage()->GetPage() : nullptr) {
        enginePage = counted;
        counted->Release();
    }
    if (!enginePage) return false;
    std::vector<PlacedText> texts;
    std::vector<UnplacedText> unplaced;
    try {
        if (throughReader)
            CollectReadTexts(page, texts, unplaced);
        else
            CollectTexts(enginePage->GetContent(), EngineMatrix(), document.GetFontManager(), texts, unplaced, 0);
    } catch (const GException&) {
        return false;
    }
    ++tally.pages;
    const PageBoxes boxes(texts);
    const PageOrigins origins(texts);
    for (const CorpusWord* word : words) {
        if (!CoveredByUnion(word->box, boxes)) {
            bool unplacedWord = false;
            for (const UnplacedText& text : unplaced) unplacedWord = unplacedWord || text.Holds(word->box);
            if (unplacedWord) {
                ++tally.unplacedWords[name];
                continue;
            }
            ++tally.checked;
            ++tally.outside[name];
            std::printf("%s, page %d: a word outside the texts: %.2f %.2f %.2f %.2f\n", name.c_str(), index + 1,
                        word->box.left, word->box.bottom, word->box.right, word->box.top);
            continue;
        }
        ++tally.checked;
        bool compared = false;
        if (!LeftEdgeMeetsAnOrigin(word->box, texts, origins, compared)) {
            ++tally.offOrigin[name];
            std::printf("%s, page %d: a word starts off every glyph origin: %.2f %.2f\n", name.c_str(), index + 1,
                        word->box.left, word->box.bottom);
        }
        if (compared) ++tally.originChecked;
    }
    return true;
}

// Opens the file read-only and compares the words of the pages asked for
// (all of its words when `pages` is empty); no document for a file the
// model cannot open.
void CompareFile(const std::string& path, const std::vector<CorpusWord>& words, const std::vector<int>& pages,
                 PlacementTally& tally, bool throughReader = false) {
    std::unique_ptr<KvelDoc::Document> document;
    try {
        KvelDoc::OpenOptions options;
        options.flags = KvelDoc::Document::kReadOnly;
        document.reset(new KvelDoc::Document(KvelSys::FileSpec(path), options));
    } catch (const std::exception&) {
        return;
    }
    if (document->GetPageCount() == 0) return;
    std::map<int, std::vector<const CorpusWord*>> byPage;
    for (const CorpusWord& word : words)
        if (pages.empty() || std::find(pages.begin(), pages.end(), word.page) != pages.end())
            byPage[word.page].push_back(&word);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    bool any = false;
    for (const auto& entry : byPage)
        any = ComparePage(*document, entry.first, name, entry.second, tally, throughReader) || any;
    if (any) ++tally.files;
}

// What pdftotext reads that page content does not hold, by file: the
// appearances of annotations and form fields, and the codes of texts the
// engine lays out as no glyph (fonts that are not embedded and whose
// encoding the engine cannot map, so it has no glyph to place).
void PrintTally(const PlacementTally& tally, int appearanceWords) {
    for (const auto& entry : tally.unplacedWords)
        std::printf("%s: %d words of codes the engine places no glyph for\n", entry.first.c_str(), entry.second);
    std::printf("%d files, %d pages, %d words (%d outside), %d compared by their left edge (%d off); left out: %d "
                "words of appearances, %d of codes without glyphs\n",
                tally.files, tally.pages, tally.checked, tally.Outside(), tally.originChecked, tally.OffOrigin(),
                appearanceWords, tally.Unplaced());
}

// The words of every file's first page against its texts, all of them
// within their boxes and, for plain horizontal text, at a glyph origin.
void CompareFirstPages(bool throughReader) {
    const std::vector<std::string> paths = CorpusFilesToCompare();
    AppearanceWords appearanceWords;
    const std::map<std::string, std::vector<CorpusWord>> allWords = WordsOfFiles(paths, 1, 1, appearanceWords);
    PlacementTally tally;
    for (const auto& entry : allWords) CompareFile(entry.first, entry.second, {}, tally, throughReader);
    int appearances = 0;
    for (const auto& entry : appearanceWords) appearances += entry.second;
    PrintTally(tally, appearances);
    EXPECT_GT(tally.files, 140);
    EXPECT_GT(tally.checked, 9000);
    EXPECT_GT(tally.originChecked, 9000);
    EXPECT_EQ(tally.Outside(), 0);
    EXPECT_EQ(tally.OffOrigin(), 0);
}

class TextCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        KvelDoc::SetContentReader(KvelDoc::ContentReader());
        GOTerminate();
    }
};

}  // namespace text_corpus_test

using namespace text_corpus_test;

TEST_F(TextCorpusTest, WordsOfTheFirstPagesLieInTheTextBoxes) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    CompareFirstPages(false);
}

// The same words against the texts the content reader makes of the first
// pages: forms, clips and marked content placed as the reader places them.
TEST_F(TextCorpusTest, WordsOfTheFirstPagesLieInTheTextsTheReaderMakes) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    // The reader gives texts their paints, which need the default profiles.
    kvelcolortest::Resources();
    KvelDoc::RegisterPdfContentReader();
    CompareFirstPages(true);
}

namespace text_corpus_test {

// The pages after the first, split over a few tests by their words: each
// page goes to the share with the fewest words so far, the pages with most
// words first.
constexpr int kLaterPageShares = 6;

class TextCorpusLaterPagesTest : public TextCorpusTest, public ::testing::WithParamInterface<int> {};

}  // namespace text_corpus_test

TEST_P(TextCorpusLaterPagesTest, WordsLieInTheTextBoxes) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const std::vector<std::string> paths = CorpusFilesToCompare();
    AppearanceWords appearanceWords;
    // One call for every share, so that the tool store answers all but the
    // first.
    const std::map<std::string, std::vector<CorpusWord>> allWords = WordsOfFiles(paths, 2, 0, appearanceWords);
    struct PageWords {
        std::string path;
        int page;
        size_t words;
    };
    std::vector<PageWords> pages;
    for (const auto& entry : allWords) {
        std::map<int, size_t> counts;
        for (const CorpusWord& word : entry.second) ++counts[word.page];
        for (const auto& count : counts) pages.push_back({entry.first, count.first, count.second});
    }
    std::stable_sort(pages.begin(), pages.end(), [](const PageWords& a, const PageWords& b) { return a.words > b.words; });
    std::vector<size_t> load(kLaterPageShares, 0);
    std::map<std::string, std::vector<int>> mine;
    size_t myWords = 0;
    int appearances = 0;
    for (const PageWords& page : pages) {
        const size_t share = std::min_element(load.begin(), load.end()) - load.begin();
        load[share] += page.words;
        if (static_cast<int>(share) != GetParam()) continue;
        mine[page.path].push_back(page.page);
        myWords += page.words;
        const auto left = appearanceWords.find({page.path, page.page});
        if (left != appearanceWords.end()) appearances += left->second;
    }
    PlacementTally tally;
    for (const auto& entry : mine) CompareFile(entry.first, allWords.at(entry.first), entry.second, tally);
    PrintTally(tally, appearances);
    if (std::getenv("OV_TEXT_CORPUS_ONLY") == nullptr) {
        EXPECT_GT(myWords, 5000u);
        EXPECT_GT(tally.checked, static_cast<int>(myWords * 95 / 100));
    }
    EXPECT_EQ(tally.Outside(), 0);
    EXPECT_EQ(tally.OffOrigin(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shares, TextCorpusLaterPagesTest, ::testing::Range(0, kLaterPageShares));
