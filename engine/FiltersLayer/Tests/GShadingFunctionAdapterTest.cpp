/*
 * Checks an adapter that presents a list of functions as one function whose outputs are theirs,
 * joined in list order. Over a single function it passes on that function's domain and range. Over
 * several it has no range to give, which decides whether it can be turned into a sampled table.
 * The lists are built from Scaled and other small functions held by smart pointers, so the tests
 * also cover who keeps them alive and what a null entry does.
 */
#include "GShadingFunctionAdapter.h"

#include <gtest/gtest.h>

#include <vector>

#include "FunctionTestSupport.h"
#include "GException.h"
#include "GSampledFunction.h"

namespace {

using ovtest::Doubles;
using ovtest::FormulaFunction;
using ovtest::Values;

// The factor is captured by value because the function outlives this call. Callers pass the factor
// as top too, so on the domain 0 to 1 the output just fills its range.
GSmartPtr<GFunction> Scaled(double factor, double top) {
    return GSmartPtr<GFunction>(new FormulaFunction(
        Doubles({0, 1}), Doubles({0, top}), [factor](const double* in, double* out) { out[0] = factor * in[0]; }));
}

TEST(GShadingFunctionAdapter, OneOutputPerFunctionInOrder) {
    GTable<GSmartPtr<GFunction>> functions;
    functions.Append(Scaled(1, 1));
    functions.Append(Scaled(2, 2));
    // A sampled function among them, as a shading's type 0 function would be.
    GSampledFunction* sampled = new GSampledFunction();
    sampled->SetDomain(Doubles({0, 1}));
    sampled->SetRange(Doubles({0, 1}));
    // Samples 1 and 0 make this function 1 - t, so its output is easy to tell from those of the
    // two scaled ones.
    sampled->SetSamples(Doubles({1, 0}), ovtest::Ints({2}), Doubles({0, 1}));
    functions.Append(GSmartPtr<GFunction>(sampled));

    GShadingFunctionAdapter adapter(functions);
    EXPECT_EQ(adapter.GetInputCount(), 1);
    EXPECT_EQ(adapter.GetDomainLength(), 2);
    EXPECT_EQ(Values(adapter.GetDomain()), (std::vector<double>{0, 1}));
    EXPECT_EQ(adapter.GetOutputCount(), 3);
    // The length counts two values per output even though the range table itself is empty.
    EXPECT_EQ(adapter.GetRangeLength(), 6);
    EXPECT_EQ(adapter.GetRange().Count(), 0);  // no range over several functions

    GTable<double> out;
    // The leftover 99 must be gone afterwards, not sit in front of the outputs.
    out.Append(99);
    adapter.Evaluate(Doubles({0.25}), out);
    EXPECT_EQ(Values(out), (std::vector<double>{0.25, 0.5, 0.75}));
    // One table in and out.
    GTable<double> values = Doubles({0.5});
    // Every function needs the original 0.5. If the second output, 1, had replaced the input, the
    // third function would give 0 instead of 0.5.
    adapter.Evaluate(values, values);
    EXPECT_EQ(Values(values), (std::vector<double>{0.5, 1, 0.5}));
}

TEST(GShadingFunctionAdapter, OverOneFunctionBehavesLikeIt) {
    GSmartPtr<GFunction> rgb(new FormulaFunction(Doubles({-1, 1}), Doubles({0, 1, 0, 2, 0, 3}),
                                                 [](const double* in, double* out) {
                                                     out[0] = in[0] * in[0];
                                                     out[1] = 1 + in[0];
                                                     out[2] = 3;
                                                 }));
    GTable<GSmartPtr<GFunction>> functions;
    functions.Append(rgb);
    GShadingFunctionAdapter adapter(functions);
    EXPECT_EQ(adapter.GetInputCount(), 1);
    EXPECT_EQ(adapter.GetOutputCount(), 3);
    EXPECT_EQ(adapter.GetRangeLength(), 6);
    // With one function the range is passed on, not left empty as it is over several.
    EXPECT_EQ(Values(adapter.GetRange()), Values(rgb->GetRange()));
    EXPECT_EQ(Values(adapter.GetDomain()), Values(rgb->GetDomain()));
    for (double t : {-1.0, -0.5, 0.0, 0.7}) {
        GTable<double> expected;
        GTable<double> out;
        rgb->Evaluate(Doubles({t}), expected);
        adapter.Evaluate(Doubles({t}), out);
        EXPECT_EQ(Values(out), Values(expected)) << t;
    }
    // The adapter can be tabulated when it has a range.
    GSampledFunction table(adapter, 9);
    GTable<double> out;
    table.Evaluate(Doubles({0.5}), out);
    // Nine points on -1 to 1 lie 0.25 apart, so 0.5 is a grid point, and the second output there
    // is 1 + 0.5.
    EXPECT_NEAR(out[1], 1.5, 1e-12);
}

TEST(GShadingFunctionAdapter, KeepsItsFunctionsAlive) {
    GTable<GSmartPtr<GFunction>> functions;
    functions.Append(Scaled(4, 4));
    GShadingFunctionAdapter* adapter = new GShadingFunctionAdapter(functions);
    // Drops the caller's references, so the adapter's own are the only ones left. Had it not kept
    // any, the evaluation below would use a deleted function.
    functions.RemoveAll();
    GTable<double> out;
    adapter->Evaluate(Doubles({0.5}), out);
    EXPECT_EQ(Values(out), std::vector<double>{2});
    delete adapter;
}

TEST(GShadingFunctionAdapter, EmptyAndMissingFunctions) {
    // The braces matter: with parentheses this line would declare a function instead of an object.
    GShadingFunctionAdapter empty{GTable<GSmartPtr<GFunction>>()};
    EXPECT_EQ(empty.GetInputCount(), 0);
    EXPECT_EQ(empty.GetOutputCount(), 0);
    EXPECT_EQ(empty.GetDomain().Count(), 0);
    GTable<double> out;
    out.Append(1);
    empty.Evaluate(Doubles({0.5}), out);
    EXPECT_EQ(out.Count(), 0);

    GTable<GSmartPtr<GFunction>> functions;
    functions.Append(Scaled(1, 1));
    // The null entry comes after a valid one, so the constructor has to look at the whole list. It
    // refuses there, before anything can be evaluated.
    functions.Append(GSmartPtr<GFunction>());
    try {
        GShadingFunctionAdapter adapter(functions);
        ADD_FAILURE() << "a missing function was accepted";
    } catch (const GSimpleException& e) {
        EXPECT_EQ(e.GetID(), 2450);
    }
}

TEST(GShadingFunctionAdapter, TabulatingSeveralFunctionsNeedsARange) {
    GTable<GSmartPtr<GFunction>> functions;
    functions.Append(Scaled(1, 1));
    functions.Append(Scaled(2, 2));
    GShadingFunctionAdapter adapter(functions);
    try {
        // A table decodes into the range of its source, and an adapter over two functions gives
        // none. The id is the one sampled functions refuse with, not the adapter's own 2450.
        GSampledFunction table(adapter, 3);
        ADD_FAILURE() << "tabulated without a range";
    } catch (const GSimpleException& e) {
        EXPECT_EQ(e.GetID(), 2452);
    }
}

}  // namespace
