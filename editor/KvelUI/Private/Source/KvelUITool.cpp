#include "KvelUITool.h"

namespace KvelUI {

namespace {

KvelUITool* gCurrentTool = nullptr;

KvelUIToolRecord ToolRecordOf(const KvelUIPointerRecord& record) {
    KvelUIToolRecord tool;
    tool.v = record.v;
    tool.h = record.h;
    tool.modifiers = record.modifiers;
    tool.button = record.button;
    tool.clickCount = record.clickCount;
    return tool;
}

}  // namespace

KvelUITool::~KvelUITool() { gCurrentTool = nullptr; }

void KvelUITool::SetPane(KvelUIPane* pane) {
    if (pane == fPane) return;
    PaneChanged(pane);
    fPane = pane;
}

void KvelUITool::HandlePointerButton(const KvelUIPointerRecord& record) {
    if (!fPane) return;
    PointerButtonHook(record);
    KvelUIToolRecord tool = ToolRecordOf(record);
    if (record.buttonDown) {
        fStartV = tool.v;
        fStartH = tool.h;
        MouseDown(tool);
        return;
    }
    if (fDragging) {
        fDragging = false;
        KvelUIToolDragRecord drag;
        static_cast<KvelUIToolRecord&>(drag) = tool;
        drag.startV = fStartV;
        drag.startH = fStartH;
        DragEnd(drag);
        return;
    }
    Click(tool);
}

void KvelUITool::HandlePointerMove(const KvelUIPointerRecord& record) {
    if (!fPane) return;
    PointerMoveHook(record);
    const KvelUIToolRecord tool = ToolRecordOf(record);
    if (!record.buttonDown) {
        MouseMoved(tool);
        return;
    }
    fCurrentV = tool.v;
    fCurrentH = tool.h;
    KvelUIToolDragRecord drag;
    static_cast<KvelUIToolRecord&>(drag) = tool;
    drag.startV = fStartV;
    drag.startH = fStartH;
    if (fDragging) {
        Drag(drag);
        return;
    }
    fDragging = true;
    DragStart(drag);
}

KvelUITool* KvelUITool::GetCurrentTool() { return gCurrentTool; }

void KvelUITool::SetCurrentTool(KvelUITool* tool) {
    if (gCurrentTool) gCurrentTool->Activate(false);
    gCurrentTool = tool;
    if (tool) tool->Activate(true);
}

}  // namespace KvelUI
