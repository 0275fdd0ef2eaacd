// The Flate filters: decoding what other tools compress, encoding what they
// decompress, damaged and cut-off data, clones, rewinds, and a stream that
// inflates to more than fits in memory at once.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "FilterChainTestSupport.h"
#include "GFlateDecode.h"
#include "GFlateEncode.h"
#include "GBufferedInStreamDecorator.h"
#include "GInStreamConnector.h"
#include "GPaddedInStream.h"
#include "GTIFFPred2Decode.h"
#include "GRC4EnDeCrypt.h"
#include "OvTestSupport.h"

using namespace chaintest;
using namespace filtertest;

namespace {

// The error code is fetched only after everything has been read, because damage shows up during
// reading. If a read raises, the exception leaves before the assignment and *dataError keeps the
// value the caller gave it.
Bytes FlateDecode(const Bytes& compressed, int32_t max = 65536, int32_t* dataError = nullptr) {
    GFlateDecode decoder(MemorySource(compressed));
    Bytes out = ReadAll(decoder, max);
    if (dataError) *dataError = decoder.DataError();
    return out;
}

Bytes FlateEncode(const Bytes& raw, int32_t level, int32_t max = 65536) {
    GFlateEncode encoder(MemorySource(raw), level);
    return ReadAll(encoder, max);
}

// zlib itself, for fixtures the tools cannot make.
Bytes ZCompress(const Bytes& raw, int level) {
    // compressBound is zlib's worst case for this input length, so compress2 cannot run out of
    // room. size goes in as the capacity and comes back as the length written, which the resize
    // then trims to.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level), Z_OK);
    out.resize(size);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Agreement with other tools

TEST(GFlateDecodeTest, DecodesWhatPythonAndZlibFlateCompress) {
    ovtest::ScratchDir dir;
    const Bytes raw = SampleBytes(350000, 7);
    WriteFile(dir.File("raw"), raw);
    int checked = 0;
    if (FindTool(kPython).empty()) {
        std::printf("skipped the Python zlib fixtures: %s not found\n", kPython);
    } else {
        // Level 0 stores without compressing, 1 is the fastest and 9 the most thorough, so the
        // decoder meets stored blocks as well as Huffman-coded ones.
        for (int level : {0, 1, 6, 9}) {
            SCOPED_TRACE(level);
            const std::string script = "import sys, zlib; sys.stdout.buffer.write(zlib.compress(sys.stdin.buffer.read(), " +
                                       std::to_string(level) + "))";
            // Every level writes to the same output file. A failed run must therefore end the test
            // here, or the next line could decode what the previous level left behind.
            ASSERT_EQ(RunTool({kPython, "-c", script}, {dir.File("raw"), dir.File("py")}), 0);
            EXPECT_EQ(FlateDecode(ReadFile(dir.File("py"))), raw);
            ++checked;
        }
    }
    const std::string flate = FindTool("zlib-flate");
    if (flate.empty()) {
        std::printf("skipped the zlib-flate fixtures: zlib-flate (Debian qpdf) not found\n");
    } else {
        for (int level : {1, 9}) {
            ASSERT_EQ(RunTool({flate, "-compress=" + std::to_string(level)}, {dir.File("raw"), dir.File("zf")}), 0);
            EXPECT_EQ(FlateDecode(ReadFile(dir.File("zf")), 4096), raw);
            ++checked;
        }
    }
    // One tool is enough for the test to count. It is reported as skipped only when neither was
    // found, so that a run which compared nothing does not look like a pass.
    if (checked == 0) GTEST_SKIP() << "no independent zlib tool on this machine";
}

// Decompressing with a separate program keeps an error shared by GFlateEncode and GFlateDecode
// from cancelling itself out, which a round trip through both could not reveal.
TEST(GFlateEncodeTest, ZlibFlateDecompressesEveryLevel) {
    const std::string flate = FindTool("zlib-flate");
    if (flate.empty()) GTEST_SKIP() << "zlib-flate (Debian qpdf) not found";
    ovtest::ScratchDir dir;
    const Bytes raw = SampleBytes(250000, 3);
    for (int level = 0; level <= 9; ++level) {
        SCOPED_TRACE(level);
        WriteFile(dir.File("z"), FlateEncode(raw, level));
        ASSERT_EQ(RunTool({flate, "-uncompress"}, {dir.File("z"), dir.File("out")}), 0);
        EXPECT_EQ(ReadFile(dir.File("out")), raw);
    }
}

// ---------------------------------------------------------------------------
// Round trips

TEST(GFlateEncodeTest, RoundTripsEveryLevelAndSize) {
    // Sizes around the 102,400-byte input piece, where the encoder decides
    // that its source has ended.
    for (size_t size : {size_t(1), size_t(1000), size_t(102399), size_t(102400), size_t(102401), size_t(204800),
                        size_t(333333)}) {
        // The size doubles as the seed, so a failure can be repeated from the size and level in
        // the trace alone.
        const Bytes raw = SampleBytes(size, static_cast<uint32_t>(size));
        for (int level = 0; level <= 9; ++level) {
            SCOPED_TRACE(testing::Message() << size << " bytes, level " << level);
            // Read sizes vary with the level so that small and large reads meet in every pairing:
            // level 0 uses 1 MiB on both sides, level 1 uses 4096 then 777, level 2 uses 1 MiB
            // then 777, level 3 uses 4096 then 1 MiB.
            const Bytes z = FlateEncode(raw, level, level % 2 ? 4096 : 1 << 20);
            ASSERT_FALSE(z.empty());
            EXPECT_EQ(FlateDecode(z, level % 3 ? 777 : 1 << 20), raw);
        }
    }
}

TEST(GFlateEncodeTest, LevelsOutsideZeroToNineAreClamped) {
    const Bytes raw = SampleBytes(50000, 9);
    EXPECT_EQ(FlateEncode(raw, -5), FlateEncode(raw, 0));
    EXPECT_EQ(FlateEncode(raw, 42), FlateEncode(raw, 9));
    // Byte equality with compress2 ties the encoder to zlib's default settings for everything but
    // the level. Another window size, for example, would already change the first header byte.
    EXPECT_EQ(FlateEncode(raw, 6), ZCompress(raw, 6));
}

TEST(GFlateTest, EmptySourceGivesNothingBothWays) {
    GFlateDecode decoder(MemorySource({}));
    GBuffer out;
    EXPECT_EQ(decoder.Read(out, 100), -1);
    // A source without a single byte counts as a normal end. It is not reported as 2453, the code
    // for a stream that began and was cut off.
    EXPECT_EQ(decoder.DataError(), 0);
    GFlateEncode encoder(MemorySource({}), 6);
    EXPECT_EQ(encoder.Read(out, 100), -1);  // not even a zlib header
    EXPECT_EQ(out.Length(), 0);
}

TEST(GFlateDecodeTest, SourceReturningShortCountsIsReadOn) {
    const Bytes raw = SampleBytes(120000, 5);
    // A source may return fewer bytes than asked for without being at its end. A decoder that took
    // a short count for the end would stop early and lose the rest of the data.
    GFlateDecode decoder(new TricklingStream(ZCompress(raw, 9), 7));
    EXPECT_EQ(ReadAll(decoder, 1 << 20), raw);
}

// ---------------------------------------------------------------------------
// Data after the stream, damaged and cut-off data

TEST(GFlateDecodeTest, BytesAfterTheStreamAreIgnored) {
    const Bytes raw = SampleBytes(5000, 2);
    for (const std::string& tail : {std::string("\r\n"), std::string("\r\nendstream\r\nendobj"), std::string("\n")}) {
        Bytes z = ZCompress(raw, 6);
        z.insert(z.end(), tail.begin(), tail.end());
        // Starting from -1 shows that the 0 checked below was really written by the decode and is
        // not just the initial value.
        int32_t error = -1;
        EXPECT_EQ(FlateDecode(z, 65536, &error), raw);
        EXPECT_EQ(error, 0);
    }
}

TEST(GFlateDecodeTest, CutOffStreamDeliversWhatCameAndSaysSo) {
    const Bytes raw = SampleBytes(200000, 4);
    const Bytes z = ZCompress(raw, 6);
    struct Case {
        size_t cut;
        bool whole;  // all data decodes, only the check value is missing
    };
    // A zlib stream ends in a four-byte Adler-32 value. Cutting 4 bytes removes all of it and
    // cutting 2 leaves half, so the data is still complete; the two larger cuts reach into the
    // deflate data itself.
    for (const Case& c : {Case{4, true}, Case{2, true}, Case{z.size() / 2, false}, Case{z.size() - 200, false}}) {
        SCOPED_TRACE(c.cut);
        const Bytes cut(z.begin(), z.end() - static_cast<std::ptrdiff_t>(c.cut));
        int32_t error = 0;
        Bytes out;
        // A RaisedID of 0 means that nothing was raised. Truncation is not an exception: the
        // caller gets the bytes that could be decoded and has to ask DataError whether they are
        // all there.
        EXPECT_EQ(RaisedID([&] { out = FlateDecode(cut, 10000, &error); }), 0);
        if (c.whole) {
            EXPECT_EQ(out, raw);
        } else {
            ASSERT_GT(out.size(), 0u);
            ASSERT_LT(out.size(), raw.size());
            // The shortened output must be an exact prefix of the original, so no made-up bytes
            // may follow the last one that was decoded.
            EXPECT_TRUE(std::equal(out.begin(), out.end(), raw.begin()));
        }
        EXPECT_EQ(error, 2453);
    }
}

TEST(GFlateDecodeTest, GarbageRaisesAtTheFirstRead) {
    // The text fails at the zlib header: 'T' is 0x54, whose low four bits are 4, where deflate
    // requires 8. With no output to keep, the decoder raises and does not merely set DataError.
    GFlateDecode decoder(MemorySource(Text("This is not zlib data at all, just text.")));
    GBuffer out;
    EXPECT_EQ(RaisedID([&] { decoder.Read(out, 100); }), 2455);
}

TEST(GFlateDecodeTest, PresetDictionaryIsRefused) {
    const Bytes raw = Text("a dictionary would be needed for this text");
    z_stream z;
    std::memset(&z, 0, sizeof z);
    ASSERT_EQ(deflateInit(&z, 9), Z_OK);
    const Bytes dictionary = Text("dictionary text");
    // The dictionary has to be set after deflateInit and before the first deflate call. It makes
    // zlib mark the header as needing a dictionary, which the decoder has no way to obtain.
    deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size()));
    Bytes out(256);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // The 256 bytes of output are ample for this short text, so a single Z_FINISH call completes
    // the stream. Longer text could need a loop that supplies more room.
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    EXPECT_EQ(RaisedID([&] { FlateDecode(out); }), 2455);
}

