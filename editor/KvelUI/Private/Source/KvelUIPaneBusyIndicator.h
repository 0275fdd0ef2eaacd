#pragma once
// An animated 16 × 16 spinner that is also a progress reporter: a long
// operation reporting to it shows it while the current phase is busy,
// steps it at each progress report and hides it when the phase is no
// longer busy. Reports may come from a worker thread; the pane itself is
// only touched on the UI thread.
#include <memory>

#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"
#include "StatusReporting.h"

namespace KvelUI {

class KvelUIPaneBusyIndicatorImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneBusyIndicatorImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    // One animation step.
    virtual bool Advance() = 0;
};

class KvelUIPaneBusyIndicator : public KvelUIPane, public KvelSys::StatusReporting {
public:
    KvelUIPaneBusyIndicator(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneBusyIndicator() override;

    uint32_t GetKind() override;
    void Advance();

protected:
    void ReportProgress() override;
    void StatusChanged() override;

private:
    // On the UI thread at once, else posted there; dropped when the pane
    // has gone by then.
    void OnUIThread(bool changed, bool busy);
    void Apply(bool changed, bool busy);

    KvelUIPaneBusyIndicatorImp* fBusyImp = nullptr;
    std::shared_ptr<KvelUIPaneBusyIndicator*> fAlive;
};

}  // namespace KvelUI
