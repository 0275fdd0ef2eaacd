#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CodecOracleSupport.h"
#include "GASCII85Decode.h"
#include "GASCII85Encode.h"
#include "OvTestSupport.h"

namespace {

using filtertest::MemorySource;
using filtertest::RaisedID;
using codectest::ReadCodecOutput;

std::string ASCII85Decode(const std::string& text, int32_t max) {
    GASCII85Decode filter(MemorySource(text));
    return ReadCodecOutput(filter, max);
}

std::string ASCII85Encode(const std::string& bytes, int32_t max) {
    GASCII85Encode filter(MemorySource(bytes));
    return ReadCodecOutput(filter, max);
}

const std::string kZeros4(4, '\0');
const std::string kOnes4(4, '\xff');

struct Case {
    const char* name;
    std::string text;
    std::string bytes;
};

TEST(GASCII85Decode, DecodesGroupsAndTheEnd) {
    const std::vector<Case> cases = {
        {"z alone", "z", kZeros4},
        {"full and partial group", "87cURDZ~>", "Hello"},
        {"largest group", "s8W-!~>", kOnes4},
        {"empty", "", ""},
        {"marker alone", "~>", ""},
        {"two z", "z z~>", kZeros4 + kZeros4},
        {"white space everywhere", std::string("87\bc\tU\nR\vD\rZ ~ \n>"), "Hello"},
        {"no marker", "87cURDZ", "Hello"},
        {"a lone ~ at the very end", "87cURDZ~", "Hello"},
        {"text after the marker is not data", "87cURDZ~>{{", "Hello"},
        {"partial groups of 2, 3 and 4 digits", "@/~>", "a"},
        {"partial group of 3", "@:B~>", "ab"},
        {"partial group of 4", "@:E^~>", "abc"},
    };
    for (const Case& c : cases) {
        for (int32_t max : {1, 2, 3, 5, 4096}) {
            EXPECT_EQ(ASCII85Decode(c.text, max), c.bytes) << c.name << ", max " << max;
        }
    }
}

TEST(GASCII85Decode, RefusesBadData) {
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"!!!!z", 2452},             // z inside a group
        {"s8W-#~>", 2452},           // above 4,294,967,295
        {"s8~>", 2452},              // a partial group that overflows
        {"!~>", 2453},               // one digit at the end
        {"!", 2453},                 // the same without the marker
        {"87cURv~>", 2452},          // v is outside the alphabet
        {"87~x", 2452},              // ~ not followed by >
        {std::string("87\f"), 2452}, // form feed is no white space here
        {std::string("87\0", 3), 2452},
        {"{", 2452},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaisedID([&] { ASCII85Decode(c.first, 100); }), c.second) << c.first;
    }
}

// Random texts over the alphabet, z, ~, >, white space and a few invalid
// characters: every outcome is an end or one of the two data errors.
TEST(GASCII85Decode, RandomTextEndsCleanly) {
    const std::string pool = "!!5@Zsuuu89zz~~>>  \n\tv{\f";
    std::mt19937 rng(5);
    for (int round = 0; round < 2000; ++round) {
        std::string text(1 + rng() % 40, ' ');
        for (char& c : text) c = pool[rng() % pool.size()];
        const int32_t id = RaisedID([&] { ASCII85Decode(text, 1 + static_cast<int32_t>(rng() % 9)); });
        EXPECT_TRUE(id == 0 || id == 2452 || id == 2453) << text;
    }
}

TEST(GASCII85Encode, WritesGroupsZAndTheMarker) {
    EXPECT_EQ(ASCII85Encode(kZeros4 + "A", 100), "z5l~>");
    EXPECT_EQ(ASCII85Encode("", 100), "~>");
    EXPECT_EQ(ASCII85Encode("Hello", 100), "87cURDZ~>");
    EXPECT_EQ(ASCII85Encode(kOnes4, 100), "s8W-!~>");
    // A final partial group of zero bytes is never written as z.
    EXPECT_EQ(ASCII85Encode(std::string(3, '\0'), 100), "!!!!~>");
}

TEST(GASCII85Encode, EveryMaxGivesTheSameText) {
    const std::string data = kZeros4 + kZeros4 + filtertest::RandomBytes(203, 9) + kZeros4 + "xy";
    const std::string whole = ASCII85Encode(data, 100000);
    for (int32_t max = 1; max <= 11; ++max) EXPECT_EQ(ASCII85Encode(data, max), whole) << max;
    GASCII85Encode filter(MemorySource("Hello"));
    GBuffer out;
    EXPECT_EQ(filter.Read(out, 0), 0);
}

TEST(GASCII85Filters, RoundTripAtEveryMax) {
    const std::string data = codectest::MixedBytes(3001, 4) + kZeros4;
    for (int32_t max : {1, 3, 4, 5, 64, 4096}) {
        GASCII85Decode decoder(new GASCII85Encode(MemorySource(data)));
        EXPECT_EQ(ReadCodecOutput(decoder, max), data) << max;
    }
}

// Python's base64 module, with the "<~" "~>" framing, is the independent
// oracle in both directions.
TEST(GASCII85Filters, AgreesWithPython) {
    if (!filtertest::HaveTool(filtertest::kPython)) GTEST_SKIP() << "python3 not installed at /usr/bin/python3";
    ovtest::ScratchDir dir;
    // The loop body of each script: d holds the input, sys.argv[i+1] names
    // the output.
    const std::string encode =
        " import base64\n"
        " open(sys.argv[i+1],'wb').write(base64.a85encode(d,adobe=True,wrapcol=60))\n";
    const std::string decode =
        " import base64\n"
        " open(sys.argv[i+1],'wb').write(base64.a85decode(d,adobe=True))\n";
    const std::vector<std::string> samples = {"", "A", "AB", "ABC", "ABCD", kZeros4, kZeros4 + std::string(2, '\0'),
                                              kOnes4 + kOnes4 + "\xff", filtertest::RandomBytes(4000, 21),
                                              codectest::MixedBytes(6001, 22, 3)};
    std::vector<std::string> ours, python, back;
    for (const std::string& sample : samples) ours.push_back("<~" + ASCII85Encode(sample, 1000));
    ASSERT_NO_FATAL_FAILURE(codectest::RunPythonBothWays(dir, samples, ours, encode, decode, python, back));
    for (size_t i = 0; i < samples.size(); ++i) {
        const std::string& framed = python[i];
        ASSERT_EQ(framed.substr(0, 2), "<~");
        // PDF data carries only the closing "~>".
        EXPECT_EQ(ASCII85Decode(framed.substr(2), 1000), samples[i]) << "sample " << i;
        EXPECT_EQ(back[i], samples[i]) << "sample " << i;
    }
}

TEST(GASCII85Filters, CloneAndRewind) {
    const std::string data = filtertest::RandomBytes(600, 8) + kZeros4 + "tail";
    const std::string text = ASCII85Encode(data, 10000);
    {
        GASCII85Decode decoder(MemorySource(text));
        // 101 leaves bytes of a group pending when the clone is made.
        codectest::ExpectCloneAndRewind(decoder, data, 101, 33);
    }
    {
        GASCII85Encode encoder(MemorySource(data));
        codectest::ExpectCloneAndRewind(encoder, text, 253, 9);
    }
    codectest::ExpectNoCloneOverAnUnclonableSource(
        "87cURDZ~>", [](GInStream& s) { return new GASCII85Decode(s); },
        [](GInStream& s) { return new GASCII85Encode(s); });
}

}  // namespace
