/*
 * Connects a browser pane to its platform implementation: the constructor obtains the
 * implementation and has it create the native window, and navigation requests are then forwarded
 * to it only while it reports a browser.
 */
#include "KvelUIPaneWebView.h"

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"

namespace KvelUI {

KvelUIPaneWebView::KvelUIPaneWebView(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateWebViewImp, this));
    fImp = dynamic_cast<KvelUIPaneWebViewImp*>(GetImp());
    if (fImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fImp->CreatePaneWindow(parent, native);
    }
    FinishCreate();
}

KvelUIPaneWebView::~KvelUIPaneWebView() = default;

// Checks only for an implementation, not for a browser, so the reporter is passed on even when
// navigation requests are being ignored.
void KvelUIPaneWebView::SetStatusReporting(KvelSys::StatusReporting* reporting) {
    if (fImp) fImp->SetStatusReporting(reporting);
}

void KvelUIPaneWebView::Navigate(const std::string& url) {
    if (IsAvailable()) fImp->Navigate(url);
}

void KvelUIPaneWebView::Stop() {
    if (IsAvailable()) fImp->Stop();
}

void KvelUIPaneWebView::Refresh() {
    if (IsAvailable()) fImp->Refresh();
}

void KvelUIPaneWebView::GoBack() {
    if (IsAvailable()) fImp->GoBack();
}

void KvelUIPaneWebView::GoForward() {
    if (IsAvailable()) fImp->GoForward();
}

}  // namespace KvelUI
