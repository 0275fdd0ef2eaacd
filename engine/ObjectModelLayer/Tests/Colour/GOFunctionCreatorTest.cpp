// Making functions from PDF objects, the cache, and the writers of new
// function streams.
#include <gtest/gtest.h>

#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GADocSaveParams.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOFunctionTestSupport.h"
#include "GOFunctionType0.h"
#include "GSampledFunction.h"
#include "GPathName.h"
#include "GString.h"
#include "OvTestSupport.h"


namespace {

std::vector<double> GOCreatorTestNumbers(const GAObject& stream, const char* key) {
    GADict dict;
    GAStream(stream).GetDict(dict);
    GAArray array;
    dict.GetArray(array, GName(key));
    std::vector<double> values;
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GANumber n;
        array.GetNumber(n, i);
        values.push_back(n.GetValue());
    }
    return values;
}

double GOCreatorTestNumber(const GAObject& stream, const char* key) {
    GADict dict;
    GAStream(stream).GetDict(dict);
    GANumber n;
    dict.GetNumber(n, GName(key));
    return n.GetValue();
}

// The length is passed explicitly because sample data may contain zero bytes, at which a plain C
// string would end.
std::string GOCreatorTestData(const GAObject& stream) {
    GBuffer data;
    GAStream(stream).GetData(data);
    return std::string(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()));
}

GTable<GPair<double, double>> GOCreatorTestPairs(std::initializer_list<GPair<double, double>> pairs) {
    GTable<GPair<double, double>> table;
    for (const auto& p : pairs) table.Append(p);
    return table;
}

}  // namespace

class GOFunctionCreatorTest : public gofntest::FunctionTest {};

// Covers a FunctionType that PDF does not define (1 and 5), one that is absent or a name instead
// of a number, and objects of the wrong kind. A name other than /Identity fails, and so does the
// string (Identity), since only a name counts.
TEST_F(GOFunctionCreatorTest, ObjectsThatAreNoFunctions) {
    Open({{1, "<< /FunctionType 1 /Domain [0 1] >>"},
          {2, gofntest::StreamBody("/Domain [0 1] /Range [0 1]", "{ }")},
          {3, "<< /FunctionType /Two /Domain [0 1] /N 1 >>"},
          {4, "<< /FunctionType 5 /Domain [0 1] >>"},
          {5, "[/FunctionType 2]"},
          {6, "42"},
          {7, "/Default"},
          {8, "(Identity)"},
          {9, "null"}});
    // The second round shows that a refusal is repeatable; the count of 0 after it shows that
    // failures leave no entry in the cache.
    for (int round = 0; round < 2; ++round) {
        for (int number = 1; number <= 9; ++number) EXPECT_FALSE(Make(number)) << number;
    }
    EXPECT_EQ(CachedFunctionCount(), 0);
    EXPECT_EQ(GOObjectFactory::GetInstance()->CreateFunction(GAObject(nullptr)), nullptr);
}

// Objects 2 and 3 have the same text on purpose: the cache goes by object, not by content, so they
// must give two functions.
TEST_F(GOFunctionCreatorTest, OneFunctionPerObjectThroughTheCache) {
    Open({{1, "/Identity"}, {2, "<< /FunctionType 2 /Domain [0 1] /N 1 >>"}, {3, "<< /FunctionType 2 /Domain [0 1] /N 1 >>"}});
    GSharedObject<GOFunction> a = Make(1);
    ASSERT_TRUE(a);
    EXPECT_EQ(Make(1).Get(), a.Get());
    GSharedObject<GOFunction> b = Make(2);
    ASSERT_TRUE(b);
    EXPECT_EQ(Make(2).Get(), b.Get());
    EXPECT_NE(Make(3).Get(), b.Get());
    // Five requests so far, but only three different objects.
    EXPECT_EQ(CachedFunctionCount(), 3);
    // Without a factory every request makes a new function.
    GOObjectFactory::SetInstance(nullptr);
    EXPECT_NE(Make(2).Get(), b.Get());
}

