/*
 * Hosts the system's browser control as an OLE object inside a STATIC child window.
 * CreatePaneWindow makes the window and, while kBrowserEngineHere is false, goes straight to the
 * text that says pages are unavailable. With it true, CreateBrowser sets up storage, site, object
 * and event sink in that order, and CloseBrowser takes them down. Commands reach the control
 * through WithBrowser, which does nothing without one, and events return through
 * KvelUIOleDispatch::Invoke to the pane. A list of live views lets key messages be offered to
 * their browsers.
 */
#include "KvelUIWebViewImpWin.h"

#include <exdispid.h>
#include <oleauto.h>

#include <algorithm>
#include <iostream>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIClipboardImpWin.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIMimeConvertorsWin.h"
#include "KvelUIWebViewNavigateEvent.h"
#include "KvelUIWindow.h"
#include "Uni16Conversions.h"

namespace KvelUI {

using KvelSys::Core::uni16string;

namespace {

// Raw pointers that are not owned: the constructor adds a view and the destructor removes it.
// There is no lock, so views must be made, destroyed and walked on one thread.
std::vector<KvelUIPaneWebViewImpWin*>& LiveWebViews() {
    static std::vector<KvelUIPaneWebViewImpWin*> views;
    return views;
}

// Wine's browser control has no HTML engine on this platform, and asking it
// for a page can start Wine's installer of one, which downloads it: the
// control is not made here. The container below is what hosts it where an
// engine is part of the system.
constexpr bool kBrowserEngineHere = false;

// A null window gives an empty rectangle. Left and top of a client rectangle are 0, so right and
// bottom can be used directly as width and height.
RECT ClientRect(HWND window) {
    RECT rect{};
    if (window) GetClientRect(window, &rect);
    return rect;
}

}  // namespace

// The storage an embedded object may ask for: it keeps nothing.
class KvelUIOleStorage : public IStorage {
public:
    // Even IUnknown is refused, so a caller has only the IStorage pointer it was handed. The
    // result is cleared because COM callers expect null on failure.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOTIMPL;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&fReferences)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because the member is gone once the object has deleted
        // itself.
        const LONG left = InterlockedDecrement(&fReferences);
        if (left == 0) delete this;
        return ULONG(left);
    }
    HRESULT STDMETHODCALLTYPE CreateStream(LPCOLESTR, DWORD, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenStream(LPCOLESTR, void*, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateStorage(LPCOLESTR, DWORD, DWORD, DWORD, IStorage**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenStorage(LPCOLESTR, IStorage*, DWORD, SNB, DWORD, IStorage**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveElementTo(LPCOLESTR, IStorage*, LPCOLESTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DestroyElement(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameElement(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetElementTimes(LPCOLESTR, const FILETIME*, const FILETIME*, const FILETIME*) override {
        return E_NOTIMPL;
    }
    // The one storage operation that reports success: the class identifier is accepted and
    // dropped, so an object that marks its storage with its class is not stopped by it.
    HRESULT STDMETHODCALLTYPE SetClass(REFCLSID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }

private:
    // Private, so the object can only live on the heap and end through Release.
    virtual ~KvelUIOleStorage() = default;
    // Starts at 1 for whoever calls new; CreateBrowser gives that reference up after OleCreate.
    LONG fReferences = 1;
};

// The in-place frame around the browser: the web view's own window.
class KvelUIOleFrame : public IOleInPlaceFrame {
public:
    explicit KvelUIOleFrame(HWND window) : fWindow(window) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        // The four interfaces form a single line of inheritance, so one pointer answers for them
        // all.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleWindow) ||
            IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame)) {
            *object = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&fReferences)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&fReferences);
        if (left == 0) delete this;
        return ULONG(left);
    }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = fWindow;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // Border requests are refused, so the object gets no room here for toolbars of its own.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    // Accepted but not kept: KvelUIPaneWebViewImpWin::TranslateAccelerator asks the browser for
    // its active object each time instead.
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return E_NOTIMPL; }

private:
    virtual ~KvelUIOleFrame() = default;
    LONG fReferences = 1;
    HWND fWindow;
};

// The client and in-place site of the browser, one object with both
// interfaces and one count.
class KvelUIOleSite : public IOleClientSite, public IOleInPlaceSite {
public:
    // The frame is born with one reference, which the site owns and gives back in its destructor.
    explicit KvelUIOleSite(HWND window) : fWindow(window), fFrame(new KvelUIOleFrame(window)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        // The two bases sit at different addresses, so each interface needs its own cast. IUnknown
        // must give the same pointer every time, since COM compares objects by it; here that is
        // the IOleClientSite one.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite)) {
            *object = static_cast<IOleClientSite*>(this);
        } else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite)) {
            *object = static_cast<IOleInPlaceSite*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&fReferences)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&fReferences);
        if (left == 0) delete this;
        return ULONG(left);
    }
    // The client site.
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    // The site belongs to no container document, so the result is cleared and the request refused.
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container) *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    // The in-place site.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = fWindow;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    // The browser calls this while it activates in place, to learn where it may draw: the whole
    // client area, for both position and clipping.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        if (frame) {
            *frame = fFrame;
            // This reference belongs to the caller, who releases it.
            fFrame->AddRef();
        }
        // Null tells the object that the document window and the frame window are the same.
        if (document) *document = nullptr;
        const RECT client = ClientRect(fWindow);
        if (position) *position = client;
        if (clip) *clip = client;
        if (info) {
            // No accelerator table is offered, so the object has no container keys to look out
            // for.
            info->fMDIApp = FALSE;
            info->hwndFrame = fWindow;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    // An in-place object that wants a new rectangle waits for the container to confirm it through
    // SetObjectRects. The request is granted as it stands, with the same rectangle for clipping.
    // Without a browser, before SetBrowser or after CloseBrowser, nothing is done.
    OV_CALLS_COM HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT rect) override {
        IOleInPlaceObject* inPlace = nullptr;
        if (rect && fBrowser && SUCCEEDED(fBrowser->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
            inPlace->SetObjectRects(rect, rect);
            inPlace->Release();
        }
        return S_OK;
    }
    // Not counted: the imp holds the object for as long as the site lives.
    void SetBrowser(IOleObject* browser) { fBrowser = browser; }

private:
    virtual ~KvelUIOleSite() { fFrame->Release(); }
    LONG fReferences = 1;
    HWND fWindow;
    KvelUIOleFrame* fFrame;
    IOleObject* fBrowser = nullptr;
};

