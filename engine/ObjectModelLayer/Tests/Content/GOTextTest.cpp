// The string store, the glyph walk of simple and composite fonts, and the
// text objects built on them: placement arithmetic, caches, effective size,
// adjustments, start and end points and font replacement.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GAString.h"
#include "GFFontSystem.h"
#include "GOClipText.h"
#include "GOCloneStrategyShallow.h"
#include "GOCompositeTextIteratorImp.h"
#include "GOElement.h"
#include "GOGraphicsState.h"
#include "GOTextImp.h"
#include "GOTextIterator.h"
#include "GOTextState.h"
#include "GOTextTestSupport.h"
#include "GOType0FontResource.h"
#include "GQuad.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GWinAnsiEncoding.h"

namespace {

using gotexttest::TextTest;
using Matrix = GMatrixBase<double>;

struct TextTestGlyph {
    double x, y;  // the text matrix's origin at the glyph
};

// Records the text matrix after each successful Next, which is where the glyph starts, before its
// own advance. Once Next has returned false the matrix holds the end of the text, with the last
// glyph's spacings included.
std::vector<TextTestGlyph> TextTestWalk(const GOTextBase& text, Matrix* end = nullptr) {
    std::vector<TextTestGlyph> out;
    GOTextIterator it(text);
    while (it.Next()) out.push_back({it.GetTextMatrix().e, it.GetTextMatrix().f});
    if (end) *end = it.GetTextMatrix();
    return out;
}

std::string TextTestUTF8(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

// --- the string store ---

class GOTextTest : public TextTest {};

// With n strings there are n + 1 slots: slot i comes before string i, and slot n is the trailing
// one. Reads past the table give 0 and writes past it are ignored.
TEST_F(GOTextTest, StoreKeepsOneAdjustmentMoreThanStrings) {
    GOSimpleTextImp store;
    EXPECT_EQ(0, store.GetStringCount());
    store.AppendString(GBuffer("AB"), 0);  // on an empty store: the first string
    store.AppendString(GBuffer("C"), 0);   // joined onto it
    EXPECT_EQ(1, store.GetStringCount());
    GBuffer s;
    store.GetString(0, s);
    EXPECT_EQ(GBuffer("ABC"), s);
    // A nonzero adjustment can't be kept inside a string, so D starts a new one and -120 lands in
    // slot 1.
    store.AppendString(GBuffer("D"), -120);
    EXPECT_EQ(2, store.GetStringCount());
    EXPECT_EQ(-120, store.GetAdjustment(1));
    EXPECT_EQ(0, store.GetAdjustment(2));
    EXPECT_EQ(0, store.GetAdjustment(9));  // past the table
    store.SetAdjustment(9, 5);             // ignored
    EXPECT_EQ(0, store.GetAdjustment(9));
    // The buffer still holds ABC from before, so this also shows that asking for a missing string
    // empties it.
    store.GetString(7, s);
    EXPECT_TRUE(s.IsEmpty());

    GOSimpleTextImp grown;
    grown.AddString(GBuffer("x"), Matrix(1, 0, 0, 1, 5, 6));
    grown.AddString(GBuffer("y"), Matrix(2, 0, 0, 2, 0, 0));  // only the first string's matrix counts
    EXPECT_EQ(5, grown.GetTextMatrix().e);
    // There are two strings, so the trailing slot is 2. Setting string 5 fills 2 to 4 with empty
    // strings; the 30 keeps its slot while slots 3 to 6 start at 0.
    grown.AddAdjustment(30);
    grown.SetString(5, GBuffer("z"));
    EXPECT_EQ(6, grown.GetStringCount());
    EXPECT_EQ(30, grown.GetAdjustment(2)) << "the trailing adjustment comes before the next string";
    for (int i = 3; i < 7; ++i) EXPECT_EQ(0, grown.GetAdjustment(i));
    // The 7 goes in front of w, in slot 1, and the later strings move up. Removing string 1 brings
    // back the six strings and index 40 is ignored, so z is at 5 again for the clone.
    grown.InsertString(1, GBuffer("w"), 7);
    EXPECT_EQ(7, grown.GetAdjustment(1));
    grown.RemoveString(1);
    grown.RemoveString(40);
    EXPECT_EQ(6, grown.GetStringCount());
    std::unique_ptr<GOTextImp> copy(grown.Clone());
    copy->GetString(5, s);
    EXPECT_EQ(GBuffer("z"), s);
}

TEST_F(GOTextTest, StartUpInstallsTheSimpleStoreAsPrototype) {
    std::unique_ptr<GOTextImp> store(GOTextBase::CreateTextImp());
    EXPECT_NE(nullptr, dynamic_cast<GOSimpleTextImp*>(store.get()));
}

// --- placement in simple fonts ---

struct TextTestPlacementCase {
    const char* name;
    const char* bytes;
    double size, tc, tw, th;
    std::vector<double> x;  // origins of the glyphs
    double endX;
};

TEST_F(GOTextTest, SimpleFontAdvanceIsWidthTimesSizePlusSpacingsTimesScaling) {
    // A 600, B 700, space 250 (thousandths).
    GOFontResource* font = SimpleFont({{'A', 600}, {'B', 700}, {' ', 250}});
    // Each step is (width x size + tc + tw) x th, with tw only after a space. In the last row A
    // takes (6 + 2) x 0.5 = 4, the space (2.5 + 2 + 4) x 0.5 = 4.25 and B (7 + 2) x 0.5 = 4.5,
    // which leads to 4, 8.25 and 12.75.
    const TextTestPlacementCase cases[] = {
        {"plain", "AB", 10, 0, 0, 1, {0, 6}, 13},
        {"char spacing on every glyph", "AB", 10, 1, 0, 1, {0, 7}, 15},
        {"word spacing only for byte 32", "A B", 10, 0, 3, 1, {0, 6, 11.5}, 18.5},
        {"scaling halves spacings too", "A B", 10, 2, 4, 0.5, {0, 4, 8.25}, 12.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GOText text(GBuffer(c.bytes), font);
        text.SetFontSize(c.size);
        text.SetCharSpacing(c.tc);
        text.SetWordSpacing(c.tw);
        text.SetHorizontalScaling(c.th);
        Matrix end;
        const auto glyphs = TextTestWalk(text, &end);
        ASSERT_EQ(c.x.size(), glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i) EXPECT_NEAR(c.x[i], glyphs[i].x, 1e-9) << i;
        EXPECT_NEAR(c.endX, end.e, 1e-9);
    }
}

// The rise belongs to the drawn glyph alone: the glyph matrix has f at 3 while the text matrix
// stays on the baseline at 0. Otherwise each following glyph would climb further.
TEST_F(GOTextTest, RiseMovesTheGlyphMatrixButNotTheAdvance) {
    GOText text(GBuffer("AA"), SimpleFont({{'A', 600}}));
    text.SetFontSize(10);
    text.SetRise(3);
    GOTextIterator it(text);
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(3, it.GetGlyphMatrix().f);
    EXPECT_EQ(10, it.GetGlyphMatrix().a);
    ASSERT_TRUE(it.Next());
    EXPECT_NEAR(6, it.GetTextMatrix().e, 1e-9);
    EXPECT_EQ(0, it.GetTextMatrix().f);
}

TEST_F(GOTextTest, AdjustmentsOfEmptyStringsApplyAndTheTrailingOneNever) {
    GOText text(GBuffer(""), SimpleFont({{'A', 600}, {'B', 700}}));
    text.SetFontSize(10);
    text.AddAdjustment(-100);  // before the empty first string
    text.AppendWithAdjustment(GBuffer("AB"), 0);
    // An adjustment moves by -value / 1000 x size. The empty first string shows no glyph, yet its
    // -100 still moves right by 1; the 50 then moves back by 0.5, so A starts at 0.5.
    text.SetAdjustment(0, -100);
    text.SetAdjustment(1, 50);
    // If applied, these 900 would pull the end back by 9, from 13.5 to 4.5.
    text.AddAdjustment(900);  // trailing
    ASSERT_EQ(-100, text.GetAdjustment(0));
    ASSERT_EQ(50, text.GetAdjustment(1));
    Matrix end;
    const auto glyphs = TextTestWalk(text, &end);
    ASSERT_EQ(2u, glyphs.size());
    EXPECT_NEAR(0.5, glyphs[0].x, 1e-9);
    EXPECT_NEAR(6.5, glyphs[1].x, 1e-9);
    EXPECT_NEAR(13.5, end.e, 1e-9) << "the trailing adjustment is not applied";
}

// Without a font the bytes can't be split into codes, so the walk ends at once and stays at the
// start given by the first string's matrix.
TEST_F(GOTextTest, TextsWithoutAFontOfAKnownKindHaveNoGlyphs) {
    GOText text;
    text.AddString(GBuffer("AB"), Matrix(1, 0, 0, 1, 4, 5));
    GOTextIterator it(text);
    EXPECT_FALSE(it.Next());
    EXPECT_FALSE(it.Next());
    EXPECT_EQ(4, it.GetTextMatrix().e);
    EXPECT_EQ(0, text.GetGlyphCount());
}

TEST_F(GOTextTest, AfterTheLastGlyphNextStaysFalseWithoutMoving) {
    GOText text(GBuffer("AB"), SimpleFont({}));
    text.SetFontSize(10);
    GOTextIterator it(text);
    while (it.Next()) {
    }
    const double e = it.GetTextMatrix().e;
    EXPECT_FALSE(it.Next());
    EXPECT_FALSE(it.Next());
    EXPECT_EQ(e, it.GetTextMatrix().e);
}

// --- composite fonts ---

TEST_F(GOTextTest, CompositeTwoByteCodesPlaceByTheirCIDWidths) {
    GOFontResource* font = CompositeFont(Name("Identity-H"), {{0x41, 600}, {0x20, 250}});
    // Under Identity-H two bytes form one code that is also the CID. The length is passed to the
    // buffer because the bytes contain zeros.
    GOText text(GBuffer("\x00\x41\x00\x20\x00\x41", 6), font);
    text.SetFontSize(10);
    text.SetWordSpacing(5);  // a two-byte code 32 gets no word spacing
    text.SetCharSpacing(1);
    GOTextIterator it(text);
    std::vector<double> x;
    std::vector<int32_t> positions;
    while (it.Next()) {
        x.push_back(it.GetTextMatrix().e);
        positions.push_back(it.GetPositionInString());
        GBuffer code;
        it.GetCodeBytes(code);
        EXPECT_EQ(2, code.Length());
    }
    // A takes 6 + 1 = 7 and the space 2.5 + 1 = 3.5, without the 5 of word spacing. Positions
    // count bytes, not glyphs, so they go up by 2.
    EXPECT_EQ((std::vector<double>{0, 7, 10.5}), x);
    EXPECT_EQ((std::vector<int32_t>{0, 2, 4}), positions);
    EXPECT_FALSE(it.HasSplitError());
}

// A composite glyph's Unicode is what the font's ToUnicode map gives its
// code, else the text of its CID in the font's character collection (that
// of the CIDFont, else the CMap's), read from the installed resources.
TEST_F(GOTextTest, CompositeUnicodeIsTheToUnicodeMapsElseTheCollectionsOfTheCID) {
    GFCMapCID installed;
    if (!fFactory->LoadPredefinedCMap(GString("90ms-RKSJ-H"), installed) ||
        !GFFontSystem::GetCIDTexts("Adobe", "Japan1"))
        GTEST_SKIP() << "90ms-RKSJ-H or the text of Adobe-Japan1 is not installed (poppler-data)";
    // Maps only code 41, to X. B and the two-byte code have no entry and show the fallback within
    // the same string.
    const std::string toUnicode =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
        "1 beginbfchar <41> <0058> endbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    // Four bytes but three codes: A, B and the two-byte Shift-JIS code 82 A0, which is U+3042.
    const GBuffer bytes("AB\x82\xa0", 4);
    const auto unicodes = [&](GOFontResource* font) {
        GOText text(bytes, font);
        GOTextIterator it(text);
        std::vector<int32_t> out;
        while (it.Next()) out.push_back(it.GetUnicode());
        return out;
    };
    // The CMap's collection: no CIDSystemInfo, no ToUnicode.
    GOFontResource* plain = CompositeFont(Name("90ms-RKSJ-H"), {});
    EXPECT_EQ((std::vector<int32_t>{'A', 'B', 0x3042}), unicodes(plain));
    // The font's own map first.
    GOFontResource* mapped = CompositeFont(Name("90ms-RKSJ-H"), {});
    GADict(mapped->GetObject()).Put(GName("ToUnicode"), CMapStream(toUnicode));
    GADict descendant;
    ASSERT_TRUE(static_cast<GOType0FontResource*>(mapped)->GetDescendant(descendant));
    // The descendant now names a collection of its own. It agrees with the CMap's, so B and U+3042
    // come out as before and only A changes, to X.
    GADict info(fDoc, kGADirect);
    info.Put(GName("Registry"), GAString(fDoc, GBuffer("Adobe"), kGADirect));
    info.Put(GName("Ordering"), GAString(fDoc, GBuffer("Japan1"), kGADirect));
    info.Put(GName("Supplement"), Num(6));
    descendant.Put(GName("CIDSystemInfo"), info);
    EXPECT_EQ((std::vector<int32_t>{'X', 'B', 0x3042}), unicodes(mapped));
    // A collection without installed texts gives none.
    GOFontResource* unknown = CompositeFont(Name("90ms-RKSJ-H"), {});
    ASSERT_TRUE(static_cast<GOType0FontResource*>(unknown)->GetDescendant(descendant));
    info = GADict(fDoc, kGADirect);
    info.Put(GName("Registry"), GAString(fDoc, GBuffer("Adobe"), kGADirect));
    info.Put(GName("Ordering"), GAString(fDoc, GBuffer("Nowhere1"), kGADirect));
    descendant.Put(GName("CIDSystemInfo"), info);
    // Even A and B get -1: the CIDFont names a collection, so the CMap's Japan1 isn't tried
    // although its texts are installed.
    EXPECT_EQ((std::vector<int32_t>{-1, -1, -1}), unicodes(unknown));
}

TEST_F(GOTextTest, CompositeOneByteCode32GetsWordSpacing) {
    const std::string program =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Mixed def\n"
        "2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n"
        "2 begincidrange <00> <7F> 0 <8000> <FFFF> 200 endcidrange\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    // The CMap starts the two-byte range at CID 200, so code 8020 is CID 200 + 0x20 = 232 and gets
    // width 400; the one-byte codes equal their CIDs.
    GOFontResource* font = CompositeFont(CMapStream(program), {{32, 300}, {65, 600}, {200 + 0x20, 400}});
    // "A", one-byte 32, "A", then the two-byte code <8020>.
    GOText text(GBuffer("A A\x80\x20" "A", 6), font);
    text.SetFontSize(10);
    text.SetWordSpacing(5);
    const auto glyphs = TextTestWalk(text);
    ASSERT_EQ(5u, glyphs.size());
    EXPECT_NEAR(6, glyphs[1].x, 1e-9);
    EXPECT_NEAR(14, glyphs[2].x, 1e-9) << "3 + 5 of word spacing after the one-byte space";
    EXPECT_NEAR(20, glyphs[3].x, 1e-9);
    EXPECT_NEAR(24, glyphs[4].x, 1e-9) << "no word spacing after the two-byte code 32";
}

// Vertical writing moves along y by w1y and leaves x alone. Horizontal scaling therefore doesn't
// touch the advance, but it does halve the sideways part of the position vector.
TEST_F(GOTextTest, CompositeVerticalAdvanceIgnoresScalingAndOffsetsGlyphs) {
    // CID 0x41: w1y -900, position vector (300, 880).
    GOFontResource* font = CompositeFont(Name("Identity-V"), {{0x41, 600}}, {{0x41, {-900, 300, 880}}});
    GOText text(GBuffer("\x00\x41\x00\x41", 4), font);
    text.SetFontSize(10);
    text.SetHorizontalScaling(0.5);
    text.SetCharSpacing(1);
    text.AppendWithAdjustment(GBuffer("\x00\x41", 2), 200);  // positive: moves down
    EXPECT_TRUE(text.IsVertical());
    GOTextIterator it(text);
    std::vector<double> y;
    while (it.Next()) {
        y.push_back(it.GetTextMatrix().f);
        EXPECT_EQ(0, it.GetTextMatrix().e);
        const Matrix& g = it.GetGlyphMatrix();
        // offset (-0.3, -0.88) scaled by [size x Th, size]: (-1.5, -8.8).
        EXPECT_NEAR(-1.5, g.e, 1e-9);
        EXPECT_NEAR(-8.8 + y.back(), g.f, 1e-9);
    }
    // -9 + 1 per glyph; the adjustment 200 moves by -2.
    EXPECT_EQ(3u, y.size());
    EXPECT_NEAR(0, y[0], 1e-9);
    EXPECT_NEAR(-8, y[1], 1e-9);
    EXPECT_NEAR(-18, y[2], 1e-9);
}

struct TextTestSplitCase {
    const char* name;
    std::string first;
    size_t glyphs;
};

// The first bytes that form no code end the whole walk, not just their string: the string after
// them and its -100 are never reached. The error is a state of the iterator, to be asked for after
// Next has returned false.
TEST_F(GOTextTest, BytesThatFitNoCodeEndTheCompositeWalkWithTheSplitError) {
    GOFontResource* font = CompositeFont(Name("Identity-H"), {});
    const TextTestSplitCase cases[] = {
        {"one byte: no code at all", std::string("\x41", 1), 0},
        {"a code, then a lone byte", std::string("\x00\x41\x42", 3), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GOText text(GBuffer(c.first.data(), static_cast<int32_t>(c.first.size())), font);
        text.SetFontSize(10);
        text.AppendWithAdjustment(GBuffer("\x00\x41", 2), -100);  // never reached
        GOTextIterator it(text);
        size_t count = 0;
        while (it.Next()) ++count;
        EXPECT_EQ(c.glyphs, count);
        EXPECT_TRUE(it.HasSplitError());
        const Matrix end = it.GetTextMatrix();
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(it.Next());
        EXPECT_EQ(end.e, it.GetTextMatrix().e);
        EXPECT_EQ(static_cast<int32_t>(c.glyphs), text.GetGlyphCount());
    }
}

TEST_F(GOTextTest, LongHostileCompositeStringsEndPromptly) {
    // Every other byte fits no code of a two-byte CMap; the clean prefix is
    // found without splitting the string once per code.
    std::string bytes(200000, '\x01');
    bytes[199999] = '\x02';
    // Passing one byte less than the string holds leaves 199999, an odd number: 99999 whole codes
    // and one lone byte at the end.
    GOText text(GBuffer(bytes.data(), static_cast<int32_t>(bytes.size() - 1)), CompositeFont(Name("Identity-H"), {}));
    text.SetFontSize(1);
    EXPECT_EQ(99999, text.GetGlyphCount());
}

// --- text objects ---

TEST_F(GOTextTest, RotatedTextHasAnOrientedQuadrilateralAndItsAxisBox) {
    GOFontResource* font = SimpleFont({});
    GOText text(GBuffer("AB"), font);
    text.SetFontSize(10);
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    text.SetTextMatrix(Matrix(c, s, -s, c, 100, 200));
    // The corners run around the box from the lower left: 0 to 1 is the bottom side and 0 to 3 the
    // left side, in the text's own directions.
    GOTextBase::Point q[4];
    text.ComputeBoundingQuad(q);
    // Bottom side along the rotated baseline, left side across it.
    const double bx = q[1].x - q[0].x, by = q[1].y - q[0].y;
    // (-s, c) is perpendicular to the 30 degree baseline, so a dot product of 0 means parallel to
    // it; the next check excludes the opposite direction.
    EXPECT_NEAR(0, bx * (-s) + by * c, 1e-9);
    EXPECT_GT(bx * c + by * s, 0);
    const double lx = q[3].x - q[0].x, ly = q[3].y - q[0].y;
    EXPECT_NEAR(0, lx * c + ly * s, 1e-9);
    GRectBase<double> box;
    text.GetBoundingBox(box);
    double minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const auto& p : q) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_DOUBLE_EQ(minX, box.left);
    EXPECT_DOUBLE_EQ(maxX, box.right);
    EXPECT_DOUBLE_EQ(minY, box.bottom);
    EXPECT_DOUBLE_EQ(maxY, box.top);
}

TEST_F(GOTextTest, StrokedTextBoxGrowsByHalfTheUnscaledLineWidth) {
    GOText text(GBuffer("AB"), SimpleFont({}));
    text.SetFontSize(10);
    // The matrix scales by 10, yet the line width doesn't go through it: width 2 adds 1 on each
    // side, not 10. The first box is computed before the stroke is set, so a box kept in the cache
    // would show as a failure.
    text.SetMatrix(Matrix(10, 0, 0, 10, 0, 0));
    GRectBase<double> filled;
    text.GetBoundingBox(filled);
    text.SetLineWidth(2);
    text.SetStroked(true);
    GRectBase<double> stroked;
    text.GetBoundingBox(stroked);
    EXPECT_NEAR(filled.left - 1, stroked.left, 1e-9);
    EXPECT_NEAR(filled.right + 1, stroked.right, 1e-9);
    EXPECT_NEAR(filled.top + 1, stroked.top, 1e-9);
    EXPECT_NEAR(filled.bottom - 1, stroked.bottom, 1e-9);
}

// With nothing to measure, all four corners fall on the origin of the text matrix. HitTest has to
// say no even for an area that contains this point.
TEST_F(GOTextTest, TextsWithoutGlyphsCollapseAndHitNothing) {
    GOText text(GBuffer(""), SimpleFont({}));
    text.AddString(GBuffer(""), Matrix());
    text.SetTextMatrix(Matrix(1, 0, 0, 1, 7, 8));
    GOTextBase::Point q[4];
    text.ComputeBoundingQuad(q);
    for (const auto& p : q) {
        EXPECT_EQ(7, p.x);
        EXPECT_EQ(8, p.y);
    }
    GOTextBase::Point start, end;
    EXPECT_FALSE(text.GetStartAndEndPoints(start, end));
    EXPECT_EQ(0, text.GetGlyphCount());
    EXPECT_FALSE(text.HitTest(GQuad(GRectBase<double>(-1000, -1000, 1000, 1000))));
}

TEST_F(GOTextTest, StartAndEndPointsSpanTheGlyphsOwnAdvances) {
    GOText text(GBuffer("AB"), SimpleFont({{'A', 600}, {'B', 700}}));
    text.SetFontSize(10);
    text.SetCharSpacing(3);  // not after the last glyph
    text.SetTextMatrix(Matrix(1, 0, 0, 1, 20, 30));
    text.SetMatrix(Matrix(2, 0, 0, 2, 0, 0));
    GOTextBase::Point start, end;
    ASSERT_TRUE(text.GetStartAndEndPoints(start, end));
    EXPECT_NEAR(40, start.x, 1e-9);
    EXPECT_NEAR(60, start.y, 1e-9);
    // In text space A takes 6 + 3 from x = 20 and B its bare 7, so the end is 36, doubled to 72 by
    // the element matrix.
    EXPECT_NEAR(2 * (20 + 9 + 7), end.x, 1e-9);
    EXPECT_NEAR(60, end.y, 1e-9);
}

// Which cache a setter drops: the quadrilateral, the glyph count.
struct TextTestCacheCase {
    const char* name;
    void (*change)(GOText&, GOFontResource*);
    bool quad, count;
};

// Both directions are checked: a cache kept too long gives wrong boxes, one dropped without need
// costs a new walk. Spacings and matrices move glyphs without changing their number, so only
// changes of font or string drop the count. Leading plays no part in either.
TEST_F(GOTextTest, SettersDropExactlyTheCachesTheyChange) {
    GOFontResource* font = SimpleFont({});
    GOFontResource* other = SimpleFont({{'A', 900}});
    const TextTestCacheCase cases[] = {
        {"leading", [](GOText& t, GOFontResource*) { t.SetLeading(20); }, false, false},
        {"char spacing", [](GOText& t, GOFontResource*) { t.SetCharSpacing(2); }, true, false},
        {"word spacing", [](GOText& t, GOFontResource*) { t.SetWordSpacing(2); }, true, false},
        {"scaling", [](GOText& t, GOFontResource*) { t.SetHorizontalScaling(0.5); }, true, false},
        {"size", [](GOText& t, GOFontResource*) { t.SetFontSize(3); }, true, false},
        {"rise", [](GOText& t, GOFontResource*) { t.SetRise(3); }, true, false},
        {"text matrix", [](GOText& t, GOFontResource*) { t.SetTextMatrix(Matrix(2, 0, 0, 2, 0, 0)); }, true, false},
        {"element matrix", [](GOText& t, GOFontResource*) { t.SetMatrix(Matrix(2, 0, 0, 2, 0, 0)); }, true, false},
        {"adjustment", [](GOText& t, GOFontResource*) { t.SetAdjustment(0, 100); }, true, false},
        {"added adjustment", [](GOText& t, GOFontResource*) { t.AddAdjustment(100); }, true, false},
        {"inserted adjustment", [](GOText& t, GOFontResource*) { t.InsertAdjustment(0, 1, 100); }, true, false},
        {"line width", [](GOText& t, GOFontResource*) { t.SetLineWidth(4); }, true, false},
        {"stroke flag", [](GOText& t, GOFontResource*) { t.SetStroked(true); }, true, false},
        {"font", [](GOText& t, GOFontResource* f) { t.SetFont(f); }, true, true},
        {"string", [](GOText& t, GOFontResource*) { t.SetString(0, GBuffer("B")); }, true, true},
        {"added string", [](GOText& t, GOFontResource*) { t.AddString(GBuffer("B"), Matrix()); }, true, true},
        {"replaced font", [](GOText& t, GOFontResource* f) {
             int32_t status = -1;
             EXPECT_TRUE(t.ReplaceFont(f, true, false, status));
         }, false, true},  // the quadrilateral is measured anew for the new font
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GOText text(GBuffer("AAA"), font);
        text.SetFontSize(10);
        GOTextBase::Point q[4];
        text.ComputeBoundingQuad(q);
        text.GetGlyphCount();
        ASSERT_TRUE(text.IsQuadCached());
        ASSERT_TRUE(text.IsGlyphCountCached());
        c.change(text, other);
        EXPECT_EQ(!c.quad, text.IsQuadCached());
        EXPECT_EQ(!c.count, text.IsGlyphCountCached());
        // What is computed again agrees with a fresh text of the same content.
        GOTextBase::Point again[4];
        text.ComputeBoundingQuad(again);
        // The cast picks the constructor that takes over the text part, with the rest from the
        // default graphics state. Matrix, line width and stroke flag affect the box and are
        // therefore copied by hand.
        GOText fresh(static_cast<const GOTextBase&>(text), GOGraphicsState::GetDefault());
        fresh.SetMatrix([&] {
            Matrix m;
            text.GetMatrix(m);
            return m;
        }());
        fresh.SetLineWidth(text.GetLineWidth());
        fresh.SetStroked(text.IsStroked());
        fresh.SetTextMatrix(text.GetTextMatrix());  // drops the copied cache
        GOTextBase::Point expected[4];
        fresh.ComputeBoundingQuad(expected);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(expected[i].x, again[i].x, 1e-9);
            EXPECT_NEAR(expected[i].y, again[i].y, 1e-9);
        }
    }
}

// Font size and matrices both count: 12 doubled by the element matrix is 24. SetEffectiveFontSize
// has to reach the wanted size without moving the text, and returns false when the current
// effective size is 0.
TEST_F(GOTextTest, EffectiveFontSizeFollowsTheMatricesAndRefusesZero) {
    GOText text(GBuffer("A"), SimpleFont({}));
    text.SetFontSize(12);
    EXPECT_NEAR(12, text.GetEffectiveFontSize(), 1e-9);
    text.SetMatrix(Matrix(2, 0, 0, 2, 0, 0));
    EXPECT_NEAR(24, text.GetEffectiveFontSize(), 1e-9);
    text.SetTextMatrix(Matrix(1, 0, 0, 1, 50, 60));
    EXPECT_TRUE(text.SetEffectiveFontSize(6));
    EXPECT_NEAR(6, text.GetEffectiveFontSize(), 1e-9);
    EXPECT_EQ(50, text.GetTextMatrix().e) << "the translation stays";

    // One matrix is all zeros in its linear part, the other has determinant 1 x -1 - 1 x -1 = 0
    // and so flattens the text onto a line. Both give size 0, and dividing by it would leave
    // infinities in the matrix.
    const Matrix degenerate[] = {Matrix(0, 0, 0, 0, 5, 5), Matrix(1, 1, -1, -1, 5, 5)};
    for (const Matrix& m : degenerate) {
        text.SetTextMatrix(m);
        EXPECT_EQ(0, text.GetEffectiveFontSize());
        EXPECT_FALSE(text.SetEffectiveFontSize(10));
        const Matrix& after = text.GetTextMatrix();
        EXPECT_EQ(m.a, after.a);
        EXPECT_EQ(m.d, after.d);
        EXPECT_TRUE(std::isfinite(after.a) && std::isfinite(after.b) && std::isfinite(after.c) &&
                    std::isfinite(after.d));
    }
    text.SetTextMatrix(Matrix());
    // The other way to a size of 0, here with an ordinary matrix; the refusal has to leave that
    // matrix as it was.
    text.SetFontSize(0);
    EXPECT_FALSE(text.SetEffectiveFontSize(10));
    EXPECT_EQ(1, text.GetTextMatrix().a);
}

TEST_F(GOTextTest, InsertingAnAdjustmentSplitsInsideAndGrowsAtTheEnds) {
    GOFontResource* font = SimpleFont({});
    {
        GOText text(GBuffer("ABCD"), font);
        // An inserted adjustment needs a string boundary. Position 2 of ABCD lies inside, so the
        // string is cut in two and the 150 lands in slot 1.
        text.InsertAdjustment(0, 2, 150);
        ASSERT_EQ(2, text.GetStringCount());
        GBuffer s;
        text.GetString(0, s);
        EXPECT_EQ(GBuffer("AB"), s);
        text.GetString(1, s);
        EXPECT_EQ(GBuffer("CD"), s);
        EXPECT_EQ(150, text.GetAdjustment(1));
    }
    {
        GOText text(GBuffer("ABCD"), font);
        // Positions 0 and 4 are boundaries already, so no string is cut: the values go to slot 0
        // and to the trailing slot 1.
        text.InsertAdjustment(0, 0, 150);
        EXPECT_EQ(1, text.GetStringCount());
        EXPECT_EQ(150, text.GetAdjustment(0));
        text.InsertAdjustment(0, 4, 70);
        EXPECT_EQ(1, text.GetStringCount());
        EXPECT_EQ(70, text.GetAdjustment(1));
    }
}

TEST_F(GOTextTest, TextKnockoutOfASharedStateStaysWithTheChangedText) {
    GOText a;
    GOText b;
    // Both new texts start on the same state object; without that the test would prove nothing.
    // The setter has to give the changed text a state of its own, or the other would change with
    // it.
    ASSERT_EQ(a.GetTransparencyState(), b.GetTransparencyState());
    const bool before = b.GetTextKnockout();
    a.SetTextKnockout(!before);
    EXPECT_EQ(!before, a.GetTextKnockout());
    EXPECT_EQ(before, b.GetTextKnockout());
}

TEST_F(GOTextTest, TextStateChangesStayWithTheChangingText) {
    GOGraphicsState state;
    state.SetFontSize(9);
    GOText text(GString("A"), state);
    // Text and graphics state share one text state until the first change. The text's own state
    // then keeps the size 9, and the caller's keeps its spacing of 0.
    ASSERT_EQ(state.GetTextState(), text.GetTextState());
    text.SetCharSpacing(4);
    EXPECT_EQ(0, state.GetCharSpacing());
    EXPECT_EQ(9, text.GetFontSize());
}

TEST_F(GOTextTest, FillAndStrokeFlagsFollowTheRenderingModes) {
    // Rendering modes as the parser sets them: fill 1/0, stroke.
    const struct {
        int mode;
        int fill;
        bool stroke;
    } modes[] = {{0, 1, false}, {1, 0, true}, {2, 1, true}, {3, 0, false},
                 {4, 1, false}, {5, 0, true}, {6, 1, true}, {7, 0, false}};
    for (const auto& m : modes) {
        GOText text;
        // The low two bits pick fill, stroke, both or neither, and 4 adds clipping: mode 6 gives
        // 2, both, just like mode 2. The clipping part has no influence on the two flags.
        const int base = m.mode & 3;
        text.SetFilled(base == 0 || base == 2 ? 1 : 0);
        text.SetStroked(base == 1 || base == 2);
        EXPECT_EQ(m.fill, text.GetFill()) << m.mode;
        EXPECT_EQ(m.stroke, text.IsStroked()) << m.mode;
    }
}

TEST_F(GOTextTest, ClipTextsCopyTheTextPartAndHitAsNonzeroFills) {
    GOText text(GBuffer("AB"), SimpleFont({}));
    text.SetFontSize(10);
    // The matrix given here places the copy, which is why its box lies 100 to the right while the
    // glyph count is the same.
    GOClipText clip(text, Matrix(1, 0, 0, 1, 100, 0));
    EXPECT_EQ(text.GetGlyphCount(), clip.GetGlyphCount());
    EXPECT_TRUE(clip.GetTypeSet().Intersects(GOTypeSet(26)));
    GRectBase<double> a, b;
    text.GetBoundingBox(a);
    clip.GetBoundingBox(b);
    EXPECT_NEAR(a.left + 100, b.left, 1e-9);
    GOCloneStrategyShallow shallow;
    std::unique_ptr<GOObject> copy(clip.Clone(shallow));
    EXPECT_NE(nullptr, dynamic_cast<GOClipText*>(copy.get()));
}

// --- font replacement ---

TEST_F(GOTextTest, ReplaceFontStatusTextsComeFromTheStringTables) {
    const struct {
        int32_t status;
        const char* text;
    } rows[] = {{0, ""},
                {1, "Missing font metrics"},
                {2, "Could not convert char codes to unicode"},
                {3, "Could not convert unicode to char codes"},
                {4, "text width changed"},
                {17, ""}};
    for (const auto& r : rows) {
        // Filled beforehand, so that status 0 and the unknown 17 have to clear it and not just
        // leave it alone.
        GString out("stale");
        GetReplaceFontStatusText(r.status, out);
        EXPECT_EQ(r.text, TextTestUTF8(out)) << r.status;
    }
}

struct TextTestReplaceCase {
    const char* name;
    const char* bytes;
    int newFont;  // 0 same widths, 1 wider, 2 StandardEncoding, 3 a code without glyph name
    bool ignoreMissing, keepWidth;
    // Result and status are separate: status 4 comes with true when the widths are free and with
    // false when they must be kept.
    bool result;
    int32_t status;
    bool replaced;
};

TEST_F(GOTextTest, ReplaceFontAnswersItsStatusesAndLeavesRefusedTextsAlone) {
    GOFontResource* old = SimpleFont({{'A', 600}});
    GOFontResource* fonts[] = {
        SimpleFont({{'A', 600}}),
        SimpleFont({{'A', 1000}}),
        SimpleFont({{'A', 600}}, "StandardEncoding"),
        SimpleFont({{'A', 600}}),
    };
    // AAAA at size 12 is 28.8 wide in the old font and 48 in the wider one, so keepWidth alone
    // decides between the second and third rows. Statuses 2 and 3 refuse even with missing glyphs
    // ignored and widths free, as the text can't be carried over to new codes.
    const TextTestReplaceCase cases[] = {
        {"same widths", "AAAA", 0, true, true, true, 0, true},
        {"wider, widths kept", "AAAA", 1, true, true, false, 4, false},
        {"wider, widths free", "AAAA", 1, true, false, true, 4, true},
        {"a code without Unicode", "A\x01", 0, true, false, false, 2, false},
        {"a character the new encoding lacks", "A\x80", 2, true, false, false, 3, false},
        {"glyphs missing in the new font", "AAAA", 3, false, false, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GOText text(GBuffer(c.bytes), old);
        text.SetFontSize(12);
        int32_t status = -1;
        EXPECT_EQ(c.result, text.ReplaceFont(fonts[c.newFont], c.ignoreMissing, c.keepWidth, status));
        EXPECT_EQ(c.status, status);
        // A refusal has to leave the old font in place, and the bytes stay the same in each case,
        // replaced or not.
        EXPECT_EQ(c.replaced ? fonts[c.newFont] : old, text.GetFont());
        GBuffer s;
        text.GetString(0, s);
        EXPECT_EQ(GBuffer(c.bytes), s);
    }
}

}  // namespace
