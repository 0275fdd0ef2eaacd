/*
 * Checks how path data and glyphs become outlines in device space. A table pairs each GPathBuffer
 * and matrix with the elements expected, and one loop appends every path to a builder of its own
 * and compares the result. The glyph test needs an initialized object layer and an open document,
 * so a fixture sets these up and builds a font resource from a hand-made dictionary. With that
 * font, one glyph's path raises an exception while the whole text's path stays empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "GPathBuffer.h"
#include "GprDeviceOutlines.h"
#include "GprSimpleException.h"

namespace deviceoutlinestest {

using VOZOrivu::Private::Outline;
using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::OutlineElement;
using Matrix = GMatrixBase<double>;
using Pt = GPointBase<double>;

// One element holds one point, so a curve takes three kCurve entries in a row: first control
// point, second control point, end.
struct ExpectedElement {
    int32_t kind;
    double x, y;
};

struct DevicePathCase {
    const char* name;
    GPathBuffer path;
    Matrix matrix;
    std::vector<ExpectedElement> expected;
};

// Worked out apart from the code under test, with e and f added last. Under `rotate`, (10, 20)
// gives x = 10c - 20s + 100, about 99.187, and y = 10s + 20c + 50, about 72.346.
Pt Mapped(const Matrix& m, double x, double y) { return Pt(m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f); }

TEST(GprDeviceOutlinesTest, PathDataBecomesDeviceOutline) {
    const double c = std::cos(0.5), s = std::sin(0.5);
    const Matrix rotate(c, s, -s, c, 100, 50);
    // Doubles, flips y and moves: (x, y) goes to (2x + 10, 300 - 2y), so (5, 10) becomes (20, 280)
    // in the cases below.
    const Matrix scale(2, 0, 0, -2, 10, 300);
    std::vector<DevicePathCase> cases;
    {
        DevicePathCase k{"re under a rotation is the rotated quadrilateral", GPathBuffer(), rotate, {}};
        // The last two arguments are width and height: the corners run to x = 10 + 30 and y = 20 +
        // 5.
        k.path.AppendRect(10, 20, 30, 5);
        const double corners[4][2] = {{10, 20}, {40, 20}, {40, 25}, {10, 25}};
        for (int i = 0; i < 4; ++i) {
            const Pt p = Mapped(rotate, corners[i][0], corners[i][1]);
            k.expected.push_back({i == 0 ? OutlineElement::kMove : OutlineElement::kLine, p.x, p.y});
        }
        // A close element carries the start point of its subpath, not the last corner, so the
        // first corner is mapped again.
        const Pt p0 = Mapped(rotate, 10, 20);
        k.expected.push_back({OutlineElement::kClose, p0.x, p0.y});
        cases.push_back(k);
    }
    {
        DevicePathCase k{"y: the second control point is the end", GPathBuffer(), scale, {}};
        k.path.AppendMoveTo(Pt(0, 0));
        k.path.AppendCurveY(Pt(5, 10), Pt(20, 0));
        k.expected = {{OutlineElement::kMove, 10, 300},
                      {OutlineElement::kCurve, 20, 280},
                      {OutlineElement::kCurve, 50, 300},
                      {OutlineElement::kCurve, 50, 300}};
        cases.push_back(k);
    }
    {
        DevicePathCase k{"v: the first control point is the current point", GPathBuffer(), scale, {}};
        k.path.AppendMoveTo(Pt(1, 1));
        // The current point (1, 1) is not passed in; it must come from the move before and appears
        // mapped, as (12, 298), both as the move and as the first control point.
        k.path.AppendCurveV(Pt(5, 10), Pt(20, 0));
        k.expected = {{OutlineElement::kMove, 12, 298},
                      {OutlineElement::kCurve, 12, 298},
                      {OutlineElement::kCurve, 20, 280},
                      {OutlineElement::kCurve, 50, 300}};
        cases.push_back(k);
    }
    {
        DevicePathCase k{"m l c h", GPathBuffer(), scale, {}};
        k.path.AppendMoveTo(Pt(0, 0));
        k.path.AppendLineTo(Pt(10, 0));
        k.path.AppendCurveTo(Pt(10, 5), Pt(5, 10), Pt(0, 10));
        // The current point is (0, 10) here, yet the close is expected at (10, 300), the mapped
        // start (0, 0).
        k.path.AppendClose();
        k.expected = {{OutlineElement::kMove, 10, 300},   {OutlineElement::kLine, 30, 300},
                      {OutlineElement::kCurve, 30, 290},  {OutlineElement::kCurve, 20, 280},
                      {OutlineElement::kCurve, 10, 280},  {OutlineElement::kClose, 10, 300}};
        cases.push_back(k);
    }
    {
        DevicePathCase k{"a line before any move only starts the outline", GPathBuffer(), Matrix(), {}};
        k.path.AppendLineTo(Pt(7, 8));
        k.path.AppendLineTo(Pt(9, 8));
        k.expected = {{OutlineElement::kMove, 7, 8}, {OutlineElement::kLine, 9, 8}};
        cases.push_back(k);
    }
    for (const DevicePathCase& k : cases) {
        OutlineBuilder builder;
        GprAppendDevicePath(k.path, k.matrix, builder);
        const Outline& out = builder.GetOutline();
        // Fatal, because the loop below indexes both lists by the expected count.
        ASSERT_EQ(out.elements.size(), k.expected.size()) << k.name;
        for (size_t i = 0; i < k.expected.size(); ++i) {
            EXPECT_EQ(out.elements[i].kind, k.expected[i].kind) << k.name << " element " << i;
            EXPECT_NEAR(out.elements[i].x, k.expected[i].x, 1e-9) << k.name << " element " << i;
            EXPECT_NEAR(out.elements[i].y, k.expected[i].y, 1e-9) << k.name << " element " << i;
        }
    }
}

class GprGlyphOutlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
    }
    // googletest runs this even after a fatal failure in SetUp, when fDoc may not have been
    // opened, hence the validity check. The document is closed and its handle dropped before
    // GOTerminate, so the fixture holds no document past the end of the object layer.
    void TearDown() override {
        if (fDoc.IsValid()) fDoc.Close();
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // A Type 1 font whose program is nowhere: its glyphs have no outline.
    GOFontResource* FontWithoutProgram() {
        GADict font(fDoc, kGAIndirect);
        font.Put(GName("Type"), GAName(fDoc, GBuffer("Font"), kGADirect));
        font.Put(GName("Subtype"), GAName(fDoc, GBuffer("Type1"), kGADirect));
        font.Put(GName("BaseFont"), GAName(fDoc, GBuffer("NoSuchFontAnywhere"), kGADirect));
        font.Put(GName("FirstChar"), GANumber(fDoc, 0, kGADirect));
        font.Put(GName("LastChar"), GANumber(fDoc, 255, kGADirect));
        GAArray w(fDoc, kGADirect);
        // One width for each code from FirstChar 0 to LastChar 255, 256 in all.
        for (int code = 0; code < 256; ++code) w.Append(GANumber(fDoc, 500, kGADirect));
        font.Put(GName("Widths"), w);
        return GOObjectFactory::GetInstance()->CreateFontResource(font);
    }
    GADoc fDoc;
};

TEST_F(GprGlyphOutlineTest, GlyphWithoutOutlineRaisesInGlyphPathAndIsSkippedInTextPath) {
    GOFontResource* font = FontWithoutProgram();
    ASSERT_NE(font, nullptr);
    GOText text(GBuffer("AB"), font);
    text.SetFontSize(12);
    {
        GOTextIterator glyph(text);
        ASSERT_TRUE(glyph.Next());
        // The precondition of the whole test: if a program were found for the font, the two calls
        // below would prove nothing about missing outlines.
        ASSERT_EQ(glyph.GetGlyphOutline(), nullptr);
        OutlineBuilder builder;
        // Caught by hand rather than with EXPECT_THROW so that the exception's ID can be compared
        // too.
        try {
            GprAppendGlyphPath(text, glyph, Matrix(), builder);
            ADD_FAILURE() << "no exception";
        } catch (const GprSimpleException& e) {
            EXPECT_EQ(e.GetID(), kGprFontMissingGlyphs);
        }
    }
    // A new builder, so that the emptiness checked below depends on the text path alone and not on
    // what the raising call left behind.
    OutlineBuilder builder;
    EXPECT_NO_THROW(GprAppendTextPath(text, Matrix(), builder));
    EXPECT_TRUE(builder.GetOutline().elements.empty());
}

}  // namespace deviceoutlinestest
