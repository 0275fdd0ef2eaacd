// Paragraphs over a line that the engine set in Helvetica, one text object
// per character: broken into frames of several widths in every alignment,
// each line keeps its characters inside the frame, stands one line advance
// below the one before, and the lines are as many as a greedy fill of the
// words' own widths gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GtxTextParagraphLayout.h"
#include "GtxTextTestSupport.h"

// Breaks a line of Helvetica characters into paragraph frames and compares the result with a line
// count worked out independently from the glyph widths. The report built by SetLine is the source
// for both sides: GreedyLines reads the widths from it, and GtxEditText builds its glyphs from it.
// The layout gets its frame from a box template or by dragging the right edge of a fresh one, and
// Reflow then places the glyphs and collects the moves. The frame has to be set before Reflow,
// since the breaks depend on it.
class GtxParagraphLayoutEngineTest : public gtxtest::TextFixture {
protected:
    // The lines a greedy fill gives: a word fits when the line so far (its
    // trailing spaces included) plus the word without its spaces fit.
    static int32_t GreedyLines(const GtxTextInfoReport& report, const std::string& characters, double width) {
        // Spaces are kept apart from the word because they count only when another word follows on
        // the same line; at the line's end they may hang over the edge.
        std::vector<std::pair<double, double>> words;  // width, trailing spaces
        for (size_t i = 0; i < characters.size();) {
            const size_t first = i;
            while (i < characters.size() && characters[i] != ' ') ++i;
            // Measured from the first start to the last end along x, so the report must come from
            // a level line.
            const double word = report.At(static_cast<int32_t>(i - 1)).end.x - report.At(static_cast<int32_t>(first)).start.x;
            double spaces = 0;
            for (; i < characters.size() && characters[i] == ' '; ++i)
                spaces += report.At(static_cast<int32_t>(i)).end.x - report.At(static_cast<int32_t>(i)).start.x;
            words.emplace_back(word, spaces);
        }
        int32_t lines = 1;
        double line = 0;
        for (size_t k = 0; k < words.size(); ++k) {
            // With words of 30, spaces of 3 and a width of 63, the second word fits exactly (33 +
            // 30 = 63) and the line grows to 66; the third would need 96 and opens a new line. The
            // first word is taken whatever its width, as the count already starts at one line.
            if (k == 0 || line + words[k].first <= width) {
                line += words[k].first + words[k].second;
            } else {
                ++lines;
                line = words[k].first + words[k].second;
            }
        }
        return lines;
    }
};

TEST_F(GtxParagraphLayoutEngineTest, HelveticaParagraphsFitTheirFrames) {
    GOFontResource* font = Helvetica();
    ASSERT_NE(font, nullptr);
    const std::string characters =
        "The quick brown fox jumps over the lazy dog, again and again, while the sun sets slowly over hills.";
    GtxTextInfoReport report;
    SetLine(font, characters, 1, 0, report);
    ASSERT_EQ(report.Count(), static_cast<int32_t>(characters.size()));
    GtxLayoutFactory& factory = *GtxLayoutFactory::Instance();
    for (double width : {90.0, 150.0, 250.0}) {
        const int32_t expected = GreedyLines(report, characters, width);
        // A single line would prove nothing about breaking, so each width has to wrap the text.
        EXPECT_GT(expected, 1);
        for (int32_t alignment = 0; alignment < 4; ++alignment) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", alignment " << alignment);
            std::unique_ptr<GtxEditText> text;
            if (alignment == kGtxAlignJustified) {
                // No box templates of justified paragraphs: fresh, then the frame dragged.
                std::unique_ptr<GtxEditTextLayout> copyOf(factory.MakeTemplate(0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0));
                text.reset(new GtxEditText(report, copyOf.get()));
                UseFreshParagraph(*text, kGtxAlignJustified);
                auto& layout = static_cast<GtxTextParagraphLayout&>(text->Layout());
                ASSERT_NEAR(layout.Frame().x0, 100.0, 1e-9);
                // The edge is moved by a difference, not set to a position: the target 100 + width
                // less the present right edge. The left edge stays at 100, which the check before
                // makes sure of.
                layout.MoveFrameEdge(*text, kGtxFrameRight, GtxVector(100 + width - layout.Frame().x1, 0));
            } else {
                // The top of 212 less the size of 12 puts the first baseline at 200, the value the
                // glyphs are compared with below.
                std::unique_ptr<GtxEditTextLayout> box(
                    factory.MakeTemplate(1, alignment, 100, 0, 100 + width, 212, 12, 0, 0, 13.2, 0));
                text.reset(new GtxEditText(report, box.get()));
            }
            GtxReflowCommandMap commands;
            text->Layout().Reflow(*text, &commands);
            // Breaks stand between lines, so there is one fewer of them than lines.
            EXPECT_EQ(text->Cursor().CountOfKind(kGtxLineBreakMask) + 1, expected);
            int32_t line = 0;
            // The first and the last glyph stand for no character of the report and are passed
            // over.
            for (int32_t i = 1; i + 1 < text->GlyphCount(); ++i) {
                const GtxEditTextGlyphBase& glyph = *text->GlyphAt(i);
                // Counted before the visible check, which would otherwise skip the break and leave
                // the following glyphs measured against the baseline above: after two breaks it is
                // 200 - 26.4 = 173.6.
                if (glyph.Kind() == kGtxLineBreakGlyph) ++line;
                // Trailing spaces may reach past the right edge, so only visible glyphs are held
                // to the frame.
                if (!glyph.IsOf(kGtxVisibleMask)) continue;
                EXPECT_GE(glyph.Start().x, 100.0 - 1e-6) << i;
                EXPECT_LE(glyph.End().x, 100.0 + width + 1e-6) << i;
                EXPECT_NEAR(glyph.Start().y, 200.0 - 13.2 * line, 1e-6) << i;
            }
            // Every character of the page text moved by its commands alone.
            for (int32_t i = 1; i + 1 < text->GlyphCount(); ++i) {
                const GtxEditTextGlyphBase& glyph = *text->GlyphAt(i);
                if (!glyph.IsOf(kGtxPlaceableMask)) continue;
                GtxPoint start;
                // Looked up by text part, not by index, because the inserted breaks shift the
                // glyphs against the report.
                for (int32_t r = 0; r < report.Count(); ++r)
                    if (report.At(r).textPart == glyph.TextPart()) start = report.At(r).start;
                // A glyph without commands has not moved, so its start in the report must already
                // be its final place. For the justified text too, the commands have to cover the
                // whole way from the page position, although the frame was dragged without a
                // command map.
                if (const GtxReflowCommandList* list = commands.Find(&glyph))
                    for (const auto& command : *list) {
                        start.x += static_cast<const GtxTranslateCommand&>(*command).dx;
                        start.y += static_cast<const GtxTranslateCommand&>(*command).dy;
                    }
                EXPECT_NEAR(start.x, glyph.Start().x, 1e-6) << i;
                EXPECT_NEAR(start.y, glyph.Start().y, 1e-6) << i;
            }
        }
    }
}

