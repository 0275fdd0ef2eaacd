// A shading's colour runs: samples from a resolver, through the functions,
// clamped and gathered into runs by the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ColourValue.h"
#include "RasterFunctionTestSupport.h"
#include "Shading.h"

using VOZOrivu::ColourValue;
using VOZOrivu::Function;
using VOZOrivu::Shading;
using VOZOrivu::Private::ShadingResolver;

namespace {

// Matrices here are six numbers a, b, c, d, e, f: a point maps to (a*x + c*y + e, b*x + d*y + f).
const double kIdentity[6] = {1, 0, 0, 1, 0, 0};
// Left, top, right, bottom with the last two exclusive: columns 0 to 99 and rows 0 to 9. The tests
// using it must ask for a y below 10.
const int32_t kRect[4] = {0, 0, 100, 10};

// Samples from a table of x to components; x not in the table gives zeros.
// Checks that every call fills exactly its samples.
class TableResolver : public ShadingResolver {
public:
    // The table is taken by value and moved in, so a resolver owns its samples and the cases keep
    // theirs.
    explicit TableResolver(std::map<int32_t, std::vector<float>> table, const double* matrix = kIdentity)
        : ShadingResolver(matrix), fTable(std::move(table)) {}

    // Writes componentsPerSample floats for each x from firstX up to but not including endX,
    // moving `first` forward to `end`. The row is ignored, so a table describes all rows alike.
    void resolve(int32_t, int32_t firstX, int32_t endX, int32_t step, float* first, float* end,
                 int32_t componentsPerSample) override {
        int32_t samples = 0;
        for (int32_t x = firstX; x < endX; x += step) ++samples;
        // Checked before anything is written, because the loop below trusts the count. With firstX
        // 3, endX 10, step 2 and one component the samples are 3, 5, 7, 9 and the buffer must hold
        // four floats. A mismatch is reported but does not stop the writes.
        EXPECT_EQ(end - first, static_cast<ptrdiff_t>(samples) * componentsPerSample);
        for (int32_t x = firstX; x < endX; x += step) {
            const auto found = fTable.find(x);
            for (int32_t c = 0; c < componentsPerSample; ++c) {
                // fZero stays empty, so an x without an entry takes the 0.0f branch for each
                // component, as does an entry shorter than the component count.
                const std::vector<float>& v = found == fTable.end() ? fZero : found->second;
                *first++ = c < static_cast<int32_t>(v.size()) ? v[c] : 0.0f;
            }
            // Kept in call order; an empty list afterwards proves that the resolver was not asked
            // for anything.
            fSampled.push_back(x);
        }
    }

    // Points at the six numbers the base class computed from the matrix, valid as long as the
    // resolver.
    const double* Inverse() const { return fInverse; }

    std::map<int32_t, std::vector<float>> fTable;
    std::vector<float> fZero;
    std::vector<int32_t> fSampled;
};

// The same value everywhere.
std::map<int32_t, std::vector<float>> Flat(int32_t x0, int32_t x1, std::vector<float> v) {
    std::map<int32_t, std::vector<float>> table;
    // x1 is exclusive, and each x gets its own copy of the components.
    for (int32_t x = x0; x < x1; ++x) table[x] = v;
    return table;
}

std::map<int32_t, std::vector<float>> Row(int32_t x0, const std::vector<float>& values) {
    std::map<int32_t, std::vector<float>> table;
    // One component per x, on consecutive x from x0. With setFunctions these single values serve
    // as the functions' parameter.
    for (size_t i = 0; i < values.size(); ++i) table[x0 + static_cast<int32_t>(i)] = {values[i]};
    return table;
}

struct Shaded {
    std::shared_ptr<Shading> shading;
    // Not owned: the shading holds the resolver, so this is usable only while `shading` lives and
    // keeps that resolver.
    TableResolver* resolver;
};

Shaded Make(int32_t components, float tolerance, std::map<int32_t, std::vector<float>> table, int32_t step = 1,
            const int32_t* rect = kRect) {
    Shaded s;
    s.shading = std::make_shared<Shading>(components, kIdentity, rect, step, tolerance);
    auto resolver = std::make_unique<TableResolver>(std::move(table));
    // The raw pointer has to be taken before the move below, which leaves the unique_ptr null.
    s.resolver = resolver.get();
    s.shading->impl().setResolver(std::move(resolver));
    return s;
}

ColourValue Colours(Shading& shading, int32_t y, int32_t x0, int32_t x1) {
    ColourValue value;
    // Stale contents on purpose: a getColours that returns without clearing its output would leave
    // 0.5 and 99 behind and fail the tests that expect empty vectors.
    value.values = {0.5f};
    value.runLengths = {99};
    shading.getColours(value, y, x0, x1);
    // Holds for the empty results too, not only for spans with runs.
    EXPECT_TRUE(value.isValid());
    return value;
}

std::shared_ptr<Function> Ramp(double c0, double c1) {
    auto f = rfntest::Exponential({c0}, {c1}, 1.0);
    f->SetUp();
    return f;
}

}  // namespace

