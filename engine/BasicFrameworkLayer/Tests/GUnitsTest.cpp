/*
 * Tests how lengths held in points are shown in the user's unit, and how that unit is chosen. The
 * fixture registers an in-memory user module, tests write a unit name or index into it, and GUnits
 * looks the preference up through the module registry whenever it is asked. Choosing a unit writes
 * its name back and then signals receivers, in that order. The registry is shared by the whole
 * process, so the fixture clears it before and after a test.
 */
#include "GUnits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "GASCIIEncoding.h"
#include "GEmptyMessage.h"
#include "GPathName.h"
#include "GPrefFileModule.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GReceiver.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

namespace {

using strtest::Str;
using strtest::U8;

// Counts the announcements of a changed unit, and what the unit was then.
class UnitListener : public GReceiver<GEmptyMessage> {
public:
    // Only announcements sent after construction are counted, so a test creates the listener just
    // before the SetCurrent calls it watches.
    UnitListener() { Connect(GUnits::kUnitChangedSignal); }
    void Receive(int32_t id, const GEmptyMessage&) override {
        ++calls;
        lastId = id;
        // Reading the unit inside the callback shows what a receiver would see at that moment,
        // which depends on the preference being stored before the signal goes out.
        unitSeen = GUnits::Current();
    }
    int32_t calls = 0;
    int32_t lastId = 0;
    // -1 is no unit index, so a listener that was never called cannot be mistaken for one that saw
    // points (0).
    int32_t unitSeen = -1;
};

// A user module (-3) in an otherwise empty registry.
class GUnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clear();
        fUser = new GPrefMemoryModule;
        GPrefModule::Register(GPrefModule::kUserModule, fUser, true);
    }
    void TearDown() override { Clear(); }
    static void Clear() {
        // A test may not have registered a module for each of these ids, so Unregister has to
        // accept an id that has none.
        for (int32_t id : {-5, -3, -2, 4}) GPrefModule::Unregister(id);
    }
    // Writes the preference directly, without SetCurrent, so no signal is sent and names that are
    // not units can be stored too.
    void SetUnit(const char* name) { fUser->Set("General", "Unit", GString(name)); }

    // Points at the registered module. A test that unregisters or replaces that module sets this
    // to null, so that SetUnit is not used on it afterwards.
    GPrefMemoryModule* fUser = nullptr;
};

// A factor is the number of points in one unit, so points divided by the factor give the displayed
// number: 144 points are 144 / 72 = 2 inches.
TEST(GUnits, TheUnitTable) {
    const struct {
        int32_t index;
        const char* name;
        double factor;
    } units[] = {
        {GUnits::kPoints, "pt", 1.0},         {GUnits::kPicas, "pi", 12.0},
        {GUnits::kInches, "in", 72.0},        {GUnits::kCentimeters, "cm", 72.0 / 2.54},
        {GUnits::kMillimeters, "mm", 72.0 / 25.4},
    };
    for (const auto& u : units) {
        EXPECT_EQ(Str(GUnits::Name(u.index)), u.name);
        EXPECT_EQ(GUnits::Name(u.index).Encoding(), GASCIIEncoding::Instance());
        EXPECT_DOUBLE_EQ(GUnits::Factor(u.index), u.factor) << u.name;
        EXPECT_EQ(GUnits::IndexOfName(GString(u.name)), u.index);
    }
    // One inch is 2.54 cm and 25.4 mm.
    EXPECT_NEAR(GUnits::Factor(GUnits::kInches) / GUnits::Factor(GUnits::kCentimeters), 2.54, 1e-12);
    EXPECT_NEAR(GUnits::Factor(GUnits::kInches) / GUnits::Factor(GUnits::kMillimeters), 25.4, 1e-12);
}

