// The rasteriser's evaluators of sampled, exponential and stitching
// functions, made directly from their data.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FunctionTypes.h"
#include "RasterFunctionTestSupport.h"

using VOZOrivu::Function;
using VOZOrivu::Private::FunctionType0;
using VOZOrivu::Private::FunctionType2;
using VOZOrivu::Private::FunctionType3;
using rfntest::Constant;
using rfntest::Exponential;
using rfntest::Many;
using rfntest::One;
using rfntest::Sampled;
using rfntest::ThrownText;

namespace {

// Builds the function from its data without setting it up, so a test can still change a field or
// watch SetUp refuse it. Valid data has one bound fewer than functions and an Encode pair for each
// function. No Range is set here.
std::shared_ptr<FunctionType3> Stitching(std::vector<std::shared_ptr<Function>> functions, std::vector<double> bounds,
                                         std::vector<double> encode, std::vector<double> domain = {0, 1}) {
    auto f = std::make_shared<FunctionType3>();
    f->functions = std::move(functions);
    f->bounds = std::move(bounds);
    f->encode = std::move(encode);
    f->domain = std::move(domain);
    return f;
}

// The natural cubic spline of unit spacing through y, at e, by solving the
// full tridiagonal system (an independent check of the sweep).
double NaturalSpline(const std::vector<double>& y, double e) {
    const size_t s = y.size();
    std::vector<std::vector<double>> a(s, std::vector<double>(s + 1, 0.0));
    // The first and last rows say that the second derivative is zero at the ends, which is what
    // makes the spline natural.
    a[0][0] = 1.0;
    a[s - 1][s - 1] = 1.0;
    for (size_t i = 1; i + 1 < s; ++i) {
        a[i][i - 1] = 1.0;
        a[i][i] = 4.0;
        a[i][i + 1] = 1.0;
        // The extra column is the right-hand side, six times the second difference. For 0, 0.8,
        // 0.2 it is 6 * (0.2 - 1.6 + 0) = -8.4.
        a[i][s] = 6.0 * (y[i + 1] - 2.0 * y[i] + y[i - 1]);
    }
    for (size_t c = 0; c < s; ++c) {
        // Clears the column above and below the diagonal, so no back substitution is needed. No
        // row exchange is needed either: the 4 on the diagonal outweighs its two neighbours of 1,
        // so a pivot cannot become zero.
        for (size_t r = 0; r < s; ++r) {
            if (r == c || a[r][c] == 0.0) continue;
            const double k = a[r][c] / a[c][c];
            // Starting at column c is enough, since the pivot row is already zero to the left of
            // it.
            for (size_t j = c; j <= s; ++j) a[r][j] -= k * a[c][j];
        }
    }
    std::vector<double> m(s);
    for (size_t i = 0; i < s; ++i) m[i] = a[i][s] / a[i][i];
    // At 1.2 this gives sample 1 with t = 0.2 and u = 0.8.
    const size_t lo = static_cast<size_t>(e);
    const double t = e - static_cast<double>(lo);
    const double u = 1.0 - t;
    // The first two terms are the straight line between the samples, the rest bends it. For 0,
    // 0.8, 0.2, 0.9, 0.1 at 1.2 the line gives 0.68 and the spline about 0.7114, so a linear
    // result could not pass for a cubic one.
    return u * y[lo] + t * y[lo + 1] + ((u * u * u - u) * m[lo] + (t * t * t - t) * m[lo + 1]) / 6.0;
}

}  // namespace

