// Texts written from the document model and read back. Every text of a
// page's content (forms aside) of corpus files in Type 1, TrueType, CID and
// Type 3 fonts, horizontal and vertical, becomes a text of the model, is
// written back into its engine text from the model alone (codes,
// adjustments, font, size, spacing, rise, matrix), and the file is saved.
// Read back, each text has the same codes and font, its adjustments, size,
// spacing, rise and matrix, and the engine places every glyph where it
// placed it in the original; pdftotext finds the same text on every page
// written. A second pass gives every text character and word spacing and a
// rise of its own before it is written: read back, the text carries them,
// and the engine places its glyphs where the same spacing set on the
// original engine text places them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "FontManager.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOContainer.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "GOType0FontResource.h"
#include "GOType3FontResource.h"
#include "GOTrueTypeFontResource.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "TextEngineTestSupport.h"

namespace text_round_trip_test {

using KvelDoc::GlyphRecord;
using KvelDoc::Text;
using KvelFont::CharacterCode;
using textenginetest::EngineMatrix;

GPathName RoundTripPath(const std::string& path) { return GPathName(GString(path.c_str(), GUTF8Encoding::Instance())); }

enum class FontKind { kType1, kTrueType, kComposite, kType3 };

FontKind KindOf(GOFontResource* font) {
    if (dynamic_cast<GOType0FontResource*>(font)) return FontKind::kComposite;
    if (dynamic_cast<GOType3FontResource*>(font)) return FontKind::kType3;
    if (dynamic_cast<GOTrueTypeFontResource*>(font)) return FontKind::kTrueType;
    return FontKind::kType1;
}

// The texts of a content in order, plain and marked containers entered;
// forms are left as they are (their streams are not the page's).
void CollectEngineTexts(GOContent* content, std::vector<GOText*>& out, int depth) {
    if (content == nullptr || depth > 32) return;
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        GOContentObject* object = content->GetAt(i);
        if (auto* text = dynamic_cast<GOText*>(object))
            out.push_back(text);
        else if (dynamic_cast<GOForm*>(object) == nullptr)
            if (auto* container = dynamic_cast<GOContainer*>(object))
                CollectEngineTexts(container->GetContent(), out, depth + 1);
    }
}

bool IsCompletelyRead(GOContent* content) {
    return content && content->IsLoaded() && !content->HasProblemCode(GOContentParser::kProblemElementSkipped);
}

// Where the engine puts each glyph: its code and the origin of its glyph
// matrix, in points on the page.
struct PlacedGlyph {
    CharacterCode code;
    double x, y;
};

std::vector<PlacedGlyph> EnginePlacement(GOText& text) {
    std::vector<PlacedGlyph> out;
    EngineMatrix element;
    text.GetMatrix(element);
    GOTextIterator glyphs(text);
    while (glyphs.Next()) {
        GBuffer bytes;
        glyphs.GetCodeBytes(bytes);
        EngineMatrix m = glyphs.GetGlyphMatrix();
        m.Concat(element);
        if (bytes.Length() == 0 || bytes.Length() > 7) continue;
        out.push_back({CharacterCode::OfBytes(bytes.Data(), bytes.Length()), m.e, m.f});
    }
    return out;
}

// What is compared of a text: the model's text as written, its font's
// dictionary, and where the engine is expected to place its glyphs.
struct WrittenText {
    std::unique_ptr<Text> text;
    std::string fontPrint;
    FontKind kind = FontKind::kType1;
    bool vertical = false;
    // The font synthesises its space, which is left out when written:
    // codes are compared without it.
    bool spaceLeftOut = false;
    CharacterCode space;
    std::vector<PlacedGlyph> expected;
};

// A saved file numbers its objects anew: a font is known by its kind, its
// name and the widths it gives the text's codes.
std::string FontPrintOf(GOFontResource* resource, const Text& text, const Text::Glyphs& glyphs) {
    if (resource == nullptr || !text.GetFont()) return std::string();
    GString name;
    resource->GetFontName(name, 0);
    std::string print = std::to_string(static_cast<int>(KindOf(resource))) + " " + name.ToStdString(GUTF8Encoding::Instance());
    for (const GlyphRecord& record : glyphs) print += " " + std::to_string(text.GetFont()->GetGlyphWidth(record.code));
    return print;
}

