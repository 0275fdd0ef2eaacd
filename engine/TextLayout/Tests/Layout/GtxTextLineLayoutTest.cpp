// What every line layout shares: measured spacing, the frame, caret
// movement and the spacing change that never lets a glyph start before the
// one in front of it.
#include <gtest/gtest.h>

#include <cmath>

#include "GtxTextLineLayout.h"
#include "GtxTextTestSupport.h"

using gtxtest::Item;

// Texts are built from items with explicit start and end points, so each expected spacing can be
// worked out from the gaps between them. Most tests then have the line layout measured with
// UseFresh and read the result from the layout and from the glyphs; the last one starts from a
// factory template whose spacing is given instead. Glyph indices count the start glyph as 0, so
// the first character is glyph 1 and the end glyph follows the last character.
class GtxTextLineLayoutTest : public gtxtest::TextFixture {};

// A single glyph has no neighbour and so no gap to measure. Both spacings must then be zero
// vectors at either angle, while the angle itself is still kept.
TEST_F(GtxTextLineLayoutTest, OneContentGlyphTakesTheDefaultSpacingRotated) {
    for (double angle : {0.0, 30.0}) {
        std::unique_ptr<GtxEditText> text = MakeText({Item{"A", 0, 0, 5, 0}});
        UseFresh(*text, 0, angle);
        const GtxVector c = text->Layout().GetCharacterSpacing();
        const GtxVector s = text->Layout().GetSpaceSpacing();
        EXPECT_EQ(c.x, 0.0);
        EXPECT_EQ(c.y, 0.0);
        EXPECT_EQ(s.x, 0.0);
        EXPECT_EQ(s.y, 0.0);
        EXPECT_EQ(text->Layout().GetAngle(), angle);
    }
}

TEST_F(GtxTextLineLayoutTest, MeasuresTheSpacingOfEachGroup) {
    struct Case {
        std::string characters;
        double characterSpacing, spaceSpacing;
    } const cases[] = {{"ABC", 1.0, 1.0}, {"A B", 1.0, 1.0}, {"AB C D", 1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        std::unique_ptr<GtxEditText> text = MakeText(Row(c.characters, 0, 0, 5, 1));
        UseFresh(*text, 0);
        EXPECT_DOUBLE_EQ(text->Layout().GetCharacterSpacing().x, c.characterSpacing);
        EXPECT_DOUBLE_EQ(text->Layout().GetSpaceSpacing().x, c.spaceSpacing);
    }
    // Spaces spaced apart from characters: each group its own average.
    std::vector<Item> items = {Item{"A", 0, 0, 5, 0}, Item{" ", 6, 0, 8, 0}, Item{"B", 10, 0, 15, 0},
                               Item{"C", 16, 0, 21, 0}};
    // The gaps are 6 - 5 = 1 after A, 10 - 8 = 2 after the space and 16 - 15 = 1 after B. A gap
    // belongs to the group of the glyph in front of it, so characters average (1 + 1) / 2 = 1 and
    // spaces 2. The expected word spacing equals the difference, 2 - 1 = 1.
    std::unique_ptr<GtxEditText> text = MakeText(items);
    UseFresh(*text, 0);
    EXPECT_DOUBLE_EQ(text->Layout().GetCharacterSpacing().x, 1.0);
    EXPECT_DOUBLE_EQ(text->Layout().GetSpaceSpacing().x, 2.0);
    EXPECT_DOUBLE_EQ(text->SignedCharacterSpacing(), 1.0);
    EXPECT_DOUBLE_EQ(text->SignedWordSpacing(), 1.0);
    // The trailing glyph takes the spacing of its group.
    EXPECT_DOUBLE_EQ(text->GlyphAt(4)->Spacing().x, 1.0);
}

TEST_F(GtxTextLineLayoutTest, FrameMarginEdgesAndMovesDoNothingOnALine) {
    std::unique_ptr<GtxEditText> text = MakeText(Row("ABC", 0, 0, 5, 1));
    UseFresh(*text, 0);
    GtxEditTextLayout& layout = text->Layout();
    // A margin of 25 must give the same corners as none. The glyphs run 0 to 5, 6 to 11 and 12 to
    // 17, so the frame ends at 17 and leaves out the spacing after C.
    const GtxLineQuad a = layout.GetFrameQuad(0), b = layout.GetFrameQuad(25);
    ASSERT_TRUE(a.valid);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.corners[k].x, b.corners[k].x);
        EXPECT_EQ(a.corners[k].y, b.corners[k].y);
    }
    EXPECT_EQ(a.corners[0].x, 0.0);
    EXPECT_EQ(a.corners[2].x, 17.0);
    GtxReflowCommandMap commands;
    layout.MoveFrameEdge(*text, kGtxFrameLeft, GtxVector(5, 0));
    layout.MoveFrameEdge(*text, kGtxFrameRight, GtxVector(-5, 0));
    // Even with a command map at hand the move records nothing, and the glyphs keep their starts
    // at 0, 6 and 12.
    layout.Move(*text, GtxVector(10, 10), &commands);
    EXPECT_EQ(commands.Count(), 0);
    for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(text->GlyphAt(i)->Start().x, 6.0 * (i - 1));
    EXPECT_EQ(layout.GetFrameQuad(0).corners[2].x, 17.0);
    // A line has nothing above or below it, so the caret stays at 2 for each of the three units.
    for (int32_t direction : {kGtxCaretUp, kGtxCaretDown})
        for (int32_t unit = 0; unit < 3; ++unit) EXPECT_EQ(layout.MoveCaret(*text, 2, direction, unit), 2);
    EXPECT_EQ(layout.MoveCaret(*text, 2, kGtxCaretForward, kGtxCaretGlyph), 3);
    // Backward over the whole text stops at 1, the first character, and not at the start glyph 0.
    // Forward goes on to 4, the end glyph behind C.
    EXPECT_EQ(layout.MoveCaret(*text, 2, kGtxCaretBackward, kGtxCaretWholeText), 1);
    EXPECT_EQ(layout.MoveCaret(*text, 2, kGtxCaretForward, kGtxCaretWholeText), 4);
}

