// Quantities written in a unit, with decimals and abbreviations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "MetricFormat.h"
#include "QuantityManager.h"
#include "UnitStrings.h"

using KvelSys::FormatMetric;
using KvelSys::Metric;
using KvelSys::Unit;

namespace {

// Checks how a quantity is converted to a unit and written as text, with given decimals, sign and
// abbreviation, or with those the quantity manager holds for a category. Both tests call the
// registry before they use any unit, and compare the 16-bit results as UTF-8.
std::string Narrow(const KvelSys::Core::uni16string& text) { return KvelSys::Core::Uni16ToUtf8String(text); }

}  // namespace

TEST(MetricFormatTest, Table) {
    unittest::Registry();
    struct Case {
        // The value is converted to the requested unit first: 1 inch gives 25.4 in millimetres.
        // Where no conversion exists, as from millimetres to seconds, the number stays 7 and takes
        // the new unit.
        Metric quantity;
        Unit unit;
        // Halves go away from zero: 12.5 gives 13 and -12.5 gives -13. Scaled byte sizes choose
        // their own decimals, so 5242880 gives 5.0 MB although 0 is passed.
        int32_t precision;
        // Flag 1 asks for a plus sign, which zero gets too but byte sizes do not; 2 adds the
        // abbreviation; 4 picks a byte unit by size. 1048576 bytes still show as 1024 KB.
        uint32_t flags;
        // A value too large for 64 bits is held at the largest signed integer, and a value that is
        // no number is written as 0.
        const char* expected;
    } cases[] = {
        {Metric(12.5, Unit::Millimeter()), Unit::Millimeter(), 2, 2, "12.50 mm"},
        {Metric(12.5, Unit::Millimeter()), Unit::Millimeter(), 2, 3, "+12.50 mm"},
        {Metric(12.5, Unit::Millimeter()), Unit::Millimeter(), 2, 0, "12.50"},
        {Metric(12.5, Unit::Millimeter()), Unit::Millimeter(), 0, 0, "13"},
        {Metric(-12.5, Unit::Millimeter()), Unit::Millimeter(), 0, 0, "-13"},
        {Metric(12.4999, Unit::Millimeter()), Unit::Millimeter(), 0, 0, "12"},
        {Metric(0, Unit::Millimeter()), Unit::Millimeter(), 0, 1, "+0"},
        {Metric(1, Unit::Inch()), Unit::Millimeter(), 1, 0, "25.4"},
        {Metric(50, Unit::Percent()), Unit::Percent(), 0, 2, "50%"},
        {Metric(90, Unit::Degree()), Unit::Degree(), 0, 2, "90\u00B0"},
        {Metric(1536, Unit::Byte()), Unit::Byte(), 0, 4, "2 KB"},
        {Metric(5242880, Unit::Byte()), Unit::Byte(), 0, 4, "5.0 MB"},
        {Metric(1048576, Unit::Byte()), Unit::Byte(), 0, 4, "1024 KB"},
        {Metric(3221225472.0, Unit::Byte()), Unit::Byte(), 0, 4, "3.00 GB"},
        {Metric(1000, Unit::Byte()), Unit::Byte(), 0, 4, "1000 B"},
        {Metric(1024, Unit::Byte()), Unit::Byte(), 0, 5, "1024 B"},
        {Metric(-5, Unit::Kilobyte()), Unit::Byte(), 0, 4, "-5120 B"},
        {Metric(2, Unit::Kilobyte()), Unit::Byte(), 0, 3, "2048 B"},
        {Metric(7, Unit::Millimeter()), Unit::Second(), 0, 2, "7 s"},
        {Metric(3, Unit::Number()), Unit::Number(), 0, 2, "3"},
        {Metric(3, Unit::Dot()), Unit::Dot(), 0, 2, "3"},
        {Metric(1e300, Unit::Millimeter()), Unit::Millimeter(), 0, 0, "9223372036854775807"},
        {Metric(std::numeric_limits<double>::quiet_NaN(), Unit::Byte()), Unit::Byte(), 0, 4, "0 B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(FormatMetric(c.quantity, c.unit, c.precision, c.flags)), c.expected) << c.expected;
}

TEST(MetricFormatTest, ForQuantityUsesTheManagersUnitAndPrecision) {
    unittest::Registry();
    // The caller passes only flags, here 2 for the abbreviation. The unit and the number of
    // decimals come from the category: millimetres with three for LENGTH, ppi with one for
    // RESOLUTION.
    EXPECT_EQ(Narrow(KvelSys::FormatMetricForQuantity(Metric(1, Unit::Inch()), "LENGTH", 2)), "25.400 mm");
    EXPECT_EQ(Narrow(KvelSys::FormatMetricForQuantity(Metric(300, Unit::PixelsPerInch()), "RESOLUTION", 2)),
              "300.0 ppi");
    // An unknown category: the plain number unit, no decimals, unconverted.
    EXPECT_EQ(Narrow(KvelSys::FormatMetricForQuantity(Metric(2.5, Unit::Inch()), "NOTHING", 2)), "2");
}