TEST_F(GtxParagraphLayoutEngineTest, SlantedParagraphsBreakAlongTheirBaseline) {
    GOFontResource* font = Helvetica();
    ASSERT_NE(font, nullptr);
    const std::string characters = "Lines along a slanted baseline break as level ones do, word by word.";
    const double angle = 30, width = 120;
    GtxTextInfoReport level, slanted;
    // The level twin exists only to measure word widths along x for the greedy count; the layout
    // itself works on the slanted line.
    SetLine(font, characters, 1, 0, level);
    SetLine(font, characters, 1, angle, slanted);
    const int32_t expected = GreedyLines(level, characters, width);
    EXPECT_GT(expected, 1);
    // Turns page points so that the baseline runs level, which lets the frame's edges and the line
    // advances be checked as plain x and y.
    const GtxMatrix toLocal = GtxMatrix::ToLocal(angle);
    for (int32_t alignment = 0; alignment < 4; ++alignment) {
        SCOPED_TRACE(alignment);
        std::unique_ptr<GtxEditTextLayout> copyOf(
            GtxLayoutFactory::Instance()->MakeTemplate(0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0));
        GtxEditText text(slanted, copyOf.get());
        UseFreshParagraph(text, alignment, angle);
        EXPECT_EQ(text.Cursor().CountOfKind(kGtxLineBreakMask), 0);
        auto& layout = static_cast<GtxTextParagraphLayout&>(text.Layout());
        const double x0 = layout.Frame().x0;
        const double along = x0 + width - layout.Frame().x1;
        // The frame is measured in turned coordinates but the drag is given in page coordinates. A
        // shift of -200 along a baseline at 30 degrees is passed as about (-173.2, -100).
        layout.MoveFrameEdge(text, kGtxFrameRight, GtxRotate(GtxVector(along, 0), angle));
        EXPECT_NEAR(layout.Frame().x1, x0 + width, 1e-9);
        GtxReflowCommandMap commands;
        layout.Reflow(text, &commands);
        EXPECT_EQ(text.Cursor().CountOfKind(kGtxLineBreakMask) + 1, expected);
        // The first baseline is taken from the first character after the reflow, so the later
        // lines are checked relative to it and not to a fixed height.
        const double top = toLocal.Apply(text.GlyphAt(1)->Start()).y;
        int32_t line = 0;
        for (int32_t i = 1; i + 1 < text.GlyphCount(); ++i) {
            const GtxEditTextGlyphBase& glyph = *text.GlyphAt(i);
            if (glyph.Kind() == kGtxLineBreakGlyph) ++line;
            if (!glyph.IsOf(kGtxVisibleMask)) continue;
            const GtxPoint start = toLocal.Apply(glyph.Start()), end = toLocal.Apply(glyph.End());
            EXPECT_GE(start.x, x0 - 1e-6) << i;
            EXPECT_LE(end.x, x0 + width + 1e-6) << i;
            EXPECT_NEAR(start.y, top - 13.2 * line, 1e-6) << i;
        }
    }
}
