/*
 * Opens a TIFF file with libtiff, turns its tags into a picture description and hands out streams
 * that deliver the pixels line by line from the top. The constructor does the describing and
 * closes the file again; CreateStream opens it anew, so a block stream has a libtiff handle and an
 * error count of its own. Strips and tiles are decoded a block at a time, while YCbCr pictures are
 * converted whole into a raster that the source keeps. Wrappers then offset Lab samples or reorder
 * and invert channels. Streams refer back to the source without owning it, so it must outlive
 * them, and damage met while decoding marks it unreadable.
 */
#include "TiffPictureSource.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <stdexcept>
#include <string>

#include "ChannelRoutines.h"
#include "ColorTable.h"
#include "Compound.h"
#include "ICCProfile.h"
#include "ImageFileLimits.h"
#include "PhotoshopResources.h"
#include "SampleConverters.h"
#include "Uni16Conversions.h"

namespace KvelImg {

namespace {

// An open TIFF file with handlers of its own: libtiff's errors and warnings
// are counted here instead of printed, so that a stream learns that it
// delivered damaged data.
struct TiffHandle {
    TIFF* tiff = nullptr;
    // Grows for as long as the handle lives, so a reader that wants to know about one call must
    // compare the count before and after it, as ReadBlock does.
    int errors = 0;
    int warnings = 0;

    TiffHandle() = default;
    // A copy would close the same TIFF twice, and libtiff holds the address of the original for
    // its handlers, so the handle stays where it was made.
    TiffHandle(const TiffHandle&) = delete;
    TiffHandle& operator=(const TiffHandle&) = delete;
    ~TiffHandle() {
        if (tiff) TIFFClose(tiff);
    }

    // The non-zero answer tells libtiff that the message is dealt with, which keeps it from going
    // on to the global handler.
    static int OnError(TIFF*, void* self, const char*, const char*, va_list) {
        ++static_cast<TiffHandle*>(self)->errors;
        return 1;
    }
    static int OnWarning(TIFF*, void* self, const char*, const char*, va_list) {
        ++static_cast<TiffHandle*>(self)->warnings;
        return 1;
    }
};

// A handle whose `tiff` is null when libtiff cannot open the file. No single
// allocation of libtiff may pass the picture budget.
std::shared_ptr<TiffHandle> OpenTiff(const KvelSys::FileSpec& spec) {
    // Made before the file is opened because its address goes to both handlers. Complaints raised
    // during the opening itself are therefore counted too.
    auto handle = std::make_shared<TiffHandle>();
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return handle;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(PictureMemoryBudget()));
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffHandle::OnError, handle.get());
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffHandle::OnWarning, handle.get());
    handle->tiff = TIFFOpenExt(spec.GetFullPathUtf8(), "r", options);
    // libtiff takes what it needs from the options while opening, so they can be freed whether or
    // not the opening succeeded.
    TIFFOpenOptionsFree(options);
    return handle;
}

// Other depths are refused in the constructor, so the code after it can rely on samples that
// either fill whole bytes or divide a byte evenly.
bool IsValidDepth(int bits) { return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 32; }

// Gives dots per inch. A missing unit, a missing tag, or a value that is zero, negative or not
// finite gives `fallback`; 100 dots per centimetre become 254 per inch.
double Resolution(TIFF* tiff, uint32_t tag, uint16_t unit, double fallback) {
    float value = 0;
    if (unit == RESUNIT_NONE || !TIFFGetField(tiff, tag, &value) || !std::isfinite(value) || value <= 0)
        return fallback;
    return unit == RESUNIT_CENTIMETER ? value * 2.54 : value;
}

uni16string Numbered(const char16_t* prefix, int32_t index) {
    uni16string name(prefix);
    for (char c : std::to_string(index)) name.push_back(static_cast<char16_t>(c));
    return name;
}

// Swaps each 2- or 4-byte sample to the big-endian order of the streams.
void ToBigEndian(uint8_t* data, size_t bytes, int bits) {
    // The first byte of the number 1 in memory is 1 on a little-endian machine and 0 on a
    // big-endian one.
    const uint16_t probe = 1;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    if (first == 0) return;  // a big-endian machine: nothing to do
    // Depths of 8 bits and less have no byte order and pass through untouched. The division drops
    // an incomplete sample at the end of the data.
    if (bits == 16)
        TIFFSwabArrayOfShort(reinterpret_cast<uint16_t*>(data), static_cast<tmsize_t>(bytes / 2));
    else if (bits == 32)
        TIFFSwabArrayOfLong(reinterpret_cast<uint32_t*>(data), static_cast<tmsize_t>(bytes / 4));
}

