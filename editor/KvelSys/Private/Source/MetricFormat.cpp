/*
 * Turns a quantity into text for the user: it converts the value to the target unit, writes the
 * number in the classic locale and appends the unit's abbreviation on request. Data sizes take a
 * path of their own, where the byte count can choose the unit and the decimals. The variant for a
 * category only looks up unit and precision, then hands over to the general one.
 */
#include "MetricFormat.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "QuantityManager.h"
#include "UnitRegistry.h"

namespace KvelSys {

namespace {

bool IsDataSize(const Unit& unit) { return unit.SameDimension(Unit::Byte()); }

// A whole number beyond the 64-bit range (or not a number) has no integer
// form: the largest integer of its sign stands in, never an undefined cast.
int64_t ToInt64(double value) {
    if (std::isnan(value)) return 0;
    // As a double this literal rounds up to 2^63, the first value that no longer fits, so the
    // comparison has to include equality.
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

Core::uni16string WriteNumber(double value, int32_t precision, bool plusSign) {
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    if (plusSign) stream << std::showpos;
    if (precision != 0) {
        // A negative precision (a category the manager lacks) writes no decimals.
        stream << std::fixed;
        stream.precision(precision > 0 ? precision : 0);
        stream << value;
    } else {
        // Passing through an integer also drops the sign of a negative zero: -0.4 rounds to -0.0
        // and is written as 0.
        stream << ToInt64(std::round(value));
    }
    const std::wstring text = stream.str();
    return Core::uni16string(text.begin(), text.end());
}

void AppendAbbreviation(Core::uni16string& text, const Unit& unit) {
    const UnitRegistry& registry = UnitRegistry::Instance();
    // A unit the registry does not know leaves the number standing alone.
    if (!registry.IsKnown(unit)) return;
    const Core::uni16string abbreviation = registry.GetAbbreviation(unit);
    if (abbreviation.empty()) return;
    const char16_t first = abbreviation[0];
    // Only a leading ASCII letter gets a space, so "mm" is set apart while "%" would follow the
    // number directly. The test against 128 also keeps the argument within what isalpha accepts.
    if (first < 128 && std::isalpha(static_cast<unsigned char>(first))) text += u' ';
    text += abbreviation;
}

}  // namespace

Core::uni16string FormatMetric(const Metric& quantity, const Unit& unit, int32_t precision, uint32_t flags) {
    if (!IsDataSize(unit)) {
        Core::uni16string text =
            WriteNumber(quantity.ConvertedTo(unit).GetValue(), precision, (flags & kMetricFormatPlusSign) != 0);
        if (flags & kMetricFormatAbbreviation) AppendAbbreviation(text, unit);
        return text;
    }
    Unit chosen = unit;
    int32_t decimals = precision;
    if (flags & kMetricFormatAutoDataSize) {
        const int64_t bytes = ToInt64(quantity.ConvertedTo(Unit::Byte()).GetValue());
        decimals = 0;
        chosen = Unit::Byte();
        // The limits are exclusive: 1024 bytes stay bytes, 1025 become kilobytes without decimals,
        // and 1048577 become megabytes with one. Fractions of a byte were already cut off, so
        // 1024.9 counts as 1024.
        if (bytes > 1073741824) {
            chosen = Unit::Gigabyte();
            decimals = 2;
        } else if (bytes > 1048576) {
            chosen = Unit::Megabyte();
            decimals = 1;
        } else if (bytes > 1024) {
            chosen = Unit::Kilobyte();
        }
    }
    Core::uni16string text = WriteNumber(quantity.ConvertedTo(chosen).GetValue(), decimals, false);
    if (flags & (kMetricFormatAbbreviation | kMetricFormatAutoDataSize)) AppendAbbreviation(text, chosen);
    return text;
}

Core::uni16string FormatMetricForQuantity(const Metric& quantity, const std::string& category, uint32_t flags) {
    const QuantityManager& manager = QuantityManager::Instance();
    return FormatMetric(quantity, manager.GetUnitOfQuantity(category), manager.GetPrecisionOfQuantity(category), flags);
}

}  // namespace KvelSys
