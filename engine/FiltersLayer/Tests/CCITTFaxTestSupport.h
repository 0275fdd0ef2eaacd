#pragma once
// Helpers for the fax filter tests: 1-bit test images, a minimal TIFF writer
// and single-strip reader to move fax data in and out of libtiff's tools,
// and reading streams to their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "GCCITTDecode.h"
#include "GCCITTEncode.h"
#include "GInStream.h"

namespace faxtest {

using filtertest::Bytes;

// A 1-bit image, rows of (width + 7) / 8 bytes, most significant bit first,
// 1 for black. Bits past the last column are 0.
struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    Bytes bits;

    int32_t RowBytes() const { return (width + 7) / 8; }
    bool Get(int32_t x, int32_t y) const { return (bits[y * RowBytes() + x / 8] >> (7 - x % 8)) & 1; }
    void Set(int32_t x, int32_t y, bool black) {
        uint8_t& b = bits[y * RowBytes() + x / 8];
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
        b = static_cast<uint8_t>(black ? (b | mask) : (b & ~mask));
    }
};

inline Bitmap Blank(int32_t width, int32_t height) {
    Bitmap b;
    b.width = width;
    b.height = height;
    b.bits.assign(static_cast<size_t>(b.RowBytes()) * height, 0);
    return b;
}

// Page-like content: filled and hollow rectangles, slanted strokes and dots.
inline Bitmap Shapes(int32_t width, int32_t height, uint32_t seed) {
    Bitmap b = Blank(width, height);
    std::mt19937 rng(seed);
    for (int i = 0; i < 40; ++i) {
        const int x0 = static_cast<int>(rng() % width), y0 = static_cast<int>(rng() % height);
        const int w = 1 + static_cast<int>(rng() % (width / 3 + 1)), h = 1 + static_cast<int>(rng() % (height / 2 + 1));
        const bool hollow = rng() % 2;
        for (int y = y0; y < std::min(height, y0 + h); ++y)
            for (int x = x0; x < std::min(width, x0 + w); ++x)
                if (!hollow || y == y0 || x == x0 || y == y0 + h - 1 || x == x0 + w - 1) b.Set(x, y, true);
    }
    for (int i = 0; i < 10; ++i) {
        int x = static_cast<int>(rng() % width);
        const int slope = static_cast<int>(rng() % 7) - 3;
        for (int y = 0; y < height; ++y, x += slope)
            for (int t = 0; t < 3; ++t)
                if (x + t >= 0 && x + t < width) b.Set(x + t, y, true);
    }
    for (int i = 0; i < width * height / 50; ++i)
        b.Set(static_cast<int>(rng() % width), static_cast<int>(rng() % height), rng() % 2);
    return b;
}

// Rows made of runs of every length a code exists for (0 to 63, the make-up
// lengths up to 2560 and beyond), both colours, starting white or black, and
// whole white and whole black rows.
inline Bitmap RunLengths(int32_t width, uint32_t seed) {
    std::vector<int32_t> lengths;
    for (int i = 1; i < 64; ++i) lengths.push_back(i);
    for (int i = 64; i <= 2560 + 64; i += 64) {
        lengths.push_back(i);
        lengths.push_back(i + i / 64 % 64);
    }
    lengths.push_back(2561);
    lengths.push_back(2623);
    lengths.push_back(2624);
    lengths.push_back(width - 1);
    std::mt19937 rng(seed);
    std::vector<Bytes> rows;
    Bitmap b = Blank(width, 0);
    auto addRow = [&](const std::vector<int32_t>& runs, bool startBlack) {
        Bitmap r = Blank(width, 1);
        int32_t x = 0;
        bool black = startBlack;
        for (int32_t run : runs) {
            for (int32_t i = 0; i < run && x < width; ++i, ++x) r.Set(x, 0, black);
            black = !black;
        }
        b.bits.insert(b.bits.end(), r.bits.begin(), r.bits.end());
        ++b.height;
    };
    addRow({}, false);
    addRow({width}, true);
    for (size_t i = 0; i < lengths.size(); ++i) {
        // The length under test in both colours, between short neighbours.
        addRow({lengths[i], 1 + static_cast<int32_t>(rng() % 5), lengths[i], 3}, i % 2 == 0);
        std::vector<int32_t> runs;
        for (int k = 0; k < 8; ++k) runs.push_back(lengths[rng() % lengths.size()]);
        addRow(runs, rng() % 2);
    }
    return b;
}