// Delivers one file line (`fileLine`) as the source describes it: through
// the colour table, or as it stands, swapped to big-endian.
class TiffLineWriter {
public:
    // The two sizes part ways for a palette picture: the file line holds one index per pixel, the
    // delivered line the three components the index stands for.
    explicit TiffLineWriter(const TiffPictureSource& source)
        : fSource(source),
          fFileLine(static_cast<size_t>(
              PackedLineSize(source.GetBitsPerSample(), source.GetSamplesPerPixel(), source.GetWidth()))),
          fDelivered(static_cast<size_t>(
              PackedLineSize(source.GetBitsPerComponent(), source.GetChannelCount(), source.GetWidth()))) {}

    size_t FileLine() const { return fFileLine; }

    // Without a table the copy ends at the shorter of the file line and the caller's range. With
    // one, the colours are written first and the extra samples are then put in behind them, pixel
    // by pixel.
    void Write(const uint8_t* fileLine, uint8_t* first, uint8_t* last) const {
        const std::shared_ptr<ColorTable> table = fSource.GetColorTable();
        if (!table) {
            std::memcpy(first, fileLine, std::min(fFileLine, static_cast<size_t>(last - first)));
            return;
        }
        // Each index, then the samples after it, which become 8-bit bytes.
        const int32_t bits = fSource.GetBitsPerSample();
        const int32_t extra = fSource.GetSamplesPerPixel() - 1;
        const size_t pixels = static_cast<size_t>(fSource.GetWidth());
        table->Expand(first, fileLine, bits, pixels, extra);
        if (extra <= 0) return;
        // An output pixel is three colour bytes and one byte for each extra sample, while a file
        // pixel is one index and the extras. With one extra sample, pixel 1 has its extra at file
        // sample 1 * 2 + 1 = 3, which goes to output byte 1 * 4 + 3 = 7.
        const size_t step = 3 + static_cast<size_t>(extra);
        const int32_t kept = std::min<int32_t>(extra, fSource.GetAlphaChannelCount());
        for (size_t p = 0; p < pixels; ++p) {
            for (int32_t e = 0; e < kept; ++e) {
                const size_t sample = p * (static_cast<size_t>(extra) + 1) + 1 + static_cast<size_t>(e);
                uint32_t value;
                if (bits <= 8) {
                    value = ReadSample(fileLine, sample, bits);
                    // Stretches the sample to the full byte range, so that the largest value
                    // becomes 255: a 4-bit 5 becomes 5 * 255 / 15 = 85, and a 2-bit 2 becomes 170.
                    if (bits < 8) value = value * 255 / ((1u << bits) - 1);
                } else if (bits == 16) {
                    // The shift finds the high byte only in a sample that is still in the
                    // machine's order, as libtiff delivers it. ReadBlock decides on swapping by
                    // the depth of the delivered component, not by that of the file's sample. The
                    // memcpy avoids an unaligned read.
                    uint16_t v;
                    std::memcpy(&v, fileLine + 2 * sample, 2);
                    value = v >> 8;
                } else {
                    std::memcpy(&value, fileLine + 4 * sample, 4);
                    value >>= 24;
                }
                first[p * step + 3 + static_cast<size_t>(e)] = static_cast<uint8_t>(value);
            }
        }
    }
    size_t Delivered() const { return fDelivered; }

private:
    const TiffPictureSource& fSource;
    size_t fFileLine;
    size_t fDelivered;
};

// What the strip and tile streams share: the source's description, a
// handle of their own on the file, and the reading of one block (a strip or
// a tile) with libtiff's complaints counted as damage.
class TiffBlockStream : public PictureStream {
public:
    TiffBlockStream(TiffPictureSource& source, std::shared_ptr<TiffHandle> handle)
        : fSource(source), fHandle(std::move(handle)), fWriter(source) {}

    int32_t GetWidth() const override { return fSource.GetWidth(); }
    int32_t GetHeight() const override { return fSource.GetHeight(); }
    int32_t GetChannelCount() const override { return fSource.GetChannelCount(); }
    int32_t GetBitsPerComponent() const override { return fSource.GetBitsPerComponent(); }

protected:
    // Reads a block into `buffer`, swapped to big-endian; false when libtiff
    // cannot decode it. Either way a complaint marks the picture unreadable.
    template <class Read>
    bool ReadBlock(std::vector<uint8_t>& buffer, Read read) {
        // Only complaints raised by this block count, not earlier ones. A block that libtiff
        // decodes with complaints is still delivered, but the source is marked unreadable; a
        // negative result also ends the line read.
        const int before = fHandle->errors;
        const tmsize_t got = read(fHandle->tiff, buffer.data(), static_cast<tmsize_t>(buffer.size()));
        if (got < 0 || fHandle->errors > before) fSource.SetUnreadable(true);
        if (got < 0) return false;
        // Only the bytes that libtiff reports as decoded are swapped; what lies behind them in the
        // buffer stays as it was.
        if (fSource.GetBitsPerComponent() >= 16)
            ToBigEndian(buffer.data(), static_cast<size_t>(got), fSource.GetBitsPerComponent());
        return true;
    }