// What a pass gives a text before it is written.
using Variation = std::function<void(Text& text)>;

struct PassTally {
    int texts = 0, pages = 0, glyphs = 0, unreadable = 0, onlySpaces = 0;
    std::map<FontKind, int> byKind;
    int vertical = 0, characterSpacing = 0, wordSpacing = 0, rise = 0, spaceLeftOut = 0, scaled = 0;
    double worstAdjustment = 0, worstPlacement = 0, worstMatrix = 0;
    std::vector<std::string> problems;
};

Text::Glyphs ExpectedRecords(const WrittenText& entry, std::vector<bool>& afterLeftOut);

// Writes every text of every page from the model, saves under `saved`
// and answers the texts written, page by page (pages counted from 1).
std::map<int32_t, std::vector<WrittenText>> WriteTexts(const std::string& file, const std::string& saved,
                                                       const Variation& vary, PassTally& tally) {
    std::map<int32_t, std::vector<WrittenText>> written;
    GODocument document{RoundTripPath(file)};
    GOContextScope documentScope(&document);
    KvelFont::FontManager fonts;
    fonts.SetDocument(&document);
    const int32_t count = document.GetPageCount();
    for (int32_t index = 0; index < count; ++index) {
        GSharedObject<GOPage> page = document.GetPage(index);
        GOContextScope pageScope(page.Get());
        GOContent* content = page ? page->GetContent() : nullptr;
        if (!IsCompletelyRead(content)) continue;
        std::vector<GOText*> engineTexts;
        CollectEngineTexts(content, engineTexts, 0);
        std::vector<WrittenText> texts;
        for (GOText* engine : engineTexts) {
            WrittenText entry;
            entry.text = textenginetest::MakeModelText(*engine, fonts, EngineMatrix());
            if (!entry.text) continue;
            GBuffer bytes;
            engine->GetBytes(bytes);
            // Codes the font list cannot split into glyphs are not the
            // model's to write: such a text stays as it was.
            if (entry.text->GetGlyphCount() == 0 && bytes.Length() > 0) {
                ++tally.unreadable;
                continue;
            }
            entry.kind = KindOf(engine->GetFont());
            const Text::FontRef& font = entry.text->GetFont();
            entry.vertical = font->GetWritingMode() == KvelFont::Font::kVertical;
            entry.space = font->GetSpaceCode();
            entry.spaceLeftOut = font->HasNoSpaceGlyph();
            if (vary) {
                vary(*entry.text);
                // The oracle: the same spacing set on the engine text itself.
                std::unique_ptr<GOText> reference(new GOText(*engine));
                reference->SetCharSpacing(entry.text->GetCharacterSpacing());
                reference->SetWordSpacing(entry.text->GetWordSpacing());
                reference->SetRise(entry.text->GetRise());
                entry.expected = EnginePlacement(*reference);
            } else {
                entry.expected = EnginePlacement(*engine);
            }
            textenginetest::WriteModelText(*entry.text, *engine);
            // Spaces the font synthesises, and nothing else, write no
            // string: such a text is not written at all.
            std::vector<bool> afterLeftOut;
            const Text::Glyphs records = ExpectedRecords(entry, afterLeftOut);
            if (entry.text->GetGlyphCount() > 0 && records.empty()) {
                ++tally.onlySpaces;
                continue;
            }
            entry.fontPrint = FontPrintOf(engine->GetFont(), *entry.text, records);
            texts.push_back(std::move(entry));
        }
        if (texts.empty() || !page->WriteContent(true)) continue;
        written[index + 1] = std::move(texts);
    }
    if (!written.empty())
        document.GetGADoc().Save(GADocSaveParams(0, RoundTripPath(saved), 0, 0));
    return written;
}

double MatrixDistance(const KvelObj::Transformation& a, const KvelObj::Transformation& b) {
    // Translations in thousandths of a point.
    return std::max({std::fabs(a.a - b.a), std::fabs(a.b - b.b), std::fabs(a.c - b.c), std::fabs(a.d - b.d),
                     std::fabs(a.tx - b.tx) / 1000, std::fabs(a.ty - b.ty) / 1000});
}

