// Packed samples and bit fields: the expanding and compressing streams, the
// bit reader and writer, and the mapping of raw values through a Decode
// array.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "GBitCompressor.h"
#include "GBitExpander.h"
#include "GBitReader.h"
#include "GBitWriter.h"
#include "GDecodeMap.h"
#include "GImageBitExpander.h"
#include "GMemoryOutStream.h"
#include "GTable.h"

using namespace filtertest;

namespace {

// The same bytes as a string of '0' and '1', most significant bit first: an
// independent picture of a packed bit sequence.
std::string BitString(const Bytes& bytes) {
    // Bits go out from bit 7 down to bit 0, so 0xA5 becomes "10100101". The readers and writers
    // under test are compared with this text and share no shifting code with it.
    std::string bits;
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i) bits.push_back(((b >> i) & 1) ? '1' : '0');
    return bits;
}

// Gives the low n bits of value as digits, highest first: FieldBits(2, 4) is "0010". The test i <
// 64 comes before the shift because shifting a 64-bit value by 64 or more is undefined; such
// positions read as '0'.
std::string FieldBits(uint64_t value, int n) {
    std::string bits;
    for (int i = n - 1; i >= 0; --i) bits.push_back(i < 64 && ((value >> i) & 1) ? '1' : '0');
    return bits;
}

// Inverse of BitString for whole bytes. A last partial byte is filled with zero bits on the right,
// so "11011" becomes "11011000" and then 0xD8. The argument is taken by value because the padding
// is appended to it.
Bytes PackBitString(std::string bits) {
    while (bits.size() % 8 != 0) bits.push_back('0');
    Bytes out;
    for (size_t i = 0; i < bits.size(); i += 8) out.push_back(static_cast<uint8_t>(std::stoi(bits.substr(i, 8), nullptr, 2)));
    return out;
}

// Fields of one width cut from the bytes A5 3C F0 0F 12 34, worked out by
// hand from their binary digits.
struct FieldTable {
    // Each width used here divides the 48 bits of kFieldBytes, so the fields use up the data
    // exactly: 48 fields of 1 bit, 4 of 12 bits, 3 of 16 bits. A width that left bits over would
    // break the end-of-data check in the reader test.
    int32_t bits;
    std::vector<uint32_t> fields;
};

const Bytes kFieldBytes = {0xA5, 0x3C, 0xF0, 0x0F, 0x12, 0x34};

// The table is built on the first call and shared by the reader and writer tests, which run it in
// opposite directions.
const std::vector<FieldTable>& FieldTables() {
    static const std::vector<FieldTable> tables = {
        {1, {1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0,
             0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0}},
        {2, {2, 2, 1, 1, 0, 3, 3, 0, 3, 3, 0, 0, 0, 0, 3, 3, 0, 1, 0, 2, 0, 3, 1, 0}},
        {4, {0xA, 0x5, 0x3, 0xC, 0xF, 0x0, 0x0, 0xF, 0x1, 0x2, 0x3, 0x4}},
        {8, {0xA5, 0x3C, 0xF0, 0x0F, 0x12, 0x34}},
        {12, {0xA53, 0xCF0, 0x0F1, 0x234}},
        {16, {0xA53C, 0xF00F, 0x1234}},
    };
    return tables;
}

}  // namespace

// ---------------------------------------------------------------------------
// GBitExpander

TEST(GBitExpanderTest, ExpandsEachWidthToRawValues) {
    struct Case {
        int32_t bits;
        Bytes in, out;
    };
    // Below 8 bits each sample takes a whole output byte: 0x1B is 00 01 10 11 and gives 0, 1, 2,
    // 3. At 8 and 16 bits the bytes pass through unchanged, so a 16-bit sample stays as two bytes,
    // high byte first.
    const Case cases[] = {
        {1, {0xA5}, {1, 0, 1, 0, 0, 1, 0, 1}},
        {2, {0x1B, 0xE4}, {0, 1, 2, 3, 3, 2, 1, 0}},
        {4, {0x3C}, {0x03, 0x0C}},
        {4, {0xF0, 0x9A}, {0xF, 0x0, 0x9, 0xA}},
        {8, {0x00, 0x7F, 0xFF}, {0x00, 0x7F, 0xFF}},
        {16, {0x12, 0x34}, {0x12, 0x34}},
        {1, {}, {}},
    };
    for (const Case& c : cases) {
        // Limits of 3 and 5 do not divide the 8 samples in a byte of 1-bit data, so reads end in
        // the middle of a source byte; 4096 takes everything in one call.
        for (int32_t max : {1, 3, 5, 4096}) {
            SCOPED_TRACE(testing::Message() << "bits " << c.bits << ", max " << max);
            GBitExpander expander(MemorySource(c.in), c.bits);
            EXPECT_EQ(ReadToFinalEnd(expander, max), c.out);
        }
    }
}

