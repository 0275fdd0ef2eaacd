/*
 * Tests the in-memory streams, the buffering decorators for input and output, and the Skip that
 * GInStream supplies by reading. A probe source and a recording target sit behind the decorators,
 * so a test sees both the bytes that arrive and how they were requested, split or flushed. The
 * input decorator holds at most two chunks, the current one and its neighbour, and this limits how
 * far Unread and ResetToMark can go back. The output decorator keeps small writes pending until
 * its limit is reached, Flush is called or it is destroyed.
 */
#include "GBuffer.h"
#include "GBufferedInStreamDecorator.h"
#include "GBufferedOutStreamDecorator.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GOutStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FileTestSupport.h"

namespace {

using filetest::Pattern;
using filetest::Same;
using filetest::Str;

// A source that records what is asked of it, can cap each delivery (a short
// count is not its end) and can fail on a chosen call.
class ProbeInStream : public GInStream {
public:
    // When destroyed is given, the destructor sets it, which lets a test tell an owning decorator
    // from a borrowing one.
    explicit ProbeInStream(std::string data, int32_t cap = INT32_MAX, bool* destroyed = nullptr)
        : fData(std::move(data)), fCap(cap), fDestroyed(destroyed) {}
    ~ProbeInStream() override {
        if (fDestroyed) *fDestroyed = true;
    }
    GInStream* Clone() override { return nullptr; }
    // Follows the contract the tests rely on: out is emptied first, a positive count may be
    // smaller than max, and -1 alone means the end.
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        ++reads;
        maxAsked = std::max(maxAsked, max);
        // Thrown after the call is counted but before fPos moves, so a failing call consumes no
        // bytes.
        if (failOnRead == reads) throw GSimpleException(2454);
        const int64_t left = static_cast<int64_t>(fData.size()) - fPos;
        // With max 1000, 300 bytes left and a cap of 64 this gives 64. A max of zero or below
        // makes n non-positive and ends in -1, just as an exhausted source does.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>({static_cast<int64_t>(max), left, fCap}));
        if (n <= 0) return -1;
        out.Assign(fData.data() + fPos, n);
        fPos += n;
        return n;
    }
    // Only the position goes back; reads and maxAsked keep counting over the whole life of the
    // probe.
    void Rewind() override {
        fPos = 0;
        ++rewinds;
    }

    int32_t reads = 0;
    int32_t rewinds = 0;
    int32_t maxAsked = 0;
    // Number of the Read call that throws, counted from 1. The default 0 never matches, because
    // reads is already incremented when the two are compared.
    int32_t failOnRead = 0;

private:
    std::string fData;
    int64_t fPos = 0;
    // Wider than the constructor's argument so that it fits the int64_t minimum taken in Read.
    int64_t fCap;
    bool* fDestroyed;
};

// A target that records each write and flush, and can fail on demand.
class RecordingOutStream : public GOutStream {
public:
    explicit RecordingOutStream(bool* destroyed = nullptr) : fDestroyed(destroyed) {}
    ~RecordingOutStream() override {
        if (fDestroyed) *fDestroyed = true;
    }
    // A failing write throws before anything is recorded, so writes holds only what was accepted.
    int32_t Write(const GBuffer& in) override {
        if (fail) throw GSimpleException(2460);
        writes.push_back(Str(in));
        return in.Length();
    }
    bool Flush() override {
        ++flushes;
        return true;
    }
    // Joins the writes for tests that care about content and order; tests about how bytes are
    // grouped look at the writes vector itself.
    std::string All() const {
        std::string s;
        for (const std::string& w : writes) s += w;
        return s;
    }

    std::vector<std::string> writes;
    int32_t flushes = 0;
    bool fail = false;

private:
    bool* fDestroyed;
};

// Reads to the end in requests of at most piece bytes. A count of 0 is reported as an error, since
// -1 is the only way to signal the end, and that last call must also leave the buffer empty.
std::string ReadAllChecked(GInStream& s, int32_t piece) {
    std::string all;
    GBuffer b;
    for (int32_t n; (n = s.Read(b, piece)) != -1;) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, piece);
        EXPECT_EQ(n, b.Length());
        all += Str(b);
    }
    EXPECT_EQ(b.Length(), 0);
    return all;
}

// ---------------------------------------------------------------------------
// Read contract shared by the streams here

