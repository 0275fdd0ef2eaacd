/*
 * Free functions that trim, split, join, byte-swap and rewrite text held in a GBuffer, as single
 * bytes or as 16-bit units. The trimming and swapping code works in place. Code that can lengthen
 * the text instead sizes a second buffer for the worst case, writes through a raw pointer and
 * swaps the result in at the end, so the input stays readable throughout. Line ends are written
 * according to GBufferWritesCR and GBufferWritesLF, so changing that shared setting changes the
 * output of normalizing, hex decoding and GLineEndString.
 */
#include "GBufferUtilities.h"

#include <cstring>

#include "GASCIIEncoding.h"
#include "GException.h"
#include "GString.h"
#include "GUnicodeEncoding.h"

namespace {

// Backspace (8) counts as white here, while form feed (12) and NUL do not.
inline bool IsWhite(uint8_t c) { return c == 8 || c == 9 || c == 10 || c == 11 || c == 13 || c == 32; }

// Copies with memcpy because the bytes need not be aligned for a 16-bit read; the unit is taken in
// the machine's own byte order.
inline char16_t UtilitiesUnitAt(const uint8_t* data, int32_t index) {
    char16_t u;
    std::memcpy(&u, data + 2 * static_cast<int64_t>(index), 2);
    return u;
}

inline void PutUnit(uint8_t* data, int64_t index, char16_t u) { std::memcpy(data + 2 * index, &u, 2); }

constexpr char16_t kTab = 9;
constexpr char16_t kLF = 10;
constexpr char16_t kCR = 13;
constexpr char16_t kEsc = 27;

// Room for `wanted` bytes of output, failing only when the output that is
// certainly needed cannot be held.
int32_t OutputReserve(int64_t wanted) {
    // Two bytes stay free for the terminator that owned storage always has room for.
    const int64_t limit = GBuffer::kMaxCapacity - 2;
    if (wanted > limit) throw GMemoryException();
    return static_cast<int32_t>(wanted);
}

}  // namespace

void GBufferTrimLeft(GBuffer& buffer) {
    const uint8_t* data = buffer.Data();
    const int32_t length = buffer.Length();
    int32_t i = 0;
    while (i < length && IsWhite(data[i])) ++i;
    // All-white text only needs its length reset; Delete is kept for a real prefix, where the
    // remaining bytes have to move.
    if (i == length)
        buffer.Clear();
    else if (i > 0)
        buffer.Delete(0, i);
}

void GBufferTrimRight(GBuffer& buffer) {
    const uint8_t* data = buffer.Data();
    int32_t n = buffer.Length();
    while (n > 0 && IsWhite(data[n - 1])) --n;
    if (n != buffer.Length()) buffer.SetLength(n);
}

// With units set, only whole zero units go, counted back from the end. The bytes 41 00 00 00
// become 41 00 in that mode, but just 41 in byte mode, which would cut the unit in half.
void GBufferStripTrailingZeros(GBuffer& buffer, bool units) {
    const uint8_t* data = buffer.Data();
    int32_t n = buffer.Length();
    if (units) {
        while (n >= 2 && data[n - 1] == 0 && data[n - 2] == 0) n -= 2;
    } else {
        while (n > 0 && data[n - 1] == 0) --n;
    }
    if (n != buffer.Length()) buffer.SetLength(n);
}

// Empty items still get their separators: "a", "" and "b" joined with "," give "a,,b". An empty
// table gives an empty result.
void GBufferJoin(const GTable<GBuffer>& items, const GBuffer& separator, GBuffer& out) {
    GBuffer result;
    const int32_t count = items.Count();
    if (count > 0) {
        result = items[0];
        for (int32_t i = 1; i < count; ++i) {
            result.Append(separator);
            result.Append(items[i]);
        }
    }
    // Built aside, so that `out` may itself be one of the items.
    out.Swap(result);
}

