// The function base: kind codes, Domain and Range read once, the identity.
#include <gtest/gtest.h>

#include "GAArray.h"
#include "GADict.h"
#include "GADeepCloneStrategy.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOCloneStrategyShallow.h"
#include "GOFunctionIdentity.h"
#include "GOFunctionTestSupport.h"


namespace {

// Copies PDF objects into the target with the given strategy; shares clips
// and resources.
class GOFunctionTestCloneStrategy : public GOCloneStrategy {
public:
    GOFunctionTestCloneStrategy(const GADoc& target, GACloneStrategy* pdf) : GOCloneStrategy(target, pdf) {}
    // Handing back the same pointer means that clips and resources are not copied into the target;
    // the functions under test do not depend on them.
    GOClippingObject* CloneClip(GOClippingObject* clip) override { return clip; }
    GOResource* CloneResource(GOResource* resource) override { return resource; }
};

}  // namespace

class GOFunctionTest : public gofntest::FunctionTest {};

TEST_F(GOFunctionTest, KindCodesByFunctionType) {
    Open({{1, "/Identity"},
          {2, gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8", "\x00\xff")},
          {3, "<< /FunctionType 2 /Domain [0 1] /N 1 >>"},
          {4, "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [3 0 R] >>"},
          {5, gofntest::StreamBody("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ }")}});
    // In the order of the objects above. Only FunctionType 0 has a code that differs from its PDF
    // number, namely 1; the name /Identity, which has no FunctionType at all, gets 5.
    const int32_t expected[] = {5, 1, 2, 3, 4};
    for (int number = 1; number <= 5; ++number) {
        GSharedObject<GOFunction> f = Make(number);
        ASSERT_TRUE(f) << number;
        EXPECT_EQ(f->GetFunctionType(), expected[number - 1]) << number;
        // The function keeps the object it was made from, not a copy of it.
        EXPECT_TRUE(f->GetObject().IsSameObject(Object(number)));
    }
}

// The counts of 0 mean that no number of inputs is fixed, not that the function takes none: one
// input gives one output and three give three. Code that sizes its inputs by GetInputCount has to
// allow for this.
TEST_F(GOFunctionTest, IdentityCopiesWhateverItIsGiven) {
    GSharedObject<GOFunction> f = MakeFrom("/Identity");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetDomainLength(), 0);
    EXPECT_EQ(f->GetRangeLength(), 0);
    EXPECT_EQ(f->GetInputCount(), 0);
    EXPECT_EQ(f->GetOutputCount(), 0);
    EXPECT_FALSE(f->HasRange());
    EXPECT_EQ(gofntest::Eval(*f, {}), std::vector<double>{});
    EXPECT_EQ(gofntest::Eval(*f, {0.5}), std::vector<double>{0.5});
    EXPECT_EQ(gofntest::Eval(*f, {-3, 7, 1e9}), (std::vector<double>{-3, 7, 1e9}));
    GTable<double> same;
    same.Append(4.0);
    same.Append(5.0);
    // Input and output are the same table here. Clearing the output before reading the input would
    // lose both values.
    f->Evaluate(same, same);
    ASSERT_EQ(same.Count(), 2);
    EXPECT_EQ(same[1], 5.0);
    // Other names are no functions.
    EXPECT_FALSE(MakeFrom("/Identify"));
    // The name is compared exactly, letter case included.
    EXPECT_FALSE(MakeFrom("/identity"));
}

// Inputs are pairs of limits, so three Domain numbers make 3 / 2 = 1 input, and the odd last
// number is left over.
TEST_F(GOFunctionTest, OddDomainRoundsTheInputCountDown) {
    GSharedObject<GOFunction> f = MakeFrom(gofntest::StreamBody("/FunctionType 4 /Domain [0 1 0] /Range [0 1]", "{ }"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetDomainLength(), 3);
    EXPECT_EQ(f->GetInputCount(), 1);
}

// An absent Range is not remembered as absent: each request looks again, until one is found and
// kept. The test therefore asks first without a Range, then adds one, then replaces it.
TEST_F(GOFunctionTest, RangeIsLookedForUntilFoundThenKept) {
    GSharedObject<GOFunction> f = MakeFrom(gofntest::StreamBody("/FunctionType 4 /Domain [0 1]", "{ }"));
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->HasRange());
    EXPECT_EQ(f->GetRange().Count(), 0);
    EXPECT_EQ(f->GetOutputCount(), 0);

    GADict dict;
    // This handle works on the stream's own dictionary, so an entry put through it is visible to
    // the function that already exists.
    GAStream(Object(1)).GetDict(dict);
    GAArray range(fDoc, kGADirect);
    range.Append(GANumber(fDoc, 0.25, kGADirect));
    range.Append(GANumber(fDoc, 0.75, kGADirect));
    dict.Put(GName("Range"), range);
    EXPECT_TRUE(f->HasRange());
    ASSERT_EQ(f->GetRange().Count(), 2);
    // The empty program returns 1.0, which the newly found Range cuts to 0.75.
    EXPECT_EQ(gofntest::Eval(*f, {1.0}), std::vector<double>{0.75});

    // Found once, never read again; the Domain, read once, neither.
    for (const char* key : {"Range", "Domain"}) {
        // One number only, so that a second reading would show up as a count of 1 instead of 2.
        GAArray other(fDoc, kGADirect);
        other.Append(GANumber(fDoc, 0.0, kGADirect));
        dict.Put(GName(key), other);
    }
    EXPECT_EQ(f->GetRange().Count(), 2);
    EXPECT_EQ(f->GetDomain().Count(), 2);
}

