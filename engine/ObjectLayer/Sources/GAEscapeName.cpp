#include "GAEscapeName.h"

#include <cstring>

#include "GBuffer.h"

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