// The separators are a set of single bytes, not a sequence to match. With ",;" the text "a,;b"
// gives "a" and "b", plus an empty item between them if keepEmpty is set. Without separators the
// whole source is one token.
void GBufferSplit(const GBuffer& source, const GBuffer& separators, GTable<GBuffer>& out, bool keepEmpty) {
    // The source or the separators may be items of the table that is about to
    // be cleared; keep them alive first.
    GBuffer keptSource, keptSeparators;
    const GBuffer* src = &source;
    const GBuffer* seps = &separators;
    for (int32_t i = 0; i < out.Count(); ++i) {
        if (&out[i] == &source) {
            keptSource = source;
            src = &keptSource;
        }
        if (&out[i] == &separators) {
            keptSeparators = separators;
            seps = &keptSeparators;
        }
    }
    out.RemoveAll();

    const uint8_t* data = src->Data();
    const int32_t length = src->Length();
    const int32_t sepCount = seps->Length();
    const uint8_t single = sepCount == 1 ? seps->Data()[0] : 0;
    int32_t tokenStart = 0;
    // Runs one step past the last byte so that the end of the text closes the final token; an
    // empty source therefore yields one empty item with keepEmpty and none without.
    for (int32_t i = 0; i <= length; ++i) {
        bool cut = i == length;
        if (!cut) {
            if (sepCount == 1)
                cut = data[i] == single;
            else if (sepCount > 1)
                cut = seps->FindByte(data[i]) >= 0;
        }
        if (!cut) continue;
        if (i > tokenStart || keepEmpty) out.Append(GBuffer(data + tokenStart, i - tokenStart));
        tokenStart = i + 1;
    }
}

void GBufferSwapUnits(GBuffer& buffer) {
    uint8_t* data = buffer.Data();
    const int32_t units = buffer.Length() / 2;
    for (int32_t i = 0; i < units; ++i) {
        const uint8_t t = data[2 * i];
        data[2 * i] = data[2 * i + 1];
        data[2 * i + 1] = t;
    }
}

// An odd last byte is paired with the first zero that TerminatedData places after the data. The
// bytes 1 2 3 become 2 1 0, with the 3 just past the unchanged length.
void GBufferSwapBytePairs(GBuffer& buffer) {
    uint8_t* data = reinterpret_cast<uint8_t*>(buffer.TerminatedData());
    if (!data) return;
    const int32_t pairs = buffer.Length() / 2 + (buffer.Length() & 1);
    for (int32_t i = 0; i < pairs; ++i) {
        const uint8_t t = data[2 * i];
        data[2 * i] = data[2 * i + 1];
        data[2 * i + 1] = t;
    }
}

// Each CR is a line end, and so is each LF that does not directly follow a CR. Thus CR LF LF
// counts as two ends, and LF CR also as two. With both write flags off, line ends are simply
// removed.
void GBufferNormalizeLineEnds(GBuffer& text, bool units) {
    const bool writeCR = GBufferWritesCR();
    const bool writeLF = GBufferWritesLF();
    const uint8_t* data = text.Data();
    const int32_t length = text.Length();
    const int32_t count = units ? length / 2 : length;
    const int32_t width = units ? 2 : 1;
    if (length == 0) return;
    auto at = [&](int32_t i) -> char16_t { return units ? UtilitiesUnitAt(data, i) : data[i]; };

    // Only a CR LF pair written for a lone CR or LF makes the text longer.
    int64_t room = length;
    // Doubling the length is a cheap upper bound. Only when that bound is too large is the text
    // scanned to count what it needs, using the same tests as the writing loop; the two must stay
    // in step, since put does not check for space.
    if (writeCR && writeLF) {
        room = 2 * static_cast<int64_t>(length);
        if (room > GBuffer::kMaxCapacity - 2) {
            room = length & 1;
            for (int32_t i = 0; i < count; ++i) {
                const char16_t c = at(i);
                if (c == kCR || (c == kLF && !(i > 0 && at(i - 1) == kCR)))
                    room += 2 * width;
                else if (c != kLF)
                    room += width;
            }
        }
    }
    GBuffer out;
    out.Reserve(OutputReserve(room));
    uint8_t* o = out.Data();
    int64_t n = 0;  // output units
    auto put = [&](char16_t c) {
        if (units)
            PutUnit(o, n, c);
        else
            o[n] = static_cast<uint8_t>(c);
        ++n;
    };
    for (int32_t i = 0; i < count; ++i) {
        const char16_t c = at(i);
        if (c == kCR || (c == kLF && !(i > 0 && at(i - 1) == kCR))) {
            if (writeCR) put(kCR);
            if (writeLF) put(kLF);
        } else if (c != kLF) {
            put(c);
        }
    }
    int64_t bytes = n * width;
    // A stray byte after the last whole unit is carried over unchanged.
    if (units && (length & 1)) o[bytes++] = data[length - 1];
    out.SetLength(static_cast<int32_t>(bytes));
    text.Swap(out);
}

