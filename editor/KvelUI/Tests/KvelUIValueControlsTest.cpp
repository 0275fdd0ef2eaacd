// Sliders, spin buttons, progress bars (also fed from a worker thread),
// level indicators and the colour picker's conversions, over in-memory
// controls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KvelUIApplication.h"
#include "KvelUIColorPicker.h"
#include "KvelUIPaneDataEntry.h"
#include "KvelUIPaneValueControls.h"
#include "KvelUIModelTestSupport.h"
#include "KvelUITestSupport.h"
#include "KvelUIValueControlsTestSupport.h"
#include "KvelUIValueModels.h"
#include "Listener.h"

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIDescriptionRecord;
using KvelUI::MakeRect;
using kveluitest::ImpOf;

namespace value_controls_test {

using Log = std::vector<std::string>;

class MessageLog : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        std::string entry(4, ' ');
        for (int i = 0; i < 4; ++i) entry[size_t(i)] = char(code >> (24 - 8 * i));
        if (entry == "pgfo" || entry == "plfo" || entry == "pgeo") return true;
        fHeard.push_back(entry);
        return true;
    }
    Log Take() {
        Log heard;
        heard.swap(fHeard);
        return heard;
    }
    Log fHeard;
};

using IntModel = kveluitest::CountingIntModel;

class StepModel : public KvelUI::KvelUIModel, public KvelUI::KvelUISpinModel {
public:
    void Increment() override { ++fValue; }
    void Decrement() override { --fValue; }
    int32_t fValue = 0;
};

class ValueControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        fApplication = std::make_unique<KvelUI::KvelUIApplication>();
        fRoot = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    }
    void TearDown() override {
        fRoot.window.reset();
        kveluitest::ImpOf(*fApplication).RunQueued();
        fApplication.reset();
    }
    std::unique_ptr<KvelUI::KvelUIApplication> fApplication;
    kveluitest::TestRoot fRoot;
    MessageLog fLog;
};

TEST_F(ValueControlsTest, SliderHoldsValuesToItsRangeAndFollowsItsModel) {
    auto* slider = new KvelUI::KvelUIPaneSlider(fRoot.get(), 0, false, 0, 10);
    auto& imp = ImpOf<kveluitest::MemorySliderImp>(*slider);
    EXPECT_EQ(slider->GetKind(), FourCharCode("slid"));
    EXPECT_FALSE(imp.fHorizontal);
    // The minimum is written first, then the maximum, each with the rest.
    ASSERT_EQ(imp.fWrites.size(), 2u);
    EXPECT_EQ(imp.fWrites[0], (KvelUI::KvelUISliderValues{0, 0, 0}));
    EXPECT_EQ(imp.fWrites[1], (KvelUI::KvelUISliderValues{0, 10, 0}));
    slider->AddListener(&fLog);

    struct Case {
        int32_t set;
        int32_t shown;
        Log heard;
    };
    const Case cases[] = {{15, 10, {"pval"}}, {10, 10, {}}, {-3, 0, {"pval"}}, {4, 4, {"pval"}}, {4, 4, {}}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->GetValue(), c.shown) << c.set;
        EXPECT_EQ(fLog.Take(), c.heard) << c.set;
    }

    IntModel model;
    model.fValue = 7;
    slider->SetModel(&model);
    EXPECT_EQ(slider->GetValue(), 7);
    model.SetValue(12);
    EXPECT_EQ(slider->GetValue(), 10);
    fLog.Take();
    model.fWrites.clear();
    // The user moves the thumb: the control holds the new place first.
    imp.fValues.position = 3;
    slider->ValueChanged();
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "pval"}));
    EXPECT_EQ(model.fWrites, (std::vector<int32_t>{3}));
    slider->ValueAccepted();
    EXPECT_EQ(fLog.Take(), (Log{"vala"}));
    slider->SetValueAndModel(8);
    EXPECT_EQ(model.fValue, 8);
    // Without a convertor the model is left alone.
    slider->SetIntConvertor(nullptr);
    slider->SetValueAndModel(2);
    EXPECT_EQ(model.fValue, 8);
    slider->SetModel(nullptr);

    const KvelUIDescriptionRecord vertical[] = {{5, FourCharCode("slve"), 1}, {0, 0, 0}};
    const KvelUIDescriptionRecord horizontal[] = {{5, FourCharCode("slve"), 0}, {0, 0, 0}};
    EXPECT_FALSE(ImpOf<kveluitest::MemorySliderImp>(*new KvelUI::KvelUIPaneSlider(fRoot.get(), 5, vertical)).fHorizontal);
    EXPECT_TRUE(
        ImpOf<kveluitest::MemorySliderImp>(*new KvelUI::KvelUIPaneSlider(fRoot.get(), 5, horizontal)).fHorizontal);
}

