#include "GFunctionPair.h"

#include <gtest/gtest.h>

#include <vector>

#include "FunctionTestSupport.h"
#include "GSampledFunction.h"

namespace {

using ovtest::Doubles;
using ovtest::FormulaFunction;
using ovtest::Values;

// f: x -> (x, 2x) on [0, 1]; g: (a, b) -> a + b on [0, 1] x [0, 2].
FormulaFunction MakeF() {
    return FormulaFunction(Doubles({0, 1}), Doubles({0, 1, 0, 2}), [](const double* in, double* out) {
        out[0] = in[0];
        out[1] = 2 * in[0];
    });
}

FormulaFunction MakeG() {
    return FormulaFunction(Doubles({0, 1, 0, 2}), Doubles({0, 3}),
                           [](const double* in, double* out) { out[0] = in[0] + in[1]; });
}

TEST(GFunctionPair, EvaluatesSecondOfFirst) {
    const FormulaFunction f = MakeF();
    const FormulaFunction g = MakeG();
    GFunctionPair pair(f, g);
    for (double x : {0.0, 0.25, 0.6, 1.0}) {
        GTable<double> out;
        pair.Evaluate(Doubles({x}), out);
        EXPECT_EQ(Values(out), std::vector<double>{3 * x}) << x;
    }
    // The other way round: (a, b) -> a + b -> (a + b, 2 (a + b)).
    GFunctionPair reversed(g, f);
    GTable<double> out;
    reversed.Evaluate(Doubles({0.25, 0.5}), out);
    EXPECT_EQ(Values(out), (std::vector<double>{0.75, 1.5}));
}

TEST(GFunctionPair, DomainFromTheFirstRangeFromTheSecond) {
    const FormulaFunction f = MakeF();
    const FormulaFunction g = MakeG();
    GFunctionPair pair(f, g);
    EXPECT_EQ(pair.GetInputCount(), 1);
    EXPECT_EQ(pair.GetDomainLength(), 2);
    EXPECT_EQ(&pair.GetDomain(), &f.GetDomain());
    EXPECT_EQ(pair.GetOutputCount(), 1);
    EXPECT_EQ(pair.GetRangeLength(), 2);
    EXPECT_EQ(&pair.GetRange(), &g.GetRange());
}

TEST(GFunctionPair, ComposesSampledFunctionsAndCanBeTabulated) {
    const FormulaFunction f = MakeF();
    const FormulaFunction g = MakeG();
    const GSampledFunction sampledF(f, 3);
    const GSampledFunction sampledG(g, 5);
    GFunctionPair pair(sampledF, sampledG);
    GTable<double> values = Doubles({0.4});
    pair.Evaluate(values, values);  // one table in and out
    ASSERT_EQ(values.Count(), 1);
    EXPECT_NEAR(values[0], 1.2, 1e-12);
    // Outside f's domain the first function clips, and so does the pair.
    GTable<double> out;
    pair.Evaluate(Doubles({7}), out);
    EXPECT_NEAR(out[0], 3.0, 1e-12);

    // A pair is a function like any other: tabulate it once.
    const GSampledFunction table(pair, 5);
    EXPECT_EQ(Values(table.GetDomain()), (std::vector<double>{0, 1}));
    EXPECT_EQ(Values(table.GetRange()), (std::vector<double>{0, 3}));
    table.Evaluate(Doubles({0.75}), out);
    EXPECT_NEAR(out[0], 2.25, 1e-12);
}

}  // namespace
