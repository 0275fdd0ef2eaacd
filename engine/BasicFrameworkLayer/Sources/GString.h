#pragma once
// The engine's text value: bytes together with a counted reference to the
// encoding in which they are read. Operations that meet two encodings never
// guess: both sides go through Unicode, and the result is Unicode. Character
// operations (insert, remove, find, case mapping, substitution) first turn
// the string into Unicode in place and then work in 16-bit units.
//
// Unicode text is UTF-16 in machine (little-endian) order without a
// byte-order mark; positions and counts of the character operations are in
// 16-bit units. A string without encoding holds no text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GBuffer.h"
#include "GDict.h"
#include "GTable.h"

class GEncoding;

class GString {
public:
    // Empty, without encoding.
    GString() : fEncoding(nullptr) {}
    // The bytes of the text up to its NUL, in ASCII.
    GString(const char* text);
    // Text of `encoding` up to its terminator (a zero unit for Unicode); a
    // null text gives an empty string. The bytes are brought into the
    // encoding's normal form, as for every constructor with an encoding.
    GString(const char* text, const GEncoding* encoding);
    GString(const void* data, int32_t length, const GEncoding* encoding);
    GString(const GBuffer& bytes, const GEncoding* encoding);
    GString(const std::string& text, const GEncoding* encoding);
    // Decimal text in ASCII.
    explicit GString(int32_t value);
    explicit GString(uint32_t value);
    explicit GString(int64_t value);
    // ASCII text of the value printed with the printf format; trailing zeros
    // of a fraction and then a bare '.' are dropped.
    GString(double value, const GBuffer& format);
    // As above with the format "%1.<precision>f" (precision 0 to 99).
    GString(double value, int32_t precision);
    GString(const GString& other);
    GString(GString&& other) noexcept;
    ~GString();

    GString& operator=(const GString& other);
    GString& operator=(GString&& other) noexcept;

    void Assign(const char* text, const GEncoding* encoding);
    void Assign(const void* data, int32_t length, const GEncoding* encoding);
    void Assign(const GBuffer& bytes, const GEncoding* encoding);
    void Assign(const std::string& text, const GEncoding* encoding);
    void SetInt(int32_t value);
    void SetUnsigned(uint32_t value);
    // At least `digits` digits, zero-padded.
    void SetInt(int32_t value, int32_t digits);
    void SetDouble(double value, const GBuffer& format);
    void SetDouble(double value, int32_t precision);
    // Length 0 and no encoding; the storage stays.
    void Clear();
    bool IsEmpty() const { return fBytes.IsEmpty(); }

    // The encoded bytes, their encoding (null for no text), the length in
    // bytes and, for Unicode text, in 16-bit units.
    const GBuffer& Bytes() const { return fBytes; }
    GEncoding* Encoding() const { return fEncoding; }
    int32_t ByteLength() const { return fBytes.Length(); }
    int32_t UnitLength() const { return fBytes.Length() / 2; }
    // The 16-bit unit at `index` (0 to UnitLength() - 1) of Unicode text.
    char16_t UnitAt(int32_t index) const;
    bool IsUnicode() const;

    // Writes the text converted to `target` into `out` and returns the
    // conversion status (kEncodingExact, kEncodingSubstituted, kEncodingMalformed).
    int32_t ConvertTo(GBuffer& out, const GEncoding* target) const;
    GBuffer Converted(const GEncoding* target) const;
    void ConvertToUnicode();
    std::string ToStdString(const GEncoding* target) const;

    // Equality of the text: same encoding object compares bytes, otherwise
    // the Unicode forms are compared.
    bool operator==(const GString& other) const;
    bool operator!=(const GString& other) const { return !(*this == other); }
    // Unsigned byte order of the Unicode forms (low byte of a unit first, so
    // not code-point order); a prefix sorts first.
    bool operator<(const GString& other) const;
    // operator< of the lower-cased forms.
    static bool LessNoCase(const GString& a, const GString& b);
    // Consistent with operator==: the byte hash of the Unicode form.
    uint32_t Hash() const;

