#include "GOPDFDateString.h"

#include <cmath>
#include <cstdio>
#include <typeinfo>

void FormatPDFDate(std::u16string& result, const GODateTime& dateTime) {
    const double offset = dateTime.utcOffsetSeconds;
    const double magnitude = std::fabs(offset);
    if (!(magnitude <= 2147483647.0)) throw std::bad_cast();
    const int32_t whole = static_cast<int32_t>(magnitude);
    const int32_t hours = static_cast<int32_t>(magnitude / 3600);
    const int32_t minutes = ((whole - hours * 3600) % 3600) / 60;
    const char sign = offset > 0 ? '+' : offset < 0 ? '-' : 'Z';
    char text[96];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d%c%02d'%02d'", dateTime.year, dateTime.month,
                  dateTime.day, dateTime.hours, dateTime.minutes, dateTime.seconds, sign, hours, minutes);
    result.clear();
    for (const char* c = text; *c; ++c) result.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
}