// The glyph records a written text is read back as: a space the font
// synthesises gone, the glyph after it marked (it carries the space's
// advance as its adjustment).
Text::Glyphs ExpectedRecords(const WrittenText& entry, std::vector<bool>& afterLeftOut) {
    Text::Glyphs out;
    bool pending = false;
    for (const GlyphRecord& record : entry.text->GetGlyphs()) {
        if (entry.spaceLeftOut && record.code == entry.space) {
            pending = true;
            continue;
        }
        out.push_back(record);
        afterLeftOut.push_back(pending);
        pending = false;
    }
    return out;
}

void CompareText(const std::string& where, const WrittenText& entry, GOText& engine, Text& read,
                 PassTally& tally) {
    const Text& text = *entry.text;
    auto problem = [&](const std::string& what) { tally.problems.push_back(where + ": " + what); };
    if (FontPrintOf(engine.GetFont(), read, read.GetGlyphs()) != entry.fontPrint) problem("another font");
    if (read.GetFontSize() != text.GetFontSize()) problem("another size");
    if (std::fabs(read.GetCharacterSpacing() - text.GetCharacterSpacing()) > 1e-6) problem("another character spacing");
    if (std::fabs(read.GetRise() - text.GetRise()) > 1e-6) problem("another rise");
    if (std::fabs(read.GetLeading() - text.GetLeading()) > 1e-6) problem("another leading");
    // The model's word spacing reaches the engine where the font's space is
    // the byte the engine spaces; elsewhere it comes back as adjustments.
    const bool engineSpaces = entry.space == CharacterCode::OfByte(32) && !entry.spaceLeftOut;
    if (engineSpaces && std::fabs(read.GetWordSpacing() - text.GetWordSpacing()) > 1e-6)
        problem("another word spacing");
    const double matrix = MatrixDistance(read.GetTextMatrix(), text.GetTextMatrix());
    tally.worstMatrix = std::max(tally.worstMatrix, matrix);
    if (matrix > 1e-4) problem("another text matrix");
    std::vector<bool> afterLeftOut;
    const Text::Glyphs expected = ExpectedRecords(entry, afterLeftOut);
    const Text::Glyphs& got = read.GetGlyphs();
    if (got.size() != expected.size()) {
        problem("read back " + std::to_string(got.size()) + " glyphs of " + std::to_string(expected.size()));
        return;
    }
    const bool adjustmentsCompare = engineSpaces || text.GetWordSpacing() == 0;
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i].code != expected[i].code) {
            problem("glyph " + std::to_string(i) + " has another code");
            return;
        }
        if (!adjustmentsCompare || afterLeftOut[i]) continue;
        // In thousandths of an em, as the file writes them.
        const double off = std::fabs(got[i].adjustment - expected[i].adjustment) * 1000;
        tally.worstAdjustment = std::max(tally.worstAdjustment, off);
        if (off > 0.001) problem("glyph " + std::to_string(i) + " has another adjustment");
    }
    // Where the engine places the glyphs read back.
    std::vector<PlacedGlyph> placed = EnginePlacement(engine);
    std::vector<PlacedGlyph> want = entry.expected;
    if (entry.spaceLeftOut)
        want.erase(std::remove_if(want.begin(), want.end(), [&](const PlacedGlyph& g) { return g.code == entry.space; }),
                   want.end());
    if (placed.size() != want.size()) {
        problem("the engine places " + std::to_string(placed.size()) + " glyphs of " + std::to_string(want.size()));
        return;
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        const double off = std::max(std::fabs(placed[i].x - want[i].x), std::fabs(placed[i].y - want[i].y));
        tally.worstPlacement = std::max(tally.worstPlacement, off);
        if (off > 0.001) {
            char text[160];
            std::snprintf(text, sizeof text, "glyph %zu placed at %.4f %.4f, not %.4f %.4f", i, placed[i].x,
                          placed[i].y, want[i].x, want[i].y);
            problem(text);
            return;
        }
    }
    ++tally.texts;
    tally.glyphs += static_cast<int>(got.size());
    ++tally.byKind[entry.kind];
    if (entry.vertical) ++tally.vertical;
    if (text.GetCharacterSpacing() != 0) ++tally.characterSpacing;
    if (text.GetWordSpacing() != 0) ++tally.wordSpacing;
    if (text.GetRise() != 0) ++tally.rise;
    if (got.size() != text.GetGlyphCount()) ++tally.spaceLeftOut;
    if (engine.GetHorizontalScaling() != 1) ++tally.scaled;
}