// Each unit becomes at most two, hence the doubled reserve. Backslashes are escaped too, so
// running this twice escapes the text twice.
void GBufferEscapeUnits(GBuffer& text) {
    const uint8_t* data = text.Data();
    const int32_t length = text.Length();
    const int32_t count = length / 2;
    if (length == 0) return;
    GBuffer out;
    out.Reserve(OutputReserve(2 * static_cast<int64_t>(length)));
    uint8_t* o = out.Data();
    int64_t n = 0;
    auto put = [&](char16_t c) { PutUnit(o, n++, c); };
    for (int32_t i = 0; i < count; ++i) {
        const char16_t c = UtilitiesUnitAt(data, i);
        switch (c) {
            case kTab:
                put(u'\\');
                put(u't');
                break;
            case kLF:
            case kCR:
                put(u'\\');
                put(u'n');
                // A CR and LF pair in either order becomes one \n, whereas LF LF gives two.
                if (i + 1 < count && UtilitiesUnitAt(data, i + 1) == (c == kLF ? kCR : kLF)) ++i;
                break;
            case u'"':
                put(u'\\');
                put(u'"');
                break;
            case u'\\':
                put(u'\\');
                put(u'\\');
                break;
            default:
                put(c);
                break;
        }
    }
    int64_t bytes = 2 * n;
    if (length & 1) o[bytes++] = data[length - 1];
    out.SetLength(static_cast<int32_t>(bytes));
    text.Swap(out);
}

namespace {

// Any character that is not a hex digit counts as 0, so "4G" decodes to 0x40.
inline uint8_t HexValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    return 0;
}

inline bool IsEscapeByte(uint8_t b) { return b == 92 || b == 128 || b == 165; }

}  // namespace

// Digits are taken in pairs and an odd last one is ignored. An escape byte followed by n or t is
// folded into a line end or a tab: "415C74" gives 41, then 5C, which the 74 replaces with 09.
// `out` is emptied even when there is nothing to decode.
void GBufferDecodeHex(const char* hex, int32_t count, GBuffer& out) {
    out.Clear();
    if (!hex || count < 2) return;
    const bool writeCR = GBufferWritesCR();
    const bool writeLF = GBufferWritesLF();
    out.Reserve(count / 2 + 1);
    uint8_t previous = 0;
    for (int32_t i = 0; i + 1 < count; i += 2) {
        const uint8_t b = static_cast<uint8_t>((HexValue(hex[i]) << 4) | HexValue(hex[i + 1]));
        if ((b == 'n' || b == 't') && IsEscapeByte(previous)) {
            out.SetLength(out.Length() - 1);  // the escape byte
            if (b == 't') {
                out.AppendByte(9);
            } else {
                if (writeCR) out.AppendByte(13);
                if (writeLF) out.AppendByte(10);
            }
            // Forgetting the escape byte keeps a following n or t literal: in "5C6E6E" the second
            // 6E is stored as it is instead of removing part of the line end just written.
            previous = 0;
            continue;
        }
        out.AppendByte(b);
        previous = b;
    }
}

// Removes the first pair of ESC units and everything between them; a lone ESC leaves the text
// alone. FindUnit counts in units and Delete in bytes, hence the doubling: ESCs at units 0 and 3
// delete 8 bytes from 0.
void GBufferStripLanguageEscape(GBuffer& text) {
    const int32_t first = text.FindUnit(kEsc, 0);
    if (first < 0) return;
    const int32_t second = text.FindUnit(kEsc, first + 1);
    if (second < 0) return;
    text.Delete(2 * first, 2 * (second - first + 1));
}

// Gives zero, one or two characters, depending on the current line-end setting.
void GLineEndString(GString& out) {
    char text[2];
    int32_t n = 0;
    if (GBufferWritesCR()) text[n++] = '\r';
    if (GBufferWritesLF()) text[n++] = '\n';
    out.Assign(text, n, GASCIIEncoding::Instance());
}

// Goes through a temporary GString, which ties the bytes to their encoding before they are
// converted to the Unicode one.
void GBufferFromEncoded(const char* text, const GEncoding* encoding, GBuffer& out) {
    const GString s(text, encoding);
    s.ConvertTo(out, GUnicodeEncoding::Instance());
}
