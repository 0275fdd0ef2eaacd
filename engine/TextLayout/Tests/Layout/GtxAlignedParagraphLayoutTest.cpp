// Paragraphs broken by width and set left, centred or right.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "GtxAlignedParagraphLayout.h"
#include "GtxTextTestSupport.h"

using gtxtest::Item;

class GtxAlignedParagraphLayoutTest : public gtxtest::TextFixture {
protected:
    // The words on the first baseline of a frame `width` wide from x = 0,
    // the baselines 12 apart.
    std::unique_ptr<GtxEditText> Paragraph(const std::string& words, double width, int32_t alignment) {
        std::unique_ptr<GtxEditText> text =
            MakeText(Words(words, 0, 0), *ParagraphTemplate(alignment, 0, -100, width, 10, 10, 12));
        Remember(*text, words);
        return text;
    }

    // Which character each glyph of the text stands for.
    void Remember(const GtxEditText& text, const std::string& characters) {
        fCharacters.clear();
        int32_t k = 0;
        for (int32_t i = 0; i < text.GlyphCount(); ++i)
            if (text.GlyphAt(i)->IsOf(kGtxPlaceableMask)) fCharacters[text.GlyphAt(i)] = characters[k++];
    }

    // The text's characters with "|" for every line break.
    std::string Render(const GtxEditText& text) const {
        std::string s;
        for (int32_t i = 0; i < text.GlyphCount(); ++i) {
            const GtxEditTextGlyphBase* glyph = text.GlyphAt(i);
            if (glyph->Kind() == kGtxLineBreakGlyph) s += '|';
            auto it = fCharacters.find(glyph);
            if (it != fCharacters.end()) s += it->second;
        }
        return s;
    }

    static const GtxAnchorTable& Anchors(const GtxEditText& text) {
        int32_t kind = 0, alignment = 0;
        text.Layout().GetKind(kind, alignment);
        if (alignment == kGtxAlignCentred) return static_cast<const GtxCenteredParagraphLayout&>(text.Layout()).Anchors();
        if (alignment == kGtxAlignRight) return static_cast<const GtxRightAlignParagraphLayout&>(text.Layout()).Anchors();
        return static_cast<const GtxLeftAlignParagraphLayout&>(text.Layout()).Anchors();
    }

    static const GtxTextParagraphLayout& Layout(const GtxEditText& text) {
        return static_cast<const GtxTextParagraphLayout&>(text.Layout());
    }

    std::map<const GtxEditTextGlyphBase*, char> fCharacters;
};

TEST_F(GtxAlignedParagraphLayoutTest, WithoutASelectionNothingMoves) {
    std::unique_ptr<GtxEditText> text = Paragraph("aa bb", 6, kGtxAlignLeft);
    text->GlyphAt(2)->Translate(1, 1);
    text->Selection().SetValue(GtxSelectionValue{-1, 3, 0});
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    EXPECT_EQ(commands.Count(), 0);
    EXPECT_EQ(Render(*text), "aa bb");
    EXPECT_EQ(text->GlyphAt(2)->Start().x, 6.0);
}

TEST_F(GtxAlignedParagraphLayoutTest, BreaksGreedilyByWidth) {
    const double infinite = std::numeric_limits<double>::infinity();
    struct Case {
        const char* words;
        double width;
        const char* lines;
    } const cases[] = {
        {"aa bb cc dd", infinite, "aa bb cc dd"},
        {"aa bb", 23, "aa bb"},       // exactly as wide as the space left
        {"aa bb", 22.99, "aa |bb"},
        {"aa bb", 10, "aa |bb"},      // the space does not count against bb
        {"aaaaa", 12, "aa|aa|a"},     // wider than the frame: cut glyph by glyph
        {"aaaaa", 4, "a|a|a|a|a"},    // every glyph wider than the frame
        {"  aaaa", 20, "  |aaaa"},    // leading spaces stay on the first line
        {"  aaaa", 26, "  aaaa"},
        {"a-b", 10, "a-|b"},          // a line may break after a punctuation mark
        {"ab cd", 0, "a|b |c|d"},     // no width: a glyph per line
        {"ab cd", -5, "a|b |c|d"},
    };
    for (const Case& c : cases) {
        for (int32_t alignment = 0; alignment < 3; ++alignment) {
            SCOPED_TRACE(testing::Message() << c.words << " in " << c.width << ", alignment " << alignment);
            std::unique_ptr<GtxEditText> text = Paragraph(c.words, c.width, alignment);
            GtxReflowCommandMap commands;
            text->Layout().Reflow(*text, &commands);
            EXPECT_EQ(Render(*text), c.lines);
            EXPECT_EQ(Anchors(*text).Count(), text->Cursor().CountOfKind(kGtxLineBreakMask) + 1);
        }
    }
}