    // Numbers read from the ASCII form of the text.
    int32_t ToInt() const;
    // Optional white space and sign, then decimal digits; the low 32 bits.
    int32_t ParseInt() const;
    double ToDouble() const;

    void Append(const GString& other);
    GString& operator+=(const GString& other) {
        Append(other);
        return *this;
    }

    void ToLower();
    void ToUpper();
    // Inserts before unit `index` (0 to the length; other indexes do nothing).
    void Insert(int32_t index, const GString& text);
    void Insert(int32_t index, char16_t unit);
    // Removes `count` units at `index`; a range reaching past the end is cut there.
    void Remove(int32_t index, int32_t count);
    // `count` units from `start`; -1 means to the end.
    GString Mid(int32_t start, int32_t count = -1);
    void Mid(GString& out, int32_t start, int32_t count);
    int32_t Find(const GString& pattern, int32_t start = 0);
    int32_t FindChar(char16_t unit, int32_t start = 0);
    int32_t FindFirstOf(const char16_t* units, int32_t count, int32_t start = 0);
    int32_t FindFirstNotOf(const char16_t* units, int32_t count, int32_t start = 0);
    // Last index not greater than `end` holding the unit, or -1.
    int32_t ReverseFindChar(char16_t unit, int32_t end);
    // Replaces every occurrence from `start` on; replaced text is not searched again.
    bool ReplaceAll(int32_t start, const GString& pattern, const GString& replacement);
    bool ReplaceChar(int32_t start, char16_t oldUnit, char16_t newUnit);
    // Escapes the text in place as the engine's text files quote it: TAB as
    // backslash "t", each line end (CR, LF, CR LF, LF CR) as backslash "n",
    // the double quote and the backslash with a backslash. The result is Unicode.
    void Escape();
    // CR, LF and CR LF each become the platform's line end; the result is Unicode.
    void NormaliseLineEnds();
    // Orders the texts by the collation of the user's default locale (the
    // process's default locale, which the environment gives): -1, 0 or 1.
    // Without caseSensitive, letters that differ only in case are equal.
    static int32_t LocaleCompare(const GString& a, const GString& b, bool caseSensitive);

    // Replaces the characters that no file name may hold, ':' '/' '\\' '*'
    // '?' '"' '<' '>' '|' (bit 0 to bit 8 of `mask` choose them; -1 all), by
    // `replacement`; whether it replaced any.
    static bool ReplaceForbiddenFileNameChars(GString& text, int32_t mask, char16_t replacement);

    // Placeholders "%1" to "%9" take the argument of that number, "%s" the
    // next argument in order; placeholders without argument stay as they
    // are, and arguments are inserted literally.
    void Substitute(const GTable<const GString*>& arguments);
    void Substitute(const GString& a1);
    void Substitute(const GString& a1, const GString& a2);
    void Substitute(const GString& a1, const GString& a2, const GString& a3);
    // Pointers to the arguments, ended by a null pointer.
    void SubstituteList(const GString* first, ...);

private:
    void SetEncoding(const GEncoding* encoding);
    void NormalizeBytes();
    // The text as ASCII bytes (empty without encoding).
    void ASCIIForm(GBuffer& out) const;
    void MapCase(bool upper);

    GBuffer fBytes;
    GEncoding* fEncoding;
};

GString operator+(const GString& a, const GString& b);

// Whether the bytes, read in `encoding`, convert to Unicode exactly. Encodings
// other than the engine's built-in text encodings are taken as valid.
bool GIsValidInEncoding(const GBuffer& bytes, const GEncoding* encoding);

// Byte copies between the engine's buffers and standard strings (by size,
// not up to a NUL).
GBuffer GBufferFromStdString(const std::string& text);
std::string GBufferToStdString(const GBuffer& bytes);

template <>
struct GDictTraits<GString> {
    static size_t Hash(const GString& key) { return key.Hash(); }
    static bool Equal(const GString& a, const GString& b) { return a == b; }
};