    // Whether the file is large enough to hold a block of `bytes` decoded
    // bytes: up to 64 MiB a block is taken on its header's word; past that a
    // small file asking for it is a decompression bomb. LZW, the most
    // expanding codec of such blocks, yields under 4096 bytes per byte.
    bool FileVouchesFor(int64_t bytes) const {
        // Blocks up to this size skip the look at the file's length. A block of 128 MiB would need
        // a file of about 32 KiB at 4096 bytes per byte. A negative count is refused at once.
        constexpr int64_t kTakenOnItsWord = int64_t(64) << 20;
        return bytes >= 0 &&
               (bytes <= kTakenOnItsWord || FileCanHold(bytes, FileSizeOf(fSource.GetFileSpec().GetFullPathUtf8()), 4096));
    }

    // A plain reference, not a share in ownership: the source has to live as long as the stream,
    // which also reports damage through it.
    TiffPictureSource& fSource;
    std::shared_ptr<TiffHandle> fHandle;
    TiffLineWriter fWriter;
    // Moves on only after a line has been delivered, so a failed read leaves the stream at the
    // same line.
    uint32_t fNextLine = 0;
};

// Keeps one decoded strip in memory and serves the lines from it, decoding the next strip when a
// line falls outside the current one.
class StripTiffStream : public TiffBlockStream {
public:
    StripTiffStream(TiffPictureSource& source, std::shared_ptr<TiffHandle> handle, tmsize_t stripSize)
        : TiffBlockStream(source, std::move(handle)), fStripSize(static_cast<size_t>(stripSize)) {
        // A file may give more rows per strip than the picture has, and the TIFF default is a huge
        // number meaning one single strip. Cutting it to the height makes the division of the
        // strip size give the true row length: with 64 rows per strip and a height of 10, it
        // divides by 10.
        uint32_t rows = 0;
        if (!TIFFGetFieldDefaulted(fHandle->tiff, TIFFTAG_ROWSPERSTRIP, &rows)) rows = 1;
        const uint32_t height = static_cast<uint32_t>(source.GetHeight());
        fRowsPerStrip = rows > height ? height : rows;
        // The test for zero must stand first, as it guards the division, and it also catches a
        // picture of no height. A row shorter than the file line would let Write read past the end
        // of the strip.
        if (fRowsPerStrip == 0 || fStripSize / fRowsPerStrip < fWriter.FileLine() ||
            !FileVouchesFor(static_cast<int64_t>(fStripSize)))
            throw std::logic_error("Invalid strip size.");
    }

    bool ReadLine(uint8_t* first, uint8_t* last) override {
        const uint32_t y = fNextLine;
        if (y >= static_cast<uint32_t>(fSource.GetHeight())) return false;
        CheckLineRange(first, last);
        if (fStrip.empty() || y < fFirstRow || y - fFirstRow >= fRowsPerStrip) {
            const uint32_t strip = y / fRowsPerStrip;
            fFirstRow = strip * fRowsPerStrip;
            // The buffer is made once and used again for later strips. The fill gives defined
            // bytes to whatever the first decoding does not reach.
            if (fStrip.empty()) fStrip.assign(fStripSize, 0xFF);
            if (!ReadBlock(fStrip, [strip](TIFF* tiff, void* buffer, tmsize_t size) {
                    return TIFFReadEncodedStrip(tiff, strip, buffer, size);
                })) {
                // An empty buffer forces a fresh decoding on the next call; otherwise the failed
                // strip would pass for a good one, since fFirstRow already points to it.
                fStrip.clear();
                return false;
            }
        }
        const size_t rowBytes = fStripSize / fRowsPerStrip;
        fWriter.Write(fStrip.data() + static_cast<size_t>(y - fFirstRow) * rowBytes, first, last);
        ++fNextLine;
        return true;
    }

private:
    size_t fStripSize;
    uint32_t fRowsPerStrip = 1;
    uint32_t fFirstRow = 0;
    std::vector<uint8_t> fStrip;
};

// Joins one row of tiles into a band as wide as the picture and serves lines from that band, so
// that each tile is decoded once in a pass from top to bottom.
class TiledTiffStream : public TiffBlockStream {
public:
    TiledTiffStream(TiffPictureSource& source, std::shared_ptr<TiffHandle> handle, uint32_t tileWidth,
                    uint32_t tileHeight)
        : TiffBlockStream(source, std::move(handle)), fTileWidth(tileWidth), fTileHeight(tileHeight) {
        // The parameter `handle` has been moved into the base class and is empty here, so the
        // member has to be used.
        const tmsize_t size = TIFFTileSize(fHandle->tiff);
        if (size <= 0) RefuseImage("UNSUPPORTED TIFF");
        fTileSize = static_cast<size_t>(size);
        if (fTileWidth == 0 || fTileHeight == 0) throw std::logic_error("Invalid tile size.");
        // Rounds up so that a partly filled tile at the right edge counts: a width of 1000 with
        // tiles 256 wide gives (1000 + 255) / 256 = 4 tiles.
        fAcross = (static_cast<uint32_t>(source.GetWidth()) + fTileWidth - 1) / fTileWidth;
        fTileRowBytes = fTileSize / fTileHeight;
        // A tile row of fewer bytes than its pixels hold would leave the band
        // short; a tile or a band past the budget is not made.
        if (fTileRowBytes < static_cast<size_t>(PackedLineSize(source.GetBitsPerSample(), source.GetSamplesPerPixel(),
                                                               fTileWidth)) ||
            !FitsPictureBudget(static_cast<int64_t>(size)) ||
            !FitsPictureBudget(CheckedProduct(fTileHeight, static_cast<int64_t>(fWriter.FileLine()))) ||
            !FileVouchesFor(static_cast<int64_t>(size)) ||
            !FileVouchesFor(CheckedProduct(fTileHeight, static_cast<int64_t>(fWriter.FileLine()))))
            throw std::logic_error("Invalid tile size.");
    }