// Each pair holds an output's value at the start and at the end of the domain: the first output
// climbs from 0 to 0.5, the second falls from 1 to 0.
TEST_F(GOFunctionCreatorTest, TintRamp) {
    Open({});
    GSharedObject<GOFunction> f(GOObjectFactory::GetInstance()->CreateTintRampFunction(
        fDoc, 0, 1, GOCreatorTestPairs({GPair<double, double>(0, 0.5), GPair<double, double>(1, 0)})));
    ASSERT_TRUE(f);
    // The code for sampled functions is 1, while the dictionary of the same function says
    // FunctionType 0.
    EXPECT_EQ(f->GetFunctionType(), 1);
    const GAObject& stream = f->GetObject();
    EXPECT_TRUE(stream.IsIndirect());
    EXPECT_EQ(GOCreatorTestNumber(stream, "FunctionType"), 0);
    EXPECT_EQ(GOCreatorTestNumbers(stream, "Domain"), (std::vector<double>{0, 1}));
    // Range needs its limits in ascending order, so the falling pair (1, 0) is written as 0 1.
    // Decode keeps the pair as given and so carries the direction.
    EXPECT_EQ(GOCreatorTestNumbers(stream, "Range"), (std::vector<double>{0, 0.5, 0, 1}));
    EXPECT_EQ(GOCreatorTestNumbers(stream, "Decode"), (std::vector<double>{0, 0.5, 1, 0}));
    EXPECT_EQ(GOCreatorTestNumbers(stream, "Size"), std::vector<double>{2});
    EXPECT_EQ(GOCreatorTestNumber(stream, "BitsPerSample"), 8);
    EXPECT_EQ(GOCreatorTestNumber(stream, "Order"), 1);
    // Two grid points of two outputs each: both outputs have byte 0 at the start and 255 at the
    // end. Decode alone turns these into the different ramps, so 255 means 0.5 for the first
    // output and 0 for the second. The length 4 is needed because the text begins with zero bytes.
    EXPECT_EQ(GOCreatorTestData(stream), std::string("\x00\x00\xff\xff", 4));
    EXPECT_EQ(gofntest::Eval(*f, {0}), (std::vector<double>{0, 1}));
    EXPECT_EQ(gofntest::Eval(*f, {1}), (std::vector<double>{0.5, 0}));
    const std::vector<double> mid = gofntest::Eval(*f, {0.5});
    // Halfway between the samples: 0 + 0.5 * 0.5 = 0.25 for the first output and 1 - 0.5 * 1 = 0.5
    // for the second.
    EXPECT_NEAR(mid[0], 0.25, 1e-12);
    EXPECT_NEAR(mid[1], 0.5, 1e-12);
}

TEST_F(GOFunctionCreatorTest, IdentityAndCalculatorFunctions) {
    Open({});
    // With no pairs there are neither inputs nor outputs, yet a valid function must still come
    // back.
    GSharedObject<GOFunction> none(GOObjectFactory::GetInstance()->CreateIdentityFunction(fDoc, GTable<GPair<double, double>>()));
    ASSERT_TRUE(none);
    // The factory writes this identity as a calculator function with an empty program, so its code
    // is 4 and not the 5 of the name /Identity.
    EXPECT_EQ(none->GetFunctionType(), 4);
    EXPECT_EQ(GOCreatorTestNumbers(none->GetObject(), "Domain"), std::vector<double>{});
    EXPECT_EQ(GOCreatorTestNumbers(none->GetObject(), "Range"), std::vector<double>{});
    EXPECT_EQ(GOCreatorTestData(none->GetObject()), "{ }");
    EXPECT_EQ(gofntest::Eval(*none, {}), std::vector<double>{});

    GSharedObject<GOFunction> two(GOObjectFactory::GetInstance()->CreateIdentityFunction(
        fDoc, GOCreatorTestPairs({GPair<double, double>(0, 1), GPair<double, double>(-1, 1)})));
    ASSERT_TRUE(two);
    EXPECT_EQ(GOCreatorTestNumbers(two->GetObject(), "Range"), (std::vector<double>{0, 1, -1, 1}));
    // The empty program leaves its operands alone, so only the limits act: 0.25 lies within [0 1],
    // while -2 is moved to the lower end of [-1 1].
    EXPECT_EQ(gofntest::Eval(*two, {0.25, -2}), (std::vector<double>{0.25, -1}));

    GSharedObject<GOFunction> calc(
        GOObjectFactory::GetInstance()->CreateCalculatorFunction(fDoc, 2, 1, GString("{ add 2 div }")));
    ASSERT_TRUE(calc);
    // The caller gives only the counts 2 and 1; each input and output gets the limits 0 and 1.
    EXPECT_EQ(GOCreatorTestNumbers(calc->GetObject(), "Domain"), (std::vector<double>{0, 1, 0, 1}));
    EXPECT_EQ(GOCreatorTestNumbers(calc->GetObject(), "Range"), (std::vector<double>{0, 1}));
    // (0.25 + 0.75) / 2 = 0.5.
    EXPECT_EQ(gofntest::Eval(*calc, {0.25, 0.75}), std::vector<double>{0.5});
}

