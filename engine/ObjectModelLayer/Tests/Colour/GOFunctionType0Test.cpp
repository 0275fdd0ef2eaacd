// Sampled functions read from streams.
#include <gtest/gtest.h>

#include <string>

#include "GAException.h"
#include "GOFunctionTestSupport.h"
#include "GOFunctionType0.h"


namespace {

// Takes ints so that sample bytes above 127 can be written plainly; the cast keeps the low eight
// bits. Appending one char at a time keeps zero bytes, where a C string literal would end at the
// first one.
std::string GOType0TestBytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

std::vector<double> GOType0TestTable(const GTable<double>& table) {
    return std::vector<double>(table.Data(), table.Data() + table.Count());
}

}  // namespace

class GOFunctionType0Test : public gofntest::FunctionTest {
protected:
    // ASSERT macros need a function that returns void, so failures here are recorded with EXPECT
    // and the caller gets an empty pointer. Callers must therefore check the result with
    // ASSERT_TRUE before using it.
    GSharedObject<GOFunctionType0> Sampled(const std::string& entries, const std::string& data) {
        GSharedObject<GOFunction> f = MakeFrom(gofntest::StreamBody("/FunctionType 0 " + entries, data));
        EXPECT_TRUE(f);
        if (!f) return GSharedObject<GOFunctionType0>();
        EXPECT_EQ(f->GetFunctionType(), 1);
        return GSharedObject<GOFunctionType0>(static_cast<GOFunctionType0*>(f.Get()));
    }
};