TEST(GBitExpanderTest, KeepsWhatGoesBeyondMaxForTheNextRead) {
    // The two bytes hold the samples 3, C, 5 and A. The first read stops after 5, in the middle of
    // the second byte, so A has to be kept for the next call.
    GBitExpander expander(MemorySource({0x3C, 0x5A}), 4);
    EXPECT_EQ(ReadOnce(expander, 3), Bytes({0x03, 0x0C, 0x05}));
    EXPECT_EQ(ReadOnce(expander, 3), Bytes({0x0A}));
    GBuffer out;
    EXPECT_EQ(expander.Read(out, 3), -1);

    GBitExpander one(MemorySource({0xA5}), 1);
    EXPECT_EQ(ReadOnce(one, 3), Bytes({1, 0, 1}));
    // A max of 0 returns -1 although five samples are left, so here -1 does not prove the end of
    // the data. The reads that follow show that the call consumed nothing.
    EXPECT_EQ(one.Read(out, 0), -1);
    EXPECT_EQ(ReadOnce(one, 2), Bytes({0, 0}));
    EXPECT_EQ(ReadOnce(one, 100), Bytes({1, 0, 1}));
}

TEST(GBitExpanderTest, CloneAndRewindDeliverTheSameSamples) {
    const Bytes packed = {0xA5, 0x3C, 0x0F};
    GBitExpander expander(MemorySource(packed), 2);
    EXPECT_EQ(ReadOnce(expander, 3), Bytes({2, 2, 1}));  // one sample pending
    std::unique_ptr<GInStream> clone(expander.Clone());
    ASSERT_TRUE(clone);
    // The first value is the sample still pending from 0xA5; the other eight come from 0x3C and
    // 0x0F. A clone that copied only the source position would lose that first 1.
    const Bytes rest = {1, 0, 3, 3, 0, 0, 0, 3, 3};
    EXPECT_EQ(ReadToFinalEnd(*clone), rest);
    EXPECT_EQ(ReadToFinalEnd(expander), rest);
    expander.Rewind();
    EXPECT_EQ(ReadToFinalEnd(expander, 2), Bytes({2, 2, 1, 1, 0, 3, 3, 0, 0, 0, 3, 3}));

    // With a source that cannot be cloned the expander returns a null clone, so callers have to
    // check the result of Clone.
    TricklingStream uncloneable(packed, 1, false);
    GBitExpander over(uncloneable, 2);
    EXPECT_EQ(over.Clone(), nullptr);
}

TEST(GBitExpanderTest, ShortCountsOfTheSourceLoseNothing) {
    const Bytes packed = {0xA5, 0x3C, 0x0F, 0xF0};
    // The source hands over one byte at a time while up to five samples are asked for. A count
    // below the request must not be taken for the end of the data; 4 bytes have to give all 32
    // samples.
    TricklingStream source(packed, 1);
    GBitExpander expander(source, 1);
    const Bytes samples = ReadToFinalEnd(expander, 5);
    ASSERT_EQ(samples.size(), 32u);
    std::string bits;
    for (uint8_t s : samples) bits.push_back(s ? '1' : '0');
    EXPECT_EQ(bits, BitString(packed));
}

// The error is raised by the constructor itself, since the lambdas do nothing else. Widths of 0
// and below are refused before any data is read.
TEST(GBitExpanderTest, RefusesWidthsBelowOne) {
    EXPECT_EQ(RaisedID([] { GBitExpander e(MemorySource({1}), 0); }), 2452);
    EXPECT_EQ(RaisedID([] { GBitExpander e(MemorySource({1}), -4); }), 2452);
}

// ---------------------------------------------------------------------------
// GBitCompressor

