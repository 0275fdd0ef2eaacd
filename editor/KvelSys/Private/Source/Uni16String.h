#pragma once
// The editor framework's text: strings of 16-bit code units (UTF-16 as stored,
// every unit handled on its own, surrogate pairs never joined), and routines
// on zero-terminated 16-bit texts in buffers that the caller supplies.
//
// Buffer routines: a size counts units (16-bit buffers) or bytes (8-bit
// buffers) and includes the terminator. A routine returns what it wrote,
// without the terminator, or -1 for failure; whatever it wrote is
// terminated, also on failure, and it never writes past the size. A size
// below 1 leaves no room even for the terminator: nothing is written and
// the routine fails.
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <ios>
#include <string>

namespace KvelSys {
namespace Core {

// Units compare by their unsigned value, never by collation.
struct uni16char_traits {
    typedef char16_t char_type;
    // Wide enough for a value outside the unit range: the end of a stream.
    typedef int32_t int_type;
    typedef std::streamoff off_type;
    typedef std::u16streampos pos_type;
    typedef std::mbstate_t state_type;

    static void assign(char_type& to, const char_type& from) noexcept { to = from; }
    static constexpr bool eq(char_type a, char_type b) noexcept { return a == b; }
    static constexpr bool lt(char_type a, char_type b) noexcept { return a < b; }
    // At most n units, stopping also at the first zero unit of either side:
    // 0 when they agree, else the difference of the first pair that differs.
    static int compare(const char_type* a, const char_type* b, std::size_t n) noexcept;
    // Units before the first zero.
    static std::size_t length(const char_type* text) noexcept;
    static const char_type* find(const char_type* text, std::size_t n, const char_type& unit) noexcept;
    static char_type* move(char_type* to, const char_type* from, std::size_t n) noexcept;
    static char_type* copy(char_type* to, const char_type* from, std::size_t n) noexcept;
    static char_type* assign(char_type* to, std::size_t n, char_type unit) noexcept;
    static constexpr int_type eof() noexcept { return -1; }
    static constexpr int_type not_eof(int_type c) noexcept { return c == eof() ? 0 : c; }
    static constexpr char_type to_char_type(int_type c) noexcept { return static_cast<char_type>(c); }
    static constexpr int_type to_int_type(char_type c) noexcept { return static_cast<int_type>(c); }
    static constexpr bool eq_int_type(int_type a, int_type b) noexcept { return a == b; }
};

typedef std::basic_string<char16_t, uni16char_traits> uni16string;

// 0 when equal, 1 when a sorts before b, 2 when after. Flag 1 compares the
// simple upper-case mappings of the units; flags 2 and 4 are not supported
// and give -1 without comparing.
int32_t CompareUni16(const char16_t* a, const char16_t* b, uint32_t flags);

// Copies mapped unit by unit (simple case mapping); the copy ends at the
// first zero unit.
uni16string ToUpper(const uni16string& text);
uni16string ToLower(const uni16string& text);
// Without leading and trailing spaces, tabs, carriage returns and line feeds.
uni16string Trim(const uni16string& text);
// Every occurrence of `search`, from the left and never overlapping,
// replaced; replacements take no part in later matches. An empty search
// gives an unchanged copy.
uni16string ReplaceAll(const uni16string& text, const uni16string& search, const uni16string& replacement);
void ReplaceAllInPlace(uni16string& text, const uni16string& search, const uni16string& replacement);
// Whether the texts match, "*" (any run) and "?" (one unit) allowed on both
// sides; a wildcard right behind a backslash is an ordinary unit. Flag 1
// compares upper-case mappings. Each text counts up to its first zero unit.
bool MatchWildcards(const uni16string& a, const uni16string& b, uint32_t flags);
// Decimal text, "-" in front of a negative value.
uni16string IntToUni16(int32_t value);

}  // namespace Core
}  // namespace KvelSys