TEST_F(GtxAlignedParagraphLayoutTest, AnchorsAndFrameBottomFollowTheLineCount) {
    std::unique_ptr<GtxEditText> text = Paragraph("aa bb cc", 23, kGtxAlignLeft);
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    ASSERT_EQ(Render(*text), "aa bb |cc");
    ASSERT_EQ(Anchors(*text).Count(), 2);
    EXPECT_EQ(Anchors(*text)[1].x, 0.0);
    EXPECT_EQ(Anchors(*text)[1].y, -12.0);
    EXPECT_EQ(Layout(*text).Frame().y0, -14.0);  // descent 2 below the last baseline

    text->Layout().MoveFrameEdge(*text, kGtxFrameRight, GtxVector(-5, 0));
    text->Layout().Reflow(*text, &commands);
    ASSERT_EQ(Render(*text), "aa |bb |cc");
    ASSERT_EQ(Anchors(*text).Count(), 3);
    EXPECT_EQ(Anchors(*text)[2].x, 0.0);
    EXPECT_EQ(Anchors(*text)[2].y, -24.0);
    EXPECT_EQ(Layout(*text).Frame().y0, -26.0);
    EXPECT_EQ(Layout(*text).Frame().y1, 10.0);
    EXPECT_EQ(Layout(*text).Bounds().corners[0].y, -26.0);
    const GtxEditTextGlyphBase& c = *text->GlyphAt(text->GlyphCount() - 3);
    EXPECT_EQ(c.Start().x, 0.0);
    EXPECT_EQ(c.Start().y, -24.0);

    // Back to two lines: the last anchor goes, the frame's bottom rises.
    text->Layout().MoveFrameEdge(*text, kGtxFrameRight, GtxVector(5, 0));
    text->Layout().Reflow(*text, &commands);
    EXPECT_EQ(Render(*text), "aa bb |cc");
    EXPECT_EQ(Anchors(*text).Count(), 2);
    EXPECT_EQ(Layout(*text).Frame().y0, -14.0);
}

TEST_F(GtxAlignedParagraphLayoutTest, UnchangedIndentedFirstLineKeepsItsAnchor) {
    std::vector<Item> items = Words("aa", 5, 0);
    for (const Item& item : Words("bb", 0, -12)) items.push_back(item);
    std::unique_ptr<GtxEditText> text = MakeText(items);
    UseFreshParagraph(*text, kGtxAlignLeft);
    Remember(*text, "aabb");
    ASSERT_EQ(Render(*text), "aa|bb");
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    EXPECT_EQ(Render(*text), "aa|bb");
    EXPECT_EQ(Anchors(*text)[0].x, 5.0);
    EXPECT_EQ(text->GlyphAt(1)->Start().x, 5.0);
    EXPECT_EQ(commands.Count(), 0);
}

