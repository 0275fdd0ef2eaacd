/*
 * Supplies a date fixed by SOURCE_DATE_EPOCH, so that repeated runs can give identical output, or
 * GDate(true) when the variable is absent, empty or malformed.
 */
#include "GASaveStamp.h"

#include <cstdlib>
#include <ctime>

bool GASaveStampEpoch(int64_t& seconds) {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text) return false;
    int64_t value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        // Past the year 9999 a PDF date cannot be written.
        if (value > 253402300799 / 10) return false;
        value = value * 10 + (*c - '0');
    }
    if (value > 253402300799) return false;
    // Written only on success; every refusal leaves the caller's value alone.
    seconds = value;
    return true;
}

GDate GASaveStampNow() {
    int64_t seconds = 0;
    if (!GASaveStampEpoch(seconds)) return GDate(true);
    const std::time_t t = static_cast<std::time_t>(seconds);
    struct tm fields;
    if (!gmtime_r(&t, &fields)) return GDate(true);
    // tm_mon counts from 0 and tm_year from 1900, so 0 seconds gives day 1, month 1, year 1970.
    return GDate(fields.tm_mday, fields.tm_mon + 1, fields.tm_year + 1900, fields.tm_hour, fields.tm_min,
                 fields.tm_sec, 1, 0, 0);
}
