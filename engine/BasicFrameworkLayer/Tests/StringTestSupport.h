#pragma once
// Conversions that the tests use to write and to read the engine's texts,
// byte buffers and paths as plain std::string and UTF-16 literals, and short
// names for the encodings they use most.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"

namespace strtest {

inline GASCIIEncoding* Ascii() { return GASCIIEncoding::Instance(); }
inline GUnicodeEncoding* Unicode() { return GUnicodeEncoding::Instance(); }
inline GWinAnsiEncoding* WinAnsi() { return GWinAnsiEncoding::Instance(); }
inline GUTF8Encoding* UTF8() { return GUTF8Encoding::Instance(); }

// The text as UTF-8.
inline std::string Utf8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// The same, with an empty string for the empty text.
inline std::string Str(const GString& text) { return text.IsEmpty() ? std::string() : Utf8(text); }

// A text from UTF-8 (or ASCII) bytes.
inline GString U8(const std::string& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

// A text from ASCII bytes.
inline GString A(const char* ascii) { return GString(ascii, GASCIIEncoding::Instance()); }

// A Unicode text from UTF-16 units.
inline GString U16(const std::u16string& units) {
    return GString(units.data(), static_cast<int32_t>(2 * units.size()), GUnicodeEncoding::Instance());
}

// The bytes of a buffer, and a buffer of bytes (from a string or a list).
inline std::string Str(const GBuffer& b) {
    return b.Length() > 0 ? std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()))
                          : std::string();
}

inline std::vector<uint8_t> BytesOf(const GBuffer& b) { return std::vector<uint8_t>(b.Data(), b.Data() + b.Length()); }

inline GBuffer BufferOf(const std::string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }

inline GBuffer Buf(std::initializer_list<uint8_t> bytes) {
    const std::vector<uint8_t> v(bytes);
    return GBuffer(v.data(), static_cast<int32_t>(v.size()));
}

// A buffer of UTF-16 units in this machine's byte order, and the units of
// such a buffer.
inline GBuffer Units(const std::u16string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size() * 2)); }

inline std::u16string UnitsOf(const GBuffer& b) {
    return std::u16string(reinterpret_cast<const char16_t*>(b.Data()), b.Length() / 2);
}

// The text converted to Unicode, as UTF-16 units.
inline std::u16string UnitsOf(const GString& s) { return UnitsOf(s.Converted(GUnicodeEncoding::Instance())); }

// A path from its UTF-8 text, and the text of a path.
inline GPathName PathOf(const std::string& text) { return GPathName(GString(text, GUTF8Encoding::Instance())); }

inline std::string TextOf(const GPathName& path) { return path.GetString().ToStdString(GUTF8Encoding::Instance()); }

}  // namespace strtest
