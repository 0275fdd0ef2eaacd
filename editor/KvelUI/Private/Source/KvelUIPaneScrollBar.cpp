/*
 * Keeps a scroll bar and the pane it scrolls in step by having each listen to the other. The
 * target's "pgeo" message makes the bar read the target's rectangles again and hand new values to
 * the imp, while a change in the imp comes back through ValueChanged and goes out as "scrh" or
 * "scrv" with the position. The values live in the imp, so without one they read as zeros. Before
 * using a target set earlier, the bar checks that it still listens.
 */
#include "KvelUIPaneScrollBar.h"

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIImpFactory.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// Steps and units outside 1..65535 fall back to the given default.
int32_t StepOrDefault(uint32_t value, int32_t fallback) {
    return value == 0 || value > 65535 ? fallback : int32_t(value);
}

}  // namespace

KvelUIPaneScrollBar::KvelUIPaneScrollBar(KvelUIPane* parent, uint32_t id, int32_t orientation)
    : KvelUIPane(parent, id, nullptr, nullptr), fOrientation(orientation) {
    Make(parent);
}

KvelUIPaneScrollBar::KvelUIPaneScrollBar(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    // Without "slve" the bar stays vertical. The orientation has to be settled before Make, which
    // creates the imp with it.
    intptr_t vertical = 1;
    if (FindDescriptionValue(description, GetID(), FourCharCode("slve"), vertical)) fOrientation = vertical != 0;
    Make(parent);
    // The target comes last because SetTarget passes its values to the imp that Make created.
    intptr_t target = 0;
    if (FindDescriptionValue(description, GetID(), FourCharCode("slid"), target))
        SetTarget(FindPaneInTreeByID(uint32_t(target)));
}

// Leaves the target's listeners, so that the target does not keep a deleted bar among them.
KvelUIPaneScrollBar::~KvelUIPaneScrollBar() { SetTarget(nullptr); }

void KvelUIPaneScrollBar::Make(KvelUIPane* parent) {
    KvelUIImpFactory* factory = GetImpFactory();
    SetImp(factory ? factory->CreateScrollBarImp(this) : nullptr);
    fBarImp = dynamic_cast<KvelUIPaneScrollBarImp*>(GetImp());
    if (fBarImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fBarImp->Create(parent, native, fOrientation == 1);
    }
    FinishCreate();
}

uint32_t KvelUIPaneScrollBar::GetKind() { return FourCharCode("scrb"); }

KvelUIScrollValues KvelUIPaneScrollBar::GetValues() { return fBarImp ? fBarImp->GetValues() : KvelUIScrollValues(); }

void KvelUIPaneScrollBar::SetValues(const KvelUIScrollValues& values) {
    KvelUIScrollValues v = values;
    if (v.total < 0) v.total = 0;
    if (v.visible < 0) v.visible = 0;
    // With 300 visible of 300 there is nothing to scroll, so the position goes to 0; the upper end
    // is left to the imp.
    if (!(v.visible < v.total)) v.position = 0;
    if (fBarImp) fBarImp->SetValues(v);
}

void KvelUIPaneScrollBar::Step(int32_t kind) {
    KvelUIScrollValues v = GetValues();
    // In 64 bits: a step past either end must not wrap before the imp
    // clamps it.
    int64_t position = v.position;
    switch (kind) {
        case 0: position -= fLineStep; break;
        case 1: position += fLineStep; break;
        case 2: position -= fPageStep; break;
        case 3: position += fPageStep; break;
        case 4: position = 0; break;
        // A total of 1000 with 300 visible gives 700; a total below the visible extent gives a
        // negative number, which becomes 0 below.
        case 5: position = int64_t(v.total) - v.visible; break;
        default: return;
    }
    if (position < 0) position = 0;
    if (position > INT32_MAX) position = INT32_MAX;
    v.position = int32_t(position);
    SetValues(v);
}

// A target deleted before the bar left the bar's listeners on its way out,
// so the pointer is only used while the target still listens.
KvelUIPane* KvelUIPaneScrollBar::ConnectedTarget() const { return fTarget && HasListener(fTarget) ? fTarget : nullptr; }

void KvelUIPaneScrollBar::SetTarget(KvelUIPane* target) {
    // An old target that has been deleted fails this test, so it is not touched.
    if (ConnectedTarget()) {
        fTarget->RemoveListener(this);
        RemoveListener(fTarget);
        fTarget->SetWheelScrolls(false);
    }
    fTarget = target;
    if (!fTarget) return;
    fTarget->AddListener(this);
    // ConnectedTarget tests for this entry, so without it the bar would treat the target as gone.
    AddListener(fTarget);
    if (fOrientation == 1) fTarget->SetWheelScrolls(true);
    UpdateFromTarget();
}

void KvelUIPaneScrollBar::UpdateFromTarget() {
    if (!ConnectedTarget()) return;
    const KvelUIRect& bounds = fTarget->GetContentRect();
    const KvelUIRect& frame = fTarget->GetFrame();
    uint32_t stepH = 0, stepV = 0, unitH = 0, unitV = 0;
    fTarget->GetArrowSteps(stepH, stepV);
    fTarget->GetScrollUnits(unitH, unitV);
    KvelUIScrollValues v;
    if (fOrientation == 0) {
        // The content rectangle moves left or up as it scrolls: a left edge of -120 means position
        // 120.
        v = {RectWidth(bounds), RectWidth(frame), -bounds.left};
        fLineStep = StepOrDefault(stepH, 10);
        fScrollUnit = StepOrDefault(unitH, 1);
    } else {
        v = {RectHeight(bounds), RectHeight(frame), -bounds.top};
        fLineStep = StepOrDefault(stepV, 10);
        fScrollUnit = StepOrDefault(unitV, 1);
    }
    // A page is the visible extent, so a value from SetPageStep lasts only until the next update.
    fPageStep = v.visible;
    if (fBarImp) fBarImp->SetValues(v);
}

void KvelUIPaneScrollBar::ValueChanged() {
    if (fOrientation != 0 && fOrientation != 1) return;
    const int32_t position = GetValues().position;
    KvelSys::BroadcastSingleParameter<int32_t> parameter(position > 0 ? position : 0);
    BroadcastMessage(FourCharCode(fOrientation == 0 ? "scrh" : "scrv"), &parameter);
}

void KvelUIPaneScrollBar::HandleEvent(KvelUIEvent& event) {
    if (KvelUIPane* target = ConnectedTarget()) target->HandleEvent(event);
}

bool KvelUIPaneScrollBar::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                          KvelSys::BroadcastParameter*) {
    if (ConnectedTarget() && messageCode == FourCharCode("pgeo") && PaneFromBroadcaster(sender) == fTarget) UpdateFromTarget();
    return true;
}

}  // namespace KvelUI
