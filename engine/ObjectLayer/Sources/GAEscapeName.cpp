#include "GAEscapeName.h"

#include <cstring>

#include "GBuffer.h"

namespace {

int32_t HexValue(uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    return -1;
}

}  // namespace

void EscapeName(const GBuffer& bytes, GBuffer& out) {
    static const char kUpper[] = "0123456789ABCDEF";
    static const char kLower[] = "0123456789abcdef";
    static const char kEscaped[] = "\t\n\f\r #%()/<>[]{}";
    out.Clear();
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        const uint8_t b = bytes[i];
        const char* digits = nullptr;
        if (b != 0 && std::memchr(kEscaped, b, sizeof(kEscaped) - 1))
            digits = kUpper;
        else if (b < '!' || b > '~')
            digits = kLower;
        if (!digits) {
            out.AppendByte(b);
            continue;
        }
        out.AppendByte('#');
        out.AppendByte(static_cast<uint8_t>(digits[b >> 4]));
        out.AppendByte(static_cast<uint8_t>(digits[b & 15]));
    }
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
        const int32_t low = i + 2 < n ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            // "#" and one digit stay; whatever follows is read afresh.
            out.AppendByte('#');
            out.AppendByte(text[i + 1]);
            i += 2;
            continue;
        }
        out.AppendByte(static_cast<uint8_t>(high * 16 + low));
        i += 3;
    }
}
