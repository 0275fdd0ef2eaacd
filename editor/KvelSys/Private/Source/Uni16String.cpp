/*
 * Supplies the character operations of the 16-bit string type and the functions that copy,
 * compare, search, map and replace in zero-terminated buffers or whole strings. The buffer
 * searches and the buffer replacement rest on MatchesAt, while case conversion and CompareUni16
 * rest on ICU's one-to-one mappings. The two treat case differently: the searches fold ASCII
 * letters only. Copy functions without a size leave it to the caller to provide room for the text
 * and its terminator.
 */
#include "Uni16String.h"

#include <unicode/uchar.h>

#include <cstring>
#include <vector>

#include "NumberText.h"

namespace KvelSys {
namespace Core {

// Stops at a zero that both texts share, so units behind it do not count. The difference of two
// 16-bit values fits an int and orders units as unsigned numbers.
int uni16char_traits::compare(const char_type* a, const char_type* b, std::size_t n) noexcept {
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
        if (a[i] == 0) break;
    }
    return 0;
}

std::size_t uni16char_traits::length(const char_type* text) noexcept {
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

const uni16char_traits::char_type* uni16char_traits::find(const char_type* text, std::size_t n,
                                                          const char_type& unit) noexcept {
    for (std::size_t i = 0; i < n; ++i)
        if (text[i] == unit) return text + i;
    return nullptr;
}

uni16char_traits::char_type* uni16char_traits::move(char_type* to, const char_type* from, std::size_t n) noexcept {
    // memmove allows the ranges to overlap, which copy below does not; the length test keeps null
    // pointers of empty ranges away from it.
    if (n != 0) std::memmove(to, from, n * sizeof(char_type));
    return to;
}

uni16char_traits::char_type* uni16char_traits::copy(char_type* to, const char_type* from, std::size_t n) noexcept {
    if (n != 0) std::memcpy(to, from, n * sizeof(char_type));
    return to;
}

uni16char_traits::char_type* uni16char_traits::assign(char_type* to, std::size_t n, char_type unit) noexcept {
    for (std::size_t i = 0; i < n; ++i) to[i] = unit;
    return to;
}

}  // namespace Core
}  // namespace KvelSys

