#pragma once
// The Win32 side of a pane: one native child window, subclassed with one
// shared window procedure that turns messages into the toolkit's focus,
// pointer and key events and reflects control notifications back to the
// control they came from.
#include <windows.h>

#include "KvelUIPaneContaining.h"
#include "KvelUIPaneImp.h"
#include "KvelUIPaneWindowPane.h"

namespace KvelUI {

class KvelUIPaneImpWin : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneImpWin(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    // Restores the old procedure and clears the pane from the window
    // before destroying it, so that messages sent while it goes never reach
    // a half-destroyed pane.
    ~KvelUIPaneImpWin() override;

    void Attach() override;
    void* GetNativeHandle() override { return fHandle; }
    void SetText(const KvelSys::Core::uni16string& text) override;
    void GetText(KvelSys::Core::uni16string& text) override;
    void SetFrame(const KvelUIRect& frame) override;
    void RemoveChild(KvelUIPane* child) override;
    void Invalidate(const KvelUIRect* rect) override;
    void SetEnabled(bool on) override;
    bool IsEnabled() override;
    void SetFocus() override;
    bool HasFocus() override;
    void SetVisible(bool on) override;
    bool IsVisible() override;
    void GetNaturalFrame(KvelUIRect& frame) override { frame = KvelUIRect(); }

    // With the double buffer: the control prints itself into the buffer.
    void Draw(const KvelUIRect& update) override;
    void Update() override;
    // The window's pixels at the pane's size, copied from its device
    // context.
    KvelUIDrawingImage* Snapshot() override;

    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Text fields: a key the command chain marked handled still reaches
    // the native control (it only goes no further up the chain).
    virtual bool NativeGetsHandledKeys() { return false; }

    // One off-screen buffer per paint: opened by the first drawing (nothing
    // when open), copied to the window and closed by EndBuffer.
    void BeginBuffer();
    void EndBuffer();
    // The buffer's memory context (the buffer opened first).
    HDC GetBufferContext();
    bool IsBufferOpen() const { return fMemoryDC != nullptr; }
    void SetDoubleBuffered(bool on) { fDoubleBuffered = on; }

    HWND GetHandle() const { return fHandle; }
    void SetHandle(HWND handle) { fHandle = handle; }
    void Subclass();
    void SetUsesCapture(bool on) { fUsesCapture = on; }
    // The control joins its window's tooltip control, which asks for the
    // pane's tooltip text when it shows; leaving takes it out again.
    void RegisterTooltip();
    void UnregisterTooltip();
    LRESULT CallPreviousProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ReflectToControl(HWND window, HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    // The control replaced by another: the old window loses the pane and
    // its procedure before it is destroyed; the new one is subclassed.
    void ReplaceHandle(HWND handle);
    static KvelUIPaneImpWin* PaneImpFor(KvelUIPane* pane);
    static KvelUIPane* PaneForWindow(HWND window);
    // The native handle of the pane's nearest ancestor that has one.
    static HWND NativeParentOf(KvelUIPane* pane);

private:
    static LRESULT CALLBACK SharedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT LeftButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ControlColor(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND fHandle = nullptr;
    WNDPROC fPreviousProc = nullptr;
    bool fUsesCapture = false;
    // The last left press in the pane's content, while no drag has
    // started from it.
    KvelUIPointD fPressPoint;
    bool fPressed = false;
    uint64_t fDragsAtPress = 0;
    // The tooltip control the control joined, and the text it was handed.
    HWND fToolTip = nullptr;
    KvelSys::Core::uni16string fTooltipText;
    KvelUIRect fLastFrame;
    bool fHasLastFrame = false;
    bool fDoubleBuffered = true;
    HDC fPaintDC = nullptr;
    HDC fMemoryDC = nullptr;
    PAINTSTRUCT fPaint = {};
    HBITMAP fBufferBitmap = nullptr;
    HGDIOBJ fDisplacedBitmap = nullptr;
};

// The toolkit's modifier bits from the keyboard state and from a mouse
// message's wParam.
int32_t GetKeyModifiers();
int32_t GetMouseKeyModifiers(WPARAM wParam);
// (v, h) of a mouse message, the words read signed.
KvelUIPointD PointFromLParam(LPARAM lParam);

// A STATIC control that hosts child controls, optionally with a client
// edge.
class KvelUIPaneContainingImpWin : public KvelUIPaneContainingImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneContainingImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneContainingImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetBorderStyle(int32_t style) override;
    void GetInsets(KvelUIRect& insets) override;
};

// The container of a window's root pane, a child of the window itself.
class KvelUIPaneWindowPaneImpWin : public KvelUIPaneWindowPaneImp, public KvelUIPaneContainingImpWin {
public:
    explicit KvelUIPaneWindowPaneImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneWindowPaneImp(pane), KvelUIPaneContainingImpWin(pane) {}
    bool Create(KvelUIWindow* window, const KvelUIRect& frame) override;
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override { return false; }
    // Below the window's toolbar band, which the content's frame leaves out.
    void SetFrame(const KvelUIRect& frame) override;
};

}  // namespace KvelUI
