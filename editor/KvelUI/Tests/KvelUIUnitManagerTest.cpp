/*
 * Checks the unit manager's free functions: reading and setting the unit, format and scale of
 * numbered unit systems, converting values to and from millimetres, and writing and parsing unit
 * names. A small listener records which systems announce a change, and a helper fetches a unit's
 * name so that expectations need not spell it out. What a test sets in a system is not undone at
 * its end, so the tests use different system numbers; a new test should take an unused one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "KvelUIUnitManager.h"
#include "Listener.h"

namespace {

using KvelSys::Core::FourCharCode;

class SystemChanges : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* parameter) override {
        auto* system = dynamic_cast<KvelSys::BroadcastSingleParameter<unsigned int>*>(parameter);
        // The cast matches only a payload of exactly unsigned int. A message with another code or
        // payload type is passed over without a record.
        if (code == FourCharCode("ussc") && system) fSystems.push_back(system->GetValue());
        return true;
    }
    std::vector<unsigned int> fSystems;
};

// The name of a catalogue entry as the manager shows it.
KvelSys::Core::uni16string NameOf(int32_t unit) {
    // The extra element holds the terminating zero. The buffer starts unset and a unit outside the
    // catalogue leaves it so, hence only catalogue numbers may be passed in.
    char16_t name[KvelUI::kUnitNameLength + 1];
    KvelUI::MillimetresToUnitWithName(1, unit, 1, name);
    return name;
}

TEST(UnitManagerTest, SettingASystemsUnitBroadcastsItsNumberOnce) {
    SystemChanges changes;
    KvelUI::AddUnitSystemListener(&changes);
    EXPECT_TRUE(KvelUI::SetUnitSystemUnit(0, 4, 1));
    EXPECT_EQ(changes.fSystems, std::vector<unsigned int>{0});
    int32_t unit = -1, power = -1;
    EXPECT_TRUE(KvelUI::GetUnitSystemUnit(0, unit, power));
    EXPECT_EQ(unit, 4);
    EXPECT_EQ(power, 1);
    // Unit or power 0, and numbers outside the catalogue, change nothing.
    for (const auto& [u, p] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {4, 0}, {25, 1}, {-1, 1}, {1000000, 1}})
        EXPECT_FALSE(KvelUI::SetUnitSystemUnit(0, u, p)) << u << " " << p;
    // Still the single entry from the first call: a refused call must not broadcast either.
    EXPECT_EQ(changes.fSystems.size(), 1u);
    EXPECT_TRUE(KvelUI::GetUnitSystemUnit(0, unit, power));
    EXPECT_EQ(unit, 4);
}

TEST(UnitManagerTest, SystemsThatAreNotThereLeaveTheOutputs) {
    double scale = 7;
    EXPECT_FALSE(KvelUI::GetUnitSystemScale(901, scale));
    EXPECT_EQ(scale, 7);
    // Its format is set, its unit not: the format is not handed out.
    EXPECT_TRUE(KvelUI::SetUnitSystemFormat(902, 2, 3, 1, 2));
    int32_t s = -1, i = -1, f = -1, m = -1, unit = -1, power = -1;
    EXPECT_FALSE(KvelUI::GetUnitSystemFormat(902, s, i, f, m));
    EXPECT_FALSE(KvelUI::GetUnitSystemUnit(902, unit, power));
    // All six outputs started at -1, so the sum shows that neither refused call wrote to them.
    EXPECT_EQ(s + i + f + m + unit + power, -6);
    // Setting the format was enough to make system 902 exist, so its scale can be read and is 1
    // until set.
    EXPECT_TRUE(KvelUI::GetUnitSystemScale(902, scale));
    EXPECT_EQ(scale, 1.0);
    EXPECT_TRUE(KvelUI::SetUnitSystemUnit(902, 1, 2));
    // With a unit set, the format stored earlier comes out unchanged.
    EXPECT_TRUE(KvelUI::GetUnitSystemFormat(902, s, i, f, m));
    EXPECT_EQ(std::vector<int32_t>({s, i, f, m}), std::vector<int32_t>({2, 3, 1, 2}));
    EXPECT_TRUE(KvelUI::SetUnitSystemScale(902, 25.4 / 72000));
    EXPECT_TRUE(KvelUI::GetUnitSystemScale(902, scale));
    EXPECT_EQ(scale, 25.4 / 72000);
}

TEST(UnitManagerTest, ConversionsRaiseTheFactorToThePower) {
    EXPECT_DOUBLE_EQ(KvelUI::UnitToMillimetres(1, 4, 1), 25.4);
    // Unit 4 is 25.4 mm, so power 2 gives 25.4 * 25.4 = 645.16.
    EXPECT_DOUBLE_EQ(KvelUI::UnitToMillimetres(1, 4, 2), 645.16);
    EXPECT_NEAR(KvelUI::MillimetresToUnit(72, 5, 1), 204.09448818897638, 1e-12);
    EXPECT_DOUBLE_EQ(KvelUI::MillimetresToUnit(1, 18, 1), 1.0 / 1048576);
    // Outside the catalogue the value passes unchanged.
    EXPECT_EQ(KvelUI::UnitToMillimetres(3, 25, 1), 3);
    EXPECT_EQ(KvelUI::MillimetresToUnit(3, -7, 1), 3);
    // Filled beforehand so that any write to the name would show.
    char16_t name[KvelUI::kUnitNameLength + 1] = u"untouched";
    EXPECT_EQ(KvelUI::MillimetresToUnitWithName(3, 99, 1, name), 3);
    EXPECT_EQ(KvelSys::Core::uni16string(name), u"untouched");
    EXPECT_EQ(KvelUI::MillimetresToUnitSystem(3, 777, name), 3);
    EXPECT_EQ(KvelSys::Core::uni16string(name), u"untouched");
}

TEST(UnitManagerTest, NamesCarryThePowerAndStayWithinTheBuffer) {
    // The tests' English table names a few units; the others are their keys.
    EXPECT_EQ(NameOf(1), u"mm");
    EXPECT_EQ(NameOf(3), u"unit/supp/M");
    char16_t name[KvelUI::kUnitNameLength + 1];
    KvelUI::MillimetresToUnitWithName(1, 1, 2, name);
    // Power 1 adds nothing to the name, while power 2 appends its digit.
    EXPECT_EQ(KvelSys::Core::uni16string(name), NameOf(1) + u"2");
    // The longest name with a long power keeps 15 characters.
    KvelUI::MillimetresToUnitWithName(1, 8, -2147483647, name);
    EXPECT_EQ(KvelSys::Core::uni16string(name).size(), 15u);
    EXPECT_TRUE(KvelUI::SetUnitSystemUnit(903, 2, 1));
    // Unit 2 is 10 mm, so 50 mm read as 5.
    EXPECT_DOUBLE_EQ(KvelUI::MillimetresToUnitSystem(50, 903, name), 5);
    EXPECT_EQ(KvelSys::Core::uni16string(name), NameOf(2));
}

TEST(UnitManagerTest, UnitTextsNameTheUnitAndItsPower) {
    const KvelSys::Core::uni16string cm = NameOf(2);
    const KvelSys::Core::uni16string square = cm + u"2";
    const KvelSys::Core::uni16string none = u"parsec";
    EXPECT_DOUBLE_EQ(KvelUI::ConvertTextUnitToMillimetres(2, cm.data(), int32_t(cm.size()), 4, 1), 20);
    // The power in the text wins over the default unit and power: 2 * 10 * 10 = 200.
    EXPECT_DOUBLE_EQ(KvelUI::ConvertTextUnitToMillimetres(2, square.data(), int32_t(square.size()), 4, 1), 200);
    // No unit named: the default unit with the default power.
    EXPECT_DOUBLE_EQ(KvelUI::ConvertTextUnitToMillimetres(2, none.data(), int32_t(none.size()), 4, 2), 2 * 645.16);
    EXPECT_DOUBLE_EQ(KvelUI::ConvertTextUnitToMillimetres(2, nullptr, 0, 4, 1), 50.8);
    // Only a power: entry 0's name is empty, so the default unit takes it.
    EXPECT_DOUBLE_EQ(KvelUI::ConvertTextUnitToMillimetres(2, u"2", 1, 2, 1), 200);
    // A power of any length saturates.
    const KvelSys::Core::uni16string huge = cm + u"99999999999999999999";
    // Ten to the saturated power overflows to infinity; a power that wrapped round could give a
    // finite result.
    EXPECT_TRUE(std::isinf(KvelUI::ConvertTextUnitToMillimetres(2, huge.data(), int32_t(huge.size()), 1, 1)));
}

}  // namespace
