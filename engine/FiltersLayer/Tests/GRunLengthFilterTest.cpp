/*
 * Pins the run-length encoder and decoder down byte for byte: hand-written streams both ways,
 * expanding and random input, round trips, and libtiff as a second opinion. Most tests go through
 * two helpers that wrap a string in a memory source, put a fresh filter on it and drain it with
 * reads of a chosen size. The same data is read at several sizes because a run can be cut by the
 * end of one read and has to resume in the next without changing the stream.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CodecOracleSupport.h"
#include "GRunLengthDecode.h"
#include "GRunLengthEncode.h"
#include "OvTestSupport.h"

namespace {

using filtertest::MemorySource;
using codectest::ReadCodecOutput;

// Takes ints so that length bytes above 127 and characters mix in one list without a narrowing
// error. Zero bytes are kept: ByteText({0, 'A'}) is two bytes long, where a C string would end at
// the first.
std::string ByteText(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

std::string RunLengthDecode(const std::string& data, int32_t max) {
    GRunLengthDecode filter(MemorySource(data));
    return ReadCodecOutput(filter, max);
}

std::string RunLengthEncode(const std::string& data, int32_t max) {
    GRunLengthEncode filter(MemorySource(data));
    return ReadCodecOutput(filter, max);
}

// The columns swap meaning between the two tables: in is encoded for the decoder and plain for the
// encoder. The name only goes into the failure message.
struct RunLengthCase {
    const char* name;
    std::string in;
    std::string out;
};

// A length byte n below 128 copies the next n + 1 bytes, one above 128 repeats the next byte 257 -
// n times, and 128 ends the data. In the first case 2 copies ABC and 254 gives 257 - 254 = 3 times
// X. Truncated input is not an error: what is there comes out and the stream ends.
TEST(GRunLengthDecode, DecodesRunsAndTheEnd) {
    const std::vector<RunLengthCase> cases = {
        {"literal and repeat", ByteText({2, 'A', 'B', 'C', 254, 'X', 128}), "ABCXXX"},
        {"no end-of-data byte", ByteText({0, 'A'}), "A"},
        {"empty", "", ""},
        {"end-of-data alone", ByteText({128}), ""},
        {"nothing after the end", ByteText({128, 0, 'A'}), ""},
        {"literal past the end of the data", ByteText({5, 'A', 'B'}), "AB"},
        {"repeat without its byte", ByteText({200}), ""},
        {"shortest repeat", ByteText({255, 'X'}), "XX"},
        {"longest repeat", ByteText({129, 'X', 128}), std::string(128, 'X')},
        {"longest literal", ByteText({127}) + std::string(128, 'L') + ByteText({128}), std::string(128, 'L')},
    };
    for (const RunLengthCase& c : cases) {
        // A max of 1 cuts every run after each byte, while 4096 exceeds the longest output here,
        // 128 bytes.
        for (int32_t max : {1, 2, 7, 4096}) EXPECT_EQ(RunLengthDecode(c.in, max), c.out) << c.name << ", max " << max;
    }
}

// Two input bytes make 128 output bytes: the output must come in pieces of
// at most max, however far the data expands.
TEST(GRunLengthDecode, ExpandingDataStreams) {
    std::string data;
    for (int i = 0; i < 5000; ++i) data += ByteText({129, 'Q'});
    GRunLengthDecode filter(MemorySource(data));
    GBuffer out;
    int64_t total = 0;
    // Only a negative count ends the data. The bytes are checked piece by piece, so the 640000
    // bytes that come from 10000 are not collected.
    for (;;) {
        const int32_t n = filter.Read(out, 100);
        if (n < 0) break;
        ASSERT_LE(n, 100);
        ASSERT_EQ(out.FindFirstNotOf(reinterpret_cast<const uint8_t*>("Q"), 1), -1);
        total += n;
    }
    EXPECT_EQ(total, 5000 * 128);
}

// Any bytes are RunLength data of some kind: random input always ends, and
// the output is never longer than its length bytes allow.
TEST(GRunLengthDecode, RandomDataEndsCleanly) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
        // The lengths start at 0, so empty input is covered, and wrap at 2000: seed 153 gives 1989
        // bytes, seed 154 gives 2.
        const std::string data = filtertest::RandomBytes(seed * 13 % 2000, seed);
        const std::string out = RunLengthDecode(data, 1 + static_cast<int32_t>(seed % 300));
        EXPECT_LE(out.size(), data.size() * 128);
    }
}

// Breaking off a literal for two equal bytes would save nothing: 2 A B B and 0 A 255 B both take
// four bytes. The 300 equal bytes split into 128 + 128 + 44, and 257 - 44 is the 213 in the last
// pair.
TEST(GRunLengthEncode, WritesRunsAndTheEnd) {
    const std::vector<RunLengthCase> cases = {
        {"repeat then literal", "AAABC", ByteText({254, 'A', 1, 'B', 'C', 128})},
        {"literal then repeat from the third equal byte", "ABCCC", ByteText({1, 'A', 'B', 254, 'C', 128})},
        {"two equal bytes inside a literal stay literal", "ABB", ByteText({2, 'A', 'B', 'B', 128})},
        {"two equal bytes at the start are a repeat", "AA", ByteText({255, 'A', 128})},
        {"single byte", "A", ByteText({0, 'A', 128})},
        {"empty", "", ByteText({128})},
        {"300 equal bytes", std::string(300, 'Z'), ByteText({129, 'Z', 129, 'Z', 213, 'Z', 128})},
    };
    for (const RunLengthCase& c : cases) {
        for (int32_t max : {1, 2, 4096}) EXPECT_EQ(RunLengthEncode(c.in, max), c.out) << c.name << ", max " << max;
    }
    // A literal holds at most 128 bytes.
    std::string distinct;
    // All 130 values differ, so no repeat can start and only the length limit splits the literal:
    // 128 bytes behind a 127, then 2 behind a 1.
    for (int i = 0; i < 130; ++i) distinct.push_back(static_cast<char>(i));
    const std::string encoded = RunLengthEncode(distinct, 4096);
    EXPECT_EQ(encoded,
              ByteText({127}) + distinct.substr(0, 128) + ByteText({1}) + distinct.substr(128) + ByteText({128}));
}

TEST(GRunLengthFilters, RoundTripAtEveryMax) {
    const std::string data = codectest::MixedBytes(20000, 31, 4) + filtertest::RandomBytes(5000, 32);
    // The stream read at a large size is the reference; smaller reads must not move the places
    // where runs are cut.
    const std::string whole = RunLengthEncode(data, 100000);
    for (int32_t max : {1, 3, 129, 4096}) {
        EXPECT_EQ(RunLengthEncode(data, max), whole) << max;
        // The decoder pulls straight from a live encoder, so both have to resume in the middle of
        // a run when max is small.
        GRunLengthDecode decoder(new GRunLengthEncode(MemorySource(data)));
        EXPECT_EQ(ReadCodecOutput(decoder, max), data) << max;
    }
}

// libtiff's PackBits codec is the same run-length scheme (it never writes
// the byte 128, and skips it when reading): its tools are the independent
// oracle in both directions.
TEST(GRunLengthFilters, AgreesWithLibtiff) {
    if (!filtertest::HaveTool(filtertest::kTiffcp)) GTEST_SKIP() << "tiffcp not installed (package libtiff-tools)";
    ovtest::ScratchDir dir;
    const int width = 300;
    const int height = 200;
    const std::string raw = codectest::GreyImage(width, height, 41);
    filtertest::WriteFile(dir.File("plain.tif"),
                          codectest::MakeGreyTiff(width, height, codectest::kTiffNoCompression, raw));

    // libtiff encodes, we decode; each strip is a stream of its own.
    for (const char* rows : {"7", "200"}) {
        std::vector<std::string> strips;
        // A fatal failure inside a helper only leaves the helper; the macro makes it end this test
        // too, before the strips are used.
        ASSERT_NO_FATAL_FAILURE(
            codectest::TiffcpStrips(dir, dir.File("plain.tif"), {"-c", "packbits", "-r", rows}, strips));
        std::string decoded;
        for (const std::string& strip : strips) decoded += RunLengthDecode(strip, 1000);
        EXPECT_EQ(decoded, raw) << "rows per strip " << rows;
    }

    // We encode, libtiff decodes.
    filtertest::WriteFile(dir.File("ours.tif"),
                          codectest::MakeGreyTiff(width, height, codectest::kTiffPackBits, RunLengthEncode(raw, 1000)));
    std::vector<std::string> strips;
    ASSERT_NO_FATAL_FAILURE(codectest::TiffcpStrips(dir, dir.File("ours.tif"), {"-c", "none"}, strips));
    std::string back;
    for (const std::string& strip : strips) back += strip;
    EXPECT_EQ(back, raw);
}

TEST(GRunLengthFilters, CloneAndRewind) {
    const std::string data = codectest::MixedBytes(9000, 51, 3);
    // One encoded stream serves twice: as the decoder's input and as the output expected from the
    // encoder.
    const std::string encoded = RunLengthEncode(data, 100000);
    {
        GRunLengthDecode decoder(MemorySource(encoded));
        codectest::ExpectCloneAndRewind(decoder, data, 4321, 77);
    }
    {
        GRunLengthEncode encoder(MemorySource(data));
        codectest::ExpectCloneAndRewind(encoder, encoded, 1001, 13);
    }
    codectest::ExpectNoCloneOverAnUnclonableSource(
        "AAAB", [](GInStream& s) { return new GRunLengthDecode(s); },
        [](GInStream& s) { return new GRunLengthEncode(s); });
}

}  // namespace