// --- events ---------------------------------------------------------------

namespace {

// The variant itself, or what a by-reference variant points to.
const VARIANT* Deref(const VARIANT& value) {
    // Unwraps one level only. The pointer inside can be null, which is why UrlOf tests the result.
    if (V_VT(&value) == (VT_BYREF | VT_VARIANT)) return V_VARIANTREF(&value);
    return &value;
}

// The index counts from the last argument, as DISPPARAMS stores them reversed: the second of seven
// arguments is at index 5. Accepts a string held directly or by reference; anything else, a
// missing argument or a null string gives an empty result.
std::string UrlOf(const DISPPARAMS* parameters, UINT index) {
    if (!parameters || !parameters->rgvarg || index >= parameters->cArgs) return std::string();
    const VARIANT* value = Deref(parameters->rgvarg[index]);
    BSTR text = nullptr;
    if (value && V_VT(value) == VT_BSTR) text = V_BSTR(value);
    else if (value && V_VT(value) == (VT_BYREF | VT_BSTR) && V_BSTRREF(value)) text = *V_BSTRREF(value);
    if (!text) return std::string();
    return KvelSys::Core::Uni16ToUtf8String(reinterpret_cast<const char16_t*>(text));
}

// Writes the answer through the pointer the browser supplied, and only if the argument really is a
// boolean by reference. VARIANT_TRUE is −1, so a plain C++ true must not be stored instead.
void SetCancel(DISPPARAMS* parameters, UINT index, bool cancel) {
    if (!parameters || !parameters->rgvarg || index >= parameters->cArgs) return;
    VARIANT& value = parameters->rgvarg[index];
    if (V_VT(&value) == (VT_BYREF | VT_BOOL) && V_BOOLREF(&value))
        *V_BOOLREF(&value) = cancel ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace

HRESULT KvelUIOleDispatch::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG KvelUIOleDispatch::AddRef() { return ULONG(InterlockedIncrement(&fReferences)); }

ULONG KvelUIOleDispatch::Release() {
    const LONG left = InterlockedDecrement(&fReferences);
    if (left == 0) delete this;
    return ULONG(left);
}

HRESULT KvelUIOleDispatch::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                  UINT*) {
    // The browser may keep its reference to the sink after CloseBrowser has called Forget, so late
    // events end here without touching the destroyed imp.
    if (!fImp) return S_OK;
    KvelUIPane* pane = fImp->GetPane();
    KvelSys::StatusReporting* reporting = fImp->GetStatusReporting();
    switch (member) {
        case DISPID_DOWNLOADBEGIN:
            // Reporting is optional and stays null until SetStatusReporting gives one.
            if (reporting) {
                reporting->Start(1.0f);
                reporting->Tick();
            }
            break;
        case DISPID_DOWNLOADCOMPLETE:
            if (reporting) reporting->Finish();
            break;
        // pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel.
        case DISPID_BEFORENAVIGATE2:
            // Cancel is the last of seven arguments, so it is at index 0, and URL, the second, at
            // 5. A true answer from OfferWebViewNavigation makes the browser drop the navigation.
            SetCancel(parameters, 0, OfferWebViewNavigation(*pane, true, UrlOf(parameters, 5), std::string()));
            break;
        // pDisp, URL.
        case DISPID_NAVIGATECOMPLETE2:
            // The navigation has already happened, so the answer is not used. URL is the last of
            // two arguments, hence index 0.
            OfferWebViewNavigation(*pane, false, UrlOf(parameters, 0), std::string());
            break;
        // ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl.
        case DISPID_NEWWINDOW3:
            // Of five arguments Cancel is the second, at index 3, and the URL the last, at 0.
            // ppDisp is left alone, so no browser object is supplied for the new window.
            SetCancel(parameters, 3, OfferWebViewNavigation(*pane, true, UrlOf(parameters, 0), "new"));
            break;
        default: break;
    }
    return S_OK;
}

// --- the imp ------------------------------------------------------------------

KvelUIPaneWebViewImpWin::KvelUIPaneWebViewImpWin(KvelUIPane* pane)
    : KvelUIPaneImp(pane), KvelUIPaneWebViewImp(pane), KvelUIPaneImpWin(pane) {
    // Listed from construction on, before there is a window or browser, so users of the list must
    // skip views whose fBrowser is null.
    LiveWebViews().push_back(this);
}

KvelUIPaneWebViewImpWin::~KvelUIPaneWebViewImpWin() {
    auto& views = LiveWebViews();
    // Leaves the list first, so that key messages handled while the browser closes cannot reach a
    // view that is being destroyed.
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    CloseBrowser();
}

// Fails only without a native parent or window. A missing browser still returns true: the pane
// stays usable and shows a text instead, and IsAvailable tells the difference.
bool KvelUIPaneWebViewImpWin::CreatePaneWindow(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    // WS_CLIPCHILDREN keeps the STATIC from painting over the browser's window, SS_NOTIFY lets it
    // receive mouse input, and SS_CENTER centres the unavailable text.
    const HWND handle = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY |
                                        SS_CENTER, frame.left, frame.top, RectWidth(frame), RectHeight(frame),
                                        parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    // CreateBrowser can fail halfway and leave a site or object behind, so CloseBrowser runs
    // before the text is set. With no engine it finds nothing to close.
    if (!kBrowserEngineHere || !CreateBrowser()) {
        CloseBrowser();
        ShowUnavailable();
    }
    Subclass();
    return true;
}

// On failure the members made so far stay set; the caller must run CloseBrowser to release them.
OV_CALLS_COM bool KvelUIPaneWebViewImpWin::CreateBrowser() {
    // OleCreate needs OLE to be initialised on this thread.
    EnsureOleInitializedWin();
    const HWND window = GetHandle();
    auto* storage = new KvelUIOleStorage;
    fSite = new KvelUIOleSite(window);
    const HRESULT made = OleCreate(CLSID_WebBrowser, IID_IOleObject, OLERENDER_DRAW, nullptr,
                                   static_cast<IOleClientSite*>(fSite), storage, reinterpret_cast<void**>(&fBrowser));
    // Drops the creator's reference whether or not OleCreate worked; an object that keeps the
    // storage holds a reference of its own.
    storage->Release();
    if (FAILED(made) || !fBrowser) {
        fBrowser = nullptr;
        std::clog << "KvelUI: no web browser control here (" << std::hex << made << std::dec << ")" << std::endl;
        return false;
    }
    // The site learns of the object only now, so a position change requested during OleCreate is
    // answered without action.
    fSite->SetBrowser(fBrowser);
    fBrowser->SetHostNames(u"Web Host", u"Web View");
    OleSetContainedObject(fBrowser, TRUE);
    RECT client = ClientRect(window);
    // Activates the control in the host window. It calls back into the site for its window and
    // rectangles during this call, so the site must be complete beforehand.
    if (FAILED(fBrowser->DoVerb(OLEIVERB_SHOW, nullptr, static_cast<IOleClientSite*>(fSite), -1, window, &client)))
        return false;
    IWebBrowser2* browser = nullptr;
    if (FAILED(fBrowser->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser))) || !browser)
        return false;
    // A control that cannot even show an empty page has no engine behind it.
    VARIANT blank;
    VariantInit(&blank);
    V_VT(&blank) = VT_BSTR;
    V_BSTR(&blank) = SysAllocString(u"about:blank");
    const HRESULT navigated = browser->Navigate2(&blank, nullptr, nullptr, nullptr, nullptr);
    // Frees the string allocated above, which the variant owns.
    VariantClear(&blank);
    IConnectionPointContainer* container = nullptr;
    // Connecting to the events is not required for success: if any step here fails, pages still
    // work but the pane hears nothing of navigation or downloads.
    if (SUCCEEDED(navigated) &&
        SUCCEEDED(browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
        if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &fEvents)) && fEvents) {
            fSink = new KvelUIOleDispatch(this);
            // A cookie of 0 means not connected, and CloseBrowser then skips Unadvise. The sink's
            // first reference stays with this object; the connection takes its own.
            if (FAILED(fEvents->Advise(fSink, &fCookie))) fCookie = 0;
        }
        container->Release();
    }
    browser->Release();
    // Tested only after both interfaces have been released, so the failing path leaks neither.
    if (FAILED(navigated)) {
        std::clog << "KvelUI: the web browser control cannot show pages (" << std::hex << navigated << std::dec << ")"
                  << std::endl;
        return false;
    }
    return true;
}

