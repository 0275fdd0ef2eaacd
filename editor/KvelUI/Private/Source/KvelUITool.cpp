/*
 * Interprets pointer records for one pane and keeps the tool's presentation, read from a
 * description. A press records the start, the first move with the button down turns the gesture
 * into a drag, and a release ends it as DragEnd or, without a drag, as Click. Moves with the
 * button down also store the current position, from which AutoScrollStep, called by the repeater,
 * works out how far to scroll. The pane is not owned: it is dropped when its window leaves the
 * window list, and the handlers do nothing without it.
 */
#include "KvelUITool.h"

#include <algorithm>
#include <cmath>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUICursor.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIWindowList.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

KvelUITool* gCurrentTool = nullptr;

const uint32_t kToolTipKind = FourCharCode("tltp");
const uint32_t kToolTipContext = FourCharCode("tool");

KvelUIToolRecord ToolRecordOf(const KvelUIPointerRecord& record) {
    KvelUIToolRecord tool;
    tool.v = record.v;
    tool.h = record.h;
    tool.modifiers = record.modifiers;
    tool.button = record.button;
    tool.clickCount = record.clickCount;
    return tool;
}

bool Find(KvelUIDescription description, const char (&tag)[5], intptr_t& value) {
    return FindDescriptionValue(description, 0, FourCharCode(tag), value);
}

// A text record's value, null when the record is absent or empty.
template <class Char>
const Char* FindText(KvelUIDescription description, const char (&tag)[5]) {
    intptr_t value = 0;
    return Find(description, tag, value) ? reinterpret_cast<const Char*>(value) : nullptr;
}

// A position truncated to whole pixels; positions far outside any screen
// (or not numbers) stay inside the 32-bit range instead of overflowing it.
int64_t WholePixels(double position) {
    if (!std::isfinite(position)) return 0;
    return static_cast<int64_t>(std::clamp(std::trunc(position), -2147483648.0, 2147483647.0));
}

// How far a coordinate of the visible area lies beyond its extent.
int32_t Beyond(int64_t at, int32_t extent) {
    // With an extent of 200, 230 gives 30, -12 gives -12 and 0 to 200 give 0.
    const int64_t amount = at > extent ? at - extent : (at < 0 ? at : 0);
    return static_cast<int32_t>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX));
}

}  // namespace

void KvelUIAutoScrollRepeater::Fire() {
    if (fOwner) fOwner->AutoScrollStep();
}

KvelUITool::KvelUITool(KvelUIDescription description) {
    ReadDescription(description);
    AddWindowListListener(this);
}

KvelUITool::~KvelUITool() {
    fAutoScroller.Stop();
    // Not done through SetCurrentTool: a virtual Activate call from here would no longer reach the
    // subclass.
    if (gCurrentTool == this) gCurrentTool = nullptr;
}

void KvelUITool::ReadDescription(KvelUIDescription description) {
    if (!description) return;
    intptr_t value = 0;
    const auto* strings = reinterpret_cast<const KvelUIStringTableEntry*>(Find(description, "strn", value) ? value : 0);
    const char* collection = nullptr;
    if (Find(description, "coll", value)) collection = StringTableText(strings, static_cast<int32_t>(value));

    // A number in 'imag' wins over a text in 'imas'; with neither, the table is asked for the
    // entry numbered by the code 'imag' itself.
    const char* image = nullptr;
    if (Find(description, "imag", value))
        image = StringTableText(strings, static_cast<int32_t>(value));
    else if (!(image = FindText<char>(description, "imas")))
        image = StringTableText(strings, static_cast<int32_t>(FourCharCode("imag")));
    if (image) fImageName = image;

    const char* group = nullptr;
    if (Find(description, "prfx", value))
        group = StringTableText(strings, static_cast<int32_t>(value));
    else
        group = FindText<char>(description, "prfs");
    // Stored before the cursor is read, since a cursor name is looked up within this group.
    if (group) fImageGroup = group;

    // Key and modifiers come in separate records; without a key 'cmkm' is ignored. The key is the
    // low 16 bits, so 0x10041 becomes 0x41.
    if (Find(description, "cmkc", value)) {
        intptr_t modifiers = 0;
        Find(description, "cmkm", modifiers);
        SetShortcut(static_cast<char16_t>(value & 0xFFFF), static_cast<uint32_t>(modifiers));
    }

    // 'curs' names a cursor through the table and the manager gives its id; 'tcrs' is the id
    // itself and counts only without 'curs'.
    if (Find(description, "curs", value)) {
        const char* cursor = StringTableText(strings, static_cast<int32_t>(value));
        fCursorID = static_cast<uint32_t>(
            KvelUICursorManager::Instance().FindCursorId(cursor, fImageGroup.empty() ? nullptr : fImageGroup.c_str()));
    } else if (Find(description, "tcrs", value)) {
        fCursorID = static_cast<uint32_t>(value);
    }

    const char* keyWord = nullptr;
    const char16_t* literal = nullptr;
    if (Find(description, "tltp", value)) {
        fHelpText = LocalizeKeyId(kToolTipKind, kToolTipContext, static_cast<int32_t>(value), strings, collection);
        fHasHelpText = true;
    } else if ((keyWord = FindText<char>(description, "tlts"))) {
        fHelpText = LocalizeKey(kToolTipKind, kToolTipContext, keyWord, collection, nullptr);
        fHasHelpText = true;
    } else if ((literal = FindText<char16_t>(description, "tltu"))) {
        fHelpText = literal;
        fHasHelpText = true;
    }
}

