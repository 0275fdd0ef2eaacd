// Text placement on the corpus: every engine text of the first page of each
// file, clip texts included, becomes a text of the document model (its
// codes, adjustments, text state and matrices), and every word that
// pdftotext finds on the page must lie within 1 pt of the union of the
// texts' visual boxes; the left edge of a word of plain horizontal text must
// be within 0.5 pt of a glyph origin. Rotated text, Type 3 fonts and
// invisible text are compared by box only. Left out, by rule and counted:
// words of annotation and form-field appearances (not page content), and
// words of codes the engine places no glyph for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
#include "OvTestSupport.h"
#include "PdfBindings.h"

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

// The model's text of an engine text: codes with the adjustments before
// them (in em), the text state, the text matrix with the horizontal scaling,
// and the page matrix of the element as its own transformation.
std::unique_ptr<Text> MakeModelText(GOTextBase& engine, KvelFont::FontManager& fonts, const EngineMatrix& page) {
    GOFontResource* resource = engine.GetFont();
    if (resource == nullptr) return nullptr;
    Text::FontRef font = fonts.GetFontForResource(resource);
    if (!font) return nullptr;
    Text::Glyphs glyphs;
    GOTextIterator walk(engine);
    int32_t lastString = -1;
    // PDF word spacing applies to the single byte 32; the model's to the
    // font's space code. Where they differ the spacing becomes adjustments.
    const KvelFont::CharacterCode byte32 = KvelFont::CharacterCode::OfByte(32);
    const bool sameSpace = font->GetSpaceCode() == byte32;
    const double size = engine.GetFontSize();
    const double passedSpacing = !sameSpace && size != 0 ? engine.GetWordSpacing() / size : 0;
    double pending = 0;
    const bool synthesises = font->HasNoSpaceGlyph();
    const KvelFont::CharacterCode space = font->GetSpaceCode();
    while (walk.Next()) {
        double adjustment = -pending * 1000;
        pending = 0;
        for (int32_t k = lastString + 1; k <= walk.GetStringIndex(); ++k) adjustment += engine.GetAdjustment(k);
        lastString = walk.GetStringIndex();
        GBuffer bytes;
        walk.GetCodeBytes(bytes);
        if (bytes.Length() == 0 || bytes.Length() > 7) continue;
        glyphs.emplace_back(KvelFont::CharacterCode::OfBytes(bytes.Data(), bytes.Length()), adjustment / 1000);
        if (glyphs.back().code == byte32) pending += passedSpacing;
        // A space the font synthesises has the model's width; the rest of
        // the width the file gives it goes to the next glyph.
        if (synthesises && glyphs.back().code == space)
            pending += walk.GetGlyphWidth() - font->GetGlyphWidth(space) / 1e6;
    }
    std::unique_ptr<Text> text(new Text(glyphs, font, engine.GetFontSize()));
    text->SetCharacterSpacing(engine.GetCharSpacing());
    text->SetWordSpacing(sameSpace ? engine.GetWordSpacing() : 0);
    text->SetLeading(engine.GetLeading());
    text->SetRise(engine.GetRise());
    const EngineMatrix& tm = engine.GetTextMatrix();
    Transformation matrix(tm.a, tm.b, tm.c, tm.d, tm.e * 1000, tm.f * 1000);
    matrix *= Transformation(engine.GetHorizontalScaling(), 0, 0, 1, 0, 0);
    text->SetTextMatrix(matrix);
    text->SetTransformation(Transformation(page.a, page.b, page.c, page.d, page.e * 1000, page.f * 1000),
                            KvelDoc::Transformable::kEverything);
    return text;
}

