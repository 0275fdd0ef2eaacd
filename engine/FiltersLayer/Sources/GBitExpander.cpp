/*
 * Splits packed bytes into one byte per sample. Init derives the samples per byte and the mask of
 * the first sample from the width. Read delivers the samples left in fPending, then reads just
 * enough packed bytes for the rest and keeps the surplus of the last byte for the next call. Clone
 * and Rewind therefore have to treat fPending together with the source's position.
 */
#include "GBitExpander.h"

#include <algorithm>
#include <memory>

#include "GException.h"

GBitExpander::GBitExpander(GInStream& source, int32_t bits) : GFilterInStream(source), fBits(bits) { Init(); }

GBitExpander::GBitExpander(GInStream* source, int32_t bits) : GFilterInStream(source), fBits(bits) { Init(); }

void GBitExpander::Init() {
    if (fBits < 1) throw GSimpleException(2452);
    switch (fBits) {
        case 1:
            fSamplesPerByte = 8;
            fFirstMask = 0x80;
            break;
        case 2:
            fSamplesPerByte = 4;
            fFirstMask = 0xC0;
            break;
        case 4:
            fSamplesPerByte = 2;
            fFirstMask = 0xF0;
            break;
        // A width of 3 ends up here too: the shift in Read is then 8 - 3 = 5, which leaves the top
        // three bits.
        default:
            fSamplesPerByte = 1;
            fFirstMask = 0xFF;
            break;
    }
}

GInStream* GBitExpander::Clone() {
    std::unique_ptr<GBitExpander> clone(NewOverSourceClone<GBitExpander>(fBits));
    if (!clone) return nullptr;
    // These samples come from a byte the source has already passed; without them the clone would
    // skip ahead.
    clone->fPending = fPending;
    return clone.release();
}

int32_t GBitExpander::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (fBits >= 8) return Source().Read(out, max);
    if (max <= 0) return -1;
    PrepareOutput(out, 0);

    const int32_t fromPending = std::min(max, fPending.Length());
    if (fromPending > 0) {
        out.Append(fPending.Data(), fromPending);
        fPending.Delete(0, fromPending);
    }
    const int32_t need = max - out.Length();
    if (need <= 0) return out.Length();

    // Rounded up: 10 samples of 1 bit need 2 bytes, which hold 16, so 6 go to fPending. That
    // buffer is empty by now, since need above 0 means all of it was delivered.
    const int32_t bytes = need / fSamplesPerByte + (need % fSamplesPerByte != 0 ? 1 : 0);
    const int32_t got = Source().Read(fPacked, bytes);
    if (got > 0) {
        // At most samples-per-byte - 1 samples more than need: the last
        // byte's rest waits in fPending.
        const int64_t samples = int64_t{got} * fSamplesPerByte;
        const int32_t delivered = static_cast<int32_t>(std::min<int64_t>(need, samples));
        const int32_t start = out.Length();
        out.SetLength(start + delivered);
        uint8_t* to = out.Data() + start;
        const int32_t shiftBase = 8 - fBits;
        int64_t k = 0;
        for (int32_t j = 0; j < got; ++j) {
            const uint8_t b = fPacked.Data()[j];
            for (int32_t i = 0; i < fSamplesPerByte; ++i, ++k) {
                // With 2 bits and b = 0xB4 (10 11 01 00), i = 1 masks with 0x30 and shifts by 6 -
                // 2 = 4, giving 3.
                const uint8_t sample =
                    static_cast<uint8_t>((b & (fFirstMask >> (fBits * i))) >> (shiftBase - fBits * i));
                if (k < delivered) {
                    *to++ = sample;
                } else {
                    fPending.AppendByte(sample);
                }
            }
        }
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GBitExpander::Rewind() {
    Source().Rewind();
    fPending.Clear();
}