// Reads the saved file's texts back and compares them with what was
// written; true when every written page was found.
void ReadBack(const std::string& name, const std::string& saved,
              const std::map<int32_t, std::vector<WrittenText>>& written, PassTally& tally) {
    GODocument document{RoundTripPath(saved)};
    GOContextScope documentScope(&document);
    KvelFont::FontManager fonts;
    fonts.SetDocument(&document);
    for (const auto& entry : written) {
        const std::string where = name + " page " + std::to_string(entry.first);
        GSharedObject<GOPage> page = document.GetPage(entry.first - 1);
        GOContextScope pageScope(page.Get());
        GOContent* content = page ? page->GetContent() : nullptr;
        if (!IsCompletelyRead(content)) {
            tally.problems.push_back(where + ": not read back");
            continue;
        }
        ++tally.pages;
        std::vector<GOText*> engineTexts;
        CollectEngineTexts(content, engineTexts, 0);
        if (engineTexts.size() != entry.second.size()) {
            tally.problems.push_back(where + ": " + std::to_string(engineTexts.size()) + " texts read back of " +
                                     std::to_string(entry.second.size()));
            continue;
        }
        for (size_t i = 0; i < engineTexts.size(); ++i) {
            std::unique_ptr<Text> read = textenginetest::MakeModelText(*engineTexts[i], fonts, EngineMatrix());
            if (!read) {
                tally.problems.push_back(where + " text " + std::to_string(i) + ": no font read back");
                continue;
            }
            CompareText(where + " text " + std::to_string(i), entry.second[i], *engineTexts[i], *read, tally);
        }
    }
}

std::string PageText(const std::string& file, int32_t page) {
    std::string out;
    const std::string n = std::to_string(page);
    if (ovtest::RunToolCapture({"pdftotext", "-q", "-f", n, "-l", n, file, "-"}, out) != 0) return "(pdftotext failed)";
    return out;
}

// Files whose texts between them show every font kind, vertical text,
// character and word spacing, rise, horizontal scaling and a font that
// leaves its space out.
const char* const kRoundTripFiles[] = {
    "issue20513.pdf",        // Type 1 with character spacing
    "issue5564_reduced.pdf", // Type 1 with character and word spacing
    "160F-2019.pdf",         // TrueType with character and word spacing
    "issue12706.pdf",        // TrueType with character and word spacing
    "issue15910.pdf",        // TrueType and CID with spacing
    "issue9949.pdf",         // CID with rise and spacing
    "bug1708041.pdf",        // CID with word spacing
    "vertical.pdf",          // vertical CID
    "issue20930.pdf",        // vertical CID with character spacing
    "issue4684.pdf",         // TrueType with horizontal scaling
    "issue840.pdf",          // CID with horizontal scaling
    "simpletype3font.pdf",   // Type 3
    "issue9655_reduced.pdf", // Type 3
    "SimFang-variant.pdf",   // TrueType and Type 3
    "bug1883609.pdf",        // TrueType whose space only ToUnicode names
};

// A file of this name is made by the test from bug1883609.pdf: the code its
// fonts' ToUnicode maps give the space character gets a width of 0, so the
// fonts have no space glyph to show; the model synthesises their spaces and
// leaves them out when it writes.
const char* const kSynthesisedSpaceFile = "bug1883609-space-without-width.pdf";

class TextRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override { GOTerminate(); }

    // One pass over the files; pdftotext compares the pages when asked.
    PassTally RunPass(const Variation& vary, bool compareWords) {
        PassTally tally;
        std::vector<std::pair<std::string, std::string>> files;
        for (const char* name : kRoundTripFiles) files.emplace_back(name, ovtest::CorpusDir() + "/" + name);
        const std::string made = fScratch.File(kSynthesisedSpaceFile);
        if (ovtest::RunTool({"/usr/bin/python3", "-c",
                             "import re, sys, pikepdf\n"
                             "pdf = pikepdf.open(sys.argv[1])\n"
                             "for page in pdf.pages:\n"
                             "    for _, font in page.resources.get('/Font', {}).items():\n"
                             "        if '/ToUnicode' not in font or '/Widths' not in font: continue\n"
                             "        m = re.search(rb'<([0-9A-Fa-f]{2})>\\s*<0020>', font.ToUnicode.read_bytes())\n"
                             "        at = int(m.group(1), 16) - int(font.get('/FirstChar', 0)) if m else -1\n"
                             "        if 0 <= at < len(font.Widths): font.Widths[at] = 0\n"
                             "pdf.save(sys.argv[2])\n",
                             ovtest::CorpusDir() + "/bug1883609.pdf", made}) == 0)
            files.emplace_back(kSynthesisedSpaceFile, made);
        else
            tally.problems.push_back(std::string(kSynthesisedSpaceFile) + ": not made (needs python3 with pikepdf)");
        for (const auto& entry : files) {
            const char* name = entry.first.c_str();
            const std::string& file = entry.second;
            const std::string saved = fScratch.File(std::string("written-") + name);
            std::map<int32_t, std::vector<WrittenText>> written;
            try {
                written = WriteTexts(file, saved, vary, tally);
                ReadBack(name, saved, written, tally);
            } catch (const GException& e) {
                tally.problems.push_back(std::string(name) + ": the engine raised an error");
                continue;
            }
            if (written.empty()) tally.problems.push_back(std::string(name) + ": no page written");
            if (!compareWords) continue;
            for (const auto& page : written)
                if (PageText(file, page.first) != PageText(saved, page.first))
                    tally.problems.push_back(std::string(name) + " page " + std::to_string(page.first) +
                                             ": pdftotext finds another text");
        }
        std::printf("%d texts (%d glyphs) on %d pages: Type 1 %d, TrueType %d, CID %d, Type 3 %d; vertical %d, "
                    "character spacing %d, word spacing %d, rise %d, scaled %d, space left out %d; worst adjustment "
                    "%.6f, placement %.6f pt, matrix %.2g; %d texts without glyphs left, %d of spaces alone\n",
                    tally.texts, tally.glyphs, tally.pages, tally.byKind[FontKind::kType1],
                    tally.byKind[FontKind::kTrueType], tally.byKind[FontKind::kComposite],
                    tally.byKind[FontKind::kType3], tally.vertical, tally.characterSpacing, tally.wordSpacing,
                    tally.rise, tally.scaled, tally.spaceLeftOut, tally.worstAdjustment, tally.worstPlacement,
                    tally.worstMatrix, tally.unreadable, tally.onlySpaces);
        return tally;
    }

    ovtest::ScratchDir fScratch;
};

std::string Problems(const PassTally& tally) {
    std::string all;
    for (const std::string& p : tally.problems) all += p + "\n";
    return all;
}

// Each pass shows every kind of font and vertical text.
void ExpectEveryFontKindAndVerticalText(const PassTally& tally) {
    for (FontKind kind : {FontKind::kType1, FontKind::kTrueType, FontKind::kComposite, FontKind::kType3}) {
        const auto found = tally.byKind.find(kind);
        EXPECT_TRUE(found != tally.byKind.end() && found->second > 0) << static_cast<int>(kind);
    }
    EXPECT_GT(tally.vertical, 0);
}

}  // namespace text_round_trip_test

using namespace text_round_trip_test;

TEST_F(TextRoundTripTest, TextsWrittenFromTheModelReadBackAsTheyWere) {
    const PassTally tally = RunPass(nullptr, true);
    EXPECT_TRUE(tally.problems.empty()) << Problems(tally);
    ExpectEveryFontKindAndVerticalText(tally);
    EXPECT_GT(tally.characterSpacing, 0);
    EXPECT_GT(tally.wordSpacing, 0);
    EXPECT_GT(tally.rise, 0);
    EXPECT_GT(tally.scaled, 0);
    EXPECT_GT(tally.spaceLeftOut, 0);
}

TEST_F(TextRoundTripTest, SpacingAndRiseGivenInTheModelReadBackAndPlaceTheGlyphs) {
    // Word spacing only where the font's space is the byte the engine
    // spaces, so that the engine text itself can be the oracle.
    const Variation vary = [](Text& text) {
        text.SetCharacterSpacing(text.GetCharacterSpacing() + 0.25);
        text.SetRise(text.GetRise() + 1.5);
        const Text::FontRef& font = text.GetFont();
        if (font->GetSpaceCode() == CharacterCode::OfByte(32) && !font->HasNoSpaceGlyph())
            text.SetWordSpacing(text.GetWordSpacing() + 2);
    };
    const PassTally tally = RunPass(vary, false);
    EXPECT_TRUE(tally.problems.empty()) << Problems(tally);
    ExpectEveryFontKindAndVerticalText(tally);
    EXPECT_GT(tally.wordSpacing, 0);
}

