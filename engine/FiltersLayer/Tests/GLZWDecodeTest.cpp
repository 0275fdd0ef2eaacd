#include "GLZWDecode.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CodecOracleSupport.h"
#include "OvTestSupport.h"

namespace {

using filtertest::MemorySource;
using filtertest::RaisedID;
using codectest::ReadCodecOutput;

const int kClear = 256;
const int kEnd = 257;

// Packs codes most significant bit first with the widths a reader of the
// given EarlyChange sees: while its table holds n entries, a code has the
// fewest bits b (9 to 12) with n + earlyChange < 2^b. The table grows by one
// entry per code, except for the first code after a clear and once it is
// full.
class CodeWriter {
public:
    explicit CodeWriter(bool earlyChange) : fEarly(earlyChange ? 1 : 0) {}

    void Put(int code) {
        int width = 9;
        while (width < 12 && fTableCount + fEarly >= (1 << width)) ++width;
        PutBits(code, width);
        if (code == kClear) {
            fTableCount = 258;
            fFirst = true;
        } else if (code != kEnd) {
            if (!fFirst && fTableCount < 4096) ++fTableCount;
            fFirst = false;
        }
    }

    void PutBits(int code, int width) {
        for (int bit = width - 1; bit >= 0; --bit) {
            fByte = static_cast<uint8_t>((fByte << 1) | ((code >> bit) & 1));
            if (++fBits == 8) {
                fOut.push_back(static_cast<char>(fByte));
                fBits = 0;
                fByte = 0;
            }
        }
    }

    // The bytes, the last one padded with zero bits.
    std::string Bytes() const {
        std::string s = fOut;
        if (fBits > 0) s.push_back(static_cast<char>(fByte << (8 - fBits)));
        return s;
    }

private:
    int fEarly;
    int fTableCount = 258;
    bool fFirst = true;
    std::string fOut;
    uint8_t fByte = 0;
    int fBits = 0;
};

std::string PackCodes(const std::vector<int>& codes, bool earlyChange) {
    CodeWriter writer(earlyChange);
    for (int c : codes) writer.Put(c);
    return writer.Bytes();
}

// A plain LZW encoder for data of our own: with clearWhenFull it starts over
// when its table is full (as most producers do); without, it goes on with
// 12-bit codes and a full table.
std::string ReferenceEncode(const std::string& data, bool earlyChange, bool clearWhenFull) {
    CodeWriter writer(earlyChange);
    std::map<std::pair<int, uint8_t>, int> table;
    int next = 258;
    writer.Put(kClear);
    int current = -1;
    for (char ch : data) {
        const uint8_t c = static_cast<uint8_t>(ch);
        if (current < 0) {
            current = c;
            continue;
        }
        const auto found = table.find({current, c});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        writer.Put(current);
        if (next < 4096) {
            table[{current, c}] = next++;
        } else if (clearWhenFull) {
            writer.Put(kClear);
            table.clear();
            next = 258;
        }
        current = c;
    }
    if (current >= 0) writer.Put(current);
    writer.Put(kEnd);
    return writer.Bytes();
}

std::string LZWDecode(const std::string& data, bool earlyChange, int32_t max) {
    GLZWDecode filter(MemorySource(data), earlyChange);
    return ReadCodecOutput(filter, max);
}

TEST(GLZWDecode, DecodesCodes) {
    EXPECT_EQ(LZWDecode(PackCodes({256, 65, 66, 258, 257}, true), true, 100), "ABAB");
    EXPECT_EQ(LZWDecode(PackCodes({256, 65, 66, 258, 257}, false), false, 1), "ABAB");
    // The code being defined (A, then AA by itself, then AAA by itself).
    EXPECT_EQ(LZWDecode(PackCodes({256, 65, 258, 259, 257}, true), true, 100), "AAAAAA");
    // No clear code at the start, clear codes in a row, a clear in the middle.
    EXPECT_EQ(LZWDecode(PackCodes({65, 66, 257}, true), true, 100), "AB");
    EXPECT_EQ(LZWDecode(PackCodes({256, 256, 256, 67, 257}, true), true, 100), "C");
    EXPECT_EQ(LZWDecode(PackCodes({256, 65, 66, 258, 256, 66, 65, 258, 257}, true), true, 100), "ABABBABA");
    // Nothing after the end-of-data code is read.
    EXPECT_EQ(LZWDecode(PackCodes({256, 65, 257, 66, 67}, true), true, 100), "A");
    // Without the end-of-data code the data ends where its bytes end.
    EXPECT_EQ(LZWDecode(PackCodes({256, 65, 66, 258}, true), true, 100), "ABAB");
    // The end-of-data code right after the start.
    EXPECT_EQ(LZWDecode(PackCodes({256, 257}, true), true, 100), "");
}

// The reader's table reaches 511 entries after 254 codes following the
// clear; with EarlyChange the next code is 10 bits wide, without it only
// after one more.
TEST(GLZWDecode, CodeWidthGrowsOneCodeEarlyWithEarlyChange) {
    std::string expected;
    CodeWriter early(true);
    CodeWriter late(false);
    std::vector<std::pair<int, int>> codes = {{kClear, 9}};
    for (int i = 0; i < 254; ++i) {
        codes.push_back({i % 200, 9});
        expected.push_back(static_cast<char>(i % 200));
    }
    for (const auto& c : codes) {
        early.PutBits(c.first, c.second);
        late.PutBits(c.first, c.second);
    }
    early.PutBits('x', 10);  // table 511 → 512
    late.PutBits('x', 9);    // table 511 → 512
    early.PutBits('y', 10);
    late.PutBits('y', 10);
    early.PutBits(kEnd, 10);
    late.PutBits(kEnd, 10);
    expected += "xy";
    EXPECT_EQ(LZWDecode(early.Bytes(), true, 4096), expected);
    EXPECT_EQ(LZWDecode(late.Bytes(), false, 4096), expected);
    // Read with the wrong setting, the codes come apart.
    std::string wrong;
    const int32_t id = RaisedID([&] { wrong = LZWDecode(early.Bytes(), false, 4096); });
    EXPECT_TRUE(id == 2452 || wrong != expected);
}

TEST(GLZWDecode, RefusesInvalidCodes) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"one byte", std::string(1, '\x80')},
        {"code beyond the next free one", PackCodes({256, 65, 259}, true)},
        {"first code after a clear above 257", PackCodes({256, 258}, true)},
        {"first code after a later clear above 257", PackCodes({256, 65, 66, 256, 300}, true)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaisedID([&] { LZWDecode(c.second, true, 100); }), 2452) << c.first;
    }
}

