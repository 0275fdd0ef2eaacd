// Texts of the document model over a TrueType font of a corpus file: the
// layout's positions, the caches that setters drop, missing glyphs reported
// once, spacing, the measures and common properties, and hostile text
// states that end cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ClipLists.h"
#include "ContentClasses.h"
#include "CopyContext.h"
#include "FontManager.h"
#include "GADict.h"
#include "GAFileLayer.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"
#include "TextType.h"

namespace text_test {

using KvelDoc::GlyphRecord;
using KvelDoc::Text;
using KvelFont::CharacterCode;
using KvelObj::Rectangle;
using KvelObj::Transformation;

// The corpus file opened read-only and the first engine text of its first
// page (null when there is none).
GOText* OpenFirstEngineText(const std::string& name, std::unique_ptr<KvelDoc::Document>& document) {
    KvelDoc::OpenOptions options;
    options.flags = KvelDoc::Document::kReadOnly;
    document.reset(new KvelDoc::Document(KvelSys::FileSpec(ovtest::CorpusDir() + "/" + name), options));
    KvelDoc::Page& page = **document->PagesBegin();
    page.EnsureLoaded();
    // The document keeps the page; the counted reference goes back.
    GOPage* counted = page.GetPdfPage()->GetPage();
    GOContent* content = counted->GetContent();
    counted->Release();
    for (int32_t i = 0; i < content->GetCount(); ++i)
        if (auto* text = dynamic_cast<GOText*>(content->GetAt(i))) return text;
    return nullptr;
}

// A corpus file's document, a font of it and a form content to hold texts;
// the engine started and stopped around each test.
class TextFontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fFonts.reset(new KvelFont::FontManager);
    }
    void TearDown() override {
        fContent.reset();
        fFont.reset();
        fFonts.reset();
        fDocument.reset();
        GOTerminate();
    }

    std::unique_ptr<KvelFont::FontManager> fFonts;
    std::unique_ptr<KvelDoc::Document> fDocument;
    std::unique_ptr<KvelDoc::FormContent> fContent;
    Text::FontRef fFont;
};

class TextTest : public TextFontFixture {
protected:
    void SetUp() override {
        TextFontFixture::SetUp();
        // Two simple TrueType fonts (Arial, bold and plain) with widths.
        GOText* text = OpenFirstEngineText("bug1883609.pdf", fDocument);
        ASSERT_NE(text, nullptr);
        fFont = fFonts->GetFontForResource(text->GetFont());
        ASSERT_TRUE(fFont);
        fContent.reset(new KvelDoc::FormContent(fDocument.get()));
    }
    Text::Glyphs Codes(std::initializer_list<int> codes) {
        Text::Glyphs glyphs;
        for (int code : codes) glyphs.emplace_back(CharacterCode::OfByte(static_cast<uint8_t>(code)));
        return glyphs;
    }
    double Width(int code) { return fFont->GetGlyphWidth(CharacterCode::OfByte(static_cast<uint8_t>(code))) / 1e6; }
};

}  // namespace text_test

using namespace text_test;

TEST_F(TextTest, GlyphsFollowTheirAdvancesSpacingAndAdjustments) {
    Text::Glyphs glyphs = Codes({1, 2, 3});
    glyphs[2].adjustment = 0.25;
    Text text(glyphs, fFont, 10);
    text.SetCharacterSpacing(1);
    text.SetRise(2);
    const auto& laid = text.GetGlyphTransformations();
    ASSERT_EQ(laid.size(), 4u);
    // Glyph space in thousandths of an em, scaled by the size.
    EXPECT_NEAR(laid[0].a, 0.01, 1e-12);
    EXPECT_NEAR(laid[0].d, 0.01, 1e-12);
    EXPECT_NEAR(laid[0].tx, 0, 1e-9);
    EXPECT_NEAR(laid[0].ty, 2, 1e-9);
    EXPECT_NEAR(laid[1].tx, 10 * Width(1) + 1, 1e-9);
    EXPECT_NEAR(laid[2].tx, 10 * (Width(1) + Width(2)) + 2 - 2.5, 1e-9);
    EXPECT_NEAR(laid[3].tx, 10 * (Width(1) + Width(2) + Width(3)) + 3 - 2.5, 1e-9);
}

