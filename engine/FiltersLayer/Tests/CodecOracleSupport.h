#pragma once
// Helpers for the text and run-length/LZW codec tests: byte strings, reading
// a stream to its end under the Read contract, running the independent tools
// that make and check fixtures (Python's codecs, libtiff's tools), and a
// minimal TIFF writer and strip reader to move data in and out of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"

extern char** environ;

namespace codectest {

inline GBuffer Buffer(const std::string& bytes) {
    return GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// A memory stream that owns a copy of the bytes.
inline GInStream* MemorySource(const std::string& bytes) { return new GMemoryInStream(new GBuffer(Buffer(bytes))); }

// Everything the stream yields, read with the given max. Checks the Read
// contract on the way: 1 to max bytes or -1 with out empty, and -1 again
// after the end.
inline std::string ReadAll(GInStream& stream, int32_t max) {
    std::string all;
    GBuffer out;
    for (;;) {
        const int32_t n = stream.Read(out, max);
        if (n < 0) {
            EXPECT_EQ(n, -1);
            EXPECT_EQ(out.Length(), 0);
            EXPECT_EQ(stream.Read(out, max), -1) << "the end is not final";
            return all;
        }
        EXPECT_GE(n, 1);
        EXPECT_LE(n, max);
        EXPECT_EQ(out.Length(), n);
        if (n <= 0) return all;  // would loop forever
        all.append(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(n));
    }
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

// The id of the engine exception that action raises, or 0 when it raises none.
inline int32_t RaisedID(const std::function<void()>& action) {
    try {
        action();
    } catch (const GException& e) {
        return e.GetID();
    }
    return 0;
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

inline std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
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
// Files and tools

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

inline bool HaveTool(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

const char* const kPython = "/usr/bin/python3";
const char* const kTiffcp = "/usr/bin/tiffcp";

// Runs a program with an argument vector (no shell); its standard output and
// error go to the log file. Returns the exit status, or -1 when it could not
// run.
inline int RunTool(const std::vector<std::string>& args, const std::string& logPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a Python script that turns each file `in` into its file `out`: the
// script gets the pairs as its arguments, in, out, in, out ... Fails the
// test with the tool's messages when it does not succeed.
const char* const kPythonLoop = "import sys\nfor i in range(1,len(sys.argv),2):\n d=open(sys.argv[i],'rb').read()\n";

inline void RunPython(const std::string& body, const std::vector<std::pair<std::string, std::string>>& files,
                      const std::string& log) {
    std::vector<std::string> args = {kPython, "-I", "-c", std::string(kPythonLoop) + body};
    for (const auto& f : files) {
        args.push_back(f.first);
        args.push_back(f.second);
    }
    const int rc = RunTool(args, log);
    ASSERT_EQ(rc, 0) << ReadFile(log);
}

// ---------------------------------------------------------------------------
// Minimal TIFF: 8-bit grey images in one strip, and the strips of any TIFF

const uint16_t kTiffNoCompression = 1;
const uint16_t kTiffLZW = 5;
const uint16_t kTiffPackBits = 32773;

// A little-endian TIFF of one 8-bit grey image whose single strip holds the
// given (already compressed) bytes.
inline std::string MakeGreyTiff(int width, int height, uint16_t compression, const std::string& strip) {
    std::string t;
    auto put16 = [&t](uint32_t v) {
        t.push_back(static_cast<char>(v & 0xFF));
        t.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    struct Tag {
        uint16_t id, type;
        uint32_t value;
    };
    const uint32_t stripOffset = 8;
    const uint32_t ifdOffset = stripOffset + static_cast<uint32_t>(strip.size()) + (strip.size() & 1);
    const std::vector<Tag> tags = {
        {256, 4, static_cast<uint32_t>(width)},  {257, 4, static_cast<uint32_t>(height)},
        {258, 3, 8},                            {259, 3, compression},
        {262, 3, 1},                            {273, 4, stripOffset},
        {277, 3, 1},                            {278, 4, static_cast<uint32_t>(height)},
        {279, 4, static_cast<uint32_t>(strip.size())},
    };
    t += "II";
    put16(42);
    put32(ifdOffset);
    t += strip;
    if (strip.size() & 1) t.push_back('\0');
    put16(static_cast<uint32_t>(tags.size()));
    for (const Tag& tag : tags) {
        put16(tag.id);
        put16(tag.type);
        put32(1);
        if (tag.type == 3) {
            put16(tag.value);
            put16(0);
        } else {
            put32(tag.value);
        }
    }
    put32(0);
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
    EXPECT_EQ(ReadAll(*clone, max), expected.substr(head.size()));
    EXPECT_EQ(ReadAll(filter, max), expected.substr(head.size()));
    filter.Rewind();
    EXPECT_EQ(ReadAll(filter, max), expected);
    // A clone made at the end is at the end too.
    std::unique_ptr<GInStream> ended(filter.Clone());
    ASSERT_TRUE(ended);
    GBuffer out;
    EXPECT_EQ(ended->Read(out, max), -1);
}

}  // namespace codectest
