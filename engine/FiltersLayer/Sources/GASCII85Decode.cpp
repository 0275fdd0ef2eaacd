#include "GASCII85Decode.h"

#include "GException.h"

namespace {

const int32_t kInvalidData = 2452;
const int32_t kUnexpectedEnd = 2453;
const int32_t kPieceSize = 4096;

bool IsWhiteSpace(uint8_t c) { return c == 8 || c == 9 || c == 10 || c == 11 || c == 13 || c == 32; }

}  // namespace

GASCII85Decode::GASCII85Decode(GInStream& source) : GStepFilter(source, kPieceSize) {}

GASCII85Decode::GASCII85Decode(GInStream* source) : GStepFilter(source, kPieceSize) {}

GInStream* GASCII85Decode::Clone() { return CloneWithSteps<GASCII85Decode>(); }

void GASCII85Decode::Step(GBuffer& out) {
    uint32_t digits[5];
    int k = 0;
    uint8_t c = 0;
    for (;;) {
        if (!NextByte(c)) break;
        if (IsWhiteSpace(c)) continue;
        if (c >= '!' && c <= 'u') {
            digits[k++] = static_cast<uint32_t>(c - '!');
            if (k == 5) {
                uint64_t value = 0;
                for (int i = 0; i < 5; ++i) value = value * 85 + digits[i];
                if (value > 0xFFFFFFFFu) throw GSimpleException(kInvalidData);
                const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                                          static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
                out.Append(bytes, 4);
                return;
            }
        } else if (c == 'z') {
            if (k != 0) throw GSimpleException(kInvalidData);
            const uint8_t zeros[4] = {0, 0, 0, 0};
            out.Append(zeros, 4);
            return;
        } else if (c == '~') {
            bool more;
            while ((more = NextByte(c)) && IsWhiteSpace(c)) {
            }
            // A "~" at the very end of the source ends the data like the
            // source's end does.
            if (more && c != '>') throw GSimpleException(kInvalidData);
            break;
        } else {
            throw GSimpleException(kInvalidData);
        }
    }

    // The data has ended, possibly in the middle of a group.
    if (k == 1) throw GSimpleException(kUnexpectedEnd);
    if (k > 1) {
        uint64_t value = 0;
        for (int i = 0; i < 5; ++i) value = value * 85 + (i < k ? digits[i] : 0);
        // The missing digits are rounded up so that the bytes kept are those
        // the encoder took its digits from.
        const uint64_t unit = uint64_t(1) << (8 * (5 - k));
        value = (value + unit - 1) / unit * unit;
        if (value > 0xFFFFFFFFu) throw GSimpleException(kInvalidData);
        for (int i = 0; i < k - 1; ++i) out.AppendByte(static_cast<uint8_t>(value >> (24 - 8 * i)));
    }
    EndSteps();
}