// Takes things down from the outside in: events, sink, browser, site. Each pointer is cleared
// after release, so a second call, as from the destructor after a failed creation, does nothing.
OV_CALLS_COM void KvelUIPaneWebViewImpWin::CloseBrowser() {
    if (fEvents) {
        // Disconnected first, so that closing the browser sends no events to the pane.
        if (fCookie) fEvents->Unadvise(fCookie);
        fEvents->Release();
        fEvents = nullptr;
        fCookie = 0;
    }
    if (fSink) {
        // The imp pointer is cut before the release, because others may still hold the sink.
        fSink->Forget();
        fSink->Release();
        fSink = nullptr;
    }
    if (fBrowser) {
        // The site is detached before the last release, so the object gives up its reference to
        // it. OLECLOSE_NOSAVE fits a storage that keeps nothing.
        fBrowser->Close(OLECLOSE_NOSAVE);
        fBrowser->SetClientSite(nullptr);
        fBrowser->Release();
        fBrowser = nullptr;
    }
    if (fSite) {
        // The site's pointer to the browser is not counted, so it is cleared in case someone still
        // holds the site.
        fSite->SetBrowser(nullptr);
        fSite->Release();
        fSite = nullptr;
    }
}

void KvelUIPaneWebViewImpWin::ShowUnavailable() {
    const KvelSys::Core::uni16string text = LocalizeKey(KvelSys::Core::FourCharCode("pane"),
                                                        KvelSys::Core::FourCharCode("webv"), "UNAVAILABLE",
                                                        "KvelUIFramework", nullptr);
    // A STATIC control draws its window text itself, so setting the text is all the display needs.
    SetWindowTextW(GetHandle(), reinterpret_cast<const WCHAR*>(text.c_str()));
}