// Reading on after a data error is never unsafe: it ends or raises again.
TEST(GLZWDecode, ReadingOnAfterAnErrorIsSafe) {
    std::vector<std::string> inputs = {PackCodes({256, 65, 66, 258, 259, 400, 258, 65, 257}, true),
                                       PackCodes({256, 65, 258, 259, 260, 256, 300, 261, 258, 257}, true)};
    for (const std::string& input : inputs) {
        GLZWDecode filter(MemorySource(input), true);
        GBuffer out;
        int errors = 0;
        for (int i = 0; i < 50; ++i) {
            try {
                if (filter.Read(out, 7) < 0) break;
            } catch (const GException& e) {
                EXPECT_EQ(e.GetID(), 2452);
                ++errors;
            }
        }
        EXPECT_GE(errors, 1);
    }
}

// Random bytes as LZW data: every outcome is an end or an engine exception.
TEST(GLZWDecode, RandomDataEndsCleanly) {
    for (uint32_t seed = 0; seed < 300; ++seed) {
        std::string data = filtertest::RandomBytes(2 + seed * 7 % 3000, seed);
        data[0] = '\x80';  // a clear code first, so that decoding gets going
        data[1] = static_cast<char>(data[1] & 0x7F);
        for (bool early : {true, false}) {
            GLZWDecode filter(MemorySource(data), early);
            GBuffer out;
            try {
                for (int i = 0; i < 100000 && filter.Read(out, 1000) > 0; ++i) {
                }
            } catch (const GException& e) {
                EXPECT_EQ(e.GetID(), 2452);
            }
        }
    }
}

