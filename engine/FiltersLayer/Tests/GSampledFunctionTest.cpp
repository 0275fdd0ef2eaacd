/*
 * Checks a function given by a grid of samples. An evaluation clips each input to its domain,
 * encodes it to a grid position, interpolates between samples (order 1 multilinear, order 3
 * cubic), then decodes the result and clips it to the range. Tables are either filled by hand
 * through MakeTable or tabulated from a FormulaFunction, which counts its calls. Results at grid
 * points are mostly compared exactly, since interpolation must give the sample itself there;
 * elsewhere rounding gets a tolerance. Bad tables are refused with an exception whose id
 * ExpectRefused checks.
 */
#include "GSampledFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "FunctionTestSupport.h"
#include "GException.h"

namespace {

using ovtest::Doubles;
using ovtest::FormulaFunction;
using ovtest::Ints;
using ovtest::Values;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A table filled the way a reader of PDF data fills it.
GSampledFunction MakeTable(const GTable<double>& domain, const GTable<double>& range,
                           const GTable<double>& samples, const GTable<int32_t>& sizes,
                           const GTable<double>& sampleRange, int32_t order = 1) {
    // Encode and decode keep their defaults here; tests that need others set them afterwards.
    // Inconsistent tables pass through this function without an exception, because sizes and
    // samples are checked when the function is evaluated. SetOrder is called only for other
    // orders, so linear tests also rely on the default of 1.
    GSampledFunction f;
    f.SetDomain(domain);
    f.SetRange(range);
    f.SetSamples(samples, sizes, sampleRange);
    if (order != 1) f.SetOrder(order);
    return f;
}

std::vector<double> Eval(const GFunction& f, std::initializer_list<double> in) {
    GTable<double> out;
    f.Evaluate(Doubles(in), out);
    return Values(out);
}

// For functions of one output. ASSERT macros cannot be used in a function that returns a value, so
// an empty result is reported and turned into NaN, which equals nothing and makes the caller's
// comparison fail as well.
double Eval1(const GFunction& f, std::initializer_list<double> in) {
    const std::vector<double> out = Eval(f, in);
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? kNaN : out[0];
}

// Passes only if the action throws a GSimpleException with this id. An exception of another type
// is not caught here and fails the test through gtest.
template <class Action>
void ExpectRefused(Action action, int32_t id = 2452) {
    try {
        action();
        ADD_FAILURE() << "accepted";
    } catch (const GSimpleException& e) {
        EXPECT_EQ(e.GetID(), id);
    }
}

// ---- Interface --------------------------------------------------------------

TEST(GSampledFunction, EmptyTableEvaluatesToNothing) {
    GSampledFunction f;
    EXPECT_EQ(f.GetOrder(), 1);
    EXPECT_EQ(f.GetInputCount(), 0);
    EXPECT_EQ(f.GetOutputCount(), 0);
    GTable<double> out;
    // The leftover value shows whether Evaluate really empties the output table.
    out.Append(5);
    f.Evaluate(GTable<double>(), out);
    EXPECT_EQ(out.Count(), 0);
    f.EvaluateAtIndices(GTable<double>(), out);
    EXPECT_EQ(out.Count(), 0);
}

TEST(GSampledFunction, CountsLengthsAndDefaults) {
    // The counts and defaults need no samples. The default encode runs from 0 to size - 1 for each
    // input, so sizes 4 and 3 give {0, 3, 0, 2}; the default decode is the range.
    GSampledFunction f = MakeTable(Doubles({0, 1, -1, 1}), Doubles({0, 1, 0, 2, 0, 3}),
                                   GTable<double>(), Ints({4, 3}), Doubles({0, 255, 0, 255, 0, 255}));
    EXPECT_EQ(f.GetInputCount(), 2);
    EXPECT_EQ(f.GetOutputCount(), 3);
    EXPECT_EQ(f.GetDomainLength(), 4);
    EXPECT_EQ(f.GetRangeLength(), 6);
    EXPECT_EQ(Values(f.GetEncode()), (std::vector<double>{0, 3, 0, 2}));
    EXPECT_EQ(Values(f.GetDecode()), (std::vector<double>{0, 1, 0, 2, 0, 3}));
    f.SetEncode(Doubles({3, 0, 0, 1}));
    f.SetDecode(Doubles({1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(Values(f.GetEncode()), (std::vector<double>{3, 0, 0, 1}));
    EXPECT_EQ(Values(f.GetDecode()), (std::vector<double>{1, 0, 0, 1, 0, 1}));
    f.SetOrder(3);
    EXPECT_EQ(f.GetOrder(), 3);
    EXPECT_EQ(Values(f.GetDomain()), (std::vector<double>{0, 1, -1, 1}));
    EXPECT_EQ(f.GetSizes().Count(), 2);
}

TEST(GSampledFunction, DefaultsFollowSizesAndRangeSetLater) {
    GSampledFunction f;
    f.SetDomain(Doubles({0, 1}));
    f.SetRange(Doubles({0, 10}));
    GTable<double> out;
    EXPECT_EQ(f.GetEncode().Count(), 0);  // no sizes yet
    f.SetSamples(Doubles({0, 10, 20}), Ints({3}), Doubles({0, 20}));
    EXPECT_EQ(Values(f.GetEncode()), (std::vector<double>{0, 2}));
    // 0.5 encodes to position 1, whose sample 10 is half of the sample range 0 to 20, and half of
    // the range 0 to 10 is 5.
    EXPECT_DOUBLE_EQ(Eval1(f, {0.5}), 5.0);
    // A default decode is not frozen when the samples are set: it follows the new range, and the
    // same sample now decodes to 10.
    f.SetRange(Doubles({0, 20}));
    EXPECT_EQ(Values(f.GetDecode()), (std::vector<double>{0, 20}));
    EXPECT_EQ(Eval1(f, {0.5}), 10.0);
}

// ---- Multilinear --------------------------------------------------------------

TEST(GSampledFunction, TwoSamplesMeanAndEnds) {
    GSampledFunction f =
        MakeTable(Doubles({0, 1}), Doubles({0, 10}), Doubles({2, 7}), Ints({2}), Doubles({0, 10}));
    EXPECT_EQ(Eval1(f, {0}), 2.0);
    EXPECT_EQ(Eval1(f, {1}), 7.0);
    EXPECT_EQ(Eval1(f, {0.5}), 4.5);
    // Outside the domain: the value of its ends.
    EXPECT_EQ(Eval1(f, {-3}), 2.0);
    EXPECT_EQ(Eval1(f, {1.5}), 7.0);
    EXPECT_EQ(Eval1(f, {-kInf}), 2.0);
    EXPECT_EQ(Eval1(f, {kInf}), 7.0);
    // NaN fails both comparisons with the domain's ends, so it needs a rule of its own: it counts
    // as the lower end.
    EXPECT_EQ(Eval1(f, {kNaN}), 2.0);
}

TEST(GSampledFunction, UpperEndReturnsTheLastSampleExactly) {
    // y0 + (y1 - y0) * 1 is not y1 in floating point for these two. The
    // range is a power of two so that decoding changes nothing.
    const double top = std::ldexp(1.0, 70);
    GSampledFunction f =
        MakeTable(Doubles({0, 1}), Doubles({0, top}), Doubles({1e20, 1}), Ints({2}), Doubles({0, top}));
    // 1 - 1e20 rounds to -1e20, so the plain formula would give 0 here. The range ends at 2^70,
    // about 1.18e21, so neither sample is clipped.
    EXPECT_EQ(Eval1(f, {1}), 1.0);
    EXPECT_EQ(Eval1(f, {0}), 1e20);
}

TEST(GSampledFunction, LinearBetweenPointsByHand) {
    // Samples 0, 10, 4 on [0, 2]: at 1.25, a quarter of the way from 10 to 4.
    GSampledFunction f = MakeTable(Doubles({0, 2}), Doubles({0, 10}), Doubles({0, 10, 4}), Ints({3}),
                                   Doubles({0, 10}));
    EXPECT_DOUBLE_EQ(Eval1(f, {1.25}), 8.5);
    EXPECT_DOUBLE_EQ(Eval1(f, {0.5}), 5.0);
    EXPECT_EQ(Eval1(f, {1}), 10.0);
    EXPECT_EQ(Eval1(f, {2}), 4.0);
}

TEST(GSampledFunction, EightBitSamplesDecodeIntoTheRange) {
    // Samples as a PDF stream stores them: 0 to 255 standing for the decode pairs.
    GSampledFunction f = MakeTable(Doubles({0, 1}), Doubles({0, 1, -1, 1}), Doubles({0, 255, 51, 0}),
                                   Ints({2}), Doubles({0, 255, 0, 255}));
    // The samples of one grid point lie together: 0 and 255 belong to input 0, 51 and 0 to input
    // 1. The second decode pair is reversed, so 255 becomes -1 and 0 becomes 1. The first output
    // at input 1 is 51 / 255 = 0.2.
    f.SetDecode(Doubles({0, 1, 1, -1}));
    const std::vector<double> low = Eval(f, {0});
    EXPECT_DOUBLE_EQ(low[0], 0.0);
    EXPECT_DOUBLE_EQ(low[1], -1.0);
    const std::vector<double> high = Eval(f, {1});
    EXPECT_DOUBLE_EQ(high[0], 0.2);
    EXPECT_DOUBLE_EQ(high[1], 1.0);
    const std::vector<double> mid = Eval(f, {0.5});
    EXPECT_DOUBLE_EQ(mid[0], 0.1);
    EXPECT_DOUBLE_EQ(mid[1], 0.0);
}

TEST(GSampledFunction, BilinearByHand) {
    // f(0,0)=0, f(1,0)=10, f(0,1)=20, f(1,1)=40, the first input fastest.
    GSampledFunction f = MakeTable(Doubles({0, 1, 0, 1}), Doubles({0, 100}), Doubles({0, 10, 20, 40}),
                                   Ints({2, 2}), Doubles({0, 100}));
    // Along the first input a quarter gives 2.5 in the lower row and 25 in the upper one; halfway
    // between them is 13.75.
    EXPECT_DOUBLE_EQ(Eval1(f, {0.25, 0.5}), 13.75);
    EXPECT_EQ(Eval1(f, {1, 0}), 10.0);
    EXPECT_EQ(Eval1(f, {0, 1}), 20.0);
    EXPECT_EQ(Eval1(f, {1, 1}), 40.0);
    EXPECT_DOUBLE_EQ(Eval1(f, {5, -5}), 10.0);  // each input clipped on its own
}

TEST(GSampledFunction, TrilinearReproducesAMultilinearFunction) {
    // Multilinear interpolation is exact for x + 2y + 4z + xyz.
    auto g = [](double x, double y, double z) { return x + 2 * y + 4 * z + x * y * z; };
    // The range is far wider than the function's values, which stay between -2 and 22 on this
    // domain, so clipping cannot hide an error.
    FormulaFunction source(Doubles({0, 2, -1, 1, 0, 3}), Doubles({-100, 100}),
                           [&](const double* in, double* out) { out[0] = g(in[0], in[1], in[2]); });
    GSampledFunction f(source, Ints({3, 4, 2}));
    // 3 * 4 * 2 grid points, each sampled once.
    EXPECT_EQ(source.Calls(), 24);
    EXPECT_EQ(f.GetOrder(), 1);
    EXPECT_EQ(Values(f.GetRange()), (std::vector<double>{-100, 100}));
    for (double x : {0.0, 0.3, 1.0, 1.7, 2.0}) {
        for (double y : {-1.0, -0.2, 0.6, 1.0}) {
            for (double z : {0.0, 1.1, 2.9, 3.0}) {
                EXPECT_NEAR(Eval1(f, {x, y, z}), g(x, y, z), 1e-12) << x << " " << y << " " << z;
            }
        }
    }
}

TEST(GSampledFunction, TabulatedTwoOutputsComeBack) {
    // x*y and x+y are both bilinear: the tabulated copy must match them
    // everywhere, not only at the grid points.
    FormulaFunction source(Doubles({0, 2, -1, 1}), Doubles({-2, 2, -1, 3}), [](const double* in, double* out) {
        // On this domain x*y stays within -2 to 2 and x+y within -1 to 3, exactly the ranges
        // given, so no value is clipped.
        out[0] = in[0] * in[1];
        out[1] = in[0] + in[1];
    });
    GSampledFunction f(source, Ints({5, 9}));
    EXPECT_EQ(f.GetInputCount(), 2);
    EXPECT_EQ(f.GetOutputCount(), 2);
    EXPECT_EQ(Values(f.GetDomain()), Values(source.GetDomain()));
    for (double x : {0.0, 0.1, 0.77, 1.5, 2.0}) {
        for (double y : {-1.0, -0.33, 0.0, 0.5, 0.91, 1.0}) {
            const std::vector<double> out = Eval(f, {x, y});
            EXPECT_NEAR(out[0], x * y, 1e-12);
            EXPECT_NEAR(out[1], x + y, 1e-12);
        }
    }
}

// ---- Grid points -------------------------------------------------------------

TEST(GSampledFunction, GridPointsAreReproducedExactly) {
    // A curved function with range [0, 1] (decoding is then the identity),
    // on a grid whose points are exact in binary.
    FormulaFunction source(Doubles({0, 1, 0, 1}), Doubles({0, 1}), [](const double* in, double* out) {
        // The values stay between 0.1 and 0.9, inside the range.
        out[0] = 0.5 + 0.4 * std::sin(3 * in[0]) * std::cos(2 * in[1]);
    });
    for (int32_t order : {1, 3}) {
        // A single size applies to every input, so this is a 5 by 5 grid with steps of 1/4.
        GSampledFunction f(source, 5);
        f.SetOrder(order);
        for (int32_t j = 0; j < 5; ++j) {
            for (int32_t i = 0; i < 5; ++i) {
                GTable<double> point = Doubles({i / 4.0, j / 4.0});
                GTable<double> expected;
                source.Evaluate(point, expected);
                // Equality without a tolerance: the position must land on the grid point itself,
                // and neither order may mix in a neighbour by rounding.
                EXPECT_EQ(Eval1(f, {i / 4.0, j / 4.0}), expected[0]) << order << ": " << i << ", " << j;
            }
        }
    }
}

TEST(GSampledFunction, GridPointsMatchTheDecodedSamples) {
    // The domains are chosen so that grid positions are plain numbers: the first input equals its
    // index, and the second is 10 + 2j for index j.
    GSampledFunction f = MakeTable(Doubles({0, 4, 10, 12}), Doubles({-1, 1}),
                                   Doubles({0, 17, 255, 128, 3, 90, 200, 64, 33, 1}), Ints({5, 2}),
                                   Doubles({0, 255}));
    for (int32_t order : {1, 3}) {
        f.SetOrder(order);
        for (int32_t j = 0; j < 2; ++j) {
            for (int32_t i = 0; i < 5; ++i) {
                GTable<double> at;
                // Reads the sample without interpolating but with the same decoding, so the two
                // results can be compared exactly.
                f.EvaluateAtIndices(Doubles({double(i), double(j)}), at);
                EXPECT_EQ(Eval1(f, {double(i), 10.0 + 2 * j}), at[0]) << order << ": " << i << ", " << j;
            }
        }
    }
}

TEST(GSampledFunction, CubicReproducesFiveSamples) {
    const std::vector<double> samples = {3, 9, 1, 7, 4};
    GSampledFunction f = MakeTable(Doubles({0, 1}), Doubles({0, 10}), Doubles({3, 9, 1, 7, 4}), Ints({5}),
                                   Doubles({0, 10}), 3);
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(Eval1(f, {k / 4.0}), samples[k]) << k;
}

// ---- Cubic ------------------------------------------------------------------

TEST(GSampledFunction, CubicSegmentIsExactForStraightLines) {
    // The curve's x(t) is the cubic Bezier with controls 0, 0.2686, 0.7314, 1,
    // which the inner control values equal for samples on a straight line:
    // such samples are reproduced at every position, not only at the ends.
    for (double u : {0.0, 0.1, 0.25, 0.5, 0.8, 0.999}) {
        // The arguments are the position, y0, y1, y-1, y2, y-2, y3. Only the fraction of the
        // position counts, so 7 + u acts like u. For this line the first inner control is 0.2677 *
        // (1 + 1) - 0.0667 * (2 + 2) = 0.2686, the same as the control of x(t), so the value
        // equals the position.
        EXPECT_NEAR(GSampledFunction::CubicSegment(7 + u, 0, 1, -1, 2, -2, 3), u, 1e-12) << u;
        // The same with a falling line: y0 = 5 and a step of -2, which runs through 7 and 9 on the
        // left and 1 and -1 on the right.
        EXPECT_NEAR(GSampledFunction::CubicSegment(u, 5, 3, 7, 1, 9, -1), 5 - 2 * u, 1e-12) << u;
    }
    // A whole position has the fraction 0, so y0 comes back exactly whatever the other samples
    // are.
    EXPECT_EQ(GSampledFunction::CubicSegment(2.0, 4, 8, 1, 3, 6, 2), 4.0);
}

TEST(GSampledFunction, CubicSegmentByHand) {
    // In the middle of the cell t = 1/2 (x(1/2) = 1/2), so the value is
    // (y0 + 3 p1 + 3 p2 + y1) / 8.
    // y0 0, y1 1, others 0: p1 = 0.2677, p2 = 1, value 0.6003875.
    EXPECT_NEAR(GSampledFunction::CubicSegment(0.5, 0, 1, 0, 0, 0, 0), 0.6003875, 1e-12);
    // y0 0, y1 1, y-1 2, y2 3, y-2 4, y3 5: p1 = -0.2677 + 0.0667 = -0.201,
    // p2 = 1 - 0.8031 + 0.2001 = 0.397, value (0.588 + 1) / 8 = 0.1985.
    EXPECT_NEAR(GSampledFunction::CubicSegment(3.5, 0, 1, 2, 3, 4, 5), 0.1985, 1e-12);
}

TEST(GSampledFunction, CubicFollowsAStraightLineInsideTheTable) {
    // Samples 1, 3, 5, ... on [0, 7]: cells with two neighbours on either
    // side give the line itself.
    GSampledFunction f = MakeTable(Doubles({0, 7}), Doubles({0, 100}), Doubles({1, 3, 5, 7, 9, 11, 13, 15}),
                                   Ints({8}), Doubles({0, 100}), 3);
    // A cell starting at i uses the samples i - 2 to i + 3. With 8 samples that holds for i from 2
    // to 4, hence positions from 2.0 to just under 5.
    for (double x : {2.0, 2.3, 3.5, 4.9, 4.999}) EXPECT_NEAR(Eval1(f, {x}), 2 * x + 1, 1e-9) << x;
}

TEST(GSampledFunction, CubicOnTablesOfFewerThanFourSamples) {
    // Neighbours beyond a small table are brought into it: a single sample
    // is a constant, two samples are symmetric about the middle of the cell,
    // and the samples themselves come back at their grid points.
    GSampledFunction one = MakeTable(Doubles({0, 1}), Doubles({0, 10}), Doubles({6}), Ints({1}), Doubles({0, 10}), 3);
    for (double x : {0.0, 0.4, 1.0}) EXPECT_EQ(Eval1(one, {x}), 6.0);

    GSampledFunction two = MakeTable(Doubles({0, 1}), Doubles({0, 10}), Doubles({2, 6}), Ints({2}), Doubles({0, 10}), 3);
    EXPECT_EQ(Eval1(two, {0}), 2.0);
    EXPECT_EQ(Eval1(two, {1}), 6.0);
    EXPECT_NEAR(Eval1(two, {0.5}), 4.0, 1e-12);
    // Symmetry about the middle means that values at mirrored positions add up to 2 + 6.
    EXPECT_NEAR(Eval1(two, {0.25}) + Eval1(two, {0.75}), 8.0, 1e-9);

    GSampledFunction three =
        MakeTable(Doubles({0, 2}), Doubles({0, 10}), Doubles({1, 5, 2}), Ints({3}), Doubles({0, 10}), 3);
    EXPECT_EQ(Eval1(three, {0}), 1.0);
    EXPECT_EQ(Eval1(three, {1}), 5.0);
    EXPECT_EQ(Eval1(three, {2}), 2.0);
    // No exact values are claimed between these samples. Clipping already keeps numbers in the
    // range, so the check is mainly that brought-in neighbours do not produce NaN.
    for (double x : {0.2, 0.9, 1.4, 1.99}) {
        const double v = Eval1(three, {x});
        EXPECT_TRUE(std::isfinite(v) && v >= 0 && v <= 10) << x << " gave " << v;
    }

    // Two inputs of two samples each, cubic along both: the four corners.
    GSampledFunction square = MakeTable(Doubles({0, 1, 0, 1}), Doubles({0, 10}), Doubles({1, 2, 3, 4}),
                                        Ints({2, 2}), Doubles({0, 10}), 3);
    EXPECT_EQ(Eval(square, {0, 0})[0], 1.0);
    EXPECT_EQ(Eval(square, {1, 0})[0], 2.0);
    EXPECT_EQ(Eval(square, {0, 1})[0], 3.0);
    EXPECT_EQ(Eval(square, {1, 1})[0], 4.0);
    // By symmetry along both inputs the centre is the mean of 1, 2, 3 and 4.
    EXPECT_NEAR(Eval(square, {0.5, 0.5})[0], 2.5, 1e-12);
}

TEST(GSampledFunction, ManySingleSampleInputsStayCheap) {
    // 32 inputs of one sample each: every neighbour is the same sample, so an
    // evaluation reads it once per input instead of 6^32 times.
    GTable<double> domain;
    GTable<int32_t> sizes;
    for (int32_t i = 0; i < GSampledFunction::kMaxInputs; ++i) {
        domain.Append(0);
        domain.Append(1);
        sizes.Append(1);
    }
    // Order 1 is at risk as well: two neighbours per input would make 2^32 corners.
    for (int32_t order : {1, 3}) {
        GSampledFunction f = MakeTable(domain, Doubles({0, 1}), Doubles({0.25}), sizes, Doubles({0, 1}), order);
        GTable<double> in;
        // The input values do not matter: with one sample per input every position leads to that
        // sample.
        in.SetCount(GSampledFunction::kMaxInputs);
        GTable<double> out;
        f.Evaluate(in, out);
        ASSERT_EQ(out.Count(), 1);
        EXPECT_EQ(out[0], 0.25);
    }
}

// ---- Encode, decode and range ------------------------------------------------

TEST(GSampledFunction, EncodeBeyondTheTableReadsTheLastSample) {
    GSampledFunction f =
        MakeTable(Doubles({0, 1}), Doubles({0, 10}), Doubles({1, 2, 3}), Ints({3}), Doubles({0, 10}));
    // Input 1 encodes to 5 and 0.5 to 2.5, both beyond the last index 2, so they read sample 3.
    // Input 0.2 encodes to 1 and reads sample 2.
    f.SetEncode(Doubles({0, 5}));
    EXPECT_EQ(Eval1(f, {1}), 3.0);
    EXPECT_EQ(Eval1(f, {0.5}), 3.0);
    EXPECT_EQ(Eval1(f, {0.2}), 2.0);
    // Now 0 encodes to -4 and 0.5 to -1, both before the table, so the first sample is read.
    f.SetEncode(Doubles({-4, 2}));
    EXPECT_EQ(Eval1(f, {0}), 1.0);
    EXPECT_EQ(Eval1(f, {0.5}), 1.0);
    // A reversed encode reads the table backwards.
    f.SetEncode(Doubles({2, 0}));
    EXPECT_EQ(Eval1(f, {0}), 3.0);
    EXPECT_EQ(Eval1(f, {1}), 1.0);
}

TEST(GSampledFunction, DecodedValuesAreClippedToTheRange) {
    GSampledFunction f =
        MakeTable(Doubles({0, 1}), Doubles({0, 1}), Doubles({0.8, 0.1}), Ints({2}), Doubles({0, 1}));
    // The decode pair is wider than the range: 0.8 becomes -1 + 0.8 * 3 = 1.4 and 0.1 becomes
    // -0.7, and the range pulls them back to 1 and 0.
    f.SetDecode(Doubles({-1, 2}));
    EXPECT_EQ(Eval1(f, {0}), 1.0);  // 1.4
    EXPECT_EQ(Eval1(f, {1}), 0.0);  // -0.7
    GTable<double> at;
    // Reading by index clips to the range in the same way.
    f.EvaluateAtIndices(Doubles({0}), at);
    EXPECT_EQ(at[0], 1.0);
}

TEST(GSampledFunction, DegenerateDataStaysInTheRange) {
    // NaN samples, an empty sample range and an empty domain give values in
    // the range instead of NaN.
    GSampledFunction nanSample =
        MakeTable(Doubles({0, 1}), Doubles({2, 3}), Doubles({kNaN, 2.5}), Ints({2}), Doubles({2, 3}));
    // A NaN result becomes the lower end of the range, while the sound sample next to it is
    // unaffected at its own grid point.
    EXPECT_EQ(Eval1(nanSample, {0}), 2.0);
    EXPECT_EQ(Eval1(nanSample, {1}), 2.5);

    GSampledFunction flatSamples =
        MakeTable(Doubles({0, 1}), Doubles({2, 3}), Doubles({5, 5}), Ints({2}), Doubles({5, 5}));
    // A sample range of no width would mean dividing by zero; the value decodes to the lower end
    // instead.
    EXPECT_EQ(Eval1(flatSamples, {0.5}), 2.0);

    GSampledFunction pointDomain =
        MakeTable(Doubles({1, 1}), Doubles({0, 10}), Doubles({4, 8}), Ints({2}), Doubles({0, 10}));
    // A domain of one point has no width either, and its input goes to the start of the table.
    EXPECT_EQ(Eval1(pointDomain, {1}), 4.0);
}

TEST(GSampledFunction, EvaluateAtIndicesTruncatesAndStaysInTheTable) {
    GSampledFunction f = MakeTable(Doubles({0, 1, 0, 1}), Doubles({0, 100}), Doubles({0, 10, 20, 30, 40, 50}),
                                   Ints({3, 2}), Doubles({0, 100}));
    struct Case {
        double i, j, expected;
    };
    // The value is 10 * (i + 3j) after each index is truncated and brought into the table: {1.9,
    // 1} reads index 1 + 3 = 4, which is 40. NaN counts as index 0. The infinities and 2e10 do not
    // fit an int32_t, so they have to be limited before the conversion.
    const Case cases[] = {
        {0, 0, 0},   {2, 0, 20},  {1.9, 1, 40},   {0.99, 0.99, 0}, {-0.5, 1, 30},
        {-3, 0, 0},  {99, 7, 50}, {kNaN, 1, 30},  {kInf, -kInf, 20}, {2e10, 0, 20},
    };
    for (const Case& c : cases) {
        GTable<double> out;
        f.EvaluateAtIndices(Doubles({c.i, c.j}), out);
        ASSERT_EQ(out.Count(), 1);
        EXPECT_EQ(out[0], c.expected) << c.i << ", " << c.j;
    }
}

TEST(GSampledFunction, InputAndOutputMayBeOneTable) {
    GSampledFunction f = MakeTable(Doubles({0, 1, 0, 1}), Doubles({0, 100, 0, 100, 0, 100}),
                                   Doubles({0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32}), Ints({2, 2}),
                                   Doubles({0, 100, 0, 100, 0, 100}));
    GTable<double> values = Doubles({1, 1});
    // The result has three values and the input two, so both inputs must be read before the table
    // is resized or written. Input (1, 1) selects the fourth group of three.
    f.Evaluate(values, values);
    EXPECT_EQ(Values(values), (std::vector<double>{30, 31, 32}));
}

// ---- Refusals ---------------------------------------------------------------

TEST(GSampledFunction, InconsistentTablesAreRefused) {
    const GTable<double> domain = Doubles({0, 1, 0, 1});
    const GTable<double> range = Doubles({0, 1});
    const GTable<double> four = Doubles({0, 0.2, 0.4, 0.6});
    struct Case {
        const char* what;
        GSampledFunction f;
    };
    std::vector<Case> cases;
    // Building a bad table succeeds; the refusal is expected from the evaluation in the loop
    // below.
    cases.push_back({"too few samples", MakeTable(domain, range, Doubles({0, 1, 2}), Ints({2, 2}), range)});
    cases.push_back({"a size of 0", MakeTable(domain, range, four, Ints({4, 0}), range)});
    // The product of -2 and -2 is 4, which matches the number of samples, so each size has to be
    // checked on its own.
    cases.push_back({"a negative size", MakeTable(domain, range, four, Ints({-2, -2}), range)});
    cases.push_back({"one size for two inputs", MakeTable(domain, range, four, Ints({4}), range)});
    cases.push_back({"no sample range", MakeTable(domain, range, four, Ints({2, 2}), GTable<double>())});
    cases.push_back({"samples but no sizes", MakeTable(domain, range, four, GTable<int32_t>(), range)});
    // A grid of 2^48 points over four samples: the count must not wrap.
    cases.push_back({"sizes that overflow",
                     MakeTable(Doubles({0, 1, 0, 1, 0, 1}), range, four, Ints({65536, 65536, 65536}), range)});
    cases.push_back({"sizes that wrap to a small product",
                     MakeTable(domain, range, four, Ints({65536, 65536 + 1}), range)});
    {
        GSampledFunction f = MakeTable(domain, range, four, Ints({2, 2}), range);
        // Two inputs need four encode values. The setter takes the short table and the evaluation
        // refuses it.
        f.SetEncode(Doubles({0, 1}));
        cases.push_back({"a short encode", f});
    }
    {
        GSampledFunction f = MakeTable(domain, range, four, Ints({2, 2}), range);
        f.SetDecode(Doubles({0}));
        cases.push_back({"a short decode", f});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        GTable<double> out;
        ExpectRefused([&] { c.f.Evaluate(Doubles({0.5, 0.5}), out); });
        // Reading by index refuses every one of these tables too, even the one with a short
        // encode, although it is given indices directly.
        ExpectRefused([&] { c.f.EvaluateAtIndices(Doubles({0, 0}), out); });
    }

    // A fixed table works again.
    GSampledFunction f = MakeTable(domain, range, four, Ints({2, 0}), range);
    ExpectRefused([&] { Eval(f, {0, 0}); });
    // A refusal leaves the function usable: the table is checked again at the next evaluation, so
    // correcting the sizes is enough.
    f.SetSizes(Ints({2, 2}));
    EXPECT_EQ(Eval(f, {1, 1})[0], 0.6);
}

TEST(GSampledFunction, TooFewInputsAreRefused) {
    GSampledFunction f = MakeTable(Doubles({0, 1, 0, 1}), Doubles({0, 1}), Doubles({0, 0.2, 0.4, 0.6}),
                                   Ints({2, 2}), Doubles({0, 1}));
    ExpectRefused([&] { Eval(f, {0.5}); });
    GTable<double> out;
    ExpectRefused([&] { f.EvaluateAtIndices(Doubles({1}), out); });
}

TEST(GSampledFunction, TooManyInputsAreRefused) {
    GTable<double> domain;
    // The <= adds one input more than the limit.
    for (int32_t i = 0; i <= GSampledFunction::kMaxInputs; ++i) {
        domain.Append(0);
        domain.Append(1);
    }
    GSampledFunction f;
    // Unlike a mismatch of sizes, this is refused by the setter itself, and the function keeps the
    // empty domain it had.
    ExpectRefused([&] { f.SetDomain(domain); });
    EXPECT_EQ(f.GetInputCount(), 0);

    FormulaFunction wide(domain, Doubles({0, 1}), [](const double*, double* out) { out[0] = 0; });
    // With size 1 the grid would have a single point, so the number of inputs is the only reason
    // to refuse.
    ExpectRefused([&] { GSampledFunction g(wide, 1); });
}

TEST(GSampledFunction, TabulatingRefusesUnholdableSizes) {
    FormulaFunction source(Doubles({0, 1, 0, 1, 0, 1}), Doubles({0, 1, 0, 1}),
                           [](const double*, double* out) { out[0] = out[1] = 0; });
    ExpectRefused([&] { GSampledFunction f(source, 0); });
    ExpectRefused([&] { GSampledFunction f(source, -5); });
    ExpectRefused([&] { GSampledFunction f(source, 2048); });  // 2^33 points
    // 2^31 values is one more than the largest int32_t, while the 2^30 points alone would still
    // fit.
    ExpectRefused([&] { GSampledFunction f(source, 1024); });  // 2^30 points, 2^31 values
    // Two sizes for three inputs.
    ExpectRefused([&] { GSampledFunction f(source, Ints({4, 4})); });
    ExpectRefused([&] { GSampledFunction f(source, Ints({4, 0, 4})); });
    EXPECT_EQ(source.Calls(), 0);  // refused before any sample was taken
}

TEST(GSampledFunction, TabulatingRefusesAFunctionThatGivesTooFewOutputs) {
    // Its range announces two outputs but Evaluate gives one. Tabulating must compare the count it
    // gets with the range before it reads the second value.
    class Short : public ovtest::FormulaFunction {
    public:
        Short() : FormulaFunction(Doubles({0, 1}), Doubles({0, 1, 0, 1}), [](const double*, double*) {}) {}
        void Evaluate(const GTable<double>&, GTable<double>& out) const override { out.SetCount(1); }
    };
    Short source;
    ExpectRefused([&] { GSampledFunction f(source, 3); });
}

TEST(GSampledFunction, TabulatingAConstant) {
    // No inputs: one grid point.
    FormulaFunction source(GTable<double>(), Doubles({0, 1, 0, 10}), [](const double*, double* out) {
        out[0] = 0.5;
        out[1] = 7;
    });
    // The size 4 applies to no input, and a product over no sizes is 1, so the source is called
    // once.
    GSampledFunction f(source, 4);
    EXPECT_EQ(source.Calls(), 1);
    EXPECT_EQ(Eval(f, {}), (std::vector<double>{0.5, 7}));
}

}  // namespace
