// The PNG and TIFF predictors: rows of real PNG files written by libpng,
// TIFF strips written by libtiff's tools, TIFF predictor data read back by
// qpdf, round trips for every predictor and geometry, and hostile row
// parameters.
#include <gtest/gtest.h>
#include <png.h>

#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "FilterChainTestSupport.h"
#include "GFlateDecode.h"
#include "GFlateEncode.h"
#include "GPNGAvgEncode.h"
#include "GPNGNoneEncode.h"
#include "GPNGOptiDecode.h"
#include "GPNGPaethEncode.h"
#include "GPNGSubEncode.h"
#include "GPNGUpEncode.h"
#include "GPredictorGeometry.h"
#include "GTIFFPred2Decode.h"
#include "GTIFFPred2Encode.h"
#include "OvTestSupport.h"

using namespace chaintest;
using namespace filtertest;

namespace {

// Rounds the bits of a row up to whole bytes, for example 10 one-bit samples to (10 + 7) / 8 = 2.
// The product is formed in 64 bits; the result must fit in 32, which holds for the small
// geometries used here.
int32_t RowBytes(int32_t columns, int32_t colors, int32_t bpc) {
    return static_cast<int32_t>((static_cast<int64_t>(columns) * colors * bpc + 7) / 8);
}

// An image of `rows` rows: smooth ramps with some noise, so that every PNG
// filter has something to do.
Bytes PredictorImage(int32_t rowBytes, int32_t rows, uint32_t seed) {
    Bytes out(static_cast<size_t>(rowBytes) * rows);
    uint32_t x = seed;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t i = 0; i < rowBytes; ++i) {
            // A linear congruential step, so the same seed gives the same image on each run and
            // each platform.
            x = x * 1103515245u + 12345u;
            const int ramp = (r * 3 + i * 5) & 0xFF;
            // Bits 16 to 18 decide whether the byte is noise, which is the case for about one in
            // eight, and bits 20 to 27 supply its value. The choice and the value therefore use
            // separate bits. The other bytes follow the ramp, which wraps at 256.
            out[static_cast<size_t>(r) * rowBytes + i] = static_cast<uint8_t>(((x >> 16) & 7) == 0 ? (x >> 20) : ramp);
        }
    }
    return out;
}

// libpng writes the unused bits at the end of a packed row as zeros.
Bytes ClearSpareBits(Bytes image, int32_t columns, int32_t colors, int32_t bpc) {
    const int64_t bits = static_cast<int64_t>(columns) * colors * bpc;
    const int32_t rowBytes = RowBytes(columns, colors, bpc);
    // For 37 samples of 1 bit the row has 5 bytes, so 40 - 37 = 3 bits are spare and the mask
    // below keeps the upper five bits (0xF8) of the row's last byte.
    const int spare = static_cast<int>(rowBytes * 8 - bits);
    if (spare == 0) return image;
    // Visits the last byte of each whole row; the bytes of an incomplete row at the end would be
    // left as they are.
    for (size_t end = rowBytes; end <= image.size(); end += rowBytes)
        image[end - 1] = static_cast<uint8_t>(image[end - 1] & (0xFF << spare));
    return image;
}

Bytes Deflate(const Bytes& raw) {
    GFlateEncode encoder(MemorySource(raw), 6);
    return ReadAll(encoder);
}

Bytes Inflate(const Bytes& z) {
    GFlateDecode decoder(MemorySource(z));
    return ReadAll(decoder);
}

// The order matters: the values 0 to 4 equal the tag bytes that PNG puts in front of a row, and
// the round-trip test compares the first encoded byte with the enumerator's value.
enum class PNGEncoder { None, Sub, Up, Avg, Paeth };

// The caller owns the encoder that is returned; the tests hold it in a unique_ptr.
GInStream* NewPNGEncoder(PNGEncoder kind, GInStream* source, int32_t columns, int32_t colors, int32_t bpc) {
    switch (kind) {
        case PNGEncoder::None: return new GPNGNoneEncode(source, columns, colors, bpc);
        case PNGEncoder::Sub: return new GPNGSubEncode(source, columns, colors, bpc);
        case PNGEncoder::Up: return new GPNGUpEncode(source, columns, colors, bpc);
        case PNGEncoder::Avg: return new GPNGAvgEncode(source, columns, colors, bpc);
        case PNGEncoder::Paeth: return new GPNGPaethEncode(source, columns, colors, bpc);
    }
    return nullptr;
}

// A source that hands out exactly one row per Read.
class RowSource : public TricklingStream {
public:
    // With the row length as the piece size, reads stay on row boundaries, and a shorter last row
    // comes out as a shorter piece.
    RowSource(const Bytes& image, int32_t rowBytes) : TricklingStream(image, rowBytes) {}
};