TEST_F(GtxAlignedParagraphLayoutTest, LinesStandAtTheirAnchors) {
    struct Case {
        int32_t alignment;
        double firstStart, lastStart;  // of "a" on line 1 and "c" on line 2
    } const cases[] = {{kGtxAlignLeft, 0, 0}, {kGtxAlignCentred, 0, 6.5}, {kGtxAlignRight, 0, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        std::unique_ptr<GtxEditText> text = Paragraph("aa bb cc", 23, c.alignment);
        GtxReflowCommandMap commands;
        text->Layout().Reflow(*text, &commands);
        ASSERT_EQ(Render(*text), "aa bb |cc");
        EXPECT_EQ(text->GlyphAt(1)->Start().x, c.firstStart);
        const GtxEditTextGlyphBase& last = *text->GlyphAt(text->GlyphCount() - 3);
        EXPECT_EQ(last.Start().x, c.lastStart);
        EXPECT_EQ(last.Start().y, -12.0);
        // Line 1's last character ends on the frame's right edge whatever the
        // alignment; right-aligned, the trailing space stands past it.
        const GtxEditTextGlyphBase& b = *text->GlyphAt(5);
        const GtxEditTextGlyphBase& space = *text->GlyphAt(6);
        ASSERT_EQ(space.Kind(), kGtxSpaceGlyph);
        EXPECT_EQ(b.End().x, 23.0);
        EXPECT_EQ(space.Start().x, b.End().x);
        EXPECT_EQ(space.End().x, b.End().x + 3);
    }
}

TEST_F(GtxAlignedParagraphLayoutTest, EdgeDragsMoveTheAnchorsOfTheirAlignment) {
    struct Case {
        int32_t alignment, edge;
        double moved;
    } const cases[] = {{kGtxAlignLeft, kGtxFrameLeft, 10},  {kGtxAlignLeft, kGtxFrameRight, 0},
                       {kGtxAlignCentred, kGtxFrameLeft, 5}, {kGtxAlignCentred, kGtxFrameRight, 5},
                       {kGtxAlignRight, kGtxFrameLeft, 0},  {kGtxAlignRight, kGtxFrameRight, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << "/" << c.edge);
        std::unique_ptr<GtxEditText> text = Paragraph("aa bb cc", 23, c.alignment);
        GtxReflowCommandMap commands;
        text->Layout().Reflow(*text, &commands);
        const GtxAnchorTable before = Anchors(*text);
        const GtxPoint origin = Layout(*text).Origin();
        text->Layout().MoveFrameEdge(*text, c.edge, GtxVector(10, 0));
        ASSERT_EQ(Anchors(*text).Count(), before.Count());
        for (int32_t i = 0; i < before.Count(); ++i) {
            EXPECT_EQ(Anchors(*text)[i].x, before[i].x + c.moved);
            EXPECT_EQ(Anchors(*text)[i].y, before[i].y);
        }
        EXPECT_EQ(Layout(*text).Origin().x, origin.x + c.moved);
        EXPECT_EQ(text->GlyphAt(0)->Start().x, origin.x + c.moved);
    }
}

TEST_F(GtxAlignedParagraphLayoutTest, CaretAndSelectionKeepTheirGlyphs) {
    std::unique_ptr<GtxEditText> text = Paragraph("aa bb cc", 100, kGtxAlignLeft);
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    ASSERT_EQ(Render(*text), "aa bb cc");
    const GtxEditTextGlyphBase* c = text->GlyphAt(7);
    const GtxEditTextGlyphBase* b = text->GlyphAt(4);
    const GtxEditTextGlyphBase* end = text->GlyphAt(9);
    text->Cursor().SetCaret(7);
    text->Selection().SetValue(GtxSelectionValue{4, 9, 1});
    text->Layout().MoveFrameEdge(*text, kGtxFrameRight, GtxVector(-77, 0));
    text->Layout().Reflow(*text, &commands);
    ASSERT_EQ(Render(*text), "aa bb |cc");
    EXPECT_EQ(text->GlyphAt(text->Cursor().Caret()), c);
    EXPECT_EQ(text->Cursor().Caret(), 8);
    EXPECT_EQ(text->GlyphAt(text->Selection().Value().anchor), b);
    EXPECT_EQ(text->GlyphAt(text->Selection().Value().caret), end);
    EXPECT_EQ(text->Selection().Value().flag, 1);
    // Back to one line: the break goes, the indices follow.
    text->Layout().MoveFrameEdge(*text, kGtxFrameRight, GtxVector(77, 0));
    text->Layout().Reflow(*text, &commands);
    EXPECT_EQ(text->Cursor().Caret(), 7);
    EXPECT_EQ(text->Selection().Value().caret, 9);
}

TEST_F(GtxAlignedParagraphLayoutTest, EmptyTextsKeepOneLineInEveryAlignment) {
    for (int32_t alignment = 0; alignment < 4; ++alignment) {
        SCOPED_TRACE(alignment);
        std::unique_ptr<GtxEditText> text =
            alignment == kGtxAlignJustified ? MakeText({}) : Paragraph("", 50, alignment);
        if (alignment == kGtxAlignJustified) UseFreshParagraph(*text, alignment);
        GtxReflowCommandMap commands;
        for (int round = 0; round < 2; ++round) text->Layout().Reflow(*text, &commands);
        EXPECT_EQ(text->GlyphCount(), 2);
        EXPECT_EQ(commands.Count(), 0);
        EXPECT_TRUE(Layout(*text).GetFrameQuad(0).valid);
        EXPECT_EQ(text->Layout().MoveCaret(*text, 1, kGtxCaretUp, kGtxCaretGlyph), 1);
    }
}
