/*
 * Tests the CCITT fax encoder filter from outside: bitmaps are encoded, and the coded bytes are
 * judged by tiffcp, by the filter library's own decoder or by comparison with bytes worked out by
 * hand. Params carries the coding settings into Encode and Decode, so a round trip has to use
 * matching values on both sides. Later tests construct the filter directly to check its stream
 * behaviour: piecewise reads, rewinding, cloning and ownership of the source. Failures are checked
 * through the numeric ID of the raised exception.
 */
#include "GCCITTEncode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "CCITTFaxTestSupport.h"
#include "GCCITTDecode.h"
#include "GException.h"
#include "GMemoryInStream.h"
#include "OvTestSupport.h"

namespace {

using faxtest::Bitmap;
using faxtest::Bytes;
using faxtest::Decode;
using faxtest::EOLEnds;
using faxtest::Encode;
using faxtest::Params;

// ---------------------------------------------------------------------------
// libtiff decodes what we code

struct CCITTEncodeToolCase {
    // The sign picks the scheme: negative is Group 4, 0 is one-dimensional Group 3, and positive
    // is Group 3 mixing one- and two-dimensional rows.
    int32_t k;
    bool byteAlign;
};

TEST(GCCITTEncodeTest, LibtiffDecodesWhatWeCode) {
    if (!filtertest::HaveTool(filtertest::kTiffcp)) GTEST_SKIP() << "tiffcp not found (package libtiff-tools)";
    ovtest::ScratchDir dir;
    // Widths 333 and 13 are not multiples of 8, so each row ends with three unused bits. A width
    // of 5200 leaves room for runs beyond 2560, the longest single make-up code.
    const std::vector<Bitmap> images = {faxtest::Shapes(1728, 100, 51), faxtest::RunLengths(5200, 52),
                                        faxtest::Noise(333, 30, 53), faxtest::Shapes(13, 20, 54)};
    const CCITTEncodeToolCase cases[] = {{0, false}, {0, true}, {1, false}, {2, false}, {4, true}, {7, false},
                              {1000, true}, {-1, false}};
    int index = 0;
    for (const Bitmap& image : images) {
        for (const CCITTEncodeToolCase& c : cases) {
            for (bool blackIs1 : {false, true}) {
                SCOPED_TRACE("image " + std::to_string(index) + " k " + std::to_string(c.k) + " byteAlign " +
                             std::to_string(c.byteAlign) + " blackIs1 " + std::to_string(blackIs1));
                Params p;
                p.k = c.k;
                p.endOfLine = c.k >= 0;  // libtiff's Group 3 decoder looks for them
                p.byteAlign = c.byteAlign;
                p.columns = image.width;
                // Images 1 and 3 state their height and images 0 and 2 pass 0, so both ways of
                // finding the end of the image are covered.
                p.rows = index % 2 ? image.height : 0;
                p.blackIs1 = blackIs1;
                // The bits past the last column are set: the coder must ignore them.
                const Bytes coded = Encode(faxtest::Samples(image, blackIs1, true), p);
                // These are the TIFF T4Options bits: 1 for two-dimensional coding, 4 for fill bits
                // before the end-of-line codes. K 4 with byteAlign gives 5, K 0 with byteAlign
                // gives 4. Group 4 takes no options, hence 0.
                const uint32_t options = c.k < 0 ? 0 : (c.k > 0 ? 1u : 0u) | (c.byteAlign ? 4u : 0u);
                const std::string in = dir.File("in.tif");
                const std::string out = dir.File("out.tif");
                filtertest::WriteFile(in, faxtest::MakeBilevelTiff(image.width, image.height,
                                                                   c.k < 0 ? faxtest::kTiffGroup4 : faxtest::kTiffGroup3,
                                                                   options, coded));
                const int rc =
                    filtertest::RunTool({filtertest::kTiffcp, "-c", "none", in, out}, {"", dir.File("log"), true});
                const Bytes log = filtertest::ReadFile(dir.File("log"));
                ASSERT_EQ(rc, 0) << std::string(log.begin(), log.end());
                // A zero exit code is not enough: a mere warning in the log fails the test too.
                EXPECT_TRUE(log.empty()) << std::string(log.begin(), log.end());
                const Bitmap decoded = faxtest::BitmapOf(faxtest::ReadTiffStrip(filtertest::ReadFile(out)));
                EXPECT_EQ(decoded.bits, image.bits);
            }
        }
        // Advances per image, not per case, so all the cases of one image share the same choice of
        // rows.
        ++index;
    }
}

// ---------------------------------------------------------------------------
// Layout of the coded data

TEST(GCCITTEncodeTest, KFourCodesOneDimensionalRowThenThreeTwoDimensionalRows) {
    const Bitmap image = faxtest::Shapes(500, 10, 61);
    Params p;
    p.k = 4;
    p.endOfLine = true;
    p.byteAlign = true;
    p.columns = 500;
    p.blackIs1 = true;
    const Bytes coded = Encode(image.bits, p);
    const std::vector<size_t> ends = EOLEnds(coded);
    // The end-of-block sequence starts like a row; its other five codes
    // follow without fill bits.
    ASSERT_EQ(ends.size(), 10u + 1u);
    std::string tags;
    // Each entry is the index of a code's last byte. With byteAlign the code ends on a byte
    // boundary, so its tag is the top bit of the next byte. With K 4, rows 0, 4 and 8 are
    // one-dimensional.
    for (size_t end : ends) tags += (end + 1 < coded.size() && (coded[end + 1] & 0x80)) ? '1' : '0';
    // The tag bit after each code: 1 one-dimensional, 0 two-dimensional.
    EXPECT_EQ(tags, "1000100010" "1");
    // Then the tag bit 1 of the first code of the sequence, five more codes
    // each with the tag bit 1, and zero bits to the end of the byte.
    const Bytes rest = {0x80, 0x0C, 0x00, 0x60, 0x03, 0x00, 0x18, 0x00, 0xC0};
    // One tag bit and five 13-bit groups make 66 bits; six zero bits fill them up to 9 bytes.
    EXPECT_EQ(Bytes(coded.begin() + ends[10] + 1, coded.end()), rest);
}

TEST(GCCITTEncodeTest, EndOfBlockFalseOmitsTheSequence) {
    const Bitmap image = faxtest::Shapes(300, 8, 62);
    struct Case {
        int32_t k;
        Bytes sequence;
    } cases[] = {
        {-1, {0x00, 0x10, 0x01}},
        {0, {0x00, 0x10, 0x01, 0x00, 0x10, 0x01, 0x00, 0x10, 0x01}},
    };
    for (const Case& c : cases) {
        Params p;
        p.k = c.k;
        // Alignment makes the sequence start on a byte boundary. Otherwise it would share a byte
        // with the last row, and the output without it would not be a plain prefix.
        p.byteAlign = true;
        p.columns = 300;
        p.blackIs1 = true;
        p.endOfBlock = true;
        const Bytes with = Encode(image.bits, p);
        p.endOfBlock = false;
        const Bytes without = Encode(image.bits, p);
        // Must stop the test on failure, because the comparisons below rely on these sizes to stay
        // within the buffers. K -1 adds two 12-bit codes (3 bytes), K 0 adds six (9 bytes).
        ASSERT_EQ(with.size(), without.size() + c.sequence.size()) << c.k;
        EXPECT_TRUE(std::equal(without.begin(), without.end(), with.begin())) << c.k;
        EXPECT_TRUE(std::equal(c.sequence.begin(), c.sequence.end(), with.end() - c.sequence.size())) << c.k;
        // Both decode to the image.
        EXPECT_EQ(Decode(without, p), faxtest::Samples(image, true, true));
    }
}

TEST(GCCITTEncodeTest, EmptySource) {
    Params p;
    p.k = -1;
    p.columns = 100;
    // An image without rows still gets its end-of-block sequence.
    EXPECT_EQ(Encode(Bytes(), p), (Bytes{0x00, 0x10, 0x01}));
    p.endOfBlock = false;
    EXPECT_TRUE(Encode(Bytes(), p).empty());
}

// ---------------------------------------------------------------------------
// Reading the source

TEST(GCCITTEncodeTest, WithoutRowsAPartialRowEndsTheImage) {
    const Bitmap image = faxtest::Shapes(80, 3, 63);
    Bytes samples = image.bits;
    samples.resize(samples.size() - 5);  // 2.5 rows
    Params p;
    p.k = 2;
    p.columns = 80;
    p.blackIs1 = true;
    const Bytes decoded = Decode(Encode(samples, p), p);
    // A row of 80 columns takes 10 bytes, so 25 bytes hold two whole rows; the 5 bytes left over
    // are dropped, not padded or reported.
    EXPECT_EQ(decoded, Bytes(image.bits.begin(), image.bits.begin() + 20));
}

TEST(GCCITTEncodeTest, SourceShorterThanRowsIsAnError) {
    const Bitmap image = faxtest::Shapes(80, 3, 64);
    Params p;
    p.k = -1;
    p.columns = 80;
    p.rows = 3;
    EXPECT_EQ(filtertest::RaisedID([&] { Encode(image.bits, p); }), 0);
    p.rows = 4;
    EXPECT_EQ(filtertest::RaisedID([&] { Encode(image.bits, p); }), 2453);
    // 29 bytes where three rows need 30: once rows is set, a partial last row is an error too.
    Bytes partial(image.bits.begin(), image.bits.end() - 1);
    p.rows = 3;
    EXPECT_EQ(filtertest::RaisedID([&] { Encode(partial, p); }), 2453);
    // Rows is an unsigned count: -1 asks for more rows than any source has.
    p.rows = -1;
    EXPECT_EQ(filtertest::RaisedID([&] { Encode(image.bits, p); }), 2453);
}

TEST(GCCITTEncodeTest, RowsLimitsTheRowsRead) {
    const Bitmap image = faxtest::Shapes(80, 6, 65);
    Params p;
    p.k = 0;
    p.columns = 80;
    p.rows = 2;
    p.blackIs1 = true;
    const Bytes coded = Encode(image.bits, p);
    // The decoder is not told the row count, so getting 20 bytes shows that only two rows were
    // coded.
    p.rows = 0;
    EXPECT_EQ(Decode(coded, p), Bytes(image.bits.begin(), image.bits.begin() + 20));
}

TEST(GCCITTEncodeTest, ColumnsOutOfRangeAreRefused) {
    for (int32_t columns : {0, -8, GCCITTEncode::kMaxColumns + 1, INT32_MAX}) {
        // Construction accepts any width; the range check shows up at the first Read, so only that
        // call is wrapped.
        GCCITTEncode filter(filtertest::MemorySource(Bytes(16, 0)), 0, false, false, columns, 0, true, false, 0);
        GBuffer out;
        EXPECT_EQ(filtertest::RaisedID([&] { filter.Read(out, 100); }), 2458) << columns;
    }
}

// ---------------------------------------------------------------------------
// Reading the coded data

TEST(GCCITTEncodeTest, ReadsInPiecesMaxZeroCloneAndRewind) {
    const Bitmap image = faxtest::Shapes(1728, 40, 66);
    Params p;
    p.k = -1;
    p.columns = 1728;
    p.blackIs1 = true;
    const Bytes whole = Encode(image.bits, p);
    for (int32_t max : {1, 5, 100}) EXPECT_EQ(Encode(image.bits, p, max), whole) << max;

    GCCITTEncode filter(filtertest::MemorySource(image.bits), -1, false, false, 1728, 0, true, true, 0);
    EXPECT_EQ(filter.Clone(), nullptr);
    // Starts non-empty so that the length check shows a Read of 0 bytes clears the buffer.
    GBuffer out("x");
    EXPECT_EQ(filter.Read(out, 0), 0);
    EXPECT_EQ(out.Length(), 0);
    ASSERT_EQ(filter.Read(out, 10), 10);
    // Rewinds part-way through the data here, and after the end has been reached below; both must
    // restart the output from its first byte.
    filter.Rewind();
    EXPECT_EQ(faxtest::ReadAll(filter, 77), whole);
    EXPECT_EQ(filter.Read(out, 10), -1);
    filter.Rewind();
    EXPECT_EQ(faxtest::ReadAll(filter), whole);
}

TEST(GCCITTEncodeTest, BorrowedSourceOutlivesTheFilter) {
    const Bitmap image = faxtest::Shapes(64, 3, 67);
    const GBuffer samples = filtertest::ToBuffer(image.bits);
    GMemoryInStream source(samples);
    Bytes coded;
    {
        // Passing the source by reference leaves it with the caller, so destroying the filter must
        // not destroy the source, which is read again below.
        GCCITTEncode filter(source, -1, false, false, 64, 0, true, true, 0);
        coded = faxtest::ReadAll(filter);
    }
    Params p;
    p.k = -1;
    p.columns = 64;
    p.blackIs1 = true;
    EXPECT_EQ(Decode(coded, p), image.bits);
    source.Rewind();
    GBuffer out;
    EXPECT_EQ(source.Read(out, 8), 8);
}

}  // namespace