TEST(GBitCompressorTest, PacksSamplesWithAndWithoutRows) {
    struct Case {
        // A rowWidth of 0 means no rows: samples are packed without a break and only the last byte
        // is padded. Otherwise it counts samples, not bits or pixels, and packing starts on a new
        // byte after that many.
        int32_t bits, rowWidth;
        Bytes in, out;
    };
    // In the first case the samples 1 and 2 fill 0x12, then 3 ends the row and is padded to 0x30,
    // so 4 starts a new byte. An incomplete last row, as in the 8-bit case, is not filled up to
    // the row width.
    const Case cases[] = {
        {4, 3, {1, 2, 3, 4, 5, 6}, {0x12, 0x30, 0x45, 0x60}},  // each row padded to a whole byte
        {2, 0, {3, 3, 3, 3, 1}, {0xFF, 0x40}},                 // a last, shorter group
        {1, 0, {1, 0, 1, 0, 0, 1, 0, 1, 1}, {0xA5, 0x80}},
        {1, 3, {1, 1, 1, 0, 1, 0}, {0xE0, 0x40}},
        {1, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0xFF, 0xC0}},
        {2, 4, {0, 1, 2, 3, 3, 2, 1, 0}, {0x1B, 0xE4}},        // rows already whole bytes
        {4, 0, {0x13, 0xF7}, {0x37}},                          // only the low bits count
        {8, 3, {9, 8, 7, 6}, {9, 8, 7, 6}},
        {4, 3, {}, {}},
    };
    for (const Case& c : cases) {
        for (int32_t max : {1, 2, 3, 4096}) {
            SCOPED_TRACE(testing::Message() << "bits " << c.bits << ", row " << c.rowWidth << ", max " << max);
            GBitCompressor compressor(MemorySource(c.in), c.bits, c.rowWidth);
            EXPECT_EQ(ReadToFinalEnd(compressor, max), c.out);
        }
    }
}

TEST(GBitCompressorTest, RowsSurviveShortCountsSmallReadsAndClones) {
    // 2 bits, rows of 5 samples: each row takes 2 bytes, 3 padding samples.
    Bytes samples;
    // Values repeat every 4 samples but rows every 5, so neighbouring rows differ and a slipped
    // row boundary shows. Row 0 is 0, 1, 2, 3, 0 and packs to 1B 00; row 1 is 1, 2, 3, 0, 1 and
    // packs to 6C 40.
    for (int i = 0; i < 35; ++i) samples.push_back(static_cast<uint8_t>(i % 4));
    Bytes expected;
    // Each row is packed on its own so that its padding lands at the row's end. Joining the bits
    // of all rows first would leave padding only after the last one.
    for (int row = 0; row < 7; ++row) {
        std::string bits;
        for (int i = 0; i < 5; ++i) bits += FieldBits(samples[row * 5 + i], 2);
        const Bytes packed = PackBitString(bits);
        expected.insert(expected.end(), packed.begin(), packed.end());
    }
    for (int32_t piece : {1, 2, 7}) {
        for (int32_t max : {1, 3, 4096}) {
            GBitCompressor compressor(new TricklingStream(samples, piece), 2, 5);
            EXPECT_EQ(ReadToFinalEnd(compressor, max), expected) << "piece " << piece << ", max " << max;
        }
    }

    // Three bytes are row 0 and the first byte of row 1, so the clone is made four samples into a
    // row. It has to carry that place in the row along, or the next byte, 0x40, and the later row
    // breaks come out wrong.
    GBitCompressor compressor(new TricklingStream(samples, 3), 2, 5);
    const Bytes first = ReadOnce(compressor, 3);  // ends inside the second row
    ASSERT_EQ(first.size(), 3u);
    std::unique_ptr<GInStream> clone(compressor.Clone());
    ASSERT_TRUE(clone);
    const Bytes rest(expected.begin() + 3, expected.end());
    EXPECT_EQ(ReadToFinalEnd(*clone, 4), rest);
    EXPECT_EQ(ReadToFinalEnd(compressor, 4), rest);
    compressor.Rewind();
    EXPECT_EQ(ReadToFinalEnd(compressor), expected);
}

// The compressor is stricter than the expander: 16 bits is refused here but accepted there. The
// widths packed by the tests above are 1, 2, 4 and 8.
TEST(GBitCompressorTest, RefusesOtherWidths) {
    for (int32_t bits : {0, 3, 5, 12, 16, -1}) {
        EXPECT_EQ(RaisedID([bits] { GBitCompressor c(MemorySource({1}), bits); }), 2452) << bits;
    }
}

