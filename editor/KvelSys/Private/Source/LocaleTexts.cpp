/*
 * Writes dates, times and durations as text and reads durations back. Dates and times go through
 * ICU formatters made for the environment's locale, which is looked up afresh on each call. Each
 * value becomes an instant in universal time and is formatted in universal time too, so the
 * machine's time zone cannot shift it; only a combined stamp is first converted to local time.
 * Durations use a fixed form that does not depend on the locale.
 */
#include "LocaleTexts.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <boost/regex.hpp>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "Uni16Conversions.h"

namespace KvelSys {
namespace Locale {

namespace {

// The locale the environment asks for times: LC_ALL, then LC_TIME, then
// LANG, as the C library reads them; without one, or for "C" and "POSIX",
// the neutral English forms.
icu::Locale EnvironmentLocale() {
    // The first variable that is set and not empty decides alone: with LC_ALL=C and LANG=de_DE the
    // neutral forms are used. The codeset and modifier are cut off, so "de_DE.UTF-8" asks for
    // "de_DE".
    const char* names[] = {"LC_ALL", "LC_TIME", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale(value);
        const size_t cut = locale.find_first_of(".@");
        if (cut != std::string::npos) locale.erase(cut);
        if (locale.empty() || locale == "C" || locale == "POSIX") break;
        return icu::Locale(locale.c_str());
    }
    return icu::Locale("en_US_POSIX");
}

// The text of an instant (milliseconds since 1970, universal time) in the
// given form, read in universal time so the fields come back as given.
Core::uni16string FormatInstant(UDate instant, icu::DateFormat* formatter) {
    // ICU's factory functions return null when they cannot make a formatter; the text is then
    // empty.
    if (!formatter) return Core::uni16string();
    // The formatter takes ownership of the zone. Without this call it would use the default zone,
    // and a date at midnight could come out as the day before.
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"GMT")));
    icu::UnicodeString text;
    formatter->format(instant, text);
    return Core::uni16string(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
}

Core::uni16string PatternOf(icu::DateFormat* formatter) {
    // Only a SimpleDateFormat has a pattern; for another kind, or for null, the cast yields null
    // and the text is empty.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(formatter);
    if (!simple) return Core::uni16string();
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return Core::uni16string(reinterpret_cast<const char16_t*>(pattern.getBuffer()), pattern.length());
}

}  // namespace

Core::uni16string ShortDatePattern() {
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, EnvironmentLocale()));
    return PatternOf(formatter.get());
}

// Uses the medium form, the same one that FormatTime uses for kLong, so pattern and text agree.
Core::uni16string TimePattern() {
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, EnvironmentLocale()));
    return PatternOf(formatter.get());
}

Core::uni16string FormatDate(const Date& date, DateTimeFormat format) {
    if (!date.IsValid() || (format != kShort && format != kLong)) return Core::uni16string();
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString(u"GMT")), status);
    if (U_FAILURE(status)) return Core::uni16string();
    // Clears the current time that a new calendar holds, so that the instant is midnight of the
    // given day.
    calendar.clear();
    // ICU counts months from 0, so January is passed as 0.
    calendar.set(date.GetYear(), date.GetMonth() - 1, date.GetDay());
    const UDate instant = calendar.getTime(status);
    if (U_FAILURE(status)) return Core::uni16string();
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateInstance(
        format == kLong ? icu::DateFormat::kLong : icu::DateFormat::kShort, EnvironmentLocale()));
    return FormatInstant(instant, formatter.get());
}

Core::uni16string FormatTime(const Time& time, DateTimeFormat format) {
    if (!time.IsValid() || (format != kShort && format != kLong)) return Core::uni16string();
    // The locale's time with seconds is its medium form: its long form adds
    // the zone, which a time of day does not have.
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createTimeInstance(
        format == kLong ? icu::DateFormat::kMedium : icu::DateFormat::kShort, EnvironmentLocale()));
    // The value is taken as milliseconds after midnight on the first day of 1970: 3,600,000 reads
    // as one o'clock.
    return FormatInstant(static_cast<UDate>(time.GetValue()), formatter.get());
}

Core::uni16string FormatDateTime(const DateTime& stamp, DateTimeFormat dateFormat, DateTimeFormat timeFormat) {
    if (!stamp.IsValid()) return Core::uni16string();
    const DateTime local = DateTime::ConvertedCopy(stamp, false);
    Core::uni16string text = FormatDate(local.GetDate(), dateFormat);
    const Core::uni16string time = FormatTime(local.GetTime(), timeFormat);
    if (!time.empty()) {
        text += u' ';
        text += time;
    }
    return text;
}

// Both formats give the same text. 3725 seconds are 3725 / 3600 = 1 hour, 125 / 60 = 2 minutes and
// 5 seconds: "01:02:05".
Core::uni16string FormatDuration(const Duration& duration, DateTimeFormat format) {
    if (!duration.IsValid() || (format != kShort && format != kLong)) return Core::uni16string();
    const int32_t s = duration.GetValue();
    char text[40];
    std::snprintf(text, sizeof(text), "%02" PRId32 ":%02" PRId32 ":%02" PRId32, s / 3600, s % 3600 / 60, s % 60);
    return Core::uni16string(text, text + std::char_traits<char>::length(text));
}

// The groups are hours, minutes and seconds, and the optional ones fill from the right, so "90:5"
// has no hours and gives 90 * 60 + 5 = 5405 seconds.
Duration ParseDuration(const Core::uni16string& text) {
    static const boost::regex kDuration("^(?:(?:\\s*(\\d+)\\s*:)?\\s*(\\d+)\\s*:)?\\s*(\\d+)\\s*$");
    const std::string narrow = ::Uni16ToAnsi(text);
    boost::smatch groups;
    if (!boost::regex_match(narrow, groups, kDuration)) return Duration();
    static const int64_t kWeights[3] = {3600, 60, 1};
    int64_t total = 0;
    for (int i = 0; i < 3; ++i) {
        if (!groups[i + 1].matched) continue;
        int64_t number = 0;
        for (const char digit : std::string(groups[i + 1].first, groups[i + 1].second)) {
            number = number * 10 + (digit - '0');
            // Tested after each digit, so a long run of digits is refused before the 64-bit number
            // can overflow. The product with 3600 then fits as well.
            if (number > std::numeric_limits<int32_t>::max()) return Duration();
        }
        total += number * kWeights[i];
        if (total > std::numeric_limits<int32_t>::max()) return Duration();
    }
    return Duration(static_cast<int32_t>(total));
}

}  // namespace Locale
}  // namespace KvelSys
