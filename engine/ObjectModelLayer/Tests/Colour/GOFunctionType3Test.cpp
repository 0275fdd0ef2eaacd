// Stitching functions.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "GAException.h"
#include "GOFunctionTestSupport.h"
#include "GOFunctionType3.h"


namespace {

// Two exponential functions that show which one ran and with what input:
// 10 + x and 20 + x.
const char* const kGOStitchTen = "<< /FunctionType 2 /Domain [-100 100] /C0 [10] /C1 [11] /N 1 >>";
// The Domain is far wider than the encoded inputs used with it, so this function does not clip
// them and its output shows exactly what it was handed.
const char* const kGOStitchTwenty = "<< /FunctionType 2 /Domain [-100 100] /C0 [20] /C1 [21] /N 1 >>";

}  // namespace

class GOFunctionType3Test : public gofntest::FunctionTest {
protected:
    // Object 1 is the stitching function under test, and 2 and 3 are the functions its entries may
    // refer to. Each call opens its own set of objects, and the result is empty when the
    // dictionary is refused, so callers check it.
    GSharedObject<GOFunction> Stitch(const std::string& entries) {
        Open({{1, "<< /FunctionType 3 " + entries + " >>"}, {2, kGOStitchTen}, {3, kGOStitchTwenty}});
        return Make(1);
    }
};

TEST_F(GOFunctionType3Test, ChoosesTheSubdomainAndMapsThroughEncode) {
    GSharedObject<GOFunction> f = Stitch("/Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [2 0 R 3 0 R]");
    ASSERT_TRUE(f);
    struct Case {
        double in;
        double out;
    };
    // A subdomain includes its lower bound but not its upper one, except that the last includes
    // the Domain's end. So 0.5 goes to the second function and gives 20, not 11 from the first.
    // 0.25 is halfway through [0 0.5), encodes to 0.5 and gives 10.5; -3 and 3 are first clipped
    // to 0 and 1.
    const Case cases[] = {
        {0.0, 10.0}, {0.25, 10.5}, {0.5, 20.0}, {0.75, 20.5}, {1.0, 21.0}, {-3.0, 10.0}, {3.0, 21.0},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = gofntest::Eval(*f, {c.in});
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NEAR(got[0], c.out, 1e-12) << c.in;
    }
    // NaN evaluates as the Domain's start.
    EXPECT_EQ(gofntest::Eval(*f, {std::nan("")}), std::vector<double>{10});
    // Further inputs are ignored; none gives nothing.
    EXPECT_EQ(gofntest::Eval(*f, {0.25, 0.9}), std::vector<double>{10.5});
    EXPECT_EQ(gofntest::Eval(*f, {}), std::vector<double>{});
    const GOFunctionType3& stitching = static_cast<const GOFunctionType3&>(*f);
    EXPECT_EQ(stitching.GetFunctionCount(), 2);
    // One value in /Bounds gives three here, which fits the Domain's two ends standing around it.
    EXPECT_EQ(stitching.GetBounds().Count(), 3);
    // A stitching function over functions that are not stitching ones has nesting 1.
    EXPECT_EQ(stitching.GetNesting(), 1);
}

TEST_F(GOFunctionType3Test, SingleFunctionWithEmptyBounds) {
    GSharedObject<GOFunction> f = Stitch("/Domain [0 2] /Bounds [] /Encode [1 0] /Functions [2 0 R]");
    ASSERT_TRUE(f);
    // Encode runs backwards: 0.5 is a quarter of the way through [0 2], which maps to 1 - 0.25 =
    // 0.75. The Domain's end maps to 0 and gives 10.
    EXPECT_NEAR(gofntest::Eval(*f, {0.5})[0], 10.75, 1e-12);
    EXPECT_NEAR(gofntest::Eval(*f, {2})[0], 10.0, 1e-12);
}

