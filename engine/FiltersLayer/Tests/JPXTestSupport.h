#pragma once
// Helpers for the JPX filter tests: sample images made at run time, the
// JPEG 2000 command-line tools of the system (which make the fixtures and
// decode what the encoder writes), JP2 box assembly and the Read contract.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "GInStream.h"

namespace jpxtest {

// The bytes of files and streams, as the tools' files hold them.
using ByteString = std::string;

inline bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Interleaved samples (component after component within each sample), one
// byte per sample up to 8 bits, two bytes most significant first above: the
// layout of PDF image data and of the filters' streams.
struct JPXImage {
    int width = 0;
    int height = 0;
    int components = 0;
    int depth = 8;
    ByteString samples;

    int SampleBytes() const { return depth > 8 ? 2 : 1; }
    uint32_t At(int x, int y, int c) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * components + c;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(samples.data());
        return SampleBytes() == 1 ? p[i] : (uint32_t(p[2 * i]) << 8) | p[2 * i + 1];
    }
};

// A deterministic picture with smooth gradients and some detail, so that
// lossy coding stays close and lossless coding has work to do.
inline JPXImage MakeImage(int width, int height, int components, int depth, uint32_t seed = 1) {
    JPXImage image;
    image.width = width;
    image.height = height;
    image.components = components;
    image.depth = depth;
    const uint32_t maxValue = (1u << depth) - 1;
    uint32_t noise = seed * 2654435761u + 12345u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                noise = noise * 1103515245u + 12345u;
                const double gradient = (double(x) / width + double(y) / height + 0.3 * c) / 2.6;
                uint32_t v = static_cast<uint32_t>(gradient * maxValue) + ((noise >> 16) & 7);
                if (v > maxValue) v = maxValue;
                if (image.SampleBytes() == 1) {
                    image.samples.push_back(static_cast<char>(v));
                } else {
                    image.samples.push_back(static_cast<char>(v >> 8));
                    image.samples.push_back(static_cast<char>(v & 0xFF));
                }
            }
        }
    }
    return image;
}

// PGM (one component) or PPM (three) with the image's maximum value.
inline ByteString ToPNM(const JPXImage& image) {
    std::ostringstream header;
    header << (image.components == 1 ? "P5" : "P6") << "\n"
           << image.width << " " << image.height << "\n"
           << ((1u << image.depth) - 1) << "\n";
    return header.str() + image.samples;
}

// Planar 8-bit samples, the raw input of the encoding tool.
inline ByteString ToPlanarRaw(const JPXImage& image) {
    ByteString planes;
    for (int c = 0; c < image.components; ++c) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) planes.push_back(static_cast<char>(image.At(x, y, c)));
        }
    }
    return planes;
}

// Reads a binary PGM: its samples as one component (two bytes most
// significant first when the maximum exceeds 255).
inline bool ParsePGM(const ByteString& file, int& width, int& height, int& maxValue, ByteString& samples) {
    std::istringstream in(file);
    std::string magic;
    in >> magic;
    if (magic != "P5") return false;
    auto next = [&in]() {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        int value = -1;
        in >> value;
        return value;
    };
    width = next();
    height = next();
    maxValue = next();
    in.get();
    const size_t size = static_cast<size_t>(width) * height * (maxValue > 255 ? 2 : 1);
    samples.assign(file, static_cast<size_t>(in.tellg()), size);
    return samples.size() == size;
}

// Decodes a JPEG 2000 file with the system's decoder and returns its samples
// interleaved, as the filters deliver them; empty when the tool failed.
inline ByteString DecodeWithTool(const std::string& folder, const std::string& file, int components) {
    const std::string base = folder + "/tool_out";
    if (filtertest::RunTool({"opj_decompress", "-i", file, "-o", base + ".ppm", "-split-pnm"}) != 0) {
        return ByteString();
    }
    std::vector<ByteString> planes;
    int width = 0, height = 0, maxValue = 0;
    for (int c = 0; c < components; ++c) {
        const std::string name = components == 1 ? base + ".ppm" : base + "_" + std::to_string(c) + ".pgm";
        ByteString plane;
        if (!ParsePGM(filtertest::ReadFile<ByteString>(name), width, height, maxValue, plane)) return ByteString();
        planes.push_back(plane);
        std::remove(name.c_str());
    }
    const int sampleBytes = maxValue > 255 ? 2 : 1;
    ByteString interleaved;
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        for (int c = 0; c < components; ++c) interleaved.append(planes[c], i * sampleBytes, sampleBytes);
    }
    return interleaved;
}

inline ByteString BigEndian(uint64_t value, int bytes) {
    ByteString out;
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

inline ByteString Box(const std::string& type, const ByteString& contents) {
    return BigEndian(8 + contents.size(), 4) + type + contents;
}

inline const ByteString& Signature() {
    static const ByteString signature = Box("jP  ", ByteString("\x0D\x0A\x87\x0A", 4));
    return signature;
}

inline ByteString FileType() { return Box("ftyp", ByteString("jp2 ") + BigEndian(0, 4) + "jp2 "); }

inline ByteString ImageHeader(uint32_t height, uint32_t width, uint16_t components, uint8_t bpc) {
    return Box("ihdr", BigEndian(height, 4) + BigEndian(width, 4) + BigEndian(components, 2) +
                           static_cast<char>(bpc) + '\x07' + '\x00' + '\x00');
}

inline ByteString EnumeratedColour(uint32_t space, int8_t precedence = 0, uint8_t approximation = 0) {
    return Box("colr", ByteString(1, '\x01') + static_cast<char>(precedence) + static_cast<char>(approximation) +
                           BigEndian(space, 4));
}

inline ByteString ICCColour(const ByteString& profile, int8_t precedence = 0, uint8_t approximation = 0) {
    return Box("colr",
               ByteString(1, '\x02') + static_cast<char>(precedence) + static_cast<char>(approximation) + profile);
}

// The contents of the first contiguous-codestream box of a JP2 file made by
// the tools (explicit box lengths).
inline ByteString CodestreamOf(const ByteString& jp2) {
    size_t at = 0;
    while (at + 8 <= jp2.size()) {
        const uint32_t length = static_cast<uint32_t>(static_cast<uint8_t>(jp2[at])) << 24 |
                                static_cast<uint32_t>(static_cast<uint8_t>(jp2[at + 1])) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(jp2[at + 2])) << 8 |
                                static_cast<uint8_t>(jp2[at + 3]);
        const std::string type = jp2.substr(at + 4, 4);
        const size_t size = length == 0 ? jp2.size() - at : length;
        if (type == "jp2c") return jp2.substr(at + 8, size - 8);
        if (size < 8) break;
        at += size;
    }
    return ByteString();
}

// Everything the stream yields, checking the Read contract on the way.
inline ByteString ReadAll(GInStream& stream, int32_t max = 4096) {
    return filtertest::ReadToEnd<ByteString>(stream, max, filtertest::ReadCheck::kContractAndFinalEnd);
}

}  // namespace jpxtest

#define JPX_REQUIRE_TOOLS()                                                                               \
    do {                                                                                                  \
        if (!filtertest::HaveTool("opj_compress") || !filtertest::HaveTool("opj_decompress")) {          \
            GTEST_SKIP() << "opj_compress/opj_decompress (package libopenjp2-tools) are not installed";  \
        }                                                                                                 \
    } while (0)
