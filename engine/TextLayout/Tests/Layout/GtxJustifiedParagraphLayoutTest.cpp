// Paragraphs set flush with both sides of their frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GtxJustifiedParagraphLayout.h"
#include "GtxTextTestSupport.h"

using gtxtest::Item;

class GtxJustifiedParagraphLayoutTest : public gtxtest::TextFixture {
protected:
    // The words on one baseline, `gap` after every glyph, laid out fresh as
    // a justified paragraph whose frame is then `width` wide.
    std::unique_ptr<GtxEditText> Justified(const std::string& words, double gap, double width) {
        std::vector<Item> items = Words(words, 0, 0);
        for (size_t i = 0; i < items.size(); ++i) {
            items[i].x0 += gap * static_cast<double>(i);
            items[i].x1 += gap * static_cast<double>(i);
        }
        std::unique_ptr<GtxEditText> text = MakeText(items);
        UseFreshParagraph(*text, kGtxAlignJustified);
        GtxJustifiedParagraphLayout& layout = Layout(*text);
        layout.MoveFrameEdge(*text, kGtxFrameRight, GtxVector(width - layout.Frame().x1, 0));
        return text;
    }

    static GtxJustifiedParagraphLayout& Layout(GtxEditText& text) {
        return static_cast<GtxJustifiedParagraphLayout&>(text.Layout());
    }

    // The characters as "x" and spaces as " ", "|" for every line break.
    static std::string Render(const GtxEditText& text) {
        std::string s;
        for (int32_t i = 0; i < text.GlyphCount(); ++i) {
            const int32_t kind = text.GlyphAt(i)->Kind();
            if (kind == kGtxCharacterGlyph) s += 'x';
            if (kind == kGtxSpaceGlyph) s += ' ';
            if (kind == kGtxLineBreakGlyph) s += '|';
        }
        return s;
    }

    static const GtxEditTextGlyphBase& Last(const GtxEditText& text) { return *text.GlyphAt(text.GlyphCount() - 2); }
};

TEST_F(GtxJustifiedParagraphLayoutTest, FullLinesSpanTheFrameAShortLastLineStaysNatural) {
    std::unique_ptr<GtxEditText> text = Justified("aa bb c dd", 0, 25);
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    ASSERT_EQ(Render(*text), "xx xx |x xx");
    // Line 1 is stretched from 23 to 25 between its first and last characters.
    EXPECT_NEAR(text->GlyphAt(5)->End().x, 25.0, 1e-9);
    EXPECT_EQ(text->GlyphAt(1)->Start().x, 0.0);
    // Line 2 keeps its natural spacing (none) one line advance lower.
    const GtxEditTextGlyphBase& d = Last(*text);
    EXPECT_NEAR(d.Start().x, 13.0, 1e-9);
    EXPECT_NEAR(d.Start().y, -11.0, 1e-9);
    EXPECT_EQ(Layout(*text).StartAnchors().Count(), 2);
    EXPECT_EQ(Layout(*text).LineStretch().Count(), 2);
    EXPECT_EQ(Layout(*text).LineRatios().Count(), 2);
    EXPECT_NEAR(Layout(*text).LineStretch()[1].x, 1.0, 1e-12);
}

TEST_F(GtxJustifiedParagraphLayoutTest, ACompressedRunStillTakesALineAndALongLastLineIsStretched) {
    std::unique_ptr<GtxEditText> text = Justified("aa bbbbbb", 0, 23);
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    ASSERT_EQ(Render(*text), "xx |xxxxxx");
    // Six characters of 5 pressed into 23: the last one ends on the edge.
    EXPECT_NEAR(Last(*text).End().x, 23.0, 1e-9);
    EXPECT_NEAR(Last(*text).Start().y, -11.0, 1e-9);
    EXPECT_NEAR(Layout(*text).LineStretch()[1].x, 18.0 / 25.0, 1e-12);
}

