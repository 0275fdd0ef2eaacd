#pragma once
// Windowless panes: no native window of their own; the nearest ancestor
// that has one draws them into its buffer and repaints for them.
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

// Keeps text, visibility, enabled state, focus and a natural size in
// memory.
class KvelUIPaneLightweightImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneLightweightImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}

    void* GetNativeHandle() override { return nullptr; }
    void SetText(const KvelSys::Core::uni16string& text) override;
    void GetText(KvelSys::Core::uni16string& text) override { text = fText; }
    void SetFrame(const KvelUIRect& frame) override { Invalidate(nullptr); }
    void RemoveChild(KvelUIPane* child) override {}
    // The whole nearest pane with a native window.
    void Invalidate(const KvelUIRect* rect) override;
    void SetEnabled(bool on) override { fEnabled = on; }
    bool IsEnabled() override { return fEnabled; }
    void SetFocus() override { fFocus = true; }
    bool HasFocus() override { return fFocus; }
    void SetVisible(bool on) override;
    bool IsVisible() override { return fVisible; }
    void GetNaturalFrame(KvelUIRect& frame) override { frame = fNatural; }

    void SetNaturalFrame(const KvelUIRect& frame) { fNatural = frame; }

private:
    KvelSys::Core::uni16string fText;
    bool fVisible = true;
    bool fEnabled = true;
    bool fFocus = false;
    KvelUIRect fNatural = MakeRect(0, 0, 1, 1);
};

class KvelUIPaneLightweight : public KvelUIPane {
public:
    KvelUIPaneLightweight(KvelUIPane* parent, uint32_t id);

    // Every concrete windowless pane draws itself.
    void Draw(const KvelUIRect& update) override = 0;
    // A press inside arms, a release inside while armed is a hit (part 0).
    void MouseButton(const KvelUIPointerRecord& record) override;

    void SetNaturalSize(int32_t width, int32_t height);
    static bool IsWindowless(const KvelUIPane* pane);

private:
    bool fArmed = false;
    KvelUIPaneLightweightImp* fLightweightImp = nullptr;
};

// Holds windowless children and draws nothing itself.
class KvelUIPaneContainingLightweight : public KvelUIPaneLightweight {
public:
    KvelUIPaneContainingLightweight(KvelUIPane* parent, uint32_t id) : KvelUIPaneLightweight(parent, id) {}
    void Draw(const KvelUIRect& update) override {}
};

}  // namespace KvelUI
