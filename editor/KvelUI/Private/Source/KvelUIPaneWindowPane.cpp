#include "KvelUIPaneWindowPane.h"

#include "KvelUIImpFactory.h"

namespace KvelUI {

KvelUIPaneWindowPane::KvelUIPaneWindowPane(KvelUIWindow* window, const KvelUIRect& frame)
    : KvelUIPaneContaining(frame, nullptr) {
    KvelUIImpFactory* factory = GetImpFactory();
    AdoptImp(factory ? factory->CreateWindowPaneImp(this) : nullptr);
    fWindowPaneImp = dynamic_cast<KvelUIPaneWindowPaneImp*>(GetImp());
    SetWindow(window);
    if (fWindowPaneImp) fWindowPaneImp->Create(window, frame);
    // A window at the screen's origin has the frame already; its geometry
    // is still to be worked out.
    if (GetFrame() == frame)
        UpdateGeometry();
    else
        PlaceFrame(frame);
    FinishCreate();
}

}  // namespace KvelUI
