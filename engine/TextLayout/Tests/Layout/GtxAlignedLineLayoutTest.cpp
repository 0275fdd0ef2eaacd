// Lines held at an anchor: left end, middle or right end.
#include <gtest/gtest.h>

#include "GtxAlignedLineLayout.h"
#include "GtxTextTestSupport.h"

using gtxtest::Item;

class GtxAlignedLineLayoutTest : public gtxtest::TextFixture {
protected:
    static std::unique_ptr<GtxEditTextLayout> Template(int32_t alignment, double x, double y) {
        // The anchor of a template is (x, top - offset).
        return std::unique_ptr<GtxEditTextLayout>(
            GtxLayoutFactory::Instance()->MakeTemplate(0, alignment, x, 0, x, y + 10, 10, 0, 0, 0, 0));
    }
};

TEST_F(GtxAlignedLineLayoutTest, FreshOverAnEmptyTextAnchorsAtTheStartGlyph) {
    for (int32_t alignment = 0; alignment < 3; ++alignment) {
        std::unique_ptr<GtxEditText> text = MakeText({}, *Template(alignment, 30, 40));
        UseFresh(*text, alignment);
        const auto& layout = static_cast<const GtxAlignedLineLayout&>(text->Layout());
        EXPECT_EQ(layout.Anchor().x, 30.0);
        EXPECT_EQ(layout.Anchor().y, 40.0);
        EXPECT_EQ(layout.GetCharacterSpacing().x, 0.0);
        EXPECT_EQ(layout.GetSpaceSpacing().x, 0.0);
        GtxReflowCommandMap commands;
        text->Layout().Reflow(*text, &commands);
        EXPECT_EQ(commands.Count(), 0);
    }
}

TEST_F(GtxAlignedLineLayoutTest, CopyKeepsTheGlyphsUntilTheFirstReflow) {
    std::unique_ptr<GtxEditText> text = MakeText(Row("AB", 0, 0, 5, 1), *Template(0, 30, 40));
    EXPECT_EQ(text->GlyphAt(0)->Start().x, 30.0);
    EXPECT_EQ(text->GlyphAt(0)->Start().y, 40.0);
    EXPECT_EQ(text->GlyphAt(1)->Start().x, 0.0);
    EXPECT_EQ(text->GlyphAt(2)->Start().x, 6.0);
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    EXPECT_EQ(text->GlyphAt(1)->Start().x, 30.0);
    EXPECT_EQ(text->GlyphAt(2)->Start().x, 36.0);
    EXPECT_EQ(text->GlyphAt(2)->Start().y, 40.0);
    EXPECT_EQ(commands.Count(), 2);
}

TEST_F(GtxAlignedLineLayoutTest, RightAlignedLastGlyphEndsAtTheAnchor) {
    std::unique_ptr<GtxEditText> text = MakeText(Row("ABC", 0, 0, 5, 1));
    UseFresh(*text, kGtxAlignRight);
    text->GlyphAt(3)->SetSpacing(GtxVector(4, 0));
    text->GlyphAt(1)->SetSpacing(GtxVector(2, 0));
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    EXPECT_EQ(text->GlyphAt(3)->End().x, 17.0);
    EXPECT_EQ(text->GlyphAt(2)->Start().x, 6.0);
    EXPECT_EQ(text->GlyphAt(1)->Start().x, -1.0);
    EXPECT_EQ(commands.Count(), 1);
}

TEST_F(GtxAlignedLineLayoutTest, CentredSingleCharacterStandsOnTheAnchor) {
    std::unique_ptr<GtxEditText> text = MakeText({Item{"A", 0, 0, 10, 0}}, *Template(1, 50, 20));
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    const GtxEditTextGlyphBase& a = *text->GlyphAt(1);
    EXPECT_EQ((a.Start().x + a.End().x) / 2, 50.0);
    EXPECT_EQ(a.Start().y, 20.0);
    ASSERT_NE(commands.Find(&a), nullptr);
    EXPECT_EQ(commands.Find(&a)->size(), 1u);
}

TEST_F(GtxAlignedLineLayoutTest, CentredWithinTheToleranceIsNotShifted) {
    // The middle of the line is (5.5, 0); the anchor 0.008 and 0.009 away.
    std::unique_ptr<GtxEditText> text = MakeText(Row("AB", 0, 0, 5, 1), *Template(1, 5.508, 0.009));
    GtxReflowCommandMap commands;
    text->Layout().Reflow(*text, &commands);
    EXPECT_EQ(commands.Count(), 0);
    EXPECT_EQ(text->GlyphAt(1)->Start().x, 0.0);
    // Beyond it the line is shifted, every glyph of page text with it.
    std::unique_ptr<GtxEditText> moved = MakeText(Row("AB", 0, 0, 5, 1), *Template(1, 5.52, 0));
    moved->Layout().Reflow(*moved, &commands);
    EXPECT_EQ(commands.Count(), 2);
    EXPECT_NEAR(moved->GlyphAt(1)->Start().x, 0.02, 1e-12);
}