namespace {

// Fetches IWebBrowser2 for one action and releases it afterwards, so the action must not keep the
// pointer. With no object or no such interface the action does not run, which makes the commands
// below harmless on an unavailable view.
template <class Action>
OV_CALLS_COM void WithBrowser(IOleObject* object, Action action) {
    IWebBrowser2* browser = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser))) || !browser)
        return;
    action(browser);
    browser->Release();
}

}  // namespace

void KvelUIPaneWebViewImpWin::Navigate(const std::string& url) {
    uni16string wide;
    // Text that cannot be converted is dropped without a report.
    if (!KvelSys::Core::Utf8ToUni16String(url, wide)) return;
    WithBrowser(fBrowser, [&](IWebBrowser2* browser) OV_CALLS_COM {
        VARIANT target;
        VariantInit(&target);
        V_VT(&target) = VT_BSTR;
        // The variant owns this copy until VariantClear frees it.
        V_BSTR(&target) = SysAllocString(reinterpret_cast<const OLECHAR*>(wide.c_str()));
        browser->Navigate2(&target, nullptr, nullptr, nullptr, nullptr);
        VariantClear(&target);
    });
}

void KvelUIPaneWebViewImpWin::Stop() {
    WithBrowser(fBrowser, [](IWebBrowser2* browser) OV_CALLS_COM { browser->Stop(); });
}

