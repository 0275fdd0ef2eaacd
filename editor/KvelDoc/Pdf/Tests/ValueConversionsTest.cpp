/*
 * Checks the small conversions between engine and editor values: lengths, rectangles, matrices,
 * contours, shading coordinates, blend modes, text, dictionaries and page ranges. Most cases are
 * tables of input and expected output, and many go both ways to show that nothing is lost. Editor
 * lengths are 32-bit integers in thousandths of a point, which is why rounding and range errors
 * get so much room. Tests that need PDF objects use the fixture, which opens an engine document;
 * the others run without the engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Compound.h"
#include "DocumentFilesTestSupport.h"
#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GTable.h"
#include "Segments.h"
#include "ValueConversions.h"

namespace {

using namespace KvelDoc;

// NaN compares unequal to everything, itself included, so a plain range test written the wrong way
// round would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The document exists only so that the PDF objects made by the helpers have an owner; no page is
// ever built. TearDown checks IsValid because it also runs after a skipped SetUp.
class ValueConversionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fDoc.Open();
    }
    void TearDown() override {
        if (fDoc.IsValid()) fDoc.Close();
        fDoc = GADoc();
    }

    GAObject Num(double v) const { return GANumber(fDoc, v, kGADirect); }
    // The length is passed along with the bytes, so names may hold bytes that are not ASCII or not
    // valid UTF-8.
    GAObject Name(const std::string& bytes) const {
        return GAName(fDoc, GBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())),
                      kGADirect);
    }
    GAArray Numbers(const std::vector<double>& values) const {
        GAArray array(fDoc, kGADirect);
        for (double v : values) array.Append(Num(v));
        return array;
    }
    // Holds nothing but Coords, the one entry the coordinate readers are tested on.
    GADict Shading(const std::vector<double>& coords) const {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName("Coords"), Numbers(coords));
        return dict;
    }

    document_files_test::EngineFiles fEngine;
    GADoc fDoc;
};

TEST(PointsToUnitsTest, RoundsTheScaledValueThenTruncatesTheDivision) {
    struct Case {
        double points;
        int32_t units;
    };
    // Fractions of a unit are dropped towards zero: 0.0069 points are 6.9 units and give 6, and
    // -0.0014 gives -1, not -2. The last two cases are the largest whole points that still fit in
    // 32 bits.
    const Case cases[] = {{1.0, 1000},  {-0.0005, 0},      {0.0069, 6},          {0.0, 0},
                          {-1.0, -1000}, {0.00075, 0},     {0.0014, 1},          {-0.0014, -1},
                          {2147483.0, 2147483000}, {-2147483.0, -2147483000}};
    for (const Case& c : cases) EXPECT_EQ(PointsToUnits(c.points), c.units) << c.points;
    for (int32_t u : {0, 1, -1, 1000, 72, -2147483647}) EXPECT_DOUBLE_EQ(UnitsToPoints(u), u * 72.0 / 72000.0) << u;
}

// Lengths that are no coordinate are refused, never wrapped.
TEST(PointsToUnitsTest, HostileLengthsAreRefused) {
    // 2147484 points would be 2147484000 units, just past the 32-bit limit of 2147483647.
    // EXPECT_THROW also accepts derived types, so std::out_of_range would count as a logic_error.
    for (double v : {kNaN, kInf, -kInf, 1e308, -1e308, 2147484.0, -2147484.0})
        EXPECT_THROW(PointsToUnits(v), std::logic_error) << v;
}

TEST(RectangleConversionTest, CornersConvertOneByOne) {
    struct Case {
        GRectBase<double> engine;
        KvelObj::Rectangle editor;
    };
    // The corners are converted first and the size is their difference. In the second case left
    // 0.0014 becomes 1 and right 1.0 becomes 1000, so the width is 999; converting the width of
    // 0.9986 directly would give 998. Infinite and NaN corners give the empty rectangle.
    const Case cases[] = {
        {GRectBase<double>(0, 0, 612, 792), KvelObj::Rectangle(0, 0, 612000, 792000)},
        {GRectBase<double>(0.0014, -0.0014, 1.0, 1.0), KvelObj::Rectangle(1, -1, 999, 1001)},
        {GRectBase<double>(kInf, 0, 1, 1), KvelObj::Rectangle()},
        {GRectBase<double>(0, -kInf, 1, 1), KvelObj::Rectangle()},
        {GRectBase<double>(0, 0, kNaN, 1), KvelObj::Rectangle()},
    };
    for (const Case& c : cases) EXPECT_EQ(ToEditorRect(c.engine), c.editor) << c.engine.left << " " << c.engine.right;
    // A finite number that is too large is an error, unlike the infinities above, which give an
    // empty rectangle.
    EXPECT_THROW(ToEditorRect(GRectBase<double>(0, 0, 1e308, 1)), std::out_of_range);
    // The editor's rectangle is origin and size, the engine's is two corners: right is 1000 + 3000
    // units, which is 4 points.
    const GRectBase<double> back = ToEngineRect(KvelObj::Rectangle(1000, 2000, 3000, 4000));
    EXPECT_DOUBLE_EQ(back.left, 1.0);
    EXPECT_DOUBLE_EQ(back.bottom, 2.0);
    EXPECT_DOUBLE_EQ(back.right, 4.0);
    EXPECT_DOUBLE_EQ(back.top, 6.0);
    // The far corner of the widest rectangle lies past the last coordinate.
    const GRectBase<double> widest = ToEngineRect(KvelObj::Rectangle(INT32_MAX, 0, INT32_MAX, 0));
    // Left plus width is twice INT32_MAX here and would overflow if it were added as 32-bit
    // integers. The right edge must come out near 4294967.294 points.
    EXPECT_DOUBLE_EQ(widest.right, 2.0 * INT32_MAX * 72.0 / 72000.0);
}

TEST(TransformationConversionTest, TranslationsScaleByAThousand) {
    // Only the translation is a length and gets scaled, -20.25 to -20250. The other four numbers
    // are plain ratios and must pass unchanged.
    const KvelObj::Transformation t = ToEditorTransformation(GMatrixBase<double>(2, 0.5, -0.5, 3, 10, -20.25));
    EXPECT_EQ(t, KvelObj::Transformation(2, 0.5, -0.5, 3, 10000, -20250));
    const GMatrixBase<double> m = ToEngineMatrix(t);
    EXPECT_DOUBLE_EQ(m.a, 2);
    EXPECT_DOUBLE_EQ(m.b, 0.5);
    EXPECT_DOUBLE_EQ(m.c, -0.5);
    EXPECT_DOUBLE_EQ(m.d, 3);
    EXPECT_DOUBLE_EQ(m.e, 10);
    EXPECT_DOUBLE_EQ(m.f, -20.25);
}

// Copies the segments into a vector so that two outlines can be compared with ==. The end is
// fetched once, so the outline must not change during the walk.
std::vector<KvelObj::Segment> SegmentsOf(const KvelObj::Outline& outline) {
    std::vector<KvelObj::Segment> out;
    for (auto at = KvelObj::SegmentIterator::begin(&outline), end = KvelObj::SegmentIterator::end(&outline); at != end;
         ++at)
        out.push_back(*at);
    return out;
}

TEST_F(ValueConversionsTest, ARectangleContourIsAClosedFourPointOutline) {
    GOSubPath rect;
    // The second point is the size, not the opposite corner: origin (1, 2) with size (3, 4)
    // reaches to (4, 6).
    rect.SetRectangle(GPointBase<double>(1, 2), GPointBase<double>(3, 4));
    // The conversion returns a raw pointer that the caller owns.
    std::unique_ptr<KvelObj::Outline> outline(ToEditorOutline(rect, KvelObj::Transformation()));
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->IsClosed());
    const std::vector<KvelObj::Segment> segments = SegmentsOf(*outline);
    ASSERT_EQ(segments.size(), 4u);
    // The order matters as well as the points: the contour starts at the origin and goes along the
    // bottom edge first.
    const KvelObj::Point corners[] = {{1000, 2000}, {4000, 2000}, {4000, 6000}, {1000, 6000}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(segments[i].p0, corners[i]) << i;
        EXPECT_TRUE(segments[i].IsLine()) << i;
    }
    // A rectangle reaching past the coordinate range is refused.
    GOSubPath huge;
    // Origin and width fit on their own, but the right edge at 4000000 points would be 4000000000
    // units, so the corner has to be checked and not just the inputs.
    huge.SetRectangle(GPointBase<double>(2000000, 0), GPointBase<double>(2000000, 1));
    EXPECT_THROW(ToEditorOutline(huge, KvelObj::Transformation()), std::out_of_range);
}

TEST_F(ValueConversionsTest, OutlinesGoBackToEngineContours) {
    GOSubPath source;
    source.MoveTo(GPointBase<double>(0, 0));
    source.LineTo(GPointBase<double>(10, 0));
    source.CurveTo(GPointBase<double>(12, 2), GPointBase<double>(12, 8), GPointBase<double>(10, 10));
    source.Close();
    std::unique_ptr<KvelObj::Outline> outline(ToEditorOutline(source, KvelObj::Transformation()));
    ASSERT_TRUE(outline);
    std::unique_ptr<GOSubPath> back(ToEngineSubPath(*outline));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsClosed());
    // Read again, the contour is the same outline.
    std::unique_ptr<KvelObj::Outline> again(ToEditorOutline(*back, KvelObj::Transformation()));
    ASSERT_TRUE(again);
    // The coordinates are whole points, so no rounding hides a difference; the curve has to
    // survive both directions with its control points.
    EXPECT_EQ(SegmentsOf(*again), SegmentsOf(*outline));
    EXPECT_TRUE(again->IsClosed());

    // An open contour must stay open on the way back, or a stroke would gain a closing line.
    GOSubPath open;
    open.MoveTo(GPointBase<double>(1, 1));
    open.LineTo(GPointBase<double>(2, 3));
    std::unique_ptr<KvelObj::Outline> openOutline(ToEditorOutline(open, KvelObj::Transformation()));
    std::unique_ptr<GOSubPath> openBack(ToEngineSubPath(*openOutline));
    ASSERT_TRUE(openBack);
    EXPECT_FALSE(openBack->IsClosed());

    KvelObj::Compound compound;
    // release hands the outline over to the compound, so both smart pointers are null from here
    // on.
    compound.Append(outline.release());
    compound.Append(openOutline.release());
    GOPath path;
    path.AppendSubPath(new GOSubPath(source));
    AddOutlinesToPath(compound, path);
    // The path already held one contour, so three shows that the two outlines are added to it and
    // do not replace it.
    EXPECT_EQ(path.GetSubPathCount(), 3);
    ClearSubPaths(path);
    EXPECT_EQ(path.GetSubPathCount(), 0);
}

TEST_F(ValueConversionsTest, ShadingCoordinates) {
    struct Radial {
        const char* what;
        std::vector<double> coords;
        std::vector<int32_t> units;
        bool touching;
    };
    // In the contained case the centres are 0.0016 points apart and the radii differ by 0.00188,
    // so one circle lies inside the other. Dropping fractions gives x of 2 and 0 and radii of 630
    // and 629: a distance of 2 against a difference of 1, so they would cross. Moving the second
    // centre to 1 makes both 1. The flag stays false, since the original circles do not touch.
    const Radial radials[] = {
        {"concentric circles stay concentric", {1, 1, 2, 1, 1, 1}, {1000, 1000, 2000, 1000, 1000, 1000}, false},
        // Rounding would put the inner circle across the outer one: it moves
        // one unit towards the other centre.
        {"a contained circle stays contained",
         {0.00213, 0, 0.63099, 0.00053, 0, 0.62911},
         {2, 0, 630, 1, 0, 629},
         false},
        {"circles touching inside", {0, 0, 1, 0.5, 0, 0.5}, {0, 0, 1000, 500, 0, 500}, true},
        {"equal radii neither touch nor divide by zero", {0, 0, 1, 1, 0, 1}, {0, 0, 1000, 1000, 0, 1000}, false},
        {"equal circles", {0, 0, 1, 0, 0, 1}, {0, 0, 1000, 0, 0, 1000}, false},
        {"five numbers", {0, 0, 1, 0, 0}, {}, false},
    };
    for (const Radial& r : radials) {
        // Starts as the opposite of the expected answer, so a reader that forgets to set the flag
        // fails, also for the list of five numbers.
        bool touching = !r.touching;
        EXPECT_EQ(ReadRadialCoords(Shading(r.coords), &touching), r.units) << r.what;
        EXPECT_EQ(touching, r.touching) << r.what;
    }
    // The four numbers are the two end points, and fractions are dropped as in PointsToUnits:
    // 0.0069 gives 6.
    EXPECT_EQ(ReadAxialCoords(Shading({0, 0.0069, 100, -1})), (std::vector<int32_t>{0, 6, 100000, -1000}));
    EXPECT_TRUE(ReadAxialCoords(Shading({0, 1, 2})).empty());
    EXPECT_TRUE(ReadAxialCoords(GADict(fDoc, kGADirect)).empty());
    EXPECT_TRUE(ReadRadialCoords(GADict(fDoc, kGADirect)).empty());
    GADict named(fDoc, kGADirect);
    GAArray withName(fDoc, kGADirect);
    // Four entries, so the count is right, but the last is a name: the reader has to check the
    // types too.
    for (int i = 0; i < 3; ++i) withName.Append(Num(i));
    withName.Append(Name("x"));
    named.Put(GName("Coords"), withName);
    EXPECT_TRUE(ReadAxialCoords(named).empty());
    // Hostile numbers end in a clear error.
    for (double v : {1e308, kInf, -1e308}) {
        // A list of the wrong shape gives an empty result, while a number out of range throws, so
        // a caller has to expect both.
        EXPECT_THROW(ReadAxialCoords(Shading({0, 0, v, 0})), std::logic_error) << v;
        EXPECT_THROW(ReadRadialCoords(Shading({0, 0, 1, v, 0, 1})), std::logic_error) << v;
    }

    GADict extended(fDoc, kGADirect);
    // Without an Extend entry neither end is extended, which is the PDF default. The pair is start
    // first, then end.
    EXPECT_EQ(ReadExtend(extended), std::make_pair(false, false));
    GAArray flags(fDoc, kGADirect);
    flags.Append(GABool(fDoc, false, kGADirect));
    flags.Append(GABool(fDoc, true, kGADirect));
    extended.Put(GName("Extend"), flags);
    EXPECT_EQ(ReadExtend(extended), std::make_pair(false, true));
}

TEST(BlendModeTest, NamesAndValues) {
    // The position in the list is the mode's number, so entries must not be reordered.
    const char* const names[] = {"Normal",     "Multiply",  "Screen",     "Overlay",    "SoftLight",
                                 "HardLight",  "ColorDodge", "ColorBurn", "Darken",     "Lighten",
                                 "Difference", "Exclusion", "Hue",        "Saturation", "Color",
                                 "Luminosity", "DifferenceAll"};
    for (int32_t mode = 0; mode <= 16; ++mode) {
        EXPECT_EQ(BlendModeFromName(names[mode]), mode) << names[mode];
        EXPECT_STREQ(BlendModeName(mode), names[mode]) << mode;
    }
    // A name that is not in the list falls back to 0, Normal. The match is case-sensitive, so
    // "multiply" is unknown too.
    EXPECT_EQ(BlendModeFromName("Compatible"), 0);
    EXPECT_EQ(BlendModeFromName("multiply"), 0);
    EXPECT_STREQ(BlendModeName(BlendModeFromName("Compatible")), "Normal");
    // Numbers on both sides of the table must give a name and never index outside it.
    for (int32_t mode : {-1, 17, INT32_MAX}) EXPECT_STREQ(BlendModeName(mode), "Normal") << mode;
    // The two enumerations are shifted by one: 0 maps to 1 and 1 to 2. Other values map to 0.
    const std::pair<int32_t, int32_t> winding[] = {{0, 1}, {1, 2}, {2, 0}, {-1, 0}};
    for (const auto& w : winding) EXPECT_EQ(WindingModeToEngine(w.first), w.second) << w.first;
}

TEST_F(ValueConversionsTest, NamesAndStringsAsText) {
    EXPECT_EQ(NameText(Name("Spot 1")), u"Spot 1");
    EXPECT_EQ(NameText(Name("Gr\xC3\xBCn")), u"Gr\u00FCn");
    // Not UTF-8: the system code page.
    EXPECT_EQ(NameText(Name("\xE9")), u"\u00E9");
    // The mark FE FF announces UTF-16 with the high byte first, so 00 41 is A and 01 00 is U+0100.
    // The length of 6 is passed because the text contains zero bytes.
    EXPECT_EQ(NameText(GAString(fDoc, GBuffer("\xFE\xFF\x00\x41\x01\x00", 6), kGADirect)), u"A\u0100");
    // An object that is neither name nor string gives empty text, not an error.
    EXPECT_EQ(NameText(Num(1)), u"");
    EXPECT_TRUE(IsNumber(Num(2.5)));
    EXPECT_FALSE(IsNumber(Name("2")));
    KvelSys::Core::uni16string text = u"x";
    // E9 opens a three-byte sequence that never follows. The call reports this with a negative
    // result and leaves the text as it was, so a caller can try another encoding; success returns
    // the count added, 2 for "ab".
    EXPECT_LT(AppendUtf8("\xE9", text), 0);
    EXPECT_EQ(text, u"x");
    EXPECT_EQ(AppendUtf8("ab", text), 2);
    EXPECT_EQ(text, u"xab");
}

// The copies follow references: an indirect sub-dictionary of marked-content
// properties is kept.
TEST_F(ValueConversionsTest, DictionariesKeepTheirIndirectParts) {
    // Made indirect so that the outer dictionary holds a reference to it; the copy has to follow
    // that reference to find K.
    GADict inner(fDoc, kGAIndirect);
    inner.Put(GName("K"), Num(1));
    GADict outer(fDoc, kGADirect);
    outer.Put(GName("Inner"), inner);
    outer.Put(GName("R"), Num(2.5));
    outer.Put(GName("N"), Name("Spot"));
    const Dictionary copy = CopyDictionary(outer);
    EXPECT_EQ(copy.GetDictionaryValue("Inner").GetIntegerValue("K"), 1);
    EXPECT_DOUBLE_EQ(copy.GetFloatValue("R"), 2.5);
    EXPECT_EQ(copy.GetStringValue("N"), "Spot");
    const List list = CopyArray(Numbers({1, 2}));
    EXPECT_EQ(list.size(), 2u);
}

// Dictionaries nested past the depth guard or holding themselves end in a
// clear error or a cut, in bounded memory.
TEST_F(ValueConversionsTest, HostileDictionariesEndInClearErrors) {
    // The handles top and at begin on the same dictionary, and each round hangs a new one below
    // the last. The chain is three times the permitted depth, so it passes the limit whichever way
    // the levels are counted.
    GADict top(fDoc, kGADirect);
    GADict at = top;
    for (int i = 0; i < 3 * kMaxPdfValueNesting; ++i) {
        GADict next(fDoc, kGADirect);
        at.Put(GName("D"), next);
        at = next;
    }
    EXPECT_THROW(CopyDictionary(top), std::length_error);
    GADict self(fDoc, kGAIndirect);
    // The dictionary is indirect, so it can contain a reference to itself. The copy leaves out
    // that one key and keeps the others, where plain depth ends in an exception.
    self.Put(GName("Self"), self);
    self.Put(GName("V"), Num(3));
    const Dictionary copy = CopyDictionary(self);
    EXPECT_EQ(copy.GetIntegerValue("V"), 3);
    EXPECT_FALSE(copy.HasKey("Self"));
}

TEST(PageRangesTest, PairsOfFirstAndEnd) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> ranges;
        int32_t pages;
        std::vector<int32_t> in, out;
    };
    // A range includes its first page and stops before its end: {1, 3} is pages 1 and 2. No ranges
    // at all means every page, but the empty range {2, 2} selects nothing, so the two must not be
    // confused.
    const Case cases[] = {
        {{}, 5, {0, 4}, {5, -1}},
        {{{1, 3}}, 5, {1, 2}, {0, 3}},
        {{{0, 1}, {3, 5}}, 5, {0, 3, 4}, {1, 2, 5}},
        {{{2, 2}}, 5, {}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const GPageSet set = MakePageRanges(c.ranges, c.pages);
        for (int32_t page : c.in) EXPECT_TRUE(set.Contains(page)) << page;
        for (int32_t page : c.out) EXPECT_FALSE(set.Contains(page)) << page;
    }
    EXPECT_EQ(MakePageRanges({}, 7).Count(), 7);
}

}  // namespace
