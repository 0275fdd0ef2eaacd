/*
 * Packs the doubles that leave a filter chain into PDF sample bytes. Read works out how many
 * pixels the requested bytes need and pulls them from the chain; Pack has the encoder turn each
 * pixel into raw samples, lays them down at a running bit position and pads each finished row. The
 * place in the row and any bytes beyond the request survive between calls, so a read may stop
 * inside a row or a pixel. Rewind drops both and resets the chain.
 */
#include "GOImageFilterSink.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GOImageFilter.h"
#include "GOImageFilterSource.h"
#include "GOImageMessageIDs.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"

namespace {

// Truncates toward zero into 64 bits; what lies beyond them (or is no
// number) saturates instead of being undefined.
int64_t ImgSinkTruncate(double x) {
    if (!(x == x)) return 0;
    // 9.2e18 lies just below 2^63, about 9.223e18, so whatever passes both tests fits the cast.
    if (x >= 9.2e18) return INT64_MAX;
    if (x <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(x);
}

// Makes `out` hold the bytes of bits [0, bits), new bytes zero.
void ImgSinkGrowTo(GBuffer& out, int64_t bits) {
    // Rounds up to whole bytes, so 9 bits need 2. The added bytes must be cleared because Pack
    // only ORs its samples into them.
    const int32_t need = static_cast<int32_t>((bits + 7) / 8);
    const int32_t old = out.Length();
    if (need <= old) return;
    out.SetLength(need);
    std::memset(out.Data() + old, 0, static_cast<size_t>(need - old));
}

}  // namespace

// --- GOImageSampleEncoder ---

GOImageSampleEncoder::GOImageSampleEncoder(GOColorSpaceResource* space, int32_t bits, int32_t components)
    : fBits(bits), fMaxSample(0) {
    if (!GOImageIsSupportedBitWidth(bits)) throw GOSimpleException(kGOCouldNotGetBitsPerComponent);
    // Truncation drops the half and leaves the largest sample: 256 - 0.5 = 255.5 becomes 255 at 8
    // bits.
    fMaxSample = static_cast<int64_t>(std::ldexp(1.0, bits) - 0.5);
    GTable<GORange> ranges;
    if (space && space->IsUniform())
        static_cast<GOUniformColorSpace*>(space)->GetRanges(ranges);
    else
        ranges.Append(GORange{0.0, 1.0});
    while (ranges.Count() < components) ranges.Append(GORange{0.0, 1.0});
    for (int32_t i = 0; i < ranges.Count(); ++i) {
        // Encoding subtracts the low end and multiplies by the scale. For a range of [-128, 127]
        // at 8 bits the scale is 255 / 255 = 1, so the value 0 is stored as 128.
        const double width = ranges[i].max - ranges[i].min;
        fOffsets.Append(ranges[i].min);
        // A range of no width encodes every value as its low end.
        fScales.Append(width != 0.0 ? static_cast<double>(fMaxSample) / width : 0.0);
    }
    fOutput.SetLength(fOffsets.Count() * ((bits - 1) / 8 + 1));
}

// The result is the encoder's own buffer, which the next call overwrites, so it has to be used or
// copied before then.
const GBuffer& GOImageSampleEncoder::Encode(const double* values, int32_t count) {
    count = std::min(count, fOffsets.Count());
    const int32_t width = (fBits - 1) / 8 + 1;
    fOutput.SetLength(count * width);
    uint8_t* out = fOutput.Data();
    for (int32_t i = 0; i < count; ++i) {
        // The added half makes the truncation round to nearest: 0.5 over [0, 1] at 8 bits gives
        // 127.5 + 0.5 and is stored as 128.
        const int64_t s = ImgSinkTruncate((values[i] - fOffsets[i]) * fScales[i] + 0.5);
        if (fBits <= 8) {
            // Too large a value becomes 255 at the narrow widths as well. Pack keeps just the low
            // bits, so at 4 bits 255 & 15 leaves 15, the largest sample there.
            out[i] = s < 0 ? 0 : s > fMaxSample ? 255 : static_cast<uint8_t>(s);
        } else if (fBits == 16) {
            const uint32_t v = s < 0 ? 0 : s > fMaxSample ? 65535 : static_cast<uint32_t>(s);
            out[2 * i] = static_cast<uint8_t>(v >> 8);
            out[2 * i + 1] = static_cast<uint8_t>(v);
        } else {
            // Clamped like the narrower widths: a value beyond its range
            // must not wrap round to the other end.
            const uint32_t v = s < 0 ? 0 : s > fMaxSample ? 0xFFFFFFFFu : static_cast<uint32_t>(s);
            out[4 * i] = static_cast<uint8_t>(v >> 24);
            out[4 * i + 1] = static_cast<uint8_t>(v >> 16);
            out[4 * i + 2] = static_cast<uint8_t>(v >> 8);
            out[4 * i + 3] = static_cast<uint8_t>(v);
        }
    }
    return fOutput;
}

// --- GOImageCopyBits ---

void GOImageCopyBits(int64_t destBit, int64_t sourceBit, const GBuffer& source, int64_t count, GBuffer& dest) {
    const int64_t sourceBits = static_cast<int64_t>(source.Length()) * 8;
    // A start outside the source or a negative position leaves `dest` untouched, without growing
    // it. A run that starts inside but reaches past the end is cut to the bits the source has.
    if (sourceBit >= sourceBits || sourceBit < 0 || destBit < 0 || count <= 0) return;
    count = std::min(count, sourceBits - sourceBit);
    ImgSinkGrowTo(dest, destBit + count);
    uint8_t* d = dest.Data();
    const uint8_t* s = source.Data();
    for (int64_t k = 0; k < count; ++k) {
        const int64_t from = sourceBit + k;
        const int64_t to = destBit + k;
        // Bit 10, for example, is in byte 1 (10 >> 3) and is brought down by 7 - 2 = 5 places.
        const uint8_t bit = static_cast<uint8_t>((s[from >> 3] >> (7 - (from & 7))) & 1);
        const uint8_t mask = static_cast<uint8_t>(0x80u >> (to & 7));
        d[to >> 3] = static_cast<uint8_t>((d[to >> 3] & ~mask) | (bit ? mask : 0));
    }
}

// --- GOImageFilterSink ---

GOImageFilterSink::GOImageFilterSink(GOImageFilter* filter)
    : fFilter(filter), fWidth(0), fHeight(0), fPixelInRow(0), fCarryBits(0), fBits(0), fComponents(0),
      fPadBits(0) {
    // The chain's properties are read once, here. The chain must have its final shape before the
    // sink is made, since the encoder and the row padding are not worked out again.
    fFilter->GetSize(fWidth, fHeight);
    fBits = fFilter->GetBitsPerComponent();
    fComponents = fFilter->GetNumberOfComponents();
    fEncoder.reset(new GOImageSampleEncoder(fFilter->GetColorSpace(), fBits, fComponents));
    fPadSource.AppendByte(0);
    if (fWidth > 0 && fComponents > 0) {
        const int64_t rowBits = static_cast<int64_t>(fBits) * fWidth * fComponents;
        // The bits that fill the last byte of a row: 10 one-bit pixels take 10 bits, and 7 - (9 %
        // 8) = 6 more make 16. A row of exactly 16 bits gets 7 - (15 % 8) = 0.
        fPadBits = static_cast<int32_t>(7 - ((rowBits - 1) % 8));
    }
}

GOImageFilterSink::~GOImageFilterSink() = default;

void GOImageFilterSink::Pack(const GTable<double>& values, GBuffer& out, int64_t& position) {
    const int32_t pixels = values.Count() / fComponents;
    const double* v = values.Data();
    for (int32_t p = 0; p < pixels; ++p, v += fComponents) {
        const GBuffer& samples = fEncoder->Encode(v, fComponents);
        if (fBits >= 8) {
            out.SetLength(static_cast<int32_t>(position / 8));
            out.Append(samples);
            position = static_cast<int64_t>(out.Length()) * 8;
            continue;
        }
        // Narrow samples never straddle a byte: the widths divide 8.
        ImgSinkGrowTo(out, position + static_cast<int64_t>(fBits) * samples.Length());
        const uint8_t mask = static_cast<uint8_t>((1u << fBits) - 1);
        for (int32_t i = 0; i < samples.Length(); ++i) {
            // Places the sample below those already in the byte: with 2-bit samples and 4 bits
            // used, the shift is 8 - 2 - 4 = 2.
            const int32_t shift = 8 - fBits - static_cast<int32_t>(position & 7);
            out.Data()[position >> 3] |= static_cast<uint8_t>((samples[i] & mask) << shift);
            position += fBits;
        }
        // Counted in a member because a batch of pixels may end in the middle of a row.
        if (++fPixelInRow == fWidth) {
            fPixelInRow = 0;
            if (fPadBits > 0) {
                GOImageCopyBits(position, 0, fPadSource, fPadBits, out);
                position += fPadBits;
            }
        }
    }
}

// Returns the number of bytes delivered, 0 when none were asked for, and -1 when there are none
// left. What was packed beyond `max` opens the next call, and a carry that already covers the
// request is served without reading the chain.
int32_t GOImageFilterSink::Read(GBuffer& out, int32_t max) {
    out = fCarry;
    int64_t position = fCarryBits;
    fCarry = GBuffer();
    fCarryBits = 0;
    if (max <= 0 || fWidth <= 0 || fHeight <= 0 || fComponents <= 0) {
        // Nothing to pack, or nothing asked: what was carried stays.
        fCarry = out;
        fCarryBits = position;
        out.Clear();
        return max <= 0 ? 0 : -1;
    }
    const int64_t wanted = static_cast<int64_t>(max) * 8;
    const int64_t pixelBits = static_cast<int64_t>(fComponents) * fBits;
    // A filter may deliver fewer pixels than asked: ask again until the
    // bytes are there or the data end, so that no partial byte is cut.
    while (wanted - position > 0) {
        // Rounds up to whole pixels: 10 bytes from 24-bit pixels need (80 - 1) / 24 + 1 = 4
        // pixels. Those make 96 bits, so 2 bytes are carried over. Row padding is not counted,
        // which can only make the surplus larger.
        const int64_t need = (wanted - position - 1) / pixelBits + 1;
        const int32_t ask = static_cast<int32_t>(std::min<int64_t>(need, INT32_MAX));
        const bool more = fFilter->ReadPixels(fValues, ask);
        Pack(fValues, out, position);
        if (!more || fValues.Count() < fComponents) break;
    }
    if (out.Length() > max) {
        fCarry = out.Mid(max);
        // Kept in bits because the last carried byte may be partly filled, and the next sample has
        // to continue inside it.
        fCarryBits = position - wanted;
        out.SetLength(max);
    }
    return out.IsEmpty() ? -1 : out.Length();
}

void GOImageFilterSink::Rewind() {
    fFilter->Reset();
    // Has to go back together with the chain, or the padding would fall at the wrong pixels of the
    // new pass.
    fPixelInRow = 0;
    fCarry = GBuffer();
    fCarryBits = 0;
}