TEST_F(GtxJustifiedParagraphLayoutTest, StretchFactors) {
    std::unique_ptr<GtxEditText> text = Justified("ab", 1, 100);
    const GtxJustifiedParagraphLayout& layout = Layout(*text);
    // One glyph: target over its advance (5 + 1), not clamped.
    EXPECT_NEAR(layout.ComputeGlyphStretch(*text, GtxVector(12, 0), 1).x, 2.0, 1e-12);
    EXPECT_NEAR(layout.ComputeGlyphStretch(*text, GtxVector(-12, 0), 1).x, -2.0, 1e-12);
    EXPECT_EQ(layout.ComputeGlyphStretch(*text, GtxVector(-12, 0), 1).y, 1.0);
    // A run: (target - last extent) over the advances before it, never below 0.
    EXPECT_NEAR(layout.ComputeStretch(*text, GtxVector(17, 0), 1, 2, 2).x, 2.0, 1e-12);
    EXPECT_EQ(layout.ComputeStretch(*text, GtxVector(2, 0), 1, 2, 2).x, 0.0);
    GtxVectorTable extents, spacings;
    layout.ApplyStretch(*text, GtxVector(2, 1), 1, 2, extents, spacings);
    ASSERT_EQ(spacings.Count(), 2);
    EXPECT_NEAR(spacings[0].x, 7.0, 1e-12);  // (5 + 1) * 2 - 5
    EXPECT_NEAR(layout.AverageRatio(extents, spacings).x, (7.0 / 5 + spacings[1].x / 5) / 2, 1e-12);
    EXPECT_EQ(layout.AverageRatio(GtxVectorTable(), GtxVectorTable()).x, 0.0);
}

TEST_F(GtxJustifiedParagraphLayoutTest, ReflowingAgainBreaksAlike) {
    std::unique_ptr<GtxEditText> text = Justified("aaa bb cccc d ee fff gg", 0.5, 40);
    EXPECT_GT(Layout(*text).TargetRatio().x, 0.0);
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    const std::string lines = Render(*text);
    EXPECT_GE(text->Cursor().CountOfKind(kGtxLineBreakMask), 1);
    std::vector<GtxPoint> starts;
    for (int32_t i = 0; i < text->GlyphCount(); ++i) starts.push_back(text->GlyphAt(i)->Start());
    for (int round = 0; round < 2; ++round) {
        GtxReflowCommandMap again;
        text->Layout().Reflow(*text, &again);
        ASSERT_EQ(Render(*text), lines);
        for (int32_t i = 0; i < text->GlyphCount(); ++i) {
            EXPECT_NEAR(text->GlyphAt(i)->Start().x, starts[i].x, 1e-9) << i;
            EXPECT_NEAR(text->GlyphAt(i)->Start().y, starts[i].y, 1e-9) << i;
        }
        EXPECT_EQ(again.Count(), 0);
    }
}

TEST_F(GtxJustifiedParagraphLayoutTest, DraggingTheRightEdgeMovesOnlyTheEndAnchors) {
    std::unique_ptr<GtxEditText> text = Justified("aa bb c dd", 0, 25);
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    const GtxJustifiedParagraphLayout& layout = Layout(*text);
    const GtxAnchorTable starts = layout.StartAnchors(), ends = layout.EndAnchors();
    const GtxPoint origin = layout.Origin();
    text->Layout().MoveFrameEdge(*text, kGtxFrameRight, GtxVector(4, 0));
    for (int32_t i = 0; i < starts.Count(); ++i) {
        EXPECT_EQ(layout.StartAnchors()[i].x, starts[i].x);
        EXPECT_EQ(layout.EndAnchors()[i].x, ends[i].x + 4);
    }
    EXPECT_EQ(layout.Origin().x, origin.x);
    text->Layout().MoveFrameEdge(*text, kGtxFrameLeft, GtxVector(2, 0));
    EXPECT_EQ(layout.StartAnchors()[0].x, starts[0].x + 2);
    EXPECT_EQ(layout.Origin().x, origin.x + 2);
}

TEST_F(GtxJustifiedParagraphLayoutTest, SpacingSettersChangeNothing) {
    std::unique_ptr<GtxEditText> text = Justified("aa bb", 0.5, 40);
    const GtxVector before = text->Layout().GetCharacterSpacing();
    const GtxPoint b = text->GlyphAt(4)->Start();
    GtxReflowCommandMap commands;
    text->Layout().SetCharacterSpacing(*text, 3, &commands);
    text->Layout().SetSpaceSpacing(*text, 3, &commands);
    EXPECT_EQ(commands.Count(), 0);
    EXPECT_EQ(text->Layout().GetCharacterSpacing().x, before.x);
    EXPECT_EQ(text->GlyphAt(4)->Start().x, b.x);
}

