/*
 * Turns typed text into dates and durations, and seconds back into text, by the separators and
 * field order of the locale's patterns. The locale versions fetch the pattern or separator and
 * hand it to the variants that take it as an argument, which do the parsing. Dates are read
 * leniently, with missing numbers left at 0, while a duration with a stray character is refused as
 * a whole.
 */
#include "KvelUILocaleTexts.h"

#include <algorithm>
#include <limits>

#include "Clock.h"
#include "LocaleTexts.h"
#include "Uni16Conversions.h"

namespace KvelUI {

namespace {

using KvelSys::Core::uni16string;

// Patterns are read as the platform hands them over: 16 characters at most.
constexpr size_t kLocalePatternLength = 16;
// Dates typed are read up to 128 characters.
constexpr size_t kLocaleDateTextLength = 128;

// Only the first 16 characters count. "HH:mm:ss" with the time letters gives ':', "dd.MM.yyyy"
// with the date letters gives '.'.
char16_t FirstNonFieldCharacter(const uni16string& pattern, const char16_t* letters, char16_t fallback) {
    const uni16string head = pattern.substr(0, kLocalePatternLength);
    for (const char16_t c : head) {
        bool letter = false;
        for (const char16_t* l = letters; *l; ++l) letter = letter || c == *l;
        if (!letter) return c;
    }
    return fallback;
}

// One "%d" of a scan: white space, an optional sign and digits; values past
// the 32-bit range saturate instead of overflowing.
bool ScanDateNumber(const std::string& text, size_t& at, int32_t& number) {
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    // p runs ahead and at follows only once a digit was found, so a lone sign is not consumed.
    size_t p = at;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (p >= text.size() || text[p] < '0' || text[p] > '9') return false;
    // Capped at 2^32 after each digit, the value times ten still fits 64 bits; the cap lies beyond
    // both 32-bit limits, so the clamp below still saturates.
    int64_t value = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
        value = std::min<int64_t>(value * 10 + (text[p] - '0'), int64_t(1) << 32);
    if (negative) value = -value;
    number = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()),
                                                    std::numeric_limits<int32_t>::min()));
    at = p;
    return true;
}

}  // namespace

char16_t LocaleTimeSeparator() { return FirstNonFieldCharacter(KvelSys::Locale::TimePattern(), u" Hhmst", u':'); }

char16_t LocaleDateSeparator() { return FirstNonFieldCharacter(KvelSys::Locale::ShortDatePattern(), u" DMYdmy", u'/'); }

void ParseLocaleDate(const uni16string& text, KvelSys::DateTime& date) {
    ParseDateInPattern(text, KvelSys::Locale::ShortDatePattern(), LocaleDateSeparator(), date);
}

void ParseDateInPattern(const uni16string& text, const uni16string& pattern, char16_t separator,
                        KvelSys::DateTime& date) {
    const std::string narrow = Uni16ToAnsi(text.substr(0, kLocaleDateTextLength));
    const std::string sep = Uni16ToAnsi(uni16string(1, separator));
    int32_t numbers[3] = {0, 0, 0};
    size_t at = 0;
    // A missing separator or number ends the scan, and the numbers read before it stay.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (narrow.compare(at, sep.size(), sep) != 0) break;
            at += sep.size();
        }
        if (!ScanDateNumber(narrow, at, numbers[i])) break;
    }
    int32_t day = 0, month = 0, year = 0;
    bool hasDay = false, hasMonth = false, hasYear = false;
    // Counts the fields in the order the pattern names them. Each field is taken once, so the
    // index stays within the three numbers. "24.12.2023" with "dd.MM.yyyy" and "12/24/2023" with
    // "M/d/yyyy" both give day 24, month 12.
    int next = 0;
    for (const char16_t c : pattern.substr(0, kLocalePatternLength)) {
        if ((c == u'D' || c == u'd') && !hasDay) {
            hasDay = true;
            day = numbers[next++];
        } else if ((c == u'M' || c == u'm') && !hasMonth) {
            hasMonth = true;
            month = numbers[next++];
        } else if ((c == u'Y' || c == u'y') && !hasYear) {
            hasYear = true;
            year = numbers[next++];
        }
    }
    date = KvelSys::DateTime(KvelSys::Date(year, month, day), KvelSys::Time(0, 0, 0, 0), false);
}

int32_t ParseDuration(const uni16string& text, int32_t& seconds) {
    return ParseDurationWith(text, LocaleTimeSeparator(), seconds);
}

int32_t ParseDurationWith(const uni16string& text, char16_t separator, int32_t& seconds) {
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    size_t at = 0;
    while (at < text.size() && text[at] == u' ') ++at;
    // Holds the finished fields in the unit of the next one. "1:30:15" makes it (0 + 1) * 60 = 60,
    // then (60 + 30) * 60 = 5400, and adding 15 gives 5415 seconds.
    int64_t total = 0;
    int64_t number = 0;
    int separators = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (c >= u'0' && c <= u'9') {
            number = number * 10 + (c - u'0');
            // Tested after each digit, as the total is after each separator, so the 64-bit
            // arithmetic cannot overflow first.
            if (number > kLimit) return -1;
        } else if (c == separator) {
            if (++separators == 3) return -1;
            total = (total + number) * 60;
            number = 0;
            if (total > kLimit) return -1;
        } else if (c == u' ') {
            break;
        } else {
            return -1;
        }
    }
    int64_t result;
    // The unit of the last field depends on the separators seen: "2" is 2 * 3600 = 7200 seconds,
    // "1:30" is (60 + 30) * 60 = 5400.
    if (separators == 0)
        result = number * 3600;
    else if (separators == 1)
        result = (total + number) * 60;
    else
        result = total + number;
    if (result > kLimit) return -1;
    seconds = static_cast<int32_t>(result);
    return static_cast<int32_t>(at);
}

void FormatDuration(int32_t seconds, uni16string& text) {
    text.clear();
    if (seconds < 0 || seconds >= 24 * 3600) return;
    // 5415 seconds split into 1 hour, 1815 / 60 = 30 minutes and 15 seconds.
    text = KvelSys::Locale::FormatTime(KvelSys::Time(seconds / 3600, seconds % 3600 / 60, seconds % 60, 0),
                                       KvelSys::Locale::kLong);
}

}  // namespace KvelUI