TEST(GStreams, ReadOfNothingIsTheEndAndLeavesOutEmpty) {
    const std::string data = Pattern(50);
    GBuffer memory(data.data(), 50);
    ProbeInStream source(data);
    GMemoryInStream mem(memory);
    GBufferedInStreamDecorator deco(source, 16);
    for (GInStream* s : std::vector<GInStream*>{&mem, &deco}) {
        for (int32_t max : {0, -1, INT32_MIN}) {
            // Starts with content so that a Read which returns early without clearing the buffer
            // is noticed.
            GBuffer out("stale");
            EXPECT_EQ(s->Read(out, max), -1) << max;
            EXPECT_EQ(out.Length(), 0);
        }
        // Nothing was consumed by those requests.
        EXPECT_TRUE(Same(ReadAllChecked(*s, 7), data));
    }
}

TEST(GStreams, ReadReplacesABorrowedOutBufferWithoutWritingIntoItsBytes) {
    const std::string data = Pattern(40);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 16);
    char foreign[64] = "do not touch";
    GBuffer out;
    // Lends the array with a capacity of 64, enough for the 30 bytes requested below, so a Read
    // that reused the storage in place would overwrite the text.
    out.Attach(foreign, 12, 64);
    EXPECT_EQ(deco.Read(out, 30), 30);
    EXPECT_TRUE(Same(Str(out), data.substr(0, 30)));
    EXPECT_STREQ(foreign, "do not touch");
}

// ---------------------------------------------------------------------------
// GInStream::Skip (reads and discards)

TEST(GInStreamSkip, ZeroOrNegativeReadsNothing) {
    ProbeInStream s(Pattern(100));
    EXPECT_EQ(s.Skip(0), 0);
    EXPECT_EQ(s.Skip(-5), 0);
    EXPECT_EQ(s.reads, 0);
}

TEST(GInStreamSkip, StopsAtTheEndAndReturnsWhatWasLeft) {
    const std::string data = Pattern(1000);
    ProbeInStream s(data, 64);  // short counts are not the end
    // With at most 64 bytes per delivery this takes eleven reads, ten full ones and one of 60;
    // stopping at the first short count would return 64.
    EXPECT_EQ(s.Skip(700), 700);
    EXPECT_EQ(s.Skip(5000), 300);
    GBuffer b;
    EXPECT_EQ(s.Read(b, 10), -1);
}

TEST(GInStreamSkip, AsksForAtMostOneMebibyteAtATime) {
    ProbeInStream s(std::string(3 * 1048576 + 5, 'x'));
    // The source is three mebibytes and 5 bytes long, so the request has to be cut into pieces and
    // the result is what was really there, not the amount asked for.
    EXPECT_EQ(s.Skip(INT64_MAX), 3 * 1048576 + 5);
    EXPECT_EQ(s.maxAsked, 1048576);
}

// ---------------------------------------------------------------------------
// GBufferedInStreamDecorator

TEST(GBufferedInStreamDecorator, DeliversTheWholeSourceAcrossRefills) {
    const std::string data = Pattern(3000);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 1024);
    GBuffer b;
    EXPECT_EQ(deco.Read(b, 5000), 3000);
    EXPECT_TRUE(Same(Str(b), data));
    EXPECT_EQ(deco.Read(b, 5000), -1);
    EXPECT_EQ(b.Length(), 0);
    // The caller's 5000 is not passed on: the source is asked for one chunk at a time and delivers
    // 1024, 1024 and 952 bytes.
    EXPECT_EQ(source.maxAsked, 1024);
}

TEST(GBufferedInStreamDecorator, ShortCountsOfTheSourceAreNotItsEnd) {
    const std::string data = Pattern(2000);
    ProbeInStream source(data, 37);
    GBufferedInStreamDecorator deco(source, 100);
    GBuffer b;
    // One Read keeps refilling until the request is met, although each delivery brings no more
    // than 37 bytes.
    EXPECT_EQ(deco.Read(b, 500), 500);
    EXPECT_TRUE(Same(Str(b), data.substr(0, 500)));
    EXPECT_TRUE(Same(ReadAllChecked(deco, 333), data.substr(500)));
}