    bool ReadLine(uint8_t* first, uint8_t* last) override {
        const uint32_t y = fNextLine;
        if (y >= static_cast<uint32_t>(fSource.GetHeight())) return false;
        CheckLineRange(first, last);
        const size_t bandLine = fWriter.FileLine();
        if (fBand.empty() || y < fFirstRow || y - fFirstRow >= fTileHeight) {
            fFirstRow = fTileHeight * (y / fTileHeight);
            if (fBand.empty()) {
                fTile.assign(fTileSize, 0xFF);
                fBand.assign(static_cast<size_t>(fTileHeight) * bandLine, 0xFF);
            }
            for (uint32_t i = 0; i < fAcross; ++i) {
                // libtiff wants pixel coordinates here, not tile numbers; any line within the band
                // gives the same tile. Depth and sample are 0 because the samples of a pixel lie
                // together in one plane.
                const uint32_t tile = TIFFComputeTile(fHandle->tiff, i * fTileWidth, y, 0, 0);
                if (!ReadBlock(fTile, [tile](TIFF* tiff, void* buffer, tmsize_t size) {
                        return TIFFReadEncodedTile(tiff, tile, buffer, size);
                    })) {
                    // As with strips, the emptied band makes the next call start over instead of
                    // serving a band of which only some tiles were filled in.
                    fBand.clear();
                    return false;
                }
                const size_t offset = static_cast<size_t>(i) * fTileRowBytes;
                // The last tile reaches past the right edge, so only the rest of the line is
                // taken. For 8-bit RGB, 1000 pixels wide with tiles of 256, a line has 3000 bytes
                // and a tile row 768: the fourth tile starts at 2304 and gives 696 bytes. Copying
                // a full row would run into the next line.
                const size_t count = i + 1 < fAcross ? fTileRowBytes : bandLine - offset;
                // Rows below the bottom edge are copied as well. The band has room for a full tile
                // height, and ReadLine stops at the picture's height before reaching them.
                for (uint32_t row = 0; row < fTileHeight; ++row)
                    std::memcpy(fBand.data() + row * bandLine + offset, fTile.data() + row * fTileRowBytes, count);
            }
        }
        fWriter.Write(fBand.data() + static_cast<size_t>(y - fFirstRow) * bandLine, first, last);
        ++fNextLine;
        return true;
    }

private:
    uint32_t fTileWidth;
    uint32_t fTileHeight;
    size_t fTileSize = 0;
    uint32_t fAcross = 0;
    size_t fTileRowBytes = 0;
    std::vector<uint8_t> fTile;
    std::vector<uint8_t> fBand;
    uint32_t fFirstRow = 0;
};

// Reads from the raster that CreateStream has stored in the source and needs no file handle.
// Several streams can share that raster, since each keeps only its own line number.
class RGBAStream : public PictureStream {
public:
    explicit RGBAStream(const TiffPictureSource& source) : fSource(source) {}

    int32_t GetWidth() const override { return fSource.GetWidth(); }
    int32_t GetHeight() const override { return fSource.GetHeight(); }
    int32_t GetChannelCount() const override { return 4; }
    int32_t GetBitsPerComponent() const override { return 8; }

    bool ReadLine(uint8_t* first, uint8_t* last) override {
        const uint32_t height = static_cast<uint32_t>(fSource.GetHeight());
        if (fNextLine >= height) return false;
        CheckLineRange(first, last);
        const size_t width = static_cast<size_t>(fSource.GetWidth());
        // libtiff's raster holds the bottom line first.
        const uint32_t* pixel = fSource.GetRaster().data() + static_cast<size_t>(height - 1 - fNextLine) * width;
        for (size_t x = 0; x < width; ++x, first += 4) {
            // These macros take the components out of the 32-bit number by shifting, so the result
            // is the same on machines of either byte order.
            first[0] = static_cast<uint8_t>(TIFFGetR(pixel[x]));
            first[1] = static_cast<uint8_t>(TIFFGetG(pixel[x]));
            first[2] = static_cast<uint8_t>(TIFFGetB(pixel[x]));
            first[3] = static_cast<uint8_t>(TIFFGetA(pixel[x]));
        }
        ++fNextLine;
        return true;
    }

private:
    const TiffPictureSource& fSource;
    uint32_t fNextLine = 0;
};