TEST_F(GtxAlignedLineLayoutTest, SpaceSpacingZeroPullsEachGlyphBackTwoPerSpace) {
    // A_B_C with spaces 3 wide and every space followed by 2.
    std::unique_ptr<GtxEditText> text = MakeText({Item{"A", 0, 0, 5, 0}, Item{" ", 5, 0, 8, 0}, Item{"B", 10, 0, 15, 0},
                                                  Item{" ", 15, 0, 18, 0}, Item{"C", 20, 0, 25, 0}});
    UseFresh(*text, kGtxAlignLeft);
    ASSERT_EQ(text->Layout().GetSpaceSpacing().x, 2.0);
    GtxReflowCommandMap commands;
    text->Layout().SetSpaceSpacing(*text, 0, &commands);
    EXPECT_EQ(text->Layout().GetSpaceSpacing().x, 0.0);
    EXPECT_EQ(text->Layout().GetSpaceSpacing().y, 0.0);
    EXPECT_EQ(text->GlyphAt(2)->Spacing().x, 0.0);
    EXPECT_EQ(text->GlyphAt(4)->Spacing().x, 0.0);
    const double expected[] = {0, 5, 8, 13, 16};  // starts: 2 back per space before
    for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(text->GlyphAt(i)->Start().x, expected[i - 1]) << i;
    struct Move {
        int32_t index;
        double dx;
    } const moves[] = {{3, -2}, {4, -2}, {5, -4}};
    EXPECT_EQ(commands.Count(), 3);
    for (const Move& m : moves) {
        const GtxReflowCommandList* list = commands.Find(text->GlyphAt(m.index));
        ASSERT_NE(list, nullptr) << m.index;
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(static_cast<const GtxTranslateCommand&>(*list->front()).dx, m.dx);
        EXPECT_EQ(static_cast<const GtxTranslateCommand&>(*list->front()).dy, 0.0);
    }
}

TEST_F(GtxAlignedLineLayoutTest, UnequalSpacesDropByTheirAverage) {
    std::unique_ptr<GtxEditText> text = MakeText({Item{"A", 0, 0, 5, 0}, Item{" ", 5, 0, 8, 0}, Item{"B", 9, 0, 14, 0},
                                                  Item{" ", 14, 0, 17, 0}, Item{"C", 20, 0, 25, 0}});
    UseFresh(*text, kGtxAlignLeft);
    ASSERT_EQ(text->Layout().GetSpaceSpacing().x, 2.0);
    text->Layout().SetSpaceSpacing(*text, 0, nullptr);
    EXPECT_EQ(text->GlyphAt(2)->Spacing().x, -1.0);
    EXPECT_EQ(text->GlyphAt(4)->Spacing().x, 1.0);
    EXPECT_EQ(text->Layout().GetSpaceSpacing().x, 0.0);
}

TEST_F(GtxAlignedLineLayoutTest, CloneKeepsCopiedFlagAnchorAndSpacings) {
    std::unique_ptr<GtxEditTextLayout> layoutTemplate(
        GtxLayoutFactory::Instance()->MakeTemplate(0, 2, 0, 0, 80, 50, 10, 1.5, 2.5, 0, 0));
    std::unique_ptr<GtxEditText> copied = MakeText(Row("AB", 0, 0, 5, 1), *layoutTemplate);
    std::unique_ptr<GtxEditText> fresh = MakeText(Row("AB", 0, 0, 5, 1));
    UseFresh(*fresh, kGtxAlignRight);
    for (GtxEditText* text : {copied.get(), fresh.get()}) {
        const auto& original = static_cast<const GtxAlignedLineLayout&>(text->Layout());
        std::unique_ptr<GtxEditTextLayout> clone(original.Clone());
        const auto& c = dynamic_cast<const GtxRightAlignedLineLayout&>(*clone);
        EXPECT_EQ(c.IsCopied(), original.IsCopied());
        EXPECT_EQ(c.Anchor().x, original.Anchor().x);
        EXPECT_EQ(c.Anchor().y, original.Anchor().y);
        EXPECT_EQ(c.GetCharacterSpacing().x, original.GetCharacterSpacing().x);
        EXPECT_EQ(c.GetSpaceSpacing().x, original.GetSpaceSpacing().x);
        EXPECT_EQ(c.GetFrameQuad(0).valid, original.GetFrameQuad(0).valid);
    }
    EXPECT_TRUE(static_cast<const GtxAlignedLineLayout&>(copied->Layout()).IsCopied());
    EXPECT_EQ(static_cast<const GtxAlignedLineLayout&>(copied->Layout()).Anchor().x, 80.0);
    EXPECT_EQ(copied->Layout().GetSpaceSpacing().x, 2.5);
    EXPECT_FALSE(static_cast<const GtxAlignedLineLayout&>(fresh->Layout()).IsCopied());
    EXPECT_EQ(static_cast<const GtxAlignedLineLayout&>(fresh->Layout()).Anchor().x, 11.0);
}