TEST(GFlateDecodeTest, DamageAfterOutputKeepsTheOutputAndIsReported) {
    const Bytes raw = SampleBytes(300000, 8);
    Bytes z = ZCompress(raw, 0);
    // Stored blocks of at most 65,535 bytes: breaking the length check of
    // the third block's header is certain damage at a known place.
    const size_t header = 2 + 2 * (5 + 65535);
    ASSERT_EQ(z[header] & 6, 0);  // a stored block
    z[header + 3] ^= 0x01;        // LEN no longer matches NLEN
    Bytes first;
    // Two intact blocks give 131,070 bytes. Reads of 65,535 stop exactly on the block edges, reads
    // of 65,536 straddle them, and a read of 4 MiB meets the damage in the same call that decodes
    // the good data, which must be returned all the same.
    for (int32_t max : {1, 1000, 65535, 65536, 1 << 22}) {
        SCOPED_TRACE(max);
        int32_t error = 0;
        Bytes out;
        EXPECT_EQ(RaisedID([&] { out = FlateDecode(z, max, &error); }), 0);
        EXPECT_EQ(error, 2452);
        // What came before the damage is delivered, whatever the size of
        // the caller's reads.
        EXPECT_EQ(out, Bytes(raw.begin(), raw.begin() + 2 * 65535));
    }
    // Damage in the first block, before any output: an exception.
    Bytes early = ZCompress(raw, 0);
    // The same flip in the first block's NLEN, right behind the two-byte zlib header.
    early[2 + 3] ^= 0x01;
    EXPECT_EQ(RaisedID([&] { FlateDecode(early); }), 2455);
}