TEST_F(GOFunctionType0Test, InterpolatesBetweenSamples) {
    GSharedObject<GOFunctionType0> f =
        Sampled("/Domain [0 1] /Range [0 1 0 1] /Size [3] /BitsPerSample 8", GOType0TestBytes({0, 255, 255, 0, 0, 255}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetOrder(), 1);
    EXPECT_EQ(f->GetOutputCount(), 2);
    // Without an Encode entry, [0 1] maps onto the sample indices [0 2], so 0.25 becomes 0.5,
    // halfway between the samples (0, 255) and (255, 0). Each output is 127.5 / 255 = 0.5.
    const std::vector<double> mid = gofntest::Eval(*f, {0.25});
    ASSERT_EQ(mid.size(), 2u);
    EXPECT_NEAR(mid[0], 0.5, 1e-12);
    EXPECT_NEAR(mid[1], 0.5, 1e-12);
    EXPECT_EQ(gofntest::Eval(*f, {1}), (std::vector<double>{0, 1}));
    // 7 is clipped to the Domain's end and gives the last sample, just as 1 does.
    EXPECT_EQ(gofntest::Eval(*f, {7}), (std::vector<double>{0, 1}));
    EXPECT_EQ(GOType0TestTable(f->GetSamples()), (std::vector<double>{0, 255, 255, 0, 0, 255}));
    GTable<double> indices;
    indices.Append(1);
    GTable<double> out;
    // GetSamples keeps the raw values, the outputs of one sample side by side, whereas
    // GetSampleValues takes sample indices and decodes: index 1 holds (255, 0), which comes out as
    // (1, 0).
    f->GetSampleValues(indices, out);
    EXPECT_EQ(GOType0TestTable(out), (std::vector<double>{1, 0}));
}

TEST_F(GOFunctionType0Test, OrderThreeNeedsFourSamplesAlongEveryInput) {
    GSharedObject<GOFunctionType0> small =
        Sampled("/Order 3 /Domain [0 1] /Range [0 1] /Size [3] /BitsPerSample 8", GOType0TestBytes({0, 255, 0}));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->GetOrder(), 1);
    // With three samples the function falls back to linear: 0.25 encodes to 0.5, halfway between 0
    // and 255. The entry is not an error.
    EXPECT_NEAR(gofntest::Eval(*small, {0.25})[0], 0.5, 1e-12);
    GSharedObject<GOFunctionType0> cubic =
        Sampled("/Order 3 /Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 8", GOType0TestBytes({0, 85, 170, 255}));
    ASSERT_TRUE(cubic);
    EXPECT_EQ(cubic->GetOrder(), 3);
    GSharedObject<GOFunctionType0> none =
        Sampled("/Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 8", GOType0TestBytes({0, 85, 170, 255}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetOrder(), 1);
    // The first input has four samples but the second has two, and that one short input lowers the
    // order of the whole function.
    GSharedObject<GOFunctionType0> mixed = Sampled(
        "/Order 3 /Domain [0 1 0 1] /Range [0 1] /Size [4 2] /BitsPerSample 8", GOType0TestBytes({0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->GetOrder(), 1);
}

TEST_F(GOFunctionType0Test, DefaultsAndSingleSize) {
    GSharedObject<GOFunctionType0> f =
        Sampled("/Domain [0 1] /Range [2 4] /Size 5 /BitsPerSample 8", GOType0TestBytes({0, 64, 128, 192, 255}));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->GetSize().Count(), 1);
    EXPECT_EQ(f->GetSize()[0], 5);
    // The defaults follow from other entries: Encode runs from 0 to Size - 1, here 4, and Decode
    // is the Range, so byte 255 decodes to 4 and byte 0 to 2.
    EXPECT_EQ(GOType0TestTable(f->GetEncode()), (std::vector<double>{0, 4}));
    EXPECT_EQ(GOType0TestTable(f->GetDecode()), (std::vector<double>{2, 4}));
    EXPECT_EQ(gofntest::Eval(*f, {1}), std::vector<double>{4});
    EXPECT_EQ(gofntest::Eval(*f, {0}), std::vector<double>{2});

    GSharedObject<GOFunctionType0> g = Sampled(
        "/Domain [0 1] /Range [0 10] /Size [2] /Encode [1 0] /Decode [10 0] /BitsPerSample 8", GOType0TestBytes({0, 255}));
    ASSERT_TRUE(g);
    EXPECT_EQ(GOType0TestTable(g->GetEncode()), (std::vector<double>{1, 0}));
    // Both maps run backwards here. Input 0 encodes to index 1, whose byte 255 decodes to 0; input
    // 1 encodes to index 0, whose byte 0 decodes to 10.
    EXPECT_EQ(gofntest::Eval(*g, {0}), std::vector<double>{0});
    EXPECT_EQ(gofntest::Eval(*g, {1}), std::vector<double>{10});
}

TEST_F(GOFunctionType0Test, SamplesAreReadMostSignificantBitFirstWithoutRowPadding) {
    GSharedObject<GOFunctionType0> twelve =
        Sampled("/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 12", GOType0TestBytes({0xAB, 0xCD, 0xEF}));
    ASSERT_TRUE(twelve);
    EXPECT_EQ(GOType0TestTable(twelve->GetSamples()), (std::vector<double>{0xABC, 0xDEF}));
    // The divisor is the largest 12-bit value, 4095, not 4096; otherwise a full sample would never
    // reach the end of Decode.
    EXPECT_NEAR(gofntest::Eval(*twelve, {1})[0], 0xDEF / 4095.0, 1e-12);

    // Nine one-bit samples of a 3 x 3 grid run on across rows.
    GSharedObject<GOFunctionType0> one =
        Sampled("/Domain [0 1 0 1] /Range [0 1] /Size [3 3] /BitsPerSample 1", GOType0TestBytes({0xB3, 0x80}));
    ASSERT_TRUE(one);
    EXPECT_EQ(GOType0TestTable(one->GetSamples()), (std::vector<double>{1, 0, 1, 1, 0, 0, 1, 1, 1}));
    // The first input varies fastest: (0.5, 0.5) is grid point (1, 1), sample 1 + 1 * 3 = 4, which
    // is 0. The next line tells the two axes apart: (0, 0.5) is sample 3, a 1, while swapped axes
    // would read sample 1, a 0.
    EXPECT_EQ(gofntest::Eval(*one, {0.5, 0.5}), std::vector<double>{0});
    EXPECT_EQ(gofntest::Eval(*one, {0, 0.5}), std::vector<double>{1});

    GSharedObject<GOFunctionType0> wide = Sampled("/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 32",
                                                  GOType0TestBytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(wide);
    // The top 32-bit sample has to be read as unsigned; as a signed integer it would be -1. A
    // double holds 4294967295 exactly.
    EXPECT_EQ(GOType0TestTable(wide->GetSamples()), (std::vector<double>{0, 4294967295.0}));
    EXPECT_EQ(gofntest::Eval(*wide, {1}), std::vector<double>{1});

    GSharedObject<GOFunctionType0> two =
        Sampled("/Domain [0 1] /Range [0 3] /Decode [0 3] /Size [4] /BitsPerSample 2", GOType0TestBytes({0x1B}));
    ASSERT_TRUE(two);
    // 0x1B is 00 01 10 11 in binary, so the four samples come out in ascending order only if the
    // high bits are taken first.
    EXPECT_EQ(GOType0TestTable(two->GetSamples()), (std::vector<double>{0, 1, 2, 3}));
}

TEST_F(GOFunctionType0Test, ShortDataGivesZerosAndLongDataIsNotRead) {
    GSharedObject<GOFunctionType0> f =
        Sampled("/Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 8", GOType0TestBytes({255, 255}));
    ASSERT_TRUE(f);
    EXPECT_EQ(GOType0TestTable(f->GetSamples()), (std::vector<double>{255, 255, 0, 0}));
    GSharedObject<GOFunctionType0> empty = Sampled("/Domain [0 1] /Range [0 1] /Size [4096] /BitsPerSample 8", "");
    ASSERT_TRUE(empty);
    // 4096 samples without a single data byte are still accepted and read as zeros; the table of
    // sizes further down shows 4097 being refused.
    EXPECT_EQ(gofntest::Eval(*empty, {0.5}), std::vector<double>{0});
    GSharedObject<GOFunctionType0> g =
        Sampled("/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8", std::string(100000, '\x7f'));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetSamples().Count(), 2);
}

TEST_F(GOFunctionType0Test, TablesThatCannotBeBuiltAreRefused) {
    // Apart from the notes inside, the entries cover missing, mistyped and out-of-range values and
    // arrays whose length does not fit the number of inputs. The size 65536 x 65536 is 2^32
    // samples, a product that would wrap to 0 in 32 bits and must not pass as small.
    const char* const entries[] = {
        // No Range: no number of outputs.
        "/Domain [0 1] /Size [2] /BitsPerSample 8",
        "/Domain [0 1] /Range [] /Size [2] /BitsPerSample 8",
        "/Domain [0 1] /Range [0 1] /Size [2]",
        "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 0",
        "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 33",
        "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample /8",
        "/Domain [0 1] /Range [0 1] /Size [0] /BitsPerSample 8",
        "/Domain [0 1] /Range [0 1] /Size [-2] /BitsPerSample 8",
        "/Domain [0 1] /Range [0 1] /Size [(2)] /BitsPerSample 8",
        "/Domain [0 1 0 1] /Range [0 1] /Size [2] /BitsPerSample 8",
        "/Domain [0 1] /Range [0 1] /Size /two /BitsPerSample 8",
        "/Domain [0 1] /Range [0 1] /Size [2] /Encode [0] /BitsPerSample 8",
        "/Domain [0 1] /Range [0 1] /Size [2] /Decode [0] /BitsPerSample 8",
        "/Domain [0 1] /Range [0 1] /Size [2] /Decode 1 /BitsPerSample 8",
        // Far more samples than any table may hold, whatever the data.
        "/Domain [0 1 0 1] /Range [0 1] /Size [65536 65536] /BitsPerSample 8",
        "/Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1] /Size [2048 2048 2048] /BitsPerSample 32",
        "/Range [0 1] /Size [2] /BitsPerSample 8",
    };
    for (const char* e : entries) {
        SCOPED_TRACE(e);
        GSharedObject<GOFunction> f = MakeFrom(gofntest::StreamBody(std::string("/FunctionType 0 ") + e, GOType0TestBytes({0, 255})));
        // The object is still made for bad entries; the refusal comes when the function is first
        // evaluated.
        ASSERT_TRUE(f);
        EXPECT_THROW(gofntest::Eval(*f, {0.5}), GAExWrongObjectType);
        // The second evaluation guards against a failed first attempt leaving a half-built table
        // that later calls would take as ready.
        EXPECT_THROW(gofntest::Eval(*f, {0.5}), GAExWrongObjectType);
    }
    // A dictionary is no sampled function.
    GSharedObject<GOFunction> dict =
        MakeFrom("<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 >>");
    ASSERT_TRUE(dict);
    EXPECT_THROW(gofntest::Eval(*dict, {0.5}), GAExWrongObjectType);
}

TEST_F(GOFunctionType0Test, TablesFarLargerThanTheirDataAreRefused) {
    struct Case {
        const char* size;
        int bytes;
        bool made;
    };
    // With one-byte samples the cases fit a limit of 4096 samples or twice the data length,
    // whichever is larger: 4096 bytes carry 8192 samples but not 8193, and 9999 bytes carry 19998,
    // which is short of 20000.
    const Case cases[] = {
        {"[4097]", 0, false},
        {"[8192]", 4096, true},
        {"[8193]", 4096, false},
        {"[20000]", 10000, true},
        {"[20000]", 9999, false},
        {"[1024 1024]", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + std::to_string(c.bytes));
        // A space inside the size means two dimensions, which then need two Domain pairs and two
        // input values.
        const int inputs = std::string(c.size).find(' ') == std::string::npos ? 1 : 2;
        GSharedObject<GOFunctionType0> f =
            Sampled(std::string("/Domain [") + (inputs == 1 ? "0 1" : "0 1 0 1") + "] /Range [0 1] /Size " + c.size +
                        " /BitsPerSample 8",
                    std::string(static_cast<size_t>(c.bytes), '\xff'));
        ASSERT_TRUE(f);
        if (c.made) {
            // Input 0 lands on the first sample, which the data does cover, so the result is 1 and
            // not one of the zeros filled in behind the data.
            EXPECT_EQ(gofntest::Eval(*f, std::vector<double>(static_cast<size_t>(inputs), 0.0)), std::vector<double>{1});
        } else {
            EXPECT_THROW(gofntest::Eval(*f, std::vector<double>(static_cast<size_t>(inputs), 0.0)), GAExWrongObjectType);
        }
    }
}

TEST_F(GOFunctionType0Test, TheLargestTableAllowedIsRead) {
    GSharedObject<GOFunctionType0> f = Sampled("/Domain [0 1 0 1] /Range [0 1] /Size [2048 2048] /BitsPerSample 1",
                                               std::string(2048 * 2048 / 8, '\xff'));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetSamples().Count(), 2048 * 2048);
    // The 4194304 one-bit samples take 524288 bytes and are all 1, so interpolating between any
    // neighbours must give 1 as well.
    EXPECT_EQ(gofntest::Eval(*f, {0.3, 0.7}), std::vector<double>{1});
}