// Copies the source with its terminator; its length.
int32_t Uni16Copy(char16_t* destination, const char16_t* source);
// At most size - 1 units, terminated; the number copied.
int32_t Uni16CopyBounded(char16_t* destination, const char16_t* source, int32_t size);
// As Uni16Copy, for areas that overlap.
int32_t Uni16Move(char16_t* destination, const char16_t* source);
// At most n units (up to the source's zero), then the terminator, for areas
// that overlap either way; the number copied. The destination holds n + 1.
int32_t Uni16MoveBounded(char16_t* destination, const char16_t* source, int32_t n);
// Appends the source behind the destination's text; the new length.
int32_t Uni16Append(char16_t* destination, const char16_t* source);
// 0 when equal, else the difference of the first units that differ (a
// prefix sorts lower).
int32_t Uni16Compare(const char16_t* a, const char16_t* b);
// The first occurrence of the unit among the first n units (up to the
// zero); null when absent, and for the zero unit.
const char16_t* Uni16FindChar(const char16_t* text, char16_t unit, int32_t n);

// Searches answer an index in units, -1 when absent. Flag 1 ignores the case
// of the ASCII letters; flag 8 of Uni16Find looks for the last occurrence.
// An empty pattern is found first at 0, and last at the text's last unit (-1
// in an empty text).
int32_t Uni16Find(const char16_t* text, const char16_t* pattern, uint32_t flags);
int32_t Uni16FindReverse(const char16_t* text, const char16_t* pattern, uint32_t flags);
int32_t Uni16FindNoCase(const char16_t* text, const char16_t* pattern);
int32_t Uni16FindLast(const char16_t* text, const char16_t* pattern);
int32_t Uni16FindLastNoCase(const char16_t* text, const char16_t* pattern);

// Simple case mapping of every unit, in place; the length.
int32_t Uni16ToUpperInPlace(char16_t* text);
int32_t Uni16ToLowerInPlace(char16_t* text);
// The text is kept as it is (no composition); its length.
int32_t Uni16Compose(char16_t* text);
// Replaces every occurrence of `search` in the text held by a buffer of
// `capacity` units; the number of replacements. -1, text unchanged, when the
// grown text and its terminator would not fit, or when the buffer holds no
// terminated text. An empty search replaces nothing.
int32_t Uni16ReplaceAllInBuffer(char16_t* text, int32_t capacity, const char16_t* search,
                                const char16_t* replacement);

// UTF-8: a surrogate pair in one four-byte sequence, a surrogate without its
// partner as U+FFFD, never more than three bytes a unit; -1 when the bytes
// and the terminator do not fit, the whole characters that fitted then kept.
int32_t Uni16ToUtf8(const char16_t* source, char* destination, int32_t size);
// Sequences of one to four bytes (overlong forms of the shorter ones
// accepted), a four-byte one as a surrogate pair; two three-byte surrogates
// that form a pair are that pair, any other surrogate is U+FFFD; a decoded
// zero unit ends the text. Never more units than bytes. -1, destination
// empty, for any other byte, a truncated sequence or too small a destination.
int32_t Utf8ToUni16Buffer(const char* source, char16_t* destination, int32_t size);
// ASCII letters, digits and "." kept, every other byte as "%" and two
// lower-case hex digits.
int32_t UrlEscape(const char* source, char* destination, int32_t size);
// "%%" gives "%", "%" and two hex digits the byte, everything else itself.
int32_t UrlUnescape(const char* source, char* destination, int32_t size);
int32_t Uni16ToEscapedUtf8(const char16_t* source, char* destination, int32_t size);
int32_t EscapedUtf8ToUni16(const char* source, char16_t* destination, int32_t size);

// Code pages by number (1252, 28591, ...; 0 is the system code page).
// Units without a byte in the code page become "?". The bytes written; 0
// when the source has more units than the size, when the converted text and
// its terminator do not fit or the conversion fails (destination empty), and
// for an empty source.
int32_t Uni16ToCodePage(const char16_t* source, char* destination, uint32_t codePage, int32_t size);
// The system code page is Windows-1252 on every machine.
int32_t Uni16ToAnsiBuffer(const char16_t* source, char* destination, int32_t size);
// From the system code page; 0, nothing written, when the converted text and
// its terminator would not fit; 0 and an empty destination when the
// conversion fails; otherwise the units written.
int32_t AnsiToUni16Buffer(const char* source, char16_t* destination, int32_t size);
// The same from ISO 8859-1.
int32_t Latin1ToUni16Buffer(const char* source, char16_t* destination, int32_t size);
// AnsiToUni16Buffer on every byte of the string.
int32_t AnsiStringToUni16Buffer(const std::string& source, char16_t* destination, int32_t size);
