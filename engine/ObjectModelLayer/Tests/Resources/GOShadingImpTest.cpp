// The shading model and the function-based, axial and radial shadings:
// boxes, domains, colours at points, used components and colour spaces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAException.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOObjectFactory.h"
#include "GOShadingImpType1.h"
#include "GOShadingImpType2.h"
#include "GOShadingImpType3.h"
#include "GOShadingTestSupport.h"

using goshadingtest::ColorAt;

namespace {

// Marks an unbounded side in the expected boxes. It equals itself, so those boxes can be compared
// with EXPECT_EQ.
const double kInf = std::numeric_limits<double>::infinity();

// t itself as the grey level.
const char* const kShadingRamp = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";

// Builds the text of an axial shading that takes its function from object 2, so the caller must
// supply that object next to this one. The text in `extra` follows the required entries, which
// lets a case add Extend, Domain, BBox or Background. `coords` is not checked, so a test can pass
// a list that is too short.
std::string ShadingAxial(const std::string& coords, const std::string& extra = "") {
    return "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [" + coords + "] /Function 2 0 R " + extra + " >>";
}

// The radial counterpart, again bound to object 2. A full `coords` holds six numbers: centre and
// radius of the start circle, then centre and radius of the end circle.
std::string ShadingRadial(const std::string& coords, const std::string& extra = "") {
    return "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [" + coords + "] /Function 2 0 R " + extra + " >>";
}

// Writes one digit per component in table order and turns every non-zero flag into '1', so the
// comparison depends on whether a flag is set and not on its exact value. A wrong length shows up
// as a different string.
std::string ShadingFlags(const GTable<char>& flags) {
    std::string text;
    for (int32_t i = 0; i < flags.Count(); ++i) text += flags[i] ? '1' : '0';
    return text;
}

}  // namespace

// Adds nothing to the shared fixture but gives these tests a suite name of their own. Shading,
// Open and Object come from the base class.
class GOShadingImpTest : public goshadingtest::ShadingTest {};