// TIFF stores a* and b* as signed numbers; the streams carry them offset,
// with zero at the middle of the range (128, or 32768 for 16-bit samples).
class LabStreamWrapper : public PictureStream {
public:
    // Takes a stream of three channels, L* first, and changes its lines in place in the caller's
    // buffer. L* is left alone.
    explicit LabStreamWrapper(std::shared_ptr<PictureStream> inner) : fInner(std::move(inner)) {}

    int32_t GetWidth() const override { return fInner->GetWidth(); }
    int32_t GetHeight() const override { return fInner->GetHeight(); }
    int32_t GetChannelCount() const override { return fInner->GetChannelCount(); }
    int32_t GetBitsPerComponent() const override { return fInner->GetBitsPerComponent(); }
    int32_t GetBytesPerLine() const override { return fInner->GetBytesPerLine(); }

    bool ReadLine(uint8_t* first, uint8_t* last) override {
        if (!fInner->ReadLine(first, last)) return false;
        const size_t pixels = static_cast<size_t>(GetWidth());
        // The 16-bit samples arrive big-endian from the inner stream, so the first byte of a
        // sample is its high byte. The offsets below depend on that order.
        const size_t sample = GetBitsPerComponent() == 16 ? 2 : 1;
        const size_t step = static_cast<size_t>(GetChannelCount()) * sample;
        for (size_t p = 0; p < pixels; ++p) {
            // Subtracting 128 modulo 256 flips the sign bit. An a* of -10 is stored as 246 and
            // becomes 118, which is 128 - 10; a 16-bit -256 is FF00 in hexadecimal and becomes
            // 7F00, which is 32768 - 256.
            uint8_t* pixel = first + p * step;
            // The high byte holds the sign: offsetting it offsets the sample.
            pixel[sample] = static_cast<uint8_t>(pixel[sample] - 128);
            pixel[2 * sample] = static_cast<uint8_t>(pixel[2 * sample] - 128);
        }
        return true;
    }

private:
    std::shared_ptr<PictureStream> fInner;
};

}  // namespace

