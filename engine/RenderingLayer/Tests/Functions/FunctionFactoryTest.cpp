// The function factory: rasteriser functions made from a document's
// function objects, the cache of indirect ones, the dictionary readers and
// what hostile function data get.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ErrorLog.h"
#include "FunctionFactory.h"
#include "FunctionTypes.h"
#include "GAArray.h"
#include "GADict.h"
#include "GAException.h"
#include "GName.h"
#include "GOFunctionTestSupport.h"
#include "GOFunctionType3.h"
#include "RasterFunctionTestSupport.h"

using VOZOrivu::Function;
using VOZOrivu::FunctionFactory;
using rfntest::Many;
using rfntest::One;
using rfntest::ThrownText;

namespace {

// Collects info texts end to end with nothing added between them, so a test can compare the whole
// string. Errors are dropped.
class RecordingInfoLogger : public ErrorLog::ErrorLogger {
public:
    void logInfo(const std::string& text) override { fInfo += text; }
    void logError(const std::string&) override {}
    std::string fInfo;
};

// Puts a recording logger in place around each test. The error log owns it, and fLogger is a
// second, non-owning pointer for reading the text, valid until TearDown releases the logger.
class RasterFunctionFactoryTest : public gofntest::FunctionTest {
protected:
    void SetUp() override {
        gofntest::FunctionTest::SetUp();
        ErrorLog::releaseLogger();
        fLogger = new RecordingInfoLogger();
        // Ownership passes to the log here, so the fixture must not delete fLogger.
        ErrorLog::installLogger(std::unique_ptr<ErrorLog::ErrorLogger>(fLogger));
    }
    void TearDown() override {
        ErrorLog::releaseLogger();
        gofntest::FunctionTest::TearDown();
    }

    // The engine's function of an object, or of the entry of a dictionary
    // object.
    GSharedObject<GOFunction> Go(int number) { return GOObjectFactory::GetInstance()->CreateFunction(Object(number)); }
    // An entry that is a reference still counts as the indirect object it names: the entry 1 0 R
    // of object 2 and object 1 itself lead to the same cached function in
    // OneIndirectObjectIsOneFunction.
    GSharedObject<GOFunction> GoEntry(int number, const char* key) {
        GAObject entry;
        GADict(Object(number)).Get(entry, GName(key));
        return GOObjectFactory::GetInstance()->CreateFunction(entry);
    }
    // The factory and the engine's function object are temporaries that last until the end of this
    // statement. Each call so starts with an empty cache, and the returned pointer alone keeps the
    // result alive.
    std::shared_ptr<Function> Create(int number) { return FunctionFactory().Create(Go(number).Get()); }

    RecordingInfoLogger* fLogger = nullptr;
};

// With C0 0, C1 1 and N 1 the ramp returns its input: 0 + 0.3^1 * (1 - 0) = 0.3. Tests that wrap
// it can read the wrapping function's own arithmetic straight from the output.
const char* const kRamp = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";

}  // namespace

// A copied factory works on the same cache and the same counters as the one it was copied from,
// and an object is recognised whether it is reached directly or through a dictionary entry.
TEST_F(RasterFunctionFactoryTest, OneIndirectObjectIsOneFunction) {
    Open({{1, kRamp}, {2, "<< /Function 1 0 R >>"}});
    {
        // The inner block ends the life of both factories, because the counts are logged when the
        // cache goes and not when functions are made.
        FunctionFactory factory;
        const std::shared_ptr<Function> first = factory.Create(Go(1).Get());
        const FunctionFactory copy = factory;
        const std::shared_ptr<Function> second = copy.Create(GoEntry(2, "Function").Get());
        ASSERT_TRUE(first);
        EXPECT_EQ(first, second);
        // Still empty while the factories live, which shows that the text below comes from their
        // end.
        EXPECT_EQ(fLogger->fInfo, "");
    }
    // One line for two factories: the copy's hit is counted together with the original's miss,
    // giving size 1 and re-use 1.
    EXPECT_EQ(fLogger->fInfo, "Function object cache size was 1; Function object re-use count was 1\n");
}