TEST(GFlateDecodeTest, WrongCheckValueKeepsTheDataAndIsReported) {
    const Bytes raw = SampleBytes(20000, 8);
    Bytes z = ZCompress(raw, 6);
    // The last byte belongs to the Adler-32 value, so all data decodes before the mismatch can be
    // noticed. A wrong check value is damage, 2452, whereas a missing one is 2453.
    z.back() ^= 0x55;
    int32_t error = 0;
    EXPECT_EQ(FlateDecode(z, 65536, &error), raw);
    EXPECT_EQ(error, 2452);
}

TEST(GFlateDecodeTest, SourceFailuresPassThrough) {
    GFlateDecode decoder(new FailingStream);
    GBuffer out;
    EXPECT_EQ(RaisedID([&] { decoder.Read(out, 10); }), 2454);
    // Here the constructor alone is enough to raise, since the encoder already turns to its source
    // while being built. The decoder above was constructed outside RaisedID and fails only at its
    // first read.
    EXPECT_EQ(RaisedID([] { GFlateEncode encoder(new FailingStream, 6); }), 2454);
}

// ---------------------------------------------------------------------------
// Clone and rewind

TEST(GFlateDecodeTest, CloneStandsAtTheSameByte) {
    const Bytes raw = SampleBytes(400000, 11);
    GFlateDecode decoder(MemorySource(ZCompress(raw, 6)));
    GBuffer out;
    int64_t delivered = 0;
    while (delivered < 250000) {
        // Capping the request at what is still missing makes the loop end on exactly 250,000
        // bytes, in the middle of the stream, where the decoder carries history that later matches
        // may refer to.
        const int32_t n = decoder.Read(out, static_cast<int32_t>(std::min<int64_t>(250000 - delivered, 30000)));
        ASSERT_GT(n, 0);
        delivered += n;
    }
    std::unique_ptr<GInStream> clone(decoder.Clone());
    ASSERT_TRUE(clone);
    const Bytes rest(raw.begin() + 250000, raw.end());
    // The clone is drained before the original. If the two shared a source or inflate state, the
    // original would find nothing left and the next check would fail.
    EXPECT_EQ(ReadAll(*clone), rest);
    EXPECT_EQ(ReadAll(decoder), rest);
    // A clone of a finished decoder has nothing more either.
    std::unique_ptr<GInStream> late(decoder.Clone());
    EXPECT_EQ(late->Read(out, 10), -1);
    decoder.Rewind();
    EXPECT_EQ(ReadAll(decoder, 4096), raw);
}