// A value field of range 0..100 without fraction digits.
const KvelUIDescriptionRecord kStepField[] = {{60, FourCharCode("chck"), FourCharCode("valu")},
                                              {60, FourCharCode("minv"), 0},
                                              {60, FourCharCode("maxv"), 100},
                                              {60, FourCharCode("fdig"), 0},
                                              {60, FourCharCode("mdig"), 3},
                                              {0, 0, 0}};

TEST_F(ValueControlsTest, SpinButtonStepsItsFieldOrItsModel) {
    auto* entry = new KvelUI::KvelUIPaneDataEntry(fRoot.get(), 60, kStepField);
    auto* checker = dynamic_cast<KvelUI::KvelUICheckDataValue*>(entry->GetCheckData());
    ASSERT_NE(checker, nullptr);
    ASSERT_TRUE(entry->SetValue(20));
    auto* spin = new KvelUI::KvelUIPaneSpinButton(fRoot.get(), 0, nullptr);
    EXPECT_EQ(spin->GetKind(), FourCharCode("spbu"));
    spin->SetTarget(checker);
    entry->AddListener(&fLog);
    spin->Step(1);
    spin->Step(1);
    EXPECT_EQ(entry->GetIntegerValue(), 22);
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "pvlu"}));
    spin->Step(-1);
    EXPECT_EQ(entry->GetIntegerValue(), 21);
    EXPECT_EQ(fLog.Take(), (Log{"pvlu"}));
    spin->Step(0);
    EXPECT_EQ(fLog.Take(), Log{});
    spin->SetTarget(nullptr);

    // A model that cannot step stays as it is; one that can steps.
    IntModel plain;
    spin->SetModel(&plain);
    spin->Step(1);
    EXPECT_TRUE(plain.fWrites.empty());
    StepModel steps;
    spin->SetModel(&steps);
    spin->Step(1);
    spin->Step(1);
    spin->Step(-1);
    EXPECT_EQ(steps.fValue, 1);
    spin->SetModel(nullptr);
}

TEST(ProgressBarPositionTest, ValueOverMaximumOnTheNativeScale) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    struct Case {
        float value, maximum;
        int32_t position;
    };
    const Case cases[] = {{100, 100, 65535}, {50, 100, 32767}, {0, 100, 0},     {150, 100, 65535},
                          {-5, 100, 0},      {5, 0, 0},         {5, -1, 0},      {5, inf, 0},
                          {5, nan, 0},       {nan, 100, 0},     {inf, 100, 65535}, {1, 3, 21845}};
    for (const Case& c : cases)
        EXPECT_EQ(KvelUI::ProgressBarPosition(c.value, c.maximum), c.position) << c.value << " / " << c.maximum;
}

