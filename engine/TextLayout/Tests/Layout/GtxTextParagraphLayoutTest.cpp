// Paragraphs: reading order, the lines of text that stands on a page, the
// step between baselines, the frame and caret movement across lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "GtxAlignedParagraphLayout.h"
#include "GtxTextTestSupport.h"

using gtxtest::Item;

class GtxTextParagraphLayoutTest : public gtxtest::TextFixture {
protected:
    static GtxTextParagraphLayout& Paragraph(GtxEditText& text) {
        return static_cast<GtxTextParagraphLayout&>(text.Layout());
    }

    // Characters 9 wide whose start points are the given ones, in this
    // order in the glyph list (not sorted).
    std::unique_ptr<GtxEditText> Unsorted(const std::vector<GtxPoint>& starts) {
        std::vector<Item> items;
        for (size_t i = 0; i < starts.size(); ++i)
            items.push_back(Item{"A", 10.0 * static_cast<double>(i), 0, 10.0 * static_cast<double>(i) + 9, 0});
        std::unique_ptr<GtxEditText> text = MakeText(items);
        for (size_t i = 0; i < starts.size(); ++i)
            text->GlyphAt(static_cast<int32_t>(i) + 1)
                ->SetPosition(starts[i], starts[i] + GtxVector(9, 0));
        return text;
    }

    // The characters of the text in list order, as indices into `starts`.
    static std::vector<GtxPoint> CharacterStarts(const GtxEditText& text) {
        std::vector<GtxPoint> starts;
        for (int32_t i = 0; i < text.GlyphCount(); ++i)
            if (text.GlyphAt(i)->Kind() == kGtxCharacterGlyph) starts.push_back(text.GlyphAt(i)->Start());
        return starts;
    }
};