TEST(RasterFunctionEvaluationTest, EdgeCases) {
    // Over a Domain of [0 1] these lie at 0, 0.25, 0.5, 0.75 and 1, so 0.3 is position 1.2.
    const std::vector<double> five = {0.0, 0.8, 0.2, 0.9, 0.1};
    struct Case {
        const char* name;
        // A maker instead of a finished object, so that each case builds its function inside its
        // own trace.
        std::function<std::shared_ptr<Function>()> make;
        double x;
        std::vector<double> expected;
    };
    // In the stitching cases a bound belongs to the interval above it: with Bounds [0.5 0.5] the
    // point 0.5 skips the empty middle interval and gets 0.7. A bound at an end of the Domain
    // leaves an empty interval that is dropped, so with Bounds [1] the point 1 still uses the
    // first function and gives 1, not 0.7. Encode then maps the interval: 0.75 is halfway through
    // [0.5 1], and Encode [1 0] turns that into 0.5.
    const std::vector<Case> cases = {
        {"Size [2] at 0.25", [] { return Sampled({0, 1}, {0, 1}, {2}, {0, 1}); }, 0.25, {0.25}},
        {"Size [2] at 1", [] { return Sampled({0, 1}, {0, 1}, {2}, {0, 1}); }, 1.0, {1.0}},
        {"Size [2] at 2, clipped", [] { return Sampled({0, 1}, {0, 1}, {2}, {0, 1}); }, 2.0, {1.0}},
        {"Size [2] at -1, clipped", [] { return Sampled({0, 1}, {0, 1}, {2}, {0, 1}); }, -1.0, {0.0}},
        // A cubic through 0, 1, 0 would rise above 0.5 at a quarter.
        {"Order 3, Size 3: linear", [] { return Sampled({0, 1}, {0, 1}, {3}, {0, 1, 0}, 3); }, 0.25, {0.5}},
        {"Order 3, Size 5 at sample 1", [five] { return Sampled({0, 1}, {0, 1}, {5}, five, 3); }, 0.25, {0.8}},
        {"Order 3, Size 5 at sample 3", [five] { return Sampled({0, 1}, {0, 1}, {5}, five, 3); }, 0.75, {0.9}},
        {"Order 3, Size 5 between", [five] { return Sampled({0, 1}, {0, 1}, {5}, five, 3); }, 0.3,
         {NaturalSpline(five, 1.2)}},
        {"Order 3, Size 5 at the end", [five] { return Sampled({0, 1}, {0, 1}, {5}, five, 3); }, 1.0, {0.1}},
        {"Decode [1 0]",
         [] {
             auto f = Sampled({0, 1}, {0, 1}, {2}, {0, 1});
             // Decode works on the interpolated value: 0.25 becomes 1 + 0.25 * (0 - 1) = 0.75.
             f->decode = {1, 0};
             return f;
         },
         0.25, {0.75}},
        {"Encode [1 0]",
         [] {
             auto f = Sampled({0, 1}, {0, 1}, {2}, {0, 1});
             // Encode works on the input instead: 0.25 becomes sample position 0.75. The two
             // samples 0 and 1 make the result the same as for the reversed Decode.
             f->encode = {1, 0};
             return f;
         },
         0.25, {0.75}},
        // Intervals of no width that are no fault: a constant position.
        {"Encode [1 1]",
         [] {
             auto f = Sampled({0, 1}, {0, 1}, {3}, {0, 0.5, 1});
             // Whatever the input, the position is 1, so the middle sample is the answer.
             f->encode = {1, 1};
             return f;
         },
         0.9, {0.5}},
        {"type 3, Bounds [0.5 0.5] at the bound",
         [] { return Stitching({Constant(0.2), Constant(0.4), Constant(0.7)}, {0.5, 0.5}, {0, 1, 0, 1, 0, 1}); }, 0.5,
         {0.7}},
        {"type 3, Encode [0.5 0.5]", [] { return Stitching({Exponential({0}, {1}, 1.0)}, {}, {0.5, 0.5}); }, 0.9, {0.5}},
        {"Domain [2 4], Range [10 20]", [] { return Sampled({2, 4}, {10, 20}, {2}, {0, 1}); }, 3.0, {15.0}},
        {"two outputs", [] { return Sampled({0, 1}, {0, 1, 0, 1}, {2}, {0, 1, 1, 0}); }, 0.25, {0.25, 0.75}},
        {"type 2, N 2", [] { return Exponential({0}, {1}, 2.0); }, 0.5, {0.25}},
        {"type 2, N 1", [] { return Exponential({0}, {1}, 1.0); }, 0.5, {0.5}},
        {"type 2, defaults", [] { return Exponential({}, {}, 1.0); }, 0.3, {0.3}},
        {"type 2, three outputs", [] { return Exponential({0, 1, 0.5}, {1, 0, 0.5}, 1.0); }, 0.25, {0.25, 0.75, 0.5}},
        {"type 3, Bounds [0.5] below", [] { return Stitching({Constant(0.2), Constant(0.7)}, {0.5}, {0, 1, 0, 1}); },
         0.49, {0.2}},
        {"type 3, Bounds [0.5] at the bound",
         [] { return Stitching({Constant(0.2), Constant(0.7)}, {0.5}, {0, 1, 0, 1}); }, 0.5, {0.7}},
        {"type 3, Bounds [0]: one function over [0 1]",
         [] { return Stitching({Constant(0.2), Exponential({0}, {1}, 1.0)}, {0}, {0, 1, 1, 0}); }, 0.25, {0.75}},
        {"type 3, Bounds [1]: the last one goes",
         [] { return Stitching({Exponential({0}, {1}, 1.0), Constant(0.7)}, {1}, {0, 1, 0, 1}); }, 1.0, {1.0}},
        {"type 3, Encode maps the interval",
         [] { return Stitching({Constant(0.2), Exponential({0}, {1}, 1.0)}, {0.5}, {0, 1, 1, 0}); }, 0.75, {0.5}},
        {"type 3, Range clips", [] {
             auto f = Stitching({Exponential({0}, {1}, 1.0)}, {}, {0, 1});
             // The sub-function gives 0.8, which the stitching function's own Range cuts to 0.5.
             f->range = {0, 0.5};
             return f;
         }, 0.8, {0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Function> f = c.make();
        f->SetUp();
        // The number of outputs is read after SetUp, and has to be right before the results are
        // indexed below.
        ASSERT_EQ(f->n, static_cast<int32_t>(c.expected.size()));
        const std::vector<double> one = One(*f, c.x);
        const std::vector<double> many = Many(*f, {c.x});
        for (size_t j = 0; j < c.expected.size(); ++j) {
            EXPECT_NEAR(one[j], c.expected[j], 1e-12);
            // The single and the batch evaluation must agree exactly, while the expected value has
            // a small tolerance for rounding.
            EXPECT_EQ(many[j], one[j]);
        }
    }
}

// SetUp alters the lists of the function itself: intervals of no width at either end of the Domain
// are removed together with their bounds.
TEST(RasterFunctionEvaluationTest, StitchingTrimsEmptyEndIntervals) {
    auto f = Stitching({Constant(0.1), Constant(0.2), Constant(0.3), Constant(0.4)}, {0, 0.5, 1.0000000001},
                       {0, 1, 0, 1, 0, 1, 0, 1});
    // 1.0000000001 lies above the Domain: refused before any trimming.
    EXPECT_EQ(ThrownText([&] { f->SetUp(); }), "Invalid Bounds array in type 3 function");
    // Bounds 0 and 1 coincide with the Domain's ends, so the first and last functions have no
    // width. What remains is 0.2 below 0.5 and 0.3 from 0.5 on.
    f = Stitching({Constant(0.1), Constant(0.2), Constant(0.3), Constant(0.4)}, {0, 0.5, 1}, {0, 1, 0, 1, 0, 1, 0, 1});
    f->SetUp();
    ASSERT_EQ(f->functions.size(), 2u);
    EXPECT_EQ(f->bounds, std::vector<double>({0.5}));
    // At the very ends the remaining neighbours answer, not the dropped functions with 0.1 and
    // 0.4.
    EXPECT_EQ(One(*f, 0.0)[0], 0.2);
    EXPECT_EQ(One(*f, 1.0)[0], 0.3);
}

// The answer depends on the type and data, not on whether the values happen to form a line.
TEST(RasterFunctionEvaluationTest, Linearity) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Function>()> make;
        bool linear;
    };
    // For one input the steps between samples are compared output by output: 0.5 and 0.50009 pass
    // as even, 0.5 and 0.4 do not. Samples of several outputs are interleaved, so the second
    // output of the fourth case runs 0, 0.1, 1. With two inputs, two samples along each count as
    // linear, but three along one do not, even if the samples are all zero. A stitching function
    // is not linear even with a single constant part.
    const std::vector<Case> cases = {
        {"even steps", [] { return Sampled({0, 1}, {0, 1}, {3}, {0, 0.5, 1}); }, true},
        {"steps within 0.0001", [] { return Sampled({0, 1}, {0, 1}, {3}, {0, 0.5, 1.00009}); }, true},
        {"uneven steps", [] { return Sampled({0, 1}, {0, 1}, {3}, {0, 0.5, 0.9}); }, false},
        {"second output uneven", [] { return Sampled({0, 1}, {0, 1, 0, 1}, {3}, {0, 0, 0.5, 0.1, 1, 1}); }, false},
        {"two inputs of 2 samples", [] { return Sampled({0, 1, 0, 1}, {0, 1}, {2, 2}, {0, 1, 1, 0}); }, true},
        {"two inputs, one of 3 samples", [] { return Sampled({0, 1, 0, 1}, {0, 1}, {3, 2}, {0, 0, 0, 0, 0, 0}); }, false},
        {"type 2, N 1", [] { return Exponential({0}, {1}, 1.0); }, true},
        {"type 2, N 2", [] { return Exponential({0}, {1}, 2.0); }, false},
        {"type 3", [] { return Stitching({Constant(0.5)}, {}, {0, 1}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Function> f = c.make();
        f->SetUp();
        EXPECT_EQ(f->IsLinear(), c.linear);
    }
}

// Checks the order of the samples and the reduction over inputs, first with plain interpolation
// and then with a cubic along either input.
TEST(RasterFunctionEvaluationTest, SeveralInputs) {
    // Samples of x + 2y + 4z over a 3 x 2 x 4 grid, scaled into [0, 1]:
    // multilinear interpolation reproduces the plane everywhere.
    std::vector<double> samples;
    // The first input varies fastest in the sample data, so x is the innermost loop. The largest
    // sum is 1 + 2 + 4 = 7, hence the division.
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) samples.push_back((x / 2.0 + 2 * y + 4 * z / 3.0) / 7.0);
    // With no Decode set, samples are spread over the Range, so [0 7] undoes the division by 7.
    // Sizes 3, 2 and 4 all differ, so mixing up two inputs would show.
    auto plane = Sampled({0, 1, 0, 1, 0, 1}, {0, 7}, {3, 2, 4}, samples);
    plane->SetUp();
    EXPECT_EQ(plane->m, 3);
    for (const std::vector<double>& p : std::vector<std::vector<double>>{
             {0, 0, 0}, {1, 1, 1}, {0.3, 0.6, 0.9}, {0.75, 0.2, 0.45}, {2, -1, 0.5}}) {
        // The last point lies outside the Domain: (2, -1, 0.5) is clipped to (1, 0, 0.5), where
        // the plane is 1 + 0 + 2 = 3.
        const double x = std::min(std::max(p[0], 0.0), 1.0);
        const double y = std::min(std::max(p[1], 0.0), 1.0);
        const double z = std::min(std::max(p[2], 0.0), 1.0);
        EXPECT_NEAR(Many(*plane, p)[0], x + 2 * y + 4 * z, 1e-12);
    }

    // Cubic along the first input and the same along the second: the
    // two-input reduction gives the one-input spline.
    const std::vector<double> five = {0.0, 0.8, 0.2, 0.9, 0.1};
    // Two equal rows of five: the second input has no influence, so any value of it, here 0.4,
    // must give the one-input spline.
    std::vector<double> twice = five;
    twice.insert(twice.end(), five.begin(), five.end());
    auto two = Sampled({0, 1, 0, 1}, {0, 1}, {5, 2}, twice, 3);
    auto one = Sampled({0, 1}, {0, 1}, {5}, five, 3);
    two->SetUp();
    one->SetUp();
    for (double x : {0.0, 0.1, 0.3, 0.55, 0.8, 1.0}) {
        EXPECT_NEAR(Many(*two, {x, 0.4})[0], One(*one, x)[0], 1e-12) << x;
    }
    // And cubic along the second input, the one that varies slowest.
    std::vector<double> across;
    // Each value is written twice because the first input, of two samples, varies fastest. The
    // data runs 0, 0, 0.8, 0.8 and so on, and is constant along the first input.
    for (double v : five) {
        across.push_back(v);
        across.push_back(v);
    }
    auto slow = Sampled({0, 1, 0, 1}, {0, 1}, {2, 5}, across, 3);
    slow->SetUp();
    for (double y : {0.0, 0.3, 0.55, 1.0}) EXPECT_NEAR(Many(*slow, {0.7, y})[0], One(*one, y)[0], 1e-12) << y;
}

// The texts are compared whole, so the wording of a refusal is part of what is tested. An empty
// required list counts as missing, while lists whose lengths or values do not fit together count
// as inconsistent.
TEST(RasterFunctionEvaluationTest, SetUpRefusals) {
    // Two samples along each of 17 inputs need 2 to the 17th values. With all of them present, a
    // shortage of samples cannot be the cause of the refusal.
    std::vector<double> samples17(static_cast<size_t>(1) << 17, 0.5);
    std::vector<double> domain17;
    for (int i = 0; i < 17; ++i) domain17.insert(domain17.end(), {0, 1});
    // Forty inputs of Size 1 need just one sample, which the case supplies, so here too the sample
    // count is in order.
    std::vector<double> domain40;
    for (int i = 0; i < 40; ++i) domain40.insert(domain40.end(), {0, 1});
    const std::string missing0 = "Type 0 function data missing";
    const std::string inconsistent0 = "Inconsistent type 0 function data";
    const std::string inconsistent3 = "Inconsistent type 3 function data";
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Function>()> make;
        std::string text;
    };
    // Most cases spoil one thing in otherwise matching data. Size [3] with two outputs needs six
    // samples and gets five; two stitched functions need one bound and four Encode values. Bounds
    // must not decrease or leave the Domain, though equal bounds are accepted elsewhere in these
    // tests.
    const std::vector<Case> cases = {
        {"no Domain", [] { return Sampled({}, {0, 1}, {2}, {0, 1}); }, missing0},
        {"no Range", [] { return Sampled({0, 1}, {}, {2}, {0, 1}); }, missing0},
        {"no Size", [] { return Sampled({0, 1}, {0, 1}, {}, {0, 1}); }, missing0},
        {"no samples", [] { return Sampled({0, 1}, {0, 1}, {2}, {}); }, missing0},
        {"Encode of 4 for one input",
         [] {
             auto f = Sampled({0, 1}, {0, 1}, {2}, {0, 1});
             // One input takes one pair, so four values are too many.
             f->encode = {0, 1, 0, 1};
             return f;
         },
         inconsistent0},
        {"Decode of 1",
         [] {
             auto f = Sampled({0, 1}, {0, 1}, {2}, {0, 1});
             // Decode needs a pair for each output.
             f->decode = {0};
             return f;
         },
         inconsistent0},
        {"Order 2", [] { return Sampled({0, 1}, {0, 1}, {2}, {0, 1}, 2); }, "Invalid type 0 function order"},
        // What the evaluation would read out of range or divide by zero on.
        {"Size of two values for one input", [] { return Sampled({0, 1}, {0, 1}, {2, 2}, {0, 1, 0, 1}); },
         inconsistent0},
        {"Size of one value for two inputs", [] { return Sampled({0, 1, 0, 1}, {0, 1}, {2}, {0, 1, 0, 1}); },
         inconsistent0},
        {"fewer samples than Size", [] { return Sampled({0, 1}, {0, 1, 0, 1}, {3}, {0, 1, 0, 1, 0}); }, inconsistent0},
        {"Range of one value", [] { return Sampled({0, 1}, {0}, {2}, {0, 1}); }, inconsistent0},
        {"Size 0", [] { return Sampled({0, 1}, {0, 1}, {0}, {0}); }, inconsistent0},
        {"Size -1", [] { return Sampled({0, 1}, {0, 1}, {-1}, {0}); }, inconsistent0},
        {"Domain [1 1]", [] { return Sampled({1, 1}, {0, 1}, {2}, {0, 1}); }, inconsistent0},
        {"17 inputs", [&] { return Sampled(domain17, {0, 1}, std::vector<int32_t>(17, 2), samples17); },
         inconsistent0},
        {"40 inputs of Size 1", [&] { return Sampled(domain40, {0, 1}, std::vector<int32_t>(40, 1), {0.5}); },
         inconsistent0},
        {"type 2 without Domain", [] { return Exponential({0}, {1}, 1.0, {}); }, "Type 2 function data missing"},
        {"type 2, Range of 4 for 3 outputs",
         [] { return Exponential({0, 0, 0}, {1, 1, 1}, 1.0, {0, 1}, {0, 1, 0, 1}); }, "Inconsistent type 2 Range data"},
        {"type 2, two inputs", [] { return Exponential({0}, {1}, 1.0, {0, 1, 0, 1}); },
         "Inconsistent type 2 function data"},
        {"type 2, C0 and C1 differ", [] { return Exponential({0, 0}, {1}, 1.0); }, "Inconsistent type 2 function data"},
        {"type 3 without Functions", [] { return Stitching({}, {}, {0, 1}); }, "Type 3 function data missing"},
        {"type 3 without Encode", [] { return Stitching({Constant(0)}, {}, {}); }, "Type 3 function data missing"},
        {"type 3 without Domain", [] { return Stitching({Constant(0)}, {}, {0, 1}, {}); },
         "Type 3 function data missing"},
        {"type 3, Encode of 2 for 2 functions", [] { return Stitching({Constant(0), Constant(1)}, {0.5}, {0, 1}); },
         inconsistent3},
        {"type 3, no Bounds for 2 functions", [] { return Stitching({Constant(0), Constant(1)}, {}, {0, 1, 0, 1}); },
         inconsistent3},
        {"type 3, Domain of 4", [] { return Stitching({Constant(0)}, {}, {0, 1}, {0, 1, 0, 1}); }, inconsistent3},
        {"type 3, Domain [1 1]", [] { return Stitching({Constant(0)}, {}, {0, 1}, {1, 1}); }, inconsistent3},
        {"type 3, Bounds [0.6 0.4]",
         [] { return Stitching({Constant(0), Constant(1), Constant(0)}, {0.6, 0.4}, {0, 1, 0, 1, 0, 1}); },
         "Invalid Bounds array in type 3 function"},
        {"type 3, a bound below the Domain", [] { return Stitching({Constant(0), Constant(1)}, {-0.5}, {0, 1, 0, 1}); },
         "Invalid Bounds array in type 3 function"},
        {"type 3, sub-functions of 1 and 2 outputs",
         [] {
             auto two = Exponential({0, 0}, {1, 1}, 1.0);
             // Valid by itself and set up beforehand, so the refusal can only come from joining it
             // with a function of one output.
             two->SetUp();
             return Stitching({Constant(0), two}, {0.5}, {0, 1, 0, 1});
         },
         "Inconsistent sub function array in type 3 function"},
        {"type 3, a sub-function of two inputs",
         [] {
             // The same data passes SetUp in the linearity test; it is refused here because a
             // stitching function hands its parts a single input.
             auto plane = Sampled({0, 1, 0, 1}, {0, 1}, {2, 2}, {0, 1, 1, 0});
             return Stitching({plane}, {}, {0, 1});
         },
         "Inconsistent sub function array in type 3 function"},
        {"type 3, a missing sub-function", [] { return Stitching({nullptr}, {}, {0, 1}); },
         "Inconsistent sub function array in type 3 function"},
        {"type 3, a sub-function's own refusal", [] { return Stitching({Sampled({0, 1}, {0, 1}, {2}, {0, 1}, 2)}, {}, {0, 1}); },
         "Invalid type 0 function order"},
        {"type 4 without a calculator", [] { return std::make_shared<VOZOrivu::Private::FunctionType4>(); },
         "Type 4 function not set up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Function> f = c.make();
        // SetUp of a stitching function also reaches its parts: the case with a sampled part of
        // Order 2 expects that part's own text to come through unchanged.
        EXPECT_EQ(ThrownText([&] { f->SetUp(); }), c.text);
    }
}

// A result that is not a number would otherwise spread into whatever is computed from it, so the
// evaluator must put a number in its place.
TEST(RasterFunctionEvaluationTest, ExponentialResultsAreNeverNaN) {
    struct Case {
        const char* name;
        std::vector<double> range;
        double x;
        double expected;
    };
    // (-0.5)^0.5 is not a number: the output becomes the Range's minimum, or
    // 0 without a Range. A finite result without a Range stands.
    const Case cases[] = {
        {"with a Range", {0.2, 0.8}, -0.5, 0.2},
        {"without a Range", {}, -0.5, 0.0},
        {"without a Range, a result above 1", {}, 4.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Domain [-1 4] lets both -0.5 and 4 through unclipped. With C0 = 0 and C1 = 1 the
        // result is the bare power, so 4 gives 2.
        auto f = Exponential({0}, {1}, 0.5, {-1, 4}, c.range);
        f->SetUp();
        EXPECT_EQ(One(*f, c.x)[0], c.expected);
    }
    // 0 to a negative power is infinite; C1 = C0 makes it 0 times infinity.
    auto f = Exponential({0.5}, {0.5}, -1.0, {0, 1});
    f->SetUp();
    const double v = One(*f, 0.0)[0];
    EXPECT_FALSE(std::isnan(v));
    // Only the interval is required, not a particular value: the 0.5 of C0 and a substituted 0
    // would both pass.
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 1.0);
}