// A bad Domain or Range does not keep the function from being made; the error comes when the value
// is first asked for. Each getter is called twice to show that a failed reading is not taken for a
// finished one.
TEST_F(GOFunctionTest, BadDomainOrRangeFailsEveryTime) {
    Open({{1, gofntest::StreamBody("/FunctionType 4 /Range [0 1]", "{ }")},
          {2, gofntest::StreamBody("/FunctionType 4 /Domain [0 /x] /Range [0 1]", "{ }")},
          {3, gofntest::StreamBody("/FunctionType 4 /Domain 5 /Range [0 1]", "{ }")},
          {4, gofntest::StreamBody("/FunctionType 4 /Domain [0 1] /Range [0 (one)]", "{ }")},
          {5, gofntest::StreamBody("/FunctionType 4 /Domain [0 1] /Range 1", "{ }")}});
    for (int number = 1; number <= 3; ++number) {
        GSharedObject<GOFunction> f = Make(number);
        ASSERT_TRUE(f);
        EXPECT_THROW(f->GetDomain(), GAExWrongObjectType) << number;
        EXPECT_THROW(f->GetDomain(), GAExWrongObjectType) << number;
        // The input count is derived from the Domain and so fails in the same way.
        EXPECT_THROW(f->GetInputCount(), GAExWrongObjectType) << number;
    }
    // A Range of the wrong kind throws, unlike an absent one, which merely leaves the function
    // without a Range.
    for (int number = 4; number <= 5; ++number) {
        GSharedObject<GOFunction> f = Make(number);
        ASSERT_TRUE(f);
        EXPECT_THROW(f->GetRange(), GAExWrongObjectType) << number;
        EXPECT_THROW(f->GetRange(), GAExWrongObjectType) << number;
    }
}

TEST_F(GOFunctionTest, CloneWithoutCopyingGivesTheFactorysFunction) {
    GSharedObject<GOFunction> f = MakeFrom("<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [2] /N 1 >>");
    ASSERT_TRUE(f);
    GOCloneStrategyShallow shallow;
    // The shallow strategy leaves the object as it is, so the factory finds f in its cache and the
    // clone is f itself.
    EXPECT_EQ(f->Clone(shallow), f.Get());
    // Without a factory there is nobody to ask.
    GOObjectFactory::SetInstance(nullptr);
    EXPECT_EQ(f->Clone(shallow), nullptr);
}

// A stitched function is used because its parts are separate objects, which must come along into
// the target for the copy to work.
TEST_F(GOFunctionTest, CloneIntoAnotherDocument) {
    Open({{1, "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [2 0 R 3 0 R] >>"},
          {2, "<< /FunctionType 2 /Domain [0 1] /C0 [0 1] /C1 [1 0] /N 2 >>"},
          {3, gofntest::StreamBody("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1]", "{ dup 1 exch sub }")}});
    GSharedObject<GOFunction> f = Make(1);
    ASSERT_TRUE(f);
    GADoc target;
    target.Open();
    fDocs.push_back(target);
    GOFunctionTestCloneStrategy strategy(target, new GADeepCloneStrategy());
    GSharedObject<GOFunction> copy(f->Clone(strategy));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), f.Get());
    EXPECT_EQ(copy->GetFunctionType(), 3);
    // Compares the documents behind the handles, which shows that the copy belongs to the target
    // and not to the source.
    EXPECT_EQ(copy->GetObject().GetDoc().GetObjectImp(), target.GetObjectImp());
    // Covers both parts, both ends and the bound itself. At 0.3 the first part gets 0.6 and gives
    // (0.36, 0.64); at 0.8 the second also gets 0.6 and gives (0.6, 0.4).
    for (double x : {0.0, 0.3, 0.5, 0.8, 1.0}) EXPECT_EQ(gofntest::Eval(*copy, {x}), gofntest::Eval(*f, {x})) << x;
    // The copy is the factory's function of the copied object.
    EXPECT_EQ(GOObjectFactory::GetInstance()->CreateFunction(copy->GetObject()), copy.Get());
}

TEST_F(GOFunctionTest, TheFactoryForgetsTheFunctionsOfADocument) {
    Open({{1, "/Identity"}, {2, "<< /FunctionType 2 /Domain [0 1] /N 1 >>"}});
    // The returned handles are dropped at once, so the functions counted below are held by the
    // cache.
    EXPECT_TRUE(Make(1));
    EXPECT_TRUE(Make(2));
    EXPECT_EQ(CachedFunctionCount(), 2);
    GOObjectFactory::GetInstance()->ForgetDocument(fDoc);
    EXPECT_EQ(CachedFunctionCount(), 0);
}
