// The sample stream of the image fixes: whole data pass, data that end
// before the image's size end in the engine's exception.
#include <gtest/gtest.h>

#include <memory>

#include "GBuffer.h"
#include "GException.h"
#include "GMemoryInStream.h"
#include "GOVImageSamples.h"

namespace {

// Reads to the end in pieces of 4 bytes: the bytes read, or the exception's
// id as a negative number.
int64_t GOVReadAll(GInStream& stream) {
    int64_t total = 0;
    GBuffer piece;
    try {
        for (int32_t got; (got = stream.Read(piece, 4)) > 0;) total += got;
    } catch (const GException& e) {
        return -e.GetID();
    }
    return total;
}

}  // namespace

TEST(GOVImageSamplesTest, ShortDataEndInAnException) {
    const GBuffer data("0123456789", 10);
    const struct {
        int64_t expected;
        int64_t result;
    } rows[] = {{10, 10}, {9, 10}, {0, 10}, {11, -2453}, {1000, -2453}};
    for (const auto& row : rows) {
        GOVImageSamples samples(new GMemoryInStream(data), row.expected);
        EXPECT_EQ(GOVReadAll(samples), row.result) << row.expected;
        // Back to the start, the count starts again.
        samples.Rewind();
        EXPECT_EQ(GOVReadAll(samples), row.result) << row.expected;
    }
    // A clone goes on from where the stream is, with its count.
    GOVImageSamples samples(new GMemoryInStream(data), 11);
    GBuffer piece;
    ASSERT_EQ(samples.Read(piece, 6), 6);
    std::unique_ptr<GInStream> clone(samples.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(GOVReadAll(*clone), -2453);
}
