#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ApplicationFolders.h"
#include "Broadcaster.h"
#include "KvelUIConvertors.h"
#include "KvelUIValueModels.h"
#include "Listener.h"
#include "QuantityManager.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

class Changes : public KvelSys::Listener {
public:
    explicit Changes(KvelSys::Broadcaster& model, bool answer = true) : fAnswer(answer) { model.AddListener(this); }
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        if (code == FourCharCode("modc")) ++fCount;
        return fAnswer;
    }
    int fCount = 0;
    bool fAnswer;
};

TEST(ValueModelsTest, StoredValuesAnnounceOnlyNewValues) {
    KvelUI::KvelUIPersistentDoubleModel d(1.5);
    KvelUI::KvelUIPersistentIntModel i(3);
    KvelUI::KvelUIPersistentUnitModel u(KvelSys::Unit::Millimeter(), 2);
    Changes dc(d), ic(i), uc(u);
    d.SetValue(1.5);
    i.SetValue(3);
    u.SetValue(2);
    EXPECT_EQ(dc.fCount + ic.fCount + uc.fCount, 0);
    d.SetValue(2.5);
    i.SetValue(4);
    u.SetValue(3);
    EXPECT_EQ(std::vector<int>({dc.fCount, ic.fCount, uc.fCount}), std::vector<int>({1, 1, 1}));
    EXPECT_EQ(d.GetValue(), 2.5);
    EXPECT_EQ(i.GetValue(), 4);
    EXPECT_EQ(u.GetValue(), 3);
    EXPECT_TRUE(u.GetUnit() == KvelSys::Unit::Millimeter());

    KvelUI::KvelUIPersistentStringModel s(u"a");
    Changes sc(s);
    EXPECT_FALSE(s.SetValue(u"a"));
    EXPECT_TRUE(s.SetValue(u"b"));
    EXPECT_EQ(sc.fCount, 1);
    KvelUI::KvelUIPersistentStringModel refused;
    Changes no(refused, false);
    EXPECT_EQ(refused.GetValue(), u"");
    EXPECT_FALSE(refused.SetValue(u"x"));
    EXPECT_EQ(refused.GetValue(), u"x");
}

TEST(ValueModelsTest, FormattersWriteTheModelsValue) {
    KvelUI::KvelUIPersistentDoubleModel d(3);
    KvelUI::KvelUIDoubleModelFormatter plus(2, 1);
    EXPECT_EQ(plus.Format(&d), u"+3.00");
    d.SetValue(-3);
    EXPECT_EQ(plus.Format(&d), u"-3.00");
    d.SetValue(0);
    EXPECT_EQ(plus.Format(&d), u"+0.00");
    KvelUI::KvelUIPersistentIntModel i(-42);
    EXPECT_EQ(KvelUI::KvelUIIntModelFormatter().Format(&i), u"-42");
    KvelUI::KvelUIPersistentStringModel s(u"text");
    EXPECT_EQ(KvelUI::KvelUIStringModelFormatter().Format(&s), u"text");
    // A model of another type, or none, shows nothing.
    EXPECT_EQ(plus.Format(&i), u"");
    EXPECT_EQ(KvelUI::KvelUIIntModelFormatter().Format(nullptr), u"");
    KvelUI::KvelUIPersistentUnitModel inch(KvelSys::Unit::Inch(), 1);
    KvelUI::KvelUIUnitModelFormatter millimetres(KvelSys::Unit::Millimeter(), 1, 0);
    EXPECT_EQ(millimetres.Format(&inch), u"25.4");
    // "LENGTH" is held in millimetres with 3 decimals.
    KvelUI::KvelUIUnitModelFormatter length("LENGTH", 0);
    EXPECT_EQ(length.Format(&inch), u"25.400");
}

TEST(ValueModelsTest, TheCalculatorsStoreOnlyWhatTheyTake) {
    KvelUI::KvelUIPersistentDoubleModel d(-1);
    KvelUI::KvelUIPersistentIntModel i(-1);
    Changes dc(d), ic(i);
    KvelUI::KvelUIDoubleModelArithmeticParser doubles;
    KvelUI::KvelUIIntModelArithmeticParser integers;
    doubles.Parse(&d, u"1+2*3");
    EXPECT_EQ(d.GetValue(), 7);
    doubles.Parse(&d, u"2^3");
    doubles.Parse(&d, u"1 + 2 ");
    EXPECT_EQ(dc.fCount, 1);
    doubles.Parse(&d, u"1/0");
    EXPECT_TRUE(std::isinf(d.GetValue()));
    integers.Parse(&i, u"7/2");
    EXPECT_EQ(i.GetValue(), 3);
    integers.Parse(&i, u"1/0");
    integers.Parse(&i, u"-2147483648/-1");
    integers.Parse(&i, u"2.5");
    EXPECT_EQ(i.GetValue(), 3);
    EXPECT_EQ(ic.fCount, 1);
    KvelUI::KvelUIDoubleModelParser plain;
    plain.Parse(&d, u"1e3");
    EXPECT_EQ(d.GetValue(), 1000);
    plain.Parse(&d, u"1,5");
    EXPECT_EQ(d.GetValue(), 1000);
    // A model of another type is left alone.
    doubles.Parse(&i, u"5");
    EXPECT_EQ(i.GetValue(), 3);
    KvelUI::KvelUIPersistentStringModel s;
    KvelUI::KvelUIStringModelParser().Parse(&s, u" as typed ");
    EXPECT_EQ(s.GetValue(), u" as typed ");
}