TEST_F(ValueControlsTest, ProgressBarTakesReportsFromAWorkerOnTheUIThread) {
    auto* bar = new KvelUI::KvelUIPaneProgressBar(fRoot.get(), 0, nullptr);
    auto& imp = ImpOf<kveluitest::MemoryProgressBarImp>(*bar);
    auto& queue = kveluitest::ImpOf(*fApplication);
    EXPECT_EQ(bar->GetKind(), FourCharCode("prob"));

    // On the UI thread the bar shows a value at once.
    bar->PostValueUpdate(40);
    EXPECT_EQ(imp.fCalls, (Log{"value 40"}));
    imp.fCalls.clear();

    std::thread worker([bar] {
        for (int i = 0; i < 10; ++i) bar->StartIndeterminate();
    });
    worker.join();
    EXPECT_EQ(queue.RunQueued(), 1);
    EXPECT_EQ(imp.fCalls, (Log{"indeterminate"}));
    imp.fCalls.clear();

    // Still pending until a value comes; a value lets the next one through.
    std::thread second([bar] {
        bar->StartIndeterminate();
        bar->PostValueUpdate(10);
        bar->StartIndeterminate();
    });
    second.join();
    EXPECT_EQ(queue.RunQueued(), 2);
    EXPECT_EQ(imp.fCalls, (Log{"value 10", "indeterminate"}));
    imp.fCalls.clear();

    // A worker's status reports bring the maximum with each value.
    std::thread reporter([bar] {
        KvelSys::StatusReporting& status = *bar;
        status.SetReportInterval(0);
        status.Start(200);
        status.SetValue(200.0f);
    });
    reporter.join();
    queue.RunQueued();
    ASSERT_GE(imp.fCalls.size(), 2u);
    EXPECT_EQ(imp.fCalls[0], "max 200");
    EXPECT_EQ(imp.fCalls.back(), "value 200");
    EXPECT_EQ(imp.fPosition, 65535);

    // Reports still queued when the bar goes are dropped.
    std::thread late([bar] { bar->PostValueUpdate(5); });
    late.join();
    delete bar;
    EXPECT_EQ(queue.RunQueued(), 1);
}

TEST(LevelIndicatorTest, LitSegmentsCutTowardZero) {
    struct Case {
        double level;
        int32_t count, lit;
    };
    const Case cases[] = {{0.59, 5, 2}, {1.0, 5, 5}, {0.0, 5, 0},  {0.19, 5, 0},  {0.2, 5, 1},
                          {2.0, 5, 5},  {-1, 5, 0},  {std::nan(""), 5, 0}, {1e300, 5, 5}, {0.5, 0, 0},
                          {0.5, -4, 0}};
    for (const Case& c : cases) EXPECT_EQ(KvelUI::LitSegmentCount(c.level, c.count), c.lit) << c.level;
}

TEST(ColorPickerTest, ComponentsGoToTheDialogCutTowardZero) {
    struct Case {
        float component;
        int byte;
    };
    const Case cases[] = {{0.999f, 254}, {1.0f, 255}, {0.0f, 0}, {0.5f, 127}, {2.0f, 255}, {-1.0f, 0}, {std::nanf(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(int(KvelUI::ColorDialogByte(c.component)), c.byte) << c.component;
    EXPECT_EQ(KvelUI::ColorToDialogRGB(KvelUI::KvelUIRGBColor(1.0f, 0.5f, 0.0f)), 0x007FFFu);
    const KvelUI::KvelUIRGBColor back = KvelUI::ColorFromDialogRGB(0x00FF00FE);
    EXPECT_FLOAT_EQ(back.red, 254.0f / 255.0f);
    EXPECT_FLOAT_EQ(back.green, 0.0f);
    EXPECT_FLOAT_EQ(back.blue, 1.0f);
    // 0.999 shown as 254 comes back as 254 / 255: a change.
    const KvelUI::KvelUIRGBColor red(0.999f, 0, 0);
    EXPECT_FALSE(KvelUI::SameColor(red, KvelUI::ColorFromDialogRGB(KvelUI::ColorToDialogRGB(red))));
    const KvelUI::KvelUIRGBColor exact(51.0f / 255.0f, 1.0f, 0.0f);
    EXPECT_TRUE(KvelUI::SameColor(exact, KvelUI::ColorFromDialogRGB(KvelUI::ColorToDialogRGB(exact))));

    // Without a platform the picker keeps its colour and changes nothing.
    KvelUI::KvelUIColorPicker picker;
    picker.SetColor(red);
    EXPECT_FALSE(picker.Run());
    EXPECT_TRUE(KvelUI::SameColor(picker.GetColor(), red));
}

}  // namespace value_controls_test
