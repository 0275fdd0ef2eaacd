// The formula resolvers: function-based, axial and radial samples of a
// span, their root choices and their matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ColourValue.h"
#include "NumericUtilities.h"
#include "RasterFunctionTestSupport.h"
#include "Shading.h"
#include "ShadingType1Resolver.h"
#include "ShadingType2Resolver.h"
#include "ShadingType3Resolver.h"

using VOZOrivu::Function;
using VOZOrivu::Private::ShadingResolver;
using VOZOrivu::Private::ShadingType1Resolver;
using VOZOrivu::Private::ShadingType2Resolver;
using VOZOrivu::Private::ShadingType3Resolver;

// Named, not anonymous: the tests' helpers share one unity file.
namespace resolvertest {

const double kIdentity[6] = {1, 0, 0, 1, 0, 0};
// Radial samples lie at pixel centres: this puts the centre of pixel (x, y)
// at the user point (x, y).
const double kCentred[6] = {1, 0, 0, 1, 0.5, 0.5};

// The samples of row y at firstX, firstX + step, ... below endX.
std::vector<float> Samples(ShadingResolver& r, int32_t y, int32_t firstX, int32_t endX, int32_t step = 1,
                           int32_t components = 1) {
    const size_t n = static_cast<size_t>((endX - firstX + step - 1) / step);
    std::vector<float> out(n * static_cast<size_t>(components), -7.0f);
    r.resolve(y, firstX, endX, step, out.data(), out.data() + out.size(), components);
    return out;
}

// A function of two inputs that records where it was asked and answers
// them (and their sum) as its outputs.
class Recording : public Function {
public:
    explicit Recording(int32_t outputs, double offset = 0) : fOffset(offset) {
        m = 2;
        n = outputs;
        domain = {0, 1, 0, 1};
    }
    void SetUp() override {}
    void Evaluate(const double* in, double* out) const override {
        fAsked.push_back({in[0], in[1]});
        const double v[3] = {in[0], in[1], in[0] + in[1]};
        for (int32_t k = 0; k < n; ++k) out[k] = v[k % 3] + fOffset;
    }
    void EvaluateOne(double x, double* out) const override {
        const double in[2] = {x, 0};
        Evaluate(in, out);
    }
    bool IsLinear() const override { return true; }