TEST(ValueModelsTest, UnitParsersConvertIntoTheModelsUnit) {
    KvelUI::KvelUIPersistentUnitModel length(KvelSys::Unit::Millimeter(), 0);
    Changes changes(length);
    KvelUI::KvelUIUnitModelParser parser(KvelSys::Unit::Millimeter());
    parser.Parse(&length, u"1 in");
    EXPECT_DOUBLE_EQ(length.GetValue(), 25.4);
    parser.Parse(&length, u"90 deg");
    EXPECT_DOUBLE_EQ(length.GetValue(), 25.4);
    EXPECT_EQ(changes.fCount, 1);
    // A bare number takes the category's unit.
    KvelUI::KvelUIUnitModelParser byCategory("LENGTH");
    byCategory.Parse(&length, u"12");
    EXPECT_DOUBLE_EQ(length.GetValue(), 12);
    KvelUI::KvelUIUnitModelArithmeticParser arithmetic(KvelSys::Unit::Millimeter());
    arithmetic.Parse(&length, u"(1 in + 4.6 mm) / 2");
    EXPECT_DOUBLE_EQ(length.GetValue(), 15);
    arithmetic.Parse(&length, u"1 in +");
    EXPECT_DOUBLE_EQ(length.GetValue(), 15);
}

class SpinCounter : public KvelUI::KvelUIPersistentIntModel, public KvelUI::KvelUISpinModel {
public:
    SpinCounter() : KvelUIPersistentIntModel(0) {}
    void Increment() override { SetValue(GetValue() + 1); }
    void Decrement() override { SetValue(GetValue() - 1); }
};

class BoolValue : public KvelUI::KvelUIBoolModel {
public:
    bool GetValue() override { return fValue; }
    void SetValue(bool value) override { fValue = value; }
    bool fValue = false;
};

TEST(ConvertorsTest, DefaultConvertorsReachTheTypedModels) {
    KvelUI::KvelUIPersistentStringModel s(u"one");
    KvelUI::KvelUIDefaultStringConvertor strings;
    EXPECT_EQ(strings.ToString(&s), u"one");
    strings.FromString(&s, u"two");
    EXPECT_EQ(s.GetValue(), u"two");
    KvelUI::KvelUIDefaultStringConvertor none(nullptr, nullptr);
    EXPECT_EQ(none.ToString(&s), u"");
    none.FromString(&s, u"dropped");
    EXPECT_EQ(s.GetValue(), u"two");
    KvelUI::KvelUIPersistentDoubleModel d(0.5);
    KvelUI::KvelUIDefaultStringConvertor numbers(new KvelUI::KvelUIDoubleModelFormatter(1, 0),
                                                 new KvelUI::KvelUIDoubleModelArithmeticParser);
    numbers.FromString(&d, u"(1+2)*3");
    EXPECT_EQ(numbers.ToString(&d), u"9.0");

    BoolValue b;
    KvelUI::KvelUIBoolModelTristateConvertor tristate;
    EXPECT_EQ(tristate.GetState(&b), 0);
    tristate.SetState(&b, 1);
    EXPECT_TRUE(b.fValue);
    EXPECT_EQ(tristate.GetState(&b), 1);
    tristate.SetState(&b, -1);
    EXPECT_TRUE(b.fValue);
    tristate.SetState(&b, 0);
    EXPECT_FALSE(b.fValue);

    SpinCounter counter;
    KvelUI::KvelUIDefaultSpinConvertor spin;
    spin.StepUp(&counter);
    spin.StepUp(&counter);
    spin.StepDown(&counter);
    EXPECT_EQ(counter.GetValue(), 1);
    KvelUI::KvelUIPersistentIntModel plain(5);
    spin.StepUp(&plain);
    EXPECT_EQ(plain.GetValue(), 5);
    KvelUI::KvelUIDefaultIntConvertor ints;
    ints.SetValue(&plain, 6);
    EXPECT_EQ(ints.GetValue(&plain), 6);
    KvelUI::KvelUIDefaultTristateConvertor states;
    states.SetState(&plain, -1);
    EXPECT_EQ(states.GetState(&plain), -1);
    KvelUI::KvelUIDefaultURLConvertor urls;
    urls.FromString(&s, u"file:///tmp/a");
    EXPECT_EQ(urls.ToString(&s), u"file:///tmp/a");
}

}  // namespace
