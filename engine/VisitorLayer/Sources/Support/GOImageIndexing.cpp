/*
 * Replaces pixels by palette indices and packs those indices into fewer bits. IndexImageSamples
 * reads the samples once, adding each new colour to the palette, and on failure hands the source
 * back through IndexingGiveUp. PackIndexSamples then picks the depth from the finished palette's
 * count, so it has to run after the indexing.
 */
#include "GOImageIndexing.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "GBitCompressor.h"
#include "GBuffer.h"
#include "GFilterInStream.h"
#include "GMemoryInStream.h"
#include "GOColorPalette.h"

namespace {

// The most components a pixel of a PDF colour space has.
constexpr int32_t kIndexingMaxComponents = 32;

// Reads a stream byte by byte through a buffer of its own.
class IndexingReader {
public:
    explicit IndexingReader(GInStream& stream) : fStream(stream) {}
    // False when the data end.
    bool Next(uint8_t& byte) {
        if (fAt >= fChunk.Length()) {
            // Reads up to 64 KB ahead, so the stream's own position runs in front of the bytes
            // handed out.
            if (fStream.Read(fChunk, 1 << 16) <= 0) return false;
            fAt = 0;
        }
        byte = fChunk[fAt++];
        return true;
    }

private:
    GInStream& fStream;
    GBuffer fChunk;
    int32_t fAt = 0;
};

// A stream that reads one it does not own.
class IndexingBorrowedStream : public GFilterInStream {
public:
    explicit IndexingBorrowedStream(GInStream& source) : GFilterInStream(source) {}
    GInStream* Clone() override { return Source().Clone(); }
    int32_t Read(GBuffer& out, int32_t max) override { return Source().Read(out, max); }
    void Rewind() override { Source().Rewind(); }
};

// Undoes a started attempt: rewinding makes up for the samples already read, and release() passes
// ownership back to the caller.
GInStream* IndexingGiveUp(std::unique_ptr<GInStream>& source, GOColorPalette& palette, int32_t components) {
    source->Rewind();
    palette.Reset(components);
    return source.release();
}

}  // namespace

GInStream* IndexImageSamples(GInStream* source, int32_t width, int32_t height, int32_t components,
                             int32_t bitsPerComponent, GOColorPalette& palette) {
    std::unique_ptr<GInStream> owned(source);
    // An unusable component count becomes entry size 0, which leads straight to giving up and
    // keeps the vectors below from being sized by it.
    const int32_t entrySize = components > 0 && components <= kIndexingMaxComponents ? components : 0;
    palette.Reset(entrySize);
    if (entrySize == 0 || width < 0 || height < 0 || bitsPerComponent < 1 || bitsPerComponent > 8)
        return IndexingGiveUp(owned, palette, entrySize);
    // The measures come from the image's dictionary: the index buffer grows
    // with the pixels the data really hold instead of being sized by them.
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (pixels > std::numeric_limits<int32_t>::max() - 1) return IndexingGiveUp(owned, palette, entrySize);
    const int64_t rowBits = static_cast<int64_t>(width) * components * bitsPerComponent;
    const int32_t remainder = static_cast<int32_t>(rowBits % 8);
    // Padding is counted in samples, not bits: 5 one-bit samples leave 3 padding samples, and 3
    // four-bit samples (12 bits) leave 1.
    const int32_t padding = remainder != 0 ? (8 - remainder) / bitsPerComponent : 0;

    std::unique_ptr<GBuffer> indices(new GBuffer());
    IndexingReader reader(*owned);
    std::vector<uint8_t> pixel(static_cast<size_t>(components));
    std::vector<uint8_t> last(static_cast<size_t>(components));
    // The value -1 keeps a first pixel of all zeros from matching the zero-filled `last` before
    // any colour has been added.
    int32_t lastIndex = -1;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t c = 0; c < components; ++c)
                if (!reader.Next(pixel[c])) return IndexingGiveUp(owned, palette, entrySize);
            // In a run of equal pixels the index is reused without searching the palette.
            int32_t index = lastIndex >= 0 && pixel == last ? lastIndex : palette.Find(pixel.data());
            if (index < 0) {
                if (palette.GetCount() >= GOColorPalette::kMaxEntries) return IndexingGiveUp(owned, palette, entrySize);
                index = palette.Append(pixel.data());
            }
            last = pixel;
            lastIndex = index;
            indices->AppendByte(static_cast<uint8_t>(index));
        }
        uint8_t skipped = 0;
        // Missing padding is no failure here: after the last row the image is complete, and after
        // an earlier one the next pixel read gives up.
        for (int32_t p = 0; p < padding; ++p)
            if (!reader.Next(skipped)) break;
    }
    GOColorPalette converted;
    // Scaling waits until the end because Find compares the raw sample values. It needs a separate
    // target, as the conversion resets `out` before reading the palette.
    ConvertPaletteTo8Bits(bitsPerComponent, palette, converted);
    palette = converted;
    owned.reset();
    return new GMemoryInStream(indices.release());
}

GInStream* PackIndexSamples(GInStream* indices, bool owned, const GOColorPalette& palette, int32_t rowWidth,
                            int32_t& bits) {
    const int32_t colors = palette.GetCount();
    if (colors > 16) {
        bits = 8;
        return indices;
    }
    bits = colors <= 2 ? 1 : colors <= 4 ? 2 : 4;
    // The compressor takes over its source, so a stream that stays with the caller is wrapped and
    // the wrapper is given away instead.
    GInStream* source = owned ? indices : new IndexingBorrowedStream(*indices);
    return new GBitCompressor(source, bits, rowWidth);
}

void ConvertPaletteTo8Bits(int32_t bitsPerComponent, const GOColorPalette& palette, GOColorPalette& out) {
    const int32_t size = palette.GetEntrySize();
    out.Reset(size);
    const int32_t bits = bitsPerComponent >= 1 && bitsPerComponent <= 8 ? bitsPerComponent : 8;
    const int32_t maxValue = (1 << bits) - 1;
    std::vector<uint8_t> entry(static_cast<size_t>(size > 0 ? size : 1));
    for (int32_t i = 0; i < palette.GetCount(); ++i) {
        // At 2 bits the values 0 to 3 become 0, 85, 170 and 255; inexact results are truncated, so
        // 16 at 5 bits becomes 131.
        for (int32_t c = 0; c < size; ++c) entry[c] = static_cast<uint8_t>(palette.GetByte(i, c) * 255 / maxValue);
        out.Append(entry.data());
    }
}
