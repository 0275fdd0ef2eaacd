#pragma once
// The drawing surface through which the current tool gets the pointer,
// modifier and scroll input of the pane it works in; document and preview
// panes derive from it and draw themselves.
#include "KvelUIPaneCustom.h"

namespace KvelUI {

class KvelUIPaneTool : public KvelUIPaneCustom {
public:
    KvelUIPaneTool(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    // The current tool no longer works in a pane that goes.
    ~KvelUIPaneTool() override;

    uint32_t GetKind() override;
    void MouseButton(const KvelUIPointerRecord& record) override;
    void MouseMoved(const KvelUIPointerRecord& record) override;
    bool ModifiersChanged(uint32_t modifiers) override;
    // With no button down the pane takes the tool's cursor and becomes the
    // pane the tool works in.
    void MouseEntered(bool dragging, int32_t modifiers) override;
    // The pane that gains the focus is the one the tool works in.
    void FocusGained() override;
    // The current tool gets the keys first.
    bool HandleKeyDown(const KvelUIKeyRecord& key) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;
    // While the tool tracks the pointer no menu command runs.
    bool HandleCommand(uint32_t command) override;
};

}  // namespace KvelUI
