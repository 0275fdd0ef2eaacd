/*
 * Supplies windowless panes with an imp that keeps their state in memory, passes their repaints up
 * to an ancestor with a native window, and turns a press and a release into one hit.
 */
#include "KvelUIPaneLightweight.h"

#include "KvelUIImpFactory.h"

namespace KvelUI {

namespace {

// The platform may supply its own; without one the portable imp serves,
// since a windowless pane needs nothing of the platform.
KvelUIPaneImp* MakeLightweightImp(KvelUIPane* pane) {
    KvelUIImpFactory* factory = GetImpFactory();
    KvelUIPaneImp* imp = factory ? factory->CreateLightweightPaneImp(pane) : nullptr;
    return imp ? imp : new KvelUIPaneLightweightImp(pane);
}

}  // namespace

void KvelUIPaneLightweightImp::SetText(const KvelSys::Core::uni16string& text) {
    fText = text;
    Invalidate(nullptr);
}

void KvelUIPaneLightweightImp::SetVisible(bool on) {
    fVisible = on;
    Invalidate(nullptr);
}

// The walk starts at the parent and passes over windowless ancestors. The first one with a native
// handle is repainted whole, so rect is not used; without such an ancestor nothing happens.
void KvelUIPaneLightweightImp::Invalidate(const KvelUIRect* rect) {
    for (KvelUIPane* pane = GetPane() ? GetPane()->GetParent() : nullptr; pane; pane = pane->GetParent()) {
        if (pane->GetImp() && pane->GetImp()->GetNativeHandle()) {
            pane->Invalidate();
            return;
        }
    }
}

KvelUIPaneLightweight::KvelUIPaneLightweight(KvelUIPane* parent, uint32_t id) : KvelUIPane(parent, id, nullptr, nullptr) {
    SetImp(MakeLightweightImp(this));
    // KvelUIPaneImp is a virtual base, so only dynamic_cast can go down from it. It gives null for
    // a platform imp of another type, and SetNaturalSize then does nothing.
    fLightweightImp = dynamic_cast<KvelUIPaneLightweightImp*>(GetImp());
    FinishCreate();
    SetMouseTracking(true);
}

void KvelUIPaneLightweight::SetNaturalSize(int32_t width, int32_t height) {
    if (fLightweightImp) fLightweightImp->SetNaturalFrame(MakeRect(0, 0, height, width));
}

bool KvelUIPaneLightweight::IsWindowless(const KvelUIPane* pane) {
    return pane && (!pane->GetImp() || pane->GetImp()->GetNativeHandle() == nullptr);
}

void KvelUIPaneLightweight::MouseButton(const KvelUIPointerRecord& record) {
    const KvelUIRect& visible = GetVisibleRect();
    const bool inside = record.v >= visible.top && record.v <= visible.bottom && record.h >= visible.left &&
                        record.h <= visible.right;
    if (!inside) {
        fArmed = false;
        return;
    }
    if (record.buttonDown) {
        if (IsEffectivelyEnabled() && IsEffectivelyVisible()) fArmed = true;
        return;
    }
    if (!fArmed) return;
    // Disarmed before the broadcast, so a listener that causes another release gets no second hit.
    fArmed = false;
    BroadcastHitAction(KvelUIHitRecord{0, record.modifiers});
}

}  // namespace KvelUI
