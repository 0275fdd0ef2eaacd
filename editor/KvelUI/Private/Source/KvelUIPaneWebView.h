#pragma once
// A pane that shows web pages through the platform's browser control, and
// tells its event handling where the browser is about to go ('nava'). Where
// the platform has no browser engine the pane says so in its window, and
// navigation requests go nowhere.
#include <cstdint>
#include <string>

#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"
#include "StatusReporting.h"

namespace KvelUI {

class KvelUIPaneWebViewImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneWebViewImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    // The window and the browser in it; false without a window.
    virtual bool CreatePaneWindow(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    // Not owned; null stops the reports.
    virtual void SetStatusReporting(KvelSys::StatusReporting* reporting) = 0;
    // A URL in UTF-8.
    virtual void Navigate(const std::string& url) = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    // Whether a browser came up in the window.
    virtual bool IsAvailable() = 0;
};

class KvelUIPaneWebView : public KvelUIPane {
public:
    KvelUIPaneWebView(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneWebView() override;

    // False when no browser could be had: requests are then ignored.
    bool IsAvailable() const { return fImp && fImp->IsAvailable(); }
    void SetStatusReporting(KvelSys::StatusReporting* reporting);
    void Navigate(const std::string& url);
    void Stop();
    void Refresh();
    void GoBack();
    void GoForward();

private:
    KvelUIPaneWebViewImp* fImp = nullptr;
};

}  // namespace KvelUI