TEST_F(TextTest, ATextWithoutGlyphsHasOnlyItsEndPositionAndTheFontBox) {
    Text text(Text::Glyphs(), fFont, 12);
    EXPECT_EQ(text.GetGlyphTransformations().size(), 1u);
    EXPECT_TRUE(text.PrepareOutlines(1, 1.0));
    Transformation origin = text.GetGlyphTransformation(0);
    origin.tx *= 1000;
    origin.ty *= 1000;
    EXPECT_EQ(text.GetTextBox(), origin.Apply(fFont->GetFontBBox()));
    int compounds = 0;
    for (KvelDB::Object* at = text.head; at != nullptr; at = at->next) ++compounds;
    EXPECT_EQ(compounds, 0);
}

TEST_F(TextTest, AnEqualSizeKeepsTheLayoutAndAnotherResetsIt) {
    Text text(Codes({1, 2}), fFont, 10);
    const Transformation end = text.GetGlyphTransformation(2);
    text.SetTextModuleFlag(false);
    text.SetFontSize(10);
    EXPECT_TRUE(text.IsLaidOut());
    EXPECT_FALSE(text.GetTextModuleFlag());
    text.SetFontSize(20);
    EXPECT_FALSE(text.IsLaidOut());
    EXPECT_TRUE(text.GetTextModuleFlag());
    EXPECT_NEAR(text.GetGlyphTransformation(2).tx, 2 * end.tx, 1e-9);
}

TEST_F(TextTest, AMissingGlyphIsReportedOncePerText) {
    // Code 0xFF is past the subset's codes.
    auto* text = new Text(Codes({1, 0xFF, 2}), fFont, 10);
    fContent->AddObject(text);
    const uint32_t before = fDocument->GetErrorAggregator().GetCount();
    text->PrepareOutlines(4, 1.0);
    text->PrepareOutlines(4, 1.0);
    text->SetFontSize(11);
    text->PrepareOutlines(4, 1.0);
    EXPECT_EQ(fDocument->GetErrorAggregator().GetCount(), before + 1);
    EXPECT_TRUE(text->IsFontErrorReported());
    // A copy keeps the report.
    KvelDoc::CopyContext context(fDocument.get(), 0);
    std::unique_ptr<KvelDoc::ContentObject> copy(text->Clone(context));
    EXPECT_TRUE(static_cast<Text&>(*copy).IsFontErrorReported());
}

TEST_F(TextTest, WordSpacingMovesOnlyAfterTheSpaceCode) {
    const CharacterCode space = fFont->GetSpaceCode();
    Text::Glyphs glyphs = Codes({1, 2, 1});
    glyphs[1].code = space;
    Text plain(glyphs, fFont, 10);
    Text spaced(glyphs, fFont, 10);
    spaced.SetWordSpacing(3);
    EXPECT_NEAR(spaced.GetGlyphTransformation(1).tx, plain.GetGlyphTransformation(1).tx, 1e-9);
    EXPECT_NEAR(spaced.GetGlyphTransformation(2).tx, plain.GetGlyphTransformation(2).tx + 3, 1e-9);
    Text noSpace(Codes({1, 2, 1}), fFont, 10);
    Text noSpaceSpaced(Codes({1, 2, 1}), fFont, 10);
    noSpaceSpaced.SetWordSpacing(3);
    EXPECT_NEAR(noSpaceSpaced.GetGlyphTransformation(3).tx, noSpace.GetGlyphTransformation(3).tx, 1e-9);
}

TEST_F(TextTest, MeasuresFollowTheGroupScaleAndPerEmValuesRound) {
    auto* group = new KvelDoc::Group;
    fContent->AddObject(group);
    group->SetTransformation(Transformation(2, 0, 0, 2, 0, 0), KvelDoc::Transformable::kEverything);
    auto* text = new Text(Codes({1}), fFont, 10);
    group->AddObject(text);
    text->SetWordSpacing(2);
    EXPECT_EQ(text->GetEffectiveFontSize(), 20);
    EXPECT_EQ(text->GetWordSpacingPerEm(), 0);
}