TEST_F(GOFunctionType3Test, EqualBoundsNeverDivideByZero) {
    GSharedObject<GOFunction> f = Stitch("/Domain [0.5 0.5] /Bounds [] /Encode [0.25 1] /Functions [2 0 R]");
    ASSERT_TRUE(f);
    // A subdomain of no width has no slope to interpolate with, so the input maps to the start of
    // its Encode pair, 0.25. The input 0.9 is clipped to 0.5 and ends up there too.
    EXPECT_EQ(gofntest::Eval(*f, {0.5}), std::vector<double>{10.25});
    EXPECT_EQ(gofntest::Eval(*f, {0.9}), std::vector<double>{10.25});
    GSharedObject<GOFunction> g =
        Stitch("/Domain [0 1] /Bounds [0.5 0.5] /Encode [0 1 0 1 0 1] /Functions [2 0 R 3 0 R 2 0 R]");
    ASSERT_TRUE(g);
    // The value 10 rules out the other two choices: the first function at its end would give 11,
    // and the second, whose subdomain is empty, would give at least 20.
    EXPECT_NEAR(gofntest::Eval(*g, {0.5})[0], 10.0, 1e-12);  // the third, from its start
    EXPECT_NEAR(gofntest::Eval(*g, {0.25})[0], 10.5, 1e-12);
}

