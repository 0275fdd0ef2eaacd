#pragma once
// A pointer tool: the one object that interprets the pointer inside a tool
// pane, turning presses, moves and releases into mouse-down, click, hover
// and drag calls in the pane's content coordinates, and scrolling the pane
// while a drag lies beyond its edges. It carries its own presentation
// (image, cursor, tool tip, shortcut), read from a UI description. One tool
// is current in the whole process; the tool pane hands its input to it.
#include <cstdint>
#include <string>

#include "KvelUIDescription.h"
#include "KvelUIPane.h"
#include "KvelUIRepeater.h"
#include "Listener.h"
#include "Uni16String.h"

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

class KvelUITool : public KvelSys::Listener {
public:
    // Reads the description's records of owner 0 (null: none) and listens
    // to the window list.
    explicit KvelUITool(KvelUIDescription description = nullptr);
    // Leaves no current tool when this one is current (it is not told); a
    // running auto-scroller stops.
    ~KvelUITool() override;
    KvelUITool(const KvelUITool&) = delete;
    KvelUITool& operator=(const KvelUITool&) = delete;

    // 'pwin': a window leaving the list takes the tool out of its pane.
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;
    // See every press, release and move before it is interpreted.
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
    // The tool's answer to a change of the modifier keys in its pane.
    virtual bool ModifiersChanged(uint32_t) { return false; }
    virtual bool HandleKey(const KvelUIKeyRecord&) { return false; }
    // The pane scrolled ('scrv' vertical, 'scrh' horizontal).
    virtual void Scrolled(bool vertical) {}
    // Before the pane is stored.
    virtual void PaneChanged(KvelUIPane*) {}
    // The tool became or stopped being the current tool.
    virtual void Activate(bool active) {}
    virtual bool IsDragging() { return fDragging; }

    void SetPane(KvelUIPane* pane);
    KvelUIPane* GetPane() const { return fPane; }
    uint32_t GetCursorID() const { return fCursorID; }
    void SetCursorID(uint32_t id) { fCursorID = id; }
    const std::string& GetImageName() const { return fImageName; }
    const std::string& GetImageGroup() const { return fImageGroup; }
    // An empty text leaves the tool without help text.
    void SetHelpText(const KvelSys::Core::uni16string& text);
    const KvelSys::Core::uni16string& GetHelpText() const { return fHelpText; }
    bool HasHelpText() const { return fHasHelpText; }
    // Modifiers as menu items take them.
    void SetShortcut(char16_t key, uint32_t modifiers);
    char16_t GetShortcutKey() const { return fShortcutKey; }
    uint32_t GetShortcutModifiers() const { return fShortcutModifiers; }

    // From the tool pane; nothing while the tool has no pane.
    void HandlePointerButton(const KvelUIPointerRecord& record);
    void HandlePointerMove(const KvelUIPointerRecord& record);
    // One step of the auto-scroller: scrolls the pane by as far as the last
    // drag position lies beyond its visible area.
    void AutoScrollStep();

    static KvelUITool* GetCurrentTool();
    // The previous tool is deactivated, the new one activated (the same
    // tool again is both).
    static void SetCurrentTool(KvelUITool* tool);

protected:
    // Whether a drag scrolls the pane while it lies beyond its edges.
    void SetAutoScroll(bool on) { fAutoScroll = on; }
    bool IsAutoScrolling() const { return fAutoScroller.IsRunning(); }

private:
    void ReadDescription(KvelUIDescription description);
    KvelUIToolDragRecord DragRecordOf(const KvelUIToolRecord& tool) const;

    KvelUIPane* fPane = nullptr;
    uint32_t fCursorID = 0;
    std::string fImageName;
    std::string fImageGroup;
    KvelSys::Core::uni16string fHelpText;
    bool fHasHelpText = false;
    bool fDragging = false;
    // In the pane's content coordinates.
    double fStartV = 0, fStartH = 0;
    double fCurrentV = 0, fCurrentH = 0;
    KvelUIAutoScrollRepeater fAutoScroller{this};
    bool fAutoScroll = false;
    char16_t fShortcutKey = 0;
    uint32_t fShortcutModifiers = 0;
};

}  // namespace KvelUI