namespace text_round_trip_test {

// A Type 3 font whose space is code 4 (a glyph of its own, 250 units wide)
// while byte 32 shows the letter A; its page shows "A A" in it with a word
// spacing of 2 at size 10.
std::string SpaceElsewherePdf() {
    std::string widths;
    for (int code = 4; code <= 65; ++code) widths += code == 4 ? "250 " : (code == 32 || code == 65 ? "750 " : "0 ");
    const std::string glyphA = "750 0 0 0 750 750 d1 0 0 750 750 re f";
    const std::string glyphSpace = "250 0 d0";
    const std::string content = "BT /F1 10 Tf 2 Tw 10 10 Td (A A) Tj ET";
    auto stream = [](const std::string& data) {
        return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    return ovtest::PdfOfBodies({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /A 6 0 R /space 7 0 R >> /Encoding << /Type /Encoding /Differences [4 /space 32 /A 65 /A] >> "
        "/FirstChar 4 /LastChar 65 /Widths [" + widths + "] >>",
        stream(content),
        stream(glyphA),
        stream(glyphSpace),
    });
}

// The engine texts of a file's first page and the font list over its
// document; the engine started and stopped around each test.
class FillEngineTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        fTexts.clear();
        fPageScope.reset();
        fPage = GSharedObject<GOPage>();
        fFonts.reset();
        fScope.reset();
        fDocument.reset();
        GOTerminate();
    }
    void Open(const std::string& path) {
        fDocument.reset(new GODocument(RoundTripPath(path)));
        fScope.reset(new GOContextScope(fDocument.get()));
        fFonts.reset(new KvelFont::FontManager);
        fFonts->SetDocument(fDocument.get());
        fPage = fDocument->GetPage(0);
        fPageScope.reset(new GOContextScope(fPage.Get()));
        CollectEngineTexts(fPage->GetContent(), fTexts, 0);
    }
    Text::FontRef FontOf(size_t index) { return fFonts->GetFontForResource(fTexts.at(index)->GetFont()); }
    static Text::Glyphs Codes(std::initializer_list<int> codes) {
        Text::Glyphs glyphs;
        for (int code : codes) glyphs.emplace_back(CharacterCode::OfByte(static_cast<uint8_t>(code)));
        return glyphs;
    }
    // The engine text's strings, each after its adjustment: "[adj]bytes".
    static std::string Strings(GOText& text) {
        std::string out;
        for (int32_t i = 0; i <= text.GetStringCount(); ++i) {
            char number[32];
            std::snprintf(number, sizeof number, "[%g]", text.GetAdjustment(i));
            out += number;
            GBuffer bytes;
            text.GetString(i, bytes);
            for (int32_t k = 0; k < bytes.Length(); ++k) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02x", bytes.Data()[k]);
                out += hex;
            }
        }
        return out;
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<GODocument> fDocument;
    std::unique_ptr<GOContextScope> fScope;
    std::unique_ptr<KvelFont::FontManager> fFonts;
    GSharedObject<GOPage> fPage;
    std::unique_ptr<GOContextScope> fPageScope;
    std::vector<GOText*> fTexts;
};

}  // namespace text_round_trip_test

TEST_F(FillEngineTextTest, AByte32SpaceKeepsTheWordSpacingAndAFillReplacesTheStrings) {
    Open(ovtest::CorpusDir() + "/160F-2019.pdf");
    ASSERT_FALSE(fTexts.empty());
    const Text::FontRef font = FontOf(0);
    ASSERT_EQ(font->GetSpaceCode(), CharacterCode::OfByte(32));
    ASSERT_FALSE(font->HasNoSpaceGlyph());
    Text text(Codes({'a', ' ', 'b'}), font, 10);
    text.SetWordSpacing(2);
    GOText& engine = *fTexts[0];
    KvelDoc::FillEngineText(text, engine);
    KvelDoc::FillEngineText(text, engine);
    EXPECT_EQ(Strings(engine), "[0]612062[0]");
    EXPECT_EQ(engine.GetWordSpacing(), 2);
    EXPECT_EQ(engine.GetFontSize(), 10);
}

