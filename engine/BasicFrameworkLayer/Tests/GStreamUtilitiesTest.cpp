// Whole-stream helpers: length, reading all, copying with progress steps
// and comparing, over streams that cut their data into reads differently.
#include "GStreamUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GBuffer.h"
#include "GDefaultProgressCenter.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GString.h"

namespace {

// The values repeat every 251 bytes, since 131 and 251 share no factor: 0, 131, 11 and so on. No
// chunk or read size used here is a multiple of 251, so a piece that is lost, repeated or swapped
// changes the bytes compared.
std::string SeededPattern(size_t n, int seed = 0) {
    std::string out(n, '\0');
    for (size_t i = 0; i < n; ++i) out[i] = char((i * 131 + seed) % 251);
    return out;
}

// Hands out at most `step` bytes per read.
class ChunkedStream : public GInStream {
public:
    ChunkedStream(std::string bytes, size_t step) : fBytes(std::move(bytes)), fStep(step) {}
    GInStream* Clone() override { return nullptr; }
    // The buffer is cleared before the end is tested, so a read at the end leaves it empty and
    // returns -1, not 0. Ten bytes with a step of 3 come out as 3, 3, 3, 1 and then -1.
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        ++fReads;
        if (fPosition >= fBytes.size() || max <= 0) return -1;
        const size_t n = std::min({size_t(max), fStep, fBytes.size() - fPosition});
        out.Append(fBytes.data() + fPosition, int32_t(n));
        fPosition += n;
        return int32_t(n);
    }
    void Rewind() override {
        ++fRewinds;
        fPosition = 0;
    }
    size_t Position() const { return fPosition; }
    int Rewinds() const { return fRewinds; }

private:
    std::string fBytes;
    size_t fStep;
    size_t fPosition = 0;
    int fReads = 0;
    int fRewinds = 0;
};

// Counts the steps begun and asks for a cancel at the given one.
class CountingCenter : public GDefaultProgressCenter {
public:
    explicit CountingCenter(int cancelAt) : fCancelAt(cancelAt) {}
    // The request is made before the base class runs its own BeginStep, so it is already pending
    // when the step begins. Steps count from 1, so a cancelAt of -1 matches none of them.
    void BeginStep(double weight) override {
        ++steps;
        EXPECT_EQ(weight, 0.0);
        if (steps == fCancelAt) RequestAbort();
        GDefaultProgressCenter::BeginStep(weight);
    }
    int steps = 0;

private:
    int fCancelAt;
};

TEST(GStreamUtilitiesTest, LengthAndReadingAll) {
    // The sizes are chosen around the 102,400-byte chunk: nothing, one byte, exactly one chunk,
    // and two chunks with a remainder. A step of 4093 does not divide the chunk evenly.
    for (size_t size : {size_t(0), size_t(1), size_t(102400), size_t(250001)}) {
        const std::string bytes = SeededPattern(size);
        ChunkedStream stream(bytes, 4093);
        EXPECT_EQ(GStreamLength(stream), int64_t(size));
        EXPECT_EQ(stream.Position(), 0u);
        GBuffer all("prefix");
        EXPECT_EQ(GStreamReadAll(stream, all), int64_t(size));
        EXPECT_EQ(GBufferToStdString(all), "prefix" + bytes);
        EXPECT_EQ(stream.Position(), 0u);
        // The two calls together rewind four times for each size, the empty stream included.
        EXPECT_EQ(stream.Rewinds(), 4);
    }
}

TEST(GStreamUtilitiesTest, CopyingTakesOneStepPerChunk) {
    const std::string bytes = SeededPattern(250000);
    const GBuffer source(bytes.data(), int32_t(bytes.size()));
    CountingCenter* center = new CountingCenter(-1);
    GProgressCenter::SetDefault(center);
    GMemoryInStream in(source);
    GBuffer copy;
    GMemoryOutStream out(copy);
    // 250,000 bytes split into 102,400, 102,400 and 45,200.
    EXPECT_EQ(GCopyStream(in, out), 250000);
    EXPECT_EQ(GBufferToStdString(copy), bytes);
    // Three chunks of at most 102,400 bytes and the step that found the end.
    EXPECT_EQ(center->steps, 4);

    // A cancel request ends the copy.
    CountingCenter* cancelling = new CountingCenter(2);
    GProgressCenter::SetDefault(cancelling);
    GBuffer partial;
    GMemoryOutStream partialOut(partial);
    // The first copy read this stream to its end, yet the second one starts from the first byte
    // again. Step 1 copies a whole chunk and step 2 is cancelled, so exactly 102,400 bytes arrive.
    EXPECT_THROW(GCopyStream(in, partialOut), GAbortException);
    EXPECT_EQ(partial.Length(), 102400);
    // The default centre is shared by the whole process; left in place, the cancelling one would
    // also be used by later tests.
    GProgressCenter::SetDefault(nullptr);
}

TEST(GStreamUtilitiesTest, ComparingIgnoresHowTheDataIsCut) {
    const std::string bytes = SeededPattern(300000);
    std::string changedLast = bytes;
    // Flipping one bit of the last byte keeps the lengths equal, so only a comparison that reaches
    // the very end finds the difference.
    changedLast.back() ^= 1;
    std::string changedFirst = bytes;
    changedFirst.front() ^= 1;
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {bytes, bytes, true},
        {std::string(), std::string(), true},
        {bytes, changedLast, false},
        {bytes, changedFirst, false},
        {bytes, bytes.substr(0, 299999), false},
        {bytes.substr(0, 1), bytes, false},
        {std::string(), bytes.substr(0, 1), false},
    };
    for (const Case& c : cases) {
        for (size_t stepA : {size_t(1000), size_t(102400)}) {
            // Reads of 777 bytes against 1000 or 102,400 end at different offsets, so the
            // comparison has to carry leftovers from one read to the next. Both argument orders
            // are tried, and both streams must be back at 0 even when the first byte already
            // differs.
            ChunkedStream a(c.a, stepA), b(c.b, 777);
            EXPECT_EQ(GStreamsEqual(a, b), c.equal) << c.a.size() << " " << c.b.size() << " " << stepA;
            EXPECT_EQ(GStreamsEqual(b, a), c.equal);
            EXPECT_EQ(a.Position(), 0u);
            EXPECT_EQ(b.Position(), 0u);
        }
    }
}

TEST(GStreamUtilitiesTest, FailuresPassThroughAndTheStreamIsRewound) {
    class Failing : public ChunkedStream {
    public:
        Failing() : ChunkedStream(SeededPattern(10), 3) {}
        int32_t Read(GBuffer& out, int32_t max) override {
            // The first read delivers three bytes and moves the position to 3; the second one
            // throws. The final check for 0 therefore shows that the rewind also happens on the
            // way out of an exception.
            if (Position() > 0) throw GSimpleException(2454);
            return ChunkedStream::Read(out, max);
        }
    };
    Failing failing;
    try {
        GStreamLength(failing);
        FAIL() << "no exception";
    } catch (const GException& e) {
        EXPECT_EQ(e.GetID(), 2454);
    }
    EXPECT_EQ(failing.Position(), 0u);
}

}  // namespace
