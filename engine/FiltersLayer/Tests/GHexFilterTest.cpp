/*
 * Checks the hex decoder and encoder against fixed strings, against each other and against
 * Python's binascii. Many cases go through two helpers that build a fresh filter over a memory
 * source and drain it with a chosen read limit, so one input can be tried at several piece sizes.
 * Tests about what survives between reads, such as a held-back digit or the source position, keep
 * the filter and call Read themselves. Unacceptable characters surface as exception 2452, the end
 * of data as -1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CodecOracleSupport.h"
#include "GHexDecode.h"
#include "GHexEncode.h"
#include "OvTestSupport.h"

namespace {

using filtertest::MemorySource;
using codectest::ReadCodecOutput;
using filtertest::RaisedID;

std::string HexDecode(const std::string& text, int32_t max) {
    GHexDecode filter(MemorySource(text));
    return ReadCodecOutput(filter, max);
}

std::string HexEncode(const std::string& bytes, bool marker, int32_t max) {
    GHexEncode filter(MemorySource(bytes), marker);
    return ReadCodecOutput(filter, max);
}

struct DecodeCase {
    const char* name;
    std::string text;
    std::string bytes;
};

TEST(GHexDecode, DecodesDigitsWhiteSpaceAndTheEnd) {
    // The marker decides what a lone last digit means. In "414>" the final 4 is completed with a
    // zero to 0x40, while "4" without a marker yields nothing. The G behind the marker in "41>4G"
    // raises no error because decoding has already ended.
    const std::vector<DecodeCase> cases = {
        {"mixed case and spaces", "48 65 6C6c 6f>", "Hello"},
        {"odd digit before the marker", "414>", std::string("\x41\x40")},
        {"no marker", "41", "A"},
        {"single digit without marker", "4", ""},
        {"empty", "", ""},
        {"marker alone", ">", ""},
        {"every white-space byte", std::string("4\b1\t4\n2\v4\r3 >"), "ABC"},
        {"text after the marker is not data", "41>4G", "A"},
        {"all digits", "0123456789abcdefABCDEF>", std::string("\x01\x23\x45\x67\x89\xab\xcd\xef\xab\xcd\xef", 11)},
    };
    for (const DecodeCase& c : cases) {
        // Small limits force the decoder to stop and resume between bytes, where a position or the
        // end marker could get lost.
        for (int32_t max : {1, 2, 3, 100}) {
            EXPECT_EQ(HexDecode(c.text, max), c.bytes) << c.name << ", max " << max;
        }
    }
}

TEST(GHexDecode, RefusesCharactersOutsideTheAlphabet) {
    // Form feed and NUL are refused although other white space is skipped. The literal is split
    // after \0 because \042 would be read as one octal escape, and the length of 6 keeps the
    // string from ending at the NUL.
    const std::vector<std::string> bad = {"4G>", std::string("41\f42>"), std::string("41\0""42>", 6), "41x", "~>"};
    for (const std::string& text : bad) {
        EXPECT_EQ(RaisedID([&] { HexDecode(text, 100); }), 2452) << text;
    }
}

TEST(GHexDecode, TakesOnlyTheCharactersItNeeds) {
    const GBuffer text("4142>ZZ");
    GMemoryInStream source(text);
    // Passing the source by reference leaves it with the test, which can then read on from the
    // place where the decoder stopped.
    GHexDecode filter(source);
    GBuffer out;
    ASSERT_EQ(filter.Read(out, 1), 1);
    EXPECT_EQ(out[0], 'A');
    // The source gave exactly two characters; the rest is still there.
    EXPECT_EQ(ReadCodecOutput(source, 100), "42>ZZ");
}

TEST(GHexDecode, MaxOfZeroIsNoRequest) {
    GHexDecode filter(MemorySource("41>"));
    GBuffer out;
    // A request for nothing returns 0 and consumes nothing as long as the end has not been
    // reached; afterwards even such a request gets -1.
    EXPECT_EQ(filter.Read(out, 0), 0);
    EXPECT_EQ(ReadCodecOutput(filter, 10), "A");
    EXPECT_EQ(filter.Read(out, 0), -1);
}

TEST(GHexEncode, WritesLowercaseDigitsAndTheMarker) {
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // string.
    EXPECT_EQ(HexEncode(std::string("\x00\xff", 2), true, 100), "00ff>");
    EXPECT_EQ(HexEncode(std::string("\x00\xff", 2), false, 100), "00ff");
    EXPECT_EQ(HexEncode("", true, 100), ">");
    EXPECT_EQ(HexEncode("", false, 100), "");
    EXPECT_EQ(HexEncode("Hello", true, 100), "48656c6c6f>");
}

TEST(GHexEncode, NeverDeliversMoreThanMax) {
    GHexEncode filter(MemorySource(std::string("\x00\xff", 2)), true);
    GBuffer out;
    // The full text is "00ff>". Three characters cut the second byte in half, so its other digit
    // must be kept for the next read, which returns it together with the marker.
    ASSERT_EQ(filter.Read(out, 3), 3);
    EXPECT_EQ(std::string(out.CString()), "00f");
    ASSERT_EQ(filter.Read(out, 3), 2);
    EXPECT_EQ(std::string(out.CString()), "f>");
    EXPECT_EQ(filter.Read(out, 3), -1);

    // Every max, odd ones included, gives the same text without loss.
    const std::string data = filtertest::RandomBytes(301, 7);
    const std::string whole = HexEncode(data, true, 100000);
    for (int32_t max = 1; max <= 9; ++max) EXPECT_EQ(HexEncode(data, true, max), whole) << max;
}

TEST(GHexFilters, RoundTripAtEveryMax) {
    const std::string data = codectest::MixedBytes(2000, 3);
    for (int32_t max : {1, 2, 5, 64, 4096}) {
        // The decoder pulls straight from the encoder, so the encoder's marker is what ends the
        // decoding.
        GHexDecode decoder(new GHexEncode(MemorySource(data), true));
        EXPECT_EQ(ReadCodecOutput(decoder, max), data) << max;
    }
}

// Python's binascii is the independent oracle in both directions.
TEST(GHexFilters, AgreesWithPython) {
    if (!filtertest::HaveTool(filtertest::kPython)) GTEST_SKIP() << "python3 not installed at /usr/bin/python3";
    ovtest::ScratchDir dir;
    // The loop body of each script: d holds the input, sys.argv[i+1] names
    // the output.
    const std::string encode =
        " import binascii\n"
        " open(sys.argv[i+1],'wb').write(binascii.hexlify(d,b'\\n',37).upper()+b'>')\n";
    // unhexlify accepts no marker, so it is checked for and then cut off.
    const std::string decode =
        " import binascii\n"
        " assert d.endswith(b'>')\n"
        " open(sys.argv[i+1],'wb').write(binascii.unhexlify(d[:-1]))\n";
    const std::vector<std::string> samples = {"", std::string(1, '\0'), "Hello", filtertest::RandomBytes(1000, 11),
                                              codectest::MixedBytes(5000, 12)};
    std::vector<std::string> ours, python, back;
    for (const std::string& sample : samples) ours.push_back(HexEncode(sample, true, 777));
    // A fatal failure inside a helper ends only that helper. Without this wrapper the loop below
    // could index result vectors that were never filled.
    ASSERT_NO_FATAL_FAILURE(codectest::RunPythonBothWays(dir, samples, ours, encode, decode, python, back));
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(HexDecode(python[i], 777), samples[i]) << "sample " << i;
        EXPECT_EQ(back[i], samples[i]) << "sample " << i;
    }
}

TEST(GHexFilters, CloneAndRewind) {
    const std::string data = filtertest::RandomBytes(500, 5);
    // One text serves both halves, as the decoder's input and as the encoder's expected output.
    const std::string text = HexEncode(data, true, 10000);
    {
        GHexDecode decoder(MemorySource(text));
        codectest::ExpectCloneAndRewind(decoder, data, 123, 50);
    }
    {
        GHexEncode encoder(MemorySource(data), true);
        // Odd, so that a digit is held back when the clone is made.
        codectest::ExpectCloneAndRewind(encoder, text, 333, 7);
    }
}

TEST(GHexFilters, CloneOfAnUnclonableSourceIsNull) {
    // The same three characters suit both filters, since the encoder accepts any bytes and the
    // decoder needs valid hex.
    codectest::ExpectNoCloneOverAnUnclonableSource(
        "41>", [](GInStream& s) { return new GHexDecode(s); }, [](GInStream& s) { return new GHexEncode(s, true); });
}

}  // namespace