// The function here is written inside object 1 and has no object number of its own, so there is
// nothing to find it by again. It is neither stored nor counted, hence two zeros at the end.
TEST_F(RasterFunctionFactoryTest, DirectFunctionsAreMadeEachTime) {
    Open({{1, std::string("<< /Function ") + kRamp + " >>"}});
    {
        FunctionFactory factory;
        const std::shared_ptr<Function> first = factory.Create(GoEntry(1, "Function").Get());
        const std::shared_ptr<Function> second = factory.Create(GoEntry(1, "Function").Get());
        ASSERT_TRUE(first && second);
        // Compares the pointers, not what the functions compute: two equal ramps are still two
        // objects.
        EXPECT_NE(first, second);
        EXPECT_EQ(One(*first, 0.3)[0], 0.3);
    }
    EXPECT_EQ(fLogger->fInfo, "Function object cache size was 0; Function object re-use count was 0\n");
}

// A null result is a regular answer, not an error: callers must read it as having no function to
// apply.
TEST_F(RasterFunctionFactoryTest, NoneForNoObjectAndTheIdentity) {
    Open({{1, "/Identity"}});
    FunctionFactory factory;
    GSharedObject<GOFunction> identity = Go(1);
    // The engine does make an object for /Identity, so the null below is the factory's own
    // decision.
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->GetFunctionType(), GOFunction::kIdentityFunction);
    EXPECT_FALSE(factory.Create(identity.Get()));
    EXPECT_FALSE(factory.Create(nullptr));
}

// Bounds [0 0.5] cut the domain [0 1] into [0, 0], [0, 0.5] and [0.5, 1]. The first piece has no
// width, so it is dropped together with its bound before its function is made, leaving two
// functions and the bound 0.5.
TEST_F(RasterFunctionFactoryTest, SubFunctionsAreSharedAndEmptyEndsAreNotMade) {
    // The first function would be refused (Order 2) if it were made.
    Open({{1, "<< /FunctionType 3 /Domain [0 1] /Bounds [0 0.5] /Encode [0 1 0 1 0 1] /Functions [2 0 R 3 0 R 3 0 R] >>"},
          {2, gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Order 2",
                                   std::string("\x00\xff", 2))},
          {3, kRamp}});
    {
        FunctionFactory factory;
        const std::shared_ptr<Function> f = factory.Create(Go(1).Get());
        // The cast gives access to the pieces and is null if another kind of function was made.
        // Ownership stays with f.
        auto* stitching = dynamic_cast<VOZOrivu::Private::FunctionType3*>(f.get());
        ASSERT_TRUE(stitching);
        ASSERT_EQ(stitching->functions.size(), 2u);
        EXPECT_EQ(stitching->bounds, std::vector<double>({0.5}));
        // Both remaining pieces name object 3, so the second is served from the cache while the
        // stitching function is still being made.
        EXPECT_EQ(stitching->functions[0], stitching->functions[1]);
        // Each piece is stretched to its Encode pair 0 1 before the ramp sees it: 0.25 lies
        // halfway through [0, 0.5] and 0.75 halfway through [0.5, 1], so both give 0.5.
        EXPECT_EQ(One(*f, 0.25)[0], 0.5);
        EXPECT_EQ(One(*f, 0.75)[0], 0.5);
    }
    // The ramp and the stitching function; the ramp met twice.
    EXPECT_EQ(fLogger->fInfo, "Function object cache size was 2; Function object re-use count was 1\n");
}

