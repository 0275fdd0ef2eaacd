// A line spread between a start and an end point by one factor per axis.
#include <gtest/gtest.h>

#include "GtxJustifiedLineLayout.h"
#include "GtxTextTestSupport.h"

using gtxtest::Item;

class GtxJustifiedLineLayoutTest : public gtxtest::TextFixture {
protected:
    static GtxJustifiedLineLayout& Justified(GtxEditText& text) {
        return dynamic_cast<GtxJustifiedLineLayout&>(text.Layout());
    }
    // A text of the items laid out by a copy of the justified layout of `shape`.
    // The shape's gaps are kept as spacing, not filled.
    std::unique_ptr<GtxEditText> CopyOf(std::vector<Item> shape, const std::vector<Item>& items) {
        for (Item& item : shape) item.mHeight = 100;
        std::unique_ptr<GtxEditText> source = MakeText(shape);
        UseFresh(*source, kGtxAlignJustified);
        return MakeText(items, Justified(*source));
    }
};

TEST_F(GtxJustifiedLineLayoutTest, LineThatAlreadySpansReflowsWithFactorOne) {
    std::unique_ptr<GtxEditText> text = MakeText(Row("AB CD", 0, 0, 5, 1));
    UseFresh(*text, kGtxAlignJustified);
    GtxJustifiedLineLayout& layout = Justified(*text);
    EXPECT_EQ(layout.LineStart().x, 0.0);
    EXPECT_EQ(layout.LineEnd().x, 29.0);
    EXPECT_DOUBLE_EQ(layout.CharacterRatio().x, 0.2);
    EXPECT_DOUBLE_EQ(layout.SpaceRatio().x, 0.2);
    EXPECT_EQ(layout.GetGlyphSpacing(*text->GlyphAt(1), 1).x, 1.0);
    GtxReflowCommandMap commands;
    layout.Reflow(*text, &commands);
    EXPECT_EQ(commands.Count(), 0);
    for (int32_t i = 1; i <= 4; ++i) EXPECT_NEAR(text->GlyphAt(i)->Spacing().x, 1.0, 1e-12);
    EXPECT_NEAR(text->GlyphAt(5)->End().x, 29.0, 1e-12);
}

TEST_F(GtxJustifiedLineLayoutTest, SpreadsTheGlyphsToTheLineEnd) {
    // The layout of a line 0 to 29 with spacing 7 over glyphs that span 0 to 17.
    std::unique_ptr<GtxEditText> text = CopyOf(Row("ABC", 0, 0, 5, 7), Row("ABC", 0, 0, 5, 1));
    EXPECT_EQ(Justified(*text).LineEnd().x, 29.0);
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    // Sum of the first two advances 12, target 29 - 5 = 24: factor 2.
    EXPECT_DOUBLE_EQ(text->GlyphAt(1)->Spacing().x, 7.0);
    EXPECT_DOUBLE_EQ(text->GlyphAt(2)->Start().x, 12.0);
    EXPECT_DOUBLE_EQ(text->GlyphAt(3)->End().x, 29.0);
    // The last glyph took the template's 7 and stretches to (5 + 7) * 2 - 5.
    EXPECT_DOUBLE_EQ(text->GlyphAt(3)->Spacing().x, 19.0);
    EXPECT_DOUBLE_EQ(text->Layout().GetCharacterSpacing().x, 11.0);
    EXPECT_DOUBLE_EQ(Justified(*text).CharacterRatio().x, 2.2);
    EXPECT_EQ(text->Layout().GetCharacterSpacing().y, 0.0);
    EXPECT_EQ(commands.Count(), 2);
}

TEST_F(GtxJustifiedLineLayoutTest, SingleGlyphStartsAtLineStartOnly) {
    std::unique_ptr<GtxEditText> text = CopyOf(Row("AB", 10, 0, 5, 20), {Item{"A", 40, 3, 45, 3}});
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    EXPECT_EQ(text->GlyphAt(1)->Start().x, 10.0);
    EXPECT_EQ(text->GlyphAt(1)->Start().y, 0.0);
    EXPECT_EQ(text->GlyphAt(1)->End().x, 15.0);
    EXPECT_EQ(commands.Count(), 1);
}

TEST_F(GtxJustifiedLineLayoutTest, GlyphsWiderThanTheSpanAllStartAtLineStart) {
    std::unique_ptr<GtxEditText> text = CopyOf({Item{"A", 0, 0, 4, 0}}, Row("ABC", 0, 0, 5, 1));
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(text->GlyphAt(i)->Start().x, 0.0) << i;
        EXPECT_EQ(text->GlyphAt(i)->Spacing().x, -5.0) << i;
    }
}

TEST_F(GtxJustifiedLineLayoutTest, CopyKeepsTheLineEndsAndRatios) {
    std::unique_ptr<GtxEditText> text = CopyOf(Row("AB", 3, 4, 5, 5), Row("ABC", 0, 0, 5, 1));
    const GtxJustifiedLineLayout& layout = Justified(*text);
    EXPECT_EQ(layout.LineStart().x, 3.0);
    EXPECT_EQ(layout.LineStart().y, 4.0);
    EXPECT_EQ(layout.LineEnd().x, 18.0);
    EXPECT_EQ(layout.CharacterRatio().x, 1.0);  // the template's, not measured
    EXPECT_EQ(text->GlyphAt(0)->Start().x, 3.0);
    std::unique_ptr<GtxEditTextLayout> clone(layout.Clone());
    const auto& c = dynamic_cast<const GtxJustifiedLineLayout&>(*clone);
    EXPECT_TRUE(c.IsCopied());
    EXPECT_EQ(c.LineEnd().x, 18.0);
    EXPECT_EQ(c.CharacterRatio().x, 1.0);
}

TEST_F(GtxJustifiedLineLayoutTest, SpacingChangesDoNothing) {
    std::unique_ptr<GtxEditText> text = MakeText(Row("A B", 0, 0, 5, 1));
    UseFresh(*text, kGtxAlignJustified);
    GtxReflowCommandMap commands;
    text->Layout().SetCharacterSpacing(*text, 10, &commands);
    text->Layout().SetSpaceSpacing(*text, 10, &commands);
    EXPECT_EQ(commands.Count(), 0);
    EXPECT_EQ(text->Layout().GetCharacterSpacing().x, 1.0);
    EXPECT_EQ(text->GlyphAt(2)->Start().x, 6.0);
    int32_t kind = -1, alignment = -1;
    text->Layout().GetKind(kind, alignment);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(alignment, 3);
}
