#pragma once
// Helpers for the text and run-length/LZW codec tests: byte strings, reading
// a stream to its end under the Read contract, running the independent tools
// that make and check fixtures (Python's codecs, libtiff's tools), a minimal
// TIFF writer and strip reader to move data in and out of them, and the
// checks of Clone and Rewind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FilterTestSupport.h"
#include "GBuffer.h"
#include "GBufferedInStreamDecorator.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "OvTestSupport.h"

namespace codectest {

// Everything the stream yields, read with the given max. Checks the Read
// contract on the way: 1 to max bytes or -1 with out empty, and -1 again
// after the end.
inline std::string ReadCodecOutput(GInStream& stream, int32_t max) {
    return filtertest::ReadToEnd<std::string>(stream, max, filtertest::ReadCheck::kContractAndFinalEnd);
}

// The next n bytes (fewer at the end), read with max n.
inline std::string ReadSome(GInStream& stream, int32_t n) {
    std::string part;
    GBuffer out;
    while (static_cast<int32_t>(part.size()) < n) {
        const int32_t got = stream.Read(out, n - static_cast<int32_t>(part.size()));
        if (got < 0) break;
        part.append(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(got));
    }
    return part;
}

// Deterministic test data: bytes from a small alphabet with runs, so that
// codecs that look for repeats find some.
inline std::string MixedBytes(size_t n, uint32_t seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    std::string s;
    s.reserve(n);
    while (s.size() < n) {
        const char c = static_cast<char>(rng() % static_cast<uint32_t>(alphabet));
        const size_t run = (rng() % 4 == 0) ? 1 + rng() % 200 : 1;
        s.append(std::min(run, n - s.size()), c);
    }
    return s;
}

// A grey image with gradients, flat areas and noise, as a scanner or a
// renderer would give it.
inline std::string GreyImage(int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s;
    s.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int v;
            if (y < height / 3) v = (x + y) & 0xFF;                         // gradient
            else if (y < 2 * height / 3) v = (x / 37 % 2) ? 255 : 16;       // flat bars
            else v = static_cast<int>((x * 3 + (rng() % 9)) & 0xFF);       // noisy ramp
            s.push_back(static_cast<char>(v));
        }
    }
    return s;
}

// ---------------------------------------------------------------------------
// Python

// Runs a Python script that turns each file `in` into its file `out`: the
// script gets the pairs as its arguments, in, out, in, out ... Fails the
// test with the tool's messages when it does not succeed.
const char* const kPythonLoop = "import sys\nfor i in range(1,len(sys.argv),2):\n d=open(sys.argv[i],'rb').read()\n";

inline void RunPython(const std::string& body, const std::vector<std::pair<std::string, std::string>>& files,
                      const std::string& log) {
    std::vector<std::string> args = {filtertest::kPython, "-I", "-c", std::string(kPythonLoop) + body};
    for (const auto& f : files) {
        args.push_back(f.first);
        args.push_back(f.second);
    }
    const int rc = filtertest::RunTool(args, {"", log, true});
    ASSERT_EQ(rc, 0) << filtertest::ReadFile<std::string>(log);
}

// Python as the oracle in both directions, through files of the scratch
// folder: the script body `encode` runs on every sample, `decode` on every
// one of ours (the samples as this engine encodes them). python receives
// what Python made of each sample, back what it made of each of ours.
inline void RunPythonBothWays(const ovtest::ScratchDir& dir, const std::vector<std::string>& samples,
                              const std::vector<std::string>& ours, const std::string& encode,
                              const std::string& decode, std::vector<std::string>& python,
                              std::vector<std::string>& back) {
    python.assign(samples.size(), std::string());
    back.assign(ours.size(), std::string());
    std::vector<std::pair<std::string, std::string>> toPython, fromPython;
    for (size_t i = 0; i < samples.size(); ++i) {
        const std::string n = std::to_string(i);
        filtertest::WriteFile(dir.File("data" + n), samples[i]);
        toPython.push_back({dir.File("data" + n), dir.File("py" + n)});
    }
    for (size_t i = 0; i < ours.size(); ++i) {
        const std::string n = std::to_string(i);
        filtertest::WriteFile(dir.File("ours" + n), ours[i]);
        fromPython.push_back({dir.File("ours" + n), dir.File("back" + n)});
    }
    ASSERT_NO_FATAL_FAILURE(RunPython(encode, toPython, dir.File("log")));
    ASSERT_NO_FATAL_FAILURE(RunPython(decode, fromPython, dir.File("log")));
    for (size_t i = 0; i < samples.size(); ++i) python[i] = filtertest::ReadFile<std::string>(toPython[i].second);
    for (size_t i = 0; i < ours.size(); ++i) back[i] = filtertest::ReadFile<std::string>(fromPython[i].second);
}

// ---------------------------------------------------------------------------
// Minimal TIFF: 8-bit grey images in one strip, and the strips of any TIFF

const uint16_t kTiffNoCompression = 1;
const uint16_t kTiffLZW = 5;
const uint16_t kTiffPackBits = 32773;