PlacedText Place(Text& text, bool visible, bool type3, const EngineMatrix& page) {
    PlacedText placed;
    const Rectangle box = text.GetBoundingBox(16, 1.0);
    placed.box = {box.x / 1000.0, box.y / 1000.0, static_cast<double>(box.Right()) / 1000.0,
                  static_cast<double>(box.Top()) / 1000.0};
    Transformation object = text.GetTransformation();
    object *= text.GetTextMatrix();
    const bool upright = object.b == 0 && object.c == 0 && object.a > 0 && object.d > 0;
    placed.comparesOrigins = visible && !type3 && upright && text.GetWritingMode() == 0;
    if (upright && text.GetWritingMode() == 1 && text.GetFont()) {
        const double across = text.GetFontSize() * object.a, up = text.GetFontSize() * object.d;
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
            out.push_back(Place(*text, visible, type3, page));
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
        if (text) out.push_back(Place(*text, false, false, page));
    }
}

// The words of the first page of every file, by file; the words that lie
// in annotation appearances are only counted, by file.
std::map<std::string, std::vector<CorpusWord>> WordsOfFiles(const std::vector<std::string>& files,
                                                             std::map<std::string, int>& appearanceWords) {
    std::vector<std::string> args = {"/usr/bin/python3",
                                     ovtest::SourceFile("editor/KvelDoc/Core/Tests/text_words_bbox.py"), "1"};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    std::map<std::string, std::vector<CorpusWord>> words;
    if (ovtest::RunToolCapture(args, output) != 0) return words;
    std::istringstream lines(output);
    std::string kind, file;
    CorpusWord word;
    int rotate = 0;
    while (lines >> kind >> file >> word.page >> word.box.left >> word.box.bottom >> word.box.right >> word.box.top >>
           rotate) {
        if (kind == "word")
            words[file].push_back(word);
        else
            ++appearanceWords[file.substr(file.find_last_of('/') + 1)];
    }
    return words;
}

// pdftotext gives a word the height of its font's ascent and descent, not
// that of its glyphs (nor of the font's box): a word is compared along its
// middle. The points 1 pt in from its ends and its centre must each lie
// within 1 pt of a text box across, and that box must reach, within 1 pt,
// the middle half of the word's height.
bool CoveredByUnion(const PointBox& word, const std::vector<PlacedText>& texts) {
    const double inset = 1.0, slack = 1.0;
    const double cx = (word.left + word.right) / 2, cy = (word.bottom + word.top) / 2;
    const double quarter = (word.top - word.bottom) / 4;
    const double xs[3] = {std::min(word.left + inset, cx), cx, std::max(word.right - inset, cx)};
    for (double x : xs) {
        bool inside = false;
        const auto reaches = [&](const PointBox& box) {
            return x >= box.left - slack && x <= box.right + slack && box.bottom - slack <= cy + quarter &&
                   box.top + slack >= cy - quarter;
        };
        for (const PlacedText& text : texts) {
            inside = inside || reaches(text.box);
            for (const PointBox& box : text.readerBoxes) inside = inside || reaches(box);
        }
        if (!inside) return false;
    }
    return true;
}

// Words whose middle lies only in texts of plain horizontal text are
// compared by their left edge, with the glyph origins of every such text (a
// word may begin in one text object and go on in the next).
bool LeftEdgeMeetsAnOrigin(const PointBox& word, const std::vector<PlacedText>& texts, bool& compared) {
    const double cx = (word.left + word.right) / 2, cy = (word.bottom + word.top) / 2;
    compared = false;
    for (const PlacedText& text : texts) {
        if (!text.box.Contains(cx, cy, 0)) continue;
        if (!text.comparesOrigins) return true;
        compared = true;
    }
    if (!compared) return true;
    for (const PlacedText& text : texts)
        for (const auto& origin : text.origins)
            if (std::fabs(origin.first - word.left) <= 0.5 && origin.second >= word.bottom - 1 &&
                origin.second <= word.top + 1)
                return true;
    return false;
}

class TextCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override { GOTerminate(); }
};

}  // namespace text_corpus_test

using namespace text_corpus_test;