TEST_F(GtxTextLineLayoutTest, LargeNegativeSpacingStopsAtMinusTheExtent) {
    for (double angle : {0.0, 30.0}) {
        SCOPED_TRACE(angle);
        const double r = angle * kGtxDegreesToRadians;
        std::vector<Item> items;
        for (int i = 0; i < 4; ++i) {
            const double s = i * 6.0, e = s + 5.0;
            // The row is laid out along the baseline, 5 wide with gaps of 1, and then turned by
            // the angle, so both passes describe the same line.
            items.push_back(Item{"A", s * std::cos(r), s * std::sin(r), e * std::cos(r), e * std::sin(r)});
        }
        std::unique_ptr<GtxEditText> text = MakeText(items);
        UseFresh(*text, 0, angle);
        GtxReflowCommandMap commands;
        text->Layout().SetCharacterSpacing(*text, -1000.0, &commands);
        // Spacing and extent are compared along the baseline. At 30 degrees the page x of an
        // extent of 5 is only about 4.33.
        const GtxMatrix toLocal = GtxMatrix::ToLocal(angle);
        for (int32_t i = 1; i <= 4; ++i) {
            const GtxEditTextGlyphBase& glyph = *text->GlyphAt(i);
            // The limit is each glyph's own extent: 5 wide with spacing -5 advances by 0, so the
            // next glyph lands on the same start. The last glyph is limited too, although nothing
            // follows it.
            EXPECT_NEAR(toLocal.LocalX(glyph.Spacing()), -toLocal.LocalX(glyph.Extent()), 1e-9);
            // Each glyph starts where the first one starts.
            EXPECT_NEAR(glyph.Start().x, 0.0, 1e-9);
            EXPECT_NEAR(glyph.Start().y, 0.0, 1e-9);
        }
        EXPECT_LT(text->SignedCharacterSpacing(), 0.0);
        // Four glyphs give three commands because the first one does not move.
        EXPECT_EQ(commands.Count(), 3);
    }
}

TEST_F(GtxTextLineLayoutTest, TemplateAtAnAngleRotatesSpacingButNotTheMatrix) {
    std::unique_ptr<GtxEditTextLayout> layoutTemplate(
        GtxLayoutFactory::Instance()->MakeTemplate(0, 0, 0, 0, 100, 100, 10, 2, 3, 0, 30));
    ASSERT_TRUE(layoutTemplate);
    const double r = 30 * kGtxDegreesToRadians;
    EXPECT_NEAR(layoutTemplate->GetCharacterSpacing().x, 2 * std::cos(r), 1e-12);
    EXPECT_NEAR(layoutTemplate->GetCharacterSpacing().y, 2 * std::sin(r), 1e-12);
    EXPECT_NEAR(layoutTemplate->GetSpaceSpacing().x, 3 * std::cos(r), 1e-12);
    EXPECT_NEAR(layoutTemplate->GetSpaceSpacing().y, 3 * std::sin(r), 1e-12);
    // The spacing is turned, 2 becoming about (1.73, 1), but the matrix stays the identity
    // although the angle is 30. The cast is unchecked and relies on the factory making a line
    // layout for these arguments.
    const GtxMatrix& m = static_cast<const GtxTextLineLayout&>(*layoutTemplate).ToLocal();
    EXPECT_EQ(m.a, 1.0);
    EXPECT_EQ(m.b, 0.0);
    EXPECT_EQ(m.c, 0.0);
    EXPECT_EQ(m.d, 1.0);
    // The text holds a copy of the template. Copying keeps the identity matrix beside the angle of
    // 30 and does not derive one from the other.
    std::unique_ptr<GtxEditText> text = MakeText(Row("AB", 0, 0, 5, 0), *layoutTemplate);
    const auto& copy = static_cast<const GtxTextLineLayout&>(text->Layout());
    EXPECT_TRUE(copy.IsCopied());
    EXPECT_EQ(copy.ToLocal().a, 1.0);
    EXPECT_EQ(copy.ToLocal().c, 0.0);
    EXPECT_EQ(copy.GetAngle(), 30.0);
}
