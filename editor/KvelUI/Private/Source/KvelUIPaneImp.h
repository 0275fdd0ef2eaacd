#pragma once
// The platform side of a pane. The pane keeps every piece of geometry
// itself and hands its imp only the final native rectangle, its text,
// visibility, enabled state and focus.
#include "KvelUIGeometry.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIDrawingImage;
class KvelUIPane;

class KvelUIPaneImp {
public:
    explicit KvelUIPaneImp(KvelUIPane* pane) : fPane(pane) {}
    virtual ~KvelUIPaneImp();
    KvelUIPaneImp(const KvelUIPaneImp&) = delete;
    KvelUIPaneImp& operator=(const KvelUIPaneImp&) = delete;

    // Once the concrete pane has made its native control.
    virtual void Attach() {}
    virtual void PaneDestroying() {}
    // Null: the pane has no native window of its own (it is windowless).
    virtual void* GetNativeHandle() = 0;
    virtual void SetText(const KvelSys::Core::uni16string& text) = 0;
    virtual void GetText(KvelSys::Core::uni16string& text) = 0;
    // The rectangle in the parent's native client space.
    virtual void SetFrame(const KvelUIRect& frame) = 0;
    // Native borders the native rectangle leaves out.
    virtual void GetFrameAdjustment(KvelUIRect& adjustment) { adjustment = KvelUIRect(); }
    virtual void GetInsets(KvelUIRect& insets) { insets = KvelUIRect(); }
    virtual void RemoveChild(KvelUIPane* child) = 0;
    // Null: the whole control.
    virtual void Invalidate(const KvelUIRect* rect) = 0;
    virtual void Draw(const KvelUIRect& update) {}
    virtual void Update() {}
    virtual void SetEnabled(bool on) = 0;
    virtual bool IsEnabled() = 0;
    virtual void SetFocus() = 0;
    virtual bool HasFocus() = 0;
    virtual void SetVisible(bool on) = 0;
    virtual bool IsVisible() = 0;
    virtual void GetNaturalFrame(KvelUIRect& frame) = 0;
    // Called by the native window when it paints.
    virtual void DrawTree(const KvelUIRect& update);
    // A picture of the control as it shows now, owned by the caller; null
    // without a native window.
    virtual KvelUIDrawingImage* Snapshot() { return nullptr; }

    KvelUIPane* GetPane() const { return fPane; }

private:
    KvelUIPane* fPane;
};

}  // namespace KvelUI
