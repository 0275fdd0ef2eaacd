// Layouts by kind and alignment, and the templates of texts set in a box.
#include <gtest/gtest.h>

#include <cmath>

#include "GtxAlignedLineLayout.h"
#include "GtxAlignedParagraphLayout.h"
#include "GtxTextTestSupport.h"

// Checks which layouts the factory builds and where a layout template made from a box puts its
// anchor, frame and spacing. Fresh layouts come from Make on an existing text, copies come from
// MakeFromTemplate, and box templates come from MakeTemplate without any text. A refused
// combination comes back as null, so the tests look at the pointer before they cast to the class
// that belongs to the kind.
class GtxLayoutFactoryTest : public gtxtest::TextFixture {};

TEST_F(GtxLayoutFactoryTest, MakesLayoutsOfEveryKindAndAlignmentAndNothingElse) {
    std::unique_ptr<GtxEditText> text = MakeText(Row("AB", 0, 0, 5, 1));
    GtxLayoutFactory& factory = *GtxLayoutFactory::Instance();
    struct Case {
        int32_t kind, alignment;
        bool made;
    } const cases[] = {{0, 0, true}, {0, 1, true}, {0, 2, true}, {0, 3, true}, {0, 4, false},
                       {0, -1, false}, {1, 0, true},  {1, 1, true},  {1, 2, true}, {1, 3, true}, {1, 4, false},
                       {2, 0, false}};
    // Kinds 0 and 1 take alignments 0 to 3. Values just outside, 4 and -1, and the kind 2 must
    // give null and not some default layout.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.alignment);
        std::unique_ptr<GtxEditTextLayout> layout(factory.Make(*text, c.kind, c.alignment, 15));
        ASSERT_EQ(layout != nullptr, c.made);
        // For a refused case the null is the whole result; there is nothing to query or copy.
        if (!layout) continue;
        int32_t kind = -1, alignment = -1;
        layout->GetKind(kind, alignment);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(alignment, c.alignment);
        EXPECT_EQ(layout->GetAngle(), 15.0);
        std::unique_ptr<GtxEditTextLayout> copy(factory.MakeFromTemplate(*text, *layout));
        ASSERT_TRUE(copy);
        copy->GetKind(kind, alignment);
        EXPECT_EQ(alignment, c.alignment);
        // The casts are unchecked, so the kind picks the class: a line layout cast to the
        // paragraph class would read the wrong object.
        if (c.kind == kGtxLineLayout)
            EXPECT_TRUE(static_cast<const GtxTextLineLayout&>(*copy).IsCopied());
        else
            EXPECT_TRUE(static_cast<const GtxTextParagraphLayout&>(*copy).IsCopied());
    }
}

TEST_F(GtxLayoutFactoryTest, TemplatesAnchorOnTheBoxTop) {
    GtxLayoutFactory& factory = *GtxLayoutFactory::Instance();
    struct Case {
        int32_t alignment;
        double angle, x, y;
    } const cases[] = {{0, 0, 10, 208}, {1, 0, 60, 208}, {2, 0, 110, 208}, {0, 90, -208, 10}};
    // The anchor lies one font size below the box top, 220 - 12 = 208, at the left edge 10, the
    // middle (10 + 110) / 2 = 60 or the right edge 110. At 90 degrees the same point (10, 208) is
    // turned about the origin and becomes (-208, 10).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        std::unique_ptr<GtxEditTextLayout> layout(
            factory.MakeTemplate(0, c.alignment, 10, 20, 110, 220, 12, 0, 0, 14, c.angle));
        ASSERT_TRUE(layout);
        const auto& aligned = static_cast<const GtxAlignedLineLayout&>(*layout);
        EXPECT_NEAR(aligned.Anchor().x, c.x, 1e-12);
        EXPECT_NEAR(aligned.Anchor().y, c.y, 1e-12);
    }
    // Make accepts alignment 3, but a box template does not, neither for lines nor for paragraphs;
    // kind 3 is refused as well.
    EXPECT_EQ(factory.MakeTemplate(0, 3, 10, 20, 110, 220, 12, 0, 0, 14, 0), nullptr);
    EXPECT_EQ(factory.MakeTemplate(3, 0, 10, 20, 110, 220, 12, 0, 0, 14, 0), nullptr);
    EXPECT_EQ(factory.MakeTemplate(1, 3, 10, 20, 110, 220, 12, 0, 0, 14, 0), nullptr);
}

TEST_F(GtxLayoutFactoryTest, ParagraphTemplatesHoldTheBoxAndTheFirstBaseline) {
    GtxLayoutFactory& factory = *GtxLayoutFactory::Instance();
    struct Case {
        int32_t alignment;
        double x;
    } const cases[] = {{0, 10}, {1, 60}, {2, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        std::unique_ptr<GtxEditTextLayout> layout(factory.MakeTemplate(1, c.alignment, 10, 20, 110, 220, 12, 1, 3, 13.2, 0));
        ASSERT_TRUE(layout);
        int32_t kind = -1, alignment = -1;
        layout->GetKind(kind, alignment);
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(alignment, c.alignment);
        const auto& paragraph = static_cast<const GtxTextParagraphLayout&>(*layout);
        EXPECT_EQ(paragraph.Origin().x, c.x);
        EXPECT_EQ(paragraph.Origin().y, 208.0);
        EXPECT_EQ(paragraph.Frame().x0, 10.0);
        EXPECT_EQ(paragraph.Frame().y0, 20.0);
        EXPECT_EQ(paragraph.Frame().x1, 110.0);
        EXPECT_EQ(paragraph.Frame().y1, 220.0);
        // The advance of 13.2 is passed as a positive distance and held as a downward vector,
        // hence the minus sign.
        EXPECT_EQ(paragraph.LineAdvance().y, -13.2);
        EXPECT_EQ(paragraph.GetCharacterSpacing().x, 1.0);
        EXPECT_EQ(paragraph.GetSpaceSpacing().x, 3.0);
        // A copy takes the template's frame as its bounds.
        std::unique_ptr<GtxEditText> text = MakeText(Row("AB", 10, 208, 5, 1), *layout);
        const auto& copy = static_cast<const GtxTextParagraphLayout&>(text->Layout());
        EXPECT_TRUE(copy.IsCopied());
        // Corner 2 is the one at the right and the top of the box, (110, 220).
        EXPECT_EQ(copy.GetFrameQuad(0).corners[2].x, 110.0);
        EXPECT_EQ(copy.GetFrameQuad(0).corners[2].y, 220.0);
    }
}

TEST_F(GtxLayoutFactoryTest, TextWithoutALayoutIsAnEngineError) {
    GtxTextInfoReport report;
    Fill(report, Row("AB", 0, 0, 5, 1));
    // The null layout must be refused in the constructor itself, so no text object ever exists
    // without one.
    EXPECT_THROW(GtxEditText(report, nullptr), GException);
}