TEST_F(TextTest, CommonPropertiesOfTwoSizes) {
    Text small(Codes({1}), fFont, 10), large(Codes({1}), fFont, 14);
    KvelDoc::TextType type;
    EXPECT_EQ(type.GetTypeCode(), 0x54657874u);
    EXPECT_TRUE(type.IsOfType(small));
    KvelDoc::Group group;
    EXPECT_FALSE(type.IsOfType(group));
    std::unique_ptr<KvelDoc::TextCommon> common(dynamic_cast<KvelDoc::TextCommon*>(type.NewCommon()));
    ASSERT_NE(common, nullptr);
    common->Accumulate(group);
    EXPECT_TRUE(common->IsFirst());
    common->Accumulate(small);
    common->Accumulate(large);
    EXPECT_TRUE(common->IsFontCommon());
    EXPECT_FALSE(common->IsFontSizeCommon());
    EXPECT_TRUE(common->IsLeadingCommon());
    EXPECT_EQ(common->GetEffectiveFontSize(), 10);
}

TEST_F(TextTest, TheVisualBoxIsTheTextBoxOnThePage) {
    auto* text = new Text(Codes({1, 2, 3}), fFont, 10);
    fContent->AddObject(text);
    text->SetTransformation(Transformation(1, 0, 0, 1, 100000, 200000), KvelDoc::Transformable::kEverything);
    const Rectangle own = text->GetTextBox();
    const Rectangle visual = text->GetBoundingBox(16, 1.0);
    EXPECT_EQ(visual, own.Offset(KvelObj::Point(100000, 200000)));
    // The outlines lie inside the box.
    const Rectangle outlines = text->GetBoundingBox(4, 1.0);
    EXPECT_FALSE(outlines.IsEmpty());
    EXPECT_GE(outlines.x.value, visual.x.value - 1);
    EXPECT_LE(static_cast<int64_t>(outlines.Right()), static_cast<int64_t>(visual.Right()) + 1);
}

TEST_F(TextTest, AnEmptyCopyHookRaises) {
    Text text(Codes({1}), fFont, 10);
    KvelDoc::CopyContext context(fDocument.get(), 0);
    Text::SetTextCopyHook(Text::CopyHook());
    EXPECT_THROW(std::unique_ptr<KvelDoc::ContentObject>(text.Clone(context)), boost::bad_function_call);
    Text::SetTextCopyHook([](Text&, const Text&) {});
    std::unique_ptr<KvelDoc::ContentObject> copy(text.Clone(context));
    EXPECT_EQ(static_cast<Text&>(*copy).GetFontSize(), 10);
}

