/*
 * Encodes a source stream as ASCII85 text, with "z" for four zero bytes and "~>" at the end. Read
 * serves characters left in fPending first, then asks the source for whole groups until max is
 * met, and what is over waits in fPending. fEnded means the end mark has been produced, though
 * part of it may still be pending.
 */
#include "GASCII85Encode.h"

#include <memory>

namespace {

// Upper bound of one request to the source, a multiple of 4; a larger max is
// met by asking again.
const int64_t kMaxRequest = 65536;

// The five characters of a group's value, most significant first.
void GroupChars(uint32_t value, uint8_t chars[5]) {
    // Filled from the back, as each remainder is the lowest digit left: the value 1 gives four "!"
    // and a final '"'.
    for (int i = 4; i >= 0; --i) {
        chars[i] = static_cast<uint8_t>(value % 85 + '!');
        value /= 85;
    }
}

uint32_t GroupValue(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

GASCII85Encode::GASCII85Encode(GInStream& source) : GFilterInStream(source), fEnded(false) {}

GASCII85Encode::GASCII85Encode(GInStream* source) : GFilterInStream(source), fEnded(false) {}

GInStream* GASCII85Encode::Clone() {
    // Held by a smart pointer so that a failing copy of fPending frees the new filter.
    std::unique_ptr<GASCII85Encode> copy(NewOverSourceClone<GASCII85Encode>());
    if (!copy) return nullptr;
    copy->fPending = fPending;
    copy->fEnded = fEnded;
    return copy.release();
}

int32_t GASCII85Encode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    // Tested before max, so a finished filter returns -1 even when nothing is asked for.
    if (fEnded && fPending.IsEmpty()) return -1;
    if (max <= 0) return 0;
    out.Reserve(max);

    if (fPending.Length() >= max || fEnded) {
        const int32_t n = fPending.Length() < max ? fPending.Length() : max;
        out.Append(fPending.Data(), n);
        fPending.Delete(0, n);
        return n;
    }

    // The pending characters stay until the source has answered, so that an
    // exception of the source loses nothing.
    out.Append(fPending);
    bool pendingTaken = false;
    GBuffer bytes;
    uint8_t chars[5];
    while (out.Length() < max && !fEnded) {
        const int64_t wanted = max - out.Length();
        // Rounded up to whole groups: 7 characters wanted means 8 bytes asked, up to 10
        // characters. Groups written as "z" yield less, hence the loop. The 64-bit type keeps the
        // + 4 from overflowing.
        int64_t asked = (wanted + 4) / 5 * 4;
        if (asked > kMaxRequest) asked = kMaxRequest;
        const int32_t n = ReadFull(Source(), bytes, static_cast<int32_t>(asked));
        if (!pendingTaken) {
            fPending.Clear();
            pendingTaken = true;
        }
        const int32_t got = n <= 0 ? 0 : (n < asked ? n : static_cast<int32_t>(asked));
        const uint8_t* p = bytes.Data();
        int32_t i = 0;
        for (; i + 4 <= got; i += 4) {
            const uint32_t value = GroupValue(p + i);
            if (value == 0) {
                out.AppendByte('z');
            } else {
                GroupChars(value, chars);
                out.Append(chars, 5);
            }
        }
        // A short answer means the source has ended. Since `asked` is a multiple of 4, only here
        // can 1 to 3 bytes remain.
        if (got < asked) {
            const int32_t rest = got - i;
            if (rest > 0) {
                uint8_t last[4] = {0, 0, 0, 0};
                for (int32_t j = 0; j < rest; ++j) last[j] = p[i + j];
                GroupChars(GroupValue(last), chars);
                // A rest of n bytes gives n + 1 characters and never "z": one zero byte becomes
                // "!!".
                out.Append(chars, rest + 1);
            }
            out.Append("~>");
            fEnded = true;
        }
    }
    return KeepSurplus(out, max, fPending);
}

void GASCII85Encode::Rewind() {
    Source().Rewind();
    fPending.Clear();
    fEnded = false;
}
