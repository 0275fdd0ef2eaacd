#include "KvelUIClickAndHold.h"

#include "KvelUIPane.h"

namespace KvelUI {

namespace {
ClickAndHoldHelperImpBase::Maker gClickAndHoldMaker = nullptr;
// Set while the instance lives, so that panes destroyed at exit after it
// do not make it again.
ClickAndHoldHelper* gClickAndHold = nullptr;
// Half a second of holding.
constexpr double kHoldDelay = 0.5;
}  // namespace

void ClickAndHoldHelperImpBase::SetMaker(Maker maker) { gClickAndHoldMaker = maker; }

ClickAndHoldHelper::ClickAndHoldHelper()
    : KvelUIOneShotOnIdleTime(kHoldDelay),
      fImp(gClickAndHoldMaker ? gClickAndHoldMaker(this) : new ClickAndHoldHelperImpBase(this)) {
    gClickAndHold = this;
}

ClickAndHoldHelper::~ClickAndHoldHelper() { gClickAndHold = nullptr; }

ClickAndHoldHelper& ClickAndHoldHelper::Instance() {
    static ClickAndHoldHelper helper;
    return helper;
}

void ClickAndHoldHelper::Begin(KvelUIPane* pane, const KvelUIPoint& windowPoint) {
    if (!pane) return;
    if (fPane) {
        Stop();
        fPane = nullptr;
    }
    // Window to pane: less the pane's place in the window and its scroll.
    const KvelUIRect& inWindow = pane->GetWindowFrame();
    const KvelUIRect& content = pane->GetContentRect();
    fPoint = {windowPoint.v - inWindow.top - content.top, windowPoint.h - inWindow.left - content.left};
    fPane = pane;
    Start();
}

void ClickAndHoldHelper::Cancel() {
    Stop();
    fPane = nullptr;
}

void ClickAndHoldHelper::PaneDestroyed(KvelUIPane* pane) {
    if (gClickAndHold && gClickAndHold->fPane == pane) gClickAndHold->Cancel();
}

void ClickAndHoldHelper::Fire() {
    if (fImp) fImp->ClickAndHold();
}

}  // namespace KvelUI