TEST_F(GOFunctionCreatorTest, SampledFunctionWritesItsOwnStream) {
    Open({});
    // Three samples of two outputs, the middle one 0.5 in Range [0 1].
    GSampledFunction source;
    GTable<double> domain;
    domain.Append(0);
    domain.Append(2);
    GTable<double> range;
    for (double v : {0.0, 1.0, 0.0, 2.0}) range.Append(v);
    GTable<double> samples;
    // Values are grouped by grid point: (0, 2), (0.5, 1), (1, 0). Scaled to the ranges [0 1] and
    // [0 2], these become the bytes 00 ff, 7f 7f, ff 00 checked below.
    for (double v : {0.0, 2.0, 0.5, 1.0, 1.0, 0.0}) samples.Append(v);
    GTable<int32_t> size;
    size.Append(3);
    source.SetSamples(samples, size, range);
    source.SetRange(range);
    source.SetDomain(domain);
    GTable<double> encode;
    // Encode runs backwards, so input 0 reads grid point 2 and input 2 reads grid point 0. This
    // makes the function in memory differ from the stream, which is written with the forward
    // Encode.
    encode.Append(2);
    encode.Append(0);
    source.SetEncode(encode);

    GSharedObject<GOFunctionType0> f(GOObjectFactory::GetInstance()->CreateSampledFunction(fDoc, source));
    ASSERT_TRUE(f);
    const GAObject& stream = f->GetObject();
    ASSERT_EQ(stream.GetType(), kGAStream);
    // The new function is already in the cache under its stream, so asking for that stream gives
    // the same function and not a second one read back from it.
    EXPECT_EQ(GOObjectFactory::GetInstance()->CreateFunction(stream), f.Get());
    EXPECT_EQ(GOCreatorTestNumber(stream, "FunctionType"), 0);
    EXPECT_EQ(GOCreatorTestNumber(stream, "BitsPerSample"), 8);
    EXPECT_EQ(GOCreatorTestNumber(stream, "Order"), 1);
    EXPECT_EQ(GOCreatorTestNumbers(stream, "Size"), std::vector<double>{3});
    // Always the full grid, whatever Encode the function had.
    EXPECT_EQ(GOCreatorTestNumbers(stream, "Encode"), (std::vector<double>{0, 2}));
    // Equal to Range, so that byte 0 stands for an output's lower limit and byte 255 for its upper
    // one.
    EXPECT_EQ(GOCreatorTestNumbers(stream, "Decode"), (std::vector<double>{0, 1, 0, 2}));
    EXPECT_EQ(GOCreatorTestNumbers(stream, "Domain"), (std::vector<double>{0, 2}));
    EXPECT_EQ(GOCreatorTestNumbers(stream, "Range"), (std::vector<double>{0, 1, 0, 2}));
    // 0.5 of [0 1] is the byte 127: scaled, then truncated.
    EXPECT_EQ(GOCreatorTestData(stream), std::string("\x00\xff\x7f\x7f\xff\x00", 6));
    // The function evaluates its own copy, Encode included; the source keeps
    // its tables.
    EXPECT_EQ(gofntest::Eval(*f, {0}), (std::vector<double>{1, 0}));
    // The reversed Encode maps 2 to grid point 0, whose samples are (0, 2).
    EXPECT_EQ(gofntest::Eval(*f, {2}), (std::vector<double>{0, 2}));
    EXPECT_EQ(source.GetSamples().Count(), 6);
    // Reading the written stream back gives the grid it was written from.
    GSharedObject<GOFunction> back(new GOFunctionType0(stream));
    // This function was constructed directly, because the factory would have answered with the
    // cached f. It follows the stream's forward Encode, so input 2 gives the last grid point (1,
    // 0), where f gives (0, 2).
    EXPECT_EQ(gofntest::Eval(*back, {2}), (std::vector<double>{1, 0}));
    const std::vector<double> mid = gofntest::Eval(*back, {1});
    // The middle sample was 0.5 but comes back as 127 / 255, about 0.498, because of the
    // truncation. The second output is the same byte stretched over [0 2].
    EXPECT_NEAR(mid[0], 127 / 255.0, 1e-12);
    EXPECT_NEAR(mid[1], 2 * 127 / 255.0, 1e-12);
}

