#pragma once
// The root pane of every window: its frame is the window's content area
// on the screen and its native control a container child of the window.
#include "KvelUIPaneContaining.h"

namespace KvelUI {

class KvelUIWindow;

class KvelUIPaneWindowPaneImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneWindowPaneImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIWindow* window, const KvelUIRect& frame) = 0;
};

class KvelUIPaneWindowPane : public KvelUIPaneContaining {
public:
    KvelUIPaneWindowPane(KvelUIWindow* window, const KvelUIRect& frame);

private:
    KvelUIPaneWindowPaneImp* fWindowPaneImp = nullptr;
};

}  // namespace KvelUI