TEST_F(TextTest, HostileTextStatesEndCleanly) {
    struct Case {
        const char* name;
        double size;
        Transformation matrix;
        size_t glyphs;
    };
    const Case cases[] = {{"Tf 0", 0, Transformation(), 3},
                          {"Tf 1e30", 1e30, Transformation(), 3},
                          {"singular matrix", 12, Transformation(0, 0, 0, 0, 0, 0), 3},
                          {"1e5 glyphs", 1, Transformation(), 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text::Glyphs glyphs(c.glyphs, GlyphRecord(CharacterCode::OfByte(1), 0.001));
        auto* text = new Text(glyphs, fFont, c.size);
        fContent->AddObject(text);
        text->SetCharacterSpacing(1);
        text->SetWordSpacing(1);
        text->SetTextMatrix(c.matrix);
        const uint32_t before = fDocument->GetErrorAggregator().GetCount();
        text->GetBoundingBox(16, 1.0);
        // Outlines of 10^5 glyphs are a benchmark's matter, not a test's.
        if (c.glyphs < 1000) text->GetBoundingBox(4, 1.0);
        EXPECT_LE(fDocument->GetErrorAggregator().GetCount(), before + 1);
        EXPECT_EQ(text->GetGlyphTransformations().size(), c.glyphs + 1);
        for (const Transformation& t : text->GetGlyphTransformations()) {
            EXPECT_TRUE(std::isfinite(t.a) && std::isfinite(t.d));
            EXPECT_FALSE(std::isnan(t.tx) || std::isnan(t.ty));
        }
        text->Delete();
    }
    // A font that gives no glyph at all.
    Text none(Codes({0xF0, 0xF1}), fFont, 10);
    none.GetBoundingBox(16, 1.0);
    EXPECT_EQ(none.GetGlyphTransformations().size(), 3u);
}

namespace text_test {

// The first engine text of the first page of a corpus file, with its font.
class VerticalTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fFonts.reset(new KvelFont::FontManager);
        fEngine = OpenFirstEngineText("vertical.pdf", fDocument);
        ASSERT_NE(fEngine, nullptr);
        fFont = fFonts->GetFontForResource(fEngine->GetFont());
        ASSERT_TRUE(fFont);
    }
    void TearDown() override {
        fFont.reset();
        fFonts.reset();
        fDocument.reset();
        GOTerminate();
    }
    // The text's codes as the engine splits them.
    Text::Glyphs EngineCodes() {
        Text::Glyphs glyphs;
        GOTextIterator walk(*fEngine);
        while (walk.Next() && glyphs.size() < 8) {
            GBuffer bytes;
            walk.GetCodeBytes(bytes);
            glyphs.emplace_back(CharacterCode::OfBytes(bytes.Data(), bytes.Length()));
        }
        return glyphs;
    }

    std::unique_ptr<KvelFont::FontManager> fFonts;
    std::unique_ptr<KvelDoc::Document> fDocument;
    GOText* fEngine = nullptr;
    Text::FontRef fFont;
};

}  // namespace text_test

TEST_F(VerticalTextTest, GlyphsRunDownByTheirVerticalAdvances) {
    ASSERT_EQ(fFont->GetWritingMode(), KvelFont::Font::kVertical);
    const Text::Glyphs glyphs = EngineCodes();
    ASSERT_GE(glyphs.size(), 2u);
    Text text(glyphs, fFont, 20);
    text.SetCharacterSpacing(1);
    EXPECT_EQ(text.GetWritingMode(), 1);
    const auto& laid = text.GetGlyphTransformations();
    ASSERT_EQ(laid.size(), glyphs.size() + 1);
    for (size_t i = 0; i + 1 < laid.size(); ++i) {
        // The engine places each glyph's origin by its vertical origin; the
        // pen goes down by the advance and up by the character spacing.
        const double advance = fFont->GetVerticalAdvance(glyphs[i].code) / 1e6 * 20 + 1;
        const KvelObj::Point v0 = fFont->GetVerticalOrigin(glyphs[i].code);
        const double x0 = laid[i].tx + v0.x / 1e6 * 20;
        const double y0 = laid[i].ty + v0.y / 1e6 * 20;
        if (i + 2 < laid.size()) {
            const KvelObj::Point v1 = fFont->GetVerticalOrigin(glyphs[i + 1].code);
            EXPECT_NEAR(laid[i + 1].tx + v1.x / 1e6 * 20, x0, 1e-6) << i;
            EXPECT_NEAR(laid[i + 1].ty + v1.y / 1e6 * 20 - y0, advance, 1e-6) << i;
        }
        EXPECT_LT(advance, 0);
    }
}

TEST_F(VerticalTextTest, AHorizontalModeTakesTheVariantOrCompensates) {
    Text text(EngineCodes(), fFont, 20);
    text.SetWritingMode(0);
    EXPECT_EQ(text.GetWritingMode(), 0);
    if (text.IsWritingModeOverridden()) {
        // No horizontal variant: the vertical glyphs are moved as a whole.
        EXPECT_FALSE(text.GetWritingModeCompensation().IsIdentity());
        Transformation m(1, 0, 0, 1, 5000, 7000);
        text.SetObjectTransformation(m);
        EXPECT_EQ(text.GetObjectTransformation(), m);
    } else {
        EXPECT_EQ(text.GetFont()->GetWritingMode(), KvelFont::Font::kHorizontal);
        EXPECT_NE(text.GetFont(), fFont);
        EXPECT_NEAR(text.GetGlyphTransformation(1).ty, text.GetGlyphTransformation(0).ty, 1e-9);
    }
}

