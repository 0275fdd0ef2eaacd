#pragma once
// Progress of a long operation as a stack of nested phases. Each phase counts
// from 0 to a maximum of its own and may hand a slice of its range to a
// child; every change is carried out to the root, whose value and maximum a
// display shows. Reports to the display are throttled by time and progress.
// The base class only computes: displays override the two notifications.
#include <cstdint>
#include <exception>
#include <vector>

#include "Uni16String.h"

namespace KvelSys {

class StatusReporting {
public:
    // Thrown by the code that notices the user's cancel; callers that catch
    // it stop quietly.
    class Cancel : public std::exception {
    public:
        const char* what() const noexcept override { return "StatusReporting Cancel exception"; }
    };

    struct Phase {
        float value = 0.0f;
        float maximum = 1.0f;
        bool ticking = false;
        bool running = false;
        float rangeStart = 0.0f;
        float rangeEnd = 0.0f;
        float scale = 0.0f;
        bool busy = false;
        Core::uni16string text;
    };

    StatusReporting();
    virtual ~StatusReporting();
    StatusReporting(const StatusReporting&) = delete;
    StatusReporting& operator=(const StatusReporting&) = delete;

    void Reset();
    void Start(float maximum);
    void SetValue(float value);
    void Tick();
    void Finish();
    void PushPhase(float rangeStart, float rangeEnd);
    void PopPhase();
    void PopToDepth(size_t depth);
    void SetPhaseText(const Core::uni16string& text);
    // Marks the current phase as one whose length is unknown (a busy
    // display shows while it is set); a change is announced.
    void SetBusy(bool busy);
    // The phase text localised from the key "prog/prog/" + `key` of the
    // table (none: the default table) in the current language.
    void SetPhaseTextFromKey(const char* key, const char* table = nullptr);

    // The non-empty phase texts from the root inwards, joined by ": ".
    Core::uni16string GetStatusText();
    bool IsRunning() const { return Current().running; }
    bool HasSubPhases() const { return fPhases.size() > 1; }
    bool IsIndeterminate() const;

    size_t GetDepth() const { return fPhases.size(); }
    const Phase& GetPhase(size_t index) const { return fPhases[index]; }
    const Phase& GetRoot() const { return fPhases.front(); }
    const Phase& Current() const { return fPhases.back(); }

    void SetInitialDelay(uint32_t milliseconds) { fInitialDelay = milliseconds; }
    void SetReportInterval(uint32_t milliseconds) { fReportInterval = milliseconds; }
    // Percent of the root's maximum.
    void SetReportStep(float percent) { fReportStep = percent; }

protected:
    // A throttled report is due.
    virtual void ReportProgress() {}
    // A phase started or ended, or a text changed.
    virtual void StatusChanged() {}

private:
    Phase& Top() { return fPhases.back(); }
    void ReportWhenDue();
    // Finishes a running phase and clears a busy one before it is popped.
    void EndBeforePop();

    std::vector<Phase> fPhases;
    uint32_t fInitialDelay = 0;
    uint32_t fReportInterval = 1000;
    float fReportStep = 0.5f;
    uint32_t fStartTime = 0;
    uint32_t fLastReportTime = 0;
    float fLastReportValue = 0.0f;
    Core::uni16string fStatusText;
    bool fStatusTextValid = false;
};

// Pops the phases that a block pushed, also when the block is left by an
// exception.
class StatusPhaseScope {
public:
    explicit StatusPhaseScope(StatusReporting* reporting)
        : fReporting(reporting), fDepth(reporting != nullptr ? reporting->GetDepth() - 1 : 0) {}
    ~StatusPhaseScope();
    StatusPhaseScope(const StatusPhaseScope&) = delete;
    StatusPhaseScope& operator=(const StatusPhaseScope&) = delete;

private:
    StatusReporting* fReporting;
    size_t fDepth;
};

}  // namespace KvelSys