// Reads tags only, no pixels. What it cannot describe goes to RefuseImage. The handle is local, so
// the file is closed on return and pointers got from libtiff must not be kept beyond it.
TiffPictureSource::TiffPictureSource(const KvelSys::FileSpec& spec) : FilePictureSource(spec) {
    std::shared_ptr<TiffHandle> handle = OpenTiff(GetFileSpec());
    TIFF* tiff = handle->tiff;
    if (!tiff) RefuseImage("UNABLE TO OPEN");
    uint16_t bits = 0, samples = 0, unit = 0, planar = 0, compression = 0, photometric = 0;
    // Width and height have no default and must be present; the other tags fall back to the
    // standard's values. The samples of a pixel must lie side by side, because the streams read
    // one plane, and the size must fit the signed 32-bit numbers in which it is given out.
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &fWidth) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &fHeight) ||
        !TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) || !IsValidDepth(bits) ||
        !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) ||
        !TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit) ||
        !TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar) || planar != PLANARCONFIG_CONTIG ||
        fWidth > INT32_MAX || fHeight > INT32_MAX)
        RefuseImage("UNSUPPORTED TIFF");
    fBitsPerSample = bits;
    fSamplesPerPixel = samples;
    const double fallback = PictureSource::GetHorizontalResolution();
    fHorizontalResolution = Resolution(tiff, TIFFTAG_XRESOLUTION, unit, fallback);
    fVerticalResolution = Resolution(tiff, TIFFTAG_YRESOLUTION, unit, fallback);
    fJpegCompressed = TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression) &&
                      (compression == COMPRESSION_OJPEG || compression == COMPRESSION_JPEG);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) RefuseImage("UNSUPPORTED TIFF");
    switch (photometric) {
        // Zero means white here, that is, no ink, so the samples can stand as amounts of one black
        // ink without being inverted.
        case PHOTOMETRIC_MINISWHITE:
            fColorChannels = 1;
            fKind = kPictureInks;
            fChannelNames = {u"Black"};
            break;
        case PHOTOMETRIC_MINISBLACK:
            fColorChannels = 1;
            fKind = kPictureGray;
            fChannelNames = DefaultChannelNames(kPictureGray, 1);
            break;
        case PHOTOMETRIC_RGB:
            fColorChannels = 3;
            fKind = kPictureRgb;
            fChannelNames = DefaultChannelNames(kPictureRgb, 3);
            break;
        case PHOTOMETRIC_PALETTE: {
            fColorChannels = 3;
            fKind = kPictureRgb;
            fChannelNames = DefaultChannelNames(kPictureRgb, 3);
            uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
            // The limit keeps the table small: 16 bits make 65536 entries of 6 bytes, 393216 bytes
            // in all. Each of libtiff's three arrays has one value for each possible index.
            if (bits > 16 || !TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
                RefuseImage("UNSUPPORTED TIFF");
            // libtiff hands the values over in the machine's order; the
            // table holds them big-endian, as every 16-bit sample.
            const size_t entries = size_t(1) << bits;
            std::vector<uint8_t> table;
            table.reserve(entries * 6);
            for (size_t i = 0; i < entries; ++i) {
                for (const uint16_t* component : {red, green, blue}) {
                    table.push_back(static_cast<uint8_t>(component[i] >> 8));
                    table.push_back(static_cast<uint8_t>(component[i]));
                }
            }
            fColorTable = std::make_shared<ColorTable>(table.data(), static_cast<int32_t>(entries), 3, 16);
            break;
        }
        // No sample counts as a colour, so the subtraction further down makes all of them extra
        // channels.
        case PHOTOMETRIC_MASK:
            fColorChannels = 0;
            fKind = kPictureCmyk;
            fChannelNames = {u"Alpha"};
            break;
        case PHOTOMETRIC_SEPARATED: {
            uint16_t inkSet = 0, inks = 0;
            const char* inkNames = nullptr;
            // libtiff answers CMYK when the tag is missing, so the other branches serve files that
            // name another ink set. Those take their names from the file, or are numbered from
            // \"Channel #0\" when there are none.
            if (TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet) && inkSet == INKSET_CMYK) {
                fColorChannels = 4;
                fKind = kPictureCmyk;
                fChannelNames = DefaultChannelNames(kPictureCmyk, 4);
            } else if (TIFFGetField(tiff, TIFFTAG_INKNAMES, &inkNames) && inkNames &&
                       TIFFGetField(tiff, TIFFTAG_NUMBEROFINKS, &inks)) {
                // libtiff keeps NumberOfInks equal to the number of names
                // the tag holds, each ended by a zero byte.
                fKind = kPictureInks;
                for (uint16_t i = 0; i < inks; ++i) {
                    const std::string name(inkNames);
                    fChannelNames.push_back(AnsiStringToUni16(name));
                    // Steps over the name and its zero byte: from \"Gold\" the pointer moves 5
                    // bytes to reach the next name.
                    inkNames += name.size() + 1;
                }
                fColorChannels = static_cast<int32_t>(fChannelNames.size());
            } else {
                fKind = kPictureInks;
                fColorChannels = samples;
                for (int32_t i = 0; i < fColorChannels; ++i) fChannelNames.push_back(Numbered(u"Channel #", i));
            }
            break;
        }
        // These pictures are left to libtiff's conversion to RGBA, which yields four 8-bit
        // channels whatever the file holds. That fixes the channel list here, and the search for
        // extra samples and Photoshop resources is skipped.
        case PHOTOMETRIC_YCBCR: {
            uint16_t scheme = 0;
            if (!TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &scheme) || scheme == COMPRESSION_OJPEG)
                RefuseImage("UNSUPPORTED TIFF");
            fColorChannels = 3;
            fAlphaChannels = 1;
            fKind = kPictureRgb;
            fRgba = true;
            fChannelNames = {u"Red", u"Green", u"Blue", u"Alpha"};
            break;
        }
        case PHOTOMETRIC_CIELAB:
            // The offset of a* and b* is made on whole samples of 8 or 16 bits.
            if (samples != 3 || (bits != 8 && bits != 16)) RefuseImage("UNSUPPORTED TIFF");
            fColorChannels = 3;
            fKind = kPictureLab;
            fChannelNames = DefaultChannelNames(kPictureLab, 3);
            break;
        default:
            RefuseImage("UNSUPPORTED TIFF");
    }
    if (fRgba) return;
    // A palette picture has three colour channels but a single sample for them, so 2 samples leave
    // 1 extra. CMYK with 6 samples leaves 2.
    const int32_t extra = samples - (fColorTable ? 1 : fColorChannels);
    // Fewer samples than the colours need would leave every line short.
    if (extra < 0) RefuseImage("UNSUPPORTED TIFF");
    uint32_t blockSize = 0;
    void* block = nullptr;
    if ((fKind == kPictureCmyk || fKind == kPictureInks || fKind == kPictureGray) &&
        TIFFGetField(tiff, TIFFTAG_PHOTOSHOP, &blockSize, &block) && block) {
        // The block is libtiff's memory and goes when the handle closes, so it has to be evaluated
        // here. The method also sets the alpha count, which is why the plain reckoning below is
        // skipped.
        DescribePhotoshopChannels(static_cast<const uint8_t*>(block), blockSize, extra);
        return;
    }
    fAlphaChannels = extra;
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (extra >= 1 && TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) && kinds) {
        for (uint16_t i = 0; i < count; ++i) {
            if (kinds[i] == EXTRASAMPLE_UNSPECIFIED)
                fChannelNames.push_back(u"Unspecified Alpha");
            else if (kinds[i] == EXTRASAMPLE_ASSOCALPHA)
                fChannelNames.push_back(u"Associated Alpha");
            else if (kinds[i] == EXTRASAMPLE_UNASSALPHA)
                fChannelNames.push_back(u"Unassociated Alpha");
        }
    }
}