// Back to vertical writing the text takes the vertical font its horizontal
// variant was made from, and nothing is compensated.
TEST_F(VerticalTextTest, BackToVerticalTheSourceFontReturns) {
    Text text(EngineCodes(), fFont, 20);
    text.SetWritingMode(0);
    if (text.IsWritingModeOverridden()) GTEST_SKIP() << "the font has no horizontal variant";
    ASSERT_NE(text.GetFont(), fFont);
    text.SetWritingMode(1);
    EXPECT_EQ(text.GetFont(), fFont);
    EXPECT_EQ(text.GetWritingMode(), 1);
    EXPECT_FALSE(text.IsWritingModeOverridden());
}

// A text of a document finds its variants in the document's font list: the
// horizontal copy is the list's, made in the document's engine document,
// shared by the document's texts, and the vertical font comes back from it.
TEST_F(VerticalTextTest, ATextOfADocumentTakesItsVariantFromTheDocumentsFontList) {
    KvelFont::FontManager& fonts = fDocument->GetFontManager();
    EXPECT_EQ(&fonts, &fDocument->GetFontManager());
    EXPECT_EQ(fonts.GetDocument(), fDocument->GetEngineDocument());
    const Text::FontRef vertical = fonts.GetFontForResource(fEngine->GetFont());
    ASSERT_TRUE(vertical);
    ASSERT_EQ(vertical->GetWritingMode(), KvelFont::Font::kVertical);
    KvelDoc::FormContent content(fDocument.get());
    auto* text = new Text(EngineCodes(), vertical, 20);
    content.AddObject(text);
    text->SetWritingMode(0);
    ASSERT_FALSE(text->IsWritingModeOverridden());
    const Text::FontRef horizontal = text->GetFont();
    EXPECT_EQ(horizontal->GetWritingMode(), KvelFont::Font::kHorizontal);
    EXPECT_EQ(horizontal->GetManager(), &fonts);
    EXPECT_EQ(horizontal, fonts.GetHorizontalFont(vertical, false));
    EXPECT_EQ(GADict(horizontal->GetFontResource()->GetObject()).GetDoc().GetDocImp(),
              fDocument->GetEngineDocument()->GetGADoc().GetDocImp());
    auto* other = new Text(EngineCodes(), vertical, 12);
    content.AddObject(other);
    other->SetWritingMode(0);
    EXPECT_EQ(other->GetFont(), horizontal);
    text->SetWritingMode(1);
    EXPECT_EQ(text->GetFont(), vertical);
    EXPECT_FALSE(text->IsWritingModeOverridden());
}

// A font of another list (the fixture's own font manager) is taken into the
// document's list, and the variant is the document's.
TEST_F(VerticalTextTest, AFontOfAnotherListFindsItsVariantInTheDocument) {
    KvelDoc::FormContent content(fDocument.get());
    auto* text = new Text(EngineCodes(), fFont, 20);
    content.AddObject(text);
    text->SetWritingMode(0);
    ASSERT_FALSE(text->IsWritingModeOverridden());
    KvelFont::FontManager& fonts = fDocument->GetFontManager();
    EXPECT_EQ(text->GetFont()->GetManager(), &fonts);
    EXPECT_EQ(text->GetFont(), fonts.GetHorizontalFont(fonts.GetFontForResource(fEngine->GetFont()), false));
    text->SetWritingMode(1);
    EXPECT_EQ(text->GetFont()->GetManager(), &fonts);
    EXPECT_EQ(text->GetFont()->GetWritingMode(), KvelFont::Font::kVertical);
    EXPECT_FALSE(text->IsWritingModeOverridden());
}

