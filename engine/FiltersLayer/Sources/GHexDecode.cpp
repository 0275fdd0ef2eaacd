/*
 * Decodes hexadecimal text by pulling characters from the source and joining digits in pairs until
 * max bytes are made, the end marker comes or the source has no more. Besides the source's
 * position, only fEnded lasts from one Read to the next. That suffices because requests are sized
 * so that a Read that fills max leaves no digit waiting.
 */
#include "GHexDecode.h"

#include "GBuffer.h"
#include "GException.h"

namespace {

const int32_t kHexInvalidData = 2452;
// Upper bound of one request to the source; a larger need is met by asking
// again, so a huge max never turns into a huge scratch buffer at once.
const int64_t kHexMaxRequest = 65536;

bool IsHexWhiteSpace(uint8_t c) { return c == 8 || c == 9 || c == 10 || c == 11 || c == 13 || c == 32; }

int HexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

GHexDecode::GHexDecode(GInStream& source) : GFilterInStream(source), fEnded(false) {}

GHexDecode::GHexDecode(GInStream* source) : GFilterInStream(source), fEnded(false) {}

GInStream* GHexDecode::Clone() {
    GHexDecode* copy = NewOverSourceClone<GHexDecode>();
    if (copy) copy->fEnded = fEnded;
    return copy;
}

int32_t GHexDecode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return fEnded ? -1 : 0;
    if (fEnded) return -1;
    out.Reserve(max);

    GBuffer chars;
    int32_t produced = 0;
    int first = -1;  // a high digit waiting for its low digit
    bool ended = false;
    while (produced < max && !ended) {
        // Two characters per missing byte, less one when a high digit already waits: 3 missing
        // bytes with a digit waiting ask for 5. White space uses up part of a request, so the loop
        // asks again for the remainder instead of asking for more at the start.
        int64_t wanted = 2 * static_cast<int64_t>(max - produced) - (first >= 0 ? 1 : 0);
        if (wanted > kHexMaxRequest) wanted = kHexMaxRequest;
        const int32_t n = Source().Read(chars, static_cast<int32_t>(wanted));
        if (n <= 0) {
            ended = true;
            break;
        }
        const uint8_t* p = chars.Data();
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t c = p[i];
            if (IsHexWhiteSpace(c)) continue;
            const int digit = HexValue(c);
            if (digit >= 0) {
                if (first < 0) {
                    first = digit;
                } else {
                    out.AppendByte(static_cast<uint8_t>(first * 16 + digit));
                    ++produced;
                    first = -1;
                }
            } else if (c == '>') {
                if (first >= 0) {
                    // The missing low digit counts as 0, so "4>" gives 0x40.
                    out.AppendByte(static_cast<uint8_t>(first * 16));
                    ++produced;
                }
                ended = true;
                break;
            } else {
                throw GSimpleException(kHexInvalidData);
            }
        }
    }
    // Stored only after the loop, so the Read that meets the end still returns its bytes and the
    // following one returns -1.
    fEnded = ended;
    if (produced == 0) return fEnded ? -1 : 0;
    return produced;
}

void GHexDecode::Rewind() {
    Source().Rewind();
    fEnded = false;
}
