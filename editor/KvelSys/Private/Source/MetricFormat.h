#pragma once
// Quantities written for the user: in a chosen unit with a chosen number of
// decimals, optionally with the unit's abbreviation. Data sizes can choose
// bytes, kilobytes, megabytes or gigabytes by themselves.
#include <cstdint>
#include <string>

#include "Metric.h"
#include "Uni16String.h"

namespace KvelSys {

enum MetricFormatFlags : uint32_t {
    kMetricFormatPlusSign = 1,     // plain formatting only
    kMetricFormatAbbreviation = 2,
    kMetricFormatAutoDataSize = 4,  // data sizes only; appends the abbreviation too
};

// Precision 0 writes a whole number (halves away from zero); any other
// precision that many decimals in fixed-point.
Core::uni16string FormatMetric(const Metric& quantity, const Unit& unit, int32_t precision, uint32_t flags);
// In the unit and precision the quantity manager holds for the category.
Core::uni16string FormatMetricForQuantity(const Metric& quantity, const std::string& category, uint32_t flags);

}  // namespace KvelSys