// A copy into another document takes that document's font for its font, in
// its engine document; a copy within the document keeps the font.
TEST_F(VerticalTextTest, ACopyIntoAnotherDocumentTakesThatDocumentsFont) {
    const Text::FontRef vertical = fDocument->GetFontManager().GetFontForResource(fEngine->GetFont());
    ASSERT_TRUE(vertical);
    Text text(EngineCodes(), vertical, 20);
    KvelDoc::CopyContext same(fDocument.get(), 0);
    std::unique_ptr<KvelDoc::ContentObject> kept(text.Clone(same));
    EXPECT_EQ(static_cast<Text&>(*kept).GetFont(), vertical);
    KvelDoc::Document other;
    KvelDoc::CopyContext into(&other, 0);
    std::unique_ptr<KvelDoc::ContentObject> copy(text.Clone(into));
    const Text::FontRef font = static_cast<Text&>(*copy).GetFont();
    ASSERT_TRUE(font);
    EXPECT_NE(font, vertical);
    EXPECT_EQ(font->GetManager(), &other.GetFontManager());
    EXPECT_EQ(font->GetName(), vertical->GetName());
    EXPECT_EQ(font->GetWritingMode(), KvelFont::Font::kVertical);
    EXPECT_EQ(GADict(font->GetFontResource()->GetObject()).GetDoc().GetDocImp(),
              other.GetEngineDocument()->GetGADoc().GetDocImp());
    const Text::Glyphs& glyphs = text.GetGlyphs();
    for (const GlyphRecord& glyph : glyphs) EXPECT_EQ(font->GetVerticalAdvance(glyph.code), vertical->GetVerticalAdvance(glyph.code));
    copy.reset();
}

namespace text_test {

// The codes of an engine text as the engine splits them.
Text::Glyphs EngineTextCodes(GOText& engine, size_t most) {
    Text::Glyphs glyphs;
    GOTextIterator walk(engine);
    while (walk.Next() && glyphs.size() < most) {
        GBuffer bytes;
        walk.GetCodeBytes(bytes);
        glyphs.emplace_back(CharacterCode::OfBytes(bytes.Data(), bytes.Length()));
    }
    return glyphs;
}

// Whether the inner box lies in the outer one, within a unit.
bool BoxHolds(const Rectangle& outer, const Rectangle& inner) {
    return inner.x.value >= outer.x.value - 1 && inner.y.value >= outer.y.value - 1 &&
           static_cast<int64_t>(inner.Right()) <= static_cast<int64_t>(outer.Right()) + 1 &&
           static_cast<int64_t>(inner.Top()) <= static_cast<int64_t>(outer.Top()) + 1;
}

// The first text of a corpus file's first page, over the file's font, in a
// form content of the file's document.
class CorpusFontTextTest : public TextFontFixture {
protected:
    GOText* Open(const std::string& name) {
        GOText* engine = OpenFirstEngineText(name, fDocument);
        if (engine == nullptr) return nullptr;
        fFont = fFonts->GetFontForResource(engine->GetFont());
        fContent.reset(new KvelDoc::FormContent(fDocument.get()));
        return fFont ? engine : nullptr;
    }
};

}  // namespace text_test

// The engine places a vertical glyph by its position vector; the font's
// boxes are about that vector. The box must hold the painted glyphs.
TEST_F(CorpusFontTextTest, AVerticalTextsBoxHoldsItsGlyphOutlines) {
    for (const char* name : {"vertical.pdf", "issue20930.pdf"}) {
        SCOPED_TRACE(name);
        GOText* engine = Open(name);
        ASSERT_NE(engine, nullptr);
        ASSERT_EQ(fFont->GetWritingMode(), KvelFont::Font::kVertical);
        auto* text = new Text(EngineTextCodes(*engine, 8), fFont, 24);
        fContent->AddObject(text);
        const Rectangle visual = text->GetBoundingBox(16, 1.0);
        const Rectangle outlines = text->GetBoundingBox(4, 1.0);
        ASSERT_FALSE(outlines.IsEmpty());
        EXPECT_TRUE(BoxHolds(visual, outlines));
        // Each glyph's own box, where the engine paints it.
        for (size_t i = 0; i < text->GetGlyphCount(); ++i) {
            Text single(Text::Glyphs(1, text->GetGlyphs()[i]), fFont, 24);
            const Rectangle glyph = single.GetBoundingBox(4, 1.0);
            if (!glyph.IsEmpty()) {
                EXPECT_TRUE(BoxHolds(single.GetBoundingBox(16, 1.0), glyph)) << i;
            }
        }
        text->Delete();
        fContent.reset();
        fDocument.reset();
    }
}