// Samples are packed without gaps, highest bit first, and with Range [0 1] a raw sample becomes
// raw / (2^bits - 1). Inputs between two samples are interpolated.
TEST_F(RasterFunctionFactoryTest, SampleData) {
    struct Case {
        const char* name;
        std::string entries;
        std::string data;
        // Inputs and the outputs wanted for them, in step: both lists must have the same length.
        std::vector<double> at;
        std::vector<double> expected;
    };
    // In the 12 bit case the bytes ab cd ef 12 34 read as abc, def, 123, and the last 4 is
    // padding. In the 1 bit case 55 80 is 01010101 1, so input 0.125 is sample 1 and input 1 is
    // sample 8, the first bit of the second byte. The strings are built with a length because a
    // zero byte would otherwise end them.
    const Case cases[] = {
        // Three samples of 12 bits: 36 bits, 5 bytes.
        {"12 bits, Size [3]", "/Size [3] /BitsPerSample 12", std::string("\xab\xcd\xef\x12\x34", 5), {0, 0.5, 1},
         {0xabc / 4095.0, 0xdef / 4095.0, 0x123 / 4095.0}},
        {"1 bit, across the byte", "/Size [9] /BitsPerSample 1", std::string("\x55\x80", 2), {0, 0.125, 1},
         {0, 1, 1}},
        {"32 bits", "/Size [2] /BitsPerSample 32", std::string("\x00\x00\x00\x00\xff\xff\xff\xff", 8), {0.5}, {0.5}},
        {"16 bits", "/Size [2] /BitsPerSample 16", std::string("\x80\x00\xff\xff", 4), {0}, {32768 / 65535.0}},
        // A stream that ends early: the samples it lacks are 0.
        {"short stream", "/Size [4] /BitsPerSample 8", std::string("\xff\xff", 2), {1.0 / 3, 2.0 / 3, 1}, {1, 0, 0}},
        {"empty stream", "/Size [2] /BitsPerSample 8", "", {0, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new document that again uses object 1. Create has a fresh factory per
        // call, so no function of the case before can be returned.
        Open({{1, gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1] " + c.entries, c.data)}});
        const std::shared_ptr<Function> f = Create(1);
        ASSERT_TRUE(f);
        // The tolerance covers inputs such as 1.0 / 3, which have no exact double and land just
        // beside a sample.
        for (size_t k = 0; k < c.at.size(); ++k) EXPECT_NEAR(One(*f, c.at[k])[0], c.expected[k], 1e-12) << c.at[k];
    }
}

// The first program turns x into x * x and 1 - x. Its stack runs x, then x x x, x x*x, x*x x, x*x
// x 1, x*x 1 x, and ends as x*x 1-x; for 0.3 that is 0.09 and 0.7. The second averages its inputs:
// (0.2 + 0.6) / 2 = 0.4.
TEST_F(RasterFunctionFactoryTest, CalculatorFunctions) {
    Open({{1, gofntest::StreamBody("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1]", "{ dup dup mul exch 1 exch sub }")},
          {2, gofntest::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ add 2 div }")}});
    const std::shared_ptr<Function> f = Create(1);
    ASSERT_TRUE(f);
    // One Domain pair gives one input, two Range pairs give two outputs.
    EXPECT_EQ(f->m, 1);
    EXPECT_EQ(f->n, 2);
    EXPECT_FALSE(f->IsLinear());
    for (double x : {0.0, 0.3, 0.5, 1.0}) {
        const std::vector<double> one = One(*f, x);
        // The single input call and the general call must agree to the last bit, so this has no
        // tolerance.
        EXPECT_EQ(one, Many(*f, {x}));
        EXPECT_NEAR(one[0], x * x, 1e-12);
        EXPECT_NEAR(one[1], 1 - x, 1e-12);
    }
    const std::shared_ptr<Function> two = Create(2);
    ASSERT_TRUE(two);
    EXPECT_NEAR(Many(*two, {0.2, 0.6})[0], 0.4, 1e-12);
    // One input for a function of two: the calculator's own refusal.
    EXPECT_THROW(One(*two, 0.2), GException);
}

TEST_F(RasterFunctionFactoryTest, RefusedData) {
    // Sixteen bytes hold two samples even at 64 bits, so none of the Size [2] cases is short of
    // data. A short stream would not be refused in any case, as SampleData shows.
    const std::string data(16, '\x80');
    struct Case {
        const char* name;
        std::string body;
        std::string text;
    };
    // Each body departs from a valid sampled function in the entry its name gives. The sizes test
    // the arithmetic as well: 65536 three times multiplies to 2^48, which would wrap to 0 in 32
    // bits and pass for a small table.
    const std::vector<Case> cases = {
        {"no BitsPerSample", gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2]", data),
         "Type 0 function data missing"},
        {"BitsPerSample 64",
         gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 64", data),
         "Invalid BitsPerSample in type 0 function"},
        {"BitsPerSample 3",
         gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 3", data),
         "Invalid BitsPerSample in type 0 function"},
        {"BitsPerSample 0",
         gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 0", data),
         "Invalid BitsPerSample in type 0 function"},
        {"Size [2147483647]",
         gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2147483647] /BitsPerSample 8", data),
         "Type 0 function sample table too large"},
        {"Size [65536 65536 65536]",
         gofntest::StreamBody("/FunctionType 0 /Domain [0 1 0 1 0 1] /Range [0 1] /Size [65536 65536 65536] "
                              "/BitsPerSample 8",
                              data),
         "Type 0 function sample table too large"},
        {"Domain [1 1]",
         gofntest::StreamBody("/FunctionType 0 /Domain [1 1] /Range [0 1] /Size [2] /BitsPerSample 8", data),
         "Inconsistent type 0 function data"},
        {"40 inputs",
         gofntest::StreamBody("/FunctionType 0 /Domain [" + [] {
             std::string d;
             for (int i = 0; i < 40; ++i) d += "0 1 ";
             return d;
         }() + "] /Range [0 1] /Size [" + [] {
             // Forty sizes of 1 multiply to a table of one sample, so the table limit is not what
             // stops this case and the text is a different one.
             std::string s;
             for (int i = 0; i < 40; ++i) s += "1 ";
             return s;
         }() + "] /BitsPerSample 8", data),
         "Inconsistent type 0 function data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open({{1, c.body}, {2, kRamp}});
        {
            FunctionFactory factory;
            GSharedObject<GOFunction> go = Go(1);
            // The engine accepts the object, so the exception below comes from the factory.
            ASSERT_TRUE(go);
            EXPECT_EQ(ThrownText([&] { factory.Create(go.Get()); }), c.text);
            // Refused again: nothing was cached.
            EXPECT_EQ(ThrownText([&] { factory.Create(go.Get()); }), c.text);
        }
        // The first 33 characters end at the semicolon after the cache size. The re-use count
        // behind it is not compared.
        EXPECT_EQ(fLogger->fInfo.substr(0, 33), "Function object cache size was 0;");
        // The logger appends, so without this the next case would compare the text of this one.
        fLogger->fInfo.clear();
    }
}

// Object 1 lists itself, while objects 2 and 3 list each other. Making them must end with an
// exception and not recurse without end.
TEST_F(RasterFunctionFactoryTest, UncheckedStitchingFunctions) {
    Open({{1, "<< /FunctionType 3 /Domain [0 1] /Encode [0 1] /Functions [1 0 R] >>"},
          {2, "<< /FunctionType 3 /Domain [0 1] /Encode [0 1] /Functions [3 0 R] >>"},
          {3, "<< /FunctionType 3 /Domain [0 1] /Encode [0 1] /Functions [2 0 R] >>"}});
    FunctionFactory factory;
    // The engine makes no function of them at all ...
    EXPECT_FALSE(Go(1));
    // The engine's null goes in as no object, which the factory answers with null and no
    // exception.
    EXPECT_FALSE(factory.Create(Go(1).Get()));
    // ... and a function object made without that check still ends: listing
    // itself, or listing one the engine refuses because it lists this one.
    GSharedObject<GOFunction> self(new GOFunctionType3(Object(1)));
    EXPECT_EQ(ThrownText([&] { factory.Create(self.Get()); }), "Type 3 function refers to itself");
    GSharedObject<GOFunction> loop(new GOFunctionType3(Object(2)));
    // Object 2 lists 3, which lists 2 again. The text differs from the one for object 1, so the
    // two cycles are stopped by different checks.
    EXPECT_EQ(ThrownText([&] { factory.Create(loop.Get()); }), "Inconsistent sub function array in type 3 function");
    // The engine refuses a stitching function of Domain [1 1] too; this
    // factory on its own as well.
    Open({{1, "<< /FunctionType 3 /Domain [1 1] /Encode [0 1] /Functions [2 0 R] >>"}, {2, kRamp}});
    GSharedObject<GOFunction> degenerate(new GOFunctionType3(Object(1)));
    EXPECT_EQ(ThrownText([&] { factory.Create(degenerate.Get()); }), "Inconsistent type 3 function data");
}

// The readers share one contract: true and a value when the key is there, false and an unchanged
// output when it is missing, and an exception when the entry has the wrong type.
TEST_F(RasterFunctionFactoryTest, DictionaryReaders) {
    Open({{1, "<< /N 2.7 /M -3.9 /A [1 2.5 3] /Matrix [1 2 3 4 5 6] /Domain [0 10 2 20] /Name /X /Short [1 2] >>"}});
    const GADict dict(Object(1));
    double number = -1;
    EXPECT_TRUE(VOZOrivu::ReadNumberKey(dict, "N", number));
    EXPECT_EQ(number, 2.7);
    EXPECT_FALSE(VOZOrivu::ReadNumberKey(dict, "Missing", number));
    // The value of the call before is still there, so a caller can set a default first and ignore
    // the result.
    EXPECT_EQ(number, 2.7);
    int32_t integer = -1;
    EXPECT_TRUE(VOZOrivu::ReadIntegerKey(dict, "N", integer));
    EXPECT_EQ(integer, 2);
    EXPECT_TRUE(VOZOrivu::ReadIntegerKey(dict, "M", integer));
    // Fractions are cut towards zero, not rounded and not floored: 2.7 gives 2 and -3.9 gives -3,
    // not -4.
    EXPECT_EQ(integer, -3);
    // The 9 must be gone afterwards: the reader replaces the contents and does not append.
    std::vector<double> numbers = {9};
    EXPECT_TRUE(VOZOrivu::ReadNumberArrayKey(dict, "A", numbers));
    EXPECT_EQ(numbers, std::vector<double>({1, 2.5, 3}));
    std::vector<int32_t> integers = {9};
    EXPECT_TRUE(VOZOrivu::ReadIntegerArrayKey(dict, "A", integers));
    EXPECT_EQ(integers, std::vector<int32_t>({1, 2, 3}));
    double matrix[6] = {};
    EXPECT_TRUE(VOZOrivu::ReadMatrixKey(dict, matrix));
    EXPECT_EQ(std::vector<double>(matrix, matrix + 6), std::vector<double>({1, 2, 3, 4, 5, 6}));
    double box[4] = {};
    EXPECT_TRUE(VOZOrivu::ReadBoxKey(dict, "Domain", box));
    // The entry holds a low and a high value per axis, 0 10 and 2 20. The box comes out as the low
    // corner and then the high corner, so the two middle numbers change places.
    EXPECT_EQ(std::vector<double>(box, box + 4), std::vector<double>({0, 2, 10, 20}));
    double untouched[4] = {7, 7, 7, 7};
    EXPECT_FALSE(VOZOrivu::ReadBoxKey(dict, "Missing", untouched));
    EXPECT_EQ(untouched[0], 7);
    GAArray array;
    EXPECT_TRUE(VOZOrivu::ReadArrayKey(dict, "A", array));
    EXPECT_EQ(array.GetCount(), 3);
    // A name where a number belongs is not treated like a missing key, so a default does not hide
    // it.
    EXPECT_THROW(VOZOrivu::ReadNumberKey(dict, "Name", number), GAExWrongObjectType);
    EXPECT_THROW(VOZOrivu::ReadNumberArrayKey(dict, "Name", numbers), GAExWrongObjectType);
}