TEST_F(TextCorpusTest, WordsOfTheFirstPagesLieInTheTextBoxes) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    int files = 0, checked = 0, originChecked = 0;
    std::map<std::string, int> outside, offOrigin, unplacedWords;
    std::vector<std::string> paths;
    const char* only = std::getenv("OV_TEXT_CORPUS_ONLY");
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        const std::string base = path.substr(path.find_last_of('/') + 1);
        if (only == nullptr || std::string(only).find(base) != std::string::npos) paths.push_back(path);
    }
    std::map<std::string, int> appearanceWords;
    std::map<std::string, std::vector<CorpusWord>> allWords = WordsOfFiles(paths, appearanceWords);
    for (const std::string& path : paths) {
        const std::vector<CorpusWord>& words = allWords[path];
        if (words.empty()) continue;
        KvelFont::FontManager fonts;
        std::unique_ptr<KvelDoc::Document> document;
        try {
            KvelDoc::OpenOptions options;
            options.flags = KvelDoc::Document::kReadOnly;
            document.reset(new KvelDoc::Document(KvelSys::FileSpec(path), options));
        } catch (const std::exception&) {
            continue;
        }
        if (document->GetPageCount() == 0) continue;
        // What is read of the page belongs to this document.
        GOContextScope scope(document->GetEngineDocument());
        KvelDoc::Page& page = **document->PagesBegin();
        page.EnsureLoaded();
        // The binding hands out a counted reference: held here, it goes
        // with this file, before the document does.
        GSharedObject<GOPage> enginePage;
        if (GOPage* counted = page.GetPdfPage() ? page.GetPdfPage()->GetPage() : nullptr) {
            enginePage = counted;
            counted->Release();
        }
        if (!enginePage) continue;
        std::vector<PlacedText> texts;
        std::vector<UnplacedText> unplaced;
        try {
            CollectTexts(enginePage->GetContent(), EngineMatrix(), fonts, texts, unplaced, 0);
        } catch (const GException&) {
            continue;
        }
        ++files;
        const std::string name = path.substr(path.find_last_of('/') + 1);
        for (const CorpusWord& word : words) {
            if (word.page != 0) continue;
            if (!CoveredByUnion(word.box, texts)) {
                bool unplacedWord = false;
                for (const UnplacedText& text : unplaced) unplacedWord = unplacedWord || text.Holds(word.box);
                if (unplacedWord) {
                    ++unplacedWords[name];
                    continue;
                }
                ++checked;
                ++outside[name];
                std::printf("%s: a word outside the texts: %.2f %.2f %.2f %.2f\n", name.c_str(), word.box.left,
                            word.box.bottom, word.box.right, word.box.top);
                continue;
            }
            ++checked;
            bool compared = false;
            if (!LeftEdgeMeetsAnOrigin(word.box, texts, compared)) {
                ++offOrigin[name];
                std::printf("%s: a word starts off every glyph origin: %.2f %.2f\n", name.c_str(), word.box.left,
                            word.box.bottom);
            }
            if (compared) ++originChecked;
        }
    }
    // What pdftotext reads that page content does not hold, by file: the
    // appearances of annotations and form fields, and the codes of texts
    // the engine lays out as no glyph (fonts that are not embedded and
    // whose encoding the engine cannot map, so it has no glyph to place).
    int appearanceCount = 0, unplacedCount = 0;
    for (const auto& entry : appearanceWords) appearanceCount += entry.second;
    for (const auto& entry : unplacedWords) {
        std::printf("%s: %d words of codes the engine places no glyph for\n", entry.first.c_str(), entry.second);
        unplacedCount += entry.second;
    }
    int outsideCount = 0, offCount = 0;
    for (const auto& entry : outside) outsideCount += entry.second;
    for (const auto& entry : offOrigin) offCount += entry.second;
    EXPECT_GT(files, 140);
    EXPECT_GT(checked, 9000);
    EXPECT_GT(originChecked, 9000);
    EXPECT_EQ(outsideCount, 0);
    EXPECT_EQ(offCount, 0);
    std::printf("%d files, %d words (%d outside), %d compared by their left edge (%d off); left out: %d words of "
                "appearances, %d of codes without glyphs\n",
                files, checked, outsideCount, originChecked, offCount, appearanceCount, unplacedCount);
}
