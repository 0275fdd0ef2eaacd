#pragma once
// Sliders, spin buttons and progress bars over in-memory controls that keep
// what a native control would hold and list what they were told.
#include <cstring>
#include <string>
#include <vector>

#include "KvelUIControlsTestSupport.h"
#include "KvelUIPaneValueControls.h"

namespace kveluitest {

class MemorySliderImp : public KvelUI::KvelUIPaneSliderImp, public MemoryControlImp {
public:
    explicit MemorySliderImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneSliderImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&, bool horizontal) override {
        fHorizontal = horizontal;
        return true;
    }
    void SetValues(const KvelUI::KvelUISliderValues& values) override {
        fValues = values;
        fWrites.push_back(values);
    }
    KvelUI::KvelUISliderValues GetValues() override { return fValues; }
    bool fHorizontal = true;
    KvelUI::KvelUISliderValues fValues;
    std::vector<KvelUI::KvelUISliderValues> fWrites;
};

class MemorySpinButtonImp : public KvelUI::KvelUIPaneSpinButtonImp, public MemoryControlImp {
public:
    explicit MemorySpinButtonImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneSpinButtonImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
};

// "max 200", "value 50", "indeterminate", in the order told.
class MemoryProgressBarImp : public KvelUI::KvelUIPaneProgressBarImp, public MemoryControlImp {
public:
    explicit MemoryProgressBarImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneProgressBarImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    void SetValue(float value) override {
        fCalls.push_back("value " + std::to_string(int(value)));
        fPosition = KvelUI::ProgressBarPosition(value, fMaximum);
    }
    void SetMaximum(float maximum) override {
        fMaximum = maximum;
        fCalls.push_back("max " + std::to_string(int(maximum)));
    }
    void StartIndeterminate() override { fCalls.push_back("indeterminate"); }
    float GetMaximum() override { return fMaximum; }
    float fMaximum = 100.0f;
    int32_t fPosition = 0;
    std::vector<std::string> fCalls;
};

inline KvelUI::KvelUIPaneImp* MakeMemoryValueControlImp(const char* operation, KvelUI::KvelUIPane* pane) {
    if (std::strcmp(operation, "CreateSliderImp") == 0) return new MemorySliderImp(pane);
    if (std::strcmp(operation, "CreateSpinButtonImp") == 0) return new MemorySpinButtonImp(pane);
    if (std::strcmp(operation, "CreateProgressBarImp") == 0) return new MemoryProgressBarImp(pane);
    return nullptr;
}

}  // namespace kveluitest
