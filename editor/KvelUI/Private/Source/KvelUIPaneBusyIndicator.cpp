/*
 * Turns status reports into calls on a native spinner. Both report hooks read the busy state on
 * the reporting thread and pass it by value through OnUIThread to Apply, which shows, hides and
 * steps the pane.
 */
#include "KvelUIPaneBusyIndicator.h"

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIImpFactory.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIPaneBusyIndicator::KvelUIPaneBusyIndicator(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr), KvelSys::StatusReporting(),
      fAlive(std::make_shared<KvelUIPaneBusyIndicator*>(this)) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateBusyIndicatorImp, this));
    fBusyImp = dynamic_cast<KvelUIPaneBusyIndicatorImp*>(GetImp());
    if (fBusyImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fBusyImp->Create(GetParent(), native);
    }
    FinishCreate();
}

KvelUIPaneBusyIndicator::~KvelUIPaneBusyIndicator() = default;

uint32_t KvelUIPaneBusyIndicator::GetKind() { return FourCharCode("busy"); }

void KvelUIPaneBusyIndicator::Advance() {
    if (fBusyImp) fBusyImp->Advance();
}

void KvelUIPaneBusyIndicator::ReportProgress() {
    // Passing false for changed leaves the visibility alone, so a report only steps the spinner.
    if (Current().busy) OnUIThread(false, true);
}

void KvelUIPaneBusyIndicator::StatusChanged() { OnUIThread(true, Current().busy); }

void KvelUIPaneBusyIndicator::OnUIThread(bool changed, bool busy) {
    if (IsMainThread()) {
        Apply(changed, busy);
        return;
    }
    // fAlive goes with the pane, so a post that runs later gets null from lock() and does nothing.
    std::weak_ptr<KvelUIPaneBusyIndicator*> alive = fAlive;
    ExecuteInUI([alive, changed, busy] {
        if (std::shared_ptr<KvelUIPaneBusyIndicator*> pane = alive.lock()) (*pane)->Apply(changed, busy);
    });
}

void KvelUIPaneBusyIndicator::Apply(bool changed, bool busy) {
    if (changed) {
        if (busy) Show();
        else Hide();
    }
    // Also runs after a hide: (true, false) hides the pane, then steps it once.
    Advance();
}

}  // namespace KvelUI