// Independent pixels: the worst case for any run-length code.
inline Bitmap Noise(int32_t width, int32_t height, uint32_t seed) {
    Bitmap b = Blank(width, height);
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) b.Set(x, y, rng() % 2);
    return b;
}

// The rows as the filters take or give them: with 1 for black when blackIs1,
// inverted otherwise, and the bits past the last column set to `pad`.
inline Bytes Samples(const Bitmap& b, bool blackIs1, bool pad) {
    Bytes out = b.bits;
    const int32_t rowBytes = b.RowBytes();
    for (int32_t y = 0; y < b.height; ++y) {
        uint8_t* row = out.data() + static_cast<size_t>(y) * rowBytes;
        if (!blackIs1)
            for (int32_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
        if (b.width % 8) {
            const uint8_t tail = static_cast<uint8_t>(0xFF >> (b.width % 8));
            row[rowBytes - 1] = static_cast<uint8_t>(pad ? (row[rowBytes - 1] | tail) : (row[rowBytes - 1] & ~tail));
        }
    }
    return out;
}

// Everything the stream yields, read with `max` at a time, checking the Read
// contract on the way. Stops (failing the test) after `limit` bytes.
inline Bytes ReadAll(GInStream& stream, int32_t max = 65536, size_t limit = 512u << 20) {
    return filtertest::ReadToEnd(stream, max, filtertest::ReadCheck::kContract, limit);
}

// The parameters of the filters as the tests vary them.
struct Params {
    int32_t k = 0;
    bool endOfLine = false;
    bool byteAlign = false;
    int32_t columns = 1728;
    int32_t rows = 0;
    bool endOfBlock = true;
    bool blackIs1 = false;
};

// The rows the decoder makes of the coded bytes, read with `max` at a time.
inline Bytes Decode(const Bytes& coded, const Params& p, int32_t max = 65536) {
    GCCITTDecode filter(filtertest::MemorySource(coded), p.k, p.endOfLine, p.byteAlign, p.columns, p.rows,
                        p.endOfBlock, p.blackIs1, 0);
    return ReadAll(filter, max);
}

// The bytes the encoder makes of the rows, read with `max` at a time.
inline Bytes Encode(const Bytes& samples, const Params& p, int32_t max = 65536) {
    GCCITTEncode filter(filtertest::MemorySource(samples), p.k, p.endOfLine, p.byteAlign, p.columns, p.rows,
                        p.endOfBlock, p.blackIs1, 0);
    return ReadAll(filter, max);
}

// Where the end-of-line codes of byte-aligned Group 3 data end: a byte 01
// after a byte whose low four bits are 0 (eleven zero bits never occur
// inside coded rows).
inline std::vector<size_t> EOLEnds(const Bytes& coded) {
    std::vector<size_t> ends;
    for (size_t i = 1; i < coded.size(); ++i)
        if (coded[i] == 0x01 && (coded[i - 1] & 0x0F) == 0) ends.push_back(i);
    return ends;
}

// ---------------------------------------------------------------------------
// TIFF

const uint16_t kTiffNone = 1;
const uint16_t kTiffGroup3 = 3;
const uint16_t kTiffGroup4 = 4;

// A little-endian TIFF of one 1-bit image (0 is white) in a single strip
// holding `strip`, coded as `compression` says; options go to T4Options
// (Group 3) or T6Options (Group 4).
inline Bytes MakeBilevelTiff(int32_t width, int32_t height, uint16_t compression, uint32_t options,
                             const Bytes& strip, double yResolution = 196.0) {
    std::vector<filtertest::TiffTag> tags = {
        {256, 4, static_cast<uint32_t>(width)}, {257, 4, static_cast<uint32_t>(height)},
        {258, 3, 1},                           {259, 3, compression},
        {262, 3, 0},                           {266, 3, 1},
        {273, 4, 0 /* strip offset */},        {277, 3, 1},
        {278, 4, static_cast<uint32_t>(height)}, {279, 4, static_cast<uint32_t>(strip.size())},
        {282, 5, 0 /* x resolution */},        {283, 5, 0 /* y resolution */},
    };
    if (compression == kTiffGroup3) tags.push_back({292, 4, options});
    if (compression == kTiffGroup4) tags.push_back({293, 4, options});
    tags.push_back({296, 3, 2});
    const uint32_t ifdSize = 2 + 12 * static_cast<uint32_t>(tags.size()) + 4;
    const uint32_t rationals = 8 + ifdSize;
    const uint32_t stripOffset = rationals + 16;
    for (filtertest::TiffTag& tag : tags) {
        if (tag.id == 273) tag.value = stripOffset;
        if (tag.id == 282) tag.value = rationals;
        if (tag.id == 283) tag.value = rationals + 8;
    }
    Bytes t;
    filtertest::PutLE16(t, 'I' | ('I' << 8));
    filtertest::PutLE16(t, 42);
    filtertest::PutLE32(t, 8);
    filtertest::PutTiffDirectory(t, tags);
    filtertest::PutLE32(t, 200);
    filtertest::PutLE32(t, 1);
    filtertest::PutLE32(t, static_cast<uint32_t>(yResolution * 100));
    filtertest::PutLE32(t, 100);
    t.insert(t.end(), strip.begin(), strip.end());
    return t;
}

// The first image of a TIFF that holds it in one strip.
struct TiffStrip {
    uint32_t width = 0, height = 0, compression = 1, photometric = 0, fillOrder = 1;
    uint32_t t4Options = 0, t6Options = 0;
    Bytes data;  // the strip, bits most significant first whatever the fill order
};

inline TiffStrip ReadTiffStrip(const Bytes& file) {
    if (file.size() < 8) throw std::runtime_error("not a TIFF");
    const bool big = file[0] == 'M';
    auto u16 = [&](size_t at) -> uint32_t {
        if (at + 2 > file.size()) throw std::runtime_error("TIFF truncated");
        return big ? (file[at] << 8 | file[at + 1]) : (file[at] | file[at + 1] << 8);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return big ? (u16(at) << 16 | u16(at + 2)) : (u16(at) | u16(at + 2) << 16);
    };
    TiffStrip s;
    const size_t ifd = u32(4);
    const uint32_t count = u16(ifd);
    uint32_t offset = 0, length = 0, strips = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = ifd + 2 + 12 * i;
        const uint32_t tag = u16(e), type = u16(e + 2), n = u32(e + 4);
        const uint32_t value = type == 3 ? u16(e + 8) : u32(e + 8);
        switch (tag) {
            case 256: s.width = value; break;
            case 257: s.height = value; break;
            case 259: s.compression = value; break;
            case 262: s.photometric = value; break;
            case 266: s.fillOrder = value; break;
            case 273: offset = value; strips = n; break;
            case 279: length = value; break;
            case 292: s.t4Options = value; break;
            case 293: s.t6Options = value; break;
            default: break;
        }
    }
    if (strips != 1) throw std::runtime_error("TIFF has more than one strip");
    if (static_cast<size_t>(offset) + length > file.size()) throw std::runtime_error("TIFF strip truncated");
    s.data.assign(file.begin() + offset, file.begin() + offset + length);
    if (s.fillOrder == 2)
        for (uint8_t& b : s.data) {
            uint8_t r = 0;
            for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | (((b >> i) & 1) << (7 - i)));
            b = r;
        }
    return s;
}

// The image of an uncompressed TIFF as a Bitmap (1 for black).
inline Bitmap BitmapOf(const TiffStrip& s) {
    Bitmap b = Blank(static_cast<int32_t>(s.width), static_cast<int32_t>(s.height));
    if (s.compression != kTiffNone || s.data.size() < b.bits.size()) throw std::runtime_error("not an uncompressed image");
    b.bits.assign(s.data.begin(), s.data.begin() + b.bits.size());
    const bool invert = s.photometric == 1;
    for (int32_t y = 0; y < b.height; ++y) {
        uint8_t* row = b.bits.data() + static_cast<size_t>(y) * b.RowBytes();
        for (int32_t i = 0; i < b.RowBytes(); ++i)
            if (invert) row[i] = static_cast<uint8_t>(~row[i]);
        if (b.width % 8) row[b.RowBytes() - 1] &= static_cast<uint8_t>(~(0xFF >> (b.width % 8)));
    }
    return b;
}

}  // namespace faxtest