TEST(GUnits, IndexesOutsideTheTableStandForPoints) {
    // The valid indexes are 0 to 4, so 5 is the first one past the end. The two limits of int32_t
    // catch a range check that does arithmetic on the index first.
    for (int32_t index : {-1, 5, 6, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        EXPECT_EQ(GUnits::Factor(index), 1.0) << index;
        EXPECT_EQ(Str(GUnits::Name(index)), "pt") << index;
    }
}

// An unknown name gives the same result as "pt", so a caller cannot tell the two apart from the
// index. The match is on the whole name: a prefix such as "m" or an added space is enough to miss.
TEST(GUnits, IndexOfNameComparesExactlyInASCII) {
    // The length 4 given with u"cm" counts bytes: two 16-bit units of two bytes each.
    const struct {
        GString name;
        int32_t expected;
    } cases[] = {
        {GString("mm"), GUnits::kMillimeters},
        {U8("in"), GUnits::kInches},
        {GString(u"cm", 4, GUnicodeEncoding::Instance()), GUnits::kCentimeters},  // any encoding
        {GString("MM"), GUnits::kPoints},                                     // case counts
        {GString("mm "), GUnits::kPoints},
        {GString(" pi"), GUnits::kPoints},
        {GString("ft"), GUnits::kPoints},
        {GString("m"), GUnits::kPoints},
        {GString(""), GUnits::kPoints},
        {GString(), GUnits::kPoints},                 // no text at all
        {U8("\xC2\xB5m"), GUnits::kPoints},           // "µm": not ASCII
        {U8("c\xC3\xA9m"), GUnits::kPoints},
    };
    for (const auto& c : cases) EXPECT_EQ(GUnits::IndexOfName(c.name), c.expected) << Str(c.name);
}

TEST_F(GUnitsTest, TheChosenUnitComesFromThePreference) {
    EXPECT_EQ(GUnits::Current(), GUnits::kPoints);  // nothing stored
    const struct {
        const char* stored;
        int32_t index;
    } cases[] = {{"pt", 0}, {"pi", 1}, {"in", 2}, {"cm", 3}, {"mm", 4}, {"ft", 0}, {"", 0}, {"Inches", 0}};
    // Each pass overwrites the same key and expects the new unit straight away, so an index
    // remembered from the pass before would fail here.
    for (const auto& c : cases) {
        SetUnit(c.stored);
        EXPECT_EQ(GUnits::Current(), c.index) << c.stored;
        EXPECT_EQ(Str(GUnits::CurrentName()), Str(GUnits::Name(c.index))) << c.stored;
        EXPECT_EQ(GUnits::CurrentFactor(), GUnits::Factor(c.index)) << c.stored;
    }
}

TEST_F(GUnitsTest, WithoutUnitTheIndexPreferenceIsUsedOnlyInsideTheTable) {
    const struct {
        const char* stored;
        int32_t index;
    } cases[] = {{"0", 0},  {"1", 1},   {"3", 3},          {"4", 4},           {"5", 0}, {"-1", 0},
                 {"99", 0}, {"abc", 0}, {"2147483647", 0}, {"-2147483648", 0}, {"", 0}};
    for (const auto& c : cases) {
        // The "Unit" key is not set during this loop, so key "2" alone decides. "5" is the first
        // index past the table, and text that is no number gives points as well.
        fUser->Set("General", "2", GString(c.stored));
        EXPECT_EQ(GUnits::Current(), c.index) << c.stored;
        EXPECT_EQ(Str(GUnits::CurrentName()), Str(GUnits::Name(c.index))) << c.stored;
    }
    // The name wins over the index.
    fUser->Set("General", "2", GString("3"));
    // Key "2" still says 3 (centimetres) here, so the result 2 (inches) can only come from the
    // name.
    SetUnit("in");
    EXPECT_EQ(GUnits::Current(), GUnits::kInches);
}

TEST_F(GUnitsTest, TheNameIsFoundInAnyModule) {
    auto* second = new GPrefMemoryModule;
    GPrefModule::Register(GPrefModule::kSecondaryModule, second, true);
    // The user module is registered but has no "Unit" key, so the search must go on to the second
    // module instead of stopping at the first.
    second->Set("General", "Unit", GString("cm"));
    EXPECT_EQ(GUnits::Current(), GUnits::kCentimeters);
    // The first registered module that has the key answers.
    SetUnit("pi");
    EXPECT_EQ(GUnits::Current(), GUnits::kPicas);
}

TEST_F(GUnitsTest, ASharedGeneralGroupIsReadFromTheSharedModule) {
    auto* shared = new GPrefMemoryModule;
    GPrefModule::Register(GPrefModule::kSharedModule, shared, true);
    // This entry in the user module sends the group "General" to the shared module. Without it the
    // user module's "mm" would win, because that module was registered first.
    fUser->Set("PrefSharing", "General", GString("true"));
    SetUnit("mm");
    shared->Set("General", "Unit", GString("in"));
    EXPECT_EQ(GUnits::Current(), GUnits::kInches);

    UnitListener listener;
    // Writing follows the same redirection as reading: the shared entry changes to "cm" while the
    // user's own "mm" stays as it was.
    GUnits::SetCurrent(GUnits::kCentimeters);
    EXPECT_EQ(Str(shared->Get("General", "Unit")), "cm");
    EXPECT_EQ(Str(fUser->Get("General", "Unit")), "mm");
    EXPECT_EQ(listener.unitSeen, GUnits::kCentimeters);
}

TEST_F(GUnitsTest, SetCurrentStoresTheNameAndAnnouncesIt) {
    UnitListener listener;
    GUnits::SetCurrent(GUnits::kMillimeters);
    EXPECT_EQ(Str(fUser->Get("General", "Unit")), "mm");
    EXPECT_EQ(listener.calls, 1);
    // The literal pins the number of the signal, so a changed constant fails here although the
    // listener connects through that constant.
    EXPECT_EQ(listener.lastId, 105);
    // The receivers already see the new unit.
    EXPECT_EQ(listener.unitSeen, GUnits::kMillimeters);
    EXPECT_EQ(GUnits::Current(), GUnits::kMillimeters);

    // An index outside the table stores points.
    GUnits::SetCurrent(17);
    EXPECT_EQ(Str(fUser->Get("General", "Unit")), "pt");
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(GUnits::Current(), GUnits::kPoints);

    // Without a user module nothing is stored, but the signal still goes out.
    GPrefModule::Unregister(GPrefModule::kUserModule);
    fUser = nullptr;
    GUnits::SetCurrent(GUnits::kInches);
    EXPECT_EQ(listener.calls, 3);
    // The chosen inches are lost because no module could keep them: the unit lives only in the
    // preferences, and an empty registry means points.
    EXPECT_EQ(GUnits::Current(), GUnits::kPoints);
}

TEST_F(GUnitsTest, FormatsInEachUnitAndPrecision) {
    // The number is points divided by the factor, rounded, with trailing zeros dropped: 100 / 72 =
    // 1.38889 at precision 2 plus 1 gives "1.389". The extra decimal counts before the lower limit
    // applies: 108 points at precision -1 are 1.5 inches with 0 decimals, hence "2", whereas
    // limiting first would leave one decimal and "1.5". At the largest int32_t the extra decimal
    // must not overflow.
    const struct {
        const char* unit;
        double points;
        int32_t precision;
        const char* expected;
    } cases[] = {
        // Points and millimetres keep the precision asked for.
        {"pt", 100.0, 2, "100 pt"},
        {"pt", 1.23456, 2, "1.23 pt"},
        {"pt", 1.23456, 0, "1 pt"},
        {"pt", 0.5, 3, "0.5 pt"},
        {"pt", -2.75, 2, "-2.75 pt"},
        {"pt", 0.0, 4, "0 pt"},
        {"mm", 72.0, 2, "25.4 mm"},
        {"mm", 72.0, 0, "25 mm"},
        {"mm", 1.0, 3, "0.353 mm"},
        // Larger units get one decimal more.
        {"in", 100.0, 2, "1.389 in"},
        {"in", 100.0, 0, "1.4 in"},
        {"in", -36.0, 1, "-0.5 in"},
        {"in", 72.0, 5, "1 in"},
        {"pi", 30.0, 1, "2.5 pi"},
        {"pi", 1.0, 1, "0.08 pi"},
        {"cm", 72.0, 2, "2.54 cm"},
        {"cm", 10.0, 1, "0.35 cm"},
        // A unit outside the table is points.
        {"ft", 100.0, 2, "100 pt"},
        // Precisions outside 0 to 99 are brought back into that range.
        {"pt", 1.75, -3, "2 pt"},
        {"in", 108.0, -1, "2 in"},  // -1 + 1 = 0 decimals
        {"pt", 1.5, std::numeric_limits<int32_t>::max(), "1.5 pt"},
        {"in", 36.0, std::numeric_limits<int32_t>::max(), "0.5 in"},
    };
    for (const auto& c : cases) {
        SetUnit(c.unit);
        const std::string where = std::string(c.unit) + " " + std::to_string(c.points) + " p" + std::to_string(c.precision);
        const std::string expected = c.expected;
        EXPECT_EQ(Str(GUnits::FormatLengthWithUnit(c.points, c.precision)), expected) << where;
        // The old text shows that this overload replaces its output instead of appending to it.
        GString out("stale");
        GUnits::FormatLengthWithUnit(out, c.points, c.precision);
        EXPECT_EQ(Str(out), expected) << where;
        // FormatLength is the number alone.
        EXPECT_EQ(Str(GUnits::FormatLength(c.points, c.precision)), expected.substr(0, expected.rfind(' '))) << where;
    }
}

TEST_F(GUnitsTest, FormatsPoints) {
    SetUnit("in");
    EXPECT_EQ(Str(GUnits::FormatPoint(72.0, 144.0, 0)), "(1, 2) in");
    // Each coordinate is converted and rounded by itself, and the unit follows once: -18 / 72 =
    // -0.25 needs the second decimal that inches add to precision 1.
    EXPECT_EQ(Str(GUnits::FormatPoint(36.0, -18.0, 1)), "(0.5, -0.25) in");
    SetUnit("pt");
    EXPECT_EQ(Str(GUnits::FormatPoint(1.5, -2.75, 2)), "(1.5, -2.75) pt");
    SetUnit("mm");
    EXPECT_EQ(Str(GUnits::FormatPoint(72.0, 0.0, 1)), "(25.4, 0) mm");
}

TEST_F(GUnitsTest, FormatsRectanglesWithTheHorizontalSidesFirst) {
    SetUnit("pt");
    // The output takes the constructor arguments in the order first, third, second, fourth, so (0,
    // 10, 20, 30) prints as (0, 20, 10, 30).
    EXPECT_EQ(Str(GUnits::FormatRect(GRectBase<double>(0, 10, 20, 30), 0)), "(0, 20, 10, 30) pt");
    SetUnit("mm");
    EXPECT_EQ(Str(GUnits::FormatRect(GRectBase<double>(0, 0, 72, 144), 1)), "(0, 25.4, 0, 50.8) mm");
    SetUnit("cm");
    EXPECT_EQ(Str(GUnits::FormatRect(GRectBase<double>(-72, 72, 144, 216), 1)), "(-2.54, 5.08, 2.54, 7.62) cm");
}

TEST_F(GUnitsTest, AChangeTakesEffectAtOnce) {
    SetUnit("pt");
    EXPECT_EQ(Str(GUnits::FormatLengthWithUnit(72.0, 1)), "72 pt");
    GUnits::SetCurrent(GUnits::kInches);
    EXPECT_EQ(Str(GUnits::FormatLengthWithUnit(72.0, 1)), "1 in");
    // With the key gone the next call is back to points, so the formatter may not keep the unit of
    // an earlier call.
    fUser->Remove("General", "Unit");
    EXPECT_EQ(Str(GUnits::FormatLengthWithUnit(72.0, 1)), "72 pt");
}

TEST_F(GUnitsTest, TheUnitComesFromTheUsersPreferencesFile) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("user.prefs");
    {
        // The block ends the writer's life, after its Flush, before a second module opens the same
        // path.
        GPrefFileModule writer(GPathName(path.c_str()), GUnicodeEncoding::Instance());
        writer.Set("General", "Unit", GString("cm"));
        writer.Flush();
    }
    // This takes the id that SetUp gave to the memory module, so fUser must not be used from here
    // on.
    GPrefModule::Register(GPrefModule::kUserModule, new GPrefFileModule(GPathName(path.c_str()), GUnicodeEncoding::Instance()), true);
    fUser = nullptr;
    EXPECT_EQ(GUnits::Current(), GUnits::kCentimeters);
    EXPECT_EQ(Str(GUnits::FormatLengthWithUnit(72.0, 2)), "2.54 cm");
}

TEST(GUnits, RegistersTheDisplayNames) {
    // Starting from a fresh table keeps strings registered by other tests out of the count below.
    GStringTable::Terminate();
    GStringTable::Initialize();
    GUnits::RegisterStrings();
    const char* names[] = {"Points", "Picas", "Inches", "Centimeters", "Millimeters"};
    for (int32_t i = 0; i < GUnits::kUnitCount; ++i) {
        GString text;
        // Display names have consecutive ids in unit order, so unit 3 is found at
        // kFirstDisplayNameID + 3. Reordering the units means reordering the strings as well.
        ASSERT_TRUE(GStringTable::GetLanguageString(GString("enUS"), GUnits::kFirstDisplayNameID + i, text)) << i;
        EXPECT_EQ(Str(text), names[i]);
    }
    EXPECT_EQ(GStringTable::GetStringRun(1300).Count(), 5);
    GStringTable::Terminate();
}

}  // namespace