TEST(GBufferedInStreamDecorator, RandomPiecesReassembleTheSource) {
    const std::string data = Pattern(20000);
    // A fixed seed keeps the sequence of caps and request sizes the same on every run.
    std::mt19937 rng(7);
    // Ranges from one byte per chunk to a chunk larger than the whole 20000-byte source.
    for (int32_t chunk : {1, 3, 64, 1024, 30000}) {
        ProbeInStream source(data, 1 + static_cast<int32_t>(rng() % 2000));
        GBufferedInStreamDecorator deco(source, chunk);
        std::string all;
        GBuffer b;
        for (int32_t n; (n = deco.Read(b, 1 + static_cast<int32_t>(rng() % 3000))) != -1;) all += Str(b);
        EXPECT_TRUE(Same(all, data)) << chunk;
    }
}

// One step back after one read. steppedBack is the count Unread must return, and nextByte is
// always readFirst minus steppedBack, as in 2500 - 1476 = 1024.
struct UnreadCase {
    int32_t readFirst;
    int32_t unread;
    int32_t steppedBack;
    int32_t nextByte;  // offset in the source of the next byte read
};

class DecoratorUnread : public ::testing::TestWithParam<UnreadCase> {};

// The probe is never rewound, so all bytes delivered again after stepping back have to come from
// the chunks the decorator holds.
TEST_P(DecoratorUnread, StepsBackOverTheCurrentAndThePreviousChunk) {
    const UnreadCase& c = GetParam();
    const std::string data = Pattern(3000);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 1024);
    GBuffer b;
    ASSERT_EQ(deco.Read(b, c.readFirst), c.readFirst);
    EXPECT_EQ(deco.Unread(c.unread), c.steppedBack);
    // The rest of the source follows from the new position, in order.
    EXPECT_TRUE(Same(ReadAllChecked(deco, 1000), data.substr(static_cast<size_t>(c.nextByte))));
}

// Chunks start at 0, 1024 and 2048. After 2500 bytes the last two are held, so the limit is 2500 -
// 1024 = 1476. A request beyond the limit is cut short rather than refused, and a negative one
// counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecoratorUnread,
    ::testing::Values(UnreadCase{1500, 1000, 1000, 500},   // into the previous chunk
                      UnreadCase{1500, 2000, 1500, 0},     // back to the first byte, no further
                      UnreadCase{2500, 2000, 1476, 1024},  // the first chunk is no longer held
                      UnreadCase{1500, 476, 476, 1024},    // exactly the start of the current chunk
                      UnreadCase{1500, 0, 0, 1500}, UnreadCase{1500, -3, 0, 1500},
                      UnreadCase{500, 600, 500, 0},        // no chunk before the first
                      UnreadCase{3000, 5000, 1976, 1024}));

TEST(GBufferedInStreamDecorator, UnreadBeforeAnyReadStepsBackNothing) {
    const std::string data = Pattern(100);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 16);
    // No chunk has been loaded yet, so there is nothing to go back over, and the first byte is
    // still the next one delivered.
    EXPECT_EQ(deco.Unread(10), 0);
    EXPECT_TRUE(Same(ReadAllChecked(deco, 30), data));
}

TEST(GBufferedInStreamDecorator, SecondUnreadStaysWithinTheTwoChunks) {
    const std::string data = Pattern(3000);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 1024);
    GBuffer b;
    deco.Read(b, 1500);
    EXPECT_EQ(deco.Unread(600), 600);   // 476 in the current chunk, 124 in the previous
    EXPECT_EQ(deco.Unread(2000), 900);  // the rest of the previous chunk
    EXPECT_EQ(deco.Unread(1), 0);
    // Starts again at byte 0 and crosses into the second chunk. That chunk must have been kept
    // while the position was in the first, because the source has already moved past it.
    EXPECT_EQ(deco.Read(b, 2000), 2000);
    EXPECT_TRUE(Same(Str(b), data.substr(0, 2000)));
    // Back in the newer chunk, the older one is held again for stepping back.
    EXPECT_EQ(deco.Unread(1500), 1500);
    // Position 2000 less 1500 is 500, which lies in the first chunk.
    EXPECT_EQ(deco.Read(b, 10), 10);
    EXPECT_TRUE(Same(Str(b), data.substr(500, 10)));
}

