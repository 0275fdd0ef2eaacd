// Units, quantities, the registry of named units and the quantity manager.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "BroadcastParameter.h"
#include "Listener.h"
#include "Metric.h"
#include "QuantityManager.h"
#include "UnitStrings.h"

using KvelSys::Metric;
using KvelSys::Unit;

// Units are equal when both factor and exponents agree: millimetre and inch share a dimension yet
// compare unequal.
TEST(UnitTest, ProductsQuotientsAndEquality) {
    Unit ratio = Unit::PixelsPerInch() / Unit::PixelsPerMillimeter();
    EXPECT_TRUE(ratio.IsDimensionless());
    // The expected value is computed with the same divisions as the unit's factor, so that the
    // rounding matches too; the plain figure is 0.001 / 0.0254 = 0.03937.
    EXPECT_EQ(ratio.GetFactor(), (1 / 0.0254) / (1 / 0.001));
    EXPECT_NEAR(ratio.GetFactor(), 0.03937, 1e-5);
    EXPECT_EQ(Unit::Millimeter(), Unit::Millimeter());
    EXPECT_TRUE(Unit::Millimeter().SameDimension(Unit::Inch()));
    EXPECT_NE(Unit::Millimeter(), Unit::Inch());
    Unit unit = Unit::Inch();
    // A factor of zero is ignored and the inch keeps its 0.0254.
    unit.SetFactor(0);
    EXPECT_EQ(unit.GetFactor(), 0.0254);
    // Neither 7 nor -1 is an index of a dimension. Both calls leave the unit as it was, which the
    // comparison with a fresh inch shows.
    unit.SetExponent(7, 3);
    unit.SetExponent(-1, 3);
    EXPECT_EQ(unit, Unit::Inch());
    EXPECT_EQ(Unit::PixelsPerInch().GetExponent(Unit::kPixels), 1);
    EXPECT_EQ(Unit::DotsPerInch().GetExponent(Unit::kDots), 1);
    EXPECT_EQ(Unit::LinesPerInch().GetExponent(Unit::kLines), 1);
}

// Values scale by the ratio of the two factors: 72 pt is one inch, 2048 bytes are 2 kilobytes of
// 1024, and 300 pixels per inch are 300 / 25.4 = 11.811 per millimetre.
TEST(UnitTest, Conversions) {
    struct Case {
        Metric from;
        Unit to;
        double expected;
    } cases[] = {
        {Metric(72, Unit::Point()), Unit::Inch(), 1.0},
        {Metric(2048, Unit::Byte()), Unit::Kilobyte(), 2.0},
        {Metric(300, Unit::PixelsPerInch()), Unit::PixelsPerMillimeter(), 11.811023622047244},
        {Metric(25.4, Unit::Millimeter()), Unit::Inch(), 1.0},
        {Metric(1, Unit::Point()), Unit::Millimeter(), 0.35277777777777775},
    };
    for (const Case& c : cases) {
        Metric converted = c.from.ConvertedTo(c.to);
        EXPECT_EQ(converted.GetValue(), c.expected);
        EXPECT_EQ(converted.GetUnit(), c.to);
    }
    Metric length(5, Unit::Millimeter());
    // A length cannot become a time. The call does not throw but leaves value and unit alone, so a
    // caller who must know has to compare the units.
    length.ConvertTo(Unit::Second());
    EXPECT_EQ(length.GetValue(), 5);
    EXPECT_EQ(length.GetUnit(), Unit::Millimeter());
}

TEST(UnitTest, Arithmetic) {
    // The sum takes the unit of the left operand: 10 mm + 25.4 mm = 35.4 mm. With the operands
    // swapped below, it is 1 + 10 / 25.4 = 1.3937 inches.
    Metric sum = Metric(10, Unit::Millimeter()) + Metric(1, Unit::Inch());
    EXPECT_DOUBLE_EQ(sum.GetValue(), 35.4);
    EXPECT_EQ(sum.GetUnit(), Unit::Millimeter());
    EXPECT_EQ((Metric(1, Unit::Inch()) + Metric(10, Unit::Millimeter())).GetValue(), 1.3937007874015748);
    EXPECT_EQ((Metric(12, Unit::Millimeter()) + Metric(3, Unit::Point())).GetValue(), 13.058333333333334);
    EXPECT_EQ((Metric(12, Unit::Millimeter()) - Metric(2, Unit::Millimeter())).GetValue(), 10);
    // Caught by hand because the message is checked as well; EXPECT_THROW, used for the difference
    // below, looks only at the type.
    try {
        (void)(Metric(10, Unit::Millimeter()) + Metric(2, Unit::Second()));
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Dimensions must be equal.");
    }
    EXPECT_THROW((void)(Metric(10, Unit::Millimeter()) - Metric(2, Unit::Second())), std::logic_error);
    Metric product = Metric(10, Unit::Millimeter()) * Metric(2, Unit::Second());
    EXPECT_EQ(product.GetValue(), 20);
    EXPECT_EQ(product.GetUnit().GetExponent(Unit::kLength), 1);
    EXPECT_EQ(product.GetUnit().GetExponent(Unit::kTime), 1);
    EXPECT_EQ(product.GetUnit().GetFactor(), 0.001);
    // Exponents add and factors multiply: mm times mm has length exponent 2 and factor 0.001 *
    // 0.001 = 1e-06.
    Metric area = Metric(2, Unit::Millimeter()) * Metric(3, Unit::Millimeter());
    EXPECT_EQ(area.GetUnit().GetExponent(Unit::kLength), 2);
    EXPECT_EQ(area.GetUnit().GetFactor(), 1e-06);
    // Equal units cancel, exponents to 0 and factor to 1, which is exactly the plain number unit.
    Metric ratio = Metric(10, Unit::Millimeter()) / Metric(2, Unit::Millimeter());
    EXPECT_EQ(ratio.GetValue(), 5);
    EXPECT_EQ(ratio.GetUnit(), Unit::Number());
}

