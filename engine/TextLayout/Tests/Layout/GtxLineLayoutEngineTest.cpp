// Lines that the engine set: one text object per character, each where the
// engine's glyph advance put it, in Helvetica and in the composite font of
// a corpus file, along a horizontal and a slanted baseline. A fresh layout
// of any alignment finds every glyph where its spacing puts it already; a
// spacing change then moves each glyph by what the alignment makes of it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "GOText.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GtxTextTestSupport.h"
#include "OvTestSupport.h"

class GtxLineLayoutEngineTest : public gtxtest::TextFixture {
protected:
    // `expectedSpaces` below 0: not counted.
    void CheckLine(const GtxTextInfoReport& report, double angle, int32_t expectedSpaces) {
        const double r = angle * kGtxDegreesToRadians;
        const GtxVector along(std::cos(r), std::sin(r));
        for (int32_t alignment = 0; alignment < 4; ++alignment) {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << ", angle " << angle);
            std::unique_ptr<GtxEditTextLayout> copyOf(
                GtxLayoutFactory::Instance()->MakeTemplate(0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0));
            GtxEditText text(report, copyOf.get());
            UseFresh(text, alignment, angle);
            ASSERT_EQ(text.GlyphCount(), report.Count() + 2);
            if (expectedSpaces >= 0) {
                EXPECT_EQ(text.Cursor().CountOfKind(kGtxSpaceGlyph), expectedSpaces);
            }
            GtxReflowCommandMap commands;
            text.Layout().Reflow(text, &commands);
            EXPECT_EQ(commands.Count(), 0);
            const int32_t n = report.Count();
            for (int32_t i = 1; i < n; ++i) {
                const GtxEditTextGlyphBase& g = *text.GlyphAt(i);
                const GtxPoint next = g.End() + g.Spacing();
                EXPECT_NEAR(next.x, text.GlyphAt(i + 1)->Start().x, 1e-9) << i;
                EXPECT_NEAR(next.y, text.GlyphAt(i + 1)->Start().y, 1e-9) << i;
            }
            if (alignment == kGtxAlignJustified) continue;
            // One more point after every visible glyph: the moves along the
            // baseline by the count of visible glyphs whose spacing each
            // glyph's place depends on.
            std::vector<double> before(static_cast<size_t>(n) + 1, 0.0);  // visible glyphs before k
            for (int32_t k = 1; k <= n; ++k)
                before[k] = (k > 1 ? before[k - 1] : 0.0) + (k > 1 && text.GlyphAt(k - 1)->IsOf(kGtxVisibleMask) ? 1 : 0);
            const double total = before[n];
            text.Layout().SetCharacterSpacing(text, 1.0, &commands);
            for (int32_t k = 1; k <= n; ++k) {
                double expected = before[k];
                if (alignment == kGtxAlignRight) expected = before[k] - total;
                if (alignment == kGtxAlignCentred) expected = before[k] - total / 2;
                double dx = 0, dy = 0;
                if (const GtxReflowCommandList* list = commands.Find(text.GlyphAt(k)))
                    for (const auto& command : *list) {
                        dx += static_cast<const GtxTranslateCommand&>(*command).dx;
                        dy += static_cast<const GtxTranslateCommand&>(*command).dy;
                    }
                EXPECT_NEAR(dx, expected * along.x, 1e-9) << k;
                EXPECT_NEAR(dy, expected * along.y, 1e-9) << k;
                // A centred glyph may move and come back; the others move only when they must.
                if (expected == 0.0 && alignment != kGtxAlignCentred) {
                    EXPECT_EQ(commands.Find(text.GlyphAt(k)), nullptr) << k;
                }
            }
            EXPECT_NEAR(text.SignedCharacterSpacing(), 1.0, 1e-9);
        }
    }
};

TEST_F(GtxLineLayoutEngineTest, HelveticaLine) {
    GOFontResource* font = Helvetica();
    ASSERT_NE(font, nullptr);
    for (double angle : {0.0, 30.0}) {
        GtxTextInfoReport report;
        SetLine(font, "Wave, line-(ok) A", 1, angle, report);
        ASSERT_EQ(report.Count(), 17);
        // Helvetica's own advances, not a stand-in width.
        EXPECT_GT(report.At(0).end.x - report.At(0).start.x, report.At(1).end.x - report.At(1).start.x);
        CheckLine(report, angle, 2);
    }
}

TEST_F(GtxLineLayoutEngineTest, CompositeFontOfACorpusFile) {
    const std::string pdf = ovtest::CorpusDir() + "/cid_cff.pdf";
    if (!std::ifstream(pdf).good()) GTEST_SKIP() << "no corpus";
    {
        GADoc doc(GPathName(GString(pdf.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
        // The page's Type 0 font (Identity-H over a CFF program).
        GAObject object;
        doc.GetObject(object, 7);
        GOFontResource* font = fFactory->CreateFontResource(GADict(object));
        ASSERT_NE(font, nullptr);
        const std::string codes("\x00\x09\x00\x12\x00\x13\x00\x14\x00\x15\x00\x0f\x00\x0b\x00\x0b\x00\x14", 18);
        for (double angle : {0.0, 30.0}) {
            GtxTextInfoReport report;
            SetLine(font, codes, 2, angle, report);
            ASSERT_EQ(report.Count(), 9);
            EXPECT_GT(report.At(0).end.x - report.At(0).start.x, 0.5);
            CheckLine(report, angle, -1);
        }
        fTexts.clear();
    }
}
