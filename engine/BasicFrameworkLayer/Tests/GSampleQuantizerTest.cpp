#include "GSampleQuantizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GException.h"

namespace {

GTable<double> QuantizerValues(std::initializer_list<double> values) {
    GTable<double> t;
    for (double v : values) t.Append(v);
    return t;
}

uint32_t EncodeOne(int32_t bits, double minimum, double maximum, double value) {
    GSampleQuantizer quantizer(QuantizerValues({minimum, maximum}), bits);
    GTable<int32_t> codes;
    quantizer.Encode(QuantizerValues({value}), codes);
    EXPECT_EQ(codes.Count(), 1);
    return static_cast<uint32_t>(codes[0]);
}

TEST(GSampleQuantizer, CodesPerBitWidth) {
    struct Case {
        int32_t bits;
        double minimum, maximum, value;
        uint32_t code;
    };
    const Case cases[] = {
        {1, 0, 1, 0, 0},
        {1, 0, 1, 0.5, 0},
        {1, 0, 1, 1, 1},
        {2, 0, 1, 0.5, 1},  // 1.5 truncates
        {2, 0, 1, 1, 3},
        {4, 0, 1, 0.5, 7},
        {4, 0, 1, 1, 15},
        {8, 0, 1, 0.5, 127},
        {8, 0, 1, 1, 255},
        {8, -1, 1, 0, 127},
        {12, -1, 1, 0, 2047},  // 2047.5
        {12, -1, 1, 1, 4095},
        {16, 0, 100, 50, 32767},
        {16, 0, 100, 100, 65535},
        {32, 0, 1, 0, 0},
        {32, 0, 1, 0.5, 2147483647},
        {32, 0, 1, 1, 4294967295u},
        // Reversed ranges: the first bound is code 0 all the same.
        {1, 1, 0, 0, 1},
        {8, 1, 0, 1, 0},
        {8, 1, 0, 0.25, 191},  // 191.25
        {8, 1, 0, 0, 255},
        {16, 100, -100, 0, 32767},
        {32, 10, -10, -10, 4294967295u},
        {32, 10, -10, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeOne(c.bits, c.minimum, c.maximum, c.value), c.code)
            << c.bits << " bits, [" << c.minimum << ", " << c.maximum << "], " << c.value;
    }
}

TEST(GSampleQuantizer, OneCodePerComponentIntoAnEmptiedTable) {
    GSampleQuantizer quantizer(QuantizerValues({0, 1, -1, 1, 0, 360}), 8);
    GTable<int32_t> codes;
    codes.Append(99);
    quantizer.Encode(QuantizerValues({1, 0, 90, 7}), codes);  // a surplus value is ignored
    ASSERT_EQ(codes.Count(), 3);
    EXPECT_EQ(codes[0], 255);
    EXPECT_EQ(codes[1], 127);
    EXPECT_EQ(codes[2], 63);  // 63.75
}

TEST(GSampleQuantizer, ValuesOutsideTheRangeAreNotClamped) {
    EXPECT_EQ(static_cast<int32_t>(EncodeOne(8, 0, 1, 2)), 510);
    EXPECT_EQ(static_cast<int32_t>(EncodeOne(8, 0, 1, -1)), -255);
    EXPECT_EQ(static_cast<int32_t>(EncodeOne(8, 0, 1, -0.001)), 0);  // toward zero
    EXPECT_EQ(static_cast<int32_t>(EncodeOne(4, 0, 1, -0.5)), -7);
}

TEST(GSampleQuantizer, ValuesNoIntegerHoldsStayDefined) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(EncodeOne(8, 0, 1, 1e300), 4294967295u);
    EXPECT_EQ(EncodeOne(8, 0, 1, inf), 4294967295u);
    EXPECT_EQ(static_cast<int32_t>(EncodeOne(8, 0, 1, -1e300)), INT32_MIN);
    EXPECT_EQ(EncodeOne(32, 0, 1, 1.5), 4294967295u);
    EXPECT_EQ(EncodeOne(8, 0, 1, std::nan("")), 0u);
    EXPECT_EQ(EncodeOne(8, 3, 3, 3), 0u);  // an empty range
}

TEST(GSampleQuantizer, RefusesBadWidthsAndMissingValues) {
    for (int32_t bits : {0, -1, 33, 64}) {
        try {
            GSampleQuantizer quantizer(QuantizerValues({0, 1}), bits);
            ADD_FAILURE() << bits << " bits accepted";
        } catch (const GSimpleException& e) {
            EXPECT_EQ(e.GetID(), 2462);
        }
    }
    GSampleQuantizer quantizer(QuantizerValues({0, 1, 0, 1}), 8);
    GTable<int32_t> codes;
    try {
        quantizer.Encode(QuantizerValues({0.5}), codes);
        ADD_FAILURE() << "one value for two components accepted";
    } catch (const GSimpleException& e) {
        EXPECT_EQ(e.GetID(), 2462);
    }
}

}  // namespace