TEST_F(GOFunctionType3Test, OutputsAndRange) {
    Open({{1, "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [2 0 R 3 0 R] "
              "/Range [0 1 0 0.5] >>"},
          {2, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [2 2] /N 1 >>"},
          {3, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [0.25 0.25] /N 1 >>"}});
    GSharedObject<GOFunction> f = Make(1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetOutputCount(), 2);
    EXPECT_EQ(f->GetRangeLength(), 4);
    // 0.4 encodes to 0.8, for which object 2 gives 1.6 twice; the stitching function's own Range
    // then cuts that to 1 and 0.5. Input 1 gives 0.25 twice, inside both pairs.
    EXPECT_EQ(gofntest::Eval(*f, {0.4}), (std::vector<double>{1, 0.5}));
    EXPECT_EQ(gofntest::Eval(*f, {1}), (std::vector<double>{0.25, 0.25}));
}

TEST_F(GOFunctionType3Test, StitchesEveryFunctionType) {
    // The sample data of object 2 is built with an explicit length because its first byte is zero.
    Open({{1, "<< /FunctionType 3 /Domain [0 4] /Bounds [1 2 3] /Encode [0 1 0 1 0 1 0 1] "
              "/Functions [2 0 R 3 0 R 4 0 R 5 0 R] >>"},
          {2, gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8",
                         std::string("\x00\xff", 2))},
          {3, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"},
          {4, gofntest::StreamBody("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 2 div }")},
          {5, "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [1 0] /Functions [3 0 R] >>"}});
    GSharedObject<GOFunction> f = Make(1);
    ASSERT_TRUE(f);
    // Object 5 is itself a stitching function, which adds a level to the nesting.
    EXPECT_EQ(static_cast<const GOFunctionType3&>(*f).GetNesting(), 2);
    const double in[] = {0.5, 1.25, 2.5, 3.25};
    // The last value passes two Encode maps: 3.25 becomes 0.25, object 5 turns that into 0.75, and
    // object 3 gives 1 - 0.75 = 0.25.
    const double out[] = {0.5, 0.75, 0.25, 0.25};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(gofntest::Eval(*f, {in[i]})[0], out[i], 1e-9) << in[i];
}

TEST_F(GOFunctionType3Test, MalformedDictionariesGiveNoFunction) {
    // For k functions there must be k - 1 bounds, ascending and inside the Domain, and 2k Encode
    // numbers. Unlike a sampled function, which is made and then fails on evaluation, a bad
    // stitching dictionary gives no function at all.
    const char* const entries[] = {
        "/Domain [0 1] /Bounds [] /Encode [0 1]",
        "/Domain [0 1] /Bounds [] /Encode [0 1] /Functions []",
        "/Domain [0 1] /Bounds [] /Encode [0 1] /Functions 2 0 R",
        "/Domain [0 1] /Encode [0 1] /Functions [2 0 R]",
        "/Domain [0 1] /Bounds [0.5] /Encode [0 1] /Functions [2 0 R]",
        "/Domain [0 1] /Bounds [] /Encode [0 1 0 1] /Functions [2 0 R 3 0 R]",
        "/Domain [0 1] /Bounds [0.7 0.6] /Encode [0 1 0 1 0 1] /Functions [2 0 R 3 0 R 2 0 R]",
        "/Domain [0 1] /Bounds [1.5] /Encode [0 1 0 1] /Functions [2 0 R 3 0 R]",
        "/Domain [1 0] /Bounds [] /Encode [0 1] /Functions [2 0 R]",
        "/Domain [0 1] /Bounds [/half] /Encode [0 1 0 1] /Functions [2 0 R 3 0 R]",
        "/Domain [0 1] /Bounds [0.5] /Encode [0 1 0] /Functions [2 0 R 3 0 R]",
        "/Domain [0 1] /Bounds [] /Functions [2 0 R]",
        "/Domain [0 1] /Bounds [] /Encode [0 (1)] /Functions [2 0 R]",
        "/Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [2 0 R 5]",
        "/Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [2 0 R << /FunctionType 1 >>]",
        "/Domain [0] /Bounds [] /Encode [0 1] /Functions [2 0 R]",
        "/Bounds [] /Encode [0 1] /Functions [2 0 R]",
        "/Domain [0 1] /Bounds [] /Encode [0 1] /Functions [2 0 R] /Range []",
    };
    for (const char* e : entries) EXPECT_FALSE(Stitch(e)) << e;
}

TEST_F(GOFunctionType3Test, FunctionsThatListThemselvesAreNeverMade) {
    // Object 1 lists itself directly, while 2 and 3 list each other. Object 3 names the good
    // object 4 first, so a usable function is made before the loop is met.
    Open({{1, "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [1 0 R] >>"},
          {2, "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [3 0 R] >>"},
          {3, "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [4 0 R 2 0 R] >>"},
          {4, kGOStitchTen}});
    // The second round checks that a refusal leaves nothing behind, such as a cached partial
    // function, that would let the same object through later.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(Make(1));
        EXPECT_FALSE(Make(2));
        EXPECT_FALSE(Make(3));
    }
    // Only the one good function was kept.
    EXPECT_EQ(CachedFunctionCount(), 1);
    GSharedObject<GOFunction> ten = Make(4);
    ASSERT_TRUE(ten);
    EXPECT_EQ(CachedFunctionCount(), 1);
}

TEST_F(GOFunctionType3Test, NestingIsBoundedHoweverTheFunctionsAreMade) {
    // A chain of stitching functions, each over the next one, ending in an
    // exponential function.
    const int chain = 200;
    std::map<int, std::string> objects;
    for (int i = 1; i < chain; ++i) {
        // Object i refers to object i + 1, and the Encode map is the identity, so an input reaches
        // the end of the chain unchanged.
        objects[i] = "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [" +
                     std::to_string(i + 1) + " 0 R] >>";
    }
    objects[chain] = kGOStitchTen;
    Open(objects);
    // From the top: the creator refuses to go that deep.
    EXPECT_FALSE(Make(1));
    // From the bottom up through a cache: every function is made from ones
    // already made, and the nesting ends the chain.
    int made = 0;
    for (int i = chain; i >= 1; --i) {
        if (Make(i)) ++made;
    }
    // The exponential function at the end has no nesting of its own, so it counts on top of the
    // kMaxNesting stitching functions that can be stacked over it. The chain has to be longer than
    // that for the limit to show.
    EXPECT_EQ(made, GOFunctionType3::kMaxNesting + 1);
    GSharedObject<GOFunction> deepest = Make(chain - GOFunctionType3::kMaxNesting);
    ASSERT_TRUE(deepest);
    EXPECT_EQ(gofntest::Eval(*deepest, {0.5}), std::vector<double>{10.5});
}
