/*
 * Passes pointer, key, scroll and focus events to the current tool, which is looked up anew for
 * each event because it can change or be absent. The tool keeps a pointer to the pane it works on;
 * entering the pane or giving it focus sets that pointer, and the destructor clears it.
 */
#include "KvelUIPaneTool.h"

#include "ApplicationFolders.h"
#include "KvelUITool.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIPaneTool::KvelUIPaneTool(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneCustom(parent, id, description) {}

KvelUIPaneTool::~KvelUIPaneTool() {
    KvelUITool* tool = KvelUITool::GetCurrentTool();
    // Only a tool still attached to this pane is detached; one that has moved to another pane
    // keeps it.
    if (tool && tool->GetPane() == this) tool->SetPane(nullptr);
}

uint32_t KvelUIPaneTool::GetKind() { return FourCharCode("pato"); }

void KvelUIPaneTool::MouseButton(const KvelUIPointerRecord& record) {
    if (KvelUITool* tool = KvelUITool::GetCurrentTool()) tool->HandlePointerButton(record);
    else KvelUIPaneCustom::MouseButton(record);
}

void KvelUIPaneTool::MouseMoved(const KvelUIPointerRecord& record) {
    // Without a tool, moves are dropped, whereas button presses go to the base pane.
    if (KvelUITool* tool = KvelUITool::GetCurrentTool()) tool->HandlePointerMove(record);
}

bool KvelUIPaneTool::ModifiersChanged(uint32_t modifiers) {
    KvelUITool* tool = KvelUITool::GetCurrentTool();
    return tool ? tool->ModifiersChanged(modifiers) : KvelUIPaneCustom::ModifiersChanged(modifiers);
}

void KvelUIPaneTool::MouseEntered(bool dragging, int32_t) {
    KvelUITool* tool = KvelUITool::GetCurrentTool();
    // A drag that crosses into this pane leaves the tool's pane and the cursor unchanged.
    if (!tool || dragging) return;
    SetCursorID(tool->GetCursorID());
    tool->SetPane(this);
}

void KvelUIPaneTool::FocusGained() {
    if (KvelUITool* tool = KvelUITool::GetCurrentTool()) tool->SetPane(this);
}

bool KvelUIPaneTool::HandleKeyDown(const KvelUIKeyRecord& key) {
    KvelUITool* tool = KvelUITool::GetCurrentTool();
    // The base pane sees the key only when there is no tool or the tool declines it.
    return (tool && tool->HandleKey(key)) || KvelUIPaneCustom::HandleKeyDown(key);
}

bool KvelUIPaneTool::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                     KvelSys::BroadcastParameter* payload) {
    const bool vertical = messageCode == FourCharCode("scrv");
    // The tool is told of the scroll, but the message still goes on to the base pane.
    if (vertical || messageCode == FourCharCode("scrh"))
        if (KvelUITool* tool = KvelUITool::GetCurrentTool()) tool->Scrolled(vertical);
    return KvelUIPaneCustom::ListenToMessage(sender, messageCode, payload);
}

bool KvelUIPaneTool::HandleCommand(uint32_t command) {
    KvelUITool* tool = KvelUITool::GetCurrentTool();
    // During a drag, commands are reported as handled without being run, so they cannot interfere
    // with it.
    if (tool && tool->IsDragging()) return true;
    return KvelUIPaneCustom::HandleCommand(command);
}

}  // namespace KvelUI
