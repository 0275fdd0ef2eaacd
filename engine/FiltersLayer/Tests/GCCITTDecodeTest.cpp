/*
 * Tests the CCITT fax decoder with data from libtiff, with data from the matching encoder, and
 * with cut, damaged or random bytes. Most tests draw a bitmap, code it, decode it with a Params
 * value and compare the result with Expected, which gives the rows as the decoder should deliver
 * them. A rows value of 0 stands for a row count that is not given. Tests of reading, rewinding
 * and ownership build the filter directly instead of going through Decode.
 */
#include "GCCITTDecode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CCITTFaxTestSupport.h"
#include "GCCITTEncode.h"
#include "GException.h"
#include "GMemoryInStream.h"
#include "OvTestSupport.h"

namespace {

using faxtest::Bitmap;
using faxtest::Bytes;
using faxtest::Decode;
using faxtest::Encode;
using faxtest::Params;

// The rows of a bitmap as the decoder delivers them.
Bytes Expected(const Bitmap& b, bool blackIs1) { return faxtest::Samples(b, blackIs1, true); }

// Cuts row y out of packed rows; y must be a row that exists, since nothing is checked. The casts
// to size_t keep the offsets from being computed in 32 bits.
Bytes Row(const Bytes& rows, int32_t rowBytes, int32_t y) {
    return Bytes(rows.begin() + static_cast<size_t>(y) * rowBytes, rows.begin() + static_cast<size_t>(y + 1) * rowBytes);
}

// ---------------------------------------------------------------------------
// Data coded by libtiff

struct ToolCase {
    const char* scheme;  // tiffcp's -c argument
    int32_t k;           // K of the stream: 0 one-dimensional, > 0 two-dimensional, < 0 Group 4
    double yResolution;  // libtiff's two-dimensional run follows the resolution
};

TEST(GCCITTDecodeTest, DecodesWhatLibtiffCodes) {
    // Without tiffcp the test is skipped, not failed, so on such a machine only the encoder round
    // trips cover whole images.
    if (!filtertest::HaveTool(filtertest::kTiffcp)) GTEST_SKIP() << "tiffcp not found (package libtiff-tools)";
    ovtest::ScratchDir dir;
    // Widths of 333, 13 and 1 leave a partly used last byte in each row.
    const std::vector<Bitmap> images = {faxtest::Shapes(1728, 120, 1), faxtest::RunLengths(5200, 2),
                                        faxtest::Noise(333, 40, 3), faxtest::Shapes(13, 30, 4),
                                        faxtest::Noise(1, 9, 5)};
    const ToolCase cases[] = {
        {"g3:1d", 0, 196.0},      {"g3:1d:fill", 0, 196.0}, {"g3:2d", 4, 196.0},
        {"g3:2d", 2, 98.0},       {"g3:2d:fill", 4, 196.0}, {"g3:2d:fill", 2, 98.0},
        {"g4", -1, 196.0},
    };
    int index = 0;
    for (const Bitmap& image : images) {
        for (const ToolCase& c : cases) {
            // Both bit orders of the file are tried. None of the parameters set below mentions the
            // order, so the strip data has to reach the decoder in one form whichever was used.
            for (const char* fill : {"msb2lsb", "lsb2msb"}) {
                SCOPED_TRACE(std::string(c.scheme) + " " + fill + " image " + std::to_string(index) + " width " +
                             std::to_string(image.width));
                const std::string in = dir.File("in" + std::to_string(index) + ".tif");
                const std::string out = dir.File("out.tif");
                filtertest::WriteFile(in, faxtest::MakeBilevelTiff(image.width, image.height, faxtest::kTiffNone, 0,
                                                                   image.bits, c.yResolution));
                // The -r option sets the rows per strip to the image height, so the whole image
                // lies in one strip and strip.data holds all of it.
                const int rc = filtertest::RunTool({filtertest::kTiffcp, "-c", c.scheme, "-f", fill, "-r",
                                                    std::to_string(image.height), in, out},
                                                   {"", dir.File("log"), true});
                ASSERT_EQ(rc, 0) << filtertest::ReadFile<std::string>(dir.File("log"));
                const faxtest::TiffStrip strip = faxtest::ReadTiffStrip(filtertest::ReadFile(out));
                // Confirms that the tool really used the requested scheme; otherwise the K passed
                // below would not describe the data.
                ASSERT_EQ(strip.compression, c.k < 0 ? faxtest::kTiffGroup4 : faxtest::kTiffGroup3);
                // In TIFF this bit of T4Options says that fill bits were added so that end-of-line
                // codes end on byte boundaries. It is read from the file rather than taken from
                // the scheme name.
                const bool byteAlign = (strip.t4Options & 4) != 0;
                // The three bits of variant choose blackIs1, a given row count and endOfLine. For
                // Group 4 endOfLine stays false, so variants 4 to 7 repeat 0 to 3.
                for (int variant = 0; variant < 8; ++variant) {
                    const bool blackIs1 = variant & 1;
                    const int32_t rows = variant & 2 ? image.height : 0;
                    // The data has end-of-line codes; a PDF may or may not say so.
                    const bool endOfLine = c.k >= 0 && (variant & 4);
                    {
                        Params p;
                        p.k = c.k;
                        p.endOfLine = endOfLine;
                        p.byteAlign = byteAlign;
                        p.columns = image.width;
                        p.rows = rows;
                        p.blackIs1 = blackIs1;
                        const Bytes decoded = Decode(strip.data, p);
                        EXPECT_EQ(decoded, Expected(image, blackIs1))
                            << "blackIs1 " << blackIs1 << " rows " << rows << " endOfLine " << endOfLine;
                    }
                }
            }
        }
        ++index;
    }
}

// ---------------------------------------------------------------------------
// Round trips through the encoder, for every combination of the parameters

TEST(GCCITTDecodeTest, RoundTripsEveryCombination) {
    const std::vector<Bitmap> images = {faxtest::Shapes(1728, 50, 11), faxtest::Noise(77, 25, 12),
                                        faxtest::RunLengths(3000, 13), faxtest::Blank(10, 3)};
    for (const Bitmap& image : images) {
        for (int32_t k : {-1, 0, 1, 2, 4, 1000}) {
            // Each of the four bits switches one parameter, so 5 sets endOfLine and endOfBlock.
            // With both row counts this makes 32 combinations for each K and image.
            for (int flags = 0; flags < 16; ++flags) {
                Params p;
                p.k = k;
                p.endOfLine = flags & 1;
                p.byteAlign = flags & 2;
                p.endOfBlock = flags & 4;
                p.blackIs1 = flags & 8;
                p.columns = image.width;
                // With rows 0 and endOfBlock false the decoder is given no row count and has to
                // stop where the data runs out, without making a row from the padding bits.
                for (int32_t rows : {0, image.height}) {
                    p.rows = rows;
                    SCOPED_TRACE("k " + std::to_string(k) + " flags " + std::to_string(flags) + " rows " +
                                 std::to_string(rows) + " width " + std::to_string(image.width));
                    const Bytes samples = faxtest::Samples(image, p.blackIs1, false);
                    const Bytes coded = Encode(samples, p);
                    EXPECT_EQ(Decode(coded, p), Expected(image, p.blackIs1));
                }
            }
        }
    }
}

TEST(GCCITTDecodeTest, AlignedRowsStartingLikeAnEndOfLineCode) {
    // One-dimensional rows on byte boundaries without end-of-line codes: a
    // row starting with a white run of 1792 or more begins with the byte
    // 00000001, which after enough fill bits looks like an end-of-line code
    // ending on the byte boundary.
    for (uint32_t seed : {14u, 15u, 16u, 17u}) {
        // The widths are 2114 to 2117, while the longest forced white start is 1792 + 249 = 2041,
        // so there are always columns left for random pixels after it.
        Bitmap image = faxtest::Blank(2100 + static_cast<int32_t>(seed), 300);
        std::mt19937 rng(seed);
        for (int32_t y = 0; y < image.height; ++y) {
            // Every third row starts with a short white run and the others with a long one, so
            // rows with the misleading first byte follow both kinds of row.
            const int32_t white =
                y % 3 == 0 ? static_cast<int32_t>(rng() % 300) : 1792 + static_cast<int32_t>(rng() % 250);
            for (int32_t x = white; x < image.width; ++x) image.Set(x, y, rng() % 3 == 0);
        }
        Params p;
        p.k = 0;
        p.byteAlign = true;
        p.columns = image.width;
        p.blackIs1 = true;
        // The decoder must keep apart a row that looks like an end-of-line code and the real codes
        // of an end-of-block sequence, so both settings are tried.
        for (bool endOfBlock : {false, true}) {
            p.endOfBlock = endOfBlock;
            EXPECT_EQ(Decode(Encode(image.bits, p), p), Expected(image, true)) << seed << " " << endOfBlock;
        }
    }
}

// ---------------------------------------------------------------------------
// Rows, the end of the block and the end of the data

Bytes G4(const Bitmap& image, bool endOfBlock = true) {
    // Codes a bitmap as Group 4. blackIs1 is true because image.bits holds black as 1. It
    // describes the samples and not the codes, so callers may decode the result with either
    // setting.
    Params p;
    p.k = -1;
    p.columns = image.width;
    p.endOfBlock = endOfBlock;
    p.blackIs1 = true;
    return Encode(image.bits, p);
}

TEST(GCCITTDecodeTest, EndOfBlockEndsTheImageWhenRowsIsNotGiven) {
    const Bitmap image = faxtest::Shapes(200, 7, 21);
    Bytes coded = G4(image);
    // Whatever follows the end-of-block sequence is not image data.
    const Bytes tail = faxtest::Noise(64, 8, 22).bits;
    // The appended noise could decode to more rows. With no row count given, only the end-of-block
    // sequence can stop the decoder before it.
    coded.insert(coded.end(), tail.begin(), tail.end());
    Params p;
    p.k = -1;
    p.columns = 200;
    EXPECT_EQ(Decode(coded, p), Expected(image, false));
}

TEST(GCCITTDecodeTest, EndOfBlockBeforeRowsYieldsOneCopyOfTheLastGoodRow) {
    const Bitmap image = faxtest::Shapes(200, 5, 23);
    Params p;
    p.k = -1;
    p.columns = 200;
    // Ten rows are announced but only five are coded. The output is six rows: the five good ones
    // and one copy of the fifth, not copies up to ten.
    p.rows = 10;
    const Bytes decoded = Decode(G4(image), p);
    Bytes expected = Expected(image, false);
    // 200 columns take 25 bytes, and row 4 is the last of the five.
    const Bytes last = Row(expected, 25, 4);
    expected.insert(expected.end(), last.begin(), last.end());
    EXPECT_EQ(decoded, expected);
}

TEST(GCCITTDecodeTest, RowsStopsDecodingEarly) {
    const Bitmap image = faxtest::Shapes(200, 9, 24);
    Params p;
    p.k = -1;
    p.columns = 200;
    p.rows = 4;
    const Bytes all = Expected(image, false);
    // Four rows of 25 bytes are delivered; the five coded rows after them and the end-of-block
    // sequence are ignored.
    EXPECT_EQ(Decode(G4(image), p), Bytes(all.begin(), all.begin() + 4 * 25));
}

TEST(GCCITTDecodeTest, OneDimensionalEndOfBlockAddsNoRow) {
    const Bitmap image = faxtest::Shapes(300, 6, 25);
    // In one-dimensional data the block ends with a series of end-of-line codes. They must not
    // come out as empty rows, whether or not the rows themselves start with such codes.
    for (bool endOfLine : {false, true}) {
        Params p;
        p.k = 0;
        p.endOfLine = endOfLine;
        p.columns = 300;
        p.blackIs1 = true;
        const Bytes coded = Encode(image.bits, p);
        EXPECT_EQ(Decode(coded, p), Expected(image, true)) << endOfLine;
    }
}

TEST(GCCITTDecodeTest, WhiteRowsAndTheBitsPastTheLastColumn) {
    // Columns 10: two bytes per row, the low 6 bits of the second always 1.
    const Bitmap white = faxtest::Blank(10, 2);
    Bitmap black = faxtest::Blank(10, 1);
    for (int32_t x = 0; x < 10; ++x) black.Set(x, 0, true);
    Params p;
    p.k = -1;
    p.columns = 10;
    p.blackIs1 = false;
    // The unused low bits are 1 whatever blackIs1 says. A white row is FF FF when white is 1 and
    // 00 3F when white is 0, where 3F is two white columns followed by six filler bits.
    EXPECT_EQ(Decode(G4(white), p), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Decode(G4(black), p), (Bytes{0x00, 0x3F}));
    p.blackIs1 = true;
    EXPECT_EQ(Decode(G4(white), p), (Bytes{0x00, 0x3F, 0x00, 0x3F}));
    EXPECT_EQ(Decode(G4(black), p), (Bytes{0xFF, 0xFF}));
}

TEST(GCCITTDecodeTest, TruncatedDataEndsEarlyWithoutError) {
    const Bitmap image = faxtest::Shapes(500, 20, 26);
    for (int32_t k : {0, 3, -1}) {
        Params p;
        p.k = k;
        p.endOfLine = k >= 0;
        p.columns = 500;
        const Bytes coded = Encode(faxtest::Samples(image, false, false), p);
        // The cuts run from no data at all, through a single byte, to the loss of just the last
        // four bytes, which hits the end of the stream.
        for (size_t cut : {size_t(0), size_t(1), coded.size() / 3, coded.size() / 2, coded.size() - 4}) {
            SCOPED_TRACE("k " + std::to_string(k) + " cut at " + std::to_string(cut));
            const Bytes decoded = Decode(Bytes(coded.begin(), coded.begin() + cut), p);
            // 500 columns take 63 bytes. Even when the data stops inside a row, only whole rows
            // may be delivered.
            ASSERT_EQ(decoded.size() % 63, 0u);
            const size_t rows = decoded.size() / 63;
            EXPECT_LE(rows, 20u);
            const Bytes expected = Expected(image, false);
            // Good rows are the image's; the one damaged by the cut repeats the one before it.
            for (size_t y = 0; y + 1 < rows; ++y) EXPECT_EQ(Row(decoded, 63, y), Row(expected, 63, y)) << y;
        }
    }
}

TEST(GCCITTDecodeTest, DamagedRowRepeatsTheLastGoodRowAndDecodingResumesAtTheNextEOL) {
    // Five rows, each after an end-of-line code ending on a byte boundary.
    const Bitmap image = faxtest::Shapes(400, 5, 27);
    Params p;
    p.k = 0;
    p.endOfLine = true;
    p.byteAlign = true;
    p.columns = 400;
    p.blackIs1 = true;
    Bytes coded = Encode(image.bits, p);
    // Where each end-of-line code ends (and some codes of the end-of-block
    // sequence).
    const std::vector<size_t> ends = faxtest::EOLEnds(coded);
    // Five rows give five codes, and the end-of-block sequence adds at least one more. The test
    // needs ends[2] and ends[3], the codes on either side of row 2.
    ASSERT_GE(ends.size(), 6u);
    // Row 2 becomes bad codes: eight zero bits and a one bit start no code.
    // (Zero bits alone would be fill bits, and two end-of-line codes with
    // nothing but fill between them end the block.)
    ASSERT_GE(ends[3] - ends[2], 4u);
    coded[ends[2] + 1] = 0x00;
    for (size_t i = ends[2] + 2; i + 1 < ends[3]; ++i) coded[i] = 0x80;
    // An end-of-line code is eleven zero bits and a one, so it begins in the byte before the one
    // in which it ends. Zero here keeps that start intact, and the decoder can find its place
    // again.
    coded[ends[3] - 1] = 0x00;
    const Bytes decoded = Decode(coded, p);
    Bytes expected = Expected(image, true);
    const Bytes row1 = Row(expected, 50, 1);
    // Row 2 is expected as a copy of row 1. Rows 3 and 4 stay as drawn, which shows that decoding
    // went on after the damage.
    std::copy(row1.begin(), row1.end(), expected.begin() + 2 * 50);
    ASSERT_EQ(decoded.size(), expected.size());
    for (int32_t y = 0; y < 5; ++y) EXPECT_EQ(Row(decoded, 50, y), Row(expected, 50, y)) << y;
}

TEST(GCCITTDecodeTest, DamagedFirstRowIsWhite) {
    Params p;
    p.k = -1;
    p.columns = 16;
    // There is no good row yet to repeat, so the damaged row falls back to white, which is FF FF
    // for 16 columns when black is 0.
    p.rows = 1;
    // Extension code (uncompressed mode) at the start: not supported.
    EXPECT_EQ(Decode(Bytes{0x02, 0x00, 0x00}, p), (Bytes{0xFF, 0xFF}));
}

// ---------------------------------------------------------------------------
// Reading

TEST(GCCITTDecodeTest, SmallReadsSplitRowsAndGiveTheSameBytes) {
    const Bitmap image = faxtest::Shapes(1000, 30, 31);
    Params p;
    p.k = 2;
    p.columns = 1000;
    const Bytes coded = Encode(faxtest::Samples(image, false, false), p);
    const Bytes whole = Decode(coded, p);
    EXPECT_EQ(whole, Expected(image, false));
    // A row is 125 bytes, so the limits give reads of less than a row, exactly a row, a row and
    // one byte, and more than the 3750 bytes of the whole image.
    for (int32_t max : {1, 7, 125, 126, 4000}) EXPECT_EQ(Decode(coded, p, max), whole) << max;
}

TEST(GCCITTDecodeTest, ReadWithMaxZeroReadsNothing) {
    const Bitmap image = faxtest::Shapes(64, 4, 32);
    Params p;
    p.k = -1;
    p.columns = 64;
    GCCITTDecode filter(filtertest::MemorySource(G4(image)), p.k, false, false, 64, 0, true, false, 0);
    // The buffer starts with one character so that the length check proves that Read empties it
    // even when it delivers nothing.
    GBuffer out("x");
    EXPECT_EQ(filter.Read(out, 0), -1);
    EXPECT_EQ(out.Length(), 0);
    // The -1 above was not the end of the data: the whole image is still delivered afterwards.
    EXPECT_EQ(faxtest::ReadAll(filter), Expected(image, false));
}

TEST(GCCITTDecodeTest, ShortReadsOfTheSourceAreNotItsEnd) {
    const Bitmap image = faxtest::Shapes(300, 40, 33);
    Params p;
    p.k = 4;
    p.columns = 300;
    const Bytes coded = Encode(faxtest::Samples(image, false, false), p);
    // The source gives at most three bytes at a time, so the filter has to ask again after a short
    // count and treat only a real end as the end.
    filtertest::TricklingStream source(coded, 3, false);
    GCCITTDecode filter(source, p.k, false, false, 300, 0, true, false, 0);
    EXPECT_EQ(faxtest::ReadAll(filter), Expected(image, false));
}

TEST(GCCITTDecodeTest, RewindStartsOverAndCloneIsNotSupported) {
    const Bitmap image = faxtest::Shapes(640, 20, 34);
    const Bytes coded = G4(image);
    GCCITTDecode filter(filtertest::MemorySource(coded), -1, false, false, 640, 0, true, true, 0);
    // Unlike the bit streams, this filter returns a null clone whatever its source, here a plain
    // memory stream.
    EXPECT_EQ(filter.Clone(), nullptr);
    GBuffer out;
    // A row is 80 bytes, so 100 bytes stop 20 bytes into the second row. Rewind has to drop the
    // rest of that row as well as move the source back.
    ASSERT_EQ(filter.Read(out, 100), 100);
    filter.Rewind();
    EXPECT_EQ(faxtest::ReadAll(filter, 333), Expected(image, true));
    // This rewind comes after the data was read to its end, so the end state must be cleared too.
    filter.Rewind();
    EXPECT_EQ(faxtest::ReadAll(filter), Expected(image, true));
}

TEST(GCCITTDecodeTest, BorrowedSourceOutlivesTheFilter) {
    const Bitmap image = faxtest::Shapes(64, 3, 35);
    const GBuffer coded = filtertest::ToBuffer(G4(image));
    GMemoryInStream source(coded);
    {
        GCCITTDecode filter(source, -1, false, false, 64, 0, true, true, 0);
        // The inner block destroys the filter before the source is used again. A source passed by
        // reference stays the caller's, so the filter must not delete it.
        EXPECT_EQ(faxtest::ReadAll(filter), Expected(image, true));
    }
    source.Rewind();
    GBuffer out;
    EXPECT_GT(source.Read(out, 10), 0);
}

// ---------------------------------------------------------------------------
// Hostile input

TEST(GCCITTDecodeTest, ColumnsOutOfRangeAreRefused) {
    for (int32_t columns : {0, -1, -1728, GCCITTDecode::kMaxColumns + 1, INT32_MAX}) {
        // The filter is built outside RaisedID: a bad width is accepted by the constructor and
        // raises 2458 only on the first Read. INT32_MAX is included because rounding it up to
        // whole bytes would overflow 32 bits.
        GCCITTDecode filter(filtertest::MemorySource(Bytes{0x80}), -1, false, false, columns, 0, true, false, 0);
        GBuffer out;
        EXPECT_EQ(filtertest::RaisedID([&] { filter.Read(out, 100); }), 2458) << columns;
    }
    // The largest accepted width works.
    Params p;
    p.k = -1;
    p.columns = GCCITTDecode::kMaxColumns;
    p.rows = 2;
    // The leading one bit is the Group 4 code for no change from the row above, which is white
    // before the first row. The zero bits after it start no valid row, so the second row repeats
    // the first and both are white.
    const Bytes decoded = Decode(Bytes{0x80, 0x80}, p);
    EXPECT_EQ(decoded, Bytes(2 * (GCCITTDecode::kMaxColumns / 8), 0xFF));
}

TEST(GCCITTDecodeTest, GarbageEndsWithoutHangOrError) {
    std::mt19937 rng(41);
    for (int trial = 0; trial < 300; ++trial) {
        Bytes garbage(1 + rng() % 600);
        // Kind 0 is plain random bytes, kind 1 is mostly zero bytes, which resemble fill and
        // end-of-line codes, and kind 2 sets the top two bits of each byte. With four values of K,
        // all 12 pairings recur every 12 trials.
        const int kind = trial % 3;
        for (uint8_t& b : garbage)
            b = static_cast<uint8_t>(kind == 0 ? rng() : kind == 1 ? (rng() % 4 == 0 ? rng() : 0) : (rng() | 0xC0));
        Params p;
        const int32_t ks[] = {-1, 0, 1, 4};
        p.k = ks[trial % 4];
        p.endOfLine = rng() % 2;
        p.byteAlign = rng() % 2;
        p.columns = 1 + static_cast<int32_t>(rng() % 3000);
        // A third of the trials or so announce the largest row count. The decoder must still stop
        // when the data ends and not produce rows up to that count.
        p.rows = rng() % 3 == 0 ? INT32_MAX : 0;
        SCOPED_TRACE("trial " + std::to_string(trial));
        const Bytes decoded = Decode(garbage, p, 1 + static_cast<int32_t>(rng() % 5000));
        const size_t rowBytes = static_cast<size_t>((p.columns + 7) / 8);
        ASSERT_EQ(decoded.size() % rowBytes, 0u);
        // Every row takes at least one bit of the data; one more row may
        // stand for an end-of-block sequence.
        EXPECT_LE(decoded.size() / rowBytes, garbage.size() * 8 + 1);
    }
}

TEST(GCCITTDecodeTest, ZeroBitsAndEmptyDataGiveNoRows) {
    for (int32_t k : {-1, 0, 2}) {
        Params p;
        p.k = k;
        p.columns = 100;
        EXPECT_TRUE(Decode(Bytes(), p).empty()) << k;
        // 40,000 zero bits contain no code, so no row comes out, not even a white one standing in
        // for a damaged row.
        EXPECT_TRUE(Decode(Bytes(5000, 0), p).empty()) << k;
    }
}

}  // namespace