TEST_F(GtxTextParagraphLayoutTest, ReadingOrderGroupsBaselinesWithinTheTolerance) {
    struct Case {
        double dy;
        bool lowerFirst;
    } const cases[] = {{0.005, true}, {0.02, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        // The higher glyph stands 3 to the right of the lower one.
        std::unique_ptr<GtxEditText> text = Unsorted({GtxPoint(10, c.dy), GtxPoint(7, 0)});
        const GtxEditTextGlyphBase* higher = text->GlyphAt(1);
        const GtxEditTextGlyphBase* lower = text->GlyphAt(2);
        UseFreshParagraph(*text, kGtxAlignLeft);
        EXPECT_EQ(text->Layout().IsBefore(*lower, *higher), c.lowerFirst);
        EXPECT_EQ(text->Layout().IsBefore(*higher, *lower), !c.lowerFirst);
        EXPECT_EQ(text->GlyphAt(1), c.lowerFirst ? lower : higher);
    }
}

TEST_F(GtxTextParagraphLayoutTest, DriftingBaselinesSortInReadingOrder) {
    // Five lines of 1,000 glyphs, each glyph 0.006 lower than the one before:
    // a comparator that calls baselines within 0.01 equal is no order here.
    std::vector<Item> items;
    for (int line = 0; line < 5; ++line)
        for (int i = 0; i < 1000; ++i) {
            const double x = 10.0 * i, y = -20.0 * line - 0.006 * i;
            items.push_back(Item{"A", x, y, x + 9, y});
        }
    const std::vector<Item> ordered = items;
    std::shuffle(items.begin(), items.end(), std::mt19937(7));
    std::unique_ptr<GtxEditText> text = MakeText(items);
    UseFreshParagraph(*text, kGtxAlignLeft);
    const std::vector<GtxPoint> starts = CharacterStarts(*text);
    ASSERT_EQ(starts.size(), ordered.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        ASSERT_EQ(starts[i].x, ordered[i].x0) << i;
        ASSERT_EQ(starts[i].y, ordered[i].y0) << i;
    }
    EXPECT_EQ(text->Cursor().CountOfKind(kGtxLineBreakMask), 4);
}

TEST_F(GtxTextParagraphLayoutTest, RecognisesLinesWhereTheTextMovesBackAcrossBaselines) {
    struct Case {
        const char* name;
        std::vector<GtxPoint> starts;
        std::vector<int32_t> kinds;
    } const cases[] = {
        {"backward on the same baseline", {{0, 0}, {10, 0}, {5, 0.005}}, {16, 1, 1, 8, 1, 32}},
        {"down while advancing", {{0, 0}, {10, 0}, {25, -15}}, {16, 1, 1, 8, 1, 32}},
        {"up while advancing", {{0, 0}, {10, 0}, {25, 15}}, {16, 1, 1, 8, 1, 32}},
        {"back and down", {{0, 0}, {10, 0}, {5, -15}}, {16, 1, 1, 8, 64, 1, 32}},
        {"three lines", {{0, 0}, {10, 0}, {0, -15}, {10, -15}, {0, -30}}, {16, 1, 1, 8, 64, 1, 1, 8, 64, 1, 32}},
        {"one line", {{0, 0}, {10, 0}, {20, 0}}, {16, 1, 1, 1, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GtxEditText> text = Unsorted(c.starts);
        text->SetLayout(GtxLayoutFactory::Instance()->Make(*text, 1, kGtxAlignLeft, 0), true);
        Paragraph(*text).RecogniseLines(*text, true);
        EXPECT_EQ(Kinds(*text), c.kinds);
        // One anchor per line, at the start of the line's first glyph.
        const auto& anchors = static_cast<const GtxLeftAlignParagraphLayout&>(text->Layout()).Anchors();
        ASSERT_EQ(anchors.Count(), text->Cursor().CountOfKind(kGtxLineBreakMask) + 1);
        for (int32_t i = 0, line = 1; i + 1 < text->GlyphCount(); ++i) {
            if (text->GlyphAt(i)->Kind() != kGtxLineBreakGlyph) continue;
            EXPECT_EQ(anchors[line].x, text->GlyphAt(i + 1)->Start().x);
            EXPECT_EQ(anchors[line++].y, text->GlyphAt(i + 1)->Start().y);
        }
    }
}

TEST_F(GtxTextParagraphLayoutTest, LineAdvanceFromTheLinesOrTheDominantSize) {
    std::unique_ptr<GtxEditText> one = MakeText(Row("AB", 0, 0, 9, 1));
    UseFreshParagraph(*one, kGtxAlignLeft);
    EXPECT_NEAR(Paragraph(*one).LineAdvance().x, 0.0, 1e-12);
    EXPECT_NEAR(Paragraph(*one).LineAdvance().y, -11.0, 1e-12);
    // Up the page: the step turns with the baseline.
    std::unique_ptr<GtxEditText> turned = MakeText({Item{"A", 0, 0, 0, 9}, Item{"B", 0, 10, 0, 19}});
    UseFreshParagraph(*turned, kGtxAlignLeft, 90);
    EXPECT_EQ(turned->Cursor().CountOfKind(kGtxLineBreakMask), 0);
    EXPECT_NEAR(Paragraph(*turned).LineAdvance().x, 11.0, 1e-12);
    EXPECT_NEAR(Paragraph(*turned).LineAdvance().y, 0.0, 1e-12);

    std::vector<Item> lines = Row("AB", 0, 0, 9, 1);
    for (const Item& item : Row("CD", 0, -15, 9, 1)) lines.push_back(item);
    for (const Item& item : Row("E", 0, -30, 9, 1)) lines.push_back(item);
    std::unique_ptr<GtxEditText> three = MakeText(lines);
    UseFreshParagraph(*three, kGtxAlignLeft);
    EXPECT_NEAR(Paragraph(*three).LineAdvance().y, -15.0, 1e-12);
    // The frame is the text's bounding box: ascent 7 above the first
    // baseline, descent 2 below the last.
    const GtxRectangle& frame = Paragraph(*three).Frame();
    EXPECT_EQ(frame.x0, 0.0);
    EXPECT_EQ(frame.x1, 19.0);
    EXPECT_EQ(frame.y1, 7.0);
    EXPECT_EQ(frame.y0, -32.0);
    EXPECT_EQ(Paragraph(*three).Origin().x, 0.0);
    EXPECT_EQ(Paragraph(*three).Origin().y, 0.0);
}

TEST_F(GtxTextParagraphLayoutTest, EmptyFreshParagraphHasADefaultFrame) {
    std::unique_ptr<GtxEditText> text = MakeText({});
    UseFreshParagraph(*text, kGtxAlignLeft);
    const GtxTextParagraphLayout& layout = Paragraph(*text);
    const GtxRectangle& frame = layout.Frame();
    EXPECT_NEAR(frame.x1 - frame.x0, 120.0, 1e-12);
    EXPECT_NEAR(frame.y1 - frame.y0, 16.0, 1e-12);
    EXPECT_NEAR(frame.y0, -4.0, 1e-12);
    EXPECT_NEAR(layout.LineAdvance().y, -13.2, 1e-12);
    // GetFrameQuad(0) is the frame's own quad, a margin grows it.
    const GtxLineQuad quad = layout.GetFrameQuad(0);
    EXPECT_TRUE(quad.valid);
    EXPECT_NEAR(quad.corners[0].x, frame.x0, 1e-12);
    EXPECT_NEAR(quad.corners[0].y, frame.y0, 1e-12);
    EXPECT_NEAR(quad.corners[2].x, frame.x1, 1e-12);
    EXPECT_NEAR(quad.corners[2].y, frame.y1, 1e-12);
    const GtxLineQuad grown = layout.GetFrameQuad(2);
    EXPECT_NEAR(grown.corners[0].x, frame.x0 - 2, 1e-12);
    EXPECT_NEAR(grown.corners[2].y, frame.y1 + 2, 1e-12);
}

TEST_F(GtxTextParagraphLayoutTest, CaretMovesToTheNearestGlyphOfTheNextLine) {
    std::vector<Item> lines = Row("ABC", 0, 0, 9, 1);
    for (const Item& item : Row("DE", 2, -15, 9, 1)) lines.push_back(item);
    std::unique_ptr<GtxEditText> text = MakeText(lines);
    UseFreshParagraph(*text, kGtxAlignLeft);
    // A B C (empty space) | D E (end)
    ASSERT_EQ(Kinds(*text), (std::vector<int32_t>{16, 1, 1, 1, 8, 64, 1, 1, 32}));
    GtxEditTextLayout& layout = text->Layout();
    EXPECT_EQ(layout.MoveCaret(*text, 2, kGtxCaretDown, kGtxCaretGlyph), 7);  // B (10) to E (12)
    EXPECT_EQ(layout.MoveCaret(*text, 1, kGtxCaretDown, kGtxCaretGlyph), 6);  // A (0) to D (2)
    EXPECT_EQ(layout.MoveCaret(*text, 7, kGtxCaretUp, kGtxCaretGlyph), 2);
    // Nothing below the last line, nothing above the first.
    EXPECT_EQ(layout.MoveCaret(*text, 7, kGtxCaretDown, kGtxCaretGlyph), 7);
    EXPECT_EQ(layout.MoveCaret(*text, 8, kGtxCaretDown, kGtxCaretGlyph), 8);
    EXPECT_EQ(layout.MoveCaret(*text, 2, kGtxCaretUp, kGtxCaretGlyph), 2);
    // Along the text as on a line.
    EXPECT_EQ(layout.MoveCaret(*text, 2, kGtxCaretForward, kGtxCaretGlyph), 3);
    EXPECT_EQ(layout.MoveCaret(*text, 2, kGtxCaretForward, kGtxCaretWholeText), 8);
}

TEST_F(GtxTextParagraphLayoutTest, FrameEdgesAndMoves) {
    std::unique_ptr<GtxEditText> text = MakeText(Row("AB", 0, 0, 9, 1));
    UseFreshParagraph(*text, kGtxAlignLeft);
    GtxTextParagraphLayout& layout = Paragraph(*text);
    const GtxRectangle before = layout.Frame();
    // An edge that is neither left nor right changes nothing but the bounds.
    layout.MoveFrameEdge(*text, 2, GtxVector(10, 0));
    EXPECT_EQ(layout.Frame().x0, before.x0);
    EXPECT_EQ(layout.Frame().x1, before.x1);
    EXPECT_EQ(layout.Bounds().corners[1].x, before.x1);
    EXPECT_EQ(text->GlyphAt(1)->Start().x, 0.0);
    // Only the part of a drag along the baseline counts.
    layout.MoveFrameEdge(*text, kGtxFrameRight, GtxVector(10, 5));
    EXPECT_EQ(layout.Frame().x1, before.x1 + 10);
    EXPECT_EQ(layout.Frame().y1, before.y1);
    EXPECT_EQ(layout.Bounds().corners[1].x, before.x1 + 10);

    GtxReflowCommandMap commands;
    layout.Move(*text, GtxVector(3, -4), &commands);
    EXPECT_EQ(layout.Frame().x0, before.x0 + 3);
    EXPECT_EQ(layout.Frame().y0, before.y0 - 4);
    EXPECT_EQ(layout.Origin().x, 3.0);
    EXPECT_EQ(layout.Origin().y, -4.0);
    EXPECT_EQ(text->GlyphAt(0)->Start().x, 3.0);
    EXPECT_EQ(text->GlyphAt(2)->Start().x, 13.0);
    EXPECT_EQ(text->GlyphAt(2)->Start().y, -4.0);
    EXPECT_EQ(commands.Count(), 2);
    const auto& anchors = static_cast<const GtxLeftAlignParagraphLayout&>(layout).Anchors();
    ASSERT_EQ(anchors.Count(), 1);
    EXPECT_EQ(anchors[0].x, 3.0);
    EXPECT_EQ(anchors[0].y, -4.0);
}

TEST_F(GtxTextParagraphLayoutTest, SpacingChangeAppliesToTheKindsAndReflows) {
    std::unique_ptr<GtxEditText> text =
        MakeText(Words("ab cd", 0, 0), *ParagraphTemplate(kGtxAlignLeft, 0, -100, 100, 10, 10, 12));
    GtxReflowCommandMap commands;
    text->Layout().SetCharacterSpacing(*text, 1.0, &commands);
    EXPECT_EQ(text->Layout().GetCharacterSpacing().x, 1.0);
    // a b ' ' c d: b moves by 1, the space by 2, c by 2, d by 3.
    EXPECT_EQ(text->GlyphAt(3)->Start().x, 12.0);
    EXPECT_EQ(text->GlyphAt(2)->Start().x, 6.0);
    EXPECT_EQ(text->GlyphAt(4)->Start().x, 15.0);
    EXPECT_EQ(text->GlyphAt(5)->Start().x, 21.0);
    text->Layout().SetSpaceSpacing(*text, 4.0, &commands);
    EXPECT_EQ(text->Layout().GetSpaceSpacing().x, 4.0);
    EXPECT_EQ(text->GlyphAt(4)->Start().x, 19.0);
}