// Packing rows and expanding them again as an image gives the samples back.
TEST(GBitCompressorTest, ImageBitExpanderUndoesIt) {
    std::mt19937 rng(7);
    for (int32_t bits : {1, 2, 4}) {
        for (int32_t width : {1, 3, 5, 8, 13}) {
            for (int32_t components : {1, 3}) {
                const int32_t height = 4;
                Bytes samples(static_cast<size_t>(width) * components * height);
                // The mask keeps each sample within its width, 0 to 3 for 2 bits. The compressor
                // drops higher bits, so larger values could not come back equal.
                for (uint8_t& s : samples) s = static_cast<uint8_t>(rng() & ((1u << bits) - 1));
                // A row holds width times components samples, because the row width counts
                // samples. Three pixels of three 1-bit components are 9 bits, stored in 2 bytes,
                // and the image expander must skip the 7 padding bits.
                GBitCompressor packed(MemorySource(samples), bits, width * components);
                GImageBitExpander expanded(packed, GSizeBase<int32_t>(width, height), components, bits);
                EXPECT_EQ(ReadToFinalEnd(expanded, 5), samples) << bits << " bits, width " << width;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// GBitReader

TEST(GBitReaderTest, ReadsMixedWidths) {
    GMemoryInStream* source = MemorySource({0xB5, 0x0F});
    // The reader is given the stream by reference, so the test holds the stream in an owner
    // declared before the reader, which therefore outlives it.
    std::unique_ptr<GInStream> owner(source);
    GBitReader reader(*source);
    uint32_t v = 0;
    // 0xB5 is 10110101: the first three bits, 101, are 5 and the other five, 10101, are 21. The
    // second byte, 0x0F, is 15, after which not even one bit is left.
    ASSERT_TRUE(reader.Read(3, v));
    EXPECT_EQ(v, 5u);
    ASSERT_TRUE(reader.Read(5, v));
    EXPECT_EQ(v, 21u);
    ASSERT_TRUE(reader.Read(8, v));
    EXPECT_EQ(v, 15u);
    EXPECT_FALSE(reader.Read(1, v));
}

TEST(GBitReaderTest, ReadsTheHandCheckedFieldsOfEachWidth) {
    for (const FieldTable& t : FieldTables()) {
        SCOPED_TRACE(t.bits);
        std::unique_ptr<GInStream> source(MemorySource(kFieldBytes));
        GBitReader reader(*source);
        for (uint32_t expected : t.fields) {
            // The start value has high bits set, so a read that stores only the low bits of v, or
            // nothing, fails the comparison.
            uint32_t v = 0xDEADBEEF;
            ASSERT_TRUE(reader.Read(t.bits, v));
            EXPECT_EQ(v, expected);
        }
        uint32_t v = 0;
        EXPECT_FALSE(reader.Read(t.bits, v));
    }
    std::unique_ptr<GInStream> source(MemorySource(kFieldBytes));
    GBitReader reader(*source);
    uint32_t v = 0;
    ASSERT_TRUE(reader.Read(32, v));
    EXPECT_EQ(v, 0xA53CF00Fu);
    // A read that asks for more than is left fails as a whole instead of returning the 16 bits
    // that remain.
    EXPECT_FALSE(reader.Read(24, v));  // only 16 bits left
}

TEST(GBitReaderTest, AlignSkipsToTheNextByte) {
    std::unique_ptr<GInStream> source(MemorySource(kFieldBytes));
    GBitReader reader(*source);
    uint32_t v = 0;
    reader.Align();  // nothing read yet: nothing to drop
    ASSERT_TRUE(reader.Read(3, v));
    EXPECT_EQ(v, 5u);
    // Three bits of 0xA5 have been read, so Align drops the other five and the next field starts
    // at 0x3C.
    reader.Align();
    ASSERT_TRUE(reader.Read(8, v));
    EXPECT_EQ(v, 0x3Cu);
    reader.Align();  // on a byte boundary: nothing to drop
    ASSERT_TRUE(reader.Read(4, v));
    EXPECT_EQ(v, 0xFu);
    EXPECT_TRUE(reader.Read(0, v));  // reading nothing succeeds
    EXPECT_EQ(v, 0u);
}

TEST(GBitReaderTest, ReadsAcrossShortCountsAndLargeBlocks) {
    // More than one read-ahead block, delivered a few bytes at a time.
    const std::string data = RandomBytes(3 * 1048576 / 2 + 3, 11);
    const Bytes bytes(data.begin(), data.end());
    TricklingStream source(bytes, 100000);
    GBitReader reader(source);
    const std::string bits = BitString(bytes);
    size_t at = 0;
    std::mt19937 rng(3);
    uint32_t v = 0;
    // The loop stops with fewer than 32 bits left, so that a field of any width drawn below still
    // fits and each read must succeed.
    while (at + 32 <= bits.size()) {
        const int n = 1 + static_cast<int>(rng() % 32);
        ASSERT_TRUE(reader.Read(n, v));
        ASSERT_EQ(FieldBits(v, n), bits.substr(at, n)) << "at bit " << at;
        at += n;
    }
}

// ---------------------------------------------------------------------------
// GBitWriter

TEST(GBitWriterTest, WritesMixedWidths) {
    GBuffer written;
    GMemoryOutStream out(written);
    GBitWriter writer(out);
    // 5 in 3 bits is 101 and 3855 in 13 bits is 0111100001111. Joined they are 10101111 00001111,
    // or AF 0F, so the second field crosses a byte boundary.
    writer.Write(5, 3);
    writer.Write(3855, 13);
    writer.Flush();
    EXPECT_EQ(ToBytes(written), Bytes({0xAF, 0x0F}));
}

TEST(GBitWriterTest, WritesTheHandCheckedFieldsOfEachWidth) {
    for (const FieldTable& t : FieldTables()) {
        SCOPED_TRACE(t.bits);
        GBuffer written;
        GMemoryOutStream out(written);
        GBitWriter writer(out);
        for (uint32_t v : t.fields) writer.Write(v, t.bits);
        writer.Flush();
        EXPECT_EQ(ToBytes(written), kFieldBytes);
    }
    // Only the low n bits of the value count.
    GBuffer written;
    GMemoryOutStream out(written);
    GBitWriter writer(out);
    // The upper 20 one bits must be masked off, leaving A53; the C then completes the second byte,
    // and the 32-bit value starts on a byte boundary.
    writer.Write(0xFFFFFA53, 12);
    writer.Write(0xC, 4);
    writer.Write(0xA53CF00F, 32);
    writer.Flush();
    EXPECT_EQ(ToBytes(written), Bytes({0xA5, 0x3C, 0xA5, 0x3C, 0xF0, 0x0F}));
}

TEST(GBitWriterTest, Write64FillAlignAndFlush) {
    GBuffer written;
    GMemoryOutStream out(written);
    GBitWriter writer(out);
    // The low word comes first in the argument list, yet the bits of the high word are written
    // first. Of 0x1234567 only the last 8 bits, 0x67, fall within the 40.
    writer.Write64(0x89ABCDEF, 0x1234567, 40);  // the low 8 bits of high, then low
    writer.WriteFill(1, 3);
    writer.Align();
    writer.WriteFill(0, 4);
    writer.WriteFill(1, 36);
    // With only 3 bits asked for, the high word plays no part: the low bits of 5, 101, are written
    // and Flush pads them to 0xA0.
    writer.Write64(0x5, 0xFFFFFFFF, 3);
    writer.Flush();
    // 67 89 AB CD EF | 111 00000 | 0000 1111 | 32 ones | 101 00000
    EXPECT_EQ(ToBytes(written),
              Bytes({0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xE0, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xA0}));

    // Flushing twice writes nothing twice; after a flush a new byte begins.
    writer.Flush();
    writer.Write(1, 1);
    writer.Flush();
    EXPECT_EQ(written.Length(), 13);
    EXPECT_EQ(written[12], 0x80);

    // A flush with nothing pending must not write a padding byte.
    GBuffer none;
    GMemoryOutStream empty(none);
    GBitWriter unused(empty);
    unused.Flush();
    EXPECT_EQ(none.Length(), 0);
}

// Fields of random widths, compared with the same fields laid end to end as
// a string of bit digits; the reader takes them back.
TEST(GBitWriterTest, AgreesWithABitStringModelAcrossBlocks) {
    std::mt19937_64 rng(5);
    struct Field {
        uint64_t value;
        int n;
    };
    std::vector<Field> fields;
    std::string bits;
    while (bits.size() < 8 * 3000) {  // several blocks of 1,024 bytes
        const int n = 1 + static_cast<int>(rng() % 64);
        // Shifting by 64 is undefined, so a width of 64 gets its own mask of all ones. Masking
        // keeps f.value equal to what the reader should return.
        const uint64_t value = rng() & (n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1);
        fields.push_back({value, n});
        bits += FieldBits(value, n);
    }
    GBuffer written;
    GMemoryOutStream out(written);
    GBitWriter writer(out);
    for (const Field& f : fields) writer.Write64(static_cast<uint32_t>(f.value), static_cast<uint32_t>(f.value >> 32), f.n);
    writer.Flush();
    const Bytes expected = PackBitString(bits);
    ASSERT_EQ(ToBytes(written), expected);

    std::unique_ptr<GInStream> source(MemorySource(expected));
    GBitReader reader(*source);
    for (const Field& f : fields) {
        uint32_t high = 0, low = 0;
        // The reader stores into 32 bits, so wider fields are taken as high part, then low part:
        // 40 bits are a read of 8 and one of 32. For narrower fields high stays 0.
        if (f.n > 32) {
            ASSERT_TRUE(reader.Read(f.n - 32, high));
        }
        ASSERT_TRUE(reader.Read(f.n > 32 ? 32 : f.n, low));
        ASSERT_EQ((uint64_t{high} << 32) | low, f.value);
    }
}

// ---------------------------------------------------------------------------
// GDecodeMap

namespace {

GTable<double> Table(std::initializer_list<double> values) {
    GTable<double> t;
    for (double v : values) t.Append(v);
    return t;
}

}  // namespace

TEST(GDecodeMapTest, MapsRawValuesOfEachWidth) {
    struct Case {
        int32_t bits;
        double dmin, dmax;
        uint32_t raw;
        double expected;
    };
    // Expected values follow dmin + raw * (dmax - dmin) / (2^bits - 1). For 2 bits from 10 to 40,
    // raw 1 gives 10 + 30 / 3 = 20. A range may run downwards, as in the pair 1, 0.
    const Case cases[] = {
        {1, 0, 1, 0, 0.0},           {1, 0, 1, 1, 1.0},          {1, 1, 0, 1, 0.0},
        {2, 10, 40, 0, 10.0},        {2, 10, 40, 1, 20.0},       {2, 10, 40, 3, 40.0},
        {4, 0, 1.5, 15, 1.5},        {4, 0, 1.5, 5, 0.5},        {4, 0, 1.5, 0, 0.0},
        {8, 0, 1, 255, 1.0},         {8, 0, 1, 0, 0.0},          {8, 0, 1, 51, 0.2},
        {12, -1, 1, 4095, 1.0},      {12, -1, 1, 0, -1.0},       {12, -1, 1, 2457, 0.2},
        {16, -1, 1, 65535, 1.0},     {16, -1, 1, 13107, -0.6},   {16, 0, 360, 65535, 360.0},
        {32, 0, 4294967295.0, 4294967295u, 4294967295.0},         {32, -2, 2, 0, -2.0},
    };
    for (const Case& c : cases) {
        GDecodeMap map(Table({c.dmin, c.dmax}), c.bits);
        GTable<double> values = Table({static_cast<double>(c.raw)});
        map.Apply(values);
        EXPECT_DOUBLE_EQ(values[0], c.expected) << c.bits << " bits, raw " << c.raw;
    }
    EXPECT_EQ(GDecodeMap(Table({0, 1}), 12).MaxRawValue(), 4095u);
    // At 32 bits the maximum fills the whole uint32_t, so computing 1 << 32 in 32 bits would not
    // do.
    EXPECT_EQ(GDecodeMap(Table({0, 1}), 32).MaxRawValue(), 4294967295u);
}

TEST(GDecodeMapTest, OnePairPerValue) {
    GDecodeMap map(Table({0, 100, 1, 0, -5, 5, 7}), 8);  // the odd 7 has no partner
    EXPECT_EQ(map.PairCount(), 3);
    // Values are matched to pairs by position: 255 maps through 0 to 100, 0 through 1 to 0, and 51
    // through -5 to 5, giving -5 + 10 * 51 / 255 = -3.
    GTable<double> values = Table({255, 0, 51, 200});
    map.Apply(values);
    EXPECT_DOUBLE_EQ(values[0], 100.0);
    EXPECT_DOUBLE_EQ(values[1], 1.0);
    EXPECT_DOUBLE_EQ(values[2], -3.0);
    EXPECT_DOUBLE_EQ(values[3], 200.0);  // no pair: left as it is

    // A table with fewer values than pairs is also valid: only the value present is mapped and the
    // table does not grow.
    GTable<double> fewer = Table({255});
    map.Apply(fewer);
    EXPECT_EQ(fewer.Count(), 1);
    EXPECT_DOUBLE_EQ(fewer[0], 100.0);
}

TEST(GDecodeMapTest, RefusesWidthsOutsideOneTo32) {
    // 0 and 33 are the nearest widths outside the accepted range. As with the bit streams, the
    // constructor raises the error.
    for (int32_t bits : {0, -1, 33, 64}) {
        EXPECT_EQ(RaisedID([bits] { GDecodeMap map(Table({0, 1}), bits); }), 2452) << bits;
    }
}