TEST(GBufferedInStreamDecorator, ResetToMarkReturnsToTheMarkedByte) {
    const std::string data = Pattern(3000);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 1024);
    GBuffer b;
    deco.Read(b, 1000);
    deco.SetMark();
    // Runs from byte 1000 to 1100 and so crosses the chunk boundary at 1024; the reset has to
    // return into the previous chunk.
    EXPECT_EQ(deco.Read(b, 100), 100);
    const std::string first = Str(b);
    EXPECT_EQ(deco.ResetToMark(), 100);
    EXPECT_EQ(deco.Read(b, 100), 100);
    EXPECT_EQ(Str(b), first);
    // A mark serves for one reset. The second attempt reports -1 and leaves the position at 1100,
    // as the next read shows.
    EXPECT_EQ(deco.ResetToMark(), -1);
    EXPECT_EQ(deco.Read(b, 10), 10);
    EXPECT_TRUE(Same(Str(b), data.substr(1100, 10)));
}

TEST(GBufferedInStreamDecorator, MarkCounterFollowsUnreadAndIsLostBehindIt) {
    const std::string data = Pattern(3000);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 1024);
    GBuffer b;
    deco.Read(b, 200);
    deco.SetMark();
    // Returns 0, not -1: a mark exists but lies at the current position.
    EXPECT_EQ(deco.ResetToMark(), 0);  // nothing read since the mark

    deco.SetMark();
    deco.Read(b, 50);
    EXPECT_EQ(deco.Unread(20), 20);
    // Of the 50 bytes read since the mark, 20 were already given back, so 30 remain and the
    // position is 200 again.
    EXPECT_EQ(deco.ResetToMark(), 30);
    EXPECT_EQ(deco.Read(b, 5), 5);
    EXPECT_TRUE(Same(Str(b), data.substr(200, 5)));

    deco.SetMark();
    deco.Read(b, 10);
    // The mark is at 205 and the position at 215; going back 15 ends at 200, in front of the mark.
    EXPECT_EQ(deco.Unread(15), 15);  // behind the mark: the mark is gone
    EXPECT_EQ(deco.ResetToMark(), -1);
}

TEST(GBufferedInStreamDecorator, MarkFurtherBackThanTwoChunksReturnsPartly) {
    const std::string data = Pattern(5000);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 1024);
    GBuffer b;
    deco.SetMark();
    deco.Read(b, 2500);
    // The mark is at byte 0, but only the chunks from 1024 on are still held. The reset goes as
    // far as it can, and a result below the 2500 bytes read shows that the mark was not reached.
    EXPECT_EQ(deco.ResetToMark(), 1476);
    EXPECT_EQ(deco.Read(b, 4), 4);
    EXPECT_TRUE(Same(Str(b), data.substr(1024, 4)));
}

TEST(GBufferedInStreamDecorator, RewindRestartsTheSourceAndDropsTheMark) {
    const std::string data = Pattern(3000);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 1024);
    GBuffer b;
    deco.Read(b, 2000);
    deco.SetMark();
    deco.Rewind();
    EXPECT_EQ(source.rewinds, 1);
    EXPECT_EQ(deco.ResetToMark(), -1);
    // The held chunks are dropped along with the mark, so nothing from before the rewind can be
    // reached.
    EXPECT_EQ(deco.Unread(100), 0);
    EXPECT_TRUE(Same(ReadAllChecked(deco, 999), data));
}

TEST(GBufferedInStreamDecorator, IsNotClonable) {
    ProbeInStream source("abc");
    GBufferedInStreamDecorator deco(source, 2);
    EXPECT_EQ(deco.Clone(), nullptr);
}

TEST(GBufferedInStreamDecorator, BaseSkipReadsThroughTheChunks) {
    const std::string data = Pattern(1000);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 128);
    EXPECT_EQ(deco.Skip(700), 700);
    // Only 300 of the 1000 bytes are left after the first skip, and the result says so.
    EXPECT_EQ(deco.Skip(400), 300);
    GBuffer b;
    EXPECT_EQ(deco.Read(b, 1), -1);
}

// The constructor taking a reference borrows the source, while the one taking a pointer deletes it
// together with the decorator.
TEST(GBufferedInStreamDecorator, OwnsOrBorrowsItsSource) {
    bool destroyed = false;
    {
        ProbeInStream borrowed("abc", INT32_MAX, &destroyed);
        { GBufferedInStreamDecorator deco(borrowed, 2); }
        EXPECT_FALSE(destroyed);
    }
    // Needed because the borrowed probe set the flag itself when its own scope ended.
    destroyed = false;
    { GBufferedInStreamDecorator deco(new ProbeInStream("abc", INT32_MAX, &destroyed), 2); }
    EXPECT_TRUE(destroyed);
}

