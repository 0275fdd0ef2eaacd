#include "GHexEncode.h"

#include "GBuffer.h"

namespace {
const char kDigits[] = "0123456789abcdef";
}  // namespace

GHexEncode::GHexEncode(GInStream& source, bool writeEndMarker)
    : GFilterInStream(source), fHeldBack(0), fEnded(false), fWriteEndMarker(writeEndMarker) {}

GHexEncode::GHexEncode(GInStream* source, bool writeEndMarker)
    : GFilterInStream(source), fHeldBack(0), fEnded(false), fWriteEndMarker(writeEndMarker) {}

GInStream* GHexEncode::Clone() {
    GHexEncode* copy = NewOverSourceClone<GHexEncode>(fWriteEndMarker);
    if (!copy) return nullptr;
    copy->fHeldBack = fHeldBack;
    copy->fEnded = fEnded;
    return copy;
}

int32_t GHexEncode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (fEnded && fHeldBack == 0) return -1;
    if (max <= 0) return 0;
    out.Reserve(max);

    const int32_t held = fHeldBack != 0 ? 1 : 0;
    if (fEnded || max == held) {
        out.AppendByte(static_cast<uint8_t>(fHeldBack));
        fHeldBack = 0;
        return 1;
    }

    // Only as many bytes as the characters left after the held-back one can
    // take (the last byte may leave its low digit behind), so that at most
    // one character is ever owed.
    const int32_t asked = static_cast<int32_t>((static_cast<int64_t>(max) - held + 1) / 2);
    GBuffer bytes;
    const int32_t n = ReadFull(Source(), bytes, asked);
    const int32_t got = n <= 0 ? 0 : (n < asked ? n : asked);

    if (held) {
        out.AppendByte(static_cast<uint8_t>(fHeldBack));
        fHeldBack = 0;
    }
    int32_t count = held;
    const uint8_t* p = bytes.Data();
    for (int32_t i = 0; i < got; ++i) {
        out.AppendByte(static_cast<uint8_t>(kDigits[p[i] >> 4]));
        const char low = kDigits[p[i] & 0x0F];
        if (++count == max) {
            fHeldBack = low;
        } else {
            out.AppendByte(static_cast<uint8_t>(low));
            ++count;
        }
    }
    if (got < asked) {
        fEnded = true;
        // A short source leaves room: its digits take at most max - 1
        // characters, and no digit is held back.
        if (fWriteEndMarker) {
            out.AppendByte('>');
            ++count;
        }
    }
    return count > 0 ? count : -1;
}

void GHexEncode::Rewind() {
    Source().Rewind();
    fHeldBack = 0;
    fEnded = false;
}
