#pragma once
// A pointer tool: the one object that interprets the pointer inside a tool
// pane, turning presses, moves and releases into mouse-down, click, hover
// and drag calls in the pane's coordinates. One tool is current in the whole
// process; the tool pane hands its input to it.
#include <cstdint>

#include "KvelUIPane.h"

namespace KvelUI {

// Position (vertical, horizontal), modifiers and button of a pointer
// record; a press also carries its click count.
struct KvelUIToolRecord {
    double v = 0, h = 0;
    int32_t modifiers = 0;
    int32_t button = 0;
    int32_t clickCount = 0;
};

// A tool record and where the button went down.
struct KvelUIToolDragRecord : KvelUIToolRecord {
    double startV = 0, startH = 0;
};

class KvelUITool {
public:
    KvelUITool() = default;
    // Leaves no current tool, whichever tool is current (it is not told).
    virtual ~KvelUITool();
    KvelUITool(const KvelUITool&) = delete;
    KvelUITool& operator=(const KvelUITool&) = delete;

    virtual void PointerButtonHook(const KvelUIPointerRecord&) {}
    virtual void PointerMoveHook(const KvelUIPointerRecord&) {}
    virtual void MouseDown(const KvelUIToolRecord&) {}
    // A release without a drag.
    virtual void Click(const KvelUIToolRecord&) {}
    // A move with no button down.
    virtual void MouseMoved(const KvelUIToolRecord&) {}
    virtual void DragStart(const KvelUIToolDragRecord&) {}
    virtual void Drag(const KvelUIToolDragRecord&) {}
    virtual void DragEnd(const KvelUIToolDragRecord&) {}
    virtual bool HandleKey(const KvelUIKeyRecord&) { return false; }
    // The pane scrolled ('scrv' vertical, 'scrh' horizontal).
    virtual void Scrolled(bool vertical) {}
    // Before the pane is stored.
    virtual void PaneChanged(KvelUIPane*) {}
    virtual void Activate(bool active) {}
    virtual bool IsDragging() { return fDragging; }
    // The tool's answer to a change of the modifier keys.
    virtual bool ModifiersChanged(uint32_t) { return false; }

    void SetPane(KvelUIPane* pane);
    KvelUIPane* GetPane() const { return fPane; }
    uint32_t GetCursorID() const { return fCursorID; }
    void SetCursorID(uint32_t id) { fCursorID = id; }

    // From the tool pane; nothing while the tool has no pane.
    void HandlePointerButton(const KvelUIPointerRecord& record);
    void HandlePointerMove(const KvelUIPointerRecord& record);

    static KvelUITool* GetCurrentTool();
    // The previous tool is deactivated, the new one activated.
    static void SetCurrentTool(KvelUITool* tool);

private:
    KvelUIPane* fPane = nullptr;
    uint32_t fCursorID = 0;
    bool fDragging = false;
    double fStartV = 0, fStartH = 0;
    double fCurrentV = 0, fCurrentH = 0;
};

}  // namespace KvelUI
