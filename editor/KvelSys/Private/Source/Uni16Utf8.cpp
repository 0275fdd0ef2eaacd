// UTF-8 of 16-bit texts, and URL escaping of byte texts.
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "Uni16String.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// One sequence of one to four bytes at `p`: overlong forms of one- to
// three-byte sequences are read as they always were (stored texts may hold
// them); a four-byte sequence must name a character beyond the BMP.
bool DecodeSequence(const unsigned char* p, uint32_t& character, int32_t& length) {
    if (p[0] < 0x80) {
        character = p[0];
        length = 1;
    } else if ((p[0] & 0xE0) == 0xC0 && IsContinuation(p[1])) {
        character = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
        length = 2;
    } else if ((p[0] & 0xF0) == 0xE0 && IsContinuation(p[1]) && IsContinuation(p[2])) {
        character = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        length = 3;
    } else if ((p[0] & 0xF8) == 0xF0 && IsContinuation(p[1]) && IsContinuation(p[2]) && IsContinuation(p[3])) {
        character = (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
        length = 4;
        return character >= 0x10000 && character <= 0x10FFFF;
    } else {
        return false;
    }
    return true;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool IsKeptByEscape(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.';
}

}  // namespace

int32_t Uni16ToUtf8(const char16_t* source, char* destination, int32_t size) {
    if (size < 1) return -1;
    const std::size_t length = KvelSys::Core::uni16char_traits::length(source);
    int32_t written = 0;
    for (std::size_t i = 0; i < length;) {
        UChar32 character;
        U16_NEXT(source, i, length, character);
        // A surrogate without its partner has no UTF-8 form of its own.
        if (U_IS_SURROGATE(character)) character = 0xFFFD;
        const int32_t n = U8_LENGTH(character);
        if (written + n + 1 > size) {
            destination[written] = 0;
            return -1;
        }
        U8_APPEND_UNSAFE(destination, written, character);
    }
    destination[written] = 0;
    return written;
}

int32_t Utf8ToUni16Buffer(const char* source, char16_t* destination, int32_t size) {
    if (size < 1) return -1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(source);
    int32_t written = 0;
    // The end of the input is its zero byte; a zero unit decoded from an
    // overlong form ends the text too, so that no unit behind it reaches
    // a caller that sees the text only up to its terminator.
    while (*p != 0) {
        uint32_t character;
        int32_t length;
        if (!DecodeSequence(p, character, length)) {
            destination[0] = 0;
            return -1;
        }
        p += length;
        if (character == 0) break;
        if (U_IS_LEAD(character)) {
            // Texts stored before characters beyond the BMP were written in
            // four bytes hold them as two three-byte surrogates: the pair
            // still reads as that character.
            uint32_t trail;
            int32_t trailLength;
            if (DecodeSequence(p, trail, trailLength) && U_IS_TRAIL(trail)) {
                character = U16_GET_SUPPLEMENTARY(character, trail);
                p += trailLength;
            }
        }
        if (U_IS_SURROGATE(character)) character = 0xFFFD;
        const int32_t units = U16_LENGTH(character);
        if (written + units >= size) {
            destination[0] = 0;
            return -1;
        }
        U16_APPEND_UNSAFE(destination, written, character);
    }
    destination[written] = 0;
    return written;
}

int32_t UrlEscape(const char* source, char* destination, int32_t size) {
    static const char kHex[] = "0123456789abcdef";
    if (size < 1) return -1;
    int32_t written = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(source); *p != 0; ++p) {
        const int32_t n = IsKeptByEscape(*p) ? 1 : 3;
        if (written + n + 1 > size) {
            destination[written] = 0;
            return -1;
        }
        if (n == 1) {
            destination[written++] = static_cast<char>(*p);
        } else {
            destination[written++] = '%';
            destination[written++] = kHex[*p >> 4];
            destination[written++] = kHex[*p & 0x0F];
        }
    }
    destination[written] = 0;
    return written;
}

int32_t UrlUnescape(const char* source, char* destination, int32_t size) {
    if (size < 1) return -1;
    int32_t written = 0;
    for (const char* p = source; *p != 0;) {
        char byte = *p;
        if (p[0] == '%' && p[1] == '%') {
            p += 2;
        } else if (p[0] == '%' && IsHexDigit(p[1]) && IsHexDigit(p[2])) {
            byte = static_cast<char>(HexValue(p[1]) << 4 | HexValue(p[2]));
            p += 3;
        } else {
            p += 1;
        }
        // The size holds the terminator as well.
        if (written + 1 >= size) {
            destination[written] = 0;
            return -1;
        }
        destination[written++] = byte;
    }
    destination[written] = 0;
    return written;
}

int32_t Uni16ToEscapedUtf8(const char16_t* source, char* destination, int32_t size) {
    if (size < 1) return -1;
    const std::size_t units = KvelSys::Core::uni16char_traits::length(source);
    if (units == 0) {
        destination[0] = 0;
        return 0;
    }
    std::vector<char> utf8;
    try {
        if (units > (static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) - 1) / 3) throw std::bad_alloc();
        utf8.resize(units * 3 + 1);
    } catch (const std::bad_alloc&) {
        destination[0] = 0;
        return -1;
    }
    if (Uni16ToUtf8(source, utf8.data(), static_cast<int32_t>(utf8.size())) < 0) {
        destination[0] = 0;
        return -1;
    }
    return UrlEscape(utf8.data(), destination, size);
}

int32_t EscapedUtf8ToUni16(const char* source, char16_t* destination, int32_t size) {
    if (size < 1) return -1;
    const std::size_t bytes = std::strlen(source);
    if (bytes == 0) {
        destination[0] = 0;
        return 0;
    }
    std::vector<char> utf8;
    try {
        if (bytes >= static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
        utf8.resize(bytes + 1);
    } catch (const std::bad_alloc&) {
        destination[0] = 0;
        return -1;
    }
    if (UrlUnescape(source, utf8.data(), static_cast<int32_t>(utf8.size())) < 0) {
        destination[0] = 0;
        return -1;
    }
    return Utf8ToUni16Buffer(utf8.data(), destination, size);
}