TEST(GFlateDecodeTest, RewindForgetsDamage) {
    const Bytes raw = SampleBytes(10000, 12);
    Bytes z = ZCompress(raw, 6);
    z.resize(z.size() / 2);
    GFlateDecode decoder(MemorySource(z));
    const Bytes first = ReadAll(decoder);
    EXPECT_EQ(decoder.DataError(), 2453);
    std::unique_ptr<GFlateDecode> clone(static_cast<GFlateDecode*>(decoder.Clone()));
    // The error is part of the state that a clone takes over, so a clone of a damaged stream does
    // not pass for an intact one.
    EXPECT_EQ(clone->DataError(), 2453);
    decoder.Rewind();
    EXPECT_EQ(decoder.DataError(), 0);
    // The second pass runs into the same cut and must deliver the same bytes, so Rewind has to
    // reset the inflate state and the source as well as the error.
    EXPECT_EQ(ReadAll(decoder), first);
}

// Whoever reads a chain learns of the decoder's damage, whatever is stacked
// on it; an intact chain reports none, and a rewound chain starts sound.
TEST(GFlateDecodeTest, DamageIsToldThroughEveryStreamStackedOnTheDecoder) {
    const Bytes raw = SampleBytes(120000, 13);
    const Bytes whole = ZCompress(raw, 6);
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    const GBuffer key("chain key");
    struct Case {
        const char* what;
        // Takes the decoder and returns the outermost stream built on it. The test holds and
        // questions only that outer stream, so each layer has to pass on the error of the one
        // beneath.
        std::function<GInStream*(GInStream*)> stack;
    } cases[] = {
        {"the decoder alone", [](GInStream* s) { return s; }},
        {"a predictor", [](GInStream* s) { return new GTIFFPred2Decode(s, 100, 1, 8); }},
        {"padding and a cipher", [&](GInStream* s) { return new GRC4EnDeCrypt(new GPaddedInStream(s, 16, 0), key); }},
        {"a buffering reader", [](GInStream* s) { return new GBufferedInStreamDecorator(s, 4096); }},
        {"a concatenation", [](GInStream* s) {
             GTable<GInStream*> members;
             members.Append(MemorySource(Text("q ")));
             members.Append(s);
             return new GInStreamConnector(members, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool damaged : {true, false}) {
            std::unique_ptr<GInStream> chain(c.stack(new GFlateDecode(MemorySource(damaged ? cut : whole))));
            // Even the cut chain reports nothing yet, because truncation is discovered only when
            // reading reaches it.
            EXPECT_EQ(chain->DataError(), 0);
            // The bytes are discarded, since they differ from one stack to the next; reading to
            // the end is what brings the damage to light.
            ReadAll(*chain, 7000);
            EXPECT_EQ(chain->DataError(), damaged ? 2453 : 0);
            chain->Rewind();
            EXPECT_EQ(chain->DataError(), 0);
        }
    }
}

TEST(GFlateDecodeTest, UncloneableSourceGivesNoClone) {
    GFlateDecode decoder(new TricklingStream(ZCompress(SampleBytes(100), 6), 10, false));
    // An inflate state without its own copy of the source could not go on, so Clone answers with
    // null and leaves the decoder as the only reader.
    EXPECT_EQ(decoder.Clone(), nullptr);
}

TEST(GFlateEncodeTest, CloneAndRewindReproduceTheOutput) {
    const Bytes raw = SampleBytes(300000, 13);
    GFlateEncode encoder(MemorySource(raw), 6);
    const Bytes whole = ZCompress(raw, 6);
    GBuffer out;
    // Stopping after 10,000 compressed bytes leaves the encoder in mid-stream, so the clone must
    // also carry on from deflate's pending output and match history.
    ASSERT_EQ(encoder.Read(out, 10000), 10000);
    std::unique_ptr<GInStream> clone(encoder.Clone());
    ASSERT_TRUE(clone);
    const Bytes rest(whole.begin() + 10000, whole.end());
    EXPECT_EQ(ReadAll(*clone, 3000), rest);
    EXPECT_EQ(ReadAll(encoder), rest);
    encoder.Rewind();
    EXPECT_EQ(ReadAll(encoder), whole);
    // The source was drained by the reading above. Without a Rewind, Start therefore meets an
    // empty source, which gives the end at once and no header.
    encoder.Start(1);
    EXPECT_EQ(encoder.Read(out, 10), -1);  // Start reads on from where the source stands
}

// ---------------------------------------------------------------------------
// A decompression bomb: a few MB that inflate to more than 2 GiB

namespace {

// Records the largest request and hands out a compressed stream of `blocks`
// identical deflate blocks of 1 MiB of zeros each, made on the fly.
class ZeroBombStream : public GInStream {
public:
    // Compresses 1 MiB of zeros twice and keeps three pieces: the zlib header with the first
    // block, the block to be repeated, and the end of the stream. blocks must be at least 1,
    // because the head already contains one block.
    explicit ZeroBombStream(int64_t blocks) : fBlocks(blocks) {
        const Bytes zeros(1 << 20, 0);
        z_stream z;
        std::memset(&z, 0, sizeof z);
        deflateInit(&z, 9);
        Bytes out(1 << 16);
        // Feeds one input, or none when in is null, and collects all output for it. deflate may
        // still hold output as long as it fills the buffer, so the loop goes on until some room is
        // left over.
        auto run = [&](const Bytes* in, int flush) {
            z.next_in = in ? const_cast<Bytef*>(in->data()) : nullptr;
            z.avail_in = in ? static_cast<uInt>(in->size()) : 0;
            Bytes produced;
            do {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                deflate(&z, flush);
                produced.insert(produced.end(), out.data(), z.next_out);
            } while (z.avail_out == 0);
            return produced;
        };
        // After a full flush nothing refers back, so the second block's bytes
        // can stand for any later block.
        fHead = run(&zeros, Z_FULL_FLUSH);
        fBlock = run(&zeros, Z_FULL_FLUSH);
        Bytes tail = run(nullptr, Z_FINISH);
        deflateEnd(&z);
        // zlib's own check value covers just the two blocks compressed here, so its four bytes are
        // dropped and replaced by the value for the whole stream.
        tail.resize(tail.size() - 4);
        const uint64_t total = static_cast<uint64_t>(blocks) << 20;
        // Zeros leave a at 1, and b grows by 1 per byte, modulo 65521. For 2100 blocks the total
        // is 2,202,009,600 bytes, the remainder 45,353, and the value 0xB1290001.
        const uint32_t adler = (static_cast<uint32_t>(total % 65521) << 16) | 1;  // a = 1, b = n for zeros
        // The zlib format stores the check value with its most significant byte first.
        for (int shift = 24; shift >= 0; shift -= 8) tail.push_back(static_cast<uint8_t>(adler >> shift));
        fTail = tail;
    }
    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        fLargestRequest = std::max(fLargestRequest, max);
        while (out.Length() < max) {
            // Part 0 is the head, parts 1 to fBlocks - 1 are the repeated block, part fBlocks is
            // the tail, and anything beyond is the end. With 2100 blocks that is the head plus
            // 2099 repeats.
            const Bytes* part = fPart == 0 ? &fHead : fPart <= fBlocks - 1 ? &fBlock : fPart == fBlocks ? &fTail : nullptr;
            if (!part) break;
            const int32_t n = std::min<int32_t>(max - out.Length(), static_cast<int32_t>(part->size() - fOffset));
            out.Append(part->data() + fOffset, n);
            fOffset += n;
            if (fOffset == part->size()) {
                ++fPart;
                fOffset = 0;
            }
        }
        // Bytes gathered before the end are returned first; -1 follows on the next call.
        return out.Length() > 0 ? out.Length() : -1;
    }
    void Rewind() override { fPart = 0, fOffset = 0; }
    int64_t CompressedSize() const {
        return static_cast<int64_t>(fHead.size() + fBlock.size() * (fBlocks - 1) + fTail.size());
    }
    int32_t fLargestRequest = 0;

private:
    int64_t fBlocks;
    Bytes fHead, fBlock, fTail;
    int64_t fPart = 0;
    size_t fOffset = 0;
};

}  // namespace

TEST(GFlateDecodeTest, BombIsStreamedNotHeld) {
    const int64_t blocks = 2100;  // 2100 MiB of zeros: more than any one buffer can hold
    // The raw pointer is kept to look at the largest request at the end, so it may be used only
    // while the decoder that reads from it is alive.
    auto* bomb = new ZeroBombStream(blocks);
    const int64_t compressed = bomb->CompressedSize();
    EXPECT_LT(compressed, 5 << 20);
    GFlateDecode decoder(bomb);
    GBuffer out;
    // The total passes 2,147,483,647, the largest 32-bit signed value, so it has to be counted in
    // 64 bits.
    int64_t total = 0;
    bool zeros = true;
    for (;;) {
        const int32_t n = decoder.Read(out, 1 << 20);
        if (n <= 0) break;
        total += n;
        // The decoder writes into the caller's buffer and nowhere else.
        ASSERT_LE(out.Capacity(), (1 << 20) + 64);
        // Looking at both ends of each piece keeps the loop quick. The bytes between are covered
        // by the Adler-32 value, which would leave DataError nonzero if they were wrong.
        if (out[0] != 0 || out[n - 1] != 0) zeros = false;
    }
    EXPECT_EQ(total, blocks << 20);
    EXPECT_TRUE(zeros);
    EXPECT_EQ(decoder.DataError(), 0);
    // The input side is bounded too: the decoder fetches compressed data in pieces of at most
    // 102,400 bytes and does not ask for the whole stream at once.
    EXPECT_LE(bomb->fLargestRequest, 102400);
}