// The resulting box is the intersection of the BBox entry, if there is one, with the area the
// geometry can paint. Where neither limits a side, that side is infinite, so a caller must be
// ready for infinite values.
TEST_F(GOShadingImpTest, BoxIsBBoxMeetingTheExtent) {
    struct Case {
        std::string shading;
        // Listed as left, bottom, right, top. The BBox [100 200 0 50] has its corners swapped and
        // must come back sorted, as 0, 50, 100, 200.
        GRectBase<double> box;
    };
    // An axis along x limits only x: from 0 to 100 it paints a vertical strip, whichever end comes
    // first, and Extend opens the side it names. With the BBox [50 -10 150 10] the strip leaves x
    // from 50 to 100. Two circles without Extend give the union of their boxes: radius 10 at (0,
    // 0) and radius 20 at (100, 0) reach from -10 to 120 in x and from -20 to 20 in y. The BBox [1
    // 1 5 5] touches the unit Domain at one corner, which leaves the point (1, 1) and not the
    // all-zero box.
    const std::vector<Case> cases = {
        // An oblique axis has no extent: the BBox or nothing.
        {ShadingAxial("0 0 100 100"), {-kInf, -kInf, kInf, kInf}},
        {ShadingAxial("0 0 100 100", "/BBox [100 200 0 50]"), {0, 50, 100, 200}},
        {ShadingAxial("0 0 100 0"), {0, -kInf, 100, kInf}},
        {ShadingAxial("100 0 0 0"), {0, -kInf, 100, kInf}},
        {ShadingAxial("0 0 100 0", "/Extend [true false]"), {-kInf, -kInf, 100, kInf}},
        {ShadingAxial("0 0 100 0", "/Extend [false true]"), {0, -kInf, kInf, kInf}},
        {ShadingAxial("0 0 100 0", "/Extend [true true]"), {-kInf, -kInf, kInf, kInf}},
        {ShadingAxial("0 0 0 100"), {-kInf, 0, kInf, 100}},
        {ShadingAxial("0 0 100 0", "/BBox [50 -10 150 10]"), {50, -10, 100, 10}},
        // Disjoint: all zero.
        {ShadingAxial("0 0 100 0", "/BBox [200 0 300 10]"), {0, 0, 0, 0}},
        // A degenerate axis has no extent.
        {ShadingAxial("5 5 5 5"), {-kInf, -kInf, kInf, kInf}},
        {ShadingRadial("0 0 10 100 0 20"), {-10, -20, 120, 20}},
        {ShadingRadial("0 0 10 100 0 20", "/Extend [true false]"), {-10, -20, 120, 20}},
        {ShadingRadial("0 0 10 100 0 20", "/Extend [false true]"), {-kInf, -kInf, kInf, kInf}},
        {ShadingRadial("0 0 30 100 0 20", "/Extend [true false]"), {-kInf, -kInf, kInf, kInf}},
        {ShadingRadial("0 0 10 100 0 10"), {-kInf, -kInf, kInf, kInf}},
        {"<< /ShadingType 1 /ColorSpace /DeviceGray /Matrix [2 0 0 2 0 0] /Domain [0 1 0 1] /Function 2 0 R >>",
         {0, 0, 2, 2}},
        {"<< /ShadingType 1 /ColorSpace /DeviceGray /Function 2 0 R /BBox [1 1 5 5] >>", {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shading);
        std::unique_ptr<GOShadingImp> shading = Shading({{1, c.shading}, {2, kShadingRamp}});
        // The shading is dereferenced right below, so a null one has to end the test here.
        ASSERT_TRUE(shading);
        GRectBase<double> box;
        shading->GetBBox(box);
        // Compared without tolerance: the expected sides are whole numbers or infinite.
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.bottom, c.box.bottom);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.top, c.box.top);
    }
}

// The BBox has three numbers instead of four. The first request reports that, and later requests
// on the same object answer with an empty box, so a caller that swallowed the first exception goes
// on with nothing to paint.
TEST_F(GOShadingImpTest, UnreadableBBoxFailsOnceThenAnswersEmpty) {
    std::unique_ptr<GOShadingImp> shading = Shading({{1, ShadingAxial("0 0 100 0", "/BBox [0 0 1]")}, {2, kShadingRamp}});
    GRectBase<double> box;
    EXPECT_THROW(shading->GetBBox(box), GAExWrongObjectType);
    // This has to be the same shading object, since the different answer depends on the failed
    // request before it.
    shading->GetBBox(box);
    EXPECT_TRUE(box.IsEmpty());
}