// A little-endian TIFF of one 8-bit grey image whose single strip holds the
// given (already compressed) bytes.
inline std::string MakeGreyTiff(int width, int height, uint16_t compression, const std::string& strip) {
    const uint32_t stripOffset = 8;
    const uint32_t ifdOffset = stripOffset + static_cast<uint32_t>(strip.size()) + (strip.size() & 1);
    const std::vector<filtertest::TiffTag> tags = {
        {256, 4, static_cast<uint32_t>(width)},  {257, 4, static_cast<uint32_t>(height)},
        {258, 3, 8},                            {259, 3, compression},
        {262, 3, 1},                            {273, 4, stripOffset},
        {277, 3, 1},                            {278, 4, static_cast<uint32_t>(height)},
        {279, 4, static_cast<uint32_t>(strip.size())},
    };
    std::string t = "II";
    filtertest::PutLE16(t, 42);
    filtertest::PutLE32(t, ifdOffset);
    t += strip;
    if (strip.size() & 1) t.push_back('\0');
    filtertest::PutTiffDirectory(t, tags);
    return t;
}

// The raw bytes of every strip of the first image of a TIFF, in order.
inline std::vector<std::string> TiffStrips(const std::string& tiff) {
    if (tiff.size() < 8) throw std::runtime_error("not a TIFF");
    const bool little = tiff[0] == 'I';
    auto u8 = [&](size_t at) -> uint32_t {
        if (at >= tiff.size()) throw std::runtime_error("TIFF too short");
        return static_cast<uint8_t>(tiff[at]);
    };
    auto u16 = [&](size_t at) -> uint32_t {
        return little ? u8(at) | (u8(at + 1) << 8) : (u8(at) << 8) | u8(at + 1);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return little ? u16(at) | (u16(at + 2) << 16) : (u16(at) << 16) | u16(at + 2);
    };
    // The values of a SHORT or LONG tag.
    auto values = [&](size_t entry) {
        const uint32_t type = u16(entry + 2);
        const uint32_t count = u32(entry + 4);
        const uint32_t size = type == 3 ? 2 : 4;
        const size_t at = count * size <= 4 ? entry + 8 : u32(entry + 8);
        std::vector<uint32_t> v;
        for (uint32_t i = 0; i < count; ++i) v.push_back(size == 2 ? u16(at + 2 * i) : u32(at + 4 * i));
        return v;
    };
    const size_t ifd = u32(4);
    const uint32_t n = u16(ifd);
    std::vector<uint32_t> offsets, counts;
    for (uint32_t i = 0; i < n; ++i) {
        const size_t entry = ifd + 2 + 12 * i;
        const uint32_t tag = u16(entry);
        if (tag == 273) offsets = values(entry);
        if (tag == 279) counts = values(entry);
    }
    if (offsets.empty() || offsets.size() != counts.size()) throw std::runtime_error("TIFF without strips");
    std::vector<std::string> strips;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (static_cast<uint64_t>(offsets[i]) + counts[i] > tiff.size()) throw std::runtime_error("strip beyond file");
        strips.push_back(tiff.substr(offsets[i], counts[i]));
    }
    return strips;
}

// The strips of the TIFF that libtiff's tiffcp makes of the TIFF file `in`
// with the options (compression, rows per strip), through a file of the
// scratch folder. Fails the test with the tool's messages when it does not
// succeed.
inline void TiffcpStrips(const ovtest::ScratchDir& dir, const std::string& in, const std::vector<std::string>& options,
                         std::vector<std::string>& strips) {
    strips.clear();
    std::vector<std::string> args = {filtertest::kTiffcp};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {in, dir.File("tiffcp.tif")});
    ASSERT_EQ(filtertest::RunTool(args, {"", dir.File("log"), true}), 0)
        << filtertest::ReadFile<std::string>(dir.File("log"));
    strips = TiffStrips(filtertest::ReadFile<std::string>(dir.File("tiffcp.tif")));
}

// ---------------------------------------------------------------------------
// Cloning and rewinding

// Reads `before` bytes of the filter, clones it, and checks that the clone
// and the original both deliver the rest of `expected`, and that Rewind
// starts the original over.
inline void ExpectCloneAndRewind(GInStream& filter, const std::string& expected, int32_t before, int32_t max) {
    const std::string head = ReadSome(filter, before);
    ASSERT_EQ(head, expected.substr(0, head.size()));
    std::unique_ptr<GInStream> clone(filter.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(ReadCodecOutput(*clone, max), expected.substr(head.size()));
    EXPECT_EQ(ReadCodecOutput(filter, max), expected.substr(head.size()));
    filter.Rewind();
    EXPECT_EQ(ReadCodecOutput(filter, max), expected);
    // A clone made at the end is at the end too.
    std::unique_ptr<GInStream> ended(filter.Clone());
    ASSERT_TRUE(ended);
    GBuffer out;
    EXPECT_EQ(ended->Read(out, max), -1);
}

// Filters over a source that cannot be cloned (a buffering decorator over
// the bytes) cannot be cloned either: each make(source) makes a filter over
// it whose Clone must be null.
template <class... Makers>
void ExpectNoCloneOverAnUnclonableSource(const std::string& bytes, Makers... makers) {
    const GBuffer buffer = filtertest::ToBuffer(bytes);
    GMemoryInStream memory(buffer);
    GBufferedInStreamDecorator unclonable(memory, 16);
    const auto check = [&unclonable](auto make) {
        std::unique_ptr<GInStream> filter(make(unclonable));
        EXPECT_EQ(filter->Clone(), nullptr);
    };
    (check(makers), ...);
}

}  // namespace codectest
