#pragma once
// Panes that show a number: a slider over an integer range, a spin button
// that steps a field or a model, a progress bar that long operations report
// into from any thread, and a row of segments lit up to a level.
#include <atomic>
#include <cstdint>
#include <memory>

#include "KvelUIConvertors.h"
#include "KvelUIEvent.h"
#include "KvelUIPane.h"
#include "KvelUIPaneCustom.h"
#include "KvelUIPaneImp.h"
#include "StatusReporting.h"

namespace KvelUI {

class KvelUICheckDataValue;
class KvelUIDrawingImage;

// The range and the thumb of a slider, as its native control holds them.
struct KvelUISliderValues {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t position = 0;
    bool operator==(const KvelUISliderValues& other) const {
        return minimum == other.minimum && maximum == other.maximum && position == other.position;
    }
};

class KvelUIPaneSliderImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneSliderImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame, bool horizontal) = 0;
    virtual void SetValues(const KvelUISliderValues& values) = 0;
    virtual KvelUISliderValues GetValues() = 0;
};

class KvelUIPaneSlider : public KvelUIPane {
public:
    KvelUIPaneSlider(KvelUIPane* parent, uint32_t id, bool horizontal, int32_t minimum, int32_t maximum);
    // Horizontal unless "slve" is there and not 0.
    KvelUIPaneSlider(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneSlider() override;

    uint32_t GetKind() override;
    bool IsHorizontal() const { return fHorizontal; }
    int32_t GetValue();
    KvelUISliderValues GetValues();
    void SetMinimum(int32_t minimum);
    void SetMaximum(int32_t maximum);
    // Held to the range; "pval" when the thumb moved.
    void SetValue(int32_t value);
    // The same, then the position goes to the model.
    void SetValueAndModel(int32_t value);
    // Not owned; the slider shows it and writes it on every movement.
    void SetModel(KvelUIModel* model);
    KvelUIModel* GetModel() const { return fModel; }
    // Owned; null: the model is neither read nor written.
    void SetIntConvertor(KvelUIIntConvertor* convertor);

    // Every movement: "pvlu", "pval", then the model.
    void ValueChanged() override;
    // A keyboard or track step, or the thumb let go: "vala".
    void ValueAccepted() override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

private:
    void Make(KvelUIPane* parent, int32_t minimum, int32_t maximum);
    void WriteModel();

    KvelUIModel* fModel = nullptr;
    std::unique_ptr<KvelUIIntConvertor> fConvertor;
    bool fHorizontal = true;
    KvelUIPaneSliderImp* fSliderImp = nullptr;
};

class KvelUIPaneSpinButtonImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneSpinButtonImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
};

class KvelUIPaneSpinButton : public KvelUIPane {
public:
    KvelUIPaneSpinButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneSpinButton() override;

    uint32_t GetKind() override;
    // The number of a data-entry field that the arrows step; not owned.
    void SetTarget(KvelUICheckDataValue* target) { fTarget = target; }
    KvelUICheckDataValue* GetTarget() const { return fTarget; }
    // Not owned; stepped through the spin convertor.
    void SetModel(KvelUIModel* model);
    // Owned; null: the model is not stepped.
    void SetSpinConvertor(KvelUISpinConvertor* convertor);
    // +1 the upper arrow, -1 the lower: the target steps and its field
    // says "pvlu"; the model steps.
    void Step(int32_t delta);
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

private:
    KvelUIModel* fModel = nullptr;
    std::unique_ptr<KvelUISpinConvertor> fConvertor;
    KvelUICheckDataValue* fTarget = nullptr;
    KvelUIPaneSpinButtonImp* fSpinImp = nullptr;
};

// 'pbue': a progress report on its way to the UI thread. The maximum goes
// with the value so that the bar reads both from one report.
class KvelUIProgressBarUpdateEvent : public KvelUIEvent {
public:
    KvelUIProgressBarUpdateEvent(bool indeterminate, float value, float maximum);
    ~KvelUIProgressBarUpdateEvent() override;
    bool IsIndeterminate() const { return fIndeterminate; }
    float GetValue() const { return fValue; }
    float GetMaximum() const { return fMaximum; }

private:
    bool fIndeterminate;
    float fValue;
    float fMaximum;
};

class KvelUIPaneProgressBarImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneProgressBarImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    // The bar filled to value ÷ maximum; stops the indeterminate run.
    virtual void SetValue(float value) = 0;
    virtual void SetMaximum(float maximum) = 0;
    virtual void StartIndeterminate() = 0;
    virtual float GetMaximum() = 0;
};

// The native position of a value on a bar of 0 to 65535: value ÷ maximum,
// held to the bar and cut toward zero; 0 for a maximum that is not
// positive and finite, or a value that is not a number.
int32_t ProgressBarPosition(float value, float maximum);

class KvelUIPaneProgressBar : public KvelUIPane, public KvelSys::StatusReporting {
public:
    KvelUIPaneProgressBar(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneProgressBar() override;

    uint32_t GetKind() override;
    // UI thread: the bar shows the value at once.
    void SetValue(float value);
    // Any thread: the value reaches the bar on the UI thread.
    void PostValueUpdate(float value);
    // Any thread: the bar runs without a value until the next value;
    // requests made before it got there are dropped.
    void StartIndeterminate();
    void HandleEvent(KvelUIEvent& event) override;

protected:
    void ReportProgress() override;
    void StatusChanged() override;

private:
    // The root's value while it runs, else 0, with its maximum.
    void PostReport();
    void Post(bool indeterminate, float value, float maximum);

    std::atomic<bool> fIndeterminatePending{false};
    KvelUIPaneProgressBarImp* fProgressImp = nullptr;
    // Reports still on their way when the bar goes are dropped.
    std::shared_ptr<KvelUIPaneProgressBar*> fAlive;
};

// How many of `count` segments a level lights: level × count cut toward
// zero, held to 0 … count (0 for a level that is not a number).
int32_t LitSegmentCount(double level, int32_t count);

class KvelUIPaneLevelIndicator : public KvelUIPaneCustom {
public:
    // "Level_On" and "Level_Off" of the group "KvelUI", side by side.
    KvelUIPaneLevelIndicator(KvelUIPane* parent, int32_t segmentCount, int32_t spacing);
    ~KvelUIPaneLevelIndicator() override;

    // 0.0 to 1.0.
    void SetLevel(double level);
    double GetLevel() const { return fLevel; }
    int32_t GetSegmentCount() const { return fSegmentCount; }
    void Draw(const KvelUIRect& update) override;

private:
    double fLevel = 0.0;
    int32_t fSegmentCount;
    int32_t fSpacing;
    KvelUIDrawingImage* fLit = nullptr;
    KvelUIDrawingImage* fUnlit = nullptr;
    std::unique_ptr<KvelUIDrawingImage> fLitDisabled;
    std::unique_ptr<KvelUIDrawingImage> fUnlitDisabled;
};

}  // namespace KvelUI