// Each case lists the expected run widths in pixels and, in `values`, the components of each run
// one after another: two runs of two components make four floats.
TEST(ShadingColourRunsTest, Runs) {
    struct Case {
        const char* name;
        int32_t components;
        float tolerance;
        std::map<int32_t, std::vector<float>> table;
        int32_t step;
        int32_t x0;
        int32_t x1;
        std::vector<int32_t> runs;
        std::vector<float> values;
    };
    // A run goes on while each component differs from its first colour by less than the tolerance;
    // equality starts a new run. The limit cases use 0.125, 0.25, 1/8192 and 1/4096, which floats
    // hold exactly, so rounding cannot tip the comparison. In the clamping case 1.5 becomes 1 and
    // joins 1.0, while -0.3 becomes 0 and is joined by 0.05.
    const std::vector<Case> cases = {
        {"one colour", 3, 0.001f, Flat(0, 100, {0.1f, 0.2f, 0.3f}), 1, 5, 12, {7}, {0.1f, 0.2f, 0.3f}},
        // 0.09 is compared with the run's first colour 0, not with 0.05.
        {"tolerance 0.1", 1, 0.1f, Row(0, {0.0f, 0.05f, 0.09f, 0.11f}), 1, 0, 4, {3, 1}, {0.0f, 0.11f}},
        {"a difference equal to the tolerance", 1, 0.125f, Row(0, {0.0f, 0.124f, 0.125f}), 1, 0, 3, {2, 1},
         {0.0f, 0.125f}},
        {"tolerance 0 acts as 1/4096", 1, 0.0f, Row(0, {0.0f, 1.0f / 8192, 1.0f / 4096}), 1, 0, 3, {2, 1},
         {0.0f, 1.0f / 4096}},
        {"a NaN tolerance acts as 1/4096", 1, std::numeric_limits<float>::quiet_NaN(),
         Row(0, {0.0f, 1.0f / 8192, 1.0f / 4096}), 1, 0, 3, {2, 1}, {0.0f, 1.0f / 4096}},
        {"tolerance 1 acts as 0.25", 1, 1.0f, Row(0, {0.0f, 0.24f, 0.25f}), 1, 0, 3, {2, 1}, {0.0f, 0.25f}},
        {"every component within", 2, 0.1f, Row(0, {}), 1, 0, 1, {1}, {0.0f, 0.0f}},
        {"one component beyond", 2, 0.1f,
         {{0, {0.5f, 0.5f}}, {1, {0.55f, 0.45f}}, {2, {0.55f, 0.61f}}}, 1, 0, 3, {2, 1}, {0.5f, 0.5f, 0.55f, 0.61f}},
        {"samples clamped before comparing", 1, 0.1f, Row(0, {1.5f, 1.0f, -0.3f, 0.05f}), 1, 0, 4, {2, 2},
         {1.0f, 0.0f}},
        {"a NaN sample is 0", 1, 0.1f, Row(0, {std::numeric_limits<float>::quiet_NaN()}), 1, 0, 1, {1}, {0.0f}},
        {"step 1, 10 to 11", 1, 0.1f, Flat(0, 100, {0.5f}), 1, 10, 11, {1}, {0.5f}},
        // Samples at 3, 5, 7, 9; the ends cut to the span.
        {"step 2, 3 to 9", 1, 0.1f, Flat(0, 100, {0.5f}), 2, 3, 9, {6}, {0.5f}},
        {"step 2, two colours", 1, 0.1f, {{3, {0.0f}}, {5, {0.0f}}, {7, {1.0f}}, {9, {1.0f}}}, 2, 3, 9, {3, 3},
         {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shaded s = Make(c.components, c.tolerance, c.table, c.step);
        const ColourValue value = Colours(*s.shading, 2, c.x0, c.x1);
        EXPECT_EQ(value.runLengths, c.runs);
        // Compared exactly: a run carries its first sample, not an average. For 0, 0.05, 0.09 the
        // run's value is 0.
        EXPECT_EQ(value.values, c.values);
        EXPECT_EQ(value.size, static_cast<uint32_t>(c.components));
        // The widths must add up to the span, whatever the step. With step 2 over 3 to 9 the
        // sample at 9 lies past the last pixel, and the two runs still have to give 3 + 3 = 6.
        int32_t total = 0;
        for (int32_t r : value.runLengths) total += r;
        EXPECT_EQ(total, c.x1 - c.x0);
    }
}

// With functions set, the resolver supplies one parameter per sample and the functions turn it
// into the colour's components. Clamping and run gathering then work on the functions' outputs.
TEST(ShadingColourRunsTest, FunctionsGiveTheComponents) {
    struct Case {
        const char* name;
        int32_t components;
        std::vector<std::shared_ptr<Function>> functions;
        std::vector<float> parameters;
        std::vector<int32_t> runs;
        std::vector<float> values;
    };
    // At parameter 0.25 the three-output function gives 0.25, 0.75 and 0.5. Of three separate
    // functions only the first output counts, so the last one contributes 0.5 and its 0.9 is
    // dropped.
    const std::vector<Case> cases = {
        // Without a Range the ramp gives 1.7 and -0.2 at its ends.
        {"outputs clamp", 1, {Ramp(1.7, -0.2)}, {0.0f, 1.0f}, {1, 1}, {1.0f, 0.0f}},
        {"one function of three outputs", 3,
         {[] {
             auto f = rfntest::Exponential({0, 1, 0.5}, {1, 0, 0.5}, 1.0);
             f->SetUp();
             return std::shared_ptr<Function>(f);
         }()},
         {0.25f}, {1}, {0.25f, 0.75f, 0.5f}},
        {"three functions, their first outputs", 3,
         {Ramp(0, 1), Ramp(1, 0),
          [] {
              auto f = rfntest::Exponential({0.5, 0.9}, {0.5, 0.9}, 1.0);
              f->SetUp();
              return std::shared_ptr<Function>(f);
          }()},
         {0.25f, 0.25f}, {2}, {0.25f, 0.75f, 0.5f}},
        {"the parameter beyond the Domain", 1, {Ramp(0, 1)}, {-3.0f, 4.0f}, {1, 1}, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shaded s = Make(c.components, 0.01f, Row(0, c.parameters));
        s.shading->setFunctions(c.functions);
        // The colour may have three components, but the resolver's buffer now needs one float per
        // sample; the table holds just that one.
        EXPECT_EQ(s.shading->impl().componentsPerSample(), 1);
        const ColourValue value = Colours(*s.shading, 0, 0, static_cast<int32_t>(c.parameters.size()));
        EXPECT_EQ(value.runLengths, c.runs);
        EXPECT_EQ(value.values, c.values);
    }
}

// For three components the accepted shapes are one function with three outputs or three functions,
// none of them null. Each case breaks this in one way.
TEST(ShadingColourRunsTest, FunctionsThatDoNotFitTheColourSpaceAreRefused) {
    auto two = rfntest::Exponential({0, 0}, {1, 1}, 1.0);
    two->SetUp();
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Function>> functions;
    };
    const std::vector<Case> cases = {
        {"one function of two outputs", {two}},
        {"one function of one output", {Ramp(0, 1)}},
        {"two functions", {Ramp(0, 1), Ramp(1, 0)}},
        {"four functions", {Ramp(0, 1), Ramp(1, 0), Ramp(0, 1), Ramp(1, 0)}},
        {"a missing function", {Ramp(0, 1), nullptr, Ramp(0, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shaded s = Make(3, 0.01f, Flat(0, 100, {0.5f, 0.5f, 0.5f}));
        // A refusal must leave the shading as it was, so the same shading is asked for colours
        // right after the throw.
        EXPECT_EQ(rfntest::ThrownText([&] { s.shading->setFunctions(c.functions); }),
                  "Shading functions do not match the colour space");
        // Still the colour space's components, straight from the resolver.
        const ColourValue value = Colours(*s.shading, 0, 0, 4);
        EXPECT_EQ(value.values, std::vector<float>({0.5f, 0.5f, 0.5f}));
    }
    // No functions: the resolver gives the components again.
    Shaded s = Make(3, 0.01f, Flat(0, 100, {0.5f, 0.5f, 0.5f}));
    // Valid functions go in first, so that the empty list has something to undo:
    // componentsPerSample has to go from 1 back to 3.
    s.shading->setFunctions({Ramp(0, 1), Ramp(0, 1), Ramp(0, 1)});
    s.shading->setFunctions({});
    EXPECT_EQ(s.shading->impl().componentsPerSample(), 3);
    EXPECT_EQ(Colours(*s.shading, 0, 0, 4).values, std::vector<float>({0.5f, 0.5f, 0.5f}));
}

TEST(ShadingColourRunsTest, SpansWithoutRuns) {
    // Columns 10 to 49 and rows 5 to 19; right and bottom are exclusive.
    const int32_t rect[4] = {10, 5, 50, 20};
    struct Case {
        const char* name;
        int32_t y;
        int32_t x0;
        int32_t x1;
    };
    // A span is not cut to the rectangle: 5 to 20 overlaps it by ten pixels and 40 to 51 sticks
    // out by one, yet both give nothing. Rows 4 and 20 are the nearest ones outside.
    const Case cases[] = {
        {"empty", 6, 20, 20},
        {"reversed", 6, 30, 20},
        {"left of the rectangle", 6, 5, 20},
        {"right of the rectangle", 6, 40, 51},
        {"far right", 6, 1000000, 1000010},
        {"above", 4, 20, 30},
        {"below", 20, 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shaded s = Make(2, 0.01f, Flat(0, 100, {0.5f, 0.5f}), 1, rect);
        const ColourValue value = Colours(*s.shading, c.y, c.x0, c.x1);
        EXPECT_TRUE(value.values.empty());
        EXPECT_TRUE(value.runLengths.empty());
        // The span is turned down before any sampling, so the resolver sees no call.
        EXPECT_TRUE(s.resolver->fSampled.empty());
    }
    // The whole rectangle is a span with runs.
    Shaded s = Make(2, 0.01f, Flat(0, 100, {0.5f, 0.5f}), 1, rect);
    // Row 19 is the last one inside, and 50 is allowed as the exclusive end: 50 - 10 = 40 pixels.
    EXPECT_EQ(Colours(*s.shading, 19, 10, 50).runLengths, std::vector<int32_t>({40}));
    // Before a resolver is set.
    Shading bare(2, kIdentity, rect, 1, 0.01f);
    const ColourValue value = Colours(bare, 6, 20, 30);
    EXPECT_TRUE(value.values.empty());
    EXPECT_TRUE(value.runLengths.empty());
}

TEST(ShadingColourRunsTest, ResolverKeepsTheInverseDeviceMatrix) {
    const double scale[6] = {2, 0, 0, 4, 10, 20};
    TableResolver scaled({}, scale);
    // Copied into vectors to compare the numbers instead of the pointers. The scales become 1/2
    // and 1/4, the offsets -10/2 and -20/4, both -5.
    EXPECT_EQ(std::vector<double>(scaled.Inverse(), scaled.Inverse() + 6),
              std::vector<double>({0.5, 0, 0, 0.25, -5, -5}));
    // Singular: the identity.
    const double flat[6] = {1, 2, 2, 4, 3, 3};
    TableResolver singular({}, flat);
    EXPECT_EQ(std::vector<double>(singular.Inverse(), singular.Inverse() + 6), std::vector<double>({1, 0, 0, 1, 0, 0}));
    // TableResolver does not override this, so the answer is the base class's: no vertex colours
    // were converted.
    EXPECT_FALSE(singular.convertVertexColours([](std::vector<float>&, int32_t, int32_t) {}, 1, 2));
}

TEST(ShadingColourRunsTest, FunctionOfManyOutputs) {
    // More outputs than the evaluation's fixed buffer holds.
    std::vector<double> c0(70);
    std::vector<double> c1(70);
    for (size_t j = 0; j < 70; ++j) {
        // One end rises with j and the other falls, so that an output written to the wrong place
        // shows up in the values.
        c0[j] = j / 70.0;
        c1[j] = 1.0 - j / 70.0;
    }
    auto f = rfntest::Exponential(c0, c1, 1.0);
    f->SetUp();
    // Parameters 0, 0, 1: the first two samples agree in all 70 outputs and form one run, the
    // third starts another.
    Shaded s = Make(70, 0.01f, Row(0, {0.0f, 0.0f, 1.0f}));
    s.shading->setFunctions({f});
    const ColourValue value = Colours(*s.shading, 0, 0, 3);
    EXPECT_EQ(value.size, 70u);
    EXPECT_EQ(value.runLengths, std::vector<int32_t>({2, 1}));
    // ASSERT, because the reads below index up to 139: two runs of 70 values.
    ASSERT_EQ(value.values.size(), 140u);
    // The last output of each run, the furthest from the start of its block: 69/70 at parameter 0
    // and 1/70 at parameter 1.
    EXPECT_EQ(value.values[69], static_cast<float>(69 / 70.0));
    EXPECT_EQ(value.values[70 + 69], static_cast<float>(1.0 - 69 / 70.0));
}