// A font with neither a box nor glyph outlines (invisible text): the box
// still runs from the first glyph to the place after the last.
TEST_F(CorpusFontTextTest, ATextInAFontWithoutBoxesSpansItsGlyphs) {
    GOText* engine = Open("issue4684.pdf");
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(fFont->GetFontBBox().IsEmpty());
    Text text(EngineTextCodes(*engine, 100), fFont, 10);
    ASSERT_GT(text.GetGlyphCount(), 2u);
    Transformation first = text.GetGlyphTransformation(0);
    Transformation end = text.GetGlyphTransformation(text.GetGlyphCount());
    const Rectangle box = text.GetTextBox();
    EXPECT_NEAR(box.x.value, first.tx * 1000, 1);
    EXPECT_NEAR(static_cast<double>(box.Right()), end.tx * 1000, 1);
    EXPECT_GT(end.tx, first.tx);
}

// A glyph program the font layer cannot read (a composite glyph that
// contains itself): the glyph has no box, the text's box is still made and
// its font is reported once.
TEST_F(CorpusFontTextTest, AGlyphTheFontProgramCannotGiveLeavesTheBoxAndReportsTheFontOnce) {
    // The file's only text clips (render mode 7).
    KvelDoc::OpenOptions options;
    options.flags = KvelDoc::Document::kReadOnly;
    fDocument.reset(
        new KvelDoc::Document(KvelSys::FileSpec(ovtest::CorpusDir() + "/recursiveCompositGlyf.pdf"), options));
    KvelDoc::Page& page = **fDocument->PagesBegin();
    page.EnsureLoaded();
    // The document keeps the page; the counted reference goes back.
    GOPage* counted = page.GetPdfPage()->GetPage();
    GOContent* content = counted->GetContent();
    counted->Release();
    GOClipText* engine = nullptr;
    for (int32_t i = 0; i < content->GetCount() && engine == nullptr; ++i)
        if (auto* element = dynamic_cast<GOElement*>(content->GetAt(i)))
            for (const auto& entry : KvelDoc::MakeClipList(element->GetClip())) {
                GOClippingObject* clip = entry.Get();
                if (auto* group = dynamic_cast<GOClippingGroup*>(clip)) clip = group->GetCount() > 0 ? group->GetAt(0) : nullptr;
                if (auto* text = dynamic_cast<GOClipText*>(clip)) engine = text;
            }
    ASSERT_NE(engine, nullptr);
    fFont = fFonts->GetFontForResource(engine->GetFont());
    ASSERT_TRUE(fFont);
    fContent.reset(new KvelDoc::FormContent(fDocument.get()));
    Text::Glyphs glyphs;
    GOTextIterator walk(*engine);
    while (walk.Next()) {
        GBuffer bytes;
        walk.GetCodeBytes(bytes);
        glyphs.emplace_back(CharacterCode::OfBytes(bytes.Data(), bytes.Length()));
    }
    ASSERT_FALSE(glyphs.empty());
    auto* text = new Text(glyphs, fFont, 70);
    fContent->AddObject(text);
    const uint32_t before = fDocument->GetErrorAggregator().GetCount();
    Rectangle box;
    EXPECT_NO_THROW(box = text->GetBoundingBox(16, 1.0));
    EXPECT_EQ(fDocument->GetErrorAggregator().GetCount(), before + 1);
    const Transformation end = text->GetGlyphTransformation(text->GetGlyphCount());
    EXPECT_GE(static_cast<double>(box.Right()), end.tx * 1000 - 1);
    EXPECT_NO_THROW(text->GetBoundingBox(4, 1.0));
    EXPECT_EQ(fDocument->GetErrorAggregator().GetCount(), before + 1);
    text->Delete();
}