TEST_F(GOFunctionCreatorTest, SamplesOutsideTheirRangeAreWrittenAtItsEnds) {
    Open({});
    GSampledFunction source;
    GTable<double> domain;
    domain.Append(0);
    domain.Append(1);
    GTable<double> range;
    range.Append(0);
    range.Append(1);
    GTable<double> samples;
    // One value below the range, one above it and one just inside. The first two are held at bytes
    // 0 and 255; 0.999 * 255 = 254.7 is truncated to 254 (fe), where rounding would have given ff.
    for (double v : {-0.5, 1.2, 0.999}) samples.Append(v);
    GTable<int32_t> size;
    size.Append(3);
    source.SetSamples(samples, size, range);
    source.SetRange(range);
    source.SetDomain(domain);
    GSharedObject<GOFunctionType0> f(GOObjectFactory::GetInstance()->CreateSampledFunction(fDoc, source));
    ASSERT_TRUE(f);
    EXPECT_EQ(GOCreatorTestData(f->GetObject()), std::string("\x00\xff\xfe", 3));
}

// Puts one function from each of three writers into a document, saves it and evaluates what is
// read back from the file.
TEST_F(GOFunctionCreatorTest, WrittenFunctionsSurviveASave) {
    Open({});
    GSharedObject<GOFunction> ramp(GOObjectFactory::GetInstance()->CreateTintRampFunction(
        fDoc, 0, 1, GOCreatorTestPairs({GPair<double, double>(0.2, 0.8)})));
    GSampledFunction source(*ramp, 5);
    GSharedObject<GOFunctionType0> sampled(GOObjectFactory::GetInstance()->CreateSampledFunction(fDoc, source));
    GSharedObject<GOFunction> calc(GOObjectFactory::GetInstance()->CreateCalculatorFunction(fDoc, 1, 1, GString("{ 1 exch sub }")));
    ASSERT_TRUE(ramp && sampled && calc);
    GADict catalog;
    fDoc.GetCatalog(catalog);
    GAArray list(fDoc, kGADirect);
    list.Append(ramp->GetObject());
    list.Append(sampled->GetObject());
    list.Append(calc->GetObject());
    // Hangs the functions on the catalog, so that they can be found again by this key in the saved
    // file.
    catalog.Put(GName("TestFunctions"), list);
    // An empty page tree, so that qpdf has nothing else to say.
    GADict pages(fDoc, kGAIndirect);
    pages.Put(GName("Type"), GAName(fDoc, GBuffer("Pages"), kGADirect));
    pages.Put(GName("Kids"), GAArray(fDoc, kGADirect));
    pages.Put(GName("Count"), GANumber(fDoc, 0, kGADirect));
    catalog.Put(GName("Pages"), pages);
    const std::string path = fScratch.File("saved.pdf");
    fDoc.Save(GADocSaveParams(0, GPathName(path.c_str()), 1, 4));

    // The outside check runs only where qpdf is installed; the reading back below is done in
    // either case.
    if (ovtest::HaveTool("qpdf")) {
        std::string report;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, report), 0) << report;
    }
    GADoc saved(GPathName(path.c_str()));
    fDocs.push_back(saved);
    // From here on catalog and list refer to the saved document; the handles to the original are
    // overwritten.
    saved.GetCatalog(catalog);
    catalog.GetArray(list, GName("TestFunctions"));
    // Values at 0.25: the ramp from 0.2 to 0.8 gives 0.35, its sampled copy should give the same,
    // and "1 exch sub" gives 1 - 0.25 = 0.75.
    const double expected[3] = {0.2 + 0.6 * 0.25, 0.2 + 0.6 * 0.25, 0.75};
    for (int32_t i = 0; i < 3; ++i) {
        GAObject object;
        list.Get(object, i);
        GSharedObject<GOFunction> f(GOObjectFactory::GetInstance()->CreateFunction(object));
        ASSERT_TRUE(f) << i;
        // Eight-bit samples of the written sampled function are exact to 1/255.
        EXPECT_NEAR(gofntest::Eval(*f, {0.25})[0], expected[i], 0.5 / 255) << i;
    }
}