TEST_F(FillEngineTextTest, ASpaceOtherThanByte32PassesTheWordSpacingOnAndReadsItBack) {
    const std::string path = fScratch.File("space-elsewhere.pdf");
    std::ofstream(path, std::ios::binary) << SpaceElsewherePdf();
    Open(path);
    ASSERT_EQ(fTexts.size(), 1u);
    const Text::FontRef font = FontOf(0);
    ASSERT_EQ(font->GetSpaceCode(), CharacterCode::OfByte(4));
    ASSERT_FALSE(font->HasNoSpaceGlyph());
    // Read: the glyph after each byte 32 takes the engine's word spacing,
    // the text none.
    std::unique_ptr<Text> read(KvelDoc::ConvertText(*fTexts[0], font));
    ASSERT_EQ(read->GetGlyphCount(), 3u);
    EXPECT_EQ(read->GetWordSpacing(), 0);
    EXPECT_NEAR(read->GetGlyphs()[2].adjustment, -0.2, 1e-12);
    EXPECT_EQ(read->GetGlyphs()[1].adjustment, 0);
    // Written: each space passes it to the glyph after it, a last space to
    // the end of the text; the engine spaces nothing.
    Text text(Codes({'A', 4, 'A', 4}), font, 10);
    text.SetWordSpacing(2);
    GOText& engine = *fTexts[0];
    KvelDoc::FillEngineText(text, engine);
    EXPECT_EQ(Strings(engine), "[0]4104[-200]4104[-200]");
    EXPECT_EQ(engine.GetWordSpacing(), 0);
    // A code of two bytes is more than a simple font reads: the font's
    // missing glyph stands in.
    const uint8_t two[2] = {0x41, 0x42};
    Text::Glyphs glyphs = Codes({'A'});
    glyphs.emplace_back(CharacterCode::OfBytes(two, 2));
    KvelDoc::FillEngineText(Text(glyphs, font, 10), engine);
    char expected[32];
    std::snprintf(expected, sizeof expected, "[0]41%02x[0]", font->GetNotdefCode().bytes[0]);
    EXPECT_EQ(Strings(engine), expected);
}

TEST_F(FillEngineTextTest, ASynthesisedSpaceIsLeftOutAndTheNextGlyphTakesItsAdvance) {
    Open(ovtest::CorpusDir() + "/sizes.pdf");
    ASSERT_FALSE(fTexts.empty());
    const Text::FontRef font = FontOf(0);
    ASSERT_TRUE(font->HasNoSpaceGlyph());
    const CharacterCode space = font->GetSpaceCode();
    ASSERT_EQ(space.length, 1);
    Text::Glyphs glyphs = Codes({1, 2, 1});
    glyphs[1].code = space;
    glyphs[1].adjustment = 0.05;
    Text text(glyphs, font, 10);
    text.SetCharacterSpacing(0.5);
    text.SetWordSpacing(1);
    GOText& engine = *fTexts[0];
    KvelDoc::FillEngineText(text, engine);
    // The space's own width (in millionths of an em), its spacings and its
    // adjustment go to the glyph after it, in thousandths of an em.
    const double advance = font->GetGlyphWidth(space) / 1e6;
    ASSERT_EQ(engine.GetStringCount(), 2);
    EXPECT_EQ(Strings(engine).substr(0, 5), "[0]01");
    GBuffer second;
    engine.GetString(1, second);
    EXPECT_EQ(second.Length(), 1);
    EXPECT_NEAR(engine.GetAdjustment(1), (0.05 - advance - 0.05 - 0.1) * 1000, 1e-9);
}

TEST_F(FillEngineTextTest, ACompositeFontsWordSpacingIsNotTheTexts) {
    Open(ovtest::CorpusDir() + "/issue19182.pdf");
    bool seen = false;
    for (size_t i = 0; i < fTexts.size(); ++i) {
        if (!dynamic_cast<GOType0FontResource*>(fTexts[i]->GetFont()) || fTexts[i]->GetWordSpacing() == 0) continue;
        const Text::FontRef font = FontOf(i);
        std::unique_ptr<Text> read(KvelDoc::ConvertText(*fTexts[i], font));
        EXPECT_EQ(read->GetWordSpacing(), 0);
        for (const GlyphRecord& record : read->GetGlyphs()) EXPECT_EQ(record.adjustment, 0);
        seen = true;
    }
    EXPECT_TRUE(seen);
}