namespace {

using KvelSys::Core::uni16char_traits;
using KvelSys::Core::uni16string;

int32_t Length(const char16_t* text) { return static_cast<int32_t>(uni16char_traits::length(text)); }

// Simple case mapping: one unit to one unit. A unit whose mapping lies
// outside the 16-bit range (none does today) keeps its value.
char16_t MapUnit(char16_t unit, UChar32 (*map)(UChar32)) {
    // Surrogates are mapped one by one and stay as they are, and a letter without a one-unit
    // counterpart is kept: U+00DF remains itself in upper case.
    const UChar32 mapped = map(unit);
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

char16_t UpperUnit(char16_t unit) { return MapUnit(unit, u_toupper); }
char16_t LowerUnit(char16_t unit) { return MapUnit(unit, u_tolower); }

// Serves the searches, so U+00C9 and U+00E9 differ there although CompareUni16 with flag 1 finds
// them equal.
char16_t FoldAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit; }

// Reads patternLength units without looking for the end of text, so the caller must have checked
// that they exist.
bool MatchesAt(const char16_t* text, const char16_t* pattern, int32_t patternLength, bool noCase) {
    for (int32_t i = 0; i < patternLength; ++i) {
        const char16_t t = text[i];
        const char16_t p = pattern[i];
        if (noCase ? FoldAscii(t) != FoldAscii(p) : t != p) return false;
    }
    return true;
}

// An empty pattern is found at 0, even in an empty text; a pattern longer than the text skips the
// loop and gives -1.
int32_t FindFirst(const char16_t* text, const char16_t* pattern, bool noCase) {
    const int32_t textLength = Length(text);
    const int32_t patternLength = Length(pattern);
    for (int32_t start = 0; start + patternLength <= textLength; ++start)
        if (MatchesAt(text + start, pattern, patternLength, noCase)) return start;
    return -1;
}

// Scans down from the last start that fits: bc in abcabc is tried at 6 - 2 = 4 and found there. An
// empty pattern gives the index of the last unit, and an empty text gives -1 whatever the pattern.
int32_t FindLast(const char16_t* text, const char16_t* pattern, bool noCase) {
    const int32_t textLength = Length(text);
    const int32_t patternLength = Length(pattern);
    if (textLength == 0) return -1;
    if (patternLength == 0) return textLength - 1;
    for (int32_t start = textLength - patternLength; start >= 0; --start)
        if (MatchesAt(text + start, pattern, patternLength, noCase)) return start;
    return -1;
}

int32_t MapInPlace(char16_t* text, char16_t (*map)(char16_t)) {
    int32_t n = 0;
    for (; text[n] != 0; ++n) text[n] = map(text[n]);
    return n;
}

uni16string MapCopy(const uni16string& text, char16_t (*map)(char16_t)) {
    uni16string result(text.c_str());
    for (char16_t& unit : result) unit = map(unit);
    return result;
}

bool IsTrimmed(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n'; }

}  // namespace

// The ranges must not overlap, as memcpy is used; Uni16Move is the form for overlapping ones. The
// terminator is copied but not counted in the result.
int32_t Uni16Copy(char16_t* destination, const char16_t* source) {
    const int32_t n = Length(source);
    std::memcpy(destination, source, (static_cast<std::size_t>(n) + 1) * sizeof(char16_t));
    return n;
}

// The size includes the terminator: abcdef with a size of 4 leaves abc and returns 3.
int32_t Uni16CopyBounded(char16_t* destination, const char16_t* source, int32_t size) {
    if (size < 1) return 0;
    int32_t n = 0;
    for (; n < size - 1 && source[n] != 0; ++n) destination[n] = source[n];
    destination[n] = 0;
    return n;
}

int32_t Uni16Move(char16_t* destination, const char16_t* source) {
    const int32_t n = Length(source);
    std::memmove(destination, source, (static_cast<std::size_t>(n) + 1) * sizeof(char16_t));
    return n;
}

// Here n excludes the terminator, so the destination needs n + 1 units: abcdef with an n of 3
// writes four.
int32_t Uni16MoveBounded(char16_t* destination, const char16_t* source, int32_t n) {
    int32_t count = 0;
    while (count < n && source[count] != 0) ++count;
    std::memmove(destination, source, static_cast<std::size_t>(count) * sizeof(char16_t));
    // Written after the move, since with overlapping ranges it could otherwise destroy a source
    // unit.
    destination[count] = 0;
    return count;
}

int32_t Uni16Append(char16_t* destination, const char16_t* source) {
    const int32_t start = Length(destination);
    return start + Uni16Copy(destination + start, source);
}

int32_t Uni16Compare(const char16_t* a, const char16_t* b) {
    int32_t i = 0;
    while (a[i] != 0 && a[i] == b[i]) ++i;
    return static_cast<int32_t>(a[i]) - static_cast<int32_t>(b[i]);
}

// Returns 0 for equal texts, 1 when a sorts first, 2 when b does, and -1 for flags 2 or 4. Flag 1
// compares upper-case forms: a against B gives 1 with it, and 2 without it because 0x61 is above
// 0x42.
int32_t KvelSys::Core::CompareUni16(const char16_t* a, const char16_t* b, uint32_t flags) {
    if (flags & (2u | 4u)) return -1;
    const bool noCase = (flags & 1u) != 0;
    for (int32_t i = 0;; ++i) {
        const char16_t x = noCase ? UpperUnit(a[i]) : a[i];
        const char16_t y = noCase ? UpperUnit(b[i]) : b[i];
        if (x != y) return x < y ? 1 : 2;
        if (x == 0) return 0;
    }
}

const char16_t* Uni16FindChar(const char16_t* text, char16_t unit, int32_t n) {
    if (unit == 0) return nullptr;
    for (int32_t i = 0; i < n && text[i] != 0; ++i)
        if (text[i] == unit) return text + i;
    return nullptr;
}

// Flag 1 ignores ASCII case and flag 8 asks for the last occurrence; other bits have no effect.
int32_t Uni16Find(const char16_t* text, const char16_t* pattern, uint32_t flags) {
    const bool noCase = (flags & 1u) != 0;
    return (flags & 8u) ? FindLast(text, pattern, noCase) : FindFirst(text, pattern, noCase);
}

int32_t Uni16FindReverse(const char16_t* text, const char16_t* pattern, uint32_t flags) {
    return FindLast(text, pattern, (flags & 1u) != 0);
}

int32_t Uni16FindNoCase(const char16_t* text, const char16_t* pattern) { return FindFirst(text, pattern, true); }
int32_t Uni16FindLast(const char16_t* text, const char16_t* pattern) { return FindLast(text, pattern, false); }
int32_t Uni16FindLastNoCase(const char16_t* text, const char16_t* pattern) { return FindLast(text, pattern, true); }

int32_t Uni16ToUpperInPlace(char16_t* text) { return MapInPlace(text, UpperUnit); }
int32_t Uni16ToLowerInPlace(char16_t* text) { return MapInPlace(text, LowerUnit); }

int32_t Uni16Compose(char16_t* text) { return Length(text); }

// Returns the number of replacements, or -1 with the text unchanged when no terminator lies within
// capacity or the result would not fit. The capacity counts units including the terminator.
int32_t Uni16ReplaceAllInBuffer(char16_t* text, int32_t capacity, const char16_t* search,
                                const char16_t* replacement) {
    if (capacity < 1) return -1;
    int32_t length = 0;
    while (length < capacity && text[length] != 0) ++length;
    if (length == capacity) return -1;
    const int32_t searchLength = Length(search);
    if (searchLength == 0 || searchLength > length) return 0;
    const int32_t replacementLength = Length(replacement);

    // The occurrences first: the grown text must fit before anything moves.
    std::vector<int32_t> starts;
    for (int32_t at = 0; at + searchLength <= length;) {
        if (MatchesAt(text + at, search, searchLength, false)) {
            starts.push_back(at);
            // Occurrences do not overlap: aa in aaa is counted once, at 0.
            at += searchLength;
        } else {
            ++at;
        }
    }
    if (starts.empty()) return 0;
    // Computed in 64 bits so that many growing replacements cannot overflow. Replacing b by xyz in
    // abcabc gives 6 + 2 * (3 - 1) = 10, which needs a capacity of 11.
    const int64_t grown =
        length + static_cast<int64_t>(starts.size()) * (static_cast<int64_t>(replacementLength) - searchLength);
    if (grown + 1 > capacity) return -1;

    // Assembled apart from text, because a longer replacement would overwrite units still to be
    // read.
    std::vector<char16_t> result;
    result.reserve(static_cast<std::size_t>(grown) + 1);
    int32_t from = 0;
    for (int32_t start : starts) {
        result.insert(result.end(), text + from, text + start);
        result.insert(result.end(), replacement, replacement + replacementLength);
        from = start + searchLength;
    }
    result.insert(result.end(), text + from, text + length);
    result.push_back(0);
    std::memcpy(text, result.data(), result.size() * sizeof(char16_t));
    return static_cast<int32_t>(starts.size());
}

namespace KvelSys {
namespace Core {

uni16string ToUpper(const uni16string& text) { return MapCopy(text, UpperUnit); }
uni16string ToLower(const uni16string& text) { return MapCopy(text, LowerUnit); }

uni16string Trim(const uni16string& text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && IsTrimmed(text[first])) ++first;
    while (end > first && IsTrimmed(text[end - 1])) --end;
    return text.substr(first, end - first);
}

uni16string ReplaceAll(const uni16string& text, const uni16string& search, const uni16string& replacement) {
    // An empty search would be found at the same place again and again, and the loop would not
    // end.
    if (search.empty()) return text;
    uni16string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(search); at != uni16string::npos; at = text.find(search, from)) {
        result.append(text, from, at - from);
        result += replacement;
        // The next search begins behind the occurrence in the original text, so inserted
        // replacements are not searched: a by aa in ba gives baa.
        from = at + search.size();
    }
    result.append(text, from, uni16string::npos);
    return result;
}

void ReplaceAllInPlace(uni16string& text, const uni16string& search, const uni16string& replacement) {
    text = ReplaceAll(text, search, replacement);
}

uni16string IntToUni16(int32_t value) {
    // The longest value, -2147483648, takes 11 units and the terminator.
    char16_t digits[12];
    const int32_t n = IntToUni16Buffer(value, digits);
    return uni16string(digits, static_cast<std::size_t>(n));
}

}  // namespace Core
}  // namespace KvelSys