// The 548 bytes taken before the failure count as read although the call threw: the position is
// then 2048, which is why a step back of 2048 reaches the first byte.
TEST(GBufferedInStreamDecorator, SourceFailurePassesThroughAndKeepsTheChunks) {
    const std::string data = Pattern(3000);
    ProbeInStream source(data);
    GBufferedInStreamDecorator deco(source, 1024);
    GBuffer b;
    deco.Read(b, 1500);
    // Makes the very next refill fail, whatever number of reads the first 1500 bytes needed.
    source.failOnRead = source.reads + 1;
    try {
        deco.Read(b, 1000);  // 548 bytes held, then the source fails
        FAIL() << "no exception";
    } catch (const GSimpleException& e) {
        EXPECT_EQ(e.GetID(), 2454);
    }
    // The held chunks are intact: stepping back still works over them.
    EXPECT_EQ(deco.Unread(2048), 2048);
    EXPECT_EQ(deco.Read(b, 10), 10);
    EXPECT_TRUE(Same(Str(b), data.substr(0, 10)));
}

TEST(GBufferedInStreamDecorator, NonPositiveChunkSizeDeliversNothing) {
    ProbeInStream source("abc");
    GBufferedInStreamDecorator deco(source, 0);
    GBuffer b;
    // A chunk size of 0 makes the stream report its end at once, even though the source still has
    // three bytes.
    EXPECT_EQ(deco.Read(b, 10), -1);
}

// ---------------------------------------------------------------------------
// GBufferedOutStreamDecorator

TEST(GBufferedOutStreamDecorator, CollectsSmallWritesIntoOne) {
    RecordingOutStream target;
    GBufferedOutStreamDecorator deco(target, 10);
    EXPECT_EQ(deco.Write(GBuffer("aaaa")), 4);
    EXPECT_EQ(deco.Write(GBuffer("bbbb")), 4);
    EXPECT_TRUE(target.writes.empty());
    // Eight bytes are pending, and four more pass the limit of 10. All twelve go out in one write;
    // the data is not split at the limit.
    EXPECT_EQ(deco.Write(GBuffer("cccc")), 4);
    ASSERT_EQ(target.writes.size(), 1u);
    EXPECT_EQ(target.writes[0], "aaaabbbbcccc");
}

TEST(GBufferedOutStreamDecorator, LargeWriteIntoEmptyDecoratorPassesStraightThrough) {
    RecordingOutStream target;
    GBufferedOutStreamDecorator deco(target, 10);
    // Exactly the limit is enough to go through without being held back.
    EXPECT_EQ(deco.Write(GBuffer("0123456789")), 10);
    ASSERT_EQ(target.writes.size(), 1u);
    EXPECT_EQ(target.writes[0], "0123456789");
    EXPECT_EQ(deco.Write(GBuffer()), 0);
    EXPECT_EQ(target.writes.size(), 1u);
}

TEST(GBufferedOutStreamDecorator, FlushWritesPendingAndFlushesTheTarget) {
    RecordingOutStream target;
    GBufferedOutStreamDecorator deco(target, 100);
    deco.Write(GBuffer("abc"));
    // Passes the pending bytes on first and then flushes the target, whose result is returned to
    // the caller.
    EXPECT_TRUE(deco.Flush());
    EXPECT_EQ(target.writes, std::vector<std::string>{"abc"});
    EXPECT_EQ(target.flushes, 1);
    EXPECT_TRUE(deco.Flush());  // nothing pending: no empty write
    EXPECT_EQ(target.writes.size(), 1u);
    // The target is flushed even when nothing was pending.
    EXPECT_EQ(target.flushes, 2);
}

TEST(GBufferedOutStreamDecorator, DestructionDeliversPendingBytes) {
    RecordingOutStream target;
    { GBufferedOutStreamDecorator deco(target, 100); deco.Write(GBuffer("tail")); }
    EXPECT_EQ(target.writes, std::vector<std::string>{"tail"});
    // Destruction does not stop at writing the rest; it also flushes the target once.
    EXPECT_EQ(target.flushes, 1);

    bool destroyed = false;
    // Handed over by pointer, so the decorator deletes it; the flag is the only thing the test may
    // look at afterwards.
    auto* owned = new RecordingOutStream(&destroyed);
    { GBufferedOutStreamDecorator deco(owned, 100); }
    EXPECT_TRUE(destroyed);
}

