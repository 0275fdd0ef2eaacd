#pragma once
// The nested message loop of a modal window that blocks its caller.
#include <windows.h>

#include "KvelUIWindow.h"

namespace KvelUI {

class KvelUIApplicationModalLoopImpWin : public KvelUIApplicationModalLoopImp {
public:
    ~KvelUIApplicationModalLoopImpWin() override { fRunning = false; }
    // Translates and dispatches, nothing else, until StopModal; -1 when
    // the queue failed. A quit that arrives meanwhile ends this loop and is
    // posted again, so that the main loop ends too.
    int32_t RunModal(KvelUIWindow* window) override;
    void StopModal(KvelUIWindow* window) override;
    bool IsRunning() const { return fRunning; }

private:
    bool fRunning = false;
};

KvelUIApplicationModalLoopImp* MakeModalLoopImpWin();

}  // namespace KvelUI