// Each code of the longest string (3,839 bytes) expands two bytes of input
// almost two thousand times: the output comes in pieces of at most max.
TEST(GLZWDecode, ExpandingDataStreams) {
    std::vector<int> codes = {256, 'A'};
    for (int c = 258; c < 4096; ++c) codes.push_back(c);
    const int repeats = 3000;
    for (int i = 0; i < repeats; ++i) codes.push_back(4095);
    codes.push_back(257);
    for (bool early : {true, false}) {
        GLZWDecode filter(MemorySource(PackCodes(codes, early)), early);
        GBuffer out;
        int64_t total = 0;
        for (;;) {
            const int32_t n = filter.Read(out, 65536);
            if (n < 0) break;
            ASSERT_LE(n, 65536);
            ASSERT_EQ(out.FindFirstNotOf(reinterpret_cast<const uint8_t*>("A"), 1), -1);
            total += n;
        }
        const int64_t chain = int64_t(4096 - 258 + 1) * (4096 - 258 + 2) / 2;  // 1 + 2 + ... + 3839
        EXPECT_EQ(total, chain + int64_t(repeats) * 3839) << early;
    }
}

TEST(GLZWDecode, LongStringsCrossReads) {
    std::vector<int> codes = {256, 'A'};
    for (int c = 258; c < 1000; ++c) codes.push_back(c);
    codes.push_back(66);
    codes.push_back(257);
    const std::string data = PackCodes(codes, true);
    const std::string whole = LZWDecode(data, true, 1 << 20);
    EXPECT_EQ(whole.size(), size_t(1 + (1000 - 258) * (1000 - 258 + 3) / 2 + 1));
    for (int32_t max : {1, 2, 3, 1000}) EXPECT_EQ(LZWDecode(data, true, max), whole) << max;
}

// Data of our own reference encoder, with both EarlyChange settings, with a
// table that is started over when full and with one that stays full.
TEST(GLZWDecode, DecodesReferenceEncoderData) {
    const std::vector<std::string> samples = {"", "A", codectest::MixedBytes(3000, 61, 2),
                                              filtertest::RandomBytes(60000, 62),
                                              codectest::MixedBytes(200000, 63, 16)};
    for (size_t i = 0; i < samples.size(); ++i) {
        for (bool early : {true, false}) {
            for (bool clearWhenFull : {true, false}) {
                const std::string encoded = ReferenceEncode(samples[i], early, clearWhenFull);
                EXPECT_EQ(LZWDecode(encoded, early, 4093), samples[i])
                    << "sample " << i << ", early " << early << ", clear " << clearWhenFull;
            }
        }
    }
}

// libtiff's LZW is the early-change variant: its tools are the independent
// encoder. Each strip is a stream of its own.
TEST(GLZWDecode, DecodesLibtiffData) {
    if (!filtertest::HaveTool(filtertest::kTiffcp)) GTEST_SKIP() << "tiffcp not installed (package libtiff-tools)";
    ovtest::ScratchDir dir;
    const int width = 640;
    const int height = 480;
    const std::string raw = codectest::GreyImage(width, height, 71);
    filtertest::WriteFile(dir.File("plain.tif"),
                          codectest::MakeGreyTiff(width, height, codectest::kTiffNoCompression, raw));
    for (const char* rows : {"5", "480"}) {
        std::vector<std::string> strips;
        ASSERT_NO_FATAL_FAILURE(codectest::TiffcpStrips(dir, dir.File("plain.tif"), {"-c", "lzw", "-r", rows}, strips));
        std::string decoded;
        for (const std::string& strip : strips) decoded += LZWDecode(strip, true, 3000);
        EXPECT_EQ(decoded, raw) << "rows per strip " << rows;
    }
}

TEST(GLZWDecode, CloneAndRewind) {
    const std::string data = codectest::MixedBytes(50000, 81, 8);
    for (bool early : {true, false}) {
        GLZWDecode decoder(MemorySource(ReferenceEncode(data, early, true)), early);
        // An odd position inside a long string leaves overflow bytes behind.
        codectest::ExpectCloneAndRewind(decoder, data, 33333, 1001);
    }
    GLZWDecode unstarted(MemorySource(ReferenceEncode("ABCABC", true, true)), true);
    std::unique_ptr<GInStream> clone(unstarted.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(ReadCodecOutput(*clone, 10), "ABCABC");

    codectest::ExpectNoCloneOverAnUnclonableSource(PackCodes({256, 65, 257}, true),
                                                   [](GInStream& s) { return new GLZWDecode(s, true); });
}

}  // namespace