TEST(GBufferedOutStreamDecorator, FailedWriteLeavesPendingAsItWas) {
    RecordingOutStream target;
    GBufferedOutStreamDecorator deco(target, 10);
    deco.Write(GBuffer("1234"));
    target.fail = true;
    // Four pending bytes plus seven exceed the limit of 10, so this write has to go to the target,
    // which throws. The seven bytes are not kept, and the four stay pending.
    EXPECT_THROW(deco.Write(GBuffer("5678901")), GSimpleException);
    target.fail = false;
    EXPECT_TRUE(deco.Flush());
    EXPECT_EQ(target.All(), "1234");  // the failed bytes are not written later
}

TEST(GBufferedOutStreamDecorator, DestructorSwallowsAFailingTarget) {
    RecordingOutStream target;
    {
        GBufferedOutStreamDecorator deco(target, 10);
        deco.Write(GBuffer("12"));
        // Makes the delivery in the destructor fail. An exception leaving a destructor would end
        // the program, since destructors are noexcept by default, so the decorator has to drop the
        // two bytes silently.
        target.fail = true;
    }
    EXPECT_TRUE(target.writes.empty());
}

TEST(GBufferedOutStreamDecorator, CannotSkipOrRewind) {
    RecordingOutStream target;
    GBufferedOutStreamDecorator deco(target, 10);
    deco.Write(GBuffer("ab"));
    EXPECT_EQ(deco.Skip(5), 0);
    // Has no effect: the pending "ab" is neither lost nor overwritten, and "cd" follows it.
    deco.Rewind();
    deco.Write(GBuffer("cd"));
    deco.Flush();
    EXPECT_EQ(target.All(), "abcd");
}

TEST(GBufferedOutStreamDecorator, RandomWritesArriveInOrder) {
    std::mt19937 rng(3);
    const std::string data = Pattern(50000);
    GBuffer sink;
    {
        // Declared before the decorator and therefore destroyed after it, so the decorator can
        // still deliver its last bytes. The enclosing block ends before sink is compared for the
        // same reason.
        GMemoryOutStream target(sink);
        GBufferedOutStreamDecorator deco(target, 1000);
        for (size_t at = 0; at < data.size();) {
            // Can be 0, which also covers empty writes between others; sizes from 1000 to 1499
            // reach the limit on their own.
            const size_t n = std::min<size_t>(rng() % 1500, data.size() - at);
            GBuffer piece(data.data() + at, static_cast<int32_t>(n));
            EXPECT_EQ(deco.Write(piece), static_cast<int32_t>(n));
            at += n;
        }
    }
    EXPECT_TRUE(Same(Str(sink), data));
}

// ---------------------------------------------------------------------------
// GMemoryInStream

TEST(GMemoryInStream, ReadsUnreadsAndRereads) {
    GBuffer data("0123456789");
    GMemoryInStream s(data);
    EXPECT_EQ(s.Length(), 10);
    GBuffer b;
    EXPECT_EQ(s.Read(b, 4), 4);
    EXPECT_EQ(Str(b), "0123");
    EXPECT_EQ(s.Read(b, 4), 4);
    EXPECT_EQ(s.Read(b, 4), 2);
    EXPECT_EQ(Str(b), "89");
    EXPECT_EQ(s.Read(b, 4), -1);
    EXPECT_EQ(b.Length(), 0);
    // Cut to the ten bytes already read. The whole buffer stays reachable here, unlike the two
    // chunks of the decorator.
    EXPECT_EQ(s.Unread(100), 10);
    EXPECT_EQ(s.Read(b, 10), 10);
    EXPECT_EQ(Str(b), "0123456789");
    EXPECT_EQ(s.Unread(-4), 0);
}

TEST(GMemoryInStream, MarkAndReset) {
    GBuffer data("0123456789");
    GMemoryInStream s(data);
    GBuffer b;
    s.Read(b, 3);
    EXPECT_EQ(s.ResetToMark(), -1);  // no mark: position stays
    EXPECT_EQ(s.Read(b, 1), 1);
    EXPECT_EQ(Str(b), "3");
    s.SetMark();
    s.Read(b, 5);
    // The mark is at 4 and the position at 9, so five bytes are stepped back and the next two are
    // "45".
    EXPECT_EQ(s.ResetToMark(), 5);
    EXPECT_EQ(s.Read(b, 2), 2);
    EXPECT_EQ(Str(b), "45");
    EXPECT_EQ(s.ResetToMark(), -1);
    s.SetMark();
    s.Rewind();
    // Rewind removes the mark, even though the marked byte still exists in the buffer.
    EXPECT_EQ(s.ResetToMark(), -1);
    EXPECT_EQ(s.Read(b, 1), 1);
    EXPECT_EQ(Str(b), "0");
}

