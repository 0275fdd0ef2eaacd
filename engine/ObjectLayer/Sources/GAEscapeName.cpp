/*
 * Converts names between raw bytes and PDF name text. Escaping looks each byte up in a table built
 * once: a null entry copies the byte, any other entry supplies the two digits after "#".
 * EscapeName sizes its buffer for the worst case, lets EscapeNameInto fill it and then trims it to
 * the bytes written. UnescapeName makes one pass over the text and keeps a "#" that it cannot read
 * as an escape.
 */
#include "GAEscapeName.h"

#include <cstring>

#include "GBuffer.h"
#include "GException.h"

namespace {

int32_t HexValue(uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    return -1;
}

}  // namespace

namespace {

// Per byte: 0 kept as it stands, else the digits its escape is written with.
struct NameEscapes {
    const char* digits[256];
    NameEscapes() {
        static const char kUpper[] = "0123456789ABCDEF";
        static const char kLower[] = "0123456789abcdef";
        static const char kEscaped[] = "\t\n\f\r #%()/<>[]{}";
        for (int32_t b = 0; b < 256; ++b) {
            digits[b] = nullptr;
            // The listed bytes are tested first: a line feed also lies below "!", and would
            // otherwise be written "#0a" instead of "#0A".
            if (b != 0 && std::memchr(kEscaped, b, sizeof(kEscaped) - 1))
                digits[b] = kUpper;
            else if (b < '!' || b > '~')
                digits[b] = kLower;
        }
    }
};

const NameEscapes kNameEscapes;

}  // namespace

int64_t EscapeNameInto(const uint8_t* bytes, int32_t length, char* out) {
    char* at = out;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t b = bytes[i];
        const char* digits = kNameEscapes.digits[b];
        if (!digits) {
            *at++ = static_cast<char>(b);
            continue;
        }
        *at++ = '#';
        *at++ = digits[b >> 4];
        *at++ = digits[b & 15];
    }
    return at - out;
}

void EscapeName(const GBuffer& bytes, GBuffer& out) {
    // Cleared before the input is read, so `out` must be a different buffer from `bytes`.
    out.Clear();
    if (bytes.IsEmpty()) return;
    const int64_t room = EscapedNameCapacity(bytes.Length());
    // The worst case is worked out in 64 bits and checked here, before the cast to int32_t could
    // lose anything.
    if (room > GBuffer::kMaxCapacity - 2) throw GMemoryException();
    out.SetLength(static_cast<int32_t>(room));
    out.SetLength(static_cast<int32_t>(
        EscapeNameInto(bytes.Data(), bytes.Length(), reinterpret_cast<char*>(out.Data()))));
}

void UnescapeName(const GBuffer& text, GBuffer& out) {
    const int32_t n = text.Length();
    int32_t i = 0;
    while (i < n) {
        const uint8_t b = text[i];
        if (b != '#') {
            out.AppendByte(b);
            ++i;
            continue;
        }
        // A "#" without a following digit stays; the next byte is read
        // afresh, so a second "#" may still begin an escape.
        if (i + 1 >= n || HexValue(text[i + 1]) < 0) {
            out.AppendByte('#');
            ++i;
            continue;
        }
        const int32_t high = HexValue(text[i + 1]);
        // The end of the text counts as a missing digit, so a final "#4" takes the same path as
        // "#4G".
        const int32_t low = i + 2 < n ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            // "#" and one digit stay; whatever follows is read afresh.
            out.AppendByte('#');
            out.AppendByte(text[i + 1]);
            // Only two bytes are consumed, so "#4#41" gives "#4" and then "A".
            i += 2;
            continue;
        }
        out.AppendByte(static_cast<uint8_t>(high * 16 + low));
        i += 3;
    }
}