// Works out names, order and inversion of the extra channels from the Photoshop resources, in two
// passes over the block: one for the clip path, one for the channels. It expects fColorChannels
// and fChannelNames to describe the process colours alone, and raises fColorChannels by the spot
// channels at the end.
void TiffPictureSource::DescribePhotoshopChannels(const uint8_t* block, uint32_t size, int32_t extra) {
    ClipInformant clip;
    VisitPhotoshopResources(block, size, clip);
    fClipPath.reset(clip.GetClipPath());
    fChannelOrder.resize(static_cast<size_t>(fSamplesPerPixel));
    // Starts with each channel in its own place. The filled lists are also what makes CreateStream
    // put the inverting wrapper round the stream, even if nothing is moved or inverted.
    for (int32_t i = 0; i < fSamplesPerPixel; ++i) fChannelOrder[static_cast<size_t>(i)] = i;
    fInvertedChannels.assign(static_cast<size_t>(fSamplesPerPixel), 0);
    ChannelInformant channels;
    VisitPhotoshopResources(block, size, channels);
    // Resources that describe more channels than the file has extra samples
    // describe only as many; fewer leave the rest unnamed alpha channels.
    const int32_t described = std::min(channels.GetChannelCount(), extra);
    if (fKind == kPictureGray)
        fChannelInfos.emplace_back(u"Black", ChannelInfo::kColor);
    else
        for (int32_t i = 0; i < fColorChannels; ++i)
            fChannelInfos.emplace_back(fChannelNames[static_cast<size_t>(i)], ChannelInfo::kColor);
    const size_t first = static_cast<size_t>(fColorChannels);
    std::vector<bool> spot(static_cast<size_t>(fSamplesPerPixel), false);
    int32_t alphas = 0;
    for (int32_t i = 0; i < described; ++i) {
        const ChannelInfo info = channels.GetChannelInfo(i);
        // Cuts or pads the list so that the name lands exactly at the channel's index. For a mask,
        // which has no colour channels, the first pass drops the \"Alpha\" set by the constructor
        // in favour of the resource's name.
        fChannelNames.resize(first + static_cast<size_t>(i));
        fChannelNames.push_back(info.GetName());
        fChannelInfos.push_back(info);
        if (channels.IsAlphaChannel(i)) {
            ++alphas;
        } else {
            spot[first + static_cast<size_t>(i)] = true;
            // Marked by the channel's place in the file; the flag moves along with the channel
            // when the lists are reordered below.
            if (fKind == kPictureCmyk) fInvertedChannels[first + static_cast<size_t>(i)] = 1;
        }
    }
    // Spot channels before alpha channels, each group in its order.
    std::vector<size_t> positions(static_cast<size_t>(described));
    // For CMYK with an alpha channel at 4 and spot channels at 5 and 6, the positions 4, 5, 6
    // become 5, 6, 4, and the channel order becomes 0, 1, 2, 3, 5, 6, 4.
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = first + i;
    std::stable_partition(positions.begin(), positions.end(), [&](size_t at) { return spot[at]; });
    auto reorder = [&](auto& list) {
        // Reading from a copy is needed because an entry may be overwritten before its turn to be
        // moved comes. The lists must all go through the same positions, or names and flags would
        // belong to the wrong samples.
        auto copy = list;
        for (size_t i = 0; i < positions.size(); ++i) list[first + i] = copy[positions[i]];
    };
    reorder(fChannelOrder);
    reorder(fInvertedChannels);
    if (fChannelNames.size() >= first + positions.size()) reorder(fChannelNames);
    reorder(fChannelInfos);
    // Extra samples without a description count as alpha and stay at the end. CMYK with 4 extra
    // samples, of which 2 spots and 1 alpha are described, gives 1 + (4 - 3) = 2 alpha channels
    // and 7 - 1 = 6 colour channels, together the 8 samples of the file.
    fAlphaChannels = alphas + (extra - described);
    fColorChannels = static_cast<int32_t>(fChannelInfos.size()) - alphas;
}

TiffPictureSource::~TiffPictureSource() = default;