TEST(GMemoryInStream, SkipMovesForwardOnlyAndNotPastTheEnd) {
    GBuffer data("0123456789");
    GMemoryInStream s(data);
    EXPECT_EQ(s.Skip(-3), 0);
    EXPECT_EQ(s.Skip(0), 0);
    EXPECT_EQ(s.Skip(4), 4);
    // Larger than 32 bits can hold: cut to int32_t, this count would become 0 and nothing would be
    // skipped.
    EXPECT_EQ(s.Skip(int64_t{1} << 33), 6);
    EXPECT_EQ(s.Skip(1), 0);
    GBuffer b;
    EXPECT_EQ(s.Read(b, 1), -1);
}

TEST(GMemoryInStream, CloneOwnsACopyAtTheSamePositionAndMark) {
    auto* owned = new GBuffer("abcdefgh");
    GInStream* clone = nullptr;
    {
        // Takes ownership of the buffer through the pointer, so the buffer disappears with the
        // stream at the end of this block.
        GMemoryInStream s(owned);
        GBuffer b;
        s.Read(b, 2);
        s.SetMark();
        s.Read(b, 3);
        // Taken at position 5 with the mark at 2. What the original reads next must not move the
        // clone.
        clone = s.Clone();
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(s.Read(b, 10), 3);
        EXPECT_EQ(Str(b), "fgh");
    }
    // The original and its buffer are gone; the clone reads on by itself.
    auto* mem = static_cast<GMemoryInStream*>(clone);
    GBuffer b;
    EXPECT_EQ(mem->Read(b, 1), 1);
    EXPECT_EQ(Str(b), "f");
    // One more byte was read, so the position is 6 and the mark four bytes back, at "c".
    EXPECT_EQ(mem->ResetToMark(), 4);
    EXPECT_EQ(mem->Read(b, 10), 6);
    EXPECT_EQ(Str(b), "cdefgh");
    // Clone hands its result to the caller, who has to delete it.
    delete clone;
}

TEST(GMemoryInStream, EmptyBuffer) {
    GBuffer empty;
    GMemoryInStream s(empty);
    GBuffer b;
    // The end is reported at once, while Skip and Unread answer 0 because neither has anything to
    // move over.
    EXPECT_EQ(s.Read(b, 10), -1);
    EXPECT_EQ(s.Skip(10), 0);
    EXPECT_EQ(s.Unread(10), 0);
    EXPECT_EQ(s.Length(), 0);
}

// ---------------------------------------------------------------------------
// GMemoryOutStream

TEST(GMemoryOutStream, AppendsAndCannotMove) {
    // Starts with content to show that the stream appends and does not clear the buffer it is
    // given.
    GBuffer sink("head:");
    GMemoryOutStream s(sink);
    EXPECT_EQ(s.Write(GBuffer("abc")), 3);
    EXPECT_EQ(s.Write(GBuffer()), 0);
    EXPECT_EQ(s.Skip(10), 0);
    // Leaves the write position at the end, so "de" lands after "abc".
    s.Rewind();
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.Write(GBuffer("de")), 2);
    EXPECT_EQ(Str(sink), "head:abcde");
}

TEST(GStreams, DecoratorsOverMemoryStreamsRoundTrip) {
    const std::string data = Pattern(10000);
    GBuffer sink;
    {
        // The inner block destroys the decorator, and with it the memory stream it owns, before
        // sink is copied below; until then the last bytes can still be pending.
        GBufferedOutStreamDecorator out(new GMemoryOutStream(sink), 4096);
        for (size_t at = 0; at < data.size(); at += 333) {
            const size_t n = std::min<size_t>(333, data.size() - at);
            out.Write(GBuffer(data.data() + at, static_cast<int32_t>(n)));
        }
    }
    // Ownership is nested: the decorator deletes the memory stream, which deletes the copied
    // buffer. The piece sizes 333 and 777 do not divide the buffer sizes 4096 and 1024, so reads
    // and writes keep crossing their boundaries.
    GBufferedInStreamDecorator in(new GMemoryInStream(new GBuffer(sink)), 1024);
    EXPECT_TRUE(Same(ReadAllChecked(in, 777), data));
}

}  // namespace
