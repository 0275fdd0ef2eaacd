#include "StatusReporting.h"

#include <algorithm>

#include "Clock.h"
#include "Localization.h"

namespace KvelSys {

StatusReporting::StatusReporting() { Reset(); }

StatusReporting::~StatusReporting() {
    // A display's notification may throw; nothing may leave a destructor.
    try {
        PopToDepth(0);
    } catch (...) {
    }
}

void StatusReporting::Reset() {
    fPhases.clear();
    fPhases.emplace_back();
    fStatusTextValid = false;
    StatusChanged();
}

void StatusReporting::ReportWhenDue() {
    const uint32_t now = GetMilliseconds();
    if (now - fStartTime < fInitialDelay) return;
    const Phase& root = fPhases.front();
    if (now - fLastReportTime < fReportInterval) {
        if (root.maximum <= 0.0f) return;
        if ((root.value - fLastReportValue) * 100.0f / root.maximum < fReportStep) return;
    }
    fLastReportTime = now;
    fLastReportValue = root.value;
    ReportProgress();
}

void StatusReporting::Start(float maximum) {
    Phase& phase = Top();
    phase.running = true;
    phase.ticking = false;
    phase.maximum = maximum;
    phase.value = 0.0f;
    phase.text.clear();
    if (fPhases.size() == 1) {
        fStartTime = fLastReportTime = GetMilliseconds();
        fLastReportValue = 0.0f;
    } else {
        Phase& parent = fPhases[fPhases.size() - 2];
        parent.scale = maximum < 1e-8f ? 0.0f : (parent.rangeEnd - parent.rangeStart) / maximum;
    }
    try {
        StatusChanged();
        ReportWhenDue();
    } catch (...) {
        Phase& started = Top();
        started.running = false;
        started.ticking = false;
        started.text.clear();
        throw;
    }
}

void StatusReporting::SetValue(float value) {
    Phase& phase = Top();
    phase.value = std::min(std::max(value, 0.0f), phase.maximum);
    phase.ticking = false;
    for (size_t child = fPhases.size() - 1; child > 0; --child) {
        Phase& parent = fPhases[child - 1];
        parent.value = std::min(parent.rangeStart + parent.scale * fPhases[child].value, parent.rangeEnd);
    }
    ReportWhenDue();
}

void StatusReporting::Tick() {
    Top().ticking = true;
    ReportWhenDue();
}

void StatusReporting::Finish() {
    Phase& phase = Top();
    phase.ticking = false;
    if (phase.value != phase.maximum) {
        try {
            SetValue(phase.maximum);
        } catch (...) {
            Top().running = false;
            Top().text.clear();
            throw;
        }
    }
    Top().running = false;
    Top().text.clear();
    StatusChanged();
}

void StatusReporting::PushPhase(float rangeStart, float rangeEnd) {
    Phase& phase = Top();
    float a = std::max(rangeStart, phase.value);
    float b = std::min(std::max(rangeEnd, a), phase.maximum);
    SetValue(a);
    Top().rangeStart = a;
    Top().rangeEnd = b;
    fPhases.emplace_back();
}

void StatusReporting::EndBeforePop() {
    if (Top().running) Finish();
    if (Top().busy) {
        Top().busy = false;
        Top().text.clear();
        StatusChanged();
    }
}

void StatusReporting::PopPhase() {
    if (fPhases.size() < 2) return;
    // Ending the phase clears its text, yet the status text still shows it.
    const bool hadText = !Top().text.empty();
    if (hadText) fStatusTextValid = false;
    try {
        EndBeforePop();
    } catch (...) {
        fPhases.pop_back();
        throw;
    }
    fPhases.pop_back();
    if (hadText) StatusChanged();
    Phase& parent = Top();
    if (parent.rangeEnd > parent.value) SetValue(parent.rangeEnd);
}

void StatusReporting::PopToDepth(size_t depth) {
    for (size_t count = fPhases.size() > depth ? fPhases.size() - depth : 0; count > 0; --count) {
        if (fPhases.size() >= 2 && !Top().text.empty()) fStatusTextValid = false;
        EndBeforePop();
        if (fPhases.size() >= 2) fPhases.pop_back();
    }
}

void StatusReporting::SetPhaseText(const Core::uni16string& text) {
    Top().text = text;
    fStatusTextValid = false;
    StatusChanged();
}

void StatusReporting::SetBusy(bool busy) {
    if (Top().busy == busy) return;
    Top().busy = busy;
    StatusChanged();
}

void StatusReporting::SetPhaseTextFromKey(const char* key, const char* table) {
    SetPhaseText(Localization::GetLocalizedString(std::string("prog/prog/") + (key ? key : ""), table ? table : "", ""));
}

Core::uni16string StatusReporting::GetStatusText() {
    if (!fStatusTextValid) {
        fStatusText.clear();
        for (const Phase& phase : fPhases) {
            if (phase.text.empty()) continue;
            if (!fStatusText.empty()) fStatusText += u": ";
            fStatusText += phase.text;
        }
        fStatusTextValid = true;
    }
    return fStatusText;
}

bool StatusReporting::IsIndeterminate() const {
    for (auto phase = fPhases.rbegin(); phase != fPhases.rend(); ++phase)
        if (phase->busy || (phase->ticking && phase->running)) return true;
    return false;
}

StatusPhaseScope::~StatusPhaseScope() {
    if (fReporting == nullptr) return;
    try {
        fReporting->PopToDepth(fDepth + 1);
    } catch (...) {
    }
}

}  // namespace KvelSys