void KvelUIPaneWebViewImpWin::Refresh() {
    WithBrowser(fBrowser, [](IWebBrowser2* browser) OV_CALLS_COM { browser->Refresh(); });
}

// With no earlier page the control's call simply fails, and the result is not passed on.
void KvelUIPaneWebViewImpWin::GoBack() {
    WithBrowser(fBrowser, [](IWebBrowser2* browser) OV_CALLS_COM { browser->GoBack(); });
}

void KvelUIPaneWebViewImpWin::GoForward() {
    WithBrowser(fBrowser, [](IWebBrowser2* browser) OV_CALLS_COM { browser->GoForward(); });
}

LRESULT KvelUIPaneWebViewImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The control does not follow its host window by itself, so it is given the new client size
    // here. The message then still goes to the base class.
    if (message == WM_SIZE && window == GetHandle()) {
        const RECT client = ClientRect(window);
        WithBrowser(fBrowser, [&](IWebBrowser2* browser) OV_CALLS_COM {
            browser->put_Width(client.right);
            browser->put_Height(client.bottom);
        });
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

OV_CALLS_COM bool KvelUIPaneWebViewImpWin::TranslateAccelerator(MSG& message) {
    // Other messages are turned away at once, including WM_SYSKEYDOWN, which carries key presses
    // made with Alt.
    if (message.message != WM_KEYDOWN) return false;
    for (KvelUIPaneWebViewImpWin* view : LiveWebViews()) {
        // Views are asked in the order they were constructed. Those without a browser, hidden ones
        // and those outside the active window are passed over.
        if (!view->fBrowser) continue;
        KvelUIPane* pane = view->GetPane();
        KvelUIWindow* window = pane ? pane->GetWindow() : nullptr;
        KvelUIWindowImp* windowImp = window ? window->GetImp() : nullptr;
        if (!pane->IsEffectivelyVisible() || !windowImp || !windowImp->IsActive()) continue;
        IOleInPlaceActiveObject* active = nullptr;
        if (FAILED(view->fBrowser->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active))) ||
            !active)
            continue;
        const HRESULT taken = active->TranslateAccelerator(&message);
        active->Release();
        // Only an exact S_OK means the key was used. S_FALSE means it was not, yet SUCCEEDED would
        // accept it too, and the key would be lost to the rest of the program.
        if (taken == S_OK) return true;
    }
    return false;
}

bool TranslateWebViewAccelerator(MSG& message) { return KvelUIPaneWebViewImpWin::TranslateAccelerator(message); }

}  // namespace KvelUI
