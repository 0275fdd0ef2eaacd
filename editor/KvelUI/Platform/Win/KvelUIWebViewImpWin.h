#pragma once
// The web view on Win32: the system's browser control embedded as an OLE
// object in a child window, with our own client site, in-place frame,
// storage and event sink. When the control cannot be created, shown or
// made to navigate, the pane says in its window that web pages cannot be
// shown and ignores navigation.
#include <windows.h>
#include <exdisp.h>
#include <ole2.h>

#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneWebView.h"

namespace KvelUI {

class KvelUIPaneWebViewImpWin;

// The browser's events: navigation turns into 'nava' events for the pane,
// downloads into status reports.
class KvelUIOleDispatch : public IDispatch {
public:
    explicit KvelUIOleDispatch(KvelUIPaneWebViewImpWin* imp) : fImp(imp) {}
    virtual ~KvelUIOleDispatch() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Parameters come last first; ones of another type or missing are
    // read as empty. Always S_OK.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                     EXCEPINFO*, UINT*) override;
    // The imp is going: events reach nothing from now on.
    void Forget() { fImp = nullptr; }

private:
    LONG fReferences = 1;
    KvelUIPaneWebViewImpWin* fImp;
};

class KvelUIOleSite;

class KvelUIPaneWebViewImpWin : public KvelUIPaneWebViewImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneWebViewImpWin(KvelUIPane* pane);
    ~KvelUIPaneWebViewImpWin() override;

    bool CreatePaneWindow(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetStatusReporting(KvelSys::StatusReporting* reporting) override { fReporting = reporting; }
    void Navigate(const std::string& url) override;
    void Stop() override;
    void Refresh() override;
    void GoBack() override;
    void GoForward() override;
    bool IsAvailable() override { return fBrowser != nullptr; }
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    KvelSys::StatusReporting* GetStatusReporting() const { return fReporting; }
    IOleObject* GetBrowserObject() const { return fBrowser; }
    // The event sink, for those who must speak for the browser.
    KvelUIOleDispatch* GetEventSink() const { return fSink; }
    // The accelerator step of the message loop for every live web view.
    static bool TranslateAccelerator(MSG& message);

private:
    bool CreateBrowser();
    void CloseBrowser();
    void ShowUnavailable();

    KvelSys::StatusReporting* fReporting = nullptr;
    IOleObject* fBrowser = nullptr;
    KvelUIOleSite* fSite = nullptr;
    KvelUIOleDispatch* fSink = nullptr;
    IConnectionPoint* fEvents = nullptr;
    DWORD fCookie = 0;
};

// Before a message is translated and dispatched: true when a visible
// web view in the active window took it as one of its browser's keys.
bool TranslateWebViewAccelerator(MSG& message);

}  // namespace KvelUI