// A function-based shading has two inputs and so a Domain of four numbers, both limits of x and
// then both of y. Axial and radial shadings have one parameter and two numbers. A Domain that is
// not an array, such as the number 5, gives the default and no exception.
TEST_F(GOShadingImpTest, DomainDefaultsPerType) {
    struct Case {
        std::string shading;
        std::vector<double> domain;
    };
    const std::vector<Case> cases = {
        {"<< /ShadingType 1 /ColorSpace /DeviceGray /Function 2 0 R >>", {0, 1, 0, 1}},
        {"<< /ShadingType 1 /ColorSpace /DeviceGray /Function 2 0 R /Domain [0 2 0 3] >>", {0, 2, 0, 3}},
        {ShadingAxial("0 0 1 0"), {0, 1}},
        {ShadingAxial("0 0 1 0", "/Domain [0.2 0.8]"), {0.2, 0.8}},
        {ShadingRadial("0 0 0 0 0 1"), {0, 1}},
        {ShadingAxial("0 0 1 0", "/Domain 5"), {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shading);
        std::unique_ptr<GOShadingImp> shading = Shading({{1, c.shading}, {2, kShadingRamp}});
        GTable<double> domain;
        shading->GetDomain(domain);
        // Copying the table into a vector compares the length together with the values, so a
        // Domain with too many or too few numbers fails as well.
        EXPECT_EQ(std::vector<double>(domain.Data(), domain.Data() + domain.Count()), c.domain);
    }
}

// The axis runs from (0, 0) to (100, 0), so a point lies at s = x / 100 and its y matters only to
// the BBox. The function returns its input, which makes the expected grey the parameter t itself.
TEST_F(GOShadingImpTest, AxialColours) {
    struct Case {
        std::string extra;
        double x, y;
        // Asks for the colour beyond both ends even if the dictionary has no Extend. Without it,
        // the Extend entry decides for each end separately.
        bool extend;
        std::vector<double> color;  // empty: no colour
    };
    // The parameter is t = d0 + s * (d1 - d0). For the Domain [0.2 0.8] and x = 10 this is 0.2 +
    // 0.1 * 0.6 = 0.26, and for [1 0] and x = 25 it is 1 - 0.25 = 0.75. Past an extended end t
    // stays at the limit of the Domain, so x = -1 gives 0.2. A point past an end that is not
    // extended takes the Background, or no colour when there is none.
    const std::vector<Case> cases = {
        {"", 50, 30, false, {0.5}},
        {"", -10, 0, false, {}},
        {"/Background [0.7]", -10, 0, false, {0.7}},
        {"", -10, 0, true, {0}},
        {"/Extend [true false]", -10, 0, false, {0}},
        {"/Extend [true false]", 110, 0, false, {}},
        {"", 110, 0, true, {1}},
        {"/Domain [0.2 0.8]", 50, 0, false, {0.5}},
        {"/Domain [0.2 0.8]", 10, 0, false, {0.26}},
        {"/Domain [0.2 0.8]", -1, 0, false, {}},
        {"/Domain [0.2 0.8]", -1, 0, true, {0.2}},
        // A Domain from high to low keeps the inside of the axis.
        {"/Domain [1 0]", 25, 0, false, {0.75}},
        // Outside the BBox there is no colour, even extended.
        {"/BBox [0 -5 100 5]", 50, 30, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra + " at " + std::to_string(c.x));
        std::unique_ptr<GOShadingImp> shading = Shading({{1, ShadingAxial("0 0 100 0", c.extra)}, {2, kShadingRamp}});
        const std::vector<double> color = ColorAt(*shading, c.x, c.y, c.extend);
        // The sizes must agree before the loop indexes both vectors. This is also the whole check
        // for the cases that expect no colour, where the loop body never runs.
        ASSERT_EQ(color.size(), c.color.size());
        for (size_t i = 0; i < color.size(); ++i) EXPECT_NEAR(color[i], c.color[i], 1e-12);
    }
}

TEST_F(GOShadingImpTest, DegenerateAxisAndNaNNeverReachTheFunction) {
    // A sampled function would index its table with NaN.
    const std::string sampled = gofntest::StreamBody(
        "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8", std::string("\x00\xff", 2));
    // Both ends of the axis are the same point, so projecting onto it would divide zero by a
    // squared length of zero. The sample bytes above are given with an explicit length because the
    // first of them is a zero byte, which would otherwise end the string.
    std::unique_ptr<GOShadingImp> shading = Shading({{1, ShadingAxial("5 5 5 5")}, {2, sampled}});
    EXPECT_TRUE(ColorAt(*shading, 5, 5, true).empty());
    EXPECT_TRUE(ColorAt(*shading, 7, 1, false).empty());
    // With no usable axis the Background answers, even at the axis point itself and with extension
    // asked for.
    shading = Shading({{1, ShadingAxial("5 5 5 5", "/Background [0.25]")}, {2, sampled}});
    EXPECT_EQ(ColorAt(*shading, 5, 5, true), std::vector<double>{0.25});
    shading = Shading({{1, ShadingAxial("0 0 100 0")}, {2, sampled}});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a plain test for "below 0" or "above 1" would let it
    // through to the function. It must give no colour even when extended.
    EXPECT_TRUE(ColorAt(*shading, nan, 0, true).empty());
    // An infinite x lies past the end of the axis, so without extension there is nothing to paint.
    EXPECT_TRUE(ColorAt(*shading, kInf, 0, false).empty());
}

// Creating the shading succeeds with bad Coords, and the error appears only when the geometry is
// needed: at Load, or at the first colour. Code that creates a shading can't take a non-null
// result as proof that it is usable.
TEST_F(GOShadingImpTest, ShortCoordsAreRefusedAtLoad) {
    std::unique_ptr<GOShadingImp> axial = Shading({{1, ShadingAxial("0 0 100")}, {2, kShadingRamp}});
    // Load is called through the concrete class. The cast is valid because the text says
    // ShadingType 2.
    EXPECT_THROW(static_cast<GOShadingImpType2&>(*axial).Load(), GAExWrongObjectType);
    // Load has already failed on this object, and asking for a colour must fail again instead of
    // working with half-read coordinates.
    EXPECT_THROW(ColorAt(*axial, 1, 1), GAExWrongObjectType);
    std::unique_ptr<GOShadingImp> radial = Shading({{1, ShadingRadial("0 0 1 5 5")}, {2, kShadingRamp}});
    EXPECT_THROW(static_cast<GOShadingImpType3&>(*radial).Load(), GAExWrongObjectType);
    // Coords missing altogether is refused with the same exception as Coords that are too short.
    std::unique_ptr<GOShadingImp> missing =
        Shading({{1, "<< /ShadingType 2 /ColorSpace /DeviceGray /Function 2 0 R >>"}, {2, kShadingRamp}});
    EXPECT_THROW(ColorAt(*missing, 1, 1), GAExWrongObjectType);
}

TEST_F(GOShadingImpTest, CoordsAreReadAgainFromTheDictionary) {
    std::unique_ptr<GOShadingImp> shading = Shading({{1, ShadingAxial("1 2 3 4")}, {2, kShadingRamp}});
    GPointBase<double> start, end;
    // GetCoords is called without a Load or a colour request before it, so it must not depend on
    // either. The four numbers are start x, start y, end x, end y.
    static_cast<GOShadingImpType2&>(*shading).GetCoords(start, end);
    EXPECT_EQ(start.x, 1);
    EXPECT_EQ(end.y, 4);
    shading = Shading({{1, ShadingRadial("1 2 3 4 5 6", "/Extend [true false]")}, {2, kShadingRamp}});
    // The reference points into the object owned by `shading`, so it has to be taken after the
    // assignment above and dies with the next one.
    GOShadingImpType3& radial = static_cast<GOShadingImpType3&>(*shading);
    double r0, r1;
    radial.GetCoords(start, r0, end, r1);
    // The radii sit at the third and sixth place of Coords, so 1 2 3 4 5 6 gives r0 = 3 and r1 =
    // 6, and the end centre starts with 4.
    EXPECT_EQ(r0, 3);
    EXPECT_EQ(end.x, 4);
    EXPECT_EQ(r1, 6);
    bool e0, e1;
    radial.GetExtend(e0, e1);
    EXPECT_TRUE(e0);
    EXPECT_FALSE(e1);
}

// A point gets its colour from the circle that passes through it: centre and radius both move
// linearly with s, and s solves |p - c(s)| = r(s). This is a quadratic with up to two roots, and
// the cases pin down which root is used and what happens when there is no single answer.
TEST_F(GOShadingImpTest, RadialColours) {
    struct Case {
        std::string coords;
        std::string extra;
        double x, y;
        std::vector<double> color;
    };
    // For radius 10 moving from x = 0 to 100, the point (50, 0) solves |50 - 100s| = 10, so s is
    // 0.4 or 0.6, and 0.6 wins. For the cone, r(s) = 10 + 10s. At (105, 0) the roots are 115 / 90,
    // which is past the end, and 95 / 110, which is used. At (50, 0) both 40 / 110 and 60 / 90 are
    // in range and the larger one wins. For the touching circles, (10, 0) solves |10 - 10s| = 10s,
    // so s = 0.5.
    const std::vector<Case> cases = {
        // A circle growing from the centre.
        {"0 0 0 0 0 50", "", 30, 40, {1}},
        {"0 0 0 0 0 50", "", 15, 20, {0.5}},
        {"0 0 0 0 0 50", "", 60, 0, {}},
        {"0 0 0 0 0 50", "/Extend [false true]", 60, 0, {1}},
        // Equal radii, distinct centres: the larger root.
        {"0 0 10 100 0 10", "", 50, 0, {0.6}},
        // The same circle twice: inside 0, outside 1 (then Extend).
        {"0 0 10 0 0 10", "", 1, 1, {0}},
        {"0 0 10 0 0 10", "", 20, 0, {1}},
        // A cone: the larger parameter lies past the unextended end, so
        // the circle of the smaller one paints the point.
        {"0 0 10 100 0 20", "", 105, 0, {95.0 / 110.0}},
        {"0 0 10 100 0 20", "", 50, 0, {60.0 / 90.0}},
        // Touching circles: every radius solves the equation at the start
        // centre, which then has no colour.
        {"0 0 0 10 0 10", "", 0, 0, {}},
        {"0 0 0 10 0 10", "/Background [0.3]", 0, 0, {0.3}},
        {"0 0 0 10 0 10", "", 10, 0, {0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coords + " " + c.extra + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        std::unique_ptr<GOShadingImp> shading = Shading({{1, ShadingRadial(c.coords, c.extra)}, {2, kShadingRamp}});
        const std::vector<double> color = ColorAt(*shading, c.x, c.y);
        ASSERT_EQ(color.size(), c.color.size());
        for (size_t i = 0; i < color.size(); ++i) EXPECT_NEAR(color[i], c.color[i], 1e-12);
    }
}

TEST_F(GOShadingImpTest, FunctionBasedColours) {
    // Returns the mean of its two inputs, so the expected greys show both coordinates after they
    // are mapped back into the Domain.
    const std::string average = gofntest::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ add 2 div }");
    struct Case {
        std::string extra;
        double x, y;
        bool extend;
        std::vector<double> color;
    };
    // Points go through the inverse Matrix before the function sees them. With a scale of 2, (2,
    // 1) becomes (1, 0.5), mean 0.75. With the turned matrix, (0.6, 0.1) becomes (0.44, -0.42): it
    // is inside the box but outside the Domain, so it takes the Background or nothing. With
    // extension, y is held at 0 and the mean is 0.44 / 2 = 0.22. With the shift by 10, (10.25,
    // 0.5) becomes (0.25, 0.5), mean 0.375, while x = 10.75 is cut off by the BBox even though the
    // Domain holds it.
    const std::vector<Case> cases = {
        {"/Matrix [2 0 0 2 0 0]", 1, 1, false, {0.5}},
        {"/Matrix [2 0 0 2 0 0]", 2, 1, false, {0.75}},
        // The box is the mapped Domain: nothing outside it, even extended.
        {"/Matrix [2 0 0 2 0 0]", 3, 3, false, {}},
        {"/Matrix [2 0 0 2 0 0] /Background [0.1]", 3, 3, true, {}},
        // Turned by 45 degrees, the box holds points outside the Domain.
        {"/Matrix [0.6 0.8 -0.8 0.6 0 0]", 0.6, 0.1, false, {}},
        {"/Matrix [0.6 0.8 -0.8 0.6 0 0] /Background [0.1]", 0.6, 0.1, false, {0.1}},
        {"/Matrix [0.6 0.8 -0.8 0.6 0 0]", 0.6, 0.1, true, {0.22}},
        // A singular matrix squeezes the Domain into the origin's tiny box;
        // points are mapped back with the identity.
        {"/Matrix [0 0 0 0 0 0]", 0.25, 0.75, false, {}},
        {"/Matrix [0 0 0 0 0 0]", 0, 0, false, {0}},
        {"/Matrix [1 0 0 1 10 0] /Domain [0 1 0 1] /BBox [10 0 10.5 1]", 10.75, 0.5, true, {}},
        {"/Matrix [1 0 0 1 10 0] /Domain [0 1 0 1] /BBox [10 0 10.5 1]", 10.25, 0.5, true, {0.375}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        std::unique_ptr<GOShadingImp> shading =
            Shading({{1, "<< /ShadingType 1 /ColorSpace /DeviceGray /Function 2 0 R " + c.extra + " >>"}, {2, average}});
        const std::vector<double> color = ColorAt(*shading, c.x, c.y, c.extend);
        ASSERT_EQ(color.size(), c.color.size());
        for (size_t i = 0; i < color.size(); ++i) EXPECT_NEAR(color[i], c.color[i], 1e-12);
    }
}

// A flag says whether the shading may put anything into that component. It may be set for a
// component that stays empty, as the calculator case shows, but a component that does receive
// colour must be flagged.
TEST_F(GOShadingImpTest, UsedComponents) {
    const std::string cyan = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>";
    const std::string zero = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0] /N 1 >>";
    const std::string ramp = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";
    // The input stays on the stack below the three zeros, so the outputs are t, 0, 0, 0. All four
    // flags are still expected, because the zeros of a calculator function are not recognised.
    const std::string calculator =
        gofntest::StreamBody("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0 0 0 }");
    // Output 0 varies, output 1 is 0 everywhere, output 2 varies in the
    // samples but its Range holds it at 0.
    const std::string sampled = gofntest::StreamBody(
        "/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 0 0 1] /Size [2] /BitsPerSample 8",
        std::string("\x00\x00\x00\x00\xff\x00\xff\x00", 8));
    // The two parts colour different components, cyan in the lower half and yellow in the upper,
    // and the flags are the union of both: 1010.
    const std::string stitched =
        "<< /FunctionType 3 /Domain [0 1] /Functions [3 0 R 4 0 R] /Bounds [0.5] /Encode [0 1 0 1] >>";
    const std::string yellow = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 1 0] /N 1 >>";
    // All four outputs rise to 1, but Range holds the second and the fourth at 0, which leaves
    // 1010.
    const std::string ranged =
        "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 1 1 1] /N 1 /Range [0 1 0 0 0 1 0 0] >>";
    const std::string constant = "<< /FunctionType 2 /Domain [0 1] /C0 [0.3 0 0 0] /C1 [0 0 0 0.5] /N 0 >>";
    struct Case {
        std::string space;
        std::string entries;
        bool withBackground;
        std::string expected;
    };
    // In CMYK a component that is 0 everywhere is not flagged. In DeviceGray the neutral value is
    // 1: a constant 1 with Background 1 gives "0", and Background 0.5 sets the flag. An array of
    // functions supplies one component each, so ramp, zero, zero, ramp gives 1001. A Background
    // counts only if the caller asks for it and at least one end is not extended.
    const std::vector<Case> cases = {
        {"/DeviceCMYK", "/Function 2 0 R", true, "1000"},
        {"/DeviceCMYK", "/Function 2 0 R /Background [0 0 0.5 0]", true, "1010"},
        {"/DeviceCMYK", "/Function 2 0 R /Background [0 0 0.5 0]", false, "1000"},
        // Both ends extended: the Background is never seen.
        {"/DeviceCMYK", "/Function 2 0 R /Background [0 0 0.5 0] /Extend [true true]", true, "1000"},
        {"/DeviceCMYK", "/Function 2 0 R /Background [0 0 0.5 0] /Extend [true false]", true, "1010"},
        {"/DeviceCMYK", "/Function [6 0 R 5 0 R 5 0 R 6 0 R]", true, "1001"},
        {"/DeviceCMYK", "/Function 7 0 R", true, "1111"},
        {"/DeviceCMYK", "/Function 8 0 R", true, "1000"},
        {"/DeviceCMYK", "/Function 9 0 R", true, "1010"},
        {"/DeviceCMYK", "/Function 10 0 R", true, "1010"},
        // N 0: C1 for every input, which is cyan 0 and black 0.5.
        {"/DeviceCMYK", "/Function 11 0 R", true, "0001"},
        {"/DeviceGray", "/Function 6 0 R /Background [1]", true, "1"},
        {"/DeviceGray", "/Function 12 0 R /Background [1]", true, "0"},
        {"/DeviceGray", "/Function 12 0 R /Background [0.5]", true, "1"},
        {"/DeviceRGB", "/Function 12 0 R", true, "111"},
        // A function the factory cannot make may give anything.
        {"/DeviceCMYK", "/Function 13 0 R", true, "1111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space + " " + c.entries);
        // Every case gets the full set of objects and picks its own through Function. Object 13 is
        // a stitching function that lists itself, so building it must end in a refusal and not in
        // endless recursion.
        std::unique_ptr<GOShadingImp> shading =
            Shading({{1, "<< /ShadingType 2 /Coords [0 0 1 0] /ColorSpace " + c.space + " " + c.entries + " >>"},
                     {2, cyan},
                     {3, cyan},
                     {4, yellow},
                     {5, zero},
                     {6, ramp},
                     {7, calculator},
                     {8, sampled},
                     {9, stitched},
                     {10, ranged},
                     {11, constant},
                     {12, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [1] /N 1 >>"},
                     {13, "<< /FunctionType 3 /Domain [0 1] /Functions [13 0 R] /Bounds [] /Encode [0 1] >>"}});
        GTable<char> flags;
        shading->GetUsedComponents(flags, c.withBackground);
        EXPECT_EQ(ShadingFlags(flags), c.expected);
    }
}

// Without a function nothing is known about the outputs, so every entry is set. The table starts
// with a 0 and a 1 to show that the 0 is overwritten and that the number of entries stays as the
// caller made it.
TEST_F(GOShadingImpTest, FlagFunctionOutputsOfNoFunctionSetsEverything) {
    GTable<char> flags;
    flags.Append(0);
    flags.Append(1);
    GOShadingImp::FlagFunctionOutputs(nullptr, 0.0, flags);
    EXPECT_EQ(ShadingFlags(flags), "11");
}

TEST_F(GOShadingImpTest, ColorSpaceIsReadCachedAndReplaced) {
    std::unique_ptr<GOShadingImp> shading =
        Shading({{1, ShadingAxial("0 0 1 0")}, {2, kShadingRamp}, {3, "[/ICCBased 4 0 R]"},
                 {4, gofntest::StreamBody("/N 1", "x")}});
    GOColorSpaceResource* gray = shading->GetColorSpace();
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    // The same pointer shows that the second request is answered from the cache.
    EXPECT_EQ(shading->GetColorSpace(), gray);
    GOColorSpaceResource* rgb = GOObjectFactory::GetInstance()->GetDeviceRGBSpace();
    shading->SetColorSpace(rgb);
    // Setting a space replaces the cached one at once, and the object stored with the shading
    // follows it: it can be read back as a name.
    EXPECT_EQ(shading->GetColorSpace(), rgb);
    GAObject stored;
    shading->GetColorSpaceObject(stored);
    EXPECT_EQ(stored.GetType(), kGAName);
    // A new object drops the cached space; the next request reads it.
    GAObject array = Object(3);
    shading->SetColorSpaceObject(array);
    // The type changes from DeviceRGB to ICCBased, which could not happen if the cached space were
    // still in use.
    EXPECT_EQ(shading->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kICCBased);

    // A missing entry, a Pattern space and an unknown name are reported alike, with the same error
    // id. The shading itself is still created, and the error comes at the first request that needs
    // the space.
    for (const std::string& body : {std::string("<< /ShadingType 2 /Coords [0 0 1 0] /Function 2 0 R >>"),
                                    std::string("<< /ShadingType 2 /ColorSpace /Pattern /Coords [0 0 1 0] >>"),
                                    std::string("<< /ShadingType 2 /ColorSpace /NoSuchSpace /Coords [0 0 1 0] >>")}) {
        SCOPED_TRACE(body);
        std::unique_ptr<GOShadingImp> none = Shading({{1, body}, {2, kShadingRamp}});
        EXPECT_EQ(gocolortest::ThrownId([&] { none->GetColorSpace(); }), 1117001);
        GTable<char> flags;
        // Finding the used components needs the colour space too, so it must pass the same error
        // on and not return flags.
        EXPECT_EQ(gocolortest::ThrownId([&] { none->GetUsedComponents(flags, true); }), 1117001);
    }
}

// Three functions with one output each act as a single function with three outputs, in the order
// of the array.
TEST_F(GOShadingImpTest, FunctionAdapterAndFunctionTable) {
    std::unique_ptr<GOShadingImp> shading = Shading(
        {{1, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function [2 0 R 3 0 R 2 0 R] >>"},
         {2, kShadingRamp},
         {3, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"}});
    // The caller owns the adapter, so it goes straight into a unique_ptr.
    std::unique_ptr<GFunction> adapter(shading->CreateFunctionAdapter());
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->GetOutputCount(), 3);
    // The second function falls from 1 to 0, hence 0.75 in the middle. These values are exact in
    // binary, so no tolerance is needed.
    EXPECT_EQ(gofntest::Eval(*adapter, {0.25}), (std::vector<double>{0.25, 0.75, 0.25}));
    // The axis has length 1, so x is the parameter itself, and the shading must give the same
    // colour as the adapter.
    EXPECT_EQ(ColorAt(*shading, 0.25, 0), (std::vector<double>{0.25, 0.75, 0.25}));
    EXPECT_EQ(shading->GetFunctionCount(), 3);

    std::unique_ptr<GOShadingImp> none = Shading("<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] >>");
    EXPECT_EQ(none->CreateFunctionAdapter(), nullptr);
    // No function gives no colour.
    EXPECT_TRUE(ColorAt(*none, 0.5, 0).empty());
    // A function the factory cannot make is an empty entry that is never
    // evaluated.
    std::unique_ptr<GOShadingImp> unmade =
        Shading("<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] /Function << /FunctionType 9 >> >>");
    EXPECT_EQ(unmade->CreateFunctionAdapter(), nullptr);
    // The entry is counted although no function could be made for it. A count above zero therefore
    // doesn't mean that there is something to evaluate.
    EXPECT_EQ(unmade->GetFunctionCount(), 1);
    EXPECT_TRUE(ColorAt(*unmade, 0.5, 0).empty());
}

TEST_F(GOShadingImpTest, ConstructorsCheckTheKindOfObject) {
    Open({{1, "[1 2 3]"}});
    // An array is not a shading dictionary. These two classes refuse it in the constructor, so no
    // object exists afterwards.
    EXPECT_THROW(GOShadingImpType1 s(Object(1)), GAExWrongObjectType);
    EXPECT_THROW(GOShadingImpType2 s(Object(1)), GAExWrongObjectType);
    // The radial shading fails at its first use.
    GOShadingImpType3 radial(Object(1));
    EXPECT_THROW(radial.Load(), GAExWrongObjectType);
}
