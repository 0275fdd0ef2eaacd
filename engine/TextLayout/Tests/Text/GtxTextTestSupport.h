#pragma once
// Texts of a few glyphs for the text layout's tests: one text object per
// character in a font without a program, each placed where the test says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GAFilter.h"
#include "GOText.h"
#include "GOTextTestSupport.h"
#include "GtxEditText.h"
#include "GtxEditTextLayout.h"
#include "GtxLayoutFactory.h"
#include "GtxReflowCommand.h"
#include "GtxTextInfoReport.h"

namespace gtxtest {

// One character: its bytes and where its baseline runs.
struct Item {
    std::string bytes;
    double x0, y0, x1, y1;
    double size = 10.0;
    double mHeight = 7.0;
    double ascent = 7.0;
    double descent = -2.0;
};

class TextFixture : public gotexttest::TextTest {
protected:
    void SetUp() override {
        gotexttest::TextTest::SetUp();
        fFont = SimpleFont({});
    }
    void TearDown() override {
        fTexts.clear();
        gotexttest::TextTest::TearDown();
    }

    // The characters (codes of `width` bytes) set one after the other from
    // (100, 200) at 12 points along the angle, and measured as the text
    // gathering does it.
    void SetLine(GOFontResource* font, const std::string& codes, size_t width, double angle, GtxTextInfoReport& report) {
        const double r = angle * kGtxDegreesToRadians;
        const double c = std::cos(r), s = std::sin(r);
        GOTextBase::Point pen(100, 200);
        for (size_t i = 0; i + width <= codes.size(); i += width) {
            fTexts.emplace_back(new GOText(GBuffer(codes.data() + i, static_cast<int32_t>(width)), font));
            GOText& text = *fTexts.back();
            text.SetFontSize(12);
            text.SetTextMatrix(GOTextBase::Matrix(c, s, -s, c, pen.x, pen.y));
            GOTextBase::Point start, end;
            ASSERT_TRUE(text.GetStartAndEndPoints(start, end));
            GOTextBase::Point quad[4];
            text.ComputeBoundingQuad(quad);
            std::unique_ptr<GtxTextInfo> info(new GtxTextInfo);
            info->textPart = &text;
            info->start = GtxPoint(start.x, start.y);
            info->end = GtxPoint(end.x, end.y);
            info->size = text.GetEffectiveFontSize();
            info->mHeight = text.GetScaledMHeight();
            const double base = -start.x * s + start.y * c;
            info->ascent = info->descent = 0;
            for (const GOTextBase::Point& p : quad) {
                const double up = -p.x * s + p.y * c - base;
                info->ascent = std::max(info->ascent, up);
                info->descent = std::min(info->descent, up);
            }
            info->angle = r;
            report.Add(std::move(info));
            pen = end;
        }
    }

    // Helvetica in WinAnsiEncoding, with the font's own advances.
    GOFontResource* Helvetica() {
        GADict dict(fDoc, kGAIndirect);
        dict.Put(GName("Type"), Name("Font"));
        dict.Put(GName("Subtype"), Name("Type1"));
        dict.Put(GName("BaseFont"), Name("Helvetica"));
        dict.Put(GName("Encoding"), Name("WinAnsiEncoding"));
        return fFactory->CreateFontResource(dict);
    }

    GOText* TextObject(const std::string& bytes) {
        fTexts.emplace_back(new GOText(GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), fFont));
        return fTexts.back().get();
    }

    void Fill(GtxTextInfoReport& report, const std::vector<Item>& items) {
        for (const Item& item : items) {
            std::unique_ptr<GtxTextInfo> info(new GtxTextInfo);
            info->textPart = TextObject(item.bytes);
            info->start = GtxPoint(item.x0, item.y0);
            info->end = GtxPoint(item.x1, item.y1);
            info->spaceOrigin = info->end;
            info->size = item.size;
            info->mHeight = item.mHeight;
            info->ascent = item.ascent;
            info->descent = item.descent;
            report.Add(std::move(info));
        }
    }

    // A text laid out by a copy of a left-aligned template at the origin:
    // the glyphs stay where the items put them.
    std::unique_ptr<GtxEditText> MakeText(const std::vector<Item>& items) {
        std::unique_ptr<GtxEditTextLayout> copyOf(
            GtxLayoutFactory::Instance()->MakeTemplate(0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0));
        return MakeText(items, *copyOf);
    }

    std::unique_ptr<GtxEditText> MakeText(const std::vector<Item>& items, const GtxEditTextLayout& layoutTemplate) {
        GtxTextInfoReport report;
        Fill(report, items);
        return std::unique_ptr<GtxEditText>(new GtxEditText(report, &layoutTemplate));
    }

    // Gives the text a fresh layout of the alignment, laid out over the
    // glyphs where they stand.
    static void UseFresh(GtxEditText& text, int32_t alignment, double angle = 0.0) {
        text.SetLayout(GtxLayoutFactory::Instance()->Make(text, 0, alignment, angle), true);
        text.Layout().Layout(text, false);
    }

    // Gives the text a fresh paragraph layout of the alignment, laid out
    // over the glyphs where they stand.
    static void UseFreshParagraph(GtxEditText& text, int32_t alignment, double angle = 0.0) {
        text.SetLayout(GtxLayoutFactory::Instance()->Make(text, 1, alignment, angle), true);
        text.Layout().Layout(text, false);
    }

    // A paragraph template of the box (x0, y0, x1, y1), its first baseline
    // `offset` below the top, the baselines `lineAdvance` apart.
    static std::unique_ptr<GtxEditTextLayout> ParagraphTemplate(int32_t alignment, double x0, double y0, double x1,
                                                                double y1, double offset, double lineAdvance) {
        return std::unique_ptr<GtxEditTextLayout>(GtxLayoutFactory::Instance()->MakeTemplate(
            1, alignment, x0, y0, x1, y1, offset, 0, 0, lineAdvance, 0));
    }

    // Words on one baseline from x = `x`: characters 5 wide, spaces 3 wide,
    // each starting where the one before ends.
    static std::vector<Item> Words(const std::string& characters, double x, double y) {
        std::vector<Item> items;
        for (char c : characters) {
            const double width = c == ' ' ? 3.0 : 5.0;
            items.push_back(Item{std::string(1, c), x, y, x + width, y});
            x += width;
        }
        return items;
    }

    // The kinds of the glyph list, start and end included.
    static std::vector<int32_t> Kinds(const GtxEditText& text) {
        std::vector<int32_t> kinds;
        for (int32_t i = 0; i < text.GlyphCount(); ++i) kinds.push_back(text.GlyphAt(i)->Kind());
        return kinds;
    }

    // Horizontal characters `width` wide, `gap` apart, from x = `x`.
    static std::vector<Item> Row(const std::string& characters, double x, double y, double width, double gap) {
        std::vector<Item> items;
        for (char c : characters) {
            items.push_back(Item{std::string(1, c), x, y, x + width, y});
            x += width + gap;
        }
        return items;
    }

    GOFontResource* fFont = nullptr;
    std::vector<std::unique_ptr<GOText>> fTexts;
};

}  // namespace gtxtest