TEST_F(GtxJustifiedParagraphLayoutTest, GlyphSpacingFollowsTheLineRatio) {
    std::unique_ptr<GtxEditText> text = Justified("aa bb c dd", 0, 25);
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    ASSERT_EQ(Render(*text), "xx xx |x xx");
    const GtxJustifiedParagraphLayout& layout = Layout(*text);
    const GtxEditTextGlyphBase& a = *text->GlyphAt(1);
    EXPECT_NEAR(layout.GetGlyphSpacing(a, 1).x, 5 * layout.LineRatios()[0].x, 1e-12);
    EXPECT_GT(layout.GetGlyphSpacing(a, 1).x, 0.0);
    // Line 2 is natural: no spacing; a line break lies in no line.
    EXPECT_EQ(layout.GetGlyphSpacing(*text->GlyphAt(8), 8).x, 0.0);
    ASSERT_EQ(text->GlyphAt(7)->Kind(), kGtxLineBreakGlyph);
    EXPECT_EQ(layout.GetGlyphSpacing(*text->GlyphAt(7), 7).x, 0.0);
}

TEST_F(GtxJustifiedParagraphLayoutTest, CopiesTakeTheTemplatesStretchesWhateverTheLineCount) {
    // A template of one line and one of three.
    std::unique_ptr<GtxEditText> one = Justified("aa bb", 0.5, 40);
    std::unique_ptr<GtxEditText> three = Justified("aa bb cc dd ee ff", 0.5, 14);
    GtxReflowCommandMap commands;
    one->Layout().Reflow(*one, &commands);
    three->Layout().Reflow(*three, &commands);
    ASSERT_EQ(Layout(*one).LineStretch().Count(), 1);
    ASSERT_GE(Layout(*three).LineStretch().Count(), 3);
    // Three recognised lines against one stretch, one line against several.
    std::vector<Item> lines = Words("aa bb", 0, 0);
    for (const Item& item : Words("cc dd", 0, -11)) lines.push_back(item);
    for (const Item& item : Words("ee ff", 0, -22)) lines.push_back(item);
    struct Case {
        GtxEditText* source;
        std::vector<Item> items;
    } const cases[] = {{one.get(), lines}, {three.get(), Words("aa", 0, 0)}};
    for (const Case& c : cases) {
        std::unique_ptr<GtxEditText> text = MakeText(c.items);
        text->SetLayout(GtxLayoutFactory::Instance()->MakeFromTemplate(*text, c.source->Layout()), true);
        text->Layout().Layout(*text, true);
        EXPECT_TRUE(Layout(*text).IsCopied());
        EXPECT_EQ(Layout(*text).LineStretch().Count(), Layout(*c.source).LineStretch().Count());
        for (int round = 0; round < 2; ++round) text->Layout().Reflow(*text, &commands);
        EXPECT_EQ(Layout(*text).LineStretch().Count(), text->Cursor().CountOfKind(kGtxLineBreakMask) + 1);
    }
}

TEST_F(GtxJustifiedParagraphLayoutTest, FramesWithoutWidthOrWithoutBoundEnd) {
    struct Case {
        double width;
        const char* lines;
    } const cases[] = {{0, "xx |xx"}, {-5, "xx |xx"}, {std::numeric_limits<double>::infinity(), "xx xx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        std::unique_ptr<GtxEditText> text = Justified("ab cd", 0, c.width);
        GtxReflowCommandMap commands;
        text->Layout().Reflow(*text, &commands);
        EXPECT_EQ(Render(*text), c.lines);
        for (int32_t i = 0; i < text->GlyphCount(); ++i) {
            EXPECT_TRUE(std::isfinite(text->GlyphAt(i)->Start().x)) << i;
            EXPECT_TRUE(std::isfinite(text->GlyphAt(i)->End().y)) << i;
        }
    }
}
