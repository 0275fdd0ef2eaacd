// Which colour runs of a span are well formed.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "ColourValue.h"

TEST(ColourValueTest, Validity) {
    // NaN compares false with everything, so a test for "below 0 or above 1" alone would let it
    // pass.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> six = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.5f};
    struct Case {
        const char* name;
        uint32_t size;
        std::vector<float> values;
        std::vector<int32_t> runs;
        bool valid;
    };
    // At size 3 the six floats are two colours, so two runs fit and three do not, while leaving
    // the runs out altogether is valid. A run of length 0 is accepted, one of -1 is not. Size 0
    // goes only with both lists empty.
    const Case cases[] = {
        {"empty", 0, {}, {}, true},
        {"n = 3, six floats, runs 4 and 0", 3, six, {4, 0}, true},
        {"n = 3, six floats, runs 2 and 5", 3, six, {2, 5}, true},
        {"a component of 1.5", 3, {0.0f, 0.25f, 1.5f, 0.75f, 1.0f, 0.5f}, {4, 0}, false},
        {"a component below 0", 3, {0.0f, -0.25f, 0.5f, 0.75f, 1.0f, 0.5f}, {4, 0}, false},
        {"a NaN", 3, {0.0f, 0.25f, 0.5f, nan, 1.0f, 0.5f}, {4, 0}, false},
        {"seven floats", 3, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.5f, 0.5f}, {4, 0}, false},
        {"a run length of -1", 3, six, {2, -1}, false},
        {"size 0 with one run", 0, {}, {3}, false},
        {"size 0 with floats", 0, {0.5f}, {}, false},
        {"floats without runs", 3, six, {}, true},
        {"three runs for two colours", 3, six, {1, 1, 1}, false},
        {"runs without floats", 3, {}, {2}, false},
        {"n = 3, nothing", 3, {}, {}, true},
    };
    // Each row fills a fresh value, so nothing carries over from the row before; the row's name
    // appears when its check fails.
    for (const Case& c : cases) {
        VOZOrivu::ColourValue value;
        value.size = c.size;
        value.values = c.values;
        value.runLengths = c.runs;
        EXPECT_EQ(value.isValid(), c.valid) << c.name;
    }
}

// A default value equals the "empty" row above, which keeps a span without colours valid.
TEST(ColourValueTest, StartsEmptyAndValid) {
    const VOZOrivu::ColourValue value;
    EXPECT_EQ(value.size, 0u);
    EXPECT_TRUE(value.values.empty());
    EXPECT_TRUE(value.runLengths.empty());
    EXPECT_TRUE(value.isValid());
}