// Symbols are matched with their case, so "MB" is a megabyte and "mb" is unknown, while names are
// found in either case.
TEST(UnitRegistryTest, Lookups) {
    const KvelSys::UnitRegistry& registry = unittest::Registry();
    EXPECT_EQ(registry.FindBySymbol(u"mm"), Unit::Millimeter());
    EXPECT_EQ(registry.FindBySymbol(u"\u00B0"), Unit::Degree());
    EXPECT_EQ(registry.FindBySymbol(u"MB"), Unit::Megabyte());
    // Texts that are not registered give the plain number unit, never a throw.
    for (const char16_t* text : {u"mb", u"", u"\u00FF\u2603x", u"furlong"}) {
        EXPECT_EQ(registry.FindBySymbol(text), Unit::Number());
        EXPECT_EQ(registry.FindByAbbreviation(text), Unit::Number());
        EXPECT_EQ(registry.FindByName(text), Unit::Number());
    }
    EXPECT_EQ(registry.FindByName(u"MILLIMETERS"), Unit::Millimeter());
    EXPECT_EQ(registry.FindByName(u"millimeters"), Unit::Millimeter());
    EXPECT_EQ(registry.FindByAbbreviation(u"ppi"), Unit::PixelsPerInch());
    EXPECT_EQ(registry.GetAbbreviations().size(), 33u);
    // Every name key is distinct ignoring case: 33 units, 5 with one name.
    EXPECT_EQ(registry.GetNames().size(), 61u);
    EXPECT_EQ(registry.GetAbbreviation(Unit::Number()), u"");
    EXPECT_EQ(registry.GetAbbreviation(Unit::Percent()), u"%");
    // A unit can exist as a constant without being in the registry, as these two do.
    EXPECT_FALSE(registry.IsKnown(Unit::Dot()));
    EXPECT_FALSE(registry.IsKnown(Unit::PixelsPerCentimeter()));
    // A quotient put together on the spot is recognised as well, so a unit need not come from a
    // named constant to be known.
    EXPECT_TRUE(registry.IsKnown(Metric(5, Unit::Pixel() / Unit::Inch()).GetUnit()));
}

// Each thread writes only its own array slots, and the test reads them after both joins, so the
// arrays need no lock.
TEST(UnitRegistryTest, FirstUseFromTwoThreadsBuildsOne) {
    const KvelSys::UnitRegistry* seen[2] = {};
    KvelSys::QuantityManager* managers[2] = {};
    // Pushed here and not inside a thread: either thread may be the first to need the table, and
    // it has to stay on the stack until both have ended.
    unittest::PushedStrings strings;
    std::thread a([&] {
        seen[0] = &KvelSys::UnitRegistry::Instance();
        managers[0] = &KvelSys::QuantityManager::Instance();
    });
    std::thread b([&] {
        seen[1] = &KvelSys::UnitRegistry::Instance();
        managers[1] = &KvelSys::QuantityManager::Instance();
    });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(managers[0], managers[1]);
    EXPECT_EQ(seen[0]->FindByAbbreviation(u"mm"), Unit::Millimeter());
}

namespace {

class Recorder : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        // The cast gives null for a missing payload or one of another type, and the condition
        // below then skips it.
        auto* name = dynamic_cast<KvelSys::BroadcastSingleParameter<std::string>*>(payload);
        if (code == KvelSys::QuantityManager::kQuantityChanged && name) heard += name->GetValue() + ";";
        return true;
    }
    // The names in the order they were announced, each closed by a semicolon, so one comparison
    // checks order and number.
    std::string heard;
};

}  // namespace

TEST(QuantityManagerTest, DefaultsUnknownNamesAndBroadcast) {
    // A manager of its own, not the shared instance, so the changes below do not reach other
    // tests.
    KvelSys::QuantityManager manager;
    EXPECT_EQ(manager.GetQuantitySetting("LENGTH"), 3);
    EXPECT_EQ(manager.GetQuantityUnit("LENGTH"), Unit::Millimeter());
    EXPECT_EQ(manager.GetQuantityUnit("RESOLUTION"), Unit::PixelsPerInch());
    EXPECT_EQ(manager.GetQuantitySetting("RESOLUTION"), 1);
    EXPECT_FALSE(manager.HasQuantity("ANGLE"));
    // An unknown name is answered with the plain number unit and a setting of -1, not with an
    // exception.
    EXPECT_EQ(manager.GetQuantityUnit("ANGLE"), Unit::Number());
    EXPECT_EQ(manager.GetQuantitySetting("ANGLE"), -1);
    Recorder recorder;
    manager.AddListener(&recorder);
    // Setting an unknown quantity creates it and is announced just like the change to LENGTH.
    manager.SetQuantityUnit("ANGLE", Unit::Degree(), 2);
    manager.SetQuantityUnit("LENGTH", Unit::Inch(), 4);
    EXPECT_EQ(recorder.heard, "ANGLE;LENGTH;");
    EXPECT_TRUE(manager.HasQuantity("ANGLE"));
    // These two getters have other names than those used above but must see the same change.
    EXPECT_EQ(manager.GetUnitOfQuantity("LENGTH"), Unit::Inch());
    EXPECT_EQ(manager.GetPrecisionOfQuantity("LENGTH"), 4);
    EXPECT_EQ(&KvelSys::GetQuantityManager(), &KvelSys::QuantityManager::Instance());
}
