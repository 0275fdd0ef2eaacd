// Exponential interpolation functions.
#include <gtest/gtest.h>

#include <cmath>

#include "GAException.h"
#include "GOFunctionTestSupport.h"
#include "GOFunctionType2.h"


class GOFunctionType2Test : public gofntest::FunctionTest {};

TEST_F(GOFunctionType2Test, Evaluation) {
    struct Case {
        const char* dict;
        std::vector<double> in;
        std::vector<double> out;
    };
    const Case cases[] = {
        // Without C0 and C1: x to the power N, one output.
        {"<< /FunctionType 2 /Domain [0 1] /N 2 >>", {0.5}, {0.25}},
        {"<< /FunctionType 2 /Domain [0 1] /N 0.5 >>", {0.25}, {0.5}},
        // N 1 interpolates linearly between C0 and C1.
        {"<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0.5] /C1 [0 1 0.5] /N 1 >>", {0.25}, {0.75, 0.25, 0.5}},
        // Inputs outside the Domain evaluate as its nearer end.
        {"<< /FunctionType 2 /Domain [0.2 0.8] /C0 [0] /C1 [10] /N 1 >>", {-5}, {2}},
        {"<< /FunctionType 2 /Domain [0.2 0.8] /C0 [0] /C1 [10] /N 1 >>", {5}, {8}},
        {"<< /FunctionType 2 /Domain [0.2 0.8] /C0 [0] /C1 [10] /N 1 >>", {std::nan("")}, {2}},
        // Outputs are clipped to the Range when there is one.
        {"<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [2 2] /N 1 /Range [0 1 0 3] >>", {1}, {1, 2}},
        // A missing end takes as many values as the other one.
        {"<< /FunctionType 2 /Domain [0 1] /C1 [1 0.5 2] /N 1 >>", {0.5}, {0.5, 0.25, 1}},
        {"<< /FunctionType 2 /Domain [0 1] /C0 [0.5 0.25] /N 1 >>", {0.5}, {0.75, 0.625}},
        // More or fewer inputs than one give no outputs.
        {"<< /FunctionType 2 /Domain [0 1] /N 1 >>", {}, {}},
        {"<< /FunctionType 2 /Domain [0 1] /N 1 >>", {0.5, 0.5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dict);
        GSharedObject<GOFunction> f = MakeFrom(c.dict);
        ASSERT_TRUE(f);
        const std::vector<double> got = gofntest::Eval(*f, c.in);
        ASSERT_EQ(got.size(), c.out.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.out[i], 1e-12);
    }
}

TEST_F(GOFunctionType2Test, OutputsComeFromC1WithOrWithoutRange) {
    GSharedObject<GOFunction> f = MakeFrom("<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetOutputCount(), 3);
    EXPECT_EQ(f->GetRangeLength(), 6);
    EXPECT_EQ(f->GetRange().Count(), 0);
    const GOFunctionType2& exponential = static_cast<const GOFunctionType2&>(*f);
    EXPECT_EQ(exponential.GetN(), 1.0);
    EXPECT_EQ(exponential.GetC1().Count(), 3);

    GSharedObject<GOFunction> g =
        MakeFrom("<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 /Range [0 1 0 1 0 1] >>");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetOutputCount(), 1);
    EXPECT_EQ(g->GetRangeLength(), 2);
}

TEST_F(GOFunctionType2Test, NegativeBaseWithFractionalExponentIsNotANumber) {
    GSharedObject<GOFunction> f = MakeFrom("<< /FunctionType 2 /Domain [-1 1] /N 0.5 >>");
    ASSERT_TRUE(f);
    EXPECT_TRUE(std::isnan(gofntest::Eval(*f, {-0.25})[0]));
    // With a Range the result stays inside it.
    GSharedObject<GOFunction> g = MakeFrom("<< /FunctionType 2 /Domain [-1 1] /N 0.5 /Range [0 1] >>");
    ASSERT_TRUE(g);
    EXPECT_EQ(gofntest::Eval(*g, {-0.25}), std::vector<double>{0});
}

TEST_F(GOFunctionType2Test, MalformedDictionariesGiveNoFunction) {
    const char* const dicts[] = {
        "<< /FunctionType 2 /Domain [0 1] >>",
        "<< /FunctionType 2 /Domain [0 1] /N /one >>",
        "<< /FunctionType 2 /Domain [0 1] /N 1 /C0 [0 0] /C1 [1] >>",
        "<< /FunctionType 2 /Domain [0 1] /N 1 /C0 [0] /C1 [(one)] >>",
        "<< /FunctionType 2 /Domain [0] /N 1 >>",
        "<< /FunctionType 2 /N 1 >>",
        "<< /FunctionType 2 /Domain [0 1] /N 1 /C1 [1 1] /Range [0 1] >>",
        "<< /FunctionType 2 /Domain [0 1] /N 1 /Range [0 /x] >>",
    };
    for (const char* dict : dicts) EXPECT_FALSE(MakeFrom(dict)) << dict;
    // Constructed directly, the first operation fails instead.
    Open({{1, dicts[0]}});
    GSharedObject<GOFunction> direct(new GOFunctionType2(Object(1)));
    EXPECT_THROW(direct->GetOutputCount(), GAExWrongObjectType);
    EXPECT_THROW(gofntest::Eval(*direct, {0.5}), GAExWrongObjectType);
}