// Gives null when the pixels cannot be delivered, by catching the logic errors thrown here and in
// the stream constructors. Exceptions of other kinds, such as a failed allocation, pass on to the
// caller.
std::shared_ptr<PictureStream> TiffPictureSource::CreateStream() {
    try {
        std::shared_ptr<TiffHandle> handle = OpenTiff(GetFileSpec());
        TIFF* tiff = handle->tiff;
        if (!tiff) throw std::logic_error("Unable to open tiff.");
        if (fRgba) {
            // The conversion is done for the first stream only; later ones use the stored raster.
            // Budget and file size are checked before the raster is allocated, which takes
            // 3,200,000 bytes for 1000 by 800 pixels.
            if (fRaster.empty()) {
                char message[1024] = {0};
                const int64_t bytes = CheckedProduct(fWidth, fHeight, 4);
                // LZW, the most expanding codec of such files, yields under
                // 4096 bytes per byte it reads.
                if (!FitsPictureBudget(bytes) ||
                    !FileCanHold(bytes, FileSizeOf(GetFileSpec().GetFullPathUtf8()), 4096) ||
                    !TIFFRGBAImageOK(tiff, message))
                    throw std::logic_error("COULD NOT USE CONVERSION TO RGBA");
                TIFFRGBAImage image;
                // The 0 tells libtiff to carry on after a decoding error, so that a damaged file
                // still yields the parts that can be read.
                if (!TIFFRGBAImageBegin(&image, tiff, 0, message))
                    throw std::logic_error("COULD NOT USE CONVERSION TO RGBA");
                std::vector<uint32_t> raster(static_cast<size_t>(fWidth) * fHeight);
                const int done = TIFFRGBAImageGet(&image, raster.data(), fWidth, fHeight);
                TIFFRGBAImageEnd(&image);
                // What libtiff could not decode stays as it filled it.
                if (!done || handle->errors > 0) SetUnreadable(true);
                // Stored only once the conversion has run, so an exception on the way leaves
                // fRaster empty and the next call tries again.
                fRaster.swap(raster);
            }
            return std::make_shared<RGBAStream>(*this);
        }
        // The file has been opened anew and may have been replaced since the constructor looked at
        // it, so the layout on which the block streams depend is tested again.
        uint16_t planar = 0;
        if (!TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar) || planar != PLANARCONFIG_CONTIG)
            throw std::logic_error("Unsupported configuration.");
        std::shared_ptr<PictureStream> stream;
        if (TIFFIsTiled(tiff)) {
            uint32_t tileWidth = 0, tileHeight = 0;
            if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth)) throw std::logic_error("Tile width not specified.");
            if (!TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight))
                throw std::logic_error("Tile height not specified.");
            stream = std::make_shared<TiledTiffStream>(*this, handle, tileWidth, tileHeight);
        } else {
            const tmsize_t stripSize = TIFFStripSize(tiff);
            if (stripSize < 1 || !FitsPictureBudget(stripSize)) throw std::logic_error("Invalid strip size.");
            stream = std::make_shared<StripTiffStream>(*this, handle, stripSize);
        }
        // The wrappers go round the block stream, which has swapped 16-bit samples by then. A Lab
        // picture gets only this one, as its channel lists are never filled.
        if (fKind == kPictureLab) stream = std::make_shared<LabStreamWrapper>(stream);
        if (!fChannelOrder.empty() && !fInvertedChannels.empty())
            stream = std::make_shared<InvertChannelStreamWrapper>(stream, fChannelOrder, fInvertedChannels);
        // Thousands of samples a pixel across a wide image make a line longer
        // than a stream can hand over: such a picture has no pixels to read.
        stream->GetBytesPerLine();
        return stream;
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

uni16string TiffPictureSource::GetChannelName(int32_t index) const {
    // The test for a negative index must precede the cast, which would turn it into a huge number.
    // Channels without a name of their own get the base class's answer.
    if (index >= 0 && static_cast<size_t>(index) < fChannelNames.size()) return fChannelNames[static_cast<size_t>(index)];
    return PictureSource::GetChannelName(index);
}

ChannelInfo TiffPictureSource::GetChannelInfo(int32_t index) const {
    // The list is filled only from Photoshop resources, so pictures without them take the base
    // class's description.
    if (index >= 0 && static_cast<size_t>(index) < fChannelInfos.size()) return fChannelInfos[static_cast<size_t>(index)];
    return PictureSource::GetChannelInfo(index);
}

// Hands out a clone, so the source's own path stays with the source; null when the file gave none.
KvelObj::Compound* TiffPictureSource::GetClipPath() const { return fClipPath ? fClipPath->Clone() : nullptr; }

std::shared_ptr<KvelColor::ICCProfile> TiffPictureSource::GetIccProfile() const {
    // The file is opened for the profile on the first call only. The flag is set even when none is
    // found, so a null result is remembered as well and later calls do not open the file again.
    if (!fIccProfileRead) {
        std::shared_ptr<TiffHandle> handle = OpenTiff(GetFileSpec());
        uint32_t length = 0;
        void* data = nullptr;
        if (handle->tiff && TIFFGetField(handle->tiff, TIFFTAG_ICCPROFILE, &length, &data) && data && length > 0)
            fIccProfile = KvelColor::ICCProfile::LoadFromMemory(data, length);
        fIccProfileRead = true;
    }
    return fIccProfile;
}

}  // namespace KvelImg