// ---------------------------------------------------------------------------
// libpng in memory

struct PNGImage {
    int32_t width = 0, height = 0, channels = 0, depth = 0;
    Bytes rows;  // as libpng decodes them: packed, 16-bit big-endian
    Bytes idat;  // the compressed image data of the file
};

// libpng requires that its error handler does not return. Throwing takes the place of its longjmp
// and carries the message up into the test.
void ThrowPNGError(png_structp, png_const_charp message) { throw std::runtime_error(message); }
void IgnorePNGWarning(png_structp, png_const_charp) {}

Bytes WritePNG(const Bytes& raw, int32_t width, int32_t height, int colorType, int depth, int filters) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowPNGError, IgnorePNGWarning);
    png_infop info = png_create_info_struct(png);
    // Output goes into the vector instead of a file: libpng hands the pointer to it back through
    // png_get_io_ptr, and each call appends to what is already there.
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, size_t n) {
            auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    // Without interlacing one pass over the rows is enough, so the loop below writes each row
    // once.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A single flag forces that filter on the rows, while PNG_ALL_FILTERS leaves the choice to
    // libpng row by row. It has to be set before the first row is written.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    // The row length is taken from the data, so raw must hold exactly height packed rows.
    const size_t rowBytes = raw.size() / static_cast<size_t>(height);
    for (int32_t r = 0; r < height; ++r) png_write_row(png, raw.data() + r * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

PNGImage ReadPNG(const Bytes& file) {
    PNGImage image;
    // The compressed data: every IDAT chunk's contents in order.
    for (size_t at = 8; at + 12 <= file.size();) {
        // A chunk starts with its length in big-endian order, followed by four bytes of type. The
        // top byte is widened to unsigned first because shifting it by 24 as an int could reach
        // the sign bit.
        const uint32_t length = (uint32_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        // The compressed stream may be split over several IDAT chunks at arbitrary places, so the
        // contents are joined before anyone inflates them.
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            image.idat.insert(image.idat.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        // The length field counts the contents alone; the 12 other bytes are the length itself,
        // the type and the checksum, four each. The walk began at 8, behind the file signature.
        at += 12 + length;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowPNGError, IgnorePNGWarning);
    png_infop info = png_create_info_struct(png);
    struct Reader {
        const Bytes* file;
        size_t at;
    } reader{&file, 0};
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, size_t n) {
        auto* r = static_cast<Reader*>(png_get_io_ptr(p));
        // png_error ends in ThrowPNGError, so a truncated file raises an exception and the copy
        // below is not reached.
        if (r->at + n > r->file->size()) png_error(p, "read past the end");
        std::memcpy(data, r->file->data() + r->at, n);
        r->at += n;
    });
    png_read_info(png, info);
    image.width = static_cast<int32_t>(png_get_image_width(png, info));
    image.height = static_cast<int32_t>(png_get_image_height(png, info));
    image.channels = png_get_channels(png, info);
    image.depth = png_get_bit_depth(png, info);
    // No transformations are requested, so this is the packed row length of the file's own format,
    // and the rows below come out unfiltered but otherwise as stored.
    const size_t rowBytes = png_get_rowbytes(png, info);
    image.rows.resize(rowBytes * image.height);
    for (int32_t r = 0; r < image.height; ++r) png_read_row(png, image.rows.data() + r * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry and hostile parameters

TEST(GPredictorGeometryTest, RowAndPixelBytes) {
    struct Case {
        int32_t columns, colors, bpc, rowBytes;
        int64_t pixelBytes;
    };
    // Rows round up to whole bytes and so do pixels, which keeps the distance to the previous
    // pixel at 1 or more. {9, 2, 2} has 36 bits per row, thus 5 bytes, and 4 bits per pixel, thus
    // 1 byte; {7, 3, 16} gives 336 / 8 = 42 and 48 / 8 = 6.
    const Case cases[] = {
        {3, 3, 8, 9, 3}, {10, 1, 1, 2, 1}, {5, 1, 4, 3, 1}, {7, 3, 16, 42, 6}, {1, 1, 2, 1, 1}, {9, 2, 2, 5, 1},
    };
    for (const Case& c : cases) {
        GPredictorGeometry g(c.columns, c.colors, c.bpc);
        EXPECT_EQ(g.RowBytes(), c.rowBytes);
        EXPECT_EQ(g.PixelBytes(), c.pixelBytes);
    }
}

TEST(GPredictorGeometryTest, HostileParametersRaise2452) {
    struct Case {
        int32_t columns, colors, bpc;
    };
    // The first two lines of cases hold zero, negative or unsupported values, the rest rows that
    // are too long. For {1 << 27, 8, 16}, columns times colors is 2^30, but the row has 2^34 bits,
    // which is 2^31 bytes, one more than an int32_t can hold.
    const Case cases[] = {
        {0, 1, 8}, {-5, 1, 8}, {10, 0, 8}, {10, -3, 8}, {10, 1, 0}, {10, 1, 3}, {10, 1, 32}, {10, 1, -8},
        {INT_MAX, INT_MAX, 16},        // would overflow 64 bits
        {INT_MAX, 1, 8},               // a row of 2 GiB
        {1 << 27, 8, 16},              // a row of 2 GiB from a product that fits in 32 bits
        {INT_MAX / 2, 3, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " " << c.colors << " " << c.bpc);
        // Nothing is read from these objects, so the exception has to come from the constructor
        // itself.
        EXPECT_EQ(RaisedID([&] { GPNGOptiDecode d(MemorySource({0, 1}), c.columns, c.colors, c.bpc); }), 2452);
        EXPECT_EQ(RaisedID([&] { GTIFFPred2Decode d(MemorySource({0, 1}), c.columns, c.colors, c.bpc); }), 2452);
        EXPECT_EQ(RaisedID([&] { GPNGPaethEncode e(MemorySource({0, 1}), c.columns, c.colors, c.bpc); }), 2452);
        // The encoder below is given a stream by reference where the three before it take a source
        // directly, so this covers a second constructor.
        GMemoryInStream borrowed(new GBuffer);
        EXPECT_EQ(RaisedID([&] { GTIFFPred2Encode e(borrowed, c.columns, c.colors, c.bpc); }), 2452);
    }
}

TEST(GPredictorGeometryTest, HugeDeclaredRowOverLittleDataCostsOnlyTheData) {
    // A row of 1 GiB is allowed, but nothing of that size is set aside: the
    // decoders deliver the few bytes that are there.
    const Bytes data = {2, 1, 2, 3, 4, 5};
    // 2^27 columns of 8 colors at 8 bits make a row of 2^30 bytes. The leading 2 is the Up tag,
    // and as the row above the first counts as zeros, the five bytes come out unchanged.
    GPNGOptiDecode png(new GFlateDecode(MemorySource(Deflate(data))), 1 << 27, 8, 8);
    EXPECT_EQ(ReadAll(png), (Bytes{1, 2, 3, 4, 5}));
    // Each byte is added to the one before it: 1, 1 + 1 = 2, 2 + 1 = 3.
    GTIFFPred2Decode tiff(MemorySource({1, 1, 1}), 1 << 27, 1, 8);
    EXPECT_EQ(ReadAll(tiff), (Bytes{1, 2, 3}));
}

// ---------------------------------------------------------------------------
// PNG predictors against libpng

TEST(GPNGOptiDecodeTest, DecodesTheRowsOfPNGFilesFromLibpng) {
    struct Format {
        int colorType, depth, channels;
    };
    const Format formats[] = {
        {PNG_COLOR_TYPE_GRAY, 1, 1},  {PNG_COLOR_TYPE_GRAY, 2, 1},       {PNG_COLOR_TYPE_GRAY, 4, 1},
        {PNG_COLOR_TYPE_GRAY, 8, 1},  {PNG_COLOR_TYPE_GRAY, 16, 1},      {PNG_COLOR_TYPE_RGB, 8, 3},
        {PNG_COLOR_TYPE_RGB, 16, 3},  {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2}, {PNG_COLOR_TYPE_RGB_ALPHA, 8, 4},
        {PNG_COLOR_TYPE_RGB_ALPHA, 16, 4},
    };
    struct Filter {
        int flag;
        int tag;  // -1: libpng picks per row
    };
    const Filter filters[] = {{PNG_FILTER_NONE, 0}, {PNG_FILTER_SUB, 1},  {PNG_FILTER_UP, 2},
                              {PNG_FILTER_AVG, 3},  {PNG_FILTER_PAETH, 4}, {PNG_ALL_FILTERS, -1}};
    const int32_t width = 37, height = 23;  // odd: rows of packed samples end in spare bits
    bool sawTag[5] = {};
    for (const Format& f : formats) {
        const int32_t rowBytes = RowBytes(width, f.channels, f.depth);
        const Bytes raw =
            ClearSpareBits(PredictorImage(rowBytes, height, static_cast<uint32_t>(f.depth * 10 + f.channels)), width,
                           f.channels, f.depth);
        for (const Filter& filter : filters) {
            SCOPED_TRACE(testing::Message() << "colour type " << f.colorType << ", depth " << f.depth << ", filter "
                                            << filter.tag);
            const PNGImage image = ReadPNG(WritePNG(raw, width, height, f.colorType, f.depth, filter.flag));
            ASSERT_EQ(image.channels, f.channels);
            // Holds because the spare bits of raw were cleared beforehand; with noise in them the
            // packed formats would differ here.
            ASSERT_EQ(image.rows, raw);
            // The file really holds rows with the tag asked for.
            const Bytes filtered = Inflate(image.idat);
            // One tag byte per row comes on top of the pixels: 37 RGB pixels of 8 bits give 111 +
            // 1 = 112 bytes, times 23 rows is 2,576.
            ASSERT_EQ(filtered.size(), static_cast<size_t>(rowBytes + 1) * height);
            for (int32_t r = 0; r < height; ++r) {
                const uint8_t tag = filtered[static_cast<size_t>(r) * (rowBytes + 1)];
                // Has to stop the test before the next line, since the tag is an index into an
                // array of five.
                ASSERT_LE(tag, 4);
                sawTag[tag] = true;
                if (filter.tag >= 0) {
                    ASSERT_EQ(tag, filter.tag);
                }
            }
            // The rows must not depend on how much is asked for: single bytes, a size that cuts
            // through rows, and one that spans many rows of the smaller formats.
            for (int32_t max : {1, 5, 4096}) {
                GPNGOptiDecode decoder(new GFlateDecode(MemorySource(image.idat)), width, f.channels, f.depth);
                EXPECT_EQ(ReadAll(decoder, max), image.rows);
            }
        }
    }
    // Shows that the loops above really put each of the five filters in front of the decoder.
    for (int tag = 0; tag <= 4; ++tag) EXPECT_TRUE(sawTag[tag]) << tag;
}

TEST(GPNGEncodeTest, EncodersWriteWhatLibpngWrites) {
    // With one filter forced, libpng's filtered rows are the encoders' output.
    const struct {
        PNGEncoder kind;
        int flag;
    } encoders[] = {{PNGEncoder::None, PNG_FILTER_NONE}, {PNGEncoder::Sub, PNG_FILTER_SUB}, {PNGEncoder::Up, PNG_FILTER_UP},
                    {PNGEncoder::Avg, PNG_FILTER_AVG},   {PNGEncoder::Paeth, PNG_FILTER_PAETH}};
    const struct {
        int colorType, depth, channels;
    } formats[] = {{PNG_COLOR_TYPE_GRAY, 4, 1}, {PNG_COLOR_TYPE_RGB, 8, 3}, {PNG_COLOR_TYPE_RGB_ALPHA, 16, 4}};
    const int32_t width = 29, height = 17;
    for (const auto& f : formats) {
        const int32_t rowBytes = RowBytes(width, f.channels, f.depth);
        const Bytes raw = ClearSpareBits(PredictorImage(rowBytes, height, 99), width, f.channels, f.depth);
        for (const auto& e : encoders) {
            SCOPED_TRACE(testing::Message() << "depth " << f.depth << ", filter " << e.flag);
            // Inflating libpng's image data without undoing the filters leaves the tagged rows,
            // which is the form an encoder delivers.
            const Bytes expected = Inflate(ReadPNG(WritePNG(raw, width, height, f.colorType, f.depth, e.flag)).idat);
            std::unique_ptr<GInStream> encoder(
                NewPNGEncoder(e.kind, new RowSource(raw, rowBytes), width, f.channels, f.depth));
            // The tagged rows are 16, 88 and 233 bytes long. 7 divides none of them, so reads end
            // inside rows and the encoder has to carry the remainder over.
            EXPECT_EQ(ReadAll(*encoder, 7), expected);
        }
    }
}

TEST(GPNGEncodeTest, EveryEncoderRoundTrips) {
    struct Geometry {
        int32_t columns, colors, bpc;
    };
    const Geometry geometries[] = {{3, 3, 8}, {10, 1, 1}, {13, 1, 2}, {9, 3, 4}, {11, 2, 16}, {1, 1, 8}, {40, 4, 8}};
    for (const Geometry& g : geometries) {
        const int32_t rowBytes = RowBytes(g.columns, g.colors, g.bpc);
        Bytes raw = PredictorImage(rowBytes, 12, static_cast<uint32_t>(g.columns));
        // A 9-byte row loses 4 bytes and ends with 5. For the geometry with one byte per row
        // nothing is cut, because 1 / 2 is 0.
        raw.resize(raw.size() - static_cast<size_t>(rowBytes / 2));  // a shorter last row
        for (PNGEncoder kind : {PNGEncoder::None, PNGEncoder::Sub, PNGEncoder::Up, PNGEncoder::Avg, PNGEncoder::Paeth}) {
            SCOPED_TRACE(testing::Message() << g.columns << "x" << g.colors << "x" << g.bpc << " encoder "
                                            << static_cast<int>(kind));
            std::unique_ptr<GInStream> encoder(
                NewPNGEncoder(kind, new RowSource(raw, rowBytes), g.columns, g.colors, g.bpc));
            const Bytes encoded = ReadAll(*encoder, 3);
            // Each of the 12 rows gains one tag byte, the shortened last row included.
            ASSERT_EQ(encoded.size(), raw.size() + 12);
            EXPECT_EQ(encoded[0], static_cast<uint8_t>(kind));
            // Through Flate as the PDF writer and reader stack them.
            GPNGOptiDecode decoder(new GFlateDecode(MemorySource(Deflate(encoded))), g.columns, g.colors, g.bpc);
            EXPECT_EQ(ReadAll(decoder, 5), raw);
        }
    }
}

TEST(GPNGEncodeTest, NoCloneNoRestartAndEndsForGood) {
    const Bytes raw = PredictorImage(6, 2, 1);
    GPNGSubEncode encoder(new RowSource(raw, 6), 6, 1, 8);
    EXPECT_EQ(encoder.Clone(), nullptr);
    GBuffer out;
    // Asking for nothing answers 0, which is distinct from the -1 at the end, and must not use up
    // any of the data.
    EXPECT_EQ(encoder.Read(out, 0), 0);
    EXPECT_EQ(encoder.Read(out, 7), 7);
    encoder.Rewind();  // does nothing: the second row comes next
    EXPECT_EQ(encoder.Read(out, 100), 7);
    // 1 is the Sub tag, so this read began exactly at the second row although Rewind was called in
    // between.
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(encoder.Read(out, 100), -1);
    EXPECT_EQ(encoder.Read(out, 100), -1);
}

TEST(GPNGOptiDecodeTest, UnknownTagRaises2457) {
    // Columns 3, Colors 3, bpc 8: a good row, then a row tagged 5.
    Bytes data = {1, 10, 20, 30, 1, 1, 1, 2, 2, 2};
    const Bytes bad = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    data.insert(data.end(), bad.begin(), bad.end());
    GPNGOptiDecode decoder(MemorySource(data), 3, 3, 8);
    GBuffer out;
    // The limit of 100 reaches past the first row into the bad one, so the whole call raises, even
    // though nine good bytes come before it.
    EXPECT_EQ(RaisedID([&] { decoder.Read(out, 100); }), 2457);
    decoder.Rewind();
    EXPECT_EQ(decoder.Read(out, 9), 9);
    // Sub adds the byte one pixel, here 3 bytes, to the left: 10, 10 + 1 = 11, 11 + 2 = 13 for the
    // first colour. Nine bytes are satisfied by the first row, so the bad tag does not surface
    // until the next Read.
    EXPECT_EQ(ToBytes(out), (Bytes{10, 20, 30, 11, 21, 31, 13, 23, 33}));
    EXPECT_EQ(RaisedID([&] { decoder.Read(out, 9); }), 2457);
}

TEST(GPNGOptiDecodeTest, ShortRowsSurplusRewindAndShortCounts) {
    // Up rows of 4 bytes; the source ends inside the third row.
    const Bytes data = {2, 1, 2, 3, 4, 2, 1, 1, 1, 1, 2, 5, 5};
    // Up adds the byte above: the second row is 1 + 1 = 2 and so on. The cut third row has two
    // bytes, 2 + 5 = 7 and 3 + 5 = 8, which are delivered although the row is incomplete.
    const Bytes expected = {1, 2, 3, 4, 2, 3, 4, 5, 7, 8};
    GPNGOptiDecode decoder(MemorySource(data), 4, 1, 8);
    EXPECT_EQ(decoder.Clone(), nullptr);
    EXPECT_EQ(ReadAll(decoder, 3), expected);
    // Rewind must also forget the previous row. If it stayed, the first row would be added to old
    // values instead of zeros.
    decoder.Rewind();
    EXPECT_EQ(ReadAll(decoder, 100), expected);
    // A source that hands out a few bytes at a time cannot split a row.
    GPNGOptiDecode trickled(new TricklingStream(data, 2), 4, 1, 8);
    EXPECT_EQ(ReadAll(trickled, 100), expected);
}

// ---------------------------------------------------------------------------
// TIFF predictor 2

namespace {

Bytes TIFFEncode(const Bytes& raw, int32_t columns, int32_t colors, int32_t bpc, int32_t max = 4096) {
    GTIFFPred2Encode encoder(new RowSource(raw, RowBytes(columns, colors, bpc)), columns, colors, bpc);
    return ReadAll(encoder, max);
}

Bytes TIFFDecode(const Bytes& data, int32_t columns, int32_t colors, int32_t bpc, int32_t max = 4096) {
    GTIFFPred2Decode decoder(MemorySource(data), columns, colors, bpc);
    return ReadAll(decoder, max);
}

// The offset and size of the single strip of a classic TIFF file.
bool SingleStrip(const Bytes& file, size_t& offset, size_t& size) {
    if (file.size() < 8) return false;
    // A classic TIFF file starts with "MM" for big-endian or "II" for little-endian numbers, and
    // the fields below are read in that order.
    const bool big = file[0] == 'M';
    auto u16 = [&](size_t at) { return big ? (file[at] << 8) | file[at + 1] : file[at] | (file[at + 1] << 8); };
    auto u32 = [&](size_t at) {
        return big ? (uint32_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3]
                   : file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) | (uint32_t(file[at + 3]) << 24);
    };
    const size_t ifd = u32(4);
    const int entries = u16(ifd);
    bool haveOffset = false, haveSize = false;
    for (int i = 0; i < entries; ++i) {
        // The directory is a 16-bit entry count followed by entries of 12 bytes: tag, type, count
        // and value.
        const size_t e = ifd + 2 + 12 * i;
        const int tag = u16(e), type = u16(e + 2);
        const uint32_t count = u32(e + 4);
        // Several strips would give the two strip tags a count above 1. They are skipped then, and
        // the function answers false instead of returning one strip of many.
        if (count != 1) continue;
        // Type 3 is a 16-bit value, stored in the first two bytes of the four-byte field. Read as
        // 32 bits in a big-endian file, 19 would turn into 19 * 65536.
        const uint32_t value = type == 3 ? u16(e + 8) : u32(e + 8);
        // Tag 273 holds the strip offsets and 279, below, the strip byte counts.
        if (tag == 273) offset = value, haveOffset = true;
        if (tag == 279) size = value, haveSize = true;
    }
    return haveOffset && haveSize && offset + size <= file.size();
}

}  // namespace

TEST(GTIFFPred2Test, SmallRowsEncodeAndDecodeAsDefined) {
    struct Case {
        int32_t columns, colors, bpc;
        Bytes raw, encoded;
    };
    // In the one-bit case each bit is the difference to its left neighbour modulo 2: 10110010
    // (0xB2) becomes 11101011 (0xEB). With 4 bits, 0x3F holds 3 and 15, so the second sample
    // becomes 15 - 3 = 12 and the byte 0x3C.
    const Case cases[] = {
        {2, 3, 8, {10, 20, 30, 11, 22, 33}, {10, 20, 30, 1, 2, 3}},
        {2, 1, 16, {0x01, 0x02, 0x01, 0x05}, {0x01, 0x02, 0x00, 0x03}},
        {2, 1, 16, {0xFF, 0xFF, 0x00, 0x01}, {0xFF, 0xFF, 0x00, 0x02}},  // modulo 2^16
        // Samples 8, 8 of 4 bits: the plain modulo-16 difference 8, 0.
        {2, 1, 4, {0x88}, {0x80}},
        {2, 1, 4, {0x3F}, {0x3C}},
        // Bits 1 0 1 1 0 0 1 0 with Colors 1: each differs from the one before.
        {8, 1, 1, {0xB2}, {0xEB}},
        {4, 1, 2, {0x1B}, {0x15}},  // samples 0 1 2 3
        // Spare bits at a row's end take part: 3 samples of 2 bits in a byte.
        {3, 1, 2, {0x1B}, {0x15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.colors << "x" << c.bpc);
        // Both directions are compared with fixed bytes, as a round trip alone would not notice an
        // encoder and a decoder that share the same mistake.
        EXPECT_EQ(TIFFEncode(c.raw, c.columns, c.colors, c.bpc), c.encoded);
        EXPECT_EQ(TIFFDecode(c.encoded, c.columns, c.colors, c.bpc), c.raw);
    }
}

TEST(GTIFFPred2Test, RoundTripsEveryDepthAndColorCount) {
    for (int32_t bpc : {1, 2, 4, 8, 16}) {
        for (int32_t colors : {1, 2, 3, 4, 5}) {
            for (int32_t columns : {1, 7, 33}) {
                SCOPED_TRACE(testing::Message() << columns << "x" << colors << "x" << bpc);
                const int32_t rowBytes = RowBytes(columns, colors, bpc);
                Bytes raw = PredictorImage(rowBytes, 9, static_cast<uint32_t>(bpc * 100 + colors * 10 + columns));
                // With 16-bit samples this cuts the last sample in half, and its remaining byte
                // must survive the round trip too. Rows of a single byte are left alone, as the
                // cut would remove a whole row.
                if (rowBytes > 1) raw.resize(raw.size() - 1);  // a shorter last row
                const Bytes encoded = TIFFEncode(raw, columns, colors, bpc, 3);
                // Unlike the PNG predictors, this one adds no tag bytes, so the length stays the
                // same.
                ASSERT_EQ(encoded.size(), raw.size());
                GTIFFPred2Decode decoder(new GFlateDecode(MemorySource(Deflate(encoded))), columns, colors, bpc);
                EXPECT_EQ(ReadAll(decoder, 5), raw);
                // Rows are whole even when the source hands out bytes in small pieces.
                GTIFFPred2Decode trickled(new TricklingStream(encoded, 3), columns, colors, bpc);
                EXPECT_EQ(ReadAll(trickled, 64), raw);
            }
        }
    }
}

TEST(GTIFFPred2Test, DecoderRewindsEncoderDoesNot) {
    const Bytes encoded = {10, 20, 30, 1, 2, 3};
    GTIFFPred2Decode decoder(MemorySource(encoded), 2, 3, 8);
    EXPECT_EQ(decoder.Clone(), nullptr);
    EXPECT_EQ(ReadAll(decoder, 4), (Bytes{10, 20, 30, 11, 22, 33}));
    GBuffer out;
    EXPECT_EQ(decoder.Read(out, 10), -1);
    decoder.Rewind();
    EXPECT_EQ(ReadAll(decoder), (Bytes{10, 20, 30, 11, 22, 33}));

    const Bytes raw = {1, 2, 3, 4, 5, 6};
    GTIFFPred2Encode encoder(new RowSource(raw, 3), 3, 1, 8);
    EXPECT_EQ(encoder.Clone(), nullptr);
    EXPECT_EQ(encoder.Read(out, 3), 3);
    encoder.Rewind();
    // The second row, 4 5 6, is differenced to 4 1 1. Rewind neither repeated the first row nor
    // lost the second.
    EXPECT_EQ(ReadAll(encoder), (Bytes{4, 1, 1}));
}

TEST(GTIFFPred2Test, DecodesStripsThatLibtiffWrites) {
    const std::string raw2tiff = FindTool("raw2tiff"), tiffcp = FindTool("tiffcp");
    if (raw2tiff.empty() || tiffcp.empty()) GTEST_SKIP() << "raw2tiff or tiffcp (Debian libtiff-tools) not found";
    ovtest::ScratchDir dir;
    struct Case {
        int32_t width, bands, bpc;
    };
    const Case cases[] = {{41, 1, 8}, {41, 3, 8}, {23, 1, 16}, {23, 3, 16}, {64, 4, 8}};
    const int32_t height = 19;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.bands << "x" << c.bpc);
        const int32_t rowBytes = RowBytes(c.width, c.bands, c.bpc);
        const Bytes host = PredictorImage(rowBytes, height, static_cast<uint32_t>(c.width * c.bands));
        WriteFile(dir.File("raw"), host);
        const std::string photometric = c.bands == 3 ? "rgb" : "minisblack";
        ASSERT_EQ(RunTool({raw2tiff, "-M", "-w", std::to_string(c.width), "-l", std::to_string(height), "-b",
                           std::to_string(c.bands), "-d", c.bpc == 16 ? "short" : "byte", "-p", photometric, "-c",
                           "none", dir.File("raw"), dir.File("plain.tif")}),
                  0);
        // One strip, big-endian (PDF's 16-bit samples are), deflate with predictor 2.
        ASSERT_EQ(RunTool({tiffcp, "-B", "-f", "msb2lsb", "-r", std::to_string(height), "-c", "zip:2",
                           dir.File("plain.tif"), dir.File("pred.tif")}),
                  0);
        const Bytes file = ReadFile(dir.File("pred.tif"));
        size_t offset = 0, size = 0;
        // Must end the test on failure, because offset and size are used as iterator distances
        // into the file right after it.
        ASSERT_TRUE(SingleStrip(file, offset, size));
        const Bytes strip(file.begin() + offset, file.begin() + offset + size);
        // The raw file held 16-bit samples in this machine's order.
        Bytes expected = host;
        if (c.bpc == 16) {
            uint16_t probe = 1;
            // Looks at the first byte of a 16-bit 1 in memory, which is 1 on a little-endian
            // machine. There the bytes of each sample are swapped to match the big-endian strip.
            const bool little = *reinterpret_cast<uint8_t*>(&probe) == 1;
            if (little)
                for (size_t i = 0; i + 1 < expected.size(); i += 2) std::swap(expected[i], expected[i + 1]);
        }
        GTIFFPred2Decode decoder(new GFlateDecode(MemorySource(strip)), c.width, c.bands, c.bpc);
        EXPECT_EQ(ReadAll(decoder, 1000), expected);
        // And libtiff's differenced rows are what the encoder writes.
        EXPECT_EQ(TIFFEncode(expected, c.width, c.bands, c.bpc), Inflate(strip));
    }
}

TEST(GTIFFPred2Test, QpdfDecodesWhatTheEncoderWrites) {
    const std::string qpdf = FindTool("qpdf");
    if (qpdf.empty()) GTEST_SKIP() << "qpdf (Debian qpdf) not found";
    ovtest::ScratchDir dir;
    struct Case {
        int32_t columns, colors, bpc;
    };
    // Rows without spare bits: qpdf pads them with zeros rather than differencing them.
    const Case cases[] = {{16, 1, 1}, {8, 3, 1}, {12, 1, 2}, {4, 3, 2}, {10, 1, 4}, {6, 3, 4}, {2, 4, 4},
                          {9, 3, 8},  {7, 1, 16}, {5, 3, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.colors << "x" << c.bpc);
        const int32_t rowBytes = RowBytes(c.columns, c.colors, c.bpc);
        const Bytes raw = PredictorImage(rowBytes, 15, static_cast<uint32_t>(c.bpc * 7 + c.colors));
        // The stages run from the inside out: rows are differenced first and then deflated, so a
        // reader has to inflate before it undoes the predictor.
        GFlateEncode flate(new GTIFFPred2Encode(new RowSource(raw, rowBytes), c.columns, c.colors, c.bpc), 6);
        const Bytes data = ReadAll(flate);
        // A one-stream PDF file with an exact cross-reference table.
        std::string pdf = "%PDF-1.4\n";
        std::vector<size_t> offsets;
        const std::string dict = "<< /Length " + std::to_string(data.size()) +
                                 " /Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors " +
                                 std::to_string(c.colors) + " /BitsPerComponent " + std::to_string(c.bpc) +
                                 " /Columns " + std::to_string(c.columns) + " >> >>\nstream\n";
        // These become objects 1 to 3, so the stream is the object 3 asked for below. The string
        // is built from a pair of iterators because the compressed data may contain zero bytes.
        const std::string objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>",
                                       dict + std::string(data.begin(), data.end()) + "\nendstream"};
        for (size_t i = 0; i < 3; ++i) {
            // The offset is taken before the object is appended, so it points at the object's
            // number, as the cross-reference table requires.
            offsets.push_back(pdf.size());
            pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const size_t xref = pdf.size();
        pdf += "xref\n0 4\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            // An entry is exactly 20 bytes long, 10 digits of offset, 5 of generation, the letter
            // and the separators; with the terminating zero 21 of the 24 are used.
            char line[24];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            pdf += line;
        }
        pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        WriteFile(dir.File("p.pdf"), Bytes(pdf.begin(), pdf.end()));
        ASSERT_EQ(RunTool({qpdf, "--show-object=3", "--filtered-stream-data", "--decode-level=all", dir.File("p.pdf")},
                          {"", dir.File("out")}),
                  0);
        EXPECT_EQ(ReadFile(dir.File("out")), raw);
    }
}

// Copying a stream rewinds it first; a Flate encoder over a predictor
// encoder (which cannot restart) must still deliver every row then.
TEST(GPNGEncodeTest, FlateOverAnEncoderSurvivesARewindBeforeReading) {
    const Bytes raw = PredictorImage(6, 40, 1);
    for (int32_t kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        // The two branches create different classes, so both are cast to the base class to give
        // the conditional expression one type.
        GInStream* predictor = kind == 0 ? static_cast<GInStream*>(new GPNGUpEncode(new RowSource(raw, 6), 6, 1, 8))
                                         : static_cast<GInStream*>(new GTIFFPred2Encode(new RowSource(raw, 6), 6, 1, 8));
        GFlateEncode encoder(predictor, 6);
        // Nothing has been read yet, so the rows are still there. An encoder that counted this
        // rewind as a restart of its source would come out short or empty.
        encoder.Rewind();
        const Bytes encoded = ReadAll(encoder);
        // Inflating here takes off just the Flate layer; the decoder that matches the kind then
        // restores the rows, so a lost row shows up as a difference from raw.
        const Bytes predicted = Inflate(encoded);
        if (kind == 0) {
            GPNGOptiDecode decoder(MemorySource(predicted), 6, 1, 8);
            EXPECT_EQ(ReadAll(decoder), raw);
        } else {
            GTIFFPred2Decode decoder(MemorySource(predicted), 6, 1, 8);
            EXPECT_EQ(ReadAll(decoder), raw);
        }
    }
}