bool KvelUITool::ListenToMessage(KvelSys::Broadcaster*, uint32_t messageCode, KvelSys::BroadcastParameter* payload) {
    if (messageCode != FourCharCode("pwin") || !fPane) return true;
    auto* leaving = dynamic_cast<KvelSys::BroadcastSingleParameter<KvelUIWindow*>*>(payload);
    // The null test comes before the comparison, as a pane whose GetWindow is null would otherwise
    // match a message that carries null.
    if (leaving && leaving->GetValue() && leaving->GetValue() == fPane->GetWindow()) SetPane(nullptr);
    return true;
}

void KvelUITool::SetPane(KvelUIPane* pane) {
    if (pane == fPane) return;
    PaneChanged(pane);
    fPane = pane;
}

void KvelUITool::SetHelpText(const KvelSys::Core::uni16string& text) {
    fHelpText = text;
    fHasHelpText = !text.empty();
}

void KvelUITool::SetShortcut(char16_t key, uint32_t modifiers) {
    fShortcutKey = key;
    fShortcutModifiers = modifiers;
}

KvelUIToolDragRecord KvelUITool::DragRecordOf(const KvelUIToolRecord& tool) const {
    KvelUIToolDragRecord drag;
    static_cast<KvelUIToolRecord&>(drag) = tool;
    drag.startV = fStartV;
    drag.startH = fStartH;
    return drag;
}

void KvelUITool::HandlePointerButton(const KvelUIPointerRecord& record) {
    if (!fPane) return;
    PointerButtonHook(record);
    // The hook may have taken the tool out of its pane.
    if (!fPane) return;
    // Presses and releases come in the pane's view; the tool works in its
    // content, where moves arrive, so that a drag that scrolled the pane
    // still ends where the pointer is.
    KvelUIToolRecord tool = ToolRecordOf(record);
    const KvelUIPointD at = fPane->ViewToContent({record.v, record.h});
    tool.v = at.v;
    tool.h = at.h;
    if (record.buttonDown) {
        fStartV = tool.v;
        fStartH = tool.h;
        MouseDown(tool);
        return;
    }
    if (fDragging) {
        // Cleared before DragEnd, so that IsDragging is already false there.
        fDragging = false;
        fAutoScroller.Stop();
        DragEnd(DragRecordOf(tool));
        return;
    }
    Click(tool);
}

void KvelUITool::HandlePointerMove(const KvelUIPointerRecord& record) {
    if (!fPane) return;
    PointerMoveHook(record);
    if (!fPane) return;
    const KvelUIToolRecord tool = ToolRecordOf(record);
    if (!record.buttonDown) {
        MouseMoved(tool);
        return;
    }
    fCurrentV = tool.v;
    fCurrentH = tool.h;
    const KvelUIToolDragRecord drag = DragRecordOf(tool);
    if (fDragging) {
        Drag(drag);
        return;
    }
    // No distance is required: one move with the button down is enough, and it goes to DragStart
    // alone, not to Drag as well.
    fDragging = true;
    DragStart(drag);
    // Tested after DragStart, so the hook can still turn auto-scrolling on.
    if (fAutoScroll) fAutoScroller.Start();
}

void KvelUITool::AutoScrollStep() {
    KvelUIPane* pane = fPane;
    if (!pane) return;
    // With fCurrentV 530, a scroll of 300 and a height of 200, v is 230 and dv 30. After a scroll
    // to 330 fCurrentV is 560, so the next step finds 230 again.
    const int64_t v = WholePixels(fCurrentV) - pane->GetScrollV();
    const int64_t h = WholePixels(fCurrentH) - pane->GetScrollH();
    const KvelUIRect& frame = pane->GetFrame();
    const int32_t dv = Beyond(v, RectHeight(frame));
    const int32_t dh = Beyond(h, RectWidth(frame));
    // Taken before ScrollBy so that what the pane really moved is added, not what was asked for;
    // if it did not move, the position stays.
    const int32_t beforeV = pane->GetScrollV(), beforeH = pane->GetScrollH();
    pane->ScrollBy(dh, dv);
    // The pointer stays where it is while the content moves under it, so
    // the drag position moves through the content by what was scrolled:
    // the next step scrolls again for as long as the pointer stays beyond.
    fCurrentV += pane->GetScrollV() - beforeV;
    fCurrentH += pane->GetScrollH() - beforeH;
}

KvelUITool* KvelUITool::GetCurrentTool() { return gCurrentTool; }

void KvelUITool::SetCurrentTool(KvelUITool* tool) {
    // The old tool is told while it is still current, the new one once it is.
    if (gCurrentTool) gCurrentTool->Activate(false);
    gCurrentTool = tool;
    if (tool) tool->Activate(true);
}

}  // namespace KvelUI