    double fOffset;
    mutable std::vector<std::vector<double>> fAsked;
};

// The translation that puts user point (p, q) at the centre of pixel (0, 0).
std::vector<double> Shift(double p, double q) { return {1, 0, 0, 1, 0.5 - p, 0.5 - q}; }

// A radial shading whose quadratic at the device origin has the roots l and
// h: centres (0, 0) and (10, 0), radii 5 and 6.
std::unique_ptr<ShadingType3Resolver> WithRoots(double l, double h, bool extendEnd) {
    const double dx = 10, r0 = 5, r1 = 6, dr = r1 - r0;
    const double a = dx * dx - dr * dr;
    const double p = ((l + h) * a / 2 - r0 * dr) / dx;
    const double q = std::sqrt(l * h * a + r0 * r0 - p * p);
    const std::vector<double> m = Shift(p, q);
    return std::make_unique<ShadingType3Resolver>(m.data(), 0, 0, dx, 0, r0, r1, 0.25, 0.75, extendEnd);
}


TEST(ShadingResolversTest, AxialAndRadialValues) {
    struct Case {
        std::string name;
        std::function<std::unique_ptr<ShadingResolver>()> make;
        int32_t y, firstX, endX, step;
        std::vector<float> expected;
    };
    const std::vector<double> singular = {0, 0, 0, 0, 0, 0};
    const std::vector<Case> cases = {
        {"axial, equal points: t1 everywhere",
         [] { return std::make_unique<ShadingType2Resolver>(kIdentity, 3, 3, 3, 3, 0.2, 0.9); }, 3, -5, 5, 5,
         {0.9f, 0.9f}},
        {"axial (0, 0)-(10, 0) at x = 0, 5, 10, 15",
         [] { return std::make_unique<ShadingType2Resolver>(kIdentity, 0, 0, 10, 0, 0, 1); }, 3, 0, 20, 5,
         {0.0f, 0.5f, 1.0f, 1.0f}},
        {"axial before its start: t0", [] { return std::make_unique<ShadingType2Resolver>(kIdentity, 0, 0, 10, 0, 0, 1); },
         3, -4, -3, 1, {0.0f}},
        {"axial, singular device matrix: identity",
         [&] { return std::make_unique<ShadingType2Resolver>(singular.data(), 0, 0, 10, 0, 0, 1); }, 3, 5, 6, 1,
         {0.5f}},
        {"radial concentric 0..10 at (6, 0) and (12, 0)",
         [] { return std::make_unique<ShadingType3Resolver>(kCentred, 0, 0, 0, 0, 0, 10, 0, 1, false); }, 0, 6, 18,
         6, {0.6f, 1.0f}},
        {"radial r0 = r1 = 5 at (3, 0) and (5, 0)",
         [] { return std::make_unique<ShadingType3Resolver>(kCentred, 0, 0, 0, 0, 5, 5, 0.2, 0.9, false); }, 0, 3,
         7, 2, {0.2f, 0.9f}},
        // dx² + dy² = dr²: the linear root; the circle of s = 0.4 passes
        // through (3, 4).
        {"radial, |A| < 0.00001: -C / B",
         [] { return std::make_unique<ShadingType3Resolver>(kCentred, 0, 0, 3, 4, 1, 6, 0, 1, false); }, 4, 3, 4, 1,
         {0.4f}},
        {"radial, roots 0.3 and 1.4 with the end flag: 1.4", [] { return WithRoots(0.3, 1.4, true); }, 0, 0, 1, 1,
         {0.75f}},
        {"radial, roots 0.3 and 1.4 without the end flag: 0.3", [] { return WithRoots(0.3, 1.4, false); }, 0, 0, 1,
         1, {0.25f + 0.3f * 0.5f}},
        {"radial, roots 1.2 and 1.4: the lower", [] { return WithRoots(1.2, 1.4, false); }, 0, 0, 1, 1, {0.75f}},
        {"radial, roots 0.2 and 0.6: the higher", [] { return WithRoots(0.2, 0.6, false); }, 0, 0, 1, 1,
         {0.25f + 0.6f * 0.5f}},
        {"radial, no root: t0",
         [] { return std::make_unique<ShadingType3Resolver>(kCentred, 0, 0, 10, 0, 1, 1, 0.3, 0.8, true); }, 10, 5,
         6, 1, {0.3f}},
        // Pixel (-38, -7) has its centre inside the end circle, near its far
        // edge (on the circle of s = (37.5 - sqrt(57.75)) / 30), and its
        // corner outside every circle.
        {"radial, a pixel at the end circle's far edge",
         [] { return std::make_unique<ShadingType3Resolver>(kIdentity, 0, 0, -30, 0, 10, 10, 0.25, 0.75, false); },
         -7, -38, -37, 1, {0.7483443f}},
        // A radius at the largest double: the numbers overflow, the value
        // does not become a NaN.
        {"radial, radius of the largest double",
         [] {
             return std::make_unique<ShadingType3Resolver>(kIdentity, 0, 0, 1, 0, 0,
                                                           std::numeric_limits<double>::max(), 0.3, 0.8, true);
         },
         0, 5, 6, 1, {0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ShadingResolver> r = c.make();
        const std::vector<float> got = Samples(*r, c.y, c.firstX, c.endX, c.step);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.expected[k], 2e-6) << "sample " << k;
    }
}

TEST(ShadingResolversTest, FunctionBased) {
    // Domain [0 1 0 1], identity matrices: the device point (2, -1) is held
    // at (1, 0); the samples lie at the row itself, x without a half pixel.
    {
        auto f = std::make_shared<Recording>(1);
        const double domain[4] = {0, 0, 1, 1};
        ShadingType1Resolver r(kIdentity, kIdentity, domain, {f});
        Samples(r, -1, 2, 3, 1, 1);
        ASSERT_EQ(f->fAsked.size(), 1u);
        EXPECT_EQ(f->fAsked[0], (std::vector<double>{1, 0}));
    }
    // A Matrix and a device matrix: device (x, y) goes to user space and
    // then to shading space.
    {
        auto f = std::make_shared<Recording>(1);
        const double device[6] = {2, 0, 0, -2, 10, 100};  // user (u, v) at (2u + 10, 100 - 2v)
        const double matrix[6] = {4, 0, 0, 4, 1, 2};       // shading (s, t) at user (4s + 1, 4t + 2)
        const double domain[4] = {0, 0, 10, 10};
        ShadingType1Resolver r(device, matrix, domain, {f});
        // Device (20, 80): user (5, 10), shading (1, 2).
        Samples(r, 80, 20, 21, 1, 1);
        ASSERT_EQ(f->fAsked.size(), 1u);
        EXPECT_NEAR(f->fAsked[0][0], 1, 1e-12);
        EXPECT_NEAR(f->fAsked[0][1], 2, 1e-12);
    }
    // A singular Matrix inverts to the identity.
    {
        auto f = std::make_shared<Recording>(1);
        const double matrix[6] = {1, 2, 2, 4, 0, 0};
        const double domain[4] = {0, 0, 10, 10};
        ShadingType1Resolver r(kIdentity, matrix, domain, {f});
        Samples(r, 4, 3, 4, 1, 1);
        ASSERT_EQ(f->fAsked.size(), 1u);
        EXPECT_EQ(f->fAsked[0], (std::vector<double>{3, 4}));
    }
    // One function of three outputs gives the components; three functions
    // of one output give their first outputs.
    {
        const double domain[4] = {0, 0, 1, 1};
        ShadingType1Resolver one(kIdentity, kIdentity, domain, {std::make_shared<Recording>(3)});
        const std::vector<float> a = Samples(one, 0, 0, 2, 1, 3);
        EXPECT_EQ(a, (std::vector<float>{0, 0, 0, 1, 0, 1}));
        ShadingType1Resolver three(kIdentity, kIdentity, domain,
                                   {std::make_shared<Recording>(1, 0.1), std::make_shared<Recording>(1, 0.2),
                                    std::make_shared<Recording>(1, 0.3)});
        const std::vector<float> b = Samples(three, 0, 1, 2, 1, 3);
        EXPECT_EQ(b, (std::vector<float>{1.1f, 1.2f, 1.3f}));
    }
    // No functions: zeros.
    {
        const double domain[4] = {0, 0, 1, 1};
        ShadingType1Resolver none(kIdentity, kIdentity, domain, {});
        EXPECT_EQ(Samples(none, 0, 0, 2, 1, 2), (std::vector<float>{0, 0, 0, 0}));
    }
}

TEST(ShadingResolversTest, QuadraticAndDistanceRules) {
    double roots[2] = {-9, -9};
    EXPECT_EQ(VOZOrivu::Private::ShadingQuadraticRoots(0.000009, 0, 1, roots), 0);
    EXPECT_EQ(VOZOrivu::Private::ShadingQuadraticRoots(0.000009, 2, -1, roots), 1);
    EXPECT_DOUBLE_EQ(roots[0], 0.5);
    EXPECT_EQ(VOZOrivu::Private::ShadingQuadraticRoots(1, -1.7, 0.42, roots), 2);
    EXPECT_NEAR(std::min(roots[0], roots[1]), 0.3, 1e-12);
    EXPECT_NEAR(std::max(roots[0], roots[1]), 1.4, 1e-12);
    EXPECT_EQ(VOZOrivu::Private::ShadingQuadraticRoots(1, 0, 1, roots), 0);
    EXPECT_EQ(VOZOrivu::Private::ShadingQuadraticRoots(1, 0, 0, roots), 1);
    EXPECT_EQ(VOZOrivu::Private::ShadingQuadraticRoots(std::numeric_limits<double>::quiet_NaN(), 1, 1, roots), 0);

    EXPECT_NEAR(VOZOrivu::Private::ApproxLength(3, 4), 5, 0.00001);
    EXPECT_EQ(VOZOrivu::Private::ApproxLength(-3, 0), 3);
    EXPECT_EQ(VOZOrivu::Private::ApproxLength(0, 2.5), 2.5);
}

// Through the shading: values become colours by the functions, and no
// geometry gives a NaN colour.
TEST(ShadingResolversTest, ShadingsAnswerValidColours) {
    const int32_t rect[4] = {0, 0, 50, 50};
    auto ramp = rfntest::Exponential({0, 1, 0}, {1, 0, 1}, 1.0);
    ramp->SetUp();
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        std::function<void(VOZOrivu::Shading&)> set;
    };
    const std::vector<Case> cases = {
        {"axial", [](VOZOrivu::Shading& s) { s.setAxial(0, 0, 50, 0, 0, 1); }},
        {"axial of no length", [](VOZOrivu::Shading& s) { s.setAxial(5, 5, 5, 5, 0, 1); }},
        {"radial", [](VOZOrivu::Shading& s) { s.setRadial(10, 10, 30, 20, 5, 20, 0, 1, true); }},
        {"radial, equal circles", [](VOZOrivu::Shading& s) { s.setRadial(10, 10, 10, 10, 5, 5, 0, 1, true); }},
        {"radial, largest radius", [&](VOZOrivu::Shading& s) { s.setRadial(10, 10, 20, 10, 0, huge, 0, 1, true); }},
        {"radial, largest centre", [&](VOZOrivu::Shading& s) { s.setRadial(huge, 10, -huge, 10, 1, 2, 0, 1, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double device[6] = {1, 0, 0, -1, 0, 50};
        VOZOrivu::Shading shading(3, device, rect, 1, 0.001f);
        c.set(shading);
        shading.setFunctions({ramp});
        for (int32_t y = 0; y < 50; y += 7) {
            VOZOrivu::ColourValue value;
            shading.getColours(value, y, 0, 50);
            EXPECT_TRUE(value.isValid());
            int32_t total = 0;
            for (int32_t run : value.runLengths) total += run;
            EXPECT_EQ(total, 50);
        }
    }
}

}  // namespace resolvertest
